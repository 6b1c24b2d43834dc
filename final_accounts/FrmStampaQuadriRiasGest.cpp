/*
 * Prints the yearly management summary in an accrual form, a financial form or both, and builds
 * the XML of a single one. The user types an amount of unregularised payments, which is loaded
 * when the year changes, stored through a database function before each print, and used again for
 * the financial totals and the XML. Chosen() is what the radio group shows, while m_current is the
 * table being printed; they differ when both are requested, and TemplateName and PreparaTemplate
 * follow m_current. Both queries belong to the form and are closed when it finishes.
 */
#include "final_accounts/FrmStampaQuadriRiasGest.h"

#include "budget/structure/DMTabBase.h"
#include "values/Amount.h"
#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "final_accounts/DMConsuntivo.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Typed as amounts in the constructor, so the sums in PreparaTemplate work on whole cents.
const char* const kAmounts[] = {"IMPCOMPRISC", "IMPCOMPMAND", "IMPCOMPRIPE", "IMPCOMPRIPS", "IMPRESRISC", "IMPRESMAND", "IMPRESRIPE",
                                "IMPRESRIPS",  "IMPCASSA",    "GESTVINC",    "GESTFIN",     "GESTAMMORT", "GESTNONVINC", "AMMVINC",
                                "AMMFIN",      "AMMAMMORT",   "AMMNONVINC",  "PAGAZIONIESECNREG"};

} // namespace

// True only when this one line holds all four tags, each closed and with a readable amount, and
// the amounts add up to zero. Four tags of "0,00" give true; changing one of them to "10,00" makes
// the sum 1000 cents and gives false. A line with a tag missing gives false, so ordinary lines of
// the certificate raise no warning.
bool AvanzoNonSpacchettato(const QString& line)
{
    qint64 sum = 0;
    for (const char* tag : {"FondiVincolati", "FondiFinaziamento", "FondiAmmortamento", "FondiNonVincolati"}) {
        const QString open = L("<%1>").arg(L(tag)), close = L("</%1>").arg(L(tag));
        const qsizetype from = line.indexOf(open);
        // The closing tag is searched for from the opening one onwards, and a missing opening tag
        // gives -1 as well, so one test covers both cases.
        const qsizetype to = from < 0 ? -1 : line.indexOf(close, from);
        if (to < 0)
            return false;
        // the amounts are written with the decimal comma; any other form is passed over
        const QString text = line.mid(from + open.size(), to - from - open.size()).trimmed();
        if (!text.contains(QLatin1Char(',')))
            return false;
        const std::optional<Amount> a = Amount::parse(text);
        if (!a)
            return false;
        sum += a->cents();
    }
    return sum == 0;
}

// The edit and the queries must exist before the year's change signal is connected, because its
// handler uses them. Both queries have the form as their parent, which deletes them.
TFormStampaQuadriRiasGest::TFormStampaQuadriRiasGest(TDMConsuntivo* dm, QWidget* parent)
    : TSummaryPrintForm(L("FormStampaQuadriRiasGest"), dm, parent)
{
    auto* box = new QGroupBox(this);
    box->setObjectName(L("GBPagNonReg"));
    auto* row = new QHBoxLayout(box);
    auto* label = new QLabel(box);
    label->setObjectName(L("LblPagNonReg"));
    EdtPagNonReg = new controls::TCVCurrencyEdit(box);
    EdtPagNonReg->setObjectName(L("EdtPagNonReg"));
    EdtPagNonReg->SetDecimals(2);
    EdtPagNonReg->setAlignment(Qt::AlignRight);
    EdtPagNonReg->SetText(L("0,00"));
    label->setBuddy(EdtPagNonReg);
    row->addWidget(label);
    row->addWidget(EdtPagNonReg);
    row->addStretch();
    Parametri->addWidget(box);
    Parametri->addWidget(GBCreazioneXml);
    // a bilingual installation prints both languages side by side
    SetCartellaBilingue(true);
    Parametri->addStretch();
    CFDatiQuadriEserPag = new TCVOraQuery(m_dm->Session(), L("SELECT ESER, PAGAZIONIESECNREG FROM CFDATIQUADRIESER WHERE ESER = :ESER"), this);
    CFDatiQuadriEserPag->setObjectName(L("CFDatiQuadriEserPag"));
    CFDatiQuadriEserPag->setKeyFields(L("ESER"));
    VWPRNQUADRGENRIASFIN = new TCVOraQuery(m_dm->Session(), L("SELECT * FROM VWPRNQUADRGENRIASFIN WHERE ESER = :ESER"), this);
    VWPRNQUADRGENRIASFIN->setObjectName(L("VWPRNQUADRGENRIASFIN"));
    VWPRNQUADRGENRIASFIN->setKeyFields(L("ESER"));
    // Set once here, since this query's SQL stays the same for the life of the form; only the year
    // parameter changes between prints.
    for (const char* c : kAmounts)
        VWPRNQUADRGENRIASFIN->setColumnType(L(c), FieldType::Amount);
    connect(EdtEsercizio, &controls::TCVDBLookupCombo::OnChange, this, &TFormStampaQuadriRiasGest::EdtEsercizioChange);
    retranslateUi();
}

