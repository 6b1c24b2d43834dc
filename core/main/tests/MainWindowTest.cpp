/*
 * Checks the main window from the outside: menu commands, to-do list, status panels, language
 * switch, web links and optional panels. A typical test prepares rows with SQL, logs in and shows
 * the window, drives it through its actions or methods, then reads back widgets, tables and
 * recorded message boxes. Rows meant for the first display are written before the log-in; rows
 * added later need a refresh. Dispatcher registrations, the catalogue factory, the URL opener and
 * the working folder belong to the whole process, so the tests that change them also undo the
 * change.
 */
#include "core/data/DataSetModel.h"
#include "core/menu/CommandDispatcher.h"
#include "core/menu/DBMenu.h"
#include "core/main/tests/LogInFixture.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormDlgToDo.h"
#include "core/shell/Shell.h"

#include <QFile>
#include <QPixmap>
#include <QScopeGuard>
#include <QUrl>

#include <QFont>
#include <QHeaderView>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace {

class MainWindow : public LogInWindow {
protected:
    // Tests that ask isVisible() or measure positions need this rather than a bare log-in, because
    // a child widget counts as visible only once its window is shown. ASSERT_TRUE leaves just this
    // helper when the log-in fails; the calling test goes on with its next line.
    void showLoggedIn()
    {
        ASSERT_TRUE(logInAsAdmin());
        // The fixed size gives layout checks, such as the language frame lying inside the tool
        // bar, the same room on each run.
        main->resize(1280, 800);
        main->show();
        QApplication::processEvents();
    }
    // A reminder of the to-do list; user / group null for a reminder of everybody.
    qint64 addToDo(const QString& italian, const QString& german, const QVariant& user, const QVariant& group)
    {
        db::SqlRunner sql(body.connection());
        // The next free key: with 7 as the highest the new row gets 8, and COALESCE turns the NULL
        // of an empty table into 0, so the first row gets 1.
        const qint64 id = sql.scalar(QStringLiteral("SELECT COALESCE(MAX(IDMENULAVORO), 0) + 1 FROM CFMENULAVORI")).toLongLong();
        sql.exec(QStringLiteral("INSERT INTO CFMENULAVORI (IDMENULAVORO, IDUTENTE, IDRGRUTENTI, FLESEGUITO, DTAINIZIO, DTAFINE, DESMENULAVORO, "
                                "DESMENULAVORO__1, NOTE, NOTE__1, TMSLOCK) VALUES (?, ?, ?, 'N', '2024-01-01', '2024-12-31', ?, ?, ?, ?, 'T1')"),
            { id, user.isValid() ? user : db::NullValue(), group.isValid() ? group : db::NullValue(), italian, german,
                QStringLiteral("Nota ") + italian, QStringLiteral("Notiz ") + german });
        // The list does not learn of this row by itself; the caller needs the key to find it after
        // a log-in or refresh.
        return id;
    }
    QAbstractItemModel* toDoModel() { return main->DBTodoList->model(); }
    // The row of the to-do list whose key is `id`, or -1.
    int toDoRow(qint64 id)
    {
        // The key is read from the data set by field name, so the search works whether or not the
        // view has a column for it. Row r of the model and row r of the data set are taken to be
        // the same record.
        TDataSet* ds = DMMain->CFToDo;
        const int key = ds->findField(QStringLiteral("IDMENULAVORO"))->index();
        for (int r = 0; r < toDoModel()->rowCount(); ++r)
            if (ds->valueAt(r, key).toLongLong() == id)
                return r;
        return -1;
    }
    bool selectToDo(qint64 id)
    {
        return DMMain->CFToDo->locate(QStringLiteral("IDMENULAVORO"), id);
    }
    // Selects, in the tree and the command list, the first leaf of the menu with that command code.
    bool selectCommand(const QString& code)
    {
        for (int i = 0; i < main->MenuModel->Count(); ++i) {
            TItemMenu* node = main->MenuModel->Items(i);
            for (int l = 0; l < node->LeafCount(); ++l) {
                // Nodes without a tree item cannot be selected, so a match there is passed over
                // and the search goes on.
                if (node->Leaf(l)->CommandCode != code || !node->TreeNode)
                    continue;
                // The tree has to move first: the command list shows the leaves of the current
                // node, so the caption can be found there only afterwards.
                main->TreeView->setCurrentItem(node->TreeNode);
                // The list is searched by caption, not by code; if two commands of a node share a
                // caption, the first one is taken.
                const auto found = main->ListView->findItems(node->Leaf(l)->Caption, Qt::MatchExactly);
                if (found.isEmpty())
                    return false;
                main->ListView->setCurrentItem(found.first());
                return true;
            }
        }
        return false;
    }
    // An absent panel reads as an empty string, so a comparison fails with a readable text instead
    // of dereferencing null.
    QString panelText(controls::TCVStatusBar* bar, int i) { return bar->Panel(i) ? bar->Panel(i)->text() : QString(); }
};

// A command whose form is replaced for the test; gone again at the end of the scope.
struct StubCommand {
    // Kept for the destructor, which has to remove the same code that was registered.
    QString code;
    StubCommand(const QString& c, ShowFormProc proc)
        : code(c)
    {
        // Replaces whatever was registered for this code, and the destructor removes the entry
        // without putting the earlier one back. A form registered under a differently named
        // procedure is only covered meanwhile, since the dispatcher looks at codes first. The
        // result is not checked: for a code missing from the command table nothing is registered.
        CommandDispatcher::instance().RegisterCommand(code, std::move(proc));
    }
    ~StubCommand() { CommandDispatcher::instance().Unregister(code); }
};

