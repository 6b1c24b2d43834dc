// The lists of the expenditure form: the session views the server prepares, the chain of the movement
// heads, the chapter and manager trees, the record counts, the creditor trees with the detail filter,
// the grids' colours and their export.

#include "expenditure/FrmGestSpesa.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/GridColours.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementFormTools.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::expenditure {

namespace form = corvan::movements::form;

namespace {

// Fills and links the data behind the expenditure form, whose FormFunction decides which of three
// movement kinds (commitments, liquidations, payment orders) leads and which ones follow it.
// Commitment queries read views whose names the server returns for the session; the other kinds
// read fixed views. SetChapterTree opens the chapter list and ends in PCVisteChange, which relinks
// the side list to the chapter or the manager, while SetMovementChain writes the three head
// queries and joins them through master sources. When a creditor tree moves, its handler narrows
// the next kind of movement to the selected detail if the filter button is down. Queries are
// closed before their text or condition changes and opened again afterwards.
QString L(const char* s) { return QString::fromUtf8(s); }

// The view name a pkViewForm function returns in its last slot; empty when it failed.
QString SessionView(TCVStoredProc* proc, const char* function, QStringList args)
{
    if (!proc)
        return QString();
    const int slot = int(args.size()) - 1;
    if (!CallStoredFunction(proc, L("pkViewForm"), L(function), args))
        return QString();
    const QString name = args.value(slot).trimmed();
    // a name that reaches the text of a query is an identifier or nothing
    return IsSqlIdentifier(name) ? name : QString();
}

// The last day of the year before the given one, as day/month/year text: "2024" becomes
// "31/12/2023". The year must be numeric text.
QString PreviousYearEnd(const QString& year) { return L("31/12/") + QString::number(year.toInt() - 1); }

} // namespace

// The session code is passed to the server function, and the returned name goes into the chapter
// query of SetChapterTree. An empty result there means an empty query text.
QString TFormGestSpesa::GetChapterView() { return SessionView(proc(), "fnVwFRMCFImpAccCapFlt", {L("S"), GetSessionCode(), L("?")}); }

QString TFormGestSpesa::GetCommitmentView() { return SessionView(proc(), "fnVwFRMImpAccFlt", {L("S"), GetSessionCode(), L("?")}); }

// Unlike GetChapterView, this also passes a date, the end of the year before the chosen one, so
// the result depends on the year and has to be asked for again when the year changes.
QString TFormGestSpesa::GetResidualChapterView()
{
    return SessionView(proc(), "fnVwFRMIdCapConRes", {L("S"), PreviousYearEnd(ChosenYear()), GetSessionCode(), L("?")});
}

QString TFormGestSpesa::GetResidualCommitmentView()
{
    return SessionView(proc(), "fnVwFRMImpAccRes", {L("S"), PreviousYearEnd(ChosenYear()), GetSessionCode(), L("?")});
}

int TFormGestSpesa::ChapterNodeImage(int level, const QVariantHash& values) const
{
    // Only the top level carries an icon; -1 is the answer for every deeper node.
    if (level != 0)
        return -1;
    // Two "S" flags give four icons: both set is 15, FLFONDOPLUR alone 14, FLCOPFPLUR alone 16,
    // neither 3. The test for both must come first, or the single tests would catch that case. A
    // missing value counts as not set.
    const bool fund = values.value(L("FLFONDOPLUR")).toString() == QLatin1String("S");
    const bool covered = values.value(L("FLCOPFPLUR")).toString() == QLatin1String("S");
    if (fund && covered)
        return 15;
    if (fund)
        return 14;
    if (covered)
        return 16;
    return 3;
}

