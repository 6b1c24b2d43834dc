// Finding a variation: the trees and the search box narrow the list of headers, "Visualizza tutti"
// lifts the narrowing; the list's orders and exports; the other tools of the form.

#include "budget_variations/FrmVariazioniPrivate.h"

#include "budget/structure/FrmCapitoliPEG.h"
#include "budget_variations/DMVariazioni.h"
#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::budget {

using namespace variations;
using table::ModeModifica;
using table::ModeRicerca;

namespace {

// A value of a tree's row as a parameter: dates travel as ISO text.
void Bind(TParam& p, const QVariant& v)
{
    // The test is for a pure QDate; a value of another type, a date with time included, goes
    // through setValue as it is.
    if (v.typeId() == QMetaType::QDate)
        p.setAsDate(v.toDate());
    else
        p.setValue(v);
}

// A missing field and an empty one both give "". The text is trimmed like the values from the
// search box, so the two sides can be compared directly.
QString FieldText(const TDataSet& ds, const QString& name)
{
    const TField* f = ds.findField(name);
    return f ? f->asString().trimmed() : QString();
}

// An invalid date stands for a missing field and for null alike; the filter below reads it as "no
// date".
QDate FieldDate(const TDataSet& ds, const QString& name)
{
    const TField* f = ds.findField(name);
    return f && !f->isNull() ? f->asDate() : QDate();
}

} // namespace

// --- trees ------------------------------------------------------------------------------------------------

void TFormVariazioni::ApplicaAlbero()
{
    // Turns the current tree node into an SQL condition of the header list and reopens the list.
    // The search box works after this, on the rows that the condition lets through. While the form
    // fills its controls nothing happens, so a node selected by code does not reopen the list.
    TCVOraQuery* h = Headers();
    if (!h || d->showing)
        return;
    if (BtnViewAll->isChecked()) {
        // every variation of the year
        if (!h->filterSql().isEmpty()) {
            // The list is reopened only when a condition has to go; a list that is already whole
            // keeps its rows and its position.
            h->close();
            h->setFilterSql(QString());
            OpenQuietly(h);
        }
        return;
    }
    // The order is that in which buildListPage adds the tabs, since the page index picks the tree.
    // Without a current page the index is -1 and the first tree is taken.
    controls::TCVDBTreeView* trees[] = {DBTreeCentri, DBTreeResp, DBTreeCapitoli, DBTreeAtti};
    const int page = PGRicerca->currentIndex();
    controls::TCVDBTreeView* tree = trees[page < 0 || page > 3 ? 0 : page];
    QTreeWidgetItem* item = tree->currentItem();
    QString condition;
    QList<std::pair<QString, QVariant>> values;
    if (!item) {
        // Without a selected node three of the trees leave the list as it is. The tree of the acts
        // narrows it to the variations that have both an act number and an act date.
        if (tree != DBTreeAtti)
            return;
        condition = L("NUMDELIBERA IS NOT NULL AND DTADELIBERA IS NOT NULL");
    } else {
        const controls::TCVDBTreeView::Node node = tree->NodeOf(item);
        // Does two jobs in one call: it notes the node's value for later binding and returns the
        // comparison. For NUMCDR it stores the pair TNUMCDR and value and gives "NUMCDR =
        // :TNUMCDR", so the value itself does not enter the SQL text.
        auto by = [&](const char* field) {
            values.append({L("T") + L(field), node.values.value(L(field))});
            return L(field) + L(" = :T") + L(field);
        };
        if (tree == DBTreeCentri) {
            condition = by("NUMCDR");
        } else if (tree == DBTreeResp) {
            condition = by("CODRESP");
        } else if (tree == DBTreeCapitoli) {
            condition = by("IDCAPITOLO");
        } else {
            condition = by("NUMDELIBERA");
            const QVariant date = node.values.value(L("DTADELIBERA"));
            // Number and date together mark an act. A missing date needs IS NULL, because in SQL
            // an = comparison with null is never true and the list would come out empty.
            if (date.isNull() || !date.isValid())
                condition += L(" AND DTADELIBERA IS NULL");
            else
                condition += L(" AND ") + by("DTADELIBERA");
        }
    }
    // The order matters: the parameters belong to the new condition, so they are filled after
    // setFilterSql and before the list is opened.
    h->close();
    h->setFilterSql(condition);
    for (const auto& [name, value] : values)
        Bind(h->paramByName(name), value);
    OpenQuietly(h);
}

void TFormVariazioni::BtnViewAllClick()
{
    // Done here as well because ApplicaAlbero returns at once while d->showing is set. In the
    // other case it then finds an empty condition and does not open the list a second time.
    if (BtnViewAll->isChecked() && Headers() && !Headers()->filterSql().isEmpty()) {
        Headers()->close();
        Headers()->setFilterSql(QString());
        OpenQuietly(Headers());
    }
    // With the button released this narrows the list again by the current node. The search
    // follows, so that it is set on the list as reopened.
    ApplicaAlbero();
    ApplicaRicerca();
    // The trees have no effect while everything is shown, so their tabs are switched off for that
    // time.
    PGRicerca->setEnabled(!BtnViewAll->isChecked());
}

