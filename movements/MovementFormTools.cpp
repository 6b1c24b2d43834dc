/*
 * Movement forms call these free functions to read options, count and sum list rows, mirror
 * buttons into menus, and reach other forms through the command dispatcher. Nothing is kept here
 * between calls: state lives in the data sets, in DMMain and in the TDMGestGenerale instance, and
 * each is tested for null before use. Database errors raised while reading options or counting end
 * as an empty or zero result, so callers get no error to handle. Forms and dialogs of other
 * subsystems are reached by registered name, and the registration is tested before each call.
 */
#include "movements/MovementFormTools.h"
#include <QPushButton>
#include <QMenu>

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/GridColours.h"
#include "movements/DMGestGenerale.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QMouseEvent>
#include <QToolBox>
#include <QWidget>

namespace corvan::movements::form {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// Must stay equal to the context literal in the QT_TRANSLATE_NOOP calls below: the strings are
// collected under that literal and looked up at run time under this one.
constexpr const char* kContext = "corvan::movements::form";

} // namespace

bool HasRows(TDataSet* d) { return d && d->active() && !d->isEmpty(); }

qint64 SumAmount(TDataSet* d, const char* field)
{
    if (!HasRows(d) || !d->findField(L(field)))
        return 0;
    // Adding whole cents keeps the total exact, with no rounding from fractions: 1.10 and 2.20 add
    // up as 110 + 220 = 330.
    qint64 sum = 0;
    const TDataSet::Bookmark at = d->bookmark();
    // Bound controls are switched off during the walk so they do not follow it row by row. The
    // bookmark is restored before they come back, so they find the row they had.
    d->disableControls();
    for (d->first(); !d->eof(); d->next())
        sum += d->fieldByName(L(field))->asAmount().cents();
    d->gotoBookmark(at);
    d->enableControls();
    return sum;
}

