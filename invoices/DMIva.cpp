/*
 * Builds the datasets and data sources behind the VAT, withholding, invoice, asset and electronic
 * invoice screens, and offers a few helpers that choose a text, a kind or a SQL statement. The
 * constructor does nearly all the work: each dataset passes through Finish, which names it, types
 * its columns and ties it to a master. Most links hang from DSFatture, the current invoice, and
 * some go a step further, as from invoice to commitment to payment order. Some datasets start with
 * an empty text that is supplied later. Living modules are kept in a shared list, from which
 * instance() takes the newest, and the destructor leaves that list before closing the datasets.
 */
#include "invoices/DMIva.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"

#include <QCoreApplication>
#include <QList>

namespace corvan::invoices {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The living modules in order of creation. The constructor appends, the destructor removes and
// instance() reads the last one. The list is a function-local static, so it is created at the
// first call.
QList<TDMIva*>& Instances()
{
    static QList<TDMIva*> instances;
    return instances;
}

// The four language columns of `column` of `table` (or its alias) joined by the session's separator
// (VWSELSEPARAT as "sep").
QString Joined(const QString& table, const QString& column)
{
    QStringList parts;
    // The empty suffix is the base column and the other three are the translations. Joined("a",
    // "DESIVA") starts COALESCE(a.DESIVA, '') || sep.SEPARAT || COALESCE(a.DESIVA__1, ''). Without
    // the COALESCE a single null translation would make the whole concatenation null. A query
    // using this text must have "sep" in its FROM clause.
    for (const QString& suffix : {QString(), L("__1"), L("__2"), L("__3")})
        parts << QStringLiteral("COALESCE(%1.%2%3, '')").arg(table, column, suffix);
    return parts.join(L(" || sep.SEPARAT || "));
}

// The joined text keeps the plain column name as its alias, so the same name can then be listed
// among the multi-language fields of the dataset.
QString JoinedAs(const char* table, const char* column) { return Joined(L(table), L(column)) + L(" AS ") + L(column); }

// SQLite gives untyped values: the amount and date columns of the invoice views, by name.
void TypeInvoiceColumns(TCVOraDataSet* d)
{
    // The whole list is applied to each dataset, whichever of these columns it selects. A new
    // amount column in any query here must be added to this list, or typed on its own dataset as
    // SPLIT is.
    for (const char* amount : {"IMPFATT", "IMPRIT", "IMPBOLLO", "PAGATO", "DAPAGARE", "IMPPAG", "IMPPAGMAND", "IMPNC", "IMPDAPAG",
                               "IMPONIBILE", "IMPOSTA", "VALSCARTO", "IMPORTO", "IMPNSOGG", "IMPINPS", "IMPREG1", "IMPPROV1", "IMPCOM",
                               "IMPUNI", "IMPFIN", "IMPINI", "IMPTOTORD", "IMPCOLLEG", "IMPDEST", "IMPCORRTOT", "IMPORTOTOT", "IMPUNITA",
                               "IMPTOTALE", "IMPTOTATTUALE", "SUMIMPUNITA", "SUMIMPTOTALE", "SUMIMPTOTATTUALE", "IMPVARVALORE",
                               "IMPVARAMMORT", "IMPCOSTO", "PREZZO", "IMPBOLLET"})
        d->setColumnType(QString::fromLatin1(amount), FieldType::Amount);
    // IMPCORR1 to IMPCORR10 are the numbered amounts of CICORRISPERALIQ, whose SELECT is built
    // with the same 1 to 10 range. The two loops must stay in step.
    for (int i = 1; i <= 10; ++i)
        d->setColumnType(QStringLiteral("IMPCORR%1").arg(i), FieldType::Amount);
    for (const char* date : {"DTAREG", "DTAPROTGEN", "DTAFAT", "DTASCAD", "DTAINIZIO", "DTAFINE", "DTAANN", "DTADOCRIF", "DTA", "DTAPAG",
                             "DTAORDINE", "DTABEC", "DTAMANDREV", "DATA", "DTAPROTGENEXT", "DTAVARIAZ", "DTAINIZIOLAV", "DTAFINELAV",
                             "DTACREAZSUP", "DTAVALACCR"})
        d->setColumnType(QString::fromLatin1(date), FieldType::Date);
    // Percentages and quantities are typed as plain numbers and kept apart from the amounts.
    for (const char* rate : {"ALIQ", "PERCINDET", "PERCCOMP", "PERCASS", "PERCRIT", "PERCINPS", "PERCREG1", "PERCPROV1", "PERCCOM",
                             "QUANTITA", "PERCENT", "PRCIMPORTO"})
        d->setColumnType(QString::fromLatin1(rate), FieldType::Number);
    for (int i = 1; i <= 10; ++i)
        d->setColumnType(QStringLiteral("ALIQ%1").arg(i), FieldType::Number);
}

// A template, so that queries and the one table go through the same setup and come back with their
// own type. The source pointer is always written and must not be null. With no sourceName the data
// source is named "DS" plus the full dataset name, so CIAliquote gets DSCIAliquote although the
// member holding it is DSAliquote; pass sourceName where the object name matters.
template <typename T>
T* Finish(T* d, QObject* owner, const char* name, TDataSource** source, const char* sourceName, const QStringList& languages,
          TDataSource* master, const char* key)
{
    d->setObjectName(L(name));
    d->setKeyFields(L(key));
    d->setMultiLanguageFields(languages);
    d->setMasterSource(master);
    TypeInvoiceColumns(d);
    *source = new TDataSource(d, owner);
    (*source)->setObjectName(sourceName ? L(sourceName) : L("DS") + L(name));
    return d;
}

// The split of an invoice over the sibling product's centres; SCHEMAZORAK is replaced by its schema.
const char* kZorakSql = "SELECT s.IMPORTO AS IMPORTOTOT, s.INDPRC, d.CODCDCZORAK, c.DESCDC, d.IMPORTO, d.PRCIMPORTO, d.INDRILEVECON, "
                        "d.IDAZIONE FROM CFFINPERCDCZORAK s JOIN CFDETTFINPERCDCZORAK d ON d.IDFINPERCDCZORAK = s.IDFINPERCDCZORAK "
                        "JOIN SCHEMAZORAK.CGCENTRODICOSTO c ON c.CODCDC = d.CODCDCZORAK WHERE s.IDFATT = :IDFATT";

// The assets of one kind tied to the invoice: variations, ordinary and extraordinary maintenance.
struct AssetKind {
    const char* suffix;  // BM, Fab, Ter, RV, Op
    const char* table;   // the asset register
    const char* key;     // its key
    const char* name;    // its description
    const char* inter;   // its identifying code
};

// The position of each row matters: the constructor pairs row k with entry k of its arrays of
// members and names. Reordering the rows here alone would put, for example, the buildings query
// into the land member.
const AssetKind kAssetKinds[] = {
    {"BM", "PIBENIMOBILI", "IDBENEMOBILE", "DESBENEMOBILE", "MATRICOLA"},
    {"Fab", "PIFABBRICATI", "IDFABBRICATO", "DENOMINAZ", "MATRICOLA"},
    {"Ter", "PITERRENI", "IDTERRENO", "DENOMINAZ", "MATRICOLA"},
    // a road is named by its street, which the register's full list spells out
    {"RV", "VWPIALLRETE", "IDRETEVIARIA", "DESCRVIAESTESA", "MATRICOLA"},
    {"Op", "PIOPEREPUBBL", "IDOPERAPUBBL", "DENOMINAZ", "MATRICOLA"},
};

} // namespace