// --- search box -------------------------------------------------------------------------------------------

namespace {

// Reads the search box into plain values, so that the condition text and the row filter start from
// the same reading. Fields that the choices make irrelevant are left out: an act number still
// standing in its box counts only when the choice is "with an act".
SearchCriteria Criteria(const TFormVariazioni& f)
{
    SearchCriteria c;
    c.number = f.EdtNumRic->GetText().trimmed();
    const QString date = f.EdtDataRic->GetText();
    // The blank mask "  /  /    " is itself ten characters long, so the length alone does not tell
    // an empty field from a date.
    if (date.size() == 10 && date != QStringLiteral("  /  /    "))
        c.date = f.EdtDataRic->Date();
    if (!f.Budget())
        c.side = f.RGAppRic->GetValue();
    // A negative index, which means no choice, becomes 0 and so counts as "any".
    c.withAct = std::max(0, f.RGDelibRic->ItemIndex());
    if (c.withAct == 1)
        c.actNumber = f.EdtNumDelRic->GetText().trimmed();
    c.reversed = std::max(0, f.RGStornoRic->ItemIndex());
    if (c.reversed == 1)
        c.reversalDate = f.EdtDataStornoRic->Date();
    return c;
}

} // namespace

// Gives the search as readable text. Parts such as "NUMDELIBERA assente" are not SQL and must not
// be passed to setFilterSql. The tests of ApplicaRicerca follow the same criteria, so a new
// criterion has to be added in both methods.
QString TFormVariazioni::CondizioneRicerca() const
{
    const SearchCriteria c = Criteria(*this);
    const QString number = Budget() ? L("NUMVARBIL") : L("NUMVARPEG");
    const QString date = Budget() ? L("DTAVARBIL") : L("DTAVARPEG");
    QString cond;
    if (!c.number.isEmpty())
        cond = table::AppendAndCondition(cond, number + L(" = ") + c.number);
    if (c.date.isValid())
        cond = table::AppendAndCondition(cond, date + L(" = ") + FormatDate(c.date));
    if (c.withAct == 1) {
        cond = table::AppendAndCondition(cond, L("NUMDELIBERA presente"));
        if (!c.actNumber.isEmpty())
            cond = table::AppendAndCondition(cond, L("NUMDELIBERA = ") + c.actNumber);
    } else if (c.withAct == 2) {
        cond = table::AppendAndCondition(cond, L("NUMDELIBERA assente"));
    }
    if (c.reversed == 1) {
        cond = table::AppendAndCondition(cond, L("DTASTORNO presente"));
        if (c.reversalDate.isValid())
            cond = table::AppendAndCondition(cond, L("DTASTORNO = ") + FormatDate(c.reversalDate));
    } else if (c.reversed == 2) {
        cond = table::AppendAndCondition(cond, L("DTASTORNO assente"));
    }
    if (!c.side.isEmpty())
        cond = table::AppendAndCondition(cond, L("APP = ") + c.side);
    return cond;
}

// The search is a filter of the list's rows on the values typed, never SQL text.
void TFormVariazioni::ApplicaRicerca()
{
    TCVOraQuery* h = Headers();
    if (!h)
        return;
    const SearchCriteria c = Criteria(*this);
    if (c.empty()) {
        // The filter is switched off before its test is taken away, so that no active filter is
        // left without one.
        h->setFiltered(false);
        h->setFilterPredicate(nullptr);
        return;
    }
    const QString number = Budget() ? L("NUMVARBIL") : L("NUMVARPEG");
    const QString date = Budget() ? L("DTAVARBIL") : L("DTAVARPEG");
    // The test runs later, whenever rows are filtered, so it holds copies of the criteria and
    // names. What is typed afterwards has no effect until the search is applied again.
    h->setFilterPredicate([c, number, date](const TDataSet& ds) {
        // Numbers are compared as whole texts: 12 finds 12 and not 120.
        if (!c.number.isEmpty() && FieldText(ds, number) != c.number)
            return false;
        if (c.date.isValid() && FieldDate(ds, date) != c.date)
            return false;
        const QString act = FieldText(ds, L("NUMDELIBERA"));
        // Without a number any act will do. A row with act 45 passes for an empty number and for
        // 45 but not for 46; a row without an act passes for none of them.
        if (c.withAct == 1 && (act.isEmpty() || (!c.actNumber.isEmpty() && act != c.actNumber)))
            return false;
        if (c.withAct == 2 && !act.isEmpty())
            return false;
        const QDate reversal = FieldDate(ds, L("DTASTORNO"));
        // The same rule for reversals: without a valid date any reversal will do, with one the day
        // must be equal.
        if (c.reversed == 1 && (!reversal.isValid() || (c.reversalDate.isValid() && reversal != c.reversalDate)))
            return false;
        if (c.reversed == 2 && reversal.isValid())
            return false;
        // Criteria leaves the side empty for the budget, so APP has a say in the plan's list only.
        return c.side.isEmpty() || FieldText(ds, L("APP")) == c.side;
    });
    h->setFiltered(true);
}

