// The account of the budget of a year in the harmonised layout: chapter by chapter, classified by the
// harmonised unit of the chapter (revenue by title, type and category; expenditure by mission,
// programme, title and macro-aggregate), with the figures of the traditional formation from the one
// definitions of the figures:
// - RS residues at the start, CP final competence forecasts, CS final cash forecasts (the cash
//   appropriation with its variations);
// - RR/PR collected (paid) on residues, RC/PC on competence, TR/TP their total;
// - R re-assessment of the residues: what they came to be worth less RS;
// - A assessed (I committed) on competence;
// - EP = RS - RR + R residues of earlier years carried forward, EC = A - RC of the year's competence;
// - revenue: greater or lesser cash revenue TR - CS and competence revenue A - CP;
// - expenditure: the tied fund (none is recorded by chapter: zero) and the savings CP - I - FPV.

#include "database/final_accounts/FormationInternal.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

struct Harmonised {
    figures::Side side;
    QString table;
    // the statement's classification columns and the chapter columns (ChapterClassSql's names) they come from
    QStringList codes, sources;
    QString collected;                // RISC, PAG
    QString assessed;                 // IMPACC, IMPIMP
    QStringList ownColumns, ownValues; // what only the side has
};

const Harmonised& Of(figures::Side side)
{
    static const Harmonised revenue{figures::Side::Revenue,
                                    S("CFCONSE118"),
                                    {S("CODTIT"), S("DESTIT"), S("CODTIP"), S("DESTIP"), S("CODCAT"), S("DESCAT")},
                                    {S("CODTIT"), S("DESTIT"), S("CODCAT"), S("DESCAT"), S("CODRIS"), S("DESRIS")},
                                    S("RISC"),
                                    S("IMPACC"),
                                    {S("IMPMAGMINCAS"), S("IMPMAGMINCOMP")},
                                    {S("x.RESCOLL + x.COMPCOLL - x.CASHBIL"), S("x.COMPASS - x.COMPBIL")}};
    static const Harmonised expenditure{
        figures::Side::Expenditure,
        S("CFCONSS118"),
        {S("CODMIS"), S("DESMIS"), S("CODPROGR"), S("DESPROGR"), S("CODTIT"), S("DESTIT"), S("CODMACR"), S("DESMACR")},
        {S("CODTIT"), S("DESTIT"), S("CODFNZ"), S("DESFNZ"), S("CODSER"), S("DESSER"), S("CODINT"), S("DESINT")},
        S("PAG"),
        S("IMPIMP"),
        {S("FLDELREG"), S("FLFONDICOM"), S("IMPFPV"), S("IMPECOCOMP")},
        // a chapter of the multi-year tied fund keeps what it did not commit as the fund, not as an economy
        {S("x.FLDELREG"), S("x.FLFONDICOM"), S("CASE WHEN x.FLFONDOPLUR = 'S' THEN x.COMPBIL - x.COMPASS ELSE 0 END"),
         S("CASE WHEN x.FLFONDOPLUR = 'S' THEN 0 ELSE x.COMPBIL - x.COMPASS END")}};
    return side == figures::Side::Revenue ? revenue : expenditure;
}

} // namespace

