/*
 * Registers the function that moves a commitment or an assessment to another chapter and carries
 * the new chapter's responsibility centre down to the linked rows. SideOf turns the side code into
 * table and key names, from which both the registered function and SetLinkedMovementsCentre build
 * their SQL. A call first checks lock, cancellation, side, year and destination, with each c.fail
 * exit ahead of the first UPDATE. It then writes the header, the linked rows and the orders, books
 * the movement and, for expenditure, checks last that the chapter covers it.
 */
#include "database/budget/structure/ChapterChange.h"
#include "database/booking/MovementBooking.h"

#include "database/budget/structure/ChapterCover.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"

namespace corvan::db
{

namespace
{

// The names one side needs to reach its header, the rows linked to it and the reductions; `noun`
// opens the messages about the movement.
struct Side {
    QString app, header, key, noun;
    // tables whose rows follow the header by its key, and the orders among them that carry a chapter
    QStringList linked;
    // Also listed in `linked`, so the orders get their centre from the loop there and their
    // chapter from a separate UPDATE.
    QString orders;
    // the reductions of the orders, keyed by the order
    QString reductions, orderKey;
};

// Only "E" selects the revenue tables; any other value gives the expenditure ones, without an
// error.
Side SideOf(const QString& app)
{
    if (app == QLatin1String("E"))
        return { app, QStringLiteral("CFACCERTAMENTI"), QStringLiteral("IDACC"),
            QStringLiteral("L'accertamento"),
            { QStringLiteral("CFDETTACCERTAMENTI"), QStringLiteral("CFVARACC"), QStringLiteral("CFREVERSALI"),
                QStringLiteral("CFDETTREVERSALI") },
            QStringLiteral("CFREVERSALI"), QStringLiteral("CFSTORNIREV"), QStringLiteral("IDREV") };
    return { app, QStringLiteral("CFIMPEGNI"), QStringLiteral("IDIMP"), QStringLiteral("L'impegno"),
        { QStringLiteral("CFDETTIMPEGNI"), QStringLiteral("CFSTORNIIMP"), QStringLiteral("CFLIQUIDAZIONI"),
            QStringLiteral("CFDETTLIQUIDAZIONI"), QStringLiteral("CFMANDATI"),
            QStringLiteral("CFDETTMANDATI") },
        QStringLiteral("CFMANDATI"), QStringLiteral("CFSTORNIMAND"), QStringLiteral("IDMAND") };
}

// The placeholders are positional, so the values must be bound in the order CODCDR, NUMCDR,
// CODRESP wherever this fragment is put in.
const QString kSetCentre = QStringLiteral("CODCDR = ?, NUMCDR = ?, CODRESP = ?");

} // namespace

// `centre` must hold exactly three values, because the movement's key is bound right after them as
// the fourth.
void SetLinkedMovementsCentre(SqlRunner& sql, const QString& app, qint64 id, const QVariantList& centre)
{
    const Side s = SideOf(app);
    // table names are fixed above, never input
    for (const QString& table : s.linked)
        sql.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, kSetCentre, s.key),
            centre + QVariantList { id });
    // Reductions are matched by the key of their order, not of the movement, hence the subquery,
    // which also takes in several orders of one movement.
    sql.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 IN (SELECT %3 FROM %4 WHERE %5 = ?)")
                 .arg(s.reductions, kSetCentre, s.orderKey, s.orders, s.key),
        centre + QVariantList { id });
}

