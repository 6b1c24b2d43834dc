#pragma once
// TFormDlgPrimaNota: the wizard that makes the header of a new journal entry or changes the header
// of an existing one. For an accrual (rateo) or a deferral (risconto) it also writes the entry's two
// lines: the economic line the user names, at the share the server computes, and the balancing line
// on account "100" of the ledger the server gives. What a step wrote is undone when the user goes
// back over it or cancels.

#include "core/forms/AttributeDialog.h"
#include "economic/PrimaNotaReg.h"

#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace corvan::controls {
class TCVCurrencyEdit;
class TCVDBDateTime;
class TCVRadioGroup;
class TCVStatusBar;
}

namespace corvan::economic {

class TAccountChoice;
class TDMEconomica;

class TFormDlgPrimaNota : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // mode "INSERIMENTO" or "MODIFICA"; returns 1 confirmed (the record filled), 2 cancelled, 3 aborted.
    static int ShowForm(const QString& mode, TReg& reg, const QString& year);

    TFormDlgPrimaNota(const QString& mode, const TReg& reg, const QString& year, QWidget* parent = nullptr);

    int Page() const; // 1 to 4
    void Avanti();
    void Indietro();
    void Fine();
    void Annulla();
    const TReg& Reg() const { return m_reg; }

    QStackedWidget* PageControl = nullptr;
    controls::TCVRadioGroup *RGTipo = nullptr, *RGSegno = nullptr;
    controls::TCVDBDateTime *DtpDataReg = nullptr, *DtpDataIni = nullptr, *DtpDataFin = nullptr;
    QLineEdit* EdtEser = nullptr;
    TAccountChoice* Conti = nullptr;
    controls::TCVCurrencyEdit *EdtImporto = nullptr, *EdtImportoFin = nullptr, *EdtDareEc = nullptr, *EdtAvereEc = nullptr,
                              *EdtDareBil = nullptr, *EdtAvereBil = nullptr;
    QLabel *LblMastroEc = nullptr, *LblContoEc = nullptr, *LblSottoContoEc = nullptr, *LblMastroBil = nullptr, *LblContoBil = nullptr;
    QPushButton *BtnIndietro = nullptr, *BtnAvanti = nullptr, *BtnFine = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void retranslateUi() override;

private:
    QWidget* buildType();
    QWidget* buildHeader();
    QWidget* buildLine();
    QWidget* buildSummary();
    void showPage(int page, bool forward);
    void updateButtons();
    bool pageComplete() const;
    QString typeValue() const;
    bool call(const char* function, QStringList& args);
    bool checkDates();
    bool insertHeader();
    bool calculate();
    bool writeBalancingLine();
    void keepYear(controls::TCVDBDateTime* date);
    void refreshEntries();
    void fillEconomicRow();
    void finish(int result) { done(result); }

    QString m_mode;
    TReg m_reg;
    QString m_year;
    QList<int> m_history;
    TDMEconomica* m_dm = nullptr;
    QString m_balancingLedger;
    QString m_economicLine; // the line written from page 3
    bool m_economicDebit = true;
    bool m_keepingYear = false;
    QGroupBox* m_period = nullptr;
};

} // namespace corvan::economic
