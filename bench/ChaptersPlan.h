#pragma once
// A year of 5,000 plan chapters on a fresh body, for the benchmarks of what reads them: every chapter
// and article under two UEBs, the second under two centres (2,000 register rows), and the bare
// statement that reads rows to the end, the baseline beside each figure.

#include "bench/BenchTiming.h"
#include "bench/SessionBody.h"

#include <QDate>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <chrono>

namespace corvan::bench {

inline int Chapters = 5000; // --size

struct Plan : SessionBody {
    int year = QDate::currentDate().year();
    QString middle; // a chapter half-way through the year's list

    Plan()
    {
        QSqlDatabase db = body.connection();
        QSqlQuery codes(db);
        codes.exec(QStringLiteral("SELECT CODCDR FROM CFCENTRIRESPONSABILITA ORDER BY CODCDR"));
        QList<qint64> assignments;
        while (codes.next())
            assignments << codes.value(0).toLongLong();
        db.transaction();
        QSqlQuery reg(db), cap(db);
        reg.prepare(QStringLiteral("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES (?, ?, ?, ?, ?)"));
        cap.prepare(QStringLiteral("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODVOCE, CODCDR, STANZINI, FLCOPFPLUR) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"));
        // every chapter and article under two UEBs, the second under two centres: 2,000 register rows
        const char* const uebs[] = {"1010203", "1010302"};
        int n = 0;
        for (int c = 0; n < Chapters; ++c) {
            const QString app = c % 5 == 0 ? QStringLiteral("E") : QStringLiteral("S");
            const int number = 2000 + c / 2;
            const int art = 1 + c % 2;
            reg.addBindValue(app);
            reg.addBindValue(number);
            reg.addBindValue(art);
            reg.addBindValue(app + QString::number(number).rightJustified(8, QLatin1Char('0')) + QString::number(art).rightJustified(3, QLatin1Char('0')));
            reg.addBindValue(QStringLiteral("Capitolo %1/%2‡Kapitel %1/%2").arg(number).arg(art));
            reg.exec();
            for (int u = 0; u < 3 && n < Chapters; ++u, ++n) {
                cap.addBindValue(100000 + n);
                cap.addBindValue(year);
                cap.addBindValue(app);
                cap.addBindValue(number);
                cap.addBindValue(art);
                cap.addBindValue(QString::fromLatin1(uebs[u == 0 ? 0 : 1]));
                cap.addBindValue(u == 0 ? QStringLiteral("301") : QStringLiteral("201"));
                cap.addBindValue(assignments.at((c + u) % assignments.size()));
                cap.addBindValue(qint64(100000 + n));
                cap.exec();
            }
        }
        db.commit();
        QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
        QSqlQuery m(db);
        m.prepare(QStringLiteral("SELECT IDCAPITOLO FROM CFCAPITOLIPEG WHERE ESER = ? AND APP = 'S' ORDER BY CAP, ART, UEB"));
        m.addBindValue(year);
        m.exec();
        for (int i = 0; m.next(); ++i)
            if (i == Chapters * 4 / 10)
                middle = m.value(0).toString();
    }
};

inline Plan& plan()
{
    static Plan p;
    return p;
}

// Reads the statement's rows to the end on the plan's connection.
inline double bareMs(const QString& sql, const QVariantList& values)
{
    return TimedMs([&] { ReadRows(plan().body.connection(), sql, values); });
}

} // namespace corvan::bench
