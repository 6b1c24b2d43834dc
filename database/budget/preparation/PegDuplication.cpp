// The copy of a year's management plan into the next year ("PkContPeg.fnDuplicaPEG") and of its
// destinations of use ("fnDuplicaDestUso").
//
// fnDuplicaPEG: each chapter of the year goes into the next year with its classification, centre and
//   item; its proposal and appropriation are the year's adjusted appropriation raised (or lowered) by
//   the percentage of its side and title, to the cent or, when asked, to the euro; the adjusted
//   appropriation itself becomes the previous-year one. A chapter already in the next year (same side,
//   chapter, article, unit, economic item and centre) takes the new amounts instead of being copied
//   twice. Before the copy it may delete the next year's chapters without movements and the next
//   year's variations: the open ones go as the variations' own deletion takes them, a posted one
//   refuses the copy (its amounts stand on the chapters the copy replaces, and its undo would take
//   them off again). Refused when the next year's budget is already approved.
// fnDuplicaDestUso: each destination between two chapters of the year is copied between the same
//   chapters of the next year, once that year's plan is confirmed; a destination already there is
//   left alone.

#include "database/budget/preparation/PreparationInternal.h"

#include "database/budget/structure/PlanChapters.h"
#include "database/engine/Call.h"
#include "database/engine/Session.h"

#include <QSqlRecord>
#include <array>
#include <limits>
#include <optional>

