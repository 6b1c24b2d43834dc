// The assessment header of the assessment wizard: the number proposed for the year and the insertion
// of the header. One number per year, as for commitments: whoever numbers assessments of a year holds
// the year's numbering until the transaction ends, so two sessions never store the same number.

#include "values/Formats.h"
#include "database/engine/Entity.h"
#include "database/engine/Serialise.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/WorkingYear.h"
#include "database/expenditure/DetailWrites.h"

namespace corvan::db {

namespace {

// Proposes the next assessment number of a year and inserts the header under it. The insertion
// checks its parameters first, each refusal returning through c.fail with its message, and only
// then holds the year's numbering, settles the number and writes the row. The proposal holds
// nothing, so its number is only a suggestion that the insertion checks again. Both functions are
// bound to their names and parameters at the end. Literals pass through S as UTF-8 because the
// messages contain accented letters.
QString S(const char* s) { return QString::fromUtf8(s); }

// The key contains the year, so numbering 2024 does not wait for numbering 2025. Other code that
// numbers assessments must use this same key, or the two would not exclude each other.
void HoldNumbering(SqlRunner& sql, int year)
{
    SerialiseOn(sql, S(".CFACCERTAMENTI.NUMACC.%1").arg(year));
}

// Takes the highest number plus one: 1, 2 and 5 give 6, so gaps are not filled, and a year without
// assessments gives 1. The result stays free only while the caller holds the year's numbering.
qint64 NextNumber(SqlRunner& sql, int year)
{
    return sql.scalar(S("SELECT COALESCE(MAX(NUMACC), 0) + 1 FROM CFACCERTAMENTI WHERE ESER = ?"), {year}).toLongLong();
}

int InsertAssessment(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const std::optional<qint64> year = c.integer(S("ESER"));
    // The range also guarantees that the later casts of the year to int lose nothing.
    if (!year || *year < 1900 || *year > 2100)
        return c.fail(S("L'esercizio dell'accertamento è obbligatorio."));
    const std::optional<qint64> typed = c.integer(S("NUMACC"));
    // An empty number passes and is chosen further down; only a typed zero or negative one is
    // refused.
    if (typed && *typed <= 0)
        return c.fail(S("Il numero dell'accertamento deve essere maggiore di zero."));
    const std::optional<QDate> date = c.date(S("DTAACC"));
    if (!date)
        return c.fail(S("La data dell'accertamento è obbligatoria."));
    if (date->year() != *year)
        return c.fail(S("La data dell'accertamento deve essere dell'esercizio %1.").arg(*year));
    RequireNotAfterWorkingYear(c, *date);
    // the wizard starts from act "0", which stands for none chosen
    const std::optional<qint64> act = c.integer(S("IDATTO"));
    if (!act || *act == 0)
        return c.fail(S("L'atto dell'accertamento è obbligatorio."));
    if (!sql.exists(S("SELECT 1 FROM CFATTI WHERE IDATTO = ?"), {*act}))
        return c.fail(S("L'atto %1 non esiste.").arg(*act));
    const details::Centre centre = details::RequireCentre(c, c.value(S("CODCDR")));
    const QVariant chapter = c.value(S("IDCAPITOLO"));
    if (chapter.isNull())
        return c.fail(S("Il capitolo dell'accertamento è obbligatorio."));
    // The checks and messages below read these columns by position, 0 to 3, so the order of the
    // SELECT list must not change alone.
    const auto chapterRow = sql.firstRow(S("SELECT ESER, APP, CAP, ART FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {chapter});
    if (!chapterRow)
        return c.fail(S("Il capitolo %1 non esiste.").arg(chapter.toString()));
    if (chapterRow->at(0).toLongLong() != *year || chapterRow->at(1).toString() != QLatin1String("E"))
        return c.fail(S("Il capitolo %1/%2 non è un capitolo di entrata dell'esercizio %3.")
                          .arg(chapterRow->at(2).toString(), chapterRow->at(3).toString(), QString::number(*year)));
    // an assessment of residues carries no amount of its own: zero is allowed, less is not
    const std::optional<Amount> amount = c.amount(S("IMPORTO"));
    // A missing amount gets the same refusal as a negative one.
    if (!amount || amount->cents() < 0)
        return c.fail(S("L'importo dell'accertamento non può essere negativo."));
    const Amount destined = details::AmountOrZero(c, S("IMPDEST"));
    if (destined.cents() < 0)
        return c.fail(S("L'importo destinato non può essere negativo."));
    // Compared in whole cents, and equality is allowed: of an assessment of 100,00 up to 100,00
    // can be destined, while 100,01 (10001 > 10000) is refused.
    if (destined.cents() > amount->cents())
        return c.fail(S("L'importo destinato (%1) supera l'importo dell'accertamento (%2).")
                          .arg(FormatCurrency(destined), FormatCurrency(*amount)));
    if (destined.cents() > 0 && !sql.exists(S("SELECT 1 FROM CFDESTUSO WHERE IDCAPITOLOE = ?"), {chapter}))
        return c.fail(S("Il capitolo %1/%2 non ha destinazioni d'uso: l'importo destinato non è ammesso.")
                          .arg(chapterRow->at(2).toString(), chapterRow->at(3).toString()));
    const QVariant code = c.value(S("CODGEST"));
    // The code is optional: an empty one skips the lookup and is stored as null.
    if (!code.isNull() && !sql.exists(S("SELECT 1 FROM CFCODGESTE WHERE CODGEST = ?"), {code}))
        return c.fail(S("Il codice gestionale %1 non esiste.").arg(code.toString()));

    const LockCheck whole(sql, S("CFACCERTAMENTI"), S("*"), LockIntent::Insert);
    HoldNumbering(sql, int(*year));
    // HoldNumbering may wait for another session's transaction, so the refusal is decided after
    // that wait and before a number is taken.
    whole.refuseHeldByOthers(c.sessionCode());
    const qint64 number = typed ? *typed : NextNumber(sql, int(*year));
    // Two sessions may both have been shown 42. The first stores it; the second, arriving with 42
    // typed, is refused here and offered 43. With the number left empty it would simply have
    // received 43.
    if (typed && sql.exists(S("SELECT 1 FROM CFACCERTAMENTI WHERE ESER = ? AND NUMACC = ?"), {*year, number}))
        return c.fail(S("Il numero d'accertamento %1/%2 è già stato usato: è proposto il numero %3")
                          .arg(QString::number(number), QString::number(*year), QString::number(NextNumber(sql, int(*year)))));
    // Looked up once, at the first insertion, and kept for the process, so the table must have
    // been declared by then.
    static const Table* const table = FindTable(S("CFACCERTAMENTI"));
    const qint64 id = IdFrom(AskNewKey(sql, S("CFACCERTAMENTI")), S("CFACCERTAMENTI"));
    // Amounts are written in cents, 150,00 as 15000. A destined amount of zero is stored as null,
    // so readers of IMPDEST must take null as nothing destined.
    InsertRow(sql, *table,
              {{S("IDACC"), id}, {S("ESER"), *year}, {S("NUMACC"), number}, {S("DTAACC"), ToIsoDate(*date)}, {S("IDATTO"), *act},
               {S("IDCAPITOLO"), chapter}, {S("OGGETTO"), c.value(S("OGGETTO"))}, {S("IMPINI"), qint64(amount->cents())},
               {S("IMPDEST"), destined.cents() ? QVariant(qint64(destined.cents())) : QVariant()}, {S("CODGEST"), code},
               {S("CODCDR"), centre.codCdr}, {S("NUMCDR"), centre.numCdr}, {S("CODRESP"), centre.codResp}, {S("CODSES"), c.sessionCode()}});
    c.setOutput(S("IDACCNUOVO"), QString::number(id));
    // Returned even when the number was typed, so the caller need not know which way it was
    // chosen.
    c.setOutput(S("NUMACCNUOVO"), QString::number(number));
    return 1;
}

} // namespace

// Replaces the generic insertion of the assessment entity, whose columns are the table's and not the
// wizard's; registered after the entity.
void RegisterAssessmentHeaderFunctions()
{
    const QString kAcc = S("pkGestEntrateAcc");
    // Reserves nothing: another session may store the proposed number before this one inserts its
    // header.
    RegisterFunction(kAcc, S("fnCfAccertamentiMax"), {In(S("ESER"), ParamType::Integer), Out(S("NUMACC")), Out(S("DATA"))},
                     [](CallContext& c) {
                         const std::optional<qint64> year = c.integer(S("ESER"));
                         if (!year)
                             return c.fail(S("L'esercizio dell'accertamento è obbligatorio."));
                         c.setOutput(S("NUMACC"), QString::number(NextNumber(c.sql(), int(*year))));
                         c.setOutput(S("DATA"), FormatDate(QDate::currentDate()));
                         return 1;
                     });
    // NUMACC empty: the next number of the year
    ReplaceFunction(kAcc, S("fnCfAccertamentiIns"),
        { In(S("ESER"), ParamType::Integer), In(S("NUMACC"), ParamType::Integer),
            In(S("DTAACC"), ParamType::Date), In(S("IDATTO"), ParamType::Integer), In(S("OGGETTO")),
            In(S("CODCDR"), ParamType::Integer), In(S("IDCAPITOLO"), ParamType::Integer),
            In(S("IMPORTO"), ParamType::Amount), In(S("IMPDEST"), ParamType::Amount), In(S("CODGEST")),
            SessionParam(), Out(S("IDACCNUOVO")), Out(S("NUMACCNUOVO")) },
        InsertAssessment);
}

} // namespace corvan::db
