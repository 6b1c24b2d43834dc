// The search group of the revenue form: what it feeds the search condition, where the condition is
// applied, "Visualizza tutti", the residual management of the assessments and the year combo.

#include "revenue/FrmGestEntr.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraSession.h"
#include "core/data/CVOraQuery.h"
#include "core/data/SqlText.h"
#include "core/data/StoredCall.h"
#include "creditors/FramCredDeb.h"
#include "revenue/RevenueSearch.h"
#include "revenue/data/DMGestEntrata.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::revenue {

namespace form = corvan::movements::form;
using movements::BoundCondition;

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

TCVOraQuery* ListOf(const controls::TCVwwDBGrid* grid)
{
    // A grid without a source, or whose source holds no TCVOraQuery, gives null; BtnRicercaClick
    // then stops before touching a list.
    return grid && grid->DataSource() ? qobject_cast<TCVOraQuery*>(grid->DataSource()->dataSet()) : nullptr;
}

// The view name a pkViewForm function returns in its last slot; empty when it failed or is no name.
QString SessionView(TCVStoredProc* proc, const char* function, QStringList args)
{
    // The arguments are a private copy because the call writes its answer into them: with {"E",
    // date, session, "?"} the slot is 3, and the "?" there is replaced by the view name.
    const int slot = int(args.size()) - 1;
    if (!proc || !CallStoredFunction(proc, L("pkViewForm"), L(function), args))
        return QString();
    const QString name = args.value(slot).trimmed();
    // The name becomes part of a statement's text and cannot be bound as a value, so one that is
    // no identifier counts as a failed call and callers test only for empty.
    return IsSqlIdentifier(name) ? name : QString();
}

} // namespace

RevenueSearchInput TFormGestEntr::SearchInput() const
{
    RevenueSearchInput in;
    in.mode = FormMode;
    in.number = EdtNumFlt->GetText();
    in.date = EdtDataFlt->GetText();
    in.actDate = EdtDataAtto->GetText();
    in.actNumber = EdtNumAtto->GetText();
    in.actTypeId = EdtTipoAtto->GetText();
    in.amount = EdtImporto->GetAmount();
    in.subject = EdtNote->GetText();
    in.debtorId = FramCredDebGestEntr->EdtIdCredDeb->GetText();
    in.year = ChosenYear();
    // Only the fields of the current mode are filled below; those of the other mode keep the
    // defaults of RevenueSearchInput.
    if (FormMode == ModeAssessments) {
        in.residuals = BtnResidui->isChecked();
        in.reservedOnly = RGPrenotati->ItemIndex() == 1;
        in.headView = HeadView;
    } else {
        in.cancelledOnly = RGFlt->ItemIndex() == 1;
        in.listChoice = RGDistFlt->ItemIndex();
        in.listNumber = EdtNumDistFlt->GetText();
        in.printChoice = RGStampaFlt->ItemIndex();
        in.printDate = EdtDataStampaFlt->GetText();
        // Orders have one fixed view, while HeadView changes when the residues are shown.
        in.headView = L("VWFRMCFREV");
    }
    return in;
}

BoundCondition TFormGestEntr::BuildSearchCondition() const { return BuildRevenueSearchFilter(SearchInput()); }

void TFormGestEntr::ClearSearchFields()
{
    EdtNumFlt->SetText(QString());
    EdtDataFlt->SetText(QString());
    EdtImporto->SetValue4(0);
    FramCredDebGestEntr->EdtIdCredDeb->SetText(QString());
    // Index 0 leaves cancelledOnly false, and it is a choice for which the two click handlers
    // below disable and empty their field.
    if (FormMode == ModeCollectionOrders)
        for (controls::TCVRadioGroup* r : {RGFlt, RGDistFlt, RGStampaFlt})
            r->SetItemIndex(0);
}

