// The statements the office corrects before printing, on the engine of the run: written from a
// year's harmonised rows, then changed row by row under this session's lock, which the update
// releases; another session is refused while the row is locked, a refused update leaves the row as
// it was, and a row that may not be changed is refused. The fund is set aside again for every
// formed year from the five years of collections before it.

#include "database/final_accounts/tests/FinalAccountsDbFixture.h"
#include "database/final_accounts/FormationInternal.h"
#include "database/engine/Sql.h"

#include <tuple>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

class Preparation118Db : public corvan::db::testing::FinalAccountsDbTest {
protected:
    void SetUp() override
    {
        FinalAccountsDbTest::SetUp();
        SqlRunner sql(body->connection());
        // two revenue types carrying residues forward, current expenditure and a repayment
        sql.exec(L("INSERT INTO CFCONSE118 (ESER, UEB, UEB118, CAP, ART, CODTIT, CODTIP, DESTIP, IMPACC, IMPRESRISC, IMPCOMPRISC, "
                   "IMPRESPRECRIP, IMPRESCOMPRIP, IMPRESTOTRIP) VALUES "
                   "(2013, '101', '10101', 1, 1, 1, 101, 'Imposte', 90000, 1000, 60000, 4000, 30000, 34000), "
                   "(2013, '101', '10101', 2, 1, 1, 101, 'Imposte', 10000, 0, 10000, 0, 0, 0), "
                   "(2013, '301', '30100', 3, 1, 3, 301, 'Vendita di beni', 20000, 0, 15000, 2000, 5000, 7000)"));
        sql.exec(L("INSERT INTO CFCONSS118 (ESER, UEB, UEB118, CAP, ART, CODTIT, IMPIMP, IMPRESPAG, IMPCOMPPAG, IMPRESPRECRIP, IMPRESCOMPRIP) "
                   "VALUES (2013, '1', '1', 101, 1, 1, 70000, 500, 50000, 1500, 20000), (2013, '4', '4', 102, 1, 4, 10000, 0, 10000, 0, 0)"));
        formation::WritePreparation118(sql, 2013);
    }
    CallResult call(const char* fn, const QStringList& args) { return FinalAccountsDbTest::call("PKSTAMPECHIUSURA", fn, args); }
    QString stamp(const char* table, const char* where)
    {
        return rows(QStringLiteral("SELECT TMSLOCK FROM %1 WHERE ESER = 2013 AND %2").arg(L(table), L(where)).toUtf8().constData()).value(0);
    }
};

TEST_F(Preparation118Db, TheYearsRowsAreWrittenFromItsHarmonisedAccount)
{
    EXPECT_EQ(rows("SELECT UEB118, ID, DES, IMPRESCORR, IMPRESPREC, IMPTOTRES, IMPFONDO, FLMODIFICAB FROM VWPRNCFCONSFSC118 WHERE ESER = 2013 "
                   "ORDER BY UEB118"),
              (QStringList{L("10101|1|Imposte|30000|4000|34000|0|S"), L("30100|2|Vendita di beni|5000|2000|7000|0|S")}));
    // current revenue 1.200,00 against current expenditure 700,00 and repayments 100,00
    EXPECT_EQ(rows("SELECT NUMRIGA, SEGNO, IMPORTO FROM VWPRNCFCONSEQBIL118 WHERE ESER = 2013 ORDER BY NUMRIGA"),
              (QStringList{L("1|+|120000"), L("2|-|70000"), L("3|-|10000"), L("4|=|40000")}));
    // no cash at 1 January; collected 10,00 + 850,00, paid 5,00 + 600,00: 255,00 at 31 December; residues
    // 60,00 + 350,00 against 15,00 + 200,00: a result of 255,00 + 410,00 - 215,00
    EXPECT_EQ(rows("SELECT NUMRIGA, IMPRES, IMPCOMP, IMPTOT FROM VWPRNCFCONSRISAMM118 WHERE ESER = 2013 ORDER BY NUMRIGA"),
              (QStringList{L("1|0|0|0"), L("2|1000|85000|86000"), L("3|500|60000|60500"), L("4|0|0|25500"), L("5|0|0|0"),
                           L("6|6000|35000|41000"), L("7|1500|20000|21500"), L("8|5000|40000|45000")}));
}

