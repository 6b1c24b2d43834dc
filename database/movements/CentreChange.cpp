// The move of a chapter to another assignment of centre and manager: the chapter and every movement
// recorded on it, whatever the movement's year, in the one transaction of the call.

#include "database/movements/MovementsInternal.h"

#include "database/budget/structure/ChapterChange.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

namespace corvan::db::movements {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The headers on a chapter by side, and the orders drawn from them that the forms lock on their own.
struct Headers {
    QString app, table, key;
    QStringList orders; // tables keyed by their own id that carry the header's key
};

const Headers kSides[] = {
    { S("S"), S("CFIMPEGNI"), S("IDIMP"), { S("CFLIQUIDAZIONI:IDLIQ"), S("CFMANDATI:IDMAND") } },
    { S("E"), S("CFACCERTAMENTI"), S("IDACC"), { S("CFREVERSALI:IDREV") } },
};

// Refuses when another session is editing a movement the change would rewrite.
void RequireNobodyElse(SqlRunner& sql, const QString& table, const QString& key, const QString& where, const QVariantList& args,
    qint64 session)
{
    // read to the end before asking more of the connection
    QVariantList keys;
    QSqlQuery ids = sql.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(key, table, where), args);
    while (ids.next())
        keys << ids.value(0);
    ids.finish();
    for (const QVariant& k : keys)
        CheckNotHeldByOthers(sql, table, LockKey({ k }), session);
}

} // namespace

void DeclareCentreChange(Module&)
{
    RegisterFunction(S("PkContPeg"), S("fnCFCapitoliPEGCodCdrUpd"),
        { In(S("IDCAPITOLO"), ParamType::Integer), In(S("CODCDR"), ParamType::Integer), SessionParam() },
        [](CallContext& c) {
            SqlRunner& sql = c.sql();
            const std::optional<qint64> chapter = c.integer(S("IDCAPITOLO"));
            if (!chapter)
                return c.fail(S("Capitolo non specificato."));
            const std::optional<qint64> code = c.integer(S("CODCDR"));
            if (!code)
                return c.fail(S("Campi obbligatori non inseriti o errati"));
            // the chapters form took the chapter's lock before opening the dialog
            RequireHeldLock(sql, S("CFCAPITOLIPEG"), { *chapter }, c.sessionCode());
            const auto row = sql.firstRow(S("SELECT APP FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), { *chapter });
            const auto target = sql.firstRow(S("SELECT CODCDR, NUMCDR, CODRESP FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), { *code });
            if (!target)
                return c.fail(S("Il responsabile scelto non è assegnato al centro di responsabilità."));
            const QVariantList centre { target->at(0), target->at(1), target->at(2) };
            const QString app = row->at(0).toString();
            for (const Headers& h : kSides) {
                if (h.app != app)
                    continue;
                const QString onChapter = h.key + S(" IN (SELECT ") + h.key + S(" FROM ") + h.table + S(" WHERE IDCAPITOLO = ?)");
                RequireNobodyElse(sql, h.table, h.key, S("IDCAPITOLO = ?"), { *chapter }, c.sessionCode());
                for (const QString& order : h.orders) {
                    const QStringList tk = order.split(QLatin1Char(':'));
                    RequireNobodyElse(sql, tk[0], tk[1], onChapter, { *chapter }, c.sessionCode());
                }
                QSqlQuery ids = sql.query(S("SELECT ") + h.key + S(" FROM ") + h.table + S(" WHERE IDCAPITOLO = ?"), { *chapter });
                QList<qint64> movements;
                while (ids.next())
                    movements << ids.value(0).toLongLong();
                sql.exec(S("UPDATE ") + h.table + S(" SET CODCDR = ?, NUMCDR = ?, CODRESP = ? WHERE IDCAPITOLO = ?"),
                    centre + QVariantList { *chapter });
                for (qint64 id : movements)
                    SetLinkedMovementsCentre(sql, app, id, centre);
            }
            sql.exec(S("UPDATE CFCAPITOLIPEG SET CODCDR = ? WHERE IDCAPITOLO = ?"), { *code, *chapter });
            return 1;
        })
        .underHeldLock();
}

} // namespace corvan::db::movements
