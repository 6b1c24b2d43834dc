/*
 * Drives the generation of liquidations, payment orders or collection orders from the details of
 * one commitment, liquidation or assessment. Prepare has the server stage the source's details for
 * the session, obtains the name of a session view and opens two lists over it: what is left out
 * and what is selected, each with its invoices as a second level. The move buttons and the two
 * editors write through stored functions and then read the lists and totals again, so the trees
 * show what the server holds. GenerateClick makes the movements provisionally, and
 * BtnConfermaGenClick makes them final or BtnAnnullaGenClick undoes them. The view name, the two
 * modes and the generated and confirmed flags decide which of these steps is open, and
 * DeleteStaging ends the run.
 */
#include "expenditure/FrameGenera.h"

#include <algorithm>

#include "base/MsgDlg.h"
#include "core/controls/CVColors.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "creditors/FrmDettCredDeb.h"
#include "expenditure/FrmGestSpesa.h"
#include "expenditure/data/MovementQueries.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmBolloMand.h"
#include "movements/FrmDlgAtti.h"
#include "movements/FrmDlgCodGest.h"
#include "movements/StampDuty.h"
#include "values/Formats.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace corvan::expenditure {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The node text of each list, made by the page (the tree shows this one column).
const QString kNodeText = QStringLiteral("NODETEXT");
// Above this amount a payment-order detail raises the warning of option FLCTRLINADEMP.
constexpr qint64 kWarnCents = 1000000;

// The stamp duty the orders start with: kept for the run, re-read from the option at each entry.
QString g_stamp;

// Session, Proc and LblAttoClick test the result for null, so the page does nothing with the
// database while there is no data module.
movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }

TCVOraSession* Session()
{
    movements::TDMGestGenerale* g = General();
    return g ? g->Session() : nullptr;
}

TCVStoredProc* Proc()
{
    movements::TDMGestGenerale* g = General();
    return g ? g->Proc() : nullptr;
}

// Runs a stored function and gives back its success; without a procedure object it answers false,
// like a refused call. `args` holds the parameters in order and is also the way back: a position
// passed as "?" is read by the callers after the call, as callView does with position 1 and
// lockInvoice with position 3. That is why callers pass a named list.
bool Call(const char* package, const char* function, QStringList& args)
{
    TCVStoredProc* p = Proc();
    return p && CallStoredFunction(p, L(package), L(function), args);
}

QString Ses() { return GetSessionCode(); }
// The session code as a number, for binding to the CODSES parameter of the lists; the stored calls
// take the text form that Ses gives.
QVariant SesValue() { return QVariant::fromValue<qlonglong>(GetSessionCode().toLongLong()); }

// The hashes are keyed by upper-case column names, hence the toUpper. A column the row lacks gives
// an empty text, not an error.
QString Text(const QVariantHash& row, const QString& field) { return row.value(field.toUpper()).toString(); }
Amount AmountOf(const QVariantHash& row, const QString& field)
{
    // Amounts travel in the hashes as whole cents: 150050 becomes 1500.50. A missing column reads
    // as zero.
    return Amount::fromCents(row.value(field.toUpper()).toLongLong());
}
// A date of a node's row as the form shows it.
QString DateText(const QVariant& v)
{
    // A value that is already a QDate is formatted directly. Otherwise the first ten characters
    // are taken as an ISO date, so "2024-03-15T00:00:00" is shown from "2024-03-15"; an empty
    // value stays empty.
    if (v.typeId() == QMetaType::QDate)
        return FormatDate(v.toDate());
    const QString iso = v.toString().left(10);
    return iso.isEmpty() ? QString() : IsoDateToDisplay(iso);
}
// Identifies a detail row by its source id and detail number, and is the value under which invoice
// locks are grouped. The bar keeps pairs apart: 1 and 23 give "1|23", while 12 and 3 give "12|3";
// joined plainly both would be "123".
QString RowKey(const QVariantHash& row, const QString& id, const QString& num) { return Text(row, id) + L("|") + Text(row, num); }

