// Orders in bulk from automatic movements and movements from the calculated lines of invoices: which
// details become the session's rows, what the orders take and how they are numbered, and what two
// sessions working at once get.

#include "database/expenditure/generation/BulkGenerationDatabase.h"
#include "database/economic/journal/tests/MovementEntriesCheck.h"
#include "database/expenditure/tests/MovementsDbFixture.h"
#include "database/invoices/InvoicesDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Decodes at run time, so it also takes the const char* cells of the case tables, where
// QStringLiteral would need a literal.
QString S(const char* s) { return QString::fromUtf8(s); }
const QString kPk = QStringLiteral("pkGestSpeseCalcolo");

// Base of the tests here. movement() and paid() write the starting rows straight into the tables;
// from there a test goes through the called functions in a fixed order: fill() makes the session's
// rows, markAll() or a selection call marks them, and a generation call turns the marked ones into
// orders. Amounts are stored as whole hundredths: a destination amount passed as "10" is read back
// as 1000.
class BulkGenerationDb : public MovementsDb {
protected:
    // A static of this name hides the base's, so the base's must be called here, before the
    // functions of the two further packages are registered.
    static void SetUpTestSuite()
    {
        MovementsDb::SetUpTestSuite();
        RegisterInvoicesDatabase();
        RegisterBulkGenerationDatabase();
    }
    // The base's set-up comes first because the rest uses its connection and data. Demo movements
    // are cleared since the tests expect exact numbers and whole lists of rows, such as orders
    // numbered 1 and 2.
    void SetUp() override
    {
        MovementsDb::SetUp();
        clearDemoMovements();
        act = value(S("SELECT MIN(IDATTO) FROM CFATTI"));
        // Two chapters that the movements hang on: 9101 for expenditure ("S") and 9102 for revenue
        // ("E"). The chapter number is the id less 9000, so 101 and 102.
        for (auto [id, app] : {std::pair{9101, "S"}, std::pair{9102, "E"}})
            insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), id}, {S("ESER"), 2026}, {S("APP"), S(app)}, {S("CAP"), id - 9000}, {S("ART"), 1},
                                        {S("CODCDR"), codCdr.toLongLong()}, {S("STANZINI"), qint64(10000000)}});
    }
    // A commitment (or assessment) with its details: {number, FLAUT, FLAUTSC, amount}.
    struct Detail {
        int number;
        // "S" makes a commitment detail a candidate for an order and "N" keeps it out. For
        // assessments it decides only under some typologies: a detail with "N" still comes in
        // through its invoice.
        const char* automatic;
        // Carried into the session's row but not a condition for it: details with "S" and with "N"
        // here both become candidates.
        const char* calculated;
        qint64 amount;
    };
    // Writes the head first and then its details, which point to it by the same key. The side
    // picks the table and column names, and the chapter with them, so one helper serves
    // commitments and assessments.
    void movement(bool revenue, qint64 id, qint64 number, const std::vector<Detail>& details, bool cancelled = false)
    {
        const QString head = revenue ? S("CFACCERTAMENTI") : S("CFIMPEGNI"), key = revenue ? S("IDACC") : S("IDIMP");
        // The head's amount is the sum of its details, so the two levels agree: details of 10000
        // and 5000 give a head of 15000.
        qint64 total = 0;
        for (const Detail& d : details)
            total += d.amount;
        QVariantHash h{{key, id}, {S("ESER"), 2026}, {revenue ? S("NUMACC") : S("NUMIMP"), number}, {revenue ? S("DTAACC") : S("DTAIMP"), S("2026-02-01")},
                       {S("IDCAPITOLO"), revenue ? 9102 : 9101}, {S("IMPINI"), total}, {S("OGGETTO"), S("Movimento %1").arg(number)},
                       {S("IDATTO"), act.toLongLong()}, {S("DTAANN"), cancelled ? QVariant(S("2026-03-01")) : QVariant()}};
        // The part of the assessment bound to a destination. It is kept below the 3000 of the
        // detail used in the destination test, so that an amount between the two can be tried.
        if (revenue)
            h.insert(S("IMPDEST"), qint64(2000));
        insert(head, h);
        for (const Detail& d : details)
            insert(revenue ? S("CFDETTACCERTAMENTI") : S("CFDETTIMPEGNI"),
                   {{key, id}, {revenue ? S("NUMDETTACC") : S("NUMDETTIMP"), d.number}, {S("DTAMOV"), S("2026-02-01")}, {S("FLAUT"), S(d.automatic)},
                    {S("FLAUTSC"), S(d.calculated)}, {S("IMPINI"), d.amount}, {S("IDCREDDEB"), subject.toLongLong()}, {S("IDATTO"), act.toLongLong()},
                    {S("OGGETTO"), S("Dettaglio %1").arg(d.number)}});
    }
    // An order already issued on a commitment detail.
    void paid(qint64 idMand, qint64 number, qint64 idImp, int detail, qint64 amount)
    {
        // Head and single detail carry the same amount, and the detail names the commitment detail
        // it pays; that link is what lowers the amount left to pay. The number given also counts
        // for later numbering: with 7 here, the next generated order is 8.
        insert(S("CFMANDATI"), {{S("IDMAND"), idMand}, {S("ESER"), 2026}, {S("NUMMAND"), number}, {S("DTAMAND"), S("2026-02-10")}, {S("IDIMP"), idImp},
                                {S("IDCAPITOLO"), 9101}, {S("IMPINI"), amount}});
        insert(S("CFDETTMANDATI"), {{S("IDMAND"), idMand}, {S("NUMDETTMAND"), 1}, {S("IDIMP"), idImp}, {S("NUMDETTIMP"), detail}, {S("IMPINI"), amount},
                                    {S("IDCREDDEB"), subject.toLongLong()}});
    }
    // Makes the session's rows for one side, replacing those it had. An empty end leaves the range
    // open on that side; session 0 means the fixture's own session.
    CallResult fill(const QString& side, const QString& typology, const QString& first, const QString& last, const QString& flowFrom = QString(),
                    const QString& flowTo = QString(), qint64 session = 0)
    {
        const bool revenue = side == QLatin1String("E");
        // The call has separate places for the assessment range and the commitment range. The one
        // that doesn't belong to the side stays empty, so first and last move according to it.
        return call(kPk, S("fnCFGenMandRevAutSCIns"),
                    {side, S("2026"), typology, QString(), revenue ? first : QString(), revenue ? last : QString(), revenue ? QString() : first,
                     revenue ? QString() : last, flowFrom, flowTo, kSes},
                    session);
    }
    // Turns each row into one string to compare, with cells parted by a space, in the query's
    // order; a query whose order matters needs its own ORDER BY.
    QStringList rows(const QString& sql, const QVariantList& values = {})
    {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection()).query(sql, values);
        while (q.next()) {
            QStringList cells;
            // A null becomes "-", which tells it from an empty text, and a cell is cut at its
            // first U+2021 character, so "a‡b" is compared as "a".
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? S("-") : q.value(i).toString().section(QChar(0x2021), 0, 0));
            out << cells.join(S(" "));
        }
        return out;
    }
    // Each entry reads number, detail, calculated flag, original amount and amount left to pay: "1
    // 1 N 10000 7000" is a detail of 10000 with 3000 already ordered. It reads through the view,
    // which also drops rows already generated.
    QStringList candidates(qint64 session = 0)
    {
        return rows(S("SELECT NUMIMP, NUMDETTIMP, FLAUTSC, IMPINI, IMPDALIQ FROM VWFRMCFGENMANDAUTSCIMP WHERE CODSES = ? ORDER BY NUMIMP, NUMDETTIMP"),
                    {session ? session : body->sessionCode()});
    }
    // Marks every row of the session.
    void markAll(qint64 session = 0)
    {
        const qint64 s = session ? session : body->sessionCode();
        // The ids are all read before the first call, so marking doesn't run against an open query
        // on the same table. ASSERT_EQ returns from the function it stands in, so this helper must
        // stay void.
        for (const QString& id : rows(S("SELECT IDGENMANDREV FROM CFGENMANDREVAUTSC WHERE CODSES = ? ORDER BY IDGENMANDREV"), {s}))
            ASSERT_EQ(call(kPk, S("fnCFGenMandRevAutSCSel"), {id, kSes}, s).result, 1);
    }
    QString act;
};

