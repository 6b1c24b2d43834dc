// The functions of "pkGestVarPeg" and "pkGestVarBil" that number, write and balance a variation.

#include "database/budget/variations/VariationsInternal.h"

#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/budget/structure/ChapterPosition.h"
#include "database/budget/structure/PlanChapters.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "values/Amount.h"
#include "values/Formats.h"

#include <algorithm>
#include <map>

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

// The increase and decrease of a cost-centre or programme row, one of which must be there: a
// chapter row may vary nothing of its own (a budget row may only apply a surplus), a detail row not.
std::pair<qint64, qint64> DetailAmounts(CallContext& c)
{
    const qint64 aum = Cents(c, S("VARAUM")), dim = Cents(c, S("VARDIM"));
    if (aum == 0 && dim == 0)
        c.refuse(S("Indicare l'importo della variazione: aumento o diminuzione."));
    return {aum, dim};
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

// A new chapter row of variation `number` of `year` with the columns of `row`: its id and lock stamp.
std::pair<qint64, QString> InsertVariationRow(CallContext& c, const VariationKind& k, qint64 year, qint64 number, QVariantHash row)
{
    const qint64 id = c.nextId(k.table);
    const QString stamp = NewLockStamp();
    row.insert(k.id, id);
    row.insert(S("ESER"), year);
    row.insert(k.number, number);
    row.insert(S("CODSES"), c.sessionCode());
    row.insert(S("TMSLOCK"), stamp);
    InsertRow(c.sql(), *FindTable(k.table), row);
    return {id, stamp};
}

QStringList ActColumns(const VariationKind& k) { return k.budget ? QStringList{S("IDATTOCAP"), S("IDATTOUEB")} : QStringList{S("IDATTO")}; }

// "…Ins": a chapter row of a new variation ("S": a proposed number other than the next one, taken
// or left unused, is replaced by the next, so that the year's numbering has no gaps) or of an
// existing one, whose header it takes. Outputs: number, row id, lock stamp.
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
    PutChapterValues(c, k, chapter, row);
    const auto [id, stamp] = InsertVariationRow(c, k, *year, *number, row);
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

// A chapter row with its cost-centre, programme and surplus rows, and its lock.
void DeleteRowCascade(CallContext& c, const VariationKind& k, qint64 id)
{
    QStringList tables{k.cdcTable(), k.prgTable()};
    if (k.budget)
        tables << S("CFVARBILAV");
    tables << k.table;
    for (const QString& t : tables)
        c.sql().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t, k.id), {id});
    ReleaseLock(c.sql(), k.table, LockKey({id}), c.sessionCode());
}

// "…DelCasc": the row with its cost-centre, programme and surplus rows.
int DeleteChapterRow(CallContext& c, const VariationKind& k)
{
    const std::optional<qint64> id = c.integer(k.id);
    if (!id)
        return c.fail(S("La riga della variazione non è indicata."));
    HeldRow(c, k, *id);
    DeleteRowCascade(c, k, *id);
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
    const auto [aum, dim] = DetailAmounts(c);
    const qint64 number =
        sql.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2 WHERE %3 = ?").arg(d.number, d.table, k.id), {*id}).toLongLong();
    InsertRow(sql, *FindTable(d.table),
              {{k.id, *id}, {d.number, number}, {d.column, ref}, {S("IDCAPITOLO"), row->at(0)}, {S("VARAUM"), aum},
               {S("VARDIM"), dim}, {S("CODSES"), c.sessionCode()}});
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
    const auto [aum, dim] = DetailAmounts(c);
    UpdateRow(sql, *FindTable(d.table), {k.id, d.number},
              {{k.id, *id}, {d.number, *number}, {d.column, ref}, {S("VARAUM"), aum}, {S("VARDIM"), dim}, {S("CODSES"), c.sessionCode()}});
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

// The rows of one variation with their lock stamps; refused when it has none.
struct VariationRow {
    qint64 id;
    QString stamp;
};

std::pair<qint64, qint64> YearAndNumber(CallContext& c, const VariationKind& k)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    const std::optional<qint64> number = c.integer(k.number);
    if (!year || !number)
        c.refuse(S("Esercizio e numero della variazione sono obbligatori."));
    return {*year, *number};
}

