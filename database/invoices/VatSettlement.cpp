// The periodic VAT settlement (package "pkStampeIVA"): the settlement of a month or a quarter, by three
// registers (purchases, sales, takings) or by section, computed from the rate rows of the invoices
// registered in the period and from the daily takings; the cumulative view of the registers' definitive
// settlements; the masks of the periods each kind of print may take; the recording of a definitive run
// and the cancellation of the last definitive period.
//
// A run writes its rows under the session code: CISTPLIQPERIOD the settlement (one row, and for the
// section settlement one more row per section), CIDETTLIQPERIOD its registers (one row with no register
// for the section settlement), CIRIEPLIQSEZ its amounts by section, exemption group, document type and
// rate. A definitive run is recorded only after it was printed: fnStpLiqIvaDef turns the session's rows
// into the recorded ones (CODSES 0, FLSTPBOL "S"). fnDelLiqIvaSes removes what a run left.
//
// The arithmetic, in cents: VAT on purchases less the non-deductible share of non-deductible rates; the
// pro-rata (the deductible percentage) of each purchase section for the year, or the one typed for the
// whole run; the compensation share of sales and takings at compensated rates; credits = advance +
// previous credit + VAT on purchases after pro-rata + compensation; balance = VAT on sales and takings
// less credits (positive: to pay, DEBIVA; negative: carried to the next period, CREDIVASUCC).

#include "database/invoices/InvoicesDatabase.h"
#include "database/invoices/VatPeriods.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <mutex>

