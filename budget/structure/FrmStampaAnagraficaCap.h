#pragma once
// TFormStampaAnagraficaCap: the print of the chapter register, ranged by chapter and article (one
// side or both) or by the debit or credit ledger and account. Side, chapter and article are compared
// as numbers, so that a chapter of any length falls where its number says.

#include "budget/structure/BaseTablePrints.h"

class QButtonGroup;

namespace corvan::budget {

class TDMPEG;
class TDMTabBase;

class TFormStampaAnagraficaCap : public TFormStampaBase {
    Q_OBJECT
public:
    TFormStampaAnagraficaCap(TDMPEG* peg, QWidget* parent = nullptr);
    ~TFormStampaAnagraficaCap() override;

    // On the register form's data modules; not shown after "Dati non trovati".
    static void ShowForm(TDMPEG* peg, const QString& caption, const QString& user);
    // false after "Dati non trovati" (an empty register or chart)
    bool Open();

    // 0 chapter/article, 1 debit ledger/account, 2 credit ledger/account
    int SearchKind() const;
    void SetSearchKind(int kind);
    // "E", "S", or empty for "Entrambe"
    QString RegisterSide() const;
    void SetRegisterSide(const QString& side);
    void Reset();
    void AbbandonaRegistro();
    // The chosen range's look-up ("Da" or "A").
    bool LookUpRange(bool ledger, bool end);

    QGroupBox *RGScelta = nullptr, *GBCapitolo = nullptr, *GBMastro = nullptr;
    QGroupBox* RGAppRegistro = nullptr;
    QButtonGroup *m_kinds = nullptr, *m_sides = nullptr;
    controls::TCVEdit *EdtCapInizio = nullptr, *EdtCapFine = nullptr, *EdtArtInizio = nullptr, *EdtArtFine = nullptr;
    controls::TCVEdit *EdtMastroInizio = nullptr, *EdtMastroFine = nullptr, *EdtContoInizio = nullptr, *EdtContoFine = nullptr;
    QLabel *LblDesCapInizio = nullptr, *LblDesCapFine = nullptr, *LblDesContoInizio = nullptr, *LblDesContoFine = nullptr;
    QList<QPushButton*> RangeLinks; // chapter Da, A; ledger Da, A

protected:
    TDataSet* PrintData() override;
    QString TemplateFile() const override;

private:
    TDMPEG* m_peg;
    TDMTabBase* m_tabBase;
    TCVOraQuery* m_print = nullptr;
};

} // namespace corvan::budget
