#pragma once
// Where the files the program ships are read: the report templates, the pictures, the templates of the
// acts' drafts and the translations. Run from its build tree, the program (and every tool and test of
// that build) reads the build's own copies; installed, the folder share/corvan beside the bin folder
// that holds it, wherever the package was unpacked.

#include <QString>

namespace corvan
{

// The folder for the running executable (empty before the application object exists).
QString ProgramFilesFolder();
// Whether the running executable is one of its build tree's (else an installed one, whose own folder
// is the system's).
bool RunsFromItsBuild();
// The folder for an executable in `programFolder`, given the build's root and the build's copies.
QString ProgramFilesFolderOf(
    const QString& programFolder, const QString& buildRoot, const QString& buildFiles);

} // namespace corvan
