#pragma once
// The command dispatcher: the main window hands it a leaf's command code, description and rights;
// it builds the caption and the arguments the command table gives for the code and calls the open
// procedure that its subsystem registered. The core never includes a subsystem's headers: each
// subsystem registers its procedures at start-up, e.g.
//
//     corvan::CommandDispatcher::instance().RegisterShowForm(
//         "TFormGestSpesa.ShowForm", [](const corvan::ShowFormArgs& a) {
//             return QVariant(TFormGestSpesa::ShowForm(a.caption, a.user, a.rights,
//                                                      a.constants.value(0).toInt(), ...));
//         });

#include "core/menu/CommandTable.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace corvan {

// The arguments of one call of an open procedure.
struct ShowFormArgs {
    QString code;      // the command code that opened it
    QString procedure; // its open procedure
    CommandArgs shape = CommandArgs::Plain;
    QString caption;
    // The user name; for Kind the kind letter and for Filter the filter text, which go in its place.
    QString user;
    QString rights;        // positions 2 to 20 of PERMESSI; empty unless shape is Rights
    QVariantList constants; // the table's constants, integers as int, letters as QString
    QString workDate;      // "dd/mm/yyyy", only with PassesWorkDate
    bool hasWorkDate = false;

    // The positional arguments exactly as the procedure takes them (empty for None).
    QVariantList tuple() const;
};

// What an open procedure returns: anything the caller may need afterwards (the options form returns
// true when it changed something); usually an invalid QVariant.
using ShowFormProc = std::function<QVariant(const ShowFormArgs& args)>;

// A dialog that a form of another subsystem opens by name only to show it: its in and out values in
// `io` (texts, numbers, data sets as QObject pointers), its modal result back.
using DialogProc = std::function<int(QVariantList& io)>;

// What the dispatcher needs of the main window.
struct DispatchContext {
    QString bodyTypeText; // current-language text of the body's type ("COMUNE DI")
    QString bodyNameText; // current-language text of the body's name
    QString userName;     // DESUTENTE of the logged-in user
    QString userType;     // TIPUTENTE of the logged-in user
    QString workDate;     // the working date as shown, "dd/mm/yyyy"
};

enum class DispatchOutcome {
    NotInTable,    // nothing happens, no message
    NotAllowed,    // an administrators' command for another user type: a message, nothing opened
    NotRegistered, // the form is not available yet: a message, nothing opened
    Opened,        // the procedure ran and returned
};

struct DispatchResult {
    DispatchOutcome outcome = DispatchOutcome::NotInTable;
    const CommandEntry* entry = nullptr;
    QVariant result; // the procedure's answer when Opened
};

class CommandDispatcher {
public:
    CommandDispatcher() = default;
    CommandDispatcher(const CommandDispatcher&) = delete;
    CommandDispatcher& operator=(const CommandDispatcher&) = delete;

    // The one dispatcher of the program, where the subsystems register.
    static CommandDispatcher& instance();

    // Registers the procedure for every code that the table assigns to it, or one the main window
    // calls itself (IsWindowProcedure). Returns false (and registers nothing) for any other name, or
    // when the callable is empty.
    bool RegisterShowForm(const QString& procedure, ShowFormProc proc);
    // Registers a procedure for one code only; it wins over one registered by procedure name.
    // Returns false when the code is not in the table.
    bool RegisterCommand(const QString& code, ShowFormProc proc);
    void Unregister(const QString& procedureOrCode);
    void Clear();

    // What is registered, to be put back as it was (the test harness, between tests).
    struct Registrations {
        QHash<QString, ShowFormProc> byProcedure, byCode;
        QHash<QString, DialogProc> dialogs;
    };
    Registrations Saved() const { return {m_byProcedure, m_byCode, m_dialogs}; }

    // Registers the dialog of that name, in place of one registered before; an empty callable removes it.
    void RegisterDialog(const QString& name, DialogProc proc);
    bool IsDialogRegistered(const QString& name) const { return m_dialogs.contains(name); }
    // Opens the dialog of that name over `io`; 0 (nothing shown) when none is registered.
    int CallDialog(const QString& name, QVariantList& io) const;
    void Restore(Registrations saved);

    // True when the code is in the table and a procedure is registered for it.
    bool IsAvailable(const QString& code) const;
    // True when a procedure of that name is registered.
    bool IsProcedureRegistered(const QString& procedure) const;
    // Runs a registered procedure by name with the arguments given (the main window's own calls);
    // an invalid QVariant when none is registered. An exception of the procedure passes to the caller.
    QVariant CallProcedure(const QString& procedure, const ShowFormArgs& args) const;
    // Codes of the table without a registered procedure, in table order.
    QStringList MissingCodes() const;

    // The caption the procedure of a code receives.
    static QString BuildCaption(const CommandEntry& entry, const QString& description, const DispatchContext& context);
    // The arguments of a code for a leaf (description: DESMENUFOGLIA, permessi: the leaf's PERMESSI).
    static ShowFormArgs BuildArguments(const CommandEntry& entry, const QString& description, const QString& permessi,
                                       const DispatchContext& context);

    // Runs the command of a leaf. A code missing from the table does nothing; a code whose procedure
    // is not registered shows "Funzione non ancora disponibile: " and the description, and opens
    // nothing. An exception of the procedure passes to the caller.
    DispatchResult Dispatch(const QString& code, const QString& description, const QString& permessi,
                            const DispatchContext& context) const;

private:
    ShowFormProc find(const CommandEntry& entry) const;

    QHash<QString, ShowFormProc> m_byProcedure;
    QHash<QString, ShowFormProc> m_byCode;
    QHash<QString, DialogProc> m_dialogs;
};

// The message of a command whose form is not available.
QString CommandNotAvailableText(const QString& description);
// The message of a menu command whose code the program does not know.
QString CommandUnknownText(const QString& description, const QString& code);

} // namespace corvan
