/*
 * Two prints of journal entries share one form, TPriNotPrintForm, which holds the ranges of years,
 * numbers and dates and opens the rows. Each derived form supplies its template and, through
 * Restriction, the condition that picks its entries; the m_accruals flag settles the sort order
 * and which fields are emptied when there are no entries. OnShow takes the years from the entries
 * found, Abbandona proposes ranges from them, and leaving a year edit runs YearsChanged, which
 * works out the numbers again.
 */
#include "economic/FrmStampaPriNotUtente.h"

#include "budget/structure/DMTabBase.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "economic/DMEconomica.h"
#include "economic/FrmStampaRateiRisconti.h"
#include "platform/report/ReportModel.h"

#include <QRadioButton>
#include <QVBoxLayout>
#include <climits>

namespace corvan::economic {

using controls::TCVEdit;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

TPriNotPrintForm::TPriNotPrintForm(const char* objectName, bool accruals, QWidget* parent)
    : TJournalPrintForm(objectName, parent), m_accruals(accruals)
{
    AddYears(EdtEsercizioInizio, EdtEsercizioFine, "EdtEsercizioInizio", "EdtEsercizioFine");
    // The caption is marked for translation in the context of TJournalPrintForm, not of the
    // derived form, so it is added inside WithSharedTexts.
    WithSharedTexts([this] { AddNumbers(QT_TRANSLATE_NOOP("corvan::economic::TJournalPrintForm", " Prima Nota "), "GBPrimaNota"); });
    AddDates();
    for (TCVEdit* e : {EdtEsercizioInizio, EdtEsercizioFine})
        connect(e, &TCVEdit::OnExit, this, [this] { YearsChanged(); });
}

void TPriNotPrintForm::OnShow()
{
    CEPrimaNotaMov->setOrderBy(L("ESER, DATAREG, NUMREG"));
    CEPrimaNotaMov->open();
    const auto [first, last] = EntryYears(CEPrimaNotaMov);
    // The years are written before Abbandona runs, because it reads them back from the two edits.
    // Without entries the edits are left as they are here.
    if (first > 0) {
        EdtEsercizioInizio->SetText(QString::number(first));
        EdtEsercizioFine->SetText(QString::number(last));
    }
    CFAnno->open();
    Abbandona();
}

// Ranges are proposed for the years now in the edits, not for all years with entries. When
// EntryYears finds none, part of the proposal is taken back below.
void TPriNotPrintForm::Abbandona()
{
    const auto [first, last] = EntryYears(CEPrimaNotaMov);
    DefaultRanges(YearOf(EdtEsercizioInizio), YearOf(EdtEsercizioFine));
    if (first > 0)
        return;
    // no entry at all: what cannot be proposed stays empty for the check to ask
    EdtDataInizio->SetDate(QDate());
    EdtDataFine->SetDate(QDate());
    // The accruals form loses its start year, the other form its last number; both lose the dates
    // and the end year.
    if (m_accruals) {
        EdtEsercizioInizio->SetText(QString());
    } else {
        EdtNumeroFine->SetText(QString());
    }
    EdtEsercizioFine->SetText(QString());
}

void TPriNotPrintForm::YearsChanged()
{
    // When the years can't be applied, the numbers stay as they were.
    if (!NarrowToYears(EdtEsercizioInizio, EdtEsercizioFine))
        return;
    // the numbers of the entries of those years
    for (auto [edit, lastRow] : {std::pair{EdtNumeroInizio, false}, std::pair{EdtNumeroFine, true}}) {
        // Emptied first, so that years without entries leave no number behind.
        edit->SetText(QString());
        if (CEPrimaNotaMov->isEmpty())
            continue;
        // The rows come by year, date and number, so the first and last row needn't hold the
        // lowest and highest number, and each pass reads them all. Starting from INT_MAX for the
        // lowest and 0 for the highest lets the first row replace the seed: numbers 12, 3, 40 give
        // 3 and 40.
        int number = lastRow ? 0 : INT_MAX;
        for (CEPrimaNotaMov->first(); !CEPrimaNotaMov->eof(); CEPrimaNotaMov->next()) {
            const int n = CEPrimaNotaMov->fieldValue(L("NUMREG")).toInt();
            number = lastRow ? std::max(number, n) : std::min(number, n);
        }
        edit->SetText(QString::number(number));
    }
}

bool TPriNotPrintForm::Check() { return CheckRanges(); }

bool TPriNotPrintForm::PreparaDati()
{
    // The order of the arguments is fixed by position: years, numbers and dates, each as start and
    // end.
    const QStringList args{EdtEsercizioInizio->GetText().trimmed(), EdtEsercizioFine->GetText().trimmed(), EdtNumeroInizio->GetText().trimmed(),
                           EdtNumeroFine->GetText().trimmed(),      EdtDataInizio->GetText(),           EdtDataFine->GetText(),
                           GetSessionCode(),                        L("?")};
    QVariantHash values;
    // Restriction both returns the condition and fills values with its parameters. A statement of
    // its own makes sure values is filled before OpenRows receives it.
    const QString restriction = Restriction(values);
    return OpenRows(L("fnVWPRNGiornPrimaNota"), args, m_accruals ? L("ESER;NUMREG;NUMERO;NUMELEM") : L("ESER;NUMREG;NUMELEM"), restriction,
                    values);
}

TFormStampaPriNotUtente::TFormStampaPriNotUtente(QWidget* parent) : TPriNotPrintForm("FormStampaPriNotUtente", false, parent)
{
    UseFormTr(&TFormStampaPriNotUtente::tr);
    Criteria()->addStretch(1);
}

TFormStampaPriNotUtente::~TFormStampaPriNotUtente() { done(QDialog::Rejected); }

void TFormStampaPriNotUtente::ShowForm(const QString& caption, const QString& user)
{
    // The data module must exist before the form is built and is destroyed after it, since locals
    // go in reverse order.
    TDMEconomica dm(nullptr, budget::BudgetSession(), budget::BudgetProc());
    TFormStampaPriNotUtente form;
    Run(form, caption, user);
}

QString TFormStampaPriNotUtente::TemplateName() const { return L("RptMovimentiManuali.rtm"); }

// the entries that no financial movement made
QString TFormStampaPriNotUtente::Restriction(QVariantHash&) const { return L("IDCAPITOLO IS NULL"); }

TFormStampaRateiRisconti::TFormStampaRateiRisconti(QWidget* parent) : TPriNotPrintForm("FormStampaRateiRisconti", true, parent)
{
    UseFormTr(&TFormStampaRateiRisconti::tr);
    // The values "1" and "2" are what Restriction compares with FLTIPOREG; the captions can be
    // translated without touching the query.
    RGRatRisc = AddRadio(QT_TR_NOOP(" Tipo "), "RGRatRisc", {{QT_TR_NOOP("Ratei"), "1"}, {QT_TR_NOOP("Risconti"), "2"}});
    RGRatRisc->SetColumns(2);
    Criteria()->addStretch(1);
}

TFormStampaRateiRisconti::~TFormStampaRateiRisconti() { done(QDialog::Rejected); }

void TFormStampaRateiRisconti::ShowForm(const QString& caption, const QString& user)
{
    TDMEconomica dm(nullptr, budget::BudgetSession(), budget::BudgetProc());
    TFormStampaRateiRisconti form;
    Run(form, caption, user);
}

QString TFormStampaRateiRisconti::TemplateName() const { return L("RptRateiRisconti.rtm"); }

QString TFormStampaRateiRisconti::Restriction(QVariantHash& values) const
{
    // The choice travels as a parameter and must carry the name used in the condition; with Ratei
    // ticked the rows are those whose FLTIPOREG is "1".
    values.insert(L("FLTIPOREG"), RGRatRisc->GetValue());
    return L("FLTIPOREG = :FLTIPOREG");
}

void TFormStampaRateiRisconti::Adapt(report::ReportDefinition& t)
{
    // The title ends with the caption of the ticked button, as in "Giornale dei Ratei", so it
    // follows the language shown on the form. A template without this label is left as it is.
    if (auto* title = t.component(L("LblTitolo")))
        title->text = tr("Giornale dei ") + RGRatRisc->ItemButton(RGRatRisc->ItemIndex())->text();
}

} // namespace corvan::economic
