#pragma once
// What the two movement management forms (expenditure and revenue) share beside their own pages:
// the body's options as they read them, the rights string, the safe opening and re-reading of a list
// with its error shown, the counts of a head list with and without its search, the colours and the
// export of the movement grids, the special-functions group of the side bar and the call of the
// journal-entry form.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "core/table/DataSetHelpers.h"
#include "print/PrintClass.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QPushButton;

class QAction;
class QLabel;
class QToolBox;
class QWidget;

namespace corvan::movements::form {

bool HasRows(TDataSet* dataSet);
// The sum in cents of an amount column over every row of a list, which stays on its row; 0 without rows.
qint64 SumAmount(TDataSet* dataSet, const char* field);
// Position `position` (1-based) of the rights holds "1"; a string too short does not grant it.
bool RightAt(const QString& rights, int position);
// A caller's number or year: "0" and blanks mean none.
QString GivenNumber(const QVariant& value);
// The year of the main window's working date, four digits (characters 7 to 10 of "dd/mm/yyyy").
QString WorkingYear();
// The main window's working date as "dd/mm/yyyy", or "" when its edit shows no date.
QString WorkingDateText();

// The rows of CFOPZIONI by upper-case name (an unreadable table gives none).
QHash<QString, QString> ReadOptions(TCVOraSession* session);

// The options a form read, for the print helpers.
class FormOptions final : public print::OptionSource {
public:
    explicit FormOptions(const QHash<QString, QString>& options) : m_options(options) {}
    std::optional<QString> option(const QString& name, QChar language) const override;

private:
    const QHash<QString, QString>& m_options;
};

// The safe opening and re-reading of every form (core/table/DataSetHelpers.h).
using table::OpenSafe;
using table::RefreshKeep;
// The rows of a query's selection with its master and parameters: with its search condition
// (filterSql) or without it. 0 when it cannot be counted.
int CountRows(TDataSet* dataSet, bool withCondition);

// Even rows white, odd ones light blue, the selected cell blue on light yellow; with
// `cancelledRows` a row whose DTAANN is set white on light red.
void ColourMovementGrid(controls::TCVwwDBGrid* grid, bool cancelledRows);
// The titles of a grid's columns by field name, kept with the grid while its data sets change text.
void SetColumnTitles(controls::TCVwwDBGrid* grid, std::initializer_list<std::pair<const char*, const char*>> titles);

// The list moved as a form's four navigation buttons move it: -2 first, -1 prior, 1 next, 2 last;
// nothing when the button of that step is disabled. Whether it moved.
bool MoveList(TDataSet* list, int step, const QWidget* first, const QWidget* prior, const QWidget* next, const QWidget* last);

// A command of a form's main menu that stands for one of its buttons.
struct MenuCommand {
    const char* name;    // the action's object name
    const char* caption; // source text, translated by `tr`
    QPushButton* button;
};
// One action of `menu` per command, each clicking its button; the pairs let the form enable each
// action with its button.
std::vector<std::pair<QAction*, QPushButton*>> AddButtonCommands(QMenu* menu, const std::vector<MenuCommand>& commands,
                                                                 QString (*tr)(const char*, const char*, int));

enum class ExportFormat { Html, Excel, Text };
// The pop-up export of a list grid: "Dati non trovati" under `caption` when empty; otherwise the
// grid written to the temporary folder under its name and opened, the menu items off meanwhile.
void ExportMovementGrid(controls::TCVwwDBGrid* grid, ExportFormat format, const QString& caption, const QList<QAction*>& items);

// The combo's row whose key is `code`, or none; and the other way, the key of the row chosen in the
// combo into the edit (a code typed that no row has empties the combo, which must not take it back).
void SelectComboKey(controls::TCVDBLookupCombo* combo, const QString& code);
void TakeComboKey(controls::TCVDBLookupCombo* combo, controls::TCVEdit* edit);

// A label that is a command: the hand cursor, and `handler` on a click of the left button.
void OnLabelClick(QLabel* label, std::function<void()> handler);

// Shows (second place) or takes away a group of the side bar, with its title.
void ShowBarGroup(QToolBox* bar, QWidget* group, bool on, const QString& title);

// Who asks for the journal entries: the user (button, menu) or the form itself after a save.
enum class JournalRequest { Asked, FollowUp };

// The journal entries of a movement ("TFormGestPrimaNota.ShowForm": kind 2 assessment, 3 collection
// order, 4 commitment, 6 payment order). While the form is not registered the user who asked is told
// it is not available; a follow-up of a save is skipped without a word.
// The session and the call object of the general module (null before the log-in).
TCVOraSession* GeneralSession();
TCVStoredProc* GeneralProc();
// The general module's look-ups put back as they were opened; its session.
TCVOraSession* ResetGeneralLookUps();

// The open procedure of a side's management form: the general look-ups put back, the side's data
// modules made on the general session, the form set up over them with `setup` and run maximised.
// The form goes first, then the modules it is bound to, also on an exception.
template <class Form, class Data, class Views, class... Args>
int RunManagementForm(const Args&... setup)
{
    TCVOraSession* session = ResetGeneralLookUps();
    auto data = std::make_unique<Data>(session);
    auto views = std::make_unique<Views>(session, data.get());
    auto form = std::make_unique<Form>();
    form->Setup(data.get(), views.get(), setup...);
    form->setWindowState(Qt::WindowMaximized);
    return form->exec();
}

// Opens a dialog of another subsystem that registered it by name with the command dispatcher, over
// its values `io`; without one registered says so under `caption` and returns 0.
int OpenNamedDialog(const QString& name, QVariantList& io, const QString& caption);

void OpenJournalEntries(const QString& caption, const QString& user, const QString& rights, int kind, const QString& id,
                        JournalRequest request = JournalRequest::Asked);
// True while the journal-entry form is the active modal window.
bool JournalEntriesOpen();

} // namespace corvan::movements::form
