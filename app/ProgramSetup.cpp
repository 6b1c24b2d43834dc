#include "app/ProgramSetup.h"

#include "core/archive/ArchiveForms.h"
#include "core/data/CVOraSession.h"
#include "core/shell/ShellSession.h"
#include "core/main/FrmDMMain.h"
#include "core/main/FrmMain.h"

#ifdef CORVAN_HAS_ADMIN
#include "core/admin/AdminForms.h"
#include "database/admin/AdminDatabase.h"
#endif
#ifdef CORVAN_HAS_CREDITORS
#include "creditors/CreditorsForms.h"
#include "creditors/CreditorsPaymentForms.h"
#include "creditors/FrmDMServizi.h"
#endif
#ifdef CORVAN_HAS_BUDGET
#include "budget/structure/BudgetStructureForms.h"
#include "budget/structure/DMTabBase.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmAtti.h"
#include "movements/FrmTabellePagamenti.h"
#endif
#ifdef CORVAN_HAS_BUDGET_PREPARATION
#include "budget/preparation/BudgetPreparationForms.h"
#endif
#ifdef CORVAN_HAS_BUDGET_VARIATIONS
#include "budget_variations/BudgetVariationsForms.h"
#endif
#ifdef CORVAN_HAS_EXPENDITURE
#include "expenditure/FrmGestSpesa.h"
#endif
#ifdef CORVAN_HAS_EXPENDITURE_PRINTS
#include "expenditure/prints/FrmStampaDistintaMand.h"
#endif
#ifdef CORVAN_HAS_EXPENDITURE_GENERATION
#include "expenditure/generation/FrmGeneraManImpAut.h"
#endif
#ifdef CORVAN_HAS_REVENUE
#include "economic/ChartOfAccountsForms.h"
#include "revenue/FrmGestEntr.h"
#include "revenue/RevenuePrintForms.h"
// the revenue forms link the petty-cash ones
#include "petty_cash/FrmNewBEc.h"
#include "petty_cash/PettyCashForms.h"
#include "revenue/FrmNewAccPanel.h"
#endif
#if defined(CORVAN_HAS_EXPENDITURE) && defined(CORVAN_HAS_REVENUE)
#include "treasury/TreasuryCashForms.h"
#include "treasury/OrderPrintForms.h"
#include "treasury/OrderFlowRegisterForms.h"
#include "treasury/TreasuryTableForms.h"
#include "treasury/FrmExpDistForms.h"
#include "treasury/FrmTracPagIncForms.h"
#include "treasury/DataFileForms.h"
#include "treasury/PayrollForms.h"
#include "expenditure/FrmConfermaGen.h"
#include "treasury/FrmImportFile.h"
#include "treasury/FrmTracciatiFreccia.h"
#endif
#ifdef CORVAN_HAS_ECONOMIC
#include "economic/FrmGestPrimaNota.h"
#endif
#ifdef CORVAN_HAS_CLOSING_ENTRIES
#include "economic/journal/FrmGenScritture.h"
#endif
#ifdef CORVAN_HAS_FINAL_ACCOUNTS
#include "final_accounts/FrmApprConsuntivo.h"
#endif
#ifdef CORVAN_HAS_INDICATORS
#include "final_accounts/indicators/IndicatorWizards.h"
#endif
#ifdef CORVAN_HAS_PACT
#include "final_accounts/pact/FrmPattoStab.h"
#endif
#ifdef CORVAN_HAS_LOANS
#include "loans/FrmGenMandRatScad.h"
#include "loans/LoansForms.h"
#endif
#ifdef CORVAN_HAS_INVENTORY_ASSETS
#include "inventory/assets/FrmCarScar.h"
#include "inventory/assets/FrmCessazione.h"
#include "inventory/assets/FrmCompattaInv.h"
#include "inventory/assets/FrmGestBM.h"
#include "inventory/assets/FrmGestBeniImmat.h"
#include "inventory/assets/FrmStampaBeniConsegn.h"
#include "inventory/assets/FrmStampaGestAgenCont.h"
#include "inventory/assets/FrmStampaModuli.h"
#include "inventory/assets/FrmStampaModuliImmat.h"
#include "inventory/assets/FrmStampaRiepiloghiInv.h"
#include "inventory/assets/dialogs/CardTabs.h"
#include "inventory/assets/dialogs/FrmDlgTitPartObbDett.h"
#endif
#ifdef CORVAN_HAS_INVENTORY_TABLES
#include "inventory/tables/FrmTabelleInv.h"
#endif
#ifdef CORVAN_HAS_REAL_ESTATE
#include "inventory/real_estate/FrmCatasto.h"
#include "inventory/real_estate/FrmGestBI.h"
#include "inventory/real_estate/FrmAttiPr.h"
#endif
#ifdef CORVAN_HAS_ECONOMIC_STATEMENTS
#include "economic/statements/StatementFormation.h"
#endif
#ifdef CORVAN_HAS_INVOICES
#include "invoices/FrmFatture.h"
#include "invoices/FrmStampaFatture.h"
#include "invoices/VatTableForms.h"
#include "invoices/VatMiscForms.h"
#endif
#ifdef CORVAN_HAS_WITHHOLDING
#include "withholding/FrmGeneraMandRevRit.h"
#include "withholding/WithholdingForms.h"
#endif
#ifdef CORVAN_HAS_PRINT
#include "print/DMFirme.h"
#include "print/FrmFirme.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "print/HidePrintButtonPlugin.h"
#endif
#ifdef CORVAN_HAS_CATALOGUE
#include "print/catalogue/FrameStampePers.h"
#include "print/catalogue/FrmStampe.h"
#endif

