/*
 * Checks how the administration reports errors and what its windows offer for a given level and
 * group. AdminGuarded is tried alone first; the UsersWindow tests then run as administrator on a
 * body, or as a leader after a change of session. States such as a disabled leader or a second
 * description language are written by direct SQL before the form that must read them is opened.
 * The logger answered by AdminErrorLogger is shared by the program and replaced while a
 * TFormUtenti exists, so the lifetime of that form matters.
 */
#include "AdminFixture.h"
#include "core/admin/AdminSupport.h"
#include "core/admin/FrmDlgDettUtenti.h"
#include "core/admin/FrmDlgNuovoUtente.h"
#include "core/admin/FrmDlgRicerca.h"
#include "core/admin/FrmUtenti.h"
#include "core/forms/GestErr.h"
#include "testing/ScriptedResponder.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace corvan;
using corvan::testing::ScriptedResponder;

TEST(AdminErrors, ExceptionOfHandlerIsShownAndStops)
{
    // AdminGuarded answers true when the handler ends normally and false when it throws. A
    // std::exception shows its own what() text; something else, such as the int 42, shows a fixed
    // message.
    const struct {
        const char* name;
        std::function<void()> handler;
        bool ends;
        const char* shown; // nullptr: no box
    } cases[] = {
        { "normal end", [] {}, true, nullptr },
        { "std exception", [] { throw std::runtime_error("Tabella CFUTENTI non raggiungibile"); }, false,
            "Tabella CFUTENTI non raggiungibile" },
        { "other throw", [] { throw 42; }, false, "Errore imprevisto" },
    };
    for (const auto& c : cases) {
        // Made anew for each case so that count() starts from zero.
        ScriptedResponder responder;
        EXPECT_EQ(AdminGuarded(nullptr, c.handler), c.ends) << c.name;
        if (!c.shown) {
            EXPECT_EQ(responder.count(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(responder.count(), 1) << c.name;
        EXPECT_EQ(responder.last().text, QString::fromUtf8(c.shown)) << c.name;
        // Errors too are expected with the information icon and a single OK button.
        EXPECT_EQ(responder.last().icon, int(IconInfo)) << c.name;
        EXPECT_EQ(responder.last().buttons, int(BtnOk)) << c.name;
    }
}

namespace {
// Adds nothing to AdminFixture but a suite name; each test gets a new body with the
// administrator's session.
class UsersWindow : public admintest::AdminFixture { };
} // namespace

// The window makes the logger of its dialogs, with no destination: nothing is written anywhere.
TEST_F(UsersWindow, OwnsTheLoggerOfItsDialogsWithoutDestination)
{
    ScriptedResponder responder;
    QTemporaryDir dir;
    // Remembered to compare after the inner block, whose end destroys the form.
    forms::TError* own = AdminErrorLogger();
    {
        TFormUtenti form;
        auto* logger = form.findChild<forms::TError*>();
        ASSERT_NE(logger, nullptr);
        EXPECT_EQ(AdminErrorLogger(), logger);
        EXPECT_EQ(logger->Dest, forms::TError::dsNull);
        // The folder ends in a slash and, with FileLogName, names the file looked for below. It is
        // set while Dest is still dsNull, so the first error shows that a known path alone writes
        // nothing.
        logger->FileLog.PathFile = dir.path() + QLatin1Char('/');
        logger->FileLog.FileLogName = QStringLiteral("errori.log");
        // The control is a child of the form and has an object name because the log line names
        // both, FormUtenti and EdtProva.
        auto* edit = new QLineEdit(&form);
        edit->setObjectName(QStringLiteral("EdtProva"));
        EXPECT_FALSE(AdminGuarded(edit, [] { throw std::runtime_error("prima"); }));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("errori.log"))));
        // With a file it writes one line naming form and control.
        logger->Dest = forms::TError::dsFile;
        EXPECT_FALSE(AdminGuarded(edit, [] { throw std::runtime_error("seconda"); }));
        QFile f(dir.filePath(QStringLiteral("errori.log")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One line proves two things: "prima" was not written later, and message and place share a
        // line.
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].contains(QStringLiteral("Messaggio d'errore : seconda")));
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Nella Form  :FormUtenti Nel Controllo :EdtProva")));
        // Both errors were shown to the user, with or without a file.
        EXPECT_EQ(responder.count(), 2);
    }
    // Once the window is gone the dialogs report to the program's own logger again.
    EXPECT_EQ(AdminErrorLogger(), own);
}

