/*
 * Loads a print form's template, fills and runs its cover page, and hands finished documents to
 * the preview or the printer. Both public loaders go through LoadTemplate, which resolves the path
 * from the print options and reports a failure itself, so callers only test for null. The usual
 * order is to choose the language digit, load the template, run it, then send the document. The
 * print options are read afresh through PrintOptions() at each step.
 */
#include "print/FormTemplates.h"

#include "base/MsgDlg.h"
#include "core/forms/FrameGestAttesa.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Render.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateReader.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QWidget>

namespace corvan::print {

QChar PrintLanguageOf(const forms::TFrmFramLang* frame)
{
    // A missing frame counts as Italian too, so a form without a language menu can pass null.
    if (!frame || !IsInstallazioneBilingue(PrintOptions()))
        return QLatin1Char('0');
    const LanguageMenu menu{{{0, frame->Italiano->isChecked()}, {1, frame->Tedesco->isChecked()}}};
    return GetLinguaMenu(&menu);
}

namespace {

std::shared_ptr<report::ReportDefinition> LoadTemplate(QWidget* form, const QString& file, QChar language, bool bilingual, bool custom,
                                                       QString* path)
{
    const OptionSource& options = PrintOptions();
    const LanguageMenu menu = LanguageMenu::forLanguage(language);
    const QString found = TemplatePath(options, file, &menu, bilingual, custom);
    // Written before the test below, so the caller's path is emptied when no file is found.
    if (path)
        *path = found;
    const QString caption = form ? form->windowTitle() : QString();
    if (found.isEmpty()) {
        ShowMsgDlg(caption, TemplateNotFoundText(options, file, &menu, bilingual, custom), IconError, BtnOk);
        return {};
    }
    report::TemplateResult t = report::loadTemplate(found);
    if (!t) {
        ShowMsgDlg(caption, t.error, IconError, BtnOk);
        return {};
    }
    return t.report;
}

} // namespace

std::shared_ptr<report::ReportDefinition> LoadFormTemplate(QWidget* form, const QString& file, QChar language, bool custom, QString* path)
{
    return LoadTemplate(form, file, language, false, custom, path);
}

std::shared_ptr<report::ReportDefinition> LoadBilingualTemplate(QWidget* form, const QString& file, bool custom, QString* path)
{
    // The digit '0' only fills the language argument; the bilingual flag is what sets this call
    // apart from LoadFormTemplate.
    return LoadTemplate(form, file, QLatin1Char('0'), true, custom, path);
}

// The texts are written into the definition itself, so a cover that is run twice keeps those of
// the first run unless they are set again. The cover must not be null: test the loader's result
// first.
std::shared_ptr<report::Document> RunCover(QWidget* form, const std::shared_ptr<report::ReportDefinition>& cover, QChar language,
                                           const QHash<QString, QString>& texts)
{
    const OptionSource& options = PrintOptions();
    const LanguageMenu menu = LanguageMenu::forLanguage(language);
    QHash<QString, QString> all = texts;
    // A heading supplied by the caller wins over the body's own.
    if (!all.contains(QStringLiteral("LabelFirstPageComune")))
        all.insert(QStringLiteral("LabelFirstPageComune"), GetIntestazioneEnteLingue(options, false, &menu).value(0));
    // A name the template does not contain is skipped, so one set of texts can serve templates
    // with different components.
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (auto* c = cover->component(it.key()))
            c->text = it.value();
    if (auto* c = cover->component(QStringLiteral("StemmaFirstPageComune")))
        CaricaStemma(options, *c);
    // The empty pipeline carries the name the cover expects. The runner holds a pointer to it, so
    // it has to live until run() has returned.
    report::MemoryPipeline none(cover->pipeline, {});
    report::ReportRunner runner(cover);
    runner.setPipeline(&none);
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(form ? form->windowTitle() : QString(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

bool SendDocument(QWidget* form, const std::shared_ptr<report::Document>& doc, bool printer)
{
    // Accepts the null that RunCover returns after its own message, so the user is not told twice.
    if (!doc)
        return false;
    if (!printer)
        return report::showPreview(doc, form);
    QString error;
    const report::PrintOutcome o = report::printDocument(*doc, form, true, &error);
    // Without an error text a failure shows no message and is known only by the false result.
    if (o == report::PrintOutcome::Failed && !error.isEmpty())
        ShowMsgDlg(form->windowTitle(), error, IconError, BtnOk);
    return o == report::PrintOutcome::Printed;
}

} // namespace corvan::print