QString TDMIva::AcqVenText(const QString& flAcqVen)
{
    // Blanks and letter case are ignored, so " a " reads as "A".
    const QString f = flAcqVen.trimmed().toUpper();
    if (f == QLatin1String("A"))
        return QCoreApplication::translate("corvan::invoices::TDMIva", "Acquisto");
    if (f == QLatin1String("V"))
        return QCoreApplication::translate("corvan::invoices::TDMIva", "Vendita");
    if (f == QLatin1String("C"))
        return QCoreApplication::translate("corvan::invoices::TDMIva", "Corrispettivi");
    // An unknown or empty code gives an empty text, so the calculated column stays blank.
    return QString();
}

// Reduces a withholding type to one kind number by testing in a fixed order, where the first match
// wins. The split value comes before any rate. With split 0, percInps 4 and percRit 20 the result
// is 1, because the INPS rate is tested before the plain withholding rate; with percRit 20 alone
// it is 0.
int TDMIva::WithholdingKind(int split, double percInps, double percReg, double percProv, double percCom, double percRit)
{
    if (split == 1)
        return 4;
    if (split == 2)
        return 5;
    if (percInps > 0)
        return 1;
    // Any one of the three rates is enough, so a type with only a municipal rate of 0.8 is also
    // kind 2.
    if (percReg > 0 || percProv > 0 || percCom > 0)
        return 2;
    if (percRit > 0)
        return 0;
    // No split and no positive rate. Note that 0 is a real kind, so callers cannot use it to mean
    // "none".
    return 3;
}

// The most recently created module that is still alive, or null when there is none. If the newest
// is destroyed, the one created before it is returned again, so callers should not keep the
// pointer for long.
TDMIva* TDMIva::instance() { return Instances().isEmpty() ? nullptr : Instances().last(); }