void TFormGestSpesa::SetChapterTree()
{
    // Each branch of the switch must set this, because the query is opened right after it whatever
    // the function.
    TCVOraQuery* list = nullptr;
    switch (FormFunction) {
    case FunctionCommitments: {
        ViewImp = GetCommitmentView();
        const QString chapters = GetChapterView();
        list = m_views->CFImpPEG;
        list->close();
        // A view name cannot be a bound parameter, so it is joined into the text, while the year
        // stays a parameter. Without a view the text is left empty rather than ending in a broken
        // FROM clause.
        list->setSql(chapters.isEmpty() ? QString() : L("SELECT * FROM ") + chapters + L(" WHERE ESER = :ESER"));
        break;
    }
    case FunctionLiquidations:
        ViewLiq = L("VWFRMCFLIQ");
        list = m_views->CFLiqPEG;
        break;
    default:
        ViewMand = L("VWFRMCFMAND");
        list = m_views->CFManPEG;
        break;
    }
    openSafe(list);
    TDataSource* source = FormFunction == FunctionCommitments  ? m_views->DSImpPEG
                          : FormFunction == FunctionLiquidations ? m_views->DSLiqPEG
                                                                 : m_views->DSManPEG;
    DBTreePEG->SetDataSource(source, {L("ESER"), L("UEB"), L("UEB118"), L("CAP"), L("ART"), L("DESANAGRCAP")});
    DBTreeCDR->SetDataSource(m_views->DSResponsabili, {L("CODRESP"), L("DESRESP")});
    // The chapter query is open by now, so the side list that takes its chapter from it can be
    // relinked and opened.
    PCVisteChange();
}

