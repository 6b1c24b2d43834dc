#pragma once
// The one folder that the file functions of formulas may touch. Formulas are typed by users and kept in
// the database, so every path is resolved against this folder and refused when it would leave it
// (absolute paths elsewhere, "..", symbolic links pointing out). Without a folder every access is refused.

#include <QFile>
#include <QString>
#include <map>
#include <memory>

namespace corvan::expr {

// The installation's folder for formula files (process default for new catalogues). Initially the
// value of the environment variable CORVAN_EXPR_FILES, or none.
void SetScriptFileFolder(const QString& folder);
QString ScriptFileFolder();

class FileSandbox {
public:
    FileSandbox();
    void setRoot(const QString& folder);
    QString root() const { return m_root; }
    bool enabled() const { return !m_root.isEmpty(); }

    // The real path of a path given by a formula; raises ENotAllowed when it lies outside the folder.
    QString resolve(const QString& path) const;
    // The same, false instead of raising.
    bool tryResolve(const QString& path, QString& out) const;
    QString currentDir() const { return m_cwd; }
    bool setCurrentDir(const QString& path);

    // File handles of FileOpen: small numbers of this table, never descriptors of the process.
    int open(const QString& path, int mode);
    QFile* file(int handle) const;
    void close(int handle);

private:
    QString m_root; // canonical
    QString m_cwd;
    std::map<int, std::unique_ptr<QFile>> m_files;
    int m_next = 1;
};

} // namespace corvan::expr