TDMIva::TDMIva(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    setObjectName(L("DMIva"));
    // Registration comes before the datasets exist, so code that runs during the rest of this
    // constructor and calls instance() would get a module that is only partly built.
    Instances().append(this);
    // Shorthand for a query owned by this module. It captures the constructor's locals by
    // reference, so it must not outlive the constructor. The key defaults to "ID", which is why
    // many SELECTs below repeat their key column under that alias.
    const auto query = [&](const char* name, const QString& sql, TDataSource** source, const QStringList& languages = {},
                           TDataSource* master = nullptr, const char* key = "ID", const char* sourceName = nullptr) {
        return Finish(new TCVOraQuery(session, sql, this), this, name, source, sourceName, languages, master, key);
    };
    // Gives the joined language texts their separator. It has to follow the other joins and
    // precede WHERE and ORDER BY, which is why the texts below are cut in two around it. Being a
    // cross join, it leaves the row count unchanged only while the view returns exactly one row.
    const QString sep = L(" CROSS JOIN VWSELSEPARAT sep");

    // --- reference tables of VAT
    CIAliquote = query("CIAliquote",
                       L("SELECT CIALIQUOTE.IDALIQ AS ID, CIALIQUOTE.IDALIQ, CIALIQUOTE.CODAERARIA, CIALIQUOTE.ALIQ, ") +
                           JoinedAs("CIALIQUOTE", "DESIVA") +
                           L(", CIALIQUOTE.FLESEN, CIALIQUOTE.PERCINDET, CIALIQUOTE.FLINDET, CIALIQUOTE.PERCCOMP, CIALIQUOTE.FLCOMP, "
                             "CIALIQUOTE.IDNATURAESE, CIALIQUOTE.CODSES, CIALIQUOTE.TMSLOCK FROM CIALIQUOTE") +
                           sep + L(" ORDER BY CIALIQUOTE.IDALIQ"),
                       &DSAliquote, {L("DESIVA")}, nullptr, "IDALIQ");
    // The purchase or sale flag and the register description come from the parent register through
    // an inner join, so a section without a register does not appear. Both descriptions are
    // multi-language and both must be in the language list.
    CISezionaliIVA = query("CISezionaliIVA",
                           L("SELECT CISEZIVA.IDSEZIVA AS ID, CISEZIVA.IDSEZIVA, CIREGIVA.FLACQVEN, ") + JoinedAs("CIREGIVA", "DESREG") +
                               L(", ") + JoinedAs("CISEZIVA", "DESSEZ") +
                               L(", CISEZIVA.FLRILIVA, CISEZIVA.IDREGIVA, CISEZIVA.CODAERARIA, CISEZIVA.IDSEZIVAAUTOF, CISEZIVA.CODSES, "
                                 "CISEZIVA.TMSLOCK FROM CISEZIVA JOIN CIREGIVA ON CIREGIVA.IDREGIVA = CISEZIVA.IDREGIVA") +
                               sep + L(" ORDER BY CISEZIVA.CODAERARIA"),
                           &DSSezionaliIVA, {L("DESREG"), L("DESSEZ")}, nullptr, "IDSEZIVA");
    // The responsibility centres of the current VAT section, which supplies :IDSEZIVA. NUMCDR
    // serves as ID, but the key also needs the section, since the same centre can belong to
    // several sections.
    CfCDRSezIVA = query("CfCDRSezIVA",
                        L("SELECT CFSEZIVACDR.IDSEZIVA, CFSEZIVACDR.NUMCDR, CFSEZIVACDR.NUMCDR AS ID, ") + JoinedAs("CFDESCENTRIRESP", "DESCDR") +
                            L(", CFSEZIVACDR.CODSES, CFSEZIVACDR.TMSLOCK FROM CFSEZIVACDR JOIN CFDESCENTRIRESP ON "
                              "CFDESCENTRIRESP.NUMCDR = CFSEZIVACDR.NUMCDR") +
                            sep + L(" WHERE CFSEZIVACDR.IDSEZIVA = :IDSEZIVA ORDER BY CFSEZIVACDR.NUMCDR"),
                        &DSCDRSezIVA, {L("DESCDR")}, DSSezionaliIVA, "IDSEZIVA;NUMCDR", "DSCDRSezIVA");
    CfCentriResp = query("CfCentriResp", L("SELECT NUMCDR AS ID, NUMCDR, DESCDR FROM VWFRMCFDESCENTRIRESP ORDER BY NUMCDR"), &DSCentriResp,
                         {L("DESCDR")}, nullptr, "NUMCDR");
    CIRegIva = query("CIRegIva",
                     L("SELECT CIREGIVA.IDREGIVA AS ID, CIREGIVA.IDREGIVA, CIREGIVA.FLACQVEN, CIREGIVA.NUMREG, CIREGIVA.FLPERIODO, ") +
                         JoinedAs("CIREGIVA", "DESREG") + L(", CIREGIVA.CODSES, CIREGIVA.TMSLOCK FROM CIREGIVA") + sep +
                         L(" ORDER BY CIREGIVA.NUMREG"),
                     &DSRegIva, {L("DESREG")}, nullptr, "IDREGIVA");
    // ACQVEN is not in the SELECT: it is filled for each row from FLACQVEN. The width of 15 holds
    // the longest untranslated text, "Corrispettivi", which has 13 letters; a longer translation
    // would need a wider field.
    CIRegIva->addCalcField(L("ACQVEN"), FieldType::Text, 15);
    // The handler captures nothing and uses only the row it is given and the static AcqVenText, so
    // it does not depend on the module.
    CIRegIva->setOnCalcFields([](TDataSet& d) { d.fieldByName(L("ACQVEN"))->setAsString(AcqVenText(d.fieldByName(L("FLACQVEN"))->asString())); });
    CISezIVAVen = query("CISezIVAVen", L("SELECT * FROM VWFRMCISEZIVAVENDITA ORDER BY CODAERARIA"), &DSSezIVAVen, {L("DESSEZ"), L("DESREG")},
                        nullptr, "IDSEZIVA");
    CITipDoc = query("CITipDoc",
                     L("SELECT CITIPDOC.IDTIPDOC AS ID, CITIPDOC.IDTIPDOC, CITIPDOC.FLACQVEN, ") + JoinedAs("CITIPDOC", "DESTIPDOC") +
                         L(", CITIPDOC.TIPDOCXML, CITIPDOC.CODSES, CITIPDOC.TMSLOCK FROM CITIPDOC") + sep + L(" ORDER BY CITIPDOC.IDTIPDOC"),
                     &DSTipDoc, {L("DESTIPDOC")}, nullptr, "IDTIPDOC", "DSTipDoc");
    CITipiDichIVA = query("CITipiDichIVA",
                          L("SELECT CITIPIDICHIVA.IDTIPIDICHIVA AS ID, CITIPIDICHIVA.IDTIPIDICHIVA, ") +
                              JoinedAs("CITIPIDICHIVA", "DESTIPIDICHIVA") +
                              L(", CITIPIDICHIVA.CODAMBREL FROM CITIPIDICHIVA") + sep + L(" ORDER BY CITIPIDICHIVA.IDTIPIDICHIVA"),
                          &DSTipiDichIVA, {L("DESTIPIDICHIVA")}, nullptr, "IDTIPIDICHIVA");
    CIFattCredDeb = query("CIFattCredDeb", L("SELECT * FROM VWFRMCFANAGRCREDDEB"), &DSFattCredDeb, {L("NOTE"), L("RESIDENZA")}, nullptr,
                          "IDCREDDEB");
    // The left join keeps payment methods that have no XML code. For these DESMODPAGXML is not
    // null but four empty texts with the separators between them, so a test for null would not
    // find them.
    CfModPagFatt = query("CfModPagFatt",
                         L("SELECT CIMODALITAPAG.IDMODALITAPAG AS ID, CIMODALITAPAG.IDMODALITAPAG, CIMODALITAPAG.FLDEFAULT, "
                           "CIMODALITAPAG.CODMODPAGXML, ") +
                             JoinedAs("CIMODALITAPAGXML", "DESMODPAGXML") + L(", ") + JoinedAs("CIMODALITAPAG", "DESMODALITAPAG") +
                             L(", CIMODALITAPAG.CODSES, CIMODALITAPAG.TMSLOCK FROM CIMODALITAPAG LEFT JOIN CIMODALITAPAGXML ON "
                               "CIMODALITAPAGXML.CODMODPAGXML = CIMODALITAPAG.CODMODPAGXML") +
                             sep + L(" ORDER BY CIMODALITAPAG.IDMODALITAPAG"),
                         &DSModPagFatt, {L("DESMODPAGXML"), L("DESMODALITAPAG")}, nullptr, "IDMODALITAPAG");
    // Detail of the payment method: it reads the single XML code that the current row of
    // CfModPagFatt refers to.
    CIModPagXML = query("CIModPagXML",
                        L("SELECT CIMODALITAPAGXML.CODMODPAGXML AS ID, CIMODALITAPAGXML.CODMODPAGXML, ") +
                            JoinedAs("CIMODALITAPAGXML", "DESMODPAGXML") +
                            L(", CIMODALITAPAGXML.CODSES, CIMODALITAPAGXML.TMSLOCK FROM CIMODALITAPAGXML") + sep +
                            L(" WHERE CIMODALITAPAGXML.CODMODPAGXML = :CODMODPAGXML"),
                        &DSModPagXML, {L("DESMODPAGXML")}, DSModPagFatt, "CODMODPAGXML");
    CIRegimeFiscale = query("CIRegimeFiscale", L("SELECT * FROM VWFRMCIREGIMEFISCALE ORDER BY IDREGFISC"), &DSRegimeFiscale,
                            {L("DESREGFISC")}, nullptr, "IDREGFISC");
    CIUfficiIPA = query("CIUfficiIPA",
                        L("SELECT CODUFFIPA AS ID, CODUFFIPA, NOME, SEDE, IDCREDDEB, NUMUFFIPA FROM CIUFFICIIPA ORDER BY CODUFFIPA"),
                        &DSUfficiIPA, {}, nullptr, "CODUFFIPA");
    CINaturaEsenzione = query("CINaturaEsenzione", L("SELECT * FROM VWFRMCINATURAESENZIONE ORDER BY IDNATURAESE"), &DSNaturaEsenzione,
                              {L("DESNATURAESE"), L("DESESTESANATURAESE")}, nullptr, "IDNATURAESE");
    // The ORDER BY names the table's own column, so the articles are sorted by the base language
    // and not by the joined text that carries the same alias.
    CIListino = query("CIListino",
                      L("SELECT CILISTINO.IDLISTINO AS ID, CILISTINO.IDLISTINO, CILISTINO.IDALIQ, CILISTINO.CODART, CILISTINO.IMPUNI, ") +
                          JoinedAs("CILISTINO", "DESDETTART") + L(", CILISTINO.CODSES, CILISTINO.TMSLOCK FROM CILISTINO") + sep +
                          L(" ORDER BY CILISTINO.DESDETTART"),
                      &DSListino, {L("DESDETTART")}, nullptr, "IDLISTINO");
    // The only TCVOraTable of the module. The query helper always creates a TCVOraQuery, so this
    // one calls Finish directly. A row is identified by section and year together.
    CiProRata = Finish(new TCVOraTable(session, L("CIPRORATA"), this), this, "CiProRata", &DsCIProRata, "DsCIProRata", {}, nullptr,
                       "IDSEZIVA;ESER");
    {
        QString columns;
        // Each turn adds three columns, so the first gives "IDALIQ1, ALIQ1, IMPCORR1, " and ten
        // turns give thirty columns. The trailing comma is needed, because IMPCORRTOT follows
        // directly in the SELECT.
        for (int i = 1; i <= 10; ++i)
            columns += QStringLiteral("IDALIQ%1, ALIQ%1, IMPCORR%1, ").arg(i);
        // One row per day of a section, so the key takes section, year, month and day number. The
        // text has no WHERE clause and reads every section and month unless it is narrowed.
        CICORRISPERALIQ = query("CICORRISPERALIQ",
                                L("SELECT DATA, IDSEZIVA, ANNO, MESE, NUMGIORNO, DESGIORNO, ") + columns +
                                    L("IMPCORRTOT, CODSES, TMSLOCK FROM CICORRISPERALIQ ORDER BY NUMGIORNO"),
                                &DsCICORRISPERALIQ, {}, nullptr, "IDSEZIVA;ANNO;MESE;NUMGIORNO", "DsCICORRISPERALIQ");
    }

    // --- withholdings and tax payment codes
    CfCodTributi = query("CfCodTributi",
                         L("SELECT CFCODTRIB.CODTRIB AS ID, CFCODTRIB.CODTRIB, ") + JoinedAs("CFCODTRIB", "DESTRIB") +
                             L(", CFCODTRIB.FL770S, CFCODTRIB.CODSES, CFCODTRIB.TMSLOCK FROM CFCODTRIB") + sep +
                             L(" ORDER BY CFCODTRIB.CODTRIB"),
                         &DSCodTributi, {L("DESTRIB")}, nullptr, "CODTRIB");
    // the tax payment code and the form-770 columns come with the withholding tables of their own
    CfTipiRitenute = query("CfTipiRitenute",
                           L("SELECT CFTIPIRITENUTE.IDTIPORIT AS ID, CFTIPIRITENUTE.IDTIPORIT, CFTIPIRITENUTE.CODTIPORIT, "
                             "CFTIPIRITENUTE.PERCASS, CFTIPIRITENUTE.PERCRIT, CFTIPIRITENUTE.PERCINPS, CFTIPIRITENUTE.PERCREG1, "
                             "CFTIPIRITENUTE.PERCPROV1, CFTIPIRITENUTE.PERCCOM, ") +
                               JoinedAs("CFTIPIRITENUTE", "DESTIPORIT") +
                               L(", CFTIPIRITENUTE.SPLIT, CFTIPIRITENUTE.CODTRIB, CFTIPIRITENUTE.QUADRO770, CFCODTRIB.DESTRIB, "
                                 "CFTIPIRITENUTE.CODSES, CFTIPIRITENUTE.TMSLOCK FROM CFTIPIRITENUTE "
                                 "LEFT JOIN CFCODTRIB ON CFCODTRIB.CODTRIB = CFTIPIRITENUTE.CODTRIB") + sep +
                               L(" ORDER BY CFTIPIRITENUTE.CODTIPORIT"),
                           &DSTipiRitenute, {L("DESTIPORIT")}, nullptr, "IDTIPORIT", "DSTipiRitenute");
    // SPLIT is not in the common column lists. It is typed as an integer here because the
    // calculated field below compares it with 1 and 2.
    CfTipiRitenute->setColumnType(L("SPLIT"), FieldType::Integer);
    CfTipiRitenute->addCalcField(L("FLTIPO"), FieldType::Integer);
    // FLTIPO is worked out for each row from the split and the five rates. The arguments follow
    // the order of WithholdingKind (INPS, regional, provincial, municipal, plain rate); since all
    // of them are doubles, a swapped pair would compile and give wrong kinds.
    CfTipiRitenute->setOnCalcFields([](TDataSet& d) {
        const auto rate = [&d](const char* f) { return d.fieldByName(L(f))->asFloat(); };
        d.fieldByName(L("FLTIPO"))
            ->setAsInteger(WithholdingKind(int(d.fieldByName(L("SPLIT"))->asInteger()), rate("PERCINPS"), rate("PERCREG1"), rate("PERCPROV1"),
                                           rate("PERCCOM"), rate("PERCRIT")));
    });
    // The budget chapters of the current withholding type, one row per year, hence the year in the
    // key.
    CfTipiRitCapPeg = query("CfTipiRitCapPeg",
                            L("SELECT IDTIPORIT, ESER, IDCAPENTRATA, IDCAPSPESA, IDCREDDEBS, CODSES, TMSLOCK FROM CFTIPIRITCAPPEG "
                              "WHERE IDTIPORIT = :IDTIPORIT ORDER BY ESER"),
                            &DSTipiRitCapPeg, {}, DSTipiRitenute, "IDTIPORIT;ESER");
    // its user gives it its text
    CfCapitoliPeg = query("CfCapitoliPeg", QString(), &DSCapitoliPeg, {L("DESANAGRCAP")});

    // --- the invoice and its rows
    CIFatture = query("CIFatture", L("SELECT * FROM VWFRMCIFATTURE"), &DSFatture, {L("NOTE"), L("MOTIVAZANN"), L("DESMODALITAPAG"),
                                                                                    L("DESTIPDOC"), L("DESSEZ")},
                      nullptr, "IDFATT", "DSFatture");
    // CIFatture starts from the bare view, with neither a filter nor an order. It is the master of
    // most of the datasets below, so a change of its current row moves them all.
    CIFatture->setFetchRows(10);
    // Reads the working copy of the VAT rows, not the stored ones. It has no master: :IDFATT must
    // be set by whoever opens it, while :CODSES is filled just before opening. The left join keeps
    // a row whose rate is not found. The description is named DESALIQ, and that alias is what the
    // language list must contain.
    CIFattAliq = query("CIFattAliq",
                       L("SELECT t.IDFATT, t.IDALIQ, t.IMPONIBILE, t.IMPOSTA, t.VALSCARTO, t.CODSES, t.TMSLOCK, ") +
                           Joined(L("a"), L("DESIVA")) +
                           L(" AS DESALIQ, a.IDNATURAESE, a.ALIQ FROM CIFATTALIQTMP t LEFT JOIN CIALIQUOTE a ON a.IDALIQ = t.IDALIQ") + sep +
                           L(" WHERE t.IDFATT = :IDFATT AND t.CODSES = :CODSES ORDER BY t.IDALIQ"),
                       &DSFattAliq, {L("DESALIQ")}, nullptr, "IDFATT;IDALIQ");
    // The working copy of the withholding rows, with the same two parameters as the VAT rows. The
    // description of the type is shown under the name RITENUTA.
    CIRitenute = query("CIRitenute",
                       L("SELECT t.IDFATT, t.IDTIPORIT, t.IMPORTO, t.IMPNSOGG, t.IMPRIT, t.IMPINPS, t.IMPREG1, t.IMPPROV1, t.IMPCOM, "
                         "t.CODSES, t.TMSLOCK, ") +
                           Joined(L("r"), L("DESTIPORIT")) +
                           L(" AS RITENUTA FROM CIDETTRITTMP t LEFT JOIN CFTIPIRITENUTE r ON r.IDTIPORIT = t.IDTIPORIT") + sep +
                           L(" WHERE t.IDFATT = :IDFATT AND t.CODSES = :CODSES ORDER BY t.IDTIPORIT"),
                       &DSRitenute, {L("RITENUTA")}, nullptr, "IDFATT;IDTIPORIT", "DSRitenute");
    // RIFXML '1' reads as Ordine and '2' as Contratto; any other value, null included, falls to
    // Convenzione.
    CIFattCigCup = query("CIFattCigCup",
                         L("SELECT t.IDFATT, t.NUMRIGA, t.RIFXML, CASE t.RIFXML WHEN '1' THEN 'Ordine' WHEN '2' THEN 'Contratto' "
                           "ELSE 'Convenzione' END AS DESXML, t.DOCRIF, t.DTADOCRIF, t.CODCIG, t.CODCUP, t.CODSES, t.TMSLOCK "
                           "FROM CIFATTCIGCUPTMP t WHERE t.IDFATT = :IDFATT AND t.CODSES = :CODSES ORDER BY t.NUMRIGA"),
                         &DSFattCigCup, {}, nullptr, "IDFATT;NUMRIGA");
    // each session reads its own working copies only
    for (TCVOraQuery* copy : {CIFattAliq, CIRitenute, CIFattCigCup})
        copy->setBeforeOpen([](TDataSet& d) {
            // The code is read at each opening rather than once in the constructor, so a reopened
            // query uses the value current at that moment. A query whose text has no :CODSES is
            // left as it is. The code is passed as a number.
            if (TParam* p = d.findParam(L("CODSES")))
                p->setValue(GetSessionCode().toLongLong());
        });
    // IMPORTO is calculated, not stored: the unit price times the quantity, rounded to a whole
    // number in the unit of IMPUNI. A price of 333 and a quantity of 1.5 give 499.5, hence 500,
    // where the cast alone would cut it to 499. A missing quantity counts as 0, whereas a missing
    // price leaves the amount null.
    CIDettArt = query("CIDettArt",
                      L("SELECT CIDETTART.IDFATT, CIDETTART.IDDETTART, CIDETTART.IDDETTART AS ID, CIDETTART.IDLISTINO, CIDETTART.IDALIQ, "
                        "CIDETTART.QUANTITA, CIDETTART.CODART, CIDETTART.IMPUNI, ") +
                          JoinedAs("CIDETTART", "DESDETTART") +
                          L(", CAST(ROUND(CIDETTART.IMPUNI * COALESCE(CIDETTART.QUANTITA, 0)) AS BIGINT) AS IMPORTO, CIDETTART.CODSES, "
                            "CIDETTART.TMSLOCK FROM CIDETTART") +
                          sep + L(" WHERE CIDETTART.IDFATT = :IDFATT ORDER BY CIDETTART.DESDETTART"),
                      &DSDettArt, {L("DESDETTART")}, nullptr, "IDDETTART");

    // --- links of the invoice
    CFFatFin = query("CFFatFin", FatFinSql(true), &DSFatFin, {L("OGGETTO")}, DSFatture, "ID;NUMDETT", "DSFatFin");
    // A one-character column that exists only in the dataset and is not selected by either text of
    // FatFinSql.
    CFFatFin->addCalcField(L("BUTTON"), FieldType::Text, 1);
    // Has no text until FatFinManRevSql supplies one. Its :ID, :NUMDETT and :IDFATT are columns
    // that FatFinSql selects, so those aliases must not be renamed on one side only. The purchase
    // or sale choice must be the same in both texts.
    CFFatFinManRev = query("CFFatFinManRev", QString(), &DSFatFinManRev, {L("OGGETTO")}, DSFatFin, "ID", "DSFatFinManRev");
    // The orders of the current commitment. The filter compares IDIMP with the master's ID, which
    // is a commitment number only while CFFatFin carries its purchase text.
    CMOrdini = query("CMOrdini",
                     L("SELECT IDORDINE AS ID, IDORDINE, ESER, NUMORDINE, DTAORDINE, IDIMP, NUMDETTIMP, DESORDINE, IMPTOTORD, FLEVASO, "
                       "IDFATT, TMSLOCK FROM CMORDINI WHERE IDIMP = :ID ORDER BY ESER, NUMORDINE"),
                     &DSOrdini, {}, DSFatFin, "IDORDINE", "DSOrdini");
    CfPagamenti = query("CfPagamenti", L("SELECT p.*, p.IDFATFIN AS ID FROM VWFRMCIFATTDETTPAG p WHERE p.IDFATT = :IDFATT ORDER BY p.DTAPAG"),
                        &DSPagamenti, {L("DESESTESA")}, DSFatture, "IDFATFIN", "DSPagamenti");
    // This and the next query follow the same link in opposite directions. If the current invoice
    // is 50 and its IDFATTCRED is 40, this one reads document 40, while the next lists the
    // documents whose IDFATTCRED is 50.
    CINoteCredDeb = query("CINoteCredDeb", L("SELECT * FROM VWFRMCIFATTURE WHERE IDFATT = :IDFATTCRED"), &DSNoteCredDeb, {L("NOTE")},
                          DSFatture, "IDFATT", "DSNoteCredDeb");
    CFNoteCredDebFatt = query("CFNoteCredDebFatt", L("SELECT * FROM VWFRMCIFATTURE WHERE IDFATTCRED = :IDFATT ORDER BY ESER, NUMPROT"),
                              &DSNoteCredDebFatt, {L("NOTE")}, DSFatture, "IDFATT", "DSNoteCredDebFatt");
    CIFattColl = query("CIFattColl", L("SELECT * FROM VWFRMCIFATTURE WHERE IDTIPDOC IN (1, 9)"), &DsFattColl, {L("NOTE")}, nullptr, "IDFATT",
                       "DsFattColl");
    // Reads at most the one document that the current invoice names in IDFATAUTOFAT, straight from
    // the table and with just a few columns.
    CIFatAutofat = query("CIFatAutofat",
                         L("SELECT IDFATT AS ID, IDFATT, NUMFAT, NUMPROT, DTAFAT, IMPFATT, IDSEZIVA, ESER FROM CIFATTURE "
                           "WHERE IDFATT = :IDFATAUTOFAT"),
                         &DSFatAutofat, {}, DSFatture, "IDFATT");
    // CAPITOLO joins chapter and article for display: 120 and 3 give "120/3". The COALESCE keeps
    // the rest when one is missing, so a chapter without an article gives "120/".
    CISpeseCalc = query("CISpeseCalc",
                        L("SELECT v.*, v.IDFATTSC AS ID, COALESCE(CAST(v.CAP AS VARCHAR(12)), '') || '/' || COALESCE(CAST(v.ART AS VARCHAR(6)), '') "
                          "AS CAPITOLO FROM VWFRMCIFATTSPESECALC v WHERE v.IDFATT = :IDFATT"),
                        &DSSpeseCalc, {L("DESCDR"), L("DESRESP"), L("DESESTESA"), L("DESCDC")}, DSFatture, "IDFATTSC", "DSSpeseCalc");
    // The expense and income links have the same shape and key, and differ in the view they read.
    // A row is identified by year, number and detail number, since no single ID is used.
    CIFatBecSpesa = query("CIFatBecSpesa", L("SELECT * FROM VWFRMCIFATBECSPESA WHERE IDFATT = :IDFATT"), &DSFatBecSpesa, {L("OGGETTO")},
                          DSFatture, "ESERBEC;NUMERO;NUMDETTBEC");
    CIFatBecEntrata = query("CIFatBecEntrata", L("SELECT * FROM VWFRMCIFATBECENTRATA WHERE IDFATT = :IDFATT"), &DSFatBecEntrata,
                            {L("OGGETTO")}, DSFatture, "ESERBEC;NUMERO;NUMDETTBEC");
    // The template is kept with its placeholder, so SetSchemaZorak can be called again with
    // another schema. Until a call succeeds the query below has an empty text and must not be
    // opened.
    m_zorakSql = L(kZorakSql);
    CfDettFinPerCdCZorak = query("CfDettFinPerCdCZorak", QString(), &DSDettFinPerCdCZorak, {L("DESCDC")}, DSFatture, "CODCDCZORAK",
                                 "DSDettFinPerCdCZORAK");

    // --- assets of the invoice; the invoice form adds the condition that ties them to it
    const QString assets =
        L("SELECT PIBENIMOBILI.IDBENEMOBILE AS ID, PIBENIMOBILI.IDBENEMOBILE, PIBENIMOBILI.MATRICOLA, PIBENIMOBILI.PROGRINVENT, "
          "PIBENIMOBILI.QUANTITA, PIBENIMOBILI.IMPUNITA, PIBENIMOBILI.IMPTOTALE, PIBENIMOBILI.IMPTOTATTUALE, PIBENIMOBILI.CODSTATO, "
          "PIBENIMOBILI.TMSLOCK, PIBENIMOBILI.IDBMCOLLCONTEC, PIBENIMOBILI.IDRILEVCOMPIL, PIBENIMOBILI.DTACOMPILAZ, PIBENIMOBILI.DTAPROVEN, "
          // the first origin of the asset: its act, invoice and supplier
          "(SELECT o.DESATTO FROM PIBENIMOBPROVEN o WHERE o.IDBENEMOBPROVEN = (SELECT MIN(p.IDBENEMOBPROVEN) FROM PIBENIMOBPROVEN p WHERE "
          "p.IDBENEMOBILE = PIBENIMOBILI.IDBENEMOBILE)) AS DESATTOPROV, "
          "(SELECT o.DESFATT FROM PIBENIMOBPROVEN o WHERE o.IDBENEMOBPROVEN = (SELECT MIN(p.IDBENEMOBPROVEN) FROM PIBENIMOBPROVEN p WHERE "
          "p.IDBENEMOBILE = PIBENIMOBILI.IDBENEMOBILE)) AS DESFATTPROV, "
          "(SELECT c.DENOMINAZIONE FROM PIBENIMOBPROVEN o JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = o.IDCREDDEB WHERE o.IDBENEMOBPROVEN = "
          "(SELECT MIN(p.IDBENEMOBPROVEN) FROM PIBENIMOBPROVEN p WHERE p.IDBENEMOBILE = PIBENIMOBILI.IDBENEMOBILE)) AS DESFORNITORE, ") +
        JoinedAs("PIBENIMOBILI", "NOTEPROVEN") + L(", ") +
        JoinedAs("PIBENIMOBILI", "DESBENEMOBILE") + L(", ") + JoinedAs("PIBENIMOBILI", "NOTE") +
        L(", ") + Joined(L("PIBMCLASSI"), L("DESBMCLASSE")) + L(" AS DESCLASSE, ") + Joined(L("PIBMCATEGORIE"), L("DESBMCATEGORIA")) +
        L(" AS DESCATEGORIA, ") + Joined(L("PICONSERVAZ"), L("DESCONSERVAZ")) +
        L(" AS DESSTATOCONS FROM PIBENIMOBILI "
          "LEFT JOIN PIBMCLASSI ON PIBMCLASSI.IDBMCLASSE = PIBENIMOBILI.IDBMCLASSE "
          "LEFT JOIN PIBMCATEGORIE ON PIBMCATEGORIE.IDBMCATEGORIA = PIBMCLASSI.IDBMCATEGORIA "
          "LEFT JOIN PICONSERVAZ ON PICONSERVAZ.IDCONSERVAZ = PIBENIMOBILI.IDCONSERVAZ") +
        sep;
    // These names must match the aliases in the shared text above. The first-origin columns are
    // left out because the subqueries read them in a single language.
    const QStringList assetLanguages{L("DESBENEMOBILE"), L("NOTE"), L("DESCLASSE"), L("DESCATEGORIA"), L("DESSTATOCONS"), L("NOTEPROVEN")};
    // The shared text ends after its last join, so a WHERE clause can be appended to it directly,
    // as the PIBeniDaCess query does.
    PIBeniFat = query("PIBeniFat", assets, &DSBeniFat, assetLanguages, DSFatture, "IDBENEMOBILE", "DSBeniFat");
    // Totals without GROUP BY give exactly one row, with null sums when no asset matches, so there
    // is no key. It must receive the same condition as the asset list, or the totals will not
    // agree with the rows shown.
    QSumBeniFat = query("QSumBeniFat",
                        L("SELECT SUM(PIBENIMOBILI.IMPUNITA) AS SUMIMPUNITA, SUM(PIBENIMOBILI.IMPTOTALE) AS SUMIMPTOTALE, "
                          "SUM(PIBENIMOBILI.IMPTOTATTUALE) AS SUMIMPTOTATTUALE FROM PIBENIMOBILI"),
                        &DSSumBeniFat, {}, DSFatture, "", "DSSumBeniFat");
    // The same columns as the list of the invoice's assets, but limited to state 'I' and
    // independent of the current invoice.
    PIBeniDaCess = query("PIBeniDaCess", assets + L(" WHERE PIBENIMOBILI.CODSTATO = 'I'"), &DSBeniDaCess, assetLanguages, nullptr,
                         "IDBENEMOBILE", "DSBeniDaCess");
    // These twelve arrays run in parallel with kAssetKinds: same length, same order. They hold the
    // addresses of the members, so the loop can fill fifteen queries and their sources without
    // repeating the SQL.
    TCVOraQuery** variations[] = {&PiVarBM, &PiVarFab, &PiVarTer, &PiVarRV, &PiVarOp};
    TDataSource** variationSources[] = {&DsVarBM, &DsVarFab, &DsVarTer, &DsVarRV, &DsVarOp};
    TCVOraQuery** ordinary[] = {&PIManOrdBM, &PIManOrdFab, &PIManOrdTer, &PIManOrdRv, &PIManOrdOp};
    TDataSource** ordinarySources[] = {&DsManOrdBM, &DsManOrdFab, &DsManOrdTer, &DsManOrdRv, &DsManOrdOp};
    TCVOraQuery** extraordinary[] = {&PIManStraBM, &PIManStraFab, &PIManStraTer, &PIManStraRv, &PIManStraOp};
    TDataSource** extraordinarySources[] = {&DsManStraBM, &DsManStraFab, &DsManStraTer, &DsManStraRv, &DsManStraOp};
    // The object names are written out because the spelling is not uniform: the road variations
    // end in "RV" but the road maintenance in "Rv", so a name cannot be formed from one suffix.
    const char* variationNames[] = {"PiVarBM", "PiVarFab", "PiVarTer", "PiVarRV", "PiVarOp"};
    const char* ordinaryNames[] = {"PIManOrdBM", "PIManOrdFab", "PIManOrdTer", "PIManOrdRv", "PIManOrdOp"};
    const char* extraordinaryNames[] = {"PIManStraBM", "PIManStraFab", "PIManStraTer", "PIManStraRv", "PIManStraOp"};
    const char* variationSourceNames[] = {"DsVarBM", "DsVarFab", "DsVarTer", "DsVarRV", "DsVarOp"};
    const char* ordinarySourceNames[] = {"DsManOrdBM", "DsManOrdFab", "DsManOrdTer", "DsManOrdRv", "DsManOrdOp"};
    const char* extraordinarySourceNames[] = {"DsManStraBM", "DsManStraFab", "DsManStraTer", "DsManStraRv", "DsManStraOp"};
    // The bound equals the length of kAssetKinds and of the arrays above; a new kind means
    // extending all of them and this number. Variations and extraordinary maintenance carry the
    // invoice on their own row (v.IDFATT), while ordinary maintenance carries it on its detail
    // rows (d.IDFATT). That is why the latter uses DISTINCT: details with equal cost would
    // otherwise repeat the same maintenance.
    for (int k = 0; k < 5; ++k) {
        const AssetKind& a = kAssetKinds[k];
        // For buildings this becomes JOIN PIFABBRICATI b ON b.IDFABBRICATO = v.IDFABBRICATO. The
        // inner join also selects the kind: a row tied to another sort of asset has no match here
        // and drops out.
        const QString asset = QStringLiteral(" JOIN %1 b ON b.%2 = v.%2").arg(L(a.table), L(a.key));
        // Columns common to the three queries of a kind. Whatever the register calls them, code
        // and description come out as CODINTER and DENOMINAZBENE, so the fifteen datasets can be
        // shown in the same way. It relies on the aliases "b" from the join above and "sep".
        const QString head = QStringLiteral("b.PROGRINVENT, b.%1 AS CODINTER, %2 AS DENOMINAZBENE").arg(L(a.inter), Joined(L("b"), L(a.name)));
        *variations[k] = query(variationNames[k],
                               L("SELECT v.IDVARIAZBENE AS ID, v.IDVARIAZBENE, ") + head + L(", ") + Joined(L("t"), L("DESTIPOVARIAZ")) +
                                   L(" AS DESTIPOVARIAZ, v.DTAVARIAZ, v.ANNOINIAMMORT, v.IMPVARVALORE, v.IMPVARAMMORT FROM PIVARIAZBENI v") +
                                   asset + L(" LEFT JOIN PITIPIVARIAZ t ON t.IDTIPOVARIAZ = v.IDTIPOVARIAZ") + sep +
                                   L(" WHERE v.IDFATT = :IDFATT"),
                               variationSources[k], {L("DENOMINAZBENE"), L("DESTIPOVARIAZ")}, DSFatture, "IDVARIAZBENE",
                               variationSourceNames[k]);
        *ordinary[k] = query(ordinaryNames[k],
                             L("SELECT DISTINCT v.IDMANUTORD AS ID, v.IDMANUTORD, ") + head + L(", ") + Joined(L("t"), L("DESTIPOMANUT")) +
                                 L(" AS DESTIPOMANUT, v.UNITAPERIOD, v.MISURAPERIOD, d.IMPCOSTO FROM PIMANUTORD v") + asset +
                                 L(" JOIN PIDETTMANUTORD d ON d.IDMANUTORD = v.IDMANUTORD LEFT JOIN PITIPIMANUT t ON "
                                   "t.IDTIPOMANUT = v.IDTIPOMANUT") +
                                 sep + L(" WHERE d.IDFATT = :IDFATT"),
                             ordinarySources[k], {L("DENOMINAZBENE"), L("DESTIPOMANUT")}, DSFatture, "IDMANUTORD", ordinarySourceNames[k]);
        *extraordinary[k] = query(extraordinaryNames[k],
                                  L("SELECT v.IDMANUTSTR AS ID, v.IDMANUTSTR, ") + head + L(", ") + Joined(L("t"), L("DESTIPOMANUT")) +
                                      L(" AS DESTIPOMANUT, SUBSTR(f.DTAFAT, 1, 4) || ' / ' || COALESCE(f.NUMFAT, '') AS FAT, v.DTAINIZIOLAV, "
                                        "v.DTAFINELAV, v.IMPCOSTO, v.DESATTO, ") +
                                      Joined(L("v"), L("NOTE")) + L(" AS NOTE FROM PIMANUTSTR v") + asset +
                                      L(" LEFT JOIN CIFATTURE f ON f.IDFATT = v.IDFATT LEFT JOIN PITIPIMANUT t ON t.IDTIPOMANUT = v.IDTIPOMANUT") +
                                      sep + L(" WHERE v.IDFATT = :IDFATT"),
                                  extraordinarySources[k], {L("DENOMINAZBENE"), L("DESTIPOMANUT"), L("NOTE")}, DSFatture, "IDMANUTSTR",
                                  extraordinarySourceNames[k]);
    }

    // --- electronic invoices and prints
    CTExportFat = query("CTExportFat",
                        L("SELECT TRACCIATO, TRACCIATO1, INDTRAC, CODORD, CODSES FROM CTTRACCIATI ORDER BY NUM, NUMDETT, CODORD"),
                        &DSExportFat, {}, nullptr, "", "DSExportFat");
    // Purchase files still flagged as not imported. The next query draws its offices from rows
    // with the same two conditions; if they are changed here alone, its list may offer offices
    // with no file to show.
    CIFatXml = query("CIFatXml",
                     L("SELECT IDFATXML AS ID, IDFATXML, NOMEFILE, DIRFILE, DATA, FLIMPORT, NUMPROTGENEXT, DTAPROTGENEXT, CODUFFICIOIPA "
                       "FROM CIFATXML WHERE FLACQVEN = 'A' AND FLIMPORT = 'N' ORDER BY DATA, NOMEFILE"),
                     &DSFatXml, {}, nullptr, "IDFATXML", "DSFatXml");
    CIFATXMLUffici = query("CIFATXMLUffici",
                           L("SELECT DISTINCT CODUFFICIOIPA AS ID, CODUFFICIOIPA FROM CIFATXML WHERE FLACQVEN = 'A' AND FLIMPORT = 'N' "
                             "AND CODUFFICIOIPA IS NOT NULL ORDER BY CODUFFICIOIPA"),
                           &DSFATXMLUffici, {}, nullptr, "CODUFFICIOIPA", "DSFATXMLUffici");
    // The years are the first four characters of the file date, newest first; ORDER BY 1 refers to
    // the first selected column. This heads a chain: year, then files of the year, then invoices
    // of the file.
    CIFatXMLEser = query("CIFatXMLEser",
                         L("SELECT DISTINCT SUBSTR(DATA, 1, 4) AS ESER FROM CIFATXML WHERE DATA IS NOT NULL ORDER BY 1 DESC"), &DSFatXMLEser,
                         {}, nullptr, "ESER");
    // Compares the same four characters with the year of the master, so both queries must cut DATA
    // in the same way. Unlike CIFatXml it takes purchases and sales, imported or not.
    CIFatXMLTabInd = query("CIFatXMLTabInd",
                           L("SELECT IDFATXML AS ID, IDFATXML, IDFATT, NOMEFILE, DIRFILE, DATA, FLIMPORT, FLACQVEN, NUMPROTGENEXT, "
                             "DTAPROTGENEXT, CODUFFICIOIPA, IDENTIFICATIVOSDI FROM CIFATXML WHERE SUBSTR(DATA, 1, 4) = :ESER "
                             "ORDER BY DATA, NOMEFILE"),
                           &DSFatXMLTabInd, {}, DSFatXMLEser, "IDFATXML");
    // CREDDEB is a label for display: a purchase with subject 17 starts "Creditore: 17 - " and
    // goes on with the name. Any flag other than 'V', null included, reads as Creditore. The left
    // join keeps an invoice whose subject is not found, with an empty name.
    CIFatXMLFatture = query("CIFatXMLFatture",
                            L("SELECT f.IDFATT AS ID, f.IDFATT, f.NUMFAT, f.DTAFAT, f.IMPFATT, f.NUMPROT, f.ESER, "
                              "CASE WHEN f.FLACQVEN = 'V' THEN 'Debitore: ' ELSE 'Creditore: ' END || "
                              "COALESCE(CAST(f.IDCREDDEB AS VARCHAR(12)), '') || ' - ' || COALESCE(c.DENOMINAZIONE, '') AS CREDDEB "
                              "FROM CIFATTURE f LEFT JOIN VWFRMCFANAGRCREDDEB c ON c.IDCREDDEB = f.IDCREDDEB "
                              "WHERE f.IDFATXML = :IDFATXML ORDER BY f.IDFATT"),
                            &DSFatXMLFatture, {}, DSFatXMLTabInd, "IDFATT");
    // The print header, which has no filter of its own and is the master of the two queries that
    // follow. Prints thus move by their own current row and not by that of CIFatture.
    QTestata = query("QTestata", L("SELECT * FROM VWPRNCIFATTURE"), &DSTestata, {L("NOTE"), L("DESCITTA"), L("DESSEZ"), L("DESMODALITAPAG"),
                                                                             L("DESTIPDOC")},
                     nullptr, "IDFATT", "DSTestata");
    // The VAT lines of the printed invoice come from a view on the invoice, not from the session's
    // working copies that CIFattAliq reads.
    QDettaglio = query("QDettaglio", L("SELECT * FROM VWFRMCIFATTALIQ WHERE IDFATT = :IDFATT ORDER BY IDALIQ"), &DSDettaglio, {L("DESIVA")},
                       DSTestata, "IDFATT;IDALIQ", "DSDettaglio");
    QArticoli = query("QArticoli", L("SELECT * FROM VWPRNCIARTFATT WHERE IDFATT = :IDFATT ORDER BY DESDETTART"), &DSArticoli,
                      {L("DESDETTART")}, DSTestata, "IDDETTART", "DSArticoli");
    CIFatFreccia = query("CIFatFreccia", L("SELECT * FROM VWPRNCIFATFRECCIA"), &DSCIFatFreccia, {L("NOTE"), L("DESCITTA")}, nullptr, "IDFATT",
                         "DSCIFatFreccia");
}

