#pragma once
// The real-estate register as the invoice form opens it, so that maintenance and variations are tied
// to the invoice. The register itself is not built yet: it says so and changes nothing.

#include <QCoreApplication>
#include <QString>

namespace corvan::inventory {

class TFormGestBI {
    Q_DECLARE_TR_FUNCTIONS(corvan::inventory::TFormGestBI)
public:
    // Mode "VISTE", the invoice key, no asset key. Always 2: nothing was changed.
    static int ShowFormFattura(const QString& caption, const QString& user, const QString& mode, const QString& idFatt,
                               const QString& idBene, const QString& rights, bool purchase = true);
};

} // namespace corvan::inventory
