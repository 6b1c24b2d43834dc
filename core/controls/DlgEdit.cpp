/*
 * Opens a modal balloon at a text box to edit its text in up to four languages, one row per
 * language digit 0 to 3. ShowForm() builds the dialog, whose constructor gives setupRows() a
 * function that makes the row editors; run() then places the window, disables the host, replays
 * the key that opened it and waits. BtnApplica leads to apply(), which checks the rows and writes
 * them back before closing, while BtnAnnulla and Escape write nothing. OpenEditors is shared by
 * the edit and memo editors and stays raised throughout run().
 */
#include "core/controls/DlgEdit.h"
#include "core/controls/Captions.h"

#include "values/MultiLang.h"
#include "core/controls/CVColors.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"

#include <QBitmap>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

namespace corvan::controls {

namespace {

// Built at first use, so it does not depend on the order in which statics are set up. While it is
// empty, run() uses exec().
TFormDlgLang::Runner& runner()
{
    static TFormDlgLang::Runner r;
    return r;
}

int OpenEditors = 0;

const char* const RowNames[4] = { "PItaliano", "PTedesco", "PLadino", "PFrancese" };
const QColor StripGrey(0x8A, 0x8A, 0x8A);
const QColor FormGrey(0xA3, 0xA3, 0xA3);

} // namespace

// The middle stripe takes what rounding leaves over, so there is no gap: a height of 14 gives a
// width of 21, vertical stripes of 7, 7 and 7, and horizontal ones of 4, 6 and 4. Any other digit
// gives a white field with the border.
QPixmap LanguageFlag(QChar digit, int height)
{
    const int width = height * 3 / 2;
    QPixmap pm(width, height);
    pm.fill(Qt::white);
    QPainter p(&pm);
    auto vertical = [&](QColor a, QColor b, QColor c) {
        p.fillRect(0, 0, width / 3, height, a);
        p.fillRect(width / 3, 0, width - 2 * (width / 3), height, b);
        p.fillRect(width - width / 3, 0, width / 3, height, c);
    };
    auto horizontal = [&](QColor a, QColor b, QColor c) {
        p.fillRect(0, 0, width, height / 3, a);
        p.fillRect(0, height / 3, width, height - 2 * (height / 3), b);
        p.fillRect(0, height - height / 3, width, height / 3, c);
    };
    switch (digit.unicode()) {
    case '0': vertical(QColor(0x00, 0x92, 0x46), Qt::white, QColor(0xCE, 0x2B, 0x37)); break;
    case '1': horizontal(Qt::black, QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)); break;
    case '2': horizontal(QColor(0x00, 0x5B, 0xBB), Qt::white, QColor(0x00, 0x9B, 0x3A)); break;
    case '3': vertical(QColor(0x00, 0x23, 0x95), Qt::white, QColor(0xED, 0x29, 0x39)); break;
    default: break;
    }
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawRect(0, 0, width - 1, height - 1);
    return pm;
}

// Tests the standard shortcuts, then the bare keys, then the text the key yields. Shortcuts come
// first because Ctrl+V, for example, would not count as typed text at the end.
bool KeyEditsText(const QKeyEvent* event, bool multiLine)
{
    static const QKeySequence::StandardKey edits[] = {
        QKeySequence::Paste,
        QKeySequence::Cut,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::Delete,
        QKeySequence::Backspace,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
    };
    for (QKeySequence::StandardKey key : edits)
        if (event->matches(key))
            return true;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return multiLine;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    // Ctrl with a letter is a command; Ctrl with Alt is AltGr on some keyboards
    const Qt::KeyboardModifiers mods = event->modifiers();
    return !(mods & Qt::ControlModifier) || (mods & Qt::AltModifier);
}

bool RefusedInMultiMode(bool multiMode, QEvent* event)
{
    if (multiMode)
        event->ignore();
    return multiMode;
}

bool TFormDlgLang::AnyOpen() { return OpenEditors > 0; }

