// "PkContCDR": responsibility centres, managers and their assignments, cost and revenue centres and
// their classification. What chapters or movements name is never deleted; marking the assignee of a
// centre clears the mark of its other assignments; a cost centre has one group per type.

#include "database/budget/structure/StructureInternal.h"

#include "database/engine/Call.h"
#include "database/engine/Session.h"

#include <QRegularExpression>

namespace corvan::db::budget {

namespace {

// Used both to register the functions and by Forward to call them, so the two cannot name
// different packages.
const QString kPkContCDR = QStringLiteral("PkContCDR");

QString T(const CallContext& c, const char* name) { return c.text(QString::fromLatin1(name)).trimmed(); }

// The tables of chapters and movements that name centres, managers and assignments, with what the
// user reads; a table or column not in the schema of the run is skipped.
struct User {
    const char* table;
    const char* what;
};
const User kUsers[] = {{"CFCAPITOLIPEG", "capitoli del PEG"}, {"CFIMPEGNI", "impegni"},       {"CFLIQUIDAZIONI", "liquidazioni"},
                       {"CFMANDATI", "mandati"},              {"CFACCERTAMENTI", "accertamenti"}, {"CFREVERSALI", "reversali"},
                       {"CFPEGPERCDC", "ripartizioni dei capitoli"}};

// Refuses when a chapter or movement names `value` in `column`; `subject` starts the message.
void RefuseWhenUsed(CallContext& c, const QString& column, const QVariant& value, const QString& subject)
{
    SqlRunner& sql = c.sql();
    // The tables are tried in the order of kUsers, so a value named by both chapters and
    // commitments is reported as used by the chapters.
    for (const User& u : kUsers) {
        const QString table = QString::fromLatin1(u.table);
        // One list serves NUMCDR, CODCDR, CODRESP and CODCDC: a call looks just at the tables that
        // have the column it asks about.
        if (!sql.tableExists(table) || !sql.columnsOf(table).contains(column))
            continue;
        // the movement tables keep the codes as text
        if (sql.exists(QStringLiteral("SELECT 1 FROM %1 WHERE CAST(%2 AS VARCHAR(20)) = ?").arg(table, column),
                       {value.toString()}))
            c.refuse(QStringLiteral("%1 è usato da %2: non è possibile cancellarlo.").arg(subject, QString::fromUtf8(u.what)));
    }
}

// `where` is a column name put into the SQL text, so it must come from the code and not from the
// user. With NUMCDR it covers all assignments of a centre, with CODCDR a single one. The search in
// chapters and movements is by the assignment's own code, CODCDR, while the message names the
// manager and the centre, which the user knows.
void RefuseUsedAssignments(CallContext& c, const QString& where, const QVariant& key)
{
    QSqlQuery rows = c.sql().query(QStringLiteral("SELECT CODCDR, NUMCDR, CODRESP FROM CFCENTRIRESPONSABILITA WHERE %1 = ?").arg(where), {key});
    while (rows.next())
        RefuseWhenUsed(c, QStringLiteral("CODCDR"), rows.value(0),
                       QStringLiteral("L'assegnazione del responsabile %1 al centro %2").arg(rows.value(2).toString(), rows.value(1).toString()));
}

// Accepts one to four digits, not exactly four; Code4 adds the missing zeros. An empty text does
// not match, so Code4 refuses it too.
bool FourDigits(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,4}$"));
    return re.match(s).hasMatch();
}

// A code of four digits as the tables keep it ("7" -> "0007").
QString Code4(CallContext& c, const QString& text, const QString& what)
{
    if (!FourDigits(text))
        c.refuse(QStringLiteral("Il codice %1 deve essere di quattro cifre: '%2'.").arg(what, text));
    // Without the zeros a code typed as "7" would find no row in the queries that follow, which
    // compare it with the stored '0007'.
    return text.rightJustified(4, QLatin1Char('0'));
}

// Runs an entity function of the package inside this call; its refusal is this call's.
void Forward(CallContext& c, const QString& function, const QStringList& args)
{
    // The arguments are positional and must follow the parameters of the called function, session
    // and output placeholder included. A result below 1 is a refusal, and its message is handed on
    // unchanged, so the user reads the reason given by the entity's own check.
    const CallResult r = c.call(kPkContCDR, function, args);
    if (r.result < 1)
        c.refuse(r.errDiag);
}

// Managers ("1") and cost centres ("0") share their three writes; each goes on to its entity's.
int WriteManagerOrCostCentre(CallContext& c, EntityOp op)
{
    // The kind is checked before anything else because the code below treats whatever is not "1"
    // as a cost centre; without this check an empty or mistyped TIPO would write one.
    const QString kind = T(c, "TIPO");
    if (kind != QLatin1String("0") && kind != QLatin1String("1"))
        c.refuse(QStringLiteral("Tipo non valido: '%1'.").arg(kind));
    const QString session = QString::number(c.sessionCode());
    // Completes the name of the entity function: inserting a manager calls fnCFResponsabiliIns,
    // updating a cost centre calls fnCFCentriDiCostoRicavoUpd.
    const QString opName = op == EntityOp::Insert ? QStringLiteral("Ins") : op == EntityOp::Update ? QStringLiteral("Upd") : QStringLiteral("Del");
    if (kind == QLatin1String("1")) {
        const QString resp = Code4(c, T(c, "CODRESP"), QStringLiteral("del responsabile"));
        // The list grows with the operation: code and session for a delete; code, description and
        // session for an update; the same plus "?" for an insert.
        QStringList args{resp};
        if (op != EntityOp::Delete) {
            if (T(c, "DESRESP").isEmpty())
                c.refuse(QStringLiteral("La descrizione del responsabile è obbligatoria."));
            args << T(c, "DESRESP");
        }
        args << session;
        // Just the insert has an output argument, and "?" holds its place.
        if (op == EntityOp::Insert)
            args << QStringLiteral("?");
        Forward(c, QStringLiteral("fnCFResponsabili") + opName, args);
        return 1;
    }
    // the delete of a cost centre names it where the manager's delete names the manager
    const QString cdc = Code4(c, op == EntityOp::Delete && T(c, "CODCDC").isEmpty() ? T(c, "CODRESP") : T(c, "CODCDC"),
                              QStringLiteral("del centro di costo"));
    // Same scheme as for the manager, but with the manager's code between the centre's code and
    // the description, the order in which the entity lists its columns.
    QStringList args{cdc};
    if (op != EntityOp::Delete) {
        // The text holds the language versions joined by LangSeparator. The first one is required,
        // the others may be blank; a text that starts with the separator is therefore refused even
        // when a later version is filled.
        if (c.text(QStringLiteral("DESCDC")).split(LangSeparator).value(0).trimmed().isEmpty())
            c.refuse(QStringLiteral("La descrizione del centro di costo è obbligatoria."));
        // The manager's code is padded like the centre's, so that the deletion check on
        // CFRESPONSABILI, which looks for CODRESP among the cost centres, finds it in the stored
        // form.
        args << Code4(c, T(c, "CODRESP"), QStringLiteral("del responsabile")) << c.text(QStringLiteral("DESCDC"));
    }
    args << session;
    if (op == EntityOp::Insert)
        args << QStringLiteral("?");
    Forward(c, QStringLiteral("fnCFCentriDiCostoRicavo") + opName, args);
    return 1;
}

void CheckAssignmentCentre(CallContext& c, qint64 centre)
{
    if (!c.sql().exists(QStringLiteral("SELECT 1 FROM CFDESCENTRIRESP WHERE NUMCDR = ?"), {centre}))
        c.refuse(QStringLiteral("Il centro di responsabilità %1 non esiste.").arg(centre));
}

// A centre's classification changes only while its form holds the centre.
void RequireCostCentreLock(CallContext& c, const QString& cdc)
{
    // The callers pass the code as returned by Code4, so the lock is looked for under the key the
    // table holds.
    RequireHeldLock(c.sql(), QStringLiteral("CFCENTRIDICOSTORICAVO"), {cdc}, c.sessionCode());
}

// The groups form adds and removes a group's centres while it holds the group: that lock is enough,
// else the centre's own is needed.
void RequireCentreOrGroupLock(CallContext& c, const QString& cdc, const QString& type, const QString& group)
{
    // An empty group means that the centre has no group in this type, so there is no group lock to
    // look for.
    if (!group.isEmpty()) {
        // This is a lookup and not a demand: a group that nobody holds, or that another session
        // holds, is no error here and leads to the centre's own lock below. The key is group
        // first, then type, the reverse of the order in the queries of this file.
        const std::optional<LockHolder> held = FindLock(c.sql(), QStringLiteral("CFGRUPPICDC"), LockKey({group, type}));
        if (held && held->session == c.sessionCode()) {
            // The lock just found still goes through RequireHeldLock, so the group's path passes
            // the same check as the centre's.
            RequireHeldLock(c.sql(), QStringLiteral("CFGRUPPICDC"), {group, type}, c.sessionCode());
            return;
        }
    }
    RequireCostCentreLock(c, cdc);
}

// The centres form changes assignments under the centre's lock, the managers form without one.
const QString kAssignmentsWithoutLock =
    QStringLiteral("il form dei responsabili non blocca; quello dei centri tiene il blocco del centro");

qint64 RequiredInteger(CallContext& c, const char* name, const QString& what)
{
    const auto v = c.integer(QString::fromLatin1(name));
    // Zero is accepted, as it is a value; an absent one is refused. The dereference below relies
    // on refuse() not returning, as do the other checks of this file that carry on without a
    // return.
    if (!v)
        c.refuse(QStringLiteral("%1 è obbligatorio.").arg(what));
    return *v;
}

} // namespace

