#pragma once
// The one dialog in which the program asks for the name of a file to write: it starts in the user's
// documents folder with the proposed name filled in, whatever the folder the program was started from.

#include <QString>
#include <functional>

class QWidget;

namespace corvan::forms {

// The folder every save dialog starts in: the user's documents folder, or the home folder where
// there is none.
QString SaveDialogFolder();

struct SaveFileRequest {
    QString caption;
    QString proposed;      // the file's name; a folder in it is not used
    QString filter;        // Qt's name filters, ";;" between them
    QString defaultSuffix; // added to a name typed without one
    bool askOverwrite = true; // false where the caller asks its own question
};

// The path chosen, "" when cancelled.
QString AskSaveFileName(QWidget* parent, const SaveFileRequest& request);

// The file a save dialog gives (empty when cancelled), `proposed` its name in the user's documents folder;
// the form asks itself before replacing a file. Tests install their own chooser. Returns the one replaced.
using SaveFileChooser = std::function<QString(
    QWidget* parent, const QString& caption, const QString& proposed, const QString& filter)>;
SaveFileChooser SetSaveFileChooser(SaveFileChooser chooser);
QString ChooseSaveFile(
    QWidget* parent, const QString& caption, const QString& proposed, const QString& filter);

} // namespace corvan::forms
