#pragma once
// The client's data sets: typed fields over a current record, a client-side edit buffer, parameters
// by name, master-detail, client filters, locate, refresh keeping the position and fetching in blocks.
// Controls never watch a data set directly: they bind to a TDataSource, which relays its changes.
//
// A TDataSet with no SQL is a memory table: declare its fields, open it, insert()/post() its rows.
// The edit buffer never writes to the database; writes go through the stored functions.

#include "values/Amount.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <stdexcept>
#include <vector>

class QSqlQuery;
class QSqlDatabase;

namespace corvan::db {
class RowReader;
}

namespace corvan {

class TDataSet;
class TDataSource;
class TField;

// An error of a data set (missing field, wrong state, an SQL error on open or fetch).
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

enum class FieldType {
    Unknown, // not declared: taken from the query's result
    Text,    // QString; null and empty text are alike
    Integer, // qint64
    Amount,  // corvan::Amount, integer cents from a BIGINT column
    Date,    // QDate; ISO "YYYY-MM-DD" text in the database, "dd/mm/yyyy" on screen
    Flag,    // a one-character text such as "S"/"N"; asBoolean() reads it
    Number,  // double (rates, percentages, counts from floating columns)
};

enum class FieldKind { Data, Calculated };

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields };

enum LocateOption : unsigned {
    LocateNoOptions = 0,
    LocateCaseInsensitive = 1, // texts compared ignoring case
    LocatePartialKey = 2,      // a text key matches any value that starts with it
};
using LocateOptions = unsigned;

class TField {
public:
    // The text shown for the field; the handler reads the raw value through the field itself
    // (asString(), value()), which then refers to the row being shown.
    using GetTextHandler = std::function<QString(const TField& field)>;

    const QString& fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    FieldKind fieldKind() const { return m_kind; }
    bool isCalculated() const { return m_kind == FieldKind::Calculated; }
    // Characters of a text field (0 when not known).
    int size() const { return m_size; }
    void setSize(int size) { m_size = size; }
    // Position among the data set's fields.
    int index() const { return m_index; }
    TDataSet* dataSet() const { return m_dataSet; }

    bool required() const { return m_required; }
    void setRequired(bool on) { m_required = on; }
    bool visible() const { return m_visible; }
    void setVisible(bool on);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    // The column title; the field name when none was set.
    QString displayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    bool hasDisplayLabel() const { return !m_label.isEmpty(); }
    void setDisplayLabel(const QString& label);
    // Display width in characters (0: from the size).
    int displayWidth() const { return m_displayWidth; }
    void setDisplayWidth(int chars) { m_displayWidth = chars; }
    // Number and amount fields: the decimals shown ("0" .. "4" or a pattern such as "#,##0.00",
    // whose decimals count); integer fields: "#" removes nothing. Empty: the type's default.
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format);

    // --- the value in the current record (the edit buffer while editing or inserting)
    bool isNull() const;
    // Text/Flag -> QString, Integer and Amount -> qlonglong (cents), Date -> QDate,
    // Number -> double; a null value gives an invalid QVariant.
    QVariant value() const;
    // Text as stored; Integer in digits; Amount "1234,56"; Date "dd/mm/yyyy"; Number with "," decimals.
    QString asString() const;
    // Amount fields: the cents (as value() gives them).
    qint64 asInteger() const;
    Amount asAmount() const;
    QDate asDate() const;
    // The stored form of a date: "YYYY-MM-DD"; empty when null.
    QString asIsoDate() const;
    // Amount fields: euros (for charts and rates only; sums stay in Amount).
    double asFloat() const;
    // Flags and texts: "S", "SI", "1", "Y", "T", "TRUE"; numbers: not zero.
    bool asBoolean() const;
    // What grids and controls show: the display handler's text when one is set, else the Italian
    // format of the type (1.234,56 for amounts, dd/mm/yyyy for dates).
    QString displayText() const;

    // Writes need the data set in edit or insert state (calculated fields: also while calculating).
    // Amount fields take integers as cents, texts as euros ("1.234,56"), corvan::Amount as it is.
    void setValue(const QVariant& value);
    // Reads the text as the type asks: amounts "1.234,56" or "1234,56", dates "dd/mm/yyyy" or ISO.
    // Malformed text raises EDatabaseError.
    void setAsString(const QString& text);
    void setAsInteger(qint64 v);
    void setAsAmount(Amount v);
    void setAsDate(const QDate& d);
    void setAsFloat(double v);
    void setAsBoolean(bool v); // "S" / "N" for flags and texts, 1 / 0 for numbers
    void clear();

    const GetTextHandler& onGetText() const { return m_onGetText; }
    void setOnGetText(GetTextHandler handler);

