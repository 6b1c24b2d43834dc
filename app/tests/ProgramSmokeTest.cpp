// The program as a new clerk meets it: the demo body of the embedded default, the log-in as ADMIN, the
// main window, and every command of the menu that has a registered form, opened one after the other
// through the main window, with the preview of every print it offers. Forms and stored functions are
// reached by the paths the program takes (its own registration and session hand-over), so what a
// clerk would see fails here: an error or warning box, a template that is not found, a command that
// opens no window, a main window that changes its size, a preview asked for that does not come, a
// print of the demo body without a row.

#include "app/ProgramSetup.h"
#include "budget/structure/DMTabBase.h"
#include "core/admin/FrmLOG.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/tests/LanguageEditorDriver.h"
#include "core/controls/ScrollPage.h"
#include "core/data/CVOraQuery.h"
#include "core/data/SqlText.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/main/FrmInfo.h"
#include "core/main/tests/LogInFixture.h"
#include "core/menu/CommandDispatcher.h"
#include "core/menu/CommandTable.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "corvan_paths.h"
#include "creditors/FramPagamenti.h"
#include "creditors/FrmDebCred.h"
#include "database/tool/AllDatabases.h"
#include "movements/WizardParts.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateReader.h"
#include "print/PrintClass.h"

#include "testing/WidgetTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QDate>
#include <QSqlQuery>
#include <QSqlError>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QGroupBox>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTabBar>
#include <QStyle>
#include <QStyleOptionToolBox>
#include <QXmlStreamReader>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QFile>
#include <QScreen>
#include <QToolButton>
#include <QMenu>
#include <QTreeWidgetItemIterator>

#include <functional>

#include <iostream>
#include <map>
#include <set>

namespace {

// Whether a preview shows rows: those of the detail band, or of the groups where the template keeps
// its rows in them and hides the detail band.
bool HasRows(const corvan::report::Document& doc, bool inGroups)
{
    for (const corvan::report::Page& page : doc.pages)
        for (const corvan::report::DrawItem& item : page.items)
            if (item.role == corvan::report::BandRole::Detail ||
                (inGroups && (item.role == corvan::report::BandRole::GroupHeader || item.role == corvan::report::BandRole::GroupFooter)))
                return true;
    return false;
}

// Where a template of the program's folders shows rows: none for a cover or a letter, which have no
// detail band.
enum class Rows { None, Detail, Groups };
Rows TemplateRows(const QString& name)
{
    static std::map<QString, Rows> known;
    if (const auto it = known.find(name); it != known.end())
        return it->second;
    Rows rows = Rows::None;
    QDirIterator files(print::programFolder(), { QFileInfo(name).fileName() }, QDir::Files, QDirIterator::Subdirectories);
    if (files.hasNext()) {
        const corvan::report::TemplateResult t = corvan::report::loadTemplate(files.next());
        if (t && t.report->detail)
            rows = t.report->detail->visible ? Rows::Detail : t.report->groups.empty() ? Rows::None : Rows::Groups;
    }
    return known[name] = rows;
}

// The screen of a small office computer, 1366x768: every window must fit on it, with the title bar
// and a desktop panel of 40 pixels beside it.
const QSize SmallScreen(1366, 768);
const QSize SmallScreenArea(SmallScreen.width(), SmallScreen.height() - 40 - 30);
// The room of a title bar's icon and buttons beside the title.
const int TitleBarButtons = 110;
// What a window may take of it as shown, its frame included: the screen less a panel of 28 pixels.
const QSize SmallScreenWithPanel(SmallScreen.width(), SmallScreen.height() - 28);

// The walk runs on that screen: the offscreen platform is told its size before the application of
// the test starts (its main reads the platform from the environment).
const bool OnSmallScreen = [] {
    static QTemporaryDir folder;
    QFile config(folder.filePath(QStringLiteral("screen.json")));
    if (!folder.isValid() || !config.open(QIODevice::WriteOnly))
        return false;
    config.write(QStringLiteral(R"({"screens": [{"name": "Ufficio", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96}]})")
                     .arg(SmallScreen.width())
                     .arg(SmallScreen.height())
                     .toUtf8());
    config.close();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=%1").arg(config.fileName()).toLocal8Bit());
    return true;
}();

// The least size a window can be given: what it asks for itself and what its layout needs.
QSize MinimumSizeOf(const QWidget* w)
{
    QSize size = w->minimumSize();
    if (w->layout())
        size = size.expandedTo(w->layout()->totalMinimumSize());
    return size;
}

// The Italian captions of the program that have a German text, and the German texts, from the
// translations of the sources.
struct Captions {
    QSet<QString> italian, german;
    static const Captions& Translated()
    {
        static const Captions c = [] {
            Captions out;
            QFile ts(CorvanPath(CORVAN_TRANSLATIONS));
            if (!ts.open(QIODevice::ReadOnly))
                return out;
            QXmlStreamReader xml(&ts);
            QString source;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == QLatin1String("source")) {
                    // a text may hold characters written as elements of their own (a carriage return)
                    source = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                } else if (xml.name() == QLatin1String("translation")) {
                    const QString german = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                    if (!german.isEmpty() && german != source) {
                        out.italian.insert(source);
                        out.german.insert(german);
                    }
                }
            }
            return out;
        }();
        return c;
    }
};

// What a window shows as captions (not as data): window title, tabs, group titles, buttons and
// menu items, the captions of labels, the titles of grid columns, the items of fixed choices, the
// status panels; each as "object: text".
QList<std::pair<QString, QString>> CaptionTexts(QWidget* window)
{
    QList<std::pair<QString, QString>> out;
    out.append({QStringLiteral("(titolo)"), window->windowTitle()});
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i))
                    out.append({name, bar->tabText(i)});
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            out.append({name, g->title()});
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            out.append({name, b->text()});
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            // a caption of the form, not a value it shows
            if (l->objectName().isEmpty() || l->property("_corvan_tr_text").isValid() || qobject_cast<corvan::controls::TCVStatusPanel*>(l))
                out.append({name, l->text()});
        } else if (auto* c = qobject_cast<QComboBox*>(w); c && !qobject_cast<corvan::controls::TCVDBLookupCombo*>(c) && !c->isEditable()) {
            for (int i = 0; i < c->count(); ++i)
                out.append({name, c->itemText(i)});
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model() && !qobject_cast<QHeaderView*>(w)) {
            for (int c = 0; c < v->model()->columnCount(); ++c)
                out.append({name, v->model()->headerData(c, Qt::Horizontal).toString()});
        }
        for (QAction* a : w->actions())
            if (a->isVisible() && !a->isSeparator())
                out.append({name, a->text()});
    }
    return out;
}

// The captions of a window still in Italian although they have a German text.
QStringList ItalianLeftovers(QWidget* window)
{
    const Captions& c = Captions::Translated();
    QStringList left;
    for (const auto& [where, text] : CaptionTexts(window)) {
        const QString plain = QString(text).remove(QLatin1Char('&')).trimmed();
        if (!plain.isEmpty() && c.italian.contains(plain) && !c.german.contains(plain))
            left << where + QStringLiteral(": ") + plain;
    }
    left.removeDuplicates();
    return left;
}

// Captions whose widget is narrower than the text needs: German words are longer, and a widget of a
// fixed width cuts them; each as "object: text".
QStringList CutCaptions(QWidget* window)
{
    QStringList cut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 0)
            continue;
        QString text;
        int needed = 0;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && w->inherits("QToolBoxButton")) {
            // the title of a page of a tool box, in the room its tab leaves for it
            QStyleOptionToolBox option;
            option.initFrom(b);
            option.text = b->text();
            // the label keeps four pixels before the text and eight after it, and the page shown is bold
            const int room = b->style()->subElementRect(QStyle::SE_ToolBoxTabContents, &option, b).width() - 12;
            QFont bold = b->font();
            bold.setBold(true);
            const int needed = QFontMetrics(bold).horizontalAdvance(b->text());
            if (room < needed)
                cut << QStringLiteral("%1: %2 (%3 < %4)").arg(QString::fromLatin1(w->metaObject()->className()), b->text()).arg(room).arg(needed);
            continue;
        } else if (auto* b = qobject_cast<QPushButton*>(w); b && !b->isFlat()) {
            text = b->text();
            needed = b->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&')));
        } else if (auto* v = dynamic_cast<corvan::movements::TVerticalLabel*>(w)) {
            // a title written upwards: its height is the room of its text
            if (v->height() < v->fontMetrics().horizontalAdvance(v->text()))
                cut << QStringLiteral("%1: %2 (%3 < %4)").arg(QString::fromLatin1(w->metaObject()->className()), v->text()).arg(v->height()).arg(v->fontMetrics().horizontalAdvance(v->text()));
            continue;
        } else if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && l->textFormat() != Qt::RichText && l->pixmap().isNull()
                   && (l->objectName().isEmpty() || l->property("_corvan_tr_text").isValid())) {
            text = l->text();
            needed = l->fontMetrics().horizontalAdvance(text) + 2 * l->frameWidth();
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            text = g->title();
            needed = g->fontMetrics().horizontalAdvance(text);
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i) && bar->tabRect(i).width() < bar->fontMetrics().horizontalAdvance(bar->tabText(i)))
                    cut << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName()) + QStringLiteral(": ")
                               + bar->tabText(i);
            continue;
        }
        if (!text.trimmed().isEmpty() && w->width() < needed)
            cut << QStringLiteral("%1: %2 (%3 < %4)").arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(), text).arg(w->width()).arg(needed);
    }
    cut.removeDuplicates();
    return cut;
}

