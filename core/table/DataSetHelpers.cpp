/*
 * Gathers what forms need around a data set and the grid that shows it. Field and ShownText read
 * the current row, OpenSafe and RefreshKeep turn a database error into a message, and
 * SortDataSetBy reorders a query or a table. ExportGrid fetches the remaining rows, writes the
 * visible columns to a file in the session's folder, commits it and hands the path to the current
 * opener, a function object kept in a static and replaced through SetDocumentOpener. The other
 * export functions just choose the name and kind for ExportGrid.
 */
#include "core/table/DataSetHelpers.h"
#include "core/table/Sylk.h"

#include "base/MsgDlg.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "values/MultiLang.h"
#include "values/PrivateFiles.h"

#include <QCoreApplication>
#include <QAbstractItemModel>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTextStream>
#include <QUrl>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace corvan::table {

QString AppendAndCondition(const QString& a, const QString& b)
{
    // The blank operand is dropped, so no stray " and " is left over: "A=1" with "  " gives "A=1".
    // Two blanks give a back unchanged.
    if (a.trimmed().isEmpty())
        return b.trimmed().isEmpty() ? a : b;
    if (b.trimmed().isEmpty())
        return a;
    return a + QStringLiteral(" and ") + b;
}

QString Field(TDataSet* dataSet, const char* field)
{
    if (!dataSet || !dataSet->active() || dataSet->isEmpty())
        return {};
    TField* f = dataSet->findField(QString::fromLatin1(field));
    return f ? f->asString() : QString();
}

QString TrimmedField(TDataSet* dataSet, const char* field)
{
    return Field(dataSet, field).trimmed();
}

QString ShownText(const TField* field)
{
    if (!field)
        return {};
    const QString stored = field->asString();
    if (!IsJoinedValue(stored))
        return stored;
    // A text joined from several languages needs the session's language, which the Oracle data set
    // applies. Other data sets fall back on the field's own display text.
    if (const auto* query = dynamic_cast<const TCVOraDataSet*>(field->dataSet()))
        return query->languageDisplayText(stored);
    return field->displayText();
}

void RefreshKeepingPosition(TDataSet* dataSet)
{
    if (!dataSet || !dataSet->active())
        return;
    // Without key fields the data set itself returns by record number; the row's "ID" is better.
    TField* id = dataSet->keyFields().isEmpty() ? dataSet->findField(QStringLiteral("ID")) : nullptr;
    // The value is taken before the refresh, because afterwards the field speaks for whichever row
    // is then current. It stays invalid for an empty set or one with key fields, and then no
    // locate follows.
    const QVariant idValue = (id && !dataSet->isEmpty()) ? id->value() : QVariant();
    dataSet->refresh();
    if (idValue.isValid() && !dataSet->isEmpty())
        dataSet->locate(QStringLiteral("ID"), idValue);
}

bool OpenSafe(TDataSet* d, const QString& caption)
{
    if (!d)
        return false;
    if (d->active())
        return true;
    // Opening a query without SQL would raise an error, so this case returns false without a
    // message, as does a table without a name below.
    if (auto* q = qobject_cast<TCVOraQuery*>(d); q && q->sql().trimmed().isEmpty())
        return false;
    if (auto* t = qobject_cast<TCVOraTable*>(d); t && t->tableName().isEmpty())
        return false;
    try {
        d->open();
        return true;
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(caption, e.message(), IconError, BtnOk);
        return false;
    }
}

void RefreshKeep(TDataSet* d, const QString& caption)
{
    try {
        RefreshKeepingPosition(d);
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(caption, e.message(), IconError, BtnOk);
    }
}

void SortDataSetBy(TDataSet* dataSet, const QString& columns)
{
    if (!dataSet)
        return;
    QStringList parts;
    // Example: "CODE desc; NAME" yields the parts "CODE DESC" and "NAME". A query then gets "CODE
    // DESC, NAME" and a table "CODE DESC;NAME".
    for (QString c : columns.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        c = c.simplified();
        QString name = c.section(QLatin1Char(' '), 0, 0);
        const QString dir = c.section(QLatin1Char(' '), 1).toUpper();
        // The columns end up in an ordering clause as plain text, so anything but an identifier
        // with an optional ASC or DESC throws. This happens before the data set is touched, which
        // keeps its old order.
        if (!IsSqlIdentifier(name, true) || !(dir.isEmpty() || dir == QLatin1String("DESC") || dir == QLatin1String("ASC")))
            throw EDatabaseError(QStringLiteral("Colonna di ordinamento non valida: %1").arg(c));
        parts.append(dir.isEmpty() ? name : name + QLatin1Char(' ') + dir);
    }
    if (parts.isEmpty())
        return;
    dataSet->disableControls();
    try {
        if (auto* q = qobject_cast<TCVOraQuery*>(dataSet)) {
            // The new order needs a fresh open; a query that was closed on entry just stores the
            // order and stays closed.
            const bool wasActive = q->active();
            q->close();
            q->setOrderBy(parts.join(QStringLiteral(", ")));
            if (wasActive)
                q->open();
        } else if (auto* t = qobject_cast<TCVOraTable*>(dataSet)) {
            t->setOrderFields(parts.join(QLatin1Char(';')));
            RefreshKeepingPosition(t);
        }
    } catch (...) {
        // Each disableControls needs its enableControls, also when open() throws, otherwise the
        // grid would stay frozen. The error then goes on to the caller.
        dataSet->enableControls();
        throw;
    }
    dataSet->enableControls();
}

