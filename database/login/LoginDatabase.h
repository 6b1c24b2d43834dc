#pragma once
// Log-in, log-out and session functions of "pkContPerson":
//   fnCfUtentiCnn   user name and coded password; the stored hash is verified, user and password
//                   expiry are checked, failed attempts are counted on the user's row
//   fnEsternaCnn    the operating-system account of the workstation (user, domain); only where the
//                   body's option ExternalAccessOption allows it, and never for ADMIN
//   fnSmartCardCNN  the code of an identity card bound to a user
//   fnCFSessioniUpd the working date of the session
//   fnCambioPWD     the logged-in user's own password
//   fnCFUtentiCardUpd binds an identity card to the session's own user (an administrator: to any user)
// The log-out (fnCFUtentiDnn) is the core module's. A successful log-in opens a session and returns
// its code; every refusal has its Italian diagnostic.

#include <QString>

namespace corvan::db {

// Declares the module "login" (and the core module it reads). Idempotent.
void RegisterLoginDatabase();

// Months a user stays valid after the last access, when the user expires at all.
inline constexpr int UserValidityMonths = 6;

// Characters of a card code (CFUTENTI.CODCARD).
inline constexpr int CardCodeSize = 30;

// The diagnostics of a refused log-in.
QString WrongCredentialsText();
QString UserDisabledText();
QString UserExpiredText(const QString& date);     // date "dd/mm/yyyy"
QString PasswordExpiredText(const QString& date); // date "dd/mm/yyyy"
QString CardNotBoundText();
QString ExternalAccessOffText();   // the body's option does not allow the external identity
QString ExternalAccessAdminText(); // ADMIN asked for it

} // namespace corvan::db
