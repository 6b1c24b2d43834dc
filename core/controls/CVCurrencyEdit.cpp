/*
 * Edits an amount or percentage whose value is read out of the text shown, in ten-thousandths. On
 * entry the text becomes a bare number; on leaving, Reformat writes it back with grouping and
 * symbol. Programmatic writes go through SetText, writeShown and textChanged to onTextChanged,
 * which reformats while the edit has no focus, with m_reformatDepth limiting the recursion. m_held
 * is the value to fall back on when the text is no number, and m_lastGood the text to restore
 * after a bad paste. With a data source the edit is read-only and showField fills it from the
 * current record.
 */
#include "core/controls/CVCurrencyEdit.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVColors.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTimer>

namespace corvan::controls {

namespace {

constexpr std::int64_t Hundred = 100 * TCVCurrencyEdit::Scale;

std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Rounds half away from zero to the given number of decimals (at most four).
std::int64_t roundTo(std::int64_t value4, int decimals)
{
    // With two decimals step is 100 and half 50: 12350 gives 12400 and 12349 gives 12300. Negative
    // values are mirrored because integer division truncates toward zero.
    const std::int64_t step = pow10(4 - qBound(0, decimals, 4));
    const std::int64_t half = step / 2;
    if (step == 1)
        return value4;
    return value4 >= 0 ? (value4 + half) / step * step : -((-value4 + half) / step * step);
}

// Grouped number with d decimals of a non-negative value ("1.234,50"); with 0 decimals no grouping.
QString grouped(std::int64_t value4, int decimals)
{
    const int d = qBound(0, decimals, 4);
    const std::int64_t rounded = roundTo(value4, d);
    const std::int64_t whole = rounded / TCVCurrencyEdit::Scale;
    const std::int64_t frac = (rounded % TCVCurrencyEdit::Scale) / pow10(4 - d);
    QString digits = QString::number(whole);
    if (d > 0) {
        // Insertion runs from the right, so positions still to come do not shift: 1234567 becomes
        // 1234.567, then 1.234.567.
        for (int pos = digits.size() - 3; pos > 0; pos -= 3)
            digits.insert(pos, ThousandSeparator);
        digits += DecimalSeparator + QStringLiteral("%1").arg(frac, d, 10, QLatin1Char('0'));
    }
    return digits;
}

bool isNumberChar(QChar c)
{
    return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char(',');
}

// Characters a shown or typed amount may hold besides the bare number.
bool isDecoration(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(' ') || c == QChar(0x20AC) || c == QLatin1Char('%')
        || c == QChar(0xA0);
}

QString bareNumber(const QString& shown)
{
    // The grouping point is left out like the other decorations, so € 1.234,50 reads as 1234,50.
    QString out;
    for (QChar c : shown)
        if (isNumberChar(c))
            out += c;
    return out;
}

} // namespace

TCVCurrencyEdit::TCVCurrencyEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    resize(121, 25);
    // Connected before the first write, so that onTextChanged also sets m_held and m_lastGood for
    // the initial text.
    connect(this, &QLineEdit::textChanged, this, &TCVCurrencyEdit::onTextChanged);
    connect(this, &QLineEdit::textEdited, this, &TCVCurrencyEdit::onTextEdited);
    SetControlTextColor(this, Qt::black);
    SetControlColor(this, ColorNormal);
    writeShown(QStringLiteral("0,00"));
    Reformat();
}

TCVCurrencyEdit::~TCVCurrencyEdit() = default;

QString TCVCurrencyEdit::PlainNumber(std::int64_t value4)
{
    const bool negative = value4 < 0;
    const std::int64_t abs = negative ? -value4 : value4;
    // No grouping, no symbol and no trailing zeros, a form that ParseNumber can read: 12500 gives
    // 1,25 and 30000 gives 3.
    QString text = QString::number(abs / Scale);
    std::int64_t frac = abs % Scale;
    if (frac) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        text += DecimalSeparator + f;
    }
    return negative ? QLatin1Char('-') + text : text;
}

