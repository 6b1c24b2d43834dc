// Payment orders from a commitment, or collection orders from an assessment, for a caller's own
// lines (OrdersFromCommitment.h).

#include "database/expenditure/generation/OrdersFromCommitment.h"

#include "values/Amount.h"
#include "values/Formats.h"
#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/expenditure/DetailWrites.h"
#include "database/expenditure/Generation.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <map>

namespace corvan::db {
// The revenue's generation from an assessment, one order per row in the rows' order.
const generation::Source& AssessmentInRowOrderSource();
}

namespace corvan::db::generation {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
QVariant TextOrNull(const QString& t) { return t.isEmpty() ? NullValue() : QVariant(t); }

void Nested(CallContext& c, const QString& package, const QString& function, const QStringList& args, const OrderLine& line)
{
    const CallResult res = c.call(package, function, args);
    if (res.result < 1)
        c.refuse(S("%1: %2").arg(line.who, res.errDiag.isEmpty() ? res.warning : res.errDiag));
}

// What differs between the sides: the source's staging, the calls that stage, generate in the rows'
// order and confirm, the movement's number, the orders' table and the refusals.
struct Side {
    bool revenue;
    const Source& source;
    QString package, fill, generate, confirm;
    QString movement, number;          // the source movement's table and number column
    QString generated;                 // the staging column of the order made of the row
    QString orders, orderKey, orderNumber;
    const char* nothingLeft;           // %1 the line, %2/%3 the movement, %4 the line's amount
    const char* noCreditor;            // a line without one is refused (null: the caller made sure)
    const char* notFound;
    QStringList generateArgs(const QString& movementId, const QString& date, const QString& ses) const
    {
        QStringList a{movementId, date, ses};
        if (!revenue)
            a << S("E");
        return a;
    }
    QStringList confirmArgs(const QString& stamp, const QString& codGest, const QString& destination, const QString& ses) const
    {
        if (revenue)
            return {QString(), stamp, codGest, QString(), destination, ses, S("?")};
        return {S("E"), stamp, codGest, ses, S("?")};
    }
};

const Side& SideOf(OrderSide side)
{
    static const Side expenditure{false, FromCommitmentInRowOrder(), S("PkGestSpeseImp"), S("fnCFGeneraLiqMandIns"), S("fnCFGenLiqMandDistintiInOrdine"),
                                  S("fnConfLiqMandDistinti"), S("CFIMPEGNI"), S("NUMIMP"), S("IDMANDGEN"), S("CFMANDATI"), S("IDMAND"), S("NUMMAND"),
                                  "%1: l'impegno %2/%3 non ha più la disponibilità di %4.", nullptr, "%1: il mandato generato non si trova."};
    static const Side revenue{true, AssessmentInRowOrderSource(), S("pkGestEntrateAcc"), S("FnCfGeneraRevIns"), S("FnCfGeneraRevDistinteInOrdine"),
                              S("fnConfRevDistinte"), S("CFACCERTAMENTI"), S("NUMACC"), S("IDREVGEN"), S("CFREVERSALI"), S("IDREV"), S("NUMREV"),
                              "%1: l'accertamento %2/%3 non ha più nulla da riscuotere.", "%1: manca il debitore.",
                              "%1: la reversale generata non si trova."};
    return side == OrderSide::Revenue ? revenue : expenditure;
}

} // namespace

QString OrderDateIn(int year)
{
    QDate d = QDate::currentDate();
    if (d.year() > year)
        d = QDate(year, 12, 31);
    else if (d.year() < year)
        d = QDate(year, 1, 1);
    return d.toString(S("dd/MM/yyyy"));
}

