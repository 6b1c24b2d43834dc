// The generation of a year's commitments from the multi-year plan: the session holds the year's rows
// not yet generated (those no other live session holds and no other session has locked), marks the
// ones chosen, finds for each the year's management-plan chapter of its UEB, chapter and article,
// and makes one commitment with its details of each chosen row that found one, numbered as the
// commitment wizard numbers them, in one transaction. The release lets the rows go.

#include "database/expenditure/MultiYear.h"

#include "database/booking/MovementBooking.h"
#include "database/budget/structure/ChapterCover.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/expenditure/CommitmentNumbering.h"
#include "values/Formats.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace corvan::db {

namespace {

using namespace multiyear;
QString S(const char* s) { return QString::fromUtf8(s); }

std::optional<qint64> RequireYear(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        c.refuse(S("L'esercizio della generazione è obbligatorio."));
    return year;
}

// The stamp is not compared: the hold is of the year's rows, not of a row the form read (the form
// sends an empty one).
int Hold(CallContext& c)
{
    const qint64 year = *RequireYear(c);
    SqlRunner& sql = c.sql();
    // queues with the locks of the plans, so that a plan is either locked or held, never both
    const LockCheck whole(sql, kPlan, S("*"));
    whole.refuseHeldByOthers(c.sessionCode());
    const QString live = LiveSince(sql);
    sql.exec(S("UPDATE CFIMPEGNIPLUR SET CODSES = ?, FLSELIMPPLUR = 'N', IDCAPITOLO = NULL "
               "WHERE ESER = ? AND IDIMPGEN IS NULL AND (CODSES IS NULL OR CODSES = ? OR CODSES NOT IN (") +
                 LiveSessionsSql() +
                 S(")) AND NOT EXISTS (SELECT 1 FROM CFLOCKS l JOIN CFSESSIONI s ON s.CODSESSIONE = l.CODSESSIONE "
                   "WHERE l.TABELLA = ? AND l.CHIAVE = CAST(CFIMPEGNIPLUR.NUMRIF AS VARCHAR(20)) AND l.CODSESSIONE <> ? "
                   "AND s.DTAFINE IS NULL AND s.DTAULTIMO >= ?)"),
             {c.sessionCode(), year, c.sessionCode(), live, kPlan, c.sessionCode(), live});
    c.setOutput(S("TMSLOCKATTUALE"), c.text(S("TMSLOCK")));
    return 1;
}

// Why the row cannot be chosen: it is gone, it has its commitment, or no live session holds it.
int RefuseChoice(CallContext& c, const QVariant& id, const QString& live)
{
    const auto row = c.sql().firstRow(S("SELECT NUMRIF, ESER, IDIMPGEN, CASE WHEN CODSES IN (") + LiveSessionsSql() +
                                          S(") THEN 1 ELSE 0 END FROM CFIMPEGNIPLUR WHERE IDIMPPLUR = ?"),
                                      {live, id});
    if (!row)
        return c.fail(S("Il movimento %1 del pluriennale non esiste più.").arg(id.toString()));
    if (!row->at(2).isNull())
        return c.fail(S("L'esercizio %1 del pluriennale n. %2 ha già generato il suo impegno.").arg(row->at(1).toString(), row->at(0).toString()));
    return c.fail(S("L'esercizio %1 del pluriennale n. %2 non è tenuto per la generazione: riaprire la generazione.")
                      .arg(row->at(1).toString(), row->at(0).toString()));
}

// Chooses the rows (or leaves them, "N"), all or none: a row that cannot be chosen refuses the call as
// its own choice would. The call names no session, so each row must be held by a live one.
int Choose(CallContext& c, const std::vector<qint64>& ids)
{
    const QString flag = c.text(S("FLSELIMPPLUR")).toUpper();
    if (ids.empty())
        return c.fail(S("Movimento non specificato."));
    if (flag != QLatin1String("S") && flag != QLatin1String("N"))
        return c.fail(S("Indicare \"S\" per scegliere il movimento o \"N\" per lasciarlo."));
    SqlRunner& sql = c.sql();
    const QString live = LiveSince(sql);
    constexpr size_t Batch = 100; // few enough for the planner to find each row by its key
    for (size_t from = 0; from < ids.size(); from += Batch) {
        const size_t to = std::min(ids.size(), from + Batch);
        QVariantList values{flag, flag};
        for (size_t i = from; i < to; ++i)
            values << ids[i];
        values << live;
        const int chosen = sql.exec(S("UPDATE CFIMPEGNIPLUR SET FLSELIMPPLUR = ?, IDCAPITOLO = CASE WHEN ? = 'S' THEN IDCAPITOLO ELSE NULL END "
                                      "WHERE IDIMPPLUR IN (%1) AND IDIMPGEN IS NULL AND CODSES IN (")
                                        .arg(QStringList(qsizetype(to - from), S("?")).join(S(", "))) +
                                        LiveSessionsSql() + S(")"),
                                    values);
        if (size_t(chosen) == to - from)
            continue;
        // the first of them, in the order given, that was not chosen
        values.removeFirst();
        values.front() = flag;
        QSqlQuery q = sql.query(S("SELECT IDIMPPLUR FROM CFIMPEGNIPLUR WHERE FLSELIMPPLUR = ? AND IDIMPPLUR IN (%1) AND IDIMPGEN IS NULL "
                                  "AND CODSES IN (")
                                        .arg(QStringList(qsizetype(to - from), S("?")).join(S(", "))) +
                                    LiveSessionsSql() + S(")"),
                                values);
        std::set<qint64> done;
        while (q.next())
            done.insert(q.value(0).toLongLong());
        for (size_t i = from; i < to; ++i)
            if (!done.count(ids[i]))
                return RefuseChoice(c, ids[i], live);
    }
    return 1;
}

// The generation's choice of one row.
int Select(CallContext& c)
{
    const QVariant id = c.value(S("IDIMPPLUR"));
    return Choose(c, id.isNull() ? std::vector<qint64>() : std::vector<qint64>{id.toLongLong()});
}

// The choice of many rows, their ids separated by commas.
int SelectMany(CallContext& c)
{
    std::vector<qint64> ids;
    std::set<qint64> seen;
    for (const QString& part : c.text(S("IDIMPPLUR")).split(QLatin1Char(','))) {
        if (part.trimmed().isEmpty())
            continue;
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (!ok)
            return c.fail(S("Movimento non valido: '%1'.").arg(part.trimmed()));
        if (seen.insert(id).second)
            ids.push_back(id);
    }
    return Choose(c, ids);
}

// The year's chapter of the row's UEB, chapter and article, of the row's assignment when the plan
// has it under several; none when the year has no such chapter.
int Associate(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QString chapter = S("(SELECT MIN(z.IDCAPITOLO) FROM CFCAPITOLIPEG z WHERE z.ESER = CFIMPEGNIPLUR.ESER AND z.APP = 'S' "
                              "AND z.UEB = CFIMPEGNIPLUR.UEB AND z.CAP = CFIMPEGNIPLUR.CAP AND z.ART = CFIMPEGNIPLUR.ART%1)");
    const int chosen = sql.exec(S("UPDATE CFIMPEGNIPLUR SET IDCAPITOLO = COALESCE(%1, %2) WHERE CODSES = ? AND FLSELIMPPLUR = 'S' AND IDIMPGEN IS NULL")
                                    .arg(chapter.arg(S(" AND z.CODCDR = CFIMPEGNIPLUR.CODCDR")), chapter.arg(QString())),
                                {c.sessionCode()});
    if (chosen == 0)
        return c.fail(S("Non sono stati selezionati movimenti"));
    return 1;
}

struct Detail {
    QVariant object, creditor, costCentre;
    qint64 amount = 0;
};

int Generate(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const qint64 session = c.sessionCode();
    const QString chosen = S(" FROM CFIMPEGNIPLUR p JOIN CFCAPITOLIPEG z ON z.IDCAPITOLO = p.IDCAPITOLO AND z.ESER = p.ESER AND z.APP = 'S' "
                             "WHERE p.CODSES = ? AND p.FLSELIMPPLUR = 'S' AND p.IDIMPGEN IS NULL");
    // every detail of the rows at once, by row
    QHash<qint64, std::vector<Detail>> details;
    {
        QSqlQuery q = sql.query(S("SELECT x.IDIMPPLUR, x.OGGETTO, ") + MlJoinSql(S("OGGETTO"), S("x")) +
                                    S(", x.IDCREDDEB, x.CODCDC, x.IMPINI FROM CFDETTIMPPLUR x WHERE x.IDIMPPLUR IN (SELECT p.IDIMPPLUR") + chosen +
                                    S(") ORDER BY x.IDIMPPLUR, x.NUMDETTPLUR"),
                                {session});
        while (q.next())
            details[q.value(0).toLongLong()].push_back(
                {q.value(1).isNull() ? QVariant() : q.value(2), q.value(3), q.value(4), q.value(5).toLongLong()});
    }
    struct Row {
        qint64 id;
        int year;
        QVariant act, subject, codCdr, numCdr, codResp, chapter, code;
        qint64 amount;
    };
    std::vector<Row> rows;
    rows.reserve(details.size());
    {
        QSqlQuery q = sql.query(S("SELECT p.IDIMPPLUR, p.ESER, p.IDATTO, p.OGGETTO, ") + MlJoinSql(S("OGGETTO"), S("p")) +
                                    S(", p.CODCDR, p.NUMCDR, p.CODRESP, p.IDCAPITOLO, p.CODGEST, p.IMPINI") + chosen +
                                    S(" ORDER BY p.ESER, p.NUMRIF"),
                                {session});
        while (q.next())
            rows.push_back({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2), q.value(3).isNull() ? QVariant() : q.value(4),
                            q.value(5), q.value(6), q.value(7), q.value(8), q.value(9), q.value(10).toLongLong()});
    }
    if (rows.empty())
        return c.fail(S("Nessun movimento selezionato ha il capitolo nell'esercizio: nessun impegno generato."));
    LockCheck(sql, S("CFIMPEGNI"), S("*"), LockIntent::Insert).refuseHeldByOthers(session);
    // each chapter covers the commitments made on it; held in one order, so that two generations
    // never wait on each other
    std::set<qint64> chapters;
    for (const Row& r : rows)
        chapters.insert(r.chapter.toLongLong());
    std::vector<figures::ChapterCover> covers;
    for (const qint64 chapter : chapters)
        covers.emplace_back(c, chapter);