namespace corvan::db {

namespace {

// Decodes the literal as UTF-8, which the accented Italian words in the messages below depend on.
QString S(const char* s) { return QString::fromUtf8(s); }

const QString kPk = QStringLiteral("pkStampeIVA");
// The three names serve both to declare the tables and to find them again with FindTable, so a
// rename has to reach the literal SQL further down as well.
const QString kRun = QStringLiteral("CISTPLIQPERIOD");
const QString kRegs = QStringLiteral("CIDETTLIQPERIOD");
const QString kRows = QStringLiteral("CIRIEPLIQSEZ");

void DeclareTables()
{
    Module& m = DeclareModule(S("vatsettlement"), 1);
    // FLTIPOLIQ "R" by registers, "S" by section; IDSEZIVA set on the section rows of a section
    // settlement, which name their settlement in IDLIQRIF; TIPOSTAMPA the print type of the run.
    Columns(m.table(kRun),
            S("*IDLIQPERIOD:i CODSES:i FLSTPBOL:f FLTIPOLIQ:t1 TIPOSTAMPA:t1 ESER:i PERIODO:i FLPERIODO:t1 IDSEZIVA:i IDLIQRIF:i "
              "DESREGISTRI:m255 IDRAGENZIA:i DTAVERS:d DTASTAMPA:d ACCVER:a CREDIVAPREC:a IVAPERACQ:a IVAPERACQPROR:a "
              "TOTIVAVENDCOR:a TOTIVACOMP:a TOTIVACRED:a TOTIVADEB:a TOTIVAVERS:a CREDIVASUCC:a DEBIVA:a"))
        .rate(S("PERCPRORATA"))
        .index({S("CODSES")})
        .index({S("ESER"), S("PERIODO")});
    // A row with IDREGIVA null is what marks a settlement by section: RecordedSql tells the two
    // kinds apart by it, not by FLTIPOLIQ.
    Columns(m.table(kRegs), S("*IDLIQPERIOD:i *NUMRIGA:i IDREGIVA:i CODSES:i")).index({S("CODSES")}).index({S("IDREGIVA")});
    // ESENZIONE "S" not taxable, exempt or out of scope, "Z" subject to compensation, "N" the others;
    // TIPDOC the document type (0 the takings).
    Columns(m.table(kRows),
            S("*ID:i IDLIQPERIOD:i CODSES:i IDSEZIVA:i DESSEZ:m255 ESENZIONE:t1 TIPDOC:i DESTIPDOC:m255 IDALIQ:i DESIVA:m255 "
              "IMPONIBILE:a IMPOSTA:a"))
        .index({S("CODSES")})
        .index({S("IDLIQPERIOD")});
}

// round(value * share / 100) for a share in ten-thousandths of a percent, halves away from zero.
qint64 Share(qint64 cents, qint64 share4)
{
    // 100 percent is 1000000 here, so the product of a large amount and its share can pass 64 bits
    // before the division brings it back; hence the 128-bit step.
    const __int128 p = __int128(cents) * share4;
    const __int128 d = 1000000;
    // Integer division truncates towards zero, so half the divisor is added to the absolute value
    // and the sign put back afterwards. One cent at 50 percent (500000) gives 1000000 / 1000000 =
    // 1, and minus one cent gives -1, so an amount and its reversal cancel out.
    return qint64(p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d));
}

// The recorded definitive settlements: of one of the registers (by registers) or of the sections.
QString RecordedSql(bool bySection, const QString& extra = QString())
{
    // Values are bound in the order year, then the three registers when by registers, then
    // whatever the caller appends. A register left null matches nothing inside IN, so one or two
    // given registers are enough. IDSEZIVA IS NULL keeps the section rows of a section settlement
    // out, leaving one row per settlement.
    return S("SELECT %1 FROM CISTPLIQPERIOD p WHERE p.CODSES = 0 AND p.FLSTPBOL = 'S' AND p.ESER = ? AND p.IDSEZIVA IS NULL ")
               .arg(extra.isEmpty() ? S("DISTINCT p.PERIODO") : extra) +
           (bySection ? S("AND EXISTS (SELECT 1 FROM CIDETTLIQPERIOD d WHERE d.IDLIQPERIOD = p.IDLIQPERIOD AND d.IDREGIVA IS NULL)")
                      : S("AND EXISTS (SELECT 1 FROM CIDETTLIQPERIOD d WHERE d.IDLIQPERIOD = p.IDLIQPERIOD AND d.IDREGIVA IN (?, ?, ?))"));
}

// Gives each recorded period once and in ascending order; callers take last() as the last
// definitive period, so the ORDER BY must stay.
QList<int> DefinitivePeriods(SqlRunner& sql, int year, bool bySection, const QVariantList& registers)
{
    QVariantList values{year};
    if (!bySection)
        values += registers;
    QList<int> out;
    QSqlQuery q = sql.query(RecordedSql(bySection) + S(" ORDER BY 1"), values);
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// "B" is the definitive print, the only type RecordDefinitive accepts; "R" copies a recorded
// settlement instead of computing; "P" computes like "B" but may take any period of the year.
QString PrintType(CallContext& c)
{
    const QString t = c.text(S("TIPOSTAMPA")).trimmed().toUpper();
    if (t != QLatin1String("P") && t != QLatin1String("B") && t != QLatin1String("R"))
        c.refuse(S("Tipo di stampa non valido: '%1' (P, B o R).").arg(t));
    return t;
}

int RequireYear(CallContext& c)
{
    // A missing year becomes 0 and is caught by the range check below.
    const qint64 y = c.integer(S("ESER")).value_or(0);
    if (y < 1900 || y > 2999)
        c.refuse(S("Indicare l'esercizio della liquidazione."));
    return int(y);
}

// The three registers; with `check` each one given must be of its kind, and with `required` one at least given.
QVariantList Registers(CallContext& c, bool check, bool required = true)
{
    // The order purchases, sales, takings matches the two arrays below, and the list has three
    // entries even when some are null, because RecordedSql and Lines write three placeholders.
    QVariantList regs{c.value(S("IDREGIVAA")), c.value(S("IDREGIVAV")), c.value(S("IDREGIVAC"))};
    if (!check)
        return regs;
    const char* kinds[] = {"A", "V", "C"};
    const char* names[] = {"acquisti", "vendite", "corrispettivi"};
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        if (regs[i].isNull())
            continue;
        any = true;
        // A register that does not exist yields an empty kind, so it is refused with the same
        // message as one of the wrong kind.
        const QString kind = c.sql().scalar(S("SELECT FLACQVEN FROM CIREGIVA WHERE IDREGIVA = ?"), {regs[i]}).toString();
        if (kind != QLatin1String(kinds[i]))
            c.refuse(S("Il registro %1 indicato non esiste: aggiornare i dati.").arg(S(names[i])));
    }
    // Only the mask function passes required = false. With three nulls DefinitivePeriods finds no
    // period, since IN over nulls matches no row.
    if (!any && required)
        c.refuse(S("Indicare i registri della liquidazione."));
    return regs;
}

// One amount line of the period: a rate row of an invoice or the takings of a rate.
struct Line {
    qint64 section = 0;
    QChar side;        // 'A' purchases, 'V' sales, 'C' takings
    qint64 docType = 0; // 0 for the takings
    qint64 rate = 0;   // IDALIQ
    QChar group;       // 'S', 'Z', 'N'
    qint64 taxable = 0, tax = 0;
    // In ten-thousandths of a percent, the unit Share expects: 40 percent is 400000. Zero leaves
    // the whole VAT deductible.
    qint64 nonDeductible4 = 0; // share of a non-deductible rate
    // Applied to the taxable amount, not to the tax; stays zero outside group 'Z'.
    qint64 compensation4 = 0;  // share of a compensated rate
};

QChar GroupOf(const QVariant& exempt, const QVariant& compensated)
{
    // Exemption is tested first, so a rate carrying both flags lands in 'S' and gets no
    // compensation share.
    if (exempt.toString() == QLatin1String("S"))
        return QLatin1Char('S');
    if (compensated.toString() == QLatin1String("S"))
        return QLatin1Char('Z');
    return QLatin1Char('N');
}

// The lines of the VAT-relevant sections of the registers (all registers when none is named).
std::vector<Line> Lines(SqlRunner& sql, const Period& p, int year, const QVariantList& registers)
{
    // Only an empty list means all registers. A list of three nulls is not empty and would select
    // nothing.
    const bool all = registers.isEmpty();
    const QString regFilter = all ? QString() : S(" AND s.IDREGIVA IN (?, ?, ?)");
    std::vector<Line> out;
    // The period is half open: p.from is included and p.to excluded, so p.to must be the first day
    // after the period.
    QVariantList values{p.from, p.to};
    values += registers;
    // Amounts are summed per section, document type and rate before Settle applies any percentage,
    // so rounding happens once per group and not once per invoice. The rate's flags and
    // percentages stand in the GROUP BY because they are selected; they depend on IDALIQ and split
    // no group further.
    QSqlQuery q = sql.query(
        S("SELECT f.IDSEZIVA, g.FLACQVEN, f.IDTIPDOC, r.IDALIQ, a.FLESEN, a.FLCOMP, a.FLINDET, a.PERCINDET, a.PERCCOMP, "
          "CAST(SUM(COALESCE(r.IMPONIBILE, 0)) AS BIGINT), CAST(SUM(COALESCE(r.IMPOSTA, 0)) AS BIGINT) "
          "FROM CIFATTURE f JOIN CIFATTALIQ r ON r.IDFATT = f.IDFATT JOIN CISEZIVA s ON s.IDSEZIVA = f.IDSEZIVA "
          "JOIN CIREGIVA g ON g.IDREGIVA = s.IDREGIVA JOIN CIALIQUOTE a ON a.IDALIQ = r.IDALIQ "
          "WHERE f.DTAREG >= ? AND f.DTAREG < ? AND f.DTAANN IS NULL AND s.FLRILIVA = 'S' AND g.FLACQVEN IN ('A', 'V')") +
            regFilter +
            S(" GROUP BY f.IDSEZIVA, g.FLACQVEN, f.IDTIPDOC, r.IDALIQ, a.FLESEN, a.FLCOMP, a.FLINDET, a.PERCINDET, a.PERCCOMP"),
        values);
    while (q.next()) {
        Line l;
        l.section = q.value(0).toLongLong();
        // Taking the first character relies on the WHERE clause, which lets only 'A' and 'V'
        // through.
        l.side = q.value(1).toString().at(0);
        l.docType = q.value(2).toLongLong();
        l.rate = q.value(3).toLongLong();
        l.group = GroupOf(q.value(4), q.value(5));
        // The percentage counts only when the flag is set; one left on a rate without the flag is
        // ignored.
        if (q.value(6).toString() == QLatin1String("S"))
            l.nonDeductible4 = TenThousandths(q.value(7));
        if (l.group == QLatin1Char('Z'))
            l.compensation4 = TenThousandths(q.value(8));
        l.taxable = q.value(9).toLongLong();
        l.tax = q.value(10).toLongLong();
        out.push_back(l);
    }

    // the daily takings of the period, each row already split into taxable and tax when it was recorded
    const QString takings = S("SELECT c.IDSEZIVA, c.IDALIQ, SUM(c.IMPONIBILE), SUM(c.IMPOSTA) FROM CICORRISP c "
                              "JOIN CISEZIVA s ON s.IDSEZIVA = c.IDSEZIVA JOIN CIREGIVA g ON g.IDREGIVA = s.IDREGIVA "
                              "WHERE c.DTACORR >= ? AND c.DTACORR < ? AND s.FLRILIVA = 'S' AND g.FLACQVEN = 'C'") +
                            regFilter + S(" GROUP BY c.IDSEZIVA, c.IDALIQ ORDER BY c.IDSEZIVA, c.IDALIQ");
    QVariantList tv{p.from, p.to};
    tv += registers;
    QSqlQuery t = sql.query(takings, tv);
    while (t.next()) {
        const qint64 rate = t.value(1).toLongLong();
        // The takings query does not join the rates, so flags are looked up per row. If the rate
        // is not found, the line falls into group 'N' without compensation, and its tax still
        // counts as VAT on takings.
        const auto flags = sql.firstRow(S("SELECT FLESEN, FLCOMP, PERCCOMP FROM CIALIQUOTE WHERE IDALIQ = ?"), {rate});
        Line l;
        l.section = t.value(0).toLongLong();
        l.side = QLatin1Char('C');
        l.rate = rate;
        l.group = flags ? GroupOf(flags->at(0), flags->at(1)) : QLatin1Char('N');
        if (flags && l.group == QLatin1Char('Z'))
            l.compensation4 = TenThousandths(flags->at(2));
        l.taxable = t.value(2).toLongLong();
        l.tax = t.value(3).toLongLong();
        // A rate whose takings net to zero gives no line, hence no detail row, and a section with
        // nothing else gets no settlement of its own.
        if (l.taxable == 0 && l.tax == 0)
            continue;
        out.push_back(l);
    }
    return out;
}

struct Inputs {
    // Both in cents. PrintBySection leaves them at zero for the single sections, since they belong
    // to the settlement as a whole.
    qint64 advance = 0, credit = 0;
    // Empty means that each purchase section uses its own percentage from CIPRORATA.
    std::optional<qint64> proRata4; // typed for the whole run
};

struct Figures {
    // All in cents. balance keeps its sign; RunRow splits it into the amount to pay and the credit
    // to carry.
    qint64 purchases = 0, purchasesProRata = 0, salesTakings = 0, compensation = 0, credits = 0, debits = 0, balance = 0;
    qint64 advance = 0, credit = 0;
    // The percentage to show on the print; empty when there were no purchases or when the sections
    // have different percentages.
    std::optional<qint64> proRata4;
};

// The settlement of the lines; the pro-rata of a purchase section is read from CIPRORATA.
Figures Settle(SqlRunner& sql, const std::vector<Line>& lines, int year, const Inputs& in)
{
    Figures f;
    f.advance = in.advance;
    f.credit = in.credit;
    // Purchases are also kept by section because the pro-rata is set per section and year, and is
    // applied to the section's total.
    QMap<qint64, qint64> purchasesBySection;
    for (const Line& l : lines) {
        if (l.side == QLatin1Char('A')) {
            // With 100.00 of VAT at a rate 40 percent non-deductible, Share(10000, 400000) is 4000
            // and 6000 cents go on to the pro-rata.
            const qint64 deductible = l.tax - Share(l.tax, l.nonDeductible4);
            f.purchases += deductible;
            purchasesBySection[l.section] += deductible;
        } else {
            f.salesTakings += l.tax;
            // Compensation is a share of the taxable amount: 1000.00 at 4 percent is Share(100000,
            // 40000) = 4000 cents. Lines of other groups have a share of zero and add nothing.
            f.compensation += Share(l.taxable, l.compensation4);
        }
    }
    if (in.proRata4) {
        f.proRata4 = in.proRata4;
        // A typed percentage is applied once to the total, while the other branch rounds per
        // section. Two sections of one cent each at 50 percent give 1 here but 1 + 1 = 2 there, so
        // the branches can differ by cents even at equal percentages.
        f.purchasesProRata = Share(f.purchases, *in.proRata4);
    } else {
        std::optional<qint64> only; // the one percentage of the sections, when they share it
        bool mixed = false;
        for (auto it = purchasesBySection.cbegin(); it != purchasesBySection.cend(); ++it) {
            const QVariant pr = sql.scalar(S("SELECT PERCENT FROM CIPRORATA WHERE IDSEZIVA = ? AND ESER = ?"), {it.key(), year});
            // A section with no row for the year deducts in full, that is 1000000.
            const qint64 p4 = pr.isNull() ? 100 * 10000 : TenThousandths(pr);
            f.purchasesProRata += Share(it.value(), p4);
            // Each percentage is compared with the previous one and mixed is never reset, so 80,
            // 100, 80 still counts as mixed.
            if (only && *only != p4)
                mixed = true;
            only = p4;
        }
        // Without purchase lines the loop does not run and only is still empty, so the percentage
        // stays unset.
        if (!mixed)
            f.proRata4 = only;
    }
    // For example, advance 5000, previous credit 10000, deductible purchases 60000 and
    // compensation 2000 make credits of 77000. Against debits of 70000 the balance is -7000, a
    // credit for the next period.
    f.credits = f.advance + f.credit + f.purchasesProRata + f.compensation;
    f.debits = f.salesTakings;
    f.balance = f.debits - f.credits;
    return f;
}

// Writes the percentage from integers alone, so no floating-point error enters: 800000 gives "80",
// 333333 gives "33.3333". The fraction is padded to four digits, without which 12.05 (120500)
// would come out as 12.500.
QString Rate4Text(qint64 r4) { return QString::number(r4 / 10000) + (r4 % 10000 ? S(".%1").arg(r4 % 10000, 4, 10, QLatin1Char('0')) : QString()); }

struct Descriptions {
    QHash<qint64, QString> rates, docTypes, sections;
};

Descriptions ReadDescriptions(SqlRunner& sql)
{
    Descriptions d;
    // Each query must return the key first and the text second.
    auto read = [&sql](const QString& text, QHash<qint64, QString>& into) {
        QSqlQuery q = sql.query(text);
        while (q.next())
            into.insert(q.value(0).toLongLong(), q.value(1).toString());
    };
    read(S("SELECT IDALIQ, ") + MlJoinSql(S("DESIVA"), S("a")) + S(" FROM CIALIQUOTE a"), d.rates);
    read(S("SELECT IDTIPDOC, ") + MlJoinSql(S("DESTIPDOC"), S("t")) + S(" FROM CITIPDOC t"), d.docTypes);
    read(S("SELECT IDSEZIVA, ") + MlJoinSql(S("DESSEZ"), S("s")) + S(" FROM CISEZIVA s"), d.sections);
    // Inserted after the read, so the entry for the takings replaces a document type 0 that the
    // table might hold.
    d.docTypes.insert(0, ItalianGerman("Corrispettivi", "Tageseinnahmen"));
    return d;
}

// The amount rows of a run: by exemption group, document type and rate (and section when asked).
void WriteRows(CallContext& c, qint64 run, const std::vector<Line>& lines, bool bySection, const Descriptions& d)
{
    // The pointer is used unchecked: DeclareTables must have run, which RegisterVatSettlement does
    // before it registers any function.
    const Table& table = *FindTable(kRows);
    // The sums hold the full tax, before non-deductible shares and pro-rata, so the detail rows of
    // purchases need not add up to IVAPERACQ. The map is ordered by its key, which gives the rows
    // ascending IDs in the order section, group, document type, rate as long as nextId counts
    // upwards.
    QMap<std::tuple<qint64, QChar, qint64, qint64>, std::pair<qint64, qint64>> sums;
    for (const Line& l : lines) {
        // Without section detail the key's section is 0, which merges the lines of all sections.
        auto& s = sums[{bySection ? l.section : 0, l.group, l.docType, l.rate}];
        s.first += l.taxable;
        s.second += l.tax;
    }
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        const auto& [section, group, docType, rate] = it.key();
        QVariantHash row{{S("ID"), c.nextId(kRows)}, {S("IDLIQPERIOD"), run}, {S("CODSES"), c.sessionCode()},
                         {S("ESENZIONE"), QString(group)}, {S("TIPDOC"), docType}, {S("DESTIPDOC"), d.docTypes.value(docType)},
                         {S("IDALIQ"), rate}, {S("DESIVA"), d.rates.value(rate)}, {S("IMPONIBILE"), it.value().first},
                         {S("IMPOSTA"), it.value().second}};
        if (bySection) {
            row.insert(S("IDSEZIVA"), section);
            row.insert(S("DESSEZ"), d.sections.value(section));
        }
        InsertRow(c.sql(), table, row);
    }
}

