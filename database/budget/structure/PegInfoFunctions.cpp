// What the chapters form asks of the server beyond the chapter itself: what earlier years still leave
// to pay or collect on a chapter, and the initialisation of a year's cash amounts from what they left
// at the start of its year.

#include "database/budget/structure/Figures.h"
#include "database/budget/structure/StructureInternal.h"
#include "database/engine/Session.h"

namespace corvan::db::budget {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// What the movements of earlier years still left to pay (expenditure) or to collect (revenue) at the
// start of the chapter's year on the chapters of its identity; 0 for a body without the movement tables.
// With `left` what is still left of them today, every order on them taken off.
qint64 ChapterResidual(SqlRunner& sql, qint64 id, bool left = false)
{
    const auto row = sql.firstRow(S("SELECT ESER, APP FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {id});
    if (!row)
        return 0;
    const figures::Side side = figures::SideOfApp(row->at(1).toString());
    if (!sql.tableExists(figures::TablesOf(side).head))
        return 0;
    // the end of the year before, a date the program makes
    const QString asAt = QStringLiteral("'%1-12-31'").arg(row->at(0).toLongLong() - 1, 4, 10, QLatin1Char('0'));
    const QString residues = left ? figures::ChapterResiduesLeft(side, S("c")) : figures::ChapterResidues(side, S("c"), asAt);
    return sql.scalar(S("SELECT COALESCE((%1), 0) FROM CFCAPITOLIPEG c WHERE c.IDCAPITOLO = ?").arg(residues), {id}).toLongLong();
}

} // namespace

void DeclarePegInfoFunctions()
{
    RegisterFunction(S("pkViewForm"), S("fnResidCap"), {In(S("IDCAPITOLO"), ParamType::Integer), Out(S("RESIDUO"), ParamType::Amount)},
                     [](CallContext& c) {
                         const std::optional<qint64> id = c.integer(S("IDCAPITOLO"));
                         if (!id)
                             return c.fail(S("Il capitolo non è indicato."));
                         if (!c.sql().exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {*id}))
                             return c.fail(S("Il capitolo non esiste."));
                         const qint64 residual = ChapterResidual(c.sql(), *id, true);
                         c.setOutput(S("RESIDUO"), Amount::fromCents(residual).toWireText());
                         return 1;
                     });

    // Every chapter of the year gets as cash its residual from earlier years plus its appropriation
    // (the proposal while the appropriation is still 0); the cash variations stay as they are.
    RegisterFunction(S("PkContPeg"), S("fnInizializCassa"),
                     {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES")), Out(S("NUMCAPITOLI"))},
                     [](CallContext& c) {
                         const std::optional<qint64> year = c.integer(S("ESER"));
                         if (!year)
                             return c.fail(S("L'esercizio è obbligatorio."));
                         SqlRunner& sql = c.sql();
                         // read the year first: the checks below use the same connection
                         QSqlQuery q = sql.query(S("SELECT IDCAPITOLO, APP, CAP, ART, COALESCE(STANZINI, 0), COALESCE(PROPOSTA, 0) "
                                                   "FROM CFCAPITOLIPEG WHERE ESER = ? ORDER BY IDCAPITOLO"),
                                                 {*year});
                         std::vector<QVariantList> chapters;
                         while (q.next())
                             chapters.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
                         struct Row {
                             qint64 id, cash;
                         };
                         std::vector<Row> rows;
                         for (const QVariantList& ch : chapters) {
                             const qint64 id = ch[0].toLongLong();
                             // a chapter another session is changing is not overwritten under it
                             CheckNotHeldByOthers(sql, S("CFCAPITOLIPEG"), LockKey({id}), c.sessionCode());
                             const qint64 appropriation = ch[4].toLongLong() != 0 ? ch[4].toLongLong() : ch[5].toLongLong();
                             rows.push_back({id, appropriation + ChapterResidual(sql, id)});
                         }
                         if (rows.empty())
                             return c.fail(QStringLiteral("Nessun capitolo nell'esercizio %1.").arg(*year));
                         for (const Row& r : rows)
                             sql.exec(S("UPDATE CFCAPITOLIPEG SET IMPCASSA = ?, TMSLOCK = ? WHERE IDCAPITOLO = ?"), {r.cash, NewLockStamp(), r.id});
                         c.setOutput(S("NUMCAPITOLI"), QString::number(rows.size()));
                         return 1;
                     })
        .withoutLock(S("refused while another session holds any chapter of the year; each row gets a new stamp"));
}

} // namespace corvan::db::budget
