#pragma once
// How the program reaches outside itself: pages and files opened by the desktop, programs run with an
// argument list and waited for, and the check of the XML library that validates the files it writes.
// Nothing here ever builds a shell command line.

#include "base/Desktop.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace corvan {

// Window modes of a started program (the values of the desktop it came from).
enum ShowMode : int { ShowHidden = 0, ShowNormal = 1, ShowMinimized = 2, ShowMaximized = 3 };

// Starts the program with its arguments (never through a shell), hands it `input` on its standard
// input, waits until it ends and returns 0; −1 when it cannot be started. The show mode is kept for the
// callers' sake: on this desktop a program opens its own windows. `exitCode`, when given, receives the
// program's exit code (−1 when it crashed).
int ExecuteAndWait(const QString& program, const QStringList& arguments, int showMode = ShowNormal,
                   const QByteArray& input = {}, int* exitCode = nullptr);

// --- XML parser -----------------------------------------------------------------------------------------

// The version of the XML library the program runs with ("2.9.14").
QString XmlParserVersion();
// The oldest version that validates what the program writes (XSD, XPath): "2.9.0".
QString XmlParserMinimumVersion();
// True when a dotted version is at least the minimum; numbers compare as numbers.
bool XmlParserVersionEnough(const QString& version);
// True when the library is recent enough. Otherwise asks whether to install the right version; on Si
// reports that no installer comes with the program (the library is part of the system) and returns
// false. Never raises.
bool CheckXmlParser();
// The same on a given version (the check itself, for callers that know the version).
bool CheckXmlParserVersion(const QString& version);

} // namespace corvan