TFormDlgLang::Runner TFormDlgLang::SetRunner(Runner r)
{
    Runner old = std::move(runner());
    runner() = std::move(r);
    return old;
}

// The parent is the host's window and not the host itself, which run() disables. The derived
// constructor must call setupRows() before run().
TFormDlgLang::TFormDlgLang(QWidget* host, const QString& setting, bool mandatory, int rowHeight)
    : QDialog(host ? host->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint)
    , m_host(host)
    , m_setting(setting)
    , m_hostMandatory(mandatory)
    , m_rowHeight(rowHeight)
{
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, FormGrey);
    setPalette(pal);
}

// Makes all four rows, also for digits the setting lacks: writeBack() reads each editor, so a
// hidden row carries its text through. Only the rows in m_shown are laid out and count towards the
// height.
void TFormDlgLang::setupRows(const std::function<QWidget*(int, bool)>& makeEditor)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto strip = [this](const char* name, int height) {
        auto* f = new QFrame(this);
        f->setObjectName(QString::fromLatin1(name));
        f->setFixedHeight(height);
        f->setAutoFillBackground(true);
        QPalette pal = f->palette();
        pal.setColor(QPalette::Window, StripGrey);
        f->setPalette(pal);
        return f;
    };

    QFrame* title = strip("PTitolo", 11);

    for (int d = 0; d < 4; ++d) {
        QFrame* row = strip(RowNames[d], m_rowHeight);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(6, 2, 6, 2);
        h->setSpacing(6);
        auto* flag = new QLabel(row);
        flag->setPixmap(LanguageFlag(QChar(u'0' + d)));
        flag->setToolTip(LanguageName(QChar(u'0' + d)));
        flag->setAlignment(Qt::AlignTop);
        h->addWidget(flag);
        // The first 8 characters are pairs of a digit and a flag. With "1S0N" and a mandatory
        // host, digit 1 is followed by 'S' and digit 0 by 'N', so only row 1 is mandatory. A digit
        // that is absent or has no flag after it is not mandatory.
        const qsizetype pos = m_setting.left(8).indexOf(QChar(u'0' + d));
        const bool rowMandatory = m_hostMandatory && pos >= 0 && pos + 1 < m_setting.size()
            && m_setting[pos + 1] == QLatin1Char('S');
        QWidget* editor = makeEditor(d, rowMandatory);
        h->addWidget(editor, 1);
        m_rows[d] = row;
        m_editors[d] = editor;
        // Without an explicit hide, a row left out of the layout would appear along with the
        // dialog.
        row->hide();
    }

    // The current language first, then the others in slot order.
    const QChar current = CurrentLanguageDigit(m_setting);
    QList<int> order;
    if (!current.isNull() && DigitPosition(m_setting, current) > 0)
        order.append(current.unicode() - u'0');
    // Digits sit at 0, 2, 4 and 6. A short setting gives a null character, which the range test
    // drops, and repeats are skipped: "0S1N2S" with 1 already in the list gives 1, 0, 2.
    for (int slot = 0; slot < 4; ++slot) {
        const QChar c = m_setting.size() > 2 * slot ? m_setting[2 * slot] : QChar();
        if (c >= QLatin1Char('0') && c <= QLatin1Char('3') && !order.contains(c.unicode() - u'0'))
            order.append(c.unicode() - u'0');
    }
    m_shown = order;
    layout->addWidget(title);
    for (int d : order) {
        layout->addWidget(m_rows[d]);
        m_rows[d]->show();
    }

    QFrame* buttons = strip("PBottoni", 33);
    auto* bh = new QHBoxLayout(buttons);
    bh->setContentsMargins(6, 4, 6, 4);
    bh->addStretch(1);
    BtnAnnulla = TrCaption(new QPushButton(buttons), QT_TR_NOOP("Annulla"), tr);
    BtnAnnulla->setObjectName(QStringLiteral("BtnAnnulla"));
    BtnApplica = TrCaption(new QPushButton(buttons), QT_TR_NOOP("Applica"), tr);
    BtnApplica->setObjectName(QStringLiteral("BtnApplica"));
    // With auto default on, QDialog could make one of these the default button, and Return typed
    // in a row could press it.
    BtnAnnulla->setAutoDefault(false);
    BtnApplica->setAutoDefault(false);
    bh->addWidget(BtnAnnulla);
    bh->addWidget(BtnApplica);
    layout->addWidget(buttons);
    for (int d = 0; d < 4; ++d)
        if (!m_rows[d]->isHidden())
            layout->setStretchFactor(m_rows[d], 0);

    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnApplica, &QPushButton::clicked, this, &TFormDlgLang::apply);

    // Three rows of 24 give 11 + 72 + 33 = 116. place() needs this height to choose a side and cut
    // the mask.
    setFixedHeight(11 + int(order.size()) * m_rowHeight + 33);
}