TFormStampaQuadriRiasGest::~TFormStampaQuadriRiasGest() = default;

void TFormStampaQuadriRiasGest::ShowForm(const QString& caption, const QString& user)
{
    TDMConsuntivo dm;
    TFormStampaQuadriRiasGest form(&dm);
    form.Setup(caption, user);
    form.exec();
}

void TFormStampaQuadriRiasGest::retranslateUi()
{
    TSummaryPrintForm::retranslateUi();
    // The order must match the Table enum, which Chosen() reads from the item's index.
    const QStringList items{tr("Competenza"), tr("Finanziaria"), tr("Entrambi")};
    for (int i = 0; i < items.size(); ++i)
        RGEntr_Spese->ItemButton(i)->setText(items.at(i));
    if (auto* l = findChild<QLabel*>(L("LblPagNonReg")))
        l->setText(tr("Pagamenti per azioni esecutive non regolarizzate al 31 dicembre"));
}

// An index outside 0 to 2 is pulled to the nearest valid one, so -1 gives Competenza.
TFormStampaQuadriRiasGest::Table TFormStampaQuadriRiasGest::Chosen() const { return Table(std::clamp(RGEntr_Spese->ItemIndex(), 0, 2)); }

// Follows m_current and not the radio group, because with Entrambi the same print run needs first
// one template and then the other.
QString TFormStampaQuadriRiasGest::TemplateName() const
{
    return m_current == Finanziaria ? L("RptQRiassGestFin.rtm") : L("RptQRiassGestComp.rtm");
}

// Unlike TemplateName, this follows the radio group, so Entrambi gives both names in the order in
// which they are printed.
QStringList TFormStampaQuadriRiasGest::TemplateNames() const
{
    switch (Chosen()) {
    case Competenza: return {L("RptQRiassGestComp.rtm")};
    case Finanziaria: return {L("RptQRiassGestFin.rtm")};
    case Entrambi: return {L("RptQRiassGestComp.rtm"), L("RptQRiassGestFin.rtm")};
    }
    return {};
}

// Brings m_current back in line with the radio group; Entrambi counts as Competenza until
// printTable sets it. The template button and the XML box work on a single table, so both are
// disabled for Entrambi. The button is tested because it may not exist.
void TFormStampaQuadriRiasGest::RGEntr_SpeseClick()
{
    m_current = Chosen() == Finanziaria ? Finanziaria : Competenza;
    RefreshCustom();
    if (BtnModReport)
        BtnModReport->setEnabled(Chosen() != Entrambi);
    GBCreazioneXml->setEnabled(Chosen() != Entrambi);
}

// Reloads the stored amount for the selected year, replacing whatever was typed. With no year the
// edit keeps its text; with a year that has no row it is blanked, so the previous year's amount is
// not carried over.
void TFormStampaQuadriRiasGest::EdtEsercizioChange()
{
    CFDatiQuadriEserPag->close();
    if (Year().isEmpty())
        return;
    CFDatiQuadriEserPag->setColumnType(L("PAGAZIONIESECNREG"), FieldType::Amount);
    CFDatiQuadriEserPag->paramByName(L("ESER")).setAsInteger(Year().toLongLong());
    CFDatiQuadriEserPag->open();
    if (CFDatiQuadriEserPag->isEmpty())
        EdtPagNonReg->SetText(QString());
    else
        EdtPagNonReg->SetAmount(Amount::fromCents(CFDatiQuadriEserPag->fieldValue(L("PAGAZIONIESECNREG")).toLongLong()));
}

// Sets m_current before anything else, because TemplateName and PreparaTemplate depend on it
// during the print. Returns false when the store is refused, otherwise what EseguiReport reports.
bool TFormStampaQuadriRiasGest::printTable(Table t)
{
    m_current = t;
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    // the typed amount is stored for the year first; a refused store prints nothing stale
    QStringList args{Year(), EdtPagNonReg->GetAmount().toWireText(), GetSessionCode()};
    if (!CallStoredFunction(budget::BudgetProc(), L("pkContGen"), L("fnCFDatiQuadriEserPagAz"), args)) {
        // This early return has to take down the wait frame itself, as the normal path does just
        // before the report runs.
        forms::HideWaitFrame();
        return false;
    }
    // Closed and reopened for each table, after the store, so the rows are read anew for the year
    // now selected.
    VWPRNQUADRGENRIASFIN->close();
    VWPRNQUADRGENRIASFIN->paramByName(L("ESER")).setAsInteger(Year().toLongLong());
    VWPRNQUADRGENRIASFIN->open();
    PrintData d;
    d.templateFile = TemplateName();
    d.emptyTitle = windowTitle();
    d.dataSet = VWPRNQUADRGENRIASFIN;
    d.headingLabel = t == Finanziaria ? L("LabelFirstPageComuneppReport2") : L("LabelFirstPageComuneppReport1");
    d.coatOfArms = t == Finanziaria ? L("StemmaFirstPageComuneppReport2") : L("StemmaFirstPageComuneppReport1");
    forms::HideWaitFrame();
    const bool printed = EseguiReport(d, Progettazione());
    VWPRNQUADRGENRIASFIN->close();
    return printed;
}

