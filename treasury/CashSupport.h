#pragma once
// What the treasury's cash forms share: the body's session they work on, the language their prints
// are read in, the loading of a print's template and the dropping of the session views a print was
// given.

#include "print/FormTemplates.h"
#include "values/Amount.h"
#include "platform/report/Document.h"
#include "platform/report/ReportModel.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QBoxLayout;
class QDialog;
class QToolBar;
class QWidget;

namespace corvan {
class TCVOraSession;
class TCVStoredProc;
class TDataSet;
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::treasury {

// The body's session and call object, as the shared look-ups hold them (null before the log-in).
TCVOraSession* TreasurySession();
TCVStoredProc* TreasuryProc();

// the print language of a form's frame and the reading of its template
using print::PrintLanguageOf;
using print::LoadFormTemplate;

// The menu above a cash form, set on `root`: "&File" with "&Esci" (rejects the form), "&?" with
// "&Guida al prodotto" (disabled: no help file comes with the program) and, when `about`,
// "Informazioni su...".
void AddCashFormMenu(QDialog* form, QBoxLayout* root, bool about);
// The form's tool bar "ToolBar" with "Esci" (rejects the form) and "Aiuto" (disabled).
QToolBar* NewCashToolBar(QDialog* form, QAction*& esci, QAction*& aiuto);

// The sum of an amount field over every row of an open data set (all of them read); zero when closed.
Amount SumAmount(TDataSet* dataSet, const char* field);

// Makes a print's document under the wait cursor, then shows it in the preview or prints it on the
// printer the dialog chooses (a failure says why). True when shown or printed; false when `make`
// gave nothing (it has said why).
bool ShowOrPrint(QWidget* form, const std::function<std::shared_ptr<report::Document>()>& make, bool print);

// Drops the session views a print was given (names that are not views are ignored).
void DropPrintViews(const QStringList& views);

} // namespace corvan::treasury
