#include "movements/MovementPrint.h"

#include "core/base/MsgDlg.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "platform/report/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateEditor.h"
#include "platform/report/TemplateReader.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>

namespace corvan::movements {

namespace {

// The wait indication goes on every way out.
struct WaitShown {
    WaitShown(controls::TCVStatusBar* bar, int kind) { forms::ShowWaitFrame(bar, kind); }
    ~WaitShown() { forms::HideWaitFrame(); }
};

// What the print opened, closed and dropped on every way out.
struct PrintTableHeld {
    TCVOraTable* table;
    TCVStoredProc* proc;
    QString name;
    ~PrintTableHeld()
    {
        if (table)
            table->close();
        if (!name.isEmpty())
            print::EliminaVista(proc, name);
    }
};

// Where a personal layout of the language goes: the program folder's personal report folder, kept
// inside the program folder whatever the option naming its sub-folder says (it may not exist yet).
QString PersonalFolder(const print::OptionSource& options, const print::LanguageMenu& menu, QString* error)
{
    const QString relative = print::GetCartellaReportPers(options, &menu, false, true);
    // an existing folder matched ignoring case, as the readers find it
    const QString found = print::FindProgramFile(relative);
    if (!found.isEmpty())
        return found;
    const QDir program(print::programFolder());
    const QString wanted = QDir::cleanPath(program.absoluteFilePath(relative));
    const QString root = QDir::cleanPath(program.absolutePath());
    if (QDir::isAbsolutePath(relative) || relative.contains(QStringLiteral("..")) || !wanted.startsWith(root + QLatin1Char('/'))) {
        *error = QCoreApplication::translate("MovementPrint", "La cartella dei report personalizzati non è valida: %1").arg(relative);
        return {};
    }
    // the editor makes it when the copy is first saved
    return wanted;
}

} // namespace

bool OpenMovementPrintTable(TCVOraTable* table, const QString& name, const QString& orderFields, const QString& keyFields,
                            const QStringList& languageFields)
{
    table->close();
    if (!IsSqlIdentifier(name.trimmed()))
        return false;
    table->setLanguageFields(languageFields);
    table->setTableName(name.trimmed());
    table->setOrderFields(orderFields);
    table->setKeyFields(keyFields);
    table->open();
    return true;
}

std::shared_ptr<report::Document> PrintMovement(QWidget* parent, const print::OptionSource& options, const MovementPrint& p)
{
    const WaitShown wait(p.statusBar, p.waitKind);
    // what an earlier print left open is closed first: a failed call leaves nothing to print
    p.table->close();
    QStringList args = p.args;
    const int slot = int(args.indexOf(QStringLiteral("?")));
    if (!CallStoredFunction(p.proc, p.package, p.function, args))
        return {};
    PrintTableHeld held{p.table, p.proc, slot >= 0 ? args.at(slot).trimmed() : QString()};
    for (const QString& f : p.amountFields)
        p.table->setColumnType(f, FieldType::Amount);
    for (const QString& f : p.dateFields)
        p.table->setColumnType(f, FieldType::Date);
    bool opened = false;
    try {
        opened = OpenMovementPrintTable(p.table, held.name, p.keyFields, p.keyFields, p.languageFields);
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(p.caption, e.message(), IconError, BtnOk);
        return {};
    }
    if (!opened || p.table->isEmpty()) {
        ShowMsgDlg(p.caption, QCoreApplication::translate("MovementPrint", "Dati non trovati"), IconWarning, BtnOk);
        return {};
    }

    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(p.language);
    const QString path = print::TemplatePath(options, p.templateFile, &menu, false, p.custom);
    if (path.isEmpty()) {
        ShowMsgDlg(p.caption, print::TemplateNotFoundText(options, p.templateFile, &menu, false, p.custom), IconError, BtnOk);
        return {};
    }
    report::TemplateResult t = report::loadTemplate(path);
    if (!t) {
        ShowMsgDlg(p.caption, t.error, IconError, BtnOk);
        return {};
    }
    if (report::Component* c = t.report->component(p.coatOfArms))
        print::CaricaStemma(options, *c);
    if (report::Component* c = t.report->component(p.headingLabel))
        c->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
    print::ApplicaFormatoValuta(*t.report);
    if (p.adapt)
        p.adapt(*t.report);
    report::DataSetPipeline rows(p.pipeline, p.table);
    report::ReportRunner runner(t.report);
    runner.setPipeline(&rows);
    for (report::DataPipeline* other : p.otherPipelines)
        runner.setPipeline(other);
    const report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(p.caption, r.error, IconError, BtnOk);
        return {};
    }
    // the wait indication goes before the preview opens
    forms::HideWaitFrame();
    report::showPreview(r.document, parent);
    return r.document;
}

bool EditPersonalLayout(const QString& caption, const print::OptionSource& options, const QString& file, QChar language,
                        QWidget* parent, const report::TemplatePreviewData& preview)
{
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
    const QString standard = print::TemplatePath(options, file, &menu, false, false);
    QString personal = print::EsisteReportPers(options, file, &menu, false) ? print::TemplatePath(options, file, &menu, false, true) : QString();
    if (standard.isEmpty() && personal.isEmpty()) {
        ShowMsgDlg(caption, print::TemplateNotFoundText(options, file, &menu, false, false), IconError, BtnOk);
        return false;
    }
    if (personal.isEmpty()) {
        QString error;
        const QString folder = PersonalFolder(options, menu, &error);
        if (folder.isEmpty()) {
            ShowMsgDlg(caption, error, IconError, BtnOk);
            return false;
        }
        personal = QDir(folder).filePath(file);
    }
    // the editor writes only the personal copy, and only a text that loads
    report::EditTemplate(parent, standard, personal, preview);
    return print::EsisteReportPers(options, file, &menu, false);
}

void SetPersonalPrintItems(QAction* standard, QAction* personal, bool personalExists)
{
    personal->setEnabled(personalExists);
    personal->setChecked(personalExists);
    standard->setChecked(!personalExists);
}

} // namespace corvan::movements
