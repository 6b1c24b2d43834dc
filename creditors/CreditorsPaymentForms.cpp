#include "creditors/CreditorsPaymentForms.h"

#include "core/menu/CommandDispatcher.h"
#include "core/data/CVOraSession.h"
#include "creditors/FrmBanche.h"

#include <QPointer>

namespace corvan {

namespace {
QPointer<TCVOraSession> g_session;
TCVStoredProc* g_proc = nullptr;
} // namespace

void SetCreditorsPaymentContext(TCVOraSession* session, TCVStoredProc* proc) {
    g_session = session;
    g_proc = proc;
}

void RegisterCreditorsPaymentForms() {
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormBanche.ShowForm"), [](const ShowFormArgs& a) {
        if (g_session && g_proc) TFormBanche::ShowForm(g_session, g_proc, a.caption, a.user, a.rights);
        return QVariant();
    });
}

} // namespace corvan
