/*
 * Builds and runs the program's modal message box. A request reaches the responder, which
 * constructs the box with the language order in force at that moment, runs it with exec and
 * returns the code that a button or reject handed to done. The constructor lays everything out at
 * fixed pixel positions and stretches the layout once for a long message; after that only the
 * details panel changes the height. The order provider and the responder are shared by the whole
 * process, so a provider has to be set before the first box whose text needs a language order.
 */
#include "core/forms/CVDialogs.h"

#include "values/MsgText.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace corvan::forms {

namespace {

// All positions are pixels in the unstretched box. The buttons end at 86 + 24 = 110, inside the
// upper panel's 115, and the details panel starts one pixel below that panel.
constexpr int ClientWidth = 379;
constexpr int UpperHeight = 115;
constexpr int DetailsTop = 116;
constexpr int DetailsHeight = 125;
constexpr int ButtonTop = 86;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 24;

std::function<QString()>& orderProvider()
{
    // Built at first use, so a provider can be set at any time, even during static initialisation.
    static std::function<QString()> provider;
    return provider;
}

struct Picture {
    const char* name;
    QStyle::StandardPixmap pixmap;
};

// For an icon without a picture it returns false and leaves out untouched. The caller's Picture is
// uninitialised, so its fields may be read only after a true result.
bool pictureOf(int icon, Picture& out)
{
    switch (icon) {
    case IconInfo: out = { "ImgInfo", QStyle::SP_MessageBoxInformation }; return true;
    case IconWarning: out = { "ImgWarning", QStyle::SP_MessageBoxWarning }; return true;
    case IconError: out = { "ImgError", QStyle::SP_MessageBoxCritical }; return true;
    case IconDel: out = { "ImgDel", QStyle::SP_TrashIcon }; return true;
    case IconException: out = { "ImgException", QStyle::SP_MessageBoxCritical }; return true;
    default: return false;
    }
}

class ModalResponder final : public IMsgResponder {
public:
    int answer(const MsgRequest& request) override
    {
        TFrmMsgDlg box(request, CurrentMsgLanguageOrder(), QApplication::activeWindow());
        return box.exec();
    }
};

} // namespace

