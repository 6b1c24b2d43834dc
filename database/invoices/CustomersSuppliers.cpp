// Package "pkElencoCliForn": the customers and suppliers communication of a year. The header of the
// year (CTCOMPOLRECAB) and its document rows (CTELECLIFORN: FE, NE issued, FR, NR received) are
// drawn from the year's registered invoices by fnGeneraEleCliForn and corrected from the form; the
// list file and the communication file are staged in CTTRACCIATI for the session that asks, each
// line composed on its record layout and checked against it.

#include "database/invoices/CommunicationLayouts.h"
#include "database/invoices/InvoiceSchema.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"

#include <QDate>
#include <QSqlRecord>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const char* const kPk = "pkElencoCliForn";

// The header's columns in the order of fnCTComPolRecABInsUpd's arguments.
const char* const kHeader[] = {
    "CODFORNITURA",      "CODTPFORNITORE", "CFSFORNITORE",     "DESNOTESERVTELFORN", "CFSSOGGCONTR",        "CFSPRODSOFTWARE",
    "INDCOMORD",         "INDCOMSOST",     "INDCOMANN",        "CODPROTCOMSOSTANN",  "CODPROTDOCSOSTANN",   "CODIVA",
    "CODATTIVITA",       "CODTELEFONO",    "CODFAX",           "DESEMAIL",           "DESCOGNOME",          "DESNOME",
    "CODSESSO",          "DTANASCITA",     "DESCITTANASCITA",  "DESPROVNASCITA",     "DESDENOMINAZIONE",    "CODANNORIF",
    "CODMESETRIMRIF",    "CFSSOGGDICH",    "CODCARICADICH",    "DTAINIZIOPROC",      "DTAFINEPROC",         "DESCOGNOMEDICH",
    "DESNOMEDICH",       "CODSESSODICH",   "DTANASCITADICH",   "DESCITTANASCITADICH", "DESPROVNASCITADICH", "DESDENOMINAZIONEDICH",
    "CFSINTERMEDIARIO",  "CODISCRIZCAF",   "CODIMPEGNOTEL",    "DTAIMPEGNOTEL",      "DESNOTESERVTELFRONT"};

// The document row's values in the order of fnCTELECLIFORNIns's arguments 2 to 15.
const char* const kDocument[] = {"TIPOCAMPO", "IDCREDDEB", "PARTIVA", "CODFISC", "CBDOCRIEP", "CBIVANOFATT", "ANNOLLEAS",
                                 "CBREVCHARGE", "CBAUTOFAT", "DTAFAT", "DTAREG", "NUMFAT", "IMPONIBILE", "IMPOSTA"};

