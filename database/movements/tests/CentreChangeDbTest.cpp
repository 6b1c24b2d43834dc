// The move of a chapter to another centre and manager: the chapter and every movement recorded on
// it, of any year, take the new assignment in one transaction; a refusal leaves every row as it was.

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/movements/MovementsDatabase.h"
#include "testing/BodyFixture.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Ids of the three chapters. The test's rows are numbered from 9700000 up, and the queries in
// kRows use that bound to leave other rows out.
constexpr qint64 Spesa = 9700001, Entrata = 9700002, Altro = 9700003;
// assignments: 9701 the current one (centre 9711, manager 9721); 9702 and 9703 the target centre 9712
constexpr qint64 Current = 9701, Target = 9702, TargetOfficial = 9703;

// Every row the change may touch, with its assignment, one line per row.
const char* kRows[] = {
    "SELECT 'imp', IDIMP, ESER, CODCDR, NUMCDR, CODRESP FROM CFIMPEGNI WHERE IDIMP >= 9700000",
    "SELECT 'dettimp', IDIMP, NUMDETTIMP, CODCDR, NUMCDR, CODRESP FROM CFDETTIMPEGNI WHERE IDIMP >= 9700000",
    "SELECT 'liq', IDLIQ, ESER, CODCDR, NUMCDR, CODRESP FROM CFLIQUIDAZIONI WHERE IDLIQ >= 9700000",
    "SELECT 'mand', IDMAND, ESER, CODCDR, NUMCDR, CODRESP FROM CFMANDATI WHERE IDMAND >= 9700000",
    "SELECT 'dettmand', IDMAND, NUMDETTMAND, CODCDR, NUMCDR, CODRESP FROM CFDETTMANDATI WHERE IDMAND >= 9700000",
    "SELECT 'acc', IDACC, ESER, CODCDR, NUMCDR, CODRESP FROM CFACCERTAMENTI WHERE IDACC >= 9700000",
    "SELECT 'rev', IDREV, ESER, CODCDR, NUMCDR, CODRESP FROM CFREVERSALI WHERE IDREV >= 9700000",
    "SELECT 'cap', IDCAPITOLO, ESER, CODCDR, 0, '' FROM CFCAPITOLIPEG WHERE IDCAPITOLO >= 9700000",
};

