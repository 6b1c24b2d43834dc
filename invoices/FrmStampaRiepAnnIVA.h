#pragma once
// TFormStampaRiepAnnIVA: the print of the annual VAT summary of three registers (menu command
// STPRIEPANNIVA): the year's amounts by document type and rate and the year's VAT account, computed by
// the server into two views of the session and printed on "RptRiepAnnIVA.rtm". It records nothing;
// the rows of a run are removed by a stored call after it.

#include "invoices/VatSettlementPrint.h"
#include "platform/report/Document.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QPushButton;
class QToolBar;

namespace corvan {
namespace controls {
class TCVCurrencyEdit;
class TCVEdit;
class TCVStatusBar;
}
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::invoices {

class TDMStampeIva;

class TFormStampaRiepAnnIVA : public TVatPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaRiepAnnIVA(TDMStampeIva* data, QWidget* parent = nullptr);
    ~TFormStampaRiepAnnIVA() override;

    // The open procedure of STPRIEPANNIVA: its data module, the form shown modally, both freed.
    static void ShowForm(const QString& caption, const QString& user);
    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormStampaRiepAnnIVA&)>;
    static Driver SetDriver(Driver driver);

    void FormShow();

    enum class Device { Screen, Printer };

    void Reimposta();
    bool CampiValidi();
    // The credit carried by the last definitive settlement of the year before that includes one of
    // the chosen registers (monthly or quarterly) into EdtCredIVA; emptied when there is none.
    void SpeedButton1Click();
    bool Anteprima();
    bool Stampa();
    bool InviaStampa(Device device);

    std::shared_ptr<report::Document> LastDocument() const { return m_lastDocument; }
    void done(int result) override;

    controls::TCVCurrencyEdit *EdtAccVers = nullptr, *EdtCredIVA = nullptr, *EdtProRata = nullptr;
    QPushButton *SpeedButton1 = nullptr, *BtnAnteprima = nullptr, *BtnStampa = nullptr, *BtnAbbandona = nullptr, *BtnEsci = nullptr;

protected:
    void retranslateUi() override;
    QString userPrefix() const override { return tr("UTENTE : "); }

private:
    bool PreparaDati();
    std::shared_ptr<report::Document> StampaRiepilogo();
    void closeData();

    bool m_closed = false;
    QStringList m_views;
    std::shared_ptr<report::Document> m_lastDocument;
};

} // namespace corvan::invoices
