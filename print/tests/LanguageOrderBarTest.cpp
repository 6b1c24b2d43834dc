// The order bar of the two languages that the bilingual prints share: shown only in a bilingual
// installation, Italian first at the start, a choice in the menu or from the form shown on the
// button, and the captions in the language of the interface.

#include "core/controls/Captions.h"
#include "i18n/Translations.h"
#include "print/LanguageOrderBar.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

using namespace corvan;

TEST(LanguageOrderBar, TheOrderChosenIsShownOnTheButtonAndGivesTheFirstLanguage)
{
    for (const bool bilingual : { false, true }) {
        SCOPED_TRACE(bilingual);
        QWidget form;
        const print::LanguageOrderBar bar = print::MakeLanguageOrderBar(&form, bilingual, "SpeedButton3");
        EXPECT_EQ(bar.bar->isHidden(), !bilingual);
        EXPECT_EQ(form.findChild<QToolButton*>(QStringLiteral("SpeedButton3")), bar.button);
        EXPECT_EQ(form.findChild<QMenu*>(QStringLiteral("PMBiLang")), bar.menu);
        EXPECT_TRUE(bar.italianFirst->isChecked());
        EXPECT_EQ(bar.FirstLanguage(), QLatin1Char('0'));
        EXPECT_EQ(bar.button->text(), QStringLiteral("Italiano/Tedesco"));

        // chosen in the menu, the items stay exclusive
        bar.germanFirst->trigger();
        EXPECT_FALSE(bar.italianFirst->isChecked());
        EXPECT_EQ(bar.FirstLanguage(), QLatin1Char('1'));
        EXPECT_EQ(bar.button->text(), QStringLiteral("Tedesco/Italiano"));
        // set by the form
        bar.SetGermanFirst(false);
        EXPECT_EQ(bar.FirstLanguage(), QLatin1Char('0'));
        EXPECT_EQ(bar.button->text(), QStringLiteral("Italiano/Tedesco"));
    }
}

TEST(LanguageOrderBar, ItsCaptionsSpeakTheInterfacesLanguage)
{
    if (TranslationsFolder().isEmpty())
        GTEST_SKIP() << "no compiled German translation";
    QWidget form;
    const print::LanguageOrderBar bar = print::MakeLanguageOrderBar(&form, true);
    struct Italian {
        ~Italian() { SwitchCaptionLanguage(QLatin1Char('0')); }
    } restore;
    SwitchCaptionLanguage(QLatin1Char('1'));
    RetranslateCaptions(&form);
    EXPECT_EQ(bar.italianFirst->text(), QStringLiteral("Italienisch/Deutsch"));
    EXPECT_EQ(bar.germanFirst->text(), QStringLiteral("Deutsch/Italienisch"));
    EXPECT_EQ(bar.button->text(), QStringLiteral("Italienisch/Deutsch"));
    SwitchCaptionLanguage(QLatin1Char('0'));
    RetranslateCaptions(&form);
    EXPECT_EQ(bar.button->text(), QStringLiteral("Italiano/Tedesco"));

    // a form without the bar answers Italian first and ignores the choice
    const print::LanguageOrderBar none;
    none.SetGermanFirst(true);
    EXPECT_EQ(none.FirstLanguage(), QLatin1Char('0'));
}
