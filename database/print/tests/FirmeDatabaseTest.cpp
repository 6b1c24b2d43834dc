// The signatures' entity functions and the view the prints read.

#include "database/print/FirmeDatabase.h"

#include "database/engine/Call.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "testing/BodyFixture.h"
#include "testing/TestDatabase.h"

#include <gtest/gtest.h>

using namespace corvan::db;

namespace {

// Exercises the signatures' entity functions and checks what they store through the tables and
// through VWFIRME. The fixture builds a body that has the document kinds but no signatures, and
// call() completes each argument list with the session code. The calls depend on one another: a
// signature is inserted first, its returned id is used to link a document kind, and it is locked
// before it is deleted. FirmeDemo stands apart and reads the demo rows of a full body instead.
class FirmeDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = test.connection();
        ses = QString::number(BeginSession(db, 1, QStringLiteral("ROSSI"), QStringLiteral("PC1")));
    }
    CallResult call(const QString& fn, QStringList args)
    {
        args << ses;
        // Insertions have one output after the session, the new key. For fnCFFirmeIns seven
        // arguments and the session take indexes 0 to 7, so the id is read at index 8.
        if (fn.endsWith(QLatin1String("Ins")))
            args << QStringLiteral("?");
        return ExecuteCall(db, test.schemaUser(), QStringLiteral("PkGestServ"), fn, args);
    }
    QVariant scalar(const QString& sql, const QVariantList& v = {}) { return SqlRunner(db).scalar(sql, v); }

    static corvan::testing::SchemaRecipe recipe()
    {
        RegisterPrintDatabase();
        // Without the kinds the lookup of MANDATI would find no id and no link could be made.
        return corvan::testing::ModulesRecipe(QStringLiteral("signature-kinds"), SchemaKind::Body,
                                              [](QSqlDatabase c) { LoadFirmeKinds(c); });
    }
    corvan::testing::TestDatabase test{QStringLiteral("CORVAN021008"), recipe()};
    QSqlDatabase db;
    QString ses;
};

TEST_F(FirmeDb, SignatureWithItsDocumentsReachesTheView)
{
    // Both languages of the title travel in one value, separated by U+2021; the view gives them
    // back as TITOLO__0 and TITOLO__1.
    auto r = call(QStringLiteral("fnCFFirmeIns"), {QStringLiteral("Il Sindaco\u2021Der B\u00fcrgermeister"), QStringLiteral("Mario"),
                                                   QStringLiteral("Rossi"), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"),
                                                   QStringLiteral("Mario Rossi"), QStringLiteral("1")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString id = r.values.value(8);
    ASSERT_FALSE(id.isEmpty());
    // Looked up by its code, so the test does not depend on the order in which the kinds are
    // loaded.
    const QString kind = scalar(QStringLiteral("SELECT IDDESCRATTO FROM CFDESCRATTI WHERE DESCRATTO = 'MANDATI'")).toString();
    auto a = call(QStringLiteral("fnCFFirmeAttiIns"), {id, kind});
    ASSERT_EQ(a.result, 1) << a.errDiag.toStdString();
    // the same kind twice on one signature is refused
    const auto twice = call(QStringLiteral("fnCFFirmeAttiIns"), {id, kind});
    EXPECT_EQ(twice.result, 0);
    EXPECT_EQ(twice.errDiag.toStdString(), "Il documento è già collegato a questa firma");

    auto row = SqlRunner(db).firstRow(QStringLiteral("SELECT DESCRATTO, DATAINIZIO, DATAFINE, RUOLO, FIRMA, TITOLO__0, TITOLO__1 FROM VWFIRME"));
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[0].toString(), QStringLiteral("MANDATI"));
    // Dates go in as day/month/year and come out in ISO form: 31/12/2024 is read back as
    // 2024-12-31.
    EXPECT_EQ((*row)[1].toString(), QStringLiteral("2024-01-01"));
    EXPECT_EQ((*row)[2].toString(), QStringLiteral("2024-12-31"));
    EXPECT_EQ((*row)[3].toInt(), 1);
    EXPECT_EQ((*row)[4].toString(), QStringLiteral("Mario Rossi"));
    EXPECT_EQ((*row)[5].toString(), QStringLiteral("Il Sindaco"));
    EXPECT_EQ((*row)[6].toString(), QStringLiteral("Der B\u00fcrgermeister"));

    // deleting the signature (under its lock, as the form holds it) takes its links along
    const QString stamp = scalar(QStringLiteral("SELECT TMSLOCK FROM CFFIRME WHERE IDFIRMA = ?"), {id.toLongLong()}).toString();
    // The stamp just read from the row goes with the lock request. This bypasses call(), which
    // would append the session at the end, whereas here it is the second argument.
    ASSERT_EQ(ExecuteCall(db, test.schemaUser(), QStringLiteral("PkGestServ"), QStringLiteral("fnCFFirmeRLkDph"), {id, ses, stamp, QString()}).result, 1);
    EXPECT_EQ(call(QStringLiteral("fnCFFirmeDel"), {id}).result, 1);
    // The whole table can be counted because the link to MANDATI was the only one made.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CFFIRMEATTI")).toInt(), 0);
}

// The demo's signature keeps its title per language: an Italian session shows the Italian one only.
TEST(FirmeDemo, TheTitleIsKeptInEachLanguage)
{
    // The print module brings the demo signature, so it is declared before the body is built.
    RegisterPrintDatabase();
    corvan::testing::BodyFixture body;
    auto row = SqlRunner(body.connection()).firstRow(QStringLiteral("SELECT TITOLO, TITOLO__1 FROM CFFIRME"));
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[0].toString(), QStringLiteral("Il Responsabile del Servizio Finanziario"));
    EXPECT_EQ((*row)[1].toString(), QStringLiteral("Der Verantwortliche des Finanzdienstes"));
}

