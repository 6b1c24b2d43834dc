// The quarterly, cumulative and annual VAT settlements (package "pkStampeIVA").
//
// Quarterly: the settlement of one quarter of three registers kept by quarter (FLPERIODO "T"), with
// the arithmetic of the periodic settlement over the quarter's dates. Cumulative: the same over every
// register kept by quarter, plus the amounts of the definitive monthly settlements of the registers kept
// by month for the three months of the quarter: their amount rows join the detail and their VAT figures
// (on purchases before and after their pro-rata, on sales and takings, for compensation) join the
// quarter's; their balances are left out, since each month already paid its debt or carried its credit
// into the next month. The advance and the credit are the ones typed for the quarter. Annual: the
// settlement of the three registers over the whole year, printed and never recorded.
//
// A run writes its rows under the session code: CISTPLIQPERIODREGT the settlement (FLCUMULAT "N"
// quarterly, "S" cumulative, "A" annual), CIDETTLIQPERIODREGT its registers, CIRIEPLIQSEZREGT its
// amounts. A definitive run is recorded (CODSES 0) only by fnStpLiqIvaRegTDef, after it was printed;
// fnDelLiqIvaRegTSes removes what a run of the session left.

#include "database/invoices/InvoicesDatabase.h"
#include "database/invoices/VatPeriods.h"
#include "database/invoices/VatSettlementMath.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"

#include <QDate>
#include <mutex>

