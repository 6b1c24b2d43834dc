#include "database/final_accounts/FinalAccountsDatabase.h"
#include "database/final_accounts/Indicators.h"
#include "database/final_accounts/FinalAccountsInternal.h"

#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/budget/preparation/PreparationInternal.h"
#include "database/budget/structure/Figures.h"
#include "database/final_accounts/FormationInternal.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/treasury/TreasuryDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <mutex>

// The account of the budget of a year, chapter by chapter, from the movements as they stood at the
// year's end (every figure from the one definitions of the figures):
// - budget: residues (IMPRESBIL) what the earlier years' movements of the chapter's identity still
//   waited for at the end of the year before; competence (IMPCOMPBIL) the appropriation after
//   variations;
// - collected (paid): on competence the chapter's orders of the year, on residues what the orders of
//   the year took of the residues;
// - carried forward as residues (IMPRESRIP, IMPCOMPRIP): the residues at the year's end, and the
//   competence assessed (committed) less what its orders took;
// - assessed (committed): on competence the chapter's movements standing at the year's end, on residues
//   what the residues were worth then, that is what was carried forward plus what the year collected;
// - the differences (IMPMAGGMIN…, IMPMIN…) are those amounts less the budget's: the columns …SEGN
//   signed, the others their size, with the reason columns left for the office to write.
// Each total is its residues plus its competence.

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const char* const kRevenueColumns =
    "ESER:i UEB:t20 CODTIT:t1 DESTIT:t1023 CODCAT:t2 DESCAT:t1023 CODRIS:t4 DESRIS:t1023 CAP:i ART:i FLEURO:t1 "
    "IMPRESBIL:a IMPCOMPBIL:a IMPTOTBIL:a IMPRESRISC:a IMPCOMPRISC:a IMPTOTRISC:a IMPRESRIP:a IMPCOMPRIP:a IMPTOTRIP:a "
    "IMPRESACC:a IMPCOMPACC:a IMPTOTACC:a IMPMAGGMINRES:a IMPMAGGMINCOMP:a MOTMINERES:t255 MOTMINECOMP:t255 CODSES:i "
    "STANZINI:a IMPMAGGMINRESSEGN:a IMPMAGGMINCOMPSEGN:a DESANAGRCAP:t1023 IDCAPITOLO:i";
const char* const kExpenditureColumns =
    "ESER:i UEB:t20 CODTIT:t1 DESTIT:t1023 CODFNZ:t2 DESFNZ:t1023 CODSER:t2 DESSER:t1023 CODINT:t2 DESINT:t1023 CAP:i ART:i "
    "FLEURO:t1 IMPRESBIL:a IMPCOMPBIL:a IMPTOTBIL:a IMPRESMAND:a IMPCOMPMAND:a IMPTOTMAND:a IMPRESRIP:a IMPCOMPRIP:a IMPTOTRIP:a "
    "IMPRESIMP:a IMPCOMPIMP:a IMPTOTIMP:a IMPMINRES:a IMPMINCOMP:a MOTMINRESPASSRES:t255 MOTMINRESPASSCOMP:t255 CODSES:i "
    "STANZINI:a FLDELREG:t1 FLFONDICOM:t1 IMPMINRESSEGN:a IMPMINCOMPSEGN:a DESANAGRCAP:t1023 IDCAPITOLO:i";

// What one side's formation writes and where.
struct Statement {
    figures::Side side;
    QString table;
    QStringList codes;       // the classification's codes and descriptions, in the table's order
    QString collected, assessed, difference;
};

const Statement& RevenueStatement()
{
    static const Statement s{figures::Side::Revenue, S("CFSTAMPACONSE"),
                             {S("CODTIT"), S("DESTIT"), S("CODCAT"), S("DESCAT"), S("CODRIS"), S("DESRIS")},
                             S("RISC"), S("ACC"), S("IMPMAGGMIN")};
    return s;
}

const Statement& ExpenditureStatement()
{
    static const Statement s{figures::Side::Expenditure, S("CFSTAMPACONSS"),
                             {S("CODTIT"), S("DESTIT"), S("CODFNZ"), S("DESFNZ"), S("CODSER"), S("DESSER"), S("CODINT"), S("DESINT")},
                             S("MAND"), S("IMP"), S("IMPMIN")};
    return s;
}