std::optional<std::int64_t> TCVCurrencyEdit::ParseNumber(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t.remove(0, 1);
    }
    const qsizetype comma = t.indexOf(DecimalSeparator);
    const QString whole = comma < 0 ? t : t.left(comma);
    QString frac = comma < 0 ? QString() : t.mid(comma + 1);
    // A lone sign or comma is no number, while ",5" and "5," are.
    if (whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    for (QChar c : whole + frac)
        if (!c.isDigit())
            return std::nullopt;
    // Fourteen digits times Scale stay below 10 to the 18th, within 64 bits.
    if (whole.size() > 14)
        return std::nullopt;
    std::int64_t value = whole.isEmpty() ? 0 : whole.toLongLong() * Scale;
    // A fifth decimal and beyond rounds half away from zero.
    const bool roundUp = frac.size() > 4 && frac[4] >= QLatin1Char('5');
    frac = frac.left(4).leftJustified(4, QLatin1Char('0'));
    // The carry can run into the whole part: 0,99995 gives 9999 + 1 = 10000, which is 1.
    value += frac.toLongLong() + (roundUp ? 1 : 0);
    return negative ? -value : value;
}

QString TCVCurrencyEdit::FormatValue(std::int64_t value4) const
{
    if (m_percentage) {
        // Exactly 100 percent is shown without decimals, while 99,5 shows as 99,50 with two.
        const QString number = value4 == Hundred ? QString::number(value4 / Scale)
                                                 : (value4 < 0 ? QStringLiteral("-") : QString())
                + grouped(value4 < 0 ? -value4 : value4, m_decimals);
        return m_showSymbol ? number + QStringLiteral(" %") : number;
    }
    const QString symbol = m_showSymbol ? EuroSign + QLatin1Char(' ') : QString();
    if (value4 < 0)
        return QStringLiteral(" -") + symbol + grouped(-value4, m_decimals);
    return symbol + grouped(value4, m_decimals);
}

QString TCVCurrencyEdit::DisplayFormat() const
{
    const QString mask = m_decimals > 0
        ? QStringLiteral("#,") + QString(m_decimals, QLatin1Char('#')) + QStringLiteral("0.")
            + QString(m_decimals, QLatin1Char('0'))
        : QStringLiteral("#0");
    if (m_percentage)
        return m_showSymbol ? mask + QStringLiteral(" %") : mask;
    return m_showSymbol ? EuroSign + QLatin1Char(' ') + mask : mask;
}

QString TCVCurrencyEdit::GetText() const
{
    if (m_zeroEmpty && GetValue4() == 0)
        return QString();
    if (!shownValue())
        return bareNumber(FormatValue(m_held));
    const QString bare = bareNumber(text());
    return bare.isEmpty() ? QStringLiteral("0,00") : bare;
}

std::optional<std::int64_t> TCVCurrencyEdit::shownValue() const
{
    const QString bare = bareNumber(text().trimmed());
    // Text without digits, sign or comma counts as zero; nullopt means such characters are there
    // but form no number.
    return bare.isEmpty() ? std::optional<std::int64_t>(0) : ParseNumber(bare);
}

std::int64_t TCVCurrencyEdit::GetValue4() const
{
    // A text that is no number ("-" alone, "-,") keeps the value the edit held, never a silent 0.
    return shownValue().value_or(m_held);
}

void TCVCurrencyEdit::writeShown(const QString& text)
{
    // Setting equal text would still move the cursor and clear the undo history, and skipping it
    // ends the Reformat recursion.
    if (text != this->text())
        QLineEdit::setText(text);
}

