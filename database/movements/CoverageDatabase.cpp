// The provisionals that a payment order or a collection order issued "a copertura" covers: one row per
// provisional payment or collection of the treasurer, numbered within the order. Both sides keep the
// same rows in tables of their own, written by the functions of the side's package.

#include "database/movements/MovementsInternal.h"

#include "database/engine/Call.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Sql.h"

namespace corvan::db::movements {

namespace {

// Gives each kind of order four database functions, to add, change and delete one row and to clear
// all rows of an order. DeclareCoverage goes through the two sides, declares the side's table and
// hands the side to RegisterSide, which builds the same four handlers from its names. Insertion
// and update pass through CheckRow first, so both apply the same rules. The insertion returns the
// row's number, which together with the order's id is what update and deletion need to find the
// row again.
const QString kMandatory = QStringLiteral("Errore : campi obbligatori errati o non inseriti");
const QString kWithoutLock = QStringLiteral("the coverage dialog takes no lock: each row is written at once by its own call");

// These names are spliced into the SQL text, where a parameter cannot stand for a table or column,
// so they must stay constants and never come from a caller.
struct CoverageSide {
    const char* package;
    const char* entity; // the middle of the function names: fn<entity>Ins ...
    const char* table;
    const char* key;    // the order's id
    const char* orders; // the orders' table
};

const CoverageSide kSides[] = {
    {"pkGestSpeseMand", "CFMandProvvCopert", "CFMANDPROVVCOPERT", "IDMAND", "CFMANDATI"},
    {"pkGestEntrateRev", "CFRevProvvCopert", "CFREVPROVVCOPERT", "IDREV", "CFREVERSALI"},
};

// Reads Latin-1, so it suits the plain ASCII names here; messages with accented letters go through
// QStringLiteral instead.
QString L(const char* s) { return QString::fromLatin1(s); }

// The number is required, the amount may be negative but not zero.
void CheckRow(CallContext& c)
{
    const std::optional<Amount> amount = c.amount(L("IMPORTO"));
    // CheckRow returns nothing to its callers, so it relies on refuse to leave the call before
    // anything is written. An amount of -5.00 is -500 cents and passes. DATA is not checked here.
    if (c.text(L("NUMPROVVCOPERT")).trimmed().isEmpty() || !amount || amount->cents() == 0)
        c.refuse(kMandatory);
    // The limit is the width of the t10 column, measured on the trimmed text because that is what
    // gets stored.
    if (c.text(L("NUMPROVVCOPERT")).trimmed().size() > 10)
        c.refuse(QStringLiteral("Il numero del provvisorio può avere al massimo 10 caratteri."));
}

void RegisterSide(const CoverageSide& s)
{
    const QString package = L(s.package), entity = L(s.entity), table = L(s.table), key = L(s.key), orders = L(s.orders);
    const std::vector<Param> row{In(L("NUMPROVVCOPERT")), In(L("DATA"), ParamType::Date), In(L("IMPORTO"), ParamType::Amount)};
    // Keeps the parameter order in one place: the keys, the row's fields, the session, then the
    // outputs.
    const auto params = [&](std::initializer_list<Param> head, const std::vector<Param>& middle, bool session, std::initializer_list<Param> tail) {
        std::vector<Param> ps(head);
        ps.insert(ps.end(), middle.begin(), middle.end());
        if (session)
            ps.push_back(SessionParam());
        ps.insert(ps.end(), tail);
        return ps;
    };

    // The handlers run long after RegisterSide has returned, so they capture its strings by value.
    RegisterFunction(package, QStringLiteral("fn%1Ins").arg(entity),
        params({In(key, ParamType::Integer)}, row, true, {Out(L("NUMPROGR"))}), [=](CallContext& c) {
            CheckRow(c);
            SqlRunner& sql = c.sql();
            // the order's row is held for the transaction, so that two sessions never take one number
            if (!sql.firstRow(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(key, orders) + sql.forUpdate(), {c.value(key)}))
                return c.fail(QStringLiteral("L'ordinativo %1 non esiste.").arg(c.text(key)));
            // An order without rows starts at 1. With rows 1, 2 and 4 the next is 5: gaps are not
            // filled, but deleting the last row frees its number.
            const qint64 next = sql.scalar(QStringLiteral("SELECT COALESCE(MAX(NUMPROGR), 0) + 1 FROM %1 WHERE %2 = ?").arg(table, key),
                                           {c.value(key)}).toLongLong();
            InsertRow(sql, *FindTable(table),
                      {{key, c.value(key)}, {L("NUMPROGR"), next}, {L("NUMPROVVCOPERT"), c.text(L("NUMPROVVCOPERT")).trimmed()},
                       {L("DATA"), c.value(L("DATA"))}, {L("IMPORTO"), c.value(L("IMPORTO"))}, {L("CODSES"), c.sessionCode()}});
            c.setOutput(L("NUMPROGR"), QString::number(next));
            return 1;
        });

    RegisterFunction(package, QStringLiteral("fn%1Upd").arg(entity),
        params({In(key, ParamType::Integer), In(L("NUMPROGR"), ParamType::Integer)}, row, true, {}), [=](CallContext& c) {
            CheckRow(c);
            // The statement bypasses InsertRow, so it sets the session and a new lock stamp
            // itself.
            const int n = c.sql().exec(QStringLiteral("UPDATE %1 SET NUMPROVVCOPERT = ?, DATA = ?, IMPORTO = ?, CODSES = ?, TMSLOCK = ? "
                                                      "WHERE %2 = ? AND NUMPROGR = ?").arg(table, key),
                                       {c.text(L("NUMPROVVCOPERT")).trimmed(), c.value(L("DATA")), c.value(L("IMPORTO")),
                                        c.sessionCode(), NewLockStamp(), c.value(key), c.value(L("NUMPROGR"))});
            return n > 0 ? 1 : c.fail(QStringLiteral("Il provvisorio non esiste più."));
        }).withoutLock(kWithoutLock);

    RegisterFunction(package, QStringLiteral("fn%1Del").arg(entity),
        {In(key, ParamType::Integer), In(L("NUMPROGR"), ParamType::Integer), SessionParam()}, [=](CallContext& c) {
            // A null key or number equals nothing in SQL, so it deletes no row and ends in the
            // failure below. The remaining rows keep their numbers.
            const int n = c.sql().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND NUMPROGR = ?").arg(table, key),
                                       {c.value(key), c.value(L("NUMPROGR"))});
            return n > 0 ? 1 : c.fail(QStringLiteral("Il provvisorio non esiste più."));
        }).withoutLock(kWithoutLock);

    RegisterFunction(package, QStringLiteral("fn%1DelAll").arg(entity), {In(key, ParamType::Integer), SessionParam()},
        [=](CallContext& c) {
            // Without this test a null id would match no row and still report success, since the
            // count is not looked at here.
            if (c.isNull(key))
                return c.fail(kMandatory);
            c.sql().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key), {c.value(key)});
            // An order that had no rows is a success too.
            return 1;
        }).withoutLock(kWithoutLock);
}

} // namespace

void DeclareCoverage(Module& m)
{
    for (const CoverageSide& s : kSides) {
        // The key is the order and the number together, so orders 7 and 8 can both have a row 1.
        Columns(m.table(L(s.table)), QStringLiteral("*%1:i *NUMPROGR:i NUMPROVVCOPERT:t10 DATA:d IMPORTO:a").arg(L(s.key)))
            .lockStamp(QStringLiteral("CODSES"));
        RegisterSide(s);
    }
}

} // namespace corvan::db::movements