TFrmMsgDlg::TFrmMsgDlg(const MsgRequest& request, const QString& languageOrder, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_buttons(request.buttons)
{
    setObjectName(QStringLiteral("FrmMsgDlg"));
    setModal(true);
    setWindowTitle(request.caption);

    m_upper = new QFrame(this);
    m_upper->setObjectName(QStringLiteral("PMessaggio"));
    m_upper->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_upper->setGeometry(0, 0, ClientWidth, UpperHeight);

    m_picture = new QLabel(m_upper);
    m_picture->setAlignment(Qt::AlignCenter);
    Picture pic;
    if (pictureOf(request.icon, pic)) {
        m_pictureName = QString::fromLatin1(pic.name);
        m_picture->setObjectName(m_pictureName);
        m_picture->setPixmap(style()->standardIcon(pic.pixmap, nullptr, this).pixmap(40, 40));
        m_picture->setGeometry(9, 10, 48, 50);
    } else {
        m_picture->hide();
    }

    // One split feeds both labels, so message and details come from the same language order.
    const MsgTextParts parts = SplitMessageText(request.text, languageOrder);
    m_message = new QLabel(parts.shownMessage(), m_upper);
    m_message->setObjectName(QStringLiteral("LblMessaggio"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Without this, a message holding something like "<b>" could be taken as rich text and lose
    // characters.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setGeometry(65, 8, 307, 53);

    // Created in tab order, so the focus starts on the first visible of Annulla, No, Si, Ok, Dettagli.
    auto makeButton = [this](const char* name, const QString& caption, int left) {
        auto* b = new QPushButton(caption, m_upper);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, ButtonTop, ButtonWidth, ButtonHeight);
        // QDialog would otherwise let Enter press a default button; here keyPressEvent decides by
        // focus alone.
        b->setAutoDefault(false);
        return b;
    };
    BtnAnnulla = makeButton("BtnAnnulla", tr("&Annulla"), 293);
    BtnNo = makeButton("BtnNo", tr("&No"), 208);
    BtnSi = makeButton("BtnSi", tr("&Sì"), 123);
    // The qualified names are the mask bits; the members of the same name hide them. A lone Ok
    // stands in the middle (150 + 40 = 190 of 379). Otherwise it takes the place of No, as
    // Dettagli takes that of Annulla, so a request uses one of each pair.
    BtnOk = makeButton("BtnOk", tr("&Ok"), m_buttons == corvan::BtnOk ? 150 : 208);
    BtnDettagli = makeButton("BtnDettagli", tr("&Dettagli >>"), 293);
    setTabOrder(BtnAnnulla, BtnNo);
    setTabOrder(BtnNo, BtnSi);
    setTabOrder(BtnSi, BtnOk);
    setTabOrder(BtnOk, BtnDettagli);

    // From here on the code asks isHidden, not isVisible, which would be false for every button
    // until the box itself is on screen.
    BtnSi->setVisible(m_buttons & corvan::BtnSi);
    BtnNo->setVisible(m_buttons & corvan::BtnNo);
    BtnAnnulla->setVisible(m_buttons & corvan::BtnAnnulla);
    BtnOk->setVisible(m_buttons & corvan::BtnOk);
    BtnDettagli->setVisible(m_buttons & corvan::BtnDettagli);

    connect(BtnSi, &QPushButton::clicked, this, [this] { done(ResultYes); });
    connect(BtnNo, &QPushButton::clicked, this, [this] { done(ResultNo); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { done(ResultCancel); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(ResultOk); });
    connect(BtnDettagli, &QPushButton::clicked, this, &TFrmMsgDlg::toggleDetails);

    m_details = new QFrame(this);
    m_details->setObjectName(QStringLiteral("PDettagli"));
    m_details->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_details->setGeometry(0, DetailsTop, ClientWidth, DetailsHeight);
    m_detailsLabel = new QLabel(parts.details, m_details);
    m_detailsLabel->setObjectName(QStringLiteral("LblDettagli"));
    m_detailsLabel->setWordWrap(true);
    m_detailsLabel->setTextFormat(Qt::PlainText);
    m_detailsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_detailsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_detailsLabel->setGeometry(6, 4, ClientWidth - 12, DetailsHeight - 8);
    m_details->hide();

    // A message longer than its three lines makes the box taller rather than being cut off.
    const int needed = m_message->heightForWidth(m_message->width());
    // With a label of 53 pixels, text needing 85 gives 32: the upper panel grows to 147, the
    // buttons move to 118 and the details to 148. Text needing 53 or less gives 0 and nothing
    // moves.
    m_extra = qMax(0, needed - m_message->height());
    if (m_extra > 0) {
        m_message->setFixedHeight(needed);
        m_upper->setFixedHeight(UpperHeight + m_extra);
        for (QPushButton* b : { BtnSi, BtnNo, BtnAnnulla, BtnOk, BtnDettagli })
            b->move(b->x(), ButtonTop + m_extra);
        m_details->move(0, DetailsTop + m_extra);
    }
    fitHeight();
}

QString TFrmMsgDlg::messageText() const { return m_message->text(); }
QString TFrmMsgDlg::detailsText() const { return m_detailsLabel->text(); }
bool TFrmMsgDlg::detailsShown() const { return !m_details->isHidden(); }
QString TFrmMsgDlg::pictureName() const { return m_pictureName; }

void TFrmMsgDlg::fitHeight()
{
    // Without extra height the box is 115 tall when closed and 116 + 125 = 241 when open.
    setFixedSize(ClientWidth, m_extra + (detailsShown() ? DetailsTop + DetailsHeight : UpperHeight));
}

void TFrmMsgDlg::toggleDetails()
{
    // The visibility has to change first, since fitHeight reads it.
    m_details->setVisible(!detailsShown());
    fitHeight();
}

void TFrmMsgDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    for (QPushButton* b : { BtnAnnulla, BtnNo, BtnSi, BtnOk, BtnDettagli }) {
        if (!b->isHidden()) {
            b->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Uses the size already set by fitHeight. A closed box on an area of 1920 by 1040 at the
        // origin goes to (959 - 189, 519 - 57) = (770, 462).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void TFrmMsgDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->parent() == m_upper && b->isVisible())
            b->click();
        // Returns even when no button was clicked, so QDialog does not go looking for a default
        // button.
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// No branch calls QDialog::reject, so exec returns one of the box's own answer codes.
void TFrmMsgDlg::reject()
{
    // Escape (or closing the window) means "no": Annulla, else No, else the lone Ok; a box whose only
    // answer is Si stays open.
    if (!BtnAnnulla->isHidden())
        done(ResultCancel);
    else if (!BtnNo->isHidden())
        done(ResultNo);
    else if (!BtnOk->isHidden())
        done(ResultOk);
}

void SetMsgLanguageOrderProvider(std::function<QString()> provider) { orderProvider() = std::move(provider); }

QString CurrentMsgLanguageOrder()
{
    // The provider is asked at every call, so a changed order applies from the next box on.
    return orderProvider() ? orderProvider()() : QString();
}

IMsgResponder* WidgetMsgResponder()
{
    // Lives until the program ends; callers get a plain pointer and must not delete it.
    static ModalResponder responder;
    return &responder;
}

void InstallWidgetMsgResponder() { SetMsgResponder(WidgetMsgResponder()); }

} // namespace corvan::forms
