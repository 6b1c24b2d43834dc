#pragma once
// TFormDlgBECImp: The petty-cash vouchers of the expenditure form's current commitment.

#include <QString>

namespace corvan::expenditure {

class TFormDlgBECImp {
public:
    static int ShowForm();
};

} // namespace corvan::expenditure
