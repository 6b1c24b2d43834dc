// The quota chapters of many instalments at once: the assignment of a year's instalments of a loan and
// the duplication of a year's links into the following year. Instalments whose quota has an order
// are never touched.

#include "database/loans/LoansDatabase.h"

#include "database/economic/cost_centres/SplitKinds.h"

#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

#include <QSqlQuery>
#include <vector>

namespace corvan::db::loans {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The eight parts of an assignment, capital and interest in turn for chapter, commitment, cost
// centre and destination of use: the column of each quota and the argument's name.
struct Part {
    const char* flag;
    const char* value;
    const char* column;
    bool interest;
};
const Part kParts[] = {{"FLCAPQC", "IDCAPQC", "IDCAPQUOTACAPIT", false},   {"FLCAPQI", "IDCAPQI", "IDCAPQUOTAINTER", true},
                       {"FLIMPQC", "IDIMPQC", "IDIMPQUOTACAPIT", false},   {"FLIMPQI", "IDIMPQI", "IDIMPQUOTAINTER", true},
                       {"FLCDCQC", "CODCDCQC", "CODCDCQUOTACAPIT", false}, {"FLCDCQI", "CODCDCQI", "CODCDCQUOTAINTER", true},
                       {"FLDESTQC", "IDDESTQC", "IDDESTUSOQUCAPIT", false}, {"FLDESTQI", "IDDESTQI", "IDDESTUSOQUINTER", true}};

bool Flagged(CallContext& c, const Part& p) { return c.text(S(p.flag)).trimmed().toUpper() == QLatin1String("S"); }

// A chapter of the year's expenditure side, a commitment of the year or earlier (on that chapter
// when one is given with it).
void CheckYearChapter(CallContext& c, const QVariant& chapter, const QVariant& commitment, int year)
{
    SqlRunner& sql = c.sql();
    if (!chapter.isNull() && !sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ? AND APP = 'S' AND ESER = ?"), {chapter, year}))
        c.refuse(S("Il capitolo %1 non è un capitolo di spesa dell'esercizio %2.").arg(chapter.toString()).arg(year));
    if (commitment.isNull())
        return;
    const auto imp = sql.firstRow(S("SELECT IDCAPITOLO, ESER FROM CFIMPEGNI WHERE IDIMP = ?"), {commitment});
    if (!imp || imp->at(1).toInt() > year)
        c.refuse(S("L'impegno %1 non è un impegno dell'esercizio %2 o precedente.").arg(commitment.toString()).arg(year));
    if (!chapter.isNull() && imp->at(0).toString() != chapter.toString())
        c.refuse(S("L'impegno %1 non è sul capitolo indicato.").arg(commitment.toString()));
}

// fnMUMandMutuiAssegnaCI: for the loan's instalments falling due in the year, the parts flagged "S"
// take their value (an empty value removes it). An interest quota without assignments gets one of
// the whole quota when its chapter is assigned; removing the interest chapter removes its assignments.
int Assign(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QString position = c.text(S("POSIZIONE")).trimmed();
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("Indicare l'esercizio."));
    if (!sql.exists(S("SELECT 1 FROM MUANAGRMUTUI WHERE POSIZIONE = ?"), {position}))
        return c.fail(S("La posizione %1 non esiste.").arg(position));
    CheckNotHeldByOthers(sql, kLoans, LockKey({position}), c.sessionCode());
    const auto value = [&](const Part& p) { return c.value(S(p.value)); };
    CheckYearChapter(c, Flagged(c, kParts[0]) ? value(kParts[0]) : QVariant(), Flagged(c, kParts[2]) ? value(kParts[2]) : QVariant(), int(*year));
    CheckYearChapter(c, Flagged(c, kParts[1]) ? value(kParts[1]) : QVariant(), Flagged(c, kParts[3]) ? value(kParts[3]) : QVariant(), int(*year));
    const QString from = S("%1-01-01").arg(*year), to = S("%1-12-31").arg(*year);
    QStringList capital, interest;
    QVariantList capitalValues, interestValues;
    for (const Part& p : kParts) {
        if (!Flagged(c, p))
            continue;
        (p.interest ? interest : capital) << S("%1 = ?").arg(S(p.column));
        (p.interest ? interestValues : capitalValues) << value(p);
    }
    if (!capital.isEmpty())
        sql.exec(S("UPDATE MUPIANIAMMORT SET %1, CODSES = ? WHERE POSIZIONE = ? AND DTASCADRATA BETWEEN ? AND ? AND IDMANDQUOTACAPIT IS NULL")
                     .arg(capital.join(S(", "))),
                 capitalValues + QVariantList{c.sessionCode(), position, from, to});
    if (interest.isEmpty())
        return 1;
    const QString due = S("SELECT p.NUMRATA FROM MUPIANIAMMORT p WHERE p.POSIZIONE = ? AND p.DTASCADRATA BETWEEN ? AND ?");
    const bool chapterRemoved = Flagged(c, kParts[1]) && value(kParts[1]).isNull();
    if (chapterRemoved) {
        sql.exec(S("DELETE FROM MUMANDMUTUI WHERE POSIZIONE = ? AND IDMANDQUOTAINTER IS NULL AND NUMRATA IN (%1)").arg(due),
                 {position, position, from, to});
        return 1;
    }
    sql.exec(S("UPDATE MUMANDMUTUI SET %1, CODSES = ? WHERE POSIZIONE = ? AND IDMANDQUOTAINTER IS NULL AND NUMRATA IN (%2)")
                 .arg(interest.join(S(", ")), due),
             interestValues + QVariantList{c.sessionCode(), position, position, from, to});
    if (!Flagged(c, kParts[1]))
        return 1;
    // instalments without an interest assignment get one of the whole quota
    QSqlQuery q = sql.query(S("SELECT p.NUMRATA, p.IMPQUOTAINTER FROM MUPIANIAMMORT p WHERE p.POSIZIONE = ? AND p.DTASCADRATA BETWEEN ? AND ? "
                              "AND COALESCE(p.IMPQUOTAINTER, 0) > 0 AND NOT EXISTS (SELECT 1 FROM MUMANDMUTUI m WHERE m.POSIZIONE = p.POSIZIONE "
                              "AND m.NUMRATA = p.NUMRATA) ORDER BY p.NUMRATA"),
                            {position, from, to});
    std::vector<std::pair<qint64, qint64>> missing;
    while (q.next())
        missing.emplace_back(q.value(0).toLongLong(), q.value(1).toLongLong());
    const Table& table = *FindTable(kInterest);
    for (const auto& [number, amount] : missing) {
        QVariantHash row{{S("IDMANDMUTUO"), c.nextId(kInterest)}, {S("POSIZIONE"), position}, {S("NUMRATA"), number},
                         {S("IMPCAPQUOTAINTER"), amount}, {S("CODSES"), c.sessionCode()}};
        for (const Part& p : kParts)
            if (p.interest && Flagged(c, p))
                row.insert(S(p.column), value(p));
        InsertRow(sql, table, row);
    }
    return 1;
}

void RequireLoanTableHeld(CallContext& c)
{
    const std::optional<LockHolder> h = FindLock(c.sql(), kLoans, S("*"));
    if (!h || h->session != c.sessionCode())
        c.refuse(S("La tabella dei mutui non è bloccata da questa sessione."));
}

// fnMUMandMutuiDuplicaCap: "N" carries each loan's links of the year onto its instalments of the
// next (the k-th instalment due in the year onto the k-th due in the next), each chapter becoming
// the next year's chapter of the same chapter, article and unit, the commitments left out; "C"
// removes the links of the next year's instalments. Quotas with an order stay as they are.
int DuplicateChapters(CallContext& c)
{
    SqlRunner& sql = c.sql();
    RequireLoanTableHeld(c);
    const std::optional<qint64> year = c.integer(S("ESER"));
    const QString option = c.text(S("OPZIONE")).trimmed().toUpper();
    if (!year)
        return c.fail(S("Indicare l'esercizio."));
    if (option != QLatin1String("N") && option != QLatin1String("C"))
        return c.fail(S("Opzione non valida: '%1' (N riporta, C cancella).").arg(option));
    const QString nextFrom = S("%1-01-01").arg(*year + 1), nextTo = S("%1-12-31").arg(*year + 1);
    if (option == QLatin1String("C")) {
        sql.exec(S("UPDATE MUPIANIAMMORT SET IDCAPQUOTACAPIT = NULL, IDIMPQUOTACAPIT = NULL, CODCDCQUOTACAPIT = NULL, IDDESTUSOQUCAPIT = NULL, CODSES = ? "
                   "WHERE DTASCADRATA BETWEEN ? AND ? AND IDMANDQUOTACAPIT IS NULL"),
                 {c.sessionCode(), nextFrom, nextTo});
        sql.exec(S("DELETE FROM MUMANDMUTUI WHERE IDMANDQUOTAINTER IS NULL AND EXISTS (SELECT 1 FROM MUPIANIAMMORT p WHERE p.POSIZIONE = MUMANDMUTUI.POSIZIONE "
                   "AND p.NUMRATA = MUMANDMUTUI.NUMRATA AND p.DTASCADRATA BETWEEN ? AND ?)"),
                 {nextFrom, nextTo});
        return 1;
    }
    // the next year's chapter of each chapter
    const QString nextChapter = S("(SELECT n.IDCAPITOLO FROM CFCAPITOLIPEG o JOIN CFCAPITOLIPEG n ON n.APP = o.APP AND n.CAP = o.CAP AND n.ART = o.ART "
                                  "AND COALESCE(n.UEB, '') = COALESCE(o.UEB, '') AND n.ESER = o.ESER + 1 WHERE o.IDCAPITOLO = %1 LIMIT 1)");
    QHash<QString, std::vector<qint64>> thisYear, nextYear;
    QSqlQuery q = sql.query(S("SELECT POSIZIONE, NUMRATA, SUBSTR(DTASCADRATA, 1, 4) FROM MUPIANIAMMORT WHERE DTASCADRATA BETWEEN ? AND ? "
                              "ORDER BY POSIZIONE, DTASCADRATA, NUMRATA"),
                            {S("%1-01-01").arg(*year), nextTo});
    while (q.next())
        (q.value(2).toInt() == *year ? thisYear : nextYear)[q.value(0).toString()].push_back(q.value(1).toLongLong());
    const Table& table = *FindTable(kInterest);
    for (auto it = thisYear.cbegin(); it != thisYear.cend(); ++it) {
        const std::vector<qint64>& from = it.value();
        const std::vector<qint64> to = nextYear.value(it.key());
        for (size_t k = 0; k < from.size() && k < to.size(); ++k) {
            const QVariantList pair{it.key(), from[k]};
            sql.exec(S("UPDATE MUPIANIAMMORT SET IDCAPQUOTACAPIT = (SELECT %1 FROM MUPIANIAMMORT s WHERE s.POSIZIONE = ? AND s.NUMRATA = ?), "
                       "CODCDCQUOTACAPIT = (SELECT s.CODCDCQUOTACAPIT FROM MUPIANIAMMORT s WHERE s.POSIZIONE = ? AND s.NUMRATA = ?), "
                       "IDDESTUSOQUCAPIT = (SELECT s.IDDESTUSOQUCAPIT FROM MUPIANIAMMORT s WHERE s.POSIZIONE = ? AND s.NUMRATA = ?), "
                       "IDIMPQUOTACAPIT = NULL, CODSES = ? WHERE POSIZIONE = ? AND NUMRATA = ? AND IDMANDQUOTACAPIT IS NULL "
                       "AND EXISTS (SELECT 1 FROM MUPIANIAMMORT s WHERE s.POSIZIONE = ? AND s.NUMRATA = ? AND s.IDCAPQUOTACAPIT IS NOT NULL)")
                         .arg(nextChapter.arg(S("s.IDCAPQUOTACAPIT"))),
                     pair + pair + pair + QVariantList{c.sessionCode(), it.key(), to[k]} + pair);
            // the interest assignments: the next instalment's unordered ones give way to the copies
            if (!sql.exists(S("SELECT 1 FROM MUMANDMUTUI WHERE POSIZIONE = ? AND NUMRATA = ?"), pair))
                continue;
            if (sql.exists(S("SELECT 1 FROM MUMANDMUTUI WHERE POSIZIONE = ? AND NUMRATA = ? AND IDMANDQUOTAINTER IS NOT NULL"), {it.key(), to[k]}))
                continue;
            sql.exec(S("DELETE FROM MUMANDMUTUI WHERE POSIZIONE = ? AND NUMRATA = ?"), {it.key(), to[k]});
            const qint64 quota = sql.scalar(S("SELECT COALESCE(IMPQUOTAINTER, 0) FROM MUPIANIAMMORT WHERE POSIZIONE = ? AND NUMRATA = ?"),
                                            {it.key(), to[k]})
                                     .toLongLong();
            QSqlQuery r = sql.query(S("SELECT %1, CODCDCQUOTAINTER, IDDESTUSOQUINTER, IMPCAPQUOTAINTER FROM MUMANDMUTUI m WHERE POSIZIONE = ? "
                                      "AND NUMRATA = ? ORDER BY IDMANDMUTUO")
                                        .arg(nextChapter.arg(S("m.IDCAPQUOTAINTER"))),
                                    pair);
            std::vector<QVariantHash> copies;
            qint64 left = quota;
            while (r.next()) {
                const qint64 amount = std::min(left, r.value(3).toLongLong());
                left -= amount;
                copies.push_back({{S("POSIZIONE"), it.key()}, {S("NUMRATA"), to[k]}, {S("IDCAPQUOTAINTER"), r.value(0)},
                                  {S("CODCDCQUOTAINTER"), r.value(1)}, {S("IDDESTUSOQUINTER"), r.value(2)}, {S("IMPCAPQUOTAINTER"), amount},
                                  {S("CODSES"), c.sessionCode()}});
            }
            // the next instalment's interest is shared as the year's was, the last part taking the rest
            if (!copies.empty())
                copies.back()[S("IMPCAPQUOTAINTER")] = copies.back().value(S("IMPCAPQUOTAINTER")).toLongLong() + left;
            for (QVariantHash& row : copies) {
                if (row.value(S("IDCAPQUOTAINTER")).isNull() || row.value(S("IMPCAPQUOTAINTER")).toLongLong() <= 0)
                    continue;
                row.insert(S("IDMANDMUTUO"), c.nextId(kInterest));
                InsertRow(sql, table, row);
            }
        }
    }
    return 1;
}

// fnDuplicaCdcZorak: from the due date on, each instalment without a breakdown over the sibling
// product's centres takes that of the loan's last instalment before the date, shared out on its own
// capital quota. The output counts the instalments given one.
int DuplicateSiblingCentres(CallContext& c)
{
    SqlRunner& sql = c.sql();
    RequireLoanTableHeld(c);
    if (c.isNull(S("DTASCADRATA")))
        return c.fail(S("Indicare la data di scadenza."));
    const QVariant date = c.value(S("DTASCADRATA"));
    const cdc::Register& r = cdc::Sibling();
    if (!FindTable(r.header))
        return c.fail(S("I centri di costo Zorak non sono gestiti da questo ente."));
    struct Copy {
        QString position;
        qint64 source;
    };
    std::vector<Copy> loans;
    {
        QSqlQuery q = sql.query(S("SELECT p.POSIZIONE, (SELECT h.IDFINPERCDCZORAK FROM CFFINPERCDCZORAK h JOIN MUPIANIAMMORT s ON s.POSIZIONE = h.POSIZIONE "
                                  "AND s.NUMRATA = h.NUMRATA WHERE h.POSIZIONE = p.POSIZIONE AND s.DTASCADRATA < ? ORDER BY s.DTASCADRATA DESC, s.NUMRATA DESC "
                                  "LIMIT 1) FROM MUANAGRMUTUI p ORDER BY p.POSIZIONE"),
                                {date});
        while (q.next())
            if (!q.value(1).isNull())
                loans.push_back({q.value(0).toString(), q.value(1).toLongLong()});
    }
    int copied = 0;
    for (const Copy& l : loans) {
        const std::optional<cdc::Split> from = cdc::ReadSplit(sql, r, l.source);
        if (!from || from->rows.empty())
            continue;
        QSqlQuery q = sql.query(S("SELECT p.NUMRATA, COALESCE(p.IMPQUOTACAPIT, 0) FROM MUPIANIAMMORT p WHERE p.POSIZIONE = ? AND p.DTASCADRATA >= ? "
                                  "AND NOT EXISTS (SELECT 1 FROM CFFINPERCDCZORAK h WHERE h.POSIZIONE = p.POSIZIONE AND h.NUMRATA = p.NUMRATA) "
                                  "ORDER BY p.NUMRATA"),
                                {l.position, date});
        std::vector<std::pair<qint64, qint64>> targets;
        while (q.next())
            targets.emplace_back(q.value(0).toLongLong(), q.value(1).toLongLong());
        for (const auto& [number, total] : targets) {
            if (total <= 0)
                continue;
            cdc::CopySplit(c, r, *from, {{S("POSIZIONE"), l.position}, {S("NUMRATA"), number}}, total);
            ++copied;
        }
    }
    c.setOutput(S("ESITO"), QString::number(copied));
    return 1;
}

} // namespace

void RegisterBulkFunctions()
{
    std::vector<Param> assign{In(S("POSIZIONE")), In(S("ESER"), ParamType::Integer)};
    for (const Part& p : kParts) {
        assign.push_back(In(S(p.flag)));
        const bool code = QLatin1String(p.value).startsWith(QLatin1String("CODCDC"));
        assign.push_back(In(S(p.value), code ? ParamType::Text : ParamType::Integer));
    }
    assign.push_back(SessionParam());
    RegisterFunction(kPackage, S("fnMUMandMutuiAssegnaCI"), assign, Assign);
    RegisterFunction(kPackage, S("fnDuplicaCdcZorak"), {In(S("DTASCADRATA"), ParamType::Date), SessionParam(), Out(S("ESITO"))},
                     DuplicateSiblingCentres);
    RegisterFunction(kPackage, S("fnMUMandMutuiDuplicaCap"), {In(S("ESER"), ParamType::Integer), In(S("OPZIONE")), SessionParam()}, DuplicateChapters);
}

} // namespace corvan::db::loans
