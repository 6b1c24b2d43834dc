/*
 * Adapts a report preview window: the title is translated for every preview, while the paging
 * controls are hidden only when a chart is selected. Whether one is selected comes from a callback
 * kept in a single static slot, which SetCatalogueChartQuery fills and BeforePreview asks at each
 * call. The controls are found by walking the window's child widgets and testing their dynamic
 * properties.
 */
#include "print/HidePrintButtonPlugin.h"

#include "i18n/Translations.h"
#include "print/PrintClass.h"
#include "platform/report/ReportPreview.h"

#include <QLineEdit>
#include <QWidget>

namespace corvan::print {

namespace {
std::function<bool()>& chartQuery()
{
    static std::function<bool()> q;
    return q;
}

bool hasTag(QWidget* w, int tag)
{
    // An unset property converts to 0, so isValid keeps untagged widgets from matching tag 0.
    const QVariant v = w->property("tag");
    return v.isValid() && v.toInt() == tag;
}
} // namespace

QWidget* FindControl(QWidget* parent, const std::function<bool(QWidget*)>& match)
{
    for (QObject* o : parent->children()) {
        // Layouts and other children that are not widgets are skipped; parent itself is not
        // tested.
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            continue;
        if (match(w))
            return w;
        if (QWidget* found = FindControl(w, match))
            return found;
    }
    return nullptr;
}

void TmyPreviewPlugIn::SetCatalogueChartQuery(std::function<bool()> isChartSelected) { chartQuery() = std::move(isChartSelected); }

bool TmyPreviewPlugIn::CatalogueChartSelected()
{
    // Calling an empty std::function would throw, so no callback counts as no chart.
    const auto& q = chartQuery();
    return q && q();
}

void TmyPreviewPlugIn::BeforePreview(report::ReportPreview& preview)
{
    // the window names the report in the language of the captions, whichever language it prints in
    preview.setWindowTitle(ReportTitleInLanguage(preview.windowTitle(), CaptionLanguage()));
    if (!CatalogueChartSelected())
        return;
    QWidget* prior = FindControl(&preview, [](QWidget* w) { return hasTag(w, 6); });
    if (!prior)
        throw std::runtime_error("TmyPreviewPlugIn.BeforePreview: Unable to find prior button.");
    prior->hide();
    QWidget* last = FindControl(&preview, [](QWidget* w) { return hasTag(w, 8); });
    if (!last)
        throw std::runtime_error("TmyPreviewPlugIn.BeforePreview: Unable to find last button.");
    last->hide();
    QWidget* box = FindControl(&preview, [](QWidget* w) {
        return qobject_cast<QLineEdit*>(w) && w->property("editMask").toString() == QLatin1String("99999;0; ");
    });
    if (!box)
        throw std::runtime_error("TmyPreviewPlugIn.BeforePreview: Unable to find Mask Page Number.");
    box->hide();
}

void RegisterPreviewPlugIn() { report::registerPreviewPlugin(std::make_shared<TmyPreviewPlugIn>()); }

void UnregisterPreviewPlugIn()
{
    // Only this plug-in is withdrawn; one of another type registered since stays in place.
    if (std::dynamic_pointer_cast<TmyPreviewPlugIn>(report::previewPlugin()))
        report::registerPreviewPlugin(nullptr);
}

} // namespace corvan::print
