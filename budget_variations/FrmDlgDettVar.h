#pragma once
// TFormDlgDettVar: One detail row of a variation (a chapter row, a cost-centre row or a programme row), entered
// or changed and written with one stored call.
//
// It works for the variations form open now (TFormVariazioni::Current()): its kind, header strip,
// acts, current rows and held lock stamp. A budget chapter row also stores the surplus applied on it,
// under the row lock the form takes after the write.

#include <QDialog>
#include <QStringList>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVRadioGroup;
}
}

namespace corvan::budget {

class TFormVariazioni;
class TDMVariazioni;
class TFramCapArt;

class TFormDlgDettVar : public QDialog {
    Q_OBJECT
public:
    enum DetailKind { KindCapitolo = 6, KindCdc = 7, KindPrg = 8 };

    explicit TFormDlgDettVar(QWidget* parent = nullptr);
    ~TFormDlgDettVar() override;

    // 1 confirmed, 2 cancelled; the detail number goes back unchanged.
    static int ShowForm(const QString& idVar, QString& numDettaglio, const QString& mode, int kind);
    // Tests run the dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormDlgDettVar&)>;
    static Driver SetDriver(Driver driver);

    // The dialog as it is shown: panels of the kind, choosers of the mode, the values of the row.
    void Prepare(const QString& idVar, const QString& numDettaglio, const QString& mode, int kind);

    const QString& Mode() const { return m_mode; }
    int DetailKind() const { return m_kind; }
    // The chapter row the detail belongs to (after a chapter-row insert, the new row).
    const QString& IdVar() const { return m_idVar; }
    // The surplus or deficit of types 1 to 5 applied on a budget chapter row.
    const QStringList& Avanzi() const { return m_avanzi; }

    // --- reactions
    void RGAppClick();
    void IdCapitoloChange();
    void LkCdcChange();
    void LkPrgmChange();
    void LkPrgtChange();
    void BtnApplicaAvanzoClick();
    // Writes the row; true when the dialog closed with 1.
    bool BtnConfermaClick();
    void BtnAnnullaClick();

    // --- controls
    QGroupBox *PnlRigaPEG = nullptr, *PnlRigaBil = nullptr, *GrpCassa = nullptr;
    QWidget *PnlCdc = nullptr, *PnlPrg = nullptr, *PnlAvanzo = nullptr;
    QLabel *LblCapArtPEG = nullptr, *LblVocePEG = nullptr, *LblAumPEG = nullptr, *LblDimPEG = nullptr;
    QLabel *LblCentroBil = nullptr, *LblRespBil = nullptr, *LblCapArtBil = nullptr, *LblVoceBil = nullptr, *LblUebBil = nullptr,
           *LblUeb118Bil = nullptr, *LblAumBil = nullptr, *LblDimBil = nullptr;
    controls::TCVRadioGroup* RGApp = nullptr; // the side panel itself
    TFramCapArt* FramCapArt = nullptr;
    controls::TCVDBLookupCombo *LkCdc = nullptr, *LkPrgm = nullptr, *LkPrgt = nullptr;
    controls::TCVCurrencyEdit *EdtAssestato = nullptr, *VarAum = nullptr, *VarDim = nullptr, *EdtImpAcc = nullptr, *EdtImpDest = nullptr;
    controls::TCVCurrencyEdit *EdtAssestatoCassa = nullptr, *VarAumCassa = nullptr, *VarDimCassa = nullptr;
    controls::TCVCurrencyEdit* EdtAvanzo = nullptr;
    QPushButton *BtnApplicaAvanzo = nullptr, *BtnConferma = nullptr, *BtnAnnulla = nullptr;

    void reject() override;
    void done(int result) override;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    bool budget() const;
    TCVOraQuery* rows() const;
    void ShowShareAssestato(controls::TCVDBLookupCombo* chooser, TCVOraQuery* shares, const char* key, const char* amount);
    QString idField() const;
    void applyMode();
    void fillSummary();
    void fillSurplus();
    void fillFromRows();
    bool valid() const;
    bool insertRow();
    bool updateRow();
    bool storeSurplus();
    void setMode(const QString& mode);
    // what closing leaves behind: no condition on the units' list, the frame's queries closed
    void closeUp();

    TFormVariazioni* m_form = nullptr;
    TDMVariazioni* m_dm = nullptr;
    int m_kind = KindCapitolo;
    QString m_mode;
    QString m_idVar, m_numDett;
    QStringList m_avanzi;
    // the row is written but the form could not lock it: the next write must take the lock first
    bool m_lockPending = false;
    bool m_open = false;
};

} // namespace corvan::budget
