/*
 * Checks user administration at three levels: the pure rule functions, the dialogs driven through
 * AdminFixture, and the stored functions called directly with their positional arguments. The
 * fixture tests create their groups and users through the real dialogs and then read the tables
 * back with scalar(), so a check covers what was stored and not just what a form shows. The
 * session decides who is acting: forms take it from SetSessionCode, stored functions from an
 * argument, so a test prepares its data as administrator before it opens a session of lower rank.
 * A ScriptedResponder, declared ahead of the dialogs, receives the message boxes.
 */
#include "AdminFixture.h"
#include "core/admin/AdminSupport.h"
#include "core/admin/FrmDlgDettUtenti.h"
#include "core/admin/FrmDlgNuovoUtente.h"
#include "core/admin/FrmDlgPermessi.h"
#include "core/admin/FrmUtenti.h"
#include "database/admin/AdminDatabase.h"
#include "database/core/CoreDatabase.h"
#include "database/core/PasswordHash.h"
#include "values/Password.h"
#include "database/engine/Database.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

using namespace corvan;
using corvan::testing::BodyFixture;
using corvan::testing::ScriptedResponder;

TEST(AdminRules, MenuIdsTravelWithEvenLength)
{
    // An id of odd length gains one leading zero, so 7 is sent as 07 and 123 as 0123; 42 and 1001
    // are even already and pass unchanged.
    const struct {
        const char* id;
        const char* sent;
    } cases[] = { { "7", "07" }, { "123", "0123" }, { "42", "42" }, { "1001", "1001" } };
    for (const auto& c : cases)
        EXPECT_EQ(MenuIdForCall(QString::fromLatin1(c.id)), QString::fromLatin1(c.sent)) << c.id;
}

TEST(AdminRules, ExpiryKeepsTheDayBoundedByTheMonth)
{
    // Months are counted on the calendar and the day is cut to the end of the target month: 31
    // January plus 3 gives 30 April, plus 6 gives 31 July, and 30 November 2023 plus 3 gives 29
    // February because 2024 is a leap year.
    const struct {
        QDate from;
        int months;
        QDate expiry;
    } cases[] = { { QDate(2024, 1, 31), 3, QDate(2024, 4, 30) }, { QDate(2024, 1, 31), 6, QDate(2024, 7, 31) },
        { QDate(2023, 11, 30), 3, QDate(2024, 2, 29) } };
    for (const auto& c : cases)
        EXPECT_EQ(ExpiryPreview(c.from, c.months), c.expiry) << c.from.toString().toStdString();
}

TEST(AdminRules, LeaderManagesOnlyPlainUsersOfItsGroup)
{
    // The values go by position: the second is the group and the third the type (C leader, U plain
    // user, A administrator). So leader, plain and leader2 share group 7, while other is in group
    // 9.
    AdminUser leader { 5, 7, QStringLiteral("C"), QStringLiteral("CAPO"), QStringLiteral("S"), true };
    AdminUser plain { 6, 7, QStringLiteral("U"), QStringLiteral("UNO"), QStringLiteral("S"), true };
    AdminUser other { 8, 9, QStringLiteral("U"), QStringLiteral("DUE"), QStringLiteral("S"), true };
    AdminUser leader2 { 9, 7, QStringLiteral("C"), QStringLiteral("CAPO2"), QStringLiteral("S"), true };
    UsersActions a = ComputeUsersActions(leader, &plain, 7);
    EXPECT_TRUE(a.crea);
    EXPECT_FALSE(a.creaGr);
    EXPECT_TRUE(a.elimina && a.escludi && a.disabilitaEnabled);
    // The two are refused for different reasons: other is a plain user but of group 9, leader2
    // belongs to group 7 but is a leader too.
    for (const AdminUser* u : { &other, &leader2 }) {
        a = ComputeUsersActions(leader, u, u->group);
        EXPECT_FALSE(a.elimina || a.escludi || a.abilita || a.disabilitaVisible) << u->name.toStdString();
    }
    AdminUser admin { 1, 1, QStringLiteral("A"), QStringLiteral("ADMIN"), QStringLiteral("S"), true };
    // Users of groups 0 and 1 cannot be disabled from here, even by an administrator. Group 0
    // holds the unassigned users, so there is no group to exclude them from and escludi is off; in
    // group 1 it is on.
    for (qint64 g : { 0, 1 }) {
        AdminUser inFixed = plain;
        inFixed.group = g;
        a = ComputeUsersActions(admin, &inFixed, g);
        EXPECT_FALSE(a.disabilitaEnabled) << g;
        EXPECT_EQ(a.escludi, g != 0);
    }
}

