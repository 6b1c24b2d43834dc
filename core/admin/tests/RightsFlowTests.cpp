// The administrator's round of issue "users, groups and rights" through the dialogs: a group, a user
// made with the wizard, read-only rights given in the permissions dialog, the user's own log-in and
// menu, a change of rights, the password reset.

#include "AdminFixture.h"

#include "core/admin/FrmDlgDettUtenti.h"
#include "core/admin/FrmDlgPermessi.h"
#include "core/admin/FrmUtenti.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/menu/DBMenu.h"
#include "core/table/FormTable.h"
#include "core/table/Permissions.h"
#include "database/core/PasswordHash.h"
#include "testing/ScriptedResponder.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

using namespace corvan;
using namespace corvan::admintest;
using corvan::testing::ScriptedResponder;

namespace {

// In the properties of the target: the rights given as "1"/"0" for Accesso .. Stampa (positions 1-6).
void setBoxes(TFormDlgPermessi& dlg, const QString& first6)
{
    OnNextModal<TFormDlgProprieta>([first6](TFormDlgProprieta* p) {
        for (int i = 0; i < 6; ++i)
            p->Box(i + 1)->setChecked(first6.at(i) == QLatin1Char('1'));
        p->Box(7)->setChecked(false);
        p->Applica();
    });
    ASSERT_TRUE(dlg.Proprieta());
}

// The menu the main window shows a user, read through the user's menu views.
struct UserMenu {
    explicit UserMenu(const QString& connection, qint64 user)
    {
        session.setConnectionName(connection);
        session.setConnected(true);
        nodes = std::make_unique<TCVOraQuery>(&session, QStringLiteral("SELECT * FROM VWCFMENUNODI WHERE IDRUTENTE = :IDRUTENTE ORDER BY IDMENU"));
        nodes->setMultiLanguageFields({ QStringLiteral("DESMENU") });
        nodes->paramByName(QStringLiteral("IDRUTENTE")).setAsInteger(user);
        source = std::make_unique<TDataSource>(nodes.get());
        leaves = std::make_unique<TCVOraQuery>(&session,
            QStringLiteral("SELECT * FROM VWCFMENUFOGLIE WHERE IDMENUPADRE = :IDMENU AND IDRUTENTE = :IDRUTENTE ORDER BY IDMENUFOGLIA"));
        leaves->setMultiLanguageFields({ QStringLiteral("CAPTION"), QStringLiteral("DESMENUFOGLIA") });
        leaves->setMasterSource(source.get());
        nodes->open();
        leaves->open();
        menu.LoadFromQueries(*nodes, *leaves);
    }
    ~UserMenu()
    {
        leaves->close();
        nodes->close();
    }
    // What the first status panel of the leaf's form shows (the open procedure gets positions 2 to 20).
    QString leafRightsText(const QString& code) const { return table::PermissionsToText(menu.GetPermessiByCode(code).mid(1)).text; }
    QString nodeRightsText(qint64 id) const
    {
        const TItemMenu* n = menu.FindItemById(id);
        return n ? table::PermissionsToText(n->Rights.mid(1)).text : QString();
    }

    TCVOraSession session;
    std::unique_ptr<TCVOraQuery> nodes, leaves;
    std::unique_ptr<TDataSource> source;
    TDBMenu menu;
};

class RightsFlow : public AdminFixture { };

} // namespace

