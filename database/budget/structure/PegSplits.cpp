// The splits of a chapter of the management plan over programmes and projects, over cost centres and
// over destinations of use, with the per-session copies the chapters form edits. The form never writes
// the stored splits: loading a chapter copies them for the session, the dialogs change the copies, and
// the chapter's save takes them over (TakeOverSplitCopies) under the chapter's lock.

#include "database/budget/structure/Figures.h"
#include "database/budget/structure/StructureInternal.h"

#include "database/engine/Call.h"

namespace corvan::db::budget {

namespace {

// The literals in this file hold accented letters and the '§' separator, so they are decoded as
// UTF-8. The constants below call this during static initialisation, which is why it stands before
// them.
QString S(const char* text) { return QString::fromUtf8(text); }

// Package names under which DeclareSplitFunctions registers the functions; callers find a function
// by package and name together.
const QString kPkContPEG = S("PkContPEG");
const QString kPkContCap = S("PkContCap");
// One message serves both cases RequireStamp detects, a removed row and a changed one, so the user
// isn't told which of the two happened.
const QString kGone = S("Attenzione : record nel frattempo modificato o cancellato da un altro utente");
// Copy rows belong to the session that made them; the chapter they split is locked by the form.
const QString kOwnRows = S("righe di copia della sessione: il capitolo è bloccato dalla finestra dei capitoli");

// The unassigned share of a cost-centre split: what no centre has taken.
const QString kUnassigned = S("0");

// Which splits a session copied for a chapter: only those are taken over on saving.
enum class Kind { Programmes, CostCentres, Destinations };
// These codes are stored in CFPEGCOPIETMP.TIPO and compared again by Copied and Discard. Changing
// one would leave marks already written unrecognised, and the save would then skip that split.
QString KindCode(Kind k)
{
    switch (k) {
    case Kind::Programmes: return S("PRG");
    case Kind::CostCentres: return S("CDC");
    case Kind::Destinations: return S("DEST");
    }
    return {};
}

// Records that the session's copy of this split stands for the chapter, which is the condition for
// TakeOverSplitCopies to replace the stored rows. An empty copy is marked as well, so that
// removing the last row of a split still reaches the stored table.
void MarkCopied(SqlRunner& sql, qint64 chapter, qint64 session, Kind k)
{
    // Deleting before inserting leaves one mark per chapter, session and kind, however often the
    // form reloads the chapter.
    sql.exec(S("DELETE FROM CFPEGCOPIETMP WHERE IDCAPITOLO = ? AND CODSES = ? AND TIPO = ?"), {chapter, session, KindCode(k)});
    sql.exec(S("INSERT INTO CFPEGCOPIETMP (IDCAPITOLO, CODSES, TIPO) VALUES (?, ?, ?)"), {chapter, session, KindCode(k)});
}

// Tells an empty copy from no copy at all: without the mark, a chapter whose split was not loaded
// would look like one whose rows were all deleted.
bool Copied(SqlRunner& sql, qint64 chapter, qint64 session, Kind k)
{
    return sql.exists(S("SELECT 1 FROM CFPEGCOPIETMP WHERE IDCAPITOLO = ? AND CODSES = ? AND TIPO = ?"), {chapter, session, KindCode(k)});
}

// Reads the chapter id from the named parameter and refuses the call when it is missing or matches
// no chapter. Callers rely on refuse not returning: the id is dereferenced right after, and
// AlignCostCentres reads the chapter's row without testing for it. Destination calls pass
// IDCAPITOLOE instead of the default name.
qint64 Chapter(CallContext& c, const QString& param = S("IDCAPITOLO"))
{
    const auto id = c.integer(param);
    if (!id || !c.sql().exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {*id}))
        c.refuse(S("Capitolo di P.E.G. non trovato."));
    return *id;
}

// Amounts travel as whole cents, so sums and differences stay exact; a null column counts as zero.
qint64 Cents(const QVariant& v) { return v.isNull() ? 0 : v.toLongLong(); }
// An amount the caller left out is written as 0 cents, not as null. An update therefore clears the
// figures that are not passed, instead of keeping their old value.
QVariant AmountOrZero(CallContext& c, const QString& name) { return qlonglong(c.amount(name) ? c.amount(name)->cents() : 0); }

// The stamp the form read must still be the row's: another action may have changed or removed it.
void RequireStamp(CallContext& c, const QString& table, const QString& where, const QVariantList& keys)
{
    // The table and the condition are put into the text because names can't be bound; the key
    // values are bound, and must follow the order of the question marks in the condition.
    const QVariant stamp = c.sql().scalar(S("SELECT TMSLOCK FROM %1 WHERE %2").arg(table, where), keys);
    // A null result can mean a missing row or a row without a stamp, so a second query tells them
    // apart. A row that exists with a null stamp is still accepted when the caller passes none.
    if (stamp.isNull() && !c.sql().exists(S("SELECT 1 FROM %1 WHERE %2").arg(table, where), keys))
        c.refuse(kGone);
    // A call without TMSLOCK checks that the row exists and nothing more. With one, the texts must
    // be equal; a row whose stamp is null then counts as changed.
    if (!c.isNull(S("TMSLOCK")) && stamp.toString() != c.text(S("TMSLOCK")))
        c.refuse(kGone);
}

// The unassigned row of a cost-centre copy holds the chapter's amounts less what the centres hold;
// made when the copy has no row at all, kept up to date once it exists.
void AlignCostCentres(SqlRunner& sql, qint64 chapter, qint64 session, bool create)
{
    // Three cases follow: the row exists and is recomputed; it is missing and the caller asked for
    // it, so it is inserted; it is missing and not asked for, so nothing happens. The dialogs'
    // insert, update and delete pass false, so that a split kept without an unassigned share
    // doesn't gain one.
    const bool has = sql.exists(S("SELECT 1 FROM CFPEGPERCDCTMP WHERE IDCAPITOLO = ? AND CODSES = ? AND CODCDC = ?"),
                                {chapter, session, kUnassigned});
    if (!has && !create)
        return;
    // The chapter's figures come from the stored chapter row, so amounts changed in the form but
    // not yet saved are not counted here.
    const auto cap = sql.firstRow(S("SELECT COALESCE(STANZINI, 0), COALESCE(VARAUM, 0), COALESCE(VARDIM, 0), "
                                    "COALESCE(ASSESTANNPREC, 0), COALESCE(ASSESTANNPLUR, 0) FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"),
                                  {chapter});
    // The unassigned row is left out of the sum, otherwise its old value would be subtracted from
    // its new one. An aggregate without grouping gives one row even when no centre is present, and
    // COALESCE turns its null sums into 0.
    const auto taken = sql.firstRow(S("SELECT COALESCE(SUM(IMPSTA), 0), COALESCE(SUM(IMPVARAUM), 0), COALESCE(SUM(IMPVARDIM), 0), "
                                      "COALESCE(SUM(ASSESTANNPREC), 0), COALESCE(SUM(ASSESTANNPLUR), 0) FROM CFPEGPERCDCTMP "
                                      "WHERE IDCAPITOLO = ? AND CODSES = ? AND CODCDC <> ?"),
                                    {chapter, session, kUnassigned});
    // The five positions must keep the same order in both queries above and both statements below:
    // initial amount, increases, decreases, then the two ASSESTANN figures. For example, a chapter
    // of 100000 cents with centres holding 60000 and 25000 leaves 15000. If the centres held
    // 110000 the rest would be -10000, and it is stored with its sign.
    QVariantList rest;
    for (int i = 0; i < 5; ++i)
        rest << Cents(cap->at(i)) - Cents(taken->at(i));
    // The list of five amounts goes first in the update, where the keys come last, but between the
    // keys and the session in the insert; the bound values follow the question marks, not the
    // column names.
    if (has)
        sql.exec(S("UPDATE CFPEGPERCDCTMP SET IMPSTA = ?, IMPVARAUM = ?, IMPVARDIM = ?, ASSESTANNPREC = ?, ASSESTANNPLUR = ?, "
                   "TMSLOCK = ? WHERE IDCAPITOLO = ? AND CODSES = ? AND CODCDC = ?"),
                 rest + QVariantList{NewLockStamp(), chapter, session, kUnassigned});
    else
        sql.exec(S("INSERT INTO CFPEGPERCDCTMP (IDCAPITOLO, CODCDC, IMPSTA, IMPVARAUM, IMPVARDIM, ASSESTANNPREC, ASSESTANNPLUR, "
                   "CODSES, TMSLOCK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 QVariantList{chapter, kUnassigned} + rest + QVariantList{session, NewLockStamp()});
}

// Shared column lists, used for the copy from the stored table, the copy back on saving and the
// dialog inserts. A column added here must exist in both the stored and the copy table, and needs
// one more value in InsertCostCentre.
const char* kCdcColumns = "IDCAPITOLO, CODCDC, IMPSTA, IMPVARAUM, IMPVARDIM, ASSESTANNPREC, ASSESTANNPLUR";
// The same role for programmes: InsertProgramme binds these eight columns in this order, followed
// by session and stamp. IDPROGRAMMA is kept beside the project, so it must be filled whenever a
// project is assigned.
const char* kPrgColumns = "IDCAPITOLO, IDPROGETTO, IDPROGRAMMA, STANZINI, VARAUM, VARDIM, ASSESTANNPLUR, FLCONSSVIL";

// Replaces the session's copy with the stored split, so edits not yet saved for this chapter are
// dropped. No unassigned row is made here: it comes along if it was stored, else
// AlignCostCentreCopy may create it.
int CopyCostCentres(CallContext& c)
{
    const qint64 chapter = Chapter(c), session = c.sessionCode();
    SqlRunner& sql = c.sql();
    sql.exec(S("DELETE FROM CFPEGPERCDCTMP WHERE IDCAPITOLO = ? AND CODSES = ?"), {chapter, session});
    // The column list replaces both %1 marks with one arg call, which keeps the insert and select
    // sides in step. The two question marks in the select give every copied row the same session
    // and stamp; the stored rows' own stamps are not carried over.
    sql.exec(S("INSERT INTO CFPEGPERCDCTMP (%1, CODSES, TMSLOCK) SELECT %1, ?, ? FROM CFPEGPERCDC WHERE IDCAPITOLO = ?")
                 .arg(S(kCdcColumns)),
             {session, NewLockStamp(), chapter});
    MarkCopied(sql, chapter, session, Kind::CostCentres);
    return 1;
}

// Works as CopyCostCentres does, on the programme tables. The mark is written even if the chapter
// has no programmes, so rows added later in the dialog are taken over on saving.
int CopyProgrammes(CallContext& c)
{
    const qint64 chapter = Chapter(c), session = c.sessionCode();
    SqlRunner& sql = c.sql();
    sql.exec(S("DELETE FROM CFPEGPERPROGRTMP WHERE IDCAPITOLO = ? AND CODSES = ?"), {chapter, session});
    sql.exec(S("INSERT INTO CFPEGPERPROGRTMP (%1, CODSES, TMSLOCK) SELECT %1, ?, ? FROM CFPEGPERPROGR WHERE IDCAPITOLO = ?")
                 .arg(S(kPrgColumns)),
             {session, NewLockStamp(), chapter});
    MarkCopied(sql, chapter, session, Kind::Programmes);
    return 1;
}

// The destinations that involve the chapter on either side; only those of a revenue chapter are
// edited, the others are shown.
int CopyDestinations(CallContext& c)
{
    const qint64 chapter = Chapter(c), session = c.sessionCode();
    SqlRunner& sql = c.sql();
    // The whole session is cleared here, not just this chapter as for the other two splits: a
    // session holds destination copies for one chapter at a time.
    sql.exec(S("DELETE FROM CFDESTUSOTMP WHERE CODSES = ?"), {session});
    QSqlQuery rows = sql.query(S("SELECT IDDESTUSO, IDCAPITOLOE, IDCAPITOLOS, IDDEST, IMPDEST FROM CFDESTUSO "
                                 "WHERE IDCAPITOLOE = ? OR IDCAPITOLOS = ? ORDER BY IDDESTUSO"),
                               {chapter, chapter});
    // The rows are read to the end before the first insert, so that no result set is still open
    // while nextId and the inserts run on the same connection.
    std::vector<QVariantList> found;
    while (rows.next())
        found.push_back({rows.value(0), rows.value(1), rows.value(2), rows.value(3), rows.value(4)});
    // Both sides are copied, and IDCAPITOLO records for which chapter. If revenue chapter 10
    // finances expenditure chapter 20, loading 20 gives a row with IDCAPITOLO 20 and IDCAPITOLOE
    // 10; the save filters on both columns and so passes over it. IDDESTUSO keeps the link to the
    // stored row.
    for (const QVariantList& r : found)
        sql.exec(S("INSERT INTO CFDESTUSOTMP (IDDESTUSOTMP, IDDESTUSO, IDCAPITOLO, IDCAPITOLOE, IDCAPITOLOS, IDDEST, IMPDEST, "
                   "CODSES, TMSLOCK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {c.nextId(S("CFDESTUSOTMP")), r[0], chapter, r[1], r[2], r[3], r[4], session, NewLockStamp()});
    MarkCopied(sql, chapter, session, Kind::Destinations);
    return 1;
}

// Drops the session's copies of one kind for every chapter, together with their marks. Both must
// go: a mark left without its rows would make the next save take over an empty split and delete
// the stored one.
int Discard(CallContext& c, const QString& table, Kind k)
{
    c.sql().exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(table), {c.sessionCode()});
    c.sql().exec(S("DELETE FROM CFPEGCOPIETMP WHERE CODSES = ? AND TIPO = ?"), {c.sessionCode(), KindCode(k)});
    return 1;
}

// Gives the consolidated or development flag of a programme row. Empty input becomes C, lower case
// and surrounding blanks are accepted, anything else is refused; the stored table admits the same
// two values.
QString Share(CallContext& c)
{
    const QString share = c.text(S("FLCONSSVIL")).trimmed().toUpper();
    if (share.isEmpty())
        return S("C");
    if (share != S("C") && share != S("S"))
        c.refuse(S("Tipo non valido: indicare Consolidato (C) o Sviluppo (S)."));
    return share;
}

// Adds a project to the session's copy. It doesn't mark the copy, so the row reaches the stored
// split only if CopyProgrammes has marked the chapter for this session.
int InsertProgramme(CallContext& c)
{
    const qint64 chapter = Chapter(c), session = c.sessionCode();
    SqlRunner& sql = c.sql();
    const auto project = c.integer(S("IDPROGETTO"));
    if (!project || *project == 0)
        c.refuse(S("Progetto obbligatorio."));
    // The programme is not asked of the caller but read from the project, so the two can't
    // disagree in the copy. A project without a programme gives null as well and is refused with
    // the same message.
    const QVariant programme = sql.scalar(S("SELECT IDPROGRAMMA FROM CFPROGETTI WHERE IDPROGETTO = ?"), {*project});
    if (programme.isNull())
        c.refuse(S("Progetto %1 non trovato.").arg(*project));
    // A project may occur once per chapter and session; checking first gives the user a readable
    // message instead of a database key error.
    if (sql.exists(S("SELECT 1 FROM CFPEGPERPROGRTMP WHERE IDCAPITOLO = ? AND IDPROGETTO = ? AND CODSES = ?"), {chapter, *project, session}))
        c.refuse(S("Il progetto è già assegnato al capitolo."));
    sql.exec(S("INSERT INTO CFPEGPERPROGRTMP (%1, CODSES, TMSLOCK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(S(kPrgColumns)),
             {chapter, *project, programme, AmountOrZero(c, S("STANZINI")), AmountOrZero(c, S("VARAUM")), AmountOrZero(c, S("VARDIM")),
              AmountOrZero(c, S("ASSESTANNPLUR")), Share(c), session, NewLockStamp()});
    return 1;
}

// Changes the amounts and the flag of one row, found by chapter, project and session. Project and
// programme are not changed: moving a share to another project takes a delete and an insert.
int UpdateProgramme(CallContext& c)
{
    const qint64 chapter = Chapter(c), session = c.sessionCode();
    const auto project = c.integer(S("IDPROGETTO"));
    const QString where = S("IDCAPITOLO = ? AND IDPROGETTO = ? AND CODSES = ?");
    // A missing project is bound as null, which equals nothing in SQL; RequireStamp then finds no
    // row and refuses the call.
    const QVariantList keys{chapter, project ? QVariant(*project) : QVariant(), session};
    RequireStamp(c, S("CFPEGPERPROGRTMP"), where, keys);
    // Kept in a variable because the same value goes into the row and back to the caller, which
    // needs it as TMSLOCK for its next change to this row.
    const QString stamp = NewLockStamp();
    c.sql().exec(S("UPDATE CFPEGPERPROGRTMP SET STANZINI = ?, VARAUM = ?, VARDIM = ?, ASSESTANNPLUR = ?, FLCONSSVIL = ?, TMSLOCK = ? WHERE ") + where,
                 QVariantList{AmountOrZero(c, S("STANZINI")), AmountOrZero(c, S("VARAUM")), AmountOrZero(c, S("VARDIM")),
                              AmountOrZero(c, S("ASSESTANNPLUR")), Share(c), stamp} + keys);
    c.setOutput(S("NEWTMSLOCK"), stamp);
    return 1;
}

// The chapter isn't looked up first: the three keys decide, and RequireStamp refuses when they
// match no row of this session. The stored split is untouched until the save.
int DeleteProgramme(CallContext& c)
{
    const QString where = S("IDCAPITOLO = ? AND IDPROGETTO = ? AND CODSES = ?");
    const QVariantList keys{c.value(S("IDCAPITOLO")), c.value(S("IDPROGETTO")), c.sessionCode()};
    RequireStamp(c, S("CFPEGPERPROGRTMP"), where, keys);
    c.sql().exec(S("DELETE FROM CFPEGPERPROGRTMP WHERE ") + where, keys);
    return 1;
}

// Reads and checks the centre for an insert and returns its code as stored. The single "0" is
// refused because it is reserved for the unassigned row, which AlignCostCentres alone maintains.
QString CostCentre(CallContext& c)
{
    const QString code = c.text(S("CODCDC")).trimmed();
    if (code.isEmpty() || code == kUnassigned)
        c.refuse(S("Centro di costo obbligatorio."));
    // Codes are filled with zeros on the left to four places, so "12" is looked up and stored as
    // "0012". A code already longer than four is left whole by rightJustified.
    const QString padded = code.rightJustified(4, QLatin1Char('0'));
    if (!c.sql().exists(S("SELECT 1 FROM CFCENTRIDICOSTORICAVO WHERE CODCDC = ?"), {padded}))
        c.refuse(S("Centro di costo %1 non trovato.").arg(code));
    return padded;
}

// Assigns a centre with its initial amount; the other four figures start at 0. The two ASSESTANN
// figures can be set afterwards through UpdateCostCentre.
int InsertCostCentre(CallContext& c)
{
    const qint64 chapter = Chapter(c), session = c.sessionCode();
    const QString centre = CostCentre(c);
    SqlRunner& sql = c.sql();
    if (sql.exists(S("SELECT 1 FROM CFPEGPERCDCTMP WHERE IDCAPITOLO = ? AND CODCDC = ? AND CODSES = ?"), {chapter, centre, session}))
        c.refuse(S("Il centro di costo %1 è già assegnato al capitolo.").arg(centre));
    sql.exec(S("INSERT INTO CFPEGPERCDCTMP (%1, CODSES, TMSLOCK) VALUES (?, ?, ?, 0, 0, 0, 0, ?, ?)").arg(S(kCdcColumns)),
             {chapter, centre, AmountOrZero(c, S("IMPSTA")), session, NewLockStamp()});
    // The new centre takes its amount from the unassigned share, so that row must be recomputed
    // after the insert; doing it before would miss the new amount.
    AlignCostCentres(sql, chapter, session, false);
    return 1;
}

// Sets three of the five amounts of a centre; IMPVARAUM and IMPVARDIM keep what the copy holds.
// The change is followed by an alignment, so the unassigned row moves by the opposite amount.
int UpdateCostCentre(CallContext& c)
{
    const qint64 chapter = Chapter(c), session = c.sessionCode();
    // The code is padded as on insert, so the caller may pass "12" for "0012". The unassigned code
    // "0" becomes "0000" here, and therefore its row is not reached by this call.
    const QString centre = c.text(S("CODCDC")).trimmed().rightJustified(4, QLatin1Char('0'));
    const QString where = S("IDCAPITOLO = ? AND CODCDC = ? AND CODSES = ?");
    const QVariantList keys{chapter, centre, session};
    RequireStamp(c, S("CFPEGPERCDCTMP"), where, keys);
    const QString stamp = NewLockStamp();
    c.sql().exec(S("UPDATE CFPEGPERCDCTMP SET IMPSTA = ?, ASSESTANNPREC = ?, ASSESTANNPLUR = ?, TMSLOCK = ? WHERE ") + where,
                 QVariantList{AmountOrZero(c, S("IMPSTA")), AmountOrZero(c, S("ASSESTANNPREC")), AmountOrZero(c, S("ASSESTANNPLUR")), stamp} +
                     keys);
    AlignCostCentres(c.sql(), chapter, session, false);
    c.setOutput(S("NEWTMSLOCK"), stamp);
    return 1;
}

// The code is used as passed, without padding, so the caller gives it as the copy holds it. That
// also makes the row "0" reachable.
int DeleteCostCentre(CallContext& c)
{
    const qint64 chapter = Chapter(c), session = c.sessionCode();
    const QString centre = c.text(S("CODCDC")).trimmed();
    const QString where = S("IDCAPITOLO = ? AND CODCDC = ? AND CODSES = ?");
    const QVariantList keys{chapter, centre, session};
    RequireStamp(c, S("CFPEGPERCDCTMP"), where, keys);
    c.sql().exec(S("DELETE FROM CFPEGPERCDCTMP WHERE ") + where, keys);
    // Removing a centre returns its amounts to the unassigned row. If the removed row was the
    // unassigned one, it isn't made again, since creation is not requested.
    AlignCostCentres(c.sql(), chapter, session, false);
    return 1;
}

// Brings the unassigned row up to date and returns its initial amount. With an empty copy it
// creates the row holding the chapter's full figures. With centres but no unassigned row it
// creates nothing, and IMPNONASSEGNATO comes back as empty text.
int AlignCostCentreCopy(CallContext& c)
{
    const qint64 chapter = Chapter(c), session = c.sessionCode();
    const bool empty = !c.sql().exists(S("SELECT 1 FROM CFPEGPERCDCTMP WHERE IDCAPITOLO = ? AND CODSES = ?"), {chapter, session});
    AlignCostCentres(c.sql(), chapter, session, empty);
    // From here on the save replaces the stored split with what the copy holds, including a row
    // just created, even if CopyCostCentres had not marked it.
    MarkCopied(c.sql(), chapter, session, Kind::CostCentres);
    const QVariant rest = c.sql().scalar(S("SELECT IMPSTA FROM CFPEGPERCDCTMP WHERE IDCAPITOLO = ? AND CODSES = ? AND CODCDC = ?"),
                                         {chapter, session, kUnassigned});
    c.setOutput(S("IMPNONASSEGNATO"), rest.isNull() ? QString() : Amount::fromCents(rest.toLongLong()).toWireText());
    return 1;
}

// Checks both ends of a destination: the first chapter must be revenue (APP E), the second
// expenditure (APP S), and both of the same year. The revenue id has already passed Chapter; the
// expenditure id comes straight from the call, so a null or unknown one ends in the "not found"
// refusal.
void RequireExpenditureChapter(CallContext& c, qint64 revenue, const QVariant& expenditure)
{
    SqlRunner& sql = c.sql();
    if (sql.scalar(S("SELECT APP FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {revenue}).toString() != S("E"))
        c.refuse(S("Le destinazioni d'uso si assegnano a un capitolo di entrata."));
    const auto s = sql.firstRow(S("SELECT APP, ESER FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {expenditure});
    if (!s || s->at(0).toString() != S("S"))
        c.refuse(S("Capitolo di spesa non trovato."));
    if (s->at(1) != sql.scalar(S("SELECT ESER FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {revenue}))
        c.refuse(S("Il capitolo di spesa deve essere dello stesso esercizio."));
}

// Tests null separately so that a call without a kind gets the same refusal as an unknown one,
// without a query.
void RequireDestinationKind(CallContext& c)
{
    if (c.isNull(S("IDDEST")) || !c.sql().exists(S("SELECT 1 FROM CFDESTINAZIONI WHERE IDDEST = ?"), {c.value(S("IDDEST"))}))
        c.refuse(S("Destinazione non trovata."));
}

// Adds a destination to the copy of a revenue chapter. The revenue id fills both IDCAPITOLO and
// IDCAPITOLOE, because the save selects on both. IDDESTUSO stays null, which is how the save
// recognises a row with no stored counterpart.
int InsertDestination(CallContext& c)
{
    const qint64 revenue = Chapter(c, S("IDCAPITOLOE")), session = c.sessionCode();
    RequireDestinationKind(c);
    RequireExpenditureChapter(c, revenue, c.value(S("IDCAPITOLOS")));
    const qint64 id = c.nextId(S("CFDESTUSOTMP"));
    c.sql().exec(S("INSERT INTO CFDESTUSOTMP (IDDESTUSOTMP, IDCAPITOLO, IDCAPITOLOE, IDCAPITOLOS, IDDEST, IMPDEST, CODSES, TMSLOCK) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {id, revenue, revenue, c.value(S("IDCAPITOLOS")), c.value(S("IDDEST")), AmountOrZero(c, S("IMPDEST")), session,
                  NewLockStamp()});
    c.setOutput(S("IDDESTUSOTMP"), QString::number(id));
    return 1;
}

// Changes the kind and the amount. The expenditure chapter is neither read nor written, so linking
// to another one takes a delete and an insert. The new stamp isn't returned: the row must be read
// again before its next change.
int UpdateDestination(CallContext& c)
{
    const qint64 revenue = Chapter(c, S("IDCAPITOLOE")), session = c.sessionCode();
    RequireDestinationKind(c);
    const QString where = S("IDDESTUSOTMP = ? AND IDCAPITOLOE = ? AND CODSES = ?");
    const QVariantList keys{c.value(S("IDDESTUSOTMP")), revenue, session};
    RequireStamp(c, S("CFDESTUSOTMP"), where, keys);
    c.sql().exec(S("UPDATE CFDESTUSOTMP SET IDDEST = ?, IMPDEST = ?, TMSLOCK = ? WHERE ") + where,
                 QVariantList{c.value(S("IDDEST")), AmountOrZero(c, S("IMPDEST")), NewLockStamp()} + keys);
    return 1;
}

// Selects on the chapter the copy was made for. Once a row is gone from a revenue chapter's copy,
// the save no longer finds its id there and deletes the stored destination too.
int DeleteDestination(CallContext& c)
{
    const QString where = S("IDDESTUSOTMP = ? AND IDCAPITOLO = ? AND CODSES = ?");
    const QVariantList keys{c.value(S("IDDESTUSOTMP")), c.value(S("IDCAPITOLO")), c.sessionCode()};
    RequireStamp(c, S("CFDESTUSOTMP"), where, keys);
    c.sql().exec(S("DELETE FROM CFDESTUSOTMP WHERE ") + where, keys);
    return 1;
}

// The year the office works on: the option ESERCORSO, else none.
QVariant CurrentYear(SqlRunner& sql)
{
    // Without the options table the year is simply unknown; the caller treats this like an empty
    // option and refuses.
    if (!sql.tableExists(S("CFOPZIONI")))
        return {};
    return sql.scalar(S("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
}

// Classifies the chapters of the current year that have no harmonised unit: the correspondence row
// of the chapter's side, traditional unit and item gives the unit and the plan item; a row without an
// item stands for every item of the unit. Chapters already classified are left as they are.
int ClassifyChapters(CallContext& c)
{
    // Works directly on the chapters, not on session copies. Chapters without a matching
    // correspondence row drop out of the join, stay unclassified and are not counted.
    SqlRunner& sql = c.sql();
    const QVariant year = CurrentYear(sql);
    if (year.isNull() || year.toString().trimmed().isEmpty())
        c.refuse(S("Esercizio in corso non indicato nelle opzioni."));
    // The row for the exact item wins over the general one. If unit 5 has a row for item 10 and
    // one without an item, a chapter with item 10 takes the first and one with item 20 the second;
    // the NOT EXISTS keeps item 10 from matching both. A chapter without an item can match only
    // the general row, as null equals nothing.
    QSqlQuery rows = sql.query(
        S("SELECT c.IDCAPITOLO, k.UEB118, k.IDDESPFIN, k.CODESTESO, k.CODPFLIV3, k.CODPFLIV4, k.CODPFLIV5 "
          "FROM CFCAPITOLIPEG c JOIN CFCORRISPUEB118 k ON k.APP = c.APP AND k.UEB = c.UEB "
          "AND (k.CODVOCE = c.CODVOCE OR (k.CODVOCE IS NULL AND NOT EXISTS (SELECT 1 FROM CFCORRISPUEB118 x "
          "WHERE x.APP = c.APP AND x.UEB = c.UEB AND x.CODVOCE = c.CODVOCE))) "
          "WHERE c.ESER = ? AND c.UEB118 IS NULL ORDER BY c.IDCAPITOLO"),
        {year.toString().trimmed().toInt()});
    // Reading ends before the updates begin, because they change UEB118, the column the query
    // filters on. The chapter id is put last so that each list follows the order of the update's
    // question marks.
    std::vector<QVariantList> found;
    while (rows.next())
        found.push_back({rows.value(1), rows.value(2), rows.value(3), rows.value(4), rows.value(5), rows.value(6), rows.value(0)});
    // A new stamp is written as well, so a form that read the chapter before the classification
    // notices the change.
    for (const QVariantList& r : found)
        sql.exec(S("UPDATE CFCAPITOLIPEG SET UEB118 = ?, IDDESPFIN = ?, CODESTESO = ?, CODPFLIV3 = ?, CODPFLIV4 = ?, CODPFLIV5 = ?, "
                   "TMSLOCK = ? WHERE IDCAPITOLO = ?"),
                 QVariantList{r[0], r[1], r[2], r[3], r[4], r[5], NewLockStamp(), r[6]});
    c.setOutput(S("NUMCAPITOLI"), QString::number(found.size()));
    return 1;
}

} // namespace

// Declares the stored splits, their session copies and the views the forms read. The column names
// must match kCdcColumns and kPrgColumns, since the same list is used on the stored table and on
// its copy.
void DeclareSplits(Module& m)
{
    // Stored splits. A cost-centre split may keep an unassigned share on CODCDC "0".
    Columns(m.table(S("CFPEGPERCDC")), S("*IDCAPITOLO:i *CODCDC:t4 IMPSTA:a IMPVARAUM:a IMPVARDIM:a ASSESTANNPREC:a ASSESTANNPLUR:a"))
        .references(S("IDCAPITOLO"), S("CFCAPITOLIPEG"))
        .lockStamp(S("CODSES"));
    Columns(m.table(S("CFPEGPERPROGR")),
            S("*IDCAPITOLO:i *IDPROGETTO:i IDPROGRAMMA:i STANZINI:a VARAUM:a VARDIM:a ASSESTANNPLUR:a FLCONSSVIL:t1"))
        .references(S("IDCAPITOLO"), S("CFCAPITOLIPEG"))
        .values(S("FLCONSSVIL"), {S("C"), S("S")})
        .lockStamp(S("CODSES"));
    // A revenue chapter destined to an expenditure chapter under a kind of destination.
    Columns(m.table(S("CFDESTUSO")), S("*IDDESTUSO:i IDCAPITOLOE:i IDCAPITOLOS:i IDDEST:i IMPDEST:a"))
        .references(S("IDCAPITOLOE"), S("CFCAPITOLIPEG"), S("IDCAPITOLO"))
        .references(S("IDCAPITOLOS"), S("CFCAPITOLIPEG"), S("IDCAPITOLO"))
        .references(S("IDDEST"), S("CFDESTINAZIONI"))
        .lockStamp(S("CODSES"))
        .index({S("IDCAPITOLOE")})
        .index({S("IDCAPITOLOS")});

    // Session copies; IDCAPITOLO of a destination copy is the chapter it was copied for.
    Columns(m.table(S("CFPEGPERCDCTMP")),
            S("*IDCAPITOLO:i *CODCDC:t4 *CODSES:i IMPSTA:a IMPVARAUM:a IMPVARDIM:a ASSESTANNPREC:a ASSESTANNPLUR:a TMSLOCK:t25"));
    // The session is part of what identifies a copy row, so two sessions may hold the same project
    // of the same chapter side by side.
    Columns(m.table(S("CFPEGPERPROGRTMP")),
            S("*IDCAPITOLO:i *IDPROGETTO:i *CODSES:i IDPROGRAMMA:i STANZINI:a VARAUM:a VARDIM:a ASSESTANNPLUR:a FLCONSSVIL:t1 TMSLOCK:t25"));
    Columns(m.table(S("CFDESTUSOTMP")),
            S("*IDDESTUSOTMP:i IDDESTUSO:i IDCAPITOLO:i IDCAPITOLOE:i IDCAPITOLOS:i IDDEST:i IMPDEST:a CODSES:i TMSLOCK:t25"))
        .index({S("CODSES")});
    // One row per chapter, session and kind; TIPO holds the codes given by KindCode, the longest
    // of which fills its four places.
    Columns(m.table(S("CFPEGCOPIETMP")), S("*IDCAPITOLO:i *CODSES:i *TIPO:t4"));
    // Traditional unit and item to harmonised unit and plan item, for the massive classification.
    Columns(m.table(S("CFCORRISPUEB118")),
            S("*ID:i APP:t1 UEB:t20 CODVOCE:t10 UEB118:t15 IDDESPFIN:t20 CODESTESO:t30 CODPFLIV3:i CODPFLIV4:i CODPFLIV5:i"))
        .values(S("APP"), {S("E"), S("S")})
        .index({S("APP"), S("UEB"), S("CODVOCE")}, true);

    // ID joins the three keys, for example 15§0012§7 for chapter 15, centre 0012 and session 7.
    // The left join keeps rows whose code has no entry among the cost centres, as the unassigned
    // "0" may have none; an inner join would hide that share.
    m.view(S("VWFRMCFPEGPERCDCTMP"),
           S("SELECT CAST(t.IDCAPITOLO AS VARCHAR(20)) || '§' || t.CODCDC || '§' || CAST(t.CODSES AS VARCHAR(20)) AS ID, "
             "t.IDCAPITOLO, t.CODCDC, ") +
               MlAs(S("DESCDC"), S("d")) +
               S(", COALESCE(t.IMPSTA, 0) AS IMPSTA, COALESCE(t.IMPVARAUM, 0) AS IMPVARAUM, COALESCE(t.IMPVARDIM, 0) AS IMPVARDIM, "
                 "COALESCE(t.ASSESTANNPREC, 0) AS ASSESTANNPREC, COALESCE(t.ASSESTANNPLUR, 0) AS ASSESTANNPLUR, t.CODSES, t.TMSLOCK "
                 "FROM CFPEGPERCDCTMP t LEFT JOIN CFCENTRIDICOSTORICAVO d ON d.CODCDC = t.CODCDC"));
    // A null flag is shown as consolidated in both FLCONSSVIL and TIPO, which agrees with the
    // default given by Share. The left joins keep a row visible even if its project or programme
    // can't be found.
    m.view(S("VWFRMCFPEGPERPROGRTMP"),
           S("SELECT CAST(t.IDCAPITOLO AS VARCHAR(20)) || '§' || CAST(t.IDPROGETTO AS VARCHAR(20)) || '§' || "
             "CAST(t.CODSES AS VARCHAR(20)) AS ID, t.IDCAPITOLO, t.IDPROGETTO, t.IDPROGRAMMA, g.NUMPGT, ") +
               MlAs(S("NOMPGT"), S("g")) + S(", p.NUMPGM, ") + MlAs(S("NOMPGM"), S("p")) +
               S(", COALESCE(t.STANZINI, 0) AS STANZINI, COALESCE(t.VARAUM, 0) AS VARAUM, COALESCE(t.VARDIM, 0) AS VARDIM, "
                 "COALESCE(t.ASSESTANNPLUR, 0) AS ASSESTANNPLUR, COALESCE(t.FLCONSSVIL, 'C') AS FLCONSSVIL, "
                 "CASE WHEN t.FLCONSSVIL = 'S' THEN 'Svil.' ELSE 'Cons.' END AS TIPO, t.CODSES, t.TMSLOCK "
                 "FROM CFPEGPERPROGRTMP t LEFT JOIN CFPROGETTI g ON g.IDPROGETTO = t.IDPROGETTO "
                 "LEFT JOIN CFPROGRAMMI p ON p.IDPROGRAMMA = t.IDPROGRAMMA"));

    // Destination copies with the linked chapter: the expenditure one for a revenue chapter's copy,
    // the revenue one for an expenditure chapter's.
    // What the movements record of a destination, where the movement tables are part of the schema:
    // the destined part of the assessments of its revenue chapter, the commitments bound to it.
    auto destinations = [](const char* linked, const char* owner, bool assessed) {
        // The parameter linked names the column of the chapter to show, owner the side for which
        // the copy was made. ASSESTATO is the shown chapter's initial amount plus increases less
        // decreases: 1000 + 200 - 50 gives 1150.
        QString sql = S("SELECT t.IDDEST, ") + MlAs(S("DESDEST"), S("d")) + S(", c.IDCAPITOLO, ") + MlAs(S("DESANAGRCAP"), S("g")) +
            S(", c.ESER, c.CODCDR, c.APP, c.CAP, c.ART, c.UEB, c.CODVOCE, COALESCE(t.IMPDEST, 0) AS IMPDEST, "
              "COALESCE(c.STANZINI, 0) + COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0) AS ASSESTATO, ");
        // The sum covers the revenue chapter as a whole, so two destinations of the same chapter
        // show the same figure. Assessments with DTAANN set are left out. Without the table the
        // column still exists, as 0.
        if (assessed)
            sql += FindTable(S("CFACCERTAMENTI")) ? S("(SELECT COALESCE(SUM(a.IMPDEST), 0) FROM CFACCERTAMENTI a "
                                                      "WHERE a.IDCAPITOLO = t.IDCAPITOLOE AND a.DTAANN IS NULL) AS IMPACCERTATODEST, ")
                                                  : S("0 AS IMPACCERTATODEST, ");
        // Commitments are tied to the stored id, so a destination added in this session, whose
        // IDDESTUSO is null until the save, shows 0.
        sql += FindTable(S("CFIMPEGNI")) ? S("(SELECT COALESCE(SUM(%1), 0) FROM CFIMPEGNI i "
                                             "WHERE i.IDDESTUSO = t.IDDESTUSO AND i.DTAANN IS NULL) AS IMPIMPEGNATODEST, ")
                                               .arg(figures::Committed(figures::Side::Expenditure, S("i")))
                                         : S("0 AS IMPIMPEGNATODEST, ");
        // The final arg call applies to this last piece alone, not to the text gathered before it.
        // The closing condition keeps the copies in which the owner side is the chapter loaded.
        return sql + S("t.IDDESTUSOTMP, t.IDDESTUSO, t.CODSES, t.TMSLOCK FROM CFDESTUSOTMP t "
                       "JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = t.%1 "
                       "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
                       "LEFT JOIN CFDESTINAZIONI d ON d.IDDEST = t.IDDEST WHERE t.IDCAPITOLO = t.%2")
                         .arg(S(linked), S(owner));
    };
    // For an expenditure chapter's copy: shows the revenue chapters that finance it, with the
    // assessed amounts. The text is given as a function, so FindTable is asked when the view is
    // built and not while this module is still being declared.
    m.view(S("VWFRMCFDESTUSOTMPS"), [destinations](EngineKind) { return destinations("IDCAPITOLOE", "IDCAPITOLOS", true); });
    // The opposite direction, for a revenue chapter's copy: shows the expenditure chapters,
    // without the IMPACCERTATODEST column.
    m.view(S("VWFRMCFDESTUSOTMPE"), [destinations](EngineKind) { return destinations("IDCAPITOLOS", "IDCAPITOLOE", false); });

    // The destinations of use with both chapters, as the movement dialogs offer them.
    const auto side = [](const char* a, const char* suffix) {
        // Builds one chapter's columns with a suffix: for "e" and "E" it gives e.CAP AS CAPE and
        // the description from alias ge as DESANAGRCAPE. The joins in the view below must
        // therefore use exactly the aliases e, s, ge and gs.
        return QStringLiteral("%1.IDCAPITOLO AS IDCAPITOLO%2, %1.CAP AS CAP%2, %1.ART AS ART%2, %1.UEB AS UEB%2, ")
                   .arg(QLatin1String(a), QLatin1String(suffix)) +
               MlAs(S("DESANAGRCAP"), QStringLiteral("g%1").arg(QLatin1String(a)), S("DESANAGRCAP") + QLatin1String(suffix));
    };
    // Reads the stored destinations, not the copies, so changes appear here after the chapter is
    // saved. Both chapters are joined strictly, while missing descriptions leave the row in place.
    m.view(S("VWFRMCFDESTUSO"),
           S("SELECT u.IDDESTUSO AS ID, u.IDDESTUSO, u.IDDEST, ") + MlAs(S("DESDEST"), S("d")) + S(", ") + side("e", "E") + S(", ") +
               side("s", "S") +
               S(", COALESCE(u.IMPDEST, 0) AS IMPDEST, u.CODSES, u.TMSLOCK FROM CFDESTUSO u "
                 "JOIN CFCAPITOLIPEG e ON e.IDCAPITOLO = u.IDCAPITOLOE JOIN CFCAPITOLIPEG s ON s.IDCAPITOLO = u.IDCAPITOLOS "
                 "LEFT JOIN CFANAGRAFICACAPITOLI ge ON ge.APP = e.APP AND ge.CAP = e.CAP AND ge.ART = e.ART "
                 "LEFT JOIN CFANAGRAFICACAPITOLI gs ON gs.APP = s.APP AND gs.CAP = s.CAP AND gs.ART = s.ART "
                 "LEFT JOIN CFDESTINAZIONI d ON d.IDDEST = u.IDDEST"));

    // The destination tree: revenue chapters tied to a kind, and the expenditure chapters each finances.
    m.view(S("VWFRMCFDESTUSOCAPE"),
           S("SELECT DISTINCT CAST(u.IDDEST AS VARCHAR(20)) || '§' || CAST(u.IDCAPITOLOE AS VARCHAR(20)) AS ID, u.IDCAPITOLOE, u.IDDEST, "
             "c.ESER, c.CODCDR, c.APP, c.UEB, c.CODVOCE, c.CAP, c.ART, ") +
               MlAs(S("DESANAGRCAP"), S("g")) +
               S(" FROM CFDESTUSO u JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = u.IDCAPITOLOE "
                 "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART"));
    // One row per stored destination, so a chapter financed twice appears twice. IDDEST and
    // IDCAPITOLOE are the two parts of the ID of VWFRMCFDESTUSOCAPE and tie each row to its parent
    // in the tree.
    m.view(S("VWFRMCFDESTUSOCAPS"),
           S("SELECT u.IDDESTUSO AS ID, u.IDCAPITOLOS, COALESCE(u.IMPDEST, 0) AS IMPDEST, u.IDCAPITOLOE, u.IDDEST, "
             "c.ESER, c.CODCDR, c.APP, c.UEB, c.CAP, c.ART, ") +
               MlAs(S("DESANAGRCAP"), S("g")) +
               S(" FROM CFDESTUSO u JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = u.IDCAPITOLOS "
                 "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART"));
}

// Binds the functions above to the names the forms call. The parameter names must be those the
// handlers read from the call. The updates and deletes carry a stamp that RequireStamp checks
// inside the handler, and are registered withoutLock with kOwnRows as the reason.
void DeclareSplitFunctions()
{
    const Param chapter = In(S("IDCAPITOLO"), ParamType::Integer);
    const Param session = SessionParam(S("CODSES"));
    const Param stamp = In(S("TMSLOCK"));

    RegisterFunction(kPkContPEG, S("fnCFPEGPerCDCTmpCopy"), {chapter, session}, CopyCostCentres);
    RegisterFunction(kPkContPEG, S("fnCFPEGPerProgrTmpCopy"), {chapter, session}, CopyProgrammes);
    RegisterFunction(kPkContCap, S("fnCfDestUsoTmpCopy"), {chapter, session}, CopyDestinations);
    // The discards take no chapter: they clear the session's copies of one kind as a whole.
    RegisterFunction(kPkContPEG, S("fnCFPEGPerCDCTmpAnn"), {session},
                     [](CallContext& c) { return Discard(c, S("CFPEGPERCDCTMP"), Kind::CostCentres); });
    RegisterFunction(kPkContPEG, S("fnCFPEGPerProgrTmpAnn"), {session},
                     [](CallContext& c) { return Discard(c, S("CFPEGPERPROGRTMP"), Kind::Programmes); });
    RegisterFunction(kPkContCap, S("fnCfDestUsoTmpAnn"), {session},
                     [](CallContext& c) { return Discard(c, S("CFDESTUSOTMP"), Kind::Destinations); });
    RegisterFunction(kPkContCap, S("fnCFPEGPerCDCTmpAllinea"), {chapter, session, Out(S("IMPNONASSEGNATO"))}, AlignCostCentreCopy);

    RegisterFunction(kPkContCap, S("fnCfPegPerProgrTmpIns"),
                     {chapter, In(S("IDPROGETTO"), ParamType::Integer), In(S("STANZINI"), ParamType::Amount),
                      In(S("VARAUM"), ParamType::Amount), In(S("VARDIM"), ParamType::Amount), In(S("FLCONSSVIL")),
                      In(S("ASSESTANNPLUR"), ParamType::Amount), session},
                     InsertProgramme);
    RegisterFunction(kPkContCap, S("fnCfPegPerProgrTmpUpd"),
                     {chapter, In(S("IDPROGETTO"), ParamType::Integer), In(S("STANZINI"), ParamType::Amount),
                      In(S("VARAUM"), ParamType::Amount), In(S("VARDIM"), ParamType::Amount), In(S("FLCONSSVIL")),
                      In(S("ASSESTANNPLUR"), ParamType::Amount), session, stamp, Out(S("NEWTMSLOCK"))},
                     UpdateProgramme)
        .withoutLock(kOwnRows);
    RegisterFunction(kPkContCap, S("FnCfPegPerProgrTmpDel"), {chapter, In(S("IDPROGETTO"), ParamType::Integer), session, stamp},
                     DeleteProgramme)
        .withoutLock(kOwnRows);

    // Takes no other amounts than IMPSTA, in line with InsertCostCentre, which sets the rest to 0.
    RegisterFunction(kPkContCap, S("fnCfPegPerCdcTmpIns"), {chapter, In(S("CODCDC")), In(S("IMPSTA"), ParamType::Amount), session},
                     InsertCostCentre);
    RegisterFunction(kPkContCap, S("fnCfPegPerCdcTmpUpd"),
                     {chapter, In(S("CODCDC")), In(S("IMPSTA"), ParamType::Amount), In(S("ASSESTANNPREC"), ParamType::Amount),
                      In(S("ASSESTANNPLUR"), ParamType::Amount), session, stamp, Out(S("NEWTMSLOCK"))},
                     UpdateCostCentre)
        .withoutLock(kOwnRows);
    RegisterFunction(kPkContCap, S("FnCfPegPerCDCTmpDel"), {chapter, In(S("CODCDC")), session, stamp}, DeleteCostCentre)
        .withoutLock(kOwnRows);

    RegisterFunction(kPkContCap, S("fnCfDestUsoTmpIns"),
                     {In(S("IDDEST"), ParamType::Integer), In(S("IDCAPITOLOE"), ParamType::Integer),
                      In(S("IDCAPITOLOS"), ParamType::Integer), In(S("IMPDEST"), ParamType::Amount), session, Out(S("IDDESTUSOTMP"))},
                     InsertDestination);
    // IDCAPITOLOS is not a parameter here, as the expenditure chapter of an existing destination
    // stays fixed.
    RegisterFunction(kPkContCap, S("fnCfDestUsoTmpUpd"),
                     {In(S("IDDESTUSOTMP"), ParamType::Integer), In(S("IDDEST"), ParamType::Integer),
                      In(S("IDCAPITOLOE"), ParamType::Integer), In(S("IMPDEST"), ParamType::Amount), session, stamp},
                     UpdateDestination)
        .withoutLock(kOwnRows);
    // Passes IDCAPITOLO, the chapter the copy was made for, where the insert and the update pass
    // IDCAPITOLOE; DeleteDestination selects on that column.
    RegisterFunction(kPkContCap, S("fnCfDestUsoTmpDel"), {In(S("IDDESTUSOTMP"), ParamType::Integer), chapter, session, stamp},
                     DeleteDestination)
        .withoutLock(kOwnRows);

    RegisterFunction(S("pkUtilityCont"), S("fnInizializzazDL118"), {session, Out(S("NUMCAPITOLI"))}, ClassifyChapters);
}

// Replaces the chapter's stored splits with the session's copies, kind by kind. A kind that isn't
// marked is left as stored; a marked kind with no rows empties the stored split. Copies and marks
// remain afterwards, so the form can go on editing and save again.
void TakeOverSplitCopies(CallContext& c, qint64 chapterId, qint64 session)
{
    SqlRunner& sql = c.sql();
    const QVariantList key{chapterId, session};
    if (Copied(sql, chapterId, session, Kind::CostCentres)) {
        // The old rows must go first, because the copy brings back the same chapter and centre
        // pairs. The unassigned row is stored like the others.
        sql.exec(S("DELETE FROM CFPEGPERCDC WHERE IDCAPITOLO = ?"), {chapterId});
        sql.exec(S("INSERT INTO CFPEGPERCDC (%1, CODSES, TMSLOCK) SELECT %1, CODSES, ? FROM CFPEGPERCDCTMP WHERE IDCAPITOLO = ? AND CODSES = ?")
                     .arg(S(kCdcColumns)),
                 QVariantList{NewLockStamp()} + key);
    }
    if (Copied(sql, chapterId, session, Kind::Programmes)) {
        sql.exec(S("DELETE FROM CFPEGPERPROGR WHERE IDCAPITOLO = ?"), {chapterId});
        // All rows get one new stamp, bound ahead of the two keys because its question mark comes
        // first in the select.
        sql.exec(S("INSERT INTO CFPEGPERPROGR (%1, CODSES, TMSLOCK) SELECT %1, CODSES, ? FROM CFPEGPERPROGRTMP WHERE IDCAPITOLO = ? AND CODSES = ?")
                     .arg(S(kPrgColumns)),
                 QVariantList{NewLockStamp()} + key);
    }
    if (Copied(sql, chapterId, session, Kind::Destinations)) {
        // Only the revenue side edits destinations; the stored rows keep their ids, which movements name.
        const QString mine = S("FROM CFDESTUSOTMP WHERE IDCAPITOLO = ? AND IDCAPITOLOE = ? AND CODSES = ?");
        const QVariantList keys{chapterId, chapterId, session};
        // Deletes stored destinations no longer in the copy: with 5 and 6 stored and a copy
        // holding 5 and a new row, 6 goes. The IS NOT NULL is essential, since NOT IN against a
        // list containing null is never true and 6 would stay. An empty copy deletes all of the
        // chapter's destinations.
        sql.exec(S("DELETE FROM CFDESTUSO WHERE IDCAPITOLOE = ? AND IDDESTUSO NOT IN (SELECT IDDESTUSO %1 AND IDDESTUSO IS NOT NULL)").arg(mine),
                 QVariantList{chapterId} + keys);
        QSqlQuery rows = sql.query(S("SELECT IDDESTUSOTMP, IDDESTUSO, IDCAPITOLOS, IDDEST, IMPDEST ") + mine, keys);
        // The rows are collected first because the loop below writes to CFDESTUSOTMP, the table
        // being read.
        std::vector<QVariantList> found;
        while (rows.next())
            found.push_back({rows.value(0), rows.value(1), rows.value(2), rows.value(3), rows.value(4)});
        for (const QVariantList& r : found) {
            // A null id means the row was added in this session; any other row is updated in
            // place, so that commitments bound to its id keep their link.
            if (r[1].isNull()) {
                const qint64 id = c.nextId(S("CFDESTUSO"));
                sql.exec(S("INSERT INTO CFDESTUSO (IDDESTUSO, IDCAPITOLOE, IDCAPITOLOS, IDDEST, IMPDEST, CODSES, TMSLOCK) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {id, chapterId, r[2], r[3], r[4], session, NewLockStamp()});
                // The new id is written back to the copy. On a second save in the same session the
                // row is then updated, instead of being deleted as unknown and inserted again
                // under another id.
                sql.exec(S("UPDATE CFDESTUSOTMP SET IDDESTUSO = ? WHERE IDDESTUSOTMP = ?"), {id, r[0]});
            } else {
                // The expenditure chapter isn't written, because the dialogs can't change it on an
                // existing row.
                sql.exec(S("UPDATE CFDESTUSO SET IDDEST = ?, IMPDEST = ?, TMSLOCK = ? WHERE IDDESTUSO = ?"),
                         {r[3], r[4], NewLockStamp(), r[1]});
            }
        }
    }
}

} // namespace corvan::db::budget
