#pragma once
// TFormGestPagS (menu PAGAMENTI): the recording of the payments of the year's payment orders.

#include <QString>

namespace corvan::treasury {

class TFormGestPagS {
public:
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
};

} // namespace corvan::treasury
