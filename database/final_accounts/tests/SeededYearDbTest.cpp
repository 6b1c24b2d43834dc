// The headline figures of a year's final account (the cash fund at 1 January, the cash at 31
// December and the administration result) read alike in every place that shows them, on a year
// seeded through the movement forms' functions and formed as the formation form does; the cash
// forecast of the harmonised account is the chapter's cash appropriation with its variations; a
// year is formed once however many sessions ask at the same moment.

#include "database/final_accounts/tests/FinalAccountsDbFixture.h"
#include "values/MsgText.h"
#include "testing/RacingCalls.h"
#include "testing/SeededYear.h"

#include <QDate>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

class SeededYearDb : public corvan::db::testing::FinalAccountsDbTest {
protected:
    void SetUp() override
    {
        FinalAccountsDbTest::SetUp();
        year = QDate::currentDate().year();
        seeded = std::make_unique<corvan::testing::SeededYear>(*body, year);
        seeded->seed();
        ASSERT_FALSE(HasFailure());
    }
    // Where the three figures are shown, each as "fund|cash at 31 December|result" in cents.
    struct Place {
        const char* name;
        QString sql;
    };
    std::vector<Place> places()
    {
        const QString y = QString::number(year);
        return {
            {"summary rows", L("SELECT a.IMPCASSA || '|' || (a.IMPCASSA + f.IMPRESRISC + f.IMPCOMPRISC - f.IMPRESMAND - f.IMPCOMPMAND) || '|' || "
                               "(a.IMPORTO - d.IMPORTO) FROM VWPRNRIEPGENAVDIS a JOIN VWPRNRIEPGENAVDIS d ON d.ESER = a.ESER AND d.FLAVDISAV = 'D' "
                               "JOIN VWPRNQUADRGENRIASFIN f ON f.ESER = a.ESER WHERE a.ESER = %1 AND a.FLAVDISAV = 'A'").arg(y)},
            {"financial table", L("SELECT IMPCASSA || '|' || IMPCASSAFINE || '|' || RISULTATO FROM VWPRNQUADRGENRIASFIN WHERE ESER = %1").arg(y)},
            {"computed surplus", L("SELECT f.IMPCASSA || '|' || f.IMPCASSAFINE || '|' || (c.AVANZO - c.DISAVANZO) FROM VWFRMCALCAVDISAV c "
                                   "JOIN VWPRNQUADRGENRIASFIN f ON f.ESER = c.ESER WHERE c.ESER = %1").arg(y)},
            {"harmonised result", L("SELECT a.IMPTOT || '|' || b.IMPTOT || '|' || c.IMPTOT FROM VWPRNCFCONSRISAMM118 a JOIN VWPRNCFCONSRISAMM118 b "
                                    "ON b.ESER = a.ESER AND b.NUMRIGA = 4 JOIN VWPRNCFCONSRISAMM118 c ON c.ESER = a.ESER AND c.NUMRIGA = 8 "
                                    "WHERE a.ESER = %1 AND a.NUMRIGA = 1").arg(y)},
            {"harmonised cash balances", L("SELECT s.IMPORTO || '|' || s.IMPORTOFINE || '|' || c.IMPTOT FROM VWPRNSALDICASSA118 s "
                                           "JOIN VWPRNCFCONSRISAMM118 c ON c.ESER = s.ESER AND c.NUMRIGA = 8 WHERE s.ESER = %1").arg(y)},
        };
    }
    void expectEverywhere(const QString& expected)
    {
        for (const Place& p : places()) {
            SCOPED_TRACE(p.name);
            EXPECT_EQ(rows(p.sql.toUtf8().constData()), QStringList{expected});
        }
    }
    // The financial table's certificate lines as the print form asks for them.
    QString certificate()
    {
        const CallResult r = call("pkStampeXML", "fnVWXMLQuadrRiassGest", {QString::number(year), L("F"), L("0"), body->sessionText(), L("?")});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return rows(("SELECT RIGAXML FROM " + r.values.last()).toUtf8().constData()).join(L("\n"));
    }

    int year = 0;
    std::unique_ptr<corvan::testing::SeededYear> seeded;
};

