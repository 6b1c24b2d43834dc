#pragma once
// TFormCessazione: takes ticked assets of one kind (movable assets, buildings, land, road network,
// public works) out of the inventory with one set of disposal data. A two-page wizard: the states
// to work on, then the kind, the search, the ticks, the disposal data, the run and the list print.
// The ticked assets go a block at a time in one call each, which locks and disposes of each asset as
// if on its own: one failing leaves the others, and the run ends with one summary of what was done and
// what was refused.

#include "inventory/assets/DialogParts.h"
#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QDialog>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;

namespace corvan::report {
class Document;
}
namespace corvan::forms
{
class TFrmFramLang;
}

namespace corvan::inventory {

class TDMInventario;
class TDMPatrimonio;

class TFormCessazione : public TInventoryDialog, public Driven<TFormCessazione> {
    Q_OBJECT
public:
    // The kinds of the wizard, in the order of its combo.
    enum Kind { Movable = 0, Buildings = 1, Land = 2, Roads = 3, PublicWorks = 4 };

    TFormCessazione(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormCessazione() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // Tests run the form through a driver in place of the modal loop.
    // Where "Stampa elenco" sends its document (the preview when none).
    using Output = std::function<void(std::shared_ptr<report::Document>)>;
    static Output SetOutput(Output output);

    void FormShow();
    void Avanti();
    void Indietro();
    void ApplicaRicerca();
    void SelezionaTutti();
    void AnnullaSelezione();
    void Tick(int row, bool on);
    void EffettuaCessazione();
    std::shared_ptr<report::Document> StampaElenco();

    Kind CurrentKind() const;
    TCVOraQuery* KindData(Kind kind) const { return m_data[kind]; }
    controls::TCVwwDBGrid* KindGrid(Kind kind) const { return m_grids[kind]; }
    QStringList TickedKeys() const;
    // The language of the list print's template ('0' Italian, '1' German); the language frame's when null.
    QChar PrintLanguage;
    QChar ListLanguage() const;

    QStackedWidget* WizardPages = nullptr;
    QWidget *TS1 = nullptr, *TS2 = nullptr;
    QGroupBox* RGTipo = nullptr;
    QRadioButton *RbTutti = nullptr, *RbInAttesa = nullptr, *RbInInventario = nullptr;
    QLabel* LbCessaz = nullptr;
    QComboBox* CBTipoBene = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVEdit *EdtNumFlt = nullptr, *EdtFltMatricola = nullptr;
    controls::TCVDBLookupCombo* CBTipoBeneFlt = nullptr;
    QPushButton *BtnVisTutti = nullptr, *BtnApplica = nullptr, *BtnSelTutti = nullptr, *BtnAnnullaSel = nullptr;
    controls::TCVwwDBGrid *DBGridBM = nullptr, *DBGridFabb = nullptr, *DBGridTerr = nullptr, *DBGridRete = nullptr, *DBGridOpere = nullptr;
    QGroupBox *PnlCessazBM = nullptr, *PnlCessazBI = nullptr;
    controls::TCVEdit *EdtMotivo = nullptr, *EdtMotCess = nullptr;
    controls::TCVDBLookupCombo *CBMotivo = nullptr, *CmBMotCess = nullptr;
    controls::TCVDBDateTime *EdtDataCessBM = nullptr, *EdtDataCessBI = nullptr;
    controls::TCVMemo *NoteCess = nullptr, *MNoteCess = nullptr, *EdtDesFattCess = nullptr, *EdtDesAtto = nullptr, *EdtDesAttoCess = nullptr;
    controls::TCVEdit *EdtIdFattCess = nullptr, *EdtIdAtto = nullptr, *EdtIdAttoPCess = nullptr;
    QPushButton *LbFattCess = nullptr, *BtnDelFattCess = nullptr, *LblAtto = nullptr, *BtnDelAtto = nullptr, *LbAttoCess = nullptr,
                *BtnDelAttoCess = nullptr;
    QPushButton *BtnCessaz = nullptr, *BtnStampaC = nullptr;
    QPushButton *BtnInfo = nullptr, *BtnAnnulla = nullptr, *BtnIndietro = nullptr, *BtnAvanti = nullptr, *BtnFine = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void retranslateUi() override;

private:
    void buildFirstPage();
    void buildSecondPage();
    QWidget* buildMovablePanel();
    QWidget* buildRealEstatePanel();
    // The reason (code and combo), the date and the notes of a disposal panel on the first three rows.
    QGridLayout* disposalRows(QGroupBox* panel, controls::TCVEdit*& reason, const char* reasonName, controls::TCVDBLookupCombo*& reasons,
                              const char* reasonsName, controls::TCVDBDateTime*& date, const char* dateName, controls::TCVMemo*& notes,
                              const char* notesName);
    // A box of `panel` on a row of `g`: a look-up link, the description of what it chose, the hidden key
    // and the button that clears it.
    void linkBox(QGroupBox* panel, QGridLayout* g, const char* group, int row, const char* linkName, const char* caption, QPushButton*& link,
                 const char* keyName, controls::TCVEdit*& key, const char* descName, controls::TCVMemo*& desc, const char* clearName, QPushButton*& clear);
    void pageChanged();
    void kindChanged();
    QString stateFilter() const;
    void showAct();
    void showInvoice();
    void showDeed();
    bool openDeeds();
    // The assets (key and stamp, one after the other) each locked, disposed of, its end dates set when
    // asked and its lock given back, in one call: for each, empty when done, else why not; nothing
    // when the call itself failed (its message has been shown).
    std::optional<QStringList> dispose(Kind kind, const QStringList& keysAndStamps, bool endDates);

    TCVOraSession* m_session;
    TCVStoredProc* m_proc;
    std::unique_ptr<TDMInventario> m_inv;
    std::unique_ptr<TDMPatrimonio> m_pat;
    TCVOraQuery* m_data[5] = {};
    TDataSource* m_sources[5] = {};
    controls::TCVwwDBGrid* m_grids[5] = {};
    TCVOraQuery *m_deeds = nullptr, *m_types = nullptr, *QueryPrn = nullptr;
    TDataSource *m_typesSource = nullptr, *m_deedsSource = nullptr;
    QSet<qint64> m_ticked[5];
    std::vector<QWidget*> m_history;
    bool m_syncing = false;
    bool m_syncingBI = false;
};

void RegisterDisposalForms();

} // namespace corvan::inventory