TEST_F(MainWindow, ACommandThatFailsLeavesTheListUsableAndPassesItsErrorOn)
{
    showLoggedIn();
    bool listDisabledWhileRunning = false;
    // The stub runs inside RunSelectedCommand, the only moment at which the disabled list and the
    // wait frame can be observed. The return type is spelled out because a body that only throws
    // would deduce void.
    StubCommand stub(QStringLiteral("UTENTI"), [&](const ShowFormArgs&) -> QVariant {
        listDisabledWhileRunning = !main->ListView->isEnabled() && forms::CurrentWaitFrame() != nullptr;
        throw std::runtime_error("guasto del modulo");
    });
    ASSERT_TRUE(selectCommand(QStringLiteral("UTENTI")));
    // Written after the log-in has filled the list, so finding it at the end proves that a refresh
    // took place.
    const qint64 added = addToDo(QStringLiteral("Dopo il comando"), QStringLiteral("Nach dem Befehl"), 1, QVariant());
    EXPECT_THROW(main->RunSelectedCommand(), std::runtime_error);
    // The flag is set before the throw, so it tells that the list was locked during the call and
    // not merely enabled afterwards.
    EXPECT_TRUE(listDisabledWhileRunning);
    EXPECT_TRUE(main->ListView->isEnabled());
    EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
    EXPECT_FALSE(main->fcStatusBar1->isVisible());
    EXPECT_GE(toDoRow(added), 0) << "the to-do list is refreshed also after a failure";
}

TEST_F(MainWindow, AfterTheUsersFormThePanelsShowTheChangedGroup)
{
    showLoggedIn();
    // Plays the part of a form that renames the group of user 1 directly in the table; the window
    // can learn of it only by reading the group again.
    StubCommand stub(QStringLiteral("UTENTI"), [&](const ShowFormArgs&) {
        db::SqlRunner(body.connection()).exec(QStringLiteral("UPDATE CFGRUTENTI SET DESGRUTENTI = 'Ragioneria Nuova' WHERE IDRGRUTENTI = "
                                                             "(SELECT IDRGRUTENTI FROM CFUTENTI WHERE IDRUTENTE = 1)"));
        return QVariant();
    });
    ASSERT_TRUE(selectCommand(QStringLiteral("UTENTI")));
    // The new name must be absent before the command runs, otherwise the last check would prove
    // nothing.
    EXPECT_FALSE(panelText(main->StatusUtente, 0).contains(QStringLiteral("Ragioneria Nuova")));
    main->RunSelectedCommand();
    EXPECT_EQ(panelText(main->StatusUtente, 0), QStringLiteral("Gruppo : Ragioneria Nuova"));
}

TEST_F(MainWindow, AfterTheOptionsFormTheYearPanelFollowsOnlyAReportedChange)
{
    showLoggedIn();
    db::SqlRunner sql(body.connection());
    // Starts without a year option, so a year in the panel can come only from the stub's rows.
    sql.exec(QStringLiteral("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO'"));
    bool changed = false;
    QString year = QStringLiteral("2031");
    // Changed and year are captured by reference: the second run of the same stub stores 2032 and
    // reports true without a new registration.
    StubCommand stub(QStringLiteral("PERSONALIZ"), [&](const ShowFormArgs&) {
        // Deleting before inserting leaves a single row for the option after both runs.
        sql.exec(QStringLiteral("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO'"));
        sql.exec(QStringLiteral("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLVISIBIL) VALUES ('ESERCORSO', ?, 1)"), { year });
        // This value is the form's report to the window: true makes it read the year again, false
        // leaves the panel alone.
        return QVariant(changed);
    });
    ASSERT_TRUE(selectCommand(QStringLiteral("PERSONALIZ")));
    main->RunSelectedCommand();
    // At this point 2031 is already in the table, so its absence from the panel shows that the
    // window went by the report and not by the data.
    EXPECT_FALSE(panelText(main->StatusUtente, 2).endsWith(QStringLiteral("2031"))) << "no change reported: nothing re-read";
    changed = true;
    year = QStringLiteral("2032");
    main->RunSelectedCommand();
    // The leading space in " 2032" also checks that the year is set apart from the caption.
    EXPECT_TRUE(panelText(main->StatusUtente, 2).endsWith(QStringLiteral(" 2032"))) << panelText(main->StatusUtente, 2).toStdString();
}