QVariantHash RunRow(CallContext& c, qint64 id, const QString& kind, const QString& type, int year, const Period& p, const Figures& f)
{
    // Builds a row still owned by the session and not definitive (FLSTPBOL "N"); RecordDefinitive
    // changes both later. At most one of CREDIVASUCC and DEBIVA is above zero: a balance of -7000
    // gives 7000 and 0. Section, reference, registers and payment are added by the callers where
    // they apply.
    return {{S("IDLIQPERIOD"), id},
            {S("CODSES"), c.sessionCode()},
            {S("FLSTPBOL"), S("N")},
            {S("FLTIPOLIQ"), kind},
            {S("TIPOSTAMPA"), type},
            {S("ESER"), year},
            {S("PERIODO"), p.number},
            {S("FLPERIODO"), QString(p.kind)},
            {S("ACCVER"), f.advance},
            {S("CREDIVAPREC"), f.credit},
            {S("IVAPERACQ"), f.purchases},
            {S("IVAPERACQPROR"), f.purchasesProRata},
            {S("TOTIVAVENDCOR"), f.salesTakings},
            {S("TOTIVACOMP"), f.compensation},
            {S("TOTIVACRED"), f.credits},
            {S("TOTIVADEB"), f.debits},
            {S("TOTIVAVERS"), f.balance},
            {S("CREDIVASUCC"), f.balance < 0 ? -f.balance : 0},
            {S("DEBIVA"), f.balance > 0 ? f.balance : 0},
            {S("PERCPRORATA"), f.proRata4 ? QVariant(Rate4Text(*f.proRata4)) : QVariant()}};
}

