// The catalogue's definition functions: copy, save in slices, delete, and what they refuse.

#include "database/print/CatalogueDatabase.h"

#include "database/engine/Call.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "testing/BodyFixture.h"
#include "testing/TestDatabase.h"

#include <gtest/gtest.h>

using namespace corvan::db;

namespace {

// Calls the catalogue's copy, save and delete functions by name and checks CFQUERY afterwards.
// SetUp reduces the table to three known reports and opens a session, whose code call() appends to
// the arguments, so SetUp has to run before either. upd() builds the long argument list of the
// save function, with the query text cut into slices. A refused write shows as a result below 1
// with the rows unchanged. The last test leaves the catalogue and reads a session view of menu
// nodes.
class CatalogueDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = test.connection();
        SqlRunner(db).exec(QStringLiteral("DELETE FROM CFQUERY"));
        // KIV12 and REP1 are both RPTUTENTE and differ only by code, so a refusal for KIV12 alone
        // comes from its code, while MODELLO is told apart by its kind.
        for (const auto& [code, kind] : { std::pair { "MODELLO", "RPTMODEL" }, std::pair { "KIV12", "RPTUTENTE" },
                 std::pair { "REP1", "RPTUTENTE" } })
            SqlRunner(db).exec(QStringLiteral("INSERT INTO CFQUERY (CODQUERY, DESQUERY, NOTSQL, CODTPQUERY, DESREPORTFILENAME) "
                                              "VALUES (?, ?, ?, ?, ?)"),
                { code, QStringLiteral("Report ") + code, QStringLiteral("SELECT ,,,,, T.A [A] FROM T"), kind,
                    QStringLiteral("Elenchi") });
        ses = QString::number(BeginSession(db, 1, QStringLiteral("ROSSI"), QStringLiteral("PC1")));
    }
    CallResult call(const QString& fn, QStringList args)
    {
        args << ses;
        return ExecuteCall(db, test.schemaUser(), QStringLiteral("PkStampePers"), fn, args);
    }
    QStringList upd(const QString& code, const QString& old, const QString& text, int pieceLength = 248)
    {
        QStringList a { code, old, QStringLiteral("Descrizione") };
        // Sixteen slices are sent whatever the length, since mid() gives an empty string past the
        // end. At 248 characters each they hold up to 3968. The marks enclose each slice, so
        // blanks at its edges stay inside them.
        for (int i = 0; i < 16; ++i)
            a << QStringLiteral("§") + text.mid(i * pieceLength, pieceLength) + QStringLiteral("§");
        a << QStringLiteral("3;12");
        return a;
    }
    QVariant scalar(const QString& sql, const QVariantList& v = {}) { return SqlRunner(db).scalar(sql, v); }

    static corvan::testing::SchemaRecipe recipe()
    {
        RegisterCatalogueDatabase();
        return corvan::testing::ModulesRecipe(QStringLiteral("catalogue"), SchemaKind::Body);
    }
    // Declared before db, so it is destroyed after it: the connection handle goes first, then the
    // database it belongs to.
    corvan::testing::TestDatabase test{QStringLiteral("CORVAN021008"), recipe()};
    QSqlDatabase db;
    QString ses;
};

