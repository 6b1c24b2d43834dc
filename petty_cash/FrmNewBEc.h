#pragma once
// TFormNewBec and TFormNewBecEntrata ("Autocomposizione Buoni"): a new voucher composed in three
// pages, one wizard for both sides. The choice of the kind (expense: on existing commitments, with
// its own commitment, cash advance; revenue: on assessments, deposit), the header (the number the
// year proposes; with its own commitment the commitment too), then the lines, each written when it is
// confirmed. Leaving the header writes and locks the voucher (and writes and locks the commitment);
// when a step is refused what it wrote is deleted again. "Annulla", "< Indietro", the frame's close
// and Esc from the lines delete the voucher (and the commitment); "Fine" keeps them and releases
// every lock the wizard took.

#include "values/Amount.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace budget {
class TFramCapArt;
}
namespace movements {
class TChapterPanel;
}
namespace creditors {
class TFramCredDeb;
}
namespace controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVEdit;
class TCVMemo;
class TCVStatusBar;
}
}

namespace corvan::petty_cash {

class TDMEconomato;
class TPanelCastellettoBec;

class TFormNewBec : public QDialog {
    Q_OBJECT
public:
    enum class Side { Spesa, Entrata };
    enum Kind { Existing = 0, OwnCommitment = 1, CashAdvance = 2, Deposit = 1 };
    TFormNewBec(Side side, TDMEconomato* dm, const QString& caption, QWidget* parent = nullptr);
    ~TFormNewBec() override;
    // 1 with the new voucher's id in `id`.
    static int ShowForm(const QString& caption, const QString& user, const QString& rights, QString& id);

    using Driver = std::function<int(TFormNewBec&)>;
    static Driver SetDriver(Driver driver);
    // The chapter pages beside a side's lines. The expense side's is the commitment wizard's panel;
    // the revenue side's is the assessment wizard's, whose folder links this one, so the program
    // hands its maker over at start-up. A side without a maker shows no chapter pages.
    using ChapterPanelMaker = std::function<movements::TChapterPanel*(QWidget* parent)>;
    static ChapterPanelMaker SetChapterPanelMaker(Side side, ChapterPanelMaker maker);

    // --- wizard steps
    bool Avanti();
    bool Indietro();
    bool Fine();
    void Annulla();
    // --- lines
    void InsDett();
    bool UpdDett();
    bool DelDett();
    bool ConfermaDett();
    void AnnullaDett();
    // The line's commitment or assessment (the pickers' choice).
    void SetMovement(const QString& id);

    int Page() const;
    int Kind() const;
    void SetKind(int kind);
    QString Voucher() const { return m_voucher; }
    QString Commitment() const { return m_commitment; }
    QString LineMode() const { return m_lineMode; }

