// The purchase invoice list of a year as the invoice form reads it, over 100,000 invoices of four
// years (four in five purchases, 400 creditors, three purchase sections and a sales one, a credit
// note in forty, a cancelled invoice in 250, the last 500 not protocolled yet) and 200,000 links to
// commitments, assessments and the orders that paid them:
// - the year's list: the invoice data module's list with the purchase side and the year of
//   registration ("Visualizza tutti"), timed until its first block is there;
// - the opening of the form: the years of the side, the creditors of the year read whole for the
//   tree, and the list of the tree's first creditor in the year, to its first block.
// Beside each, the bare statements of the same texts on the same connection, first block fetched
// (the side's read to the end). Counters: bare_ms and ratio (figure / bare). On SQLite by default,
// on PostgreSQL with CORVAN_TEST_ENGINE.

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SqlText.h"
#include "core/data/StoredCall.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "invoices/DMIva.h"
#include "invoices/DMVwGestFatture.h"
#include "movements/BoundCondition.h"
#include "bench/BenchBody.h"
#include "bench/BenchTiming.h"
#include "bench/SessionBody.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <map>

using namespace corvan;
using invoices::TDMIva;
using invoices::TDMVwGestFatture;

namespace {

int Invoices = 100000; // --size
constexpr int Creditors = 400, Debtors = 100;
constexpr int FirstYear = 2041, Years = 4; // years the demo rows leave alone
constexpr int ListYear = FirstYear + Years - 1; // the latest: its rows are the last written
constexpr qint64 FirstInvoice = 50000001, FirstSubject = 9800001, FirstCommitment = 9900001, FirstOrder = 9950001;
constexpr qint64 PurchaseSections[] = {1, 9801, 9802}; // the demo's and two more on its purchase register
constexpr qint64 SalesSection = 2;

QString S(const char* s) { return QString::fromUtf8(s); }

// Rows written a batch to a statement, prepared once: few round trips on PostgreSQL. SQLite finds
// each value the driver binds by a search through the statement's values, which grows with their
// square: one row a statement there.
class BulkInsert {
public:
    BulkInsert(QSqlDatabase db, const QString& table, const QStringList& columns)
        : m_db(db), m_table(table), m_columns(columns),
          m_batch(db::SqlRunner(db).isPostgres() ? qMax(1, 4000 / int(columns.size())) : 1), m_full(db)
    {
    }
    ~BulkInsert() { flush(); }
    void add(const QVariantList& row)
    {
        m_rows << row;
        if (m_rows.size() == m_batch)
            flush();
    }
    void flush()
    {
        if (m_rows.isEmpty())
            return;
        const bool full = m_rows.size() == m_batch;
        QSqlQuery partial(m_db);
        QSqlQuery& q = full ? m_full : partial;
        if (!full || !m_prepared) {
            const QString one = S("(") + QStringList(m_columns.size(), S("?")).join(S(", ")) + S(")");
            q.prepare(S("INSERT INTO %1 (%2) VALUES %3").arg(m_table, m_columns.join(S(", ")), QStringList(m_rows.size(), one).join(S(", "))));
            m_prepared = m_prepared || full;
        }
        for (const QVariantList& row : std::as_const(m_rows))
            for (const QVariant& v : row)
                q.addBindValue(v);
        if (!q.exec())
            qFatal("%s: %s", qPrintable(m_table), qPrintable(q.lastError().text()));
        m_rows.clear();
    }

private:
    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    int m_batch;
    QSqlQuery m_full;
    bool m_prepared = false;
    QList<QVariantList> m_rows;
};

QVariant Null() { return QVariant(); }

struct Body : bench::SessionBody {
    Body()
    {
        QSqlDatabase db = body.connection();
        db.transaction();
        {
            BulkInsert subjects(db, S("CFANAGRCREDDEB"),
                                {S("IDCREDDEB"), S("FLCREDDEB"), S("INDATTIVO"), S("FLTIPOSOGG"), S("RAGSOC"), S("DENOMINAZIONE"), S("PARTIVA")});
            for (int s = 0; s < Creditors + Debtors; ++s) {
                const QString name = (s < Creditors ? S("FORNITORE %1 SRL") : S("CLIENTE %1 SPA")).arg(s + 1, 3, 10, QLatin1Char('0'));
                subjects.add({FirstSubject + s, s < Creditors ? S("C") : S("D"), S("S"), S("G"), name, name,
                              QString::number(10000000000LL + s)});
            }
        }
        for (const qint64 section : {PurchaseSections[1], PurchaseSections[2]}) {
            QSqlQuery q(db);
            q.prepare(S("INSERT INTO CISEZIVA (IDSEZIVA, IDREGIVA, DESSEZ, DESSEZIVA, FLRILIVA, CODAERARIA) VALUES (?, 1, ?, ?, 'S', ?)"));
            const QString des = S("Acquisti istituzionali %1‡Institutionelle Einkäufe %1").arg(section);
            for (const QVariant& v : QVariantList{section, des, des, S("A%1").arg(section % 100)})
                q.addBindValue(v);
            if (!q.exec())
                qFatal("CISEZIVA: %s", qPrintable(q.lastError().text()));
        }
        BulkInsert invoices(db, S("CIFATTURE"),
                            {S("IDFATT"), S("IDSEZIVA"), S("IDTIPDOC"), S("IDTIPIDICHIVA"), S("ESER"), S("NUMPROT"), S("NUMPROTGEN"), S("DTAREG"),
                             S("DTAPROTGEN"), S("IDCREDDEB"), S("NUMFAT"), S("DTAFAT"), S("DTASCAD"), S("IMPFATT"), S("IMPRIT"), S("FLESIGIB"),
                             S("FLSPESECALC"), S("NOTE"), S("DTAANN"), S("FLNOTULA"), S("IDFATTCRED"), S("ESERREG"), S("FLACQVEN"),
                             S("IDMODALITAPAG"), S("IMPBOLLO"), S("FLSPLIT")});
        BulkInsert links(db, S("CFFATFIN"),
                         {S("IDFATFIN"), S("IDFATT"), S("IDIMP"), S("NUMDETTIMP"), S("IDLIQ"), S("NUMDETTLIQ"), S("IDMAND"), S("NUMDETTMAND"),
                          S("IDACC"), S("NUMDETTACC"), S("IDREV"), S("NUMDETTREV"), S("IDCREDDEB"), S("IMPFIN"), S("DTAPAG"), S("IMPPAG")});
        std::map<std::pair<qint64, int>, int> protocols; // the last number of a section in a year
        const QDate first(FirstYear, 1, 1);
        const qint64 days = first.daysTo(QDate(FirstYear + Years, 1, 1));
        for (int n = 0; n < Invoices; ++n) {
            const qint64 id = FirstInvoice + n;
            const bool purchase = n % 5 != 4;
            // a credit note names the purchase invoice written five before it, of the same creditor
            const bool note = purchase && n % 40 == 0 && n >= 5;
            // by the purchase's own number, so that every creditor has purchases in every year
            const auto creditor = [](int k) { return FirstSubject + (qint64(k / 5 * 4 + k % 5) * 7) % Creditors; };
            const qint64 subject = purchase ? creditor(note ? n - 5 : n) : FirstSubject + Creditors + (n * 3) % Debtors;
            const QDate reg = first.addDays(qint64(n) * days / Invoices);
            const bool registered = n < Invoices - Invoices / 200; // the last ones received, 500 of 100,000
            const qint64 section = purchase ? PurchaseSections[n % 3] : SalesSection;
            const int year = reg.year();
            const int protocol = registered ? ++protocols[{section, year}] : 0;
            const qint64 amount = (note ? -1 : 1) * (10000 + (qint64(n) * 37) % 500000);
            const QString iso = reg.toString(Qt::ISODate);
            invoices.add({id, registered ? QVariant(section) : Null(), purchase ? (note ? 4 : 1) : 2, S("N"),
                          registered ? QVariant(year) : Null(), registered ? QVariant(protocol) : Null(),
                          registered ? QVariant(QString::number(100000 + n)) : Null(), registered ? QVariant(iso) : Null(),
                          registered ? QVariant(iso) : Null(), subject, S("F/%1").arg(n + 1), reg.addDays(-5).toString(Qt::ISODate),
                          reg.addDays(30).toString(Qt::ISODate), amount, 0, S("N"), S("N"),
                          S("Fornitura n. %1‡Lieferung Nr. %1").arg(n + 1), n % 250 == 125 ? QVariant(iso) : Null(), S("N"),
                          note ? QVariant(id - 5) : Null(), registered ? QVariant(QString::number(year)) : Null(),
                          purchase ? S("A") : S("V"), n % 3 == 0 ? Null() : QVariant(1 + n % 2), 0, S("N")});
            // two links each, half the total; those older than the last tenth paid by an order
            const bool paid = n < Invoices * 9 / 10 && !note;
            for (int k = 0; k < 2; ++k) {
                const qint64 half = amount / 2 + (k == 0 ? amount % 2 : 0);
                const qint64 movement = FirstCommitment + n / 10;
                const qint64 order = FirstOrder + n / 6;
                const QVariant payDate = paid ? QVariant(reg.addDays(20).toString(Qt::ISODate)) : Null();
                const QVariant paidAmount = paid ? QVariant(half) : Null();
                if (purchase)
                    links.add({FirstInvoice * 2 + 2 * n + k, id, movement, 1 + k, paid ? QVariant(movement) : Null(), paid ? QVariant(1 + k) : Null(),
                               paid ? QVariant(order) : Null(), paid ? QVariant(1 + k) : Null(), Null(), Null(), Null(), Null(), subject, half,
                               payDate, paidAmount});
                else
                    links.add({FirstInvoice * 2 + 2 * n + k, id, Null(), Null(), Null(), Null(), Null(), Null(), movement, 1 + k,
                               paid ? QVariant(order) : Null(), paid ? QVariant(1 + k) : Null(), subject, half, payDate, paidAmount});
            }
        }
        invoices.flush();
        links.flush();
        bench::CommitAndAnalyse(db);
    }
};

Body& body()
{
    static Body b;
    return b;
}

using bench::BareOf;
using bench::Statement;

// The form's search for the year of registration (and the tree's party when not "Visualizza tutti").
movements::BoundCondition YearSearch(const QVariant& party = QVariant())
{
    movements::BoundCondition c;
    if (party.isValid()) {
        c.add(S("IDCREDDEB = :FLTCREDDEB"));
        c.bind(S("FLTCREDDEB"), party);
    }
    c.add(S("DTAREG BETWEEN :FLTDAL AND :FLTAL"));
    c.bind(S("FLTDAL"), S("%1-01-01").arg(ListYear));
    c.bind(S("FLTAL"), S("%1-12-31").arg(ListYear));
    return c;
}

// A purchase form's data module: the side of its list in the text, as the form gives it.
std::unique_ptr<TDMIva> PurchaseModule(TCVOraSession* session)
{
    auto iva = std::make_unique<TDMIva>(session);
    iva->CIFatture->addWhereCondition(S("FLACQVEN = 'A'"));
    return iva;
}

// On PostgreSQL the server goes on reading a list's whole result into its cursor once the first block
// has come, and the next read of the same reader waits for that: a small read outside the time lets
// it finish.
void Settle(TCVOraSession* session)
{
    TCVOraQuery q(session, S("SELECT 1 AS X FROM CFVERSIONI"));
    q.open();
    q.close();
}

void BM_PurchaseListOfYear(benchmark::State& state)
{
    Body& b = body();
    const std::unique_ptr<TDMIva> iva = PurchaseModule(&b.session);
    TCVOraQuery* list = iva->CIFatture;
    const int block = list->fetchRows();
    double measured = 0, bare = 0;
    for (auto _ : state) {
        list->close();
        Settle(&b.session);
        const double ms = bench::TimedMs([&] {
            movements::ApplyBoundCondition(list, YearSearch());
            list->open();
        });
        measured += ms;
        state.SetIterationTime(ms / 1000.0);
        const Statement s = BareOf(list);
        int read = 0;
        bare += bench::TimedMs([&] { read = bench::ReadRows(b.body.connection(), s.sql, s.values, block); });
        // the form reads what the bare statement does, up to a block
        if (read == 0 || list->fetchedRecordCount() != read || list->fieldByName(S("ESERREG"))->asString() != QString::number(ListYear))
            state.SkipWithError("the year's first block was not read");
    }
    bench::SetBaselineCounters(state, measured, bare);
    state.counters["block"] = block;
}
BENCHMARK(BM_PurchaseListOfYear)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PurchaseFormOpening(benchmark::State& state)
{
    Body& b = body();
    const std::unique_ptr<TDMIva> iva = PurchaseModule(&b.session);
    TDMVwGestFatture views(&b.session);
    TCVOraQuery* list = iva->CIFatture;
    const int block = list->fetchRows();
    double measured = 0, bare = 0;
    for (auto _ : state) {
        views.CloseAll();
        list->close();
        Settle(&b.session);
        const double ms = bench::TimedMs([&] {
            views.CIEser->open();
            views.CIEser->fetchAll();
            views.CIEser->locate(S("ESERREG"), QString::number(ListYear));
            views.CIFattCred->open();
            views.CIFattCred->fetchAll();
            movements::ApplyBoundCondition(list, YearSearch(views.CIFattCred->fieldByName(S("IDCREDDEB"))->asInteger()));
            list->open();
        });
        measured += ms;
        state.SetIterationTime(ms / 1000.0);
        const Statement years = BareOf(views.CIEser), parties = BareOf(views.CIFattCred), invoices = BareOf(list);
        int yearRows = 0, partyRows = 0, invoiceRows = 0;
        bare += bench::TimedMs([&] {
            yearRows = bench::ReadRows(b.body.connection(), years.sql, years.values);
            partyRows = bench::ReadRows(b.body.connection(), parties.sql, parties.values);
            invoiceRows = bench::ReadRows(b.body.connection(), invoices.sql, invoices.values, block);
        });
        // the form reads what the bare statements do: every year, every creditor of the year, a block
        if (yearRows < Years || views.CIEser->fetchedRecordCount() != yearRows ||
            views.CIEser->fieldByName(S("ESERREG"))->asString() != QString::number(ListYear) || partyRows == 0 ||
            views.CIFattCred->fetchedRecordCount() != partyRows || invoiceRows == 0 || list->fetchedRecordCount() != invoiceRows)
            state.SkipWithError("the side or the list was not read");
    }
    bench::SetBaselineCounters(state, measured, bare);
}
BENCHMARK(BM_PurchaseFormOpening)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::RegisterMovementsDatabase();
    db::RegisterExpenditureDatabase();
    db::RegisterRevenueDatabase();
    db::RegisterInvoicesDatabase();
    return bench::RunBenchmarks(argc, argv, Invoices);
}
