#pragma once
// The stored-function call: every write of the program is one call of a stored function of the body's
// schema, by package and name, with an array of texts. An element that is exactly "?" is an output
// slot, filled with what the function returned; every other element is an input, sent trimmed (an
// empty text is null). The function's diagnostics have been shown to the user when the call returns.
//
//     QStringList args { nation, code, GetSessionCode(), "?" };
//     if (CallStoredIns(DMMain->Stored, "PkGestServ", "CPNazione", args))
//         newKey = args[3];

#include <QString>
#include <QStringList>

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

// "PkUtilityCont.fnValidOper" with nine elements: 1 when the budget operation may go on, 2 when it
// must not. Sends the elements as they are and lets exceptions reach the caller.
int CallValidOper(TCVStoredProc& proc, QStringList& args);

// The session code of the current log-in (empty before it); never calls the server.
QString GetSessionCode();
void SetSessionCode(const QString& code);

} // namespace corvan
