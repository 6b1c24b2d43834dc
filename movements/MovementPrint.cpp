/*
 * Prints a movement from a table that a stored function prepares under a name it hands back.
 * PrintMovement runs the function, opens that table through OpenMovementPrintTable, fills the
 * report template and shows the preview. Two local guards undo the wait indication and the
 * prepared table on each return, so an early exit needs no cleanup of its own. An empty result
 * means nothing was printed; except when the stored call fails, the user has been shown a message
 * here.
 */
#include "movements/MovementPrint.h"

#include "base/MsgDlg.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "print/DataSetPipeline.h"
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
    // After a successful print this hides the frame a second time, since PrintMovement already hid
    // it before the preview.
    ~WaitShown() { forms::HideWaitFrame(); }
};

// What the print opened, closed and dropped on every way out.
struct PrintTableHeld {
    TCVOraTable* table;
    TCVStoredProc* proc;
    QString name;
    ~PrintTableHeld()
    {
        // The table is closed before its source is dropped, so no open dataset still reads what
        // EliminaVista removes.
        if (table)
            table->close();
        if (!name.isEmpty())
            print::EliminaVista(proc, name);
    }
};

} // namespace

// Closing comes before the name check, so a rejected name also leaves the table closed. Errors
// from open() are not caught here; the caller must handle EDatabaseError.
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
    // A copy, because the call writes its result over the "?" entry. With args {"7", "?", "I"}
    // slot is 1, and args.at(1) holds the table's name after the call. Without a "?" slot is -1,
    // the name stays empty and nothing is dropped.
    QStringList args = p.args;
    const int slot = int(args.indexOf(QStringLiteral("?")));
    if (!CallStoredFunction(p.proc, p.package, p.function, args))
        return {};
    // Built only once the call has succeeded, so a failed call never triggers a drop.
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
    // A name that is not an identifier and a table without rows give the same message.
    if (!opened || p.table->isEmpty()) {
        ShowMsgDlg(p.caption, QCoreApplication::translate("MovementPrint", "Dati non trovati"), IconWarning, BtnOk);
        return {};
    }

    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(p.language);
    const QString path = print::TemplatePath(options, p.templateFile, &menu, false, p.custom);
    if (path.isEmpty()) {
        // Takes the same arguments as TemplatePath above, so that the text describes the search
        // that failed; keep the two in step.
        ShowMsgDlg(p.caption, print::TemplateNotFoundText(options, p.templateFile, &menu, false, p.custom), IconError, BtnOk);
        return {};
    }
    report::TemplateResult t = report::loadTemplate(path);
    if (!t) {
        ShowMsgDlg(p.caption, t.error, IconError, BtnOk);
        return {};
    }
    // A template may lack the coat of arms or the heading; the missing one is skipped and the
    // print goes on.
    if (report::Component* c = t.report->component(p.coatOfArms))
        print::CaricaStemma(options, *c);
    if (report::Component* c = t.report->component(p.headingLabel))
        c->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
    print::ApplicaFormatoValuta(*t.report);
    // Runs after the common changes, so the caller's adaptation can override them, and before the
    // runner reads the report.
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
    // The held table is closed and dropped only after this call returns.
    report::showPreview(r.document, parent);
    return r.document;
}

// Leaves exactly one of the two items checked: the personal print when it exists, otherwise the
// standard one with the personal item disabled.
void SetPersonalPrintItems(QAction* standard, QAction* personal, bool personalExists)
{
    personal->setEnabled(personalExists);
    personal->setChecked(personalExists);
    standard->setChecked(!personalExists);
}

} // namespace corvan::movements
