#include "database/treasury/ReturnFiles.h"
#include "database/treasury/ReturnFileCalls.h"

#include "values/Formats.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/treasury/CashSides.h"
#include "database/treasury/OrderFlow.h"
#include "database/treasury/Staging.h"

#include <QDate>
#include <algorithm>
#include <map>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kKind = QStringLiteral("X");
const QString kTable = QStringLiteral("CTTRACRITORNO");
const QString kWholeTable = QStringLiteral("*");

// The words of a side that the recording's own messages do not have.
struct ReturnSide {
    const CashSide& side;
    const char* theOrder; // "Il mandato"
    const char* done;     // "già pagato"
};

const ReturnSide& SideOf(const QString& kind)
{
    static const ReturnSide payments{PaymentSide(), "Il mandato", "è già pagato"};
    static const ReturnSide collections{CollectionSide(), "La reversale", "è già riscosso"};
    return kind == QLatin1String("M") ? payments : collections;
}

// Digits only, of the whole field.
std::optional<qint64> Digits(const QString& field)
{
    if (field.isEmpty())
        return std::nullopt;
    for (QChar ch : field)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
    return field.toLongLong();
}

// YYYYMMDD as ISO text; empty when the field is not a date the schema keeps.
QString IsoDate(const QString& field)
{
    if (!Digits(field) || field.size() != 8)
        return QString();
    const QDate d = QDate::fromString(field, QStringLiteral("yyyyMMdd"));
    return d.isValid() && d.year() >= 1900 && d.year() <= 2100 ? d.toString(Qt::ISODate) : QString();
}

} // namespace

ReturnRecord ParseReturnRecord(const QString& line)
{
    ReturnRecord r;
    const auto field = [&line](int pos, int len) { return line.mid(pos - 1, len); };
    if (line.size() > ReturnRecordSize) {
        r.error = S("Record non valido: %1 caratteri, il record di ritorno ne ha %2.").arg(line.size()).arg(ReturnRecordSize);
        return r;
    }
    if (line.size() < ReturnRecordRequired) {
        r.error = S("Record non valido: %1 caratteri, ne servono almeno %2 (fino all'importo).").arg(line.size()).arg(ReturnRecordRequired);
        return r;
    }
    r.kind = field(1, 1);
    if (r.kind != QLatin1String("M") && r.kind != QLatin1String("R")) {
        r.error = S("Record non valido: tipo '%1' al posto di M (mandato) o R (reversale).").arg(r.kind);
        return r;
    }
    const auto number = [&](int pos, int len, const char* what) -> std::optional<qint64> {
        const std::optional<qint64> n = Digits(field(pos, len));
        if (!n && r.error.isEmpty())
            r.error = S("Record non valido: %1 '%2' non numerico.").arg(S(what), field(pos, len));
        return n;
    };
    const std::optional<qint64> year = number(2, 4, "esercizio");
    if (year)
        r.year = int(*year);
    r.number = number(6, 7, "numero dell'ordinativo");
    r.detail = number(13, 3, "numero del dettaglio");
    if (!r.error.isEmpty())
        return r;
    r.date = IsoDate(field(16, 8));
    if (r.date.isEmpty()) {
        r.error = S("Record non valido: data di pagamento o di riscossione '%1' errata.").arg(field(16, 8));
        return r;
    }
    r.cents = number(24, 15, "importo");
    if (!r.error.isEmpty())
        return r;
    if (!Amount::fromCents(*r.cents).withinLimit()) {
        r.error = S("Record non valido: importo %1.").arg(AmountBeyondLimitText(Amount::fromCents(*r.cents)));
        return r;
    }
    // the fields that follow are informative; a date that is there must be one
    r.body = field(39, 6).trimmed();
    const auto optionalDate = [&](int pos, const char* what, QString& out) {
        const QString f = field(pos, 8);
        if (f.trimmed().isEmpty())
            return;
        out = IsoDate(f);
        if (out.isEmpty() && r.error.isEmpty())
            r.error = S("Record non valido: %1 '%2' errata.").arg(S(what), f);
    };
    optionalDate(45, "data di emissione", r.issued);
    optionalDate(53, "data di riferimento", r.valueDate);
    r.reason = field(61, 5).trimmed();
    r.subject = field(66, 60).trimmed();
    r.act = field(126, 60).trimmed();
    return r;
}

