/*
 * Builds the language-order chooser of a print form and keeps the checked menu item and the action
 * shown on the button in step. A choice in the menu reaches the button through the group's
 * triggered signal, while SetGermanFirst sets both by itself. The struct holds plain pointers; the
 * Qt parents own the objects.
 */
#include "print/LanguageOrderBar.h"

#include "core/controls/Captions.h"

#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace corvan::print {

namespace {
constexpr const char* kContext = "corvan::print::LanguageOrderBar";
}

LanguageOrderBar MakeLanguageOrderBar(QWidget* parent, bool bilingual, const char* buttonName)
{
    LanguageOrderBar b;
    b.bar = new QToolBar(parent);
    b.bar->setObjectName(QStringLiteral("ToolBarLang"));
    b.menu = new QMenu(parent);
    b.menu->setObjectName(QStringLiteral("PMBiLang"));
    auto* order = new QActionGroup(b.menu);
    b.italianFirst = TrCaptionIn(b.menu->addAction(QString()), QT_TRANSLATE_NOOP("corvan::print::LanguageOrderBar", "Italiano/Tedesco"), kContext);
    b.germanFirst = TrCaptionIn(b.menu->addAction(QString()), QT_TRANSLATE_NOOP("corvan::print::LanguageOrderBar", "Tedesco/Italiano"), kContext);
    b.italianFirst->setObjectName(QStringLiteral("ItalianoTedesco"));
    b.germanFirst->setObjectName(QStringLiteral("TedescoItaliano"));
    // Checkable has to come before the setChecked below, which does nothing on an action that is
    // not checkable.
    for (QAction* a : { b.italianFirst, b.germanFirst }) {
        a->setCheckable(true);
        order->addAction(a);
    }
    b.italianFirst->setChecked(true);
    b.button = new QToolButton(b.bar);
    b.button->setObjectName(QString::fromLatin1(buttonName));
    b.button->setDefaultAction(b.italianFirst);
    b.button->setMenu(b.menu);
    b.button->setPopupMode(QToolButton::InstantPopup);
    // The lambda copies the pointer because b is a local that is returned by value.
    QToolButton* button = b.button;
    QObject::connect(order, &QActionGroup::triggered, button, [button](QAction* a) { button->setDefaultAction(a); });
    b.bar->addWidget(b.button);
    b.bar->setVisible(bilingual);
    return b;
}

void LanguageOrderBar::SetGermanFirst(bool on) const
{
    QAction* a = on ? germanFirst : italianFirst;
    if (!a)
        return; // the form has no bar
    a->setChecked(true);
    // setChecked does not emit the group's triggered signal, so the button is updated here.
    button->setDefaultAction(a);
}

QChar LanguageOrderBar::FirstLanguage() const { return germanFirst && germanFirst->isChecked() ? QLatin1Char('1') : QLatin1Char('0'); }

} // namespace corvan::print
