/*
 * Edits a report template's text beside a rendering of it and writes the result to the custom
 * copy's path. EditTemplate builds the dialog, whose constructor loads the text and calls refresh;
 * refresh parses the text, runs the report on the caller's pipelines and hands the document to
 * showDocument, which swaps the embedded preview. save parses the text again and writes it only
 * when it loads. m_modified decides whether reject asks before closing, and m_saved becomes
 * EditTemplate's result. The pipelines are borrowed pointers, so the form must keep them alive as
 * long as the dialog.
 */
#include "platform/report/TemplateEditor.h"

#include "base/MsgDlg.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateReader.h"
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::report {

namespace {

// On failure the caller's text is left untouched, and an empty path counts as a failure.
bool readText(const QString& path, QString* text)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    *text = QString::fromUtf8(f.readAll());
    return true;
}

// A function-local static, so the hook is constructed by the first call, whichever code makes it.
// It starts empty, and EditTemplate then opens the modal dialog.
TemplateEditorHook& editorHook()
{
    static TemplateEditorHook hook;
    return hook;
}

// canonicalFilePath resolves links but is empty for a missing file, so it is compared only when
// both files exist; otherwise two missing files would count as the same. In the other case the
// cleaned absolute paths decide: "rep/../rep/a" and "rep/a" match.
bool samePath(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

} // namespace

TReportTemplateEditor::TReportTemplateEditor(const QString& standardPath, const QString& customPath, TemplatePreviewData data,
                                             QWidget* parent)
    : QDialog(parent), m_standardPath(standardPath), m_customPath(customPath), m_data(std::move(data))
{
    setObjectName(QStringLiteral("TReportTemplateEditor"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("MemoTemplate"));
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("LblMessaggio"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_refresh = new QPushButton(this);
    m_refresh->setObjectName(QStringLiteral("BtnAnteprima"));
    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("BtnSalva"));
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("BtnChiudi"));
    m_previewHost = new QWidget(this);
    m_previewHost->setObjectName(QStringLiteral("PnlAnteprima"));
    m_previewLayout = new QVBoxLayout(m_previewHost);
    m_previewLayout->setContentsMargins(0, 0, 0, 0);
    m_noPreview = new QLabel(m_previewHost);
    m_noPreview->setAlignment(Qt::AlignCenter);
    m_previewLayout->addWidget(m_noPreview);

    auto* left = new QWidget(this);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(m_text, 1);
    lv->addWidget(m_message);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_refresh);
    buttons->addWidget(m_save);
    buttons->addStretch();
    buttons->addWidget(m_close);
    lv->addLayout(buttons);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->addWidget(left);
    m_splitter->addWidget(m_previewHost);
    m_splitter->setStretchFactor(0, 2);
    m_splitter->setStretchFactor(1, 3);
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_splitter);

    connect(m_refresh, &QPushButton::clicked, this, &TReportTemplateEditor::refresh);
    connect(m_save, &QPushButton::clicked, this, &TReportTemplateEditor::save);
    connect(m_close, &QPushButton::clicked, this, &TReportTemplateEditor::reject);
    // setPlainText emits textChanged too; m_loading masks that, so the initial load does not make
    // reject ask about changes.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_modified = true;
    });

    retranslateUi();
    resize(1400, 900);

    // an earlier custom copy is what the user changes; otherwise the standard text starts it
    QString text;
    const bool custom = !m_customPath.isEmpty() && QFileInfo::exists(m_customPath);
    m_sourcePath = custom ? m_customPath : m_standardPath;
    // m_loaded tells only whether the file could be read. A custom copy that reads but does not
    // parse still opens, with the parse error under the text, so that the user can correct it.
    m_loaded = readText(m_sourcePath, &text);
    m_loading = true;
    m_text->setPlainText(text);
    m_loading = false;
    if (m_loaded)
        refresh();
    else
        showMessage(tr("Impossibile leggere il report %1").arg(m_sourcePath), true);
}

TReportTemplateEditor::~TReportTemplateEditor() = default;

void TReportTemplateEditor::retranslateUi()
{
    setWindowTitle(tr("Modifica Report") + QStringLiteral(" - ") + QFileInfo(m_customPath.isEmpty() ? m_standardPath : m_customPath).fileName());
    m_refresh->setText(tr("Anteprima"));
    m_refresh->setToolTip(tr("Rilegge il testo e aggiorna l'anteprima"));
    m_save->setText(tr("Salva"));
    m_save->setToolTip(tr("Salva la copia personalizzata del report"));
    m_close->setText(tr("Chiudi"));
    m_noPreview->setText(tr("Nessuna anteprima"));
}

void TReportTemplateEditor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

QString TReportTemplateEditor::message() const
{
    return m_message->text();
}

void TReportTemplateEditor::showMessage(const QString& text, bool error)
{
    m_message->setText(text);
    m_message->setStyleSheet(error ? QStringLiteral("color: #b00000;") : QString());
}