namespace {

QVariant TextOrNull(const QString& s) { return s.isEmpty() ? NullValue() : QVariant(s); }
QVariant OrNull(const std::optional<qint64>& n) { return n ? QVariant(*n) : NullValue(); }

// The orders of the years a file names, by kind, year and number: one read per side and year.
class OrderIndex {
public:
    explicit OrderIndex(SqlRunner& sql)
        : m_sql(sql)
    {
    }

    std::optional<qint64> find(const ReturnSide& s, int year, qint64 number)
    {
        const QString yearKey = S("%1/%2").arg(S(s.side.orders)).arg(year);
        if (!m_years.contains(yearKey)) {
            m_years.insert(yearKey);
            QSqlQuery q = m_sql.query(S("SELECT %1, %2 FROM %3 WHERE ESER = ?").arg(S(s.side.orderKey), S(s.side.number), S(s.side.orders)), {year});
            while (q.next())
                m_ids.insert(key(s, year, q.value(1).toLongLong()), q.value(0).toLongLong());
        }
        const auto it = m_ids.constFind(key(s, year, number));
        return it == m_ids.constEnd() ? std::nullopt : std::optional<qint64>(*it);
    }

private:
    static QString key(const ReturnSide& s, int year, qint64 number) { return S("%1/%2/%3").arg(S(s.side.orders)).arg(year).arg(number); }

