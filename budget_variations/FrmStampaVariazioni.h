#pragma once
// TFormStampaVariazioni: the variations of a year of the plan (kind 11) or of the budget (kind 12),
// by chapter or by budget unit, with their cost-centre split, balance and applied surplus; for the
// budget also the treasurer's annex (harmonised classification), with or without the tied fund, in
// its provisional variant when the server says so. The views come from pkStampeVariazioni and are
// read through the data sets of the variations' data module.

#include "budget/preparation/BudgetPrintForm.h"

#include <QHash>

class QAction;
class QComboBox;
class QGroupBox;
class QMenu;
class QToolButton;

namespace corvan {
class TCVOraQuery;
class TCVOraTable;
class TDataSet;
namespace controls {
class TCVDBDateTime;
class TCVEdit;
class TCVRadioGroup;
}
namespace report {
class DataPipeline;
struct ReportDefinition;
}
}

namespace corvan::budget {

class TDMVariazioni;

class TFormStampaVariazioni : public TBudgetPrintForm {
    Q_OBJECT
public:
    // `dm` is the variations form's module, or null for one of the print's own.
    TFormStampaVariazioni(int kind, TDMVariazioni* dm, QWidget* parent = nullptr);
    ~TFormStampaVariazioni() override;

    // The menu passes the flag set (the print makes its own module), the variations form clear.
    static void ShowForm(const QString& caption, const QString& user, bool ownDataModule, int kind);

    // The layout the options print: its template and report component.
    struct Layout {
        QString templateFile;
        QString component;
        bool annex = false;
        bool byChapter = false;
    };
    static Layout Scegli(int kind, bool byUnit, bool spesa, bool bilingual, bool annex, bool fpv, bool provisional);
    Layout LayoutCorrente(bool provisional) const;

    QString TemplateName() const override;
    // "Abbandona": year of ESERCORSO, numbers and variation dates emptied, by chapter, revenue.
    void Abbandona() override;
    // The check boxes after a change of the annex, the side, the order or the cost centres.
    void Chk118Click();
    // False (after the message) when the combo shows no year.
    bool EdtEsercizioExit();
    void BtnModReportClick();
    bool EsisteTemplatePers() const;

    // The server's views of the current options; false when the call failed.
    bool CreaVista(QString& view);
    bool PreparaDati(const QString& view);
    bool PreparaDati118(const QString& view);

    int Kind() const { return m_kind; }
    TDMVariazioni* DataModule() const { return m_dm; }
    bool OwnsDataModule() const { return m_ownDm; }
    QString MainView() const { return m_mainView; }
    QString ProvisionalFlag() const { return m_provisional; }
    QString LastTemplate() const { return m_lastTemplate; }

    QComboBox* EdtEsercizio = nullptr;
    controls::TCVEdit *NumVarIn = nullptr, *NumVarFin = nullptr;
    controls::TCVDBDateTime *DtVarIn = nullptr, *DtVarFin = nullptr, *DtaDelIn = nullptr, *DtaDelFin = nullptr;
    controls::TCVRadioGroup *RgpEntrSpese = nullptr, *RgpUebCap = nullptr;
    QCheckBox *ChkCdc = nullptr, *Chk118 = nullptr, *ChkFPV = nullptr;
    QToolBar* ToolBarLang = nullptr;
    QToolButton *BtnMultiLang = nullptr, *SpeedButton3 = nullptr;
    QMenu* PMBiLang = nullptr;
    QList<QAction*> PMBiLangItems;

    // The print's own data sets: the balance and applied surplus of each variation and the
    // cost-centre split of each chapter row, linked in the layouts by variation and chapter.
    TCVOraQuery *QQuadratura = nullptr, *QAvanzo = nullptr;
    TCVOraTable* VwPrnVarBilCapCdc = nullptr;

protected:
    bool InviaStampa() override;
    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool InviaStampaClassica();
    bool InviaStampa118();
    // Loads, dresses and runs (or opens in the editor) the layout on the prepared data sets.
    bool Esegui(const Layout& layout);
    void Veste(report::ReportDefinition& report, const Layout& layout);
    QChar LinguaMenu() const;
    void ImpostaOpzioni();
    bool Spesa() const;
    bool PerUeb() const;

    TDMVariazioni* m_dm = nullptr;
    bool m_ownDm = false;
    int m_kind = 12;
    bool m_yearValid = true;
    bool m_designer = false;
    QString m_mainView, m_cdcView, m_surplusView, m_totalsView, m_provisional = QStringLiteral("N");
    QString m_lastTemplate;
    QStringList m_views; // every view the server made for this form
};

} // namespace corvan::budget
