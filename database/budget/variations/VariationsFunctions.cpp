// The functions of "pkGestVarPeg" and "pkGestVarBil" that number, write and balance a variation.

#include "database/budget/variations/VariationsInternal.h"

#include "core/base/Amount.h"
#include "core/base/Formats.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
QString Euro(qint64 cents) { return FormatCurrency(Amount::fromCents(cents)); }

qint64 NextNumber(SqlRunner& sql, const VariationKind& k, qint64 year)
{
    return sql.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2 WHERE ESER = ?").arg(k.number, k.table), {year}).toLongLong();
}

// An amount argument: 0 when empty; a negative one is refused (increase and decrease are apart).
qint64 Cents(CallContext& c, const QString& name)
{
    const std::optional<Amount> a = c.amount(name);
    if (a && a->cents() < 0)
        c.refuse(S("Gli importi della variazione non possono essere negativi (%1).").arg(name));
    return a ? a->cents() : 0;
}

struct Chapter {
    QString app, ueb;
};

Chapter ChapterOfYear(CallContext& c, qint64 year)
{
    const std::optional<qint64> id = c.integer(S("IDCAPITOLO"));
    if (!id)
        c.refuse(S("Il capitolo è obbligatorio."));
    const auto row = c.sql().firstRow(S("SELECT APP, UEB FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ? AND ESER = ?"), {*id, year});
    if (!row)
        c.refuse(S("Il capitolo %1 non esiste nell'esercizio %2.").arg(*id).arg(year));
    return {row->at(0).toString(), row->at(1).toString()};
}

// The header columns a new row of an existing variation takes from it, refused when the variation
// is missing, already executive or (PEG) of another side or unit than the chapter.
QVariantHash ExistingHeader(CallContext& c, const VariationKind& k, qint64 year, qint64 number, const Chapter& chapter)
{
    const QStringList cols = k.budget ? QStringList{k.date, S("NUMDELIBERA"), S("DTADELIBERA"), S("ORGDELIBERA"), S("NUMDELIBCOR"),
                                                    S("DTADELIBCOR"), S("IDATTOCAP"), S("IDATTOUEB"), S("FLPROVV"), S("APP"), S("UEB")}
                                      : QStringList{k.date, S("NUMDELIBERA"), S("DTADELIBERA"), S("IDATTO"), S("APP"), S("UEB")};
    const auto row = c.sql().firstRow(
        QStringLiteral("SELECT %1 FROM %2 WHERE ESER = ? AND %3 = ? ORDER BY %4").arg(cols.join(S(", ")), k.table, k.number, k.id),
        {year, number});
    if (!row)
        c.refuse(S("La variazione %1/%2 non esiste.").arg(number).arg(year));
    QVariantHash h;
    for (int i = 0; i < cols.size(); ++i)
        h.insert(cols[i], row->at(i));
    if (!h.value(S("DTADELIBERA")).isNull())
        c.refuse(S("La variazione %1/%2 è esecutiva: non si può modificare.").arg(number).arg(year));
    if (!k.budget && (h.value(S("APP")).toString() != chapter.app || h.value(S("UEB")).toString() != chapter.ueb))
        c.refuse(S("Il capitolo deve essere dell'appartenenza e dell'U.E.B. della variazione."));
    h.remove(S("APP"));
    h.remove(S("UEB"));
    return h;
}

void RefuseChapterTwice(CallContext& c, const VariationKind& k, qint64 year, qint64 number, qint64 chapter, const QVariant& exceptId)
{
    if (c.sql().exists(QStringLiteral("SELECT 1 FROM %1 WHERE ESER = ? AND %2 = ? AND IDCAPITOLO = ? AND %3 <> ?").arg(k.table, k.number, k.id),
                       {year, number, chapter, exceptId.isNull() ? QVariant(qint64(-1)) : exceptId}))
        c.refuse(S("Il capitolo è già presente nella variazione."));
}

