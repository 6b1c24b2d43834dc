/*
 * Turns component and band kinds into fixed words and finds bands, groups and components inside a
 * report definition. Component lookup goes down through bands and sub-reports by two functions
 * that call each other, and the first match wins. The lookups hand out pointers into the
 * definition's own storage, so adding to the vectors that hold the items can make them dangle.
 */
#include "platform/report/ReportModel.h"

namespace corvan::report {

QString componentKindName(ComponentKind k)
{
    switch (k) {
    case ComponentKind::Label: return QStringLiteral("label");
    case ComponentKind::Field: return QStringLiteral("field");
    case ComponentKind::Calc: return QStringLiteral("calc");
    case ComponentKind::Memo: return QStringLiteral("memo");
    case ComponentKind::Image: return QStringLiteral("image");
    case ComponentKind::Line: return QStringLiteral("line");
    case ComponentKind::Shape: return QStringLiteral("shape");
    case ComponentKind::Barcode: return QStringLiteral("barcode");
    case ComponentKind::CheckBox: return QStringLiteral("checkbox");
    case ComponentKind::Chart: return QStringLiteral("chart");
    case ComponentKind::PageNumber: return QStringLiteral("pagenumber");
    case ComponentKind::SubReport: return QStringLiteral("subreport");
    }
    return {};
}

QString bandKindName(BandKind k)
{
    switch (k) {
    case BandKind::Title: return QStringLiteral("title");
    case BandKind::PageHeader: return QStringLiteral("pageHeader");
    case BandKind::GroupHeader: return QStringLiteral("header");
    case BandKind::GroupFooter: return QStringLiteral("footer");
    case BandKind::Detail: return QStringLiteral("detail");
    case BandKind::Summary: return QStringLiteral("summary");
    case BandKind::PageFooter: return QStringLiteral("pageFooter");
    }
    return {};
}

// The header of group Gruppo1 becomes "group Gruppo1 header". Both values go into one arg() call,
// so a "%2" inside a group name is not replaced again.
QString Band::displayName() const
{
    if (kind == BandKind::GroupHeader || kind == BandKind::GroupFooter)
        return QStringLiteral("group %1 %2").arg(group, bandKindName(kind));
    return bandKindName(kind);
}

Component* Band::component(const QString& name)
{
    for (auto& c : components) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
        // A sub-report is searched right after the component that holds it, before the components
        // that follow.
        if (c.sub)
            if (auto* f = c.sub->component(name))
                return f;
    }
    return nullptr;
}

// An existing band comes back unchanged; a missing one is created with its kind set and the
// model's default height of 5 mm.
Band& ReportDefinition::band(BandKind k)
{
    std::optional<Band>* b = nullptr;
    switch (k) {
    case BandKind::Title: b = &titleBand; break;
    case BandKind::PageHeader: b = &pageHeader; break;
    case BandKind::Summary: b = &summary; break;
    case BandKind::PageFooter: b = &pageFooter; break;
    default: b = &detail; break;
    }
    if (!*b) { Band nb; nb.kind = k; *b = nb; }
    return **b;
}

Group* ReportDefinition::group(const QString& name)
{
    for (auto& g : groups)
        if (g.name.compare(name, Qt::CaseInsensitive) == 0)
            return &g;
    return nullptr;
}

// Bands come in page order: with groups A and B, outermost first, A header, B header, detail, B
// footer, A footer. Missing bands are left out.
std::vector<Band*> ReportDefinition::allBands()
{
    std::vector<Band*> out;
    if (titleBand) out.push_back(&*titleBand);
    if (pageHeader) out.push_back(&*pageHeader);
    for (auto& g : groups) out.push_back(&g.header);
    if (detail) out.push_back(&*detail);
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) out.push_back(&it->footer);
    if (summary) out.push_back(&*summary);
    if (pageFooter) out.push_back(&*pageFooter);
    return out;
}

Component* ReportDefinition::component(const QString& name)
{
    for (Band* b : allBands())
        if (auto* c = b->component(name))
            return c;
    return nullptr;
}

} // namespace corvan::report
