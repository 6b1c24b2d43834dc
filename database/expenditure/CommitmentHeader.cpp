// The commitment header of the commitment wizard: the number proposed for the year and the insertion
// of the header, with the numbering that the generations of commitments share.

#include "database/expenditure/CommitmentNumbering.h"

#include "values/Formats.h"
#include "database/budget/structure/ChapterCover.h"
#include "database/engine/Entity.h"
#include "database/engine/Serialise.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/WorkingYear.h"
#include "database/expenditure/DetailWrites.h"

namespace corvan::db {
namespace {
// Proposes, checks and stores the header of an expenditure commitment. The proposal only reads the
// highest number of the year and reserves nothing, so the insertion checks the number again.
// InsertCommitment validates the request field by field, then takes the year's numbering, tests
// the number, fills a Header and writes it between the two halves of the chapter's cover check.
// The helpers in the commitments namespace begin and commit no transaction themselves: the caller
// must call HoldNumbering before NextNumber or NumberTaken, in the transaction that writes the
// row.
QString S(const char* s) { return QString::fromUtf8(s); }
} // namespace
} // namespace corvan::db

namespace corvan::db::commitments {

void HoldNumbering(SqlRunner& sql, int year)
{
    // The year is part of the key, so sessions writing commitments of different years do not wait
    // for each other.
    SerialiseOn(sql, S(".CFIMPEGNI.NUMIMP.%1").arg(year));
}

qint64 NextNumber(SqlRunner& sql, int year)
{
    // COALESCE makes a year without commitments start at 1. Gaps are not refilled: with 1, 2 and 5
    // stored the answer is 6. Annulled rows are not filtered out, so their numbers stay used.
    return sql.scalar(S("SELECT COALESCE(MAX(NUMIMP), 0) + 1 FROM CFIMPEGNI WHERE ESER = ?"), {year}).toLongLong();
}

bool NumberTaken(SqlRunner& sql, int year, qint64 number)
{
    return sql.exists(S("SELECT 1 FROM CFIMPEGNI WHERE ESER = ? AND NUMIMP = ?"), {year, number});
}

qint64 ReserveKeys(SqlRunner& sql, int n) { return ReserveIds(sql, S("CFIMPEGNI"), n); }

QVariantHash HeaderValues(CallContext& c, const Header& h, qint64 id)
{
    // Amounts are stored as whole cents, so 150.25 goes in as 15025. The session code comes from
    // the call and not from the Header, so a bulk generation cannot set another writer through it.
    return {{S("IDIMP"), id}, {S("ESER"), h.year}, {S("NUMIMP"), h.number}, {S("DTAIMP"), ToIsoDate(h.date)}, {S("IDATTO"), h.act},
            {S("IDCAPITOLO"), h.chapter}, {S("OGGETTO"), h.subject}, {S("IMPINI"), qint64(h.amount.cents())},
            {S("CODGEST"), h.managementCode}, {S("IDDESTUSO"), h.destination}, {S("CODCDR"), h.codCdr}, {S("NUMCDR"), h.numCdr},
            {S("CODRESP"), h.codResp}, {S("CODSES"), c.sessionCode()}};
}

qint64 InsertHeader(CallContext& c, const Header& h, qint64 id)
{
    // The table description is looked up on the first call and kept for the later ones.
    static const Table* const table = FindTable(S("CFIMPEGNI"));
    // Zero stands for no key. A caller that has reserved a block with ReserveKeys passes its own
    // id and nothing more is reserved here.
    if (!id)
        id = ReserveKeys(c.sql(), 1);
    InsertRow(c.sql(), *table, HeaderValues(c, h, id));
    return id;
}

QDate DateInYear(int year)
{
    // The result always falls inside the year asked for. If today is 10 March 2025, 2026 gives 1
    // January 2026, 2024 gives 31 December 2024 and 2025 gives today itself.
    const QDate today = QDate::currentDate();
    if (today.year() < year)
        return QDate(year, 1, 1);
    if (today.year() > year)
        return QDate(year, 12, 31);
    return today;
}

} // namespace corvan::db::commitments

