// The program: fixes the process formats, registers the databases and the subsystems' forms, creates
// the main window, runs the log-in and, only when it succeeded, the message loop.

#include "core/forms/CVDialogs.h"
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
#endif

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    // numbers and dates are formatted by the program's own routines; the C locale keeps Qt neutral
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvan"));
    QApplication::setApplicationDisplayName(QStringLiteral("@Corvan - Servizio Finanziario"));
    corvan::forms::InstallWidgetMsgResponder();

    corvan::db::RegisterAllDatabases();
#ifdef CORVAN_HAS_ADMIN
    corvan::db::RegisterAdminDatabase();
    corvan::RegisterAdminForms();
#endif
#ifdef CORVAN_HAS_CREDITORS
    corvan::RegisterCreditorsForms();
#endif

    int rc = 0;
    auto* main = new corvan::TFrmMain;
    try {
        auto* splash = new corvan::TFormSplash(main);
        if (splash->Execute()) {
            main->showMaximized();
            rc = app.exec();
        }
    } catch (...) {
        rc = 1;
    }
    delete main;
    return rc;
}