namespace {

// The class name becomes the suite name of the tests below; the unnamed namespace keeps it from
// clashing with a fixture of another test source.
class AdminSuite : public admintest::AdminFixture { };

} // namespace

TEST_F(AdminSuite, AdministratorCreatesGroupUserAndReadOnlyRights)
{
    ScriptedResponder responder;
    const qint64 group = createGroup(QStringLiteral("ragioneria"));
    // Groups 0 and 1 exist from the start, so a created one must have a higher id.
    ASSERT_GT(group, 1);
    // The name was typed in lower case; it is stored in capitals.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DESGRUTENTI FROM CFGRUTENTI WHERE IDRGRUTENTI = ?"), { group }).toString(),
        QStringLiteral("RAGIONERIA"));
    const qint64 user = createUser(QStringLiteral("rossi"), group, QStringLiteral("Segreta-123"));
    ASSERT_GT(user, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TIPUTENTE FROM CFUTENTI WHERE IDRUTENTE = ?"), { user }).toString(), QStringLiteral("U"));
    // CODPWD holds a hash, so the password is verified against it instead of being compared as
    // text.
    EXPECT_TRUE(db::VerifyPassword(scalar(QStringLiteral("SELECT CODPWD FROM CFUTENTI WHERE IDRUTENTE = ?"), { user }).toString(),
        QStringLiteral("Segreta-123")));

    TFormDlgPermessi perm(TFormDlgPermessi::Mode::User, user);
    ASSERT_TRUE(perm.AggiornaMenu());
    // Rights are a string of 20 positions holding 0 or 1; here the first two are set.
    const QString readOnly = QStringLiteral("11000000000000000000");
    ASSERT_TRUE(perm.Applica({ { QStringLiteral("10"), readOnly, false } }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PERMESSI FROM VWCFMENUNODI WHERE IDRUTENTE = ? AND IDMENU = 10"), { user }).toString(),
        readOnly);
    // Changing them again replaces the row.
    ASSERT_TRUE(perm.Applica({ { QStringLiteral("10"), QStringLiteral("1"), false } }));
    // A shorter string is filled with zeros on the right: "1" comes back as a 1 followed by 19
    // zeros, which also shows that the second position set before has been cleared.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PERMESSI FROM VWCFMENUNODI WHERE IDRUTENTE = ? AND IDMENU = 10"), { user }).toString(),
        QStringLiteral("1").leftJustified(20, QLatin1Char('0')));
}

TEST_F(AdminSuite, PasswordResetGivesOneTimePasswordToChange)
{
    ScriptedResponder responder;
    const qint64 user = createUser(QStringLiteral("bianchi"), 0, QStringLiteral("Segreta-123"));
    TFormDlgDettUtenti dlg(user);
    // The Yes must be queued beforehand, because RipristinaPassword asks its question while it
    // runs.
    responder.push(ResultYes);
    const QString once = dlg.RipristinaPassword();
    ASSERT_GE(once.size(), 8);
    EXPECT_TRUE(responder.last().text.contains(once)); // shown once to the administrator
    const QString hash = scalar(QStringLiteral("SELECT CODPWD FROM CFUTENTI WHERE IDRUTENTE = ?"), { user }).toString();
    EXPECT_TRUE(db::VerifyPassword(hash, once));
    // After a reset neither the user's name nor the former password may match the stored hash.
    EXPECT_FALSE(db::VerifyPassword(hash, QStringLiteral("BIANCHI")));
    EXPECT_FALSE(db::VerifyPassword(hash, QStringLiteral("Segreta-123")));
    // The flag goes with the one-time password: S marks it as one the user has to change.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FLMODPWD FROM CFUTENTI WHERE IDRUTENTE = ?"), { user }).toString(), QStringLiteral("S"));
}

