/*
 * Takes a report definition from its statement to laid-out pages. EseguiReportCatalogo chains the
 * steps: the text is expanded with the parameter values, run, sorted in memory by the definition's
 * order fields, then fed through a memory pipeline to the report runner. One CatalogueReportRun
 * travels through them with ok, empty and message, and the layout hands a failed or empty run back
 * untouched. Opening and layout can also be called apart, in that order and with the same
 * definition, because columns are matched to it by upper-case name.
 */
#include "print/catalogue/CatalogueRun.h"

#include "platform/report/Pipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/RuntimeLayout.h"
#include "print/catalogue/PkPagStampe.h"

#include <QCoreApplication>
#include <QDate>
#include <algorithm>

namespace corvan::catalogue {
namespace {

using corvan::report::Value;
using corvan::report::ValueType;

// Integers count as cents when the column is an amount: 1250 is then 12.50, otherwise the number
// 1250. Doubles ignore the flag, and types not listed, dates among them, go on as text.
Value ToValue(const QVariant& v, bool amount)
{
    if (v.isNull() || !v.isValid())
        return Value();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        if (amount)
            return Value(corvan::Amount::fromCents(v.toLongLong()));
        return Value(std::int64_t(v.toLongLong()));
    case QMetaType::Double:
        return Value(v.toDouble());
    default:
        break;
    }
    return Value(v.toString());
}

} // namespace

CatalogueReportRun PreparaEApriQuery(QSqlDatabase db, const QString& notSql, const DefinizioneReport& def,
    const QString& values, const CatalogueRunOptions& options)
{
    CatalogueReportRun run;
    const EspansioneSQL exp = EspandiSQL(notSql, values, QStringLiteral("0"),
        options.chart && options.chartTotals ? QStringLiteral("S") : QStringLiteral("N"), false);
    // Only result 1 gives a statement to run; otherwise no query is made, and an empty expansion
    // message is replaced by a general one.
    if (exp.result != 1) {
        run.message = exp.message.isEmpty()
            ? QCoreApplication::translate("corvan::catalogue::CatalogueRun", "La query del report non può essere preparata con i valori indicati.")
            : exp.message.trimmed();
        return run;
    }
    return ApriQueryCatalogo(db, exp.sql, def, options.timeoutMs);
}

CatalogueReportRun ApriQueryCatalogo(QSqlDatabase db, const QString& sql, const DefinizioneReport& def, int timeoutMs)
{
    CatalogueReportRun run;
    run.sql = sql;
    run.rows = RunCatalogueQuery(db, sql, timeoutMs);
    if (!run.rows.ok) {
        run.message = run.rows.message;
        return run;
    }
    // Ordered by the order fields, as the stored text lists them.
    std::vector<int> keys;
    // Names that are not among the result columns are skipped, so an unknown order field does not
    // fail the run. The first field found is the main key and later ones break ties.
    for (const QString& f : def.orderFields) {
        const int i = int(run.rows.columns.indexOf(f.toUpper()));
        if (i >= 0)
            keys.push_back(i);
    }
    if (!keys.empty()) {
        // Stable, so rows equal on all keys keep the order the database gave them. Amounts are
        // compared as plain integers, since cents sort the same way.
        std::stable_sort(run.rows.rows.begin(), run.rows.rows.end(), [&](const QVariantList& a, const QVariantList& b) {
            for (int k : keys) {
                const int c = Value::compare(ToValue(a[k], false), ToValue(b[k], false));
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    }
    run.empty = run.rows.rows.empty();
    run.ok = true;
    return run;
}

CatalogueReportRun EseguiReportCatalogo(QSqlDatabase db, const QString& notSql, const DefinizioneReport& def,
    const QString& values, const CatalogueRunOptions& options)
{
    return LayoutCatalogueRows(PreparaEApriQuery(db, notSql, def, values, options), def, options);
}

CatalogueReportRun LayoutCatalogueRows(CatalogueReportRun run, const DefinizioneReport& def, const CatalogueRunOptions& options)
{
    if (!run.ok || run.empty)
        return run;

    // An upper-case E at the start of the format code marks an amount column, as in "E2"; ToValue
    // then reads its integers as cents.
    std::vector<bool> amount(size_t(run.rows.columns.size()), false);
    for (const TGroupFieldsRec& c : def.columns) {
        const qsizetype i = run.rows.columns.indexOf(c.fieldName.toUpper());
        if (i >= 0 && c.formatCode.startsWith(QLatin1Char('E')))
            amount[size_t(i)] = true;
    }
    std::vector<std::vector<Value>> values2;
    values2.reserve(run.rows.rows.size());
    std::vector<ValueType> types(size_t(run.rows.columns.size()), ValueType::Null);
    for (const QVariantList& r : run.rows.rows) {
        std::vector<Value> row;
        for (int i = 0; i < r.size(); ++i) {
            row.push_back(ToValue(r[i], amount[size_t(i)]));
            // The first value that is not null fixes the column's type: null, null, 5 gives an
            // integer column. A column of nulls alone becomes text below.
            if (types[size_t(i)] == ValueType::Null)
                types[size_t(i)] = row.back().type();
        }
        values2.push_back(std::move(row));
    }
    std::vector<corvan::report::MemoryPipeline::Field> fields;
    for (int i = 0; i < run.rows.columns.size(); ++i)
        fields.push_back({ run.rows.columns[i],
            types[size_t(i)] == ValueType::Null ? ValueType::Text : types[size_t(i)] });
    // The runner gets a bare pointer to this pipeline, so it has to live until run() has returned.
    corvan::report::MemoryPipeline pipe(QStringLiteral("main"), fields);
    for (auto& r : values2)
        pipe.addRow(std::move(r));

    std::vector<corvan::report::RuntimeColumn> cols;
    for (const TGroupFieldsRec& c : def.columns)
        cols.push_back({ c.fieldName.toUpper(), c.caption, c.width, c.formatCode, c.option, c.hidden });
    std::vector<corvan::report::RuntimeGrouping> groups;
    for (const TGroupFieldsRec& g : def.groupings)
        if (!g.fieldName.isEmpty())
            groups.push_back({ g.fieldName.toUpper(), g.caption, g.formatCode, g.option });
    corvan::report::RuntimeOptions ro;
    ro.title = options.title;
    ro.bodyName = options.bodyName;
    ro.chart = options.chart;
    ro.chartTotals = options.chartTotals;
    ro.chartKind = options.chartKind;
    ro.threeD = options.threeD;
    ro.coatOfArms = options.coatOfArms;
    corvan::report::ReportRunner runner(corvan::report::CreaReportRuntime(cols, groups, ro));
    runner.setPipeline(&pipe);
    const corvan::report::RunResult res = runner.run();
    if (!res) {
        run.ok = false;
        run.message = res.error;
        return run;
    }
    run.document = res.document;
    return run;
}

} // namespace corvan::catalogue