// True when at least one table was printed.
bool TFormStampaQuadriRiasGest::InviaStampa()
{
    if (Year().isEmpty()) {
        ShowMsgDlg(tr("Errore"), tr("Attenzione anno di pluriennale non valido, o anno non presente"), IconWarning, BtnOk);
        return false;
    }
    bool any = false;
    if (Chosen() == Entrambi) {
        // With Progettazione() on, Entrambi is turned down, since it involves two templates
        // instead of one.
        if (Progettazione())
            return false;
        any = printTable(Competenza);
        // The call stands on the left of || so that the second table is printed even when the
        // first succeeded; the other way round it would be skipped.
        any = printTable(Finanziaria) || any;
    } else {
        any = printTable(Chosen());
    }
    // After Entrambi, m_current is left at Finanziaria; this sets it back to match the radio
    // group.
    RGEntr_SpeseClick();
    return any;
}

void TFormStampaQuadriRiasGest::PreparaTemplate(report::ReportDefinition& report, const PrintData& data)
{
    if (auto* c = report.component(L("LblEsercizio")))
        c->text = Year();
    for (const char* name : {"ppLblDtLav1", "ppLblDtLav2"})
        if (auto* c = report.component(L(name)))
            c->text = CurrentWorkDate().toString(L("dd/MM/yyyy"));
    // The computed totals belong to the financial table only, and they need a current row to read
    // from.
    if (m_current != Finanziaria || !data.dataSet || data.dataSet->isEmpty())
        return;
    // the lines that the typed payments enter
    TDataSet* ds = data.dataSet;
    const auto v = [ds](const char* c) { return ds->fieldValue(L(c)).toLongLong(); };
    // Cash fund plus receipts minus payments, each for residues and for the year. With a fund of
    // 1000, receipts of 200 and 300 and payments of 150 and 250, the result is 1100.
    const qint64 cash31 = v("IMPCASSA") + v("IMPRESRISC") + v("IMPCOMPRISC") - v("IMPRESMAND") - v("IMPCOMPMAND");
    // Taken from the edit, which is also where the amount stored by printTable comes from.
    const qint64 unregularised = EdtPagNonReg->GetAmount().cents();
    // Residues carried forward, with the columns ending in E added and those ending in S
    // subtracted: 400 + 100 - 200 - 50 gives 250.
    const qint64 residues = v("IMPRESRIPE") + v("IMPCOMPRIPE") - v("IMPRESRIPS") - v("IMPCOMPRIPS");
    // With 50 typed, the figures above give 50, then 1100 - 50 = 1050, and finally 1050 + 250 =
    // 1300.
    const std::pair<const char*, qint64> values[] = {
        {"ppVPagNonReg", unregularised}, {"ppVDiffRiscPag", cash31 - unregularised}, {"ppVAvDisavFin", cash31 - unregularised + residues}};
    for (const auto& [name, cents] : values)
        if (auto* c = report.component(L(name)))
            c->text = FormatAmount(Amount::fromCents(cents));
}

// Entrambi has no certificate of its own, so the result is empty, in keeping with the XML box
// being disabled for it.
std::optional<print::XmlCertificate> TFormStampaQuadriRiasGest::Certificate() const
{
    if (Chosen() == Entrambi)
        return std::nullopt;
    return print::SummaryCertificateOf(Chosen() == Competenza ? print::SummaryCertificate::GestioneCompetenza
                                                              : print::SummaryCertificate::GestioneFinanziaria,
                                       print::GetSiglaTipoEnte(print::PrintOptions()));
}

// Returns the lines unchanged, or nothing when the view yields none. Each line that
// AvanzoNonSpacchettato recognises shows its own message.
std::optional<QStringList> TFormStampaQuadriRiasGest::BuildXml()
{
    // the typed amount as the edit shows it
    std::optional<QStringList> lines = ViewLines(L("fnVWXMLQuadrRiassGest"), {Year(), Chosen() == Competenza ? L("C") : L("F"), EdtPagNonReg->text()});
    if (!lines)
        return std::nullopt;
    // the warning does not stop the certificate
    for (const QString& line : *lines)
        if (AvanzoNonSpacchettato(line))
            ShowMsgDlg(tr("Attenzione!"),
                       tr("Nel file xml generato l'avanzo non risulta spacchettato nei fondi.Prima di inviarlo alla corte dei conti verificare"),
                       IconWarning, BtnOk);
    return lines;
}

// Loads the amount for a year that is already selected when the form appears, without waiting for
// the user to change it.
void TFormStampaQuadriRiasGest::showEvent(QShowEvent* event)
{
    TSummaryPrintForm::showEvent(event);
    EdtEsercizioChange();
}

// Closes both queries before the base class ends the dialog, whatever the result.
void TFormStampaQuadriRiasGest::done(int result)
{
    CFDatiQuadriEserPag->close();
    VWPRNQUADRGENRIASFIN->close();
    TSummaryPrintForm::done(result);
}

} // namespace corvan::final_accounts
