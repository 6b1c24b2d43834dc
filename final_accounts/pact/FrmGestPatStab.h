#pragma once
// TFormGestPatStab: links management-plan chapters to the chapter-linked items of the pact. The
// year's annexes over their items, the chapters linked to the chosen item, and on a second page the
// chapters still linkable, narrowed by ranges of the classification (compared as numbers), centre
// and manager, from which several are linked at once under the item's lock.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class QLabel;

namespace corvan::controls {
class TCVStatusBar;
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
    // the second page's heading: year, annex and item of the links being made
    QLabel* LblEsercizio = nullptr;
    QLineEdit *EdtAllegato = nullptr, *EdtIndVoce = nullptr;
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
    QWidget* rangesPanel(const QString& side);

    TDMPattoStabilita* m_dm = nullptr;
    QString m_caption, m_user, m_rights, m_view, m_side;
    bool m_linking = false;
    QWidget *m_revenue = nullptr, *m_expenditure = nullptr;
    std::vector<Range> m_revenueRanges, m_expenditureRanges;
    QLabel *m_lblEser = nullptr, *m_lblSearch = nullptr, *m_lblHeading = nullptr;
};

} // namespace corvan::final_accounts::pact