QStringList ColumnNames(SqlRunner& sql, const QString& table)
{
    // The names come from the declared table, so a column added to the declaration is carried by a
    // reprint without touching CopyRecorded.
    QStringList out;
    for (const auto& [name, definition] : FindTable(table)->physicalColumns(sql.engine()))
        out << name;
    return out;
}

void ClearSession(SqlRunner& sql, qint64 session)
{
    // Recorded settlements have CODSES 0, so the session passed here must never be 0: it would
    // delete them all.
    for (const QString& t : {kRows, kRegs, kRun})
        sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(t), {session});
}

// A reprint: the recorded rows of the period copied under the session.
bool CopyRecorded(CallContext& c, int year, int period, bool bySection, const QVariantList& registers)
{
    // The values follow the placeholders of RecordedSql: year, registers, and last the period
    // appended below.
    QVariantList values{year};
    if (!bySection)
        values += registers;
    const QString extra = S("p.IDLIQPERIOD");
    // If several settlements fit the period, the one with the highest ID is taken.
    const QVariant recorded = c.sql().scalar(RecordedSql(bySection, extra) + S(" AND p.PERIODO = ? ORDER BY p.IDLIQPERIOD DESC"), values << period);
    if (recorded.isNull())
        return false;
    const qint64 run = c.nextId(kRun);
    // Maps each recorded ID to its new one. By registers it keeps this single entry, because no
    // row refers to the settlement.
    QMap<qint64, qint64> ids{{recorded.toLongLong(), run}};
    // the settlement and, by section, its section rows
    QSqlQuery q = c.sql().query(S("SELECT IDLIQPERIOD FROM CISTPLIQPERIOD WHERE IDLIQRIF = ? AND CODSES = 0"), {recorded});
    while (q.next())
        ids.insert(q.value(0).toLongLong(), c.nextId(kRun));
    const QStringList runColumns = ColumnNames(c.sql(), kRun);
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
        QStringList select;
        // The placeholders end up in the order of the physical columns, while the values are bound
        // below as new ID, session, reference. IDLIQPERIOD, CODSES and IDLIQRIF must therefore
        // keep this relative order in the declaration. FLSTPBOL is copied as "S", but the session
        // code keeps the copy out of RecordedSql, and type "R" keeps RecordDefinitive from taking
        // it.
        for (const QString& col : runColumns)
            select << (col == QLatin1String("IDLIQPERIOD") ? S("CAST(? AS BIGINT)")
                       : col == QLatin1String("CODSES")    ? S("CAST(? AS BIGINT)")
                       : col == QLatin1String("IDLIQRIF")  ? S("CASE WHEN IDLIQRIF IS NULL THEN NULL ELSE CAST(? AS BIGINT) END")
                       : col == QLatin1String("TIPOSTAMPA") ? S("'R'")
                                                            : col);
        // The new run is bound as the reference for every row, but the CASE uses it only where one
        // was set, so the section rows point to the copy and the main row stays null.
        c.sql().exec(S("INSERT INTO CISTPLIQPERIOD (%1) SELECT %2 FROM CISTPLIQPERIOD WHERE IDLIQPERIOD = ?")
                         .arg(runColumns.join(S(", ")), select.join(S(", "))),
                     {it.value(), c.sessionCode(), run, it.key()});
    }
    c.sql().exec(S("INSERT INTO CIDETTLIQPERIOD (IDLIQPERIOD, NUMRIGA, IDREGIVA, CODSES) SELECT CAST(? AS BIGINT), NUMRIGA, IDREGIVA, CAST(? AS BIGINT) "
                   "FROM CIDETTLIQPERIOD WHERE IDLIQPERIOD = ?"),
                 {run, c.sessionCode(), recorded});
    const QStringList rowColumns = ColumnNames(c.sql(), kRows);
    QStringList rest;
    // Leaves out just the three columns that the INSERT below fills with new values.
    for (const QString& col : rowColumns)
        if (col != QLatin1String("ID") && col != QLatin1String("IDLIQPERIOD") && col != QLatin1String("CODSES"))
            rest << col;
    // The detail rows of every section hang on the main settlement, so reading by that one ID
    // finds them all. The IDs are collected first, so no insert into the table runs while it is
    // still being read.
    QSqlQuery r = c.sql().query(S("SELECT ID FROM CIRIEPLIQSEZ WHERE IDLIQPERIOD = ? ORDER BY ID"), {recorded});
    std::vector<qint64> rows;
    while (r.next())
        rows.push_back(r.value(0).toLongLong());
    // Copied one by one because each row needs its own new ID; the ascending order keeps the
    // copies in the order of the originals.
    for (qint64 id : rows)
        c.sql().exec(S("INSERT INTO CIRIEPLIQSEZ (ID, IDLIQPERIOD, CODSES, %1) SELECT CAST(? AS BIGINT), CAST(? AS BIGINT), CAST(? AS BIGINT), %1 FROM CIRIEPLIQSEZ WHERE ID = ?").arg(rest.join(S(", "))),
                     {c.nextId(kRows), run, c.sessionCode(), id});
    return true;
}

