// The chart preview: only a chart chosen in the catalogue runner loses the page navigation.

#include "print/HidePrintButtonPlugin.h"

#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::print;
using namespace corvan::report;

namespace {

// The two pages are default-built and carry no content; the tests look only at the preview's
// controls.
std::shared_ptr<Document> twoPages()
{
    auto d = std::make_shared<Document>();
    d->pages.resize(2);
    return d;
}

// Asks isHidden and not isVisible, because the preview itself is not shown here and isVisible
// would be false for its children whatever the plug-in did. A control that is not found counts as
// not shown.
bool shown(ReportPreview& p, int tag)
{
    QWidget* w = FindControl(&p, [tag](QWidget* c) { return c->property("tag").isValid() && c->property("tag").toInt() == tag; });
    return w && !w->isHidden();
}

// The page box is recognised by its edit mask, where the buttons are found by tag.
bool pageBoxShown(ReportPreview& p)
{
    QWidget* w = FindControl(&p, [](QWidget* c) { return c->property("editMask").toString() == QLatin1String("99999;0; "); });
    return w && !w->isHidden();
}

class PreviewPlugIn : public ::testing::Test {
protected:
    // The chart query and the registered plug-in outlive a test, so both are withdrawn here;
    // otherwise the next test would start with the catalogue state of this one.
    void TearDown() override { TmyPreviewPlugIn::SetCatalogueChartQuery({}); UnregisterPreviewPlugIn(); }
};

TEST_F(PreviewPlugIn, HidesPriorLastAndPageBoxOnlyForACatalogueChart)
{
    struct Case { const char* what; bool runner; bool chart; bool hidden; };
    const Case cases[] = {
        {"no catalogue runner", false, false, false},
        {"ordinary catalogue report", true, false, false},
        {"chart of the catalogue", true, true, true},
    };
    for (const Case& c : cases) {
        if (c.runner)
            TmyPreviewPlugIn::SetCatalogueChartQuery([chart = c.chart] { return chart; });
        else
            TmyPreviewPlugIn::SetCatalogueChartQuery({});
        ReportPreview preview(twoPages());
        TmyPreviewPlugIn plugin;
        plugin.beforePreview(preview);
        EXPECT_EQ(shown(preview, 6), !c.hidden) << c.what;
        EXPECT_EQ(shown(preview, 8), !c.hidden) << c.what;
        EXPECT_EQ(pageBoxShown(preview), !c.hidden) << c.what;
        EXPECT_TRUE(shown(preview, 5)) << c.what; // first and next stay
        EXPECT_TRUE(shown(preview, 7)) << c.what;
    }
}

TEST_F(PreviewPlugIn, MissingControlIsReportedAndEarlierOnesStayHidden)
{
    TmyPreviewPlugIn::SetCatalogueChartQuery([] { return true; });
    ReportPreview preview(twoPages());
    QWidget* last = FindControl(&preview, [](QWidget* c) { return c->property("tag").toInt() == 8; });
    ASSERT_NE(last, nullptr);
    // With its tag changed to 0 the button still exists, but a search for tag 8 finds nothing.
    last->setProperty("tag", 0);
    TmyPreviewPlugIn plugin;
    try {
        plugin.BeforePreview(preview);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "TmyPreviewPlugIn.BeforePreview: Unable to find last button.");
    }
    // Tag 6 is hidden before tag 8 is looked for, and the error does not bring it back.
    EXPECT_FALSE(shown(preview, 6));
}

TEST_F(PreviewPlugIn, RegistrationReplacesAndWithdraws)
{
    RegisterPreviewPlugIn();
    EXPECT_TRUE(std::dynamic_pointer_cast<TmyPreviewPlugIn>(previewPlugin()));
    UnregisterPreviewPlugIn();
    EXPECT_FALSE(previewPlugin());
}

} // namespace
