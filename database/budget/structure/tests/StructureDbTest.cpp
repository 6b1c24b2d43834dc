// The budget base tables on the engine of the run: resources and services kept through PkContUEB,
// the views the forms and prints read, and the destinations' numbering.

#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "testing/BodyFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

// Drives the budget's base tables through ExecuteCall, with text arguments, and then reads tables
// and views back with plain SQL, so that both the answer of a call and what it left stored are
// checked. The suite registers the two databases once, and each test builds its own BodyFixture,
// whose connection serves calls and queries alike. Resources and services go through helpers that
// lay out the long argument lists. Destinations are called directly and need a row lock, taken
// with the row's current TMSLOCK, before an update. A refusal shows as a result of 0 with its
// reason in errDiag.
class StructureDb : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterEconomicDatabase();
        RegisterBudgetStructureDatabase();
    }
    void SetUp() override { body = std::make_unique<corvan::testing::BodyFixture>(); }

    // The arguments come in by value because the "<SES>" placeholder is replaced in this copy by
    // the session's text. Callers can therefore write constant lists and need not know the
    // session, which exists only once SetUp has run.
    CallResult call(const QString& package, const QString& fn, QStringList args)
    {
        for (QString& a : args)
            if (a == QLatin1String("<SES>"))
                a = body->sessionText();
        return ExecuteCall(body->connection(), body->bodyUser(), package, fn, args);
    }
    // fnTabBaseE* with the resource's fields; the other levels' fields as the form sends them.
    CallResult resource(const QString& op, const QString& level, const QString& tit, const QString& cat, const QString& ris,
                        const QString& des)
    {
        // Deletion takes a shorter list, codes without descriptions, so it cannot share the call
        // below. There op completes the function's name: "Ins" gives fnTabBaseEIns and "Upd" gives
        // fnTabBaseEUpd, both with the same twelve arguments in the same order.
        if (op == QLatin1String("Del"))
            return call(QStringLiteral("PkContUEB"), QStringLiteral("fnTabBaseEDel"), {level, QStringLiteral("E"), tit, cat, ris, QString(), QStringLiteral("<SES>")});
        return call(QStringLiteral("PkContUEB"), QStringLiteral("fnTabBaseE") + op,
                    {level, QStringLiteral("E"), tit, QStringLiteral("Entrate tributarie"), QStringLiteral("N"), cat,
                     QStringLiteral("Imposte"), ris, des, QString(), QString(), QStringLiteral("<SES>")});
    }
    // The level is fixed at "2" here, unlike in resource(), and the title's and function's
    // descriptions are sent empty. The arguments are positional, so an empty QString has to hold
    // the place of each field that is not under test.
    CallResult service(const QString& op, const QString& tit, const QString& fun, const QString& ser, const QString& resp,
                       const QString& des)
    {
        if (op == QLatin1String("Del"))
            return call(QStringLiteral("PkContUEB"), QStringLiteral("fnTabBaseSDel"),
                        {QStringLiteral("2"), QStringLiteral("S"), tit, fun, ser, QString(), QString(), QStringLiteral("<SES>")});
        return call(QStringLiteral("PkContUEB"), QStringLiteral("fnTabBaseS") + op,
                    {QStringLiteral("2"), QStringLiteral("S"), tit, QString(), QStringLiteral("N"), fun, QString(), ser, resp, des,
                     QString(), QString(), QString(), QString(), QStringLiteral("<SES>")});
    }
    // Null is turned into "<null>" so that a comparison can tell a column that was cleared from
    // one holding an empty text.
    QString value(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    // Takes the first column of each row in the query's own order, so a query that may give
    // several rows needs an ORDER BY to be compared with a list. Unlike value(), a null comes out
    // here as an empty text.
    QStringList column(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q = SqlRunner(body->connection()).query(sql, values);
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
};

TEST_F(StructureDb, ResourceInsertUpdateDeleteAndWhatIsRefused)
{
    struct Case {
        const char* what;
        QString level, tit, cat, ris, des;
        bool ok;
        const char* diag; // part of the refusal
    };
    // The order matters: the first case creates 1/01/0040, and the second is a duplicate only
    // because that row is already there. The later cases each break one other rule, and diag holds
    // just the part of the message that names it.
    const Case cases[] = {
        {"new resource", QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("0040"), QStringLiteral("Imposta di soggiorno‡Aufenthaltsabgabe"), true, ""},
        {"same code again", QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("0040"), QStringLiteral("Doppia"), false, "esiste già"},
        {"three digits", QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("040"), QStringLiteral("Corta"), false, "4 cifre"},
        {"letters", QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("00A0"), QStringLiteral("Lettere"), false, "4 cifre"},
        {"unknown category", QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("09"), QStringLiteral("0040"), QStringLiteral("Orfana"), false, "non esiste"},
        {"no description", QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("0050"), QString(), false, "descrizione"},
        {"title level", QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("0060"), QStringLiteral("Titolo"), false, "soltanto le risorse"},
    };
    for (const Case& c : cases) {
        const CallResult r = resource(QStringLiteral("Ins"), c.level, c.tit, c.cat, c.ris, c.des);
        // Success is any result from 1 up, and the comparison with c.ok checks accepted and
        // refused cases in one line. A failure prints the case's name and the message, since the
        // loop does not stop at the first one.
        EXPECT_EQ(r.result >= 1, c.ok) << c.what << ": " << r.errDiag.toStdString();
        if (!c.ok)
            EXPECT_TRUE(r.errDiag.contains(QString::fromUtf8(c.diag))) << c.what << ": " << r.errDiag.toStdString();
    }
    // The view's key joins the letter E and the three codes with "§". Its description has a fixed
    // number of "‡" separators: two languages were sent with one separator, and two more follow
    // for the parts left empty.
    EXPECT_EQ(value(QStringLiteral("SELECT DESRISORSA FROM VWFRMCFRISORSE WHERE ID = ?"), {QStringLiteral("E§1§01§0040")}),
              QStringLiteral("Imposta di soggiorno‡Aufenthaltsabgabe‡‡"));
    // The message alone would not prove that nothing was written, so the codes refused in category
    // 01 are looked for in the table itself.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFRISORSE WHERE CODCAT = '01' AND CODRIS IN ('040', '00A0', '0050', '0060')")), QStringLiteral("0"));

    // The new text has no "‡" part, so the second language, filled by the insert, must become
    // null. An update that wrote only the parts it received would leave the old German text beside
    // the new Italian one.
    ASSERT_EQ(resource(QStringLiteral("Upd"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("0040"), QStringLiteral("Imposta di soggiorno")).result, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT DESRISORSA__1 FROM CFRISORSE WHERE CODRIS = '0040'")), QStringLiteral("<null>"));
    // Code 0040 exists in category 01 but not in 02. The category is part of the key, so this must
    // not find the row, nor move it to the other category.
    EXPECT_FALSE(resource(QStringLiteral("Upd"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("02"), QStringLiteral("0040"), QStringLiteral("Altrove")).result >= 1);

    ASSERT_EQ(resource(QStringLiteral("Del"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("0040"), QString()).result, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFRISORSE WHERE CODRIS = '0040'")), QStringLiteral("0"));
    // The demo's budget unit 1010010 is made of resource 1/01/0010.
    const CallResult used = resource(QStringLiteral("Del"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("0010"), QString());
    // The refusal must name the unit that uses the resource, and the row must still be there
    // afterwards: a result of 0 with the row gone would leave unit 1010010 without its resource.
    EXPECT_EQ(used.result, 0);
    EXPECT_TRUE(used.errDiag.contains(QStringLiteral("1010010"))) << used.errDiag.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFRISORSE WHERE CODRIS = '0010'")), QStringLiteral("1"));
}

TEST_F(StructureDb, ServiceManagerIsOptionalButMustExist)
{
    // An unknown manager refuses the whole insert. The next call uses the same codes 1/03/02 and
    // must succeed, which it could not be relied on to do if this one had left a row behind.
    EXPECT_EQ(service(QStringLiteral("Ins"), QStringLiteral("1"), QStringLiteral("03"), QStringLiteral("02"), QStringLiteral("9999"), QStringLiteral("Vigilanza")).result, 0);
    ASSERT_EQ(service(QStringLiteral("Ins"), QStringLiteral("1"), QStringLiteral("03"), QStringLiteral("02"), QString(), QStringLiteral("Vigilanza")).result, 1);
    // An empty manager has to be stored as null and not as an empty text, which would be a code
    // that matches no manager.
    EXPECT_EQ(value(QStringLiteral("SELECT CODRESP FROM CFSERVIZI WHERE CODCAT = '03' AND CODSER = '02'")), QStringLiteral("<null>"));
    ASSERT_EQ(service(QStringLiteral("Upd"), QStringLiteral("1"), QStringLiteral("03"), QStringLiteral("02"), QStringLiteral("0002"), QStringLiteral("Vigilanza")).result, 1);
    // The update adds the manager that the insert left out, and the view finds the name from code
    // 0002. Only the first nine characters are compared, enough to show that the right person was
    // joined.
    EXPECT_EQ(value(QStringLiteral("SELECT DESRESP FROM VWFRMCFSERVIZI WHERE ID = ?"), {QStringLiteral("S§1§03§02")}).left(9), QStringLiteral("RAG. LAUR"));
    // Service 1/01/02 makes up the units 1010201, 1010203 and 1010207: the first one is named.
    const CallResult used = service(QStringLiteral("Del"), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("02"), QString(), QString());
    EXPECT_EQ(used.result, 0);
    EXPECT_TRUE(used.errDiag.contains(QStringLiteral("1010201"))) << used.errDiag.toStdString();
    // Deleting the service added above succeeds, so the refusal just before it comes from the
    // units that use service 1/01/02 and not from deletion as such.
    EXPECT_EQ(service(QStringLiteral("Del"), QStringLiteral("1"), QStringLiteral("03"), QStringLiteral("02"), QString(), QString()).result, 1);
}

TEST_F(StructureDb, ViewsFollowTheirParents)
{
    // Each cascade of the demo has rows at every level.
    EXPECT_EQ(column(QStringLiteral("SELECT CODCAT FROM VWFRMCFCATEGORIEFUNZIONI WHERE APP = 'E' AND CODTIT = '1' ORDER BY CODCAT")),
              (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));
    EXPECT_EQ(value(QStringLiteral("SELECT SERVCONTOTERZI FROM VWFRMCFTITOLI WHERE ID = ?"), {QStringLiteral("E§6")}), QStringLiteral("S"));
    // The filter on FLATTIVO keeps to the active items, so the expected list holds only those of
    // title 1, category 01.
    EXPECT_EQ(column(QStringLiteral("SELECT CODVOCE FROM VWFRMCFVOCIECENTRATE WHERE CODTIT = '1' AND CODCAT = '01' AND FLATTIVO = 'S' ORDER BY CODVOCE")),
              (QStringList{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103")}));
    EXPECT_EQ(column(QStringLiteral("SELECT CODGEST FROM VWFRMCFCODGESTS WHERE CODTIT = '1' AND CODINT = '01' ORDER BY CODGEST")),
              (QStringList{QStringLiteral("1101"), QStringLiteral("1103")}));
    // The programmes point to their mission by ID and not by its code, so the ID is read first
    // from code 1 and then used as the parent. Writing it as a constant would tie the test to how
    // the demo's rows are numbered.
    const QString mission = value(QStringLiteral("SELECT ID FROM VWFRMMISSIONI WHERE CODICE = 1"));
    EXPECT_EQ(column(QStringLiteral("SELECT CODICE FROM VWFRMPROGRAMMI118 WHERE IDPADRE = ? ORDER BY CODICE"), {mission}),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                           QStringLiteral("6"), QStringLiteral("7")}));
    EXPECT_EQ(column(QStringLiteral("SELECT SIGLACOFOG_F FROM VWFRMCFCOFOGMISPRO WHERE CODMIS = 4 AND CODPRO = 2")), QStringList{QStringLiteral("09.2")});
    // Two columns are joined into one text so that a single read checks both: category 1010106
    // must lead to title 1 and type 101, which gives "1/101".
    EXPECT_EQ(value(QStringLiteral("SELECT CODTIT118 || '/' || CODTIPOLOG FROM VWFRMCATEGORIE118 WHERE CODICE = 1010106")), QStringLiteral("1/101"));
    EXPECT_EQ(value(QStringLiteral("SELECT CODSTR2 || ' ' || TIPO4 FROM VWFRMCFANAGRAFICAUEB118 WHERE UEB118 = '0103.1.103'")),
              QStringLiteral("3 MACROAGGREGATO"));
    // A centre's number alone does not identify a row of this view: centre 2 has two, and code
    // that expects one row per number would take either of them.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM VWFRMCFCENTRIRESP WHERE NUMCDR = 2")), QStringLiteral("2"));
    // Accounts without a parent are the tops of the tree. Comparing the full list also catches an
    // account that has lost its parent, since it would appear here as one more root.
    EXPECT_EQ(column(QStringLiteral("SELECT ID FROM VWPRNCFCONTICONTABECONOMICA WHERE CAPOCONTO IS NULL ORDER BY ID")),
              (QStringList{QStringLiteral("A11"), QStringLiteral("A22"), QStringLiteral("B19")}));
}

TEST_F(StructureDb, NewDestinationIsNumberedByTheDatabaseAndMayLoseItsType)
{
    // The highest number is kept before the insert, because the new one is chosen by the database
    // and can only be checked as greater than it.
    const QString before = value(QStringLiteral("SELECT MAX(IDDEST) FROM CFDESTINAZIONI"));
    const CallResult ins = call(QStringLiteral("PkContCap"), QStringLiteral("fnCfDestinazioniIns"),
                                {QStringLiteral("Contributo per il trasporto scolastico"), QStringLiteral("2"), QStringLiteral("<SES>"), QStringLiteral("?")});
    ASSERT_EQ(ins.result, 1) << ins.errDiag.toStdString();
    // The number comes back in the place of the "?" argument: it is the fourth of the call, hence
    // index 3 of the returned values.
    const QString number = ins.values.value(3);
    // Both numbers are texts and are converted first; compared as texts, "10" would come before
    // "9".
    EXPECT_GT(number.toLongLong(), before.toLongLong());
    EXPECT_EQ(value(QStringLiteral("SELECT DESTIPODEST FROM VWFRMCFDESTINAZ WHERE ID = ?"), {number}).left(16), QStringLiteral("Vincolo da trasf"));
    // The stamp is read again at each call, so a lock after an earlier update uses the row's
    // present TMSLOCK and not an old one. A failed ASSERT in here ends only the lambda, and the
    // test goes on after it.
    auto lock = [&] {
        const QString stamp = value(QStringLiteral("SELECT TMSLOCK FROM CFDESTINAZIONI WHERE IDDEST = ?"), {number});
        ASSERT_EQ(call(QStringLiteral("pkContCap"), QStringLiteral("fnCfDestinazioniRLkDph"), {number, QStringLiteral("<SES>"), stamp, QStringLiteral("?")}).result, 1);
    };
    lock();
    // The empty third argument is the destination's type, given as "2" on insert. It must clear
    // the column to null, as the next check shows, and not leave the old type in place.
    ASSERT_EQ(call(QStringLiteral("pkContCap"), QStringLiteral("fnCfDestinazioniUpd"),
                   {number, QStringLiteral("Contributo per il trasporto scolastico"), QString(), QStringLiteral("<SES>")}).result, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT IDTIPODEST FROM CFDESTINAZIONI WHERE IDDEST = ?"), {number}), QStringLiteral("<null>"));
    // a type that does not exist is refused
    lock();
    EXPECT_EQ(call(QStringLiteral("pkContCap"), QStringLiteral("fnCfDestinazioniUpd"),
                   {number, QStringLiteral("X"), QStringLiteral("77"), QStringLiteral("<SES>")}).result, 0);
}

TEST_F(StructureDb, ADestinationWithoutDescriptionIsRefusedOnInsertAndUpdate)
{
    // The message is compared whole, and the same text is expected from insert and update, so a
    // change of wording in one of them alone fails here.
    const QString refused = QStringLiteral("La descrizione della destinazione è obbligatoria.");
    const CallResult made = call(QStringLiteral("PkContCap"), QStringLiteral("fnCfDestinazioniIns"),
        { QStringLiteral("Fondo sociale"), QStringLiteral("2"), QStringLiteral("<SES>"),
            QStringLiteral("?") });
    ASSERT_EQ(made.result, 1) << made.errDiag.toStdString();
    const QString number = made.values.value(3);
    struct Case {
        const char* name;
        QString description;
        bool accepted;
    };
    // The description holds two languages divided by U+2021. It counts as missing when both parts
    // are blank, as in " ‡  ", but one filled part is enough even if it is the second. The
    // accepted case must stay last: its update replaces "Fondo sociale", which the refused cases
    // expect to find unchanged.
    const Case cases[] = {
        { "empty", QString(), false },
        { "only spaces", QStringLiteral("   "), false },
        { "both languages empty", QStringLiteral("\u2021"), false },
        { "both languages blank", QStringLiteral(" \u2021  "), false },
        { "German only", QStringLiteral("\u2021Sozialfonds"), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew in each round, just before the insert, so that the comparison after a
        // refusal concerns this insert alone.
        const QString count = value(QStringLiteral("SELECT COUNT(*) FROM CFDESTINAZIONI"));
        const CallResult ins = call(QStringLiteral("PkContCap"), QStringLiteral("fnCfDestinazioniIns"),
            { c.description, QStringLiteral("2"), QStringLiteral("<SES>"), QStringLiteral("?") });
        EXPECT_EQ(ins.result, c.accepted ? 1 : 0) << ins.errDiag.toStdString();
        if (!c.accepted) {
            EXPECT_EQ(ins.errDiag, refused);
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFDESTINAZIONI")), count);
        }
        const QString stamp
            = value(QStringLiteral("SELECT TMSLOCK FROM CFDESTINAZIONI WHERE IDDEST = ?"), { number });
        // Updates are tried on the destination made before the loop, under a lock, so that a
        // result of 0 speaks of the description and not of the lock.
        ASSERT_EQ(call(QStringLiteral("pkContCap"), QStringLiteral("fnCfDestinazioniRLkDph"),
                      { number, QStringLiteral("<SES>"), stamp, QStringLiteral("?") })
                      .result,
            1);
        const CallResult upd = call(QStringLiteral("pkContCap"), QStringLiteral("fnCfDestinazioniUpd"),
            { number, c.description, QStringLiteral("2"), QStringLiteral("<SES>") });
        EXPECT_EQ(upd.result, c.accepted ? 1 : 0) << upd.errDiag.toStdString();
        if (!c.accepted) {
            EXPECT_EQ(upd.errDiag, refused);
            EXPECT_EQ(
                value(QStringLiteral("SELECT DESDEST FROM CFDESTINAZIONI WHERE IDDEST = ?"), { number }),
                QStringLiteral("Fondo sociale"));
            // The lock is given back after a refused update, so that the next round can start by
            // taking it again in the same way. The accepted case is the last round, and nothing
            // after it needs the row.
            ASSERT_EQ(call(QStringLiteral("pkContCap"), QStringLiteral("fnCfDestinazioniRls"),
                          { number, QStringLiteral("<SES>") })
                          .result,
                1);
        }
    }
}

} // namespace
