/*
 * Maps stamp duty codes to translated captions and reads the default code from the options table.
 * One table of modes feeds the lists and the single look-ups, so StampDutyCodes() and
 * StampDutyCaptions() run in the same order and an index in one fits the other.
 */
#include "movements/StampDuty.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

#include <QCoreApplication>

namespace corvan::movements {

namespace {

// Codes must be upper case, since StampDutyCaption() raises the wanted code before comparing. The
// texts are only marked for translation here; Translated() does it at each call, in the language
// then active.
struct Mode {
    const char* code;
    const char* modeLabel;
    const char* dialogItem;
    const char* paymentOrder;
};

// The three wordings differ in capitals and words on purpose: each form keeps the one its users know.
const Mode kModes[] = {
    {"", QT_TRANSLATE_NOOP("StampDuty", "Nessun Bollo"), QT_TRANSLATE_NOOP("StampDuty", "Nessun Bollo"),
     QT_TRANSLATE_NOOP("StampDuty", "Nessun Bollo")},
    {"N", QT_TRANSLATE_NOOP("StampDuty", "Esente Da Bollo"), QT_TRANSLATE_NOOP("StampDuty", "Esente Bollo"),
     QT_TRANSLATE_NOOP("StampDuty", "Esente Bollo")},
    {"E", QT_TRANSLATE_NOOP("StampDuty", "Bollo a Carico Ente"), QT_TRANSLATE_NOOP("StampDuty", "Bollo a carico Ente"),
     QT_TRANSLATE_NOOP("StampDuty", "Bollo a Carico Ente")},
    {"C", QT_TRANSLATE_NOOP("StampDuty", "Bollo a Carico Cliente"), QT_TRANSLATE_NOOP("StampDuty", "Bollo a carico Cliente"),
     QT_TRANSLATE_NOOP("StampDuty", "Bollo a carico Cliente")},
    {"I", QT_TRANSLATE_NOOP("StampDuty", "Esente Bollo per IVA"), QT_TRANSLATE_NOOP("StampDuty", "Esente Bollo per IVA"),
     QT_TRANSLATE_NOOP("StampDuty", "Esente Bollo per IVA")},
    {"T", QT_TRANSLATE_NOOP("StampDuty", "Bollo a carico Tesoreria"), QT_TRANSLATE_NOOP("StampDuty", "Bollo a carico Tesoreria"),
     QT_TRANSLATE_NOOP("StampDuty", "Bollo a carico Tesoreria")},
};

const char* Wording(const Mode& m, StampCaption wording)
{
    switch (wording) {
    case StampCaption::ModeLabel: return m.modeLabel;
    case StampCaption::DialogItem: return m.dialogItem;
    case StampCaption::PaymentOrder: return m.paymentOrder;
    }
    // Reached only by a value without a case above.
    return m.modeLabel;
}

QString Translated(const char* text) { return QCoreApplication::translate("StampDuty", text); }

} // namespace

QStringList StampDutyCodes()
{
    QStringList codes;
    for (const Mode& m : kModes)
        codes << QString::fromLatin1(m.code);
    return codes;
}

QStringList StampDutyCaptions(StampCaption wording)
{
    QStringList captions;
    for (const Mode& m : kModes)
        captions << Translated(Wording(m, wording));
    return captions;
}

// Leaves `caption` untouched when the code is unknown, so a caller can preset a fallback. A blank
// code is known: it matches the first row.
bool StampDutyCaption(const QString& code, StampCaption wording, QString& caption)
{
    // " e " becomes "E" and so finds its row.
    const QString wanted = code.trimmed().toUpper();
    for (const Mode& m : kModes)
        if (wanted == QLatin1String(m.code)) {
            caption = Translated(Wording(m, wording));
            return true;
        }
    return false;
}

QString PaymentOrderStampCaption(const QString& code)
{
    // Row 0, the empty code, must stay first: its wording is the fallback, so an unknown "X" gives
    // "Nessun Bollo".
    QString caption = Translated(kModes[0].paymentOrder);
    StampDutyCaption(code, StampCaption::PaymentOrder, caption);
    return caption;
}

QString DefaultStampDuty(TCVOraSession* session, const QString& side, bool* found)
{
    // Only "E", in either case and with blanks around it, picks the first option; any other side,
    // even an empty one, picks the second.
    const QString option = side.trimmed().compare(QLatin1String("E"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("MODBOLLOREV")
                               : QStringLiteral("MODBOLLOMAND");
    // Cleared first, so that both early returns report a missing option.
    if (found)
        *found = false;
    if (!session)
        return {};
    // The column is raised to upper case, so the option names above must be upper case to match.
    TCVOraQuery q(session, QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = :NOME"));
    q.paramByName(QStringLiteral("NOME")).setAsString(option);
    q.open();
    if (!q.active() || q.isEmpty())
        return {};
    // Tells a stored but empty option, which is itself a valid code, from a missing one; both
    // return an empty text.
    if (found)
        *found = true;
    // Brought to the form of the table's codes, but not checked against them.
    return q.fieldByName(QStringLiteral("OPZIONE"))->asString().trimmed().toUpper();
}

} // namespace corvan::movements