namespace corvan::db {

namespace {

using budget::AllRows;
using budget::ChapterMovedSql;
using budget::DeleteChapters;
using budget::PlanState;
using budget::ReadPlanState;
using budget::RefuseHeldChapters;
using budget::SameChapterSql;

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kChapters = QStringLiteral("CFCAPITOLIPEG");

// A percentage is kept in millionths of the amount (four decimals of a percent).
constexpr qint64 kWhole = 1000000;

// The columns a chapter keeps from one year to the next.
const char* const kCopied[] = {"APP", "CAP", "ART", "UEB", "CODVOCE", "CODGEST", "CODCDR", "CODTIT", "CODCAT", "CODFNZ", "CODRIS",
                               "CODSER", "CODINT", "CODCDC", "IDPROGRAMMA", "CODDIVISA", "FLDELREG", "FLFONDICOM", "FLRILIVA",
                               "FLUNATANTUM", "FLFONDOPLUR", "FLCOPFPLUR", "FLENTRNORICOR", "MEMO", "NOTE", "UEB118", "IDDESPFIN",
                               "CODESTESO", "CODPFLIV1", "CODPFLIV2", "CODPFLIV3", "CODPFLIV4", "CODPFLIV5", "CODVOCE2", "IDCOFOG"};

// The percentages by title: revenue titles I to VI, expenditure titles I to IV.
const char* const kRevenueRates[] = {"PERCT1E", "PERCT2E", "PERCT3E", "PERCT4E", "PERCT5E", "PERCT6E"};
const char* const kSpendingRates[] = {"PERCT1S", "PERCT2S", "PERCT3S", "PERCT4S"};

qint64 StartingYear(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year || *year < 1900 || *year > 2998)
        c.refuse(S("L'esercizio di partenza è obbligatorio (quattro cifre)."));
    return *year;
}

bool YesNo(CallContext& c, const char* name)
{
    const QString flag = c.text(S(name)).trimmed().toUpper();
    if (!flag.isEmpty() && flag != QLatin1String("S") && flag != QLatin1String("N"))
        c.refuse(S("Valore non valido per %1: '%2' (S o N).").arg(S(name), flag));
    return flag == QLatin1String("S");
}

// "-12.5" (as the rate parameter gives it) in millionths; empty is 0.
qint64 Rate(CallContext& c, const char* name)
{
    const QString text = c.text(S(name));
    if (text.isEmpty())
        return 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString digits = negative || text.startsWith(QLatin1Char('+')) ? text.mid(1) : text;
    const QStringList parts = digits.split(QLatin1Char('.'));
    const qint64 rate = parts.at(0).toLongLong() * 10000 + (parts.size() > 1 ? parts.at(1).leftJustified(4, QLatin1Char('0')).toLongLong() : 0);
    if (rate > 100 * 10000)
        c.refuse(S("La percentuale %1 non può superare 100 (in più o in meno).").arg(S(name)));
    return negative ? -rate : rate;
}

// The amount raised by `rate`, to the cent or to the euro; nothing when it does not fit an amount.
std::optional<qint64> Revalued(__int128 cents, qint64 rate, bool toEuro)
{
    const __int128 half = kWhole / 2;
    const __int128 n = cents * (kWhole + rate);
    __int128 amount = n >= 0 ? (n + half) / kWhole : -((-n + half) / kWhole);
    if (toEuro)
        amount = (amount >= 0 ? (amount + 50) / 100 : -((-amount + 50) / 100)) * 100;
    if (amount > std::numeric_limits<qint64>::max() || amount < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return qint64(amount);
}



// The next year's variations of the plan and of the budget, before its chapters take the copy; nothing
// to do where the schema has no variations.
void DeleteNextYearVariations(CallContext& c, qint64 next)
{
    struct Kind {
        const char *table, *number, *package, *functions, *noun;
    };
    const Kind kinds[] = {{"CFVARPEG", "NUMVARPEG", "pkGestVarPeg", "fnCFVarPEG", "al P.E.G."},
                          {"CFVARBIL", "NUMVARBIL", "pkGestVarBil", "fnCFVarBil", "di bilancio"}};
    SqlRunner& sql = c.sql();
    const auto there = [&](const Kind& k) { return sql.tableExists(S(k.table)); };
    for (const Kind& k : kinds) {
        if (!there(k))
            continue;
        const QVariant posted =
            sql.scalar(S("SELECT MIN(%1) FROM %2 WHERE ESER = ? AND DTADELIBERA IS NOT NULL AND DTASTORNO IS NULL").arg(S(k.number), S(k.table)), {next});
        if (!posted.isNull())
            c.refuse(S("Cancellazione delle variazioni sul pluriennale dell'esercizio di destinazione: la variazione %1 %2/%3 è esecutiva "
                       "e non si può cancellare; annullarne prima l'esecutività.")
                         .arg(S(k.noun), posted.toString())
                         .arg(next));
    }
    const QString session = QString::number(c.sessionCode());
    for (const Kind& k : kinds) {
        if (!there(k))
            continue;
        const auto open = AllRows(sql, S("SELECT DISTINCT %1 FROM %2 WHERE ESER = ? AND DTADELIBERA IS NULL ORDER BY %1").arg(S(k.number), S(k.table)),
                                  {next});
        for (const QVariantList& v : open) {
            // the variation's own lock and deletion: a variation another session holds stops the copy
            for (const char* step : {"CicloRlkDph", "CicloDelCasc"}) {
                const CallResult r = c.call(S(k.package), S(k.functions) + S(step), {QString::number(next), v.at(0).toString(), session});
                if (r.result < 1)
                    c.refuse(S("La variazione %1 %2/%3 non si può cancellare. %4").arg(S(k.noun), v.at(0).toString()).arg(next).arg(r.errDiag));
            }
        }
    }
}

int DuplicatePeg(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const qint64 year = StartingYear(c);
    const qint64 next = year + 1;
    const bool toEuro = YesNo(c, "ARROTONDA");
    const bool dropUnmoved = YesNo(c, "CANCCAP");
    const bool dropVariations = YesNo(c, "CANCVAR");
    std::array<qint64, 6> revenue{};
    std::array<qint64, 4> spending{};
    for (size_t i = 0; i < revenue.size(); ++i)
        revenue[i] = Rate(c, kRevenueRates[i]);
    for (size_t i = 0; i < spending.size(); ++i)
        spending[i] = Rate(c, kSpendingRates[i]);

    if (!sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE ESER = ?"), {year}))
        return c.fail(S("Non esistono capitoli del PEG per l'esercizio %1.").arg(year));
    if (ReadPlanState(sql, next) == PlanState::Approved)
        return c.fail(S("Il bilancio dell'esercizio %1 è già approvato: il PEG non può esservi duplicato.").arg(next));
    RefuseHeldChapters(c, S("ESER = ?"), {next});
    const QString stamp = NewLockStamp();

    if (dropVariations) {
        DeleteNextYearVariations(c, next);
        // no posted variation is left: what the totals still hold no variation gives back
        const QString ofNext = S(" WHERE IDCAPITOLO IN (SELECT IDCAPITOLO FROM CFCAPITOLIPEG WHERE ESER = ?)");
        sql.exec(S("UPDATE CFCAPITOLIPEG SET VARAUM = 0, VARDIM = 0, TMSLOCK = ? WHERE ESER = ?"), {stamp, next});
        sql.exec(S("UPDATE CFPEGPERCDC SET IMPVARAUM = 0, IMPVARDIM = 0") + ofNext, {next});
        sql.exec(S("UPDATE CFPEGPERPROGR SET VARAUM = 0, VARDIM = 0") + ofNext, {next});
    }
    if (dropUnmoved)
        DeleteChapters(sql, S("ESER = ? AND NOT ") + ChapterMovedSql(sql, S("CFCAPITOLIPEG.IDCAPITOLO")), {next});

    QStringList columns;
    for (const char* column : kCopied)
        columns << S("s.") + S(column);
    const std::vector<QVariantList> rows = AllRows(sql, S("SELECT COALESCE(s.STANZINI, 0), COALESCE(s.VARAUM, 0), COALESCE(s.VARDIM, 0), "
                                                          "(SELECT MIN(g.IDCAPITOLO) FROM CFCAPITOLIPEG g WHERE g.ESER = ? AND ") +
                                                            SameChapterSql(S("g"), S("s")) + S("), ") + columns.join(S(", ")) +
                                                            S(" FROM CFCAPITOLIPEG s WHERE s.ESER = ? ORDER BY s.IDCAPITOLO"),
                                                        {next, year});
    constexpr int kFirstCopied = 4;
    // the copies' keys in one block, above every key in use
    RaiseSequence(sql, kChapters, sql.scalar(S("SELECT MAX(IDCAPITOLO) FROM CFCAPITOLIPEG")).toLongLong());
    qint64 copies = 0;
    for (const QVariantList& source : rows)
        copies += source.at(3).isNull() ? 1 : 0;
    qint64 id = copies ? NextId(sql, kChapters) : 0;
    if (copies > 1)
        RaiseSequence(sql, kChapters, id + copies - 1);

    QStringList insertColumns{S("IDCAPITOLO"), S("ESER"), S("CODSES"), S("PROPOSTA"), S("STANZINI"), S("ASSESTANNPREC"), S("RESCONS"),
                              S("RESVARMAG"), S("RESVARDIM"), S("VARAUM"), S("VARDIM"), S("IMPCASSA"), S("TMSLOCK")};
    for (const char* column : kCopied)
        insertColumns << S(column);
    const QString insert = S("INSERT INTO CFCAPITOLIPEG (") + insertColumns.join(S(", ")) + S(") VALUES (") +
        QStringList(insertColumns.size(), S("?")).join(S(", ")) + S(")");
    for (const QVariantList& source : rows) {
        const __int128 adjusted = __int128(source.at(0).toLongLong()) + source.at(1).toLongLong() - source.at(2).toLongLong();
        const QString side = source.at(kFirstCopied).toString();
        const int title = source.at(kFirstCopied + 7).toString().toInt();
        qint64 rate = 0;
        if (side == QLatin1String("E") && title >= 1 && title <= int(revenue.size()))
            rate = revenue[size_t(title - 1)];
        else if (side == QLatin1String("S") && title >= 1 && title <= int(spending.size()))
            rate = spending[size_t(title - 1)];
        const std::optional<qint64> amount = Revalued(adjusted, rate, toEuro);
        if (!amount || adjusted > std::numeric_limits<qint64>::max() || adjusted < std::numeric_limits<qint64>::min())
            c.refuse(S("L'importo del capitolo %1 %2/%3 non può essere rivalutato: supera l'importo massimo.")
                         .arg(side, source.at(kFirstCopied + 1).toString(), source.at(kFirstCopied + 2).toString()));
        const qint64 previous = qint64(adjusted);
        if (!source.at(3).isNull()) {
            sql.later(S("UPDATE CFCAPITOLIPEG SET PROPOSTA = ?, STANZINI = ?, ASSESTANNPREC = ?, CODSES = ?, TMSLOCK = ? WHERE IDCAPITOLO = ?"),
                      {*amount, *amount, previous, c.sessionCode(), stamp, source.at(3)});
            continue;
        }
        QVariantList values{id++, next, c.sessionCode(), *amount, *amount, previous, 0, 0, 0, 0, 0, 0, stamp};
        values << source.mid(kFirstCopied);
        sql.later(insert, values);
    }
    return 1;
}

int DuplicateDestinations(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const qint64 year = StartingYear(c);
    const qint64 next = year + 1;
    if (ReadPlanState(sql, next) == PlanState::Preparing)
        return c.fail(S("Il PEG dell'esercizio %1 non è ancora confermato: le destinazioni d'uso non vengono duplicate.").arg(next));
    const QString target = S("(SELECT MIN(g.IDCAPITOLO) FROM CFCAPITOLIPEG g WHERE g.ESER = ? AND %1)");
    const auto rows = AllRows(sql,
                              S("SELECT ") + target.arg(SameChapterSql(S("g"), S("e"))) + S(", ") + target.arg(SameChapterSql(S("g"), S("s"))) +
                                  S(", d.IDDEST, d.IMPDEST FROM CFDESTUSO d JOIN CFCAPITOLIPEG e ON e.IDCAPITOLO = d.IDCAPITOLOE "
                                    "JOIN CFCAPITOLIPEG s ON s.IDCAPITOLO = d.IDCAPITOLOS WHERE e.ESER = ? AND s.ESER = ? ORDER BY d.IDDESTUSO"),
                              {next, next, year, year});
    const QString stamp = NewLockStamp();
    for (const QVariantList& r : rows) {
        if (r.at(0).isNull() || r.at(1).isNull())
            continue;
        if (sql.exists(S("SELECT 1 FROM CFDESTUSO WHERE IDCAPITOLOE = ? AND IDCAPITOLOS = ? AND COALESCE(IDDEST, 0) = COALESCE(?, 0)"),
                       {r.at(0), r.at(1), r.at(2)}))
            continue;
        sql.exec(S("INSERT INTO CFDESTUSO (IDDESTUSO, IDCAPITOLOE, IDCAPITOLOS, IDDEST, IMPDEST, CODSES, TMSLOCK) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {c.nextId(S("CFDESTUSO")), r.at(0), r.at(1), r.at(2), r.at(3), c.sessionCode(), stamp});
    }
    return 1;
}

} // namespace

void DeclarePegDuplication()
{
    std::vector<Param> params{In(S("ESER"), ParamType::Integer), In(S("ARROTONDA")), In(S("CANCCAP")), In(S("CANCVAR"))};
    for (const char* rate : kRevenueRates)
        params.push_back(In(S(rate), ParamType::Rate));
    for (const char* rate : kSpendingRates)
        params.push_back(In(S(rate), ParamType::Rate));
    params.push_back(SessionParam(S("CODSES")));
    RegisterFunction(S("PkContPeg"), S("fnDuplicaPEG"), params, DuplicatePeg)
        .withoutLock(S("a whole year; a chapter of the next year another session holds is refused"));
    RegisterFunction(S("PkContPeg"), S("fnDuplicaDestUso"), {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES"))}, DuplicateDestinations)
        .withoutLock(S("adds destinations between chapters of the next year only"));
}

} // namespace corvan::db
