#pragma once
// TFormStampaLiqIVATrim: the print of the VAT settlement of one quarter (menu command STPLIQIVATRI), of
// three registers kept by quarter or cumulative with the definitive monthly settlements of the registers
// kept by month, as a trial ("P"), a definitive print ("B") or a reprint ("R"). The server computes it
// into two views of the session; the form prints them on "RptLiqIVA.rtm". A definitive quarter is
// recorded only once the job went to the printer or to a file, never on a cancelled printer dialog, and
// it is never previewed; the rows of a run are removed by a stored call after it.

#include "invoices/VatSettlementPrint.h"
#include "platform/report/Document.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVCurrencyEdit;
class TCVDBDateTime;
class TCVEdit;
class TCVRadioGroup;
class TCVStatusBar;
}
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::invoices {

class TDMStampeIva;

class TFormStampaLiqIVATrim : public TVatPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaLiqIVATrim(TDMStampeIva* data, QWidget* parent = nullptr);
    ~TFormStampaLiqIVATrim() override;

    // The open procedure of STPLIQIVATRI: its data module, the form shown modally, both freed.
    static void ShowForm(const QString& caption, const QString& user);
    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormStampaLiqIVATrim&)>;
    static Driver SetDriver(Driver driver);

    void FormShow();

    enum class Device { Screen, Printer };

    QString PrintType() const; // P, B, R
    QString Quarter() const; // "" when none is checked
    bool Cumulativa() const;
    // Whether the body keeps any register by quarter: the quarterly mode settles only those.
    bool KeepsRegistersByQuarter() const;
    // The first 15 characters of the checked quarter's caption ("  1°  Trimestre").
    QString QuarterCaption() const;

    void Reimposta();
    bool CampiValidi();
    void AggiornaTrimestri();
    void AggiornaTrimestriCum();
    // The mask of the mode.
    void AggiornaMaschera();
    void PrintTypeChanged();
    void CumulativaChanged();
    // The credit proposal into EdtCredIVA.
    void SpeedButton1Click();

    bool Anteprima();
    bool Stampa();
    bool InviaStampa(Device device);
    bool AnnullaUltimoPeriodo();
    bool StampaCopertina();
    bool SceltaBanca();
    bool SceltaAgenzia();

    std::shared_ptr<report::Document> LastDocument() const { return m_lastDocument; }
    std::shared_ptr<report::Document> LastCover() const { return m_lastCover; }
    void done(int result) override;

    controls::TCVRadioGroup* RGTipoStampa = nullptr;
    QGroupBox *GBTrimestre = nullptr, *GBRegistri = nullptr;
    QList<QRadioButton*> RB; // RB1..RB4
    QCheckBox* ChkCumulativa = nullptr;
    controls::TCVCurrencyEdit *EdtAccVers = nullptr, *EdtCredIVA = nullptr, *EdtProRata = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    TVatPayment* Versamento = nullptr;
    QPushButton *BtnAnteprima = nullptr, *BtnStampa = nullptr, *BtnAbbandona = nullptr, *BtnAnnulla = nullptr, *BtnCopertina = nullptr,
                *BtnEsci = nullptr;

protected:
    void retranslateUi() override;
    QString userPrefix() const override { return tr("UTENTE : "); }

private:
    bool PreparaDatiTrim();
    bool PreparaDatiCum();
    bool openViews(const QStringList& args);
    std::shared_ptr<report::Document> StampaLiquidazione();
    bool output(Device device, const std::shared_ptr<report::Document>& doc);
    QString proRataText() const;
    // branch key, payment date, advance, credit, pro-rata
    QStringList paymentArgs() const;
    void closeData();
    // The register rows enabled outside the cumulative mode, where their kind has a register to choose.
    void enableRegisters();
    // What an empty register box says: no register of its kind is kept by quarter.
    void registerHints();

    Device m_device = Device::Screen;
    bool m_hasDevice = false;
    bool m_closed = false;
    QStringList m_views;
    std::shared_ptr<report::Document> m_lastDocument, m_lastCover;
};

} // namespace corvan::invoices
