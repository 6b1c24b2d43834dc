// pkEcon: the formation of the conto economico and of the conto del patrimonio from the year's journal
// ("S": the accounts formed anew, overwriting earlier corrections, then their print rows) and the
// rebuilding of the print rows from the accounts as corrected ("N"); the corrections of one account
// under its lock; the reset of the conto economico's printed amounts.
//
// The accounts: every account of the chart's economic ledgers (kind "E") for the conto economico, of
// its balance-sheet ledgers (kind "P") for the conto del patrimonio. The year's journal lines count,
// but for the closing of the balances ("I") and its opening in the next year, which zero the accounts
// and carry them over: the financial closing ("F") defers costs and revenues to the next year, and
// counts, as does its opening, which brings them back. A year holding an unbalanced entry is not formed. A cost (nature "C") is debit less credit, a revenue credit less debit; for one cost centre the
// centre's share of each line (CEPRINOTCDC). On the balance sheet an asset grows by its debits, a
// liability by its credits, the movements' entries (phases 1 to 10) as variations from the financial
// account, the others as variations from other causes; the opening balance is the closing balance
// of the year before.
//
// The print rows: a ledger's accounts go to the line CERIGHEMASTRI names; the totals follow the
// statements' layouts. A ledger with amounts and no line stops the formation: the statement would
// otherwise leave them out unsaid.

#include "database/economic/journal/JournalFigures.h"
#include "database/economic/journal/JournalInternal.h"
#include "database/economic/statements/StatementLayouts.h"
#include "database/economic/statements/StatementsInternal.h"

#include "database/engine/Entity.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <map>

