// The treasury accounts of the body (CFCONTITESORERIA, declared with the movements' look-ups), kept
// through pkGestServ. An account is the default of revenue (FLDEFAULTE) or of expenditure
// (FLDEFAULTS); making an account the default of a side takes the flag from the one that had it, in
// the same call, so that each side has one default at most.

#include "database/treasury/TreasuryTables.h"

#include "database/engine/Entity.h"
#include "database/engine/Session.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace corvan::db::treasury {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const struct {
    const char* flag;
    const char* side;
} kSides[] = {{"FLDEFAULTE", "l'entrata"}, {"FLDEFAULTS", "la spesa"}};

// The tables of orders that name an account.
const char* const kOrders[] = {"CFMANDATI", "CFREVERSALI"};

void CheckAccount(EntityWrite& w)
{
    SqlRunner& sql = w.sql();
    const QVariant code = w.value(S("CODCONTO"));
    if (w.op() == EntityOp::Delete) {
        for (const char* orders : kOrders)
            if (const Table* t = FindTable(S(orders)); t && t->find(S("CODCONTOTESOR"))
                && sql.exists(S("SELECT 1 FROM %1 WHERE CODCONTOTESOR = ?").arg(S(orders)), {code}))
                w.refuse(S("Il conto di tesoreria %1 è indicato negli ordinativi: non è possibile cancellarlo").arg(code.toString()));
        return;
    }
    static const QRegularExpression number(S("^[A-Za-z0-9]{1,10}$"));
    if (w.op() == EntityOp::Insert && !number.match(code.toString()).hasMatch())
        w.refuse(S("Il numero del conto di tesoreria è fatto di dieci lettere o cifre al più"));
    const qint64 session = w.context().sessionCode();
    for (const auto& s : kSides) {
        const QString flag = S(s.flag);
        if (w.text(flag).toUpper() != QLatin1String("S"))
            continue;
        w.set(flag, S("S"));
        QSqlQuery others = sql.query(S("SELECT CODCONTO FROM CFCONTITESORERIA WHERE %1 = 'S' AND CODCONTO <> ?").arg(flag), {code});
        QVariantList previous;
        while (others.next())
            previous << others.value(0);
        for (const QVariant& old : previous) {
            // the old default is changed too: not while another user is changing it
            if (const auto holder = FindLock(sql, S("CFCONTITESORERIA"), LockKey({old})); holder && holder->alive && holder->session != session)
                w.refuse(S("Il conto %1, di default per %2, è in uso dall'utente %3: riprovare più tardi")
                             .arg(old.toString(), S(s.side), holder->userName.isEmpty() ? QString::number(holder->session) : holder->userName));
            UpdateRow(sql, w.table(), {S("CODCONTO")}, {{S("CODCONTO"), old}, {flag, S("N")}, {S("CODSES"), session}});
        }
    }
}

} // namespace

void DeclareTreasuryAccounts()
{
    DeclareModule(S("movements"), 1).entity(S("pkGestServ"), S("CFContiTesoreria"), S("CFCONTITESORERIA")).check(CheckAccount);
}

} // namespace corvan::db::treasury
