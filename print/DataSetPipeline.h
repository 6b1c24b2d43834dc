#pragma once
// Pipelines over the program's data: a client data set (core/data), whose cursor the report moves,
// so that detail data sets linked to it follow; and the rows of an SQL query read into memory.
// A text that holds language versions reaches the report as one version: the one its field shows,
// else the first.

#include "platform/report/Pipeline.h"
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class QSqlQuery;

namespace corvan {
class TDataSet;
}

namespace corvan::report {

class DataSetPipeline : public DataPipeline {
public:
    // name: the pipeline name templates use; the data set must be open.
    DataSetPipeline(QString name, corvan::TDataSet* dataSet);

    QString name() const override { return m_name; }
    int fieldCount() const override;
    QString fieldName(int i) const override;
    ValueType fieldType(int i) const override;
    int fieldIndex(const QString& name) const override;
    int rowCount() const override;
    bool first() override;
    bool next() override;
    bool seek(int row) override;
    int position() const override;
    Value value(int field) const override;
    void refresh() override;

private:
    QString m_name;
    corvan::TDataSet* m_ds;
    // per field the last language text read and the version it shows: a list repeats the texts
    // of its groups on row after row
    mutable std::vector<std::pair<QString, QString>> m_shown;
};

// Reads every row of an executed query. Columns named in amountColumns hold cents (BIGINT) and
// become amounts; those in dateColumns hold ISO dates.
std::unique_ptr<MemoryPipeline> pipelineFromQuery(const QString& name, QSqlQuery& query,
                                                  const QStringList& amountColumns = {},
                                                  const QStringList& dateColumns = {});

} // namespace corvan::report