// Builds two expense chapters and one revenue chapter with movements of two years, all on one
// assignment. A test moves a chapter and compares the text snapshots that rows produces.
class CentreChangeDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterMovementsDatabase(); }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        // Managers and centres come first, then the assignments that join them, then the chapters
        // and finally the movements, so each row is inserted after those it refers to.
        for (const char* code : { "9721", "9722", "9723" })
            insert(L("CFRESPONSABILI"), { { L("CODRESP"), L(code) }, { L("DESRESP"), L("Responsabile %1").arg(L(code)) } });
        for (int centre : { 9711, 9712 })
            insert(L("CFDESCENTRIRESP"), { { L("NUMCDR"), centre }, { L("DESCDR"), L("Centro %1").arg(centre) } });
        // Both targets share centre 9712 and differ in manager, 9722 or 9723, and in the
        // FLDIRIGENTE flag. A moved row therefore shows which assignment was applied, not just
        // which centre.
        for (auto [code, centre, manager, head] : { std::tuple { Current, 9711, "9721", "S" }, { Target, 9712, "9722", "N" },
                 { TargetOfficial, 9712, "9723", "S" } })
            insert(L("CFCENTRIRESPONSABILITA"),
                { { L("CODCDR"), code }, { L("NUMCDR"), centre }, { L("CODRESP"), L(manager) }, { L("FLDIRIGENTE"), L(head) } });
        // The chapters share CAP 970; the last digit of the id gives ART 1, 2 and 3 to tell them
        // apart.
        for (auto [id, app] : { std::pair { Spesa, "S" }, { Entrata, "E" }, { Altro, "S" } })
            insert(L("CFCAPITOLIPEG"), { { L("IDCAPITOLO"), id }, { L("ESER"), 2026 }, { L("APP"), L(app) }, { L("CAP"), 970 },
                                           { L("ART"), int(id % 10) }, { L("CODCDR"), Current } });
        // The three assignment columns that the movement rows have in common at the start.
        const QVariantHash centre { { L("CODCDR"), Current }, { L("NUMCDR"), 9711 }, { L("CODRESP"), L("9721") } };
        // a residual commitment of 2025 and one of 2026 on the chapter, one on another chapter
        for (auto [imp, year, chapter] : { std::tuple { 9700011, 2025, Spesa }, { 9700012, 2026, Spesa }, { 9700013, 2026, Altro } }) {
            // Ids follow from the commitment: 9700011 has liquidation 9700111 and payment order
            // 9700211, so an expected line can be traced back to its commitment.
            row(L("CFIMPEGNI"), centre, { { L("IDIMP"), imp }, { L("ESER"), year }, { L("IDCAPITOLO"), chapter } });
            row(L("CFDETTIMPEGNI"), centre, { { L("IDIMP"), imp }, { L("NUMDETTIMP"), 1 } });
            row(L("CFLIQUIDAZIONI"), centre, { { L("IDLIQ"), imp + 100 }, { L("ESER"), year }, { L("IDIMP"), imp } });
            row(L("CFMANDATI"), centre,
                { { L("IDMAND"), imp + 200 }, { L("ESER"), year }, { L("IDIMP"), imp }, { L("IDLIQ"), imp + 100 }, { L("IDCAPITOLO"), chapter } });
            // an order's detail carries the commitment of the liquidation detail it draws on
            row(L("CFDETTMANDATI"), centre,
                { { L("IDMAND"), imp + 200 }, { L("NUMDETTMAND"), 1 }, { L("IDLIQ"), imp + 100 }, { L("IDIMP"), imp } });
        }
        // The revenue side follows the same pattern: assessment 9700021 has collection order
        // 9700121.
        for (auto [acc, year] : { std::pair { 9700021, 2025 }, { 9700022, 2026 } }) {
            row(L("CFACCERTAMENTI"), centre, { { L("IDACC"), acc }, { L("ESER"), year }, { L("IDCAPITOLO"), Entrata } });
            row(L("CFREVERSALI"), centre, { { L("IDREV"), acc + 100 }, { L("ESER"), year }, { L("IDACC"), acc }, { L("IDCAPITOLO"), Entrata } });
        }
    }
    // Each row is inserted in a transaction of its own. FindTable is dereferenced at once, so the
    // table must have been declared by the registration.
    void insert(const QString& table, const QVariantHash& v)
    {
        RunInTransaction(body->connection(), [&](SqlRunner& sql) { InsertRow(sql, *FindTable(table), v); });
    }
    // Merges the row's own columns into a copy of the centre columns; on an equal key the row's
    // value would win.
    void row(const QString& table, QVariantHash centre, const QVariantHash& v)
    {
        centre.insert(v);
        insert(table, centre);
    }
    // The session is a parameter because the tests lock rows both for the caller and for a
    // competing session.
    void hold(const QString& table, qint64 id, qint64 session)
    {
        SqlRunner sql(body->connection());
        TakeLock(sql, table, LockKey({ id }), session);
        sql.flush();
    }
    // Runs the change as the body's session. That session must hold the chapter, which is why the
    // tests call hold first.
    CallResult change(qint64 chapter, qint64 assignment)
    {
        return ExecuteCall(body->connection(), body->bodyUser(), L("PKContPeg"), L("fnCFCapitoliPEGCodCdrUpd"),
            { QString::number(chapter), QString::number(assignment), body->sessionText() });
    }
    // Turns every row selected by kRows into one line, such as "imp|9700011|2025|9701|9711|9721":
    // kind, key, year or detail number, then assignment, centre and manager.
    QStringList rows()
    {
        QStringList out;
        for (const char* sql : kRows) {
            QSqlQuery q = SqlRunner(body->connection()).query(L(sql));
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                out << cells.join(QLatin1Char('|'));
            }
        }
        // Sorted because the queries set no order; two snapshots can then be compared directly.
        out.sort();
        return out;
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
};

