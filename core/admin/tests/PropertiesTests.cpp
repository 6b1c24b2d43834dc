// The properties of a user: who may change what, the type list by group, the save of type and group,
// the user's own validity period.

#include "AdminFixture.h"

#include "core/admin/FrmDlgDettUtenti.h"
#include "core/admin/FrmUtenti.h"
#include "values/Formats.h"
#include "values/Password.h"
#include "core/shell/SecretStore.h"
#include "testing/ScriptedResponder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QPushButton>

using namespace corvan;
using namespace corvan::admintest;
using corvan::testing::ScriptedResponder;

// These tests first check the rights rule as a plain function over a table of who edits whom, then
// drive the properties dialog and the users window against the test database. A dialog test finds
// widgets by object name, sets them, calls Aggiorna and reads the CFUTENTI row back with SQL, so
// what is shown and what is stored are checked apart. Dialogs sit in inner blocks, so that the
// next one starts from what the former saved. The session code, working date and secret key file
// are set outside the dialog, and before the step that depends on them.
TEST(PropertiesRules, WhoMayChangeWhat)
{
    // Id, group and type are the values that vary between records; the name is built from the id
    // (5 gives "U5") just to fill the field.
    auto user = [](qint64 id, qint64 group, const char* type) {
        return AdminUser { id, group, QString::fromLatin1(type), QStringLiteral("U%1").arg(id), QStringLiteral("S"), true };
    };
    // Group 7 holds two leaders and a plain user, while the stranger sits in group 9, so the table
    // can tell "same group" from "same type". User 1 shares group and type with the administrator
    // and differs from it by id alone.
    const AdminUser support = user(2, 1, "M"), admin = user(3, 1, "A"), leader = user(4, 7, "C"), plain = user(5, 7, "U"),
                    leader2 = user(6, 7, "C"), stranger = user(8, 9, "U"), one = user(1, 1, "A");
    // The leader rows show that the id counts as well as the type: user 4 on itself gets no
    // sicurezza, yet on user 6, another leader of group 7, it does.
    const struct {
        const char* what;
        AdminUser logged, edited;
        bool dati, sicurezza, tipo, permessi, link, coll, aggiorna;
    } cases[] = {
        { "support on user 1", support, one, true, true, true, true, true, true, true },
        { "administrator on user 1", admin, one, false, false, false, false, false, false, false },
        { "administrator on a plain user", admin, plain, true, true, true, true, true, true, true },
        { "leader on itself", leader, leader, true, false, false, false, false, true, true },
        { "leader on a member", leader, plain, true, true, false, true, false, true, true },
        { "leader on another leader of its group", leader, leader2, true, true, false, true, false, true, true },
        { "leader on another group", leader, stranger, false, false, false, false, false, false, false },
        { "plain user on itself", plain, plain, true, false, false, false, false, false, true },
        { "plain user on another", plain, stranger, false, false, false, false, false, false, false },
    };
    for (const auto& c : cases) {
        const PropertiesRights r = ComputePropertiesRights(c.logged, c.edited);
        EXPECT_EQ(r.datiUtente, c.dati) << c.what;
        EXPECT_EQ(r.sicurezza, c.sicurezza) << c.what;
        // The reset has no column of its own, because it must go with sicurezza in each row.
        EXPECT_EQ(r.ripristina, c.sicurezza) << c.what;
        EXPECT_EQ(r.tipoGruppo, c.tipo) << c.what;
        EXPECT_EQ(r.permessi, c.permessi) << c.what;
        EXPECT_EQ(r.linkStampe, c.link) << c.what;
        EXPECT_EQ(r.collegamenti, c.coll) << c.what;
        EXPECT_EQ(r.aggiorna, c.aggiorna) << c.what;
        // Derived from two columns: a leader on a member has datiUtente but is type "C", so
        // dominio must be false there.
        EXPECT_EQ(r.dominio, c.dati && (c.logged.type == QLatin1String("A") || c.logged.type == QLatin1String("M"))) << c.what;
        // name and description: never a plain user of itself
        EXPECT_EQ(r.identita, c.dati && c.logged.type != QLatin1String("U")) << c.what;
    }
}

