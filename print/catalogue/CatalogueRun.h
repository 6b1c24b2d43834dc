#pragma once
// One run of a catalogue report without its window: the statement is expanded, run read-only, its
// rows ordered and laid out by the run-time layout of the report engine.

#include "platform/report/Document.h"
#include "print/catalogue/CatalogueQuery.h"
#include "print/catalogue/DefinitionReader.h"

#include <QImage>
#include <QSqlDatabase>
#include <memory>

namespace corvan::catalogue {

struct CatalogueReportRun {
    bool ok = false;
    bool empty = false;      // the query ran and gave no rows ("Report Vuoto")
    QString message;         // why it failed
    QString sql;             // the statement that ran
    CatalogueRows rows;
    std::shared_ptr<corvan::report::Document> document;
};

struct CatalogueRunOptions {
    QString title;           // DESQUERY
    QString bodyName;        // GetNomeEnte()
    bool chart = false;      // heading type "GRAFICO"
    bool chartTotals = false; // "Totali" chosen
    QString chartKind = QStringLiteral("bar");
    bool threeD = true;
    QImage coatOfArms;
    int timeoutMs = DefaultCatalogueTimeoutMs;
};

// Expands and runs the statement and orders its rows by the definition's order fields.
CatalogueReportRun PreparaEApriQuery(QSqlDatabase db, const QString& notSql, const DefinizioneReport& def,
    const QString& values, const CatalogueRunOptions& options);

// Runs an expanded statement read-only and orders its rows.
CatalogueReportRun ApriQueryCatalogo(QSqlDatabase db, const QString& sql, const DefinizioneReport& def,
    int timeoutMs = DefaultCatalogueTimeoutMs);

// Lays the rows of an opened run out into pages (nothing for a failed or empty run).
CatalogueReportRun LayoutCatalogueRows(CatalogueReportRun run, const DefinizioneReport& def, const CatalogueRunOptions& options);

// The above, then the report laid out into pages.
CatalogueReportRun EseguiReportCatalogo(QSqlDatabase db, const QString& notSql, const DefinizioneReport& def,
    const QString& values, const CatalogueRunOptions& options);

} // namespace corvan::catalogue
