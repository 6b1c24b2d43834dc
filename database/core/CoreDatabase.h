#pragma once
// The framework part of the databases: the common schema "tirm" with its connections, and in each
// body's schema the options, users, groups, user options, report queries and operations log, with
// the demo body of the embedded default and the session functions of "pkContPerson".

#include <QSqlDatabase>
#include <QString>

namespace corvan::db {

// The demo body's user name: characters 7 to 12 are the ISTAT code (021008, Bolzano).
inline const QString DemoBodyUser = QStringLiteral("CORVAN021008");
inline const QString DemoConnectionName = QStringLiteral("COMUNE DI ESEMPIO");
// The connection row of a demo body: DemoConnectionName for the demo body, followed by the user name
// for any other, so that several demo bodies keep their own rows in the common schema.
QString DemoConnectionNameFor(const QString& bodyUser);

// The body's option that allows the log-in by the workstation's operating-system account ("S"); any
// other value, or none, refuses it. The administrator ADMIN never logs in that way.
inline const QString ExternalAccessOption = QStringLiteral("FLACCESSOESTERNO");

// Declares the modules "tirm" (common schema) and "core" (body); once per process.
void RegisterCoreDatabase();

QString LocalComputerName();

// Opens a session for an enabled user of the body (name compared without regard to case) and returns
// its code. Throws DbError for an unknown or disabled user.
qint64 OpenUserSession(QSqlDatabase db, const QString& userName, const QString& computer = LocalComputerName());
// Ends the session: its locks, views and work rows go with it.
void CloseUserSession(QSqlDatabase db, qint64 code);

} // namespace corvan::db
