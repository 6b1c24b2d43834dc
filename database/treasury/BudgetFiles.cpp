// The budget's data files. What they count:
// - a variation counts once its act is recorded (DTADELIBERA) and until it is reversed (DTASTORNO);
//   the variations file carries only such rows, the amounts add those of the budget (CFVARBIL, also
//   the cash) and of the management plan (CFVARPEG, competence only) to the chapter's initial figures;
// - the residues of a chapter are RESCONS, raised by RESVARMAG and lowered by RESVARDIM;
// - the public-finance figures are the chapters' totals by side and title; with a reference date only
//   the variations recorded by that date count.

#include "database/treasury/BudgetFiles.h"
#include "database/treasury/BudgetFileCalls.h"

#include "database/engine/Function.h"
#include "database/treasury/Staging.h"

#include <QSqlQuery>

#include <map>
#include <mutex>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// SUM over no rows is NULL, so COALESCE turns it into 0. The cast fixes the result as a whole
// number of cents, which the callers read with toLongLong.
QString SumCents(const QString& expr) { return S("CAST(COALESCE(SUM(%1), 0) AS BIGINT)").arg(expr); }

// The net change that the counted variations of `table` made on chapter c (aum - dim); `byDate` limits
// them to those recorded by a date bound as the next "?".
QString PostedSql(const char* table, const char* aum, const char* dim, bool byDate)
{
    // The subquery is correlated: it names c.IDCAPITOLO, so it works only inside a query that
    // aliases the chapters as c. Each side is coalesced by itself, so a row with 500 up and no
    // value down still counts as +500.
    return S("(SELECT ") + SumCents(S("COALESCE(p.%1, 0) - COALESCE(p.%2, 0)").arg(S(aum), S(dim))) + S(" FROM ") + S(table) +
           S(" p WHERE p.IDCAPITOLO = c.IDCAPITOLO AND p.DTADELIBERA IS NOT NULL AND p.DTASTORNO IS NULL") +
           (byDate ? S(" AND p.DTADELIBERA <= ?") : QString()) + S(")");
}

// The change of the competence (budget and plan variations) and of the cash (budget variations).
QString CompetenceChangeSql(bool byDate)
{
    // With `byDate` this text holds two "?", one for each table, and the cash text below holds
    // one. Whoever binds the values must supply the date that many times, in the order the texts
    // appear.
    return PostedSql("CFVARBIL", "VARAUM", "VARDIM", byDate) + S(" + ") + PostedSql("CFVARPEG", "VARAUM", "VARDIM", byDate);
}
QString CashChangeSql(bool byDate) { return PostedSql("CFVARBIL", "VARAUMCAS", "VARDIMCAS", byDate); }
const QString kResidues = S("COALESCE(c.RESCONS, 0) + COALESCE(c.RESVARMAG, 0) - COALESCE(c.RESVARDIM, 0)");

QString ChapterName(const QString& app, qint64 cap, qint64 art) { return S("Capitolo %1 %2/%3").arg(app).arg(cap).arg(art); }

// "C", "R" or "E", else a refusal.
QString BudgetPart(CallContext& c)
{
    // Case and surrounding blanks are forgiven, so " e " is read as "E". The callers compare the
    // returned text with the plain capital letters.
    const QString part = c.text(S("PARTE")).trimmed().toUpper();
    if (part != S("C") && part != S("R") && part != S("E"))
        c.refuse(S("Parte del bilancio non valida: indicare C (competenza), R (residui) o E (entrambi)."));
    return part;
}

qint64 Year(CallContext& c)
{
    // A missing year and one outside 1900 to 2100 get the same refusal. The dereference at the end
    // relies on refuse not returning when the value is absent.
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year || *year < 1900 || *year > 2100)
        c.refuse(S("Esercizio non valido."));
    return *year;
}

void Stage(CallContext& c, const QString& kind, const QList<StagedLine>& lines)
{
    // Clearing comes first so that a second run replaces the lines instead of adding to them. The
    // callers get here only with lines in hand, so a call that finds nothing leaves the earlier
    // staging as it was. Variations and budget items share kind "V", so the later of the two
    // replaces the other within a session.
    ClearStaged(c.sql(), kind, c.sessionCode());
    StageLines(c.sql(), kind, c.sessionCode(), lines);
}

