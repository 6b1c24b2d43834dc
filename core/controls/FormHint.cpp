/*
 * Shows a help text in a small frameless window with tool tip colours, which ShowHintForm() runs
 * modally at a given position until it is closed.
 */
#include "core/controls/FormHint.h"
#include "core/controls/Captions.h"

#include "core/controls/CVLabel.h"

#include <QEvent>
#include <QToolButton>
#include <QToolTip>

namespace corvan::controls {

TFormHint::TFormHint(const QString& text, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("FormHint"));
    TrCaption(this, QT_TR_NOOP("Help"), tr, CaptionRole::WindowTitle);
    setFixedSize(235, 118);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QToolTip::palette().color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, QToolTip::palette().color(QPalette::ToolTipText));
    setPalette(pal);

    m_label = new TCVfcLabel(this);
    m_label->setObjectName(QStringLiteral("LblHint"));
    m_label->SetMultiLanguage(true);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    // The fixed 235 x 118 window leaves 8 pixels free at the left, right and bottom of the label:
    // 8 + 219 = 227 and 20 + 90 = 110. The top 20 pixels are kept for the button, which ends at 2
    // + 18 = 20.
    m_label->setGeometry(8, 20, 219, 90);
    m_label->SetCaption(text);

    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("BtnChiudi"));
    close->setText(QStringLiteral("x"));
    close->setAutoRaise(true);
    close->setGeometry(235 - 20, 2, 18, 18);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
}

void ShowHintForm(const QString& text, int left, int top)
{
    // The form lives on the stack and has no parent; exec() returns only after it closes, so the
    // caller waits.
    TFormHint form(text);
    form.move(left, top);
    form.exec();
}


void TFormHint::retranslateUi() { RetranslateCaptions(this); }

void TFormHint::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::controls