void TCVCurrencyEdit::SetText(const QString& text)
{
    for (QChar c : text) {
        if (!isNumberChar(c) && !isDecoration(c)) {
            QWidget* w = window();
            ShowMsgDlg(w ? w->windowTitle() : AppMessageCaption,
                       tr("Il valore \"%1\" non è un numero valido").arg(text), IconWarning, BtnOk);
            return;
        }
    }
    // The bounds look at the value shown before the write: an out-of-range value gives way to the
    // bound, which the next reformatting formats.
    const std::int64_t shown = GetValue4();
    // A bound of 0 means no bound. With a maximum of 100 and 150 typed, the Reformat on leaving
    // reads 150 here and writes 100 instead of 150,00.
    if (m_max != 0 && shown > m_max)
        writeShown(PlainNumber(m_max));
    else if (m_min != 0 && shown < m_min)
        writeShown(PlainNumber(m_min));
    else
        writeShown(text);
}

void TCVCurrencyEdit::SetValue4(std::int64_t value)
{
    if (value == GetValue4())
        return;
    SetText(PlainNumber(value));
    // SetText has checked the bounds against the old value; this pass checks the new one, which
    // matters while the edit has focus, as onTextChanged does not reformat then.
    Reformat();
}

Amount TCVCurrencyEdit::GetAmount() const
{
    // Rounded before dividing, which alone would truncate: 12350 gives 124 cents, not 123.
    return Amount::fromCents(roundTo(GetValue4(), 2) / 100);
}

void TCVCurrencyEdit::SetAmount(Amount amount) { SetValue4(amount.cents() * 100); }

void TCVCurrencyEdit::SetValue(double value) { SetValue4(std::llround(value * Scale)); }

void TCVCurrencyEdit::Reformat()
{
    // Each write may call onTextChanged and through it Reformat again, until the text no longer
    // changes; at most four levels nest.
    if (m_reformatDepth > 3)
        return;
    ++m_reformatDepth;
    // Since the text holds the value, formatting also rounds it: 1,2345 with two decimals becomes
    // 1,23 for good.
    SetText(FormatValue(GetValue4()));
    --m_reformatDepth;
}

void TCVCurrencyEdit::SetDecimals(int decimals)
{
    m_decimals = qBound(0, decimals, 4);
    Reformat();
}

void TCVCurrencyEdit::SetMandatory(bool on)
{
    m_mandatory = on;
    applyMandatoryColor();
}

void TCVCurrencyEdit::applyMandatoryColor()
{
    if (m_showAsLabel)
        return;
    // A zero value counts as empty here, even when 0,00 is shown.
    SetControlColor(this, m_enabled && m_mandatory && GetValue4() == 0 ? ColorMandatory : ColorNormal);
}

void TCVCurrencyEdit::SetMaxValue(double v) { m_max = std::llround(v * Scale); }
void TCVCurrencyEdit::SetMinValue(double v) { m_min = std::llround(v * Scale); }

void TCVCurrencyEdit::SetPercentage(bool on)
{
    m_percentage = on;
    // Switching replaces both bounds, so own bounds must be set afterwards. They are in place
    // before Reformat, which brings a larger percentage down to 100.
    m_min = 0;
    m_max = on ? Hundred : 0;
    Reformat();
}

void TCVCurrencyEdit::SetShowSymbol(bool on)
{
    m_showSymbol = on;
    Reformat();
}

void TCVCurrencyEdit::SetShowAsLabel(bool on)
{
    // Set first, as SetEnabled below reaches applyEnabledColors, which leaves a disabled label's
    // colours alone.
    m_showAsLabel = on;
    setFrame(!on);
    if (on) {
        // Read as a label: the form's background, black text.
        SetControlColor(this, parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                             : palette().color(QPalette::Window));
        SetControlTextColor(this, Qt::black);
    }
    SetEnabled(!on);
}

void TCVCurrencyEdit::applyEnabledColors()
{
    if (m_enabled) {
        SetControlTextColor(this, Qt::black);
        applyMandatoryColor();
    } else if (!m_showAsLabel) {
        SetControlColor(this, ColorNormal);
        SetControlTextColor(this, QColor(0x80, 0x80, 0x80));
    }
}

