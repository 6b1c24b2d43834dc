#include "core/controls/CVDBDateTime.h"

#include "core/base/Formats.h"
#include "core/base/MsgDlg.h"
#include "core/controls/CVColors.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace corvan::controls {

namespace {
// The picker's "no date": its minimum, shown as blank.
const QDate NoDate(1900, 1, 1);

// "d/m/yy" with the year in the hundred years from the epoch; nothing without an epoch.
std::optional<QDate> TwoDigitYearDate(const QString& text, int epoch)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2})\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (epoch <= 0 || !m.hasMatch())
        return std::nullopt;
    int year = epoch - epoch % 100 + m.captured(3).toInt();
    if (year < epoch)
        year += 100;
    const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}
} // namespace

TCVDBDateTime::TCVDBDateTime(QWidget* parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setMinimumDate(NoDate);
    setMaximumDate(QDate(9999, 12, 31));
    setSpecialValueText(QStringLiteral(" "));
    setDate(NoDate);
    if (calendarWidget())
        calendarWidget()->setFirstDayOfWeek(Qt::Monday);
    SetControlColor(this, ColorNormal);
    connect(this, &QDateEdit::dateChanged, this, [this] {
        applyMandatory();
        if (!m_loading)
            writeField();
    });
}

QDate TCVDBDateTime::Date() const
{
    const QDate d = date();
    return d == NoDate ? QDate() : d;
}

void TCVDBDateTime::SetDate(const QDate& d)
{
    setDate(d.isValid() ? d : NoDate);
}

QString TCVDBDateTime::GetText() const
{
    return FormatDate(Date());
}

bool TCVDBDateTime::SetText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        SetDate(QDate());
        return true;
    }
    std::optional<QDate> d = TwoDigitYearDate(t, m_epoch);
    if (!d)
        d = ParseDate(t.left(10));
    if (!d)
        d = ParseIsoDate(t.left(10));
    if (!d || *d < NoDate.addDays(1)) {
        QWidget* w = window();
        ShowMsgDlg(w ? w->windowTitle() : AppMessageCaption, tr("Data non valida: %1").arg(text), IconWarning,
                   BtnOk);
        return false;
    }
    SetDate(*d);
    return true;
}

void TCVDBDateTime::applyMandatory()
{
    SetControlColor(this, isEnabled() && m_mandatory && IsEmpty() ? ColorMandatory : ColorNormal);
}

void TCVDBDateTime::SetMandatory(bool on)
{
    m_mandatory = on;
    applyMandatory();
}

void TCVDBDateTime::changeEvent(QEvent* event)
{
    QDateEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        applyMandatory();
}

void TCVDBDateTime::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    if (IsEmpty() && isEnabled() && !isReadOnly())
        SetDate(QDate::currentDate());
}

void TCVDBDateTime::fixup(QString& input) const
{
    if (const std::optional<QDate> d = TwoDigitYearDate(input, m_epoch))
        input = FormatDate(*d);
    QDateEdit::fixup(input);
}

bool TCVDBDateTime::takeTwoDigitYear()
{
    const std::optional<QDate> d = TwoDigitYearDate(lineEdit()->text(), m_epoch);
    if (d)
        SetDate(*d);
    return bool(d);
}

void TCVDBDateTime::focusOutEvent(QFocusEvent* event)
{
    // before the edit reads its text back: a year of two digits is not one it would take
    takeTwoDigitYear();
    QDateEdit::focusOutEvent(event);
    applyMandatory();
}

void TCVDBDateTime::keyPressEvent(QKeyEvent* event)
{
    // Delete empties the date.
    if (event->key() == Qt::Key_Delete && !isReadOnly()) {
        SetDate(QDate());
        lineEdit()->setCursorPosition(0);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        takeTwoDigitYear();
    QDateEdit::keyPressEvent(event);
}

void TCVDBDateTime::SetDataSource(TDataSource* source)
{
    m_source = source;
    bind();
}

void TCVDBDateTime::SetDataField(const QString& field)
{
    m_field = field;
    bind();
}

void TCVDBDateTime::bind()
{
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    if (!m_source)
        return;
    m_connections << connect(m_source, &TDataSource::dataChanged, this, &TCVDBDateTime::showField)
                  << connect(m_source, &TDataSource::scrolled, this, &TCVDBDateTime::showField)
                  << connect(m_source, &TDataSource::activeChanged, this, &TCVDBDateTime::showField)
                  << connect(m_source, &TDataSource::recordChanged, this, [this](TField* f) {
                         if (!f || f->fieldName().compare(m_field, Qt::CaseInsensitive) == 0)
                             showField();
                     });
    showField();
}

void TCVDBDateTime::showField()
{
    TDataSet* ds = m_source ? m_source->dataSet() : nullptr;
    TField* f = ds && ds->active() && !m_field.isEmpty() ? ds->findField(m_field) : nullptr;
    m_loading = true;
    SetDate(f && !f->isNull() && ds->recNo() > 0 ? f->asDate() : QDate());
    m_loading = false;
    applyMandatory();
}

void TCVDBDateTime::writeField()
{
    TDataSet* ds = m_source ? m_source->dataSet() : nullptr;
    TField* f = ds && ds->active() && !m_field.isEmpty() ? ds->findField(m_field) : nullptr;
    if (!f)
        return;
    try {
        if (ds->state() == DataSetState::Browse)
            ds->edit();
        if (IsEmpty())
            f->clear();
        else
            f->setAsDate(Date());
    } catch (const EDatabaseError& e) {
        QWidget* w = window();
        ShowMsgDlg(w ? w->windowTitle() : AppMessageCaption, e.message(), IconWarning, BtnOk);
        showField();
    }
}

} // namespace corvan::controls