namespace formation {

qint64 WriteHarmonised(SqlRunner& sql, figures::Side side, qint64 year)
{
    const Harmonised& h = Of(side);
    QStringList columns{S("ESER"), S("UEB"), S("UEB118"), S("CAP"), S("ART"), S("IDCAPITOLO"), S("DESANAGRCAP"), S("STANZINI")};
    QStringList values{QString::number(year), S("x.UEB"), S("x.UEB118"), S("x.CAP"), S("x.ART"), S("x.IDCAPITOLO"), S("x.DESANAGRCAP"),
                       S("x.STANZINI")};
    for (int i = 0; i < h.codes.size(); ++i) {
        columns << h.codes[i];
        values << S("x.") + h.sources[i];
    }
    const QString c1 = h.collected;
    columns << S("IMPRES") << S("IMPASSEST") << S("IMPASSESTCAS") << S("IMPRES") + c1 << S("IMPCOMP") + c1 << S("IMPTOT") + c1
            << S("IMPRIACRES") << h.assessed << S("IMPRESPRECRIP") << S("IMPRESCOMPRIP") << S("IMPRESTOTRIP") << h.ownColumns;
    values << S("x.RESBIL") << S("x.COMPBIL") << S("x.CASHBIL") << S("x.RESCOLL") << S("x.COMPCOLL") << S("x.RESCOLL + x.COMPCOLL")
           << S("x.RESLEFT + x.RESCOLL - x.RESBIL") << S("x.COMPASS") << S("x.RESLEFT") << S("x.COMPASS - x.COMPCOLL")
           << S("x.RESLEFT + x.COMPASS - x.COMPCOLL") << h.ownValues;
    sql.exec(S("DELETE FROM %1 WHERE ESER = ?").arg(h.table), {year});
    sql.exec(formation::InsertFromFigures(h.table, columns, values, formation::ChapterYearFigures(side, year, true)));
    const qint64 rows = sql.scalar(S("SELECT COUNT(*) FROM %1 WHERE ESER = ?").arg(h.table), {year}).toLongLong();
    if (side == figures::Side::Expenditure) {
        // both sides are formed: the statements the office corrects start from them
        formation::WritePreparation118(sql, year);
        formation::RecordFormation(sql, year);
    }
    return rows;
}

} // namespace formation

namespace {

int FormSide118(CallContext& c, figures::Side side)
{
    const qint64 year = formation::FormationYear(c);
    c.setOutput(S("NUMRIGHE"), QString::number(formation::WriteHarmonised(c.sql(), side, year)));
    return 1;
}

} // namespace

void DeclareFormation118(Module& m)
{
    const QString chapter = S("ESER:i UEB:t20 UEB118:t15 CAP:i ART:i IDCAPITOLO:i DESANAGRCAP:t1023 STANZINI:a ");
    const QString common = S("IMPRES:a IMPASSEST:a IMPASSESTCAS:a IMPRIACRES:a IMPRESPRECRIP:a IMPRESCOMPRIP:a IMPRESTOTRIP:a ");
    Columns(m.table(S("CFCONSE118")), chapter + S("CODTIT:i DESTIT:t1023 CODTIP:i DESTIP:t1023 CODCAT:i DESCAT:t1023 ") + common +
                                          S("IMPRESRISC:a IMPCOMPRISC:a IMPTOTRISC:a IMPACC:a IMPMAGMINCAS:a IMPMAGMINCOMP:a"))
        .index({S("ESER"), S("UEB118"), S("CAP"), S("ART")});
    Columns(m.table(S("CFCONSS118")), chapter + S("CODMIS:i DESMIS:t1023 CODPROGR:i DESPROGR:t1023 CODTIT:i DESTIT:t1023 CODMACR:i "
                                                  "DESMACR:t1023 FLDELREG:t1 FLFONDICOM:t1 ") +
                                          common + S("IMPRESPAG:a IMPCOMPPAG:a IMPTOTPAG:a IMPIMP:a IMPFPV:a IMPECOCOMP:a"))
        .index({S("ESER"), S("UEB118"), S("CAP"), S("ART")});

    const std::vector<Param> params{In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES")), Out(S("NUMRIGHE"))};
    const QString whole = S("the year's harmonised rows rewritten at once under the year's formation key; a formation replaces the one before");
    RegisterFunction(S("PKSTAMPECHIUSURA"), S("fnPrnConsE118"), params, [](CallContext& c) { return FormSide118(c, figures::Side::Revenue); })
        .withoutLock(whole);
    RegisterFunction(S("PKSTAMPECHIUSURA"), S("fnPrnConsS118"), params,
                     [](CallContext& c) { return FormSide118(c, figures::Side::Expenditure); })
        .withoutLock(whole);
}

} // namespace corvan::db
