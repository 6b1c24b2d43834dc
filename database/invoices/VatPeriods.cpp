/*
 * Turns the number of a month or quarter into dates, a two-language name and a mask of the periods
 * a print may take. One letter, the periodicity, drives all of this: 'T' means quarters and other
 * letters are handled as months. The database is read only to find that letter; the rest is
 * calculated from the arguments, so callers must pass the same letter throughout.
 */
#include "database/invoices/VatPeriods.h"

#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

#include <QDate>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

} // namespace

int PeriodCount(QChar kind) { return kind == QLatin1Char('T') ? 4 : 12; }

Period MakePeriod(QChar kind, int year, int number)
{
    // The number is not checked here; callers hold it to 1..PeriodCount first. Quarter 2 gives
    // months 4 to 6, from 1 April up to 1 July excluded; quarter 4 ends on 1 January of the next
    // year.
    Period p{kind, number, {}, {}, 0, 0};
    p.firstMonth = kind == QLatin1Char('T') ? 3 * number - 2 : number;
    p.lastMonth = kind == QLatin1Char('T') ? 3 * number : number;
    p.from = QDate(year, p.firstMonth, 1).toString(Qt::ISODate);
    p.to = QDate(year, p.lastMonth, 1).addMonths(1).toString(Qt::ISODate);
    return p;
}

QString PeriodName(QChar kind, int number)
{
    static const char* const months[][2] = {{"Gennaio", "Januar"},   {"Febbraio", "Februar"}, {"Marzo", "März"},         {"Aprile", "April"},
                                            {"Maggio", "Mai"},       {"Giugno", "Juni"},      {"Luglio", "Juli"},        {"Agosto", "August"},
                                            {"Settembre", "September"}, {"Ottobre", "Oktober"}, {"Novembre", "November"}, {"Dicembre", "Dezember"}};
    if (number < 1 || number > PeriodCount(kind))
        return QString();
    if (kind == QLatin1Char('T'))
        return S("%1° Trimestre").arg(number) + LangSeparator + S("%1. Quartal").arg(number);
    return S(months[number - 1][0]) + LangSeparator + S(months[number - 1][1]);
}

QChar Periodicity(SqlRunner& sql, const QVariantList& registers)
{
    // An option that is neither M nor T falls through to the registers, as does a database without
    // the option table.
    if (FindTable(S("CFOPZIONI"))) {
        const QString o = sql.scalar(S("SELECT MAX(OPZIONE) FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'FLLIQIVA'")).toString().trimmed().toUpper();
        if (o == QLatin1String("M") || o == QLatin1String("T"))
            return o.at(0);
    }
    for (const QVariant& r : registers)
        if (!r.isNull()) {
            const QString f = sql.scalar(S("SELECT FLPERIODO FROM CIREGIVA WHERE IDREGIVA = ?"), {r}).toString().trimmed().toUpper();
            if (f == QLatin1String("M") || f == QLatin1String("T"))
                return f.at(0);
        }
    return QLatin1Char('M');
}

QString Mask(const QList<int>& definitive, QChar periodicity, const QString& type)
{
    // The list must be ascending, since its last element stands for the latest definitive period.
    // With quarters 1 and 2 definitive, P gives 0011, B gives 0010 and R gives 1100.
    const int last = definitive.isEmpty() ? 0 : definitive.last();
    QString mask;
    for (int i = 1; i <= PeriodCount(periodicity); ++i) {
        bool on = false;
        if (type == QLatin1String("P"))
            on = i > last;
        else if (type == QLatin1String("B"))
            on = i == last + 1;
        else if (type == QLatin1String("R"))
            on = definitive.contains(i);
        mask += on ? QLatin1Char('1') : QLatin1Char('0');
    }
    return mask;
}

} // namespace corvan::db
