/*
 * Describes fixed-width records as tables of named fields and uses the same tables in both
 * directions. ComposeRecord lays a hash of values over a blank line, and CheckRecord cuts a
 * finished line at the same positions and reports the first field that breaks its kind. The tables
 * are built once, on first use, and handed out by reference, so composer and checker cannot
 * disagree on a position. Values meet fields by the exact text of the field name: a key that
 * matches no field is ignored, and its field stays blank or zero.
 */
#include "database/invoices/CommunicationLayouts.h"

#include "values/TextHelpers.h"
#include "database/engine/Function.h"

#include <QDate>
#include <QRegularExpression>

namespace corvan::db {

namespace {

// The literals hold accented letters, as in "può", so they are decoded as UTF-8.
QString S(const char* s) { return QString::fromUtf8(s); }

using K = FieldKind;

// The end of every record: the control character the receiving program checks.
LayoutField End(int length) { return {"Carattere di controllo", length, 1, K::Fixed, "A"}; }

// Each position is the previous position plus the previous length: "Numero documento" at 59 with
// 32 characters puts "Imponibile" at 91. ComposeRecord and CheckRecord do not test this, so
// changing a length means moving every field after it. A gap would stay blank unnoticed, and an
// overlap would let the later field overwrite the earlier one.
RecordLayout MakeList()
{
    return {"E", 250,
            {{"Tipo record", 1, 1, K::Fixed, "E"},
             {"Anno di riferimento", 2, 4, K::Number},
             {"Progressivo", 6, 8, K::Number},
             {"Tipo documento", 14, 2, K::Text},
             {"Partita IVA", 16, 11, K::Text},
             {"Codice fiscale", 27, 16, K::Text},
             {"Data documento", 43, 8, K::Date},
             {"Data registrazione", 51, 8, K::Date},
             {"Numero documento", 59, 32, K::Text},
             {"Imponibile", 91, 15, K::Signed},
             {"Imposta", 106, 15, K::Signed},
             {"Documento riepilogativo", 121, 1, K::Number},
             {"IVA non esposta", 122, 1, K::Number},
             {"Reverse charge", 123, 1, K::Number},
             {"Autofattura", 124, 1, K::Number},
             {"Noleggio leasing", 125, 1, K::Text},
             {"Denominazione", 126, 124, K::Text},
             End(250)}};
}

// A and B carry the supply and the front page, C and D one document each, E the totals of a type, Z
// the counts of the file.
RecordLayout MakeA()
{
    // The first string is the staging kind, the fixed field the letter written in the record.
    // CommunicationRecord searches by the first character of the kind, so the two must begin
    // alike.
    return {"AS", 500,
            {{"Tipo record", 1, 1, K::Fixed, "A"},
             {"Filler", 2, 14, K::Filler},
             {"Codice fornitura", 16, 5, K::Text},
             {"Tipo fornitore", 21, 2, K::Number},
             {"Codice fiscale fornitore", 23, 16, K::Text},
             {"Spazio servizio telematico", 39, 200, K::Text},
             {"Codice fiscale produttore software", 239, 16, K::Text},
             {"Filler", 255, 245, K::Filler},
             End(500)}};
}

// The "Quadro" names are put together by StageCommunication from a two-letter code, so their
// spelling here must stay "Quadro " plus that code. The two protocol fields are Numbers: without a
// value they hold zeros, not blanks.
RecordLayout MakeB()
{
    return {"BS", 900,
            {{"Tipo record", 1, 1, K::Fixed, "B"},
             {"Codice fiscale contribuente", 2, 16, K::Text},
             {"Progressivo modulo", 18, 8, K::Number},
             {"Comunicazione ordinaria", 26, 1, K::Number},
             {"Comunicazione sostitutiva", 27, 1, K::Number},
             {"Comunicazione di annullamento", 28, 1, K::Number},
             {"Protocollo comunicazione", 29, 17, K::Number},
             {"Protocollo documento", 46, 6, K::Number},
             {"Quadro FE", 52, 1, K::Number},
             {"Quadro FR", 53, 1, K::Number},
             {"Quadro NE", 54, 1, K::Number},
             {"Quadro NR", 55, 1, K::Number},
             {"Quadro DF", 56, 1, K::Number},
             {"Quadro FN", 57, 1, K::Number},
             {"Quadro SE", 58, 1, K::Number},
             {"Quadro TU", 59, 1, K::Number},
             {"Partita IVA", 60, 11, K::Text},
             {"Codice attivita", 71, 6, K::Text},
             {"Telefono", 77, 12, K::Text},
             {"Fax", 89, 12, K::Text},
             {"Email", 101, 50, K::Text},
             {"Cognome", 151, 24, K::Text},
             {"Nome", 175, 20, K::Text},
             {"Sesso", 195, 1, K::Text},
             {"Data di nascita", 196, 8, K::Date},
             {"Comune di nascita", 204, 40, K::Text},
             {"Provincia di nascita", 244, 2, K::Text},
             {"Denominazione", 246, 60, K::Text},
             {"Anno di riferimento", 306, 4, K::Number},
             {"Mese o trimestre", 310, 2, K::Text},
             {"Codice fiscale dichiarante", 312, 16, K::Text},
             {"Codice carica", 328, 2, K::Text},
             {"Data inizio procedura", 330, 8, K::Date},
             {"Data fine procedura", 338, 8, K::Date},
             {"Cognome dichiarante", 346, 24, K::Text},
             {"Nome dichiarante", 370, 20, K::Text},
             {"Sesso dichiarante", 390, 1, K::Text},
             {"Data di nascita dichiarante", 391, 8, K::Date},
             {"Comune di nascita dichiarante", 399, 40, K::Text},
             {"Provincia di nascita dichiarante", 439, 2, K::Text},
             {"Denominazione dichiarante", 441, 60, K::Text},
             {"Codice fiscale intermediario", 501, 16, K::Text},
             {"Numero iscrizione CAF", 517, 5, K::Text},
             {"Impegno a trasmettere", 522, 1, K::Text},
             {"Data dell'impegno", 523, 8, K::Date},
             {"Spazio servizio telematico", 531, 20, K::Text},
             {"Filler", 551, 349, K::Filler},
             End(900)}};
}

// C and D differ only in the two arguments. Both pointers are stored in the layout without copying
// the text, so they must be literals or outlive it.
RecordLayout MakeDocument(const char* kind, const char* type)
{
    return {kind, 300,
            {{"Tipo record", 1, 1, K::Fixed, type},
             {"Codice fiscale contribuente", 2, 16, K::Text},
             {"Progressivo", 18, 8, K::Number},
             {"Tipo documento", 26, 2, K::Text},
             {"Partita IVA", 28, 11, K::Text},
             {"Codice fiscale", 39, 16, K::Text},
             {"Documento riepilogativo", 55, 1, K::Number},
             {"IVA non esposta", 56, 1, K::Number},
             {"Reverse charge", 57, 1, K::Number},
             {"Autofattura", 58, 1, K::Number},
             {"Noleggio leasing", 59, 1, K::Text},
             {"Data documento", 60, 8, K::Date},
             {"Data registrazione", 68, 8, K::Date},
             {"Numero documento", 76, 32, K::Text},
             {"Imponibile", 108, 15, K::Signed},
             {"Imposta", 123, 15, K::Signed},
             {"Filler", 138, 162, K::Filler},
             End(300)}};
}

// The totals have the same width as the amounts they add up, a sign and 14 digits. A sum that
// outgrows it is refused by ComposeRecord, not cut.
RecordLayout MakeE()
{
    return {"ES", 300,
            {{"Tipo record", 1, 1, K::Fixed, "E"},
             {"Codice fiscale contribuente", 2, 16, K::Text},
             {"Tipo documento", 18, 2, K::Text},
             {"Numero documenti", 20, 8, K::Number},
             {"Totale imponibile", 28, 15, K::Signed},
             {"Totale imposta", 43, 15, K::Signed},
             {"Filler", 58, 242, K::Filler},
             End(300)}};
}

// Only B, C, D and E records have a count here; A and Z itself have none.
RecordLayout MakeZ()
{
    return {"ZS", 300,
            {{"Tipo record", 1, 1, K::Fixed, "Z"},
             {"Filler", 2, 14, K::Filler},
             {"Numero record B", 16, 9, K::Number},
             {"Numero record C", 25, 9, K::Number},
             {"Numero record D", 34, 9, K::Number},
             {"Numero record E", 43, 9, K::Number},
             {"Filler", 52, 248, K::Filler},
             End(300)}};
}

// Also true for an empty string.
bool AllBlank(const QString& s) { return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c == QLatin1Char(' '); }); }
// isDigit accepts the digits of other scripts too, so the limit of 128 narrows it to 0 to 9. An
// empty string is not a number.
bool AllDigits(const QString& s) { return !s.isEmpty() && std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }); }

