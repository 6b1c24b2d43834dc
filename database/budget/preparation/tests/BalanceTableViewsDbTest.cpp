// The balance table: the parameters stored and read back per year, the percentage refused above 100,
// the lines of a small budget (cash advances left out, the investment difference 500 - 100 - 50),
// the adjusted amounts with and without the variations not yet posted, and the multi-year summaries
// by intervention and by programme, the latter per session.

#include "database/budget/preparation/tests/PreparationDbFixture.h"
#include "database/budget/variations/BudgetVariationsDatabase.h"
#include "database/engine/Call.h"

#include <QRegularExpression>

using namespace corvan;
using namespace corvan::db;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
// Several expected rows, dates and calls below spell out 2031 and its neighbours, so changing this
// constant means changing them too.
constexpr int kYear = 2031;

// Wraps the two calls under test, so that each test gives only the arguments it varies and reads
// the resulting views as joined text rows.
class BalanceTableDb : public corvan::db::testing::PreparationDb {
protected:
    // This static function hides the one of the base, so the base's must be called by name, and
    // before the variations module is registered.
    static void SetUpTestSuite()
    {
        PreparationDb::SetUpTestSuite();
        RegisterBudgetVariationsDatabase();
    }

    // 19 parameter texts in the order of the call, all "0" but those given by position.
    CallResult store(const QString& year, const QHash<int, QString>& given, const QString& ses = QString())
    {
        // The call takes 21 arguments: the year, the 19 texts and the session. Keys of `given`
        // count from 0, so key 18 is the last text. An empty `ses` stands for the session of the
        // fixture.
        QStringList args{year};
        for (int i = 0; i < 19; ++i)
            args << given.value(i, U("0"));
        args << (ses.isEmpty() ? body->sessionText() : ses);
        return ExecuteCall(body->connection(), body->bodyUser(), U("PkContStampa"), U("fnCFEquilBilUpd"), args);
    }
    CallResult views(const char* kind = "S", const char* variations = "N", const QString& ses = QString())
    {
        // The two "?" hold the places of the output parameters. In the result, values.at(4) is the
        // name of the view with the balance lines and values.at(5) that of the view with the
        // parameters.
        return ExecuteCall(body->connection(), body->bodyUser(), U("pkContStampa"), U("fnVwPRNEquilBil"),
                           {QString::number(kYear), U(kind), U(variations), ses.isEmpty() ? body->sessionText() : ses, U("?"), U("?")});
    }
    // ORD|PM|NESER1|NESER2|NESER3 of a balance view.
    QStringList lines(const QString& view, const QString& where = QString())
    {
        // COALESCE turns a null sign into empty text, so a sub-line reads "20||100000|..." with
        // nothing between the first two bars.
        return rows(U("SELECT ORD, COALESCE(PM, ''), NESER1, NESER2, NESER3 FROM ") + view + where + U(" ORDER BY ORD"));
    }
    // The budget by unit: revenue titles I-V (the cash advances of title V in category 01) and
    // expenditure titles 1-3 (loans granted in intervention 10 of title 2, cash advances repaid in
    // intervention 01 of title 3), amounts of the three years in euros.
    void seedBudget()
    {
        // Revenue units have no intervention and store null. The cash advances carry 9999 in each
        // year, so that a line which wrongly included them would be far from its expected amount.
        const struct {
            const char *ueb, *app, *tit, *cat, *intv;
            qint64 y1, y2, y3;
        } units[] = {
            {"E1", "E", "1", "01", nullptr, 1000, 1100, 1200}, {"E2", "E", "2", "01", nullptr, 200, 200, 200},
            {"E3", "E", "3", "01", nullptr, 300, 300, 300},    {"E4", "E", "4", "01", nullptr, 400, 10, 0},
            {"E5", "E", "5", "03", nullptr, 100, 0, 0},        {"E5A", "E", "5", "01", nullptr, 9999, 9999, 9999},
            {"S1", "S", "1", "01", "03", 1100, 1200, 1300},    {"S2", "S", "2", "01", "01", 100, 10, 0},
            {"S2C", "S", "2", "01", "10", 50, 0, 0},           {"S3", "S", "3", "01", "03", 150, 150, 150},
            {"S3A", "S", "3", "01", "01", 9999, 9999, 9999},
        };
        for (const auto& u : units) {
            exec(U("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODINT) VALUES (?, ?, ?, ?, ?)"),
                 {U(u.ueb), U(u.app), U(u.tit), U(u.cat), u.intv ? QVariant(U(u.intv)) : QVariant()});
            // Amounts are stored in hundredths: the 1000 euros of E1 become 100000, which is the
            // scale of the expected lines.
            exec(U("INSERT INTO CFBILANCIOPREVISIONE (ESER, APP, UEB, PREV1, PREV2, PREV3) VALUES (?, ?, ?, ?, ?, ?)"),
                 {kYear, U(u.app), U(u.ueb), u.y1 * 100, u.y2 * 100, u.y3 * 100});
        }
    }
};

