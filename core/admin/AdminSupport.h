#pragma once
// What the users-and-rights forms share: the stored-call object and working date they run with, the
// logged-in user (found by the session code), the user types and the rules for the form's commands.

#include "core/data/StoredCall.h"
#include <QDate>
#include <QString>
#include <QStringList>

namespace corvan {

// Set by the program after log-in.
void SetAdminStoredProc(TCVStoredProc* proc);
TCVStoredProc* AdminStoredProc();
void SetAdminWorkDate(const QDate& date);
QDate AdminWorkDate(); // today when never set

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

// What the logged-in user may do on the selected tree node.
struct UsersActions {
    bool crea = false, creaGr = false, elimina = false, escludi = false, abilita = false, disabilitaVisible = false,
         disabilitaEnabled = false;
};
// selected: the user node, or nullptr on a group node; group: the selected group's id.
UsersActions ComputeUsersActions(const AdminUser& logged, const AdminUser* selected, qint64 group);

// An item id as the rights functions take it: a "0" in front of an odd length ("7" -> "07").
QString MenuIdForCall(const QString& id);

// The expiry that a validity period shows before the server computes it (the day kept, bounded by
// the month's length: 31/01 + 3 months = 30/04).
QDate ExpiryPreview(const QDate& from, int months);

} // namespace corvan
