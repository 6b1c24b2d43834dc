// pkContGen.fnMastriConti*: the chart of the economic accounts kept level by level, the level the
// first argument: "0" the account types (kind and nature), "1" the ledgers, "2" the accounts and,
// with their parents given, the sub-accounts. Every level is locked, written and released the same
// way; what differs is its table, its key and its checks. And the views the chart's print reads.

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QRegularExpression>

namespace corvan::db {

namespace {

// Messages and view texts hold letters outside ASCII ("è", "§"), so literals are read as UTF-8.
QString U(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = QStringLiteral("pkContGen");

// What the shared lock, write and release code needs to know of a level. keys and args run in
// parallel: the value of args[i] is bound to the column keys[i].
struct Level {
    const char* table;
    QStringList keys;  // columns of the key, in the order of the arguments
    QStringList args;  // the arguments that hold them
};

// Picks the table and key columns from LIVELLO; the functions registered below start here. The
// reference stays valid after the call because the array is static.
const Level& LevelOf(CallContext& c)
{
    // The position in the array is the level number, so the order of the rows matters.
    static const Level levels[] = {
        {"CFTIPICONTO", {U("TIPO"), U("NATURA")}, {U("TIPO"), U("NATURA")}},
        {"CFMASTRICONTABECONOMICA", {U("MASTRO")}, {U("MASTRO")}},
        {"CFCONTICONTABECONOMICA", {U("MASTRO"), U("CONTO")}, {U("MASTRO"), U("CONTO")}},
    };
    const QString level = c.text(U("LIVELLO")).trimmed();
    // Comparing the text before toInt keeps the index within 0 to 2: an empty level or "00" is
    // refused instead of being converted.
    if (level == QLatin1String("0") || level == QLatin1String("1") || level == QLatin1String("2"))
        return levels[level.toInt()];
    // Nothing is returned after this call, so refuse has to leave the function by itself.
    c.refuse(U("Livello del piano dei conti non valido: %1").arg(level));
}

QString T(const CallContext& c, const QString& name) { return c.text(name).trimmed(); }

// Key of the level from the arguments, in the order KeyWhere writes its placeholders. Codes are
// trimmed and put in upper case, so " e " and "c" give E and C; the account number is only
// trimmed.
QVariantList KeyValues(CallContext& c, const Level& l)
{
    QVariantList out;
    for (const QString& a : l.args) {
        const QString v = T(c, a);
        out << (a == QLatin1String("CONTO") ? v : v.toUpper());
    }
    return out;
}

// For the accounts level this gives "MASTRO = ? AND CONTO = ?". Values are bound separately, from
// KeyValues.
QString KeyWhere(const Level& l)
{
    QStringList parts;
    for (const QString& k : l.keys)
        parts << k + U(" = ?");
    return parts.join(U(" AND "));
}

// Key as the messages show it, for example B1/9.
QString Shown(const QVariantList& key)
{
    QStringList parts;
    for (const QVariant& v : key)
        parts << v.toString();
    return parts.join(QLatin1Char('/'));
}

// This is a search, not a whole match: a pattern must carry its own ^ and $ to hold the entire
// text.
bool Matches(const QString& text, const char* pattern)
{
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

// One list serves every level: it holds the key arguments of them all, and LevelOf decides which
// are read.
std::vector<Param> KeyParams()
{
    return {In(U("LIVELLO")), In(U("TIPO")), In(U("NATURA")), In(U("MASTRO")), In(U("CONTO"))};
}

std::vector<Param> WriteParams()
{
    return {In(U("LIVELLO")), In(U("TIPO")), In(U("NATURA")), In(U("DESNAT")), In(U("MASTRO")), In(U("DESMASTRO")),
            In(U("CONTO")), In(U("DESCONTO")), In(U("CAPOCONTO")), In(U("CAPOMASTRO")), SessionParam(U("CODSES"))};
}

// The description of an update, by level.
QVariantHash Changed(CallContext& c, const Level& l, const QVariantList& key)
{
    // The key goes in with the description because UpdateRow is given l.keys and finds those
    // columns' values here.
    QVariantHash values;
    for (int i = 0; i < l.keys.size(); ++i)
        values.insert(l.keys.at(i), key.value(i));
    const QString level = T(c, U("LIVELLO"));
    // Just the description of the level joins the key. The kind and nature of a ledger and the
    // parent of a sub-account are therefore left alone by an update.
    const char* column = level == QLatin1String("0") ? "DESNAT" : level == QLatin1String("1") ? "DESMASTRO" : "DESCONTO";
    // Blanks alone count as missing, yet the text is stored as given, without trimming.
    if (c.text(U(column)).trimmed().isEmpty())
        c.refuse(U("La descrizione è obbligatoria."));
    values.insert(U(column), c.text(U(column)));
    return values;
}

// The checks of a new row of its level; the values as they will be written.
void CheckNew(CallContext& c, const Level& l, QVariantHash& row)
{
    SqlRunner& sql = c.sql();
    // row is filled only at the end of each level's branch, after its checks. They rely on refuse
    // not returning.
    const QVariantList key = KeyValues(c, l);
    Changed(c, l, key); // the description is checked as an update checks it
    // The duplicate check comes before the checks on the form of the code, so an existing code is
    // reported as present whatever its form.
    if (sql.exists(U("SELECT 1 FROM %1 WHERE %2").arg(U(l.table), KeyWhere(l)), key))
        c.refuse(U("Il codice %1 è già presente nel piano dei conti.").arg(Shown(key)));
    const QString level = T(c, U("LIVELLO"));
    if (level == QLatin1String("0")) {
        const QString kind = T(c, U("TIPO")).toUpper(), nature = T(c, U("NATURA")).toUpper();
        if (!QStringList{U("E"), U("P"), U("S"), U("C")}.contains(kind))
            c.refuse(U("La tipologia deve essere E, P, S o C."));
        // One letter exactly, after upper-casing: "c" passes as C, while "" and "CC" are refused.
        if (!Matches(nature, "^[A-Z]$"))
            c.refuse(U("La natura è una lettera."));
        row = {{U("TIPO"), kind}, {U("NATURA"), nature}, {U("DESNAT"), c.text(U("DESNAT"))}};
        return;
    }
    const QString ledger = T(c, U("MASTRO")).toUpper();
    if (level == QLatin1String("1")) {
        const QString kind = T(c, U("TIPO")).toUpper(), nature = T(c, U("NATURA")).toUpper();
        // The type must exist first; a ledger is always filed under a kind and nature already in
        // the chart.
        if (!sql.exists(U("SELECT 1 FROM CFTIPICONTO WHERE TIPO = ? AND NATURA = ?"), {kind, nature}))
            c.refuse(U("La tipologia %1/%2 non esiste.").arg(kind, nature));
        // kind, nature, a group letter and an optional sub-group digit
        if (!Matches(ledger, "^[A-Z]{3}[0-9]?$") || !ledger.startsWith(kind + nature))
            c.refuse(U("Il codice del mastro è la tipologia, la natura, il gruppo e il sottogruppo: %1%2 seguito da una lettera e "
                       "facoltativamente da una cifra.").arg(kind, nature));
        row = {{U("MASTRO"), ledger}, {U("TIPO"), kind}, {U("NATURA"), nature}, {U("DESMASTRO"), c.text(U("DESMASTRO"))}};
        return;
    }
    const QString account = T(c, U("CONTO"));
    const QString parentLedger = T(c, U("CAPOMASTRO")).toUpper(), parentAccount = T(c, U("CAPOCONTO"));
    if (!sql.exists(U("SELECT 1 FROM CFMASTRICONTABECONOMICA WHERE MASTRO = ?"), {ledger}))
        c.refuse(U("Il mastro %1 non esiste.").arg(ledger));
    // Digits only, one to four of them, though the value is kept and compared as text.
    if (!Matches(account, "^[0-9]{1,4}$"))
        c.refuse(U("Il conto è un numero di quattro cifre al più."));
    // The two isEmpty results differ when just one of the pair is given. Both empty means an
    // account, both filled a sub-account.
    if (parentLedger.isEmpty() != parentAccount.isEmpty())
        c.refuse(U("Il capo mastro e il capo conto di un sottoconto vanno indicati insieme."));
    if (!parentLedger.isEmpty()) {
        if (parentLedger != ledger)
            c.refuse(U("Il sottoconto appartiene al mastro del suo conto (%1).").arg(parentLedger));
        // CAPOCONTO IS NULL accepts only an account as parent, which keeps the chart at two
        // levels. A row cannot name itself either: the duplicate check above has already found its
        // key absent.
        if (!sql.exists(U("SELECT 1 FROM CFCONTICONTABECONOMICA WHERE MASTRO = ? AND CONTO = ? AND CAPOCONTO IS NULL"),
                        {parentLedger, parentAccount}))
            c.refuse(U("Il conto %1/%2 non esiste.").arg(parentLedger, parentAccount));
    }
    // An account gets NULL parents, not empty text: the check above and the print views tell
    // accounts from sub-accounts by IS NULL.
    row = {{U("MASTRO"), ledger}, {U("CONTO"), account}, {U("DESCONTO"), c.text(U("DESCONTO"))},
           {U("CAPOMASTRO"), parentLedger.isEmpty() ? QVariant() : QVariant(parentLedger)},
           {U("CAPOCONTO"), parentAccount.isEmpty() ? QVariant() : QVariant(parentAccount)}};
}

// Why the row may not go: what stands under it or names it.
void CheckDelete(CallContext& c, const QVariantList& key)
{
    // Each level looks at the level beneath it; an account is also held by the budget chapters and
    // journal lines that name it. key must come from KeyValues for the same level, since its
    // values are bound by position.
    SqlRunner& sql = c.sql();
    const QString level = T(c, U("LIVELLO"));
    if (level == QLatin1String("0")) {
        if (sql.exists(U("SELECT 1 FROM CFMASTRICONTABECONOMICA WHERE TIPO = ? AND NATURA = ?"), key))
            c.refuse(U("La tipologia %1 ha dei mastri: non può essere cancellata.").arg(Shown(key)));
        return;
    }
    if (level == QLatin1String("1")) {
        if (sql.exists(U("SELECT 1 FROM CFCONTICONTABECONOMICA WHERE MASTRO = ?"), key))
            c.refuse(U("Il mastro %1 ha dei conti: non può essere cancellato.").arg(Shown(key)));
        return;
    }
    if (sql.exists(U("SELECT 1 FROM CFCONTICONTABECONOMICA WHERE CAPOMASTRO = ? AND CAPOCONTO = ?"), key))
        c.refuse(U("Il conto %1 ha dei sottoconti: non può essere cancellato.").arg(Shown(key)));
    // The chapters table may be absent from the database, and querying it then would fail.
    if (sql.tableExists(U("CFANAGRAFICACAPITOLI"))) {
        // MIN returns a single row even when nothing matches, with NULL as its value, so isNull
        // means no chapter is linked. With several linked, the message names the lowest in text
        // order. The accounts are cast because the key holds the number as text.
        const QVariant chapter = sql.scalar(
            U("SELECT MIN(APP || '/' || CAST(CAP AS VARCHAR(20)) || '/' || CAST(ART AS VARCHAR(20))) FROM CFANAGRAFICACAPITOLI "
              "WHERE (MASTRODARE = ? AND CAST(CONTODARE AS VARCHAR(40)) = ?) OR (MASTROAVERE = ? AND CAST(CONTOAVERE AS VARCHAR(40)) = ?)"),
            {key.value(0), key.value(1), key.value(0), key.value(1)});
        if (!chapter.isNull())
            c.refuse(U("Il conto %1 è collegato al capitolo %2: non può essere cancellato.").arg(Shown(key), chapter.toString()));
    }
    // Either side of a line is enough to hold the account. The pair is bound twice, once for debit
    // and once for credit, and && skips the query when the table is absent.
    if (sql.tableExists(U("CERIGHEPRINOT"))
        && sql.exists(U("SELECT 1 FROM CERIGHEPRINOT WHERE (MASTRODARE = ? AND CONTODARE = ?) OR (MASTROAVERE = ? AND CONTOAVERE = ?)"),
                      {key.value(0), key.value(1), key.value(0), key.value(1)}))
        c.refuse(U("Il conto %1 è usato nelle scritture di prima nota: non può essere cancellato.").arg(Shown(key)));
}

// The pointer is followed unchecked, so the level's table must be declared before a write runs;
// Declare in EconomicDatabase.cpp does that ahead of the registration.
const Table& TableOf(const Level& l) { return *FindTable(U(l.table)); }

// As plain text "10" sorts before "9"; padded they become 0000000010 and 0000000009 and sort as
// numbers. A negative start makes SUBSTR count from the end, keeping the last ten characters. NULL
// becomes ten zeros.
QString Padded(EngineKind engine, const QString& column)
{
    // account numbers are kept as text: compared and sorted as numbers through a fixed width
    return engine == EngineKind::PostgreSQL ? U("LPAD(COALESCE(%1, ''), 10, '0')").arg(column)
                                            : U("SUBSTR('0000000000' || COALESCE(%1, ''), -10, 10)").arg(column);
}

} // namespace

// The print's views share an ID of ledger, "§" and account; the mark keeps A1 with 11 apart from
// A11 with 1. Accounts and sub-accounts are split by whether CAPOCONTO is NULL, and the last view
// puts them together again. It is built by a function of the engine because Padded writes
// different SQL for each.
void DeclareChartPrintViews(Module& m)
{
    // The accounts with their ledger and type: the look-ups of the print's ranges.
    m.view(U("VWPRNCFCONTICONTABCAPOCONTI"), U("SELECT c.MASTRO || '§' || c.CONTO AS ID, m.TIPO, m.NATURA, ") + MlAs(U("DESNAT"), U("t")) +
                                                 U(", c.MASTRO, ") + MlAs(U("DESMASTRO"), U("m")) + U(", c.CONTO, ") + MlAs(U("DESCONTO"), U("c")) +
                                                 U(" FROM CFCONTICONTABECONOMICA c JOIN CFMASTRICONTABECONOMICA m ON m.MASTRO = c.MASTRO "
                                                   "JOIN CFTIPICONTO t ON t.TIPO = m.TIPO AND t.NATURA = m.NATURA WHERE c.CAPOCONTO IS NULL"));
    m.view(U("VWPRNCFCONTICONTABSOTTOCONTI"), U("SELECT c.MASTRO || '§' || c.CONTO AS ID, c.CONTO, ") + MlAs(U("DESCONTO"), U("c")) +
                                                  U(", c.CAPOMASTRO, c.CAPOCONTO FROM CFCONTICONTABECONOMICA c WHERE c.CAPOCONTO IS NOT NULL"));
    // The print's rows: each account (FLMASTRO "N", its own parent) and each sub-account ("S") under
    // its type, nature and ledger, with the account's name for the account's heading.
    m.view(U("VWPRNCFCONTICONTABCONTI"), [](EngineKind e) {
        // p is the heading account. For an account both COALESCE calls fall back to its own key,
        // so it joins itself; sub-account 9.1 of B1 with CAPOCONTO 9 joins B1/9, gets "S" and
        // takes 0000000009 as ORDCAPOCONTO. These are inner joins: a row whose ledger, type or
        // parent is not found drops out of the print.
        return U("SELECT c.MASTRO || '§' || c.CONTO AS ID, m.TIPO, m.NATURA, ") + MlAs(U("DESNAT"), U("t")) + U(", c.MASTRO, ") +
               MlAs(U("DESMASTRO"), U("m")) + U(", c.CONTO, ") + MlAs(U("DESCONTO"), U("c")) +
               U(", COALESCE(c.CAPOMASTRO, c.MASTRO) AS CAPOMASTRO, COALESCE(c.CAPOCONTO, c.CONTO) AS CAPOCONTO, ") +
               MlAs(U("DESCONTO"), U("p"), U("DESCAPOCONTO")) +
               U(", CASE WHEN c.CAPOCONTO IS NULL THEN 'N' ELSE 'S' END AS FLMASTRO, ") + Padded(e, U("c.CONTO")) + U(" AS ORDCONTO, ") +
               Padded(e, U("COALESCE(c.CAPOCONTO, c.CONTO)")) +
               U(" AS ORDCAPOCONTO FROM CFCONTICONTABECONOMICA c JOIN CFMASTRICONTABECONOMICA m ON m.MASTRO = c.MASTRO "
                 "JOIN CFTIPICONTO t ON t.TIPO = m.TIPO AND t.NATURA = m.NATURA "
                 "JOIN CFCONTICONTABECONOMICA p ON p.MASTRO = COALESCE(c.CAPOMASTRO, c.MASTRO) AND p.CONTO = COALESCE(c.CAPOCONTO, c.CONTO)");
    });
}

// Registers the calls a form makes in turn: lock with the stamp it has read, then update or
// delete, which release the lock themselves, or a plain release when nothing is written. An insert
// needs no lock, having no row yet.
void RegisterChartOfAccounts()
{
    std::vector<Param> lock = KeyParams();
    lock.push_back(SessionParam(U("CODSES")));
    lock.push_back(In(U("TMSLOCK")));
    lock.push_back(Out(U("TMSLOCKATTUALE")));
    RegisterFunction(kPackage, U("fnMastriContiRlkDph"), lock, [](CallContext& c) {
        const Level& l = LevelOf(c);
        const QVariantList key = KeyValues(c, l);
        const LockCheck locks(c.sql(), U(l.table), LockKey(key));
        // The stamp is read again from the table, so the comparison below is with the row as it
        // stands now, not as the form last saw it.
        const std::optional<QVariantList> row =
            c.sql().firstRow(U("SELECT TMSLOCK FROM %1 WHERE %2%3").arg(U(l.table), KeyWhere(l), c.sql().forUpdate()), key);
        if (!row)
            return c.fail(U("Il record %1 non esiste più: aggiornare i dati").arg(Shown(key)));
        // TMSLOCK is the stamp the caller got with its data. A missing stamp and a different one
        // fail with separate messages, the second meaning that the row was changed after it was
        // read.
        const QString current = row->value(0).toString(), read = T(c, U("TMSLOCK"));
        if (read.isEmpty())
            return c.fail(U("Impossibile bloccare il record: manca il riferimento TMSLOCK letto dai dati"));
        if (read != current)
            return c.fail(U("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare"));
        // This comes after the stamp checks, so stale data is reported ahead of this check; the
        // lock is recorded only once all of them pass.
        locks.refuseHeldByOthers(c.sessionCode());
        RecordLock(c.sql(), U(l.table), LockKey(key), c.sessionCode(), current);
        c.setOutput(U("TMSLOCKATTUALE"), current);
        return 1;
    });

    std::vector<Param> release = KeyParams();
    release.push_back(SessionParam(U("CODSES")));
    RegisterFunction(kPackage, U("fnMastriContiRls"), release, [](CallContext& c) {
        const Level& l = LevelOf(c);
        // The row is not read here: level, key and session are enough, and no stamp is asked for.
        ReleaseLock(c.sql(), U(l.table), LockKey(KeyValues(c, l)), c.sessionCode());
        return 1;
    });

    RegisterFunction(kPackage, U("fnMastriContiIns"), WriteParams(), [](CallContext& c) {
        const Level& l = LevelOf(c);
        QVariantHash row;
        CheckNew(c, l, row);
        // The session goes in after CheckNew, which replaces the whole content of row.
        row.insert(U("CODSES"), c.sessionCode());
        InsertRow(c.sql(), TableOf(l), row);
        return 1;
    });

    RegisterFunction(kPackage, U("fnMastriContiUpd"), WriteParams(), [](CallContext& c) {
        const Level& l = LevelOf(c);
        const QVariantList key = KeyValues(c, l);
        // The lock taken by fnMastriContiRlkDph must still belong to this session; it is checked
        // before any value is looked at.
        RequireHeldLock(c.sql(), U(l.table), key, c.sessionCode());
        QVariantHash values = Changed(c, l, key);
        values.insert(U("CODSES"), c.sessionCode());
        UpdateRow(c.sql(), TableOf(l), l.keys, values);
        // Reached only after the write, so a refused description never gets as far as giving up
        // the lock.
        ReleaseLock(c.sql(), U(l.table), LockKey(key), c.sessionCode());
        return 1;
    }).underHeldLock();

    RegisterFunction(kPackage, U("fnMastriContiDel"), release, [](CallContext& c) {
        const Level& l = LevelOf(c);
        const QVariantList key = KeyValues(c, l);
        RequireHeldLock(c.sql(), U(l.table), key, c.sessionCode());
        // Must stay ahead of the DELETE, since it looks for what still depends on the row.
        CheckDelete(c, key);
        c.sql().exec(U("DELETE FROM %1 WHERE %2").arg(U(l.table), KeyWhere(l)), key);
        ReleaseLock(c.sql(), U(l.table), LockKey(key), c.sessionCode());
        return 1;
    }).underHeldLock();
}

} // namespace corvan::db
