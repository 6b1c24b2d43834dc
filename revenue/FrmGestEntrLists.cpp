// The lists of the revenue form: the movements of the chosen year for the mode and the chain that
// links the other kind to them, the chapter and manager trees with their conditions, the detail
// filter of the collection orders, the grids' columns and colours, and their export.

#include "revenue/FrmGestEntr.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SqlText.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmCastellettoCap.h"
#include "revenue/PanelAccertamento.h"
#include "revenue/PanelReversale.h"
#include "revenue/RevenueSearch.h"
#include "revenue/data/DMGestEntrata.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidgetItem>

namespace corvan::revenue {

namespace form = corvan::movements::form;
using movements::BoundCondition;

namespace {

// Fills the form's lists by rewriting the text of their queries. m_baseTexts keeps a base text for
// a query, and openWithCondition builds the text to open from that base plus a bound condition, so
// one condition replaces the last instead of piling onto it. LoadRevenueMovements sets the bases
// and chains the m_data queries through their master sources, in one direction or the other by
// FormMode. Separate from that, the tree handlers narrow the browsing lists of m_views, and the
// detail filter narrows the orders of m_data.
QString L(const char* s) { return QString::fromLatin1(s); }

// The value of a field of the row a tree node stands for.
QString NodeValue(controls::TCVDBTreeView* tree, const char* field)
{
    QTreeWidgetItem* item = tree ? tree->currentItem() : nullptr;
    if (!item)
        return QString();
    const controls::TCVDBTreeView::Node n = tree->NodeOf(item);
    // Only a node at level 0 gives a value. A null tree, no current node or a deeper node gives an
    // empty string, which SpeedButton2Click takes as nothing chosen.
    return n.level == 0 ? n.values.value(L(field)).toString().trimmed() : QString();
}

} // namespace

// --- texts and conditions ------------------------------------------------------------------------------

QString TFormGestEntr::baseText(TCVOraQuery* list)
{
    // The first call for a query stores the SQL it has at that moment, and later calls return that
    // copy even after setSql has changed the query. The first call must therefore come before a
    // condition has been written into the text.
    const auto it = m_baseTexts.constFind(list);
    if (it != m_baseTexts.constEnd())
        return *it;
    m_baseTexts.insert(list, list->sql());
    return list->sql();
}

// This changes the stored text alone; the query keeps its SQL until openWithCondition runs. In the
// assessments mode, for example, browseRev gets a new base and is closed, but LoadRevenueMovements
// does not open it again.
void TFormGestEntr::setBaseText(TCVOraQuery* list, const QString& text) { m_baseTexts.insert(list, text); }

void TFormGestEntr::openWithCondition(TCVOraQuery* list, const BoundCondition& condition)
{
    if (!list)
        return;
    // Starting from the base is what makes conditions replace each other: after the year's
    // condition, opening the same list with OPENESER and OPENNUM leaves no trace of LOADESER in
    // the text.
    const QString base = baseText(list);
    list->close();
    // the parameters keep their values by name across the new text (the tree's, the master's)
    list->setSql(condition.isEmpty() || base.isEmpty() ? base : AddWhereCondition(base, condition.text));
    // The binds are set after the new text because their parameters may exist only in it. A name
    // that the text does not hold is passed over.
    for (auto it = condition.binds.constBegin(); it != condition.binds.constEnd(); ++it)
        if (TParam* p = list->findParam(it.key()))
            p->setValue(it.value());
    openSafe(list);
}

BoundCondition TFormGestEntr::yearCondition() const
{
    BoundCondition c;
    bool ok = false;
    // A chosen year that is not a number leaves the condition empty, and openWithCondition then
    // opens the base text with no restriction on ESER. With "2024" the condition is ESER =
    // :LOADESER, bound to 2024.
    const qlonglong year = ChosenYear().toLongLong(&ok);
    if (ok) {
        c.add(L("ESER = :LOADESER"));
        c.bind(L("LOADESER"), year);
    }
    return c;
}

// --- the movements of the year ------------------------------------------------------------------------------

void TFormGestEntr::LoadRevenueMovements()
{
    // Until the data module and the assessment panel exist, a call does nothing.
    if (!m_data || !PanelAcc)
        return;
    PanelAcc->PCDettagliAcc->setCurrentIndex(0);
    PanelRev->PCDettagliRev->setCurrentIndex(0);
    TCVOraQuery *acc = m_data->CfAccertamenti, *rev = m_data->CfReversali, *browseAcc = m_views->CfAccertamenti,
                *browseRev = m_views->CfReversali;
    const QString accHead = L("SELECT ") + AssessmentHeadColumns() + L(" FROM VWFRMCFACC");
    // the browsing lists take the tree's condition as their filter; their texts select the year's
    setBaseText(browseAcc, accHead);
    browseAcc->close();
    // A browsing list has no master: its parameters get their values from the binds of
    // openWithCondition, not from another list's current row.
    browseAcc->setMasterSource(nullptr);
    setBaseText(browseRev, L("SELECT ") + CollectionOrderHeadColumns(false) + L(" FROM VWFRMCFREV"));
    browseRev->close();
    browseRev->setMasterSource(nullptr);
    // The first member of a group is the head the others belong to. The groups are opened in list
    // order, so the head has to stay in front.
    const QList<TDataSet*> assessmentGroup{acc, m_data->CFDettAcc, m_data->CFVarAcc, m_data->CFFattAcc, m_data->CFNoteAcc};
    const QList<TDataSet*> orderGroup{rev,
                                      m_data->CTQuietanze,
                                      m_data->CfCodGestRev,
                                      m_data->CFCodGestAcc,
                                      m_data->CFRevSost,
                                      m_data->CFDettRev,
                                      m_data->CfVarRev,
                                      m_data->CFFattRev,
                                      m_data->CFNoteRev,
                                      m_data->CfDettRevMand,
                                      m_data->CFMandDaRev};
    // Both groups are closed before the texts and masters change, so that no detail follows a head
    // that is being rebuilt. A group that the chosen branch does not open again stays closed, as
    // the orders' group does when FromOtherForm is set.
    for (TDataSet* d : assessmentGroup + orderGroup)
        d->close();
    if (FormMode == ModeAssessments) {
        setPage(0);
        setBaseText(acc, accHead);
        acc->setMasterSource(nullptr);
        acc->setFilterSql(QString());
        // With OpenEser "2024" and OpenNum "15" both assessment lists are opened on ESER 2024 and
        // NUMACC 15, whatever year the form has chosen. The orders are neither given a new text
        // nor opened in this branch.
        if (FromOtherForm) {
            // the caller's year and number, bound
            BoundCondition one;
            one.add(L("ESER = :OPENESER"));
            one.add(L("NUMACC = :OPENNUM"));
            one.bind(L("OPENESER"), OpenEser.toLongLong());
            one.bind(L("OPENNUM"), OpenNum.toLongLong());
            openWithCondition(browseAcc, one);
            openWithCondition(acc, one);
            for (TDataSet* d : assessmentGroup)
                openSafe(d);
        } else {
            // The assessments open before the orders, because the orders' text below needs the
            // IDACC of the current assessment.
            openWithCondition(acc, yearCondition());
            openWithCondition(browseAcc, yearCondition());
            // the orders of the assessment shown; the detail filter goes on top as their condition
            setBaseText(rev, AddWhereCondition(L("SELECT DISTINCT ") + CollectionOrderHeadColumns(true) +
                                                   L(" FROM VWFRMCFREVPERDETT ORDER BY ESER, NUMREV"),
                                               L("IDACC = :IDACC")));
            // The master has to be in place before the list opens, since :IDACC gets its value
            // from the assessment's row and no bind supplies it.
            rev->setMasterSource(m_data->DSAccertamenti);
            rev->setFilterSql(QString());
            // The empty condition writes the base text into the query as it stands; setBaseText
            // alone would not have done so.
            openWithCondition(rev, {});
            for (TDataSet* d : assessmentGroup + orderGroup)
                openSafe(d);
        }
    } else {
        setPage(1);
        setBaseText(rev, L("SELECT ") + CollectionOrderHeadColumns(true) + L(" FROM VWFRMCFREV WHERE ESER = :ESER ORDER BY ESER, NUMREV"));
        // Here the chain runs the other way: the year's row feeds :ESER of the orders, and the
        // order shown feeds :IDACC of the assessment. The browsing list gets its year through
        // yearCondition instead.
        rev->setMasterSource(m_views->DSEser);
        rev->setFilterSql(QString());
        openWithCondition(rev, {});
        openWithCondition(browseRev, yearCondition());
        // the assessment of the order shown
        setBaseText(acc, AddWhereCondition(accHead, L("IDACC = :IDACC")));
        acc->setMasterSource(m_data->DSReversali);
        acc->setFilterSql(QString());
        openWithCondition(acc, {});
        // The orders' group goes first in this mode, because the assessment now hangs on the order
        // shown.
        for (TDataSet* d : orderGroup + assessmentGroup)
            openSafe(d);
    }
    openSafe(m_data->CFAccReimp);
    DBGridAcc->setVisible(FormMode == ModeAssessments);
    DBGridRev->setVisible(FormMode == ModeCollectionOrders);
    // the position "n di m" stands on the page of the linked movements only
    PanelAcc->LContAcc->setVisible(FormMode != ModeAssessments);
    PanelRev->LContRev->setVisible(FormMode != ModeCollectionOrders);
    // The buttons are set last, once the page, the lists and the visible grid are settled.
    SetRevenueButtonStates();
}

// --- the trees of the view face --------------------------------------------------------------------------

void TFormGestEntr::SetChapterTree()
{
    if (FormMode == ModeAssessments) {
        HeadView = L("VWFRMCFACC");
        // The chapters' query is opened before the tree is bound to it. Both modes give the tree
        // the same fields and differ in the query behind them.
        openSafe(m_views->CFAccPEG);
        DBTreePEG->SetDataSource(m_views->DSAccPEG, {L("ESER"), L("UEB"), L("CAP"), L("ART"), L("DESANAGRCAP")});
    } else {
        openSafe(m_views->CFRevPEG);
        DBTreePEG->SetDataSource(m_views->DSRevPEG, {L("ESER"), L("UEB"), L("CAP"), L("ART"), L("DESANAGRCAP")});
    }
    DBTreeCDR->SetDataSource(m_views->DSResponsabili, {L("CODRESP"), L("DESRESP")});
    // The trees have just been bound again, so the browsing list's condition is worked out anew
    // from the page shown.
    PGGestEntrChange();
}

void TFormGestEntr::ApplyRevenueTreeFilter(const BoundCondition& condition)
{
    if (!m_views)
        return;
    // The condition is kept in m_treeCondition as well as applied. It goes to the browsing list of
    // the mode; the chained lists of m_data are not touched. Callers pass an empty condition when
    // no node is to narrow the list.
    m_treeCondition = condition;
    TCVOraQuery* list = FormMode == ModeAssessments ? m_views->CfAccertamenti : m_views->CfReversali;
    movements::ApplyBoundCondition(list, condition);
}

QString TFormGestEntr::ChosenChapter() const
{
    // A chapter is reported in the assessments mode alone, with the chapter page in front.
    // BtnViewAll is not consulted, so a node can be reported here while DBTreePEGChange leaves the
    // list unnarrowed.
    if (FormMode != ModeAssessments || !m_views || PGGestEntr->currentWidget() != TSCapitolo)
        return QString();
    return NodeValue(DBTreePEG, "IDCAPITOLO");
}

void TFormGestEntr::DBTreePEGChange()
{
    // Both trees write to the same list, so a tree's node counts only while its page is in front
    // and BtnViewAll is off. Otherwise an empty condition is applied.
    const bool chapterPage = PGGestEntr->currentWidget() == TSCapitolo && !BtnViewAll->isChecked();
    ApplyRevenueTreeFilter(chapterPage ? RevenueChapterNodeFilter(NodeValue(DBTreePEG, "IDCAPITOLO")) : BoundCondition());
}

void TFormGestEntr::DBTreeCDRChange()
{
    // The same rule as for the chapters, with TSResponsabili as the page and CODRESP as the key.
    const bool managerPage = PGGestEntr->currentWidget() == TSResponsabili && !BtnViewAll->isChecked();
    ApplyRevenueTreeFilter(managerPage ? RevenueManagerNodeFilter(NodeValue(DBTreeCDR, "CODRESP")) : BoundCondition());
}

void TFormGestEntr::PGGestEntrChange()
{
    // Going through the handler of the page now shown replaces the condition left by the other
    // tree.
    if (PGGestEntr->currentWidget() == TSResponsabili)
        DBTreeCDRChange();
    else
        DBTreePEGChange();
    SetRevenueButtonStates();
}

void TFormGestEntr::ApplyChapterTreeFilter()
{
    if (!m_views || BtnViewAll->isChecked())
        return;
    TCVOraQuery* chapters = FormMode == ModeAssessments ? m_views->CFAccPEG : m_views->CFRevPEG;
    // This narrows the query that feeds the chapter tree, not the movements.
    movements::ApplyBoundCondition(chapters, RevenueChapterTreeFilter(FormMode, EdtCapitolo->GetText(), EdtArticolo->GetText(),
                                                                      EdtRespCap->GetText(), ChkFiltroCollegati->isChecked(),
                                                                      BtnResidui->isChecked()));
    DBTreePEG->update();
    // The narrowed tree may stand on another node, so the movements' condition is derived again
    // from it.
    DBTreePEGChange();
}

void TFormGestEntr::SpeedButton2Click()
{
    const QString chapter = NodeValue(DBTreePEG, "IDCAPITOLO");
    if (!chapter.isEmpty())
        movements::TFormCastellettoCap::ShowForm(chapter, QString(), QString(), QString(), QString(), quint8(FormMode));
}

// --- the detail filter of the collection orders ------------------------------------------------------------

void TFormGestEntr::detailFilter(TCVOraQuery* orders, const QString& numDettAcc)
{
    BoundCondition c;
    bool ok = false;
    // An empty or non-numeric detail number lifts the filter and hides the total. With "3" the
    // orders are narrowed to NUMDETTACC 3, and if the assessment has 12 orders the label reads
    // "/12".
    const qlonglong n = numDettAcc.toLongLong(&ok);
    if (ok) {
        c.add(L("NUMDETTACC = :FLTDETTACC"));
        c.bind(L("FLTDETTACC"), n);
    }
    movements::ApplyBoundCondition(orders, c);
    PanelRev->LConTotRev->setVisible(ok);
    // the orders of the assessment without the filter, counted only while it is on
    PanelRev->LConTotRev->setText(ok ? L("/") + QString::number(form::CountRows(orders, false)) : QString());
}

void TFormGestEntr::BtnFiltraPerDettaglioClick()
{
    if (!m_data)
        return;
    // The details are reread first, so that the number used for the filter comes from a fresh row;
    // the rest is the same path as choosing a node.
    refreshKeep(m_data->CFDettAcc);
    DbTreeDebAccChange();
}

void TFormGestEntr::DbTreeDebAccChange()
{
    if (!m_data || !PanelRev)
        return;
    // The mode is part of the test because the orders hang on the assessment shown in the
    // assessments mode alone. When a test fails an empty number is passed, which removes an
    // earlier filter.
    const bool filter = BtnFiltraPerDettaglio->isEnabled() && BtnFiltraPerDettaglio->isChecked() && FormMode == ModeAssessments;
    detailFilter(
        m_data->CfReversali, filter ? table::Field(m_data->CFDettAcc, "NUMDETTACC").trimmed() : QString());
    updateDetailButtons();
}

void TFormGestEntr::DBTreeDebRevChange()
{
    if (m_data && PanelRev)
        updateDetailButtons();
}

// --- grids ---------------------------------------------------------------------------------------------------

void TFormGestEntr::setGridColumns()
{
    // QT_TRANSLATE_NOOP marks a title for the translation files and leaves the literal unchanged.
    // The context must stay the same as the one used when the title is looked up.
    form::SetColumnTitles(DBGridAcc, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")},
                                      {"NUMACC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N°")},
                                      {"DTAACC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                                      {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")},
                                      {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                                      {"IMPINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Accertato")},
                                      {"IMPRES", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Rev. da emettere")}});
    form::SetColumnTitles(DBGridRev, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")},
                                      {"NUMREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N°")},
                                      {"DTAREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                                      {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")},
                                      {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                                      {"IMPINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
    // The field names here must match those given titles above; the list also sets the order of
    // the columns.
    DBGridAcc->SetColumns({L("ESER"), L("NUMACC"), L("DTAACC"), L("DESESTESA"), L("OGGETTO"), L("IMPINI"), L("IMPRES")});
    DBGridRev->SetColumns({L("ESER"), L("NUMREV"), L("DTAREV"), L("DESESTESA"), L("OGGETTO"), L("IMPINI")});
    form::ColourMovementGrid(DBGridAcc, false);
    form::ColourMovementGrid(DBGridRev, true);
    // The grids show the browsing lists, the ones the trees narrow, and not the chained lists of
    // m_data.
    DBGridAcc->SetDataSource(m_views->DSAccertamenti);
    DBGridRev->SetDataSource(m_views->DSReversali);
    DBLKEser->SetLookupTable(m_views->DSEser);
    DBLKEser->SetLookupField(L("ESER"));
    // The text holds the field, its width and its title, parted by tabs.
    DBLKEser->SetSelected({L("ESER\t6\tEsercizio")});
    CbDesResp->SetLookupTable(m_views->DsRespAcc);
    CbDesResp->SetLookupField(L("CODRESP"));
    CbDesResp->SetSelected({L("DESRESP\t30\tResponsabile")});
    // Without an instance of the general data module the act type combo is left without a lookup
    // table.
    if (movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance()) {
        CBTipoAtto->SetLookupTable(g->DSTipiAtto);
        CBTipoAtto->SetLookupField(L("IDTIPOATTO"));
        CBTipoAtto->SetSelected({L("DESTIPOATTO\t30\tTipo Atto")});
    }
}

void TFormGestEntr::ExportGrid(ExportFormat format) { form::ExportMovementGrid(ModeGrid(), format, FormCaption, {ExpHtml, ExpExcel, ExpTesto}); }

} // namespace corvan::revenue
