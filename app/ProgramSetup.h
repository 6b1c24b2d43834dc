#pragma once
// What the program does around the log-in, shared by main() and the tests that start the program as a
// user would: the open procedures of every subsystem and the pieces the main window embeds are
// registered before the log-in; after it, every module gets the body's session.

class QObject;

namespace corvan {

// Before the log-in (once per process).
void RegisterProgramForms();
// The data modules that live for the whole run (owned by `owner`), made before the log-in.
void CreateProgramModules(QObject* owner);
// After a successful log-in: every module works on the main data module's session and call object.
void HandSessionToModules();
// When the message loop has ended.
void ReleaseSessionFromModules();

} // namespace corvan
