#pragma once
// What the asset registers (movable, intangible, real estate) share around their pages: the command
// row (the register's own commands, then the moves through the list and the exit) and the status bar
// of rights, user and mode.

#include "core/controls/Captions.h"
#include "core/controls/ControlsFwd.h"

#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace corvan::inventory {

struct RegisterCommand {
    QPushButton*& button;
    const char* name;
    const char* caption; // QT_TR_NOOP in the register's own context
};

// The row: `commands`, a stretch, then `moves`; the captions are translated by the register's tr.
QHBoxLayout* RegisterCommandRow(QWidget* owner, TrFunction tr, std::initializer_list<RegisterCommand> commands,
                                std::initializer_list<RegisterCommand> moves);

// "Autorizzazione" and "Utente" of 200 and the mode's panel "Stato" of 120, with the rights on their
// colour and "UTENTE :  " and the user.
controls::TCVStatusBar* RegisterStatusBar(QWidget* owner, const QString& rights, const QString& user);

} // namespace corvan::inventory
