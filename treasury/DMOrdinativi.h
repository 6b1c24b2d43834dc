#pragma once
// TDMOrdinativi: the data module of the electronic order flow of payment orders (kind "M") and
// collection orders (kind "R"): the lists and listed orders that a flow is chosen from, the orders a
// calculation proposes, the flows of a year with their orders and details for the register, and the
// export of a flow's staged lines to its file. Queries only: every write is a stored call.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSource;
}

namespace corvan::treasury {

// The save dialog of a flow's file: title "Salva Tracciato", the .txt and .dat filters, extension
// "txt"; `fileName` is the name proposed and, after Execute, the name chosen.
struct TSaveTracciatoDialog {
    QString title;
    QString filter;
    QString defaultExt;
    QString fileName;

    // Runs the dialog (or the chooser tests installed); false when cancelled.
    bool Execute(QObject* owner);
    // The chooser that answers in place of the dialog: it gets the proposed name and returns the name
    // chosen, "" for cancel. Returns the previous one.
    using Chooser = std::function<QString(const TSaveTracciatoDialog& dialog)>;
    static Chooser SetChooser(Chooser chooser);
};

class TDMOrdinativi : public QObject {
    Q_OBJECT
public:
    explicit TDMOrdinativi(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMOrdinativi() override;
    // The instance open now; null when none.
    static TDMOrdinativi* instance();

    TCVOraSession* Session() const { return m_session; }

    // --- the generation dialog
    // The year's lists (ID, ESER, NUMDISTINTA, DTADISTINTA) and the orders that are on a list (ID, NUM,
    // DTA, OGGETTO, IMPINI, ESER, DTAANN, NUMDISTINTA, DTADISTINTA), of the kind ImpostaTipoOrdinativo set.
    TCVOraQuery* CFDistinte = nullptr;
    TCVOraQuery* CFLookupNumero = nullptr;
    TDataSource* DSDistinte = nullptr;
    TDataSource* DSLookupNumero = nullptr;
    // The orders of a calculation: the orders view of the kind, kept to one flow by a client filter.
    TCVOraQuery* CTTracciato = nullptr;
    TDataSource* DSTracciato = nullptr;
    // The staged lines: TRACCIATO, INDTRAC, CODORD, CODSES in file order, trailing blanks kept.
    TCVOraQuery* CTExportTracciati = nullptr;
    TSaveTracciatoDialog SaveDialog;

    // --- the register (ESER of the years' query is the master of the flows and of the year's orders)
    TCVOraQuery *CTAnniMan = nullptr, *CTAnniRev = nullptr;
    TCVOraQuery *CTManInform = nullptr, *CTRevInform = nullptr;
    TCVOraQuery *CTDettManInform = nullptr, *CTDettRevInform = nullptr;
    TCVOraQuery *CTDettManInformDett = nullptr, *CTDettRevInformDett = nullptr;
    TCVOraQuery *CTTestataMand = nullptr, *CTTestataRev = nullptr;
    TCVOraQuery *CTDettaglioMand = nullptr, *CTDettaglioRev = nullptr;
    TCVOraQuery* CTMandPagDett = nullptr;
    TDataSource *DSAnniMan = nullptr, *DSAnniRev = nullptr;
    TDataSource *DSManInform = nullptr, *DSRevInform = nullptr;
    TDataSource *DSDettManInform = nullptr, *DSDettRevInform = nullptr;
    TDataSource *DSDettManInformDett = nullptr, *DSDettRevInformDett = nullptr;
    TDataSource *DSTestataMand = nullptr, *DSTestataRev = nullptr;
    TDataSource *DSDettaglioMand = nullptr, *DSDettaglioRev = nullptr;
    TDataSource* DSMandPagDett = nullptr;

    // Sets the lists, the listed orders and the calculated orders to the kind: 1 payment orders, 0
    // collection orders (closed; the caller opens them).
    void ImpostaTipoOrdinativo(int kind);
    int TipoOrdinativo() const { return m_kind; }

    // Writes the session's staged lines of the kind ("M" or "R") to the file, under the overwrite rules
    // of SalvaTracciato. True when the file was written; `written` receives the name it went to.
    bool EsportaTracciato(const QString& kindLetter, const QString& fileName, QString* written = nullptr);
    // Writes the rows of CTExportTracciati (open or not) to the file. With option MIPATHABS set an
    // existing file is asked about ("Il File ... è esistente. Sovrascrivere? "): No offers the save
    // dialog, whose cancelling ends it with nothing written. A failed write shows the path and the
    // reason. `written` receives the name the lines went to.
    bool SalvaTracciato(const QString& fileName, QString* written = nullptr);
    // Clears every staged line of the session (pkTracTesor.fnCTTracciatiDel); false when refused.
    bool CancellaTracciati();

    void retranslate();

private:
    TCVOraSession* m_session = nullptr;
    int m_kind = 1;
};

} // namespace corvan::treasury
