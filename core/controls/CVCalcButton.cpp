/*
 * Runs a four-function pad on fixed-point values and ties it to an amount edit. Buttons, keyboard
 * and PressAll all end in Press, which builds m_entry digit by digit or applies the pending
 * operator m_op to m_acc and m_value. Typed digits and results pass through showValue, whose
 * Changed signal lets TCVCalcButton write them into the edit. SetValue4 sets the pad silently, so
 * DropDown can load the edit's amount without writing it back.
 */
#include "core/controls/CVCalcButton.h"

#include "core/controls/CVCurrencyEdit.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::controls {

namespace {

constexpr std::int64_t kScale = 10000;

// a / b and a * b of ten-thousandths, rounded half away from zero
std::int64_t Divide(__int128 num, __int128 den)
{
    // Works on magnitudes and puts the sign back at the end, since integer division truncates
    // toward zero. Adding half the divisor rounds: 2 / 3 comes in as 200000000 / 30000 and gives
    // 6667, shown as 0,6667.
    const bool negative = (num < 0) != (den < 0);
    const __int128 n = num < 0 ? -num : num, d = den < 0 ? -den : den;
    const __int128 q = (n * 2 + d) / (d * 2);
    return std::int64_t(negative ? -q : q);
}

QString Format(std::int64_t value)
{
    const bool negative = value < 0;
    const std::uint64_t v = negative ? std::uint64_t(-(value + 1)) + 1 : std::uint64_t(value);
    // Padding to four digits keeps the leading zeros: 500 becomes 0500, loses its trailing zeros
    // down to two digits and shows as 0,05.
    QString decimals = QString::number(v % kScale).rightJustified(4, QLatin1Char('0'));
    while (decimals.size() > 2 && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(v / kScale) + QLatin1Char(',') + decimals;
}

// "12,5" -> 125000; at most four decimals are taken
std::int64_t Parse(const QString& entry)
{
    const int comma = entry.indexOf(QLatin1Char(','));
    const QString whole = comma < 0 ? entry : entry.left(comma);
    // The fraction is filled to four digits so that it counts ten-thousandths: 5 becomes 5000.
    const QString frac = comma < 0 ? QString() : entry.mid(comma + 1).left(4).leftJustified(4, QLatin1Char('0'));
    return (whole.isEmpty() ? 0 : whole.toLongLong()) * kScale + (frac.isEmpty() ? 0 : frac.toLongLong());
}

} // namespace

TCVCalculator::TCVCalculator(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("Calculator"));
    setFrameShape(QFrame::Box);
    auto* v = new QVBoxLayout(this);
    m_display = new QLabel(this);
    m_display->setObjectName(QStringLiteral("Display"));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setStyleSheet(QStringLiteral("background: white; padding: 2px; border: 1px solid gray;"));
    v->addWidget(m_display);
    auto* g = new QGridLayout;
    const char* keys[5][4] = { { "C", "\b", "/", "*" }, { "7", "8", "9", "-" }, { "4", "5", "6", "+" }, { "1", "2", "3", "=" },
        { "0", ",", "", "" } };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) {
            const QString key = QString::fromLatin1(keys[r][c]);
            if (key.isEmpty())
                continue;
            auto* b = new QPushButton(key == QLatin1String("\b") ? QStringLiteral("←") : key, this);
            b->setObjectName(QStringLiteral("Key") + QString::number(r * 4 + c));
            // The buttons take no focus, so typed keys keep reaching the pad's keyPressEvent.
            b->setFocusPolicy(Qt::NoFocus);
            b->setFixedWidth(32);
            connect(b, &QPushButton::clicked, this, [this, key] { Press(key.at(0)); });
            g->addWidget(b, r, c);
        }
    v->addLayout(g);
    SetValue4(0);
}

void TCVCalculator::SetValue4(std::int64_t value)
{
    m_entry.clear();
    m_acc = 0;
    m_op = QChar();
    m_failed = false;
    m_value = value;
    m_display->setText(Format(value));
}

void TCVCalculator::showValue(std::int64_t value)
{
    // Showing a value ends the error state. Changed goes out only when the value differs, so
    // typing a comma after 12 writes nothing into the edit.
    m_failed = false;
    const bool changed = value != m_value;
    m_value = value;
    m_display->setText(Format(value));
    if (changed)
        emit Changed(value);
}