TEST_F(UsersWindow, TreeShowsUserImagesAndPopupDeleteByLevel)
{
    ScriptedResponder responder;
    const qint64 group = createGroup(QStringLiteral("economato"));
    const qint64 plain = createUser(QStringLiteral("lupi"), group, QStringLiteral("Segreta-123"));
    const qint64 leader = createUser(QStringLiteral("capoeco"), group, QStringLiteral("Segreta-123"));
    // Type and state are changed before the form is built, so its tree already shows a disabled
    // leader.
    sql().exec(QStringLiteral("UPDATE CFUTENTI SET TIPUTENTE = 'C', INDATTIVO = 'N' WHERE IDRUTENTE = ?"), { leader });
    TFormUtenti form;
    auto* tree = form.findChild<QTreeWidget*>(QStringLiteral("TreeUtenti"));
    // User -1 stands for the group node itself. The disabled leader is expected as XA, the
    // administrator, user 1 of group 1, as A.
    const struct {
        qint64 user;
        const char* image;
    } cases[] = { { -1, "G" }, { plain, "U" }, { leader, "XA" }, { 1, "A" } };
    for (const auto& c : cases) {
        ASSERT_TRUE(form.selectNode(c.user == 1 ? 1 : group, c.user)) << c.image;
        EXPECT_EQ(tree->currentItem()->data(0, TFormUtenti::UserImageRole).toString(), QLatin1String(c.image));
        EXPECT_FALSE(tree->currentItem()->icon(0).isNull()) << c.image;
    }
    auto* popUser = form.findChild<QAction*>(QStringLiteral("PopEliminaUtente"));
    auto* popGroup = form.findChild<QAction*>(QStringLiteral("PopCancellaGruppo"));
    ASSERT_TRUE(popUser && popGroup);
    // The popup has two delete commands and the kind of node decides which is visible: the group's
    // here, the user's once a user is selected.
    form.selectNode(group);
    EXPECT_FALSE(popUser->isVisible());
    EXPECT_TRUE(popGroup->isVisible() && popGroup->isEnabled());
    form.selectNode(group, plain);
    EXPECT_TRUE(popUser->isVisible() && popUser->isEnabled());
    EXPECT_FALSE(popGroup->isVisible());
}

TEST_F(UsersWindow, WizardSelectsGroupThroughPicker)
{
    ScriptedResponder responder;
    const qint64 group = createGroup(QStringLiteral("anagrafe"));
    TFormDlgNuovoUtente wizard;
    auto* seleziona = wizard.findChild<QPushButton*>(QStringLiteral("BtnSeleziona"));
    ASSERT_NE(seleziona, nullptr);
    EXPECT_TRUE(seleziona->isEnabled());
    // The group decides the types on offer: group 1 adds Amministratore and preselects it, an
    // ordinary group offers leader and user, and unassigned users can be nothing but Utente.
    const struct {
        qint64 group;
        QStringList types;
        const char* selected;
    } cases[] = {
        { 1, { QStringLiteral("Amministratore"), QStringLiteral("Capo Gruppo"), QStringLiteral("Utente") }, "Amministratore" },
        { group, { QStringLiteral("Capo Gruppo"), QStringLiteral("Utente") }, "Utente" },
        { 0, { QStringLiteral("Utente") }, "Utente" },
    };
    auto* tipo = wizard.findChild<QComboBox*>(QStringLiteral("CmbTipo"));
    for (const auto& c : cases) {
        const qint64 want = c.group;
        // Queued before the click, because click() does not return until the picker has closed.
        admintest::OnNextModal<TFormDlgRicerca>([want](TFormDlgRicerca* picker) {
            picker->select(want);
            picker->accept();
        });
        seleziona->click();
        EXPECT_EQ(wizard.groupId(), c.group);
        QStringList offered;
        for (int i = 0; i < tipo->count(); ++i)
            offered << tipo->itemText(i);
        EXPECT_EQ(offered, c.types) << c.group;
        EXPECT_EQ(tipo->currentText(), QLatin1String(c.selected)) << c.group;
        // In group 1 the three types are listed but the box is locked on Amministratore.
        EXPECT_EQ(tipo->isEnabled(), c.group != 1) << c.group;
    }
    // Cancelling the picker keeps the group.
    admintest::OnNextModal<TFormDlgRicerca>([](TFormDlgRicerca* picker) { picker->reject(); });
    seleziona->click();
    // Group 0 is left over from the last case of the loop.
    EXPECT_EQ(wizard.groupId(), 0);
}

