#pragma once
// TReg: the journal entry the journal forms work on, as text, shared by the management form and the
// entry wizard.

#include <QString>

namespace corvan {
class TDataSet;
}

namespace corvan::economic {

struct TReg {
    QString IdPrimaNota, Eser, NumReg, DataReg; // DataReg "dd/mm/yyyy"
    QString IdFaseBilFin, DesFaseBilFin, IdCapitolo;
    QString DtaIni, DtaFin; // "dd/mm/yyyy" or empty
    QString Tipo;           // "Normale", "Rateo", "Risconto"
    QString TmsLock;

    // From the current row of a list of entries (CEPrimaNotaMov).
    static TReg FromRow(const TDataSet* entries);
};

// "Normale" for "0", "Rateo" for "1", "Risconto" otherwise, and back ("Normale" 0, "Rateo" 1, any other 2).
QString TypeName(const QString& flag);
QString TypeFlag(const QString& name);

} // namespace corvan::economic