TEST_F(BalanceTableDb, ParametersAreStoredPerYearAndReadBackByThePrint)
{
    // a year without parameters prints zeros
    seedBudget();
    // Nothing has been stored in CFEQUILBIL yet, so this call shows what the print gives for a
    // year without a row.
    CallResult r = views();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(value(U("SELECT PERCONERIURBANIZ + IMPAVANZOAMM + IMPAVAPPLITITII2 FROM ") + r.values.at(5)), U("0"));
    // The view must still have exactly one row, since a report reading an empty view would have no
    // zeros to print.
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM ") + r.values.at(5)), 1);

    // The texts use the Italian format and are kept in hundredths: "35,5" becomes 3550 and
    // "1.234,56" becomes 123456. Keys 0 to 4 fill the percentage, the three IMPONERIURBANIZ
    // amounts and IMPAVANZOAMM; key 18 fills IMPAVAPPLITITII2.
    r = store(QString::number(kYear), {{0, U("35,5")}, {1, U("1.234,56")}, {3, U("7")}, {4, U("100")}, {18, U("9,99")}});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    ASSERT_EQ(store(QString::number(kYear + 1), {{1, U("1")}}).result, 1);
    EXPECT_EQ(rows(U("SELECT ESER, PERCONERIURBANIZ, IMPONERIURBANIZ, IMPONERIURBANIZ1, IMPONERIURBANIZ2, IMPAVANZOAMM, IMPAVAPPLITITII2 "
                     "FROM CFEQUILBIL ORDER BY ESER")),
              (QStringList{U("2031|3550|123456|0|700|10000|999"), U("2032|0|100|0|0|0|0")}));

    // a second confirmation replaces the year's row; the following years' values are sent as they are kept
    r = store(QString::number(kYear), {{1, U("10")}, {3, U("7")}, {18, U("9,99")}});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Keys 0 and 4 were not given this time, so the percentage falls from 3550 to 0 and
    // IMPAVANZOAMM from 10000 to 0: the row is replaced whole, not merged with the old one.
    EXPECT_EQ(rows(U("SELECT PERCONERIURBANIZ, IMPONERIURBANIZ, IMPONERIURBANIZ2, IMPAVANZOAMM, IMPAVAPPLITITII2 FROM CFEQUILBIL WHERE ESER = 2031")),
              QStringList{U("0|1000|700|0|999")});
    // Still one row for 2031 and one for 2032: the second confirmation neither added a row nor
    // touched the other year.
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM CFEQUILBIL")), 2);

    // The print is called again so that its view is checked against the replaced row, not against
    // the zeros seen at the start.
    r = views();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(rows(U("SELECT ESER, IMPONERIURBANIZ, IMPONERIURBANIZ2, IMPAVAPPLITITII2 FROM ") + r.values.at(5)),
              QStringList{U("2031|1000|700|999")});
}

TEST_F(BalanceTableDb, WrongParametersAreRefusedAndNothingIsStored)
{
    // One case for each kind of refusal: a percentage just above the limit, a negative one, an
    // amount that is not a number and an empty year. Each message is only a fragment of the
    // expected text.
    const struct {
        QString year;
        QHash<int, QString> given;
        const char* message;
    } cases[] = {
        {U("2031"), {{0, U("100,01")}}, "percentuale compresa tra 0 e 100"},
        {U("2031"), {{0, U("-1")}}, "percentuale compresa tra 0 e 100"},
        {U("2031"), {{5, U("abc")}}, "Importo non valido"},
        {QString(), {}, "esercizio"},
    };
    for (const auto& c : cases) {
        const CallResult r = store(c.year, c.given);
        EXPECT_EQ(r.result, 0) << c.message;
        // The fragments are matched without regard to case, because "esercizio" may open the
        // sentence with a capital.
        EXPECT_TRUE(r.errDiag.contains(U(c.message), Qt::CaseInsensitive)) << r.errDiag.toStdString();
    }
    // Counted after all the refusals and before the accepted call below, which does store a row.
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM CFEQUILBIL")), 0);
    // The limit itself is valid, so together with the 100,01 above this fixes the bound exactly.
    EXPECT_EQ(store(U("2031"), {{0, U("100")}}).result, 1) << "100 per cent is allowed";
}