// --- export ------------------------------------------------------------------------------------

namespace {

DocumentOpener& opener()
{
    // Built on first use and shared by SetDocumentOpener and OpenDocument.
    static DocumentOpener o = [](const QString& path) {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            return;
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return o;
}

QString plainText(QString s)
{
    // Tabs separate cells and line ends separate rows in the text export, so one left inside a
    // value would shift the columns or split the row.
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s;
}

} // namespace

DocumentOpener SetDocumentOpener(DocumentOpener o)
{
    DocumentOpener previous = std::move(opener());
    opener() = std::move(o);
    return previous;
}

void OpenDocument(const QString& path)
{
    // An empty std::function throws when called, and installing an empty opener is allowed.
    if (opener())
        opener()(path);
}

QString ExportGrid(QTableView* grid, const QString& fileName, GridExportKind kind)
{
    if (!grid || !grid->model())
        return {};
    QAbstractItemModel* model = grid->model();
    // The model hands out its rows in batches; the row count read below is complete only once
    // nothing is left to fetch.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());

    QList<int> columns;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            columns.append(c);
    // In the order the user sees them.
    std::sort(columns.begin(), columns.end(), [&](int a, int b) {
        return grid->horizontalHeader()->visualIndex(a) < grid->horizontalHeader()->visualIndex(b);
    });

    // the session's own folder: the grid's rows are nobody else's to read
    const QString folder = SessionTempFolder();
    // Just the last part of the name is kept, so "a/b/list.txt" is written as "list.txt" directly
    // in the session folder.
    const QString path = QDir(folder).filePath(QFileInfo(fileName).fileName());
    PrivateSaveFile saved(path);
    // An empty folder is tested first: the path would then be relative to the working directory,
    // and no file must be opened there.
    if (folder.isEmpty() || !saved.open()) {
        ShowMsgDlg(AppMessageCaption, QCoreApplication::translate("corvan::table::DataSetHelpers", "Impossibile scrivere il file %1 (%2)").arg(path, saved.errorString()),
            IconError, BtnOk);
        return {};
    }
    QFile& file = *saved.device();
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    const int rows = model->rowCount();
    auto title = [&](int c) { return model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(); };
    auto cell = [&](int r, int c) { return model->data(model->index(r, c), Qt::DisplayRole).toString(); };

    switch (kind) {
    case GridExportKind::Html: {
        out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>"
            << grid->objectName().toHtmlEscaped() << "</title></head><body>\n<table border=\"1\">\n<tr>";
        for (int c : columns)
            out << "<th>" << title(c).toHtmlEscaped() << "</th>";
        out << "</tr>\n";
        for (int r = 0; r < rows; ++r) {
            out << "<tr>";
            for (int c : columns)
                out << "<td>" << cell(r, c).toHtmlEscaped() << "</td>";
            out << "</tr>\n";
        }
        out << "</table>\n</body></html>\n";
        break;
    }
    case GridExportKind::Slk: {
        SylkSheet sheet;
        for (int i = 0; i < columns.size(); ++i)
            sheet.text(1, i + 1, title(columns[i]));
        // Sheet cells count from 1 and row 1 holds the titles, so model row 0 goes to sheet row 2.
        // Empty values write no cell.
        for (int r = 0; r < rows; ++r)
            for (int i = 0; i < columns.size(); ++i)
                if (const QString v = cell(r, columns[i]); !v.isEmpty())
                    sheet.text(r + 2, i + 1, v);
        // The sheet's bytes go straight to the device, bypassing the stream, so the stream's
        // buffer is emptied first to keep the order.
        out.flush();
        file.write(sheet.bytes());
        break;
    }
    case GridExportKind::Text: {
        QStringList line;
        for (int c : columns)
            line.append(plainText(title(c)));
        out << line.join(QLatin1Char('\t')) << "\r\n";
        for (int r = 0; r < rows; ++r) {
            line.clear();
            for (int c : columns)
                line.append(plainText(cell(r, c)));
            out << line.join(QLatin1Char('\t')) << "\r\n";
        }
        break;
    }
    }
    // The stream still holds buffered text; it has to reach the device before the commit, and the
    // commit has to succeed before the file is opened.
    out.flush();
    if (!saved.commit()) {
        ShowMsgDlg(AppMessageCaption, QCoreApplication::translate("corvan::table::DataSetHelpers", "Impossibile scrivere il file %1 (%2)").arg(path, saved.errorString()),
            IconError, BtnOk);
        return {};
    }
    OpenDocument(path);
    return path;
}

QString ExportGridToHtml(QTableView* grid, const QString& fileName)
{
    return ExportGrid(grid, fileName, GridExportKind::Html);
}

QString ExportGridNamed(QTableView* grid, GridExportKind kind)
{
    // Indexed by the enum's value, so the order must match GridExportKind: Html, Slk, Text. A new
    // kind needs its extension here.
    static const char* const ext[] = {".html", ".slk", ".txt"};
    const QString base = grid && !grid->objectName().isEmpty() ? grid->objectName() : QStringLiteral("Griglia");
    return ExportGrid(grid, base + QLatin1String(ext[int(kind)]), kind);
}

} // namespace corvan::table
