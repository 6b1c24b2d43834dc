// The demo body of the whole program as a clerk must find it: a balanced budget whose next year is
// approved by the cycle's functions, every chapter classified on both plans with its item where its
// unit says, figures that stay within what the stage before leaves (Figures.h), residues of the year
// before, acts dated before what they authorise, invoices whose VAT and links add up, the withholdings
// collected and paid over as the server's functions would, and posted variations on the chapters.

#include "database/budget/structure/DemoPlan.h"
#include "database/budget/structure/Figures.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/invoices/tests/XmllintCheck.h"
#include "database/tool/AllDatabases.h"
#include "testing/BodyFixture.h"
#include "testing/SqlRows.h"

#include "corvan_paths.h"

#include <QDate>
#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

class DemoBodyDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllDatabases(); }
    void SetUp() override { body = std::make_unique<corvan::testing::BodyFixture>(); }

    CallResult call(const char* package, const char* function, const QStringList& args)
    {
        return ExecuteCall(body->connection(), body->bodyUser(), L(package), L(function), args);
    }
    QString value(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? L("<null>") : v.toString();
    }
    qint64 cents(const QString& sql, const QVariantList& values = {}) { return value(sql, values).toLongLong(); }
    // Each row as "a|b|c".
    QStringList rows(const QString& sql, const QVariantList& values = {})
    {
        return corvan::testing::RowTexts(body->connection(), sql, values, QString());
    }
    // The outcomes of the plan's check of a year other than correct, with what they say.
    QStringList checkFaults(int year)
    {
        const CallResult r = call("PkContPeg", "FnCfContrBilPrev", {QString::number(year), L("N"), body->sessionText()});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return rows(L("SELECT ESITO, DESVERIFICA FROM CFCONTROLLOBILPREV WHERE CODSES = ? AND COALESCE(ESITO, 'P') <> 'P' ORDER BY IDCONTROLLO"),
                    {body->sessionCode()});
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    const int year = QDate::currentDate().year();
};