    SqlRunner& m_sql;
    QSet<QString> m_years;
    QHash<QString, qint64> m_ids;
};

// Whether a recorded electronic flow (its file written) issued the order to the treasurer: such an
// order reached the treasurer without a paper list, and its return is booked like a listed one's.
bool SentInRecordedFlow(SqlRunner& sql, const QString& kind, qint64 orderId)
{
    const OrderFlowKind* k = FlowKindOf(kind);
    if (!k)
        return false;
    return sql.firstRow(S("SELECT 1 FROM %1 h WHERE h.%2 = ? AND ").arg(S(k->orders), S(k->orderKey)) +
                            orderflow::SentIn(*k, S("'I', 'S'"), 0, S(" AND zf.CODSES = 0")),
                        {orderId})
        .has_value();
}

// One line of the file as it is booked: its record, the order it names and, when it is not booked, why.
struct Booking {
    ReturnRecord r;
    qint64 progressive = 0;
    std::optional<qint64> orderId;
    QString why;
};

// Why the record may not be booked on the detail it names (empty when it may): the detail as read,
// with what this booking recorded on it before.
QString Mismatch(SqlRunner& sql, const ReturnRecord& r, qint64 orderId, std::optional<CashDetail> d)
{
    const ReturnSide& s = SideOf(r.kind);
    const QVariant id = orderId, num = *r.detail;
    if (d && d->printed && !d->listed && SentInRecordedFlow(sql, r.kind, orderId))
        d->listed = true;
    const QString refusal = MovementRefusal(s.side, d, id, num, QDate::fromString(r.date, Qt::ISODate), r.cents, false);
    if (!refusal.isEmpty())
        return refusal;
    const qint64 left = d->amount - d->recorded;
    if (left <= 0)
        return S("Il dettaglio %1 %2 %3 %4.").arg(num.toString(), S(s.side.ofTheOrder), d->number, S(s.done));
    if (*r.cents != left)
        return S("L'importo %1 differisce da quanto resta %2 sul dettaglio %3 %4 %5: %6.")
            .arg(FormatCurrency(Amount::fromCents(*r.cents)), S(s.side.toDo), num.toString(), S(s.side.ofTheOrder), d->number,
                 FormatCurrency(Amount::fromCents(left)));
    return QString();
}

// Checks every line that names an existing order against its detail. The details of a batch of lines
// are read at once, one statement a side for all their orders; what an earlier line books on a detail
// counts for the later lines on it, as if each line were read after the one before it was written.
void CheckDetails(SqlRunner& sql, std::vector<Booking>& lines)
{
    constexpr size_t Batch = 2000;
    QHash<QString, qint64> booked; // by kind, order and detail
    const auto key = [](const QString& kind, qint64 order, qint64 detail) { return S("%1/%2/%3").arg(kind).arg(order).arg(detail); };
    for (size_t from = 0; from < lines.size(); from += Batch) {
        const size_t to = std::min(lines.size(), from + Batch);
        std::map<QString, QVariantList> orders; // by kind
        std::map<QString, QSet<qint64>> seen;
        for (size_t i = from; i < to; ++i)
            if (lines[i].why.isEmpty() && !seen[lines[i].r.kind].contains(*lines[i].orderId)) {
                seen[lines[i].r.kind].insert(*lines[i].orderId);
                orders[lines[i].r.kind] << *lines[i].orderId;
            }
        std::map<QString, SqlRunner::Pending> asked;
        for (const auto& [kind, ids] : orders)
            asked.emplace(kind, AskCashDetails(sql, SideOf(kind).side, ids));
        QHash<QString, QVariantList> details;
        for (const auto& [kind, answer] : asked)
            for (const QVariantList& row : answer.rows())
                details.insert(key(kind, row.at(8).toLongLong(), row.at(9).toLongLong()), row);
        for (size_t i = from; i < to; ++i) {
            Booking& b = lines[i];
            if (!b.why.isEmpty())
                continue;
            const QString k = key(b.r.kind, *b.orderId, *b.r.detail);
            const auto row = details.constFind(k);
            std::optional<CashDetail> d;
            if (row != details.constEnd()) {
                d = CashDetailFrom(*row);
                d->recorded += booked.value(k);
            }
            b.why = Mismatch(sql, b.r, *b.orderId, d);
            if (b.why.isEmpty())
                booked[k] += *b.r.cents;
        }
    }
}

// The session holds the table's lock (fnRLkTab), so that no other session books a return file meanwhile.
void RequireTableLock(CallContext& c)
{
    const std::optional<LockHolder> h = FindLock(c.sql(), kTable, kWholeTable);
    if (!h || h->session != c.sessionCode())
        c.refuse(S("La tabella %1 non è bloccata da questa sessione: ripetere la contabilizzazione.").arg(kTable));
}

int Book(CallContext& c)
{
    RequireTableLock(c);
    SqlRunner& sql = c.sql();
    // a hand recording on the same details waits, and is then checked against what this booked
    SerialiseMovements(sql, PaymentSide());
    SerialiseMovements(sql, CollectionSide());
    const qint64 session = c.sessionCode();
    QList<StagedLine> lines = ReadStagedLines(sql, kKind, session);
    // blank lines (the end of a file) are no records
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const StagedLine& l) { return l.whole().trimmed().isEmpty(); }), lines.end());
    if (lines.isEmpty())
        return c.fail(S("Non ci sono righe del tracciato di ritorno da contabilizzare: importare prima il file."));
    // as the single recording: nothing while another session holds a whole movements' table
    for (const CashSide* side : {&PaymentSide(), &CollectionSide()})
        CheckNotHeldByOthers(sql, S(side->movements), kWholeTable, session);
    // the results of this session's earlier booking give way to this one's
    sql.exec(S("DELETE FROM CTTRACRITORNO WHERE CODSES = ?"), {session});

    OrderIndex orders(sql);
    std::vector<Booking> bookings;
    bookings.reserve(size_t(lines.size()));
    for (const StagedLine& line : lines) {
        Booking b{ParseReturnRecord(line.whole()), line.num + 1, std::nullopt, QString()};
        b.why = b.r.error;
        if (b.why.isEmpty()) {
            const ReturnSide& s = SideOf(b.r.kind);
            b.orderId = orders.find(s, *b.r.year, *b.r.number);
            if (!b.orderId)
                b.why = S("%1 n. %2/%3 non esiste.").arg(S(s.theOrder)).arg(*b.r.number).arg(*b.r.year);
        }
        bookings.push_back(std::move(b));
    }
    CheckDetails(sql, bookings);

    // the keys taken at once, as one by one they would have come
    std::map<const CashSide*, qint64> movementKeys;
    for (const Booking& b : bookings)
        if (b.why.isEmpty())
            ++movementKeys[&SideOf(b.r.kind).side];
    for (auto& [side, next] : movementKeys)
        next = ReserveIds(sql, S(side->movements), next);
    qint64 resultKey = ReserveIds(sql, kTable, qint64(bookings.size()));

    // the rows written together, many to a statement
    std::map<const CashSide*, RowInserts> movements;
    for (const auto& [side, unused] : movementKeys)
        movements.emplace(side, RowInserts(sql, *FindTable(S(side->movements))));
    RowInserts results(sql, *FindTable(kTable));
    qsizetype booked = 0;
    for (const Booking& b : bookings) {
        const ReturnRecord& r = b.r;
        if (b.why.isEmpty()) {
            ++booked;
            const CashSide& side = SideOf(r.kind).side;
            movements.at(&side).add(MovementRow(side, movementKeys[&side]++, *b.orderId, *r.detail, r.date, *r.cents,
                                                S("Tracciato di ritorno, riga %1").arg(b.progressive), session));
        }
        results.add(
                  {{S("IDTRACRITORNO"), resultKey++},
                   {S("NUMPROG"), b.progressive},
                   {S("TIPO"), TextOrNull(r.kind)},
                   {S("ESER"), r.year ? QVariant(*r.year) : NullValue()},
                   {S("NUMMOV"), OrNull(r.number)},
                   {S("DETTMOV"), OrNull(r.detail)},
                   {S("DTAPAGRISC"), TextOrNull(r.date)},
                   {S("IMPPAGRISC"), OrNull(r.cents)},
                   {S("ENTE"), TextOrNull(r.body)},
                   {S("DTAEMIS"), TextOrNull(r.issued)},
                   {S("CREDDEB"), TextOrNull(r.subject)},
                   {S("CODCAUSALE"), TextOrNull(r.reason)},
                   {S("DTARIF"), TextOrNull(r.valueDate)},
                   {S("DESLIBERA"), TextOrNull(r.act)},
                   {S("IDMOV"), OrNull(b.orderId)},
                   {S("FLCONTAB"), b.why.isEmpty() ? S("S") : S("N")},
                   {S("DESMOTIVO"), TextOrNull(b.why)},
                   {S("CODSES"), session}});
    }
    for (auto& [side, rows] : movements)
        rows.flush();
    results.flush();
    // every record is listed, booked or with the reason why not
    return c.succeed(RecordsBookedNote(lines.size(), booked));
}

} // namespace

