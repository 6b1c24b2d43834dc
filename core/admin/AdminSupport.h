#pragma once
// What the users-and-rights forms share: the stored-call object and working date they run with, the
// logged-in user (found by the session code), the user types and the rules for the form's commands.

#include "core/data/StoredCall.h"
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class QIcon;
class QWidget;

namespace corvan {
namespace controls {
class TCVStatusBar;
}
namespace forms {
class TError;
}

// The error logger of the open users window: the users-and-rights dialogs report to it the exceptions
// of their handlers. While no users window is open, one of the program's own (no destination).
forms::TError* AdminErrorLogger();
// The users window's logger while it lives; nullptr goes back to the program's own.
void SetAdminErrorLogger(forms::TError* logger);
// Runs one handler of a form: an exception that leaves it is reported by the error logger (its message
// in an information box with OK) and goes no further. False when the handler ended by an exception.
bool AdminGuarded(QWidget* sender, const std::function<void()>& handler);

// The three panels of an administration form: the rights as text on their colour, "UTENTE :  " and
// the user, the mode.
controls::TCVStatusBar* MakeAdminStatusBar(QWidget* parent, const QString& user, const QString& rights);

// What the forms run with: set explicitly (tests), else the main data module's call object and
// working date once it exists.
void SetAdminStoredProc(TCVStoredProc* proc);
TCVStoredProc* AdminStoredProc();
void SetAdminWorkDate(const QDate& date);
QDate AdminWorkDate(); // the main data module's working date, today when there is none
// The session's language order string (empty: one language).
QString AdminLanguageOrder();
// What a language value shows in the current language.
QString AdminDisplayText(const QString& value);
// The value to write for a language field edited as `typed`: where one version was shown and edited,
// the stored versions of the other languages stay (they would be written empty).
QString KeepOtherLanguages(const QString& stored, const QString& typed);

struct AdminUser {
    qint64 id = -1;
    qint64 group = -1;
    QString type; // M, A, C, U
    QString name;
    QString active; // "S" / "N"
    bool found = false;
};

// The user of the session code (GetSessionCode) on the stored-call object's connection.
AdminUser CurrentAdminUser();
AdminUser ReadAdminUser(qint64 id);

// The user types: codes and labels at the same index.
const QStringList& UserTypeCodes();  // M A C U
const QStringList& UserTypeLabels(); // "Admin OSTREVAN" "Amministratore" "Capo Gruppo" "Utente"
// First index offered for a group: 3 for group 0, 1 for group 1, 2 for any other.
int UserTypeStartIndex(qint64 group);

bool IsAdministratorType(const QString& type);

// The images of the users area: a group; enabled users one each for U, C, A and M; disabled users one
// for U and one shared by A and C (and M).
QString GroupImageKey();                                           // "G"
QString UserImageKey(const QString& type, const QString& active); // "U" "C" "A" "M", "XU" "XA"
QIcon UserImage(const QString& key);

// What the logged-in user may do on the selected tree node.
struct UsersActions {
    bool crea = false, creaGr = false, elimina = false, escludi = false, abilita = false, disabilitaVisible = false,
         disabilitaEnabled = false;
};
// selected: the user node, or nullptr on a group node; group: the selected group's id.
UsersActions ComputeUsersActions(const AdminUser& logged, const AdminUser* selected, qint64 group);

// Who may change what in the properties of a user (M, A, L, S and One as the rules name them).
struct PropertiesRights {
    bool datiUtente = false;   // e-mail and mail-server data
    bool identita = false;     // name and description: not by a plain user of itself
    bool dominio = false;      // domain and "Inserito in Automatico"
    bool sicurezza = false;    // validity periods
    bool tipoGruppo = false;   // type list and group change
    bool richiedi = false;     // "Richiedi Modifica Password"
    bool ripristina = false;   // password reset
    bool permessi = false;     // the rights dialog
    bool linkStampe = false;   // report customisation
    bool collegamenti = false; // adding and removing links, the visibility query
    bool aggiorna = false;
};
PropertiesRights ComputePropertiesRights(const AdminUser& logged, const AdminUser& edited);

// An item id as the rights functions take it: a "0" in front of an odd length ("7" -> "07").
QString MenuIdForCall(const QString& id);

// The expiry that a validity period shows before the server computes it (the day kept, bounded by
// the month's length: 31/01 + 3 months = 30/04).
QDate ExpiryPreview(const QDate& from, int months);

} // namespace corvan