#include <QObject>
#include <QPointer>

#include <memory>

namespace {

#ifdef CORVAN_HAS_CATALOGUE
// The catalogue panel of the print framework as the main window embeds it.
class CatalogueFrame : public corvan::TCatalogueFrame {
public:
    explicit CatalogueFrame(QWidget* parent)
        : m_frame(new corvan::TFrameFrasko(parent))
    {
    }
    QWidget* Widget() override { return m_frame; }
    void Inizializza(QStatusBar* statusBar) override
    {
        if (m_frame)
            m_frame->Inizializza(statusBar);
    }
    void MostraPerNodo(qint64 nodeId) override
    {
        if (m_frame)
            m_frame->MostraPerNodo(nodeId);
    }
    void Chiudi() override
    {
        if (m_frame)
            m_frame->Chiudi();
    }

private:
    QPointer<corvan::TFrameFrasko> m_frame;
};
#endif

} // namespace

namespace corvan {

void RegisterProgramForms()
{
    corvan::RegisterArchiveForms();
#ifdef CORVAN_HAS_ADMIN
    corvan::RegisterAdminForms();
#endif
#ifdef CORVAN_HAS_CREDITORS
    corvan::RegisterCreditorsForms();
    corvan::RegisterCreditorsPaymentForms();
#endif
#ifdef CORVAN_HAS_BUDGET
    corvan::RegisterBudgetStructureForms();
    corvan::movements::RegisterPaymentTableForms();
    corvan::movements::RegisterActForms();
#endif
#ifdef CORVAN_HAS_BUDGET_PREPARATION
    corvan::RegisterBudgetPreparationForms();
#endif
#ifdef CORVAN_HAS_BUDGET_VARIATIONS
    corvan::RegisterBudgetVariationsForms();
#endif
#ifdef CORVAN_HAS_EXPENDITURE
    // IMPEGNI, LIQUIDAZIONI, MANDATI and the forms that show one movement
    corvan::expenditure::RegisterExpenditureForms();
#endif
#ifdef CORVAN_HAS_EXPENDITURE_PRINTS
    // DISTMAND, GIORNSPESE and MANDCODMEC
    corvan::expenditure::RegisterExpenditurePrintForms();
#endif
#ifdef CORVAN_HAS_EXPENDITURE_GENERATION
    // GENMAN, GENREV, GENERIMP and GENERACC
    corvan::expenditure::RegisterGenerationForms();
#endif
#ifdef CORVAN_HAS_REVENUE
    // ACCERT, RISCOSS and the forms that show one movement
    corvan::revenue::RegisterRevenueForms();
    // PRNDISPACC and DISTREV
    corvan::revenue::RegisterRevenuePrintForms();
    // TIPIMASTRICONTI and the journal prints
    corvan::economic::RegisterChartOfAccountsForms();
    // GESTCASSA, GESTCAUSALIEC, GESTBECSPESA and GESTBECENTRATA
    corvan::petty_cash::RegisterPettyCashForms();
    // the revenue voucher wizard shows its line's chapter as the assessment wizard does
    corvan::petty_cash::TFormNewBec::SetChapterPanelMaker(corvan::petty_cash::TFormNewBec::Side::Entrata,
                                                          [](QWidget* parent) -> corvan::movements::TChapterPanel* {
                                                              return new corvan::revenue::TPanelCastellettoAcc(parent);
                                                          });
#endif
#if defined(CORVAN_HAS_EXPENDITURE) && defined(CORVAN_HAS_REVENUE)
    // PAGAMENTI and INCASSI
    corvan::treasury::RegisterTreasuryCashForms();
    // STPMANDATI and REVINC
    corvan::treasury::RegisterOrderPrintForms();
    // ORDMAND and ORDREV
    corvan::treasury::RegisterOrderFlowRegisterForms();
    // PAGINF, TPPAGTES, CONTITESOR, TPRISC and DECCOD
    corvan::treasury::RegisterTreasuryTableForms();
    // TRACMAND and TRACREV
    corvan::treasury::RegisterExpDistForms();
    // TRACCPAGINC
    corvan::treasury::RegisterReturnFileForms();
    // TRACVARBIL, TRACBIL and TRACFINPUB
    corvan::treasury::RegisterDataFileForms();
    // CONTPAGHE and CREALINK
    corvan::treasury::RegisterPayrollForms(&corvan::expenditure::TFormConfermaGen::ShowForm);
    // IMPORTQUIET, IMPORTPAGHE, IMPORTFRECCIA and IMPORTCPATR
    corvan::treasury::RegisterImportFileForms();
    // GESTTRAC and RIEPTRAC
    corvan::treasury::RegisterFrecciaForms();
#endif
#ifdef CORVAN_HAS_INVOICES
    // ALIQIVA and REGSEZ
    corvan::invoices::RegisterVatTableForms();
    // LISTINO, MODPAG, CORRISPVEN, TABINDXML and ELECLIFORN
    corvan::invoices::RegisterVatMiscForms();
    // DOCQCQU and DOCVEND
    corvan::invoices::RegisterInvoiceForms();
    // STPFATVEN
    corvan::invoices::RegisterInvoicePrintForms();
#endif
#ifdef CORVAN_HAS_WITHHOLDING
    // TIPIRIT, CODTRIB and GEST770RECH
    corvan::withholding::RegisterWithholdingForms();
#ifdef CORVAN_HAS_EXPENDITURE
    corvan::withholding::TFormGeneraMandRevRit::SetConfirmation(&corvan::expenditure::TFormConfermaGen::ShowForm);
#endif
#endif
#ifdef CORVAN_HAS_ECONOMIC
    // NOTACONTI and the journal entries of a movement ("Prima Nota")
    corvan::economic::RegisterJournalForms();
#endif
#ifdef CORVAN_HAS_CLOSING_ENTRIES
    // GENSCRIT
    corvan::economic::RegisterClosingForms();
#endif
#ifdef CORVAN_HAS_INVENTORY_ASSETS
    // INVBMOBILI and VERBALI
    corvan::inventory::RegisterInventoryAssetsForms();
    corvan::inventory::RegisterIntangiblePrintForms();
    corvan::inventory::RegisterCustodyForms();
    corvan::inventory::RegisterCustodianPrintForms();
    // CESSAZ and COMPPROGRINV
    corvan::inventory::RegisterDisposalForms();
    corvan::inventory::RegisterRenumberingForms();
    corvan::inventory::RegisterInventoryFormPrints();
    corvan::inventory::RegisterInventorySummaryPrints();
    corvan::inventory::RegisterAgentAndCardPrints();
    corvan::inventory::RegisterIntangibleAssetsForms();
    // the lists of the asset card, with their dialogs
    corvan::inventory::dialogs::TCardTabs::Register();
    corvan::inventory::dialogs::RegisterIntangibleDialogs();
#endif
#ifdef CORVAN_HAS_INVENTORY_TABLES
    // the inventory's code lists (STRADE, LOCALIZZ, EDIFLOC, BMCLASSIF ...)
    corvan::inventory::RegisterInventoryTableForms();
#endif
#ifdef CORVAN_HAS_REAL_ESTATE
    // INVBIMMOBILI, CATURB, CATTERR and ATTIPROPR
    corvan::inventory::RegisterRealEstateForms();
    corvan::inventory::RegisterCadastreForms();
    corvan::inventory::RegisterDeedsForms();
#endif
#ifdef CORVAN_HAS_FINAL_ACCOUNTS
    // FORMCONS, STPAPPRBIL, STPRIEPGEN and STPMONITBIL
    corvan::final_accounts::RegisterFinalAccountForms();
#endif
#ifdef CORVAN_HAS_INDICATORS
    // INFOBASE, STPINDSERINDISP, STPINDSERDIV, STPINDSERDOMIND, STPINDFINECO and STPINDENTRATA
    corvan::final_accounts::RegisterIndicatorForms();
#endif
#ifdef CORVAN_HAS_PACT
    // GENPATTO and AGGPATTOSTAB
    corvan::final_accounts::pact::RegisterPactForms();
#endif
#ifdef CORVAN_HAS_LOANS
    // ANGRMUTUO, ANENTEMUT, IMPORTMUTUI, GENMANDRATSCAD, STPMUTUI, STPMUTUICODMEC and STPMUTUICAP
    corvan::loans::RegisterLoansForms();
#ifdef CORVAN_HAS_EXPENDITURE
    corvan::loans::TFormGenMandRatScad::SetConfirmation(&corvan::expenditure::TFormConfermaGen::ShowForm);
#endif
#endif
#ifdef CORVAN_HAS_ECONOMIC_STATEMENTS
    // FORMCONTECON, FORMCONTPATR, FORMPROSCON, CONECON, CONPATRI and PROSCON
    corvan::economic::RegisterEconomicStatementForms();
#endif
#ifdef CORVAN_HAS_PRINT
    corvan::RegisterPrintForms();
    corvan::print::RegisterPreviewPlugIn();
#endif
#ifdef CORVAN_HAS_CATALOGUE
    corvan::RegisterCatalogueForms();
    corvan::SetCatalogueFrameFactory([](QWidget* parent) { return std::make_unique<CatalogueFrame>(parent); });
#endif
}

void HandSessionToModules()
{
    corvan::TCVOraSession* session = corvan::DMMain->Connection;
    corvan::TCVStoredProc* proc = &corvan::DMMain->Stored;
    // the administration forms read the main data module's call object and working date themselves
    corvan::SetArchiveStoredProc(proc);
    corvan::InstallShellSession(proc);
#ifdef CORVAN_HAS_CREDITORS
    corvan::creditors::TDMServizi::SetConnection(session, proc);
    corvan::SetCreditorsPaymentContext(session, proc);
#endif
#ifdef CORVAN_HAS_BUDGET
    corvan::budget::SetBudgetConnection(session, proc);
    if (corvan::movements::TDMGestGenerale* general = corvan::movements::TDMGestGenerale::instance())
        general->SetSession(session, proc);
#endif
#ifdef CORVAN_HAS_PRINT
    corvan::print::SetFirmeSession(session, proc);
    // print headings read the body's name and address from its options
    // (made again for each log-in: the options query is the main data module's of this session)
    static std::unique_ptr<corvan::print::DataSetOptionSource> printOptions;
    auto options = std::make_unique<corvan::print::DataSetOptionSource>(corvan::DMMain->CFOpzioni);
    corvan::print::SetPrintOptions(options.get());
    printOptions = std::move(options);
    if (corvan::print::TDMFirme* firme = corvan::print::TDMFirme::instance())
        firme->SetSession(session);
#endif
#ifdef CORVAN_HAS_CATALOGUE
    // read at each use: the session's connection is the one the log-in opened
    corvan::TFormStampe::setDatabaseProvider([] { return corvan::DMMain->Connection->database(); });
#endif
    Q_UNUSED(session);
    Q_UNUSED(proc);
}

void CreateProgramModules(QObject* owner)
{
#ifdef CORVAN_HAS_PRINT
    if (!corvan::print::TDMFirme::instance())
        new corvan::print::TDMFirme(owner);
#endif
#ifdef CORVAN_HAS_BUDGET
    // the look-ups of the movement forms, for the whole run
    if (!corvan::movements::TDMGestGenerale::instance())
        new corvan::movements::TDMGestGenerale(owner);
#endif
    Q_UNUSED(owner);
}

void ReleaseSessionFromModules() { corvan::InstallShellSession(nullptr); }

} // namespace corvan
