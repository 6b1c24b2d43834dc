// What every writer of entries shares: the number in the year, the lines the server writes, the
// removal of an entry, and the check that keeps an unbalanced entry out of the closing and the
// statements.

#include "database/economic/journal/JournalFigures.h"
#include "database/economic/journal/JournalInternal.h"

#include "values/Formats.h"
#include "database/engine/Entity.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"

namespace corvan::db::journal {

// Gives the next free number of the year: 1 for a year without entries, 6 when the highest is 5,
// whatever gaps lie below. Writers of the same year are serialised before the maximum is read,
// otherwise two of them could get the same number. Removing the entry with the highest number
// frees that number for the next one.
qint64 NextEntryNumber(SqlRunner& sql, qint64 year)
{
    SerialiseOn(sql, S("CEPRIMANOTA.NUMREG.") + QString::number(year));
    return sql.scalar(S("SELECT COALESCE(MAX(NUMREG), 0) + 1 FROM CEPRIMANOTA WHERE ESER = ?"), {year}).toLongLong();
}

// Writes a normal entry (type "0", no period) and its lines, and returns the new id. It checks
// neither the closed year nor the balance of the lines, so the caller answers for both.
qint64 InsertGeneratedEntry(SqlRunner& sql, qint64 session, qint64 year, const QString& date, int phase, const QVariant& chapter,
                            const QList<NewLine>& lines)
{
    const qint64 id = NextId(sql, S("CEPRIMANOTA"));
    const qint64 number = NextEntryNumber(sql, year);
    InsertRow(sql, *FindTable(S("CEPRIMANOTA")),
              {{S("IDPRIMANOTA"), id}, {S("ESER"), year}, {S("NUMREG"), number}, {S("DATAREG"), date}, {S("IDFASEBILFIN"), phase},
               {S("IDCAPITOLO"), chapter}, {S("FLTIPOREG"), S("0")}, {S("CODSES"), session}});
    WriteEntryLines(sql, session, id, lines);
    return id;
}

namespace {

// The splits go first, because they are found through the lines; with the lines already gone the
// subquery would match nothing and the split rows would stay behind.
void DeleteLines(SqlRunner& sql, qint64 entry)
{
    for (const char* split : {"CEPRINOTCDC", "CEPRINOTCDCZORAK"})
        sql.exec(S("DELETE FROM %1 WHERE IDRIGHEPRINOT IN (SELECT IDRIGHEPRINOT FROM CERIGHEPRINOT WHERE IDPRIMANOTA = ?)").arg(S(split)), {entry});
    sql.exec(S("DELETE FROM CERIGHEPRINOT WHERE IDPRIMANOTA = ?"), {entry});
}

} // namespace

// Replaces the whole set of lines: the old ones are deleted, the new ones get fresh ids and are
// numbered from 1 in list order. An empty list leaves the entry without lines.
void WriteEntryLines(SqlRunner& sql, qint64 session, qint64 entry, const QList<NewLine>& lines)
{
    DeleteLines(sql, entry);
    // Read once for all the lines; an empty option means there is no sibling product, and its
    // split table gets no rows.
    const QString sibling = Option(sql, S("SCHEMAZORAK"));
    int element = 0;
    for (const NewLine& l : lines) {
        const qint64 lineId = NextId(sql, S("CERIGHEPRINOT"));
        const QVariant none;
        const qlonglong cents = l.amount.cents();
        // The unused side gets a null ledger and account but an amount of 0. A debit of 12.50 is
        // stored as IMPORTODARE 1250 and IMPORTOAVERE 0.
        InsertRow(sql, *FindTable(S("CERIGHEPRINOT")),
                  {{S("IDRIGHEPRINOT"), lineId}, {S("IDPRIMANOTA"), entry}, {S("NUMELEM"), ++element},
                   {S("MASTRODARE"), l.debit ? QVariant(l.ledger) : none}, {S("CONTODARE"), l.debit ? QVariant(l.account) : none},
                   {S("IMPORTODARE"), l.debit ? cents : 0}, {S("MASTROAVERE"), l.debit ? none : QVariant(l.ledger)},
                   {S("CONTOAVERE"), l.debit ? none : QVariant(l.account)}, {S("IMPORTOAVERE"), l.debit ? 0 : cents},
                   {S("CODSES"), session}});
        // a split ledger's line starts whole on the centre of what is not split yet
        if (!SplitLedger(l.ledger))
            continue;
        // One row carries the full amount, so the split adds up to its line from the start: a line
        // of 1250 cents has 1250 on centre "0".
        InsertRow(sql, *FindTable(S("CEPRINOTCDC")), {{S("IDRIGHEPRINOT"), lineId}, {S("CODCDC"), S("0")}, {S("IMPORTO"), cents}, {S("CODSES"), session}});
        if (!sibling.isEmpty())
            InsertRow(sql, *FindTable(S("CEPRINOTCDCZORAK")),
                      {{S("IDRIGHEPRINOT"), lineId}, {S("CODCDCZORAK"), S("0")}, {S("IMPORTO"), cents}, {S("CODSES"), session}});
    }
}

// Removes the lines before the header that owns them. It asks for no lock and leaves the movements
// that name the entry as they are; both are up to the caller.
void DeleteEntryRows(SqlRunner& sql, qint64 entry)
{
    DeleteLines(sql, entry);
    sql.exec(S("DELETE FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {entry});
}

// Lists the entries whose debits and credits differ, by number. Debits of 1000 cents against
// credits of 900 leave a balance of 100 and are listed. The inner join passes over an entry
// without lines. Grouping by NUMREG alone relies on the number being unique within the year.
QStringList UnbalancedEntries(SqlRunner& sql, qint64 year)
{
    QSqlQuery q = sql.query(S("SELECT p.NUMREG, SUM(") + LineDebit(S("r")) + S("), SUM(") + LineCredit(S("r")) + S(") FROM CEPRIMANOTA p "
                              "JOIN CERIGHEPRINOT r ON r.IDPRIMANOTA = p.IDPRIMANOTA WHERE p.ESER = ? GROUP BY p.NUMREG HAVING SUM(") +
                                LineBalance(S("r")) + S(") <> 0 ORDER BY p.NUMREG"),
                            {year});
    QStringList out;
    while (q.next())
        out << S("n. %1 (Dare %2, Avere %3)")
                   .arg(q.value(0).toString(), FormatCurrency(Amount::fromCents(q.value(1).toLongLong())),
                        FormatCurrency(Amount::fromCents(q.value(2).toLongLong())));
    return out;
}

// Call this before the operation named in `what` begins, since it throws when an entry does not
// balance.
void RefuseUnbalancedYear(SqlRunner& sql, qint64 year, const QString& what)
{
    const QStringList unbalanced = UnbalancedEntries(sql, year);
    if (unbalanced.isEmpty())
        return;
    // At most five entries are named: with seven unbalanced, the first five appear, followed by ";
    // ...".
    throw Refusal(S("%1 non è possibile: l'esercizio %2 ha registrazioni che non quadrano: %3. Correggerle prima.")
                      .arg(what)
                      .arg(year)
                      .arg(unbalanced.mid(0, 5).join(S("; ")) + (unbalanced.size() > 5 ? S("; ...") : QString())));
}

} // namespace corvan::db::journal
