#include "core/admin/AdminSupport.h"
#include "core/admin/FrmPersonalizzazioni.h"
#include "core/admin/db/AdminDatabase.h"
#include "database/engine/Database.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace corvan;

TEST(OptionsForm, VisibilityAndModifyByUserType)
{
    db::RegisterAdminDatabase();
    corvan::testing::BodyFixture body;
    TCVStoredProc proc(body.connectionName(), body.bodyUser());
    SetAdminStoredProc(&proc);
    SetSessionCode(body.sessionText());
    corvan::testing::ScriptedResponder responder;
    db::SqlRunner sql(body.connection());
    sql.exec(QStringLiteral("UPDATE CFOPZIONI SET FLVISIBIL = 0 WHERE DESOPZIONE = 'CODISTAT'"));
    sql.exec(QStringLiteral("UPDATE CFOPZIONI SET FLVISIBIL = 3 WHERE DESOPZIONE = 'SIGLAPROV'"));
    const int all = sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFOPZIONI")).toInt();

    // ADMIN is of type A: the hidden option is not listed, the one of code 3 cannot be modified.
    TFormPersonalizzazioni form(QStringLiteral("1111100000000000000"));
    EXPECT_EQ(form.rowCount(), all - 1);
    EXPECT_FALSE(form.selectOption(QStringLiteral("CODISTAT")));
    ASSERT_TRUE(form.selectOption(QStringLiteral("SIGLAPROV")));
    EXPECT_FALSE(form.canModify());
    EXPECT_FALSE(form.SetMode(QStringLiteral("INSERIMENTO")));

    ASSERT_TRUE(form.selectOption(QStringLiteral("FLCITRIX")));
    ASSERT_TRUE(form.canModify());
    ASSERT_TRUE(form.SetMode(QStringLiteral("MODIFICA")));
    form.findChild<QLineEdit*>(QStringLiteral("EdtValore"))->setText(QStringLiteral("S"));
    EXPECT_TRUE(form.Conferma());
    EXPECT_TRUE(form.written());
    EXPECT_EQ(form.mode(), QStringLiteral("RICERCA"));
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'FLCITRIX'")).toString(), QStringLiteral("S"));

    // Without the modify right the mode is not taken.
    TFormPersonalizzazioni readOnly(QStringLiteral("1000100000000000000"));
    ASSERT_TRUE(readOnly.selectOption(QStringLiteral("FLCITRIX")));
    EXPECT_FALSE(readOnly.canModify());
    EXPECT_FALSE(readOnly.SetMode(QStringLiteral("MODIFICA")));
    SetAdminStoredProc(nullptr);
}