TEST_F(AdminSuite, PasswordPeriodPreviewFromWorkingDate)
{
    ScriptedResponder responder;
    const qint64 user = createUser(QStringLiteral("verdi"), 0, QStringLiteral("Segreta-123"));
    // A fixed working date makes the expected dates independent of the day the test runs. It is
    // set before the dialog is built and is shared by the program, hence the reset at the end of
    // the test.
    SetAdminWorkDate(QDate(2024, 1, 31));
    TFormDlgDettUtenti dlg(user);
    // Ticking the box fills both dates: renewal is the working date and expiry falls three months
    // later, with the 31st cut to 30 April.
    dlg.findChild<QCheckBox*>(QStringLiteral("ChkScadPwd"))->setChecked(true);
    EXPECT_EQ(dlg.findChild<QLineEdit*>(QStringLiteral("EdtRinnovo"))->text(), QStringLiteral("31/01/2024"));
    EXPECT_EQ(dlg.findChild<QLineEdit*>(QStringLiteral("EdtScadenzaPwd"))->text(), QStringLiteral("30/04/2024"));
    // Index 1 is the six-month period, and July has a 31st, so nothing is cut this time.
    dlg.findChild<QComboBox*>(QStringLiteral("CmbMesi"))->setCurrentIndex(1);
    EXPECT_EQ(dlg.findChild<QLineEdit*>(QStringLiteral("EdtScadenzaPwd"))->text(), QStringLiteral("31/07/2024"));
    // The server stores the period it was sent.
    dlg.Aggiorna();
    // The dialog shows dd/MM/yyyy, the table keeps yyyy-MM-dd.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DTASCADPWD FROM CFUTENTI WHERE IDRUTENTE = ?"), { user }).toString(), QStringLiteral("2024-07-31"));
    SetAdminWorkDate(QDate());
}