void TCVCurrencyEdit::SetEnabled(bool on)
{
    // A bound edit cannot be enabled, whatever is asked.
    m_enabled = on && !m_dataSource;
    setReadOnly(!m_enabled);
    // setEnabled delivers EnabledChange at once; the flag keeps changeEvent from handling it a
    // second time.
    m_settingEnabled = true;
    QLineEdit::setEnabled(m_enabled);
    m_settingEnabled = false;
    applyEnabledColors();
    if (!m_enabled && hasFocus())
        focusNextChild();
}

void TCVCurrencyEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // The plain setEnabled of a widget (or of its parent) takes the same way as SetEnabled.
    if (event->type() != QEvent::EnabledChange || m_settingEnabled)
        return;
    if (isEnabled() && m_dataSource) {
        SetEnabled(false); // a bound edit only shows its field
        return;
    }
    m_enabled = isEnabled();
    setReadOnly(!m_enabled);
    applyEnabledColors();
}

void TCVCurrencyEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Arrows, Backspace and shortcuts such as Ctrl+C are no characters and go straight to
    // QLineEdit.
    const bool character = typed.size() == 1 && typed[0].isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!character) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c = typed[0];
    // What stays of the text once the selection is replaced decides whether a second sign is refused.
    QString remaining = text();
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    if (hasSelectedText())
        remaining.remove(selectionStart(), selectedText().size());
    if (c == QLatin1Char('.') || c == DecimalSeparator) {
        typeSeparator(c, remaining, at);
        event->accept();
        return;
    }
    // remaining leaves out the selection, so a minus typed over a selected -5 is allowed.
    const bool accepted = c.isDigit() || (c == QLatin1Char('-') && !remaining.contains(QLatin1Char('-')));
    if (!accepted) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// A "." typed is the decimal comma (the keypad's point), unless the number shows it was grouping
// thousands: a second "." or a "," after it turns it back into a "." that the value ignores, so that
// "1.500,00" and "1.500.000" read as typed.
void TCVCurrencyEdit::typeSeparator(QChar typed, QString remaining, int at)
{
    const qsizetype comma = remaining.indexOf(DecimalSeparator);
    const bool point = typed == QLatin1Char('.');
    QChar put = typed;
    bool fromPoint = false;
    if (comma >= 0) {
        if (!m_commaFromPoint)
            return; // one decimal comma only
        // Typing 1.500,00: the first point became a comma, and the comma typed now turns it back
        // into a point, so that the new comma is the decimal one.
        remaining[comma] = ThousandSeparator;
    } else if (point) {
        // after a grouping point another point groups too
        fromPoint = !remaining.contains(ThousandSeparator);
        put = fromPoint ? DecimalSeparator : ThousandSeparator;
    }
    remaining.insert(at, put);
    writeShown(remaining);
    // writeShown leaves the cursor at the end, so it is put back behind the typed character.
    setCursorPosition(at + 1);
    m_commaFromPoint = fromPoint;
}

void TCVCurrencyEdit::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F12 && !m_percentage && m_enabled) {
        // Lire to euro: 1936,27 lire make one euro, rounded half away from zero to the ten-thousandth.
        const std::int64_t lire = GetValue4();
        // 1936,27 lire are held as 19362700; times 100 and divided by 193627 that gives 10000, one
        // euro.
        const std::int64_t num = lire * 100;
        const std::int64_t euro = num >= 0 ? (num + 193627 / 2) / 193627 : -((-num + 193627 / 2) / 193627);
        SetValue4(euro);
    }
    QLineEdit::keyReleaseEvent(event);
}

void TCVCurrencyEdit::focusInEvent(QFocusEvent* event)
{
    if (!m_enabled) {
        focusNextChild();
        return;
    }
    // Read before the text is replaced, and held as the fallback while the user types.
    const std::int64_t value = GetValue4();
    m_held = value;
    writeShown(value == 0 ? QString() : PlainNumber(value));
    m_commaFromPoint = false;
    QLineEdit::focusInEvent(event);
    // A mouse click that gives the focus sets the cursor after this event and drops the selection,
    // so it is made again once the event loop runs.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
    selectAll();
}