// --- budget variations
int TracVarBil(CallContext& c)
{
    // Both limits are required, and they may be equal to ask for a single variation.
    const std::optional<qint64> from = c.integer(S("DANUMVAR")), to = c.integer(S("ANUMVAR"));
    if (!from || !to || *to < *from)
        return c.fail(S("Dati errati o incompleti"));
    const qint64 year = Year(c);
    // The inner join drops a variation whose chapter is not found, while the left join only leaves
    // the description empty. Sorting by number first keeps the rows of a variation together, which
    // the row counter below depends on; IDVARBIL settles ties.
    QSqlQuery q = c.sql().query(
        S("SELECT v.NUMVARBIL, v.DTAVARBIL, v.NUMDELIBERA, v.DTADELIBERA, c.APP, c.CAP, c.ART, c.UEB, COALESCE(v.VARAUM, 0), "
          "COALESCE(v.VARDIM, 0), COALESCE(v.VARAUMCAS, 0), COALESCE(v.VARDIMCAS, 0), g.DESANAGRCAP "
          "FROM CFVARBIL v JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = v.IDCAPITOLO "
          "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
          "WHERE v.ESER = ? AND v.NUMVARBIL BETWEEN ? AND ? AND v.DTADELIBERA IS NOT NULL AND v.DTASTORNO IS NULL "
          "ORDER BY v.NUMVARBIL, c.APP, c.CAP, c.ART, v.IDVARBIL"),
        { year, *from, *to });
    QList<StagedLine> lines;
    qint64 number = -1, row = 0;
    while (q.next()) {
        const qint64 n = q.value(0).toLongLong();
        // The row number restarts with each variation: the numbers 7, 7, 9 give rows 1, 2, 1.
        row = n == number ? row + 1 : 1;
        number = n;
        const QString app = q.value(4).toString();
        FixedRecord r(S("Variazione %1, ").arg(n) + ChapterName(app, q.value(5).toLongLong(), q.value(6).toLongLong()));
        // The order of these calls and their widths make up the record, so a change to one shifts
        // the fields after it. The places read from the query must follow its SELECT list.
        r.text(S("VB"), 2).text(c.istatCode(), 6).number(year, 4, S("l'esercizio")).number(n, 7, S("il numero"));
        r.date(q.value(1)).text(q.value(2).toString(), 10).date(q.value(3)).text(app, 1);
        r.number(q.value(5).toLongLong(), 8, S("il capitolo")).number(q.value(6).toLongLong(), 3, S("l'articolo")).text(q.value(7).toString(), 20);
        r.number(q.value(8).toLongLong(), 15, S("l'aumento")).number(q.value(9).toLongLong(), 15, S("la diminuzione"));
        r.number(q.value(10).toLongLong(), 15, S("l'aumento di cassa")).number(q.value(11).toLongLong(), 15, S("la diminuzione di cassa"));
        r.text(q.value(12).toString(), 60);
        lines.append({ n, row, 0, r.line() });
    }
    if (lines.isEmpty())
        return c.fail(S("Nessuna variazione di bilancio approvata e non stornata dalla %1 alla %2 dell'esercizio %3.").arg(*from).arg(*to).arg(year));
    Stage(c, S("V"), lines);
    return 1;
}

// --- budget items and amounts: the chapter rows of the year, in the order side, chapter, article, unit
QString ChapterRowsSql(const QString& columns, const QString& part)
{
    // The four columns that identify the chapter always come first, so the caller's own columns
    // start at place 4.
    QString sql = S("SELECT c.APP, c.CAP, c.ART, c.UEB, ") + columns +
                  S(" FROM CFCAPITOLIPEG c LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
                    "WHERE c.ESER = ?");
    // Only "R" narrows the rows. The three figures are tested one by one, so a chapter whose
    // increase and decrease cancel out is still selected.
    if (part == S("R"))
        sql += S(" AND (COALESCE(c.RESCONS, 0) <> 0 OR COALESCE(c.RESVARMAG, 0) <> 0 OR COALESCE(c.RESVARDIM, 0) <> 0)");
    return sql + S(" ORDER BY c.APP, c.CAP, c.ART, c.UEB, c.IDCAPITOLO");
}

FixedRecord ChapterRecord(CallContext& c, const char* type, qint64 year, const QSqlQuery& q)
{
    // Writes the opening fields shared by the item and the amount records, 44 characters in all by
    // the widths given. It reads places 0 to 3 of the current row, so the query must come from
    // ChapterRowsSql and already stand on a row.
    const QString app = q.value(0).toString();
    FixedRecord r(ChapterName(app, q.value(1).toLongLong(), q.value(2).toLongLong()));
    r.text(S(type), 2).text(c.istatCode(), 6).number(year, 4, S("l'esercizio")).text(app, 1);
    r.number(q.value(1).toLongLong(), 8, S("il capitolo")).number(q.value(2).toLongLong(), 3, S("l'articolo")).text(q.value(3).toString(), 20);
    return r;
}

