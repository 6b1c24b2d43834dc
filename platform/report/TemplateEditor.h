#pragma once
// "Modifica Report": the template's text beside a live preview of the report on the data the print
// form has prepared. Only the custom copy is ever written; the standard template stays as shipped,
// so a broken edit never stops the standard print.
//
//   TemplatePreviewData data;
//   data.pipelines = {&rows};                       // prepared by the form, not owned
//   data.prepare = [&](ReportDefinition& r) { ... }; // heading, coat of arms, formats
//   if (EditTemplate(this, standardPath, customPath, data)) ... // a custom copy was saved

#include "platform/report/Document.h"
#include "platform/report/ReportModel.h"
#include "platform/report/Value.h"
#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QVBoxLayout;

namespace corvan::report {

class DataPipeline;
class ReportPreview;

// What the calling form hands over for the preview: its prepared pipelines (not owned), the names its
// expressions read, the folder of images read by field, and its own settings of each loaded template.
struct TemplatePreviewData {
    std::vector<DataPipeline*> pipelines;
    QHash<QString, Value> parameters;
    QString imageFolder;
    std::function<void(ReportDefinition&)> prepare;
};

class TReportTemplateEditor : public QDialog {
    Q_OBJECT
public:
    // The text comes from the custom copy when there is one, otherwise from the standard template.
    TReportTemplateEditor(const QString& standardPath, const QString& customPath, TemplatePreviewData data,
                          QWidget* parent = nullptr);
    ~TReportTemplateEditor() override;

    const QString& customPath() const { return m_customPath; }
    bool loaded() const { return m_loaded; }   // false when neither file could be read
    bool modified() const { return m_modified; }
    bool saved() const { return m_saved; }     // a custom copy was written
    QString message() const;
    // The last good rendering: kept while the text does not load.
    std::shared_ptr<const Document> document() const { return m_document; }

public slots:
    bool refresh(); // "Anteprima"
    bool save();    // "Salva"
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void showMessage(const QString& text, bool error);
    void showDocument(std::shared_ptr<const Document> doc);

    QString m_standardPath, m_customPath, m_sourcePath;
    TemplatePreviewData m_data;
    bool m_loaded = false, m_modified = false, m_saved = false, m_loading = false;
    std::shared_ptr<const Document> m_document;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_message = nullptr;
    QPushButton *m_refresh = nullptr, *m_save = nullptr, *m_close = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_previewHost = nullptr;
    QVBoxLayout* m_previewLayout = nullptr;
    ReportPreview* m_preview = nullptr;
    QLabel* m_noPreview = nullptr;
};

// Opens the editor modally; true when a custom copy was saved, so that the form can show
// "Stampa Personalizzata" ticked at once. False, after a message, when the template cannot be read.
bool EditTemplate(QWidget* parent, const QString& standardPath, const QString& customPath, const TemplatePreviewData& data);

// Runs in place of the modal editor (the user's part): tests and unattended runs install their own.
using TemplateEditorHook = std::function<void(TReportTemplateEditor& editor)>;
void setTemplateEditorHook(TemplateEditorHook hook); // empty restores the modal editor

} // namespace corvan::report
