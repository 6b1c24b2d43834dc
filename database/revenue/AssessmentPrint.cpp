// The rows of the print of one assessment, written for the calling session: one row per detail with
// the coding of its chapter, the object, the debtor with his address, the act, the centre, and the
// chapter's position repeated on each row:
//     STANZASS    the chapter's appropriation with its variations
//     TOTACCPREC  the assessments on the chapter numbered before this one and not annulled
//     TOTREVEM    what the collection orders took of this assessment (as fnCFAccertamentiTot says)
//     DISP        what the chapter left to assess before this assessment
//     ULTDISP     what it leaves after it
// Amounts count with their variations, as the form's totals count them.

#include "database/budget/structure/ChapterPosition.h"
#include "database/budget/structure/MovementSql.h"
#include "database/engine/Call.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kRows = QStringLiteral("CFPRNDETTACC");

// The description of one level of the chapter's coding, all its language versions in one text; null
// when the level has none.
QVariant CodingText(SqlRunner& sql, const QString& table, const QString& column, const QStringList& keys, const QVariantList& values)
{
    QStringList where;
    for (const QString& k : keys)
        where << k + S(" = ?");
    return sql.scalar(S("SELECT %1 FROM %2 WHERE %3").arg(MlJoinSql(column), table, where.join(S(" AND "))), values);
}

int PrintAssessment(CallContext& c)
{
    using namespace movementsql;
    SqlRunner& sql = c.sql();
    // the assessment's totals as the form shows them, which refuse a missing or annulled assessment
    const QString idText = c.text(S("IDACC"));
    const CallResult totals =
        c.call(S("pkGestEntrateAcc"), S("fnCFAccertamentiTot"), {idText, S("?"), S("?"), S("?"), S("?"), S("?"), S("?"), S("?")});
    if (totals.result < 1)
        return c.fail(totals.errDiag);
    const qint64 id = idText.toLongLong();
    const auto head = sql.firstRow(S("SELECT e.IDCAPITOLO, e.ESER, e.NUMACC, %1 FROM CFACCERTAMENTI e WHERE e.IDACC = ?").arg(AssessmentAmount(S("e"))),
                                   {id});
    const qint64 chapter = head->at(0).toLongLong();
    const std::optional<ChapterPosition> position = ReadChapterPosition(sql, chapter, ChapterTotal::Assessments);
    if (!position)
        return c.fail(S("Il capitolo dell'accertamento %1 non esiste.").arg(id));
    // what the collection orders took of it
    const Amount collected = Amount::parse(totals.values.value(6)).value_or(Amount());

    const Amount appropriation = position->appropriation + position->increases - position->decreases;
    const Amount assessment = Amount::fromCents(head->at(3).toLongLong());
    const Amount before = Amount::fromCents(
        sql.scalar(S("SELECT COALESCE(SUM(%1), 0) FROM CFACCERTAMENTI e WHERE e.IDCAPITOLO = ? AND e.DTAANN IS NULL AND e.ESER = ? "
                     "AND e.NUMACC < ? AND e.IDACC <> ?")
                       .arg(AssessmentAmount(S("e"))),
                   {chapter, head->at(1), head->at(2), id})
            .toLongLong());
    const Amount available = appropriation - before;

    const auto code = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    const QVariantList coding{
        code(position->title),
        CodingText(sql, S("CFTITOLI"), S("DESTIT"), {S("APP"), S("CODTIT")}, {S("E"), position->title}),
        code(position->level2),
        CodingText(sql, S("CFCATEGORIE"), S("DESCAT"), {S("APP"), S("CODTIT"), S("CODCAT")}, {S("E"), position->title, position->level2}),
        code(position->level3),
        CodingText(sql, S("CFRISORSE"), S("DESRISORSA"), {S("APP"), S("CODTIT"), S("CODCAT"), S("CODRIS")},
                   {S("E"), position->title, position->level2, position->level3}),
        code(position->economicItem),
        CodingText(sql, S("CFVOCIECENTRATE"), S("DESVOCE"), {S("CODTIT"), S("CODCAT"), S("CODVOCE")},
                   {position->title, position->level2, position->economicItem}),
    };

    // values bound in the select list carry their type (PostgreSQL would take them for text)
    const QStringList texts(coding.size(), S("CAST(? AS VARCHAR(4000))")), amounts(5, S("CAST(? AS BIGINT)"));
    // the detail's object and act, else the assessment's
    const QString object = S("CASE WHEN COALESCE(d.OGGETTO, '') = '' THEN %1 ELSE %2 END").arg(MlJoinSql(S("OGGETTO"), S("e")),
                                                                                                MlJoinSql(S("OGGETTO"), S("d")));
    const QString select =
        S("d.NUMDETTACC, e.IDACC, e.ESER, e.NUMACC, e.DTAACC, ") + AssessmentAmount(S("e")) + S(", ") +
        MlJoinSql(S("OGGETTO"), S("e")) +
        S(", c.IDCAPITOLO, c.UEB, c.CAP, c.ART, ") + MlJoinSql(S("DESANAGRCAP"), S("g")) +
        S(", ") + texts.join(S(", ")) + S(", ") + object +
        S(", d.IDCREDDEB, cr.DENOMINAZIONE, cr.CODFISC, cr.PARTIVA, cr.INDIRIZZO, COALESCE(cr.CODCAP, ct.CODCAP), ") +
        MlJoinSql(S("DESCITTA"), S("ct")) + S(", a.IDATTO, ") + MlJoinSql(S("DESTIPOATTO"), S("ta")) +
        S(", a.NUMATTO, a.DTAATTO, COALESCE(e.NUMCDR, ca.NUMCDR), ") + MlJoinSql(S("DESCDR"), S("cd")) + S(", COALESCE(e.CODRESP, ca.CODRESP), ") +
        AssessmentDetailAmount(S("d")) +
        S(", ") + amounts.join(S(", ")) + S(" FROM CFDETTACCERTAMENTI d JOIN CFACCERTAMENTI e ON e.IDACC = d.IDACC "
          "JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = e.IDCAPITOLO "
          "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
          "LEFT JOIN CFCENTRIRESPONSABILITA ca ON ca.CODCDR = c.CODCDR "
          "LEFT JOIN CFDESCENTRIRESP cd ON cd.NUMCDR = COALESCE(e.NUMCDR, ca.NUMCDR) "
          "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB LEFT JOIN CPCITTA ct ON ct.IDRCITTA = cr.IDRCITTARES "
          "LEFT JOIN CFATTI a ON a.IDATTO = COALESCE(d.IDATTO, e.IDATTO) LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = a.IDTIPOATTO "
          "WHERE d.IDACC = ?");
    QVariantList values = coding;
    for (const Amount a : {appropriation, before, collected, available, available - assessment})
        values << qint64(a.cents());
    values << id;

    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kRows), {c.sessionCode()});
    c.registerWorkTable(kRows);
    sql.exec(S("INSERT INTO %1 (CODSES, NUMDETTACC, IDACC, ESER, NUMACC, DATAACC, IMPACC, OGGETTOTEST, IDCAPITOLO, UEB, CAP, ART, "
               "DESANAGRCAP, CODTIT, TIT, CODCAT, CAT, CODRIS, RIS, CODVOCE, VOCE, OGGETTO, IDCREDDEB, DEBITORE, CODFISC, PARTIVA, "
               "INDIRIZZO, CODCAP, DESCITTA, IDATTO, ATTO, NUMATTO, DTAATTO, NUMCDR, DESCDR, CODRESP, IMPDETT, STANZASS, TOTACCPREC, "
               "TOTREVEM, DISP, ULTDISP) SELECT %2, %3")
                 .arg(kRows)
                 .arg(c.sessionCode())
                 .arg(select),
             values);
    c.setOutput(S("NOMETABELLA"), c.createSessionView(S("VWPRNDETTACC"), S("SELECT * FROM %1 WHERE CODSES = :CODSESSIONE").arg(kRows)));
    return 1;
}

} // namespace

