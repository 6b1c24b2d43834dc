#pragma once
// TFormAvDisav: how the previous year's surplus or deficit stands in a year's budget, by kind: the
// final account's amount, the forecast, what was applied and what is still available. The amounts
// are edited under the lock of the year's summary rows and saved by one stored function, which
// releases the lock; what is printed is what the server holds.

#include <QDialog>

class QLabel;
class QPushButton;

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVRadioGroup;
class TCVStatusBar;
}
}

namespace corvan::final_accounts {

class TDMConsuntivo;

// The mode of an edit form of the summary data ("RICERCA", "MODIFICA", "CANCELLAZIONE") as its status
// panel shows it, in the language of the captions.
QString ModeCaption(const QString& mode);

class TFormAvDisav : public QDialog {
    Q_OBJECT
public:
    // The edits of a kind: final account, forecast, applied, available (kinds 6 and 7 have the first two).
    struct Kind {
        controls::TCVCurrencyEdit *gest = nullptr, *prev = nullptr, *appli = nullptr, *disp = nullptr;
    };

    explicit TFormAvDisav(TDMConsuntivo* dm, QWidget* parent = nullptr);
    ~TFormAvDisav() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Setup(const QString& caption, const QString& user, const QString& rights);

    QString Mode() const { return m_mode; }
    QString Year() const;
    bool ImpostaModo(const QString& mode);
    void CaricaDati();
    void PulisciCampi();
    bool ControllaDati();
    bool SalvaAvanzi();
    // The 16 arguments of the save, for the year's type.
    QStringList SaveArguments() const;

    void EdtEsercizioChange();
    void RGAvDisavChange();
    bool BtnModificaClick();
    void BtnAnnullaClick();
    bool BtnConfermaClick();
    void BtnNonVincolatoClick();
    void BtnDisavanzoClick();
    // Reloads the stored amounts and prints them; during an edit asks first. False when nothing printed.
    bool btnStampaClick();
    // The values of the print's variables ("ppAvVincGest" ...), as the edits hold them.
    QString PrintValue(const QString& variable) const;

    controls::TCVDBLookupCombo* EdtEsercizio = nullptr;
    controls::TCVRadioGroup* RGAvDisav = nullptr;
    Kind kinds[8]; // 1 to 7
    controls::TCVCurrencyEdit *EdtTotAvGest = nullptr, *EdtTotAv = nullptr, *EdtTotAvPrevAppli = nullptr, *EdtTotAvPrevDisp = nullptr;
    QPushButton *BtnTrova = nullptr, *BtnInserimento = nullptr, *BtnModifica = nullptr, *BtnCancella = nullptr, *BtnAnnulla = nullptr,
                *BtnConferma = nullptr, *btnStampa = nullptr, *btnExit = nullptr, *BtnNonVincolato = nullptr, *BtnDisavanzo = nullptr;
    QLabel* LbRendAv = nullptr;
    controls::TCVStatusBar* StatusBarUp = nullptr;
    TCVOraQuery *CfDatiQuadri = nullptr, *CFCalcAvDisav = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void retranslateUi();
    void AggiornaControlli();
    bool BloccaDatiQuadri();
    void SbloccaDatiQuadri();
    void Disponibilita(int kind);
    bool deficitYear() const;

    TDMConsuntivo* m_dm;
    QString m_mode = QStringLiteral("RICERCA"), m_caption, m_user, m_rights, m_closedYear;
    QList<QLabel*> m_labels;
    bool m_shown = false;
};

} // namespace corvan::final_accounts