private:
    friend class TDataSet;
    TField(TDataSet* owner, const QString& name, FieldType type, FieldKind kind, int size);

    TDataSet* m_dataSet;
    QString m_name;
    QString m_label;
    QString m_displayFormat;
    FieldType m_type;
    FieldKind m_kind;
    int m_size = 0;
    int m_index = -1;
    int m_column = -1;  // column of the row store
    int m_decimals = -1; // from the display format (-1: the type's default)
    int m_displayWidth = 0;
    bool m_required = false;
    bool m_visible = true;
    bool m_readOnly = false;
    bool m_declared = false; // declared by code (kept across openings), not made from the result
    GetTextHandler m_onGetText;
};

// A parameter of the SQL text (":NAME"). Values are always bound, never pasted into the text.
class TParam {
public:
    explicit TParam(const QString& name = {}) : m_name(name) {}
    const QString& name() const { return m_name; }
    const QVariant& value() const { return m_value; }
    bool isNull() const { return !m_value.isValid() || m_value.isNull(); }
    void setValue(const QVariant& v) { m_value = v; }
    void setAsString(const QString& v) { m_value = v; }
    void setAsInteger(qint64 v) { m_value = QVariant::fromValue<qlonglong>(v); }
    void setAsAmount(Amount v) { m_value = QVariant::fromValue<qlonglong>(v.cents()); } // cents
    void setAsDate(const QDate& d); // bound as ISO text; an invalid date binds null
    void setAsFloat(double v) { m_value = v; }
    void clear() { m_value = QVariant(); }
    QString asString() const { return m_value.toString(); }
    qint64 asInteger() const { return m_value.toLongLong(); }

private:
    QString m_name;
    QVariant m_value;
};

class TDataSet : public QObject {
    Q_OBJECT
public:
    using CalcFieldsHandler = std::function<void(TDataSet& dataSet)>;
    // The candidate record is the data set's current one while the predicate runs.
    using FilterPredicate = std::function<bool(const TDataSet& dataSet)>;
    using Hook = std::function<void(TDataSet& dataSet)>;
    using Bookmark = qint64;

    explicit TDataSet(QObject* parent = nullptr);
    ~TDataSet() override;

    // --- fields
    // A declared data field: when a data set declares data fields, the result must hold each of them
    // and its type and size come from here; other result columns are still added after them.
    TField* addField(const QString& name, FieldType type, int size = 0, bool required = false);
    TField* addCalcField(const QString& name, FieldType type, int size = 0);
    // Declares only the type (and size) of a result column, because SQLite gives untyped values:
    // a column of cents -> Amount, ISO date text -> Date.
    void setColumnType(const QString& name, FieldType type, int size = 0);
    // Drops every field (the declared ones too); only while closed.
    void clearFields();
    int fieldCount() const { return int(m_fields.size()); }
    TField* fieldAt(int index) const { return m_fields[size_t(index)].get(); }
    // Case-insensitive; nullptr / EDatabaseError when the data set has no such field.
    TField* findField(const QString& name) const;
    TField* fieldByName(const QString& name) const;
    QStringList fieldNames() const;
    // Raw value of a field of the current record, by name.
    QVariant fieldValue(const QString& name) const { return fieldByName(name)->value(); }

