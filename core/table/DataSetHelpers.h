#pragma once
// Free routines that the forms use on their data sets and grids: joining conditions, refreshing
// without losing the current row, ordering by a column, and exporting a grid to a file that the
// desktop then opens.

#include <QString>
#include <QStringList>
#include <functional>

class QTableView;

namespace corvan {
class TDataSet;
class TField;
}

namespace corvan::table {

// a " and " b; b alone when a is blank; a alone when b is blank.
QString AppendAndCondition(const QString& a, const QString& b);

// Re-reads an open data set and returns to the same row: by its key fields, else by its "ID", else by
// record number. Nothing when the data set is closed.
void RefreshKeepingPosition(TDataSet* dataSet);

// Opens a data set unless it is open already or has no text (no SQL, no table name); a failure is
// shown under `caption` and leaves it closed. False when it is not open afterwards.
bool OpenSafe(TDataSet* dataSet, const QString& caption);
// Re-reads an open data set keeping its row; a failure is shown under `caption`. Nothing when closed.
void RefreshKeep(TDataSet* dataSet, const QString& caption);

// The text of a field of the current row; empty when the data set is closed or empty, or has no such
// field, or holds no value.
QString Field(TDataSet* dataSet, const char* field);
// The same without the blanks around it, as codes are compared.
QString TrimmedField(TDataSet* dataSet, const char* field);

// What a label shows of a field of the current row: a text kept in several languages in the session's
// language, never with its separator; any other value as stored. Empty without a field.
QString ShownText(const TField* field);

// Orders a query by the columns (";" or "," separated; each optionally followed by DESC) and re-opens
// it, or sets a table's order fields; the grid is not redrawn in between.
void SortDataSetBy(TDataSet* dataSet, const QString& columns);

enum class GridExportKind { Html, Slk, Text };

// Writes the grid's rows (every row of its model, also those not fetched yet) and visible columns to
// fileName in the temporary folder, replacing an existing file, and opens it with the desktop's
// program. Returns the full path, or an empty text after showing why the file could not be written.
QString ExportGrid(QTableView* grid, const QString& fileName, GridExportKind kind);
QString ExportGridToHtml(QTableView* grid, const QString& fileName);
// The file named after the grid with the extension of its kind (".html", ".slk", ".txt").
QString ExportGridNamed(QTableView* grid, GridExportKind kind);

// Opens a written file with the desktop's program. Tests install their own opener (or an empty one to
// open nothing); on the offscreen platform the default opens nothing.
using DocumentOpener = std::function<void(const QString& path)>;
DocumentOpener SetDocumentOpener(DocumentOpener opener);
void OpenDocument(const QString& path);

} // namespace corvan::table