int TracBilVoci(CallContext& c)
{
    const QString part = BudgetPart(c);
    const qint64 year = Year(c);
    QSqlQuery q = c.sql().query(
        ChapterRowsSql(S("c.UEB118, c.CODTIT, c.CODCAT, c.CODRIS, c.CODFNZ, c.CODSER, c.CODINT, c.CODVOCE, g.DESANAGRCAP"), part), { year });
    QList<StagedLine> lines;
    while (q.next()) {
        FixedRecord r = ChapterRecord(c, "VO", year, q);
        // One width for each of the nine columns requested above, in the same order, from UEB118
        // (15) to the description (100). Adding a column means changing the query, this list and
        // the loop's limit together.
        const int widths[] = { 15, 1, 2, 4, 2, 2, 2, 10, 100 };
        for (int i = 0; i < 9; ++i)
            r.text(q.value(4 + i).toString(), widths[i]);
        lines.append({ lines.size() + 1, 0, 0, r.line() });
    }
    if (lines.isEmpty())
        return c.fail(S("Nessun capitolo di bilancio da trasmettere per l'esercizio %1.").arg(year));
    Stage(c, S("V"), lines);
    return 1;
}

int TracBilImpo(CallContext& c)
{
    const QString part = BudgetPart(c);
    const qint64 year = Year(c);
    const QString competence = S("COALESCE(c.STANZINI, 0)");
    const QString cash = S("COALESCE(c.IMPCASSA, 0)");
    // The places after the chapter's four are: 4 initial competence, 5 its change, 6 initial cash,
    // 7 its change, 8 initial residues, 9 their net change. The loop below picks its figures by
    // these numbers.
    QSqlQuery q = c.sql().query(ChapterRowsSql(competence + S(", ") + CompetenceChangeSql(false) + S(", ") + cash + S(", ") +
                                                   CashChangeSql(false) + S(", COALESCE(c.RESCONS, 0), COALESCE(c.RESVARMAG, 0) - "
                                                                            "COALESCE(c.RESVARDIM, 0)"),
                                    part),
        { year });
    QList<StagedLine> lines;
    qint64 place = 0;
    while (q.next()) {
        ++place;
        const bool residues = q.value(8).toLongLong() != 0 || q.value(9).toLongLong() != 0;
        // a chapter's competence record, then its residues record; "E" gives both, the residues only
        // where the chapter has any
        for (const QString& p : { S("C"), S("R") }) {
            if ((part == S("C") && p == S("R")) || (part == S("R") && p == S("C")) || (part == S("E") && p == S("R") && !residues))
                continue;
            FixedRecord r = ChapterRecord(c, "IM", year, q);
            r.text(p, 1);
            // Both kinds of record go through the same steps and differ only in the places read.
            // With 1000 initially and a change of -200, the record shows an increase of 0, a
            // decrease of 200 and a final figure of 800.
            const qint64 initial = q.value(p == S("C") ? 4 : 8).toLongLong();
            const qint64 change = q.value(p == S("C") ? 5 : 9).toLongLong();
            r.number(initial, 15, S("l'importo iniziale"));
            r.number(change > 0 ? change : 0, 15, S("l'aumento")).number(change < 0 ? -change : 0, 15, S("la diminuzione"));
            r.number(initial + change, 15, S("l'importo assestato"));
            // Cash belongs to the competence record only; the residues record carries zeros in
            // both cash fields, so that adding the records up does not count it twice.
            const qint64 cashInitial = p == S("C") ? q.value(6).toLongLong() : 0;
            r.number(cashInitial, 15, S("la cassa iniziale"));
            r.number(p == S("C") ? cashInitial + q.value(7).toLongLong() : 0, 15, S("la cassa assestata"));
            // The two records of a chapter share its place and are told apart by 1 and 2: the
            // third chapter gives (3, 1) and (3, 2).
            lines.append({ place, p == S("C") ? 1 : 2, 0, r.line() });
        }
    }
    if (lines.isEmpty())
        return c.fail(S("Nessun capitolo di bilancio da trasmettere per l'esercizio %1.").arg(year));
    Stage(c, S("I"), lines);
    return 1;
}

