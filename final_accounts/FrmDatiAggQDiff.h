#pragma once
// TFormDatiAggQDiff: what the summary tables need and the accounting does not hold, for a formed
// year: the split of the result into funds by management, and the four special items of the
// differential results. Both are edited under the year's two locks and written by pkCONTGEN, whose
// updates release them; a delete writes zeros and removes no row.

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVStatusBar;
}
}

namespace corvan::final_accounts {

class TDMConsuntivo;

class TFormDatiAggQDiff : public QDialog {
    Q_OBJECT
public:
    explicit TFormDatiAggQDiff(TDMConsuntivo* dm, QWidget* parent = nullptr);
    ~TFormDatiAggQDiff() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Setup(const QString& caption, const QString& user, const QString& rights);

    QString Mode() const { return m_mode; }
    QString Year() const;
    bool ImpostaModo(const QString& mode);
    void EdtEsercizioChange();
    void CaricaDati();
    bool BtnModificaClick();
    bool BtnCancellaClick();
    void BtnAnnullaClick();
    bool BtnConfermaClick();
    void BtnMutuiDebClick();
    // The arguments of the two updates (zeros for a delete).
    QStringList ConsArguments(bool zeros) const;
    QStringList EserArguments(bool zeros) const;

    controls::TCVDBLookupCombo* EdtEsercizio = nullptr;
    // fund split by kind 1 to 4: competence and financial management
    controls::TCVCurrencyEdit *comp[4] = {}, *fin[4] = {};
    // the 28 special amounts, in the order of their update
    QList<controls::TCVCurrencyEdit*> special;
    QGroupBox *GBGestione = nullptr, *GBDifferenziali = nullptr;
    QPushButton *BtnInserimento = nullptr, *BtnModifica = nullptr, *BtnTrova = nullptr, *BtnCancella = nullptr, *BtnAnnulla = nullptr,
                *BtnConferma = nullptr, *btnExit = nullptr, *BtnMutuiDeb = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
    TCVOraQuery *CfDatiQuadri = nullptr, *CFDATIQUADRIESER = nullptr, *VWFRMCALCMUTUIEST = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void retranslateUi();
    void AggiornaControlli();
    void Svuota();
    void Sblocca();
    bool right(int n) const { return m_rights.mid(n - 1, 1) == QLatin1String("1"); }

    TDMConsuntivo* m_dm;
    QString m_mode = QStringLiteral("RICERCA"), m_caption, m_rights;
    QList<QLabel*> m_rowLabels, m_columnLabels;
    bool m_shown = false;
};

} // namespace corvan::final_accounts
