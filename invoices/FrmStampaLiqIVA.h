#pragma once
// TFormStampaLiqIVA: the print of the periodic VAT settlement of one month or quarter (menu command
// STPLIQIVA), by three registers ("R"), by section ("S") or cumulative ("C"), as a trial ("P"), a
// definitive print ("B") or a reprint ("R"). The server computes the settlement into views of the
// session; the form prints them. A definitive run is recorded only once it went to the printer or to
// a file: never on a cancelled printer dialog, and it is never previewed. Whatever a run left under
// the session is removed by a stored call at the end of it.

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
class TDataSource;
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
namespace report {
class ReportDefinition;
}
}

namespace corvan::invoices {

class TDMStampeIva;
class TVatPayment;

class TFormStampaLiqIVA : public TVatPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaLiqIVA(TDMStampeIva* data, QWidget* parent = nullptr);
    ~TFormStampaLiqIVA() override;

    // The open procedure of STPLIQIVA: its own data module, the form shown modally, both freed.
    static void ShowForm(const QString& caption, const QString& user);
    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormStampaLiqIVA&)>;
    static Driver SetDriver(Driver driver);

    void FormShow();

    enum class Device { Screen, Printer };

    // --- the choices
    QString Kind() const;      // R, S, C
    QString PrintType() const; // P, B, R
    // The number of the first checked period of the group shown ("" when none).
    QString Period() const;
    // The caption printed for the period ("Marzo", "  1°  Trimestre").
    QString PeriodCaption() const;
    // The server's mask applied to the period groups.
    void CaricaPeriodi();
    void Abbandona();
    void KindChanged();
    void PrintTypeChanged();
    void ManualeChanged();
    void StampaCreditoChanged();
    // The credit of the previous period into EdtCredIVA.
    void CreditoPrecedente();
    bool ControllaCampiLiq();

    // --- the runs
    bool Anteprima();
    bool Stampa();
    bool InviaStampa(Device device);
    bool AnnullaUltimoPeriodo();
    bool StampaCopertina();
    bool SceltaBanca();
    bool SceltaAgenzia();
    void CancellaBanca();
    void CancellaAgenzia();

    // The report of the last run (null when none was made).
    std::shared_ptr<report::Document> LastDocument() const { return m_lastDocument; }
    std::shared_ptr<report::Document> LastCover() const { return m_lastCover; }
    QString Periodicity() const { return m_periodicity; }
    void done(int result) override;

    // The handlers the templates' texts ask for, by name.
    QString ppLblProRataGetText() const;
    static QString ppDBText5GetText(const QString& esenzione);
    static QString ppDBText12GetText(const QString& integerAmount);

    controls::TCVRadioGroup *RGTipoLiq = nullptr, *RGTipoStampa = nullptr;
    QGroupBox *GBMese = nullptr, *GBTrimestre = nullptr, *GBRegistri = nullptr;
    QList<QRadioButton*> RG, RB; // RG1..RG12, RB1..RB4
    controls::TCVEdit* EdtIdAgenzia = nullptr;
    controls::TCVDBDateTime* DataVersamento = nullptr;
    QPushButton *LblBanca = nullptr, *LblAgenzia = nullptr, *BtnCancBanca = nullptr, *BtnCancAgenzia = nullptr;
    QLabel *LblDesBanca = nullptr, *LblCodAbi = nullptr, *LblNazione = nullptr, *LblDesAgenzia = nullptr, *LblCodCab = nullptr,
           *LblCodBic = nullptr;
    controls::TCVCurrencyEdit *EdtAccVers = nullptr, *EdtCredIVA = nullptr, *EdtProRata = nullptr;
    QPushButton* BtnCredIVA = nullptr;
    QCheckBox *ChkManuale = nullptr, *ChkStampaCred = nullptr, *ChkStpPers = nullptr;
    QPushButton *BtnAnteprima = nullptr, *BtnStampa = nullptr, *BtnAbbandona = nullptr, *BtnCopertina = nullptr, *BtnAnnulla = nullptr,
                *BtnEsci = nullptr;

    // The banks and agencies offered to the look-ups, and the chosen agency of the payment.
    TCVOraQuery *CFBanche = nullptr, *CFFiliali = nullptr, *QBanca = nullptr;
    TDataSource *DSBanche = nullptr, *DSFiliali = nullptr, *DSBanca = nullptr;

protected:
    void retranslateUi() override;
    QString userPrefix() const override { return tr("UTENTE : "); }

private:
    QGroupBox* periodGroup() const;
    QList<QRadioButton*> periodButtons(const QGroupBox* group) const;
    QString registerId(TCVOraQuery* registers, const controls::TCVEdit* edit) const;
    QString templateName() const;
    bool prepare();
    std::shared_ptr<report::Document> buildReport();
    void setHeading(report::ReportDefinition& r) const;
    bool output(Device device, const std::shared_ptr<report::Document>& doc);
    void deleteSessionRows();
    void refreshCustomCheck();
    void closeData();

    TVatPayment* m_payment = nullptr;
    QString m_periodicity;
    Device m_device = Device::Screen;
    bool m_hasDevice = false;
    bool m_closed = false;
    QString m_heading; // the heading view of the run
    QStringList m_views; // the views the runs made, dropped at the close
    std::shared_ptr<report::Document> m_lastDocument, m_lastCover;
};

} // namespace corvan::invoices
