#pragma once
// TFormVariazioni: the one form through which the finance office finds, reads, enters and posts the
// variations of the management plan (kind 11, menu VARPEG) and of the budget (kind 12, VARBIL).
// The list page narrows the year's variations through four trees and a search box; a variation
// page shows one variation with its rows by chapter, cost centre and programme. Changes are made
// under the lock of the whole variation ("MODIFICA"); posting records the council's act.
//
// The detail dialog and the new-variation wizard read this form's state (kind, header, acts, held
// row stamp) through Current() and take its locks through BloccaRigaBil.

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace corvan {
class TCVOraQuery;
class TDataSet;
namespace controls {
class TCVDBDateTime;
class TCVDBTreeView;
class TCVEdit;
class TCVMemo;
class TCVRadioGroup;
class TCVStatusBar;
class TCVwwDBGrid;
}
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::budget {

class TDMVariazioni;

class TFormVariazioni : public QDialog {
    Q_OBJECT
public:
    enum Kind { KindPEG = 11, KindBil = 12 };
    enum DetailTab { TabCapitoli = 0, TabCentriCosto = 1, TabProgrammi = 2 };

    explicit TFormVariazioni(QWidget* parent = nullptr);
    ~TFormVariazioni() override;

    // The open procedure: makes the data module and the form, runs it modally and frees both.
    static int ShowForm(const QString& caption, const QString& user, int kind, const QString& rights);
    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormVariazioni&)>;
    static Driver SetDriver(Driver driver);
    // Where the form reads the rights of a menu command on a change of year (the main window's
    // menu by default): the permission text from its second character on.
    static void SetMenuRightsSource(std::function<QString(const QString& code)> source);
    // The form open now (the one the dialogs and the wizard work for); null when none.
    static TFormVariazioni* Current();

    // The open procedure's part before showing (data module given by the caller), and the show.
    void Setup(TDMVariazioni* dm, const QString& caption, const QString& user, int kind, const QString& rights);
    void FormShow();

    // --- state
    TDMVariazioni* DM() const { return m_dm; }
    int Kind() const { return m_kind; }
    bool Budget() const { return m_kind == KindBil; }
    const QString& Mode() const { return m_mode; }
    const QString& Rights() const { return m_rights; }
    const QString& User() const { return m_user; }
    // The year of the year combo ("" when none).
    QString Year() const;
    void SetYear(const QString& year);
    bool Editable() const { return m_editable; }
    bool ReserveFund() const { return m_reserveFund; }
    // The stamp of the last row lock (or of the last chapter-row insert), passed to the next lock.
    const QString& LockStamp() const { return m_lockStamp; }
    void SetLockStamp(const QString& stamp) { m_lockStamp = stamp; }
    // The chapter-row data set of the kind and its cost-centre and programme rows.
    TCVOraQuery* ChapterRows() const;
    TCVOraQuery* CdcRows() const;
    TCVOraQuery* PrgRows() const;
    TCVOraQuery* Headers() const;
    // Year, number and date ("dd/mm/yyyy", "" for none) of the variation page's header strip.
    QString HeaderYear() const;
    QString HeaderNumber() const;
    QString HeaderDate() const;
    // The act ids of the act boxes (PEG act; budget act, budget only), trimmed.
    QString IdAttoPEG() const;
    QString IdAttoBil() const;
    // True when the variation shown has its act number and date (posted).
    bool Esecutiva() const;
    bool Stornata() const;

    // --- steps of the form
    void ImpostaTipo(int kind);
    void ImpostaStato(const QString& mode);
    void CambiaAnno();
    void CaricaTestata();
    void MostraDettaglio();
    void PulisciDettaglio();
    void AbilitaControlli();
    void AbilitaDettagli();
    void CalcolaTotali();
    // kind 1 before the acts dialog, 0 after it
    void ImpostaResponsabili(int kind);
    // The client filter of the search box (empty when no criterion is filled).
    QString CondizioneRicerca() const;
    void ApplicaRicerca();
    // The active tree's selection applied to the header list (nothing while "Visualizza tutti" is down).
    void ApplicaAlbero();
    // "Imp. Dest." and "Imp./Acc." of a chapter; false (and both empty) when the call fails.
    bool CalcImportiCap(const QString& idCapitolo, QString& impDest, QString& impAcc);

    // --- locks
    bool BloccaCiclo();
    bool SbloccaCiclo();
    bool BloccaRiga();
    bool BloccaRigaPEG();
    bool BloccaRigaBil();

    // --- posting
    bool Quadratura(const QString& flag);
    bool AggiornaAtto();
    bool AttoCompleto() const;
    bool Contabilizza();

    // --- buttons and menu entries (each does nothing while its button is disabled)
    void BtnRicercheClick();
    void BtnInserimentoClick();
    void NewVarPEGClick();
    void NewVarBilClick();
    void BtnModificaClick();
    void BtnCancellaClick();
    void BtnAnnullaClick();
    bool BtnConfermaClick();
    void BtnStornoVarClick();
    void BtnAnnEsecClick();
    void BtnCancellaVarPlurClick();
    void BtnImpVarRiaccClick();
    void BtnCapPEGClick();
    void btnStampaClick();
    void BtnRefreshClick();
    void BtnViewAllClick();
    void BtnRicercaClick();
    void BtnControlloQuadClick();
    void LblAvanzoClick();
    void LblAttoClick(controls::TCVEdit* idEdit);
    // detail rows of the active tab
    void BtnNuovoDettaglioClick();
    void BtnModificaDettaglioClick();
    void BtnCancellaDettaglioClick();
    void BtnViewAllDettagliClick(DetailTab tab);
    void Esporta(int kind); // 0 Html, 1 Excel, 2 Testo
    bool Esci();

    // --- widgets (named as the form's controls)
    QStackedWidget* PCVariazioni = nullptr;
    QWidget *TSRicerca = nullptr, *TSModificaPEG = nullptr, *TSModificaBil = nullptr;
    QComboBox* DBLKEser = nullptr;
    QTabWidget* PGRicerca = nullptr;
    controls::TCVDBTreeView *DBTreeCentri = nullptr, *DBTreeResp = nullptr, *DBTreeCapitoli = nullptr, *DBTreeAtti = nullptr;
    controls::TCVEdit *EdtNumRic = nullptr, *EdtNumDelRic = nullptr;
    controls::TCVDBDateTime *EdtDataRic = nullptr, *EdtDataStornoRic = nullptr;
    controls::TCVRadioGroup *RGAppRic = nullptr, *RGDelibRic = nullptr, *RGStornoRic = nullptr;
    QPushButton *BtnViewAll = nullptr, *BtnRicerca = nullptr;
    controls::TCVwwDBGrid *DBGridVarPEG = nullptr, *DBGridVarBIL = nullptr;

    // PEG variation page
    QLabel *LblEsercizioVarPEG = nullptr, *LblNumeroVarPEG = nullptr, *LblDataVarPEG = nullptr, *LblAppVarPEG = nullptr,
           *LblUebVarPEG = nullptr;
    QTabWidget* PCVarPEG = nullptr;
    controls::TCVwwDBGrid *DBGridCapPEG = nullptr, *DBGridCdcPEG = nullptr, *DBGridPrgPEG = nullptr;
    QCheckBox* CBEsecPEG = nullptr;
    controls::TCVEdit *EdtNumDelPEG = nullptr, *EdtIdDelibPEG = nullptr;
    controls::TCVDBDateTime* EdtDataDelPEG = nullptr;
    controls::TCVMemo* MDelibPEG = nullptr;
    QPushButton *LblAttoPEG = nullptr, *BtnDelAttoPEG = nullptr, *BtnControlloQuadPEG = nullptr;
    QLabel *LblTotCapPEG = nullptr, *LblTotCdcPEG = nullptr, *LblTotPrgPEG = nullptr;

    // budget variation page
    QLabel *LblEsercizioVarBil = nullptr, *LblNumeroVarBil = nullptr, *LblDataVarBil = nullptr, *LblProvvisoria = nullptr;
    QTabWidget* PCVarBil = nullptr;
    controls::TCVwwDBGrid *DBGridCapBil = nullptr, *DBGridCdcBil = nullptr, *DBGridPrgBil = nullptr;
    QCheckBox* CBEsecBil = nullptr;
    controls::TCVEdit *EdtNumDelBil = nullptr, *EdtOrgDelBil = nullptr, *EdtIdDelibBil = nullptr, *EdtIdDeter = nullptr;
    controls::TCVDBDateTime* EdtDataDelBil = nullptr;
    controls::TCVMemo *MDelibBil = nullptr, *MDeter = nullptr;
    QPushButton *LblDelibBil = nullptr, *BtnDelAttoBil = nullptr, *LblDeterBil = nullptr, *BtndelDeter = nullptr,
                *BtnControlloQuadBil = nullptr, *LblAvanzo = nullptr;
    // "Minore E. -Minore S. :", "Maggiore E. -Maggiore S. :", "Variazione del F.P.V. :", "Tot. Av.\Disav. applicato :"
    QLabel *LblMinnCap = nullptr, *LblMaggCap = nullptr, *LblFPV = nullptr, *LblTotAppli = nullptr, *LblMinnCdc = nullptr,
           *LblMaggCdc = nullptr, *LblMinnPrg = nullptr, *LblMaggPrg = nullptr;

    // detail display of the current row (both kinds; the page of the kind shows its own)
    QLabel *LblDettCentro = nullptr, *LblDettResp = nullptr, *LblDettCapitolo = nullptr, *LblDettVoce = nullptr,
           *LblDettAumento = nullptr, *LblDettDiminuzione = nullptr, *LblDettAssestato = nullptr, *LblDettNuovoAss = nullptr,
           *LblDettImpAcc = nullptr, *LblDettImpDest = nullptr, *LblDettApp = nullptr, *LblDettUeb = nullptr, *LblDettUeb118 = nullptr,
           *LblDettCassaAss = nullptr, *LblDettCassaAum = nullptr, *LblDettCassaDim = nullptr, *LblDettCassaNuovo = nullptr,
           *LblDettAvanzo = nullptr, *LblDettSub = nullptr, *LblDettSubAum = nullptr, *LblDettSubDim = nullptr,
           *LblDettSubAss = nullptr, *LblDettSubNuovo = nullptr;

    // detail-row tool bars of the three tabs (of the kind shown)
    QPushButton *BtnNuovoDettaglio = nullptr, *BtnModificaDettaglio = nullptr, *BtnCancellaDettaglio = nullptr,
                *BtnNuovoCdc = nullptr, *BtnModificaCdc = nullptr, *BtnCancellaCdc = nullptr, *BtnViewAllCdc = nullptr,
                *BtnNuovoPrg = nullptr, *BtnModificaPrg = nullptr, *BtnCancellaPrg = nullptr, *BtnViewAllPrg = nullptr;

    // outlook bar and tools
    QPushButton *BtnRicerche = nullptr, *BtnInserimento = nullptr, *BtnModifica = nullptr, *BtnCancella = nullptr,
                *BtnAnnulla = nullptr, *BtnConferma = nullptr, *BtnStornoVar = nullptr, *BtnAnnEsec = nullptr,
                *BtnCancellaVarPlur = nullptr, *BtnCapPEG = nullptr;
    QToolButton *btnExit = nullptr, *btnHelp = nullptr, *btnStampa = nullptr, *BtnRefresh = nullptr, *BtnImpVarRiacc = nullptr;
    QAction *NewVarPEG = nullptr, *NewVarBil = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    void buildUi();
    QWidget* buildListPage();
    QWidget* buildVariationPage(bool budget);
    void buildDetailParts();
    void placeDetailParts();
    void setGridTitles();
    bool right(int position) const;
    void showRights();
    QString option(const QString& name) const;
    void readYearRights();
    void setViews(const QString& view);
    void ReleaseLocks();
    void RestoreSharedQueries();
    void DropViews();
    void SortGrid(controls::TCVwwDBGrid* grid, const QString& field);
    controls::TCVwwDBGrid* ActiveGrid() const;
    int DetailTabIndex() const;
    void DetailAfterDialog(int result);
    void OpenDetail(const QString& mode);
    QString DetailNumber(int tab) const;
    void EsecClick();
    void RunNewVar();
    bool LockRow(bool budget);
    bool VariationExists(const QString& year, const QString& number) const;
    void RefreshRows();
    // After an operation: the header of the variation shown, read again (found by year and number).
    void RicaricaTestata();

    struct Private;
    Private* d = nullptr;
    TDMVariazioni* m_dm = nullptr;
    int m_kind = KindPEG;
    QString m_caption, m_user, m_rights, m_mode, m_lockStamp;
    bool m_editable = false;
    bool m_reserveFund = false;
};

} // namespace corvan::budget
