/*
 * Looks fields up by name without regard to case and keeps a cursor over rows held in memory;
 * reading with the cursor or field out of range gives a default-constructed value.
 */
#include "platform/report/Pipeline.h"

namespace corvan::report {

int DataPipeline::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fieldCount(); ++i)
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

MemoryPipeline::MemoryPipeline(QString name, std::vector<Field> fields)
    : m_name(std::move(name)), m_fields(std::move(fields))
{
    for (int i = 0; i < int(m_fields.size()); ++i)
        m_index.insert(m_fields[size_t(i)].name.toUpper(), i);
}

void MemoryPipeline::addRow(std::vector<Value> row)
{
    // A short row is padded with default values and a long one cut, so value() need only check the
    // field against m_fields.
    row.resize(m_fields.size());
    m_rows.push_back(std::move(row));
}

int MemoryPipeline::fieldIndex(const QString& name) const
{
    return m_index.value(name.toUpper(), -1);
}

bool MemoryPipeline::seek(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return false;
    m_pos = row;
    return true;
}

Value MemoryPipeline::value(int field) const
{
    if (m_pos < 0 || m_pos >= int(m_rows.size()) || field < 0 || field >= int(m_fields.size()))
        return {};
    return m_rows[size_t(m_pos)][size_t(field)];
}

} // namespace corvan::report
