#pragma once
// TError: reports the exceptions of a form's handlers to the user and, when asked, appends one dated
// line naming form and control to a log file.

#include <QApplication>
#include <QObject>
#include <QString>
#include <functional>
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

// The text of an exception for the user (the data layers keep their messages in UTF-8).
QString ExceptionText(const std::exception& e);
// Runs the work; the text of an exception that leaves it, for the user, or an empty text.
QString FailureOf(const std::function<void()>& work);

// Runs one delivery of an event; an exception that leaves it is shown to the user and the delivery
// counts as not handled. An exception thrown while one is being shown is only logged, so that a
// failing repaint cannot stack message boxes.
bool DeliverGuarded(const std::function<bool()>& deliver);

// The program's application object: an exception that leaves an event handler reaches the user as a
// message instead of ending the program, and the work kept in other windows stays.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace corvan::forms
