#pragma once
// TFormStampaRegistriIVA: the print of the VAT registers (purchases, sales, takings) section by
// section with their summaries by rate, and of the protocol lists of purchase and sales invoices, for
// one year and period (menu command STPREGIVA), as a trial ("P"), a definitive print ("B") or a
// reprint ("R"). The server stages the rows of a run in a view of the session; the form sums them by
// rate itself. A definitive register numbers its pages per section on from the pages printed before;
// it freezes the period and records those pages only once it went to the printer or to a file, never
// on a cancelled printer dialog, and it is never previewed.

#include "invoices/VatSettlementPrint.h"
#include "platform/report/Document.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVEdit;
class TCVRadioGroup;
class TCVStatusBar;
}
namespace forms {
class TFrmFramLang;
}
namespace report {
struct ReportDefinition;
}
}

namespace corvan::invoices {

class TDMStampeIva;
class TDMIva;

class TFormStampaRegistriIVA : public TVatPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaRegistriIVA(TDMStampeIva* data, QWidget* parent = nullptr);
    ~TFormStampaRegistriIVA() override;

    // The open procedure of STPREGIVA: its data modules and the form, shown modally, all freed.
    static void ShowForm(const QString& caption, const QString& user);
    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormStampaRegistriIVA&)>;
    static Driver SetDriver(Driver driver);

    void FormShow();

    enum class Device { Screen, Printer };

    // --- the choices
    QString RegProt() const;      // R registers, A / V protocol lists
    QString TipoRegistro() const; // A, V, C
    QString PrintType() const;    // P, B, R
    // IDREGIVA of the register typed ("" unless it is one of the kind).
    QString IdRegIva() const;
    // IDSEZIVA of the section chosen ("" with "Tutti" or none).
    QString IdSezIva() const;
    bool Cumulativo() const;
    QString GetPeriodo() const;
    // The period as printed: the month, or the quarter up to its "(".
    QString PeriodCaption() const;
    bool PeriodiAggiornabili() const;
    void AggiornaPeriodi();
    bool CampiValidi() const;
    void Reimposta();
    void CaricaTemplate();

    // --- the runs
    bool Anteprima();
    bool Stampa();
    bool InviaStampa(Device device);
    bool AnnullaUltimoPeriodo();
    bool StampaCopertina();
    // The last recorded page of a section before the chosen period (0 for a cumulative reprint).
    int GetPaginaIniziale(const QString& idSezIva) const;

    // The report of the last run and the page list it made ("IDSEZIVA|page|DESSEZ|CODAERARIA").
    std::shared_ptr<report::Document> LastDocument() const { return m_lastDocument; }
    std::shared_ptr<report::Document> LastCover() const { return m_lastCover; }
    QStringList LastPageList() const { return m_lastPageList; }
    void done(int result) override;

    controls::TCVRadioGroup *RGRegProt = nullptr, *RgRegistri = nullptr, *RGTipoStampa = nullptr;
    controls::TCVEdit *EdtNumReg = nullptr, *EdtSezIVA = nullptr;
    QComboBox *DBLkpDesReg = nullptr, *LkpSezIVA = nullptr;
    QCheckBox *ChkAllSez = nullptr, *CBCumMesi = nullptr;
    QGroupBox *GBMese = nullptr, *GBTrimestre = nullptr;
    QList<QRadioButton*> RG, RB; // RG1..RG12, RB1..RB4
    QPushButton *BtnAnteprima = nullptr, *BtnStampa = nullptr, *BtnAbbandona = nullptr, *BtnAnnulla = nullptr, *BtnCopertina = nullptr,
                *BtnEsci = nullptr;

    // The form's own summaries over the print view.
    TCVOraQuery *QRiepilogo = nullptr, *QRiepilogoCum = nullptr, *QRiepFinale = nullptr, *QtotaliProt = nullptr;

protected:
    void retranslateUi() override;
    QString userPrefix() const override { return tr("UTENTE : "); }

private:
    QString templateName() const;
    const QList<QRadioButton*>* periodButtons() const;
    bool StampaRegistro(const QString& file, Device device);
    bool PreparaDati();
    void ImpostaIntestazioni(report::ReportDefinition& r) const;
    bool RegistraPagine();
    bool InserisciNumPag(const QString& idSezIva, int page);
    void fillRegisters();
    void fillSections();
    void regProtChanged();
    void registriChanged();
    void tipoStampaChanged();
    void allSezChanged();
    void choicesChanged();
    void closeSummaries();
    void closeData();

    QString m_periodicity;
    Device m_device = Device::Screen;
    bool m_hasDevice = false;
    bool m_closed = false;
    bool m_filling = false;
    QStringList m_sectionCodes;  // CODAERARIA of each item of LkpSezIVA
    QStringList m_views;         // the views the runs made, dropped at the close
    QStringList m_pageList;      // IDSEZIVA|page|DESSEZ|CODAERARIA of the run printing
    QStringList m_lastPageList;
    QString m_printView;
    std::shared_ptr<report::ReportDefinition> m_regTemplate, m_corrTemplate, m_protTemplate;
    std::shared_ptr<report::Document> m_lastDocument, m_lastCover;
};

} // namespace corvan::invoices
