#pragma once
// What the treasury's cash forms share: the body's session they work on, the language their prints
// are read in, the loading of a print's template and the dropping of the session views a print was
// given.

#include "core/base/Amount.h"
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

// The language digit the frame's menu chooses for prints ('0' Italian, '1' German); '0' in a
// one-language installation.
QChar PrintLanguageOf(const forms::TFrmFramLang* frame);

// The template `file` of the language's folder (its custom twin when `custom`); null after a message
// that names the missing file or the template's fault.
std::shared_ptr<report::ReportDefinition> LoadTreasuryTemplate(QWidget* form, const QString& file, QChar language, bool custom);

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