namespace {
// Adds nothing to the fixture but gives these tests a suite name of their own; googletest builds a
// new instance for each test.
class Properties : public AdminFixture { };
} // namespace

TEST_F(Properties, AdministratorCannotChangeUserOne)
{
    ScriptedResponder responder;
    TFormDlgDettUtenti dlg(1);
    EXPECT_FALSE(dlg.findChild<QPushButton*>(QStringLiteral("BtnAggiorna"))->isEnabled());
    EXPECT_FALSE(dlg.findChild<QPushButton*>(QStringLiteral("BtnRipristina"))->isEnabled());
    EXPECT_FALSE(dlg.findChild<QPushButton*>(QStringLiteral("BtnPermessi"))->isEnabled());
    EXPECT_FALSE(dlg.findChild<QLineEdit*>(QStringLiteral("EdtNome"))->isEnabled());
    // The password change stays open although the other buttons are off, so it must not be tied to
    // the same right as they are.
    EXPECT_TRUE(dlg.findChild<QPushButton*>(QStringLiteral("BtnCambioPassword"))->isEnabled());
    // Called directly, past the disabled button: the method must refuse by itself and not rely on
    // the button's state.
    EXPECT_FALSE(dlg.Aggiorna());
    // The group's name decides the type shown, with the list held.
    auto* tipo = dlg.findChild<QComboBox*>(QStringLiteral("CmbTipo"));
    EXPECT_EQ(tipo->currentText(), QStringLiteral("Amministratore"));
    EXPECT_FALSE(tipo->isEnabled());
}

// The blocks form a chain on one row: the type goes from "U" to "C", then "A", then back to "U",
// while the group goes from its own to 1 and then 0. Changing their order changes what each block
// starts from.
TEST_F(Properties, TypeAndGroupSavedAsTheListsSay)
{
    ScriptedResponder responder;
    const qint64 group = createGroup(QStringLiteral("tributi"));
    const qint64 user = createUser(QStringLiteral("rossi"), group, QStringLiteral("Segreta-123"));
    // The column name is pasted into the text because a bound parameter cannot stand for a column;
    // the id is bound.
    auto stored = [&](const char* column) {
        return scalar(QStringLiteral("SELECT %1 FROM CFUTENTI WHERE IDRUTENTE = ?").arg(QLatin1String(column)), { user }).toString();
    };
    {
        TFormDlgDettUtenti dlg(user);
        auto* tipo = dlg.findChild<QComboBox*>(QStringLiteral("CmbTipo"));
        EXPECT_EQ(tipo->count(), 2); // "Capo Gruppo" and "Utente" in a group of its own
        EXPECT_EQ(tipo->currentText(), QStringLiteral("Utente"));
        EXPECT_TRUE(tipo->isEnabled());
        // "Amministratore" is not offered here; a group leader is.
        tipo->setCurrentIndex(tipo->findText(QStringLiteral("Capo Gruppo")));
        // ASSERT rather than EXPECT, since the stored values read below mean nothing if the save
        // failed.
        ASSERT_TRUE(dlg.Aggiorna());
    }
    EXPECT_EQ(stored("TIPUTENTE"), QStringLiteral("C"));
    EXPECT_EQ(stored("IDRGRUTENTI"), QString::number(group));
    {
        // Moving to the administrators' group gives "Amministratore" and saves in group 1.
        TFormDlgDettUtenti dlg(user);
        // The row still holds type "C", which does not fit group 1; SetGroup alone must replace
        // the type shown, without a choice in the list.
        dlg.SetGroup(1);
        auto* tipo = dlg.findChild<QComboBox*>(QStringLiteral("CmbTipo"));
        EXPECT_EQ(tipo->currentText(), QStringLiteral("Amministratore"));
        EXPECT_FALSE(tipo->isEnabled());
        ASSERT_TRUE(dlg.Aggiorna());
    }
    EXPECT_EQ(stored("TIPUTENTE"), QStringLiteral("A"));
    EXPECT_EQ(stored("IDRGRUTENTI"), QStringLiteral("1"));
    {
        // Group 0 offers only "Utente".
        TFormDlgDettUtenti dlg(user);
        // The stored type is now "A"; with a single entry left, the move must bring the user down
        // to "U".
        dlg.SetGroup(0);
        auto* tipo = dlg.findChild<QComboBox*>(QStringLiteral("CmbTipo"));
        EXPECT_EQ(tipo->count(), 1);
        EXPECT_EQ(tipo->currentText(), QStringLiteral("Utente"));
        ASSERT_TRUE(dlg.Aggiorna());
    }
    EXPECT_EQ(stored("TIPUTENTE"), QStringLiteral("U"));
    EXPECT_EQ(stored("IDRGRUTENTI"), QStringLiteral("0"));
}