// Rebuilds the three head queries for the current function. For commitments the links run
// commitment, liquidation, payment order; for liquidations both other kinds hang from the
// liquidation; for payment orders the liquidation follows the order and the commitment follows the
// liquidation. A head's master source has to provide the parameter named in its WHERE clause, so
// text and master must be changed together.
void TFormGestSpesa::SetMovementChain()
{
    retranslateUi(); // the page captions follow the function
    TCVOraQuery *imp = m_data->CfImpegni, *liq = m_data->CfLiquidazioni, *man = m_data->CfMandati;
    // All three are closed before any text or master is touched, since a query still open would be
    // tied to the links of the previous function.
    for (TCVOraQuery* q : {imp, liq, man})
        q->close();
    const QString impCols = L("SELECT ") + CommitmentHeadColumns();
    // DISTINCT folds rows that agree in all the selected head columns, so a liquidation that the
    // view returns several times with the same head shows once. Adding a column that differs
    // between those rows would bring the repeats back.
    const QString liqCols = L("SELECT DISTINCT ") + LiquidationHeadColumns();
    switch (FormFunction) {
    case FunctionCommitments: {
        ViewImp = GetCommitmentView();
        const QString view = ViewImp.isEmpty() ? QString() : impCols + L(" FROM ") + ViewImp;
        if (FromInvoice) {
            // the caller's year and number, bound
            imp->setSql(view.isEmpty() ? QString() : view + L(" WHERE ESER = :OPENESER AND NUMIMP = :OPENNUM"));
            // The single commitment is found by the values bound below, so no master may drive
            // this query.
            imp->setMasterSource(nullptr);
            // With no view the text is empty and holds no OPENESER or OPENNUM parameter to bind.
            // The values go in after setSql because the parameters come from that text.
            if (!view.isEmpty()) {
                imp->paramByName(L("OPENESER")).setValue(OpenEser.toLongLong());
                imp->paramByName(L("OPENNUM")).setValue(OpenNum.toLongLong());
            }
        } else {
            imp->setSql(view.isEmpty() ? QString() : view + L(" WHERE ESER = :ESER"));
            // Here the year dataset supplies :ESER, so the head follows the selected year.
            imp->setMasterSource(m_views->DSEser);
        }
        // From here down the chain is the same for both ways of opening: the current commitment
        // gives IDIMP, and the current liquidation gives IDLIQ to the payment orders.
        liq->setSql(liqCols + L(" FROM VWFRMCFLIQPERDETT WHERE IDIMP = :IDIMP ORDER BY ESER, NUMLIQ"));
        liq->setMasterSource(m_data->DSImpegni);
        man->setSql(L("SELECT DISTINCT ") + PaymentOrderHeadColumns(true) +
                    L(" FROM VWFRMCFMANDPERDETT WHERE IDLIQ = :IDLIQ ORDER BY ESER, NUMMAND"));
        man->setMasterSource(m_data->DSLiquidazioni);
        if (FromInvoice) {
            // Opened from an invoice, only the commitment and its own details, variations,
            // invoices and notes are loaded; the liquidation and payment order queries have their
            // text and links but are not opened here.
            for (TDataSet* d : std::initializer_list<TDataSet*>{imp, m_data->CFDettImp, m_data->CFVarImp, m_data->CFFattImp, m_data->CfNoteImp})
                openSafe(d);
        } else {
            for (TDataSet* d : std::initializer_list<TDataSet*>{imp, m_views->CfImpegni, m_data->CFDettImp, m_data->CFVarImp,
                                                                m_data->CFFattImp, m_data->CfNoteImp, liq, man, m_data->CfCodGestMand,
                                                                m_data->CFCodGestImp, m_data->CFMandSost})
                openSafe(d);
        }
        openSafe(m_data->CFImpReimp);
        break;
    }
    case FunctionLiquidations:
        liq->setSql(liqCols + L(" FROM VWFRMCFLIQPERDETT WHERE ESER = :ESER ORDER BY ESER, NUMLIQ"));
        liq->setMasterSource(m_views->DSEser);
        // The direction is reversed here: the liquidation is the head and its IDIMP fetches the
        // one commitment it belongs to. The payment orders hang from the same liquidation, so
        // moving one row in the head updates both sides.
        imp->setSql(impCols + L(" FROM VWFRMCFIMP WHERE IDIMP = :IDIMP"));
        imp->setMasterSource(m_data->DSLiquidazioni);
        man->setSql(L("SELECT DISTINCT ") + PaymentOrderHeadColumns(true) +
                    L(" FROM VWFRMCFMANDPERDETT WHERE IDLIQ = :IDLIQ ORDER BY ESER, NUMMAND"));
        man->setMasterSource(m_data->DSLiquidazioni);
        for (TDataSet* d : std::initializer_list<TDataSet*>{liq, m_views->CfLiquidazioni, m_data->CFDettLiq, m_data->CFFattLiq,
                                                            m_data->CfNoteLiq, imp, m_data->CFImpReimp, man, m_data->CfCodGestMand,
                                                            m_data->CFCodGestImp, m_data->CFMandSost})
            openSafe(d);
        break;
    default: {
        const QString head = L("SELECT ") + PaymentOrderHeadColumns(true) + L(" FROM VWFRMCFMAND");
        // Both year and number are needed to open on one payment order; if either is empty the
        // form falls back to the whole selected year. With "2024" and "15" the query asks for ESER
        // 2024 and NUMMAND 15.
        if (!OpenEser.isEmpty() && !OpenNum.isEmpty()) {
            man->setSql(head + L(" WHERE ESER = :OPENESER AND NUMMAND = :OPENNUM"));
            man->setMasterSource(nullptr);
            man->paramByName(L("OPENESER")).setValue(OpenEser.toLongLong());
            man->paramByName(L("OPENNUM")).setValue(OpenNum.toLongLong());
        } else {
            man->setSql(head + L(" WHERE ESER = :ESER ORDER BY ESER, NUMMAND"));
            man->setMasterSource(m_views->DSEser);
        }
        liq->setSql(liqCols + L(" FROM VWFRMCFLIQPERDETT WHERE IDLIQ = :IDLIQ ORDER BY ESER, NUMLIQ"));
        // The payment order supplies IDLIQ and, further down, that liquidation supplies IDIMP, so
        // the commitment is reached in two steps and has no direct link to the order.
        liq->setMasterSource(m_data->DSMandati);
        imp->setSql(impCols + L(" FROM VWFRMCFIMP WHERE IDIMP = :IDIMP"));
        imp->setMasterSource(m_data->DSLiquidazioni);
        for (TDataSet* d : std::initializer_list<TDataSet*>{man, m_data->CfCodGestMand, m_data->CFCodGestImp, m_data->CFMandSost,
                                                            m_views->CfMandati, m_data->CfDettMan, m_data->CfVarMan, m_data->CFFattMan,
                                                            m_data->CfNoteMan, imp, liq, m_data->CFImpReimp, m_data->CFDettRit,
                                                            m_data->CFDettRitRev})
            openSafe(d);
        break;
    }
    }
    // This list depends on the year alone, so it is linked and opened the same way for every
    // function.
    m_data->CFCollegaReversali->setMasterSource(m_views->DSEser);
    openSafe(m_data->CFCollegaReversali);
    NewImp->setEnabled(FormFunction == FunctionCommitments);
    NewLiq->setEnabled(FormFunction == FunctionLiquidations);
    NewMan->setEnabled(FormFunction == FunctionPaymentOrders);
    // One grid is shown, that of the form's own kind, and the LCont labels below are its mirror
    // image: they appear for the two other kinds.
    DBGridImp->setVisible(FormFunction == FunctionCommitments);
    DBGridLiq->setVisible(FormFunction == FunctionLiquidations);
    DBGridMan->setVisible(FormFunction == FunctionPaymentOrders);
    LContImp->setVisible(FormFunction != FunctionCommitments);
    LContLiq->setVisible(FormFunction != FunctionLiquidations);
    LContMan->setVisible(FormFunction != FunctionPaymentOrders);
}