TDMIva::~TDMIva()
{
    // Taken off the list first, so that instance() can no longer return this module while it is
    // closing.
    Instances().removeAll(this);
    // The datasets are children of this object and QObject deletes them only after this body ends,
    // so here they still exist and can be closed.
    CloseAll();
}

// The links of an invoice to commitments (purchases) or assessments (sales). Both texts return the
// same aliases in the same order, such as ID, NUMDETT, NUM and DTA, so the dataset, its key and
// its details work with either. The detail table adds no column: the join only requires that the
// detail line exists.
QString TDMIva::FatFinSql(bool purchases)
{
    // Only links without a liquidation are taken (IDLIQ is null), so a link row that already
    // carries one is not listed.
    if (purchases)
        return L("SELECT h.IDIMP AS ID, x.NUMDETTIMP AS NUMDETT, h.NUMIMP AS NUM, ") + Joined(L("h"), L("OGGETTO")) +
               L(" AS OGGETTO, h.DTAIMP AS DTA, h.ESER, h.IMPINI, h.IDATTO, h.CODCDR, h.IDCAPITOLO, x.IMPFIN, x.IDCREDDEB, x.IDFATT "
                 "FROM CFFATFIN x JOIN CFIMPEGNI h ON h.IDIMP = x.IDIMP JOIN CFDETTIMPEGNI d ON d.IDIMP = x.IDIMP AND "
                 "d.NUMDETTIMP = x.NUMDETTIMP CROSS JOIN VWSELSEPARAT sep WHERE x.IDLIQ IS NULL AND x.IDFATT = :IDFATT AND "
                 "x.IDCREDDEB = :IDCREDDEB");
    // The sales counterpart: the excluded rows are those that already carry a collection order,
    // which FatFinManRevSql lists instead.
    return L("SELECT h.IDACC AS ID, x.NUMDETTACC AS NUMDETT, h.NUMACC AS NUM, ") + Joined(L("h"), L("OGGETTO")) +
           L(" AS OGGETTO, h.DTAACC AS DTA, h.ESER, h.IMPINI, h.IDATTO, h.CODCDR, h.IDCAPITOLO, x.IMPFIN, x.IDCREDDEB, x.IDFATT "
             "FROM CFFATFIN x JOIN CFACCERTAMENTI h ON h.IDACC = x.IDACC JOIN CFDETTACCERTAMENTI d ON d.IDACC = x.IDACC AND "
             "d.NUMDETTACC = x.NUMDETTACC CROSS JOIN VWSELSEPARAT sep WHERE x.IDREV IS NULL AND x.IDFATT = :IDFATT AND "
             "x.IDCREDDEB = :IDCREDDEB");
}

