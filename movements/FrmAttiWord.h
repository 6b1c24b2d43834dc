#pragma once
// TFormAttiWord ("Gestione delibere"): the draft of an act composed in the word processor. It takes
// the act's data from the register, lets the user quote the budget position of PEG chapters of the
// act's centre and manager, and merges the six values into one of the body's four templates (folder
// of option PATHTEMPLATE); the draft opens with the desktop's word processor.

#include "values/Amount.h"
#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace corvan {
class TMailMerge;
}

namespace corvan::movements {

class TFormAttiWord : public QDialog {
    Q_OBJECT
public:
    explicit TFormAttiWord(QWidget* parent = nullptr);
    ~TFormAttiWord() override;

    // Called by the register of acts; shows the form modally and frees it.
    static void ShowForm(const QString& manager, const QString& centre, const QString& number, const QString& date,
        const QString& object, const QString& codCdr, const QString& user, const QString& caption);

    // The act's data, as ShowForm hands it over.
    void SetAct(const QString& manager, const QString& centre, const QString& number, const QString& date,
        const QString& object, const QString& codCdr, const QString& user, const QString& caption);
    // Opens the chapters and reads the template folder (done when the form shows).
    void FormShow();
    QString TemplateFolder() const { return m_templateFolder; }

    // What the clerk does, also for tests.
    void SideChanged();
    // "Scelta Capitolo.": true when a chapter was chosen and its position shown.
    bool ChooseChapter();
    // Shows the position of the chapter in EdtIdCap; false (panel unchanged) when the call failed.
    bool LoadPosition();
    void AddChapter();
    // The value of the "Capitoli" field: the memo's non-empty lines, each ended by a carriage return.
    QString ChaptersText() const;
    // A template button: Templ_Liq, Templ_ImpAcc, Templ_Prop or template3. False when the merge failed
    // (its message has been shown).
    bool MergeTemplate(const QString& name);

    // The chapter condition of the look-up: the side, the act's centre and manager when it has one,
    // and the year of the working date.
    QString ChapterCondition() const;

    TMailMerge* MailMerge = nullptr;
    TCVOraQuery* CfCapitoliPeg = nullptr;
    TDataSource* DSCapitoliPeg = nullptr;

    controls::TCVEdit *edtDirigente = nullptr, *DesCDR = nullptr, *EdtNumAtto = nullptr, *EdtDataAtto = nullptr;
    controls::TCVMemo *MOggetto = nullptr, *Capitoli = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QComboBox* lbxDataSource = nullptr;
    QPlainTextEdit* mmoStatus = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

    QLabel* LKCapImp = nullptr;
    controls::TCVRadioGroup* RGApp = nullptr;
    controls::TCVEdit *EdtCap = nullptr, *EdtArt = nullptr, *EdtIdCap = nullptr, *EdtEserCap = nullptr;
    QLabel* EdtDesArt = nullptr;

    QTabWidget* PgcCastelletto = nullptr;
    QLabel *LUEB = nullptr, *LTIT = nullptr, *LCAT = nullptr, *LRIS = nullptr, *LINT = nullptr, *LVE = nullptr;
    QLabel *LbCat = nullptr, *LbRis = nullptr, *LbInt = nullptr;
    QLabel* LblDesCap = nullptr;
    controls::TCVCurrencyEdit *EdtStanziato = nullptr, *EdtVarAum = nullptr, *EdtVarDim = nullptr, *EdtTotImp = nullptr,
                              *EdtStanzAtt = nullptr, *EdtDisp = nullptr;

    QPushButton *btnTempl_Liq = nullptr, *btnTempl_ImpAcc = nullptr, *btnTempl_Prop = nullptr, *btnTemplate3 = nullptr;

protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildUi();
    void clearPosition();
    void sideCaptions();
    void status(const QString& text);

    QString m_codCdr, m_user, m_caption;
    QString m_templateFolder;
    bool m_shown = false;
};

// Orders the tab stops of the windowed controls by position: top to bottom, then left to right,
// container by container.
void OrdinaTabulazione(QWidget* root);

} // namespace corvan::movements
