#pragma once
// Showing an administrative act in the body's document-workflow product (option APPWORKFLOW):
// - "TURLO", a web application: its address and account come from section "Turlo" of Corvan.ini
//   (macchina, applicativo, utente, password, ruolo, ente); the password may be kept there encrypted
//   (SecretStore). The account reaches the application as a form posted by the browser from a one-time
//   page served on the loopback address, so it never appears in an address, the browser's history or a file.
// - "PLIMO", a script client: the acts forms give the script's lines (the second ending with "="); the
//   act id is appended to that line and the script is handed to the script host on its standard input,
//   never saved; the line is cut back afterwards.
// - anything else: nothing.

#include <QString>
#include <QStringList>
#include <functional>

namespace corvan {

struct TurloSettings {
    QString host;        // "macchina"
    QString application; // "applicativo"
    QString user;        // "utente"
    QString password;    // "password", recovered when encrypted
    QString role;        // "ruolo"
    QString body;        // "ente"

    // Section "Turlo" of the file (".\Corvan.ini" in the working folder by default).
    static TurloSettings read(const QString& iniFile = QStringLiteral("Corvan.ini"));
};

// "P140" for "Atto", "P135" for "Fascicolo", empty otherwise.
QString TurloFunctionCode(const QString& kind);
// The application's page that logs in and shows the act ("http://" host "/" application "/libra_x_turlo.asp").
QString TurloPageAddress(const TurloSettings& s);
// The fields the page receives, in order: utente, pwd, ruolo, ENTE_NOME (only when "ente" is set),
// Funzione, id.
QList<std::pair<QString, QString>> TurloFields(const TurloSettings& s, const QString& kind, const QString& actId);
// The self-submitting page that posts the fields to the application (values escaped).
QByteArray TurloPostPage(const TurloSettings& s, const QString& kind, const QString& actId);

// Where the product name comes from (GetAppWorkflow of the main data module); installed by the program.
void SetWorkflowProductReader(std::function<QString()> reader);
// The script host of "PLIMO" and its arguments (the script comes on standard input); by default
// "cscript" with "//NoLogo" when it is on the path, else the step does nothing.
void SetWorkflowScriptHost(const QString& program, const QStringList& arguments);
// Where Corvan.ini is read (tests); empty restores the working folder's.
void SetWorkflowIniFile(const QString& path);
// Seconds the one-time page of "TURLO" waits to be opened before it is withdrawn.
void SetTurloPageLifetime(int seconds);

// Returns false when nothing was shown (unknown product, missing settings, an act id that is not a plain
// code, the host missing).
bool ShowActInWorkflow(const QString& kind, const QString& actId, QStringList& scriptTemplate);

} // namespace corvan
