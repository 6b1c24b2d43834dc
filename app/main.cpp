// The program: fixes the process formats, registers the databases and the subsystems' forms, creates
// the long-lived windows and data modules, runs the log-in and, only when it succeeded, hands the
// body's session to every module and runs the message loop.

#include "app/FrmPrimoAvvio.h"
#include "app/ProgramSetup.h"
#include "core/controls/ScrollPage.h"
#include "core/forms/CVDialogs.h"
#include "core/forms/GestErr.h"
#include "core/main/FrmMain.h"
#include "core/main/FrmSplash.h"
#include "database/tool/AllDatabases.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    // numbers and dates are formatted by the program's own routines (values/Formats.h)
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // an exception that leaves an event handler is shown, not the end of the program
    corvan::forms::TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvan"));
    QApplication::setApplicationVersion(QStringLiteral(CORVAN_APP_VERSION));
    QApplication::setApplicationDisplayName(QStringLiteral("@-Corvan - Servizio Finanziario"));
    corvan::forms::InstallWidgetMsgResponder();
    corvan::controls::KeepWindowsWithinScreen(&app);

    corvan::db::RegisterAllDatabases();
    corvan::RegisterProgramForms();
    // the embedded demo body at the first start, as ./run makes it
    if (!corvan::TFrmPrimoAvvio::PreparaEnteDemo())
        return 1;

    int rc = 0;
    // the first window made is the main one; none of these touches the body before the log-in
    auto* main = new corvan::TFrmMain;
    try {
        auto* splash = new corvan::TFormSplash(main);
        corvan::CreateProgramModules(&app);
        if (splash->Execute()) {
            corvan::HandSessionToModules();
            main->showMaximized();
            rc = app.exec();
            corvan::ReleaseSessionFromModules();
        }
    } catch (...) {
        rc = 1;
    }
    delete main;
    return rc;
}