TEST_F(MainWindow, LanguageFrameShowsInTheToolBar)
{
    showLoggedIn();
    auto* bar = main->findChild<QToolBar*>(QStringLiteral("ToolBar"));
    ASSERT_NE(bar, nullptr);
    // The two calls differ: isVisible() needs the whole chain of parents on screen,
    // isVisibleTo(main) asks only whether something between the frame and the window is hidden.
    EXPECT_TRUE(main->FrameLang->isVisible());
    EXPECT_TRUE(main->FrameLang->isVisibleTo(main));
    // A frame squeezed to almost nothing would still count as visible, hence the lower bound on
    // its width.
    EXPECT_GT(main->FrameLang->width(), 20);
    // inside the bar, not hidden behind its extension
    const QRect inBar(main->FrameLang->mapTo(bar, QPoint(0, 0)), main->FrameLang->size());
    // Contains() holds only if the whole rectangle fits; a frame cut off at the right edge fails,
    // and the message gives its position and the width of the bar.
    EXPECT_TRUE(bar->rect().contains(inBar)) << inBar.x() << "," << inBar.width() << " of " << bar->width();
    EXPECT_EQ(main->FrameLang->BtnMultiLang->text(), QStringLiteral("Italiano"));

    // a body of one language hides it, and a second body of two shows it again
    forms::SetFormLanguage(main, QString());
    EXPECT_FALSE(main->FrameLang->isVisible());
    forms::SetFormLanguage(main, DMMain->Connection->multiLangOrd());
    EXPECT_TRUE(main->FrameLang->isVisible());
}

// The desktop writes the program's name after every window title that does not already end with it:
// the main window and the log-in carry the name alone, so it shows once, in either language.
TEST_F(MainWindow, TheProgramsNameShowsOnceInTheTitlesOfTheMainWindowAndTheLogIn)
{
    // German comes first because the window starts in Italian: each trigger is then a real change,
    // and the test ends in the language it began with.
    const struct {
        QAction* language;
        const char* name;
    } languages[] = { { main->FrameLang->Tedesco, "@-Corvan - Finanzdienst" },
        { main->FrameLang->Italiano, "@-Corvan - Servizio Finanziario" } };
    // Checked before the log-in as well, when no language has yet been chosen through the menu.
    EXPECT_EQ(main->windowTitle(), QStringLiteral("@-Corvan - Servizio Finanziario"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), main->windowTitle());
    showLoggedIn();
    for (const auto& l : languages) {
        l.language->trigger();
        QApplication::processEvents();
        EXPECT_EQ(QGuiApplication::applicationDisplayName(), QString::fromUtf8(l.name));
        // A log-in window built after the switch has to pick up the name of the new language
        // without being shown.
        TFormSplash splash;
        EXPECT_EQ(splash.windowTitle(), QGuiApplication::applicationDisplayName());
    }
}

// Records what the main window asks of its catalogue panel.
struct CatalogueLog {
    // Entries are in call order and carry the argument where there is one, for example
    // "MostraPerNodo 7".
    QStringList calls;
    QStatusBar* statusBar = nullptr;
    // A QPointer turns null when the window destroys the widget, so a test can check it before
    // use.
    QPointer<QWidget> widget;
};

// Stands in for the catalogue panel and writes each request of the window to the shared log. The
// log is shared rather than owned because the test still reads it after the window has been
// closed.
class FakeCatalogue : public TCatalogueFrame {
public:
    FakeCatalogue(QWidget* parent, std::shared_ptr<CatalogueLog> log)
        : m_log(std::move(log))
    {
        // The widget belongs to its Qt parent and goes with it; the fake keeps no ownership.
        m_log->widget = new QWidget(parent);
        // An empty QWidget has no size hint, so the minimum width keeps the layout from squeezing
        // it to nothing.
        m_log->widget->setMinimumWidth(40);
    }
    QWidget* Widget() override { return m_log->widget; }
    void Inizializza(QStatusBar* bar) override
    {
        m_log->statusBar = bar;
        m_log->calls << QStringLiteral("Inizializza");
    }
    void MostraPerNodo(qint64 id) override { m_log->calls << QStringLiteral("MostraPerNodo %1").arg(id); }
    void Chiudi() override { m_log->calls << QStringLiteral("Chiudi"); }

private:
    std::shared_ptr<CatalogueLog> m_log;
};

// Follows the panel through its life: built with the window, set up at log-in, told of each newly
// selected node and closed with the window.
TEST_F(MainWindow, CatalogueFrameFollowsShowNodeAndClose)
{
    auto log = std::make_shared<CatalogueLog>();
    // The factory must be in place before makeMain() builds the window. It is cleared right after,
    // so windows built later have no panel while this one keeps its own.
    SetCatalogueFrameFactory([log](QWidget* parent) { return std::make_unique<FakeCatalogue>(parent, log); });
    makeMain();
    SetCatalogueFrameFactory({});
    ASSERT_NE(main->FrameFrasko, nullptr);
    EXPECT_TRUE(log->calls.isEmpty()); // nothing before the log-in

    showLoggedIn();
    ASSERT_FALSE(log->calls.isEmpty());
    EXPECT_EQ(log->calls.first(), QStringLiteral("Inizializza"));
    EXPECT_EQ(log->statusBar, main->fcStatusBar1);
    ASSERT_TRUE(log->widget);
    EXPECT_TRUE(log->widget->isVisible());
    // beside the command list, on its right
    EXPECT_GT(log->widget->mapTo(main, QPoint(0, 0)).x(), main->ListView->mapTo(main, QPoint(0, 0)).x());

    // Forgets the calls made during the log-in, so that exactly one call can be expected from the
    // selection below.
    log->calls.clear();
    QTreeWidgetItem* node = main->TreeView->topLevelItem(1);
    ASSERT_NE(node, nullptr);
    main->TreeView->setCurrentItem(node);
    ASSERT_EQ(log->calls.size(), 1);
    // The panel gets the Id of the menu node behind the tree item, not the position of the item in
    // the tree.
    EXPECT_EQ(log->calls.first(), QStringLiteral("MostraPerNodo %1").arg(main->MenuModel->FindItemByTreeNode(node)->Id));

    log->calls.clear();
    // The answer to the question asked on closing has to be queued before close(), which would
    // otherwise find none waiting.
    boxes.push(ResultYes);
    EXPECT_TRUE(main->close());
    // Comparing the whole list also rules out a second Chiudi or a late MostraPerNodo.
    EXPECT_EQ(log->calls, QStringList { QStringLiteral("Chiudi") });
}