std::vector<VariationRow> RowsOf(CallContext& c, const VariationKind& k, qint64 year, qint64 number)
{
    QSqlQuery q = c.sql().query(QStringLiteral("SELECT %1, TMSLOCK FROM %2 WHERE ESER = ? AND %3 = ? ORDER BY %1").arg(k.id, k.table, k.number),
                                {year, number});
    std::vector<VariationRow> rows;
    while (q.next())
        rows.push_back({q.value(0).toLongLong(), q.value(1).toString()});
    if (rows.empty())
        c.refuse(S("La variazione %1/%2 non esiste.").arg(number).arg(year));
    return rows;
}

// "…CicloRlkDph": every row of the variation for this session, none when another session holds one.
int LockVariation(CallContext& c, const VariationKind& k)
{
    const auto [year, number] = YearAndNumber(c, k);
    const std::vector<VariationRow> rows = RowsOf(c, k, year, number);
    for (const VariationRow& r : rows)
        CheckNotHeldByOthers(c.sql(), k.table, LockKey({r.id}), c.sessionCode());
    for (const VariationRow& r : rows)
        RecordLock(c.sql(), k.table, LockKey({r.id}), c.sessionCode(), r.stamp);
    return 1;
}

int ReleaseVariation(CallContext& c, const VariationKind& k)
{
    const auto [year, number] = YearAndNumber(c, k);
    for (const VariationRow& r : RowsOf(c, k, year, number))
        ReleaseLock(c.sql(), k.table, LockKey({r.id}), c.sessionCode());
    return 1;
}

// The state of a variation as its first row carries it.
struct VariationState {
    std::vector<VariationRow> rows;
    QString actNumber, actDate, reversed;
    bool executive() const { return !actDate.isEmpty(); }
};

// The variation under this session's lock of every one of its rows.
VariationState HeldVariation(CallContext& c, const VariationKind& k, qint64 year, qint64 number)
{
    VariationState v{RowsOf(c, k, year, number), {}, {}, {}};
    for (const VariationRow& r : v.rows)
        RequireHeldLock(c.sql(), k.table, {r.id}, c.sessionCode());
    const auto head = c.sql().firstRow(QStringLiteral("SELECT NUMDELIBERA, DTADELIBERA, DTASTORNO FROM %1 WHERE %2 = ?").arg(k.table, k.id),
                                       {v.rows.front().id});
    v.actNumber = head->at(0).toString();
    v.actDate = head->at(1).toString();
    v.reversed = head->at(2).toString();
    return v;
}

// "…CicloDelCasc": the whole variation with its detail rows, refused once it is executive.
int DeleteVariation(CallContext& c, const VariationKind& k)
{
    const auto [year, number] = YearAndNumber(c, k);
    const VariationState v = HeldVariation(c, k, year, number);
    if (v.executive())
        return c.fail(S("La variazione %1/%2 è esecutiva: non si può cancellare.").arg(number).arg(year));
    for (const VariationRow& r : v.rows)
        DeleteRowCascade(c, k, r.id);
    return 1;
}

// What a chapter can still give up: its appropriation with the posted variations, less what its
// commitments (expenditure) or assessments (revenue) already take.
struct ChapterFunds {
    QString cap, art;
    qint64 adjusted, used;
};

// A chapter that is gone is refused.
ChapterFunds FundsOf(CallContext& c, qint64 chapter)
{
    SqlRunner& sql = c.sql();
    const auto row = sql.firstRow(S("SELECT CAP, ART, APP, COALESCE(STANZINI, 0) + COALESCE(VARAUM, 0) - COALESCE(VARDIM, 0) FROM CFCAPITOLIPEG "
                                    "WHERE IDCAPITOLO = ?"),
                                  {chapter});
    if (!row)
        c.refuse(S("Il capitolo %1 della variazione non esiste più.").arg(chapter));
    const ChapterTotal total = row->at(2).toString() == S("E") ? ChapterTotal::Assessments : ChapterTotal::Commitments;
    const qint64 used = sql.scalar(S("SELECT CAST(COALESCE((") + ChapterTotalSql(total) + S("), 0) AS BIGINT)"), {chapter}).toLongLong();
    return {row->at(0).toString(), row->at(1).toString(), row->at(3).toLongLong(), used};
}

