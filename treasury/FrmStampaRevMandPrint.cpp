// The report of the order print: the template of the kind with what the code sets on it (heading,
// coat of arms and stamp, the marks of a copy and of an annulled order, the payment kinds, the
// amount shown, the signatures), and where it goes; and "Modifica Report".

#include "treasury/FrmStampaRevMand.h"

#include "base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/shell/Shell.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Render.h"
#include "platform/report/TemplateReader.h"
#include "print/DMFirme.h"
#include "print/FrmStampaTabBase.h"
#include "print/PersonalLayout.h"
#include "print/PrintClass.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const char* TemplateOf(int kind) { return kind == TFormStampaRevMand::Reversali ? "RptRevIncasso.rtm" : "RptMandato.rtm"; }

QString Option(const char* name) { return print::PrintOptions().option(L(name)).value_or(QString()).trimmed(); }

// The rows of the main pipeline again, for the sub-reports of the payment kinds: a pipeline of
// their own, so that they do not move the order's cursor.
std::unique_ptr<report::MemoryPipeline> Copy(report::DataPipeline& from, const QString& name)
{
    std::vector<report::MemoryPipeline::Field> fields;
    for (int i = 0; i < from.fieldCount(); ++i)
        fields.push_back({from.fieldName(i), from.fieldType(i)});
    auto copy = std::make_unique<report::MemoryPipeline>(name, fields);
    for (bool ok = from.first(); ok; ok = from.next()) {
        std::vector<report::Value> row;
        row.reserve(fields.size());
        for (int i = 0; i < from.fieldCount(); ++i)
            row.push_back(from.value(i));
        copy->addRow(std::move(row));
    }
    return copy;
}

void SetVisibleWhen(report::ReportDefinition& r, const char* name, const QString& condition)
{
    if (report::Component* c = r.component(L(name)))
        c->visibleWhen = condition;
}

// A label the code gives its text by the row: it becomes a field of that expression.
void SetTextExpr(report::ReportDefinition& r, const char* name, const QString& expr)
{
    if (report::Component* c = r.component(L(name))) {
        c->kind = report::ComponentKind::Field;
        c->field.clear();
        c->expr = expr;
    }
}

} // namespace

std::shared_ptr<report::ReportDefinition> TFormStampaRevMand::prepareTemplate(bool custom)
{
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    const QString file = L(TemplateOf(m_kind));
    const QString path = print::TemplatePath(options, file, &menu, m_bilingual, custom);
    if (path.isEmpty()) {
        ShowMsgDlg(windowTitle(), print::TemplateNotFoundText(options, file, &menu, m_bilingual, custom), IconError, BtnOk);
        return {};
    }
    report::TemplateResult t = report::loadTemplate(path);
    if (!t) {
        ShowMsgDlg(windowTitle(), t.error, IconError, BtnOk);
        return {};
    }
    report::ReportDefinition& r = *t.report;
    if (report::Component* c = r.component(L("StemmaComune")))
        print::CaricaStemma(options, *c);
    if (report::Component* c = r.component(L("ppBollo")))
        print::CaricaBollo(options, *c);
    const QStringList heading = print::GetIntestazioneEnteLingue(options, m_bilingual, &menu);
    if (report::Component* c = r.component(L("LblComuneIta")))
        c->text = heading.value(0);
    if (report::Component* c = r.component(L("LblComuneDeu")))
        c->text = m_bilingual ? heading.value(1) : QString();
    if (m_kind == Mandati) {
        // the stamp-duty description of payment orders is always printed
        for (const char* name : {"LblDesBolloIta", "LblDesBolloDeu"})
            if (report::Component* c = r.component(L(name)))
                c->visible = m_bilingual || QLatin1String(name) == QLatin1String("LblDesBolloIta");
        // the gross or the net amount in a one-language body
        if (report::Component* c = r.component(L("ppDBText3")); c && !m_bilingual)
            c->field = Option("MODIMPMANDLET").toUpper() == QLatin1String("L") ? L("IMPINI") : L("IMPNETTO");
    }
    print::ApplicaFormatoValuta(r);
    return t.report;
}