// Starts 10 pixels below the host's top, or ends at that top when there is too little room
// underneath. For a height of 116, a host top at 1000 and an area bottom at 1039, 1010 + 116 =
// 1126 is too low, so the window moves to 1000 - 116 = 884.
void TFormDlgLang::place()
{
    if (!m_host)
        return;
    const QPoint hostTop = m_host->mapToGlobal(QPoint(0, 0));
    const int w = qMax(m_host->width(), 220);
    setFixedWidth(w);
    QRect area = m_host->screen() ? m_host->screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
    bool above = false;
    QPoint pos(hostTop.x(), hostTop.y() + 10);
    if (pos.y() + height() > area.bottom()) {
        above = true;
        pos.setY(hostTop.y() - height());
    }
    move(pos);

    // A balloon: rounded corners and a small point towards the edit.
    const int h = height();
    QPainterPath path;
    // The body leaves 5 pixels free on the side of the point; the mask cuts off whatever lies
    // outside the two shapes.
    const QRectF body = above ? QRectF(0, 0, w, h - 5) : QRectF(0, 5, w, h - 5);
    path.addRoundedRect(body, 15, 15);
    QPainterPath point;
    if (above)
        point.addPolygon(QPolygonF({ QPointF(15, h - 5), QPointF(20, h - 5), QPointF(15, h) }));
    else
        point.addPolygon(QPolygonF({ QPointF(15, 5), QPointF(20, 5), QPointF(15, 0) }));
    path = path.united(point);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TFormDlgLang::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown.isEmpty())
        m_editors[m_shown.first()]->setFocus(Qt::PopupFocusReason);
}

void TFormDlgLang::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A row that fails the check keeps the dialog open with nothing written. The host has its new
// versions before accept() ends the dialog.
void TFormDlgLang::apply()
{
    if (!rowsValid())
        return;
    writeBack();
    m_applied = true;
    accept();
}

void TFormDlgLang::run(const QKeyEvent* typed)
{
    // Counted before the host is disabled, since that can move the focus to another edit that asks
    // AnyOpen(). The guard lowers the count on every way out, after the host is enabled again.
    ++OpenEditors;
    const auto closed = qScopeGuard([] { --OpenEditors; });
    place();
    if (m_host)
        m_host->setEnabled(false);
    // The key reaches the top row before the window shows, as sendEvent() delivers at once. Moving
    // the cursor to the end first drops any selection, so the key adds to the text. The copy is
    // needed because typed is const.
    if (typed && !m_shown.isEmpty()) {
        QWidget* row = m_editors[m_shown.first()];
        if (auto* line = qobject_cast<QLineEdit*>(row))
            line->end(false);
        else if (auto* lines = qobject_cast<QPlainTextEdit*>(row))
            lines->moveCursor(QTextCursor::End);
        QKeyEvent copy(typed->type(), typed->key(), typed->modifiers(), typed->text(), typed->isAutoRepeat(),
            typed->count());
        QCoreApplication::sendEvent(row, &copy);
    }
    if (runner())
        runner()(*this);
    else
        exec();
    // The host is used again after the event loop, so it must outlive run().
    if (m_host)
        m_host->setEnabled(true);
}

// --- edit -------------------------------------------------------------------------------------------

