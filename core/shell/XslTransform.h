#pragma once
// An XML file shown through its XSL stylesheet: the transformation into a file (an HTML page) that the
// desktop then opens. The stylesheet may read files but never write any or reach the network.

#include <QString>

namespace corvan {

// Writes `stylesheet` applied to the XML file `xml` into `output`. False with the reason in `error`
// (when given) if a file cannot be read or parsed, the transformation fails or the result cannot be
// written; no partial output is left behind then.
bool TransformXmlFile(const QString& xml, const QString& stylesheet, const QString& output, QString* error = nullptr);

} // namespace corvan
