// The program: fixes the process formats, registers the databases and the subsystems' forms, creates
// the long-lived windows and data modules, runs the log-in and, only when it succeeded, hands the
// body's session to every module and runs the message loop.

#include "core/archive/ArchiveForms.h"
#include "core/data/CVOraSession.h"
#include "core/shell/ShellSession.h"
#include "core/forms/CVDialogs.h"
#include "core/forms/GestErr.h"
#include "core/main/FrmDMMain.h"
#include "core/main/FrmMain.h"
#include "core/main/FrmSplash.h"
#include "database/tool/AllDatabases.h"

#ifdef CORVAN_HAS_ADMIN
#include "core/admin/AdminForms.h"
#include "core/admin/db/AdminDatabase.h"
#endif
#ifdef CORVAN_HAS_CREDITORS
#include "creditors/CreditorsForms.h"
#include "creditors/CreditorsPaymentForms.h"
#include "creditors/FrmDMServizi.h"
#endif
#ifdef CORVAN_HAS_PRINT
#include "print/DMFirme.h"
#include "print/FrmFirme.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "print/HidePrintButtonPlugin.h"
#endif
#ifdef CORVAN_HAS_CATALOGUE
#include "print/catalogue/FrameStampePers.h"
#include "print/catalogue/FrmStampe.h"
#endif

#include <QApplication>
#include <QLocale>
#include <QPointer>

namespace {

#ifdef CORVAN_HAS_CATALOGUE
// The catalogue panel of the print framework as the main window embeds it.
class CatalogueFrame : public corvan::TCatalogueFrame {
public:
    explicit CatalogueFrame(QWidget* parent)
        : m_frame(new corvan::TFrameFrasko(parent))
    {
    }
    QWidget* Widget() override { return m_frame; }
    void Inizializza(QStatusBar* statusBar) override
    {
        if (m_frame)
            m_frame->Inizializza(statusBar);
    }
    void MostraPerNodo(qint64 nodeId) override
    {
        if (m_frame)
            m_frame->MostraPerNodo(nodeId);
    }
    void Chiudi() override
    {
        if (m_frame)
            m_frame->Chiudi();
    }

private:
    QPointer<corvan::TFrameFrasko> m_frame;
};
#endif

// Before the log-in: the open procedures of every subsystem and the pieces the main window embeds.
void RegisterForms()
{
    corvan::RegisterArchiveForms();
#ifdef CORVAN_HAS_ADMIN
    corvan::RegisterAdminForms();
#endif
#ifdef CORVAN_HAS_CREDITORS
    corvan::RegisterCreditorsForms();
    corvan::RegisterCreditorsPaymentForms();
#endif
#ifdef CORVAN_HAS_PRINT
    corvan::RegisterPrintForms();
    corvan::print::RegisterPreviewPlugIn();
#endif
#ifdef CORVAN_HAS_CATALOGUE
    corvan::RegisterCatalogueForms();
    corvan::SetCatalogueFrameFactory([](QWidget* parent) { return std::make_unique<CatalogueFrame>(parent); });
#endif
}

// After the log-in: every module works on the body's session and its stored-call object.
void HandSessionToModules()
{
    corvan::TCVOraSession* session = corvan::DMMain->Connection;
    corvan::TCVStoredProc* proc = &corvan::DMMain->Stored;
    // the administration forms read the main data module's call object and working date themselves
    corvan::SetArchiveStoredProc(proc);
    corvan::InstallShellSession(proc);
#ifdef CORVAN_HAS_CREDITORS
    corvan::creditors::TDMServizi::SetConnection(session, proc);
    corvan::SetCreditorsPaymentContext(session, proc);
#endif
#ifdef CORVAN_HAS_PRINT
    corvan::print::SetFirmeSession(session, proc);
    // print headings read the body's name and address from its options
    static corvan::print::DataSetOptionSource printOptions(corvan::DMMain->CFOpzioni);
    corvan::print::SetPrintOptions(&printOptions);
    if (corvan::print::TDMFirme* firme = corvan::print::TDMFirme::instance())
        firme->SetSession(session);
#endif
#ifdef CORVAN_HAS_CATALOGUE
    // read at each use: the session's connection is the one the log-in opened
    corvan::TFormStampe::setDatabaseProvider([] { return corvan::DMMain->Connection->database(); });
#endif
    Q_UNUSED(session);
    Q_UNUSED(proc);
}

} // namespace

int main(int argc, char** argv)
{
    // numbers and dates are formatted by the program's own routines (core/base/Formats.h)
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // an exception that leaves an event handler is shown, not the end of the program
    corvan::forms::TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvan"));
    QApplication::setApplicationVersion(QStringLiteral(CORVAN_APP_VERSION));
    QApplication::setApplicationDisplayName(QStringLiteral("@Corvan - Servizio Finanziario"));
    corvan::forms::InstallWidgetMsgResponder();

    corvan::db::RegisterAllDatabases();
    RegisterForms();

    int rc = 0;
    // the first window made is the main one; none of these touches the body before the log-in
    auto* main = new corvan::TFrmMain;
    try {
        auto* splash = new corvan::TFormSplash(main);
#ifdef CORVAN_HAS_PRINT
        new corvan::print::TDMFirme(&app);
#endif
        if (splash->Execute()) {
            HandSessionToModules();
            main->showMaximized();
            rc = app.exec();
            corvan::InstallShellSession(nullptr);
        }
    } catch (...) {
        rc = 1;
    }
    delete main;
    return rc;
}
