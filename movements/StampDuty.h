#pragma once
// The stamp-duty modes (bollo) of payment and collection orders: the one-letter codes, the captions
// under which the forms show them and the options that give the mode new orders start with. Every
// form that shows or chooses a mode reads this one table.

#include "core/data/DataFwd.h"

#include <QString>
#include <QStringList>

namespace corvan::movements {

// Which wording a form uses: the mode label of the confirmation dialog and the wizards, the items of
// the stamp-duty dialog, or the caption shown on an existing payment order.
enum class StampCaption { ModeLabel, DialogItem, PaymentOrder };

// The codes in the order of the table; the first is the empty text ("no stamp duty").
QStringList StampDutyCodes();
// The translated captions of one wording, in the order of the codes.
QStringList StampDutyCaptions(StampCaption wording);
// The caption of a code (compared without regard to case or blanks); false for a code outside the
// table, `caption` then untouched.
bool StampDutyCaption(const QString& code, StampCaption wording, QString& caption);
// The caption on an existing payment order: "Nessun Bollo" for any code outside the table.
QString PaymentOrderStampCaption(const QString& code);

// The default mode of new orders: option MODBOLLOREV for collection orders ("E"), MODBOLLOMAND
// otherwise. `found` says whether the option row exists; a missing row gives the empty mode.
QString DefaultStampDuty(TCVOraSession* session, const QString& side, bool* found = nullptr);

} // namespace corvan::movements
