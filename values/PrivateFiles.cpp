/*
 * Writes files through a work file that only the owner can read, and makes owner-only folders. A
 * PrivateSaveFile goes through open, writing and commit: the data lands in a randomly named
 * neighbour of the target, is flushed to disk and then renamed over the target. A non-empty m_work
 * means that a work file is still to be renamed or removed. WritePrivateFile runs the whole
 * sequence in one call.
 */
#include "values/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvan {

namespace {
QString osError() { return QString::fromLocal8Bit(std::strerror(errno)); }

QString Tr(const char* text) { return QCoreApplication::translate("corvan::PrivateFiles", text); }
} // namespace

bool MakePrivateFolder(const QString& folder, QString* error)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(path).isDir())
        return true;
    // Each missing level is made here, owner-only from the start.
    const QString parent = QFileInfo(path).absolutePath();
    // mkdir makes one level only, so the parents come first. The root is its own parent, which
    // ends the recursion.
    if (parent != path && !QFileInfo(parent).isDir() && !MakePrivateFolder(parent, error))
        return false;
    // Another process may make the folder between the check above and this call; EEXIST with a
    // folder in place therefore counts as success.
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && !(errno == EEXIST && QFileInfo(path).isDir())) {
        if (error)
            *error = Tr(QT_TRANSLATE_NOOP("corvan::PrivateFiles", "impossibile creare la cartella %1: %2")).arg(path, osError());
        return false;
    }
    return true;
}

PrivateSaveFile::PrivateSaveFile(const QString& path)
    : m_path(QFileInfo(path).absoluteFilePath())
{
}

PrivateSaveFile::~PrivateSaveFile() { cancel(); }

bool PrivateSaveFile::open()
{
    // A second open drops the unfinished file of the first.
    cancel();
    m_error.clear();
    const QFileInfo target(m_path);
    // The work file sits in the target's own folder because rename cannot cross file systems. For
    // "a.txt" the pattern is ".a.txt.XXXXXX"; mkostemp writes the chosen letters into this buffer,
    // which is read back below.
    QByteArray name = QFile::encodeName(QDir(target.absolutePath()).filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".XXXXXX")));
    // mkostemp: a new file of a name nobody chose, 0600, created exclusively.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        m_error = Tr(QT_TRANSLATE_NOOP("corvan::PrivateFiles", "impossibile creare il file %1: %2")).arg(m_path, osError());
        return false;
    }
    // Set before the QFile is opened, so that cancel can remove the file if that fails.
    m_work = QFile::decodeName(name);
    if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_error = Tr(QT_TRANSLATE_NOOP("corvan::PrivateFiles", "impossibile creare il file %1: %2")).arg(m_path, m_file.errorString());
        cancel();
        return false;
    }
    return true;
}

bool PrivateSaveFile::commit()
{
    // No work file: open failed or was not called, or the file was already committed or cancelled.
    // A reason left by open is kept.
    if (m_work.isEmpty()) {
        if (m_error.isEmpty())
            m_error = Tr(QT_TRANSLATE_NOOP("corvan::PrivateFiles", "impossibile scrivere il file %1")).arg(m_path);
        return false;
    }
    bool ok = true;
    if (m_file.isOpen()) {
        // The data must reach the disk before the rename, or a crash could leave the target's name
        // on an incomplete file.
        ok = m_file.flush() && ::fsync(m_file.handle()) == 0;
        if (!ok)
            m_error = Tr(QT_TRANSLATE_NOOP("corvan::PrivateFiles", "impossibile scrivere il file %1: %2")).arg(m_path, m_file.errorString());
        m_file.close();
    }
    if (ok && ::rename(QFile::encodeName(m_work).constData(), QFile::encodeName(m_path).constData()) != 0) {
        m_error = Tr(QT_TRANSLATE_NOOP("corvan::PrivateFiles", "impossibile scrivere il file %1: %2")).arg(m_path, osError());
        ok = false;
    }
    if (!ok) {
        cancel();
        return false;
    }
    // The work name no longer exists; clearing it leaves the destructor's cancel nothing to
    // remove.
    m_work.clear();
    return true;
}

// Can be called repeatedly. It leaves m_error alone, so the reason survives the cleanup after a
// failed commit.
void PrivateSaveFile::cancel()
{
    if (m_file.isOpen())
        m_file.close();
    if (!m_work.isEmpty())
        ::unlink(QFile::encodeName(m_work).constData());
    m_work.clear();
}

bool WritePrivateFile(const QString& path, const QByteArray& data, QString* error)
{
    PrivateSaveFile f(path);
    if (f.open() && f.device()->write(data) == data.size() && f.commit())
        return true;
    // After a short write m_error is still empty, as commit was not reached; the reason is then
    // the device's.
    if (error)
        *error = f.errorString().isEmpty() ? Tr(QT_TRANSLATE_NOOP("corvan::PrivateFiles", "impossibile scrivere il file %1: %2")).arg(path, f.device()->errorString()) : f.errorString();
    return false;
}

QString SessionTempFolder()
{
    // QTemporaryDir: mkdtemp, 0700, under a random name; removed with the program. A cleaner of the
    // system's temporary folder may remove it meanwhile: then a new one is made.
    static QMutex guard;
    static std::unique_ptr<QTemporaryDir> folder;
    // Held over both the check and the replacement, so that two threads cannot each make a folder.
    const QMutexLocker lock(&guard);
    if (!folder || !folder->isValid() || !QFileInfo(folder->path()).isDir())
        folder = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("corvan-XXXXXX")));
    return folder->isValid() ? folder->path() : QString();
}

} // namespace corvan
