#pragma once
// TError: reports the exceptions of a form's handlers to the user and, when asked, appends one dated
// line naming form and control to a log file.

#include <QObject>
#include <QString>
#include <stdexcept>

class QWidget;

namespace corvan::forms {

// A log file that cannot be created or written.
class FileLogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TFileLogItem {
public:
    QString PathFile;    // folder, with its trailing separator
    QString FileLogName; // file name

    QString fileName() const { return PathFile + FileLogName; }
    // Appends the text and a line end, creating the file when missing. Throws FileLogError.
    void WriteLine(const QString& text) const;
};

class TError : public QObject {
    Q_OBJECT
public:
    enum TDest { dsNull, dsFile, dsDB, dsMail };

    explicit TError(QObject* parent = nullptr);

    TDest Dest = dsNull;
    TFileLogItem FileLog;

    // Shows the message; with dsFile also writes the line of ErrorLine. dsDB and dsMail write nothing.
    void ReportError(QWidget* sender, const QString& message);

    // "Data Errore : <date time> Messaggio d'errore : <message> Nella Form  :<form> Nel Controllo :<control>"
    static QString ErrorLine(const QWidget* sender, const QString& message);
};

} // namespace corvan::forms