TEST_F(RightsFlow, ReadOnlyRightsGivenInTheDialogReachTheUsersMenuAndForms)
{
    ScriptedResponder responder;
    const QString password = QStringLiteral("Segreta-123");
    const qint64 group = createGroup(QStringLiteral("economato"));
    const qint64 user = createUser(QStringLiteral("rossi"), group, password);
    ASSERT_GT(user, 1);

    // "Stampe e Firme" (node 20) and its leaf "Firme" (id 7, sent as "07"), read only.
    {
        TFormDlgPermessi dlg(TFormDlgPermessi::Mode::User, user);
        ASSERT_TRUE(dlg.AggiornaMenu(true));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Permessi utente  :  ROSSI"));
        ASSERT_TRUE(dlg.SelectNode(20));
        setBoxes(dlg, QStringLiteral("110000"));
        ASSERT_TRUE(dlg.SelectLeaf(QStringLiteral("Firme")));
        setBoxes(dlg, QStringLiteral("110000"));
        ASSERT_TRUE(dlg.Applica());
        EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUBSTR(PERMESSI, 1, 6) FROM CFPERMESSIFOGLIE WHERE IDRUTENTE = ? AND IDMENUFOGLIA = 7"), { user })
                  .toString(),
        QStringLiteral("110000"));

    // The user logs in and sees the node and its command as "Solo Lettura"; the form allows no insert.
    QString diag;
    const QString session = login(QStringLiteral("ROSSI"), password, &diag);
    ASSERT_FALSE(session.isEmpty()) << diag.toStdString();
    {
        UserMenu m(body->connectionName(), user);
        EXPECT_EQ(m.menu.Count(), 1); // nothing else: the new group has no profile
        EXPECT_EQ(m.nodeRightsText(20), QStringLiteral("Solo Lettura"));
        EXPECT_EQ(m.leafRightsText(QStringLiteral("FIRME")), QStringLiteral("Solo Lettura"));
        EXPECT_TRUE(m.menu.GetPermessiByCode(QStringLiteral("STPEDIT")).isEmpty());
        table::TFormTable form;
        form.Setup(QStringLiteral("Firme"), QStringLiteral("ROSSI"), m.menu.GetPermessiByCode(QStringLiteral("FIRME")).mid(1));
        EXPECT_FALSE(form.BtnInserimento->isEnabled());
        EXPECT_FALSE(form.SetMode(table::ModeInserimento));
        EXPECT_FALSE(form.SetMode(table::ModeModifica));
    }

    // The administrator widens the command's rights: read and insert.
    {
        TFormDlgPermessi dlg(TFormDlgPermessi::Mode::User, user);
        ASSERT_TRUE(dlg.AggiornaMenu(true));
        ASSERT_TRUE(dlg.SelectNode(20));
        ASSERT_TRUE(dlg.SelectLeaf(QStringLiteral("Firme")));
        setBoxes(dlg, QStringLiteral("111000"));
        ASSERT_TRUE(dlg.Applica());
    }
    {
        UserMenu m(body->connectionName(), user);
        EXPECT_EQ(m.leafRightsText(QStringLiteral("FIRME")), QStringLiteral("Lettura, Inserimento"));
        table::TFormTable form;
        form.Setup(QStringLiteral("Firme"), QStringLiteral("ROSSI"), m.menu.GetPermessiByCode(QStringLiteral("FIRME")).mid(1));
        EXPECT_TRUE(form.BtnInserimento->isEnabled());
    }

    // The password reset: a one-time password, which the user must change at the next log-in.
    QString once;
    {
        TFormDlgDettUtenti props(user);
        responder.push(ResultYes);
        once = props.RipristinaPassword();
    }
    ASSERT_FALSE(once.isEmpty());
    EXPECT_TRUE(login(QStringLiteral("ROSSI"), password).isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT FLMODPWD FROM vwfrmCFUTENTI WHERE IDRUTENTE = ?"), { user }).toString(), QStringLiteral("S"));
    const QString changing = login(QStringLiteral("ROSSI"), once, &diag, true);
    ASSERT_FALSE(changing.isEmpty()) << diag.toStdString();
    const db::CallResult changed = call(QStringLiteral("pkContPerson"), QStringLiteral("fnCambioPWD"),
        { QString::number(user), EncodePassword(once), EncodePassword(QStringLiteral("Nuova-Segreta-9")), changing });
    EXPECT_GE(changed.result, 1) << changed.errDiag.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT FLMODPWD FROM CFUTENTI WHERE IDRUTENTE = ?"), { user }).toString(), QStringLiteral("N"));
    EXPECT_FALSE(login(QStringLiteral("ROSSI"), QStringLiteral("Nuova-Segreta-9")).isEmpty());

    // The plain user's users window holds its own record alone.
    SetSessionCode(session);
    responder.clear();
    int users = -1;
    admintest::OnNextModal<TFormUtenti>([&](TFormUtenti* w) {
        auto* tree = w->findChild<QTreeWidget*>(QStringLiteral("TreeUtenti"));
        users = 0;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            users += tree->topLevelItem(i)->childCount();
        EXPECT_TRUE(w->selectNode(group, user));
    });
    TFormUtenti::ShowForm(QString(), QStringLiteral("ROSSI"), QString());
    EXPECT_EQ(users, 1);
    EXPECT_EQ(responder.count(), 0);
}

TEST_F(RightsFlow, PermissionsDialogMarksOnlyWhatItsPropertiesApplied)
{
    ScriptedResponder responder;
    const qint64 user = createUser(QStringLiteral("verdi"), 0, QStringLiteral("Segreta-123"));
    TFormDlgPermessi dlg(TFormDlgPermessi::Mode::User, user);
    ASSERT_TRUE(dlg.AggiornaMenu(true));
    EXPECT_FALSE(dlg.Proprieta()); // no node clicked yet

    // A click normalises the node's string without marking it.
    const struct {
        const char* before;
        const char* after;
    } cases[] = { { "10100000000000000000", "11111111111111111111" }, { "01111111111111111111", "00000000000000000000" },
        { "", "00000000000000000000" } };
    for (const auto& c : cases)
        EXPECT_EQ(TFormDlgPermessi::NormaliseNodeRights(QString::fromLatin1(c.before)), QString::fromLatin1(c.after)) << c.before;
    ASSERT_TRUE(dlg.SelectNode(60));
    EXPECT_FALSE(dlg.TargetNode()->Changed);
    EXPECT_GT(dlg.List()->topLevelItemCount(), 0);

    // "Liquidazioni" names its first special right; any other leaf and every node do not.
    const struct {
        const char* leaf; // empty: the node
        const char* first;
    } labels[] = { { "Liquidazioni", "Abilita Modifica Testata Impegno" }, { "Impegni", "Abilita Modifica Testata Impegno" },
        { "", "Speciale 1" } };
    for (const auto& l : labels) {
        ASSERT_TRUE(dlg.SelectNode(60));
        if (*l.leaf) {
            ASSERT_TRUE(dlg.SelectLeaf(QString::fromLatin1(l.leaf))) << l.leaf;
        }
        QString shown;
        OnNextModal<TFormDlgProprieta>([&shown](TFormDlgProprieta* p) { shown = p->Speciali()->item(0)->text(); });
        EXPECT_FALSE(dlg.Proprieta()); // closed without "Applica": nothing marked
        EXPECT_EQ(shown, QString::fromLatin1(l.first)) << l.leaf;
    }

    // Unchecking "Accesso" unchecks the seven boxes and leaves the special rights alone.
    TFormDlgProprieta props;
    props.Load(QStringLiteral("11111110001010000001"), QStringLiteral("Impegni"), QStringLiteral("Impegni"), QStringLiteral("G"), QString());
    props.Box(1)->click();
    for (int i = 1; i <= 7; ++i)
        EXPECT_FALSE(props.Box(i)->isChecked()) << i;
    EXPECT_EQ(props.Rights(), QStringLiteral("00000000001010000001"));

    // Nothing changed: "Applica" sends nothing and closes.
    const int before = scalar(QStringLiteral("SELECT COUNT(*) FROM CFPERMESSINODI")).toInt();
    EXPECT_TRUE(dlg.Applica());
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CFPERMESSINODI")).toInt(), before);
}

TEST_F(RightsFlow, RefusedApplyKeepsTheMarksForAnotherTry)
{
    ScriptedResponder responder;
    const qint64 user = createUser(QStringLiteral("gialli"), 0, QStringLiteral("Segreta-123"));
    TFormDlgPermessi dlg(TFormDlgPermessi::Mode::User, user);
    ASSERT_TRUE(dlg.AggiornaMenu(true));
    ASSERT_TRUE(dlg.SelectNode(30));
    setBoxes(dlg, QStringLiteral("110000"));
    ASSERT_TRUE(dlg.TargetNode()->Changed);
    // The session ends meanwhile: the server refuses, the dialog keeps its marks and stays open.
    SetSessionCode(QStringLiteral("999999"));
    EXPECT_FALSE(dlg.Applica());
    EXPECT_TRUE(dlg.TargetNode()->Changed);
    EXPECT_GE(responder.count(), 1);
    SetSessionCode(body->sessionText());
    EXPECT_TRUE(dlg.Applica());
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUBSTR(PERMESSI, 1, 6) FROM CFPERMESSINODI WHERE IDRUTENTE = ? AND IDMENU = 30"), { user }).toString(),
        QStringLiteral("110000"));
}

