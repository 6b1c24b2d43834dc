/*
 * Prints the withholdings by creditor from one of two tables, plain or split by cost centre. The
 * check box CBCdC is the switch between them: PreparaDati, printed() and TemplateName each read
 * it, so table, view and template have to be kept matching in all three. The criteria give one
 * condition that serves both views, and the radio group supplies the sort column.
 */
#include "withholding/FrmStampaRitPerCred.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SharedSession.h"
#include "invoices/VatTableForms.h"
#include "print/DataSetPipeline.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "withholding/DMSostImposta.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace corvan::withholding {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
} // namespace

TFormStampaRitPerCred::TFormStampaRitPerCred(TDMSostImposta* dm, QWidget* parent)
    : TWithholdingPrintForm("FormStampaRitPerCred", false, dm, parent)
{
    // The tables start without a view name, which PreparaDati supplies when it opens one of them.
    // Both get the same column lists, so the two variants read their common columns alike.
    for (TCVOraTable** t : {&CFTestata, &CFRitenuteCdC}) {
        *t = new TCVOraTable(Session(), QString(), this);
        TypeColumns(*t, {L("IMPLORDO"), L("IMPNSOGG"), L("IMP"), L("IMPRIT")}, {L("DTAMOV")}, {L("ESER"), L("IDCREDDEB"), L("IDTIPORIT")},
                    {L("CODCDC")});
    }
    CFTestata->setObjectName(L("CFTestata"));
    CFRitenuteCdC->setObjectName(L("CFRitenuteCdC"));
    AddYear(QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", "Esercizio"), "EdtEsercizio");
    AddDates(QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", "Data"), "EdtDataInizio", "EdtDataFine",
             QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", "A"));
    AddCreditors("ID");
    // The values of the items are column names that PreparaDati puts into the sort order as they
    // stand, so a new item must name a column that both views have.
    RGOrdinamento = AddRadio(QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", " Ordinato per "), "RGOrdinamento",
                             {{QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", "Nome Creditore"), "DENOMINAZ"},
                              {QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", "Codice Creditore"), "IDCREDDEB"}});
    RGOrdinamento->SetColumns(2);
    AddTypes();
    CBCdC = TrCaption(new QCheckBox(this), QT_TR_NOOP("Stampa centri di costo"), &TFormStampaRitPerCred::tr);
    CBCdC->setObjectName(L("CBCdC"));
    Criteria()->addWidget(CBCdC);
    Criteria()->addStretch(1);
    retranslateUi();
}

TFormStampaRitPerCred::~TFormStampaRitPerCred() { done(QDialog::Rejected); }

void TFormStampaRitPerCred::ShowForm(const QString& caption, const QString& user)
{
    TDMSostImposta dm(SharedSession());
    TFormStampaRitPerCred form(&dm);
    Run(form, caption, user);
}

QString TFormStampaRitPerCred::TemplateName() const { return CBCdC->isChecked() ? L("RptRitPerCredCdC.rtm") : L("RptRitPerCred.rtm"); }

// The check box is read at each call. It must keep its state from PreparaDati to the end of the
// print, or the table looked at would be the one PreparaDati has closed.
TCVOraTable* TFormStampaRitPerCred::printed() const { return CBCdC->isChecked() ? CFRitenuteCdC : CFTestata; }

void TFormStampaRitPerCred::OnShow()
{
    OpenCriteria();
    Abbandona();
}

void TFormStampaRitPerCred::Abbandona()
{
    Defaults();
    // Item 0 sorts by the creditor's name.
    RGOrdinamento->SetItemIndex(0);
}

bool TFormStampaRitPerCred::Check() { return CheckCriteria(); }

// Conditions and values are built once for both variants, so ESER, IDCREDDEB and DTAMOV must exist
// in either view.
bool TFormStampaRitPerCred::PreparaDati()
{
    QStringList conditions;
    QVariantHash values;
    YearCondition("ESER", conditions, values);
    CreditorsCondition("IDCREDDEB", conditions, values);
    DatesCondition("DTAMOV", conditions, values);
    TypesCondition(conditions, values);
    const QString condition = conditions.join(L(" AND "));
    // the other variant prints nothing stale
    (CBCdC->isChecked() ? CFTestata : CFRitenuteCdC)->close();
    // By cost centre the chosen column comes last, as in "ESER;CODCDC;IDTIPORIT;DENOMINAZ", so
    // creditors are sorted within centre and type. In the plain variant it leads, as in
    // "DENOMINAZ;IDTIPORIT", which keeps a creditor's types together for the creditor's totals.
    if (CBCdC->isChecked())
        return OpenOnView(CFRitenuteCdC, L("VWPRNRITCREDDEBCDC"), L("ESER;CODCDC;IDTIPORIT;") + RGOrdinamento->GetValue(), L("ESER"),
                          {L("DESTIPORIT"), L("DESCDC")}, condition, values);
    return OpenOnView(CFTestata, L("VWPRNRITCREDDEB"), RGOrdinamento->GetValue() + L(";IDTIPORIT"), L("ESER"), {L("DESTIPORIT")}, condition,
                      values);
}

// The test of active() comes first, so a table that was not opened counts as having no data.
bool TFormStampaRitPerCred::HasData() { return printed()->active() && !printed()->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaRitPerCred::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBReport"), printed()));
    return p;
}

void TFormStampaRitPerCred::Adapt(report::ReportDefinition& t)
{
    // The dates are printed as the edits show them. A label that the template does not contain is
    // skipped.
    const std::pair<const char*, QString> texts[] = {{"ppLabDataInizio", DataInizio->GetText()},
                                                     {"ppLabDataFine", DataFine->GetText()},
                                                     {"LblEsercizio", QString::number(Year())},
                                                     {"LabelComune", print::GetNomeEnte(print::PrintOptions())}};
    for (const auto& [name, text] : texts)
        if (report::Component* c = t.component(L(name)))
            c->text = text;
}

void TFormStampaRitPerCred::CloseData()
{
    // Both tables are closed whatever the check box says, as it may have changed since the last
    // print.
    CFTestata->close();
    CFRitenuteCdC->close();
    CloseCriteria();
}

} // namespace corvan::withholding