// "Applica Ricerca": the list of the mode's grid is read again on its own text (the residual one
// while the residues are shown) with the condition of the search group in its WHERE clause.
void TFormGestEntr::BtnRicercaClick()
{
    // the one movement of another form is never replaced by a search
    if (FromOtherForm || !m_data)
        return;
    // The query searched is whatever the grid shows at this moment, so a change of data source
    // must come before the search.
    TCVOraQuery* list = ListOf(ModeGrid());
    if (!list)
        return;
    // The button alone is not enough: BtnResiduiClick gets here through BtnViewAllClick with the
    // button already down but before residualsOn has a view, and HeadView still names the ordinary
    // one.
    if (FormMode == ModeAssessments && BtnResidui->isChecked() && HeadView != QLatin1String("VWFRMCFACC")) {
        const QString residual = RevenueResidualHeadSql(HeadView);
        if (residual.isEmpty())
            return;
        setBaseText(list, residual);
    }
    // The base text must be in place by now, since the condition is added to it.
    openWithCondition(list, BuildSearchCondition());
    SetRevenueButtonStates();
}

void TFormGestEntr::BtnViewAllClick()
{
    if (!m_data || !m_views)
        return;
    const bool all = BtnViewAll->isChecked();
    // With "Visualizza tutti" up and the residues shown, chapter and article are enabled but
    // ChkFiltroCollegati is not.
    for (QWidget* w : std::initializer_list<QWidget*>{EdtCapitolo, EdtArticolo, ChkFiltroCollegati})
        w->setEnabled(!all && !(w == ChkFiltroCollegati && BtnResidui->isChecked()));
    if (all) {
        DBGridAcc->SetDataSource(BtnResidui->isChecked() ? m_views->DsAccResidui : m_data->DSAccertamenti);
        DBGridRev->SetDataSource(m_data->DSReversali);
    } else {
        DBGridAcc->SetDataSource(m_views->DSAccertamenti);
        DBGridRev->SetDataSource(m_views->DSReversali);
    }
    DBTreePEG->setEnabled(!all);
    DBTreeCDR->setEnabled(!all);
    // The grids have their new sources by now, which the search below relies on to find its list.
    PGGestEntrChange();
    BtnRicercaClick();
}

void TFormGestEntr::BtnResiduiClick()
{
    // the residues are reached through the lists of the tree
    BtnViewAll->setChecked(false);
    BtnViewAllClick();
    if (BtnResidui->isChecked())
        residualsOn();
    else
        residualsOff();
    SetRevenueButtonStates();
}

void TFormGestEntr::residualsOn()
{
    const QString date = RevenueResidualDate(ChosenYear());
    // Each step runs only if the one before gave a value, so the single test on residuals covers a
    // missing date and either failed call. Up to that test no list, text or HeadView has been
    // changed.
    const QString chapters = date.isEmpty() ? QString() : SessionView(proc(), "fnVwFRMIdCapConRes", {L("E"), date, GetSessionCode(), L("?")});
    const QString residuals = chapters.isEmpty() ? QString() : SessionView(proc(), "fnVwFRMImpAccRes", {L("E"), date, GetSessionCode(), L("?")});
    if (residuals.isEmpty()) {
        // no view, no residual lists: the button comes back up
        BtnResidui->setChecked(false);
        return;
    }
    // The residual views are made for a date taken from the chosen year; another year would reopen
    // the lists with a year condition over views of the old date.
    DBLKEser->setEnabled(false);
    HeadView = residuals;
    ChkFiltroCollegati->setEnabled(false);
    ChkFiltroCollegati->setChecked(false);
    TCVOraQuery *chapterList = m_views->CFAccPEG, *browse = m_views->CfAccertamenti, *head = m_data->CfAccertamenti;
    // These texts are what residualsOff puts back, so they are read before any of them is
    // replaced.
    m_savedAccPeg = chapterList->sql();
    m_savedViewAcc = baseText(browse);
    m_savedDataAcc = baseText(head);
    chapterList->close();
    chapterList->setSql(RevenueSelectAllFrom(chapters));
    ApplyChapterTreeFilter();
    openSafe(chapterList);
    // the browsing list of the chapter chosen in the tree; the revenue module's without the year
    setBaseText(browse, RevenueSelectAllFrom(residuals));
    openWithCondition(browse, {});
    openWithCondition(head, {});
    // A second query on the same residual view, separate from the browsing list, which has its own
    // conditions.
    m_views->CFAccResidui->close();
    m_views->CFAccResidui->setSql(RevenueSelectAllFrom(residuals));
    openSafe(m_views->CFAccResidui);
    m_savedTitle = LTitle->text();
    form::SetColumnTitles(DBGridAcc, {{"IMPINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Acc. Residuo")}});
    SpeedButton2->setEnabled(false);
    PGGestEntr->setTabVisible(PGGestEntr->indexOf(TSResponsabili), false);
    DBTreePEGChange();
}

