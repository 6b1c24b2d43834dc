/*
 * Prints the treasurer's account as a run of up to several statements, one after the other. The
 * two radio groups for side and summary give the sequence through MainSequence of the balance
 * form, and InviaStampa goes through it with a query and a template for each statement. m_current
 * tells TemplateName and PreparaTemplate which statement is in hand, so it is moved before each
 * print and put back to the first one of the sequence afterwards.
 */
#include "final_accounts/FrmStampaContoTesoriere.h"

#include "base/MsgDlg.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "final_accounts/DMConsuntivo.h"
#include "platform/report/ReportModel.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const char* const kAmounts[] = {"IMPRESBIL", "IMPCOMPBIL", "IMPTOTBIL", "IMPRESRISC", "IMPCOMPRISC", "IMPTOTRISC",
                                "IMPRESMAND", "IMPCOMPMAND", "IMPTOTMAND", "IMPORTO"};

// Makes a group with blank captions and its first item chosen. The texts come from retranslateUi,
// so the item count given here must cover the texts written there.
controls::TCVRadioGroup* Radio(QWidget* parent, const char* name, int items)
{
    auto* g = new controls::TCVRadioGroup(parent);
    g->setObjectName(L(name));
    g->SetItems(QStringList(items, QString()));
    g->SetItemIndex(0);
    return g;
}

} // namespace

TFormStampaContoTesoriere::TFormStampaContoTesoriere(TDMConsuntivo* dm, QWidget* parent) : TSummaryPrintForm(L("FormStampaContoTesoriere"), dm, parent)
{
    // no certificate of its own
    GBCreazioneXml->hide();
    RGRiepilogo = Radio(this, "RGRiepilogo", 3);
    RGCap_Bilancio = Radio(this, "RGCap_Bilancio", 2);
    Parametri->addWidget(RGRiepilogo);
    Parametri->addWidget(RGCap_Bilancio);
    Parametri->addStretch();
    // Connected after Radio has chosen the first item, so the handler does not run during
    // construction. The choice of side reaches this class through the virtual RGEntr_SpeseClick
    // instead.
    connect(RGRiepilogo, &controls::TCVRadioGroup::OnChange, this, &TFormStampaContoTesoriere::RGRiepilogoClick);
    retranslateUi();
}

TFormStampaContoTesoriere::~TFormStampaContoTesoriere() = default;

// The module is declared first so that it outlives the form, which prints from the module's
// queries.
void TFormStampaContoTesoriere::ShowForm(const QString& caption, const QString& user)
{
    TDMConsuntivo dm;
    TFormStampaContoTesoriere form(&dm);
    form.Setup(caption, user);
    form.exec();
}

void TFormStampaContoTesoriere::retranslateUi()
{
    TSummaryPrintForm::retranslateUi();
    const auto items = [](controls::TCVRadioGroup* g, const QStringList& texts) {
        for (int i = 0; i < texts.size(); ++i)
            g->ItemButton(i)->setText(texts.at(i));
    };
    items(RGEntr_Spese, {tr("Entrate"), tr("Spese"), tr("Entrambe")});
    RGRiepilogo->setTitle(tr("Riepilogo"));
    items(RGRiepilogo, {tr("Senza Riepilogo"), tr("Solo Riepilogo"), tr("Tutto")});
    RGCap_Bilancio->setTitle(tr(" Selezione di: "));
    items(RGCap_Bilancio, {tr("Codici di Bilancio"), tr("Esplosione Capitoli")});
}

// The items are passed by index, so their order in retranslateUi has to match what MainSequence
// expects.
std::vector<TFormStampaContoTesoriere::Statement> TFormStampaContoTesoriere::Sequence() const
{
    return TFormStampaEntr_Spese::MainSequence(RGEntr_Spese->ItemIndex(), RGRiepilogo->ItemIndex());
}

// A statement outside the four cases gives an empty name.
QString TFormStampaContoTesoriere::TemplateOf(Statement s)
{
    switch (s) {
    case Statement::Entrate: return L("RptGestEntrateTesoriere.rtm");
    case Statement::Spese: return L("RptGestSpeseTesoriere.rtm");
    case Statement::RiepilogoEntrate: return L("RptGestRiepEntrTesoriere.rtm");
    case Statement::RiepilogoSpese: return L("RptGestRiepSpeseTesoriere.rtm");
    default: return {};
    }
}

