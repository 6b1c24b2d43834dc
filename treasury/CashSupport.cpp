/*
 * Gives the cash forms their session, their common menu and tool bar, a column sum and the last
 * step of a print. Session and call object are fetched anew from TDMGestGenerale on each call and
 * nothing is kept here, so a caller must expect null while that module does not exist. A print
 * runs in two stages: the caller's function builds the document, then ShowOrPrint hands it to the
 * preview or the printer. DropPrintViews is a separate call that ShowOrPrint does not make.
 */
#include "treasury/CashSupport.h"

#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/data/DataSet.h"
#include "core/forms/FrameGestAttesa.h"
#include "movements/DMGestGenerale.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Render.h"
#include "platform/report/TemplateReader.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

namespace corvan::treasury {

namespace {

// Must stay equal to the literal context in the QT_TRANSLATE_NOOP marks below, or the texts are
// collected under one context and looked up under another.
constexpr const char* kCashForm = "corvan::treasury::CashForm";

template <class T>
T* Caption(T* target, const char* source)
{
    return TrCaptionIn(target, source, kCashForm);
}

} // namespace

TCVOraSession* TreasurySession()
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    return g ? g->Session() : nullptr;
}

TCVStoredProc* TreasuryProc()
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    return g ? g->Proc() : nullptr;
}

void AddCashFormMenu(QDialog* form, QBoxLayout* root, bool about)
{
    auto* menu = new QMenuBar(form);
    QMenu* file = Caption(menu->addMenu(QString()), QT_TRANSLATE_NOOP("corvan::treasury::CashForm", "&File"));
    QAction* esci = Caption(file->addAction(QString()), QT_TRANSLATE_NOOP("corvan::treasury::CashForm", "&Esci"));
    esci->setObjectName(QStringLiteral("Esci1"));
    QObject::connect(esci, &QAction::triggered, form, &QDialog::reject);
    QMenu* help = Caption(menu->addMenu(QString()), QT_TRANSLATE_NOOP("corvan::treasury::CashForm", "&?"));
    QAction* guida = Caption(help->addAction(QString()), QT_TRANSLATE_NOOP("corvan::treasury::CashForm", "&Guida al prodotto"));
    guida->setObjectName(QStringLiteral("GuidaProdotto"));
    guida->setEnabled(false);
    if (about)
        Caption(help->addAction(QString()), QT_TRANSLATE_NOOP("corvan::treasury::CashForm", "Informazioni su..."))->setObjectName(QStringLiteral("Informazioni"));
    root->setMenuBar(menu);
}

// Both actions are handed back through the reference parameters, so the form can go on working
// with them.
QToolBar* NewCashToolBar(QDialog* form, QAction*& esci, QAction*& aiuto)
{
    auto* toolBar = new QToolBar(form);
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    esci = Caption(toolBar->addAction(QString()), QT_TRANSLATE_NOOP("corvan::treasury::CashForm", "Esci"));
    esci->setObjectName(QStringLiteral("BtnEsci"));
    QObject::connect(esci, &QAction::triggered, form, &QDialog::reject);
    aiuto = Caption(toolBar->addAction(QString()), QT_TRANSLATE_NOOP("corvan::treasury::CashForm", "Aiuto"));
    aiuto->setObjectName(QStringLiteral("BtnAiuto"));
    aiuto->setEnabled(false);
    return toolBar;
}

Amount SumAmount(TDataSet* dataSet, const char* field)
{
    qint64 cents = 0;
    // A null or closed data set and an unknown field name all end in the zero amount below.
    const TField* f = dataSet && dataSet->active() ? dataSet->findField(QString::fromLatin1(field)) : nullptr;
    if (!f)
        return Amount();
    // The loop stops at fetchedRecordCount, so rows not yet read would be missing from the sum.
    dataSet->fetchAll();
    for (int rec = 0; rec < dataSet->fetchedRecordCount(); ++rec)
        cents += dataSet->valueAt(rec, f->index()).toLongLong();
    // The sum is kept in whole cents, without rounding: rows of 1250 and 250 give 1500 cents, that
    // is 15.00.
    return Amount::fromCents(cents);
}

void DropPrintViews(const QStringList& views)
{
    TCVStoredProc* proc = TreasuryProc();
    for (const QString& v : views)
        if (!v.trimmed().isEmpty())
            print::EliminaVista(proc, v);
}

bool ShowOrPrint(QWidget* form, const std::function<std::shared_ptr<report::Document>()>& make, bool print)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::shared_ptr<report::Document> doc = make();
    // Restored before the preview, the printer dialog or a message opens, so none of them appears
    // under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!doc)
        return false;
    if (!print) {
        report::showPreview(doc, form);
        return true;
    }
    QString error;
    const report::PrintOutcome o = report::printDocument(*doc, form, true, &error);
    if (o == report::PrintOutcome::Failed && !error.isEmpty())
        ShowMsgDlg(form->windowTitle(), error, IconError, BtnOk);
    // An outcome that is neither Printed nor Failed returns false without a message.
    return o == report::PrintOutcome::Printed;
}

} // namespace corvan::treasury