// Characters a text field may hold: printable Windows-1252.
bool Printable(const QString& s)
{
    // Going through UCS-4 judges a surrogate pair as one character instead of two halves. Whatever
    // passes takes one UTF-16 unit and one Windows-1252 byte, so the lengths counted in QChar are
    // also lengths in the encoded file.
    for (const char32_t u : s.toUcs4())
        if (u < 0x20 || u == 0x7F || Windows1252Byte(u) < 0)
            return false;
    return true;
}

} // namespace

const LayoutField* RecordLayout::field(const QString& name) const
{
    // The first match wins: in the A record "Filler" gives the field at position 2, not the one at
    // 255. Unlike the lookup in ComposeRecord, this one ignores case.
    for (const LayoutField& f : fields)
        if (name.compare(QString::fromUtf8(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const RecordLayout& ListRecord()
{
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    static const RecordLayout layout = MakeList();
    return layout;
}

const QList<const RecordLayout*>& CommunicationRecords()
{
    // The list keeps pointers to these statics, which is why they are static as well. Its order is
    // the order of the records in the file.
    static const RecordLayout a = MakeA(), b = MakeB(), c = MakeDocument("CS", "C"), d = MakeDocument("DS", "D"), e = MakeE(), z = MakeZ();
    static const QList<const RecordLayout*> all{&a, &b, &c, &d, &e, &z};
    return all;
}

const RecordLayout& CommunicationRecord(char type)
{
    // 'E' finds "ES", the totals. The list file's layout, whose kind is "E", is not in this list
    // and cannot be picked by mistake.
    for (const RecordLayout* r : CommunicationRecords())
        if (r->kind[0] == type)
            return *r;
    throw Refusal(S("Record %1 sconosciuto.").arg(QLatin1Char(type)));
}

QString ComposeRecord(const RecordLayout& layout, const QVariantHash& values, const QString& where)
{
    // Starting from blanks gives fillers their content. Every replacement below has exactly the
    // length of its field, so the line keeps the length of the layout.
    QString line(layout.length, QLatin1Char(' '));
    for (const LayoutField& f : layout.fields) {
        const QVariant v = values.value(QString::fromUtf8(f.name));
        QString text;
        const QString name = QString::fromUtf8(f.name);
        switch (f.kind) {
        case K::Fixed: text = QString::fromUtf8(f.fixed); break;
        // Skips the replace after the switch, since the blanks are already there.
        case K::Filler: continue;
        case K::Text:
            // a line break of a memo becomes a blank, so that a record stays one line
            text = v.toString().trimmed();
            // Each control character becomes one blank, so "\r\n" turns into two and the length
            // tested next does not change.
            for (QChar& c : text)
                if (c.unicode() < 0x20)
                    c = QLatin1Char(' ');
            // leftJustified pads but does not cut. Without this test a long text would lengthen
            // the line and push the fields after it out of place.
            if (text.size() > f.length)
                throw Refusal(S("%1: il campo \"%2\" supera i %3 caratteri (\"%4\").").arg(where, name).arg(f.length).arg(text));
            if (!Printable(text))
                throw Refusal(S("%1: il campo \"%2\" contiene un carattere che la codifica Windows-1252 non può rappresentare.").arg(where, name));
            text = text.leftJustified(f.length, QLatin1Char(' '));
            break;
        case K::Number: {
            // A null counts as 0. A text that is blank but not null has no digits and is refused,
            // as is a negative number because of its minus. In a field of 8, 12 becomes
            // "00000012".
            const QString digits = v.isNull() ? S("0") : v.toString().trimmed();
            if (!AllDigits(digits) || digits.size() > f.length)
                throw Refusal(S("%1: il campo \"%2\" non è un numero di al più %3 cifre (\"%4\").").arg(where, name).arg(f.length).arg(digits));
            text = digits.rightJustified(f.length, QLatin1Char('0'));
            break;
        }
        case K::Date: {
            // Only the first ten characters are read, so a time part is ignored: "2024-03-07"
            // becomes "07032024". A null leaves eight blanks, which CheckRecord accepts.
            const QDate d = v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
            text = d.isValid() ? d.toString(S("ddMMyyyy")) : QString(f.length, QLatin1Char(' '));
            break;
        }
        case K::Signed: {
            // A null amount counts as zero and gets a plus. In a field of 15, -12345 cents becomes
            // "-00000000012345".
            const qint64 cents = v.toLongLong();
            const QString digits = QString::number(cents < 0 ? -cents : cents);
            // One character belongs to the sign, so a field of 15 holds at most 14 digits.
            if (digits.size() > f.length - 1)
                throw Refusal(S("%1: l'importo \"%2\" non sta in %3 cifre.").arg(where, name).arg(f.length - 1));
            text = (cents < 0 ? S("-") : S("+")) + digits.rightJustified(f.length - 1, QLatin1Char('0'));
            break;
        }
        }
        // Positions count from 1, string indexes from 0.
        line.replace(f.position - 1, f.length, text);
    }
    return line;
}

QString CheckRecord(const RecordLayout& layout, const QString& line, bool trimmed)
{
    // A trimmed line may be shorter than the layout but not longer; otherwise the length must
    // match exactly.
    if (line.size() > layout.length || (!trimmed && line.size() != layout.length))
        return S("lunghezza %1 invece di %2").arg(line.size()).arg(layout.length);
    // Padding back to full length makes each mid below return a part as long as its field.
    const QString whole = line.leftJustified(layout.length, QLatin1Char(' '));
    for (const LayoutField& f : layout.fields) {
        const QString part = whole.mid(f.position - 1, f.length);
        bool ok = true;
        switch (f.kind) {
        case K::Fixed: ok = part == QString::fromUtf8(f.fixed); break;
        case K::Filler: ok = AllBlank(part); break;
        case K::Text: ok = Printable(part); break;
        case K::Number: ok = AllDigits(part); break;
        // The digits are tested before the calendar, so "31022024" passes the first test and fails
        // the second.
        case K::Date: ok = AllBlank(part) || (AllDigits(part) && QDate::fromString(part, S("ddMMyyyy")).isValid()); break;
        // An amount needs its sign and all its digits; unlike a date it may not be blank.
        case K::Signed: ok = (part.startsWith(QLatin1Char('+')) || part.startsWith(QLatin1Char('-'))) && AllDigits(part.mid(1)); break;
        }
        if (!ok)
            return S("campo \"%1\" (posizione %2, lunghezza %3): \"%4\"").arg(QString::fromUtf8(f.name)).arg(f.position).arg(f.length).arg(part);
    }
    return QString();
}

} // namespace corvan::db