QString Quoted(const QDate& d) { return S("'%1'").arg(d.toString(Qt::ISODate)); }

const Statement& StatementOf(figures::Side side) { return side == figures::Side::Revenue ? RevenueStatement() : ExpenditureStatement(); }

// One side's rows of the year, written anew.
int FormSide(CallContext& c, const Statement& s)
{
    const qint64 year = formation::FormationYear(c);
    SqlRunner& sql = c.sql();
    formation::WriteStatement(sql, s.side, s.table, year, std::nullopt, S("ESER = %1").arg(year));
    // the expenditure part ends the formation
    if (s.side == figures::Side::Expenditure)
        formation::RecordFormation(sql, year);
    return 1;
}

} // namespace

namespace formation {

QString StatementTable(figures::Side side) { return StatementOf(side).table; }

QString StatementColumns(figures::Side side) { return S(side == figures::Side::Revenue ? kRevenueColumns : kExpenditureColumns); }

QString ChapterYearFigures(figures::Side side, qint64 year, bool harmonised, const std::optional<QDate>& upTo)
{
    const bool revenue = side == figures::Side::Revenue;
    const QString start = Quoted(QDate(int(year) - 1, 12, 31)), end = Quoted(upTo.value_or(QDate(int(year), 12, 31)));
    const auto figure = [](const QString& select) { return S("COALESCE((%1), 0)").arg(select); };
    QStringList codes;
    for (const QString& code : StatementOf(side).codes)
        codes << S("k.") + code;
    return S("SELECT p.IDCAPITOLO, p.UEB, p.UEB118, p.CAP, p.ART, %1, COALESCE(p.STANZINI, 0) AS STANZINI, k.IMPCASSA, %2 AS DESANAGRCAP, %3%4 AS RESBIL, "
             "%5 AS COMPBIL, %11 AS CASHBIL, %6 AS RESCOLL, %7 AS COMPCOLL, %8 AS RESLEFT, %9 AS COMPASS FROM (%10) k "
             "JOIN CFCAPITOLIPEG p ON p.IDCAPITOLO = k.IDCAPITOLO "
             "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = p.APP AND g.CAP = p.CAP AND g.ART = p.ART")
        .arg(codes.join(S(", ")), MlJoinSql(S("DESANAGRCAP"), S("g")),
             revenue ? QString() : S("COALESCE(p.FLDELREG, 'N') AS FLDELREG, COALESCE(p.FLFONDICOM, 'N') AS FLFONDICOM, "
                                     "COALESCE(p.FLFONDOPLUR, 'N') AS FLFONDOPLUR, "),
             figure(figures::ChapterResidues(side, S("p"), start)), figures::Appropriation(S("p")),
             figure(figures::ChapterResiduesOrdered(side, S("p"), start, end)),
             figure(figures::ChapterOrdered(side, S("p.IDCAPITOLO"), upTo ? end : QString())), figure(figures::ChapterResidues(side, S("p"), end)),
             figure(figures::ChapterCommitted(side, S("p.IDCAPITOLO"), end)), ChapterClassSql(year, revenue, harmonised),
             figures::CashAppropriation(S("p")));
}

bool IsApproved(SqlRunner& sql, qint64 year)
{
    bool ok = false;
    const qint64 closed = ReadOption(sql, S("ESERCONSCHIUSO")).toLongLong(&ok);
    return ok && year <= closed;
}

qint64 FormationYear(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year || *year < 1900 || *year > 9998)
        c.refuse(S("Indicare l'esercizio del consuntivo da formare."));
    SqlRunner& sql = c.sql();
    // two formations of a year at once would each delete what the other has not yet written and
    // both insert: the second waits for the first and then replaces it
    SerialiseOn(sql, S("FORMAZIONECONSUNTIVO/%1").arg(*year));
    if (IsApproved(sql, *year))
        c.refuse(S("Il consuntivo dell'esercizio %1 è già stato approvato: non può essere formato di nuovo.").arg(*year));
    if (!sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE ESER = ?"), {*year}))
        c.refuse(S("L'esercizio %1 non ha capitoli del P.E.G.").arg(*year));
    if (c.function().indexOf(S("DTALAV")) >= 0 && !c.isNull(S("DTALAV")) && !c.date(S("DTALAV")))
        c.refuse(S("La data di lavoro non è valida."));
    return *year;
}

void WriteStatement(SqlRunner& sql, figures::Side side, const QString& table, qint64 year, const std::optional<QDate>& upTo,
                    const QString& scope, const QStringList& fixedColumns, const QStringList& fixedValues)
{
    const Statement& s = StatementOf(side);
    const bool revenue = side == figures::Side::Revenue;
    // the residues as they came to be worth: what was left at the end and what the year took
    const QString resAssessed = S("(x.RESLEFT + x.RESCOLL)");
    const QString c1 = s.collected, c2 = s.assessed;
    QStringList columns{
        S("ESER"), S("UEB"), s.codes.join(S(", ")), S("CAP"), S("ART"), S("FLEURO"), S("STANZINI"), S("DESANAGRCAP"), S("IDCAPITOLO"),
        S("IMPRESBIL"), S("IMPCOMPBIL"), S("IMPTOTBIL"), S("IMPRES") + c1, S("IMPCOMP") + c1, S("IMPTOT") + c1, S("IMPRESRIP"),
        S("IMPCOMPRIP"), S("IMPTOTRIP"), S("IMPRES") + c2, S("IMPCOMP") + c2, S("IMPTOT") + c2, s.difference + S("RES"),
        s.difference + S("COMP"), s.difference + S("RESSEGN"), s.difference + S("COMPSEGN")};
    QStringList qualified;
    for (const QString& code : s.codes)
        qualified << S("x.") + code;
    QStringList values{
        QString::number(year), S("x.UEB"), qualified.join(S(", ")), S("x.CAP"), S("x.ART"), S("'S'"), S("x.STANZINI"), S("x.DESANAGRCAP"),
        S("x.IDCAPITOLO"), S("x.RESBIL"), S("x.COMPBIL"), S("x.RESBIL + x.COMPBIL"), S("x.RESCOLL"), S("x.COMPCOLL"),
        S("x.RESCOLL + x.COMPCOLL"), S("x.RESLEFT"), S("x.COMPASS - x.COMPCOLL"), S("x.RESLEFT + x.COMPASS - x.COMPCOLL"), resAssessed,
        S("x.COMPASS"), resAssessed + S(" + x.COMPASS"), S("ABS(%1 - x.RESBIL)").arg(resAssessed), S("ABS(x.COMPASS - x.COMPBIL)"),
        S("%1 - x.RESBIL").arg(resAssessed), S("x.COMPASS - x.COMPBIL")};
    if (!revenue) {
        columns << S("FLDELREG") << S("FLFONDICOM");
        values << S("x.FLDELREG") << S("x.FLFONDICOM");
    }
    columns << fixedColumns;
    values << fixedValues;
    sql.exec(S("DELETE FROM %1 WHERE %2").arg(table, scope));
    sql.exec(InsertFromFigures(table, columns, values, ChapterYearFigures(side, year, false, upTo)));
}

QString FormedSum(const QString& alias, const QString& column)
{
    return S("COALESCE(SUM(%1.%2), 0)").arg(alias, column);
}

QString FormedTotal(const QString& table, const QString& column, const QString& yearSql, const QString& where)
{
    return S("(SELECT %1 FROM %2 x WHERE x.ESER = %3%4)")
        .arg(FormedSum(S("x"), column), table, yearSql, where.isEmpty() ? QString() : S(" AND ") + where);
}

QString InsertFromFigures(const QString& table, const QStringList& columns, const QStringList& values, const QString& figures)
{
    // worked out once per chapter: a figure the values name again is not computed again
    return S("WITH x AS MATERIALIZED (%1) INSERT INTO %2 (%3) SELECT %4 FROM x").arg(figures, table, columns.join(S(", ")), values.join(S(", ")));
}

void RecordFormation(SqlRunner& sql, qint64 year)
{
    WriteOption(sql, S("ESERCONSGEN"), QString::number(year), S("Ultimo esercizio del consuntivo formato"));
    WriteOption(sql, S("DTAGENPRNCONS"), QDateTime::currentDateTime().toString(S("dd/MM/yyyy hh.mm.ss")), S("Data di formazione del consuntivo"));
}

} // namespace formation