// A plain user opens the users window on its own record alone, may change of itself its e-mail and its
// mail-server account, and nothing else; the stored functions hold the same line.
TEST_F(AdminSuite, PlainUserServesItselfAndNothingMore)
{
    ScriptedResponder responder;
    const qint64 user = createUser(QStringLiteral("neri"), 0, QStringLiteral("Segreta-123"));
    const qint64 other = createUser(QStringLiteral("bianchi"), 0, QStringLiteral("Segreta-123"));
    // Both users were created under the administrator's session. From SetSessionCode on, the forms
    // act for NERI, so this order cannot be reversed.
    const qint64 session = body->openSession(QStringLiteral("NERI"));
    SetSessionCode(QString::number(session));
    // Drops the boxes of the preparation, so that the count checked below concerns the users
    // window alone.
    responder.clear();

    QStringList nodes;
    // Starts as true so that the test fails if the callback does not run.
    bool anyCommand = true;
    // ShowForm returns when the window closes, so the inspection has to be queued before the call.
    // The locals captured by reference are still alive then, and OnNextModal closes the window
    // after the callback.
    admintest::OnNextModal<TFormUtenti>([&](TFormUtenti* w) {
        auto* tree = w->findChild<QTreeWidget*>(QStringLiteral("TreeUtenti"));
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            nodes << (*it)->text(0);
        const UsersActions& a = w->actions();
        anyCommand = a.crea || a.creaGr || a.elimina || a.escludi || a.abilita || a.disabilitaVisible;
        // actions() answers a reference to the form's own member, so a and g are the same object.
        // The result for the first node must therefore be saved in anyCommand before the selection
        // moves.
        w->selectNode(0);
        const UsersActions& g = w->actions();
        anyCommand = anyCommand || g.crea || g.creaGr || g.elimina;
    });
    TFormUtenti::ShowForm(QString(), QStringLiteral("NERI"), QString());
    // BIANCHI is in group 0 as well and must not appear under NON ASSEGNATI.
    EXPECT_EQ(nodes, QStringList({ QStringLiteral("NON ASSEGNATI"), QStringLiteral("NERI") }));
    EXPECT_FALSE(anyCommand);
    EXPECT_EQ(responder.count(), 0);

    {
        TFormDlgDettUtenti dlg(user);
        // In Qt a widget with a disabled parent counts as disabled too, so a control switched off
        // through its container passes as disabled here.
        auto enabled = [&](const char* name) { return dlg.findChild<QWidget*>(QLatin1String(name))->isEnabled(); };
        for (const char* name : { "EdtEmail", "EdtUserIdMail", "EdtPwdMail", "BtnAggiorna" })
            EXPECT_TRUE(enabled(name)) << name;
        for (const char* name : { "EdtNome", "EdtDescrizione", "EdtDominio", "ChkInsAut", "ChkScadUtente", "ChkScadPwd", "CmbTipo",
                 "BtnGruppo", "ChkRichiediModifica", "BtnRipristina", "BtnPermessi" })
            EXPECT_FALSE(enabled(name)) << name;
        dlg.findChild<QLineEdit*>(QStringLiteral("EdtEmail"))->setText(QStringLiteral("neri@ente.it"));
        ASSERT_TRUE(dlg.Aggiorna()) << (responder.count() ? responder.last().text.toStdString() : std::string());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT DESEMAIL FROM CFUTENTI WHERE IDRUTENTE = ?"), { user }).toString(), QStringLiteral("neri@ente.it"));

    // The stored functions refuse the rest themselves, whatever the client sends.
    const QString s = QString::number(session);
    // Builds the 15 arguments of fnCFUTENTIUpd in the order it expects, the session last. The
    // e-mail is one the user may set, so a refusal must come from the id, name or description.
    auto update = [&](qint64 id, const char* name, const char* description, const char* type, const char* group) {
        return QStringList { QString::number(id), QString::fromLatin1(group), QString::fromLatin1(name), QString::fromLatin1(description),
            QStringLiteral("neri@ente.it"), QString(), QString(), QStringLiteral("N"), QString(), QString::fromLatin1(type), QString(),
            QStringLiteral("N"), QString(), QString(), s };
    };
    // Covers the user's own name and description, other people's records, creation, deletion,
    // rights, password resets and disabling. An argument "?" is the place of an output value, as
    // in login() of the fixture, which reads it back by index.
    const struct {
        const char* pkg;
        const char* fn;
        QStringList args;
    } writes[] = {
        { "pkContPerson", "fnCFUTENTIUpd", update(user, "NERONI", "", "U", "0") },
        { "pkContPerson", "fnCFUTENTIUpd", update(user, "NERI", "Capo di tutti", "U", "0") },
        { "pkContPerson", "fnCFUTENTIUpd", update(other, "BIANCHI", "", "U", "0") },
        { "pkContPerson", "fnCFUTENTIIns",
            { QStringLiteral("0"), QStringLiteral("INTRUSO"), QString(), QString(), QString(), QStringLiteral("3"), QStringLiteral("N"), QString(),
                QStringLiteral("U"), EncodePassword(QStringLiteral("Segreta-123")), QString(), QStringLiteral("N"), s, QStringLiteral("?") } },
        { "pkContPerson", "fnCFUTENTIDel", { QString::number(other), s } },
        { "pkContPerson", "fnCFUTENTIDel", { QString::number(user), s } },
        { "pkContSecurity", "fnCFPermessiUpdFwTree", { QString::number(user), QStringLiteral("10"), QStringLiteral("1"), s } },
        { "pkContSecurity", "fnCFProfiliUpdFwTree", { QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("1"), s } },
        { "pkContPerson", "fnCFGRUTENTIIns", { QStringLiteral("INTRUSI"), QString(), s, QStringLiteral("?") } },
        { "pkContPerson", "fnRipristinaPWD", { QStringLiteral("1"), QString(), s, QStringLiteral("?") } },
        { "pkContPerson", "fnRipristinaPWD", { QString::number(user), QString(), s, QStringLiteral("?") } },
        { "pkContPerson", "fnCFUtentiAbilDisab", { QStringLiteral("1"), QStringLiteral("D"), s } },
        { "pkContPerson", "fnCFUtentiAbilDisab", { QString::number(other), QStringLiteral("D"), s } },
    };
    // Condenses CFUTENTI into one row that can be compared: an inserted or deleted user changes
    // the count, a change of group the sum, and a disabled user can pull MIN(INDATTIVO) from S
    // down to N.
    const auto snapshot = [&] {
        return sql().firstRow(QStringLiteral("SELECT COUNT(*), SUM(IDRGRUTENTI), MIN(DESUTENTE), MAX(DESUTENTE), MAX(DESESTESA), "
                                             "MAX(TIPUTENTE), MIN(INDATTIVO), MAX(CODPWD) FROM CFUTENTI"));
    };
    const auto before = snapshot();
    for (const auto& w : writes) {
        const db::CallResult r = call(QString::fromLatin1(w.pkg), QString::fromLatin1(w.fn), w.args);
        // A refusal is result 0 together with a diagnostic text; both are required, so a silent
        // failure does not pass.
        EXPECT_EQ(r.result, 0) << w.fn << " " << w.args.value(2).toStdString();
        EXPECT_FALSE(r.errDiag.isEmpty()) << w.fn;
    }
    EXPECT_EQ(snapshot(), before);
    // The snapshot reads CFUTENTI alone, so the rights table is checked separately; nothing in
    // this test has legitimately written to it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CFPERMESSINODI")).toInt(), 0);
    // What it may change goes through; group and type sent with it stay as they were.
    const db::CallResult own = call(QStringLiteral("pkContPerson"), QStringLiteral("fnCFUTENTIUpd"), update(user, "neri", "", "A", "1"));
    // The lower-case "neri" counts as the same name; a real change of name was refused above.
    EXPECT_EQ(own.result, 1) << own.errDiag.toStdString();
    // Type and group are read joined: U and 0 give U0, although A and 1 were sent.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TIPUTENTE || IDRGRUTENTI FROM CFUTENTI WHERE IDRUTENTE = ?"), { user }).toString(), QStringLiteral("U0"));
    // Rights writes without a session are refused too.
    EXPECT_EQ(call(QStringLiteral("pkContSecurity"), QStringLiteral("fnCFPermessiUpdFwTree"),
                  { QString::number(user), QStringLiteral("10"), QStringLiteral("1"), QString() })
                  .result,
        0);
}

TEST_F(AdminSuite, LeaderCreatesOnlyPlainUsersOfItsGroup)
{
    ScriptedResponder responder;
    const qint64 group = createGroup(QStringLiteral("tributi"));
    const qint64 leader = createUser(QStringLiteral("capo"), group, QStringLiteral("Segreta-123"));
    // The wizard created a plain user. The administrator's session raises it to type C before
    // CAPO's own session is opened.
    ASSERT_TRUE(call(QStringLiteral("pkContPerson"), QStringLiteral("fnCFUTENTIUpd"),
        { QString::number(leader), QString::number(group), QStringLiteral("CAPO"), QString(), QString(), QString(), QString(),
            QStringLiteral("N"), QString(), QStringLiteral("C"), QString(), QStringLiteral("N"), QString(), QString(), body->sessionText() })
                    .result
        >= 1);
    const QString s = QString::number(body->openSession(QStringLiteral("CAPO")));
    // Inserts under the leader's session and answers the bare result: 1 or more when the user was
    // created, 0 when refused.
    auto ins = [&](const QString& name, const QString& type, qint64 g) {
        return call(QStringLiteral("pkContPerson"), QStringLiteral("fnCFUTENTIIns"),
            { QString::number(g), name, QString(), QString(), QString(), QStringLiteral("3"), QStringLiteral("N"), QString(), type,
                EncodePassword(QStringLiteral("Segreta-123")), QString(), QStringLiteral("N"), s, QStringLiteral("?") })
            .result;
    };
    EXPECT_GE(ins(QStringLiteral("GIALLI"), QStringLiteral("U"), group), 1);
    // CAPO2 asks for an administrator in group 1, so type and group are both out of reach; ALTRO
    // has an allowed type and fails on group 0 alone.
    EXPECT_EQ(ins(QStringLiteral("CAPO2"), QStringLiteral("A"), 1), 0);
    EXPECT_EQ(ins(QStringLiteral("ALTRO"), QStringLiteral("U"), 0), 0);
}

// A user whose program is still running cannot be deleted; one whose sessions all belong to programs
// that stopped (silent past the body's timeout) can, and those sessions end with it.
TEST_F(AdminSuite, AUserWithOnlyStoppedSessionsCanBeDeleted)
{
    ScriptedResponder responder;
    const qint64 user = createUser(QStringLiteral("gialli"), 0, QStringLiteral("Segreta-123"));
    // Two sessions on two machines, so that one can fall silent while the other still counts as
    // running.
    const qint64 first = body->openSession(QStringLiteral("GIALLI"), QStringLiteral("PC1"));
    const qint64 second = body->openSession(QStringLiteral("GIALLI"), QStringLiteral("PC2"));
    auto del = [&] { return call(QStringLiteral("pkContPerson"), QStringLiteral("fnCFUTENTIDel"), { QString::number(user), body->sessionText() }); };
    // UtcTimestamp takes an offset in seconds: 30 minutes become -1800, which puts the last sign
    // of life half an hour back.
    auto silent = [&](qint64 session, int minutes) {
        sql().exec(QStringLiteral("UPDATE CFSESSIONI SET DTAULTIMO = ? WHERE CODSESSIONE = ?"), { db::UtcTimestamp(-minutes * 60), session });
    };

    // PC1 is now silent but PC2 is fresh, and one live session is enough to refuse the deletion.
    silent(first, 30);
    db::CallResult r = del();
    EXPECT_EQ(r.result, 0);
    // The exact text is compared, so a refusal for some other reason does not pass.
    EXPECT_EQ(r.errDiag, QStringLiteral("L'utente è collegato: non può essere eliminato")) << "the second program still runs";
    silent(second, 30);
    r = del();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CFUTENTI WHERE IDRUTENTE = ?"), { user }).toInt(), 0);
    // A session is open while DTAFINE is null; none may stay open for the deleted id.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CFSESSIONI WHERE IDRUTENTE = ? AND DTAFINE IS NULL"), { user }).toInt(), 0);
}
