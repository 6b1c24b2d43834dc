// The content lines of the account's certificates on the engine of the run: each row kind of each
// function over a few formed rows (a level's detail and total, a total of nothing, the line after the
// grand total), the special statements by their flag, what is refused, two sessions that each read
// their own lines, and the summaries by title joined with the year's result.

#include "database/final_accounts/tests/FinalAccountsDbFixture.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/final_accounts/FinalAccountsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "testing/BodyFixture.h"
#include "testing/SqlRows.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

// Calls the pkStampeXML functions over five formed rows for 2013 and compares the XML they leave
// with exact text. SetUp inserts the rows with amounts in hundredths, so 99500 must come out as
// 995,00. The helper lines() makes a call, takes a view name from the last returned value and
// selects RIGAXML from that view; a refusal comes back as a string list too, so one table of cases
// covers both outcomes. Amounts() builds the expected elements from the tag lists. The second test
// keeps the view names to read a session's lines again after other calls.
QString L(const char* s) { return QString::fromUtf8(s); }

// Pairs tags and values by position, so values must hold at least as many entries as tags. %1
// stands twice in the pattern, which closes each element with the name that opened it.
QString Amounts(const std::vector<const char*>& tags, const std::vector<const char*>& values)
{
    QString out;
    for (size_t i = 0; i < tags.size(); ++i)
        out += L("<%1>%2</%1>").arg(L(tags[i]), L(values[i]));
    return out;
}

// The order is part of what is tested, because the expected line is one string. Each list has
// fourteen tags, and the value lists in the cases follow them position by position.
const std::vector<const char*> kRevenue{"ResiduiIniziali", "PrevisioniDefinitive", "TotalePrevisioni", "RiscossioniRS", "RiscossioniCP",
                                         "RiscossioniT", "ResiduiDaRiportareRS", "ResiduiDaRiportareCP", "ResiduiDaRiportareT", "AccertamentiRS",
                                         "AccertamentiCP", "AccertamentiT", "MaggioriMinoriRS", "MaggioriMinoriCP"};
const std::vector<const char*> kExpenditure{"ResiduiConservati", "StanziamentiDefinitivi", "GestioneResidui", "GestioneCompetenzaTotale",
                                             "GestioneCompetenzaDiCui", "PagamentiRS", "PagamentiCP", "PagamentiT", "ResiduiDaRiportareRS",
                                             "ResiduiDaRiportareCP", "ResiduiDaRiportareT", "ResiduiInsussistenti", "ResiduiPrescritti",
                                             "EconomieDiCompetenza"};