TEST_F(Preparation118Db, ARowChangesOnlyUnderThisSessionsLockWhichTheUpdateReleases)
{
    const QString me = body->sessionText();
    const QString other = QString::number(body->openSession(L("ADMIN"), L("PC02")));
    // per statement: its lock, update and release, the row's key, the update's amounts and what the row then holds
    const struct {
        const char *entity, *table, *where, *columns;
        QStringList key, amounts;
        const char* after;
    } cases[] = {
        {"CFCons118FSC", "CFCONS118FSC", "UEB118 = '10101' AND NUMRIGA = 1", "IMPMINIMO, IMPFONDO, PERCACCANT", {L("2013"), L("10101"), L("1")},
         {L("1200,50"), L("1500,00"), L("25,5")}, "120050|150000|25.5"},
        {"CFCons118EqBil", "CFCONS118EQBIL", "NUMRIGA = 2", "IMPORTO", {L("2013"), L("2")}, {L("-710,00")}, "-71000"},
        {"CFCons118RisAmm", "CFCONS118RISAMM", "NUMRIGA = 8", "IMPTOT", {L("2013"), L("8")}, {L("451,00")}, "45100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entity);
        const QString fn = L("fn") + L(c.entity);
        const auto run = [&](const char* op, const QStringList& args) { return call((fn + L(op)).toUtf8().constData(), args); };
        const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE ESER = 2013 AND %3").arg(L(c.columns), L(c.table), L(c.where));
        const QStringList before = rows(select.toUtf8().constData());
        // without the lock the update is refused and the row stays
        EXPECT_EQ(run("Upd", c.key + c.amounts + QStringList{me}).result, 0);
        EXPECT_EQ(rows(select.toUtf8().constData()), before);
        ASSERT_EQ(run("RLkDph", c.key + QStringList{me, stamp(c.table, c.where), QString()}).result, 1);
        const CallResult refused = run("RLkDph", c.key + QStringList{other, stamp(c.table, c.where), QString()});
        EXPECT_EQ(refused.result, 0);
        EXPECT_FALSE(refused.errDiag.isEmpty());
        ASSERT_EQ(run("Upd", c.key + c.amounts + QStringList{me}).result, 1);
        EXPECT_EQ(rows(select.toUtf8().constData()), QStringList{L(c.after)});
        // the update released the row: the other session may lock it now, and release it
        ASSERT_EQ(run("RLkDph", c.key + QStringList{other, stamp(c.table, c.where), QString()}).result, 1);
        EXPECT_EQ(run("Rls", c.key + QStringList{other}).result, 1);
    }
    // a row the formation marked fixed is refused
    SqlRunner(body->connection()).exec(L("UPDATE CFCONS118EQBIL SET FLMODIFICAB = 'N' WHERE ESER = 2013 AND NUMRIGA = 4"));
    ASSERT_EQ(call("fnCFCons118EqBilRLkDph", {L("2013"), L("4"), me, stamp("CFCONS118EQBIL", "NUMRIGA = 4"), QString()}).result, 1);
    EXPECT_EQ(call("fnCFCons118EqBilUpd", {L("2013"), L("4"), L("1,00"), me}).result, 0);
    EXPECT_EQ(rows("SELECT IMPORTO FROM CFCONS118EQBIL WHERE ESER = 2013 AND NUMRIGA = 4"), QStringList{L("40000")});
}

TEST_F(Preparation118Db, TheFundIsSetAsideAgainForEveryYearFromTheFiveYearsBeforeIt)
{
    SqlRunner sql(body->connection());
    // the taxes' unit is of a typology; the sales' unit has no history at all
    sql.exec(L("INSERT INTO CFANAGRAFICAUEB118 (UEB118, APP, IDCLASS1, IDCLASS2) VALUES ('10101', 'E', 90001, 90002)"));
    // collected over assessed by year of the taxes: 2007 nothing, 2011 60 %, 2012 80 % (an annulled order counts for nothing)
    const struct {
        int year;
        qint64 assessed, collected;
    } history[] = {{2007, 100000, 0}, {2011, 100000, 60000}, {2012, 50000, 40000}};
    int id = 98000;
    for (const auto& h : history) {
        ++id;
        sql.exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, UEB118, STANZINI, TMSLOCK) "
                   "VALUES (?, ?, 'E', 1, 1, '101', '10101', 0, 'T')"),
                 {id, h.year});
        sql.exec(L("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, IDCAPITOLO, IMPINI) VALUES (?, ?, 1, ?, ?)"), {id, h.year, id, h.assessed});
        sql.exec(L("INSERT INTO CFDETTACCERTAMENTI (IDACC, NUMDETTACC, IMPINI) VALUES (?, 1, ?)"), {id, h.assessed});
        for (const auto& [order, amount, annulled] : {std::tuple{id, h.collected, false}, std::tuple{id + 500, qint64(30000), true}}) {
            sql.exec(L("INSERT INTO CFREVERSALI (IDREV, ESER, NUMREV, IDACC, IDCAPITOLO, IMPINI, DTAANN) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {order, h.year, order, id, id, amount, annulled ? QVariant(L("2000-01-01")) : QVariant()});
            sql.exec(L("INSERT INTO CFDETTREVERSALI (IDREV, NUMDETTREV, IDACC, NUMDETTACC, IMPINI) VALUES (?, 1, ?, 1, ?)"), {order, id, amount});
        }
    }
    // an older formed year, and a fund the office typed for the sales
    sql.exec(L("INSERT INTO CFCONS118FSC (ESER, UEB118, NUMRIGA, ID, DES, IMPTOTRES, IMPMINIMO, IMPFONDO, PERCACCANT, FLMODIFICAB, TMSLOCK) "
               "VALUES (2012, '10101', 1, 1, 'Imposte', 20000, 0, 0, 0, 'S', 'T')"));
    sql.exec(L("UPDATE CFCONS118FSC SET IMPFONDO = 5000 WHERE ESER = 2013 AND UEB118 = '30100'"));
    // the demo body's own formed year aside
    const char* fund = "SELECT ESER, UEB118, IMPTOTRES, IMPMINIMO, IMPFONDO, CAST(ROUND(PERCACCANT * 100) AS INTEGER) FROM CFCONS118FSC "
                       "WHERE ESER <= 2013 ORDER BY ESER, UEB118";
    const QStringList before = rows(fund);
    const QString me = body->sessionText();

    // a year without a formed account, and a row another session holds, change nothing
    EXPECT_EQ(call("fnGenerazCons118FSC", {L("2014"), me}).result, 0);
    const QString other = QString::number(body->openSession(L("ADMIN"), L("PC02")));
    ASSERT_EQ(call("fnCFCons118FSCRLkDph", {L("2012"), L("10101"), L("1"), other, L("T"), QString()}).result, 1);
    const CallResult held = call("fnGenerazCons118FSC", {L("2013"), me});
    EXPECT_EQ(held.result, 0);
    EXPECT_FALSE(held.errDiag.isEmpty());
    EXPECT_EQ(rows(fund), before);
    ASSERT_EQ(call("fnCFCons118FSCRls", {L("2012"), L("10101"), L("1"), other}).result, 1);

    const CallResult done = call("fnGenerazCons118FSC", {L("2013"), me});
    ASSERT_EQ(done.result, 1) << done.errDiag.toStdString();
    // 2013 averages 60 % and 80 %: 30 % set aside; 2012 averages 0 % and 60 %: 70 %; the typed fund stands
    EXPECT_EQ(rows(fund), (QStringList{L("2012|10101|20000|14000|14000|7000"), L("2013|10101|34000|10200|10200|3000"),
                                       L("2013|30100|7000|0|5000|7143")}));
}

} // namespace
