#pragma once
// TFormDlgImpBEc: Commitment picker: edit flag ("N" allows changes), mode "B" or "L", the chosen IDIMP out; the modal result.

#include <QString>

namespace corvan::expenditure {

class TFormDlgImpBEc {
public:
    static int ShowForm(const QString& editFlag, const QString& mode, QString& idImp);
};

} // namespace corvan::expenditure