TEST_F(BulkGenerationDb, TheRowsAreTheAutomaticDetailsWithoutLiquidationsThatStillHaveSomethingToPay)
{
    // Detail 1 has 3000 ordered and keeps 7000; detail 2 is untouched and keeps 5000. Detail 3 is
    // not automatic, 4 has a liquidation and 5 is ordered in full, so these three give no row.
    movement(false, 9201, 1, {{1, "S", "N", 10000}, {2, "S", "S", 5000}, {3, "N", "N", 7000}, {4, "S", "N", 2000}, {5, "S", "N", 900}});
    // Automatic and unpaid, so its cancellation date is the one reason it must stay out.
    movement(false, 9202, 2, {{1, "S", "N", 800}}, true);
    movement(false, 9203, 3, {{1, "S", "S", 600}});
    // Liquidated but with no order: this shows that a liquidation alone is enough to keep detail 4
    // out.
    insert(S("CFLIQUIDAZIONI"), {{S("IDLIQ"), 9301}, {S("ESER"), 2026}, {S("NUMLIQ"), 1}, {S("IDIMP"), 9201}, {S("IMPINI"), qint64(2000)}});
    insert(S("CFDETTLIQUIDAZIONI"), {{S("IDLIQ"), 9301}, {S("NUMDETTLIQ"), 1}, {S("IDIMP"), 9201}, {S("NUMDETTIMP"), 4}, {S("IMPINI"), qint64(2000)}});
    paid(9401, 1, 9201, 5, 900);
    paid(9402, 2, 9201, 1, 3000);

    const struct {
        const char *first, *last;
        QStringList expected;
    } cases[] = {
        {"", "", {S("1 1 N 10000 7000"), S("1 2 S 5000 5000"), S("3 1 S 600 600")}},
        {"1", "2", {S("1 1 N 10000 7000"), S("1 2 S 5000 5000")}},
        {"3", "", {S("3 1 S 600 600")}},
        {"4", "9", {}},
    };
    // The same session fills four times without deleting in between, so rows left from an earlier
    // range would show up in the next list. The last range matches no movement and still succeeds,
    // with an empty list.
    for (const auto& k : cases) {
        const CallResult r = fill(S("S"), QString(), S(k.first), S(k.last));
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(candidates(), k.expected) << k.first << "-" << k.last << ": the rows are made afresh each time";
    }
    EXPECT_EQ(fill(S("S"), QString(), S("3"), S("1")).errDiag, S("Il primo impegno dell'intervallo supera l'ultimo."));
    EXPECT_EQ(fill(S("X"), QString(), QString(), QString()).result, 0);
    // The second session gets its own copy of the same three rows: filling reserves nothing.
    // Deleting and marking must then touch only the caller's rows.
    const qint64 second = body->openSession(S("ADMIN"), S("PC-2"));
    ASSERT_EQ(fill(S("S"), QString(), QString(), QString(), QString(), QString(), second).result, 1);
    EXPECT_EQ(call(kPk, S("fnCFGenMandRevAutSCDel"), {kSes}).result, 1);
    EXPECT_EQ(candidates(), QStringList()) << "deleted";
    EXPECT_EQ(candidates(second).size(), 3) << "another session's rows stay";
    const QString theirs = value(S("SELECT MIN(IDGENMANDREV) FROM CFGENMANDREVAUTSC WHERE CODSES = ?"), {second});
    EXPECT_EQ(call(kPk, S("fnCFGenMandRevAutSCSel"), {theirs, kSes}).result, 0) << "nor marked by this one";
    // several at once: all the session's own, or none marked
    ASSERT_EQ(fill(S("S"), QString(), QString(), QString()).result, 1);
    const QStringList mine = rows(S("SELECT IDGENMANDREV FROM CFGENMANDREVAUTSC WHERE CODSES = ? ORDER BY IDGENMANDREV"), {body->sessionCode()});
    // Counted over every session, so a mark put on the other session's row would be seen too.
    const QString marked = S("SELECT COUNT(*) FROM CFGENMANDREVAUTSC WHERE FLSELEZIONE = 'S'");
    // Three ids of the session's own followed by one foreign id. The count of 0 shows that the
    // valid ones before it are not marked either.
    EXPECT_EQ(call(kPk, S("fnCFGenMandRevAutSCSel"), {mine.join(S(",")) + S(",") + theirs, kSes}).result, 0);
    EXPECT_EQ(value(marked), S("0"));
    // The list also takes a space after the comma. Two of the three rows are marked, hence the
    // count of 2.
    EXPECT_EQ(call(kPk, S("fnCFGenMandRevAutSCSel"), {mine.mid(0, 2).join(S(", ")), kSes}).result, 1);
    EXPECT_EQ(value(marked), S("2"));
    // An id that is not a number refuses the list.
    EXPECT_EQ(call(kPk, S("fnCFGenMandRevAutSCSel"), {S("1,x"), kSes}).result, 0);
}