    QRadioButton* Kinds[3] = {};
    // The party (creditor, debtor) through the register's frame; EdtCodCred is its code edit.
    creditors::TFramCredDeb* FramCredDeb = nullptr;
    controls::TCVEdit *EdtNumBec = nullptr, *EdtDataBec = nullptr, *EdtOggettoBec = nullptr, *EdtCodCassa = nullptr, *EdtCodCred = nullptr,
                      *EdtNumCdrRich = nullptr, *MNote = nullptr;
    controls::TCVEdit *EdtNumImp = nullptr, *EdtDataImp = nullptr, *EdtIdAttoImp = nullptr, *EdtEserImp = nullptr, *EdtCodGest = nullptr;
    // The act's description and the commitment's object keep every language of the stored value.
    controls::TCVMemo *EdtAttoImp = nullptr, *MOggettoImp = nullptr;
    // The commitment's chapter, chosen through the chapter frame; the management codes it allows.
    budget::TFramCapArt* FramCapArt = nullptr;
    controls::TCVDBLookupCombo *EdtDesCodGest = nullptr, *DbLkpDesCdrRich = nullptr, *EdtCDCImpImp = nullptr;
    TCVOraQuery* CFCodGestCap = nullptr;
    TDataSource* DSCodGestCap = nullptr;
    QString IdCapitolo() const { return m_idCapitolo; }
    QPushButton *LAttoImp = nullptr, *LFattColl = nullptr, *LkCdC = nullptr;
    QLabel *EdtNumFattBec = nullptr, *EdtDataFattBec = nullptr, *EdtDataScadFattBec = nullptr;
    // The invoice of the voucher's party that the line settles.
    bool ChooseInvoice();
    // The act dialog; on OK its act goes into the commitment's act id.
    int ChooseAct();
    controls::TCVCurrencyEdit* EdtImpImp = nullptr;
    controls::TCVEdit *EdtOggDettBEc = nullptr, *EdtCodCausale = nullptr, *EdtLkCdc = nullptr;
    controls::TCVCurrencyEdit *EdtImpDettBEc = nullptr, *EdtImpTotBuono = nullptr;
    QLabel *LblEserMov = nullptr, *LblDataMov = nullptr, *LblImpMov = nullptr, *LblAtto = nullptr, *LblCapArt = nullptr, *LblDesCap = nullptr;
    controls::TCVDBLookupCombo *DBLkpDesCassa = nullptr, *DBLkpDesCas = nullptr;
    QLabel *LblNumMov = nullptr, *LStanzAtt = nullptr, *LDispImp = nullptr, *LTotImpegnato = nullptr;
    // "Totali sulla cassa" of the line page and the header's cash panel (toggled by BtnDispCassa):
    // expense drawn, refunded, not refunded, available; revenue discharged, available.
    QLabel *LCassa[4] = {}, *LDispCassa[4] = {};
    QPushButton *BtnDispCassa = nullptr, *BtnDispCapitolo = nullptr;
    // The chapter's availability for the new commitment (toggled by BtnDispCapitolo): appropriated,
    // increases, decreases, current appropriation, committed, available.
    QLabel* LDispCapitolo[6] = {};
    QWidget* PnlDispCapitolo = nullptr;
    QWidget* PnlDispCassa = nullptr;
    // Beside the lines: the harmonised classification and the totals of the line's commitment (assessment).
    TPanelCastellettoBec* CastellettoImp = nullptr;
    // The line's chapter as the movement's wizard shows it, "Dati di Bilancio" and "Totali sul
    // Capitolo di P.E.G." (not for a cash advance).
    movements::TChapterPanel* CastellettoCap = nullptr;
    // The line page: the voucher's number and date again, one node a line, the groups of the line's
    // commitment (assessment) and invoice, and the panel that takes their place on a deposit.
    QLabel *LblNumBecDett = nullptr, *LblDataBecDett = nullptr;
    QTreeWidget* DbDettBEc = nullptr;
    QWidget *GBCollegamento = nullptr, *GBFattura = nullptr, *PnlCauzione = nullptr;
    // The line's split over the sibling product's centres; only with its schema and a split.
    QPushButton* BtnCentriZorak = nullptr;
    void CentriZorak();
    controls::TCVStatusBar* StatusBar = nullptr;
    // The box's position in the voucher's year into both.
    void ReadCash();
    QPushButton *BtnPrior = nullptr, *BtnNext = nullptr, *BtnFine = nullptr, *BtnAnnulla = nullptr;
    // the side picture beside the pages
    QLabel* Image = nullptr;
    QPushButton *btnInsDett = nullptr, *BtnUpdDett = nullptr, *BtnDelDett = nullptr, *btnAnnullaDett = nullptr, *btnConfermaDett = nullptr,
                *LblMovimento = nullptr;

    // The frame's close and Esc are "Annulla".
    void reject() override;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    QString side(const char* spesa, const char* entrata) const;
    bool call(const QString& package, const QString& function, QStringList& args);
    bool headerComplete();
    bool writeHeader();
    bool deleteWritten();
    void proposeNumbers();
    void openLines();
    void fillTree();
    // The groups and pages the kind has on the line page.
    void showKind();
    void loadLine();
    void clearLine();
    void readSummary(const QString& chapter);
    // fnCfImpegniCap (revenue fnCFAccertamentiCap) on the chapter: allocation, increases,
    // decreases, total committed (assessed); empty when there is no chapter or the call failed.
    QList<Amount> chapterFigures(const QString& chapter);
    void readAvailability();
    void actChanged();
    QWidget* cashPanel(QWidget* parent, QLabel* (&labels)[4]);
    void chapterChanged();
    void startCommitment();
    void setLineMode(const QString& mode);
    void updateButtons();
    int lineCount() const;

    Side m_side;
    TDMEconomato* m_dm;
    QString m_caption, m_voucher, m_commitment, m_movement, m_invoice, m_line, m_lineMode = QStringLiteral("RICERCA");
    QString m_idCapitolo, m_actObject;
    bool m_commitmentLocked = false, m_voucherLocked = false, m_syncing = false, m_filling = false;
    QStackedWidget* m_pages = nullptr;
};

class TFormNewBecEntrata {
public:
    static int ShowForm(const QString& caption, const QString& user, const QString& rights, QString& id);
};

} // namespace corvan::petty_cash
