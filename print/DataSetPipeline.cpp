/*
 * Feeds report rows from two sources. DataSetPipeline reads a live data set through its own
 * cursor, converting each cell to a report value when asked, while pipelineFromQuery() copies the
 * rest of a query's rows into memory. In both, null cells become empty values and a text holding
 * joined language versions is cut down to one. Moving a DataSetPipeline moves the data set itself,
 * so anything else that uses its current row sees the move.
 */
#include "print/DataSetPipeline.h"

#include "values/MultiLang.h"
#include "core/data/DataSet.h"
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace corvan::report {

namespace {

// A language value prints as the screens show it: one version, never the separator (the field's own
// display where it has one, that of a one-language body otherwise).
QString OneVersion(const QString& text, const corvan::TField* field = nullptr)
{
    // The field's displayText() describes the row the data set is on, so text must come from that
    // same row. Without a field, or without a display handler on it, DisplayVersion() chooses the
    // version.
    if (!corvan::IsJoinedValue(text))
        return text;
    return field && field->onGetText() ? field->displayText() : corvan::DisplayVersion(text, QString());
}

} // namespace

// The data set must not be null: the methods use it without a check.
DataSetPipeline::DataSetPipeline(QString name, corvan::TDataSet* dataSet) : m_name(std::move(name)), m_ds(dataSet) {}

int DataSetPipeline::fieldCount() const { return m_ds->fieldCount(); }
QString DataSetPipeline::fieldName(int i) const { return m_ds->fieldAt(i)->fieldName(); }

// Must agree with the switch in value(): a type not listed in either is handled as text.
ValueType DataSetPipeline::fieldType(int i) const
{
    switch (m_ds->fieldAt(i)->dataType()) {
    case corvan::FieldType::Integer: return ValueType::Integer;
    case corvan::FieldType::Amount: return ValueType::Amount;
    case corvan::FieldType::Date: return ValueType::Date;
    case corvan::FieldType::Number: return ValueType::Number;
    default: return ValueType::Text;
    }
}

int DataSetPipeline::fieldIndex(const QString& name) const
{
    const corvan::TField* f = m_ds->findField(name);
    return f ? f->index() : -1;
}

// A closed data set counts as having no rows, which also makes seek() refuse any row.
int DataSetPipeline::rowCount() const { return m_ds->active() ? m_ds->recordCount() : 0; }

bool DataSetPipeline::first()
{
    // Each pass over the rows starts with no remembered language texts.
    m_shown.clear();
    if (!m_ds->active() || m_ds->isEmpty()) return false;
    m_ds->first();
    return !m_ds->eof();
}

bool DataSetPipeline::next()
{
    m_ds->next();
    return !m_ds->eof();
}

bool DataSetPipeline::seek(int row)
{
    if (row < 0 || row >= rowCount()) return false;
    // Rows count from 0 here and records from 1 in the data set: row 0 is record 1, and position()
    // subtracts the 1 again.
    m_ds->setRecNo(row + 1);
    return true;
}

int DataSetPipeline::position() const { return m_ds->recNo() - 1; }

Value DataSetPipeline::value(int i) const
{
    const corvan::TField* f = m_ds->fieldAt(i);
    // a list reads every column of every row: what the data set holds as it stands
    const corvan::TDataSet::StoredCell stored = m_ds->storedCell(f);
    // When the stored cell can be read directly its own null flag decides; otherwise the field is
    // asked.
    if (stored.direct ? stored.null : f->isNull()) return {};
    switch (f->dataType()) {
    case corvan::FieldType::Integer: return Value(std::int64_t(stored.direct ? stored.integer : f->asInteger()));
    // A direct cell holds a bare integer whose meaning depends on the type: cents for an amount,
    // so 12345 is 123.45, and a Julian day for a date.
    case corvan::FieldType::Amount: return Value(stored.direct ? corvan::Amount::fromCents(stored.integer) : f->asAmount());
    case corvan::FieldType::Date: return Value(stored.direct ? QDate::fromJulianDay(stored.integer) : f->asDate());
    case corvan::FieldType::Number: return Value(f->asFloat());
    default: break;
    }
    QString text = stored.text ? *stored.text : f->asString();
    if (!corvan::IsJoinedValue(text))
        return Value(text);
    // Made on the first joined text, one entry per column, so data without language values pays
    // nothing.
    if (m_shown.size() <= size_t(i))
        m_shown.resize(size_t(m_ds->fieldCount()));
    std::pair<QString, QString>& shown = m_shown[size_t(i)];
    // Keeps the last joined text of the column with the version shown for it. A column that
    // repeats its value from row to row works it out once; a different text replaces the entry.
    if (shown.first.isNull() || shown.first != text)
        shown = {text, OneVersion(text, f)};
    return Value(shown.second);
}

void DataSetPipeline::refresh() {}

// The query must already have been run, and it is left past its last row. Columns in amountColumns
// must hold whole cents.
std::unique_ptr<MemoryPipeline> pipelineFromQuery(const QString& name, QSqlQuery& q, const QStringList& amountColumns,
                                                  const QStringList& dateColumns)
{
    const QSqlRecord rec = q.record();
    std::vector<MemoryPipeline::Field> fields;
    for (int i = 0; i < rec.count(); ++i) {
        const QString n = rec.fieldName(i);
        ValueType t = ValueType::Text;
        // The caller's lists come before the driver's type, since an amount in cents would
        // otherwise pass for a plain integer. A column in both lists is an amount.
        if (amountColumns.contains(n, Qt::CaseInsensitive)) t = ValueType::Amount;
        else if (dateColumns.contains(n, Qt::CaseInsensitive)) t = ValueType::Date;
        else {
            const int id = rec.field(i).metaType().id();
            if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt || id == QMetaType::ULongLong) t = ValueType::Integer;
            else if (id == QMetaType::Double) t = ValueType::Number;
        }
        fields.push_back({n, t});
    }
    auto p = std::make_unique<MemoryPipeline>(name, fields);
    while (q.next()) {
        std::vector<Value> row(fields.size());
        for (int i = 0; i < int(fields.size()); ++i) {
            const QVariant v = q.value(i);
            // The cell keeps its default, empty Value; converting a null would print a 0 instead.
            if (v.isNull()) continue;
            switch (fields[size_t(i)].type) {
            case ValueType::Amount: row[size_t(i)] = Value(corvan::Amount::fromCents(v.toLongLong())); break;
            case ValueType::Integer: row[size_t(i)] = Value(std::int64_t(v.toLongLong())); break;
            case ValueType::Number: row[size_t(i)] = Value(v.toDouble()); break;
            // The first ten characters are the ISO date, so a time after it is dropped:
            // "2024-03-05T10:30:00" gives 5 March 2024.
            case ValueType::Date: row[size_t(i)] = Value(QDate::fromString(v.toString().left(10), Qt::ISODate)); break;
            default: row[size_t(i)] = Value(OneVersion(v.toString())); break;
            }
        }
        p->addRow(std::move(row));
    }
    return p;
}

} // namespace corvan::report