// The amounts of a chapter row from the arguments.
void PutAmounts(CallContext& c, const VariationKind& k, QVariantHash& row)
{
    QStringList names{S("VARAUM"), S("VARDIM")};
    if (k.budget)
        names << S("VARAUMCAS") << S("VARDIMCAS");
    for (const QString& n : names)
        row.insert(n, Cents(c, n));
}

// The chapter, its side and unit, the session and the amounts of a row being written.
void PutChapterValues(CallContext& c, const VariationKind& k, const Chapter& chapter, QVariantHash& row)
{
    row.insert(S("IDCAPITOLO"), c.value(S("IDCAPITOLO")));
    row.insert(S("APP"), chapter.app);
    row.insert(S("UEB"), chapter.ueb.isEmpty() ? QVariant() : QVariant(chapter.ueb));
    row.insert(S("CODSES"), c.sessionCode());
    PutAmounts(c, k, row);
}

QStringList ActColumns(const VariationKind& k) { return k.budget ? QStringList{S("IDATTOCAP"), S("IDATTOUEB")} : QStringList{S("IDATTO")}; }

// "…Ins": a chapter row of a new variation ("S": a proposed number already taken is replaced by the
// next free one) or of an existing one, whose header it takes. Outputs: number, row id, lock stamp.
int InsertChapterRow(CallContext& c, const VariationKind& k)
{
    SqlRunner& sql = c.sql();
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("L'esercizio è obbligatorio."));
    // also serialises the numbering of concurrent inserts (PostgreSQL), and refuses while another
    // session holds the whole table
    CheckNotHeldByOthers(sql, k.table, QStringLiteral("*"), c.sessionCode());
    const Chapter chapter = ChapterOfYear(c, *year);
    const bool fresh = c.text(S("FLNUOVA")).toUpper() == S("S");
    std::optional<qint64> number = c.integer(k.number);
    QVariantHash row;
    if (fresh) {
        if (!number || *number <= 0 ||
            sql.exists(QStringLiteral("SELECT 1 FROM %1 WHERE ESER = ? AND %2 = ?").arg(k.table, k.number), {*year, *number}))
            number = NextNumber(sql, k, *year);
        row.insert(k.date, c.value(k.date));
        for (const QString& act : ActColumns(k))
            row.insert(act, c.value(act));
        if (k.budget)
            row.insert(S("FLPROVV"), S("N"));
    } else {
        if (!number)
            return c.fail(S("Il numero della variazione è obbligatorio."));
        row = ExistingHeader(c, k, *year, *number, chapter);
        RefuseChapterTwice(c, k, *year, *number, c.integer(S("IDCAPITOLO")).value(), QVariant());
    }
    const qint64 id = c.nextId(k.table);
    row.insert(k.id, id);
    row.insert(S("ESER"), *year);
    row.insert(k.number, *number);
    PutChapterValues(c, k, chapter, row);
    const QString stamp = NewLockStamp();
    row.insert(S("TMSLOCK"), stamp);
    InsertRow(sql, *FindTable(k.table), row);
    c.setOutput(k.number + S("NEW"), QString::number(*number));
    c.setOutput(k.id + S("NEW"), QString::number(id));
    c.setOutput(S("TMSLOCKNEW"), stamp);
    return 1;
}

// The row of `id` under this session's lock, not yet executive: its year and number.
std::pair<qint64, qint64> HeldRow(CallContext& c, const VariationKind& k, qint64 id)
{
    RequireHeldLock(c.sql(), k.table, {id}, c.sessionCode());
    const auto row = c.sql().firstRow(QStringLiteral("SELECT ESER, %1, DTADELIBERA FROM %2 WHERE %3 = ?").arg(k.number, k.table, k.id), {id});
    if (!row->at(2).isNull())
        c.refuse(S("La variazione %1/%2 è esecutiva: non si può modificare.").arg(row->at(1).toLongLong()).arg(row->at(0).toLongLong()));
    return {row->at(0).toLongLong(), row->at(1).toLongLong()};
}