class CertificateViewsDb : public corvan::db::testing::FinalAccountsDbTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the inserts below need the connection of body, which
        // this class does not prepare itself.
        FinalAccountsDbTest::SetUp();
        // two resources of one category (one of them twice), and two interventions of one service,
        // the second flagged as a function the region delegated
        revenue(1, "1", "02", "1020", 100000, 30000, -500);
        // Resource 1010 goes in after 1020, so the expected code order differs from the order of
        // insertion. Its two chapters add up to 750,00 of competence and, with the 12,00 of
        // difference, to 762,00 assessed.
        revenue(2, "1", "02", "1010", 50000, 50000, 0);
        revenue(3, "1", "02", "1010", 25000, 0, 1200);
        // Intervention 03 likewise precedes 01. Only the second row carries the delegated flag S,
        // which is what separates the D statement from the ordinary one.
        expenditure(1, "1", "01", "02", "03", 80000, 20000, "N");
        expenditure(2, "1", "01", "02", "01", 40000, 40000, "S");
    }
    // Derives the remaining figures from three: assessed is competence plus difference, and the
    // residue is that less the collected. For resource 1020, 100000 with a difference of -500
    // gives 99500 assessed, and less 30000 collected leaves 69500.
    void revenue(int cap, const char* tit, const char* cat, const char* ris, qint64 competence, qint64 collected, qint64 difference)
    {
        // The residue columns are fixed at 0, so each total must equal its competence figure. The
        // difference is stored both as an absolute value and with its sign; the title total of
        // 7,00 (-5,00 plus 12,00) can only come from the signed one, since absolute values would
        // give 17,00.
        SqlRunner(body->connection())
            .exec(L("INSERT INTO CFSTAMPACONSE (ESER, UEB, CODTIT, CODCAT, CODRIS, CAP, ART, IMPRESBIL, IMPCOMPBIL, IMPTOTBIL, IMPRESRISC, "
                    "IMPCOMPRISC, IMPTOTRISC, IMPRESRIP, IMPCOMPRIP, IMPTOTRIP, IMPRESACC, IMPCOMPACC, IMPTOTACC, IMPMAGGMINRES, IMPMAGGMINCOMP, "
                    "IMPMAGGMINRESSEGN, IMPMAGGMINCOMPSEGN) VALUES (2013, ?, ?, ?, ?, ?, 1, 0, ?, ?, 0, ?, ?, 0, ?, ?, 0, ?, ?, 0, ?, 0, ?)"),
                  {L(ris), L(tit), L(cat), L(ris), cap, competence, competence, collected, collected, competence + difference - collected,
                   competence + difference - collected, competence + difference, competence + difference, qAbs(difference), difference});
    }
    // The appropriation equals the commitment, so economies are zero in the expected lines. What
    // is not paid becomes residue: 80000 committed less 20000 paid leaves 60000. The Community
    // funds flag is always N here, which is why the C statement totals zeros.
    void expenditure(int cap, const char* tit, const char* fnz, const char* ser, const char* in, qint64 committed, qint64 paid, const char* delegated)
    {
        SqlRunner(body->connection())
            .exec(L("INSERT INTO CFSTAMPACONSS (ESER, UEB, CODTIT, CODFNZ, CODSER, CODINT, CAP, ART, IMPRESBIL, IMPCOMPBIL, IMPTOTBIL, "
                    "IMPRESMAND, IMPCOMPMAND, IMPTOTMAND, IMPRESRIP, IMPCOMPRIP, IMPTOTRIP, IMPRESIMP, IMPCOMPIMP, IMPTOTIMP, IMPMINRES, IMPMINCOMP, "
                    "IMPMINRESSEGN, IMPMINCOMPSEGN, FLDELREG, FLFONDICOM) "
                    "VALUES (2013, ?, ?, ?, ?, ?, ?, 1, 0, ?, ?, 0, ?, ?, 0, ?, ?, 0, ?, ?, 0, 0, 0, 0, ?, 'N')"),
                  {L(in), L(tit), L(fnz), L(ser), L(in), 100 + cap, committed, committed, paid, paid, committed - paid, committed - paid, committed,
                   committed, L(delegated)});
    }
    // The lines of the session's view that the call names.
    QStringList lines(const char* fn, QStringList args, qint64 session = 0, CallResult* out = nullptr)
    {
        // The session and the placeholder for the returned value close the argument list of each
        // function called here, so the cases give only the year, the levels, the row kind and,
        // where there is one, the selector. A session of 0 stands for the fixture's own.
        args << QString::number(session ? session : body->sessionCode()) << L("?");
        const CallResult r = ExecuteCall(body->connection(), body->bodyUser(), L("pkStampeXML"), L(fn), args);
        // Copied before the result is examined, so the caller also receives a refused call.
        if (out)
            *out = r;
        // The prefix keeps a refusal from being mistaken for a content line and lets a case state
        // the exact message it expects.
        if (r.result != 1)
            return {L("refused: ") + r.errDiag};
        // The view's name is joined into the statement because SQL cannot bind a table name as a
        // parameter.
        return corvan::testing::RowTexts(body->connection(), L("SELECT RIGAXML FROM ") + r.values.last());
    }
};

// The row kind follows the levels: N lists the items below the levels given, and S totals whatever
// the levels select, with an empty level left open. SA and SD give the year's surplus and deficit,
// each from its own side, so SD asked of the revenue function is refused. Surplus and deficit are
// not signed: with 557,00 of surplus the deficit line reads 0,00. Interventions lose their leading
// zero, 03 becoming Codice 3.
TEST_F(CertificateViewsDb, EachRowKindGivesItsLinesFromTheFormedRows)
{
    // An empty level still gives one line with every tag present, not an empty list, so fourteen
    // zeros are needed.
    const QString zeros = Amounts(kExpenditure, std::vector<const char*>(14, "0,00"));
    const struct {
        const char* fn;
        QStringList args;
        QStringList expected;
    } cases[] = {
        // a category's resources in code order, the one of two chapters summed
        {"fnVWXMLConsEntrata", {L("2013"), L("1"), L("02"), L("N")},
         {L("\t\t\t\t\t<Risorsa Codice=\"1010\">") +
              Amounts(kRevenue, {"0,00", "750,00", "750,00", "0,00", "500,00", "500,00", "0,00", "262,00", "262,00", "0,00", "762,00", "762,00",
                                 "0,00", "12,00"}) +
              L("</Risorsa>"),
          L("\t\t\t\t\t<Risorsa Codice=\"1020\">") +
              Amounts(kRevenue, {"0,00", "1000,00", "1000,00", "0,00", "300,00", "300,00", "0,00", "695,00", "695,00", "0,00", "995,00", "995,00",
                                 "0,00", "-5,00"}) +
              L("</Risorsa>")}},
        {"fnVWXMLConsEntrata", {L("2013"), L("1"), QString(), L("S")},
         {L("\t\t\t<Totale>") +
          Amounts(kRevenue, {"0,00", "1750,00", "1750,00", "0,00", "800,00", "800,00", "0,00", "957,00", "957,00", "0,00", "1757,00", "1757,00",
                             "0,00", "7,00"}) +
          L("</Totale>")}},
        // assessed 1757,00 less committed 1200,00
        {"fnVWXMLConsEntrata", {L("2013"), QString(), QString(), L("SA")}, {L("\t<AvanzoGestione>557,00</AvanzoGestione>")}},
        {"fnVWXMLConsSpesa", {L("2013"), QString(), QString(), QString(), L("SD")}, {L("\t<DisavanzoGestione>0,00</DisavanzoGestione>")}},
        {"fnVWXMLConsSpesa", {L("2013"), L("1"), L("01"), L("02"), L("N")},
         {L("\t\t\t\t\t<Intervento Codice=\"1\">") +
              Amounts(kExpenditure, {"0,00", "400,00", "0,00", "400,00", "0,00", "0,00", "400,00", "400,00", "0,00", "0,00", "0,00", "0,00", "0,00",
                                     "0,00"}) +
              L("</Intervento>"),
          L("\t\t\t\t\t<Intervento Codice=\"3\">") +
              Amounts(kExpenditure, {"0,00", "800,00", "0,00", "800,00", "600,00", "0,00", "200,00", "200,00", "0,00", "600,00", "600,00", "0,00",
                                     "0,00", "0,00"}) +
              L("</Intervento>")}},
        // a level without formed rows totals zeros
        {"fnVWXMLConsSpesa", {L("2013"), L("2"), QString(), QString(), L("S")}, {L("\t\t\t<Totale>") + zeros + L("</Totale>")}},
        // the special statements read their own flag only
        {"fnVWXMLFunDelFondiCom", {L("2013"), L("1"), L("01"), L("02"), L("N"), L("D")},
         {L("\t\t\t\t\t<Intervento Codice=\"1\">") +
          Amounts(kExpenditure, {"0,00", "400,00", "0,00", "400,00", "0,00", "0,00", "400,00", "400,00", "0,00", "0,00", "0,00", "0,00", "0,00",
                                 "0,00"}) +
          L("</Intervento>")}},
        {"fnVWXMLFunDelFondiCom", {L("2013"), QString(), QString(), QString(), L("S"), L("C")}, {L("\t\t<Totale>") + zeros + L("</Totale>")}},
        {"fnVWXMLFunDelFondiCom", {L("2013"), L("1"), QString(), QString(), L("S"), L("X")},
         {L("refused: Selettore non valido: D per le funzioni delegate, C per i fondi comunitari.")}},
        {"fnVWXMLConsEntrata", {L("2013"), L("1"), QString(), L("SD")}, {L("refused: Tipo di riga non valido: SD.")}},
    };
    // The function and its arguments are added to the message because many cases share a function
    // name.
    for (const auto& c : cases)
        EXPECT_EQ(lines(c.fn, c.args), c.expected) << c.fn << " " << c.args.join(L("|")).toStdString();
}

