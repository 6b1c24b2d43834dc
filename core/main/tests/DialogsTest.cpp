/*
 * Checks the about box and the password-change dialog against a test body, with the message boxes
 * recorded and their answers queued beforehand. The about box is read before and after a log-in,
 * because its labels and assistance address depend on both the connection and the user. The
 * password dialog runs in two modes: built with 1 it works on the session already open, built with
 * 0 it must first verify a user, which opens a session of its own. Results are checked on the
 * widgets and also in the database, through the stored hash and the session's end date.
 */
#include "values/Password.h"
#include "core/main/FrmCambioPWD.h"
#include "core/main/FrmInfo.h"
#include "core/main/tests/LogInFixture.h"

#include <QLabel>

namespace {

// --- about box -----------------------------------------------------------------------------------------

class AboutBox : public LogInWindow {
protected:
    // The connection list as the log-in window has it open; `filter` keeps none when it is false.
    void openConnections(bool rows)
    {
        DMMain->ConnectionTIRM->setConnected(true);
        // The second case finds the list still open from the first, so it is closed before the
        // filter changes and opened again to apply it.
        DMMain->CFConnessioni->close();
        // The condition "1 = 0" holds for no row and gives an empty list; a null string removes
        // the filter again.
        DMMain->CFConnessioni->setFilterSql(rows ? QString() : QStringLiteral("1 = 0"));
        DMMain->CFConnessioni->open();
    }
};

TEST_F(AboutBox, BeforeTheLogInItNamesTheConnectionAndNoUser)
{
    struct Case {
        bool rows;
        bool versionRead;
    };
    for (const Case k : { Case { false, false }, Case { true, true } }) {
        openConnections(k.rows);
        TFormInfo box;
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Informazioni su @-Corvan"));
        // Compares two booleans: with no connection rows the label must end in "non reperibile",
        // with rows it must not.
        EXPECT_EQ(box.LVersioneDb->text().endsWith(QStringLiteral("non reperibile")), !k.versionRead) << box.LVersioneDb->text().toStdString();
        EXPECT_EQ(box.LUtente->text(), QStringLiteral("Utente non connesso"));
        EXPECT_EQ(box.LEnte->text(), k.rows ? db::DemoConnectionName : QString());
        EXPECT_TRUE(box.AssistanceAddress().endsWith(QStringLiteral("&comment1=Utente non connesso")));
        // Either text passes, so the test does not depend on the kind of installation it runs on.
        EXPECT_TRUE(box.LType->text() == QStringLiteral("VERSIONE CLIENT") || box.LType->text() == QStringLiteral("VERSIONE SERVER"));
    }
}

TEST_F(AboutBox, AfterTheLogInItCarriesTheBodyAndTheUserToTheAssistance)
{
    ASSERT_TRUE(logInAsAdmin());
    TFormInfo box;
    // Before the log-in this label shows the connection's name; now it must show the body's own.
    EXPECT_EQ(box.LEnte->text(), QStringLiteral("COMUNE DI ESEMPIO"));
    EXPECT_EQ(box.LUtente->text(), QStringLiteral("ADMIN - Amministratore"));
    EXPECT_FALSE(box.LVersioneDb->text().endsWith(QStringLiteral("non reperibile")));
    // the engine the body runs on, by name and version
    const QString engine = corvan::testing::IsPostgresRun() ? QStringLiteral("PostgreSQL ") : QStringLiteral("SQLite ");
    EXPECT_TRUE(box.LVersioneOracle->text().startsWith(QStringLiteral("Versione motore DB : ") + engine)) << box.LVersioneOracle->text().toStdString();
    EXPECT_FALSE(box.LVersioneOracle->text().contains(QStringLiteral("ORACLE"), Qt::CaseInsensitive));
    EXPECT_TRUE(box.AssistanceAddress().endsWith(QStringLiteral("&name=COMUNE DI ESEMPIO&comment1=ADMIN - Amministratore")))
        << box.AssistanceAddress().toStdString();
    EXPECT_TRUE(box.Label5->text().contains(QStringLiteral("mailto:")));
    EXPECT_TRUE(box.Label5->text().contains(QStringLiteral("?subject=Informazioni")));
}

// --- password change -----------------------------------------------------------------------------------

class PasswordChange : public LogInWindow {
protected:
    static inline const QString NewPassword = QStringLiteral("Nuova-Parola-9");