// The order matters to a reader more than to the code: the entities provide the functions named fn
// + entity + Ins, Upd or Del, and fnRespCDC* reaches two of them by a name put together at run
// time. Renaming such an entity would still compile, and the calls would fail when made.
void DeclareCentreFunctions(Module& m)
{
    // Centres: the generic writes; a centre takes its assignments with it unless one of them is used.
    m.entity(kPkContCDR, QStringLiteral("CFDesCentriResp"), QStringLiteral("CFDESCENTRIRESP"))
        .ins({QStringLiteral("NUMCDR"), QStringLiteral("DESCDR")})
        .check([](EntityWrite& w) {
            CallContext& c = w.context();
            const qint64 num = w.value(QStringLiteral("NUMCDR")).toLongLong();
            if (w.op() != EntityOp::Delete) {
                // Valid numbers go from 1 to 9999. A missing number reads as 0 through toLongLong
                // and is refused here too.
                if (num <= 0 || num > 9999)
                    w.refuse(QStringLiteral("Il numero del centro di responsabilità deve essere di quattro cifre."));
                if (w.text(QStringLiteral("DESCDR")).split(LangSeparator).value(0).trimmed().isEmpty())
                    w.refuse(QStringLiteral("La descrizione del centro di responsabilità è obbligatoria."));
                return;
            }
            // A centre can be named directly, by NUMCDR, or through one of its assignments, by
            // CODCDR, so both are searched. The assignments are deleted after the two searches: a
            // refusal leaves them as they were.
            RefuseWhenUsed(c, QStringLiteral("NUMCDR"), num, QStringLiteral("Il centro di responsabilità %1").arg(num));
            RefuseUsedAssignments(c, QStringLiteral("NUMCDR"), num);
            w.sql().exec(QStringLiteral("DELETE FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = ?"), {num});
        });
    // Managers and cost centres: the forms write them through fnRespCDC*, which go on to these.
    m.entity(kPkContCDR, QStringLiteral("CFResponsabili"), QStringLiteral("CFRESPONSABILI"))
        .ins({QStringLiteral("CODRESP"), QStringLiteral("DESRESP")})
        .writesWithoutLock(QStringLiteral("i responsabili si modificano senza blocco: decidono le funzioni, l'ultima scrittura vale"))
        .check([](EntityWrite& w) {
            // Inserts and updates pass without checks here because WriteManagerOrCostCentre has
            // already padded the code and required the description.
            if (w.op() != EntityOp::Delete)
                return;
            const QString resp = w.text(QStringLiteral("CODRESP"));
            SqlRunner& sql = w.sql();
            // MIN over no rows gives null, which here means that the manager has no centre. With
            // several centres, say 12 and 30, the message names 12, so the user gets one definite
            // place to start from.
            const QVariant centre = sql.scalar(QStringLiteral("SELECT MIN(NUMCDR) FROM CFCENTRIRESPONSABILITA WHERE CODRESP = ?"), {resp});
            if (!centre.isNull())
                w.refuse(QStringLiteral("Il responsabile %1 è assegnato al centro di responsabilità %2: non è possibile cancellarlo.")
                             .arg(resp, centre.toString()));
            const QVariant cdc = sql.scalar(QStringLiteral("SELECT MIN(CODCDC) FROM CFCENTRIDICOSTORICAVO WHERE CODRESP = ?"), {resp});
            if (!cdc.isNull())
                w.refuse(QStringLiteral("Il responsabile %1 è il responsabile del centro di costo %2: non è possibile cancellarlo.")
                             .arg(resp, cdc.toString()));
            // The table is looked for first, as in RefuseWhenUsed, because a query on a table that
            // the schema of the run does not have would fail instead of finding nothing.
            if (sql.tableExists(QStringLiteral("CFSERVIZI")) && sql.exists(QStringLiteral("SELECT 1 FROM CFSERVIZI WHERE CODRESP = ?"), {resp}))
                w.refuse(QStringLiteral("Il responsabile %1 è indicato nei servizi: non è possibile cancellarlo.").arg(resp));
            // Comes last, so a manager who is both assigned to a centre and named by a movement is
            // reported with the centre.
            RefuseWhenUsed(w.context(), QStringLiteral("CODRESP"), resp, QStringLiteral("Il responsabile %1").arg(resp));
        });
    m.entity(kPkContCDR, QStringLiteral("CFCentriDiCostoRicavo"), QStringLiteral("CFCENTRIDICOSTORICAVO"))
        .ins({QStringLiteral("CODCDC"), QStringLiteral("CODRESP"), QStringLiteral("DESCDC")})
        .check([](EntityWrite& w) {
            if (w.op() != EntityOp::Delete)
                return;
            const QString cdc = w.text(QStringLiteral("CODCDC"));
            // The search comes before the classification is deleted, so a cost centre that is
            // still in use keeps its groups.
            RefuseWhenUsed(w.context(), QStringLiteral("CODCDC"), cdc, QStringLiteral("Il centro di costo %1").arg(cdc));
            // its classification goes with it
            w.sql().exec(QStringLiteral("DELETE FROM CFCDCTIPICDC WHERE CODCDC = ?"), {cdc});
        });

    // One parameter list for both kinds. CODRESP is the key when TIPO is "1" and the centre's
    // manager when it is "0"; for a manager CODCDC and DESCDC are not read.
    const std::vector<Param> write{In(QStringLiteral("TIPO")),    In(QStringLiteral("CODCDC")),
                                   In(QStringLiteral("CODRESP")), In(QStringLiteral("DESCDC")),
                                   In(QStringLiteral("DESRESP")), SessionParam(QStringLiteral("CODSES"))};
    RegisterFunction(kPkContCDR, QStringLiteral("fnRespCDCIns"), write, [](CallContext& c) { return WriteManagerOrCostCentre(c, EntityOp::Insert); });
    // Whether a lock is needed depends on TIPO, so the declaration carries a text that tells the
    // two kinds apart. Update and delete share it; the insert has no row to hold yet.
    const QString costCentreLock = QStringLiteral("il blocco di CFCENTRIDICOSTORICAVO per un centro di costo; nessuno per un responsabile");
    RegisterFunction(kPkContCDR, QStringLiteral("fnRespCDCUpd"), write, [](CallContext& c) { return WriteManagerOrCostCentre(c, EntityOp::Update); })
        .underHeldLock(costCentreLock);
    // No descriptions are declared here, so WriteManagerOrCostCentre must read them just for
    // inserts and updates, as its tests on the operation do.
    RegisterFunction(kPkContCDR, QStringLiteral("fnRespCDCDel"),
                     {In(QStringLiteral("TIPO")), In(QStringLiteral("CODCDC")), In(QStringLiteral("CODRESP")),
                      SessionParam(QStringLiteral("CODSES"))},
                     [](CallContext& c) {
                         // the cost centre's delete names its code where the manager's names the manager
                         return WriteManagerOrCostCentre(c, EntityOp::Delete);
                     })
        .underHeldLock(costCentreLock);

    // Assignments of managers to centres.
    RegisterFunction(kPkContCDR, QStringLiteral("fnCFCentriRespIns"),
                     {In(QStringLiteral("CODRESP")), In(QStringLiteral("NUMCDR"), ParamType::Integer),
                      SessionParam(QStringLiteral("CODSES")), Out(QStringLiteral("CODCDR"))},
                     [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         const QString resp = Code4(c, T(c, "CODRESP"), QStringLiteral("del responsabile"));
                         const qint64 centre = RequiredInteger(c, "NUMCDR", QStringLiteral("Il centro di responsabilità"));
                         CheckAssignmentCentre(c, centre);
                         if (!sql.exists(QStringLiteral("SELECT 1 FROM CFRESPONSABILI WHERE CODRESP = ?"), {resp}))
                             c.refuse(QStringLiteral("Il responsabile %1 non esiste.").arg(resp));
                         // The pair of centre and manager is unique, but a manager may have
                         // assignments in several centres, each with its own CODCDR.
                         if (sql.exists(QStringLiteral("SELECT 1 FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = ? AND CODRESP = ?"), {centre, resp}))
                             c.refuse(QStringLiteral("Il responsabile %1 è già assegnato al centro di responsabilità %2.").arg(resp).arg(centre));
                         // The number is taken after the checks, so a refused call does not ask
                         // for one.
                         const qint64 code = c.nextId(QStringLiteral("CFCENTRIRESPONSABILITA"));
                         // A new assignment starts unmarked, with FLDIRIGENTE 'N', so adding one
                         // leaves the centre's present assignee alone; fnCFCentriRespUpd is what
                         // marks it.
                         InsertRow(sql, *FindTable(QStringLiteral("CFCENTRIRESPONSABILITA")),
                                   {{QStringLiteral("CODCDR"), code}, {QStringLiteral("NUMCDR"), centre}, {QStringLiteral("CODRESP"), resp},
                                    {QStringLiteral("FLDIRIGENTE"), QStringLiteral("N")}, {QStringLiteral("CODSES"), c.sessionCode()}});
                         c.setOutput(QStringLiteral("CODCDR"), QString::number(code));
                         return 1;
                     });
    // Marks an assignment as the assignee of its centre and changes nothing else; it does not move
    // it to another centre. Say centre 12 has assignments 5 ('S') and 8 ('N'): a call with 8 turns
    // 5 to 'N' and 8 to 'S' in a single UPDATE, so no moment shows two marks or none. All rows of
    // the centre get the new lock stamp, including those whose mark stays the same.
    RegisterFunction(kPkContCDR, QStringLiteral("fnCFCentriRespUpd"),
                     {In(QStringLiteral("CODCDR"), ParamType::Integer), In(QStringLiteral("NUMCDR"), ParamType::Integer),
                      SessionParam(QStringLiteral("CODSES"))},
                     [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         const qint64 code = RequiredInteger(c, "CODCDR", QStringLiteral("L'assegnazione"));
                         const qint64 centre = RequiredInteger(c, "NUMCDR", QStringLiteral("Il centro di responsabilità"));
                         const QVariant own = sql.scalar(QStringLiteral("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {code});
                         if (own.isNull())
                             c.refuse(QStringLiteral("L'assegnazione %1 non esiste.").arg(code));
                         // The update below works on the centre, not on the assignment. Given a
                         // centre that the assignment does not belong to, no row would match the
                         // code and all of that centre's assignments would become 'N', leaving it
                         // without an assignee.
                         if (own.toLongLong() != centre)
                             c.refuse(QStringLiteral("L'assegnazione %1 non è del centro di responsabilità %2.").arg(code).arg(centre));
                         // one assignee per centre
                         sql.exec(QStringLiteral("UPDATE CFCENTRIRESPONSABILITA SET FLDIRIGENTE = CASE WHEN CODCDR = ? THEN 'S' ELSE 'N' END, "
                                                 "CODSES = ?, TMSLOCK = ? WHERE NUMCDR = ?"),
                                  {code, c.sessionCode(), NewLockStamp(), centre});
                         return 1;
                     })
        .withoutLock(kAssignmentsWithoutLock);
    RegisterFunction(kPkContCDR, QStringLiteral("fnCFCentriRespDel"),
                     {In(QStringLiteral("CODCDR"), ParamType::Integer), SessionParam(QStringLiteral("CODSES"))},
                     [](CallContext& c) {
                         const qint64 code = RequiredInteger(c, "CODCDR", QStringLiteral("L'assegnazione"));
                         if (!c.sql().exists(QStringLiteral("SELECT 1 FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {code}))
                             c.refuse(QStringLiteral("L'assegnazione %1 non esiste.").arg(code));
                         // The search is by CODCDR: a chapter that names the centre but not this
                         // assignment does not prevent the deletion.
                         RefuseUsedAssignments(c, QStringLiteral("CODCDR"), code);
                         c.sql().exec(QStringLiteral("DELETE FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {code});
                         return 1;
                     })
        .withoutLock(kAssignmentsWithoutLock);

    // Classification of cost centres.
    RegisterFunction(kPkContCDR, QStringLiteral("fnCFCdCTipiCDCIns"),
                     {In(QStringLiteral("CODCDC")), In(QStringLiteral("CODTIPOCDC")), In(QStringLiteral("CODGRUPPOCDC")),
                      SessionParam(QStringLiteral("CODSES"))},
                     [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         const QString cdc = Code4(c, T(c, "CODCDC"), QStringLiteral("del centro di costo"));
                         const QString type = T(c, "CODTIPOCDC");
                         const QString group = T(c, "CODGRUPPOCDC");
                         if (!sql.exists(QStringLiteral("SELECT 1 FROM CFCENTRIDICOSTORICAVO WHERE CODCDC = ?"), {cdc}))
                             c.refuse(QStringLiteral("Il centro di costo %1 non esiste.").arg(cdc));
                         // The group is passed as the caller gave it, before its existence is
                         // checked: a group that does not exist finds no lock of its own, so the
                         // centre's is required.
                         RequireCentreOrGroupLock(c, cdc, type, group);
                         if (!sql.exists(QStringLiteral("SELECT 1 FROM CFGRUPPICDC WHERE CODTIPOCDC = ? AND CODGRUPPOCDC = ?"), {type, group}))
                             c.refuse(QStringLiteral("Il gruppo %1 del tipo %2 non esiste.").arg(group, type));
                         // Looked up by centre and type, leaving the group out, so another group
                         // of the same type is enough to refuse. If '0007' is in group G1 of type
                         // A, adding it to G2 of type A fails; moving it takes a delete and then
                         // an insert. Groups of other types do not matter.
                         const QVariant held = sql.scalar(QStringLiteral("SELECT CODGRUPPOCDC FROM CFCDCTIPICDC WHERE CODCDC = ? AND CODTIPOCDC = ?"), {cdc, type});
                         if (!held.isNull())
                             c.refuse(QStringLiteral("Il centro di costo %1 è già classificato nel gruppo %2 del tipo %3.")
                                          .arg(cdc, held.toString(), type));
                         InsertRow(sql, *FindTable(QStringLiteral("CFCDCTIPICDC")),
                                   {{QStringLiteral("CODCDC"), cdc}, {QStringLiteral("CODTIPOCDC"), type}, {QStringLiteral("CODGRUPPOCDC"), group},
                                    {QStringLiteral("CODSES"), c.sessionCode()}});
                         return 1;
                     });
    RegisterFunction(kPkContCDR, QStringLiteral("fnCFCdCTipiCDCDel"),
                     {In(QStringLiteral("CODCDC")), In(QStringLiteral("CODTIPOCDC")), SessionParam(QStringLiteral("CODSES"))},
                     [](CallContext& c) {
                         const QString cdc = Code4(c, T(c, "CODCDC"), QStringLiteral("del centro di costo"));
                         // The call does not carry the group, so it is read from the row about to
                         // go, in order to accept the lock of the groups form. Without such a row
                         // the text is empty and the centre's own lock is required.
                         const QString group = c.sql()
                                                   .scalar(QStringLiteral("SELECT CODGRUPPOCDC FROM CFCDCTIPICDC WHERE CODCDC = ? AND CODTIPOCDC = ?"),
                                                           {cdc, T(c, "CODTIPOCDC")})
                                                   .toString();
                         RequireCentreOrGroupLock(c, cdc, T(c, "CODTIPOCDC"), group);
                         // The count of deleted rows doubles as the check that the classification
                         // existed, so no separate query is needed.
                         if (c.sql().exec(QStringLiteral("DELETE FROM CFCDCTIPICDC WHERE CODCDC = ? AND CODTIPOCDC = ?"), {cdc, T(c, "CODTIPOCDC")}) == 0)
                             c.refuse(QStringLiteral("Il centro di costo %1 non è classificato nel tipo %2.").arg(cdc, T(c, "CODTIPOCDC")));
                         return 1;
                     })
        .underHeldLock(QStringLiteral("il blocco di CFCENTRIDICOSTORICAVO o quello del gruppo, CFGRUPPICDC"));

    // Types and groups of the classification. A group's code names one group whatever its type, so
    // that a code read alone is never ambiguous.
    m.entity(kPkContCDR, QStringLiteral("CFTIPICDC"), QStringLiteral("CFTIPICDC"))
        .ins({QStringLiteral("CODTIPOCDC"), QStringLiteral("DESTIPOCDC")})
        .check([](EntityWrite& w) {
            const QString type = w.text(QStringLiteral("CODTIPOCDC")).trimmed();
            if (w.op() == EntityOp::Insert) {
                if (type.isEmpty())
                    w.refuse(QStringLiteral("Il codice del tipo di centro di costo è obbligatorio."));
                // Codes are stored in capitals, so "a" and "A" cannot become two types.
                w.set(QStringLiteral("CODTIPOCDC"), type.toUpper());
            }
            if (w.op() != EntityOp::Delete && w.text(QStringLiteral("DESTIPOCDC")).split(LangSeparator).value(0).trimmed().isEmpty())
                w.refuse(QStringLiteral("La descrizione del tipo di centro di costo è obbligatoria."));
            // The groups have to go first. Since a group with cost centres cannot be deleted
            // either, a type is removed from the bottom up: centres, groups, type.
            if (w.op() == EntityOp::Delete
                && w.sql().exists(QStringLiteral("SELECT 1 FROM CFGRUPPICDC WHERE CODTIPOCDC = ?"), {type}))
                w.refuse(QStringLiteral("Il tipo %1 ha dei gruppi: non è possibile cancellarlo.").arg(type));
        });
    m.entity(kPkContCDR, QStringLiteral("CFGRUPPICDC"), QStringLiteral("CFGRUPPICDC"))
        .ins({QStringLiteral("CODGRUPPOCDC"), QStringLiteral("CODTIPOCDC"), QStringLiteral("DESGRUPPOCDC")})
        .check([](EntityWrite& w) {
            SqlRunner& sql = w.sql();
            // Put in capitals for all three operations, since the insert stores the codes that way
            // and the delete has to find the same form in CFCDCTIPICDC.
            const QString group = w.text(QStringLiteral("CODGRUPPOCDC")).trimmed().toUpper();
            const QString type = w.text(QStringLiteral("CODTIPOCDC")).trimmed().toUpper();
            if (w.op() == EntityOp::Insert) {
                if (group.isEmpty() || type.isEmpty())
                    w.refuse(QStringLiteral("Il codice del gruppo e il tipo sono obbligatori."));
                if (!sql.exists(QStringLiteral("SELECT 1 FROM CFTIPICDC WHERE CODTIPOCDC = ?"), {type}))
                    w.refuse(QStringLiteral("Il tipo di centro di costo %1 non esiste.").arg(type));
                // The type is left out of the search on purpose of the rule above: if G1 belongs
                // to type A, it can be added neither under type B nor a second time under A. A
                // null means that the code is free.
                const QVariant other = sql.scalar(QStringLiteral("SELECT MIN(CODTIPOCDC) FROM CFGRUPPICDC WHERE CODGRUPPOCDC = ?"), {group});
                if (!other.isNull())
                    w.refuse(QStringLiteral("Il codice %1 è già usato dal gruppo del tipo %2.").arg(group, other.toString()));
                // Writes back the trimmed capitals that the checks have used, so the stored codes
                // are exactly those found to be valid and free.
                w.set(QStringLiteral("CODGRUPPOCDC"), group);
                w.set(QStringLiteral("CODTIPOCDC"), type);
            }
            if (w.op() != EntityOp::Delete && w.text(QStringLiteral("DESGRUPPOCDC")).split(LangSeparator).value(0).trimmed().isEmpty())
                w.refuse(QStringLiteral("La descrizione del gruppo è obbligatoria."));
            // Unlike a cost centre, which takes its classification with it, a group that still has
            // centres is refused, so deleting it cannot silently leave them unclassified.
            if (w.op() == EntityOp::Delete
                && sql.exists(QStringLiteral("SELECT 1 FROM CFCDCTIPICDC WHERE CODTIPOCDC = ? AND CODGRUPPOCDC = ?"), {type, group}))
                w.refuse(QStringLiteral("Il gruppo %1 del tipo %2 ha dei centri di costo: non è possibile cancellarlo.").arg(group, type));
        });
}

} // namespace corvan::db::budget
