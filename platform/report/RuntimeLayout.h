#pragma once
// Reports built in code from a query's columns: the catalogue reports and the table lists need no
// template. The layout is a landscape list: heading with the body's name, title and coat of arms,
// column captions, one line per row, a group per grouping with its count and sums, the totals, and
// for chart reports a chart fed by the rows' X, Y and DESLABEL fields.

#include "platform/report/ReportModel.h"
#include <QImage>
#include <vector>

namespace corvan::report {

struct RuntimeColumn {
    QString field, caption;
    int width = 100;            // hundredths of an inch
    QString formatCode;         // "I", "N2", "E2" ...
    bool totalled = false, hidden = false;
};

struct RuntimeGrouping {
    QString field, caption, formatCode;
    bool newPage = false;
};

struct RuntimeOptions {
    QString title;              // the report's title
    QString bodyName;           // GetNomeEnte()
    QString companyLine = QStringLiteral("Corvan - Servizi finanziari");
    QImage coatOfArms;
    QString pipeline = QStringLiteral("main");
    bool chart = false;         // a "GRAFICO" report
    QString chartKind = QStringLiteral("bar"); // bar, hbar, line, points, pie
    bool threeD = false;
    bool chartTotals = true;    // " Visualizza : " on "Totali": the chart's title starts with "Totali - "
};

// The display format of a column's or grouping's format code.
QString FormatoDaCodice(const QString& code);

std::shared_ptr<ReportDefinition> CreaReportRuntime(const std::vector<RuntimeColumn>& columns,
                                                    const std::vector<RuntimeGrouping>& groupings,
                                                    const RuntimeOptions& options);

} // namespace corvan::report
