// The entries the server makes of the financial movements (phases 1 to 10), by the rule written down
// in database/economic/MOVEMENT_ENTRIES.md. Each source row keeps the IDPRIMANOTA of its entry; after
// every write of a movement its rows are brought in line: an entry made, its lines replaced when the
// amount or the chapter changed, removed when the row no longer stands for anything (annulled,
// zero). A row whose chapter has no link, or of a year already closed, gets no entry; the check
// VWPRNCEMOVSENZAREG lists the rows still without one.

#include "database/booking/MovementBooking.h"
#include "database/economic/journal/JournalInternal.h"

#include "database/engine/Entity.h"
#include "database/engine/Session.h"

#include <algorithm>

namespace corvan::db::journal {

namespace {

// How the chapter's link names the lines: A is its debit pair (MASTRODARE, CONTODARE), B its credit
// pair, T the treasury (PAC4 100).
enum class Rule { Accrual, Payment, Collection };

struct Source {
    const char* table;
    std::vector<const char*> keys; // the header's key first
    int phase;
    Rule rule;
    const char* amount; // signed, over the row s, the header h and, for the links, the invoice i
    const char* date;
    const char* year;
    const char* join;   // what else the row needs
    const char* where;  // which rows of the table are of this source
    const char* vat = nullptr; // a sale's VAT within the amount: owed to the State, not revenue
};

struct Family {
    const char* header;
    const char* key;
    const char* number; // a detail's number: a source keyed otherwise hangs on the header itself
    std::vector<Source> sources;
};

// the part of a detail that no invoice covers: the invoice then stands for it
#define UNCOVERED(KEY, NUM) \
    "s.IMPINI - (SELECT COALESCE(SUM(x.IMPFIN), 0) FROM CFFATFIN x JOIN CIFATTURE xi ON xi.IDFATT = x.IDFATT WHERE x." KEY " = s." KEY \
    " AND x." NUM " = s." NUM " AND xi.DTAANN IS NULL AND x.IDFATT <> ?)"

// the sale's VAT in proportion to the part of its total that the link holds
#define SALE_VAT                                                                                             \
    "CASE WHEN i.IDFATT = ? OR i.DTAANN IS NOT NULL OR COALESCE(i.IMPFATT, 0) <= 0 THEN 0 ELSE (s.IMPFIN * " \
    "(SELECT CAST(COALESCE(SUM(v.IMPOSTA), 0) AS BIGINT) "                                                   \
    "FROM CIFATTALIQ v WHERE v.IDFATT = i.IDFATT) * 2 + i.IMPFATT) / (2 * i.IMPFATT) END"

const Family kFamilies[] = {
    { "CFIMPEGNI", "IDIMP", "NUMDETTIMP",
        { { "CFDETTIMPEGNI", { "IDIMP", "NUMDETTIMP" }, 6, Rule::Accrual, UNCOVERED("IDIMP", "NUMDETTIMP"),
              "COALESCE(s.DTAMOV, h.DTAIMP)", "h.ESER", "", "" },
            { "CFSTORNIIMP", { "IDIMP", "NUMDETTIMP", "NUMSTORNOIMP" }, 7, Rule::Accrual,
                "CASE WHEN t.FLTIPOVAR = 'D' THEN -s.IMPVAR ELSE s.IMPVAR END",
                "COALESCE(s.DTAMOV, h.DTAIMP)", "COALESCE(s.ESER, h.ESER)",
                " LEFT JOIN CFTIPIVAR t ON t.IDTIPOVAR = s.IDTIPOVAR", "" },
            // a variation of the header weighs on the cost as a detail's does
            { "CFSTORNIIMPTESTATA", { "IDIMP", "IDSTORNOIMPTEST" }, 7, Rule::Accrual,
                "CASE WHEN t.FLTIPOVAR = 'D' THEN -s.IMPSTORNO ELSE s.IMPSTORNO END",
                "COALESCE(s.DTASTORNO, h.DTAIMP)", "h.ESER",
                " LEFT JOIN CFTIPIVAR t ON t.IDTIPOVAR = s.IDTIPOVAR", "" },
            { "CFFATFIN", { "IDIMP", "NUMDETTIMP", "IDFATFIN" }, 9, Rule::Accrual,
                "CASE WHEN i.IDFATT = ? OR i.DTAANN IS NOT NULL THEN 0 ELSE s.IMPFIN END",
                "COALESCE(i.DTAREG, i.DTAFAT, h.DTAIMP)", "COALESCE(i.ESER, h.ESER)",
                " JOIN CIFATTURE i ON i.IDFATT = s.IDFATT", " AND s.NUMDETTIMP IS NOT NULL" } } },
    { "CFMANDATI", "IDMAND", "NUMDETTMAND",
        { { "CFDETTMANDATI", { "IDMAND", "NUMDETTMAND" }, 8, Rule::Payment, "s.IMPINI",
              "COALESCE(s.DTAMOV, h.DTAMAND)", "h.ESER", "", "" },
            { "CFSTORNIMAND", { "IDMAND", "NUMDETTMAND", "NUMSTORNOMAND" }, 10, Rule::Payment,
                "-(COALESCE(s.IMPDIMCOMP, 0) + COALESCE(s.IMPDIMRES, 0))", "COALESCE(s.DTAMOV, h.DTAMAND)",
                "COALESCE(s.ESER, h.ESER)", "", "" } } },
    { "CFACCERTAMENTI", "IDACC", "NUMDETTACC",
        { { "CFDETTACCERTAMENTI", { "IDACC", "NUMDETTACC" }, 1, Rule::Accrual,
              UNCOVERED("IDACC", "NUMDETTACC"), "COALESCE(s.DTAMOV, h.DTAACC)", "h.ESER", "", "" },
            { "CFVARACC", { "IDACC", "NUMDETTACC", "NUMVARACC" }, 2, Rule::Accrual,
                "COALESCE(s.IMPAUMCOMP, 0) - COALESCE(s.IMPDIMCOMP, 0) + COALESCE(s.IMPAUMRES, 0) - "
                "COALESCE(s.IMPDIMRES, 0)",
                "COALESCE(s.DTAMOV, h.DTAACC)", "COALESCE(s.ESER, h.ESER)", "", "" },
            { "CFVARACCTESTATA", { "IDACC", "IDVARACCTEST" }, 2, Rule::Accrual,
                "CASE WHEN t.FLTIPOVAR = 'D' THEN -s.IMPVAR ELSE s.IMPVAR END",
                "COALESCE(s.DTAVAR, h.DTAACC)", "h.ESER",
                " LEFT JOIN CFTIPIVAR t ON t.IDTIPOVAR = s.IDTIPOVAR", "" },
            { "CFFATFIN", { "IDACC", "NUMDETTACC", "IDFATFIN" }, 4, Rule::Accrual,
                "CASE WHEN i.IDFATT = ? OR i.DTAANN IS NOT NULL THEN 0 ELSE s.IMPFIN END",
                "COALESCE(i.DTAREG, i.DTAFAT, h.DTAACC)", "COALESCE(i.ESER, h.ESER)",
                " JOIN CIFATTURE i ON i.IDFATT = s.IDFATT", " AND s.NUMDETTACC IS NOT NULL", SALE_VAT } } },
    { "CFREVERSALI", "IDREV", "NUMDETTREV",
        { { "CFDETTREVERSALI", { "IDREV", "NUMDETTREV" }, 3, Rule::Collection, "s.IMPINI",
              "COALESCE(s.DTAMOV, h.DTAREV)", "h.ESER", "", "" },
            { "CFSTORNIREV", { "IDREV", "NUMDETTREV", "NUMSTORNOREV" }, 5, Rule::Collection,
                "-(COALESCE(s.IMPDIMCOMP, 0) + COALESCE(s.IMPDIMRES, 0))", "COALESCE(s.DTAMOV, h.DTAREV)",
                "COALESCE(s.ESER, h.ESER)", "", "" } } },
};
#undef UNCOVERED
#undef SALE_VAT

const char* const kTreasuryLedger = "PAC4";
const char* const kTreasuryAccount = "100";
// the VAT of the sales, a debt to the State
const char* const kVatLedger = "PPD2";
const char* const kVatAccount = "100";

// A source keyed by the header and a row of its own (a variation of the header), not by a detail.
bool HeaderLevel(const Family& f, const Source& s)
{
    return s.keys.size() > 1 && QByteArray(s.keys[1]) != QByteArray(f.number);
}

const Family* FamilyOf(const QString& table)
{
    for (const Family& f : kFamilies) {
        if (table.compare(S(f.header), Qt::CaseInsensitive) == 0)
            return &f;
        for (const Source& s : f.sources)
            if (table.compare(S(s.table), Qt::CaseInsensitive) == 0 && table.compare(S("CFFATFIN"), Qt::CaseInsensitive) != 0)
                return &f;
    }
    return nullptr;
}

bool Declared(const Source& s) { return FindTable(S(s.table)) && FindTable(S("CEPRIMANOTA")); }

QString KeyCondition(const Source& s, int count)
{
    QStringList parts;
    int i = 0;
    for (const char* k : s.keys)
        if (i++ < count)
            parts << S("s.%1 = ?").arg(S(k));
    return parts.join(S(" AND "));
}

// The query of the rows of `s` under the first `prefix` key values (the header's, or a detail's): keys,
// IDPRIMANOTA, amount, VAT, date, year, chapter, whether the header is annulled. A CFFATFIN source binds the
// invoice left out first (InvoiceBinds times).
QString RowsSql(const Family& f, const Source& s, int prefix)
{
    QStringList keys;
    for (const char* k : s.keys)
        keys << S("s.") + S(k);
    return S("SELECT %1, s.IDPRIMANOTA, %2, %3, %4, %5, h.IDCAPITOLO, CASE WHEN h.DTAANN IS NULL THEN 0 ELSE "
             "1 END FROM %6 s "
             "JOIN %7 h ON h.%8 = s.%8%9 WHERE %10")
        .arg(keys.join(S(", ")), S(s.amount), s.vat ? S(s.vat) : S("0"), S(s.date), S(s.year), S(s.table),
            S(f.header), S(f.key), S(s.join))
        .arg(KeyCondition(s, prefix) + S(s.where));
}

int InvoiceBinds(const Source& s)
{
    return int(QByteArray(s.amount).count('?') + (s.vat ? QByteArray(s.vat).count('?') : 0));
}

struct Account {
    QString ledger, account;
    bool valid() const { return !ledger.isEmpty() && !account.isEmpty(); }
};

struct Link {
    Account debit, credit;
};

std::optional<Link> ChapterLink(SqlRunner& sql, const QVariant& chapter)
{
    if (chapter.isNull())
        return std::nullopt;
    const auto row = sql.firstRow(S("SELECT a.MASTRODARE, a.CONTODARE, a.MASTROAVERE, a.CONTOAVERE FROM CFCAPITOLIPEG p JOIN CFANAGRAFICACAPITOLI a "
                                    "ON a.APP = p.APP AND a.CAP = p.CAP AND a.ART = p.ART WHERE p.IDCAPITOLO = ?"),
                                  {chapter});
    if (!row)
        return std::nullopt;
    const auto text = [&](int i) { return row->at(i).isNull() ? QString() : row->at(i).toString().trimmed(); };
    Link l{{text(0), text(1)}, {text(2), text(3)}};
    if (!l.debit.valid() || !l.credit.valid())
        return std::nullopt;
    return l;
}

bool InChart(SqlRunner& sql, const Account& a)
{
    return sql.exists(S("SELECT 1 FROM CFCONTICONTABECONOMICA WHERE MASTRO = ? AND CONTO = ?"), {a.ledger, a.account});
}

// The lines of `amount` by the rule (a sale's VAT on a line of its own); none when an account is missing from
// the chapter's link or the chart.
QList<NewLine> LinesOf(SqlRunner& sql, Rule rule, const Link& link, qint64 cents, qint64 vatCents = 0)
{
    const Account treasury{S(kTreasuryLedger), S(kTreasuryAccount)};
    Account dare, avere;
    switch (rule) {
    case Rule::Accrual: dare = link.debit; avere = link.credit; break;
    case Rule::Payment: dare = link.credit; avere = treasury; break;
    case Rule::Collection: dare = treasury; avere = link.debit; break;
    }
    // a negative amount (a decrease, a reduction) turns the entry round
    if (cents < 0)
        std::swap(dare, avere);
    if (!InChart(sql, dare) || !InChart(sql, avere))
        return {};
    const Amount amount = Amount::fromCents(cents < 0 ? -cents : cents);
    if (vatCents == 0 || rule != Rule::Accrual)
        return { NewLine { true, dare.ledger, dare.account, amount },
            NewLine { false, avere.ledger, avere.account, amount } };
    // the revenue is the taxable part; the VAT stands beside it on the revenue's side
    const Account vat { S(kVatLedger), S(kVatAccount) };
    if (!InChart(sql, vat))
        return {};
    const Amount tax = Amount::fromCents(vatCents < 0 ? -vatCents : vatCents);
    const bool revenueOnCredit = cents > 0;
    QList<NewLine> lines { NewLine {
        true, dare.ledger, dare.account, revenueOnCredit ? amount : amount - tax } };
    if (revenueOnCredit)
        lines << NewLine { false, avere.ledger, avere.account, amount - tax }
              << NewLine { false, vat.ledger, vat.account, tax };
    else
        lines << NewLine { true, vat.ledger, vat.account, tax }
              << NewLine { false, avere.ledger, avere.account, amount };
    return lines;
}

bool SameLines(SqlRunner& sql, qint64 entry, const QList<NewLine>& lines)
{
    QSqlQuery q = sql.query(S("SELECT COALESCE(MASTRODARE, MASTROAVERE), COALESCE(CONTODARE, CONTOAVERE), COALESCE(IMPORTODARE, 0), "
                              "COALESCE(IMPORTOAVERE, 0) FROM CERIGHEPRINOT WHERE IDPRIMANOTA = ? ORDER BY NUMELEM"),
                            {entry});
    int i = 0;
    while (q.next()) {
        if (i >= lines.size())
            return false;
        const NewLine& l = lines.at(i++);
        const qint64 cents = (l.debit ? q.value(2) : q.value(3)).toLongLong();
        if (q.value(0).toString() != l.ledger || q.value(1).toString() != l.account || cents != l.amount.cents())
            return false;
    }
    return i == lines.size();
}

qint64 ClosedYear(SqlRunner& sql)
{
    bool ok = false;
    const qint64 closed = Option(sql, S("ESERCONSCHIUSO")).toLongLong(&ok);
    return ok ? closed : 0;
}

void SetSourceEntry(SqlRunner& sql, const Source& s, const QVariantList& key, const QVariant& entry)
{
    QStringList cond;
    for (const char* k : s.keys)
        cond << S("%1 = ?").arg(S(k));
    sql.exec(S("UPDATE %1 SET IDPRIMANOTA = ? WHERE %2").arg(S(s.table), cond.join(S(" AND "))), QVariantList{entry} + key);
}

// Brings in line the rows of the movement under `key` (the header's id, or a detail's key: then its
// own rows only, its variations and invoice links among them). The rows of years up to `closed` (the
// last closed year, when not given) stay as they are.
void Book(SqlRunner& sql, qint64 session, const Family& f, const QVariantList& key, const QVariant& leftOut,
          std::optional<qint64> closedUpTo = std::nullopt)
{
    const qint64 closed = closedUpTo ? *closedUpTo : ClosedYear(sql);
    for (const Source& s : f.sources) {
        if (!Declared(s) || int(s.keys.size()) < key.size() || (key.size() > 1 && HeaderLevel(f, s)))
            continue;
        struct Row {
            QVariantList key;
            QVariant entry, chapter;
            qint64 cents, vat, year;
            QString date;
            bool annulled;
        };
        std::vector<Row> rows;
        QVariantList binds;
        for (int i = 0; i < InvoiceBinds(s); ++i)
            binds << leftOut;
        binds += key;
        QSqlQuery q = sql.query(RowsSql(f, s, int(key.size())), binds);
        const int n = int(s.keys.size());
        while (q.next()) {
            Row r;
            for (int i = 0; i < n; ++i)
                r.key << q.value(i);
            r.entry = q.value(n);
            r.cents = q.value(n + 1).toLongLong();
            r.vat = q.value(n + 2).toLongLong();
            r.date = q.value(n + 3).toString();
            r.year = q.value(n + 4).toLongLong();
            r.chapter = q.value(n + 5);
            r.annulled = q.value(n + 6).toInt() != 0;
            rows.push_back(r);
        }
        for (const Row& r : rows) {
            if (r.year <= closed)
                continue; // the closed year's books stay as they are
            QList<NewLine> lines;
            if (!r.annulled && r.cents != 0)
                if (const std::optional<Link> link = ChapterLink(sql, r.chapter))
                    lines = LinesOf(sql, s.rule, *link, r.cents, r.vat);
            // the entry's date lies in its year
            QString date = r.date;
            if (date.left(4) != QString::number(r.year))
                date = QString::number(r.year) + S("-12-31");
            if (!r.entry.isNull()) {
                const qint64 entry = r.entry.toLongLong();
                const auto head = sql.firstRow(
                    S("SELECT ESER, IDCAPITOLO, DATAREG FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), { entry });
                if (head && head->at(0).toLongLong() <= closed)
                    continue;
                if (head && !lines.isEmpty() && head->at(0).toLongLong() == r.year
                    && SameLines(sql, entry, lines) && head->at(1).toLongLong() == r.chapter.toLongLong()) {
                    // the entry follows the row's date
                    if (head->at(2).toString() != date) {
                        CheckNotHeldByOthers(sql, S("CEPRIMANOTA"), LockKey({ entry }), session);
                        sql.exec(S("UPDATE CEPRIMANOTA SET DATAREG = ?, TMSLOCK = ? WHERE IDPRIMANOTA = ?"),
                            { date, NewLockStamp(), entry });
                    }
                    continue;
                }
                if (head) {
                    CheckNotHeldByOthers(sql, S("CEPRIMANOTA"), LockKey({entry}), session);
                    if (!lines.isEmpty() && head->at(0).toLongLong() == r.year) {
                        sql.exec(S("UPDATE CEPRIMANOTA SET IDCAPITOLO = ?, DATAREG = ?, CODSES = ?, TMSLOCK = ? WHERE IDPRIMANOTA = ?"),
                                 {r.chapter, date, session, NewLockStamp(), entry});
                        WriteEntryLines(sql, session, entry, lines);
                        continue;
                    }
                    DeleteEntryRows(sql, entry);
                }
                SetSourceEntry(sql, s, r.key, QVariant());
            }
            if (lines.isEmpty())
                continue;
            const qint64 entry = InsertGeneratedEntry(sql, session, r.year, date, s.phase, r.chapter, lines);
            SetSourceEntry(sql, s, r.key, entry);
        }
    }
}

// The headers of the movements the invoice's links stand on.
std::vector<std::pair<const Family*, QVariant>> InvoiceHeaders(SqlRunner& sql, const QVariant& invoice)
{
    std::vector<std::pair<const Family*, QVariant>> out;
    if (!FindTable(S("CFFATFIN")))
        return out;
    for (const Family& f : kFamilies) {
        if (std::none_of(f.sources.begin(), f.sources.end(), [](const Source& s) { return S(s.table) == QLatin1String("CFFATFIN"); }))
            continue;
        QSqlQuery q = sql.query(S("SELECT DISTINCT %1 FROM CFFATFIN WHERE IDFATT = ? AND %1 IS NOT NULL").arg(S(f.key)), {invoice});
        while (q.next())
            out.emplace_back(&f, q.value(0));
    }
    return out;
}

void Unbook(SqlRunner& sql, qint64 session, const QString& table, const QVariantList& key)
{
    const qint64 closed = ClosedYear(sql);
    const auto drop = [&](const QString& sourceTable, const QString& where, const QVariantList& values) {
        QSqlQuery q = sql.query(S("SELECT DISTINCT s.IDPRIMANOTA FROM %1 s WHERE s.IDPRIMANOTA IS NOT NULL AND %2").arg(sourceTable, where), values);
        QVariantList entries;
        while (q.next())
            entries << q.value(0);
        for (const QVariant& e : entries) {
            const QVariant year = sql.scalar(S("SELECT ESER FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {e});
            if (year.isNull() || year.toLongLong() <= closed)
                continue;
            CheckNotHeldByOthers(sql, S("CEPRIMANOTA"), LockKey({e}), session);
            DeleteEntryRows(sql, e.toLongLong());
        }
        sql.exec(S("UPDATE %1 SET IDPRIMANOTA = NULL WHERE IDPRIMANOTA IS NOT NULL AND %2").arg(sourceTable, QString(where).replace(S("s."), QString())), values);
    };
    if (table.compare(S("CIFATTURE"), Qt::CaseInsensitive) == 0) {
        if (!FindTable(S("CFFATFIN")))
            return;
        const auto headers = InvoiceHeaders(sql, key.value(0));
        drop(S("CFFATFIN"), S("s.IDFATT = ?"), {key.value(0)});
        // the details the invoice covered stand for themselves again
        for (const auto& [family, id] : headers)
            Book(sql, session, *family, {id}, key.value(0));
        return;
    }
    // one invoice link, about to go: its entry goes with it
    if (table.compare(S("CFFATFIN"), Qt::CaseInsensitive) == 0) {
        if (FindTable(S("CFFATFIN")))
            drop(S("CFFATFIN"), S("s.IDFATFIN = ?"), key.mid(0, 1));
        return;
    }
    const Family* f = FamilyOf(table);
    if (!f)
        return;
    const bool header = table.compare(S(f->header), Qt::CaseInsensitive) == 0;
    for (const Source& s : f->sources) {
        if (!Declared(s))
            continue;
        // a variation of the header is keyed by its own id, not by a detail's number
        if (!header
            && (HeaderLevel(*f, s) || std::any_of(f->sources.begin(), f->sources.end(), [&](const Source& o) {
                   return HeaderLevel(*f, o) && table.compare(S(o.table), Qt::CaseInsensitive) == 0;
               }))) {
            if (table.compare(S(s.table), Qt::CaseInsensitive) == 0)
                drop(S(s.table), KeyCondition(s, int(s.keys.size())), key);
            continue;
        }
        const bool under = header || table.compare(S(s.table), Qt::CaseInsensitive) == 0 || int(s.keys.size()) > key.size();
        if (!under || key.size() > int(s.keys.size()))
            continue;
        // an invoice link of a deleted detail goes with its detail, its invoice staying
        drop(S(s.table), KeyCondition(s, key.size()), key);
    }
}

void Booker(CallContext& c, const QString& table, const QVariantList& key, bool unbook)
{
    if (key.isEmpty() || key.value(0).isNull())
        return;
    SqlRunner& sql = c.sql();
    if (unbook) {
        Unbook(sql, c.sessionCode(), table, key);
        return;
    }
    if (table.compare(S("CIFATTURE"), Qt::CaseInsensitive) == 0) {
        for (const auto& [family, id] : InvoiceHeaders(sql, key.value(0)))
            Book(sql, c.sessionCode(), *family, {id}, QVariant(qint64(-1)));
        return;
    }
    if (const Family* f = FamilyOf(table))
        Book(sql, c.sessionCode(), *f, table.compare(S(f->header), Qt::CaseInsensitive) == 0 ? key.mid(0, 1) : key.mid(0, 2), QVariant(qint64(-1)));
}

// The movements' rows that have no entry although they stand for an amount, with the reason; a year
// already closed is left as it stands, so its rows are not listed.
QString MissingEntriesSql()
{
    QStringList parts;
    for (const Family& f : kFamilies)
        for (const Source& s : f.sources) {
            QString amount = S(s.amount);
            amount.replace(S("?"), S("-1"));
            parts << S("SELECT %1 AS IDFASEBILFIN, '%2' AS TABELLA, h.%3 AS IDMOV, h.ESER AS ESERMOV, s.%4 AS NUMDETT, h.IDCAPITOLO, "
                       "p.APP, p.CAP, p.ART, %5 AS IMPORTO, CASE WHEN a.MASTRODARE IS NULL OR a.CONTODARE IS NULL OR a.MASTROAVERE IS NULL "
                       "OR a.CONTOAVERE IS NULL THEN 'Capitolo senza collegamento economico' ELSE 'Registrazione non generata' END AS MOTIVO "
                       "FROM %2 s JOIN %6 h ON h.%3 = s.%3%7 LEFT JOIN CFCAPITOLIPEG p ON p.IDCAPITOLO = h.IDCAPITOLO "
                       "LEFT JOIN CFANAGRAFICACAPITOLI a ON a.APP = p.APP AND a.CAP = p.CAP AND a.ART = p.ART "
                       "WHERE s.IDPRIMANOTA IS NULL AND h.DTAANN IS NULL AND %5 <> 0%8 AND %9 > COALESCE((SELECT CAST(NULLIF(TRIM(o.OPZIONE), '') AS INTEGER) "
                       "FROM CFOPZIONI o WHERE o.DESOPZIONE = 'ESERCONSCHIUSO'), 0)")
                         .arg(s.phase)
                         .arg(S(s.table), S(f.key), S(s.keys[1]), amount, S(f.header), S(s.join), S(s.where), S(s.year));
        }
    return parts.join(S(" UNION ALL "));
}

// The demo's economic accounting starts with the year in course: it opens with the cash the treasurer
// recorded at 1 January, against net equity, as the opening of a first year does.
void DemoOpening(SqlRunner& sql)
{
    if (!FindTable(S("CFSALDICASSA")) || !FindTable(S("CESCRITCHIUSAPERT")))
        return;
    bool ok = false;
    const qint64 year = Option(sql, S("ESERCORSO")).toLongLong(&ok);
    if (!ok || sql.exists(S("SELECT 1 FROM CESCRITCHIUSAPERT WHERE ESER = ? AND FLTIPO = 'A'"), { year }))
        return;
    const qint64 cash
        = sql.scalar(S("SELECT IMPORTO FROM CFSALDICASSA WHERE ESER = ?"), { year })
              .toLongLong();
    const Account treasury { S(kTreasuryLedger), S(kTreasuryAccount) }, equity { S("PPA1"), S("1") };
    if (cash <= 0 || !InChart(sql, treasury) || !InChart(sql, equity))
        return;
    const Amount amount = Amount::fromCents(cash);
    const qint64 entry = InsertGeneratedEntry(sql, 0, year, S("%1-01-01").arg(year), 13, QVariant(),
        { NewLine { true, treasury.ledger, treasury.account, amount },
            NewLine { false, equity.ledger, equity.account, amount } });
    InsertRow(sql, *FindTable(S("CESCRITCHIUSAPERT")),
        { { S("IDPRIMANOTA"), entry }, { S("FLTIPO"), S("A") }, { S("ESER"), year },
            { S("IDPRIMANOTAORIG"), QVariant() } });
}

void DemoBooking(SqlRunner& sql)
{
    // rows of the declared chart, written as the demo writes them
    DemoContext d(sql, DemoOptions());
    // the treasury account and the economic links of the demo chapters, where the chart lacks them: each
    // kind of revenue has a ledger of its own, so that it prints on its own line of the conto economico
    const struct { const char* mastro; const char* tipo; const char* natura; const char* des; const char* conto; const char* desConto;
    } chart[] = { { "PAC4", "P", "A", "Disponibilità liquide‡Liquide Mittel", "100",
                      "Fondo di cassa presso il tesoriere‡Kassenbestand beim Schatzmeister" },
        { "PPD1", "P", "P", "Debiti di funzionamento‡Betriebsverbindlichkeiten", "1",
            "Debiti verso fornitori‡Verbindlichkeiten gegenüber Lieferanten" },
        { "PPD3", "P", "P", "Altri debiti‡Sonstige Verbindlichkeiten", "1",
            "Debiti per servizi per conto terzi‡Verbindlichkeiten aus Diensten für Dritte" },
        { kVatLedger, "P", "P", "Debiti tributari‡Steuerverbindlichkeiten", kVatAccount,
            "IVA a debito verso l'Erario‡Geschuldete Mehrwertsteuer" },
        { "PAC2", "P", "A", "Crediti‡Forderungen", "1",
            "Crediti da entrate correnti‡Forderungen aus laufenden Einnahmen" },
        { "PPB1", "P", "P", "Conferimenti‡Einlagen", "1",
            "Conferimenti da trasferimenti in conto capitale‡Einlagen aus Kapitalzuweisungen" },
        { "PPA1", "P", "P", "Netto patrimoniale‡Nettovermögen", "1",
            "Netto patrimoniale iniziale‡Anfängliches Nettovermögen" },
        { "A1", "E", "R", "Proventi tributari‡Steuererträge", "1", "Proventi tributari‡Steuererträge" },
        { "ERB1", "E", "R", "Proventi da trasferimenti‡Erträge aus Zuweisungen", "1",
            "Trasferimenti correnti‡Laufende Zuweisungen" },
        { "ERC1", "E", "R", "Proventi da servizi pubblici‡Erträge aus öffentlichen Diensten", "1",
            "Proventi dei servizi‡Erträge aus Diensten" },
        { "ERD1", "E", "R", "Proventi da gestione patrimoniale‡Erträge aus der Vermögensverwaltung", "1",
            "Fitti attivi e canoni‡Mieten und Pachten" },
        { "ERF1", "E", "R", "Proventi da concessioni di edificare‡Erträge aus Baukonzessionen", "1",
            "Permessi di costruire‡Baugenehmigungen" },
        { "A2", "P", "A", "Immobilizzazioni materiali‡Sachanlagen", "2", "Fabbricati‡Gebäude" } };
    for (const auto& c : chart) {
        if (!sql.exists(S("SELECT 1 FROM CFMASTRICONTABECONOMICA WHERE MASTRO = ?"), {S(c.mastro)}))
            d.insert(S("CFMASTRICONTABECONOMICA"), {{S("MASTRO"), S(c.mastro)}, {S("TIPO"), S(c.tipo)}, {S("NATURA"), S(c.natura)}, {S("DESMASTRO"), S(c.des)}});
        if (!sql.exists(S("SELECT 1 FROM CFCONTICONTABECONOMICA WHERE MASTRO = ? AND CONTO = ?"), {S(c.mastro), S(c.conto)}))
            d.insert(S("CFCONTICONTABECONOMICA"), {{S("MASTRO"), S(c.mastro)}, {S("CONTO"), S(c.conto)}, {S("DESCONTO"), S(c.desConto)}});
    }
    // the ledgers added here go to their lines of the statements, as the demo's own do
    if (FindTable(S("CERIGHEMASTRI"))) {
        const struct {
            const char* ledger;
            int income;
            int balance;
        } lines[] = { { "PAC2", 0, 340 }, { "PAC4", 0, 580 }, { "PPD1", 0, 1070 }, { "PPD3", 0, 1100 },
            { kVatLedger, 0, 1100 }, { "PPB1", 0, 860 }, { "PPA1", 0, 810 }, { "ERB1", 3, 0 },
            { "ERC1", 4, 0 }, { "ERD1", 5, 0 }, { "ERF1", 7, 0 } };
        for (const auto& l : lines)
            if (sql.exists(S("SELECT 1 FROM CFMASTRICONTABECONOMICA WHERE MASTRO = ?"), { S(l.ledger) })
                && !sql.exists(S("SELECT 1 FROM CERIGHEMASTRI WHERE MASTRO = ?"), { S(l.ledger) }))
                d.insert(S("CERIGHEMASTRI"),
                    { { S("MASTRO"), S(l.ledger) },
                        { S("IDCESTCONTOEC"), l.income ? QVariant(l.income) : QVariant() },
                        { S("IDCESTCONTPATR"), l.balance ? QVariant(l.balance) : QVariant() } });
    }
    if (!FindTable(S("CFANAGRAFICACAPITOLI")))
        return;
    // a chapter's title and category, from the first characters of its code
    const auto chapters = [](const char* app, const char* code) {
        return S(
            "APP = '%1' AND MASTRODARE IS NULL AND EXISTS (SELECT 1 FROM CFCAPITOLIPEG p WHERE p.APP = "
            "CFANAGRAFICACAPITOLI.APP "
            "AND p.CAP = CFANAGRAFICACAPITOLI.CAP AND p.ART = CFANAGRAFICACAPITOLI.ART AND p.UEB LIKE '%2%')")
            .arg(S(app), S(code));
    };
    const auto link = [&](const char* app, const char* code, const char* dare, int contoDare,
                          const char* avere, int contoAvere) {
        sql.exec(S("UPDATE CFANAGRAFICACAPITOLI SET MASTRODARE = ?, CONTODARE = ?, MASTROAVERE = ?, "
                   "CONTOAVERE = ? WHERE ")
                + chapters(app, code),
            { S(dare), contoDare, S(avere), contoAvere });
    };
    // the services for third parties (expenditure title 4, revenue title 6) are neither cost nor revenue:
    // what is withheld is owed to the third party and paid over to it
    link("S", "4", "PPD3", 1, "PPD1", 1);
    link("E", "6", "PAC2", 1, "PPD3", 1);
    // revenue: the credit against the revenue of its kind (title 1 taxes, 2 transfers, 3 services and,
    // category 2, the body's property; title 4 building permits, category 5, and the capital transfers,
    // which are contributions to the body's assets rather than revenue)
    link("E", "1", "PAC2", 1, "A1", 1);
    link("E", "2", "PAC2", 1, "ERB1", 1);
    link("E", "302", "PAC2", 1, "ERD1", 1);
    link("E", "3", "PAC2", 1, "ERC1", 1);
    link("E", "405", "PAC2", 1, "ERF1", 1);
    link("E", "4", "PAC2", 1, "PPB1", 1);
    // expenditure: the staff's pay (intervention 01 of the chapter's code) to personnel, the other
    // current costs to services, against the suppliers' debts; capital spending on buildings
    const QString staff = S("EXISTS (SELECT 1 FROM CFCAPITOLIPEG p WHERE p.APP = CFANAGRAFICACAPITOLI.APP AND p.CAP = CFANAGRAFICACAPITOLI.CAP "
                            "AND p.ART = CFANAGRAFICACAPITOLI.ART AND SUBSTR(p.UEB, 6, 2) = '01')");
    sql.exec(S("UPDATE CFANAGRAFICACAPITOLI SET MASTRODARE = CASE WHEN CAP >= 2000 THEN 'A2' WHEN %1 THEN 'B1' ELSE 'E1' END, "
               "CONTODARE = CASE WHEN CAP >= 2000 THEN 2 WHEN %1 THEN 9 ELSE 10 END, MASTROAVERE = 'PPD1', CONTOAVERE = 1 "
               "WHERE APP = 'S' AND MASTRODARE IS NULL").arg(staff));
    sql.exec(S("UPDATE CFANAGRAFICACAPITOLI SET MASTRODARE = 'PAC2', CONTODARE = 1, MASTROAVERE = 'ERC1', "
               "CONTOAVERE = 1 "
               "WHERE APP = 'E' AND MASTRODARE IS NULL"));
    // the contributions paid for a school year reach into the next one: the financial closing defers their share
    sql.exec(S("UPDATE CFMANDATI SET DTAINIZIO = CAST(ESER AS VARCHAR(4)) || '-09-01', DTAFINE = CAST(ESER + 1 AS VARCHAR(4)) || '-06-30' "
               "WHERE DTAINIZIO IS NULL AND DTAANN IS NULL AND (OGGETTO LIKE 'Prima rata del contributo%' OR OGGETTO LIKE 'Contributo concesso%')"));
    for (const Family& f : kFamilies) {
        if (!FindTable(S(f.header)))
            continue;
        QVariantList ids;
        QSqlQuery q = sql.query(S("SELECT %1 FROM %2 ORDER BY %1").arg(S(f.key), S(f.header)));
        while (q.next())
            ids << q.value(0);
        // the demo's years were each booked while they were open, the one closed since among them
        for (const QVariant& id : ids)
            Book(sql, 0, f, {id}, QVariant(qint64(-1)), 0);
    }
    DemoOpening(sql);
}

// The headers' own updates (amount, chapter, annulment) are the movements' generic ones: each is
// followed, in its transaction, by the movement's entries brought in line.
void FollowHeaderUpdates()
{
    const struct { const char *package, *function, *header, *key; } updates[] = {
        {"pkGestSpeseImp", "fnCfImpegniUpd", "CFIMPEGNI", "IDIMP"},
        {"pkGestEntrateAcc", "fnCfAccertamentiUpd", "CFACCERTAMENTI", "IDACC"},
        {"pkGestSpeseMand", "fnCfMandatiUpd", "CFMANDATI", "IDMAND"},
        {"pkGestEntrateRev", "fnCfReversaliUpd", "CFREVERSALI", "IDREV"}};
    for (const auto& u : updates) {
        const StoredFunction* found = FindFunction(S(u.package), S(u.function));
        if (!found || found->indexOf(S(u.key)) < 0)
            continue;
        const QString header = S(u.header), key = S(u.key);
        ExtendFunction(found->package, found->name, [header, key](CallContext& c, const FunctionImpl& impl) {
            const int result = impl(c);
            if (result >= 1)
                economic::BookMovement(c, header, {c.value(key)});
            return result;
        });
    }
}

} // namespace

void DeclareMovementBooking(Module& m)
{
    m.view(S("VWPRNCEMOVSENZAREG"), MissingEntriesSql());
    FollowHeaderUpdates();
    economic::SetMovementBooker(Booker);
}

} // namespace corvan::db::journal

namespace corvan::db {

void BookDemoMovements(SqlRunner& sql) { journal::DemoBooking(sql); }

} // namespace corvan::db