void TReportTemplateEditor::showDocument(std::shared_ptr<const Document> doc)
{
    m_document = std::move(doc);
    // The old preview is destroyed once control is back in the event loop; m_preview points to the
    // new one before then.
    if (m_preview)
        m_preview->deleteLater();
    m_noPreview->hide();
    m_preview = new ReportPreview(m_document, m_previewHost);
    // the preview window lives inside the editor: it has no closing of its own
    m_preview->setWindowFlags(Qt::Widget);
    if (auto* b = m_preview->findChild<QToolButton*>(QStringLiteral("BtnClose")))
        b->hide();
    // A dialog hides when it finishes, for instance on Escape, which would leave the panel blank,
    // so it is shown again. The lambda holds its own preview and not m_preview, which the next
    // refresh points elsewhere.
    ReportPreview* shown = m_preview;
    connect(shown, &QDialog::finished, this, [shown] { shown->show(); });
    m_previewLayout->addWidget(m_preview);
    // Changing the window flags hides a widget, so the show must come after them.
    m_preview->show();
}

// Failures return before showDocument, so the last good rendering and m_document stay. The text is
// parsed afresh on each call, so prepare gets a new definition and its settings do not pile up
// from one preview to the next.
bool TReportTemplateEditor::refresh()
{
    const QFileInfo source(m_sourcePath);
    TemplateResult t = parseTemplate(m_text->toPlainText(), QFileInfo(m_customPath.isEmpty() ? m_standardPath : m_customPath).fileName(),
                                     source.absolutePath());
    if (!t) {
        showMessage(t.error, true);
        return false;
    }
    if (m_data.pipelines.empty()) {
        // a form that hands over no data gets its text checked, not previewed
        showMessage(tr("Il report è corretto; l'anteprima non ha dati"), false);
        return true;
    }
    if (m_data.prepare)
        m_data.prepare(*t.report);
    ReportRunner runner(t.report);
    for (DataPipeline* p : m_data.pipelines)
        runner.setPipeline(p);
    for (auto it = m_data.parameters.cbegin(); it != m_data.parameters.cend(); ++it)
        runner.setParameter(it.key(), it.value());
    if (!m_data.imageFolder.isEmpty())
        runner.setImageFolder(m_data.imageFolder);
    const RunResult r = runner.run();
    if (!r) {
        showMessage(r.error, true);
        return false;
    }
    showDocument(r.document);
    showMessage(r.empty ? tr("Dati non trovati") : QString(), false);
    return true;
}

bool TReportTemplateEditor::save()
{
    const QString caption = tr("Modifica Report");
    const QString text = m_text->toPlainText();
    const QFileInfo target(m_customPath);
    // Keeps the standard template from being overwritten, also when the two paths are spelled
    // differently but lead to one file.
    if (m_customPath.isEmpty() || samePath(m_customPath, m_standardPath)) {
        const QString m = tr("Il report standard non si modifica: manca la cartella dei report personalizzati");
        showMessage(m, true);
        ShowMsgDlg(caption, m, IconError, BtnOk);
        return false;
    }
    // Parsed before the disk is touched: text that does not load leaves the earlier custom copy as
    // it was.
    const TemplateResult t = parseTemplate(text, target.fileName(), target.absolutePath());
    if (!t) {
        const QString m = tr("Il report non è stato salvato: %1").arg(t.error);
        showMessage(m, true);
        ShowMsgDlg(caption, m, IconError, BtnOk);
        return false;
    }
    QString error;
    if (!QDir().mkpath(target.absolutePath())) {
        error = tr("Impossibile creare la cartella %1").arg(target.absolutePath());
    } else {
        // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
        // write keeps the previous copy whole.
        QSaveFile f(target.absoluteFilePath());
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
            error = tr("Impossibile scrivere il file %1: %2").arg(target.absoluteFilePath(), f.errorString());
    }
    if (!error.isEmpty()) {
        showMessage(error, true);
        ShowMsgDlg(caption, error, IconError, BtnOk);
        return false;
    }
    // m_saved is never cleared again: one good save makes EditTemplate return true even if later
    // edits are dropped. From here on refresh takes the custom copy's folder as the base folder.
    m_saved = true;
    m_modified = false;
    m_sourcePath = target.absoluteFilePath();
    showMessage(tr("Report salvato in %1").arg(target.absoluteFilePath()), false);
    return true;
}

// The close button, Escape and the window's own close box all arrive here, so the question cannot
// be bypassed. Cancel or a failed save keeps the editor open; answering no closes it and drops the
// edits.
void TReportTemplateEditor::reject()
{
    if (m_modified) {
        const int answer = ShowMsgDlg(tr("Modifica Report"), tr("Il report è stato modificato. Salvare le modifiche?"), IconWarning,
                                      BtnSi | BtnNo | BtnAnnulla);
        if (answer == ResultCancel || (answer == ResultYes && !save()))
            return;
    }
    QDialog::reject();
}

bool EditTemplate(QWidget* parent, const QString& standardPath, const QString& customPath, const TemplatePreviewData& data)
{
    TReportTemplateEditor editor(standardPath, customPath, data, parent);
    if (!editor.loaded()) {
        ShowMsgDlg(TReportTemplateEditor::tr("Modifica Report"), editor.message(), IconError, BtnOk);
        return false;
    }
    // The hook gets a loaded editor that has never been shown, and must call save itself for the
    // result to be true.
    if (editorHook()) {
        editorHook()(editor);
        return editor.saved();
    }
    editor.setWindowState(editor.windowState() | Qt::WindowMaximized);
    editor.exec();
    return editor.saved();
}

void setTemplateEditorHook(TemplateEditorHook hook)
{
    editorHook() = std::move(hook);
}

} // namespace corvan::report