void DeclareAssessmentPrint(Module& m)
{
    Columns(m.table(kRows), S("*CODSES:i *NUMDETTACC:i IDACC:i ESER:i NUMACC:i DATAACC:d IMPACC:a OGGETTOTEST:t4000 IDCAPITOLO:i UEB:t20 "
                              "CAP:i ART:i DESANAGRCAP:t4000 CODTIT:t1 TIT:t4000 CODCAT:t2 CAT:t4000 CODRIS:t4 RIS:t4000 CODVOCE:t10 "
                              "VOCE:t4000 OGGETTO:t4000 IDCREDDEB:i DEBITORE:t346 CODFISC:t30 PARTIVA:t30 INDIRIZZO:t85 CODCAP:t10 "
                              "DESCITTA:t4000 IDATTO:i ATTO:t4000 NUMATTO:i DTAATTO:d NUMCDR:i DESCDR:t4000 CODRESP:t4 IMPDETT:a "
                              "STANZASS:a TOTACCPREC:a TOTREVEM:a DISP:a ULTDISP:a"));
}

void RegisterAssessmentPrint()
{
    RegisterFunction(S("pkGestStampeEntrate"), S("fnStampaDettAcc"),
                     {In(S("IDACC"), ParamType::Integer), SessionParam(S("CODSES")), Out(S("NOMETABELLA"))}, PrintAssessment);
}

} // namespace corvan::db