// "…Upd": the row's chapter and amounts; the date and the acts belong to the whole variation and are
// written on its other rows too (refused when another session holds one of them).
int UpdateChapterRow(CallContext& c, const VariationKind& k)
{
    SqlRunner& sql = c.sql();
    const std::optional<qint64> id = c.integer(k.id);
    if (!id)
        return c.fail(S("La riga della variazione non è indicata."));
    const auto [year, number] = HeldRow(c, k, *id);
    if (c.integer(S("ESER")) != year || c.integer(k.number) != number)
        return c.fail(S("La riga appartiene alla variazione %1/%2.").arg(number).arg(year));
    const Chapter chapter = ChapterOfYear(c, year);
    if (!k.budget) {
        const auto other = sql.firstRow(QStringLiteral("SELECT APP, UEB FROM %1 WHERE ESER = ? AND %2 = ? AND %3 <> ?").arg(k.table, k.number, k.id),
                                        {year, number, *id});
        if (other && (other->at(0).toString() != chapter.app || other->at(1).toString() != chapter.ueb))
            return c.fail(S("Il capitolo deve essere dell'appartenenza e dell'U.E.B. della variazione."));
    }
    RefuseChapterTwice(c, k, year, number, c.integer(S("IDCAPITOLO")).value(), *id);

    QVariantHash header{{k.date, c.value(k.date)}};
    for (const QString& act : ActColumns(k))
        header.insert(act, c.value(act));
    QSqlQuery others = sql.query(QStringLiteral("SELECT %1 FROM %2 WHERE ESER = ? AND %3 = ? AND %1 <> ?").arg(k.id, k.table, k.number),
                                 {year, number, *id});
    QVariantList otherIds;
    while (others.next())
        otherIds << others.value(0);
    for (const QVariant& other : otherIds) {
        CheckNotHeldByOthers(sql, k.table, LockKey({other}), c.sessionCode());
        QVariantHash h = header;
        h.insert(k.id, other);
        UpdateRow(sql, *FindTable(k.table), {k.id}, h);
    }
    QVariantHash row = header;
    row.insert(k.id, *id);
    PutChapterValues(c, k, chapter, row);
    UpdateRow(sql, *FindTable(k.table), {k.id}, row);
    ReleaseLock(sql, k.table, LockKey({*id}), c.sessionCode());
    return 1;
}

// "…DelCasc": the row with its cost-centre, programme and surplus rows.
int DeleteChapterRow(CallContext& c, const VariationKind& k)
{
    SqlRunner& sql = c.sql();
    const std::optional<qint64> id = c.integer(k.id);
    if (!id)
        return c.fail(S("La riga della variazione non è indicata."));
    HeldRow(c, k, *id);
    QStringList tables{k.cdcTable(), k.prgTable()};
    if (k.budget)
        tables << S("CFVARBILAV");
    tables << k.table;
    for (const QString& t : tables)
        sql.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t, k.id), {*id});
    ReleaseLock(sql, k.table, LockKey({*id}), c.sessionCode());
    return 1;
}

// A detail kind: cost centres or programmes (projects) of a chapter row.
struct Detail {
    QString table, number, column, refTable, noun;
};

Detail CdcDetail(const VariationKind& k) { return {k.cdcTable(), k.cdcNumber(), S("CODCDC"), S("CFCENTRIDICOSTORICAVO"), S("centro di costo")}; }
Detail PrgDetail(const VariationKind& k) { return {k.prgTable(), k.prgNumber(), S("IDPROGETTO"), S("CFPROGETTI"), S("progetto")}; }

