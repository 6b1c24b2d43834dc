#pragma once
// The status bar of the pact's forms: the rights, the user and the mode.

#include "core/controls/CVStatusBar.h"

namespace corvan::final_accounts::pact {

inline controls::TCVStatusBar* MakeStatusInfo(QWidget* parent)
{
    auto* bar = new controls::TCVStatusBar(parent);
    bar->setObjectName(QStringLiteral("StatusInfo"));
    for (const char* panel : {"Autorizzazione", "Utente", "Stato"})
        bar->AddPanel(QString::fromLatin1(panel));
    return bar;
}

} // namespace corvan::final_accounts::pact
