#pragma once
// The baseline of a treasury-file bench: the engine stages the lines with one bare INSERT … SELECT,
// reads them back in order and writes them to a file with CR LF, as plainly as it can be done.

#include "bench/BenchTiming.h"
#include "database/engine/Sql.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace corvan::bench {

// `insert` stages the lines under session 0; `values` are its bound values. The staging is removed
// after the timing.
inline double BareStagedFileMs(QSqlDatabase db, const QString& insert, const QVariantList& values, const QString& path)
{
    const double ms = TimedMs([&] {
        db.transaction();
        QSqlQuery q(db);
        q.prepare(insert);
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.exec();
        db.commit();
        QSqlQuery read(db);
        read.setForwardOnly(true);
        read.exec(QStringLiteral("SELECT TRACCIATO FROM CTTRACCIATI WHERE CODSES = 0 ORDER BY NUM"));
        QByteArray bytes;
        while (read.next())
            bytes += read.value(0).toString().toLatin1() + "\r\n";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
    });
    db::SqlRunner(db).exec(QStringLiteral("DELETE FROM CTTRACCIATI WHERE CODSES = 0"));
    return ms;
}

} // namespace corvan::bench