QString TFormStampaContoTesoriere::TemplateName() const { return TemplateOf(m_current); }

QStringList TFormStampaContoTesoriere::TemplateNames() const
{
    QStringList names;
    for (const Statement s : Sequence())
        names << TemplateOf(s);
    return names;
}

// Takes the first statement of the new sequence as the current one. The sequence must not be
// empty, because front() has no meaning on an empty vector.
void TFormStampaContoTesoriere::RGEntr_SpeseClick()
{
    const std::vector<Statement> seq = Sequence();
    m_current = seq.front();
    RefreshCustom();
}

void TFormStampaContoTesoriere::RGRiepilogoClick()
{
    // Item 1 is "Solo Riepilogo". The choice between codes and chapters is read only for the two
    // chapter statements, so it is switched off when summaries alone are wanted.
    RGCap_Bilancio->setEnabled(RGRiepilogo->ItemIndex() != 1);
    RGEntr_SpeseClick();
}

// Prints the sequence statement by statement and returns true as soon as one of them came out. A
// statement that does not print is left out of m_printed and the run goes on with the next.
bool TFormStampaContoTesoriere::InviaStampa()
{
    m_printed.clear();
    if (Year().isEmpty()) {
        ShowMsgDlg(tr("Errore"), tr("Attenzione anno di pluriennale non valido, o anno non presente"), IconWarning, BtnOk);
        return false;
    }
    std::vector<Statement> sequence = Sequence();
    // the designer opens on the one template of a side and a single choice
    if (Progettazione() && (sequence.size() != 1 || RGEntr_Spese->ItemIndex() == 2)) {
        RGEntr_SpeseClick();
        return false;
    }
    for (const Statement s : sequence) {
        // Set before the print, since PreparaTemplate reads it to decide about the detail band.
        m_current = s;
        forms::ShowWaitFrame(fcStatusBarDown, 2);
        const bool summary = s == Statement::RiepilogoEntrate || s == Statement::RiepilogoSpese;
        const bool revenue = s == Statement::Entrate || s == Statement::RiepilogoEntrate;
        // Both summaries share QueryStampeRiep with different SQL, so it is closed before its text
        // is changed and again after each print. The chapter statements have a query each.
        TCVOraQuery* q = summary ? m_dm->QueryStampeRiep : revenue ? m_dm->CFStampaConsE : m_dm->CFStampaConsS;
        q->close();
        if (summary) {
            // every title, also when the year has no surplus or deficit row
            q->setSql(SummaryByTitleSql(revenue ? L("VWPRNRIEPGENE") : L("VWPRNRIEPGENS"), revenue, {L("IMPORTO")}));
            q->setMultiLanguageFields({L("DESTIT")});
        }
        for (const char* c : kAmounts)
            q->setColumnType(L(c), FieldType::Amount);
        // The year is set after the SQL, because a summary has just been given a new text with its
        // own parameters.
        q->paramByName(L("ESER")).setAsInteger(Year().toLongLong());
        q->open();
        PrintData d;
        d.templateFile = TemplateOf(s);
        d.dataSet = q;
        d.emptyTitle = windowTitle();
        // The expenditure summary names its heading label and coat of arms with a 2 at the end,
        // where the other three use 1.
        d.headingLabel = s == Statement::RiepilogoSpese ? L("LabelComuneItappreport2") : L("LabelComuneItappreport1");
        d.coatOfArms = s == Statement::RiepilogoSpese ? L("StemmaFirstPageComuneppReport2") : L("StemmaFirstPageComuneppReport1");
        forms::HideWaitFrame();
        if (EseguiReport(d, Progettazione()))
            m_printed.push_back(s);
        q->close();
    }
    // The loop has left m_current on the last statement; this puts it back to the first one and
    // refreshes the custom controls.
    RGEntr_SpeseClick();
    return !m_printed.empty();
}

void TFormStampaContoTesoriere::PreparaTemplate(report::ReportDefinition& report, const PrintData& data)
{
    Q_UNUSED(data);
    if (auto* c = report.component(L("LblEsercizio")))
        c->text = Year();
    // the chapters only with "Esplosione Capitoli"; "Codici di Bilancio" prints the codes' totals
    if (m_current == Statement::Entrate || m_current == Statement::Spese)
        report.band(report::BandKind::Detail).visible = RGCap_Bilancio->ItemIndex() == 1;
}

} // namespace corvan::final_accounts
