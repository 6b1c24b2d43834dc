#pragma once
// TFormNewVar: the wizard ("Autocomposizione") that builds a new variation of the management plan
// (kind 11) or of the budget (kind 12) for the variations form: a header page (proposed number,
// date, for the plan also side, UEB and act, for the budget two acts), then a rows page on which
// chapter rows, cost-centre rows and programme rows are written one by one through the stored
// functions of pkGestVarPeg / pkGestVarBil. The first chapter row creates the variation; the
// server may number it otherwise than proposed.
//
// Going back over the rows or cancelling deletes the variation built (going back asks first); a
// deletion that fails keeps the wizard where it was. No row lock taken by the wizard outlives it.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QGroupBox;

namespace corvan {
class TCVOraQuery;
class TCVStoredProc;
namespace budget {
class TFramCapArt;
}
namespace controls {
class TCVCurrencyEdit;
class TCVDBDateTime;
class TCVDBLookupCombo;
class TCVEdit;
class TCVMemo;
class TCVRadioGroup;
class TCVwwDBGrid;
}
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::budget {

class TDMVariazioni;
class TFormVariazioni;

class TFormNewVar : public QDialog {
    Q_OBJECT
public:
    enum Kind { KindPEG = 11, KindBil = 12 };
    enum SubPage { SubCapitoli = 0, SubCentriCosto = 1, SubProgrammi = 2 };

    explicit TFormNewVar(QWidget* parent = nullptr);
    ~TFormNewVar() override;

    // Creates the wizard for the variations form open now, runs it modally and frees it; `number`
    // gets the variation's number. Returns 1 after "&Fine", 2 after "Annulla".
    static int ShowForm(QString& number);
    // Tests run the dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormNewVar&)>;
    static Driver SetDriver(Driver driver);

    // One sub-page of a rows page ("Capitoli", "Centri di Costo", "Programmi").
    struct SubPageControls {
        QWidget* Tab = nullptr;
        controls::TCVwwDBGrid* Grid = nullptr;
        QToolButton *BtnInserimento = nullptr, *BtnModifica = nullptr, *BtnCancella = nullptr, *BtnAnnulla = nullptr,
                    *BtnConferma = nullptr, *BtnViewAll = nullptr;
        controls::TCVCurrencyEdit *VarAum = nullptr, *VarDim = nullptr;
        QLabel *LblAssestato = nullptr, *LblNuovoAssestato = nullptr;
        // cost centre, or programme and project
        controls::TCVDBLookupCombo *Lk1 = nullptr, *Lk2 = nullptr;
        // the chapter row the detail belongs to
        QLabel *LblCdR = nullptr, *LblResp = nullptr, *LblCapitolo = nullptr, *LblVoce = nullptr, *LblAumCap = nullptr,
               *LblDimCap = nullptr, *LblApp = nullptr, *LblUeb = nullptr;
        // footers: PEG the four sums and the difference, budget "Maggiore" and "Minore"
        QLabel* Foot[4] = {nullptr, nullptr, nullptr, nullptr};
        QLabel *LblTot = nullptr, *LblMagg = nullptr, *LblMinn = nullptr;
    };
    // The rows page of a kind (TS2 or TS3).
    struct RowsPage {
        QWidget* Page = nullptr;
        QLabel *LblEsercizio = nullptr, *LblNumero = nullptr, *LblData = nullptr, *LblApp = nullptr, *LblUeb = nullptr;
        QTabWidget* PC = nullptr;
        SubPageControls Sub[3];
        QPushButton* BtnControlloQuad = nullptr;
        TFramCapArt* Frame = nullptr;
        QWidget* Panel5 = nullptr;
        controls::TCVRadioGroup* RGAppBil = nullptr;
        controls::TCVCurrencyEdit *VarAumCassa = nullptr, *VarDimCassa = nullptr;
        QLabel *EdtImpAcc = nullptr, *LblImpDest = nullptr, *LblAssestatoCassa = nullptr, *LblNuovoAssestCassa = nullptr,
               *EdtAvanzo = nullptr, *EdtTotAvanzo = nullptr;
        QToolButton* BtnAvanzo = nullptr;
    };

    // --- state
    int Kind() const { return m_kind; }
    bool Budget() const { return m_kind == KindBil; }
    const QString& Stato() const { return m_state; }
    const QList<QWidget*>& History() const { return m_history; }
    bool GoingBack() const { return m_back; }
    bool AvanzoConfermato() const { return m_surplusConfirmed; }
    const QStringList& Avanzo() const { return m_surplus; }
    const QString& LockStamp() const { return m_lockStamp; }
    // The message DatiValidi prepared for a failure.
    const QString& Messaggio() const { return m_message; }
    RowsPage& Rows() { return Budget() ? RowsBil : RowsPEG; }
    int SubPageIndex();
    TCVOraQuery* ChapterRows() const;
    TCVOraQuery* SubPageRows(int sub) const;

    // --- the wizard (header and moving)
    void ImpostaTipo(int kind);
    bool DatiValidi();
    void AbilitaPulsanti();
    void VaiAPagina(QWidget* page);
    bool ControllaQuadratura(const QString& flag);
    bool CancellaVariazione();
    bool ProponiNumero();
    void RiportaTestata();
    void FormShow();
    void WizardPagesChange();
    void BtnNextClick();
    void BtnPriorClick();
    void BtnFineClick();
    void BtnAnnullaClick();
    void BtnInfoClick() {}
    void BtnControlloQuadClick();
    void RGAppChange();
    void EdtDtaPropChange();
    void EdtDtaPropExit();
    void LblAttoPEGClick();
    void LblDelibBilClick();
    void LblDeterBilClick();
    void EdtIdAttoPEGChange();
    void EdtIdDelibBilChange();
    void EdtIdDeterChange();
    void BtnDelAttoPEGClick();
    void BtnDelAttoBilClick();
    void BtndelDeterClick();

    // --- the rows
    void ImpostaStato(const QString& state);
    QString GetIdVariazione() const;
    QString GetNumDettaglio();
    bool InserisciRiga();
    bool AggiornaRiga();
    bool CancellaRiga();
    bool BloccaRiga();
    bool SalvaAvanzo();
    bool CalcolaImportiCapitolo();
    void MostraRiga();
    void PulisciDettaglio();
    void AggiornaTotali();
    void RiapriDettagli();
    void BtnInserimentoCapClick();
    void BtnModificaCapClick();
    void BtnCancellaCapClick();
    void BtnAnnullaCapClick();
    bool BtnConfermaCapClick();
    void PCVarChange();
    void FramCapArtPEGIdCapitoloChange();
    void RGAppBilChange();
    void LkCdcClick();
    void LkPrgmChange();
    void LkPrgtClick();
    void BtnViewAllClick(bool pressed);
    void BtnAvanzoClick();

    // --- controls (object names as the layout names them)
    QStackedWidget* WizardPages = nullptr;
    QWidget *TS1 = nullptr, *TS2 = nullptr, *TS3 = nullptr;
    QLabel *Image1 = nullptr, *LblCaption = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    QPushButton *BtnInfo = nullptr, *BtnAnnulla = nullptr, *BtnPrior = nullptr, *BtnNext = nullptr, *BtnFine = nullptr;
    // header of the plan
    QGroupBox* GBVarPEG = nullptr;
    QLabel *LblIntroPEG = nullptr, *LblNumero = nullptr, *LblEser = nullptr;
    controls::TCVDBDateTime* EdtDtaProp = nullptr;
    controls::TCVRadioGroup* RGApp = nullptr;
    controls::TCVEdit* EdtUEB = nullptr;
    controls::TCVDBLookupCombo* LkpUeb = nullptr;
    QPushButton *LblAttoPEG = nullptr, *BtnDelAttoPEG = nullptr;
    controls::TCVMemo* EdtDesAttoPEG = nullptr;
    controls::TCVEdit* EdtIdAttoPEG = nullptr;
    // header of the budget
    QGroupBox *GBVarBil = nullptr, *GBAttoDelibPEG = nullptr, *GBAttoDeterBIL = nullptr;
    QLabel *LblIntroBil = nullptr, *LblNumeroBil = nullptr, *LblEserBil = nullptr;
    controls::TCVDBDateTime* EdtDtaPropBil = nullptr;
    QPushButton *LblDelibBil = nullptr, *BtnDelAttoBil = nullptr, *LblDeterBil = nullptr, *BtndelDeter = nullptr;
    controls::TCVMemo *MDelibBil = nullptr, *MDeter = nullptr;
    controls::TCVEdit *EdtIdDelibBil = nullptr, *EdtIdDeter = nullptr;
    // rows pages
    RowsPage RowsPEG, RowsBil;

    void done(int result) override;

protected:
    void reject() override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QWidget* buildHeaderPage();
    void buildRowsPage(RowsPage& r, bool budget);
    QWidget* buildChapterSub(RowsPage& r, bool budget);
    QWidget* buildDetailSub(RowsPage& r, int sub, bool budget);
    void connectControls();
    void connectRows(RowsPage& r);
    void retranslateUi();
    void retranslateRows(RowsPage& r, bool budget);

    TFormVariazioni* form() const;
    TDMVariazioni* dm() const;
    TCVStoredProc* proc() const;
    QString package() const;
    QString entity() const;
    QWidget* rowsPage() const;
    QString year() const;
    QString headerYear() const;
    QString headerNumber() const;
    void initFrame(bool forUeb);
    void filterRows();
    bool hasChapterRows() const;
    bool checkSubPage(int sub);
    void enableSubPages();
    void showSubPage(int sub);
    void clearSubPage(int sub);
    void showChapterPart(int sub);
    QString chapterOfFrame();
    void followNumber(const QString& number);
    void reloadSurplus();
    bool lockVariation(bool take);
    void showAct(controls::TCVEdit* id, controls::TCVMemo* memo);
    void chooseAct(controls::TCVEdit* id, controls::TCVMemo* memo);
    void detailAssestato(int sub);
    void closeRun();

    // the variations form the wizard works for, as it was when the wizard was made
    QPointer<TFormVariazioni> m_form;
    int m_kind = KindPEG;
    QString m_state = QStringLiteral("RICERCA"); // the row state
    QList<QWidget*> m_history;
    bool m_back = false;
    bool m_surplusConfirmed = false;
    QStringList m_surplus;
    QString m_lockStamp;
    QString m_message;
    QString m_year;
    // the condition of CFUeb before the wizard narrowed it to a side, given back at the end
    bool m_uebSaved = false;
    QString m_uebFilter;
    QVariantHash m_uebParams;
    bool m_shown = false;
    bool m_closed = false;
    bool m_syncing = false;
    bool m_filling = false;
};

} // namespace corvan::budget