TEST_F(BalanceTableDb, TheLinesOfTheBudgetByPartAndYear)
{
    seedBudget();
    const CallResult r = views();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString v1 = r.values.at(4);
    // The order of the columns is checked as well as their names.
    EXPECT_EQ(columnsOf(v1), U("ID ORD DESCR PM NESER1 NESER2 NESER3").split(U(" ")));
    // cash advances (revenue title 5 category 01, expenditure title 3 intervention 01) count nowhere
    EXPECT_EQ(lines(v1, U(" WHERE ORD < 80")), (QStringList{U("10|+|150000|160000|170000"), U("20||100000|110000|120000"),
                                                            U("30||20000|20000|20000"), U("40||30000|30000|30000"),
                                                            U("50|-|110000|120000|130000"), U("60|-|15000|15000|15000"),
                                                            U("70|=|25000|25000|25000")}));
    EXPECT_EQ(lines(v1, U(" WHERE ORD >= 80")), (QStringList{U("80|+|50000|1000|0"), U("100||40000|1000|0"), U("105||10000|0|0"),
                                                             U("110|=|50000|1000|0"), U("111|-|10000|1000|0"),
                                                             U("112|-|5000|0|0")}));
    // the indented ranges hold only sub-lines
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM ") + v1 + U(" WHERE (ORD BETWEEN 20 AND 40 OR ORD BETWEEN 100 AND 109) AND PM IS NOT NULL")), 0);
    // the investment difference as the print computes it: line 110 less the lines after it
    EXPECT_EQ(rows(U("SELECT SUM(CASE WHEN ORD = 110 THEN NESER1 ELSE -NESER1 END), SUM(CASE WHEN ORD = 110 THEN NESER2 ELSE -NESER2 END), "
                     "SUM(CASE WHEN ORD = 110 THEN NESER3 ELSE -NESER3 END) FROM ") +
                   v1 + U(" WHERE ORD >= 110")),
              QStringList{U("35000|0|0")});
    // A description holds its languages separated by ‡. Languages without text leave separators at
    // the end, which are removed before comparing.
    static const QRegularExpression unused(U("\u2021+$"));
    EXPECT_EQ(value(U("SELECT DESCR FROM ") + v1 + U(" WHERE ORD = 70")).remove(unused), U("Differenza‡Differenz"));

    // the view belongs to the session: another session's print does not change it
    const qint64 other = body->openSession();
    exec(U("DELETE FROM CFBILANCIOPREVISIONE WHERE UEB = 'E1'"));
    const CallResult second = views("S", "N", QString::number(other));
    ASSERT_EQ(second.result, 1) << second.errDiag.toStdString();
    EXPECT_EQ(value(U("SELECT NESER1 FROM ") + second.values.at(4) + U(" WHERE ORD = 10")), U("50000"));
    // Read after the second print on purpose: a view shared between sessions would now show 50000.
    EXPECT_EQ(value(U("SELECT NESER1 FROM ") + v1 + U(" WHERE ORD = 10")), U("150000"));
}

TEST_F(BalanceTableDb, AYearWithoutBudgetHasNoLinesAndTheKindIsChecked)
{
    // No budget is seeded here, so the test relies on finding no rows for the year left by other
    // tests.
    CallResult r = views();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // No lines at all, unlike the parameters view, which gives one row of zeros for a year without
    // data.
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM ") + r.values.at(4)), 0);
    // An empty kind is refused like an unknown one: it does not fall back on "S".
    for (const char* kind : {"X", ""}) {
        r = views(kind);
        EXPECT_EQ(r.result, 0) << kind;
        // After a refusal the output may be empty or still the "?" passed in, but never the name
        // of a view. value(4) also copes with a shorter list, where at(4) would not.
        EXPECT_TRUE(r.values.value(4).isEmpty() || r.values.value(4) == U("?"));
    }
}

