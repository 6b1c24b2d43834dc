// The acts and their types through "PkGestServ" on the engine of the run: the next number of a type
// in a year, the view the dialogs filter with bound values, the predefined types, the centre and
// manager a type asks for, and an act that a movement names.

#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/movements/MovementsDatabase.h"
#include "testing/BodyFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

// Compared in full with the diagnostics, so a change of wording in the refusal breaks these tests.
const QString kPredefined = QString::fromUtf8("L'Atto selezionato è predefinito e non può essere modificato");

// Gives each test a body of its own and drives the package by function name and text arguments, as
// call shows. Results are checked both in the returned values and by reading the tables directly.
class ActsDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterMovementsDatabase(); }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        // MIN over an empty table still yields a row, holding NULL, which value turns into
        // "<null>". The assertion then stops the test before it runs with an unusable assignment.
        cdr = value(QStringLiteral("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA"));
        ASSERT_NE(cdr, QStringLiteral("<null>"));
    }

    // Arguments are positional. "<SES>" stands for the session of the current body and is replaced
    // in the local copy of the list; "?" marks the place of an output, which is read back from
    // r.values at the same index.
    CallResult call(const QString& fn, QStringList args)
    {
        for (QString& a : args)
            if (a == QLatin1String("<SES>"))
                a = body->sessionText();
        return ExecuteCall(body->connection(), body->bodyUser(), QStringLiteral("pkGestServ"), fn, args);
    }
    // Returns the first value of a query as text. NULL becomes "<null>", so it can't be confused
    // with an empty string in a comparison.
    QString value(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    // Inserts an act; returns its id ("" when refused, with the reason in `why`).
    QString insert(const QString& type, const QString& number, const QString& date, const QString& codCdr = QString(),
                   QString* why = nullptr)
    {
        // The new id comes back in the ninth argument, hence index 8 below.
        const CallResult r = call(QStringLiteral("fnCfAttiIns"), {number, date, type, QStringLiteral("Oggetto‡Gegenstand"), codCdr,
                                                                  QString(), QString(), QStringLiteral("<SES>"), QStringLiteral("?")});
        // The diagnostic is copied whatever the result, so a `why` reused over several calls
        // reflects the latest one.
        if (why)
            *why = r.errDiag;
        return r.result == 1 ? r.values.value(8) : QString();
    }
    // Takes the row lock for the body's session, handing over the TMSLOCK just read from the table
    // as the stamp the caller has seen. The tests call it before an update or a delete.
    CallResult lock(const QString& id)
    {
        return call(QStringLiteral("fnCFAttiRLkDph"),
                    {id, QStringLiteral("<SES>"), value(QStringLiteral("SELECT TMSLOCK FROM CFATTI WHERE IDATTO = ?"), {id.toLongLong()}),
                     QStringLiteral("?")});
    }
    // Sends the complete set of fields, not just the changed ones: leaving out codCdr sends an
    // empty centre, which one test uses to try to remove it.
    CallResult update(const QString& id, const QString& type, const QString& number, const QString& date, const QString& codCdr = QString())
    {
        return call(QStringLiteral("fnCfAttiUpd"), {id, number, date, type, QStringLiteral("Nuovo oggetto"), codCdr, QString(), QString(),
                                                    QStringLiteral("<SES>")});
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    // An existing assignment code, for the acts whose type asks for a centre and manager.
    QString cdr;
};

TEST_F(ActsDb, TheNextNumberIsTheHighestOfTheTypeInTheYearOfTheDatePlusOne)
{
    // Eleven acts carry the numbers past 9, where text order and numeric order part: as text "9"
    // would be the highest and the next number 10, while the expected one is 12.
    for (int n = 1; n <= 11; ++n)
        ASSERT_FALSE(insert(QStringLiteral("1"), QString::number(n), QStringLiteral("10/05/2009")).isEmpty());
    // The 40 of 2010 and the 5 of type 2 must not leak into the count of type 1 in 2009. Their
    // dates, the last and the first day of a year, also test the edges of the year.
    ASSERT_FALSE(insert(QStringLiteral("1"), QStringLiteral("40"), QStringLiteral("31/12/2010")).isEmpty());
    ASSERT_FALSE(insert(QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("01/01/2009")).isEmpty());
    struct Case {
        const char* type;
        const char* date;
        int result;
        const char* number;
    };
    // Type 1 in 2009 reaches 11, so both ends of that year give 12; 2010 gives 40 + 1 = 41. Type 2
    // gives 5 + 1 = 6. Where the type has no act in the year, as in 2011 or for type 4, numbering
    // starts at 1. A missing type or date is refused.
    const Case cases[] = {
        {"1", "01/01/2009", 1, "12"}, {"1", "31/12/2009", 1, "12"}, {"1", "01/01/2010", 1, "41"},
        {"1", "15/06/2011", 1, "1"},  {"2", "28/02/2009", 1, "6"},  {"4", "28/02/2009", 1, "1"},
        {"", "28/02/2009", 0, ""},    {"1", "", 0, ""},
    };
    for (const Case& c : cases) {
        const CallResult r = call(QStringLiteral("fnCFAttiMax"), {QString::fromLatin1(c.type), QString::fromLatin1(c.date), QStringLiteral("?")});
        EXPECT_EQ(r.result, c.result) << c.type << " " << c.date << " " << r.errDiag.toStdString();
        // Index 2 is the "?" of the call, the third argument.
        if (c.result == 1)
            EXPECT_EQ(r.values.value(2), QString::fromLatin1(c.number)) << c.type << " " << c.date;
        else
            EXPECT_EQ(r.errDiag, QStringLiteral("Specificare Tipo e Data dell'Atto."));
    }
}

TEST_F(ActsDb, TypeThreeNumberTwelveOfTwoThousandNineIsFoundWithBoundValues)
{
    const QString id = insert(QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("01/03/2009"), cdr);
    ASSERT_FALSE(id.isEmpty());
    // Two near matches: the same type and number a year later, and the same number and year under
    // another type. Dropping either condition from the filter would return more than one row.
    ASSERT_FALSE(insert(QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("01/03/2010"), cdr).isEmpty());
    ASSERT_FALSE(insert(QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("01/03/2009")).isEmpty());
    // Type and number are bound as integers but the year as text, as the view is expected to
    // accept them.
    QSqlQuery q = SqlRunner(body->connection())
                      .query(QStringLiteral("SELECT IDATTO, DTAATTO, ANNOATTO, FLCDROBBL, NUMCDR, CODRESP, DESESTESA FROM VWFRMCFATTI "
                                            "WHERE IDTIPOATTO = ? AND NUMATTO = ? AND ANNOATTO = ?"),
                             {3, 12, QStringLiteral("2009")});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), id);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("2009-03-01"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("2009"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("S"));
    // The act was given only the assignment code; the view has to supply the centre number
    // belonging to it.
    EXPECT_EQ(q.value(4).toString(),
              value(QStringLiteral("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {cdr.toLongLong()}));
    EXPECT_FALSE(q.value(5).toString().isEmpty());
    // The long description is composed per language, with the parts split at ‡: Italian first,
    // German second. Each half joins the type's name, number, date and the subject in that
    // language.
    EXPECT_EQ(q.value(6).toString().split(QString::fromUtf8("‡")).value(0), QStringLiteral("Determinazione n. 12 del 01/03/2009 - Oggetto"));
    EXPECT_EQ(q.value(6).toString().split(QString::fromUtf8("‡")).value(1), QString::fromUtf8("Verfügung n. 12 del 01/03/2009 - Gegenstand"));
    // A second row would mean that one of the near matches came through.
    EXPECT_FALSE(q.next());
}

TEST_F(ActsDb, ActsOfAPredefinedTypeAreRefusedByEveryChange)
{
    // The insert function refuses type 0, so the test has to use a predefined act that is already
    // in the table.
    const QString own = value(QStringLiteral("SELECT MIN(IDATTO) FROM CFATTI WHERE IDTIPOATTO = 0"));
    ASSERT_NE(own, QStringLiteral("<null>")) << "the demo holds a predefined act";
    // Type -1 is added by plain SQL, so that the refusal of its acts can be tried as well as that
    // of type 0.
    SqlRunner(body->connection()).exec(QStringLiteral("INSERT INTO CFTIPIATTO (IDTIPOATTO, DESTIPOATTO, FLCDROBBL) VALUES (-1, 'Interno', 'N')"));
    const QString regular = insert(QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("01/02/2009"));
    ASSERT_FALSE(regular.isEmpty());
    QString why;
    EXPECT_TRUE(insert(QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("01/02/2009"), QString(), &why).isEmpty());
    EXPECT_EQ(why, kPredefined);
    EXPECT_TRUE(insert(QStringLiteral("-1"), QStringLiteral("2"), QStringLiteral("01/02/2009"), QString(), &why).isEmpty());
    EXPECT_EQ(why, kPredefined);

    const QString before = value(QStringLiteral("SELECT NUMATTO FROM CFATTI WHERE IDATTO = ?"), {own.toLongLong()});
    // With the lock held, the refusals that follow can't be put down to a missing lock. The exact
    // message is compared for the same reason.
    ASSERT_EQ(lock(own).result, 1);
    CallResult r = update(own, QStringLiteral("1"), QStringLiteral("99"), QStringLiteral("01/02/2009"));
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, kPredefined);
    r = call(QStringLiteral("fnCfAttiDel"), {own, QStringLiteral("<SES>")});
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, kPredefined);
    // One reading covers both attempts: had the update gone through the number would be 99, and
    // had the delete done so the row would be gone.
    EXPECT_EQ(value(QStringLiteral("SELECT NUMATTO FROM CFATTI WHERE IDATTO = ?"), {own.toLongLong()}), before);

    // The reverse direction: the act is an ordinary one and the requested type is the predefined
    // one, so checking only the stored type would let it pass.
    ASSERT_EQ(lock(regular).result, 1);
    r = update(regular, QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("01/02/2009"));
    EXPECT_EQ(r.errDiag, kPredefined) << "a regular act is not turned into a predefined one";
    EXPECT_EQ(value(QStringLiteral("SELECT IDTIPOATTO FROM CFATTI WHERE IDATTO = ?"), {regular.toLongLong()}), QStringLiteral("1"));
}

TEST_F(ActsDb, CentreAndManagerAreRequiredWhereTheTypeAsksForThem)
{
    struct Case {
        const char* type;
        QString codCdr;
        bool ok;
    };
    // Type 3 asks for a centre and type 1 does not, yet a centre given without need must still
    // exist: 987654 fails under type 1 too. "0" counts as no centre, so it fails for type 3 just
    // as an empty one does.
    const Case cases[] = {
        {"3", QString(), false},                 // FLCDROBBL "S"
        {"3", QStringLiteral("0"), false},       // "none" as some forms send it
        {"3", cdr, true},
        {"1", QString(), true},                  // FLCDROBBL "N"
        {"1", cdr, true},
        {"1", QStringLiteral("987654"), false},  // no such assignment
        {"9", QString(), false},                 // no such type
    };
    int number = 1;
    for (const Case& c : cases) {
        QString why;
        // Each case takes a fresh number, so an act inserted by an earlier case can't influence
        // the outcome of a later one.
        const QString id = insert(QString::fromLatin1(c.type), QString::number(number++), QStringLiteral("05/05/2009"), c.codCdr, &why);
        EXPECT_EQ(!id.isEmpty(), c.ok) << c.type << " " << c.codCdr.toStdString() << " " << why.toStdString();
    }
    // and on update: the centre of a type-3 act cannot be taken away
    const QString id = insert(QStringLiteral("3"), QStringLiteral("50"), QStringLiteral("05/05/2009"), cdr);
    ASSERT_EQ(lock(id).result, 1);
    // The centre is left out of the call and therefore arrives empty. The stored one must survive
    // the refusal.
    const CallResult r = update(id, QStringLiteral("3"), QStringLiteral("50"), QStringLiteral("05/05/2009"));
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT CODCDR FROM CFATTI WHERE IDATTO = ?"), {id.toLongLong()}), cdr);
}

TEST_F(ActsDb, AnActThatAMovementNamesIsNotDeletedAndAnUpdateKeepsItsDocumentName)
{
    const QString id = insert(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("01/04/2009"));
    ASSERT_FALSE(id.isEmpty());
    SqlRunner sql(body->connection());
    // Written by direct SQL, because the update helper passes no document name; the update must
    // then leave the stored one alone.
    sql.exec(QStringLiteral("UPDATE CFATTI SET NOMEFILE = 'DEL-2009-3' WHERE IDATTO = ?"), {id.toLongLong()});
    // The smallest commitment that refers to the act, enough to block its deletion.
    sql.exec(QStringLiteral("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDATTO) VALUES (1, 2009, 1, ?)"), {id.toLongLong()});

    ASSERT_EQ(lock(id).result, 1);
    ASSERT_EQ(update(id, QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("02/04/2009")).result, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT NOMEFILE FROM CFATTI WHERE IDATTO = ?"), {id.toLongLong()}), QStringLiteral("DEL-2009-3"));
    EXPECT_EQ(value(QStringLiteral("SELECT NUMATTO FROM CFATTI WHERE IDATTO = ?"), {id.toLongLong()}), QStringLiteral("4"));

    // Locked again after the update, with the stamp read anew from the row.
    ASSERT_EQ(lock(id).result, 1);
    CallResult r = call(QStringLiteral("fnCfAttiDel"), {id, QStringLiteral("<SES>")});
    EXPECT_EQ(r.result, 0);
    // The diagnostic has to tell the user which table still refers to the act.
    EXPECT_TRUE(r.errDiag.contains(QStringLiteral("CFIMPEGNI"))) << r.errDiag.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFATTI WHERE IDATTO = ?"), {id.toLongLong()}), QStringLiteral("1"));

    sql.exec(QStringLiteral("DELETE FROM CFIMPEGNI"));
    // Not locked again: the lock taken before the refused delete still serves, and only the
    // commitment has gone in between.
    r = call(QStringLiteral("fnCfAttiDel"), {id, QStringLiteral("<SES>")});
    EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFATTI WHERE IDATTO = ?"), {id.toLongLong()}), QStringLiteral("0"));
}

TEST_F(ActsDb, ATypeStoresItsFlagAsSOrNAndOneThatActsNameIsNotDeleted)
{
    struct Case {
        const char* code;
        const char* flag;
        const char* stored;
    };
    // An empty flag is stored as "N", so a type asks for a centre only when told to.
    const Case cases[] = {{"21", "S", "S"}, {"22", "N", "N"}, {"23", "", "N"}};
    for (const Case& c : cases) {
        const CallResult r = call(QStringLiteral("fnCfTipiAttoIns"), {QString::fromLatin1(c.code), QStringLiteral("Ordinanza‡Verordnung"),
                                                                      QString::fromLatin1(c.flag), QStringLiteral("<SES>"), QStringLiteral("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        // Read through the view, so this covers what the dialogs see as well as what was stored.
        EXPECT_EQ(value(QStringLiteral("SELECT FLCDROBBL FROM VWFRMCFTIPIATTO WHERE IDTIPOATTO = ?"), {QString::fromLatin1(c.code).toLongLong()}),
                  QString::fromLatin1(c.stored));
    }
    // The text before ‡ is empty, so only the German half is filled. For types that isn't enough,
    // unlike the payment tables, where one language is sufficient.
    EXPECT_EQ(call(QStringLiteral("fnCfTipiAttoIns"), {QStringLiteral("24"), QStringLiteral("‡Verordnung"), QStringLiteral("N"),
                                                        QStringLiteral("<SES>"), QStringLiteral("?")}).result, 0)
        << "the Italian description is required";

    // Type 21 was stored with flag "S", so its act needs the centre.
    ASSERT_FALSE(insert(QStringLiteral("21"), QStringLiteral("1"), QStringLiteral("01/01/2009"), cdr).isEmpty());
    const QString stamp = value(QStringLiteral("SELECT TMSLOCK FROM CFTIPIATTO WHERE IDTIPOATTO = 21"));
    ASSERT_EQ(call(QStringLiteral("fnCFTipiAttoRLkDph"), {QStringLiteral("21"), QStringLiteral("<SES>"), stamp, QStringLiteral("?")}).result, 1);
    EXPECT_EQ(call(QStringLiteral("fnCfTipiAttoDel"), {QStringLiteral("21"), QStringLiteral("<SES>")}).result, 0);
    // Type 22 has no act and is deleted after the same steps, which shows that the refusal for 21
    // comes from the act naming it.
    ASSERT_EQ(call(QStringLiteral("fnCFTipiAttoRLkDph"), {QStringLiteral("22"), QStringLiteral("<SES>"),
                                                          value(QStringLiteral("SELECT TMSLOCK FROM CFTIPIATTO WHERE IDTIPOATTO = 22")),
                                                          QStringLiteral("?")}).result, 1);
    EXPECT_EQ(call(QStringLiteral("fnCfTipiAttoDel"), {QStringLiteral("22"), QStringLiteral("<SES>")}).result, 1);
}

} // namespace