// "…CdCIns", "…PrgIns": a detail row numbered after the last of its chapter row; refused when
// another session holds the chapter row.
int InsertDetailRow(CallContext& c, const VariationKind& k, const Detail& d)
{
    SqlRunner& sql = c.sql();
    const std::optional<qint64> id = c.integer(k.id);
    if (!id)
        return c.fail(S("La riga della variazione non è indicata."));
    const auto row = sql.firstRow(QStringLiteral("SELECT IDCAPITOLO, DTADELIBERA FROM %1 WHERE %2 = ?").arg(k.table, k.id), {*id});
    if (!row)
        return c.fail(S("La riga %1 della variazione non esiste più: aggiornare i dati.").arg(*id));
    if (!row->at(1).isNull())
        return c.fail(S("La variazione è esecutiva: non si può modificare."));
    CheckNotHeldByOthers(sql, k.table, LockKey({*id}), c.sessionCode());
    const QVariant ref = c.value(d.column);
    if (ref.isNull() || !sql.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(d.refTable, d.column), {ref}))
        return c.fail(S("Il %1 indicato non esiste.").arg(d.noun));
    if (sql.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?").arg(d.table, k.id, d.column), {*id, ref}))
        return c.fail(S("Il %1 è già presente nella riga della variazione.").arg(d.noun));
    const qint64 number =
        sql.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2 WHERE %3 = ?").arg(d.number, d.table, k.id), {*id}).toLongLong();
    InsertRow(sql, *FindTable(d.table),
              {{k.id, *id}, {d.number, number}, {d.column, ref}, {S("IDCAPITOLO"), row->at(0)}, {S("VARAUM"), Cents(c, S("VARAUM"))},
               {S("VARDIM"), Cents(c, S("VARDIM"))}, {S("CODSES"), c.sessionCode()}});
    c.setOutput(d.number + S("NEW"), QString::number(number));
    return 1;
}

// "…CdCUpd", "…PrgUpd" (`update`) and "…CdCDel", "…PrgDel": a detail row, under this session's lock
// of its chapter row, which stays.
int WriteDetailRow(CallContext& c, const VariationKind& k, const Detail& d, bool update)
{
    SqlRunner& sql = c.sql();
    const std::optional<qint64> id = c.integer(k.id);
    const std::optional<qint64> number = c.integer(d.number);
    if (!id || !number)
        return c.fail(S("Il dettaglio della variazione non è indicato."));
    HeldRow(c, k, *id);
    const QString where = QStringLiteral(" WHERE %1 = ? AND %2 = ?").arg(k.id, d.number);
    if (!sql.exists(S("SELECT 1 FROM ") + d.table + where, {*id, *number}))
        return c.fail(S("Il dettaglio %1 della variazione non esiste più: aggiornare i dati.").arg(*number));
    if (!update) {
        sql.exec(S("DELETE FROM ") + d.table + where, {*id, *number});
        return 1;
    }
    const QVariant ref = c.value(d.column);
    if (ref.isNull() || !sql.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(d.refTable, d.column), {ref}))
        return c.fail(S("Il %1 indicato non esiste.").arg(d.noun));
    if (sql.exists(S("SELECT 1 FROM ") + d.table + QStringLiteral(" WHERE %1 = ? AND %2 = ? AND %3 <> ?").arg(k.id, d.column, d.number),
                   {*id, ref, *number}))
        return c.fail(S("Il %1 è già presente nella riga della variazione.").arg(d.noun));
    UpdateRow(sql, *FindTable(d.table), {k.id, d.number},
              {{k.id, *id}, {d.number, *number}, {d.column, ref}, {S("VARAUM"), Cents(c, S("VARAUM"))}, {S("VARDIM"), Cents(c, S("VARDIM"))},
               {S("CODSES"), c.sessionCode()}});
    return 1;
}

