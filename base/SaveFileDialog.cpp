/*
 * Asks for the path of a file to write, through a Qt dialog or through an installed chooser that
 * takes its place. ChooseSaveFile prefers the chooser and otherwise fills in a request for
 * AskSaveFileName.
 */
#include "base/SaveFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace corvan::forms {

namespace
{
SaveFileChooser g_chooser;
}

QString SaveDialogFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The folder may be reported without existing on disk, hence the isDir test.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString AskSaveFileName(QWidget* parent, const SaveFileRequest& request)
{
    QFileDialog dialog(parent, request.caption, SaveDialogFolder(), request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.askOverwrite);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    // Keeps "a.dat" of "/tmp/a.dat", so selectFile cannot move the dialog to another folder; a
    // proposal ending in "/" leaves no name and selects nothing.
    const QString name = QFileInfo(request.proposed).fileName();
    if (!name.isEmpty())
        dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

SaveFileChooser SetSaveFileChooser(SaveFileChooser chooser)
{
    SaveFileChooser old = std::move(g_chooser);
    g_chooser = std::move(chooser);
    return old;
}

QString ChooseSaveFile(
    QWidget* parent, const QString& caption, const QString& proposed, const QString& filter)
{
    // With a chooser installed no dialog is built, and its result is returned unchanged.
    if (g_chooser)
        return g_chooser(parent, caption, proposed, filter);
    // the overwrite question is the form's own
    return AskSaveFileName(parent, { caption, proposed, filter, QString(), false });
}

} // namespace corvan::forms
