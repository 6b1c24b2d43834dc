/*
 * Passes each message to a single responder and hands its answer back to the caller. ShowMsgDlg
 * packs the request, and CurrentMsgResponder picks the installed responder or, failing that, the
 * console one, which never waits for input.
 */
#include "base/MsgDlg.h"

#include <QCoreApplication>

#include <cstdio>

namespace corvan {

namespace {
class ConsoleResponder final : public IMsgResponder {
public:
    int answer(const MsgRequest& r) override
    {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(r.caption), qUtf8Printable(r.text));
        return DefaultResultForButtons(r.buttons);
    }
};

ConsoleResponder g_console;
IMsgResponder* g_responder = nullptr;
} // namespace

int DefaultResultForButtons(int buttons)
{
    // The order of the tests is the rule: Si with No (mask 3) gives ResultNo, and a mask of 0 or
    // only BtnDettagli falls through to ResultOk.
    if (buttons & BtnAnnulla)
        return ResultCancel;
    if (buttons & BtnNo)
        return ResultNo;
    if (buttons & BtnSi)
        return ResultYes;
    return ResultOk;
}

IMsgResponder* SetMsgResponder(IMsgResponder* responder)
{
    IMsgResponder* old = g_responder;
    // Only the pointer is kept, so a responder must outlive its installation.
    g_responder = responder;
    return old;
}

IMsgResponder* CurrentMsgResponder()
{
    return g_responder ? g_responder : &g_console;
}

int ShowMsgDlg(const QString& caption, const QString& text, int icon, int buttons)
{
    // The framework's own caption is a constant of the source language: shown in the language of
    // the captions now loaded.
    static const char* const FrameworkCaption = QT_TRANSLATE_NOOP("corvan::MsgDlg", "Servizio Finanziario");
    const QString shown = caption == AppMessageCaption ? QCoreApplication::translate("corvan::MsgDlg", FrameworkCaption) : caption;
    return CurrentMsgResponder()->answer(MsgRequest { shown, text, icon, buttons });
}

} // namespace corvan
