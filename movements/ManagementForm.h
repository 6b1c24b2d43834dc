#pragma once
// The frame the movement management forms share: the user, rights and caption they were opened with,
// the body's options as they read them, the first show that fills them, the closing question asked
// before any close (the window's button and Escape alike) and the captions set again on a change of
// language.

#include "core/controls/Captions.h"
#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QToolBox;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace corvan::creditors {
class TFramCredDeb;
}

namespace corvan::movements::form {

class TManagementForm : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // The show handler, run once on the first show.
    virtual void FormShow() = 0;
    // The closing question and the releases; false when the form stays open.
    virtual bool FormClose() = 0;

    QString FormRights, FormCaption, FormUser;
    // Position `position` (1-based) of the rights holds "1"; a shorter string does not grant it.
    bool Right(int position) const;

    // The navigation buttons: the list that navigation moves goes to its first, prior, next or last
    // row (an empty one stays), then the form shows where it stands.
    void BtnFirstClick();
    void BtnPriorClick();
    void BtnNextClick();
    void BtnLastClick();

    // --- the list face: the year, the chapter and responsible search, the grid's export menu
    QWidget* PView = nullptr;
    QLabel* LblEser = nullptr;
    controls::TCVDBLookupCombo* DBLKEser = nullptr;
    controls::TCVEdit *EdtCapitolo = nullptr, *EdtArticolo = nullptr, *EdtRespCap = nullptr, *EdtNote = nullptr;
    controls::TCVDBLookupCombo* CbDesResp = nullptr;
    controls::TCVCurrencyEdit* EdtImporto = nullptr;
    QPushButton* BtnRicerca = nullptr;
    QToolButton* BtnViewAll = nullptr;
    QMenu* PMExport = nullptr;
    QAction *ExpHtml = nullptr, *ExpExcel = nullptr, *ExpTesto = nullptr;

    // --- the commands of the side bar, the tool bar and the menu; the status bar
    QPushButton *BtnInserimento = nullptr, *BtnModifica = nullptr, *btnRicerche = nullptr, *BtnCancella = nullptr, *BtnAnnulla = nullptr;
    QToolButton *btnStampa = nullptr, *BtnMovimentoPers = nullptr, *btnRefresh = nullptr, *btnFirst = nullptr, *btnPrior = nullptr,
                *btnNext = nullptr, *btnLast = nullptr, *btnExit = nullptr, *BtnHelp = nullptr;
    QMenu *MenuFile = nullptr, *MenuNuovo = nullptr, *MenuGestione = nullptr, *Utilita1 = nullptr;
    QAction *Esc1 = nullptr, *Trova1 = nullptr, *Inserisci1 = nullptr, *Modifica1 = nullptr, *Cancella1 = nullptr, *Abbandona1 = nullptr,
            *LoopIns = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    virtual void retranslateUi() = 0;
    virtual TDataSet* navigationList() const = 0;
    virtual void afterNavigation() = 0;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    // The layout of the form: no wider margins than 2 and the form's menu bar (buildMenu) on top.
    virtual void buildMenu() = 0;
    QVBoxLayout* newFormLayout();
    // The tool row's refresh and navigation buttons, a space on either side of the navigation.
    void addNavigationTools(QHBoxLayout* row);

    // The session and call object of the general module.
    TCVOraSession* session() const;
    TCVStoredProc* proc() const;
    // The body's options read again, and one of them by name ("" when the body has none).
    void readOptions();
    QString option(const QString& name) const;

    QMenuBar* m_menuBar = nullptr;
    bool m_shown = false;
    // set by FormClose once it lets the form go: the close that follows asks nothing again
    bool m_closing = false;
    QHash<QString, QString> m_options;
};

// The frame of the two sides' movement forms (expenditure and revenue): beside the common frame, the
// chapter and responsible trees, the act search, the side bar's groups, the journal entry, the print
// menu of the movement and the movement the form was opened on.
class TMovementManagementForm : public TManagementForm {
    Q_OBJECT
public:
    using TManagementForm::TManagementForm;

    QString OpenEser, OpenNum;
    bool AutoPrimaNota = false; // option CARICAMENTOPN is "A"
    QString OptCambioCap;       // option FLCAMBIOCAP

    // --- the list face
    QLabel* LTitle = nullptr;
    QToolButton* BtnResidui = nullptr;
    controls::TCVDBTreeView *DBTreePEG = nullptr, *DBTreeCDR = nullptr;
    QCheckBox* ChkFiltroCollegati = nullptr;
    QPushButton *LCap = nullptr, *SpeedButton2 = nullptr;
    controls::TCVEdit *EdtTipoAtto = nullptr, *EdtNumAtto = nullptr;
    controls::TCVDBDateTime *EdtDataFlt = nullptr, *EdtDataAtto = nullptr;
    controls::TCVDBLookupCombo* CBTipoAtto = nullptr;
    controls::TCVRadioGroup* RGFlt = nullptr;