TEST_F(Properties, UserExpiryFromWorkingDateAndLeaderOnItself)
{
    ScriptedResponder responder;
    const qint64 group = createGroup(QStringLiteral("economato"));
    const qint64 leader = createUser(QStringLiteral("capo"), group, QStringLiteral("Segreta-123"));
    // Written straight to the table so that the leader's type does not depend on the dialog under
    // test.
    sql().exec(QStringLiteral("UPDATE CFUTENTI SET TIPUTENTE = 'C' WHERE IDRUTENTE = ?"), { leader });
    // Must come before the box is checked, as the proposed validity period starts from this date
    // and not from today's.
    SetAdminWorkDate(QDate(2024, 8, 31));
    {
        TFormDlgDettUtenti dlg(leader);
        auto* chk = dlg.findChild<QCheckBox*>(QStringLiteral("ChkScadUtente"));
        ASSERT_TRUE(chk->isEnabled());
        chk->setChecked(true);
        EXPECT_EQ(dlg.findChild<QLineEdit*>(QStringLiteral("EdtUltimoAccesso"))->text(), QStringLiteral("31/08/2024"));
        // Six months after 31 August would be 31 February, so the date falls back to the month's
        // last day, 28/02/2025.
        EXPECT_EQ(dlg.findChild<QLineEdit*>(QStringLiteral("EdtScadenzaUtente"))->text(), QStringLiteral("28/02/2025"));
        dlg.findChild<QLineEdit*>(QStringLiteral("EdtUltimoAccesso"))->setText(QStringLiteral("30/04/2024"));
        // The expiry follows a change of the start date at once, even one made by setText. The day
        // is kept: 30 April gives 30 October, not the month's end on the 31st.
        EXPECT_EQ(dlg.findChild<QLineEdit*>(QStringLiteral("EdtScadenzaUtente"))->text(), QStringLiteral("30/10/2024"));
        ASSERT_TRUE(dlg.Aggiorna());
    }
    // The field shows day/month/year, but the column holds the ISO form.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DTASCADUSER FROM CFUTENTI WHERE IDRUTENTE = ?"), { leader }).toString(), QStringLiteral("2024-10-30"));

    // The leader on itself: its data and "Aggiorna", nothing of its security.
    SetSessionCode(QString::number(body->openSession(QStringLiteral("CAPO"))));
    // A new dialog, built after the session has become the leader's own; the one above was opened
    // under the fixture's session and had the expiry box enabled.
    TFormDlgDettUtenti self(leader);
    EXPECT_TRUE(self.findChild<QLineEdit*>(QStringLiteral("EdtNome"))->isEnabled());
    EXPECT_TRUE(self.findChild<QPushButton*>(QStringLiteral("BtnAggiorna"))->isEnabled());
    for (const char* off : { "ChkScadUtente", "ChkScadPwd", "ChkRichiediModifica" })
        EXPECT_FALSE(self.findChild<QCheckBox*>(QLatin1String(off))->isEnabled()) << off;
    for (const char* off : { "BtnRipristina", "BtnPermessi", "BtnGruppo" })
        EXPECT_FALSE(self.findChild<QPushButton*>(QLatin1String(off))->isEnabled()) << off;
    EXPECT_FALSE(self.findChild<QComboBox*>(QStringLiteral("CmbTipo"))->isEnabled());
    self.findChild<QLineEdit*>(QStringLiteral("EdtEmail"))->setText(QStringLiteral("capo@example.org"));
    // With type, group and security locked, the save must still go through for the fields the
    // leader may edit.
    ASSERT_TRUE(self.Aggiorna());
    EXPECT_EQ(scalar(QStringLiteral("SELECT DESEMAIL FROM CFUTENTI WHERE IDRUTENTE = ?"), { leader }).toString(),
        QStringLiteral("capo@example.org"));
}

