// Header variations of commitments and assessments: variations of the movement as a whole, each with
// a type, date, act, object and amount. A decrease never takes the movement below what its orders
// already hold (liquidations of a commitment, collection orders of an assessment); "Azzera" records
// the decrease of all that is left. Types 11 and 12 carry a destination year, type 11 of a commitment
// may be covered by the multi-year fund, and an assessment's variation carries its destined amount.

#include "database/movements/MovementsInternal.h"

#include "database/booking/MovementBooking.h"
#include "database/budget/structure/ChapterCover.h"
#include "database/budget/structure/Figures.h"
#include "database/budget/structure/PlanChapters.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/engine/WorkingYear.h"

namespace corvan::db::movements {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// What differs between the two kinds of movement; every name is fixed here, never input.
struct Kind {
    QString package, prefix; // functions <prefix>Ins, Upd, Del
    QString table, key, header, headerKey, date, amount;
    QString used;            // what the movement's orders hold
    QString noun;
    bool assessment;
    QString number, headerDate; // the movement's number in its year and its date
    QString details, orders;    // what hangs on a movement by its key
};

const Kind kCommitment { S("pkGestSpeseImp"), S("fnCFStorniImpTestata"), S("CFSTORNIIMPTESTATA"), S("IDSTORNOIMPTEST"), S("CFIMPEGNI"),
    S("IDIMP"), S("DTASTORNO"), S("IMPSTORNO"),
    S("SELECT COALESCE(SUM(IMPINI), 0) FROM CFLIQUIDAZIONI WHERE IDIMP = ? AND DTAANN IS NULL"), S("L'impegno"), false, S("NUMIMP"),
    S("DTAIMP"), S("CFDETTIMPEGNI"), S("CFLIQUIDAZIONI") };
const Kind kAssessment { S("pkGestEntrateAcc"), S("fnCFVarAccTestata"), S("CFVARACCTESTATA"), S("IDVARACCTEST"), S("CFACCERTAMENTI"),
    S("IDACC"), S("DTAVAR"), S("IMPVAR"),
    S("SELECT COALESCE(SUM(IMPINI), 0) FROM CFREVERSALI WHERE IDACC = ? AND DTAANN IS NULL"), S("L'accertamento"), true, S("NUMACC"),
    S("DTAACC"), S("CFDETTACCERTAMENTI"), S("CFREVERSALI") };

// Types whose variation goes to another year, and the one that the multi-year fund may cover.
const QStringList kYearTypes { S("11"), S("12") };
const QString kFundType = S("11");

// The movement's amount with every variation of it, less what its orders already hold.
Amount Available(SqlRunner& sql, const Kind& k, qint64 movement)
{
    const figures::Side side = k.assessment ? figures::Side::Revenue : figures::Side::Expenditure;
    const qint64 worth = sql.scalar(S("SELECT %1 FROM %2 h WHERE h.%3 = ?").arg(figures::Committed(side, S("h")), k.header, k.headerKey),
        { movement })
                             .toLongLong();
    const qint64 used = sql.scalar(k.used, { movement }).toLongLong();
    return Amount::fromCents(worth - used);
}

// The caller's modify mode holds the movement; a cancelled one takes no variation.
qint64 HeldMovement(CallContext& c, const Kind& k, const QVariant& movement)
{
    if (movement.isNull())
        c.refuse(S("Movimento non specificato."));
    RequireHeldLock(c.sql(), k.header, { movement }, c.sessionCode(), k.noun + S(" %1 non esiste più."));
    if (!c.sql().scalar(S("SELECT DTAANN FROM %1 WHERE %2 = ?").arg(k.header, k.headerKey), { movement }).isNull())
        c.refuse(k.noun + S(" è annullato: non si possono registrare variazioni."));
    return movement.toLongLong();
}

void CheckAct(CallContext& c)
{
    // "0" stands for no act
    const std::optional<qint64> act = c.integer(S("IDATTO"));
    if (act && *act != 0 && !c.sql().exists(S("SELECT 1 FROM CFATTI WHERE IDATTO = ?"), { *act }))
        c.refuse(S("L'atto %1 non esiste.").arg(*act));
}

// The year of the movement.
int yearOf(CallContext& c, const Kind& k, qint64 movement)
{
    return c.sql().scalar(S("SELECT ESER FROM %1 WHERE %2 = ?").arg(k.header, k.headerKey), { movement }).toInt();
}

QVariant ActValue(CallContext& c)
{
    const std::optional<qint64> act = c.integer(S("IDATTO"));
    return act && *act != 0 ? QVariant(*act) : QVariant();
}

QString NewKey(const Kind& k) { return k.assessment ? S("IDACCNEW") : S("IDIMPNEW"); }

// A decrease to another year carries its amount there: a new movement of that year on the chapter of
// the same side, chapter and article, with the act, object and centre of the one it comes from,
// numbered after the last of that year.
qint64 NewMovement(CallContext& c, const Kind& k, qint64 movement, qint64 year, Amount amount)
{
    SqlRunner& sql = c.sql();
    const auto from = sql.firstRow(S("SELECT IDCAPITOLO, IDATTO, OGGETTO, OGGETTO__1, OGGETTO__2, OGGETTO__3, CODGEST, CODCDR, NUMCDR, "
                                     "CODRESP FROM %1 WHERE %2 = ?")
                                       .arg(k.header, k.headerKey),
        { movement });
    QVariant chapter;
    if (!from->at(0).isNull()) {
        // the same chapter (unit, item and centre too) where the year has it, else the same unit
        chapter = sql.scalar(S("SELECT d.IDCAPITOLO FROM CFCAPITOLIPEG c JOIN CFCAPITOLIPEG d ON d.APP = c.APP AND d.CAP = c.CAP "
                               "AND d.ART = c.ART AND d.ESER = ? WHERE c.IDCAPITOLO = ? "
                               "ORDER BY CASE WHEN %1 THEN 0 WHEN d.UEB = c.UEB THEN 1 ELSE 2 END, d.IDCAPITOLO")
                                 .arg(budget::SameChapterSql(S("d"), S("c"))),
            { year, from->at(0) });
        if (chapter.isNull())
            c.refuse(S("Il capitolo del movimento non esiste nell'esercizio %1.").arg(year));
    }
    QStringList object;
    for (int i = 2; i <= 5; ++i)
        object << from->at(i).toString();
    while (!object.isEmpty() && object.last().isEmpty())
        object.removeLast();
    const qint64 id = c.nextId(k.header);
    // the numbering the header's own insertion holds, so that neither gives the other's number
    SerialiseOn(sql, S(".%1.%2.%3").arg(k.header, k.number).arg(year));
    const qint64 number = sql.scalar(S("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2 WHERE ESER = ?").arg(k.number, k.header), { year }).toLongLong();
    InsertRow(sql, *FindTable(k.header),
        { { k.headerKey, id }, { S("ESER"), year }, { k.number, number }, { k.headerDate, c.value(S("DATA")) }, { S("IDCAPITOLO"), chapter },
            { S("IDATTO"), from->at(1) }, { S("OGGETTO"), object.isEmpty() ? QVariant() : QVariant(object.join(LangSeparator)) },
            { S("IMPINI"), qint64(amount.cents()) }, { S("CODGEST"), from->at(6) }, { S("CODCDR"), from->at(7) },
            { S("NUMCDR"), from->at(8) }, { S("CODRESP"), from->at(9) } });
    return id;
}

int Insert(CallContext& c, const Kind& k)
{
    SqlRunner& sql = c.sql();
    const qint64 movement = HeldMovement(c, k, c.value(k.headerKey));
    const std::optional<qint64> type = c.integer(S("IDTIPOVAR"));
    const std::optional<QDate> date = c.date(S("DATA"));
    if (!type || !date)
        return c.fail(S("Dati obbligatori non inseriti o errati."));
    RequireMovementDate(c, yearOf(c, k, movement), *date);
    const auto typeRow = sql.firstRow(S("SELECT FLTIPOVAR, FLAPP FROM CFTIPIVAR WHERE IDTIPOVAR = ?"), { *type });
    if (!typeRow)
        return c.fail(S("La tipologia di variazione %1 non esiste.").arg(*type));
    const QString side = k.assessment ? S("E") : S("S");
    if (!typeRow->at(1).isNull() && !typeRow->at(1).toString().isEmpty() && typeRow->at(1).toString() != side)
        return c.fail(S("La tipologia di variazione %1 non è di %2.").arg(*type).arg(k.assessment ? S("entrata") : S("spesa")));
    const bool decrease = typeRow->at(0).toString() == QLatin1String("D");
    const bool zero = c.text(S("FLAZZERA")) == QLatin1String("S");
    if (zero && !decrease)
        return c.fail(S("Solo una variazione in diminuzione può azzerare il movimento."));
    CheckAct(c);

    const QString typeId = QString::number(*type);
    const std::optional<qint64> year = c.integer(S("ESERDEST"));
    if (year && !kYearTypes.contains(typeId))
        return c.fail(S("L'esercizio di destinazione vale solo per le tipologie 11 e 12."));
    const qint64 movementYear = sql.scalar(S("SELECT ESER FROM %1 WHERE %2 = ?").arg(k.header, k.headerKey), { movement }).toLongLong();
    if (year && *year <= movementYear)
        return c.fail(S("L'esercizio di destinazione deve seguire l'esercizio %1.").arg(movementYear));
    const bool fund = !k.assessment && c.text(S("FLCOPFPV")) == QLatin1String("S");
    if (fund && typeId != kFundType)
        return c.fail(S("La copertura da F.P.V. vale solo per la tipologia 11."));

    // "Azzera" decreases by what is left; otherwise the amount must be positive and a decrease may
    // not take away what the orders hold.
    const Amount available = Available(sql, k, movement);
    Amount amount = c.amount(S("IMPORTO")).value_or(Amount());
    if (zero) {
        if (available.cents() <= 0)
            return c.fail(k.noun + S(" non ha importo disponibile da azzerare."));
        amount = available;
    } else if (amount.cents() <= 0) {
        return c.fail(S("L'importo della variazione deve essere maggiore di zero."));
    } else if (decrease && amount.cents() > available.cents()) {
        return c.fail(S("La diminuzione supera l'importo disponibile del movimento: %1.").arg(available.toWireText()));
    }
    Amount destined;
    if (k.assessment) {
        destined = c.amount(S("IMPDEST")).value_or(Amount());
        if (destined.cents() < 0 || destined.cents() > amount.cents())
            return c.fail(S("L'importo destinato deve essere compreso fra zero e l'importo della variazione."));
    }

    // an increase of a commitment is covered by its chapter; revenue is not bound by its forecast
    const std::optional<figures::ChapterCover> cover =
        k.assessment ? std::nullopt : std::optional(figures::ChapterCover::OfCommitment(c, movement));
    const QVariant newMovement = year && decrease ? QVariant(NewMovement(c, k, movement, *year, amount)) : QVariant();
    const Table* table = FindTable(k.table);
    const qint64 id = c.nextId(k.table);
    QVariantHash row { { k.key, id }, { k.headerKey, movement }, { S("IDATTO"), ActValue(c) }, { k.date, c.value(S("DATA")) },
        { S("OGGETTO"), c.value(S("OGGETTO")) }, { S("IDTIPOVAR"), *type }, { k.amount, qint64(amount.cents()) },
        { S("FLAZZERA"), zero ? S("S") : S("N") }, { S("ESERDEST"), year ? QVariant(*year) : QVariant() },
        { NewKey(k), newMovement } };
    if (k.assessment)
        row.insert(S("IMPDESTVAR"), qint64(destined.cents()));
    else
        row.insert(S("FLCOPFPV"), fund ? S("S") : S("N"));
    InsertRow(sql, *table, row);
    economic::BookMovement(c, k.header, { movement });
    if (cover)
        cover->verify();
    return 1;
}

// The row of a variation of a movement this session holds.
qint64 HeldVariation(CallContext& c, const Kind& k)
{
    const std::optional<qint64> id = c.integer(k.key);
    const QVariant movement = id ? c.sql().scalar(S("SELECT %1 FROM %2 WHERE %3 = ?").arg(k.headerKey, k.table, k.key), { *id }) : QVariant();
    if (!id || movement.isNull())
        c.refuse(S("La variazione %1 non esiste più.").arg(id ? QString::number(*id) : QString()));
    HeldMovement(c, k, movement);
    return *id;
}

int Update(CallContext& c, const Kind& k)
{
    const qint64 id = HeldVariation(c, k);
    const std::optional<QDate> date = c.date(S("DATA"));
    if (!date)
        return c.fail(S("Dati obbligatori non inseriti o errati."));
    RequireMovementDate(c, yearOf(c, k, c.sql().scalar(S("SELECT %1 FROM %2 WHERE %3 = ?").arg(k.headerKey, k.table, k.key), { id }).toLongLong()), *date);
    CheckAct(c);
    // only act, date and object change: type and amounts stay as recorded
    QStringList versions = c.text(S("OGGETTO")).split(LangSeparator);
    while (versions.size() < 4)
        versions << QString();
    if (versions.size() > 4)
        return c.fail(S("Troppe versioni linguistiche per OGGETTO: al massimo quattro"));
    QVariantList values { ActValue(c), c.value(S("DATA")) };
    for (const QString& v : versions)
        values << (v.isEmpty() ? QVariant() : QVariant(v));
    values << NewLockStamp() << id;
    c.sql().exec(S("UPDATE %1 SET IDATTO = ?, %2 = ?, OGGETTO = ?, OGGETTO__1 = ?, OGGETTO__2 = ?, OGGETTO__3 = ?, TMSLOCK = ? "
                   "WHERE %3 = ?")
                     .arg(k.table, k.date, k.key),
        values);
    // the entry follows the variation's date
    economic::BookMovement(c, k.header,
        { c.sql().scalar(S("SELECT %1 FROM %2 WHERE %3 = ?").arg(k.headerKey, k.table, k.key), { id }) });
    return 1;
}

int Delete(CallContext& c, const Kind& k)
{
    const qint64 id = HeldVariation(c, k);
    SqlRunner& sql = c.sql();
    const auto row = sql.firstRow(S("SELECT v.%1, v.%2, t.FLTIPOVAR, v.%5 FROM %3 v JOIN CFTIPIVAR t ON t.IDTIPOVAR = v.IDTIPOVAR "
                                    "WHERE v.%4 = ?")
                                      .arg(k.headerKey, k.amount, k.table, k.key, NewKey(k)),
        { id });
    // taking an increase away may not leave the orders above the movement
    if (row && row->at(2).toString() == QLatin1String("A")
        && row->at(1).toLongLong() > Available(sql, k, row->at(0).toLongLong()).cents())
        return c.fail(S("La variazione non si può cancellare: il movimento scenderebbe sotto quanto già emesso."));
    // the movement it made in the other year goes with it while nothing hangs on it
    const QVariant made = row ? row->at(3) : QVariant();
    if (!made.isNull()) {
        CheckNotHeldByOthers(sql, k.header, LockKey({ made }), c.sessionCode());
        for (const QString& table : { k.details, k.orders })
            if (sql.exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, k.headerKey), { made }))
                return c.fail(S("La variazione non si può cancellare: il movimento creato nell'esercizio di destinazione è già in uso."));
    }
    // without a decrease the commitment weighs more on its chapter
    const std::optional<figures::ChapterCover> cover =
        k.assessment || !row ? std::nullopt : std::optional(figures::ChapterCover::OfCommitment(c, row->at(0)));
    if (row)
        economic::UnbookMovement(c, k.table, { row->at(0), id });
    sql.exec(S("DELETE FROM %1 WHERE %2 = ?").arg(k.table, k.key), { id });
    if (!made.isNull())
        sql.exec(S("DELETE FROM %1 WHERE %2 = ?").arg(k.header, k.headerKey), { made });
    if (cover)
        cover->verify();
    return 1;
}