TEST_F(CatalogueDb, CopySaveInSlicesDelete)
{
    // The code is sent in small letters and looked up as NUOVO, so the copy must store it in
    // capitals. It must also turn RPTMODEL into RPTUTENTE, or the save below would be refused.
    auto d = call("fnCFQueryDupl", { "MODELLO", "nuovo", "Il mio report" });
    ASSERT_EQ(d.result, 1) << d.errDiag.toStdString();
    EXPECT_EQ(scalar("SELECT CODTPQUERY FROM CFQUERY WHERE CODQUERY = 'NUOVO'").toString().toStdString(), "RPTUTENTE");
    // The text has 769 characters and fills four slices. The 700 blanks make the second slice
    // entirely blank and the third blank up to its last character, so trimming any slice would
    // break the comparison below.
    const QString text = QStringLiteral("SELECT ,,,,, T.A [A:100:False::False:False]") + QString(700, ' ')
        + QStringLiteral("FROM T WHERE T.A = [TXT:A]");
    auto u = call("fnCFQueryUpd", upd("NUOVO", "NUOVO", text));
    ASSERT_EQ(u.result, 1) << u.errDiag.toStdString();
    EXPECT_EQ(scalar("SELECT NOTSQL FROM CFQUERY WHERE CODQUERY = 'NUOVO'").toString(), text);
    EXPECT_EQ(scalar("SELECT COLLMENU FROM CFQUERY WHERE CODQUERY = 'NUOVO'").toString().toStdString(), "3;12");
    EXPECT_EQ(call("fnCFQueryDel", { "NUOVO" }).result, 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CFQUERY WHERE CODQUERY = 'NUOVO'").toInt(), 0);
}

TEST_F(CatalogueDb, RefusedWrites)
{
    struct Case { const char* name; const char* fn; QStringList args; };
    // Passed with a piece length of 300, so it travels as one slice; the default would cut it into
    // 248 and 52 and never reach the length check.
    const QString longText(300, 'x');
    const Case cases[] = {
        { "model_not_changed", "fnCFQueryUpd", upd("MODELLO", "MODELLO", "SELECT 1 FROM T") },
        { "reserved_not_changed", "fnCFQueryUpd", upd("KIV12", "KIV12", "SELECT 1 FROM T") },
        { "model_not_deleted", "fnCFQueryDel", { "MODELLO" } },
        { "reserved_not_deleted", "fnCFQueryDel", { "KIV12" } },
        { "copy_over_existing", "fnCFQueryDupl", { "MODELLO", "REP1", "x" } },
        { "slice_too_long", "fnCFQueryUpd", upd("REP1", "REP1", longText, 300) },
        { "copy_under_reserved_code", "fnCFQueryDupl", { "MODELLO", "kiv7", "x" } },
        { "copy_under_reserved_filter_code", "fnCFQueryDupl", { "REP1", "ABCFLT2", "x" } },
        { "renamed_to_reserved_code", "fnCFQueryUpd", upd("KIV99", "REP1", "SELECT 1 FROM T") },
    };
    for (const Case& c : cases) {
        // Read again for each case, so that one failing case does not make the following ones fail
        // too.
        const QString before = scalar("SELECT NOTSQL FROM CFQUERY WHERE CODQUERY = 'REP1'").toString();
        EXPECT_LT(call(c.fn, c.args).result, 1) << c.name;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM CFQUERY").toInt(), 3) << c.name;
        EXPECT_EQ(scalar("SELECT NOTSQL FROM CFQUERY WHERE CODQUERY = 'REP1'").toString(), before) << c.name;
    }
}

TEST_F(CatalogueDb, MenuNodesViewOfTheUser)
{
    // The menu module declares the view; without it here a table of the same shape stands in.
    SqlRunner sql(db);
    if (!sql.viewExists("VWCFMENUNODIPER") && !sql.tableExists("VWCFMENUNODIPER")) {
        sql.execDirect("CREATE TABLE VWCFMENUNODIPER (IDMENU INTEGER, IDRUTENTE INTEGER, PERMESSI VARCHAR(20))");
        // One node belongs to user 1 and one to user 2, so the view has a row to leave out.
        sql.exec("INSERT INTO VWCFMENUNODIPER VALUES (3, 1, '1'), (4, 2, '1')");
    }
    // Called directly because the session is not the last argument here. The "?" holds the place
    // of the output, which is why the view's name is read at index 2.
    auto r = ExecuteCall(db, test.schemaUser(), "pkContSecurity", "fnVwCFMenuNodiPer", { "1", ses, "?" });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString view = r.values.value(2);
    EXPECT_TRUE(view.startsWith("VWCFMENUNODIPER_")) << view.toStdString();
    EXPECT_TRUE(sql.viewExists(view));
    EXPECT_EQ(sql.scalar("SELECT COUNT(*) FROM " + view + " WHERE IDRUTENTE <> 1").toInt(), 0);
}

} // namespace