TEST_F(BulkGenerationDb, OrdersTakeWhatIsLeftToPayAndFollowTheConfirmedNumbersOfTheYear)
{
    movement(false, 9201, 1, {{1, "S", "N", 10000}, {2, "S", "S", 5000}});
    movement(false, 9203, 3, {{1, "S", "S", 600}});
    // Does two things for the result: leaves 7000 of the 10000 to pay on detail 1, and sets 7 as
    // the year's highest number.
    paid(9402, 7, 9201, 1, 3000);
    ASSERT_EQ(fill(S("S"), QString(), QString(), QString()).result, 1);
    // The rows exist but none is marked yet, and generation refuses instead of taking them all.
    EXPECT_EQ(call(kPk, S("fnGeneraMandAutSC"), {S("15/03/2026"), QString(), S("E"), kSes}).errDiag,
              S("Nessun movimento selezionato per la generazione."));
    // Only the row of commitment 3 gets a management code, so the orders below can show that a
    // code stays with its own row.
    const QString row = value(S("SELECT IDGENMANDREV FROM VWFRMCFGENMANDAUTSCIMP WHERE CODSES = ? AND NUMIMP = 3"), {body->sessionCode()});
    EXPECT_EQ(call(kPk, S("fnCFGenMandRevAutSCCodGestUpd"), {row, S("ZZZZ"), kSes}).errDiag, S("Il codice gestionale ZZZZ non esiste."));
    const QString code = value(S("SELECT MIN(CODGEST) FROM CFCODGESTS"));
    ASSERT_EQ(call(kPk, S("fnCFGenMandRevAutSCCodGestUpd"), {row, code, kSes}).result, 1);
    markAll();
    // The refused call must leave no trace: the next one finds the same rows still marked and
    // starts from 8, with no number used up.
    EXPECT_EQ(call(kPk, S("fnGeneraMandAutSC"), {S("15/03/2026"), QString(), S("X"), kSes}).result, 0) << "no such stamp duty";
    const CallResult r = call(kPk, S("fnGeneraMandAutSC"), {S("15/03/2026"), QString(), S("E"), kSes});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // subject: the detail's; 8 and on after the 7 confirmed
    EXPECT_EQ(rows(S("SELECT NUMMAND, DTAMAND, IMPINI, OGGETTO, BOLLO, CASE WHEN CODGEST = ? THEN 'code' ELSE '-' END, IDIMP, CODSESGEN "
                     "FROM CFMANDATI WHERE ESER = 2026 AND NUMMAND > 7 ORDER BY NUMMAND"),
                   {code}),
              (QStringList{S("8 2026-03-15 7000 Dettaglio 1 E - 9201 -"), S("9 2026-03-15 5000 Dettaglio 2 E - 9201 -"),
                           S("10 2026-03-15 600 Dettaglio 1 E code 9203 -")}));
    // The confirmed orders can still be listed by the session that made them, through this view.
    EXPECT_EQ(rows(S("SELECT NUMMAND, NUMDETTIMP, IMPINI, DENOMINAZ FROM VWFRMCFDETTMANDAUT WHERE CODSES = ? ORDER BY NUMMAND"), {body->sessionCode()}).size(),
              3);
    EXPECT_EQ(candidates(), QStringList()) << "generated rows are no longer candidates";
    // A fresh fill, unlike the check before it, looks at the commitments again: 3000 and 7000 now
    // cover the 10000 of detail 1, and the other two are ordered in full.
    ASSERT_EQ(fill(S("S"), QString(), QString(), QString()).result, 1);
    EXPECT_EQ(candidates(), QStringList()) << "nothing left to pay";
}