    static const Table* const headerTable = FindTable(S("CFIMPEGNI"));
    static const Table* const detailTable = FindTable(S("CFDETTIMPEGNI"));
    static const Table* const planTable = FindTable(kPlan);
    RowInserts headers(sql, *headerTable), lines(sql, *detailTable);
    RowUpdates generated(sql, *planTable, S("IDIMPPLUR"));
    std::map<int, qint64> next; // the year's next number, held from the first row of the year
    const QString stamp = NewLockStamp();
    qint64 key = commitments::ReserveKeys(sql, int(rows.size()));
    for (const Row& r : rows) {
        auto n = next.find(r.year);
        if (n == next.end()) {
            commitments::HoldNumbering(sql, r.year);
            n = next.emplace(r.year, commitments::NextNumber(sql, r.year)).first;
        }
        commitments::Header h;
        h.year = r.year;
        h.number = n->second++;
        h.date = commitments::DateInYear(r.year);
        h.act = r.act;
        h.subject = r.subject;
        h.chapter = r.chapter;
        h.managementCode = r.code;
        h.codCdr = r.codCdr;
        h.numCdr = r.numCdr;
        h.codResp = r.codResp;
        h.amount = Amount::fromCents(r.amount);
        const qint64 idImp = key++;
        headers.add(commitments::HeaderValues(c, h, idImp));
        int number = 0;
        for (const Detail& d : details.value(r.id))
            lines.add({{S("IDIMP"), idImp}, {S("NUMDETTIMP"), ++number}, {S("DTAMOV"), ToIsoDate(h.date)}, {S("IDATTO"), r.act},
                       {S("IDCREDDEB"), d.creditor}, {S("OGGETTO"), d.object.isNull() ? r.subject : d.object}, {S("CODCDC"), d.costCentre},
                       {S("FLAUT"), S("N")}, {S("FLAUTSC"), S("N")}, {S("IMPINI"), d.amount}, {S("CODCDR"), r.codCdr},
                       {S("NUMCDR"), r.numCdr}, {S("CODRESP"), r.codResp}, {S("CODSES"), session}});
        generated.add({{S("IDIMPPLUR"), r.id}, {S("IDIMPGEN"), idImp}, {S("TMSLOCK"), stamp}});
    }
    headers.flush();
    lines.flush();
    generated.flush();
    for (qint64 idImp = key - qint64(rows.size()); idImp < key; ++idImp)
        economic::BookMovement(c, S("CFIMPEGNI"), {idImp});
    for (const figures::ChapterCover& cover : covers)
        cover.verify();
    return 1;
}