// Applies the pending operator to the left operand and what is shown; false on a division by zero.
bool TCVCalculator::apply()
{
    std::int64_t result = m_value;
    switch (m_op.unicode()) {
    case '+': result = m_acc + m_value; break;
    case '-': result = m_acc - m_value; break;
    // Both factors carry the scale, so the product is divided by it once: 15000 * 20000 / 10000 =
    // 30000, which is 1,5 * 2 = 3. The product is taken in 128 bits because it may exceed 64.
    case '*': result = Divide(__int128(m_acc) * m_value, kScale); break;
    case '/':
        if (m_value == 0) {
            // m_value stays as it is and nothing is emitted. Operators and = are ignored until a
            // digit, a comma, C or a new SetValue4 clears m_failed.
            m_failed = true;
            m_entry.clear();
            m_op = QChar();
            m_display->setText(tr("Errore"));
            return false;
        }
        result = Divide(__int128(m_acc) * kScale, m_value);
        break;
    default: break;
    }
    showValue(result);
    return true;
}

void TCVCalculator::Press(QChar key)
{
    if (key == QLatin1Char('.'))
        key = QLatin1Char(',');
    if (key.isDigit() || key == QLatin1Char(',')) {
        if (key == QLatin1Char(',') && m_entry.contains(key))
            return;
        const int comma = m_entry.indexOf(QLatin1Char(','));
        if (comma >= 0 && m_entry.size() - comma > 4)
            return; // the fifth decimal is beyond what an amount holds
        if (m_entry.size() >= 15)
            return;
        m_entry += key;
        showValue(Parse(m_entry));
    } else if (key == QLatin1Char('\b')) {
        // Only typed digits can be taken off; a result or the amount loaded on opening stays
        // whole.
        if (m_entry.isEmpty())
            return;
        m_entry.chop(1);
        showValue(Parse(m_entry));
    } else if (key == QLatin1Char('C')) {
        // SetValue4 emits nothing, so the cleared value is announced here.
        SetValue4(0);
        emit Changed(0);
    } else if (QStringLiteral("+-*/").contains(key)) {
        if (m_failed)
            return;
        // a second operator in a row only replaces the first
        if (!m_entry.isEmpty() && !m_op.isNull() && !apply())
            return;
        // The result so far becomes the left operand, so there is no operator precedence: 2+3*4=
        // gives 5 at the * and 20 at the end.
        m_acc = m_value;
        m_op = key;
        m_entry.clear();
    } else if (key == QLatin1Char('=')) {
        if (m_failed || m_op.isNull())
            return;
        // With no second operand typed, the shown value serves as both: 5+= gives 10.
        if (!apply())
            return;
        m_op = QChar();
        m_entry.clear();
    }
}

void TCVCalculator::PressAll(const QString& keys)
{
    for (QChar k : keys)
        Press(k);
}

QString TCVCalculator::Display() const { return m_display->text(); }

void TCVCalculator::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace: Press(QLatin1Char('\b')); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: Press(QLatin1Char('=')); return;
    case Qt::Key_Delete: Press(QLatin1Char('C')); return;
    case Qt::Key_Escape: hide(); return;
    default: break;
    }
    const QString t = event->text();
    if (t.size() == 1 && (t.at(0).isDigit() || QStringLiteral(",.+-*/=").contains(t.at(0)))) {
        Press(t.at(0));
        return;
    }
    QFrame::keyPressEvent(event);
}

TCVCalcButton::TCVCalcButton(QWidget* parent) : QToolButton(parent), m_pad(new TCVCalculator(this))
{
    setObjectName(QStringLiteral("Calc"));
    setText(QStringLiteral("…"));
    connect(this, &QToolButton::clicked, this, &TCVCalcButton::DropDown);
    connect(m_pad, &TCVCalculator::Changed, this, [this](std::int64_t v) {
        if (m_edit && m_edit->isEnabled())
            m_edit->SetValue4(v);
    });
    retranslateUi();
}

TCVCalcButton::~TCVCalcButton() = default;

void TCVCalcButton::DropDown()
{
    if (!m_edit || !m_edit->isEnabled())
        return;
    m_pad->SetValue4(m_edit->GetValue4());
    m_pad->adjustSize();
    // Right edges are aligned: a button 20 wide with a pad 150 wide puts the pad at x = -130, just
    // below the button.
    m_pad->move(mapToGlobal(QPoint(width() - m_pad->sizeHint().width(), height())));
    m_pad->show();
    m_pad->setFocus();
}

void TCVCalcButton::retranslateUi() { setToolTip(tr("Calcolatrice")); }

void TCVCalcButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        m_pad->hide();
    QToolButton::changeEvent(event);
}

} // namespace corvan::controls
