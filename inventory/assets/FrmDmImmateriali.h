#pragma once
// TDMImmateriali: the queries of the intangible and financial assets: titles, participations and bonds
// with their detail rows, debts and credits with their instalments, goods deposited by third parties,
// the natures of goods, the subjects of each kind and the next free inventory numbers. The look-ups it
// shares with the movable assets (economic links, categories, classes, delivery reports, deeds) are
// those of the inventory's modules, which it holds. It only reads: the writes are stored functions.

#include <QObject>
#include <QString>
#include <memory>
#include "core/data/DataFwd.h"

namespace corvan::inventory {

class TDMInventario;
class TDMVwPatrimonio;

class TDMImmateriali : public QObject {
    Q_OBJECT
public:
    explicit TDMImmateriali(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMImmateriali() override;
    // The instance alive, null when none.
    static TDMImmateriali* instance();
    TCVOraSession* Session() const { return m_session; }

    // The kinds of the register: 0 titles, participations and bonds; 1 debts and credits; 2 deposited goods.
    enum Kind { KindTitoli = 0, KindDebCred = 1, KindBeniDepos = 2 };
    // The next free inventory number of a kind: the highest of any state plus one, 1 on an empty table.
    // Nothing is reserved.
    QString ProssimoProgressivo(int kind) const;
    void CloseAll();

    TCVOraQuery *PiNatBene = nullptr, *PITipiBene = nullptr, *PiTitPartObb = nullptr, *PiTitPartObbDett = nullptr, *PiDebCred = nullptr,
                *PiDebCredRate = nullptr, *PiBeniDepos = nullptr, *CICredDebTPO = nullptr, *CICredDebDC = nullptr,
                *CICredDebBeniDep = nullptr, *QMaxProgInvTPO = nullptr, *QMaxProgInvDC = nullptr, *QMaxProgInvBD = nullptr;
    TDataSource *DSNatBene = nullptr, *DSTipiBene = nullptr, *DsTitPartObb = nullptr, *DSTitPartObbDett = nullptr, *DsDebCred = nullptr,
                *DSDebCredRate = nullptr, *DsBeniDepos = nullptr, *DSCredDebTPO = nullptr, *DsCredDebDC = nullptr, *DSCredDebBeniDep = nullptr;
    // the shared look-ups
    TCVOraQuery *PIBMSpecie = nullptr, *PIAttiPr = nullptr, *PICategorie = nullptr, *PIClassi = nullptr, *PIVerbali = nullptr;
    TDataSource *DSBMSpecie = nullptr, *DSAttiPr = nullptr, *DSCategorie = nullptr, *DSClassi = nullptr, *DSVerbali = nullptr;

private:
    TCVOraSession* m_session;
    std::unique_ptr<TDMInventario> m_inv;
    std::unique_ptr<TDMVwPatrimonio> m_deeds;
};

} // namespace corvan::inventory
