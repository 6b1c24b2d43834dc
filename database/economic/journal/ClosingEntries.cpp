// pkEcon: the closing entries of a year and the opening entries of the next one.
//
// "F" closes the financial movements whose economic competence reaches past the year: the share of
// their economic lines that falls after 31 December is deferred (costs to "RISA" 100, revenues to
// "RISP" 100). "I" closes the economic accounts into the year's result in net equity ("PPA1" 100),
// then the balance of every balance-sheet account into the closing balance ("CHIU" 100). The opening of a
// year turns each closing entry of the year before round, the closing balance becoming the opening balance
// ("APER" 100), and replaces the openings made before. CESCRITCHIUSAPERT names, for each generated entry, its
// kind and the entry it came from.

#include "database/economic/journal/JournalFigures.h"
#include "database/economic/journal/JournalInternal.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Session.h"

namespace corvan::db::journal {

namespace {

const QString kPackage = S("pkEcon");
const QString kLinks = S("CESCRITCHIUSAPERT");
constexpr int kClosingPhase = 12, kOpeningPhase = 13;
const char* const kClosingLedger = "CHIU";
const char* const kOpeningLedger = "APER";
const char* const kBalanceAccount = "100";
// net equity's account of the year's result
const char* const kResultLedger = "PPA1";

QString Line(const QString& ledger) { return S("COALESCE(r.MASTRODARE, r.MASTROAVERE) ") + ledger; }

// The financial movements that generated an entry and whose competence runs past their entry's year:
// the order details and the invoices, one row per entry. A cost or a revenue is deferred once, from
// the source that carries it: the part of an order that pays invoices deferred themselves
// (IMPCOPERTO) is theirs, and an order paying nothing else is not listed.
QString DeferredSourcesSql()
{
    const QString past = S(" AND h.DTAINIZIO IS NOT NULL AND h.DTAFINE >= h.DTAINIZIO AND h.DTAFINE > CAST(p.ESER AS VARCHAR(4)) || '-12-31'");
    // the invoices linked to the order's detail whose own entry is deferred
    const QString covered
        = S("(SELECT COALESCE(SUM(x.IMPFIN), 0) FROM CFFATFIN x JOIN CIFATTURE xi ON xi.IDFATT = x.IDFATT "
            "JOIN CEPRIMANOTA xp ON xp.IDPRIMANOTA = x.IDPRIMANOTA WHERE x.%8 = d.%8 AND x.%4 = d.%4 AND "
            "xi.DTAANN IS NULL "
            "AND xi.DTAINIZIO IS NOT NULL AND xi.DTAFINE >= xi.DTAINIZIO AND xi.DTAFINE > CAST(xp.ESER AS "
            "VARCHAR(4)) || '-12-31')");
    const QString orders
        = S("SELECT p.IDPRIMANOTA, p.ESER, p.IDCAPITOLO, '%1' AS FASEBILFIN, '%2' AS TIPOMOV, CAST(h.%3 AS "
            "VARCHAR(32)) AS NUM, "
            "d.%4 AS NUMDETT, h.%5 AS DTAMOV, h.DTAINIZIO, h.DTAFINE, CAST(NULL AS BIGINT) AS IDFATT, ")
        + covered
        + S(" AS IMPCOPERTO FROM CEPRIMANOTA p JOIN %6 d ON d.IDPRIMANOTA = p.IDPRIMANOTA JOIN %7 h ON h.%8 "
            "= d.%8 WHERE p.IDFASEBILFIN = %9")
        + past + S(" AND ") + EntryDebits(S("p.IDPRIMANOTA")) + S(" > ") + covered;
    const QString invoices
        = S("SELECT DISTINCT p.IDPRIMANOTA, p.ESER, p.IDCAPITOLO, '%1' AS FASEBILFIN, '%2' AS TIPOMOV, "
            "CAST(h.NUMFAT AS VARCHAR(32)) AS NUM, CAST(NULL AS BIGINT) AS NUMDETT, h.DTAFAT AS DTAMOV, "
            "h.DTAINIZIO, "
            "h.DTAFINE, h.IDFATT, CAST(0 AS BIGINT) AS IMPCOPERTO FROM CEPRIMANOTA p JOIN CFFATFIN d ON "
            "d.IDPRIMANOTA = p.IDPRIMANOTA "
            "JOIN CIFATTURE h ON h.IDFATT = d.IDFATT WHERE p.IDFASEBILFIN = %3")
        + past;
    return orders.arg(S("M"), S("MANDATO"), S("NUMMAND"), S("NUMDETTMAND"), S("DTAMAND"), S("CFDETTMANDATI"), S("CFMANDATI"), S("IDMAND"))
               .arg(8) +
           S(" UNION ALL ") +
           orders.arg(S("R"), S("REVERSALE"), S("NUMREV"), S("NUMDETTREV"), S("DTAREV"), S("CFDETTREVERSALI"), S("CFREVERSALI"), S("IDREV"))
               .arg(3) +
           S(" UNION ALL ") + invoices.arg(S("A"), S("FATTACQ")).arg(9) + S(" UNION ALL ") + invoices.arg(S("V"), S("FATTVEND")).arg(4);
}

// The economic amount of the entry `entry` (a column).
QString EconomicAmountSql(const QString& entry)
{
    return S("(SELECT COALESCE(SUM(%1), 0) FROM CERIGHEPRINOT r "
             "JOIN CFMASTRICONTABECONOMICA m ON m.MASTRO = COALESCE(r.MASTRODARE, r.MASTROAVERE) WHERE r.IDPRIMANOTA = %2 AND m.TIPO = 'E')")
        .arg(journal::LineAmount(S("r")), entry);
}

// The links of kind `kind` whose generated entry still exists.
QString LiveLinksSql(const QString& kinds)
{
    return S("SELECT k.IDPRIMANOTA, k.FLTIPO, k.ESER, k.IDPRIMANOTAORIG FROM CESCRITCHIUSAPERT k "
             "JOIN CEPRIMANOTA g ON g.IDPRIMANOTA = k.IDPRIMANOTA WHERE k.FLTIPO IN (%1)")
        .arg(kinds);
}

QString SourceColumns(const QString& id)
{
    return id
        + S(" AS ID, s.NUMDETT, s.ESER, s.NUM, s.DTAMOV, s.DTAINIZIO, s.DTAFINE, s.FASEBILFIN, s.TIPOMOV, "
            "s.IDCAPITOLO, s.IDFATT, ")
        +
        // an order's entry settles a debt or a credit: without an economic line it weighs what it settles
        S("COALESCE(NULLIF(") + EconomicAmountSql(S("s.IDPRIMANOTA"))
        + S(", 0), CASE WHEN s.FASEBILFIN IN ('M', 'R') THEN ") + EntryDebits(S("s.IDPRIMANOTA"))
        + S(" - s.IMPCOPERTO END, 0) AS IMPMOV, ") + id + S(" AS IDPRIMANOTA, s.IMPCOPERTO");
}

// The lines of an entry as the lists show them: ledger, account and its name, both amounts.
QString LineColumns()
{
    return S("r.IDRIGHEPRINOT, r.NUMELEM, COALESCE(r.MASTRODARE, r.MASTROAVERE) AS MASTRO, COALESCE(r.CONTODARE, r.CONTOAVERE) AS CONTO, c.DESCONTO, "
             "COALESCE(r.IMPORTODARE, 0) AS IMPORTODARE, COALESCE(r.IMPORTOAVERE, 0) AS IMPORTOAVERE");
}
QString LineJoin(const QString& entry)
{
    return S(" JOIN CERIGHEPRINOT r ON r.IDPRIMANOTA = %1 LEFT JOIN VWPRNCFCONTICONTABECONOMICA c ON c.MASTRO = COALESCE(r.MASTRODARE, r.MASTROAVERE) "
             "AND c.CONTO = COALESCE(r.CONTODARE, r.CONTOAVERE)")
        .arg(entry);
}

void DeclareClosingSchema(Module& m)
{
    // FLTIPO: "F" financial closing, "R" the year's result carried to net equity, "I" assets and
    // inventories closing, "A" opening;
    // IDPRIMANOTAORIG: the movement's entry ("F"), the closing entry ("A")
    Columns(m.table(kLinks), S("*IDPRIMANOTA:i FLTIPO:t1 ESER:i IDPRIMANOTAORIG:i")).index({S("IDPRIMANOTAORIG")}).index({S("ESER"), S("FLTIPO")});

    const QString sources = S("(") + DeferredSourcesSql() + S(") s");
    m.view(S("VWFRMCESCRITCHIUSFIN"), S("SELECT ") + SourceColumns(S("s.IDPRIMANOTA")) + S(" FROM ") + sources +
                                          S(" WHERE NOT EXISTS (SELECT 1 FROM (") + LiveLinksSql(S("'F'")) +
                                          S(") k WHERE k.IDPRIMANOTAORIG = s.IDPRIMANOTA)"));
    m.view(S("VWFRMCESCRITGENFIN"), S("SELECT ") + SourceColumns(S("k.IDPRIMANOTA")) + S(" FROM (") + LiveLinksSql(S("'F'")) + S(") k JOIN ") +
                                        sources + S(" ON s.IDPRIMANOTA = k.IDPRIMANOTAORIG"));

    // what each balance-sheet account still holds at the end of its year: a debit balance closes on
    // the credit side (IMPAVERE), a credit balance on the debit side (IMPDARE)
    m.view(S("VWFRMCESCRITCHIUSINV"),
           S("SELECT b.ESER, b.MASTRO, b.CONTO, CASE WHEN b.SALDO < 0 THEN -b.SALDO ELSE 0 END AS IMPDARE, "
             "CASE WHEN b.SALDO > 0 THEN b.SALDO ELSE 0 END AS IMPAVERE FROM (SELECT p.ESER, ") +
               Line(S("AS MASTRO")) +
               S(", COALESCE(r.CONTODARE, r.CONTOAVERE) AS CONTO, SUM(") + journal::LineBalance(S("r")) + S(") AS SALDO "
                 "FROM CEPRIMANOTA p JOIN CERIGHEPRINOT r ON r.IDPRIMANOTA = p.IDPRIMANOTA "
                 "JOIN CFMASTRICONTABECONOMICA m ON m.MASTRO = COALESCE(r.MASTRODARE, r.MASTROAVERE) WHERE m.TIPO = 'P' AND ") +
               Line(S("NOT IN ('%1', '%2')").arg(S(kClosingLedger), S(kOpeningLedger))) +
               S(" GROUP BY p.ESER, COALESCE(r.MASTRODARE, r.MASTROAVERE), COALESCE(r.CONTODARE, r.CONTOAVERE)) b WHERE b.SALDO <> 0"));
    const QString generated = S("SELECT g.IDPRIMANOTA, g.IDPRIMANOTA AS ID, g.ESER, g.NUMREG, g.DATAREG, ") + MlAs(S("DESFASEBILFIN"), S("f")) +
                              S(" FROM (%1) k JOIN CEPRIMANOTA g ON g.IDPRIMANOTA = k.IDPRIMANOTA LEFT JOIN CEFASIBILFIN f ON f.IDFASEBILFIN = g.IDFASEBILFIN");
    m.view(S("VWFRMCESCRITGENINV"), generated.arg(LiveLinksSql(S("'R', 'I'"))));
    m.view(S("VWFRMCESCRITGENAPERT"), generated.arg(LiveLinksSql(S("'A'"))));
    // the closing entries of each year with their lines, as the opening of the next year starts from them
    m.view(S("VWFRMCESCRITAPERTFIN"),
           S("SELECT COALESCE(s.FASEBILFIN, 'I') AS FASEBILFIN, g.ESER, COALESCE(s.TIPOMOV, 'PATRIMON') AS TIPOMOV, "
             "COALESCE(s.NUM, CAST(g.NUMREG AS VARCHAR(32))) AS NUM, COALESCE(s.DTAMOV, g.DATAREG) AS DTAMOV, ") +
               // a balance's closing: what it closes
               S("CASE WHEN s.IDPRIMANOTA IS NULL THEN (SELECT COALESCE(SUM(") + journal::LineDebit(S("x")) +
               S("), 0) FROM CERIGHEPRINOT x WHERE x.IDPRIMANOTA = g.IDPRIMANOTA) ELSE ") +
               EconomicAmountSql(S("s.IDPRIMANOTA")) +
               S(" END AS IMPMOV, s.DTAINIZIO, s.DTAFINE, g.IDPRIMANOTA, g.NUMREG, g.DATAREG, ") + LineColumns() + S(" FROM (") +
               LiveLinksSql(S("'F', 'I'")) + S(") k JOIN CEPRIMANOTA g ON g.IDPRIMANOTA = k.IDPRIMANOTA LEFT JOIN ") + sources +
               S(" ON s.IDPRIMANOTA = k.IDPRIMANOTAORIG") + LineJoin(S("g.IDPRIMANOTA")));
    m.view(S("VWFRMCERIGHESCRIT"), S("SELECT r.IDPRIMANOTA, ") + LineColumns() + S(" FROM CEPRIMANOTA g") + LineJoin(S("g.IDPRIMANOTA")));
}

void RequireBalanceAccount(CallContext& c, const char* ledger)
{
    if (!c.sql().exists(S("SELECT 1 FROM CFCONTICONTABECONOMICA WHERE MASTRO = ? AND CONTO = ?"), {S(ledger), S(kBalanceAccount)}))
        c.refuse(S("Il conto %1 del mastro %2 non è nel piano dei conti.").arg(S(kBalanceAccount), S(ledger)));
}

// Writes a generated entry of `year` dated `date` with its lines and its link; the entry's id.
qint64 WriteEntry(CallContext& c, qint64 year, const QString& date, int phase, const QVariant& chapter, const QList<NewLine>& lines,
                  const QString& kind, const QVariant& origin)
{
    const qint64 id = InsertGeneratedEntry(c.sql(), c.sessionCode(), year, date, phase, chapter, lines);
    InsertRow(c.sql(), *FindTable(kLinks), {{S("IDPRIMANOTA"), id}, {S("FLTIPO"), kind}, {S("ESER"), year}, {S("IDPRIMANOTAORIG"), origin}});
    return id;
}

QDate IsoDate(const QVariant& v) { return QDate::fromString(v.toString(), Qt::ISODate); }

int CloseFinancial(CallContext& c, qint64 year)
{
    RequireBalanceAccount(c, "RISA");
    RequireBalanceAccount(c, "RISP");
    SqlRunner& sql = c.sql();
    QSqlQuery sources = sql.query(S("SELECT IDPRIMANOTA, IDCAPITOLO, DTAINIZIO, DTAFINE, IMPCOPERTO FROM "
                                    "VWFRMCESCRITCHIUSFIN WHERE ESER = ? ORDER BY IDPRIMANOTA"),
        { year });
    struct Source {
        QVariant entry, chapter;
        QDate start, end;
        Amount covered;
    };
    QList<Source> list;
    while (sources.next())
        list.append({ sources.value(0), sources.value(1), IsoDate(sources.value(2)),
            IsoDate(sources.value(3)), Amount::fromCents(sources.value(4).toLongLong()) });
    if (list.isEmpty())
        return c.fail(S("Non ci sono movimenti finanziari da chiudere per l'esercizio %1.").arg(year));
    const QDate nextYear(int(year) + 1, 1, 1);
    for (const Source& s : list) {
        const qint64 total = s.start.daysTo(s.end) + 1;
        const qint64 after = std::max(s.start, nextYear).daysTo(s.end) + 1;
        QList<NewLine> lines;
        struct Economic {
            bool cost;
            QString ledger, account;
            Amount amount;
        };
        QList<Economic> items;
        QSqlQuery economic = sql.query(S("SELECT r.MASTRODARE, r.CONTODARE, COALESCE(r.IMPORTODARE, 0), r.MASTROAVERE, r.CONTOAVERE, "
                                         "COALESCE(r.IMPORTOAVERE, 0) FROM CERIGHEPRINOT r JOIN CFMASTRICONTABECONOMICA m "
                                         "ON m.MASTRO = COALESCE(r.MASTRODARE, r.MASTROAVERE) WHERE r.IDPRIMANOTA = ? AND m.TIPO = 'E' "
                                         "ORDER BY r.NUMELEM"),
                                       {s.entry});
        while (economic.next()) {
            const bool cost = !economic.value(0).toString().isEmpty();
            items.append({cost, economic.value(cost ? 0 : 3).toString(), economic.value(cost ? 1 : 4).toString(),
                          Amount::fromCents(economic.value(cost ? 2 : 5).toLongLong())});
        }
        // an order's entry settles a debt or a credit: what it defers is the cost or the revenue its
        // chapter's link names
        if (items.isEmpty())
            if (const auto link = sql.firstRow(S("SELECT p.APP, a.MASTRODARE, a.CONTODARE, a.MASTROAVERE, a.CONTOAVERE, ") + EntryDebits(S("?")) +
                                                 S(" FROM CFCAPITOLIPEG p JOIN CFANAGRAFICACAPITOLI a ON a.APP = p.APP AND a.CAP = p.CAP AND a.ART = p.ART "
                                                 "WHERE p.IDCAPITOLO = ?"),
                                               {s.entry, s.chapter})) {
                const bool cost = link->at(0).toString() == QLatin1String("S");
                const QString ledger = link->at(cost ? 1 : 3).toString(), account = link->at(cost ? 2 : 4).toString();
                if (sql.exists(S("SELECT 1 FROM CFMASTRICONTABECONOMICA WHERE MASTRO = ? AND TIPO = 'E'"), {ledger}))
                    items.append(
                        { cost, ledger, account, Amount::fromCents(link->at(5).toLongLong()) - s.covered });
            }
        for (const Economic& e : items) {
            const bool cost = e.cost;
            const Amount share = DayShare(e.amount, after, total);
            if (share.isZero())
                continue;
            const QString& ledger = e.ledger;
            const QString& account = e.account;
            // the share that falls after the year is deferred by the one rule of the wizard
            const AccrualSides sides = AccrualOrDeferralSides(false, cost);
            const NewLine economicLine{sides.economicDebit, ledger, account, share}, balancing{!sides.economicDebit, sides.ledger, S(kBalanceAccount), share};
            if (balancing.debit)
                lines << balancing << economicLine;
            else
                lines << economicLine << balancing;
        }
        if (!lines.isEmpty())
            WriteEntry(c, year, QDate(int(year), 12, 31).toString(Qt::ISODate), kClosingPhase, s.chapter, lines, S("F"), s.entry);
    }
    return 1;
}

// The year's result: every economic account closed, the difference carried to net equity as the
// result of the year (a profit on the credit side), so that net equity changes by the result and the
// balances' closing carries it into the next year. Nothing is written when no economic account holds
// a balance (a second closing after nothing new).
void CloseResult(CallContext& c, qint64 year)
{
    SqlRunner& sql = c.sql();
    QSqlQuery rows = sql.query(
        S("SELECT COALESCE(r.MASTRODARE, r.MASTROAVERE), COALESCE(r.CONTODARE, r.CONTOAVERE), CAST(SUM(")
            + journal::LineBalance(S("r"))
            + S(") AS BIGINT) FROM CEPRIMANOTA p JOIN CERIGHEPRINOT r ON r.IDPRIMANOTA = p.IDPRIMANOTA "
                "JOIN CFMASTRICONTABECONOMICA m ON m.MASTRO = COALESCE(r.MASTRODARE, r.MASTROAVERE) WHERE "
                "p.ESER = ? AND m.TIPO = 'E' "
                "GROUP BY COALESCE(r.MASTRODARE, r.MASTROAVERE), COALESCE(r.CONTODARE, r.CONTOAVERE) "
                "ORDER BY COALESCE(r.MASTRODARE, r.MASTROAVERE), COALESCE(r.CONTODARE, r.CONTOAVERE)"),
        { year });
    QList<NewLine> lines;
    qint64 result = 0; // debits less credits of the economic accounts: a loss above zero
    while (rows.next()) {
        const qint64 balance = rows.value(2).toLongLong();
        if (balance == 0)
            continue;
        // each account on the side that zeroes it
        lines << NewLine { balance < 0, rows.value(0).toString(), rows.value(1).toString(),
            Amount::fromCents(balance < 0 ? -balance : balance) };
        result += balance;
    }
    if (lines.isEmpty())
        return;
    RequireBalanceAccount(c, kResultLedger);
    if (result != 0)
        lines << NewLine { result > 0, S(kResultLedger), S(kBalanceAccount),
            Amount::fromCents(result > 0 ? result : -result) };
    WriteEntry(c, year, QDate(int(year), 12, 31).toString(Qt::ISODate), kClosingPhase, QVariant(), lines,
        S("R"), QVariant());
}

int CloseBalances(CallContext& c, qint64 year)
{
    RequireBalanceAccount(c, kClosingLedger);
    CloseResult(c, year);
    QSqlQuery rows = c.sql().query(S("SELECT MASTRO, CONTO, IMPDARE, IMPAVERE FROM VWFRMCESCRITCHIUSINV WHERE ESER = ? ORDER BY MASTRO, CONTO"), {year});
    QList<NewLine> lines;
    Amount debits, credits;
    while (rows.next()) {
        const Amount debit = Amount::fromCents(rows.value(2).toLongLong()), credit = Amount::fromCents(rows.value(3).toLongLong());
        const bool onDebit = !debit.isZero();
        lines << NewLine{onDebit, rows.value(0).toString(), rows.value(1).toString(), onDebit ? debit : credit};
        (onDebit ? debits : credits) += onDebit ? debit : credit;
    }
    if (lines.isEmpty())
        return c.fail(S("Non ci sono conti patrimoniali da chiudere per l'esercizio %1.").arg(year));
    // the closing balance takes the other side of every account
    if (!credits.isZero())
        lines << NewLine{true, S(kClosingLedger), S(kBalanceAccount), credits};
    if (!debits.isZero())
        lines << NewLine{false, S(kClosingLedger), S(kBalanceAccount), debits};
    WriteEntry(c, year, QDate(int(year), 12, 31).toString(Qt::ISODate), kClosingPhase, QVariant(), lines, S("I"), QVariant());
    return 1;
}

int Closing(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("Esercizio non specificato."));
    RefuseClosedYear(c, *year);
    RefuseUnbalancedYear(c.sql(), *year, S("La chiusura"));
    const QString kind = c.text(S("TIPO")).trimmed().toUpper();
    if (kind == QLatin1String("F"))
        return CloseFinancial(c, *year);
    if (kind == QLatin1String("I"))
        return CloseBalances(c, *year);
    return c.fail(S("Tipo di scritture di chiusura non valido: specificare F (finanziarie) o I (patrimonio e inventari)."));
}

int Opening(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("Esercizio non specificato."));
    RefuseClosedYear(c, *year);
    SqlRunner& sql = c.sql();
    QList<QPair<QVariant, QVariant>> closings; // entry, chapter
    QSqlQuery q = sql.query(S("SELECT g.IDPRIMANOTA, g.IDCAPITOLO FROM (") + LiveLinksSql(S("'F', 'I'")) +
                                S(") k JOIN CEPRIMANOTA g ON g.IDPRIMANOTA = k.IDPRIMANOTA WHERE g.ESER = ? ORDER BY g.NUMREG"),
                            {*year - 1});
    while (q.next())
        closings.append({q.value(0), q.value(1)});
    if (closings.isEmpty())
        return c.fail(S("Non ci sono scritture di chiusura dell'esercizio %1 da cui generare l'apertura.").arg(*year - 1));
    RequireBalanceAccount(c, kOpeningLedger);