TEST_F(BulkGenerationDb, TwoSessionsGeneratingFromTheSameDetailsOrderThemOnceWithoutGaps)
{
    movement(false, 9201, 1, {{1, "S", "N", 10000}, {2, "S", "S", 5000}});
    const qint64 first = body->sessionCode(), second = body->openSession(S("ADMIN"), S("PC-2"));
    // Both sessions fill and mark before either generates, so each holds rows that were right when
    // made. Whichever comes second has rows whose amounts the first has already ordered.
    for (const qint64 s : {first, second}) {
        ASSERT_EQ(fill(S("S"), QString(), QString(), QString(), QString(), QString(), s).result, 1);
        markAll(s);
    }
    EXPECT_EQ(race({first, second}, kPk, S("fnGeneraMandAutSC"), [](size_t) { return QStringList{S("15/03/2026"), S("Pagamento"), S("N"), kSes}; }), 1);
    // One set of orders, numbered 1 and 2: a second set would add rows, and a number taken by the
    // losing call could leave a gap.
    EXPECT_EQ(rows(S("SELECT NUMMAND, IMPINI FROM CFMANDATI WHERE ESER = 2026 ORDER BY NUMMAND")), (QStringList{S("1 10000"), S("2 5000")}));
}

TEST_F(BulkGenerationDb, AMovementAnotherWorkstationHasInHandIsNotOrdered)
{
    movement(false, 9201, 1, {{1, "S", "N", 10000}});
    const qint64 other = body->openSession(S("ADMIN"), S("PC-2"));
    // The other session's lock is on the commitment's head, and is held before the rows are made.
    // Filling and marking still succeed; the refusal comes at generation.
    lock(S("pkGestSpeseImp"), S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), 9201, other);
    ASSERT_EQ(fill(S("S"), QString(), QString(), QString()).result, 1);
    markAll();
    const CallResult r = call(kPk, S("fnGeneraMandAutSC"), {S("15/03/2026"), QString(), S("N"), kSes});
    EXPECT_EQ(r.result, 0);
    // The message names the user holding the commitment, the one the other session was opened
    // with.
    EXPECT_TRUE(r.errDiag.contains(S("ADMIN"))) << r.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFMANDATI")), S("0"));
}

