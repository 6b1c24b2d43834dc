#pragma once
// TFrameQuoteMutuo: the tab "Capitoli / Impegni" of the loan register. For the current instalment of
// the plan it lists the capital quota's assignment and the interest quota's assignments, shows one of
// them on the page of its kind and adds, changes or deletes one under the loan's lock: the register's
// own lock while it is in MODIFICA, else one taken for the edit and released when it ends. A quota that
// has its payment order keeps its chapter, commitment, cost centre and destination of use.

#include "core/table/FormTable.h"
#include "loans/LoanLock.h"

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace corvan {
class TCVOraQuery;
class TDataSource;
}

namespace corvan::controls {
class TCVCurrencyEdit;
class TCVEdit;
class TCVwwDBGrid;
}

namespace corvan::loans {

class TDMMutui;
class TQuotaPickers;

class TFrameQuoteMutuo : public QWidget {
    Q_OBJECT
public:
    static inline const QString& ModeRicerca = table::ModeRicerca;
    static inline const QString& ModeInserimento = table::ModeInserimento;
    static inline const QString& ModeModifica = table::ModeModifica;

    TFrameQuoteMutuo(TDMMutui* dm, QWidget* parent = nullptr);
    ~TFrameQuoteMutuo() override;

    // `registerLocked`: the register holds the loan's lock now; `canModify` its right to change.
    void SetRegister(std::function<bool()> registerLocked, bool canModify);
    void Open();
    void Close();

    // --- commands on the active page's quota
    bool Inserimento();
    bool Modifica();
    bool Conferma();
    void Annulla();
    bool Cancella();
    // "Gestione Centri Zorak" of the active page.
    void CentriZorak();
    // Shows the current quota row on the page of its kind.
    void CaricaRata();
    // The quota page: 0 capital, 1 interest.
    void MostraPagina(int page);
    const QString& Mode() const { return m_mode; }
signals:
    void modeChanged(const QString& mode);
    // The commands' buttons were enabled anew.
    void enablingChanged();

public:
    // The plan's instalments and the quotas shown: 0 all, 1 "Con Mandato", 2 "Senza Mandato".
    void FiltraPiano(int index);

    enum Line { Chapter, Commitment, Centre, Destination, LineCount };
    struct Page {
        controls::TCVEdit *EdtIdCap = nullptr, *EdtIdImp = nullptr, *EdtIdMand = nullptr;
        QLabel* Lkp[LineCount] = {};     // the clickable labels
        QToolButton* Del[LineCount] = {}; // their delete buttons
        QLabel *LEser = nullptr, *LUeb = nullptr, *LCdr = nullptr, *LCapArt = nullptr, *LDesCap = nullptr;
        QLabel *LEserImp = nullptr, *LNumImp = nullptr, *LDtaImp = nullptr;
        QLabel *LblCdc = nullptr, *LblDesCdc = nullptr;
        QLabel* LDesDestUso = nullptr;
        // the destination of use (IDDESTUSO) and its destination (IDDEST) kept for the quota
        QString IdDestUso, IdDest;
        controls::TCVCurrencyEdit* EdtImp = nullptr; // interest only
        QPushButton* BtnCentriZorak = nullptr;
    };

    controls::TCVwwDBGrid* DBGridMand = nullptr;
    QTabWidget* PCCapImp = nullptr;
    Page Pg[2];
    QPushButton *BtnInserimento = nullptr, *BtnModifica = nullptr, *BtnCancella = nullptr, *BtnAnnulla = nullptr, *BtnConferma = nullptr;
    QToolButton *BtnHtml = nullptr, *BtnExcel = nullptr;
    // the look-up data: expenditure chapters, commitments, the cost centres linked to chapters
    TQuotaPickers* Pickers = nullptr;
    TCVOraQuery *CfCapitoliPeg = nullptr, *CFImpegni = nullptr, *CFCdc = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    void buildPage(int page);
    void ImpostaModo(const QString& mode);
    void Abilita();
    void Pulisci();
    // The active page from the current quota row; `followRow` first turns to the row's page.
    void fill(bool followRow);
    void ChapterChanged(int page);
    void CommitmentChanged(int page);
    void CentreShown(int page);
    void ScegliCapitolo(int page);
    void ScegliImpegno(int page);
    void ScegliCdc(int page);
    void ScegliDest(int page);
    void ClearDest(int page);
    void ShowDest(int page);
    bool lock();
    void release();
    int year() const;
    QString position() const;
    QString number() const;
    QString quotaField(const char* name) const;
    void refresh();

    TDMMutui* m_dm;
    TLoanLock m_lock;
    bool m_canModify = false;
    QString m_mode = ModeRicerca;
    bool m_loading = false;
};

} // namespace corvan::loans