// Rebuilds the side list for the page now showing, chapters or managers. It can run any number of
// times, because it cuts the condition off the current text before adding the new one, but a list
// whose text is still empty is left alone.
void TFormGestSpesa::PCVisteChange()
{
    BtnResidui->setVisible(FormFunction == FunctionCommitments && PCViste->currentWidget() == TSCapitoli);
    TCVOraQuery* list = FormFunction == FunctionCommitments    ? m_views->CfImpegni
                        : FormFunction == FunctionLiquidations ? m_views->CfLiquidazioni
                                                               : m_views->CfMandati;
    if (!m_data || list->sql().isEmpty())
        return;
    // the list's own text keeps its link to the chapter; the manager page gives it the manager's instead
    QString base = list->sql();
    // Everything from the first " WHERE " on is dropped, including any ORDER BY behind it: "SELECT
    // * FROM V WHERE IDCAPITOLO = :IDCAPITOLO" becomes "SELECT * FROM V". The word must have a
    // space on both sides to be found, and a subquery with its own WHERE ahead of the main one
    // would be cut in the wrong place.
    const int where = base.indexOf(L(" WHERE "), 0, Qt::CaseInsensitive);
    if (where >= 0)
        base = base.left(where);
    list->close();
    // A condition left from the other page must not go on narrowing the new list.
    list->setFilterSql(QString());
    if (PCViste->currentWidget() == TSCapitoli) {
        m_views->CFResponsabili->close();
        // The parameter names must match fields of the chapter query set as master just below.
        // Commitments are tied by IDCAPITOLO alone, while the other two kinds also need the year,
        // under a different name for each.
        const char* link = FormFunction == FunctionCommitments    ? " WHERE IDCAPITOLO = :IDCAPITOLO"
                           : FormFunction == FunctionLiquidations ? " WHERE ESER = :ESERLIQ AND IDCAPITOLO = :IDCAPITOLO"
                                                                  : " WHERE ESER = :ESERMAND AND IDCAPITOLO = :IDCAPITOLO";
        list->setSql(base + L(link));
        list->setMasterSource(FormFunction == FunctionCommitments    ? m_views->DSImpPEG
                              : FormFunction == FunctionLiquidations ? m_views->DSLiqPEG
                                                                     : m_views->DSManPEG);
    } else {
        list->setSql(base + L(" WHERE (CODRESP = :CODRESP) AND (ESER = :ESERSCELTO)"));
        list->setMasterSource(m_views->DSResponsabili);
        // Only CODRESP comes from the manager row. The year has a parameter name of its own and is
        // set by hand, so it keeps this value until the method runs again.
        list->paramByName(L("ESERSCELTO")).setValue(ChosenYear().toLongLong());
        // The managers are opened before the list, which needs a current manager for its CODRESP.
        openSafe(m_views->CFResponsabili);
    }
    openSafe(list);
    // the grid of the function shows the view list unless "Visualizza tutti" is down
    if (!BtnViewAll->isChecked()) {
        if (FormFunction == FunctionCommitments)
            DBGridImp->SetDataSource(BtnResidui->isChecked() ? m_views->DsImpResidui : m_views->DSImpegni);
        else if (FormFunction == FunctionLiquidations)
            DBGridLiq->SetDataSource(m_views->DSLiquidazioni);
        else
            DBGridMan->SetDataSource(m_views->DSMandati);
    }
    UpdateControls();
}