// Adds (`sign` 1) or takes back (-1) the amounts of a variation on its chapters and on their
// cost-centre and programme shares; refused, listing the chapters, when a chapter would keep less
// than its commitments or assessments use.
void MoveAmounts(CallContext& c, const VariationKind& k, qint64 year, qint64 number, int sign)
{
    SqlRunner& sql = c.sql();
    const QString cash = k.budget ? S(", COALESCE(v.VARAUMCAS, 0), COALESCE(v.VARDIMCAS, 0)") : QString();
    QSqlQuery q = sql.query(QStringLiteral("SELECT v.IDCAPITOLO, COALESCE(v.VARAUM, 0), COALESCE(v.VARDIM, 0)%1 FROM %2 v "
                                           "WHERE v.ESER = ? AND v.%3 = ? ORDER BY v.%4")
                                .arg(cash, k.table, k.number, k.id),
                            {year, number});
    struct Move {
        qint64 chapter, aum, dim, aumCas, dimCas;
    };
    std::vector<Move> moves;
    while (q.next())
        moves.push_back({q.value(0).toLongLong(), sign * q.value(1).toLongLong(), sign * q.value(2).toLongLong(),
                         k.budget ? sign * q.value(3).toLongLong() : 0, k.budget ? sign * q.value(4).toLongLong() : 0});
    // the chapters are held before their funds are read: a commitment on one of them waits for this
    // posting (or this posting for it) and then sees what the other took; always in the same order
    std::vector<qint64> chapters;
    for (const Move& m : moves)
        chapters.push_back(m.chapter);
    std::sort(chapters.begin(), chapters.end());
    chapters.erase(std::unique(chapters.begin(), chapters.end()), chapters.end());
    for (qint64 chapter : chapters)
        sql.scalar(S("SELECT IDCAPITOLO FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?") + sql.forUpdate(), {chapter});
    QStringList faults;
    for (const Move& m : moves) {
        if (m.aum - m.dim >= 0)
            continue;
        const ChapterFunds f = FundsOf(c, m.chapter);
        if (f.adjusted + m.aum - m.dim < f.used)
            faults << S("Capitolo %1/%2: la diminuzione di %3 supera la disponibilità di %4.")
                          .arg(f.cap, f.art, Euro(m.dim - m.aum), Euro(std::max<qint64>(f.adjusted - f.used, 0)));
    }
    if (!faults.isEmpty())
        c.refuse(S("La variazione %1/%2 non può essere contabilizzata.\n").arg(number).arg(year) + faults.join(QLatin1Char('\n')));
    for (const Move& m : moves) {
        CheckNotHeldByOthers(sql, S("CFCAPITOLIPEG"), LockKey({m.chapter}), c.sessionCode());
        sql.exec(S("UPDATE CFCAPITOLIPEG SET VARAUM = COALESCE(VARAUM, 0) + ?, VARDIM = COALESCE(VARDIM, 0) + ?, "
                   "VARAUMCAS = COALESCE(VARAUMCAS, 0) + ?, VARDIMCAS = COALESCE(VARDIMCAS, 0) + ?, TMSLOCK = ? WHERE IDCAPITOLO = ?"),
                 {m.aum, m.dim, m.aumCas, m.dimCas, NewLockStamp(), m.chapter});
    }
    // the shares: a centre or project the chapter had no share for gets one from the variation
    struct Share {
        QString table, column, aum, dim, insert;
    };
    const Share shares[] = {
        {S("CFPEGPERCDC"), S("CODCDC"), S("IMPVARAUM"), S("IMPVARDIM"),
         S("INSERT INTO CFPEGPERCDC (IDCAPITOLO, CODCDC, IMPSTA, IMPVARAUM, IMPVARDIM, TMSLOCK) VALUES (?, ?, 0, ?, ?, ?)")},
        {S("CFPEGPERPROGR"), S("IDPROGETTO"), S("VARAUM"), S("VARDIM"),
         S("INSERT INTO CFPEGPERPROGR (IDCAPITOLO, IDPROGETTO, IDPROGRAMMA, STANZINI, VARAUM, VARDIM, TMSLOCK) "
           "SELECT ?, IDPROGETTO, IDPROGRAMMA, 0, ?, ?, ? FROM CFPROGETTI WHERE IDPROGETTO = ?")},
    };
    for (const Share& s : shares) {
        const Detail d = s.table == S("CFPEGPERCDC") ? CdcDetail(k) : PrgDetail(k);
        QSqlQuery dq = sql.query(QStringLiteral("SELECT v.IDCAPITOLO, x.%1, COALESCE(x.VARAUM, 0), COALESCE(x.VARDIM, 0) FROM %2 x "
                                                "JOIN %3 v ON v.%4 = x.%4 WHERE v.ESER = ? AND v.%5 = ? ORDER BY x.%4, x.%6")
                                     .arg(s.column, d.table, k.table, k.id, k.number, d.number),
                                 {year, number});
        QList<QVariantList> rows;
        while (dq.next())
            rows << QVariantList{dq.value(0), dq.value(1), sign * dq.value(2).toLongLong(), sign * dq.value(3).toLongLong()};
        for (const QVariantList& r : rows) {
            const int changed = sql.exec(QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + ?, %3 = COALESCE(%3, 0) + ?, TMSLOCK = ? "
                                                        "WHERE IDCAPITOLO = ? AND %4 = ?")
                                             .arg(s.table, s.aum, s.dim, s.column),
                                         {r[2], r[3], NewLockStamp(), r[0], r[1]});
            if (changed == 0 && s.table == S("CFPEGPERCDC"))
                sql.exec(s.insert, {r[0], r[1], r[2], r[3], NewLockStamp()});
            else if (changed == 0)
                sql.exec(s.insert, {r[0], r[2], r[3], NewLockStamp(), r[1]});
        }
    }
}

