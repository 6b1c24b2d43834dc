/*
 * Keeps a small table in memory with a cursor over its rows. The move methods change m_row
 * together with the m_bof and m_eof flags and emit dataChanged so that listeners read the fields
 * afresh. Field access needs an active set and a current row; otherwise a read gives an invalid
 * QVariant and a write gives false.
 */
#include "expressions/ExprDataSet.h"

namespace corvan::expr {

MemoryDataSet::MemoryDataSet(const QStringList& fields, QObject* parent) : ExprDataSet(parent), m_fields(fields) {}

void MemoryDataSet::appendRow(const QVariantList& values)
{
    m_rows.push_back(values);
    if (m_row < 0) { m_row = 0; m_bof = true; m_eof = false; emit dataChanged(); }
}

void MemoryDataSet::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount()) return;
    m_row = row;
    m_bof = row == 0;
    m_eof = false;
    emit dataChanged();
}

void MemoryDataSet::open() { m_active = true; first(); }
void MemoryDataSet::close() { m_active = false; emit dataChanged(); }

void MemoryDataSet::first()
{
    if (!m_active) return;
    m_row = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit dataChanged();
}

void MemoryDataSet::last()
{
    if (!m_active) return;
    m_row = int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.empty();
    emit dataChanged();
}

void MemoryDataSet::next()
{
    if (!m_active) return;
    m_bof = false;
    // The end is met by a step past the last row: with 2 rows, next() from row 1 stays there and
    // sets m_eof.
    if (m_row + 1 < rowCount()) { ++m_row; m_eof = false; }
    else m_eof = true;
    emit dataChanged();
}

void MemoryDataSet::prior()
{
    if (!m_active) return;
    m_eof = false;
    if (m_row > 0) { --m_row; m_bof = false; }
    else m_bof = true;
    emit dataChanged();
}

int MemoryDataSet::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant MemoryDataSet::fieldValue(const QString& name) const
{
    int f = fieldIndex(name);
    if (!m_active || f < 0 || m_row < 0 || m_row >= rowCount()) return QVariant();
    return m_rows[std::size_t(m_row)].value(f);
}

bool MemoryDataSet::setFieldValue(const QString& name, const QVariant& value)
{
    int f = fieldIndex(name);
    if (!m_active || f < 0 || m_row < 0 || m_row >= rowCount()) return false;
    // A row may be shorter than the field list, so it is padded up to column f before the write.
    QVariantList& row = m_rows[std::size_t(m_row)];
    while (row.size() <= f) row.append(QVariant());
    row[f] = value;
    emit dataChanged();
    return true;
}

} // namespace corvan::expr