// "…Quadr": a PEG variation balances when its increases equal its decreases, a budget variation when
// the revenue change and the applied surplus equal the expenditure change and the applied deficit;
// the cost-centre and programme rows of a chapter row, where it has any, add up to it.
int Balance(CallContext& c, const VariationKind& k)
{
    SqlRunner& sql = c.sql();
    const std::optional<qint64> year = c.integer(S("ESER"));
    const std::optional<qint64> number = c.integer(k.number);
    if (!year || !number)
        return c.fail(S("Esercizio e numero della variazione sono obbligatori."));
    const QVariantList key{*year, *number};
    const QString rows = QStringLiteral(" FROM %1 v WHERE v.ESER = ? AND v.%2 = ?").arg(k.table, k.number);
    const auto totals = sql.firstRow(S("SELECT COUNT(*), "
                                       "COALESCE(SUM(CASE WHEN v.APP = 'E' THEN COALESCE(v.VARAUM, 0) - COALESCE(v.VARDIM, 0) ELSE 0 END), 0), "
                                       "COALESCE(SUM(CASE WHEN v.APP = 'S' THEN COALESCE(v.VARAUM, 0) - COALESCE(v.VARDIM, 0) ELSE 0 END), 0), "
                                       "COALESCE(SUM(COALESCE(v.VARAUM, 0)), 0), COALESCE(SUM(COALESCE(v.VARDIM, 0)), 0)") +
                                         rows,
                                     key);
    if (totals->at(0).toLongLong() == 0)
        return c.fail(S("La variazione %1/%2 non ha righe.").arg(*number).arg(*year));
    QStringList faults;
    if (k.budget) {
        const qint64 revenue = totals->at(1).toLongLong(), spending = totals->at(2).toLongLong();
        const auto applied = sql.firstRow(S("SELECT COALESCE(SUM(CASE WHEN a.CODTIPOAVDISAV <= 4 THEN COALESCE(a.APPLI, 0) ELSE 0 END), 0), "
                                            "COALESCE(SUM(CASE WHEN a.CODTIPOAVDISAV = 5 THEN COALESCE(a.APPLI, 0) ELSE 0 END), 0) "
                                            "FROM CFVARBILAV a JOIN CFVARBIL v ON v.IDVARBIL = a.IDVARBIL WHERE v.ESER = ? AND v.NUMVARBIL = ?"),
                                          key);
        const qint64 surplus = applied->at(0).toLongLong(), deficit = applied->at(1).toLongLong();
        if (revenue + surplus != spending + deficit)
            faults << S("Entrate %1 più avanzo applicato %2 non pareggiano spese %3 più disavanzo applicato %4.")
                          .arg(Euro(revenue), Euro(surplus), Euro(spending), Euro(deficit));
    } else if (totals->at(3).toLongLong() != totals->at(4).toLongLong()) {
        faults << S("Le variazioni in aumento (%1) non pareggiano quelle in diminuzione (%2).")
                      .arg(Euro(totals->at(3).toLongLong()), Euro(totals->at(4).toLongLong()));
    }
    for (const Detail& d : {CdcDetail(k), PrgDetail(k)}) {
        QSqlQuery q = sql.query(
            QStringLiteral("SELECT c.CAP, c.ART FROM %1 v JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = v.IDCAPITOLO "
                           "JOIN (SELECT %2, SUM(COALESCE(VARAUM, 0)) AS AUM, SUM(COALESCE(VARDIM, 0)) AS DIM FROM %3 GROUP BY %2) x ON x.%2 = v.%2 "
                           "WHERE v.ESER = ? AND v.%4 = ? AND (x.AUM <> COALESCE(v.VARAUM, 0) OR x.DIM <> COALESCE(v.VARDIM, 0)) "
                           "ORDER BY c.CAP, c.ART")
                .arg(k.table, k.id, d.table, k.number),
            key);
        while (q.next())
            faults << S("Capitolo %1/%2: i dettagli per %3 non corrispondono alla variazione del capitolo.")
                          .arg(q.value(0).toString(), q.value(1).toString(), d.noun);
    }
    if (!faults.isEmpty())
        return c.fail(S("La variazione %1/%2 non quadra.\n").arg(*number).arg(*year) + faults.join(QLatin1Char('\n')));
    c.setOutput(S("ESITO"), S("S"));
    return 1;
}

