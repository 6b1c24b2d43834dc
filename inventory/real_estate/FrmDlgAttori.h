#pragma once
// The dialogs of a deed's parties: TFormDlgAttori ("Gestione attori") inserts a party or changes one
// under the lock its caller took, releasing that lock whenever it closes without saving;
// TFormDlgDettAttore ("Dettagli") shows the personal data of a party that is a natural person.
// Both work on the deeds register's current deed and party.

#include "inventory/assets/DialogParts.h"
#include <QDialog>
#include <functional>
#include "core/controls/ControlsFwd.h"

class QLabel;
class QPushButton;

namespace corvan::inventory {

class TFormAttiPr;

class TFormDlgAttori : public TInventoryDialog, public Driven<TFormDlgAttori, void> {
    Q_OBJECT
public:
    TFormDlgAttori(TFormAttiPr& deeds, const QString& mode, QWidget* parent = nullptr);
    ~TFormDlgAttori() override;
    // 1 when a party was saved, 2 otherwise.
    static int ShowForm(TFormAttiPr& deeds, const QString& mode);

    bool Conferma();
    void Annulla();
    // "Attore": the creditor and debtor record editor on the code.
    void ApriAttore();

    controls::TCVRadioGroup* RGAttivoPass = nullptr;
    controls::TCVEdit* EdtIdCredDeb = nullptr;
    controls::TCVDBLookupCombo* CBCredDeb = nullptr;
    QPushButton *LblAttore = nullptr, *BtnConferma = nullptr, *BtnAnnulla = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void done(int result) override;
    void retranslateUi() override;

private:
    bool codiceValido() const;
    TFormAttiPr& m_deeds;
    QString m_mode;
    bool m_released = false, m_syncing = false;
};

class TFormDlgDettAttore : public TInventoryDialog, public Driven<TFormDlgDettAttore, void> {
    Q_OBJECT
public:
    explicit TFormDlgDettAttore(TFormAttiPr& deeds, QWidget* parent = nullptr);
    static void ShowForm(TFormAttiPr& deeds);

    QLabel *LblDataNascita = nullptr, *LblCapNas = nullptr, *LblCittaNas = nullptr, *LblProvNas = nullptr;
    controls::TCVRadioGroup *RGSesso = nullptr, *RGNazionalita = nullptr;
    controls::TCVDBLookupCombo* CBStatoEstero = nullptr;

protected:
    void retranslateUi() override;
};

} // namespace corvan::inventory
