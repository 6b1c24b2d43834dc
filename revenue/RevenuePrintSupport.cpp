/*
 * Gives the revenue prints the session, the call object and the options they work with. Session
 * and call object are asked of the TDMGestGenerale instance at each call and never kept here, so
 * they follow that module when it is replaced and are null while there is none.
 */
#include "revenue/RevenuePrintSupport.h"

#include "base/MsgDlg.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "movements/DMGestGenerale.h"
#include "platform/report/TemplateReader.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QWidget>

namespace corvan::revenue {

TCVOraSession* RevenueSession()
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    return g ? g->Session() : nullptr;
}

TCVStoredProc* RevenueProc()
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    return g ? g->Proc() : nullptr;
}

void DropPrintViews(const QStringList& views)
{
    TCVStoredProc* proc = RevenueProc();
    for (const QString& v : views)
        if (!v.trimmed().isEmpty())
            print::EliminaVista(proc, v);
}

QString RevenueOption(const QString& name) { return print::PrintOptions().option(name).value_or(QString()); }

int DefaultCopies()
{
    const auto option = print::PrintOptions().option(QStringLiteral("NUMCOPIESTAMPE"));
    bool ok = false;
    // ok stays false for a missing option and for text that is no whole number, so "abc", "0" and
    // "1001" all end as 2, while " 3 " gives 3.
    const int copies = option ? option->trimmed().toInt(&ok) : 0;
    // a value that is not a number of copies counts as missing
    return ok && copies >= 1 && copies <= 1000 ? copies : 2;
}

} // namespace corvan::revenue
