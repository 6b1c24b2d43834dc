#include "core/table/Sylk.h"

#include "values/TextHelpers.h"

namespace corvan::table {

namespace {
QString cellText(QString s)
{
    // ';' is doubled inside a field; a quote stays, the value runs to the record's last one
    s.replace(QLatin1Char(';'), QStringLiteral(";;"));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s;
}
} // namespace

void SylkSheet::text(int row, int column, const QString& value)
{
    m_cells += QStringLiteral("C;Y%1;X%2;K\"").arg(row).arg(column) + cellText(value) + QStringLiteral("\"\r\n");
}

void SylkSheet::number(int row, int column, const QString& literal)
{
    m_cells += QStringLiteral("C;Y%1;X%2;K").arg(row).arg(column) + literal + QStringLiteral("\r\n");
}

QByteArray SylkSheet::bytes() const
{
    return ToWindows1252(QStringLiteral("ID;PCORVAN\r\n") + m_cells + QStringLiteral("E\r\n"));
}

} // namespace corvan::table
