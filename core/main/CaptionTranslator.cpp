/*
 * Swaps Italian captions for German ones at run time through a Qt translator that looks texts up
 * in a built-in table instead of a loaded file. SwitchCaptionLanguage installs or removes that
 * translator; Qt then sends the language-change event on which the windows read their captions
 * again. Two file-level variables hold the state: the translator, made once and kept, and the
 * digit now in force, which CaptionLanguage reports. The source texts are themselves the Italian
 * captions, so going back to Italian needs no second table.
 */
#include "core/main/CaptionTranslator.h"

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>

namespace corvan {

namespace {
class GermanCaptions final : public QTranslator {
public:
    // Context, disambiguation and plural count are ignored: the source text alone decides, so one
    // text gets the same German in whichever window it stands. The whole text must match, with its
    // case, ampersand, colon and leading blanks, which is why "&Esci" and "Esci" are separate
    // entries.
    QString translate(const char*, const char* source, const char*, int) const override
    {
        static const QHash<QString, QString> table = {
            { QStringLiteral("&File"), QStringLiteral("&Datei") },
            { QStringLiteral("&Esci"), QStringLiteral("&Beenden") },
            { QStringLiteral("Esci"), QStringLiteral("Beenden") },
            { QStringLiteral("&Strumenti"), QStringLiteral("&Werkzeuge") },
            { QStringLiteral("Situazione Finanziaria"), QStringLiteral("Finanzlage") },
            { QStringLiteral("Cambio Password"), QStringLiteral("Passwort ändern") },
            { QStringLiteral("&Informazioni"), QStringLiteral("&Informationen") },
            { QStringLiteral("Informazioni"), QStringLiteral("Informationen") },
            { QStringLiteral("Aiuto"), QStringLiteral("Hilfe") },
            { QStringLiteral("Aggiorna"), QStringLiteral("Aktualisieren") },
            { QStringLiteral("Icone Grandi"), QStringLiteral("Große Symbole") },
            { QStringLiteral("Icone Piccole"), QStringLiteral("Kleine Symbole") },
            { QStringLiteral("Dettagli"), QStringLiteral("Details") },
            { QStringLiteral("Data Lavoro"), QStringLiteral("Arbeitsdatum") },
            { QStringLiteral("Gruppo :"), QStringLiteral("Gruppe :") },
            { QStringLiteral("Utente:"), QStringLiteral("Benutzer:") },
            { QStringLiteral("Esercizio in Corso:"), QStringLiteral("Laufendes Haushaltsjahr:") },
            { QStringLiteral("Scadenza Utente:"), QStringLiteral("Ablauf Benutzer:") },
            { QStringLiteral("Scadenza Password:"), QStringLiteral("Ablauf Passwort:") },
            { QStringLiteral("NESSUNA"), QStringLiteral("KEINE") },
            { QStringLiteral("Programmi Web"), QStringLiteral("Web-Programme") },
            { QStringLiteral("Programma"), QStringLiteral("Programm") },
            { QStringLiteral("Descrizione"), QStringLiteral("Beschreibung") },
            { QStringLiteral("Messaggio"), QStringLiteral("Nachricht") },
            { QStringLiteral("Inizio"), QStringLiteral("Beginn") },
            { QStringLiteral("Fine"), QStringLiteral("Ende") },
            { QStringLiteral("Sistema"), QStringLiteral("System") },
            { QStringLiteral("Note"), QStringLiteral("Notizen") },
            { QStringLiteral("Eseguito"), QStringLiteral("Erledigt") },
            { QStringLiteral("Da Fare"), QStringLiteral("Zu erledigen") },
            { QStringLiteral("Aggiungi"), QStringLiteral("Hinzufügen") },
            { QStringLiteral("Modifica"), QStringLiteral("Ändern") },
            { QStringLiteral("Cancella"), QStringLiteral("Löschen") },
            { QStringLiteral("Contenuto di"), QStringLiteral("Inhalt von") },
            { QStringLiteral("Promemoria"), QStringLiteral("Erinnerungen") },
            { QStringLiteral("Ente"), QStringLiteral("Körperschaft") },
            { QStringLiteral("Lingua"), QStringLiteral("Sprache") },
            { QStringLiteral("Nome"), QStringLiteral("Name") },
            { QStringLiteral("Entra"), QStringLiteral("Anmelden") },
            { QStringLiteral("Avanzate"), QStringLiteral("Erweitert") },
            { QStringLiteral("Manuali"), QStringLiteral("Handbücher") },
            { QStringLiteral("Vecchia Password"), QStringLiteral("Altes Passwort") },
            { QStringLiteral("Nuova Password"), QStringLiteral("Neues Passwort") },
            { QStringLiteral("Conferma Password"), QStringLiteral("Passwort bestätigen") },
            { QStringLiteral("Conferma"), QStringLiteral("Bestätigen") },
            { QStringLiteral("Annulla"), QStringLiteral("Abbrechen") },
            { QStringLiteral("Chiudi"), QStringLiteral("Schließen") },
            { QStringLiteral("Verifica utente"), QStringLiteral("Benutzer prüfen") },
            { QStringLiteral("  Aggiornato al D.lgs. 118/2011"), QStringLiteral("  Aktualisiert gemäß GvD 118/2011") },
        };
        // A text that is not in the table gives a null string, on which Qt goes on to other
        // translators and in the end shows the source text. "Password", for example, stays as it
        // is.
        return table.value(QString::fromUtf8(source));
    }
    // The base class answers true when no translation file is loaded, and Qt sends no
    // language-change event on installing an empty translator.
    bool isEmpty() const override { return false; }
};

GermanCaptions* g_german = nullptr;
QChar g_digit = QLatin1Char('0');
} // namespace

void SwitchCaptionLanguage(QChar digit)
{
    if (digit != QLatin1Char('0') && digit != QLatin1Char('1'))
        return;
    // Stops a second "1" from installing the translator twice. It also makes "0" at the start do
    // nothing, so the first change that gets past here is to "1" and removal always follows an
    // installation.
    if (digit == g_digit)
        return;
    // Set before the translator changes, so that code reacting to the language-change event
    // already gets the new digit from CaptionLanguage.
    g_digit = digit;
    if (!g_german)
        g_german = new GermanCaptions;
    if (digit == QLatin1Char('1'))
        QCoreApplication::installTranslator(g_german);
    else
        QCoreApplication::removeTranslator(g_german);
}

QChar CaptionLanguage() { return g_digit; }

} // namespace corvan