namespace corvan::db::statements {

namespace {

const QString kPackage = S("pkEcon");

using Amounts = std::vector<Amount>;

// The lines' amounts from their items' sums, in layout order (a total names earlier lines only).
std::map<int, Amounts> Evaluate(const std::vector<LayoutLine>& layout, const std::map<int, Amounts>& items, size_t width)
{
    std::map<int, Amounts> out;
    for (const LayoutLine& l : layout) {
        Amounts v(width);
        if (l.kind == LineKind::Item || l.kind == LineKind::Partial) {
            const auto it = items.find(l.id);
            if (it != items.end())
                v = it->second;
        } else if (l.kind == LineKind::Total || l.kind == LineKind::Overall) {
            for (const auto& [line, sign] : l.terms)
                for (size_t i = 0; i < width; ++i)
                    v[i] += out[line][i] * sign;
        }
        out[l.id] = v;
    }
    return out;
}

const LayoutLine* FindLine(const std::vector<LayoutLine>& layout, int id)
{
    for (const LayoutLine& l : layout)
        if (l.id == id)
            return &l;
    return nullptr;
}

// The item sums of the statement's accounts by the line their ledger goes to; refused for a ledger
// with amounts and no line, or a line that takes no accounts.
std::map<int, Amounts> ItemSums(CallContext& c, const std::vector<LayoutLine>& layout, const QString& lineColumn, const QString& table,
                                const QString& where, const QStringList& amounts, const QVariantList& values, const QString& statement)
{
    QStringList nonZero, sums;
    for (const QString& a : amounts) {
        nonZero << S("COALESCE(x.%1, 0) <> 0").arg(a);
        sums << S("CAST(SUM(COALESCE(x.%1, 0)) AS BIGINT)").arg(a);
    }
    const QVariant unlinked = c.sql().scalar(S("SELECT MIN(x.MASTRO) FROM %1 x LEFT JOIN CERIGHEMASTRI l ON l.MASTRO = x.MASTRO "
                                               "WHERE %4 AND l.%2 IS NULL AND (%3)")
                                                 .arg(table, lineColumn, nonZero.join(S(" OR ")), where),
                                             values);
    if (!unlinked.isNull())
        c.refuse(S("Il mastro %1 non è collegato a una riga del %2: collegarlo prima di formare il prospetto.").arg(unlinked.toString(), statement));
    std::map<int, Amounts> out;
    QSqlQuery q = c.sql().query(S("SELECT l.%1, %2 FROM %3 x JOIN CERIGHEMASTRI l ON l.MASTRO = x.MASTRO WHERE %4 AND l.%1 IS NOT NULL GROUP BY l.%1")
                                    .arg(lineColumn, sums.join(S(", ")), table, where),
                                values);
    while (q.next()) {
        const int line = q.value(0).toInt();
        const LayoutLine* l = FindLine(layout, line);
        Amounts v;
        for (int i = 0; i < amounts.size(); ++i)
            v.push_back(Amount::fromCents(q.value(i + 1).toLongLong()));
        const bool any = std::any_of(v.begin(), v.end(), [](Amount a) { return !a.isZero(); });
        if (any && (!l || (l->kind != LineKind::Item && l->kind != LineKind::Partial)))
            c.refuse(S("La riga %1 del %2 non è una voce che riceva dei conti: correggere il collegamento dei mastri.").arg(line).arg(statement));
        out[line] = v;
    }
    return out;
}

QVariant Cents(Amount a) { return QVariant::fromValue<qlonglong>(a.cents()); }

// The centre argument: empty for the whole body.
QString Centre(CallContext& c) { return c.text(S("CODCDC")).trimmed(); }
QString CentreIs(const QString& column, const QString& centre) { return centre.isEmpty() ? column + S(" IS NULL") : column + S(" = ?"); }
QVariantList WithCentre(QVariantList values, const QString& centre)
{
    if (!centre.isEmpty())
        values << centre;
    return values;
}

// The entries `p` that carry balances over: the closing of the balances and the opening made of it.
QString CarriedOver()
{
    return S("EXISTS (SELECT 1 FROM CESCRITCHIUSAPERT k LEFT JOIN CESCRITCHIUSAPERT o ON o.IDPRIMANOTA = k.IDPRIMANOTAORIG "
             "WHERE k.IDPRIMANOTA = p.IDPRIMANOTA AND (k.FLTIPO = 'I' OR (k.FLTIPO = 'A' AND COALESCE(o.FLTIPO, 'I') = 'I')))");
}

// The entries `p` that close the economic accounts into the year's result: the conto economico shows
// what they close.
QString ClosesTheResult()
{
    return S(
        "EXISTS (SELECT 1 FROM CESCRITCHIUSAPERT k WHERE k.IDPRIMANOTA = p.IDPRIMANOTA AND k.FLTIPO = 'R')");
}

// The year's lines of the journal that form the statements, as (MASTRO, CONTO, phase, debit, credit):
// the conto economico's (`income`) without the closing of the result, which the conto del patrimonio
// counts as net equity's change.
QString JournalLines(const QString& centre, bool income)
{
    const QString skipped = income ? CarriedOver() + S(" AND NOT ") + ClosesTheResult() : CarriedOver();
    if (centre.isEmpty())
        return S(
            "SELECT COALESCE(r.MASTRODARE, r.MASTROAVERE) AS MASTRO, COALESCE(r.CONTODARE, r.CONTOAVERE) AS "
            "CONTO, p.IDFASEBILFIN AS FASE, "
            "COALESCE(r.IMPORTODARE, 0) AS DARE, COALESCE(r.IMPORTOAVERE, 0) AS AVERE FROM CERIGHEPRINOT r "
            "JOIN CEPRIMANOTA p ON p.IDPRIMANOTA = r.IDPRIMANOTA WHERE p.ESER = ? AND NOT %1")
            .arg(skipped);
    return S("SELECT r.MASTRODARE AS MASTRO, r.CONTODARE AS CONTO, p.IDFASEBILFIN AS FASE, s.IMPORTO AS "
             "DARE, 0 AS AVERE "
             "FROM CEPRINOTCDC s JOIN CERIGHEPRINOT r ON r.IDRIGHEPRINOT = s.IDRIGHEPRINOT JOIN CEPRIMANOTA "
             "p ON p.IDPRIMANOTA = r.IDPRIMANOTA "
             "WHERE p.ESER = ? AND NOT %1 AND s.CODCDC = ? AND r.MASTRODARE IS NOT NULL UNION ALL "
             "SELECT r.MASTROAVERE, r.CONTOAVERE, p.IDFASEBILFIN, 0, s.IMPORTO "
             "FROM CEPRINOTCDC s JOIN CERIGHEPRINOT r ON r.IDRIGHEPRINOT = s.IDRIGHEPRINOT JOIN CEPRIMANOTA "
             "p ON p.IDPRIMANOTA = r.IDPRIMANOTA "
             "WHERE p.ESER = ? AND NOT %1 AND s.CODCDC = ? AND r.MASTRODARE IS NULL")
        .arg(skipped);
}

QVariantList JournalValues(qint64 year, const QString& centre)
{
    return centre.isEmpty() ? QVariantList{year} : QVariantList{year, centre, year, centre};
}

// A statement of the year and centre is formed when it has its accounts.
void RequireIncomeAccounts(CallContext& c, qint64 year, const QString& centre)
{
    if (!c.sql().exists(S("SELECT 1 FROM CECEC WHERE ESER = ? AND ") + CentreIs(S("CODCDC"), centre), WithCentre({year}, centre)))
        c.refuse(centre.isEmpty() ? S("Il conto economico dell'esercizio %1 non è stato ancora formato.").arg(year)
                                  : S("Il conto economico dell'esercizio %1 per il centro di costo %2 non è stato ancora formato.").arg(year).arg(centre));
}

void FormIncomeAccounts(CallContext& c, qint64 year, const QString& centre)
{
    SqlRunner& sql = c.sql();
    if (!centre.isEmpty() && !sql.exists(S("SELECT 1 FROM CFCENTRIDICOSTORICAVO WHERE CODCDC = ?"), {centre}))
        c.refuse(S("Il centro di costo %1 non esiste.").arg(centre));
    if (sql.isPostgres())
        sql.execDirect(S("LOCK TABLE CECEC IN EXCLUSIVE MODE"));
    // a correction under way on a row formed anew is refused at its confirmation: the row's stamp changed
    sql.exec(S("DELETE FROM CECEC WHERE ESER = ? AND ") + CentreIs(S("CODCDC"), centre), WithCentre({year}, centre));
    const qint64 base = sql.scalar(S("SELECT COALESCE(MAX(IDCECEC), 0) FROM CECEC")).toLongLong();
    sql.exec(S("INSERT INTO CECEC (IDCECEC, ESER, MASTRO, CONTO, CODCDC, IMPORTO, CODSES, TMSLOCK) "
               "SELECT CAST(? AS BIGINT) + ROW_NUMBER() OVER (ORDER BY a.MASTRO, a.CONTO), CAST(? AS "
               "BIGINT), a.MASTRO, a.CONTO, "
               "CAST(? AS VARCHAR(4)), CASE WHEN m.NATURA = 'R' THEN -COALESCE(x.SALDO, 0) ELSE "
               "COALESCE(x.SALDO, 0) END, "
               "CAST(? AS BIGINT), CAST(? AS VARCHAR(25)) "
               "FROM CFCONTICONTABECONOMICA a JOIN CFMASTRICONTABECONOMICA m ON m.MASTRO = a.MASTRO "
               "LEFT JOIN (SELECT j.MASTRO, j.CONTO, CAST(SUM(j.DARE - j.AVERE) AS BIGINT) AS SALDO FROM (")
            + JournalLines(centre, true)
            + S(") j GROUP BY j.MASTRO, j.CONTO) x ON x.MASTRO = a.MASTRO AND x.CONTO = a.CONTO WHERE m.TIPO "
                "= 'E'"),
        QVariantList {
            base, year, centre.isEmpty() ? QVariant() : QVariant(centre), c.sessionCode(), NewLockStamp() }
            + JournalValues(year, centre));
}

void BuildIncomePrint(CallContext& c, qint64 year, const QString& centre)
{
    const auto& layout = IncomeStatementLayout();
    const std::map<int, Amounts> items =
        ItemSums(c, layout, S("IDCESTCONTOEC"), S("CECEC"), S("x.ESER = ? AND ") + CentreIs(S("x.CODCDC"), centre), {S("IMPORTO")},
                 WithCentre({year}, centre), S("conto economico"));
    const std::map<int, Amounts> lines = Evaluate(layout, items, 1);
    c.sql().exec(S("DELETE FROM CESTAMPACONTOEC WHERE ESER = ? AND ") + CentreIs(S("CODCDC"), centre), WithCentre({year}, centre));
    const Table& t = *FindTable(S("CESTAMPACONTOEC"));
    for (const LayoutLine& l : layout) {
        const Amount v = lines.at(l.id).front();
        QVariantHash row{{S("ESER"), year},
                         {S("IDCESTCONTOEC"), l.id},
                         {S("CODCDC"), centre.isEmpty() ? QVariant() : QVariant(centre)},
                         {S("DESCR"), ItalianGerman(l.italian, l.german)}};
        const char* column = l.kind == LineKind::Partial ? "PARZIALE"
                             : l.kind == LineKind::Item || l.kind == LineKind::Total ? "TOTALE"
                             : l.kind == LineKind::Overall ? "COMPLESSIVO"
                                                           : nullptr;
        if (column)
            row.insert(S(column), Cents(v));
        InsertRow(c.sql(), t, row);
    }
}

// The id of the conto economico's account of the year and centre; refused when it is missing.
qint64 IncomeAccount(CallContext& c)
{
    const QString centre = Centre(c);
    const QVariant id = c.sql().scalar(S("SELECT IDCECEC FROM CECEC WHERE ESER = ? AND MASTRO = ? AND CONTO = ? AND ") + CentreIs(S("CODCDC"), centre),
                                       WithCentre({c.value(S("ESER")), c.text(S("MASTRO")).trimmed(), c.text(S("CONTO")).trimmed()}, centre));
    if (id.isNull())
        c.refuse(S("Il conto %1/%2 del conto economico non esiste più: aggiornare i dati.").arg(c.text(S("MASTRO")).trimmed(), c.text(S("CONTO")).trimmed()));
    return id.toLongLong();
}

// Takes the lock of the row of `table` keyed by `key` on the stamp the form read.
int LockRow(CallContext& c, const QString& table, const QStringList& keys, const QVariantList& key, qint64 year)
{
    QStringList where;
    for (const QString& k : keys)
        where << k + S(" = ?");
    const LockCheck locks(c.sql(), table, LockKey(key));
    const auto row = c.sql().firstRow(S("SELECT TMSLOCK FROM %1 WHERE %2%3").arg(table, where.join(S(" AND ")), c.sql().forUpdate()), key);
    if (!row)
        return c.fail(S("Il record non esiste più: aggiornare i dati."));
    const QString read = c.text(S("TMSLOCK")).trimmed();
    if (read.isEmpty())
        return c.fail(S("Impossibile bloccare il record: manca il riferimento TMSLOCK letto dai dati."));
    if (read != row->value(0).toString())
        return c.fail(S("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare."));
    RefuseApprovedYear(c, year);
    locks.refuseHeldByOthers(c.sessionCode());
    RecordLock(c.sql(), table, LockKey(key), c.sessionCode(), read);
    c.setOutput(S("TMSLOCKATTUALE"), read);
    return 1;
}

// --- conto del patrimonio

const QStringList kBalanceAmounts{S("IMPPAR"), S("IMPCONSINI"), S("IMPVARFINAUM"), S("IMPVARFINDIM"), S("IMPALTRVARAUM"), S("IMPALTRVARDIM")};

void FormBalanceAccounts(CallContext& c, qint64 year)
{
    SqlRunner& sql = c.sql();
    sql.exec(S("DELETE FROM CECONTPATR WHERE ESER = ?"), {year});
    const QString journal = JournalLines(QString(), false);
    // an asset grows by its debits, a liability by its credits
    const auto side = [](const char* grows, const char* phases) {
        return S("CAST(SUM(CASE WHEN j.FASE %1 THEN CASE WHEN m.NATURA = 'P' THEN j.%2 ELSE j.%3 END ELSE 0 END) AS BIGINT)")
            .arg(S(phases), S(grows[0] == 'A' ? "AVERE" : "DARE"), S(grows[0] == 'A' ? "DARE" : "AVERE"));
    };
    // the opening balance is the closing one of the year before; a first year, whose year before was
    // never formed, opens with its opening entries (the balances' own accounts left out)
    const QString openings
        = S("SELECT COALESCE(r.MASTRODARE, r.MASTROAVERE) AS MASTRO, COALESCE(r.CONTODARE, r.CONTOAVERE) AS "
            "CONTO, "
            "CAST(SUM(")
        + journal::LineBalance(S("r"))
        + S(") AS BIGINT) AS SALDO FROM CERIGHEPRINOT r "
            "JOIN CEPRIMANOTA p ON p.IDPRIMANOTA = r.IDPRIMANOTA WHERE p.ESER = CAST(? AS BIGINT) AND %1 "
            "AND COALESCE(r.MASTRODARE, r.MASTROAVERE) NOT IN ('CHIU', 'APER') "
            "GROUP BY COALESCE(r.MASTRODARE, r.MASTROAVERE), COALESCE(r.CONTODARE, r.CONTOAVERE)")
              .arg(S("EXISTS (SELECT 1 FROM CESCRITCHIUSAPERT k LEFT JOIN CESCRITCHIUSAPERT o ON "
                     "o.IDPRIMANOTA = k.IDPRIMANOTAORIG "
                     "WHERE k.IDPRIMANOTA = p.IDPRIMANOTA AND k.FLTIPO = 'A' AND COALESCE(o.FLTIPO, 'I') = "
                     "'I')"));
    sql.exec(S("INSERT INTO CECONTPATR (ESER, MASTRO, CONTO, IMPPAR, IMPCONSINI, IMPVARFINAUM, IMPVARFINDIM, "
               "IMPALTRVARAUM, IMPALTRVARDIM, "
               "CODSES, TMSLOCK) SELECT CAST(? AS BIGINT), a.MASTRO, a.CONTO, 0, "
               "CASE WHEN EXISTS (SELECT 1 FROM CECONTPATR b WHERE b.ESER = CAST(? AS BIGINT) - 1) THEN "
               "COALESCE(q.IMPCONSINI, 0) + COALESCE(q.IMPVARFINAUM, 0) - COALESCE(q.IMPVARFINDIM, 0) + "
               "COALESCE(q.IMPALTRVARAUM, 0) - "
               "COALESCE(q.IMPALTRVARDIM, 0) WHEN m.NATURA = 'P' THEN -COALESCE(o.SALDO, 0) ELSE "
               "COALESCE(o.SALDO, 0) END, "
               "COALESCE(x.FA, 0), COALESCE(x.FD, 0), COALESCE(x.AA, 0), COALESCE(x.AD, 0), "
               "CAST(? AS BIGINT), CAST(? AS VARCHAR(25)) "
               "FROM CFCONTICONTABECONOMICA a JOIN CFMASTRICONTABECONOMICA m ON m.MASTRO = a.MASTRO "
               "LEFT JOIN CECONTPATR q ON q.ESER = CAST(? AS BIGINT) - 1 AND q.MASTRO = a.MASTRO AND q.CONTO "
               "= a.CONTO "
               "LEFT JOIN (")
            + openings
            + S(") o ON o.MASTRO = a.MASTRO AND o.CONTO = a.CONTO "
                "LEFT JOIN (SELECT j.MASTRO, j.CONTO, ")
            + QStringList { side("A", "<= 10") + S(" AS FA"), side("D", "<= 10") + S(" AS FD"),
                side("A", "> 10") + S(" AS AA"), side("D", "> 10") + S(" AS AD") }
                  .join(S(", "))
                  .replace(S("m.NATURA"), S("jm.NATURA"))
            + S(" FROM (") + journal
            + S(") j JOIN CFMASTRICONTABECONOMICA jm ON jm.MASTRO = j.MASTRO GROUP BY j.MASTRO, j.CONTO) x "
                "ON x.MASTRO = a.MASTRO AND x.CONTO = a.CONTO "
                "WHERE m.TIPO = 'P'"),
        { year, year, c.sessionCode(), NewLockStamp(), year, year, year });
}

void BuildBalancePrint(CallContext& c, qint64 year)
{
    const auto& layout = BalanceSheetLayout();
    const std::map<int, Amounts> items =
        ItemSums(c, layout, S("IDCESTCONTPATR"), S("CECONTPATR"), S("x.ESER = ?"), kBalanceAmounts, {year}, S("conto del patrimonio"));
    const std::map<int, Amounts> lines = Evaluate(layout, items, size_t(kBalanceAmounts.size()));
    c.sql().exec(S("DELETE FROM CESTAMPACONTPATR WHERE ESER = ?"), {year});
    const Table& t = *FindTable(S("CESTAMPACONTPATR"));
    for (const LayoutLine& l : layout) {
        QVariantHash row{{S("ESER"), year}, {S("IDCESTCONTPATR"), l.id}, {S("DESCRIZIONE"), ItalianGerman(l.italian, l.german)}};
        if (l.kind != LineKind::Heading) {
            const Amounts& v = lines.at(l.id);
            for (int i = 0; i < kBalanceAmounts.size(); ++i)
                row.insert(kBalanceAmounts.at(i), Cents(v[size_t(i)]));
            row.insert(S("IMPCONSFIN"), Cents(v[1] + v[2] - v[3] + v[4] - v[5]));
        }
        InsertRow(c.sql(), t, row);
    }
}

QVariantList BalanceKey(CallContext& c) { return {c.value(S("ESER")), c.text(S("MASTRO")).trimmed(), c.text(S("CONTO")).trimmed()}; }

bool FormingAnew(CallContext& c)
{
    const QString mode = c.text(S("FLFORMAZIONE")).trimmed().toUpper();
    if (mode != QLatin1String("S") && mode != QLatin1String("N"))
        c.refuse(S("Modalità di formazione non valida: S dalla prima nota, N dagli importi corretti."));
    return mode == QLatin1String("S");
}

} // namespace

void RegisterIncomeStatementFunctions()
{
    const Param year = In(S("ESER"), ParamType::Integer);
    RegisterFunction(kPackage, S("fnCEStampaContoEconomico"), {year, In(S("CODCDC")), In(S("FLFORMAZIONE")), Out(S("ESITO"))}, [](CallContext& c) {
        const qint64 y = RequireYear(c);
        const QString centre = Centre(c);
        RefuseApprovedYear(c, y);
        if (FormingAnew(c)) {
            journal::RefuseUnbalancedYear(c.sql(), y, S("La formazione del conto economico"));
            FormIncomeAccounts(c, y, centre);
        }
        else
            RequireIncomeAccounts(c, y, centre);
        BuildIncomePrint(c, y, centre);
        c.setOutput(S("ESITO"), S("S"));
        return 1;
    });
    const std::vector<Param> key{year, In(S("MASTRO")), In(S("CONTO")), In(S("CODCDC"))};
    auto with = [&key](std::vector<Param> more) {
        std::vector<Param> ps = key;
        ps.insert(ps.end(), more.begin(), more.end());
        return ps;
    };
    RegisterFunction(kPackage, S("fnCECecRlkDph"), with({SessionParam(S("CODSES")), In(S("TMSLOCK")), Out(S("TMSLOCKATTUALE"))}), [](CallContext& c) {
        const qint64 id = IncomeAccount(c);
        return LockRow(c, S("CECEC"), {S("IDCECEC")}, {id}, RequireYear(c));
    });
    RegisterFunction(kPackage, S("fnCECecUpd"), with({In(S("IMPORTO"), ParamType::Amount), SessionParam(S("CODSES"))}), [](CallContext& c) {
        const qint64 id = IncomeAccount(c);
        RequireHeldLock(c.sql(), S("CECEC"), {id}, c.sessionCode());
        RefuseApprovedYear(c, RequireYear(c));
        UpdateRow(c.sql(), *FindTable(S("CECEC")), {S("IDCECEC")},
                  {{S("IDCECEC"), id}, {S("IMPORTO"), Cents(c.amount(S("IMPORTO")).value_or(Amount()))}, {S("CODSES"), c.sessionCode()}});
        ReleaseLock(c.sql(), S("CECEC"), LockKey({id}), c.sessionCode());
        return 1;
    }).underHeldLock(S("il blocco del conto preso con fnCECecRlkDph"));
    RegisterFunction(kPackage, S("fnCECecRls"), with({SessionParam(S("CODSES"))}), [](CallContext& c) {
        const QVariant id = c.sql().scalar(S("SELECT IDCECEC FROM CECEC WHERE ESER = ? AND MASTRO = ? AND CONTO = ? AND ") + CentreIs(S("CODCDC"), Centre(c)),
                                           WithCentre({c.value(S("ESER")), c.text(S("MASTRO")).trimmed(), c.text(S("CONTO")).trimmed()}, Centre(c)));
        if (!id.isNull())
            ReleaseLock(c.sql(), S("CECEC"), LockKey({id}), c.sessionCode());
        return 1;
    });
    // the printed amounts zeroed at once; the accounts stay, and "N" prints them again
    RegisterFunction(kPackage, S("fnCEStampaContoEcAzzera"), {year, In(S("CODCDC")), SessionParam(S("CODSES"))}, [](CallContext& c) {
        const qint64 y = RequireYear(c);
        const QString centre = Centre(c);
        RefuseApprovedYear(c, y);
        c.sql().exec(S("UPDATE CESTAMPACONTOEC SET PARZIALE = CASE WHEN PARZIALE IS NULL THEN NULL ELSE 0 END, "
                       "TOTALE = CASE WHEN TOTALE IS NULL THEN NULL ELSE 0 END, COMPLESSIVO = CASE WHEN COMPLESSIVO IS NULL THEN NULL ELSE 0 END "
                       "WHERE ESER = ? AND ") +
                         CentreIs(S("CODCDC"), centre),
                     WithCentre({y}, centre));
        return 1;
    }).withoutLock(S("le righe di stampa del conto economico si ricostruiscono dai conti"));
}

void RegisterBalanceSheetFunctions()
{
    const Param year = In(S("ESER"), ParamType::Integer);
    RegisterFunction(kPackage, S("fnCEStampaContoPatrimoniale"), {year, In(S("FLFORMAZIONE")), Out(S("ESITO"))}, [](CallContext& c) {
        const qint64 y = RequireYear(c);
        RefuseApprovedYear(c, y);
        if (FormingAnew(c)) {
            journal::RefuseUnbalancedYear(c.sql(), y, S("La formazione del conto del patrimonio"));
            FormBalanceAccounts(c, y);
        }
        else if (!c.sql().exists(S("SELECT 1 FROM CECONTPATR WHERE ESER = ?"), {y}))
            c.refuse(S("Il conto del patrimonio dell'esercizio %1 non è stato ancora formato.").arg(y));
        BuildBalancePrint(c, y);
        c.setOutput(S("ESITO"), S("S"));
        return 1;
    });
    const std::vector<Param> key{year, In(S("MASTRO")), In(S("CONTO"))};
    auto with = [&key](std::vector<Param> more) {
        std::vector<Param> ps = key;
        ps.insert(ps.end(), more.begin(), more.end());
        return ps;
    };
    const QStringList keys{S("ESER"), S("MASTRO"), S("CONTO")};
    RegisterFunction(kPackage, S("fnCEContPatrRlkDph"), with({SessionParam(S("CODSES")), In(S("TMSLOCK")), Out(S("TMSLOCKATTUALE"))}),
                     [keys](CallContext& c) { return LockRow(c, S("CECONTPATR"), keys, BalanceKey(c), RequireYear(c)); });
    std::vector<Param> amounts;
    for (const QString& a : kBalanceAmounts)
        amounts.push_back(In(a, ParamType::Amount));
    amounts.push_back(SessionParam(S("CODSES")));
    RegisterFunction(kPackage, S("fnCEContPatrUpd"), with(amounts), [keys](CallContext& c) {
        const QVariantList key = BalanceKey(c);
        RequireHeldLock(c.sql(), S("CECONTPATR"), key, c.sessionCode(), S("Il conto %1 del conto del patrimonio non esiste più: aggiornare i dati."));
        RefuseApprovedYear(c, RequireYear(c));
        QVariantHash values{{S("ESER"), key.at(0)}, {S("MASTRO"), key.at(1)}, {S("CONTO"), key.at(2)}, {S("CODSES"), c.sessionCode()}};
        for (const QString& a : kBalanceAmounts)
            values.insert(a, Cents(c.amount(a).value_or(Amount())));
        UpdateRow(c.sql(), *FindTable(S("CECONTPATR")), keys, values);
        ReleaseLock(c.sql(), S("CECONTPATR"), LockKey(key), c.sessionCode());
        return 1;
    }).underHeldLock(S("il blocco del conto preso con fnCEContPatrRlkDph"));
    RegisterFunction(kPackage, S("fnCEContPatrRls"), with({SessionParam(S("CODSES"))}), [](CallContext& c) {
        ReleaseLock(c.sql(), S("CECONTPATR"), LockKey(BalanceKey(c)), c.sessionCode());
        return 1;
    });
}

} // namespace corvan::db::statements
