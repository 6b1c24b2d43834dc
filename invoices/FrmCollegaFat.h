#pragma once
// TFormCollegaFat: links purchase or sale invoices to a movement detail. The invoice register is not
// built yet: the dialog says so and links nothing.

#include <QCoreApplication>
#include <QString>

namespace corvan::invoices {

class TFormCollegaFat {
    Q_DECLARE_TR_FUNCTIONS(TFormCollegaFat)
public:
    // The debtor or creditor, the centre, the four revenue and six expenditure keys (empty where the
    // movement has none), the movement kind (2 assessment ... 6 payment order) and the mode.
    static int ShowForm(const QString& idCredDeb, const QString& numCdr, const QString& idAcc, const QString& numDettAcc,
                        const QString& idRev, const QString& numDettRev, const QString& idImp, const QString& numDettImp,
                        const QString& idLiq, const QString& numDettLiq, const QString& idMand, const QString& numDettMand, int kind,
                        const QString& mode);
};

} // namespace corvan::invoices
