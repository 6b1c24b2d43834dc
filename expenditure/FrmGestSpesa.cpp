#include "expenditure/FrmGestSpesa.h"

#include "expenditure/data/DMGestSpese.h"

#include <QCloseEvent>
#include <QEvent>

namespace corvan::expenditure {

namespace {
TFormGestSpesa* g_form = nullptr;
}

void RegisterExpenditureForms() { }

TFormGestSpesa::TFormGestSpesa(QWidget* parent) : QDialog(parent) { g_form = this; }
TFormGestSpesa::~TFormGestSpesa()
{
    if (g_form == this)
        g_form = nullptr;
}

int TFormGestSpesa::ShowForm(const QString&, const QString&, const QString&, int, bool, const QString&, const QString&) { return 0; }
TFormGestSpesa* TFormGestSpesa::instance() { return g_form; }
void TFormGestSpesa::Setup(TDMGestSpese* data, TDMVwGestSpese* views, const QString&, const QString&, const QString&, int, bool,
                           const QString&, const QString&)
{
    m_data = data;
    m_views = views;
}
void TFormGestSpesa::FormShow() { }
bool TFormGestSpesa::FormClose() { return true; }

bool TFormGestSpesa::Right(int position) const
{
    return position >= 1 && position <= FormRights.size() && FormRights.at(position - 1) == QLatin1Char('1');
}
bool TFormGestSpesa::CommitmentRight() const { return true; }
int TFormGestSpesa::CurrentKind() const { return KindCommitment; }
QString TFormGestSpesa::CurrentIdImp() const { return QString(); }
QString TFormGestSpesa::CurrentIdLiq() const { return QString(); }
QString TFormGestSpesa::CurrentIdMand() const { return QString(); }
TDataSet* TFormGestSpesa::CurrentDataSet() const { return nullptr; }
controls::TCVwwDBGrid* TFormGestSpesa::CurrentGrid() const { return nullptr; }
QString TFormGestSpesa::ChosenYear() const { return QString(); }
QString TFormGestSpesa::WorkingYear() const { return QString(); }
bool TFormGestSpesa::CurrentOrderCancelled() const { return false; }
bool TFormGestSpesa::CurrentOrderListed() const { return false; }
bool TFormGestSpesa::CurrentOrderFromWithholding() const { return false; }
bool TFormGestSpesa::CurrentOrderIsLast() const { return false; }

void TFormGestSpesa::SetFormMode(const QString& mode) { FormMode = mode; }
void TFormGestSpesa::UpdateControls() { }
QString TFormGestSpesa::RefreshYearTitle() { return FormRights; }
void TFormGestSpesa::UpdateNavigator() { }

void TFormGestSpesa::BtnInserimentoClick() { }
void TFormGestSpesa::BtnModificaClick() { }
void TFormGestSpesa::BtnAnnullaClick() { }
void TFormGestSpesa::BtnRicercheClick() { }
void TFormGestSpesa::GridDblClick() { }
void TFormGestSpesa::BtnFirstClick() { }
void TFormGestSpesa::BtnPriorClick() { }
void TFormGestSpesa::BtnNextClick() { }
void TFormGestSpesa::BtnLastClick() { }
void TFormGestSpesa::BtnRefreshClick() { }
void TFormGestSpesa::BtnPrimaNotaClick(bool) { }
void TFormGestSpesa::NewImpClick() { }
void TFormGestSpesa::NewLiqClick() { }
void TFormGestSpesa::NewManClick() { }
bool TFormGestSpesa::PCImpLiqManChanging() const { return FormMode == QLatin1String("RICERCA"); }
void TFormGestSpesa::PCImpLiqManChange() { }

QString TFormGestSpesa::GetChapterView() { return QString(); }
QString TFormGestSpesa::GetCommitmentView() { return QString(); }
QString TFormGestSpesa::GetResidualChapterView() { return QString(); }
QString TFormGestSpesa::GetResidualCommitmentView() { return QString(); }
void TFormGestSpesa::SetChapterTree() { }
void TFormGestSpesa::SetMovementChain() { }
void TFormGestSpesa::PCVisteChange() { }
QString TFormGestSpesa::RecordPosition(TDataSet*) const { return QString(); }
QString TFormGestSpesa::RecordTotal(TDataSet*) const { return QString(); }
int TFormGestSpesa::CountRows(TDataSet*, bool) const { return 0; }
void TFormGestSpesa::DbTreeCredImpChange() { }
void TFormGestSpesa::DBTreeCredLiqChange() { }
void TFormGestSpesa::DBTreeCredManChange() { }
void TFormGestSpesa::BtnFiltraPerDettaglioClick() { }
void TFormGestSpesa::ExportGrid(ExportFormat) { }

bool TFormGestSpesa::ShowCurrentMovement() { return false; }
bool TFormGestSpesa::ShowCommitmentHeader() { return false; }
bool TFormGestSpesa::ShowLiquidationHeader() { return false; }
bool TFormGestSpesa::ShowPaymentOrderHeader() { return false; }
void TFormGestSpesa::ShowDetailPage() { }
void TFormGestSpesa::ShowVariationPage() { }
void TFormGestSpesa::ShowInvoicePage() { }
void TFormGestSpesa::ShowMovementTotals() { }
void TFormGestSpesa::ShowChapterData() { }
void TFormGestSpesa::ShowTiedTotals() { }
void TFormGestSpesa::ShowCostCentreSplit() { }
void TFormGestSpesa::ShowOrderTotals() { }
void TFormGestSpesa::UpdateWithholdingPage() { }
void TFormGestSpesa::UpdatePageTabs() { }
void TFormGestSpesa::UpdateDetailButtons() { }
void TFormGestSpesa::UpdateVariationInvoiceButtons() { }
QString TFormGestSpesa::StampDutyCaption(const QString&) { return QString(); }
QString TFormGestSpesa::ActDescription(const QString&) const { return QString(); }
QString TFormGestSpesa::CentreDescription(const QString&) const { return QString(); }
QString TFormGestSpesa::CostCentreDescription(const QString&) const { return QString(); }
QString TFormGestSpesa::ManagerDescription(const QString&) const { return QString(); }
QString TFormGestSpesa::CreditorName(const QString&) const { return QString(); }
QString TFormGestSpesa::VariationTypeDescription(const QString&) const { return QString(); }

void TFormGestSpesa::retranslateUi() { }
void TFormGestSpesa::changeEvent(QEvent* event) { QDialog::changeEvent(event); }
void TFormGestSpesa::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
void TFormGestSpesa::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }
void TFormGestSpesa::reject() { QDialog::reject(); }
void TFormGestSpesa::buildUi() { }
QWidget* TFormGestSpesa::buildViewFace() { return nullptr; }
QWidget* TFormGestSpesa::buildCommitmentPage() { return nullptr; }
QWidget* TFormGestSpesa::buildLiquidationPage() { return nullptr; }
QWidget* TFormGestSpesa::buildPaymentOrderPage() { return nullptr; }
QWidget* TFormGestSpesa::buildSideBar() { return nullptr; }
void TFormGestSpesa::buildMenu() { }
void TFormGestSpesa::connectCommands() { }
QString TFormGestSpesa::option(const QString& name) const { return m_options.value(name.toUpper()); }
TCVOraSession* TFormGestSpesa::session() const { return nullptr; }

} // namespace corvan::expenditure
