#pragma once

#include <QByteArray>
#include <QString>

namespace corvan::table {

// A SYLK sheet as spreadsheet programs read it: records in Windows-1252, rows and columns from 1.
class SylkSheet {
public:
    void text(int row, int column, const QString& value);
    // `literal` is a number already written with a dot for decimals.
    void number(int row, int column, const QString& literal);
    QByteArray bytes() const;

private:
    QString m_cells;
};

} // namespace corvan::table
