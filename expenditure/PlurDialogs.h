#pragma once
// What the multi-year dialogs share: a code edit and its look-up combo that follow each other, the
// next free reference number of the plan, and running a dialog.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QDialog>
#include <QString>
#include <functional>

class QObject;

namespace corvan::expenditure {

// Typing a code moves the combo to its row (or empties it); choosing in the combo writes its code.
// `syncing` is the owner's guard against the two echoing each other.
void MirrorCodeAndCombo(QObject* owner, controls::TCVEdit* edit, controls::TCVDBLookupCombo* combo, bool& syncing);

// The highest reference number stored plus one, as read now (nothing reserves it); "" when it cannot
// be read.
QString NextReferenceNumber(TCVOraSession* session);

// Shows the dialog modally, or hands it to the tests' driver in place of the modal loop: 1 when it
// closed with OK, else 2.
template <class Dialog>
int RunDialog(Dialog& dialog, const std::function<int(Dialog&)>& driver)
{
    const int result = driver ? driver(dialog) : dialog.exec();
    return result == 1 || dialog.result() == 1 ? 1 : 2;
}

} // namespace corvan::expenditure