TEST_F(BulkGenerationDb, AssessmentsComeByTypologyAndTheirOrdersCarryTheDestination)
{
    // Assessment 1 has an automatic detail and a plain one; assessment 2 has only a plain one,
    // tied below to a sale invoice, which lies in flow 5. "A" takes the automatic detail, "F" the
    // invoice's and "T" both; the plain detail without an invoice never comes.
    movement(true, 9501, 1, {{1, "S", "N", 3000}, {2, "N", "N", 2000}});
    movement(true, 9502, 2, {{1, "N", "N", 1500}});
    insert(S("CIFATTURE"), {{S("IDFATT"), 9601}, {S("FLACQVEN"), S("V")}, {S("ESER"), 2026}, {S("NUMFAT"), S("1")}, {S("IMPFATT"), qint64(1500)}});
    insert(S("CFFATFIN"), {{S("IDFATFIN"), 9701}, {S("IDFATT"), 9601}, {S("IDACC"), 9502}, {S("NUMDETTACC"), 1}, {S("IMPFIN"), qint64(1500)}});
    insert(S("CIFRECCIA"), {{S("ESER"), 2026}, {S("NUMTRAC"), 5}, {S("NOMESUP"), S("flusso")}});
    insert(S("CIDETTFRECCIA"), {{S("ESER"), 2026}, {S("NUMTRAC"), 5}, {S("NUMPROGR"), 1}, {S("IDFATT"), 9601}, {S("IMPBOLLET"), qint64(1500)}});
    const struct {
        const char *typology, *flowFrom, *flowTo;
        QStringList expected;
    } cases[] = {
        {"T", "", "", {S("1 1 3000"), S("2 1 1500")}},
        {"A", "", "", {S("1 1 3000")}},
        {"F", "", "", {S("2 1 1500")}},
        {"F", "6", "9", {}},
        {"F", "1", "5", {S("2 1 1500")}},
    };
    // For "F" the flow range narrows the invoices by flow number: 6-9 leaves out flow 5, while 1-5
    // takes it, so the upper end is included.
    for (const auto& k : cases) {
        const CallResult r = fill(S("E"), S(k.typology), QString(), QString(), S(k.flowFrom), S(k.flowTo));
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(rows(S("SELECT NUMACC, NUMDETTACC, IMPDAREV FROM VWFRMCFGENREVAUTSCACC WHERE CODSES = ? ORDER BY NUMACC"), {body->sessionCode()}),
                  k.expected)
            << k.typology << " " << k.flowFrom << "-" << k.flowTo;
    }
    EXPECT_EQ(fill(S("E"), S("Z"), QString(), QString()).result, 0);

    // Filled again because the last accepted case left the row of assessment 2; the destination
    // checks need the 3000 of assessment 1.
    ASSERT_EQ(fill(S("E"), S("A"), QString(), QString()).result, 1);
    const QString row = value(S("SELECT MIN(IDGENMANDREV) FROM CFGENMANDREVAUTSC WHERE CODSES = ?"), {body->sessionCode()});
    const QString dest = value(S("SELECT MIN(IDDEST) FROM CFDESTINAZIONI"));
    const struct {
        const char* amount;
        QString destination;
        int result;
    } destinations[] = {{"35", dest, 0}, {"25", dest, 0}, {"1", QString(), 0}, {"10", S("999999"), 0}, {"10", dest, 1}};
    // 35 is 3500, above the row's 3000. 25 is 2500, within the row but above the 2000 the
    // assessment has for destinations. An amount without a destination, or with an unknown one, is
    // refused too. Only 10 with a real destination passes, and comes last so that the order
    // carries it.
    for (const auto& d : destinations)
        EXPECT_EQ(call(kPk, S("fnCFGenMandRevAutSCDestUpd"), {row, S(d.amount), d.destination, kSes}).result, d.result) << d.amount;
    markAll();
    const CallResult r = call(kPk, S("fnGeneraRevAutSC"), {S("15/03/2026"), S("Riscossione"), S("N"), QString(), kSes});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The subject passed to the call replaces the detail's own, and the 1000 with its destination
    // moves from the session's row to the order.
    EXPECT_EQ(rows(S("SELECT NUMREV, IMPINI, OGGETTO, IMPDEST, CASE WHEN IDDEST = ? THEN 'dest' ELSE '-' END FROM CFREVERSALI ORDER BY NUMREV"), {dest}),
              QStringList{S("1 3000 Riscossione 1000 dest")});
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMCFDETTREVAUT WHERE CODSES = ?"), {body->sessionCode()}), S("1"));
}

