#pragma once
// The one message box of the program. Every message, warning, error and question goes through
// ShowMsgDlg; who answers it is a responder: the modal box on screen, a console in the command-line
// tools, or a scripted responder in tests (which never block).

#include <QString>
#include <functional>

namespace corvan {

enum MsgIcon : int { IconInfo = 0, IconWarning = 1, IconError = 2, IconDel = 3, IconNone = 4, IconException = 5 };

enum MsgButton : int { BtnSi = 1, BtnNo = 2, BtnAnnulla = 4, BtnOk = 8, BtnDettagli = 16 };

enum MsgResult : int { ResultOk = 1, ResultCancel = 2, ResultYes = 6, ResultNo = 7 };

// The caption of the stored-function call's boxes and of most framework messages.
inline const QString AppMessageCaption = QStringLiteral("Servizio Finanziario");

struct MsgRequest {
    QString caption;
    QString text; // as the caller gave it (may hold several language versions)
    int icon = IconInfo;
    int buttons = BtnOk;
};

class IMsgResponder {
public:
    virtual ~IMsgResponder() = default;
    virtual int answer(const MsgRequest& request) = 0;
};

// Shows the box through the current responder and returns the result of the button chosen.
int ShowMsgDlg(const QString& caption, const QString& text, int icon, int buttons);

// Installs a responder (not owned) and returns the previous one. nullptr restores the default,
// which writes the box to standard error and answers as Enter would (the first button in tab
// order: Annulla, No, Si, Ok).
IMsgResponder* SetMsgResponder(IMsgResponder* responder);
IMsgResponder* CurrentMsgResponder();

// The result that Enter gives for a button mask (the focus starts on the first visible button in
// the tab order Annulla, No, Si, Ok).
int DefaultResultForButtons(int buttons);

} // namespace corvan
