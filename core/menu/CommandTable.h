#pragma once
// The fixed table of the menu's command codes: for each code (a leaf's FILEESEGUIBILE) the open
// procedure it runs and the shape of the arguments that procedure takes. The dispatcher reads it;
// subsystems register the procedures themselves (CommandDispatcher.h).

#include <QString>
#include <QVariantList>

#include <vector>

namespace corvan {

// What the open procedure receives, in order:
//   Plain   caption, user, constants...
//   Rights  caption, user, rights, constants... [, working date when PassesWorkDate]
//   Kind    caption, kind letter (in the user's place)
//   Filter  caption, filter text (in the user's place)
//   None    nothing at all
enum class CommandArgs { Plain, Rights, Kind, Filter, None };

namespace CommandFlag {
enum : unsigned {
    NoFlags = 0,
    CaptionIsDescription = 1, // the caption is the command's description alone
    SupportOnly = 2,          // runs only for the supplier's support administrator (type "M"); for anybody else nothing happens
    PassesWorkDate = 4,       // the working date "dd/mm/yyyy" follows the rights
    AfterOptions = 8,         // the main window re-reads the options when the form reports a change
    AfterUsers = 16,          // the main window re-reads the current user and group
};
}

struct CommandEntry {
    int subsystem = 0;   // owner of the open procedure (1 core, 2 print, 3 register, 4..21)
    QString code;        // exact, case counts
    QString procedure;   // "TFormGestSpesa.ShowForm"
    CommandArgs args = CommandArgs::Plain;
    QVariantList constants; // integers as int, letters as one-character QString
    QString userReplacement; // kind letter or filter text passed where the user goes
    unsigned flags = CommandFlag::NoFlags;

    bool has(unsigned flag) const { return (flags & flag) != 0; }
};

// Every code, grouped by subsystem, in a fixed order.
const std::vector<CommandEntry>& CommandTable();
// The entry of a code (exact comparison) or nullptr.
const CommandEntry* FindCommand(const QString& code);
// True when some code of the table runs this open procedure.
bool IsKnownProcedure(const QString& procedure);

// Open procedures that the main window calls itself, outside the menu: "TFormSitFinanz.ShowForm"
// (its Situazione Finanziaria button and menu item; it takes the user name).
inline const QString SitFinanzProcedure = QStringLiteral("TFormSitFinanz.ShowForm");
bool IsWindowProcedure(const QString& procedure);

} // namespace corvan
