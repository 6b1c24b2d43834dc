#pragma once
// TDMIva: the data module of invoices and VAT. It holds the invoice list with what is paid and still
// to pay, the working copies of an invoice's detail rows (rates, withholdings, CIG/CUP references)
// and its articles, the links of an invoice to movements, orders, assets, petty-cash vouchers and cost
// centres, the print pipelines of the invoice image, and the reference tables of VAT and of
// withholdings. Queries only: every write is a stored call of the forms. Whoever opens a form makes
// its own instance and frees it when the form closes; each user adds its own conditions on that
// instance.
//
// The queries over the assets, petty-cash and sibling cost-centre schemas are declared for the forms
// of those subsystems; nothing opens them before those subsystems are there.

#include <QObject>
#include <QString>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TCVOraTable;
class TDataSet;
class TDataSource;
}

namespace corvan::invoices {

class TDMIva : public QObject {
    Q_OBJECT
public:
    explicit TDMIva(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMIva() override;
    // The instance made last of those still alive (the one of the form opened last), null when none:
    // the dialogs of a form read their opener's instance, and freeing it gives the one before back.
    static TDMIva* instance();

    // ACQVEN of a register: "Acquisto" (A), "Vendita" (V), "Corrispettivi" (C), else empty.
    static QString AcqVenText(const QString& flAcqVen);
    // FLTIPO of a withholding type: SPLIT 1 gives 4, SPLIT 2 gives 5, INPS 1, a regional, provincial
    // or municipal surcharge 2, a withholding rate alone 0, nothing at all 3.
    static int WithholdingKind(int split, double percInps, double percReg, double percProv, double percCom, double percRit);

    // The sibling product's schema put into the split over its centres (the word SCHEMAZORAK of the
    // text): false, and the query left without text, when `schema` is empty or no plain identifier.
    bool SetSchemaZorak(const QString& schema);

    // Every query and table of the module closed.
    void CloseAll();

    // The text of CFFatFin: the commitment details (purchases) or assessment details (sales) the invoice
    // is linked to and not yet carried on; of CFFatFinManRev: the payment or collection orders of the
    // current row of CFFatFin.
    static QString FatFinSql(bool purchases);
    static QString FatFinManRevSql(bool purchases);

    // --- reference tables of VAT
    TCVOraQuery *CIAliquote = nullptr, *CISezionaliIVA = nullptr, *CfCDRSezIVA = nullptr, *CfCentriResp = nullptr, *CIRegIva = nullptr,
                *CISezIVAVen = nullptr, *CITipDoc = nullptr, *CITipiDichIVA = nullptr, *CIFattCredDeb = nullptr, *CfModPagFatt = nullptr,
                *CIModPagXML = nullptr, *CIRegimeFiscale = nullptr, *CIUfficiIPA = nullptr, *CINaturaEsenzione = nullptr,
                *CIListino = nullptr, *CICORRISPERALIQ = nullptr;
    TDataSource *DSAliquote = nullptr, *DSSezionaliIVA = nullptr, *DSCDRSezIVA = nullptr, *DSCentriResp = nullptr, *DSRegIva = nullptr,
                *DSSezIVAVen = nullptr, *DSTipDoc = nullptr, *DSTipiDichIVA = nullptr, *DSFattCredDeb = nullptr, *DSModPagFatt = nullptr,
                *DSModPagXML = nullptr, *DSRegimeFiscale = nullptr, *DSUfficiIPA = nullptr, *DSNaturaEsenzione = nullptr,
                *DSListino = nullptr, *DsCICORRISPERALIQ = nullptr;
    // the yearly pro-rata of a section (key IDSEZIVA;ESER)
    TCVOraTable* CiProRata = nullptr;
    TDataSource* DsCIProRata = nullptr;

    // --- withholdings and tax payment codes
    // IDTIPORIT (and ID), CODTIPORIT, DESTIPORIT (all languages), the rates PERCASS, PERCRIT, PERCINPS,
    // PERCREG1, PERCPROV1, PERCCOM (percentages), SPLIT, the tax code with its description; calculated
    // FLTIPO; in code order.
    TCVOraQuery *CfTipiRitenute = nullptr, *CfCodTributi = nullptr, *CfTipiRitCapPeg = nullptr, *CfCapitoliPeg = nullptr;
    TDataSource *DSTipiRitenute = nullptr, *DSCodTributi = nullptr, *DSTipiRitCapPeg = nullptr, *DSCapitoliPeg = nullptr;

    // --- the invoice and its rows
    // The invoice list (VWFRMCIFATTURE) with PAGATO, DAPAGARE, CODSIA and CODFATT; no condition of its
    // own: the invoice form adds the direction and its search.
    TCVOraQuery *CIFatture = nullptr;
    TDataSource* DSFatture = nullptr;
    // The working copies of the invoice in the parameter IDFATT, and its articles.
    TCVOraQuery *CIFattAliq = nullptr, *CIRitenute = nullptr, *CIFattCigCup = nullptr, *CIDettArt = nullptr;
    TDataSource *DSFattAliq = nullptr, *DSRitenute = nullptr, *DSFattCigCup = nullptr, *DSDettArt = nullptr;

    // --- links of the invoice
    TCVOraQuery *CFFatFin = nullptr, *CFFatFinManRev = nullptr, *CMOrdini = nullptr, *CfPagamenti = nullptr, *CINoteCredDeb = nullptr,
                *CFNoteCredDebFatt = nullptr, *CIFattColl = nullptr, *CIFatAutofat = nullptr, *CISpeseCalc = nullptr,
                *CIFatBecSpesa = nullptr, *CIFatBecEntrata = nullptr, *CfDettFinPerCdCZorak = nullptr;
    TDataSource *DSFatFin = nullptr, *DSFatFinManRev = nullptr, *DSOrdini = nullptr, *DSPagamenti = nullptr, *DSNoteCredDeb = nullptr,
                *DSNoteCredDebFatt = nullptr, *DsFattColl = nullptr, *DSFatAutofat = nullptr, *DSSpeseCalc = nullptr,
                *DSFatBecSpesa = nullptr, *DSFatBecEntrata = nullptr, *DSDettFinPerCdCZorak = nullptr;

    // --- assets of the invoice
    TCVOraQuery *PIBeniFat = nullptr, *QSumBeniFat = nullptr, *PIBeniDaCess = nullptr;
    TDataSource *DSBeniFat = nullptr, *DSSumBeniFat = nullptr, *DSBeniDaCess = nullptr;
    // value variations, ordinary and extraordinary maintenance of movable assets, buildings, land,
    // road network and public works
    TCVOraQuery *PiVarBM = nullptr, *PiVarFab = nullptr, *PiVarTer = nullptr, *PiVarRV = nullptr, *PiVarOp = nullptr;
    TCVOraQuery *PIManOrdBM = nullptr, *PIManOrdFab = nullptr, *PIManOrdTer = nullptr, *PIManOrdRv = nullptr, *PIManOrdOp = nullptr;
    TCVOraQuery *PIManStraBM = nullptr, *PIManStraFab = nullptr, *PIManStraTer = nullptr, *PIManStraRv = nullptr,
                *PIManStraOp = nullptr;
    TDataSource *DsVarBM = nullptr, *DsVarFab = nullptr, *DsVarTer = nullptr, *DsVarRV = nullptr, *DsVarOp = nullptr;
    TDataSource *DsManOrdBM = nullptr, *DsManOrdFab = nullptr, *DsManOrdTer = nullptr, *DsManOrdRv = nullptr, *DsManOrdOp = nullptr;
    TDataSource *DsManStraBM = nullptr, *DsManStraFab = nullptr, *DsManStraTer = nullptr, *DsManStraRv = nullptr,
                *DsManStraOp = nullptr;

    // --- electronic invoices and prints
    TCVOraQuery *CTExportFat = nullptr, *CIFatXml = nullptr, *CIFATXMLUffici = nullptr, *CIFatXMLEser = nullptr,
                *CIFatXMLTabInd = nullptr, *CIFatXMLFatture = nullptr, *QTestata = nullptr, *QDettaglio = nullptr,
                *QArticoli = nullptr, *CIFatFreccia = nullptr;
    TDataSource *DSExportFat = nullptr, *DSFatXml = nullptr, *DSFATXMLUffici = nullptr, *DSFatXMLEser = nullptr,
                *DSFatXMLTabInd = nullptr, *DSFatXMLFatture = nullptr, *DSTestata = nullptr, *DSDettaglio = nullptr,
                *DSArticoli = nullptr, *DSCIFatFreccia = nullptr;

private:
    QString m_zorakSql;
};

} // namespace corvan::invoices
