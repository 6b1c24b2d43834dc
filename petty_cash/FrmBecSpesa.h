#pragma once
// TFormBecSpesa (GESTBECSPESA) and TFormBecEntrata (GESTBECENTRATA): the vouchers of a year on one
// side, one form for both. The list ("VISTE") narrows by box, party and a search whose values are
// bound (number, date, amount, on the revenue side the linked invoice's number); one voucher is shown
// read-only ("RICERCA") with its lines, or changed under its lock ("MODIFICA"). A voucher in a
// statement is not changed; a line is added, changed or removed under the voucher's lock (taken for
// the line dialog when the form is not already changing the voucher), and removing the last line asks
// to remove the voucher. Every lock the form takes is released when it leaves "MODIFICA", after a
// line, and when it closes.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolBox;
class QToolButton;

namespace corvan {
class TCVStoredProc;
namespace controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVDBTreeView;
class TCVEdit;
class TCVMemo;
class TCVStatusBar;
class TCVwwDBGrid;
}
}

namespace corvan::economic {
class TFrameDettCdCZORAK;
}

namespace corvan::creditors {
class TFramCredDeb;
}

namespace corvan::petty_cash {

class TDMEconomato;

class TFormBec : public QDialog {
    Q_OBJECT
public:
    enum class Side { Spesa, Entrata };
    TFormBec(Side side, TDMEconomato* dm, QWidget* parent = nullptr);
    ~TFormBec() override;

    void Setup(const QString& caption, const QString& user, const QString& rights);
    // Opens the years, the boxes and the list of the chosen year (the option year when present).
    void Open();

    static inline const QString ModeViste = QStringLiteral("VISTE");
    static inline const QString ModeRicerca = QStringLiteral("RICERCA");
    static inline const QString ModeModifica = QStringLiteral("MODIFICA");
    const QString& Mode() const { return m_mode; }
    Side side() const { return m_side; }
    QString CurrentVoucher() const { return m_voucher; }

    // --- commands
    void ApplicaRicerca();   // BtnRicerca
    // BtnViewAll down: the search emptied, the trees idle, every voucher of the year; up again:
    // the visible tree's node narrows the list once more.
    void VisualizzaTutti();
    void SetViewAll(bool down);
    // The register of parties, through its open procedure.
    bool AnagrCred();
    bool Ricerche();         // btnRicerche: the voucher under the list's cursor, or back to the list
    bool Modifica();
    bool Conferma();
    void Abbandona();
    bool Cancella();
    bool DettIns();
    bool DettUpd();
    bool DettDel();
    // Shows the voucher of `id` (false when the list does not hold it).
    bool ShowVoucher(const QString& id);
    // Navigator: moves the list and shows the voucher it stands on.
    enum class Move { First, Prior, Next, Last };
    void Navigate(Move move);
    // The chapter position of the current line's commitment, and of a box (spending side).
    int Castelletto();
    int CastellettoCassa();
    void Stampa();
    // Asks before unsaved changes are dropped; false keeps the form open.
    bool FormClose();
    void reject() override;

    // The voucher print opens through this (side, caption, user, number, year); the button is off without it.
    using PrintOpener = std::function<void(Side, const QString&, const QString&, const QString&, const QString&)>;
    static PrintOpener SetPrintOpener(PrintOpener opener);