namespace corvan::db {

namespace {

using namespace commitments;

int InsertCommitment(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const std::optional<qint64> year = c.integer(S("ESER"));
    // The range also makes the later narrowing of the year to int lossless.
    if (!year || *year < 1900 || *year > 2100)
        return c.fail(S("L'esercizio dell'impegno è obbligatorio."));
    const std::optional<qint64> number = c.integer(S("NUMIMP"));
    if (!number || *number <= 0)
        return c.fail(S("Il numero dell'impegno è obbligatorio."));
    const std::optional<QDate> date = c.date(S("DTAIMP"));
    if (!date)
        return c.fail(S("La data dell'impegno è obbligatoria."));
    // Numbers are unique within ESER, so the date has to belong to the same year as the number.
    if (date->year() != *year)
        return c.fail(S("La data dell'impegno deve essere dell'esercizio %1.").arg(*year));
    RequireNotAfterWorkingYear(c, *date);
    const QVariant act = c.value(S("IDATTO"));
    if (act.isNull())
        return c.fail(S("L'atto dell'impegno è obbligatorio."));
    if (!sql.exists(S("SELECT 1 FROM CFATTI WHERE IDATTO = ?"), {act}))
        return c.fail(S("L'atto %1 non esiste.").arg(act.toString()));
    const details::Centre centre = details::RequireCentre(c, c.value(S("CODCDR")));
    const QVariant chapter = c.value(S("IDCAPITOLO"));
    if (chapter.isNull())
        return c.fail(S("Il capitolo dell'impegno è obbligatorio."));
    // The row is read by position below: 0 is the year, 1 the side, 2 and 3 the chapter and
    // article shown in the refusal. Changing the column order means changing those indexes too.
    const auto chapterRow = sql.firstRow(S("SELECT ESER, APP, CAP, ART FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {chapter});
    if (!chapterRow)
        return c.fail(S("Il capitolo %1 non esiste.").arg(chapter.toString()));
    if (chapterRow->at(0).toLongLong() != *year || chapterRow->at(1).toString() != QLatin1String("S"))
        return c.fail(S("Il capitolo %1/%2 non è un capitolo di spesa dell'esercizio %3.")
                          .arg(chapterRow->at(2).toString(), chapterRow->at(3).toString(), QString::number(*year)));
    const QVariant destination = c.value(S("IDDESTUSO"));
    // The destination is optional, but one that is given must belong to this very chapter;
    // existing under another chapter is not enough.
    if (!destination.isNull()
        && !sql.exists(S("SELECT 1 FROM CFDESTUSO WHERE IDDESTUSO = ? AND IDCAPITOLOS = ?"), {destination, chapter}))
        return c.fail(S("La destinazione d'uso %1 non è del capitolo dell'impegno.").arg(destination.toString()));
    const Amount amount = details::RequirePositive(c, S("IMPORTO"));
    const QVariant code = c.value(S("CODGEST"));
    if (!code.isNull() && !sql.exists(S("SELECT 1 FROM CFCODGESTS WHERE CODGEST = ?"), {code}))
        return c.fail(S("Il codice gestionale %1 non esiste.").arg(code.toString()));

    // the year's numbering is held from here to the commit: a second session storing the same
    // number waits, then finds it taken
    const LockCheck whole(sql, S("CFIMPEGNI"), S("*"), LockIntent::Insert);
    // Must come before NumberTaken: a test made without the numbering held could be out of date by
    // the time the row is written.
    HoldNumbering(sql, int(*year));
    whole.refuseHeldByOthers(c.sessionCode());
    // Two users may both have been offered 42. The second to store it is refused here and, if 42
    // is the highest number stored, is offered 43, computed while the numbering is still held.
    if (NumberTaken(sql, int(*year), *number))
        return c.fail(S("Il numero d'impegno %1/%2 è già stato usato: è proposto il numero %3")
                          .arg(QString::number(*number), QString::number(*year), QString::number(NextNumber(sql, int(*year)))));
    Header h;
    h.year = int(*year);
    h.number = *number;
    h.date = *date;
    h.act = act;
    h.subject = c.value(S("OGGETTO"));
    h.chapter = chapter;
    h.destination = destination;
    h.managementCode = code;
    h.codCdr = centre.codCdr;
    h.numCdr = centre.numCdr;
    h.codResp = centre.codResp;
    h.amount = amount;
    // Built before the row is written and verified after it, so InsertHeader has to stay between
    // the two.
    const figures::ChapterCover cover(c, chapter);
    const qint64 id = InsertHeader(c, h);
    cover.verify();
    c.setOutput(S("IDIMPNUOVO"), QString::number(id));
    c.setOutput(S("NUMIMPNUOVO"), QString::number(*number));
    return 1;
}

} // namespace

// Replaces the generic insertion of the commitment entity, whose columns are the table's and not the
// wizard's; registered after the entity.
void RegisterCommitmentHeaderFunctions()
{
    const QString kImp = S("pkGestSpeseImp");
    RegisterFunction(kImp, S("fnCfImpegniMax"), {In(S("ESER"), ParamType::Integer), Out(S("NUMIMP")), Out(S("DATA"))}, [](CallContext& c) {
        const std::optional<qint64> year = c.integer(S("ESER"));
        if (!year)
            return c.fail(S("L'esercizio dell'impegno è obbligatorio."));
        // Read without holding the numbering, so that a user filling in the wizard blocks nobody.
        // The number is a suggestion that another session may use first.
        c.setOutput(S("NUMIMP"), QString::number(NextNumber(c.sql(), int(*year))));
        c.setOutput(S("DATA"), FormatDate(QDate::currentDate()));
        return 1;
    });
    ReplaceFunction(kImp, S("fnCfImpegniIns"),
        { In(S("ESER"), ParamType::Integer), In(S("NUMIMP"), ParamType::Integer),
            In(S("DTAIMP"), ParamType::Date), In(S("IDATTO"), ParamType::Integer), In(S("OGGETTO")),
            In(S("CODCDR"), ParamType::Integer), In(S("IDCAPITOLO"), ParamType::Integer),
            In(S("IDDESTUSO"), ParamType::Integer), In(S("IMPORTO"), ParamType::Amount), In(S("CODGEST")),
            SessionParam(), Out(S("IDIMPNUOVO")), Out(S("NUMIMPNUOVO")) },
        InsertCommitment);
}

} // namespace corvan::db
