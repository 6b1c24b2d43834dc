#pragma once
// TDMVwInventario: the movable-assets register's tree of categories and classes in use, its list of
// assets and the parties that are custodians.

#include <QObject>
#include "core/data/DataFwd.h"

namespace corvan::inventory {

class TDMVwInventario : public QObject {
    Q_OBJECT
public:
    explicit TDMVwInventario(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMVwInventario() override;
    static TDMVwInventario* instance();

    // The register's list without its order and search conditions.
    static QString ListSql();

    TCVOraQuery *PICategorie = nullptr, *PIClassi = nullptr, *PIBeniMobili = nullptr, *PIConsegnatari = nullptr;
    TDataSource *DSCategorie = nullptr, *DSClassi = nullptr, *DSBeniMobili = nullptr, *DSConsegnatari = nullptr;
};

} // namespace corvan::inventory