TEST_F(CertificateViewsDb, TwoSessionsReadTheirOwnLinesAndTheSummariesJoinTheYearsResult)
{
    // A second session of the same body, so that only the session code can keep the two sets of
    // lines apart.
    const qint64 other = body->openSession();
    CallResult mine, theirs;
    const QStringList a = lines("fnVWXMLConsEntrata", {L("2013"), L("1"), L("02"), L("N")}, 0, &mine);
    const QStringList b = lines("fnVWXMLConsEntrata", {L("2013"), L("1"), QString(), L("S")}, other, &theirs);
    EXPECT_NE(mine.values.last(), theirs.values.last());
    // Read again after the other session's call: had the two shared their rows, the title total
    // would now stand here in place of the two resources.
    EXPECT_EQ(corvan::testing::RowTexts(body->connection(), L("SELECT RIGAXML FROM ") + mine.values.last()), a);
    EXPECT_EQ(b.size(), 1);
    // a second call of the same kind replaces the session's lines, the view stays
    const QStringList again = lines("fnVWXMLConsEntrata", {L("2013"), L("9"), QString(), L("S")}, 0, &mine);
    // Title 9 has no rows, yet its total is still one line.
    EXPECT_EQ(again.size(), 1);
    // Counts the stored rows themselves. The first call left two lines for this session, so a
    // count of 1 proves they were removed and not merely hidden by the view.
    EXPECT_EQ(corvan::testing::RowTexts(body->connection(), L("SELECT COUNT(*) FROM CFXMLRIGHE WHERE CODSES = ?"), {body->sessionCode()}),
              QStringList{L("1")});

    // The condition on FLAVDISAV belongs to the join: the result view holds an A row and a D row
    // for the year, and without it title 1 would appear twice. The result is 175700 assessed less
    // 120000 committed, in hundredths.
    EXPECT_EQ(corvan::testing::RowTexts(body->connection(),
                                        L("SELECT r.CODTIT, r.IMPCOMPBIL, r.IMPTOTACC, a.IMPORTO FROM VWPRNRIEPGENE r LEFT JOIN VWPRNRIEPGENAVDIS a "
                                          "ON a.ESER = r.ESER AND a.FLAVDISAV = 'A' WHERE r.ESER = 2013"),
                                        {}, L("|")),
              QStringList{L("1|175000|175700|55700")});
    // Both rows exist whatever the result, the one that does not apply holding 0.
    EXPECT_EQ(corvan::testing::RowTexts(body->connection(), L("SELECT FLAVDISAV, IMPORTO FROM VWPRNRIEPGENAVDIS WHERE ESER = 2013 ORDER BY FLAVDISAV"),
                                        {}, L("|")),
              (QStringList{L("A|55700"), L("D|0")}));
}

} // namespace
