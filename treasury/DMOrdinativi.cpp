/*
 * Holds the queries on the flows of payment and collection orders, and writes a flow's lines to a
 * text file. The constructor creates the queries in master and detail chains: year, flow, order,
 * detail on one side, and year, order, detail on the other. Three further queries, CFDistinte,
 * CFLookupNumero and CTTracciato, serve one kind at a time and get their text from
 * ImpostaTipoOrdinativo. An export goes through EsportaTracciato, which binds the kind and the
 * session, to SalvaTracciato, which reads the lines, settles the file name and writes. The current
 * module and the replacement for the save dialog are file-wide variables.
 */
#include "treasury/DMOrdinativi.h"

#include "base/MsgDlg.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataFiles.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "database/treasury/StagingCalls.h"
#include "expenditure/data/MovementQueries.h"
#include "treasury/CashSupport.h"

#include <QCoreApplication>
#include "base/SaveFileDialog.h"
#include <QFileInfo>
#include <QWidget>

namespace corvan::treasury {

namespace {

// Set by the constructor and cleared by the destructor; the module is not owned through it.
TDMOrdinativi* g_instance = nullptr;
// When set, Execute calls it in place of the save dialog.
TSaveTracciatoDialog::Chooser g_chooser;

QString L(const char* s) { return QString::fromUtf8(s); }

QString Tr(const char* text) { return QCoreApplication::translate("corvan::treasury::TDMOrdinativi", text); }

// A multi-language column of alias `a` joined with its versions, as the controls read it.
QString Joined(const char* column, const char* a)
{
    // The three separators are there even when a version is null, so each text keeps its position.
    // The SELECT that takes this in must join VWSELSEPARAT under the alias s, as both users here
    // do.
    return L("COALESCE(%1.%2, '') || s.SEPARAT || COALESCE(%1.%2__1, '') || s.SEPARAT || COALESCE(%1.%2__2, '') || s.SEPARAT || "
             "COALESCE(%1.%2__3, '') AS %2")
        .arg(L(a), L(column));
}

// What the queries of each kind name.
struct KindSql {
    // Plain column and table names, put into the SQL text with arg(); they cannot be bound as
    // parameters, so they must come from constants such as the two below.
    const char* orders;     // CFMANDATI
    const char* key;        // IDMAND
    const char* number;     // NUMMAND
    const char* date;       // DTAMAND
    const char* ordersView; // VWFRMCTDETTMANINFORM
};
const KindSql kPayments{"CFMANDATI", "IDMAND", "NUMMAND", "DTAMAND", "VWFRMCTDETTMANINFORM"};
const KindSql kCollections{"CFREVERSALI", "IDREV", "NUMREV", "DTAREV", "VWFRMCTDETTREVINFORM"};

// The flows of a year recorded (CODSES 0), with the description of their function.
QString FlowsSql(const char* flows, const char* key, const char* first, const char* last)
{
    // The key is selected twice: as ID, the default key of the query helper in the constructor,
    // and under its own name, which the detail queries use for their parameter. A CODFUNZ outside
    // the list leaves DESFUNZ null, as the CASE has no ELSE.
    return L("SELECT f.%1 AS ID, f.%1, f.ESER, f.%2, f.%3, f.CODFUNZ, CASE f.CODFUNZ WHEN 'I' THEN 'Emesso' WHEN 'A' THEN 'Annullo' "
             "WHEN 'VA' THEN 'Variazione altri dati' WHEN 'VB' THEN 'Variazione dati finanz.' WHEN 'V' THEN 'Variazione' "
             "WHEN 'S' THEN 'Sostituzione' END AS DESFUNZ, f.DTAESTR, f.NUMTRAC, f.DTATESOR, ")
               .arg(L(key), L(first), L(last)) +
           Joined("DESINFTES", "f") +
           L(", f.DESFILE, f.NUMDISTIN, f.NUMDISTFIN FROM %1 f CROSS JOIN VWSELSEPARAT s WHERE f.CODSES = 0 AND f.ESER = :ESER "
             "ORDER BY f.NUMTRAC")
               .arg(L(flows));
}

void TypeFlowColumns(TCVOraDataSet* d)
{
    // One list serves all the queries, so a name may be absent from a given one: CFDistinte has
    // only DTADISTINTA of these, CTExportTracciati none. A new date or amount column has to be
    // added here to be typed.
    expenditure::TypeMovementColumns(d);
    for (const char* date : {"DTAESTR", "DTATESOR", "DTADISTINTA", "DTASTAMPA", "DTASCAD", "DTAMANDSOST", "DTAREVSOST"})
        d->setColumnType(L(date), FieldType::Date);
    for (const char* amount : {"IMPORTO", "IMPMANDSOST", "IMPREVSOST"})
        d->setColumnType(L(amount), FieldType::Amount);
}

} // namespace

bool TSaveTracciatoDialog::Execute(QObject* owner)
{
    QString chosen;
    if (g_chooser) {
        // The chooser receives the whole dialog, so it can read title, filter and the proposed
        // fileName.
        chosen = g_chooser(*this);
    } else {
        // "*.txt|*.txt|*.dat|*.dat": pairs of caption and pattern
        const QStringList parts = filter.split(QLatin1Char('|'));
        QStringList filters;
        // Turns the pairs into Qt's form: "*.txt|*.txt|*.dat|*.dat" becomes "*.txt (*.txt);;*.dat
        // (*.dat)". A last part without a partner is dropped.
        for (int i = 0; i + 1 < parts.size(); i += 2)
            filters << L("%1 (%2)").arg(parts[i], parts[i + 1]);
        // the overwrite question is the form's own
        chosen = forms::AskSaveFileName(qobject_cast<QWidget*>(owner), {title, fileName, filters.join(L(";;")), defaultExt, false});
    }
    // An empty or blank answer counts as giving up, and fileName keeps the earlier proposal.
    if (chosen.trimmed().isEmpty())
        return false;
    fileName = chosen;
    return true;
}

TSaveTracciatoDialog::Chooser TSaveTracciatoDialog::SetChooser(Chooser chooser)
{
    // The previous chooser goes back to the caller, who can set it again afterwards; an empty one
    // brings the real dialog back.
    Chooser old = std::move(g_chooser);
    g_chooser = std::move(chooser);
    return old;
}

TDMOrdinativi* TDMOrdinativi::instance() { return g_instance; }

TDMOrdinativi::TDMOrdinativi(TCVOraSession* session, QObject* parent) : QObject(parent), m_session(session)
{
    setObjectName(L("DMOrdinativi"));
    // The latest module created becomes the current one, even if another still exists.
    g_instance = this;
    // Creates a query by name and types its columns. `source` receives the data source, or is null
    // when none is wanted; `master` is the source the query follows; the key is ID unless another
    // is given.
    auto query = [&](const char* name, const QString& sql, TDataSource** source, const QStringList& languages = {},
                     TDataSource* master = nullptr, const QString& key = L("ID")) {
        TCVOraQuery* q = expenditure::AddMovementQuery(this, session, L(name), sql, source, languages, master, key);
        TypeFlowColumns(q);
        return q;
    };

    // These three start without SQL, since their tables depend on the kind; the call to
    // ImpostaTipoOrdinativo at the end of the constructor supplies it.
    CFDistinte = query("CFDistinte", QString(), &DSDistinte);
    CFLookupNumero = query("CFLookupNumero", QString(), &DSLookupNumero, {L("OGGETTO")});
    CTTracciato = query("CTTracciato", QString(), &DSTracciato, {L("OGGETTO")}, nullptr, L("IDMANINFORM;IDMAND"));
    // The text has no condition of its own: EsportaTracciato adds the filter on kind and session
    // before the query is opened.
    CTExportTracciati = query("CTExportTracciati", L("SELECT TRACCIATO, INDTRAC, CODORD, CODSES\nFROM CTTRACCIATI\nORDER BY NUM,NUMDETT,CODORD"),
                              nullptr, {}, nullptr, QString());
    SaveDialog.title = tr("Salva Tracciato");
    SaveDialog.filter = L("*.txt|*.txt|*.dat|*.dat");
    SaveDialog.defaultExt = L("txt");

    // the register's years, flows, their orders and details; the orders of the year that entered a flow
    const struct {
        // The double pointers are addresses of the module's members, through which the loop below
        // stores each query and source it creates.
        TCVOraQuery** years;
        TDataSource** yearsSource;
        const char* yearsName;
        const char* flows;
        TCVOraQuery** flowsQuery;
        TDataSource** flowsSource;
        const char* flowsName;
        const char* key;
        const char* first;
        const char* last;
        // Refers to kPayments or kCollections, so the key, number and view names agree with those
        // ImpostaTipoOrdinativo uses.
        const KindSql& kind;
        const char* detailsView;
        const char* detailNum;
        TCVOraQuery** flowOrders;
        TDataSource** flowOrdersSource;
        const char* flowOrdersName;
        TCVOraQuery** flowDetails;
        TDataSource** flowDetailsSource;
        const char* flowDetailsName;
        TCVOraQuery** yearOrders;
        TDataSource** yearOrdersSource;
        const char* yearOrdersName;
        TCVOraQuery** orderDetails;
        TDataSource** orderDetailsSource;
        const char* orderDetailsName;
    } kinds[] = {{&CTAnniMan, &DSAnniMan, "CTAnniMan", "CTMANINFORM", &CTManInform, &DSManInform, "CTManInform", "IDMANINFORM", "NUMMANDIN",
                  "NUMMANDFIN", kPayments, "VWFRMCTDETTMANINFORMDETT", "NUMDETTMAND", &CTDettManInform, &DSDettManInform, "CTDettManInform",
                  &CTDettManInformDett, &DSDettManInformDett, "CTDettManInformDett", &CTTestataMand, &DSTestataMand, "CTTestataMand",
                  &CTDettaglioMand, &DSDettaglioMand, "CTDettaglioMand"},
                 {&CTAnniRev, &DSAnniRev, "CTAnniRev", "CTREVINFORM", &CTRevInform, &DSRevInform, "CTRevInform", "IDREVINFORM", "NUMREVIN",
                  "NUMREVFIN", kCollections, "VWFRMCTDETTREVINFORMDETT", "NUMDETTREV", &CTDettRevInform, &DSDettRevInform, "CTDettRevInform",
                  &CTDettRevInformDett, &DSDettRevInformDett, "CTDettRevInformDett", &CTTestataRev, &DSTestataRev, "CTTestataRev",
                  &CTDettaglioRev, &DSDettaglioRev, "CTDettaglioRev"}};
    // The order of the steps matters: each query takes its master's source by value, so the years
    // must exist before the flows, the flows before their orders, and the orders before their
    // details. The sources are named after their queries with the first two letters replaced:
    // CTAnniMan gives DSAnniMan.
    for (const auto& k : kinds) {
        // For payments these are IDMANINFORM, the flow's key, IDMAND, the order's key, and
        // NUMMAND, which sorts the orders.
        const QString key = L(k.key), orderKey = L(k.kind.key), number = L(k.kind.number);
        *k.years = query(k.yearsName, L("SELECT DISTINCT ESER FROM %1 WHERE CODSES = 0 ORDER BY ESER DESC").arg(L(k.flows)), k.yearsSource,
                         {}, nullptr, L("ESER"));
        (*k.yearsSource)->setObjectName(QStringLiteral("DS") + L(k.yearsName).mid(2));
        *k.flowsQuery = query(k.flowsName, FlowsSql(k.flows, k.key, k.first, k.last), k.flowsSource, {L("DESINFTES")}, *k.yearsSource);
        (*k.flowsSource)->setObjectName(QStringLiteral("DS") + L(k.flowsName).mid(2));
        *k.flowOrders = query(k.flowOrdersName,
                              L("SELECT * FROM %1 WHERE %2 = :%2 AND FLSEL = 'S' ORDER BY %3").arg(L(k.kind.ordersView), key, number),
                              k.flowOrdersSource, {L("OGGETTO"), L("OGGETTOSOST")}, *k.flowsSource, L("%1;%2").arg(key, orderKey));
        (*k.flowOrdersSource)->setObjectName(QStringLiteral("DS") + L(k.flowOrdersName).mid(2));
        // Shared by flowDetails and orderDetails, which differ only in the master they follow. For
        // payments it reads WHERE IDMANINFORM = :IDMANINFORM AND IDMAND = :IDMAND ORDER BY
        // NUMDETTMAND, so both masters must supply the two key columns.
        const QString details = L("SELECT * FROM %1 WHERE %2 = :%2 AND %3 = :%3 ORDER BY %4").arg(L(k.detailsView), key, orderKey, L(k.detailNum));
        // The flow's key is included so that the same order detail in two flows counts as two
        // rows.
        const QString detailKey = L("%1;%2;%3").arg(key, orderKey, L(k.detailNum));
        // only a payment-order detail has a payment type
        const QStringList detailLanguages = orderKey == QLatin1String("IDMAND") ? QStringList{L("OGGETTO"), L("DESTIPOPAG")} : QStringList{L("OGGETTO")};
        *k.flowDetails = query(k.flowDetailsName, details, k.flowDetailsSource, detailLanguages, *k.flowOrdersSource, detailKey);
        (*k.flowDetailsSource)->setObjectName(QStringLiteral("DS") + L(k.flowDetailsName).mid(2));
        *k.yearOrders = query(k.yearOrdersName,
                              L("SELECT * FROM %1 WHERE ESERTRAC = :ESER AND FLSEL = 'S' AND CODSES = 0 ORDER BY %2, NUMTRAC").arg(L(k.kind.ordersView), number),
                              k.yearOrdersSource, {L("OGGETTO"), L("OGGETTOSOST")}, *k.yearsSource, L("%1;%2").arg(key, orderKey));
        (*k.yearOrdersSource)->setObjectName(QStringLiteral("DS") + L(k.yearOrdersName).mid(2));
        *k.orderDetails = query(k.orderDetailsName, details, k.orderDetailsSource, detailLanguages, *k.yearOrdersSource, detailKey);
        (*k.orderDetailsSource)->setObjectName(QStringLiteral("DS") + L(k.orderDetailsName).mid(2));
    }
    // how the current payment-order detail is paid
    CTMandPagDett = query("CTMandPagDett",
                          L("SELECT IDMANINFORM, IDMAND, NUMDETTMAND, NUMPAG, IDTIPOPAG, DESTIPOPAG, CODENTEPAG, DESPAGAMENTO, CODABI, CODCAB, "
                            "CCBANC, CCPOST, CODIBAN, CODBIC FROM VWFRMCTDETTMANINFORMDETT WHERE IDMANINFORM = :IDMANINFORM AND IDMAND = :IDMAND "
                            "AND NUMDETTMAND = :NUMDETTMAND"),
                          &DSMandPagDett, {L("DESTIPOPAG")}, DSDettaglioMand, L("IDMANINFORM;IDMAND;NUMDETTMAND"));
    // Payments are the starting kind. Without this call the three queries above would still have
    // no text.
    ImpostaTipoOrdinativo(1);
    retranslate();
}

TDMOrdinativi::~TDMOrdinativi()
{
    // A newer module may have taken the place meanwhile; its pointer must survive the end of this
    // one.
    if (g_instance == this)
        g_instance = nullptr;
}

void TDMOrdinativi::ImpostaTipoOrdinativo(int kind)
{
    // Only 1 means payments; any other number is taken as collections and stored as 0.
    m_kind = kind == 1 ? 1 : 0;
    const KindSql& k = m_kind == 1 ? kPayments : kCollections;
    // Closed before their text changes, so no rows of the former kind stay behind. They are not
    // opened again here; that is left to the caller.
    for (TCVOraQuery* q : {CFDistinte, CFLookupNumero, CTTracciato})
        q->close();
    // one row per list of the year; ID numbers them for the look-up
    CFDistinte->setSql(L("SELECT ROW_NUMBER() OVER (ORDER BY ESER, NUMDISTINTA, DTADISTINTA) AS ID, NUMDISTINTA, ESER, DTADISTINTA "
                         "FROM (SELECT DISTINCT NUMDISTINTA, ESER, DTADISTINTA FROM %1 WHERE NUMDISTINTA IS NOT NULL) z")
                           .arg(L(k.orders)));
    // The aliases ID, NUM and DTA give both kinds the same column names, so the look-up and the
    // labels set in retranslate need no distinction. Orders without a list number or list date are
    // left out.
    CFLookupNumero->setSql(L("SELECT o.%1 AS ID, o.%2 AS NUM, o.%3 AS DTA, ").arg(L(k.key), L(k.number), L(k.date)) + Joined("OGGETTO", "o") +
                           L(", o.IMPINI, o.ESER, o.DTAANN, o.NUMDISTINTA, o.DTADISTINTA FROM %1 o CROSS JOIN VWSELSEPARAT s "
                             "WHERE o.NUMDISTINTA IS NOT NULL AND o.DTADISTINTA IS NOT NULL ORDER BY NUM")
                               .arg(L(k.orders)));
    // DTA exists only as an alias in this query and is not among the names TypeFlowColumns
    // handles, so it gets its type here.
    CFLookupNumero->setColumnType(L("DTA"), FieldType::Date);
    CTTracciato->setSql(L("SELECT * FROM %1 ORDER BY %2").arg(L(k.ordersView), L(k.number)));
    // The key must follow the view just set, as the column names differ between the kinds.
    CTTracciato->setKeyFields(L(m_kind == 1 ? "IDMANINFORM;IDMAND" : "IDREVINFORM;IDREV"));
}

bool TDMOrdinativi::EsportaTracciato(const QString& kindLetter, const QString& fileName, QString* written)
{
    // the kind and the session go in bound, never spelled into the text
    CTExportTracciati->close();
    // Comes before the two values because it brings in the parameters they are bound to. The query
    // was closed first, since SalvaTracciato would otherwise keep the rows already open and export
    // those.
    CTExportTracciati->setFilterSql(L("INDTRAC = :INDTRAC AND CODSES = :CODSES"));
    // Trimmed and put in upper case, so " m " is looked for as "M".
    CTExportTracciati->paramByName(L("INDTRAC")).setValue(kindLetter.trimmed().toUpper());
    CTExportTracciati->paramByName(L("CODSES")).setValue(GetSessionCode().toLongLong());
    return SalvaTracciato(fileName, written);
}

// Returns false when the lines cannot be read, when the save dialog is given up or when the file
// cannot be written; the first and last show a message. All lines are in memory before a name is
// asked about, so a failed read leaves an existing file untouched.
bool TDMOrdinativi::SalvaTracciato(const QString& fileName, QString* written)
{
    const QString caption = tr("Salva Tracciato");
    QStringList lines;
    try {
        // A query the caller has already opened is used as it stands, with its present filter.
        if (!CTExportTracciati->active())
            CTExportTracciati->open();
        CTExportTracciati->fetchAll();
        TField* text = CTExportTracciati->fieldByName(L("TRACCIATO"));
        // One row makes one line of the file, in the query's order: NUM, NUMDETT, CODORD.
        for (CTExportTracciati->first(); !CTExportTracciati->eof(); CTExportTracciati->next())
            lines << text->asString();
        CTExportTracciati->close();
    } catch (const EDatabaseError& e) {
        // Closed on failure too, so that the next attempt opens the query again instead of going
        // on with a half-read one.
        CTExportTracciati->close();
        ShowMsgDlg(caption, tr("Le righe del tracciato non sono state lette: %1").arg(e.message()), IconError, BtnOk);
        return false;
    }

    QString name = fileName;
    // with a folder of the flows set, a name that exists is asked about; No offers the save dialog
    // until a name is accepted or the dialog is given up
    if (DMMain && !DMMain->OptionText(L("MIPATHABS")).trimmed().isEmpty()) {
        // Every newly chosen name is tested again. If a.txt exists and the answer is No, choosing
        // an existing b.txt brings the question back, while a free c.txt ends the loop.
        while (QFileInfo::exists(name)) {
            const QString question = tr("Il File ") + QFileInfo(name).fileName() + tr(" è esistente. Sovrascrivere? ");
            // Any answer but Yes leads to the save dialog, so a file is not overwritten by merely
            // closing the question.
            if (ShowMsgDlg(caption, question, IconWarning, BtnSi | BtnNo) == ResultYes)
                break;
            // The refused name becomes the dialog's proposal; Execute then replaces it with the
            // chosen one, which is read back below.
            SaveDialog.fileName = name;
            if (!SaveDialog.Execute(parent()))
                return false;
            name = SaveDialog.fileName;
        }
    }
    QString error;
    if (!datafiles::ScriviRigheTracciato(name, lines, &error)) {
        ShowMsgDlg(caption, error, IconError, BtnOk);
        return false;
    }
    // Tells the caller the name really used, which differs from `fileName` when another was chosen
    // in the dialog. It is left unchanged when the export fails.
    if (written)
        *written = name;
    return true;
}

bool TDMOrdinativi::CancellaTracciati()
{
    // True means that the call gave a result; its content is not looked at.
    return Call<sf::fnCTTracciatiDel>(TreasuryProc(), {}).has_value();
}

// Can be run again after a change of language, since the table keeps the source texts and each run
// translates them anew.
void TDMOrdinativi::retranslate()
{
    const struct {
        const char* field;
        const char* label;
    } labels[] = {{"NUMDISTINTA", QT_TRANSLATE_NOOP("corvan::treasury::TDMOrdinativi", "N° Distinta")},
                  {"DTADISTINTA", QT_TRANSLATE_NOOP("corvan::treasury::TDMOrdinativi", "Data Distinta")},
                  {"NUM", QT_TRANSLATE_NOOP("corvan::treasury::TDMOrdinativi", "Numero")},
                  {"DTA", QT_TRANSLATE_NOOP("corvan::treasury::TDMOrdinativi", "Data")},
                  {"OGGETTO", QT_TRANSLATE_NOOP("corvan::treasury::TDMOrdinativi", "Oggetto")},
                  {"IMPINI", QT_TRANSLATE_NOOP("corvan::treasury::TDMOrdinativi", "Importo")},
                  {"ESER", QT_TRANSLATE_NOOP("corvan::treasury::TDMOrdinativi", "Esercizio")},
                  {"DTAANN", QT_TRANSLATE_NOOP("corvan::treasury::TDMOrdinativi", "Data Annullo")}};
    // The table covers both queries, and a field one of them lacks is skipped: CFDistinte has no
    // NUM, for instance.
    for (TCVOraQuery* q : {CFDistinte, CFLookupNumero})
        for (const auto& l : labels)
            if (TField* f = q->findField(L(l.field)))
                f->setDisplayLabel(Tr(l.label));
    // ID serves only as the row key, so it is hidden from the user in both look-ups.
    for (TCVOraQuery* q : {CFDistinte, CFLookupNumero})
        if (TField* f = q->findField(L("ID")))
            f->setVisible(false);
}

} // namespace corvan::treasury
