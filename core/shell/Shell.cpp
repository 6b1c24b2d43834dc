/*
 * Runs a child program to its end without a time limit, and checks that the libxml2 in use is
 * recent enough. CheckXmlParser passes the running library's version through the numeric
 * comparison; a version that is too old or cannot be parsed leads to a dialog and a false result,
 * whatever the user answers.
 */
#include "core/shell/Shell.h"

#include "base/MsgDlg.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QVersionNumber>

#include <libxml/parser.h>
#include <libxml/xmlversion.h>

namespace corvan {

// The return value only tells whether the program was started: a crash or a failing exit code
// still returns 0 and shows in exitCode alone.
int ExecuteAndWait(const QString& program, const QStringList& arguments, int, const QByteArray& input, int* exitCode)
{
    // Set first, so that each early return and a crash leave −1 behind.
    if (exitCode)
        *exitCode = -1;
    if (program.trimmed().isEmpty())
        return -1;
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    // The child's output goes straight to this process's own output and error streams, so there is
    // nothing to read back here.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QIODevice::ReadWrite);
    if (!p.waitForStarted(-1))
        return -1;
    if (!input.isEmpty())
        p.write(input);
    // A child that reads its input to the end would otherwise never see that end, and the
    // unlimited wait below would not return. Data still pending is written before the channel
    // closes.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (exitCode && p.exitStatus() == QProcess::NormalExit)
        *exitCode = p.exitCode();
    return 0;
}

// --- XML parser -----------------------------------------------------------------------------------------

QString XmlParserVersion()
{
    // xmlParserVersion is "20914" for 2.9.14: major, two digits of minor, two of release.
    const int v = QString::fromLatin1(xmlParserVersion).toInt();
    // For 20914: 20914 / 10000 = 2, 209 % 100 = 9 and 20914 % 100 = 14.
    return QStringLiteral("%1.%2.%3").arg(v / 10000).arg((v / 100) % 100).arg(v % 100);
}

QString XmlParserMinimumVersion() { return QStringLiteral("2.9.0"); }

bool XmlParserVersionEnough(const QString& version)
{
    qsizetype suffix = 0;
    // suffix receives the index where parsing stopped. "2.9.14-rc" stops at 6 of 9 characters and
    // is refused.
    const QVersionNumber v = QVersionNumber::fromString(version.trimmed(), &suffix);
    if (v.isNull() || suffix != version.trimmed().size())
        return false;
    // Segments compare as integers, so 2.10.0 passes although "2.10.0" sorts before "2.9.0" as
    // text.
    return v >= QVersionNumber::fromString(XmlParserMinimumVersion());
}

bool CheckXmlParserVersion(const QString& version)
{
    if (XmlParserVersionEnough(version))
        return true;
    const int answer = ShowMsgDlg(QCoreApplication::translate("corvan::Shell", "ATTENZIONE!"),
        QCoreApplication::translate("corvan::Shell", "Il parser per validare il file xml risulta essere di una versione inferiore a quella utile per "
                       "validare il documento xml generato. Si desidera istallare la versione corretta?"),
        IconWarning, BtnSi | BtnNo);
    if (answer != ResultYes)
        return false;
    // The library comes with the system's packages: the program carries no installer of its own.
    ShowMsgDlg(QCoreApplication::translate("corvan::Shell", "ATTENZIONE!"), QCoreApplication::translate("corvan::Shell", "File d'istallazione parser mancante!"), IconWarning, BtnOk);
    return false;
}

bool CheckXmlParser()
{
    try {
        return CheckXmlParserVersion(XmlParserVersion());
    } catch (...) {
        return false;
    }
}

} // namespace corvan
