#include "revenue/RevenuePrintSupport.h"

#include "core/base/MsgDlg.h"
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

QChar PrintLanguageOf(const forms::TFrmFramLang* frame)
{
    if (!frame || !print::IsInstallazioneBilingue(print::PrintOptions()))
        return QLatin1Char('0');
    const print::LanguageMenu menu{{{0, frame->Italiano->isChecked()}, {1, frame->Tedesco->isChecked()}}};
    return print::GetLinguaMenu(&menu);
}

std::shared_ptr<report::ReportDefinition> LoadRevenueTemplate(QWidget* form, const QString& file, QChar language, bool custom, QString* path)
{
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
    const QString found = print::TemplatePath(options, file, &menu, false, custom);
    if (path)
        *path = found;
    const QString caption = form ? form->windowTitle() : QString();
    if (found.isEmpty()) {
        ShowMsgDlg(caption, print::TemplateNotFoundText(options, file, &menu, false, custom), IconError, BtnOk);
        return {};
    }
    report::TemplateResult t = report::loadTemplate(found);
    if (!t) {
        ShowMsgDlg(caption, t.error, IconError, BtnOk);
        return {};
    }
    return t.report;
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
    const int copies = option ? option->trimmed().toInt(&ok) : 0;
    // a value that is not a number of copies counts as missing
    return ok && copies >= 1 && copies <= 1000 ? copies : 2;
}

} // namespace corvan::revenue