// Every row of a query, read before anything else runs on the connection.
std::vector<QVariantList> AllRows(SqlRunner& sql, const QString& text, const QVariantList& values)
{
    // Callers read the values by position, at(0) being the first column of the SELECT, so
    // inserting a column in a query means renumbering its readers.
    QSqlQuery q = sql.query(text, values);
    std::vector<QVariantList> rows;
    // the record is built anew at each call (on PostgreSQL with every field's type): once is enough
    const int columns = q.record().count();
    while (q.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << q.value(i);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The declared parameter type hangs on this prefix: a date column with another name would be
// registered as Text.
bool IsDateColumn(const QString& c) { return c.startsWith(QLatin1String("DTA")); }

// Callers dereference the result at once and so rely on refuse not coming back. Both limits, 1900
// and 2100, are accepted.
std::optional<qint64> Year(CallContext& c, const char* name)
{
    const std::optional<qint64> y = c.integer(S(name));
    if (!y || *y < 1900 || *y > 2100)
        c.refuse(S("Indicare l'anno di riferimento (quattro cifre)."));
    return y;
}

// ---- header

int WriteHeader(CallContext& c)
{
    const qint64 year = *Year(c, "CODANNORIF");
    const Table& table = *FindTable(S("CTCOMPOLRECAB"));
    QVariantHash values;
    // The arguments go in as they came; the inserts below then replace the year, the flags and the
    // supplier type under the same keys. They must stay after this loop, or the raw values would
    // win.
    for (const char* col : kHeader)
        values.insert(S(col), c.value(S(col)));
    values.insert(S("CODANNORIF"), year);
    // Counts the flags set to 1. None at all is accepted, and StageCommunication then treats the
    // communication as an ordinary one.
    int kinds = 0;
    for (const char* flag : {"INDCOMORD", "INDCOMSOST", "INDCOMANN"}) {
        const QString v = c.text(S(flag)).trimmed();
        // Blank counts as 0. Any other text than 0 or 1 is rejected, so that a mistyped flag does
        // not silently change the kind of communication.
        if (!v.isEmpty() && v != QLatin1String("0") && v != QLatin1String("1"))
            return c.fail(S("Valore non valido per %1: '%2' (1 o 0).").arg(S(flag), v));
        values.insert(S(flag), v == QLatin1String("1") ? 1 : 0);
        kinds += v == QLatin1String("1");
    }
    // INDCOMORD and INDCOMSOST both at 1 give 2 and fail here, before anything is written.
    if (kinds > 1)
        return c.fail(S("Indicare un solo tipo di comunicazione: ordinaria, sostitutiva o annullamento."));
    const QString supplier = c.text(S("CODTPFORNITORE")).trimmed();
    // Whatever is not "10", blank included, is stored as "01".
    values.insert(S("CODTPFORNITORE"), supplier == QLatin1String("10") ? S("10") : S("01"));
    values.insert(S("CODSES"), c.sessionCode());
    // The year is the key, so its presence decides between update and insert. An existing header
    // can be written only by the session that holds its lock; a new one has no row that could have
    // been locked beforehand.
    if (c.sql().exists(S("SELECT 1 FROM CTCOMPOLRECAB WHERE CODANNORIF = ?") + c.sql().forUpdate(), {year})) {
        RequireHeldLock(c.sql(), table.name(), {year}, c.sessionCode(), S("L'intestazione del %1 non esiste più: aggiornare i dati."));
        UpdateRow(c.sql(), table, {S("CODANNORIF")}, values);
        // Released only after the write, with the same key that RequireHeldLock tested, so no
        // other session can take the header while it still shows the old values.
        ReleaseLock(c.sql(), table.name(), LockKey({year}), c.sessionCode());
    } else {
        InsertRow(c.sql(), table, values);
    }
    return 1;
}

// ---- document rows

QVariantHash DocumentValues(CallContext& c)
{
    // Shared by insert and update, this returns the checked columns without ESER and PRG, which
    // each caller adds. The raw arguments go in first and the normalised ones replace them.
    QVariantHash values;
    for (const char* col : kDocument)
        values.insert(S(col), c.value(S(col)));
    const QString type = c.text(S("TIPOCAMPO")).trimmed().toUpper();
    // Exactly these four types are selected by StageCommunication for the C and D records, so a
    // new type needs a change there as well.
    if (type != QLatin1String("FE") && type != QLatin1String("NE") && type != QLatin1String("FR") && type != QLatin1String("NR"))
        c.refuse(S("Tipo documento non valido: '%1' (FE, NE, FR o NR).").arg(type));
    values.insert(S("TIPOCAMPO"), type);
    // The null test comes first, so the query runs only when there is a code to look for.
    if (c.isNull(S("IDCREDDEB")) || !c.sql().exists(S("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {c.value(S("IDCREDDEB"))}))
        c.refuse(S("Il soggetto %1 non esiste in anagrafica.").arg(c.text(S("IDCREDDEB"))));
    // More lenient than the header's flags: whatever is not "1" becomes 0 without a message.
    for (const char* flag : {"CBDOCRIEP", "CBIVANOFATT", "CBREVCHARGE", "CBAUTOFAT"}) {
        const QString v = c.text(S(flag)).trimmed();
        values.insert(S(flag), v == QLatin1String("1") ? 1 : 0);
    }
    const QString leasing = c.text(S("ANNOLLEAS")).trimmed().toUpper();
    if (!leasing.isEmpty() && !QStringLiteral("ABCDE").contains(leasing))
        c.refuse(S("Codice noleggio o leasing non valido: '%1'.").arg(leasing));
    // A blank code is stored as NULL, not as an empty text, and comes out as a blank in the
    // record.
    values.insert(S("ANNOLLEAS"), leasing.isEmpty() ? QVariant() : QVariant(leasing));
    // A missing amount is stored as 0, so the column has a number for every row written here.
    for (const char* amount : {"IMPONIBILE", "IMPOSTA"})
        if (c.isNull(S(amount)))
            values.insert(S(amount), 0);
    values.insert(S("CODSES"), c.sessionCode());
    return values;
}

int InsertDocument(CallContext& c)
{
    const qint64 year = *Year(c, "ESER");
    // The checks run before SerialiseOn, so a refused row makes no other session wait. The values
    // carry no IDFATT: only rows written by GenerateList are linked to an invoice.
    QVariantHash values = DocumentValues(c);
    // two sessions adding a row of the same year wait for each other's number
    SerialiseOn(c.sql(), S("CTELECLIFORN.PRG"));
    // An empty year starts at 1. With rows 1, 2 and 3, deleting 2 leaves a gap and the next number
    // is 4, while deleting 3 gives 3 out again.
    const qint64 prg = c.sql().scalar(S("SELECT COALESCE(MAX(PRG), 0) + 1 FROM CTELECLIFORN WHERE ESER = ?"), {year}).toLongLong();
    values.insert(S("ESER"), year);
    values.insert(S("PRG"), prg);
    InsertRow(c.sql(), *FindTable(S("CTELECLIFORN")), values);
    // The caller needs the number to address the new row, since ESER and PRG together are its key.
    c.setOutput(S("PRG"), QString::number(prg));
    return 1;
}

int UpdateDocument(CallContext& c)
{
    const qint64 year = *Year(c, "ESER");
    const QVariant prg = c.value(S("PRG"));
    // The lock is tested before the values, so a session that has lost it learns that first. The
    // key is year, then number, and ReleaseLock below must build it in the same order.
    RequireHeldLock(c.sql(), S("CTELECLIFORN"), {year, prg}, c.sessionCode(), S("La riga %1 non esiste più: aggiornare i dati."));
    QVariantHash values = DocumentValues(c);
    values.insert(S("ESER"), year);
    values.insert(S("PRG"), prg);
    // ESER and PRG only select the row here; a row keeps its number for as long as it exists.
    UpdateRow(c.sql(), *FindTable(S("CTELECLIFORN")), {S("ESER"), S("PRG")}, values);
    ReleaseLock(c.sql(), S("CTELECLIFORN"), LockKey({year, prg}), c.sessionCode());
    return 1;
}

// ---- generation from the invoices

// The taxable amount and tax of each registered invoice of the year, with its side, kind of document
// and subject; the sums as whole cents (PostgreSQL sums a BIGINT into a NUMERIC).
const char* kInvoicesSql
    = "SELECT f.IDFATT, f.FLACQVEN, t.TIPDOCXML, f.IDCREDDEB, a.PARTIVA, a.CODFISC, f.DTAFAT, f.DTAREG, "
      "f.NUMFAT, "
      "CAST(COALESCE((SELECT SUM(r.IMPONIBILE) FROM CIFATTALIQ r WHERE r.IDFATT = f.IDFATT), 0) AS BIGINT), "
      "CAST(COALESCE((SELECT SUM(r.IMPOSTA) FROM CIFATTALIQ r WHERE r.IDFATT = f.IDFATT), 0) AS BIGINT) "
      "FROM CIFATTURE f LEFT JOIN CITIPDOC t ON t.IDTIPDOC = f.IDTIPDOC LEFT JOIN CFANAGRCREDDEB a ON "
      "a.IDCREDDEB = f.IDCREDDEB "
      "WHERE f.DTAREG >= ? AND f.DTAREG <= ? AND f.DTAANN IS NULL AND f.IDCREDDEB IS NOT NULL ORDER BY "
      "f.FLACQVEN DESC, f.DTAREG, f.IDFATT";

int GenerateList(CallContext& c)
{
    const qint64 year = *Year(c, "ESER");
    // rows another session is changing are not replaced from under it
    CheckNotHeldByOthers(c.sql(), S("CTELECLIFORN"), S("*"), c.sessionCode());
    // The query is not limited to the year, so rows of other years held by other sessions are
    // checked too. It only collects the candidates; CheckNotHeldByOthers makes the decision for
    // each key.
    const std::vector<QVariantList> heldRows = AllRows(c.sql(), S("SELECT CHIAVE FROM CFLOCKS WHERE TABELLA = 'CTELECLIFORN' AND CODSESSIONE <> ?"), {c.sessionCode()});
    QStringList keys;
    for (const QVariantList& heldRow : heldRows)
        keys << heldRow.at(0).toString();
    for (const QString& key : keys)
        CheckNotHeldByOthers(c.sql(), S("CTELECLIFORN"), key, c.sessionCode());
    // This removes every row of the year, including those added or corrected by hand, so it must
    // come after the lock checks. The new rows can then be numbered from 1 without meeting an old
    // one.
    c.sql().exec(S("DELETE FROM CTELECLIFORN WHERE ESER = ?"), {year});
    // The header is created only when the year has none, as an ordinary communication. One that
    // exists keeps its corrections when the list is generated again.
    if (!c.sql().exists(S("SELECT 1 FROM CTCOMPOLRECAB WHERE CODANNORIF = ?"), {year})) {
        const QVariant cf = c.sql().scalar(S("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'CODFISCENTE'"));
        InsertRow(c.sql(), *FindTable(S("CTCOMPOLRECAB")),
                  {{S("CODANNORIF"), year}, {S("CODFORNITURA"), S("NSP00")}, {S("CODTPFORNITORE"), S("01")}, {S("INDCOMORD"), 1},
                   {S("INDCOMSOST"), 0}, {S("INDCOMANN"), 0}, {S("CFSSOGGCONTR"), cf}, {S("CODSES"), c.sessionCode()}});
    }
    // The year is that of the registration, not of the invoice: one dated 30 December 2023 and
    // registered on 5 January 2024 belongs to 2024. Cancelled invoices and those without a subject
    // stay out. The sums are subqueries because joining the rate rows would repeat an invoice once
    // per rate; without any rate row the amount is 0. IDFATT as the last sort key settles ties, so
    // a repeated run over the same invoices numbers them alike.
    const std::vector<QVariantList> qRows = AllRows(c.sql(), S(kInvoicesSql), {S("%1-01-01").arg(year), S("%1-12-31").arg(year)});
    const Table& table = *FindTable(S("CTELECLIFORN"));
    qint64 prg = 0;
    for (const QVariantList& qRow : qRows) {
        // Whatever is not "V", a null included, is treated as a purchase.
        const bool sale = qRow.at(1).toString() == QLatin1String("V");
        // An invoice whose document type is not found has a null here and counts as an invoice,
        // not a note.
        const bool note = qRow.at(2).toString() == QLatin1String("TD04");
        // "V" with TD04 gives NE and "V" with another type FE; a purchase with TD04 gives NR,
        // otherwise FR.
        const QString type = sale ? (note ? S("NE") : S("FE")) : (note ? S("NR") : S("FR"));
        // Purchases leave CODFISC and NUMFAT null, so those fields are blank in their records. The
        // amounts keep the sign of the sums: a note is marked by TIPOCAMPO alone, not by negating
        // it here.
        InsertRow(c.sql(), table,
                  {{S("ESER"), year}, {S("PRG"), ++prg}, {S("TIPOCAMPO"), type}, {S("IDFATT"), qRow.at(0)}, {S("IDCREDDEB"), qRow.at(3)},
                   {S("PARTIVA"), qRow.at(4)}, {S("CODFISC"), sale ? qRow.at(5) : QVariant()}, {S("CBDOCRIEP"), 0}, {S("CBIVANOFATT"), 0},
                   {S("CBREVCHARGE"), 0}, {S("CBAUTOFAT"), 0}, {S("DTAFAT"), qRow.at(6)}, {S("DTAREG"), qRow.at(7)},
                   {S("NUMFAT"), sale ? qRow.at(8) : QVariant()}, {S("IMPONIBILE"), qRow.at(9)}, {S("IMPOSTA"), qRow.at(10)},
                   {S("CODSES"), c.sessionCode()}});
    }
    c.setOutput(S("NUMRIGHE"), QString::number(prg));
    return 1;
}

// ---- staging of the two files

struct Stager {
    // A reference, so a Stager must not outlive the call it was made in.
    CallContext& c;
    QString kind;
    // Runs across all record types staged by one Stager, so NUM gives the order of the lines in
    // the whole file.
    qint64 num = 0;
    void line(const RecordLayout& layout, const QString& text, qint64 dett = 0)
    {
        // Tested at full length, without the allowance for trimmed lines. A line that fails is
        // never queued.
        const QString wrong = CheckRecord(layout, text);
        // num has not been advanced yet, hence the + 1: the message gives the number this line
        // would have received.
        if (!wrong.isEmpty())
            c.refuse(S("Record %1 %2: %3").arg(S(layout.kind)).arg(num + 1).arg(wrong));
        // sent along with the next exchange: one round trip for many lines on PostgreSQL
        c.sql().later(S("INSERT INTO CTTRACCIATI (CODSES, INDTRAC, NUM, NUMDETT, CODORD, TRACCIATO) VALUES (?, ?, ?, ?, ?, ?)"),
                     {c.sessionCode(), layout.kind, ++num, dett, 0, text});
    }
};

// 124 is the length of "Denominazione" in the list record. The name is cut here because
// ComposeRecord refuses a longer one and would stop the whole list; the two numbers must change
// together.
QString Name(const QVariant& name) { return name.toString().left(124); }

int StageList(CallContext& c)
{
    const qint64 year = *Year(c, "ESER");
    // Clears only this session's list lines, so running it again does not double them. The
    // communication lines of the session and the lines of other sessions stay.
    c.sql().exec(S("DELETE FROM CTTRACCIATI WHERE CODSES = ? AND INDTRAC = 'E'"), {c.sessionCode()});
    // The left join keeps a row whose subject is not found in CFANAGRCREDDEB; its name is then
    // blank.
    const std::vector<QVariantList> qRows = AllRows(c.sql(), S("SELECT e.PRG, e.TIPOCAMPO, e.PARTIVA, e.CODFISC, e.DTAFAT, e.DTAREG, e.NUMFAT, e.IMPONIBILE, e.IMPOSTA, "
                                  "e.CBDOCRIEP, e.CBIVANOFATT, e.CBREVCHARGE, e.CBAUTOFAT, e.ANNOLLEAS, a.DENOMINAZIONE FROM CTELECLIFORN e "
                                  "LEFT JOIN CFANAGRCREDDEB a ON a.IDCREDDEB = e.IDCREDDEB WHERE e.ESER = ? ORDER BY e.PRG"),
                                {year});
    Stager s{c, S("E")};
    // Entry i names column i of the SELECT above, so both lists must change together. The texts
    // must equal the field names of the list record, or the value is dropped without an error.
    const char* const names[] = {"Progressivo", "Tipo documento", "Partita IVA", "Codice fiscale", "Data documento", "Data registrazione",
                                 "Numero documento", "Imponibile", "Imposta", "Documento riepilogativo", "IVA non esposta", "Reverse charge",
                                 "Autofattura", "Noleggio leasing", "Denominazione"};
    for (const QVariantList& qRow : qRows) {
        // The year is the one value that does not come from the row.
        QVariantHash v{{S("Anno di riferimento"), year}};
        // Column 14, the last, is the name and passes through Name; the others go in unchanged.
        for (int i = 0; i < 15; ++i)
            v.insert(S(names[i]), i == 14 ? QVariant(Name(qRow.at(i))) : qRow.at(i));
        // A value that does not fit stops the staging with the PRG of the row in the message, so
        // the user can find it in the form.
        s.line(ListRecord(), ComposeRecord(ListRecord(), v, S("Documento %1").arg(qRow.at(0).toString())));
    }
    // A year without rows stages nothing and still succeeds.
    return 1;
}

int StageCommunication(CallContext& c)
{
    const qint64 year = *Year(c, "ESER");
    // The form can ask for an annulment only; the other kinds come from the header.
    const QString kind = c.text(S("TIPOCOM")).trimmed().toUpper();
    if (!kind.isEmpty() && kind != QLatin1String("A"))
        return c.fail(S("Tipo di comunicazione non valido: '%1' (A per l'annullamento, altrimenti vuoto).").arg(kind));
    // The column list is built from kHeader, so value i belongs to kHeader[i] in the loop below
    // and a column added there is read here too.
    const auto header = c.sql().firstRow(S("SELECT ") + QStringList([] {
                                             QStringList cols;
                                             for (const char* col : kHeader)
                                                 cols << S(col);
                                             return cols;
                                         }()).join(S(", ")) +
                                             S(" FROM CTCOMPOLRECAB WHERE CODANNORIF = ?"),
                                         {year});
    if (!header)
        return c.fail(S("Non esiste l'intestazione della comunicazione del %1: generare prima l'elenco.").arg(year));
    QVariantHash h;
    for (int i = 0; i < int(std::size(kHeader)); ++i)
        h.insert(S(kHeader[i]), header->at(i));
    // the kind comes from the header's flags; an annulment asked by the form wins
    const bool annulment = kind == QLatin1String("A") || h.value(S("INDCOMANN")).toInt() == 1;
    // An annulment excludes a substitution: INDCOMSOST at 1 with TIPOCOM "A" gives an annulment
    // only. So exactly one of the three flags of the B record is 1, the ordinary one when neither
    // applies.
    const bool substitute = !annulment && h.value(S("INDCOMSOST")).toInt() == 1;
    // Runs before the first line is staged. The kind "E" of the list file is not among these, so a
    // staged list survives.
    c.sql().exec(S("DELETE FROM CTTRACCIATI WHERE CODSES = ? AND INDTRAC IN ('AS', 'BS', 'CS', 'DS', 'ES', 'ZS')"), {c.sessionCode()});
    // One Stager for the whole file keeps NUM running from A to Z. With two FE rows and one FR, A
    // is 1, B is 2, the documents 3 to 5, the two totals 6 and 7, and Z 8.
    Stager s{c, QString()};
    const QString where = S("Comunicazione %1").arg(year);
    s.line(CommunicationRecord('A'),
           ComposeRecord(CommunicationRecord('A'), {{S("Codice fornitura"), h.value(S("CODFORNITURA"))}, {S("Tipo fornitore"), h.value(S("CODTPFORNITORE"))},
                                                    {S("Codice fiscale fornitore"), h.value(S("CFSFORNITORE"))},
                                                    {S("Spazio servizio telematico"), h.value(S("DESNOTESERVTELFORN"))},
                                                    {S("Codice fiscale produttore software"), h.value(S("CFSPRODSOFTWARE"))}},
                         where));
    // the sections present in the year
    QSet<QString> types;
    // Read ahead of the documents because the B record, which comes before them, must already say
    // which sections are filled.
    const std::vector<QVariantList> tRows = AllRows(c.sql(), S("SELECT DISTINCT TIPOCAMPO FROM CTELECLIFORN WHERE ESER = ?"), {year});
    for (const QVariantList& tRow : tRows)
        types.insert(tRow.at(0).toString().trimmed());
    const QString contribuente = h.value(S("CFSSOGGCONTR")).toString();
    // The protocol numbers refer to an earlier communication, so an ordinary one passes nulls and
    // the fields hold zeros, even if the header has values in them.
    QVariantHash b{{S("Codice fiscale contribuente"), contribuente}, {S("Progressivo modulo"), 1},
                   {S("Comunicazione ordinaria"), !annulment && !substitute ? 1 : 0}, {S("Comunicazione sostitutiva"), substitute ? 1 : 0},
                   {S("Comunicazione di annullamento"), annulment ? 1 : 0},
                   {S("Protocollo comunicazione"), annulment || substitute ? h.value(S("CODPROTCOMSOSTANN")) : QVariant()},
                   {S("Protocollo documento"), annulment || substitute ? h.value(S("CODPROTDOCSOSTANN")) : QVariant()}};
    // DF, FN, SE and TU are not types that DocumentValues accepts or GenerateList writes, so rows
    // from those two leave these flags at 0.
    for (const char* q : {"FE", "FR", "NE", "NR", "DF", "FN", "SE", "TU"})
        b.insert(S("Quadro %1").arg(S(q)), types.contains(S(q)) ? 1 : 0);
    // Pairs of record field and header column. A misspelt name on either side raises no error: the
    // field just comes out blank, or zero for a Number.
    const std::pair<const char*, const char*> front[] = {
        {"Partita IVA", "CODIVA"}, {"Codice attivita", "CODATTIVITA"}, {"Telefono", "CODTELEFONO"}, {"Fax", "CODFAX"},
        {"Email", "DESEMAIL"}, {"Cognome", "DESCOGNOME"}, {"Nome", "DESNOME"}, {"Sesso", "CODSESSO"}, {"Data di nascita", "DTANASCITA"},
        {"Comune di nascita", "DESCITTANASCITA"}, {"Provincia di nascita", "DESPROVNASCITA"}, {"Denominazione", "DESDENOMINAZIONE"},
        {"Anno di riferimento", "CODANNORIF"}, {"Mese o trimestre", "CODMESETRIMRIF"}, {"Codice fiscale dichiarante", "CFSSOGGDICH"},
        {"Codice carica", "CODCARICADICH"}, {"Data inizio procedura", "DTAINIZIOPROC"}, {"Data fine procedura", "DTAFINEPROC"},
        {"Cognome dichiarante", "DESCOGNOMEDICH"}, {"Nome dichiarante", "DESNOMEDICH"}, {"Sesso dichiarante", "CODSESSODICH"},
        {"Data di nascita dichiarante", "DTANASCITADICH"}, {"Comune di nascita dichiarante", "DESCITTANASCITADICH"},
        {"Provincia di nascita dichiarante", "DESPROVNASCITADICH"}, {"Denominazione dichiarante", "DESDENOMINAZIONEDICH"},
        {"Codice fiscale intermediario", "CFSINTERMEDIARIO"}, {"Numero iscrizione CAF", "CODISCRIZCAF"},
        {"Impegno a trasmettere", "CODIMPEGNOTEL"}, {"Data dell'impegno", "DTAIMPEGNOTEL"}, {"Spazio servizio telematico", "DESNOTESERVTELFRONT"}};
    for (const auto& [field, col] : front)
        b.insert(S(field), h.value(S(col)));
    s.line(CommunicationRecord('B'), ComposeRecord(CommunicationRecord('B'), b, where));

    // Issued documents (C) at index 0, received ones (D) at index 1; both go into the Z record.
    qint64 counts[2] = {0, 0};
    struct Total {
        qint64 count = 0, taxable = 0, tax = 0;
    };
    // A QMap is walked in key order, so the E records come out as FE, FR, NE, NR whatever the
    // order of the rows.
    QMap<QString, Total> totals;
    // An annulment carries no documents: the file is A, B and Z, with the counts of C, D and E at
    // zero.
    if (!annulment) {
        // The filter on the type matters, because the test below sends whatever is not FE or NE to
        // a D record.
        const std::vector<QVariantList> qRows = AllRows(c.sql(), S("SELECT PRG, TIPOCAMPO, PARTIVA, CODFISC, CBDOCRIEP, CBIVANOFATT, CBREVCHARGE, CBAUTOFAT, ANNOLLEAS, "
                                      "DTAFAT, DTAREG, NUMFAT, IMPONIBILE, IMPOSTA FROM CTELECLIFORN WHERE ESER = ? "
                                      "AND TIPOCAMPO IN ('FE', 'NE', 'FR', 'NR') ORDER BY PRG"),
                                    {year});
        // Same order as the SELECT above. The totals below also rely on it, reading the amounts at
        // 12 and 13.
        const char* const names[] = {"Progressivo",    "Tipo documento",   "Partita IVA",    "Codice fiscale",     "Documento riepilogativo",
                                     "IVA non esposta", "Reverse charge",   "Autofattura",    "Noleggio leasing",   "Data documento",
                                     "Data registrazione", "Numero documento", "Imponibile", "Imposta"};
        for (const QVariantList& qRow : qRows) {
            const QString type = qRow.at(1).toString().trimmed();
            const bool issued = type == QLatin1String("FE") || type == QLatin1String("NE");
            QVariantHash v{{S("Codice fiscale contribuente"), contribuente}};
            for (int i = 0; i < 14; ++i)
                v.insert(S(names[i]), qRow.at(i));
            const RecordLayout& layout = CommunicationRecord(issued ? 'C' : 'D');
            // The PRG also goes in as NUMDETT, which ties the staged line to its document row.
            s.line(layout, ComposeRecord(layout, v, S("Documento %1").arg(qRow.at(0).toString())), qRow.at(0).toLongLong());
            ++counts[issued ? 0 : 1];
            // A type met for the first time starts from zeros. Invoices and notes are added up
            // apart: FE rows of 10000 and 2500 cents give "+00000000012500", whatever the NE rows
            // hold.
            Total& t = totals[type];
            ++t.count;
            t.taxable += qRow.at(12).toLongLong();
            t.tax += qRow.at(13).toLongLong();
        }
        // One record for each type met, none for a type without documents.
        for (auto it = totals.cbegin(); it != totals.cend(); ++it)
            s.line(CommunicationRecord('E'), ComposeRecord(CommunicationRecord('E'), {{S("Codice fiscale contribuente"), contribuente},
                                                                                       {S("Tipo documento"), it.key()},
                                                                                       {S("Numero documenti"), it->count},
                                                                                       {S("Totale imponibile"), it->taxable},
                                                                                       {S("Totale imposta"), it->tax}},
                                                           where));
    }
    // The number of types in totals equals the number of E records just staged. There is one B
    // record in every file, an annulment included.
    s.line(CommunicationRecord('Z'), ComposeRecord(CommunicationRecord('Z'), {{S("Numero record B"), 1}, {S("Numero record C"), counts[0]},
                                                                               {S("Numero record D"), counts[1]},
                                                                               {S("Numero record E"), qint64(totals.size())}},
                                                   where));
    return 1;
}

} // namespace

void DeclareCustomersSuppliers(Module& m)
{
    // The starred column is the key that WriteHeader searches by. The text widths equal the field
    // lengths of the A and B records, as with DESEMAIL:t50 and "Email"; a column made wider alone
    // would store values that ComposeRecord then refuses.
    Columns(m.table(S("CTCOMPOLRECAB")),
            S("*CODANNORIF:i CODFORNITURA:t5 CODTPFORNITORE:t2 CFSFORNITORE:t16 DESNOTESERVTELFORN:t200 CFSSOGGCONTR:t16 "
              "CFSPRODSOFTWARE:t16 INDCOMORD:i INDCOMSOST:i INDCOMANN:i CODPROTCOMSOSTANN:t17 CODPROTDOCSOSTANN:t6 CODIVA:t11 "
              "CODATTIVITA:t6 CODTELEFONO:t12 CODFAX:t12 DESEMAIL:t50 DESCOGNOME:t24 DESNOME:t20 CODSESSO:t1 DTANASCITA:d "
              "DESCITTANASCITA:t40 DESPROVNASCITA:t2 DESDENOMINAZIONE:t60 CODMESETRIMRIF:t2 CFSSOGGDICH:t16 CODCARICADICH:t2 "
              "DTAINIZIOPROC:d DTAFINEPROC:d DESCOGNOMEDICH:t24 DESNOMEDICH:t20 CODSESSODICH:t1 DTANASCITADICH:d "
              "DESCITTANASCITADICH:t40 DESPROVNASCITADICH:t2 DESDENOMINAZIONEDICH:t60 CFSINTERMEDIARIO:t16 CODISCRIZCAF:t5 "
              "CODIMPEGNOTEL:t1 DTAIMPEGNOTEL:d DESNOTESERVTELFRONT:t20"))
        .lockStamp(S("CODSES"));
    // PRG is unique only within its ESER, so both are starred. PARTIVA and CODFISC are wider here
    // than in the records, which take 11 and 16 characters: a longer one can be stored and is
    // refused only at staging.
    Columns(m.table(S("CTELECLIFORN")),
            S("*ESER:i *PRG:i TIPOCAMPO:t2 IDFATT:i IDCREDDEB:i PARTIVA:t30 CODFISC:t30 CBDOCRIEP:i CBIVANOFATT:i CBREVCHARGE:i "
              "CBAUTOFAT:i ANNOLLEAS:t1 DTAFAT:d DTAREG:d NUMFAT:t32 IMPONIBILE:a IMPOSTA:a"))
        .references(S("IDCREDDEB"), S("CFANAGRCREDDEB"))
        .lockStamp(S("CODSES"));
    // The dates are text in the form yyyy-mm-dd, so the substrings turn "2024-03-07" into
    // "07/03/2024". COALESCE keeps a missing invoice number from making the whole description
    // null. A row without an invoice has no description.
    m.view(S("VWFRMCTELECLIFORN"),
           S("SELECT e.ESER, e.PRG, e.TIPOCAMPO, e.IDFATT, e.IDCREDDEB, e.PARTIVA, e.CODFISC, e.CBDOCRIEP, e.CBIVANOFATT, e.CBREVCHARGE, "
             "e.CBAUTOFAT, e.ANNOLLEAS, e.DTAFAT, e.DTAREG, e.NUMFAT, e.IMPONIBILE, e.IMPOSTA, e.CODSES, e.TMSLOCK, "
             "a.DENOMINAZIONE AS DESCREDDEB, CASE WHEN f.IDFATT IS NULL THEN NULL ELSE 'Fattura n. ' || COALESCE(f.NUMFAT, '') || "
             "' del ' || SUBSTR(f.DTAFAT, 9, 2) || '/' || SUBSTR(f.DTAFAT, 6, 2) || '/' || SUBSTR(f.DTAFAT, 1, 4) END AS DESCRFATT "
             "FROM CTELECLIFORN e LEFT JOIN CFANAGRCREDDEB a ON a.IDCREDDEB = e.IDCREDDEB LEFT JOIN CIFATTURE f ON f.IDFATT = e.IDFATT"));
    // the years that have a list to export
    m.view(S("CTELECLIFORNREC0"), S("SELECT DISTINCT ESER FROM CTELECLIFORN"));
}

void RegisterCustomersSuppliersFunctions()
{
    const QString pk = S(kPk);
    Module& m = DeclareModule(S("invoices"), InvoicesModuleVersion);
    // Built from the same array that WriteHeader reads, so names and order cannot drift apart. The
    // flags are declared as Text because WriteHeader trims and tests them itself.
    std::vector<Param> header;
    for (const char* col : kHeader)
        header.push_back(In(S(col), IsDateColumn(S(col)) ? ParamType::Date : ParamType::Text));
    header.push_back(SessionParam());
    RegisterFunction(pk, S("fnCTComPolRecABInsUpd"), header, WriteHeader).underHeldLock(S("il blocco dell'intestazione (una nuova si inserisce)"));
    // the lock and release of a header (RLkDph, Rls); its write is the function above
    m.entity(pk, S("CTComPolRecAB"), S("CTCOMPOLRECAB"));

    std::vector<Param> document;
    for (const char* col : kDocument) {
        const QString c = S(col);
        // The flags stay Text here too, since DocumentValues compares them with "1".
        const ParamType type = IsDateColumn(c) ? ParamType::Date
                               : c == QLatin1String("IMPONIBILE") || c == QLatin1String("IMPOSTA") ? ParamType::Amount
                               : c == QLatin1String("IDCREDDEB")                                    ? ParamType::Integer
                                                                                                     : ParamType::Text;
        document.push_back(In(c, type));
    }
    // ESER comes first, then the document values, then the session. PRG is an output here because
    // InsertDocument assigns it.
    std::vector<Param> ins{In(S("ESER"), ParamType::Integer)};
    ins.insert(ins.end(), document.begin(), document.end());
    ins.push_back(SessionParam());
    ins.push_back(Out(S("PRG")));
    ins.push_back(Out(S("ALTRO")));
    // PRG is an input here, which moves the document values one place on compared with the insert.
    std::vector<Param> upd{In(S("ESER"), ParamType::Integer), In(S("PRG"), ParamType::Integer)};
    upd.insert(upd.end(), document.begin(), document.end());
    upd.push_back(SessionParam());
    upd.push_back(Out(S("ALTRO")));
    // Del, RLkDph and Rls of a row by ESER and PRG; its Ins and Upd are the ones below
    m.entity(pk, S("CTELECLIFORN"), S("CTELECLIFORN"));
    // These two stand in for the entity's own Ins and Upd, so they must come after the entity call
    // above.
    ReplaceFunction(pk, S("fnCTELECLIFORNIns"), ins, InsertDocument);
    ReplaceFunction(pk, S("fnCTELECLIFORNUpd"), upd, UpdateDocument).underHeldLock();

    // The reason given for needing no lock: both staging functions delete and insert only rows
    // with the CODSES of the calling session.
    const char* staging = "righe di CTTRACCIATI della sessione";
    // No lock is asked of the caller, because GenerateList itself checks the rows held by other
    // sessions before it deletes.
    RegisterFunction(pk, S("fnGeneraEleCliForn"), {In(S("ESER"), ParamType::Integer), SessionParam(), Out(S("NUMRIGHE"))}, GenerateList)
        .withoutLock(S("rifiutata quando un altro utente ha una riga in modifica"));
    RegisterFunction(pk, S("fnTracEleCliForn"), {In(S("ESER"), ParamType::Integer), SessionParam()}, StageList).withoutLock(S(staging));
    RegisterFunction(pk, S("fnTracciatoComPol"), {In(S("ESER"), ParamType::Integer), In(S("TIPOCOM")), SessionParam()}, StageCommunication)
        .withoutLock(S(staging));
}

} // namespace corvan::db