// Relies on no factory being left set by another test; the window then has neither the frame nor a
// widget of that name.
TEST_F(MainWindow, WithoutAFactoryThereIsNoCataloguePanel)
{
    showLoggedIn();
    EXPECT_EQ(main->FrameFrasko, nullptr);
    EXPECT_EQ(main->findChild<QWidget*>(QStringLiteral("FrameFrasko")), nullptr);
}

TEST_F(MainWindow, ToDoTextsFollowTheLanguage)
{
    // With neither user nor group the reminder is for everybody, so it is in the list of whoever
    // logs in.
    const qint64 id = addToDo(QStringLiteral("Chiusura esercizio"), QStringLiteral("Jahresabschluss"), {}, {});
    showLoggedIn();
    const int row = toDoRow(id);
    ASSERT_GE(row, 0);
    // The cast gives access to fieldForColumn, which tells the field a column is bound to and not
    // just the text it shows.
    auto* model = qobject_cast<DataSetModel*>(toDoModel());
    ASSERT_NE(model, nullptr);
    struct Expect {
        QAction* item;
        const char* subjectColumn;
        const char* subject;
        const char* notes;
    };
    // The first case has no action and checks the state after the log-in; the next two switch to
    // German and back. Column 1 is bound to another field for each language, and the trip back
    // shows that the binding is restored.
    for (const Expect& e : { Expect { nullptr, "DESMENULAVORO__0", "Chiusura esercizio", "Nota Chiusura esercizio" },
             Expect { main->FrameLang->Tedesco, "DESMENULAVORO__1", "Jahresabschluss", "Notiz Jahresabschluss" },
             Expect { main->FrameLang->Italiano, "DESMENULAVORO__0", "Chiusura esercizio", "Nota Chiusura esercizio" } }) {
        if (e.item) {
            e.item->trigger();
            QApplication::processEvents();
        }
        // Looked up again for each language, since the list is ordered by subject and another text
        // can move the row.
        const int r = toDoRow(id);
        EXPECT_EQ(model->fieldForColumn(1)->fieldName(), QString::fromLatin1(e.subjectColumn));
        EXPECT_EQ(model->index(r, 1).data().toString(), QString::fromUtf8(e.subject));
        EXPECT_EQ(model->index(r, 5).data().toString(), QString::fromUtf8(e.notes));
        // The stored 2024-01-01 is shown day first, and in the same form in both languages.
        EXPECT_EQ(model->index(r, 2).data().toString(), QStringLiteral("01/01/2024"));
        EXPECT_EQ(model->index(r, 3).data().toString(), QStringLiteral("31/12/2024"));
        // The null action of the first case is not Tedesco, so it expects the Italian title.
        EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), e.item == main->FrameLang->Tedesco ? QStringLiteral("Nachricht")
                                                                                                       : QStringLiteral("Messaggio"));
    }
}

// Who a reminder is for: personal fills the user with 1, group fills the user group with 1, and
// with both false the two columns stay NULL, which means everybody.
struct ScopeCase {
    const char* name;
    bool personal;
    bool group;
};
// GoogleTest finds this overload by argument lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ScopeCase& c, std::ostream* os) { *os << c.name; }


class ToDoScope : public MainWindow, public ::testing::WithParamInterface<ScopeCase> { };

// Marking a reminder done and undone may change only its flag: the recipients must survive, NULL
// included, and no lock may stay behind.
TEST_P(ToDoScope, DoneAndNotDoneKeepTheRowsRecipientsAndReleaseTheLock)
{
    const ScopeCase& k = GetParam();
    const qint64 id = addToDo(QStringLiteral("Verifica cassa"), QStringLiteral("Kassenprüfung"), k.personal ? QVariant(1) : QVariant(),
        k.group ? QVariant(1) : QVariant());
    showLoggedIn();
    db::SqlRunner sql(body.connection());
    // Reads the row straight from the table: index 0 is the flag, 1 the user, 2 the group. The
    // result is dereferenced unchecked, so the row has to exist.
    auto state = [&] {
        return *sql.firstRow(QStringLiteral("SELECT FLESEGUITO, IDUTENTE, IDRGRUTENTI FROM CFMENULAVORI WHERE IDMENULAVORO = ?"), { id });
    };
    const QVariantList before = state();
    // The order matters: the row starts as 'N', so doing "Eseguito" first makes both steps real
    // changes.
    for (const auto& [item, flag] : std::vector<std::pair<QString, QString>> { { QStringLiteral("Eseguito"), QStringLiteral("S") },
             { QStringLiteral("Da Fare"), QStringLiteral("N") } }) {
        // Selected anew in each round, so that the second step does not depend on where the first
        // one left the data set.
        ASSERT_TRUE(selectToDo(id));
        main->ToDoMenu(item);
        const QVariantList now = state();
        // If the flag is wrong, the text of the last message box goes into the failure message, as
        // it may tell why the change was refused.
        EXPECT_EQ(now[0].toString(), flag) << item.toStdString() << ": " << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        EXPECT_EQ(now[1], before[1]);
        EXPECT_EQ(now[2], before[2]);
        // Counts the locks of the whole table, so one left on any other row fails too.
        EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS")).toInt(), 0);
        const int row = toDoRow(id);
        ASSERT_GE(row, 0);
        // Struck out text marks a reminder as done: expected for S, gone again for N.
        EXPECT_EQ(toDoModel()->index(row, 1).data(Qt::FontRole).value<QFont>().strikeOut(), flag == QLatin1String("S"));
    }
}