void TFormGestSpesa::yearChosen()
{
    const QString year = ChosenYear();
    // The year dataset is moved first, so that DBLKEserChange finds it on the chosen year. With no
    // year or a closed dataset the row stays where it is, but the change handler still runs.
    if (!year.isEmpty() && m_views->CFEser->active())
        m_views->CFEser->locate(L("ESER"), year.toLongLong());
    DBLKEserChange();
}

// --- record counts ------------------------------------------------------------------------------------

int TFormGestSpesa::CountRows(TDataSet* dataSet, bool withCondition) const { return form::CountRows(dataSet, withCondition); }

// Gives text such as "3 di 25", from the current record number and the count taken with the
// condition. With no rows it returns an empty string instead of a position that does not exist.
QString TFormGestSpesa::RecordPosition(TDataSet* dataSet) const
{
    if (!hasRows(dataSet))
        return QString();
    return QString::number(dataSet->recNo()) + tr(" di ") + QString::number(CountRows(dataSet, true));
}

// Gives text such as "/25", counted without the condition. The dataset only has to be open, so an
// empty one still gets a count, unlike in RecordPosition.
QString TFormGestSpesa::RecordTotal(TDataSet* dataSet) const
{
    if (!dataSet || !dataSet->active())
        return QString();
    return L("/") + QString::number(CountRows(dataSet, false));
}

// --- creditor trees and the detail filter ------------------------------------------------------------------

void TFormGestSpesa::BtnFiltraPerDettaglioClick()
{
    if (PCImpLiqMan->currentWidget() == TSImpegni) {
        refreshKeep(m_data->CFDettImp);
        DbTreeCredImpChange();
    } else if (PCImpLiqMan->currentWidget() == TSLiquidazioni) {
        refreshKeep(m_data->CFDettLiq);
        DBTreeCredLiqChange();
    }
}

namespace {

// The head's own condition with the detail's: added to it on a form of that kind, replacing it otherwise.
void SetDetailCondition(TCVOraQuery* head, const QString& condition, bool add)
{
    head->close();
    head->setFilterSql(add ? table::AppendAndCondition(head->filterSql(), condition) : condition);
}

} // namespace

// Passes the selected commitment detail on to the liquidations. With the filter on and detail 3
// current, the liquidations get NUMDETTIMP = 3. With the filter on but no current detail, neither
// branch runs and the liquidations keep the condition they had.
void TFormGestSpesa::DbTreeCredImpChange()
{
    if (!m_data)
        return;
    const bool filter = BtnFiltraPerDettaglio->isEnabled() && BtnFiltraPerDettaglio->isChecked();
    const QString detail = fieldText(m_data->CFDettImp, "NUMDETTIMP");
    if (filter && !detail.isEmpty()) {
        SetDetailCondition(m_data->CfLiquidazioni, L("NUMDETTIMP = %1").arg(detail.toLongLong()),
                           FormFunction == FunctionLiquidations);
        openSafe(m_data->CfLiquidazioni);
        // Only when liquidations are left does the filter go one step further: the payment orders
        // are reloaded and DBTreeCredLiqChange narrows them to the current liquidation detail.
        if (hasRows(m_data->CfLiquidazioni)) {
            refreshKeep(m_data->CfMandati);
            DBTreeCredLiqChange();
            LConTotLiq->setVisible(FormFunction != FunctionLiquidations);
            LConTotLiq->setText(RecordTotal(m_data->CfLiquidazioni));
        }
    } else if (!filter) {
        if (FormFunction == FunctionLiquidations) {
            // On a liquidation form these rows are the form's own list, so the whole view is
            // restored instead of just emptying the condition.
            BtnViewAllClick();
        } else if (!m_data->CfLiquidazioni->filterSql().isEmpty()) {
            SetDetailCondition(m_data->CfLiquidazioni, QString(), false);
            openSafe(m_data->CfLiquidazioni);
        }
        LConTotLiq->hide();
        LConTotMan->hide();
    }
    if (FormMode != QLatin1String("VISTE")) {
        ShowDetailPage();
        ShowVariationPage();
        ShowInvoicePage();
        UpdatePageTabs();
    }
    // Level 1 holds the variations that setGridColumns adds under each creditor, so choosing one
    // brings its page to the front.
    if (QTreeWidgetItem* item = DbTreeCredImp->currentItem(); item && DbTreeCredImp->NodeOf(item).level == 1)
        PCDettagliImp->setCurrentWidget(TSVariazioniImp);
}

