/*
 * Opens the document of an act in an external document system by means of a generated script.
 * ShowActDocument first asks ActWorkflowAvailable, then has the script built with the account from
 * the settings file, hands the lines to the workflow call and blanks them afterwards.
 */
#include "movements/ActWorkflow.h"

#include "core/main/FrmDMMain.h"
#include "core/shell/SecretStore.h"
#include "core/shell/Workflow.h"

#include <QSettings>

namespace corvan::movements {

namespace {

// A text as a quoted string of the script language.
QString Quoted(const QString& s)
{
    QString out = s;
    // A string literal of the script cannot span lines, so line breaks are dropped. Inner quotes
    // are doubled below: a"b becomes "a""b".
    out.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return QLatin1Char('"') + out.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

bool ActWorkflowAvailable(const QString& documentName)
{
    // Case and surrounding blanks in the configured name do not matter; a name other than the two
    // below makes the feature unavailable.
    const QString product = GetAppWorkflow().trimmed().toUpper();
    return !documentName.trimmed().isEmpty() && (product == QLatin1String("PLIMO") || product == QLatin1String("TURLO"));
}

QStringList PlimoScript(const QString& iniFile)
{
    QSettings ini(iniFile, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Plimo"));
    const QString user = ini.value(QStringLiteral("utente")).toString();
    // only an encrypted password is taken: one kept in clear is not used
    const QString stored = ini.value(QStringLiteral("password")).toString();
    QString password;
    // Cleared explicitly, so nothing a failed decryption may have left is used; the script then
    // carries an empty password.
    if (!shell::IsEncryptedSecret(stored) || !shell::DecryptSecret(stored, password))
        password.clear();
    // The order matters: errors are set to be ignored before the objects are created, so a failed
    // creation reaches the Err.Number test, shows its message and quits.
    return {
        QStringLiteral("' Visualizzazione dell'atto nel gestionale documentale"),
        QStringLiteral("IdPratica ="),
        QStringLiteral("Utente = ") + Quoted(user),
        QStringLiteral("Password = ") + Quoted(password),
        QStringLiteral("On Error Resume Next"),
        QStringLiteral("Set Sessione = CreateObject(\"Plimo.Sessione\")"),
        QStringLiteral("If Err.Number <> 0 Then MsgBox \"Impossibile creare Plimo.Sessione\" : WScript.Quit 1"),
        QStringLiteral("Set Pratiche = CreateObject(\"Plimo.Pratiche\")"),
        QStringLiteral("If Err.Number <> 0 Then MsgBox \"Impossibile creare Plimo.Pratiche\" : WScript.Quit 1"),
        QStringLiteral("If Not Sessione.Login(Utente, Password, \"ATTI\") Then MsgBox \"Login non riuscita\" : WScript.Quit 1"),
        QStringLiteral("If Not Sessione.Abilitato(\"ATTI\") Then MsgBox \"Accesso al programma non consentito\" : WScript.Quit 1"),
        QStringLiteral("If Pratiche.Carica(IdPratica) Then"),
        QStringLiteral("    Pratiche.Mostra"),
        QStringLiteral("Else"),
        QStringLiteral("    MsgBox Pratiche.Messaggio"),
        QStringLiteral("End If"),
    };
}

bool ShowActDocument(const QString& documentName)
{
    if (!ActWorkflowAvailable(documentName))
        return false;
    QStringList lines = PlimoScript();
    // The result is kept instead of returned at once, so the lines are blanked after a failure as
    // well.
    const bool shown = ShowActInWorkflow(QStringLiteral("Atto"), documentName.trimmed(), lines);
    // the account does not outlive the call
    for (QString& l : lines)
        l.fill(QLatin1Char(' '));
    return shown;
}

} // namespace corvan::movements