// The payment or collection orders of the invoice that belong to the current row of CFFatFin.
// DISTINCT folds repeated links that agree in all the selected columns; links with different
// IMPFIN values stay separate rows under the same ID.
QString TDMIva::FatFinManRevSql(bool purchases)
{
    // A payment order does not name the commitment itself in this text: the path goes from the
    // order's detail to the liquidation's detail, and from there to IDIMP and NUMDETTIMP.
    if (purchases)
        return L("SELECT DISTINCT o.IDMAND AS ID, o.IDMAND, o.NUMMAND AS NUM, ") + Joined(L("o"), L("OGGETTO")) +
               L(" AS OGGETTO, o.DTAMAND AS DTA, o.ESER, o.IMPINI, o.IDATTO, x.IMPFIN, x.IDFATT FROM CFFATFIN x "
                 "JOIN CFMANDATI o ON o.IDMAND = x.IDMAND JOIN CFDETTMANDATI dm ON dm.IDMAND = x.IDMAND AND dm.NUMDETTMAND = x.NUMDETTMAND "
                 "JOIN CFDETTLIQUIDAZIONI dl ON dl.IDLIQ = dm.IDLIQ AND dl.NUMDETTLIQ = dm.NUMDETTLIQ CROSS JOIN VWSELSEPARAT sep "
                 "WHERE x.IDMAND IS NOT NULL AND dl.IDIMP = :ID AND dl.NUMDETTIMP = :NUMDETT AND x.IDFATT = :IDFATT");
    // Sales need one step less, because the detail of the collection order carries the assessment
    // and its detail number itself.
    return L("SELECT DISTINCT o.IDREV AS ID, o.IDREV, o.NUMREV AS NUM, ") + Joined(L("o"), L("OGGETTO")) +
           L(" AS OGGETTO, o.DTAREV AS DTA, o.ESER, o.IMPINI, o.IDATTO, x.IMPFIN, x.IDFATT FROM CFFATFIN x "
             "JOIN CFREVERSALI o ON o.IDREV = x.IDREV JOIN CFDETTREVERSALI dr ON dr.IDREV = x.IDREV AND dr.NUMDETTREV = x.NUMDETTREV "
             "CROSS JOIN VWSELSEPARAT sep WHERE x.IDREV IS NOT NULL AND dr.IDACC = :ID AND dr.NUMDETTACC = :NUMDETT AND x.IDFATT = :IDFATT");
}

