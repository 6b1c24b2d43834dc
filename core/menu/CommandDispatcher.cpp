/*
 * Finds the form for a menu command and calls it with the arguments its table entry asks for.
 * Forms register by procedure or by command code; Dispatch looks up the entry, checks the right to
 * run it, picks the form and hands it what BuildArguments made. The registrations live in one
 * object shared by the whole program, so whoever adds a temporary one has to remove it. Dialogs
 * are kept apart, under names of their own.
 */
#include "core/menu/CommandDispatcher.h"

#include "base/MsgDlg.h"

#include <QCoreApplication>

namespace corvan {

namespace {
// The description field of a leaf holds at most this many characters.
constexpr int DescriptionLength = 50;
} // namespace

// Flattens the arguments into the positional list of each shape; the order is part of the
// contract. Rights gives caption, user, rights, then the constants, and the work date last if
// there is one.
QVariantList ShowFormArgs::tuple() const
{
    QVariantList t;
    switch (shape) {
    case CommandArgs::None:
        return t;
    case CommandArgs::Kind:
    case CommandArgs::Filter:
        t << caption << user;
        return t;
    case CommandArgs::Plain:
        t << caption << user;
        t += constants;
        return t;
    case CommandArgs::Rights:
        t << caption << user << rights;
        t += constants;
        if (hasWorkDate)
            t << workDate;
        return t;
    }
    return t;
}

CommandDispatcher& CommandDispatcher::instance()
{
    static CommandDispatcher dispatcher;
    return dispatcher;
}

// Accepts only procedures the program knows, so a misspelt name is refused with false. A second
// registration replaces the first.
bool CommandDispatcher::RegisterShowForm(const QString& procedure, ShowFormProc proc)
{
    if (!proc || !(IsKnownProcedure(procedure) || IsWindowProcedure(procedure)))
        return false;
    m_byProcedure.insert(procedure, std::move(proc));
    return true;
}

bool CommandDispatcher::RegisterCommand(const QString& code, ShowFormProc proc)
{
    if (!proc || !FindCommand(code))
        return false;
    m_byCode.insert(code, std::move(proc));
    return true;
}

// The name is removed from both maps, as the caller does not say which kind it is.
void CommandDispatcher::Unregister(const QString& procedureOrCode)
{
    m_byProcedure.remove(procedureOrCode);
    m_byCode.remove(procedureOrCode);
}

void CommandDispatcher::Clear()
{
    m_byProcedure.clear();
    m_byCode.clear();
    m_dialogs.clear();
}

// An empty function removes the dialog.
void CommandDispatcher::RegisterDialog(const QString& name, DialogProc proc)
{
    if (proc)
        m_dialogs.insert(name, std::move(proc));
    else
        m_dialogs.remove(name);
}

// Returns 0 if no dialog has this name; io is then left unchanged.
int CommandDispatcher::CallDialog(const QString& name, QVariantList& io) const
{
    const auto it = m_dialogs.constFind(name);
    return it == m_dialogs.constEnd() ? 0 : (*it)(io);
}

// Replaces all three maps at once; registrations made since the saved state are lost.
void CommandDispatcher::Restore(Registrations saved)
{
    m_byProcedure = std::move(saved.byProcedure);
    m_byCode = std::move(saved.byCode);
    m_dialogs = std::move(saved.dialogs);
}

// A registration by code wins over one by procedure, so a single command can be overridden while
// others sharing the procedure keep theirs. Empty when neither exists.
ShowFormProc CommandDispatcher::find(const CommandEntry& entry) const
{
    auto c = m_byCode.constFind(entry.code);
    if (c != m_byCode.constEnd())
        return c.value();
    return m_byProcedure.value(entry.procedure);
}

bool CommandDispatcher::IsAvailable(const QString& code) const
{
    const CommandEntry* e = FindCommand(code);
    return e && bool(find(*e));
}

bool CommandDispatcher::IsProcedureRegistered(const QString& procedure) const
{
    return bool(m_byProcedure.value(procedure));
}

// Looks only at procedures, not at codes, and gives an invalid QVariant if none is registered.
QVariant CommandDispatcher::CallProcedure(const QString& procedure, const ShowFormArgs& args) const
{
    const ShowFormProc proc = m_byProcedure.value(procedure);
    if (!proc)
        return {};
    // Works on a copy so that the form sees the right procedure name without the caller's
    // arguments being changed.
    ShowFormArgs a = args;
    a.procedure = procedure;
    return proc(a);
}

QStringList CommandDispatcher::MissingCodes() const
{
    QStringList codes;
    for (const CommandEntry& e : CommandTable())
        if (!find(e))
            codes << e.code;
    return codes;
}

QString CommandDispatcher::BuildCaption(const CommandEntry& entry, const QString& description,
                                        const DispatchContext& context)
{
    // Cut before the prefix is added, so the 50 characters count for the description alone.
    const QString desc = description.left(DescriptionLength);
    if (entry.has(CommandFlag::CaptionIsDescription))
        return desc;
    return context.bodyTypeText + QLatin1Char(' ') + context.bodyNameText + QStringLiteral(" - ") + desc;
}

ShowFormArgs CommandDispatcher::BuildArguments(const CommandEntry& entry, const QString& description,
                                               const QString& permessi, const DispatchContext& context)
{
    ShowFormArgs a;
    a.code = entry.code;
    a.procedure = entry.procedure;
    a.shape = entry.args;
    // A form without arguments gets neither caption nor user.
    if (entry.args == CommandArgs::None)
        return a;
    a.caption = BuildCaption(entry, description, context);
    switch (entry.args) {
    case CommandArgs::Kind:
    case CommandArgs::Filter:
        // These shapes carry a fixed value of the entry in the user's place.
        a.user = entry.userReplacement;
        break;
    case CommandArgs::Plain:
        a.user = context.userName;
        a.constants = entry.constants;
        break;
    case CommandArgs::Rights:
        a.user = context.userName;
        // The first character is the access flag; the procedures get the rest.
        a.rights = permessi.mid(1);
        a.constants = entry.constants;
        if (entry.has(CommandFlag::PassesWorkDate)) {
            a.hasWorkDate = true;
            a.workDate = context.workDate;
        }
        break;
    case CommandArgs::None:
        break;
    }
    return a;
}

QString CommandNotAvailableText(const QString& description)
{
    return QCoreApplication::translate("CommandDispatcher", "Funzione non ancora disponibile: %1").arg(description);
}

QString CommandUnknownText(const QString& description, const QString& code)
{
    return QCoreApplication::translate("CommandDispatcher", "Il comando \"%1\" (%2) non è previsto da questa versione del programma")
        .arg(description, code);
}

// An unknown code returns the default result with a null entry and no message; a form not
// registered shows one. Exceptions from the form pass through to the caller.
DispatchResult CommandDispatcher::Dispatch(const QString& code, const QString& description, const QString& permessi,
                                           const DispatchContext& context) const
{
    DispatchResult r;
    const CommandEntry* entry = FindCommand(code);
    if (!entry)
        return r;
    // Set before the checks, so a refused command can still be identified by the caller.
    r.entry = entry;
    // the supplier's support administrator's commands do nothing for anybody else
    if (entry->has(CommandFlag::SupportOnly) && context.userType != QLatin1String("M")) {
        r.outcome = DispatchOutcome::NotAllowed;
        return r;
    }
    const ShowFormProc proc = find(*entry);
    if (!proc) {
        r.outcome = DispatchOutcome::NotRegistered;
        ShowMsgDlg(AppMessageCaption, CommandNotAvailableText(description.left(DescriptionLength)), IconInfo, BtnOk);
        return r;
    }
    r.result = proc(BuildArguments(*entry, description, permessi, context));
    // Reached only when the form has returned normally.
    r.outcome = DispatchOutcome::Opened;
    return r;
}

} // namespace corvan
