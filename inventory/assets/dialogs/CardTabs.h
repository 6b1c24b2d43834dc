#pragma once
// TCardTabs: the lists that hang on a movable asset, one tab each, under the register's card: the
// grid, its footer totals, "Inserimento", "Modifica" and "Cancella" through the card dialogs under
// the row's lock, what each re-reads, the disposal that may close the open periods, the variation made
// from an extraordinary maintenance and the calculations of both depreciation plans.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "inventory/assets/FrmGestBM.h"

#include <QString>
#include <vector>

class QLabel;
class QPushButton;

namespace corvan::inventory::dialogs {

class TCardTabs : public TCardSatellites {
    Q_OBJECT
public:
    TCardTabs(TFormGestBM& form, QWidget* parent);

    // The tabs' lists, in the order of the tabs.
    enum List { Provenienza, Cessazione, Localizzazione, Consegnatari, AmmBene, AmmContributi, ManutOrd, ManutStr, Variazioni, Contributi, Assicurazioni };

    void Apri(const QString& key) override;
    void Chiudi() override;
    void Abilita() override;

    // The commands of a list's buttons; false when nothing changed.
    bool Inserimento(List list);
    bool Modifica(List list);
    bool Cancella(List list);
    bool CreaVariazione();
    // "Calcolo Piano Rate Costanti" / "Variabili" of the asset's plan or of the contributions' one.
    bool CalcoloPiano(List list, bool constant);

    TCVOraQuery* Query(List list) const;
    controls::TCVwwDBGrid* Grid(List list) const { return m_tabs.at(list).grid; }
    QPushButton* Button(List list, int which) const { return m_tabs.at(list).buttons[which]; }
    // The footer of a list, as shown ("0,00" for an empty list); empty for a list without one.
    QString Footer(List list, int which = 0) const;
    // The grid of the rows under a list's current row (the details of an ordinary maintenance, the
    // delivery reports of a custodian); null for the other lists.
    controls::TCVwwDBGrid* DetailGrid(List list) const { return m_tabs.at(list).detail; }
    // The cost of the current ordinary maintenance's details, as shown.
    QString DetailFooter() const;
    // "Stampa verbali": the delivery-report print on the current custodian's current report.
    void StampaVerbali();
    QLabel* TotDettManutOrd = nullptr;
    QPushButton* BtnStampaVerbali = nullptr;
    QPushButton *BtnCreaVariazione = nullptr, *BtnCalcCostBene = nullptr, *BtnCalcVarBene = nullptr, *BtnCalcCostContr = nullptr,
                *BtnCalcVarContr = nullptr;

    // Registers the factory with the register.
    static void Register();

private:
    struct Tab {
        controls::TCVwwDBGrid* grid = nullptr;
        controls::TCVwwDBGrid* detail = nullptr;
        QPushButton* buttons[3] = { nullptr, nullptr, nullptr };
        std::vector<QLabel*> footers;
    };
    int open(List list, const QString& mode);
    bool lockRow(List list);
    void reRead(List list);
    void afterChange(List list, const QString& mode, int result);
    void footers(List list);
    void detailFooter();
    void openDetails();
    void disposalFollowUp(const QString& date);

    TFormGestBM& m_form;
    std::vector<Tab> m_tabs;
    QString m_key;
    QString m_disposalDate; // the date the disposal dialog handed back
};

} // namespace corvan::inventory::dialogs
