// The views of the movement forms for one session ("pkViewForm"): the chapters that carry
// commitments and the commitments, of every year or still open at a date (side "S"), and the chapters
// with assessments still open at a date and those assessments (side "E"), restricted to what the
// user may see.
//
// A user's visibility is the query of the personalisation "VISIBGEST": administrator SQL, run by the
// engine's read-only runner (never pasted into the view), whose first column is read as chapter ids.
// The ids it gives go into the session view as integers; the date of the residual views is the
// engine's converted date. Nothing the user typed reaches the text of a view.

#include "database/budget/structure/MovementSql.h"
#include "database/engine/Function.h"
#include "database/engine/ReadOnlyQuery.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

#include <QDate>
#include <QStringList>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

void RequireExpenditureSide(CallContext& c)
{
    if (c.text(S("APP")).trimmed().toUpper() != QLatin1String("S"))
        c.refuse(S("Le viste dei movimenti di spesa si chiedono con il lato \"S\"."));
}

// "IDCAPITOLO IN (...)" for the user's visibility, or empty when the user sees every chapter.
QString VisibleChapters(CallContext& c, const QString& column)
{
    SqlRunner& sql = c.sql();
    // a body without the users' personalisations restricts nobody
    if (!FindTable(S("CFUTENTIPERS")))
        return QString();
    const auto row = sql.firstRow(S("SELECT SQLVISIB FROM CFUTENTIPERS WHERE IDRUTENTE = ? AND TIPOPERS = 'VISIBGEST' "
                                    "AND SQLVISIB IS NOT NULL ORDER BY IDUTENTEPERS"),
                                  {c.session().userId});
    const QString text = row ? row->at(0).toString().trimmed() : QString();
    if (text.isEmpty())
        return QString();
    const ReadOnlyRows r = RunReadOnlyQuery(sql.database(), text);
    if (!r.ok)
        c.refuse(S("La query di visibilità dell'utente non si può eseguire: %1").arg(r.message));
    QStringList ids;
    for (const QVariantList& values : r.rows) {
        if (values.isEmpty() || values.at(0).isNull())
            continue;
        bool ok = false;
        const qint64 id = values.at(0).toString().trimmed().toLongLong(&ok);
        if (!ok)
            c.refuse(S("La query di visibilità dell'utente deve dare codici di capitolo: '%1' non lo è.").arg(values.at(0).toString()));
        ids << QString::number(id);
    }
    ids.removeDuplicates();
    // a query that gives no chapter shows nothing
    return ids.isEmpty() ? S("1 = 0") : S("%1 IN (%2)").arg(column, ids.join(QLatin1Char(',')));
}

QString Where(const QStringList& conditions)
{
    QStringList parts;
    for (const QString& p : conditions)
        if (!p.isEmpty())
            parts << p;
    return parts.isEmpty() ? QString() : S(" WHERE ") + parts.join(S(" AND "));
}

QString Quoted(const QDate& date) { return QLatin1Char('\'') + date.toString(Qt::ISODate) + QLatin1Char('\''); }

// The commitments still open at the end of `date`: of that year or before, made by then, not annulled
// by then, and with a residue then (figures::Residue).
QString OpenAt(const QDate& date)
{
    const QString d = Quoted(date);
    return S("SELECT zi.IDIMP FROM CFIMPEGNI zi WHERE zi.ESER <= %1 AND (zi.DTAIMP IS NULL OR zi.DTAIMP <= %2) "
             "AND (zi.DTAANN IS NULL OR zi.DTAANN > %2) AND %3 > 0")
        .arg(QString::number(date.year()), d, figures::Residue(figures::Side::Expenditure, S("zi"), d));
}

// What an assessment (row `e`) still had to collect at the end of `date`.
QString AssessmentResidualAt(const QString& e, const QDate& date) { return figures::Residue(figures::Side::Revenue, e, Quoted(date)); }

// The assessments still open at the end of `date`, as OpenAt the commitments.
QString AssessmentsOpenAt(const QDate& date)
{
    return S("SELECT ze.IDACC FROM CFACCERTAMENTI ze WHERE ze.ESER <= %1 AND (ze.DTAACC IS NULL OR ze.DTAACC <= %2) "
             "AND (ze.DTAANN IS NULL OR ze.DTAANN > %2) AND %3 > 0")
        .arg(QString::number(date.year()), Quoted(date), AssessmentResidualAt(S("ze"), date));
}

// What the residual views differ in by side: the movements, their chapter list and head.
struct ResidualSide {
    QString chapters, movements, key, chapterView, movementView;
    QString (*openAt)(const QDate&);
    // what the movement list is read from, with IMPINI as it stood at `date`
    QString (*source)(const QDate&);
};

// the residual lists show as the amount (IMPINI) what each movement was still worth at the date, and
// beside it what it still waits for now
QString CommitmentList(const QDate& date)
{
    return S("(") + movementsql::CommitmentHead(figures::Residue(figures::Side::Expenditure, S("i"), Quoted(date))) + S(")");
}
QString AssessmentList(const QDate& date) { return S("(") + movementsql::AssessmentHead(AssessmentResidualAt(S("e"), date)) + S(")"); }

