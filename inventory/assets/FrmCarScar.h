#pragma once
// TFormCarScar: the wizard that loads assets of the five kinds onto a custodian or cost centre,
// unloads them from one, or moves them from one to another (mode 2, each asset's unload and load in
// one transaction), with or without delivery reports. A run goes through the ticked rows one by one
// and ends with one summary of what was done and what was refused, and why.

#include <QDialog>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>
#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace corvan::inventory {

class TDMInventario;
class TDMPatrimonio;
class TDMVwInventario;

class TFormCarScar : public QDialog {
    Q_OBJECT
public:
    TFormCarScar(const QString& rights, QWidget* parent = nullptr);
    ~TFormCarScar() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    using Driver = std::function<int(TFormCarScar&)>;
    static Driver SetDriver(Driver driver);

    // The panel inputs of one side of a run: a load's (custodian, centre, dates, quantity or share,
    // official, notes, sub-custodian) or an unload's source (custodian, centre, official, end date,
    // quantity or share).
    struct Panel {
        QGroupBox* box = nullptr;
        controls::TCVDBDateTime *EdtDtaInizio = nullptr, *EdtDtaFine = nullptr;
        controls::TCVEdit *EdtCons = nullptr, *EdtCdC = nullptr, *EdtFunz = nullptr, *EdtQta = nullptr, *EdtPerc = nullptr, *EdtNote = nullptr;
        controls::TCVDBLookupCombo *CBCons = nullptr, *CBCdC = nullptr, *CBFunz = nullptr;
        QComboBox* CBSubCons = nullptr;
        QLabel* LbQta = nullptr;
        bool load = true;
    };
    // One work page: its kind combo, its five grids, its search fields and its panels.
    struct Page {
        QWidget* page = nullptr;
        QComboBox* CBTipoBene = nullptr;
        std::vector<controls::TCVwwDBGrid*> grids;
        controls::TCVEdit *EdtNumFlt = nullptr, *EdtFltMatricola = nullptr, *EdtLastCons = nullptr;
        controls::TCVDBLookupCombo *CBTipoBeneFlt = nullptr, *CBLastCons = nullptr;
        QPushButton *BtnRun = nullptr, *BtnRunVerb = nullptr, *BtnStampa = nullptr, *BtnCerca = nullptr, *BtnTutti = nullptr,
                    *BtnNessuno = nullptr, *BtnVisualizza = nullptr;
        QLabel* LHeader = nullptr;
    };

    int Mode() const;
    void SetMode(int mode);
    int Kind() const;
    void SetKind(int kind);
    bool MayTransfer() const { return m_mayTransfer; }
    // The custodians' restriction to the user's own links is on.
    bool OwnCustodiansOnly() const { return m_ownOnly; }

    // "Avanti >", "< Indietro".
    void Avanti();
    void Indietro();
    QWidget* CurrentPage() const;
    // The data set of the current page and kind.
    TDataSet* Current() const;
    // "Applica Ricerca", "Visualizza beni", "Seleziona tutti", "Annulla selezione".
    void ApplicaRicerca();
    void VisualizzaBeni();
    void SelezionaTutti();
    void AnnullaSelezione();
    // Ticks the row of `key` (the data set's ID) of the current data set.
    void Tick(const QString& key, bool on = true);
    QStringList Ticked() const;
    // The run of the ticked rows, with or without reports; false when nothing was run.
    bool Esegui(bool withReports);
    // The summary of the last run: done, and refused with reasons.
    QString LastSummary() const { return m_summary; }
    static QString LastLoadReport();
    static QString LastUnloadReport();

    QButtonGroup* RGTipo = nullptr;
    QStackedWidget* WizardPages = nullptr;
    QWidget* TS1 = nullptr;
    Page TS2, TS3;
    // mode 0 and 1 on TS2; mode 2's unload and load on TS3
    Panel PnlCarico, PnlScarico, PnlScaricoC, PnlCaricoC;
    QPushButton *BtnInfo = nullptr, *BtnAnnulla = nullptr, *BtnIndietro = nullptr, *BtnAvanti = nullptr, *BtnFine = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    void buildPage(Page& p, bool transfer);
    void buildPanel(Panel& panel, QWidget* parent, bool load, const char* suffix);
    void enterPage(QWidget* page);
    void kindChanged();
    void resetPanel(Panel& p, bool keepShare);
    void enable();
    Page& page();
    const Page& page() const;
    TCVOraQuery* dataSetOf(int mode, int kind) const;
    QString sourceCondition(const Panel& p, QVariantHash& values) const;
    void reopen(const QString& search, const QVariantHash& searchValues);
    bool checkRun() const;
    QStringList loadArgs(const Panel& p, int kind, const QString& report) const;
    QString quantityOf(const Panel& p, int kind) const;
    QString shareOf(const Panel& p, int kind) const;

    std::unique_ptr<TDMInventario> m_inv;
    std::unique_ptr<TDMPatrimonio> m_pat;
    std::unique_ptr<TDMVwInventario> m_vw;
    // the real estate with a share free and every kind's open assignments
    std::vector<TCVOraQuery*> m_free, m_held;
    std::vector<TDataSource*> m_freeSources, m_heldSources;
    TDataSource* m_source = nullptr;
    QList<QWidget*> m_history;
    QSet<QString> m_ticked;
    QString m_sourceFilter;
    QVariantHash m_sourceValues;
    QString m_summary;
    bool m_mayTransfer = true;
    bool m_ownOnly = false;
    bool m_syncing = false;
};

void RegisterCustodyForms();

} // namespace corvan::inventory
