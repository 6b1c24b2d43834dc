// The chapter register ("PkContGEN") and the programmes and projects of a year ("PkContCap"): what
// management-plan chapters or splits use is never deleted.

#include "database/budget/structure/StructureInternal.h"

#include "database/engine/Call.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

namespace corvan::db::budget {

namespace {

// Declares the write rules of the chapter register, the programmes and the projects, and the calls
// that treat a programme and a project as one record chosen by TIPO. A rule receives the pending
// write, refuses it with a message or normalises its columns, and has its own branch for
// deletions. The combined calls hold almost no rules: they read the kind, pick the matching
// function of the single entity and pass the arguments on by position. The lists given to ins and
// upd and the argument lists further down therefore have to change together.
QString S(const char* text) { return QString::fromUtf8(text); }
// A named parameter without surrounding blanks, used for codes, numbers and keys. Names,
// descriptions and the lock stamp are read with c.text directly instead, so they are forwarded
// untrimmed.
QString T(const CallContext& c, const char* name) { return c.text(QString::fromLatin1(name)).trimmed(); }

// --- the chapter register ----------------------------------------------------------------------------

// The ledger and account of one side of the economic chart: both or neither; an account of the chart
// when the chart is in this schema.
void CheckAccount(EntityWrite& w, const char* ledgerColumn, const char* accountColumn, const QString& what)
{
    // The ledger code is compared and stored in upper case, so " b1 " is saved as "B1", and a
    // blank one becomes NULL rather than an empty string.
    const QString ledger = w.text(S(ledgerColumn)).trimmed().toUpper();
    const QString account = w.text(S(accountColumn)).trimmed();
    w.set(S(ledgerColumn), ledger.isEmpty() ? QVariant() : QVariant(ledger));
    if (ledger.isEmpty() && account.isEmpty())
        return;
    // Both being empty has already returned, so this catches exactly one of the two missing.
    if (ledger.isEmpty() || account.isEmpty())
        w.refuse(S("Il mastro e il conto %1 vanno indicati insieme.").arg(what));
    SqlRunner& sql = w.sql();
    // The table test has to come first: the && then skips the lookup in a schema without the
    // chart, where the query would have no table to read. In such a schema the pair is accepted as
    // typed.
    if (sql.tableExists(S("CFCONTICONTABECONOMICA"))
        && !sql.exists(S("SELECT 1 FROM CFCONTICONTABECONOMICA WHERE MASTRO = ? AND CONTO = ?"), {ledger, account}))
        w.refuse(S("Il conto %1 %2/%3 non esiste nel piano dei conti economico.").arg(what, ledger, account));
}

// Check run for writes on the register. A deletion looks at nothing but use by the plan; an insert
// or update goes through the field rules, then has its side, accounts and fund flag normalised.
void CheckRegisterRow(EntityWrite& w)
{
    const QString side = w.text(S("APP")).trimmed().toUpper();
    // A missing or non-numeric value converts to 0. That falls outside the chapter's range and is
    // refused, but it is a valid article number.
    const qint64 chapter = w.value(S("CAP")).toLongLong();
    const qint64 article = w.value(S("ART")).toLongLong();
    const QString shown = S("%1/%2/%3").arg(side).arg(chapter).arg(article);
    if (w.op() == EntityOp::Delete) {
        // MIN returns one row even when nothing matches, with NULL in it, so a null year means the
        // chapter is unused. Otherwise the message names the earliest year that uses it.
        const QVariant year = w.sql().scalar(S("SELECT MIN(ESER) FROM CFCAPITOLIPEG WHERE APP = ? AND CAP = ? AND ART = ?"),
                                             {side, chapter, article});
        if (!year.isNull())
            w.refuse(S("Il capitolo %1 del registro è usato dai capitoli del P.E.G. (esercizio %2): non è possibile cancellarlo.")
                         .arg(shown, year.toString()));
        return;
    }
    if (side != QLatin1String("E") && side != QLatin1String("S"))
        w.refuse(S("L'appartenenza deve essere E o S."));
    // the identity holds eight digits of chapter and three of article
    if (chapter < 1 || chapter > 99999999)
        w.refuse(S("Il capitolo deve essere un numero da 1 a 99999999."));
    // Together with the chapter's limit this keeps RegisterId at twelve characters: the padding
    // there lengthens short numbers but never cuts long ones.
    if (article < 0 || article > 999)
        w.refuse(S("L'articolo deve essere un numero da 0 a 999."));
    // Just the first language's part is tested, so a description filled in for the second language
    // alone is refused.
    if (w.text(S("DESANAGRCAP")).split(LangSeparator).value(0).trimmed().isEmpty())
        w.refuse(S("La descrizione del capitolo è obbligatoria."));
    CheckAccount(w, "MASTRODARE", "CONTODARE", S("dare"));
    CheckAccount(w, "MASTROAVERE", "CONTOAVERE", S("avere"));
    // only expenditure belongs to the multi-year restricted fund
    if (side == QLatin1String("E") || w.text(S("FLFONDOPLUR")) != QLatin1String("S"))
        w.set(S("FLFONDOPLUR"), S("N"));
    // Stores the trimmed upper-case side that the checks used, so that the row agrees with its ID.
    w.set(S("APP"), side);
    // Set on insert alone: side, chapter and article are not among the columns an update accepts,
    // so the ID stays true for the life of the row.
    if (w.op() == EntityOp::Insert)
        w.set(S("ID"), RegisterId(side, chapter, article));
}

// --- programmes and projects -------------------------------------------------------------------------

const QString kPkContCap = QStringLiteral("PkContCap");

// "1" a programme, "0" a project; anything else is refused.
bool ProgrammeKind(CallContext& c)
{
    const QString kind = T(c, "TIPO");
    if (kind != QLatin1String("0") && kind != QLatin1String("1"))
        c.refuse(S("Tipo non valido: '%1'.").arg(kind));
    return kind == QLatin1String("1");
}

// Calls a function of the same package and turns a result below 1 into a refusal carrying that
// function's own diagnosis. The returned values line up with the arguments, inputs included, so an
// output passed as "?" in the fourth place is read back at index 3.
QStringList Forward(CallContext& c, const QString& function, const QStringList& args)
{
    const CallResult r = c.call(kPkContCap, function, args);
    if (r.result < 1)
        c.refuse(r.errDiag);
    return r.values;
}

} // namespace

// Side S, chapter 1040 and article 1 give "S" + "00001040" + "001", that is "S00001040001".
QString RegisterId(const QString& side, qint64 chapter, qint64 article)
{
    return side + QString::number(chapter).rightJustified(8, QLatin1Char('0')) + QString::number(article).rightJustified(3, QLatin1Char('0'));
}

// Registers the three entities with their checks and then the combined calls. The forwarded
// inserts pass the ins columns in the order declared here, followed by the session and a "?" for
// the new key.
void DeclareRegisterFunctions(Module& m)
{
    m.entity(S("PkContGEN"), S("CFAnagCap"), S("CFANAGRAFICACAPITOLI"))
        .ins({S("APP"), S("CAP"), S("ART"), S("DESANAGRCAP"), S("MASTRODARE"), S("CONTODARE"), S("MASTROAVERE"), S("CONTOAVERE"),
              S("FLFONDOPLUR")})
        .upd({S("DESANAGRCAP"), S("MASTRODARE"), S("CONTODARE"), S("MASTROAVERE"), S("CONTOAVERE"), S("FLFONDOPLUR")})
        .check(CheckRegisterRow);

    // The two entities the kind dispatches to; project 0 of a programme stands for the programme.
    m.entity(kPkContCap, S("CFProgrammi"), S("CFPROGRAMMI"))
        .generatedKey()
        .ins({S("ESER"), S("NUMPGM"), S("NOMPGM"), S("DESCRI")})
        .upd({S("ESER"), S("NUMPGM"), S("NOMPGM"), S("DESCRI")})
        .check([](EntityWrite& w) {
            SqlRunner& sql = w.sql();
            const qint64 id = w.value(S("IDPROGRAMMA")).toLongLong();
            if (w.op() == EntityOp::Delete) {
                // Project 0 is left out because it comes with the programme itself; a programme
                // that has no other project can still be deleted.
                const QVariant project = sql.scalar(S("SELECT MIN(NUMPGT) FROM CFPROGETTI WHERE IDPROGRAMMA = ? AND NUMPGT <> 0"), {id});
                if (!project.isNull())
                    w.refuse(S("Il programma ha dei progetti (il primo è il %1): non è possibile cancellarlo.").arg(project.toString()));
                // Use is looked for along two paths: splits that point to one of the programme's
                // projects, 0 included, and plan chapters that name the programme directly.
                if (sql.exists(S("SELECT 1 FROM CFPEGPERPROGR r JOIN CFPROGETTI t ON t.IDPROGETTO = r.IDPROGETTO WHERE t.IDPROGRAMMA = ?"), {id})
                    || sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE IDPROGRAMMA = ?"), {id}))
                    w.refuse(S("Il programma è usato dai capitoli del P.E.G.: non è possibile cancellarlo."));
                // Done after the refusals have passed. Without it project 0 would be left pointing
                // to a programme that is gone.
                sql.exec(S("DELETE FROM CFPROGETTI WHERE IDPROGRAMMA = ? AND NUMPGT = 0"), {id});
                return;
            }
            const qint64 year = w.value(S("ESER")).toLongLong();
            const qint64 number = w.value(S("NUMPGM")).toLongLong();
            if (year < 1900 || year > 9999)
                w.refuse(S("L'esercizio del programma è obbligatorio."));
            if (number < 1 || number > 999)
                w.refuse(S("Il numero del programma deve essere da 1 a 999."));
            if (w.text(S("NOMPGM")).split(LangSeparator).value(0).trimmed().isEmpty())
                w.refuse(S("Il nome del programma è obbligatorio."));
            // Numbers are unique within a year, so programme 1 may exist in two years. The last
            // condition leaves out the row being saved, which would otherwise clash with itself on
            // an update that keeps its number.
            if (sql.exists(S("SELECT 1 FROM CFPROGRAMMI WHERE ESER = ? AND NUMPGM = ? AND IDPROGRAMMA <> ?"), {year, number, id}))
                w.refuse(S("Il programma %1 esiste già nell'esercizio %2.").arg(number).arg(year));
        });
    m.entity(kPkContCap, S("CFProgetti"), S("CFPROGETTI"))
        .generatedKey()
        .ins({S("IDPROGRAMMA"), S("NUMPGT"), S("NOMPGT"), S("DESCRI")})
        .upd({S("IDPROGRAMMA"), S("NUMPGT"), S("NOMPGT"), S("DESCRI")})
        .check([](EntityWrite& w) {
            SqlRunner& sql = w.sql();
            const qint64 id = w.value(S("IDPROGETTO")).toLongLong();
            if (w.op() == EntityOp::Delete) {
                if (sql.exists(S("SELECT 1 FROM CFPEGPERPROGR WHERE IDPROGETTO = ?"), {id}))
                    w.refuse(S("Il progetto è usato dai capitoli del P.E.G.: non è possibile cancellarlo."));
                return;
            }
            const qint64 programme = w.value(S("IDPROGRAMMA")).toLongLong();
            const qint64 number = w.value(S("NUMPGT")).toLongLong();
            if (!sql.exists(S("SELECT 1 FROM CFPROGRAMMI WHERE IDPROGRAMMA = ?"), {programme}))
                w.refuse(S("Il programma del progetto non esiste."));
            // Number 0 is kept for the programme as a whole; that row is written by
            // fnCFPgtCFPgmIns and not through this check.
            if (number < 1 || number > 9999)
                w.refuse(S("Il numero del progetto deve essere da 1 a 9999."));
            if (w.text(S("NOMPGT")).split(LangSeparator).value(0).trimmed().isEmpty())
                w.refuse(S("Il nome del progetto è obbligatorio."));
            // Unique inside the programme, not the year: two programmes may each have a project 1.
            if (sql.exists(S("SELECT 1 FROM CFPROGETTI WHERE IDPROGRAMMA = ? AND NUMPGT = ? AND IDPROGETTO <> ?"), {programme, number, id}))
                w.refuse(S("Il progetto %1 esiste già nel programma.").arg(number));
        });

    // The programmes form's calls: the kind says which record is meant, the other's fields come along.
    RegisterFunction(kPkContCap, S("fnCfPgtCfPgmRlkDph"),
                     {In(S("TIPO")), In(S("IDPROGETTO")), In(S("IDPROGRAMMA")), SessionParam(S("CODSES")), In(S("TMSLOCK")),
                      Out(S("TMSLOCKATTUALE"))},
                     [](CallContext& c) {
                         const bool programme = ProgrammeKind(c);
                         const QString session = QString::number(c.sessionCode());
                         // The caller's lock stamp goes in as the third argument and the current
                         // one comes back in the fourth, hence index 3 below.
                         const QStringList out =
                             Forward(c, programme ? S("fnCFProgrammiRLkDph") : S("fnCFProgettiRLkDph"),
                                     {programme ? T(c, "IDPROGRAMMA") : T(c, "IDPROGETTO"), session, c.text(S("TMSLOCK")), S("?")});
                         c.setOutput(S("TMSLOCKATTUALE"), out.value(3));
                         return 1;
                     });
    RegisterFunction(kPkContCap, S("fnCfPgtCfPgmRls"),
                     {In(S("TIPO")), In(S("IDPROGETTO")), In(S("IDPROGRAMMA")), SessionParam(S("CODSES"))}, [](CallContext& c) {
                         const bool programme = ProgrammeKind(c);
                         Forward(c, programme ? S("fnCFProgrammiRls") : S("fnCFProgettiRls"),
                                 {programme ? T(c, "IDPROGRAMMA") : T(c, "IDPROGETTO"), QString::number(c.sessionCode())});
                         return 1;
                     });
    RegisterFunction(kPkContCap, S("fnCFPgtCFPgmIns"),
                     {In(S("TIPO")), In(S("IDPROGRAMMA")), In(S("NUMPGT")), In(S("NOMPGT")), In(S("DESPGT")), In(S("ESER")),
                      In(S("NUMPGM")), In(S("NOMPGM")), In(S("DESPGM")), SessionParam(S("CODSES")), Out(S("IDPROGETTONEW")),
                      Out(S("IDPROGRAMMANEW"))},
                     [](CallContext& c) {
                         const QString session = QString::number(c.sessionCode());
                         if (ProgrammeKind(c)) {
                             const QStringList out = Forward(c, S("fnCFProgrammiIns"),
                                                             {T(c, "ESER"), T(c, "NUMPGM"), c.text(S("NOMPGM")), c.text(S("DESPGM")), session, S("?")});
                             const QString id = out.value(5);
                             // project 0, the programme as a whole, which the splits by programme use
                             const qint64 whole = NextId(c.sql(), S("CFPROGETTI"));
                             // Written straight to the table because the project entity's check
                             // refuses number 0. It takes the programme's name, and both new keys
                             // are returned to the form.
                             InsertRow(c.sql(), *FindTable(S("CFPROGETTI")),
                                       {{S("IDPROGETTO"), whole}, {S("IDPROGRAMMA"), id.toLongLong()}, {S("NUMPGT"), 0},
                                        {S("NOMPGT"), c.text(S("NOMPGM"))}, {S("CODSES"), c.sessionCode()}});
                             c.setOutput(S("IDPROGRAMMANEW"), id);
                             c.setOutput(S("IDPROGETTONEW"), QString::number(whole));
                             return 1;
                         }
                         const QStringList out = Forward(c, S("fnCFProgettiIns"),
                                                         {T(c, "IDPROGRAMMA"), T(c, "NUMPGT"), c.text(S("NOMPGT")), c.text(S("DESPGT")), session, S("?")});
                         // The programme already existed, so its key is handed back as received;
                         // only the project's key, the sixth value, is new.
                         c.setOutput(S("IDPROGRAMMANEW"), T(c, "IDPROGRAMMA"));
                         c.setOutput(S("IDPROGETTONEW"), out.value(5));
                         return 1;
                     });
    RegisterFunction(kPkContCap, S("fnCFPgtCFPgmUpd"),
                     {In(S("TIPO")), In(S("IDPROGETTO")), In(S("IDPROGRAMMA")), In(S("NUMPGT")), In(S("NOMPGT")), In(S("DESPGT")),
                      In(S("IDPROGRAMMAPGT")), In(S("ESER")), In(S("NUMPGM")), In(S("NOMPGM")), In(S("DESPGM")), SessionParam(S("CODSES"))},
                     [](CallContext& c) {
                         const QString session = QString::number(c.sessionCode());
                         if (ProgrammeKind(c)) {
                             Forward(c, S("fnCFProgrammiUpd"), {T(c, "IDPROGRAMMA"), T(c, "ESER"), T(c, "NUMPGM"), c.text(S("NOMPGM")),
                                                                c.text(S("DESPGM")), session});
                             return 1;
                         }
                         // a project stays with its programme
                         const QString programme = c.sql()
                                                       .scalar(S("SELECT IDPROGRAMMA FROM CFPROGETTI WHERE IDPROGETTO = ?"),
                                                               {c.integer(S("IDPROGETTO")).value_or(0)})
                                                       .toString();
                         // The programme stored on the project wins over the one the caller sends,
                         // so an update cannot move it. The caller's value is used when the lookup
                         // finds none.
                         Forward(c, S("fnCFProgettiUpd"), {T(c, "IDPROGETTO"), programme.isEmpty() ? T(c, "IDPROGRAMMA") : programme,
                                                           T(c, "NUMPGT"), c.text(S("NOMPGT")), c.text(S("DESPGT")), session});
                         return 1;
                     })
        .underHeldLock(S("the programme's or the project's own update checks the lock"));
    RegisterFunction(kPkContCap, S("fnCFPgtCFPgmDel"),
                     {In(S("TIPO")), In(S("IDPROGETTO")), In(S("IDPROGRAMMA")), SessionParam(S("CODSES"))}, [](CallContext& c) {
                         const bool programme = ProgrammeKind(c);
                         // Use and the removal of project 0 are not handled here: they belong to
                         // the checks of the two entities.
                         Forward(c, programme ? S("fnCFProgrammiDel") : S("fnCFProgettiDel"),
                                 {programme ? T(c, "IDPROGRAMMA") : T(c, "IDPROGETTO"), QString::number(c.sessionCode())});
                         return 1;
                     })
        .underHeldLock(S("the programme's or the project's own delete checks the lock"));
}

} // namespace corvan::db::budget
