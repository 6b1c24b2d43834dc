#pragma once
// The order of the two languages of a bilingual print: a tool bar whose button pops up PMBiLang with
// the radio items "Italiano/Tedesco" (checked at the start) and "Tedesco/Italiano"; the button shows
// the order chosen. Shown in a bilingual installation only.

#include <QChar>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace corvan::print {

struct LanguageOrderBar {
    QToolBar* bar = nullptr;
    QMenu* menu = nullptr;
    QToolButton* button = nullptr;
    QAction *italianFirst = nullptr, *germanFirst = nullptr;

    // Checks the order and shows it on the button, as a choice in the menu would (nothing without a bar).
    void SetGermanFirst(bool on) const;
    // '1' when German comes first, '0' otherwise.
    QChar FirstLanguage() const;
};

// The bar, its menu and items with their object names (ToolBarLang, PMBiLang, ItalianoTedesco,
// TedescoItaliano) and the button named `buttonName`; `bilingual` shows the bar.
LanguageOrderBar MakeLanguageOrderBar(QWidget* parent, bool bilingual, const char* buttonName = "BtnBiLang");

} // namespace corvan::print
