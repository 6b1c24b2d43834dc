/*
 * Declares the tables, views and account entity of the treasury's codes and holds the rules for
 * writing an account. DeclareTreasuryCodes does its work once and hands CheckAccount and Demo over
 * as callbacks. CheckAccount guards deletes and new codes, then moves the default flags between
 * accounts through the same SqlRunner as the write it checks. Demo puts rows into tables that are
 * still empty.
 */
#include "database/expenditure/codes/TreasuryCodes.h"
#include "database/expenditure/codes/TreasuryAccountCalls.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <mutex>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// An account is the default of revenue (FLDEFAULTE) or of expenditure (FLDEFAULTS); making an account
// the default of a side takes the flag from the one that had it, in the same call, so that each side
// has one default at most.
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
        // A table that is not declared, or has no CODCONTOTESOR column, is passed over instead of
        // being queried, so the check also works where the orders' tables are absent.
        for (const char* orders : kOrders)
            if (const Table* t = FindTable(S(orders)); t && t->find(S("CODCONTOTESOR"))
                && sql.exists(S("SELECT 1 FROM %1 WHERE CODCONTOTESOR = ?").arg(S(orders)), {code}))
                w.refuse(S("Il conto di tesoreria %1 è indicato negli ordinativi: non è possibile cancellarlo").arg(code.toString()));
        return;
    }
    // Checked on insert alone, so an account whose code does not fit can still be updated. "0001"
    // passes; an empty code, "00-1" or eleven digits do not.
    static const QRegularExpression number(S("^[A-Za-z0-9]{1,10}$"));
    if (w.op() == EntityOp::Insert && !number.match(code.toString()).hasMatch())
        w.refuse(S("Il numero del conto di tesoreria è fatto di dieci lettere o cifre al più"));
    const qint64 session = w.context().sessionCode();
    for (const auto& s : kSides) {
        const QString flag = S(s.flag);
        // Any other value, null included, leaves the other accounts as they are. A side can
        // therefore end up with no default, since clearing a flag appoints no successor.
        if (w.text(flag).toUpper() != QLatin1String("S"))
            continue;
        w.set(flag, S("S"));
        // With 0001 the default of expenditure, saving 0003 with FLDEFAULTS "s" stores "S" on
        // 0003, finds 0001 here and sets its FLDEFAULTS to "N". The flag of the other side on 0001
        // is not touched.
        QSqlQuery others = sql.query(S("SELECT CODCONTO FROM CFCONTITESORERIA WHERE %1 = 'S' AND CODCONTO <> ?").arg(flag), {code});
        // The codes are collected first, so that no row is updated while the query still walks the
        // same table.
        QVariantList previous;
        while (others.next())
            previous << others.value(0);
        // A lock held by the calling session itself, or one whose holder is no longer alive, does
        // not stand in the way.
        for (const QVariant& old : previous) {
            // the old default is changed too: not while another user is changing it
            if (const auto holder = FindLock(sql, S("CFCONTITESORERIA"), LockKey({old})); holder && holder->alive && holder->session != session)
                w.refuse(S("Il conto %1, di default per %2, è in uso dall'utente %3: riprovare più tardi")
                             .arg(old.toString(), S(s.side), holder->userName.isEmpty() ? QString::number(holder->session) : holder->userName));
            // CODSES is written with the flag, so the old default's row carries the session that
            // changed it.
            UpdateRow(sql, w.table(), {S("CODCONTO")}, {{S("CODCONTO"), old}, {flag, S("N")}, {S("CODSES"), session}});
        }
    }
}