TEST_F(RightsFlow, GroupProfileReachesTheMembersThatTheGroupDialogAdds)
{
    ScriptedResponder responder;
    const qint64 user = createUser(QStringLiteral("neri"), 0, QStringLiteral("Segreta-123"));
    TFormNuovoGruppo dlg;
    dlg.Nuovo();
    dlg.findChild<QLineEdit*>(QStringLiteral("EdtNomeGruppo"))->setText(QStringLiteral("tributi"));
    dlg.Aggiorna();
    ASSERT_FALSE(dlg.isNew()); // stays open, ready for members and profile
    EXPECT_TRUE(dlg.findChild<QPushButton*>(QStringLiteral("BtnProfili"))->isEnabled());
    ASSERT_TRUE(dlg.AggiungiMembro(user)) << (responder.count() ? responder.last().text.toStdString() : std::string("no box"));
    EXPECT_EQ(dlg.Membri(), QStringList { QStringLiteral("NERI") });

    TFormDlgPermessi prof(TFormDlgPermessi::Mode::Group, dlg.groupId());
    ASSERT_TRUE(prof.AggiornaMenu(true));
    EXPECT_EQ(prof.windowTitle(), QStringLiteral("Profilo Gruppo :   TRIBUTI"));
    ASSERT_TRUE(prof.SelectNode(30));
    setBoxes(prof, QStringLiteral("110001"));
    ASSERT_TRUE(prof.SelectLeaf(QStringLiteral("Nazioni")));
    setBoxes(prof, QStringLiteral("110001"));
    ASSERT_TRUE(prof.Applica());
    {
        UserMenu m(body->connectionName(), user);
        EXPECT_EQ(m.leafRightsText(QStringLiteral("NAZIONI")), QStringLiteral("Lettura, Stampa"));
    }
    // Removed from the group, the member loses the profile.
    ASSERT_TRUE(dlg.selectMembro(QStringLiteral("NERI")));
    ASSERT_TRUE(dlg.Rimuovi());
    EXPECT_TRUE(dlg.Membri().isEmpty());
    UserMenu m(body->connectionName(), user);
    EXPECT_TRUE(m.menu.GetPermessiByCode(QStringLiteral("NAZIONI")).isEmpty());
}

