/*
 * Gives a dialog a menu bar and a tool row whose captions share one translation context, and wraps
 * the server check that guards a step. Both exits are connected to the dialog's virtual reject, so
 * a form that overrides it handles either one. The menu goes onto a layout the form already has,
 * while the tool row is returned loose.
 */
#include "budget/preparation/CycleFormParts.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenuBar>
#include <QToolBar>

#include <exception>

namespace corvan::budget {

namespace {

// Must stay equal to the context literal in the QT_TRANSLATE_NOOP calls below: the texts are
// extracted under that literal and looked up under this one.
constexpr const char* kContext = "corvan::budget::CycleForm";

template <class T>
T* Caption(T* target, const char* source)
{
    return TrCaptionIn(target, source, kContext);
}

} // namespace

void AddCycleMenu(QDialog* form)
{
    auto* menu = new QMenuBar(form);
    QMenu* file = Caption(menu->addMenu(QString()), QT_TRANSLATE_NOOP("corvan::budget::CycleForm", "&File"));
    QAction* esci = Caption(file->addAction(QString()), QT_TRANSLATE_NOOP("corvan::budget::CycleForm", "&Esci"));
    esci->setObjectName(QStringLiteral("Esci1"));
    QObject::connect(esci, &QAction::triggered, form, &QDialog::reject);
    QMenu* help = Caption(menu->addMenu(QString()), QT_TRANSLATE_NOOP("corvan::budget::CycleForm", "&?"));
    QAction* guida = Caption(help->addAction(QString()), QT_TRANSLATE_NOOP("corvan::budget::CycleForm", "&Guida al prodotto"));
    guida->setObjectName(QStringLiteral("GuidaProdotto"));
    guida->setEnabled(false);
    // The form needs its layout before this call, since layout() is null until one is set.
    form->layout()->setMenuBar(menu);
}

QHBoxLayout* NewCycleToolRow(QDialog* form)
{
    auto* tools = new QHBoxLayout;
    auto* toolBar = new QToolBar(form);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    QAction* btnExit = Caption(toolBar->addAction(QString()), QT_TRANSLATE_NOOP("corvan::budget::CycleForm", "Esci"));
    btnExit->setObjectName(QStringLiteral("btnExit"));
    QObject::connect(btnExit, &QAction::triggered, form, &QDialog::reject);
    QAction* btnHelp = Caption(toolBar->addAction(QString()), QT_TRANSLATE_NOOP("corvan::budget::CycleForm", "Aiuto"));
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setEnabled(false);
    tools->addWidget(toolBar);
    tools->addStretch(1);
    auto* lang = new forms::TFrmFramLang(form);
    lang->setObjectName(QStringLiteral("FrmFramLang1"));
    tools->addWidget(lang);
    return tools;
}

bool CycleStepAllowed(QStringList& check, const QString& caption)
{
    try {
        // Without a budget procedure the step is refused silently; otherwise only the result 1
        // lets it go on.
        return BudgetProc() && CallValidOper(*BudgetProc(), check) == 1;
    } catch (const std::exception& e) {
        ShowMsgDlg(caption, QString::fromUtf8(e.what()), IconError, BtnOk);
        return false;
    }
}

} // namespace corvan::budget