bool TFormStampaRevMand::StampaOrdini(Device device)
{
    forms::ShowWaitFrame(fcStatusBarTs2, forms::WaitPrinting);
    // gone on every way out (hiding none is harmless)
    struct Hide {
        ~Hide() { forms::HideWaitFrame(); }
    } hide;
    std::shared_ptr<report::ReportDefinition> t = prepareTemplate(!ChkStpPers->isHidden() && ChkStpPers->isChecked());
    if (!t)
        return false;
    report::ReportDefinition& r = *t;
    QString file;
    if (device == Device::PdfFile) {
        file = chooseFile().trimmed();
        // a cancelled dialog prints nothing and keeps the form on its second step
        if (file.isEmpty())
            return false;
        if (!file.endsWith(L(".pdf"), Qt::CaseInsensitive))
            file += L(".pdf");
    }
    TCVOraTable* detail = m_data.detail;
    if (!detail->active() || detail->isEmpty()) {
        ShowMsgDlg(r.title.isEmpty() ? windowTitle() : r.title, tr("Dati non trovati"), IconWarning, BtnOk);
        return false;
    }
    detail->first();
    if (print::TDMFirme* firme = print::TDMFirme::instance()) {
        // the band the layouts keep for the signatures
        std::vector<report::Band*> bands = r.allBands();
        const int index = m_bilingual ? (m_kind == Reversali ? 4 : -1) : (m_kind == Mandati ? 7 : -1);
        report::Band* band = index >= 0 && index < int(bands.size()) ? bands[size_t(index)] : &r.band(report::BandKind::PageFooter);
        firme->ImpostaFirmeMandRev(m_data.detailSource, r, m_kind == Reversali ? QLatin1Char('E') : QLatin1Char('S'), m_bilingual, *band);
    }
    if (m_bilingual)
        print::AdattaReportBilingue(print::PrintOptions(), r, PrintLanguage());

    // what the layout shows by the row, and the copy mark of a reprint
    const bool copy = Reprint() && ChkCopia->isChecked();
    for (const char* name : {"pp100Ita", "pp100Deu", "pptrattino"})
        if (report::Component* c = r.component(L(name)))
            c->visible = copy && (m_bilingual || QLatin1String(name) == QLatin1String("pp100Ita"));
    for (const char* name : {"pp74ita", "pp74deu"})
        if (report::Component* c = r.component(L(name)); c && !c->field.isEmpty()) {
            c->expr = L("lower(") + c->field + L(")");
            c->field.clear();
        }
    const QString annulled = L("not empty(DTAANN)");
    for (const char* name : {"RegMotivazAnn", "LblGrandeIta", "LblGrandeDeu"})
        SetVisibleWhen(r, name, annulled);
    if (m_kind == Mandati) {
        SetVisibleWhen(r, "ppSbRBanca", L("trim(FLTIPODATI) = 'B'"));
        SetVisibleWhen(r, "ppSbRPosta", L("trim(FLTIPODATI) = 'P'"));
        SetVisibleWhen(r, "ppSbRQuiet", L("trim(FLTIPODATI) = 'Q' or trim(FLTIPODATI) = 'C'"));
    } else {
        const QString frut = L("if(trim(FLTIPODATI) = 'F', '%1', if(trim(FLTIPODATI) = 'I', '%2', ''))");
        SetTextExpr(r, "ppLblFrut_TipoPagIta", frut.arg(L("FRUTTIFERO"), L("INFRUTTIFERO")));
        if (m_bilingual)
            SetTextExpr(r, "ppLblFrut_TipoPagDeu", frut.arg(L("FRUTTIFERO(D)"), L("INFRUTTIFERO(D)")));
    }
    if (const auto dlgs = print::PrintOptions().option(L("ATTIVADLGS118")))
        if (report::Component* c = r.component(L("LBDLGS118")))
            c->text = dlgs->trimmed().toUpper() == QLatin1String("S") ? L("D.Lgs 118/2011") : QString();

    report::DataSetPipeline rows(L("DBRevIncasso"), detail);
    std::unique_ptr<report::MemoryPipeline> kinds = Copy(rows, L("DBPagamento"));
    report::ReportRunner runner(t);
    runner.setPipeline(&rows);
    runner.setPipeline(kinds.get());
    report::RunResult result = runner.run();
    detail->first();
    if (!result) {
        ShowMsgDlg(windowTitle(), result.error, IconError, BtnOk);
        return false;
    }
    m_lastDocument = result.document;
    // the wait frame goes before the preview or the printer
    forms::HideWaitFrame();
    return output(device, result.document, file);
}

bool TFormStampaRevMand::output(Device device, const std::shared_ptr<report::Document>& doc, const QString& file)
{
    QString error;
    switch (device) {
    case Device::Screen:
        return report::showPreview(doc, this);
    case Device::PdfFile:
        if (!report::exportPdf(*doc, file, &error)) {
            ShowMsgDlg(windowTitle(), tr("Impossibile scrivere il file %1: %2").arg(file, error), IconError, BtnOk);
            return false;
        }
        ShowMsgDlg(windowTitle(), report::ReportPreview::writtenText(file), IconInfo, BtnOk);
        return true;
    case Device::Printer: {
        QPrinter printer(QPrinter::HighResolution);
        // a first print goes in the copies asked, with no dialog; a reprint asks
        printer.setCopyCount(Reprint() ? 1 : EdtNumCopie->value());
        const report::PrintOutcome o = report::printDocument(*doc, this, Reprint(), &error, &printer);
        if (o == report::PrintOutcome::Failed && !error.isEmpty())
            ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
        return o == report::PrintOutcome::Printed;
    }
    }
    return false;
}

bool TFormStampaRevMand::ModificaReport()
{
    // only for users who may change layouts: the button is shown to them alone
    if (BtnModReport->isHidden() || !valuesGiven())
        return false;
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    const QString file = L(TemplateOf(m_kind));
    QString personal = print::EsisteReportPers(options, file, &menu, m_bilingual) ? print::TemplatePath(options, file, &menu, m_bilingual, true)
                                                                                  : QString();
    if (personal.isEmpty()) {
        // the standard layout copied to the personal folder, where the editor changes it
        const QString standard = print::TemplatePath(options, file, &menu, m_bilingual, false);
        if (standard.isEmpty()) {
            ShowMsgDlg(windowTitle(), print::TemplateNotFoundText(options, file, &menu, m_bilingual, false), IconError, BtnOk);
            return false;
        }
        QString error;
        const QString folder = print::PersonalFolder(options, menu, m_bilingual, &error);
        if (folder.isEmpty()) {
            ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
            return false;
        }
        personal = QDir(folder).filePath(file);
        if (!QDir().mkpath(folder) || !QFile::copy(standard, personal)) {
            ShowMsgDlg(windowTitle(), tr("Impossibile copiare il modello di stampa in %1.").arg(personal), IconError, BtnOk);
            return false;
        }
    }
    if (!OpenInBrowser(personal))
        ShowMsgDlg(windowTitle(), tr("Impossibile aprire il modello di stampa %1.").arg(personal), IconError, BtnOk);
    AggiornaPulsanti();
    return true;
}

} // namespace corvan::treasury