TEST_F(RightsFlow, ItemIdsTravelWithEvenLength)
{
    ScriptedResponder responder;
    const qint64 user = createUser(QStringLiteral("bruni"), 0, QStringLiteral("Segreta-123"));
    // The leaf writer as the server sees the call: the item id's text as it arrived.
    const QString pkg = QStringLiteral("pkContSecurity"), fn = QStringLiteral("fnCFPermessiUpdRwTree");
    const db::StoredFunction* real = db::FindFunction(pkg, fn);
    ASSERT_NE(real, nullptr);
    const db::StoredFunction saved = *real;
    QStringList sent;
    db::ReplaceFunction(pkg, fn,
        { db::In(QStringLiteral("IDRUTENTE")), db::In(QStringLiteral("IDMENUFOGLIA")),
            db::In(QStringLiteral("PERMESSI")), db::SessionParam() },
        [&sent](db::CallContext& c) {
            sent << c.text(QStringLiteral("IDMENUFOGLIA"));
            return 1;
        });
    TFormDlgPermessi dlg(TFormDlgPermessi::Mode::User, user);
    const bool ok = dlg.Applica(QVector<TFormDlgPermessi::Change> { { QStringLiteral("7"), QStringLiteral("1"), true },
        { QStringLiteral("123"), QStringLiteral("1"), true }, { QStringLiteral("42"), QStringLiteral("1"), true } });
    db::ReplaceFunction(saved.package, saved.name, saved.params, saved.impl);
    EXPECT_TRUE(ok);
    EXPECT_EQ(sent, (QStringList { QStringLiteral("07"), QStringLiteral("0123"), QStringLiteral("42") }));
}
