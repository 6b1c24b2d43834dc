#pragma once
// TFormAnagrMutuo: the register of loans. The list page with its search criteria ("VISTE"), one loan
// shown ("RICERCA"), typed ("INSERIMENTO") or changed under its lock ("MODIFICA"), with its plan of
// instalments and the calculation of a plan of constant instalments. Of an imported loan only the
// description and the nominal capital change until "Sblocca Posizione" makes it an ordinary one.

#include "core/table/FormTable.h"
#include "core/table/Permissions.h"

#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolBox;
class QToolButton;

namespace corvan::controls {
class TCVCurrencyEdit;
class TCVDBDateTime;
class TCVDBLookupCombo;
class TCVEdit;
class TCVRadioGroup;
class TCVStatusBar;
class TCVwwDBGrid;
}

namespace corvan::loans {

class TDMMutui;
class TFrameQuoteMutuo;
class TFrameRataMutuo;

class TFormAnagrMutuo : public QDialog {
    Q_OBJECT
public:
    static inline const QString ModeViste = QStringLiteral("VISTE");
    static inline const QString& ModeRicerca = table::ModeRicerca;
    static inline const QString& ModeInserimento = table::ModeInserimento;
    static inline const QString& ModeModifica = table::ModeModifica;

    TFormAnagrMutuo(TDMMutui* dm, const QString& caption, const QString& user, const QString& rights, QWidget* parent = nullptr);
    ~TFormAnagrMutuo() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    // --- commands
    void Visualizza();      // "Visualizza" / "Ricerche"
    void Inserimento();
    bool Modifica();
    bool Conferma();
    void Abbandona();
    bool Cancella();
    bool Sblocca();
    bool CalcolaPianoRateCostanti();
    void Naviga(int step); // -2 first, -1 prior, 1 next, 2 last
    // Closes when nothing is being typed or the user gives it up; false when the form stays.
    bool Esci();

    const QString& Mode() const { return m_mode; }
    // The plan's state: that of the instalment or of the quota being typed.
    QString ModoPiano() const;
    bool PosizioneImportata() const;
    // The search criteria as the list's filter.
    void CondizioneRicerca();

    TDMMutui* DM() const { return m_dm; }

    QStackedWidget* Pages = nullptr;
    controls::TCVEdit* EdtPosFlt = nullptr;
    controls::TCVEdit* EdtDesFlt = nullptr;
    controls::TCVEdit* EdtEnteFlt = nullptr;
    controls::TCVwwDBGrid* DBGrid = nullptr;
    controls::TCVEdit* EdtPos = nullptr;
    controls::TCVEdit* EdtEnteMutuante = nullptr;
    controls::TCVDBLookupCombo* CBEnteMutuante = nullptr;
    controls::TCVEdit* EdtDes = nullptr;
    controls::TCVDBDateTime* EdtDataConc = nullptr;
    controls::TCVDBDateTime* EdtDataIn = nullptr;
    controls::TCVEdit* EdtAnni = nullptr;
    controls::TCVEdit* EdtSaggio = nullptr;
    controls::TCVCurrencyEdit* EdtImpCapNom = nullptr;
    QCheckBox* CBImport = nullptr;
    controls::TCVwwDBGrid* DBGridPA = nullptr;
    controls::TCVRadioGroup* RGMand = nullptr; // "Visualizza": every instalment, with or without orders
    controls::TCVStatusBar* StatusBarPiano = nullptr;
    QTabWidget* PCDett = nullptr; // "Rata" and "Capitoli / Impegni"
    // the plan's one tool bar, for the tab shown
    QPushButton *BtnIns = nullptr, *BtnUpd = nullptr, *BtnDel = nullptr, *BtnAnn = nullptr, *BtnConf = nullptr;
    QToolBox* SideBar = nullptr; // "Menù Gestione" and "Funzioni Speciali"
    TFrameQuoteMutuo* Quote = nullptr; // "Capitoli / Impegni"
    TFrameRataMutuo* Rata = nullptr;   // the plan's current instalment
    QPushButton* btnLookUp = nullptr;
    QPushButton* BtnInserimento = nullptr;
    QPushButton* BtnModifica = nullptr;
    QPushButton* BtnCancella = nullptr;
    QPushButton* BtnAnnulla = nullptr;
    QPushButton* BtnConferma = nullptr;
    QPushButton* BtnSblocca = nullptr;
    QPushButton* BtnCalcPianoAmmCost = nullptr;
    QToolButton* BtnCapImpMutui = nullptr;
    QToolButton* BtnDuplica = nullptr;
    QToolButton* BtnDuplicaCdcZorak = nullptr;
    QToolButton* btnFirst = nullptr;
    QToolButton* btnPrior = nullptr;
    QToolButton* btnNext = nullptr;
    QToolButton* btnLast = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void retranslateUi();
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void ImpostaModo(const QString& mode);
    void AbilitaPulsanti();
    void AbilitaPulsantiPiano();
    bool CaricaMutuo();
    void PulisciMutuo();
    bool lock();
    void release();
    QStringList values() const;
    void refresh();

    TDMMutui* m_dm;
    QString m_caption, m_user;
    table::TRights m_rights;
    QString m_mode;
    QWidget* m_planArea = nullptr; // hidden while a new loan is typed
    QString m_locked; // the position this form holds locked
    std::vector<std::pair<QAction*, QPushButton*>> m_menuCommands; // the main menu's commands and their buttons
};

} // namespace corvan::loans
