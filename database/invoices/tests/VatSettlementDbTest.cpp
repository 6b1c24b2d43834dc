// The periodic VAT settlement of 2029 on the demo registers (1 purchases, 2 sales) and a takings
// register 3 of our own: the figures against the sums of the rows, the pro-rata, the masks of each
// print type, the definitive run recorded only on its own call and carried as the next credit, the
// reprint of what was recorded, the cancellation of the last period, the section and cumulative
// settlements, and the rows of one session kept apart from another's.

#include "database/expenditure/tests/MovementChainFixture.h"
#include "database/invoices/InvoicesDatabase.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

const QString kPk = QStringLiteral("pkStampeIVA");

class VatSettlementDb : public MovementChainDb {
protected:
    static void SetUpTestSuite()
    {
        MovementChainDb::SetUpTestSuite();
        RegisterInvoicesDatabase();
    }
    void SetUp() override
    {
        MovementChainDb::SetUp();
        insert(S("CIREGIVA"), {{S("IDREGIVA"), 3}, {S("FLACQVEN"), S("C")}, {S("NUMREG"), 3}, {S("DESREG"), S("Corrispettivi")}, {S("FLPERIODO"), S("M")}});
        insert(S("CISEZIVA"), {{S("IDSEZIVA"), 3}, {S("IDREGIVA"), 3}, {S("DESSEZ"), S("Bar")}, {S("FLRILIVA"), S("S")}, {S("CODAERARIA"), S("COR")}});
        // a purchase section that does not count for VAT
        insert(S("CISEZIVA"), {{S("IDSEZIVA"), 4}, {S("IDREGIVA"), 1}, {S("DESSEZ"), S("Istituzionale")}, {S("FLRILIVA"), S("N")},
                               {S("CODAERARIA"), S("IST")}});
        insert(S("CIALIQUOTE"), {{S("IDALIQ"), 50}, {S("DESIVA"), S("Indetraibile 40%")}, {S("ALIQ"), S("22")}, {S("FLESEN"), S("N")},
                                 {S("FLINDET"), S("S")}, {S("PERCINDET"), S("40")}, {S("FLCOMP"), S("N")}});
        insert(S("CIALIQUOTE"), {{S("IDALIQ"), 60}, {S("DESIVA"), S("Compensazione 10%")}, {S("ALIQ"), S("10")}, {S("FLESEN"), S("N")},
                                 {S("FLINDET"), S("N")}, {S("FLCOMP"), S("S")}, {S("PERCCOMP"), S("10")}});
        exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'FLLIQIVA'"));
    }
    void exec(const QString& sql, const QVariantList& v = {}) { SqlRunner(body->connection()).exec(sql, v); }
    // An invoice of a section registered on the date, with one rate row (cents).
    void invoice(int section, const char* dtareg, int rate, qint64 taxable, qint64 tax, int docType = 0, const char* cancelled = nullptr)
    {
        const qint64 id = ++m_id;
        const bool sale = section == 2;
        QVariantHash f{{S("IDFATT"), id}, {S("IDSEZIVA"), section}, {S("IDTIPDOC"), docType ? docType : sale ? 2 : 1}, {S("ESER"), 2029},
                       {S("NUMPROT"), id}, {S("DTAREG"), S(dtareg)}, {S("FLACQVEN"), sale ? S("V") : S("A")}, {S("IMPFATT"), taxable + tax}};
        if (cancelled)
            f.insert(S("DTAANN"), S(cancelled));
        insert(S("CIFATTURE"), f);
        insert(S("CIFATTALIQ"), {{S("IDFATT"), id}, {S("IDALIQ"), rate}, {S("IMPONIBILE"), taxable}, {S("IMPOSTA"), tax}});
    }
    // A day's takings at 22 %, split as they are recorded: taxable = round(gross * 100 / 122).
    void takings(int month, int day, int rate, qint64 gross)
    {
        const qint64 taxable = (gross * 200 + 122) / 244;
        insert(S("CICORRISP"), {{S("IDCORRISP"), ++m_id}, {S("IDSEZIVA"), 3}, {S("IDALIQ"), rate},
                                {S("DTACORR"), QDate(2029, month, day).toString(Qt::ISODate)}, {S("IMPLORDO"), gross},
                                {S("IMPONIBILE"), taxable}, {S("IMPOSTA"), gross - taxable}});
    }
    // March 2029: what each kind of line gives, and what the period leaves out.
    void march()
    {
        invoice(1, "2029-03-05", 22, 100000, 22000);       // deductible 220,00
        invoice(1, "2029-03-06", 50, 50000, 11000);        // 40% of 110,00 not deductible
        invoice(1, "2029-03-07", 104, 30000, 0);           // exempt
        invoice(1, "2029-03-08", 22, 999900, 219978, 0, "2029-03-20"); // cancelled
        invoice(1, "2029-04-01", 22, 888800, 195536);      // April
        invoice(4, "2029-03-09", 22, 777700, 171094);      // section not relevant for VAT
        invoice(2, "2029-03-10", 22, 200000, 44000);
        invoice(2, "2029-03-11", 60, 100000, 10000);       // compensation 10% of 1000,00
        invoice(2, "2029-03-12", 22, -10000, -2200, 7);    // a credit note
        takings(3, 1, 22, 10000);                          // 81,97 + 18,03
        takings(3, 2, 22, 2200);                           // with the day before: 100,00 + 22,00
    }
    CallResult settle(const char* period, const char* type, const char* advance = "", const char* credit = "", const char* proRata = "",
                      qint64 session = 0)
    {
        return call(kPk, S("fnVwPrnLiqIva"),
                    {S("2029"), S("1"), S("2"), S("3"), S(period), S(""), S(""), S(advance), S(credit), S(proRata), S(type), kSes, S("?"), S("?")},
                    session);
    }
    QString mask(const char* type, qint64 session = 0)
    {
        const CallResult r = call(kPk, S("fnMskFrmLiqIva"), {S("1"), S("2"), S("3"), S("2029"), S(type), kSes, S("?")}, session);
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(6);
    }
    // The figures of the heading view: name=cents ...
    QString heading(const CallResult& r, const char* where = "1 = 1")
    {
        QStringList out;
        const auto row = SqlRunner(body->connection())
                             .firstRow(S("SELECT ACCVER, CREDIVAPREC, IVAPERACQ, IVAPERACQPROR, TOTIVAVENDCOR, TOTIVACOMP, TOTIVACRED, "
                                         "TOTIVAVERS, CREDIVASUCC, DEBIVA FROM %1 WHERE %2")
                                           .arg(r.values.value(r.values.size() - 1), S(where)));
        if (!row)
            return S("<none>");
        for (const QVariant& v : *row)
            out << v.toString();
        return out.join(S(" "));
    }
    // Runs and records a definitive period.
    void definitive(const char* period, const char* credit = "", qint64 session = 0)
    {
        const CallResult r = settle(period, "B", "", credit, "", session);
        ASSERT_EQ(r.result, 1) << period << ": " << r.errDiag.toStdString();
        const CallResult d = call(kPk, S("fnStpLiqIvaDef"), {kSes}, session);
        ASSERT_EQ(d.result, 1) << period << ": " << d.errDiag.toStdString();
    }
    qint64 sessionRows(qint64 session)
    {
        return cents(S("SELECT (SELECT COUNT(*) FROM CISTPLIQPERIOD WHERE CODSES = ?) + (SELECT COUNT(*) FROM CIDETTLIQPERIOD WHERE CODSES = ?) "
                       "+ (SELECT COUNT(*) FROM CIRIEPLIQSEZ WHERE CODSES = ?)"),
                     {session, session, session});
    }

