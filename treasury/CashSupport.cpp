#include "treasury/CashSupport.h"

#include "core/base/MsgDlg.h"
#include "core/data/DataSet.h"
#include "core/forms/FrameGestAttesa.h"
#include "movements/DMGestGenerale.h"
#include "platform/report/TemplateReader.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QWidget>

namespace corvan::treasury {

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

QChar PrintLanguageOf(const forms::TFrmFramLang* frame)
{
    if (!frame || !print::IsInstallazioneBilingue(print::PrintOptions()))
        return QLatin1Char('0');
    const print::LanguageMenu menu{{{0, frame->Italiano->isChecked()}, {1, frame->Tedesco->isChecked()}}};
    return print::GetLinguaMenu(&menu);
}

std::shared_ptr<report::ReportDefinition> LoadTreasuryTemplate(QWidget* form, const QString& file, QChar language, bool custom)
{
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
    const QString found = print::TemplatePath(options, file, &menu, false, custom);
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

Amount SumAmount(TDataSet* dataSet, const char* field)
{
    qint64 cents = 0;
    const TField* f = dataSet && dataSet->active() ? dataSet->findField(QString::fromLatin1(field)) : nullptr;
    if (!f)
        return Amount();
    dataSet->fetchAll();
    for (int rec = 0; rec < dataSet->fetchedRecordCount(); ++rec)
        cents += dataSet->valueAt(rec, f->index()).toLongLong();
    return Amount::fromCents(cents);
}

void DropPrintViews(const QStringList& views)
{
    TCVStoredProc* proc = TreasuryProc();
    for (const QString& v : views)
        if (!v.trimmed().isEmpty())
            print::EliminaVista(proc, v);
}

} // namespace corvan::treasury