namespace {
class LabelClick final : public QObject {
public:
    // The label is the parent, so the filter is deleted with it and needs no other owner.
    LabelClick(QLabel* label, std::function<void()> handler) : QObject(label), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event type is tested first because only then is the cast to QMouseEvent valid. The
        // cast to QWidget holds because the filter is installed on a QLabel only.
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            static_cast<QWidget*>(watched)->isEnabled() && m_handler) {
            m_handler();
            // The release is consumed once the handler has run, so the label itself does not
            // process it as well.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};
} // namespace

void OnLabelClick(QLabel* label, std::function<void()> handler)
{
    if (!label)
        return;
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(new LabelClick(label, std::move(handler)));
}

bool RightAt(const QString& rights, int position)
{
    // With rights "101", positions 1 and 3 are granted and 2 is not; 0 and 4 fall outside the
    // string and are refused before at() is reached, which must not be given an index out of
    // range.
    return position >= 1 && position <= rights.size() && rights.at(position - 1) == QLatin1Char('1');
}

QString GivenNumber(const QVariant& v)
{
    const QString s = v.toString().trimmed();
    // Only the exact text "0" counts as no number; "00" or "10" come back as they are, trimmed.
    return s == QLatin1String("0") ? QString() : s;
}

QString WorkingYear()
{
    // Falls back to CurrentWorkDate() when there is no main module or its date is empty. Both
    // sources have the year at index 6, so "31/12/2024" gives "2024". The text is not checked to
    // be a real date here.
    const QString shown = DMMain && !DMMain->WorkDate.isEmpty() ? DMMain->WorkDate : CurrentWorkDate().toString(L("dd/MM/yyyy"));
    return shown.mid(6, 4);
}

QString WorkingDateText()
{
    const QString shown = DMMain ? DMMain->WorkDate.trimmed() : QString();
    // There is no fallback to another date here, unlike WorkingYear(). Text such as "31/02/2024"
    // fits the pattern but is no calendar date, so it gives "".
    return QDate::fromString(shown, L("dd/MM/yyyy")).isValid() ? shown : QString();
}

QHash<QString, QString> ReadOptions(TCVOraSession* session)
{
    QHash<QString, QString> options;
    TCVOraQuery q(session, L("SELECT DESOPZIONE, OPZIONE FROM CFOPZIONI"));
    try {
        q.open();
        // Names are trimmed and upper-cased to match the lookup in FormOptions::option(). If two
        // rows give the same name, the later one replaces the earlier. A NULL value still enters
        // the table, as an empty string, so the option counts as present.
        for (q.first(); !q.eof(); q.next())
            options.insert(q.fieldByName(L("DESOPZIONE"))->asString().trimmed().toUpper(),
                           q.fieldByName(L("OPZIONE"))->isNull() ? QString() : q.fieldByName(L("OPZIONE"))->asString());
    } catch (const EDatabaseError&) {
    }
    return options;
}

std::optional<QString> FormOptions::option(const QString& name, QChar language) const
{
    // Options are held for language '0' only; any other language is answered as not found.
    if (language != QLatin1Char('0'))
        return std::nullopt;
    // A missing option gives nullopt while one stored empty gives an empty string, so the caller
    // can tell them apart. The table is held by reference and must outlive this object.
    const auto it = m_options.constFind(name.toUpper());
    return it == m_options.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

// Builds a separate query around the list's own SQL, so the open list is neither moved nor
// reopened. A data set that is not an open TCVOraQuery with some SQL counts as 0.
int CountRows(TDataSet* dataSet, bool withCondition)
{
    auto* q = qobject_cast<TCVOraQuery*>(dataSet);
    if (!q || !q->active() || q->sql().trimmed().isEmpty())
        return 0;
    // the same text, master and parameters, with or without the search condition
    TCVOraQuery count(q->session());
    QString text = q->sql();
    if (!q->orderBy().isEmpty()) {
        // The order has no effect on a count. The last ORDER BY is cut, so one inside an earlier
        // subquery stays: "SELECT A FROM T ORDER BY A" becomes "SELECT A FROM T ". The cut is made
        // on a local copy of the text.
        const int at = text.lastIndexOf(L("ORDER BY"), -1, Qt::CaseInsensitive);
        if (at >= 0)
            text = text.left(at);
    }
    if (withCondition && !q->filterSql().trimmed().isEmpty()) {
        // The probe is never opened. It only lets addWhereCondition() put the condition into the
        // statement, so that no WHERE has to be spliced in by hand.
        TCVOraQuery probe(q->session(), text);
        probe.addWhereCondition(q->filterSql());
        text = probe.sql();
    }
    count.setSql(L("SELECT COUNT(*) AS ROWNUMBER FROM ( ") + text + L(" ) CNT"));
    // The wrapped text keeps its parameters, and the new query has no values for them yet. The
    // list's own non-null value comes first, then the master row's field of the same name, as in a
    // master-detail link.
    for (const QString& name : count.paramNames()) {
        if (TParam* p = q->findParam(name); p && !p->isNull())
            count.paramByName(name).setValue(p->value());
        else if (TDataSource* master = q->masterSource(); master && master->dataSet() && master->dataSet()->findField(name))
            count.paramByName(name).setValue(master->dataSet()->findField(name)->value());
    }
    try {
        count.open();
        return int(count.fieldByName(L("ROWNUMBER"))->asInteger());
    } catch (const EDatabaseError&) {
        return 0;
    }
}

void ColourMovementGrid(controls::TCVwwDBGrid* grid, bool cancelledRows)
{
    table::ApplyGridColours(grid, [grid, cancelledRows](int row, QStyleOptionViewItem& option) {
        if (!cancelledRows || !grid->DataSource() || !grid->DataSource()->dataSet())
            return;
        // The data set is looked up on each call rather than captured, so the colouring follows
        // the grid when its data source changes. Cells are read by row number, which leaves the
        // current row alone.
        TDataSet* d = grid->DataSource()->dataSet();
        const TField* f = d->findField(L("DTAANN"));
        if (f && !d->isNullAt(row, f->index()) && !d->displayTextAt(row, f->index()).trimmed().isEmpty()) {
            option.backgroundBrush = QColor(0xFF, 0x80, 0x80);
            option.palette.setColor(QPalette::Text, Qt::white);
            // The highlighted text is set as well, so a cancelled row keeps white text while it is
            // selected.
            option.palette.setColor(QPalette::HighlightedText, Qt::white);
        }
    });
}

void SetColumnTitles(controls::TCVwwDBGrid* grid, std::initializer_list<std::pair<const char*, const char*>> titles)
{
    grid->SetColumnTitles(titles);
}

bool MoveList(TDataSet* list, int step, const QWidget* first, const QWidget* prior, const QWidget* next, const QWidget* last)
{
    // A step other than -2, -1 or 1 is taken as "last". The button's enabled state decides whether
    // the move is permitted, so keep the buttons up to date before calling this.
    const QWidget* b = step == -2 ? first : step == -1 ? prior : step == 1 ? next : last;
    if (!list || !b || !b->isEnabled())
        return false;
    if (step == -2)
        list->first();
    else if (step == -1)
        list->prior();
    else if (step == 1)
        list->next();
    else
        list->last();
    return true;
}

std::vector<std::pair<QAction*, QPushButton*>> AddButtonCommands(QMenu* menu, const std::vector<MenuCommand>& commands,
                                                                 QString (*tr)(const char*, const char*, int))
{
    std::vector<std::pair<QAction*, QPushButton*>> out;
    for (const MenuCommand& c : commands) {
        QAction* a = TrCaption(menu->addAction(QString()), c.caption, tr);
        a->setObjectName(QString::fromLatin1(c.name));
        // click() does nothing on a disabled button, so a menu command cannot get past its
        // button's state even if the action was left enabled.
        QObject::connect(a, &QAction::triggered, c.button, &QPushButton::click);
        out.push_back({a, c.button});
    }
    return out;
}

void ExportMovementGrid(controls::TCVwwDBGrid* grid, ExportFormat format, const QString& caption, const QList<QAction*>& items)
{
    TDataSet* list = grid && grid->DataSource() ? grid->DataSource()->dataSet() : nullptr;
    if (!HasRows(list)) {
        ShowMsgDlg(caption, QCoreApplication::translate(kContext, QT_TRANSLATE_NOOP("corvan::movements::form", "Dati non trovati")),
                   IconWarning, BtnOk);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The menu items stay off while the grid is written, so a second export cannot be started from
    // them.
    for (QAction* a : items)
        a->setEnabled(false);
    // the grid's rows are written as they stand; the list is not moved
    const table::GridExportKind kind = format == ExportFormat::Html    ? table::GridExportKind::Html
                                       : format == ExportFormat::Excel ? table::GridExportKind::Slk
                                                                       : table::GridExportKind::Text;
    table::ExportGridNamed(grid, kind);
    for (QAction* a : items)
        a->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void SelectComboKey(controls::TCVDBLookupCombo* combo, const QString& code)
{
    if (!combo)
        return;
    TDataSet* rows = combo->LookupTable() ? combo->LookupTable()->dataSet() : nullptr;
    // The tests run in this order so that locate() is reached only on an open table with a code to
    // look for. An unknown code clears the combo instead of leaving the previous choice.
    const bool known = rows && rows->active() && !code.isEmpty() && rows->locate(combo->LookupField(), code);
    combo->SetLookupValue(known ? code : QString());
}

void TakeComboKey(controls::TCVDBLookupCombo* combo, controls::TCVEdit* edit)
{
    // The edit is written only when its trimmed text differs from the key, so text that already
    // matches is not set again.
    if (edit && combo && !combo->LookupValue().isEmpty() && edit->GetText().trimmed() != combo->LookupValue())
        edit->SetText(combo->LookupValue());
}

void ShowBarGroup(QToolBox* bar, QWidget* group, bool on, const QString& title)
{
    const int at = bar->indexOf(group);
    if (on && at < 0) {
        // The group goes in without a title, its captions are retranslated, and only then is the
        // title set, at the index the group really received.
        bar->insertItem(1, group, QString());
        RetranslateCaptions(group);
        bar->setItemText(bar->indexOf(group), title);
    } else if (!on && at >= 0) {
        if (bar->currentIndex() == at)
            bar->setCurrentIndex(0);
        // removeItem() does not delete the widget, so the same group can be inserted again later.
        // When the group was the open one, the first item is opened beforehand.
        bar->removeItem(at);
    }
    group->setVisible(on);
}

void OpenJournalEntries(const QString& caption, const QString& user, const QString& rights, int kind, const QString& id,
                        JournalRequest request)
{
    const QString procedure = L("TFormGestPrimaNota.ShowForm");
    CommandDispatcher& d = CommandDispatcher::instance();
    if (!d.IsProcedureRegistered(procedure)) {
        if (request == JournalRequest::FollowUp)
            return;
        ShowMsgDlg(caption,
                   CommandNotAvailableText(QCoreApplication::translate(kContext, QT_TRANSLATE_NOOP("corvan::movements::form", "Prima Nota"))),
                   IconInfo, BtnOk);
        return;
    }
    ShowFormArgs a;
    a.procedure = procedure;
    a.shape = CommandArgs::Rights;
    // the journal's own title, after the body's name that heads the caller's
    const QString own = QCoreApplication::translate(
        kContext, QT_TRANSLATE_NOOP("corvan::movements::form", "Prima nota della contabilità economica"));
    const int body = caption.indexOf(QStringLiteral(" - "));
    // A caption "Body - Page" has the separator at 4, so the first 7 characters, "Body - ", are
    // kept and the journal's title follows. Without a separator, or with one at the very start,
    // the title stands alone.
    a.caption = body > 0 ? caption.left(body + 3) + own : own;
    a.user = user;
    a.rights = rights;
    a.constants = {0, id, kind};
    d.CallProcedure(procedure, a);
}

TCVOraSession* GeneralSession()
{
    TDMGestGenerale* g = TDMGestGenerale::instance();
    return g ? g->Session() : nullptr;
}

TCVStoredProc* GeneralProc()
{
    TDMGestGenerale* g = TDMGestGenerale::instance();
    return g ? g->Proc() : nullptr;
}

TCVOraSession* ResetGeneralLookUps()
{
    TDMGestGenerale* g = TDMGestGenerale::instance();
    // The look-ups are reset before the session is handed out, so a form built on it starts from
    // their opening state.
    if (g)
        g->RipristinaQuery();
    return g ? g->Session() : nullptr;
}

int OpenNamedDialog(const QString& name, QVariantList& io, const QString& caption)
{
    CommandDispatcher& d = CommandDispatcher::instance();
    if (!d.IsDialogRegistered(name)) {
        ShowMsgDlg(caption, CommandNotAvailableText(caption), IconInfo, BtnOk);
        // 0 is also what Qt returns for a rejected dialog.
        return 0;
    }
    return d.CallDialog(name, io);
}

bool JournalEntriesOpen()
{
    // Only the topmost modal window is examined: while a message box stands over the journal form,
    // the answer is false.
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == QLatin1String("FormGestPrimaNota");
}

} // namespace corvan::movements::form
