/*
 * Prints the general summary of expenditure for one year and one of three titles. The server first
 * computes the rows for the session, then the form opens a view on that session's rows and feeds
 * them to the template of the chosen title. The year and title picked on the form drive the check,
 * the stored function, the view's condition and the template. The data module belongs to the
 * caller and must outlive the form, which on closing has the session's rows deleted.
 */
#include "final_accounts/FrmRiepGen.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/FormTable.h"
#include "economic/DMEconomica.h"
#include "print/DataSetPipeline.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include "core/data/CVOraSession.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

TFormStampaRiepGenSpese::TFormStampaRiepGenSpese(economic::TDMEconomica* dm, QWidget* parent)
    : print::TPrintForm("FormStampaRiepGenSpese", false, budget::BudgetSession(), budget::BudgetProc(), L("pkStampeChiusura"), parent), m_dm(dm)
{
    UseTr(&TFormStampaRiepGenSpese::tr);
    HeadingLabel = L("LabelComuneItaSpese");
    QGridLayout* grid = AddBox(QT_TR_NOOP("Esercizio"), "GBEsercizio");
    LkpEsercizio = new controls::TCVDBLookupCombo(this);
    LkpEsercizio->setObjectName(L("LkpEsercizio"));
    LkpEsercizio->SetLookupTable(m_dm->DSAnno);
    LkpEsercizio->SetLookupField(L("ESER"));
    grid->addWidget(LkpEsercizio, 0, 0);
    grid->setColumnStretch(1, 1);
    LblSpiegazione = AddLabel(grid, 1, 0, "LblSpiegazione");
    grid->addWidget(LblSpiegazione, 1, 0, 1, 2);
    RGTitolo = AddRadio(QT_TR_NOOP("Titolo"), "RGTitolo", {{QT_TR_NOOP("Titolo 1"), "1"}, {QT_TR_NOOP("Titolo 2"), "2"}, {QT_TR_NOOP("Titolo 3"), "3"}});
    RGTitolo->SetColumns(3);
    Criteria()->addStretch(1);
    retranslateExplanation();
}

// Closing happens here, while virtual calls still reach this class's overrides; once the base
// destructor runs they no longer do.
TFormStampaRiepGenSpese::~TFormStampaRiepGenSpese() { done(QDialog::Rejected); }

void TFormStampaRiepGenSpese::retranslateExplanation()
{
    LblSpiegazione->setText(tr("Sull'esercizio scelto verrà calcolato il Rendiconto Generale di classificazione") + L("\n") +
                            tr("delle spese relativo agli impegni per le spese correnti"));
}

void TFormStampaRiepGenSpese::changeEvent(QEvent* event)
{
    print::TPrintForm::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateExplanation();
}

void TFormStampaRiepGenSpese::ShowForm(const QString& caption, const QString& user)
{
    // Declared before the form so that it is destroyed after it: the form's closing still uses the
    // module's queries.
    economic::TDMEconomica dm(nullptr, budget::BudgetSession(), budget::BudgetProc());
    TFormStampaRiepGenSpese form(&dm);
    Run(form, caption, user);
}

void TFormStampaRiepGenSpese::OnShow()
{
    // The years are opened first so that the lookup has its rows when Abbandona sets the current
    // one.
    m_dm->CFAnno->open();
    Abbandona();
}

// Puts back the year from the option ESERCORSO. When the option is missing the present choice
// stays.
void TFormStampaRiepGenSpese::Abbandona()
{
    if (const std::optional<QString> year = print::PrintOptions().option(L("ESERCORSO")))
        LkpEsercizio->SetLookupValue(year->trimmed());
}

// The radio's value is part of the name: Titolo 2 gives RptRiepGenSpese2.rtm.
QString TFormStampaRiepGenSpese::TemplateName() const { return L("RptRiepGenSpese%1.rtm").arg(RGTitolo->GetValue()); }

bool TFormStampaRiepGenSpese::Check()
{
    if (LkpEsercizio->LookupValue().trimmed().isEmpty()) {
        ShowMsgDlg(windowTitle(), table::MandatoryMessage(), IconWarning, BtnOk | BtnDettagli);
        return false;
    }
    return true;
}

bool TFormStampaRiepGenSpese::PreparaDati()
{
    // Closed before the server computes again, so the query is not left holding the rows of an
    // earlier run.
    m_dm->CFTestata->close();
    // a refusal (its message shown) prints nothing of what the view held before
    QStringList args{LkpEsercizio->LookupValue().trimmed(), GetSessionCode()};
    if (!CallStoredFunction(Proc(), L("pkStampeChiusura"), L("fnPrnRiepGenClassS"), args))
        return false;
    QStringList amounts{L("TOT")};
    // With TOT this makes twelve amount columns, IMP1 to IMP11 and the total; they are typed
    // before the query is opened.
    for (int i = 1; i <= 11; ++i)
        amounts << L("IMP%1").arg(i);
    TypeColumns(m_dm->CFTestata, amounts, {});
    // The condition binds both the title and the session code, so the report sees only the rows
    // computed for this session and, of those, only the chosen title.
    return OpenOnView(m_dm->CFTestata, L("VWPRNCFRIEPGENCLASSS"), L("CODTIT;CODCAT;CODSER"), L("CODTIT"),
                      {L("DESTIT"), L("DESCAT"), L("DESSER"), L("DES1"), L("DES2"), L("DES3"), L("DES4"), L("DES5"), L("DES6"), L("DES7"),
                       L("DES8"), L("DES9"), L("DES10"), L("DES11")},
                      L("CODTIT = :CODTIT AND CODSES = :CODSES"), {{L("CODTIT"), RGTitolo->GetValue()}, {L("CODSES"), GetSessionCode()}});
}

bool TFormStampaRiepGenSpese::HasData() { return m_dm->CFTestata->active() && !m_dm->CFTestata->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaRiepGenSpese::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBReport"), m_dm->CFTestata));
    return p;
}

void TFormStampaRiepGenSpese::Adapt(report::ReportDefinition& t)
{
    // Both components are optional: a template without the coat of arms or the year's label is
    // printed as it is.
    if (auto* c = t.component(L("StemmaFirstPageComuneSpese")))
        print::CaricaStemma(print::PrintOptions(), *c);
    if (auto* c = t.component(L("LblEsercizio")))
        c->text = LkpEsercizio->LookupValue().trimmed();
}

// The queries are closed before the rows beneath them are deleted. The deletion is asked for even
// when nothing was computed, and its answer is not used.
void TFormStampaRiepGenSpese::CloseData()
{
    m_dm->CFAnno->close();
    m_dm->CFTestata->close();
    // the session's rows go with the form
    QStringList args{GetSessionCode()};
    CallStoredFunction(Proc(), L("pkStampeChiusura"), L("fnCFRiepGenClassSDel"), args);
}

} // namespace corvan::final_accounts
