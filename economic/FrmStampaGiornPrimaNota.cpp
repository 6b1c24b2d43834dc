/*
 * Collects the criteria for a one-year journal, opens its rows through a stored function and
 * writes the year into the report. OnShow fills the list of years, and a change of year reopens
 * CEPrimaNotaMov on that year; whether it holds entries decides the ranges that Abbandona
 * proposes. Check refuses to go on without a year, and PreparaDati turns the fields into the
 * function's arguments and the sort order. The cover takes a path of its own, from StampaCopertina
 * to the screen, and needs nothing but the chosen year.
 */
#include "economic/FrmStampaGiornPrimaNota.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/table/FormTable.h"
#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "economic/DMEconomica.h"
#include "print/FormTemplates.h"
#include "values/Formats.h"
#include "platform/report/ReportModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::economic {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

TFormStampaGiornPrimaNota::TFormStampaGiornPrimaNota(QWidget* parent) : TJournalPrintForm("FormStampaGiornPrimaNota", parent)
{
    UseFormTr(&TFormStampaGiornPrimaNota::tr);
    CEEserPrimaNota = DM()->CEEserPrimaNota;
    QGridLayout* year = AddBox(QT_TR_NOOP(" Esercizio "), "GBEsercizio");
    CBEsercizio = new QComboBox(year->parentWidget());
    CBEsercizio->setObjectName(L("CBEsercizio"));
    CBEsercizio->setEditable(false);
    year->addWidget(CBEsercizio, 0, 0);
    year->setColumnStretch(1, 1);
    AddNumbers(QT_TR_NOOP(" Numero Registrazione "), "GBNumero");
    AddDates();
    ChkOrdData = TrCaption(new QCheckBox(this), QT_TR_NOOP("Ordinamento per data di registrazione"), tr);
    ChkOrdData->setObjectName(L("ChkOrdData"));
    Criteria()->addWidget(ChkOrdData);
    Criteria()->addStretch(1);
    // Fires on changes made by code as well as by the user, which is why OnShow blocks the combo's
    // signals while it fills the list.
    connect(CBEsercizio, &QComboBox::currentIndexChanged, this, [this] { yearChanged(); });
    BtnStampaCopertina = TrCaption(new QPushButton(this), QT_TR_NOOP("Stampa copertina"), tr);
    BtnStampaCopertina->setObjectName(L("BtnStampaCopertina"));
    BtnStampaCopertina->setAutoDefault(false);
    AddBesideLanguageFrame(BtnStampaCopertina);
    connect(BtnStampaCopertina, &QPushButton::clicked, this, [this] { StampaCopertina(); });
}

bool TFormStampaGiornPrimaNota::StampaCopertina()
{
    // The index is -1 when the list of years is empty, so there is no year to put on the cover.
    if (CBEsercizio->currentIndex() < 0) {
        ShowMsgDlg(windowTitle(), table::MandatoryMessage(), IconWarning, BtnOk | BtnDettagli);
        return false;
    }
    const std::shared_ptr<report::ReportDefinition> t
        = print::LoadFormTemplate(this, L("CopGiornalePrimaNota.rtm"), PrintLanguage(), false);
    if (!t)
        return false;
    const std::shared_ptr<report::Document> doc = print::RunCover(this, t, PrintLanguage(),
        { { L("ppEser"), CBEsercizio->currentText() },
            { L("ppLblDtaLavoro"), FormatDate(CurrentWorkDate()) } });
    // A null document ends here as false and nothing is sent.
    return doc && print::SendDocument(this, doc, false);
}

// done() runs while the object is still of this class, so virtual calls made from it reach the
// overrides here; from a base destructor they would not.
TFormStampaGiornPrimaNota::~TFormStampaGiornPrimaNota() { done(QDialog::Rejected); }

void TFormStampaGiornPrimaNota::ShowForm(const QString& caption, const QString& user)
{
    // The data module stands before the form, whose constructor takes CEEserPrimaNota from DM().
    // Locals are destroyed in reverse order, so the module also outlives the form.
    TDMEconomica dm(nullptr, budget::BudgetSession(), budget::BudgetProc());
    TFormStampaGiornPrimaNota form;
    Run(form, caption, user);
}

QString TFormStampaGiornPrimaNota::TemplateName() const { return L("RptGiornalePrimaNota.rtm"); }

void TFormStampaGiornPrimaNota::OnShow()
{
    CEEserPrimaNota->open();
    {
        // Without the block the first addItem would move the index from -1 to 0 and run
        // yearChanged before the filter with :ESER is set. With no years at all, count() - 1 gives
        // -1, which means no selection.
        const QSignalBlocker block(CBEsercizio);
        CBEsercizio->clear();
        for (CEEserPrimaNota->first(); !CEEserPrimaNota->eof(); CEEserPrimaNota->next())
            CBEsercizio->addItem(CEEserPrimaNota->fieldValue(L("ESER")).toString());
        // the last year of the list
        CBEsercizio->setCurrentIndex(CBEsercizio->count() - 1);
    }
    // the year's entries for the look-ups of numbers and dates
    CEPrimaNotaMov->setFilterSql(L("ESER = :ESER"));
    // Called by hand because the signals were blocked above, and ahead of Abbandona, which looks
    // at whether the year has entries.
    yearChanged();
    Abbandona();
}

void TFormStampaGiornPrimaNota::yearChanged()
{
    CEPrimaNotaMov->close();
    // With no year selected the text is empty and toInt() gives 0.
    CEPrimaNotaMov->paramByName(L("ESER")).setValue(CBEsercizio->currentText().toInt());
    CEPrimaNotaMov->open();
}

void TFormStampaGiornPrimaNota::Abbandona()
{
    // A year without entries is passed on as -1 for both ends, in place of the year shown in the
    // combo.
    const bool entries = CEPrimaNotaMov->active() && !CEPrimaNotaMov->isEmpty();
    const int year = entries ? CBEsercizio->currentText().toInt() : -1;
    DefaultRanges(year, year);
}

bool TFormStampaGiornPrimaNota::Check()
{
    // no year with entries: the missing fields are said
    if (CBEsercizio->currentIndex() < 0) {
        ShowMsgDlg(windowTitle(), table::MandatoryMessage(), IconWarning, BtnOk | BtnDettagli);
        return false;
    }
    return CheckRanges();
}

bool TFormStampaGiornPrimaNota::PreparaDati()
{
    const QString year = CBEsercizio->currentText();
    // The arguments go by position: first and last year, first and last number, first and last
    // date. One year fills both of the first two, so 2023 is passed as 2023, 2023.
    const QStringList args{year, year, EdtNumeroInizio->GetText().trimmed(), EdtNumeroFine->GetText().trimmed(), EdtDataInizio->GetText(),
                           EdtDataFine->GetText(), GetSessionCode(), L("?")};
    // by date of registration the years mix; otherwise year, number and source movement
    return OpenRows(L("fnVWPRNGiornPrimaNota"), args,
                    ChkOrdData->isChecked() ? L("DATAREGISO;NUMREG;NUMELEM") : L("ESER;NUMREG;NUMERO;NUMELEM"));
}

void TFormStampaGiornPrimaNota::Adapt(report::ReportDefinition& t)
{
    // The label is looked up by name and may be absent from the template, in which case the rest
    // still prints.
    if (auto* year = t.component(L("LblEsercizio")))
        year->text = CBEsercizio->currentText();
}

void TFormStampaGiornPrimaNota::CloseData()
{
    TJournalPrintForm::CloseData();
    CEEserPrimaNota->close();
}

} // namespace corvan::economic