    // --- side bar, tool bar and menu
    QToolBox* MainBar = nullptr;
    QWidget *MGestione = nullptr, *MFuncSpec = nullptr, *MTabelle = nullptr;
    QPushButton *BtnPrimaNota = nullptr, *BtnCancellaComp = nullptr, *BtnAnnStampa = nullptr, *BtnCambioCap = nullptr;
    QToolButton *BtnEC = nullptr, *BtnFiltraPerDettaglio = nullptr;
    QAction *StampaStd = nullptr, *StampaPers = nullptr, *ModificaReport = nullptr;
    QAction *NewFatt = nullptr, *Conferma1 = nullptr;

    // --- the chapter and act search of the list face
    // The chapter tree narrowed to what the chapter, article and responsible edits say.
    virtual void ApplyChapterTreeFilter() = 0;
    // "Castelletto": the budget panel of the chapter typed.
    virtual void SpeedButton2Click() = 0;
    // The responsible's code and combo, and the act type's, follow each other.
    void EdtRespCapChange();
    void CbDesRespChange();
    void EdtTipoAttoChange();
    void CBTipoAttoChange();
    // "Capitolo/Articolo": the chapters' look-up fills the chapter and article edits.
    void LCapClick();

    // The open procedure of a side's form under `procedure`: the menu passes {function, 0, 0, 0}; a
    // form that shows one movement {function, number, year, flag} (flag 1: from another form).
    using ShowProc = int (*)(const QString& caption, const QString& user, const QString& rights, int function, bool fromOtherForm,
                             const QString& year, const QString& number);
    static void RegisterShowForm(const QString& procedure, ShowProc show);

protected:
    virtual void buildUi() = 0;
    virtual void connectCommands() = 0;
    // The widgets built under `objectName`, the language values in the session's language (the
    // current one of its order), the commands wired and the captions set.
    void buildForm(const char* objectName);
    // --- the layout both sides share; what names or captions a side's own is given by the side
    // The list face PView, its year row on top (buildYearRow); its layout.
    QVBoxLayout* newListFace();
    // The tool row's print, movement and navigation buttons, the movement print's menu on "Movimento".
    void addLeadingTools(QHBoxLayout* row);
    // The economic, filter, help and exit buttons that close the tool row.
    void addTrailingTools(QHBoxLayout* row);
    // The year row of the list face: LblEser (the side captions it), DBLKEser, LTitle in bold and
    // "Gestione Residui".
    QHBoxLayout* buildYearRow(QWidget* face);
    // The chapter page (`pageName`, captioned `caption` by `sideTr`) and the responsibles' page
    // `responsiblesName` of `tabs`: the chapter, article and responsible edits, in a panel of their own
    // when `panelName` is given, over the chapter tree; the responsibles' tree.
    void buildChapterPages(QTabWidget* tabs, const char* pageName, const char* caption, TrFunction sideTr,
                           const char* responsiblesName, const char* panelName, QWidget** chapterPage, QWidget** responsiblesPage,
                           QWidget** panel);
    // The first rows of the search group: number (`numberName`), date, amount, object, act type
    // (captioned `typeCaption` by `sideTr`), act and date; under them the party's frame `partyName`.
    QGridLayout* buildSearchRows(QGroupBox* group, const char* numberName, controls::TCVEdit** number, const char* typeCaption,
                                 TrFunction sideTr, const char* partyName, creditors::TFramCredDeb** party);
    // The list grids under the search, each with the pop-up export menu PMExport.
    void addListGrids(QVBoxLayout* into, std::initializer_list<controls::TCVwwDBGrid*> grids);
    // The side bar MainBar, its width kept between 180 and 220.
    QToolBox* newSideBar();
    // The captions of the frame set again: the widgets' and the export menu's, the window title and
    // the status bar's user and `state`.
    void retranslateFrame(const QString& state);
    // What the open procedure gives: a form opened from another one may read, modify and print only.
    void takeOpening(const QString& caption, const QString& user, const QString& rights, bool fromOtherForm, const QString& year,
                     const QString& number);
    // Opens a data set unless it has no text; a failure is shown under the form's caption and leaves
    // it closed.
    virtual bool openSafe(TDataSet* dataSet) = 0;
    // A look-up of the general module put back as it was opened, without a filter, and opened when
    // `open` says so.
    void restoreLookUp(TCVOraQuery* lookUp, bool open);
    // The chapters of the year the form was opened on, of the side `app` ("S" expenditure, "E"
    // revenue), for a form opened from another one.
    void openCallerYearChapters(const char* app);
    // The edits, combos and links of the chapter and act search wired to their handlers.
    void connectChapterSearch();
    // A change of the movement page runs `changed` while `mayChange` allows it; otherwise the page
    // shown before comes back.
    void keepMovementPage(QTabWidget* pages, std::function<bool()> mayChange, std::function<void()> changed);
    // the movement page the form stood on; a change of page outside "RICERCA" goes back to it
    QWidget* m_lastPage = nullptr;
    bool m_changingPage = false;
};

} // namespace corvan::movements::form