namespace {

// The session's staged details of the movement, as a row of each is written again.
std::vector<QVariantHash> StagedDetails(SqlRunner& sql, const Source& s, const Table& table, qint64 session, const QVariant& movement)
{
    std::vector<QVariantHash> details;
    QSqlQuery q = sql.query(S("SELECT * FROM %1 WHERE CODSES = ? AND %2 = ? ORDER BY %3").arg(s.staging, s.key, s.number), {session, movement});
    while (q.next()) {
        const QSqlRecord record = q.record();
        QVariantHash row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i).toUpper(), q.value(i));
        // a text of several languages as it is written: its versions joined
        for (const Column& column : table.columns()) {
            if (!column.multiLang())
                continue;
            QStringList versions{row.value(column.name).toString()};
            for (int v = 1; v <= 3; ++v)
                versions << row.take(S("%1__%2").arg(column.name).arg(v)).toString();
            while (versions.size() > 1 && versions.last().isEmpty())
                versions.removeLast();
            row.insert(column.name, versions.join(LangSeparator));
        }
        details.push_back(row);
    }
    return details;
}

} // namespace

std::vector<MadeOrder> OrdersFromMovement(CallContext& c, OrderSide orderSide, const QVariant& movement, const QString& codGest,
                                          const std::vector<OrderLine>& lines, const QString& date, const QString& stamp, const QString& destination)
{
    const Side& side = SideOf(orderSide);
    const Source& s = side.source;
    const Table& table = *FindTable(s.staging);
    SqlRunner& sql = c.sql();
    const QString ses = QString::number(c.sessionCode());
    const QString id = movement.toString();
    std::vector<MadeOrder> made(lines.size());
    // Passes over the lines, each one staging, one generation and one confirmation. A line that
    // raises its detail goes through a pass of its own, so that a refusal of its increase names it
    // as it names the first line of a pass for everything else; without increases, one pass.
    for (size_t from = 0; from < lines.size();) {
        // a line without a creditor is refused before its movement is read, the others in their turn
        if (side.noCreditor && lines[from].creditor.isNull())
            c.refuse(S(side.noCreditor).arg(lines[from].who));
        Nested(c, side.package, side.fill, {id, ses}, lines[from]);
        const std::vector<QVariantHash> details = StagedDetails(sql, s, table, c.sessionCode(), movement);
        std::vector<qint64> left;
        for (const QVariantHash& d : details)
            left.push_back(d.value(s.available).toLongLong());
        // each line spends the first detail that still has its amount (a source that raises its
        // details: the first that has anything, raised by what it lacks so that nothing is left of
        // it); the centres and acts of the pass's lines are asked at once and judged in the lines' order
        std::vector<size_t> detailOf;
        std::vector<qint64> availableTo;
        std::map<QString, SqlRunner::Pending> centres, acts;
        size_t none = lines.size(), to = lines.size();
        for (size_t i = from; i < to; ++i) {
            const OrderLine& line = lines[i];
            size_t d = 0;
            while (d < details.size() && (s.raisesAvailability ? left[d] <= 0 : left[d] < line.cents))
                ++d;
            if (d == details.size() || (side.noCreditor && line.creditor.isNull())) {
                none = i;
                to = std::max(i, from + 1);
                break;
            }
            if (left[d] < line.cents) {
                // the increase in a pass of its own
                if (i > from) {
                    to = i;
                    break;
                }
                to = from + 1;
            }
            availableTo.push_back(left[d]);
            left[d] = std::max<qint64>(left[d] - line.cents, 0);
            detailOf.push_back(d);
            if (!line.act.isNull() && !acts.count(line.act.toString()))
                acts.emplace(line.act.toString(), sql.ask(S("SELECT 1 FROM CFATTI WHERE IDATTO = ?"), {line.act}));
            const QVariant centre = details[d].value(S("CODCDR"));
            if (!centre.isNull() && !centres.count(centre.toString()))
                centres.emplace(centre.toString(), details::AskCentre(sql, centre));
        }
        for (size_t i = from; i < to; ++i) {
            const OrderLine& line = lines[i];
            if (i == none) {
                if (side.noCreditor && line.creditor.isNull())
                    c.refuse(S(side.noCreditor).arg(line.who));
                const auto head = sql.firstRow(S("SELECT %1, ESER FROM %2 WHERE %3 = ?").arg(side.number, side.movement, s.key), {movement});
                c.refuse(S(side.nothingLeft)
                             .arg(line.who, head ? head->at(0).toString() : id, head ? head->at(1).toString() : QString(),
                                  FormatCurrency(Amount::fromCents(line.cents))));
            }
            if (!line.act.isNull() && !acts.at(line.act.toString()).exists())
                c.refuse(S("%1: L'atto %2 non esiste.").arg(line.who, line.act.toString()));
            const QVariant centre = details[detailOf[i - from]].value(S("CODCDR"));
            if (!centre.isNull()) {
                try {
                    details::CentreFrom(c, centre, centres.at(centre.toString()));
                } catch (const Refusal& e) {
                    c.refuse(S("%1: %2").arg(line.who, e.message()));
                }
            }
        }
        // the staged details give way to one row per line, in the lines' order; a row of a source
        // that raises its details had what the lines before it left
        sql.exec(S("DELETE FROM %1 WHERE CODSES = ? AND %2 = ?").arg(s.staging, s.key), {c.sessionCode(), movement});
        qint64 next = ReserveIds(sql, s.staging, qint64(to - from));
        const qint64 firstId = next;
        RowInserts staged(sql, table);
        for (size_t i = from; i < to; ++i) {
            const OrderLine& line = lines[i];
            QVariantHash v = details[detailOf[i - from]];
            v.insert(S("ID"), next++);
            v.insert(S("FLSELEZIONE"), S("S"));
            v.insert(S("IDCREDDEB"), line.creditor);
            if (!line.costCentre.isNull())
                v.insert(S("CODCDC"), line.costCentre);
            v.insert(s.act, line.act);
            v.insert(s.subject, TextOrNull(line.subject.trimmed().left(1000)));
            v.insert(s.amount, line.cents);
            if (s.raisesAvailability)
                v.insert(s.available, availableTo[i - from]);
            if (const QVariant centre = v.value(S("CODCDR")); !centre.isNull()) {
                const details::Centre found = details::CentreFrom(c, centre, centres.at(centre.toString()));
                v.insert(S("NUMCDR"), found.numCdr);
                v.insert(S("CODRESP"), found.codResp);
            }
            staged.add(v);
        }
        staged.flush();
        Nested(c, side.package, side.generate, side.generateArgs(id, date, ses), lines[from]);
        // the order of each row, read before the confirmation clears the rows
        {
            QSqlQuery q = sql.query(S("SELECT ID, %1 FROM %2 WHERE CODSES = ? AND %3 = ?").arg(side.generated, s.staging, s.key),
                                    {c.sessionCode(), movement});
            while (q.next()) {
                const qint64 at = q.value(0).toLongLong() - firstId;
                if (at >= 0 && at < qint64(to - from))
                    made[from + size_t(at)].id = q.value(1);
            }
        }
        Nested(c, side.package, side.confirm, side.confirmArgs(stamp, codGest, destination, ses), lines[from]);
        from = to;
    }
    // the confirmed numbers, a few hundred orders at a time
    QHash<qint64, std::pair<QVariant, QVariant>> found;
    for (size_t at = 0; at < made.size(); at += 500) {
        const size_t n = std::min<size_t>(500, made.size() - at);
        QVariantList values;
        for (size_t k = 0; k < n; ++k)
            values << made[at + k].id;
        QSqlQuery q = sql.query(S("SELECT %1, %2, ESER FROM %3 WHERE %1 IN (?%4)")
                                    .arg(side.orderKey, side.orderNumber, side.orders, S(", ?").repeated(qsizetype(n) - 1)),
                                values);
        while (q.next())
            found.insert(q.value(0).toLongLong(), {q.value(1), q.value(2)});
    }
    for (size_t i = 0; i < made.size(); ++i) {
        const auto head = found.constFind(made[i].id.toLongLong());
        if (made[i].id.isNull() || head == found.constEnd())
            c.refuse(S(side.notFound).arg(lines[i].who));
        made[i].number = head->first;
        made[i].year = head->second;
    }
    return made;
}

std::vector<MadeOrder> OrdersFromCommitment(CallContext& c, const QVariant& commitment, const QString& codGest, const std::vector<OrderLine>& lines,
                                            const QString& date, const QString& stamp)
{
    return OrdersFromMovement(c, OrderSide::Expenditure, commitment, codGest, lines, date, stamp);
}

} // namespace corvan::db::generation