// By hand: cash 20.000,00 + 8.000,00 - 5.500,00 = 22.500,00 at 31 December; result 22.500,00 +
// 2.500,00 - 2.300,00 = 22.700,00. Forming the year before first changes nothing while the year's
// balance is recorded; without it the year starts from the year before's cash at its end.
TEST_F(SeededYearDb, TheCashAndTheResultReadAlikeInEveryPlace)
{
    seeded->recordCash(year, "20000,00");
    seeded->form(year);
    ASSERT_FALSE(HasFailure());
    expectEverywhere(L("2000000|2250000|2270000"));
    const QString lines = certificate();
    for (const char* element : {"<FondoCassaInizio>20000,00</FondoCassaInizio>", "<FondoCassaFine>22500,00</FondoCassaFine>",
                                "<AvanzoDisavanzo>22700,00</AvanzoDisavanzo>"})
        EXPECT_TRUE(lines.contains(L(element))) << element << " in " << lines.toStdString();
    // the year's own figures beside them
    EXPECT_EQ(rows("SELECT IMPRESRISC, IMPCOMPRISC, IMPRESMAND, IMPCOMPMAND, IMPRESRIPE, IMPCOMPRIPE, IMPRESRIPS, IMPCOMPRIPS "
                   "FROM VWPRNQUADRGENRIASFIN WHERE ESER = ?", {year}),
              QStringList{L("100000|700000|150000|400000|50000|200000|30000|200000")});
    EXPECT_EQ(rows("SELECT FLAVDISAV, IMPORTO FROM VWPRNRIEPGENAVDIS WHERE ESER = ? ORDER BY FLAVDISAV", {year}),
              (QStringList{L("A|2270000"), L("D|0")}));

    // the year before formed first: its own cash starts from nothing recorded
    seeded->form(year - 1);
    seeded->form(year);
    ASSERT_FALSE(HasFailure());
    expectEverywhere(L("2000000|2250000|2270000"));

    // no balance for the year, 5.000,00 for the year before: 5.000,00 + 4.000,00 - 3.000,00 at 1 January
    SqlRunner(body->connection()).exec(L("DELETE FROM CFSALDICASSA"));
    seeded->recordCash(year - 1, "5000,00");
    seeded->form(year - 1);
    seeded->form(year);
    ASSERT_FALSE(HasFailure());
    expectEverywhere(L("600000|850000|870000"));
}

// The revenue chapter's cash forecast is its cash appropriation with its variations, 14.000,00: the
// collections of 8.000,00 fall short of it by 6.000,00.
TEST_F(SeededYearDb, TheHarmonisedCashForecastIsTheVariedCashAppropriation)
{
    seeded->form(year);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(rows("SELECT IMPRES, IMPASSEST, IMPASSESTCAS, IMPRESRISC, IMPCOMPRISC, IMPTOTRISC, IMPRIACRES, IMPACC, IMPMAGMINCAS, IMPMAGMINCOMP, "
                   "IMPRESPRECRIP, IMPRESCOMPRIP FROM CFCONSE118 WHERE IDCAPITOLO = ?",
                   {seeded->revenueChapter(year)}),
              QStringList{L("200000|1000000|1400000|100000|700000|800000|-50000|900000|-600000|-100000|50000|200000")});
    EXPECT_EQ(rows("SELECT IMPRES, IMPASSESTCAS, IMPRESPAG, IMPCOMPPAG, IMPRIACRES, IMPIMP, IMPRESPRECRIP, IMPRESCOMPRIP FROM CFCONSS118 "
                   "WHERE IDCAPITOLO = ?",
                   {seeded->expenditureChapter(year)}),
              QStringList{L("200000|800000|150000|400000|-20000|600000|30000|200000")});
}

// The years are approved one after the other; an approved year is not formed again.
TEST_F(SeededYearDb, AnApprovedYearIsNotFormedAgain)
{
    for (int y : {year - 1, year}) {
        seeded->form(y);
        const QString day = corvan::testing::SeededYear::date(y + 1, 4, 30);
        const CallResult approved = call("PkContPeg", "fnApprovCons", {QString::number(y), day, L("12"), day, L("12"), body->sessionText()});
        ASSERT_EQ(approved.result, 1) << approved.errDiag.toStdString();
    }
    for (int y : {year - 1, year})
        for (const char* fn : {"fnPRNConsEntr", "fnPrnConsE118"}) {
            const QStringList args = QString::fromUtf8(fn) == L("fnPRNConsEntr")
                ? QStringList{QString::number(y), corvan::testing::SeededYear::date(y, 12, 31), L("1")}
                : QStringList{QString::number(y), body->sessionText(), L("?")};
            const CallResult r = call("PKSTAMPECHIUSURA", fn, args);
            EXPECT_EQ(r.result, 0) << fn;
            EXPECT_EQ(r.errDiag, L("Il consuntivo dell'esercizio %1 è già stato approvato: non può essere formato di nuovo.").arg(y)) << fn;
        }
}

