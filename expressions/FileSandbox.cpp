/*
 * Maps paths written in formulas to real paths below one folder and keeps the files opened there
 * under small handles. A sandbox copies the process-wide default folder when it is built, so a
 * later SetScriptFileFolder reaches new sandboxes only. Opening a file and changing directory both
 * go through tryResolve, and while the root is empty it refuses every path.
 */
#include "expressions/FileSandbox.h"
#include "expressions/ExprErrors.h"

#include <QDir>
#include <QFileInfo>

namespace corvan::expr {

namespace {

QString& DefaultFolder()
{
    // The environment is read once, on the first call; after that only SetScriptFileFolder changes
    // the value.
    static QString folder = qEnvironmentVariable("CORVAN_EXPR_FILES");
    return folder;
}

bool Within(const QString& root, const QString& path)
{
    // The slash is added before comparing so that root /data/ex accepts /data/ex/a but not
    // /data/extra.
    return path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

} // namespace

void SetScriptFileFolder(const QString& folder) { DefaultFolder() = folder; }
QString ScriptFileFolder() { return DefaultFolder(); }

FileSandbox::FileSandbox()
{
    setRoot(ScriptFileFolder());
}

void FileSandbox::setRoot(const QString& folder)
{
    // Closes the open files and clears the root first, so a folder that cannot be made or found
    // leaves the sandbox disabled.
    m_files.clear();
    m_root.clear();
    m_cwd.clear();
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty()) return;
    m_root = canonical;
    m_cwd = canonical;
}

bool FileSandbox::tryResolve(const QString& pathIn, QString& out) const
{
    if (!enabled()) return false;
    QString path = pathIn;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty()) path = QStringLiteral(".");
    if (path.size() >= 2 && path[1] == QLatin1Char(':')) return false; // a drive of another system
    QString abs = QDir::isAbsolutePath(path) ? path : m_cwd + QLatin1Char('/') + path;
    abs = QDir::cleanPath(abs);
    if (!Within(m_root, abs)) return false;
    // symbolic links: the real location of the part that exists must stay inside too
    QString existing = abs, rest;
    // Climbs to the deepest part that exists: if only /r/a exists, /r/a/b/c.txt splits into /r/a
    // and /b/c.txt. A dangling link also ends the climb; its canonical path is empty and it is
    // refused.
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0) return false;
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    QString real = QFileInfo(existing).canonicalFilePath();
    if (real.isEmpty() || !Within(m_root, real)) return false;
    out = real + rest;
    return true;
}

QString FileSandbox::resolve(const QString& path) const
{
    QString out;
    if (!tryResolve(path, out))
        throw ENotAllowed(QString::fromLatin1(msg::FileNotAllowed) + QStringLiteral(": ") + path);
    return out;
}

bool FileSandbox::setCurrentDir(const QString& path)
{
    QString real;
    if (!tryResolve(path, real) || !QFileInfo(real).isDir()) return false;
    m_cwd = real;
    return true;
}

int FileSandbox::open(const QString& path, int mode)
{
    QString real = resolve(path);
    auto f = std::make_unique<QFile>(real);
    QIODevice::OpenMode m = QIODevice::ReadOnly;
    switch (mode & 3) {
    case 1: m = QIODevice::WriteOnly | QIODevice::Append; break; // keeps the contents, as opening for writing does
    case 2: m = QIODevice::ReadWrite; break;
    default: break;
    }
    if ((mode & 3) != 0 && !QFileInfo::exists(real)) return -1; // FileOpen never creates
    if (!f->open(m)) return -1;
    if ((mode & 3) == 1) f->seek(0);
    // Numbers only count up, even across setRoot, so an old handle never names a newer file.
    int h = m_next++;
    m_files[h] = std::move(f);
    return h;
}

QFile* FileSandbox::file(int handle) const
{
    auto it = m_files.find(handle);
    return it == m_files.end() ? nullptr : it->second.get();
}

void FileSandbox::close(int handle)
{
    m_files.erase(handle);
}

} // namespace corvan::expr
