/*
 * Prints the certificate letters on top of TCertificatePrintForm, adding the choice of types, of a
 * short or detailed template and of which language comes first. PreparaDati opens the letter rows
 * and, if the general data module exists, the signature query VwFirme for the print date;
 * Pipelines passes both on and CloseData releases them. VwFirme is reached through a shared
 * instance, so whatever is set on it outlasts the form until it is reset. Whether the installation
 * is bilingual decides the language bar and the path Adapt takes.
 */
#include "withholding/FrmStampaLettVersRit.h"

#include "base/MsgDlg.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SharedSession.h"
#include "invoices/VatTableForms.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportModel.h"
#include "print/FrmStampaTabBase.h"
#include "print/LanguageOrderBar.h"
#include "print/PrintClass.h"
#include "withholding/DMSostImposta.h"

#include <QGridLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::withholding {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
// May be null, so each use in this form tests it first; without the module the letter has no
// DBFirme pipeline.
movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }
} // namespace

TFormStampaLettVersRit::TFormStampaLettVersRit(TDMSostImposta* dm, QWidget* parent)
    : TCertificatePrintForm("FormStampaLettVersRit", dm, parent)
{
    UseTr(&TFormStampaLettVersRit::tr);
    AddTypes();

    RGScelta = AddRadio(QT_TR_NOOP("Tipo di stampa"), "RGScelta", {{QT_TR_NOOP("Sintetica"), "S"}, {QT_TR_NOOP("Dettagliata"), "D"}});
    RGScelta->SetColumns(2);
    // TemplateName depends on this choice, so the bars are refreshed when it changes.
    connect(RGScelta, &controls::TCVRadioGroup::OnChange, this, [this] { RefreshCustomBars(); });
    Criteria()->addStretch(1);

    // the order of the two languages, shown in a bilingual installation only
    const bool bilingual = print::IsInstallazioneBilingue(print::PrintOptions());
    LanguageOrder = print::MakeLanguageOrderBar(this, bilingual, "SpeedButton3");
    ToolBarLang = LanguageOrder.bar;
    SetTrCaption(LanguageOrder.button, QT_TR_NOOP("Ordine di stampa delle lingue"), &TFormStampaLettVersRit::tr, CaptionRole::ToolTip);
    connect(LanguageOrder.menu, &QMenu::triggered, this, [this] { RefreshCustomBars(); });
    AddBesideLanguageFrame(ToolBarLang);
    // one language alone prints the Italian letter, whatever the menu shows
    if (!bilingual)
        SetPrintLanguage(QLatin1Char('0'));
    retranslateUi();
}

TFormStampaLettVersRit::~TFormStampaLettVersRit() { done(QDialog::Rejected); }

void TFormStampaLettVersRit::ShowForm(const QString& caption, const QString& user)
{
    if (movements::TDMGestGenerale* g = General())
        g->RipristinaQuery();
    TDMSostImposta dm(SharedSession());
    TFormStampaLettVersRit form(&dm);
    Run(form, caption, user);
}

QString TFormStampaLettVersRit::TemplateName() const
{
    // The value "D" alone selects the detailed template; "S" and an unset choice both lead to the
    // short one.
    return RGScelta->GetValue() == QLatin1String("D") ? L("RptLettVersRit.rtm") : L("RptLettVersRitNoIva.rtm");
}

void TFormStampaLettVersRit::SetGermanFirst(bool on) { LanguageOrder.SetGermanFirst(on); }

QChar TFormStampaLettVersRit::BiLanguage() const { return LanguageOrder.FirstLanguage(); }

bool TFormStampaLettVersRit::BilingualTemplate() const { return print::IsInstallazioneBilingue(print::PrintOptions()); }

void TFormStampaLettVersRit::OnShow()
{
    TCertificatePrintForm::OnShow();
    // Item 0 is "Sintetica", so the form opens on the short letter.
    RGScelta->SetItemIndex(0);
}

bool TFormStampaLettVersRit::Check()
{
    if (!TCertificatePrintForm::Check())
        return false;
    // a letter of no type would certify nothing: the user is told, not left wondering
    if (ChosenTypes().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Selezionare almeno un tipo di ritenuta."), IconWarning, BtnOk);
        return false;
    }
    return true;
}

bool TFormStampaLettVersRit::PreparaDati()
{
    QStringList types;
    QVariantHash values;
    TypesCondition(types, values);
    // The name gives the alphabetical order and IDCREDDEB follows to keep namesakes apart: without
    // it the rows of two creditors with the same name would mix by type.
    OpenRows(L("DENOMINAZ;IDCREDDEB;IDTIPORIT;NUMMAND"), types.join(L(" AND ")), values);
    if (movements::TDMGestGenerale* g = General()) {
        // the signature of whoever signs the letters on the day the page carries
        const QString day = PrintDate().toString(Qt::ISODate);
        TCVOraQuery* f = g->VwFirme;
        f->close();
        f->paramByName(L("descratto")).setValue(L("LETTERACERT"));
        f->setFilterSql(L("DATAINIZIO <= :DTAINI AND DATAFINE >= :DTAFIN"));
        f->paramByName(L("DTAINI")).setValue(day);
        f->paramByName(L("DTAFIN")).setValue(day);
        f->setLanguageFields({L("TITOLO")});
        f->open();
    }
    return true;
}

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaLettVersRit::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p = TCertificatePrintForm::Pipelines();
    // Same test as in PreparaDati, so the pipeline is added just when the query behind it was
    // opened.
    if (movements::TDMGestGenerale* g = General())
        p.push_back(std::make_unique<report::DataSetPipeline>(L("DBFirme"), g->VwFirme));
    return p;
}

// Fills the heading by component name and skips a name the template lacks. The bilingual path
// writes an Italian and a German set of labels and returns; the other path uses labels without
// suffix and adds the coat of arms.
void TFormStampaLettVersRit::Adapt(report::ReportDefinition& t)
{
    const print::OptionSource& options = print::PrintOptions();
    if (BilingualTemplate()) {
        const print::LanguageMenu both = print::LanguageMenu::standard();
        const QStringList names = print::GetNomeEnteLingue(options, true, &both), kinds = print::GetTipoEnteLingue(options, true, &both);
        // Position 0 of both lists goes to the "Ita" labels and position 1 to the "Deu" ones,
        // whatever order the user chose; that order enters through BiLanguage() below.
        for (int i = 0; i < 2; ++i) {
            const QString suffix = i == 0 ? L("Ita") : L("Deu");
            if (report::Component* c = t.component(L("LabelComune") + suffix))
                c->text = names.value(i);
            if (report::Component* c = t.component(L("LabelTipoEnte") + suffix))
                c->text = kinds.value(i);
            SetOptionLabels(t, suffix, i == 0 ? QLatin1Char('0') : QLatin1Char('1'));
        }
        SetProtocol(t, L("LblNumProtBil"), L("LblDataBil"));
        print::AdattaReportBilingue(options, t, BiLanguage());
        return;
    }
    if (report::Component* arms = t.component(L("StemmaC")))
        print::CaricaStemma(options, *arms);
    SetOptionLabels(t, QString(), QLatin1Char('0'));
    SetProtocol(t, L("LblNumProt"), L("LblData"));
}

void TFormStampaLettVersRit::CloseData()
{
    TCertificatePrintForm::CloseData();
    if (movements::TDMGestGenerale* g = General()) {
        g->VwFirme->close();
        // The date filter is taken off because the query is shared, and the next user of it would
        // otherwise see just the signatures of this print date.
        g->VwFirme->setFilterSql(QString());
    }
}

} // namespace corvan::withholding