TEST_F(DemoBodyDb, EachYearBalancesAndTheCycleApprovesTheNext)
{
    for (const int y : {year - 1, year, year + 1})
        EXPECT_EQ(checkFaults(y), QStringList()) << y;
    // the year's revenue and applied surplus against its expenditure, as the balance form adds them
    const QString plan = L("SELECT CAST(COALESCE(SUM(STANZINI), 0) AS BIGINT) FROM CFCAPITOLIPEG WHERE ESER = ? AND APP = ?");
    const qint64 surplus = cents(L("SELECT CAST(SUM(CASE WHEN CODTIPOAVDISAV = 5 THEN -COALESCE(IMPPREV, 0) ELSE COALESCE(IMPPREV, 0) + "
                                   "COALESCE(APPLI, 0) END) AS BIGINT) FROM VWFRMCFDATIQUADRI WHERE ESER = ? AND CODTIPOAVDISAV <= 5"),
                                 {year});
    EXPECT_EQ(surplus, budget::kDemoAppliedSurplus);
    EXPECT_EQ(cents(plan, {year, L("E")}) + surplus, cents(plan, {year, L("S")}));
    // the current part balances by itself: titles 1 to 3 of revenue pay for title 1 of expenditure
    EXPECT_EQ(cents(L("SELECT CAST(SUM(STANZINI) AS BIGINT) FROM CFCAPITOLIPEG WHERE ESER = ? AND APP = 'E' AND CODTIT IN ('1', '2', '3')"), {year}),
              cents(L("SELECT CAST(SUM(STANZINI) AS BIGINT) FROM CFCAPITOLIPEG WHERE ESER = ? AND APP = 'S' AND CODTIT = '1'"), {year}));

    // the next year's plan confirmed, its budget generated and approved by the council
    const QString next = QString::number(year + 1);
    for (const auto& [function, args] : {std::pair{"fnConfPEG", QStringList{next, body->sessionText()}},
                                         std::pair{"fnGenerazioneBilancioDaPEG", QStringList{next, L("N"), L("E"), body->sessionText()}}}) {
        const CallResult r = call("PkContPeg", function, args);
        ASSERT_EQ(r.result, 1) << function << ": " << r.errDiag.toStdString();
    }
    const QString council = QStringLiteral("20/12/%1").arg(year);
    const CallResult approved = call("PkContPeg", "fnApprovBil", {council, L("51"), council, L("51"), body->sessionText()});
    ASSERT_EQ(approved.result, 1) << approved.errDiag.toStdString();
    EXPECT_EQ(value(L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ANNOAPPBIL'")), next);
}

// The year before is closed as a real body's: formed and approved, its cash at 1 January recorded,
// a result that covers the surplus the year applies, split by kind as the year's surplus form shows
// it. The year formed as a new clerk forms it starts from the cash the year before left, and its
// result adds up by hand from the financial table's lines.
TEST_F(DemoBodyDb, TheYearBeforeIsClosedAndTheYearsAccountAddsUp)
{
    const QString before = QString::number(year - 1);
    EXPECT_EQ(value(L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCONSCHIUSO'")), before);
    EXPECT_EQ(value(L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'FLAGEURO'")), L("S")) << "the account prints cents";
    EXPECT_GT(cents(L("SELECT COUNT(*) FROM CFSTAMPACONSS WHERE ESER = ?"), {year - 1}), 0);
    const qint64 result = cents(L("SELECT AVANZO - DISAVANZO FROM VWFRMCALCAVDISAV WHERE ESER = ?"), {year - 1});
    EXPECT_GE(result, budget::kDemoAppliedSurplus);
    EXPECT_EQ(cents(L("SELECT CAST(SUM(IMPGEST) AS BIGINT) FROM VWFRMCFDATIQUADRI WHERE ESER = ? AND CODTIPOAVDISAV BETWEEN 1 AND 4"), {year}), result);
    EXPECT_EQ(rows(L("SELECT CODTIPOAVDISAV FROM VWFRMCFDATIQUADRI WHERE ESER = ? AND DISPGEST < 0"), {year}), QStringList()) << "nothing short";
    const qint64 left = cents(L("SELECT IMPCASSAFINE FROM VWPRNQUADRGENRIASFIN WHERE ESER = ?"), {year - 1});
    EXPECT_EQ(cents(L("SELECT IMPORTO FROM CFSALDICASSA WHERE ESER = ?"), {year}), left);

    for (const char* fn : {"fnPRNConsEntr", "fnPRNConsSpese"}) {
        const CallResult r = call("PKSTAMPECHIUSURA", fn, {QString::number(year), QStringLiteral("31/12/%1").arg(year), L("1")});
        ASSERT_EQ(r.result, 1) << fn << ": " << r.errDiag.toStdString();
    }
    const QStringList table = rows(L("SELECT IMPCASSA, IMPRESRISC + IMPCOMPRISC, IMPRESMAND + IMPCOMPMAND, IMPCASSAFINE, PAGAZIONIESECNREG, "
                                     "IMPRESRIPE + IMPCOMPRIPE, IMPRESRIPS + IMPCOMPRIPS, RISULTATO FROM VWPRNQUADRGENRIASFIN WHERE ESER = ?"),
                                   {year})
                                  .value(0)
                                  .split(QLatin1Char('|'));
    ASSERT_EQ(table.size(), 8);
    const auto at = [&](int i) { return table.at(i).toLongLong(); };
    EXPECT_EQ(at(0), left);
    EXPECT_EQ(at(3), at(0) + at(1) - at(2));
    EXPECT_EQ(at(7), at(3) - at(4) + at(5) - at(6));
    EXPECT_EQ(cents(L("SELECT IMPORTO FROM VWPRNRIEPGENAVDIS WHERE ESER = ? AND FLAVDISAV = ?"), {year, at(7) >= 0 ? L("A") : L("D")}),
              at(7) >= 0 ? at(7) : -at(7));
}

TEST_F(DemoBodyDb, EveryChapterIsClassifiedOnBothPlans)
{
    const QString years = L("c.ESER BETWEEN ? AND ?");
    const QVariantList range{year - 1, year + 1};
    EXPECT_EQ(cents(L("SELECT COUNT(*) FROM CFCAPITOLIPEG c WHERE ") + years, range), 3 * qint64(std::size(budget::kDemoChapters)));
    // the traditional unit of the chapter's side, title and category, the harmonised one of its side
    EXPECT_EQ(rows(L("SELECT c.APP, c.CAP, c.ART, c.ESER FROM CFCAPITOLIPEG c LEFT JOIN CFANAGRAFICAUEB u ON u.UEB = c.UEB "
                     "LEFT JOIN CFANAGRAFICAUEB118 h ON h.UEB118 = c.UEB118 WHERE ") + years +
                       L(" AND (u.UEB IS NULL OR u.APP <> c.APP OR u.CODTIT <> c.CODTIT OR u.CODCAT <> c.CODCAT OR h.UEB118 IS NULL "
                         "OR h.APP <> c.APP OR c.CODCDR IS NULL)"),
                   range),
              QStringList());
    // the item of the financial plan is one the unit admits, of the fifth level, and its code follows
    // the unit: the macro-aggregate's digits (U.1.03 under 103), the category's (E.1.01.01.06 under
    // 1010106); the traditional title is the harmonised one (its services for third parties are 9 and 7)
    QSqlQuery q = SqlRunner(body->connection())
                      .query(L("SELECT c.APP, c.CAP, c.ART, c.ESER, c.CODTIT, c.IDDESPFIN, c.CODESTESO, p.NUMLIVELLO, a.UEB118, t.CODICE, "
                               "k.CODICE, k.TIPO FROM CFCAPITOLIPEG c LEFT JOIN CFPIANOFIN118 p ON p.IDDESPFIN = c.IDDESPFIN "
                               "LEFT JOIN CFUEB118PIANOFIN a ON a.UEB118 = c.UEB118 AND a.IDDESPFIN = c.IDDESPFIN "
                               "JOIN CFANAGRAFICAUEB118 h ON h.UEB118 = c.UEB118 JOIN CFCLASSIF118 t ON t.ID = CASE WHEN h.APP = 'S' THEN h.IDCLASS3 ELSE h.IDCLASS1 END "
                               "JOIN CFCLASSIF118 k ON k.ID = COALESCE(h.IDCLASS4, h.IDCLASS3) WHERE ") + years,
                             range);
    int seen = 0;
    while (q.next()) {
        ++seen;
        const QString chapter = QStringLiteral("%1 %2/%3 %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                                  q.value(3).toString());
        const QString item = q.value(5).toString(), digits = item.mid(1);
        EXPECT_EQ(q.value(7).toInt(), 5) << chapter.toStdString();
        EXPECT_FALSE(q.value(8).isNull()) << chapter.toStdString() << ": the unit does not admit " << item.toStdString();
        const QString code = q.value(10).toString();
        const QString expected = q.value(0).toString() == QLatin1String("S") ? code : QString(code).remove(QRegularExpression(L("0+$")));
        EXPECT_TRUE(digits.startsWith(expected)) << chapter.toStdString() << ": " << item.toStdString() << " under " << code.toStdString();
        EXPECT_EQ(q.value(6).toString().remove(QLatin1Char('.')), item) << chapter.toStdString();
        const QString harmonised = q.value(9).toString(), traditional = q.value(4).toString();
        const QString mapped = q.value(0).toString() == QLatin1String("S") ? (traditional == QLatin1String("4") ? L("7") : traditional)
                                                                           : (traditional == QLatin1String("6") ? L("9") : traditional);
        EXPECT_EQ(mapped, harmonised) << chapter.toStdString();
    }
    EXPECT_EQ(seen, 3 * int(std::size(budget::kDemoChapters)));
    // the chapter the new clerk found under the wrong macro-aggregate
    EXPECT_EQ(rows(L("SELECT k.CODICE, m.CODICE FROM CFCAPITOLIPEG c JOIN CFANAGRAFICAUEB118 h ON h.UEB118 = c.UEB118 "
                     "JOIN CFCLASSIF118 k ON k.ID = h.IDCLASS4 JOIN CFCLASSIF118 m ON m.ID = h.IDCLASS1 "
                     "WHERE c.ESER = ? AND c.CAP = 1300 AND c.ART = 2"),
                   {year}),
              QStringList{L("103|4")});
}

TEST_F(DemoBodyDb, TheFiguresStayWithinWhatTheStageBeforeLeaves)
{
    using figures::Side;
    for (const Side side : {Side::Expenditure, Side::Revenue}) {
        const QString app = side == Side::Revenue ? L("E") : L("S");
        // no chapter committed or assessed beyond its appropriation, and something on most of them
        EXPECT_EQ(rows(L("SELECT c.CAP, c.ART, c.ESER FROM CFCAPITOLIPEG c WHERE c.APP = ? AND ") + figures::Available(side, L("c")) +
                           L(" < 0"),
                       {app}),
                  QStringList());
        EXPECT_GE(cents(L("SELECT COUNT(DISTINCT fm.IDCAPITOLO) FROM ") + figures::TablesOf(side).head + L(" fm JOIN CFCAPITOLIPEG c ON "
                                                                                                           "c.IDCAPITOLO = fm.IDCAPITOLO WHERE c.ESER = ?"),
                        {year}),
                  side == Side::Revenue ? 10 : 20);
        // no movement ordered (collected) beyond what it is worth
        const figures::SideTables& t = figures::TablesOf(side);
        EXPECT_EQ(rows(L("SELECT m.%1 FROM %2 m WHERE m.DTAANN IS NULL AND %3 > %4")
                           .arg(t.key, t.head, figures::Ordered(side, L("m")), figures::Committed(side, L("m")))),
                  QStringList());
    }
    // the details: none liquidated beyond itself, no liquidation ordered beyond itself
    EXPECT_EQ(rows(L("SELECT d.IDIMP, d.NUMDETTIMP FROM CFDETTIMPEGNI d WHERE d.IMPINI < (SELECT COALESCE(SUM(x.IMPINI), 0) FROM "
                     "CFDETTLIQUIDAZIONI x JOIN CFLIQUIDAZIONI l ON l.IDLIQ = x.IDLIQ WHERE l.DTAANN IS NULL AND x.IDIMP = d.IDIMP "
                     "AND x.NUMDETTIMP = d.NUMDETTIMP)")),
              QStringList());
    EXPECT_EQ(rows(L("SELECT l.IDLIQ FROM CFLIQUIDAZIONI l WHERE l.IMPINI < (SELECT COALESCE(SUM(o.IMPINI), 0) FROM CFMANDATI o "
                     "WHERE o.IDLIQ = l.IDLIQ AND o.DTAANN IS NULL) OR l.IMPINI <> (SELECT SUM(x.IMPINI) FROM CFDETTLIQUIDAZIONI x "
                     "WHERE x.IDLIQ = l.IDLIQ)")),
              QStringList());
    // a head is what its details share out
    for (const auto& [head, detail, key] : {std::tuple{"CFIMPEGNI", "CFDETTIMPEGNI", "IDIMP"}, {"CFACCERTAMENTI", "CFDETTACCERTAMENTI", "IDACC"},
                                            {"CFMANDATI", "CFDETTMANDATI", "IDMAND"}, {"CFREVERSALI", "CFDETTREVERSALI", "IDREV"}})
        EXPECT_EQ(rows(QStringLiteral("SELECT h.%3 FROM %1 h WHERE EXISTS (SELECT 1 FROM %2 x WHERE x.%3 = h.%3) AND h.IMPINI <> "
                                      "(SELECT SUM(x.IMPINI) FROM %2 x WHERE x.%3 = h.%3)")
                           .arg(L(head), L(detail), L(key))),
                  QStringList())
            << head;
    // the residues of the year before: the road repair's and December's waste, the waste tax still due
    const QString start = QStringLiteral("'%1-01-01'").arg(year);
    const auto residue = [&](Side side, const char* app, int cap) {
        return cents(L("SELECT COALESCE((") + figures::ChapterResidues(side, L("c"), start) +
                         L("), 0) FROM CFCAPITOLIPEG c WHERE c.ESER = ? AND c.APP = ? AND c.CAP = ? AND c.ART = 1"),
                     {year, L(app), cap});
    };
    EXPECT_EQ(residue(Side::Expenditure, "S", 1520), 800000);
    EXPECT_EQ(residue(Side::Expenditure, "S", 1610), 3375000);
    EXPECT_EQ(residue(Side::Revenue, "E", 30), 2500000);
    // every movement in its own year, dated on or after its act
    for (const auto& [table, date] : {std::pair{"CFIMPEGNI", "DTAIMP"}, {"CFLIQUIDAZIONI", "DTALIQ"}, {"CFMANDATI", "DTAMAND"},
                                      {"CFACCERTAMENTI", "DTAACC"}, {"CFREVERSALI", "DTAREV"}}) {
        EXPECT_EQ(rows(QStringLiteral("SELECT m.ESER, m.%2 FROM %1 m LEFT JOIN CFATTI a ON a.IDATTO = m.IDATTO WHERE a.IDATTO IS NULL "
                                      "OR a.DTAATTO > m.%2 OR SUBSTR(m.%2, 1, 4) <> CAST(m.ESER AS VARCHAR(4))")
                           .arg(L(table), L(date))),
                  QStringList())
            << table;
    }
}

TEST_F(DemoBodyDb, InvoicesWithholdingsAndVariationsAddUp)
{
    // the VAT of each line at its rate, the total the lines' sum, the withheld the withholdings' sum
    EXPECT_GE(cents(L("SELECT COUNT(*) FROM CIFATTURE")), 20);
    EXPECT_EQ(rows(L("SELECT f.IDFATT FROM CIFATTURE f WHERE f.IMPFATT <> (SELECT SUM(r.IMPONIBILE + r.IMPOSTA) FROM CIFATTALIQ r "
                     "WHERE r.IDFATT = f.IDFATT) OR COALESCE(f.IMPRIT, 0) <> (SELECT COALESCE(SUM(w.IMPRIT), 0) FROM CIDETTRIT w "
                     "WHERE w.IDFATT = f.IDFATT) OR EXISTS (SELECT 1 FROM CIFATTALIQ r JOIN CIALIQUOTE a ON a.IDALIQ = r.IDALIQ "
                     "WHERE r.IDFATT = f.IDFATT AND r.IMPOSTA <> CAST(ROUND(r.IMPONIBILE * CAST(a.ALIQ AS NUMERIC(9,4)) / 100.0) AS BIGINT))")),
              QStringList());
    // linked for their whole amount, to movements of their own creditor
    EXPECT_EQ(rows(L("SELECT f.IDFATT FROM CIFATTURE f WHERE f.IMPFATT <> (SELECT SUM(x.IMPFIN) FROM CFFATFIN x WHERE x.IDFATT = f.IDFATT) "
                     "OR EXISTS (SELECT 1 FROM CFFATFIN x WHERE x.IDFATT = f.IDFATT AND x.IDCREDDEB <> f.IDCREDDEB)")),
              QStringList());

    // every withholding of an order collected, and what was collected by mid-May paid over: the
    // server's functions find nothing left to do
    const QStringList withheld = rows(L("SELECT DISTINCT r.IDMAND FROM CFDETTRIT r JOIN CFMANDATI m ON m.IDMAND = r.IDMAND WHERE m.DTAANN IS NULL"));
    EXPECT_GE(withheld.size(), 20);
    for (const QString& order : withheld) {
        const CallResult r = call("pkRitenute", "fnRevDaRit", {order, L("1"), QStringLiteral("31/12/%1").arg(year), body->sessionText()});
        EXPECT_EQ(r.result, 0) << order.toStdString();
        EXPECT_TRUE(r.errDiag.contains(L("già tutte in reversali"))) << r.errDiag.toStdString();
    }
    EXPECT_EQ(rows(L("SELECT d.IDREV FROM CFDETTREVERSALI d JOIN CFREVERSALI v ON v.IDREV = d.IDREV WHERE d.IDMAND IS NOT NULL "
                     "AND d.IDMANDDAREV IS NULL AND v.DTAREV < ?"),
                   {QStringLiteral("%1-04-30").arg(year)}),
              QStringList());
    EXPECT_GT(cents(L("SELECT COUNT(*) FROM CFDETTREVERSALI WHERE IDMANDDAREV IS NOT NULL")), 10);

    // the variations posted: on each chapter what they changed, the budget's balanced
    for (const char* table : {"CFVARBIL", "CFVARPEG"})
        EXPECT_EQ(cents(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DTADELIBERA IS NOT NULL AND DTASTORNO IS NULL").arg(L(table))) > 0, true)
            << table;
    EXPECT_EQ(rows(L("SELECT c.IDCAPITOLO FROM CFCAPITOLIPEG c WHERE COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0) <> "
                     "(SELECT COALESCE(SUM(COALESCE(v.VARAUM, 0) - COALESCE(v.VARDIM, 0)), 0) FROM CFVARBIL v WHERE v.IDCAPITOLO = c.IDCAPITOLO) + "
                     "(SELECT COALESCE(SUM(COALESCE(v.VARAUM, 0) - COALESCE(v.VARDIM, 0)), 0) FROM CFVARPEG v WHERE v.IDCAPITOLO = c.IDCAPITOLO)")),
              QStringList());
    EXPECT_EQ(cents(L("SELECT CAST(SUM(CASE WHEN APP = 'E' THEN 1 ELSE -1 END * (COALESCE(VARAUM, 0) - COALESCE(VARDIM, 0))) AS BIGINT) FROM CFVARBIL")), 0);

    // the options of the electronic invoices
    for (const char* option : {"PARTIVAENTE", "CODFISCENTE", "INDENTE", "FATACQPATHXML", "FATVENPATHXML", "FATXSL", "FATECXSL"})
        EXPECT_NE(value(L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = ?"), {L(option)}), L("<null>")) << option;

    // an invoice the clerk finds in the working year paid a variation and both maintenances of an asset
    const QString paid = L("SELECT f.IDFATT FROM CIFATTURE f WHERE f.FLACQVEN = 'A' AND SUBSTR(f.DTAREG, 1, 4) = ? AND EXISTS (%1)");
    const QString working = QString::number(QDate::currentDate().year());
    for (const char* works : {"SELECT 1 FROM PIVARIAZBENI v WHERE v.IDFATT = f.IDFATT AND v.IDBENEMOBILE IS NOT NULL",
                              "SELECT 1 FROM PIDETTMANUTORD d JOIN PIMANUTORD m ON m.IDMANUTORD = d.IDMANUTORD WHERE d.IDFATT = f.IDFATT",
                              "SELECT 1 FROM PIMANUTSTR m WHERE m.IDFATT = f.IDFATT"})
        EXPECT_EQ(rows(paid.arg(L(works)), {working}).size(), 1) << works;
}

TEST_F(DemoBodyDb, EverySaleInvoiceExportsValidForTheOfficialSchema)
{
    const QStringList sales = rows(L("SELECT IDFATT FROM CIFATTURE WHERE FLACQVEN = 'V' AND DTAANN IS NULL ORDER BY IDFATT"));
    ASSERT_FALSE(sales.isEmpty());
    QMap<QString, QByteArray> files;
    for (const QString& id : sales) {
        SCOPED_TRACE(id.toStdString());
        const CallResult lock = call("pkIVAFatt", "fnCIFattureRLkDph",
                                     {id, body->sessionText(), value(L("SELECT TMSLOCK FROM CIFATTURE WHERE IDFATT = ?"), {id}), L("?")});
        ASSERT_EQ(lock.result, 1) << lock.errDiag.toStdString();
        const CallResult r = call("pkIVAFattAliqRit", "fnExpXmlFattV", {id, L("/srv/fatture"), QString(), body->sessionText(), L("?"), L("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        QByteArray file;
        for (const QString& line : corvan::testing::RowTexts(body->connection(),
                                                              L("SELECT COALESCE(TRACCIATO, '') || COALESCE(TRACCIATO1, '') FROM CTTRACCIATI WHERE INDTRAC = 'XV' AND CODSES = ? "
                                                                "ORDER BY NUM, NUMDETT, CODORD"),
                                                              {body->sessionCode()}, QString()))
            file += line.toUtf8() + "\r\n";
        SqlRunner(body->connection()).exec(L("DELETE FROM CTTRACCIATI WHERE CODSES = ?"), {body->sessionCode()});
        files.insert(r.values.value(4), file);
        EXPECT_EQ(call("pkIVAFatt", "fnCIFattureRls", {id, body->sessionText()}).result, 1);
    }
    EXPECT_EQ(files.size(), sales.size());
    EXPECT_EQ(corvan::db::testing::XmllintVerdict(QDir(CorvanPath(CORVAN_SOURCE_DIR)).filePath(L("invoices/schemas")), files), QString());
}

} // namespace
