#pragma once
// TFormStampaPEGResp: the management plan of a year printed by responsibility centre or by manager,
// one row per chapter and article ("Gestionale") or per chapter ("Autorizzatorio"), with the totals of
// revenue and expenditure of each centre or manager and of the year, from rows the server prepares
// for this session; and its cover. A print of the budget structure (BaseTablePrints.h): its two ranges
// both go to the server, the grouping says which one the user chooses.

#include "budget/structure/BaseTablePrints.h"

class QCheckBox;
class QToolBar;

namespace corvan::budget {

class TDMTabBase;

class TFormStampaPEGResp : public TFormStampaBase {
    Q_OBJECT
public:
    explicit TFormStampaPEGResp(bool ownTabBase, QWidget* parent = nullptr);
    ~TFormStampaPEGResp() override;

    // ownTabBase: create TDMTabBase for the form and free it after (the menu); else use the caller's.
    static void ShowForm(const QString& caption, const QString& user, bool ownTabBase);

    void Setup(const QString& caption, const QString& user);
    // false after "Dati non trovati" (no centres or no managers): the form is not shown
    bool Open();
    void Reset();
    bool ByManager() const;
    void SetByManager(bool on);
    // "G" or "A"
    QString Kind() const;
    void SetKind(const QString& kind);
    // 0 by code, 1 by description
    void SetOrdinamento(int index);
    QString OrderText() const { return m_orderText; }
    QString OrderList() const { return m_orderList; }
    QString TemplateName() const { return TemplateFile(); }
    void RefreshCustom();

    std::shared_ptr<report::Document> PrepareCover();
    bool StampaCopertina();
    void Abbandona() override;

    controls::TCVEdit *EdtEsercizio = nullptr, *EdtCodCdRInizio = nullptr, *EdtCodCdRFine = nullptr, *EdtCodRespInizio = nullptr,
                      *EdtCodRespFine = nullptr;
    QGroupBox *RGTipoStampa = nullptr, *RGRicerca = nullptr;
    QRadioButton *RBGestionale = nullptr, *RBAutorizzatorio = nullptr, *RBCentro = nullptr, *RBResp = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QCheckBox* ChkStpPers = nullptr;
    QPushButton* BtnStampaAnteprima = nullptr;
    TCVOraQuery* Stampe() const { return m_stampe; }

protected:
    TDataSet* PrintData() override;
    QString TemplateFile() const override;
    TablePrintSetup PrintSetup() const override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslateOwn();

    TDMTabBase* m_dm = nullptr;
    TCVOraQuery* m_stampe = nullptr;
    QString m_caption, m_orderText, m_orderList;
    bool m_resetting = false;
};

} // namespace corvan::budget
