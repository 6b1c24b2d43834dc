// pkStampeChiusura: the reconciliation of the financial and the economic results, one statement a
// year and side. Its formation writes, for every title of the side, what the year's movements of the
// title's chapters are worth (assessed or committed, by their one definition) as the financial amount,
// and so as the amount carried to the conto economico until the user corrects the adjustments. The
// whole statement of a year and side is locked for one user at a time; the corrections and the reset
// need that lock.

#include "database/economic/statements/StatementsInternal.h"

#include "database/budget/structure/Figures.h"
#include "database/engine/Entity.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

namespace corvan::db::statements {

namespace {

const QString kPackage = S("pkStampeChiusura");
const QString kTable = S("CFSTAMPAPROSPCONCIL");
// These six only build the parameter list of fnCFStampaProspConcilUpd. Its handler and the zeroing
// function spell the names out again in lists of their own, and so does the insert in FormSide, so
// a new amount column has to be added in each of those places.
const QStringList kAmounts{S("IMPACCIMP"), S("IMPRISCONTIINI"), S("IMPRISCONTIFIN"), S("IMPRATEIINI"), S("IMPRATEIFIN"), S("IMPRETTIFICHE")};

// Trims and uppercases APP, so " e " is taken as "E". An empty side passes only when the caller
// can work on both sides at once. Nothing is returned after refuse, so the function relies on
// refuse not coming back.
QString SideArg(CallContext& c, bool bothAllowed)
{
    const QString side = c.text(S("APP")).trimmed().toUpper();
    if (side == QLatin1String("E") || side == QLatin1String("S") || (bothAllowed && side.isEmpty()))
        return side;
    c.refuse(S("Appartenenza non valida: E per le entrate, S per le spese."));
}

// Taking, checking and releasing the lock all have to build the key here, or they would not find
// each other's lock. As the side is part of the key, the revenue and the expense statement of one
// year can be held by different sessions.
QString StatementKey(qint64 year, const QString& side) { return LockKey({year, side}); }

// Refused unless this session holds the lock of the statement of the year and side.
void RequireStatementLock(CallContext& c, qint64 year, const QString& side)
{
    // A missing lock and a lock of another session are refused alike, so the caller needs to have
    // taken it with fnCFStampaProspConcilRLkDph beforehand.
    const std::optional<LockHolder> lock = FindLock(c.sql(), kTable, StatementKey(year, side));
    if (!lock || lock->session != c.sessionCode())
        c.refuse(S("Il prospetto di conciliazione %1 dell'esercizio %2 non è bloccato da questa sessione: riaprirlo e riprovare.")
                     .arg(side == QLatin1String("E") ? S("delle entrate") : S("delle spese"))
                     .arg(year));
}

// Rebuilds one statement from nothing: row 1 is the heading, the titles follow from row 10, and
// row 999 is the total. The year and the side must already be checked by the caller.
void FormSide(CallContext& c, qint64 year, const QString& side)
{
    SqlRunner& sql = c.sql();
    // Only a lock held by someone else stops the formation; unlike the corrections, it does not
    // need a lock of its own. The check comes before the delete, so a statement being corrected
    // elsewhere keeps its rows.
    LockCheck(sql, kTable, StatementKey(year, side)).refuseHeldByOthers(c.sessionCode());
    // The old rows go entirely, and with them the corrections, references and notes entered by the
    // user.
    sql.exec(S("DELETE FROM CFSTAMPAPROSPCONCIL WHERE ESER = ? AND APP = ?"), {year, side});
    const figures::Side figureSide = figures::SideOfApp(side);
    // the year is a number: it stands in the text of the rule, which binds nothing
    const QString committed = figures::CommittedByChapter(figureSide, S("fm.ESER = %1").arg(year));
    // The two placeholders are bound in the order year, side, which holds only as long as the text
    // in committed brings no placeholder of its own. The sum is a subquery for each title, so a
    // title without movements still gets its row.
    QSqlQuery q = sql.query(S("SELECT t.CODTIT, COALESCE(t.DESTIT, ''), COALESCE(t.DESTIT__1, ''), "
                              "(SELECT CAST(SUM(f.IMP) AS BIGINT) FROM (") +
                                committed +
                                S(") f JOIN CFCAPITOLIPEG k ON k.IDCAPITOLO = f.IDCAPITOLO WHERE k.ESER = ? AND k.APP = t.APP AND k.CODTIT = t.CODTIT) "
                                  "FROM CFTITOLI t WHERE t.APP = ? ORDER BY t.CODTIT"),
                            {year, side});
    const Table& t = *FindTable(kTable);
    const bool revenue = side == QLatin1String("E");
    // With every adjustment at 0, the amount for the conto economico equals the financial one:
    // 1,250.00 is written as 125000 cents in both IMPACCIMP and IMPCESOMMA.
    const auto row = [&](int number, const QString& text, Amount amount, bool editable) {
        InsertRow(sql, t, {{S("ESER"), year}, {S("APP"), side}, {S("NUMRIGA"), number}, {S("DES"), text},
                           {S("IMPACCIMP"), QVariant::fromValue<qlonglong>(amount.cents())}, {S("IMPRISCONTIINI"), 0}, {S("IMPRISCONTIFIN"), 0},
                           {S("IMPRATEIINI"), 0}, {S("IMPRATEIFIN"), 0}, {S("IMPRETTIFICHE"), 0},
                           {S("IMPCESOMMA"), QVariant::fromValue<qlonglong>(amount.cents())}, {S("IMPCPATTIVO"), 0}, {S("IMPCPPASSIVO"), 0},
                           {S("FLMODIFICA"), editable ? S("S") : S("N")}, {S("CODSES"), c.sessionCode()}});
    };
    // The heading bypasses the row helper because it carries no amounts: the columns are left out
    // instead of being set to 0.
    InsertRow(sql, t, {{S("ESER"), year}, {S("APP"), side}, {S("NUMRIGA"), 1},
                       {S("DES"), revenue ? ItalianGerman("ENTRATE", "EINNAHMEN") : ItalianGerman("SPESE", "AUSGABEN")},
                       {S("FLMODIFICA"), S("N")}, {S("CODSES"), c.sessionCode()}});
    Amount total;
    // Titles are numbered 10, 20, 30 in the order of CODTIT, between the heading at 1 and the
    // total at 999.
    int number = 10;
    while (q.next()) {
        // A title without movements has a NULL sum, which toLongLong reads as 0.
        const Amount amount = Amount::fromCents(q.value(3).toLongLong());
        const QString code = q.value(0).toString();
        // Both languages share the one description, split by LangSeparator. Passing code and text
        // in a single arg call keeps a "%1" or "%2" inside a title's description from being
        // replaced in turn.
        row(number, S("Titolo %1 - %2").arg(code, q.value(1).toString()) + LangSeparator + S("Titel %1 - %2").arg(code, q.value(2).toString()),
            amount, true);
        total += amount;
        number += 10;
    }
    row(999, ItalianGerman("TOTALE", "SUMME"), total, false);
}

// For the functions that change the statement. Taking the lock uses RequireYear alone, so it does
// not apply the check on approved years.
qint64 YearOf(CallContext& c)
{
    const qint64 year = RequireYear(c);
    RefuseApprovedYear(c, year);
    return year;
}

} // namespace

void RegisterReconciliationFunctions()
{
    const Param year = In(S("ESER"), ParamType::Integer);
    RegisterFunction(kPackage, S("fnCFStampaProspConcilForm"), {year, In(S("APP")), SessionParam(S("CODSES"))}, [](CallContext& c) {
        const qint64 y = YearOf(c);
        const QString side = SideArg(c, true);
        // An empty APP forms both sides, each with its own lock check.
        for (const QString& s : side.isEmpty() ? QStringList{S("E"), S("S")} : QStringList{side})
            FormSide(c, y, s);
        return 1;
    });
    RegisterFunction(kPackage, S("fnCFStampaProspConcilRLkDph"),
                     {year, In(S("APP")), In(S("FLBLOCCO")), SessionParam(S("CODSES")), In(S("TMSLOCK")), In(S("TMSLOCKATTUALE"))},
                     [](CallContext& c) {
                         const qint64 y = RequireYear(c);
                         const QString side = SideArg(c, false);
                         // A statement has to be formed before it can be locked, otherwise the
                         // session would hold a key with no rows to correct.
                         if (!c.sql().exists(S("SELECT 1 FROM CFSTAMPAPROSPCONCIL WHERE ESER = ? AND APP = ?"), {y, side}))
                             return c.fail(S("Il prospetto di conciliazione dell'esercizio %1 non è stato ancora formato.").arg(y));
                         TakeLock(c.sql(), kTable, StatementKey(y, side), c.sessionCode());
                         return 1;
                     });
    RegisterFunction(kPackage, S("fnCFStampaProspConcilRls"), {year, In(S("APP")), SessionParam(S("CODSES"))}, [](CallContext& c) {
        // Releasing is lenient: without a year it does nothing and still returns 1, and the side
        // is not validated. It is trimmed and uppercased as in SideArg, so that the key matches
        // the one locked.
        const std::optional<qint64> y = c.integer(S("ESER"));
        if (y)
            ReleaseLock(c.sql(), kTable, StatementKey(*y, c.text(S("APP")).trimmed().toUpper()), c.sessionCode());
        return 1;
    });
    std::vector<Param> upd{year, In(S("APP")), In(S("NUMRIGA"), ParamType::Integer)};
    for (const QString& a : kAmounts)
        upd.push_back(In(a, ParamType::Amount));
    // The prefix decides the type: IMPCESOMMA becomes an amount, RIFCE a plain text.
    for (const char* p : {"RIFCE", "IMPCESOMMA", "NOTE", "RIFCPATTIVO", "IMPCPATTIVO", "RIFCPPASSIVO", "IMPCPPASSIVO"})
        upd.push_back(QByteArray(p).startsWith("IMP") ? In(S(p), ParamType::Amount) : In(S(p)));
    upd.push_back(SessionParam(S("CODSES")));
    RegisterFunction(kPackage, S("fnCFStampaProspConcilUpd"), upd, [](CallContext& c) {
        const qint64 y = YearOf(c);
        const QString side = SideArg(c, false);
        RequireStatementLock(c, y, side);
        const QVariant number = c.value(S("NUMRIGA"));
        const QVariant editable = c.sql().scalar(S("SELECT FLMODIFICA FROM CFSTAMPAPROSPCONCIL WHERE ESER = ? AND APP = ? AND NUMRIGA = ?"), {y, side, number});
        // Formation always writes S or N here, so a null means that the row itself is gone, for
        // instance after a new formation with fewer titles.
        if (editable.isNull())
            return c.fail(S("La riga %1 del prospetto di conciliazione non esiste più: aggiornare i dati.").arg(number.toString()));
        if (!editable.toString().startsWith(QLatin1Char('S')))
            return c.fail(S("La riga %1 del prospetto di conciliazione non è modificabile.").arg(number.toString()));
        QVariantHash values{{S("ESER"), y}, {S("APP"), side}, {S("NUMRIGA"), number}, {S("CODSES"), c.sessionCode()}};
        // An amount that is not sent is stored as 0, not left as it was, so the caller must pass
        // all nine each time. IMPCESOMMA is stored as received, not worked out from the
        // adjustments.
        for (const char* a : {"IMPACCIMP", "IMPRISCONTIINI", "IMPRISCONTIFIN", "IMPRATEIINI", "IMPRATEIFIN", "IMPRETTIFICHE", "IMPCESOMMA",
                              "IMPCPATTIVO", "IMPCPPASSIVO"})
            values.insert(S(a), QVariant::fromValue<qlonglong>(c.amount(S(a)).value_or(Amount()).cents()));
        // An empty text is stored as NULL, which is also how a reference or note is cleared.
        for (const char* t : {"RIFCE", "NOTE", "RIFCPATTIVO", "RIFCPPASSIVO"})
            values.insert(S(t), c.text(S(t)).isEmpty() ? QVariant() : QVariant(c.text(S(t))));
        UpdateRow(c.sql(), *FindTable(kTable), {S("ESER"), S("APP"), S("NUMRIGA")}, values);
        return 1;
    }).underHeldLock(S("il blocco del prospetto preso con fnCFStampaProspConcilRLkDph"));
    // the amounts of the statement zeroed at once; references and notes stay
    RegisterFunction(kPackage, S("fnCFStampaProspConcilAzzera"), {year, In(S("APP")), SessionParam(S("CODSES"))}, [](CallContext& c) {
        const qint64 y = YearOf(c);
        const QString side = SideArg(c, false);
        RequireStatementLock(c, y, side);
        QStringList sets;
        // The CASE keeps amounts that are NULL as they are, so a row without amounts does not
        // start showing zeros. Each entry expands to, for example, NOTE-free text such as
        // IMPRATEIINI = CASE WHEN IMPRATEIINI IS NULL THEN NULL ELSE 0 END.
        for (const char* a : {"IMPACCIMP", "IMPRISCONTIINI", "IMPRISCONTIFIN", "IMPRATEIINI", "IMPRATEIFIN", "IMPRETTIFICHE", "IMPCESOMMA",
                              "IMPCPATTIVO", "IMPCPPASSIVO"})
            sets << S("%1 = CASE WHEN %1 IS NULL THEN NULL ELSE 0 END").arg(S(a));
        // All rows of the side are touched, the total included, whatever their FLMODIFICA.
        // IMPACCIMP is zeroed too, so only a new formation brings the computed financial amounts
        // back.
        c.sql().exec(S("UPDATE CFSTAMPAPROSPCONCIL SET %1 WHERE ESER = ? AND APP = ?").arg(sets.join(S(", "))), {y, side});
        return 1;
    }).underHeldLock(S("il blocco del prospetto preso con fnCFStampaProspConcilRLkDph"));
}

} // namespace corvan::db::statements