void Register(const Kind& k)
{
    std::vector<Param> ins { In(k.headerKey, ParamType::Integer), In(S("IDATTO"), ParamType::Integer), In(S("DATA"), ParamType::Date),
        In(S("OGGETTO")), In(S("IDTIPOVAR"), ParamType::Integer), In(S("IMPORTO"), ParamType::Amount) };
    if (k.assessment)
        ins.push_back(In(S("IMPDEST"), ParamType::Amount));
    ins.push_back(In(S("FLAZZERA"), ParamType::Flag));
    ins.push_back(In(S("ESERDEST"), ParamType::Integer));
    if (!k.assessment)
        ins.push_back(In(S("FLCOPFPV"), ParamType::Flag));
    ins.push_back(SessionParam());
    ins.push_back(Out(S("ESITO")));
    const QString lock = S("il blocco del movimento, tenuto dal modo di modifica del chiamante");
    RegisterFunction(k.package, k.prefix + S("Ins"), ins, [k](CallContext& c) { return Insert(c, k); }).underHeldLock(lock);
    RegisterFunction(k.package, k.prefix + S("Upd"),
        { In(k.key, ParamType::Integer), In(S("IDATTO"), ParamType::Integer), In(S("DATA"), ParamType::Date), In(S("OGGETTO")),
            SessionParam(), Out(S("ESITO")) },
        [k](CallContext& c) { return Update(c, k); })
        .underHeldLock(lock);
    RegisterFunction(k.package, k.prefix + S("Del"), { In(k.key, ParamType::Integer), SessionParam(), Out(S("ESITO")) },
        [k](CallContext& c) { return Delete(c, k); })
        .underHeldLock(lock);
}

} // namespace