namespace {

// The council's approval of a formed account: the year after the last approved one. Its refusals
// carry no "(": the message box shows what follows one only under its details.
int ApproveAccount(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    const QString date = c.text(S("DTADELIBERA")).trimmed(), number = c.text(S("NUMDELIBERA")).trimmed();
    if (!year || date.isEmpty() || number.isEmpty())
        return c.fail(S("Indicare l'esercizio, il numero e la data della delibera di approvazione del Consiglio."));
    const QDate day = QDate::fromString(date, S("dd/MM/yyyy"));
    if (!day.isValid())
        return c.fail(S("La data della delibera %1 non è valida: indicarla come gg/mm/aaaa.").arg(date));
    static const QRegularExpression digits(S("^[0-9]{1,10}$"));
    if (!digits.match(number).hasMatch())
        return c.fail(S("Il numero della delibera %1 deve essere di sole cifre, al più dieci.").arg(number));
    if (date != c.text(S("DTADELIBERA2")).trimmed() || number != c.text(S("NUMDELIBERA2")).trimmed())
        return c.fail(S("Il numero e la data della delibera non corrispondono."));
    SqlRunner& sql = c.sql();
    // the option row is held to the end: two approvals at once cannot both close a year
    const QVariant closedText = sql.scalar(S("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCONSCHIUSO'") + sql.forUpdate());
    bool ok = false;
    const qint64 closed = closedText.toString().trimmed().toLongLong(&ok);
    if (ok && *year != closed + 1)
        return c.fail(S("Si può approvare solo il consuntivo dell'esercizio %1: l'ultimo approvato è il %2.").arg(closed + 1).arg(closed));
    if (!sql.exists(S("SELECT 1 FROM CFSTAMPACONSS WHERE ESER = ?"), {*year}) &&
        !sql.exists(S("SELECT 1 FROM CFSTAMPACONSE WHERE ESER = ?"), {*year}))
        return c.fail(S("Il consuntivo dell'esercizio %1 non è stato formato: eseguire prima la formazione.").arg(*year));
    WriteOption(sql, S("ESERCONSCHIUSO"), QString::number(*year), S("Ultimo esercizio del consuntivo approvato"));
    WriteOption(sql, S("DTAAPPCONSCONS"), date, S("Data della delibera di approvazione del consuntivo"));
    WriteOption(sql, S("NUMAPPCONSCONS"), number, S("Numero della delibera di approvazione del consuntivo"));
    return 1;
}

// The demo body's year before the working year closes as a real body's would: its cash at 1 January
// recorded, its account formed in both layouts and approved, its result split by kind of surplus as
// the working year's budget applies it; the working year's cash at 1 January is the year before's at
// its end.
void DemoClosedYear(DemoContext& d)
{
    SqlRunner& sql = d.sql();
    const int year = QDate::currentDate().year(), before = year - 1;
    // a body of today keeps its accounts in euro: the account's totals print with their cents
    if (ReadOption(sql, S("FLAGEURO")).trimmed().isEmpty())
        WriteOption(sql, S("FLAGEURO"), S("S"), S("Importi in euro (S/N)"));
    if (!sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE ESER = ?"), {before}) || sql.exists(S("SELECT 1 FROM CFSTAMPACONSS WHERE ESER = ?"), {before}) ||
        !ReadOption(sql, S("ESERCONSCHIUSO")).trimmed().isEmpty())
        return;
    if (!sql.exists(S("SELECT 1 FROM CFSALDICASSA WHERE ESER = ?"), {before}))
        d.insert(S("CFSALDICASSA"), {{S("ESER"), before}, {S("IMPORTO"), qint64(25000000)}});
    for (const figures::Side side : {figures::Side::Revenue, figures::Side::Expenditure}) {
        formation::WriteStatement(sql, side, formation::StatementTable(side), before, std::nullopt, S("ESER = %1").arg(before));
        formation::WriteHarmonised(sql, side, before);
    }
    // the treasurer's balance at 1 January is what the year before left
    if (!sql.exists(S("SELECT 1 FROM CFSALDICASSA WHERE ESER = ?"), {year}))
        d.insert(S("CFSALDICASSA"), {{S("ESER"), year},
                                     {S("IMPORTO"), sql.scalar(S("SELECT IMPCASSAFINE FROM VWPRNQUADRGENRIASFIN WHERE ESER = ?"), {before}).toLongLong()}});
    WriteOption(sql, S("ESERCONSCHIUSO"), QString::number(before), S("Ultimo esercizio del consuntivo approvato"));
    WriteOption(sql, S("DTAAPPCONSCONS"), QDate(year, 4, 28).toString(S("dd/MM/yyyy")), S("Data della delibera di approvazione del consuntivo"));
    WriteOption(sql, S("NUMAPPCONSCONS"), S("15"), S("Numero della delibera di approvazione del consuntivo"));
    // the result as the working year's surplus form shows it, by kind
    const qint64 result = sql.scalar(S("SELECT AVANZO - DISAVANZO FROM VWFRMCALCAVDISAV WHERE ESER = ?"), {before}).toLongLong();
    const std::pair<int, qint64> kinds[] = {{1, 4000000}, {2, 6000000}, {4, result - 10000000}};
    for (const auto& [kind, amount] : kinds)
        sql.exec(S("UPDATE CFDATIQUADRI SET IMPGEST = ? WHERE ESER = ? AND CODTIPOAVDISAV = ?"), {amount, year, kind});
}

void Declare(Module& m)
{
    // in the prints' order
    Columns(m.table(S("CFSTAMPACONSE")), S(kRevenueColumns)).index({S("ESER"), S("UEB"), S("CAP"), S("ART")});
    Columns(m.table(S("CFSTAMPACONSS")), S(kExpenditureColumns)).index({S("ESER"), S("UEB"), S("CAP"), S("ART")});
    // the year's base data of the final account (the certificates' covers read the population)
    Columns(m.table(S("CFINFOBASE")), S("*ESER:i POPOLAZIONE:i DIPENDENTI:i UNITAIMMOB:i KMSTRADE:i KMSTRAILL:i")).lockStamp(S("CODSES"));
    m.view(S("VWPRNCFSTAMPACONSE"), S("SELECT t.* FROM CFSTAMPACONSE t"));
    m.view(S("VWPRNCFSTAMPACONSS"), S("SELECT t.* FROM CFSTAMPACONSS t"));
    // expenditure for functions the region delegated, and of funds of community and international bodies
    m.view(S("VWCFSTAMPACONSSREG"), S("SELECT t.* FROM CFSTAMPACONSS t WHERE t.FLDELREG = 'S'"));
    m.view(S("VWCFSTAMPACONSSCOM"), S("SELECT t.* FROM CFSTAMPACONSS t WHERE t.FLFONDICOM = 'S'"));

    // the harmonised formation, the monitoring at a day and the summary of the classification
    DeclareFormation118(m);
    DeclarePreparation118(m);
    DeclareMonitoring(m);
    DeclareClassificationSummary(m);

    const QString closing = S("PKSTAMPECHIUSURA");
    const std::vector<Param> formation{In(S("ESER"), ParamType::Integer), In(S("DTALAV"), ParamType::Date), In(S("IDRUTENTE"))};
    const QString whole = S("the year's statement rows rewritten at once under the year's formation key; a formation replaces the one before");
    RegisterFunction(closing, S("fnPRNConsEntr"), formation, [](CallContext& c) { return FormSide(c, RevenueStatement()); })
        .withoutLock(whole);
    RegisterFunction(closing, S("fnPRNConsSpese"), formation, [](CallContext& c) { return FormSide(c, ExpenditureStatement()); })
        .withoutLock(whole);
    RegisterFunction(S("PkContPeg"), S("fnApprovCons"),
                     {In(S("ESER"), ParamType::Integer), In(S("DTADELIBERA")), In(S("NUMDELIBERA")), In(S("DTADELIBERA2")),
                      In(S("NUMDELIBERA2")), SessionParam(S("CODSES"))},
                     ApproveAccount)
        .withoutLock(S("the closed year's option, read for update so that approvals follow one another"));
    DeclareIndicators(m);
    DeclareBudgetAccountPrints(m);
    DeclareCertificateViews(m);
    DeclareSummaryTables(m);
    DeclareDeficitParameters(m);
    DeclareResidues(m);
    DeclareStatements118(m);
    DeclareResourceList(m);
    DeclareCertificates(m);
    m.demo(DemoClosedYear);
}

} // namespace

void RegisterFinalAccountsDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEngineDatabase();
        // the summaries join the budget's surplus view
        RegisterBudgetPreparationDatabase();
        // the certificates are staged in the treasury's data-file rows
        RegisterTreasuryDatabase();
        Declare(DeclareModule(QStringLiteral("final_accounts"), 1));
    });
}

} // namespace corvan::db
