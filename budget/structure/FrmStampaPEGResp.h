#pragma once
// TFormStampaPEGResp: the management plan of a year printed by responsibility centre or by manager,
// from rows the server prepares for this session.

#include <QString>

namespace corvan::budget {

class TFormStampaPEGResp {
public:
    // ownTabBase: create TDMTabBase for the form and free it after (the menu); else use the caller's.
    static void ShowForm(const QString& caption, const QString& user, bool ownTabBase);
};

} // namespace corvan::budget
