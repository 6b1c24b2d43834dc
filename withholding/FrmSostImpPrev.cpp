/*
 * Prints the withholdings on payment orders, read from VWPRNRITENUTE and grouped by withholding
 * type. The constructor builds the table and the criteria; PreparaDati turns the criteria into a
 * filter and a sort order and opens CFTestata with them. HasData and Pipelines then work on that
 * one table until CloseData closes it.
 */
#include "withholding/FrmSostImpPrev.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SharedSession.h"
#include "invoices/VatTableForms.h"
#include "print/DataSetPipeline.h"
#include "withholding/DMSostImposta.h"

#include <QVBoxLayout>

namespace corvan::withholding {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
} // namespace

TFormSostImpPrev::TFormSostImpPrev(TDMSostImposta* dm, QWidget* parent) : TWithholdingPrintForm("FormSostImpPrev", false, dm, parent)
{
    CFTestata = new TCVOraTable(Session(), QString(), this);
    CFTestata->setObjectName(L("CFTestata"));
    TypeColumns(CFTestata, {L("IMPINIRIT"), L("IMPINI"), L("IMPASS"), L("IMPNONASS"), L("IMPRIT")}, {L("DTAMOVRIT"), L("DTAMOVREV"), L("DTAMOVMAND")},
                {L("IDMANDRIT"), L("NUMDETTMANDRIT"), L("ESERRIT"), L("NUMMANDRIT"), L("IDCREDDEB"), L("IDTIPORIT"), L("IDREV"), L("NUMDETTREV"),
                 L("NUMREV"), L("IDMAND"), L("NUMMAND"), L("IDCREDDEBMAND")});
    // QT_TRANSLATE_NOOP only marks a caption for translation, in the base form's context; the text
    // itself stays as written until it is looked up there at run time.
    AddYear(QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", "Esercizio"), "EdtEsercizio");
    AddDates(QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", "Data"), "EdtDataInizio", "EdtDataFine",
             QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", "A"));
    AddCreditors("IDCREDDEB");
    // a typed code is checked when the edit is left
    for (controls::TCVEdit* e : {EdtCreditoreInizio, EdtCreditoreFine})
        e->SetValidateOnChange(false);
    // Each choice pairs its caption with a sort list that PreparaDati splices between its own
    // fields, so a list neither begins nor ends with a semicolon.
    RGOrdinamento = AddRadio(QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", " Ordinato per "), "RGOrdinamento",
                             {{QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", "Creditore"), "IDCREDDEB;ESERRIT;NUMMANDRIT;IDTIPORIT"},
                              {QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", "Data"), "DTAMOVRIT;NUMMANDRIT;IDCREDDEB;IDTIPORIT"},
                              {QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", "Ritenuta"), "IDTIPORIT;ESERRIT;NUMMANDRIT;IDCREDDEB"}});
    RGOrdinamento->SetColumns(3);
    AddTypes();
    Criteria()->addStretch(1);
    retranslateUi();
}

// Closing from here still reaches this class's overrides, CloseData among them; once the base
// destructor runs, virtual calls no longer do.
TFormSostImpPrev::~TFormSostImpPrev() { done(QDialog::Rejected); }

void TFormSostImpPrev::ShowForm(const QString& caption, const QString& user)
{
    // Declared before the form, so it is destroyed after it and is still there while the form
    // closes.
    TDMSostImposta dm(SharedSession());
    TFormSostImpPrev form(&dm);
    Run(form, caption, user);
}

QString TFormSostImpPrev::TemplateName() const { return L("RptSostImpPrev.rtm"); }

void TFormSostImpPrev::OnShow()
{
    OpenCriteria();
    Abbandona();
}

void TFormSostImpPrev::Abbandona()
{
    // the types chosen stay
    Defaults();
    RGOrdinamento->SetItemIndex(0);
}

bool TFormSostImpPrev::Check() { return CheckCriteria(); }

bool TFormSostImpPrev::PreparaDati()
{
    QStringList conditions;
    QVariantHash values;
    YearCondition("ESERRIT", conditions, values);
    CreditorsCondition("IDCREDDEB", conditions, values);
    DatesCondition("DTAMOVRIT", conditions, values);
    TypesCondition(conditions, values);
    // each type is one group: the type leads whatever order is chosen; the rows of one order keep together
    const QString order = L("IDTIPORIT;") + RGOrdinamento->GetValue() + L(";NUMDETTMANDRIT;IDREV;NUMDETTREV");
    // With the date order chosen, the sort is
    // IDTIPORIT;DTAMOVRIT;NUMMANDRIT;IDCREDDEB;IDTIPORIT;NUMDETTMANDRIT;IDREV;NUMDETTREV. The
    // second IDTIPORIT has nothing left to decide, since the first already separates the types.
    // The conditions are joined with AND, so a row must meet them all.
    return OpenOnView(CFTestata, L("VWPRNRITENUTE"), order, L("IDMANDRIT"), {L("OGGETTORIT"), L("DESTIPORIT"), L("OGGETTOREV"), L("OGGETTOMAND")},
                      conditions.join(L(" AND ")), values);
}

bool TFormSostImpPrev::HasData() { return CFTestata->active() && !CFTestata->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormSostImpPrev::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBReport"), CFTestata));
    return p;
}

void TFormSostImpPrev::Adapt(report::ReportDefinition& t)
{
    // A template without this label is printed as it stands.
    if (report::Component* year = t.component(L("LblEsercizio")))
        year->text = QString::number(Year());
}

void TFormSostImpPrev::CloseData()
{
    CFTestata->close();
    CloseCriteria();
}

} // namespace corvan::withholding
