// The payment code tables of "pkGestSpeseMand" on the engine of the run: code rules, the empty code,
// an attachment without a code, and the lock of another session.

#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/movements/MovementsDatabase.h"
#include "testing/BodyFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

// The code tables are reached through the functions of one package. To change a row the tests read
// its TMSLOCK, take the lock with the RLkDph function and then call Upd; an update is refused
// while another session has the lock.
class PaymentTablesDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterMovementsDatabase(); }
    void SetUp() override { body = std::make_unique<corvan::testing::BodyFixture>(); }

    // Replaces the mark "<SES>" wherever it stands with a session id: the given one, or the
    // fixture's own when session is 0. A mark is used because the session has no fixed place in
    // these argument lists: a "?" or a stamp may follow it. args is a copy, so the caller's list
    // stays as it was.
    CallResult call(const QString& fn, QStringList args, qint64 session = 0)
    {
        for (QString& a : args)
            if (a == QLatin1String("<SES>"))
                a = QString::number(session ? session : body->sessionCode());
        return ExecuteCall(body->connection(), body->bodyUser(), QStringLiteral("pkGestSpeseMand"), fn, args);
    }
    QString value(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
};

TEST_F(PaymentTablesDb, CodesTakeLettersAndDigitsUpToTheirWidth)
{
    struct Case {
        const char* entity;
        QString code;
        bool ok;
    };
    // The limits as tested: 15 characters pass for CFCUP and 16 fail, 10 pass for CFCIG and 11
    // fail, 11 fail for CFVersamenti. A hyphen is refused although the length fits.
    const Case cases[] = {
        {"CFCUP", QStringLiteral("B61H19000010004"), true},  // 15
        {"CFCUP", QStringLiteral("B61H190000100045"), false}, // 16
        {"CFCUP", QStringLiteral("B61H-1900"), false},
        {"CFCUP", QStringLiteral("   "), false},
        {"CFCIG", QStringLiteral("Z1A2B3C4D6"), true},
        {"CFCIG", QStringLiteral("Z1A2B3C4D6X"), false},
        {"CFCIG", QString(), false},
        {"CFVersamenti", QStringLiteral("ABC"), true},
        {"CFVersamenti", QStringLiteral("ABCDEFGHIJK"), false},
        {"CFVersamenti", QString(), false},
    };
    for (const Case& c : cases) {
        const QString entity = QString::fromLatin1(c.entity);
        const CallResult r = call(QStringLiteral("fn") + entity + QStringLiteral("Ins"),
                                  {c.code, QStringLiteral("Descrizione"), QStringLiteral("<SES>"), QStringLiteral("?")});
        EXPECT_EQ(r.result >= 1, c.ok) << c.entity << " '" << c.code.toStdString() << "': " << r.errDiag.toStdString();
        // A blank or missing code has its own message for mandatory data; the other refusals are
        // tested by result alone.
        if (c.code.trimmed().isEmpty())
            EXPECT_EQ(r.errDiag, QStringLiteral("Dati obbligatori non inseriti o errati.")) << c.entity;
    }
    // The table is checked as well, so that a blank code is not stored as null or as an empty
    // string.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFCUP WHERE CODCUP IS NULL OR CODCUP = ''")), QStringLiteral("0"));
}

TEST_F(PaymentTablesDb, ADescriptionBlankInEveryLanguageIsRefused)
{
    // The functions do not agree on argument order: CFAllegPag takes the description before the
    // code, the other three after it.
    struct Table {
        const char* entity;
        QString code, refusal;
        bool descriptionFirst;
    };
    const Table tables[] = {
        { "CFCUP", QStringLiteral("B61H19000010004"),
            QStringLiteral("La descrizione del CUP è obbligatoria."), false },
        { "CFCIG", QStringLiteral("Z1A2B3C4D6"), QStringLiteral("La descrizione del CIG è obbligatoria."),
            false },
        { "CFVersamenti", QStringLiteral("ABC"),
            QStringLiteral("La descrizione del codice di versamento è obbligatoria."), false },
        { "CFAllegPag", QStringLiteral("7"), QStringLiteral("La descrizione dell'allegato è obbligatoria."),
            true },
    };
    struct Case {
        const char* name;
        QString description;
        bool ok;
    };
    // The sign ‡ parts the two languages. Text on one side is enough, so a check of the first part
    // alone would wrongly refuse "German only".
    const Case cases[] = {
        { "empty", QString(), false },
        { "only spaces", QStringLiteral("   "), false },
        { "both languages empty", QStringLiteral("‡"), false },
        { "both languages blank", QStringLiteral(" ‡  "), false },
        { "German only", QStringLiteral("‡Beschreibung"), true },
    };
    // The five cases of a table can share one code because the first four are refused; the
    // accepted one is last, so no row stored by an earlier case can affect it.
    for (const Table& t : tables)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(t.entity) + ": " + c.name);
            const QString entity = QString::fromLatin1(t.entity);
            const QStringList values = t.descriptionFirst ? QStringList { c.description, t.code }
                                                          : QStringList { t.code, c.description };
            const CallResult r = call(QStringLiteral("fn") + entity + QStringLiteral("Ins"),
                values + QStringList { QStringLiteral("<SES>"), QStringLiteral("?") });
            EXPECT_EQ(r.result >= 1, c.ok) << r.errDiag.toStdString();
            EXPECT_EQ(r.errDiag, c.ok ? QString() : t.refusal);
        }
    // a change may not blank it either
    const QString id = value(QStringLiteral("SELECT MIN(IDCIG) FROM CFCIG"));
    // The stamp is read before the lock is asked for, since RLkDph takes it as an argument. The
    // lock must succeed so that the update below is refused for its description and not for a
    // missing lock.
    const QString stamp = value(QStringLiteral("SELECT TMSLOCK FROM CFCIG WHERE IDCIG = ?"), { id });
    ASSERT_EQ(
        call(QStringLiteral("fnCFCIGRLkDph"), { id, QStringLiteral("<SES>"), stamp, QStringLiteral("?") })
            .result,
        1);
    const QString before = value(QStringLiteral("SELECT DESCIG FROM CFCIG WHERE IDCIG = ?"), { id });
    EXPECT_EQ(call(QStringLiteral("fnCFCIGUpd"),
                  { id, QStringLiteral("Z1A2B3C4D6"), QStringLiteral("  "), QStringLiteral("<SES>") })
                  .errDiag,
        QStringLiteral("La descrizione del CIG è obbligatoria."));
    // A refusal must leave the stored text as it was, not write the blanks and then report.
    EXPECT_EQ(value(QStringLiteral("SELECT DESCIG FROM CFCIG WHERE IDCIG = ?"), { id }), before);
}