// The option's value, trimmed; nullopt when the body has no such row.
std::optional<QString> Option(const QString& name)
{
    TCVOraSession* s = Session();
    if (!s)
        return std::nullopt;
    TCVOraQuery q(s, QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = :NOME"));
    q.paramByName(QStringLiteral("NOME")).setAsString(name.toUpper());
    q.open();
    if (!q.active() || q.isEmpty())
        return std::nullopt;
    return q.fieldByName(QStringLiteral("OPZIONE"))->asString().trimmed();
}

// The first row of a look-up by bound values, as the node hashes hold rows (empty when none).
QVariantHash FirstRow(const QString& sql, const QVariantHash& params, const QStringList& languages = {})
{
    // The hash stays empty when there is no session, when the query raises a database error and
    // when no row is found. Callers cannot tell these cases apart and simply show blanks.
    QVariantHash row;
    TCVOraSession* s = Session();
    if (!s)
        return row;
    TCVOraQuery q(s, sql);
    TypeMovementColumns(&q);
    q.setMultiLanguageFields(languages);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.paramByName(it.key()).setValue(it.value());
    try {
        q.open();
    } catch (const EDatabaseError&) {
        return row;
    }
    if (!q.active() || q.isEmpty())
        return row;
    for (int i = 0; i < q.fieldCount(); ++i) {
        TField* f = q.fieldAt(i);
        // Each column is stored twice: its raw value under the name, and the text to display under
        // the name with "#SHOWN" added, such as DTAIMP and DTAIMP#SHOWN. Columns listed in
        // `languages` have their shown text taken in the display language, the others use the
        // field's own display format.
        row.insert(f->fieldName().toUpper(), f->value());
        row.insert(f->fieldName().toUpper() + L("#SHOWN"), languages.contains(f->fieldName(), Qt::CaseInsensitive)
                                                                ? q.languageDisplayText(f->asString())
                                                                : f->displayText());
    }
    return row;
}

// Rich text is needed because the clicks arrive through QLabel's linkActivated, which fires only
// for an anchor inside the caption; retranslateUi sets such captions with LinkCaption.
QLabel* LinkLabel(QWidget* parent, const char* name)
{
    QLabel* l = table::NewLabel(parent, name);
    l->setTextFormat(Qt::RichText);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

QPushButton* NamedButton(QWidget* parent, const QString& name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    return b;
}

QToolButton* MoveButton(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(L(name));
    b->setText(L(text));
    b->setFixedSize(36, 28);
    return b;
}

// Swallows database errors only; any other exception still reaches the caller. A query whose open
// failed in here may be closed afterwards, so the code that reads it tests active() first.
void IgnoreErrors(const std::function<void()>& work)
{
    try {
        work();
    } catch (const EDatabaseError&) {
    }
}

} // namespace

// The order matters: buildData creates the data sources that buildUi hands to the trees and to the
// manager's controls, and retranslateUi and UpdateControls write to widgets that buildUi creates.
// The keys chosen here are provisional, since Prepare picks them again for the real source.
TFrameGenera::TFrameGenera(Host host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(revenueHost() ? L("FrameGeneraRev") : liquidationHost() ? L("FrameGeneraLiq") : L("FrameGeneraMan"));
    m_detailMode = m_invoiceMode = table::ModeRicerca;
    m_keys = revenueHost() ? assessmentKeys() : keysFor(false);
    buildData();
    buildUi();
    forms::ApplySessionLanguage(this);
    retranslateUi();
    UpdateControls();
}

TFrameGenera::~TFrameGenera()
{
    // the trees go before the data sets they show
    delete TreeN;
    delete TreeS;
}

bool TFrameGenera::liquidationHost() const { return m_host == Host::LiquidationWizard; }

// Gives the column names, view and codes that differ between a run from a liquidation and a run
// from a commitment, so that the SQL and the row handling are written once. For the row, `disp` is
// the whole availability and `dispNoFat` the part that rewriteRow adds to the invoice sums. From a
// commitment the invoices use DISPLIQ while the rows use DISPLIQMAND, so the two names must not be
// merged.
TFrameGenera::Keys TFrameGenera::keysFor(bool fromLiquidation)
{
    Keys k;
    if (fromLiquidation) {
        k.id = L("IDLIQ");
        k.num = L("NUMDETTLIQ");
        k.amount = L("IMPMAND");
        k.disp = L("DISPMAND");
        k.dispNoFat = L("DISPMANDNOFAT");
        k.act = L("IDATTODETTMAND");
        k.subject = L("OGGDETTMAND");
        k.invoiceView = L("VWFRMCFGENFATFINLIQ");
        k.invoiceDisp = L("DISPMAND");
        k.sourceFlag = L("S");
        k.cancelKind = L("M");
    } else {
        k.id = L("IDIMP");
        k.num = L("NUMDETTIMP");
        k.amount = L("IMPLIQMAND");
        k.disp = L("DISPLIQMAND");
        k.dispNoFat = L("DISPLIQMANDNOFAT");
        k.act = L("IDATTODETTLIQMAND");
        k.subject = L("OGGDETTLIQMAND");
        k.invoiceView = L("VWFRMCFGENFATFINIMP");
        k.invoiceDisp = L("DISPLIQ");
        k.sourceFlag = L("N");
        k.cancelKind = L("L");
    }
    return k;
}

// The same set of names for an assessment. `cancelKind` stays empty because collection orders
// never use it: they are undone by fnAnnRev, which takes the session alone, and GenerateClick
// leaves their branch before checkInvoices.
TFrameGenera::Keys TFrameGenera::assessmentKeys()
{
    Keys k;
    k.id = L("IDACC");
    k.num = L("NUMDETTACC");
    k.amount = L("IMPREV");
    k.disp = L("DISPACC");
    k.dispNoFat = L("DISPREVNOFAT");
    k.act = L("IDATTODETTREV");
    k.subject = L("OGGDETTREV");
    k.invoiceView = L("VWFRMCFGENFATFINACC");
    k.invoiceDisp = L("DISPREV");
    k.sourceFlag = L("A");
    return k;
}

// Has the server stage the source's details under the session code, through the function of the
// side the run works on. Prepare calls it to begin, and BtnAnnullaSelezioneClick calls it again to
// start the choice over.
bool TFrameGenera::callFill()
{
    QStringList ins{m_run.sourceId, Ses()};
    if (revenueHost())
        return Call("PkGestEntrateAcc", "FnCfGeneraRevIns", ins);
    return m_run.fromLiquidation ? Call("PkGestSpeseLiq", "fnCFGeneraMandIns", ins) : Call("PkGestSpeseImp", "fnCFGeneraLiqMandIns", ins);
}

// Asks for the name of the session's view. `view` comes in as the session code and "?", and on
// success position 1 holds the name that setSql then writes into the lists.
bool TFrameGenera::callView(QStringList& view)
{
    if (revenueHost())
        return Call("PkViewForm", "FnVwFrmCfGenRev", view);
    return m_run.fromLiquidation ? Call("PkViewForm", "fnVwFRMCFGenMand", view) : Call("PkViewForm", "FnVwFrmCfGenLiqMand", view);
}

// Removes the session's staged rows. The outcome is not reported, because the callers are closing
// the run and go on either way.
void TFrameGenera::callDelete()
{
    QStringList del{Ses()};
    if (revenueHost())
        Call("PkGestEntrateAcc", "fnCfGeneraRevDel", del);
    else
        m_run.fromLiquidation ? Call("PkGestSpeseLiq", "fnCFGeneraMandDel", del) : Call("PkGestSpeseImp", "fnCfGeneraLiqMandDel", del);
}

// Writes one staged row. The seven values must come in this order: row ID, "S" or "N" for
// selected, act, subject, amount as wire text, centre code, session. rewriteRow and
// BtnConfermaDettClick both build this list, so a change to the order concerns both.
bool TFrameGenera::callRewrite(QStringList& a)
{
    if (revenueHost())
        return Call("PkGestEntrateAcc", "fnCfGeneraRevUpd", a);
    return m_run.fromLiquidation ? Call("PkGestSpeseLiq", "fnCFGeneraMandUpd", a) : Call("PkGestSpeseImp", "fnCfGeneraLiqMandUpd", a);
}

// Keeps the destination for the confirmation of collection orders: separate orders pass only the
// id, the single order passes the id and the amount's id. Prepare clears both, so the host has to
// call this after Prepare, not before.
void TFrameGenera::SetDestination(const QString& idDest, const QString& impDest, const QString& text)
{
    m_idDest = idDest.trimmed();
    m_impDest = impDest.trimmed();
    LblDest->setText(text);
}

// --- data sets -------------------------------------------------------------------------------------

void TFrameGenera::buildData()
{
    const bool liq = liquidationHost();
    TCVOraSession* s = Session();
    // Every list gets the same column types, whether or not its own select returns all the names.
    // An amount column added to a view has to be named here too, otherwise it is not declared as
    // an amount.
    auto list = [&](const QString& name, TDataSource** source) {
        TCVOraQuery* q = AddMovementQuery(this, s, name, QString(), source, {});
        for (const char* amount : {"IMPLIQMAND", "DISPLIQMAND", "DISPLIQMANDNOFAT", "IMPMAND", "DISPMAND", "DISPMANDNOFAT", "DISPLIQ",
                                   "IMPREV", "DISPACC", "DISPREVNOFAT", "DISPREV",
                                   "IMPFIN", "IMPGEST", "IMPFATT", "DALIQUIDARE", "TOTFAT", "TOTIMPLIQ", "TOTIMP", "TOTLIQMAND"})
            q->setColumnType(L(amount), FieldType::Amount);
        for (const char* date : {"DTAFAT", "DTASCAD", "DTAREG", "DTALIQMAND", "DTAMAND", "DTAREV"})
            q->setColumnType(L(date), FieldType::Date);
        return q;
    };
    const bool rev = revenueHost();
    CfGeneraS = list(rev ? L("CfGeneraRevS") : liq ? L("CfGeneraS") : L("CfGeneraManS"), &DSGeneraS);
    CfGeneraN = list(rev ? L("CfGeneraRevN") : liq ? L("CfGeneraN") : L("CfGeneraManN"), &DSGeneraN);
    CfGenFatFinS = list(rev ? L("CfGenFatFinAccS") : L("CfGenFatFinImpS"), &DSGenFatFinS);
    CfGenFatFinN = list(rev ? L("CFGenFatFinAccN") : L("CFGenFatFinImpN"), &DSGenFatFinN);
    CfSommaFatS = list(L("CfSommaFatS"), nullptr);
    CfSommaFatN = list(L("CFSommaFatN"), nullptr);
    TotDisp = list(rev ? L("TotAcc") : liq ? L("TotImp") : L("TotImpLiq"), nullptr);
    TotLiqMand = list(rev ? L("TotRev") : L("TotLiqMand"), nullptr);
    CfRespDett = list(L("CfRespDett"), &DSRespDett);
    // Managers of one centre, reopened by loadDetail for the centre of the row shown. CODCDR is
    // selected as well because BtnConfermaDettClick reads the centre code to write from the
    // manager's record.
    CfRespDett->setSql(L("SELECT CODRESP AS ID, CODRESP, DESRESP, CODCDR, NUMCDR FROM VWFRMCFCENTRIRESP WHERE NUMCDR = :NUMCDR "
                         "ORDER BY DESRESP"));
    // refreshData finds the shown row again by this ID key, and the invoice below by IDGENFATFIN.
    // The calculated column holds the one text that the trees display.
    for (TCVOraQuery* q : {CfGeneraS, CfGeneraN}) {
        q->setKeyFields(L("ID"));
        q->addCalcField(kNodeText, FieldType::Text, 1023);
    }
    for (TCVOraQuery* q : {CfGenFatFinS, CfGenFatFinN}) {
        q->setKeyFields(L("IDGENFATFIN"));
        q->setMultiLanguageFields({L("OGGETTO"), L("NOTE")});
        q->addCalcField(kNodeText, FieldType::Text, 1023);
    }
    // The invoice lists follow the current row of their own side. Their SQL names its parameters
    // after the row's key columns, and those values come from this master link; only CODSES is set
    // by hand.
    CfGenFatFinS->setMasterSource(DSGeneraS);
    CfGenFatFinN->setMasterSource(DSGeneraN);
    // Each handler fixes two facts the record itself does not tell nodeText: whether the list is
    // the selected side, and whether it holds rows (0) or invoices (1).
    CfGeneraN->setOnCalcFields([this](TDataSet& d) { d.fieldByName(kNodeText)->setAsString(nodeText(d, false, 0)); });
    CfGeneraS->setOnCalcFields([this](TDataSet& d) { d.fieldByName(kNodeText)->setAsString(nodeText(d, true, 0)); });
    CfGenFatFinN->setOnCalcFields([this](TDataSet& d) { d.fieldByName(kNodeText)->setAsString(nodeText(d, false, 1)); });
    CfGenFatFinS->setOnCalcFields([this](TDataSet& d) { d.fieldByName(kNodeText)->setAsString(nodeText(d, true, 1)); });
}

// Composes a node's caption from the fields of the record. The collection-order texts are settled
// first, then the invoices, then the rows of the liquidation wizard, and what remains are the rows
// of the other expenditure runs. The texts depend on m_run and on the language, so they must be
// recalculated when either changes, which retranslateUi does.
QString TFrameGenera::nodeText(TDataSet& d, bool selected, int level) const
{
    // A field the list does not carry gives an empty text, so one function can serve views with
    // different columns.
    auto shown = [&d](const QString& field) {
        TField* f = d.findField(field);
        return f ? f->displayText().trimmed() : QString();
    };
    const Keys& k = m_keys;
    const bool liq = liquidationHost();
    if (revenueHost()) {
        if (level == 1)
            return selected ? tr("Fattura n° %1 Importo in liquidazione: %2").arg(shown(L("NUMFAT")), shown(L("IMPFIN")))
                            : tr("Fattura n° %1 - Da liquidare %2").arg(shown(L("NUMFAT")), shown(L("DISPREV")));
        if (!selected)
            return tr("%1 Imp. Rev. : %2").arg(shown(L("NOMINATIVO")), shown(L("IMPREV")));
        return tr("%1 Rev.N° %2 Data %3 Imp. Rev. : %4").arg(shown(L("NOMINATIVO")), shown(L("NUMREV")), shown(L("DTAREV")), shown(L("IMPREV")));
    }
    if (level == 1) {
        const QString number = shown(L("NUMFAT")), date = shown(L("DTAFAT"));
        if (selected)
            return tr("Fattura n° %1 del %2 - Importo in liquidazione: %3").arg(number, date, shown(L("IMPFIN")));
        if (m_run.paymentOrders && !liq)
            return tr("Fattura n° %1 del %2 - Da mandare %3").arg(number, date, shown(k.invoiceDisp));
        return tr("Fattura n° %1 del %2 - Da liquidare %3").arg(number, date, shown(k.invoiceDisp));
    }
    const QString name = shown(L("NOMINATIVO")), cdc = shown(L("CODCDC")), amount = shown(k.amount);
    if (liq) {
        if (!selected)
            return tr("%1 C.d.C. %2 Da Liquidare : %3").arg(name, cdc, amount);
        return tr("%1 C.d.C. %2 Liq. N° %3 ; Mand. N° %4 ; Data %5 ; Imp. Liq. : %6")
            .arg(name, cdc, shown(L("NUMLIQ")), shown(L("NUMMAND")), shown(L("DTALIQMAND")), amount);
    }
    // a detail without a cost centre shows none, not empty brackets
    const QString centre = cdc.trimmed().isEmpty() ? QString() : tr(" C.d.C. (%1)").arg(cdc);
    // The inner parentheses make the centre follow both captions; without them it would be added
    // only to the liquidation text, because + binds tighter than the conditional.
    if (!selected)
        return (m_run.paymentOrders ? tr("%1  Imp. Mand. : %2").arg(name, amount) : tr("%1  Imp. Liq. : %2").arg(name, amount)) + centre;
    if (m_run.fromLiquidation)
        return tr("%1 ; Mand. N° %2; Data %3; Imp.Liq. : %4").arg(name, shown(L("NUMMAND")), shown(L("DTAMAND")), amount) + centre;
    return tr("%1 ; Liq. N° %2 ; Mand. N° %3; Data %4; Imp.Liq. : %5")
               .arg(name, shown(L("NUMLIQ")), shown(L("NUMMAND")), shown(L("DTALIQMAND")), amount) +
           centre;
}

// The invoice lists are closed before the rows that are their masters. The manager list is left
// alone, since loadDetail closes and reopens it for each row.
void TFrameGenera::closeData()
{
    for (TCVOraQuery* q : {CfGenFatFinS, CfGenFatFinN, CfGeneraS, CfGeneraN, CfSommaFatS, CfSommaFatN, TotDisp, TotLiqMand})
        q->close();
}

// The lists over the session view V: the selected rows; the rows left out and the selected ones that
// still have invoices left out; the invoices of each; the two sums of one row; the two totals.
void TFrameGenera::setSql()
{
    // The view and column names are spelled into the text because SQL cannot bind identifiers; the
    // view name has passed IsSqlIdentifier in Prepare and the columns come from the fixed sets in
    // m_keys.
    const Keys& k = m_keys;
    const QString& v = m_view;
    // a session view carries the subject column of its own source only
    for (TCVOraQuery* q : {CfGeneraS, CfGeneraN})
        q->setMultiLanguageFields({L("DESESTESA"), k.subject});
    CfGeneraS->setSql(L("SELECT * FROM %1 WHERE FLSELEZIONE = 'S' ORDER BY NOMINATIVO, %2, %3").arg(v, k.id, k.num));
    // A row can stand in both trees. With two invoices, one with IMPFIN 200 and one with IMPFIN 0
    // that still has 50 available, the row is selected for the first and also listed on the left,
    // so that the second can still be moved.
    CfGeneraN->setSql(L("SELECT * FROM %1 g WHERE g.FLSELEZIONE = 'N' OR (g.FLSELEZIONE = 'S' AND EXISTS (SELECT 1 FROM %2 f "
                        "WHERE f.%3 = g.%3 AND f.%4 = g.%4 AND f.IMPFIN = 0 AND f.%5 > 0 AND f.CODSES = :CODSES)) "
                        "ORDER BY g.NOMINATIVO, g.%3, g.%4")
                          .arg(v, k.invoiceView, k.id, k.num, k.invoiceDisp));
    // Once filled in, the text reads like "f.IDIMP = :IDIMP": the parameter carries the name of
    // the master's column. Renaming it would cut the link with the row above. IMPFIN then splits
    // the invoices: above zero they are in the generation, at zero they are out.
    const QString invoices = L("FROM %1 f WHERE f.%2 = :%2 AND f.%3 = :%3 AND f.CODSES = :CODSES AND f.%4 > 0 AND ")
                                 .arg(k.invoiceView, k.id, k.num, k.invoiceDisp);
    // DALIQUIDARE is what the invoice would still have available after this generation: with 500
    // available and 200 taken it is 300. loadInvoice shows it, and only this side's list computes
    // it.
    CfGenFatFinS->setSql(L("SELECT f.*, (f.%1 - f.IMPFIN) AS DALIQUIDARE ").arg(k.invoiceDisp) + invoices +
                         L("f.IMPFIN > 0 ORDER BY f.NUMPROT, f.IDGENFATFIN"));
    CfGenFatFinN->setSql(L("SELECT f.* ") + invoices + L("f.IMPFIN = 0 ORDER BY f.NUMPROT, f.IDGENFATFIN"));
    // The sums take the row through KID and KNUM, set by rowSums, rather than through a master,
    // because they are also needed for rows that are not the current one of their list.
    const QString oneRow = L("FROM %1 WHERE %2 = :KID AND %3 = :KNUM AND CODSES = :CODSES AND %4 > 0 AND ")
                               .arg(k.invoiceView, k.id, k.num, k.invoiceDisp);
    CfSommaFatS->setSql(L("SELECT COALESCE(SUM(IMPFIN), 0) AS TOTFAT ") + oneRow + L("IMPFIN > 0"));
    CfSommaFatN->setSql(L("SELECT COALESCE(SUM(IMPGEST), 0) AS TOTFAT ") + oneRow + L("IMPFIN = 0"));
    // Adds the full availability of the rows left out and only the remainder of the selected ones.
    // A row left out with 1000 and a selected row using 500 of 800 give 1000 + 300 = 1300. A
    // selected row that uses all its availability, or more, is skipped, so it cannot lower the
    // total.
    TotDisp->setSql(L("SELECT COALESCE(SUM(CASE WHEN FLSELEZIONE = 'N' THEN %2 ELSE %2 - %3 END), 0) AS %4 FROM %1 "
                      "WHERE FLSELEZIONE = 'N' OR (FLSELEZIONE = 'S' AND %2 - %3 > 0)")
                        .arg(v, k.disp, k.amount, liquidationHost() ? L("TOTIMP") : L("TOTIMPLIQ")));
    TotLiqMand->setSql(L("SELECT COALESCE(SUM(%2), 0) AS TOTLIQMAND FROM %1 WHERE FLSELEZIONE = 'S'").arg(v, k.amount));
    // Only these five texts contain :CODSES; the selected rows and the two totals read the session
    // view without it.
    for (TCVOraQuery* q : {CfGeneraN, CfGenFatFinS, CfGenFatFinN, CfSommaFatS, CfSommaFatN})
        q->paramByName(L("CODSES")).setValue(SesValue());
}

// Controls are held off both row lists until all six queries are open, so the trees do not follow
// half-opened data. They are released on the failing path too, before the exception goes on to
// Prepare, which reports it and drops the run.
void TFrameGenera::openData()
{
    for (TCVOraQuery* q : {CfGeneraS, CfGeneraN})
        q->disableControls();
    try {
        for (TCVOraQuery* q : {CfGeneraS, CfGeneraN, CfGenFatFinS, CfGenFatFinN, TotDisp, TotLiqMand})
            q->open();
    } catch (...) {
        for (TCVOraQuery* q : {CfGeneraS, CfGeneraN})
            q->enableControls();
        throw;
    }
    for (TCVOraQuery* q : {CfGeneraS, CfGeneraN})
        q->enableControls();
}

void TFrameGenera::refreshData()
{
    if (m_view.isEmpty())
        return;
    // the node shown stays shown when it is still there
    const QVariantHash shown = m_shownInvoice.isEmpty() ? m_shownRow : m_shownInvoice;
    // The shown node is copied first because reading the lists again can change TreeS's current
    // item, and that signal runs SelectedNodeChanged, which overwrites m_shownRow and
    // m_shownInvoice.
    const QString key = m_shownInvoice.isEmpty() ? L("ID") : L("IDGENFATFIN");
    // Errors are swallowed query by query, so one list that cannot be read does not keep the
    // others from being refreshed. On each side the rows come before the invoices that depend on
    // them.
    for (TCVOraQuery* q : {CfGeneraN, CfGenFatFinN, CfGeneraS, CfGenFatFinS, TotDisp, TotLiqMand})
        IgnoreErrors([q] { table::RefreshKeepingPosition(q); });
    showTotals();
    if (!shown.isEmpty())
        TreeS->LocateNode(key, shown.value(key));
    // Called even when the node is found again: its values may have changed on the server, and the
    // page on the right must take them from the new node.
    SelectedNodeChanged();
}

// A total that is closed or empty shows as zero, so the labels stay meaningful before the first
// run and after a failed one.
void TFrameGenera::showTotals()
{
    auto total = [](TCVOraQuery* q) {
        TField* f = q->active() && !q->isEmpty() ? q->fieldAt(0) : nullptr;
        return FormatCurrency(f ? f->asAmount() : Amount());
    };
    LTotDisp->setText(total(TotDisp));
    LTotManEmesse->setText(total(TotLiqMand));
}

// Runs the two sums for a row and gives first what its invoices have in the generation, then what
// the invoices left out could bring. The queries stay open on purpose: loadDetail reads the first
// sum from CfSommaFatS. A sum that cannot be read counts as zero.
std::pair<Amount, Amount> TFrameGenera::rowSums(const QVariantHash& row)
{
    Amount sums[2];
    int i = 0;
    for (TCVOraQuery* q : {CfSommaFatS, CfSommaFatN}) {
        q->close();
        q->paramByName(L("KID")).setValue(row.value(m_keys.id));
        q->paramByName(L("KNUM")).setValue(row.value(m_keys.num));
        q->paramByName(L("CODSES")).setValue(SesValue());
        IgnoreErrors([q] { q->open(); });
        sums[i++] = q->active() && !q->isEmpty() ? q->fieldAt(0)->asAmount() : Amount();
    }
    return {sums[0], sums[1]};
}

// A missing or closed list counts as zero rows, which keeps the move and generation buttons
// disabled before a run is prepared.
int TFrameGenera::rowCount(TCVOraQuery* q)
{
    return q && q->active() ? q->recordCount() : 0;
}

// --- prepare and delete --------------------------------------------------------------------------------

bool TFrameGenera::Prepare(const Run& run)
{
    // Everything from an earlier run is cleared before the first server call, and the keys are
    // chosen before the view is asked for, since setSql writes them into each list. The steps then
    // depend on each other: stage the rows, get the view's name, build the SQL, open the lists.
    m_run = run;
    if (revenueHost()) {
        // collection orders always carry stamp duty and code; an assessment has no act copies
        m_run.fromLiquidation = false;
        m_run.paymentOrders = true;
        m_run.duplicates = false;
    }
    m_keys = revenueHost() ? assessmentKeys() : keysFor(run.fromLiquidation);
    m_idDest.clear();
    m_impDest.clear();
    LblDest->clear();
    ClearFlags();
    m_detailMode = m_invoiceMode = table::ModeRicerca;
    m_view.clear();
    closeData();
    // The session is given again at each run, because the queries were created in the constructor
    // and the connection may have been absent or different then.
    for (TCVOraQuery* q : {CfGeneraS, CfGeneraN, CfGenFatFinS, CfGenFatFinN, CfSommaFatS, CfSommaFatN, TotDisp, TotLiqMand, CfRespDett})
        q->setSession(Session());
    retranslateUi();

    // Only payment or collection orders carry stamp duty. When the option gives a value it
    // replaces the one kept for the run of the program; when it gives none, the last one used
    // stays, including one chosen through LblBolloLnkClick.
    if (m_run.paymentOrders) {
        bool found = false;
        const QString stamp = movements::DefaultStampDuty(Session(), revenueHost() ? L("E") : L("S"), &found);
        if (found)
            g_stamp = stamp;
        m_stamp = g_stamp;
    }
    loadHeader();
    showStamp();
    showManagementCode();
    const QString today = DMMain && !DMMain->WorkDate.isEmpty() ? DMMain->WorkDate : FormatDate(CurrentWorkDate());
    EdtData->SetText(today);

    bool ok = callFill();
    // Noted as soon as the fill succeeds, before the view is known: if the view cannot be had,
    // DeleteStaging still knows that there are rows to remove.
    m_staged = ok;
    if (ok) {
        QStringList view{Ses(), L("?")};
        ok = callView(view);
        // the name is spelled into the lists' text: only a plain identifier goes there
        if (ok && IsSqlIdentifier(view.value(1).trimmed()))
            m_view = view.value(1).trimmed();
    }
    if (!m_view.isEmpty()) {
        setSql();
        try {
            openData();
        } catch (const EDatabaseError& e) {
            // A view that cannot be read ends the run here: the staged rows are removed at once
            // and the empty view name keeps the choice and the generation closed.
            ShowMsgDlg(caption(), e.message(), IconError, BtnOk);
            closeData();
            deleteStagingRows();
            m_staged = false;
            m_view.clear();
        }
    }
    showTotals();
    SelectedNodeChanged();
    UpdateControls();
    // The first row on the left becomes current so that the ">" button has something to act on
    // through chosenNodes; with generationFlag set the tree is left without this choice.
    if (TreeN->topLevelItemCount() > 0 && !run.generationFlag)
        TreeN->setCurrentItem(TreeN->topLevelItem(0));
    emit stateChanged();
    // True only when the lists opened and there is at least one row on the left to choose from.
    return !m_view.isEmpty() && rowCount(CfGeneraN) > 0;
}

// Shows the source's header and also keeps the year, subject, act, centre and chapter, which the
// single-order confirmation later sends back as the new movement's own data. The management code
// comes from the host when it gives one, even an empty one, and otherwise from the source.
void TFrameGenera::loadHeader()
{
    if (revenueHost()) {
        const QVariantHash head = FirstRow(L("SELECT * FROM VWFRMCFACC WHERE IDACC = :ID"), {{L("ID"), m_run.sourceId.toLongLong()}},
                                           {L("OGGETTO"), L("DESESTESA")});
        // Reads the display text that FirstRow stored beside each raw value; the members above
        // take the raw value because they go back to the server.
        auto shown = [&head](const char* field) { return head.value(L(field) + L("#SHOWN")).toString(); };
        m_eser = Text(head, L("ESER"));
        m_oggetto = Text(head, L("OGGETTO"));
        m_idAtto = Text(head, L("IDATTO"));
        m_codCdr = Text(head, L("CODCDR"));
        m_idCapitolo = Text(head, L("IDCAPITOLO"));
        m_idImp = m_run.sourceId;
        LEser->setText(shown("ESER"));
        LNumero->setText(shown("NUMACC"));
        LData->setText(shown("DTAACC"));
        LOggetto->setText(shown("OGGETTO"));
        // Without a header the amount is left blank, since AmountOf would otherwise show a zero
        // that looks like a real figure.
        LImpIni->setText(head.isEmpty() ? QString() : FormatCurrency(AmountOf(head, L("IMPINI"))));
        LAtto->setText(shown("DESESTESA"));
        showCentreAndChapter(head);
        if (m_run.hasManagementCode) {
            m_codGest = m_run.managementCode.trimmed();
            m_desCodGest = m_run.managementDescription.trimmed();
        } else {
            m_codGest = Text(head, L("CODGESTACC")).trimmed();
            m_desCodGest = head.value(L("DESGESTACC#SHOWN")).toString().trimmed();
        }
        return;
    }
    const bool liq = m_run.fromLiquidation;
    const QVariantHash head = liq ? FirstRow(L("SELECT * FROM VWFRMCFLIQ WHERE IDLIQ = :ID"), {{L("ID"), m_run.sourceId.toLongLong()}},
                                             {L("OGGETTO"), L("DESESTESA")})
                                  : FirstRow(L("SELECT * FROM VWFRMCFIMP WHERE IDIMP = :ID"), {{L("ID"), m_run.sourceId.toLongLong()}},
                                             {L("OGGETTO"), L("DESESTESA")});
    auto shown = [&head](const char* field) { return head.value(L(field) + L("#SHOWN")).toString(); };
    m_eser = Text(head, L("ESER"));
    m_oggetto = Text(head, L("OGGETTO"));
    m_idAtto = Text(head, L("IDATTO"));
    m_codCdr = Text(head, L("CODCDR"));
    m_idCapitolo = Text(head, L("IDCAPITOLO"));
    m_ueb = Text(head, L("UEB"));
    // A liquidation's header names its commitment; for a commitment the source is the commitment
    // itself. It must be set before the management code is looked up below, which uses it.
    m_idImp = liq ? Text(head, L("IDIMP")) : m_run.sourceId;
    LEser->setText(shown("ESER"));
    LNumero->setText(shown(liq ? "NUMLIQ" : "NUMIMP"));
    LData->setText(shown(liq ? "DTALIQ" : "DTAIMP"));
    LOggetto->setText(shown("OGGETTO"));
    LImpIni->setText(head.isEmpty() ? QString() : FormatCurrency(AmountOf(head, L("IMPINI"))));
    LAtto->setText(shown("DESESTESA"));
    showCentreAndChapter(head);
    // the orders start with the commitment's management code unless the host gives one
    if (m_run.hasManagementCode) {
        m_codGest = m_run.managementCode.trimmed();
        m_desCodGest = m_run.managementDescription.trimmed();
    } else {
        // A liquidation takes the code from its commitment, which needs a second query; for a
        // commitment the header already read serves.
        const QVariantHash imp = liq ? FirstRow(L("SELECT CODGESTIMP, DESGESTIMP FROM VWFRMCFIMP WHERE IDIMP = :ID"),
                                                {{L("ID"), m_idImp.toLongLong()}}, {L("DESGESTIMP")})
                                     : head;
        m_codGest = Text(imp, L("CODGESTIMP")).trimmed();
        m_desCodGest = imp.value(L("DESGESTIMP#SHOWN")).toString().trimmed();
    }
}

// The centre's and the manager's descriptions and the chapter with its description, for the source's
// header (NUMCDR, CODRESP) and chapter.
void TFrameGenera::showCentreAndChapter(const QVariantHash& head)
{
    // Both codes are needed, since the look-up asks for the manager within the centre. When no
    // record matches, the two descriptions are blank.
    const QVariantHash centre = FirstRow(L("SELECT DESCDR, DESRESP FROM VWFRMCFCENTRIRESP WHERE NUMCDR = :NUMCDR AND CODRESP = :CODRESP"),
                                         {{L("NUMCDR"), head.value(L("NUMCDR"))}, {L("CODRESP"), head.value(L("CODRESP"))}},
                                         {L("DESCDR")});
    LCentro->setText(centre.value(L("DESCDR#SHOWN")).toString());
    LResp->setText(centre.value(L("DESRESP#SHOWN")).toString());
    const QVariantHash chapter = FirstRow(L("SELECT CAP, ART, DESANAGRCAP FROM VWFRMCFCAPITOLIPEG WHERE IDCAPITOLO = :ID"),
                                          {{L("ID"), m_idCapitolo.toLongLong()}}, {L("DESANAGRCAP")});
    LCapitolo->setText(chapter.isEmpty() ? QString()
                                         : Text(chapter, L("CAP")) + L(" ") + Text(chapter, L("ART")) + L(" ") +
                                               chapter.value(L("DESANAGRCAP#SHOWN")).toString());
}

void TFrameGenera::showStamp()
{
    QString caption = LblBollo->text();
    // a code outside the table keeps the caption shown
    movements::StampDutyCaption(m_stamp, movements::StampCaption::ModeLabel, caption);
    LblBollo->setText(caption);
}

void TFrameGenera::showManagementCode()
{
    // An empty code blanks the whole label, so a leftover description is never shown alone.
    LCodGest->setText(m_codGest.isEmpty() ? QString() : m_codGest + L(" - ") + m_desCodGest);
}

void TFrameGenera::deleteStagingRows() { callDelete(); }

// Closes the run in a fixed order. An unconfirmed generation is undone first, while the staging
// rows that name the movements it made still exist; then the invoice locks are given back, the
// rows deleted and the lists closed. Since m_staged is cleared, calling it twice does not delete
// twice. After a confirmation there is nothing to undo.
void TFrameGenera::DeleteStaging()
{
    if (m_generated && !m_confirmed)
        BtnAnnullaGenClick();
    ReleaseInvoiceLocks();
    if (m_staged)
        deleteStagingRows();
    m_staged = false;
    closeData();
    m_view.clear();
    m_detailMode = m_invoiceMode = table::ModeRicerca;
    SelectedNodeChanged();
    UpdateControls();
    emit stateChanged();
}

// Tells the server what a run from a commitment should make: "E" when payment orders are wanted,
// "L" when only liquidations are.
QString TFrameGenera::KindCode() const { return m_run.paymentOrders ? QStringLiteral("E") : QStringLiteral("L"); }

QStringList TFrameGenera::LockedInvoices() const
{
    // Returns a sorted copy, which lets the releasing loops walk it while releaseInvoice takes
    // entries out of m_lockedInvoices.
    QStringList ids = m_lockedInvoices.keys();
    ids.sort();
    return ids;
}

void TFrameGenera::ClearFlags()
{
    m_generated = m_confirmed = m_distinct = false;
    m_resultId.clear();
}

// --- invoice locks ------------------------------------------------------------------------------------

bool TFrameGenera::lockInvoice(const QVariantHash& invoice, const QString& rowKey)
{
    // Takes the lock on an invoice before its amount is touched and remembers which row it was
    // taken for. An invoice already held answers true without a second server call and stays
    // attached to the row that first took it.
    const QString id = Text(invoice, L("IDFATT"));
    if (m_lockedInvoices.contains(id))
        return true;
    // The stamp read with the invoice goes in, and the one given back with the lock lands in
    // position 3. On refusal nothing is remembered, so the page will not later release a lock it
    // never had.
    QStringList a{id, Ses(), Text(invoice, L("TMSLOCK")), L("?")};
    if (!Call("pkIVAFatt", "fnCIFattureRLkDph", a))
        return false;
    m_invoiceStamp = a.value(3);
    m_lockedInvoices.insert(id, rowKey);
    return true;
}

void TFrameGenera::releaseInvoice(const QString& idFatt)
{
    // a lock the page did not take is not the page's to give back
    if (!m_lockedInvoices.remove(idFatt))
        return;
    QStringList a{idFatt, Ses()};
    Call("pkIVAFatt", "fnCIFattureRls", a);
}

// Gives back the locks of one detail row only, found through the RowKey stored with each invoice;
// locks held for other rows stay.
void TFrameGenera::releaseRowInvoices(const QString& rowKey)
{
    for (const QString& id : LockedInvoices())
        if (m_lockedInvoices.value(id) == rowKey)
            releaseInvoice(id);
}

void TFrameGenera::ReleaseInvoiceLocks()
{
    for (const QString& id : LockedInvoices())
        releaseInvoice(id);
}

// --- moves ---------------------------------------------------------------------------------------------

int TFrameGenera::moveRowInvoices(const QVariantHash& row, bool in)
{
    // Used for assessment rows, whose invoices are moved one at a time instead of by a single
    // server call. Gives -1 when the row has no invoice to move, otherwise the number moved.
    // Callers test for zero: a row without invoices (-1) may still move on its own amount, while
    // one with three invoices and none moved (0) must stay.
    TCVOraSession* s = Session();
    if (!s)
        return 0;
    TCVOraQuery q(s, L("SELECT IDGENFATFIN, IDFATT, TMSLOCK, DISPREV FROM VWFRMCFGENFATFINACC WHERE IDACC = :KID AND NUMDETTACC = :KNUM "
                       "AND CODSES = :CODSES AND DISPREV > 0 AND %1 ORDER BY IDGENFATFIN")
                         .arg(in ? L("IMPFIN = 0") : L("IMPFIN > 0")));
    q.setColumnType(L("DISPREV"), FieldType::Amount);
    q.paramByName(L("KID")).setValue(row.value(m_keys.id));
    q.paramByName(L("KNUM")).setValue(row.value(m_keys.num));
    q.paramByName(L("CODSES")).setValue(SesValue());
    // The invoices are gathered before any is written, because each write changes IMPFIN, the very
    // column the query filters on.
    QList<QVariantHash> invoices;
    IgnoreErrors([&] {
        q.open();
        for (q.first(); !q.eof(); q.next())
            invoices << QVariantHash{{L("IDGENFATFIN"), q.fieldByName(L("IDGENFATFIN"))->asString()},
                                     {L("IDFATT"), q.fieldByName(L("IDFATT"))->asString()},
                                     {L("TMSLOCK"), q.fieldByName(L("TMSLOCK"))->asString()},
                                     {L("DISPREV"), q.fieldByName(L("DISPREV"))->asAmount().toWireText()}};
    });
    int changed = 0;
    const QString key = RowKey(row, m_keys.id, m_keys.num);
    for (const QVariantHash& inv : invoices) {
        if (in) {
            // an invoice another user holds stays out; the others go on
            if (!lockInvoice(inv, key))
                continue;
            // An invoice enters with its full availability, not a part of it; the amount can be
            // lowered afterwards in the invoice editor. If the write is refused the lock just
            // taken is given back, so no invoice stays held without being in the generation.
            if (setInvoiceAmount(Text(inv, L("IDGENFATFIN")), Text(inv, L("DISPREV"))))
                ++changed;
            else
                releaseInvoice(Text(inv, L("IDFATT")));
        } else if (setInvoiceAmount(Text(inv, L("IDGENFATFIN")), L("0"))) {
            // The lock goes only after the zero has been accepted; until then the invoice is still
            // part of the generation.
            releaseInvoice(Text(inv, L("IDFATT")));
            ++changed;
        }
    }
    // For example, four invoices of which one is held by another user give 3, and an empty list
    // gives -1 rather than 0.
    return invoices.isEmpty() ? -1 : changed;
}

// Moves whole rows with their invoices in one server call, for the expenditure side only. `ids` is
// a comma-separated list such as "12,15"; an empty one stands for all the rows, so a caller with
// nothing chosen must not call.
bool TFrameGenera::moveRows(const QString& ids, bool in)
{
    QStringList a{ids, in ? L("S") : L("N"), Ses()};
    return m_run.fromLiquidation ? Call("PkGestSpeseLiq", "fnCFGeneraMandSelUpd", a) : Call("PkGestSpeseImp", "fnCFGeneraLiqMandSelUpd", a);
}

// Sets how much of an invoice is in the generation. The amount also decides its side: above zero
// it is listed among the selected, "0" puts it back among those left out.
bool TFrameGenera::setInvoiceAmount(const QString& idGenFatFin, const QString& amount)
{
    QStringList a{idGenFatFin, amount, Ses()};
    return Call("PkIVAFatt", "fnCFGeneraFatFinUpd", a);
}

bool TFrameGenera::rewriteRow(const QVariantHash& row, Move move)
{
    // The sums are read here, so the invoices must already have been written when this is called;
    // only then do they reflect the move.
    const auto [inGeneration, leftOut] = rowSums(row);
    const Amount free = AmountOf(row, m_keys.dispNoFat);
    Amount amount;
    // Say 300 is free of invoices, 200 is on invoices in the generation and 500 on invoices left
    // out. RowIn and InvoiceOut give 300 + 200 = 500. InvoiceIn gives 200, the invoices alone.
    // RowOut gives 300 + 500 = 800, as the row goes back with everything it could offer.
    switch (move) {
    case Move::RowIn:
    case Move::InvoiceOut: amount = free + inGeneration; break;
    case Move::InvoiceIn: amount = inGeneration; break;
    case Move::RowOut: amount = free + leftOut; break;
    }
    // Only RowOut clears the selection flag: taking out one invoice leaves its row selected, with
    // the amount worked out again. Act, subject and centre are sent back as they were read, since
    // the function writes the whole row.
    QStringList a{Text(row, L("ID")),    move == Move::RowOut ? L("N") : L("S"), Text(row, m_keys.act), Text(row, m_keys.subject),
                  amount.toWireText(), Text(row, L("CODCDR")),                 Ses()};
    return callRewrite(a);
}

// Falls back to the current node when nothing is highlighted, so a button works on the node the
// user is standing on.
QList<QTreeWidgetItem*> TFrameGenera::chosenNodes(controls::TCVDBTreeView* tree) const
{
    QList<QTreeWidgetItem*> nodes = tree->selectedItems();
    if (nodes.isEmpty() && tree->currentItem())
        nodes << tree->currentItem();
    return nodes;
}

// Moves the chosen nodes to the right in three ways: assessment rows invoice by invoice,
// expenditure rows together in one call at the end, and single invoices one at a time under their
// lock. The lists are read again once, after all of them.
void TFrameGenera::BtnSelezionaClick()
{
    if (!moveAllowed(true))
        return;
    struct Chosen {
        int level;
        QVariantHash node, row;
    };
    QList<Chosen> chosen;
    for (QTreeWidgetItem* item : chosenNodes(TreeN)) {
        const auto n = TreeN->NodeOf(item);
        // Each node is kept with the detail row it belongs to: a row is its own, an invoice takes
        // its parent's, because both the lock key and the rewritten amount concern the row.
        chosen.append({n.level, n.values, n.level == 0 ? n.values : TreeN->NodeOf(item->parent()).values});
    }
    QStringList rows; // moved in one call with their invoices
    for (const Chosen& c : chosen) {
        if (c.level == 0 && revenueHost()) {
            // a row whose invoices all stay out (held by others) stays where it is
            if (moveRowInvoices(c.row, true) != 0)
                rewriteRow(c.row, Move::RowIn);
            continue;
        }
        if (c.level == 0) {
            rows << Text(c.row, L("ID"));
            continue;
        }
        // the row changes only with an invoice marked: one another user holds leaves it as it was
        if (!lockInvoice(c.node, RowKey(c.row, m_keys.id, m_keys.num)))
            continue;
        // The invoice comes in with all it has available, then the row's amount becomes the sum of
        // its invoices in the generation. The order matters, as rewriteRow reads that sum back
        // from the server.
        if (setInvoiceAmount(Text(c.node, L("IDGENFATFIN")), AmountOf(c.node, m_keys.invoiceDisp).toWireText()))
            rewriteRow(c.row, Move::InvoiceIn);
        else
            releaseInvoice(Text(c.node, L("IDFATT")));
    }
    // The test is essential: an empty list means every row to moveRows, so choosing only invoices
    // would otherwise bring in all the rows.
    if (!rows.isEmpty())
        moveRows(rows.join(QLatin1Char(',')), true);
    afterMove();
}

void TFrameGenera::BtnSelezionaTuttiClick()
{
    if (!moveAllowed(true))
        return;
    if (!revenueHost()) {
        // every row still out, with its invoices, in one call
        moveRows(QString(), true);
        afterMove();
        return;
    }
    QList<QVariantHash> rows;
    // Only the top-level nodes are gathered; moveRowInvoices finds each row's invoices by its own
    // query. The values are copied because the trees are filled again at the end.
    for (int i = 0; i < TreeN->topLevelItemCount(); ++i)
        rows << TreeN->NodeOf(TreeN->topLevelItem(i)).values;
    for (const QVariantHash& row : rows) {
        moveRowInvoices(row, true);
        rewriteRow(row, Move::RowIn);
    }
    afterMove();
}

// The way back to the left. Selected nodes are of one level only, so a click moves either rows or
// invoices. For expenditure rows the keys are gathered beside the ids, because the locks can be
// given back only after the server has accepted the move.
void TFrameGenera::BtnDeselezionaClick()
{
    if (!moveAllowed(false))
        return;
    struct Chosen {
        int level;
        QVariantHash node, row;
    };
    QList<Chosen> chosen;
    for (QTreeWidgetItem* item : chosenNodes(TreeS)) {
        const auto n = TreeS->NodeOf(item);
        chosen.append({n.level, n.values, n.level == 0 ? n.values : TreeS->NodeOf(item->parent()).values});
    }
    QStringList rows, keys; // moved in one call with their invoices
    for (const Chosen& c : chosen) {
        const QString key = RowKey(c.row, m_keys.id, m_keys.num);
        if (c.level == 0 && revenueHost()) {
            // As on the way in, zero means that there were invoices and none could be taken out,
            // so the row keeps its place; -1 means it had none and only its amount moves.
            if (moveRowInvoices(c.row, false) != 0)
                rewriteRow(c.row, Move::RowOut);
            continue;
        }
        if (c.level == 0) {
            rows << Text(c.row, L("ID"));
            keys << key;
            continue;
        }
        // An invoice taken out gives back its lock, and the row stays selected with its free part
        // plus the invoices that remain.
        if (setInvoiceAmount(Text(c.node, L("IDGENFATFIN")), L("0")))
            releaseInvoice(Text(c.node, L("IDFATT")));
        rewriteRow(c.row, Move::InvoiceOut);
    }
    // the rows' invoices are out of the generation: their locks go with them
    if (!rows.isEmpty() && moveRows(rows.join(QLatin1Char(',')), false))
        for (const QString& key : keys)
            releaseRowInvoices(key);
    afterMove();
}

// Empties the selection by giving back the invoice locks and running the same fill as Prepare,
// instead of moving the rows back one by one.
void TFrameGenera::BtnAnnullaSelezioneClick()
{
    if (!moveAllowed(false))
        return;
    ReleaseInvoiceLocks();
    callFill();
    afterMove();
}

// Repeats for the handlers the conditions that UpdateControls applies to the buttons: a view open,
// nothing generated, neither editor in use, and at least one row on the side the move starts from.
bool TFrameGenera::moveAllowed(bool fromLeft)
{
    return !m_view.isEmpty() && !m_generated && m_detailMode == table::ModeRicerca && m_invoiceMode == table::ModeRicerca &&
           rowCount(fromLeft ? CfGeneraN : CfGeneraS) > 0;
}

void TFrameGenera::Refresh() { afterMove(); }

// The common end of every change on the server. The lists are read before the controls are updated
// because the buttons depend on the row counts.
void TFrameGenera::afterMove()
{
    refreshData();
    UpdateControls();
    emit stateChanged();
}

// --- generation ----------------------------------------------------------------------------------------

QString TFrameGenera::caption() const
{
    const QWidget* w = window();
    return w ? w->windowTitle() : QString();
}

void TFrameGenera::warnLargeDetails()
{
    // The warning is opt-in: it needs the option row to exist with "S", and a missing option means
    // no warning. It only informs, so generation goes on after it.
    const std::optional<QString> option = Option(L("FLCTRLINADEMP"));
    if (!option || option->compare(L("S"), Qt::CaseInsensitive) != 0 || !CfGeneraS->active())
        return;
    // the rows are read where they are: the list keeps its position and its own filter
    TField* amount = CfGeneraS->findField(m_keys.amount);
    if (!amount)
        return;
    int large = 0;
    const int count = CfGeneraS->recordCount();
    // Each detail is compared by itself, in cents, and must be strictly above the limit: 10.000,00
    // does not count, 10.000,01 does. Two details of 6.000,00 raise nothing although together they
    // exceed it.
    for (int rec = 0; rec < count; ++rec)
        if (CfGeneraS->valueAt(rec, amount->index()).toLongLong() > kWarnCents)
            ++large;
    if (large == 1)
        ShowMsgDlg(tr("Gestione Spese"), tr("Attenzione!Il dettaglio scelto ha importo maggiore a 10.000,00€."), IconWarning, BtnOk);
    else if (large > 1)
        ShowMsgDlg(tr("Gestione Spese"), tr("Attenzione!Più di un dettaglio di mandato ha importo maggiore a 10.000,00€."), IconWarning,
                   BtnOk);
}

// Has the server check the session's invoices before a generation; a refusal stops GenerateClick
// with nothing made. The first value is the kind of the source, the same one used to undo the
// generation.
bool TFrameGenera::checkInvoices()
{
    QStringList a{m_keys.cancelKind, Ses(), L("?")};
    return Call("PkGestSpeseLiq", "fnContrFattAgg", a);
}

// Makes the movements provisionally, one for all the selected rows or, with `distinct`, separate
// ones. On success the lists close for choosing, and Conferma and Annulla take the place of the
// two generation buttons. Either way the page is read again at the end.
void TFrameGenera::GenerateClick(bool distinct)
{
    // Separate movements need at least two selected rows, a single one needs one. The detail
    // editor must be closed, since the server generates from what is stored and not from what is
    // still being typed.
    if (m_generated || m_view.isEmpty() || m_detailMode != table::ModeRicerca || rowCount(CfGeneraS) < (distinct ? 2 : 1))
        return;
    const QString date = EdtData->GetText().trimmed();
    if (date.isEmpty()) {
        ShowMsgDlg(caption(),
                   revenueHost()        ? tr("Inserire data di generazione della reversale")
                   : liquidationHost() ? tr("Inserire data di generazione della liquidazione")
                                       : tr("Inserire data di generazione"),
                   IconWarning, BtnOk);
        return;
    }
    // The comparison is with the computer's date, not with the work date that Prepare proposes, so
    // working on another day asks at each generation.
    if (EdtData->Date() != QDate::currentDate()) {
        const QString question = !liquidationHost() && !revenueHost() && !distinct
                                     ? tr("Attenzione: data di lavoro differisce dalla data odierna. Procedere ugualmente?")
                                     : tr("Attenzione: la data di lavoro differisce dalla data odierna. Procedere ugualmente?");
        if (ShowMsgDlg(caption(), question, IconWarning, BtnSi | BtnNo) != ResultYes)
            return;
    }
    if (revenueHost()) {
        QStringList a{m_run.sourceId, date, Ses()};
        // Collection orders have their own pair of functions and skip both the invoice check and
        // the warning on large details.
        m_generated = distinct ? Call("PkGestEntrateAcc", "FnCfGeneraRevDistinte", a) : Call("PkGestEntrateAcc", "FnCfGeneraRevUnica", a);
        if (m_generated)
            m_distinct = distinct;
        m_invoiceMode = table::ModeRicerca;
        afterMove();
        return;
    }
    // payment orders warn of large details; from a liquidation, and in the liquidation wizard, before the invoice check
    const bool warnFirst = m_run.fromLiquidation || liquidationHost();
    if (m_run.paymentOrders && warnFirst)
        warnLargeDetails();
    if (!checkInvoices())
        return;
    if (m_run.paymentOrders && !warnFirst)
        warnLargeDetails();
    QStringList a;
    bool ok = false;
    if (m_run.fromLiquidation) {
        a = {m_run.sourceId, date, Ses()};
        ok = distinct ? Call("PkGestSpeseLiq", "fnCFGenMandDistinti", a) : Call("PkGestSpeseLiq", "fnCFGenMandUnici", a);
    } else if (distinct) {
        // The two functions take the same four values in a different order: here the session comes
        // before the kind, in the single call below the kind comes before the session.
        a = {m_run.sourceId, date, Ses(), KindCode()};
        ok = Call("PkGestSpeseImp", "FnCfGenLiqMandDistinti", a);
    } else {
        a = {m_run.sourceId, date, KindCode(), Ses()};
        ok = Call("PkGestSpeseImp", "FnCfGenLiqMandUnici", a);
    }
    m_generated = ok;
    // Changed only on success, because the confirmation picks its server function by this flag and
    // it must describe what was really generated.
    if (ok)
        m_distinct = distinct;
    m_invoiceMode = table::ModeRicerca;
    afterMove();
}

// Undoes the provisional movements of the session and opens the choice again. Besides the button,
// a failed or declined confirmation and DeleteStaging come through here. The selection itself is
// not touched.
void TFrameGenera::BtnAnnullaGenClick()
{
    if (revenueHost()) {
        QStringList a{Ses()};
        Call("pkGestEntrateAcc", "fnAnnRev", a);
    } else {
        QStringList a{m_keys.cancelKind, Ses()};
        Call("pkGestSpeseImp", "fnAnnLiqMand", a);
    }
    m_generated = false;
    m_invoiceMode = table::ModeRicerca;
    afterMove();
}

// Tells whether to warn that no management code was given. Liquidations alone never ask, nor does
// a run that has a code. Otherwise the option FLSIOPE decides, and only the value "N" silences the
// question.
bool TFrameGenera::askManagementCode() const
{
    if (!m_run.paymentOrders || !m_codGest.isEmpty())
        return false;
    // the separate orders of the liquidation wizard ask whatever the option says
    if (liquidationHost() && m_distinct)
        return true;
    // an option row missing asks as well
    const std::optional<QString> siope = Option(L("FLSIOPE"));
    return !siope || siope->compare(L("N"), Qt::CaseInsensitive) != 0;
}

// Makes the provisional movements final. Each step runs only if the one before succeeded: the
// destination check, the question on a missing management code, then the one function that fits
// the source and the single or separate choice. Failing or answering no at any step undoes the
// generation, so the page never stays half confirmed.
void TFrameGenera::BtnConfermaGenClick()
{
    if (!m_generated || m_confirmed)
        return;
    m_resultId.clear();
    // Must come before the confirmation call: it reads the new movements' ids from the staging
    // tables, which are emptied by the confirmation.
    noteMade();
    bool ok = true;
    if (revenueHost()) {
        // the destination is checked by the confirmation itself
    } else if (m_run.fromLiquidation) {
        QStringList a{m_run.sourceId, Ses(), L("?")};
        ok = Call("PkGestSpeseLiq", "fnContrDestMandDaLiq", a);
    } else if (m_run.paymentOrders) {
        QStringList a{m_run.sourceId, Ses(), L("?")};
        ok = Call("PkGestSpeseImp", "fnContrDestMandDaImp", a);
    }
    if (ok && askManagementCode())
        ok = ShowMsgDlg(caption(),
                        (revenueHost() ? tr("Attenzione! Non è stato assegnato il codice gestionale alla reversale.")
                                       : tr("Attenzione! Non è stato assegnato il codice gestionale al mandato.")) +
                            L("\n\r") + tr("Sicuri di voler continuare?"),
                        IconWarning, BtnSi | BtnNo) == ResultYes;
    if (ok) {
        QStringList a;
        // Position of the "?" in the argument list, where the server leaves the resulting id. With
        // stamp, code, session and "?" it is 3. Adding or removing a value in one of the lists
        // below means changing its number too.
        int out = 0;
        if (revenueHost() && m_distinct) {
            a = {m_eser.trimmed(), m_stamp, m_codGest, QString(), m_idDest, Ses(), L("?")};
            out = 6;
            ok = Call("PkGestEntrateAcc", "fnConfRevDistinte", a);
        } else if (revenueHost()) {
            // the single order carries the assessment's own act and centre
            a = {m_run.sourceId, m_eser.trimmed(), m_oggetto, m_idAtto.trimmed(), m_codCdr, m_stamp, m_codGest, QString(), m_idDest, m_impDest,
                 Ses(), L("?")};
            out = 11;
            ok = Call("PkGestEntrateAcc", "fnConfRevUnica", a);
        } else if (m_run.fromLiquidation && m_distinct) {
            a = {m_stamp, m_codGest, Ses(), L("?")};
            out = 3;
            ok = Call("PkGestSpeseLiq", "fnConfMandDistinti", a);
        } else if (m_run.fromLiquidation) {
            a = {m_run.sourceId, m_eser, m_oggetto, m_idAtto, m_codCdr, m_ueb, m_stamp, m_codGest, Ses(), L("?")};
            out = 9;
            ok = Call("PkGestSpeseLiq", "fnConfMandUnici", a);
        } else if (m_distinct) {
            a = {KindCode(), m_stamp, m_codGest, Ses(), L("?")};
            out = 4;
            ok = Call("PkGestSpeseImp", "fnConfLiqMandDistinti", a);
        } else {
            // the single order carries the source's own centre
            a = {m_run.sourceId, m_eser, m_oggetto, m_idAtto, m_codCdr, m_ueb, KindCode(), m_stamp, m_codGest, Ses(), L("?")};
            out = 10;
            ok = Call("PkGestSpeseImp", "fnConfLiqMandUnici", a);
        }
        if (ok)
            m_resultId = a.value(out).trimmed();
    }
    // Reached by a refusal of the server and by a "No" to the question alike; the user finds the
    // same selection, ready to be changed and generated again.
    if (!ok) {
        BtnAnnullaGenClick();
        return;
    }
    m_confirmed = true;
    // the orders are final: the invoices they pay are free again
    ReleaseInvoiceLocks();
    refreshData();
    UpdateControls();
    emit stateChanged();
    ShowMsgDlg(caption(), madeText(), IconInfo, BtnOk);
    // Emitted last, so that a host reacting to it finds the flags, the resulting id and the locks
    // already settled and the message already shown.
    emit confirmationSucceeded();
}

namespace {
// what a generation makes, with the text that names its numbers
struct MadeKind {
    // Table, key column and number column from which madeText reads the final number of a
    // movement.
    const char *table, *key, *number;
};
// The position is the kind used across noteMade and madeText: 0 liquidations, 1 payment orders, 2
// collection orders. m_madeIds and the labels in madeText follow the same order, so all of them
// change together.
constexpr MadeKind kMadeKinds[] = {{"CFLIQUIDAZIONI", "IDLIQ", "NUMLIQ"}, {"CFMANDATI", "IDMAND", "NUMMAND"}, {"CFREVERSALI", "IDREV", "NUMREV"}};
} // namespace

void TFrameGenera::noteMade()
{
    // the movements the provisional generation made: the confirmation drops the staging that names them
    for (QStringList& ids : m_madeIds)
        ids.clear();
    if (!CfGeneraS)
        return;
    // Collects the ids of one kind. DISTINCT is needed because several rows can share a movement:
    // three details in a single order name the same id three times and must count once.
    const auto note = [this](int kind, const QString& sql) {
        TCVOraQuery q(CfGeneraS->session());
        q.setSql(sql);
        q.paramByName(L("S")).setValue(Ses());
        q.open();
        for (q.first(); !q.eof(); q.next())
            m_madeIds[kind] << q.fieldByName(L("ID"))->asString();
    };
    if (revenueHost())
        note(2, L("SELECT DISTINCT IDREVGEN AS ID FROM CFGENERAREV WHERE CODSES = :S AND IDREVGEN IS NOT NULL"));
    else if (m_run.fromLiquidation)
        note(1, L("SELECT DISTINCT IDMANDGEN AS ID FROM CFGENERAMAND WHERE CODSES = :S AND IDMANDGEN IS NOT NULL"));
    else {
        // A run from a commitment can make liquidations and payment orders together, so both ids
        // are looked for; the rows that have no movement of a kind are excluded by the NOT NULL
        // test.
        note(0, L("SELECT DISTINCT IDLIQGEN AS ID FROM CFGENERALIQMAND WHERE CODSES = :S AND IDLIQGEN IS NOT NULL"));
        note(1, L("SELECT DISTINCT IDMANDGEN AS ID FROM CFGENERALIQMAND WHERE CODSES = :S AND IDMANDGEN IS NOT NULL"));
    }
}

// Builds the closing message from the ids that noteMade kept, reading the numbers now because they
// are given at confirmation. A result may read "Generazione completata: Liquidazioni n° 4; Mandati
// n° 9, 10."; when no number is found the plain sentence is used.
QString TFrameGenera::madeText()
{
    // the numbers the confirmation gave the movements it made
    const QString labels[] = {tr("Liquidazioni n° %1"), tr("Mandati n° %1"), tr("Reversali n° %1")};
    QStringList parts;
    for (int kind = 0; kind < 3 && CfGeneraS; ++kind) {
        QList<qint64> numbers;
        for (const QString& id : m_madeIds[kind]) {
            TCVOraQuery q(CfGeneraS->session());
            q.setSql(L("SELECT %1 AS N FROM %2 WHERE %3 = :ID").arg(L(kMadeKinds[kind].number), L(kMadeKinds[kind].table), L(kMadeKinds[kind].key)));
            q.paramByName(L("ID")).setValue(id.toLongLong());
            q.open();
            if (!q.eof())
                numbers << q.fieldByName(L("N"))->asString().toLongLong();
        }
        // Sorted as numbers so that 9 precedes 10, which a sort of the texts would reverse.
        std::sort(numbers.begin(), numbers.end());
        QStringList texts;
        for (qint64 n : numbers)
            texts << QString::number(n);
        if (!texts.isEmpty())
            parts << labels[kind].arg(texts.join(L(", ")));
    }
    return parts.isEmpty() ? tr("Generazione completata.") : tr("Generazione completata: %1.").arg(parts.join(L("; ")));
}

// --- detail and invoice pages ------------------------------------------------------------------------------

void TFrameGenera::SelectedNodeChanged()
{
    // Decides what the right-hand page shows: the current node on the selected side, the first row
    // if there is no current one, or the empty page. With nothing selected both remembered nodes
    // are cleared, which is what disables the two edit buttons.
    const bool any = rowCount(CfGeneraS) > 0;
    QTreeWidgetItem* item = any ? TreeS->currentItem() : nullptr;
    if (any && !item && TreeS->topLevelItemCount() > 0)
        item = TreeS->topLevelItem(0);
    if (!item) {
        m_shownRow.clear();
        m_shownInvoice.clear();
        PCDettagli->setCurrentWidget(PnlDettEmpty);
        return;
    }
    const auto n = TreeS->NodeOf(item);
    // An invoice keeps its row beside it, since the creditor's name and details come from the row;
    // on a row node the invoice is empty, and that emptiness tells the rest of the page which kind
    // is shown.
    m_shownRow = n.level == 0 ? n.values : TreeS->NodeOf(item->parent()).values;
    m_shownInvoice = n.level == 1 ? n.values : QVariantHash();
    // The returned pair is not needed here; the call leaves CfSommaFatS open on this row, and
    // loadDetail takes the invoice total from it.
    rowSums(m_shownRow);
    if (n.level == 0) {
        loadDetail();
        PCDettagli->setCurrentWidget(TSDettaglio);
    } else {
        loadInvoice();
        PCDettagli->setCurrentWidget(TSFatture);
    }
}

void TFrameGenera::loadDetail()
{
    const QVariantHash& row = m_shownRow;
    LNominativo->setText(Text(row, L("NOMINATIVO")));
    // The centre's managers are opened before the manager code is set, because setting the code
    // fires the handler of linkManager, which looks it up in this list to fill the combo.
    m_editNumCdr = Text(row, L("NUMCDR"));
    CfRespDett->close();
    CfRespDett->paramByName(L("NUMCDR")).setValue(row.value(L("NUMCDR")));
    IgnoreErrors([this] { CfRespDett->open(); });
    EdtLkResp->SetText(Text(row, L("CODRESP")));
    // The act is edited as an id in a member while the memo only shows its text; confirming writes
    // the id.
    m_editActId = Text(row, m_keys.act);
    MAtto->SetMLText(Text(row, L("DESESTESA")));
    MOggetto->SetMLText(Text(row, m_keys.subject));
    EdtImporto->SetAmount(AmountOf(row, m_keys.amount));
    EdtTotFatt->SetAmount(CfSommaFatS->active() && !CfSommaFatS->isEmpty() ? CfSommaFatS->fieldAt(0)->asAmount() : Amount());
    // Red when the amount goes beyond the availability, for example 1000 against 800; an amount
    // equal to it keeps the plain colour.
    colourAmount(AmountOf(row, m_keys.disp) < AmountOf(row, m_keys.amount));
}

void TFrameGenera::colourAmount(bool over)
{
    // The state is remembered because UpdateControls has to paint it again after enabling or
    // disabling the edit.
    m_amountOver = over;
    controls::SetControlColor(EdtImporto, over ? OverAvailabilityColor() : controls::ColorNormal);
}

// Fills the invoice page from the node. The amount in the editor is IMPFIN, the share already in
// the generation, while DALIQUIDARE is what would remain, and the creditor's name comes from the
// row above.
void TFrameGenera::loadInvoice()
{
    const QVariantHash& inv = m_shownInvoice;
    auto shown = [&inv](const char* field) { return inv.value(L(field)).toString(); };
    LNumFat->setText(shown("NUMFAT"));
    LDtaFat->setText(DateText(inv.value(L("DTAFAT"))));
    LDtaScad->setText(DateText(inv.value(L("DTASCAD"))));
    LNumProt->setText(shown("NUMPROT"));
    LImpFatt->setText(FormatCurrency(AmountOf(inv, L("IMPFATT"))));
    LDaLiquidare->setText(FormatCurrency(AmountOf(inv, L("DALIQUIDARE"))));
    LCredFat->setText(Text(m_shownRow, L("NOMINATIVO")));
    MNote->SetMLText(shown("NOTE"));
    EdtImportoFat->SetAmount(AmountOf(inv, L("IMPFIN")));
    m_invoiceStamp = shown("TMSLOCK");
}

void TFrameGenera::setDetailMode(const QString& mode)
{
    m_detailMode = mode;
    UpdateControls();
    emit stateChanged();
}

void TFrameGenera::setInvoiceMode(const QString& mode)
{
    m_invoiceMode = mode;
    UpdateControls();
    emit stateChanged();
}

// Reads the row into the edits again before opening them, so the editing starts from stored
// values. Not possible once movements have been generated.
void TFrameGenera::BtnModificaDettClick()
{
    if (m_detailMode != table::ModeRicerca || m_generated || m_shownRow.isEmpty())
        return;
    loadDetail();
    setDetailMode(table::ModeModifica);
}

// Leaves the edit mode and puts the stored values back over whatever was typed.
void TFrameGenera::BtnAnnullaDettClick()
{
    setDetailMode(table::ModeRicerca);
    if (!m_shownRow.isEmpty())
        loadDetail();
}

// Besides checking the code, the locate leaves CfRespDett on that manager's record.
// BtnConfermaDettClick relies on it when it reads CODCDR, so this check must come before the
// write.
bool TFrameGenera::managerValid()
{
    const QString code = EdtLkResp->GetText().trimmed();
    return !code.isEmpty() && CfRespDett->active() && CfRespDett->locate(L("CODRESP"), code);
}

void TFrameGenera::BtnConfermaDettClick()
{
    if (m_detailMode != table::ModeModifica || m_shownRow.isEmpty())
        return;
    // Moving the focus makes the edit that was in use take its pending text before the amount is
    // read.
    BtnConfermaDett->setFocus();
    const Amount amount = EdtImporto->GetAmount();
    QStringList missing;
    if (m_editActId.trimmed().isEmpty())
        missing << tr("Atto");
    if (!managerValid())
        missing << tr("Responsabile");
    if (amount.isZero())
        missing << tr("Importo");
    if (!missing.isEmpty()) {
        ShowMsgDlg(caption(), tr("Attenzione : Campi obbligatori non inseriti o errati") + L(" (") + missing.join(L(", ")) + L(")"), IconWarning,
                   BtnOk | BtnDettagli);
        return;
    }
    // An amount over the availability is treated differently by side: for a collection order the
    // user may accept it, for expenditure it is refused and the editor stays open. With 800
    // available, 900 asks in the first case and stops in the second, while 800 passes in both.
    if (revenueHost() && amount > AmountOf(m_shownRow, m_keys.disp)) {
        colourAmount(true);
        if (ShowMsgDlg(caption(),
                       tr("Attenzione! L'importo della reversale è maggiore della disponibilità dell'accertamento.Ciò comporta una variazione "
                          "in aumento sul debitore selezionato.Continuare?"),
                       IconWarning, BtnAnnulla | BtnOk) != ResultOk)
            return;
    } else if (amount > AmountOf(m_shownRow, m_keys.disp)) {
        ShowMsgDlg(caption(),
                   liquidationHost() ? tr("Attenzione! L'importo della liquidazione è maggiore della disponibilità.")
                                     : tr("Attenzione! L'importo specificato è maggiore della disponibilità"),
                   IconWarning, BtnOk);
        colourAmount(true);
        return;
    } else {
        colourAmount(false);
    }
    // The same seven values as rewriteRow, but with what was typed, and with the centre of the
    // chosen manager instead of the row's. The row stays selected.
    QStringList a{Text(m_shownRow, L("ID")), L("S"), m_editActId.trimmed(), MOggetto->GetMLText().trimmed(), amount.toWireText(),
                  fieldText(CfRespDett, "CODCDR"), Ses()};
    if (!callRewrite(a))
        return; // what was typed stays, in "MODIFICA"
    m_detailMode = table::ModeRicerca;
    refreshData();
    UpdateControls();
    emit stateChanged();
}

// A closed or empty data set and an unknown column all give an empty text, so callers need no
// tests of their own.
QString TFrameGenera::fieldText(TDataSet* d, const char* field)
{
    TField* f = d && d->active() && !d->isEmpty() ? d->findField(L(field)) : nullptr;
    return f ? f->asString() : QString();
}

void TFrameGenera::BtnModificaFatClick()
{
    if (m_invoiceMode != table::ModeRicerca || m_generated || m_shownInvoice.isEmpty())
        return;
    loadInvoice();
    setInvoiceMode(table::ModeModifica);
}

void TFrameGenera::BtnAnnullaFatClick()
{
    setInvoiceMode(table::ModeRicerca);
    if (!m_shownInvoice.isEmpty())
        loadInvoice();
}

// Writes the typed share of the invoice. Zero is refused because it would not be an amount but a
// removal: an invoice with IMPFIN 0 is listed on the left, and that is the task of the "<" button.
// When the server refuses, the editor stays open with what was typed.
void TFrameGenera::BtnConfermaFatClick()
{
    if (m_invoiceMode != table::ModeModifica || m_shownInvoice.isEmpty())
        return;
    BtnConfermaFat->setFocus();
    const Amount amount = EdtImportoFat->GetAmount();
    if (amount.isZero()) {
        ShowMsgDlg(caption(), tr("Attenzione : Campi obbligatori non inseriti o errati") + L(" (") + LbImpFatt->text() + L(")"), IconWarning,
                   BtnOk | BtnDettagli);
        return;
    }
    if (!setInvoiceAmount(Text(m_shownInvoice, L("IDGENFATFIN")), amount.toWireText()))
        return;
    m_invoiceMode = table::ModeRicerca;
    afterMove();
}

void TFrameGenera::LblAttoClick()
{
    movements::TDMGestGenerale* g = General();
    if (!g || m_detailMode != table::ModeModifica)
        return;
    // The centre goes into the filter's text, so it is used only when it reads as a number, and
    // then as that number rather than as the text itself. Acts without a centre are offered too.
    bool digits = false;
    m_editNumCdr.trimmed().toLongLong(&digits);
    if (digits)
        g->CfAtti->setFilterSql(L("(NUMCDR = %1 OR NUMCDR IS NULL)").arg(m_editNumCdr.trimmed().toLongLong()));
    qint64 id = 0;
    if (movements::TFormDlgAtti::ShowForm(id) != 1 || id == 0)
        return;
    if (!g->CfAtti->active())
        IgnoreErrors([g] { g->CfAtti->open(); });
    // The locate makes the chosen act current in the list, from which manager, subject and text
    // are then read. If it is not found the edits keep their values.
    if (!g->CfAtti->active() || !g->CfAtti->locate(L("IDATTO"), id))
        return;
    // Only the editor changes here; the row is written by BtnConfermaDettClick. The manager and
    // the subject of the row are replaced by those of the act.
    m_editActId = QString::number(id);
    EdtLkResp->SetText(fieldText(g->CfAtti, "CODRESP"));
    MOggetto->SetMLText(fieldText(g->CfAtti, "OGGETTO"));
    MAtto->SetMLText(fieldText(g->CfAtti, "DESESTESA"));
}

// Copies the act of the row shown to all the selected rows, after asking. Prepare switches
// `duplicates` off for collection orders. It works from stored values, so it waits until the
// detail editor is closed.
void TFrameGenera::BtnDuplicaAttoClick()
{
    if (!m_run.duplicates || m_detailMode != table::ModeRicerca || m_generated)
        return;
    if (ShowMsgDlg(caption(), tr("Attenzione.Verranno sostituiti gli atti dei dettagli selezionati con quello corrente.Vuoi procedere?"),
                   IconWarning, BtnOk | BtnAnnulla) != ResultOk)
        return;
    // one call on the session's selected rows; the server refuses a missing act
    QStringList a{m_editActId.trimmed(), Ses()};
    if (Call("PkGestSpeseImp", "fnCFGeneraLiqMandAttoUpd", a))
        afterMove();
}

// The same for the subject: the text sent is the one in the memo, which outside the edit mode is
// that of the row shown.
void TFrameGenera::BtnDuplicaOggClick()
{
    if (!m_run.duplicates || m_detailMode != table::ModeRicerca || m_generated)
        return;
    if (ShowMsgDlg(caption(), tr("Attenzione.Verranno sostituiti gli oggetti dei dettagli selezionati con quello corrente.Vuoi procedere?"),
                   IconWarning, BtnOk | BtnAnnulla) != ResultOk)
        return;
    QStringList a{MOggetto->GetMLText().trimmed(), Ses()};
    if (Call("PkGestSpeseImp", "fnCFGeneraLiqMandOggUpd", a))
        afterMove();
}

void TFrameGenera::LblCodGestClick()
{
    if (!m_run.paymentOrders || m_confirmed)
        return;
    // The dialog works on copies, so leaving it without accepting changes nothing. The code is
    // sent only by the confirmation, which is why it can still be changed after the generation and
    // until then.
    QString code = m_codGest, description;
    if (movements::TFormDlgCodGest::ShowForm(m_idCapitolo, m_idImp, revenueHost() ? L("E") : L("S"), revenueHost() ? L("REV") : L("MAN"), code,
                                             description) != 1)
        return;
    m_codGest = code.trimmed();
    m_desCodGest = description.trimmed();
    showManagementCode();
}

void TFrameGenera::LblBolloLnkClick()
{
    if (!m_run.paymentOrders || m_confirmed)
        return;
    QString stamp = m_stamp, charge;
    if (movements::TFormBolloMand::ShowFormBollo(false, stamp, charge) != 1)
        return;
    // Also kept for later runs, which start from it when the option gives no value of its own.
    m_stamp = g_stamp = stamp;
    showStamp();
}

// Opens the look-up over the managers of the row's centre. The parameter names the edit that takes
// the chosen CODRESP; changing that edit then updates the combo through linkManager. Without an
// open expenditure form the caption and user of the last look-up are used.
void TFrameGenera::LblRespClick()
{
    if (m_detailMode != table::ModeModifica)
        return;
    TFormGestSpesa* form = TFormGestSpesa::instance();
    table::TPar par;
    par.AddParam(EdtLkResp->objectName(), L("CODRESP"), QString(), L("OUT"));
    table::ShowLookUp(window(), par, DSRespDett, form ? form->FormCaption : table::LastLookUpCaption(),
                      form ? form->FormUser : table::LastLookUpUser());
}

void TFrameGenera::BtnDettagliCredClick()
{
    const QString party = Text(m_shownRow, L("IDCREDDEB"));
    if (!party.isEmpty())
        creditors::TFormDettCredDeb::ShowForm(Session(), Proc(), party, this);
}

QColor TFrameGenera::OverAvailabilityColor() { return controls::ColorNotFound; }

// --- enabling -------------------------------------------------------------------------------------------

void TFrameGenera::UpdateControls()
{
    // Sets every button and edit from the modes, the view, the flags and the row counts, without
    // remembering anything itself. It has to be called after each change to one of them; the
    // handlers repeat the main conditions on their own.
    const bool browsing = m_detailMode == table::ModeRicerca, editing = !browsing;
    const bool invoiceBrowsing = m_invoiceMode == table::ModeRicerca;
    const bool open = !m_view.isEmpty();
    const int left = rowCount(CfGeneraN), right = rowCount(CfGeneraS);
    const bool choosing = open && !m_generated;
    EdtData->setEnabled(browsing && choosing);
    BtnModificaDett->setEnabled(browsing && right > 0 && choosing && !m_shownRow.isEmpty());
    BtnAnnullaDett->setEnabled(editing);
    BtnConfermaDett->setEnabled(editing);
    // Locked while either editor is open: another node would load its own values over what is
    // being typed.
    TreeS->setEnabled(browsing && invoiceBrowsing);
    for (QWidget* w : std::initializer_list<QWidget*>{LblLkAtto, LblResp, MAtto, EdtLkResp, EdtResp, MOggetto, EdtImporto})
        w->setEnabled(editing);
    // enabling or disabling gives the edit its plain colour back: an amount above the availability stays red
    if (m_amountOver)
        colourAmount(true);
    MAtto->setReadOnly(true);
    BtnDuplicaAtto->setVisible(m_run.duplicates);
    BtnDuplicaOgg->setVisible(m_run.duplicates);
    BtnDuplicaAtto->setEnabled(browsing && choosing);
    BtnDuplicaOgg->setEnabled(browsing && choosing);
    const bool moves = browsing && invoiceBrowsing && choosing;
    BtnSelezionaTutti->setEnabled(moves && left > 0);
    BtnSeleziona->setEnabled(moves && left > 0);
    BtnDeseleziona->setEnabled(moves && right > 0);
    BtnAnnullaSelezione->setEnabled(moves && right > 0);
    // One row is enough for a single movement, separate ones need two, as GenerateClick also
    // requires.
    BtnGenU->setEnabled(browsing && invoiceBrowsing && right >= 1);
    BtnGenD->setEnabled(browsing && invoiceBrowsing && right >= 2);
    // The two pairs exclude each other: first the generation buttons, after generating Conferma
    // and Annulla, and after the confirmation neither, since there is nothing left to do.
    BtnGenU->setVisible(!m_generated);
    BtnGenD->setVisible(!m_generated);
    BtnConferma->setVisible(m_generated && !m_confirmed);
    BtnAnnullaGen->setVisible(m_generated && !m_confirmed);
    BtnModificaFat->setEnabled(invoiceBrowsing && !m_generated && !m_shownInvoice.isEmpty());
    BtnAnnullaFat->setEnabled(!invoiceBrowsing);
    BtnConfermaFat->setEnabled(!invoiceBrowsing);
    EdtImportoFat->setEnabled(!invoiceBrowsing);
    for (QWidget* w : std::initializer_list<QWidget*>{LblBolloLnk, LblBollo, LblCodGest, LCodGest})
        w->setVisible(m_run.paymentOrders);
    LblDestLnk->setVisible(revenueHost());
    LblDest->setVisible(revenueHost());
    if (StatusBar->PanelCount() > 1)
        StatusBar->Panel(1)->setText(m_detailMode);
}

// --- layout and captions ------------------------------------------------------------------------------------

void TFrameGenera::buildUi()
{
    const bool liq = liquidationHost();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 0);

    GBDatiTestata = new QGroupBox(this);
    GBDatiTestata->setObjectName(L("GBDatiTestata"));
    auto* head = new QGridLayout(GBDatiTestata);
    head->setContentsMargins(6, 4, 6, 4);
    head->setVerticalSpacing(2);
    int col = 0;
    // Takes `col` by reference from the enclosing function: the assignments between the calls move
    // the following captions to another pair of columns, so their order matters.
    auto headField = [&](QLabel*& caption, QLabel*& value, const char* captionName, const char* valueName,
                         int row, int span = 1) {
        caption = table::NewLabel(GBDatiTestata, captionName);
        value = table::NewLabel(GBDatiTestata, valueName);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        head->addWidget(caption, row, col);
        head->addWidget(value, row, col + 1, 1, span);
    };
    headField(m_capEser, LEser, "LblEser", "LEser", 0);
    headField(m_capAtto, LAtto, "LblAttoTest", "LAtto", 1, 5);
    headField(m_capOggetto, LOggetto, "LblOggettoTest", "LOggetto", 2, 5);
    col = 2;
    headField(m_capNumero, LNumero, "LblNumero", "LNumero", 0);
    col = 4;
    headField(m_capData, LData, "LblData", "LData", 0);
    col = 6;
    headField(m_capImpIni, LImpIni, "LblImpIni", "LImpIni", 0);
    headField(m_capCentro, LCentro, "LblCentro", "LCentro", 1);
    headField(m_capResp, LResp, "LblRespTest", "LResp", 2);
    col = 0;
    headField(m_capCapitolo, LCapitolo, "LblCapitolo", "LCapitolo", 3, 7);
    head->setColumnStretch(5, 1);
    outer->addWidget(GBDatiTestata);
    // The liquidation wizard hides this box, but its labels are still filled by loadHeader.
    GBDatiTestata->setVisible(!liq);

    auto* trees = new QGridLayout;
    LblTreeN = table::NewLabel(this, "LblCredN");
    LblTreeS = table::NewLabel(this, "LblCredS");
    TreeN = new controls::TCVDBTreeView(this);
    TreeS = new controls::TCVDBTreeView(this);
    const bool rev = revenueHost();
    TreeN->setObjectName(liq ? L("DBTreeCredLiqN") : L("DBTreeDebN"));
    TreeS->setObjectName(liq ? L("DBTreeCredLiqS") : L("DBTreeDebS"));
    // Both trees get two levels over the same calculated column: the detail rows, and under each
    // its invoices from the linked list.
    TreeN->SetDataSource(DSGeneraN, {kNodeText});
    TreeN->AddLevel(DSGenFatFinN, {kNodeText});
    TreeS->SetDataSource(DSGeneraS, {kNodeText});
    TreeS->AddLevel(DSGenFatFinS, {kNodeText});
    for (controls::TCVDBTreeView* tree : {TreeN, TreeS}) {
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        tree->setMinimumHeight(160);
        // a selection holds nodes of one level only
        connect(tree, &QTreeWidget::itemSelectionChanged, this, [tree] {
            // The current node sets the level. If a row and an invoice end up chosen together,
            // only the current node stays selected, so the move handlers never get a row along
            // with one of its own invoices.
            QTreeWidgetItem* current = tree->currentItem();
            if (!current)
                return;
            const int level = tree->NodeOf(current).level;
            const QList<QTreeWidgetItem*> chosen = tree->selectedItems();
            for (QTreeWidgetItem* item : chosen)
                if (tree->NodeOf(item).level != level) {
                    // clearSelection would fire this same handler again while it is still running,
                    // hence the block.
                    const QSignalBlocker block(tree);
                    tree->clearSelection();
                    current->setSelected(true);
                    break;
                }
        });
    }
    connect(TreeS, &QTreeWidget::currentItemChanged, this, [this] {
        SelectedNodeChanged();
        UpdateControls();
    });
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    BtnSelezionaTutti = MoveButton(this, "BtnSelezionaTutti", ">>");
    BtnSeleziona = MoveButton(this, "BtnSeleziona", ">");
    BtnDeseleziona = MoveButton(this, "BtnDeseleziona", "<");
    BtnAnnullaSelezione = MoveButton(this, "BtnAnnullaSelezione", "<<");
    for (QToolButton* b : {BtnSelezionaTutti, BtnSeleziona, BtnDeseleziona, BtnAnnullaSelezione})
        moves->addWidget(b);
    moves->addStretch();
    trees->addWidget(LblTreeN, 0, 0);
    trees->addWidget(LblTreeS, 0, 2);
    trees->addWidget(TreeN, 1, 0);
    trees->addLayout(moves, 1, 1);
    trees->addWidget(TreeS, 1, 2);
    trees->setColumnStretch(0, 1);
    trees->setColumnStretch(2, 1);
    outer->addLayout(trees, 1);
    LblTreeN->setVisible(liq);
    LblTreeS->setVisible(liq);

    auto* lower = new QHBoxLayout;
    auto* left = new QGridLayout;
    LblDataGen = table::NewLabel(this, "LblDataGen");
    EdtData = new controls::TCVDBDateTime(this);
    EdtData->setObjectName(rev ? L("EdtDataRev") : liq ? L("EdtDataLiq") : L("EdtDataMan"));
    LblBolloLnk = LinkLabel(this, "LblBolloLnk");
    LblBollo = table::NewLabel(this, "LblBollo");
    LblCodGest = LinkLabel(this, "LblCodGest");
    LCodGest = table::NewLabel(this, "LCodGest");
    LblDestLnk = LinkLabel(this, "LblDestLnk");
    LblDest = table::NewLabel(this, "LblDest");
    // The page does not know how a destination is chosen: it asks the host, which answers through
    // SetDestination. After the confirmation the link does nothing.
    connect(LblDestLnk, &QLabel::linkActivated, this, [this] {
        if (!m_confirmed)
            emit destinationRequested();
    });
    LblDispTot = table::NewLabel(this, "LblDispTot");
    LTotDisp = table::NewLabel(this, "LTotDisp");
    LTotLiqMand = table::NewLabel(this, "LTotLiqMand");
    LTotManEmesse = table::NewLabel(this, "LTotManEmesse");
    for (QLabel* l : {LTotDisp, LTotManEmesse})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(LblBolloLnk, &QLabel::linkActivated, this, [this] { LblBolloLnkClick(); });
    connect(LblCodGest, &QLabel::linkActivated, this, [this] { LblCodGestClick(); });
    left->addWidget(LblDataGen, 0, 0);
    left->addWidget(EdtData, 0, 1);
    left->addWidget(LblBolloLnk, 1, 0);
    left->addWidget(LblBollo, 1, 1);
    left->addWidget(LblCodGest, 2, 0);
    left->addWidget(LCodGest, 2, 1);
    left->addWidget(LblDispTot, 3, 0);
    left->addWidget(LTotDisp, 3, 1);
    left->addWidget(LTotLiqMand, 4, 0);
    left->addWidget(LTotManEmesse, 4, 1);
    left->addWidget(LblDestLnk, 5, 0);
    left->addWidget(LblDest, 5, 1);
    left->setRowStretch(6, 1);
    auto* gen = new QHBoxLayout;
    BtnGenU = NamedButton(this, rev ? L("BtnGenRevU") : liq ? L("BtnGenLiqU") : L("BtnGenManU"));
    BtnGenD = NamedButton(this, rev ? L("BtnGenRevD") : liq ? L("BtnGenLiqD") : L("BtnGenManD"));
    BtnConferma = NamedButton(this, liq ? L("BtnConfermaLiq") : L("BtnConferma"));
    BtnAnnullaGen = NamedButton(this, rev ? L("BtnAnnullaRev") : liq ? L("BtnAnnullaLiq") : L("BtnAnnullaMan"));
    for (QPushButton* b : {BtnGenU, BtnGenD, BtnConferma, BtnAnnullaGen})
        gen->addWidget(b);
    auto* leftBox = new QVBoxLayout;
    leftBox->addLayout(left);
    leftBox->addLayout(gen);
    lower->addLayout(leftBox);

    PCDettagli = new QStackedWidget(this);
    PCDettagli->setObjectName(L("PCDettagli"));
    TSDettaglio = new QWidget(PCDettagli);
    TSDettaglio->setObjectName(L("TSDettaglio"));
    auto* dettBox = new QVBoxLayout(TSDettaglio);
    dettBox->setContentsMargins(0, 0, 0, 0);
    GBCreditore = new QGroupBox(TSDettaglio);
    GBCreditore->setObjectName(L("GBCreditore"));
    auto* cred = new QGridLayout(GBCreditore);
    m_capNominativo = table::NewLabel(GBCreditore, "LblNominativo");
    LNominativo = table::NewLabel(GBCreditore, "LNominativo");
    BtnDettagliCred = NamedButton(GBCreditore, L("BtnDettagliCred"));
    LblLkAtto = LinkLabel(GBCreditore, "LblLkAtto");
    MAtto = new controls::TCVMemo(GBCreditore);
    MAtto->setObjectName(L("MAtto"));
    MAtto->SetMultiLanguage(true);
    MAtto->setFixedHeight(40);
    LblResp = LinkLabel(GBCreditore, "LblResp");
    EdtLkResp = new controls::TCVEdit(GBCreditore);
    EdtLkResp->setObjectName(rev ? L("EdtLkRespRev") : liq ? L("EdtLkRespLiq") : L("EdtLkRespMan"));
    EdtLkResp->SetMandatory(true);
    EdtLkResp->SetLookupSource(DSRespDett);
    EdtLkResp->SetLookupField(L("CODRESP"));
    EdtLkResp->setMaximumWidth(60);
    EdtResp = new controls::TCVDBLookupCombo(GBCreditore);
    EdtResp->setObjectName(liq ? L("EdtRespLiq") : L("EdtResp"));
    EdtResp->SetLookupTable(DSRespDett);
    EdtResp->SetLookupField(L("CODRESP"));
    EdtResp->SetSelected({L("DESRESP\t40\tResponsabile")});
    // Placed after both the code edit and the combo exist, because it connects their signals.
    linkManager();
    LblOggettoDett = table::NewLabel(GBCreditore, "LblOggettoDett");
    MOggetto = new controls::TCVMemo(GBCreditore);
    MOggetto->setObjectName(L("MOggetto"));
    MOggetto->SetMultiLanguage(true);
    MOggetto->setFixedHeight(40);
    LblImporto = table::NewLabel(GBCreditore, "LblImporto");
    EdtImporto = new controls::TCVCurrencyEdit(GBCreditore);
    EdtImporto->setObjectName(L("EdtImporto"));
    EdtImporto->SetMandatory(true);
    LblTotFatt = table::NewLabel(GBCreditore, "LblTotFatt");
    EdtTotFatt = new controls::TCVCurrencyEdit(GBCreditore);
    EdtTotFatt->setObjectName(L("EdtTotFatt"));
    // Never editable: it shows the total of the row's invoices in the generation, as computed by
    // the server.
    EdtTotFatt->SetEnabled(false);
    BtnDuplicaAtto = MoveButton(GBCreditore, "BtnDuplicaAtto", "=");
    BtnDuplicaOgg = MoveButton(GBCreditore, "BtnDuplicaOgg", "=");
    cred->addWidget(m_capNominativo, 0, 0);
    cred->addWidget(LNominativo, 0, 1, 1, 2);
    cred->addWidget(BtnDettagliCred, 0, 3);
    cred->addWidget(LblLkAtto, 1, 0);
    cred->addWidget(MAtto, 1, 1, 1, 2);
    cred->addWidget(BtnDuplicaAtto, 1, 3);
    cred->addWidget(LblResp, 2, 0);
    cred->addWidget(EdtLkResp, 2, 1);
    cred->addWidget(EdtResp, 2, 2);
    cred->addWidget(LblOggettoDett, 3, 0);
    cred->addWidget(MOggetto, 3, 1, 1, 2);
    cred->addWidget(BtnDuplicaOgg, 3, 3);
    cred->addWidget(LblImporto, 4, 0);
    cred->addWidget(EdtImporto, 4, 1, 1, 2);
    cred->addWidget(LblTotFatt, 5, 0);
    cred->addWidget(EdtTotFatt, 5, 1, 1, 2);
    cred->setColumnStretch(2, 1);
    auto* credButtons = new QHBoxLayout;
    BtnModificaDett = NamedButton(TSDettaglio, L("BtnModificaCred"));
    BtnAnnullaDett = NamedButton(TSDettaglio, L("BtnAnnullaCred"));
    BtnConfermaDett = NamedButton(TSDettaglio, L("BtnConfermaCred"));
    credButtons->addStretch();
    for (QPushButton* b : {BtnModificaDett, BtnAnnullaDett, BtnConfermaDett})
        credButtons->addWidget(b);
    dettBox->addWidget(GBCreditore);
    dettBox->addLayout(credButtons);

    TSFatture = new QWidget(PCDettagli);
    TSFatture->setObjectName(L("TSFatture"));
    auto* fatBox = new QVBoxLayout(TSFatture);
    fatBox->setContentsMargins(0, 0, 0, 0);
    GBFattura = new QGroupBox(TSFatture);
    GBFattura->setObjectName(L("GBFattura"));
    auto* fat = new QGridLayout(GBFattura);
    auto fatField = [&](QLabel*& caption, QLabel*& value, const char* captionName, const char* valueName,
                        int row, int column) {
        caption = table::NewLabel(GBFattura, captionName);
        value = table::NewLabel(GBFattura, valueName);
        fat->addWidget(caption, row, column);
        fat->addWidget(value, row, column + 1);
    };
    fatField(m_capNumFat, LNumFat, "LblNumFat", "LNumFat", 0, 0);
    fatField(m_capDtaFat, LDtaFat, "LblDtaFat", "LDtaFat", 0, 2);
    fatField(m_capNumProt, LNumProt, "LblNumProt", "LNumProt", 1, 0);
    fatField(m_capDtaScad, LDtaScad, "LblDtaScad", "LDtaScad", 1, 2);
    fatField(m_capImpFatt, LImpFatt, "LblImpFattura", "LImpFatt", 2, 0);
    fatField(LbImpDaFat, LDaLiquidare, "LbImpDaFat", "LDaLiquidare", 2, 2);
    fatField(m_capCredFat, LCredFat, "LblCredFat", "LCredFat", 3, 0);
    LbImpFatt = table::NewLabel(GBFattura, "LbImpFatt");
    EdtImportoFat = new controls::TCVCurrencyEdit(GBFattura);
    EdtImportoFat->setObjectName(L("EdtImportoFat"));
    EdtImportoFat->SetMandatory(true);
    fat->addWidget(LbImpFatt, 4, 0);
    fat->addWidget(EdtImportoFat, 4, 1);
    m_capNote = table::NewLabel(GBFattura, "LblNote");
    MNote = new controls::TCVMemo(GBFattura);
    MNote->setObjectName(L("MNote"));
    MNote->SetMultiLanguage(true);
    MNote->setReadOnly(true);
    MNote->setFixedHeight(40);
    fat->addWidget(m_capNote, 5, 0);
    fat->addWidget(MNote, 5, 1, 1, 3);
    fat->setColumnStretch(3, 1);
    auto* fatButtons = new QHBoxLayout;
    BtnModificaFat = NamedButton(TSFatture, L("BtnModificaFat"));
    BtnAnnullaFat = NamedButton(TSFatture, L("BtnAnnullaFat"));
    BtnConfermaFat = NamedButton(TSFatture, L("BtnConfermaFat"));
    fatButtons->addStretch();
    for (QPushButton* b : {BtnModificaFat, BtnAnnullaFat, BtnConfermaFat})
        fatButtons->addWidget(b);
    fatBox->addWidget(GBFattura);
    fatBox->addLayout(fatButtons);

    PnlDettEmpty = new QWidget(PCDettagli);
    PnlDettEmpty->setObjectName(L("PnlDettEmpty"));
    auto* emptyBox = new QVBoxLayout(PnlDettEmpty);
    m_emptyText = table::NewLabel(PnlDettEmpty, "LblDettEmpty");
    m_emptyText->setAlignment(Qt::AlignCenter);
    emptyBox->addWidget(m_emptyText);
    PCDettagli->addWidget(TSDettaglio);
    PCDettagli->addWidget(TSFatture);
    PCDettagli->addWidget(PnlDettEmpty);
    PCDettagli->setCurrentWidget(PnlDettEmpty);
    lower->addWidget(PCDettagli, 1);
    outer->addLayout(lower);

    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    StatusBar->AddPanel(L("Autorizzazione"), 200);
    // UpdateControls writes the detail mode into this second panel, and retranslateUi writes the
    // page's title into the first.
    StatusBar->AddPanel(L("Stato"), 0);
    StatusBar->setSizeGripEnabled(false);
    outer->addWidget(StatusBar);

    connect(BtnSelezionaTutti, &QToolButton::clicked, this, [this] { BtnSelezionaTuttiClick(); });
    connect(BtnSeleziona, &QToolButton::clicked, this, [this] { BtnSelezionaClick(); });
    connect(BtnDeseleziona, &QToolButton::clicked, this, [this] { BtnDeselezionaClick(); });
    connect(BtnAnnullaSelezione, &QToolButton::clicked, this, [this] { BtnAnnullaSelezioneClick(); });
    connect(BtnGenU, &QPushButton::clicked, this, [this] { GenerateClick(false); });
    connect(BtnGenD, &QPushButton::clicked, this, [this] { GenerateClick(true); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaGenClick(); });
    connect(BtnAnnullaGen, &QPushButton::clicked, this, [this] { BtnAnnullaGenClick(); });
    connect(BtnModificaDett, &QPushButton::clicked, this, [this] { BtnModificaDettClick(); });
    connect(BtnAnnullaDett, &QPushButton::clicked, this, [this] { BtnAnnullaDettClick(); });
    connect(BtnConfermaDett, &QPushButton::clicked, this, [this] { BtnConfermaDettClick(); });
    connect(BtnModificaFat, &QPushButton::clicked, this, [this] { BtnModificaFatClick(); });
    connect(BtnAnnullaFat, &QPushButton::clicked, this, [this] { BtnAnnullaFatClick(); });
    connect(BtnConfermaFat, &QPushButton::clicked, this, [this] { BtnConfermaFatClick(); });
    connect(LblLkAtto, &QLabel::linkActivated, this, [this] { LblAttoClick(); });
    connect(LblResp, &QLabel::linkActivated, this, [this] { LblRespClick(); });
    connect(BtnDuplicaAtto, &QToolButton::clicked, this, [this] { BtnDuplicaAttoClick(); });
    connect(BtnDuplicaOgg, &QToolButton::clicked, this, [this] { BtnDuplicaOggClick(); });
    connect(BtnDettagliCred, &QPushButton::clicked, this, [this] { BtnDettagliCredClick(); });
}

