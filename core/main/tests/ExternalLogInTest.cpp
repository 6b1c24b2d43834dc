// The log-in by the workstation's identity: the account the program runs under, as the operating system
// knows it, whatever the environment says.
#include "core/main/tests/LogInFixture.h"

#include <QSysInfo>
#include <QToolButton>
#include <pwd.h>
#include <unistd.h>

namespace {

class ExternalLogIn : public LogInWindow {
protected:
    ExternalLogIn()
    {
        EXPECT_TRUE(folder.dir.isValid());
        folder.setting(QStringLiteral("General/ModAccesso"), QStringLiteral("ESTERNA"));
        const passwd* pw = getpwuid(geteuid());
        realAccount = pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
        domain = QSysInfo::machineHostName().toUpper();
        oldUser = qgetenv("USER");
        oldLogName = qgetenv("LOGNAME");
    }
    ~ExternalLogIn() override
    {
        qputenv("USER", oldUser);
        qputenv("LOGNAME", oldLogName);
    }
    // A user of the body known by its name and this workstation's domain.
    void addExternalUser(qint64 id, const QString& name)
    {
        addUser(id, 0, QStringLiteral("U"), name.toUpper(), QStringLiteral("Password-%1-1").arg(id));
        db::SqlRunner(body.connection()).exec(QStringLiteral("UPDATE CFUTENTI SET DOMINIO = ? WHERE IDRUTENTE = ?"), { domain, id });
    }
    void allow(const QString& value)
    {
        db::SqlRunner(body.connection())
            .exec(QStringLiteral("UPDATE CFOPZIONI SET OPZIONE = ? WHERE DESOPZIONE = ?"), { value, db::ExternalAccessOption });
    }

    WorkingFolder folder;
    QString realAccount;
    QString domain;
    QByteArray oldUser, oldLogName;
};

TEST_F(ExternalLogIn, AForgedUserVariableStillLogsInTheRealAccount)
{
    ASSERT_FALSE(realAccount.isEmpty());
    ASSERT_NE(realAccount.toUpper(), QStringLiteral("MROSSI"));
    addExternalUser(2, realAccount);
    addExternalUser(3, QStringLiteral("MROSSI"));
    allow(QStringLiteral("S"));
    qputenv("USER", "mrossi");
    qputenv("LOGNAME", "mrossi");
    QString shownName;
    bool nameLocked = false;
    EXPECT_TRUE(runLogIn([&](TFormSplash& s) {
        shownName = s.EdtName->text();
        nameLocked = !s.EdtName->isEnabled();
        s.BtnEntra->click();
    }));
    EXPECT_EQ(shownName, realAccount);
    EXPECT_TRUE(nameLocked);
    EXPECT_EQ(DMMain->CFUtenti->fieldByName(QStringLiteral("DESUTENTE"))->asString(), realAccount.toUpper());
    EXPECT_EQ(DMMain->CFUtenti->fieldByName(QStringLiteral("IDRUTENTE"))->asString(), QStringLiteral("2"));
    EXPECT_EQ(boxes.count(), 0);
}

// Where the body does not allow it the window shows the function's refusal; the standard access is
// still there and logs in with the password.
TEST_F(ExternalLogIn, RefusedWhereTheBodyDoesNotAllowIt)
{
    ASSERT_FALSE(realAccount.isEmpty());
    addExternalUser(2, realAccount);
    allow(QStringLiteral("N"));
    bool standard = false;
    EXPECT_TRUE(runLogIn([&](TFormSplash& s) {
        s.BtnEntra->click();
        standard = s.BtnAccessoStandard->isEnabled();
        s.BtnAccessoStandard->click();
        typeAndEnter(s, QStringLiteral("admin"), BodyFixture::AdminPassword);
    }));
    EXPECT_TRUE(standard);
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.boxes().front().text, db::ExternalAccessOffText());
    EXPECT_EQ(DMMain->CFUtenti->fieldByName(QStringLiteral("DESUTENTE"))->asString(), QStringLiteral("ADMIN"));
}

} // namespace
