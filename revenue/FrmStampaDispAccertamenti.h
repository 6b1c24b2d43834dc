#pragma once
// TFormStampaDispAccertamenti: the print of the availability of assessments. For a year, a reference
// date and ranges of centres, managers, chapters, U.E.B. and (optionally) cost centres, the server
// writes for the session every debtor's line of the year's assessments with what was assessed,
// collected and is still available, and its totals by chapter, U.E.B. and centre; the form prints
// them through "RptDispAccertamenti.rtm" (a new page for each centre) and a cover through
// "CopStampaDispAcc.rtm". The session's print views are dropped when the form closes.

#include "platform/report/Document.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QToolBar;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVDBDateTime;
class TCVEdit;
class TCVStatusBar;
}
namespace forms {
class TFrmFramLang;
}
namespace budget {
class TDMTabBase;
}
}

namespace corvan::revenue {

class TDMGestEntrata;

class TFormStampaDispAccertamenti : public QDialog {
    Q_OBJECT
public:
    // The form works on `data` (created by its open procedure) and the base tables' module it holds.
    explicit TFormStampaDispAccertamenti(TDMGestEntrata* data, QWidget* parent = nullptr);
    ~TFormStampaDispAccertamenti() override;

    // The open procedure of PRNDISPACC.
    static void ShowForm(const QString& caption, const QString& user);
    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormStampaDispAccertamenti&)>;
    static Driver SetDriver(Driver driver);

    void Setup(const QString& caption, const QString& user);
    // Opens the look-ups and proposes the defaults.
    void FormShow();
    // The year of the option ESERCORSO, the working date, and the ranges of that year ("Abbandona").
    void Defaults();
    // The ranges of the year's revenue chapters: first and last value of each, or "0" without chapters.
    void YearChanged();
    // The reference date and the mandatory ranges.
    bool Check();
    // The session's rows for the ranges, in the four tables of the data module; false after the
    // server's message (nothing stale stays open).
    bool Prepare();
    // The print of the prepared rows; null after "Dati non trovati" or a template's message.
    std::shared_ptr<report::Document> Report();
    std::shared_ptr<report::Document> Cover();
    bool Anteprima();
    bool Stampa();
    bool StampaCopertina();
    void Abbandona() { Defaults(); }

    // The views the server named for the session (detail, chapter, U.E.B., centre totals).
    const QStringList& Views() const { return m_views; }
    // "0" Italian, "1" German: a language set here wins over the frame's menu.
    void SetPrintLanguage(QChar digit) { m_language = digit; }
    // Closing runs what the close must do, whatever closed the form.
    void done(int result) override;
    QChar PrintLanguage() const;

    controls::TCVEdit *CVEEsercizio = nullptr, *CVECodCdrInizio = nullptr, *CVECodCdrFine = nullptr, *EdtRespInizio = nullptr,
                      *EdtRespFine = nullptr, *CVECapitoloInizio = nullptr, *CVECapitoloFine = nullptr, *CVEUEBInizio = nullptr,
                      *CVEUEBFine = nullptr, *CVECodCdcInizio = nullptr, *CVECodCdcFine = nullptr;
    QLabel *LblDesCdrInizio = nullptr, *LblDesCdrFine = nullptr, *LblDesRespInizio = nullptr, *LblDesRespFine = nullptr,
           *LblDesCapInizio = nullptr, *LblDesCapFine = nullptr, *lblDesCDCInizio = nullptr, *lblDesCDCFine = nullptr;
    controls::TCVDBDateTime* EdtDataRif = nullptr;
    QPushButton *BtnAnnulla = nullptr, *BtnAnteprima = nullptr, *BtnStampa = nullptr;
    QToolBar* ToolBar = nullptr;
    QAction *btnExit = nullptr, *btnHelp = nullptr, *BtnStampaAnteprima = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVStatusBar *StatusInfo = nullptr, *fcStatusBarDown = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Device { None, Screen, Printer };
    void lookUp(QWidget* edit, int kind, QWidget* next);
    void closeData();

    TDMGestEntrata* m_data;
    budget::TDMTabBase* m_tabBase;
    QString m_caption, m_user;
    QString m_savedRespSql;
    TDataSource* m_savedRespMaster = nullptr;
    QStringList m_views;
    Device m_device = Device::None;
    QChar m_language;
    bool m_shown = false;
    bool m_closed = false;
};

} // namespace corvan::revenue