// The same step one link lower, from the liquidation detail to the payment orders. It is run by
// the tree itself and also by DbTreeCredImpChange after the liquidations have been narrowed.
void TFormGestSpesa::DBTreeCredLiqChange()
{
    if (!m_data)
        return;
    const bool filter = BtnFiltraPerDettaglio->isChecked();
    const QString detail = fieldText(m_data->CFDettLiq, "NUMDETTLIQ");
    if (filter && !detail.isEmpty()) {
        SetDetailCondition(m_data->CfMandati, L("NUMDETTLIQ = %1").arg(detail.toLongLong()), FormFunction == FunctionPaymentOrders);
        openSafe(m_data->CfMandati);
        LConTotMan->setVisible(FormFunction == FunctionPaymentOrders);
        LConTotMan->setText(RecordTotal(m_data->CfMandati));
    } else {
        if (FormFunction == FunctionPaymentOrders) {
            BtnViewAllClick();
        } else if (!m_data->CfMandati->filterSql().isEmpty()) {
            SetDetailCondition(m_data->CfMandati, QString(), false);
            openSafe(m_data->CfMandati);
        }
        LConTotMan->hide();
    }
    if (FormMode != QLatin1String("VISTE")) {
        ShowDetailPage();
        ShowInvoicePage();
        UpdatePageTabs();
    }
}

// Payment orders are the end of the chain, so there is no lower list to filter and only the pages
// are brought up to date. In "VISTE" mode it does nothing at all.
void TFormGestSpesa::DBTreeCredManChange()
{
    if (!m_data || FormMode == QLatin1String("VISTE"))
        return;
    ShowDetailPage();
    ShowVariationPage();
    ShowInvoicePage();
    if (QTreeWidgetItem* item = DBTreeCredMan->currentItem(); item && DBTreeCredMan->NodeOf(item).level == 1)
        PCDettagliMan->setCurrentWidget(TSVariazioniMan);
}

// --- grids ------------------------------------------------------------------------------------------------

void TFormGestSpesa::colourGrid(controls::TCVwwDBGrid* grid, bool cancelledRows) { form::ColourMovementGrid(grid, cancelledRows); }

namespace {

void Titles(controls::TCVwwDBGrid* grid, std::initializer_list<std::pair<const char*, const char*>> titles)
{
    form::SetColumnTitles(grid, titles);
}

} // namespace

