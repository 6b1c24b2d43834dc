#pragma once
// TFormStampaPEGResp: the management plan of a year printed by responsibility centre or by manager,
// one row per chapter and article ("Gestionale") or per chapter ("Autorizzatorio"), with the totals of
// revenue and expenditure of each centre or manager and of the year, from rows the server prepares
// for this session; and its cover.

#include "platform/report/Document.h"

#include <QDialog>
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
class TCVEdit;
class TCVStatusBar;
}
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::budget {

class TDMTabBase;

class TFormStampaPEGResp : public QDialog {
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
    // "0" Italian, "1" German; a language set here wins over the language menu
    void SetPrintLanguage(QChar digit) { m_language = digit; }
    QChar PrintLanguage() const;
    QString TemplateName() const;
    // The template read from the custom folder when "Stampa Personalizzata" is checked.
    QString TemplatePathUsed() const { return m_templatePath; }
    void RefreshCustom();

    // The report of the choice; null after its message.
    std::shared_ptr<report::Document> Prepare();
    std::shared_ptr<report::Document> PrepareCover();
    bool Anteprima();
    bool Stampa();
    bool StampaCopertina();
    void Abbandona();

    controls::TCVEdit* EdtEsercizio = nullptr;
    QGroupBox *RGTipoStampa = nullptr, *RGRicerca = nullptr;
    QRadioButton *RBGestionale = nullptr, *RBAutorizzatorio = nullptr, *RBCentro = nullptr, *RBResp = nullptr;
    controls::TCVEdit *EdtCodCdRInizio = nullptr, *EdtCodCdRFine = nullptr, *EdtCodRespInizio = nullptr, *EdtCodRespFine = nullptr;
    QLabel *LblDesCdRInizio = nullptr, *LblDesCdRFine = nullptr, *LblDesRespInizio = nullptr, *LblDesRespFine = nullptr;
    QComboBox* CBOrdinamento = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QCheckBox* ChkStpPers = nullptr;
    QPushButton *BtnAnteprima = nullptr, *BtnStampa = nullptr, *BtnStampaAnteprima = nullptr, *BtnAbbandona = nullptr, *btnExit = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
    forms::TFrmFramLang* FrmFramLang = nullptr;
    TCVOraQuery* Stampe() const { return m_stampe; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslateUi();
    void lookUp(controls::TCVEdit* edit, bool manager, QWidget* next);

    bool m_own;
    TDMTabBase* m_dm = nullptr;
    TCVOraQuery* m_stampe = nullptr;
    QString m_caption, m_user, m_orderText, m_orderList, m_templatePath;
    QChar m_language;
    bool m_toPrinter = false;
    bool m_resetting = false;
};

} // namespace corvan::budget