// The last argument turns the case names into test name suffixes such as "/Personal"; they have to
// be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ToDoScope,
    ::testing::Values(ScopeCase { "Everybody", false, false }, ScopeCase { "Personal", true, false }, ScopeCase { "Group", false, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindow, ToDoDeleteAddAndChange)
{
    const qint64 id = addToDo(QStringLiteral("Da cancellare"), QString(), {}, {});
    showLoggedIn();
    db::SqlRunner sql(body.connection());
    ASSERT_TRUE(selectToDo(id));
    // The menu acts on the selected record, hence the selection just before.
    main->ToDoMenu(QStringLiteral("Cancella"));
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFMENULAVORI WHERE IDMENULAVORO = ?"), { id }).toInt(), 0);
    EXPECT_EQ(toDoRow(id), -1);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS")).toInt(), 0);

    // a row another session holds is neither changed nor deleted, and stays in the list
    const qint64 held = addToDo(QStringLiteral("Bloccato"), QString(), {}, {});
    // A second session is needed because the lock must belong to somebody other than the user
    // logged in here.
    const qint64 other = body.openSession();
    db::RunInTransaction(body.connection(), [&](db::SqlRunner& s) { db::TakeLock(s, QStringLiteral("CFMENULAVORI"), db::LockKey({ held }), other); });
    // The row was inserted behind the back of the list, so without this refresh selectToDo could
    // not find it.
    table::RefreshKeepingPosition(DMMain->CFToDo);
    ASSERT_TRUE(selectToDo(held));
    // Drops earlier boxes, so the count below speaks only of the refused deletion.
    boxes.clear();
    main->ToDoMenu(QStringLiteral("Cancella"));
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFMENULAVORI WHERE IDMENULAVORO = ?"), { held }).toInt(), 1);
    EXPECT_GE(boxes.count(), 1);
    EXPECT_GE(toDoRow(held), 0);
}

TEST_F(MainWindow, ToDoAddThroughTheReminderDialogRefreshesTheList)
{
    showLoggedIn();
    int shown = -1;
    // The driver takes the place of a user at the dialog, which would otherwise wait for input.
    // The previous driver is kept and set again below, since it applies to later dialogs too.
    const table::ToDoDriver previous = table::SetToDoDriver([&](table::TFormDlgToDo& dlg) {
        shown = 1;
        EXPECT_EQ(dlg.Mode(), QStringLiteral("INSERIMENTO"));
        return 2; // cancelled: nothing to refresh
    });
    const int rows = toDoModel()->rowCount();
    main->ToDoMenu(QStringLiteral("Aggiungi"));
    table::SetToDoDriver(previous);
    // Still -1 if the dialog never opened; without this check an unchanged row count would pass
    // for the wrong reason.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(toDoModel()->rowCount(), rows);
}

TEST_F(MainWindow, WebLinksCarryTheBodyAndTheUser)
{
    // The address has to be in the options before the log-in, as the tree of links is not rebuilt
    // by this test.
    db::SqlRunner(body.connection())
        .exec(QStringLiteral("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('HOMEPAGE', 'https://peg.esempio.it', 0, 1)"));
    showLoggedIn();
    // The iterator goes depth first: a node is followed by its children, so index 1 is the first
    // link below the first folder.
    QTreeWidgetItemIterator it(main->WebLinks);
    QList<QTreeWidgetItem*> nodes;
    for (; *it; ++it)
        nodes << *it;
    ASSERT_GE(nodes.size(), 4);
    EXPECT_EQ(nodes[1]->text(0), QStringLiteral("Predisposizione PEG web"));
    EXPECT_EQ(nodes[1]->data(0, Qt::UserRole).toString(), QStringLiteral("https://peg.esempio.it"));
    const QString remote = nodes[3]->data(0, Qt::UserRole).toString();
    // The end of the address carries the body's name, then the user's code and description joined
    // by " - ".
    EXPECT_TRUE(remote.endsWith(QStringLiteral("&name=COMUNE DI ESEMPIO&comment1=ADMIN - Amministratore"))) << remote.toStdString();
}

// Pictures of the two windows as a user sees them, left in the build folder to be looked at.
TEST_F(MainWindow, ScreenshotsOfTheLogInAndTheMainWindow)
{
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    addToDo(QStringLiteral("Approvazione del rendiconto entro il 30 aprile"), QStringLiteral("Genehmigung der Abschlussrechnung"), {}, {});
    addToDo(QStringLiteral("Verifica di cassa trimestrale"), QStringLiteral("Vierteljährliche Kassenprüfung"), QVariant(1), {});
    // The callback runs while the log-in window is open. The picture is taken after the name and
    // before the password, so the password field is empty in it.
    ASSERT_TRUE(runLogIn([](TFormSplash& s) {
        s.EdtName->setText(QStringLiteral("admin"));
        EXPECT_TRUE(s.grab().save(QStringLiteral("screen-login.png")));
        s.EdtPwd->setText(BodyFixture::AdminPassword);
        s.BtnEntra->click();
    }));
    main->resize(1280, 800);
    main->show();
    QApplication::processEvents();
    QTreeWidgetItem* node = main->TreeView->topLevelItem(2);
    ASSERT_NE(node, nullptr);
    // Selecting the node fills the command list, from which the first command is then chosen; the
    // reverse order would find nothing to select.
    main->TreeView->setCurrentItem(node);
    ASSERT_GT(main->ListView->topLevelItemCount(), 0);
    main->ListView->setCurrentItem(main->ListView->topLevelItem(0));
    // Lets pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(main->grab().save(QStringLiteral("screen-main.png")));
    QCoreApplication::setApplicationVersion(QString());
}

struct ExpiryPanelCase {
    const char* name;
    int days; // from today to the password's expiry; < 0 for none
    bool red;
};
void PrintTo(const ExpiryPanelCase& c, std::ostream* os) { *os << c.name; }

class ExpiryPanel : public MainWindow, public ::testing::WithParamInterface<ExpiryPanelCase> { };

// Checks both sides of the limit: 15 days ahead is red, 16 is not. Today is red as well, and a
// password without expiry shows NESSUNA in the normal colour.
TEST_P(ExpiryPanel, PasswordExpiryTurnsRedFromFifteenDays)
{
    const ExpiryPanelCase& k = GetParam();
    // For the case without expiry this gives yesterday, a date that is then neither stored nor
    // compared.
    const QDate expiry = QDate::currentDate().addDays(k.days);
    setAdmin(QStringLiteral("DTASCADPWD = ?"), { k.days < 0 ? db::NullValue() : QVariant(ToIsoDate(expiry)) });
    showLoggedIn();
    const auto* panel = main->StatusBarScadenze->Panel(1);
    EXPECT_EQ(panel->text(), QStringLiteral("Scadenza Password: ") + (k.days < 0 ? QStringLiteral("NESSUNA") : FormatDate(expiry)));
    // Looks for the colour's name, "#ff0000", in the style sheet; the rest of the style may change
    // freely.
    EXPECT_EQ(panel->styleSheet().contains(QColor(Qt::red).name()), k.red) << panel->styleSheet().toStdString();
    // Panel 0 is about the user's own expiry and must not react to that of the password.
    EXPECT_EQ(main->StatusBarScadenze->Panel(0)->text(), QStringLiteral("Scadenza Utente: NESSUNA"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpiryPanel,
    ::testing::Values(ExpiryPanelCase { "FifteenDays", 15, true }, ExpiryPanelCase { "SixteenDays", 16, false },
        ExpiryPanelCase { "Today", 0, true }, ExpiryPanelCase { "NoExpiry", -1, false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The coat of arms comes from "Immagini" of the working folder.
struct CoatOfArmsCase {
    const char* name;
    const char* file;    // written into Immagini before the show; nullptr: none
    bool picture;        // a real picture, else text
    const char* message; // "" when none
};
void PrintTo(const CoatOfArmsCase& c, std::ostream* os) { *os << c.name; }

class CoatOfArms : public MainWindow, public ::testing::WithParamInterface<CoatOfArmsCase> { };

// A good picture is shown without a message; a missing or unreadable one gives exactly one message
// box, and later language changes add none.
TEST_P(CoatOfArms, IsLoadedFromTheWorkingFolderAndAskedForOnce)
{
    const CoatOfArmsCase& k = GetParam();
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // Declared after the temporary folder and therefore run before its removal: the process leaves
    // the folder first, since some systems refuse to delete the current one.
    auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    QDir().mkdir(QStringLiteral("Immagini"));
    if (k.file) {
        const QString path = QDir(QStringLiteral("Immagini")).filePath(QString::fromLatin1(k.file));
        if (k.picture) {
            QPixmap pic(12, 14);
            pic.fill(Qt::darkRed);
            // The size of 12 by 14 is compared again at the end, to tell this picture from any
            // other.
            ASSERT_TRUE(pic.save(path, "PNG"));
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Plain text under a .png name: the file exists and opens, so only decoding it can
            // fail.
            f.write("non un'immagine");
        }
    }
    // The option names the file and is read for the log-in, so it has to be written before it.
    db::SqlRunner(body.connection())
        .exec(QStringLiteral("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('STEMMA', 'stemma.png', 0, 1)"));
    showLoggedIn();
    QStringList texts;
    for (const auto& b : boxes.boxes())
        texts << b.text;
    const QString expected = QString::fromUtf8(k.message);
    // The whole list is compared, so an unexpected extra box fails the test; an empty message
    // stands for no box at all.
    EXPECT_EQ(texts, expected.isEmpty() ? QStringList() : QStringList { expected });
    if (k.picture) {
        EXPECT_EQ(main->Stemma->pixmap().size(), QSize(12, 14));
    }
    // a change of language refills the panels, it does not ask for the picture again
    main->FrameLang->Tedesco->trigger();
    main->FrameLang->Italiano->trigger();
    QApplication::processEvents();
    EXPECT_EQ(boxes.count(), texts.size());
}

// Missing leaves the folder without a file while the option still names stemma.png; NotAPicture
// has the file with the wrong content.
INSTANTIATE_TEST_SUITE_P(Cases, CoatOfArms,
    ::testing::Values(CoatOfArmsCase { "Present", "stemma.png", true, "" }, CoatOfArmsCase { "Missing", nullptr, false, "Immagine non presente" },
        CoatOfArmsCase { "NotAPicture", "stemma.png", false, "Formato immagine non supportato" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindow, LanguageChangeKeepsThePanelColoursAndTheYearWithoutOptionIsItsCaption)
{
    db::SqlRunner sql(body.connection());
    sql.exec(QStringLiteral("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO'"));
    // Three days lie within the fifteen that colour the panel, so there is a red to be kept.
    setAdmin(QStringLiteral("DTASCADPWD = ?"), { ToIsoDate(QDate::currentDate().addDays(3)) });
    showLoggedIn();
    // Without the option the panel holds the caption alone, with no space after the colon.
    EXPECT_EQ(panelText(main->StatusUtente, 2), QStringLiteral("Esercizio in Corso:"));
    const QString red = QColor(Qt::red).name();
    ASSERT_TRUE(main->StatusBarScadenze->Panel(1)->styleSheet().contains(red));
    main->FrameLang->Tedesco->trigger();
    QApplication::processEvents();
    EXPECT_EQ(panelText(main->StatusUtente, 2), QStringLiteral("Laufendes Haushaltsjahr:"));
    EXPECT_TRUE(panelText(main->StatusBarScadenze, 1).startsWith(QStringLiteral("Ablauf Passwort: ")));
    // The text was replaced by the German one, yet the colour has to be there still: a refill must
    // not reset the style.
    EXPECT_TRUE(main->StatusBarScadenze->Panel(1)->styleSheet().contains(red));
    main->FrameLang->Italiano->trigger();
    QApplication::processEvents();
    EXPECT_EQ(panelText(main->StatusUtente, 2), QStringLiteral("Esercizio in Corso:"));
}

TEST_F(MainWindow, CollapsingANodeListsItsCommands)
{
    showLoggedIn();
    QTreeWidgetItem* parent = nullptr;
    QTreeWidgetItem* child = nullptr;
    // Looks for a top node with a child that has commands of its own. The break leaves only the
    // inner loop; the test on child ends the outer one.
    for (int i = 0; i < main->TreeView->topLevelItemCount() && !child; ++i) {
        QTreeWidgetItem* top = main->TreeView->topLevelItem(i);
        for (int c = 0; c < top->childCount(); ++c)
            if (TItemMenu* n = main->MenuModel->FindItemByTreeNode(top->child(c)); n && n->LeafCount() > 0) {
                parent = top;
                child = top->child(c);
                break;
            }
    }
    ASSERT_NE(child, nullptr) << "the demo menu has a folder with commands inside another";
    // The child is current before its parent is collapsed, so the list holds the child's commands
    // and a change to the parent's can be seen.
    main->TreeView->setCurrentItem(child);
    ASSERT_GT(main->ListView->topLevelItemCount(), 0);
    main->TreeView->collapseItem(parent);
    QApplication::processEvents();
    const TItemMenu* node = main->MenuModel->FindItemByTreeNode(parent);
    ASSERT_NE(node, nullptr);
    QStringList shown, expected;
    for (int i = 0; i < main->ListView->topLevelItemCount(); ++i)
        shown << main->ListView->topLevelItem(i)->text(0);
    for (int i = 0; i < node->LeafCount(); ++i)
        expected << node->Leaf(i)->Caption;
    // Same captions in the same order as the node's leaves; a parent without commands of its own
    // gives two empty lists.
    EXPECT_EQ(shown, expected);
    // Both image indexes follow the state of the folder: 0 when collapsed, 1 when expanded again.
    EXPECT_EQ(parent->data(0, TreeImageRole).toInt(), 0);
    EXPECT_EQ(parent->data(0, TreeSelectedImageRole).toInt(), 0);
    // Title and status text are compared with whichever item is current after the collapse; the
    // test does not lay down which one that is.
    QTreeWidgetItem* selected = main->TreeView->currentItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Ufficio Ragioneria ") + selected->text(0));
    EXPECT_EQ(panelText(main->StatusBar, 0), QStringLiteral("  Contenuto di \" ") + selected->text(0) + QStringLiteral(" \""));
    main->TreeView->expandItem(parent);
    EXPECT_EQ(parent->data(0, TreeImageRole).toInt(), 1);
    EXPECT_EQ(parent->data(0, TreeSelectedImageRole).toInt(), 1);
}

TEST_F(MainWindow, TheFinancialSituationOpensWithTheUserOnceItIsThere)
{
    showLoggedIn();
    boxes.clear();
    // Nothing is registered for the procedure yet, so the call ends in the message and opens no
    // form.
    main->SituazioneFinanziaria();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Funzione non ancora disponibile: Situazione Finanziaria"));
    QStringList users;
    // The dispatcher refuses procedures it does not know, so the returned true also proves that
    // this one is accepted.
    ASSERT_TRUE(CommandDispatcher::instance().RegisterShowForm(SitFinanzProcedure, [&](const ShowFormArgs& a) {
        users << a.user;
        return QVariant();
    }));
    // Goes through the window's action this time, which shows that action and method lead to the
    // same procedure.
    main->findChild<QAction*>(QStringLiteral("SituazioneFinanziaria"))->trigger();
    // The lambda refers to locals of this test, so the registration must not outlive it.
    CommandDispatcher::instance().Unregister(SitFinanzProcedure);
    EXPECT_EQ(users, QStringList { QStringLiteral("ADMIN") });
    // Still the one box from before: no message once the form is there.
    EXPECT_EQ(boxes.count(), 1);
}

TEST_F(MainWindow, ToDoListStartsByTheSubjectDescendingAndTitlesSortIt)
{
    // The German texts sort the other way round: Alfa comes before Gamma, but Zulu after Yankee. A
    // list ordered by the wrong language would put Alfa first in descending order and fail the
    // check below.
    const qint64 alfa = addToDo(QStringLiteral("Alfa"), QStringLiteral("Zulu"), {}, {});
    const qint64 gamma = addToDo(QStringLiteral("Gamma"), QStringLiteral("Yankee"), {}, {});
    showLoggedIn();
    ASSERT_GE(toDoRow(alfa), 0);
    EXPECT_LT(toDoRow(gamma), toDoRow(alfa));
    // The list starts descending on this column, so the first call turns it to ascending and the
    // second one back.
    main->SortToDo(1);
    EXPECT_LT(toDoRow(alfa), toDoRow(gamma));
    EXPECT_EQ(main->DBTodoList->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    main->SortToDo(1);
    EXPECT_LT(toDoRow(gamma), toDoRow(alfa));
    // the other titles sort as well, the texts stay in the language shown
    for (int column = 0; column < toDoModel()->columnCount(); ++column) {
        // No order is laid down for the other columns; the row only has to stay in the list.
        main->SortToDo(column);
        EXPECT_GE(toDoRow(alfa), 0) << column;
    }
    EXPECT_EQ(toDoModel()->index(toDoRow(alfa), 1).data().toString(), QStringLiteral("Alfa"));
}

TEST_F(MainWindow, HelpAndWebLinksOpenThroughTheDesktop)
{
    db::SqlRunner(body.connection())
        .exec(QStringLiteral("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('HOMEPAGE', 'https://peg.esempio.it', 0, 1)"));
    // An empty working folder ensures that there is no Help folder at first.
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    showLoggedIn();
    QList<QUrl> opened;
    // Catches the addresses instead of starting a browser; returning true reports them as opened.
    SetUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    // Declared after the list of addresses and so run before it is destroyed; the opener holds a
    // reference to that list.
    auto stop = qScopeGuard([] { SetUrlOpener({}); });
    QAction* aiuto = main->findChild<QAction*>(QStringLiteral("Aiuto"));
    boxes.clear();
    aiuto->trigger();
    EXPECT_TRUE(opened.isEmpty()) << "no help file: nothing to open";
    ASSERT_EQ(boxes.count(), 1) << "the user hears why nothing opens";
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("La guida in linea non è installata"))) << boxes.last().text.toStdString();

    ASSERT_TRUE(QDir().mkpath(QStringLiteral("Help")));
    QFile help(QDir::current().filePath(QStringLiteral("Help/@corvan.hlp")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("guida");
    help.close();
    // The same action as before, now with the file in place: it is looked for on each call, not
    // once at the start.
    aiuto->trigger();
    QTreeWidgetItem* peg = main->WebLinks->topLevelItem(0)->child(0);
    // Emitting the signal replaces the user's double click and needs no mouse position.
    emit main->WebLinks->itemActivated(peg, 0);
    emit main->WebLinks->itemActivated(main->WebLinks->topLevelItem(0), 0); // a folder opens nothing
    // The help file and one link make two; the folder, activated last, adds none.
    ASSERT_EQ(opened.size(), 2);
    // Compared in canonical form, since a temporary folder can be reached through a symbolic link
    // under another path.
    EXPECT_EQ(QFileInfo(opened[0].toLocalFile()).canonicalFilePath(), QFileInfo(help.fileName()).canonicalFilePath());
    EXPECT_EQ(opened[1].toString(), QStringLiteral("https://peg.esempio.it"));
    EXPECT_EQ(boxes.count(), 1);
}

TEST_F(MainWindow, TheDemoBodyShowsItsYearAndTheAdministratorsGroup)
{
    showLoggedIn();
    // The demo data follow the calendar, so the expected year is computed and not written out.
    EXPECT_EQ(panelText(main->StatusUtente, 2), QStringLiteral("Esercizio in Corso: %1").arg(QDate::currentDate().year()));
    EXPECT_EQ(panelText(main->StatusUtente, 0), QStringLiteral("Gruppo : AMMINISTRATORI"));
}

TEST_F(MainWindow, AMenuCommandThatCannotOpenSaysWhy)
{
    // a leaf whose code this program does not know
    db::SqlRunner(body.connection()).exec(QStringLiteral("UPDATE CFMENUFOGLIE SET FILEESEGUIBILE = 'NONESISTE' WHERE FILEESEGUIBILE = 'COMPVWPK'"));
    showLoggedIn();
    // The value just stored in the table is the command code of the leaf, so the leaf can be found
    // by it.
    ASSERT_TRUE(selectCommand(QStringLiteral("NONESISTE")));
    boxes.clear();
    main->RunSelectedCommand();
    // Dispatch shows no box for an unknown code and leaves the message to its caller; exactly one
    // is expected.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("NONESISTE"))) << boxes.last().text.toStdString();
    EXPECT_TRUE(main->ListView->isEnabled());
}

} // namespace
