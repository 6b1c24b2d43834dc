/*
 * Adapts the shared payment-coding form to the payment types of the electronic orders: a table of
 * names and captions says what it works on, two overrides decide who may change a description or
 * delete a type, and ShowForm takes the form from setup to the end of its run.
 */
#include "treasury/FrmTipiPagOrdinativi.h"

#include "treasury/CashSupport.h"
#include "treasury/TreasuryTableForms.h"

namespace corvan::treasury {

namespace {
// Read by position, so the order must match PaymentCodingNames. The four nulls stand where the
// treasurer's form names its indicator: field, edit, caption and column title. These types have
// none.
const PaymentCodingNames kNames{"corvan::treasury::TFormTipiPagOrdinativi",
                                "FormTipiPagOrdinativi",
                                "CTTipiPagInf",
                                "CTCodificaPagInf",
                                "VWFRMCTTIPIPAGINF",
                                "VWFRMCTCODIFICAPAGINF",
                                "IDTIPOPAGINF",
                                "DESTIPOPAGINF",
                                nullptr,
                                "DBGrid",
                                "DBTreeTipiPag",
                                "EdtCodice",
                                "EdtDescrizione",
                                nullptr,
                                QT_TRANSLATE_NOOP("corvan::treasury::TFormTipiPagOrdinativi", " Tipo Pagamento Ordinativi "),
                                QT_TRANSLATE_NOOP("corvan::treasury::TFormTipiPagOrdinativi", "Codice"),
                                QT_TRANSLATE_NOOP("corvan::treasury::TFormTipiPagOrdinativi", "Descrizione"),
                                nullptr,
                                QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Tipo Pagamento"),
                                QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione"),
                                nullptr};
} // namespace

TFormTipiPagOrdinativi::TFormTipiPagOrdinativi(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : TPaymentCodingForm(kNames, session, proc, parent), m_master(CurrentUserType(session) == QLatin1String("M"))
{
    // Needed here: while the base constructor runs, virtual calls do not reach this class's
    // overrides and m_master is not yet set.
    UpdateControls();
}

// A type being inserted can be described by any user; in the other modes the field opens for
// m_master alone.
bool TFormTipiPagOrdinativi::DescriptionEditable() const { return Mode() == table::ModeInserimento || m_master; }

bool TFormTipiPagOrdinativi::DeleteAllowed() const { return m_master; }

void TFormTipiPagOrdinativi::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormTipiPagOrdinativi form(TreasurySession(), TreasuryProc());
    form.Setup(caption, user, rights);
    form.Open();
    RunTableForm(form);
}

} // namespace corvan::treasury
