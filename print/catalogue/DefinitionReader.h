#pragma once
// Reading the stored text of a catalogue report: groupings, columns, parameters and ordering, and the
// value list that the parameters send to the expansion.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace corvan::catalogue {

struct TGroupFieldsRec {
    QString fieldName;
    QString caption;
    int width = 100; // hundredths of an inch
    bool option = false; // grouping: new page; column: totalled
    QString formatCode;
    bool hidden = false;
    bool sort = true;
};

struct TRecordQuery {
    QString codQuery, desQuery, notSql, codTpQuery, desReportFileName;
};

struct TLookUpRecordParam {
    QString valueField, displayField, unused;
    bool noLookup = false;
    TRecordQuery report;
};

struct TParamRecord {
    QString type, caption, value, metaValue;
    bool shown = false;
    int line = -1;
    int matchMode = 0; // 0 exact, 1 start of the field, 2 part of the field
    QString displayText;
    bool mandatory = false;
    TLookUpRecordParam lookup;
};

struct DefinizioneReport {
    std::array<TGroupFieldsRec, 5> groupings;
    std::vector<TGroupFieldsRec> columns;
    std::vector<TParamRecord> params;
    QStringList orderCaptions, orderFields, metaSlots;
    bool singleGrouping = false;
    bool pieEnabled = true, lineEnabled = true, pointsEnabled = true;
    int usedGroupings() const;
};

// Finds the catalogue row of a look-up report by code.
using LookupFinder = std::function<std::optional<TRecordQuery>(const QString& code)>;

// chartTotals: a "GRAFICO" report shown as "Totali".
DefinizioneReport LeggiDefinizioneReport(const QString& notSql, bool chartTotals, const LookupFinder& findLookup = {});

// Lines of the parameter list: each shown parameter gets "caption = "; repeats share the line of their
// first occurrence. Returns the lines' texts.
QStringList RigheParametri(std::vector<TParamRecord>& params);

// The value list for the expansion. checkedLines: the check state of each line of the list.
QString ComponiValoriParametri(std::vector<TParamRecord>& params, const QStringList& metaSlots,
    const std::vector<bool>& checkedLines, const QDate& today = QDate::currentDate());

// Codes that the definitions form may not change: "KIV" + a whole number, or characters 4 to 6 "FLT"
// followed by a whole number.
bool IsReservedCode(const QString& code);

// The stored text as the 16 slices of 248 characters sent to the database, each between "§" signs.
// Empty when the text does not fit: it is refused, never cut.
inline constexpr int SliceLength = 248;
inline constexpr int SliceCount = 16;
inline constexpr int MaxDefinitionLength = SliceLength * SliceCount; // 3968
std::optional<QStringList> SliceDefinition(const QString& text);

} // namespace corvan::catalogue