TFormDlgEdit::TFormDlgEdit(TCVEdit* host)
    : TFormDlgLang(host, host->MultiLangSetting(), host->Mandatory(), 24)
    , m_edit(host)
{
    setObjectName(QStringLiteral("FormDlgEdit"));
    const QStringList versions = host->Versions();
    setupRows([&](int d, bool mandatory) -> QWidget* {
        auto* e = new TCVEdit(this);
        e->setObjectName(QStringLiteral("EdtMl%1").arg(d));
        e->setFont(host->font());
        e->setFrame(false);
        e->setFixedHeight(21);
        // a value the form only shows is only shown in every language too
        e->setReadOnly(host->isReadOnly());
        // Versions are indexed by digit, not by place on screen. A list of two fills rows 0 and 1;
        // a shorter one leaves all rows empty.
        if (versions.size() >= 2 && d < versions.size())
            e->SetText(versions[d]);
        e->SetMandatory(mandatory);
        return e;
    });
}

// The digit must be 0 to 3 and is not checked. The cast holds because this class's constructor
// makes only TCVEdit rows.
TCVEdit* TFormDlgEdit::EdtMl(int digit) const { return static_cast<TCVEdit*>(m_editors[digit]); }

// Hidden rows are checked too, and the first one that is not valid ends the loop.
bool TFormDlgEdit::rowsValid() const
{
    for (int d = 0; d < 4; ++d) {
        TCVEdit* e = EdtMl(d);
        e->SetMandatory(e->Mandatory());
        if (!e->Valid)
            return false;
    }
    return true;
}

// Passes four entries in digit order, the same indexing the constructor reads.
void TFormDlgEdit::writeBack()
{
    QStringList versions;
    for (int d = 0; d < 4; ++d)
        versions.append(EdtMl(d)->GetText());
    m_edit->SetVersions(versions);
}

// Blocks until the editor closes. OnExit follows both applying and cancelling, once run() has
// lowered the count.
void TFormDlgEdit::ShowForm(TCVEdit* host, const QKeyEvent* typed)
{
    TFormDlgEdit form(host);
    form.run(typed);
    emit host->OnExit();
}

// --- memo -------------------------------------------------------------------------------------------

TFormDlgMemo::TFormDlgMemo(TCVMemo* host)
    : TFormDlgLang(host, host->MultiLangSetting(), host->Mandatory(), 64)
    , m_memo(host)
{
    setObjectName(QStringLiteral("FormDlgMemo"));
    const QStringList versions = host->Versions();
    setupRows([&](int d, bool mandatory) -> QWidget* {
        auto* m = new TCVMemo(this);
        m->setObjectName(QStringLiteral("MemoML%1").arg(d));
        m->setFont(host->font());
        m->setFrameStyle(QFrame::NoFrame);
        m->setReadOnly(host->isReadOnly());
        if (versions.size() >= 2 && d < versions.size())
            m->setPlainText(versions[d]);
        m->SetMandatory(mandatory);
        return m;
    });
}

TCVMemo* TFormDlgMemo::MemoML(int digit) const { return static_cast<TCVMemo*>(m_editors[digit]); }

bool TFormDlgMemo::rowsValid() const
{
    for (int d = 0; d < 4; ++d) {
        TCVMemo* m = MemoML(d);
        m->SetMandatory(m->Mandatory());
        if (!m->Valid)
            return false;
    }
    return true;
}

// As for the edit, hidden rows are included, so the list has four entries in digit order.
void TFormDlgMemo::writeBack()
{
    QStringList versions;
    for (int d = 0; d < 4; ++d)
        versions.append(MemoML(d)->toPlainText());
    m_memo->SetVersions(versions);
}

void TFormDlgMemo::ShowForm(TCVMemo* host, const QKeyEvent* typed)
{
    TFormDlgMemo form(host);
    form.run(typed);
    emit host->OnExit();
}


void TFormDlgLang::retranslateUi() { RetranslateCaptions(this); }

void TFormDlgLang::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::controls
