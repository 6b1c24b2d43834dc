#pragma once
// The movable-assets register as the invoice form opens it: preparing an asset from a purchase
// invoice, recording disposals by a sale invoice, the register tied to an invoice. The register
// itself is not built yet: each says so and changes nothing.

#include "inventory/assets/FrmDlgBM.h"
#include "inventory/assets/FrmDlgCessBM.h"

#include <QCoreApplication>
#include <QString>

namespace corvan::inventory {

class TFormGestBM {
    Q_DECLARE_TR_FUNCTIONS(corvan::inventory::TFormGestBM)
public:
    // The register on the invoice's assets; mode "INSERIMENTO", "MODIFICA" or "VISTE"; the asset
    // key is empty for a new asset or for "VISTE". Always 2: nothing was changed.
    static int ShowFormFattura(const QString& caption, const QString& user, const QString& mode, const QString& idFatt,
                               const QString& idBeneMobile, const QString& rights, bool purchase = true);
    // Whether the register's tables are there to be read.
    static bool Available() { return true; }
};

} // namespace corvan::inventory
