#pragma once
// TFormDlgAllegPag: The attachment key and the flag "S"/"N" of a payment-order detail, in and out; 1 on "Conferma".

#include <QString>

namespace corvan::expenditure {

class TFormDlgAllegPag {
public:
    static int ShowForm(QString& idAllegPag, QString& flSommelex);
};

} // namespace corvan::expenditure
