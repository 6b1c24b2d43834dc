/*
 * Runs the shared payment-coding form on the treasurer's payment types: the table of names tells
 * it which tables, fields, controls and captions to use, the constructor hands that table over,
 * and ShowForm takes the form from setup to the end of its run.
 */
#include "treasury/FrmTipiPagTesoreria.h"

#include "treasury/CashSupport.h"
#include "treasury/TreasuryTableForms.h"

namespace corvan::treasury {

namespace {
// Positional: an entry moved or left out shifts those that follow. INDPAG, EdtIndPag, "Tipo
// Pagamento" and "Tipo Pag." fill the four places that are null in the order types' form and give
// this one its third field.
const PaymentCodingNames kNames{"corvan::treasury::TFormTipiPagTesoreria",
                                "FormTipiPagTesoreria",
                                "CTModPag",
                                "CTCodTipiPag",
                                "VWFRMCTMODPAG",
                                "VWFRMCTCODTIPIPAG",
                                "CODTIPPAGTES",
                                "DESTIPOPAGTES",
                                "INDPAG",
                                "DBGridPagTesoro",
                                "DBTreeTPAG",
                                "EdtCod",
                                "EdtDesPagTes",
                                "EdtIndPag",
                                QT_TRANSLATE_NOOP("corvan::treasury::TFormTipiPagTesoreria", " Tipo Pagamento Tesoreria "),
                                QT_TRANSLATE_NOOP("corvan::treasury::TFormTipiPagTesoreria", "Codice"),
                                QT_TRANSLATE_NOOP("corvan::treasury::TFormTipiPagTesoreria", "Descrizione"),
                                QT_TRANSLATE_NOOP("corvan::treasury::TFormTipiPagTesoreria", "Tipo Pagamento"),
                                QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Pag. Tes."),
                                QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione Pagamento Tesoreria"),
                                QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo Pag.")};
} // namespace

TFormTipiPagTesoreria::TFormTipiPagTesoreria(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : TPaymentCodingForm(kNames, session, proc, parent)
{
}

void TFormTipiPagTesoreria::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // Lives on the stack and is destroyed when ShowForm returns, so nothing may keep a pointer to
    // it after RunTableForm.
    TFormTipiPagTesoreria form(TreasurySession(), TreasuryProc());
    form.Setup(caption, user, rights);
    form.Open();
    RunTableForm(form);
}

} // namespace corvan::treasury