// An approval that cannot be made says why in the box's message itself (no part of it left under
// the details) and leaves the last approved year as it was; the right one then goes through.
TEST_F(SeededYearDb, ARefusedApprovalSaysWhyAndClosesNothing)
{
    seeded->form(year - 1);
    const QString before = QString::number(year - 1), later = QString::number(year), day = corvan::testing::SeededYear::date(year, 4, 30);
    const QString closed = QString::number(year - 2);
    struct Case {
        const char* name;
        QStringList args;
        QString message;
    };
    const Case cases[] = {
        {"no date", {before, QString(), L("12"), QString(), L("12")},
         L("Indicare l'esercizio, il numero e la data della delibera di approvazione del Consiglio.")},
        {"date not a day", {before, L("31/02/2027"), L("12"), L("31/02/2027"), L("12")},
         L("La data della delibera 31/02/2027 non è valida: indicarla come gg/mm/aaaa.")},
        {"number with letters", {before, day, L("12A"), day, L("12A")}, L("Il numero della delibera 12A deve essere di sole cifre, al più dieci.")},
        {"copies differ", {before, day, L("12"), day, L("13")}, L("Il numero e la data della delibera non corrispondono.")},
        {"a year too far", {later, day, L("12"), day, L("12")},
         L("Si può approvare solo il consuntivo dell'esercizio %1: l'ultimo approvato è il %2.").arg(before, closed)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = call("PkContPeg", "fnApprovCons", QStringList(c.args) << body->sessionText());
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, c.message);
        EXPECT_EQ(SplitMessageText(r.errDiag, QString()).shownMessage(), c.message);
        EXPECT_EQ(rows("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCONSCHIUSO'"), QStringList{closed});
    }
    const CallResult approved = call("PkContPeg", "fnApprovCons", {before, day, L("12"), day, L("12"), body->sessionText()});
    ASSERT_EQ(approved.result, 1) << approved.errDiag.toStdString();
    EXPECT_EQ(rows("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCONSCHIUSO'"), QStringList{before});
}

// The payments by executive action not yet regularised enter the administration result: they are
// stored while the year is open, and once its account is approved the print form's storing of them
// again leaves them, and the result, as the approval found them.
TEST_F(SeededYearDb, AnApprovedYearKeepsItsUnregularisedPayments)
{
    const QString y = QString::number(year);
    const auto result = [&] { return rows("SELECT RISULTATO FROM VWPRNQUADRGENRIASFIN WHERE ESER = ?", {year}); };
    const auto store = [&](const char* amount) { return call("pkContGen", "fnCFDatiQuadriEserPagAz", {y, L(amount), body->sessionText()}); };
    seeded->recordCash(year, "20000,00");
    seeded->form(year);
    ASSERT_EQ(store("1500,00").result, 1);
    // 22.700,00 less the 1.500,00 stored
    EXPECT_EQ(result(), QStringList{L("2120000")});
    for (int at : {year - 1, year}) {
        seeded->form(at);
        const QString day = corvan::testing::SeededYear::date(at + 1, 4, 30);
        const CallResult approved = call("PkContPeg", "fnApprovCons", {QString::number(at), day, L("12"), day, L("12"), body->sessionText()});
        ASSERT_EQ(approved.result, 1) << approved.errDiag.toStdString();
    }
    const CallResult changed = store("2000,00");
    EXPECT_EQ(changed.result, 0);
    EXPECT_EQ(changed.errDiag,
              L("Il consuntivo dell'esercizio %1 è già stato approvato: i pagamenti per azioni esecutive non regolarizzate al 31 dicembre restano "
                "1.500,00.").arg(y));
    EXPECT_EQ(rows("SELECT PAGAZIONIESECNREG FROM CFDATIQUADRIESER WHERE ESER = ?", {year}), QStringList{L("150000")});
    EXPECT_EQ(result(), QStringList{L("2120000")});
    EXPECT_EQ(store("1500,00").result, 1) << "the same amount, as the print stores it";
}

// Two sessions forming the year at the same moment: the second waits for the first and replaces its
// rows, so the year holds one set.
TEST_F(SeededYearDb, TwoSessionsFormingAtOnceLeaveOneSetOfRows)
{
    const QString other = QString::number(body->openSession());
    const QString y = QString::number(year), day = corvan::testing::SeededYear::date(year, 12, 31);
    for (const auto& [revenue, expenditure, args1, args2] :
         {std::tuple{"fnPRNConsEntr", "fnPRNConsSpese", QStringList{y, day, L("1")}, QStringList{y, day, L("1")}},
          std::tuple{"fnPrnConsE118", "fnPrnConsS118", QStringList{y, body->sessionText(), L("?")}, QStringList{y, other, L("?")}}}) {
        SCOPED_TRACE(revenue);
        for (const char* fn : {revenue, expenditure}) {
            const std::vector<CallResult> results = corvan::testing::RaceCalls(
                *body, {{L("PKSTAMPECHIUSURA"), L(fn), args1}, {L("PKSTAMPECHIUSURA"), L(fn), args2}});
            for (const CallResult& r : results)
                EXPECT_EQ(r.result, 1) << fn << ": " << r.errDiag.toStdString();
        }
    }
    for (const auto& [table, app] : {std::pair{"CFSTAMPACONSE", "E"}, std::pair{"CFSTAMPACONSS", "S"}, std::pair{"CFCONSE118", "E"},
                                     std::pair{"CFCONSS118", "S"}}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT IDCAPITOLO) FROM %1 WHERE ESER = ?").arg(L(table)).toUtf8().constData(), {year}),
                  QStringList{L("0")});
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ESER = ?").arg(L(table)).toUtf8().constData(), {year}),
                  rows("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE ESER = ? AND APP = ?", {year, L(app)}));
    }
}

} // namespace
