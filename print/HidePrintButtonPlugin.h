#pragma once
// The program's preview plug-in: a chart report of the catalogue prints as one page, so its preview
// hides the prior-page and last-page buttons and the page-number box. Every other preview keeps its
// full navigation.

#include "platform/report/ReportPreview.h"

#include <functional>
#include <stdexcept>

namespace corvan::print {

class TmyPreviewPlugIn : public report::PreviewPlugin {
public:
    void beforePreview(report::ReportPreview& preview) override { BeforePreview(preview); }
    // Throws std::runtime_error naming the control it could not find; what it hid before stays hidden.
    void BeforePreview(report::ReportPreview& preview);

    // The catalogue runner tells while it exists whether the report selected in its tree is a chart
    // ("GRAFICO"); empty when no runner exists.
    static void SetCatalogueChartQuery(std::function<bool()> isChartSelected);
    static bool CatalogueChartSelected();
};

// Registers the plug-in for every preview window (start-up); Unregister withdraws it.
void RegisterPreviewPlugIn();
void UnregisterPreviewPlugIn();

// Depth first over the children in their order: the first that matches, searching inside each child
// that does not match before going on with the next.
QWidget* FindControl(QWidget* parent, const std::function<bool(QWidget*)>& match);

} // namespace corvan::print
