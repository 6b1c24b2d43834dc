#pragma once
// The months and quarters of the VAT prints: a period of a year, the body's periodicity and the mask of
// the periods a kind of print may take.

#include <QChar>
#include <QList>
#include <QString>
#include <QVariantList>

namespace corvan::db {

class SqlRunner;

struct Period {
    QChar kind;  // 'M' or 'T'
    int number;  // 1-12 or 1-4
    QString from, to; // ISO, the end excluded
    int firstMonth, lastMonth;
};

int PeriodCount(QChar kind);

Period MakePeriod(QChar kind, int year, int number);

// The name of a month ("Gennaio") or a quarter ("1° Trimestre"), Italian and German as one
// multi-language value.
QString PeriodName(QChar kind, int number);

// The body's settlement periodicity (option FLLIQIVA), else that of the first register given, else monthly.
QChar Periodicity(SqlRunner& sql, const QVariantList& registers);

// "1" for each period the print type may take: a trial the periods after the last definitive one, a
// definitive print the one after it, a reprint the definitive ones.
QString Mask(const QList<int>& definitive, QChar periodicity, const QString& type);

} // namespace corvan::db