    // --- open and close
    void open();
    void close();
    bool active() const { return m_state != DataSetState::Inactive; }
    void setActive(bool on) { on ? open() : close(); }
    // Re-reads the data and returns to the same record: by the key fields when set, else by
    // record number. Nothing when closed.
    void refresh();
    // Key fields, ";"-separated (used by refresh and by the stored-function forms).
    const QString& keyFields() const { return m_keyFields; }
    void setKeyFields(const QString& fields) { m_keyFields = fields; }

    // The current record's value of `f` as the data set holds it, for a reader of many rows: an
    // integer, amount (cents) or date (day) column's number, or a text column's text; `direct` false
    // where it must be read through the field (a calculated field, a record being edited, a number).
    struct StoredCell {
        bool direct = false;
        bool null = true;
        qint64 integer = 0;
        const QString* text = nullptr;
    };
    StoredCell storedCell(const TField* f) const;

    // --- navigation
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance); // returns the distance moved
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty() const;
    // 1-based number of the current record; 0 when empty or closed.
    int recNo() const { return m_cur < 0 ? 0 : m_cur + 1; }
    void setRecNo(int recNo);
    // Records passing the filter. Reads every remaining row (or, with queryRecordCount, asks the
    // server while rows remain unread and no client filter applies).
    int recordCount();
    // Records read so far.
    int fetchedRecordCount() const { return int(m_index.size()); }
    bool allFetched() const { return m_cursor == nullptr; }
    // Whether a record may follow the current one, without reading the rest of the rows: a list's
    // navigation asks it on every move.
    bool mayHaveNext() const { return m_cur + 1 < fetchedRecordCount() || !allFetched(); }
    // Reads up to the next block (fetchRows() when rows <= 0); returns the records added.
    int fetchMore(int rows = 0);
    void fetchAll();
    int fetchRows() const { return m_fetchRows; }
    void setFetchRows(int rows) { m_fetchRows = rows > 0 ? rows : 1; }
    bool queryRecordCount() const { return m_queryRecordCount; }
    void setQueryRecordCount(bool on) { m_queryRecordCount = on; }

    // Moves to the first record whose fields (";"-separated names) equal the values; stays put and
    // returns false when none does.
    bool locate(const QString& fieldNames, const QVariantList& values, LocateOptions options = LocateNoOptions);
    bool locate(const QString& fieldName, const QVariant& value, LocateOptions options = LocateNoOptions);

    Bookmark bookmark() const;
    bool gotoBookmark(Bookmark bookmark);

    // --- the client-side edit buffer
    DataSetState state() const { return m_calculating ? DataSetState::CalcFields : m_state; }
    void edit();
    // A new empty record before the current one (insertAtEnd(): after the last).
    void insert();
    void insertAtEnd();
    // Keeps the buffer in the record (required fields must have a value); writes nothing to the
    // database.
    void post();
    void cancel();
    // Edit or insert: post when modified, cancel otherwise.
    void checkBrowseMode();
    bool modified() const { return m_modified; }
    // A memory row at the end, in field order (declared fields of a memory table, tests).
    void appendRecord(const QVariantList& values);

    // --- client filter
    void setFilterPredicate(FilterPredicate predicate);
    const FilterPredicate& filterPredicate() const { return m_filterPredicate; }
    // Filter text: comparisons FIELD = 'text' | number, <>, <, <=, >, >=, IS NULL, IS NOT NULL,
    // joined with AND / OR / NOT and parentheses; a text ending in '*' matches by its start.
    // Malformed text raises EDatabaseError when filtering is switched on.
    void setFilter(const QString& text);
    const QString& filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }

    // --- parameters (":NAME" in the SQL text)
    TParam& paramByName(const QString& name); // EDatabaseError when the text has no such parameter
    TParam* findParam(const QString& name);
    QStringList paramNames() const;
    int paramCount() const { return int(m_params.size()); }

    // --- master-detail
    // The detail re-opens with the master's current values whenever the master's record changes.
    // Parameters named like a master field take its value; with master and detail fields
    // (";"-separated, same count) each pair adds "detail = master" to the selection.
    void setMasterSource(TDataSource* source);
    TDataSource* masterSource() const { return m_masterSource.data(); }
    void setMasterFields(const QString& fields);
    const QString& masterFields() const { return m_masterFields; }
    void setDetailFields(const QString& fields);
    const QString& detailFields() const { return m_detailFields; }

    // --- controls
    // Nested; while disabled no data source hears anything; enabling at the outermost level tells
    // every data source that the data changed.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }
    QList<TDataSource*> dataSources() const { return m_sources; }

    // --- calculated fields
    void setOnCalcFields(CalcFieldsHandler handler);
    // Calculated values are recomputed when next read (after a language change, for instance).
    void invalidateCalcFields();

    // --- hooks (a hook may throw EDatabaseError to refuse)
    void setBeforeOpen(Hook h) { m_beforeOpen = std::move(h); }
    void setBeforePost(Hook h) { m_beforePost = std::move(h); }

    // --- rows by number, without moving the current record (grids, reports); rec is 0-based
    // among the records read so far.
    QVariant valueAt(int rec, int fieldIndex) const;
    QString displayTextAt(int rec, int fieldIndex) const;
    bool isNullAt(int rec, int fieldIndex) const;

    // The SQL text that open() runs (with its filter and master conditions), "" for a memory table.
    virtual QString finalSql() const { return {}; }