TEST_F(BalanceTableDb, AdjustedAmountsTakeTheChaptersWithTheirVariations)
{
    // These amounts are already in hundredths, unlike those of seedBudget. The chapters of the two
    // following years supply the second and third amounts of the lines.
    const struct {
        int id, year;
        const char *app, *tit, *cat, *intv;
        qint64 initial, up, down;
    } chapters[] = {
        {9101, kYear, "E", "1", "01", nullptr, 100000, 5000, 0}, {9102, kYear, "S", "1", "01", "03", 80000, 0, 2000},
        {9103, kYear + 1, "E", "1", "01", nullptr, 70000, 0, 0}, {9104, kYear + 2, "S", "1", "01", "03", 1000, 0, 0},
    };
    for (const auto& c : chapters)
        exec(U("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODTIT, CODCAT, CODINT, STANZINI, VARAUM, VARDIM, FLUNATANTUM) "
               "VALUES (?, ?, ?, ?, 0, 'X', ?, ?, ?, ?, ?, ?, 'N')"),
             {c.id, c.year, U(c.app), c.id, U(c.tit), U(c.cat), c.intv ? QVariant(U(c.intv)) : QVariant(), c.initial, c.up, c.down});
    // a pending budget variation, a posted one (already in VARAUM) and a reversed one
    exec(U("INSERT INTO CFVARBIL (IDVARBIL, ESER, NUMVARBIL, APP, UEB, IDCAPITOLO, VARAUM, VARDIM, DTADELIBERA, DTASTORNO) VALUES "
           "(96101, ?, 1, 'E', 'X', 9101, 3000, 0, NULL, NULL), (96102, ?, 2, 'E', 'X', 9101, 999, 0, '2031-04-01', NULL), "
           "(96103, ?, 3, 'E', 'X', 9101, 777, 0, NULL, '2031-05-01')"),
         {kYear, kYear, kYear});

    CallResult r = views("A", "N");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Each chapter counts its initial amount plus increases less decreases: 100000 + 5000 = 105000
    // for revenue and 80000 - 2000 = 78000 for expenditure, a difference of 27000. The third year
    // has only expenditure, so its difference is -1000.
    EXPECT_EQ(lines(r.values.at(4), U(" WHERE ORD IN (10, 50, 70)")),
              (QStringList{U("10|+|105000|70000|0"), U("50|-|78000|0|1000"), U("70|=|27000|70000|-1000")}));
    // Only the pending variation is added, 105000 + 3000 = 108000. Counting the posted one would
    // take its 999 twice, and the reversed 777 has no effect.
    r = views("A", "S");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(lines(r.values.at(4), U(" WHERE ORD = 10")), QStringList{U("10|+|108000|70000|0")});
}

