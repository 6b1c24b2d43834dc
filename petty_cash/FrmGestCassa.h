#pragma once
// TFormGestCassa (GESTCASSA): the boxes the user sees, of the spending or the revenue side, kept
// through pkGestCassaEcon under the lock of "MODIFICA" (asked with the stamp read). A box keeps its
// money in a bank or postal account or in cash: only the coordinates of its kind are sent, a bank's
// BBAN composed from CIN, ABI, CAB and the account padded to twelve digits (the account itself sent as
// typed); CIN and check digits are computed by the server once what they need is given. The box's
// cash position in the chosen year comes from the server.

#include "core/table/FormTable.h"
#include "database/petty_cash/PettyCashBoxCalls.h"

class QComboBox;
class QTabBar;

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVCurrencyEdit;
class TCVEdit;
class TCVwwDBGrid;
}
}

class QLabel;

namespace corvan::petty_cash {

class TDMEconomato;

class TFormGestCassa : public table::TFormTable {
    Q_OBJECT
public:
    explicit TFormGestCassa(TDMEconomato* dm, QWidget* parent = nullptr);
    ~TFormGestCassa() override;
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    void Open();
    // "S" the spending page, "E" the revenue page; refused while inserting or changing.
    bool SetSide(const QString& app);
    QString Side() const { return m_app; }
    // The BBAN sent for the coordinates shown: a foreign bank's as typed, otherwise CIN, ABI, CAB and
    // the account padded on the left with zeros to twelve characters.
    QString ComposedBBAN() const;
    bool CalcolaCIN();
    bool CalcolaCheckDigit();
    // The cash position of the box shown in the year chosen.
    void ReadPosition();
    // The deposit type's change: the coordinates emptied.
    void TipoCassaChanged();
    // Leaving ABI or CAB: the bank (then the branch of the bank held) is found and shown, or cleared.
    void AbiExit();
    void CabExit();
    // The look-ups of "Economo" (cash agents only), "Banca" and "Agenzia" (branches of the bank held).
    bool LookUpEconomo();
    bool LookUpBanca();
    bool LookUpAgenzia();
    // The box's shares of the draws of the year: linked, changed or removed under the box's lock,
    // which goes back when the step ends.
    bool CollegaPrelievo();
    bool ModificaQuota();
    bool CancellaQuota();
    void LoadRecord() override;
    void Inserimento() override;
    void ClearEdits() override;
    // The arguments of the insert and of the update as the form sends them.
    TStoredCall InsCall() const override;
    TStoredCall UpdCall() const override;

    QTabBar* PageSide = nullptr;
    QComboBox *CBTipoCassa = nullptr, *CBAnno = nullptr;
    // The bank's nation, shown only: it comes with the bank. A bank of another nation than the
    // first has no Italian coordinates.
    QComboBox* CBNazione = nullptr;
    controls::TCVEdit *EdtDesCassa = nullptr, *EdtCodEconomo = nullptr, *EdtABI = nullptr, *EdtCAB = nullptr, *EdtCC = nullptr, *EdtCIN = nullptr,
                      *EdtCheckDigit = nullptr, *EdtBBAN = nullptr, *EdtCCPost = nullptr, *EdtCodPaese = nullptr, *EdtIdCassa = nullptr;
    QPushButton *BtnCalcolaCIN = nullptr, *BtnCalcolaCheckDigit = nullptr, *BtnCollega = nullptr, *BtnModQuota = nullptr, *BtnDelQuota = nullptr;
    controls::TCVwwDBGrid *DBTreePrel = nullptr, *DBTreeVers = nullptr;
    QWidget* PPrelievi = nullptr;
    // The list of shares entered last, "S" draws (the default) or "E" deposits.
    void EnterShares(const QString& side);
    QString SharesEntered() const { return m_shareSide; }
    QLabel *LblDesBanca = nullptr, *LblDesAgenzia = nullptr, *LblDesIndirizzo = nullptr, *LblProvB = nullptr, *LBBIC = nullptr;
    QString IdrBanca, IdrAgenzia; // the bank and branch held
    controls::TCVEdit *EdtIdrBanca = nullptr, *EdtIdrAgenzia = nullptr; // where the look-ups return their id
    QPushButton *LabelEconomo = nullptr, *LabelABI = nullptr, *LabelCAB = nullptr;
    controls::TCVCurrencyEdit *EdtTotCassa = nullptr, *EdtBuoniReint = nullptr, *EdtBuoniNonReint = nullptr, *EdtDispCassa = nullptr;

protected:
    bool OwnChecks() override;
    void UpdateControls() override;
    void retranslateUi() override;

private:
    void selectWorkYear();
    QString type() const;
    bool foreignBank() const;
    // The bank of the ABI typed (with none, of the bank held) into its fields, nation and country
    // code with it; cleared when there is none.
    void showBank();
    void clearBank();
    // The position's captions and what each page shows of it.
    void sideCaptions();
    QString branchId() const;
    sf::BoxValues values(bool update) const;
    void openShares();
    bool shareStep(const QString& mode);
    TCVOraQuery* sharesEntered() const;

    TDMEconomato* m_dm;
    QString m_app = QStringLiteral("S");
    QString m_shareSide = QStringLiteral("S");
};

} // namespace corvan::petty_cash