TEST_F(UsersWindow, LeaderWizardCannotChooseGroup)
{
    ScriptedResponder responder;
    const qint64 group = createGroup(QStringLiteral("tributi"));
    const qint64 leader = createUser(QStringLiteral("capotri"), group, QStringLiteral("Segreta-123"));
    sql().exec(QStringLiteral("UPDATE CFUTENTI SET TIPUTENTE = 'C' WHERE IDRUTENTE = ?"), { leader });
    // The session is opened after the change of type and set before the wizard is built, since the
    // wizard settles group and type on construction.
    SetSessionCode(QString::number(body->openSession(QStringLiteral("CAPOTRI"))));
    TFormDlgNuovoUtente wizard;
    // The leader's own group is preset; with picker and type box disabled, the new user can be
    // nothing but a plain user of that group.
    EXPECT_EQ(wizard.groupId(), group);
    EXPECT_FALSE(wizard.findChild<QPushButton*>(QStringLiteral("BtnSeleziona"))->isEnabled());
    EXPECT_FALSE(wizard.findChild<QComboBox*>(QStringLiteral("CmbTipo"))->isEnabled());
    EXPECT_EQ(wizard.findChild<QComboBox*>(QStringLiteral("CmbTipo"))->currentText(), QStringLiteral("Utente"));
}

// Updating a group or a user keeps the languages of its description that the session does not show.
TEST_F(UsersWindow, UpdatesKeepDescriptionLanguages)
{
    ScriptedResponder responder;
    const qint64 group = createGroup(QStringLiteral("cultura"));
    // DESESTESA is the description this session shows, DESESTESA__1 another language of it. Both
    // are filled so that a lost one is noticed.
    sql().exec(QStringLiteral("UPDATE CFGRUTENTI SET DESESTESA = 'Ufficio cultura', DESESTESA__1 = 'Kulturamt' WHERE IDRGRUTENTI = ?"),
        { group });
    TFormNuovoGruppo dlg;
    dlg.Proprieta(group);
    // Saved without an edit: the shown text must survive being written back, and the hidden one
    // must survive not being sent by the user.
    dlg.Aggiorna();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DESESTESA FROM CFGRUTENTI WHERE IDRGRUTENTI = ?"), { group }).toString(),
        QStringLiteral("Ufficio cultura"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DESESTESA__1 FROM CFGRUTENTI WHERE IDRGRUTENTI = ?"), { group }).toString(),
        QStringLiteral("Kulturamt"));

    const qint64 user = createUser(QStringLiteral("musei"), group, QStringLiteral("Segreta-123"));
    sql().exec(QStringLiteral("UPDATE CFUTENTI SET DESESTESA = 'CURATORE', DESESTESA__1 = 'KURATOR' WHERE IDRUTENTE = ?"), { user });
    TFormDlgDettUtenti props(user);
    // Here the shown text does change, so the new DESESTESA beside the old DESESTESA__1 proves
    // that the update kept the languages apart.
    props.findChild<QLineEdit*>(QStringLiteral("EdtDescrizione"))->setText(QStringLiteral("CONSERVATORE"));
    ASSERT_TRUE(props.Aggiorna());
    EXPECT_EQ(scalar(QStringLiteral("SELECT DESESTESA FROM CFUTENTI WHERE IDRUTENTE = ?"), { user }).toString(), QStringLiteral("CONSERVATORE"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DESESTESA__1 FROM CFUTENTI WHERE IDRUTENTE = ?"), { user }).toString(), QStringLiteral("KURATOR"));
}

TEST_F(UsersWindow, AddingMembersWhenEveryUserHasAGroup)
{
    ScriptedResponder responder;
    const qint64 group = createGroup(QStringLiteral("lavori"));
    // Unassigned, in group 0, and so available as a member.
    const qint64 free = createUser(QStringLiteral("sciolto"), 0, QStringLiteral("Segreta-123"));
    TFormNuovoGruppo dlg;
    dlg.Proprieta(group);
    ASSERT_TRUE(dlg.AggiungiMembro(free));
    EXPECT_EQ(dlg.Membri(), QStringList { QStringLiteral("SCIOLTO") });
    // Moves the users of group 0 into the group directly in the table, which leaves no candidate
    // for Aggiungi.
    sql().exec(QStringLiteral("UPDATE CFUTENTI SET IDRGRUTENTI = ? WHERE IDRGRUTENTI = 0"), { group });
    responder.clear();
    // With nobody to offer, a message must come instead of a picker; no callback is queued here to
    // close one.
    dlg.Aggiungi();
    ASSERT_EQ(responder.count(), 1);
    EXPECT_EQ(responder.last().text, QStringLiteral("Nessun Utente disponibile!"));
}
