#include "core/controls/CVDBDateTime.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVColors.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace corvan::controls {

namespace {
// The picker's "no date": its minimum, shown as blank.
const QDate NoDate(1900, 1, 1);
// The longest text taken while typing: a whole date typed over a selected part of another.
constexpr int MaxTypedLength = 20;

bool IsDateChar(QChar c) { return c.isDigit() || c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.'); }

bool IsTypedText(const QString& text)
{
    if (text.size() > MaxTypedLength)
        return false;
    for (const QChar c : text)
        if (!IsDateChar(c) && c != QLatin1Char(' '))
            return false;
    return true;
}

// A text that a date is being typed into: the beginning of one of the forms ReadDate takes.
bool CouldBecomeDate(const QString& text)
{
    static const QRegularExpression separated(QStringLiteral("^\\d{1,2}(?:([/.\\-])(?:\\d{1,2}(?:\\1\\d{0,4})?)?)?$"));
    static const QRegularExpression packed(QStringLiteral("^\\d{0,8}$"));
    return packed.match(text).hasMatch() || separated.match(text).hasMatch();
}

// A key that writes into the text, moves in it or selects in it.
bool IsEditingKey(const QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Copy)
        || e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo) || e->matches(QKeySequence::SelectAll))
        return true;
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        break;
    }
    return !e->text().isEmpty() && e->text().at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

bool IsMouseEvent(QEvent::Type t)
{
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick
        || t == QEvent::MouseMove;
}
} // namespace