// What a clerk reads on a window that still carries the separator of a multi-language value: the
// rows of its grids and trees, its labels, edits and choices, on every page.
QStringList ShownWithTheLanguageSeparator(QWidget* w)
{
    const QChar separator(0x2021);
    QStringList out;
    const auto look = [&](const QString& text) {
        if (text.contains(separator))
            out << text;
    };
    corvan::testing::OnEveryPage(w, [&] {
        for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
            const QAbstractItemModel* m = v->model();
            if (!v->isVisible() || !m)
                continue;
            for (int r = 0; r < std::min(m->rowCount(), 30); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    look(m->index(r, c).data().toString());
        }
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisible())
                look(l->text());
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            if (e->isVisible())
                look(e->text());
        for (QComboBox* c : w->findChildren<QComboBox*>())
            if (c->isVisible())
                look(c->currentText());
    });
    out.removeDuplicates();
    return out;
}

// Says yes to giving up what was typed and to closing, while it lives.
class GivingUp final : public corvan::IMsgResponder
{
public:
    GivingUp()
        : m_previous(corvan::SetMsgResponder(this))
    {
    }
    ~GivingUp() override { corvan::SetMsgResponder(m_previous); }
    int answer(const corvan::MsgRequest& r) override
    {
        return (r.buttons & corvan::BtnSi) ? corvan::ResultYes
            : (r.buttons & corvan::BtnOk)  ? corvan::ResultOk
                                           : corvan::DefaultResultForButtons(r.buttons);
    }

private:
    corvan::IMsgResponder* m_previous;
};

// The two-language edits and memos of a window: each one enabled opens its pop-up editor, whose rows
// take what is typed unless the form shows the field only (read-only), and then take nothing. A form
// is put into insertion and change as well, where it has them; a table form's fields of the row must
// then take typed text.
class LanguageFieldCheck
{
public:
    int typable = 0;
    int shownOnly = 0;
    // fields typed into while their form inserts or changes
    int typableEditing = 0;
    QStringList problems;

    // the window being checked
    QPointer<QWidget> checking;

    void check(QWidget* w)
    {
        checking = w;
        const auto done = qScopeGuard([this] { checking = nullptr; });
        // an editor that a focus change opens meanwhile is put away
        const auto previous = corvan::controls::TFormDlgLang::SetRunner(
            [](corvan::controls::TFormDlgLang& e) { e.reject(); });
        QApplication::processEvents();
        for (QWidget* field : fields(w))
            checkField(w, field, nullptr);
        // then inserting and changing, where the form has them, and back as the clerk goes back
        auto* table = qobject_cast<corvan::table::TFormTable*>(w);
        for (const char* name : { "BtnInserimento", "BtnModifica" }) {
            QAbstractButton* enter = button(w, name);
            if (!enter || (table && table->Mode() != corvan::table::ModeRicerca))
                continue;
            {
                // a form may refuse the mode for the row it shows
                corvan::testing::ScriptedResponder refusals;
                QTest::mouseClick(enter, Qt::LeftButton);
                QApplication::processEvents();
            }
            // a form that inserts or changes takes its buttons for it away
            if (table ? table->Mode() == corvan::table::ModeRicerca : enter->isEnabled())
                continue;
            QAbstractButton* cancel = cancelButton(w);
            const QString mode = table ? table->Mode() : QString::fromLatin1(name);
            QList<QWidget*> declared;
            if (table)
                for (const corvan::table::TTableField& f : table->Fields())
                    declared << f.control.data();
            for (QWidget* field : fields(w))
                checkField(w, field, &mode, declared.contains(field));
            GivingUp giveUp;
            if (cancel)
                QTest::mouseClick(cancel, Qt::LeftButton);
            else if (table)
                table->Abbandona();
            QApplication::processEvents();
        }
        corvan::controls::TFormDlgLang::SetRunner(previous);
    }

private:
    static QList<QWidget*> fields(QWidget* w)
    {
        QList<QWidget*> out;
        for (auto* e : w->findChildren<corvan::controls::TCVEdit*>())
            if (e->MultiMode() && e->window() == w)
                out << e;
        for (auto* m : w->findChildren<corvan::controls::TCVMemo*>())
            if (m->MultiMode() && m->window() == w)
                out << m;
        return out;
    }

    static QAbstractButton* cancelButton(QWidget* w)
    {
        QAbstractButton* b = button(w, "BtnAnnulla");
        return b ? b : button(w, "BtnAbbandona");
    }
    static QAbstractButton* button(QWidget* w, const char* name)
    {
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>(QLatin1String(name)))
            if (b->window() == w && b->isVisible() && b->isEnabled())
                return b;
        return nullptr;
    }

    // `editing`: the form's mode when it inserts or changes; a field that a table form declares for
    // the row must then take typed text when enabled.
    void checkField(QWidget* w, QWidget* field, const QString* editing, bool declared = false)
    {
        if (!field->isEnabled())
            return; // opens no editor
        auto* edit = qobject_cast<corvan::controls::TCVEdit*>(field);
        auto* memo = qobject_cast<corvan::controls::TCVMemo*>(field);
        const bool readOnly = edit ? edit->isReadOnly() : memo->isReadOnly();
        std::map<int, QString> texts;
        for (int d : corvan::controls::testing::LanguageDigits(
                 edit ? edit->MultiLangSetting() : memo->MultiLangSetting()))
            texts[d] = QStringLiteral("Prova %1").arg(d);
        const corvan::controls::testing::LanguageRows rows
            = corvan::controls::testing::TypeInLanguages(field, texts, false);
        const QString where
            = QStringLiteral("%1 [%2] %3%4")
                  .arg(w->windowTitle(), QString::fromLatin1(w->metaObject()->className()),
                      field->objectName(), editing ? QStringLiteral(" in ") + *editing : QString());
        if (!rows.opened) {
            problems << where + QStringLiteral(": l'editor delle lingue non si apre");
            return;
        }
        if (readOnly) {
            ++shownOnly;
            if (rows.refused.size() != rows.shown.size())
                problems << where
                        + QStringLiteral(": in sola lettura, ma l'editor delle lingue accetta testo");
            if (declared)
                problems << where + QStringLiteral(": in sola lettura");
            return;
        }
        ++typable;
        if (editing)
            ++typableEditing;
        if (!rows.refused.isEmpty())
            problems << where + QStringLiteral(": l'editor delle lingue non accetta testo");
    }
};
// The data sets of a window and of the program's modules that show rows in no declared order: on
// PostgreSQL such rows come as they lie, so a list, tree, combo or print would change its order from
// one opening to the next. A set of at most one row (a record read by its key, a total) has no order
// to keep. Each as "owner.name: text".
QStringList UnorderedDataSets(QWidget* window)
{
    QList<corvan::TDataSet*> sets = window->findChildren<corvan::TDataSet*>();
    sets << qApp->findChildren<corvan::TDataSet*>();
    QStringList out;
    for (corvan::TDataSet* ds : sets) {
        if (!ds->active() || ds->finalSql().isEmpty())
            continue;
        bool ordered = true;
        if (auto* q = qobject_cast<corvan::TCVOraQuery*>(ds))
            ordered = !corvan::SqlOrderBy(q->finalSql()).trimmed().isEmpty();
        else if (auto* t = qobject_cast<corvan::TCVOraTable*>(ds))
            ordered = !t->orderFields().trimmed().isEmpty();
        if (ordered || ds->recordCount() <= 1)
            continue;
        const QObject* owner = ds->parent();
        const QString ownerName = !owner     ? QString()
            : !owner->objectName().isEmpty() ? owner->objectName()
                                             : QString::fromLatin1(owner->metaObject()->className());
        out << QStringLiteral("%1.%2: %3")
                   .arg(ownerName, ds->objectName(), ds->finalSql().simplified().left(160));
    }
    return out;
}

// Opens, drives and closes the modal windows that a command puts up, from a timer that fires inside
// their event loops: a print form gets its preview pressed, the catalogue every report's preview, a
// form its print command; everything is closed again, innermost first.
class ModalWalker : public QObject {
public:
    explicit ModalWalker(QWidget* mainWindow)
        : m_main(mainWindow)
    {
        schedule();
    }
    ~ModalWalker() override { m_stopped = true; }