void TFormVariazioni::BtnRicercaClick() { ApplicaRicerca(); }

// --- list ---------------------------------------------------------------------------------------------------

void TFormVariazioni::BtnRicercheClick()
{
    if (!BtnRicerche->isEnabled())
        return;
    // One button works in both directions: from any other mode it returns to the list, and from
    // the list it opens the current variation. A double click in the list comes here too.
    if (m_mode != ModeViste) {
        BtnRefreshClick();
        ImpostaStato(ModeViste);
        return;
    }
    if (!HasRows(Headers()))
        return;
    CaricaTestata();
    ImpostaStato(ModeRicerca);
}

void TFormVariazioni::SortGrid(controls::TCVwwDBGrid* grid, const QString& field)
{
    TDataSet* ds = grid->DataSource() ? grid->DataSource()->dataSet() : nullptr;
    if (!ds || !ds->active())
        return;
    QString column = field.toUpper();
    // The column APPARTENENZA is sorted by the field APP behind it.
    if (column == L("APPARTENENZA"))
        column = L("APP");
    const TField* f = ds->findField(column);
    // Calculated fields and columns without a field are left unsorted.
    if (!f || f->isCalculated())
        return;
    // Sorting can move the current row. The flag keeps the change handlers quiet meanwhile, and
    // the detail is shown once afterwards. The two header lists have no detail box to bring up to
    // date.
    d->showing = true;
    controls::ResortDataSet(ds, column);
    d->showing = false;
    if (grid != DBGridVarPEG && grid != DBGridVarBIL)
        MostraDettaglio();
}

// Finds the grid in sight, which is the one the export menu works on: the header list on the list
// page, otherwise the grid of the open tab. Chapters are also the answer for an index that matches
// no tab.
controls::TCVwwDBGrid* TFormVariazioni::ActiveGrid() const
{
    if (PCVariazioni->currentWidget() == TSRicerca)
        return Budget() ? DBGridVarBIL : DBGridVarPEG;
    switch (DetailTabIndex()) {
    case TabCentriCosto: return Budget() ? DBGridCdcBil : DBGridCdcPEG;
    case TabProgrammi: return Budget() ? DBGridPrgBil : DBGridPrgPEG;
    default: return Budget() ? DBGridCapBil : DBGridCapPEG;
    }
}

void TFormVariazioni::Esporta(int kind)
{
    controls::TCVwwDBGrid* grid = ActiveGrid();
    TDataSet* ds = grid->DataSource() ? grid->DataSource()->dataSet() : nullptr;
    if (!HasRows(ds)) {
        ShowMsgDlg(m_caption, tr("Dati non trovati"), IconWarning, BtnOk);
        return;
    }
    // The numbers are those set by the three menu entries in buildUi. The entry "Excel" passes 1
    // and writes the Slk format; anything but 0 and 1 gives text.
    const table::GridExportKind k = kind == 0 ? table::GridExportKind::Html : kind == 1 ? table::GridExportKind::Slk : table::GridExportKind::Text;
    table::ExportGridNamed(grid, k);
}

// --- other tools --------------------------------------------------------------------------------------------

void TFormVariazioni::BtnCapPEGClick()
{
    if (!BtnCapPEG->isEnabled())
        return;
    TFormCapitoliPEG::ShowForm(m_caption, m_user, m_rights, false);
}

void TFormVariazioni::btnStampaClick()
{
    static const QString procedure = L("TFormStampaVariazioni.ShowForm");
    forms::ShowWaitFrame(StatusBar, forms::WaitPrinting);
    CommandDispatcher& dispatcher = CommandDispatcher::instance();
    // The print form is called by its registered name, so it may be absent. The wait frame has to
    // come down on both ways out, and here before the message is shown.
    if (!dispatcher.IsProcedureRegistered(procedure)) {
        forms::HideWaitFrame();
        ShowMsgDlg(m_caption, CommandNotAvailableText(btnStampa->text()), IconInfo, BtnOk);
        return;
    }
    ShowFormArgs args;
    args.caption = m_caption;
    args.user = m_user;
    args.constants = {m_kind, 0};
    dispatcher.CallProcedure(procedure, args);
    forms::HideWaitFrame();
}

bool TFormVariazioni::Esci()
{
    // in "MODIFICA" the change is confirmed first; the form stays while it could not be
    if (m_mode == ModeModifica) {
        BtnConfermaClick();
        // The mode tells whether the change has ended, not the result of the call. While it is
        // still "MODIFICA" the form stays open and false is returned.
        if (m_mode == ModeModifica)
            return false;
    }
    reject();
    return true;
}

} // namespace corvan::budget
