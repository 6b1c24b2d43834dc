#pragma once
// TFormGestBeniImmat: the register of the intangible and financial assets, one kind at a time: titles,
// participations and bonds with their detail rows (0), debts and credits with their instalments (1),
// goods deposited by third parties (2). The list page finds a kind's assets by subject and search
// fields; the record page shows one ("RICERCA"), enters a new one ("INSERIMENTO") or changes one under
// its lock ("MODIFICA"). Every write is a stored function of "pkInventImmat".

#include "core/table/Permissions.h"
#include "inventory/common/RegisterFrame.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace corvan::creditors {
class TFramCredDeb;
}

namespace corvan::inventory {

class TFormGestBeniImmat : public TRegister<TFormGestBeniImmat> {
    Q_OBJECT
public:
    // ShowForm is the menu's entry ("INVBIMMAT").
    TFormGestBeniImmat(const QString& caption, const QString& user, const QString& rights, QWidget* parent = nullptr);
    ~TFormGestBeniImmat() override;

    // The dialog of a detail row (kind 0) or an instalment (kind 1) in a mode on the record's key: its
    // modal result (1 saved). Set by the dialogs' folder.
    using DetailDialog = std::function<int(int kind, const QString& mode, const QString& key)>;
    static void SetDetailDialog(DetailDialog dialog);

    TDMImmateriali* DM() const { return m_dm.get(); }
    int Kind() const { return m_kind; }
    // The kind's main query.
    TCVOraQuery* Main() const;

    void ImpostaGestione(int kind);
    // The requested mode when the rights and the lock allow it; false leaves the mode as it was.
    bool ImpostaModo(const QString& mode);
    void ApplicaAlbero();
    // The tree of deposited goods on its tab: 0 depositors, 1 categories and their classes.
    void MostraAlberoBeniDepos(int tab);
    void ApplicaRicerca();
    void Ricerche() override;
    void Inserimento() override;
    void Modifica() override;
    void Cancella() override;
    void Abbandona() override;
    bool Conferma() override;
    void CalcolaProgressivo();
    // The buttons under the detail grid: "INSERIMENTO", "MODIFICA" or "CANCELLA".
    void Dettaglio(const QString& action);
    // The kind's current row on its record page; false when it is not there.
    bool CaricaRecord();

    QComboBox* CBGestione = nullptr;
    QStackedWidget *Pages = nullptr, *PCRicImmateriali = nullptr;
    QTreeWidget* Trees[3] = {};
    // kind 2 also by category and class, on the tab "Classificazione"
    QTabWidget* TabsBeniDepos = nullptr;
    QTreeWidget* DBTreeClassBD = nullptr;
    controls::TCVwwDBGrid* Grids[3] = {};
    QPushButton* BtnViewAll[3] = {};
    controls::TCVEdit* EdtProgRic[3] = {};
    controls::TCVRadioGroup *RGStatoRicTPO = nullptr, *GbStatoDebCred = nullptr, *RGDebCredRic = nullptr;
    QPushButton* BtnApplicaRicerca = nullptr;
    // the record pages: what kinds 0 and 1 share, by kind
    controls::TCVEdit* EdtProgInv[3] = {};
    QPushButton* BtnProgInv[3] = {};
    controls::TCVEdit* EdtCodStato[2] = {};
    QLabel* LblCodStato[2] = {};
    QCheckBox* ChkBenePred[2] = {};
    controls::TCVDBDateTime *EdtDtaProv[2] = {}, *EdtDtaRilev[2] = {}, *EdtDtaCess[2] = {};
    controls::TCVMemo *MDescr[3] = {}, *MNote[3] = {};
    creditors::TFramCredDeb* FramCredDeb[3] = {};
    controls::TCVCurrencyEdit* EdtImporto[3] = {};
    controls::TCVEdit* EdtCollConEc[2] = {};
    QPushButton* LkCollConEc[2] = {};
    QLabel *LMastro[2] = {}, *LConto[2] = {};
    controls::TCVwwDBGrid* DetailGrid[2] = {};
    QPushButton *BtnDettIns[2] = {}, *BtnDettUpd[2] = {}, *BtnDettDel[2] = {};
    // kind 0
    controls::TCVDBLookupCombo* CBTipoBeneTPO = nullptr;
    QSpinBox* EdtQuantitaTPO = nullptr;
    // kind 1
    controls::TCVRadioGroup* RGDebCred = nullptr;
    controls::TCVDBLookupCombo* CbNaturaBene = nullptr;
    controls::TCVMemo* EdtModPagRisc = nullptr;
    controls::TCVEdit* EdtIdAttoPrDebCred = nullptr;
    // a deed: the link label, the memo that describes it and its clear button; kind 1, then deposit and return of kind 2
    struct Deed {
        controls::TCVEdit* key = nullptr;
        QPushButton* link = nullptr;
        controls::TCVMemo* memo = nullptr;
        QPushButton* clear = nullptr;
    };
    Deed AttoDebCred, AttoDep, AttoRes;
    // a delivery report of kind 2: number, type and date shown beside its link
    struct Report {
        controls::TCVEdit* key = nullptr;
        QPushButton* link = nullptr;
        QLabel *number = nullptr, *type = nullptr, *date = nullptr;
        QPushButton* clear = nullptr;
    };
    Report VerbDep, VerbRes;
    // kind 2
    controls::TCVMemo* MScopo = nullptr;
    controls::TCVEdit *EdtCategoria = nullptr, *EdtClasse = nullptr, *EdtIdAttoProprDep = nullptr, *EdtIdAttoPropRest = nullptr,
                      *EdtIdVerbDep = nullptr, *EdtIdVerbRest = nullptr;
    controls::TCVDBLookupCombo *EdtLkpCategoria = nullptr, *EdtLkpClasse = nullptr;
    QPushButton *LkCategoria = nullptr, *LkClasse = nullptr;
    controls::TCVDBDateTime *EdtDtaDep = nullptr, *EdtDtaRest = nullptr;
    controls::TCVCurrencyEdit* EdtImpValRest = nullptr;

protected:
    void retranslateUi() override;
    TCVOraQuery* navigationList() const override { return Main(); }
    void followList() override { CaricaRecord(); }
    void afterMove() override { abilita(); }

private:
    void buildList();
    void buildRecords();
    void abilita();
    void svuota();
    void mostraStato(int kind, const QString& code);
    void fillTree();
    void fillClassTree();
    void buildLinks(int kind, QWidget* group, QFormLayout* form);
    void cercaClasse();
    bool blocca();
    bool call(const char* function, QStringList& args);
    QString entity() const;
    QString key() const;
    QString currentKey() const;
    QStringList valori() const;
    bool controlli();
    bool chiediAbbandono() override;

    int m_kind = 0;
    QString m_inserted[3]; // the key the last insert of each kind returned
    bool m_syncing = false;
    std::unique_ptr<TDMImmateriali> m_dm;
};

void RegisterIntangibleAssetsForms();

} // namespace corvan::inventory
