#pragma once
// What the benchmarks share: the clock, the bare read of a statement's rows (the baseline beside
// each figure), the read of a list as the forms' data sets read it, and the time a piece of work takes.

#include "database/engine/Rows.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace corvan::bench {

using Clock = std::chrono::steady_clock;

inline double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Reads the statement's rows on `db`, to the end or up to `limit`; the number read.
inline int ReadRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}, int limit = -1)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.exec();
    int rows = 0;
    while ((limit < 0 || rows < limit) && q.next())
        ++rows;
    benchmark::DoNotOptimize(rows);
    return rows;
}

// Reads the statement's rows on `db` as a list does (the first block of `block` rows, the rest as it
// is scrolled), to the end or up to `limit`; the number read.
inline int ReadListRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}, int limit = -1, int block = 100)
{
    auto rows = db::OpenRows(db, sql, values, block);
    int read = 0;
    while ((limit < 0 || read < limit) && rows->next())
        ++read;
    benchmark::DoNotOptimize(read);
    return read;
}

inline double TimedMs(const std::function<void()>& f)
{
    const auto t0 = Clock::now();
    f();
    return millis(Clock::now() - t0);
}

} // namespace corvan::bench
