#pragma once
// What the budget and public-finance file forms share: the year edit, the folder and file edits of a
// file with the browser of its folder, the status bar of the rights and the user, and the path a
// folder and a file name make.

#include <QString>
#include <functional>

class QPushButton;
class QWidget;

namespace corvan::controls {
class TCVEdit;
class TCVStatusBar;
}

namespace corvan::treasury::tracciati {

// The year, four digits, mandatory.
controls::TCVEdit* NewYearEdit(QWidget* parent, const char* name);
// A folder or file name edit.
controls::TCVEdit* NewPathEdit(QWidget* parent, const char* name);
// The status bar "StatusBar": the rights in panel 0, "UTENTE : " and the user in panel 1 (ShowUser).
controls::TCVStatusBar* NewRightsStatusBar(QWidget* parent);
void ShowUser(controls::TCVStatusBar* bar, const QString& rights, const QString& user);

// The file named in a folder ("" for the current one).
QString FilePath(const QString& folder, const QString& fileName);

// The folder browser "Seleziona la cartella" over the edit; tests put their own chooser (returning ""
// for a cancelled browser); returns the previous one.
using FolderChooser = std::function<QString(QWidget* parent, const QString& current)>;
FolderChooser SetFolderChooser(FolderChooser chooser);
void ChooseFolder(QWidget* parent, controls::TCVEdit* edit);

} // namespace corvan::treasury::tracciati
