#pragma once
// The data sets of the forms: a query (SQL text) or a table (table name, keys, order) on a session,
// with language-dependent columns. For each column X of MultiLanguageFields the data set shows the
// version of the current language and offers hidden columns X__0..X__3 with the version of each
// language digit.

#include "core/data/DataSet.h"

#include <QPointer>

namespace corvan {

class TCVOraSession;

// The part shared by query and table.
class TCVOraDataSet : public TDataSet {
    Q_OBJECT
public:
    explicit TCVOraDataSet(QObject* parent = nullptr);
    ~TCVOraDataSet() override;

    TCVOraSession* session() const { return m_session; }
    // May be taken away while the data set is open (its rows stay).
    void setSession(TCVOraSession* session);

    const QStringList& multiLanguageFields() const { return m_multiLanguageFields; }
    void setMultiLanguageFields(const QStringList& names) { m_multiLanguageFields = names; }
    // For data sets whose columns are chosen at run time: drops the fields (declared ones too) so that
    // the next open builds one per result column, and replaces MultiLanguageFields. Call it while
    // closed.
    void setLanguageFields(const QStringList& names);

    // Server-side condition added to the selection (set by code only, never from what a user typed;
    // it may hold ":NAME" parameters).
    const QString& filterSql() const { return m_filterSql; }
    void setFilterSql(const QString& condition);

    // The version of language digit d in the joined value v: empty when v holds no separator, when
    // the session's order string is empty, or when d is not among its eight order characters.
    QString versionOf(QChar digit, const QString& value) const;
    // The text shown for a language column's value (the display rule).
    QString languageDisplayText(const QString& value) const;

protected:
    QSqlDatabase database() const override;
    void doBeforeOpen() override;
    void doOnCalcFields() override;
    // Query: each X__n that is a calculated field; table: all four when X__0 exists.
    virtual void calcLanguageFields(const QString& name) = 0;
    void setLanguageColumn(const QString& name, int digit, const QString& joined);
    // Wraps a selection with the server-side filter and (unless told not to) the detail conditions.
    QString withConditions(const QString& sql, bool detailConditions = true) const;

private:
    QPointer<TCVOraSession> m_session;
    QStringList m_multiLanguageFields;
    QString m_filterSql;
    mutable bool m_warnedNoSession = false;
};

class TCVOraQuery : public TCVOraDataSet {
    Q_OBJECT
public:
    explicit TCVOraQuery(QObject* parent = nullptr);
    explicit TCVOraQuery(TCVOraSession* session, const QString& sql = {}, QObject* parent = nullptr);
    ~TCVOraQuery() override;

    const QString& sql() const { return m_sql; }
    void setSql(const QString& sql);
    void setSql(const QStringList& lines) { setSql(lines.join(QLatin1Char('\n'))); }

    // The ORDER BY list of the text ("" when none); replacing it changes the text (re-open to apply).
    QString orderBy() const;
    void setOrderBy(const QString& columns);
    // Adds a condition to the WHERE part of the text itself.
    void addWhereCondition(const QString& condition);

    QString finalSql() const override;
    // The selection without the conditions on the master's fields: the detail's rows under every
    // row of the master, in the detail's order ("" without master and detail fields).
    QString everyMasterSql() const;

protected:
    void calcLanguageFields(const QString& name) override;

private:
    QString m_sql;
};

class TCVOraTable : public TCVOraDataSet {
    Q_OBJECT
public:
    explicit TCVOraTable(QObject* parent = nullptr);
    explicit TCVOraTable(TCVOraSession* session, const QString& tableName = {}, QObject* parent = nullptr);
    ~TCVOraTable() override;

    // A table or view, optionally "schema.name"; refused (EDatabaseError) unless it is an identifier.
    const QString& tableName() const { return m_tableName; }
    void setTableName(const QString& name);
    // ";"-separated column names, each optionally followed by " DESC".
    const QString& orderFields() const { return m_orderFields; }
    void setOrderFields(const QString& fields);

    // "SELECT * FROM table [WHERE filter AND detail = master ...] [ORDER BY order fields]"
    QString finalSql() const override;

protected:
    void calcLanguageFields(const QString& name) override;

private:
    QString m_tableName;
    QString m_orderFields;
};

// True when the text is a plain identifier (or schema.identifier) that may be spelled into SQL.
bool IsSqlIdentifier(const QString& name, bool allowSchema = false);

} // namespace corvan