TEST_F(PaymentTablesDb, AttachmentSavesWithoutACodeButCodesAreDigits)
{
    const CallResult noCode = call(QStringLiteral("fnCFAllegPagIns"), {QStringLiteral(" Ricevuta‡Quittung"), QString(), QStringLiteral("<SES>"), QStringLiteral("?")});
    ASSERT_EQ(noCode.result, 1) << noCode.errDiag.toStdString();
    // The "?" stood at index 3 of the insert, so values.value(3) is the new row's id. An empty
    // code is stored as null, not as an empty string.
    EXPECT_EQ(value(QStringLiteral("SELECT CODALLEG FROM CFALLEGPAG WHERE IDALLEGPAG = ?"), {noCode.values.value(3)}), QStringLiteral("<null>"));
    EXPECT_EQ(call(QStringLiteral("fnCFAllegPagIns"), {QStringLiteral("Lettere"), QStringLiteral("12A"), QStringLiteral("<SES>"), QStringLiteral("?")}).result, 0);
    // Ten digits are too many; the nine of 123456789 pass in the update below.
    EXPECT_EQ(call(QStringLiteral("fnCFAllegPagIns"), {QStringLiteral("Dieci"), QStringLiteral("1234567890"), QStringLiteral("<SES>"), QStringLiteral("?")}).result, 0);
    EXPECT_EQ(call(QStringLiteral("fnCFAllegPagIns"), {QString(), QStringLiteral("5"), QStringLiteral("<SES>"), QStringLiteral("?")}).result, 0);
    const QString stamp = value(QStringLiteral("SELECT TMSLOCK FROM CFALLEGPAG WHERE IDALLEGPAG = ?"), {noCode.values.value(3)});
    ASSERT_EQ(call(QStringLiteral("fnCFAllegPagRLkDph"), {noCode.values.value(3), QStringLiteral("<SES>"), stamp, QStringLiteral("?")}).result, 1);
    ASSERT_EQ(call(QStringLiteral("fnCFAllegPagUpd"), {noCode.values.value(3), QStringLiteral("Ricevuta"), QStringLiteral("123456789"), QStringLiteral("<SES>")}).result, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT CODALLEG FROM CFALLEGPAG WHERE IDALLEGPAG = ?"), {noCode.values.value(3)}), QStringLiteral("123456789"));
}

TEST_F(PaymentTablesDb, ARowLockedByAnotherSessionIsRefusedNamingItsUser)
{
    const QString id = value(QStringLiteral("SELECT MIN(IDCUP) FROM CFCUP"));
    const QString stamp = value(QStringLiteral("SELECT TMSLOCK FROM CFCUP WHERE IDCUP = ?"), {id});
    const qint64 other = body->openSession();
    // The last argument makes the other session take the lock. The fixture's own request that
    // follows has the same id and stamp, so the two calls differ in their session alone.
    ASSERT_EQ(call(QStringLiteral("fnCFCUPRLkDph"), {id, QStringLiteral("<SES>"), stamp, QStringLiteral("?")}, other).result, 1);
    const CallResult mine = call(QStringLiteral("fnCFCUPRLkDph"), {id, QStringLiteral("<SES>"), stamp, QStringLiteral("?")});
    EXPECT_EQ(mine.result, 0);
    EXPECT_TRUE(mine.errDiag.contains(QStringLiteral("ADMIN"))) << mine.errDiag.toStdString();
    // The update comes from the fixture's session, which did not get the lock, and must be refused
    // with the old text kept.
    const CallResult upd = call(QStringLiteral("fnCFCUPUpd"), {id, QStringLiteral("B61H19000010004"), QStringLiteral("Altro"), QStringLiteral("<SES>")});
    EXPECT_EQ(upd.result, 0);
    EXPECT_NE(value(QStringLiteral("SELECT DESCUP FROM CFCUP WHERE IDCUP = ?"), {id}), QStringLiteral("Altro"));
}

} // namespace