signals:
    void afterOpen();
    void afterClose();
    void afterScroll();
    void afterPost();
    void afterCancel();

protected:
    // The connection the SQL runs on; an invalid one makes a memory table (when finalSql() is empty)
    // or an error.
    virtual QSqlDatabase database() const;
    // Called after the fields are built from the result and before the first rows are read.
    virtual void doBeforeOpen() {}
    // Called for each record whose calculated fields must be computed (state CalcFields), before the
    // OnCalcFields handler.
    virtual void doOnCalcFields() {}
    // A field reference for subclasses that add fields while opening.
    TField* addFieldInternal(const QString& name, FieldType type, FieldKind kind, int size, bool declared);
    void removeField(TField* field);
    // A change of the SQL text: the parameter list is read again (values kept by name).
    void sqlChanged();
    // Data sources hear that every displayed value may have changed (nothing is re-read).
    void notifyDataChanged();

private:
    friend class TField;
    friend class TDataSource;
    struct Column;
    struct FilterNode;
    class RowScope;
    static constexpr int BufferRow = -2; // fields read the edit buffer

    // row store
    Column& column(const TField* f) const;
    QVariant cell(int row, const TField* f) const;
    void setCell(int row, const TField* f, const QVariant& v);
    bool cellIsNull(int row, const TField* f) const;
    int activeRow() const; // the store row the fields read now (-1: none, BufferRow: the buffer)
    void ensureCalculated(int row) const;
    void calculateBuffer();
    void runCalc();
    bool hasCalcFields() const;
    void writeField(TField* f, const QVariant& v);
    QVariant readField(const TField* f) const;
    bool readFieldIsNull(const TField* f) const;

    void buildFields(db::RowReader& q);
    void resetStore();
    int appendStoreRow();
    bool fetchOne();
    void storeCurrentCursorRow();
    void closeCursor();
    void executeCursor();
    void startCursor();     // runs the query and builds the fields; closes the cursor on failure
    void fetchFirstBlock(); // the first rows, current on the first
    void requery();
    bool filterActive() const;
    bool evalFilter(const FilterNode& node) const;
    bool passesFilter(int row) const;
    void rebuildIndex();
    void applyFilterChange();
    bool ensureRec(int rec); // fetches until rec exists
    void setCurrent(int rec, bool notifyScroll = true);
    void insertAt(int rec);
    void checkActive() const;
    void reparseParams(const QString& sql);
    QVariantList currentMasterValues() const;
    void bindMasterValues();
    void masterChanged();
    bool matchRow(int row, const std::vector<TField*>& fields, const QVariantList& values, LocateOptions options) const;
    int locateRec(const std::vector<TField*>& fields, const QVariantList& values, LocateOptions options);

    void emitDataChanged();
    void emitScrolled();
    void emitRecordChanged(TField* field);
    void emitStateChanged();
    void emitActiveChanged();
    void emitFetched(int first, int last);
    void attachSource(TDataSource* s);
    void detachSource(TDataSource* s);

    std::vector<std::unique_ptr<TField>> m_fields;
    QHash<QString, int> m_fieldByName; // upper-case name -> field index
    std::vector<std::unique_ptr<Column>> m_columns;
    std::vector<int> m_index;             // record number -> store row (filtered records only)
    mutable std::vector<std::uint32_t> m_calcGen; // per store row: generation its calculated fields were made in
    std::vector<char> m_rowDead;          // rows of a cancelled insertion
    mutable std::uint32_t m_calcGeneration = 1;
    int m_rowCount = 0;                   // store rows
    int m_cur = -1;                       // current record (index into m_index)
    mutable int m_ctxRow = -1;            // a store row read in place of the current one (grids, filters)
    bool m_bof = true;
    bool m_eof = true;
    DataSetState m_state = DataSetState::Inactive;
    bool m_calculating = false;

    // edit buffer
    std::vector<QVariant> m_buffer;
    bool m_modified = false;
    bool m_bufferCalcDirty = false;
    int m_insertedRow = -1;

    std::unique_ptr<db::RowReader> m_cursor;
    bool m_peeked = false;   // the cursor stands on a row not yet stored
    bool m_resuming = false;
    int m_cursorColumns = 0;
    std::vector<int> m_cursorMap; // result column -> store column (-1: not kept)
    std::vector<std::pair<int, int>> m_readPairs; // (result column, store column) read per row
    std::vector<int> m_emptyColumns;              // store columns no result column fills
    size_t m_layoutColumns = size_t(-1);
    int m_fetchRows = 100;
    int m_fetchedFromCursor = 0;
    bool m_queryRecordCount = false;

    QString m_keyFields;
    std::vector<TParam> m_params;
    std::vector<int> m_bindOrder; // parameter of each "?" of the executed text
    QString m_preparedSql;
    QString m_parsedSql; // the text m_params, m_bindOrder and m_preparedSql were parsed from

    QPointer<TDataSource> m_masterSource;
    std::vector<QMetaObject::Connection> m_masterConnections;
    QString m_masterFields;
    QString m_detailFields;
    QVariantList m_lastMasterValues;
    bool m_inMasterChange = false;

    QString m_filterText;
    bool m_filtered = false;
    FilterPredicate m_filterPredicate;
    std::shared_ptr<FilterNode> m_filterTree;

    int m_disableCount = 0;
    QList<TDataSource*> m_sources;

    CalcFieldsHandler m_onCalcFields;
    Hook m_beforeOpen;
    Hook m_beforePost;

    struct DeclaredType {
        QString name;
        FieldType type;
        int size;
    };
    std::vector<DeclaredType> m_declaredTypes;
};

// What controls bind to: relays its data set's changes as signals.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr);
    explicit TDataSource(TDataSet* dataSet, QObject* parent = nullptr);
    ~TDataSource() override;

    TDataSet* dataSet() const { return m_dataSet; }
    void setDataSet(TDataSet* dataSet);
    // A disabled source relays nothing.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    DataSetState state() const;

signals:
    // Any displayed value, the record set or its fields may have changed (open, refresh, filter,
    // language change, end of DisableControls): redraw everything.
    void dataChanged();
    // A field of the current record changed (nullptr: the whole record, after post or cancel).
    void recordChanged(corvan::TField* field);
    // The current record moved.
    void scrolled();
    void stateChanged();
    void activeChanged();
    // Records first..last (0-based) were read and appended at the end.
    void recordsFetched(int first, int last);

private:
    friend class TDataSet;
    TDataSet* m_dataSet = nullptr;
    bool m_enabled = true;
};

} // namespace corvan
