#pragma once
// The register of property deeds as the inventory's record editors use it: a municipality's postcode,
// name and province put into three controls. The register itself is not built yet.

#include <QString>

class QWidget;

namespace corvan {
class TDataSet;
}

namespace corvan::inventory {

class TFormAttiPr {
public:
    // Locates `idrCitta` in `cities` (the municipalities' query of the inventory, IDRCITTA) and writes
    // CODCAP, DESCITTA and DESSIGLAPROV into the three controls: as edit texts when `edits` is set, as
    // label captions otherwise; empty texts when the key is not found.
    static void ImpostaDatiCitta(TDataSet* cities, QWidget* postcode, QWidget* name, QWidget* province, const QString& idrCitta,
                                 bool edits);
};

} // namespace corvan::inventory
