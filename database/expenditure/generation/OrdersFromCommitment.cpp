// Payment orders from a commitment for a caller's own lines (OrdersFromCommitment.h).

#include "database/expenditure/generation/OrdersFromCommitment.h"

#include "core/base/Amount.h"
#include "core/base/Formats.h"
#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/expenditure/DetailWrites.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <map>

namespace corvan::db::generation {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
QVariant TextOrNull(const QString& t) { return t.isEmpty() ? NullValue() : QVariant(t); }

void Nested(CallContext& c, const char* package, const char* function, const QStringList& args, const OrderLine& line)
{
    const CallResult res = c.call(S(package), S(function), args);
    if (res.result < 1)
        c.refuse(S("%1: %2").arg(line.who, res.errDiag.isEmpty() ? res.warning : res.errDiag));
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

std::vector<MadeOrder> OrdersFromCommitment(CallContext& c, const QVariant& commitment, const QString& codGest, const std::vector<OrderLine>& lines,
                                            const QString& date, const QString& stamp)
{
    if (lines.empty())
        return {};
    SqlRunner& sql = c.sql();
    const QString ses = QString::number(c.sessionCode());
    const QString imp = commitment.toString();
    const QString staging = S("CFGENERALIQMAND");
    Nested(c, "PkGestSpeseImp", "fnCFGeneraLiqMandIns", {imp, ses}, lines.front());
    const Table& table = *FindTable(staging);
    std::vector<QVariantHash> details;
    std::vector<qint64> left;
    {
        QSqlQuery q = sql.query(S("SELECT * FROM CFGENERALIQMAND WHERE CODSES = ? AND IDIMP = ? ORDER BY NUMDETTIMP"), {c.sessionCode(), commitment});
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
            left.push_back(row.value(S("DISPLIQMAND")).toLongLong());
            details.push_back(row);
        }
    }
    // each line spends the first detail that still has its amount; the centres and acts of the lines
    // before the first that finds none are asked at once and judged in the lines' order
    std::vector<size_t> detailOf;
    std::map<QString, SqlRunner::Pending> centres, acts;
    size_t none = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        const OrderLine& line = lines[i];
        size_t d = 0;
        while (d < details.size() && left[d] < line.cents)
            ++d;
        if (d == details.size()) {
            none = i;
            break;
        }
        left[d] -= line.cents;
        detailOf.push_back(d);
        if (!line.act.isNull() && !acts.count(line.act.toString()))
            acts.emplace(line.act.toString(), sql.ask(S("SELECT 1 FROM CFATTI WHERE IDATTO = ?"), {line.act}));
        const QVariant centre = details[d].value(S("CODCDR"));
        if (!centre.isNull() && !centres.count(centre.toString()))
            centres.emplace(centre.toString(), details::AskCentre(sql, centre));
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const OrderLine& line = lines[i];
        if (i == none) {
            const auto head = sql.firstRow(S("SELECT NUMIMP, ESER FROM CFIMPEGNI WHERE IDIMP = ?"), {commitment});
            c.refuse(S("%1: l'impegno %2/%3 non ha più la disponibilità di %4.")
                         .arg(line.who, head ? head->at(0).toString() : imp, head ? head->at(1).toString() : QString(),
                              FormatCurrency(Amount::fromCents(line.cents))));
        }
        if (!line.act.isNull() && !acts.at(line.act.toString()).exists())
            c.refuse(S("%1: L'atto %2 non esiste.").arg(line.who, line.act.toString()));
        const QVariant centre = details[detailOf[i]].value(S("CODCDR"));
        if (!centre.isNull()) {
            try {
                details::CentreFrom(c, centre, centres.at(centre.toString()));
            } catch (const Refusal& e) {
                c.refuse(S("%1: %2").arg(line.who, e.message()));
            }
        }
    }
    // the staged details give way to one row per line, in the lines' order
    sql.exec(S("DELETE FROM CFGENERALIQMAND WHERE CODSES = ? AND IDIMP = ?"), {c.sessionCode(), commitment});
    qint64 id = ReserveIds(sql, staging, qint64(lines.size()));
    const qint64 firstId = id;
    RowInserts staged(sql, table);
    for (size_t i = 0; i < lines.size(); ++i) {
        const OrderLine& line = lines[i];
        QVariantHash v = details[detailOf[i]];
        v.insert(S("ID"), id++);
        v.insert(S("FLSELEZIONE"), S("S"));
        v.insert(S("IDCREDDEB"), line.creditor);
        if (!line.costCentre.isNull())
            v.insert(S("CODCDC"), line.costCentre);
        v.insert(S("IDATTODETTLIQMAND"), line.act);
        v.insert(S("OGGDETTLIQMAND"), TextOrNull(line.subject.trimmed().left(1000)));
        v.insert(S("IMPLIQMAND"), line.cents);
        if (const QVariant centre = v.value(S("CODCDR")); !centre.isNull()) {
            const details::Centre found = details::CentreFrom(c, centre, centres.at(centre.toString()));
            v.insert(S("NUMCDR"), found.numCdr);
            v.insert(S("CODRESP"), found.codResp);
        }
        staged.add(v);
    }
    staged.flush();
    Nested(c, "PkGestSpeseImp", "fnCFGenLiqMandDistintiInOrdine", {imp, date, ses, S("E")}, lines.front());
    // the order of each row, read before the confirmation clears the rows
    std::vector<MadeOrder> made(lines.size());
    {
        QSqlQuery q = sql.query(S("SELECT ID, IDMANDGEN FROM CFGENERALIQMAND WHERE CODSES = ? AND IDIMP = ?"), {c.sessionCode(), commitment});
        while (q.next()) {
            const qint64 at = q.value(0).toLongLong() - firstId;
            if (at >= 0 && at < qint64(made.size()))
                made[size_t(at)].id = q.value(1);
        }
    }
    Nested(c, "PkGestSpeseImp", "fnConfLiqMandDistinti", {S("E"), stamp, codGest, ses, S("?")}, lines.front());
    // the confirmed numbers, a few hundred orders at a time
    QHash<qint64, std::pair<QVariant, QVariant>> found;
    for (size_t at = 0; at < made.size(); at += 500) {
        const size_t n = std::min<size_t>(500, made.size() - at);
        QVariantList values;
        for (size_t k = 0; k < n; ++k)
            values << made[at + k].id;
        QSqlQuery q = sql.query(S("SELECT IDMAND, NUMMAND, ESER FROM CFMANDATI WHERE IDMAND IN (?%1)").arg(S(", ?").repeated(qsizetype(n) - 1)), values);
        while (q.next())
            found.insert(q.value(0).toLongLong(), {q.value(1), q.value(2)});
    }
    for (size_t i = 0; i < made.size(); ++i) {
        const auto head = found.constFind(made[i].id.toLongLong());
        if (made[i].id.isNull() || head == found.constEnd())
            c.refuse(S("%1: il mandato generato non si trova.").arg(lines[i].who));
        made[i].number = head->first;
        made[i].year = head->second;
    }
    return made;
}

} // namespace corvan::db::generation