// Writes `values` on every row of the variation (with a new stamp), keeping (`keep`) or releasing
// this session's lock of the rows.
void WriteHeader(CallContext& c, const VariationKind& k, const VariationState& v, const QVariantHash& values, bool keep)
{
    for (const VariationRow& r : v.rows) {
        QVariantHash h = values;
        h.insert(k.id, r.id);
        UpdateRow(c.sql(), *FindTable(k.table), {k.id}, h);
        if (keep) {
            const QString stamp = c.sql().scalar(QStringLiteral("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(k.table, k.id), {r.id}).toString();
            RecordLock(c.sql(), k.table, LockKey({r.id}), c.sessionCode(), stamp);
        }
        else
            ReleaseLock(c.sql(), k.table, LockKey({r.id}), c.sessionCode());
    }
}

QStringList ActTexts(const VariationKind& k)
{
    return k.budget ? QStringList{S("NUMDELIBERA"), S("DTADELIBERA"), S("ORGDELIBERA"), S("NUMDELIBCOR"), S("DTADELIBCOR")}
                    : QStringList{S("NUMDELIBERA"), S("DTADELIBERA")};
}

// "…Contab": records the act and, on an open variation that balances, applies its amounts; an
// executive one only takes the new act data. The variation lock stays with the session.
int PostVariation(CallContext& c, const VariationKind& k)
{
    const auto [year, number] = YearAndNumber(c, k);
    const VariationState v = HeldVariation(c, k, year, number);
    if (!v.reversed.isEmpty())
        return c.fail(S("La variazione %1/%2 è stornata: non si può contabilizzare.").arg(number).arg(year));
    QVariantHash act;
    for (const QString& col : ActTexts(k)) {
        const QString t = c.text(col).trimmed();
        act.insert(col, t.isEmpty() ? QVariant() : QVariant(t));
    }
    if (act.value(S("NUMDELIBERA")).isNull() || act.value(S("DTADELIBERA")).isNull() || (k.budget && act.value(S("ORGDELIBERA")).isNull()))
        return c.fail(k.budget ? S("Per contabilizzare la variazione servono l'atto, la data e l'organo deliberante.")
                               : S("Per contabilizzare la variazione servono l'atto e la data."));
    if (!v.executive()) {
        if (Balance(c, k) != 1)
            return 0;
        MoveAmounts(c, k, year, number, 1);
    }
    WriteHeader(c, k, v, act, true);
    c.setOutput(S("ESITO"), S("S"));
    return 1;
}

// The executive, unreversed variation under this session's lock, its amounts taken back.
VariationState TakeBack(CallContext& c, const VariationKind& k, qint64 year, qint64 number)
{
    VariationState v = HeldVariation(c, k, year, number);
    if (!v.executive())
        c.refuse(S("La variazione %1/%2 non è esecutiva.").arg(number).arg(year));
    if (!v.reversed.isEmpty())
        c.refuse(S("La variazione %1/%2 è già stornata.").arg(number).arg(year));
    MoveAmounts(c, k, year, number, -1);
    return v;
}

// "…ContabAnn": the amounts back and the act cleared; the variation lock is released.
int UndoPosting(CallContext& c, const VariationKind& k)
{
    const auto [year, number] = YearAndNumber(c, k);
    const VariationState v = TakeBack(c, k, year, number);
    QVariantHash cleared;
    for (const QString& col : ActTexts(k))
        cleared.insert(col, QVariant());
    WriteHeader(c, k, v, cleared, false);
    c.setOutput(S("ESITO"), S("S"));
    return 1;
}

// "…Storno": the amounts back at a date not before the act; the act stays, the variation lock is
// released. The act the form shows must still be the variation's.
int ReverseVariation(CallContext& c, const VariationKind& k)
{
    const auto [year, number] = YearAndNumber(c, k);
    const QString date = c.text(S("DTASTORNO"));
    if (date.isEmpty())
        return c.fail(S("La data di storno non è avvalorata"));
    const VariationState held = HeldVariation(c, k, year, number);
    if (held.executive() && (c.text(S("NUMDELIBERA")).trimmed() != held.actNumber || c.text(S("DTADELIBERA")) != held.actDate))
        return c.fail(S("L'atto della variazione %1/%2 è cambiato: aggiornare i dati.").arg(number).arg(year));
    if (held.executive() && date < held.actDate)
        return c.fail(S("La data di storno non può precedere la data dell'atto."));
    const VariationState v = TakeBack(c, k, year, number);
    WriteHeader(c, k, v, {{S("DTASTORNO"), date}}, false);
    return 1;
}

// "fnCFVarBilAvInsOrUpd": the surplus (types 1 to 4) or deficit (5) applied on a budget row, under
// the row's lock, which stays for the other types. It may take only what the year's figure of the
// type leaves after what the budget and the other unreversed variation rows already apply: the
// availability DISP of the summary view, with what this row applies now given back.
int ApplySurplus(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const std::optional<qint64> id = c.integer(S("IDVARBIL"));
    const std::optional<qint64> type = c.integer(S("CODTIPOAVDISAV"));
    if (!id)
        return c.fail(S("La riga della variazione non è indicata."));
    if (!type || *type < 1 || *type > 5)
        return c.fail(S("Il tipo di avanzo o disavanzo deve essere tra 1 e 5."));
    const qint64 amount = Cents(c, S("APPLI"));
    const auto [year, number] = HeldRow(c, BilKind(), *id);
    Q_UNUSED(number);
    if (amount > 0) {
        const qint64 left =
            sql.scalar(S("SELECT CAST(COALESCE(SUM(DISP), 0) AS BIGINT) FROM VWFRMCFDATIQUADRI WHERE ESER = ? AND CODTIPOAVDISAV = ?"), {year, *type})
                .toLongLong() +
            sql.scalar(S("SELECT CAST(COALESCE(SUM(APPLI), 0) AS BIGINT) FROM CFVARBILAV WHERE IDVARBIL = ? AND CODTIPOAVDISAV = ?"), {*id, *type})
                .toLongLong();
        if (amount > left)
            return c.fail(S("L'importo di %1 supera il disponibile di %2 per il tipo %3.")
                              .arg(Euro(amount), Euro(std::max<qint64>(left, 0)))
                              .arg(*type));
    }
    if (sql.exec(S("UPDATE CFVARBILAV SET APPLI = ? WHERE IDVARBIL = ? AND CODTIPOAVDISAV = ?"), {amount, *id, *type}) == 0)
        sql.exec(S("INSERT INTO CFVARBILAV (IDVARBIL, CODTIPOAVDISAV, APPLI) VALUES (?, ?, ?)"), {*id, *type, amount});
    return 1;
}

// "…AttoUpd": the act ids on every row of the variation under this session's lock, which stays; an
// empty id clears the act.
int UpdateActs(CallContext& c, const VariationKind& k)
{
    const auto [year, number] = YearAndNumber(c, k);
    const VariationState v = HeldVariation(c, k, year, number);
    QVariantHash acts;
    for (const QString& col : ActColumns(k)) {
        const QVariant act = c.value(col);
        if (!act.isNull() && !c.sql().exists(S("SELECT 1 FROM CFATTI WHERE IDATTO = ?"), {act}))
            return c.fail(S("L'atto %1 indicato per la variazione %2/%3 non esiste.").arg(act.toString()).arg(number).arg(year));
        acts.insert(col, act);
    }
    WriteHeader(c, k, v, acts, true);
    return 1;
}

// "fnCFVarBilPegPlurDel": the multi-year variations of ESER are the variations of the plan and of
// the budget on the later years of its multi-year budget (ESER + 1 to its last year). Those not
// posted go with their detail and surplus rows; posted ones stay, their amounts being on the
// chapters. Refused, naming the holder, when another session holds a row of one of them.
int DeleteMultiYearVariations(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("L'esercizio è obbligatorio."));
    SqlRunner& sql = c.sql();
    const qint64 last = *year + YearCount(sql) - 1;
    struct Open {
        const VariationKind* kind;
        qint64 id, year, number;
    };
    std::vector<Open> open;
    for (const VariationKind* k : {&PegKind(), &BilKind()}) {
        QSqlQuery q = sql.query(QStringLiteral("SELECT %1, ESER, %2 FROM %3 WHERE ESER > ? AND ESER <= ? AND DTADELIBERA IS NULL ORDER BY %1")
                                    .arg(k->id, k->number, k->table),
                                {*year, last});
        while (q.next())
            open.push_back({k, q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong()});
    }
    for (const Open& o : open) {
        try {
            CheckNotHeldByOthers(sql, o.kind->table, LockKey({o.id}), c.sessionCode());
        } catch (const Refusal& r) {
            c.refuse(S("La variazione %1 %2/%3 non si può cancellare. %4")
                         .arg(o.kind->budget ? S("di bilancio") : S("al P.E.G."))
                         .arg(o.number)
                         .arg(o.year)
                         .arg(r.message()));
        }
    }
    for (const Open& o : open)
        DeleteRowCascade(c, *o.kind, o.id);
    return 1;
}

// "fnCFVarBilDaRiacc": a new budget variation of ESER, dated DTAFIN, from the re-assessment of the
// residual items: the variations dated DTAINI to DTAFIN of the commitments and assessments of years
// before ESER not annulled, of their details and of their headers.
// - A decrease of a header carried into ESER (a re-imputation, which made the movement anew on a
//   chapter of ESER) increases that chapter's appropriation: the item is to be paid or collected on
//   the competence of ESER.
// - Every other change (a residue eliminated or raised, or carried to a later year) changes the cash
//   of the chapter of ESER with the same side, chapter and article (the same unit first), since the
//   cash of ESER pays and collects the residues too.
// - When the expenditure re-imputed exceeds the revenue re-imputed, the difference goes on the first
//   revenue chapter of ESER of the multi-year fund (FLFONDOPLUR), so that the variation balances;
//   without one it is left for the office to balance.
// Items whose chapter is not in ESER are left out; NUMVAR is "0" when nothing is to be varied.
int VariationFromReassessment(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("L'esercizio è obbligatorio."));
    const QVariant from = c.value(S("DTAINI")), to = c.value(S("DTAFIN"));
    if (from.isNull() || to.isNull())
        return c.fail(S("Bisogna specificare entrambe le date del riaccertamento."));
    if (from.toString() > to.toString())
        return c.fail(S("La data iniziale del riaccertamento non può seguire quella finale."));

    // the variations `x` of each kind with their signed change; a header's with its destination year
    // and the movement it made there (`newKey`)
    const auto byType = [](const char* amount) {
        return QStringLiteral("CASE WHEN (SELECT tv.FLTIPOVAR FROM CFTIPIVAR tv WHERE tv.IDTIPOVAR = x.IDTIPOVAR) = 'D' THEN -x.%1 ELSE x.%1 END")
            .arg(S(amount));
    };
    const struct {
        QString movements, key, table, date, change, newKey;
    } sources[] = {
        {S("CFIMPEGNI"), S("IDIMP"), S("CFSTORNIIMP"), S("DTAMOV"), byType("IMPVAR"), QString()},
        {S("CFIMPEGNI"), S("IDIMP"), S("CFSTORNIIMPTESTATA"), S("DTASTORNO"), byType("IMPSTORNO"), S("IDIMPNEW")},
        {S("CFACCERTAMENTI"), S("IDACC"), S("CFVARACC"), S("DTAMOV"),
         S("COALESCE(x.IMPAUMCOMP, 0) + COALESCE(x.IMPAUMRES, 0) - COALESCE(x.IMPDIMCOMP, 0) - COALESCE(x.IMPDIMRES, 0)"), QString()},
        {S("CFACCERTAMENTI"), S("IDACC"), S("CFVARACCTESTATA"), S("DTAVAR"), byType("IMPVAR"), S("IDACCNEW")},
    };
    QStringList parts;
    QVariantList values;
    for (const auto& src : sources) {
        const bool head = !src.newKey.isEmpty();
        // the same chapter of ESER (unit, item and centre too) first, then the same unit, then any
        parts << QStringLiteral("SELECT COALESCE((SELECT MIN(d.IDCAPITOLO) FROM CFCAPITOLIPEG d WHERE %9 AND %10), "
                                "(SELECT MIN(d.IDCAPITOLO) FROM CFCAPITOLIPEG d WHERE %9 AND d.UEB = o.UEB), "
                                "(SELECT MIN(d.IDCAPITOLO) FROM CFCAPITOLIPEG d WHERE %9)), %1, %2, %3 "
                                "FROM %4 x JOIN %5 i ON i.%6 = x.%6 JOIN CFCAPITOLIPEG o ON o.IDCAPITOLO = i.IDCAPITOLO%7 "
                                "WHERE i.ESER < ? AND i.DTAANN IS NULL AND x.%8 >= ? AND x.%8 <= ?")
                     .arg(head ? S("n.IDCAPITOLO") : S("CAST(NULL AS INTEGER)"), head ? S("x.ESERDEST") : S("CAST(NULL AS INTEGER)"), src.change,
                          src.table, src.movements, src.key,
                          head ? QStringLiteral(" LEFT JOIN %1 n ON n.%2 = x.%3").arg(src.movements, src.key, src.newKey) : QString(), src.date,
                          S("d.ESER = ? AND d.APP = o.APP AND d.CAP = o.CAP AND d.ART = o.ART"), budget::SameChapterSql(S("d"), S("o")));
        values << *year << *year << *year << *year << from << to;
    }
    struct Change {
        qint64 competence = 0, cash = 0;
    };
    std::map<qint64, Change> byChapter;
    QSqlQuery q = sql.query(parts.join(S(" UNION ALL ")), values);
    while (q.next()) {
        const qint64 change = q.value(3).toLongLong();
        if (!q.value(1).isNull() && q.value(2).toLongLong() == *year && change < 0)
            byChapter[q.value(1).toLongLong()].competence -= change;
        else if (!q.value(0).isNull())
            byChapter[q.value(0).toLongLong()].cash += change;
    }
    struct Row {
        qint64 chapter;
        QString app, ueb;
        Change change;
    };
    std::vector<Row> rows;
    qint64 spending = 0, revenue = 0;
    for (const auto& [chapter, change] : byChapter) {
        if (change.competence == 0 && change.cash == 0)
            continue;
        const auto ch = sql.firstRow(S("SELECT APP, UEB FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {chapter});
        rows.push_back({chapter, ch->at(0).toString(), ch->at(1).toString(), change});
        (rows.back().app == S("E") ? revenue : spending) += change.competence;
    }
    if (spending > revenue) {
        const auto fund = sql.firstRow(S("SELECT IDCAPITOLO, UEB FROM CFCAPITOLIPEG WHERE ESER = ? AND APP = 'E' AND COALESCE(FLFONDOPLUR, 'N') = 'S' "
                                         "ORDER BY CAP, ART, IDCAPITOLO LIMIT 1"),
                                       {*year});
        if (fund) {
            const qint64 id = fund->at(0).toLongLong();
            auto it = std::find_if(rows.begin(), rows.end(), [id](const Row& r) { return r.chapter == id; });
            if (it == rows.end())
                it = rows.insert(rows.end(), {id, S("E"), fund->at(1).toString(), {}});
            it->change.competence += spending - revenue;
        }
    }
    if (rows.empty()) {
        c.setOutput(S("NUMVAR"), S("0"));
        c.setOutput(S("ESITO"), S("S"));
        return 1;
    }
    const VariationKind& k = BilKind();
    CheckNotHeldByOthers(sql, k.table, QStringLiteral("*"), c.sessionCode());
    const qint64 number = NextNumber(sql, k, *year);
    for (const Row& r : rows) {
        const qint64 cash = r.change.cash;
        InsertVariationRow(c, k, *year, number,
                           {{k.date, to}, {S("APP"), r.app}, {S("UEB"), r.ueb.isEmpty() ? QVariant() : QVariant(r.ueb)}, {S("IDCAPITOLO"), r.chapter},
                            {S("VARAUM"), r.change.competence}, {S("VARDIM"), qint64(0)}, {S("VARAUMCAS"), std::max<qint64>(cash, 0)},
                            {S("VARDIMCAS"), std::max<qint64>(-cash, 0)}, {S("FLPROVV"), S("N")}});
    }
    c.setOutput(S("NUMVAR"), QString::number(number));
    c.setOutput(S("ESITO"), S("S"));
    return 1;
}

// "pkViewForm.fnCalcImportiCap": what the destinations of use put on the chapter, and what its
// commitments (expenditure) or assessments (revenue) hold with their variations, as the posting weighs
// a decrease against.
int ChapterAmounts(CallContext& c)
{
    const std::optional<qint64> id = c.integer(S("IDCAPITOLO"));
    if (!id)
        return c.fail(S("Il capitolo è obbligatorio."));
    const QVariant destined = c.sql().scalar(S("SELECT ") + DestinedSql(S("c")) + S(" FROM CFCAPITOLIPEG c WHERE c.IDCAPITOLO = ?"), {*id});
    if (destined.isNull())
        return c.fail(S("Il capitolo %1 non esiste.").arg(*id));
    c.setOutput(S("IMPDEST"), Amount::fromCents(destined.toLongLong()).toWireText());
    c.setOutput(S("IMPACC"), Amount::fromCents(FundsOf(c, *id).used).toWireText());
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
    ReplaceFunction(k.package, fn + S("Ins"), ins, [&k](CallContext& c) { return InsertChapterRow(c, k); });
    ReplaceFunction(k.package, fn + S("Upd"), upd, [&k](CallContext& c) {
        return UpdateChapterRow(c, k);
    }).underHeldLock();
    // the entity's own Del replaced; DelCasc deletes the same way
    ReplaceFunction(k.package, fn + S("Del"), { id, session }, [&k](CallContext& c) {
        return DeleteChapterRow(c, k);
    }).underHeldLock();
    RegisterFunction(k.package, fn + S("DelCasc"), { id, session }, [&k](CallContext& c) {
        return DeleteChapterRow(c, k);
    }).underHeldLock();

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

    RegisterFunction(k.package, fn + S("CicloRlkDph"), {year, number, session}, [&k](CallContext& c) { return LockVariation(c, k); });
    RegisterFunction(k.package, fn + S("CicloRls"), {year, number, session}, [&k](CallContext& c) { return ReleaseVariation(c, k); });
    RegisterFunction(k.package, fn + S("CicloDelCasc"), {year, number, session}, [&k](CallContext& c) { return DeleteVariation(c, k); })
        .underHeldLock(S("the variation lock"));

    std::vector<Param> act;
    for (const QString& col : ActTexts(k))
        act.push_back(col.startsWith(S("DTA")) ? In(col, ParamType::Date) : In(col));
    std::vector<Param> contab{year, number};
    contab.insert(contab.end(), act.begin(), act.end());
    contab.insert(contab.end(), {session, Out(S("ESITO"))});
    RegisterFunction(k.package, fn + S("Contab"), contab, [&k](CallContext& c) { return PostVariation(c, k); }).underHeldLock(S("the variation lock"));
    RegisterFunction(k.package, fn + S("ContabAnn"), {year, number, session, Out(S("ESITO"))}, [&k](CallContext& c) { return UndoPosting(c, k); })
        .underHeldLock(S("the variation lock"));
    std::vector<Param> storno{year, number};
    storno.insert(storno.end(), act.begin(), act.end());
    storno.insert(storno.end(), {In(S("DTASTORNO"), ParamType::Date), session});
    RegisterFunction(k.package, fn + S("Storno"), storno, [&k](CallContext& c) { return ReverseVariation(c, k); })
        .underHeldLock(S("the variation lock"));
    std::vector<Param> acts{year, number};
    for (const QString& act : ActColumns(k))
        acts.push_back(In(act, ParamType::Integer));
    acts.push_back(session);
    RegisterFunction(k.package, fn + S("AttoUpd"), acts, [&k](CallContext& c) { return UpdateActs(c, k); }).underHeldLock(S("the variation lock"));
}

} // namespace

void DeclareVariationFunctions(Module& m)
{
    DeclareKind(m, PegKind());
    DeclareKind(m, BilKind());
    RegisterFunction(S("pkGestVarBil"), S("fnCFVarBilAvInsOrUpd"),
                     {In(S("IDVARBIL"), ParamType::Integer), In(S("CODTIPOAVDISAV"), ParamType::Integer), In(S("APPLI"), ParamType::Amount),
                      SessionParam(S("CODSES")), In(S("FLCOMMIT"))},
                     ApplySurplus)
        .underHeldLock(S("the lock of the budget row (CFVARBIL), kept for the other types"));
    RegisterFunction(S("pkGestVarBil"), S("fnCFVarBilPegPlurDel"), {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES"))},
                     DeleteMultiYearVariations)
        .withoutLock(S("a year's open multi-year variations at once; a row another session holds is refused"));
    RegisterFunction(S("pkGestVarBil"), S("fnCFVarBilDaRiacc"),
                     {In(S("ESER"), ParamType::Integer), In(S("DTAINI"), ParamType::Date), In(S("DTAFIN"), ParamType::Date),
                      SessionParam(S("CODSES")), Out(S("NUMVAR")), Out(S("ESITO"))},
                     VariationFromReassessment);
    RegisterFunction(S("pkViewForm"), S("fnCalcImportiCap"),
                     {In(S("IDCAPITOLO"), ParamType::Integer), Out(S("IMPDEST"), ParamType::Amount), Out(S("IMPACC"), ParamType::Amount)},
                     ChapterAmounts);
}

} // namespace corvan::db
