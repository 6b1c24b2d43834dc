#pragma once
// The stored-function call: every write of the program is one call of a stored function of the body's
// schema, by package and name, with an array of texts. An element that is exactly "?" is an output
// slot, filled with what the function returned; every other element is an input, sent trimmed (an
// empty text is null). The function's diagnostics have been shown to the user when the call returns.
//
// A form calls through the function's declaration (database/<subsystem>/...Calls.h), by field:
//
//     if (auto out = Call<sf::fnCPNazioneIns>(proc, {.DESNAZIONE = name, .CODISTATNAZ = code}))
//         newKey = out->CHIAVE.text();
//
// The positional CallStoredFunction stays for the few callers whose functions are data (a catalogue
// of prints, the menu's procedures read from the body).

#include "database/engine/Declare.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace corvan {

// The shared call object: the Qt connection of the body's session and the body's user name
// (the schema's owner, "CORVAN021008"). It keeps the name of the last function called.
class TCVStoredProc {
public:
    TCVStoredProc() = default;
    TCVStoredProc(const QString& connectionName, const QString& bodyUser)
        : m_connectionName(connectionName), m_bodyUser(bodyUser) { }

    const QString& connectionName() const { return m_connectionName; }
    void setConnectionName(const QString& name) { m_connectionName = name; }
    const QString& bodyUser() const { return m_bodyUser; }
    void setBodyUser(const QString& user) { m_bodyUser = user; }
    // "PACKAGE.FUNCTION" of the last call.
    const QString& storedProcName() const { return m_storedProcName; }
    void setStoredProcName(const QString& name) { m_storedProcName = name; }
    // What the last call that succeeded without a warning or question said of its work in LWARNING
    // (a booking's records read and booked); empty otherwise.
    const QString& lastNote() const { return m_lastNote; }
    void setLastNote(const QString& note) { m_lastNote = note; }

private:
    QString m_connectionName;
    QString m_bodyUser;
    QString m_storedProcName;
    QString m_lastNote;
};

// True when the call succeeded (Result 1 or more; after a question, only when answered Si).
bool CallStoredFunction(TCVStoredProc& proc, const QString& package, const QString& function, QStringList& args);
bool CallStoredFunction(TCVStoredProc* proc, const QString& package, const QString& function, QStringList& args);

// The same on "fn" + entity + "Ins" / "Upd" / "Del".
bool CallStoredIns(TCVStoredProc& proc, const QString& package, const QString& entity, QStringList& args);
bool CallStoredUpd(TCVStoredProc& proc, const QString& package, const QString& entity, QStringList& args);
bool CallStoredDel(TCVStoredProc& proc, const QString& package, const QString& entity, QStringList& args);

// The session code of the current log-in (empty before it); never calls the server.
QString GetSessionCode();
void SetSessionCode(const QString& code);

// A call made from a declaration and not yet run: its function and its wire arguments (the session
// code in its place, "?" in each output's).
class TStoredCall
{
public:
    TStoredCall() = default;
    TStoredCall(const sf::Declared& fn, QStringList args)
        : m_fn(&fn)
        , m_args(std::move(args))
    {
    }
    // Arguments of no declaration: the call of a form that still names its entity by text.
    explicit TStoredCall(QStringList args)
        : m_args(std::move(args))
    {
    }
    template <class Fn> static TStoredCall of(const typename Fn::In& in)
    {
        return TStoredCall(Fn::fn, sf::WireArgs<Fn>(in, GetSessionCode()));
    }

    const sf::Declared* function() const { return m_fn; }
    bool is(const sf::Declared& fn) const { return m_fn == &fn; }
    // The arguments; after the call, the outputs in their slots.
    QStringList& args() { return m_args; }
    const QStringList& args() const { return m_args; }
    // The outputs after the call, when it was a call of Fn.
    template <class Fn> std::optional<typename Fn::Out> outputs() const
    {
        if (!is(Fn::fn))
            return std::nullopt;
        return sf::ReadOutputs<Fn>(m_args);
    }

private:
    const sf::Declared* m_fn = nullptr;
    QStringList m_args;
};

// Runs a prepared call as CallStoredFunction does (the same messages); false when it did not succeed
// or names no function.
bool CallStored(TCVStoredProc& proc, TStoredCall& call);
bool CallStored(TCVStoredProc* proc, TStoredCall& call);

// The call of a declared function: its outputs when it succeeded (after a question, only when
// answered Si), nothing otherwise, its diagnostics shown.
template <class Fn> std::optional<typename Fn::Out> Call(TCVStoredProc& proc, const typename Fn::In& in)
{
    TStoredCall call = TStoredCall::of<Fn>(in);
    if (!CallStored(proc, call))
        return std::nullopt;
    return sf::ReadOutputs<Fn>(call.args());
}
template <class Fn> std::optional<typename Fn::Out> Call(TCVStoredProc* proc, const typename Fn::In& in)
{
    TStoredCall call = TStoredCall::of<Fn>(in);
    if (!CallStored(proc, call))
        return std::nullopt;
    return sf::ReadOutputs<Fn>(call.args());
}

// "PkUtilityCont.fnValidOper" with nine elements: 1 when the budget operation may go on, 2 when it
// must not. Sends the elements as they are and lets exceptions reach the caller.
int CallValidOper(TCVStoredProc& proc, QStringList& args);

} // namespace corvan