// Calculated lines of purchase and sale invoices.
class CalculatedItemsDb : public BulkGenerationDb {
protected:
    // Two purchase invoices with protocols 12 and 13, and a sale invoice with 14, so a protocol
    // range can part the first two.
    void SetUp() override
    {
        BulkGenerationDb::SetUp();
        // invoice, register, number, protocol, chapter, amounts of its lines
        invoice(9601, "A", 7, 12, 9101, {300, 200});
        invoice(9602, "A", 8, 13, 9101, {400});
        invoice(9603, "V", 9, 14, 9102, {250});
    }
    // Writes an invoice whose amount is the sum of its lines: 300 and 200 give 500. The lines
    // start without a movement, which is what lets them be chosen.
    void invoice(qint64 id, const char* flag, int number, int protocol, qint64 chapter, const std::vector<qint64>& lines)
    {
        qint64 total = 0;
        for (qint64 l : lines)
            total += l;
        insert(S("CIFATTURE"), {{S("IDFATT"), id}, {S("FLACQVEN"), S(flag)}, {S("ESER"), 2026}, {S("NUMFAT"), QString::number(number)},
                                {S("NUMPROT"), protocol}, {S("DTAFAT"), S("2026-03-05")}, {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPFATT"), total}});
        // A line's id is the invoice's times ten plus its position: 9601 gives 96010 and 96011.
        // More than ten lines would run into the ids of the next invoice.
        for (size_t i = 0; i < lines.size(); ++i)
            insert(S("CIFATTSPESECALC"), {{S("IDFATTSC"), id * 10 + qint64(i)}, {S("IDFATT"), id}, {S("IDCAPITOLO"), chapter},
                                          {S("IDATTO"), act.toLongLong()}, {S("IMPORTO"), lines[i]}, {S("ESER"), 2026}});
    }
    // Reserves for the session the invoices of one side within a protocol range; the other filters
    // stay empty.
    CallResult hold(const QString& side, const QString& protFrom, const QString& protTo, qint64 session = 0)
    {
        return call(kPk, S("fnCIFattSpeseCalcRLkDph"),
                    {S("2026"), side, QString(), QString(), QString(), QString(), QString(), QString(), protFrom, protTo, kSes, S("?")}, session);
    }
    QStringList held(qint64 session) { return rows(S("SELECT IDFATT FROM CIFATTSCSES WHERE CODSES = ? ORDER BY IDFATT"), {session}); }
};

TEST_F(CalculatedItemsDb, SessionsHoldDisjointInvoicesAndGiveThemBack)
{
    const qint64 first = body->sessionCode(), second = body->openSession(S("ADMIN"), S("PC-2"));
    const struct {
        const char *side, *from, *to;
        qint64 session;
        QStringList first, second;
    } steps[] = {
        {"S", "", "12", first, {S("9601")}, {}},
        {"S", "", "", second, {S("9601")}, {S("9602")}},
        {"S", "", "", first, {S("9601")}, {S("9602")}},
        {"E", "", "", first, {S("9603")}, {S("9602")}},
    };
    // The first session takes 9601; the second, asking for everything, gets just 9602. Asking
    // again, the first keeps 9601 without gaining 9602. When it turns to sales it gets 9603 and
    // gives up 9601, since a new request replaces what the session held.
    for (const auto& s : steps) {
        const CallResult r = hold(S(s.side), S(s.from), S(s.to), s.session);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(held(first), s.first) << s.side << s.from << "-" << s.to;
        EXPECT_EQ(held(second), s.second);
    }
    // 96020 is the line of invoice 9602, which the second session holds at this point.
    EXPECT_EQ(call(kPk, S("fnCIFattSpeseCalcSel"), {S("96020"), S("S"), kSes}, first).result, 0) << "a line of an invoice the session does not hold";
    ASSERT_EQ(call(kPk, S("fnCIFattSpeseCalcRls"), {kSes}, second).result, 1);
    EXPECT_EQ(held(second), QStringList());
    ASSERT_EQ(hold(S("S"), QString(), QString(), first).result, 1);
    EXPECT_EQ(held(first), (QStringList{S("9601"), S("9602")})) << "given back, taken by the other";
}

TEST_F(CalculatedItemsDb, ChosenLinesBecomeAutomaticCalculatedMovementsAndThenCandidatesForOrders)
{
    ASSERT_EQ(hold(S("S"), QString(), QString()).result, 1);
    // Lines are chosen singly, not by invoice: 96011 stays out although its invoice is held.
    for (const char* line : {"96010", "96020"})
        ASSERT_EQ(call(kPk, S("fnCIFattSpeseCalcSel"), {S(line), S("S"), kSes}).result, 1);
    // A subject of spaces alone counts as missing. The refusal keeps the choice of lines, as the
    // next call generates from it.
    EXPECT_EQ(call(kPk, S("fnGeneraImpSC"), {S("15/03/2026"), S("  "), kSes}).errDiag, S("Indicare l'oggetto degli impegni."));
    const CallResult r = call(kPk, S("fnGeneraImpSC"), {S("15/03/2026"), S("Spese a calcolo"), kSes});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Each chosen line becomes a commitment of its own with a single detail, both flags at "S",
    // and the line keeps the commitment's id.
    EXPECT_EQ(rows(S("SELECT i.NUMIMP, i.IMPINI, i.OGGETTO, d.FLAUT, d.FLAUTSC, s.IDFATTSC FROM CFIMPEGNI i JOIN CFDETTIMPEGNI d ON d.IDIMP = i.IDIMP "
                     "JOIN CIFATTSPESECALC s ON s.IDIMP = i.IDIMP ORDER BY i.NUMIMP")),
              (QStringList{S("1 300 Spese a calcolo S S 96010"), S("2 400 Spese a calcolo S S 96020")}));
    // The two are 96011, not chosen, and 96030, on the sale side.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIFATTSPESECALC WHERE IDIMP IS NULL")), S("2")) << "the lines not chosen wait";
    // Closes the circle: the new commitments are automatic and unpaid, so the fill for orders
    // finds them with their full amounts.
    ASSERT_EQ(fill(S("S"), QString(), QString(), QString()).result, 1);
    EXPECT_EQ(candidates(), (QStringList{S("1 1 S 300 300"), S("2 1 S 400 400")}));

    // a sale invoice without subject: the assessment takes the invoice's data
    ASSERT_EQ(hold(S("E"), QString(), QString()).result, 1);
    ASSERT_EQ(call(kPk, S("fnCIFattSpeseCalcSel"), {S("96030"), S("S"), kSes}).result, 1);
    const CallResult a = call(kPk, S("fnGeneraAccSC"), {S("15/03/2026"), QString(), kSes});
    ASSERT_EQ(a.result, 1) << a.errDiag.toStdString();
    EXPECT_EQ(rows(S("SELECT e.NUMACC, e.IMPINI, e.OGGETTO, d.FLAUTSC FROM CFACCERTAMENTI e JOIN CFDETTACCERTAMENTI d ON d.IDACC = e.IDACC "
                     "JOIN CIFATTSPESECALC s ON s.IDACC = e.IDACC")),
              QStringList{S("1 250 Fattura n. 9 prot. n. 14 del 05/03/2026 S")});
}

// With the journal on, the commitment and the assessment a calculated line becomes have their
// balanced entries and the check lists none of their rows.
using CalculatedEntriesDb = WithMovementEntries<CalculatedItemsDb>;

// Follows one purchase line and one sale line from choice to movement. The second hold replaces
// the first, so the cases can share a session.
TEST_F(CalculatedEntriesDb, TheMovementOfEachLineHasItsBalancedEntry)
{
    linkChapters();
    const struct {
        const char *side, *line, *fn, *subject, *header, *details, *key;
    } cases[] = {{"S", "96010", "fnGeneraImpSC", "Spese a calcolo", "CFIMPEGNI", "CFDETTIMPEGNI", "IDIMP"},
                 {"E", "96030", "fnGeneraAccSC", "", "CFACCERTAMENTI", "CFDETTACCERTAMENTI", "IDACC"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        ASSERT_EQ(hold(S(c.side), QString(), QString()).result, 1);
        ASSERT_EQ(call(kPk, S("fnCIFattSpeseCalcSel"), {S(c.line), S("S"), kSes}).result, 1);
        const CallResult r = call(kPk, S(c.fn), {S("15/03/2026"), S(c.subject), kSes});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        // The movement's id is read back from the line, in IDIMP or IDACC by side, which also
        // checks that generation wrote the link.
        const QString movement = value(S("SELECT %1 FROM CIFATTSPESECALC WHERE IDFATTSC = ?").arg(S(c.key)), {S(c.line)});
        // One row is expected because a line's movement has a single detail.
        EXPECT_EQ(entriesOf(S(c.details), S(c.key), movement), S("rows 1, booked 1, balanced 1, listed 0"));
    }
}

} // namespace