TEST_F(Properties, UsersWindowShowsHowLongTheLoggedInUserLasts)
{
    ScriptedResponder responder;
    const QColor blue(0, 64, 128);
    // The rows sit on both sides of the warning limit: 15 days left is red, 16 is blue. Without a
    // password period the label stays blue.
    const struct {
        int days; // password expiry from today; < 0: no password period
        const char* userExpiry; // ISO, empty: none
        bool red;
    } cases[] = { { 15, "", true }, { 16, "2030-03-31", false }, { -1, "", false } };
    for (const auto& c : cases) {
        // For -1 this gives yesterday, but the date is then unused: NULL is stored and "NESSUNA"
        // expected.
        const QDate expiry = QDate::currentDate().addDays(c.days);
        sql().exec(QStringLiteral("UPDATE CFUTENTI SET DTASCADPWD = ?, DTASCADUSER = ? WHERE IDRUTENTE = 1"),
            { c.days < 0 ? db::NullValue() : QVariant(ToIsoDate(expiry)), *c.userExpiry ? QVariant(QString::fromLatin1(c.userExpiry)) : db::NullValue() });
        // Built inside the loop, after the UPDATE, so that its labels come from the row just
        // written.
        TFormUtenti form;
        auto* pwd = form.findChild<QLabel*>(QStringLiteral("StatusScadPwd"));
        auto* user = form.findChild<QLabel*>(QStringLiteral("StatusScadUtente"));
        EXPECT_EQ(pwd->text(), QStringLiteral("Scadenza Password: ") + (c.days < 0 ? QStringLiteral("NESSUNA") : FormatDate(expiry))) << c.days;
        EXPECT_EQ(user->text(), *c.userExpiry ? QStringLiteral("Scadenza Utente: 31/03/2030") : QStringLiteral("Scadenza Utente: NESSUNA"));
        EXPECT_EQ(pwd->palette().color(QPalette::WindowText), c.red ? QColor(Qt::red) : blue) << c.days;
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("StatusGruppo"))->text(), QStringLiteral("Gruppo: AMMINISTRATORI"));
    }
}

