#pragma once
// Act drafts by mail merge: rows of named text values merged into an ODT or DOCX template, the result
// opened with the desktop's word processor.
//
// How a form uses it (TFormAttiWord, the drafts of the register of acts):
//
//   TMailMerge* merge = new TMailMerge(this);              // owned by the form, lives as long as it
//   connect(merge, &TMailMerge::OnStatusMessage, ...);     // status bar and log of the form
//   merge->SetDatasourceType(lbxDataSource->currentIndex()); // captions: DatasourceTypeCaptions()
//   ...
//   merge->Clear();
//   merge->SetDocumentFile(TMailMerge::TemplateFile(pathTemplate, QStringLiteral("Templ_Liq")));
//   merge->SetColumns(QStringLiteral("Dirigente;Capitoli;DesCDR;EdtNumAtto;EdtDataAtto;MOggetto"));
//   merge->AddRecord();
//   merge->SetFieldValue(QStringLiteral("Dirigente"), edtDirigente->text());
//   ...
//   merge->Merge();                                        // throws EMailMergeError
//
// The templates hold merge fields named after the columns: in ODT the word processor's mail-merge
// fields (text:database-display, by column name), in DOCX MERGEFIELD fields (simple or complex). Each
// record gives one copy of the document body, a page apart. The draft, and the data source of the kind
// chosen (kept for the word processor's own merge, nothing here reads it back), are written in a folder
// of the user's own, never beside the template, which may be shared by several workstations.

#include "values/Errors.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace corvan {

class EMailMergeError : public MessageError {
public:
    using MessageError::MessageError;
};

class TMailMerge : public QObject {
    Q_OBJECT
public:
    // Kinds of data source, in the order of their captions.
    enum DatasourceKind : int { dsHtml = 0, dsWordTabs = 1, dsWordDirectTable = 2 };
    static constexpr int MaxHtmlColumns = 100;

    explicit TMailMerge(QObject* parent = nullptr);
    ~TMailMerge() override;

    // The captions of the three kinds, for the form's combo.
    static QStringList DatasourceTypeCaptions();
    // The template of that name in the folder: the ODT when there is one, else the DOCX, else the ODT's
    // name (which SetDocumentFile then reports as missing). Without a folder only the file name, which
    // SetDocumentFile refuses as not a full path.
    static QString TemplateFile(const QString& folder, const QString& name);

    // Records, columns and template forgotten, status "Idle" (not signalled); the kind stays.
    void Clear();

    // Appends the parts of the text split at ";", trimmed, empty ones included (columns already there
    // stay). An empty text appends nothing.
    void SetColumns(const QString& text);
    QStringList Columns() const { return m_columns; }
    int IndexOfColumn(const QString& name) const;

    void SetDocumentFile(const QString& file);
    QString DocumentFile() const { return m_documentFile; }

    int DatasourceType() const { return m_datasourceType; }
    void SetDatasourceType(int kind);

    void AddRecord();
    void SetFieldValue(const QString& column, const QString& value);
    int RecordCount() const { return m_currentRecord + 1; }

    // Writes the data source, merges the records into a copy of the template and opens it.
    void Merge();
    // The draft written by the last successful Merge.
    QString WordDoc() const;

    QString StatusText() const { return m_statusText; }

    // The HTML data source as Merge writes it (Windows-1252, lines ended by CR LF).
    QByteArray HtmlDatasource() const;
    // The tabbed text of the Word Tabs kind (UTF-8).
    QByteArray TabbedDatasource() const;
    // The table of the direct kind, as comma-separated cells (UTF-8).
    QByteArray TableDatasource() const;

    // The folder of the user's own where drafts and data sources are written; by default "BozzeAtti" in
    // the program's data folder. Made, owner only, at the first merge.
    QString WorkFolder() const { return m_workFolder; }
    void SetWorkFolder(const QString& folder) { m_workFolder = folder; }
    static QString DefaultWorkFolder();

signals:
    void OnStatusMessage(const QString& text);

private:
    void setStatus(const QString& text);
    QString datasourceFile(int kind) const;
    void prepareWorkFolder() const;
    void writeFile(const QString& path, const QByteArray& bytes) const;
    void removeDatasources() const;
    QString newDraftPath() const;

    QStringList m_columns;
    std::vector<QStringList> m_records;
    int m_currentRecord = -1;
    QString m_documentFile;
    QString m_statusText;
    int m_datasourceType = dsHtml;
    bool m_lineBreaks = false;
    QString m_wordDoc;
    QString m_workFolder;
};

} // namespace corvan