// Each table is filled when it has no row at all. Running this again adds nothing, and a single
// existing row keeps the demo rows of that table out.
void Demo(DemoContext& d)
{
    SqlRunner& sql = d.sql();
    if (!sql.exists(S("SELECT 1 FROM CFCODSPESE"))) {
        const struct { const char* code; const char* des; } charges[] = {
            {"ESENTE", "Esente spese"}, {"BENEF", "Spese a carico del beneficiario"}, {"ENTE", "Spese a carico dell'ente"}};
        for (const auto& c : charges)
            d.insert(S("CFCODSPESE"), {{S("CODSPESE"), S(c.code)}, {S("DESSPESE"), S(c.des)}});
    }
    // In the multilingual descriptions ‡ parts the Italian text from the German one.
    if (!sql.exists(S("SELECT 1 FROM CFTIPIIMPUTAZ"))) {
        const struct { const char* app; const char* code; const char* des; } types[] = {
            {"S", "COMP", "Competenza‡Kompetenz"}, {"S", "RES", "Residui‡Rückstände"}, {"E", "COMP", "Competenza‡Kompetenz"}};
        for (const auto& t : types)
            d.insert(S("CFTIPIIMPUTAZ"), {{S("IDTIPOIMP"), d.nextId(S("CFTIPIIMPUTAZ"))}, {S("APP"), S(t.app)},
                                          {S("CODTIPOIMP"), S(t.code)}, {S("DESTIPOIMP"), S(t.des)}});
    }
    if (!sql.exists(S("SELECT 1 FROM CFCONTITESORERIA"))) {
        // The flags give each side exactly one default from the start: 0001 for expenditure, 0002
        // for revenue.
        const struct { const char* code; const char* des; const char* s; const char* e; } accounts[] = {
            {"0001", "Conto ordinario di tesoreria‡Ordentliches Schatzamtskonto", "S", "N"},
            {"0002", "Conto vincolato entrate‡Zweckgebundenes Einnahmenkonto", "N", "S"}};
        for (const auto& a : accounts)
            d.insert(S("CFCONTITESORERIA"), {{S("CODCONTO"), S(a.code)}, {S("DESCONTO"), S(a.des)},
                                             {S("FLDEFAULTS"), S(a.s)}, {S("FLDEFAULTE"), S(a.e)}});
    }
}

} // namespace

void DeclareTreasuryCodes()
{
    // Concurrent first callers wait until the declaration has finished, and later calls return
    // without declaring anything twice.
    static std::once_flag once;
    std::call_once(once, [] {
        Module& m = DeclareModule(S("treasurycodes"), 1);
        Columns(m.table(S("CFCODSPESE")), S("*CODSPESE:t10 DESSPESE:t255")).lockStamp(S("CODSES"));
        Columns(m.table(S("CFTIPIIMPUTAZ")), S("*IDTIPOIMP:i APP:t1 CODTIPOIMP:t6 DESTIPOIMP:m255"))
            .values(S("APP"), {S("E"), S("S")})
            .lockStamp(S("CODSES"));
        // Gives two views, VWFRMCFTIPIIMPUTAZS and VWFRMCFTIPIIMPUTAZE. The letters must stay the
        // ones APP allows above, or a type would appear in neither view.
        for (const char* side : {"S", "E"})
            m.view(S("VWFRMCFTIPIIMPUTAZ") + S(side),
                   S("SELECT t.IDTIPOIMP AS ID, t.IDTIPOIMP, t.CODTIPOIMP, ") + MlAs(S("DESTIPOIMP"), S("t")) +
                       S(", t.CODSES, t.TMSLOCK FROM CFTIPIIMPUTAZ t WHERE t.APP = '") + S(side) + S("'"));

        // A null flag is read as "N" by the view below, so its readers meet two values only.
        Columns(m.table(S("CFCONTITESORERIA")), S("*CODCONTO:t10 DESCONTO:m1023 FLDEFAULTS:f FLDEFAULTE:f")).lockStamp(S("CODSES"));
        // FLDEFAULT: 1 on an account that is the default of either side
        m.view(S("VWFRMCFCONTITESORERIA"),
               S("SELECT c.CODCONTO AS ID, c.CODCONTO, ") + MlAs(S("DESCONTO"), S("c")) +
                   S(", COALESCE(c.FLDEFAULTE, 'N') AS FLDEFAULTE, COALESCE(c.FLDEFAULTS, 'N') AS FLDEFAULTS, "
                     "CASE WHEN c.FLDEFAULTE = 'S' OR c.FLDEFAULTS = 'S' THEN 1 ELSE 0 END AS FLDEFAULT, c.CODSES, c.TMSLOCK "
                     "FROM CFCONTITESORERIA c"));
        m.entity(S(pk::PkGestServ.name), S("CFContiTesoreria"), S("CFCONTITESORERIA")).check(CheckAccount);
        CheckDeclared<sf::fnCFContiTesoreriaIns, sf::fnCFContiTesoreriaUpd, sf::fnCFContiTesoreriaDel,
            sf::fnCFContiTesoreriaRLkDph, sf::fnCFContiTesoreriaRls>();
        m.demo(Demo);
    });
}

} // namespace corvan::db