const ResidualSide& RequireResidualSide(CallContext& c)
{
    static const ResidualSide expenditure {S("VWFRMCFIMPCAP"), S("CFIMPEGNI"), S("IDIMP"), S("VWFRMCFIMPCAPRES"), S("VWFRMCFIMPRES"), OpenAt,
                                           CommitmentList};
    static const ResidualSide revenue {S("VWFRMCFACCCAP"), S("CFACCERTAMENTI"), S("IDACC"), S("VWFRMCFACCCAPRES"), S("VWFRMCFACCRES"),
                                       AssessmentsOpenAt, AssessmentList};
    const QString side = c.text(S("APP")).trimmed().toUpper();
    if (side == QLatin1String("S"))
        return expenditure;
    if (side == QLatin1String("E"))
        return revenue;
    c.refuse(S("Le viste dei residui si chiedono con il lato \"S\" o \"E\"."));
}

QDate RequireDate(CallContext& c)
{
    const std::optional<QDate> date = c.date(S("DATA"));
    if (!date)
        c.refuse(S("La data dei residui è obbligatoria."));
    return *date;
}

} // namespace

void RegisterExpenditureSessionViews()
{
    const QString views = S("pkViewForm");
    RegisterFunction(views, S("fnVwFRMCFImpAccCapFlt"), {In(S("APP"), ParamType::Flag), SessionParam(S("CODSES")), Out(S("NOMEVISTA"))},
                     [](CallContext& c) {
                         RequireExpenditureSide(c);
                         const QString where = Where({VisibleChapters(c, S("IDCAPITOLO"))});
                         c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWFRMCFIMPCAPFLT"), S("SELECT * FROM VWFRMCFIMPCAP") + where));
                         return 1;
                     });
    RegisterFunction(views, S("fnVwFRMImpAccFlt"), {In(S("APP"), ParamType::Flag), SessionParam(S("CODSES")), Out(S("NOMEVISTA"))},
                     [](CallContext& c) {
                         RequireExpenditureSide(c);
                         const QString where = Where({VisibleChapters(c, S("IDCAPITOLO"))});
                         c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWFRMCFIMPFLT"), S("SELECT * FROM VWFRMCFIMP") + where));
                         return 1;
                     });
    RegisterFunction(views, S("fnVwFRMIdCapConRes"),
                     {In(S("APP"), ParamType::Flag), In(S("DATA"), ParamType::Date), SessionParam(S("CODSES")), Out(S("NOMEVISTA"))},
                     [](CallContext& c) {
                         const ResidualSide& side = RequireResidualSide(c);
                         const QDate date = RequireDate(c);
                         const QString where =
                             Where({VisibleChapters(c, S("c.IDCAPITOLO")),
                                    S("c.IDCAPITOLO IN (SELECT r.IDCAPITOLO FROM %1 r WHERE r.%2 IN (%3))").arg(side.movements, side.key, side.openAt(date))});
                         c.setOutput(S("NOMEVISTA"), c.createSessionView(side.chapterView, S("SELECT c.* FROM %1 c").arg(side.chapters) + where));
                         return 1;
                     });
    RegisterFunction(views, S("fnVwFRMImpAccRes"),
                     {In(S("APP"), ParamType::Flag), In(S("DATA"), ParamType::Date), SessionParam(S("CODSES")), Out(S("NOMEVISTA"))},
                     [](CallContext& c) {
                         const ResidualSide& side = RequireResidualSide(c);
                         const QDate date = RequireDate(c);
                         const QString where = Where({VisibleChapters(c, S("v.IDCAPITOLO")), S("v.%1 IN (%2)").arg(side.key, side.openAt(date))});
                         c.setOutput(S("NOMEVISTA"),
                                     c.createSessionView(side.movementView, S("SELECT v.* FROM %1 v").arg(side.source(date)) + where));
                         return 1;
                     });
    // The liquidations of one centre and year that still wait for payment orders (the commitment
    // wizard's choice of a liquidation); centre and year go into the view as converted integers.
    RegisterFunction(S("PkGestSpeseLiq"), S("fnVWFRMCFLIQDISPMAND"),
                     {In(S("NUMCDR"), ParamType::Integer), In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES")), Out(S("NOMEVISTA"))},
                     [](CallContext& c) {
                         const std::optional<qint64> centre = c.integer(S("NUMCDR")), year = c.integer(S("ESER"));
                         if (!centre || !year)
                             return c.fail(S("Centro di responsabilità ed esercizio sono obbligatori."));
                         c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWFRMCFLIQDISPMAND"),
                                                                         S("SELECT * FROM VWFRMCFLIQDISPMAND WHERE NUMCDR = %1 AND ESER = %2")
                                                                             .arg(QString::number(*centre), QString::number(*year))));
                         return 1;
                     });
}

} // namespace corvan::db