    // What opened since the last call ("window title [class]"), and what went wrong.
    QStringList takeOpened() { return std::exchange(m_opened, {}); }
    QStringList problems;
    // The walk in German: the captions of every window on every page are checked too.
    bool germanCaptions = false;
    // The walk of the two-language fields: each window is checked and closed, nothing printed.
    LanguageFieldCheck* languageFields = nullptr;
    // Every step, for the report of a failure.
    QStringList trace;
    int previews = 0;
    // What a clerk types before a print that has no default for a choice of its own: by form class,
    // the edit's name and the text.
    // by the form's class: its fields (an edit, a date, a choice of a list, a tick "S" or "N") and what the clerk puts there
    std::map<QString, std::vector<std::pair<QString, QString>>> typed;

private:
    void typeWhatAClerkChooses(QWidget* w)
    {
        const auto found = typed.find(QString::fromLatin1(w->metaObject()->className()));
        if (found == typed.end())
            return;
        for (const auto& [field, text] : found->second) {
            if (auto* date = w->findChild<QDateEdit*>(field)) {
                date->setDate(QDate::fromString(text, QStringLiteral("dd/MM/yyyy")));
            } else if (auto* choice = w->findChild<QComboBox*>(field); choice && choice->findText(text) >= 0) {
                choice->setCurrentIndex(choice->findText(text));
                emit choice->activated(choice->currentIndex());
            } else if (auto* tick = w->findChild<QCheckBox*>(field)) {
                tick->setChecked(text == QLatin1String("S"));
            } else if (auto* edit = w->findChild<QLineEdit*>(field)) {
                edit->setFocus();
                edit->setText(text);
                edit->editingFinished();
            } else {
                problems << QStringLiteral("manca il campo %1 in %2").arg(field, w->windowTitle());
            }
        }
    }

    struct State {
        int ticks = 0;
        bool printPressed = false;
        bool previewPressed = false;
        bool lookUpPressed = false;
        bool okPressed = false;
        int previewsAsked = -1; // the previews counted when the form's preview was pressed
        int catalogueItem = 0;
    };

    void schedule()
    {
        if (!m_stopped)
            QTimer::singleShot(25, this, [this] { tick(); });
    }

    static QAbstractButton* button(QWidget* w, const QStringList& names)
    {
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (names.contains(b->objectName()) && b->isVisibleTo(w) && b->isEnabled())
                return b;
        return nullptr;
    }

    void press(QAbstractButton* b)
    {
        trace << QStringLiteral("  premuto: ") + b->objectName() + QStringLiteral(" in ") + b->window()->windowTitle();
        QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
    }

    void tick()
    {
        // the check of the language fields may open a window, which the next tick drives in its own loop
        if (languageFields)
            schedule();
        QWidget* w = QApplication::activeModalWidget();
        if (w && w != m_main)
            drive(w);
        if (!languageFields)
            schedule();
    }

    void drive(QWidget* w)
    {
        if (!m_states.count(w))
            // a window freed later may leave its address to the next one
            connect(w, &QObject::destroyed, this, [this, w] { m_states.erase(w); });
        State& s = m_states[w];
        if (s.ticks++ == 0) {
            m_opened << QStringLiteral("%1 [%2]").arg(w->windowTitle(), QString::fromLatin1(w->metaObject()->className()));
            trace << QStringLiteral("  aperta: ") + m_opened.last();
            return; // let it settle first
        }
        if (languageFields && !qobject_cast<corvan::controls::TFormDlgLang*>(w)) {
            // the check's own events run ticks meanwhile: they drive the windows it opens, not its own
            if (languageFields->checking == w)
                return;
            if (s.ticks == 2)
                languageFields->check(w);
            trace << QStringLiteral("  chiusa: ") + w->windowTitle();
            GivingUp closing;
            w->close();
            return;
        }
        if (s.ticks == 2)
            inspect(w);
        if (s.ticks > 400) {
            problems << QStringLiteral("la finestra non si chiude: ") + w->windowTitle();
            w->hide();
            return;
        }
        // a look-up shows the captions of its columns, never the technical ones
        if (auto* lookUp = qobject_cast<corvan::table::TFrmLookUp*>(w)) {
            const QAbstractItemModel* model = lookUp->DBGrid->model();
            QStringList raw;
            for (int c = 0; c < model->columnCount(); ++c) {
                const QString title = model->headerData(c, Qt::Horizontal).toString();
                static const QRegularExpression columnName(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
                if (lookUp->DataSet() && lookUp->DataSet()->findField(title) && columnName.match(title).hasMatch())
                    raw << title;
            }
            if (!raw.isEmpty())
                problems << QStringLiteral("colonne della ricerca col nome del database: ") + raw.join(QStringLiteral(", "));
            // its columns in sight, where the screen has the room
            int columns = 0;
            for (int c = 0; c < model->columnCount(); ++c)
                columns += lookUp->DBGrid->isColumnHidden(c) ? 0 : lookUp->DBGrid->columnWidth(c);
            if (columns > lookUp->DBGrid->viewport()->width() && lookUp->screen()
                && lookUp->frameGeometry().width() < lookUp->screen()->availableGeometry().width())
                problems << QStringLiteral(
                    "la ricerca %1 taglia le sue colonne: larga %2, le colonne vogliono %3")
                                .arg(lookUp->windowTitle())
                                .arg(lookUp->DBGrid->viewport()->width())
                                .arg(columns);
            trace << QStringLiteral("  chiusa: ") + w->windowTitle();
            lookUp->reject();
            return;
        }
        if (auto* preview = qobject_cast<corvan::report::ReportPreview*>(w)) {
            ++previews;
            const corvan::report::Document& doc = preview->document();
            if (doc.pageCount() == 0)
                problems << QStringLiteral("anteprima senza pagine: ") + w->windowTitle();
            else if (const Rows rows = TemplateRows(doc.templateName); rows != Rows::None && !HasRows(doc, rows == Rows::Groups))
                problems << QStringLiteral("anteprima senza righe: %1 (%2)").arg(w->windowTitle(), doc.templateName);
            preview->reject();
            return;
        }
        // the report catalogue: each report of the list, one after the other
        if (auto* tree = w->findChild<QTreeWidget*>(QStringLiteral("DBTreeViewStampe"))) {
            QList<QTreeWidgetItem*> reports;
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->childCount() == 0)
                    reports << *it;
            if (s.catalogueItem < reports.size()) {
                tree->setCurrentItem(reports.at(s.catalogueItem++));
                if (QAbstractButton* b = button(w, { QStringLiteral("BtnAnteprima") }))
                    press(b);
                else
                    problems << QStringLiteral("anteprima non disponibile per il report ") + reports.at(s.catalogueItem - 1)->text(0);
                return;
            }
            if (reports.isEmpty() && !s.previewPressed) {
                s.previewPressed = true;
                problems << QStringLiteral("il catalogo delle stampe è vuoto");
            }
        } else if (!s.previewPressed) {
            s.previewPressed = true;
            if (QAbstractButton* b = button(w, { QStringLiteral("BtnAnteprima") })) {
                typeWhatAClerkChooses(w);
                s.previewsAsked = previews;
                press(b);
                return;
            }
            // a form's own print: a print form of its own, or the preview straight away
            if (!s.printPressed) {
                s.printPressed = true;
                if (QAbstractButton* b = button(w, { QStringLiteral("BtnStampa"), QStringLiteral("btnStampa") })) {
                    press(b);
                    return;
                }
            }
        }
        // a print that asks its parameters first shows them under the preview: they are confirmed
        if (s.previewsAsked == previews && !s.okPressed) {
            s.okPressed = true;
            if (QAbstractButton* b = button(w, { QStringLiteral("BtnOk") })) {
                press(b);
                return;
            }
        }
        if (s.previewsAsked == previews) {
            problems << QStringLiteral("anteprima richiesta senza documento: ") + w->windowTitle();
            s.previewsAsked = -1;
        }
        // and its search
        if (!s.lookUpPressed) {
            s.lookUpPressed = true;
            if (QAbstractButton* b = button(w, { QStringLiteral("BtnLookUp"), QStringLiteral("BtnTrova") })) {
                press(b);
                return;
            }
        }
        trace << QStringLiteral("  chiusa: ") + w->windowTitle();
        w->close();
    }