// The period asked, checked against what the print type may take.
Period CheckedPeriod(CallContext& c, int year, bool bySection, const QVariantList& registers, const QString& type)
{
    // The registers decide how long a period is, and thus how many the year has; a missing period
    // reads as 0 and is refused below.
    const QChar kind = Periodicity(c.sql(), registers);
    const int n = int(c.integer(S("PERIODO")).value_or(0));
    if (n < 1 || n > PeriodCount(kind))
        c.refuse(S("Indicare il periodo della liquidazione (da 1 a %1).").arg(PeriodCount(kind)));
    const QList<int> definitive = DefinitivePeriods(c.sql(), year, bySection, registers);
    // With nothing definitive yet this is 0, so the first definitive print must be period 1. After
    // periods 1 to 3, type "B" takes only 4; with all 12 months done, last + 1 is 13 and no period
    // fits.
    const int last = definitive.isEmpty() ? 0 : definitive.last();
    if (type == QLatin1String("B") && n != last + 1)
        c.refuse(last + 1 > PeriodCount(kind) ? S("Tutti i periodi dell'esercizio %1 sono già stati stampati in definitivo.").arg(year)
                                              : S("In definitivo si può stampare solo il periodo %1, il successivo all'ultimo definitivo.").arg(last + 1));
    // A reprint may take any definitive period, not just the last.
    if (type == QLatin1String("R") && !definitive.contains(n))
        c.refuse(S("Il periodo %1 non è stato stampato in definitivo: non si può ristampare.").arg(n));
    return MakePeriod(kind, year, n);
}

Inputs ReadInputs(CallContext& c, bool withProRata)
{
    Inputs in;
    // An amount not given counts as zero.
    in.advance = c.amount(S("ACCVER")).value_or(Amount()).cents();
    in.credit = c.amount(S("CREDIVA")).value_or(Amount()).cents();
    if (in.credit < 0)
        c.refuse(S("Il credito IVA non può essere negativo."));
    // The section settlement passes false: its function has no PRORATA parameter, and its
    // percentages come from CIPRORATA alone.
    if (withProRata && !c.isNull(S("PRORATA"))) {
        const qint64 p4 = TenThousandths(c.value(S("PRORATA")));
        if (p4 < 0 || p4 > 100 * 10000)
            c.refuse(S("La percentuale di prorata va da 0 a 100."));
        in.proRata4 = p4;
    }
    return in;
}

void Payment(CallContext& c, const QString& table, qint64 id)
{
    // Updates one row by its ID, so it must follow the insert; the section rows do not get agency
    // and date.
    c.sql().exec(S("UPDATE %1 SET IDRAGENZIA = ?, DTAVERS = ? WHERE IDLIQPERIOD = ?").arg(table),
                 {c.value(S("IDRAGENZIA")), c.value(S("DTAVERS")), id});
}

