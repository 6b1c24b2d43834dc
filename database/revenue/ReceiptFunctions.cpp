// pkRilevRegolTes: the treasurer's receipts. The booking of an imported receipts file (kind Q of the
// staging table), the lock of a receipt for the forms' edits, its debtor and notes, its link lines
// (chapter, assessment, assessment detail, sale invoice with its chapter, or one manual line), the
// session's marks that name the receipts of a bulk call, and the bulk calls: a chapter line on each
// marked receipt, manual posting, deletion, and the generation of one collection order per receipt.
//
// A posted receipt (FLCONTAB "S") never changes again. Marks (FLSELEZIONE "S" under CODSES) belong to
// one session: another open session cannot mark the same receipt, and a bulk call reads only its own
// session's marks.

#include "database/booking/MovementBooking.h"
#include "database/budget/structure/MovementSql.h"
#include "database/engine/Call.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/LockChecks.h"
#include "database/engine/Schema.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"
#include "database/engine/WorkingYear.h"
#include "database/expenditure/Generation.h"
#include "values/Formats.h"

#include <QDate>
#include <QHash>
#include <map>

namespace corvan::db {

namespace {

// Takes treasury receipts from staged file rows to collection orders, through handlers that
// RegisterReceiptFunctions binds to the package name. ImportReceipts writes the receipt rows;
// InsertLine and UpdateLine attach link lines, both checked by ReadLine so that the lines stay
// within the receipt's amount. The bulk handlers start from Marked, so MarkReceipt has to come
// first, and they pass receipts through RequireWorkable before changing them. GenerateOrders needs
// lines that cover the receipt exactly, draws them on one assessment and posts the receipts;
// GeneratedOrders can then list the result. Amounts are held as whole cents.
QString S(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = S("pkRilevRegolTes");
// Serves both as the table name for TableOf and as the name under which receipt locks are taken.
// The SQL texts below spell the table out again, so a rename has to reach them too.
const QString kReceipts = S("CTRILEVREGOL021");
const QString kLines = S("CTACCPEGRILREGOL021");
const QString kGenerated = S("CTREVGENERATE");

// The name must be one the schema declares, because the pointer that FindTable returns is
// dereferenced straight away.
const Table& TableOf(const QString& name) { return *FindTable(name); }

// The columns the handlers decide on, as they stood when the row was read. Nothing refreshes them,
// so a handler that changes the row must not go on trusting its copy.
struct Receipt {
    qint64 id = 0;
    int year = 0;
    qint64 number = 0;
    QString sub;
    // In cents; negative when the imported record carried the sign "-".
    qint64 amount = 0;
    // Null until UpdateReceipt assigns one, since the import does not fill it; GenerateOrders
    // refuses a receipt that still has none.
    QVariant debtor;
    bool posted = false;
    QString description;

    // Opens the refusal messages. Number 15 of 2026 reads "La quietanza n. 15 del 2026", and with
    // sub-number 2 it reads "n. 15/2".
    QString label() const
    {
        const QString n = sub.trimmed().isEmpty() ? QString::number(number) : S("%1/%2").arg(number).arg(sub.trimmed());
        return S("La quietanza n. %1 del %2").arg(n).arg(year);
    }
};

// ReceiptFrom reads these columns by position, so the two must change together. The trailing blank
// lets callers append their WHERE clause directly.
const QString kReceiptSelect = S("SELECT IDRILEVREGOL, ESER, NUMQUIET, SUBNUM, IMPORTO, IDCREDDEB, FLCONTAB, DESPAGINC FROM CTRILEVREGOL021 ");

// A template because the same code reads a fetched row and a live QSqlQuery standing on a record;
// both offer value(index).
template <typename Row>
Receipt ReceiptFrom(const Row& row)
{
    Receipt r;
    r.id = row.value(0).toLongLong();
    r.year = row.value(1).toInt();
    r.number = row.value(2).toLongLong();
    r.sub = row.value(3).toString();
    r.amount = row.value(4).toLongLong();
    r.debtor = row.value(5);
    // Anything but "S", null included, counts as not posted.
    r.posted = row.value(6).toString() == QLatin1String("S");
    r.description = row.value(7).toString();
    return r;
}

std::optional<Receipt> FindReceipt(SqlRunner& sql, const QVariant& id)
{
    const auto row = sql.firstRow(kReceiptSelect + S("WHERE IDRILEVREGOL = ?"), {id});
    if (!row)
        return std::nullopt;
    return ReceiptFrom(*row);
}

// For handlers that cannot go on without the row: a null id and a vanished receipt end in
// different messages, and the caller gets a Receipt it need not test.
Receipt RequireReceipt(CallContext& c, const QVariant& id)
{
    if (id.isNull())
        c.refuse(S("Quietanza non specificata."));
    const std::optional<Receipt> r = FindReceipt(c.sql(), id);
    if (!r)
        c.refuse(S("La quietanza %1 non esiste più: aggiornare i dati.").arg(id.toString()));
    return *r;
}

// Tests the flag already loaded in the Receipt and does not ask the database again, so the receipt
// should have been read in the same call.
void RefusePosted(CallContext& c, const Receipt& r)
{
    if (r.posted)
        c.refuse(S("%1 è contabilizzata: non si può più modificare.").arg(r.label()));
}

// A multi-language text with nothing in any language.
bool Blank(QString text) { return text.remove(QChar(0x2021)).trimmed().isEmpty(); }

// The one place that forms a receipt's lock key. Taking, checking and releasing must all use it,
// or they would speak of different locks.
QString ReceiptKey(qint64 id) { return LockKey({id}); }

// The receipts the session marked, in number order.
std::vector<Receipt> Marked(CallContext& c)
{
    // The sort also decides the numbering in GenerateOrders, which hands out order numbers in the
    // sequence of this list; the id at the end settles ties.
    QSqlQuery q = c.sql().query(kReceiptSelect + S("WHERE FLSELEZIONE = 'S' AND CODSES = ? ORDER BY ESER, NUMQUIET, SUBNUM, IDRILEVREGOL"),
                                {c.sessionCode()});
    std::vector<Receipt> out;
    while (q.next())
        out.push_back(ReceiptFrom(q));
    // An empty selection is refused here, so the bulk handlers can rely on at least one receipt.
    if (out.empty())
        c.refuse(S("Nessuna quietanza selezionata."));
    return out;
}

void ClearMarks(SqlRunner& sql, qint64 session)
{
    // CODSES stays on the row; only the flag is reset. A mark therefore means both columns
    // together, never CODSES alone.
    sql.exec(S("UPDATE CTRILEVREGOL021 SET FLSELEZIONE = 'N' WHERE FLSELEZIONE = 'S' AND CODSES = ?"), {session});
}

// --- kind Q: one fixed-width record per receipt (database/treasury/LAYOUTS.md)

struct Field {
    // Positions count from 1, as in a printed record layout; Cut turns them into the zero-based
    // index of QString.
    int from, length; // from 1
};
// For kYear {2, 4} this is mid(1, 4). A field that starts past the end of a short line gives an
// empty string, which is how the optional fields at the tail may be missing.
QString Cut(const QString& line, Field f) { return line.mid(f.from - 1, f.length).trimmed(); }

// The fields lie end to end: each one starts where the one before it stops, as kNumber at 6 with
// length 9 leads to kSub at 15. Changing a length shifts every later start and kRecordLength.
const Field kType{1, 1}, kYear{2, 4}, kNumber{6, 9}, kSub{15, 5}, kDocType{20, 5}, kDocNumber{25, 20}, kInstitute{45, 5},
    kBody{50, 7}, kReason{57, 5}, kSubject{62, 16}, kSign{78, 1}, kAmount{79, 15}, kPaid{94, 8}, kValue{102, 8},
    kDescription{110, 60}, kPayer{170, 60}, kSurname{230, 30}, kName{260, 30};
// The last position of the last field: kName starts at 260 and takes 30 characters, so it ends at
// 289.
constexpr int kRecordLength = 289;

// Accepts only the characters 0 to 9. Signs, inner blanks and digits of other scripts fail, and so
// does an empty text, so that toInt and toLongLong afterwards get plain numbers.
bool Digits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

// Turns an eight-digit file date into ISO text: "20260315" becomes "2026-03-15". A blank optional
// date gives a null value, a blank required one a refusal that names the row.
QVariant FileDate(CallContext& c, const QString& text, const QString& where, bool required)
{
    if (text.isEmpty()) {
        if (required)
            c.refuse(S("%1: manca la data.").arg(where));
        return {};
    }
    const QDate d = QDate::fromString(text, S("yyyyMMdd"));
    // The calendar test catches texts made of digits that are no date, such as "20260231"; the
    // year range stops dates that are valid but absurd.
    if (!Digits(text) || !d.isValid() || d.year() < 1900 || d.year() > 2100)
        c.refuse(S("%1: data non valida '%2'.").arg(where, text));
    return d.toString(Qt::ISODate);
}

int ImportReceipts(CallContext& c)
{
    SqlRunner& sql = c.sql();
    // Only rows staged by this session are read, in file order, so that the first faulty row is
    // the one reported.
    QSqlQuery q = sql.query(S("SELECT NUM, TRACCIATO, TRACCIATO1 FROM CTTRACCIATI WHERE INDTRAC = 'Q' AND CODSES = ? "
                              "ORDER BY NUM, NUMDETT, CODORD"),
                            {c.sessionCode()});
    std::vector<std::pair<qint64, QString>> lines;
    // A staged record is kept in two columns, and the field positions hold only on the two joined
    // in this order.
    while (q.next())
        lines.emplace_back(q.value(0).toLongLong(), q.value(1).toString() + q.value(2).toString());
    // One date for the whole run, so that an import crossing midnight does not split over two
    // days.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    int read = 0, booked = 0, known = 0;
    QStringList knownNumbers;
    for (const auto& [num, line] : lines) {
        // Blank lines are passed over and do not count as read, but the row number in messages
        // still comes from NUM, so it matches the file.
        if (line.trimmed().isEmpty())
            continue;
        ++read;
        // NUM is taken to start at 0, while the message counts from 1: NUM 0 is reported as "Riga
        // 1".
        const QString where = S("Riga %1 del file").arg(num + 1);
        if (line.size() > kRecordLength)
            c.refuse(S("%1: il record è lungo %2 caratteri, al più %3.").arg(where).arg(line.size()).arg(kRecordLength));
        // The shortest accepted record has 94 + 8 - 1 = 101 characters, up to the end of the
        // collection date. What follows is optional and may have been cut off with its trailing
        // blanks.
        if (line.size() < kPaid.from + kPaid.length - 1)
            c.refuse(S("%1: il record è troppo corto (%2 caratteri): deve arrivare almeno alla data di incasso.").arg(where).arg(line.size()));
        if (Cut(line, kType) != QLatin1String("Q"))
            c.refuse(S("%1: il tipo record deve essere 'Q'.").arg(where));
        const QString year = Cut(line, kYear), number = Cut(line, kNumber), amount = Cut(line, kAmount), sign = Cut(line, kSign);
        // The digit test comes first; without it toInt would give 0 for a text and the message
        // would rest on the range alone.
        if (!Digits(year) || year.toInt() < 1900 || year.toInt() > 2100)
            c.refuse(S("%1: esercizio non valido '%2'.").arg(where, year));
        if (!Digits(number) || number.toLongLong() == 0)
            c.refuse(S("%1: numero di quietanza non valido '%2'.").arg(where, number));
        // The field holds at most 15 digits, which fit a qint64, so the conversion below cannot
        // overflow.
        if (!Digits(amount))
            c.refuse(S("%1: importo non valido '%2'.").arg(where, amount));
        if (!sign.isEmpty() && sign != QLatin1String("+") && sign != QLatin1String("-"))
            c.refuse(S("%1: segno dell'importo non valido '%2'.").arg(where, sign));
        // The sign stands in a field of its own: amount "000000000012345" with sign "-" gives
        // -12345 cents, that is -123.45. A blank sign means positive.
        const qint64 cents = amount.toLongLong() * (sign == QLatin1String("-") ? -1 : 1);
        if (!Amount::fromCents(cents).withinLimit())
            c.refuse(S("%1: importo %2.").arg(where, AmountBeyondLimitText(Amount::fromCents(cents))));
        const QVariant paid = FileDate(c, Cut(line, kPaid), where, true);
        const QVariant value = FileDate(c, Cut(line, kValue), where, false);
        const QString sub = Cut(line, kSub);
        // Year, number and sub-number identify a receipt. A missing sub-number is stored as null,
        // which no equality would match, so both sides use "-" in its place. Rows inserted earlier
        // in this loop count too, so a record repeated within the file is booked once.
        if (sql.exists(S("SELECT 1 FROM CTRILEVREGOL021 WHERE ESER = ? AND NUMQUIET = ? AND COALESCE(SUBNUM, '-') = ?"),
                       {year.toInt(), number.toLongLong(), sub.isEmpty() ? S("-") : sub})) {
            ++known;
            knownNumbers << (sub.isEmpty() ? number.toLongLong() == 0 ? number : QString::number(number.toLongLong())
                                           : S("%1/%2").arg(number.toLongLong()).arg(sub));
            continue;
        }
        // Blank fields become null rather than empty text; the COALESCE on SUBNUM above depends on
        // that.
        const auto text = [&](Field f) { const QString v = Cut(line, f); return v.isEmpty() ? QVariant() : QVariant(v); };
        // A new receipt starts neither posted nor marked. CODSES records the importing session,
        // which marks nothing while FLSELEZIONE is "N".
        InsertRow(sql, TableOf(kReceipts),
                  {{S("IDRILEVREGOL"), NextId(sql, kReceipts)}, {S("ESER"), year.toInt()}, {S("NUMQUIET"), number.toLongLong()},
                   {S("SUBNUM"), text(kSub)}, {S("TIPDOC"), text(kDocType)}, {S("NUMDOC"), text(kDocNumber)},
                   {S("CODISTITUTO"), text(kInstitute)}, {S("CODENTE"), text(kBody)}, {S("CODCAUSALE"), text(kReason)},
                   {S("CODSOGG"), text(kSubject)}, {S("IMPORTO"), cents}, {S("DTAPAGINC"), paid}, {S("DTAVALUTA"), value},
                   {S("DESPAGINC"), text(kDescription)}, {S("DENOMINAZIONETES"), text(kPayer)}, {S("COGNOMETES"), text(kSurname)},
                   {S("NOMETES"), text(kName)}, {S("DTAIMPORT"), today}, {S("FLCONTAB"), S("N")}, {S("FLSELEZIONE"), S("N")},
                   {S("CODSES"), c.sessionCode()}});
        ++booked;
    }
    // Receipts already present do not stop the import, so the same file can be loaded again: the
    // call ends in a warning that lists them and books the rest.
    if (known > 0)
        return c.warn(S("Importate %1 quietanze; %2 già presenti non sono state importate di nuovo (n. %3).")
                          .arg(booked)
                          .arg(known)
                          .arg(knownNumbers.join(S(", "))) +
                      QLatin1Char(' ') + RecordsBookedNote(read, booked));
    return c.succeed(RecordsBookedNote(read, booked));
}

// --- lock, debtor and notes of one receipt

int LockReceipt(CallContext& c)
{
    // Optimistic check followed by a real lock: the form sends back the TMSLOCK it read with the
    // data, and the lock is taken only if the row still carries that stamp.
    const Receipt r = RequireReceipt(c, c.value(0));
    RefusePosted(c, r);
    // Asked on its own because Receipt does not carry the stamp.
    const QString current = c.sql().scalar(S("SELECT TMSLOCK FROM CTRILEVREGOL021 WHERE IDRILEVREGOL = ?"), {r.id}).toString();
    const QString read = c.text(S("TMSLOCK"));
    if (read.isEmpty())
        return c.fail(S("Impossibile bloccare il record: manca il riferimento TMSLOCK letto dai dati"));
    // A different stamp means the row has changed since the form read it, and saving would
    // overwrite values the user never saw.
    if (read != current)
        return c.fail(S("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare"));
    TakeLock(c.sql(), kReceipts, ReceiptKey(r.id), c.sessionCode(), current);
    c.setOutput(S("TMSLOCKATTUALE"), current);
    return 1;
}

// Debtor and notes ("S": the notes too). Written under the session's lock of the receipt, which the
// write ends: the bulk change takes one lock per receipt and calls no release.
int UpdateReceipt(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const Receipt r = RequireReceipt(c, c.value(0));
    // Tested before any value is looked at: without the lock taken by LockReceipt, the comparison
    // of stamps made there would protect nothing.
    RequireHeldLock(sql, kReceipts, {r.id}, c.sessionCode());
    RefusePosted(c, r);
    const QVariant debtor = c.value(S("IDCREDDEB"));
    if (debtor.isNull())
        return c.fail(S("Il debitore della quietanza è obbligatorio."));
    // Only active register entries with FLCREDDEB "D" or "E" may be debtors. The order details
    // take this value as it stands.
    if (!sql.exists(S("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ? AND FLCREDDEB IN ('D', 'E') AND INDATTIVO = 'S'"), {debtor}))
        return c.fail(S("Il debitore %1 non è un debitore attivo dell'anagrafe.").arg(debtor.toString()));
    const QString flag = c.text(S("FLNOTE")).toUpper();
    if (flag != QLatin1String("S") && flag != QLatin1String("N"))
        return c.fail(S("Indicatore delle note non valido: '%1' (S o N).").arg(c.text(S("FLNOTE"))));
    // Starts with the key and the debtor only. NOTE joins when the flag is "S"; with "N" the
    // stored notes stay untouched, whatever the call passed in NOTE.
    QVariantHash values{{S("IDRILEVREGOL"), r.id}, {S("IDCREDDEB"), debtor}};
    if (flag == QLatin1String("S"))
        values.insert(S("NOTE"), c.value(S("NOTE")));
    UpdateRow(sql, TableOf(kReceipts), {S("IDRILEVREGOL")}, values);
    // Comes after the write, so no other session can get in between. A second update needs a new
    // LockReceipt first.
    ReleaseLock(sql, kReceipts, ReceiptKey(r.id), c.sessionCode());
    return 1;
}

// --- link lines

enum class LineKind { Chapter, Assessment, Detail, Invoice, Manual };

// A line's values as ReadLine accepted them. The kind is derived from which ids are filled and is
// not stored, so later readers have to derive it again from the same columns.
struct LineValues {
    QVariant idAcc, numDettAcc, chapter, invoice, codCdc, codGest, dest;
    qint64 amount = 0, destined = 0;
    // False for a null or a zero amount alike; LineRow then writes null to IMPDEST.
    bool hasDestined = false;
    QVariant subject;
    LineKind kind = LineKind::Manual;
};

// The values of a line from the call, from position `at` (the assessment id) on, checked.
LineValues ReadLine(CallContext& c, const Receipt& r, int at, const QVariant& self)
{
    // `at` is 1 for an insert and 2 for an update, where the line number comes before the values.
    // The offsets 0 to 9 follow the `line` parameter list in RegisterReceiptFunctions. `self` is
    // the number of the line being changed, null for a new one.
    SqlRunner& sql = c.sql();
    LineValues v;
    v.idAcc = c.value(at);
    v.numDettAcc = c.value(at + 1);
    v.chapter = c.value(at + 2);
    v.invoice = c.value(at + 3);
    const QVariant amount = c.value(at + 4);
    v.subject = c.value(at + 5);
    v.codCdc = c.value(at + 6);
    v.codGest = c.value(at + 7);
    v.dest = c.value(at + 8);
    const QVariant destined = c.value(at + 9);
    // The order of the tests decides the kind. An invoice is tested before the chapter because an
    // invoice line carries both; with the two swapped it would pass as a chapter line. A line with
    // none of the ids stays Manual.
    if (!v.idAcc.isNull())
        v.kind = v.numDettAcc.isNull() ? LineKind::Assessment : LineKind::Detail;
    else if (!v.numDettAcc.isNull())
        c.refuse(S("Il dettaglio di accertamento richiede l'accertamento."));
    else if (!v.invoice.isNull())
        v.kind = LineKind::Invoice;
    else if (!v.chapter.isNull())
        v.kind = LineKind::Chapter;
    // An assessment already stands on a chapter of its own, so a second one on the line could
    // contradict it.
    if ((v.kind == LineKind::Assessment || v.kind == LineKind::Detail) && (!v.chapter.isNull() || !v.invoice.isNull()))
        c.refuse(S("Un collegamento all'accertamento non porta né capitolo né fattura."));
    if (amount.isNull())
        c.refuse(S("L'importo del collegamento è obbligatorio."));
    v.amount = amount.toLongLong();
    if (v.amount == 0)
        c.refuse(S("L'importo del collegamento non può essere zero."));
    // A manual line points at nothing, so its text is the only thing that tells what the money was
    // for.
    if (v.kind == LineKind::Manual && Blank(v.subject.toString()))
        c.refuse(S("L'oggetto dell'incasso manuale è obbligatorio."));

    // An invoice line passes here too: GenerateOrders makes a new assessment for it and needs the
    // chapter to put it on.
    if (v.kind == LineKind::Chapter || v.kind == LineKind::Invoice) {
        if (v.chapter.isNull())
            c.refuse(S("Il capitolo del collegamento è obbligatorio."));
        const auto ch = sql.firstRow(S("SELECT ESER, APP, CAP, ART FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {v.chapter});
        if (!ch)
            c.refuse(S("Il capitolo %1 non esiste.").arg(v.chapter.toString()));
        // The chapter must be on the revenue side ("E") and of the receipt's own year. ART and CAP
        // are read only for the message.
        if (ch->at(1).toString() != QLatin1String("E") || ch->at(0).toInt() != r.year)
            c.refuse(S("Il capitolo %1/%2 non è un capitolo di entrata dell'esercizio %3.")
                         .arg(ch->at(2).toString(), ch->at(3).toString())
                         .arg(r.year));
    }
    if (v.kind == LineKind::Invoice) {
        const auto f = sql.firstRow(S("SELECT FLACQVEN, DTAANN, NUMFAT FROM CIFATTURE WHERE IDFATT = ?"), {v.invoice});
        if (!f)
            c.refuse(S("La fattura %1 non esiste.").arg(v.invoice.toString()));
        // Column 0 must be "V" and the annulment date must be empty.
        if (f->at(0).toString() != QLatin1String("V") || !f->at(1).isNull())
            c.refuse(S("La fattura n. %1 non è una fattura di vendita valida.").arg(f->at(2).toString()));
    }
    if (v.kind == LineKind::Assessment || v.kind == LineKind::Detail) {
        const auto e = sql.firstRow(S("SELECT ESER, NUMACC, DTAANN FROM CFACCERTAMENTI WHERE IDACC = ?"), {v.idAcc});
        if (!e)
            c.refuse(S("L'accertamento %1 non esiste.").arg(v.idAcc.toString()));
        if (!e->at(2).isNull())
            c.refuse(S("L'accertamento n. %1/%2 è annullato.").arg(e->at(1).toString(), e->at(0).toString()));
        // Earlier years are allowed, so a 2026 receipt can settle a 2025 assessment but not one of
        // 2027.
        if (e->at(0).toInt() > r.year)
            c.refuse(S("L'accertamento n. %1/%2 è di un esercizio successivo alla quietanza.").arg(e->at(1).toString(), e->at(0).toString()));
    }
    if (v.kind == LineKind::Detail) {
        // What the detail has left before pending lines: its amount less what was collected on it.
        // No row at all means that the detail does not exist.
        const auto d = sql.firstRow(S("SELECT %1 - %2 FROM CFDETTACCERTAMENTI d WHERE d.IDACC = ? AND d.NUMDETTACC = ?")
                                        .arg(movementsql::AssessmentDetailAmount(S("d")), movementsql::Collected(S("d.IDACC"), S("d.NUMDETTACC"))),
                                    {v.idAcc, v.numDettAcc});
        if (!d)
            c.refuse(S("Il dettaglio %1 dell'accertamento %2 non esiste.").arg(v.numDettAcc.toString(), v.idAcc.toString()));
        // One receipt may link a detail once. On an update the line's own number is left out,
        // otherwise it would clash with itself; for an insert `self` is null and becomes -1, which
        // matches no line, as numbers start at 1.
        if (sql.exists(S("SELECT 1 FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ? AND IDACC = ? AND NUMDETTACC = ? "
                         "AND NUMDETTREGOL <> COALESCE(?, -1)"),
                       {r.id, v.idAcc, v.numDettAcc, self}))
            c.refuse(S("%1 è già collegata a questo dettaglio.").arg(r.label()));
        // what the other receipts' lines not yet in an order take of the detail
        const qint64 pending = sql.scalar(S("SELECT COALESCE(SUM(IMPORTO), 0) FROM CTACCPEGRILREGOL021 WHERE IDACC = ? AND NUMDETTACC = ? "
                                            "AND IDREV IS NULL AND NOT (IDRILEVREGOL = ? AND NUMDETTREGOL = COALESCE(?, -1))"),
                                          {v.idAcc, v.numDettAcc, r.id, self})
                                  .toLongLong();
        // With a detail of 500.00, 200.00 collected and 100.00 pending on other lines, 200.00 is
        // left. Lines that have an order are not counted as pending, to avoid taking them off
        // twice.
        const qint64 left = d->at(0).toLongLong() - pending;
        if (v.amount > left)
            c.refuse(S("L'importo collegato (%1) supera la disponibilità del dettaglio (%2).")
                         .arg(FormatCurrency(Amount::fromCents(v.amount)), FormatCurrency(Amount::fromCents(left))));
    }
    if (v.kind == LineKind::Manual) {
        // A manual line is recognised by its empty assessment and chapter columns. Invoice lines
        // do not match, since they always have a chapter. One manual line per receipt is the
        // limit.
        if (sql.exists(S("SELECT 1 FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ? AND IDACC IS NULL AND IDCAPITOLO IS NULL "
                         "AND NUMDETTACC IS NULL AND NUMDETTREGOL <> COALESCE(?, -1)"),
                       {r.id, self}))
            c.refuse(S("%1 ha già un incasso manuale.").arg(r.label()));
    }
    if (!v.codGest.isNull() && !sql.exists(S("SELECT 1 FROM CFCODGESTE WHERE CODGEST = ?"), {v.codGest}))
        c.refuse(S("Il codice gestionale %1 non esiste.").arg(v.codGest.toString()));
    if (!v.dest.isNull() && !sql.exists(S("SELECT 1 FROM CFDESTINAZIONI WHERE IDDEST = ?"), {v.dest}))
        c.refuse(S("La destinazione d'uso %1 non esiste.").arg(v.dest.toString()));
    // A zero counts as no amount: it passes, but hasDestined stays false.
    if (!destined.isNull()) {
        v.destined = destined.toLongLong();
        v.hasDestined = v.destined != 0;
        if (v.destined < 0)
            c.refuse(S("L'importo destinato non può essere negativo."));
    }
    // the lines never cover more than the receipt, whichever its sign
    const qint64 others = sql.scalar(S("SELECT COALESCE(SUM(IMPORTO), 0) FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ? "
                                       "AND NUMDETTREGOL <> COALESCE(?, -1)"),
                                     {r.id, self})
                              .toLongLong();
    // The line's old amount is excluded through `self`, so an update is measured by its new amount
    // alone.
    const qint64 total = others + v.amount;
    // The total must lie between zero and the receipt's amount. For a receipt of 100.00 with 60.00
    // linked, a line of 50.00 makes 110.00 and is refused; for one of -100.00 the total may run
    // from -100.00 to 0.
    if (r.amount >= 0 ? (total > r.amount || total < 0) : (total < r.amount || total > 0))
        c.refuse(S("L'importo collegato (%1) supera l'importo della quietanza (%2).")
                     .arg(FormatCurrency(Amount::fromCents(total)), FormatCurrency(Amount::fromCents(r.amount))));
    return v;
}

// Holds the columns common to insert and update. The callers add IDRILEVREGOL and NUMDETTREGOL,
// without which the row has no key.
QVariantHash LineRow(const LineValues& v, qint64 session)
{
    return {{S("IDACC"), v.idAcc},     {S("NUMDETTACC"), v.numDettAcc}, {S("IDCAPITOLO"), v.chapter}, {S("IDFATT"), v.invoice},
            {S("IMPORTO"), v.amount},   {S("OGGETTO"), v.subject},        {S("CODCDC"), v.codCdc},      {S("CODGEST"), v.codGest},
            {S("IDDEST"), v.dest},      {S("IMPDEST"), v.hasDestined ? QVariant(v.destined) : QVariant()}, {S("CODSES"), session}};
}

int InsertLine(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const Receipt r = RequireReceipt(c, c.value(0));
    RefusePosted(c, r);
    // An insert does not ask for a lock of its own; it is enough that no other session holds the
    // receipt. ChapterOnMarked relies on this, since it inserts without locking.
    CheckNotHeldByOthers(sql, kReceipts, ReceiptKey(r.id), c.sessionCode());
    const LineValues v = ReadLine(c, r, 1, QVariant());
    const qint64 number = sql.scalar(S("SELECT COALESCE(MAX(NUMDETTREGOL), 0) + 1 FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ?"),
                                     {r.id})
                              .toLongLong();
    QVariantHash row = LineRow(v, c.sessionCode());
    row.insert(S("IDRILEVREGOL"), r.id);
    row.insert(S("NUMDETTREGOL"), number);
    InsertRow(sql, TableOf(kLines), row);
    // The caller learns the number only here, and needs it to update or delete the line later.
    c.setOutput(S("NUMDETTREGOL"), QString::number(number));
    return 1;
}

// A line of the receipt that no order was generated from yet.
void RequireOpenLine(CallContext& c, const Receipt& r, const QVariant& number)
{
    // Tells a line that is gone from one that is used up. A line with IDREV set is the record of
    // where an order came from, so it may be neither changed nor deleted.
    const auto line = c.sql().firstRow(S("SELECT IDREV FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ? AND NUMDETTREGOL = ?"), {r.id, number});
    if (!line)
        c.refuse(S("Il collegamento %1 della quietanza non esiste più: aggiornare i dati.").arg(number.toString()));
    if (!line->at(0).isNull())
        c.refuse(S("Dal collegamento %1 è già stata generata una reversale.").arg(number.toString()));
}

int UpdateLine(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const Receipt r = RequireReceipt(c, c.value(0));
    // Unlike UpdateReceipt, this leaves the lock in place, so a form can change several lines and
    // then release it through fnCTRilevRegol021RLs.
    RequireHeldLock(sql, kReceipts, {r.id}, c.sessionCode());
    RefusePosted(c, r);
    const QVariant number = c.value(1);
    RequireOpenLine(c, r, number);
    // Passing the number as `self` keeps the line's stored amount and link out of the duplicate
    // and total checks.
    const LineValues v = ReadLine(c, r, 2, number);
    QVariantHash row = LineRow(v, c.sessionCode());
    row.insert(S("IDRILEVREGOL"), r.id);
    row.insert(S("NUMDETTREGOL"), number);
    UpdateRow(sql, TableOf(kLines), {S("IDRILEVREGOL"), S("NUMDETTREGOL")}, row);
    return 1;
}

int DeleteLine(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const Receipt r = RequireReceipt(c, c.value(0));
    RequireHeldLock(sql, kReceipts, {r.id}, c.sessionCode());
    RefusePosted(c, r);
    // Runs first so that a missing line is reported instead of a DELETE that quietly touches
    // nothing.
    RequireOpenLine(c, r, c.value(1));
    sql.exec(S("DELETE FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ? AND NUMDETTREGOL = ?"), {r.id, c.value(1)});
    return 1;
}

// --- marks and bulk calls

int MarkReceipt(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const Receipt r = RequireReceipt(c, c.value(0));
    RefusePosted(c, r);
    // Looks for a mark held by another session that is still open. The mark of a session with an
    // end date does not count, so selections left behind do not block a receipt for good.
    const auto mark = sql.firstRow(S("SELECT q.CODSES, s.DESUTENTE FROM CTRILEVREGOL021 q JOIN CFSESSIONI s ON s.CODSESSIONE = q.CODSES "
                                     "WHERE q.IDRILEVREGOL = ? AND q.FLSELEZIONE = 'S' AND q.CODSES <> ? AND s.DTAFINE IS NULL"),
                                   {r.id, c.sessionCode()});
    if (mark)
        return c.fail(S("%1 è selezionata dall'utente %2 per un'altra operazione.").arg(r.label(), mark->at(1).toString()));
    // Overwrites CODSES, which also takes over a mark left by a closed session. Marking again in
    // the same session changes nothing.
    sql.exec(S("UPDATE CTRILEVREGOL021 SET FLSELEZIONE = 'S', CODSES = ? WHERE IDRILEVREGOL = ?"), {c.sessionCode(), r.id});
    return 1;
}

// Each marked receipt must be free of other sessions' locks and not posted; `locks` asked beforehand.
void RequireWorkable(CallContext& c, const Receipt& r, const LockChecks& locks)
{
    RefusePosted(c, r);
    // The lock refusal names no receipt, so it is caught and raised again with the label in front;
    // in a bulk call the user could not tell otherwise which one is held.
    try {
        locks.refuseHeldByOthers(ReceiptKey(r.id), c.sessionCode());
    } catch (const Refusal& e) {
        c.refuse(S("%1: %2").arg(r.label(), e.message()));
    }
}

// The locks of the receipts, asked in a few statements.
LockChecks ReceiptLocks(CallContext& c, const std::vector<Receipt>& receipts)
{
    // Gathers the keys first so that a bulk call does not ask for the locks one receipt at a time.
    // The answer is the state at this moment, so build it shortly before the loop that uses it.
    QStringList keys;
    for (const Receipt& r : receipts)
        keys << ReceiptKey(r.id);
    return LockChecks(c.sql(), kReceipts, keys);
}

int PostByHand(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const std::vector<Receipt> receipts = Marked(c);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Locks are read before the first update, then each receipt is judged in its turn within the
    // loop.
    const LockChecks locks = ReceiptLocks(c, receipts);
    for (const Receipt& r : receipts) {
        RequireWorkable(c, r, locks);
        // Posts without looking at the link lines, so this is the way out for receipts with a
        // manual line, which GenerateOrders refuses. The mark is dropped in the same write.
        UpdateRow(sql, TableOf(kReceipts), {S("IDRILEVREGOL")},
                  {{S("IDRILEVREGOL"), r.id}, {S("FLCONTAB"), S("S")}, {S("DTACONTAB"), today}, {S("FLSELEZIONE"), S("N")},
                   {S("CODSES"), c.sessionCode()}});
    }
    return 1;
}

int DeleteReceipts(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const std::vector<Receipt> receipts = Marked(c);
    // The table is not present in every database, so its existence is asked once and the check
    // below is skipped where it is missing.
    const bool flows = sql.tableExists(S("CIFRECCIA"));
    int deleted = 0;
    const LockChecks locks = ReceiptLocks(c, receipts);
    for (const Receipt& r : receipts) {
        // Skipped rather than refused, and before RequireWorkable, which would refuse it: one
        // posted receipt must not stop the others from being deleted.
        if (r.posted)
            continue;
        RequireWorkable(c, r, locks);
        if (flows) {
            // A receipt tied to a CIFRECCIA row must be untied first, or that row would point at a
            // receipt that is gone.
            if (const auto f = sql.firstRow(S("SELECT ESER, NUMTRAC FROM CIFRECCIA WHERE IDRILEVREGOL = ?"), {r.id}))
                c.refuse(S("%1 è agganciata al tracciato Freccia n. %2/%3: sganciarla prima di cancellarla.")
                             .arg(r.label(), f->at(1).toString(), f->at(0).toString()));
        }
        // Link lines go before the receipt they belong to, so none is ever left without its
        // parent.
        sql.exec(S("DELETE FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ?"), {r.id});
        sql.exec(S("DELETE FROM CTRILEVREGOL021 WHERE IDRILEVREGOL = ?"), {r.id});
        ReleaseLock(sql, kReceipts, ReceiptKey(r.id), c.sessionCode());
        ++deleted;
    }
    // Deleted rows took their marks with them, so this clears the marks of the posted receipts
    // that were skipped.
    ClearMarks(sql, c.sessionCode());
    c.setOutput(S("NUMCANCELLATE"), QString::number(deleted));
    return 1;
}

// One chapter line on each marked receipt, for what its lines leave of it; a receipt already covered
// gets none.
int ChapterOnMarked(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QVariant chapter = c.value(S("IDCAPITOLO"));
    if (chapter.isNull())
        return c.fail(S("Il capitolo è obbligatorio."));
    const std::vector<Receipt> receipts = Marked(c);
    int written = 0;
    const LockChecks locks = ReceiptLocks(c, receipts);
    for (const Receipt& r : receipts) {
        RequireWorkable(c, r, locks);
        const qint64 linked =
            sql.scalar(S("SELECT COALESCE(SUM(IMPORTO), 0) FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ?"), {r.id}).toLongLong();
        // Receipt 100.00 with 70.00 linked gets a line of 30.00. With zero left the receipt is
        // passed over, because ReadLine refuses a line of amount zero.
        const qint64 left = r.amount - linked;
        if (left == 0)
            continue;
        // Goes through the registered insert function so that the checks of ReadLine apply here as
        // well. The arguments are positional and must follow the `ins` list: the empty strings
        // stand for assessment, detail, invoice and destined amount, and the last one fills the
        // output slot.
        const CallResult line = c.call(kPackage, S("fnCTAccPegRilRegol021Ins"),
                                       {QString::number(r.id), QString(), QString(), chapter.toString(), QString(),
                                        Amount::fromCents(left).toWireText(), c.text(S("OGGETTO")), c.text(S("CODCDC")),
                                        c.text(S("CODGEST")), c.text(S("IDDEST")), QString(), QString::number(c.sessionCode()), S("?")});
        // The inner call reports failure by its result, which must be turned into a refusal here;
        // otherwise the loop would go on and count a line that was not written.
        if (line.result < 1)
            c.refuse(S("%1: %2").arg(r.label(), line.errDiag));
        ++written;
    }
    c.setOutput(S("NUMRIGHE"), QString::number(written));
    return 1;
}

// --- generation of collection orders

struct Line {
    // A stored link line as the generation reads it, kept apart from LineValues, which holds a
    // line on its way in.
    qint64 number = 0;
    QVariant idAcc, numDettAcc, chapter, invoice, codCdc, codGest, dest, destined;
    qint64 amount = 0;
    QString subject; // all languages joined
    // True when IDREV is filled; GenerateOrders refuses the whole run on meeting one.
    bool generated = false; // an order was generated from it already
};

// The link lines of every receipt the session marked, by receipt, each receipt's in their order.
QHash<qint64, std::vector<Line>> MarkedLines(CallContext& c)
{
    // Selects by the same mark and session as Marked, so it must run before MarkGenerated clears
    // the marks.
    QSqlQuery q = c.sql().query(S("SELECT x.IDRILEVREGOL, x.NUMDETTREGOL, x.IDACC, x.NUMDETTACC, x.IDCAPITOLO, x.IDFATT, x.IMPORTO, %1, x.CODCDC, "
                                  "x.CODGEST, x.IDDEST, x.IMPDEST, x.IDREV FROM CTACCPEGRILREGOL021 x JOIN CTRILEVREGOL021 r "
                                  "ON r.IDRILEVREGOL = x.IDRILEVREGOL WHERE r.FLSELEZIONE = 'S' AND r.CODSES = ? ORDER BY x.IDRILEVREGOL, x.NUMDETTREGOL")
                                    .arg(MlJoinSql(S("OGGETTO"), S("x"))),
                                {c.sessionCode()});
    QHash<qint64, std::vector<Line>> out;
    while (q.next()) {
        Line l;
        l.number = q.value(1).toLongLong();
        l.idAcc = q.value(2);
        l.numDettAcc = q.value(3);
        l.chapter = q.value(4);
        l.invoice = q.value(5);
        l.amount = q.value(6).toLongLong();
        l.subject = q.value(7).toString();
        l.codCdc = q.value(8);
        l.codGest = q.value(9);
        l.dest = q.value(10);
        l.destined = q.value(11);
        l.generated = !q.value(12).isNull();
        // operator[] creates the list for a receipt on its first line. A receipt without lines has
        // no entry, which GenerateOrders later sees as an empty list.
        out[q.value(0).toLongLong()].push_back(l);
    }
    return out;
}

// The responsibility centre as copied onto assessments and their details: code, number and the
// person responsible.
struct Centre {
    QVariant codCdr, numCdr, codResp;
};

Centre CentreOf(SqlRunner& sql, const QVariant& codCdr)
{
    // An unknown or null code is no error: it is kept as given, and number and responsible stay
    // null.
    Centre c{codCdr, {}, {}};
    if (const auto row = sql.firstRow(S("SELECT NUMCDR, CODRESP FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {codCdr})) {
        c.numCdr = row->at(0);
        c.codResp = row->at(1);
    }
    return c;
}

// The movements to bring the journal in line with, in the order they were written: booked once the
// rows written many to a statement are out.
using Bookings = std::vector<std::pair<QString, QVariant>>;

// A new assessment on the chapter for the receipt's lines, one detail per line, numbered as the
// assessment wizard numbers them.
QVariant NewAssessment(CallContext& c, const Receipt& r, const std::vector<Line>& lines, const QDate& date,
    std::vector<qint64>& details, Bookings& bookings)
{
    SqlRunner& sql = c.sql();
    // The first line speaks for all, because GenerateOrders has already refused receipts whose
    // lines name different chapters.
    const QVariant chapter = lines.front().chapter;
    const auto ch = sql.firstRow(S("SELECT ESER, CODCDR, CODGEST FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {chapter});
    // The new assessment is dated and numbered in the year of generation, so its chapter must
    // belong to that same year. A chapter line on a 2025 receipt cannot be generated with a 2026
    // date.
    if (ch->at(0).toInt() != date.year())
        c.refuse(S("%1 è collegata a un capitolo dell'esercizio %2: la data di generazione è del %3.")
                     .arg(r.label())
                     .arg(ch->at(0).toInt())
                     .arg(date.year()));
    const Centre centre = CentreOf(sql, ch->at(1));
    const int year = date.year();
    // Must come before the MAX below: two sessions reading the same highest number would otherwise
    // both write the next one. The key includes the year because numbers start again each year.
    SerialiseOn(sql, S(".CFACCERTAMENTI.NUMACC.%1").arg(year));
    LockCheck(sql, S("CFACCERTAMENTI"), S("*"), LockIntent::Insert).refuseHeldByOthers(c.sessionCode());
    const qint64 number = sql.scalar(S("SELECT COALESCE(MAX(NUMACC), 0) + 1 FROM CFACCERTAMENTI WHERE ESER = ?"), {year}).toLongLong();
    const qint64 id = NextId(sql, S("CFACCERTAMENTI"));
    qint64 total = 0;
    for (const Line& l : lines)
        total += l.amount;
    // Without a text on the first line the subject is built from the receipt, for example
    // "Quietanza n. 15 - " followed by its description.
    const QString subject = Blank(lines.front().subject) ? S("Quietanza n. %1 - %2").arg(r.number).arg(r.description) : lines.front().subject;
    const QString day = date.toString(Qt::ISODate);
    InsertRow(sql, TableOf(S("CFACCERTAMENTI")),
              {{S("IDACC"), id}, {S("ESER"), year}, {S("NUMACC"), number}, {S("DTAACC"), day}, {S("IDCAPITOLO"), chapter},
               {S("OGGETTO"), subject}, {S("IMPINI"), total}, {S("CODGEST"), lines.front().codGest.isNull() ? ch->at(2) : lines.front().codGest},
               {S("CODCDR"), centre.codCdr}, {S("NUMCDR"), centre.numCdr}, {S("CODRESP"), centre.codResp}, {S("CODSES"), c.sessionCode()}});
    qint64 n = 0;
    // `details` receives one number per line in the same order, so details[i] belongs to lines[i];
    // the caller pairs them by index.
    for (const Line& l : lines) {
        InsertRow(sql, TableOf(S("CFDETTACCERTAMENTI")),
                  {{S("IDACC"), id}, {S("NUMDETTACC"), ++n}, {S("DTAMOV"), day}, {S("IDCREDDEB"), r.debtor}, {S("OGGETTO"), l.subject},
                   {S("CODCDC"), l.codCdc}, {S("IMPINI"), l.amount}, {S("CODCDR"), centre.codCdr}, {S("NUMCDR"), centre.numCdr},
                   {S("CODRESP"), centre.codResp}, {S("CODSES"), c.sessionCode()}});
        details.push_back(n);
    }
    // Only queued here. The caller books the assessment before the order that draws on it, as the
    // list keeps the order of writing.
    bookings.push_back({ S("CFACCERTAMENTI"), id });
    return id;
}

// A part of a line drawn on one assessment detail.
struct Draw {
    // Points into the caller's vector of lines, which must stay alive and unchanged for as long as
    // the draws are used.
    const Line* line;
    qint64 numDettAcc;
    qint64 amount;
};

// An existing assessment as the generation draws on it: read once, then what each receipt draws is
// taken off what its details have left, as a new read after each receipt's order would find it.
struct DrawnAssessment {
    int year = 0;
    QVariant date, annulled;
    QString label; // "l'accertamento n. 12/2026"
    // An ordered map on purpose: DrawOnAssessment walks it to use the details up in ascending
    // number.
    std::map<qint64, qint64> left; // by detail
    QHash<qint64, QVariantList> details; // IDATTO, CODCDR, NUMCDR, CODRESP by detail
};

DrawnAssessment ReadAssessment(SqlRunner& sql, const QVariant& idAcc)
{
    DrawnAssessment a;
    // Dereferenced without a test because ReadLine checked that the assessment exists when the
    // line was saved.
    const auto e = sql.firstRow(S("SELECT ESER, DTAACC, DTAANN, NUMACC FROM CFACCERTAMENTI WHERE IDACC = ?"), {idAcc});
    a.year = e->at(0).toInt();
    a.date = e->at(1);
    a.annulled = e->at(2);
    a.label = S("l'accertamento n. %1/%2").arg(e->at(3).toString(), e->at(0).toString());
    // Takes the same measure of what is left as ReadLine does, but without pending lines: in a
    // generation the lines themselves are what is being drawn.
    QSqlQuery q = sql.query(S("SELECT d.NUMDETTACC, %1 - %2, d.IDATTO, d.CODCDR, d.NUMCDR, d.CODRESP FROM CFDETTACCERTAMENTI d WHERE d.IDACC = ? "
                              "ORDER BY d.NUMDETTACC")
                                .arg(movementsql::AssessmentDetailAmount(S("d")), movementsql::Collected(S("d.IDACC"), S("d.NUMDETTACC"))),
                            {idAcc});
    while (q.next()) {
        a.left[q.value(0).toLongLong()] = q.value(1).toLongLong();
        a.details.insert(q.value(0).toLongLong(), {q.value(2), q.value(3), q.value(4), q.value(5)});
    }
    return a;
}

// The lines on an existing assessment as drawn on its details: a detail line on its own detail, an
// assessment line on the details in their order, each for what it still has to collect.
std::vector<Draw> DrawOnAssessment(CallContext& c, const Receipt& r, DrawnAssessment& a, const std::vector<Line>& lines)
{
    // A reference, not a copy: the amounts taken here stay taken for the next receipt that draws
    // on the same assessment.
    std::map<qint64, qint64>& left = a.left;
    const QString& assessment = a.label;
    std::vector<Draw> draws;
    // First pass, only lines that name a detail. They must come before the free lines, which could
    // otherwise use up the very detail that a later line depends on.
    for (const Line& l : lines) {
        if (l.numDettAcc.isNull())
            continue;
        // A detail that was not read gets an entry of zero through operator[], so any positive
        // amount on it is refused as not available.
        qint64& has = left[l.numDettAcc.toLongLong()];
        if (l.amount > has)
            c.refuse(S("%1: il dettaglio %2 del%3 ha da riscuotere %4, meno di %5.")
                         .arg(r.label(), l.numDettAcc.toString(), assessment.mid(1), FormatCurrency(Amount::fromCents(has)),
                              FormatCurrency(Amount::fromCents(l.amount))));
        has -= l.amount;
        draws.push_back({&l, l.numDettAcc.toLongLong(), l.amount});
    }
    // Second pass, lines that name only the assessment. With 30.00 left on detail 1 and 50.00 on
    // detail 2, a line of 60.00 makes two draws, 30.00 on each, and leaves 20.00 on detail 2.
    for (const Line& l : lines) {
        if (!l.numDettAcc.isNull())
            continue;
        qint64 wanted = l.amount;
        for (auto& [number, has] : left) {
            if (wanted == 0)
                break;
            const qint64 take = std::min(has, wanted);
            // A detail used up, or collected beyond its amount, gives nothing and is passed over.
            if (take <= 0)
                continue;
            draws.push_back({&l, number, take});
            has -= take;
            wanted -= take;
        }
        if (wanted > 0)
            c.refuse(S("%1: %2 non ha abbastanza da riscuotere (mancano %3).").arg(r.label(), assessment, FormatCurrency(Amount::fromCents(wanted))));
    }
    return draws;
}

// The values accepted in BOLLO after trimming and upper-casing; an empty one is accepted too and
// stored as null.
const QStringList kStampDuties{S("N"), S("E"), S("C"), S("I"), S("T")};

// The receipts posted by their orders (receipt, order): each receipt's lines take its order, a
// hundred receipts to a statement; the session's marked receipts, every one of them generated, the
// day, the group and the session (`posted`, in that order) at once.
void MarkGenerated(
    SqlRunner& sql, const std::vector<std::pair<qint64, qint64>>& generated, const QVariantList& posted)
{
    constexpr size_t Batch = 100;
    for (size_t from = 0; from < generated.size(); from += Batch) {
        const size_t n = std::min(Batch, generated.size() - from);
        QVariantList orders, receipts;
        for (size_t i = from; i < from + n; ++i) {
            // The bind values follow the text of the statement: the pairs for the CASE first, then
            // the ids for the IN list. Two receipts give r1, o1, r2, o2, r1, r2.
            orders << generated[i].first << generated[i].second;
            receipts << generated[i].first;
        }
        sql.later(
            S("UPDATE CTACCPEGRILREGOL021 SET IDREV = CASE IDRILEVREGOL %1 END, IMPDESTREV = IMPDEST WHERE "
              "IDRILEVREGOL IN (?%2)")
                .arg(QStringList(qsizetype(n), S("WHEN ? THEN CAST(? AS BIGINT)")).join(QLatin1Char(' ')),
                    S(", ?").repeated(qsizetype(n) - 1)),
            orders + receipts);
    }
    // Finds the receipts by their mark and not by id. That is right only because GenerateOrders
    // refuses instead of skipping: when it gets here, each marked receipt has its order.
    sql.later(S("UPDATE %1 SET FLCONTAB = 'S', DTACONTAB = ?, NUMGRUPPOGENERATO = ?, FLSELEZIONE = 'N', "
                "TMSLOCK = ? "
                "WHERE FLSELEZIONE = 'S' AND CODSES = ?")
                  .arg(kReceipts),
        posted.mid(0, 2) + QVariantList { NewLockStamp() } + posted.mid(2, 1));
}

int GenerateOrders(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const std::optional<QDate> date = c.date(S("DATA"));
    if (!date)
        return c.fail(S("Bisogna specificare la data di generazione delle reversali."));
    const QString stamp = c.text(S("BOLLO")).trimmed().toUpper();
    if (!stamp.isEmpty() && !kStampDuties.contains(stamp))
        return c.fail(S("Modalità di bollo non valida: '%1'.").arg(c.text(S("BOLLO"))));
    const int year = date->year();
    RequireNotAfterWorkingYear(c, *date);
    // The year must have at least one chapter in the executive plan, otherwise there is nothing
    // orders could stand on.
    if (!sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE ESER = ?"), {year}))
        return c.fail(S("La data di generazione %1 cade nell'esercizio %2, che non ha il piano esecutivo.").arg(FormatDate(*date)).arg(year));
    const std::vector<Receipt> receipts = Marked(c);
    const QString day = date->toString(Qt::ISODate);
    // One number for the whole run, written on each receipt; GeneratedOrders finds the latest run
    // by the highest value.
    const qint64 group = sql.scalar(S("SELECT COALESCE(MAX(NUMGRUPPOGENERATO), 0) + 1 FROM CTRILEVREGOL021")).toLongLong();
    // Has to precede the reading of the highest number, since the following numbers are counted in
    // memory and not asked again.
    generation::SerialiseNumbering(sql, S("CFREVERSALI"), year);
    qint64 lastNumber =
        sql.scalar(S("SELECT COALESCE(MAX(NUMREV), 0) FROM CFREVERSALI WHERE ESER = ? AND CODSESGEN IS NULL"), {year}).toLongLong();

    // What every receipt needs is read before the first is generated, the receipts' locks and their
    // lines at once, an assessment when the first receipt draws on it; each is checked in its turn.
    const LockChecks locks = ReceiptLocks(c, receipts);
    QHash<qint64, std::vector<Line>> linesOf = MarkedLines(c);
    std::map<qint64, DrawnAssessment> assessments;
    QHash<qint64, QVariantList> heads;
    // Ids are reserved in one block and rev starts one below it, as the loop raises it before use.
    // For three receipts and a first id of 501 it starts at 500 and the orders get 501, 502 and
    // 503.
    qint64 rev = ReserveIds(sql, S("CFREVERSALI"), qint64(receipts.size())) - 1;
    // the orders and their details go many to a statement, the receipts and their lines are marked
    // at the end: a refusal of any receipt takes the whole generation back
    RowInserts orderHeads(sql, TableOf(S("CFREVERSALI"))), orderDetails(sql, TableOf(S("CFDETTREVERSALI")));
    Bookings bookings;
    std::vector<std::pair<qint64, qint64>> generated; // receipt, order

    for (size_t k = 0; k < receipts.size(); ++k) {
        const Receipt& r = receipts[k];
        RequireWorkable(c, r, locks);
        if (r.debtor.isNull())
            c.refuse(S("%1 non ha il debitore: assegnarlo prima di generare la reversale.").arg(r.label()));
        // take removes the entry from the hash and gives an empty list when there is none, which
        // the check after the loop refuses.
        const std::vector<Line> lines = linesOf.take(r.id);
        qint64 total = 0;
        for (const Line& l : lines) {
            if (l.generated)
                c.refuse(S("%1 ha già una reversale generata.").arg(r.label()));
            total += l.amount;
        }
        if (lines.empty())
            c.refuse(S("%1 non è collegata a nulla: collegarla a un capitolo, un accertamento o una fattura.").arg(r.label()));
        QVariant idAcc;
        bool onChapter = false;
        // An order stands on a single assessment, so the lines must all name the same assessment
        // or all name the same chapter. Invoice lines count as chapter lines. A mix of the two is
        // refused from whichever side it is met.
        for (const Line& l : lines) {
            if (l.idAcc.isNull() && l.chapter.isNull())
                c.refuse(S("%1 ha un incasso manuale: va contabilizzata manualmente.").arg(r.label()));
            if (!l.idAcc.isNull()) {
                if (onChapter || (!idAcc.isNull() && idAcc != l.idAcc))
                    c.refuse(S("%1 è collegata a più accertamenti o capitoli: se ne genera una reversale sola.").arg(r.label()));
                idAcc = l.idAcc;
            } else {
                if (!idAcc.isNull() || (onChapter && lines.front().chapter != l.chapter))
                    c.refuse(S("%1 è collegata a più accertamenti o capitoli: se ne genera una reversale sola.").arg(r.label()));
                onChapter = true;
            }
        }
        // ReadLine only keeps the lines from exceeding the receipt; here they must match it. A
        // receipt of 100.00 linked for 80.00 can be saved but not generated.
        if (total != r.amount)
            c.refuse(S("%1 (importo %2) è collegata per %3: completare i collegamenti.")
                         .arg(r.label(), FormatCurrency(Amount::fromCents(r.amount)), FormatCurrency(Amount::fromCents(total))));
        if (total <= 0)
            c.refuse(S("%1 ha importo negativo o nullo: non se ne genera una reversale.").arg(r.label()));

        std::vector<Draw> draws;
        // Chapter lines have no assessment yet, so one is made with a detail for each line, and
        // each line then draws the whole of its own detail.
        if (onChapter) {
            std::vector<qint64> details;
            idAcc = NewAssessment(c, r, lines, *date, details, bookings);
            for (size_t i = 0; i < lines.size(); ++i)
                draws.push_back({&lines[i], details[i], lines[i].amount});
        } else {
            // Read from the database only for the first receipt that draws on it. Later receipts
            // must use this entry, because the orders of earlier ones may not be in the tables yet
            // and only `left` knows what they took.
            auto it = assessments.find(idAcc.toLongLong());
            if (it == assessments.end()) {
                try {
                    CheckNotHeldByOthers(sql, S("CFACCERTAMENTI"), LockKey({idAcc}), c.sessionCode());
                } catch (const Refusal& e) {
                    c.refuse(S("%1: %2").arg(r.label(), e.message()));
                }
                it = assessments.emplace(idAcc.toLongLong(), ReadAssessment(sql, idAcc)).first;
            }
            DrawnAssessment& e = it->second;
            if (!e.annulled.isNull())
                c.refuse(S("%1: l'accertamento è annullato.").arg(r.label()));
            // Both dates are ISO text, year first, so comparing them as strings compares them as
            // dates.
            if (e.year > year || (!e.date.isNull() && e.date.toString() > day))
                c.refuse(S("%1: la data di generazione %2 precede l'accertamento.").arg(r.label(), FormatDate(*date)));
            draws = DrawOnAssessment(c, r, e, lines);
        }
        auto cachedHead = heads.find(idAcc.toLongLong());
        // The header values are the same for all orders on one assessment, so they are kept. A new
        // assessment is found as well, since NewAssessment has already inserted it.
        if (cachedHead == heads.end())
            cachedHead = heads.insert(idAcc.toLongLong(),
                                      *sql.firstRow(S("SELECT IDCAPITOLO, IDATTO, CODCDR, NUMCDR, CODRESP, CODGEST, %1 FROM CFACCERTAMENTI e "
                                                      "WHERE IDACC = ?")
                                                        .arg(MlJoinSql(S("OGGETTO"), S("e"))),
                                                    {idAcc}));
        const QVariantList* head = &*cachedHead;
        QVariant dest, codGest = head->at(5);
        qint64 destined = 0;
        // The order has room for one destination and one management code. The first destination
        // found wins and only lines with that same one add to the amount: 40 on A, 30 on B and 20
        // on A give A with 60. For the code the last line that has one wins over the assessment's.
        for (const Line& l : lines) {
            if (dest.isNull() && !l.dest.isNull())
                dest = l.dest;
            if (!l.dest.isNull() && l.dest == dest)
                destined += l.destined.toLongLong();
            if (!l.codGest.isNull())
                codGest = l.codGest;
        }
        const QString subject = Blank(lines.front().subject) ? head->at(6).toString() : lines.front().subject;
        ++rev;
        orderHeads.add({ { S("IDREV"), rev }, { S("ESER"), year }, { S("NUMREV"), ++lastNumber },
            { S("DTAREV"), day }, { S("IDACC"), idAcc }, { S("IDCAPITOLO"), head->at(0) },
            { S("IDATTO"), head->at(1) }, { S("OGGETTO"), subject }, { S("IMPINI"), total },
            { S("CODCDR"), head->at(2) }, { S("NUMCDR"), head->at(3) }, { S("CODRESP"), head->at(4) },
            { S("CODGEST"), codGest }, { S("BOLLO"), stamp.isEmpty() ? QVariant() : QVariant(stamp) },
            { S("IDDEST"), dest }, { S("IMPDEST"), destined ? QVariant(destined) : QVariant() },
            { S("CODSES"), c.sessionCode() } });
        qint64 n = 0;
        bool invoiced = false;
        for (const Draw& d : draws) {
            // the details of an assessment drawn on were read with it; a new one's are asked
            std::optional<QVariantList> detail;
            // Only existing assessments are in the map. The details of a new one are asked from
            // the table, where NewAssessment has just written them.
            if (const auto a = assessments.find(idAcc.toLongLong()); a != assessments.end() && a->second.details.contains(d.numDettAcc))
                detail = a->second.details.value(d.numDettAcc);
            else
                detail = sql.firstRow(S("SELECT IDATTO, CODCDR, NUMCDR, CODRESP FROM CFDETTACCERTAMENTI WHERE IDACC = ? AND NUMDETTACC = ?"),
                                      {idAcc, d.numDettAcc});
            orderDetails.add({ { S("IDREV"), rev }, { S("NUMDETTREV"), ++n }, { S("IDACC"), idAcc },
                { S("NUMDETTACC"), d.numDettAcc }, { S("DTAMOV"), day }, { S("IDATTO"), detail->at(0) },
                { S("IDCREDDEB"), r.debtor },
                { S("OGGETTO"), Blank(d.line->subject) ? subject : d.line->subject },
                { S("CODCDC"), d.line->codCdc }, { S("IMPINI"), d.amount }, { S("CODCDR"), detail->at(1) },
                { S("NUMCDR"), detail->at(2) }, { S("CODRESP"), detail->at(3) },
                { S("CODSES"), c.sessionCode() } });
            // One link row per draw ties the invoice to both the assessment detail and the order
            // detail, for the amount of that draw.
            if (!d.line->invoice.isNull()) {
                RaiseSequence(sql, S("CFFATFIN"), sql.scalar(S("SELECT COALESCE(MAX(IDFATFIN), 0) FROM CFFATFIN")).toLongLong());
                InsertRow(sql, TableOf(S("CFFATFIN")),
                          {{S("IDFATFIN"), NextId(sql, S("CFFATFIN"))}, {S("IDFATT"), d.line->invoice}, {S("IDACC"), idAcc},
                           {S("NUMDETTACC"), d.numDettAcc}, {S("IDREV"), rev}, {S("NUMDETTREV"), n}, {S("IDCREDDEB"), r.debtor},
                           {S("IMPFIN"), d.amount}, {S("CODSES"), c.sessionCode()}});
                invoiced = true;
            }
        }
        bookings.push_back({ S("CFREVERSALI"), rev });
        // an invoice linked to a detail stands for the part of it that it covers
        if (invoiced)
            bookings.push_back({ S("CFACCERTAMENTI"), idAcc });
        generated.emplace_back(r.id, rev);
    }
    // Both must be out before the bookings, which are given only the ids; headers go first, as the
    // details refer to them.
    orderHeads.flush();
    orderDetails.flush();
    for (const auto& [table, id] : bookings)
        economic::BookMovement(c, table, { id });
    // Stays last: it clears the marks by which this run found its receipts and lines.
    MarkGenerated(sql, generated, { day, group, c.sessionCode() });
    return 1;
}

// The orders of the session's last generation, as work rows of the session behind a view of its own.
int GeneratedOrders(CallContext& c)
{
    SqlRunner& sql = c.sql();
    // Receipts posted by hand have no group of their own, and MAX passes over nulls, so they do
    // not disturb the search for the latest run.
    const QVariant group = sql.scalar(S("SELECT MAX(NUMGRUPPOGENERATO) FROM CTRILEVREGOL021 WHERE CODSES = ? AND FLCONTAB = 'S'"),
                                      {c.sessionCode()});
    // Removes the session's rows of an earlier request, which would otherwise show up again in the
    // view.
    sql.exec(S("DELETE FROM CTREVGENERATE WHERE CODSES = ?"), {c.sessionCode()});
    c.registerWorkTable(kGenerated);
    const std::optional<QDate> date = c.date(S("DATA"));
    // The values follow the question marks in the text: session for the new row, group, session
    // for the filter, then the date if given. With no run so far the group is -1, which matches
    // nothing and leaves the table empty.
    QVariantList values{c.sessionCode(), group.isNull() ? QVariant(qint64(-1)) : group, c.sessionCode()};
    if (date)
        values << date->toString(Qt::ISODate);
    // Several lines may carry the same order, so the receipt is picked by the lowest id among
    // them; a plain join would list an order once per line. DESRESP has one text only, which is
    // repeated in the four language columns.
    sql.exec(S("INSERT INTO CTREVGENERATE (CODSES, IDREV, ESER, NUMREV, DTAREV, OGGETTO, OGGETTO__1, OGGETTO__2, OGGETTO__3, IMPORTO, "
               "NUMCDR, DESCDR, DESCDR__1, DESCDR__2, DESCDR__3, CODRESP, DESRESP, DESRESP__1, DESRESP__2, DESRESP__3, IDCAPITOLO, "
               "IDCREDDEB, DESDEB) "
               "SELECT ?, r.IDREV, r.ESER, r.NUMREV, r.DTAREV, r.OGGETTO, r.OGGETTO__1, r.OGGETTO__2, r.OGGETTO__3, r.IMPINI, r.NUMCDR, "
               "dc.DESCDR, dc.DESCDR__1, dc.DESCDR__2, dc.DESCDR__3, r.CODRESP, rs.DESRESP, rs.DESRESP, rs.DESRESP, rs.DESRESP, "
               "r.IDCAPITOLO, q.IDCREDDEB, COALESCE(cr.DENOMINAZIONE, q.DENOMINAZIONETES) "
               "FROM CFREVERSALI r JOIN CTRILEVREGOL021 q ON q.IDRILEVREGOL = "
               "(SELECT MIN(x.IDRILEVREGOL) FROM CTACCPEGRILREGOL021 x WHERE x.IDREV = r.IDREV) "
               "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = q.IDCREDDEB "
               "LEFT JOIN CFDESCENTRIRESP dc ON dc.NUMCDR = r.NUMCDR LEFT JOIN CFRESPONSABILI rs ON rs.CODRESP = r.CODRESP "
               "WHERE q.NUMGRUPPOGENERATO = ? AND q.CODSES = ?") +
                 (date ? S(" AND r.DTAREV = ?") : QString()),
             values);
    c.setOutput(S("NOMETABELLA"),
                c.createSessionView(S("VWCTREVGENERATE"), S("SELECT IDREV AS ID, t.* FROM CTREVGENERATE t WHERE t.CODSES = :CODSESSIONE")));
    return 1;
}

} // namespace

void DeclareReceiptWorkTables(Module& m)
{
    // The collection orders of a session's last generation from receipts (work rows of the session).
    Columns(m.table(kGenerated), S("*CODSES:i *IDREV:i ESER:i NUMREV:i DTAREV:d OGGETTO:m1000 IMPORTO:a NUMCDR:i DESCDR:m255 "
                                   "CODRESP:t4 DESRESP:m255 IDCAPITOLO:i IDCREDDEB:i DESDEB:t255"));
}

void RegisterReceiptFunctions()
{
    const auto id = [](const char* name) { return In(S(name), ParamType::Integer); };
    const Param flag = In(S("FLAG"), ParamType::Flag);
    const QString kReceiptLock = S("the lock of the receipt, taken by fnCTRilevRegol021RLkDph");
    // The shared middle part of the insert and update signatures. ReadLine takes these ten by
    // offset, so their order is part of its contract.
    const std::vector<Param> line{id("IDACC"), id("NUMDETTACC"), id("IDCAPITOLO"), id("IDFATT"), In(S("IMPORTO"), ParamType::Amount),
                                  In(S("OGGETTO")), In(S("CODCDC")), In(S("CODGEST")), id("IDDEST"), In(S("IMPDEST"), ParamType::Amount)};

    RegisterFunction(kPackage, S("fnImportQuiet"), {SessionParam()}, ImportReceipts);

    RegisterFunction(kPackage, S("fnCTRilevRegol021RLkDph"), {id("IDRILEVREGOL"), SessionParam(), In(S("TMSLOCK")), flag, Out(S("TMSLOCKATTUALE"))},
                     LockReceipt);
    RegisterFunction(kPackage, S("fnCTRilevRegol021RLs"), {id("IDRILEVREGOL"), SessionParam(), flag}, [](CallContext& c) {
        // Releases for the calling session without reading the receipt, so it also works when the
        // row has been deleted meanwhile.
        ReleaseLock(c.sql(), kReceipts, ReceiptKey(c.value(0).toLongLong()), c.sessionCode());
        return 1;
    });
    RegisterFunction(kPackage, S("fnCTRilevRegol021Upd"),
                     {id("IDRILEVREGOL"), id("IDCREDDEB"), In(S("NOTE")), In(S("FLNOTE"), ParamType::Flag), SessionParam()}, UpdateReceipt)
        .underHeldLock(kReceiptLock);

    // One parameter before the shared ones, hence position 1 in InsertLine. ChapterOnMarked builds
    // its arguments by this list too.
    std::vector<Param> ins{id("IDRILEVREGOL")};
    ins.insert(ins.end(), line.begin(), line.end());
    ins.push_back(SessionParam());
    ins.push_back(Out(S("NUMDETTREGOL")));
    RegisterFunction(kPackage, S("fnCTAccPegRilRegol021Ins"), ins, InsertLine);
    // The line number makes it two parameters before the shared ones, hence position 2 in
    // UpdateLine.
    std::vector<Param> upd{id("IDRILEVREGOL"), id("NUMDETTREGOL")};
    upd.insert(upd.end(), line.begin(), line.end());
    upd.push_back(SessionParam());
    upd.push_back(Out(S("ESITO")));
    RegisterFunction(kPackage, S("fnCTAccPegRilRegol021Upd"), upd, UpdateLine).underHeldLock(kReceiptLock);
    RegisterFunction(kPackage, S("fnCTAccPegRilRegol021Del"), {id("IDRILEVREGOL"), id("NUMDETTREGOL"), SessionParam()}, DeleteLine)
        .underHeldLock(kReceiptLock);

    RegisterFunction(kPackage, S("fnCTRilevRegol021Sel"), {id("IDRILEVREGOL"), SessionParam()}, MarkReceipt);
    RegisterFunction(kPackage, S("fnCTRilevRegol021Desel"), {SessionParam()}, [](CallContext& c) {
        ClearMarks(c.sql(), c.sessionCode());
        return 1;
    });
    RegisterFunction(kPackage, S("fnContabManuale"), {SessionParam()}, PostByHand);
    // Takes no lock from the caller; DeleteReceipts tests the locks of the marked receipts itself.
    RegisterFunction(kPackage, S("fnCTRilevRegol021Del"), {SessionParam(), Out(S("NUMCANCELLATE"))}, DeleteReceipts)
        .withoutLock(S("the marked receipts: each is refused when another session holds its lock"));
    RegisterFunction(kPackage, S("fnCTAccPegRilRegol021CapIns"),
                     {id("IDCAPITOLO"), In(S("OGGETTO")), In(S("CODCDC")), In(S("CODGEST")), id("IDDEST"), SessionParam(), Out(S("NUMRIGHE"))},
                     ChapterOnMarked);
    RegisterFunction(kPackage, S("fnGeneraAccRev"), {In(S("DATA"), ParamType::Date), In(S("BOLLO")), In(S("UEB")), SessionParam()},
                     GenerateOrders);
    RegisterFunction(kPackage, S("fnVwCTRevGenerate"), {In(S("DATA"), ParamType::Date), SessionParam(), Out(S("NOMETABELLA"))},
                     GeneratedOrders);
}

} // namespace corvan::db