void TCVCurrencyEdit::focusOutEvent(QFocusEvent* event)
{
    // A text such as a lone minus gives way here to the held value.
    Reformat();
    QLineEdit::focusOutEvent(event);
    applyMandatoryColor();
}

void TCVCurrencyEdit::onTextChanged()
{
    if (!text().contains(DecimalSeparator))
        m_commaFromPoint = false;
    if (!hasFocus()) {
        Reformat();
        // while the user types, the value held stays the one the edit had on entry
        if (const std::optional<std::int64_t> v = shownValue())
            m_held = *v;
    }
    // Only text changed outside a Reformat becomes the text that onTextEdited restores.
    if (!m_reformatDepth)
        m_lastGood = text();
    applyMandatoryColor();
}

void TCVCurrencyEdit::onTextEdited(const QString& text)
{
    // Keys are filtered as they are typed; what arrives otherwise (a paste) must be a number too.
    for (QChar c : text) {
        if (!isNumberChar(c) && !isDecoration(c)) {
            const QString refused = text;
            writeShown(m_lastGood);
            QWidget* w = window();
            ShowMsgDlg(w ? w->windowTitle() : AppMessageCaption,
                       tr("Il valore \"%1\" non è un numero valido").arg(refused), IconWarning, BtnOk);
            return;
        }
    }
}

void TCVCurrencyEdit::SetDataSource(TDataSource* source)
{
    // Set before SetShowAsLabel, because SetEnabled reads it to keep a bound edit disabled.
    m_dataSource = source;
    SetShowAsLabel(source != nullptr);
    bindToSource();
}

void TCVCurrencyEdit::SetDataField(const QString& field)
{
    m_dataField = field;
    bindToSource();
}

void TCVCurrencyEdit::DataChanged(const QString& fieldText)
{
    QString t = fieldText.trimmed();
    // A point counts as the decimal sign only when there is no comma: 12.5 becomes 12,5. Whatever
    // ParseNumber then refuses, empty text included, shows as zero.
    if (!t.contains(DecimalSeparator))
        t.replace(QLatin1Char('.'), DecimalSeparator);
    if (!ParseNumber(t))
        t = QStringLiteral("0");
    writeShown(t);
    Reformat();
}

void TCVCurrencyEdit::bindToSource()
{
    // Old connections go first, so that after a change of source or field one signal does not
    // refresh the edit twice.
    for (const auto& c : m_sourceConnections)
        disconnect(c);
    m_sourceConnections.clear();
    if (!m_dataSource)
        return;
    m_sourceConnections << connect(m_dataSource, &TDataSource::dataChanged, this, &TCVCurrencyEdit::showField)
                        << connect(m_dataSource, &TDataSource::scrolled, this, &TCVCurrencyEdit::showField)
                        << connect(m_dataSource, &TDataSource::activeChanged, this, &TCVCurrencyEdit::showField)
                        << connect(m_dataSource, &TDataSource::recordChanged, this, [this](TField* f) {
                               // A null field refreshes too; otherwise only the edit's own field
                               // does, in any letter case.
                               if (!f || f->fieldName().compare(m_dataField, Qt::CaseInsensitive) == 0)
                                   showField();
                           });
    showField();
}

void TCVCurrencyEdit::showField()
{
    TDataSet* ds = m_dataSource ? m_dataSource->dataSet() : nullptr;
    // With no open data set, current record or matching field, the edit shows zero.
    TField* f = ds && ds->active() && ds->recNo() > 0 && !m_dataField.isEmpty() ? ds->findField(m_dataField) : nullptr;
    if (!f) {
        DataChanged(QString());
        return;
    }
    switch (f->dataType()) {
    case FieldType::Amount:
        DataChanged(f->isNull() ? QString() : f->asAmount().toWireText());
        break;
    default:
        DataChanged(f->asString());
    }
}

} // namespace corvan::controls