    // What a clerk sees at once of a window on a small screen, on each of its pages: its least size,
    // and the titles of its grids.
    void inspect(QWidget* w)
    {
        // a picture of each window, to look at, into the folder CORVAN_WALK_SHOTS names
        if (qEnvironmentVariableIsSet("CORVAN_WALK_SHOTS"))
            w->grab().save(QDir(qEnvironmentVariable("CORVAN_WALK_SHOTS"))
                               .filePath(QStringLiteral("%1-%2.png").arg(++m_shots, 3, 10, QLatin1Char('0')).arg(QString::fromLatin1(w->metaObject()->className()).section(QLatin1String("::"), -1))));
        const QSize least = MinimumSizeOf(w);
        if (w->screen() && w->screen()->size() != SmallScreen)
            problems << QStringLiteral("lo schermo della prova non è di 1366x768");
        // the window as shown, with its frame (a title bar where the platform draws none); a maximised
        // one takes the room the desktop leaves it
        const QRect frame = w->frameGeometry();
        const int titleBar = frame.height() == w->height() ? 30 : 0;
        if (!w->isMaximized()
            && (frame.width() > SmallScreenWithPanel.width()
                || frame.height() + titleBar > SmallScreenWithPanel.height()))
            problems << QStringLiteral("la finestra %1 [%2] esce da uno schermo di %3x%4: %5x%6")
                            .arg(w->windowTitle(), QString::fromLatin1(w->metaObject()->className()))
                            .arg(SmallScreen.width())
                            .arg(SmallScreen.height())
                            .arg(frame.width())
                            .arg(frame.height() + titleBar);
        // the title whole in the title bar, beside its buttons
        QFont titleFont = w->font();
        titleFont.setBold(true);
        if (const int needed = QFontMetrics(titleFont).horizontalAdvance(w->windowTitle()) + TitleBarButtons;
            frame.width() < needed)
            problems << QStringLiteral(
                "la finestra %1 [%2] taglia il suo titolo: larga %3, il titolo vuole %4")
                            .arg(w->windowTitle(), QString::fromLatin1(w->metaObject()->className()))
                            .arg(frame.width())
                            .arg(needed);
        for (const QString& set : UnorderedDataSets(w))
            if (m_unordered.insert(set).second)
                problems << QStringLiteral("dati senza ordine in %1: %2").arg(w->windowTitle(), set);
        if (least.width() > SmallScreenArea.width() || least.height() > SmallScreenArea.height())
            problems << QStringLiteral("la finestra %1 non entra in uno schermo di %2x%3: almeno %4x%5")
                            .arg(w->windowTitle()).arg(SmallScreen.width()).arg(SmallScreen.height()).arg(least.width()).arg(least.height());
        if (germanCaptions) {
            QStringList left, cut;
            corvan::testing::OnEveryPage(w, [&] {
                left << ItalianLeftovers(w);
                cut << CutCaptions(w);
            });
            left.removeDuplicates();
            if (!left.isEmpty())
                problems << QStringLiteral("in tedesco %1 [%2] mostra ancora: %3")
                                .arg(w->windowTitle(), QString::fromLatin1(w->metaObject()->className()), left.join(QStringLiteral("; ")));
            cut.removeDuplicates();
            if (!cut.isEmpty())
                problems << QStringLiteral("in tedesco %1 [%2] taglia: %3")
                                .arg(w->windowTitle(), QString::fromLatin1(w->metaObject()->className()), cut.join(QStringLiteral("; ")));
        }
        const QStringList joined = ShownWithTheLanguageSeparator(w);
        if (!joined.isEmpty())
            problems << QStringLiteral("testi col separatore delle lingue in %1 [%2]: %3")
                            .arg(w->windowTitle(), QString::fromLatin1(w->metaObject()->className()), joined.join(QStringLiteral("; ")));
        const QStringList bare = corvan::testing::BareColumnTitlesOnEveryPage(w);
        if (!bare.isEmpty())
            problems << QStringLiteral("colonne col nome del database in %1: %2").arg(w->windowTitle(), bare.join(QStringLiteral(", ")));
    }

    QPointer<QWidget> m_main;
    bool m_stopped = false;
    int m_shots = 0;
    QStringList m_opened;
    std::set<QString> m_unordered; // each reported once
    std::map<QWidget*, State> m_states;
};

class ProgramWalk : public LogInWindow {
protected:
    static void SetUpTestSuite()
    {
        corvan::db::RegisterAllDatabases();
        static bool registered = false;
        if (!std::exchange(registered, true)) {
            corvan::RegisterProgramForms();
            // as the program keeps them: within the screen, wide enough for their titles
            corvan::controls::KeepWindowsWithinScreen(qApp);
        }
    }

    ProgramWalk()
    {
        QDir::setCurrent(m_work.path()); // Filter.ini, Help and Immagini of the working folder
        corvan::CreateProgramModules(qApp);
    }
    ~ProgramWalk() override
    {
        corvan::ReleaseSessionFromModules();
        QDir::setCurrent(m_previous);
    }

    // The log-in and the hand-over of main(); the window filling a small office screen.
    void startAsAdmin()
    {
        ASSERT_TRUE(logInAsAdmin());
        corvan::HandSessionToModules();
        main->resize(SmallScreen);
        main->show();
        QApplication::processEvents();
    }

