#pragma once
// What the engine needs of a data set: named fields, a current row, moving and writing back. The
// program's client data sets are adapted to this; MemoryDataSet serves tests and small tables.

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace corvan::expr {

class ExprDataSet : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isActive() const = 0;
    virtual void open() = 0;
    virtual void close() = 0;
    virtual void first() = 0;
    virtual void last() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual bool bof() const = 0;
    virtual bool eof() const = 0;

    virtual bool hasField(const QString& name) const = 0;
    virtual QVariant fieldValue(const QString& name) const = 0;
    virtual QString fieldDisplayText(const QString& name) const { return fieldValue(name).toString(); }
    virtual bool isMemoField(const QString& name) const { Q_UNUSED(name); return false; }
    virtual bool isBlobField(const QString& name) const { Q_UNUSED(name); return false; }
    // Puts the current row in edit state; false when that is refused.
    virtual bool edit() { return false; }
    virtual bool setFieldValue(const QString& name, const QVariant& value) { Q_UNUSED(name); Q_UNUSED(value); return false; }
    virtual bool post() { return false; }

signals:
    // The current row moved or one of its fields changed.
    void dataChanged();
};

// Rows held in memory; field names compare without case.
class MemoryDataSet : public ExprDataSet {
    Q_OBJECT
public:
    explicit MemoryDataSet(const QStringList& fields, QObject* parent = nullptr);

    void appendRow(const QVariantList& values);
    void setMemoFields(const QStringList& names) { m_memo = names; }
    void setBlobFields(const QStringList& names) { m_blob = names; }
    int rowCount() const { return int(m_rows.size()); }
    int currentRow() const { return m_row; }
    void setCurrentRow(int row);

    bool isActive() const override { return m_active; }
    void open() override;
    void close() override;
    void first() override;
    void last() override;
    void next() override;
    void prior() override;
    bool bof() const override { return m_bof; }
    bool eof() const override { return m_eof; }
    bool hasField(const QString& name) const override { return fieldIndex(name) >= 0; }
    QVariant fieldValue(const QString& name) const override;
    bool isMemoField(const QString& name) const override { return m_memo.contains(name, Qt::CaseInsensitive); }
    bool isBlobField(const QString& name) const override { return m_blob.contains(name, Qt::CaseInsensitive); }
    bool edit() override { return m_active && m_row >= 0; }
    bool setFieldValue(const QString& name, const QVariant& value) override;
    bool post() override { return m_active; }

private:
    int fieldIndex(const QString& name) const;
    QStringList m_fields, m_memo, m_blob;
    std::vector<QVariantList> m_rows;
    int m_row = -1;
    bool m_active = true, m_bof = true, m_eof = true;
};

} // namespace corvan::expr