// Titles, columns and data sources are set separately, and the field names must agree between
// them. A title may name a field its grid does not show, which lets similar grids share one list.
// QT_TRANSLATE_NOOP only marks a text for the translation files and passes it on unchanged, so the
// translation happens later.
void TFormGestSpesa::setGridColumns()
{
    SetCommitmentGridTitles(false);
    Titles(DBGridLiq, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")}, {"NUMLIQ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero")}, {"DTALIQ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")}, {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                       {"CAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cap.")}, {"ART", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Art.")}, {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto")}, {"IMPINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")},
                       {"IMPRES", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Mand. da emettere")}});
    Titles(DBGridMan, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")}, {"NUMMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero")}, {"DTAMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")}, {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                       {"CAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cap.")}, {"ART", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Art.")}, {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto")}, {"IMPINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")},
                       {"DTAANN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Ann.")}, {"NUMDISTINTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Distinta")}});
    for (controls::TCVwwDBGrid* g : {DBGridFattImp, DBGridFattLiq, DBGridFattMan})
        Titles(g, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")}, {"NUMPROT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Protocollo")}, {"NUMFAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Fattura")}, {"DTAFAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                   {"DTASCAD", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Scadenza")}, {"IMPFATT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}, {"IMPFIN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Collegato")}, {"NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note")}});
    // The notes use the same field names as the invoices, but NUMFAT is titled as a note number
    // here, so the two lists of titles cannot be merged.
    for (controls::TCVwwDBGrid* g : {DBGridNoteImp, DBGridNoteLiq, DBGridNoteMan})
        Titles(g, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")}, {"NUMFAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Nota")}, {"DTAFAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")}, {"NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note")},
                   {"IMPFATT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
    Titles(DBGridOrdini, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")}, {"NUMORDINE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero")}, {"DTAORDINE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")}, {"DESORDINE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")},
                          {"IMPTOTORD", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}, {"FLEVASO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Evaso")}});
    Titles(DBGridDettOrd, {{"NUMDETTORD", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Riga")}, {"DESDETTORD", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")}, {"QTADETTORD", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Quantità")},
                           {"IMPUNITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Prezzo unitario")}, {"IMPDETTORD", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
    // Both code fields have the same title because each grid shows only one of them: CODCDC in the
    // first, CODCDCZORAK in the second.
    for (controls::TCVwwDBGrid* g : {DBGridCdC, DBGridCdCZorak})
        Titles(g, {{"CODCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.d.C.")}, {"CODCDCZORAK", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.d.C.")}, {"DESCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")}, {"IMPORTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")},
                   {"PRCIMPORTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "%")}});
    DBGridImp->SetColumns({L("ESER"), L("NUMIMP"), L("DTAIMP"), L("OGGETTO"), L("CAP"), L("ART"), L("DESESTESA"), L("NUMCDR"),
                           L("IMPINI"), L("IMPRES")});
    DBGridLiq->SetColumns({L("ESER"), L("NUMLIQ"), L("DTALIQ"), L("OGGETTO"), L("CAP"), L("ART"), L("DESESTESA"), L("IMPINI"),
                           L("IMPRES")});
    DBGridMan->SetColumns({L("ESER"), L("NUMMAND"), L("DTAMAND"), L("OGGETTO"), L("CAP"), L("ART"), L("DESESTESA"), L("IMPINI"),
                           L("DTAANN"), L("NUMDISTINTA")});
    colourGrid(DBGridImp, false);
    colourGrid(DBGridLiq, false);
    // The flag asks for the colouring of cancelled rows, wanted for payment orders and, below, for
    // invoices, but not for commitments and liquidations.
    colourGrid(DBGridMan, true);
    const struct {
        controls::TCVwwDBGrid* grid;
        TDataSource* source;
    } invoices[] = {{DBGridFattImp, m_data->DSFattImp}, {DBGridFattLiq, m_data->DSFattLiq}, {DBGridFattMan, m_data->DSFattMan}};
    for (const auto& i : invoices) {
        i.grid->SetDataSource(i.source);
        i.grid->SetColumns({L("ESER"), L("NUMPROT"), L("NUMFAT"), L("DTAFAT"), L("DTASCAD"), L("IMPFATT"), L("IMPFIN"), L("NOTE")});
        colourGrid(i.grid, true);
    }
    const struct {
        controls::TCVwwDBGrid* grid;
        TDataSource* source;
    } notes[] = {{DBGridNoteImp, m_data->DSNoteImp}, {DBGridNoteLiq, m_data->DSNoteLiq}, {DBGridNoteMan, m_data->DSNoteMan}};
    for (const auto& n : notes) {
        n.grid->SetDataSource(n.source);
        n.grid->SetColumns({L("ESER"), L("NUMFAT"), L("DTAFAT"), L("NOTE"), L("IMPFATT")});
    }
    DBGridOrdini->SetDataSource(m_data->DSOrdini);
    DBGridOrdini->SetColumns({L("ESER"), L("NUMORDINE"), L("DTAORDINE"), L("DESORDINE"), L("IMPTOTORD"), L("FLEVASO")});
    DBGridDettOrd->SetDataSource(m_data->DSDettOrd);
    DBGridDettOrd->SetColumns({L("NUMDETTORD"), L("DESDETTORD"), L("QTADETTORD"), L("IMPUNITA"), L("IMPDETTORD")});
    DBGridCdC->SetDataSource(m_data->DSDettFinPerCdC);
    DBGridCdC->SetColumns({L("CODCDC"), L("DESCDC"), L("IMPORTO"), L("PRCIMPORTO")});
    DBGridCdCZorak->SetDataSource(m_data->DSDettFinPerCdCZORAK);
    DBGridCdCZorak->SetColumns({L("CODCDCZORAK"), L("DESCDC"), L("IMPORTO"), L("PRCIMPORTO")});
    DbTreeCredImp->SetDataSource(m_data->DSDettImp,
                                 {L("IDCREDDEB"), L("DENOMINAZ"), L("DTAMOV"), L("IMPEGNATO"), L("DISPLIQ"), L("DISPMAND")});
    // This second level is what the tree handler recognises as level 1. Adding another level
    // before it would break that test, and the same holds for the payment order tree below.
    DbTreeCredImp->AddLevel(m_data->DSVarImp, {L("IDCREDDEB"), L("DENOMINAZ"), L("DTAMOV"), L("IMPEGNATO")});
    DBTreeCredLiq->SetDataSource(m_data->DSDettLiq, {L("IDCREDDEB"), L("DENOMINAZ"), L("DTAMOV"), L("IMPINI"), L("DISPMAND")});
    DBTreeCredMan->SetDataSource(m_data->DSDettMan, {L("IDCREDDEB"), L("DENOMINAZ"), L("DTAMOV"), L("TOTMAND"), L("DISPMAND")});
    DBTreeCredMan->AddLevel(m_data->DSVarMan, {L("ESER"), L("DTAMOV"), L("IMPSTORNO")});
    fcDBTreeView1->SetDataSource(m_data->DSDettRit, {controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Ritenute :")), L("IDTIPORIT"), L("DESTIPORIT"), L("IMPRITMAND")});
    fcDBTreeView1->AddLevel(m_data->DSDettRitRev, {L("NUMREV"), L("DTAREV"), L("IMPINI_1")});
    DBGridDettRitRev->SetDataSource(m_data->DSDettRitRev);
    DBGridDettRitRev->SetColumns({L("NUMREV"), L("NUMDETTREV"), L("DTAREV"), L("IMPINI")});
    movements::form::SetColumnTitles(DBGridDettRitRev, {{"NUMREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Reversale")},
                                                        {"NUMDETTREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Dettaglio")},
                                                        {"DTAREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                                                        {"IMPINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
    DBLKEser->SetLookupTable(m_views->DSEser);
    DBLKEser->SetLookupField(L("ESER"));
    // Each entry is field name, width and heading, separated by tabs.
    DBLKEser->SetSelected({L("ESER\t6\tEsercizio")});
    CbDesResp->SetLookupTable(m_views->DsRespImp);
    CbDesResp->SetLookupField(L("CODRESP"));
    CbDesResp->SetSelected({L("DESRESP\t30\tResponsabile")});
    // the movement's centre and manager, shown by their descriptions
    if (movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance())
        for (controls::TCVDBLookupCombo* c : {EdtCdrImp, EdtCDRLiq, EdtCDRMan}) {
            c->SetLookupTable(g->DSCentriResp);
            c->SetLookupField(L("NUMCDR"));
            c->SetSelected({L("DESCDR\t40\tC.d.R.")});
        }
    // a long description must not widen the form past the screen
    for (controls::TCVDBLookupCombo* c : {EdtCdrImp, EdtCDRLiq, EdtCDRMan, EdtRespImp, EdtRespLiq, EdtRespMan}) {
        // With this policy the size hint comes from the minimum length, 12 characters, and not
        // from the longest description in the list.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(12);
    }
    for (controls::TCVDBLookupCombo* c : {EdtRespImp, EdtRespLiq, EdtRespMan}) {
        c->SetLookupTable(m_views->DsRespImp);
        c->SetLookupField(L("CODRESP"));
        c->SetSelected({L("DESRESP\t30\tResponsabile")});
    }
}

void TFormGestSpesa::ExportGrid(ExportFormat format)
{
    // The form's own format type is translated into the one the shared export code expects;
    // whatever is neither Html nor Excel is exported as text. The grid exported is the one
    // CurrentGrid returns at the time of the call.
    const form::ExportFormat kind = format == ExportFormat::Html    ? form::ExportFormat::Html
                                    : format == ExportFormat::Excel ? form::ExportFormat::Excel
                                                                    : form::ExportFormat::Text;
    form::ExportMovementGrid(CurrentGrid(), kind, FormCaption, {ExpHtml, ExpExcel, ExpTesto});
}

} // namespace corvan::expenditure