// Points the cost centre query at the given schema and returns whether it has a usable text. The
// query is closed in either case and is not reopened, so the caller must open it after a true
// result.
bool TDMIva::SetSchemaZorak(const QString& schema)
{
    // Closed before its text changes, so that no rows from the earlier schema remain on show.
    CfDettFinPerCdCZorak->close();
    const QString s = schema.trimmed();
    // A schema name cannot be passed as a bound parameter and has to be written into the text, so
    // it must be a plain SQL identifier. The check is made on the trimmed name, the same one that
    // is inserted.
    if (s.isEmpty() || !IsSqlIdentifier(s)) {
        // The text is cleared too, so after a refused name the query does not go on using the
        // schema of an earlier call.
        CfDettFinPerCdCZorak->setSql(QString());
        return false;
    }
    // A copy, because replace() changes the string it is called on and the template must keep its
    // placeholder. With schema "ABC" the join reads ABC.CGCENTRODICOSTO; the other tables are not
    // qualified.
    QString sql = m_zorakSql;
    CfDettFinPerCdCZorak->setSql(sql.replace(L("SCHEMAZORAK"), s));
    return true;
}

void TDMIva::CloseAll()
{
    // The search goes by base class, so it finds the queries and the CiProRata table alike, and a
    // dataset added later is included as long as this module is its direct parent. The datasets
    // stay alive and can be opened again.
    for (TCVOraDataSet* d : findChildren<TCVOraDataSet*>(Qt::FindDirectChildrenOnly))
        d->close();
}

} // namespace corvan::invoices
