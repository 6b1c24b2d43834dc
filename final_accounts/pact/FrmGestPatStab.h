#pragma once
// TFormGestPatStab: links management-plan chapters to the chapter-linked items of the pact. The
// year's annexes over their items, the chapters linked to the chosen item, and on a second page the
// chapters still linkable, narrowed by ranges of the classification (compared as numbers), centre
// and manager, from which several are linked at once under the item's lock.

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class QLabel;
class QRadioButton;
class QToolBar;

namespace corvan::controls {
class TCVStatusBar;
}
namespace corvan::forms
{
class TFrmFramLang;
}

namespace corvan::final_accounts::pact {

class TDMPattoStabilita;

class TFormGestPatStab : public QDialog {
    Q_OBJECT
public:
    explicit TFormGestPatStab(QWidget* parent = nullptr);
    ~TFormGestPatStab() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Setup(const QString& caption, const QString& user, const QString& rights);

    // A classification range of the linkable chapters: check box, start and end.
    struct Range {
        QString column;
        QCheckBox* box = nullptr;
        QLineEdit *from = nullptr, *to = nullptr;
        QPushButton *pickFrom = nullptr, *pickTo = nullptr; // "Da", "A": the look-up of the end
    };

    QStackedWidget* PageControl = nullptr;
    QComboBox* DBLKEser = nullptr;
    QTreeWidget* DBTree = nullptr;
    QTableWidget* DBGridCap = nullptr;
    QListWidget* DBTreeCap = nullptr;
    QLineEdit *EdtNumCdrDaAgg = nullptr, *EdtCodRespDaAgg = nullptr;
    QPushButton *BtnCreaColl = nullptr, *BtnEliminaColl = nullptr, *BtnConferma = nullptr, *BtnAbbandona = nullptr, *BtnSelTutti = nullptr;
    // "Visualizzazione" and, among the special functions, "Cancella tutti i capitoli collegati"
    QPushButton *btnLookUp = nullptr, *BtnCancTutti = nullptr;
    QWidget* FunzioniSpeciali = nullptr;
    // the search on the item's links: chapter, article, centre, manager
    QLineEdit *EdtCap = nullptr, *EdtArt = nullptr, *EdtNumCdr = nullptr, *EdtCodResp = nullptr;
    // the descriptions of the centres and managers, which fill their code edits and follow them
    QComboBox *EdtDesCdr = nullptr, *EdtDesResp = nullptr, *EdtDesCdrDaAgg = nullptr, *EdtDesRespDaAgg = nullptr;
    // the centre's and the manager's filter of the linkable chapters, each on its box
    QCheckBox *CBCDR = nullptr, *CBResp = nullptr;
    // the second page's heading: year, annex and item of the links being made, with their
    // descriptions, the item's side and the amount it takes, read-only
    QGroupBox* GBPatto = nullptr;
    QLabel* LblEsercizio = nullptr;
    QLineEdit *EdtAllegato = nullptr, *EdtDesAllegato = nullptr, *EdtIndVoce = nullptr, *EdtVoce = nullptr;
    QGroupBox *RGAppartenenza = nullptr, *RgAccInc = nullptr;
    QRadioButton *RbEntrata = nullptr, *RbSpesa = nullptr, *RbAccInc[3] = {};
    // exit and the language frame
    QToolBar* ToolBar = nullptr;
    QAction* btnExit = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    // rights, user and mode ("RICERCA", "CREA LEGAME")
    controls::TCVStatusBar* StatusInfo = nullptr;
    std::vector<Range> Ranges; // of the item's side

    void BtnCreaCollClick();
    void BtnConfermaClick();
    void BtnEliminaCollClick();
    void BtnCancTuttiClick();
    // Back to the links of the item (RICERCA, first page).
    void Visualizzazione();
    // The look-up of the year's budget codes of the item's side that writes `column` into `edit`.
    void LookUpRange(QLineEdit* edit, const QString& column);
    bool Linking() const { return m_linking; }
    // A title click: the links ordered by the column of `section`, the current link kept.
    void SortLinks(int section);
    void FilterChapters();
    qint64 CurrentItem() const;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslateUi();
    void loadTree();
    void loadLinks();
    void setControls();
    // "Assestato", then the assessments and collections of revenue or the commitments and payments of
    // expenditure
    void setAmountCaptions();
    QWidget* rangesPanel(const QString& side);

    TDMPattoStabilita* m_dm = nullptr;
    QString m_caption, m_user, m_rights, m_view, m_side;
    bool m_linking = false;
    QWidget *m_revenue = nullptr, *m_expenditure = nullptr;
    std::vector<Range> m_revenueRanges, m_expenditureRanges;
    QLabel *m_lblEser = nullptr, *m_lblSearch = nullptr, *m_lblAllegato = nullptr, *m_lblVoce = nullptr;
    // the item whose links the grid shows: another item starts from its first link
    qint64 m_linksOf = 0;
};

} // namespace corvan::final_accounts::pact