// --- public finance
int TracFinPub(CallContext& c)
{
    const qint64 year = Year(c);
    // "V" and "C" run the same query and fill the same fields, and differ only in the letter
    // written in the record. "B" takes the forecast path.
    const QString kind = c.text(S("TIPOFILE")).trimmed().toUpper();
    if (kind != S("B") && kind != S("V") && kind != S("C"))
        return c.fail(S("Tipo di tracciato non valido: indicare B, V o C."));
    // the forecast has no reference date
    const QVariant date = kind == S("B") ? QVariant() : c.value(S("DTARIF"));
    const bool byDate = !date.isNull();

    // The slots depend on the file. The forecast uses 0 to 2 for the three years and 3 for the
    // cash; the others use 0 to 4 in the order of their query. Slots start at zero, so a year
    // without chapters is written as 0.
    struct Title {
        qint64 amounts[6] = {};
    };
    std::map<std::pair<QString, QString>, Title> titles; // side ("E" before "S"), title
    QString sql;
    QVariantList values;
    if (kind == S("B")) {
        // the forecast of the year and of the two after it
        sql = S("SELECT c.APP, COALESCE(c.CODTIT, ''), c.ESER - ?, ") + SumCents(S("c.STANZINI")) + S(", ") + SumCents(S("c.IMPCASSA")) +
              S(" FROM CFCAPITOLIPEG c WHERE c.ESER BETWEEN ? AND ? GROUP BY c.APP, COALESCE(c.CODTIT, ''), c.ESER");
        // The first value serves the subtraction in the SELECT list and the other two the BETWEEN.
        // For 2024, the rows of 2024, 2025 and 2026 come back with offsets 0, 1 and 2.
        values = { year, year, year + 2 };
    } else {
        // The literal 0 fills the place that the offset has in the forecast query, so the sums
        // begin at place 3 in both.
        sql = S("SELECT c.APP, COALESCE(c.CODTIT, ''), 0, ") + SumCents(S("c.STANZINI")) + S(", ") + SumCents(CompetenceChangeSql(byDate)) +
              S(", ") + SumCents(S("COALESCE(c.IMPCASSA, 0) + ") + CashChangeSql(byDate)) + S(", ") + SumCents(S("c.RESCONS")) + S(", ") +
              SumCents(kResidues) + S(" FROM CFCAPITOLIPEG c WHERE c.ESER = ? GROUP BY c.APP, COALESCE(c.CODTIT, '')");
        // Three dates come before the year because the "?" stand in that order: two in the
        // competence change, one in the cash change, then the WHERE.
        if (byDate)
            values = { date, date, date, year };
        else
            values = { year };
    }
    QSqlQuery q = c.sql().query(sql, values);
    while (q.next()) {
        // Looking up the key creates a zeroed entry the first time. In the forecast, up to three
        // rows with the same side and title meet in one entry.
        Title& t = titles[{ q.value(0).toString(), q.value(1).toString() }];
        if (kind == S("B")) {
            const int offset = q.value(2).toInt();
            t.amounts[offset] = q.value(3).toLongLong();
            // Only the first year's cash is kept; the sums of the two later years are read but not
            // used.
            if (offset == 0)
                t.amounts[3] = q.value(4).toLongLong();
        } else {
            for (int i = 0; i < 5; ++i)
                t.amounts[i] = q.value(3 + i).toLongLong();
        }
    }
    QList<StagedLine> lines;
    static const char* const forecast[] = { "la previsione dell'anno", "la previsione dell'anno successivo", "la previsione del secondo anno successivo",
        "la previsione di cassa" };
    static const char* const account[] = { "la previsione iniziale", "le variazioni", "la cassa assestata", "i residui iniziali",
        "i residui assestati" };
    for (const auto& [key, t] : titles) {
        FixedRecord r(S("Parte %1, titolo %2").arg(key.first, key.second));
        r.text(S("FP"), 2).text(c.istatCode(), 6).number(year, 4, S("l'esercizio")).text(kind, 1).date(date).text(key.first, 1).text(key.second, 1);
        if (kind == S("B")) {
            for (int i = 0; i < 4; ++i)
                r.number(t.amounts[i], 15, S(forecast[i]));
        } else {
            // The signed change is split into an increase and a decrease, one of which is always
            // 0. The cash and residue figures that follow already include their changes.
            const qint64 change = t.amounts[1];
            r.number(t.amounts[0], 15, S(account[0]));
            r.number(change > 0 ? change : 0, 15, S("l'aumento")).number(change < 0 ? -change : 0, 15, S("la diminuzione"));
            r.number(t.amounts[0] + change, 15, S("la previsione assestata"));
            for (int i = 2; i < 5; ++i)
                r.number(t.amounts[i], 15, S(account[i]));
        }
        // The map's order gives the order of the file. The second number runs on across both sides
        // and does not restart at the first expense title.
        lines.append({ key.first == S("E") ? 1 : 2, lines.size() + 1, 0, r.line() });
    }
    if (lines.isEmpty())
        return c.fail(S("Nessun capitolo di bilancio per l'esercizio %1.").arg(year));
    // All three file types are staged under the one kind, so asking for "V" replaces a "B" staged
    // earlier in the same session.
    Stage(c, PublicFinanceKind, lines);
    return 1;
}

} // namespace

void RegisterBudgetFiles()
{
    // The flag makes repeated or simultaneous calls register the functions a single time.
    static std::once_flag once;
    std::call_once(once, [] {
        Register<sf::fnTracVarBil>(TracVarBil);
        Register<sf::fnTracBilVoci>(TracBilVoci);
        Register<sf::fnTracBilImpo>(TracBilImpo);
        Register<sf::fnTracFinPub>(TracFinPub);
    });
}

} // namespace corvan::db