TEST_F(BalanceTableDb, MultiYearSummariesByInterventionAndProgramme)
{
    // The first two rows differ only in the service, so the summary must merge them. In the data
    // PRG goes with the type: 1 with CO, 2 with SV and 3 with T.
    const struct {
        const char *ser, *fnz, *tit, *intv;
        int prg;
        const char* tipo;
        qint64 closed, current, y1, y2, y3;
    } services[] = {
        {"01", "01", "1", "03", 1, "CO", 10, 20, 100, 110, 120}, {"02", "01", "1", "03", 1, "CO", 1, 2, 10, 11, 12},
        {"01", "01", "1", "03", 3, "T", 11, 22, 110, 121, 132},  {"01", "01", "2", "01", 2, "SV", 0, 0, 500, 0, 0},
    };
    for (const auto& s : services)
        exec(U("INSERT INTO CFSTAMPABILRIEPPERSER (ESER, CODSER, CODFNZ, CODTIT, CODINT, PRG, TIPO, ANNOCHIUSO, ANNOCORSO, IMPCHIUSO, IMPCORSO, "
               "IMP1, IMP2, IMP3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {kYear, U(s.ser), U(s.fnz), U(s.tit), U(s.intv), s.prg, U(s.tipo), kYear - 2, kYear - 1, s.closed, s.current, s.y1, s.y2, s.y3});
    // The two CO services add up to 10 + 1 = 11 for the closed year and 100 + 10 = 110 for the
    // first one. IMPTOT adds the three budget years only, 110 + 121 + 132 = 363, without the
    // closed and current ones.
    EXPECT_EQ(rows(U("SELECT CODTIT, CODINT, PRG, TIPO, DESTIPO, ANNOCHIUSO, IMPCHIUSO, IMPCORSO, IMP1, IMP2, IMP3, IMPTOT FROM VWPRNRIEPPERINT "
                     "ORDER BY CODTIT, CODINT, PRG")),
              (QStringList{U("1|03|1|CO|Consolidato|2029|11|22|110|121|132|363"), U("1|03|3|T|Totale|2029|11|22|110|121|132|363"),
                           U("2|01|2|SV|Sviluppo|2029|0|0|500|0|0|500")}));

    // The T rows are stored beside the CO and SV rows they total, so a sum over every PRG would
    // count each amount twice.
    const struct {
        int num;
        const char *name, *tit, *intv;
        int prg;
        const char* tipo;
        qint64 y1;
    } programmes[] = {
        {1, "Amministrazione", "1", "01", 1, "CO", 100}, {1, "Amministrazione", "1", "03", 1, "CO", 50},
        {1, "Amministrazione", "1", "01", 3, "T", 150},  {1, "Amministrazione", "2", "01", 2, "SV", 400},
        {1, "Amministrazione", "2", "01", 3, "T", 400},  {2, "Istruzione", "1", "01", 1, "CO", 30},
        {2, "Istruzione", "1", "01", 3, "T", 30},
    };
    for (const auto& p : programmes)
        exec(U("INSERT INTO CFSTAMPABILSPESEPERPRG (ESER, NOMPGMITA, CODTIT, CODINT, PRG, NUMPGM, NOMPGM, NOMPGM__1, TIPO, IMP1) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {kYear, U(p.name), U(p.tit), U(p.intv), p.prg, p.num, U(p.name), U(p.name) + U(" DE"), U(p.tipo), p.y1});
    // Interventions are merged but titles stay apart: programme 1 has 100 + 50 = 150 for title 1
    // and 400 for title 2.
    EXPECT_EQ(rows(U("SELECT NUMPGM, CODTIT, PRG, TIPO, IMP1, IMPTOT FROM VWFRMCFSTAMPABILSPESEPERPRGTOT ORDER BY NUMPGM, CODTIT, PRG")),
              (QStringList{U("1|1|1|CO|150|150"), U("1|1|3|T|150|150"), U("1|2|2|SV|400|400"), U("1|2|3|T|400|400"), U("2|1|1|CO|30|30"),
                           U("2|1|3|T|30|30")}));

    const auto summary = [&](const QString& ses, int year) {
        return ExecuteCall(body->connection(), body->bodyUser(), U("PKCONTSTAMPA"), U("fnVwPRNRiepPerPrg"), {QString::number(year), ses});
    };
    // Two sessions on the same connection are enough here, since the session is an argument of the
    // call.
    const QString mine = body->sessionText(), other = QString::number(body->openSession());
    ASSERT_EQ(summary(mine, kYear).result, 1);
    // The second session asks for 2032, which has no data, after the first has printed 2031. Its
    // call must succeed and leave the rows of the first alone.
    ASSERT_EQ(summary(other, kYear + 1).result, 1);
    // The lookahead removes separators only where a column or the row ends, so the ‡ between the
    // two languages of a name stays.
    static const QRegularExpression unused(U("\u2021+(?=\\||$)"));
    // Both views hold the rows of more than one session, so each query on them must filter by
    // CODSES.
    QStringList got = rows(U("SELECT ESER, NUMPGM, NOMPGM, PRG, TIPO, IMP1, IMPTOT FROM VWPRNRIEPSPESEPERPRG WHERE CODSES = ") + mine +
                           U(" ORDER BY NUMPGM, PRG"));
    for (QString& g : got)
        g.remove(unused);
    // Here the titles are merged too: the total of programme 1 is 150 + 400 = 550. The name joins
    // NOMPGM and NOMPGM__1 as two languages.
    EXPECT_EQ(got, (QStringList{U("2031|1|Amministrazione‡Amministrazione DE|1|CO|150|150"),
                                U("2031|1|Amministrazione‡Amministrazione DE|2|SV|400|400"),
                                U("2031|1|Amministrazione‡Amministrazione DE|3|T|550|550"),
                                U("2031|2|Istruzione‡Istruzione DE|1|CO|30|30"), U("2031|2|Istruzione‡Istruzione DE|3|T|30|30")}));
    // One row per PRG over the programmes: 150 + 30 = 180, then 400, then 550 + 30 = 580. The type
    // becomes T1 for the parts and T2 for the total.
    EXPECT_EQ(rows(U("SELECT ESER, PRG, TIPO, IMP1 FROM VWPRNRIEPSPESEPERPRGTOT WHERE CODSES = ") + mine + U(" ORDER BY PRG")),
              (QStringList{U("2031|1|T1|180"), U("2031|2|T1|400"), U("2031|3|T2|580")}));
    // the other session asked another year: its rows are its own
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM VWPRNRIEPSPESEPERPRG WHERE CODSES = ") + other), 0);
    // a second print replaces the session's rows
    exec(U("DELETE FROM CFSTAMPABILSPESEPERPRG WHERE NUMPGM = 2"));
    ASSERT_EQ(summary(mine, kYear).result, 1);
    // With programme 2 gone the total drops from 580 to 550, which shows that the rows were
    // computed again.
    EXPECT_EQ(value(U("SELECT IMP1 FROM VWPRNRIEPSPESEPERPRGTOT WHERE TIPO = 'T2' AND CODSES = ") + mine), U("550"));
    // Three rows remain, one per PRG of programme 1. Had the second print added to the first,
    // there would be eight.
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM VWPRNRIEPSPESEPERPRG WHERE CODSES = ") + mine), 3);
}

} // namespace
