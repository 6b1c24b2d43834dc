/*
 * Turns errors into something the user sees and, if so configured, into lines of a log file.
 * ReportError shows a message and may append it to the log. FailureOf and DeliverGuarded both
 * catch exceptions: the first returns the text to its caller, the second shows it in a box.
 * TApplication sends its event delivery through DeliverGuarded, so an exception from a handler
 * becomes a message instead of unwinding through the event loop.
 */
#include "core/forms/GestErr.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QWidget>

namespace corvan::forms {

void TFileLogItem::WriteLine(const QString& text) const
{
    // Opened anew for each line and closed when it goes out of scope, so the file is not held
    // between errors.
    QFile file(fileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw FileLogError(QStringLiteral("Impossibile scrivere il file %1: %2")
                               .arg(fileName(), file.errorString()).toStdString());
    const QByteArray line = text.toUtf8() + '\n';
    if (file.write(line) != line.size())
        throw FileLogError(QStringLiteral("Impossibile scrivere il file %1: %2")
                               .arg(fileName(), file.errorString()).toStdString());
}

TError::TError(QObject* parent)
    : QObject(parent)
{
}

QString TError::ErrorLine(const QWidget* sender, const QString& message)
{
    // One line per error: line breaks inside the message would split it.
    QString oneLine = message;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The form is the control's direct parent, not its window. A null sender leaves both names
    // empty.
    const QString form = sender && sender->parentWidget() ? sender->parentWidget()->objectName() : QString();
    const QString control = sender ? sender->objectName() : QString();
    return QStringLiteral("Data Errore : ") + FormatDateTime(QDateTime::currentDateTime())
        + QStringLiteral(" Messaggio d'errore : ") + oneLine
        + QStringLiteral(" Nella Form  :") + form
        + QStringLiteral(" Nel Controllo :") + control;
}

void TError::ReportError(QWidget* sender, const QString& message)
{
    // The box comes first, so the user has seen the message even if writing the log then throws to
    // the caller.
    ShowMsgDlg(AppMessageCaption, message, IconInfo, BtnOk);
    if (Dest == dsFile)
        FileLog.WriteLine(ErrorLine(sender, message));
}

QString ExceptionText(const std::exception& e)
{
    const QString text = QString::fromUtf8(e.what()).trimmed();
    // Never empty, which lets FailureOf use an empty string for success.
    return text.isEmpty() ? QCoreApplication::translate("corvan::forms::GestErr", "Errore imprevisto") : text;
}

QString FailureOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        return ExceptionText(e);
    } catch (...) {
        return QCoreApplication::translate("corvan::forms::GestErr", "Errore imprevisto");
    }
    return QString();
}

bool DeliverGuarded(const std::function<bool()>& deliver)
{
    // The box runs its own event loop, whose events pass through here again. An error raised there
    // finds the flag set and goes to the debug output instead of opening box upon box.
    static bool showing = false;
    QString message;
    try {
        return deliver();
    } catch (const std::exception& e) {
        message = ExceptionText(e);
    } catch (...) {
        message = QCoreApplication::translate("corvan::forms::GestErr", "Errore imprevisto");
    }
    if (showing) {
        qWarning().noquote() << "Errore durante la segnalazione di un altro errore:" << message;
        return false;
    }
    showing = true;
    try {
        // Whatever the box throws is dropped, so the flag is reset below and later errors can
        // still be shown.
        ShowMsgDlg(AppMessageCaption, message, IconException, BtnOk);
    } catch (...) {
    }
    showing = false;
    return false;
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

} // namespace corvan::forms
