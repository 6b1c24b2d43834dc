// The card log-in with the installation's PKCS#11 module: a software token that the test makes, with
// a certificate of a test authority that the settings trust.
#include "core/main/tests/LogInFixture.h"
#include "platform/smartcard/testing/CardTesting.h"

namespace {

using namespace corvan::smartcard::cardtest;

// The token in addCard is made with this PIN; the first test types 13572468 before it, so exactly
// one attempt fails.
const QString Pin = QStringLiteral("24681357");
// The one code that ties card and user: the constructor stores it in CODCARD of user 2, and
// addCard puts it in the certificate's CN before the slash. Both must stay equal for the card to
// lead to that user.
const QString FiscalCode = QStringLiteral("RSSMRA80A01H501U");

class CardModuleLogIn : public LogInWindow {
protected:
    CardModuleLogIn()
    {
        EXPECT_TRUE(folder.dir.isValid());
        // With an empty factory no substitute reader is installed, so the log-in has to go through
        // the module named in the settings.
        smartcard::SetCardReaderFactory({});
        addUser(2, 0, QStringLiteral("U"), QStringLiteral("MROSSI"), QStringLiteral("Password-Rossi-1"));
        // The user must already exist here, since an UPDATE that matches no row succeeds without a
        // word.
        db::SqlRunner(body.connection()).exec(QStringLiteral("UPDATE CFUTENTI SET CODCARD = ? WHERE IDRUTENTE = 2"), { FiscalCode });
        EXPECT_TRUE(authority.writePem(folder.filePath(QStringLiteral("autorita.pem"))));
        settings(SoftHsm::ModulePath());
    }

    // Called again by a test to replace the module: all three keys are rewritten, and the access
    // mode and trusted authority keep their values.
    void settings(const QString& module)
    {
        folder.setting(QStringLiteral("General/ModAccesso"), QStringLiteral("SMARTCARD"));
        folder.setting(QStringLiteral("SmartCard/Module"), module);
        folder.setting(QStringLiteral("SmartCard/TrustedCA"), folder.filePath(QStringLiteral("autorita.pem")));
    }
    // ASSERT_TRUE leaves only this method, so after a failure the test is marked failed but the
    // calling test body still runs on.
    void addCard()
    {
        CertificateSpec spec;
        spec.subject = { { QStringLiteral("SN"), QStringLiteral("ROSSI") }, { QStringLiteral("GN"), QStringLiteral("MARIO") },
            { QStringLiteral("CN"), FiscalCode + QStringLiteral("/7420000100006253.2c1E1jUHnPy5bAGvY1AsCq/IPaw=") } };
        const QString problem = hsm.addCard(QStringLiteral("CARTA"), Pin, KeyType::Ec, authority, spec);
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto& b : boxes.boxes())
            out << b.text;
        return out;
    }

    WorkingFolder folder;
    SoftHsm hsm;
    TestAuthority authority;
};

TEST_F(CardModuleLogIn, TheCardsHolderLogsInWithTheRightPinAfterAWrongOne)
{
    addCard();
    bool cardPanel = false;
    EXPECT_TRUE(runLogIn([&](TFormSplash& s) {
        // The panel's state is copied to a local inside the callback, because Execute frees the
        // window before the checks below run.
        cardPanel = !s.PSmartCard->isHidden() && s.PPassword->isHidden();
        s.EdtPIN->setText(QStringLiteral("13572468"));
        s.BtnEntra->click();
        s.EdtPIN->setText(Pin);
        s.BtnEntra->click();
    }));
    EXPECT_TRUE(cardPanel);
    // One box in all means that the wrong PIN was reported and the right one passed silently.
    ASSERT_EQ(boxes.count(), 1) << qPrintable(texts().join(QLatin1Char('\n')));
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("PIN errato"))) << qPrintable(boxes.last().text);
    EXPECT_EQ(DMMain->CFUtenti->fieldByName(QStringLiteral("DESUTENTE"))->asString(), QStringLiteral("MROSSI"));
    EXPECT_FALSE(GetSessionCode().isEmpty());
}

// Without the module or without a card the window says why and offers the password.
TEST_F(CardModuleLogIn, WithoutModuleOrCardThePasswordIsOffered)
{
    struct Case {
        const char* name;
        bool module;
        const char* message;
    };
    // NoModule points the settings at a file that the test never creates; NoCard names the working
    // module but never calls addCard, so the token holds no card.
    for (const Case c : { Case { "NoModule", false, "Non è possibile accedere tramite Smart Card!" },
             Case { "NoCard", true, "Nessuna carta utilizzabile nel lettore" } }) {
        // Without this the second case would also count the box of the first.
        boxes.clear();
        settings(c.module ? SoftHsm::ModulePath() : folder.filePath(QStringLiteral("manca.so")));
        bool passwordOffered = false;
        // The callback only looks at the panels and enters nothing, so the log-in has to end as
        // false.
        EXPECT_FALSE(runLogIn([&](TFormSplash& s) { passwordOffered = !s.PPassword->isHidden() && s.PSmartCard->isHidden(); })) << c.name;
        EXPECT_TRUE(passwordOffered) << c.name;
        ASSERT_EQ(boxes.count(), 1) << c.name;
        EXPECT_TRUE(boxes.last().text.startsWith(QString::fromUtf8(c.message))) << c.name << ": " << qPrintable(boxes.last().text);
    }
}

} // namespace
