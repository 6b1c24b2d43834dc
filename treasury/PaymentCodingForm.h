#pragma once
// TPaymentCodingForm: the table form of a table of payment types of the treasury (those the treasurer
// knows, those of the electronic order flow): a numeric code, a description in the body's languages
// (and, for the treasurer's, a short indicator), and below the current type the body's payment types
// coded onto it, added ("Aggiungi") and removed ("Elimina") while the type is locked in "MODIFICA".
// Every write is a call of PkGestServTes.

#include "core/table/FormTable.h"

class QLineEdit;

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
namespace controls {
class TCVDBTreeView;
class TCVEdit;
}
}

namespace corvan::treasury {

struct PaymentCodingNames {
    const char* context;        // the form's translation context
    const char* formName;       // FormTipiPagTesoreria
    const char* entity;         // CTModPag
    const char* linkEntity;     // CTCodTipiPag
    const char* view;           // VWFRMCTMODPAG
    const char* linksView;      // VWFRMCTCODTIPIPAG
    const char* code;           // CODTIPPAGTES
    const char* description;    // DESTIPOPAGTES
    const char* indicator;      // INDPAG, or null
    const char* gridName;       // DBGridPagTesoro
    const char* treeName;       // DBTreeTPAG
    const char* codeEdit;       // EdtCod
    const char* descriptionEdit;
    const char* indicatorEdit;  // or null
    const char* box;            // the title of the edits' box
    const char* codeLabel;
    const char* descriptionLabel;
    const char* indicatorLabel; // or null
    const char* codeTitle;      // the grid's column titles
    const char* descriptionTitle;
    const char* indicatorTitle; // or null
};

class TPaymentCodingForm : public table::TFormTable {
    Q_OBJECT
public:
    TPaymentCodingForm(const PaymentCodingNames& names, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TPaymentCodingForm() override;

    // Opens the types and their codings and shows the current type.
    void Open();

    // "Aggiungi": a payment type chosen in the look-up is coded onto the locked type.
    bool Aggiungi();
    // "Elimina": the current coding is removed; nothing without one.
    bool Elimina();
    bool Cancella() override;
    void Aggiorna() override;

    TCVOraQuery* Types = nullptr;        // the form's table, ordered by code
    TCVOraQuery* Links = nullptr;        // the payment types coded onto the current type
    TCVOraQuery* PaymentTypes = nullptr; // the body's payment types, offered by "Aggiungi"
    TDataSource* DSLinks = nullptr;
    TDataSource* DSPaymentTypes = nullptr;

    controls::TCVEdit* EdtCod = nullptr;
    controls::TCVEdit* EdtDescrizione = nullptr;
    controls::TCVEdit* EdtIndicatore = nullptr; // null without an indicator
    QLineEdit* EdtIdTpPag = nullptr;            // hidden: the payment type the look-up chose
    controls::TCVDBTreeView* Tree = nullptr;
    QPushButton* BtnAggiungi = nullptr;
    QPushButton* BtnElimina = nullptr;

protected:
    // Whether the description may be changed in the mode now (the form's rights allowing).
    virtual bool DescriptionEditable() const { return true; }
    // Whether "Cancella" is allowed besides the delete right in "MODIFICA".
    virtual bool DeleteAllowed() const { return true; }
    void UpdateControls() override;
    void retranslateUi() override;

    const PaymentCodingNames& Names() const { return m_names; }
    TCVOraSession* Session() const { return m_session; }

private:
    void setTitles();

    const PaymentCodingNames& m_names;
    TCVOraSession* m_session;
};

} // namespace corvan::treasury