TEST_F(Properties, MailServerPasswordIsKeptEncrypted)
{
    ScriptedResponder responder;
    QTemporaryDir keys;
    // Set before the first save, because saving the mail password needs the key; the temporary
    // directory keeps the test away from any real key file.
    shell::SetSecretKeyFile(keys.filePath(QStringLiteral("secret.key")));
    const qint64 user = createUser(QStringLiteral("posta"), 0, QStringLiteral("Segreta-123"));
    {
        TFormDlgDettUtenti dlg(user);
        dlg.findChild<QLineEdit*>(QStringLiteral("EdtUserIdMail"))->setText(QStringLiteral("posta@ente.it"));
        dlg.findChild<QLineEdit*>(QStringLiteral("EdtPwdMail"))->setText(QStringLiteral("Smtp-Segreta-7"));
        ASSERT_TRUE(dlg.Aggiorna());
    }
    const QString stored = scalar(QStringLiteral("SELECT PSWIDEMAIL FROM CFUTENTI WHERE IDRUTENTE = ?"), { user }).toString();
    EXPECT_TRUE(shell::IsEncryptedSecret(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("Smtp")));
    // Encrypted must mean more than EncodePassword, the coding with which passwords are sent to
    // the password change function.
    EXPECT_NE(stored, EncodePassword(QStringLiteral("Smtp-Segreta-7")));
    {
        // Shown again in clear to who may change it; a save without changes keeps it.
        TFormDlgDettUtenti dlg(user);
        EXPECT_EQ(dlg.findChild<QLineEdit*>(QStringLiteral("EdtPwdMail"))->text(), QStringLiteral("Smtp-Segreta-7"));
        // The field now holds the clear text again, so this save must neither blank the password
        // nor encrypt an already encrypted value.
        ASSERT_TRUE(dlg.Aggiorna());
    }
    QString plain;
    // Compares the decrypted text, not the stored one, so the test holds even if the second save
    // wrote a different encrypted text.
    EXPECT_TRUE(shell::DecryptSecret(scalar(QStringLiteral("SELECT PSWIDEMAIL FROM CFUTENTI WHERE IDRUTENTE = ?"), { user }).toString(), plain));
    EXPECT_EQ(plain, QStringLiteral("Smtp-Segreta-7"));
    // Lets go of the key file before the end of the test, when QTemporaryDir deletes the directory
    // holding it.
    shell::SetSecretKeyFile(QString());
}

// The function itself keeps the mail password only encrypted: a clear or merely coded value sent to it
// is refused and nothing is stored; so is an e-mail address that is not one.
TEST_F(Properties, TheUpdateRefusesAMailPasswordInClear)
{
    ScriptedResponder responder;
    const qint64 user = createUser(QStringLiteral("chiaro"), 0, QStringLiteral("Segreta-123"));
    // Calls the stored function without the dialog, which would encrypt the password first.
    // Arguments go by position: the address is the fifth, the mail password the fourteenth and the
    // session the last.
    auto update = [&](const QString& mail, const QString& password) {
        return call(QStringLiteral("pkContPerson"), QStringLiteral("fnCFUTENTIUpd"),
            { QString::number(user), QStringLiteral("0"), QStringLiteral("CHIARO"), QString(), mail, QString(), QString(), QStringLiteral("N"),
                QString(), QStringLiteral("U"), QString(), QStringLiteral("N"), QStringLiteral("posta@ente.it"), password, body->sessionText() });
    };
    // The third value has the "sb1:" prefix, but "!" is no base64 character: the prefix alone must
    // not be enough to pass.
    for (const QString& bad : { QStringLiteral("Smtp-Segreta-7"), EncodePassword(QStringLiteral("Smtp-Segreta-7")), QStringLiteral("sb1:non-base64!") }) {
        SCOPED_TRACE(bad.toStdString());
        const db::CallResult r = update(QString(), bad);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag.toStdString(), "La password del server di posta deve arrivare cifrata: in chiaro non viene memorizzata");
        // The user is new and the column starts as NULL, so any value here would come from a
        // refused call.
        EXPECT_TRUE(scalar(QStringLiteral("SELECT PSWIDEMAIL FROM CFUTENTI WHERE IDRUTENTE = ?"), { user }).isNull());
    }
    // The password is left empty so that only the address, which has no "@", can be the cause of
    // the refusal.
    const db::CallResult mail = update(QStringLiteral("posta.ente.it"), QString());
    EXPECT_EQ(mail.result, 0);
    EXPECT_EQ(mail.errDiag.toStdString(), "Indirizzo di posta elettronica non valido per DESEMAIL: 'posta.ente.it'");
    QTemporaryDir keys;
    shell::SetSecretKeyFile(keys.filePath(QStringLiteral("secret.key")));
    // The same call with a valid address and an encrypted password passes, which shows that the
    // refusals above came from those two values and not from the fixed arguments.
    const db::CallResult ok = update(QStringLiteral("chiaro@ente.it"), shell::EncryptSecret(QStringLiteral("Smtp-Segreta-7")));
    EXPECT_EQ(ok.result, 1) << ok.errDiag.toStdString();
    shell::SetSecretKeyFile(QString());
}
