#pragma once
// TFormDlgDettOrd: One purchase order of a commitment detail with its lines; mode "INSERIMENTO" or "MODIFICA".

#include <QString>

namespace corvan::expenditure {

class TFormDlgDettOrd {
public:
    static int ShowForm(const QString& idImp, const QString& numDettImp, const QString& mode);
};

} // namespace corvan::expenditure
