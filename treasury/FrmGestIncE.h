#pragma once
// TFormGestIncE (menu INCASSI): the recording of the collections of the year's collection orders.

#include <QString>

namespace corvan::treasury {

class TFormGestIncE {
public:
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
};

} // namespace corvan::treasury