void DeclareHeaderVariations(Module& m)
{
    // the tables come with the movements' own (DeclareHeaderVariationTables)
    // the new movement of a variation to another year, as "year/number"
    const auto view = [&](const Kind& k, const QString& newKey, const QString& newColumn, const QString& number, const QString& extra) {
        m.view(S("VWFRM") + k.table,
            S("SELECT v.%1 AS ID, v.%1, v.%2, v.IDATTO, v.%3, ").arg(k.key, k.headerKey, k.date) + MlAs(S("OGGETTO"), S("v")) +
                S(", v.IDTIPOVAR, v.%1, v.CODSES, v.TMSLOCK, ").arg(k.amount) + MlAs(S("DESTIPOVAR"), S("t")) +
                S(", t.FLTIPOVAR, a.DESESTESA, v.FLAZZERA, v.ESERDEST, ") + extra +
                S("CASE WHEN n.%1 IS NULL THEN NULL ELSE CAST(n.ESER AS VARCHAR(4)) || '/' || CAST(n.%2 AS VARCHAR(12)) END AS %3 "
                  "FROM %4 v LEFT JOIN CFTIPIVAR t ON t.IDTIPOVAR = v.IDTIPOVAR LEFT JOIN VWFRMCFATTI a ON a.IDATTO = v.IDATTO "
                  "LEFT JOIN %5 n ON n.%1 = v.%6")
                    .arg(k.headerKey, number, newColumn, k.table, k.header, newKey));
    };
    view(kCommitment, S("IDIMPNEW"), S("IMPNEW"), S("NUMIMP"), S("v.FLCOPFPV, v.IDIMPNEW, "));
    view(kAssessment, S("IDACCNEW"), S("ACCNEW"), S("NUMACC"), S("v.IMPDESTVAR, v.IDACCNEW, "));
    // the commitment a commitment was re-imputed from, by a variation of its header to another year
    m.view(S("VWFRMCFSTORNIIMPTESTREIMP"),
        S("SELECT v.IDIMPNEW, v.IDIMP AS IDIMPOLD, i.NUMIMP AS NUMIMPOLD, i.ESER AS ESEROLD FROM CFSTORNIIMPTESTATA v "
          "JOIN CFIMPEGNI i ON i.IDIMP = v.IDIMP WHERE v.IDIMPNEW IS NOT NULL"));

    Register(kCommitment);
    Register(kAssessment);
}

} // namespace corvan::db::movements
