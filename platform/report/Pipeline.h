#pragma once
// The data a report reads: a named pipeline of rows with typed fields. The engine reads each row once
// into its own buffer, so a pipeline only needs a cursor; random access (seek) is used by keep-together
// groups and linked sub-reports.

#include "platform/report/Value.h"
#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

namespace corvan::report {

class DataPipeline {
public:
    virtual ~DataPipeline() = default;
    virtual QString name() const = 0;
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int i) const = 0;
    virtual ValueType fieldType(int i) const = 0;
    // Field index ignoring case, -1 when missing.
    virtual int fieldIndex(const QString& name) const;

    // Rows: -1 when unknown. Positions are 0-based.
    virtual int rowCount() const = 0;
    virtual bool first() = 0;          // false when empty
    virtual bool next() = 0;           // false past the last row
    virtual bool seek(int row) = 0;    // false when out of range
    virtual int position() const = 0;
    virtual Value value(int field) const = 0;

    // Called before a linked detail is read again for a new master row (data sets that follow
    // their master refresh here).
    virtual void refresh() {}
};

// Rows held in memory: for tests, run-time data and summaries computed by the program.
class MemoryPipeline : public DataPipeline {
public:
    struct Field { QString name; ValueType type; };
    MemoryPipeline(QString name, std::vector<Field> fields);

    void addRow(std::vector<Value> row);
    void reserve(int n) { m_rows.reserve(n); }

    QString name() const override { return m_name; }
    int fieldCount() const override { return int(m_fields.size()); }
    QString fieldName(int i) const override { return m_fields[size_t(i)].name; }
    ValueType fieldType(int i) const override { return m_fields[size_t(i)].type; }
    int fieldIndex(const QString& name) const override;
    int rowCount() const override { return int(m_rows.size()); }
    bool first() override { m_pos = 0; return !m_rows.empty(); }
    bool next() override { if (m_pos < int(m_rows.size())) ++m_pos; return m_pos < int(m_rows.size()); }
    bool seek(int row) override;
    int position() const override { return m_pos; }
    Value value(int field) const override;

private:
    QString m_name;
    std::vector<Field> m_fields;
    QHash<QString, int> m_index;
    std::vector<std::vector<Value>> m_rows;
    int m_pos = 0;
};

} // namespace corvan::report