// The manager's code and its combo follow each other.
void TFrameGenera::linkManager()
{
    // Shared by the two handlers to stop the echo: setting the combo from the edit would otherwise
    // fire the combo's own handler, which would write to the edit again. A shared pointer keeps
    // the flag alive as long as either connection does.
    auto syncing = std::make_shared<bool>(false);
    connect(EdtLkResp, &QLineEdit::textChanged, this, [this, syncing] {
        if (*syncing)
            return;
        *syncing = true;
        const QString code = EdtLkResp->GetText().trimmed();
        // A code that is not among the centre's managers empties the combo but stays in the edit,
        // so the user can go on typing.
        EdtResp->SetLookupValue(!code.isEmpty() && CfRespDett->active() && CfRespDett->locate(L("CODRESP"), code) ? code : QString());
        *syncing = false;
    });
    connect(EdtResp, &controls::TCVDBLookupCombo::OnChange, this, [this, syncing] {
        // An empty combo is ignored, otherwise clearing it for an unknown or partial code would
        // wipe what is being typed.
        if (*syncing || EdtResp->LookupValue().isEmpty())
            return;
        *syncing = true;
        EdtLkResp->SetText(EdtResp->LookupValue());
        *syncing = false;
    });
}

// Sets all captions from the host, the run and the language. Prepare calls it as well, because the
// same page speaks of liquidations or of orders depending on the run.
void TFrameGenera::retranslateUi()
{
    const bool liq = liquidationHost();
    const bool orders = m_run.paymentOrders;
    GBDatiTestata->setTitle(m_run.fromLiquidation ? tr(" Dati della liquidazione ") : tr(" Dati dell'impegno "));
    m_capEser->setText(tr("Esercizio :"));
    m_capNumero->setText(tr("Numero :"));
    m_capData->setText(tr("Data :"));
    m_capAtto->setText(tr("Atto"));
    m_capOggetto->setText(tr("Oggetto"));
    m_capImpIni->setText(tr("Importo :"));
    m_capCentro->setText(tr("Centro :"));
    m_capResp->setText(tr("Resp. :"));
    m_capCapitolo->setText(tr("Capitolo :"));
    LblTreeN->setText(tr("CREDITORI CON DISPONIBILITA' A LIQUIDARE"));
    LblTreeS->setText(tr("CREDITORI DA LIQUIDARE"));
    LblDataGen->setText(liq ? tr("Data generazione") : tr("Data generazione "));
    LblBolloLnk->setText(LinkCaption(tr("Bollo"), true));
    LblCodGest->setText(LinkCaption(tr("Cod. Gest."), true));
    LblCodGest->setToolTip(tr("Modifica Codice Gestionale"));
    // Gives the label a first caption, since showStamp keeps the text already there when the code
    // is not in the table.
    if (LblBollo->text().isEmpty())
        LblBollo->setText(movements::StampDutyCaptions(movements::StampCaption::ModeLabel).first());
    showStamp();
    LblDispTot->setText(liq || !orders ? tr("Disp. Liquidare") : tr("Disp. da mandare"));
    LTotLiqMand->setText(liq || !orders ? tr("Tot. Liquidazioni") : tr("Tot. Mandati"));
    if (liq) {
        BtnGenU->setText(orders ? tr("Genera Liquidazione e Mandati Unici") : tr("Genera Liquidazione Unica"));
        BtnGenD->setText(orders ? tr("Genera Liquidazione e Mandati Distinti") : tr("Genera Liquidazioni Distinte"));
        BtnAnnullaGen->setText(tr("Abbandona"));
    } else {
        BtnGenU->setText(orders ? tr("Genera mandato unico") : tr("Genera liquidazione unica"));
        BtnGenD->setText(orders ? tr("Genera mandati distinti") : tr("Genera liquidazioni distinte"));
        BtnAnnullaGen->setText(tr("Annulla"));
    }
    BtnConferma->setText(tr("Conferma"));
    GBCreditore->setTitle(liq ? tr("Creditore da liquidare") : tr(" Creditore "));
    m_capNominativo->setText(tr("Creditore"));
    BtnDettagliCred->setText(tr("Dettagli"));
    LblLkAtto->setText(LinkCaption(tr("Atto"), true));
    LblResp->setText(LinkCaption(liq ? tr("Responsabile") : tr("Resp."), true));
    LblOggettoDett->setText(tr("Oggetto"));
    LblImporto->setText(tr("Importo"));
    LblTotFatt->setText(liq ? tr("Totale fatture in liquidazione") : tr("Tot. fatt."));
    EdtTotFatt->setToolTip(tr("Totale fatture in liquidazione/mandato"));
    BtnDuplicaAtto->setToolTip(tr("Duplica l'atto su tutti i dettagli di liquidazione"));
    BtnDuplicaOgg->setToolTip(tr("Duplica l'oggetto su tutti i dettagli di liquidazione "));
    BtnModificaDett->setText(tr("Modifica"));
    BtnAnnullaDett->setText(tr("Annulla"));
    BtnConfermaDett->setText(tr("Conferma"));
    GBFattura->setTitle(liq ? tr("Fattura da liquidare") : tr(" Fattura da liquidare"));
    m_capNumFat->setText(liq ? tr("N° Fattura") : tr("Fat. N° "));
    m_capDtaFat->setText(liq ? tr("Data") : tr("Data "));
    m_capNumProt->setText(liq ? tr("Protocollo N°") : tr("Prot. N° "));
    m_capDtaScad->setText(liq ? tr("Data Scadenza") : tr("Data Scad."));
    m_capImpFatt->setText(liq ? tr("Imp. Fattura") : tr("Importo fattura"));
    m_capCredFat->setText(tr("Creditore"));
    m_capNote->setText(tr("Note"));
    LbImpDaFat->setText(orders && !liq ? tr("Importo da mandare") : tr("Importo da liquidare"));
    LbImpFatt->setText(orders && !liq ? tr("Importo in mandato") : tr("Importo in liquidazione"));
    BtnModificaFat->setText(tr("Modifica"));
    BtnAnnullaFat->setText(tr("Annulla"));
    BtnConfermaFat->setText(tr("Conferma"));
    m_emptyText->setText(tr("Nessun dettaglio selezionato"));
    StatusBar->Panel(0)->setText(orders && !liq ? tr("Gestione Mandati") : tr("Gestione Liquidazioni"));
    LblDestLnk->setText(LinkCaption(tr("Imp. Dest."), true));
    // Collection orders replace some of the texts set above, so this block has to stay after them.
    // A caption changed only in the part above may have no effect for this host.
    if (revenueHost()) {
        GBDatiTestata->setTitle(tr(" Dati dell'accertamento "));
        LblDataGen->setText(tr("Data generazione"));
        LblDispTot->setText(tr("Disp. da riscuotere"));
        LTotLiqMand->setText(tr("Tot. Reversali"));
        BtnGenU->setText(tr("Genera reversale unica"));
        BtnGenD->setText(tr("Genera reversali distinte"));
        GBCreditore->setTitle(tr(" Debitore "));
        m_capNominativo->setText(tr("Debitore"));
        m_capCredFat->setText(tr("Debitore"));
        LblResp->setText(LinkCaption(tr("Responsabile"), true));
        LblTotFatt->setText(tr("Totale fatture in reversale"));
        EdtTotFatt->setToolTip(tr("Totale fatture in reversale"));
        GBFattura->setTitle(tr(" Fattura da liquidare"));
        m_capNumFat->setText(tr("N° Fattura"));
        m_capDtaFat->setText(tr("Data"));
        m_capNumProt->setText(tr("Protocollo N°"));
        m_capDtaScad->setText(tr("Data Scadenza"));
        m_capImpFatt->setText(tr("Imp. Fattura"));
        LbImpDaFat->setText(tr("Importo da reversare"));
        LbImpFatt->setText(tr("Importo in reversale"));
        StatusBar->Panel(0)->setText(tr("Gestione Reversali"));
    }
    // The node texts are calculated fields built with tr and the run's data. They are dropped
    // before the trees are rebuilt, or the trees would show the old wording.
    if (CfGeneraN)
        for (TCVOraQuery* q : {CfGeneraN, CfGeneraS, CfGenFatFinN, CfGenFatFinS})
            q->invalidateCalcFields();
    TreeN->Rebuild();
    TreeS->Rebuild();
}

void TFrameGenera::changeEvent(QEvent* event)
{
    // A language change can arrive before the controls exist; the test on TreeN skips it, and the
    // constructor sets the captions anyway.
    if (event->type() == QEvent::LanguageChange && TreeN)
        retranslateUi();
    QWidget::changeEvent(event);
}

} // namespace corvan::expenditure
