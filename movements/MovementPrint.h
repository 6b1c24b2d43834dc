#pragma once
// The print of the movement in front of the user, as the expenditure and revenue forms make it: a
// stored function writes the print rows for the session and names their table or view; the form's
// table data set is pointed at that name and handed to the template's pipeline, with the body's
// heading, its coat of arms and the currency formats, and the report opens in the preview.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "platform/report/Document.h"
#include "platform/report/ReportModel.h"
#include "platform/report/TemplateEditor.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QWidget;

namespace corvan {
namespace print {
class OptionSource;
}
namespace report {
class DataPipeline;
}
}

namespace corvan::movements {

struct MovementPrint {
    QString caption;                              // of the form: the messages' caption
    controls::TCVStatusBar* statusBar = nullptr;  // where the wait indication shows
    int waitKind = 1;                             // forms::WaitWorking or forms::WaitPrinting
    TCVStoredProc* proc = nullptr;
    QString package, function;
    QStringList args;                             // in order; the one "?" receives the table's name
    TCVOraTable* table = nullptr;                 // pointed at the name and opened
    QString keyFields;                            // its key and order
    QStringList languageFields;
    QStringList amountFields, dateFields;         // columns read as amounts (cents) and ISO dates
    QString templateFile;                         // "RptDettAcc.rtm"
    QChar language = QLatin1Char('0');            // of the form's language menu
    bool custom = false;                          // the personal variant
    QString pipeline = QStringLiteral("DbReport");
    QString headingLabel = QStringLiteral("LabelComune");
    QString coatOfArms = QStringLiteral("StemmaComune");
    std::vector<report::DataPipeline*> otherPipelines; // beside the print rows (not owned)
    std::function<void(report::ReportDefinition&)> adapt; // the form's own settings, before the run
};

// Runs the print and previews it (printing and writing a file are offered there). Null when nothing
// was shown: a failed call (its diagnostic shown by the call), an odd or empty name, no rows, a
// missing or faulty template (each said in a message). The wait indication goes in every case; the
// table is closed and the session's view dropped afterwards.
std::shared_ptr<report::Document> PrintMovement(QWidget* parent, const print::OptionSource& options, const MovementPrint& print);

// Points `table` at the session table or view `name` and opens it; false (closed) for a name that is
// not a plain identifier, so that an empty or odd name never reaches a query.
bool OpenMovementPrintTable(TCVOraTable* table, const QString& name, const QString& orderFields, const QString& keyFields,
                            const QStringList& languageFields);

// The check marks of a "Stampa standard" / "Stampa personalizzata" pair: the personal item enabled
// and checked exactly when a personal layout exists.
void SetPersonalPrintItems(QAction* standard, QAction* personal, bool personalExists);

} // namespace corvan::movements
