#pragma once
// Files the program writes hold a body's data: they are their owner's only. A file is made new (0600,
// exclusive, so never through a link planted at its name) beside its target and renamed over the target
// once whole; a folder the program makes is 0700; a temporary file goes to the session's own folder.

#include <QFile>
#include <QString>
#include <memory>

namespace corvan {

// Writes a file whole or not at all, readable by its owner only, in a folder that exists.
//   PrivateSaveFile f(path); if (!f.open()) ...; f.device()->write(...) or hand f.workPath() to a writer
//   that opens by name; if (!f.commit()) ... f.errorString().
// Until commit the target is untouched; the destructor removes an unfinished file.
class PrivateSaveFile {
public:
    explicit PrivateSaveFile(const QString& path);
    ~PrivateSaveFile();
    PrivateSaveFile(const PrivateSaveFile&) = delete;
    PrivateSaveFile& operator=(const PrivateSaveFile&) = delete;

    // Makes the new empty file beside the target; the folder must exist (MakePrivateFolder).
    bool open();
    // Open for writing after open().
    QFile* device() { return &m_file; }
    // The new file's name, for writers that open a file by name.
    QString workPath() const { return m_work; }
    // Closes the file and puts it in the target's place (a link there is replaced, not followed).
    bool commit();
    // Drops the new file; the target stays as it was.
    void cancel();
    QString errorString() const { return m_error; }
    QString fileName() const { return m_path; }

private:
    QString m_path;
    QString m_work;
    QFile m_file;
    QString m_error;
};

// The whole of `data` as the file `path` (see PrivateSaveFile); on failure `error` holds the reason.
bool WritePrivateFile(const QString& path, const QByteArray& data, QString* error = nullptr);

// Makes the folder, and those above it that are missing, 0700; a folder that exists is left as it is.
bool MakePrivateFolder(const QString& folder, QString* error = nullptr);

// The folder of this session's temporary files: made 0700 under the system's temporary folder with a
// name nobody can guess, removed when the program ends. Empty when it cannot be made.
QString SessionTempFolder();

} // namespace corvan
