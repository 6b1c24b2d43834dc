#pragma once
// TFormDlgDettManRit: The withholdings of one payment-order detail; always 1.

#include <QString>

namespace corvan::expenditure {

class TFormDlgDettManRit {
public:
    static int ShowForm(const QString& idMand, const QString& numDettMand);
};

} // namespace corvan::expenditure