QString DetailView(CallContext& c, bool bySection)
{
    // The view selects by session alone, which works because a session holds one run at a time:
    // both print functions clear it first.
    return c.createSessionView(bySection ? S("VWPRNLIQIVASEZDETT") : S("VWPRNLIQIVADETT"),
                               S("SELECT ID, IDLIQPERIOD, IDSEZIVA, ") + MlAs(S("DESSEZ"), S("r")) + S(", ESENZIONE, TIPDOC, ") +
                                   MlAs(S("DESTIPDOC"), S("r")) + S(", IDALIQ, ") + MlAs(S("DESIVA"), S("r")) +
                                   S(", IMPONIBILE, IMPOSTA FROM CIRIEPLIQSEZ r WHERE r.CODSES = :CODSESSIONE"));
}

QString HeadingView(CallContext& c, bool bySection)
{
    // For a section settlement the view returns the main row, with IDSEZIVA null, together with
    // one row per section.
    return c.createSessionView(bySection ? S("VWPRNLIQIVASEZTEST") : S("VWPRNLIQIVATEST"),
                               S("SELECT IDLIQPERIOD, IDSEZIVA, ESER, PERIODO, FLPERIODO, TIPOSTAMPA, ACCVER, CREDIVAPREC, IVAPERACQ, "
                                 "IVAPERACQPROR, PERCPRORATA, TOTIVAVENDCOR, TOTIVACOMP, TOTIVACRED, TOTIVADEB, TOTIVAVERS, CREDIVASUCC, "
                                 "DEBIVA, DTAVERS, IDRAGENZIA FROM CISTPLIQPERIOD WHERE CODSES = :CODSESSIONE"));
}

void RegisterWork(CallContext& c)
{
    for (const QString& t : {kRows, kRegs, kRun})
        c.registerWorkTable(t);
}

int PrintByRegisters(CallContext& c)
{
    const int year = RequireYear(c);
    const QString type = PrintType(c);
    const QVariantList regs = Registers(c, true);
    const Inputs in = ReadInputs(c, true);
    // RecordDefinitive, Cancel and the section print use the same key. It is taken before the
    // definitive periods are read, so that a recording or cancellation cannot slip in between the
    // check and the work that relies on it.
    SerialiseOn(c.sql(), S("pkStampeIVA.liquidazione"));
    const Period p = CheckedPeriod(c, year, false, regs, type);
    RegisterWork(c);
    // Rows of an earlier print would otherwise show in the views, and RecordDefinitive could pick
    // the wrong run.
    ClearSession(c.sql(), c.sessionCode());
    if (type == QLatin1String("R")) {
        // The result needs no check: CheckedPeriod has just found the period among the definitive
        // ones with the same registers and conditions.
        CopyRecorded(c, year, p.number, false, regs);
    } else {
        const std::vector<Line> lines = Lines(c.sql(), p, year, regs);
        const Figures f = Settle(c.sql(), lines, year, in);
        const qint64 run = c.nextId(kRun);
        // the registers' descriptions, for the cumulative settlement
        QStringList it, de;
        for (const QVariant& r : regs)
            if (!r.isNull()) {
                // The text holds the languages joined by LangSeparator. They are taken apart so
                // that the registers can be joined within each language, and a missing second
                // language falls back to the first.
                const QString d = c.sql().scalar(S("SELECT ") + MlJoinSql(S("DESREG"), S("g")) + S(" FROM CIREGIVA g WHERE IDREGIVA = ?"), {r}).toString();
                it << d.section(LangSeparator, 0, 0);
                de << (d.section(LangSeparator, 1, 1).isEmpty() ? d.section(LangSeparator, 0, 0) : d.section(LangSeparator, 1, 1));
            }
        QVariantHash row = RunRow(c, run, S("R"), type, year, p, f);
        // Kept on the settlement because PrintCumulative labels each group with it.
        row.insert(S("DESREGISTRI"), it.join(S(" - ")) + LangSeparator + de.join(S(" - ")));
        InsertRow(c.sql(), *FindTable(kRun), row);
        Payment(c, kRun, run);
        int n = 0;
        // Only given registers get a row, numbered without gaps: purchases and takings alone
        // become 1 and 2. RecordDefinitive reads the registers back from here, and RecordedSql
        // finds the settlement through them.
        for (const QVariant& r : regs)
            if (!r.isNull())
                InsertRow(c.sql(), *FindTable(kRegs), {{S("IDLIQPERIOD"), run}, {S("NUMRIGA"), ++n}, {S("IDREGIVA"), r}, {S("CODSES"), c.sessionCode()}});
        WriteRows(c, run, lines, false, ReadDescriptions(c.sql()));
    }
    c.setOutput(S("VWDETTAGLIO"), DetailView(c, false));
    c.setOutput(S("VWTESTATA"), HeadingView(c, false));
    return 1;
}

int PrintBySection(CallContext& c)
{
    const int year = RequireYear(c);
    const QString type = PrintType(c);
    const Inputs in = ReadInputs(c, false);
    SerialiseOn(c.sql(), S("pkStampeIVA.liquidazione"));
    // The empty register list stands for all registers, here for the periodicity and the
    // definitive periods and below for the lines.
    const Period p = CheckedPeriod(c, year, true, {}, type);
    RegisterWork(c);
    ClearSession(c.sql(), c.sessionCode());
    if (type == QLatin1String("R")) {
        CopyRecorded(c, year, p.number, true, {});
    } else {
        const std::vector<Line> lines = Lines(c.sql(), p, year, {});
        const qint64 run = c.nextId(kRun);
        InsertRow(c.sql(), *FindTable(kRun), RunRow(c, run, S("S"), type, year, p, Settle(c.sql(), lines, year, in)));
        Payment(c, kRun, run);
        // IDREGIVA is left unset on purpose: without this row RecordedSql would not see the
        // settlement as one by section, and the period would never count as definitive.
        InsertRow(c.sql(), *FindTable(kRegs), {{S("IDLIQPERIOD"), run}, {S("NUMRIGA"), 1}, {S("CODSES"), c.sessionCode()}});
        // one settlement of its own for each section, without the advance and the credit of the whole
        QMap<qint64, std::vector<Line>> bySection;
        for (const Line& l : lines)
            bySection[l.section].push_back(l);
        for (auto it = bySection.cbegin(); it != bySection.cend(); ++it) {
            const qint64 id = c.nextId(kRun);
            // Empty inputs leave out advance and credit, so the balance of the whole is the sum of
            // the section balances less those two: 30000 and -10000 with an advance of 5000 give
            // 15000. Rounding does not disturb this, since the whole also applies the pro-rata per
            // section.
            QVariantHash row = RunRow(c, id, S("S"), type, year, p, Settle(c.sql(), it.value(), year, {}));
            row.insert(S("IDSEZIVA"), it.key());
            // CopyRecorded and DeleteRecorded find the section rows through this reference alone.
            row.insert(S("IDLIQRIF"), run);
            InsertRow(c.sql(), *FindTable(kRun), row);
        }
        // The detail of all sections goes under the main run's ID; the section is told by
        // IDSEZIVA.
        WriteRows(c, run, lines, true, ReadDescriptions(c.sql()));
    }
    c.setOutput(S("VWDETTAGLIO"), DetailView(c, true));
    c.setOutput(S("VWTESTATA"), HeadingView(c, true));
    return 1;
}

