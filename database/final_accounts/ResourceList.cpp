// The list of resources of a formed year (CFSTAMPACONSEVE): the revenue of the formed account by
// title, category and resource, one row for the residues ("R"), one for the competence ("C") and
// their total ("T"). The office corrects the residues-and-appropriation, collected and assessed
// amounts of the first two, and the outsourcing flag where it applies, while it holds the lock of the
// year's list; what is left to carry forward, the greater or lesser revenue and the total follow from
// them. Regenerating writes the list anew from the formed rows and drops the corrections.

#include "database/final_accounts/FinalAccountsInternal.h"
#include "database/final_accounts/FormationInternal.h"

#include "values/Amount.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QSqlQuery>

namespace corvan::db {

namespace {

// Literals are decoded as UTF-8 because the messages below hold accented Italian letters.
QString S(const char* s) { return QString::fromUtf8(s); }

// The table name is also the name the lock is filed under, so regenerating, locking, releasing and
// updating must all use this constant to meet on the same lock.
const QString kList = QStringLiteral("CFSTAMPACONSEVE");

// The key holds the year alone, so one lock covers every row of that year's list and not a single
// resource.
QString YearKey(qint64 year) { return LockKey({year}); }

// The service revenue (title 3, category 1) says whether the service is outsourced; no other row does.
const char* const kOutsourcingApplies = "t.CODTIT = '3' AND t.CODCAT IN ('1', '01')";

// Refuses the call when ESER is absent. The dereference after the check relies on refuse() not
// returning.
qint64 ListYear(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        c.refuse(S("Indicare l'esercizio."));
    return *year;
}

// The total rows of the resources that `where` (on the list's alias "l", binding `binds`) names.
void WriteTotals(SqlRunner& sql, qint64 year, const QString& where, const QVariantList& binds = {})
{
    // The old totals go first, or the insert below would add a second 'T' row for the same
    // resource. The subquery matches on the three codes, so a condition on them picks the total
    // row too. The year is bound before `binds` because its placeholder comes first in the text.
    sql.exec(S("DELETE FROM CFSTAMPACONSEVE WHERE ESER = ? AND TIPO = 'T' AND EXISTS (SELECT 1 FROM CFSTAMPACONSEVE l WHERE l.ESER = "
               "CFSTAMPACONSEVE.ESER AND l.CODTIT = CFSTAMPACONSEVE.CODTIT AND l.CODCAT = CFSTAMPACONSEVE.CODCAT AND l.CODVOCE = "
               "CFSTAMPACONSEVE.CODVOCE AND %1)")
                 .arg(where),
             QVariantList{year} + binds);
    // The sums fill one placeholder, so their order must stay that of the five amount columns in
    // the INSERT below.
    QStringList sums;
    for (const char* column : {"IMPBIL", "IMPRISC", "IMPRIP", "IMPACC", "IMPMAGGMIN"})
        sums << formation::FormedSum(S("l"), S(column));
    // Only 'R' and 'C' rows are added up, and a resource with neither gets no total. ORD 3 sorts
    // the total after them, and MODIFICABILE 'N' is what makes UpdateRow turn it away.
    sql.exec(S("INSERT INTO CFSTAMPACONSEVE (ESER, CODTIT, CODCAT, CODVOCE, TIPO, ORD, DES, IMPBIL, IMPRISC, IMPRIP, IMPACC, IMPMAGGMIN, "
               "MODIFICABILE, FLESTERNALIZ) SELECT l.ESER, l.CODTIT, l.CODCAT, l.CODVOCE, 'T', 3, MAX(l.DES), %1, 'N', 'I' "
               "FROM CFSTAMPACONSEVE l WHERE l.ESER = ? AND l.TIPO IN ('R', 'C') AND %2 GROUP BY l.ESER, l.CODTIT, l.CODCAT, l.CODVOCE")
                 .arg(sums.join(S(", ")), where),
             QVariantList{year} + binds);
}

// Rebuilds the year in three steps: residue rows, competence rows, then totals summed from the
// rows just stored. The checks come before the DELETE, so a year that is not formed or is held by
// another session keeps its present list.
int Regenerate(CallContext& c)
{
    const qint64 year = ListYear(c);
    SqlRunner& sql = c.sql();
    if (!sql.exists(S("SELECT 1 FROM CFSTAMPACONSE WHERE ESER = ?"), {year}))
        return c.fail(S("Il consuntivo dell'esercizio %1 non è stato formato: eseguire prima la formazione.").arg(year));
    // a list someone is correcting is not pulled from under them
    CheckNotHeldByOthers(sql, kList, YearKey(year), c.hasSession() ? c.sessionCode() : 0);
    sql.exec(S("DELETE FROM CFSTAMPACONSEVE WHERE ESER = ?"), {year});
    // The first pass writes the 'R' rows with ORD 1, the second the 'C' rows with ORD 2.
    for (const bool residues : {true, false}) {
        const QString part = residues ? S("RES") : S("COMP");
        // Builds the source column from the pass: sum("BIL") reads IMPRESBIL for the residues and
        // IMPCOMPBIL for the competence.
        const auto sum = [&](const char* what) { return formation::FormedSum(S("t"), S("IMP") + part + S(what)); };
        // Null codes are stored as '0' because WriteTotals and UpdateRow compare codes with "=",
        // which never matches a null. A residue row always gets the flag 'I'; a competence row
        // gets 'N' as its starting value where outsourcing applies.
        sql.exec(S("INSERT INTO CFSTAMPACONSEVE (ESER, CODTIT, CODCAT, CODVOCE, TIPO, ORD, DES, IMPBIL, IMPRISC, IMPRIP, IMPACC, IMPMAGGMIN, "
                   "MODIFICABILE, FLESTERNALIZ) SELECT t.ESER, COALESCE(t.CODTIT, '0'), COALESCE(t.CODCAT, '0'), COALESCE(t.CODRIS, '0'), "
                   "'%1', %2, MAX(t.DESRIS), %3, %4, %5, %6, %7, 'S', %8 FROM CFSTAMPACONSE t WHERE t.ESER = ? "
                   "GROUP BY t.ESER, t.CODTIT, t.CODCAT, t.CODRIS")
                     .arg(residues ? S("R") : S("C"))
                     .arg(residues ? 1 : 2)
                     .arg(sum("BIL"), sum("RISC"), sum("RIP"), sum("ACC"), formation::FormedSum(S("t"), S("IMPMAGGMIN") + part + S("SEGN")),
                          residues ? S("'I'") : S("CASE WHEN %1 THEN 'N' ELSE 'I' END").arg(S(kOutsourcingApplies))),
                 {year});
    }
    // The condition is true for every row, so the totals of the whole year are written and nothing
    // more needs binding.
    WriteTotals(sql, year, S("1 = 1"));
    return 1;
}

// Checks that the year has rows before taking the lock, so a list that was never generated is not
// left locked.
int LockList(CallContext& c)
{
    const qint64 year = ListYear(c);
    if (!c.sql().exists(S("SELECT 1 FROM CFSTAMPACONSEVE WHERE ESER = ?"), {year}))
        return c.fail(S("L'elenco delle risorse dell'esercizio %1 non è stato generato.").arg(year));
    TakeLock(c.sql(), kList, YearKey(year), c.sessionCode());
    return 1;
}

// A call without a year succeeds and releases nothing, whereas the other functions of the list
// refuse it.
int ReleaseList(CallContext& c)
{
    if (const std::optional<qint64> year = c.integer(S("ESER")))
        ReleaseLock(c.sql(), kList, YearKey(*year), c.sessionCode());
    return 1;
}

// Corrects one 'R' or 'C' row, then rebuilds the total of its resource. Ownership of the lock,
// existence of the row, its MODIFICABILE mark and the flag are checked in that order before
// anything is written.
int UpdateRow(CallContext& c)
{
    const qint64 year = ListYear(c);
    SqlRunner& sql = c.sql();
    const std::optional<LockHolder> holder = FindLock(sql, kList, YearKey(year));
    if (!holder || holder->session != c.sessionCode())
        return c.fail(S("L'elenco delle risorse dell'esercizio %1 non è bloccato da questa sessione: riaprire la modifica.").arg(year));
    // The order is that of the placeholders in `where`. The same list closes the UPDATE's values,
    // and its positions 1 to 3 name the resource for WriteTotals.
    const QVariantList key{year, c.text(S("CODTIT")), c.text(S("CODCAT")), c.text(S("CODVOCE")), c.text(S("TIPO"))};
    const QString where = S("ESER = ? AND CODTIT = ? AND CODCAT = ? AND CODVOCE = ? AND TIPO = ?");
    QSqlQuery row = sql.query(S("SELECT MODIFICABILE, FLESTERNALIZ FROM CFSTAMPACONSEVE WHERE ") + where + sql.forUpdate(), key);
    if (!row.next())
        return c.fail(S("La riga dell'elenco non esiste più: rigenerare l'elenco."));
    // Total rows are stored with 'N' and stop here, since their amounts come only from
    // WriteTotals.
    if (row.value(0).toString() != S("S"))
        return c.fail(S("La riga non è modificabile"));
    // The flag is trimmed and put in capitals before it is compared, so " s " counts as "S". A row
    // holding "N" may become "S", but one holding "I" accepts only "I".
    const QString current = row.value(1).toString(), flag = c.text(S("FLESTERNALIZ")).trimmed().toUpper();
    // the flag stays "I" where it does not apply, and is "S" or "N" where it does
    if ((current == S("I")) != (flag == S("I")) || (flag != S("I") && flag != S("S") && flag != S("N")))
        return c.fail(S("Indicatore di servizio esternalizzato non valido per la riga: %1").arg(flag));
    // An amount that is not given counts as zero and overwrites the stored one, so the caller has
    // to send all three each time.
    const qint64 bil = c.amount(S("IMPBIL")).value_or(Amount()).cents(), risc = c.amount(S("IMPRISC")).value_or(Amount()).cents(),
                 acc = c.amount(S("IMPACC")).value_or(Amount()).cents();
    // With 10000 cents of residues and appropriation, 6000 collected and 9000 assessed, 9000 -
    // 6000 = 3000 is left to carry forward and 9000 - 10000 = -1000 is the lesser revenue. The
    // values follow the SET list, with the row's key appended last.
    QVariantList values{bil, risc, acc - risc, acc, acc - bil, flag, c.sessionCode()};
    values << key;
    sql.exec(S("UPDATE CFSTAMPACONSEVE SET IMPBIL = ?, IMPRISC = ?, IMPRIP = ?, IMPACC = ?, IMPMAGGMIN = ?, FLESTERNALIZ = ?, CODSES = ? WHERE ") + where,
             values);
    // Runs after the UPDATE because the total is summed from the stored rows; the other resources
    // of the year keep theirs.
    WriteTotals(sql, year, S("l.CODTIT = ? AND l.CODCAT = ? AND l.CODVOCE = ?"), {key.at(1), key.at(2), key.at(3)});
    return 1;
}

QString Element(const char* tag, qint64 cents) { return AmountElement(S(tag), cents); }

// Turns each row of the year's list into one XML line and publishes the lines for the calling
// session. ORD in the sorting keeps residues, competence and total together in that order within a
// resource.
int CertificateLines(CallContext& c)
{
    const qint64 year = ListYear(c);
    QSqlQuery q = c.sql().query(S("SELECT CODTIT, CODCAT, CODVOCE, TIPO, IMPBIL, IMPRISC, IMPRIP, IMPACC, IMPMAGGMIN, FLESTERNALIZ FROM "
                                  "CFSTAMPACONSEVE WHERE ESER = ? ORDER BY CODTIT, CODCAT, CODVOCE, ORD"),
                                {year});
    // read whole before writing: the connection runs one statement at a time
    QStringList lines;
    while (q.next()) {
        // The codes are text from the table, so they are escaped for use in attributes. All four
        // go into a single arg() call, so a percent sign inside one cannot be taken for a later
        // placeholder.
        QString line = S("\t<Risorsa titolo=\"%1\" categoria=\"%2\" voce=\"%3\" tipo=\"%4\">")
                           .arg(q.value(0).toString().toHtmlEscaped(), q.value(1).toString().toHtmlEscaped(), q.value(2).toString().toHtmlEscaped(),
                                q.value(3).toString().toHtmlEscaped());
        line += Element("ResiduiStanziamenti", q.value(4).toLongLong()) + Element("Riscossioni", q.value(5).toLongLong()) +
                Element("ResiduiDaRiportare", q.value(6).toLongLong()) + Element("Accertamenti", q.value(7).toLongLong()) +
                Element("MaggioriMinoriEntrate", q.value(8).toLongLong());
        const QString flag = q.value(9).toString();
        // A row flagged "I" gets no Esternalizzato element at all; "S" is written as SI and "N" as
        // NO.
        if (flag == S("S") || flag == S("N"))
            line += S("<Esternalizzato>%1</Esternalizzato>").arg(flag == S("S") ? S("SI") : S("NO"));
        lines << line + S("</Risorsa>");
    }
    return PublishCertificateLines(c, S("ER"), lines);
}

} // namespace

void DeclareResourceList(Module& m)
{
    // The five columns marked with an asterisk are the ones UpdateRow uses to find a single row.
    Columns(m.table(kList), S("*ESER:i *CODTIT:t1 *CODCAT:t2 *CODVOCE:t4 *TIPO:t1 ORD:i DES:t1023 IMPBIL:a IMPRISC:a IMPRIP:a IMPACC:a "
                              "IMPMAGGMIN:a MODIFICABILE:t1 FLESTERNALIZ:t1 CODSES:i"));
    // ID joins those five columns with bars, as in 2024|3|1|10|C, to give the form one value per
    // row.
    m.view(S("VWFRMCFSTAMPACONSEVE"), S("SELECT l.*, l.ESER || '|' || l.CODTIT || '|' || l.CODCAT || '|' || l.CODVOCE || '|' || l.TIPO AS ID "
                                        "FROM CFSTAMPACONSEVE l"));
    const QString closing = S("pkStampeChiusura");
    RegisterFunction(closing, S("fnPrnConsEVE"), {In(S("ESER"), ParamType::Integer)}, Regenerate)
        .withoutLock(S("the year's list written anew, refused while another session holds its lock"));
    RegisterFunction(closing, S("fnCFStampaConsEVERLkDph"),
                     {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES")), In(S("TMSLOCK")), In(S("TMSLOCKATTUALE"))}, LockList);
    RegisterFunction(closing, S("fnCFStampaConsEVERls"), {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES"))}, ReleaseList);
    // IMPRIP and IMPMAGGMIN are not parameters because UpdateRow derives them from the three
    // amounts it receives.
    RegisterFunction(closing, S("fnCFStampaConsEVEUpd"),
                     {In(S("ESER"), ParamType::Integer), In(S("CODTIT")), In(S("CODCAT")), In(S("CODVOCE")), In(S("TIPO")),
                      In(S("IMPBIL"), ParamType::Amount), In(S("IMPRISC"), ParamType::Amount), In(S("IMPACC"), ParamType::Amount),
                      In(S("FLESTERNALIZ")), SessionParam(S("CODSES"))},
                     UpdateRow)
        .underHeldLock(S("the lock of the year's list, held while its second page is open"));
    RegisterFunction(S("pkStampeXML"), S("fnVWXMLElencoRis"), {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES")), Out(S("VISTA"))},
                     CertificateLines)
        .withoutLock(S("the session's own certificate lines"));
}

} // namespace corvan::db
