#pragma once
// What the inventory's records show of another register without opening it: a municipality's
// postcode, name and province, and a deed's description.

#include "core/data/DataFwd.h"

#include <QString>

class QWidget;

namespace corvan::inventory {

// Locates `idrCitta` in `cities` (the municipalities' query of the inventory, IDRCITTA) and writes
// CODCAP, DESCITTA and DESSIGLAPROV into the three controls: as edit texts when `edits` is set, as
// label captions otherwise; empty texts when the key is not found.
void ImpostaDatiCitta(TDataSet* cities, QWidget* postcode, QWidget* name, QWidget* province, const QString& idrCitta, bool edits);

// A deed as an asset's card names it from its values already read (date and texts as shown): "N° "
// number " del " date " Tipo : " type " Oggetto : " subject, in the session's language.
QString DescriviAtto(const QString& number, const QString& date, const QString& type, const QString& subject);

} // namespace corvan::inventory