// The definitive settlements by registers of the period, one group each, and the credit typed.
int PrintCumulative(CallContext& c)
{
    // Writes no rows: the result is a view straight over the recorded settlements, so there is no
    // session to clear and nothing to serialise.
    const int year = RequireYear(c);
    const qint64 period = c.integer(S("PERIODO")).value_or(0);
    // No register is given here to tell the periodicity, so the bound is 12, the most periods a
    // year can have.
    if (period < 1 || period > 12)
        c.refuse(S("Indicare il periodo della liquidazione."));
    const qint64 credit = c.amount(S("CREDIVA")).value_or(Amount()).cents();
    if (credit < 0)
        c.refuse(S("Il credito IVA non può essere negativo."));
    // numbers only reach the text of the view: checked integers of this call
    const QString recorded =
        S("FROM CISTPLIQPERIOD p WHERE p.CODSES = 0 AND p.FLSTPBOL = 'S' AND p.FLTIPOLIQ = 'R' AND p.IDSEZIVA IS NULL AND p.ESER = %1 "
          "AND p.PERIODO = %2")
            .arg(year)
            .arg(period);
    // The recorded settlement's ID serves as group number, which leaves 0 free for the typed
    // credit.
    QString select = S("SELECT p.IDLIQPERIOD AS GRUPPO, ") + MlAs(S("DESREGISTRI"), S("p")) +
                     S(", CAST(COALESCE(p.CREDIVASUCC, 0) AS BIGINT) AS CREDIVA, CAST(COALESCE(p.DEBIVA, 0) AS BIGINT) AS DEBIVA ") + recorded;
    if (credit > 0)
        select += S(" UNION ALL SELECT 0 AS GRUPPO, '%1' AS DESREGISTRI, CAST(%2 AS BIGINT) AS CREDIVA, CAST(0 AS BIGINT) AS DEBIVA "
                    "WHERE EXISTS (SELECT 1 %3)")
                      .arg(ItalianGerman("Credito IVA del periodo precedente", "MwSt.-Guthaben der Vorperiode"))
                      .arg(credit)
                      .arg(recorded);
    c.setOutput(S("VWCUMULATIVA"), c.createSessionView(S("VWPRNLIQIVACUM"), select));
    return 1;
}

int MaskByRegisters(CallContext& c)
{
    const int year = RequireYear(c);
    const QString type = PrintType(c);
    const QVariantList regs = Registers(c, true, false);
    // Registers may all be missing here, in which case the mask is built from an empty list of
    // definitive periods.
    c.setOutput(S("MASCHERA"), Mask(DefinitivePeriods(c.sql(), year, false, regs), Periodicity(c.sql(), regs), type));
    return 1;
}

int MaskBySection(CallContext& c)
{
    const int year = RequireYear(c);
    const QString type = PrintType(c);
    c.setOutput(S("MASCHERA"), Mask(DefinitivePeriods(c.sql(), year, true, {}), Periodicity(c.sql(), {}), type));
    return 1;
}

void DeleteRecorded(SqlRunner& sql, const QVariant& id)
{
    // Takes the detail and register rows first, then the section rows through their reference, and
    // the settlement last. The section rows own no detail, so one ID is enough for all four
    // statements.
    sql.exec(S("DELETE FROM CIRIEPLIQSEZ WHERE IDLIQPERIOD = ?"), {id});
    sql.exec(S("DELETE FROM CIDETTLIQPERIOD WHERE IDLIQPERIOD = ?"), {id});
    sql.exec(S("DELETE FROM CISTPLIQPERIOD WHERE IDLIQRIF = ? AND CODSES = 0"), {id});
    sql.exec(S("DELETE FROM CISTPLIQPERIOD WHERE IDLIQPERIOD = ?"), {id});
}

int Cancel(CallContext& c, bool bySection)
{
    const int year = RequireYear(c);
    // By section the list stays empty, which matches the single year placeholder RecordedSql then
    // has before the period.
    const QVariantList regs = bySection ? QVariantList() : Registers(c, true);
    SerialiseOn(c.sql(), S("pkStampeIVA.liquidazione"));
    const QList<int> definitive = DefinitivePeriods(c.sql(), year, bySection, regs);
    if (definitive.isEmpty())
        return c.fail(S("Nessun periodo definitivo da annullare per l'esercizio %1.").arg(year));
    // Only the last period is removed, so the definitive ones stay without gaps: with 1 to 4
    // recorded, 4 goes and becomes the next one to print.
    QVariantList values{year};
    values += regs;
    values << definitive.last();
    // By registers, a settlement fits when it holds at least one of the given registers, and it is
    // then removed whole, including its other registers.
    QSqlQuery q = c.sql().query(RecordedSql(bySection, S("p.IDLIQPERIOD")) + S(" AND p.PERIODO = ?"), values);
    QVariantList ids;
    while (q.next())
        ids << q.value(0);
    // The IDs were read to the end first, so the deletes do not run on a table still being
    // queried.
    for (const QVariant& id : ids)
        DeleteRecorded(c.sql(), id);
    return 1;
}