    // the openings made before go, unless someone is working on one of them
    QList<QVariant> earlier;
    QSqlQuery old = sql.query(S("SELECT k.IDPRIMANOTA FROM CESCRITCHIUSAPERT k WHERE k.FLTIPO = 'A' AND k.ESER = ?"), {*year});
    while (old.next())
        earlier.append(old.value(0));
    for (const QVariant& id : earlier) {
        CheckNotHeldByOthers(sql, S("CEPRIMANOTA"), LockKey({id}), c.sessionCode());
        for (const char* split : {"CEPRINOTCDC", "CEPRINOTCDCZORAK"})
            sql.exec(S("DELETE FROM %1 WHERE IDRIGHEPRINOT IN (SELECT IDRIGHEPRINOT FROM CERIGHEPRINOT WHERE IDPRIMANOTA = ?)").arg(S(split)), {id});
        sql.exec(S("DELETE FROM CERIGHEPRINOT WHERE IDPRIMANOTA = ?"), {id});
        sql.exec(S("DELETE FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {id});
        sql.exec(S("DELETE FROM CESCRITCHIUSAPERT WHERE IDPRIMANOTA = ?"), {id});
        ReleaseLock(sql, S("CEPRIMANOTA"), LockKey({id}), c.sessionCode());
    }

    const QString date = QDate(int(*year), 1, 1).toString(Qt::ISODate);
    for (const auto& [entry, chapter] : closings) {
        QList<NewLine> lines;
        QSqlQuery l = sql.query(S("SELECT MASTRODARE, CONTODARE, COALESCE(IMPORTODARE, 0), MASTROAVERE, CONTOAVERE, COALESCE(IMPORTOAVERE, 0) "
                                  "FROM CERIGHEPRINOT WHERE IDPRIMANOTA = ? ORDER BY NUMELEM"),
                                {entry});
        while (l.next()) {
            // each line on the other side; the closing balance becomes the opening one
            const bool wasDebit = !l.value(0).toString().isEmpty();
            QString ledger = l.value(wasDebit ? 0 : 3).toString();
            if (ledger == QLatin1String(kClosingLedger))
                ledger = S(kOpeningLedger);
            lines << NewLine{!wasDebit, ledger, l.value(wasDebit ? 1 : 4).toString(), Amount::fromCents(l.value(wasDebit ? 2 : 5).toLongLong())};
        }
        WriteEntry(c, *year, date, kOpeningPhase, chapter, lines, S("A"), entry);
    }
    return 1;
}

void DemoAccounts(DemoContext& d)
{
    const Table* ledgers = FindTable(S("CFMASTRICONTABECONOMICA"));
    const Table* accounts = FindTable(S("CFCONTICONTABECONOMICA"));
    if (!ledgers || !accounts)
        return;
    const struct {
        const char* mastro;
        const char* natura;
        const char* des;
        const char* account;
    } balances[] = { { kClosingLedger, "A", "Stato patrimoniale finale‡Schlussbilanz",
                         "Stato patrimoniale finale‡Schlussbilanz" },
        { kOpeningLedger, "A", "Stato patrimoniale iniziale‡Eröffnungsbilanz",
            "Stato patrimoniale iniziale‡Eröffnungsbilanz" },
        { kResultLedger, "P", "Netto patrimoniale‡Nettovermögen",
            "Risultato economico dell'esercizio‡Wirtschaftsergebnis des Haushaltsjahres" } };
    for (const auto& b : balances) {
        if (!d.sql().exists(S("SELECT 1 FROM CFMASTRICONTABECONOMICA WHERE MASTRO = ?"), {S(b.mastro)}))
            d.insert(ledgers->name(),
                { { S("MASTRO"), S(b.mastro) }, { S("TIPO"), S("P") }, { S("NATURA"), S(b.natura) },
                    { S("DESMASTRO"), S(b.des) } });
        if (!d.sql().exists(S("SELECT 1 FROM CFCONTICONTABECONOMICA WHERE MASTRO = ? AND CONTO = ?"), {S(b.mastro), S(kBalanceAccount)}))
            d.insert(accounts->name(),
                { { S("MASTRO"), S(b.mastro) }, { S("CONTO"), S(kBalanceAccount) },
                    { S("DESCONTO"), S(b.account) } });
    }
    // the year's result prints in net equity
    if (FindTable(S("CERIGHEMASTRI"))
        && !d.sql().exists(S("SELECT 1 FROM CERIGHEMASTRI WHERE MASTRO = ?"), { S(kResultLedger) }))
        d.insert(S("CERIGHEMASTRI"),
            { { S("MASTRO"), S(kResultLedger) }, { S("IDCESTCONTOEC"), QVariant() },
                { S("IDCESTCONTPATR"), 810 } });
}

} // namespace

void DeclareClosingEntries(Module& m)
{
    DeclareClosingSchema(m);
    m.demo(DemoAccounts);
    RegisterFunction(kPackage, S("fnScritChiusura"), {In(S("ESER"), ParamType::Integer), In(S("TIPO")), SessionParam(S("CODSES"))}, Closing)
        .withoutLock(S("scrive solo registrazioni nuove"));
    RegisterFunction(kPackage, S("fnScritApertura"), {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES"))}, Opening)
        .withoutLock(S("sostituisce solo le aperture generate, rifiutando quelle che un'altra sessione tiene bloccate"));
}

} // namespace corvan::db::journal