    struct Command {
        TItemMenu* node;
        TItemLeaf* leaf;
    };
    // Every leaf of the user's menu whose command has a registered form, in menu order.
    QList<Command> registeredCommands() const
    {
        QList<Command> commands;
        for (int i = 0; i < main->MenuModel->Count(); ++i) {
            TItemMenu* node = main->MenuModel->Items(i);
            for (int l = 0; l < node->LeafCount(); ++l)
                if (CommandDispatcher::instance().IsAvailable(node->Leaf(l)->CommandCode))
                    commands << Command { node, node->Leaf(l) };
        }
        return commands;
    }
    bool select(const Command& c)
    {
        if (!c.node->TreeNode)
            return false;
        main->TreeView->setCurrentItem(c.node->TreeNode);
        const auto found = main->ListView->findItems(c.leaf->Caption, Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        main->ListView->setCurrentItem(found.first());
        return true;
    }

    // The boxes that a clerk would take for a fault.
    static QStringList faults(const QList<MsgRequest>& boxes)
    {
        QStringList out;
        for (const MsgRequest& b : boxes)
            if (b.icon == IconError || b.icon == IconException || b.icon == IconWarning
                || b.text.contains(QStringLiteral("non trovato"), Qt::CaseInsensitive))
                out << QStringLiteral("%1: %2").arg(b.caption, b.text);
        return out;
    }

    // Runs every registered command (or only those named); returns what went wrong, one line per fault.
    QStringList walkEveryCommand(int* opened = nullptr, int* previews = nullptr, bool german = false, const QStringList& only = {})
    {
        QStringList problems;
        const QSize size = main->size();
        if (MinimumSizeOf(main).width() > SmallScreenArea.width() || MinimumSizeOf(main).height() > SmallScreenArea.height())
            problems << QStringLiteral("la finestra principale non entra in uno schermo di 1366x768");
        ModalWalker walker(main);
        walker.germanCaptions = german;
        walker.languageFields = languageFields;
        // the commitment notices are written to one creditor: one with commitments of the year
        {
            QSqlQuery q(body.connection());
            q.prepare(QStringLiteral("SELECT MIN(IDCREDDEB) FROM VWPRNCOMUNICAIMPEGNI WHERE ESER = ?"));
            q.addBindValue(QDate::currentDate().year());
            if (q.exec() && q.next() && !q.value(0).isNull())
                walker.typed[QStringLiteral("corvan::expenditure::TFormStampaComunicazImp")] = {{QStringLiteral("EdtCodCred"), q.value(0).toString()}};
            else
                problems << QStringLiteral("nessun creditore con impegni dell'anno per la comunicazione degli impegni");
        }
        // the monitoring starts with neither year nor day: the current year at its first of July
        {
            const QString year = QString::number(QDate::currentDate().year());
            walker.typed[QStringLiteral("corvan::final_accounts::TFormStampaMonitoraggio")] = {
                {QStringLiteral("EdtEsercizio"), year}, {QStringLiteral("EdtDataCalc"), QStringLiteral("01/07/") + year}};
        }
        // the places print asks for a street or a building: the demo's town hall
        walker.typed[QStringLiteral("corvan::inventory::TFormStampaLocalizzazioni")] = {{QStringLiteral("CBEdificio"), german ? QStringLiteral("Gemeindehaus") : QStringLiteral("Palazzo comunale")}};
        // the buildings print asks for the range of buildings: the demo's one, from and to
        {
            QSqlQuery q(body.connection());
            if (q.exec(QStringLiteral("SELECT MIN(IDEDIFICIO) FROM PIEDIFICI")) && q.next() && !q.value(0).isNull())
                walker.typed[QStringLiteral("corvan::inventory::TFormStampaEdifici")] = {
                    {QStringLiteral("EdtNumDa"), q.value(0).toString()}, {QStringLiteral("EdtNumA"), q.value(0).toString()}};
            else
                problems << QStringLiteral("nessun edificio per la stampa degli edifici");
        }
        // the assets of a custodian are printed for one: the demo's
        {
            QSqlQuery q(body.connection());
            if (q.exec(QStringLiteral("SELECT MIN(IDCREDDEB) FROM PICONSEGNATARI")) && q.next() && !q.value(0).isNull())
                walker.typed[QStringLiteral("corvan::inventory::TFormStampaBeniConsegn")] = {{QStringLiteral("EdtCodCons"), q.value(0).toString()}};
            else
                problems << QStringLiteral("nessun consegnatario per la stampa dei beni dei consegnatari");
        }
        // the cadastre prints ask for a filter: the sheet of the records added for them
        for (const char* form : {"TFormStampaCatastoUrbano", "TFormStampaCatastoTerreni"})
            walker.typed[QStringLiteral("corvan::inventory::") + QLatin1String(form)] = {{QStringLiteral("EdtFoglio"), QStringLiteral("12")}};
        // the withholding prints choose no type of their own: the clerk ticks them all
        for (const char* form : {"TFormSostImpPrev", "TFormStampaRitPerCred", "TFormStampaElContrRit", "TFormStampaLettVersRit"})
            walker.typed[QStringLiteral("corvan::withholding::") + QLatin1String(form)] = {{QStringLiteral("CBSelezionaTutti"), QStringLiteral("S")}};
        if (german)
            for (const QString& left : ItalianLeftovers(main))
                problems << QStringLiteral("in tedesco la finestra principale mostra ancora: ") + left;
        const QList<Command> commands = registeredCommands();
        if (commands.isEmpty())
            problems << QStringLiteral("nessun comando con una finestra registrata nel menu");
        for (const Command& c : commands) {
            if (!only.isEmpty() && !only.contains(c.leaf->CommandCode))
                continue;
            const QString what = c.leaf->CommandCode + QStringLiteral(" (") + c.leaf->Description + QStringLiteral(")");
            if (!select(c)) {
                problems << what + QStringLiteral(": non si trova nel menu");
                continue;
            }
            boxes.clear();
            walker.trace << what;
            try {
                main->RunSelectedCommand();
            } catch (const std::exception& e) {
                problems << what + QStringLiteral(": eccezione ") + QString::fromUtf8(e.what());
            }
            QApplication::processEvents();
            const QStringList windows = walker.takeOpened();
            // ADMIN is an administrator ("A"), not the supplier's support ("M"): its commands do nothing
            const CommandEntry* entry = FindCommand(c.leaf->CommandCode);
            if (entry && entry->has(CommandFlag::SupportOnly)) {
                if (!windows.isEmpty() || !boxes.boxes().isEmpty())
                    problems << what + QStringLiteral(": si apre per chi non è dell'assistenza");
                continue;
            }
            if (windows.isEmpty())
                problems << what + QStringLiteral(": nessuna finestra aperta");
            else if (opened)
                *opened += windows.size();
            for (const MsgRequest& b : boxes.boxes())
                walker.trace << QStringLiteral("  messaggio: ") + b.caption + QStringLiteral(": ") + b.text;
            for (const QString& f : faults(boxes.boxes()))
                problems << what + QStringLiteral(": ") + f;
            for (const QString& p : std::exchange(walker.problems, {}))
                problems << what + QStringLiteral(": ") + p;
            if (main->size() != size)
                problems << what + QStringLiteral(": la finestra principale è passata da %1x%2 a %3x%4")
                                       .arg(size.width()).arg(size.height()).arg(main->width()).arg(main->height());
        }
        if (previews)
            *previews = walker.previews;
        if (!problems.isEmpty())
            problems << QStringLiteral("--- il giro:") << walker.trace;
        else if (qEnvironmentVariableIsSet("CORVAN_WALK_TRACE"))
            std::cout << walker.trace.join(QLatin1Char('\n')).toStdString() << std::endl;
        return problems;
    }

    // What the prints find beyond the demo body's year of movements: a treasurer's receipt of the
    // year, a sale invoice collected by payment slip and the bank's flow of slips, the first revenue
    // chapter split over a cost centre in next year's plan, and registers kept by quarter (with a
    // register of takings) for the quarterly and annual settlements.
    void addWhatTheDemoLacksForItsPrints()
    {
        const int year = QDate::currentDate().year();
        QSqlQuery q(body.connection());
        const auto run = [&q](const QString& sql, const QVariantList& values) {
            q.prepare(sql);
            for (const QVariant& v : values)
                q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << " " << sql.toStdString();
        };
        // a title, a credit, a debt and a deposited good in the inventory since January, for the modules 5, 6, 7 and 9
        const QString january = QDate(year, 1, 15).toString(Qt::ISODate);
        run(QStringLiteral("INSERT INTO PITIPIBENE (IDTIPOBENE, GRUPPOTIPOBENE, DESTIPOBENE) VALUES (9961, 'TPO', 'Azioni')"), {});
        run(QStringLiteral("INSERT INTO PITITPARTOBB (IDTITPARTOBB, PROGRINVENT, CODSTATO, DTAPROVEN, QTAORI, IMPORIUNIT, IDTIPOBENE, DESCRIZIONE) "
                           "VALUES (9962, 1, 'I', ?, 10, 5000, 9961, 'Azioni della farmacia comunale')"),
            {january});
        for (const auto& [nature, side, debt] : {std::tuple{9963, "C", 9965}, std::tuple{9964, "D", 9966}}) {
            run(QStringLiteral("INSERT INTO PINATBENE (IDNATBENE, FLDEBCRED, DESTIPOBENE) VALUES (?, ?, 'Natura')"), {nature, QString::fromLatin1(side)});
            run(QStringLiteral("INSERT INTO PIDEBCRED (IDDEBCRED, IDNATBENE, PROGRINVENT, CODSTATO, DTAPROVEN, IMPORTO, DESCRIZIONE) "
                               "VALUES (?, ?, ?, 'I', ?, 100000, 'Posizione')"),
                {debt, nature, debt - 9964, january});
        }
        run(QStringLiteral("INSERT INTO PIBENIDEPOS (IDBENEDEPOS, PROGRINVENT, IDBMCLASSE, DTADEP, IMPVALDEP, IMPVALREST, DESCRIZIONE) "
                           "SELECT 9967, 1, MIN(IDBMCLASSE), ?, 250000, 0, 'Quadro in deposito' FROM PIBMCLASSI"),
            {january});
        // a record of each cadastre on sheet 12, and a deed with a party, for their prints
        run(QStringLiteral("INSERT INTO PICATCATEGORIE (IDCATCATEGORIA, CODCATGRUPPO, NUMCATCATEGORIA, DESCATCATEGORIA) VALUES (9971, 'A', '2', 'Abitazioni civili')"), {});
        run(QStringLiteral("INSERT INTO PICATQUALTERRENI (IDCATQUALTERRENI, DESCATQUALTERRENI) VALUES (9971, 'Seminativo')"), {});
        run(QStringLiteral("INSERT INTO PICATASTOURBANO (IDCATASTOURBANO, IDRCITTA, IDCATCATEGORIA, FOGLIO, PARTICELLA, UNITACONSIST, IMPRENDITA) "
                           "SELECT 9971, MIN(IDRCITTA), 9971, '12', '345', 'V', 98000 FROM CPCITTA"),
            {});
        run(QStringLiteral("INSERT INTO PICATASTOTERRENI (IDCATASTOTERRENI, IDRCITTA, IDCATQUALTERRENI, FOGLIO, PARTICELLA, UNITACONSIST, IMPREDDITODOM) "
                           "SELECT 9971, MIN(IDRCITTA), 9971, '12', '346', 'Q', 4500 FROM CPCITTA"),
            {});
        run(QStringLiteral("INSERT INTO PITIPIATTOPR (IDTIPOATTOPR, DESTIPOATTOPR) VALUES (9971, 'Compravendita')"), {});
        run(QStringLiteral("INSERT INTO PIATTIPROPR (IDATTOPROPR, NUMATTOPROPR, DTAATTOPROPR, IDTIPOATTOPR, OGGETTO, PROGRINVENT, TMSLOCK) "
                           "VALUES (9971, 1, ?, 9971, 'Acquisto del terreno di via Roma', 1, 'T')"),
            {january});
        run(QStringLiteral("INSERT INTO PIATTORIATTOPR (IDATTOPROPR, PROGRATTOREATTOPR, IDCREDDEB, FLATTIVOPASS, TMSLOCK) "
                           "SELECT 9971, 1, MIN(IDCREDDEB), 'P', 'T' FROM CFANAGRCREDDEB"),
            {});
        // buildings of the three registers, a road, with a variation, an instalment and a cleaning, for the
        // registers at a date and the prints of every kind of asset
        for (const auto& [key, number, use, passed] :
            {std::tuple{9971, 1, "", false}, std::tuple{9972, 2, "Scuola", false}, std::tuple{9973, 3, "", true}})
            run(QStringLiteral("INSERT INTO PIFABBRICATI (IDFABBRICATO, PROGRINVENT, CODSTATO, DENOMINAZ, IMPACQUCOSTR, DTAPROVEN, USOSPECIALE, "
                               "DTAPASSPATRIM) VALUES (?, ?, 'I', 'Fabbricato', 10000000, ?, ?, ?)"),
                {key, number, january, QString::fromLatin1(use).isEmpty() ? QVariant() : QVariant(QString::fromLatin1(use)),
                 passed ? QVariant(january) : QVariant()});
        run(QStringLiteral("INSERT INTO PIRETEVIARIA (IDRETEVIARIA, PROGRINVENT, PROGRREGISTROVIE, CODSTATO, DESRETEVIARIA, IMPACQUCOSTR, DTAPROVEN) "
                           "VALUES (9974, 1, 1, 'I', 'Via Roma', 500000, ?)"),
            {january});
        run(QStringLiteral("INSERT INTO PIVARIAZBENI (IDVARIAZBENE, IDFABBRICATO, DTAVARIAZ, IMPVARVALORE, IMPVARAMMORT, FLTIPOVARIAZ) "
                           "VALUES (9975, 9971, ?, 10000, 0, 'A')"),
            {january});
        run(QStringLiteral("INSERT INTO PIPIANIAMMORT (IDPIANOAMMORT, IDFABBRICATO, ANNOAMMORT, IMPAMMORT, FLCONTABIL) VALUES (9976, 9971, ?, 20000, 'N')"),
            {year});
        run(QStringLiteral("INSERT INTO PIMANUTORD (IDMANUTORD, IDFABBRICATO) VALUES (9977, 9971)"), {});
        run(QStringLiteral("INSERT INTO PIDETTMANUTORD (IDMANUTORD, NUMDETTMANORD, DTAINIZIOLAV, IMPCOSTO) VALUES (9977, 1, ?, 5000)"), {january});
        // a treasurer's receipt of the year, for the receipts form and its list
        run(QStringLiteral("INSERT INTO CTRILEVREGOL021 (IDRILEVREGOL, ESER, NUMQUIET, SUBNUM, DTAPAGINC, DTAVALUTA, IMPORTO, DESPAGINC, "
                           "NUMDOC, DENOMINAZIONETES, FLCONTAB, FLSELEZIONE) VALUES (9951, ?, 1, '0', ?, ?, 125000, 'BONIFICO', '34', "
                           "'ROSSI MARIO', 'N', 'N')"),
            {year, QDate(year, 2, 3).toString(Qt::ISODate), QDate(year, 2, 3).toString(Qt::ISODate)});
        // a sale invoice protocolled this year, collected by slip
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        run(QStringLiteral("INSERT INTO CIFATTURE (IDFATT, IDTIPDOC, FLACQVEN, IDSEZIVA, IDTIPIDICHIVA, ESER, ESERREG, NUMPROT, DTAREG, IDCREDDEB, "
                           "NUMFAT, DTAFAT, IMPFATT, IMPRIT, FLESIGIB, FLSPESECALC, FLNOTULA, IMPBOLLO, FLSPLIT, CODDIVISA, TMSLOCK) "
                           "SELECT 9952, 2, 'V', 2, 'N', ?, ?, 9, ?, MIN(IDCREDDEB), 'F9952', ?, 12200, 0, 'N', 'S', 'N', 0, 'N', 0, 'T' "
                           "FROM CFANAGRCREDDEB WHERE FLCREDDEB IN ('D', 'E')"),
            {year, QString::number(year), today, today});
        run(QStringLiteral("INSERT INTO CIFATTALIQ (IDFATT, IDALIQ, IMPONIBILE, IMPOSTA, VALSCARTO) VALUES (9952, 22, 10000, 2200, 0)"), {});
        run(QStringLiteral("INSERT INTO CFPEGPERCDC (IDCAPITOLO, CODCDC, IMPSTA, TMSLOCK) SELECT IDCAPITOLO, '0001', STANZINI, 'T' FROM CFCAPITOLIPEG "
                           "WHERE ESER = ? AND APP = 'E' AND CAP = 10"),
            {year + 1});
        // a petty-cash statement of the year, a voucher on one of its commitments
        run(QStringLiteral("INSERT INTO ECBECSPESA (IDBECSPESA, ESER, NUMERO, IDCASSA, IDCREDDEB, DTABEC, OGGETTO, NUMREND, TMSLOCK) "
                           "SELECT 9953, ?, 1, 101, MIN(IDCREDDEB), ?, 'Cancelleria', 1, 'T' FROM CFANAGRCREDDEB"),
            {year, QDate(year, 3, 1).toString(Qt::ISODate)});
        run(QStringLiteral("INSERT INTO ECDETTBECSPESA (IDBECSPESA, NUMDETTBEC, IMPORTO, CODCAUSALE, IDIMP, TMSLOCK) "
                           "SELECT 9953, 1, 5000, 1, MIN(IDIMP), 'T' FROM CFIMPEGNI WHERE ESER = ?"),
            {year});
        run(QStringLiteral("INSERT INTO ECBECENTRATA (IDBECENTRATA, ESER, NUMERO, IDCASSA, IDCREDDEB, DTABEC, OGGETTO, TMSLOCK) "
                           "SELECT 9954, ?, 1, 102, MIN(IDCREDDEB), ?, 'Diritti di segreteria', 'T' FROM CFANAGRCREDDEB"),
            {year, QDate(year, 3, 2).toString(Qt::ISODate)});
        run(QStringLiteral("INSERT INTO ECDETTBECENTRATA (IDBECENTRATA, NUMDETTBEC, IMPORTO, CODCAUSALE, IDACC, TMSLOCK) "
                           "SELECT 9954, 1, 1500, 1, MIN(IDACC), 'T' FROM CFACCERTAMENTI WHERE ESER = ?"),
            {year});
        // a bank's payment-slip flow of the year, its one slip tied to no invoice
        run(QStringLiteral("INSERT INTO CIFRECCIA (ESER, NUMTRAC, NOMESUP, NUMBOLLINC, IMPTOT, NUMTOTREC, DTAVALACCR, IMPACCRED, TMSLOCK) "
                           "VALUES (?, 1, 'FRECCIA.TXT', 1, 5000, 3, ?, 5000, 'T')"),
            {year, QDate(year, 3, 20).toString(Qt::ISODate)});
        run(QStringLiteral("INSERT INTO CIDETTFRECCIA (ESER, NUMTRAC, NUMPROGR, DTAPAG, DTAVALACCR, IMPBOLLET, FLCONTAB, TMSLOCK) "
                           "VALUES (?, 1, 1, ?, ?, 5000, 'N', 'T')"),
            {year, QDate(year, 3, 18).toString(Qt::ISODate), QDate(year, 3, 20).toString(Qt::ISODate)});
        // the journal of the economic accounting: a normal entry, an accrual and a deferral made by hand
        for (const auto& [id, type] : {std::pair{9961, "0"}, std::pair{9962, "1"}, std::pair{9963, "2"}}) {
            run(QStringLiteral("INSERT INTO CEPRIMANOTA (IDPRIMANOTA, ESER, NUMREG, DATAREG, IDFASEBILFIN, FLTIPOREG, DTAINI, DTAFIN, TMSLOCK) "
                               "VALUES (?, ?, ?, ?, 11, ?, ?, ?, 'T')"),
                {id, year, id - 9960, QDate(year, 4, 1).toString(Qt::ISODate), QString::fromLatin1(type),
                 QDate(year, 4, 1).toString(Qt::ISODate), QDate(year + 1, 3, 31).toString(Qt::ISODate)});
            run(QStringLiteral("INSERT INTO CERIGHEPRINOT (IDRIGHEPRINOT, IDPRIMANOTA, NUMELEM, MASTRODARE, CONTODARE, IMPORTODARE, IMPORTOAVERE, "
                               "TMSLOCK) VALUES (?, ?, 1, 'E1', '10', 50000, 0, 'T')"),
                {id * 10 + 1, id});
            run(QStringLiteral("INSERT INTO CERIGHEPRINOT (IDRIGHEPRINOT, IDPRIMANOTA, NUMELEM, MASTROAVERE, CONTOAVERE, IMPORTODARE, IMPORTOAVERE, "
                               "TMSLOCK) VALUES (?, ?, 2, 'RATP', '100', 0, 50000, 'T')"),
                {id * 10 + 2, id});
        }
        // lines of expenses and revenues calculated from invoices: a purchase invoice's and the sale's above
        run(QStringLiteral("INSERT INTO CIFATTSPESECALC (IDFATTSC, IDFATT, IMPORTO, ESER) SELECT 9971, MIN(f.IDFATT), 30000, ? FROM CIFATTURE f "
                           "JOIN CITIPDOC td ON td.IDTIPDOC = f.IDTIPDOC WHERE td.FLACQVEN = 'A' AND f.DTAANN IS NULL"),
            {year});
        run(QStringLiteral("INSERT INTO CIFATTSPESECALC (IDFATTSC, IDFATT, IMPORTO, ESER) VALUES (9972, 9952, 12200, ?)"), {year});
        // a consolidated stability pact of the demo's annex "A" at the start of the year, for its reprint
        run(QStringLiteral("INSERT INTO CFVOCIPATSTAB (IDVOCEPATSTAB, INDVOCE, IDALLEGATO, APP, FLCALC, FLENTSPE, DESVOCE) "
                           "SELECT 9982, 'A', IDALLEGATO, 'E', 'I', 'I', 'Incassi finali' FROM CFALLEGPATSTAB WHERE ESER = ? AND INDALLEG = 'A'"),
            {year});
        run(QStringLiteral("INSERT INTO CFSTAMPAPATSTAB (IDSTAMPA, IDVOCEPATSTAB, ESER, ESERMIN, DTASTAMPA, PERIODO, IMPESER, IMPESERMIN, FLDEF, CODSES) "
                           "VALUES (9983, 9982, ?, ?, ?, 1, 150000, 0, 'S', 0)"),
            {year, year - 1, QDate(year, 1, 1).toString(Qt::ISODate)});
        // the quarterly and annual settlements: three registers kept by quarter
        run(QStringLiteral("UPDATE CIREGIVA SET FLPERIODO = 'T' WHERE IDREGIVA IN (1, 2)"), {});
        run(QStringLiteral("INSERT INTO CIREGIVA (IDREGIVA, FLACQVEN, NUMREG, DESREG, FLPERIODO) VALUES (9953, 'C', 3, 'Corrispettivi del negozio', 'T')"), {});
        run(QStringLiteral("INSERT INTO CISEZIVA (IDSEZIVA, IDREGIVA, DESSEZ, FLRILIVA, CODAERARIA) VALUES (9953, 9953, 'Corrispettivi del negozio', 'S', 'COR')"), {});
    }

    // Next year's budget as the office makes it before printing it: generated from the plan in both
    // legislations, with the print rows of the forecast form.
    void generateNextYearsBudget()
    {
        const QString year = QString::number(QDate::currentDate().year() + 1);
        const QString session = GetSessionCode();
        for (QStringList call : {QStringList{QStringLiteral("fnGenerazioneBilancioDaPEG"), year, QStringLiteral("N"), QStringLiteral("E"), session},
                                 QStringList{QStringLiteral("fnGenerazBil118"), year, QStringLiteral("N"), QStringLiteral("E"), session},
                                 QStringList{QStringLiteral("fnPrnBilancioPrev"), year, QStringLiteral("S"), session}}) {
            const QString function = call.takeFirst();
            ASSERT_TRUE(CallStoredFunction(corvan::budget::BudgetProc(), QStringLiteral("PKContPEG"), function, call))
                << function.toStdString() << ": " << boxes.boxes().value(0).text.toStdString();
        }
    }

    // This year's account formed, as the office forms it before printing the account of the budget.
    void formThisYearsAccount()
    {
        for (const char* function : {"fnPRNConsEntr", "fnPRNConsSpese"}) {
            QStringList args{QString::number(QDate::currentDate().year()), QString(), QString()};
            ASSERT_TRUE(CallStoredFunction(corvan::budget::BudgetProc(), QStringLiteral("PKSTAMPECHIUSURA"), QString::fromLatin1(function), args))
                << function << ": " << boxes.boxes().value(0).text.toStdString();
        }
        // and in the harmonised layout
        for (const char* function : {"fnPrnConsE118", "fnPrnConsS118"}) {
            QStringList args{QString::number(QDate::currentDate().year()), GetSessionCode(), QStringLiteral("?")};
            ASSERT_TRUE(CallStoredFunction(corvan::budget::BudgetProc(), QStringLiteral("PKSTAMPECHIUSURA"), QString::fromLatin1(function), args))
                << function << ": " << boxes.boxes().value(0).text.toStdString();
        }
    }

    // Set for the walk of the two-language fields.
    LanguageFieldCheck* languageFields = nullptr;

    QTemporaryDir m_work;
    QString m_previous = QDir::currentPath();
};

TEST_F(ProgramWalk, EveryRegisteredCommandOpensAndPreviewsItsPrintsWithoutAFault)
{
    // the templates the program reads lie beside it, where the build installs them
    ASSERT_EQ(QFileInfo(print::programFolder()).canonicalFilePath(), QFileInfo(CorvanPath(CORVAN_PROGRAM_FOLDER)).canonicalFilePath());
    ASSERT_NO_FATAL_FAILURE(addWhatTheDemoLacksForItsPrints());
    startAsAdmin();
    ASSERT_NO_FATAL_FAILURE(generateNextYearsBudget());
    ASSERT_NO_FATAL_FAILURE(formThisYearsAccount());
    int opened = 0, previews = 0;
    const QStringList problems = walkEveryCommand(&opened, &previews);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(opened, registeredCommands().size());
    EXPECT_GT(previews, 0) << "the prints of the demo body show pages";
}

// Every two-language field of every form, the body keeping Italian and German: it takes what the clerk
// types in its pop-up editor, in both languages, as the form shows it and while a table form inserts
// or changes a row; a field the form only shows takes nothing.
TEST_F(ProgramWalk, EveryTwoLanguageFieldTakesTypedTextUnlessTheFormOnlyShowsIt)
{
    startAsAdmin();
    ASSERT_EQ(corvan::controls::testing::LanguageDigits(corvan::DMMain->Connection->multiLangOrd()),
        (QList<int> { 0, 1 }));
    LanguageFieldCheck check;
    languageFields = &check;
    const QStringList problems = walkEveryCommand();
    languageFields = nullptr;
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(check.problems.isEmpty()) << check.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(check.typable, 0);
    EXPECT_GT(check.typableEditing, 0) << "fields were typed into while their forms inserted or changed";
    EXPECT_GT(check.shownOnly, 0) << "fields that their forms only show were met";
}

// The same walk in German, chosen in the main window: every window, on every page, shows its
// captions in German where they have a German text, whole, and opens and prints without a fault.
TEST_F(ProgramWalk, InGermanEveryWindowShowsItsCaptionsInGerman)
{
    ASSERT_FALSE(Captions::Translated().italian.isEmpty()) << CORVAN_TRANSLATIONS;
    ASSERT_NO_FATAL_FAILURE(addWhatTheDemoLacksForItsPrints());
    startAsAdmin();
    ASSERT_NO_FATAL_FAILURE(generateNextYearsBudget());
    ASSERT_NO_FATAL_FAILURE(formThisYearsAccount());
    main->FrameLang->Tedesco->trigger();
    QApplication::processEvents();
    int previews = 0;
    const QStringList problems = walkEveryCommand(nullptr, &previews, true);
    main->FrameLang->Italiano->trigger();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(previews, 0);
}

TEST_F(ProgramWalk, ATemplateMissingFromTheProgramsFolderIsReported)
{
    // the walk of the command printing it, over a copy of the program's templates without one of them
    QTemporaryDir folder;
    for (const QString& sub : QDir(print::programFolder()).entryList({ QStringLiteral("Report*") }, QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir(folder.path()).mkpath(sub);
        for (const QFileInfo& f : QDir(QDir(print::programFolder()).filePath(sub)).entryInfoList(QDir::Files)) {
            if (f.fileName() != QLatin1String("RptTipiPagamenti.rtm"))
                ASSERT_TRUE(QFile::copy(f.filePath(), QDir(folder.filePath(sub)).filePath(f.fileName())));
        }
    }
    print::setProgramFolder(folder.path());
    auto back = qScopeGuard([] { print::setProgramFolder({}); });
    startAsAdmin();
    const QStringList problems = walkEveryCommand(nullptr, nullptr, false, {QStringLiteral("TPPAGAM")});
    EXPECT_TRUE(problems.join(QLatin1Char('\n')).contains(QStringLiteral("Modello di stampa non trovato: Report__0/RptTipiPagamenti.rtm")))
        << problems.join(QLatin1Char('\n')).toStdString();
}

// Drives the modal windows of one command with a handler of its own; each window is handed to it on
// every tick until the handler closes it.
class ModalScript : public QObject {
public:
    using Handler = std::function<void(QWidget* window, int tick)>;
    explicit ModalScript(QWidget* mainWindow, Handler handler)
        : m_main(mainWindow)
        , m_handler(std::move(handler))
    {
        next();
    }
    ~ModalScript() override { m_stopped = true; }

private:
    void next()
    {
        if (!m_stopped)
            QTimer::singleShot(30, this, [this] {
                QWidget* w = QApplication::activeModalWidget();
                if (w && w != m_main) {
                    // each window counts its own ticks, also after a window above it has closed
                    if (!m_ticks.count(w))
                        connect(w, &QObject::destroyed, this, [this, w] { m_ticks.erase(w); });
                    const int tick = ++m_ticks[w];
                    if (tick > 300)
                        w->hide();
                    else
                        m_handler(w, tick);
                }
                next();
            });
    }
    QPointer<QWidget> m_main;
    std::map<QWidget*, int> m_ticks;
    Handler m_handler;
    bool m_stopped = false;
};

// Pictures of what a clerk sees first, and the two register prints in both languages, into the folder
// named by CORVAN_SHOTS (the working folder of the test otherwise); the texts they show are checked.
TEST_F(ProgramWalk, ThePicturesOfTheDemoBody)
{
    const QString shots = qEnvironmentVariableIsSet("CORVAN_SHOTS") ? qEnvironmentVariable("CORVAN_SHOTS") : QDir::currentPath();
    QDir().mkpath(shots);
    auto file = [&](const QString& name) { return QDir(shots).filePath(name); };
    // the log-in window with its menu "Avanzate" open
    ASSERT_TRUE(runLogIn([&](TFormSplash& splash) {
        splash.grab().save(file(QStringLiteral("login.png")));
        QMenu* menu = splash.LblAvanzate->menu();
        menu->popup(splash.LblAvanzate->mapToGlobal(QPoint(0, splash.LblAvanzate->height())));
        QApplication::processEvents();
        menu->grab().save(file(QStringLiteral("login-avanzate.png")));
        menu->hide();
        typeAndEnter(splash, QStringLiteral("admin"), BodyFixture::AdminPassword);
    }));
    corvan::HandSessionToModules();
    main->resize(1280, 800);
    main->show();
    QApplication::processEvents();
    ASSERT_TRUE(main->grab().save(file(QStringLiteral("main.png"))));
    {
        corvan::TFormInfo info(main);
        info.show();
        QApplication::processEvents();
        info.grab().save(file(QStringLiteral("informazioni.png")));
        EXPECT_TRUE(info.LVersioneOracle->text().contains(corvan::testing::IsPostgresRun() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite")));
    }
    auto run = [&](const QString& code, const ModalScript::Handler& handler) {
        for (const Command& c : registeredCommands())
            if (c.leaf->CommandCode == code && select(c)) {
                ModalScript script(main, handler);
                main->RunSelectedCommand();
                return true;
            }
        return false;
    };
    auto pressNamed = [](QWidget* w, const QString& name) {
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->objectName() == name && b->isEnabled()) {
                QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
                return true;
            }
        return false;
    };

    QStringList users;
    ASSERT_TRUE(run(QStringLiteral("UTENTI"), [&](QWidget* w, int tick) {
        auto* tree = w->findChild<QTreeWidget*>(QStringLiteral("TreeUtenti"));
        if (tick == 2 && tree) {
            tree->expandAll();
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                users << (*it)->text(0);
            w->resize(640, 480);
        } else if (tick == 4) {
            w->grab().save(file(QStringLiteral("utenti.png")));
            w->close();
        }
    }));
    EXPECT_TRUE(users.contains(QStringLiteral("AMMINISTRATORI")) && users.contains(QStringLiteral("ADMIN"))) << users.join(QLatin1Char(',')).toStdString();

    // the operations log is the support administrator's ("M"): ADMIN becomes one to open it
    QSqlQuery(body.connection()).exec(QStringLiteral("UPDATE CFUTENTI SET TIPUTENTE = 'M' WHERE DESUTENTE = 'ADMIN'"));
    corvan::table::RefreshKeepingPosition(corvan::DMMain->CFUtenti);
    int logRows = -1;
    ASSERT_TRUE(run(QStringLiteral("CONSLOG"), [&](QWidget* w, int tick) {
        if (tick == 3) {
            if (auto* log = qobject_cast<corvan::TFormLOG*>(w))
                logRows = log->grid()->model()->rowCount();
            w->resize(1100, 520);
        } else if (tick == 5) {
            w->grab().save(file(QStringLiteral("log.png")));
            w->close();
        }
    }));
    EXPECT_GE(logRows, 0) << "the operations log opened";

    QStringList titles;
    ASSERT_TRUE(run(QStringLiteral("BANCHE"), [&](QWidget* w, int tick) {
        if (auto* lookUp = qobject_cast<corvan::table::TFrmLookUp*>(w)) {
            if (tick == 2) {
                for (int c = 0; c < lookUp->DBGrid->model()->columnCount(); ++c)
                    titles << lookUp->DBGrid->model()->headerData(c, Qt::Horizontal).toString();
                lookUp->resize(760, 480);
            } else if (tick == 4) {
                lookUp->grab().save(file(QStringLiteral("ricerca-banche.png")));
                lookUp->reject();
            }
        } else if (tick == 2) {
            w->grab().save(file(QStringLiteral("banche.png")));
            pressNamed(w, QStringLiteral("BtnTrova"));
        } else if (tick > 3) {
            w->close();
        }
    }));
    EXPECT_EQ(titles, (QStringList { QStringLiteral("A.B.I."), QStringLiteral("Descr. Banca"), QStringLiteral("Nazione"), QStringLiteral("Cod. Paese") }));

    // the signatures, the subject record and a CASSA method typed on its payments page
    ASSERT_TRUE(run(QStringLiteral("FIRME"), [&](QWidget* w, int tick) {
        if (tick == 3) {
            w->grab().save(file(QStringLiteral("firme.png")));
            w->close();
        }
    }));
    ASSERT_TRUE(run(QStringLiteral("CREDDEB"), [&](QWidget* w, int tick) {
        auto* form = qobject_cast<corvan::creditors::TFormDebCred*>(w);
        if (!form)
            return;
        if (tick == 2) {
            form->resize(1100, 860);
            form->Visualizza();
        } else if (tick == 4) {
            form->grab().save(file(QStringLiteral("soggetto.png")));
            form->PgcRecord->setCurrentIndex(1);
        } else if (tick == 6) {
            if (auto* pay = form->findChild<corvan::creditors::TFramPagamenti*>()) {
                pay->Inserimento();
                pay->SelectType(QStringLiteral("4"));
                QApplication::processEvents();
                const QRect box = pay->GrpQuietanza->geometry();
                EXPECT_GE(box.height(), pay->GrpQuietanza->minimumSizeHint().height()) << "the payee box shows whole";
                EXPECT_TRUE(pay->GrpQuietanza->rect().contains(pay->BtnInsQuiet->geometry())) << "its buttons inside it";
            }
        } else if (tick == 8) {
            form->grab().save(file(QStringLiteral("pagamenti-cassa.png")));
            if (auto* pay = form->findChild<corvan::creditors::TFramPagamenti*>())
                pay->Abbandona();
        } else if (tick > 10) {
            form->close();
        }
    }));

    // the two prints of the register, previewed and exported, in the session's language
    auto prints = [&](const QString& language) {
        QStringList exported;
        auto exportPreview = [&](QWidget* w, const QString& name) {
            auto* preview = qobject_cast<corvan::report::ReportPreview*>(w);
            if (!preview)
                return false;
            QString error;
            if (preview->exportTo(file(name + QLatin1Char('-') + language + QStringLiteral(".pdf")), &error))
                exported << name;
            else
                ADD_FAILURE() << error.toStdString();
            preview->reject();
            return true;
        };
        run(QStringLiteral("CREDDEB"), [&](QWidget* w, int tick) {
            if (exportPreview(w, QStringLiteral("anagrafica")))
                return;
            if (w->objectName() == QLatin1String("FormStampaCredDeb")) {
                if (tick == 2)
                    pressNamed(w, QStringLiteral("BtnAnteprima"));
                else if (tick > 4)
                    w->close();
            } else if (tick == 2) {
                pressNamed(w, QStringLiteral("BtnStampa"));
            } else if (tick > 4) {
                w->close();
            }
        });
        run(QStringLiteral("TPPAGAM"), [&](QWidget* w, int tick) {
            if (exportPreview(w, QStringLiteral("tipi-pagamento")))
                return;
            if (tick == 2)
                pressNamed(w, QStringLiteral("btnStampa"));
            else if (tick > 4)
                w->close();
        });
        return exported;
    };
    boxes.clear();
    EXPECT_EQ(prints(QStringLiteral("it")), (QStringList { QStringLiteral("anagrafica"), QStringLiteral("tipi-pagamento") }));
    main->FrameLang->Tedesco->trigger();
    QApplication::processEvents();
    EXPECT_EQ(prints(QStringLiteral("de")), (QStringList { QStringLiteral("anagrafica"), QStringLiteral("tipi-pagamento") }));
    EXPECT_TRUE(faults(boxes.boxes()).isEmpty()) << faults(boxes.boxes()).join(QLatin1Char('\n')).toStdString();
    main->FrameLang->Italiano->trigger();
}

} // namespace