int Release(CallContext& c)
{
    const qint64 year = *RequireYear(c);
    c.sql().exec(S("UPDATE CFIMPEGNIPLUR SET CODSES = NULL, FLSELIMPPLUR = 'N', "
                   "IDCAPITOLO = CASE WHEN IDIMPGEN IS NULL THEN NULL ELSE IDCAPITOLO END WHERE ESER = ? AND CODSES = ?"),
                 {year, c.sessionCode()});
    return 1;
}

} // namespace

void RegisterMultiYearGenerationFunctions()
{
    const QString kHeldRows = S("la riga è tenuta per la generazione dalla sessione che l'ha aperta (CODSES), non dal blocco del pluriennale");
    // FLAPP: the side, always "S" from the generation wizard
    RegisterFunction(kPackage, S("fnCFImpPlurGenRLkDph"),
                     {In(S("ESER"), ParamType::Integer), SessionParam(), In(S("TMSLOCK")), In(S("FLAPP"), ParamType::Flag),
                      Out(S("TMSLOCKATTUALE"))},
                     Hold);
    RegisterFunction(kPackage, S("fnCFImpPlurGenSelUpd"), {In(S("IDIMPPLUR"), ParamType::Integer), In(S("FLSELIMPPLUR"), ParamType::Flag)},
                     Select)
        .withoutLock(kHeldRows);
    RegisterFunction(kPackage, S("fnCFImpPlurGenSelListaUpd"), {In(S("IDIMPPLUR")), In(S("FLSELIMPPLUR"), ParamType::Flag)}, SelectMany)
        .withoutLock(kHeldRows);
    RegisterFunction(kPackage, S("fnCFImpPlurCollCapCDC"), {SessionParam()}, Associate);
    RegisterFunction(kPackage, S("fnCFImpPlurGenImp"), {SessionParam()}, Generate);
    RegisterFunction(kPackage, S("fnCFImpPlurGenRls"), {In(S("ESER"), ParamType::Integer), SessionParam(), In(S("FLAPP"), ParamType::Flag)},
                     Release);
}

} // namespace corvan::db