std::optional<QDate> TCVDBDateTime::ReadDate(const QString& text, int epoch)
{
    // day, month and year with one separator between them, or packed as ddMMyyyy or ddMMyy
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})([/.\\-])(\\d{1,2})\\2(\\d{4}|\\d{2})$"));
    static const QRegularExpression packed(QStringLiteral("^(\\d{2})()(\\d{2})(\\d{4}|\\d{2})$"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = separated.match(t);
    if (!m.hasMatch())
        m = packed.match(t);
    if (!m.hasMatch())
        return t.size() == 10 ? ParseIsoDate(t) : std::nullopt;
    int year = m.captured(4).toInt();
    if (m.captured(4).size() == 2) {
        if (epoch <= 0)
            return std::nullopt;
        year += epoch - epoch % 100;
        if (year < epoch)
            year += 100;
    }
    const QDate d(year, m.captured(3).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

TCVDBDateTime::TCVDBDateTime(QWidget* parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setMinimumDate(NoDate);
    setMaximumDate(QDate(9999, 12, 31));
    setSpecialValueText(QStringLiteral(" "));
    setDate(NoDate);
    lineEdit()->installEventFilter(this);
    SetControlColor(this, ColorNormal);
    connect(this, &QDateEdit::dateChanged, this, [this] {
        applyMandatory();
        if (!m_loading)
            writeField();
    });
}

QDate TCVDBDateTime::heldDate() const
{
    const QDate d = date();
    return d == NoDate ? QDate() : d;
}

QDate TCVDBDateTime::Date() const
{
    // read while a date is being typed (a tool button or a shortcut that leaves the focus here):
    // the typed date counts once it is one
    if (m_typing)
        const_cast<TCVDBDateTime*>(this)->takeTypedDate();
    return heldDate();
}

void TCVDBDateTime::takeTypedDate()
{
    const QString text = lineEdit()->text().trimmed();
    std::optional<QDate> d = text.isEmpty() ? std::optional<QDate>(QDate()) : ReadDate(text, m_epoch);
    if (d && d->isValid() && *d <= NoDate)
        d.reset();
    if (d)
        SetDate(*d);
}

void TCVDBDateTime::SetDate(const QDate& d)
{
    m_typing = false;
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
    std::optional<QDate> d = ReadDate(t, m_epoch);
    // a date with its time: the date is what counts
    if (!d && t.size() > 10 && t.at(10) == QLatin1Char(' '))
        d = ReadDate(t.left(10), m_epoch);
    if (!d || *d <= NoDate) {
        QWidget* w = window();
        ShowMsgDlg(w ? w->windowTitle() : AppMessageCaption, tr("Data non valida: %1").arg(text), IconWarning, BtnOk);
        return false;
    }
    SetDate(*d);
    return true;
}

void TCVDBDateTime::applyMandatory()
{
    SetControlColor(this, isEnabled() && m_mandatory && !heldDate().isValid() ? ColorMandatory : ColorNormal);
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

QValidator::State TCVDBDateTime::validate(QString& input, int& pos) const
{
    if (m_typing)
        return IsTypedText(input) ? QValidator::Intermediate : QValidator::Invalid;
    return QDateEdit::validate(input, pos);
}

void TCVDBDateTime::beginTyping()
{
    m_typing = true;
    m_typed.clear();
    m_inOneRun = true;
    const QSignalBlocker quiet(lineEdit());
    if (!heldDate().isValid())
        lineEdit()->clear();
    else if (!lineEdit()->hasSelectedText())
        lineEdit()->selectAll(); // a date typed at the caret of a whole one would be none
}

void TCVDBDateTime::typeKey(QKeyEvent* event)
{
    QLineEdit* edit = lineEdit();
    const QString before = edit->text();
    {
        // the base's section editing listens to the text and the caret: it must not hear this
        const QSignalBlocker quiet(edit);
        QCoreApplication::sendEvent(edit, event);
    }
    const QString typed = event->text();
    const bool inserted = edit->text() != before && typed.size() == 1 && IsDateChar(typed.at(0))
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (inserted)
        m_typed += typed;
    else if (!IsModifierKey(event->key()))
        m_inOneRun = false;
    // a whole date typed over a selected part of the old one: once the two together can no longer
    // be a date, what was typed is shown alone
    if (inserted && m_inOneRun && !CouldBecomeDate(edit->text()) && CouldBecomeDate(m_typed)) {
        const QSignalBlocker quiet(edit);
        edit->setText(m_typed);
    }
    event->accept();
}

bool TCVDBDateTime::endTyping(bool keepText)
{
    m_typing = false;
    const QString text = lineEdit()->text().trimmed();
    std::optional<QDate> d;
    if (!text.isEmpty()) {
        d = ReadDate(text, m_epoch);
        if (!d && m_inOneRun)
            d = ReadDate(m_typed, m_epoch);
        if (d && *d <= NoDate)
            d.reset();
    }
    if (text.isEmpty() || d) {
        SetDate(text.isEmpty() ? QDate() : *d);
        showDate();
        return true;
    }
    if (keepText) {
        // stays to be corrected; typing over it replaces it
        m_typing = true;
        m_typed.clear();
        m_inOneRun = true;
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->selectAll();
    } else {
        showDate();
    }
    QWidget* w = window();
    ShowMsgDlg(w ? w->windowTitle() : AppMessageCaption, tr("Data non valida: %1").arg(text), IconWarning, BtnOk);
    return false;
}

void TCVDBDateTime::cancelTyping()
{
    m_typing = false;
    showDate();
}

void TCVDBDateTime::showDate()
{
    // setting the same value writes its text back over whatever the edit shows
    const QSignalBlocker quiet(this);
    setDate(date());
}

void TCVDBDateTime::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    if (m_typing)
        return;
    if (!heldDate().isValid() && isEnabled() && !isReadOnly())
        SetDate(QDate::currentDate());
    // entered from the keyboard, the whole date is selected, so that typing replaces it
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason
        && event->reason() != Qt::ActiveWindowFocusReason) {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->selectAll();
    }
}

void TCVDBDateTime::focusOutEvent(QFocusEvent* event)
{
    if (m_typing && (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)) {
        // another window came up on top: the typing goes on when the user comes back
        {
            const QSignalBlocker quiet(lineEdit());
            QCoreApplication::sendEvent(lineEdit(), event);
        }
        QWidget::focusOutEvent(event);
        return;
    }
    if (m_typing)
        endTyping(false);
    QDateEdit::focusOutEvent(event);
    applyMandatory();
}

bool TCVDBDateTime::focusNextPrevChild(bool next)
{
    // Tab leaves the picker, as it leaves a text box; the base would walk day, month and year first
    if (m_typing && !endTyping(true))
        return true;
    return QWidget::focusNextPrevChild(next);
}

void TCVDBDateTime::prepareCalendar()
{
    if (m_calendarReady || !calendarPopup())
        return;
    m_calendarReady = true;
    calendarWidget()->setFirstDayOfWeek(Qt::Monday);
}

void TCVDBDateTime::keyPressEvent(QKeyEvent* event)
{
    prepareCalendar();
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (m_typing) {
        if (event->key() == Qt::Key_Escape) {
            cancelTyping();
            event->accept();
            return;
        }
        if (IsEditingKey(event) || IsModifierKey(event->key())) {
            typeKey(event);
            return;
        }
        // Enter, the arrows and the rest act on the date the text stands for
        if (!endTyping(true)) {
            event->accept();
            return;
        }
        QDateEdit::keyPressEvent(event);
        return;
    }
    // Delete empties the date.
    if (event->key() == Qt::Key_Delete) {
        SetDate(QDate());
        lineEdit()->setCursorPosition(0);
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool startsTyping = event->key() == Qt::Key_Backspace || event->matches(QKeySequence::Paste)
        || (text.size() == 1 && IsDateChar(text.at(0)) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
    if (startsTyping) {
        beginTyping();
        typeKey(event);
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void TCVDBDateTime::mousePressEvent(QMouseEvent* event)
{
    prepareCalendar();
    // the calendar button: it opens on the date typed so far
    if (m_typing && !endTyping(true)) {
        event->accept();
        return;
    }
    QDateEdit::mousePressEvent(event);
}

void TCVDBDateTime::wheelEvent(QWheelEvent* event)
{
    if (m_typing && !endTyping(true)) {
        event->accept();
        return;
    }
    QDateEdit::wheelEvent(event);
}

bool TCVDBDateTime::eventFilter(QObject* watched, QEvent* event)
{
    // a click in the text while typing moves the caret in the typed text, not among the sections
    if (m_typing && watched == lineEdit() && IsMouseEvent(event->type())) {
        if (event->type() != QEvent::MouseMove)
            m_inOneRun = false;
        const QSignalBlocker quiet(lineEdit());
        static_cast<QObject*>(lineEdit())->event(event);
        return true;
    }
    return QDateEdit::eventFilter(watched, event);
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