TEST_F(FirmeDb, RefusedSignatures)
{
    // An empty message means that the wording is not compared: the call must still fail with some
    // diagnostic.
    struct Case { const char* what; QString start, end, role; const char* message = ""; };
    // Each case breaks one rule and keeps the other values valid, so the refusal can be put down
    // to that rule. The last one has a well-formed date whose day, 32, does not exist.
    const Case cases[] = {
        {"role other than left or right", QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), QStringLiteral("3"),
         "La posizione di stampa deve essere Sinistra (1) o Destra (2)"},
        {"start after end", QStringLiteral("01/01/2025"), QStringLiteral("31/12/2024"), QStringLiteral("1"),
         "La data di inizio validità non può seguire la data di fine"},
        {"no end date", QStringLiteral("01/01/2024"), QString(), QStringLiteral("1")},
        {"not a date", QStringLiteral("32/01/2024"), QStringLiteral("31/12/2024"), QStringLiteral("1")},
    };
    for (const Case& c : cases) {
        auto r = call(QStringLiteral("fnCFFirmeIns"), {QStringLiteral("Titolo"), QStringLiteral("A"), QStringLiteral("B"), c.start, c.end,
                                                       QStringLiteral("A B"), c.role});
        EXPECT_EQ(r.result, 0) << c.what;
        EXPECT_FALSE(r.errDiag.isEmpty()) << c.what;
        if (*c.message)
            EXPECT_EQ(r.errDiag.toStdString(), c.message) << c.what;
    }
    // Checked once after all the cases: a refusal must not leave a row behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CFFIRME")).toInt(), 0);
}

TEST_F(FirmeDb, LinkToAMissingSignatureOrKindIsRefused)
{
    // No signature has been inserted yet, so id 999 cannot match one.
    EXPECT_EQ(call(QStringLiteral("fnCFFirmeAttiIns"), {QStringLiteral("999"), QStringLiteral("1")}).result, 0);
    auto r = call(QStringLiteral("fnCFFirmeIns"), {QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("01/01/2024"),
                                                   QStringLiteral("31/12/2024"), QStringLiteral("A B"), QStringLiteral("2")});
    ASSERT_EQ(r.result, 1);
    // The signature now exists, which leaves the unknown kind 99 as the reason for the refusal.
    EXPECT_EQ(call(QStringLiteral("fnCFFirmeAttiIns"), {r.values.value(8), QStringLiteral("99")}).result, 0);
}

} // namespace