void RegisterChapterChangeFunction(const QString& package, const QString& name, const QString& app)
{
    const Side s = SideOf(app);
    const bool revenue = app == QLatin1String("E");
    const std::vector<Param> params { In(s.key, ParamType::Integer),
        In(QStringLiteral("IDCAPITOLO"), ParamType::Integer), In(QStringLiteral("CODGEST")),
        revenue ? In(QStringLiteral("IMPDEST"), ParamType::Amount)
                : In(QStringLiteral("IDDESTUSO"), ParamType::Integer),
        SessionParam(), Out(QStringLiteral("ESITO")) };

    // Captured by copy: the lambda outlives this registration, and with it the local `s`.
    RegisterFunction(package, name, params, [=](CallContext& c) {
        SqlRunner& sql = c.sql();
        const std::optional<qint64> id = c.integer(s.key);
        if (!id)
            return c.fail(QStringLiteral("Movimento non specificato."));
        const std::optional<qint64> chapter = c.integer(QStringLiteral("IDCAPITOLO"));
        if (!chapter)
            return c.fail(QStringLiteral("La scelta del capitolo è obbligatoria."));
        // the caller's modify mode holds the movement
        RequireHeldLock(
            sql, s.header, { *id }, c.sessionCode(), s.noun + QStringLiteral(" %1 non esiste più."));
        // header and table names are fixed above, never input
        const auto movement = sql.firstRow(
            QStringLiteral("SELECT ESER, DTAANN FROM %1 WHERE %2 = ?").arg(s.header, s.key), { *id });
        if (!movement->at(1).isNull())
            return c.fail(s.noun + QStringLiteral(" è annullato: il capitolo non si può cambiare."));
        // The left join keeps a chapter whose centre is null or has no match; NUMCDR and CODRESP
        // are then null and are written as null on the header and the linked rows.
        const auto target = sql.firstRow(
            QStringLiteral(
                "SELECT c.APP, c.ESER, c.CODCDR, a.NUMCDR, a.CODRESP FROM CFCAPITOLIPEG c "
                "LEFT JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR WHERE c.IDCAPITOLO = ?"),
            { *chapter });
        if (!target)
            return c.fail(QStringLiteral("Il capitolo %1 non esiste.").arg(*chapter));
        if (target->at(0).toString() != app)
            return c.fail(revenue ? QStringLiteral("Il capitolo non è di entrata.")
                                  : QStringLiteral("Il capitolo non è di spesa."));
        if (target->at(1).toLongLong() != movement->at(0).toLongLong())
            return c.fail(QStringLiteral("Il capitolo è dell'esercizio %1, il movimento dell'esercizio %2.")
                              .arg(target->at(1).toString(), movement->at(0).toString()));
        // a destination of use belongs to the new chapter; a destined amount needs a chapter that has one
        QVariant destination;
        // `destination` stays null when the amount is missing or zero, or when no destination of
        // use is passed, and the UPDATE then clears what the header held for the old chapter.
        if (revenue) {
            const Amount destined = c.amount(QStringLiteral("IMPDEST")).value_or(Amount());
            if (destined.cents() != 0) {
                if (!sql.exists(
                        QStringLiteral("SELECT 1 FROM CFDESTUSO WHERE IDCAPITOLOE = ?"), { *chapter }))
                    return c.fail(QStringLiteral("Il capitolo non ha destinazioni d'uso."));
                // The upper bound is IMPINI in cents, with null taken as zero. For an assessment
                // of 1000.00 the bound is 100000: a destined 1000.00 passes, while 1000.01, or
                // 100001 cents, is refused.
                const qint64 amount
                    = sql.scalar(
                             QStringLiteral("SELECT COALESCE(IMPINI, 0) FROM CFACCERTAMENTI WHERE IDACC = ?"),
                             { *id })
                          .toLongLong();
                if (destined.cents() < 0 || destined.cents() > amount)
                    return c.fail(QStringLiteral(
                        "L'importo destinato deve essere compreso fra zero e l'importo dell'accertamento."));
                destination = qint64(destined.cents());
            }
        } else if (const std::optional<qint64> use = c.integer(QStringLiteral("IDDESTUSO"))) {
            // Asked on the chapter alone first, so that a chapter without destinations gets its
            // own message; the next query ties the given destination to the chapter.
            if (!sql.exists(QStringLiteral("SELECT 1 FROM CFDESTUSO WHERE IDCAPITOLOS = ?"), { *chapter }))
                return c.fail(QStringLiteral("Il capitolo non ha destinazioni d'uso."));
            if (!sql.exists(QStringLiteral("SELECT 1 FROM CFDESTUSO WHERE IDDESTUSO = ? AND IDCAPITOLOS = ?"),
                    { *use, *chapter }))
                return c.fail(
                    QStringLiteral("La destinazione d'uso %1 non è del capitolo scelto.").arg(*use));
            destination = *use;
        }

        // the new chapter covers the commitment it takes on
        const std::optional<figures::ChapterCover> cover
            = revenue ? std::nullopt : std::optional(figures::ChapterCover(c, *chapter));
        const QVariantList centre { target->at(2), target->at(3), target->at(4) };
        // a new stamp for the changed row; the caller keeps its lock on it
        const QString stamp = NewLockStamp();
        // Values are bound in the order the question marks stand in the text, not by the %n
        // numbers: chapter, management code, the three of the centre, destination, stamp, key.
        sql.exec(
            QStringLiteral("UPDATE %1 SET IDCAPITOLO = ?, CODGEST = ?, %2, %4 = ?, TMSLOCK = ? WHERE %3 = ?")
                .arg(s.header, kSetCentre, s.key,
                    revenue ? QStringLiteral("IMPDEST") : QStringLiteral("IDDESTUSO")),
            QVariantList { *chapter, c.value(QStringLiteral("CODGEST")) } + centre
                + QVariantList { destination, stamp, *id });
        // The stamp recorded for the session has to be the one just written to TMSLOCK, or lock
        // and row would disagree.
        RecordLock(sql, s.header, LockKey({ *id }), c.sessionCode(), stamp);
        SetLinkedMovementsCentre(sql, app, *id, centre);
        // The centre update above does not touch IDCAPITOLO, so without this the orders would stay
        // on the old chapter.
        sql.exec(QStringLiteral("UPDATE %1 SET IDCAPITOLO = ? WHERE %2 = ?").arg(s.orders, s.key),
            { *chapter, *id });
        economic::BookMovementWithOrders(c, s.header, *id);
        // The cover took its starting figure before the UPDATE. With 500.00 available, moving
        // 800.00 here leaves -300.00 and is refused; choosing the chapter the commitment already
        // stands on leaves the figure unchanged and passes.
        if (cover)
            cover->verify();
        return 1;
    }).underHeldLock();
}

} // namespace corvan::db