    qint64 m_id = 90000;
};

TEST_F(VatSettlementDb, TheFiguresAreTheSumsOfTheRegisteredRowsOfThePeriod)
{
    march();
    const CallResult r = settle("3", "P", "50", "30");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // advance, credit, purchases (220 + 66), after pro-rata, sales and takings (440 + 100 - 22 + 22),
    // compensation, credits (50 + 30 + 286 + 100), balance, next credit, to pay
    EXPECT_EQ(heading(r), S("5000 3000 28600 28600 54000 10000 46600 7400 0 7400"));

    // the detail: per document type the sums the invoices and takings give
    SqlRunner sql(body->connection());
    const QString detail = r.values.value(12);
    for (int type : {1, 2, 7}) {
        const auto expected = sql.firstRow(S("SELECT SUM(r.IMPONIBILE), SUM(r.IMPOSTA) FROM CIFATTURE f JOIN CIFATTALIQ r ON r.IDFATT = f.IDFATT "
                                             "JOIN CISEZIVA s ON s.IDSEZIVA = f.IDSEZIVA WHERE f.IDTIPDOC = ? AND f.DTAREG >= '2029-03-01' "
                                             "AND f.DTAREG < '2029-04-01' AND f.DTAANN IS NULL AND s.FLRILIVA = 'S'"),
                                           {type});
        const auto got = sql.firstRow(S("SELECT SUM(IMPONIBILE), SUM(IMPOSTA) FROM %1 WHERE TIPDOC = ?").arg(detail), {type});
        ASSERT_TRUE(expected && got);
        EXPECT_EQ(got->at(0).toLongLong(), expected->at(0).toLongLong()) << type;
        EXPECT_EQ(got->at(1).toLongLong(), expected->at(1).toLongLong()) << type;
    }
    EXPECT_EQ(value(S("SELECT IMPONIBILE || ' ' || IMPOSTA FROM %1 WHERE TIPDOC = 0").arg(detail)), S("10000 2200"));
    // the groups: exempt and compensated rates apart
    EXPECT_EQ(value(S("SELECT ESENZIONE FROM %1 WHERE IDALIQ = 104").arg(detail)), S("S"));
    EXPECT_EQ(value(S("SELECT ESENZIONE FROM %1 WHERE IDALIQ = 60").arg(detail)), S("Z"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1 WHERE ESENZIONE = 'N'").arg(detail)), S("5"));
    EXPECT_TRUE(value(S("SELECT DESTIPDOC FROM %1 WHERE TIPDOC = 0").arg(detail)).startsWith(S("Corrispettivi")));
}

TEST_F(VatSettlementDb, TheProRataOfTheSectionOrTheOneTypedLowersTheDeductiblePurchases)
{
    march();
    insert(S("CIPRORATA"), {{S("IDSEZIVA"), 1}, {S("ESER"), 2029}, {S("PERCENT"), S("80")}});
    const struct {
        const char* proRata;
        const char* figures; // IVAPERACQ IVAPERACQPROR TOTIVACRED TOTIVAVERS
    } cases[] = {
        {"", "28600 22880 32880 21120"},      // the section's 80%
        {"50", "28600 14300 24300 29700"},    // typed for the run
        {"0", "28600 0 10000 44000"},
        {"100", "28600 28600 38600 15400"},
    };
    for (const auto& c : cases) {
        const CallResult r = settle("3", "P", "", "", c.proRata);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(value(S("SELECT IVAPERACQ || ' ' || IVAPERACQPROR || ' ' || TOTIVACRED || ' ' || TOTIVAVERS FROM %1").arg(r.values.value(13))),
                  S(c.figures))
            << c.proRata;
    }
    EXPECT_EQ(settle("3", "P", "", "", "100,5").result, 0);
}

TEST_F(VatSettlementDb, EachPrintTypeTakesItsPeriodsAndADefinitiveOneOnlyTheNext)
{
    exec(S("UPDATE CIREGIVA SET FLPERIODO = 'T'"));
    EXPECT_EQ(mask("P"), S("1111"));
    EXPECT_EQ(mask("B"), S("1000"));
    EXPECT_EQ(mask("R"), S("0000"));
    definitive("1");
    definitive("2");
    EXPECT_EQ(mask("P"), S("0011"));
    EXPECT_EQ(mask("B"), S("0010"));
    EXPECT_EQ(mask("R"), S("1100"));
    // the server holds to the masks
    EXPECT_EQ(settle("4", "B").result, 0);
    EXPECT_EQ(settle("3", "R").result, 0);
    EXPECT_EQ(settle("5", "P").result, 0);

    // monthly by the body's option
    insert(S("CFOPZIONI"), {{S("DESOPZIONE"), S("FLLIQIVA")}, {S("OPZIONE"), S("M")}});
    for (int m = 3; m <= 11; ++m)
        definitive(QByteArray::number(m).constData());
    EXPECT_EQ(mask("B"), S("000000000001"));
    EXPECT_EQ(mask("P"), S("000000000001"));
    definitive("12");
    EXPECT_EQ(mask("B"), S("000000000000"));
    EXPECT_EQ(settle("12", "B").errDiag.contains(S("già stati stampati")), true);
}

TEST_F(VatSettlementDb, ADefinitiveRunIsRecordedOnlyByItsOwnCallAndCarriesItsCreditNeverBelowZero)
{
    march();
    // a run alone records nothing
    ASSERT_EQ(settle("1", "B").result, 1);
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CISTPLIQPERIOD WHERE CODSES = 0")), 0);
    ASSERT_EQ(call(kPk, S("fnDelLiqIvaSes"), {kSes}).result, 1);
    EXPECT_EQ(sessionRows(body->sessionCode()), 0);
    EXPECT_EQ(call(kPk, S("fnStpLiqIvaDef"), {kSes}).result, 0) << "nothing left to record";
    // a trial run cannot be recorded
    ASSERT_EQ(settle("1", "P").result, 1);
    EXPECT_EQ(call(kPk, S("fnStpLiqIvaDef"), {kSes}).result, 0);

    // January: a credit of 500,00 typed and nothing else: 500,00 carried
    definitive("1", "500");
    EXPECT_EQ(value(S("SELECT CREDIVASUCC || ' ' || DEBIVA || ' ' || FLSTPBOL FROM CISTPLIQPERIOD WHERE CODSES = 0 AND PERIODO = 1")),
              S("50000 0 S"));
    EXPECT_EQ(sessionRows(body->sessionCode()), 0);
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CIDETTLIQPERIOD WHERE CODSES = 0")), 3);
    // February with a debit of 220,00 and that credit: 280,00 carried on
    invoice(2, "2029-02-10", 22, 100000, 22000);
    definitive("2", "500");
    EXPECT_EQ(value(S("SELECT CREDIVASUCC || ' ' || DEBIVA FROM CISTPLIQPERIOD WHERE CODSES = 0 AND PERIODO = 2")), S("28000 0"));
    // March owes more than the credit: nothing carried, never a negative credit
    definitive("3", "100");
    EXPECT_EQ(value(S("SELECT CREDIVASUCC || ' ' || DEBIVA FROM CISTPLIQPERIOD WHERE CODSES = 0 AND PERIODO = 3")), S("0 5400"));
}

TEST_F(VatSettlementDb, TwoSessionsRecordingOnePeriodRecordItOnce)
{
    const qint64 other = body->openSession();
    ASSERT_EQ(settle("1", "B").result, 1);
    ASSERT_EQ(settle("1", "B", "", "", "", other).result, 1);
    EXPECT_EQ(sessionRows(body->sessionCode()), sessionRows(other)) << "each its own rows";
    ASSERT_EQ(call(kPk, S("fnStpLiqIvaDef"), {kSes}).result, 1);
    const CallResult late = call(kPk, S("fnStpLiqIvaDef"), {kSes}, other);
    EXPECT_EQ(late.result, 0);
    EXPECT_TRUE(late.errDiag.contains(S("non è stata registrata"))) << late.errDiag.toStdString();
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CISTPLIQPERIOD WHERE CODSES = 0")), 1);
    ASSERT_EQ(call(kPk, S("fnDelLiqIvaSes"), {kSes}, other).result, 1);
    EXPECT_EQ(sessionRows(other), 0);
}

TEST_F(VatSettlementDb, AReprintShowsWhatWasRecordedAndTheLastPeriodCanBeCancelled)
{
    march();
    definitive("1");
    definitive("2");
    definitive("3", "30");
    // an invoice registered later in March does not change the recorded settlement
    invoice(2, "2029-03-30", 22, 500000, 110000);
    const CallResult r = settle("3", "R");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(heading(r), S("0 3000 28600 28600 54000 10000 41600 12400 0 12400"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(r.values.value(12))),
              value(S("SELECT COUNT(*) FROM CIRIEPLIQSEZ WHERE CODSES = 0 AND IDLIQPERIOD = (SELECT IDLIQPERIOD FROM CISTPLIQPERIOD "
                      "WHERE CODSES = 0 AND PERIODO = 3)")));
    ASSERT_EQ(call(kPk, S("fnDelLiqIvaSes"), {kSes}).result, 1);

    const QStringList regs{S("2029"), S("1"), S("2"), S("3"), kSes};
    ASSERT_EQ(call(kPk, S("fnStpLiqIvaAnnul"), regs).result, 1);
    EXPECT_EQ(value(S("SELECT MAX(PERIODO) FROM CISTPLIQPERIOD WHERE CODSES = 0")), S("2"));
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CIRIEPLIQSEZ WHERE CODSES = 0")), 0) << "January and February had no rows";
    EXPECT_EQ(mask("B"), S("001000000000"));
    ASSERT_EQ(call(kPk, S("fnStpLiqIvaAnnul"), regs).result, 1);
    ASSERT_EQ(call(kPk, S("fnStpLiqIvaAnnul"), regs).result, 1);
    const CallResult none = call(kPk, S("fnStpLiqIvaAnnul"), regs);
    EXPECT_EQ(none.result, 0);
    EXPECT_TRUE(none.errDiag.contains(S("Nessun periodo definitivo"))) << none.errDiag.toStdString();
    // a register that is not of its kind
    EXPECT_EQ(call(kPk, S("fnStpLiqIvaAnnul"), {S("2029"), S("2"), S("2"), S("3"), kSes}).result, 0);
}

TEST_F(VatSettlementDb, TheSectionSettlementHasABlockPerSectionAndItsOwnPeriods)
{
    march();
    const auto bySection = [this](const char* period, const char* type) {
        return call(kPk, S("fnVwPrnLiqIvaSez"), {S("2029"), S(period), S(""), S(""), S("50"), S("30"), S(type), kSes, S("?"), S("?")});
    };
    const CallResult r = bySection("3", "P");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // the whole, with the advance and the credit, as the settlement by registers
    EXPECT_EQ(heading(r, "IDSEZIVA IS NULL"), S("5000 3000 28600 28600 54000 10000 46600 7400 0 7400"));
    // each section its own figures, without them
    EXPECT_EQ(heading(r, "IDSEZIVA = 1"), S("0 0 28600 28600 0 0 28600 -28600 28600 0"));
    EXPECT_EQ(heading(r, "IDSEZIVA = 2"), S("0 0 0 0 51800 10000 10000 41800 0 41800"));
    EXPECT_EQ(heading(r, "IDSEZIVA = 3"), S("0 0 0 0 2200 0 0 2200 0 2200"));
    EXPECT_EQ(value(S("SELECT COUNT(DISTINCT IDSEZIVA) FROM %1").arg(r.values.value(8))), S("3"));
    EXPECT_TRUE(value(S("SELECT DESSEZ FROM %1 WHERE IDSEZIVA = 3").arg(r.values.value(8))).startsWith(S("Bar")));

    // its definitive periods are its own, apart from those by registers
    ASSERT_EQ(bySection("1", "B").result, 1);
    ASSERT_EQ(call(kPk, S("fnStpLiqIvaDef"), {kSes}).result, 1);
    const CallResult m = call(kPk, S("fnMskFrmLiqIvaSez"), {S("2029"), S("B"), kSes, S("?")});
    EXPECT_EQ(m.values.value(3), S("010000000000"));
    EXPECT_EQ(mask("B"), S("100000000000"));
    ASSERT_EQ(call(kPk, S("fnStpLiqSezAnnul"), {S("2029"), kSes}).result, 1);
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CISTPLIQPERIOD WHERE CODSES = 0")), 0) << "the sections' rows go with it";
}

TEST_F(VatSettlementDb, TheCumulativeSettlementListsTheRecordedSettlementsOfThePeriod)
{
    march();
    definitive("1");
    definitive("2");
    definitive("3", "30");
    const CallResult r = call(kPk, S("fnVwPrnLiqIvaCum"), {S("2029"), S("3"), S("25"), kSes, S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString view = r.values.value(4);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(view)), S("2"));
    EXPECT_EQ(value(S("SELECT SUM(CREDIVA) || ' ' || SUM(DEBIVA) FROM %1").arg(view)), S("2500 12400"));
    EXPECT_TRUE(value(S("SELECT DESREGISTRI FROM %1 WHERE GRUPPO <> 0").arg(view)).startsWith(S("Registro degli acquisti - ")));
    // a period with nothing recorded has no rows, whatever the credit
    const CallResult empty = call(kPk, S("fnVwPrnLiqIvaCum"), {S("2029"), S("4"), S("25"), kSes, S("?")});
    ASSERT_EQ(empty.result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(empty.values.value(4))), S("0"));
}

} // namespace