    // --- widgets
    QComboBox* DBLKEser = nullptr;
    controls::TCVEdit *EdtNumBuono = nullptr, *EdtDataBuono = nullptr, *EdtNumFatt = nullptr, *EdtCassaFlt = nullptr;
    // The boxes and the parties that have vouchers of the side: a node chosen narrows the list.
    QTabWidget* PGGestBec = nullptr;
    QWidget *TSCassa = nullptr, *TSCredDeb = nullptr;
    controls::TCVDBTreeView *DBTreeCassa = nullptr, *DBTreeCredDeb = nullptr;
    controls::TCVDBLookupCombo* CBCassaFlt = nullptr;
    creditors::TFramCredDeb* FramCredDeb1 = nullptr;
    QToolBox* MainBar = nullptr;
    QPushButton* BtnAnagrCred = nullptr;
    controls::TCVCurrencyEdit* EdtImpBuono = nullptr;
    QPushButton *BtnRicerca = nullptr, *BtnViewAll = nullptr;
    // The current line, read only.
    QLabel *EdtOggettoDettBec = nullptr, *EdtCodCausale = nullptr, *EdtDesCausale = nullptr, *EdtImpDett = nullptr, *EdtNumImpBec = nullptr,
           *EdtEserImpBec = nullptr, *DataImpBec = nullptr, *EdtImpImpBEc = nullptr, *EdtOggImpBEC = nullptr, *EdtCapImpBec = nullptr,
           *LblDesCapImpBec = nullptr, *EdtNumFattBec = nullptr, *EdtDataFattBec = nullptr, *EdtDataScadFattBec = nullptr, *EdtCodCdc = nullptr,
           *EdtDesCdc = nullptr, *EdtNumMandBec = nullptr, *EdtDtaMandBec = nullptr, *EdtImpMandBec = nullptr;
    controls::TCVwwDBGrid* DBGridBec = nullptr;
    controls::TCVEdit *EdtNumBec = nullptr, *EdtDataBec = nullptr, *EdtCodDeb = nullptr, *EdtOggettoBec = nullptr, *EdtCodCassa = nullptr,
                      *EdtNumCdrRich = nullptr;
    // The header's code edits each with its look-up combo; the party's label opens the register's look-up.
    controls::TCVDBLookupCombo *DBLkDeb = nullptr, *DBLkpDesCassa = nullptr, *DbLkpDesCdrRich = nullptr;
    QPushButton* LblLkDeb = nullptr;
    controls::TCVCurrencyEdit* EdtImportoBec = nullptr;
    // The notes in the user's language; every language of the stored value is kept.
    controls::TCVMemo* MNote = nullptr;
    QLabel *LEser = nullptr, *LbRend = nullptr;
    controls::TCVDBTreeView* DBTreeDettBec = nullptr;
    QPushButton *BtnInserimento = nullptr, *BtnModifica = nullptr, *btnRicerche = nullptr, *BtnCancella = nullptr, *BtnAnnulla = nullptr,
                *BtnConferma = nullptr, *BtnDettIns = nullptr, *BtnDettUpd = nullptr, *BtnDettDel = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
    QStackedWidget* Pages = nullptr;
    QToolButton *btnExit = nullptr, *btnStampa = nullptr, *BtnRefresh = nullptr, *btnFirst = nullptr, *btnPrior = nullptr, *btnNext = nullptr,
                *btnLast = nullptr;
    QPushButton *BtnCastelletto = nullptr, *BtnCastellettoCassa = nullptr;
    // the line's split over the sibling product's centres, only with its schema and a split on the movement
    QGroupBox* TSCentri = nullptr;
    economic::TFrameDettCdCZORAK* FrameDettCdCZORAK1 = nullptr;

protected:
    void retranslateUi();
    void LblLkDebClick();
    void changeEvent(QEvent* event) override;
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The word in the status bar that a write is done.
    void say(const QString& word);
    void showLine();
    QString side(const char* spesa, const char* entrata) const;
    QString formCaption() const;
    void setMode(const QString& mode);
    void updateControls();
    void loadHeader();
    void openLines();
    void loadCentres();
    bool inStatement();
    bool lock();
    void release();
    bool deleteVoucher();
    QString boxOfList() const;
    void refreshList();
    void refreshTrees();
    // The side's years of vouchers read again, `wanted` chosen when it is among them, else the latest.
    void fillYears(const QString& wanted);
    void treeChanged(controls::TCVDBTreeView* tree);
    void applyVisibleTree();
    void enableTrees();
    bool lineDialog(const QString& mode);
    bool call(const QString& function, QStringList& args);

    Side m_side;
    TDMEconomato* m_dm;
    TCVStoredProc* m_proc = nullptr;
    QString m_caption, m_user, m_rights, m_mode = ModeViste, m_voucher, m_locked, m_storedNote;
    bool m_closing = false;
    bool m_quiet = false; // the trees being read, not chosen by the user
    bool m_syncing = false; // a code edit and its combo following each other
    QString m_treeField, m_treeValue; // the condition of the tree node chosen last
};

class TFormBecSpesa {
public:
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
};

class TFormBecEntrata {
public:
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
};

} // namespace corvan::petty_cash