void TFormGestEntr::residualsOff()
{
    // HeadView tells whether residualsOn went through. After a failed attempt nothing was saved by
    // it, and restoring would put unsuitable texts into the lists.
    if (HeadView == QLatin1String("VWFRMCFACC"))
        return;
    DBLKEser->setEnabled(true);
    // Reset before the closing BtnViewAllClick, whose search takes the view from HeadView.
    HeadView = L("VWFRMCFACC");
    TCVOraQuery *chapterList = m_views->CFAccPEG, *browse = m_views->CfAccertamenti, *head = m_data->CfAccertamenti;
    chapterList->close();
    chapterList->setSql(m_savedAccPeg);
    setBaseText(browse, m_savedViewAcc);
    setBaseText(head, m_savedDataAcc);
    // The year condition comes back here, as residualsOn had opened both lists without it.
    openWithCondition(head, yearCondition());
    openWithCondition(browse, yearCondition());
    m_views->CFAccResidui->close();
    ChkFiltroCollegati->setEnabled(true);
    ChkFiltroCollegati->setChecked(false);
    ApplyChapterTreeFilter();
    openSafe(chapterList);
    if (!m_savedTitle.isEmpty())
        LTitle->setText(m_savedTitle);
    form::SetColumnTitles(DBGridAcc, {{"IMPINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Accertato")}});
    SpeedButton2->setEnabled(true);
    PGGestEntr->setTabVisible(PGGestEntr->indexOf(TSResponsabili), true);
    // The search run by BtnResiduiClick still used the residual view; this one repeats it on the
    // restored texts.
    BtnViewAllClick();
}

void TFormGestEntr::yearChosen()
{
    const QString year = ChosenYear();
    // the lists that follow the year (chapters, the orders of mode 3) stand on its row
    if (!year.isEmpty() && m_views->CFEser->active())
        m_views->CFEser->locate(L("ESER"), year.toLongLong());
    DBLKEserCloseUp();
}

void TFormGestEntr::DBLKEserCloseUp()
{
    const QString year = ChosenYear();
    // Choosing the same year twice reloads nothing: with 2023 remembered, 2024 goes on and a
    // second 2024 stops here. A choice made while loading is not remembered, so it can still take
    // effect later.
    if (year.isEmpty() || year == m_lastYear || !m_data || m_loading)
        return;
    m_lastYear = year;
    // The search carries the year along with the other search fields; the branches below apply the
    // year condition alone.
    if (BtnViewAll->isChecked()) {
        BtnRicercaClick();
    } else if (FormMode == ModeCollectionOrders) {
        openWithCondition(m_views->CfReversali, yearCondition());
    } else {
        openWithCondition(m_data->CfAccertamenti, yearCondition());
        openWithCondition(m_views->CfAccertamenti, yearCondition());
    }
    SetRevenueButtonStates();
    DBTreePEGChange();
}

void TFormGestEntr::RGDistFltClick()
{
    const bool given = RGDistFlt->ItemIndex() == 1;
    EdtNumDistFlt->setEnabled(given);
    // SearchInput reads the number even from a disabled field, so a leftover one would still reach
    // the search.
    if (!given)
        EdtNumDistFlt->SetText(QString());
}

void TFormGestEntr::RGStampaFltClick()
{
    // Same rule as for the list number: the date is kept only with choice 1.
    const bool given = RGStampaFlt->ItemIndex() == 1;
    EdtDataStampaFlt->setEnabled(given);
    if (!given)
        EdtDataStampaFlt->SetText(QString());
}

} // namespace corvan::revenue
