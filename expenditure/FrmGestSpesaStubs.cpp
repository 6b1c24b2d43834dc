/*
 * Gives TFormGestSpesa inert bodies: the search condition is empty, the click and change handlers
 * do nothing, and the lock, release, delete and update methods return false. No body reads its
 * arguments or a member of the form, so none depends on a built form, an open session or an order
 * of calls. A caller that takes false as failure sees the operation refused, with no message from
 * here. The search methods also have bodies in expenditure/FrmGestSpesaSearch.cpp; a program may
 * hold one definition of each, so the two cannot be linked together.
 */
#include "expenditure/FrmGestSpesa.h"

namespace corvan::expenditure {

// An empty text is also what ConditionFor gives when nothing is typed or chosen, so a caller reads
// it as "no restriction".
QString TFormGestSpesa::BuildSearchCondition() const { return QString(); }
void TFormGestSpesa::ClearSearchFields() { }
void TFormGestSpesa::ShowVisibilityMark() { }
void TFormGestSpesa::BtnRicercaClick() { }
void TFormGestSpesa::BtnViewAllClick() { }
void TFormGestSpesa::VisualizzatuttiClick() { }
void TFormGestSpesa::DBLKEserChange() { }
void TFormGestSpesa::DBLKEserCloseUp() { }
void TFormGestSpesa::RGFltClick() { }

// Lock and release both answer false and keep no state, so a release after a failed lock is no
// special case.
bool TFormGestSpesa::LockCommitment() { return false; }
bool TFormGestSpesa::ReleaseCommitment() { return false; }
bool TFormGestSpesa::LockLiquidation() { return false; }
bool TFormGestSpesa::ReleaseLiquidation() { return false; }
bool TFormGestSpesa::LockPaymentOrder() { return false; }
bool TFormGestSpesa::ReleasePaymentOrder() { return false; }
bool TFormGestSpesa::LockPaymentOrderUEB() { return false; }
bool TFormGestSpesa::ReleasePaymentOrderUEB() { return false; }
bool TFormGestSpesa::LockPurchaseOrder() { return false; }
bool TFormGestSpesa::LockCurrentMovement() { return false; }
bool TFormGestSpesa::ReleaseCurrentMovement() { return false; }
bool TFormGestSpesa::BeginPaymentOrderEdit() { return false; }
bool TFormGestSpesa::EndPaymentOrderEdit() { return false; }
bool TFormGestSpesa::DeleteMovement() { return false; }
bool TFormGestSpesa::DeleteDetail() { return false; }
bool TFormGestSpesa::DeleteVariation() { return false; }
bool TFormGestSpesa::DeletePaymentOrderCompacting() { return false; }
bool TFormGestSpesa::UnlinkInvoice() { return false; }
bool TFormGestSpesa::DeletePurchaseOrder() { return false; }
// The parameters are left unnamed because they are unused; their types must still match the
// declaration in the class.
bool TFormGestSpesa::UpdateObjectAndAct(const QString&, const QString&) { return false; }
bool TFormGestSpesa::UpdateDestination(const QString&) { return false; }
bool TFormGestSpesa::UpdateCommitmentCodGest(const QString&) { return false; }
bool TFormGestSpesa::UpdatePaymentOrderCodGest(const QString&) { return false; }
bool TFormGestSpesa::UpdateCoverageFlag(const QString&) { return false; }
bool TFormGestSpesa::UpdateTreasuryAccount(const QString&) { return false; }
bool TFormGestSpesa::UpdateAttachment(const QString&, const QString&) { return false; }
bool TFormGestSpesa::UpdatePaymentCode(const QString&) { return false; }
bool TFormGestSpesa::UpdateCupCig(const QString&, const QString&, const QString&) { return false; }
bool TFormGestSpesa::CopyZorakCentres() { return false; }
bool TFormGestSpesa::UpdateStampDuty(const QString&, const QString&, const QString&) { return false; }
bool TFormGestSpesa::UpdateFinancialPlanCofog(const QString&, const QString&) { return false; }
bool TFormGestSpesa::UpdatePaymentData(const QString&) { return false; }
bool TFormGestSpesa::ChangeCommitment(const QString&) { return false; }
bool TFormGestSpesa::CancelPaymentOrder(const QString&, const QString&) { return false; }
void TFormGestSpesa::BtnCancellaClick() { }
void TFormGestSpesa::BtnDelImpImpClick() { }
void TFormGestSpesa::BtnDelImpVarClick() { }
void TFormGestSpesa::BtnDelLiqImpClick() { }
void TFormGestSpesa::BtnDelManImpClick() { }
void TFormGestSpesa::BtnDelManVarClick() { }
void TFormGestSpesa::BtnCancellaCompClick() { }
void TFormGestSpesa::BtnDelFatClick() { }
void TFormGestSpesa::BtnDelImpOrdClick() { }

// An empty slot leaves the fields, the lists and their filters as they were, whatever the user
// types or clicks.
void TFormGestSpesa::ApplyChapterTreeFilter() { }
void TFormGestSpesa::EdtRespCapChange() { }
void TFormGestSpesa::CbDesRespChange() { }
void TFormGestSpesa::LCapClick() { }
void TFormGestSpesa::EdtTipoAttoChange() { }
void TFormGestSpesa::CBTipoAttoChange() { }
void TFormGestSpesa::EdtIdCapManChange() { }
void TFormGestSpesa::SpeedButton2Click() { }
void TFormGestSpesa::BtnAnagrCredClick() { }
void TFormGestSpesa::BtnDettCredClick(int) { }
void TFormGestSpesa::LCredDebClick() { }
void TFormGestSpesa::LblBecImpClick() { }
void TFormGestSpesa::LoopInsClick() { }

} // namespace corvan::expenditure
