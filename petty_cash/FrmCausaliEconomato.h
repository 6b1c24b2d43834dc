#pragma once
// TFormCausaliEconomato (GESTCAUSALIEC): the reasons of the voucher lines of both sides in one grid,
// kept through PkGestServ's reason functions under the lock of "MODIFICA". The code is typed (light
// red while inserting one that exists on either side; the server refuses it), the side only while
// inserting; deleting the last reason leaves the form inserting.

#include "core/table/FormTable.h"

#include <memory>

namespace corvan {
class TCVOraSession;
namespace controls {
class TCVEdit;
class TCVRadioGroup;
}
}

namespace corvan::petty_cash {

class TDMEconomato;

class TFormCausaliEconomato : public table::TFormTable {
    Q_OBJECT
public:
    // `dm` the data module of the command (the form makes its own when none is given).
    explicit TFormCausaliEconomato(TDMEconomato* dm = nullptr, QWidget* parent = nullptr);
    ~TFormCausaliEconomato() override;
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    void Open();
    TDMEconomato* DM() const { return m_dm; }
    // A code that exists on either side stays light red but goes to the server, which refuses it.
    bool Conferma() override;

    controls::TCVEdit* EdtCodCausale = nullptr;
    controls::TCVEdit* EdtDesCausale = nullptr;
    controls::TCVRadioGroup* RgpTipoCausale = nullptr;

protected:
    TStoredCall InsCall() const override;
    void UpdateControls() override;
    void retranslateUi() override;

private:
    std::unique_ptr<TDMEconomato> m_own;
    TDMEconomato* m_dm = nullptr;
};

} // namespace corvan::petty_cash