    // Reads the hash of user 1, the administrator, afresh on each call, so it shows what the
    // dialog really stored. The plain text cannot be compared with the column directly and goes
    // through VerifyPassword.
    bool passwordIs(const QString& plain)
    {
        const QString hash = db::SqlRunner(body.connection()).scalar(QStringLiteral("SELECT CODPWD FROM CFUTENTI WHERE IDRUTENTE = 1")).toString();
        return VerifyPassword(plain, hash);
    }
    // No box may show a password typed into the dialog.
    void expectNoPasswordShown(const QStringList& typed)
    {
        // Blank entries are skipped because contains() is true for an empty string: the case with
        // an empty new password would otherwise fail on any box.
        for (const auto& b : boxes.boxes())
            for (const QString& p : typed)
                if (!p.trimmed().isEmpty())
                    EXPECT_FALSE(b.text.contains(p) || b.caption.contains(p)) << b.text.toStdString();
    }
};

struct ChangeCase {
    // Also becomes the last part of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    const char* oldPassword; // "" for the right one
    const char* newPassword;
    const char* confirmation;
    int shortAnswer;         // the answer to the 8-character question, when it is asked
    bool asksShort;
    const char* message;     // the box after the question ("" when none)
    // Expected both as the dialog's result and as the state of the stored hash.
    bool changed;
};
// GoogleTest finds this overload by its name and prints the case's name instead of the raw bytes
// of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }


class PasswordChangeRules : public PasswordChange, public ::testing::WithParamInterface<ChangeCase> { };

TEST_P(PasswordChangeRules, ConfirmChecksLengthAndConfirmationAndTheServerDecides)
{
    const ChangeCase& k = GetParam();
    ASSERT_TRUE(logInAsAdmin());
    // Boxes from the log-in must not shift the indexes used below.
    boxes.clear();
    TFormCambioPWD dlg(1);
    EXPECT_TRUE(dlg.PUtente->isHidden());
    EXPECT_TRUE(dlg.EdtNuova->isEnabled());
    for (QLineEdit* e : { dlg.EdtVecchia, dlg.EdtNuova, dlg.EdtConferma })
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
    // Tests the first character: an empty string selects the administrator's real password, while
    // "sbagliata" is typed as it is.
    const QString oldPassword = *k.oldPassword ? QString::fromUtf8(k.oldPassword) : BodyFixture::AdminPassword;
    dlg.EdtVecchia->setText(oldPassword);
    dlg.EdtNuova->setText(QString::fromUtf8(k.newPassword));
    dlg.EdtConferma->setText(QString::fromUtf8(k.confirmation));
    // The answer is queued before Conferma, which shows the question while it runs, and only when
    // the question is expected, so that none is left over.
    if (k.asksShort)
        boxes.push(k.shortAnswer);
    EXPECT_EQ(dlg.Conferma(), k.changed);
    EXPECT_EQ(dlg.result() == QDialog::Accepted, k.changed);
    // Index of the box that follows the question: 0 when nothing is asked, 1 otherwise. For the
    // empty password the question is box 0 and the server's refusal box 1.
    int at = 0;
    if (k.asksShort) {
        ASSERT_GE(boxes.count(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("La parola chiave è costituita da meno di 8 caratteri. Sicuri di voler continuare ?"));
        at = 1;
    }
    if (*k.message) {
        ASSERT_GT(boxes.count(), at);
        EXPECT_EQ(boxes.boxes()[at].text, QString::fromUtf8(k.message));
    } else {
        // No further box may appear: seven characters confirmed with yes leave exactly one, eight
        // characters none.
        EXPECT_EQ(boxes.count(), at);
    }
    // The two checks complement each other: after a change only the new password matches, after a
    // refusal only the old one, so a hash damaged halfway fails as well.
    EXPECT_EQ(passwordIs(QString::fromUtf8(k.newPassword)), k.changed);
    EXPECT_EQ(passwordIs(BodyFixture::AdminPassword), !k.changed);
    expectNoPasswordShown({ oldPassword, QString::fromUtf8(k.newPassword), QString::fromUtf8(k.confirmation) });
}

// The question depends on the length without trailing blanks: "Nuova-P8" has 8 characters and asks
// nothing, while "Nuova-7 " has 8 typed but 7 counted and asks. The differing confirmation varies
// only in upper and lower case, so the comparison must be exact. A wrong old password and an empty
// new one get past the dialog's own checks and are refused by the server.
INSTANTIATE_TEST_SUITE_P(Cases, PasswordChangeRules,
    ::testing::Values(ChangeCase { "EightCharactersAskNothing", "", "Nuova-P8", "Nuova-P8", 0, false, "", true },
        ChangeCase { "SevenCharactersAskAndNoStops", "", "Nuova-7", "Nuova-7", ResultNo, true, "", false },
        ChangeCase { "SevenCharactersAskAndYesGoesOn", "", "Nuova-7", "Nuova-7", ResultYes, true, "", true },
        ChangeCase { "TrailingBlankIsNotCounted", "", "Nuova-7 ", "Nuova-7 ", ResultNo, true, "", false },
        ChangeCase { "ConfirmationDiffers", "", "Nuova-Parola-9", "nuova-parola-9", 0, false,
            "La nuova password non risulta correttamente confermata", false },
        ChangeCase { "WrongOldPasswordIsTheServersAnswer", "sbagliata", "Nuova-Parola-9", "Nuova-Parola-9", 0, false,
            "La vecchia password non è corretta", false },
        ChangeCase { "EmptyPasswordIsAskedAndRefusedByTheServer", "", "", "", ResultYes, true, "La nuova password non può essere vuota",
            false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasswordChange, FromTheLogInWindowTheUserIsVerifiedFirst)
{
    DMMain->ConnectionTIRM->setConnected(true);
    // The dialog's list of bodies is expected to show the demo connection, so the connection list
    // is opened before the dialog is built.
    DMMain->CFConnessioni->open();
    TFormCambioPWD dlg(0);
    EXPECT_FALSE(dlg.PUtente->isHidden());
    EXPECT_EQ(dlg.CBEnte->currentText(), db::DemoConnectionName);
    // The casts give the braced list a single element type; with line edits and a button mixed the
    // loop would not compile.
    for (QWidget* w : { static_cast<QWidget*>(dlg.EdtVecchia), static_cast<QWidget*>(dlg.EdtNuova), static_cast<QWidget*>(dlg.BtnConferma) })
        EXPECT_FALSE(w->isEnabled());

    // a refused user leaves the passwords locked
    dlg.EdtNome->setText(QStringLiteral("admin"));
    dlg.EdtPassword->setText(QStringLiteral("sbagliata"));
    EXPECT_FALSE(dlg.VerificaUtente());
    EXPECT_FALSE(dlg.EdtNuova->isEnabled());
    EXPECT_TRUE(GetSessionCode().isEmpty());

    // an expired password may still be replaced from here
    db::SqlRunner(body.connection()).exec(QStringLiteral("UPDATE CFUTENTI SET DTASCADPWD = '2020-01-01' WHERE IDRUTENTE = 1"));
    dlg.EdtPassword->setText(BodyFixture::AdminPassword);
    // The message is built only on failure, and last() is asked only when a box exists.
    ASSERT_TRUE(dlg.VerificaUtente()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_FALSE(GetSessionCode().isEmpty());
    EXPECT_FALSE(dlg.PUtente->isEnabled());
    EXPECT_TRUE(dlg.EdtNuova->isEnabled());
    EXPECT_TRUE(dlg.EdtPassword->text().isEmpty());
    EXPECT_EQ(DMMain->CFUtenti->fieldByName(QStringLiteral("DESUTENTE"))->asString(), QStringLiteral("ADMIN"));
    dlg.EdtNuova->setText(NewPassword);
    dlg.EdtConferma->setText(NewPassword);
    // EdtVecchia is never filled here: having verified the user with the current password is
    // enough for the change.
    EXPECT_TRUE(dlg.Conferma());
    EXPECT_TRUE(passwordIs(NewPassword));
    expectNoPasswordShown({ BodyFixture::AdminPassword, NewPassword, QStringLiteral("sbagliata") });
}

// The session that only verified the user must not stay open behind the log-in window.
TEST_F(PasswordChange, TheVerificationSessionEndsWithTheDialog)
{
    // The order matters: the confirmed pass changes the password, so the cancelled pass must log
    // in with NewPassword.
    for (const bool confirm : { true, false }) {
        SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
        DMMain->ConnectionTIRM->setConnected(true);
        DMMain->CFConnessioni->open();
        db::SqlRunner sql(body.connection());
        const QString password = confirm ? QString(BodyFixture::AdminPassword) : NewPassword;
        QString session;
        {
            TFormCambioPWD dlg(0);
            dlg.EdtNome->setText(QStringLiteral("admin"));
            dlg.EdtPassword->setText(password);
            ASSERT_TRUE(dlg.VerificaUtente()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
            // Kept in a local, because the global code is empty once the dialog is gone and the
            // session's row must still be found.
            session = GetSessionCode();
            ASSERT_FALSE(session.isEmpty());
            // A null DTAFINE marks the session as still open; after the block the same row must
            // carry an end date.
            EXPECT_TRUE(sql.scalar(QStringLiteral("SELECT DTAFINE FROM CFSESSIONI WHERE CODSESSIONE = ?"), { session.toLongLong() }).isNull());
            if (confirm) {
                dlg.EdtNuova->setText(NewPassword);
                dlg.EdtConferma->setText(NewPassword);
                EXPECT_TRUE(dlg.Conferma());
            } else {
                dlg.BtnAnnulla->click();
            }
        }
        // Checked outside the block, since it is the dialog's destruction that ends the session.
        // Both the global code and DMMain's copy must be cleared.
        EXPECT_TRUE(GetSessionCode().isEmpty());
        EXPECT_TRUE(DMMain->SessionCode.isEmpty());
        EXPECT_FALSE(sql.scalar(QStringLiteral("SELECT DTAFINE FROM CFSESSIONI WHERE CODSESSIONE = ?"), { session.toLongLong() }).isNull());
    }
    // Still the password from the first pass, so cancelling changed nothing.
    EXPECT_TRUE(passwordIs(NewPassword));
}

// In the program the dialog changes the password of the session's user and never ends the session.
TEST_F(PasswordChange, InsideTheProgramTheSessionStays)
{
    ASSERT_TRUE(logInAsAdmin());
    const QString session = GetSessionCode();
    {
        // The inner block destroys the dialog before the checks, which would otherwise miss a
        // session ended by its destructor.
        TFormCambioPWD dlg(1);
        EXPECT_TRUE(dlg.PUtente->isHidden());
        dlg.EdtVecchia->setText(BodyFixture::AdminPassword);
        dlg.EdtNuova->setText(NewPassword);
        dlg.EdtConferma->setText(NewPassword);
        EXPECT_TRUE(dlg.Conferma());
    }
    EXPECT_EQ(GetSessionCode(), session);
    EXPECT_TRUE(DMMain->CFUtenti->active());
    EXPECT_TRUE(passwordIs(NewPassword));
}

TEST_F(PasswordChange, MainWindowOffersItUnlessTheUserIsAutomatic)
{
    for (const char* flag : { "N", "S" }) {
        // Set before this pass's log-in, so that the user logs in with the flag in place: "N" must
        // leave the action enabled, "S" must disable it.
        db::SqlRunner(body.connection()).exec(QStringLiteral("UPDATE CFUTENTI SET FLINSAUT = ? WHERE IDRUTENTE = 1"), { QString::fromLatin1(flag) });
        makeMain();
        ASSERT_TRUE(logInAsAdmin());
        main->show();
        // QLatin1String compares the characters; a plain == on flag would compare pointers.
        EXPECT_EQ(main->ActCambioPassword->isEnabled(), QLatin1String(flag) == QLatin1String("N")) << flag;
        // Queued before close(), whose confirmation takes this answer, so each pass ends with its
        // window closed.
        boxes.push(ResultYes);
        main->close();
    }
}

} // namespace
