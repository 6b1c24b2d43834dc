#pragma once
// The stored functions of the users-and-rights administration: users and groups of "pkContPerson",
// the rights of users and of groups' profiles of "pkContSecurity". Every write takes the session
// code and is refused unless the session's user may manage what it writes:
//   - administrators (type A or M) manage every user and group; only type M manages the user with id 1;
//   - a group leader (type C) manages the plain users (type U) of its own group;
//   - a user may change its own name, description and mail data, never its own rights or type.
// A password reset gives a new one-time password (answered once in the output slot) that the user
// must change at the next log-in.
//
// It also declares the module "admin" with CFUTENTIPERS, the personalisations of the users
// (fnCFUtentiPersIns / fnCFUtentiPersDel: links to responsible officers, desks and consignees, the
// report-customisation right "STPPERS" and the visibility query "VISIBGEST", one of each per user),
// and keeps the options that the options form reserves to type M (insert, delete, and the change of
// options hidden or of code "3") to type M in the functions of "cfOpzioni" too.

namespace corvan::db {

// Registers the functions (after the core and menu modules). Idempotent.
void RegisterAdminDatabase();

} // namespace corvan::db