void DeclareKind(Module& m, const VariationKind& k)
{
    m.entity(k.package, k.entity, k.table).generatedKey();
    const QString fn = S("fn") + k.entity;
    const Param session = SessionParam(S("CODSES"));
    const Param id = In(k.id, ParamType::Integer);
    const Param year = In(S("ESER"), ParamType::Integer);
    const Param number = In(k.number, ParamType::Integer);

    RegisterFunction(k.package, fn + S("Max"), {year, Out(S("NUMVAR"))}, [&k](CallContext& c) {
        const std::optional<qint64> y = c.integer(S("ESER"));
        if (!y)
            return c.fail(S("L'esercizio è obbligatorio."));
        c.setOutput(S("NUMVAR"), QString::number(NextNumber(c.sql(), k, *y)));
        return 1;
    });

    std::vector<Param> ins{year, number, In(k.date, ParamType::Date), In(S("IDCAPITOLO"), ParamType::Integer),
                           In(S("VARAUM"), ParamType::Amount), In(S("VARDIM"), ParamType::Amount)};
    std::vector<Param> upd{id, year, number, In(k.date, ParamType::Date), In(S("IDCAPITOLO"), ParamType::Integer),
                           In(S("VARAUM"), ParamType::Amount), In(S("VARDIM"), ParamType::Amount)};
    if (k.budget)
        for (auto* ps : {&ins, &upd}) {
            ps->push_back(In(S("VARAUMCAS"), ParamType::Amount));
            ps->push_back(In(S("VARDIMCAS"), ParamType::Amount));
        }
    ins.push_back(In(S("FLNUOVA"), ParamType::Flag));
    for (const QString& act : ActColumns(k)) {
        ins.push_back(In(act, ParamType::Integer));
        upd.push_back(In(act, ParamType::Integer));
    }
    ins.insert(ins.end(), {session, In(S("FLCOMMIT")), Out(S("ESITO")), Out(k.number + S("NEW")), Out(k.id + S("NEW")), Out(S("TMSLOCKNEW"))});
    upd.push_back(session);
    RegisterFunction(k.package, fn + S("Ins"), ins, [&k](CallContext& c) { return InsertChapterRow(c, k); });
    RegisterFunction(k.package, fn + S("Upd"), upd, [&k](CallContext& c) { return UpdateChapterRow(c, k); }).underHeldLock();
    for (const char* del : {"Del", "DelCasc"})
        RegisterFunction(k.package, fn + S(del), {id, session}, [&k](CallContext& c) { return DeleteChapterRow(c, k); }).underHeldLock();

    for (const auto& [name, detail] : {std::pair{S("CdCIns"), CdcDetail(k)}, std::pair{S("PrgIns"), PrgDetail(k)}}) {
        const Param ref = detail.column == S("CODCDC") ? In(detail.column) : In(detail.column, ParamType::Integer);
        RegisterFunction(k.package, fn + name,
                         {id, ref, In(S("IDCAPITOLO"), ParamType::Integer), In(S("VARAUM"), ParamType::Amount), In(S("VARDIM"), ParamType::Amount),
                          session, In(S("FLCOMMIT")), Out(detail.number + S("NEW"))},
                         [&k, d = detail](CallContext& c) { return InsertDetailRow(c, k, d); });
    }
    const QString guard = S("the lock of the chapter row (") + k.table + S(")");
    for (const auto& [name, detail] : {std::pair{S("CdC"), CdcDetail(k)}, std::pair{S("Prg"), PrgDetail(k)}}) {
        const Param number = In(detail.number, ParamType::Integer);
        const Param ref = detail.column == S("CODCDC") ? In(detail.column) : In(detail.column, ParamType::Integer);
        RegisterFunction(k.package, fn + name + S("Upd"),
                         {id, number, ref, In(S("IDCAPITOLO"), ParamType::Integer), In(S("VARAUM"), ParamType::Amount),
                          In(S("VARDIM"), ParamType::Amount), session, In(S("FLCOMMIT"))},
                         [&k, d = detail](CallContext& c) { return WriteDetailRow(c, k, d, true); })
            .underHeldLock(guard);
        RegisterFunction(k.package, fn + name + S("Del"), {id, number, session},
                         [&k, d = detail](CallContext& c) { return WriteDetailRow(c, k, d, false); })
            .underHeldLock(guard);
    }

    RegisterFunction(k.package, fn + S("Quadr"), {year, number, In(S("FLAG"), ParamType::Flag), session, Out(S("ESITO"))},
                     [&k](CallContext& c) { return Balance(c, k); });
}

} // namespace

void DeclareVariationFunctions(Module& m)
{
    DeclareKind(m, PegKind());
    DeclareKind(m, BilKind());
}

} // namespace corvan::db