TEST_F(CentreChangeDb, TheChapterAndItsMovementsOfEveryYearTakeTheNewAssignment)
{
    // Only the chapter is locked. The movements are left unlocked here, and the change must still
    // reach them.
    hold(L("CFCAPITOLIPEG"), Spesa, body->sessionCode());
    const CallResult r = change(Spesa, TargetOfficial);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QStringList after = rows();
    // Eleven lines: the chapter, and five kinds of row for each of the two commitments. The
    // chapter ends in "0|" because its query selects constants there, as only CODCDR is compared
    // for it.
    const QStringList moved {
        L("cap|9700001|2026|9703|0|"),
        L("dettimp|9700011|1|9703|9712|9723"), L("dettimp|9700012|1|9703|9712|9723"),
        L("dettmand|9700211|1|9703|9712|9723"), L("dettmand|9700212|1|9703|9712|9723"),
        L("imp|9700011|2025|9703|9712|9723"), L("imp|9700012|2026|9703|9712|9723"),
        L("liq|9700111|2025|9703|9712|9723"), L("liq|9700112|2026|9703|9712|9723"),
        L("mand|9700211|2025|9703|9712|9723"), L("mand|9700212|2026|9703|9712|9723"),
    };
    for (const QString& line : moved)
        EXPECT_TRUE(after.contains(line)) << line.toStdString();
    // the other chapter and the revenue side keep theirs
    for (const QString& line : { L("imp|9700013|2026|9701|9711|9721"), L("mand|9700213|2026|9701|9711|9721"),
             L("cap|9700003|2026|9701|0|"), L("acc|9700021|2025|9701|9711|9721"), L("rev|9700122|2026|9701|9711|9721") })
        EXPECT_TRUE(after.contains(line)) << line.toStdString();
}

TEST_F(CentreChangeDb, ARevenueChapterMovesItsAssessmentsAndCollectionOrders)
{
    hold(L("CFCAPITOLIPEG"), Entrata, body->sessionCode());
    // This target has FLDIRIGENTE "N", where the previous test used one with "S"; both must be
    // accepted.
    ASSERT_EQ(change(Entrata, Target).result, 1);
    const QStringList after = rows();
    // The last line belongs to the expense chapter and must still show assignment 9701.
    for (const QString& line : { L("acc|9700021|2025|9702|9712|9722"), L("acc|9700022|2026|9702|9712|9722"),
             L("rev|9700121|2025|9702|9712|9722"), L("rev|9700122|2026|9702|9712|9722"), L("cap|9700002|2026|9702|0|"),
             L("imp|9700011|2025|9701|9711|9721") })
        EXPECT_TRUE(after.contains(line)) << line.toStdString();
}

TEST_F(CentreChangeDb, ARefusalChangesNothing)
{
    // A second session on the same body, to hold rows that the change needs.
    const qint64 other = body->openSession();
    struct Case {
        const char* name;
        QString table; // held by the other session, or empty
        qint64 id;
        bool chapterHeld;
        qint64 assignment;
        const char* error; // part of the refusal
    };
    // Each case spoils one condition and leaves the others in order. The locked rows are a
    // commitment of the earlier year and a payment order further down the chain, so a check of the
    // chapter's own year or of commitments alone would miss one of them.
    const Case cases[] = {
        { "unknown assignment", {}, 0, true, 9799, "non è assegnato" },
        { "the chapter not held", {}, 0, false, Target, "" },
        { "a commitment of 2025 in another session's hands", L("CFIMPEGNI"), 9700011, true, Target, "" },
        { "a payment order in another session's hands", L("CFMANDATI"), 9700212, true, Target, "" },
    };
    // Taken once for all the cases: since none may change anything, a later case would also reveal
    // what an earlier one had altered.
    const QStringList before = rows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SqlRunner sql(body->connection());
        // The cases share one body, so the chapter lock of the previous case is dropped first.
        // Without this, "the chapter not held" would run with the chapter still held.
        ReleaseLock(sql, L("CFCAPITOLIPEG"), LockKey({ Spesa }), body->sessionCode());
        sql.flush();
        if (c.chapterHeld)
            hold(L("CFCAPITOLIPEG"), Spesa, body->sessionCode());
        if (!c.table.isEmpty())
            hold(c.table, c.id, other);
        const CallResult r = change(Spesa, c.assignment);
        EXPECT_NE(r.result, 1);
        EXPECT_FALSE(r.errDiag.isEmpty());
        EXPECT_TRUE(r.errDiag.contains(L(c.error))) << r.errDiag.toStdString();
        // The whole snapshot is compared, so a chapter or movement updated before the refusal was
        // met would show up here.
        EXPECT_EQ(rows(), before);
        if (!c.table.isEmpty()) {
            // The competing lock is given back, or it would also block the next case and hide that
            // case's own reason for refusal.
            ReleaseLock(sql, c.table, LockKey({ c.id }), other);
            sql.flush();
        }
    }
}

} // namespace