// The session's definitive run becomes the recorded settlement of its period, unless another one was
// recorded for it meanwhile.
int RecordDefinitive(CallContext& c)
{
    // Picks the main row of the run; the section rows of the same session have IDSEZIVA set.
    const auto run = c.sql().firstRow(S("SELECT IDLIQPERIOD, ESER, PERIODO, FLTIPOLIQ, TIPOSTAMPA FROM CISTPLIQPERIOD "
                                        "WHERE CODSES = ? AND IDSEZIVA IS NULL"),
                                      {c.sessionCode()});
    // A trial print or a reprint left in the session ends here as well.
    if (!run || run->at(4).toString() != QLatin1String("B"))
        return c.fail(S("Nessuna liquidazione definitiva da registrare: ripetere la stampa."));
    // The print and this call are separate, so the check made at print time may be out of date.
    // The definitive periods are read again only after this point.
    SerialiseOn(c.sql(), S("pkStampeIVA.liquidazione"));
    const bool bySection = run->at(3).toString() == QLatin1String("S");
    QVariantList regs;
    if (!bySection) {
        QSqlQuery q = c.sql().query(S("SELECT IDREGIVA FROM CIDETTLIQPERIOD WHERE IDLIQPERIOD = ? ORDER BY NUMRIGA"), {run->at(0)});
        while (q.next())
            regs << q.value(0);
        // RecordedSql has three placeholders for registers. Their order does not matter inside IN,
        // and the nulls match nothing.
        while (regs.size() < 3)
            regs << QVariant();
    }
    const QList<int> definitive = DefinitivePeriods(c.sql(), run->at(1).toInt(), bySection, regs);
    const int last = definitive.isEmpty() ? 0 : definitive.last();
    // If period 4 was printed after 3 and someone else has recorded 4, last is 4 and this run is
    // refused. The same happens if 3 was cancelled, since 4 would then leave a gap.
    if (run->at(2).toInt() != last + 1)
        return c.fail(S("Il periodo %1 non è più il successivo all'ultimo definitivo (%2): la liquidazione non è stata registrata.")
                          .arg(run->at(2).toInt())
                          .arg(last));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Updates every row of the session, so the section rows become recorded with their main row;
    // this relies on the print having cleared earlier runs. With CODSES 0 the rows leave the
    // session's views, and ClearSession no longer reaches them.
    c.sql().exec(S("UPDATE CISTPLIQPERIOD SET CODSES = 0, FLSTPBOL = 'S', DTASTAMPA = ? WHERE CODSES = ?"), {today, c.sessionCode()});
    c.sql().exec(S("UPDATE CIDETTLIQPERIOD SET CODSES = 0 WHERE CODSES = ?"), {c.sessionCode()});
    c.sql().exec(S("UPDATE CIRIEPLIQSEZ SET CODSES = 0 WHERE CODSES = ?"), {c.sessionCode()});
    return 1;
}

int DeleteSessionRows(CallContext& c)
{
    // After a recording this finds nothing to delete, since the rows no longer carry the session
    // code.
    ClearSession(c.sql(), c.sessionCode());
    return 1;
}

} // namespace

void RegisterVatSettlement()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The tables come first because the functions look them up by name at run time; call_once
        // makes a second call do nothing.
        DeclareTables();
        // The names given here are the ones the functions read from the call context, so a change
        // must be made on both sides.
        const Param year = In(S("ESER"), ParamType::Integer);
        const Param a = In(S("IDREGIVAA"), ParamType::Integer), v = In(S("IDREGIVAV"), ParamType::Integer),
                    t = In(S("IDREGIVAC"), ParamType::Integer);
        const Param type = In(S("TIPOSTAMPA"), ParamType::Flag), period = In(S("PERIODO"), ParamType::Integer);
        const Param agency = In(S("IDRAGENZIA"), ParamType::Integer), date = In(S("DTAVERS"), ParamType::Date);
        const Param advance = In(S("ACCVER"), ParamType::Amount), credit = In(S("CREDIVA"), ParamType::Amount);
        RegisterFunction(kPk, S("fnMskFrmLiqIva"), {a, v, t, year, type, SessionParam(), Out(S("MASCHERA"))}, MaskByRegisters);
        RegisterFunction(kPk, S("fnMskFrmLiqIvaSez"), {year, type, SessionParam(), Out(S("MASCHERA"))}, MaskBySection);
        // The only function with PRORATA, which is why PrintByRegisters alone asks ReadInputs for
        // it.
        RegisterFunction(kPk, S("fnVwPrnLiqIva"),
                         {year, a, v, t, period, agency, date, advance, credit, In(S("PRORATA"), ParamType::Rate), type, SessionParam(),
                          Out(S("VWDETTAGLIO")), Out(S("VWTESTATA"))},
                         PrintByRegisters);
        RegisterFunction(kPk, S("fnVwPrnLiqIvaSez"),
                         {year, period, agency, date, advance, credit, type, SessionParam(), Out(S("VWDETTAGLIO")), Out(S("VWTESTATA"))},
                         PrintBySection);
        RegisterFunction(kPk, S("fnVwPrnLiqIvaCum"), {year, period, credit, SessionParam(), Out(S("VWCUMULATIVA"))}, PrintCumulative);
        // Both cancellations share one implementation; the flag decides whether registers are
        // read, and this variant declares them as parameters while the one by section has only the
        // year.
        RegisterFunction(kPk, S("fnStpLiqIvaAnnul"), {year, a, v, t, SessionParam()}, [](CallContext& c) { return Cancel(c, false); })
            .withoutLock(S("annulla l'ultimo periodo definitivo, in serie con le altre scritture della liquidazione"));
        RegisterFunction(kPk, S("fnStpLiqSezAnnul"), {year, SessionParam()}, [](CallContext& c) { return Cancel(c, true); })
            .withoutLock(S("annulla l'ultimo periodo definitivo, in serie con le altre scritture della liquidazione"));
        RegisterFunction(kPk, S("fnStpLiqIvaDef"), {SessionParam()}, RecordDefinitive);
        RegisterFunction(kPk, S("fnDelLiqIvaSes"), {SessionParam()}, DeleteSessionRows)
            .withoutLock(S("righe di lavoro della sessione"));
    });
}

} // namespace corvan::db