void DeclareReturnFiles(Module& m)
{
    // One row per line of the last return file each session booked: the record as read, whether it
    // was booked (FLCONTAB) and, when not, why (DESMOTIVO). IDMOV is the order's id.
    Table& t = Columns(m.table(kTable), S("*IDTRACRITORNO:i NUMPROG:i TIPO:t1 ESER:i NUMMOV:i DETTMOV:i DTAPAGRISC:d IMPPAGRISC:a ENTE:t6 "
                                           "DTAEMIS:d CREDDEB:t60 CODCAUSALE:t5 DTARIF:d DESLIBERA:t60 IDMOV:i FLCONTAB:f DESMOTIVO:t500"))
                   .lockStamp(S("CODSES"))
                   .index({S("CODSES"), S("FLCONTAB"), S("NUMPROG")});
    DeclareTableSequence(t, S("IDTRACRITORNO"));
    m.view(S("VWFRMCTTRACRITORNO"), S("SELECT IDTRACRITORNO, NUMPROG, TIPO, ESER, NUMMOV, DETTMOV, DTAPAGRISC, IMPPAGRISC, ENTE, DTAEMIS, "
                                      "CREDDEB, CODCAUSALE, DTARIF, DESLIBERA, IDMOV, FLCONTAB, DESMOTIVO, CODSES, TMSLOCK FROM CTTRACRITORNO"));

    const QString pk = S("pkTracRitorno");
    RegisterFunction(pk, S("fnCTTracciatiIns"), {In(S("TRACCIATO")), In(S("NUMRIGA"), ParamType::Integer), SessionParam(S("CODSES"))},
                     [](CallContext& c) {
                         const std::optional<qint64> number = c.integer(S("NUMRIGA"));
                         if (!number || *number < 0)
                             return c.fail(S("Numero di riga del tracciato mancante o negativo."));
                         StageImportedLine(c.sql(), kKind, c.sessionCode(), *number, c.text(S("TRACCIATO")));
                         return 1;
                     });
    RegisterFunction(pk, S("fnCTTracciatiInsRighe"),
                     {In(S("TRACCIATI")), In(S("LUNGHEZZE")), In(S("NUMRIGA"), ParamType::Integer), SessionParam(S("CODSES"))},
                     [](CallContext& c) { return StageCalledLines(c, kKind); });
    Register<sf::fnContabPagInc>([](CallContext& c) { return Book(c); });
    Register<sf::fnChiusuraForm>([](CallContext& c) {
        ClearStaged(c.sql(), kKind, c.sessionCode());
        ReleaseLock(c.sql(), kTable, kWholeTable, c.sessionCode());
        return 1;
    });
}

} // namespace corvan::db