namespace corvan::db {

namespace {

using namespace vat;

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kPk = QStringLiteral("pkStampeIVA");
const QString kRun = QStringLiteral("CISTPLIQPERIODREGT");
const QString kRegs = QStringLiteral("CIDETTLIQPERIODREGT");
const QString kRows = QStringLiteral("CIRIEPLIQSEZREGT");
// These letters are stored in FLCUMULAT and keep the three kinds apart in the same tables.
// Comparisons with kQuarterly also decide whether the registers take part in a query, so a new
// kind would follow the cumulative path wherever it is not handled.
const QString kQuarterly = QStringLiteral("N"), kCumulative = QStringLiteral("S"), kAnnual = QStringLiteral("A");

// CODSES stands in all three tables, so that clearing a session or recording its run works on each
// table by itself, with no join to the run. The three have to change together, or a settlement
// would lose its registers or its amounts.
void DeclareTables()
{
    Module& m = DeclareModule(S("vatquarterly"), 1);
    Columns(m.table(kRun), S("*IDLIQPERIOD:i CODSES:i FLCUMULAT:t1 TIPOSTAMPA:t1 ESER:i PERIODO:i DESREGISTRI:m255 IDRAGENZIA:i DTAVERS:d "
                             "DTASTAMPA:d ") +
                               S(kFigureColumns))
        .rate(S("PERCPRORATA"))
        .index({S("CODSES")})
        .index({S("ESER"), S("PERIODO")});
    Columns(m.table(kRegs), S("*IDLIQPERIOD:i *NUMRIGA:i IDREGIVA:i CODSES:i")).index({S("CODSES")}).index({S("IDREGIVA")});
    Columns(m.table(kRows), S(kAmountRowColumns))
        .index({S("CODSES")})
        .index({S("IDLIQPERIOD")});
}

// The recorded settlements of one kind and year; by registers those that include one of them.
QString RecordedSql(const QString& select, bool byRegisters)
{
    // The placeholders are kind, year and then, by registers, exactly three register values;
    // CopyRecorded appends a condition with one more at the end. An empty register place may stay
    // null, because a null in an IN list matches no row.
    return S("SELECT %1 FROM CISTPLIQPERIODREGT p WHERE p.CODSES = 0 AND p.FLCUMULAT = ? AND p.ESER = ? ").arg(select) +
           (byRegisters ? S("AND EXISTS (SELECT 1 FROM CIDETTLIQPERIODREGT d WHERE d.IDLIQPERIOD = p.IDLIQPERIOD AND d.IDREGIVA IN (?, ?, ?))")
                        : QString());
}

// Gives the values in the order of the placeholders of RecordedSql. Registers are added only for
// the quarterly kind, so the caller must set byRegisters by the same test, or the number of values
// no longer fits the statement.
QVariantList RecordedValues(const QString& kind, int year, const QVariantList& registers)
{
    QVariantList v{kind, year};
    if (kind == kQuarterly)
        v += registers;
    return v;
}

QList<int> DefinitiveQuarters(SqlRunner& sql, const QString& kind, int year, const QVariantList& registers)
{
    // The ascending order matters: the callers and Mask take the last element as the latest
    // definitive quarter. DISTINCT is needed because different registers among the three may each
    // have a settlement of the same quarter.
    QList<int> out;
    QSqlQuery q = sql.query(RecordedSql(S("DISTINCT p.PERIODO"), kind == kQuarterly) + S(" ORDER BY 1"), RecordedValues(kind, year, registers));
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// The registers of a quarterly settlement are kept by quarter: a register kept by month is settled
// month by month and would be counted twice.
QVariantList QuarterRegisters(CallContext& c, bool required)
{
    const QVariantList regs = Registers(c, true, required);
    for (const QVariant& r : regs)
        if (!r.isNull() && c.sql().scalar(S("SELECT FLPERIODO FROM CIREGIVA WHERE IDREGIVA = ?"), {r}).toString().trimmed().toUpper() != QLatin1String("T"))
            c.refuse(S("Il registro %1 non è tenuto a trimestre: la sua liquidazione è mensile.").arg(r.toString()));
    return regs;
}

// Holds the quarter asked to what is already recorded for the same kind and year. A missing
// PERIODO reads as 0 and fails the range test. The caller serialises first, so that the recorded
// quarters don't change between this check and the writing of the run.
int CheckedQuarter(CallContext& c, const QString& kind, int year, const QVariantList& registers, const QString& type)
{
    const int n = int(c.integer(S("PERIODO")).value_or(0));
    if (n < 1 || n > 4)
        c.refuse(S("Indicare il trimestre della liquidazione (da 1 a 4)."));
    const QList<int> definitive = DefinitiveQuarters(c.sql(), kind, year, registers);
    // With quarters 1 and 2 recorded, last is 2: a definitive print is accepted for 3 only, a
    // reprint for 1 or 2. With all four recorded, last + 1 is 5, which no valid number equals, so
    // the definitive print is refused with the message that the year is complete.
    const int last = definitive.isEmpty() ? 0 : definitive.last();
    if (type == QLatin1String("B") && n != last + 1)
        c.refuse(last >= 4 ? S("Tutti i trimestri dell'esercizio %1 sono già stati stampati in definitivo.").arg(year)
                           : S("In definitivo si può stampare solo il trimestre %1, il successivo all'ultimo definitivo.").arg(last + 1));
    if (type == QLatin1String("R") && !definitive.contains(n))
        c.refuse(S("Il trimestre %1 non è stato stampato in definitivo: non si può ristampare.").arg(n));
    return n;
}

// Removes amounts, registers and run of one session. The code must be a real session's: 0 marks
// the recorded settlements, and passing it would delete these. A definitive run not yet recorded
// goes too, so recording has to come before the session's next print.
void ClearSession(SqlRunner& sql, qint64 session)
{
    for (const QString& t : {kRows, kRegs, kRun})
        sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(t), {session});
}

void RegisterWork(CallContext& c)
{
    for (const QString& t : {kRows, kRegs, kRun})
        c.registerWorkTable(t);
}

// Every register kept by quarter, in groups of three as the lines are read.
QList<QVariantList> QuarterlyRegisterGroups(SqlRunner& sql)
{
    QList<QVariantList> groups;
    QSqlQuery q = sql.query(S("SELECT IDREGIVA FROM CIREGIVA WHERE FLPERIODO = 'T' ORDER BY IDREGIVA"));
    while (q.next()) {
        // A new group is opened for the first register and whenever the last group is full.
        // Registers 1 to 5 give (1, 2, 3) and (4, 5, null); with no register kept by quarter the
        // list stays empty.
        if (groups.isEmpty() || groups.last().size() == 3)
            groups << QVariantList();
        groups.last() << q.value(0);
    }
    // The last group is filled up with nulls, so that each group has the same three places as the
    // registers named in a call.
    for (QVariantList& g : groups)
        while (g.size() < 3)
            g << QVariant();
    return groups;
}

// The definitive monthly settlements by registers kept by month of the quarter's months: their amount
// rows as lines of the detail, their VAT figures added to the quarter's.
void AddMonthly(SqlRunner& sql, int year, int quarter, Figures& f, std::vector<Line>& detail)
{
    // Both queries below share this text, and so the same three values: for quarter 2 they are the
    // year, 4 and 6. A settlement is left out as soon as one of its registers is kept by quarter,
    // since the amounts of that register already come from the quarter's own lines.
    const QString recorded =
        S("FROM CISTPLIQPERIOD p WHERE p.CODSES = 0 AND p.FLSTPBOL = 'S' AND p.FLTIPOLIQ = 'R' AND p.FLPERIODO = 'M' AND p.IDSEZIVA IS NULL "
          "AND p.ESER = ? AND p.PERIODO BETWEEN ? AND ? AND NOT EXISTS (SELECT 1 FROM CIDETTLIQPERIOD d JOIN CIREGIVA g ON g.IDREGIVA = d.IDREGIVA "
          "WHERE d.IDLIQPERIOD = p.IDLIQPERIOD AND g.FLPERIODO = 'T')");
    const QVariantList months{year, 3 * quarter - 2, 3 * quarter};
    // An aggregate without GROUP BY returns a row even when nothing matches, and COALESCE turns
    // its null sums into 0. A month without a recorded settlement therefore adds nothing, and no
    // message tells of it.
    if (const auto sums = sql.firstRow(S("SELECT CAST(COALESCE(SUM(p.IVAPERACQ), 0) AS BIGINT), CAST(COALESCE(SUM(p.IVAPERACQPROR), 0) AS BIGINT), "
                                         "CAST(COALESCE(SUM(p.TOTIVAVENDCOR), 0) AS BIGINT), CAST(COALESCE(SUM(p.TOTIVACOMP), 0) AS BIGINT) ") +
                                           recorded,
                                       months)) {
        f.purchases += sums->at(0).toLongLong();
        f.purchasesProRata += sums->at(1).toLongLong();
        f.salesTakings += sums->at(2).toLongLong();
        f.compensation += sums->at(3).toLongLong();
    }
    // The months are summed together, giving one line for each exemption group, document type and
    // rate. The lines are appended to the detail as they are, next to those of the registers kept
    // by quarter.
    QSqlQuery q = sql.query(S("SELECT r.ESENZIONE, r.TIPDOC, r.IDALIQ, CAST(SUM(r.IMPONIBILE) AS BIGINT), CAST(SUM(r.IMPOSTA) AS BIGINT) "
                              "FROM CIRIEPLIQSEZ r WHERE r.IDLIQPERIOD IN (SELECT p.IDLIQPERIOD ") +
                                recorded + S(") GROUP BY r.ESENZIONE, r.TIPDOC, r.IDALIQ"),
                            months);
    while (q.next()) {
        Line l;
        // The group is a single character, so an empty or null ESENZIONE is given 'N' before the
        // first character is taken; at(0) on an empty string would be invalid.
        l.group = q.value(0).toString().isEmpty() ? QLatin1Char('N') : q.value(0).toString().at(0);
        l.docType = q.value(1).toLongLong();
        l.rate = q.value(2).toLongLong();
        l.taxable = q.value(3).toLongLong();
        l.tax = q.value(4).toLongLong();
        detail.push_back(l);
    }
    // Settle worked out the balance before the monthly figures were added, so it has to be drawn
    // again from the enlarged figures.
    Balance(f);
}

QVariantHash RunRow(CallContext& c, qint64 id, const QString& kind, const QString& type, int year, const QVariant& quarter, const Figures& f)
{
    // The heading values are merged into the figures and would replace a figure of the same name.
    // DTASTAMPA is not set here: it is filled only when RecordDefinitive records the run.
    QVariantHash row = FigureValues(f);
    row.insert(QVariantHash{{S("IDLIQPERIOD"), id},
                {S("CODSES"), c.sessionCode()},
                {S("FLCUMULAT"), kind},
                {S("TIPOSTAMPA"), type},
                {S("ESER"), year},
                {S("PERIODO"), quarter},
                {S("IDRAGENZIA"), c.value(S("IDRAGENZIA"))},
                {S("DTAVERS"), c.value(S("DTAVERS"))}});
    return row;
}

// Writes the settlement of the lines as the session's run; `detail` are the amount rows printed.
void WriteRun(CallContext& c, const QString& kind, const QString& type, int year, const QVariant& quarter, const Figures& f,
              const QVariantList& registers, const std::vector<Line>& detail)
{
    // One new identifier ties the three tables together, and every row is written under the
    // session code. Nothing counts as recorded until that code becomes 0.
    const qint64 run = c.nextId(kRun);
    QVariantHash row = RunRow(c, run, kind, type, year, quarter, f);
    row.insert(S("DESREGISTRI"), RegisterNames(c.sql(), registers));
    InsertRow(c.sql(), *FindTable(kRun), row);
    int n = 0;
    for (const QVariant& r : registers)
        if (!r.isNull())
            InsertRow(c.sql(), *FindTable(kRegs), {{S("IDLIQPERIOD"), run}, {S("NUMRIGA"), ++n}, {S("IDREGIVA"), r}, {S("CODSES"), c.sessionCode()}});
    WriteRows(c, kRows, run, detail, false, ReadDescriptions(c.sql()));
}

// One row of a table copied with some integer columns replaced.
void CopyRow(CallContext& c, const QString& table, const QString& key, const QVariant& from, const QHash<QString, QVariant>& set)
{
    // The copy is built from the table's physical columns, so a column added to the table later is
    // copied without a change here. Columns named in `set` are replaced by a placeholder and the
    // others are selected as they stand.
    QStringList columns, select;
    QVariantList values;
    for (const auto& [name, definition] : FindTable(table)->physicalColumns(c.sql().engine())) {
        columns << name;
        if (set.contains(name)) {
            // A bound value in a select list has no column to take its type from, hence the cast.
            // Strings become VARCHAR(10), so a longer text does not fit this function; other
            // values are cast to BIGINT and must be whole numbers.
            select << (set.value(name).typeId() == QMetaType::QString ? S("CAST(? AS VARCHAR(10))") : S("CAST(? AS BIGINT)"));
            values << set.value(name);
        } else {
            select << name;
        }
    }
    // The key's value goes in last, because its placeholder stands in the WHERE clause, after
    // those of the select list.
    values << from;
    c.sql().exec(S("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 = ?").arg(table, columns.join(S(", ")), select.join(S(", ")), key), values);
}

// A reprint: the recorded settlement of the quarter copied under the session.
void CopyRecorded(CallContext& c, const QString& kind, int year, int quarter, const QVariantList& registers)
{
    // Naming one register is enough to find a settlement that includes it, and the whole
    // settlement is then copied with its other registers. If several match the quarter, the
    // highest identifier is taken.
    const QVariant recorded = c.sql().scalar(RecordedSql(S("MAX(p.IDLIQPERIOD)"), kind == kQuarterly) + S(" AND p.PERIODO = ?"),
                                             RecordedValues(kind, year, registers) << quarter);
    if (recorded.isNull())
        return;
    const qint64 run = c.nextId(kRun);
    // Only the identifier, the session and the print type change. The figures, the register names
    // and the date of recording are those of the original, so later changes to invoices do not
    // alter a reprint.
    CopyRow(c, kRun, S("IDLIQPERIOD"), recorded, {{S("IDLIQPERIOD"), run}, {S("CODSES"), c.sessionCode()}, {S("TIPOSTAMPA"), S("R")}});
    c.sql().exec(S("INSERT INTO CIDETTLIQPERIODREGT (IDLIQPERIOD, NUMRIGA, IDREGIVA, CODSES) SELECT CAST(? AS BIGINT), NUMRIGA, IDREGIVA, "
                   "CAST(? AS BIGINT) FROM CIDETTLIQPERIODREGT WHERE IDLIQPERIOD = ?"),
                 {run, c.sessionCode(), recorded});
    // The identifiers are collected before copying starts, because each copy inserts into the
    // table being read. Ordering by ID gives the copies their new identifiers in the original
    // order.
    QSqlQuery q = c.sql().query(S("SELECT ID FROM CIRIEPLIQSEZREGT WHERE IDLIQPERIOD = ? ORDER BY ID"), {recorded});
    std::vector<qint64> rows;
    while (q.next())
        rows.push_back(q.value(0).toLongLong());
    for (qint64 id : rows)
        CopyRow(c, kRows, S("ID"), id, {{S("ID"), c.nextId(kRows)}, {S("IDLIQPERIOD"), run}, {S("CODSES"), c.sessionCode()}});
}

void SetViews(CallContext& c, const char* base)
{
    // Both views select by session alone, not by kind, so they show whatever run the session
    // printed last. They rely on each print clearing the session first; otherwise the rows of two
    // runs would appear together.
    const QString b = S(base);
    c.setOutput(S("VWDETTAGLIO"),
                c.createSessionView(b + S("DETT"), S("SELECT ID, IDLIQPERIOD, ESENZIONE, TIPDOC, ") + MlAs(S("DESTIPDOC"), S("r")) + S(", IDALIQ, ") +
                                                       MlAs(S("DESIVA"), S("r")) +
                                                       S(", IMPONIBILE, IMPOSTA FROM CIRIEPLIQSEZREGT r WHERE r.CODSES = :CODSESSIONE")));
    c.setOutput(S("VWTESTATA"),
                c.createSessionView(b + S("TEST"), S("SELECT IDLIQPERIOD, FLCUMULAT, ESER, PERIODO, TIPOSTAMPA, ") + MlAs(S("DESREGISTRI"), S("p")) +
                                                       S(", ACCVER, CREDIVAPREC, IVAPERACQ, IVAPERACQPROR, PERCPRORATA, TOTIVAVENDCOR, TOTIVACOMP, "
                                                         "TOTIVACRED, TOTIVADEB, TOTIVAVERS, CREDIVASUCC, DEBIVA, DTAVERS, IDRAGENZIA "
                                                         "FROM CISTPLIQPERIODREGT p WHERE p.CODSES = :CODSESSIONE")));
}

int PrintQuarter(CallContext& c, const QString& kind)
{
    const int year = RequireYear(c);
    const QString type = PrintType(c);
    const QVariantList regs = kind == kQuarterly ? QuarterRegisters(c, true) : QVariantList();
    const Inputs in = ReadInputs(c, true);
    // Cancel and RecordDefinitive serialise on this same name. It is taken after the inputs are
    // read and before the recorded quarters are, so that the check of the quarter and the copy of
    // a reprint see a settled state.
    SerialiseOn(c.sql(), S("pkStampeIVA.liquidazione"));
    const int quarter = CheckedQuarter(c, kind, year, regs, type);
    RegisterWork(c);
    ClearSession(c.sql(), c.sessionCode());
    if (type == QLatin1String("R")) {
        CopyRecorded(c, kind, year, quarter, regs);
    } else {
        const Period p = MakePeriod(QLatin1Char('T'), year, quarter);
        const QString &from = p.from, &to = p.to;
        std::vector<Line> lines;
        // For a quarterly print these are the registers of the call. A cumulative one replaces
        // them with every register kept by quarter; the registers kept by month add amounts but
        // are not listed in the run.
        QVariantList settled = regs;
        if (kind == kQuarterly) {
            lines = Lines(c.sql(), from, to, regs);
        } else {
            settled.clear();
            for (const QVariantList& group : QuarterlyRegisterGroups(c.sql())) {
                const std::vector<Line> more = Lines(c.sql(), from, to, group);
                lines.insert(lines.end(), more.begin(), more.end());
                settled += group;
            }
        }
        // Settle must see only the lines of the registers kept by quarter. AddMonthly afterwards
        // adds the monthly VAT figures to the result and the monthly rows to the lines; the other
        // way round, the monthly tax would be counted twice.
        Figures f = Settle(c.sql(), lines, year, in);
        if (kind == kCumulative)
            AddMonthly(c.sql(), year, quarter, f, lines);
        WriteRun(c, kind, type, year, quarter, f, settled, lines);
    }
    SetViews(c, kind == kQuarterly ? "VWPRNLIQIVAREGT" : "VWPRNLIQCUMREGT");
    return 1;
}

// Unlike a quarter, the year is not checked against recorded settlements, and this function does
// not serialise. It still clears the session's work rows, so a definitive quarter printed in the
// same session must be recorded before this runs.
int PrintYear(CallContext& c)
{
    const int year = RequireYear(c);
    const QVariantList regs = Registers(c, true);
    const Inputs in = ReadInputs(c, true);
    RegisterWork(c);
    ClearSession(c.sql(), c.sessionCode());
    // The end date is excluded, as for a quarter: 2024 runs from 2024-01-01 to 2025-01-01, which
    // takes in 31 December.
    const std::vector<Line> lines =
        Lines(c.sql(), QDate(year, 1, 1).toString(Qt::ISODate), QDate(year + 1, 1, 1).toString(Qt::ISODate), regs);
    // The run is stored as a trial without a quarter. RecordDefinitive accepts only type B, so an
    // annual run cannot become a recorded one.
    WriteRun(c, kAnnual, S("P"), year, QVariant(), Settle(c.sql(), lines, year, in), regs, lines);
    SetViews(c, "VWPRNLIQIVAANN");
    return 1;
}

int MaskQuarter(CallContext& c, const QString& kind)
{
    const int year = RequireYear(c);
    const QString type = PrintType(c);
    // Here registers are neither required nor checked to be kept by quarter; the print itself does
    // that. If all three places are null no settlement matches, and the mask is that of a year
    // with nothing recorded: 1111 for a trial, 1000 for a definitive print.
    const QVariantList regs = kind == kQuarterly ? Registers(c, true, false) : QVariantList();
    c.setOutput(S("MASCHERA"), Mask(DefinitiveQuarters(c.sql(), kind, year, regs), QLatin1Char('T'), type));
    return 1;
}

// Works by the identifier of the settlement and not by session, because all recorded rows share
// CODSES 0. Deleting by that code would remove every recorded settlement.
void DeleteRecorded(SqlRunner& sql, const QVariant& id)
{
    for (const QString& t : {kRows, kRegs, kRun})
        sql.exec(S("DELETE FROM %1 WHERE IDLIQPERIOD = ?").arg(t), {id});
}

// The last definitive settlement of its kind (of the registers, for the quarterly one), whatever its year.
int Cancel(CallContext& c, const QString& kind)
{
    const QVariantList regs = kind == kQuarterly ? Registers(c, true) : QVariantList();
    SerialiseOn(c.sql(), S("pkStampeIVA.liquidazione"));
    // Sorting by year before quarter takes the first quarter of 2024 ahead of the fourth of 2023.
    // With 1, 2 and 3 recorded in the latest year, 3 goes and becomes the next one to print, so
    // repeated calls step back without leaving a gap.
    QString sql = S("SELECT p.IDLIQPERIOD FROM CISTPLIQPERIODREGT p WHERE p.CODSES = 0 AND p.FLCUMULAT = ? ");
    QVariantList values{kind};
    if (kind == kQuarterly) {
        // One register in common is enough: the settlement found is removed as a whole, for its
        // other registers too.
        sql += S("AND EXISTS (SELECT 1 FROM CIDETTLIQPERIODREGT d WHERE d.IDLIQPERIOD = p.IDLIQPERIOD AND d.IDREGIVA IN (?, ?, ?)) ");
        values += regs;
    }
    const QVariant last = c.sql().scalar(sql + S("ORDER BY p.ESER DESC, p.PERIODO DESC, p.IDLIQPERIOD DESC LIMIT 1"), values);
    if (last.isNull())
        return c.fail(kind == kQuarterly ? S("Nessuna liquidazione trimestrale definitiva da annullare per i registri indicati.")
                                         : S("Nessuna liquidazione cumulativa definitiva da annullare."));
    DeleteRecorded(c.sql(), last);
    return 1;
}

// The session's definitive run becomes the recorded settlement of its quarter, unless another one was
// recorded for it meanwhile.
int RecordDefinitive(CallContext& c)
{
    const auto run = c.sql().firstRow(S("SELECT IDLIQPERIOD, ESER, PERIODO, FLCUMULAT, TIPOSTAMPA FROM CISTPLIQPERIODREGT WHERE CODSES = ?"),
                                      {c.sessionCode()});
    // The columns are read by their position in the SELECT: 4 is the print type and 3 the kind.
    // The test for a missing row must stay first, as the others read from it.
    if (!run || run->at(4).toString() != QLatin1String("B") || run->at(3).toString() == kAnnual)
        return c.fail(S("Nessuna liquidazione definitiva da registrare: ripetere la stampa."));
    SerialiseOn(c.sql(), S("pkStampeIVA.liquidazione"));
    const QString kind = run->at(3).toString();
    QVariantList regs;
    QSqlQuery q = c.sql().query(S("SELECT IDREGIVA FROM CIDETTLIQPERIODREGT WHERE IDLIQPERIOD = ? ORDER BY NUMRIGA"), {run->at(0)});
    // The quarterly query needs exactly three values, so the stored registers are padded with
    // nulls. A cumulative run may have more than three; only the first ones are read, which does
    // no harm because RecordedValues leaves registers out for that kind.
    while (q.next() && regs.size() < 3)
        regs << q.value(0);
    while (regs.size() < 3)
        regs << QVariant();
    const QList<int> definitive = DefinitiveQuarters(c.sql(), kind, run->at(1).toInt(), regs);
    const int last = definitive.isEmpty() ? 0 : definitive.last();
    // The check made at printing is repeated, because time has passed since then. A run of quarter
    // 3 passes while 2 is the last recorded; if another session has recorded 3 meanwhile, last is
    // 3 and the call fails before anything is changed.
    if (run->at(2).toInt() != last + 1)
        return c.fail(S("Il trimestre %1 non è più il successivo all'ultimo definitivo (%2): la liquidazione non è stata registrata.")
                          .arg(run->at(2).toInt())
                          .arg(last));
    // Moving the rows to code 0 is what records them, and it also takes them out of reach of
    // ClearSession. The updates go by session code, relying on the session holding a single run.
    // DTASTAMPA gets the day of recording, which may be later than that of the print.
    c.sql().exec(S("UPDATE CISTPLIQPERIODREGT SET CODSES = 0, DTASTAMPA = ? WHERE CODSES = ?"),
                 {QDate::currentDate().toString(Qt::ISODate), c.sessionCode()});
    c.sql().exec(S("UPDATE CIDETTLIQPERIODREGT SET CODSES = 0 WHERE CODSES = ?"), {c.sessionCode()});
    c.sql().exec(S("UPDATE CIRIEPLIQSEZREGT SET CODSES = 0 WHERE CODSES = ?"), {c.sessionCode()});
    return 1;
}

} // namespace

// Declares the tables before the functions that use them; call_once makes repeated calls harmless.
void RegisterVatQuarterly()
{
    static std::once_flag once;
    std::call_once(once, [] {
        DeclareTables();
        // The names are bound by position, so they must follow the order in which
        // MakeSettlementParams returns its parameters.
        const auto [year, a, v, t, type, quarter, agency, date, advance, credit, proRata] = MakeSettlementParams();
        const Param detail = Out(S("VWDETTAGLIO")), summary = Out(S("VWTESTATA"));
        RegisterFunction(kPk, S("fnVwPrnLiqIvaRegT"),
                         {year, a, v, t, quarter, agency, date, advance, credit, proRata, type, SessionParam(), detail, summary},
                         [](CallContext& c) { return PrintQuarter(c, kQuarterly); });
        // The cumulative functions take no registers, since they find them by periodicity
        // themselves.
        RegisterFunction(kPk, S("fnVwPrnLiqCumRegT"), {year, quarter, agency, date, advance, credit, proRata, type, SessionParam(), detail, summary},
                         [](CallContext& c) { return PrintQuarter(c, kCumulative); });
        RegisterFunction(kPk, S("fnMskFrmLiqIvaRegT"), {a, v, t, year, type, SessionParam(), Out(S("MASCHERA"))},
                         [](CallContext& c) { return MaskQuarter(c, kQuarterly); });
        RegisterFunction(kPk, S("fnMskFrmLiqCumRegT"), {year, type, SessionParam(), Out(S("MASCHERA"))},
                         [](CallContext& c) { return MaskQuarter(c, kCumulative); });
        RegisterFunction(kPk, S("fnStpLiqIvaRegTAnnul"), {a, v, t, SessionParam()}, [](CallContext& c) { return Cancel(c, kQuarterly); })
            .withoutLock(S("annulla l'ultimo trimestre definitivo, in serie con le altre scritture della liquidazione"));
        RegisterFunction(kPk, S("fnStpCumIvaRegTAnnul"), {SessionParam()}, [](CallContext& c) { return Cancel(c, kCumulative); })
            .withoutLock(S("annulla l'ultimo trimestre definitivo, in serie con le altre scritture della liquidazione"));
        RegisterFunction(kPk, S("fnStpLiqIvaRegTDef"), {SessionParam()}, RecordDefinitive);
        RegisterFunction(kPk, S("fnDelLiqIvaRegTSes"), {SessionParam()}, [](CallContext& c) {
            ClearSession(c.sql(), c.sessionCode());
            return 1;
        }).withoutLock(S("righe di lavoro della sessione"));
        // Neither a quarter nor a print type is offered: the annual settlement covers the whole
        // year and is stored as a trial.
        RegisterFunction(kPk, S("fnVwPrnLiqIvaAnnuale"),
                         {year, a, v, t, agency, date, advance, credit, proRata, SessionParam(), detail, summary}, PrintYear);
    });
}

} // namespace corvan::db
