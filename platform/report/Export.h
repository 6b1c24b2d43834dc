#pragma once
// Exports of a laid-out report to other programs' formats. HTML keeps the pages as they look;
// RTF keeps the texts in their lines and columns; XLSX puts each printed line in a row and each
// column of the layout in a column, numbers as numbers.

#include "platform/report/Document.h"
#include <QString>

namespace corvan::report {

bool exportHtml(const Document& doc, const QString& path, QString* error = nullptr);
bool exportRtf(const Document& doc, const QString& path, QString* error = nullptr);
bool exportXlsx(const Document& doc, const QString& path, QString* error = nullptr);

} // namespace corvan::report
