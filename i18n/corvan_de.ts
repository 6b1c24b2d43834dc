<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="it_IT">
<context>
    <name>CardCertificate</name>
    <message>
        <source>L&apos;elenco delle autorità di certificazione %1 non si può leggere</source>
        <translation>Das Verzeichnis der Zertifizierungsstellen %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>L&apos;accesso con la carta non è configurato: manca l&apos;elenco delle autorità di certificazione riconosciute (impostazione TrustedCA)</source>
        <translation>Die Anmeldung mit Karte ist nicht eingerichtet: das Verzeichnis der anerkannten Zertifizierungsstellen fehlt (Einstellung TrustedCA)</translation>
    </message>
    <message>
        <source>Il certificato della carta non si può verificare</source>
        <translation>Das Zertifikat der Karte kann nicht geprüft werden</translation>
    </message>
    <message>
        <source>Il certificato della carta è scaduto il %1</source>
        <translation>Das Zertifikat der Karte ist am %1 abgelaufen</translation>
    </message>
    <message>
        <source>Il certificato della carta è valido solo dal %1</source>
        <translation>Das Zertifikat der Karte ist erst ab %1 gültig</translation>
    </message>
    <message>
        <source>Il certificato della carta non è stato emesso da un&apos;autorità di certificazione riconosciuta</source>
        <translation>Das Zertifikat der Karte wurde von keiner anerkannten Zertifizierungsstelle ausgestellt</translation>
    </message>
    <message>
        <source>Il certificato della carta non è valido (%1)</source>
        <translation>Das Zertifikat der Karte ist ungültig (%1)</translation>
    </message>
</context>
<context>
    <name>CommandDispatcher</name>
    <message>
        <source>Funzione riservata agli amministratori: %1</source>
        <translation>Den Administratoren vorbehaltene Funktion: %1</translation>
    </message>
    <message>
        <source>Il comando &quot;%1&quot; (%2) non è previsto da questa versione del programma</source>
        <translation>Der Befehl &quot;%1&quot; (%2) ist in dieser Programmversion nicht vorgesehen</translation>
    </message>
    <message>
        <source>Funzione non ancora disponibile: %1</source>
        <translation>Funktion noch nicht verfügbar: %1</translation>
    </message>
</context>
<context>
    <name>DataFiles</name>
    <message>
        <source>Impossibile scrivere il file %1: %2</source>
        <translation>Die Datei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>la riga %1 contiene il carattere U+%2, che la codifica Windows-1252 non può rappresentare</source>
        <translation>die Zeile %1 enthält das Zeichen U+%2, das die Kodierung Windows-1252 nicht darstellen kann</translation>
    </message>
    <message>
        <source>Impossibile leggere il file %1: %2</source>
        <translation>Die Datei %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Lettura delle righe del tracciato non riuscita: %1</source>
        <translation>Die Zeilen des Datensatzes konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Il File </source>
        <translation>Die Datei </translation>
    </message>
    <message>
        <source> è esistente. Sovrascrivere? </source>
        <translation> ist vorhanden. Überschreiben? </translation>
    </message>
    <message>
        <source>La riga %1 del file %2 è lunga %3 caratteri, più dei %4 che una riga importata può tenere: il file non è stato letto.</source>
        <translation>Die Zeile %1 der Datei %2 ist %3 Zeichen lang, mehr als die %4, die eine importierte Zeile fassen kann: die Datei wurde nicht gelesen.</translation>
    </message>
</context>
<context>
    <name>MovementPrint</name>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
</context>
<context>
    <name>PersonalLayout</name>
    <message>
        <source>La cartella dei report personalizzati non è valida: %1</source>
        <translation>Der Ordner der persönlichen Berichte ist ungültig: %1</translation>
    </message>
</context>
<context>
    <name>Pkcs11CardReader</name>
    <message>
        <source>Errore del lettore di smart card (codice PKCS#11 0x%1)</source>
        <translation>Fehler des Smartcard-Lesegeräts (PKCS#11-Code 0x%1)</translation>
    </message>
    <message>
        <source>La carta non è nel lettore: inserirla e riprovare</source>
        <translation>Die Karte steckt nicht im Lesegerät: einstecken und erneut versuchen</translation>
    </message>
    <message>
        <source>Il PIN della carta è bloccato: va sbloccato con il PUK</source>
        <translation>Die PIN der Karte ist gesperrt: sie muss mit der PUK entsperrt werden</translation>
    </message>
    <message>
        <source>Nessun lettore di smart card collegato</source>
        <translation>Kein Smartcard-Lesegerät angeschlossen</translation>
    </message>
    <message>
        <source>Nessuna carta utilizzabile nel lettore: inserire la carta d&apos;identità elettronica o la carta nazionale dei servizi</source>
        <translation>Keine verwendbare Karte im Lesegerät: die elektronische Identitätskarte oder die Bürgerkarte einstecken</translation>
    </message>
    <message>
        <source>Carta pronta</source>
        <translation>Karte bereit</translation>
    </message>
    <message>
        <source>Inserire il PIN della carta</source>
        <translation>Die PIN der Karte eingeben</translation>
    </message>
    <message>
        <source>Il PIN della carta è scaduto: va cambiato prima di usare la carta</source>
        <translation>Die PIN der Karte ist abgelaufen: sie muss vor der Verwendung der Karte geändert werden</translation>
    </message>
    <message>
        <source>PIN errato: resta un solo tentativo prima che il PIN si blocchi</source>
        <translation>Falsche PIN: nur noch ein Versuch, bevor die PIN gesperrt wird</translation>
    </message>
    <message>
        <source>PIN errato</source>
        <translation>Falsche PIN</translation>
    </message>
    <message>
        <source>Il certificato della carta non riporta il codice fiscale del titolare</source>
        <translation>Das Zertifikat der Karte enthält die Steuernummer des Inhabers nicht</translation>
    </message>
    <message>
        <source>Sulla carta non c&apos;è un certificato di autenticazione</source>
        <translation>Auf der Karte ist kein Authentifizierungszertifikat</translation>
    </message>
    <message>
        <source>La chiave del certificato della carta è di un tipo non trattato</source>
        <translation>Der Schlüssel des Kartenzertifikats ist von einem nicht unterstützten Typ</translation>
    </message>
    <message>
        <source>La carta non ha firmato la prova di possesso della chiave (codice PKCS#11 0x%1)</source>
        <translation>Die Karte hat den Besitznachweis des Schlüssels nicht unterschrieben (PKCS#11-Code 0x%1)</translation>
    </message>
    <message>
        <source>Il certificato della carta non corrisponde alla chiave che la carta custodisce</source>
        <translation>Das Zertifikat der Karte passt nicht zum Schlüssel, den die Karte verwahrt</translation>
    </message>
    <message>
        <source>Il modulo PKCS#11 del lettore %1 non si carica: %2</source>
        <translation>Das PKCS#11-Modul des Lesegeräts %1 kann nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>Il modulo PKCS#11 del lettore %1 non parte (codice PKCS#11 0x%2)</source>
        <translation>Das PKCS#11-Modul des Lesegeräts %1 startet nicht (PKCS#11-Code 0x%2)</translation>
    </message>
</context>
<context>
    <name>PrintClass</name>
    <message>
        <source>Modello di stampa non trovato: %1</source>
        <translation>Druckvorlage nicht gefunden: %1</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Proprietà</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Impossibile cifrare la password del server di posta: %1</source>
        <translation>Das Passwort des Mailservers kann nicht verschlüsselt werden: %1</translation>
    </message>
    <message>
        <source>La query di visibilità deve essere una sola istruzione</source>
        <translation>Die Sichtbarkeitsabfrage darf nur eine einzige Anweisung sein</translation>
    </message>
    <message>
        <source> Tipologia di Pagamento </source>
        <translation> Zahlungsart </translation>
    </message>
    <message>
        <source>DEFAULT</source>
        <translation>STANDARD</translation>
    </message>
    <message>
        <source>Tipo di pagamento</source>
        <translation>Zahlungsart</translation>
    </message>
    <message>
        <source> Tramite Banca </source>
        <translation> Über Bank </translation>
    </message>
    <message>
        <source>Banca</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Agenzia</source>
        <translation>Filiale</translation>
    </message>
    <message>
        <source>Indirizzo</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Nazione</source>
        <translation>Staat</translation>
    </message>
    <message>
        <source>Cod. BIC (Swift)</source>
        <translation>BIC-Code (Swift)</translation>
    </message>
    <message>
        <source>IBAN</source>
        <translation>IBAN</translation>
    </message>
    <message>
        <source>Calcola CheckDigit</source>
        <translation>Prüfziffer berechnen</translation>
    </message>
    <message>
        <source>Paese</source>
        <translation>Land</translation>
    </message>
    <message>
        <source>Check Digit</source>
        <translation>Prüfziffer</translation>
    </message>
    <message>
        <source> Coordinata IBAN </source>
        <translation> IBAN-Koordinate </translation>
    </message>
    <message>
        <source>Calcola CIN</source>
        <translation>CIN berechnen</translation>
    </message>
    <message>
        <source>CIN</source>
        <translation>CIN</translation>
    </message>
    <message>
        <source>ABI</source>
        <translation>ABI</translation>
    </message>
    <message>
        <source>CAB</source>
        <translation>CAB</translation>
    </message>
    <message>
        <source>Conto</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source> Coordinata BBAN </source>
        <translation> BBAN-Koordinate </translation>
    </message>
    <message>
        <source>A.B.I.</source>
        <translation>A.B.I.</translation>
    </message>
    <message>
        <source>Descr. Banca</source>
        <translation>Bankbezeichnung</translation>
    </message>
    <message>
        <source>C.A.B.</source>
        <translation>C.A.B.</translation>
    </message>
    <message>
        <source>B.I.C.</source>
        <translation>B.I.C.</translation>
    </message>
    <message>
        <source>C.A.P.</source>
        <translation>PLZ</translation>
    </message>
    <message>
        <source>Comune</source>
        <translation>Gemeinde</translation>
    </message>
    <message>
        <source>Prov.</source>
        <translation>Prov.</translation>
    </message>
    <message>
        <source> Tramite Posta </source>
        <translation> Über Post </translation>
    </message>
    <message>
        <source>Conto Corrente Postale n°</source>
        <translation>Postkontokorrent Nr.</translation>
    </message>
    <message>
        <source> Quietanza </source>
        <translation> Quittung </translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source> Cessione di Credito </source>
        <translation> Forderungsabtretung </translation>
    </message>
    <message>
        <source> Annotazioni Pagamenti </source>
        <translation> Anmerkungen zu Zahlungen </translation>
    </message>
    <message>
        <source>Etichetta</source>
        <translation>Beschriftung</translation>
    </message>
    <message>
        <source>Dimensione</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Formattazione</source>
        <translation>Formatierung</translation>
    </message>
    <message>
        <source>Ordina</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
</context>
<context>
    <name>RevenueSearch</name>
    <message>
        <source>Acc. Residuo</source>
        <translation>Festst. Rückstand</translation>
    </message>
    <message>
        <source>Accertato</source>
        <translation>Festgestellt</translation>
    </message>
    <message>
        <source>residui al 31/12/</source>
        <translation>Reste zum 31.12.</translation>
    </message>
</context>
<context>
    <name>StampDuty</name>
    <message>
        <source>Nessun Bollo</source>
        <translation>Kein Stempel</translation>
    </message>
    <message>
        <source>Esente Da Bollo</source>
        <translation>Von der Stempelsteuer befreit</translation>
    </message>
    <message>
        <source>Esente Bollo</source>
        <translation>Stempelfrei</translation>
    </message>
    <message>
        <source>Bollo a Carico Ente</source>
        <translation>Stempel zu Lasten der Körperschaft</translation>
    </message>
    <message>
        <source>Bollo a carico Ente</source>
        <translation>Stempel zu Lasten der Körperschaft</translation>
    </message>
    <message>
        <source>Bollo a Carico Cliente</source>
        <translation>Stempel zu Lasten des Kunden</translation>
    </message>
    <message>
        <source>Bollo a carico Cliente</source>
        <translation>Stempel zu Lasten des Kunden</translation>
    </message>
    <message>
        <source>Esente Bollo per IVA</source>
        <translation>Stempelfrei wegen MwSt.</translation>
    </message>
    <message>
        <source>Bollo a carico Tesoreria</source>
        <translation>Stempel zu Lasten des Schatzamts</translation>
    </message>
</context>
<context>
    <name>TCVEdit</name>
    <message>
        <source>Dato non trovato</source>
        <translation>Daten nicht gefunden</translation>
    </message>
</context>
<context>
    <name>TDMMain</name>
    <message>
        <source>Il database %1 non è completo: va creato di nuovo (corvan-db demo o create)</source>
        <translation>Die Datenbank %1 ist unvollständig: sie muss neu erstellt werden (corvan-db demo oder create)</translation>
    </message>
</context>
<context>
    <name>TDMVariazioni</name>
    <message>
        <source>Entrata</source>
        <translation>Einnahme</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgabe</translation>
    </message>
</context>
<context>
    <name>TFormGestIncE</name>
    <message>
        <source> Inserimento Incassi </source>
        <translation> Erfassung der Einhebungen </translation>
    </message>
    <message>
        <source>Verranno elaborate le reversali di incasso che sono state stampate ed inserite in una distinta.</source>
        <translation>Verarbeitet werden die Einhebungsaufträge, die gedruckt und in eine Liste aufgenommen wurden.</translation>
    </message>
    <message>
        <source>Incassate il </source>
        <translation>Eingehoben am </translation>
    </message>
    <message>
        <source>Inserire la data dell&apos;incasso, altrimenti verrà inserita la data di stampa di distinta della revesale</source>
        <translation>Das Datum der Einhebung eingeben, sonst wird das Druckdatum der Liste des Einhebungsauftrags eingetragen</translation>
    </message>
    <message>
        <source> Reversali </source>
        <translation> Einhebungsaufträge </translation>
    </message>
    <message>
        <source>Da Numero</source>
        <translation>Von Nummer</translation>
    </message>
    <message>
        <source>A Numero</source>
        <translation>Bis Nummer</translation>
    </message>
    <message>
        <source> Periodo  </source>
        <translation> Zeitraum  </translation>
    </message>
    <message>
        <source>Dal</source>
        <translation>Vom</translation>
    </message>
    <message>
        <source>Al</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source> Cancellazione Incassi </source>
        <translation> Löschung der Einhebungen </translation>
    </message>
    <message>
        <source>Dettagli</source>
        <translation>Details</translation>
    </message>
    <message>
        <source> Criteri di Ricerca </source>
        <translation> Suchkriterien </translation>
    </message>
    <message>
        <source>Riscosse</source>
        <translation>Eingehoben</translation>
    </message>
    <message>
        <source>Parziali</source>
        <translation>Teilweise</translation>
    </message>
    <message>
        <source>Non riscosse</source>
        <translation>Nicht eingehoben</translation>
    </message>
    <message>
        <source>Tutte</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>  Reversali  </source>
        <translation>  Einhebungsaufträge  </translation>
    </message>
    <message>
        <source> Periodo </source>
        <translation> Zeitraum </translation>
    </message>
    <message>
        <source> Periodo dell&apos; incasso</source>
        <translation> Zeitraum der Einhebung</translation>
    </message>
    <message>
        <source>Doppio click per modificare</source>
        <translation>Doppelklick zum Ändern</translation>
    </message>
    <message>
        <source>&quot;Doppio Click&quot; sulla griglia per modificare i dati dell&apos;incasso</source>
        <translation>&quot;Doppelklick&quot; auf die Tabelle, um die Daten der Einhebung zu ändern</translation>
    </message>
    <message>
        <source>Dati non inseriti correttamente</source>
        <translation>Daten nicht korrekt eingegeben</translation>
    </message>
    <message>
        <source>Gestione Incassi</source>
        <translation>Verwaltung der Einhebungen</translation>
    </message>
    <message>
        <source>Aggiornamento Completato</source>
        <translation>Aktualisierung abgeschlossen</translation>
    </message>
    <message>
        <source>Cancellazione Completata</source>
        <translation>Löschung abgeschlossen</translation>
    </message>
    <message>
        <source>Dettagli incassi</source>
        <translation>Details der Einhebungen</translation>
    </message>
    <message>
        <source> Reversale </source>
        <translation> Einhebungsauftrag </translation>
    </message>
    <message>
        <source>N°</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Distinta n°</source>
        <translation>Liste Nr.</translation>
    </message>
    <message>
        <source>Debitore</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>Incassato</source>
        <translation>Eingehoben</translation>
    </message>
    <message>
        <source> Riscossione </source>
        <translation> Einhebung </translation>
    </message>
    <message>
        <source>Da Riscuotere</source>
        <translation>Einzuheben</translation>
    </message>
    <message>
        <source>Non può essere inserita una data di incasso superiore alla data odierna</source>
        <translation>Ein Einhebungsdatum nach dem heutigen Datum kann nicht eingegeben werden</translation>
    </message>
</context>
<context>
    <name>TFormGestPagS</name>
    <message>
        <source> Inserimento Pagamenti </source>
        <translation> Erfassung der Zahlungen </translation>
    </message>
    <message>
        <source>Verranno elaborati i mandati che sono stati stampati singolarmente ed inseriti in una distinta,non pagati e non annullati</source>
        <translation>Verarbeitet werden die Zahlungsanordnungen, die einzeln gedruckt und in eine Liste aufgenommen wurden, nicht bezahlt und nicht annulliert</translation>
    </message>
    <message>
        <source>Pagati il  </source>
        <translation>Bezahlt am  </translation>
    </message>
    <message>
        <source>Inserire la data del pagamento, altrimenti verrà inserita la data di stampa della distinta del mandato</source>
        <translation>Das Datum der Zahlung eingeben, sonst wird das Druckdatum der Liste der Zahlungsanordnung eingetragen</translation>
    </message>
    <message>
        <source>Mandati</source>
        <translation>Zahlungsanordnungen</translation>
    </message>
    <message>
        <source>Da Numero</source>
        <translation>Von Nummer</translation>
    </message>
    <message>
        <source>A numero</source>
        <translation>Bis Nummer</translation>
    </message>
    <message>
        <source> Periodo  </source>
        <translation> Zeitraum  </translation>
    </message>
    <message>
        <source>Dal </source>
        <translation>Vom </translation>
    </message>
    <message>
        <source>Al </source>
        <translation>Bis </translation>
    </message>
    <message>
        <source> Cancellazione Pagamenti </source>
        <translation> Löschung der Zahlungen </translation>
    </message>
    <message>
        <source>Dettaglio</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source> Ricerca </source>
        <translation> Suche </translation>
    </message>
    <message>
        <source>Pagati</source>
        <translation>Bezahlt</translation>
    </message>
    <message>
        <source>Parziali</source>
        <translation>Teilweise</translation>
    </message>
    <message>
        <source>Non pagati</source>
        <translation>Nicht bezahlt</translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source> Mandati </source>
        <translation> Zahlungsanordnungen </translation>
    </message>
    <message>
        <source> Periodo </source>
        <translation> Zeitraum </translation>
    </message>
    <message>
        <source> Periodo del pagamento </source>
        <translation> Zeitraum der Zahlung </translation>
    </message>
    <message>
        <source>Doppio click per modificare i dati del pagamento</source>
        <translation>Doppelklick, um die Daten der Zahlung zu ändern</translation>
    </message>
    <message>
        <source>&quot;Doppio Click&quot; sulla griglia per modificare i dati del pagamento</source>
        <translation>&quot;Doppelklick&quot; auf die Tabelle, um die Daten der Zahlung zu ändern</translation>
    </message>
    <message>
        <source>I dati inseriti non sono corretti</source>
        <translation>Die eingegebenen Daten sind nicht korrekt</translation>
    </message>
    <message>
        <source>Inserimento Completato</source>
        <translation>Erfassung abgeschlossen</translation>
    </message>
    <message>
        <source>Cancellazione Completato</source>
        <translation>Löschung abgeschlossen</translation>
    </message>
    <message>
        <source>Dettagli pagamenti</source>
        <translation>Details der Zahlungen</translation>
    </message>
    <message>
        <source> Mandato </source>
        <translation> Zahlungsanordnung </translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Distinta N°</source>
        <translation>Liste Nr.</translation>
    </message>
    <message>
        <source>Creditore</source>
        <translation>Gläubiger</translation>
    </message>
    <message>
        <source>Pagato</source>
        <translation>Bezahlt</translation>
    </message>
    <message>
        <source> Pagamento </source>
        <translation> Zahlung </translation>
    </message>
    <message>
        <source>Da Pagare</source>
        <translation>Zu zahlen</translation>
    </message>
    <message>
        <source>Non può essere inserita una data di pagamento superiore alla data odierna</source>
        <translation>Ein Zahlungsdatum nach dem heutigen Datum kann nicht eingegeben werden</translation>
    </message>
</context>
<context>
    <name>TFrameGestAttesa</name>
    <message>
        <source>CONNESSIONE IN CORSO</source>
        <translation>VERBINDUNG WIRD HERGESTELLT</translation>
    </message>
    <message>
        <source>ELABORAZIONE IN CORSO</source>
        <translation>VERARBEITUNG LÄUFT</translation>
    </message>
    <message>
        <source>STAMPA IN CORSO</source>
        <translation>DRUCK LÄUFT</translation>
    </message>
</context>
<context>
    <name>corvan::AdminSupport</name>
    <message>
        <source>Errore imprevisto</source>
        <translation>Unerwarteter Fehler</translation>
    </message>
</context>
<context>
    <name>corvan::ColumnTitles</name>
    <message>
        <source>Tipo Pagamento</source>
        <translation>Zahlungsart</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Codice Univoco</source>
        <translation>Eindeutiger Code</translation>
    </message>
    <message>
        <source>Ufficio</source>
        <translation>Amt</translation>
    </message>
    <message>
        <source>Sede</source>
        <translation>Sitz</translation>
    </message>
    <message>
        <source>Nazione</source>
        <translation>Staat</translation>
    </message>
    <message>
        <source>C.A.P.</source>
        <translation>PLZ</translation>
    </message>
    <message>
        <source>Comune</source>
        <translation>Gemeinde</translation>
    </message>
    <message>
        <source>Pr.</source>
        <translation>Pr.</translation>
    </message>
    <message>
        <source>I.S.T.A.T.</source>
        <translation>I.S.T.A.T.</translation>
    </message>
    <message>
        <source>Belfiore</source>
        <translation>Belfiore</translation>
    </message>
    <message>
        <source>Cod. Cred./Deb.</source>
        <translation>Gl./Sch.-Code</translation>
    </message>
    <message>
        <source>Denominazione</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>Soggetto</source>
        <translation>Subjekt</translation>
    </message>
    <message>
        <source>Cod. Fiscale</source>
        <translation>Steuernr.</translation>
    </message>
    <message>
        <source>Part. IVA</source>
        <translation>MwSt.-Nr.</translation>
    </message>
    <message>
        <source>Pagamento</source>
        <translation>Zahlung</translation>
    </message>
    <message>
        <source>FLDEFAULT</source>
        <translation>FLDEFAULT</translation>
    </message>
    <message>
        <source>ISTAT</source>
        <translation>ISTAT</translation>
    </message>
    <message>
        <source>Sigla</source>
        <translation>Kürzel</translation>
    </message>
    <message>
        <source>Cod.Stato</source>
        <translation>Staatscode</translation>
    </message>
    <message>
        <source>Cittadinanza</source>
        <translation>Staatsbürgerschaft</translation>
    </message>
    <message>
        <source>Cod.Paese</source>
        <translation>Ländercode</translation>
    </message>
    <message>
        <source>BBAN</source>
        <translation>BBAN</translation>
    </message>
    <message>
        <source>Codice ISTAT</source>
        <translation>ISTAT-Code</translation>
    </message>
    <message>
        <source>Sigla Provincia</source>
        <translation>Provinzkürzel</translation>
    </message>
    <message>
        <source>Des. Provincia</source>
        <translation>Bez. Provinz</translation>
    </message>
    <message>
        <source>INDAUTONOMA</source>
        <translation>INDAUTONOMA</translation>
    </message>
    <message>
        <source>Regione</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>Autonoma</source>
        <translation>Autonom</translation>
    </message>
    <message>
        <source>Cod. Tipo Pag.</source>
        <translation>Code Zahlungsart</translation>
    </message>
    <message>
        <source>Tipo Dati</source>
        <translation>Datentyp</translation>
    </message>
    <message>
        <source>DESNAZIONE</source>
        <translation>DESNAZIONE</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>DESESTESA</source>
        <translation>DESESTESA</translation>
    </message>
    <message>
        <source>Eser. Reg.</source>
        <translation>Hj. Reg.</translation>
    </message>
    <message>
        <source>Sez.</source>
        <translation>Abt.</translation>
    </message>
    <message>
        <source>N° Prot.</source>
        <translation>Prot.-Nr.</translation>
    </message>
    <message>
        <source>N° Fat.</source>
        <translation>Rechn.-Nr.</translation>
    </message>
    <message>
        <source>Data Fat.</source>
        <translation>Rechn.-Datum</translation>
    </message>
    <message>
        <source>C. di R.</source>
        <translation>Verantw.-Z.</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Imp.Fattura</source>
        <translation>Rechnungsbetrag</translation>
    </message>
    <message>
        <source>Imp.Pag.IVA</source>
        <translation>Bez. MwSt.-Betrag</translation>
    </message>
    <message>
        <source>Imp.Pagato</source>
        <translation>Bezahlter Betrag</translation>
    </message>
    <message>
        <source>Data Scad.</source>
        <translation>Fälligkeit</translation>
    </message>
    <message>
        <source>Imp. con Note</source>
        <translation>Betrag mit Gutschriften</translation>
    </message>
    <message>
        <source>N°</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Imp. Dett.</source>
        <translation>Detailbetrag</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Cassa</source>
        <translation>Kasse</translation>
    </message>
    <message>
        <source>Rendiconto</source>
        <translation>Abrechnung</translation>
    </message>
    <message>
        <source>Importo Dett.</source>
        <translation>Detailbetrag</translation>
    </message>
    <message>
        <source>Num. Fat.</source>
        <translation>Rechn.-Nr.</translation>
    </message>
    <message>
        <source>Data Scad. Fat.</source>
        <translation>Fälligkeit Rechn.</translation>
    </message>
    <message>
        <source>Imp. Fat.</source>
        <translation>Rechn.-Betrag</translation>
    </message>
    <message>
        <source>Imp. Collegato</source>
        <translation>Verknüpfter Betrag</translation>
    </message>
    <message>
        <source>Annullato il</source>
        <translation>Storniert am</translation>
    </message>
    <message>
        <source>Annullata il</source>
        <translation>Storniert am</translation>
    </message>
    <message>
        <source>Oggetto Dett. Buono</source>
        <translation>Gegenstand Belegdetail</translation>
    </message>
    <message>
        <source>A.B.I.</source>
        <translation>A.B.I.</translation>
    </message>
    <message>
        <source>Descr. Banca</source>
        <translation>Bankbezeichnung</translation>
    </message>
    <message>
        <source>Cod. Paese</source>
        <translation>Länderkode</translation>
    </message>
    <message>
        <source>C.A.B.</source>
        <translation>C.A.B.</translation>
    </message>
    <message>
        <source>B.I.C.</source>
        <translation>B.I.C.</translation>
    </message>
    <message>
        <source>Agenzia</source>
        <translation>Filiale</translation>
    </message>
    <message>
        <source>Indirizzo</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Prov.</source>
        <translation>Prov.</translation>
    </message>
    <message>
        <source>Attivo</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Estero</source>
        <translation>Ausland</translation>
    </message>
    <message>
        <source>CEE / Extra CEE</source>
        <translation>EU / Nicht-EU</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Posizione</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Parte</source>
        <translation>Teil</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Descrizione del titolo</source>
        <translation>Beschreibung des Titels</translation>
    </message>
    <message>
        <source>Conto Terzi</source>
        <translation>Für Dritte</translation>
    </message>
    <message>
        <source>Cat./Funz.</source>
        <translation>Kat./Funkt.</translation>
    </message>
    <message>
        <source>Descrizione cat./funz.</source>
        <translation>Beschreibung Kat./Funkt.</translation>
    </message>
    <message>
        <source>Risorsa</source>
        <translation>Ressource</translation>
    </message>
    <message>
        <source>Descrizione della risorsa</source>
        <translation>Beschreibung der Ressource</translation>
    </message>
    <message>
        <source>Servizio</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <source>Descrizione del servizio</source>
        <translation>Beschreibung des Dienstes</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Nome del responsabile</source>
        <translation>Name des Verantwortlichen</translation>
    </message>
    <message>
        <source>Intervento</source>
        <translation>Maßnahme</translation>
    </message>
    <message>
        <source>Descrizione dell&apos;intervento</source>
        <translation>Beschreibung der Maßnahme</translation>
    </message>
    <message>
        <source>Voce</source>
        <translation>Posten</translation>
    </message>
    <message>
        <source>Descrizione della voce</source>
        <translation>Beschreibung des Postens</translation>
    </message>
    <message>
        <source>Voce estesa</source>
        <translation>Erweiterter Posten</translation>
    </message>
    <message>
        <source>In uso</source>
        <translation>In Gebrauch</translation>
    </message>
    <message>
        <source>Cod. Gest.</source>
        <translation>Verw.-Code</translation>
    </message>
    <message>
        <source>Dal</source>
        <translation>Vom</translation>
    </message>
    <message>
        <source>Al</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Livello</source>
        <translation>Ebene</translation>
    </message>
    <message>
        <source>Missione</source>
        <translation>Mission</translation>
    </message>
    <message>
        <source>Tipologia</source>
        <translation>Typologie</translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Missione e programma</source>
        <translation>Mission und Programm</translation>
    </message>
    <message>
        <source>Divisione</source>
        <translation>Abteilung</translation>
    </message>
    <message>
        <source>Descrizione della divisione</source>
        <translation>Beschreibung der Abteilung</translation>
    </message>
    <message>
        <source>Gruppo</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Descrizione del gruppo</source>
        <translation>Beschreibung der Gruppe</translation>
    </message>
    <message>
        <source>Cod. Dest.</source>
        <translation>Zweck-Nr.</translation>
    </message>
    <message>
        <source>Des. Dest.</source>
        <translation>Zweckbestimmung</translation>
    </message>
    <message>
        <source>Tipo </source>
        <translation>Art </translation>
    </message>
    <message>
        <source>Eser.</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Cap.</source>
        <translation>Kap.</translation>
    </message>
    <message>
        <source>Art.</source>
        <translation>Art.</translation>
    </message>
    <message>
        <source>C.d.R.</source>
        <translation>Verantw.-Z.</translation>
    </message>
    <message>
        <source>Impegnato</source>
        <translation>Zweckgebunden</translation>
    </message>
    <message>
        <source>Mand. da emettere</source>
        <translation>Auszust. Anw.</translation>
    </message>
    <message>
        <source>Data Ann.</source>
        <translation>Annull.-Datum</translation>
    </message>
    <message>
        <source>N° Distinta</source>
        <translation>Liste Nr.</translation>
    </message>
    <message>
        <source>Protocollo</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>N° Fattura</source>
        <translation>Rechnung Nr.</translation>
    </message>
    <message>
        <source>Scadenza</source>
        <translation>Fälligkeit</translation>
    </message>
    <message>
        <source>N° Nota</source>
        <translation>Gutschrift Nr.</translation>
    </message>
    <message>
        <source>Evaso</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Riga</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>Quantità</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Prezzo unitario</source>
        <translation>Einzelpreis</translation>
    </message>
    <message>
        <source>C.d.C.</source>
        <translation>K.-St.</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>N° Rif.</source>
        <translation>Bezugsnr.</translation>
    </message>
    <message>
        <source>Impegno Generato</source>
        <translation>Erzeugte Zweckbindung</translation>
    </message>
    <message>
        <source>Accertato</source>
        <translation>Festgestellt</translation>
    </message>
    <message>
        <source>Rev. da emettere</source>
        <translation>Einh. auszustellen</translation>
    </message>
    <message>
        <source>Acc. Residuo</source>
        <translation>Festst. Rückstand</translation>
    </message>
    <message>
        <source>N° Acc.</source>
        <translation>Festst. Nr.</translation>
    </message>
    <message>
        <source>Cod. Resp.</source>
        <translation>Kod. Verantw.</translation>
    </message>
    <message>
        <source>Ueb118</source>
        <translation>Ueb118</translation>
    </message>
    <message>
        <source>UEB</source>
        <translation>UEB</translation>
    </message>
    <message>
        <source>Cod.Voce</source>
        <translation>Posten-Kode</translation>
    </message>
    <message>
        <source>Descr.Anagr.Cap.</source>
        <translation>Bez. Kapitel</translation>
    </message>
    <message>
        <source>Assest. Ann. Prec.</source>
        <translation>Bereinigt Vorjahr</translation>
    </message>
    <message>
        <source>Assest. Ann. Plur.</source>
        <translation>Bereinigt mehrj.</translation>
    </message>
    <message>
        <source>Stanziato</source>
        <translation>Veranschlagt</translation>
    </message>
    <message>
        <source>Assestato</source>
        <translation>Bereinigt</translation>
    </message>
    <message>
        <source>Tot. Imp.</source>
        <translation>Ges. Zweckb.</translation>
    </message>
    <message>
        <source>Disp. Imp.</source>
        <translation>Verf. Zweckb.</translation>
    </message>
    <message>
        <source>Tot. Fat.</source>
        <translation>Ges. Rechn.</translation>
    </message>
    <message>
        <source>Tot. Liq.</source>
        <translation>Ges. Liq.</translation>
    </message>
    <message>
        <source>Disp. Liq</source>
        <translation>Verf. Liq.</translation>
    </message>
    <message>
        <source>Tot. Mand.</source>
        <translation>Ges. Anw.</translation>
    </message>
    <message>
        <source>Disp. Mand.</source>
        <translation>Verf. Anw.</translation>
    </message>
    <message>
        <source>Assest. Cassa</source>
        <translation>Bereinigt Kassa</translation>
    </message>
    <message>
        <source>FPV</source>
        <translation>M.M.F.</translation>
    </message>
    <message>
        <source>Cop.FPV</source>
        <translation>Ged. M.M.F.</translation>
    </message>
    <message>
        <source>Ueb</source>
        <translation>G.H.E.</translation>
    </message>
    <message>
        <source>Des. anagr. cap.</source>
        <translation>Bez. Kapitel</translation>
    </message>
    <message>
        <source>Residuo</source>
        <translation>Rückstand</translation>
    </message>
    <message>
        <source>Disp. Liq.</source>
        <translation>Verf. Liq.</translation>
    </message>
    <message>
        <source>Cod. Gest</source>
        <translation>Verw.-Kode</translation>
    </message>
    <message>
        <source>Tot. Acc.</source>
        <translation>Ges. Festst.</translation>
    </message>
    <message>
        <source>Disp. Acc.</source>
        <translation>Verf. Festst.</translation>
    </message>
    <message>
        <source>Disp. Rev.</source>
        <translation>Verf. Einheb.</translation>
    </message>
    <message>
        <source>Tot.Rev.</source>
        <translation>Ges. Einheb.</translation>
    </message>
    <message>
        <source>Tot. Rev</source>
        <translation>Ges. Einheb.</translation>
    </message>
    <message>
        <source>Num.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Var.Appli.</source>
        <translation>Angew. Änd.</translation>
    </message>
    <message>
        <source>Imp. Residuo</source>
        <translation>Rückstand</translation>
    </message>
    <message>
        <source>Data Distinta</source>
        <translation>Datum Liste</translation>
    </message>
    <message>
        <source>Dta.Distinta</source>
        <translation>Datum Liste</translation>
    </message>
    <message>
        <source>Cod.Cred.</source>
        <translation>Gläub.-Nr.</translation>
    </message>
    <message>
        <source>Denominazione Creditore</source>
        <translation>Bezeichnung Gläubiger</translation>
    </message>
    <message>
        <source>Da Liquidare</source>
        <translation>Zu liquidieren</translation>
    </message>
    <message>
        <source>Da Mandare</source>
        <translation>Anzuweisen</translation>
    </message>
    <message>
        <source>CIG</source>
        <translation>CIG</translation>
    </message>
    <message>
        <source>CUP</source>
        <translation>CUP</translation>
    </message>
    <message>
        <source>Cod. Cred.</source>
        <translation>Gläub.-Nr.</translation>
    </message>
    <message>
        <source>C.d.C</source>
        <translation>K.St.</translation>
    </message>
    <message>
        <source>Da Reversare</source>
        <translation>Einzuheben</translation>
    </message>
    <message>
        <source>Denominazione Debitore</source>
        <translation>Bezeichnung Schuldner</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Num.Fat.</source>
        <translation>Rechn.-Nr.</translation>
    </message>
    <message>
        <source>Num. Prot.</source>
        <translation>Prot.-Nr.</translation>
    </message>
    <message>
        <source>Data Reg.</source>
        <translation>Datum Reg.</translation>
    </message>
    <message>
        <source>Imp.Fat.</source>
        <translation>Betrag Rechn.</translation>
    </message>
    <message>
        <source>Imp.Rit.</source>
        <translation>Betrag Einb.</translation>
    </message>
    <message>
        <source>Imp.Fin.</source>
        <translation>Betrag Fin.</translation>
    </message>
    <message>
        <source>Reversale</source>
        <translation>Einnahmeanordnung</translation>
    </message>
    <message>
        <source>Descr.</source>
        <translation>Beschr.</translation>
    </message>
    <message>
        <source>Qtà</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Imp. Unitario</source>
        <translation>Stückpreis</translation>
    </message>
    <message>
        <source>Dettaglio</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>Tipo Rit.</source>
        <translation>Einb.-Art</translation>
    </message>
    <message>
        <source>Imp.INPS</source>
        <translation>Betr. INPS</translation>
    </message>
    <message>
        <source>Imp.Sogg.</source>
        <translation>Betr. pflichtig</translation>
    </message>
    <message>
        <source>Imp.Prov.</source>
        <translation>Betr. Prov.</translation>
    </message>
    <message>
        <source>Imp.Reg.</source>
        <translation>Betr. Reg.</translation>
    </message>
    <message>
        <source>Imp.Com.</source>
        <translation>Betr. Gem.</translation>
    </message>
    <message>
        <source>Rendicontato</source>
        <translation>Abgerechnet</translation>
    </message>
    <message>
        <source>Num. Atto</source>
        <translation>Nr. Akt</translation>
    </message>
    <message>
        <source>C.d.r.</source>
        <translation>Verantw.-Z.</translation>
    </message>
    <message>
        <source>Imp. Disp.</source>
        <translation>Verf. Betrag</translation>
    </message>
    <message>
        <source>Eser. Chiuso</source>
        <translation>Abg. Jahr</translation>
    </message>
    <message>
        <source>Eser. Corso</source>
        <translation>Lfd. Jahr</translation>
    </message>
    <message>
        <source>Prev. 1° Anno</source>
        <translation>Voransch. 1. Jahr</translation>
    </message>
    <message>
        <source>Prev. 2° Anno</source>
        <translation>Voransch. 2. Jahr</translation>
    </message>
    <message>
        <source>Prev. 3° Anno</source>
        <translation>Voransch. 3. Jahr</translation>
    </message>
    <message>
        <source>Prev. 4° Anno</source>
        <translation>Voransch. 4. Jahr</translation>
    </message>
    <message>
        <source>Prev. 5° Anno</source>
        <translation>Voransch. 5. Jahr</translation>
    </message>
    <message>
        <source>Imp. 1° Anno</source>
        <translation>Betr. 1. Jahr</translation>
    </message>
    <message>
        <source>Imp. 2° Anno</source>
        <translation>Betr. 2. Jahr</translation>
    </message>
    <message>
        <source>Imp. 3° Anno</source>
        <translation>Betr. 3. Jahr</translation>
    </message>
    <message>
        <source>Imp. 4° Anno</source>
        <translation>Betr. 4. Jahr</translation>
    </message>
    <message>
        <source>Imp. 5° Anno</source>
        <translation>Betr. 5. Jahr</translation>
    </message>
    <message>
        <source>Cod.Servizio</source>
        <translation>Dienstcode</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Nr.Prog.</source>
        <translation>Progr.-Nr.</translation>
    </message>
    <message>
        <source>UEB118</source>
        <translation>UEB118</translation>
    </message>
    <message>
        <source>Res. Presunti</source>
        <translation>Voraussichtl. Rückstände</translation>
    </message>
    <message>
        <source>Prev. Definitive</source>
        <translation>Endg. Voranschläge</translation>
    </message>
    <message>
        <source>Entr. non ricorr. 1</source>
        <translation>Einmal. Einn. 1</translation>
    </message>
    <message>
        <source>Entr. non ricorr. 2</source>
        <translation>Einmal. Einn. 2</translation>
    </message>
    <message>
        <source>Entr. non ricorr. 3</source>
        <translation>Einmal. Einn. 3</translation>
    </message>
    <message>
        <source>Descrizione Missione</source>
        <translation>Beschreibung Aufgabenbereich</translation>
    </message>
    <message>
        <source>Descrizione Programma</source>
        <translation>Beschreibung Programm</translation>
    </message>
    <message>
        <source>Importo (a)</source>
        <translation>Betrag (a)</translation>
    </message>
    <message>
        <source>Importo (b)</source>
        <translation>Betrag (b)</translation>
    </message>
    <message>
        <source>Importo (c)</source>
        <translation>Betrag (c)</translation>
    </message>
    <message>
        <source>Importo (d)</source>
        <translation>Betrag (d)</translation>
    </message>
    <message>
        <source>Importo (e)</source>
        <translation>Betrag (e)</translation>
    </message>
    <message>
        <source>Importo (f)</source>
        <translation>Betrag (f)</translation>
    </message>
    <message>
        <source>Importo (g)</source>
        <translation>Betrag (g)</translation>
    </message>
    <message>
        <source>Importo (h)</source>
        <translation>Betrag (h)</translation>
    </message>
    <message>
        <source>Stanziamenti</source>
        <translation>Ansätze</translation>
    </message>
    <message>
        <source>Accantonamento Obbl. al Fondo</source>
        <translation>Pflichtrückstellung im Fonds</translation>
    </message>
    <message>
        <source>Accantonamento Effet. al Fondo</source>
        <translation>Tatsächliche Rückstellung im Fonds</translation>
    </message>
    <message>
        <source>% di stanziamento accantonato al fondo</source>
        <translation>% des im Fonds zurückgestellten Ansatzes</translation>
    </message>
    <message>
        <source>Equilibrio Economico-Finanziazrio</source>
        <translation>Wirtschaftlich-finanzielles Gleichgewicht</translation>
    </message>
    <message>
        <source>Competenza Bil. 1° Anno</source>
        <translation>Kompetenz Haush. 1. Jahr</translation>
    </message>
    <message>
        <source>Competenza Bil. 2° Anno</source>
        <translation>Kompetenz Haush. 2. Jahr</translation>
    </message>
    <message>
        <source>Competenza Bil. 3° Anno</source>
        <translation>Kompetenz Haush. 3. Jahr</translation>
    </message>
    <message>
        <source>Vincoli di indebitamento</source>
        <translation>Verschuldungsgrenzen</translation>
    </message>
    <message>
        <source>Importo di indebitamento</source>
        <translation>Verschuldungsbetrag</translation>
    </message>
    <message>
        <source>Appartenenza</source>
        <translation>Zugehörigkeit</translation>
    </message>
    <message>
        <source>Capitolo</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Voce Ec.</source>
        <translation>Wirt. Posten</translation>
    </message>
    <message>
        <source>Var.(+)</source>
        <translation>Änd.(+)</translation>
    </message>
    <message>
        <source>Var.(-)</source>
        <translation>Änd.(-)</translation>
    </message>
    <message>
        <source>Nuovo Assestato</source>
        <translation>Neu bereinigt</translation>
    </message>
    <message>
        <source>Av.\Disav. Appli.</source>
        <translation>Angew. Übersch.\Fehlb.</translation>
    </message>
    <message>
        <source>Cop. da FPV</source>
        <translation>Gedeckt durch M.M.F.</translation>
    </message>
    <message>
        <source>Centro di Responsabilità</source>
        <translation>Verantwortungszentrum</translation>
    </message>
    <message>
        <source>Cod. C. di C.</source>
        <translation>Kode K.St.</translation>
    </message>
    <message>
        <source>Centro di Costo</source>
        <translation>Kostenstelle</translation>
    </message>
    <message>
        <source>Progetto</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Applicato</source>
        <translation>Angewandt</translation>
    </message>
    <message>
        <source>Disponibile</source>
        <translation>Verfügbar</translation>
    </message>
    <message>
        <source>Num. delibera</source>
        <translation>Beschluss Nr.</translation>
    </message>
    <message>
        <source>Data delibera</source>
        <translation>Beschlussdatum</translation>
    </message>
    <message>
        <source>Org. delibera</source>
        <translation>Beschl. Organ</translation>
    </message>
    <message>
        <source>Provvisoria</source>
        <translation>Provisorisch</translation>
    </message>
    <message>
        <source>Data Storno</source>
        <translation>Datum Storno</translation>
    </message>
    <message>
        <source>Data storno</source>
        <translation>Datum Storno</translation>
    </message>
    <message>
        <source>Av.\Disav Appli.</source>
        <translation>Angew. Übersch.\Fehlb.</translation>
    </message>
    <message>
        <source>F.P.V.</source>
        <translation>M.Z.F.</translation>
    </message>
    <message>
        <source>Articolo</source>
        <translation>Artikel</translation>
    </message>
    <message>
        <source>Var. (+)</source>
        <translation>Änd. (+)</translation>
    </message>
    <message>
        <source>Var. (-)</source>
        <translation>Änd. (-)</translation>
    </message>
    <message>
        <source>Var(+)</source>
        <translation>Änd(+)</translation>
    </message>
    <message>
        <source>Var(-)</source>
        <translation>Änd(-)</translation>
    </message>
    <message>
        <source>Nuovo assestato</source>
        <translation>Neu bereinigt</translation>
    </message>
    <message>
        <source>Movimento</source>
        <translation>Bewegung</translation>
    </message>
    <message>
        <source>Data pagamento</source>
        <translation>Zahlungsdatum</translation>
    </message>
    <message>
        <source>Importo pagato</source>
        <translation>Gezahlter Betrag</translation>
    </message>
    <message>
        <source>Eser. IVA</source>
        <translation>MwSt.-Jahr</translation>
    </message>
    <message>
        <source>n° Reg. IVA</source>
        <translation>MwSt.-Reg.-Nr.</translation>
    </message>
    <message>
        <source>Data Prot.Gen.</source>
        <translation>Datum Allg.Prot.</translation>
    </message>
    <message>
        <source>N° Prot. Gen.</source>
        <translation>Allg. Prot.-Nr.</translation>
    </message>
    <message>
        <source>N° Fatt.</source>
        <translation>Rechn.-Nr.</translation>
    </message>
    <message>
        <source>Causale</source>
        <translation>Begründung</translation>
    </message>
    <message>
        <source>Pagato</source>
        <translation>Bezahlt</translation>
    </message>
    <message>
        <source>Da Pagare</source>
        <translation>Zu zahlen</translation>
    </message>
    <message>
        <source>Eser. Registrazione</source>
        <translation>Registrierungsjahr</translation>
    </message>
    <message>
        <source>Cod. IVA</source>
        <translation>MwSt.-Code</translation>
    </message>
    <message>
        <source>Aliquota</source>
        <translation>Steuersatz</translation>
    </message>
    <message>
        <source>Imponibile</source>
        <translation>Bemessungsgrundlage</translation>
    </message>
    <message>
        <source>Imposta</source>
        <translation>Steuer</translation>
    </message>
    <message>
        <source>Scarto</source>
        <translation>Abweichung</translation>
    </message>
    <message>
        <source>Doc. Rif.</source>
        <translation>Bez.-Dok.</translation>
    </message>
    <message>
        <source>Data Doc. Rif.</source>
        <translation>Datum Bez.-Dok.</translation>
    </message>
    <message>
        <source>Cod.</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Ritenuta</source>
        <translation>Einbehalt</translation>
    </message>
    <message>
        <source>Imp. Assogg.</source>
        <translation>Steuerpfl. Betrag</translation>
    </message>
    <message>
        <source>I.N.P.S.</source>
        <translation>NISF</translation>
    </message>
    <message>
        <source>Add. Reg.</source>
        <translation>Reg.-Zuschl.</translation>
    </message>
    <message>
        <source>Add. Prov.</source>
        <translation>Prov.-Zuschl.</translation>
    </message>
    <message>
        <source>Add. Com.</source>
        <translation>Gem.-Zuschl.</translation>
    </message>
    <message>
        <source>Cod. Articolo</source>
        <translation>Artikelcode</translation>
    </message>
    <message>
        <source>N° Prot</source>
        <translation>Prot.-Nr.</translation>
    </message>
    <message>
        <source>Data Fattura</source>
        <translation>Rechnungsdatum</translation>
    </message>
    <message>
        <source>Annullato</source>
        <translation>Annulliert</translation>
    </message>
    <message>
        <source>Creditore</source>
        <translation>Gläubiger</translation>
    </message>
    <message>
        <source>Data Pag.</source>
        <translation>Zahlungsdatum</translation>
    </message>
    <message>
        <source>Importo Pag.</source>
        <translation>Zahlungsbetrag</translation>
    </message>
    <message>
        <source>N.Rev</source>
        <translation>Nr. Einh.</translation>
    </message>
    <message>
        <source>Annullata</source>
        <translation>Annulliert</translation>
    </message>
    <message>
        <source>Debitore</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>Tot. Riscosso</source>
        <translation>Ges. eingehoben</translation>
    </message>
    <message>
        <source>Data Riscossione</source>
        <translation>Einhebungsdatum</translation>
    </message>
    <message>
        <source>Data Risc.</source>
        <translation>Einhebungsdatum</translation>
    </message>
    <message>
        <source>Importo Risc.</source>
        <translation>Einhebungsbetrag</translation>
    </message>
    <message>
        <source>Cod.Tipo Informazione</source>
        <translation>Code Informationsart</translation>
    </message>
    <message>
        <source>Cod.Interno</source>
        <translation>Interner Code</translation>
    </message>
    <message>
        <source>Cod.Esterno</source>
        <translation>Externer Code</translation>
    </message>
    <message>
        <source>Cod. Tipo Pagamento</source>
        <translation>Code Zahlungsart</translation>
    </message>
    <message>
        <source>Cod. Pag. Tes.</source>
        <translation>Code Zahl. Schatzamt</translation>
    </message>
    <message>
        <source>Descrizione Pagamento Tesoreria</source>
        <translation>Beschreibung Zahlung Schatzamt</translation>
    </message>
    <message>
        <source>Tipo Pag.</source>
        <translation>Zahlungsart</translation>
    </message>
    <message>
        <source>Cod. Tipo Riscossione</source>
        <translation>Code Inkassoart</translation>
    </message>
    <message>
        <source>Progr.</source>
        <translation>Lfd. Nr.</translation>
    </message>
    <message>
        <source>Num.Mand./Rev.</source>
        <translation>Nr. Zahl./Einh.</translation>
    </message>
    <message>
        <source>Num. Dett.</source>
        <translation>Nr. Det.</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Grund</translation>
    </message>
    <message>
        <source>Tracciato N°</source>
        <translation>Datensatz Nr.</translation>
    </message>
    <message>
        <source>Data Generazione</source>
        <translation>Erstellungsdatum</translation>
    </message>
    <message>
        <source>Dal N°</source>
        <translation>Von Nr.</translation>
    </message>
    <message>
        <source>Al N°</source>
        <translation>Bis Nr.</translation>
    </message>
    <message>
        <source>Certificazione</source>
        <translation>Bestätigung</translation>
    </message>
    <message>
        <source>Informazioni al tesoriere</source>
        <translation>Informationen für den Schatzmeister</translation>
    </message>
    <message>
        <source>Nome File</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Dett.</source>
        <translation>Det.</translation>
    </message>
    <message>
        <source>Disponibilità</source>
        <translation>Verfügbarkeit</translation>
    </message>
    <message>
        <source>Collegato</source>
        <translation>Verknüpft</translation>
    </message>
    <message>
        <source>Importo Coll.</source>
        <translation>Verkn. Betrag</translation>
    </message>
    <message>
        <source>Data Ordini</source>
        <translation>Bestelldatum</translation>
    </message>
    <message>
        <source>Descr. Ordini</source>
        <translation>Bestellbeschreibung</translation>
    </message>
    <message>
        <source>U.E.B</source>
        <translation>E.B.E</translation>
    </message>
    <message>
        <source>Cod. CDR</source>
        <translation>Code VZ</translation>
    </message>
    <message>
        <source>Descr. CDR</source>
        <translation>Beschr. VZ</translation>
    </message>
    <message>
        <source>Descr. Resp.</source>
        <translation>Beschr. Verantw.</translation>
    </message>
    <message>
        <source>Descr. CDC</source>
        <translation>Beschr. KST</translation>
    </message>
    <message>
        <source>Importo collegato</source>
        <translation>Verknüpfter Betrag</translation>
    </message>
    <message>
        <source>Cod. Centro</source>
        <translation>Code Stelle</translation>
    </message>
    <message>
        <source>Descr. Centro</source>
        <translation>Beschr. Stelle</translation>
    </message>
    <message>
        <source>Residenza</source>
        <translation>Wohnort</translation>
    </message>
    <message>
        <source>Codice Fiscale</source>
        <translation>Steuernummer</translation>
    </message>
    <message>
        <source>Partita IVA</source>
        <translation>MwSt.-Nummer</translation>
    </message>
    <message>
        <source>Num. Pgm.</source>
        <translation>Nr. Prg.</translation>
    </message>
    <message>
        <source>Nom. Pmg.</source>
        <translation>Name Prg.</translation>
    </message>
    <message>
        <source>Num. Pgt.</source>
        <translation>Nr. Proj.</translation>
    </message>
    <message>
        <source>Nom. Pgt.</source>
        <translation>Name Proj.</translation>
    </message>
    <message>
        <source>Imp. Stanziato</source>
        <translation>Veranschl. Betrag</translation>
    </message>
    <message>
        <source>Var. Aum.</source>
        <translation>Änd. Erh.</translation>
    </message>
    <message>
        <source>Var. Dim.</source>
        <translation>Änd. Verm.</translation>
    </message>
    <message>
        <source>Assest. Anno Plur.</source>
        <translation>Bereinigt Mehrj.</translation>
    </message>
    <message>
        <source>Assest. Anno Prec.</source>
        <translation>Bereinigt Vorjahr</translation>
    </message>
    <message>
        <source>Destinazione</source>
        <translation>Zweckbestimmung</translation>
    </message>
    <message>
        <source>App.</source>
        <translation>Zug.</translation>
    </message>
    <message>
        <source>Importo Dest.</source>
        <translation>Betrag Zweckb.</translation>
    </message>
    <message>
        <source>Accertato Dest</source>
        <translation>Festgestellt Zweckb.</translation>
    </message>
    <message>
        <source>Impegn. dest.</source>
        <translation>Zweckgeb. Zweckb.</translation>
    </message>
    <message>
        <source>Matr.</source>
        <translation>Inv.-Nr.</translation>
    </message>
    <message>
        <source>Q.tà Orig.</source>
        <translation>Urspr. Menge</translation>
    </message>
    <message>
        <source>Imp.Unità</source>
        <translation>Stückbetrag</translation>
    </message>
    <message>
        <source>Imp.Tot.</source>
        <translation>Gesamtbetrag</translation>
    </message>
    <message>
        <source>Data Acc.</source>
        <translation>Datum Festst.</translation>
    </message>
    <message>
        <source>N° Dett.</source>
        <translation>Detail Nr.</translation>
    </message>
    <message>
        <source>Sezionale</source>
        <translation>Teilregister</translation>
    </message>
    <message>
        <source>Importo Fattura</source>
        <translation>Rechnungsbetrag</translation>
    </message>
    <message>
        <source>N° Rev.</source>
        <translation>Einheb. Nr.</translation>
    </message>
    <message>
        <source>Data Rev.</source>
        <translation>Einhebungsauftr.-Datum</translation>
    </message>
    <message>
        <source>Centro di Resp.</source>
        <translation>Verantwortungsstelle</translation>
    </message>
    <message>
        <source>Data File</source>
        <translation>Dateidatum</translation>
    </message>
    <message>
        <source>Data Valuta</source>
        <translation>Valutadatum</translation>
    </message>
    <message>
        <source>N° Bollettini</source>
        <translation>Anzahl Zahlscheine</translation>
    </message>
    <message>
        <source>Importo Accreditato</source>
        <translation>Gutgeschriebener Betrag</translation>
    </message>
    <message>
        <source>Importo Totale</source>
        <translation>Gesamtbetrag</translation>
    </message>
    <message>
        <source>Data Stampa</source>
        <translation>Druckdatum</translation>
    </message>
    <message>
        <source>Registrazione</source>
        <translation>Buchung</translation>
    </message>
    <message>
        <source>Movimentazione</source>
        <translation>Bewegung</translation>
    </message>
    <message>
        <source>Mastro</source>
        <translation>Hauptbuch</translation>
    </message>
    <message>
        <source>Conto</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Dare</source>
        <translation>Soll</translation>
    </message>
    <message>
        <source>Avere</source>
        <translation>Haben</translation>
    </message>
    <message>
        <source>Anno Obiettivo</source>
        <translation>Jahr Ziel</translation>
    </message>
    <message>
        <source>Titolo Obiettivo</source>
        <translation>Titel Ziel</translation>
    </message>
    <message>
        <source>Titolo Azione</source>
        <translation>Titel Maßnahme</translation>
    </message>
    <message>
        <source>Natura</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Des. Natura</source>
        <translation>Beschr. Art</translation>
    </message>
    <message>
        <source>Des. Mastro</source>
        <translation>Beschr. Hauptbuch</translation>
    </message>
    <message>
        <source>Descr. Conto</source>
        <translation>Beschr. Konto</translation>
    </message>
    <message>
        <source>Capo Mastro</source>
        <translation>Übergeordnetes Hauptbuch</translation>
    </message>
    <message>
        <source>Capo Conto</source>
        <translation>Übergeordnetes Konto</translation>
    </message>
    <message>
        <source>Cod.Int.</source>
        <translation>Int. Kode</translation>
    </message>
    <message>
        <source>Prog.</source>
        <translation>Fortl.</translation>
    </message>
    <message>
        <source>Stato</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Q.tà</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Imp.U.tà</source>
        <translation>Einzelpr.</translation>
    </message>
    <message>
        <source>Imp.Totale</source>
        <translation>Gesamtbetr.</translation>
    </message>
    <message>
        <source>Imp.Attuale</source>
        <translation>Akt. Betrag</translation>
    </message>
    <message>
        <source>Progr. Inv.</source>
        <translation>Inv.-Nr.</translation>
    </message>
    <message>
        <source>Q.ta&apos;</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Tipo Verbale</source>
        <translation>Art der Niederschrift</translation>
    </message>
    <message>
        <source>Cod. Funz.</source>
        <translation>Beamt.-Kode</translation>
    </message>
</context>
<context>
    <name>corvan::FormMode</name>
    <message>
        <source>VISTE</source>
        <translation>LISTEN</translation>
    </message>
    <message>
        <source>RICERCA</source>
        <translation>SUCHE</translation>
    </message>
    <message>
        <source>INSERIMENTO</source>
        <translation>EINGABE</translation>
    </message>
    <message>
        <source>MODIFICA</source>
        <translation>ÄNDERUNG</translation>
    </message>
</context>
<context>
    <name>corvan::FrmSplash</name>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>corvan::LanguageName</name>
    <message>
        <source>Italiano</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>Tedesco</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Ladino</source>
        <translation>Ladinisch</translation>
    </message>
    <message>
        <source>Francese</source>
        <translation>Französisch</translation>
    </message>
</context>
<context>
    <name>corvan::Mail</name>
    <message>
        <source>Connessione non riuscita. Controllare nelle Personalizzazioni i parametri indicati per la connessione al Server di Posta in uscita</source>
        <translation>Verbindung fehlgeschlagen. In den Anpassungen die Parameter für die Verbindung zum Postausgangsserver prüfen</translation>
    </message>
</context>
<context>
    <name>corvan::MsgDlg</name>
    <message>
        <source>Servizio Finanziario</source>
        <translation>Finanzdienst</translation>
    </message>
</context>
<context>
    <name>corvan::Shell</name>
    <message>
        <source>ATTENZIONE!</source>
        <translation>ACHTUNG!</translation>
    </message>
    <message>
        <source>File d&apos;istallazione parser mancante!</source>
        <translation>Installationsdatei des Parsers fehlt!</translation>
    </message>
    <message>
        <source>Il parser per validare il file xml risulta essere di una versione inferiore a quella utile per validare il documento xml generato. Si desidera istallare la versione corretta?</source>
        <translation>Der Parser zur Prüfung der XML-Datei ist älter als die Version, die zur Prüfung des erzeugten XML-Dokuments nötig ist. Soll die richtige Version installiert werden?</translation>
    </message>
</context>
<context>
    <name>corvan::StoredCall</name>
    <message>
        <source>Errore di Chiamata di Funzione </source>
        <translation>Fehler beim Funktionsaufruf </translation>
    </message>
    <message>
        <source>Contattare il centro assistenza</source>
        <translation>Den Kundendienst kontaktieren</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>Stored</translation>
    </message>
    <message>
        <source>Parametri Insufficenti</source>
        <translation>Zu wenige Parameter</translation>
    </message>
    <message>
        <source>Connessione al database interrotta: l&apos;operazione non è stata registrata, riprovare</source>
        <translation>Verbindung zur Datenbank unterbrochen: der Vorgang wurde nicht gespeichert, bitte erneut versuchen</translation>
    </message>
    <message>
        <source>Connessione al database interrotta durante la conferma: controllare se l&apos;operazione è stata registrata prima di ripeterla</source>
        <translation>Verbindung zur Datenbank beim Bestätigen unterbrochen: vor einer Wiederholung prüfen, ob der Vorgang gespeichert wurde</translation>
    </message>
    <message>
        <source>Connessione al database interrotta: il server non risponde, riprovare più tardi</source>
        <translation>Verbindung zur Datenbank unterbrochen: der Server antwortet nicht, später erneut versuchen</translation>
    </message>
    <message>
        <source>Il database è occupato da un&apos;altra operazione: riprovare più tardi</source>
        <translation>Die Datenbank ist durch einen anderen Vorgang belegt: später erneut versuchen</translation>
    </message>
</context>
<context>
    <name>corvan::TArchiveForm</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>Guida al prodotto</source>
        <translation>Produkthandbuch</translation>
    </message>
    <message>
        <source>Informazioni su...</source>
        <translation>Über...</translation>
    </message>
    <message>
        <source>Esegui</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
</context>
<context>
    <name>corvan::TCVOraDataSet</name>
    <message>
        <source>Query : </source>
        <translation>Abfrage : </translation>
    </message>
    <message>
        <source> non ha connessione</source>
        <translation> hat keine Verbindung</translation>
    </message>
</context>
<context>
    <name>corvan::TFormBanche</name>
    <message>
        <source>Trova</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>A.B.I.</source>
        <translation>A.B.I.</translation>
    </message>
    <message>
        <source>Denominazione</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>Nazione</source>
        <translation>Staat</translation>
    </message>
    <message>
        <source>Banche</source>
        <translation>Banken</translation>
    </message>
    <message>
        <source>Comune</source>
        <translation>Gemeinde</translation>
    </message>
    <message>
        <source>Ricerca B.I.C.</source>
        <translation>B.I.C.-Suche</translation>
    </message>
    <message>
        <source>C.A.B.</source>
        <translation>C.A.B.</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>B.I.C. (Swift )</source>
        <translation>B.I.C. (Swift )</translation>
    </message>
    <message>
        <source>Indirizzo</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Agenzie</source>
        <translation>Filialen</translation>
    </message>
    <message>
        <source>Nessun dato selezionato</source>
        <translation>Keine Daten ausgewählt</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>Annullare l&apos;operazione in corso ?</source>
        <translation>Den laufenden Vorgang abbrechen ?</translation>
    </message>
    <message>
        <source> Annullare l&apos;operazione in corso ?</source>
        <translation> Den laufenden Vorgang abbrechen ?</translation>
    </message>
    <message>
        <source>C.A.P.</source>
        <translation>PLZ</translation>
    </message>
    <message>
        <source>Provincia</source>
        <translation>Provinz</translation>
    </message>
</context>
<context>
    <name>corvan::TFormCambioPWD</name>
    <message>
        <source>Verifica utente</source>
        <translation>Benutzer prüfen</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Ente</source>
        <translation>Körperschaft</translation>
    </message>
    <message>
        <source>Vecchia Password</source>
        <translation>Altes Passwort</translation>
    </message>
    <message>
        <source>Nuova Password</source>
        <translation>Neues Passwort</translation>
    </message>
    <message>
        <source>Conferma Password</source>
        <translation>Passwort bestätigen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cambia Password</source>
        <translation>Passwort ändern</translation>
    </message>
    <message>
        <source>Nome dell&apos;utente</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Parola chiave</source>
        <translation>Kennwort</translation>
    </message>
    <message>
        <source>Indicare nome, password ed ente</source>
        <translation>Name, Passwort und Körperschaft angeben</translation>
    </message>
    <message>
        <source>La parola chiave è costituita da meno di 8 caratteri. Sicuri di voler continuare ?</source>
        <translation>Das Kennwort hat weniger als 8 Zeichen. Wirklich fortfahren ?</translation>
    </message>
    <message>
        <source>La nuova password non risulta correttamente confermata</source>
        <translation>Das neue Passwort wurde nicht richtig bestätigt</translation>
    </message>
    <message>
        <source>La password contiene caratteri non ammessi</source>
        <translation>Das Passwort enthält unzulässige Zeichen</translation>
    </message>
</context>
<context>
    <name>corvan::TFormCollMenuFrasko</name>
    <message>
        <source>Impostazioni Visibilità nel Menù</source>
        <translation>Sichtbarkeit im Menü einstellen</translation>
    </message>
    <message>
        <source>Applica</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Impossibile leggere i nodi del menù dell&apos;utente.</source>
        <translation>Die Menüknoten des Benutzers können nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>corvan::TFormCompilaSchemi</name>
    <message>
        <source>Compilazione Schemi ORACLE</source>
        <translation>Übersetzung der ORACLE-Schemata</translation>
    </message>
    <message>
        <source>Nessun package o vista invalidi ma è possibile eseguire le ulteriori operazioni</source>
        <translation>Keine ungültigen Pakete oder Sichten, die weiteren Schritte können trotzdem ausgeführt werden</translation>
    </message>
    <message>
        <source>Package e viste invalidi su </source>
        <translation>Ungültige Pakete und Sichten in </translation>
    </message>
</context>
<context>
    <name>corvan::TFormDefRep</name>
    <message>
        <source>&amp;Gestione</source>
        <translation>&amp;Verwaltung</translation>
    </message>
    <message>
        <source>Duplica</source>
        <translation>Duplizieren</translation>
    </message>
    <message>
        <source>Duplica il report selezionato</source>
        <translation>Den ausgewählten Bericht duplizieren</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Impostazioni Visibilità nel Menù</source>
        <translation>Sichtbarkeit im Menü einstellen</translation>
    </message>
    <message>
        <source>Visibilità del report nel menù</source>
        <translation>Sichtbarkeit des Berichts im Menü</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Stampa Elenco Reports</source>
        <translation>Berichtsliste drucken</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Gestione Reports</source>
        <translation>Berichtsverwaltung</translation>
    </message>
    <message>
        <source>Cambia Pagina</source>
        <translation>Seite wechseln</translation>
    </message>
    <message>
        <source>Totalizzabile</source>
        <translation>Summierbar</translation>
    </message>
    <message>
        <source>Opzione</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>Aggiungi un Gruppo</source>
        <translation>Gruppe hinzufügen</translation>
    </message>
    <message>
        <source>Elimina un Gruppo</source>
        <translation>Gruppe entfernen</translation>
    </message>
    <message>
        <source>Su</source>
        <translation>Auf</translation>
    </message>
    <message>
        <source>Sposta sopra il Gruppo</source>
        <translation>Gruppe nach oben verschieben</translation>
    </message>
    <message>
        <source>Giù</source>
        <translation>Ab</translation>
    </message>
    <message>
        <source>Sposta sotto il Gruppo</source>
        <translation>Gruppe nach unten verschieben</translation>
    </message>
    <message>
        <source>Aggiungi un Dettaglio</source>
        <translation>Detail hinzufügen</translation>
    </message>
    <message>
        <source>Elimina un Dettaglio</source>
        <translation>Detail entfernen</translation>
    </message>
    <message>
        <source>Sposta sopra il Dettaglio</source>
        <translation>Detail nach oben verschieben</translation>
    </message>
    <message>
        <source>Sposta sotto il Dettaglio</source>
        <translation>Detail nach unten verschieben</translation>
    </message>
    <message>
        <source>Raggruppamenti</source>
        <translation>Gruppierungen</translation>
    </message>
    <message>
        <source>Dettagli</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Colonne disponibili</source>
        <translation>Verfügbare Spalten</translation>
    </message>
    <message>
        <source>Modifica Report</source>
        <translation>Bericht ändern</translation>
    </message>
    <message>
        <source>Controllo completo</source>
        <translation>Vollzugriff</translation>
    </message>
    <message>
        <source>Per tornare alla Gestione reports bisogna prima confermare o annullare le modifiche.</source>
        <translation>Um zur Berichtsverwaltung zurückzukehren, müssen die Änderungen zuerst bestätigt oder verworfen werden.</translation>
    </message>
    <message>
        <source>Il primo dettaglio non può essere totalizzabile.</source>
        <translation>Das erste Detail kann nicht summierbar sein.</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>CFQuery</source>
        <translation>CFQuery</translation>
    </message>
    <message>
        <source>dato mancante Codice</source>
        <translation>fehlende Angabe Code</translation>
    </message>
    <message>
        <source>dato non valido Codice</source>
        <translation>ungültige Angabe Code</translation>
    </message>
    <message>
        <source>dato mancante Descrizione</source>
        <translation>fehlende Angabe Beschreibung</translation>
    </message>
    <message>
        <source>I report con Tipo: RPTMODEL possono essere solo duplicati.</source>
        <translation>Berichte vom Typ RPTMODEL können nur dupliziert werden.</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
    <message>
        <source>Report Vuoto</source>
        <translation>Leerer Bericht</translation>
    </message>
    <message>
        <source>Possono essere definiti un massimo di cinque raggruppamenti.</source>
        <translation>Es können höchstens fünf Gruppierungen festgelegt werden.</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>La definizione del report è lunga %1 caratteri: ne possono essere salvati al massimo %2. Ridurre le colonne o le condizioni del report.</source>
        <translation>Die Berichtsdefinition ist %1 Zeichen lang: höchstens %2 können gespeichert werden. Die Spalten oder Bedingungen des Berichts verringern.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Chiude la finestra</source>
        <translation>Schließt das Fenster</translation>
    </message>
</context>
<context>
    <name>corvan::TFormDlgDettCassaUt</name>
    <message>
        <source>Collegamento Casse</source>
        <translation>Zuordnung Kassen</translation>
    </message>
    <message>
        <source>Cassa</source>
        <translation>Kasse</translation>
    </message>
</context>
<context>
    <name>corvan::TFormDlgDettConsUt</name>
    <message>
        <source>Collegamento Consegnatari</source>
        <translation>Zuordnung Verwahrer</translation>
    </message>
    <message>
        <source>Consegnatario</source>
        <translation>Verwahrer</translation>
    </message>
</context>
<context>
    <name>corvan::TFormDlgDettPermessiSpec</name>
    <message>
        <source>Permessi speciali</source>
        <translation>Sonderrechte</translation>
    </message>
    <message>
        <source>Possibilità di personalizzare i report</source>
        <translation>Berichte anpassen dürfen</translation>
    </message>
</context>
<context>
    <name>corvan::TFormDlgDettRespUt</name>
    <message>
        <source>Collegamento Responsabili</source>
        <translation>Zuordnung Verantwortliche</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Scegliere responsabile</source>
        <translation>Verantwortlichen wählen</translation>
    </message>
</context>
<context>
    <name>corvan::TFormDlgDettUtenti</name>
    <message>
        <source>Proprietà</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>U T E N T E    N O N    A T T I V O</source>
        <translation>B E N U T Z E R    N I C H T    A K T I V</translation>
    </message>
    <message>
        <source>DATI UTENTE</source>
        <translation>BENUTZERDATEN</translation>
    </message>
    <message>
        <source>Invia Mail</source>
        <translation>Mail senden</translation>
    </message>
    <message>
        <source>Inserito in Automatico</source>
        <translation>Automatisch angelegt</translation>
    </message>
    <message>
        <source>Dati autenticazione server di posta</source>
        <translation>Anmeldedaten des Mailservers</translation>
    </message>
    <message>
        <source>UserId</source>
        <translation>Benutzerkennung</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Nome Utente</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Descrizione Utente</source>
        <translation>Benutzerbeschreibung</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Dominio</source>
        <translation>Domäne</translation>
    </message>
    <message>
        <source>SICUREZZA</source>
        <translation>SICHERHEIT</translation>
    </message>
    <message>
        <source>Scadenza Utente</source>
        <translation>Ablauf Benutzer</translation>
    </message>
    <message>
        <source>Ultimo Accesso</source>
        <translation>Letzter Zugriff</translation>
    </message>
    <message>
        <source>Scadenza</source>
        <translation>Ablauf</translation>
    </message>
    <message>
        <source>Scadenza Password</source>
        <translation>Ablauf Passwort</translation>
    </message>
    <message>
        <source>Rinnovo</source>
        <translation>Erneuerung</translation>
    </message>
    <message>
        <source>Mesi Durata</source>
        <translation>Dauer in Monaten</translation>
    </message>
    <message>
        <source> Tipologia Utente </source>
        <translation> Benutzertyp </translation>
    </message>
    <message>
        <source> Gruppo d&apos;appartenenza</source>
        <translation> Zugehörige Gruppe</translation>
    </message>
    <message>
        <source>Richiedi Modifica Password</source>
        <translation>Passwortänderung verlangen</translation>
    </message>
    <message>
        <source> Ripristina Password</source>
        <translation> Passwort zurücksetzen</translation>
    </message>
    <message>
        <source> Cambio Password</source>
        <translation> Passwort ändern</translation>
    </message>
    <message>
        <source>PERSONALIZZAZIONI</source>
        <translation>ANPASSUNGEN</translation>
    </message>
    <message>
        <source>POSSIBILITA&apos; DI PERSONALIZZARE I REPORT</source>
        <translation>BERICHTE ANPASSEN DÜRFEN</translation>
    </message>
    <message>
        <source>AGGIUNGI </source>
        <translation>HINZUFÜGEN </translation>
    </message>
    <message>
        <source>RIMUOVI </source>
        <translation>ENTFERNEN </translation>
    </message>
    <message>
        <source>AGG./MOD,</source>
        <translation>HINZ./ÄND.,</translation>
    </message>
    <message>
        <source>CONFERMA</source>
        <translation>BESTÄTIGEN</translation>
    </message>
    <message>
        <source>ANNULLA</source>
        <translation>ABBRECHEN</translation>
    </message>
    <message>
        <source>Query filtro gest.</source>
        <translation>Filterabfrage Verw.</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source> &amp;Permessi</source>
        <translation> &amp;Rechte</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Attenzione! Questa operazione imposterà una password temporanea, che l&apos;utente dovrà cambiare al prossimo accesso.</source>
        <translation>Achtung! Dieser Vorgang setzt ein vorläufiges Passwort, das der Benutzer bei der nächsten Anmeldung ändern muss.</translation>
    </message>
    <message>
        <source>Sicuri di voler continuare?</source>
        <translation>Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Password temporanea: </source>
        <translation>Vorläufiges Passwort: </translation>
    </message>
    <message>
        <source>Resp: </source>
        <translation>Verantw.: </translation>
    </message>
    <message>
        <source>Cassa : </source>
        <translation>Kasse : </translation>
    </message>
    <message>
        <source>Consegnatario : </source>
        <translation>Verwahrer : </translation>
    </message>
    <message>
        <source>Query non valida o restituisce più di una colonna come risultato</source>
        <translation>Ungültige Abfrage oder sie liefert mehr als eine Spalte</translation>
    </message>
</context>
<context>
    <name>corvan::TFormDlgHint</name>
    <message>
        <source>Integrazioni - Dettagli</source>
        <translation>Integrationen - Details</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Personale</source>
        <translation>Personal</translation>
    </message>
    <message>
        <source>Applicativo per la gestione economico-giuridica del personale</source>
        <translation>Programm für die wirtschaftliche und rechtliche Verwaltung des Personals</translation>
    </message>
    <message>
        <source>Controllo di Gestione</source>
        <translation>Controlling</translation>
    </message>
    <message>
        <source>Applicativo per il Controllo di Gestione</source>
        <translation>Programm für das Controlling</translation>
    </message>
    <message>
        <source>Workflow documentale</source>
        <translation>Dokumenten-Workflow</translation>
    </message>
    <message>
        <source>Applicativo per la gestione Workflow dell&apos;ente.
E&apos; presente in Corvan la possibilità di integrarsi altri Workflow</source>
        <translation>Programm für den Workflow der Körperschaft.
Corvan kann sich auch mit anderen Workflows verbinden</translation>
    </message>
    <message>
        <source>Flussi con le tesorerie</source>
        <translation>Datenflüsse mit den Schatzämtern</translation>
    </message>
    <message>
        <source>Retribuzioni da File</source>
        <translation>Gehälter aus Datei</translation>
    </message>
    <message>
        <source>E&apos; presente in Corvan la possibilità di contabilizzare gli stipendi tramite importazione del tracciato da file</source>
        <translation>Corvan kann die Gehälter über den Import der Datensatzbeschreibung aus einer Datei verbuchen</translation>
    </message>
    <message>
        <source>MAV</source>
        <translation>MAV</translation>
    </message>
</context>
<context>
    <name>corvan::TFormDlgModPagamenti</name>
    <message>
        <source>Inserisci quietanzante</source>
        <translation>Quittungsberechtigten eingeben</translation>
    </message>
    <message>
        <source>Modifica quietanzante</source>
        <translation>Quittungsberechtigten ändern</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
</context>
<context>
    <name>corvan::TFormDlgNuovoUtente</name>
    <message>
        <source>Crea Nuovo Utente</source>
        <translation>Neuen Benutzer anlegen</translation>
    </message>
    <message>
        <source>Nome Utente</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Descrizione Utente</source>
        <translation>Benutzerbeschreibung</translation>
    </message>
    <message>
        <source>Indirizzo E-Mail</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>&amp;Seleziona</source>
        <translation>&amp;Auswählen</translation>
    </message>
    <message>
        <source>Seleziona il gruppo di appartenenza</source>
        <translation>Zugehörige Gruppe auswählen</translation>
    </message>
    <message>
        <source>Tipologia Utente</source>
        <translation>Benutzertyp</translation>
    </message>
    <message>
        <source>Inserisci la Password </source>
        <translation>Passwort eingeben </translation>
    </message>
    <message>
        <source>Conferma Password </source>
        <translation>Passwort bestätigen </translation>
    </message>
    <message>
        <source>Scadenza Utente</source>
        <translation>Ablauf Benutzer</translation>
    </message>
    <message>
        <source>Data Creazione</source>
        <translation>Erstellungsdatum</translation>
    </message>
    <message>
        <source>Scadenza</source>
        <translation>Ablauf</translation>
    </message>
    <message>
        <source>Scadenza Password</source>
        <translation>Ablauf Passwort</translation>
    </message>
    <message>
        <source>Richiedi Modifica Password</source>
        <translation>Passwortänderung verlangen</translation>
    </message>
    <message>
        <source>Durata in mesi</source>
        <translation>Dauer in Monaten</translation>
    </message>
    <message>
        <source> CONTROLLO DATI INSERITI </source>
        <translation> KONTROLLE DER EINGEGEBENEN DATEN </translation>
    </message>
    <message>
        <source>&lt;&lt; Indietro</source>
        <translation>&lt;&lt; Zurück</translation>
    </message>
    <message>
        <source>Avanti &gt;&gt;</source>
        <translation>Weiter &gt;&gt;</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Inserisci il  nome utente!</source>
        <translation>Den Benutzernamen eingeben!</translation>
    </message>
    <message>
        <source>Password Obbligatoria! </source>
        <translation>Passwort ist Pflicht! </translation>
    </message>
    <message>
        <source>La parola chiave è costituita da meno di 8 caratteri. Sicuri di voler continuare ?</source>
        <translation>Das Kennwort hat weniger als 8 Zeichen. Wirklich fortfahren ?</translation>
    </message>
    <message>
        <source>La PASSWORD non è stata confermata correttamente!</source>
        <translation>Das PASSWORT wurde nicht richtig bestätigt!</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>DESCRIZIONE UTENTE : </source>
        <translation>BENUTZERBESCHREIBUNG : </translation>
    </message>
    <message>
        <source>E-MAIL : </source>
        <translation>E-MAIL : </translation>
    </message>
    <message>
        <source>GRUPPO D&apos;APPARTENENZA : </source>
        <translation>ZUGEHÖRIGE GRUPPE : </translation>
    </message>
    <message>
        <source>Aggiungi</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>La password contiene caratteri non ammessi</source>
        <translation>Das Passwort enthält unzulässige Zeichen</translation>
    </message>
    <message>
        <source>Utente aggiunto correttamente</source>
        <translation>Benutzer erfolgreich angelegt</translation>
    </message>
    <message>
        <source>Fine</source>
        <translation>Ende</translation>
    </message>
</context>
<context>
    <name>corvan::TFormDlgPermessi</name>
    <message>
        <source>Permessi</source>
        <translation>Rechte</translation>
    </message>
    <message>
        <source>Proprietà</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Applica</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Permessi utente  :  </source>
        <translation>Benutzerrechte  :  </translation>
    </message>
    <message>
        <source>Profilo Gruppo :   </source>
        <translation>Gruppenprofil :   </translation>
    </message>
    <message>
        <source>Vista dei permessi non valida: %1</source>
        <translation>Ungültige Sicht der Rechte: %1</translation>
    </message>
</context>
<context>
    <name>corvan::TFormDlgProprieta</name>
    <message>
        <source>Proprietà</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Speciale %1</source>
        <translation>Sonderrecht %1</translation>
    </message>
    <message>
        <source>Applica</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Abilita Modifica Testata Impegno</source>
        <translation>Änderung des Zweckbindungskopfs erlauben</translation>
    </message>
    <message>
        <source>Speciale 1</source>
        <translation>Sonderrecht 1</translation>
    </message>
    <message>
        <source>Gruppo : </source>
        <translation>Gruppe : </translation>
    </message>
    <message>
        <source>Utente : </source>
        <translation>Benutzer : </translation>
    </message>
</context>
<context>
    <name>corvan::TFormDlgQuietanza</name>
    <message>
        <source> Dati identificativi </source>
        <translation> Kenndaten </translation>
    </message>
    <message>
        <source>Cognome</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source> Dati persona </source>
        <translation> Personendaten </translation>
    </message>
    <message>
        <source>Maschio</source>
        <translation>Männlich</translation>
    </message>
    <message>
        <source>Femmina</source>
        <translation>Weiblich</translation>
    </message>
    <message>
        <source> Nazionalità </source>
        <translation> Staatsangehörigkeit </translation>
    </message>
    <message>
        <source>Italiana</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>Estera</source>
        <translation>Ausländisch</translation>
    </message>
    <message>
        <source>Comune di Nascita</source>
        <translation>Geburtsgemeinde</translation>
    </message>
    <message>
        <source>Data di Nascita</source>
        <translation>Geburtsdatum</translation>
    </message>
    <message>
        <source>Stato Estero</source>
        <translation>Ausländischer Staat</translation>
    </message>
    <message>
        <source> Dati fiscali </source>
        <translation> Steuerdaten </translation>
    </message>
    <message>
        <source>Calcola codice fiscale</source>
        <translation>Steuernummer berechnen</translation>
    </message>
    <message>
        <source>Omocodice</source>
        <translation>Homocode</translation>
    </message>
    <message>
        <source>Codice Fiscale</source>
        <translation>Steuernummer</translation>
    </message>
    <message>
        <source> Residenza </source>
        <translation> Wohnsitz </translation>
    </message>
    <message>
        <source>Comune</source>
        <translation>Gemeinde</translation>
    </message>
    <message>
        <source>Indirizzo</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>gg/mm/aaaa</source>
        <translation>tt/mm/jjjj</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>Attenzione! Dati insufficienti per il calcolo del codice fiscale. Bisogna specificare Cognome, Nome , Data e luogo di nascita</source>
        <translation>Achtung! Die Daten reichen für die Berechnung der Steuernummer nicht aus. Nachname, Name, Geburtsdatum und Geburtsort angeben</translation>
    </message>
</context>
<context>
    <name>corvan::TFormDlgRicerca</name>
    <message>
        <source>Ricerca Gruppi</source>
        <translation>Gruppen suchen</translation>
    </message>
    <message>
        <source>Ricerca Utenti</source>
        <translation>Benutzer suchen</translation>
    </message>
    <message>
        <source>Lista Gruppi</source>
        <translation>Gruppenliste</translation>
    </message>
    <message>
        <source>Lista Utenti</source>
        <translation>Benutzerliste</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>corvan::TFormExport</name>
    <message>
        <source>ESPORTAZIONE</source>
        <translation>EXPORT</translation>
    </message>
    <message>
        <source>Attendere che l&apos;esportazione venga completata prima di uscire</source>
        <translation>Vor dem Beenden warten, bis der Export abgeschlossen ist</translation>
    </message>
    <message>
        <source>Servizio Oracle o Utente non validi</source>
        <translation>Oracle-Dienst oder Benutzer ungültig</translation>
    </message>
    <message>
        <source>Esportazione completata nel file </source>
        <translation>Export abgeschlossen in der Datei </translation>
    </message>
    <message>
        <source>Impossibile eseguire l&apos;esportazione</source>
        <translation>Der Export kann nicht ausgeführt werden</translation>
    </message>
    <message>
        <source>Sicuri di voler continuare?</source>
        <translation>Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Verrà generato il file </source>
        <translation>Erzeugt wird die Datei </translation>
    </message>
    <message>
        <source>nella directory </source>
        <translation>im Ordner </translation>
    </message>
</context>
<context>
    <name>corvan::TFormImport</name>
    <message>
        <source>IMPORTAZIONE</source>
        <translation>IMPORT</translation>
    </message>
    <message>
        <source>File d&apos;importazione</source>
        <translation>Importdatei</translation>
    </message>
    <message>
        <source>Utente di provenienza</source>
        <translation>Herkunftsbenutzer</translation>
    </message>
    <message>
        <source>Utente da generare</source>
        <translation>Zu erzeugender Benutzer</translation>
    </message>
    <message>
        <source>Dump files (*.dmp *.DMP);;Any file (*)</source>
        <translation>Dump-Dateien (*.dmp *.DMP);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Dati mancanti </source>
        <translation>Fehlende Daten </translation>
    </message>
    <message>
        <source>L&apos;utente %1 esiste già: il suo schema sarà sostituito da quello del file. Continuare?</source>
        <translation>Der Benutzer %1 existiert bereits: sein Schema wird durch das der Datei ersetzt. Fortfahren?</translation>
    </message>
    <message>
        <source>Importazione completata</source>
        <translation>Import abgeschlossen</translation>
    </message>
    <message>
        <source>Non è possibile creare l&apos;utente specificato</source>
        <translation>Der angegebene Benutzer kann nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>corvan::TFormInfo</name>
    <message>
        <source>Informazioni su @-Corvan</source>
        <translation>Über @-Corvan</translation>
    </message>
    <message>
        <source>@-Corvan - Servizio Finanziario</source>
        <translation>@-Corvan - Finanzdienst</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Versione DataBase  : non reperibile</source>
        <translation>Datenbankversion  : nicht verfügbar</translation>
    </message>
    <message>
        <source>Versione Applicativo: </source>
        <translation>Programmversion: </translation>
    </message>
    <message>
        <source>non reperibile</source>
        <translation>nicht verfügbar</translation>
    </message>
    <message>
        <source>Versione DataBase  : </source>
        <translation>Datenbankversion  : </translation>
    </message>
    <message>
        <source>VERSIONE SERVER</source>
        <translation>SERVER-VERSION</translation>
    </message>
    <message>
        <source>VERSIONE CLIENT</source>
        <translation>CLIENT-VERSION</translation>
    </message>
    <message>
        <source>Versione Applicativo: non disponibile</source>
        <translation>Programmversion: nicht verfügbar</translation>
    </message>
    <message>
        <source>Versione DataBase  : non disponibile</source>
        <translation>Datenbankversion  : nicht verfügbar</translation>
    </message>
    <message>
        <source>Assistenza On-Line: con codice a 6 cifre</source>
        <translation>Online-Kundendienst: mit sechsstelligem Code</translation>
    </message>
    <message>
        <source>Assistenza On-Line: richiesta di assistenza</source>
        <translation>Online-Kundendienst: Anfrage um Unterstützung</translation>
    </message>
    <message>
        <source>Utente non connesso</source>
        <translation>Benutzer nicht angemeldet</translation>
    </message>
    <message>
        <source>Versione motore DB :</source>
        <translation>Version Datenbank-Engine :</translation>
    </message>
    <message>
        <source>Versione motore DB : non reperibile</source>
        <translation>Version Datenbank-Engine : nicht verfügbar</translation>
    </message>
    <message>
        <source>Versione motore DB : %1</source>
        <translation>Version Datenbank-Engine : %1</translation>
    </message>
</context>
<context>
    <name>corvan::TFormLOG</name>
    <message>
        <source>Consultazione LOG</source>
        <translation>LOG-Abfrage</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Dal</source>
        <translation>Vom</translation>
    </message>
    <message>
        <source>Al</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Periodo di ricerca non valido!. </source>
        <translation>Ungültiger Suchzeitraum!. </translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Utente</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Tipo operaz.</source>
        <translation>Vorgangsart</translation>
    </message>
    <message>
        <source>Tabella</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>Operazione</source>
        <translation>Vorgang</translation>
    </message>
    <message>
        <source>Ricerca 1</source>
        <translation>Suche 1</translation>
    </message>
    <message>
        <source>Ricerca 2</source>
        <translation>Suche 2</translation>
    </message>
    <message>
        <source>Ricerca 3</source>
        <translation>Suche 3</translation>
    </message>
    <message>
        <source>Primo</source>
        <translation>Erster</translation>
    </message>
    <message>
        <source>Precedente</source>
        <translation>Vorheriger</translation>
    </message>
    <message>
        <source>Successivo</source>
        <translation>Nächster</translation>
    </message>
    <message>
        <source>Ultimo</source>
        <translation>Letzter</translation>
    </message>
    <message>
        <source>Html</source>
        <translation>Html</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Testo</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>corvan::TFormNuovoGruppo</name>
    <message>
        <source>Nome Gruppo</source>
        <translation>Gruppenname</translation>
    </message>
    <message>
        <source>Descrizione </source>
        <translation>Beschreibung </translation>
    </message>
    <message>
        <source>Membri</source>
        <translation>Mitglieder</translation>
    </message>
    <message>
        <source>A&amp;ggiungi</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Rimuovi</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;Profili</source>
        <translation>&amp;Profile</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Nuovo Gruppo</source>
        <translation>Neue Gruppe</translation>
    </message>
    <message>
        <source>Proprietà Gruppo</source>
        <translation>Gruppeneigenschaften</translation>
    </message>
    <message>
        <source>Nessun Utente disponibile!</source>
        <translation>Kein Benutzer verfügbar!</translation>
    </message>
    <message>
        <source>Inserisci il Nome del Gruppo</source>
        <translation>Den Gruppennamen eingeben</translation>
    </message>
</context>
<context>
    <name>corvan::TFormPersonalizzazioni</name>
    <message>
        <source>Personalizzazioni</source>
        <translation>Anpassungen</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Etichetta</source>
        <translation>Beschriftung</translation>
    </message>
    <message>
        <source>Valore</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Gruppo</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Visibile</source>
        <translation>Sichtbar</translation>
    </message>
    <message>
        <source>Valore Opzione</source>
        <translation>Optionswert</translation>
    </message>
    <message>
        <source>Trova</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>&amp;Opzioni</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Trova</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
    <message>
        <source>Impossibile bloccare il record: aggiornare i dati e riprovare</source>
        <translation>Der Datensatz kann nicht gesperrt werden: die Daten aktualisieren und erneut versuchen</translation>
    </message>
    <message>
        <source>Primo</source>
        <translation>Erster</translation>
    </message>
    <message>
        <source>Precedente</source>
        <translation>Vorheriger</translation>
    </message>
    <message>
        <source>Successivo</source>
        <translation>Nächster</translation>
    </message>
    <message>
        <source>Ultimo</source>
        <translation>Letzter</translation>
    </message>
</context>
<context>
    <name>corvan::TFormSplash</name>
    <message>
        <source>Ente</source>
        <translation>Körperschaft</translation>
    </message>
    <message>
        <source>Lingua</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Entra</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Avanzate</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>@-Corvan - Servizio Finanziario</source>
        <translation>@-Corvan - Finanzdienst</translation>
    </message>
    <message>
        <source>@-Corvan</source>
        <translation>@-Corvan</translation>
    </message>
    <message>
        <source>Servizio Finanziario</source>
        <translation>Finanzdienst</translation>
    </message>
    <message>
        <source>Connessione al servizio in corso ...</source>
        <translation>Verbindung zum Dienst wird hergestellt ...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>ACCESSO CON SMART CARD</source>
        <translation>ANMELDUNG MIT SMARTCARD</translation>
    </message>
    <message>
        <source>Codice PIN</source>
        <translation>PIN-Code</translation>
    </message>
    <message>
        <source>Informazioni</source>
        <translation>Informationen</translation>
    </message>
    <message>
        <source>Manuali</source>
        <translation>Handbücher</translation>
    </message>
    <message>
        <source>Cambio Password</source>
        <translation>Passwort ändern</translation>
    </message>
    <message>
        <source>INTEGRAZIONI</source>
        <translation>INTEGRATIONEN</translation>
    </message>
    <message>
        <source>Accesso Standard</source>
        <translation>Standardanmeldung</translation>
    </message>
    <message>
        <source>Versione Applicativo : </source>
        <translation>Programmversion : </translation>
    </message>
    <message>
        <source>Versione DataBase   : </source>
        <translation>Datenbankversion   : </translation>
    </message>
    <message>
        <source>News</source>
        <translation>Neuigkeiten</translation>
    </message>
    <message>
        <source>Lettura dei dati dell&apos;utente del sistema non riuscita</source>
        <translation>Die Daten des Systembenutzers konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>Errore : Configurare correttamente le impostazioni</source>
        <translation>Fehler : Die Einstellungen richtig konfigurieren</translation>
    </message>
    <message>
        <source>Versione Applicativo : non reperibile</source>
        <translation>Programmversion : nicht verfügbar</translation>
    </message>
    <message>
        <source>News Versione</source>
        <translation>Neuigkeiten Version</translation>
    </message>
    <message>
        <source>Versione DataBase   : non reperibile</source>
        <translation>Datenbankversion   : nicht verfügbar</translation>
    </message>
    <message>
        <source>Impossibile stabilire la connessione al DataBase. Riprovare</source>
        <translation>Die Verbindung zur Datenbank kann nicht hergestellt werden. Erneut versuchen</translation>
    </message>
    <message>
        <source>La password contiene caratteri non ammessi</source>
        <translation>Das Passwort enthält unzulässige Zeichen</translation>
    </message>
    <message>
        <source>È necessario cambiare la password prima di continuare.</source>
        <translation>Das Passwort muss vor dem Fortfahren geändert werden.</translation>
    </message>
    <message>
        <source>La password non è stata cambiata: accesso annullato.</source>
        <translation>Das Passwort wurde nicht geändert: Anmeldung abgebrochen.</translation>
    </message>
    <message>
        <source>L&apos;utente non è registrato e non è possibile farlo adesso.</source>
        <translation>Der Benutzer ist nicht registriert, und das ist jetzt nicht möglich.</translation>
    </message>
    <message>
        <source>Associazione della carta</source>
        <translation>Zuordnung der Karte</translation>
    </message>
    <message>
        <source>La carta non è associata ad alcun utente.
Scegliere il proprio utente e confermare con la sua password.</source>
        <translation>Die Karte ist keinem Benutzer zugeordnet.
Den eigenen Benutzer wählen und mit seinem Passwort bestätigen.</translation>
    </message>
    <message>
        <source>News </source>
        <translation>Neuigkeiten </translation>
    </message>
    <message>
        <source>Non è possibile accedere tramite Smart Card! 
<byte value="xd"/>Controllare che sia stato collegato il lettore e/o installati gli eventuali drivers.</source>
        <translation>Die Anmeldung mit Smartcard ist nicht möglich! 
<byte value="xd"/>Prüfen, ob das Lesegerät angeschlossen und die nötigen Treiber installiert sind.</translation>
    </message>
    <message>
        <source>Modulo dati non creato</source>
        <translation>Datenmodul nicht angelegt</translation>
    </message>
    <message>
        <source>Utente non trovato tra gli utenti dell&apos;ente</source>
        <translation>Benutzer unter den Benutzern der Körperschaft nicht gefunden</translation>
    </message>
</context>
<context>
    <name>corvan::TFormStampe</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Gestione</source>
        <translation>&amp;Verwaltung</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Aiuto</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Menù Gestione</source>
        <translation>Verwaltungsmenü</translation>
    </message>
    <message>
        <source>Anteprima dei dati da stampare</source>
        <translation>Vorschau der zu druckenden Daten</translation>
    </message>
    <message>
        <source>Invio della stampa</source>
        <translation>Druck senden</translation>
    </message>
    <message>
        <source>Defin. Report</source>
        <translation>Berichtsdef.</translation>
    </message>
    <message>
        <source>Definizione Report Utente</source>
        <translation>Benutzerberichte festlegen</translation>
    </message>
    <message>
        <source>Esporta</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Gestione Stampa</source>
        <translation>Druckverwaltung</translation>
    </message>
    <message>
        <source>STAMPE</source>
        <translation>DRUCKE</translation>
    </message>
    <message>
        <source>CFQuery</source>
        <translation>CFQuery</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
</context>
<context>
    <name>corvan::TFormUtenti</name>
    <message>
        <source>Gestione Utenti</source>
        <translation>Benutzerverwaltung</translation>
    </message>
    <message>
        <source>Crea Nuovo Utente</source>
        <translation>Neuen Benutzer anlegen</translation>
    </message>
    <message>
        <source>C&amp;rea Nuovo Gruppo</source>
        <translation>Neue G&amp;ruppe anlegen</translation>
    </message>
    <message>
        <source>&amp;Proprietà</source>
        <translation>&amp;Eigenschaften</translation>
    </message>
    <message>
        <source>Elimina &amp;Utente</source>
        <translation>&amp;Benutzer löschen</translation>
    </message>
    <message>
        <source>&amp;Escludi dal Gruppo</source>
        <translation>Aus der Gruppe &amp;ausschließen</translation>
    </message>
    <message>
        <source>Abilita</source>
        <translation>Aktivieren</translation>
    </message>
    <message>
        <source>Disabilita</source>
        <translation>Deaktivieren</translation>
    </message>
    <message>
        <source>Cancella Gruppo</source>
        <translation>Gruppe löschen</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Utente</source>
        <translation>&amp;Benutzer</translation>
    </message>
    <message>
        <source>Gruppo: </source>
        <translation>Gruppe: </translation>
    </message>
    <message>
        <source>Utente: </source>
        <translation>Benutzer: </translation>
    </message>
    <message>
        <source>Scadenza Utente: </source>
        <translation>Ablauf Benutzer: </translation>
    </message>
    <message>
        <source>NESSUNA</source>
        <translation>KEINE</translation>
    </message>
    <message>
        <source>Scadenza Password: </source>
        <translation>Ablauf Passwort: </translation>
    </message>
    <message>
        <source>Confermi Cancellazione dell&apos; Utente ?</source>
        <translation>Löschen des Benutzers bestätigen ?</translation>
    </message>
    <message>
        <source>Confermi eliminazione del Gruppo ?</source>
        <translation>Entfernen der Gruppe bestätigen ?</translation>
    </message>
    <message>
        <source>Confermi l&apos;esclusione dal gruppo ?</source>
        <translation>Ausschluss aus der Gruppe bestätigen ?</translation>
    </message>
    <message>
        <source>Confermi disabilitazione dell&apos; Utente ?</source>
        <translation>Deaktivieren des Benutzers bestätigen ?</translation>
    </message>
    <message>
        <source>Gestione utenti non disponibile: utente della sessione sconosciuto</source>
        <translation>Benutzerverwaltung nicht verfügbar: Benutzer der Sitzung unbekannt</translation>
    </message>
</context>
<context>
    <name>corvan::TFrameFrasko</name>
    <message>
        <source>Visualizza stampe personalizzate</source>
        <translation>Benutzerdrucke anzeigen</translation>
    </message>
    <message>
        <source>STAMPE</source>
        <translation>DRUCKE</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Esporta</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Nascondi Stampe Personalizzate</source>
        <translation>Benutzerdrucke ausblenden</translation>
    </message>
    <message>
        <source>Visualizza Stampa Personalizzate</source>
        <translation>Benutzerdrucke anzeigen</translation>
    </message>
    <message>
        <source>»</source>
        <translation>»</translation>
    </message>
    <message>
        <source>CFQuery</source>
        <translation>CFQuery</translation>
    </message>
    <message>
        <source>«</source>
        <translation>«</translation>
    </message>
</context>
<context>
    <name>corvan::TFrmMain</name>
    <message>
        <source>Eseguito</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Da Fare</source>
        <translation>Zu erledigen</translation>
    </message>
    <message>
        <source>Aggiungi</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Aiuto</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Cambio Password</source>
        <translation>Passwort ändern</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Situazione Finanziaria</source>
        <translation>Finanzlage</translation>
    </message>
    <message>
        <source>Icone Grandi</source>
        <translation>Große Symbole</translation>
    </message>
    <message>
        <source>Icone Piccole</source>
        <translation>Kleine Symbole</translation>
    </message>
    <message>
        <source>Dettagli</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>&amp;Informazioni</source>
        <translation>&amp;Informationen</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Strumenti</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <source>Data Lavoro</source>
        <translation>Arbeitsdatum</translation>
    </message>
    <message>
        <source>Programmi Web</source>
        <translation>Web-Programme</translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>  Aggiornato al D.lgs. 118/2011</source>
        <translation>  Aktualisiert gemäß GvD 118/2011</translation>
    </message>
    <message>
        <source>Gruppo :</source>
        <translation>Gruppe :</translation>
    </message>
    <message>
        <source>Utente:</source>
        <translation>Benutzer:</translation>
    </message>
    <message>
        <source>NESSUNA</source>
        <translation>KEINE</translation>
    </message>
    <message>
        <source>Scadenza Utente:</source>
        <translation>Ablauf Benutzer:</translation>
    </message>
    <message>
        <source>Scadenza Password:</source>
        <translation>Ablauf Passwort:</translation>
    </message>
    <message>
        <source>Esercizio in Corso:</source>
        <translation>Laufendes Haushaltsjahr:</translation>
    </message>
    <message>
        <source>Contenuto di</source>
        <translation>Inhalt von</translation>
    </message>
    <message>
        <source>Messaggio</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Inizio</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>Fine</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Sistema</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>@-Corvan  - Servizio Finanziario</source>
        <translation>@-Corvan  - Finanzdienst</translation>
    </message>
    <message>
        <source>Visibilità limitata</source>
        <translation>Eingeschränkte Sichtbarkeit</translation>
    </message>
    <message>
        <source>Immagine non presente</source>
        <translation>Bild nicht vorhanden</translation>
    </message>
    <message>
        <source>Formato immagine non supportato</source>
        <translation>Bildformat nicht unterstützt</translation>
    </message>
    <message>
        <source>Sicuri di voler uscire ?</source>
        <translation>Wirklich beenden ?</translation>
    </message>
    <message>
        <source>Ufficio Ragioneria </source>
        <translation>Rechnungsamt </translation>
    </message>
    <message>
        <source>Applicazioni in Web</source>
        <translation>Web-Anwendungen</translation>
    </message>
    <message>
        <source>Predisposizione PEG web</source>
        <translation>Web-Vorbereitung des Arbeitsplans (PEG)</translation>
    </message>
    <message>
        <source>Siti @-Corvan</source>
        <translation>@-Corvan-Seiten</translation>
    </message>
    <message>
        <source>Assistenza remota diretta</source>
        <translation>Direkte Fernwartung</translation>
    </message>
    <message>
        <source>AssistenzaOnLine con codice a  6 cifre</source>
        <translation>Online-Kundendienst mit  sechsstelligem Code</translation>
    </message>
    <message>
        <source>Sito assistenza</source>
        <translation>Kundendienstseite</translation>
    </message>
    <message>
        <source>Relaz. Previsionale e Prog.</source>
        <translation>Vorschau- und Programmbericht</translation>
    </message>
    <message>
        <source>@-Corvan</source>
        <translation>@-Corvan</translation>
    </message>
    <message>
        <source>Bilancio e Contabilità</source>
        <translation>Haushalt und Buchhaltung</translation>
    </message>
    <message>
        <source>Siti di interesse</source>
        <translation>Nützliche Seiten</translation>
    </message>
    <message>
        <source>AMMYY</source>
        <translation>AMMYY</translation>
    </message>
    <message>
        <source>ARCONET</source>
        <translation>ARCONET</translation>
    </message>
    <message>
        <source>Cassa depositi e prestiti</source>
        <translation>Cassa depositi e prestiti</translation>
    </message>
    <message>
        <source>Ministero Interno</source>
        <translation>Innenministerium</translation>
    </message>
    <message>
        <source>Agenzia delle Entrate</source>
        <translation>Agentur der Einnahmen</translation>
    </message>
    <message>
        <source>Scadenziario fiscale</source>
        <translation>Steuerkalender</translation>
    </message>
    <message>
        <source>SWIFT - BIC Online</source>
        <translation>SWIFT - BIC Online</translation>
    </message>
    <message>
        <source>Ricerca banche</source>
        <translation>Bankensuche</translation>
    </message>
    <message>
        <source>Corte dei conti</source>
        <translation>Rechnungshof</translation>
    </message>
    <message>
        <source>Ragioneria Generale dello Stato</source>
        <translation>Generalrechnungsamt des Staates</translation>
    </message>
    <message>
        <source>La guida in linea non è installata (manca il file %1)</source>
        <translation>Die Online-Hilfe ist nicht installiert (die Datei %1 fehlt)</translation>
    </message>
</context>
<context>
    <name>corvan::TLogModel</name>
    <message>
        <source>IDLog</source>
        <translation>IDLog</translation>
    </message>
    <message>
        <source>IDUtente</source>
        <translation>IDBenutzer</translation>
    </message>
    <message>
        <source>Utente</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Tabella</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>Tipo operazione</source>
        <translation>Vorgangsart</translation>
    </message>
    <message>
        <source>Operazione</source>
        <translation>Vorgang</translation>
    </message>
    <message>
        <source>Ricerca 1</source>
        <translation>Suche 1</translation>
    </message>
    <message>
        <source>Ricerca 2</source>
        <translation>Suche 2</translation>
    </message>
    <message>
        <source>Ricerca 3</source>
        <translation>Suche 3</translation>
    </message>
</context>
<context>
    <name>corvan::TMailMerge</name>
    <message>
        <source>HTML (Fastest, default)</source>
        <translation>HTML (am schnellsten, Standard)</translation>
    </message>
    <message>
        <source>Word Tabs (Fast, but can&apos;t use fields with CRLF and Tabs)</source>
        <translation>Word-Tabulatoren (schnell, aber keine Felder mit Zeilenumbrüchen und Tabulatoren)</translation>
    </message>
    <message>
        <source>Word DirectTable (Very slow)</source>
        <translation>Word-Direkttabelle (sehr langsam)</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>document file &quot;%1&quot; must be a full path and file name</source>
        <translation>Dokumentdatei &quot;%1&quot; muss ein vollständiger Pfad mit Dateinamen sein</translation>
    </message>
    <message>
        <source>Document file not found: %1</source>
        <translation>Dokumentdatei nicht gefunden: %1</translation>
    </message>
    <message>
        <source>There are no columns defined.</source>
        <translation>Es sind keine Spalten definiert.</translation>
    </message>
    <message>
        <source>No current record</source>
        <translation>Kein aktueller Datensatz</translation>
    </message>
    <message>
        <source>Column name does not exist: %1</source>
        <translation>Spaltenname existiert nicht: %1</translation>
    </message>
    <message>
        <source>You can only access the WordDoc interface after a successful call to the Merge method.</source>
        <translation>Auf das Dokument kann erst nach einem erfolgreichen Seriendruck zugegriffen werden.</translation>
    </message>
    <message>
        <source>Unable to create file %1</source>
        <translation>Datei %1 kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>Document filename not set.</source>
        <translation>Dateiname des Dokuments nicht festgelegt.</translation>
    </message>
    <message>
        <source>Unable to delete file %1</source>
        <translation>Datei %1 kann nicht gelöscht werden</translation>
    </message>
    <message>
        <source>No records, nothing to do.</source>
        <translation>Keine Datensätze, nichts zu tun.</translation>
    </message>
    <message>
        <source>A maximum of 100 fields is permitted. Fields specified= %1</source>
        <translation>Es sind höchstens 100 Felder zulässig. Angegebene Felder= %1</translation>
    </message>
    <message>
        <source>Tabbed datasource can&apos;t be used, using HTML datasource instead.</source>
        <translation>Datenquelle mit Tabulatoren nicht verwendbar, stattdessen HTML-Datenquelle.</translation>
    </message>
    <message>
        <source>Creating Word tabbed datasource</source>
        <translation>Datenquelle mit Tabulatoren wird erstellt</translation>
    </message>
    <message>
        <source>Filling datasource with fields</source>
        <translation>Datenquelle wird mit Feldern gefüllt</translation>
    </message>
    <message>
        <source>Creating Word direct table datasource</source>
        <translation>Datenquelle als Tabelle wird erstellt</translation>
    </message>
    <message>
        <source>Creating HTML datasource</source>
        <translation>HTML-Datenquelle wird erstellt</translation>
    </message>
    <message>
        <source>Opening template</source>
        <translation>Vorlage wird geöffnet</translation>
    </message>
    <message>
        <source>Merging</source>
        <translation>Seriendruck läuft</translation>
    </message>
    <message>
        <source>Closing template</source>
        <translation>Vorlage wird geschlossen</translation>
    </message>
    <message>
        <source>Showing document</source>
        <translation>Dokument wird angezeigt</translation>
    </message>
    <message>
        <source>The draft %1 was written, but the desktop could not open it.</source>
        <translation>Der Entwurf %1 wurde geschrieben, konnte aber vom Desktop nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Done!</source>
        <translation>Fertig!</translation>
    </message>
    <message>
        <source>Document file is not an ODT or DOCX document: %1</source>
        <translation>Die Dokumentdatei ist kein ODT- oder DOCX-Dokument: %1</translation>
    </message>
</context>
<context>
    <name>corvan::TPaymentMethodEditor</name>
    <message>
        <source>Attenzione. Per il calcolo bisogna specificare ABI,CAB e Conto.</source>
        <translation>Achtung. Für die Berechnung müssen ABI, CAB und Konto angegeben werden.</translation>
    </message>
    <message>
        <source>Attenzione. Per il calcolo bisogna specificare il cod. Paese e la coordinata BBAN.</source>
        <translation>Achtung. Für die Berechnung müssen der Ländercode und die BBAN-Koordinate angegeben werden.</translation>
    </message>
    <message>
        <source>Per questo tipo di pagamento bisogna indicare almeno un quietanzante: usare &quot;Inserimento&quot; della quietanza.</source>
        <translation>Für diese Zahlungsart muss mindestens ein Quittungsberechtigter angegeben werden: &quot;Eingabe&quot; der Quittung verwenden.</translation>
    </message>
</context>
<context>
    <name>corvan::TreeCaptions</name>
    <message>
        <source>Responsabile:</source>
        <translation>Verantwortlicher:</translation>
    </message>
    <message>
        <source>Importo Dest.</source>
        <translation>Betrag Zweckb.</translation>
    </message>
    <message>
        <source>UEB:</source>
        <translation>G.H.E.:</translation>
    </message>
    <message>
        <source>UEB118:</source>
        <translation>G.H.E. 118:</translation>
    </message>
    <message>
        <source>Rif. n:</source>
        <translation>Bez. Nr.:</translation>
    </message>
    <message>
        <source>Cap.</source>
        <translation>Kap.</translation>
    </message>
    <message>
        <source>- Art.</source>
        <translation>- Art.</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Imp. n:</source>
        <translation>Zweckb. Nr.:</translation>
    </message>
    <message>
        <source>Del.</source>
        <translation>Vom</translation>
    </message>
    <message>
        <source>ESER.</source>
        <translation>HJ.</translation>
    </message>
    <message>
        <source>- U.E.B.</source>
        <translation>- G.H.E.</translation>
    </message>
    <message>
        <source>- Capitolo (</source>
        <translation>- Kapitel (</translation>
    </message>
    <message>
        <source>Ritenute :</source>
        <translation>Einbehalte :</translation>
    </message>
    <message>
        <source>Quietanza N°:</source>
        <translation>Quittung Nr.:</translation>
    </message>
    <message>
        <source>- Doc. N°:</source>
        <translation>- Beleg Nr.:</translation>
    </message>
    <message>
        <source>- Importo:</source>
        <translation>- Betrag:</translation>
    </message>
    <message>
        <source>- Tipo Incasso:</source>
        <translation>- Einnahmeart:</translation>
    </message>
    <message>
        <source>N°</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>del</source>
        <translation>vom</translation>
    </message>
    <message>
        <source>- Oggetto :</source>
        <translation>- Gegenstand :</translation>
    </message>
    <message>
        <source>- Importo :</source>
        <translation>- Betrag :</translation>
    </message>
    <message>
        <source>Accertamento n.</source>
        <translation>Feststellung Nr.</translation>
    </message>
    <message>
        <source>Impegno n.</source>
        <translation>Zweckbindung Nr.</translation>
    </message>
    <message>
        <source>con imputazione al</source>
        <translation>mit Anlastung zum</translation>
    </message>
    <message>
        <source>con creditore</source>
        <translation>mit Gläubiger</translation>
    </message>
    <message>
        <source>Impegno n°</source>
        <translation>Zweckbindung Nr.</translation>
    </message>
    <message>
        <source>Accertamento n°</source>
        <translation>Feststellung Nr.</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>- Importo €</source>
        <translation>- Betrag €</translation>
    </message>
    <message>
        <source>Numero:</source>
        <translation>Nummer:</translation>
    </message>
    <message>
        <source>del:</source>
        <translation>vom:</translation>
    </message>
    <message>
        <source>Importo:</source>
        <translation>Betrag:</translation>
    </message>
    <message>
        <source>Data Inizio:</source>
        <translation>Beginn:</translation>
    </message>
    <message>
        <source>Data Fine:</source>
        <translation>Ende:</translation>
    </message>
    <message>
        <source>Mastro:</source>
        <translation>Hauptkonto:</translation>
    </message>
    <message>
        <source>Conto:</source>
        <translation>Konto:</translation>
    </message>
    <message>
        <source>Imp. Dare:</source>
        <translation>Betr. Soll:</translation>
    </message>
    <message>
        <source>Imp. Avere:</source>
        <translation>Betr. Haben:</translation>
    </message>
    <message>
        <source>Num. Reg.:</source>
        <translation>Reg.-Nr.:</translation>
    </message>
    <message>
        <source>Importo Dare:</source>
        <translation>Betrag Soll:</translation>
    </message>
    <message>
        <source>Importo Avere:</source>
        <translation>Betrag Haben:</translation>
    </message>
</context>
<context>
    <name>corvan::PrivateFiles</name>
    <message>
        <source>impossibile creare la cartella %1: %2</source>
        <translation>der Ordner %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>impossibile creare il file %1: %2</source>
        <translation>die Datei %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>impossibile scrivere il file %1</source>
        <translation>die Datei %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>impossibile scrivere il file %1: %2</source>
        <translation>die Datei %1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>corvan::XslTransform</name>
    <message>
        <source>foglio di stile non leggibile</source>
        <translation>Stylesheet nicht lesbar</translation>
    </message>
    <message>
        <source>foglio di stile non valido</source>
        <translation>Stylesheet ungültig</translation>
    </message>
    <message>
        <source>file XML non leggibile</source>
        <translation>XML-Datei nicht lesbar</translation>
    </message>
    <message>
        <source>il file non può essere scritto</source>
        <translation>die Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>trasformazione non riuscita</source>
        <translation>Transformation fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>corvan::budget::CycleForm</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;?</source>
        <translation>&amp;?</translation>
    </message>
    <message>
        <source>&amp;Guida al prodotto</source>
        <translation>&amp;Produkthilfe</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Aiuto</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TBudgetPrintForm</name>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Ordinamento</source>
        <translation>Sortierung</translation>
    </message>
    <message>
        <source>Stampa copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
    <message>
        <source>Stampa Personalizzata</source>
        <translation>Angepasster Druck</translation>
    </message>
    <message>
        <source>Modifica Report</source>
        <translation>Bericht ändern</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>Gestione Stampa</source>
        <translation>Druckverwaltung</translation>
    </message>
    <message>
        <source>Italiano</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>Tedesco</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Ladino</source>
        <translation>Ladinisch</translation>
    </message>
    <message>
        <source>Francese</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <source>Ordine di stampa delle lingue</source>
        <translation>Druckreihenfolge der Sprachen</translation>
    </message>
    <message>
        <source>Lingue</source>
        <translation>Sprachen</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormAnagrCap</name>
    <message>
        <source>Entrate</source>
        <translation>Einnahmen</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgaben</translation>
    </message>
    <message>
        <source>Html</source>
        <translation>Html</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Testo</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Mastro Dare</source>
        <translation>Soll-Hauptkonto</translation>
    </message>
    <message>
        <source>Mastro Avere</source>
        <translation>Haben-Hauptkonto</translation>
    </message>
    <message>
        <source>Capitolo</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Articolo</source>
        <translation>Artikel</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Fondo pluriennale vincolato</source>
        <translation>Zweckgebundener Mehrjahresfonds</translation>
    </message>
    <message>
        <source>App.</source>
        <translation>Zug.</translation>
    </message>
    <message>
        <source>Cap.</source>
        <translation>Kap.</translation>
    </message>
    <message>
        <source>Art.</source>
        <translation>Art.</translation>
    </message>
    <message>
        <source>Fondo Plur.</source>
        <translation>Mehrj. Fonds</translation>
    </message>
    <message>
        <source>Mastro D.</source>
        <translation>Hauptk. S.</translation>
    </message>
    <message>
        <source>Conto D.</source>
        <translation>Konto S.</translation>
    </message>
    <message>
        <source>Mastro A.</source>
        <translation>Hauptk. H.</translation>
    </message>
    <message>
        <source>Conto A.</source>
        <translation>Konto H.</translation>
    </message>
    <message>
        <source>Non è possibile modificare il record</source>
        <translation>Der Datensatz kann nicht geändert werden</translation>
    </message>
    <message>
        <source>Annullare l` operazione in corso ?</source>
        <translation>Den laufenden Vorgang abbrechen?</translation>
    </message>
    <message>
        <source>Sicuro di voler abbandonare?</source>
        <translation>Wirklich verlassen?</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormAperturaEser</name>
    <message>
        <source>Apertura predisposizione anno</source>
        <translation>Eröffnung der Vorbereitung des Haushaltsjahres</translation>
    </message>
    <message>
        <source>Vengono inizializzate le opzioni nella tabella delle Personalizzazioni, impostati Proposto e Stanziato pari all&apos;Assestato pluriennale dell&apos;esercizio di riferimento e ricalcolato l&apos;Assestato anno precedente sui Capitoli nei Programmi e nei Centri di Costo.</source>
        <translation>Die Optionen in der Tabelle der Anpassungen werden initialisiert, Vorschlag und Ansatz gleich dem mehrjährigen berichtigten Ansatz des Bezugsjahres gesetzt und der berichtigte Ansatz des Vorjahres auf den Kapiteln, in den Programmen und in den Kostenstellen neu berechnet.</translation>
    </message>
    <message>
        <source>Cambio esercizio in corso</source>
        <translation>Wechsel des laufenden Haushaltsjahres</translation>
    </message>
    <message>
        <source>Viene effettuato il cambio dell&apos;esercizio in corso, impostandolo pari a quello di riferimento.</source>
        <translation>Das laufende Haushaltsjahr wird gewechselt und gleich dem Bezugsjahr gesetzt.</translation>
    </message>
    <message>
        <source>Ricalcolo assestato anno precedente</source>
        <translation>Neuberechnung des berichtigten Ansatzes des Vorjahres</translation>
    </message>
    <message>
        <source>Viene ricalcolato il campo </source>
        <translation>Neu berechnet wird das Feld </translation>
    </message>
    <message>
        <source>Assestato dell&apos;anno precedente</source>
        <translation>Berichtigter Ansatz des Vorjahres</translation>
    </message>
    <message>
        <source> sui Capitoli e sui relativi Centri di Costo dell&apos;esercizio di riferimento.</source>
        <translation> auf den Kapiteln und ihren Kostenstellen des Bezugsjahres.</translation>
    </message>
    <message>
        <source>Stanziato e Proposto uguale ad  </source>
        <translation>Ansatz und Vorschlag gleich  </translation>
    </message>
    <message>
        <source>Assestato Anno Prec.</source>
        <translation>Ber. Ansatz Vorjahr</translation>
    </message>
    <message>
        <source>Impostazione degli importi STANZIATO e PROPOSTO uguale al massimo valore tra &apos;ASSESTATO dell&apos;ANNO PRECEDENTE e l&apos;Impegato/Accertato per i capitoli dell&apos;anno selezionato. Per i programmi e i centri di costo l&apos;assegnazione verrà effettuata solo per il primo prg/cdc utile, gli atri verranno impostati a 0.</source>
        <translation>ANSATZ und VORSCHLAG werden auf den höheren Wert zwischen dem BERICHTIGTEN ANSATZ des VORJAHRES und dem Verpflichteten/Festgestellten der Kapitel des gewählten Jahres gesetzt. Bei den Programmen und Kostenstellen erhält nur das erste Programm bzw. die erste Kostenstelle den Betrag, die übrigen werden auf 0 gesetzt.</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormApprBilancio</name>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source> Approvazione Bilancio Previsione Consiglio </source>
        <translation> Genehmigung des Haushaltsvoranschlags durch den Rat </translation>
    </message>
    <message>
        <source>Numero Delibera Consiglio</source>
        <translation>Nummer des Ratsbeschlusses</translation>
    </message>
    <message>
        <source>Data Delibera Consiglio</source>
        <translation>Datum des Ratsbeschlusses</translation>
    </message>
    <message>
        <source>Approvazione Bilancio</source>
        <translation>Genehmigung des Haushalts</translation>
    </message>
    <message>
        <source>L&apos;anno di Approvazione indicato sarà incrementato. </source>
        <translation>Das angegebene Genehmigungsjahr wird erhöht. </translation>
    </message>
    <message>
        <source>Sicuri di voler proseguire?</source>
        <translation>Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Attenzione.Dati obbligatori non inseriti o errati</source>
        <translation>Achtung.Pflichtdaten fehlen oder sind fehlerhaft</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormAvanzoVar</name>
    <message>
        <source>Da applicare</source>
        <translation>Anzuwenden</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Utilizzo Avanzo/Disavanzo di Amministrazione</source>
        <translation>Verwendung Verwaltungsüberschuss/Fehlbetrag</translation>
    </message>
    <message>
        <source>Avanzo</source>
        <translation>Überschuss</translation>
    </message>
    <message>
        <source>Disavanzo</source>
        <translation>Fehlbetrag</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormCCostoRicavo</name>
    <message>
        <source> Gestione Centri di Costo e Ricavo </source>
        <translation> Verwaltung der Kosten- und Erlösstellen </translation>
    </message>
    <message>
        <source>Responsabili</source>
        <translation>Verantwortliche</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Gruppo</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>&amp;Aggiungi</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Elimina</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Tipo :</source>
        <translation>Art :</translation>
    </message>
    <message>
        <source>- Gruppo :</source>
        <translation>- Gruppe :</translation>
    </message>
    <message>
        <source>Cod. Tipo</source>
        <translation>Kod. Art</translation>
    </message>
    <message>
        <source>Descr.</source>
        <translation>Beschr.</translation>
    </message>
    <message>
        <source>Cod. C.C.R.</source>
        <translation>Kod. K.E.S.</translation>
    </message>
    <message>
        <source>Cod. Responsabile</source>
        <translation>Kod. Verantwortlicher</translation>
    </message>
    <message>
        <source>Descr. C.C.R.</source>
        <translation>Beschr. K.E.S.</translation>
    </message>
    <message>
        <source>Sicuro di voler procedere?</source>
        <translation>Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Sicuro di voler abbandonare?</source>
        <translation>Wirklich verwerfen?</translation>
    </message>
    <message>
        <source>Descrizione del tipo</source>
        <translation>Beschreibung der Art</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormCResponsabilita</name>
    <message>
        <source>  Gestione Centri di Responsabilita&apos;  </source>
        <translation>  Verwaltung der Verantwortungsbereiche  </translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Responsabili</source>
        <translation>Verantwortliche</translation>
    </message>
    <message>
        <source>&amp;Aggiungi</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Elimina</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Imposta come assegnatario ...</source>
        <translation>Als Zuständigen festlegen ...</translation>
    </message>
    <message>
        <source>N. C.d.R.</source>
        <translation>Nr. V.B.</translation>
    </message>
    <message>
        <source> Annullare l&apos;operazione in corso ?</source>
        <translation> Laufenden Vorgang abbrechen ?</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Kodex</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormCapitoliPEG</name>
    <message>
        <source>approvato</source>
        <translation>genehmigt</translation>
    </message>
    <message>
        <source>confermato</source>
        <translation>bestätigt</translation>
    </message>
    <message>
        <source>in predisposizione</source>
        <translation>in Vorbereitung</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Gestione</source>
        <translation>&amp;Verwaltung</translation>
    </message>
    <message>
        <source>&amp;Trova</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Piano Esecutivo di Gestione</source>
        <translation>Haushaltsvollzugsplan</translation>
    </message>
    <message>
        <source>Annotazioni del capitolo di P.E.G.</source>
        <translation>Anmerkungen zum Arbeitsplankapitel</translation>
    </message>
    <message>
        <source>Note da applicare sul bilancio</source>
        <translation>Auf den Haushalt anzuwendende Notizen</translation>
    </message>
    <message>
        <source>Capitolo P.E.G.</source>
        <translation>Arbeitsplankapitel</translation>
    </message>
    <message>
        <source>Classificaz. D.Lgs. 118/2011</source>
        <translation>Klassifiz. GvD 118/2011</translation>
    </message>
    <message>
        <source>P.E.G. per Progr.</source>
        <translation>Arbeitsplan nach Progr.</translation>
    </message>
    <message>
        <source>P.E.G. per C.d.C.</source>
        <translation>Arbeitsplan nach Kostenst.</translation>
    </message>
    <message>
        <source>Destinazione D&apos; Uso</source>
        <translation>Zweckbestimmung</translation>
    </message>
    <message>
        <source>Informazioni</source>
        <translation>Informationen</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Proposto</source>
        <translation>Vorgeschlagen</translation>
    </message>
    <message>
        <source>Stanziato</source>
        <translation>Veranschlagt</translation>
    </message>
    <message>
        <source>Cassa</source>
        <translation>Kasse</translation>
    </message>
    <message>
        <source>Assestato Anno Prec.</source>
        <translation>Berichtigt Vorjahr</translation>
    </message>
    <message>
        <source>Assestato Plur.</source>
        <translation>Berichtigt mehrj.</translation>
    </message>
    <message>
        <source>Assestato Cassa Plur.</source>
        <translation>Berichtigt Kassa mehrj.</translation>
    </message>
    <message>
        <source>Menù Gestione</source>
        <translation>Verwaltungsmenü</translation>
    </message>
    <message>
        <source>Trova</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Funzioni Speciali</source>
        <translation>Sonderfunktionen</translation>
    </message>
    <message>
        <source>Duplica Capit.</source>
        <translation>Kapitel duplizieren</translation>
    </message>
    <message>
        <source>&amp;Inserisci</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Ändern</translation>
    </message>
    <message>
        <source>&amp;Cancella</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Abbandona</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>C&amp;onferma</source>
        <translation>&amp;Bestätigen</translation>
    </message>
    <message>
        <source>Per Centri di Responsabilità</source>
        <translation>Nach Verantwortungsbereichen</translation>
    </message>
    <message>
        <source> Ordinamento per </source>
        <translation> Sortierung nach </translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Kode</translation>
    </message>
    <message>
        <source>Per Responsabile</source>
        <translation>Nach Verantwortlichen</translation>
    </message>
    <message>
        <source>Per C.d.C.</source>
        <translation>Nach Kostenstellen</translation>
    </message>
    <message>
        <source>Bilancio Entrata</source>
        <translation>Haushalt Einnahmen</translation>
    </message>
    <message>
        <source>Bilancio Spesa</source>
        <translation>Haushalt Ausgaben</translation>
    </message>
    <message>
        <source>Destinazioni</source>
        <translation>Zweckbestimmungen</translation>
    </message>
    <message>
        <source>Capitolo/Articolo</source>
        <translation>Kapitel/Artikel</translation>
    </message>
    <message>
        <source>Entrambe</source>
        <translation>Beide</translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahme</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>F.P.V.</source>
        <translation>M.Z.F.</translation>
    </message>
    <message>
        <source>Coperto da F.P.V.</source>
        <translation>Durch M.Z.F. gedeckt</translation>
    </message>
    <message>
        <source>Per Capitolo</source>
        <translation>Nach Kapitel</translation>
    </message>
    <message>
        <source>Classificazioni/Opere</source>
        <translation>Klassifizierungen/Bauwerke</translation>
    </message>
    <message>
        <source>Dati del Capitolo di P.E.G.</source>
        <translation>Daten des Arbeitsplankapitels</translation>
    </message>
    <message>
        <source>U.E.B.</source>
        <translation>G.H.E.</translation>
    </message>
    <message>
        <source>Data Inizio</source>
        <translation>Anfangsdatum</translation>
    </message>
    <message>
        <source>Data Fine</source>
        <translation>Enddatum</translation>
    </message>
    <message>
        <source>Centro di Responsabilità</source>
        <translation>Verantwortungsbereich</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Fondi Comunitari</source>
        <translation>EU-Mittel</translation>
    </message>
    <message>
        <source>Funz. deleg. regione</source>
        <translation>Vom Land übertr. Funkt.</translation>
    </message>
    <message>
        <source>Una Tantum</source>
        <translation>Einmalig</translation>
    </message>
    <message>
        <source>Rilev. IVA</source>
        <translation>MwSt.-relevant</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Voce Economica</source>
        <translation>Wirtschaftlicher Posten</translation>
    </message>
    <message>
        <source>Cod. Gestionale</source>
        <translation>Verwaltungskode</translation>
    </message>
    <message>
        <source>C.D.R.</source>
        <translation>V.B.</translation>
    </message>
    <message>
        <source>Residuo</source>
        <translation>Rückstand</translation>
    </message>
    <message>
        <source>Vari. Aum.</source>
        <translation>Änd. Erhöh.</translation>
    </message>
    <message>
        <source>Var. Dim.</source>
        <translation>Änd. Verm.</translation>
    </message>
    <message>
        <source>Attuale</source>
        <translation>Aktuell</translation>
    </message>
    <message>
        <source>Imp./Acc.</source>
        <translation>Zweckb./Festst.</translation>
    </message>
    <message>
        <source>Disponibile</source>
        <translation>Verfügbar</translation>
    </message>
    <message>
        <source>Appartenenza</source>
        <translation>Zugehörigkeit</translation>
    </message>
    <message>
        <source>U.E.B. 118</source>
        <translation>G.H.E. 118</translation>
    </message>
    <message>
        <source>Piano Fin. 118</source>
        <translation>Finanzplan 118</translation>
    </message>
    <message>
        <source>Capitolo</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Articolo</source>
        <translation>Artikel</translation>
    </message>
    <message>
        <source>Funzioni delegate dalla provincia autonoma</source>
        <translation>Von der autonomen Provinz übertragene Funktionen</translation>
    </message>
    <message>
        <source>Campi obbligatori non inseriti o errati : </source>
        <translation>Pflichtfelder fehlen oder sind falsch: </translation>
    </message>
    <message>
        <source>Capitoli Peg</source>
        <translation>Arbeitsplankapitel</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
    <message>
        <source>Sicuro di voler abbandonare ?</source>
        <translation>Wirklich abbrechen?</translation>
    </message>
    <message>
        <source>Tabelle Collegate</source>
        <translation>Verbundene Tabellen</translation>
    </message>
    <message>
        <source>Risorse</source>
        <translation>Ressourcen</translation>
    </message>
    <message>
        <source>Anagr. Capitoli</source>
        <translation>Kapitelverzeichnis</translation>
    </message>
    <message>
        <source>Classificazioni</source>
        <translation>Klassifizierungen</translation>
    </message>
    <message>
        <source>Modifica Centro Di Responsabilità</source>
        <translation>Verantwortungsbereich ändern</translation>
    </message>
    <message>
        <source>Inizializzazione Cassa</source>
        <translation>Kasse initialisieren</translation>
    </message>
    <message>
        <source>Assestato</source>
        <translation>Berichtigt</translation>
    </message>
    <message>
        <source>Quadratura Bilancio</source>
        <translation>Haushaltsausgleich</translation>
    </message>
    <message>
        <source>Controllo Bilancio/FPV</source>
        <translation>Haushaltsprüfung/M.Z.F.</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Gli importi di cassa dell&apos;anno scelto verranno sovrascritti. Sicuro di voler continuare?</source>
        <translation>Die Kassenbeträge des gewählten Jahres werden überschrieben. Wirklich fortfahren?</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormClassificazioni</name>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source> Classificazione </source>
        <translation> Klassifizierung </translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormControllo</name>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Controllo F.P.V.</source>
        <translation>Prüfung M.Z.F.</translation>
    </message>
    <message>
        <source>Previsione</source>
        <translation>Voranschlag</translation>
    </message>
    <message>
        <source>Assestato</source>
        <translation>Berichtigt</translation>
    </message>
    <message>
        <source>Competenza</source>
        <translation>Kompetenz</translation>
    </message>
    <message>
        <source>Entrata da F.P.V.  (a)</source>
        <translation>Einnahme aus M.Z.F.  (a)</translation>
    </message>
    <message>
        <source>Coperta da F.P.V.  (b)</source>
        <translation>Durch M.Z.F. gedeckt  (b)</translation>
    </message>
    <message>
        <source>da Competenza</source>
        <translation>aus Kompetenz</translation>
    </message>
    <message>
        <source>Coperto da F.P.V.  (c)</source>
        <translation>Durch M.Z.F. gedeckt  (c)</translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahme</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>F.P.V.</source>
        <translation>M.Z.F.</translation>
    </message>
    <message>
        <source>Totale F.P.V.</source>
        <translation>Summe M.Z.F.</translation>
    </message>
    <message>
        <source>(a) = (b) + (c)</source>
        <translation>(a) = (b) + (c)</translation>
    </message>
    <message>
        <source>Controllo Bilancio</source>
        <translation>Haushaltsprüfung</translation>
    </message>
    <message>
        <source>Assestato </source>
        <translation>Berichtigt </translation>
    </message>
    <message>
        <source>Successivi</source>
        <translation>Folgejahre</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormControlloQuad</name>
    <message>
        <source>Quadratura </source>
        <translation>Ausgleich </translation>
    </message>
    <message>
        <source>Dettagli per Centro di Costo Ricavo</source>
        <translation>Details je Kosten- und Erlösstelle</translation>
    </message>
    <message>
        <source>Dettagli per Programmi</source>
        <translation>Details je Programm</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Variazione N° </source>
        <translation>Änderung Nr. </translation>
    </message>
    <message>
        <source> : Totale su capitoli </source>
        <translation> : Summe auf den Kapiteln </translation>
    </message>
    <message>
        <source> * Totale sui C.di C. R. </source>
        <translation> * Summe auf den Kost.-/Erl.-St. </translation>
    </message>
    <message>
        <source> * Totale sui programmi </source>
        <translation> * Summe auf den Programmen </translation>
    </message>
    <message>
        <source>  : Totale sul capitolo </source>
        <translation>  : Summe auf dem Kapitel </translation>
    </message>
    <message>
        <source> * Totale sui C.di C. R. del cap. </source>
        <translation> * Summe auf den Kost.-/Erl.-St. des Kap. </translation>
    </message>
    <message>
        <source> * Totale sui programmi del cap.</source>
        <translation> * Summe auf den Programmen des Kap.</translation>
    </message>
    <message>
        <source>: Var.(+) </source>
        <translation>: Änd.(+) </translation>
    </message>
    <message>
        <source> - Var.(-) </source>
        <translation> - Änd.(-) </translation>
    </message>
    <message>
        <source> : Var.(+) </source>
        <translation> : Änd.(+) </translation>
    </message>
    <message>
        <source>Controllo Quadratura</source>
        <translation>Ausgleichskontrolle</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormDlgAssestato</name>
    <message>
        <source>Assestato Anno Prec. </source>
        <translation>Berichtigt Vorjahr </translation>
    </message>
    <message>
        <source>Assestato Pluriennale </source>
        <translation>Berichtigt mehrjährig </translation>
    </message>
    <message>
        <source>Assestato Cassa Plur.</source>
        <translation>Berichtigt Kassa mehrj.</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Assestato anno precedente</source>
        <translation>Berichtigter Ansatz des Vorjahres</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormDlgAvAppli</name>
    <message>
        <source>Vincolato</source>
        <translation>Gebunden</translation>
    </message>
    <message>
        <source>Finanziamento investimenti</source>
        <translation>Investitionsfinanzierung</translation>
    </message>
    <message>
        <source>Fondo ammortamento</source>
        <translation>Abschreibungsfonds</translation>
    </message>
    <message>
        <source>Non vincolato</source>
        <translation>Ungebunden</translation>
    </message>
    <message>
        <source>Disavanzo</source>
        <translation>Fehlbetrag</translation>
    </message>
    <message>
        <source>Dettaglio avanzo/disavanzo applicato</source>
        <translation>Detail des angewandten Überschusses/Fehlbetrags</translation>
    </message>
    <message>
        <source>Totale av./disav. applicato</source>
        <translation>Summe angew. Übersch./Fehlbetr.</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Utilizzo Avanzo\Disavanzo di Amministrazione</source>
        <translation>Verwendung Verwaltungsüberschuss\Fehlbetrag</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormDlgClass</name>
    <message>
        <source>Gestione Collegamento Classificazioni</source>
        <translation>Verwaltung der Verknüpfung der Klassifizierungen</translation>
    </message>
    <message>
        <source>Dati Classificazione</source>
        <translation>Daten der Klassifizierung</translation>
    </message>
    <message>
        <source>Class.</source>
        <translation>Klass.</translation>
    </message>
    <message>
        <source>Importo:</source>
        <translation>Betrag:</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Classificazioni Collegate</source>
        <translation>Verknüpfte Klassifizierungen</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Importo Coll.</source>
        <translation>Verkn. Betrag</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Attenzione : Saranno cancellate tutte le corrispondenti</source>
        <translation>Achtung: Gelöscht werden alle entsprechenden</translation>
    </message>
    <message>
        <source>classificazioni dei mandati collegati.Continuare?</source>
        <translation>Klassifizierungen der verknüpften Zahlungsanweisungen. Fortfahren?</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormDlgCodCdrUpd</name>
    <message>
        <source>C.D.R.</source>
        <translation>V.S.</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>La modifica del centro di responsabilità sul capitolo comporta la sua sostituzione in tutti i movimenti ad esso associati indipendentemente dal loro anno di appartenenza.</source>
        <translation>Die Änderung der Verantwortungsstelle des Kapitels ersetzt sie in allen damit verbundenen Bewegungen, unabhängig von ihrem Haushaltsjahr.</translation>
    </message>
    <message>
        <source>ATTENZIONE! La modifica del centro di responsabilità sul capitolo comporta la sua sostituzione su tutti i movimenti ad esso associati .</source>
        <translation>ACHTUNG! Die Änderung der Verantwortungsstelle des Kapitels ersetzt sie in allen damit verbundenen Bewegungen.</translation>
    </message>
    <message>
        <source>Centro di Responsabilità</source>
        <translation>Verantwortungsbereich</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Kode</translation>
    </message>
    <message>
        <source>Campi obbligatori non inseriti o errati</source>
        <translation>Pflichtfelder fehlen oder sind fehlerhaft</translation>
    </message>
    <message>
        <source>Modifica effettuata con successo</source>
        <translation>Änderung erfolgreich durchgeführt</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormDlgDettVar</name>
    <message>
        <source>Cap.\Art. </source>
        <translation>Kap.\Art. </translation>
    </message>
    <message>
        <source>Voce Ec.</source>
        <translation>Wirt. Posten</translation>
    </message>
    <message>
        <source>Aum.</source>
        <translation>Erh.</translation>
    </message>
    <message>
        <source>Dim.</source>
        <translation>Verm.</translation>
    </message>
    <message>
        <source>Centro di Resp.</source>
        <translation>Verantwortungsstelle</translation>
    </message>
    <message>
        <source>Resp.</source>
        <translation>Verantw.</translation>
    </message>
    <message>
        <source>V. Ec.</source>
        <translation>Wirt. P.</translation>
    </message>
    <message>
        <source>UEB</source>
        <translation>UEB</translation>
    </message>
    <message>
        <source>UEB 118</source>
        <translation>HGE 118</translation>
    </message>
    <message>
        <source>Appartenenza</source>
        <translation>Zugehörigkeit</translation>
    </message>
    <message>
        <source>Centro Costo Ric.</source>
        <translation>Kost.-/Erl.-St.</translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Progetto</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Assestato</source>
        <translation>Berichtigt</translation>
    </message>
    <message>
        <source>Aumento</source>
        <translation>Erhöhung</translation>
    </message>
    <message>
        <source>Diminuzione</source>
        <translation>Verminderung</translation>
    </message>
    <message>
        <source>Imp./Acc.</source>
        <translation>Zweckb./Festst.</translation>
    </message>
    <message>
        <source>Importo destinato</source>
        <translation>Zweckbestimmter Betrag</translation>
    </message>
    <message>
        <source> Cassa </source>
        <translation> Kassa </translation>
    </message>
    <message>
        <source>Avanzo/Disavanzo da applicare</source>
        <translation>Anzuwendender Überschuss/Fehlbetrag</translation>
    </message>
    <message>
        <source>Applica avanzo</source>
        <translation>Überschuss anwenden</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Campi obbligatori non inseriti o errati</source>
        <translation>Pflichtfelder fehlen oder sind fehlerhaft</translation>
    </message>
    <message>
        <source>Dettaglio variazione sul Centro di Costo R.</source>
        <translation>Änderungsdetail zur Kosten-/Erlösstelle</translation>
    </message>
    <message>
        <source>Dettaglio variazione sul Programma</source>
        <translation>Änderungsdetail zum Programm</translation>
    </message>
    <message>
        <source>Dettaglio variazione sul Capitolo di PEG</source>
        <translation>Änderungsdetail zum Kapitel des A.V.P.</translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahme</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Centro di Costo Ricavo</source>
        <translation>Kosten- und Erlösstelle</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormDlgPEGCDC</name>
    <message>
        <source>Gestione P.E.G. per Centri di Costo</source>
        <translation>Haushaltsvollzugsplan nach Kostenstellen</translation>
    </message>
    <message>
        <source>Codice C.D.C.</source>
        <translation>Kostenstelle</translation>
    </message>
    <message>
        <source>Importo stanziato</source>
        <translation>Veranschlagter Betrag</translation>
    </message>
    <message>
        <source>Assestato anno prec. </source>
        <translation>Angepasst Vorjahr </translation>
    </message>
    <message>
        <source>Assestato anno plur. </source>
        <translation>Angepasst Folgejahre </translation>
    </message>
    <message>
        <source>Operazione non consentita dai diritti dell&apos;utente.</source>
        <translation>Die Rechte des Benutzers erlauben diesen Vorgang nicht.</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormDlgPEGDEST</name>
    <message>
        <source>Gestione Destinazioni Capitolo</source>
        <translation>Zweckbestimmungen des Kapitels</translation>
    </message>
    <message>
        <source>Destinazione</source>
        <translation>Zweckbestimmung</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormDlgPEGPRG</name>
    <message>
        <source>Gestione P.E.G. per Programmi</source>
        <translation>Haushaltsvollzugsplan nach Programmen</translation>
    </message>
    <message>
        <source>Consolidato</source>
        <translation>Konsolidiert</translation>
    </message>
    <message>
        <source>Sviluppo</source>
        <translation>Entwicklung</translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Progetto</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Assestato anno plur. </source>
        <translation>Angepasst Folgejahre </translation>
    </message>
    <message>
        <source>P.E.G. per programmi</source>
        <translation>AHP nach Programmen</translation>
    </message>
    <message>
        <source>Bisogna Inserire il Programma</source>
        <translation>Das Programm muss eingegeben werden</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormDlgPredBilPrev</name>
    <message>
        <source> Bilancio Pluriennale </source>
        <translation> Mehrjahreshaushalt </translation>
    </message>
    <message>
        <source>Anno</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Programmi Endofunzionali</source>
        <translation>Endofunktionale Programme</translation>
    </message>
    <message>
        <source>ATTENZIONE!</source>
        <translation>ACHTUNG!</translation>
    </message>
    <message>
        <source>Tutti i programmi e i progetti inseriti manualmente verranno sostituiti con i 12 programmi endofunzionali.</source>
        <translation>Alle manuell eingegebenen Programme und Projekte werden durch die 12 endofunktionalen Programme ersetzt.</translation>
    </message>
    <message>
        <source>Sicuri di voler continuare?</source>
        <translation>Wirklich fortfahren?</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormDlgVarDaRiac</name>
    <message>
        <source>da data:</source>
        <translation>vom Datum:</translation>
    </message>
    <message>
        <source>a data:</source>
        <translation>bis Datum:</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Bisogna specificare entrambe le date</source>
        <translation>Beide Daten müssen angegeben werden</translation>
    </message>
    <message>
        <source>E&apos; stata predisposta la Variazione n. </source>
        <translation>Vorbereitet wurde die Änderung Nr. </translation>
    </message>
    <message>
        <source>Imposta Variazione da Riaccertamento</source>
        <translation>Änderung aus Neufeststellung</translation>
    </message>
    <message>
        <source>Esercizio  </source>
        <translation>Haushaltsjahr  </translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormDlgVociEconomiche</name>
    <message>
        <source>Html</source>
        <translation>Html</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Premendo il tasto destro del mouse sulla griglia i dati vengono esportati su file.</source>
        <translation>Mit der rechten Maustaste auf das Raster werden die Daten in eine Datei exportiert.</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Voci Economiche </source>
        <translation>Wirtschaftliche Posten </translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormDuplicaPeg</name>
    <message>
        <source>ANNO P.E.G. DI PARTENZA</source>
        <translation>AUSGANGSJAHR DES H.V.P.</translation>
    </message>
    <message>
        <source>Duplicazione Peg</source>
        <translation>Duplizierung H.V.P.</translation>
    </message>
    <message>
        <source>Duplicazione destinazioni d&apos;uso</source>
        <translation>Duplizierung der Zweckbestimmungen</translation>
    </message>
    <message>
        <source> Opzioni </source>
        <translation> Optionen </translation>
    </message>
    <message>
        <source>Cancellazione di tutti i capitoli senza movimentazione nell&apos;esercizio di destinazione</source>
        <translation>Löschung aller Kapitel ohne Bewegungen im Zieljahr</translation>
    </message>
    <message>
        <source>Cancellazione delle variazioni sul pluriennale dell&apos;esercizio di destinazione</source>
        <translation>Löschung der Änderungen am Mehrjahreshaushalt des Zieljahres</translation>
    </message>
    <message>
        <source>Arrotonda importi all&apos;EURO</source>
        <translation>Beträge auf den EURO runden</translation>
    </message>
    <message>
        <source> Coefficiente di rivalutazione </source>
        <translation> Aufwertungskoeffizient </translation>
    </message>
    <message>
        <source>Verranno duplicati i capitoli del P.E.G. incrementando o decrementando l&apos;importo ottenuto della percentuale indicata.</source>
        <translation>Die Kapitel des H.V.P. werden dupliziert, wobei der erhaltene Betrag um den angegebenen Prozentsatz erhöht oder verringert wird.</translation>
    </message>
    <message>
        <source>TITOLO</source>
        <translation>TITEL</translation>
    </message>
    <message>
        <source>ENTRATA</source>
        <translation>EINNAHMEN</translation>
    </message>
    <message>
        <source>SPESA</source>
        <translation>AUSGABEN</translation>
    </message>
    <message>
        <source>Se già confermato l&apos;anno di arrivo verranno duplicate le destinazioni d&apos;uso  del P.E.G. .</source>
        <translation>Wenn das Zieljahr bereits bestätigt ist, werden die Zweckbestimmungen des H.V.P. dupliziert.</translation>
    </message>
    <message>
        <source>Esegui la duplicazione </source>
        <translation>Duplizierung ausführen </translation>
    </message>
    <message>
        <source>Esci dalla duplicazione</source>
        <translation>Duplizierung verlassen</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormGeneraBilancio</name>
    <message>
        <source>Previsione</source>
        <translation>Voranschlag</translation>
    </message>
    <message>
        <source>Pluriennale</source>
        <translation>Mehrjährig</translation>
    </message>
    <message>
        <source>Entrambe</source>
        <translation>Beide</translation>
    </message>
    <message>
        <source>Solo 1° Colonna</source>
        <translation>Nur 1. Spalte</translation>
    </message>
    <message>
        <source>Solo 2° Colonna</source>
        <translation>Nur 2. Spalte</translation>
    </message>
    <message>
        <source>Non Ricalcolare</source>
        <translation>Nicht neu berechnen</translation>
    </message>
    <message>
        <source>Ricalcola Colonne</source>
        <translation>Spalten neu berechnen</translation>
    </message>
    <message>
        <source>Anno</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&lt; &amp;Indietro</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Avanti &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
    <message>
        <source>&amp;Fine</source>
        <translation>&amp;Fertig</translation>
    </message>
    <message>
        <source>D.P.R. 194/1996</source>
        <translation>DPR 194/1996</translation>
    </message>
    <message>
        <source>D.lgs. 118/2011</source>
        <translation>GvD 118/2011</translation>
    </message>
    <message>
        <source> D.P.R. 194/1996 </source>
        <translation> DPR 194/1996 </translation>
    </message>
    <message>
        <source> D.lgs. 118/2011 </source>
        <translation> GvD 118/2011 </translation>
    </message>
    <message>
        <source>Bilancio di Previsione o Pluriennale</source>
        <translation>Haushaltsvoranschlag oder Mehrjahreshaushalt</translation>
    </message>
    <message>
        <source>Stampe Spese per Programmi e Riepilogo</source>
        <translation>Drucke der Ausgaben nach Programmen und Übersicht</translation>
    </message>
    <message>
        <source>Funz. del. dalle Reg. e Contrib/Trasf. da org. Comun. e Internaz.</source>
        <translation>Von den Regionen übertr. Aufg. und Beitr./Zuw. von EU- und internat. Einr.</translation>
    </message>
    <message>
        <source>GENERAZIONE</source>
        <translation>ERZEUGUNG</translation>
    </message>
    <message>
        <source>Genera il Bilancio dal PEG Predisposto</source>
        <translation>Erzeugt den Haushalt aus dem vorbereiteten HVP</translation>
    </message>
    <message>
        <source>RISULTANZE SUL CONTROLLO DI BILANCIO</source>
        <translation>ERGEBNISSE DER HAUSHALTSPRÜFUNG</translation>
    </message>
    <message>
        <source>Bilancio generato</source>
        <translation>Haushalt erzeugt</translation>
    </message>
    <message>
        <source>Correttamente</source>
        <translation>Fehlerfrei</translation>
    </message>
    <message>
        <source>Errore non Bloccante</source>
        <translation>Nicht blockierender Fehler</translation>
    </message>
    <message>
        <source>si consiglia di controllare il bilancio generato</source>
        <translation>es wird empfohlen, den erzeugten Haushalt zu prüfen</translation>
    </message>
    <message>
        <source>Errore Bloccante</source>
        <translation>Blockierender Fehler</translation>
    </message>
    <message>
        <source>non sarà possibile approvare il bilancio</source>
        <translation>der Haushalt kann nicht genehmigt werden</translation>
    </message>
    <message>
        <source>Generazione del Bilancio di Previsione e Pluriennale relativo al D.lgs. 118/2011</source>
        <translation>Erzeugung des Haushaltsvoranschlags und des Mehrjahreshaushalts nach GvD 118/2011</translation>
    </message>
    <message>
        <source>Generazione</source>
        <translation>Erzeugung</translation>
    </message>
    <message>
        <source>Funzioni delegate dalle Regioni</source>
        <translation>Von den Regionen übertragene Aufgaben</translation>
    </message>
    <message>
        <source>Utilizzo di contributi e trasferimenti da parte di organismi Comunitari e Internazionali</source>
        <translation>Verwendung von Beiträgen und Zuweisungen von EU- und internationalen Einrichtungen</translation>
    </message>
    <message>
        <source>Generazione del Bilancio di Previsione o Pluriennale DL 194/96</source>
        <translation>Erzeugung des Haushaltsvoranschlags oder Mehrjahreshaushalts D.P.R. 194/96</translation>
    </message>
    <message>
        <source>Generazione delle Stampe Spese per Programmi e Riepilogo</source>
        <translation>Erzeugung der Drucke der Ausgaben nach Programmen und Übersicht</translation>
    </message>
    <message>
        <source>Generazione del Bilancio di Previsione o Pluriennale DLgs 118/2011</source>
        <translation>Erzeugung des Haushaltsvoranschlags oder Mehrjahreshaushalts GvD 118/2011</translation>
    </message>
    <message>
        <source>Generazione Stampe Funz. del. dalle Reg. e Contrib/Trasf. da org. Comun. e Internaz.</source>
        <translation>Erzeugung der Drucke übertr. Aufg. der Regionen und Beitr./Zuw. von EU- und internat. Einr.</translation>
    </message>
    <message>
        <source>Le prime due colonne delle stampe delle spese per programmi e del riepilogo dei programmi possono essere ricalcolate oppure no; i loro importi si possono modificare a mano nella predisposizione del bilancio di previsione.</source>
        <translation>Die ersten beiden Spalten der Drucke der Ausgaben nach Programmen und der Programmübersicht können neu berechnet werden oder nicht; ihre Beträge lassen sich in der Vorbereitung des Haushaltsvoranschlags von Hand ändern.</translation>
    </message>
    <message>
        <source>Le prime due colonne del bilancio armonizzato possono essere ricalcolate oppure no; i loro importi si possono modificare a mano nella predisposizione del bilancio di previsione.</source>
        <translation>Die ersten beiden Spalten des harmonisierten Haushalts können neu berechnet werden oder nicht; ihre Beträge lassen sich in der Vorbereitung des Haushaltsvoranschlags von Hand ändern.</translation>
    </message>
    <message>
        <source>Dati obbligatori non inseriti o errati</source>
        <translation>Pflichtdaten fehlen oder sind fehlerhaft</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormInitCodiciGest</name>
    <message>
        <source>Inizializzazione dell&apos;esercizio di riferimento</source>
        <translation>Initialisierung des Bezugsjahres</translation>
    </message>
    <message>
        <source>Viene impostato il codice gestionale dei capitoli di PEG dell&apos;esercizio di riferimento con il Massimo codice gestionale ammissibile in base al D.M. del 18 Feb. 2005.</source>
        <translation>Der Gebarungscode der Kapitel des Haushaltsvollzugsplans des Bezugsjahres wird auf den höchsten laut M.D. vom 18. Feb. 2005 zulässigen Gebarungscode gesetzt.</translation>
    </message>
    <message>
        <source>Inizializzazione di tutti gli esercizi</source>
        <translation>Initialisierung aller Haushaltsjahre</translation>
    </message>
    <message>
        <source>Su tutti gli esercizi viene impostato il codice gestionale dei capitoli di PEG in base a quello del relativo capitolo dell&apos;esercizio di riferimento. Per tutti i capitoli non presenti nell&apos;esercizio di riferimento verrà impostato il Massimo codice gestionale ammissibile.</source>
        <translation>In allen Haushaltsjahren wird der Gebarungscode der Kapitel des Haushaltsvollzugsplans nach dem des entsprechenden Kapitels des Bezugsjahres gesetzt. Kapitel, die es im Bezugsjahr nicht gibt, erhalten den höchsten zulässigen Gebarungscode.</translation>
    </message>
    <message>
        <source>Inizializzazione conclusa con successo.</source>
        <translation>Initialisierung erfolgreich abgeschlossen.</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormInitPEG</name>
    <message>
        <source>INIZIALIZZAZIONE</source>
        <translation>INITIALISIERUNG</translation>
    </message>
    <message>
        <source>Tale funzione avrà esito positivo solo se :</source>
        <translation>Diese Funktion ist nur erfolgreich, wenn :</translation>
    </message>
    <message>
        <source>Funzione di ISTALLAZIONE che avvalora il campo ASSESTANNPREC ( assestato anno precedente ) con quello dello STANZINI ( stanziato ) per ogni Capitolo della tabella CFCAPITOLIPEG.</source>
        <translation>INSTALLATIONSFUNKTION, die das Feld ASSESTANNPREC ( berichtigter Ansatz des Vorjahres ) für jedes Kapitel der Tabelle CFCAPITOLIPEG mit dem Wert von STANZINI ( Ansatz ) belegt.</translation>
    </message>
    <message>
        <source> In seguito potranno essere inseriti Accertamenti e Impegni con bilancio non ancora approvato.</source>
        <translation> Danach können Feststellungen und Verpflichtungen bei noch nicht genehmigtem Haushalt erfasst werden.</translation>
    </message>
    <message>
        <source>1.  è stato confermato il PEG</source>
        <translation>1.  der Haushaltsvollzugsplan bestätigt wurde</translation>
    </message>
    <message>
        <source>2.  l&apos;esercizio in corso è di PREVISIONE</source>
        <translation>2.  das laufende Haushaltsjahr ein VORANSCHLAGSJAHR ist</translation>
    </message>
    <message>
        <source>3.  il comune è in PRIMA ISTALLAZIONE</source>
        <translation>3.  die Gemeinde in ERSTINSTALLATION ist</translation>
    </message>
    <message>
        <source>4.  non è stato effettuato nessun IMPORT da altri applicativi</source>
        <translation>4.  kein IMPORT aus anderen Anwendungen durchgeführt wurde</translation>
    </message>
    <message>
        <source>ATTENZIONE!Operazione irreversibile.</source>
        <translation>ACHTUNG! Der Vorgang kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Sicuri di voler continuare?</source>
        <translation>Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Inizializzazione terminata con successo</source>
        <translation>Initialisierung erfolgreich beendet</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormNewVar</name>
    <message>
        <source>Attenzione! Tornando indietro la variazione inserita verrà cancellata. Continuare?</source>
        <translation>Achtung! Beim Zurückgehen wird die eingegebene Änderung gelöscht. Fortfahren?</translation>
    </message>
    <message>
        <source>Attenzione! Variazione da terminare. Uscire?</source>
        <translation>Achtung! Die Änderung ist nicht abgeschlossen. Beenden?</translation>
    </message>
    <message>
        <source>Campi obbligatori non inseriti o errati</source>
        <translation>Pflichtfelder fehlen oder sind fehlerhaft</translation>
    </message>
    <message>
        <source>La data della variazione deve essere precedente al 31/12/%1</source>
        <translation>Das Datum der Änderung muss vor dem 31/12/%1 liegen</translation>
    </message>
    <message>
        <source>Attenzione data variazione successiva al 15/12/%1. Verificare!</source>
        <translation>Achtung, Datum der Änderung nach dem 15/12/%1. Bitte prüfen!</translation>
    </message>
    <message>
        <source> La quadratura dei dettagli inseriti risulta essere positiva </source>
        <translation> Die eingegebenen Details sind ausgeglichen </translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Atto con data esecutivita&apos; avvalorata</source>
        <translation>Akt mit eingetragenem Vollstreckbarkeitsdatum</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Variazioni al Bilancio</source>
        <translation>Haushaltsänderungen</translation>
    </message>
    <message>
        <source> Variazioni al P.E.G. </source>
        <translation> Änderungen am A.V.P. </translation>
    </message>
    <message>
        <source>N°  :</source>
        <translation>Nr.  :</translation>
    </message>
    <message>
        <source>Data </source>
        <translation>Datum </translation>
    </message>
    <message>
        <source>Esercizio :</source>
        <translation>Haushaltsjahr :</translation>
    </message>
    <message>
        <source> Appartenenza </source>
        <translation> Zugehörigkeit </translation>
    </message>
    <message>
        <source>UEB</source>
        <translation>UEB</translation>
    </message>
    <message>
        <source> Proposta di variazione </source>
        <translation> Änderungsvorschlag </translation>
    </message>
    <message>
        <source> Esercizio della variazione </source>
        <translation> Haushaltsjahr der Änderung </translation>
    </message>
    <message>
        <source> Atto PEG </source>
        <translation> Akt A.V.P. </translation>
    </message>
    <message>
        <source> Atto Bilancio </source>
        <translation> Akt Haushalt </translation>
    </message>
    <message>
        <source>N° :</source>
        <translation>Nr. :</translation>
    </message>
    <message>
        <source>Data  :</source>
        <translation>Datum  :</translation>
    </message>
    <message>
        <source>Appartenenza :</source>
        <translation>Zugehörigkeit :</translation>
    </message>
    <message>
        <source>UEB :</source>
        <translation>UEB :</translation>
    </message>
    <message>
        <source>Controllo Quadratura</source>
        <translation>Ausgleichskontrolle</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Nuovo dettaglio di variazione</source>
        <translation>Neues Änderungsdetail</translation>
    </message>
    <message>
        <source>Applica Avanzo\Disavanzo</source>
        <translation>Überschuss\Fehlbetrag anwenden</translation>
    </message>
    <message>
        <source>Applica l&apos;avanzo di amministrazione</source>
        <translation>Den Verwaltungsüberschuss anwenden</translation>
    </message>
    <message>
        <source>Assestato</source>
        <translation>Bereinigt</translation>
    </message>
    <message>
        <source>Aumento</source>
        <translation>Erhöhung</translation>
    </message>
    <message>
        <source>Diminuzione</source>
        <translation>Verminderung</translation>
    </message>
    <message>
        <source>Nuovo Assestato</source>
        <translation>Neu bereinigt</translation>
    </message>
    <message>
        <source>Imp./Acc.</source>
        <translation>Zweckb./Festst.</translation>
    </message>
    <message>
        <source>Imp. Dest.</source>
        <translation>Zweckgeb. Betr.</translation>
    </message>
    <message>
        <source> Cassa </source>
        <translation> Kassa </translation>
    </message>
    <message>
        <source>Av.\Disav. applicato</source>
        <translation>Angew. Übersch.\Fehlbetr.</translation>
    </message>
    <message>
        <source>Maggiore E. -Maggiore S. :</source>
        <translation>Mehreinn. - Mehrausg. :</translation>
    </message>
    <message>
        <source>Minore E. -Minore S. :</source>
        <translation>Mindereinn. - Minderausg. :</translation>
    </message>
    <message>
        <source>Tot. Av.\Disav. applicato :</source>
        <translation>Ges. angew. Übersch.\Fehlbetr. :</translation>
    </message>
    <message>
        <source>Differenza per Capitolo :</source>
        <translation>Differenz je Kapitel :</translation>
    </message>
    <message>
        <source>Assegnazione a Centro di Costo</source>
        <translation>Zuweisung an Kostenstelle</translation>
    </message>
    <message>
        <source>Assegnazione a Programma</source>
        <translation>Zuweisung an Programm</translation>
    </message>
    <message>
        <source>Visualizza tutti</source>
        <translation>Alle anzeigen</translation>
    </message>
    <message>
        <source>Appartenenza</source>
        <translation>Zugehörigkeit</translation>
    </message>
    <message>
        <source>Centro di Responsabilità</source>
        <translation>Verantwortungszentrum</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Capitolo</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Voce Ec.</source>
        <translation>Wirt. Posten</translation>
    </message>
    <message>
        <source>Var.(+)</source>
        <translation>Änd.(+)</translation>
    </message>
    <message>
        <source>Var.(-)</source>
        <translation>Änd.(-)</translation>
    </message>
    <message>
        <source>Centro di Costo</source>
        <translation>Kostenstelle</translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Progetto</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Differenza per C.di Costo R. :</source>
        <translation>Differenz je Kosten-/Erlösst. :</translation>
    </message>
    <message>
        <source>Differenza per Programmi :</source>
        <translation>Differenz je Programm :</translation>
    </message>
    <message>
        <source>Autocomposizione Variazioni al P.E.G.</source>
        <translation>Assistent Änderungen am A.V.P.</translation>
    </message>
    <message>
        <source>Autocomposizione Variazioni al Bilancio</source>
        <translation>Assistent Haushaltsänderungen</translation>
    </message>
    <message>
        <source>Autocomposizione Variazioni </source>
        <translation>Assistent Änderungen </translation>
    </message>
    <message>
        <source>Inserimento guidato per la variazione al P.E.G. : </source>
        <translation>Geführte Eingabe der Änderung am A.V.P. : </translation>
    </message>
    <message>
        <source>Specificare i dati e la tipologia e andare avanti</source>
        <translation>Daten und Art angeben und weitergehen</translation>
    </message>
    <message>
        <source>Inserimento guidato per la variazione al bilancio : </source>
        <translation>Geführte Eingabe der Haushaltsänderung : </translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahme</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Capitoli</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Centri di Costo</source>
        <translation>Kostenstellen</translation>
    </message>
    <message>
        <source>Programmi</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>Centro di Costo Ricavo</source>
        <translation>Kosten- und Erlösstelle</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormPredBilPrev</name>
    <message>
        <source>Predisposizione Bilancio</source>
        <translation>Vorbereitung Haushaltsvoranschlag</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Gestione</source>
        <translation>&amp;Verwaltung</translation>
    </message>
    <message>
        <source>&amp;Trova</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Inserisci</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>&amp;Cancella</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Htlm</source>
        <translation>Html</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Testo</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Anno</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Funzioni Speciali</source>
        <translation>Sonderfunktionen</translation>
    </message>
    <message>
        <source>Aggiorna UEB</source>
        <translation>UEB aktualisieren</translation>
    </message>
    <message>
        <source>Aggiorna Ueb</source>
        <translation>Ueb aktualisieren</translation>
    </message>
    <message>
        <source>Aggiorna Stampa</source>
        <translation>Druck aktualisieren</translation>
    </message>
    <message>
        <source>Aggiona dati per la stampa</source>
        <translation>Druckdaten aktualisieren</translation>
    </message>
    <message>
        <source>   Aggiorna   Spese per Servizi</source>
        <translation>   Ausgaben nach   Diensten aktualisieren</translation>
    </message>
    <message>
        <source>Aggiona spese per servizi</source>
        <translation>Ausgaben nach Diensten aktualisieren</translation>
    </message>
    <message>
        <source>Crea Programmi Endofunzionali</source>
        <translation>Endofunktionale Programme erstellen</translation>
    </message>
    <message>
        <source>Acc.\Imp.</source>
        <translation>Fests.\Zweckb.</translation>
    </message>
    <message>
        <source>Esercizio Chiuso</source>
        <translation>Abgeschlossenes Jahr</translation>
    </message>
    <message>
        <source>Assestato</source>
        <translation>Berichtigt</translation>
    </message>
    <message>
        <source>Esercizio in Corso</source>
        <translation>Laufendes Jahr</translation>
    </message>
    <message>
        <source>Codice di bilancio 
rilevante ai fini Iva</source>
        <translation>Haushaltscode 
MwSt-relevant</translation>
    </message>
    <message>
        <source>Residui Presunti</source>
        <translation>Voraussichtliche Rückstände</translation>
    </message>
    <message>
        <source>Previsione Definitiva</source>
        <translation>Endgültiger Voranschlag</translation>
    </message>
    <message>
        <source>Missione</source>
        <translation>Aufgabenbereich</translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Importo (d)</source>
        <translation>Betrag (d)</translation>
    </message>
    <message>
        <source>Importo (e)</source>
        <translation>Betrag (e)</translation>
    </message>
    <message>
        <source>Importo (f)</source>
        <translation>Betrag (f)</translation>
    </message>
    <message>
        <source>Stanziamenti</source>
        <translation>Ansätze</translation>
    </message>
    <message>
        <source>Accantonamento Obbl. al Fondo</source>
        <translation>Pflichtrückstellung im Fonds</translation>
    </message>
    <message>
        <source>Accantonamento Effet. al Fondo</source>
        <translation>Tatsächliche Rückstellung im Fonds</translation>
    </message>
    <message>
        <source>% di stanziamento accantonato al fondo</source>
        <translation>% des im Fonds zurückgestellten Ansatzes</translation>
    </message>
    <message>
        <source>Competenza Bil. 1° Anno</source>
        <translation>Kompetenz Haush. 1. Jahr</translation>
    </message>
    <message>
        <source>Competenza Bil. 2° Anno</source>
        <translation>Kompetenz Haush. 2. Jahr</translation>
    </message>
    <message>
        <source>Competenza Bil. 3° Anno</source>
        <translation>Kompetenz Haush. 3. Jahr</translation>
    </message>
    <message>
        <source>Importo di indebitamento</source>
        <translation>Verschuldungsbetrag</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>U.E.B.</source>
        <translation>G.H.E.</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Categoria/Funzione</source>
        <translation>Kategorie/Funktion</translation>
    </message>
    <message>
        <source>Risorsa</source>
        <translation>Ressource</translation>
    </message>
    <message>
        <source>Servizio</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <source>Intervento</source>
        <translation>Maßnahme</translation>
    </message>
    <message>
        <source>RILEVANTE IVA</source>
        <translation>MWST-RELEVANT</translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>UEB118</source>
        <translation>UEB118</translation>
    </message>
    <message>
        <source>Tipologia</source>
        <translation>Typologie</translation>
    </message>
    <message>
        <source>Ricalcola Stampa</source>
        <translation>Druck neu berechnen</translation>
    </message>
    <message>
        <source>Ricalcola per tutti gli anni gli importi e le percentuali</source>
        <translation>Beträge und Prozentsätze für alle Jahre neu berechnen</translation>
    </message>
    <message>
        <source>Calcolo effettuato con la media semplice tra</source>
        <translation>Berechnet als einfacher Durchschnitt aus</translation>
    </message>
    <message>
        <source>Reversato (Competenza + Residuo) / Accertato dell&apos;ultimo quinquennio precedente all&apos;anno del Bilancio</source>
        <translation>Eingezogen (Kompetenz + Rückstand) / Festgestellt der letzten fünf Jahre vor dem Haushaltsjahr</translation>
    </message>
    <message>
        <source>Primo</source>
        <translation>Erster</translation>
    </message>
    <message>
        <source>Precedente</source>
        <translation>Vorheriger</translation>
    </message>
    <message>
        <source>Successivo</source>
        <translation>Nächster</translation>
    </message>
    <message>
        <source>Ultimo</source>
        <translation>Letzter</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Aiuto</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>D.L. 194/1996</source>
        <translation>D.L. 194/1996</translation>
    </message>
    <message>
        <source>D.lgs. 118/2011</source>
        <translation>GvD 118/2011</translation>
    </message>
    <message>
        <source>Entrate</source>
        <translation>Einnahmen</translation>
    </message>
    <message>
        <source>Spese</source>
        <translation>Ausgaben</translation>
    </message>
    <message>
        <source>Bilancio di Previsione/Pluriennale</source>
        <translation>Haushaltsvoranschlag/Mehrjahreshaushalt</translation>
    </message>
    <message>
        <source>Spese per Servizi</source>
        <translation>Ausgaben nach Diensten</translation>
    </message>
    <message>
        <source>Spese per Programmi/Riepilogo</source>
        <translation>Ausgaben nach Programmen/Übersicht</translation>
    </message>
    <message>
        <source>Bilancio Dlgs 118/2011</source>
        <translation>Haushalt GvD 118/2011</translation>
    </message>
    <message>
        <source>Fondo Pluriennale vincolato</source>
        <translation>Zweckgebundener Mehrjahresfonds</translation>
    </message>
    <message>
        <source>Funzioni Delegate</source>
        <translation>Übertragene Funktionen</translation>
    </message>
    <message>
        <source>Utilizzo fondi Com./Intern.</source>
        <translation>Verwendung EU-/intern. Mittel</translation>
    </message>
    <message>
        <source>Fondo di dubbia esigibilità</source>
        <translation>Fonds zweifelhafter Forderungen</translation>
    </message>
    <message>
        <source>Equilibri di Bilancio</source>
        <translation>Haushaltsgleichgewichte</translation>
    </message>
    <message>
        <source>Limiti di indebitamento</source>
        <translation>Verschuldungsgrenzen</translation>
    </message>
    <message>
        <source>Risultato presunto di amministrazione</source>
        <translation>Voraussichtliches Verwaltungsergebnis</translation>
    </message>
    <message>
        <source>La riga non è stata letta completamente: aggiornare i dati e riprovare.</source>
        <translation>Die Zeile wurde nicht vollständig gelesen: Daten aktualisieren und erneut versuchen.</translation>
    </message>
    <message>
        <source> Annullare l&apos;operazione in corso ?</source>
        <translation> Laufenden Vorgang abbrechen ?</translation>
    </message>
    <message>
        <source>Macroaggregato</source>
        <translation>Makroaggregat</translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Stampa Bilancio Pluriennale</source>
        <translation>Druck Mehrjahreshaushalt</translation>
    </message>
    <message>
        <source>Aggiornamento UEB effettuato</source>
        <translation>UEB-Aktualisierung durchgeführt</translation>
    </message>
    <message>
        <source>Aggiornamento Stampa effettuato</source>
        <translation>Druckaktualisierung durchgeführt</translation>
    </message>
    <message>
        <source> Gli importi delle prime due colonne della stampa delle &apos;Spese per Servizi&apos; verranno inizializzati con gli importi presenti nella stampa del &apos;Bilancio di Previsione&apos; considerando i titoli 1 e 3 come  Consolidato e il titolo 2 come Sviluppo. </source>
        <translation> Die Beträge der ersten beiden Spalten des Drucks &apos;Ausgaben nach Diensten&apos; werden mit den Beträgen des Drucks &apos;Haushaltsvoranschlag&apos; belegt, wobei die Titel 1 und 3 als  Konsolidiert und der Titel 2 als Entwicklung gelten. </translation>
    </message>
    <message>
        <source>Sicuri di voler proseguire?</source>
        <translation>Wirklich fortfahren?</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormProgProget</name>
    <message>
        <source>Programmi</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source> Gestione Programmi </source>
        <translation> Verwaltung der Programme </translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Progetti</source>
        <translation>Projekte</translation>
    </message>
    <message>
        <source> Gestione Progetti  </source>
        <translation> Verwaltung der Projekte  </translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source>Eser.</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Num. Pgm.</source>
        <translation>Nr. Prg.</translation>
    </message>
    <message>
        <source>Nom. Pgm.</source>
        <translation>Name Prg.</translation>
    </message>
    <message>
        <source>Descr.</source>
        <translation>Beschr.</translation>
    </message>
    <message>
        <source>Num. Pgm</source>
        <translation>Nr. Prg</translation>
    </message>
    <message>
        <source>Num. Pgt</source>
        <translation>Nr. Proj</translation>
    </message>
    <message>
        <source>Nom. Pgt</source>
        <translation>Name Proj</translation>
    </message>
    <message>
        <source> Annullare l&apos;operazione in corso ?</source>
        <translation> Den laufenden Vorgang abbrechen?</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormResponsabili</name>
    <message>
        <source> Gestione Responsabili </source>
        <translation> Verwaltung der Verantwortlichen </translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>C.D.R.</source>
        <translation>V.B.</translation>
    </message>
    <message>
        <source>&amp;Aggiungi</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Elimina</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Imposta come assegnatario ...</source>
        <translation>Als Zuständigen festlegen ...</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormServPeg</name>
    <message>
        <source>Descrizione capitolo:</source>
        <translation>Beschreibung des Kapitels:</translation>
    </message>
    <message>
        <source>Seleziona Tutti</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Deseleziona Tutti</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Selezionati :</source>
        <translation>Ausgewählt :</translation>
    </message>
    <message>
        <source>Dati per la rigenerazione</source>
        <translation>Daten für die Neuerstellung</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Genera</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Visualizza generati</source>
        <translation>Erstellte anzeigen</translation>
    </message>
    <message>
        <source>Cancella Anno</source>
        <translation>Jahr löschen</translation>
    </message>
    <message>
        <source>Ricerca capitolo</source>
        <translation>Kapitel suchen</translation>
    </message>
    <message>
        <source>  Capitoli generati :</source>
        <translation>  Erstellte Kapitel :</translation>
    </message>
    <message>
        <source>Modifica dati capitoli</source>
        <translation>Daten der Kapitel ändern</translation>
    </message>
    <message>
        <source>Primo</source>
        <translation>Erster</translation>
    </message>
    <message>
        <source>Precedente</source>
        <translation>Vorheriger</translation>
    </message>
    <message>
        <source>Successivo</source>
        <translation>Nächster</translation>
    </message>
    <message>
        <source>Ultimo</source>
        <translation>Letzter</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Registra</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Appartenenza</source>
        <translation>Zugehörigkeit</translation>
    </message>
    <message>
        <source>UEB</source>
        <translation>UEB</translation>
    </message>
    <message>
        <source>Capitolo</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Articolo</source>
        <translation>Artikel</translation>
    </message>
    <message>
        <source>Codice CDR</source>
        <translation>Code Verantwortungsstelle</translation>
    </message>
    <message>
        <source>Codice Voce Economica</source>
        <translation>Code wirtschaftlicher Posten</translation>
    </message>
    <message>
        <source>App.</source>
        <translation>Zug.</translation>
    </message>
    <message>
        <source>Cap.</source>
        <translation>Kap.</translation>
    </message>
    <message>
        <source>Art.</source>
        <translation>Art.</translation>
    </message>
    <message>
        <source>Voce</source>
        <translation>Posten</translation>
    </message>
    <message>
        <source>Cod.Cdr.</source>
        <translation>Code V.St.</translation>
    </message>
    <message>
        <source>Stanz.Ass.Prec.</source>
        <translation>Ber. Ansatz Vorj.</translation>
    </message>
    <message>
        <source>Stanz.Ini.</source>
        <translation>Anf. Ansatz</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Anmerkungen</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>Bisogna obbligatoriamente inserire l&apos;anno e e selezionare almeno un capitolo</source>
        <translation>Das Jahr muss eingegeben und mindestens ein Kapitel ausgewählt werden</translation>
    </message>
    <message>
        <source>Sono già stati generati dei capitoli per l&apos;anno selezionato oppure quest&apos;ultimo è stato generato per intero</source>
        <translation>Für das gewählte Jahr wurden bereits Kapitel erstellt oder das Jahr wurde bereits vollständig erstellt</translation>
    </message>
    <message>
        <source>Attenzione si sta cancellando i dati relativi al </source>
        <translation>Achtung, gelöscht werden die Daten des Jahres </translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaAnagraficaCap</name>
    <message>
        <source> Ricerca per </source>
        <translation> Suche nach </translation>
    </message>
    <message>
        <source>Capitolo/Articolo</source>
        <translation>Kapitel/Artikel</translation>
    </message>
    <message>
        <source>Mastro/Conto Dare</source>
        <translation>Hauptkonto/Konto Soll</translation>
    </message>
    <message>
        <source>Mastro/Conto Avere</source>
        <translation>Hauptkonto/Konto Haben</translation>
    </message>
    <message>
        <source> Appartenenza </source>
        <translation> Zugehörigkeit </translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahme</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Entrambe</source>
        <translation>Beide</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source> Capitolo/Articolo </source>
        <translation> Kapitel/Artikel </translation>
    </message>
    <message>
        <source> Mastro/Conto </source>
        <translation> Hauptkonto/Konto </translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>tutti</source>
        <translation>alle</translation>
    </message>
    <message>
        <source> Mastro/Conto Dare </source>
        <translation> Hauptkonto/Konto Soll </translation>
    </message>
    <message>
        <source> Mastro/Conto Avere </source>
        <translation> Hauptkonto/Konto Haben </translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaBase</name>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Ordinamento</source>
        <translation>Sortierung</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Stampa </source>
        <translation>Druck </translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Entrambe</source>
        <translation>Beide</translation>
    </message>
    <message>
        <source>Entrate</source>
        <translation>Einnahmen</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgaben</translation>
    </message>
    <message>
        <source> Centri di Responsabilità </source>
        <translation> Verantwortungsbereiche </translation>
    </message>
    <message>
        <source>tutti</source>
        <translation>alle</translation>
    </message>
    <message>
        <source> Responsabili </source>
        <translation> Verantwortliche </translation>
    </message>
    <message>
        <source>Codice del centro resp./Resp.</source>
        <translation>Kodex des Verantw.-Bereichs/des Verantw.</translation>
    </message>
    <message>
        <source>Descrizione del centro resp./Resp.</source>
        <translation>Beschreibung des Verantw.-Bereichs/des Verantw.</translation>
    </message>
    <message>
        <source> Centri di Costo Ricavo </source>
        <translation> Kosten- und Erlösstellen </translation>
    </message>
    <message>
        <source>Codice del C. di C./Resp.</source>
        <translation>Kodex der K.-St./des Verantw.</translation>
    </message>
    <message>
        <source>Descrizione del C. di C./Resp.</source>
        <translation>Beschreibung der K.-St./des Verantw.</translation>
    </message>
    <message>
        <source>Codice del responsabile</source>
        <translation>Kodex des Verantwortlichen</translation>
    </message>
    <message>
        <source>Descrizione del responsabile</source>
        <translation>Beschreibung des Verantwortlichen</translation>
    </message>
    <message>
        <source>Codice Cap./Mastro</source>
        <translation>Kennziffer Kap./Hauptkonto</translation>
    </message>
    <message>
        <source>Descrizione Cap./Mastro</source>
        <translation>Beschreibung Kap./Hauptkonto</translation>
    </message>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source> Programmi </source>
        <translation> Programme </translation>
    </message>
    <message>
        <source> Progetti </source>
        <translation> Projekte </translation>
    </message>
    <message>
        <source>Numero Programma</source>
        <translation>Nummer des Programms</translation>
    </message>
    <message>
        <source>Nome Programma</source>
        <translation>Name des Programms</translation>
    </message>
    <message>
        <source>Numero Programma/Progetto</source>
        <translation>Nummer Programm/Projekt</translation>
    </message>
    <message>
        <source>Nome Programma/Progetto</source>
        <translation>Name Programm/Projekt</translation>
    </message>
    <message>
        <source> Centro di Responsabilità </source>
        <translation> Verantwortungsstelle </translation>
    </message>
    <message>
        <source> Responsabile </source>
        <translation> Verantwortlicher </translation>
    </message>
    <message>
        <source>Codice del C. di R./Resp.</source>
        <translation>Code der Verantwortungsstelle/des Verantw.</translation>
    </message>
    <message>
        <source>Descrizione del C. di R./Resp.</source>
        <translation>Beschreibung der Verantwortungsstelle/des Verantw.</translation>
    </message>
    <message>
        <source>Stampa copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaBilPlurien</name>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source>Stampa copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
    <message>
        <source>Errore</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Attenzione anno di pluriennale non valido, o anno non presente</source>
        <translation>Achtung: Jahr des Mehrjahreshaushalts ungültig oder nicht vorhanden</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Parte I - Entrate</source>
        <translation>I. Teil - Einnahmen</translation>
    </message>
    <message>
        <source>Parte II - Spesa</source>
        <translation>II. Teil - Ausgaben</translation>
    </message>
    <message>
        <source>Bilancio Pluriennale per Servizi</source>
        <translation>Zusammenfassung nach haushaltsjahren des mehrjahreshaushaltsplans</translation>
    </message>
    <message>
        <source>Riepilogo Bilancio Pluriennale per Interventi</source>
        <translation>Zusammenfassung nach ausgabekonten des mehrjahreshaushaltsplans</translation>
    </message>
    <message>
        <source>Riepilogo Bilancio Pluriennale per programmi</source>
        <translation>Zusammenfassung nach programmen des mehrjahreshaushaltsplans</translation>
    </message>
    <message>
        <source>Riepilogo Titoli Bilancio Pluriennale</source>
        <translation>Zusammenfassung nach titel des mehrjahreshaushaltsplans</translation>
    </message>
    <message>
        <source>Movimentati</source>
        <translation>Bewegte</translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source> Stampa </source>
        <translation> Druck </translation>
    </message>
    <message>
        <source>Tipo di stampa</source>
        <translation>Druckart</translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahmen</translation>
    </message>
    <message>
        <source>Spese per Programmi</source>
        <translation>Ausgaben nach Programmen</translation>
    </message>
    <message>
        <source>Spese per Servizi</source>
        <translation>Ausgaben nach Diensten</translation>
    </message>
    <message>
        <source>Riepilogo per Interventi</source>
        <translation>Zusammenfassung nach Ausgabenkonten</translation>
    </message>
    <message>
        <source>Riepilogo per Programmi</source>
        <translation>Zusammenfassung nach Programmen</translation>
    </message>
    <message>
        <source>Totale Spese</source>
        <translation>Ausgaben insgesamt</translation>
    </message>
    <message>
        <source>Esercizio di cui stampare il bilancio</source>
        <translation>Haushaltsjahr, dessen Haushalt gedruckt wird</translation>
    </message>
    <message>
        <source>Ufficiali</source>
        <translation>Amtlich</translation>
    </message>
    <message>
        <source>Bilancio dettagliato per Capitolo</source>
        <translation>Haushalt nach Kapiteln</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaBilPrev</name>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source>Quote di capitale amm.to dei mutui</source>
        <translation>Kapitalanteile der Darlehenstilgung</translation>
    </message>
    <message>
        <source>Quote di oneri di urbanizzazione</source>
        <translation>Anteile der Erschließungsbeiträge</translation>
    </message>
    <message>
        <source>Quote di oneri di urbanizzazione (%)</source>
        <translation>Anteile der Erschließungsbeiträge (%)</translation>
    </message>
    <message>
        <source>Mutuo per debiti fuori bilancio</source>
        <translation>Darlehen für außerbilanzmäßige Schulden</translation>
    </message>
    <message>
        <source>Avanzo di amministrazione per debiti fuori bilancio</source>
        <translation>Verwaltungsüberschuss für außerbilanzmäßige Schulden</translation>
    </message>
    <message>
        <source>Avanzo di amministrazione per il fin. di spese correnti</source>
        <translation>Verwaltungsüberschuss zur Finanzierung laufender Ausgaben</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Esercizio di cui stampare il bilancio</source>
        <translation>Haushaltsjahr, dessen Haushalt gedruckt wird</translation>
    </message>
    <message>
        <source>Movimentati</source>
        <translation>Mit Beträgen</translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Ufficiali</source>
        <translation>Amtliche</translation>
    </message>
    <message>
        <source>Bilancio dettagliato per Capitolo</source>
        <translation>Haushalt nach Kapiteln</translation>
    </message>
    <message>
        <source>Tipo di stampa</source>
        <translation>Art des Drucks</translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahmen</translation>
    </message>
    <message>
        <source>Riepilogo generale delle spese</source>
        <translation>Allgemeine Zusammenfassung der Ausgaben</translation>
    </message>
    <message>
        <source>Quadro generale riassuntivo</source>
        <translation>Allgemeine Zusammenfassung</translation>
    </message>
    <message>
        <source>Risultati differenziali</source>
        <translation>Vergleichsergebnisse</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgaben</translation>
    </message>
    <message>
        <source>Funzioni delegate dalla provincia autonoma</source>
        <translation>Von der autonomen Provinz übertragene Befugnisse</translation>
    </message>
    <message>
        <source>Funzioni delegate dalla regione</source>
        <translation>Von der Region übertragene Befugnisse</translation>
    </message>
    <message>
        <source>Utilizzo di contributi e trasferimenti</source>
        <translation>Verwendung der Beiträge und Zuweisungen</translation>
    </message>
    <message>
        <source> Valuta </source>
        <translation> Währung </translation>
    </message>
    <message>
        <source>Lire £</source>
        <translation>Lire £</translation>
    </message>
    <message>
        <source>Euro €</source>
        <translation>Euro €</translation>
    </message>
    <message>
        <source>Risultati Differenziali</source>
        <translation>Vergleichsergebnisse</translation>
    </message>
    <message>
        <source>Conferma stampa</source>
        <translation>Druck bestätigen</translation>
    </message>
    <message>
        <source>Annulla stampa</source>
        <translation>Druck abbrechen</translation>
    </message>
    <message>
        <source>Stampa copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaBilaPlur118</name>
    <message>
        <source>Entrate</source>
        <translation>Einnahmen</translation>
    </message>
    <message>
        <source>Entrate - Riepilogo per Titoli</source>
        <translation>Einnahmen - Übersicht nach Titeln</translation>
    </message>
    <message>
        <source>Spese</source>
        <translation>Ausgaben</translation>
    </message>
    <message>
        <source>Spese - Riepilogo per Titoli</source>
        <translation>Ausgaben - Übersicht nach Titeln</translation>
    </message>
    <message>
        <source>Spese - Riepilogo per Missioni</source>
        <translation>Ausgaben - Übersicht nach Missionen</translation>
    </message>
    <message>
        <source>Spese - Funz. delegate dalle Regioni</source>
        <translation>Ausgaben - Von den Regionen übertragene Aufgaben</translation>
    </message>
    <message>
        <source>Spese - Utilizzo fondi Comunitari</source>
        <translation>Ausgaben - Verwendung von EU-Mitteln</translation>
    </message>
    <message>
        <source>Quadro Generale Riassuntivo</source>
        <translation>Allgemeine zusammenfassende Übersicht</translation>
    </message>
    <message>
        <source>Equilibri di Bilancio</source>
        <translation>Haushaltsgleichgewichte</translation>
    </message>
    <message>
        <source>Entrate per categorie</source>
        <translation>Einnahmen nach Kategorien</translation>
    </message>
    <message>
        <source>Fondo pluriennale vincolato</source>
        <translation>Mehrjähriger zweckgebundener Fonds</translation>
    </message>
    <message>
        <source>Riepilogo macroaggregati</source>
        <translation>Übersicht Makroaggregate</translation>
    </message>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source>importi Assestati nelle previsioni</source>
        <translation>angepasste Beträge in den Voranschlägen</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Esercizio di cui stampare il bilancio</source>
        <translation>Haushaltsjahr, dessen Haushalt gedruckt wird</translation>
    </message>
    <message>
        <source>Anteprima dei dati da stampare</source>
        <translation>Vorschau der zu druckenden Daten</translation>
    </message>
    <message>
        <source>Invio della stampa</source>
        <translation>Druck senden</translation>
    </message>
    <message>
        <source>Annulla digitazione</source>
        <translation>Eingabe verwerfen</translation>
    </message>
    <message>
        <source>Stampa copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaBilaPrev118</name>
    <message>
        <source>Spese per Macroag. - Titolo 1</source>
        <translation>Ausgaben nach Makroaggr. - Titel 1</translation>
    </message>
    <message>
        <source>Spese per Macroag. - Titolo 2 e 3</source>
        <translation>Ausgaben nach Makroaggr. - Titel 2 und 3</translation>
    </message>
    <message>
        <source>Spese per Macroag. - Titolo 4</source>
        <translation>Ausgaben nach Makroaggr. - Titel 4</translation>
    </message>
    <message>
        <source>Spese per Macroag. - Titolo 7</source>
        <translation>Ausgaben nach Makroaggr. - Titel 7</translation>
    </message>
    <message>
        <source>Previsioni secondo il piano dei conti</source>
        <translation>Veranschlagungen nach dem Kontenplan</translation>
    </message>
    <message>
        <source>Risultato presunto di amministrazione</source>
        <translation>Voraussichtliches Verwaltungsergebnis</translation>
    </message>
    <message>
        <source>Fondo crediti di dubbia esigibilità</source>
        <translation>Fonds für zweifelhafte Forderungen</translation>
    </message>
    <message>
        <source>Limiti di indebitamento Enti Locali</source>
        <translation>Verschuldungsgrenzen der örtlichen Körperschaften</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source>Esercizio di cui stampare il bilancio</source>
        <translation>Haushaltsjahr, dessen Haushalt gedruckt wird</translation>
    </message>
    <message>
        <source>Pluriennale</source>
        <translation>Mehrjährig</translation>
    </message>
    <message>
        <source>Anteprima dei dati da stampare</source>
        <translation>Vorschau der zu druckenden Daten</translation>
    </message>
    <message>
        <source>Invio della stampa</source>
        <translation>Druck senden</translation>
    </message>
    <message>
        <source>Annulla digitazione</source>
        <translation>Eingabe verwerfen</translation>
    </message>
    <message>
        <source>Stampa copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaCatFun</name>
    <message>
        <source> Titoli </source>
        <translation> Titel </translation>
    </message>
    <message>
        <source>tutti</source>
        <translation>alle</translation>
    </message>
    <message>
        <source> Categorie / Funzioni </source>
        <translation> Kategorien / Funktionen </translation>
    </message>
    <message>
        <source>tutte</source>
        <translation>alle</translation>
    </message>
    <message>
        <source> Tipo del Titolo </source>
        <translation> Art des Titels </translation>
    </message>
    <message>
        <source>Codice della cat./funz.</source>
        <translation>Code der Kat./Funkt.</translation>
    </message>
    <message>
        <source>Descrizione della cat./funz.</source>
        <translation>Beschreibung der Kat./Funkt.</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaCentriBase</name>
    <message>
        <source> Ricerca per </source>
        <translation> Suche nach </translation>
    </message>
    <message>
        <source>tutti</source>
        <translation>alle</translation>
    </message>
    <message>
        <source>Centro di Responsabilità</source>
        <translation>Verantwortungsbereich</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Centro di Costo Ricavo</source>
        <translation>Kosten- und Erlösstelle</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Num. Programma</source>
        <translation>Nr. Programm</translation>
    </message>
    <message>
        <source>Num. Progetto</source>
        <translation>Nr. Projekt</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaCentriGruppi</name>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaCodGestionali</name>
    <message>
        <source> Titoli </source>
        <translation> Titel </translation>
    </message>
    <message>
        <source>tutti</source>
        <translation>alle</translation>
    </message>
    <message>
        <source> Categoria</source>
        <translation> Kategorie</translation>
    </message>
    <message>
        <source>tutte</source>
        <translation>alle</translation>
    </message>
    <message>
        <source> Intervento</source>
        <translation> Maßnahme</translation>
    </message>
    <message>
        <source>Codice della cat./funz.</source>
        <translation>Code der Kat./Funkt.</translation>
    </message>
    <message>
        <source>Descrizione della cat./funz.</source>
        <translation>Beschreibung der Kat./Funkt.</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaCodMeccan</name>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source> Considera anche le variazioni al bilancio NON ancora approvate?</source>
        <translation> Auch die NOCH NICHT genehmigten Haushaltsänderungen berücksichtigen?</translation>
    </message>
    <message>
        <source> Considera ANCHE RESIDUI</source>
        <translation> AUCH RÜCKSTÄNDE berücksichtigen</translation>
    </message>
    <message>
        <source>Cod. di Bilancio </source>
        <translation>Haushaltskode </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Stampa Codice Meccanografico</source>
        <translation>Druck nach Haushaltskode</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Esercizio del PEG</source>
        <translation>Haushaltsjahr des HVP</translation>
    </message>
    <message>
        <source> Appartenenza </source>
        <translation> Zugehörigkeit </translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahmen</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgaben</translation>
    </message>
    <message>
        <source> Tipologia di stampa </source>
        <translation> Art des Drucks </translation>
    </message>
    <message>
        <source>Sintetica</source>
        <translation>Zusammenfassend</translation>
    </message>
    <message>
        <source>Dettagliata (con capitoli) </source>
        <translation>Ausführlich (mit Kapiteln) </translation>
    </message>
    <message>
        <source>Missione</source>
        <translation>Mission</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Tipologia</source>
        <translation>Typologie</translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Macroaggregato</source>
        <translation>Makroaggregat</translation>
    </message>
    <message>
        <source>Funzione</source>
        <translation>Funktion</translation>
    </message>
    <message>
        <source>Servizio</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <source>Risorsa</source>
        <translation>Ressource</translation>
    </message>
    <message>
        <source>Intervento</source>
        <translation>Maßnahme</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaControlloPEG</name>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source> Centro di Responsabilità </source>
        <translation> Verantwortungsstelle </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Stampa copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
    <message>
        <source>Stampa Controllo PEG</source>
        <translation>Druck Kontrolle HVP</translation>
    </message>
    <message>
        <source>- Dati non trovati</source>
        <translation>- Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Campo rispetto al quale ordinare</source>
        <translation>Feld, nach dem sortiert wird</translation>
    </message>
    <message>
        <source>Codice del C. di R.</source>
        <translation>Kennung der Verantwortungsstelle</translation>
    </message>
    <message>
        <source>Descrizione del C. di R.</source>
        <translation>Beschreibung der Verantwortungsstelle</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaInt</name>
    <message>
        <source> Titoli </source>
        <translation> Titel </translation>
    </message>
    <message>
        <source>tutti</source>
        <translation>alle</translation>
    </message>
    <message>
        <source> Interventi </source>
        <translation> Maßnahmen </translation>
    </message>
    <message>
        <source>Codice dell&apos;intervento</source>
        <translation>Code der Maßnahme</translation>
    </message>
    <message>
        <source>Descrizione dell&apos;intervento</source>
        <translation>Beschreibung der Maßnahme</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaMastri</name>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Data di riferimento </source>
        <translation>Bezugsdatum </translation>
    </message>
    <message>
        <source>Capitolo</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source> Codice di Bilancio </source>
        <translation> Haushaltskennziffer </translation>
    </message>
    <message>
        <source>Stampa copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source> Appartenenza </source>
        <translation> Zugehörigkeit </translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahmen</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgaben</translation>
    </message>
    <message>
        <source> Criteri di ricerca </source>
        <translation> Suchkriterien </translation>
    </message>
    <message>
        <source>UEB</source>
        <translation>UEB</translation>
    </message>
    <message>
        <source> Capitoli movimentati </source>
        <translation> Bewegte Kapitel </translation>
    </message>
    <message>
        <source>Si</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Entrambi</source>
        <translation>Beide</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaPEG</name>
    <message>
        <source>Capitoli di P.E.G. una tantum</source>
        <translation>Einmalige Arbeitsplankapitel</translation>
    </message>
    <message>
        <source>Solo movimentati</source>
        <translation>Nur bewegte</translation>
    </message>
    <message>
        <source>Esercizio del P.R.O.</source>
        <translation>Haushaltsjahr des Arbeitsplans</translation>
    </message>
    <message>
        <source> Appartenenza </source>
        <translation> Zugehörigkeit </translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahme</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgabe</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaPEGCCosto</name>
    <message>
        <source>Centro di Costo </source>
        <translation>Kostenstelle </translation>
    </message>
    <message>
        <source>Stampa copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
    <message>
        <source>Esercizio </source>
        <translation>Haushaltsjahr </translation>
    </message>
    <message>
        <source>Intervallo degli esercizi</source>
        <translation>Zeitraum der Haushaltsjahre</translation>
    </message>
    <message>
        <source>Solo esercizio inserito</source>
        <translation>Nur das eingegebene Haushaltsjahr</translation>
    </message>
    <message>
        <source>Con esercizio precedente</source>
        <translation>Mit dem Vorjahr</translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahme</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Entrambe</source>
        <translation>Beide</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Codice del C. di C.</source>
        <translation>Kennung der Kostenstelle</translation>
    </message>
    <message>
        <source>Descrizione del C. di C.</source>
        <translation>Beschreibung der Kostenstelle</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaPEGManuale</name>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Stampa copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Ordinato per descr. C. di R./Resp</source>
        <translation>Nach Beschr. der Verantwortungsstelle/des Verantwortlichen geordnet</translation>
    </message>
    <message>
        <source>Ordinato per cod. C. di R./Resp.</source>
        <translation>Nach Kenn. der Verantwortungsstelle/des Verantwortlichen geordnet</translation>
    </message>
    <message>
        <source>Esercizio del PEG</source>
        <translation>Haushaltsjahr des HVP</translation>
    </message>
    <message>
        <source> Ricerca </source>
        <translation> Suche </translation>
    </message>
    <message>
        <source>Centro di Resp.</source>
        <translation>Verantwortungsstelle</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Codice iniziale del C. di R.</source>
        <translation>Anfangskennung der Verantwortungsstelle</translation>
    </message>
    <message>
        <source>Codice finale del C. di R.</source>
        <translation>Endkennung der Verantwortungsstelle</translation>
    </message>
    <message>
        <source>Codice iniziale del Resp.</source>
        <translation>Anfangskennung des Verantwortlichen</translation>
    </message>
    <message>
        <source>Codice finale del Resp.</source>
        <translation>Endkennung des Verantwortlichen</translation>
    </message>
    <message>
        <source> Stampa </source>
        <translation> Druck </translation>
    </message>
    <message>
        <source>Senza Dettagli</source>
        <translation>Ohne Details</translation>
    </message>
    <message>
        <source>Stato attuazione Programmi</source>
        <translation>Stand der Programmumsetzung</translation>
    </message>
    <message>
        <source>Stampa per Centro di Costo</source>
        <translation>Druck nach Kostenstelle</translation>
    </message>
    <message>
        <source>Codice del C. di R./Resp.</source>
        <translation>Kennung der Verantwortungsstelle/des Verantwortlichen</translation>
    </message>
    <message>
        <source>Descrizione del C. di R./Resp.</source>
        <translation>Beschreibung der Verantwortungsstelle/des Verantwortlichen</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaPEGResp</name>
    <message>
        <source>Stampa Personalizzata</source>
        <translation>Angepasster Druck</translation>
    </message>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source> Stampa </source>
        <translation> Druck </translation>
    </message>
    <message>
        <source>Con tutti gli articoli ( Gestionale )</source>
        <translation>Mit allen Artikeln ( Gebarung )</translation>
    </message>
    <message>
        <source>Raggruppato per capitoli ( Autorizzatorio )</source>
        <translation>Nach Kapiteln zusammengefasst ( Berechtigungen )</translation>
    </message>
    <message>
        <source> Ricerca </source>
        <translation> Suche </translation>
    </message>
    <message>
        <source>Centro di Resp.</source>
        <translation>Verantwortungsstelle</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Druck</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Ordinato per descr. C. di R./Resp</source>
        <translation>Sortiert nach Beschr. Verantwortungsstelle/Verantw.</translation>
    </message>
    <message>
        <source>Ordinato per cod. C. di R./Resp.</source>
        <translation>Sortiert nach Code Verantwortungsstelle/Verantw.</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaPRO</name>
    <message>
        <source>Centro di Responsabilità </source>
        <translation>Verantwortungsstelle </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Stampa copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
    <message>
        <source>Esercizio del P.R.O.</source>
        <translation>Haushaltsjahr des Zuerkennungsplans</translation>
    </message>
    <message>
        <source>Intervallo degli esercizi</source>
        <translation>Zeitraum der Haushaltsjahre</translation>
    </message>
    <message>
        <source>Solo esercizio inserito</source>
        <translation>Nur das eingegebene Haushaltsjahr</translation>
    </message>
    <message>
        <source>Con esercizio precedente</source>
        <translation>Mit dem Vorjahr</translation>
    </message>
    <message>
        <source> Stampa </source>
        <translation> Druck </translation>
    </message>
    <message>
        <source>Appartenenza da stampare</source>
        <translation>Zu druckende Zugehörigkeit</translation>
    </message>
    <message>
        <source>Entrambe</source>
        <translation>Beide</translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahmen</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgaben</translation>
    </message>
    <message>
        <source>Codice iniziale del C. di R.</source>
        <translation>Anfangskennziffer der V.St.</translation>
    </message>
    <message>
        <source>Codice finale del C. di R.</source>
        <translation>Endkennziffer der V.St.</translation>
    </message>
    <message>
        <source>Codice del C. di R.</source>
        <translation>Kennziffer der V.St.</translation>
    </message>
    <message>
        <source>Descrizione del C. di R.</source>
        <translation>Beschreibung der V.St.</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaPrgt</name>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaProgrammiBase</name>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaQuadEqBil</name>
    <message>
        <source>Quote di oneri di urbanizzazione (%)</source>
        <translation>Anteile der Erschließungsbeiträge (%)</translation>
    </message>
    <message>
        <source>Finanz. oneri di urbanizzazione</source>
        <translation>Finanz. durch Erschließungsbeiträge</translation>
    </message>
    <message>
        <source>Fondo nazionale ordinario investimenti</source>
        <translation>Staatlicher ordentlicher Investitionsfonds</translation>
    </message>
    <message>
        <source>Avanzo di amministrazione</source>
        <translation>Verwaltungsüberschuss</translation>
    </message>
    <message>
        <source>Plusvalenze da alienazioni patrimoniali</source>
        <translation>Veräußerungsgewinne aus Vermögen</translation>
    </message>
    <message>
        <source>Oneri di urb. dest. alla spesa corrente</source>
        <translation>Erschließungsbeitr. für laufende Ausgaben</translation>
    </message>
    <message>
        <source>Avanzo applicato al titolo II</source>
        <translation>Auf Titel II angewandter Überschuss</translation>
    </message>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Stanziato</source>
        <translation>Veranschlagt</translation>
    </message>
    <message>
        <source>Assestato</source>
        <translation>Berichtigt</translation>
    </message>
    <message>
        <source>Competenza</source>
        <translation>Kompetenz</translation>
    </message>
    <message>
        <source>Pluriennale</source>
        <translation>Mehrjährig</translation>
    </message>
    <message>
        <source>Tipo di stampa</source>
        <translation>Art des Drucks</translation>
    </message>
    <message>
        <source>Variazioni non esecutive</source>
        <translation>Nicht vollstreckbare Änderungen</translation>
    </message>
    <message>
        <source>Conferma stampa</source>
        <translation>Druck bestätigen</translation>
    </message>
    <message>
        <source>Annulla stampa</source>
        <translation>Druck abbrechen</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaResp</name>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaRis</name>
    <message>
        <source> Titoli </source>
        <translation> Titel </translation>
    </message>
    <message>
        <source>tutti</source>
        <translation>alle</translation>
    </message>
    <message>
        <source> Categorie </source>
        <translation> Kategorien </translation>
    </message>
    <message>
        <source>tutte</source>
        <translation>alle</translation>
    </message>
    <message>
        <source> Risorse </source>
        <translation> Ressourcen </translation>
    </message>
    <message>
        <source>Codice della risorsa</source>
        <translation>Code der Ressource</translation>
    </message>
    <message>
        <source>Descrizione della risorsa</source>
        <translation>Beschreibung der Ressource</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaServ</name>
    <message>
        <source> Titoli </source>
        <translation> Titel </translation>
    </message>
    <message>
        <source>tutti</source>
        <translation>alle</translation>
    </message>
    <message>
        <source> Servizi </source>
        <translation> Dienste </translation>
    </message>
    <message>
        <source>Codice del servizio</source>
        <translation>Code des Dienstes</translation>
    </message>
    <message>
        <source>Descrizione del servizio</source>
        <translation>Beschreibung des Dienstes</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaTabStampe</name>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaTit</name>
    <message>
        <source> Titoli </source>
        <translation> Titel </translation>
    </message>
    <message>
        <source>tutti</source>
        <translation>alle</translation>
    </message>
    <message>
        <source> Tipo del titolo </source>
        <translation> Art des Titels </translation>
    </message>
    <message>
        <source>Codice del titolo</source>
        <translation>Code des Titels</translation>
    </message>
    <message>
        <source>Descrizione del titolo</source>
        <translation>Beschreibung des Titels</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaVariazioni</name>
    <message>
        <source>Italiano</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>Tedesco</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Ladino</source>
        <translation>Ladinisch</translation>
    </message>
    <message>
        <source>Francese</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Numero </source>
        <translation>Nummer </translation>
    </message>
    <message>
        <source>Data inserimento</source>
        <translation>Eingabedatum</translation>
    </message>
    <message>
        <source>Data delibera</source>
        <translation>Beschlussdatum</translation>
    </message>
    <message>
        <source>Centri di Costo</source>
        <translation>Kostenstellen</translation>
    </message>
    <message>
        <source>D.lgs.118/2011</source>
        <translation>GvD 118/2011</translation>
    </message>
    <message>
        <source>Fondo Plur.Vincolato</source>
        <translation>Zweckgeb. Mehrjahresfonds</translation>
    </message>
    <message>
        <source>Errore</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Attenzione anno di pluriennale non valido, o anno non presente</source>
        <translation>Achtung: Mehrjahresjahr ungültig oder Jahr nicht vorhanden</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Esercizio di cui stampare le variazioni</source>
        <translation>Haushaltsjahr, dessen Änderungen gedruckt werden</translation>
    </message>
    <message>
        <source> Stampa per </source>
        <translation> Drucken für </translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahmen</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgaben</translation>
    </message>
    <message>
        <source> Distinto per </source>
        <translation> Unterteilt nach </translation>
    </message>
    <message>
        <source>Capitolo\Articolo</source>
        <translation>Kapitel\Artikel</translation>
    </message>
    <message>
        <source>Codice Meccanografico </source>
        <translation>Mechanografischer Kodex </translation>
    </message>
    <message>
        <source>Ordine di stampa delle lingue</source>
        <translation>Druckreihenfolge der Sprachen</translation>
    </message>
    <message>
        <source>Lingue</source>
        <translation>Sprachen</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStampaVociEc</name>
    <message>
        <source> Voci Economiche </source>
        <translation> Wirtschaftliche Posten </translation>
    </message>
    <message>
        <source>tutte</source>
        <translation>alle</translation>
    </message>
    <message>
        <source>Codice della voce</source>
        <translation>Code des Postens</translation>
    </message>
    <message>
        <source>Descrizione della voce</source>
        <translation>Beschreibung des Postens</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormStorno</name>
    <message>
        <source>La variazione scelta verrà stornata in riferimento alla seguete data  : </source>
        <translation>Die gewählte Änderung wird zu folgendem Datum storniert  : </translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>La data di storno non è avvalorata</source>
        <translation>Das Storno-Datum ist nicht angegeben</translation>
    </message>
    <message>
        <source>Storno </source>
        <translation>Storno </translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormTotali</name>
    <message>
        <source>D.P.R. 194/1996</source>
        <translation>DPR 194/1996</translation>
    </message>
    <message>
        <source>D.Lgs. 118/2011</source>
        <translation>GvD 118/2011</translation>
    </message>
    <message>
        <source>Quadratura bilancio entrata</source>
        <translation>Haushaltsausgleich Einnahmen</translation>
    </message>
    <message>
        <source>Quadratura bilancio spesa</source>
        <translation>Haushaltsausgleich Ausgaben</translation>
    </message>
    <message>
        <source>Proposto</source>
        <translation>Vorgeschlagen</translation>
    </message>
    <message>
        <source>a) Assestato</source>
        <translation>a) Berichtigt</translation>
    </message>
    <message>
        <source>b) Av./ Disav. appli.</source>
        <translation>b) Angew. Überschuss/Fehlbetrag</translation>
    </message>
    <message>
        <source>c) cop. da Fondo</source>
        <translation>c) durch Fonds gedeckt</translation>
    </message>
    <message>
        <source>Quadratura (a+b+c)</source>
        <translation>Ausgleich (a+b+c)</translation>
    </message>
    <message>
        <source>Quadratura Bilancio</source>
        <translation>Haushaltsausgleich</translation>
    </message>
    <message>
        <source>Assestato</source>
        <translation>Berichtigt</translation>
    </message>
    <message>
        <source>Cassa</source>
        <translation>Kasse</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Missione</source>
        <translation>Mission</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormVariazioni</name>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source>Tutte</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahme</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgaben</translation>
    </message>
    <message>
        <source>Sì          N°</source>
        <translation>Ja          Nr.</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Sì   in data</source>
        <translation>Ja   am</translation>
    </message>
    <message>
        <source>Visualizza</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Ricerche</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>La variazioni al PEG non è attiva per il DLgs 118/2011</source>
        <translation>Die Änderungen am A.V.P. sind nach GvD 118/2011 nicht aktiv</translation>
    </message>
    <message>
        <source>Attenzione! Inserire solo variazioni su Fondo di Riserva.</source>
        <translation>Achtung! Nur Änderungen am Reservefonds eingeben.</translation>
    </message>
    <message>
        <source>Attenzione! Nessun dato selezionato</source>
        <translation>Achtung! Keine Daten ausgewählt</translation>
    </message>
    <message>
        <source>Attenzione! Modificare solo variazioni su Fondo di Riserva.</source>
        <translation>Achtung! Nur Änderungen am Reservefonds ändern.</translation>
    </message>
    <message>
        <source>Confermi la cancellazione di Tutta la Variazione?</source>
        <translation>Löschen der gesamten Änderung bestätigen?</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
    <message>
        <source>Attenzione! La variazione non può essere contabilizzata.</source>
        <translation>Achtung! Die Änderung kann nicht verbucht werden.</translation>
    </message>
    <message>
        <source>Attenzione! La variazione può essere contabilizzata solo se si inseriscono l&apos;Atto, la Data e l&apos;organo deliberante.</source>
        <translation>Achtung! Die Änderung kann nur verbucht werden, wenn Akt, Datum und beschließendes Organ eingegeben sind.</translation>
    </message>
    <message>
        <source>La variazione verrà contabilizzata. Confermi?</source>
        <translation>Die Änderung wird verbucht. Bestätigen?</translation>
    </message>
    <message>
        <source>Sicuri di voler annullare l&apos;Esecutività della variazione?</source>
        <translation>Soll die Vollstreckbarkeit der Änderung wirklich aufgehoben werden?</translation>
    </message>
    <message>
        <source>Sicuri di voler cancellare tutte le Variazioni di Bilancio e di PEG sul Pluriennale?</source>
        <translation>Sollen wirklich alle Haushalts- und A.V.P.-Änderungen im Mehrjahreshaushalt gelöscht werden?</translation>
    </message>
    <message>
        <source> La quadratura dei dettagli inseriti risulta essere positiva </source>
        <translation> Die eingegebenen Details sind ausgeglichen </translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Nuovo</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>Variazione al &amp;P.E.G.</source>
        <translation>Änderung am &amp;A.V.P.</translation>
    </message>
    <message>
        <source>Variazione al &amp;Bilancio</source>
        <translation>Änderung am &amp;Haushalt</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Gestione</source>
        <translation>&amp;Verwaltung</translation>
    </message>
    <message>
        <source>&amp;?</source>
        <translation>&amp;?</translation>
    </message>
    <message>
        <source>&amp;Guida al prodotto</source>
        <translation>&amp;Produkthilfe</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Guida</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Imposta Variaz. da Riaccert.</source>
        <translation>Änd. aus Neufeststellung</translation>
    </message>
    <message>
        <source>Menù Gestione</source>
        <translation>Verwaltungsmenü</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Funzioni Speciali</source>
        <translation>Sonderfunktionen</translation>
    </message>
    <message>
        <source>Storno Variaz.</source>
        <translation>Storno Änd.</translation>
    </message>
    <message>
        <source>Annulla Esecut.</source>
        <translation>Vollstreckb. aufheben</translation>
    </message>
    <message>
        <source>Cancella Variaz. PEG/Bil. sul Plur.</source>
        <translation>Änd. A.V.P./Haush. im Mehrj. löschen</translation>
    </message>
    <message>
        <source>Tabelle collegate</source>
        <translation>Verbundene Tabellen</translation>
    </message>
    <message>
        <source>Capitoli P.E.G.</source>
        <translation>Kapitel A.V.P.</translation>
    </message>
    <message>
        <source>&amp;Visualizza</source>
        <translation>&amp;Anzeigen</translation>
    </message>
    <message>
        <source>&amp;Inserisci</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Ändern</translation>
    </message>
    <message>
        <source>&amp;Cancella</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Abbandona</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>C&amp;onferma</source>
        <translation>&amp;Bestätigen</translation>
    </message>
    <message>
        <source>Html</source>
        <translation>Html</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Testo</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Gestione variazioni anno : </source>
        <translation>Verwaltung der Änderungen Jahr : </translation>
    </message>
    <message>
        <source>Centri di Responsabilita&apos;</source>
        <translation>Verantwortungszentren</translation>
    </message>
    <message>
        <source>Responsabili</source>
        <translation>Verantwortliche</translation>
    </message>
    <message>
        <source>Atti</source>
        <translation>Akte</translation>
    </message>
    <message>
        <source> Ricerca - Inserire il dato da ricercare e premere il tasto &quot;Applica Ricerca&quot; </source>
        <translation> Suche - Den Suchwert eingeben und die Taste &quot;Suche anwenden&quot; drücken </translation>
    </message>
    <message>
        <source>N°</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source> Con delibera </source>
        <translation> Mit Beschluss </translation>
    </message>
    <message>
        <source> Stornate </source>
        <translation> Storniert </translation>
    </message>
    <message>
        <source>Visualizza tutti</source>
        <translation>Alle anzeigen</translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Esercizio :</source>
        <translation>Haushaltsjahr :</translation>
    </message>
    <message>
        <source>N° :</source>
        <translation>Nr. :</translation>
    </message>
    <message>
        <source>Data  :</source>
        <translation>Datum  :</translation>
    </message>
    <message>
        <source>Variazione Provvisoria</source>
        <translation>Provisorische Änderung</translation>
    </message>
    <message>
        <source>Appartenenza :</source>
        <translation>Zugehörigkeit :</translation>
    </message>
    <message>
        <source>UEB :</source>
        <translation>UEB :</translation>
    </message>
    <message>
        <source>Capitoli</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Centri di Costo</source>
        <translation>Kostenstellen</translation>
    </message>
    <message>
        <source>Programmi</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>Differenza per Capitolo :</source>
        <translation>Differenz je Kapitel :</translation>
    </message>
    <message>
        <source>Differenza per C.di Costo R. :</source>
        <translation>Differenz je Kosten-/Erlösst. :</translation>
    </message>
    <message>
        <source>Differenza per Programmi :</source>
        <translation>Differenz je Programm :</translation>
    </message>
    <message>
        <source>Minore E. -Minore S. :</source>
        <translation>Mindereinn. - Minderausg. :</translation>
    </message>
    <message>
        <source>Maggiore E. -Maggiore S. :</source>
        <translation>Mehreinn. - Mehrausg. :</translation>
    </message>
    <message>
        <source>Variazione del F.P.V. :</source>
        <translation>Änderung des M.Z.F. :</translation>
    </message>
    <message>
        <source>Tot. Av.\Disav. applicato :</source>
        <translation>Ges. angew. Übersch.\Fehlbetr. :</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source> Esecutività</source>
        <translation> Vollstreckbarkeit</translation>
    </message>
    <message>
        <source>Atto n°</source>
        <translation>Akt Nr.</translation>
    </message>
    <message>
        <source>del </source>
        <translation>vom </translation>
    </message>
    <message>
        <source>Controllo Quadratura</source>
        <translation>Ausgleichskontrolle</translation>
    </message>
    <message>
        <source> Atto PEG </source>
        <translation> Akt A.V.P. </translation>
    </message>
    <message>
        <source> Atto Bilancio </source>
        <translation> Akt Haushalt </translation>
    </message>
    <message>
        <source>organo</source>
        <translation>Organ</translation>
    </message>
    <message>
        <source>Nuovo dettaglio di variazione</source>
        <translation>Neues Änderungsdetail</translation>
    </message>
    <message>
        <source>Assegnazione a Centro di Costo</source>
        <translation>Zuweisung an Kostenstelle</translation>
    </message>
    <message>
        <source>Assegnazione a Programma</source>
        <translation>Zuweisung an Programm</translation>
    </message>
    <message>
        <source>Centro di Responsabilità</source>
        <translation>Verantwortungszentrum</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Capitolo</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Voce Ec.</source>
        <translation>Wirt. Posten</translation>
    </message>
    <message>
        <source>Assestato</source>
        <translation>Bereinigt</translation>
    </message>
    <message>
        <source>Var.(+)</source>
        <translation>Änd.(+)</translation>
    </message>
    <message>
        <source>Nuovo Assestato</source>
        <translation>Neu bereinigt</translation>
    </message>
    <message>
        <source>Var.(-)</source>
        <translation>Änd.(-)</translation>
    </message>
    <message>
        <source>Imp./Acc.</source>
        <translation>Zweckb./Festst.</translation>
    </message>
    <message>
        <source>Imp. Dest.</source>
        <translation>Zweckgeb. Betr.</translation>
    </message>
    <message>
        <source>Appartenenza</source>
        <translation>Zugehörigkeit</translation>
    </message>
    <message>
        <source>UEB</source>
        <translation>UEB</translation>
    </message>
    <message>
        <source>UEB 118</source>
        <translation>HGE 118</translation>
    </message>
    <message>
        <source>Avanzo\Disavanzo applicato</source>
        <translation>Angewandter Überschuss\Fehlbetrag</translation>
    </message>
    <message>
        <source> Cassa </source>
        <translation> Kassa </translation>
    </message>
    <message>
        <source>Aumento</source>
        <translation>Erhöhung</translation>
    </message>
    <message>
        <source>Diminuzione</source>
        <translation>Verminderung</translation>
    </message>
    <message>
        <source> Dettaglio variazione sul Capitolo di PEG </source>
        <translation> Änderungsdetail zum Kapitel des A.V.P. </translation>
    </message>
    <message>
        <source> Dettaglio variazione sul Centro di Costo R. </source>
        <translation> Änderungsdetail zur Kosten-/Erlösstelle </translation>
    </message>
    <message>
        <source> Dettaglio variazione sul Programma </source>
        <translation> Änderungsdetail zum Programm </translation>
    </message>
    <message>
        <source>Programma/Progetto</source>
        <translation>Programm/Projekt</translation>
    </message>
    <message>
        <source>Centro di Costo</source>
        <translation>Kostenstelle</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormVincDest</name>
    <message>
        <source> Gestione Destinazioni </source>
        <translation> Verwaltung der Zweckbestimmungen </translation>
    </message>
    <message>
        <source>Cancella destinazione</source>
        <translation>Art der Zweckbestimmung löschen</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Cod. Dest.</source>
        <translation>Zweck-Nr.</translation>
    </message>
    <message>
        <source>Des. Dest.</source>
        <translation>Zweckbestimmung</translation>
    </message>
    <message>
        <source>Tipo </source>
        <translation>Art </translation>
    </message>
    <message>
        <source> Annullare l&apos;operazione in corso ?</source>
        <translation> Laufenden Vorgang abbrechen ?</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormVoci</name>
    <message>
        <source>Annullare l` operazione in corso ?</source>
        <translation>Laufenden Vorgang abbrechen ?</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormVociBE</name>
    <message>
        <source>Titoli</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Categorie</source>
        <translation>Kategorien</translation>
    </message>
    <message>
        <source>Risorse</source>
        <translation>Ressourcen</translation>
    </message>
    <message>
        <source>Voci Economiche Entrate</source>
        <translation>Wirtschaftliche Posten Einnahmen</translation>
    </message>
    <message>
        <source>Codici Gestionali</source>
        <translation>Verwaltungscodes</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Conto Terzi</source>
        <translation>Für Dritte</translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Risorsa</source>
        <translation>Ressource</translation>
    </message>
    <message>
        <source>Descrizione della risorsa</source>
        <translation>Beschreibung der Ressource</translation>
    </message>
    <message>
        <source>Voce Economica</source>
        <translation>Wirtschaftlicher Posten</translation>
    </message>
    <message>
        <source>Codice Gestionale</source>
        <translation>Verwaltungscode</translation>
    </message>
    <message>
        <source>Dal</source>
        <translation>Vom</translation>
    </message>
    <message>
        <source>Al</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Visualizza Tutti</source>
        <translation>Alle anzeigen</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormVociBE118</name>
    <message>
        <source>Titoli</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Tipologie</source>
        <translation>Typologien</translation>
    </message>
    <message>
        <source>Categorie</source>
        <translation>Kategorien</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Tipologia</source>
        <translation>Typologie</translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation>Kategorie</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormVociBS</name>
    <message>
        <source>Titoli</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Funzioni</source>
        <translation>Funktionen</translation>
    </message>
    <message>
        <source>Servizi</source>
        <translation>Dienste</translation>
    </message>
    <message>
        <source>Interventi</source>
        <translation>Maßnahmen</translation>
    </message>
    <message>
        <source>Voci Economiche Spese</source>
        <translation>Wirtschaftliche Posten Ausgaben</translation>
    </message>
    <message>
        <source>Codici Gestionali</source>
        <translation>Verwaltungscodes</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Conto Terzi</source>
        <translation>Für Dritte</translation>
    </message>
    <message>
        <source>Funzione</source>
        <translation>Funktion</translation>
    </message>
    <message>
        <source>Servizio</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <source>Descrizione del servizio</source>
        <translation>Beschreibung des Dienstes</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Intervento</source>
        <translation>Maßnahme</translation>
    </message>
    <message>
        <source>Voce Economica</source>
        <translation>Wirtschaftlicher Posten</translation>
    </message>
    <message>
        <source>Codice Gestionale</source>
        <translation>Verwaltungscode</translation>
    </message>
    <message>
        <source>Dal</source>
        <translation>Vom</translation>
    </message>
    <message>
        <source>Al</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Visualizza Tutti</source>
        <translation>Alle anzeigen</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormVociBS118</name>
    <message>
        <source>Missioni</source>
        <translation>Missionen</translation>
    </message>
    <message>
        <source>Programmi</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>Titoli</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Macroaggregati</source>
        <translation>Makroaggregate</translation>
    </message>
    <message>
        <source>Cofog</source>
        <translation>Cofog</translation>
    </message>
    <message>
        <source>Missione</source>
        <translation>Mission</translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Macroaggregato</source>
        <translation>Makroaggregat</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormYearChoice</name>
    <message>
        <source>Esercizio di riferimento</source>
        <translation>Bezugsjahr</translation>
    </message>
    <message>
        <source>Dati obbligatori non inseriti o errati.</source>
        <translation>Pflichtdaten fehlen oder sind fehlerhaft.</translation>
    </message>
    <message>
        <source>Sicuro di voler procedere?</source>
        <translation>Wirklich fortfahren?</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormYearService</name>
    <message>
        <source>Esegui</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFrQuadroConsuntivo</name>
    <message>
        <source>ULTIMO CONSUNTIVO</source>
        <translation>LETZTE JAHRESRECHNUNG</translation>
    </message>
    <message>
        <source>APPROVATO</source>
        <translation>GENEHMIGT</translation>
    </message>
    <message>
        <source>GENERATO</source>
        <translation>ERSTELLT</translation>
    </message>
    <message>
        <source>IN DATA</source>
        <translation>AM</translation>
    </message>
    <message>
        <source>BILANCIO</source>
        <translation>HAUSHALT</translation>
    </message>
    <message>
        <source>DATA GENERAZIONE </source>
        <translation>ERSTELLUNGSDATUM </translation>
    </message>
    <message>
        <source>PLURIENNALE </source>
        <translation>MEHRJÄHRIG </translation>
    </message>
    <message>
        <source>PREVISIONE </source>
        <translation>VORANSCHLAG </translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFramCapArt</name>
    <message>
        <source>Centro Resposabilità</source>
        <translation>Verantwortungsbereich</translation>
    </message>
    <message>
        <source>Capitolo</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Centro di Responsabilità</source>
        <translation>Verantwortungsbereich</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Centro</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Resp.</source>
        <translation>Verantw.</translation>
    </message>
    <message>
        <source>Cap.</source>
        <translation>Kap.</translation>
    </message>
    <message>
        <source>Art.</source>
        <translation>Art.</translation>
    </message>
    <message>
        <source>UEB</source>
        <translation>UEB</translation>
    </message>
    <message>
        <source>UEB 118:</source>
        <translation>UEB 118:</translation>
    </message>
    <message>
        <source>Attenzione! Nessun capitolo per il centro selezionato</source>
        <translation>Achtung! Kein Kapitel für den gewählten Bereich</translation>
    </message>
    <message>
        <source>Attenzione! Nessun capitolo per il centro e resposabile selezionati</source>
        <translation>Achtung! Kein Kapitel für den gewählten Bereich und Verantwortlichen</translation>
    </message>
    <message>
        <source>Ricerca Capitolo</source>
        <translation>Kapitelsuche</translation>
    </message>
    <message>
        <source>Non esistono capitoli assegnati al centro di responsabilità e responsabile agganciati all&apos;atto scelto.</source>
        <translation>Dem Verantwortungsbereich und dem Verantwortlichen des gewählten Akts sind keine Kapitel zugeordnet.</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFramDettCap</name>
    <message>
        <source>  CDR/Responsabile  </source>
        <translation>  VSt/Verantwortlicher  </translation>
    </message>
    <message>
        <source>C.di R.</source>
        <translation>V.St.</translation>
    </message>
    <message>
        <source>Resp.</source>
        <translation>Verantw.</translation>
    </message>
    <message>
        <source>  Entrata  </source>
        <translation>  Einnahmen  </translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Risorsa</source>
        <translation>Ressource</translation>
    </message>
    <message>
        <source>  Spesa  </source>
        <translation>  Ausgaben  </translation>
    </message>
    <message>
        <source>Funzione</source>
        <translation>Funktion</translation>
    </message>
    <message>
        <source>Servizio</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <source>Intervento</source>
        <translation>Maßnahme</translation>
    </message>
    <message>
        <source>Tipo di stampa</source>
        <translation>Art des Drucks</translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahmen</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgaben</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFrmConfPeg</name>
    <message>
        <source>  Anno</source>
        <translation>  Jahr</translation>
    </message>
    <message>
        <source>Risultanze sul controllo della conferma del P.E.G.</source>
        <translation>Ergebnisse der Prüfung der Bestätigung des H.V.P.</translation>
    </message>
    <message>
        <source>Attendere .. Conferma PEG in esecuzione</source>
        <translation>Bitte warten .. Bestätigung des HVP läuft</translation>
    </message>
    <message>
        <source>Azioni terminate correttamente</source>
        <translation>Vorgänge korrekt abgeschlossen</translation>
    </message>
    <message>
        <source>Errore non Bloccante</source>
        <translation>Nicht blockierender Fehler</translation>
    </message>
    <message>
        <source>si consiglia di controllare il P.E.G. confermato</source>
        <translation>es wird empfohlen, den bestätigten H.V.P. zu prüfen</translation>
    </message>
    <message>
        <source>Conferma PEG</source>
        <translation>Bestätigung HVP</translation>
    </message>
    <message>
        <source>Saranno elaborati tutti i Capitoli/Articoli del P.E.G. - l&apos;importo proposto dal Responsabile del servizio verrà inserito nello stanziamento iniziale del P.E.G. L&apos;operazione può essere ripetuta più volte fino alla conferma del P.E.G.</source>
        <translation>Alle Kapitel/Artikel des H.V.P. werden bearbeitet - der vom Verantwortlichen des Dienstes vorgeschlagene Betrag wird in den Anfangsansatz des H.V.P. eingefügt. Der Vorgang kann bis zur Bestätigung des H.V.P. mehrmals wiederholt werden.</translation>
    </message>
    <message>
        <source>Selezionare l&apos;anno del P.E.G. da confermare.</source>
        <translation>Das Jahr des zu bestätigenden H.V.P. auswählen.</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TPegClassif118Page</name>
    <message>
        <source>Classificaz. D.Lgs. 118/2011</source>
        <translation>Klassifizierung GvD 118/2011</translation>
    </message>
    <message>
        <source>UEB 118/2011</source>
        <translation>HGE 118/2011</translation>
    </message>
    <message>
        <source>Piano Finanziario</source>
        <translation>Finanzplan</translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahme</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Classificazione del Capitolo D.Lgs. 118/2011</source>
        <translation>Klassifizierung des Kapitels GvD 118/2011</translation>
    </message>
    <message>
        <source>Piano Fin.</source>
        <translation>Finanzplan</translation>
    </message>
    <message>
        <source>Fondo pluriennale vincolato</source>
        <translation>Zweckgebundener Mehrjahresfonds</translation>
    </message>
    <message>
        <source>Coperto da Fondo Plur. Vinc.</source>
        <translation>Gedeckt durch zweckgeb. Mehrjahresfonds</translation>
    </message>
    <message>
        <source>Entrata Non Ricorrente</source>
        <translation>Nicht wiederkehrende Einnahme</translation>
    </message>
    <message>
        <source>Classificaz. Massiva DLgs 118</source>
        <translation>Sammelklassifizierung GvD 118</translation>
    </message>
    <message>
        <source>Classificazione Piano Finanziario D.Lgs. 118/2011</source>
        <translation>Klassifizierung Finanzplan GvD 118/2011</translation>
    </message>
    <message>
        <source>Livello 3</source>
        <translation>Ebene 3</translation>
    </message>
    <message>
        <source>Livello 4</source>
        <translation>Ebene 4</translation>
    </message>
    <message>
        <source>Livello 5</source>
        <translation>Ebene 5</translation>
    </message>
    <message>
        <source>Classificazione Massiva D.Lgs. 118</source>
        <translation>Sammelklassifizierung GvD 118</translation>
    </message>
    <message>
        <source>Attenzione: l&apos;eventuale classificazione D.Lgs.118 già introdotta potrebbe essere modificata da questa funzionalità. Sicuro di voler continuare?</source>
        <translation>Achtung: eine schon erfasste Klassifizierung nach GvD 118 kann durch diese Funktion geändert werden. Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Missione</source>
        <translation>Mission</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Tipologia</source>
        <translation>Typologie</translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Macroaggregato</source>
        <translation>Makroaggregat</translation>
    </message>
    <message>
        <source>COFOG</source>
        <translation>COFOG</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TPegInfoPages</name>
    <message>
        <source>Classificazioni</source>
        <translation>Klassifizierungen</translation>
    </message>
    <message>
        <source>Classificazioni/Opere</source>
        <translation>Klassifizierungen/Bauwerke</translation>
    </message>
    <message>
        <source>Allinea importo</source>
        <translation>Betrag angleichen</translation>
    </message>
    <message>
        <source>Mutui</source>
        <translation>Darlehen</translation>
    </message>
    <message>
        <source>Previsione Dromal</source>
        <translation>Voranschlag Dromal</translation>
    </message>
    <message>
        <source>Obiettivi Zorak</source>
        <translation>Ziele Zorak</translation>
    </message>
    <message>
        <source>Doppio click sull&apos;elenco per gestire il movimento selezionato</source>
        <translation>Doppelklick auf die Liste, um die gewählte Bewegung zu bearbeiten</translation>
    </message>
    <message>
        <source>Accertamenti</source>
        <translation>Feststellungen</translation>
    </message>
    <message>
        <source>Impegni</source>
        <translation>Zweckbindungen</translation>
    </message>
    <message>
        <source>Reversali</source>
        <translation>Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Mandati</source>
        <translation>Auszahlungsanordnungen</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Da pagare</source>
        <translation>Zu zahlen</translation>
    </message>
    <message>
        <source>N°</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Annullato il</source>
        <translation>Storniert am</translation>
    </message>
    <message>
        <source>oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Da reversare</source>
        <translation>Einzuheben</translation>
    </message>
    <message>
        <source>Annullata il</source>
        <translation>Storniert am</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Importo Collegato</source>
        <translation>Verbundener Betrag</translation>
    </message>
    <message>
        <source>Posizione</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Opera</source>
        <translation>Bauwerk</translation>
    </message>
    <message>
        <source>Ente</source>
        <translation>Körperschaft</translation>
    </message>
    <message>
        <source>C.d.c. Dromal</source>
        <translation>K.St. Dromal</translation>
    </message>
    <message>
        <source>C.d.c Zorak</source>
        <translation>K.St. Zorak</translation>
    </message>
    <message>
        <source>Resp. Obiettivo</source>
        <translation>Verantw. Ziel</translation>
    </message>
    <message>
        <source>Obiettivo</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>Azione</source>
        <translation>Maßnahme</translation>
    </message>
    <message>
        <source>C.d.c</source>
        <translation>K.St.</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Previsto</source>
        <translation>Vorgesehen</translation>
    </message>
    <message>
        <source>Il nome dello schema del personale non è valido: %1</source>
        <translation>Der Name des Personalschemas ist ungültig: %1</translation>
    </message>
    <message>
        <source>Il nome dello schema dei centri di costo non è valido: %1</source>
        <translation>Der Name des Schemas der Kostenstellen ist ungültig: %1</translation>
    </message>
    <message>
        <source>Gestione Impegni collegati al capitolo</source>
        <translation>Verwaltung der mit dem Kapitel verbundenen Zweckbindungen</translation>
    </message>
    <message>
        <source>Gestione Accertamenti collegati al capitolo</source>
        <translation>Verwaltung der mit dem Kapitel verbundenen Feststellungen</translation>
    </message>
    <message>
        <source>Html</source>
        <translation>Html</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Testo</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TPegSplitDialog</name>
    <message>
        <source> Informazioni sul capitolo </source>
        <translation> Angaben zum Kapitel </translation>
    </message>
    <message>
        <source>Proposto :</source>
        <translation>Vorgeschlagen:</translation>
    </message>
    <message>
        <source>Assestato :</source>
        <translation>Angepasst:</translation>
    </message>
    <message>
        <source>Totale assegnato :</source>
        <translation>Schon zugewiesen:</translation>
    </message>
    <message>
        <source>Disponibilità :</source>
        <translation>Verfügbar:</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TPegSplitPages</name>
    <message>
        <source>Attenzione : record nel frattempo modificato o cancellato da un altro utente</source>
        <translation>Achtung: Datensatz inzwischen von einem anderen Benutzer geändert oder gelöscht</translation>
    </message>
    <message>
        <source>Capitoli Peg</source>
        <translation>Kapitel des Haushaltsvollzugsplans</translation>
    </message>
    <message>
        <source>Vuoi cancellare il progetto selezionato ?</source>
        <translation>Ausgewähltes Projekt löschen?</translation>
    </message>
    <message>
        <source>Centro di Costo e Ricavo</source>
        <translation>Kosten- und Erlösstelle</translation>
    </message>
    <message>
        <source>Vuoi cancellare il Centro di Costo selezionato ?</source>
        <translation>Ausgewählte Kostenstelle löschen?</translation>
    </message>
    <message>
        <source>Destinazioni d`uso</source>
        <translation>Zweckbestimmungen</translation>
    </message>
    <message>
        <source>Vuoi cancellare questa destinazione ?</source>
        <translation>Diese Zweckbestimmung löschen?</translation>
    </message>
    <message>
        <source>Gestione Programmi</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>Nessuna programma assegnato al capitolo di P.E.G.</source>
        <translation>Dem Kapitel ist kein Programm zugewiesen</translation>
    </message>
    <message>
        <source>Inserisci</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Gestione Centri di Costo</source>
        <translation>Kostenstellen</translation>
    </message>
    <message>
        <source>Nessun centro di costo assegnato al capitolo di P.E.G.</source>
        <translation>Dem Kapitel ist keine Kostenstelle zugewiesen</translation>
    </message>
    <message>
        <source>Gestione Destinazioni</source>
        <translation>Zweckbestimmungen</translation>
    </message>
    <message>
        <source>Accertato Destinato</source>
        <translation>Zweckgebunden festgestellt</translation>
    </message>
</context>
<context>
    <name>corvan::catalogue::CatalogueQuery</name>
    <message>
        <source>Il risultato del report è troppo grande per essere mostrato%1.</source>
        <translation>Das Ergebnis des Berichts ist zu groß, um angezeigt zu werden%1.</translation>
    </message>
    <message>
        <source>Errore durante l&apos;esecuzione della query del report: %1</source>
        <translation>Fehler beim Ausführen der Berichtsabfrage: %1</translation>
    </message>
    <message>
        <source>La query del report ha superato il tempo massimo di esecuzione.</source>
        <translation>Die Berichtsabfrage hat die höchste Ausführungszeit überschritten.</translation>
    </message>
    <message>
        <source>Nessuna connessione al database.</source>
        <translation>Keine Verbindung zur Datenbank.</translation>
    </message>
    <message>
        <source>La query del report deve essere una sola istruzione SELECT.</source>
        <translation>Die Abfrage des Berichts muss eine einzige SELECT-Anweisung sein.</translation>
    </message>
    <message>
        <source>La query del report può soltanto leggere i dati%1.</source>
        <translation>Die Abfrage des Berichts darf die Daten nur lesen%1.</translation>
    </message>
    <message>
        <source>Impossibile aprire una connessione di sola lettura per il report%1.</source>
        <translation>Für den Bericht kann keine Nur-Lese-Verbindung geöffnet werden%1.</translation>
    </message>
</context>
<context>
    <name>corvan::catalogue::CatalogueRun</name>
    <message>
        <source>La query del report non può essere preparata con i valori indicati.</source>
        <translation>Die Berichtsabfrage kann mit den angegebenen Werten nicht vorbereitet werden.</translation>
    </message>
</context>
<context>
    <name>corvan::catalogue::DefRepLayout</name>
    <message>
        <source> cifra decimale)</source>
        <translation> Dezimalstelle)</translation>
    </message>
    <message>
        <source> cifre decimali)</source>
        <translation> Dezimalstellen)</translation>
    </message>
</context>
<context>
    <name>corvan::catalogue::TCatalogueEngine</name>
    <message>
        <source>Stampa Copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
    <message>
        <source>Impostazioni</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Dati per Esportazione</source>
        <translation>Daten für den Export</translation>
    </message>
    <message>
        <source>Richiesta Parametri</source>
        <translation>Parameterabfrage</translation>
    </message>
    <message>
        <source> Richiesta Parametri </source>
        <translation> Parameterabfrage </translation>
    </message>
    <message>
        <source>Barre Vert.</source>
        <translation>Säulen</translation>
    </message>
    <message>
        <source>Barre Oriz.</source>
        <translation>Balken</translation>
    </message>
    <message>
        <source>Lineare</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Punti</source>
        <translation>Punkte</translation>
    </message>
    <message>
        <source>Torta</source>
        <translation>Torte</translation>
    </message>
    <message>
        <source>3 D</source>
        <translation>3 D</translation>
    </message>
    <message>
        <source> Visualizza : </source>
        <translation> Anzeigen : </translation>
    </message>
    <message>
        <source>Dettagli</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Totali</source>
        <translation>Summen</translation>
    </message>
    <message>
        <source>Salva su File</source>
        <translation>In Datei speichern</translation>
    </message>
    <message>
        <source>Salva Righe selezionate su File</source>
        <translation>Ausgewählte Zeilen in Datei speichern</translation>
    </message>
    <message>
        <source>Errore durante l&apos;apertura della query.</source>
        <translation>Fehler beim Öffnen der Abfrage.</translation>
    </message>
    <message>
        <source>Report Vuoto</source>
        <translation>Leerer Bericht</translation>
    </message>
    <message>
        <source>Il File </source>
        <translation>Die Datei </translation>
    </message>
    <message>
        <source> è esistente. Sovrascrivere? </source>
        <translation> existiert bereits. Überschreiben? </translation>
    </message>
    <message>
        <source>Impossibile scrivere il file %1 (%2)</source>
        <translation>Die Datei %1 kann nicht geschrieben werden (%2)</translation>
    </message>
    <message>
        <source>Esportazione completata</source>
        <translation>Export abgeschlossen</translation>
    </message>
    <message>
        <source>La query del report non può essere preparata con i valori indicati.</source>
        <translation>Die Berichtsabfrage kann mit den angegebenen Werten nicht vorbereitet werden.</translation>
    </message>
</context>
<context>
    <name>corvan::catalogue::TParamPanel</name>
    <message>
        <source>Valore</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Valore Esatto</source>
        <translation>Genauer Wert</translation>
    </message>
    <message>
        <source>Inizio del Campo</source>
        <translation>Feldanfang</translation>
    </message>
    <message>
        <source>Parte del Campo</source>
        <translation>Teil des Feldes</translation>
    </message>
    <message>
        <source>Maschile</source>
        <translation>Männlich</translation>
    </message>
    <message>
        <source>Femminile</source>
        <translation>Weiblich</translation>
    </message>
    <message>
        <source>Prec.</source>
        <translation>Vorh.</translation>
    </message>
    <message>
        <source>Succ.</source>
        <translation>Nächst.</translation>
    </message>
</context>
<context>
    <name>corvan::controls::AdminSupport</name>
    <message>
        <source>Utente</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
</context>
<context>
    <name>corvan::controls::TCVCalcButton</name>
    <message>
        <source>Calcolatrice</source>
        <translation>Taschenrechner</translation>
    </message>
</context>
<context>
    <name>corvan::controls::TCVCalculator</name>
    <message>
        <source>Errore</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>corvan::controls::TCVCurrencyEdit</name>
    <message>
        <source>Il valore &quot;%1&quot; non è un numero valido</source>
        <translation>Der Wert &quot;%1&quot; ist keine gültige Zahl</translation>
    </message>
</context>
<context>
    <name>corvan::controls::TCVDBDateTime</name>
    <message>
        <source>Data non valida: %1</source>
        <translation>Ungültiges Datum: %1</translation>
    </message>
</context>
<context>
    <name>corvan::controls::TCVEdit</name>
    <message>
        <source>Valore non valido: completare il campo (%1)</source>
        <translation>Ungültiger Wert: das Feld vervollständigen (%1)</translation>
    </message>
    <message>
        <source>Data non valida: %1</source>
        <translation>Ungültiges Datum: %1</translation>
    </message>
</context>
<context>
    <name>corvan::controls::TFormDlgLang</name>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Applica</source>
        <translation>Übernehmen</translation>
    </message>
</context>
<context>
    <name>corvan::controls::TFormHint</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>corvan::creditors::FramUfficiIPA</name>
    <message>
        <source>Attenzione: Il Codice IPA non può essere inferiore a 6 caratteri.</source>
        <translation>Achtung: Der IPA-Code darf nicht kürzer als 6 Zeichen sein.</translation>
    </message>
</context>
<context>
    <name>corvan::creditors::TFormCitta</name>
    <message>
        <source> Gestione Comune</source>
        <translation> Gemeindeverwaltung</translation>
    </message>
    <message>
        <source>Codice I.S.T.A.T.</source>
        <translation>I.S.T.A.T.-Code</translation>
    </message>
    <message>
        <source>Cod. Belfiore</source>
        <translation>Belfiore-Code</translation>
    </message>
    <message>
        <source>Comune</source>
        <translation>Gemeinde</translation>
    </message>
    <message>
        <source>Provincia</source>
        <translation>Provinz</translation>
    </message>
    <message>
        <source>Nazione</source>
        <translation>Staat</translation>
    </message>
    <message>
        <source>Estero</source>
        <translation>Ausland</translation>
    </message>
    <message>
        <source>Italiano</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>C.A.P.</source>
        <translation>PLZ</translation>
    </message>
</context>
<context>
    <name>corvan::creditors::TFormDebCred</name>
    <message>
        <source> Criteri di Ricerca </source>
        <translation> Suchkriterien </translation>
    </message>
    <message>
        <source>Cred./Deb.</source>
        <translation>Gläub./Schuldn.</translation>
    </message>
    <message>
        <source>Cod. Fiscale</source>
        <translation>Steuernr.</translation>
    </message>
    <message>
        <source>Part. IVA</source>
        <translation>MwSt.-Nr.</translation>
    </message>
    <message>
        <source>Disabilitato</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source> Tipo </source>
        <translation> Typ </translation>
    </message>
    <message>
        <source> Soggetto </source>
        <translation> Subjekt </translation>
    </message>
    <message>
        <source>Invio avviso di pagamento</source>
        <translation>Zahlungsbescheid senden</translation>
    </message>
    <message>
        <source> Dati Identificativi </source>
        <translation> Kenndaten </translation>
    </message>
    <message>
        <source>Cognome</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Telefono</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Cellulare</source>
        <translation>Mobiltelefon</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>e-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source> Dati Persona Fisica </source>
        <translation> Daten natürliche Person </translation>
    </message>
    <message>
        <source>Data di Nascita</source>
        <translation>Geburtsdatum</translation>
    </message>
    <message>
        <source> Località di nascita </source>
        <translation> Geburtsort </translation>
    </message>
    <message>
        <source>Comune di Nascita</source>
        <translation>Geburtsgemeinde</translation>
    </message>
    <message>
        <source>Stato Estero</source>
        <translation>Ausländischer Staat</translation>
    </message>
    <message>
        <source> Dati Fiscali </source>
        <translation> Steuerdaten </translation>
    </message>
    <message>
        <source>Calcola codice fiscale</source>
        <translation>Steuernummer berechnen</translation>
    </message>
    <message>
        <source>Omocodice</source>
        <translation>Homocode</translation>
    </message>
    <message>
        <source>Controlla la correttezza della Partita IVA</source>
        <translation>Die MwSt.-Nummer auf Richtigkeit prüfen</translation>
    </message>
    <message>
        <source> Nazionalità </source>
        <translation> Staatsangehörigkeit </translation>
    </message>
    <message>
        <source>Nazione</source>
        <translation>Staat</translation>
    </message>
    <message>
        <source> Residenza </source>
        <translation> Wohnsitz </translation>
    </message>
    <message>
        <source>Indirizzo</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Comune</source>
        <translation>Gemeinde</translation>
    </message>
    <message>
        <source> Annotazioni </source>
        <translation> Anmerkungen </translation>
    </message>
    <message>
        <source>Anagrafica Creditore/Debitore</source>
        <translation>Stammdaten Gläubiger/Schuldner</translation>
    </message>
    <message>
        <source>Dati Pagamenti</source>
        <translation>Zahlungsdaten</translation>
    </message>
    <message>
        <source>Situazione Contabile</source>
        <translation>Buchhaltungslage</translation>
    </message>
    <message>
        <source>Uffici IPA</source>
        <translation>IPA-Ämter</translation>
    </message>
    <message>
        <source>Il cred./deb. selezionato è disabilitato: non è possibile modificarlo.</source>
        <translation>Der ausgewählte Gläubiger/Schuldner ist deaktiviert: er kann nicht geändert werden.</translation>
    </message>
    <message>
        <source>Campi obbligatori non inseriti o errati</source>
        <translation>Pflichtfelder fehlen oder sind fehlerhaft</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source>Visualizza</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Ricerche</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Ragione Sociale</source>
        <translation>Firmenname</translation>
    </message>
    <message>
        <source>Diversi</source>
        <translation>Verschiedene</translation>
    </message>
    <message>
        <source> Domicilio Fiscale </source>
        <translation> Steuerdomizil </translation>
    </message>
    <message>
        <source>Si sta tentando di inserire una persona giuridica senza specificare la partita IVA.
<byte value="xd"/>Si è sicuri di voler procedere?</source>
        <translation>Es wird versucht, eine juristische Person ohne MwSt.-Nummer einzugeben.
<byte value="xd"/>Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Attenzione! Dati insufficienti per il calcolo del codice fiscale. Bisogna specificare Cognome, Nome , Data e luogo di nascita</source>
        <translation>Achtung! Die Daten reichen für die Berechnung der Steuernummer nicht aus. Nachname, Name, Geburtsdatum und Geburtsort angeben</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Comuni</source>
        <translation>Gemeinden</translation>
    </message>
    <message>
        <source>Banche</source>
        <translation>Banken</translation>
    </message>
    <message>
        <source>Abilita/Disabilita</source>
        <translation>Aktivieren/Deaktivieren</translation>
    </message>
    <message>
        <source>Ruoli</source>
        <translation>Rollen</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>|&lt;</source>
        <translation>|&lt;</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>&gt;|</source>
        <translation>&gt;|</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Entrambi</source>
        <translation>Beide</translation>
    </message>
    <message>
        <source>Creditori</source>
        <translation>Gläubiger</translation>
    </message>
    <message>
        <source>Debitori</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Dipendenti</source>
        <translation>Bedienstete</translation>
    </message>
    <message>
        <source>Economo</source>
        <translation>Ökonom</translation>
    </message>
    <message>
        <source>Consegnatario</source>
        <translation>Verwahrer</translation>
    </message>
    <message>
        <source>Concessionario</source>
        <translation>Konzessionär</translation>
    </message>
    <message>
        <source>Funzionario</source>
        <translation>Beamter</translation>
    </message>
    <message>
        <source>Fisica</source>
        <translation>Natürlich</translation>
    </message>
    <message>
        <source>Giuridica</source>
        <translation>Juristisch</translation>
    </message>
    <message>
        <source>Abilitati</source>
        <translation>Aktivierte</translation>
    </message>
    <message>
        <source>Disabilitati</source>
        <translation>Deaktivierte</translation>
    </message>
    <message>
        <source>Creditore</source>
        <translation>Gläubiger</translation>
    </message>
    <message>
        <source>Debitore</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>Maschio</source>
        <translation>Männlich</translation>
    </message>
    <message>
        <source>Femmina</source>
        <translation>Weiblich</translation>
    </message>
    <message>
        <source>Italiana</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>Estera</source>
        <translation>Ausländisch</translation>
    </message>
    <message>
        <source>Attenzione!Il creditore selezionato verrà </source>
        <translation>Achtung! Der ausgewählte Gläubiger wird </translation>
    </message>
    <message>
        <source>Disabilitato.</source>
        <translation>deaktiviert.</translation>
    </message>
    <message>
        <source>Abilitato.</source>
        <translation>aktiviert.</translation>
    </message>
    <message>
        <source> Sicuri di voler continuare?</source>
        <translation> Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>La lunghezza della partita IVA non è corretta: la partita 
<byte value="xd"/>IVA dovrebbe essere lunga esattamente 11 caratteri.</source>
        <translation>Die Länge der MwSt.-Nummer ist nicht richtig: die 
<byte value="xd"/>MwSt.-Nummer sollte genau 11 Zeichen lang sein.</translation>
    </message>
    <message>
        <source>La partita IVA contiene dei caratteri non ammessi: 
<byte value="xd"/>la partita IVA dovrebbe contenere solo cifre.</source>
        <translation>Die MwSt.-Nummer enthält unzulässige Zeichen: 
<byte value="xd"/>die MwSt.-Nummer sollte nur Ziffern enthalten.</translation>
    </message>
    <message>
        <source>Partita Iva corretta.</source>
        <translation>MwSt.-Nummer korrekt.</translation>
    </message>
    <message>
        <source>La partita IVA non è valida: il codice di controllo non corrisponde.</source>
        <translation>Die MwSt.-Nummer ist ungültig: die Prüfziffer stimmt nicht.</translation>
    </message>
    <message>
        <source>C.A.P.</source>
        <translation>PLZ</translation>
    </message>
    <message>
        <source>Prov.</source>
        <translation>Prov.</translation>
    </message>
</context>
<context>
    <name>corvan::creditors::TFormDettCredDeb</name>
    <message>
        <source>Dettaglio Creditore/Debitore</source>
        <translation>Detail Gläubiger/Schuldner</translation>
    </message>
    <message>
        <source>DATI PAGAMENTO</source>
        <translation>ZAHLUNGSDATEN</translation>
    </message>
    <message>
        <source> Annotazioni </source>
        <translation> Anmerkungen </translation>
    </message>
    <message>
        <source>MODALITA&apos; DI PAGAMENTO ASSOCIATO AL MANDATO</source>
        <translation>DER AUSZAHLUNGSANORDNUNG ZUGEORDNETE ZAHLUNGSMODALITÄT</translation>
    </message>
    <message>
        <source>CREDITORE / DEBITORE</source>
        <translation>GLÄUBIGER / SCHULDNER</translation>
    </message>
    <message>
        <source>MODALITA&apos; DI PAGAMENTO DEL CREDITORE</source>
        <translation>ZAHLUNGSMODALITÄT DES GLÄUBIGERS</translation>
    </message>
    <message>
        <source>MODALITA&apos; DI PAGAMENTO </source>
        <translation>ZAHLUNGSMODALITÄT </translation>
    </message>
    <message>
        <source>Doppio click per selezionare un pagamento</source>
        <translation>Doppelklick, um eine Zahlung auszuwählen</translation>
    </message>
    <message>
        <source>Cessione del credito a : </source>
        <translation>Forderungsabtretung an : </translation>
    </message>
    <message>
        <source>Denominazione  :</source>
        <translation>Bezeichnung  :</translation>
    </message>
    <message>
        <source>Indirizzo :</source>
        <translation>Adresse :</translation>
    </message>
    <message>
        <source>Citta&apos; Residenza :</source>
        <translation>Wohnort :</translation>
    </message>
    <message>
        <source>Codice Fiscale :</source>
        <translation>Steuernummer :</translation>
    </message>
    <message>
        <source>Partita I.V.A. :</source>
        <translation>MwSt.-Nummer :</translation>
    </message>
    <message>
        <source>C/C Postale :</source>
        <translation>Postkonto :</translation>
    </message>
    <message>
        <source>C/C Bancario :</source>
        <translation>Bankkonto :</translation>
    </message>
    <message>
        <source>Cod. A.B.I. :</source>
        <translation>A.B.I.-Code :</translation>
    </message>
    <message>
        <source>Cod. C.A.B. :</source>
        <translation>C.A.B.-Code :</translation>
    </message>
    <message>
        <source>Coordinata IBAN :</source>
        <translation>IBAN-Koordinate :</translation>
    </message>
    <message>
        <source>CIN :</source>
        <translation>CIN :</translation>
    </message>
    <message>
        <source>Coordinata BBAN :</source>
        <translation>BBAN-Koordinate :</translation>
    </message>
    <message>
        <source>Soggetto :</source>
        <translation>Subjekt :</translation>
    </message>
    <message>
        <source>Pagamento :</source>
        <translation>Zahlung :</translation>
    </message>
    <message>
        <source>Inserisci</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Applica</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>corvan::creditors::TFormDlgComuni</name>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source> Annullare l&apos;operazione in corso ?</source>
        <translation> Den laufenden Vorgang abbrechen ?</translation>
    </message>
</context>
<context>
    <name>corvan::creditors::TFormDlgDettOrdinativo</name>
    <message>
        <source>Modalita&apos; di pagamento :</source>
        <translation>Zahlungsmodalität :</translation>
    </message>
    <message>
        <source>Capitolo/Articolo :</source>
        <translation>Kapitel/Artikel :</translation>
    </message>
    <message>
        <source>Note :</source>
        <translation>Notizen :</translation>
    </message>
    <message>
        <source>IBAN :</source>
        <translation>IBAN :</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>C. C. Bancario :</source>
        <translation>Bankkontokorrent :</translation>
    </message>
    <message>
        <source>C. C. Postale :</source>
        <translation>Postkontokorrent :</translation>
    </message>
    <message>
        <source>Mandato stampato il </source>
        <translation>Auszahlungsanordnung gedruckt am </translation>
    </message>
    <message>
        <source>Reversale stampata il </source>
        <translation>Einhebungsauftrag gedruckt am </translation>
    </message>
    <message>
        <source> in distinta del </source>
        <translation> im Verzeichnis vom </translation>
    </message>
    <message>
        <source>Mandato non in distinta</source>
        <translation>Auszahlungsanordnung in keinem Verzeichnis</translation>
    </message>
    <message>
        <source>Reversale non in distinta</source>
        <translation>Einhebungsauftrag in keinem Verzeichnis</translation>
    </message>
    <message>
        <source>Dettaglio sul creditore : </source>
        <translation>Detail zum Gläubiger : </translation>
    </message>
    <message>
        <source>Dettaglio sul debitore : </source>
        <translation>Detail zum Schuldner : </translation>
    </message>
    <message>
        <source>ABI :</source>
        <translation>ABI :</translation>
    </message>
    <message>
        <source>CAB :</source>
        <translation>CAB :</translation>
    </message>
</context>
<context>
    <name>corvan::creditors::TFormDlgRuoliInv</name>
    <message>
        <source>Ruoli</source>
        <translation>Rollen</translation>
    </message>
    <message>
        <source>Selezionare i ruoli da assegnare al soggetto</source>
        <translation>Die dem Subjekt zuzuweisenden Rollen auswählen</translation>
    </message>
    <message>
        <source> Inventario </source>
        <translation> Inventar </translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Dipendente</source>
        <translation>Bediensteter</translation>
    </message>
    <message>
        <source>Economo</source>
        <translation>Ökonom</translation>
    </message>
    <message>
        <source>Consegnatario</source>
        <translation>Verwahrer</translation>
    </message>
    <message>
        <source>Concessionario</source>
        <translation>Konzessionär</translation>
    </message>
    <message>
        <source>Funzionario</source>
        <translation>Beamter</translation>
    </message>
    <message>
        <source>Beneficiario ART.1 DPR 7 Aprile 2000 N°118</source>
        <translation>Begünstigter ART.1 DPR 7. April 2000 Nr. 118</translation>
    </message>
</context>
<context>
    <name>corvan::creditors::TFormNazioni</name>
    <message>
        <source>Nazione</source>
        <translation>Staat</translation>
    </message>
    <message>
        <source>Extra Comunitaria</source>
        <translation>Außerhalb der EU</translation>
    </message>
    <message>
        <source>Codifica IBAN</source>
        <translation>IBAN-Kodierung</translation>
    </message>
    <message>
        <source>Codice Paese</source>
        <translation>Ländercode</translation>
    </message>
    <message>
        <source>Lunghezza BBAN</source>
        <translation>BBAN-Länge</translation>
    </message>
    <message>
        <source>esiste già il codice istat</source>
        <translation>der ISTAT-Code existiert bereits</translation>
    </message>
    <message>
        <source>Codice ISTAT</source>
        <translation>ISTAT-Code</translation>
    </message>
    <message>
        <source>Codice Belfiore</source>
        <translation>Belfiore-Code</translation>
    </message>
    <message>
        <source>Sigla Stato</source>
        <translation>Staatskürzel</translation>
    </message>
    <message>
        <source>Cittadinanza</source>
        <translation>Staatsbürgerschaft</translation>
    </message>
    <message>
        <source>Codice Stato</source>
        <translation>Staatscode</translation>
    </message>
</context>
<context>
    <name>corvan::creditors::TFormProvince</name>
    <message>
        <source> Gestione Province</source>
        <translation> Verwaltung Provinzen</translation>
    </message>
    <message>
        <source>Codice ISTAT</source>
        <translation>ISTAT-Code</translation>
    </message>
    <message>
        <source>Sigla</source>
        <translation>Kürzel</translation>
    </message>
    <message>
        <source>Provincia</source>
        <translation>Provinz</translation>
    </message>
    <message>
        <source>Regione</source>
        <translation>Region</translation>
    </message>
</context>
<context>
    <name>corvan::creditors::TFormRegioni</name>
    <message>
        <source> Gestione Regioni </source>
        <translation> Verwaltung Regionen </translation>
    </message>
    <message>
        <source>Autonoma</source>
        <translation>Autonom</translation>
    </message>
    <message>
        <source>Regione</source>
        <translation>Region</translation>
    </message>
</context>
<context>
    <name>corvan::creditors::TFormStampaCredDeb</name>
    <message>
        <source>Menù Gestione</source>
        <translation>Verwaltungsmenü</translation>
    </message>
    <message>
        <source> Creditori/Debitori </source>
        <translation> Gläubiger/Schuldner </translation>
    </message>
    <message>
        <source>Ordinamento</source>
        <translation>Sortierung</translation>
    </message>
    <message>
        <source> Tipo del soggetto </source>
        <translation> Art des Subjekts </translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Stampa </source>
        <translation>Druck </translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Annulla digitazione</source>
        <translation>Eingabe verwerfen</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Invio della stampa</source>
        <translation>Druck senden</translation>
    </message>
    <message>
        <source>Descrizione del deb./cred.</source>
        <translation>Beschreibung des Schuldn./Gläub.</translation>
    </message>
    <message>
        <source>Codice del deb./cred.</source>
        <translation>Code des Schuldn./Gläub.</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Debitori</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>Creditori</source>
        <translation>Gläubiger</translation>
    </message>
    <message>
        <source>Entrambi</source>
        <translation>Beide</translation>
    </message>
    <message>
        <source>Fisica</source>
        <translation>Natürlich</translation>
    </message>
    <message>
        <source>Giuridica</source>
        <translation>Juristisch</translation>
    </message>
</context>
<context>
    <name>corvan::creditors::TFormTipiPagamento</name>
    <message>
        <source> Gestione Tipi Pagamento </source>
        <translation> Verwaltung Zahlungsarten </translation>
    </message>
    <message>
        <source>Dati obbligatori non inseriti o errati.</source>
        <translation>Pflichtangaben fehlen oder sind fehlerhaft.</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Cod.Tipo Pagamento</source>
        <translation>Code Zahlungsart</translation>
    </message>
    <message>
        <source>Tipo Dati</source>
        <translation>Datentyp</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
</context>
<context>
    <name>corvan::creditors::TFramCredDeb</name>
    <message>
        <source>CredDeb</source>
        <translation>GläubSchuldn</translation>
    </message>
    <message>
        <source>Premere invio per effettuare la ricerca</source>
        <translation>Eingabetaste drücken, um zu suchen</translation>
    </message>
    <message>
        <source>Modalità di Pagamento</source>
        <translation>Zahlungsmodalität</translation>
    </message>
    <message>
        <source>Creditore</source>
        <translation>Gläubiger</translation>
    </message>
    <message>
        <source>Debitore</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>Soggetto</source>
        <translation>Subjekt</translation>
    </message>
    <message>
        <source>F2 o doppio clic: ricerca del soggetto; F4: elenco per nome</source>
        <translation>F2 oder Doppelklick: Subjekt suchen; F4: Liste nach Namen</translation>
    </message>
    <message>
        <source>Nessun creditore ha un nome che inizia con &quot;%1&quot;.</source>
        <translation>Kein Gläubiger hat einen Namen, der mit &quot;%1&quot; beginnt.</translation>
    </message>
    <message>
        <source>Nessun debitore ha un nome che inizia con &quot;%1&quot;.</source>
        <translation>Kein Schuldner hat einen Namen, der mit &quot;%1&quot; beginnt.</translation>
    </message>
    <message>
        <source>Nessun soggetto ha un nome che inizia con &quot;%1&quot;.</source>
        <translation>Kein Subjekt hat einen Namen, der mit &quot;%1&quot; beginnt.</translation>
    </message>
    <message>
        <source>F4: elenco dei nomi; F2: ricerca.</source>
        <translation>F4: Namensliste; F2: Suche.</translation>
    </message>
</context>
<context>
    <name>corvan::creditors::TFramPagamenti</name>
    <message>
        <source>Codice:</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>Denominazione:</source>
        <translation>Bezeichnung:</translation>
    </message>
    <message>
        <source>ELENCO MODALITA&apos; DI PAGAMENTO</source>
        <translation>VERZEICHNIS DER ZAHLUNGSMODALITÄTEN</translation>
    </message>
    <message>
        <source>Allegato al Pagamento/ Versamento</source>
        <translation>Anlage zur Zahlung/ Einzahlung</translation>
    </message>
    <message>
        <source>Allegati ai pagamenti</source>
        <translation>Anlagen zu den Zahlungen</translation>
    </message>
    <message>
        <source>Codice Versamento</source>
        <translation>Einzahlungscode</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
</context>
<context>
    <name>corvan::creditors::TFramStorico</name>
    <message>
        <source>Codice:</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>Denominazione:</source>
        <translation>Bezeichnung:</translation>
    </message>
    <message>
        <source>Situazione Contabile</source>
        <translation>Buchhaltungslage</translation>
    </message>
    <message>
        <source>Html</source>
        <translation>Html</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Testo</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahme</translation>
    </message>
    <message>
        <source>Criteri di ricerca</source>
        <translation>Suchkriterien</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source> Esercizio Reg. Fattura </source>
        <translation> Haushaltsjahr Rechnungsreg. </translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Criteri di selezione</source>
        <translation>Auswahlkriterien</translation>
    </message>
    <message>
        <source> Entrata </source>
        <translation> Einnahme </translation>
    </message>
    <message>
        <source>Accertamenti</source>
        <translation>Feststellungen</translation>
    </message>
    <message>
        <source>Reversali</source>
        <translation>Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Fatture</source>
        <translation>Rechnungen</translation>
    </message>
    <message>
        <source>Buoni di Economato</source>
        <translation>Ökonomatsbelege</translation>
    </message>
    <message>
        <source> Spesa </source>
        <translation> Ausgabe </translation>
    </message>
    <message>
        <source>Impegni</source>
        <translation>Zweckbindungen</translation>
    </message>
    <message>
        <source>Liquidazioni</source>
        <translation>Liquidierungen</translation>
    </message>
    <message>
        <source>Mandati</source>
        <translation>Auszahlungsanordnungen</translation>
    </message>
    <message>
        <source>Applica Selezione</source>
        <translation>Auswahl anwenden</translation>
    </message>
    <message>
        <source>Dati non presenti</source>
        <translation>Keine Daten vorhanden</translation>
    </message>
    <message>
        <source>dettagli</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Premere</source>
        <translation>Drücken</translation>
    </message>
    <message>
        <source>per visualizzare ulteriori informazioni del mandato</source>
        <translation>um weitere Angaben zur Auszahlungsanordnung anzuzeigen</translation>
    </message>
    <message>
        <source>per visualizzare ulteriori informazioni della reversale</source>
        <translation>um weitere Angaben zum Einhebungsauftrag anzuzeigen</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
</context>
<context>
    <name>corvan::creditors::TFramUfficiIPA</name>
    <message>
        <source>Codice:</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>Denominazione:</source>
        <translation>Bezeichnung:</translation>
    </message>
    <message>
        <source> Gestione Uffici Indici Pubblica Amministraziome</source>
        <translation> Verwaltung der Ämter des Verzeichnisses der öffentlichen Verwaltung</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
</context>
<context>
    <name>corvan::db::AmountLimit</name>
    <message>
        <source>Importo fuori dal limite per %1: %2 (al massimo %3 in valore assoluto).</source>
        <translation>Betrag außerhalb der Grenze für %1: %2 (höchstens %3 im Absolutwert).</translation>
    </message>
    <message>
        <source>%1 oltre il limite di %2</source>
        <translation>%1 über der Grenze von %2</translation>
    </message>
</context>
<context>
    <name>corvan::db::Freccia</name>
    <message>
        <source>record di %1 caratteri, il record di tipo %2 ne ha al più %3</source>
        <translation>Datensatz mit %1 Zeichen, der Datensatz vom Typ %2 hat höchstens %3</translation>
    </message>
    <message>
        <source>la somma dei bollettini supera il limite di %1</source>
        <translation>die Summe der Zahlscheine überschreitet die Grenze von %1</translation>
    </message>
</context>
<context>
    <name>corvan::db::MovementReferences</name>
    <message>
        <source>Il capitolo %1 non esiste.</source>
        <translation>Das Kapitel %1 existiert nicht.</translation>
    </message>
    <message>
        <source>L&apos;impegno %1 non esiste.</source>
        <translation>Die Zweckbindung %1 existiert nicht.</translation>
    </message>
    <message>
        <source>L&apos;accertamento %1 non esiste.</source>
        <translation>Die Feststellung %1 existiert nicht.</translation>
    </message>
    <message>
        <source>La liquidazione %1 non esiste.</source>
        <translation>Die Liquidierung %1 existiert nicht.</translation>
    </message>
    <message>
        <source>Il mandato sostituito %1 non esiste.</source>
        <translation>Die ersetzte Zahlungsanordnung %1 existiert nicht.</translation>
    </message>
    <message>
        <source>La reversale sostituita %1 non esiste.</source>
        <translation>Die ersetzte Einnahmeanordnung %1 existiert nicht.</translation>
    </message>
    <message>
        <source>Il soggetto %1 non esiste.</source>
        <translation>Das Subjekt %1 existiert nicht.</translation>
    </message>
    <message>
        <source>L&apos;atto %1 non esiste.</source>
        <translation>Der Akt %1 existiert nicht.</translation>
    </message>
    <message>
        <source>L&apos;importo non può essere negativo: %1.</source>
        <translation>Der Betrag darf nicht negativ sein: %1.</translation>
    </message>
    <message>
        <source>L&apos;importo da pagare non può essere negativo: %1.</source>
        <translation>Der zu zahlende Betrag darf nicht negativ sein: %1.</translation>
    </message>
    <message>
        <source>L&apos;importo destinato non può essere negativo: %1.</source>
        <translation>Der zweckbestimmte Betrag darf nicht negativ sein: %1.</translation>
    </message>
</context>
<context>
    <name>corvan::db::Payroll</name>
    <message>
        <source>causale di %1 caratteri, al più %2</source>
        <translation>Begründung mit %1 Zeichen, höchstens %2</translation>
    </message>
    <message>
        <source>Movimento %1 della gestione del personale</source>
        <translation>Bewegung %1 der Personalverwaltung</translation>
    </message>
    <message>
        <source>%1: causale di %2 caratteri, al più %3.</source>
        <translation>%1: Begründung mit %2 Zeichen, höchstens %3.</translation>
    </message>
    <message>
        <source>La causale è lunga %1 caratteri: al più %2.</source>
        <translation>Die Begründung ist %1 Zeichen lang: höchstens %2.</translation>
    </message>
</context>
<context>
    <name>corvan::db::RecordsBooked</name>
    <message>
        <source>Record letti: %1, registrati: %2.</source>
        <translation>Gelesene Datensätze: %1, gebuchte: %2.</translation>
    </message>
</context>
<context>
    <name>corvan::db::Staging</name>
    <message>
        <source>Riga %1 del file: contiene un fine riga (CR o LF), cioè più righe del file in una; ogni riga va caricata da sola.</source>
        <translation>Zeile %1 der Datei: sie enthält ein Zeilenende (CR oder LF), also mehrere Zeilen der Datei in einer; jede Zeile ist einzeln zu laden.</translation>
    </message>
</context>
<context>
    <name>corvan::db::figures::ChapterCover</name>
    <message>
        <source>Disponibilità insufficiente sul capitolo %1: disponibili %2, richiesti %3.</source>
        <translation>Unzureichende Verfügbarkeit auf dem Kapitel %1: verfügbar %2, angefordert %3.</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TAccountChoice</name>
    <message>
        <source>Mastro</source>
        <translation>Hauptbuch</translation>
    </message>
    <message>
        <source>Conto</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Sotto Conto</source>
        <translation>Unterkonto</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFormDlgDateEC</name>
    <message>
        <source>Date Contabilità Economica</source>
        <translation>Daten der Wirtschaftsbuchhaltung</translation>
    </message>
    <message>
        <source>Inizio validità</source>
        <translation>Gültigkeitsbeginn</translation>
    </message>
    <message>
        <source>Fine validità</source>
        <translation>Gültigkeitsende</translation>
    </message>
    <message>
        <source>Date di competenza economica</source>
        <translation>Daten der wirtschaftlichen Zuständigkeit</translation>
    </message>
    <message>
        <source>Dal</source>
        <translation>Vom</translation>
    </message>
    <message>
        <source>Al</source>
        <translation>Bis</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFormDlgDettCdC</name>
    <message>
        <source>Ripartizione per centri di costo</source>
        <translation>Aufteilung nach Kostenstellen</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Nessuna ripartizione per il dettaglio %1 del movimento %2</source>
        <translation>Keine Aufteilung für die Position %1 der Bewegung %2</translation>
    </message>
    <message>
        <source>Corvan</source>
        <translation>Corvan</translation>
    </message>
    <message>
        <source>Zorak</source>
        <translation>Zorak</translation>
    </message>
    <message>
        <source>Calcolatrice</source>
        <translation>Rechner</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFormDlgDettMovPNot</name>
    <message>
        <source>Sezionale</source>
        <translation>Teilregister</translation>
    </message>
    <message>
        <source>Tipologia</source>
        <translation>Typologie</translation>
    </message>
    <message>
        <source>Importo fattura</source>
        <translation>Rechnungsbetrag</translation>
    </message>
    <message>
        <source>Importo collegato</source>
        <translation>Verknüpfter Betrag</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Capitolo</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Importo dettaglio</source>
        <translation>Betrag des Details</translation>
    </message>
    <message>
        <source>C.di Costo</source>
        <translation>Kostenstelle</translation>
    </message>
    <message>
        <source>Buono di Economato di provenienza</source>
        <translation>Ökonomatsbeleg der Herkunft</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Buono n°</source>
        <translation>Beleg Nr.</translation>
    </message>
    <message>
        <source>Emesso il</source>
        <translation>Ausgestellt am</translation>
    </message>
    <message>
        <source>Rendiconto n°</source>
        <translation>Abrechnung Nr.</translation>
    </message>
    <message>
        <source>Cassa</source>
        <translation>Kasse</translation>
    </message>
    <message>
        <source>Causale</source>
        <translation>Begründung</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>ACCERTAMENTO</source>
        <translation>FESTSTELLUNG</translation>
    </message>
    <message>
        <source>ACCERTAMENTO COLLEGATO</source>
        <translation>VERBUNDENE FESTSTELLUNG</translation>
    </message>
    <message>
        <source>VARIAZIONE ACCERTAMENTO</source>
        <translation>ÄNDERUNG DER FESTSTELLUNG</translation>
    </message>
    <message>
        <source>REVERSALE</source>
        <translation>EINNAHMEANORDNUNG</translation>
    </message>
    <message>
        <source>FATTURA DI VENDITA</source>
        <translation>AUSGANGSRECHNUNG</translation>
    </message>
    <message>
        <source>REVERSALE COLLEGATA</source>
        <translation>VERBUNDENE EINNAHMEANORDNUNG</translation>
    </message>
    <message>
        <source>STORNO REVERSALE</source>
        <translation>STORNO EINNAHMEANORDNUNG</translation>
    </message>
    <message>
        <source>IMPEGNO</source>
        <translation>VERPFLICHTUNG</translation>
    </message>
    <message>
        <source>IMPEGNO COLLEGATO</source>
        <translation>VERBUNDENE VERPFLICHTUNG</translation>
    </message>
    <message>
        <source>VARIAZIONE IMPEGNO</source>
        <translation>ÄNDERUNG DER VERPFLICHTUNG</translation>
    </message>
    <message>
        <source>MANDATI</source>
        <translation>ZAHLUNGSANORDNUNGEN</translation>
    </message>
    <message>
        <source>FATTURA DI ACQUISTO</source>
        <translation>EINGANGSRECHNUNG</translation>
    </message>
    <message>
        <source>MANDATO COLLEGATO</source>
        <translation>VERBUNDENE ZAHLUNGSANORDNUNG</translation>
    </message>
    <message>
        <source>STORNO MANDATO</source>
        <translation>STORNO ZAHLUNGSANORDNUNG</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Movimento di provenienza</source>
        <translation>Herkunftsbewegung</translation>
    </message>
    <message>
        <source>Movimento</source>
        <translation>Bewegung</translation>
    </message>
    <message>
        <source>Dati non presenti</source>
        <translation>Keine Daten vorhanden</translation>
    </message>
    <message>
        <source>Creditore</source>
        <translation>Gläubiger</translation>
    </message>
    <message>
        <source>Debitore</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>Tipo Movimento :  </source>
        <translation>Bewegungsart :  </translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFormDlgDettPrimaNota</name>
    <message>
        <source>Centri di Costo CORVAN</source>
        <translation>Kostenstellen CORVAN</translation>
    </message>
    <message>
        <source>Centri di Costo ZORAK</source>
        <translation>Kostenstellen ZORAK</translation>
    </message>
    <message>
        <source>Errore.Dati obbligatori non inseriti o errati.</source>
        <translation>Fehler. Pflichtdaten fehlen oder sind falsch.</translation>
    </message>
    <message>
        <source>Errore. Il totale sui dettagli risulta maggiore dell&apos;importo del dettaglio di prima nota</source>
        <translation>Fehler. Die Summe der Aufteilung übersteigt den Betrag der Journalzeile</translation>
    </message>
    <message>
        <source>Dettaglio di Prima Nota</source>
        <translation>Journalzeile</translation>
    </message>
    <message>
        <source> Dettaglio di Prima Nota </source>
        <translation> Journalzeile </translation>
    </message>
    <message>
        <source>Importo Finanziario</source>
        <translation>Finanzbetrag</translation>
    </message>
    <message>
        <source>Dare</source>
        <translation>Soll</translation>
    </message>
    <message>
        <source>Avere</source>
        <translation>Haben</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFormDlgPNotCdC</name>
    <message>
        <source>Registrati %1 dettagli su %2: correggere quelli rimasti o annullare.</source>
        <translation>%1 von %2 Zeilen erfasst: die übrigen korrigieren oder abbrechen.</translation>
    </message>
    <message>
        <source>Dettaglio di Prima Nota per Centro di Costo</source>
        <translation>Journalzeile nach Kostenstelle</translation>
    </message>
    <message>
        <source>Importo totale da scomporre</source>
        <translation>Aufzuteilender Gesamtbetrag</translation>
    </message>
    <message>
        <source>Specificare il numero di dettagli in cui effettuare la scomposizione</source>
        <translation>Anzahl der Zeilen angeben, in die aufgeteilt wird</translation>
    </message>
    <message>
        <source>Applica</source>
        <translation>Anwenden</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFormDlgPrimaNota</name>
    <message>
        <source>Inserimento guidato per la generazione di registrazioni di Prima Nota : Specificare la tipologia e andare avanti</source>
        <translation>Geführte Erfassung von Journalbuchungen : Art angeben und weitergehen</translation>
    </message>
    <message>
        <source> Prima Nota </source>
        <translation> Journal </translation>
    </message>
    <message>
        <source>Normale</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Rateo</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Risconto</source>
        <translation>Rediskont</translation>
    </message>
    <message>
        <source> Dati della Testata </source>
        <translation> Kopfdaten </translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source> Periodo di riferimento - Rateo/Risconto </source>
        <translation> Bezugszeitraum - Rate/Rediskont </translation>
    </message>
    <message>
        <source>Data d&apos;inizio </source>
        <translation>Beginndatum </translation>
    </message>
    <message>
        <source>Data di fine </source>
        <translation>Enddatum </translation>
    </message>
    <message>
        <source> Dettaglio finanziario </source>
        <translation> Finanzzeile </translation>
    </message>
    <message>
        <source>Importo Finanziario</source>
        <translation>Finanzbetrag</translation>
    </message>
    <message>
        <source>Specificare il dettaglio su mastro di natura economica dal quale viene effettuato il calcolo del Rateo/Risconto</source>
        <translation>Die Zeile auf einem Wirtschaftshauptbuch angeben, aus der Rate/Rediskont berechnet wird</translation>
    </message>
    <message>
        <source>Dare</source>
        <translation>Soll</translation>
    </message>
    <message>
        <source>Avere</source>
        <translation>Haben</translation>
    </message>
    <message>
        <source>Mastro</source>
        <translation>Hauptbuch</translation>
    </message>
    <message>
        <source>Conto</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Sotto Conto</source>
        <translation>Unterkonto</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&lt; &amp;Indietro</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Avanti &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
    <message>
        <source>&amp;Fine</source>
        <translation>&amp;Fertig</translation>
    </message>
    <message>
        <source>Manuale</source>
        <translation>Manuell</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFormGestPrimaNota</name>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Primo</source>
        <translation>Erster</translation>
    </message>
    <message>
        <source>Precedente</source>
        <translation>Vorheriger</translation>
    </message>
    <message>
        <source>Successivo</source>
        <translation>Nächster</translation>
    </message>
    <message>
        <source>Ultimo</source>
        <translation>Letzter</translation>
    </message>
    <message>
        <source>Rimuovi filtro Finanziaria</source>
        <translation>Finanzfilter entfernen</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Ricerche</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Visualizza</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Criteri di Ricerca</source>
        <translation>Suchkriterien</translation>
    </message>
    <message>
        <source>Registrazione</source>
        <translation>Buchung</translation>
    </message>
    <message>
        <source>Movimento</source>
        <translation>Bewegung</translation>
    </message>
    <message>
        <source>Da:</source>
        <translation>Von:</translation>
    </message>
    <message>
        <source>A:</source>
        <translation>Bis:</translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Dettagli</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Inserisci dettaglio </source>
        <translation>Zeile einfügen </translation>
    </message>
    <message>
        <source>Modifica dettaglio </source>
        <translation>Zeile ändern </translation>
    </message>
    <message>
        <source>Cancella dettaglio</source>
        <translation>Zeile löschen</translation>
    </message>
    <message>
        <source>Modifica Testata</source>
        <translation>Kopf ändern</translation>
    </message>
    <message>
        <source>Centri di Costo CORVAN</source>
        <translation>Kostenstellen CORVAN</translation>
    </message>
    <message>
        <source>Centri di Costo ZORAK</source>
        <translation>Kostenstellen ZORAK</translation>
    </message>
    <message>
        <source>Manca l&apos;opzione ESERCORSO (esercizio in corso): la prima nota non può essere aperta.</source>
        <translation>Die Option ESERCORSO (laufendes Haushaltsjahr) fehlt: das Journal kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>METODO</source>
        <translation>METHODE</translation>
    </message>
    <message>
        <source>Num. Reg.</source>
        <translation>Buch.-Nr.</translation>
    </message>
    <message>
        <source>Data Reg.</source>
        <translation>Buch.-Datum</translation>
    </message>
    <message>
        <source>Rateo</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Risconto</source>
        <translation>Rediskont</translation>
    </message>
    <message>
        <source>Normale</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>dal</source>
        <translation>vom</translation>
    </message>
    <message>
        <source>al</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>Totale dare :</source>
        <translation>Summe Soll :</translation>
    </message>
    <message>
        <source>Totale avere :</source>
        <translation>Summe Haben :</translation>
    </message>
    <message>
        <source>Sbilancio :</source>
        <translation>Differenz :</translation>
    </message>
    <message>
        <source>Esercizio non specificato.</source>
        <translation>Haushaltsjahr nicht angegeben.</translation>
    </message>
    <message>
        <source>Sicuri di voler cancellare la Prima Nota</source>
        <translation>Die Journalbuchung wirklich löschen</translation>
    </message>
    <message>
        <source>Sicuro di voler abbandonare ?</source>
        <translation>Wirklich abbrechen?</translation>
    </message>
    <message>
        <source>Errore! Non può essere inserita una registrazione senza dettagli</source>
        <translation>Fehler! Eine Buchung ohne Zeilen kann nicht erfasst werden</translation>
    </message>
    <message>
        <source>Attenzione! Sbilancio della registrazione, gli importi dei dettagli non quadrano</source>
        <translation>Achtung! Die Buchung ist nicht ausgeglichen, die Beträge der Zeilen stimmen nicht überein</translation>
    </message>
    <message>
        <source>Sicuri di voler cancellare il dettaglio selezionato?</source>
        <translation>Die gewählte Zeile wirklich löschen?</translation>
    </message>
    <message>
        <source>Accertamento</source>
        <translation>Feststellung</translation>
    </message>
    <message>
        <source>Reversale</source>
        <translation>Einnahmeanordnung</translation>
    </message>
    <message>
        <source>Impegno</source>
        <translation>Verpflichtung</translation>
    </message>
    <message>
        <source>Mandato</source>
        <translation>Zahlungsanordnung</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Nessuna scrittura di prima nota per %1 %2</source>
        <translation>Keine Grundbuchung für %1 %2</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFrameDlgDettPNotCdC</name>
    <message>
        <source>Dati su CORVAN</source>
        <translation>Daten in CORVAN</translation>
    </message>
    <message>
        <source>Centro di Costo</source>
        <translation>Kostenstelle</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Visualizza tutti</source>
        <translation>Alle anzeigen</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFrameDlgDettPNotCdCZORAK</name>
    <message>
        <source>Azione</source>
        <translation>Maßnahme</translation>
    </message>
    <message>
        <source>Dati su ZORAK</source>
        <translation>Daten in ZORAK</translation>
    </message>
    <message>
        <source>Elimina selezione</source>
        <translation>Auswahl entfernen</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFramePNotaCdC</name>
    <message>
        <source>E&apos; possibile scomporre solo il Centro di Costo &quot;0&quot;.</source>
        <translation>Nur die Kostenstelle &quot;0&quot; kann aufgeteilt werden.</translation>
    </message>
    <message>
        <source>Sicuro di voler procedere?</source>
        <translation>Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Dettagli di Prima Nota per Centro di Costo - ZORAK</source>
        <translation>Journalzeilen nach Kostenstelle - ZORAK</translation>
    </message>
    <message>
        <source>Dettagli di Prima Nota per Centro di Costo - CORVAN</source>
        <translation>Journalzeilen nach Kostenstelle - CORVAN</translation>
    </message>
    <message>
        <source>Scomponi</source>
        <translation>Aufteilen</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormCastelletto</name>
    <message>
        <source>Attenzione.Dati obbligatori non inseriti o errati</source>
        <translation>Achtung. Pflichtangaben fehlen oder sind falsch</translation>
    </message>
    <message>
        <source>competenza</source>
        <translation>Kompetenz</translation>
    </message>
    <message>
        <source>dati al 31/12/</source>
        <translation>Daten zum 31.12.</translation>
    </message>
    <message>
        <source>Nome di vista non valido: %1</source>
        <translation>Ungültiger Name der Sicht: %1</translation>
    </message>
    <message>
        <source>Resp.</source>
        <translation>Verantw.</translation>
    </message>
    <message>
        <source>C.d.R.</source>
        <translation>Verantw.-Zentrum</translation>
    </message>
    <message>
        <source>Tit.</source>
        <translation>Tit.</translation>
    </message>
    <message>
        <source>Cat.</source>
        <translation>Kat.</translation>
    </message>
    <message>
        <source>Ris.</source>
        <translation>Ress.</translation>
    </message>
    <message>
        <source>Voce Ec.</source>
        <translation>Wirt. Posten</translation>
    </message>
    <message>
        <source>Tip.</source>
        <translation>Typ.</translation>
    </message>
    <message>
        <source>Funz.</source>
        <translation>Funkt.</translation>
    </message>
    <message>
        <source>Ser.</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <source>Int.</source>
        <translation>Eingr.</translation>
    </message>
    <message>
        <source>Mis.</source>
        <translation>Miss.</translation>
    </message>
    <message>
        <source>Prog.</source>
        <translation>Progr.</translation>
    </message>
    <message>
        <source>Macr.</source>
        <translation>Makro.</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahmen</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgaben</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>F.P.V.</source>
        <translation>M.M.F.</translation>
    </message>
    <message>
        <source>Selezionare per i soli capitoli FPV</source>
        <translation>Auswählen für die nur M.M.F.-Kapitel</translation>
    </message>
    <message>
        <source>Coperto da F.P.V.</source>
        <translation>Durch M.M.F. gedeckt</translation>
    </message>
    <message>
        <source>Selezionare per i soli capitoli Coperti da FPV</source>
        <translation>Auswählen für die nur durch M.M.F. gedeckten Kapitel</translation>
    </message>
    <message>
        <source>Art.</source>
        <translation>Art.</translation>
    </message>
    <message>
        <source>Cap.</source>
        <translation>Kap.</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Classificazione</source>
        <translation>Gliederung</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Risorsa</source>
        <translation>Ressource</translation>
    </message>
    <message>
        <source>Funzione</source>
        <translation>Funktion</translation>
    </message>
    <message>
        <source>Servizio</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <source>Intervento</source>
        <translation>Eingriff</translation>
    </message>
    <message>
        <source>Classificazione D.Lgs. 118/2011</source>
        <translation>Gliederung GvD 118/2011</translation>
    </message>
    <message>
        <source>Tipologia</source>
        <translation>Typologie</translation>
    </message>
    <message>
        <source>Missione</source>
        <translation>Mission</translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Macroaggregato</source>
        <translation>Makroaggregat</translation>
    </message>
    <message>
        <source>Visualizza dati competenza</source>
        <translation>Kompetenzdaten anzeigen</translation>
    </message>
    <message>
        <source>Visualizza dati residuo</source>
        <translation>Rückstandsdaten anzeigen</translation>
    </message>
    <message>
        <source>Nuova Ricerca</source>
        <translation>Neue Suche</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Aiuto</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Ueb</source>
        <translation>G.H.E.</translation>
    </message>
    <message>
        <source>Ueb118</source>
        <translation>Ueb118</translation>
    </message>
    <message>
        <source>Capitoli</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Ricerca - Inserire il dato da ricercare e premere il tasto &quot;Applica Ricerca&quot;</source>
        <translation>Suche - Suchbegriff eingeben und &quot;Suche anwenden&quot; drücken</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Creditore</source>
        <translation>Gläubiger</translation>
    </message>
    <message>
        <source>N. Atto</source>
        <translation>Nr. Akt</translation>
    </message>
    <message>
        <source>Tipo Atto</source>
        <translation>Art des Akts</translation>
    </message>
    <message>
        <source>Data Atto</source>
        <translation>Datum Akt</translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Visualizza tutti</source>
        <translation>Alle anzeigen</translation>
    </message>
    <message>
        <source>Impegni</source>
        <translation>Zweckbindungen</translation>
    </message>
    <message>
        <source> Dati della impegno</source>
        <translation> Daten der Zweckbindung</translation>
    </message>
    <message>
        <source>Liquidazioni Collegate</source>
        <translation>Verbundene Liquidierungen</translation>
    </message>
    <message>
        <source> Dati della liquidazione</source>
        <translation> Daten der Liquidierung</translation>
    </message>
    <message>
        <source>Mandati Collegati</source>
        <translation>Verbundene Zahlungsanweisungen</translation>
    </message>
    <message>
        <source>Debitore</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>Accertamenti</source>
        <translation>Feststellungen</translation>
    </message>
    <message>
        <source> Dati dell&apos;accertamento</source>
        <translation> Daten der Feststellung</translation>
    </message>
    <message>
        <source>Reversali Collegate</source>
        <translation>Verbundene Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Html</source>
        <translation>Html</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Testo</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Castelletto</source>
        <translation>Kapitelübersicht</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormConfermaGen</name>
    <message>
        <source>Da tutti i movimenti scelti verranno generati dei Mandati con il seguente oggetto.</source>
        <translation>Aus allen gewählten Bewegungen werden Zahlungsanordnungen mit folgendem Gegenstand erzeugt.</translation>
    </message>
    <message>
        <source>Da tutti i movimenti scelti verranno generati Reversali con il seguente oggetto.</source>
        <translation>Aus allen gewählten Bewegungen werden Einnahmeanordnungen mit folgendem Gegenstand erzeugt.</translation>
    </message>
    <message>
        <source>Da tutti i movimenti scelti verranno generati dei mandati con il seguente oggetto.</source>
        <translation>Aus allen gewählten Bewegungen werden Zahlungsanordnungen mit folgendem Gegenstand erzeugt.</translation>
    </message>
    <message>
        <source>Se nessun oggetto viene specificato,verrà inserito quello dell&apos;Accertamento.</source>
        <translation>Wird kein Gegenstand angegeben, wird der der Feststellung eingesetzt.</translation>
    </message>
    <message>
        <source>Se nessun oggetto viene specificato, verrà inserito quello presente nei dati</source>
        <translation>Wird kein Gegenstand angegeben, wird der aus den Daten eingesetzt</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Bollo</source>
        <translation>Stempel</translation>
    </message>
    <message>
        <source>Destinazione</source>
        <translation>Zweckbestimmung</translation>
    </message>
    <message>
        <source>Cancella destinazione</source>
        <translation>Zweckbestimmung löschen</translation>
    </message>
    <message>
        <source>Annulla Generazione</source>
        <translation>Erzeugung abbrechen</translation>
    </message>
    <message>
        <source>Genera Movimenti</source>
        <translation>Bewegungen erzeugen</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormDlgAllegPag</name>
    <message>
        <source>Modifica allegati ai pagamenti</source>
        <translation>Zahlungsanlagen ändern</translation>
    </message>
    <message>
        <source>Allegati</source>
        <translation>Anlagen</translation>
    </message>
    <message>
        <source>Cancella destinazione associata</source>
        <translation>Zugeordnete Zweckbestimmung löschen</translation>
    </message>
    <message>
        <source>Utilizzo somme impignorabili</source>
        <translation>Verwendung unpfändbarer Beträge</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormDlgBECImp</name>
    <message>
        <source>Buoni economali collegati all&apos;impegno</source>
        <translation>Mit der Zweckbindung verbundene Ökonomatsbelege</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Totale</source>
        <translation>Summe</translation>
    </message>
    <message>
        <source>Html</source>
        <translation>Html</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Testo</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormDlgCodVers</name>
    <message>
        <source>Modifica codice di versamento</source>
        <translation>Einzahlungscode ändern</translation>
    </message>
    <message>
        <source>Codice Versamento</source>
        <translation>Einzahlungscode</translation>
    </message>
    <message>
        <source>Cancella codice associato</source>
        <translation>Zugeordneten Code löschen</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormDlgCup</name>
    <message>
        <source>Modifica codice unico progetto\codice identificativo gara</source>
        <translation>Einheitlichen Projektcode\Ausschreibungskennung ändern</translation>
    </message>
    <message>
        <source>CUP</source>
        <translation>CUP</translation>
    </message>
    <message>
        <source>CIG</source>
        <translation>CIG</translation>
    </message>
    <message>
        <source>Cancella codice associato</source>
        <translation>Zugeordneten Code löschen</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormDlgData</name>
    <message>
        <source>Data di Scadenza</source>
        <translation>Fälligkeitsdatum</translation>
    </message>
    <message>
        <source> Data Scadenza </source>
        <translation> Fälligkeitsdatum </translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormDlgDelDettImpPlur</name>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancella dettaglio impegni pluriennali</source>
        <translation>Detail der mehrjährigen Zweckbindungen löschen</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormDlgDestUso</name>
    <message>
        <source>Modifica destinazione d&apos;uso </source>
        <translation>Verwendungszweck ändern </translation>
    </message>
    <message>
        <source>Capitolo di entrata</source>
        <translation>Einnahmekapitel</translation>
    </message>
    <message>
        <source>Capitolo di spesa</source>
        <translation>Ausgabekapitel</translation>
    </message>
    <message>
        <source>Destinazione</source>
        <translation>Zweckbestimmung</translation>
    </message>
    <message>
        <source>Cap.\Art.</source>
        <translation>Kap.\Art.</translation>
    </message>
    <message>
        <source>Cancella destinazione associata</source>
        <translation>Zugeordnete Zweckbestimmung löschen</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormDlgDett</name>
    <message>
        <source> Dettaglio Ordine </source>
        <translation> Bestellposition </translation>
    </message>
    <message>
        <source>Quantita&apos;</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Imp. Unitario</source>
        <translation>Stückpreis</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Descr.</source>
        <translation>Beschr.</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormDlgDettManRit</name>
    <message>
        <source> Dati della ritenuta</source>
        <translation> Daten des Einbehalts</translation>
    </message>
    <message>
        <source>Cod. Ritenuta</source>
        <translation>Einbehaltscode</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Assoggettabile a ritenuta</source>
        <translation>Einbehaltspflichtig</translation>
    </message>
    <message>
        <source>Applicata a ritenuta</source>
        <translation>Angewandter Einbehalt</translation>
    </message>
    <message>
        <source>Calcolo I.N.P.S.</source>
        <translation>Berechnung I.N.P.S.</translation>
    </message>
    <message>
        <source>Addizionale Regionale</source>
        <translation>Regionaler Zuschlag</translation>
    </message>
    <message>
        <source>Addizionale Provinciale</source>
        <translation>Provinzialer Zuschlag</translation>
    </message>
    <message>
        <source>Addizionale Comunale</source>
        <translation>Gemeindezuschlag</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Gestione Spese</source>
        <translation>Ausgabenverwaltung</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen?</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormDlgDettOrd</name>
    <message>
        <source> Dati Ordine </source>
        <translation> Bestelldaten </translation>
    </message>
    <message>
        <source>N°</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Eser.</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Descr.</source>
        <translation>Beschr.</translation>
    </message>
    <message>
        <source>Importo Totale Ordine :</source>
        <translation>Gesamtbetrag der Bestellung :</translation>
    </message>
    <message>
        <source> Dettagli Ordine </source>
        <translation> Bestellpositionen </translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancella Imputazione</source>
        <translation>Zuordnung löschen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Ordine</source>
        <translation>Bestellung</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
    <message>
        <source>Bisogna inserire tutti i campi obbligatori e almeno un dettaglio</source>
        <translation>Alle Pflichtfelder und mindestens eine Position müssen eingegeben werden</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormDlgImpBEc</name>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Aiuto</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Nuova ricerca</source>
        <translation>Neue Suche</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source> Ricerca Impegni</source>
        <translation> Suche Zweckbindungen</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>N°</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Cap.</source>
        <translation>Kap.</translation>
    </message>
    <message>
        <source>N° Atto</source>
        <translation>Nr. Akt</translation>
    </message>
    <message>
        <source>C.d.R.</source>
        <translation>Verantw.-Z.</translation>
    </message>
    <message>
        <source>Testata Impegno</source>
        <translation>Kopf der Zweckbindung</translation>
    </message>
    <message>
        <source>Eser.</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Ogg.</source>
        <translation>Gegenst.</translation>
    </message>
    <message>
        <source>Codice Gestionale</source>
        <translation>Verwaltungscode</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Atto con data esecutivita&apos; avvalorata</source>
        <translation>Akt mit eingetragenem Vollstreckbarkeitsdatum</translation>
    </message>
    <message>
        <source> Descrizione</source>
        <translation> Beschreibung</translation>
    </message>
    <message>
        <source>Data Inizio</source>
        <translation>Anfangsdatum</translation>
    </message>
    <message>
        <source>Data Fine</source>
        <translation>Enddatum</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Gestione Spese</source>
        <translation>Ausgabenverwaltung</translation>
    </message>
    <message>
        <source>Sicuri di voler procedere?</source>
        <translation>Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Attenzione data di lavoro non congruente con gli impegni già esistenti</source>
        <translation>Achtung: Arbeitsdatum passt nicht zu den bestehenden Zweckbindungen</translation>
    </message>
    <message>
        <source>Campi obbligatori non inseriti o errati</source>
        <translation>Pflichtfelder fehlen oder sind fehlerhaft</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormDlgImpPlur</name>
    <message>
        <source> Dati dell&apos; imputazione</source>
        <translation> Daten der Zuordnung</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>C.d.C.</source>
        <translation>K.-St.</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Calcolatrice</source>
        <translation>Taschenrechner</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Gestione Imputazioni</source>
        <translation>Verwaltung der Zuordnungen</translation>
    </message>
    <message>
        <source>Gestione dettaglio - </source>
        <translation>Verwaltung des Details - </translation>
    </message>
    <message>
        <source>Attenzione. Dati obbligatori non inseriti o errati</source>
        <translation>Achtung. Pflichtangaben fehlen oder sind falsch</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormDlgMandSostitutivo</name>
    <message>
        <source>Mandato N°</source>
        <translation>Zahlungsanordnung Nr.</translation>
    </message>
    <message>
        <source>ANNULLATO</source>
        <translation>ANNULLIERT</translation>
    </message>
    <message>
        <source>CREDITORI</source>
        <translation>GLÄUBIGER</translation>
    </message>
    <message>
        <source>MANDATI SOSTITUTIVI</source>
        <translation>ERSETZENDE ZAHLUNGSANORDNUNGEN</translation>
    </message>
    <message>
        <source>Gestione Mandati</source>
        <translation>Verwaltung der Zahlungsanordnungen</translation>
    </message>
    <message>
        <source>Nessun mandato selezionato</source>
        <translation>Keine Zahlungsanordnung ausgewählt</translation>
    </message>
    <message>
        <source>E&apos; necessario scegliere un madato da associare.</source>
        <translation>Es muss eine zuzuordnende Zahlungsanordnung gewählt werden.</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormDlgTestImpPlur</name>
    <message>
        <source> Dati dell&apos; Impegno Pluriennale</source>
        <translation> Daten der mehrjährigen Zweckbindung</translation>
    </message>
    <message>
        <source>N° Rif.</source>
        <translation>Bezugsnr.</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Primo numero di riferimento libero</source>
        <translation>Erste freie Bezugsnummer</translation>
    </message>
    <message>
        <source>Data cessazione</source>
        <translation>Enddatum</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Atto con data esecutivita&apos; avvalorata</source>
        <translation>Akt mit eingetragenem Vollstreckbarkeitsdatum</translation>
    </message>
    <message>
        <source>C.d.R.</source>
        <translation>Verantw.-Z.</translation>
    </message>
    <message>
        <source>Resp.</source>
        <translation>Verantw.</translation>
    </message>
    <message>
        <source>Cap.</source>
        <translation>Kap.</translation>
    </message>
    <message>
        <source>U.E.B.</source>
        <translation>G.H.E.</translation>
    </message>
    <message>
        <source>Voce Econ.</source>
        <translation>Wirtsch. Posten</translation>
    </message>
    <message>
        <source>Cod. Gest.</source>
        <translation>Verw.-Code</translation>
    </message>
    <message>
        <source>Ogg.</source>
        <translation>Gegenst.</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Gestione Imputazioni</source>
        <translation>Verwaltung der Zuordnungen</translation>
    </message>
    <message>
        <source>Attenzione. Dati obbligatori non inseriti o errati</source>
        <translation>Achtung. Pflichtangaben fehlen oder sind falsch</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormGeneraImpegniPlur</name>
    <message>
        <source>Movimenti gestione pluriennale</source>
        <translation>Bewegungen der mehrjährigen Verwaltung</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Seleziona tutti</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Associa Capitoli</source>
        <translation>Kapitel zuordnen</translation>
    </message>
    <message>
        <source>Genera Impegni</source>
        <translation>Zweckbindungen erzeugen</translation>
    </message>
    <message>
        <source> Dati del movimento</source>
        <translation> Daten der Bewegung</translation>
    </message>
    <message>
        <source>Num Rif.</source>
        <translation>Bezugsnr.</translation>
    </message>
    <message>
        <source>Data cessazione</source>
        <translation>Enddatum</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Cap./Art.</source>
        <translation>Kap./Art.</translation>
    </message>
    <message>
        <source>C. di R.</source>
        <translation>Verantw.-Z.</translation>
    </message>
    <message>
        <source>Ueb</source>
        <translation>G.H.E.</translation>
    </message>
    <message>
        <source>Voce Economica</source>
        <translation>Wirtschaftlicher Posten</translation>
    </message>
    <message>
        <source>Resp.</source>
        <translation>Verantw.</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Impegni Generati</source>
        <translation>Erzeugte Zweckbindungen</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Dati del Capitolo</source>
        <translation>Daten des Kapitels</translation>
    </message>
    <message>
        <source>Capitolo/Art</source>
        <translation>Kapitel/Art.</translation>
    </message>
    <message>
        <source>Centro di Resp.</source>
        <translation>Verantwortungsstelle</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>I&amp;nformazioni</source>
        <translation>I&amp;nformationen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&lt; &amp;Indietro</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Avanti &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
    <message>
        <source>&amp;Fine</source>
        <translation>&amp;Fertig</translation>
    </message>
    <message>
        <source>Generazione impegni da gestione pluriennale</source>
        <translation>Erzeugung der Zweckbindungen aus der mehrjährigen Verwaltung</translation>
    </message>
    <message>
        <source>Passo - </source>
        <translation>Schritt - </translation>
    </message>
    <message>
        <source>Non sono state selezionati movimenti</source>
        <translation>Es wurden keine Bewegungen ausgewählt</translation>
    </message>
    <message>
        <source>Non sono stati selezionati movimenti</source>
        <translation>Es wurden keine Bewegungen ausgewählt</translation>
    </message>
    <message>
        <source>Verranno generati gli impegni solo per i movimenti contrassegnati in verde.Procedere?</source>
        <translation>Es werden nur für die grün markierten Bewegungen Zweckbindungen erzeugt. Fortfahren?</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormGestPlur</name>
    <message>
        <source>Impegni Pluriennali</source>
        <translation>Mehrjährige Zweckbindungen</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source>Gestione Spese</source>
        <translation>Ausgabenverwaltung</translation>
    </message>
    <message>
        <source>Sicuro di voler abbandonare ?</source>
        <translation>Wirklich abbrechen?</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Gestione Impegni</source>
        <translation>Verwaltung der Zweckbindungen</translation>
    </message>
    <message>
        <source>Nessun impegno selezionato</source>
        <translation>Keine Zweckbindung ausgewählt</translation>
    </message>
    <message>
        <source>Visualizza</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Ricerche</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Nota : Per terminare l&apos;inserimento ciclico basta premere </source>
        <translation>Hinweis : Um die fortlaufende Erfassung zu beenden, drücken Sie </translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Movimento</source>
        <translation>Bewegung</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>|&lt;</source>
        <translation>|&lt;</translation>
    </message>
    <message>
        <source>Primo</source>
        <translation>Erster</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>Precedente</source>
        <translation>Vorheriger</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>Successivo</source>
        <translation>Nächster</translation>
    </message>
    <message>
        <source>&gt;|</source>
        <translation>&gt;|</translation>
    </message>
    <message>
        <source>Ultimo</source>
        <translation>Letzter</translation>
    </message>
    <message>
        <source>Genera Impegni</source>
        <translation>Zweckbindungen erzeugen</translation>
    </message>
    <message>
        <source>Aiuto</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Nuovo</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Impegno</source>
        <translation>&amp;Zweckbindung</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Gestione</source>
        <translation>&amp;Verwaltung</translation>
    </message>
    <message>
        <source>&amp;Trova</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Inserisci</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Ändern</translation>
    </message>
    <message>
        <source>&amp;Cancella</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Abbandona</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>Utilita&apos;</source>
        <translation>Hilfsmittel</translation>
    </message>
    <message>
        <source>Inserimento ciclico</source>
        <translation>Fortlaufende Erfassung</translation>
    </message>
    <message>
        <source>Eser :</source>
        <translation>Jahr :</translation>
    </message>
    <message>
        <source>Visualizza tutti gli Esercizi</source>
        <translation>Alle Haushaltsjahre anzeigen</translation>
    </message>
    <message>
        <source>Capitolo/Articolo</source>
        <translation>Kapitel/Artikel</translation>
    </message>
    <message>
        <source>Digitare il valore da ricercare e premere &quot;Applica Ricerca&quot;</source>
        <translation>Den Suchwert eingeben und &quot;Suche anwenden&quot; drücken</translation>
    </message>
    <message>
        <source>N° Rif.</source>
        <translation>Bezugsnr.</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Resp.</source>
        <translation>Verantw.</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Visualizza tutti</source>
        <translation>Alle anzeigen</translation>
    </message>
    <message>
        <source>Html</source>
        <translation>Html</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Testo</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Eser.</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Data cessazione</source>
        <translation>Enddatum</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Ogg.</source>
        <translation>Gegenst.</translation>
    </message>
    <message>
        <source>C.d.R.</source>
        <translation>Verantw.-Z.</translation>
    </message>
    <message>
        <source>U.E.B.</source>
        <translation>G.H.E.</translation>
    </message>
    <message>
        <source>Voce Econ.</source>
        <translation>Wirtsch. Posten</translation>
    </message>
    <message>
        <source>Cod. Gest.</source>
        <translation>Verw.-Code</translation>
    </message>
    <message>
        <source>Cap.</source>
        <translation>Kap.</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Impegno Generato</source>
        <translation>Erzeugte Zweckbindung</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Imputazioni</source>
        <translation>Zuordnungen</translation>
    </message>
    <message>
        <source>Centri</source>
        <translation>Stellen</translation>
    </message>
    <message>
        <source> Dati del dettaglio </source>
        <translation> Daten des Details </translation>
    </message>
    <message>
        <source>Creditore</source>
        <translation>Gläubiger</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Visualizza le modalità di pagamento del creditore</source>
        <translation>Die Zahlungsarten des Gläubigers anzeigen</translation>
    </message>
    <message>
        <source>Denominazione</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>C.d.C.</source>
        <translation>K.-St.</translation>
    </message>
    <message>
        <source>Nessuna imputazione presente</source>
        <translation>Keine Zuordnung vorhanden</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Menù Gestione</source>
        <translation>Verwaltungsmenü</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Tabelle Collegate</source>
        <translation>Verbundene Tabellen</translation>
    </message>
    <message>
        <source>Anagr. Creditori</source>
        <translation>Gläubigerregister</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Capitolo</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Articolo</source>
        <translation>Artikel</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormGestSpesa</name>
    <message>
        <source>Nota : Per terminare l&apos;inserimento ciclico basta premere </source>
        <translation>Hinweis : Um die fortlaufende Erfassung zu beenden, drücken Sie </translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Gestione Spese</source>
        <translation>Ausgabenverwaltung</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
    <message>
        <source>Gestione Impegni</source>
        <translation>Verwaltung der Verpflichtungen</translation>
    </message>
    <message>
        <source>Nessun impegno selezionato</source>
        <translation>Keine Verpflichtung ausgewählt</translation>
    </message>
    <message>
        <source>Gestione Liquidazioni</source>
        <translation>Verwaltung der Liquidationen</translation>
    </message>
    <message>
        <source>Nessuna liquidazione selezionata</source>
        <translation>Keine Liquidation ausgewählt</translation>
    </message>
    <message>
        <source>Gestione Mandati</source>
        <translation>Verwaltung der Zahlungsanordnungen</translation>
    </message>
    <message>
        <source>Nessun mandato selezionato</source>
        <translation>Keine Zahlungsanordnung ausgewählt</translation>
    </message>
    <message>
        <source>Nessun Dettaglio di mandato selezionato</source>
        <translation>Keine Position der Zahlungsanordnung ausgewählt</translation>
    </message>
    <message>
        <source>Cancellando l`ultimo dettaglio sara` cancellata l`intera liquidazione. Continuare ? </source>
        <translation>Mit der letzten Position wird die ganze Liquidation gelöscht. Fortfahren ? </translation>
    </message>
    <message>
        <source>Gestione Spesa</source>
        <translation>Ausgabenverwaltung</translation>
    </message>
    <message>
        <source>Cancellazione con Compattazione automatica</source>
        <translation>Löschen mit automatischer Verdichtung</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source>Sicuro di voler abbandonare ?</source>
        <translation>Wirklich verlassen ?</translation>
    </message>
    <message>
        <source>Funzioni Speciali</source>
        <translation>Sonderfunktionen</translation>
    </message>
    <message>
        <source>residui al 31/12/</source>
        <translation>Reste zum 31.12.</translation>
    </message>
    <message>
        <source>esercizio di competenza</source>
        <translation>laufendes Haushaltsjahr</translation>
    </message>
    <message>
        <source>su residui</source>
        <translation>auf Resten</translation>
    </message>
    <message>
        <source>su pluriennale</source>
        <translation>mehrjährig</translation>
    </message>
    <message>
        <source>Visualizza</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Ricerche</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Prima Nota</source>
        <translation>Buchungen</translation>
    </message>
    <message>
        <source>L&apos;anno della data di lavoro è maggiore di quello dell&apos;impegno che si vuole inserire.</source>
        <translation>Das Jahr des Arbeitsdatums ist größer als das der Zweckbindung, die erfasst werden soll.</translation>
    </message>
    <message>
        <source>Autocomposizione Impegno</source>
        <translation>Assistent Zweckbindung</translation>
    </message>
    <message>
        <source>Autocomposizione Liquidazione</source>
        <translation>Assistent Liquidierung</translation>
    </message>
    <message>
        <source>Autocomposizione Mandato</source>
        <translation>Assistent Zahlungsanweisung</translation>
    </message>
    <message>
        <source>Cap: E - </source>
        <translation>Kap: E - </translation>
    </message>
    <message>
        <source>Dest : </source>
        <translation>Zweck : </translation>
    </message>
    <message>
        <source> Dati dell&apos;impegno reimputato dal n° </source>
        <translation> Daten der Zweckbindung, neu zugeordnet von Nr. </translation>
    </message>
    <message>
        <source> Dati dell&apos;impegno </source>
        <translation> Daten der Zweckbindung </translation>
    </message>
    <message>
        <source>Elenco Mandati Sostitutivi</source>
        <translation>Liste der Ersatzanweisungen</translation>
    </message>
    <message>
        <source>Gestione Mandato Sostitutivo</source>
        <translation>Ersatzanweisung verwalten</translation>
    </message>
    <message>
        <source>sostitutivo del mand. n° </source>
        <translation>ersetzt Anw. Nr. </translation>
    </message>
    <message>
        <source>Mandato ANNULLATO</source>
        <translation>Anweisung ANNULLIERT</translation>
    </message>
    <message>
        <source>Mandato da reversale di ritenuta </source>
        <translation>Anweisung aus Einbehaltseinnahme </translation>
    </message>
    <message>
        <source>Mandato </source>
        <translation>Anweisung </translation>
    </message>
    <message>
        <source>Mandato</source>
        <translation>Anweisung</translation>
    </message>
    <message>
        <source>Percentuale</source>
        <translation>Prozentsatz</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>SPESA A CALCOLO</source>
        <translation>BERECHNETE AUSGABE</translation>
    </message>
    <message>
        <source>AUTOMATICO</source>
        <translation>AUTOMATISCH</translation>
    </message>
    <message>
        <source>Cessione di Credito</source>
        <translation>Forderungsabtretung</translation>
    </message>
    <message>
        <source>Storno su Competenza - </source>
        <translation>Storno auf Kompetenz - </translation>
    </message>
    <message>
        <source>Storno su Residuo - </source>
        <translation>Storno auf Rest - </translation>
    </message>
    <message>
        <source>Dettagli ritenute da fatture</source>
        <translation>Einbehalte aus Rechnungen</translation>
    </message>
    <message>
        <source>Dettagli ritenute manuali</source>
        <translation>Manuelle Einbehalte</translation>
    </message>
    <message>
        <source> di </source>
        <translation> von </translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Stampa personalizzata</source>
        <translation>Eigener Druck</translation>
    </message>
    <message>
        <source>Stampa standard</source>
        <translation>Standarddruck</translation>
    </message>
    <message>
        <source>Modifica Report</source>
        <translation>Bericht bearbeiten</translation>
    </message>
    <message>
        <source>Movimento</source>
        <translation>Bewegung</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>|&lt;</source>
        <translation>|&lt;</translation>
    </message>
    <message>
        <source>Primo</source>
        <translation>Erster</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>Precedente</source>
        <translation>Vorheriger</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>Successivo</source>
        <translation>Nächster</translation>
    </message>
    <message>
        <source>&gt;|</source>
        <translation>&gt;|</translation>
    </message>
    <message>
        <source>Ultimo</source>
        <translation>Letzter</translation>
    </message>
    <message>
        <source>Genera Liquidazione</source>
        <translation>Liquidierung erzeugen</translation>
    </message>
    <message>
        <source>Genera Mandato</source>
        <translation>Anweisung erzeugen</translation>
    </message>
    <message>
        <source>Economica</source>
        <translation>Wirtschaftlich</translation>
    </message>
    <message>
        <source>Filtra</source>
        <translation>Filtern</translation>
    </message>
    <message>
        <source>Filtra movimenti per dettaglio</source>
        <translation>Bewegungen nach Detail filtern</translation>
    </message>
    <message>
        <source>Aiuto</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Nuovo</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Impegno</source>
        <translation>&amp;Zweckbindung</translation>
    </message>
    <message>
        <source>&amp;Liquidazione</source>
        <translation>&amp;Liquidierung</translation>
    </message>
    <message>
        <source>&amp;Mandato</source>
        <translation>&amp;Anweisung</translation>
    </message>
    <message>
        <source>Fattura</source>
        <translation>Rechnung</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Gestione</source>
        <translation>&amp;Verwaltung</translation>
    </message>
    <message>
        <source>&amp;Trova</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Inserisci</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>Ä&amp;ndern</translation>
    </message>
    <message>
        <source>&amp;Cancella</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Abbandona</source>
        <translation>&amp;Verlassen</translation>
    </message>
    <message>
        <source>C&amp;onferma</source>
        <translation>&amp;Bestätigen</translation>
    </message>
    <message>
        <source>&amp;Visualizza tutti</source>
        <translation>&amp;Alle anzeigen</translation>
    </message>
    <message>
        <source>Utilita&apos;</source>
        <translation>Hilfsmittel</translation>
    </message>
    <message>
        <source>Inserimento ciclico</source>
        <translation>Fortlaufende Erfassung</translation>
    </message>
    <message>
        <source>Gestione Spesa anno :</source>
        <translation>Ausgabenverwaltung Jahr :</translation>
    </message>
    <message>
        <source>Gestione Residui</source>
        <translation>Restverwaltung</translation>
    </message>
    <message>
        <source>Capitoli</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Capitolo/Articolo</source>
        <translation>Kapitel/Artikel</translation>
    </message>
    <message>
        <source>Castelletto</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Visualizza tutti i capitoli</source>
        <translation>Alle Kapitel anzeigen</translation>
    </message>
    <message>
        <source>Responsabili</source>
        <translation>Verantwortliche</translation>
    </message>
    <message>
        <source>Digitare il valore da ricercare e premere &quot;Applica Ricerca&quot;</source>
        <translation>Den Suchwert eingeben und &quot;Suche anwenden&quot; drücken</translation>
    </message>
    <message>
        <source>N°</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Atto N°</source>
        <translation>Akt Nr.</translation>
    </message>
    <message>
        <source>del</source>
        <translation>vom</translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Html</source>
        <translation>Html</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Testo</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>C.d.R.</source>
        <translation>Verantw.-Zentrum</translation>
    </message>
    <message>
        <source>Capitolo</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Articolo</source>
        <translation>Artikel</translation>
    </message>
    <message>
        <source>Residuo</source>
        <translation>Rest</translation>
    </message>
    <message>
        <source>Variazione</source>
        <translation>Änderung</translation>
    </message>
    <message>
        <source>Storna</source>
        <translation>Stornieren</translation>
    </message>
    <message>
        <source>Dati di Bilancio</source>
        <translation>Haushaltsdaten</translation>
    </message>
    <message>
        <source>U.E.B.</source>
        <translation>G.H.E.</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Funzione</source>
        <translation>Funktion</translation>
    </message>
    <message>
        <source>Servizio</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <source>Intervento</source>
        <translation>Maßnahme</translation>
    </message>
    <message>
        <source>Voce Econ.</source>
        <translation>Wirtsch. Posten</translation>
    </message>
    <message>
        <source>Dati di Bilancio D.lgs 118</source>
        <translation>Haushaltsdaten GvD 118</translation>
    </message>
    <message>
        <source>U.E.B. 118</source>
        <translation>G.H.E. 118</translation>
    </message>
    <message>
        <source>Missione</source>
        <translation>Mission</translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Macroaggr</source>
        <translation>Makroaggr.</translation>
    </message>
    <message>
        <source>cod. P. Fin.</source>
        <translation>Code Fin.-Plan</translation>
    </message>
    <message>
        <source>Coperto da F.P.V.</source>
        <translation>Vom F.P.V. gedeckt</translation>
    </message>
    <message>
        <source>F.P.V.</source>
        <translation>M.Z.F.</translation>
    </message>
    <message>
        <source>Assestato di Cassa</source>
        <translation>Berichtigte Kasse</translation>
    </message>
    <message>
        <source>Totali sul Capitolo di P.E.G.</source>
        <translation>Summen des Kapitels des PEG</translation>
    </message>
    <message>
        <source>Stanziato</source>
        <translation>Veranschlagt</translation>
    </message>
    <message>
        <source>Var. Aumento</source>
        <translation>Änd. Erhöhung</translation>
    </message>
    <message>
        <source>Var. Diminuzione</source>
        <translation>Änd. Minderung</translation>
    </message>
    <message>
        <source>Stanz. Attuale</source>
        <translation>Aktueller Ansatz</translation>
    </message>
    <message>
        <source>Tot. già impegnato</source>
        <translation>Bereits zweckgebunden</translation>
    </message>
    <message>
        <source>Disp. ad impegnare</source>
        <translation>Frei zur Zweckbindung</translation>
    </message>
    <message>
        <source>Totali sull&apos; impegno corrente</source>
        <translation>Summen der aktuellen Zweckbindung</translation>
    </message>
    <message>
        <source>Imp. attuale</source>
        <translation>Aktuelle Zweckb.</translation>
    </message>
    <message>
        <source>Tot. impegni imputati</source>
        <translation>Summe zugeordnete Zweckb.</translation>
    </message>
    <message>
        <source>Tot. Buoni Ec. Imputati ------</source>
        <translation>Summe Ökonomatsbelege ------</translation>
    </message>
    <message>
        <source>Tot. Variazioni</source>
        <translation>Summe Änderungen</translation>
    </message>
    <message>
        <source>Disponibilita&apos; impegno</source>
        <translation>Verfügbarkeit Zweckbindung</translation>
    </message>
    <message>
        <source>Tot. mandati emessi</source>
        <translation>Summe ausgestellte Anw.</translation>
    </message>
    <message>
        <source>Tot. mand. da emettere</source>
        <translation>Summe auszustellende Anw.</translation>
    </message>
    <message>
        <source>Totali Spese Vincolate</source>
        <translation>Summen gebundene Ausgaben</translation>
    </message>
    <message>
        <source>Totale destinato su capitolo</source>
        <translation>Summe zweckbestimmt auf Kapitel</translation>
    </message>
    <message>
        <source>su accertamenti</source>
        <translation>auf Feststellungen</translation>
    </message>
    <message>
        <source>su reversali</source>
        <translation>auf Einnahmeanordnungen</translation>
    </message>
    <message>
        <source>su impegni</source>
        <translation>auf Zweckbindungen</translation>
    </message>
    <message>
        <source>su mandati</source>
        <translation>auf Anweisungen</translation>
    </message>
    <message>
        <source>Centro di Costo</source>
        <translation>Kostenstelle</translation>
    </message>
    <message>
        <source>Totale Assestato</source>
        <translation>Summe berichtigt</translation>
    </message>
    <message>
        <source>Totale Impegnato</source>
        <translation>Summe zweckgebunden</translation>
    </message>
    <message>
        <source>Disponibilità ad Impegnare</source>
        <translation>Frei zur Zweckbindung</translation>
    </message>
    <message>
        <source>Imputazioni</source>
        <translation>Zuordnungen</translation>
    </message>
    <message>
        <source>Nessuna imputazione presente</source>
        <translation>Keine Zuordnung vorhanden</translation>
    </message>
    <message>
        <source>Creditore</source>
        <translation>Gläubiger</translation>
    </message>
    <message>
        <source>Cod. Creditore</source>
        <translation>Gläubigercode</translation>
    </message>
    <message>
        <source>CUP</source>
        <translation>CUP</translation>
    </message>
    <message>
        <source>CIG</source>
        <translation>CIG</translation>
    </message>
    <message>
        <source>Inserisci Imputazione</source>
        <translation>Zuordnung einfügen</translation>
    </message>
    <message>
        <source>Modifica Imputazione</source>
        <translation>Zuordnung ändern</translation>
    </message>
    <message>
        <source>Cancella Imputazione</source>
        <translation>Zuordnung löschen</translation>
    </message>
    <message>
        <source>Pagamenti</source>
        <translation>Zahlungen</translation>
    </message>
    <message>
        <source>Visualizza le modalità di pagamento del creditore</source>
        <translation>Die Zahlungsarten des Gläubigers anzeigen</translation>
    </message>
    <message>
        <source>Variazioni</source>
        <translation>Änderungen</translation>
    </message>
    <message>
        <source>Nessuna variazione presente</source>
        <translation>Keine Änderung vorhanden</translation>
    </message>
    <message>
        <source>Ordini</source>
        <translation>Bestellungen</translation>
    </message>
    <message>
        <source>Da ordinare</source>
        <translation>Zu bestellen</translation>
    </message>
    <message>
        <source>Centri</source>
        <translation>Stellen</translation>
    </message>
    <message>
        <source>Dati della liquidazione</source>
        <translation>Daten der Liquidierung</translation>
    </message>
    <message>
        <source>Tot. già liquidato</source>
        <translation>Bereits liquidiert</translation>
    </message>
    <message>
        <source>Totali sulla liquidazione corrente</source>
        <translation>Summen der aktuellen Liquidierung</translation>
    </message>
    <message>
        <source>Liq. attuale</source>
        <translation>Aktuelle Liq.</translation>
    </message>
    <message>
        <source>Tot. liquidazioni imputate</source>
        <translation>Summe zugeordnete Liq.</translation>
    </message>
    <message>
        <source>Disponibilita&apos; liquidazioni</source>
        <translation>Verfügbarkeit Liquidierungen</translation>
    </message>
    <message>
        <source>Tot. impegni emessi</source>
        <translation>Summe ausgestellte Zweckb.</translation>
    </message>
    <message>
        <source>Tot. liq. da emettere</source>
        <translation>Summe auszustellende Liq.</translation>
    </message>
    <message>
        <source>Dati del mandato</source>
        <translation>Daten der Anweisung</translation>
    </message>
    <message>
        <source>Distinta N°</source>
        <translation>Liste Nr.</translation>
    </message>
    <message>
        <source>Stampato il</source>
        <translation>Gedruckt am</translation>
    </message>
    <message>
        <source>Annullato il</source>
        <translation>Annulliert am</translation>
    </message>
    <message>
        <source>Motivazione</source>
        <translation>Begründung</translation>
    </message>
    <message>
        <source>Sostitutivo</source>
        <translation>Ersatz</translation>
    </message>
    <message>
        <source>Bollo</source>
        <translation>Stempelsteuer</translation>
    </message>
    <message>
        <source>Tot. già mandato</source>
        <translation>Bereits angewiesen</translation>
    </message>
    <message>
        <source>Totali sul mandato corrente</source>
        <translation>Summen der aktuellen Anweisung</translation>
    </message>
    <message>
        <source>Mand. attuale</source>
        <translation>Aktuelle Anw.</translation>
    </message>
    <message>
        <source>Tot. mandati imputati</source>
        <translation>Summe zugeordnete Anw.</translation>
    </message>
    <message>
        <source>Tot. mandati stornati (-)</source>
        <translation>Summe stornierte Anw. (-)</translation>
    </message>
    <message>
        <source>Disponibilita&apos; mandato</source>
        <translation>Verfügbarkeit Anweisung</translation>
    </message>
    <message>
        <source>Tot. liquidazioni emesse</source>
        <translation>Summe ausgestellte Liq.</translation>
    </message>
    <message>
        <source>Dati aggiuntivi</source>
        <translation>Zusatzdaten</translation>
    </message>
    <message>
        <source>Cod. Spesa</source>
        <translation>Spesencode</translation>
    </message>
    <message>
        <source>Imputazione</source>
        <translation>Zuordnung</translation>
    </message>
    <message>
        <source>Pagamento</source>
        <translation>Zahlung</translation>
    </message>
    <message>
        <source>Ritenute</source>
        <translation>Einbehalte</translation>
    </message>
    <message>
        <source>Netto</source>
        <translation>Netto</translation>
    </message>
    <message>
        <source>Modalità di pagamento</source>
        <translation>Zahlungsart</translation>
    </message>
    <message>
        <source>Storni</source>
        <translation>Stornos</translation>
    </message>
    <message>
        <source>Nessuno storno presente</source>
        <translation>Kein Storno vorhanden</translation>
    </message>
    <message>
        <source>Inserisci Storno</source>
        <translation>Storno einfügen</translation>
    </message>
    <message>
        <source>Modifica Storno</source>
        <translation>Storno ändern</translation>
    </message>
    <message>
        <source>Cancella Storno</source>
        <translation>Storno löschen</translation>
    </message>
    <message>
        <source>Ritenute e Reversali collegate</source>
        <translation>Einbehalte und verknüpfte Einnahmeanordnungen</translation>
    </message>
    <message>
        <source>Menù Gestione</source>
        <translation>Menü Verwaltung</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>Annulla Mandato</source>
        <translation>Anweisung annullieren</translation>
    </message>
    <message>
        <source>Cancella e compatta</source>
        <translation>Löschen und verdichten</translation>
    </message>
    <message>
        <source>Annulla Stampa</source>
        <translation>Druck annullieren</translation>
    </message>
    <message>
        <source>Classificazioni</source>
        <translation>Klassifizierungen</translation>
    </message>
    <message>
        <source>Cambio Impegno</source>
        <translation>Zweckbindungswechsel</translation>
    </message>
    <message>
        <source>Tabelle Collegate</source>
        <translation>Verknüpfte Tabellen</translation>
    </message>
    <message>
        <source>Anagr. Creditori</source>
        <translation>Gläubigerregister</translation>
    </message>
    <message>
        <source>Impegni</source>
        <translation>Zweckbindungen</translation>
    </message>
    <message>
        <source>Gestione Impegni Collegati</source>
        <translation>Verknüpfte Zweckbindungen</translation>
    </message>
    <message>
        <source>Liquidazioni</source>
        <translation>Liquidierungen</translation>
    </message>
    <message>
        <source>Gestione Liquidazioni Collegate</source>
        <translation>Verknüpfte Liquidierungen</translation>
    </message>
    <message>
        <source>Mandati</source>
        <translation>Anweisungen</translation>
    </message>
    <message>
        <source>Gestione Mandati Collegati</source>
        <translation>Verknüpfte Anweisungen</translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Prenotati</source>
        <translation>Vorgemerkt</translation>
    </message>
    <message>
        <source>Annullati</source>
        <translation>Annulliert</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Denominazione</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>Impegnato</source>
        <translation>Zweckgebunden</translation>
    </message>
    <message>
        <source>Liq. da emettere</source>
        <translation>Auszust. Liq.</translation>
    </message>
    <message>
        <source>Mand. da emettere</source>
        <translation>Auszust. Anw.</translation>
    </message>
    <message>
        <source>Liquidato</source>
        <translation>Liquidiert</translation>
    </message>
    <message>
        <source>Nessun movimento selezionato</source>
        <translation>Keine Bewegung ausgewählt</translation>
    </message>
    <message>
        <source>Attenzione! La data di scadenza scelta è precedente alla data del mandato.</source>
        <translation>Achtung! Das gewählte Fälligkeitsdatum liegt vor dem Datum der Zahlungsanweisung.</translation>
    </message>
    <message>
        <source>Siete sicuri di voler continuare?</source>
        <translation>Wollen Sie wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Gestione Mandato Sotituito</source>
        <translation>Verwaltung der ersetzten Zahlungsanweisung</translation>
    </message>
    <message>
        <source>Confermi la generazione delle reversali?</source>
        <translation>Erzeugung der Einnahmeanordnungen bestätigen?</translation>
    </message>
    <message>
        <source>Sicuri di vole continuare?</source>
        <translation>Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Scad.</source>
        <translation>Fällig.</translation>
    </message>
    <message>
        <source>Imposta data scandenza</source>
        <translation>Fälligkeitsdatum setzen</translation>
    </message>
    <message>
        <source>cod. P. Fin.:</source>
        <translation>Code Fin.-Plan:</translation>
    </message>
    <message>
        <source>Modifica Piano Finanziario del dettaglio</source>
        <translation>Finanzplan des Details ändern</translation>
    </message>
    <message>
        <source>Cofog         :</source>
        <translation>Cofog         :</translation>
    </message>
    <message>
        <source> Cap/Art: </source>
        <translation> Kap./Art.: </translation>
    </message>
    <message>
        <source> - UEB:</source>
        <translation> - GHE:</translation>
    </message>
    <message>
        <source>Collegamento Fatture</source>
        <translation>Rechnungsverknüpfung</translation>
    </message>
    <message>
        <source>Non e&apos; stata selezionata alcuna fattura</source>
        <translation>Es wurde keine Rechnung ausgewählt</translation>
    </message>
    <message>
        <source>Visualizzazione XML</source>
        <translation>XML-Anzeige</translation>
    </message>
    <message>
        <source>Foglio di Stile non impostato nelle paramentrizzazioni</source>
        <translation>Stylesheet in den Einstellungen nicht festgelegt</translation>
    </message>
    <message>
        <source>Foglio di Stile non presente nel Path di rete specificato</source>
        <translation>Stylesheet im angegebenen Netzwerkpfad nicht vorhanden</translation>
    </message>
    <message>
        <source>Il file non è presente nel path di importazione.</source>
        <translation>Die Datei ist im Importpfad nicht vorhanden.</translation>
    </message>
    <message>
        <source>La fattura %1 non può essere mostrata: %2</source>
        <translation>Die Rechnung %1 kann nicht angezeigt werden: %2</translation>
    </message>
    <message>
        <source>I cdc Zorak del dettaglio corrente verranno duplicati su tutti i dettagli dell&apos;impegno con cdc non assegnato. Sicuri di volere continuare?</source>
        <translation>Die Zorak-Kostenstellen des aktuellen Details werden auf alle Details der Zweckbindung ohne zugewiesene Kostenstelle kopiert. Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Cod. Gest. :</source>
        <translation>Verw.-Code :</translation>
    </message>
    <message>
        <source>Modifica Codice Gestionale</source>
        <translation>Verwaltungskode ändern</translation>
    </message>
    <message>
        <source>Conto di Tesoreria      :</source>
        <translation>Schatzamtskonto      :</translation>
    </message>
    <message>
        <source>Mandato a copertura  :</source>
        <translation>Zahlungsauftrag zur Deckung  :</translation>
    </message>
    <message>
        <source>Allegati ai pagamenti:</source>
        <translation>Anlagen zu den Zahlungen:</translation>
    </message>
    <message>
        <source>Codice Versamento:</source>
        <translation>Einzahlungscode:</translation>
    </message>
    <message>
        <source>Dest.:</source>
        <translation>Zweck:</translation>
    </message>
    <message>
        <source>Visualizza l&apos;oggetto</source>
        <translation>Gegenstand anzeigen</translation>
    </message>
    <message>
        <source>Cambia</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cambia CIG\CUP</source>
        <translation>CIG\CUP ändern</translation>
    </message>
    <message>
        <source>Utilizzo somme impignorabili:</source>
        <translation>Verwendung unpfändbarer Beträge:</translation>
    </message>
    <message>
        <source>Genera Reversali</source>
        <translation>Einnahmeanordnungen erzeugen</translation>
    </message>
    <message>
        <source>Collega Reversale</source>
        <translation>Einnahmeanordnung verknüpfen</translation>
    </message>
    <message>
        <source>Collega reversale</source>
        <translation>Einnahmeanordnung verknüpfen</translation>
    </message>
    <message>
        <source>Scollega Reversale</source>
        <translation>Einnahmeanordnung lösen</translation>
    </message>
    <message>
        <source>Modifica spacchettamento per Centri</source>
        <translation>Aufteilung auf Kostenstellen ändern</translation>
    </message>
    <message>
        <source>Duplica</source>
        <translation>Duplizieren</translation>
    </message>
    <message>
        <source>Duplica Cdc Zorak sugli altri dettagli con cdc non assegnato</source>
        <translation>Zorak-Kostenstellen auf die übrigen Details ohne Kostenstelle kopieren</translation>
    </message>
    <message>
        <source>Modifica Cofog del dettaglio</source>
        <translation>Cofog des Details ändern</translation>
    </message>
    <message>
        <source>Ordine non specificato</source>
        <translation>Bestellung nicht angegeben</translation>
    </message>
    <message>
        <source>Cod.Fisc. </source>
        <translation>St.Nr. </translation>
    </message>
    <message>
        <source>Partita I.V.A. </source>
        <translation>MwSt.-Nr. </translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>Stampa standard o personalizzata dell&apos;ordine</source>
        <translation>Standard- oder benutzerdefinierter Druck der Bestellung</translation>
    </message>
    <message>
        <source>Scollega reversale</source>
        <translation>Einnahmeanordnung lösen</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Modifica Oggetto / Atto</source>
        <translation>Gegenstand / Akt ändern</translation>
    </message>
    <message>
        <source>Variazione Testata dell&apos;Impegno</source>
        <translation>Änderung des Kopfes der Zweckbindung</translation>
    </message>
    <message>
        <source>Visualizza Fattura XML</source>
        <translation>XML-Rechnung anzeigen</translation>
    </message>
    <message>
        <source>Corvan</source>
        <translation>Corvan</translation>
    </message>
    <message>
        <source>Zorak</source>
        <translation>Zorak</translation>
    </message>
    <message>
        <source> Cambio Capitolo</source>
        <translation> Kapitelwechsel</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormNewImp</name>
    <message>
        <source>Inserimento Mandato</source>
        <translation>Eingabe Zahlungsanordnung</translation>
    </message>
    <message>
        <source>Inserimento Impegno</source>
        <translation>Eingabe Zweckbindung</translation>
    </message>
    <message>
        <source> Tipologia Impegno </source>
        <translation> Art der Zweckbindung </translation>
    </message>
    <message>
        <source>Inserimento guidato per l&apos; impegno : Specificare la tipologia e andare avanti</source>
        <translation>Geführte Eingabe der Zweckbindung : die Art angeben und weitergehen</translation>
    </message>
    <message>
        <source>Impegno</source>
        <translation>Zweckbindung</translation>
    </message>
    <message>
        <source>Impegno con generazione automatica del mandato</source>
        <translation>Zweckbindung mit automatischer Erstellung der Zahlungsanordnung</translation>
    </message>
    <message>
        <source>Impegno con generazione automatica della liquidazione</source>
        <translation>Zweckbindung mit automatischer Erstellung der Liquidierung</translation>
    </message>
    <message>
        <source>Prenotazione d&apos; impegno</source>
        <translation>Vormerkung der Zweckbindung</translation>
    </message>
    <message>
        <source> Mandati </source>
        <translation> Zahlungsanordnungen </translation>
    </message>
    <message>
        <source>Inserimento guidato per la generazione di mandati : Specificare la tipologia e andare avanti</source>
        <translation>Geführte Erstellung von Zahlungsanordnungen : die Art angeben und weitergehen</translation>
    </message>
    <message>
        <source> Tipologia Mandato </source>
        <translation> Art der Zahlungsanordnung </translation>
    </message>
    <message>
        <source>Mandato da liquidazione esistente</source>
        <translation>Zahlungsanordnung aus bestehender Liquidierung</translation>
    </message>
    <message>
        <source>Mandato con generazione automatica dell&apos;impegno</source>
        <translation>Zahlungsanordnung mit automatischer Erstellung der Zweckbindung</translation>
    </message>
    <message>
        <source> Testata Mandato </source>
        <translation> Kopf der Zahlungsanordnung </translation>
    </message>
    <message>
        <source> Testata Impegno </source>
        <translation> Kopf der Zweckbindung </translation>
    </message>
    <message>
        <source>Eser.</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>N°</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Atto con data esecutivita&apos; avvalorata</source>
        <translation>Akt mit eingetragenem Vollstreckbarkeitsdatum</translation>
    </message>
    <message>
        <source>Ogg.</source>
        <translation>Gegenst.</translation>
    </message>
    <message>
        <source>Importo iniziale </source>
        <translation>Anfangsbetrag </translation>
    </message>
    <message>
        <source>Destinazione</source>
        <translation>Zweckbestimmung</translation>
    </message>
    <message>
        <source>Cap.\Art.</source>
        <translation>Kap.\Art.</translation>
    </message>
    <message>
        <source>Cancella destinazione</source>
        <translation>Zweckbestimmung löschen</translation>
    </message>
    <message>
        <source>Cod.Gestionale</source>
        <translation>Verwaltungscode</translation>
    </message>
    <message>
        <source> Descrizione</source>
        <translation> Beschreibung</translation>
    </message>
    <message>
        <source>Data Inizio</source>
        <translation>Beginndatum</translation>
    </message>
    <message>
        <source>Data Fine</source>
        <translation>Enddatum</translation>
    </message>
    <message>
        <source> Testata Liquidazione </source>
        <translation> Kopf der Liquidierung </translation>
    </message>
    <message>
        <source>  Liquidazione dell&apos; anno : </source>
        <translation>  Liquidierung des Jahres : </translation>
    </message>
    <message>
        <source>Centri di Responsabilita&apos;</source>
        <translation>Verantwortungszentren</translation>
    </message>
    <message>
        <source>Centro di Responsabilità</source>
        <translation>Verantwortungszentrum</translation>
    </message>
    <message>
        <source>Liquidazione</source>
        <translation>Liquidierung</translation>
    </message>
    <message>
        <source>non selezionata</source>
        <translation>nicht ausgewählt</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Num.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Cap.</source>
        <translation>Kap.</translation>
    </message>
    <message>
        <source>Art.</source>
        <translation>Art.</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Generazione Mandato</source>
        <translation>Erstellung Zahlungsanordnung</translation>
    </message>
    <message>
        <source>Generazione Liquidazione</source>
        <translation>Erstellung Liquidierung</translation>
    </message>
    <message>
        <source>Generazione impossibile : disponibilità non presente.</source>
        <translation>Erstellung unmöglich : keine Verfügbarkeit vorhanden.</translation>
    </message>
    <message>
        <source>Autocomposizione Mandati Passo - </source>
        <translation>Assistent Zahlungsanordnungen Schritt - </translation>
    </message>
    <message>
        <source>Autocomposizione Impegni Passo - </source>
        <translation>Assistent Zweckbindungen Schritt - </translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormNewLiq</name>
    <message>
        <source>Autocomposizione Liquidazioni Passo -  %1</source>
        <translation>Liquidationsassistent Schritt -  %1</translation>
    </message>
    <message>
        <source>Autocomposizione Liquidazioni</source>
        <translation>Liquidationsassistent</translation>
    </message>
    <message>
        <source>I&amp;nformazioni</source>
        <translation>I&amp;nformationen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&lt; &amp;Indietro</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Avanti &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
    <message>
        <source>&amp;Fine</source>
        <translation>&amp;Fertig</translation>
    </message>
    <message>
        <source>Inserimento Liquidazione</source>
        <translation>Eingabe Liquidation</translation>
    </message>
    <message>
        <source>Inserimento guidato per la liquidazione : Specificare la tipologia e andare avanti</source>
        <translation>Geführte Eingabe der Liquidation : die Art angeben und weitergehen</translation>
    </message>
    <message>
        <source> Tipologia Liquidazione </source>
        <translation> Art der Liquidation </translation>
    </message>
    <message>
        <source>Liquidazione da impegno esistente</source>
        <translation>Liquidation aus bestehender Verpflichtung</translation>
    </message>
    <message>
        <source>Liquidazione da impegno esistente con generazione mandato automatico</source>
        <translation>Liquidation aus bestehender Verpflichtung mit automatischer Zahlungsanordnung</translation>
    </message>
    <message>
        <source>  Impegno dell&apos; anno :</source>
        <translation>  Verpflichtung des Jahres :</translation>
    </message>
    <message>
        <source> Ricerca </source>
        <translation> Suche </translation>
    </message>
    <message>
        <source>Inserire i dati e premere &quot;Applica Ricerca&quot;</source>
        <translation>Die Daten eingeben und &quot;Suche anwenden&quot; drücken</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Resp.</source>
        <translation>Verantw.</translation>
    </message>
    <message>
        <source>Cap/Art.</source>
        <translation>Kap./Art.</translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Visualizza tutti</source>
        <translation>Alle anzeigen</translation>
    </message>
    <message>
        <source>Num.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>UEB</source>
        <translation>UEB</translation>
    </message>
    <message>
        <source>Cap.</source>
        <translation>Kap.</translation>
    </message>
    <message>
        <source>Art.</source>
        <translation>Art.</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Impegno N°</source>
        <translation>Verpflichtung Nr.</translation>
    </message>
    <message>
        <source>Oggetto:</source>
        <translation>Gegenstand:</translation>
    </message>
    <message>
        <source>Attenzione!</source>
        <translation>Achtung!</translation>
    </message>
    <message>
        <source>Si sta per inserire una liquidazione con la generazione automatica del mandato.</source>
        <translation>Es wird eine Liquidation mit automatischer Erstellung der Zahlungsanordnung eingegeben.</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFrameDettImp</name>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>C.d.R.</source>
        <translation>Verantw.-Z.</translation>
    </message>
    <message>
        <source>Resp.</source>
        <translation>Verantw.</translation>
    </message>
    <message>
        <source>C.d.C.</source>
        <translation>K.-St.</translation>
    </message>
    <message>
        <source>Calcolatrice</source>
        <translation>Taschenrechner</translation>
    </message>
    <message>
        <source>Dettagli</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Dettaglio del creditore</source>
        <translation>Detail des Gläubigers</translation>
    </message>
    <message>
        <source>Anagrafica</source>
        <translation>Stammdaten</translation>
    </message>
    <message>
        <source>Anagrafica creditori</source>
        <translation>Stammdaten der Gläubiger</translation>
    </message>
    <message>
        <source>Automatico</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Spesa a calcolo</source>
        <translation>Ausgabe nach Berechnung</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Inserimento Imputazione</source>
        <translation>Eingabe Zuordnung</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Modifica Imputazione</source>
        <translation>Zuordnung ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancella Imputazione</source>
        <translation>Zuordnung löschen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>- Imp. impegnato</source>
        <translation>- Zweckgeb. Betrag</translation>
    </message>
    <message>
        <source>- Da liquidare :</source>
        <translation>- Zu liquidieren :</translation>
    </message>
    <message>
        <source>- Da mandare :</source>
        <translation>- Anzuweisen :</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
    <message>
        <source>Attenzione : Campi obbligatori non inseriti o errati</source>
        <translation>Achtung : Pflichtfelder nicht eingegeben oder falsch</translation>
    </message>
    <message>
        <source>Anagrafica debitori</source>
        <translation>Schuldnerverzeichnis</translation>
    </message>
    <message>
        <source>Entrata a calcolo</source>
        <translation>Einnahme nach Berechnung</translation>
    </message>
    <message>
        <source>- Imp. Accertamento</source>
        <translation>- Betrag Feststellung</translation>
    </message>
    <message>
        <source>- Da riscuotere :</source>
        <translation>- Einzuheben :</translation>
    </message>
    <message>
        <source>Campi obbligatori non inseriti o errati</source>
        <translation>Pflichtfelder fehlen oder sind fehlerhaft</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFrameGenera</name>
    <message>
        <source>Fattura n° %1 del %2 - Importo in liquidazione: %3</source>
        <translation>Rechnung Nr. %1 vom %2 - Betrag in Liquidation: %3</translation>
    </message>
    <message>
        <source>Fattura n° %1 del %2 - Da mandare %3</source>
        <translation>Rechnung Nr. %1 vom %2 - Anzuweisen %3</translation>
    </message>
    <message>
        <source>Fattura n° %1 del %2 - Da liquidare %3</source>
        <translation>Rechnung Nr. %1 vom %2 - Zu liquidieren %3</translation>
    </message>
    <message>
        <source>%1 C.d.C. %2 Da Liquidare : %3</source>
        <translation>%1 Kst. %2 Zu liquidieren : %3</translation>
    </message>
    <message>
        <source>%1 C.d.C. %2 Liq. N° %3 ; Mand. N° %4 ; Data %5 ; Imp. Liq. : %6</source>
        <translation>%1 Kst. %2 Liq. Nr. %3 ; Anw. Nr. %4 ; Datum %5 ; Liq.-Betrag : %6</translation>
    </message>
    <message>
        <source>%1  Imp. Mand. : %2 C.d.C.(%3)</source>
        <translation>%1  Anw.-Betrag : %2 Kst.(%3)</translation>
    </message>
    <message>
        <source>%1  Imp. Liq. : %2 C.d.C.(%3)</source>
        <translation>%1  Liq.-Betrag : %2 Kst.(%3)</translation>
    </message>
    <message>
        <source>%1 ; Mand. N° %2; Data %3; Imp.Liq. : %4 C.d.C.(%5)</source>
        <translation>%1 ; Anw. Nr. %2; Datum %3; Liq.-Betrag : %4 Kst.(%5)</translation>
    </message>
    <message>
        <source>%1 ; C.d.C. (%2) Liq. N° %3 ; Mand. N° %4; Data %5; Imp.Liq. : %6 C.d.C.(%2)</source>
        <translation>%1 ; Kst. (%2) Liq. Nr. %3 ; Anw. Nr. %4; Datum %5; Liq.-Betrag : %6 Kst.(%2)</translation>
    </message>
    <message>
        <source>Gestione Spese</source>
        <translation>Ausgabenverwaltung</translation>
    </message>
    <message>
        <source>Attenzione!Il dettaglio scelto ha importo maggiore a 10.000,00€.</source>
        <translation>Achtung! Das gewählte Detail hat einen Betrag über 10.000,00€.</translation>
    </message>
    <message>
        <source>Attenzione!Più di un dettaglio di mandato ha importo maggiore a 10.000,00€.</source>
        <translation>Achtung! Mehr als ein Detail der Zahlungsanordnung hat einen Betrag über 10.000,00€.</translation>
    </message>
    <message>
        <source>Inserire data di generazione della liquidazione</source>
        <translation>Das Erstellungsdatum der Liquidation eingeben</translation>
    </message>
    <message>
        <source>Inserire data di generazione</source>
        <translation>Das Erstellungsdatum eingeben</translation>
    </message>
    <message>
        <source>Attenzione: data di lavoro differisce dalla data odierna. Procedere ugualmente?</source>
        <translation>Achtung: Arbeitsdatum weicht vom heutigen Datum ab. Trotzdem fortfahren?</translation>
    </message>
    <message>
        <source>Attenzione: la data di lavoro differisce dalla data odierna. Procedere ugualmente?</source>
        <translation>Achtung: das Arbeitsdatum weicht vom heutigen Datum ab. Trotzdem fortfahren?</translation>
    </message>
    <message>
        <source>Attenzione! Non è stato assegnato il codice gestionale al mandato.</source>
        <translation>Achtung! Der Zahlungsanordnung wurde kein Verwaltungskode zugewiesen.</translation>
    </message>
    <message>
        <source>Sicuri di voler continuare?</source>
        <translation>Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Attenzione : Campi obbligatori non inseriti o errati</source>
        <translation>Achtung : Pflichtfelder nicht eingegeben oder falsch</translation>
    </message>
    <message>
        <source>Attenzione! L&apos;importo della liquidazione è maggiore della disponibilità.</source>
        <translation>Achtung! Der Betrag der Liquidation ist höher als die Verfügbarkeit.</translation>
    </message>
    <message>
        <source>Attenzione! L&apos;importo specificato è maggiore della disponibilità</source>
        <translation>Achtung! Der angegebene Betrag ist höher als die Verfügbarkeit</translation>
    </message>
    <message>
        <source>Attenzione.Verranno sostituiti gli atti dei dettagli selezionati con quello corrente.Vuoi procedere?</source>
        <translation>Achtung. Die Akte der gewählten Details werden durch den aktuellen ersetzt. Fortfahren?</translation>
    </message>
    <message>
        <source>Attenzione.Verranno sostituiti gli oggetti dei dettagli selezionati con quello corrente.Vuoi procedere?</source>
        <translation>Achtung. Die Gegenstände der gewählten Details werden durch den aktuellen ersetzt. Fortfahren?</translation>
    </message>
    <message>
        <source> Dati della liquidazione </source>
        <translation> Daten der Liquidation </translation>
    </message>
    <message>
        <source> Dati dell&apos;impegno </source>
        <translation> Daten der Verpflichtung </translation>
    </message>
    <message>
        <source>Esercizio :</source>
        <translation>Haushaltsjahr :</translation>
    </message>
    <message>
        <source>Numero :</source>
        <translation>Nummer :</translation>
    </message>
    <message>
        <source>Data :</source>
        <translation>Datum :</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Importo :</source>
        <translation>Betrag :</translation>
    </message>
    <message>
        <source>Centro :</source>
        <translation>Zentrum :</translation>
    </message>
    <message>
        <source>Resp. :</source>
        <translation>Verantw. :</translation>
    </message>
    <message>
        <source>Capitolo :</source>
        <translation>Kapitel :</translation>
    </message>
    <message>
        <source>CREDITORI CON DISPONIBILITA&apos; A LIQUIDARE</source>
        <translation>GLÄUBIGER MIT ZU LIQUIDIERENDER VERFÜGBARKEIT</translation>
    </message>
    <message>
        <source>CREDITORI DA LIQUIDARE</source>
        <translation>ZU LIQUIDIERENDE GLÄUBIGER</translation>
    </message>
    <message>
        <source>Data generazione</source>
        <translation>Erstellungsdatum</translation>
    </message>
    <message>
        <source>Data generazione </source>
        <translation>Erstellungsdatum </translation>
    </message>
    <message>
        <source>Bollo</source>
        <translation>Stempel</translation>
    </message>
    <message>
        <source>Cod. Gest.</source>
        <translation>Verw.-Code</translation>
    </message>
    <message>
        <source>Modifica Codice Gestionale</source>
        <translation>Verwaltungskode ändern</translation>
    </message>
    <message>
        <source>Disp. Liquidare</source>
        <translation>Verf. zu liquidieren</translation>
    </message>
    <message>
        <source>Disp. impegnare</source>
        <translation>Verf. zu verpflichten</translation>
    </message>
    <message>
        <source>Tot. Liquidazioni</source>
        <translation>Summe Liquidationen</translation>
    </message>
    <message>
        <source>Tot. Mandati</source>
        <translation>Summe Zahlungsanordnungen</translation>
    </message>
    <message>
        <source>Genera Liquidazione e Mandati Unici</source>
        <translation>Einzige Liquidation und Zahlungsanordnungen erstellen</translation>
    </message>
    <message>
        <source>Genera Liquidazione Unica</source>
        <translation>Einzige Liquidation erstellen</translation>
    </message>
    <message>
        <source>Genera Liquidazione e Mandati Distinti</source>
        <translation>Getrennte Liquidationen und Zahlungsanordnungen erstellen</translation>
    </message>
    <message>
        <source>Genera Liquidazioni Distinte</source>
        <translation>Getrennte Liquidationen erstellen</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Genera mandato unico</source>
        <translation>Einzige Zahlungsanordnung erstellen</translation>
    </message>
    <message>
        <source>Genera liquidazione unica</source>
        <translation>Einzige Liquidation erstellen</translation>
    </message>
    <message>
        <source>Genera mandati distinti</source>
        <translation>Getrennte Zahlungsanordnungen erstellen</translation>
    </message>
    <message>
        <source>Genera liquidazioni distinte</source>
        <translation>Getrennte Liquidationen erstellen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Creditore da liquidare</source>
        <translation>Zu liquidierender Gläubiger</translation>
    </message>
    <message>
        <source> Creditore </source>
        <translation> Gläubiger </translation>
    </message>
    <message>
        <source>Creditore</source>
        <translation>Gläubiger</translation>
    </message>
    <message>
        <source>Dettagli</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Resp.</source>
        <translation>Verantw.</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Totale fatture in liquidazione</source>
        <translation>Summe Rechnungen in Liquidation</translation>
    </message>
    <message>
        <source>Tot. fatt.</source>
        <translation>Summe Rechn.</translation>
    </message>
    <message>
        <source>Totale fatture in liquidazione/mandato</source>
        <translation>Summe Rechnungen in Liquidation/Zahlungsanordnung</translation>
    </message>
    <message>
        <source>Duplica l&apos;atto su tutti i dettagli di liquidazione</source>
        <translation>Den Akt auf alle Liquidationsdetails übertragen</translation>
    </message>
    <message>
        <source>Duplica l&apos;oggetto su tutti i dettagli di liquidazione </source>
        <translation>Den Gegenstand auf alle Liquidationsdetails übertragen </translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Fattura da liquidare</source>
        <translation>Zu liquidierende Rechnung</translation>
    </message>
    <message>
        <source> Fattura da liquidare</source>
        <translation> Zu liquidierende Rechnung</translation>
    </message>
    <message>
        <source>N° Fattura</source>
        <translation>Rechnung Nr.</translation>
    </message>
    <message>
        <source>Fat. N° </source>
        <translation>Rechn. Nr. </translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Data </source>
        <translation>Datum </translation>
    </message>
    <message>
        <source>Protocollo N°</source>
        <translation>Protokoll Nr.</translation>
    </message>
    <message>
        <source>Prot. N° </source>
        <translation>Prot. Nr. </translation>
    </message>
    <message>
        <source>Data Scadenza</source>
        <translation>Fälligkeitsdatum</translation>
    </message>
    <message>
        <source>Data Scad.</source>
        <translation>Fälligkeit</translation>
    </message>
    <message>
        <source>Imp. Fattura</source>
        <translation>Rechnungsbetrag</translation>
    </message>
    <message>
        <source>Importo fattura</source>
        <translation>Rechnungsbetrag</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Importo da mandare</source>
        <translation>Anzuweisender Betrag</translation>
    </message>
    <message>
        <source>Importo da liquidare</source>
        <translation>Zu liquidierender Betrag</translation>
    </message>
    <message>
        <source>Importo in mandato</source>
        <translation>Betrag in Zahlungsanordnung</translation>
    </message>
    <message>
        <source>Importo in liquidazione</source>
        <translation>Betrag in Liquidation</translation>
    </message>
    <message>
        <source>Nessun dettaglio selezionato</source>
        <translation>Kein Detail gewählt</translation>
    </message>
    <message>
        <source>Gestione Mandati</source>
        <translation>Verwaltung der Zahlungsanordnungen</translation>
    </message>
    <message>
        <source>Gestione Liquidazioni</source>
        <translation>Verwaltung der Liquidationen</translation>
    </message>
    <message>
        <source>Fattura n° %1 Importo in liquidazione: %2</source>
        <translation>Rechnung Nr. %1 Betrag in Liquidation: %2</translation>
    </message>
    <message>
        <source>Fattura n° %1 - Da liquidare %2</source>
        <translation>Rechnung Nr. %1 - Zu liquidieren %2</translation>
    </message>
    <message>
        <source>%1 Imp. Rev. : %2</source>
        <translation>%1 Betr. Einh. : %2</translation>
    </message>
    <message>
        <source>%1 Rev.N° %2 Data %3 Imp. Rev. : %4</source>
        <translation>%1 Einh.Nr. %2 Datum %3 Betr. Einh. : %4</translation>
    </message>
    <message>
        <source>Inserire data di generazione della reversale</source>
        <translation>Das Erstellungsdatum des Einhebungsauftrags eingeben</translation>
    </message>
    <message>
        <source>Attenzione! Non è stato assegnato il codice gestionale alla reversale.</source>
        <translation>Achtung! Dem Einhebungsauftrag wurde kein Verwaltungskode zugewiesen.</translation>
    </message>
    <message>
        <source>Attenzione! L&apos;importo della reversale è maggiore della disponibilità dell&apos;accertamento.Ciò comporta una variazione in aumento sul debitore selezionato.Continuare?</source>
        <translation>Achtung! Der Betrag des Einhebungsauftrags ist größer als die Verfügbarkeit der Feststellung.Das bewirkt eine Erhöhung beim gewählten Schuldner.Fortfahren?</translation>
    </message>
    <message>
        <source>Imp. Dest.</source>
        <translation>Zweckgeb. Betr.</translation>
    </message>
    <message>
        <source> Dati dell&apos;accertamento </source>
        <translation> Daten der Feststellung </translation>
    </message>
    <message>
        <source>Disp. Accertare</source>
        <translation>Verf. festzustellen</translation>
    </message>
    <message>
        <source>Tot. Reversali</source>
        <translation>Summe Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Genera reversale unica</source>
        <translation>Einzigen Einhebungsauftrag erstellen</translation>
    </message>
    <message>
        <source>Genera reversali distinte</source>
        <translation>Getrennte Einhebungsaufträge erstellen</translation>
    </message>
    <message>
        <source> Debitore </source>
        <translation> Schuldner </translation>
    </message>
    <message>
        <source>Debitore</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>Totale fatture in reversale</source>
        <translation>Summe Rechnungen im Einhebungsauftrag</translation>
    </message>
    <message>
        <source>Importo da reversare</source>
        <translation>Einzuhebender Betrag</translation>
    </message>
    <message>
        <source>Importo in reversale</source>
        <translation>Betrag im Einhebungsauftrag</translation>
    </message>
    <message>
        <source>Gestione Reversali</source>
        <translation>Verwaltung der Einhebungsaufträge</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TPanelCastelletto</name>
    <message>
        <source>U.E.B.</source>
        <translation>G.H.E.</translation>
    </message>
    <message>
        <source>U.E.B.        :</source>
        <translation>G.H.E.        :</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Titolo          :</source>
        <translation>Titel          :</translation>
    </message>
    <message>
        <source>Funzione</source>
        <translation>Funktion</translation>
    </message>
    <message>
        <source>Funzione    :</source>
        <translation>Funktion    :</translation>
    </message>
    <message>
        <source>Servizio</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <source>Servizio      :</source>
        <translation>Dienst      :</translation>
    </message>
    <message>
        <source>Intervento</source>
        <translation>Maßnahme</translation>
    </message>
    <message>
        <source>Intervento :</source>
        <translation>Maßnahme :</translation>
    </message>
    <message>
        <source>Voce Econ.</source>
        <translation>Wirtsch. Posten</translation>
    </message>
    <message>
        <source>Voce Econ. :</source>
        <translation>Wirtsch. Posten :</translation>
    </message>
    <message>
        <source>U.E.B. 118</source>
        <translation>G.H.E. 118</translation>
    </message>
    <message>
        <source>U.E.B. 118 :</source>
        <translation>G.H.E. 118 :</translation>
    </message>
    <message>
        <source>Missione</source>
        <translation>Mission</translation>
    </message>
    <message>
        <source>Missione     :</source>
        <translation>Mission     :</translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Programma:</source>
        <translation>Programm:</translation>
    </message>
    <message>
        <source>Titolo         :</source>
        <translation>Titel         :</translation>
    </message>
    <message>
        <source>Macroaggr</source>
        <translation>Makroaggr.</translation>
    </message>
    <message>
        <source>Macroaggr :</source>
        <translation>Makroaggr. :</translation>
    </message>
    <message>
        <source>cod. P. Fin.</source>
        <translation>Code Fin.-Plan</translation>
    </message>
    <message>
        <source>cod. P. Fin.:</source>
        <translation>Code Fin.-Plan:</translation>
    </message>
    <message>
        <source>Stanziato</source>
        <translation>Veranschlagt</translation>
    </message>
    <message>
        <source>Stanziato -----------------------------</source>
        <translation>Veranschlagt -----------------------------</translation>
    </message>
    <message>
        <source>Var. Aumento</source>
        <translation>Änd. Erhöhung</translation>
    </message>
    <message>
        <source>Var. Aumento --------------------</source>
        <translation>Änd. Erhöhung --------------------</translation>
    </message>
    <message>
        <source>Var. Diminuzione</source>
        <translation>Änd. Minderung</translation>
    </message>
    <message>
        <source>Var. Diminuzione ---------------</source>
        <translation>Änd. Minderung ---------------</translation>
    </message>
    <message>
        <source>Stanz. Attuale</source>
        <translation>Aktueller Ansatz</translation>
    </message>
    <message>
        <source>Stanz. Attuale ---------------------</source>
        <translation>Aktueller Ansatz ---------------------</translation>
    </message>
    <message>
        <source>Tot. già impegnato</source>
        <translation>Bereits zweckgebunden</translation>
    </message>
    <message>
        <source>Tot. già impegnato -----------------------</source>
        <translation>Bereits zweckgebunden -----------------------</translation>
    </message>
    <message>
        <source>Disp. ad imp. sul Capitolo</source>
        <translation>Frei zur Zweckb. auf dem Kapitel</translation>
    </message>
    <message>
        <source>Disp. ad imp. sul Capitolo -----</source>
        <translation>Frei zur Zweckb. auf dem Kapitel -----</translation>
    </message>
    <message>
        <source>Assestato di Cassa</source>
        <translation>Berichtigte Kasse</translation>
    </message>
    <message>
        <source>Assestato di Cassa ------</source>
        <translation>Berichtigte Kasse ------</translation>
    </message>
    <message>
        <source>Imp. iniziale dell&apos; impegno</source>
        <translation>Anfangsbetrag der Zweckbindung</translation>
    </message>
    <message>
        <source>Imp. iniziale dell&apos; impegno  --------</source>
        <translation>Anfangsbetrag der Zweckbindung  --------</translation>
    </message>
    <message>
        <source>Tot. impegni imputati</source>
        <translation>Summe zugeordnete Zweckb.</translation>
    </message>
    <message>
        <source>Tot. impegni imputati -------------</source>
        <translation>Summe zugeordnete Zweckb. -------------</translation>
    </message>
    <message>
        <source>Tot. storni Impegno</source>
        <translation>Summe Kürzungen der Zweckbindung</translation>
    </message>
    <message>
        <source>Tot. variazioni Impegno -------</source>
        <translation>Summe Änderungen der Zweckbindung -------</translation>
    </message>
    <message>
        <source>Disponibilita&apos; impegno</source>
        <translation>Verfügbarkeit der Zweckbindung</translation>
    </message>
    <message>
        <source>Disponibilita&apos; impegno ---------------</source>
        <translation>Verfügbarkeit der Zweckbindung ---------------</translation>
    </message>
    <message>
        <source>Tot. mandati emessi</source>
        <translation>Summe ausgestellte Anw.</translation>
    </message>
    <message>
        <source>Tot. mandati emessi ----------</source>
        <translation>Summe ausgestellte Anw. ----------</translation>
    </message>
    <message>
        <source>Tot. mandati da emettere</source>
        <translation>Summe auszustellende Anw.</translation>
    </message>
    <message>
        <source>Tot. mandati da emettere --------</source>
        <translation>Summe auszustellende Anw. --------</translation>
    </message>
    <message>
        <source>Tot. B.E.C. Impegno</source>
        <translation>Summe Kassenbelege der Zweckbindung</translation>
    </message>
    <message>
        <source>Tot. B.E.C. Impegno --------------</source>
        <translation>Summe Kassenbelege der Zweckbindung --------------</translation>
    </message>
    <message>
        <source>su capitolo</source>
        <translation>auf Kapitel</translation>
    </message>
    <message>
        <source>su accertamenti</source>
        <translation>auf Feststellungen</translation>
    </message>
    <message>
        <source>su reversali</source>
        <translation>auf Einhebungsanordnungen</translation>
    </message>
    <message>
        <source>su impegni</source>
        <translation>auf Zweckbindungen</translation>
    </message>
    <message>
        <source>su mandati</source>
        <translation>auf Zahlungsanordnungen</translation>
    </message>
    <message>
        <source>Totale Assestato</source>
        <translation>Summe berichtigt</translation>
    </message>
    <message>
        <source>Totale Assestato  ------------------------------</source>
        <translation>Summe berichtigt  ------------------------------</translation>
    </message>
    <message>
        <source>Totale Impegnato</source>
        <translation>Summe zweckgebunden</translation>
    </message>
    <message>
        <source>Totale Impegnato --------------------</source>
        <translation>Summe zweckgebunden --------------------</translation>
    </message>
    <message>
        <source>Disponibilità ad Impegnare</source>
        <translation>Frei zur Zweckbindung</translation>
    </message>
    <message>
        <source>Disponibilità ad Impegnare  ------------------------------</source>
        <translation>Frei zur Zweckbindung  ------------------------------</translation>
    </message>
    <message>
        <source>Dati di Bilancio</source>
        <translation>Haushaltsdaten</translation>
    </message>
    <message>
        <source>Dati di Bilancio D.lgs 118</source>
        <translation>Haushaltsdaten GvD 118</translation>
    </message>
    <message>
        <source>Totali sul Capitolo di P.E.G.</source>
        <translation>Summen des Kapitels des PEG</translation>
    </message>
    <message>
        <source>Totali sull&apos; impegno corrente</source>
        <translation>Summen der aktuellen Zweckbindung</translation>
    </message>
    <message>
        <source>Totali su destinazioni d&apos;uso</source>
        <translation>Summen der Zweckbestimmungen</translation>
    </message>
    <message>
        <source>Centri di Costo</source>
        <translation>Kostenstellen</translation>
    </message>
    <message>
        <source>Totale destinato:</source>
        <translation>Summe zweckbestimmt:</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TPlurYearsBox</name>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Tutti gli erercizi del pluriennale</source>
        <translation>Alle Jahre der mehrjährigen Zweckbindung</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
</context>
<context>
    <name>corvan::forms::GestErr</name>
    <message>
        <source>Errore imprevisto</source>
        <translation>Unerwarteter Fehler</translation>
    </message>
</context>
<context>
    <name>corvan::forms::TFrmFramLang</name>
    <message>
        <source>Selezione Lingua</source>
        <translation>Sprachauswahl</translation>
    </message>
</context>
<context>
    <name>corvan::forms::TFrmMsgDlg</name>
    <message>
        <source>&amp;Annulla</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>&amp;Si</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Dettagli &gt;&gt;</source>
        <translation>&amp;Details &gt;&gt;</translation>
    </message>
</context>
<context>
    <name>corvan::inventory::TFormGestBI</name>
    <message>
        <source>Gestione Beni Immobili</source>
        <translation>Verwaltung der unbeweglichen Güter</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TDMIva</name>
    <message>
        <source>Acquisto</source>
        <translation>Einkauf</translation>
    </message>
    <message>
        <source>Vendita</source>
        <translation>Verkauf</translation>
    </message>
    <message>
        <source>Corrispettivi</source>
        <translation>Tageseinnahmen</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TDMVwGestFatture</name>
    <message>
        <source>Non Protocollate</source>
        <translation>Nicht protokolliert</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFattureLinks</name>
    <message>
        <source>Collegamento a Finanziaria</source>
        <translation>Verknüpfung mit der Finanzbuchhaltung</translation>
    </message>
    <message>
        <source>Gestioni Collegamenti</source>
        <translation>Verknüpfungen verwalten</translation>
    </message>
    <message>
        <source>Impegno Eser :</source>
        <translation>Zweckbindung Jahr :</translation>
    </message>
    <message>
        <source>Accert. Eser :</source>
        <translation>Feststellung Jahr :</translation>
    </message>
    <message>
        <source>N°</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Visualizza</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Mandati\Reversali</source>
        <translation>Zahlungsanweisungen\Inkassoanweisungen</translation>
    </message>
    <message>
        <source>Evasione Ordine</source>
        <translation>Bestellung erledigen</translation>
    </message>
    <message>
        <source>Annulla Evasione</source>
        <translation>Erledigung aufheben</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Impegni da generare</source>
        <translation>Zu erstellende Zweckbindungen</translation>
    </message>
    <message>
        <source>Accertamenti da generare</source>
        <translation>Zu erstellende Feststellungen</translation>
    </message>
    <message>
        <source>Importo Totale</source>
        <translation>Gesamtbetrag</translation>
    </message>
    <message>
        <source>Inserisci</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Predisponi</source>
        <translation>Vorbereiten</translation>
    </message>
    <message>
        <source>Aggiungi</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Collega Variazione/Manutenzione</source>
        <translation>Änderung/Instandhaltung verknüpfen</translation>
    </message>
    <message>
        <source>Collega Variazione/Manutenzione Immobili</source>
        <translation>Änderung/Instandhaltung von Immobilien verknüpfen</translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Predisposti</source>
        <translation>Vorbereitet</translation>
    </message>
    <message>
        <source>In Inventario</source>
        <translation>Im Inventar</translation>
    </message>
    <message>
        <source>Imp.Unità</source>
        <translation>Stückbetrag</translation>
    </message>
    <message>
        <source>Imp.Tot.</source>
        <translation>Gesamtbetrag</translation>
    </message>
    <message>
        <source>Autofattura</source>
        <translation>Eigenrechnung</translation>
    </message>
    <message>
        <source>N° Fattura</source>
        <translation>Rechnung Nr.</translation>
    </message>
    <message>
        <source>N° Prot.</source>
        <translation>Prot. Nr.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Totale</source>
        <translation>Summe</translation>
    </message>
    <message>
        <source>Genera</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Economica</source>
        <translation>Wirtschaftlich</translation>
    </message>
    <message>
        <source>Percentuale</source>
        <translation>Prozentsatz</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Attenzione.Bisogna specificare esercizio e numero.</source>
        <translation>Achtung. Jahr und Nummer müssen angegeben werden.</translation>
    </message>
    <message>
        <source>Gestione Impegni</source>
        <translation>Verwaltung der Zweckbindungen</translation>
    </message>
    <message>
        <source>Gestione Accertamenti</source>
        <translation>Verwaltung der Feststellungen</translation>
    </message>
    <message>
        <source>Impegno selezionato inesistente</source>
        <translation>Die gewählte Zweckbindung existiert nicht</translation>
    </message>
    <message>
        <source>Accertamento selezionato inesistente</source>
        <translation>Die gewählte Feststellung existiert nicht</translation>
    </message>
    <message>
        <source>Gestione Impegni da Fatture</source>
        <translation>Verwaltung der Zweckbindungen aus Rechnungen</translation>
    </message>
    <message>
        <source>Gestione Accertamenti da Fatture</source>
        <translation>Verwaltung der Feststellungen aus Rechnungen</translation>
    </message>
    <message>
        <source>Fatture</source>
        <translation>Rechnungen</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen?</translation>
    </message>
    <message>
        <source>Autofatture</source>
        <translation>Eigenrechnungen</translation>
    </message>
    <message>
        <source>Confermi la generazione dell&apos;Autofattura?</source>
        <translation>Erstellung der Eigenrechnung bestätigen?</translation>
    </message>
    <message>
        <source>Nessun dato selezionato</source>
        <translation>Keine Daten ausgewählt</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFattureXml</name>
    <message>
        <source>Esporta XML</source>
        <translation>XML exportieren</translation>
    </message>
    <message>
        <source>Rigenera XML</source>
        <translation>XML neu erstellen</translation>
    </message>
    <message>
        <source>Visualizza</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Accetta</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Ufficio IPA</source>
        <translation>IPA-Amt</translation>
    </message>
    <message>
        <source>Import XML</source>
        <translation>XML importieren</translation>
    </message>
    <message>
        <source>Importazione Fatture XML</source>
        <translation>Import der XML-Rechnungen</translation>
    </message>
    <message>
        <source>Rifiuta</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Sicuri di voler continuare?</source>
        <translation>Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Verrà creato un nuovo file XML con progressivo diverso. Sicuri di voler continuare?</source>
        <translation>Es wird eine neue XML-Datei mit anderer laufender Nummer erstellt. Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Esportazione Fattura XML</source>
        <translation>Export der XML-Rechnung</translation>
    </message>
    <message>
        <source>Verrà rigenerato il file XML. Continuare?</source>
        <translation>Die XML-Datei wird neu erstellt. Fortfahren?</translation>
    </message>
    <message>
        <source>Verrà creato il file XML di Notifica di ACCETTAZIONE della fattura. Sicuri di voler continuare?</source>
        <translation>Die XML-Mitteilung der ANNAHME der Rechnung wird erstellt. Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Verrà creato il file XML di Notifica di RIFIUTO della fattura. Sicuri di voler continuare?</source>
        <translation>Die XML-Mitteilung der ABLEHNUNG der Rechnung wird erstellt. Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Esportazione Notifica XML</source>
        <translation>Export der XML-Mitteilung</translation>
    </message>
    <message>
        <source>Esportazione XML</source>
        <translation>XML-Export</translation>
    </message>
    <message>
        <source>Path di rete non presente nelle parametrizzazioni</source>
        <translation>Netzwerkpfad in den Parametern nicht vorhanden</translation>
    </message>
    <message>
        <source>Path di rete per le fatture non valido.</source>
        <translation>Netzwerkpfad für die Rechnungen ungültig.</translation>
    </message>
    <message>
        <source>Il file %1 non può essere scritto: %2</source>
        <translation>Die Datei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>nome di file non valido</source>
        <translation>ungültiger Dateiname</translation>
    </message>
    <message>
        <source>Visualizzazione XML</source>
        <translation>XML-Anzeige</translation>
    </message>
    <message>
        <source>Foglio di Stile non impostato nelle paramentrizzazioni</source>
        <translation>Stylesheet in den Parametern nicht eingestellt</translation>
    </message>
    <message>
        <source>Foglio di Stile non presente nel Path di rete specificato</source>
        <translation>Stylesheet im angegebenen Netzwerkpfad nicht vorhanden</translation>
    </message>
    <message>
        <source>La Notifica non è presente nel path specificato. Verrà rigenerato dai dati presenti in fattura con lo stesso nome</source>
        <translation>Die Mitteilung ist im angegebenen Pfad nicht vorhanden. Sie wird aus den Daten der Rechnung unter demselben Namen neu erstellt</translation>
    </message>
    <message>
        <source>Il file non è presente nel path specificato. Verrà rigenerato dal salvataggio fatto sul DB in fase di importazione</source>
        <translation>Die Datei ist im angegebenen Pfad nicht vorhanden. Sie wird aus der beim Import in der Datenbank gespeicherten Kopie neu erstellt</translation>
    </message>
    <message>
        <source>Il file non è presente nel path specificato. Verrà rigenerato dai dati presenti in fattura con lo stesso nome</source>
        <translation>Die Datei ist im angegebenen Pfad nicht vorhanden. Sie wird aus den Daten der Rechnung unter demselben Namen neu erstellt</translation>
    </message>
    <message>
        <source>Il file %1 non può essere visualizzato: %2</source>
        <translation>Die Datei %1 kann nicht angezeigt werden: %2</translation>
    </message>
    <message>
        <source>Sono presenti fatture da importare dal documenetale. Proseguire?</source>
        <translation>Es sind Rechnungen aus der Dokumentenverwaltung zu importieren. Fortfahren?</translation>
    </message>
    <message>
        <source>Proseguire con l&apos;importazione delle fatture dell&apos;ufficio </source>
        <translation>Mit dem Import der Rechnungen des Amtes fortfahren </translation>
    </message>
    <message>
        <source>Path di rete per le fatture non valido:</source>
        <translation>Netzwerkpfad für die Rechnungen ungültig:</translation>
    </message>
    <message>
        <source>File </source>
        <translation>Datei </translation>
    </message>
    <message>
        <source> non presente nel path </source>
        <translation> nicht vorhanden im Pfad </translation>
    </message>
    <message>
        <source>Path di rete nelle Personalizzazioni per le fatture Acq. non valido.</source>
        <translation>Netzwerkpfad der Einstellungen für Eingangsrechnungen ungültig.</translation>
    </message>
    <message>
        <source>Ricerca Fattura XML</source>
        <translation>XML-Rechnung suchen</translation>
    </message>
    <message>
        <source>File XML (*.xml);;All files (*.*)</source>
        <translation>XML-Dateien (*.xml);;Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Errore nel file </source>
        <translation>Fehler in der Datei </translation>
    </message>
    <message>
        <source>Il file selezionato non ha un formato corretto.</source>
        <translation>Die gewählte Datei hat kein korrektes Format.</translation>
    </message>
    <message>
        <source>Errore durante la lettura del file xml: </source>
        <translation>Fehler beim Lesen der XML-Datei: </translation>
    </message>
    <message>
        <source>Errore durante la lettura del file xml</source>
        <translation>Fehler beim Lesen der XML-Datei</translation>
    </message>
    <message>
        <source>Aggiorna dati dal Protocollo</source>
        <translation>Daten aus dem Protokoll aktualisieren</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormAliquote</name>
    <message>
        <source>Codice Erario</source>
        <translation>Finanzamtskodex</translation>
    </message>
    <message>
        <source>Normale</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Esente</source>
        <translation>Befreit</translation>
    </message>
    <message>
        <source>Indetraibile</source>
        <translation>Nicht abziehbar</translation>
    </message>
    <message>
        <source>Compensazione</source>
        <translation>Kompensation</translation>
    </message>
    <message>
        <source> Dati dell&apos;aliquota </source>
        <translation> Daten des Steuersatzes </translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Aliquota</source>
        <translation>Steuersatz</translation>
    </message>
    <message>
        <source>Perc. indetraibilità</source>
        <translation>Proz. Nichtabziehbarkeit</translation>
    </message>
    <message>
        <source>Perc. compensazione</source>
        <translation>Proz. Kompensation</translation>
    </message>
    <message>
        <source>Natura Esenzione</source>
        <translation>Art der Befreiung</translation>
    </message>
    <message>
        <source> Annullare l&apos;operazione in corso ?</source>
        <translation> Den laufenden Vorgang abbrechen ?</translation>
    </message>
    <message>
        <source>Tipologia</source>
        <translation>Typologie</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormAnnullamento</name>
    <message>
        <source>Motivazione :</source>
        <translation>Begründung :</translation>
    </message>
    <message>
        <source>Annullamento Reversale</source>
        <translation>Annullierung Einhebungsauftrag</translation>
    </message>
    <message>
        <source>Annullamento Mandato</source>
        <translation>Annullierung Zahlungsauftrag</translation>
    </message>
    <message>
        <source>Annullamento Fattura</source>
        <translation>Annullierung Rechnung</translation>
    </message>
    <message>
        <source>&amp;Conferma</source>
        <translation>&amp;Bestätigen</translation>
    </message>
    <message>
        <source>&amp;Annulla</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Gestione %1</source>
        <translation>Verwaltung %1</translation>
    </message>
    <message>
        <source>Data :</source>
        <translation>Datum :</translation>
    </message>
    <message>
        <source>Ripristino Mand.</source>
        <translation>Zahl. wiederherst.</translation>
    </message>
    <message>
        <source>Ripristino Rev.</source>
        <translation>Einheb. wiederherst.</translation>
    </message>
    <message>
        <source>Attenzione: Dati obbligatori non inseriti o errati</source>
        <translation>Achtung: Pflichtangaben fehlen oder sind falsch</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormClientiFornitori</name>
    <message>
        <source>FR - Fatture Ricevute</source>
        <translation>FR - Erhaltene Rechnungen</translation>
    </message>
    <message>
        <source>NR - Note di variazione Ricevute</source>
        <translation>NR - Erhaltene Berichtigungen</translation>
    </message>
    <message>
        <source>FE - Fatture Emesse</source>
        <translation>FE - Ausgestellte Rechnungen</translation>
    </message>
    <message>
        <source>NE - Note di variazione Emesse</source>
        <translation>NE - Ausgestellte Berichtigungen</translation>
    </message>
    <message>
        <source>A - Autovettura</source>
        <translation>A - Personenkraftwagen</translation>
    </message>
    <message>
        <source>B - Caravan</source>
        <translation>B - Wohnwagen</translation>
    </message>
    <message>
        <source>C - Altri veicoli</source>
        <translation>C - Andere Fahrzeuge</translation>
    </message>
    <message>
        <source>D - Unità da diporto</source>
        <translation>D - Sportboote</translation>
    </message>
    <message>
        <source>E - Aeromobili</source>
        <translation>E - Luftfahrzeuge</translation>
    </message>
    <message>
        <source>1) Rappresentante legale, negoziale o di fatto, socio amministratore</source>
        <translation>1) Gesetzlicher, vertraglicher oder tatsächlicher Vertreter, geschäftsführender Gesellschafter</translation>
    </message>
    <message>
        <source>2) Rappresentante di minore, inabilitato o interdetto, amministratore di sostegno, ovvero curatore dell&apos;eredità giacente, amministratore di eredità devoluta sotto condizione sospensiva o in favore di nascituro non ancora concepito</source>
        <translation>2) Vertreter eines Minderjährigen, beschränkt Geschäftsfähigen oder Entmündigten, Sachwalter, Verwalter des ruhenden Nachlasses, Verwalter eines unter aufschiebender Bedingung oder zugunsten eines noch nicht Gezeugten übertragenen Nachlasses</translation>
    </message>
    <message>
        <source>3) Curatore fallimentare</source>
        <translation>3) Konkursverwalter</translation>
    </message>
    <message>
        <source>4) Commissario liquidatore (liquidazione coatta amministrativa ovvero amministrazione straordinaria)</source>
        <translation>4) Liquidationskommissar (Zwangsliquidation im Verwaltungsweg oder außerordentliche Verwaltung)</translation>
    </message>
    <message>
        <source>5) Custode giudiziario (custodia giudiziaria), ovvero amministratore giudiziario in qualità di rappresentante dei beni sequestrati</source>
        <translation>5) Gerichtlicher Verwahrer (gerichtliche Verwahrung) oder gerichtlicher Verwalter als Vertreter der beschlagnahmten Güter</translation>
    </message>
    <message>
        <source>6) Rappresentante fiscale di soggetto non residente</source>
        <translation>6) Steuervertreter eines Gebietsfremden</translation>
    </message>
    <message>
        <source>7) Erede</source>
        <translation>7) Erbe</translation>
    </message>
    <message>
        <source>8) Liquidatore (liquidazione volontaria)</source>
        <translation>8) Liquidator (freiwillige Liquidation)</translation>
    </message>
    <message>
        <source>9) Soggetto tenuto a presentare la dichiarazione ai fini IVA per conto del soggetto estinto a seguito di operazioni straordinarie o altre trasformazioni sostanziali soggettive (cessionario d&apos;azienda, società beneficiaria, incorporante, conferitaria, ecc.)</source>
        <translation>9) Subjekt, das die MwSt.-Erklärung für das infolge außerordentlicher Vorgänge oder anderer wesentlicher subjektiver Umwandlungen erloschene Subjekt einreichen muss (Erwerber des Betriebs, begünstigte, übernehmende, einbringungsempfangende Gesellschaft usw.)</translation>
    </message>
    <message>
        <source>10) Rappresentante fiscale di soggetto non residente con le limitazioni di cui all&apos;art. 44, comma 3, del D.L. n. 331/1993</source>
        <translation>10) Steuervertreter eines Gebietsfremden mit den Einschränkungen nach Art. 44 Abs. 3 des G.D. Nr. 331/1993</translation>
    </message>
    <message>
        <source>11) Soggetto esercente l&apos;attività tutoria del minore o interdetto in relazione alla funzione istituzionale rivestita</source>
        <translation>11) Subjekt, das die Vormundschaft über den Minderjährigen oder Entmündigten kraft seines Amtes ausübt</translation>
    </message>
    <message>
        <source>12) Liquidatore (liquidazione volontaria di ditta individuale - periodo ante messa in liquidazione)</source>
        <translation>12) Liquidator (freiwillige Liquidation eines Einzelunternehmens - Zeitraum vor der Liquidation)</translation>
    </message>
    <message>
        <source>Fatture emesse Documenti riepilogativi (FE)</source>
        <translation>Ausgestellte Rechnungen Sammeldokumente (FE)</translation>
    </message>
    <message>
        <source>Fatture ricevute Documenti riepilogativi (FR)</source>
        <translation>Erhaltene Rechnungen Sammeldokumente (FR)</translation>
    </message>
    <message>
        <source>Note di variazioni emesse (NE)</source>
        <translation>Ausgestellte Berichtigungen (NE)</translation>
    </message>
    <message>
        <source>Note di variazioni ricevute (NR)</source>
        <translation>Erhaltene Berichtigungen (NR)</translation>
    </message>
    <message>
        <source>Operazioni senza fattura (DF)</source>
        <translation>Umsätze ohne Rechnung (DF)</translation>
    </message>
    <message>
        <source>Operazioni con soggetti non residenti (FN)</source>
        <translation>Umsätze mit Gebietsfremden (FN)</translation>
    </message>
    <message>
        <source>Operazioni legate al turismo -      Art. 3 comma 2 bis DL 16/2012 (TU)</source>
        <translation>Umsätze im Tourismus -      Art. 3 Abs. 2 bis GD 16/2012 (TU)</translation>
    </message>
    <message>
        <source>Acquisti di servizi da non residenti - Acquisti da operatori di San Marino (SE)</source>
        <translation>Dienstleistungseinkäufe von Gebietsfremden - Einkäufe von Unternehmern aus San Marino (SE)</translation>
    </message>
    <message>
        <source>Codice fiscale fornitore</source>
        <translation>Steuernummer des Lieferanten</translation>
    </message>
    <message>
        <source>Codice fornitura</source>
        <translation>Lieferungscode</translation>
    </message>
    <message>
        <source>Spazio riservato al Servizio Telematico</source>
        <translation>Dem telematischen Dienst vorbehaltener Raum</translation>
    </message>
    <message>
        <source>Codice fiscale produttore software</source>
        <translation>Steuernummer des Softwareherstellers</translation>
    </message>
    <message>
        <source>Anno di riferimento</source>
        <translation>Bezugsjahr</translation>
    </message>
    <message>
        <source>Mese/Trimestre di riferimento</source>
        <translation>Bezugsmonat/-quartal</translation>
    </message>
    <message>
        <source>Protocollo della comunicazione da sostituire / annullare</source>
        <translation>Protokoll der zu ersetzenden / annullierenden Mitteilung</translation>
    </message>
    <message>
        <source>Protocollo del documento da sostituire / annullare</source>
        <translation>Protokoll des zu ersetzenden / annullierenden Dokuments</translation>
    </message>
    <message>
        <source>Cognome</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Sesso</source>
        <translation>Geschlecht</translation>
    </message>
    <message>
        <source>Data di nascita</source>
        <translation>Geburtsdatum</translation>
    </message>
    <message>
        <source>Comune di nascita</source>
        <translation>Geburtsgemeinde</translation>
    </message>
    <message>
        <source>Provincia</source>
        <translation>Provinz</translation>
    </message>
    <message>
        <source>Denominazione o ragione sociale</source>
        <translation>Bezeichnung oder Firmenname</translation>
    </message>
    <message>
        <source>Partita IVA</source>
        <translation>MwSt.-Nummer</translation>
    </message>
    <message>
        <source>Indirizzo di posta elettronica</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Codice fiscale</source>
        <translation>Steuernummer</translation>
    </message>
    <message>
        <source>Telefono</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>Codice attività prevalente</source>
        <translation>Code der Haupttätigkeit</translation>
    </message>
    <message>
        <source>Data inizio procedura</source>
        <translation>Anfangsdatum des Verfahrens</translation>
    </message>
    <message>
        <source>Data fine procedura</source>
        <translation>Enddatum des Verfahrens</translation>
    </message>
    <message>
        <source>Numero iscrizione albo C.A.F.</source>
        <translation>Eintragungsnummer im C.A.F.-Verzeichnis</translation>
    </message>
    <message>
        <source>Data dell&apos;impegno</source>
        <translation>Datum der Verpflichtung</translation>
    </message>
    <message>
        <source>Codice carica</source>
        <translation>Code des Amtes</translation>
    </message>
    <message>
        <source>Tipo fornitore</source>
        <translation>Lieferantenart</translation>
    </message>
    <message>
        <source>Deve essere uno di quelli previsti dalla codifica ATECO 2007</source>
        <translation>Muss einer der Codes der Klassifikation ATECO 2007 sein</translation>
    </message>
    <message>
        <source>Impegno a presentare in via telematica</source>
        <translation>Verpflichtung zur telematischen Übermittlung</translation>
    </message>
    <message>
        <source>QUADRI COMPILATI</source>
        <translation>AUSGEFÜLLTE ABSCHNITTE</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Genera tracciato</source>
        <translation>Datei erstellen</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>|&lt;</source>
        <translation>|&lt;</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>&gt;|</source>
        <translation>&gt;|</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Ricerca</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>Cancella </source>
        <translation>Löschen </translation>
    </message>
    <message>
        <source>Genera Elenco</source>
        <translation>Verzeichnis erstellen</translation>
    </message>
    <message>
        <source>Esporta Elenco</source>
        <translation>Verzeichnis exportieren</translation>
    </message>
    <message>
        <source>Anagr. Creditori</source>
        <translation>Gläubigerstamm</translation>
    </message>
    <message>
        <source>Anno di riferimento  :</source>
        <translation>Bezugsjahr  :</translation>
    </message>
    <message>
        <source>CODICE FISCALE</source>
        <translation>STEUERNUMMER</translation>
    </message>
    <message>
        <source>Numero Fattura</source>
        <translation>Rechnungsnummer</translation>
    </message>
    <message>
        <source>Noleggio Leasing</source>
        <translation>Miete Leasing</translation>
    </message>
    <message>
        <source>PARTITA IVA</source>
        <translation>MWST.-NUMMER</translation>
    </message>
    <message>
        <source>Data del documento</source>
        <translation>Datum des Dokuments</translation>
    </message>
    <message>
        <source>Data di registrazione</source>
        <translation>Registrierungsdatum</translation>
    </message>
    <message>
        <source>Imponibile</source>
        <translation>Steuerpflichtiger Betrag</translation>
    </message>
    <message>
        <source>Imposta</source>
        <translation>Steuer</translation>
    </message>
    <message>
        <source>Documento Riepilogativo</source>
        <translation>Sammeldokument</translation>
    </message>
    <message>
        <source>IVA non esposta in Fattura</source>
        <translation>MwSt. nicht in der Rechnung ausgewiesen</translation>
    </message>
    <message>
        <source>Auto fattura</source>
        <translation>Eigenrechnung</translation>
    </message>
    <message>
        <source>Oper. in Reverse Charge</source>
        <translation>Umsatz mit Reverse Charge</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source>Menù Gestione</source>
        <translation>Verwaltungsmenü</translation>
    </message>
    <message>
        <source>Funzioni Speciali</source>
        <translation>Sonderfunktionen</translation>
    </message>
    <message>
        <source>Tabelle Collegate</source>
        <translation>Verbundene Tabellen</translation>
    </message>
    <message>
        <source>Intestazione</source>
        <translation>Kopfdaten</translation>
    </message>
    <message>
        <source>Documenti Emessi (FE - NE)</source>
        <translation>Ausgestellte Dokumente (FE - NE)</translation>
    </message>
    <message>
        <source>Documenti Ricevuti (FR - NR)</source>
        <translation>Erhaltene Dokumente (FR - NR)</translation>
    </message>
    <message>
        <source>Fornitura/Comunicazione</source>
        <translation>Lieferung/Mitteilung</translation>
    </message>
    <message>
        <source>Contribuente/Dichiarante</source>
        <translation>Steuerpflichtiger/Erklärender</translation>
    </message>
    <message>
        <source>Trasmissione</source>
        <translation>Übermittlung</translation>
    </message>
    <message>
        <source>Controlla la correttezza della Partita IVA</source>
        <translation>Richtigkeit der MwSt.-Nummer prüfen</translation>
    </message>
    <message>
        <source>(01) Soggetti che inviano le propria comunicazione</source>
        <translation>(01) Subjekte, die die eigene Mitteilung senden</translation>
    </message>
    <message>
        <source>(10) Intermediari</source>
        <translation>(10) Vermittler</translation>
    </message>
    <message>
        <source>1) comunicazione predisposta dal soggetto obbligato</source>
        <translation>1) Mitteilung vom verpflichteten Subjekt erstellt</translation>
    </message>
    <message>
        <source>2) comunicazione predisposta dall&apos;intermediario</source>
        <translation>2) Mitteilung vom Vermittler erstellt</translation>
    </message>
    <message>
        <source>TIPO DI COMUNICAZIONE</source>
        <translation>ART DER MITTEILUNG</translation>
    </message>
    <message>
        <source>Ordinaria</source>
        <translation>Ordentlich</translation>
    </message>
    <message>
        <source>Sostitutiva</source>
        <translation>Ersetzend</translation>
    </message>
    <message>
        <source>Annullamento</source>
        <translation>Annullierung</translation>
    </message>
    <message>
        <source>Persona Fisica</source>
        <translation>Natürliche Person</translation>
    </message>
    <message>
        <source>Persona Non Fisica</source>
        <translation>Nicht natürliche Person</translation>
    </message>
    <message>
        <source>Tipo Doc.</source>
        <translation>Dok.-Art</translation>
    </message>
    <message>
        <source>Data Reg.</source>
        <translation>Reg.-Datum</translation>
    </message>
    <message>
        <source>Data Doc.</source>
        <translation>Dok.-Datum</translation>
    </message>
    <message>
        <source>Numero Doc.</source>
        <translation>Dok.-Nummer</translation>
    </message>
    <message>
        <source>Part. IVA</source>
        <translation>MwSt.-Nr.</translation>
    </message>
    <message>
        <source>C.F.</source>
        <translation>St.-Nr.</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Kunde</translation>
    </message>
    <message>
        <source>Fornitore</source>
        <translation>Lieferant</translation>
    </message>
    <message>
        <source>Non ci sono Documenti da cancellare</source>
        <translation>Es gibt keine zu löschenden Dokumente</translation>
    </message>
    <message>
        <source>ATTENZIONE! Questa operazione comporta la cancellazione della riga selezionata dal tracciato. Procedere ugualmente?</source>
        <translation>ACHTUNG! Dieser Vorgang löscht die gewählte Zeile aus der Datei. Trotzdem fortfahren?</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>Il file %1 esiste già. Sovrascrivere? </source>
        <translation>Die Datei %1 existiert bereits. Überschreiben? </translation>
    </message>
    <message>
        <source>Creazione del tracciato completata.</source>
        <translation>Erstellung der Datei abgeschlossen.</translation>
    </message>
    <message>
        <source>Tipo documento non consentito in questa scheda</source>
        <translation>Dokumentart in dieser Karte nicht zulässig</translation>
    </message>
    <message>
        <source>Per la Comunicazione Ordinaria non inserire il valore del &quot;Protocollo della comunicazione da sostituire o annullare&quot;.</source>
        <translation>Bei der ordentlichen Mitteilung den Wert des &quot;Protokolls der zu ersetzenden oder zu annullierenden Mitteilung&quot; nicht eingeben.</translation>
    </message>
    <message>
        <source>Per la Comunicazione Ordinaria non inserire il valore del &quot;Protocollo documento da sostituire o da annullare&quot;.</source>
        <translation>Bei der ordentlichen Mitteilung den Wert des &quot;Protokolls des zu ersetzenden oder zu annullierenden Dokuments&quot; nicht eingeben.</translation>
    </message>
    <message>
        <source>Inserire il valore del &quot;Protocollo della comunicazione da sostituire o annullare&quot;.</source>
        <translation>Den Wert des &quot;Protokolls der zu ersetzenden oder zu annullierenden Mitteilung&quot; eingeben.</translation>
    </message>
    <message>
        <source>Inserire il valore del &quot;Protocollo documento da sostituire o da annullare&quot;.</source>
        <translation>Den Wert des &quot;Protokolls des zu ersetzenden oder zu annullierenden Dokuments&quot; eingeben.</translation>
    </message>
    <message>
        <source>Sicuro di voler abbandonare ?</source>
        <translation>Wirklich verlassen ?</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormCollegaFat</name>
    <message>
        <source>Procedura collegamento fatture</source>
        <translation>Verknüpfung von Rechnungen</translation>
    </message>
    <message>
        <source>Ricerca</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>N° :</source>
        <translation>Nr. :</translation>
    </message>
    <message>
        <source>Data :</source>
        <translation>Datum :</translation>
    </message>
    <message>
        <source>Prot. Iva :</source>
        <translation>MwSt.-Prot. :</translation>
    </message>
    <message>
        <source>Num. C.D.R. :</source>
        <translation>Nr. VZ :</translation>
    </message>
    <message>
        <source>N°</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>n° prot.</source>
        <translation>Prot.-Nr.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Disponibilità</source>
        <translation>Verfügbarkeit</translation>
    </message>
    <message>
        <source>Imp. da Coll.</source>
        <translation>Zu verkn. Betrag</translation>
    </message>
    <message>
        <source>Visualizza anche fatture senza disponibilita&apos;</source>
        <translation>Auch Rechnungen ohne Verfügbarkeit anzeigen</translation>
    </message>
    <message>
        <source>Seleziona tutti</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Fattura n°</source>
        <translation>Rechnung Nr.</translation>
    </message>
    <message>
        <source>del</source>
        <translation>vom</translation>
    </message>
    <message>
        <source>Importo da collegare :</source>
        <translation>Zu verknüpfender Betrag :</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Fattura: n°</source>
        <translation>Rechnung: Nr.</translation>
    </message>
    <message>
        <source>Prot. n°</source>
        <translation>Prot. Nr.</translation>
    </message>
    <message>
        <source>Nota: n°</source>
        <translation>Gutschrift: Nr.</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Anmerkungen</translation>
    </message>
    <message>
        <source>Collegamento Fatture</source>
        <translation>Verknüpfung von Rechnungen</translation>
    </message>
    <message>
        <source>Non ci sono fatture disponibili</source>
        <translation>Es sind keine Rechnungen verfügbar</translation>
    </message>
    <message>
        <source>Nessun fattura selezionata</source>
        <translation>Keine Rechnung ausgewählt</translation>
    </message>
    <message>
        <source>Non e&apos; stata selezionata alcuna fattura</source>
        <translation>Es wurde keine Rechnung ausgewählt</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormCollegaFin</name>
    <message>
        <source>Fatture ( Collegamento a Finanziaria  )</source>
        <translation>Rechnungen ( Verknüpfung mit der Finanzbuchhaltung )</translation>
    </message>
    <message>
        <source>Eser.</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Creditore/Debitore</source>
        <translation>Gläubiger/Schuldner</translation>
    </message>
    <message>
        <source>Importo fattura :</source>
        <translation>Rechnungsbetrag :</translation>
    </message>
    <message>
        <source>Impegni non ancora completamente fatturati</source>
        <translation>Noch nicht vollständig fakturierte Zweckbindungen</translation>
    </message>
    <message>
        <source>Accertamenti non ancora completamente fatturati</source>
        <translation>Noch nicht vollständig fakturierte Feststellungen</translation>
    </message>
    <message>
        <source>Impegni collegati alla seguente fattura</source>
        <translation>Mit dieser Rechnung verknüpfte Zweckbindungen</translation>
    </message>
    <message>
        <source>Accertamenti collegati alla seguente fattura</source>
        <translation>Mit dieser Rechnung verknüpfte Feststellungen</translation>
    </message>
    <message>
        <source>Visualizza anche movimenti senza disponibilita&apos;</source>
        <translation>Auch Bewegungen ohne Verfügbarkeit anzeigen</translation>
    </message>
    <message>
        <source>Totale collegato alla fattura :</source>
        <translation>Mit der Rechnung verknüpfte Summe :</translation>
    </message>
    <message>
        <source>Rimanenza :</source>
        <translation>Restbetrag :</translation>
    </message>
    <message>
        <source>Importo Collegato :</source>
        <translation>Verknüpfter Betrag :</translation>
    </message>
    <message>
        <source>Disponibilita&apos; per aggancio fatture :</source>
        <translation>Verfügbar für Rechnungen :</translation>
    </message>
    <message>
        <source>Da Fatturare :</source>
        <translation>Zu fakturieren :</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Collegamento Impegni su Fattura</source>
        <translation>Verknüpfung von Zweckbindungen mit der Rechnung</translation>
    </message>
    <message>
        <source>Collegamento Accertamenti su Fattura</source>
        <translation>Verknüpfung von Feststellungen mit der Rechnung</translation>
    </message>
    <message>
        <source>Non esistono impegni da poter collegare a questa fattura</source>
        <translation>Es gibt keine Zweckbindungen, die mit dieser Rechnung verknüpft werden können</translation>
    </message>
    <message>
        <source>Non esistono accertamenti da poter collegare a questa fattura</source>
        <translation>Es gibt keine Feststellungen, die mit dieser Rechnung verknüpft werden können</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormCorrDett</name>
    <message>
        <source>Dati Corrispettivo</source>
        <translation>Daten des Entgelts</translation>
    </message>
    <message>
        <source>N°. Corrisp.</source>
        <translation>Entgelt-Nr.</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Aggiungi</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Elimina</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>Sezionale : </source>
        <translation>Sektionsregister : </translation>
    </message>
    <message>
        <source>Aliquota : </source>
        <translation>Steuersatz : </translation>
    </message>
    <message>
        <source>Data Corrispetivo.:  </source>
        <translation>Datum des Entgelts.:  </translation>
    </message>
    <message>
        <source>Imp. Lordo</source>
        <translation>Bruttobetrag</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Bisogna inserire importo e descrizione</source>
        <translation>Betrag und Beschreibung müssen eingegeben werden</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormCorrVendita</name>
    <message>
        <source>Gennaio</source>
        <translation>Januar</translation>
    </message>
    <message>
        <source>Febbraio</source>
        <translation>Februar</translation>
    </message>
    <message>
        <source>Marzo</source>
        <translation>März</translation>
    </message>
    <message>
        <source>Aprile</source>
        <translation>April</translation>
    </message>
    <message>
        <source>Maggio</source>
        <translation>Mai</translation>
    </message>
    <message>
        <source>Giugno</source>
        <translation>Juni</translation>
    </message>
    <message>
        <source>Luglio</source>
        <translation>Juli</translation>
    </message>
    <message>
        <source>Agosto</source>
        <translation>August</translation>
    </message>
    <message>
        <source>Settembre</source>
        <translation>September</translation>
    </message>
    <message>
        <source>Ottobre</source>
        <translation>Oktober</translation>
    </message>
    <message>
        <source>Novembre</source>
        <translation>November</translation>
    </message>
    <message>
        <source>Dicembre</source>
        <translation>Dezember</translation>
    </message>
    <message>
        <source>Menù Gestione</source>
        <translation>Verwaltungsmenü</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Trova</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source> Dati sezionale </source>
        <translation> Daten des Sektionsregisters </translation>
    </message>
    <message>
        <source>Sezionale</source>
        <translation>Sektionsregister</translation>
    </message>
    <message>
        <source>Anno</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Mese di riferimento</source>
        <translation>Bezugsmonat</translation>
    </message>
    <message>
        <source>Html</source>
        <translation>Html</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Testo</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source>Sezionali</source>
        <translation>Sektionsregister</translation>
    </message>
    <message>
        <source>Dettaglio</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>Mese</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Giorno</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Totale Giorno</source>
        <translation>Tagessumme</translation>
    </message>
    <message>
        <source>Importo </source>
        <translation>Betrag </translation>
    </message>
    <message>
        <source>Gestione Corrispettivi</source>
        <translation>Verwaltung der Entgelte</translation>
    </message>
    <message>
        <source>Il Sezionale selezionato non ha Aliquote</source>
        <translation>Das gewählte Sektionsregister hat keine Steuersätze</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormDettFrecciaFatt</name>
    <message>
        <source>Esercizio :</source>
        <translation>Haushaltsjahr :</translation>
    </message>
    <message>
        <source>N° Tracciato :</source>
        <translation>Datensatz Nr. :</translation>
    </message>
    <message>
        <source>Ident. Freccia</source>
        <translation>Kennung Freccia</translation>
    </message>
    <message>
        <source>Creato il :</source>
        <translation>Erstellt am :</translation>
    </message>
    <message>
        <source>Progressivo N° :</source>
        <translation>Laufende Nr. :</translation>
    </message>
    <message>
        <source>Data pagamento :</source>
        <translation>Zahlungsdatum :</translation>
    </message>
    <message>
        <source>Data val. accr. :</source>
        <translation>Valuta Gutschrift :</translation>
    </message>
    <message>
        <source>Cod. SIA</source>
        <translation>SIA-Code</translation>
    </message>
    <message>
        <source>Codice Fattura</source>
        <translation>Rechnungskode</translation>
    </message>
    <message>
        <source>Dettaglio freccia</source>
        <translation>Detail Freccia</translation>
    </message>
    <message>
        <source>Dettagli Tracciato</source>
        <translation>Details Datensatz</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormDlgCambioSez</name>
    <message>
        <source>Modifica sezionale fattura</source>
        <translation>Register der Rechnung ändern</translation>
    </message>
    <message>
        <source>Sezionale</source>
        <translation>Teilregister</translation>
    </message>
    <message>
        <source>Cambio sezionale</source>
        <translation>Wechsel des Teilregisters</translation>
    </message>
    <message>
        <source>Attenzione! Il sezionale non puo essere nullo</source>
        <translation>Achtung! Das Teilregister darf nicht leer sein</translation>
    </message>
    <message>
        <source>Attenzione! Verranno rigenerate le numerazioni su entrambi i sezionali interessati. Procedere comunque?</source>
        <translation>Achtung! Die Nummerierung beider betroffener Teilregister wird neu erstellt. Trotzdem fortfahren?</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormDlgDettAliq</name>
    <message>
        <source>Dettaglio Aliquota</source>
        <translation>Detail Steuersatz</translation>
    </message>
    <message>
        <source>Cod. IVA</source>
        <translation>MwSt.-Code</translation>
    </message>
    <message>
        <source>Imponibile</source>
        <translation>Bemessungsgrundlage</translation>
    </message>
    <message>
        <source>Imposta</source>
        <translation>Steuer</translation>
    </message>
    <message>
        <source>Scarto</source>
        <translation>Abweichung</translation>
    </message>
    <message>
        <source>Totale imponibile</source>
        <translation>Bemessungsgrundlage gesamt</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormDlgDettArt</name>
    <message>
        <source>Dettaglio Articolo</source>
        <translation>Detail Artikel</translation>
    </message>
    <message>
        <source>Cod. Listino</source>
        <translation>Preislistenkode</translation>
    </message>
    <message>
        <source>Cod. Articolo</source>
        <translation>Artikelkode</translation>
    </message>
    <message>
        <source>Aliquota</source>
        <translation>Steuersatz</translation>
    </message>
    <message>
        <source>Imp. Unitario</source>
        <translation>Stückpreis</translation>
    </message>
    <message>
        <source>Quantita&apos;</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Sconto %</source>
        <translation>Rabatt %</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormDlgDettCigCup</name>
    <message>
        <source>1 - Ordine</source>
        <translation>1 - Bestellung</translation>
    </message>
    <message>
        <source>2 - Contratto</source>
        <translation>2 - Vertrag</translation>
    </message>
    <message>
        <source>3 - Convenzione</source>
        <translation>3 - Vereinbarung</translation>
    </message>
    <message>
        <source>Dettaglio CIG/CUP</source>
        <translation>Detail CIG/CUP</translation>
    </message>
    <message>
        <source>Tipologia</source>
        <translation>Typologie</translation>
    </message>
    <message>
        <source>Doc. Rif.</source>
        <translation>Bezugsdok.</translation>
    </message>
    <message>
        <source>Data Doc. Rif.</source>
        <translation>Datum Bezugsdok.</translation>
    </message>
    <message>
        <source>CIG</source>
        <translation>CIG</translation>
    </message>
    <message>
        <source>CUP</source>
        <translation>CUP</translation>
    </message>
    <message>
        <source>Cancella codice associato</source>
        <translation>Zugeordneten Code löschen</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormDlgDettRit</name>
    <message>
        <source>Dettaglio Ritenuta</source>
        <translation>Detail Einbehalt</translation>
    </message>
    <message>
        <source>Cod. Ritenuta</source>
        <translation>Einbehaltscode</translation>
    </message>
    <message>
        <source>Imponibile</source>
        <translation>Bemessungsgrundlage</translation>
    </message>
    <message>
        <source>Calcola Ritenute</source>
        <translation>Einbehalte berechnen</translation>
    </message>
    <message>
        <source>Assoggettabile a ritenuta</source>
        <translation>Einbehaltspflichtig</translation>
    </message>
    <message>
        <source>Applicata a ritenuta</source>
        <translation>Angewandter Einbehalt</translation>
    </message>
    <message>
        <source>Calcolo I.N.P.S.</source>
        <translation>Berechnung I.N.P.S.</translation>
    </message>
    <message>
        <source>Addizionale Regionale</source>
        <translation>Regionaler Zuschlag</translation>
    </message>
    <message>
        <source>Addizionale Provinciale</source>
        <translation>Provinzialer Zuschlag</translation>
    </message>
    <message>
        <source>Addizionale Comunale</source>
        <translation>Gemeindezuschlag</translation>
    </message>
    <message>
        <source>Dettaglio Ritenute</source>
        <translation>Detail Einbehalte</translation>
    </message>
    <message>
        <source>Non e` stata calcolata la ritenuta e/o l`importo della ritenuta e` nullo</source>
        <translation>Der Einbehalt wurde nicht berechnet und/oder der Betrag des Einbehalts ist null</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormDlgDettSpeseCalc</name>
    <message>
        <source>Gestione definizioni di Impegno</source>
        <translation>Verwaltung der Definitionen von Zweckbindungen</translation>
    </message>
    <message>
        <source>Gestione definizioni di Accertamento</source>
        <translation>Verwaltung der Definitionen von Feststellungen</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>C.d.C.</source>
        <translation>KST</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Servizio Finanziario</source>
        <translation>Finanzdienst</translation>
    </message>
    <message>
        <source>La scelta del capitolo è obbligatoria.</source>
        <translation>Die Wahl des Kapitels ist Pflicht.</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormDlgPag</name>
    <message>
        <source>Dettagli di pagamenti</source>
        <translation>Details der Zahlungen</translation>
    </message>
    <message>
        <source>Movimento</source>
        <translation>Bewegung</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Importo pagato</source>
        <translation>Gezahlter Betrag</translation>
    </message>
    <message>
        <source>Inserisci</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
    <message>
        <source>Errore : campi obbligatori errati o non inseriti</source>
        <translation>Fehler : Pflichtfelder falsch oder nicht eingegeben</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormDlgProRata</name>
    <message>
        <source>Prorata del Sezionale</source>
        <translation>Pro rata des Teilregisters</translation>
    </message>
    <message>
        <source>Anno</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Percentuale prorata</source>
        <translation>Pro-rata-Prozentsatz</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormExpTracIVA</name>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Spesometro</source>
        <translation>Spesometro</translation>
    </message>
    <message>
        <source>ESPORTAZIONE SU FILE DI TESTO DEL TRACCIATO</source>
        <translation>EXPORT DER DATEI IN EINE TEXTDATEI</translation>
    </message>
    <message>
        <source>GENERAZIONE DELL&apos;ELENCO DEI DOCUMENTI</source>
        <translation>ERSTELLUNG DES DOKUMENTENVERZEICHNISSES</translation>
    </message>
    <message>
        <source>Il File %1 è esistente. Sovrascrivere? </source>
        <translation>Die Datei %1 existiert. Überschreiben? </translation>
    </message>
    <message>
        <source>Esportazione completata</source>
        <translation>Export abgeschlossen</translation>
    </message>
    <message>
        <source>Dati errati o incompleti</source>
        <translation>Daten falsch oder unvollständig</translation>
    </message>
    <message>
        <source>Attenzione! Si sta per generare un nuovo elenco. Tutti i dati presenti per l&apos;annualità verranno eliminati.
<byte value="xd"/>Sicuri di voler continuare?</source>
        <translation>Achtung! Es wird ein neues Verzeichnis erstellt. Alle Daten des Jahres werden gelöscht.
<byte value="xd"/>Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Elenco dei Clienti/Fornitori generato con successo.</source>
        <translation>Kunden-/Lieferantenverzeichnis erfolgreich erstellt.</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormFatture</name>
    <message>
        <source>Gestione Fatture</source>
        <translation>Rechnungsverwaltung</translation>
    </message>
    <message>
        <source>Sezionale</source>
        <translation>Teilregister</translation>
    </message>
    <message>
        <source>Cod.</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Funzioni Speciali</source>
        <translation>Sonderfunktionen</translation>
    </message>
    <message>
        <source>Gestione Spese</source>
        <translation>Ausgabenverwaltung</translation>
    </message>
    <message>
        <source>Sicuro di voler abbandonare ?</source>
        <translation>Wirklich verlassen ?</translation>
    </message>
    <message>
        <source>Visualizza</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Ricerche</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Gestione Fattura</source>
        <translation>Rechnungsverwaltung</translation>
    </message>
    <message>
        <source>Nessuna fattura selezionata</source>
        <translation>Keine Rechnung ausgewählt</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Aiuto</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>|&lt;</source>
        <translation>|&lt;</translation>
    </message>
    <message>
        <source>Primo</source>
        <translation>Erster</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>Precedente</source>
        <translation>Vorheriger</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>Successivo</source>
        <translation>Nächster</translation>
    </message>
    <message>
        <source>&gt;|</source>
        <translation>&gt;|</translation>
    </message>
    <message>
        <source>Ultimo</source>
        <translation>Letzter</translation>
    </message>
    <message>
        <source>Immagine</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Collegamento con finanziaria</source>
        <translation>Verbindung zur Finanzbuchhaltung</translation>
    </message>
    <message>
        <source>Ordini</source>
        <translation>Bestellungen</translation>
    </message>
    <message>
        <source>Inventario</source>
        <translation>Inventar</translation>
    </message>
    <message>
        <source>Spese a calcolo</source>
        <translation>Berechnete Ausgaben</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Gestione</source>
        <translation>&amp;Verwaltung</translation>
    </message>
    <message>
        <source>&amp;Trova</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Ändern</translation>
    </message>
    <message>
        <source>&amp;Cancella</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Abbandona</source>
        <translation>&amp;Verlassen</translation>
    </message>
    <message>
        <source>C&amp;onferma</source>
        <translation>B&amp;estätigen</translation>
    </message>
    <message>
        <source>&amp;?</source>
        <translation>&amp;?</translation>
    </message>
    <message>
        <source>&amp;Guida al prodotto</source>
        <translation>&amp;Produkthilfe</translation>
    </message>
    <message>
        <source>Menù Gestione</source>
        <translation>Verwaltungsmenü</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Annulla Fattura</source>
        <translation>Rechnung annullieren</translation>
    </message>
    <message>
        <source>Cancella e compatta</source>
        <translation>Löschen und verdichten</translation>
    </message>
    <message>
        <source>Tabelle collegate</source>
        <translation>Verbundene Tabellen</translation>
    </message>
    <message>
        <source>Prima Nota</source>
        <translation>Buchungen</translation>
    </message>
    <message>
        <source>Anagr. Creditori</source>
        <translation>Gläubigerregister</translation>
    </message>
    <message>
        <source>Esercizio di registrazione :</source>
        <translation>Registrierungsjahr :</translation>
    </message>
    <message>
        <source>Digitare il valore da ricercare e premere &quot;Applica Ricerca&quot;</source>
        <translation>Den Suchwert eingeben und &quot;Suche anwenden&quot; drücken</translation>
    </message>
    <message>
        <source>N° Prot.</source>
        <translation>Prot.-Nr.</translation>
    </message>
    <message>
        <source>N° Prot.Gen.</source>
        <translation>Allg. Prot.-Nr.</translation>
    </message>
    <message>
        <source>N° Fatt.</source>
        <translation>Rechn.-Nr.</translation>
    </message>
    <message>
        <source>Data Fatt.</source>
        <translation>Rechn.-Datum</translation>
    </message>
    <message>
        <source>Scadenza</source>
        <translation>Fälligkeit</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Ufficio IPA</source>
        <translation>IPA-Amt</translation>
    </message>
    <message>
        <source>Annullate</source>
        <translation>Annullierte</translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Visualizza tutti</source>
        <translation>Alle anzeigen</translation>
    </message>
    <message>
        <source>Esercizio I.V.A.</source>
        <translation>MwSt.-Jahr</translation>
    </message>
    <message>
        <source>N° di protocollo ufficio ragioneria -</source>
        <translation>Protokollnr. des Rechnungsamts -</translation>
    </message>
    <message>
        <source>Dati della fattura</source>
        <translation>Rechnungsdaten</translation>
    </message>
    <message>
        <source>N° Fattura</source>
        <translation>Rechnungsnr.</translation>
    </message>
    <message>
        <source>Calcola il numero fattura successivo</source>
        <translation>Nächste Rechnungsnummer berechnen</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Esigib. immediata</source>
        <translation>Sofortige Fälligkeit</translation>
    </message>
    <message>
        <source>Tipo dichiarazione</source>
        <translation>Erklärungsart</translation>
    </message>
    <message>
        <source>Dettaglio freccia</source>
        <translation>Detail Freccia</translation>
    </message>
    <message>
        <source>Notula</source>
        <translation>Honorarnote</translation>
    </message>
    <message>
        <source>Split Payment</source>
        <translation>Split Payment</translation>
    </message>
    <message>
        <source>Regime Fiscale</source>
        <translation>Steuerregelung</translation>
    </message>
    <message>
        <source>Codice IPA</source>
        <translation>IPA-Code</translation>
    </message>
    <message>
        <source>Protocollo generale</source>
        <translation>Allgemeines Protokoll</translation>
    </message>
    <message>
        <source>N°</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>del</source>
        <translation>vom</translation>
    </message>
    <message>
        <source>CDR :</source>
        <translation>VZ :</translation>
    </message>
    <message>
        <source>Protocollo ragioneria</source>
        <translation>Protokoll Rechnungsamt</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>Cambia</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Ril. IVA</source>
        <translation>MwSt.-relevant</translation>
    </message>
    <message>
        <source>Totali Fattura</source>
        <translation>Rechnungssummen</translation>
    </message>
    <message>
        <source>Totale</source>
        <translation>Summe</translation>
    </message>
    <message>
        <source>Imponibile</source>
        <translation>Bemessungsgrundlage</translation>
    </message>
    <message>
        <source>Ritenute</source>
        <translation>Einbehalte</translation>
    </message>
    <message>
        <source>Pagato ai fini I.V.A.</source>
        <translation>Bezahlt für MwSt.-Zwecke</translation>
    </message>
    <message>
        <source>Pagato</source>
        <translation>Bezahlt</translation>
    </message>
    <message>
        <source>Bollo Virtuale</source>
        <translation>Virtuelle Stempelmarke</translation>
    </message>
    <message>
        <source>Bollo</source>
        <translation>Stempelmarke</translation>
    </message>
    <message>
        <source>Pagamenti</source>
        <translation>Zahlungen</translation>
    </message>
    <message>
        <source>Fattura Collegata</source>
        <translation>Verbundene Rechnung</translation>
    </message>
    <message>
        <source>Fattura n°</source>
        <translation>Rechnung Nr.</translation>
    </message>
    <message>
        <source>Prot.</source>
        <translation>Prot.</translation>
    </message>
    <message>
        <source>N.C. senza fattura</source>
        <translation>Gutschrift ohne Rechnung</translation>
    </message>
    <message>
        <source>Modalità di pagamento</source>
        <translation>Zahlungsart</translation>
    </message>
    <message>
        <source>Fattura Elettronica</source>
        <translation>Elektronische Rechnung</translation>
    </message>
    <message>
        <source>Id. S.d.I.</source>
        <translation>SdI-Kennung</translation>
    </message>
    <message>
        <source>Causale</source>
        <translation>Begründung</translation>
    </message>
    <message>
        <source>Annotazioni</source>
        <translation>Anmerkungen</translation>
    </message>
    <message>
        <source>Inserisci</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>  Aliquote  </source>
        <translation>  Steuersätze  </translation>
    </message>
    <message>
        <source>  CIG/CUP  </source>
        <translation>  CIG/CUP  </translation>
    </message>
    <message>
        <source>Ritenute Split/Reverse</source>
        <translation>Einbehalte Split/Reverse</translation>
    </message>
    <message>
        <source>Inserisci per Split/Reverse</source>
        <translation>Für Split/Reverse einfügen</translation>
    </message>
    <message>
        <source>  Articoli  </source>
        <translation>  Artikel  </translation>
    </message>
    <message>
        <source>Note di Credito/Debitori</source>
        <translation>Gut-/Lastschriften</translation>
    </message>
    <message>
        <source>Buoni Economali</source>
        <translation>Ökonomatsbelege</translation>
    </message>
    <message>
        <source>Centri di Costo</source>
        <translation>Kostenstellen</translation>
    </message>
    <message>
        <source>Fatture di Acquisto  </source>
        <translation>Eingangsrechnungen  </translation>
    </message>
    <message>
        <source>Fatture di Vendita  </source>
        <translation>Ausgangsrechnungen  </translation>
    </message>
    <message>
        <source>Freccia/Entrata a Calcolo</source>
        <translation>Freccia/Berechnete Einnahme</translation>
    </message>
    <message>
        <source>Spesa a Calcolo</source>
        <translation>Berechnete Ausgabe</translation>
    </message>
    <message>
        <source>Freccia/Entr. a Calc.</source>
        <translation>Freccia/Berechn. Einn.</translation>
    </message>
    <message>
        <source>Anagr. Debitori</source>
        <translation>Schuldnerverzeichnis</translation>
    </message>
    <message>
        <source>Creditori</source>
        <translation>Gläubiger</translation>
    </message>
    <message>
        <source>Debitori</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Non assegnato</source>
        <translation>Nicht vergeben</translation>
    </message>
    <message>
        <source>Non Assegnato</source>
        <translation>Nicht vergeben</translation>
    </message>
    <message>
        <source>Campi obbligatori non inseriti o errati </source>
        <translation>Pflichtfelder nicht eingegeben oder falsch </translation>
    </message>
    <message>
        <source>Impossibile inserire una nota di credito con importo positivo</source>
        <translation>Eine Gutschrift mit positivem Betrag kann nicht eingegeben werden</translation>
    </message>
    <message>
        <source>Verificare la correttezza del Codice IPA essendo inferiore a 6 caratteri.</source>
        <translation>Den IPA-Code prüfen: er hat weniger als 6 Zeichen.</translation>
    </message>
    <message>
        <source>La Data di Registrazione è maggiore della data odierna. Proseguire?</source>
        <translation>Das Registrierungsdatum liegt nach dem heutigen Datum. Fortfahren?</translation>
    </message>
    <message>
        <source>Fattura ad esigibilita` immediata ?</source>
        <translation>Rechnung mit sofortiger MwSt.-Fälligkeit ?</translation>
    </message>
    <message>
        <source>Fatture</source>
        <translation>Rechnungen</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschung bestätigen ?</translation>
    </message>
    <message>
        <source>Annullamento Fattura</source>
        <translation>Annullierung Rechnung</translation>
    </message>
    <message>
        <source>Annullando la fattura verrà eliminato, anche l`eventuale pagamento. Continuare ?</source>
        <translation>Mit der Annullierung der Rechnung wird auch eine etwaige Zahlung gelöscht. Fortfahren ?</translation>
    </message>
    <message>
        <source>Sicuro di voler cancellare la fattura ?</source>
        <translation>Die Rechnung wirklich löschen ?</translation>
    </message>
    <message>
        <source>Cancellazione avvenuta con successo</source>
        <translation>Löschung erfolgreich durchgeführt</translation>
    </message>
    <message>
        <source>Annullata</source>
        <translation>Annulliert</translation>
    </message>
    <message>
        <source>Bollata</source>
        <translation>Abgestempelt</translation>
    </message>
    <message>
        <source>Non Bollata</source>
        <translation>Nicht abgestempelt</translation>
    </message>
    <message>
        <source>al massimo %1 caratteri, senza lettere accentate né simboli come «°» o «€»</source>
        <translation>höchstens %1 Zeichen, ohne Buchstaben mit Akzent und ohne Zeichen wie «°» oder «€»</translation>
    </message>
    <message>
        <source>N° Fattura «%1» non ammesso dalla fattura elettronica: %2.</source>
        <translation>Rechnung Nr. «%1» in der elektronischen Rechnung nicht zulässig: %2.</translation>
    </message>
    <message>
        <source>Codice IPA «%1» non ammesso dalla fattura elettronica: al massimo 7 caratteri, soltanto lettere maiuscole e cifre.</source>
        <translation>IPA-Code «%1» in der elektronischen Rechnung nicht zulässig: höchstens 7 Zeichen, nur Großbuchstaben und Ziffern.</translation>
    </message>
    <message>
        <source>Doc. Rif.</source>
        <translation>Bez.-Dok.</translation>
    </message>
    <message>
        <source>CIG</source>
        <translation>CIG</translation>
    </message>
    <message>
        <source>CIG/CUP, riga %1: %2 «%3» non ammesso dalla fattura elettronica: %4.</source>
        <translation>CIG/CUP, Zeile %1: %2 «%3» in der elektronischen Rechnung nicht zulässig: %4.</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormListino</name>
    <message>
        <source> Dati del Listino </source>
        <translation> Daten der Preisliste </translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Aliquota</source>
        <translation>Steuersatz</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source> Annullare l&apos;operazione in corso ?</source>
        <translation> Laufenden Vorgang abbrechen ?</translation>
    </message>
    <message>
        <source>Codice Art.</source>
        <translation>Artikelcode</translation>
    </message>
    <message>
        <source>Importo Unitario</source>
        <translation>Stückpreis</translation>
    </message>
    <message>
        <source>Id.</source>
        <translation>Id.</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormModPag</name>
    <message>
        <source> Dati della modalità di pagamento </source>
        <translation> Daten der Zahlungsmodalität </translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Tipo XML</source>
        <translation>XML-Art</translation>
    </message>
    <message>
        <source>Dati obbligatori non inseriti o errati</source>
        <translation>Pflichtdaten fehlen oder sind falsch</translation>
    </message>
    <message>
        <source> Annullare l&apos;operazione in corso ?</source>
        <translation> Laufenden Vorgang abbrechen ?</translation>
    </message>
    <message>
        <source> Default </source>
        <translation> Standard </translation>
    </message>
    <message>
        <source>Sì</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Desc. Tipo XML</source>
        <translation>Beschr. XML-Art</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormSezionali</name>
    <message>
        <source>Identificativo</source>
        <translation>Kennung</translation>
    </message>
    <message>
        <source>Acquisto</source>
        <translation>Einkauf</translation>
    </message>
    <message>
        <source>Vendita</source>
        <translation>Verkauf</translation>
    </message>
    <message>
        <source>Corrispettivi</source>
        <translation>Tageseinnahmen</translation>
    </message>
    <message>
        <source>Mensile</source>
        <translation>Monatlich</translation>
    </message>
    <message>
        <source>Trimestrale</source>
        <translation>Vierteljährlich</translation>
    </message>
    <message>
        <source>&amp;Aggiungi</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Elimina</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Registri</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Sezionali</source>
        <translation>Teilregister</translation>
    </message>
    <message>
        <source> Dati del registro IVA </source>
        <translation> Daten des MwSt.-Registers </translation>
    </message>
    <message>
        <source>N° Registro</source>
        <translation>Register-Nr.</translation>
    </message>
    <message>
        <source>Descr. registro</source>
        <translation>Beschr. Register</translation>
    </message>
    <message>
        <source> Dati del sezionale IVA </source>
        <translation> Daten des MwSt.-Teilregisters </translation>
    </message>
    <message>
        <source>Rilevante ai fini IVA</source>
        <translation>Für die MwSt. relevant</translation>
    </message>
    <message>
        <source>Prorata</source>
        <translation>Pro rata</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descr. sezionale</source>
        <translation>Beschr. Teilregister</translation>
    </message>
    <message>
        <source>Centri di Resp.</source>
        <translation>Verantwortungszentren</translation>
    </message>
    <message>
        <source> Autofattura </source>
        <translation> Eigenrechnung </translation>
    </message>
    <message>
        <source>Sez. di vendita</source>
        <translation>Verkaufsteilreg.</translation>
    </message>
    <message>
        <source>Cancella Sezionale di Vendita</source>
        <translation>Verkaufsteilregister löschen</translation>
    </message>
    <message>
        <source>Aliquote I.V.A.</source>
        <translation>MwSt.-Sätze</translation>
    </message>
    <message>
        <source>Sezionale</source>
        <translation>Teilregister</translation>
    </message>
    <message>
        <source>Cod.</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Registro</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Registro N° %1 - %2</source>
        <translation>Register Nr. %1 - %2</translation>
    </message>
    <message>
        <source>Impossibile bloccare l&apos;aliquota: aggiornare i dati e riprovare</source>
        <translation>Der Steuersatz kann nicht gesperrt werden: Daten aktualisieren und erneut versuchen</translation>
    </message>
    <message>
        <source>Annullare l&apos;operazione in corso ?</source>
        <translation>Den laufenden Vorgang abbrechen ?</translation>
    </message>
    <message>
        <source>N°</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Acquisto/Vendita</source>
        <translation>Einkauf/Verkauf</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Tipo Gestione</source>
        <translation>Verwaltungsart</translation>
    </message>
    <message>
        <source>Rilevante Iva</source>
        <translation>MwSt.-relevant</translation>
    </message>
    <message>
        <source>Descr. Sezionale</source>
        <translation>Beschr. Teilregister</translation>
    </message>
    <message>
        <source>Tipo registro</source>
        <translation>Registerart</translation>
    </message>
    <message>
        <source>Tipo gestione</source>
        <translation>Verwaltungsart</translation>
    </message>
    <message>
        <source>Aliquota :</source>
        <translation>Steuersatz :</translation>
    </message>
    <message>
        <source>- Descrizione :</source>
        <translation>- Beschreibung :</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormStampaElFattBase</name>
    <message>
        <source> Tipo Documento </source>
        <translation> Dokumentart </translation>
    </message>
    <message>
        <source> Sezionale </source>
        <translation> Sektion </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Numero Documento</source>
        <translation>Dokumentnummer</translation>
    </message>
    <message>
        <source> Periodo </source>
        <translation> Zeitraum </translation>
    </message>
    <message>
        <source>Dal</source>
        <translation>Vom</translation>
    </message>
    <message>
        <source>Al</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source> Data Registrazione </source>
        <translation> Registrierungsdatum </translation>
    </message>
    <message>
        <source>Creditore / Debitore</source>
        <translation>Gläubiger / Schuldner</translation>
    </message>
    <message>
        <source>a</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>Centro di Responsabilità </source>
        <translation>Verantwortungszentrum </translation>
    </message>
    <message>
        <source>Stato dei pagamenti</source>
        <translation>Zahlungsstand</translation>
    </message>
    <message>
        <source> Data scadenza</source>
        <translation> Fälligkeitsdatum</translation>
    </message>
    <message>
        <source>Tutte quelle che scadono entro il </source>
        <translation>Alle, die fällig werden bis zum </translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Acquisti</source>
        <translation>Einkäufe</translation>
    </message>
    <message>
        <source>Vendite</source>
        <translation>Verkäufe</translation>
    </message>
    <message>
        <source>Tutte</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Pagate Fin.</source>
        <translation>Finanziell bezahlt</translation>
    </message>
    <message>
        <source>Non Pagate Fin.</source>
        <translation>Finanziell nicht bezahlt</translation>
    </message>
    <message>
        <source>Parzialmente Pagate</source>
        <translation>Teilweise bezahlt</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>Dati non inseriti o errati</source>
        <translation>Daten nicht eingegeben oder falsch</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormStampaFatture</name>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Modifica Report</source>
        <translation>Bericht ändern</translation>
    </message>
    <message>
        <source>Stampa Personalizzata</source>
        <translation>Angepasster Druck</translation>
    </message>
    <message>
        <source>Ordine di stampa delle lingue</source>
        <translation>Druckreihenfolge der Sprachen</translation>
    </message>
    <message>
        <source>Numero di protocollo</source>
        <translation>Protokollnummer</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Tipo documento</source>
        <translation>Belegart</translation>
    </message>
    <message>
        <source>Dal</source>
        <translation>Vom</translation>
    </message>
    <message>
        <source>Al</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Data di registrazione</source>
        <translation>Registrierungsdatum</translation>
    </message>
    <message>
        <source> Data del Documento</source>
        <translation> Belegdatum</translation>
    </message>
    <message>
        <source> Sezionale</source>
        <translation> Register</translation>
    </message>
    <message>
        <source>Scelta modello</source>
        <translation>Vorlagenauswahl</translation>
    </message>
    <message>
        <source>Menù Gestione</source>
        <translation>Verwaltungsmenü</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Campi obbligatori non inseriti o errati</source>
        <translation>Pflichtfelder fehlen oder sind fehlerhaft</translation>
    </message>
    <message>
        <source>Non è stato possibile istallare il font OCR - per la stampa modello Freccia</source>
        <translation>Die OCR-Schrift für den Druck des Freccia-Zahlscheins konnte nicht installiert werden</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Stampa Fatture</source>
        <translation>Druck Rechnungen</translation>
    </message>
    <message>
        <source>Solo fattura </source>
        <translation>Nur Rechnung </translation>
    </message>
    <message>
        <source>Solo modello freccia</source>
        <translation>Nur Freccia-Zahlschein</translation>
    </message>
    <message>
        <source>Entrambi</source>
        <translation>Beide</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormStampaLiqIVA</name>
    <message>
        <source> Gennaio </source>
        <translation> Januar </translation>
    </message>
    <message>
        <source>Febbraio</source>
        <translation>Februar</translation>
    </message>
    <message>
        <source>Marzo</source>
        <translation>März</translation>
    </message>
    <message>
        <source>Aprile</source>
        <translation>April</translation>
    </message>
    <message>
        <source>Maggio</source>
        <translation>Mai</translation>
    </message>
    <message>
        <source>Giugno</source>
        <translation>Juni</translation>
    </message>
    <message>
        <source>Luglio</source>
        <translation>Juli</translation>
    </message>
    <message>
        <source>Agosto</source>
        <translation>August</translation>
    </message>
    <message>
        <source>Settembre</source>
        <translation>September</translation>
    </message>
    <message>
        <source>Ottobre</source>
        <translation>Oktober</translation>
    </message>
    <message>
        <source>Novembre</source>
        <translation>November</translation>
    </message>
    <message>
        <source>Dicembre</source>
        <translation>Dezember</translation>
    </message>
    <message>
        <source>  1°  Trimestre  ( Gennaio-Febbraio-Marzo )</source>
        <translation>  1.  Quartal  ( Januar-Februar-März )</translation>
    </message>
    <message>
        <source>  2°  Trimestre  ( Aprile-Maggio-Giugno )</source>
        <translation>  2.  Quartal  ( April-Mai-Juni )</translation>
    </message>
    <message>
        <source>  3°  Trimestre  ( Luglio-Agosto-Settembre )</source>
        <translation>  3.  Quartal  ( Juli-August-September )</translation>
    </message>
    <message>
        <source>  4°  Trimestre  ( Ottobre-Novembre-Dicembre )</source>
        <translation>  4.  Quartal  ( Oktober-November-Dezember )</translation>
    </message>
    <message>
        <source>Tipo Liquidazione</source>
        <translation>Art der Abrechnung</translation>
    </message>
    <message>
        <source> Periodo </source>
        <translation> Zeitraum </translation>
    </message>
    <message>
        <source> Registri </source>
        <translation> Register </translation>
    </message>
    <message>
        <source>Acquisti</source>
        <translation>Einkäufe</translation>
    </message>
    <message>
        <source>Vendite</source>
        <translation>Verkäufe</translation>
    </message>
    <message>
        <source>Corrispettivi</source>
        <translation>Tageseinnahmen</translation>
    </message>
    <message>
        <source>Generali</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Acconto versato/Rimborso richiesta </source>
        <translation>Geleistete Anzahlung/Beantragte Erstattung </translation>
    </message>
    <message>
        <source>Credito IVA</source>
        <translation>MwSt.-Guthaben</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Credito del periodo precedente</source>
        <translation>Guthaben des vorherigen Zeitraums</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Percentuale prorata</source>
        <translation>Pro-rata-Prozentsatz</translation>
    </message>
    <message>
        <source>Manuale</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Stampa Personalizzata</source>
        <translation>Angepasster Druck</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Copertina</source>
        <translation>Deckblatt</translation>
    </message>
    <message>
        <source>Annulla Ultimo Periodo Definitivo Liq. Cumulativa</source>
        <translation>Letzten endgültigen Zeitraum der Abrechnung stornieren</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Stampa copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
    <message>
        <source>Per Registri</source>
        <translation>Nach Registern</translation>
    </message>
    <message>
        <source>Per Sezionale </source>
        <translation>Nach Sektion </translation>
    </message>
    <message>
        <source>Cumulativa</source>
        <translation>Kumuliert</translation>
    </message>
    <message>
        <source>Prova</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>Definitiva</source>
        <translation>Endgültig</translation>
    </message>
    <message>
        <source>Ristampa</source>
        <translation>Nachdruck</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>Nessun periodo disponibile per il tipo di stampa scelto.</source>
        <translation>Für die gewählte Druckart ist kein Zeitraum verfügbar.</translation>
    </message>
    <message>
        <source>Attenzione. Campi obbligatori non inseriti o errati.</source>
        <translation>Achtung. Pflichtfelder nicht eingegeben oder falsch.</translation>
    </message>
    <message>
        <source>Cod.Fisc. </source>
        <translation>Steuernr. </translation>
    </message>
    <message>
        <source>Partita I.V.A. </source>
        <translation>MwSt.-Nr. </translation>
    </message>
    <message>
        <source>Trimestrale</source>
        <translation>Vierteljährlich</translation>
    </message>
    <message>
        <source>Mensile</source>
        <translation>Monatlich</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Sei sicuro di voler procedere all&apos;annullamento della liquidazione selezionata</source>
        <translation>Soll die gewählte Abrechnung wirklich storniert werden</translation>
    </message>
    <message>
        <source>Registri mancanti</source>
        <translation>Register fehlen</translation>
    </message>
    <message>
        <source>Annullamento effettuato</source>
        <translation>Stornierung durchgeführt</translation>
    </message>
    <message>
        <source>RIEPILOGO IMPORTI NON IMPONIBILI, ESENTI, FUORI CAMPO APPLICAZIONE I.V.A.</source>
        <translation>ZUSAMMENFASSUNG NICHT STEUERPFLICHTIGER, BEFREITER UND NICHT DER MWST. UNTERLIEGENDER BETRÄGE</translation>
    </message>
    <message>
        <source>RIEPILOGO IMPORTI SOGGETTI A COMPENSAZIONE</source>
        <translation>ZUSAMMENFASSUNG DER BETRÄGE MIT AUSGLEICH</translation>
    </message>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source>Tipo Stampa</source>
        <translation>Druckart</translation>
    </message>
    <message>
        <source>Versamento</source>
        <translation>Einzahlung</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Banca</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Agenzia</source>
        <translation>Filiale</translation>
    </message>
    <message>
        <source>Cancella la banca</source>
        <translation>Bank löschen</translation>
    </message>
    <message>
        <source>Cancella l&apos;agenzia</source>
        <translation>Filiale löschen</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormStampaLiqIVATrim</name>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>Cumulativa - Con somma di quella dei registri mensili</source>
        <translation>Kumuliert - Mit Summe der monatlichen Register</translation>
    </message>
    <message>
        <source> Registri </source>
        <translation> Register </translation>
    </message>
    <message>
        <source>Acquisti</source>
        <translation>Einkäufe</translation>
    </message>
    <message>
        <source>Vendite</source>
        <translation>Verkäufe</translation>
    </message>
    <message>
        <source>Corrispettivi</source>
        <translation>Tageseinnahmen</translation>
    </message>
    <message>
        <source>Generali</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Acconto versato/Rimborso richiesta </source>
        <translation>Geleistete Anzahlung/Beantragte Erstattung </translation>
    </message>
    <message>
        <source>Credito IVA</source>
        <translation>MwSt.-Guthaben</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Credito del periodo precedente</source>
        <translation>Guthaben des vorherigen Zeitraums</translation>
    </message>
    <message>
        <source>Percentuale Pro Rata</source>
        <translation>Pro-rata-Prozentsatz</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Annulla Ultimo Periodo Definitivo Liq. Cumulativa</source>
        <translation>Letzten endgültigen Zeitraum der Abrechnung stornieren</translation>
    </message>
    <message>
        <source>Stampa copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Prova</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>Definitiva</source>
        <translation>Endgültig</translation>
    </message>
    <message>
        <source>Ristampa</source>
        <translation>Nachdruck</translation>
    </message>
    <message>
        <source>Errore : campi obbligatori errati o non inseriti.</source>
        <translation>Fehler : Pflichtfelder falsch oder nicht eingegeben.</translation>
    </message>
    <message>
        <source>Cumulativa</source>
        <translation>Kumuliert</translation>
    </message>
    <message>
        <source>Trimestrale</source>
        <translation>Vierteljährlich</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Sei sicuro di voler procedere all&apos;annullamento</source>
        <translation>Soll die Stornierung wirklich durchgeführt werden</translation>
    </message>
    <message>
        <source>Registri mancanti</source>
        <translation>Register fehlen</translation>
    </message>
    <message>
        <source>Annullamento effettuato</source>
        <translation>Stornierung durchgeführt</translation>
    </message>
    <message>
        <source>Nessun registro tenuto a trimestre</source>
        <translation>Kein vierteljährlich geführtes Register</translation>
    </message>
    <message>
        <source>Nessun registro IVA è tenuto a trimestre: i registri tenuti a mese si liquidano con la liquidazione Cumulativa.</source>
        <translation>Kein MwSt-Register wird vierteljährlich geführt: die monatlich geführten Register werden mit der kumulierten Abrechnung abgerechnet.</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormStampaRegistriIVA</name>
    <message>
        <source>Registri\Protocolli</source>
        <translation>Register\Protokolle</translation>
    </message>
    <message>
        <source> Registri </source>
        <translation> Register </translation>
    </message>
    <message>
        <source> Tipo Stampa </source>
        <translation> Druckart </translation>
    </message>
    <message>
        <source> Registro </source>
        <translation> Register </translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Sezionale</source>
        <translation>Sektion</translation>
    </message>
    <message>
        <source>Cumulativo dei mesi precedenti</source>
        <translation>Kumuliert mit den Vormonaten</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Annulla Ultimo Periodo Definitivo</source>
        <translation>Letzten endgültigen Zeitraum stornieren</translation>
    </message>
    <message>
        <source>Copertina</source>
        <translation>Deckblatt</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Stampa copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
    <message>
        <source>Registri</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Prot. Acquisti</source>
        <translation>Prot. Einkäufe</translation>
    </message>
    <message>
        <source>Prot. Vendite</source>
        <translation>Prot. Verkäufe</translation>
    </message>
    <message>
        <source>Acquisti</source>
        <translation>Einkäufe</translation>
    </message>
    <message>
        <source>Vendite</source>
        <translation>Verkäufe</translation>
    </message>
    <message>
        <source>Corrispettivi</source>
        <translation>Tageseinnahmen</translation>
    </message>
    <message>
        <source>Prova</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>Definitivi</source>
        <translation>Endgültig</translation>
    </message>
    <message>
        <source>Ristampa</source>
        <translation>Nachdruck</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>Campi Mancanti</source>
        <translation>Fehlende Felder</translation>
    </message>
    <message>
        <source>Questa operazione congelerà il registro allo stato attuale.
Le fatture inserite successivamente non verranno considerate
per il mese bollato. Si e sicuri di voler procedere?</source>
        <translation>Dieser Vorgang friert das Register im aktuellen Stand ein.
Danach erfasste Rechnungen werden für den gestempelten
Monat nicht berücksichtigt. Wollen Sie wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Protocollo acquisti per sezionale</source>
        <translation>Einkaufsprotokoll nach Sektion</translation>
    </message>
    <message>
        <source>Protocollo vendite per sezionale</source>
        <translation>Verkaufsprotokoll nach Sektion</translation>
    </message>
    <message>
        <source>Questa operazione annullerà il registro definitivo delle fatture
per l&apos;ultimo mese bollato.
Si e sicuri di voler procedere?</source>
        <translation>Dieser Vorgang storniert das endgültige Rechnungsregister
für den zuletzt gestempelten Monat.
Wollen Sie wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Nel periodo non ci sono operazioni da registrare.
Bollare il periodo come privo di operazioni?</source>
        <translation>Im Zeitraum gibt es keine Vorgänge zu registrieren.
Den Zeitraum als ohne Vorgänge abstempeln?</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormStampaRiepAnnIVA</name>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source> Generali </source>
        <translation> Allgemein </translation>
    </message>
    <message>
        <source>Acconto versato/Rimborso richiesta </source>
        <translation>Geleistete Anzahlung/Beantragte Erstattung </translation>
    </message>
    <message>
        <source>Credito IVA</source>
        <translation>MwSt.-Guthaben</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Credito dell&apos;ultima liquidazione definitiva dell&apos;esercizio precedente</source>
        <translation>Guthaben der letzten endgültigen Abrechnung des Vorjahres</translation>
    </message>
    <message>
        <source>Percentuale Pro Rata</source>
        <translation>Pro-rata-Prozentsatz</translation>
    </message>
    <message>
        <source>Registro Acquisti</source>
        <translation>Einkaufsregister</translation>
    </message>
    <message>
        <source>Registro Vendite</source>
        <translation>Verkaufsregister</translation>
    </message>
    <message>
        <source>Registro Corrispettivi</source>
        <translation>Register der Tageseinnahmen</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Errore : campi obbligatori errati o non inseriti.</source>
        <translation>Fehler : Pflichtfelder falsch oder nicht eingegeben.</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::TFormTabIndXML</name>
    <message>
        <source>Acquisto</source>
        <translation>Einkauf</translation>
    </message>
    <message>
        <source>Vendita</source>
        <translation>Verkauf</translation>
    </message>
    <message>
        <source>Notifica inserita da Corvan</source>
        <translation>Von Corvan eingefügte Benachrichtigung</translation>
    </message>
    <message>
        <source>Notifica ricevuta dal S.d.I.</source>
        <translation>Vom S.d.I. erhaltene Benachrichtigung</translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Notifica da Corvan         </source>
        <translation>Benachrichtigung von Corvan         </translation>
    </message>
    <message>
        <source>Notifica dal S.d.I. </source>
        <translation>Benachrichtigung vom S.d.I. </translation>
    </message>
    <message>
        <source> Ricerca </source>
        <translation> Suche </translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Nome File</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source> Dati </source>
        <translation> Daten </translation>
    </message>
    <message>
        <source>Importato</source>
        <translation>Importiert</translation>
    </message>
    <message>
        <source>Test Path</source>
        <translation>Pfad prüfen</translation>
    </message>
    <message>
        <source>Visualizza</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Data elab.</source>
        <translation>Verarb.-Datum</translation>
    </message>
    <message>
        <source>Cod.Uff.IPA</source>
        <translation>IPA-Amtscode</translation>
    </message>
    <message>
        <source>Nome File Metadato</source>
        <translation>Name der Metadatendatei</translation>
    </message>
    <message>
        <source>Dir.File</source>
        <translation>Dateiordner</translation>
    </message>
    <message>
        <source>Identificativo S.d.I.</source>
        <translation>S.d.I.-Kennung</translation>
    </message>
    <message>
        <source>Num.Prot.Gen.</source>
        <translation>Nr. Prot.Allg.</translation>
    </message>
    <message>
        <source>Data Prot.Gen.</source>
        <translation>Datum Prot.Allg.</translation>
    </message>
    <message>
        <source>Id. Elem.Doc.</source>
        <translation>Dok.-Element-ID</translation>
    </message>
    <message>
        <source>Nascondi i dettagli</source>
        <translation>Details ausblenden</translation>
    </message>
    <message>
        <source>Mostra i dettagli</source>
        <translation>Details anzeigen</translation>
    </message>
    <message>
        <source>Tabella Indice XML</source>
        <translation>Tabelle XML-Index</translation>
    </message>
    <message>
        <source>Fattura n°</source>
        <translation>Rechnung Nr.</translation>
    </message>
    <message>
        <source>del</source>
        <translation>vom</translation>
    </message>
    <message>
        <source>Esportazione XML</source>
        <translation>XML-Export</translation>
    </message>
    <message>
        <source>Path di rete corretto.</source>
        <translation>Netzwerkpfad korrekt.</translation>
    </message>
    <message>
        <source>Path di rete non valido.</source>
        <translation>Netzwerkpfad ungültig.</translation>
    </message>
    <message>
        <source>Visualizzazione XML</source>
        <translation>XML-Anzeige</translation>
    </message>
    <message>
        <source>Foglio di Stile non impostato nelle paramentrizzazioni.</source>
        <translation>Stylesheet in den Einstellungen nicht festgelegt.</translation>
    </message>
    <message>
        <source>Foglio di Stile non presente nel Path di rete specificato.</source>
        <translation>Stylesheet im angegebenen Netzwerkpfad nicht vorhanden.</translation>
    </message>
    <message>
        <source>La Notifica non è presente nel path specificato. Verrà rigenerato dai dati presenti in fattura con lo stesso nome.</source>
        <translation>Die Benachrichtigung ist im angegebenen Pfad nicht vorhanden. Sie wird aus den Rechnungsdaten mit demselben Namen neu erstellt.</translation>
    </message>
    <message>
        <source>Il file non è presente nel path specificato. Verrà rigenerato dal salvataggi fatto sul DB in fase di importazione.</source>
        <translation>Die Datei ist im angegebenen Pfad nicht vorhanden. Sie wird aus der beim Import in der Datenbank gespeicherten Kopie neu erstellt.</translation>
    </message>
    <message>
        <source>Id.S.d.I.</source>
        <translation>S.d.I.-ID</translation>
    </message>
    <message>
        <source>Id.</source>
        <translation>Id.</translation>
    </message>
    <message>
        <source>Utente</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Id.Elem.Doc.</source>
        <translation>Dok.-Element-ID</translation>
    </message>
    <message>
        <source> Annullare l&apos;operazione in corso ?</source>
        <translation> Laufenden Vorgang abbrechen ?</translation>
    </message>
    <message>
        <source> Tipo </source>
        <translation> Art </translation>
    </message>
    <message>
        <source>Cancella Nome del File generato o ricevuto</source>
        <translation>Namen der erstellten oder erhaltenen Datei löschen</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::VatNumberChecks</name>
    <message>
        <source>La lunghezza della Partita IVA non è corretta: la Partita 
<byte value="xd"/>IVA dovrebbe essere lunga esattamente 11 caratteri.</source>
        <translation>Die Länge der MwSt.-Nummer ist nicht korrekt: die MwSt.-
<byte value="xd"/>Nummer sollte genau 11 Zeichen lang sein.</translation>
    </message>
    <message>
        <source>La lunghezza del Codice Fiscale non è corretta: il Codice 
<byte value="xd"/>Fiscale se contiene anche lettere dovrebbe essere lungo esattamente 16 caratteri.</source>
        <translation>Die Länge der Steuernummer ist nicht korrekt: die Steuer-
<byte value="xd"/>nummer sollte, wenn sie auch Buchstaben enthält, genau 16 Zeichen lang sein.</translation>
    </message>
    <message>
        <source>La lunghezza del Codice Fiscale non è corretta: il Codice 
<byte value="xd"/>Fiscale se contiene solo cifre dovrebbe essere lungo esattamente 11 caratteri.</source>
        <translation>Die Länge der Steuernummer ist nicht korrekt: die Steuer-
<byte value="xd"/>nummer sollte, wenn sie nur Ziffern enthält, genau 11 Zeichen lang sein.</translation>
    </message>
    <message>
        <source>Il Codice Fiscale contiene dei caratteri non ammessi: i soli 
<byte value="xd"/>caratteri validi sono le cifre se il Codice Fiscale è lungo 11 caratteri.</source>
        <translation>Die Steuernummer enthält unzulässige Zeichen: die einzigen 
<byte value="xd"/>gültigen Zeichen sind Ziffern, wenn die Steuernummer 11 Zeichen lang ist.</translation>
    </message>
    <message>
        <source>La Partita IVA contiene dei caratteri non ammessi: 
<byte value="xd"/>la Partita IVA dovrebbe contenere solo cifre.</source>
        <translation>Die MwSt.-Nummer enthält unzulässige Zeichen: 
<byte value="xd"/>die MwSt.-Nummer sollte nur Ziffern enthalten.</translation>
    </message>
    <message>
        <source>Codice Fiscale formalmente corretto.</source>
        <translation>Steuernummer formal korrekt.</translation>
    </message>
    <message>
        <source>Partita Iva formalmente corretta.</source>
        <translation>MwSt.-Nummer formal korrekt.</translation>
    </message>
    <message>
        <source>Codice Fiscale non corretto: il codice di controllo non corrisponde.</source>
        <translation>Steuernummer nicht korrekt: das Prüfzeichen stimmt nicht überein.</translation>
    </message>
    <message>
        <source>Partita IVA non corretta: il codice di controllo non corrisponde.</source>
        <translation>MwSt.-Nummer nicht korrekt: die Prüfziffer stimmt nicht überein.</translation>
    </message>
    <message>
        <source>Il Codice Fiscale contiene dei caratteri non validi: i soli caratteri 
<byte value="xd"/>validi sono le lettere e le cifre se il Codice Fiscale è lungo 16 
<byte value="xd"/>caratteri.</source>
        <translation>Die Steuernummer enthält ungültige Zeichen: die einzigen gültigen 
<byte value="xd"/>Zeichen sind Buchstaben und Ziffern, wenn die Steuernummer 16 
<byte value="xd"/>Zeichen lang ist.</translation>
    </message>
</context>
<context>
    <name>corvan::invoices::xml</name>
    <message>
        <source>codifica %1 non gestita</source>
        <translation>Kodierung %1 wird nicht unterstützt</translation>
    </message>
    <message>
        <source>il file contiene byte non validi nella codifica %1</source>
        <translation>die Datei enthält ungültige Bytes in der Kodierung %1</translation>
    </message>
    <message>
        <source>il testo ha caratteri che la codifica %1 non rappresenta</source>
        <translation>der Text enthält Zeichen, die die Kodierung %1 nicht darstellt</translation>
    </message>
    <message>
        <source>riga %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>il file supera la dimensione massima di %1 KB</source>
        <translation>die Datei überschreitet die Höchstgröße von %1 KB</translation>
    </message>
    <message>
        <source>il file dichiara un tipo di documento (DOCTYPE), che una fattura elettronica non ha</source>
        <translation>die Datei deklariert einen Dokumenttyp (DOCTYPE), den eine elektronische Rechnung nicht hat</translation>
    </message>
    <message>
        <source>il file contiene byte nulli</source>
        <translation>die Datei enthält Null-Bytes</translation>
    </message>
    <message>
        <source>file XML non leggibile</source>
        <translation>XML-Datei nicht lesbar</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TActPage</name>
    <message>
        <source>Tipo Atto</source>
        <translation>Art des Akts</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Data Esecutività</source>
        <translation>Datum der Vollstreckbarkeit</translation>
    </message>
    <message>
        <source>Centro Resp.</source>
        <translation>Verantw.-Zentrum</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Calcola numero</source>
        <translation>Nummer berechnen</translation>
    </message>
    <message>
        <source>Specificare Tipo e Data dell&apos;Atto.</source>
        <translation>Art und Datum des Akts angeben.</translation>
    </message>
    <message>
        <source> Dati dell&apos;atto </source>
        <translation> Daten des Akts </translation>
    </message>
    <message>
        <source> Gestione Atti </source>
        <translation> Verwaltung der Akte </translation>
    </message>
</context>
<context>
    <name>corvan::movements::TAttributeDialog</name>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TBudgetPanel</name>
    <message>
        <source>Castelletto</source>
        <translation>Übersicht</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TDMTesoreria</name>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>N° Conto</source>
        <translation>Konto Nr.</translation>
    </message>
    <message>
        <source>Default Entrata</source>
        <translation>Standard Einnahmen</translation>
    </message>
    <message>
        <source>Default Spesa</source>
        <translation>Standard Ausgaben</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormAllegPag</name>
    <message>
        <source> Annullare l&apos;operazione in corso ?</source>
        <translation> Laufenden Vorgang abbrechen ?</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormAtti</name>
    <message>
        <source>Criteri di ricerca</source>
        <translation>Suchkriterien</translation>
    </message>
    <message>
        <source> Esecutività </source>
        <translation> Vollstreckbarkeit </translation>
    </message>
    <message>
        <source>Tipo Atto</source>
        <translation>Art des Akts</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Anno</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Visualizza atto su WorkFlow</source>
        <translation>Akt im Workflow anzeigen</translation>
    </message>
    <message>
        <source>Autocomposizione Determina</source>
        <translation>Verfügung verfassen</translation>
    </message>
    <message>
        <source>Html</source>
        <translation>Html</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Registro generale Atti</source>
        <translation>Allgemeines Aktenregister</translation>
    </message>
    <message>
        <source>Dati Atto</source>
        <translation>Daten des Akts</translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Sì</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source>Num.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Esecutività</source>
        <translation>Vollstreckbarkeit</translation>
    </message>
    <message>
        <source>L&apos;Atto selezionato è predefinito e non può essere modificato</source>
        <translation>Der gewählte Akt ist vordefiniert und kann nicht geändert werden</translation>
    </message>
    <message>
        <source> Annullare l&apos;operazione in corso ?</source>
        <translation> Den laufenden Vorgang abbrechen ?</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormAttiWord</name>
    <message>
        <source>Gestione delibere</source>
        <translation>Verwaltung der Beschlüsse</translation>
    </message>
    <message>
        <source>Dirigente:</source>
        <translation>Führungskraft:</translation>
    </message>
    <message>
        <source>C.d.R.:</source>
        <translation>Verantwortungsbereich:</translation>
    </message>
    <message>
        <source>Numero Atto:</source>
        <translation>Nummer der Maßnahme:</translation>
    </message>
    <message>
        <source>Data Atto:</source>
        <translation>Datum der Maßnahme:</translation>
    </message>
    <message>
        <source>Oggetto:</source>
        <translation>Gegenstand:</translation>
    </message>
    <message>
        <source>Scelta Capitolo.</source>
        <translation>Kapitel wählen.</translation>
    </message>
    <message>
        <source> Appartenenza </source>
        <translation> Zugehörigkeit </translation>
    </message>
    <message>
        <source>Capitolo:</source>
        <translation>Kapitel:</translation>
    </message>
    <message>
        <source>Articolo:</source>
        <translation>Artikel:</translation>
    </message>
    <message>
        <source>Id:</source>
        <translation>Id:</translation>
    </message>
    <message>
        <source>Esercizio:</source>
        <translation>Haushaltsjahr:</translation>
    </message>
    <message>
        <source>Castelletto selezione capitoli</source>
        <translation>Übersicht der gewählten Kapitel</translation>
    </message>
    <message>
        <source>Intervento:</source>
        <translation>Maßnahme:</translation>
    </message>
    <message>
        <source>U.E.B.    :</source>
        <translation>Haushaltseinheit:</translation>
    </message>
    <message>
        <source>Titolo    :</source>
        <translation>Titel     :</translation>
    </message>
    <message>
        <source>Voce Econ.:</source>
        <translation>Wirtsch. Posten:</translation>
    </message>
    <message>
        <source>Stanziamento iniziale:</source>
        <translation>Anfängliche Zuweisung:</translation>
    </message>
    <message>
        <source>Variazioni in aumento:</source>
        <translation>Erhöhungen:</translation>
    </message>
    <message>
        <source>Variazioni in diminuzione:</source>
        <translation>Minderungen:</translation>
    </message>
    <message>
        <source>Totale impegnato / accertato:</source>
        <translation>Zweckgebunden / festgestellt insgesamt:</translation>
    </message>
    <message>
        <source>Stanziamento attuale:</source>
        <translation>Aktuelle Zuweisung:</translation>
    </message>
    <message>
        <source>Disponibilità:</source>
        <translation>Verfügbar:</translation>
    </message>
    <message>
        <source>Aggiungi...</source>
        <translation>Hinzufügen...</translation>
    </message>
    <message>
        <source>Capitoli selezionati:</source>
        <translation>Gewählte Kapitel:</translation>
    </message>
    <message>
        <source>Determina liquidazione</source>
        <translation>Verfügung der Liquidierung</translation>
    </message>
    <message>
        <source>Determina Imp./Acc.</source>
        <translation>Verfügung Zweckb./Feststell.</translation>
    </message>
    <message>
        <source>Proposta di determina</source>
        <translation>Vorschlag einer Verfügung</translation>
    </message>
    <message>
        <source>Altro ...</source>
        <translation>Anderes ...</translation>
    </message>
    <message>
        <source>Origine dati:</source>
        <translation>Datenquelle:</translation>
    </message>
    <message>
        <source>Status log:</source>
        <translation>Statusprotokoll:</translation>
    </message>
    <message>
        <source>Funzione  :</source>
        <translation>Funktion  :</translation>
    </message>
    <message>
        <source>Categoria :</source>
        <translation>Kategorie :</translation>
    </message>
    <message>
        <source>Servizio  :</source>
        <translation>Dienst    :</translation>
    </message>
    <message>
        <source>Risorsa   :</source>
        <translation>Ressource :</translation>
    </message>
    <message>
        <source>Dati di Bilancio</source>
        <translation>Haushaltsdaten</translation>
    </message>
    <message>
        <source>Totali sul Capitolo di P.E.G.</source>
        <translation>Summen des Kapitels des A.V.P.</translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahme</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgabe</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormBolloMand</name>
    <message>
        <source>Gestione Bollo/Spese/Imputazione</source>
        <translation>Stempel/Spesen/Zuordnung verwalten</translation>
    </message>
    <message>
        <source>Bollo</source>
        <translation>Stempel</translation>
    </message>
    <message>
        <source>Cod. Spesa</source>
        <translation>Spesenkode</translation>
    </message>
    <message>
        <source>Tipo Imputaz.</source>
        <translation>Zuordnungsart</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormCastellettoCap</name>
    <message>
        <source>Castelletto</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Castelletto sul Capitolo</source>
        <translation>Übersicht zum Kapitel</translation>
    </message>
    <message>
        <source>Dati di Bilancio</source>
        <translation>Haushaltsdaten</translation>
    </message>
    <message>
        <source>Dati di Bilancio D.lgs 118</source>
        <translation>Haushaltsdaten GvD 118</translation>
    </message>
    <message>
        <source>Totali sul Capitolo di P.E.G.</source>
        <translation>Summen des Kapitels des A.V.P.</translation>
    </message>
    <message>
        <source>Totali su destinazioni d&apos;uso</source>
        <translation>Summen zu Zweckbindungen</translation>
    </message>
    <message>
        <source>Totali sull&apos;impegno</source>
        <translation>Summen zur Zweckbindung der Ausgabe</translation>
    </message>
    <message>
        <source>Totali sulla cassa</source>
        <translation>Summen zur Kasse</translation>
    </message>
    <message>
        <source>UEB           :</source>
        <translation>HGE           :</translation>
    </message>
    <message>
        <source>Titolo        :</source>
        <translation>Titel         :</translation>
    </message>
    <message>
        <source>Categoria   :</source>
        <translation>Kategorie   :</translation>
    </message>
    <message>
        <source>Funzione    :</source>
        <translation>Funktion    :</translation>
    </message>
    <message>
        <source>Risorsa       :</source>
        <translation>Ressource     :</translation>
    </message>
    <message>
        <source>Servizio      :</source>
        <translation>Dienst        :</translation>
    </message>
    <message>
        <source>Intervento :</source>
        <translation>Maßnahme   :</translation>
    </message>
    <message>
        <source>Voce Econ. :</source>
        <translation>Wirt. Posten :</translation>
    </message>
    <message>
        <source>UEB</source>
        <translation>UEB</translation>
    </message>
    <message>
        <source>Missione</source>
        <translation>Mission</translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Macroaggregato</source>
        <translation>Makroaggregat</translation>
    </message>
    <message>
        <source>Piano finanziario</source>
        <translation>Finanzplan</translation>
    </message>
    <message>
        <source>COFOG</source>
        <translation>COFOG</translation>
    </message>
    <message>
        <source>Tipologia</source>
        <translation>Typologie</translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Stanziato</source>
        <translation>Veranschlagt</translation>
    </message>
    <message>
        <source>Var. Aumento</source>
        <translation>Änd. Erhöhung</translation>
    </message>
    <message>
        <source>Var. Diminuzione</source>
        <translation>Änd. Verminderung</translation>
    </message>
    <message>
        <source>Stanz. Attuale</source>
        <translation>Aktueller Ansatz</translation>
    </message>
    <message>
        <source>Assestato di Cassa</source>
        <translation>Kassenansatz</translation>
    </message>
    <message>
        <source>Tot. già accertato -----------------------</source>
        <translation>Bereits festgestellt -----------------------</translation>
    </message>
    <message>
        <source>Tot. già impegnato</source>
        <translation>Bereits zweckgebunden</translation>
    </message>
    <message>
        <source>Disp. da accertare ---------</source>
        <translation>Verfügbar zur Feststellung ---------</translation>
    </message>
    <message>
        <source>Disp. ad impegnare</source>
        <translation>Verfügbar zur Zweckbindung</translation>
    </message>
    <message>
        <source>Totale destinato su capitolo</source>
        <translation>Zweckgebunden auf dem Kapitel</translation>
    </message>
    <message>
        <source>Totale dest. su accertamenti</source>
        <translation>Zweckgeb. auf Feststellungen</translation>
    </message>
    <message>
        <source>Totale destinato su reversali</source>
        <translation>Zweckgebunden auf Einnahmeanordnungen</translation>
    </message>
    <message>
        <source>Totale destinato su impegni</source>
        <translation>Zweckgebunden auf Zweckbindungen</translation>
    </message>
    <message>
        <source>Totale destinato su mandati</source>
        <translation>Zweckgebunden auf Zahlungsanordnungen</translation>
    </message>
    <message>
        <source>Imp. attuale dell&apos; impegno</source>
        <translation>Aktueller Betrag der Zweckbindung</translation>
    </message>
    <message>
        <source>Tot. impegni imputati</source>
        <translation>Summe zugeordneter Zweckbindungen</translation>
    </message>
    <message>
        <source>Tot. B.E.C. Impegno</source>
        <translation>Summe Kassenbelege der Zweckbindung</translation>
    </message>
    <message>
        <source>Tot. Storni</source>
        <translation>Summe Kürzungen</translation>
    </message>
    <message>
        <source>Disponibilita&apos; impegno</source>
        <translation>Verfügbar auf der Zweckbindung</translation>
    </message>
    <message>
        <source>Tot. mandati emessi</source>
        <translation>Ausgestellte Zahlungsanordnungen</translation>
    </message>
    <message>
        <source>Tot. mand. da emettere</source>
        <translation>Auszustellende Zahlungsanordnungen</translation>
    </message>
    <message>
        <source>Imp. Prel. Cassa</source>
        <translation>Kassenentnahme</translation>
    </message>
    <message>
        <source>Imp. BEC Reintegrati</source>
        <translation>Erstattete Kassenbelege</translation>
    </message>
    <message>
        <source>Imp. BEC Non Reintegrati</source>
        <translation>Nicht erstattete Kassenbelege</translation>
    </message>
    <message>
        <source>Imp. Disp. Cassa</source>
        <translation>Verfügbar in der Kasse</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormCodiciPagamento</name>
    <message>
        <source>  Gestione Codici di Versamento </source>
        <translation>  Verwaltung der Einzahlungscodes </translation>
    </message>
    <message>
        <source>  Gestione Codici unici di progetto</source>
        <translation>  Verwaltung der einheitlichen Projektcodes (CUP)</translation>
    </message>
    <message>
        <source>  Gestione Codici indentificativo gara</source>
        <translation>  Verwaltung der Ausschreibungskennungen (CIG)</translation>
    </message>
    <message>
        <source> Gestione allegati pagamenti</source>
        <translation> Verwaltung der Zahlungsanlagen</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Dati obbligatori non inseriti o errati.</source>
        <translation>Pflichtdaten fehlen oder sind falsch.</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormDlgAtti</name>
    <message>
        <source>Trova</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Applica</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Aiuto</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Svuota campi filtro</source>
        <translation>Filterfelder leeren</translation>
    </message>
    <message>
        <source>Carica ultimo filtro impostato</source>
        <translation>Letzten Filter laden</translation>
    </message>
    <message>
        <source>Visualizza atto su WorkFlow</source>
        <translation>Akt im Workflow anzeigen</translation>
    </message>
    <message>
        <source> Ricerca Atti </source>
        <translation> Suche nach Akten </translation>
    </message>
    <message>
        <source>Tipologia atto</source>
        <translation>Art des Akts</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Anno</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Tipo dell&apos; Atto</source>
        <translation>Art des Akts</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Data Esec.</source>
        <translation>Vollstr.-Datum</translation>
    </message>
    <message>
        <source>Impossibile bloccare il record: aggiornare i dati e riprovare</source>
        <translation>Der Datensatz kann nicht gesperrt werden: Daten aktualisieren und erneut versuchen</translation>
    </message>
    <message>
        <source>L&apos;Atto selezionato è predefinito e non può essere modificato</source>
        <translation>Der gewählte Akt ist vordefiniert und kann nicht geändert werden</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
    <message>
        <source> Annullare l&apos;operazione in corso ?</source>
        <translation> Den laufenden Vorgang abbrechen ?</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormDlgCambioCap</name>
    <message>
        <source>Gestione cambio capitolo associato all&apos;Accertamento</source>
        <translation>Kapitelwechsel der Feststellung</translation>
    </message>
    <message>
        <source>Gestione cambio capitolo associato all&apos;impegno</source>
        <translation>Kapitelwechsel der Zweckbindung</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Codice gestionale</source>
        <translation>Verwaltungskode</translation>
    </message>
    <message>
        <source>Importo destinato</source>
        <translation>Zweckgebundener Betrag</translation>
    </message>
    <message>
        <source>Dati di Bilancio</source>
        <translation>Haushaltsdaten</translation>
    </message>
    <message>
        <source>Dati di Bilancio D.lgs 118</source>
        <translation>Haushaltsdaten GvD 118</translation>
    </message>
    <message>
        <source>Totali sul Capitolo di P.E.G.</source>
        <translation>Summen des Kapitels des A.V.P.</translation>
    </message>
    <message>
        <source>UEB</source>
        <translation>UEB</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Funzione</source>
        <translation>Funktion</translation>
    </message>
    <message>
        <source>Risorsa</source>
        <translation>Ressource</translation>
    </message>
    <message>
        <source>Servizio</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <source>Intervento</source>
        <translation>Maßnahme</translation>
    </message>
    <message>
        <source>Voce Econ.</source>
        <translation>Wirt. Posten</translation>
    </message>
    <message>
        <source>UEB 118</source>
        <translation>HGE 118</translation>
    </message>
    <message>
        <source>Tipologia</source>
        <translation>Typologie</translation>
    </message>
    <message>
        <source>Piano finanziario</source>
        <translation>Finanzplan</translation>
    </message>
    <message>
        <source>Missione</source>
        <translation>Mission</translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Macroaggregato</source>
        <translation>Makroaggregat</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Stanziato</source>
        <translation>Veranschlagt</translation>
    </message>
    <message>
        <source>Var. Aumento</source>
        <translation>Änd. Erhöhung</translation>
    </message>
    <message>
        <source>Var. Diminuzione</source>
        <translation>Änd. Verminderung</translation>
    </message>
    <message>
        <source>Stanz. Attuale</source>
        <translation>Aktueller Ansatz</translation>
    </message>
    <message>
        <source>Assestato di Cassa</source>
        <translation>Kassenansatz</translation>
    </message>
    <message>
        <source>Tot. già accertato</source>
        <translation>Bereits festgestellt</translation>
    </message>
    <message>
        <source>Tot. già impegnato</source>
        <translation>Bereits zweckgebunden</translation>
    </message>
    <message>
        <source>Disp. da accertare</source>
        <translation>Verfügbar zur Feststellung</translation>
    </message>
    <message>
        <source>Disp. ad impegnare</source>
        <translation>Verfügbar zur Zweckbindung</translation>
    </message>
    <message>
        <source>Servizio Finanziario</source>
        <translation>Finanzdienst</translation>
    </message>
    <message>
        <source>La scelta del capitolo è obbligatoria.</source>
        <translation>Die Wahl des Kapitels ist Pflicht.</translation>
    </message>
    <message>
        <source>La modifica del capitolo verrà applicata a tutti i movimenti collegati col ricalcolo dei castelletti per UEB su Mand\Rev e modifica del CdR. Sarà necessario ricontrollare le scritture in prima nota. Sicuri di volere continuare?</source>
        <translation>Der Kapitelwechsel wird auf alle verbundenen Bewegungen angewandt, mit Neuberechnung der Übersichten je HGE auf Zahl.\Einn.-Anordnungen und Änderung der Verantwortungsstelle. Die Buchungen im Grundbuch sind erneut zu prüfen. Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Destinazione</source>
        <translation>Zweckbestimmung</translation>
    </message>
    <message>
        <source>Cap./Art. di entrata</source>
        <translation>Einnahmekap./Art.</translation>
    </message>
    <message>
        <source>Cancella destinazione</source>
        <translation>Zweckbestimmung löschen</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cap./Art.</source>
        <translation>Kap./Art.</translation>
    </message>
    <message>
        <source>Totali su destinazioni d&apos;uso</source>
        <translation>Summen zu Zweckbindungen</translation>
    </message>
    <message>
        <source>Totale destinato su capitolo</source>
        <translation>Zweckgebunden auf dem Kapitel</translation>
    </message>
    <message>
        <source>Totale dest. su accertamenti</source>
        <translation>Zweckgeb. auf Feststellungen</translation>
    </message>
    <message>
        <source>Totale destinato su reversali</source>
        <translation>Zweckgebunden auf Einnahmeanordnungen</translation>
    </message>
    <message>
        <source>Totale destinato su impegni</source>
        <translation>Zweckgebunden auf Zweckbindungen</translation>
    </message>
    <message>
        <source>Totale destinato su mandati</source>
        <translation>Zweckgebunden auf Zahlungsanordnungen</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormDlgCodGest</name>
    <message>
        <source>Codice Gestionale assegnato al Capitolo</source>
        <translation>Dem Kapitel zugewiesener Verwaltungskode</translation>
    </message>
    <message>
        <source>Codice Gestionale assegnato all&apos;impegno</source>
        <translation>Der Zweckbindung zugewiesener Verwaltungskode</translation>
    </message>
    <message>
        <source>Codice Gestionale assegnato all&apos;accertamento</source>
        <translation>Der Feststellung zugewiesener Verwaltungskode</translation>
    </message>
    <message>
        <source>Modifica Codice Gestionale</source>
        <translation>Verwaltungskode ändern</translation>
    </message>
    <message>
        <source>Titolo:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Categoria:</source>
        <translation>Kategorie:</translation>
    </message>
    <message>
        <source>Intervento:</source>
        <translation>Maßnahme:</translation>
    </message>
    <message>
        <source>Voce:</source>
        <translation>Posten:</translation>
    </message>
    <message>
        <source>Codice Gestionale</source>
        <translation>Verwaltungskode</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormDlgContoTesor</name>
    <message>
        <source>Modifica conto di tesoreria</source>
        <translation>Schatzamtskonto ändern</translation>
    </message>
    <message>
        <source>DEFAULT</source>
        <translation>STANDARD</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancella destinazione associata</source>
        <translation>Zugeordnetes Konto entfernen</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormDlgFlagCopertura</name>
    <message>
        <source>Gestione ordinativo a copertura</source>
        <translation>Deckungsanweisung verwalten</translation>
    </message>
    <message>
        <source>Reversale a copertura  :</source>
        <translation>Einhebungsauftrag zur Deckung  :</translation>
    </message>
    <message>
        <source>Mandato a copertura  :</source>
        <translation>Zahlungsauftrag zur Deckung  :</translation>
    </message>
    <message>
        <source>N° </source>
        <translation>Nr. </translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Applica</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Num. Provvisorio</source>
        <translation>Nr. Provisorium</translation>
    </message>
    <message>
        <source>Errore : campi obbligatori errati o non inseriti</source>
        <translation>Fehler : Pflichtfelder falsch oder nicht eingegeben</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
    <message>
        <source>La rimozione del flag comporta la cancellazione di tutti i dettagli.Si è sicuri di procedere?</source>
        <translation>Das Entfernen der Markierung löscht alle Details. Wirklich fortfahren?</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormDlgImputazioni</name>
    <message>
        <source>Imputazione Accertamento</source>
        <translation>Zuordnung Feststellung</translation>
    </message>
    <message>
        <source>Dati dell&apos;accertamento</source>
        <translation>Daten der Feststellung</translation>
    </message>
    <message>
        <source>Imputazione Reversale</source>
        <translation>Zuordnung Einhebungsanweisung</translation>
    </message>
    <message>
        <source>Tutti i dettagli della reversale sono stati emessi</source>
        <translation>Alle Details der Einhebungsanweisung wurden ausgestellt</translation>
    </message>
    <message>
        <source>Dettaglio Reversale</source>
        <translation>Detail der Einhebungsanweisung</translation>
    </message>
    <message>
        <source>Disponibilita&apos; a Reversare : </source>
        <translation>Einzuheben verfügbar : </translation>
    </message>
    <message>
        <source>Importo massimo da reversare : </source>
        <translation>Höchstbetrag einzuheben : </translation>
    </message>
    <message>
        <source>Lista dei dettagli con disponibilita&apos; a reversare</source>
        <translation>Liste der Details mit einzuhebendem Betrag</translation>
    </message>
    <message>
        <source>Imputazione Impegno</source>
        <translation>Zuordnung Zweckbindung</translation>
    </message>
    <message>
        <source>Dati dell&apos;impegno</source>
        <translation>Daten der Zweckbindung</translation>
    </message>
    <message>
        <source>Imputazione Liquidazione</source>
        <translation>Zuordnung Liquidierung</translation>
    </message>
    <message>
        <source>Tutti i dettagli dell&apos; impegno sono stati liquidati</source>
        <translation>Alle Details der Zweckbindung wurden liquidiert</translation>
    </message>
    <message>
        <source>Dettaglio Liquidazione</source>
        <translation>Detail der Liquidierung</translation>
    </message>
    <message>
        <source>Disponibilita&apos; a Liquidare : </source>
        <translation>Zu liquidieren verfügbar : </translation>
    </message>
    <message>
        <source>Importo massimo a liquidare : </source>
        <translation>Höchstbetrag zu liquidieren : </translation>
    </message>
    <message>
        <source>Lista dei dettagli con disponibilita&apos; a liquidare</source>
        <translation>Liste der Details mit zu liquidierendem Betrag</translation>
    </message>
    <message>
        <source>Imputazione Mandato</source>
        <translation>Zuordnung Zahlungsanweisung</translation>
    </message>
    <message>
        <source>Tutti i dettagli della liquidazione sono stati mandati</source>
        <translation>Alle Details der Liquidierung wurden angewiesen</translation>
    </message>
    <message>
        <source>Dettaglio Mandato</source>
        <translation>Detail der Zahlungsanweisung</translation>
    </message>
    <message>
        <source>Disponibilita&apos; a Mandare : </source>
        <translation>Anzuweisen verfügbar : </translation>
    </message>
    <message>
        <source>Importo massimo a mandare : </source>
        <translation>Höchstbetrag anzuweisen : </translation>
    </message>
    <message>
        <source>Lista dei dettagli con disponibilita&apos; a mandare</source>
        <translation>Liste der Details mit anzuweisendem Betrag</translation>
    </message>
    <message>
        <source>Gestione Imputazioni</source>
        <translation>Verwaltung der Zuordnungen</translation>
    </message>
    <message>
        <source>Gestione dettaglio - </source>
        <translation>Verwaltung des Details - </translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>C.d.R.</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Resp.</source>
        <translation>Verantw.</translation>
    </message>
    <message>
        <source>C.d.C.</source>
        <translation>Verantw.</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Automatica</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Spesa a calcolo</source>
        <translation>Ausgabe nach Berechnung</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Denominazione</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>Accertato</source>
        <translation>Festgestellt</translation>
    </message>
    <message>
        <source>Reversato</source>
        <translation>Eingehoben</translation>
    </message>
    <message>
        <source>Da Reversare</source>
        <translation>Einzuheben</translation>
    </message>
    <message>
        <source>Impegnato</source>
        <translation>Zweckgebunden</translation>
    </message>
    <message>
        <source>Liquidato</source>
        <translation>Liquidiert</translation>
    </message>
    <message>
        <source>Mandato</source>
        <translation>Angewiesen</translation>
    </message>
    <message>
        <source>Esercizio: %1</source>
        <translation>Haushaltsjahr: %1</translation>
    </message>
    <message>
        <source>Numero: %1</source>
        <translation>Nummer: %1</translation>
    </message>
    <message>
        <source>Data: %1</source>
        <translation>Datum: %1</translation>
    </message>
    <message>
        <source>Attenzione. Dati obbligatori non inseriti o errati</source>
        <translation>Achtung. Pflichtangaben fehlen oder sind falsch</translation>
    </message>
    <message>
        <source>Il dettaglio non è stato aggiornato: il controllo non ha dato esito.</source>
        <translation>Das Detail wurde nicht aktualisiert: die Prüfung hat kein Ergebnis geliefert.</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormDlgNote</name>
    <message>
        <source>Modifica delle note</source>
        <translation>Anmerkungen ändern</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormDlgOggetto</name>
    <message>
        <source>Visualizzazione dell&apos;oggetto</source>
        <translation>Anzeige des Gegenstands</translation>
    </message>
    <message>
        <source>Modifica dell&apos;oggetto </source>
        <translation>Gegenstand ändern </translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Visualizza atto su WorkFlow</source>
        <translation>Akt im WorkFlow anzeigen</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormDlgPianoFin</name>
    <message>
        <source>Modifica Piano Finaziario/Cofog</source>
        <translation>Finanzplan/Cofog ändern</translation>
    </message>
    <message>
        <source> Piano Finanziario assegnato al Capitolo </source>
        <translation> Dem Kapitel zugewiesener Finanzplan </translation>
    </message>
    <message>
        <source>Piano Finanziario</source>
        <translation>Finanzplan</translation>
    </message>
    <message>
        <source>Cofog</source>
        <translation>Cofog</translation>
    </message>
    <message>
        <source> Cofog assegnato al Capitolo </source>
        <translation> Dem Kapitel zugewiesene Cofog </translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormDlgSostitutivo</name>
    <message>
        <source>del</source>
        <translation>vom</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Cap.</source>
        <translation>Kap.</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Ogg.</source>
        <translation>Gegenst.</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>- Importo</source>
        <translation>- Betrag</translation>
    </message>
    <message>
        <source>Eser.</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>N°</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source>Sei sicuro di voler cancellare?</source>
        <translation>Wirklich löschen?</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormDlgVariazioni</name>
    <message>
        <source>Variazione Accertamento</source>
        <translation>Änderung Feststellung</translation>
    </message>
    <message>
        <source>Storno Reversale</source>
        <translation>Storno Einhebungsanweisung</translation>
    </message>
    <message>
        <source>Variazione Impegno</source>
        <translation>Änderung Zweckbindung</translation>
    </message>
    <message>
        <source>Storno Mandato</source>
        <translation>Storno Zahlungsanweisung</translation>
    </message>
    <message>
        <source>Gestione variazioni</source>
        <translation>Verwaltung der Änderungen</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Data Movimento</source>
        <translation>Datum der Bewegung</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Ultimo atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Carica ultimo atto selezionato</source>
        <translation>Zuletzt gewählten Akt laden</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>C.d.R.</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Resp.</source>
        <translation>Verantw.</translation>
    </message>
    <message>
        <source>Tipo variazione</source>
        <translation>Verantw.</translation>
    </message>
    <message>
        <source>Importo variazione</source>
        <translation>Betrag der Änderung</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Variazioni</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Bisogna inserire tutti i campi obbligatori</source>
        <translation>Alle Pflichtfelder müssen ausgefüllt werden</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormStornoImp</name>
    <message>
        <source>Variazione di testata </source>
        <translation>Änderung des Kopfes </translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source> Dati della variazione </source>
        <translation> Daten der Änderung </translation>
    </message>
    <message>
        <source>Tipologia</source>
        <translation>Typologie</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Importo destinato</source>
        <translation>Zweckgebundener Betrag</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Esercizio di destinazione</source>
        <translation>Zieljahr</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Carica ultimo atto selezionato</source>
        <translation>Zuletzt gewählten Akt laden</translation>
    </message>
    <message>
        <source>Azzera Accertamento</source>
        <translation>Feststellung auf null</translation>
    </message>
    <message>
        <source>Azzera Impegno</source>
        <translation>Zweckbindung auf null</translation>
    </message>
    <message>
        <source>Cop. da F.P.V.</source>
        <translation>Deckung aus MZF</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Nuovo Imp.</source>
        <translation>Neue Zweckb.</translation>
    </message>
    <message>
        <source>Nuovo Acc.</source>
        <translation>Neue Festst.</translation>
    </message>
    <message>
        <source>Imp. Dest.</source>
        <translation>Zweckgeb. Betr.</translation>
    </message>
    <message>
        <source>Dati obbligatori non inseriti o errati.</source>
        <translation>Pflichtangaben fehlen oder sind fehlerhaft.</translation>
    </message>
    <message>
        <source>Sei sicuro di voler cancellare?</source>
        <translation>Wirklich löschen?</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormTipiAtto</name>
    <message>
        <source> Gestione Tipologia Atti </source>
        <translation> Verwaltung der Aktenarten </translation>
    </message>
    <message>
        <source>Responsabile obbligatorio</source>
        <translation>Verantwortlicher verpflichtend</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Cod. Tipo Atto</source>
        <translation>Code Aktenart</translation>
    </message>
    <message>
        <source>Des. Tipo Atto</source>
        <translation>Beschr. Aktenart</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TMovementChoicePage</name>
    <message>
        <source>Visualizza tutti</source>
        <translation>Alle anzeigen</translation>
    </message>
    <message>
        <source> Ricerca </source>
        <translation> Suche </translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Esercizio :</source>
        <translation>Haushaltsjahr :</translation>
    </message>
    <message>
        <source>Numero :</source>
        <translation>Nummer :</translation>
    </message>
    <message>
        <source>Data :</source>
        <translation>Datum :</translation>
    </message>
    <message>
        <source>Importo :</source>
        <translation>Betrag :</translation>
    </message>
    <message>
        <source>Importo destinato :</source>
        <translation>Zweckgebundener Betrag :</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Centro :</source>
        <translation>Zentrum :</translation>
    </message>
    <message>
        <source>Resp. :</source>
        <translation>Verantw. :</translation>
    </message>
    <message>
        <source>Capitolo :</source>
        <translation>Kapitel :</translation>
    </message>
</context>
<context>
    <name>corvan::movements::WizardButtons</name>
    <message>
        <source>I&amp;nformazioni</source>
        <translation>I&amp;nformationen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&lt; &amp;Indietro</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Avanti &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
    <message>
        <source>&amp;Fine</source>
        <translation>&amp;Fertig</translation>
    </message>
</context>
<context>
    <name>corvan::movements::WizardParts</name>
    <message>
        <source>Attenzione: la data di lavoro differisce dalla data odierna</source>
        <translation>Achtung: das Arbeitsdatum weicht vom heutigen Datum ab</translation>
    </message>
</context>
<context>
    <name>corvan::movements::form</name>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Prima Nota</source>
        <translation>Buchungen</translation>
    </message>
</context>
<context>
    <name>corvan::movements::page</name>
    <message>
        <source>Fatture</source>
        <translation>Rechnungen</translation>
    </message>
    <message>
        <source>Nessuna fattura presente</source>
        <translation>Keine Rechnung vorhanden</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>corvan::payflow</name>
    <message>
        <source>percorso della libreria non indicato: voce &quot;Library&quot; della sezione &quot;PayFlow&quot; di Corvan.ini</source>
        <translation>Pfad der Bibliothek nicht angegeben: Eintrag &quot;Library&quot; des Abschnitts &quot;PayFlow&quot; von Corvan.ini</translation>
    </message>
    <message>
        <source>%1 non trovata in %2</source>
        <translation>%1 nicht gefunden in %2</translation>
    </message>
    <message>
        <source>motore di database non gestito: %1</source>
        <translation>Datenbanksystem nicht unterstützt: %1</translation>
    </message>
</context>
<context>
    <name>corvan::petty_cash::TFormDlgAccBEc</name>
    <message>
        <source>Elenco Accertamenti</source>
        <translation>Liste der Feststellungen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>corvan::print::PrintClass</name>
    <message>
        <source>Controllo Anno</source>
        <translation>Jahreskontrolle</translation>
    </message>
    <message>
        <source>Anno di approvazione del bilancio non presente.</source>
        <translation>Genehmigungsjahr des Haushalts nicht vorhanden.</translation>
    </message>
    <message>
        <source>La data di inizio deve essere inferiore alla data di fine</source>
        <translation>Das Anfangsdatum muss vor dem Enddatum liegen</translation>
    </message>
    <message>
        <source>La data di fine deve essere superiore alla data di inizio</source>
        <translation>Das Enddatum muss nach dem Anfangsdatum liegen</translation>
    </message>
    <message>
        <source>Il codice di inizio deve essere inferiore al codice di fine</source>
        <translation>Der Anfangscode muss kleiner als der Endcode sein</translation>
    </message>
    <message>
        <source>Il codice di fine deve essere superiore al codice di inizio</source>
        <translation>Der Endcode muss größer als der Anfangscode sein</translation>
    </message>
</context>
<context>
    <name>corvan::print::StampaTabBase</name>
    <message>
        <source>Stampa tabella: servono almeno le colonne codice e descrizione</source>
        <translation>Tabellendruck: mindestens die Spalten Code und Beschreibung sind nötig</translation>
    </message>
</context>
<context>
    <name>corvan::print::TFormFirme</name>
    <message>
        <source>Firme</source>
        <translation>Unterschriften</translation>
    </message>
    <message>
        <source>Documenti</source>
        <translation>Dokumente</translation>
    </message>
    <message>
        <source> Posizione di Stampa </source>
        <translation> Druckposition </translation>
    </message>
    <message>
        <source>Sinistra</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Destra</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Cognome</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Firma</source>
        <translation>Unterschrift</translation>
    </message>
    <message>
        <source>Data inizio</source>
        <translation>Anfangsdatum</translation>
    </message>
    <message>
        <source>Data fine</source>
        <translation>Enddatum</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Sicuro di voler abbandonare?</source>
        <translation>Wirklich verwerfen?</translation>
    </message>
</context>
<context>
    <name>corvan::print::TFormStampaTabBase</name>
    <message>
        <source>&amp;Gestione</source>
        <translation>&amp;Verwaltung</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source> Ordinamento </source>
        <translation> Sortierung </translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Stampa Copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
    <message>
        <source>Nessun dato da stampare</source>
        <translation>Keine Daten zu drucken</translation>
    </message>
    <message>
        <source>Report Vuoto</source>
        <translation>Leerer Bericht</translation>
    </message>
    <message>
        <source>Stampa non riuscita</source>
        <translation>Druck fehlgeschlagen</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
</context>
<context>
    <name>corvan::report::ReportPreview</name>
    <message>
        <source>Anteprima di stampa</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Stampa il report</source>
        <translation>Den Bericht drucken</translation>
    </message>
    <message>
        <source>Esporta</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Salva il report in un file</source>
        <translation>Den Bericht in einer Datei speichern</translation>
    </message>
    <message>
        <source>Larghezza pagina</source>
        <translation>Seitenbreite</translation>
    </message>
    <message>
        <source>Pagina intera</source>
        <translation>Ganze Seite</translation>
    </message>
    <message>
        <source>Prima pagina</source>
        <translation>Erste Seite</translation>
    </message>
    <message>
        <source>Pagina precedente</source>
        <translation>Vorherige Seite</translation>
    </message>
    <message>
        <source>Pagina successiva</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>Ultima pagina</source>
        <translation>Letzte Seite</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Chiudi l&apos;anteprima</source>
        <translation>Vorschau schließen</translation>
    </message>
    <message>
        <source>di %1</source>
        <translation>von %1</translation>
    </message>
    <message>
        <source>%1: formato non previsto</source>
        <translation>%1: Format nicht vorgesehen</translation>
    </message>
    <message>
        <source>PDF (*.pdf);;HTML (*.html);;RTF (*.rtf);;Excel (*.xlsx);;Immagini PNG (*.png);;Immagine TIFF (*.tif)</source>
        <translation>PDF (*.pdf);;HTML (*.html);;RTF (*.rtf);;Excel (*.xlsx);;PNG-Bilder (*.png);;TIFF-Bild (*.tif)</translation>
    </message>
</context>
<context>
    <name>corvan::report::RuntimeLayout</name>
    <message>
        <source>-  Righe in Elenco : </source>
        <translation>-  Zeilen im Verzeichnis : </translation>
    </message>
</context>
<context>
    <name>corvan::report::TReportTemplateEditor</name>
    <message>
        <source>Impossibile leggere il report %1</source>
        <translation>Der Bericht %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Modifica Report</source>
        <translation>Bericht bearbeiten</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Rilegge il testo e aggiorna l&apos;anteprima</source>
        <translation>Liest den Text neu und aktualisiert die Vorschau</translation>
    </message>
    <message>
        <source>Salva</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Salva la copia personalizzata del report</source>
        <translation>Die persönliche Kopie des Berichts speichern</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Nessuna anteprima</source>
        <translation>Keine Vorschau</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Il report standard non si modifica: manca la cartella dei report personalizzati</source>
        <translation>Der Standardbericht wird nicht geändert: der Ordner der persönlichen Berichte fehlt</translation>
    </message>
    <message>
        <source>Il report non è stato salvato: %1</source>
        <translation>Der Bericht wurde nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>Impossibile creare la cartella %1</source>
        <translation>Der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Impossibile scrivere il file %1: %2</source>
        <translation>Die Datei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Report salvato in %1</source>
        <translation>Bericht gespeichert in %1</translation>
    </message>
    <message>
        <source>Il report è stato modificato. Salvare le modifiche?</source>
        <translation>Der Bericht wurde geändert. Änderungen speichern?</translation>
    </message>
    <message>
        <source>Il report è corretto; l&apos;anteprima non ha dati</source>
        <translation>Der Bericht ist korrekt; für die Vorschau gibt es keine Daten</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TDMGestEntrata</name>
    <message>
        <source> di </source>
        <translation> von </translation>
    </message>
    <message>
        <source>Eser.</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>N°</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Cap.</source>
        <translation>Kap.</translation>
    </message>
    <message>
        <source>Art.</source>
        <translation>Art.</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Num. Mand.</source>
        <translation>Zahlungsanw.-Nr.</translation>
    </message>
    <message>
        <source>Data Mand.</source>
        <translation>Zahlungsanw.-Datum</translation>
    </message>
    <message>
        <source>Reversato</source>
        <translation>Eingehoben</translation>
    </message>
    <message>
        <source>Accertato</source>
        <translation>Festgestellt</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Num. Rev.</source>
        <translation>Einhebungsauftr.-Nr.</translation>
    </message>
    <message>
        <source>Data Rev.</source>
        <translation>Einhebungsauftr.-Datum</translation>
    </message>
    <message>
        <source>Data Stampa</source>
        <translation>Druckdatum</translation>
    </message>
    <message>
        <source>Num. Distinta</source>
        <translation>Verzeichnis-Nr.</translation>
    </message>
    <message>
        <source>Data Ann.</source>
        <translation>Annull.-Datum</translation>
    </message>
    <message>
        <source>Num. Distinta Ann.</source>
        <translation>Annull.-Verzeichnis-Nr.</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFormDlgCapQuiet</name>
    <message>
        <source>Cod. Gest.</source>
        <translation>Verw.-Code</translation>
    </message>
    <message>
        <source>Destinazione</source>
        <translation>Zweckbestimmung</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Centro di Costo</source>
        <translation>Kostenstelle</translation>
    </message>
    <message>
        <source>Assegnazione multipla del capitolo </source>
        <translation>Mehrfache Zuweisung des Kapitels </translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFormDlgDebQuiet</name>
    <message>
        <source>APPLICA LA MODIFICA DEL DEBITORE E DELLE NOTE SU TUTTI I MOVIMENTI SELEZIONATI</source>
        <translation>ÄNDERUNG VON SCHULDNER UND ANMERKUNGEN AUF ALLE AUSGEWÄHLTEN BEWEGUNGEN ANWENDEN</translation>
    </message>
    <message>
        <source>Cod. Fiscale</source>
        <translation>Steuernummer</translation>
    </message>
    <message>
        <source>P.IVA</source>
        <translation>MwSt.-Nr.</translation>
    </message>
    <message>
        <source>Telefono</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Cellulare</source>
        <translation>Mobiltelefon</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>e-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Indirizzo</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Anmerkungen</translation>
    </message>
    <message>
        <source>Modifica Multipla</source>
        <translation>Mehrfache Änderung</translation>
    </message>
    <message>
        <source>Modifica Movimento</source>
        <translation>Bewegung ändern</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Modifica le anche le note</source>
        <translation>Auch die Anmerkungen ändern</translation>
    </message>
    <message>
        <source>Non modificare le note</source>
        <translation>Die Anmerkungen nicht ändern</translation>
    </message>
    <message>
        <source>Campi obbligatori non inseriti o errati</source>
        <translation>Pflichtfelder nicht eingegeben oder fehlerhaft</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFormDlgImpDest</name>
    <message>
        <source>Modifica destinazione reversale e importo destinato </source>
        <translation>Zweckbestimmung des Einhebungsauftrags und zweckgebundenen Betrag ändern </translation>
    </message>
    <message>
        <source>Modifica importo destinato</source>
        <translation>Zweckgebundenen Betrag ändern</translation>
    </message>
    <message>
        <source>Destinazione</source>
        <translation>Zweckbestimmung</translation>
    </message>
    <message>
        <source>Cancella destinazione</source>
        <translation>Zweckbestimmung löschen</translation>
    </message>
    <message>
        <source>Solo destinazioni definite per il capitolo</source>
        <translation>Nur die für das Kapitel festgelegten Zweckbestimmungen</translation>
    </message>
    <message>
        <source>Importo destinato</source>
        <translation>Zweckgebundener Betrag</translation>
    </message>
    <message>
        <source>Importi accertamento</source>
        <translation>Beträge der Feststellung</translation>
    </message>
    <message>
        <source>Disponibilità a destinare </source>
        <translation>Noch zweckbindbar </translation>
    </message>
    <message>
        <source>L&apos;importo destinato è da considerarsi solo nel caso di generazione unica delle reversali</source>
        <translation>Der zweckgebundene Betrag gilt nur, wenn die Einhebungsaufträge in einem einzigen Lauf erzeugt werden</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFormDlgRevSostitutiva</name>
    <message>
        <source>Reversale N°</source>
        <translation>Einhebungsauftrag Nr.</translation>
    </message>
    <message>
        <source>ANNULLATA</source>
        <translation>ANNULLIERT</translation>
    </message>
    <message>
        <source>DEBITORI</source>
        <translation>SCHULDNER</translation>
    </message>
    <message>
        <source>REVERSALI SOSTITUTIVE</source>
        <translation>ERSETZENDE EINHEBUNGSAUFTRÄGE</translation>
    </message>
    <message>
        <source>Gestione Reversali</source>
        <translation>Verwaltung der Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Nessuna reversale selezionata</source>
        <translation>Kein Einhebungsauftrag ausgewählt</translation>
    </message>
    <message>
        <source>E&apos; necessario scegliere una reversale da associare.</source>
        <translation>Ein zuzuordnender Einhebungsauftrag muss gewählt werden.</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFormDlgTipiRisc</name>
    <message>
        <source>Modifica Tipi di Riscossione</source>
        <translation>Einhebungsarten ändern</translation>
    </message>
    <message>
        <source>Tipi Riscossione</source>
        <translation>Einhebungsarten</translation>
    </message>
    <message>
        <source>Note Riscossione</source>
        <translation>Einhebungsnotizen</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Cancella destinazione associata</source>
        <translation>Zugeordnete Art löschen</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFormGeneraRev</name>
    <message>
        <source>Nessun Bollo</source>
        <translation>Keine Stempelsteuer</translation>
    </message>
    <message>
        <source>Esente Da Bollo</source>
        <translation>Von der Stempelsteuer befreit</translation>
    </message>
    <message>
        <source>Bollo a Carico Ente</source>
        <translation>Stempelsteuer zu Lasten der Körperschaft</translation>
    </message>
    <message>
        <source>Bollo a Carico Cliente</source>
        <translation>Stempelsteuer zu Lasten des Kunden</translation>
    </message>
    <message>
        <source>Esente Bollo per IVA</source>
        <translation>Wegen MwSt. von der Stempelsteuer befreit</translation>
    </message>
    <message>
        <source>Bollo a carico Tesoreria</source>
        <translation>Stempelsteuer zu Lasten des Schatzamts</translation>
    </message>
    <message>
        <source>Per ognuno dei movimenti selezionati verrà generata una reversale con data </source>
        <translation>Für jede ausgewählte Bewegung wird ein Einhebungsauftrag erzeugt mit Datum </translation>
    </message>
    <message>
        <source>e relativo accertamento, se non specificato.</source>
        <translation>und der zugehörigen Feststellung, falls nicht angegeben.</translation>
    </message>
    <message>
        <source>Bollo</source>
        <translation>Stempelsteuer</translation>
    </message>
    <message>
        <source>Generazione Reversali</source>
        <translation>Erzeugung der Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Genera Movimenti</source>
        <translation>Bewegungen erzeugen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Annulla Generazione</source>
        <translation>Erzeugung abbrechen</translation>
    </message>
    <message>
        <source>Bisogna specificare la data di generazione delle reversali.</source>
        <translation>Das Erzeugungsdatum der Einhebungsaufträge muss angegeben werden.</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFormGestEntr</name>
    <message>
        <source>Gestione Entrate</source>
        <translation>Einnahmenverwaltung</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :</translation>
    </message>
    <message>
        <source>Sicuro di voler abbandonare ?</source>
        <translation>Wirklich abbrechen?</translation>
    </message>
    <message>
        <source>esercizio di competenza</source>
        <translation>laufendes Haushaltsjahr</translation>
    </message>
    <message>
        <source>su residui</source>
        <translation>auf Resten</translation>
    </message>
    <message>
        <source>su pluriennale</source>
        <translation>mehrjährig</translation>
    </message>
    <message>
        <source>Funzioni Speciali</source>
        <translation>Sonderfunktionen</translation>
    </message>
    <message>
        <source>Visualizza</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Ricerche</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>L&apos;anno della data di lavoro è maggiore di quello dell&apos;accertamento che si vuole inserire</source>
        <translation>Das Jahr des Arbeitsdatums ist größer als das der Feststellung, die Sie eingeben möchten</translation>
    </message>
    <message>
        <source>Nota : Per terminare l&apos;inserimento ciclico basta premere </source>
        <translation>Hinweis : Um die fortlaufende Erfassung zu beenden, drücken Sie</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Gestione Accertamenti</source>
        <translation>Verwaltung der Feststellungen</translation>
    </message>
    <message>
        <source>Nessun accertamento selezionato</source>
        <translation>Keine Feststellung ausgewählt</translation>
    </message>
    <message>
        <source>Gestione Reversali</source>
        <translation>Verwaltung der Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Nessuna reversale selezionata</source>
        <translation>Kein Einhebungsauftrag ausgewählt</translation>
    </message>
    <message>
        <source>Annulla Reversale</source>
        <translation>Einhebungsauftrag annullieren</translation>
    </message>
    <message>
        <source>Cancella e compatta</source>
        <translation>Löschen und verdichten</translation>
    </message>
    <message>
        <source>Annulla Stampa</source>
        <translation>Druck annullieren</translation>
    </message>
    <message>
        <source> Cambio Capitolo</source>
        <translation> Kapitelwechsel</translation>
    </message>
    <message>
        <source> Cambio Accertamento</source>
        <translation> Feststellungswechsel</translation>
    </message>
    <message>
        <source>Genera Reversale</source>
        <translation>Einhebungsauftrag erzeugen</translation>
    </message>
    <message>
        <source>Genera Nuova Reversale</source>
        <translation>Neuen Einhebungsauftrag erzeugen</translation>
    </message>
    <message>
        <source>Economica</source>
        <translation>Wirtschaftlich</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Stampa standard</source>
        <translation>Standarddruck</translation>
    </message>
    <message>
        <source>Stampa personalizzata</source>
        <translation>Eigener Druck</translation>
    </message>
    <message>
        <source>Modifica Report</source>
        <translation>Bericht ändern</translation>
    </message>
    <message>
        <source>Gestione Reversale Sostitutiva</source>
        <translation>Ersatz-Einhebungsauftrag verwalten</translation>
    </message>
    <message>
        <source>Movimento</source>
        <translation>Bewegung</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>|&lt;</source>
        <translation>|&lt;</translation>
    </message>
    <message>
        <source>Primo</source>
        <translation>Erster</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>Precedente</source>
        <translation>Vorheriger</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>Successivo</source>
        <translation>Nächster</translation>
    </message>
    <message>
        <source>&gt;|</source>
        <translation>&gt;|</translation>
    </message>
    <message>
        <source>Ultimo</source>
        <translation>Letzter</translation>
    </message>
    <message>
        <source>Filtra</source>
        <translation>Filtern</translation>
    </message>
    <message>
        <source>Filtra movimenti per dettaglio</source>
        <translation>Bewegungen nach Detail filtern</translation>
    </message>
    <message>
        <source>Aiuto</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Nuovo</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Accertamento</source>
        <translation>&amp;Feststellung</translation>
    </message>
    <message>
        <source>&amp;Reversale</source>
        <translation>&amp;Einhebungsauftrag</translation>
    </message>
    <message>
        <source>Fattura</source>
        <translation>Rechnung</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Gestione</source>
        <translation>&amp;Verwaltung</translation>
    </message>
    <message>
        <source>&amp;Trova</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Inserisci</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Ändern</translation>
    </message>
    <message>
        <source>&amp;Cancella</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Abbandona</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>C&amp;onferma</source>
        <translation>&amp;Bestätigen</translation>
    </message>
    <message>
        <source>Utilita&apos;</source>
        <translation>Hilfsmittel</translation>
    </message>
    <message>
        <source>Inserimento ciclico</source>
        <translation>Fortlaufende Erfassung</translation>
    </message>
    <message>
        <source>Gestione Entrate anno :</source>
        <translation>Einnahmenverwaltung Jahr :</translation>
    </message>
    <message>
        <source>Gestione Residui</source>
        <translation>Restverwaltung</translation>
    </message>
    <message>
        <source>Capitolo</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Capitolo/Articolo</source>
        <translation>Kapitel/Artikel</translation>
    </message>
    <message>
        <source>Castelletto</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Visualizza tutti i capitoli</source>
        <translation>Alle Kapitel anzeigen</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Responsabili</source>
        <translation>Verantwortliche</translation>
    </message>
    <message>
        <source>Digitare il valore da ricercare e premere &quot;Applica Ricerca&quot;</source>
        <translation>Den Suchwert eingeben und &quot;Suche anwenden&quot; drücken</translation>
    </message>
    <message>
        <source>N°</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Tipo Atto</source>
        <translation>Art des Akts</translation>
    </message>
    <message>
        <source>Atto N°</source>
        <translation>Akt Nr.</translation>
    </message>
    <message>
        <source>del</source>
        <translation>vom</translation>
    </message>
    <message>
        <source> Con distinta </source>
        <translation> Mit Liste </translation>
    </message>
    <message>
        <source> Stampate </source>
        <translation> Gedruckt </translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Visualizza tutti</source>
        <translation>Alle anzeigen</translation>
    </message>
    <message>
        <source>Html</source>
        <translation>Html</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Testo</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Menù Gestione</source>
        <translation>Verwaltungsmenü</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Prima Nota</source>
        <translation>Buchungen</translation>
    </message>
    <message>
        <source>Tabelle Collegate</source>
        <translation>Verbundene Tabellen</translation>
    </message>
    <message>
        <source>Anagr. Debitori</source>
        <translation>Schuldnerverzeichnis</translation>
    </message>
    <message>
        <source>Accertamenti</source>
        <translation>Feststellungen</translation>
    </message>
    <message>
        <source>Gestione Accertamenti Collegati</source>
        <translation>Verbundene Feststellungen</translation>
    </message>
    <message>
        <source>Gestione Reversali Collegate</source>
        <translation>Verbundene Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Reversali</source>
        <translation>Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Prenotati</source>
        <translation>Vorgemerkt</translation>
    </message>
    <message>
        <source>Tutte</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Annullate</source>
        <translation>Annulliert</translation>
    </message>
    <message>
        <source>Sì  N°</source>
        <translation>Ja  Nr.</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Sì in data</source>
        <translation>Ja am</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>U.E.B.</source>
        <translation>G.H.E.</translation>
    </message>
    <message>
        <source>Articolo</source>
        <translation>Artikel</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschung bestätigen ?</translation>
    </message>
    <message>
        <source>Nessun Dettaglio di reversale selezionato</source>
        <translation>Kein Detail der Einnahmeanweisung ausgewählt</translation>
    </message>
    <message>
        <source>L&apos;importo originale del dettaglio (%1) non è stato ripristinato: correggerlo con &quot;Modifica&quot;.</source>
        <translation>Der ursprüngliche Betrag des Details (%1) wurde nicht wiederhergestellt: mit &quot;Ändern&quot; berichtigen.</translation>
    </message>
    <message>
        <source>Elenco Reversali Sostitutive</source>
        <translation>Liste der Ersatz-Einnahmeanweisungen</translation>
    </message>
    <message>
        <source>Gestione Reversale Sotituita</source>
        <translation>Verwaltung der ersetzten Einnahmeanweisung</translation>
    </message>
    <message>
        <source>Gestione Entrata</source>
        <translation>Einnahmenverwaltung</translation>
    </message>
    <message>
        <source>Cancellazione con Compattazione automatica</source>
        <translation>Löschung mit automatischer Verdichtung</translation>
    </message>
    <message>
        <source>Generazione effettuata con successo</source>
        <translation>Erzeugung erfolgreich durchgeführt</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFormGestQuietanze</name>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source>Numero Quietanza</source>
        <translation>Quittungsnummer</translation>
    </message>
    <message>
        <source>Debitore</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Numero Documento</source>
        <translation>Belegnummer</translation>
    </message>
    <message>
        <source>Collegati</source>
        <translation>Verknüpfte</translation>
    </message>
    <message>
        <source>Scollegati</source>
        <translation>Nicht verknüpfte</translation>
    </message>
    <message>
        <source>Con Disponibilità</source>
        <translation>Mit Verfügbarkeit</translation>
    </message>
    <message>
        <source>Gestione Spese</source>
        <translation>Ausgabenverwaltung</translation>
    </message>
    <message>
        <source>Sicuro di voler abbandonare ?</source>
        <translation>Wirklich verlassen ?</translation>
    </message>
    <message>
        <source>Operazione effettuata correttamente. ATTENZIONE: nel frattempo sono cambiati i dati visualizzati. Verificare che le Quietanze selezionate siano quelle desiderate</source>
        <translation>Vorgang erfolgreich ausgeführt. ACHTUNG: inzwischen haben sich die angezeigten Daten geändert. Prüfen Sie, ob die ausgewählten Quittungen die gewünschten sind</translation>
    </message>
    <message>
        <source>QUIETANZA N° </source>
        <translation>QUITTUNG NR. </translation>
    </message>
    <message>
        <source> - IMPORTO QUIETANZA : </source>
        <translation> - BETRAG DER QUITTUNG : </translation>
    </message>
    <message>
        <source> - IMPORTO COLLEGATO : </source>
        <translation> - VERKNÜPFTER BETRAG : </translation>
    </message>
    <message>
        <source>ATTENZIONE! E&apos; possibile effettuare questa modifica solo su un unica quietanza.</source>
        <translation>ACHTUNG! Diese Änderung ist nur an einer einzigen Quittung möglich.</translation>
    </message>
    <message>
        <source>Per modifiche multiple vedi il menù delle funzioniu speciali.</source>
        <translation>Für mehrfache Änderungen siehe das Menü der Sonderfunktionen.</translation>
    </message>
    <message>
        <source>Campi obbligatori non inseriti o errati.</source>
        <translation>Pflichtfelder nicht eingegeben oder fehlerhaft.</translation>
    </message>
    <message>
        <source>Sei sicuro di voler cancellare?</source>
        <translation>Wirklich löschen?</translation>
    </message>
    <message>
        <source>Sei sicuro di voler scollegare la quietanza a questo dettaglio ?</source>
        <translation>Soll die Quittung wirklich von diesem Detail getrennt werden ?</translation>
    </message>
    <message>
        <source>Bisogna selezionare i movimenti a cui modificare il debitore</source>
        <translation>Die Bewegungen, deren Schuldner geändert werden soll, müssen ausgewählt werden</translation>
    </message>
    <message>
        <source>Bisogna selezionare i movimenti dai quali generare le reversali.</source>
        <translation>Die Bewegungen, aus denen die Einhebungsaufträge erzeugt werden sollen, müssen ausgewählt werden.</translation>
    </message>
    <message>
        <source>Attenzione contabilizzando la quietanza non sara` piu` possibile annullare la contabilizzazione. Continuare ?</source>
        <translation>Achtung: nach der Verbuchung der Quittung kann die Verbuchung nicht mehr rückgängig gemacht werden. Fortfahren ?</translation>
    </message>
    <message>
        <source>Bisogna selezionare i movimenti ai quali modificare il capitolo</source>
        <translation>Die Bewegungen, deren Kapitel geändert werden soll, müssen ausgewählt werden</translation>
    </message>
    <message>
        <source>Verranno cancellate le quietanze selezionate non contabilizzate. Continuare ? </source>
        <translation>Die ausgewählten, nicht verbuchten Quittungen werden gelöscht. Fortfahren ? </translation>
    </message>
    <message>
        <source>Strumenti</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>Genera Reversali</source>
        <translation>Einhebungsaufträge erzeugen</translation>
    </message>
    <message>
        <source>&amp;Leggenda</source>
        <translation>&amp;Legende</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Menù Gestione</source>
        <translation>Verwaltungsmenü</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Funzioni Speciali</source>
        <translation>Sonderfunktionen</translation>
    </message>
    <message>
        <source>Modifica Multipla Debitore</source>
        <translation>Mehrfache Änderung des Schuldners</translation>
    </message>
    <message>
        <source>Contabilizzazione Manuale</source>
        <translation>Manuelle Verbuchung</translation>
    </message>
    <message>
        <source>Collegamento Capitolo</source>
        <translation>Kapitelverknüpfung</translation>
    </message>
    <message>
        <source>Cancellazione delle Quietanze</source>
        <translation>Löschen der Quittungen</translation>
    </message>
    <message>
        <source>Tabelle Collegate</source>
        <translation>Verknüpfte Tabellen</translation>
    </message>
    <message>
        <source>Anagr. Debitori</source>
        <translation>Schuldnerverzeichnis</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Ordina per</source>
        <translation>Sortieren nach</translation>
    </message>
    <message>
        <source>SELEZIONA TUTTI</source>
        <translation>ALLE AUSWÄHLEN</translation>
    </message>
    <message>
        <source>ESCLUDI I CONTABILIZZATI</source>
        <translation>VERBUCHTE AUSSCHLIESSEN</translation>
    </message>
    <message>
        <source>Ricerca</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>N. Quietanza</source>
        <translation>Quittungsnr.</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Denominazione</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Centro di Costo</source>
        <translation>Kostenstelle</translation>
    </message>
    <message>
        <source>Cod. Gest.</source>
        <translation>Verw.-Code</translation>
    </message>
    <message>
        <source>Dest./Imp.Dest.</source>
        <translation>Zweck/Zweckbetrag</translation>
    </message>
    <message>
        <source>Movimento</source>
        <translation>Bewegung</translation>
    </message>
    <message>
        <source>Sub Numero</source>
        <translation>Unternummer</translation>
    </message>
    <message>
        <source>Cod. Istituto</source>
        <translation>Institutscode</translation>
    </message>
    <message>
        <source>N. Documento</source>
        <translation>Belegnr.</translation>
    </message>
    <message>
        <source>Cod. Causale</source>
        <translation>Zahlungsgrundcode</translation>
    </message>
    <message>
        <source>Data Valuta</source>
        <translation>Valutadatum</translation>
    </message>
    <message>
        <source>Data Importazione</source>
        <translation>Importdatum</translation>
    </message>
    <message>
        <source>Data Pag./Inc.</source>
        <translation>Datum Zahl./Einn.</translation>
    </message>
    <message>
        <source>Tipo Incasso</source>
        <translation>Einnahmeart</translation>
    </message>
    <message>
        <source>Cod. Soggetto</source>
        <translation>Subjektcode</translation>
    </message>
    <message>
        <source>Denominazione Tesoriere</source>
        <translation>Bezeichnung laut Schatzmeister</translation>
    </message>
    <message>
        <source>Cod. Debitore</source>
        <translation>Schuldnercode</translation>
    </message>
    <message>
        <source>Importo Agganciato</source>
        <translation>Verknüpfter Betrag</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Anmerkungen</translation>
    </message>
    <message>
        <source>N. Tracciato</source>
        <translation>Datensatznr.</translation>
    </message>
    <message>
        <source>Nome File</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Data Tracciato</source>
        <translation>Datum des Datensatzes</translation>
    </message>
    <message>
        <source>CONTABILIZZATO</source>
        <translation>VERBUCHT</translation>
    </message>
    <message>
        <source>Capitoli</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Accertamenti</source>
        <translation>Feststellungen</translation>
    </message>
    <message>
        <source>Num. Acc.</source>
        <translation>Nr. Festst.</translation>
    </message>
    <message>
        <source>Elimina selezione</source>
        <translation>Auswahl entfernen</translation>
    </message>
    <message>
        <source>Dettaglio Accertamento</source>
        <translation>Detail der Feststellung</translation>
    </message>
    <message>
        <source>N. Acc.</source>
        <translation>Nr. Festst.</translation>
    </message>
    <message>
        <source>Importo collegato</source>
        <translation>Verknüpfter Betrag</translation>
    </message>
    <message>
        <source>COLLEGA</source>
        <translation>VERKNÜPFEN</translation>
    </message>
    <message>
        <source>SCOLLEGA</source>
        <translation>TRENNEN</translation>
    </message>
    <message>
        <source>Incasso Manuale</source>
        <translation>Manuelle Einnahme</translation>
    </message>
    <message>
        <source>Fatture</source>
        <translation>Rechnungen</translation>
    </message>
    <message>
        <source>Fattura n°</source>
        <translation>Rechnung Nr.</translation>
    </message>
    <message>
        <source>Importo Fattura</source>
        <translation>Rechnungsbetrag</translation>
    </message>
    <message>
        <source>Da Pagare</source>
        <translation>Zu zahlen</translation>
    </message>
    <message>
        <source>Reversali Collegate</source>
        <translation>Verknüpfte Einhebungsaufträge</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFormNewAcc</name>
    <message>
        <source>Accertamenti</source>
        <translation>Feststellungen</translation>
    </message>
    <message>
        <source>Inserimento guidato per l&apos;accertamento : Specificare la tipologia e andare avanti</source>
        <translation>Geführte Eingabe der Feststellung : Art angeben und weitergehen</translation>
    </message>
    <message>
        <source> Tipologia Accertamento </source>
        <translation> Art der Feststellung </translation>
    </message>
    <message>
        <source>Accertamento</source>
        <translation>Feststellung</translation>
    </message>
    <message>
        <source>Accertamento con generazione reversale</source>
        <translation>Feststellung mit Erstellung der Einhebungsanordnung</translation>
    </message>
    <message>
        <source>Accertamento prenotato</source>
        <translation>Vorgemerkte Feststellung</translation>
    </message>
    <message>
        <source>Accertamento su residuo</source>
        <translation>Feststellung auf Rückstand</translation>
    </message>
    <message>
        <source>Generazione reversali</source>
        <translation>Erstellung Einhebungsanordnungen</translation>
    </message>
    <message>
        <source>Autocomposizione Accertamenti Passo - </source>
        <translation>Assistent Feststellungen Schritt - </translation>
    </message>
    <message>
        <source>Opzione disponibile solo per esercizi per i quali è stato chiuso il consuntivo</source>
        <translation>Option nur für Haushaltsjahre verfügbar, deren Abschlussrechnung genehmigt ist</translation>
    </message>
    <message>
        <source>Opzione non disponibile per esercizi precedenti o uguali all&apos;ultimo consuntivo chiuso</source>
        <translation>Option nicht verfügbar für Haushaltsjahre bis einschließlich der letzten genehmigten Abschlussrechnung</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFormNewRev</name>
    <message>
        <source>Inserimento guidato per la reversale : Specificare la tipologia e andare avanti</source>
        <translation>Geführte Eingabe des Einhebungsauftrags : Art angeben und weitergehen</translation>
    </message>
    <message>
        <source> Tipologia Reversale </source>
        <translation> Art des Einhebungsauftrags </translation>
    </message>
    <message>
        <source>Reversale da accertamento esistente</source>
        <translation>Einhebungsauftrag aus bestehender Feststellung</translation>
    </message>
    <message>
        <source>Reversale con generazione accertamento automatico</source>
        <translation>Einhebungsauftrag mit automatischer Erstellung der Feststellung</translation>
    </message>
    <message>
        <source>Testata Accertamento</source>
        <translation>Kopfdaten Feststellung</translation>
    </message>
    <message>
        <source>Autocomposizione Reversali Passo - </source>
        <translation>Assistent Einhebungsaufträge Schritt - </translation>
    </message>
    <message>
        <source>Inserimento Reversale</source>
        <translation>Eingabe Einhebungsauftrag</translation>
    </message>
    <message>
        <source> Accertamento dell&apos; anno : </source>
        <translation> Feststellung des Jahres : </translation>
    </message>
    <message>
        <source>Capitoli P.E.G.</source>
        <translation>Kapitel A.V.P.</translation>
    </message>
    <message>
        <source>Accertamento</source>
        <translation>Feststellung</translation>
    </message>
    <message>
        <source>non selezionato</source>
        <translation>nicht ausgewählt</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFormRevGenerate</name>
    <message>
        <source>Reversali Generate</source>
        <translation>Erzeugte Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Dati del movimento</source>
        <translation>Daten der Bewegung</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Centro di Resp.</source>
        <translation>Verantwortungsbereich</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Creditore</source>
        <translation>Gläubiger</translation>
    </message>
    <message>
        <source>Dati del Capitolo</source>
        <translation>Daten des Kapitels</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>UEB</source>
        <translation>UEB</translation>
    </message>
    <message>
        <source>Capitolo</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Articolo</source>
        <translation>Artikel</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFormStampaDestUso</name>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Tipo Stampa</source>
        <translation>Druckart</translation>
    </message>
    <message>
        <source>per Codice di bilancio ( verifica composizione avanzo )</source>
        <translation>nach Haushaltskodex ( Prüfung der Zusammensetzung des Überschusses )</translation>
    </message>
    <message>
        <source>per Tipologia</source>
        <translation>nach Typologie</translation>
    </message>
    <message>
        <source>Titolo entrata</source>
        <translation>Titel Einnahmen</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Codice di Bilancio entrata</source>
        <translation>Haushaltskodex Einnahmen</translation>
    </message>
    <message>
        <source>Destinazione</source>
        <translation>Zweckbestimmung</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Codice di Bilancio entrata (D.Lgs.118)</source>
        <translation>Haushaltskodex Einnahmen (GvD 118)</translation>
    </message>
    <message>
        <source>Esercizio non corretto</source>
        <translation>Haushaltsjahr nicht korrekt</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFormStampaDispAccertamenti</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;?</source>
        <translation>&amp;?</translation>
    </message>
    <message>
        <source>&amp;Guida al prodotto</source>
        <translation>&amp;Produkthilfe</translation>
    </message>
    <message>
        <source>Informazioni su...</source>
        <translation>Informationen über...</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Aiuto</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Stampa copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Centro di Responsabilità</source>
        <translation>Verantwortungsstelle</translation>
    </message>
    <message>
        <source> Responsabile </source>
        <translation> Verantwortlicher </translation>
    </message>
    <message>
        <source> Capitolo </source>
        <translation> Kapitel </translation>
    </message>
    <message>
        <source> Codice di Bilancio </source>
        <translation> Haushaltskode </translation>
    </message>
    <message>
        <source> Centro di Costo </source>
        <translation> Kostenstelle </translation>
    </message>
    <message>
        <source> Data di riferimento </source>
        <translation> Bezugsdatum </translation>
    </message>
    <message>
        <source>Menù Gestione</source>
        <translation>Menü Verwaltung</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Annulla digitazione</source>
        <translation>Eingabe verwerfen</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Anteprima dei dati da stampare</source>
        <translation>Vorschau der zu druckenden Daten</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Invio della stampa</source>
        <translation>Druck senden</translation>
    </message>
    <message>
        <source>Dati obbligatori non inseriti o errati</source>
        <translation>Pflichtangaben fehlen oder sind falsch</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormStampaDistinta</name>
    <message>
        <source> Annullata il </source>
        <translation> Annulliert am </translation>
    </message>
    <message>
        <source>I&amp;nformazioni</source>
        <translation>I&amp;nformationen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&lt; &amp;Indietro</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Avanti &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Druck</translation>
    </message>
    <message>
        <source>Distinta Reversali</source>
        <translation>Verzeichnis der Einhebungsaufträge</translation>
    </message>
    <message>
        <source> Scelta </source>
        <translation> Auswahl </translation>
    </message>
    <message>
        <source>Ristampa</source>
        <translation>Nachdruck</translation>
    </message>
    <message>
        <source>Scegliere la prima opzione nel caso di Prima Stampa, la seconda per le successive.</source>
        <translation>Die erste Option beim ersten Druck wählen, die zweite bei den folgenden.</translation>
    </message>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source> Periodo </source>
        <translation> Zeitraum </translation>
    </message>
    <message>
        <source>Dal</source>
        <translation>Vom</translation>
    </message>
    <message>
        <source>Al</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source> Reversali </source>
        <translation> Einhebungsaufträge </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Utente</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Gruppi</source>
        <translation>Gruppen</translation>
    </message>
    <message>
        <source>Nessun filtro</source>
        <translation>Kein Filter</translation>
    </message>
    <message>
        <source>Numero copie :</source>
        <translation>Anzahl Kopien :</translation>
    </message>
    <message>
        <source>Stampa su file PDF</source>
        <translation>In PDF-Datei drucken</translation>
    </message>
    <message>
        <source>Stampa Personalizzata</source>
        <translation>Angepasster Druck</translation>
    </message>
    <message>
        <source>Calcola le reversali che verranno incluse nella distinta</source>
        <translation>Die Einhebungsaufträge des Verzeichnisses berechnen</translation>
    </message>
    <message>
        <source>Reversale :</source>
        <translation>Einhebungsauftrag :</translation>
    </message>
    <message>
        <source>Menù Gestione</source>
        <translation>Menü Verwaltung</translation>
    </message>
    <message>
        <source>Funzioni Speciali</source>
        <translation>Sonderfunktionen</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Annulla Ultima Distinta</source>
        <translation>Letztes Verzeichnis annullieren</translation>
    </message>
    <message>
        <source> Distinta </source>
        <translation> Verzeichnis </translation>
    </message>
    <message>
        <source>Modifica Report</source>
        <translation>Bericht bearbeiten</translation>
    </message>
    <message>
        <source>Le date di inizio e fine devono essere avvalorate</source>
        <translation>Anfangs- und Enddatum müssen angegeben werden</translation>
    </message>
    <message>
        <source>Stampa Distinta</source>
        <translation>Druck Verzeichnis</translation>
    </message>
    <message>
        <source>Dati per il calcolo non inseriti o errati</source>
        <translation>Angaben für die Berechnung fehlen oder sind falsch</translation>
    </message>
    <message>
        <source>Le reversali richieste non possono essere inserite in una distinta</source>
        <translation>Die gewünschten Einhebungsaufträge können in kein Verzeichnis aufgenommen werden</translation>
    </message>
    <message>
        <source>Confermi la stampa?</source>
        <translation>Druck bestätigen?</translation>
    </message>
    <message>
        <source>Le reversali scelte sono tutte annullate o dati non trovati</source>
        <translation>Die gewählten Einhebungsaufträge sind alle annulliert oder es wurden keine Daten gefunden</translation>
    </message>
    <message>
        <source>Impossibile scrivere il file %1: %2</source>
        <translation>Die Datei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Ristampa Distinta</source>
        <translation>Nachdruck Verzeichnis</translation>
    </message>
    <message>
        <source>Distinte non presenti per l&apos;esercizio in corso </source>
        <translation>Keine Verzeichnisse im laufenden Haushaltsjahr </translation>
    </message>
    <message>
        <source>ATTENZIONE!</source>
        <translation>ACHTUNG!</translation>
    </message>
    <message>
        <source>La distinta n° %1 del %2 sta per essere annullata.</source>
        <translation>Das Verzeichnis Nr. %1 des Jahres %2 wird annulliert.</translation>
    </message>
    <message>
        <source>Sicuri di voler continuare?</source>
        <translation>Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Autocomposizione Ristampa Distinte</source>
        <translation>Assistent Nachdruck Verzeichnisse</translation>
    </message>
    <message>
        <source>Autocomposizione Stampa Distinta</source>
        <translation>Assistent Druck Verzeichnis</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>Gestione Ristampa</source>
        <translation>Verwaltung Nachdruck</translation>
    </message>
    <message>
        <source>Gestione Stampa</source>
        <translation>Verwaltung Druck</translation>
    </message>
    <message>
        <source>Distinta Mandati</source>
        <translation>Verzeichnis der Auszahlungsanordnungen</translation>
    </message>
    <message>
        <source> Mandati </source>
        <translation> Auszahlungsanordnungen </translation>
    </message>
    <message>
        <source>Calcola i mandati che verranno inclusi nella distinta </source>
        <translation>Die Auszahlungsanordnungen berechnen, die in das Verzeichnis aufgenommen werden </translation>
    </message>
    <message>
        <source>Mandato :</source>
        <translation>Auszahlungsanordnung :</translation>
    </message>
    <message>
        <source>I mandati richiesti non possono essere inseriti in una distinta</source>
        <translation>Die gewählten Auszahlungsanordnungen können in kein Verzeichnis aufgenommen werden</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>La distinta n° %1 del %2 verrà annullata.</source>
        <translation>Das Verzeichnis Nr. %1 vom %2 wird annulliert.</translation>
    </message>
    <message>
        <source>La distinta calcolata non è stata stampata di conseguenza verrà annullata </source>
        <translation>Das berechnete Verzeichnis wurde nicht gedruckt und wird daher annulliert </translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFormStampaElMandRevCop</name>
    <message>
        <source> Reversali </source>
        <translation> Einhebungsaufträge </translation>
    </message>
    <message>
        <source> Mandati </source>
        <translation> Zahlungsanordnungen </translation>
    </message>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFormStampaElencoAcc</name>
    <message>
        <source>Ricerca per </source>
        <translation>Suche nach </translation>
    </message>
    <message>
        <source>Eser/Num</source>
        <translation>Jahr/Nr</translation>
    </message>
    <message>
        <source>Eser/Cap</source>
        <translation>Jahr/Kap</translation>
    </message>
    <message>
        <source>Debitore</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>UEB</source>
        <translation>UEB</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahmen</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Accertamenti</source>
        <translation>Feststellungen</translation>
    </message>
    <message>
        <source>Capitolo/Articolo</source>
        <translation>Kapitel/Artikel</translation>
    </message>
    <message>
        <source>Cap</source>
        <translation>Kap</translation>
    </message>
    <message>
        <source>Cod</source>
        <translation>Kod</translation>
    </message>
    <message>
        <source>Ueb</source>
        <translation>G.H.E.</translation>
    </message>
    <message>
        <source>Data Iniziale</source>
        <translation>Anfangsdatum</translation>
    </message>
    <message>
        <source> Tipologia </source>
        <translation> Typologie </translation>
    </message>
    <message>
        <source>Aperti</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>Chiusi</source>
        <translation>Abgeschlossen</translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Campi obbligatori non inseriti o errati</source>
        <translation>Pflichtfelder nicht eingegeben oder fehlerhaft</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFormStampaElencoRev</name>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Reversali</source>
        <translation>Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Data Iniziale</source>
        <translation>Anfangsdatum</translation>
    </message>
    <message>
        <source>Dal</source>
        <translation>Vom</translation>
    </message>
    <message>
        <source>Capitolo/Articolo</source>
        <translation>Kapitel/Artikel</translation>
    </message>
    <message>
        <source>Cap</source>
        <translation>Kap</translation>
    </message>
    <message>
        <source>Codice Bilancio</source>
        <translation>Haushaltskodex</translation>
    </message>
    <message>
        <source>Ueb</source>
        <translation>G.H.E.</translation>
    </message>
    <message>
        <source>Codice Debitore</source>
        <translation>Kodex Schuldner</translation>
    </message>
    <message>
        <source>Cod</source>
        <translation>Kod</translation>
    </message>
    <message>
        <source> Annullate </source>
        <translation> Annulliert </translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Si</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Campi obbligatori non inseriti o errati</source>
        <translation>Pflichtfelder nicht eingegeben oder fehlerhaft</translation>
    </message>
    <message>
        <source>Elenco Reversali Annullate</source>
        <translation>Verzeichnis der annullierten Einhebungsaufträge</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormStampaGiornale</name>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Reversali</source>
        <translation>Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Capitolo/Articolo</source>
        <translation>Kapitel/Artikel</translation>
    </message>
    <message>
        <source>Codice Bilancio</source>
        <translation>Haushaltskodex</translation>
    </message>
    <message>
        <source>Incassate</source>
        <translation>Eingehoben</translation>
    </message>
    <message>
        <source>Si</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Tutte</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source> Mandati </source>
        <translation> Auszahlungsanordnungen </translation>
    </message>
    <message>
        <source> Pagati </source>
        <translation> Bezahlt </translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFormStampaMastroAcc</name>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source> Accertamenti </source>
        <translation> Feststellungen </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source> Data Iniziale </source>
        <translation> Anfangsdatum </translation>
    </message>
    <message>
        <source> Capitolo/Articolo </source>
        <translation> Kapitel/Artikel </translation>
    </message>
    <message>
        <source> Codice Bilancio </source>
        <translation> Haushaltskodex </translation>
    </message>
    <message>
        <source> Debitore </source>
        <translation> Schuldner </translation>
    </message>
    <message>
        <source>Cod</source>
        <translation>Kod</translation>
    </message>
    <message>
        <source> Centro di Costo </source>
        <translation> Kostenstelle </translation>
    </message>
    <message>
        <source>Ordinamento</source>
        <translation>Sortierung</translation>
    </message>
    <message>
        <source>Eser./Numero</source>
        <translation>Jahr/Nummer</translation>
    </message>
    <message>
        <source>Eser./Capitolo/Articolo</source>
        <translation>Jahr/Kapitel/Artikel</translation>
    </message>
    <message>
        <source>Debitore</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>UEB/Cod.Voce</source>
        <translation>UEB/Kod.Posten</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFormStampaQuietanze</name>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Nr. quietanza</source>
        <translation>Quittungsnr.</translation>
    </message>
    <message>
        <source>Reversali</source>
        <translation>Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Accertamenti</source>
        <translation>Feststellungen</translation>
    </message>
    <message>
        <source>Stato</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Contabilizzate</source>
        <translation>Verbuchte</translation>
    </message>
    <message>
        <source>Non Contabilizzate</source>
        <translation>Nicht verbuchte</translation>
    </message>
    <message>
        <source>Dati obbligatori non inseriti o errati</source>
        <translation>Pflichtdaten nicht eingegeben oder fehlerhaft</translation>
    </message>
</context>
<context>
    <name>corvan::movements::TFormStampaCodMec</name>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Reversali</source>
        <translation>Einhebungsaufträge</translation>
    </message>
    <message>
        <source>UEB</source>
        <translation>UEB</translation>
    </message>
    <message>
        <source>Voce Economica</source>
        <translation>Wirtschaftlicher Posten</translation>
    </message>
    <message>
        <source>Raggruppato per</source>
        <translation>Gruppiert nach</translation>
    </message>
    <message>
        <source> Mandati </source>
        <translation> Auszahlungsanordnungen </translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TFrameTestataAcc</name>
    <message>
        <source> Testata Reversale </source>
        <translation> Kopf des Einhebungsauftrags </translation>
    </message>
    <message>
        <source> Testata Accertamento </source>
        <translation> Kopfdaten Feststellung </translation>
    </message>
    <message>
        <source>Eser.</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>N°</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Ogg.</source>
        <translation>Gegenst.</translation>
    </message>
    <message>
        <source>Importo iniziale reversale</source>
        <translation>Anfangsbetrag Einhebungsauftrag</translation>
    </message>
    <message>
        <source>Importo iniziale accertamento</source>
        <translation>Anfangsbetrag Feststellung</translation>
    </message>
    <message>
        <source>Importo destinato</source>
        <translation>Zweckgebundener Betrag</translation>
    </message>
    <message>
        <source>Cod. Gestionale</source>
        <translation>Verwaltungskode</translation>
    </message>
    <message>
        <source> Descrizione</source>
        <translation> Beschreibung</translation>
    </message>
    <message>
        <source>Data Inizio</source>
        <translation>Anfangsdatum</translation>
    </message>
    <message>
        <source>Data Fine</source>
        <translation>Enddatum</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TPanelAccertamento</name>
    <message>
        <source> Dati dell&apos;accertamento </source>
        <translation> Daten der Feststellung </translation>
    </message>
    <message>
        <source> Dati dell&apos;accertamento reimputato dal n° </source>
        <translation> Daten der Feststellung, neu zugewiesen von Nr. </translation>
    </message>
    <message>
        <source>AUTOMATICO</source>
        <translation>AUTOMATISCH</translation>
    </message>
    <message>
        <source>Acc. attuale</source>
        <translation>Festst. aktuell</translation>
    </message>
    <message>
        <source>Accertato</source>
        <translation>Festgestellt</translation>
    </message>
    <message>
        <source>Articolo</source>
        <translation>Artikel</translation>
    </message>
    <message>
        <source>Assestato di Cassa</source>
        <translation>Berichtigte Kasse</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>C.d.R.</source>
        <translation>Verantw.-Z.</translation>
    </message>
    <message>
        <source>Cancella Imputazione</source>
        <translation>Zuordnung löschen</translation>
    </message>
    <message>
        <source>Cancella Variazione</source>
        <translation>Änderung löschen</translation>
    </message>
    <message>
        <source>Capitolo</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Centri</source>
        <translation>Stellen</translation>
    </message>
    <message>
        <source>Centri di costo Zorak</source>
        <translation>Kostenstellen Zorak</translation>
    </message>
    <message>
        <source>Centri di costo dell&apos;ente</source>
        <translation>Kostenstellen der Körperschaft</translation>
    </message>
    <message>
        <source>Centro di Costo</source>
        <translation>Kostenstelle</translation>
    </message>
    <message>
        <source>Cod. Debitore</source>
        <translation>Schuldnercode</translation>
    </message>
    <message>
        <source>Cod. Gest. :</source>
        <translation>Verw.-Code :</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Dati di Bilancio</source>
        <translation>Haushaltsdaten</translation>
    </message>
    <message>
        <source>Dati di Bilancio D.lgs 118</source>
        <translation>Haushaltsdaten GvD 118</translation>
    </message>
    <message>
        <source>Debitore</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>Denominazione</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>Destinato per </source>
        <translation>Zweckgebunden für </translation>
    </message>
    <message>
        <source>Disp. ad accertare</source>
        <translation>Frei zur Feststellung</translation>
    </message>
    <message>
        <source>Disponibilita&apos; accertamento</source>
        <translation>Verfügbar Feststellung</translation>
    </message>
    <message>
        <source>Disponibilità ad Accertare</source>
        <translation>Frei zur Feststellung</translation>
    </message>
    <message>
        <source>ENTRATA A CALCOLO</source>
        <translation>BERECHNETE EINNAHME</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Iimporto destinato:</source>
        <translation>Zweckgebundener Betrag:</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Imputazioni</source>
        <translation>Zuordnungen</translation>
    </message>
    <message>
        <source>Inserisci Imputazione</source>
        <translation>Zuordnung einfügen</translation>
    </message>
    <message>
        <source>Inserisci Variazione</source>
        <translation>Änderung einfügen</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Modifica Imputazione</source>
        <translation>Zuordnung ändern</translation>
    </message>
    <message>
        <source>Modifica Variazione</source>
        <translation>Änderung bearbeiten</translation>
    </message>
    <message>
        <source>Nessuna imputazione presente </source>
        <translation>Keine Zuweisung vorhanden </translation>
    </message>
    <message>
        <source>Nessuna variazione presente</source>
        <translation>Keine Änderung vorhanden</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Oggetto/Atto</source>
        <translation>Gegenstand/Akt</translation>
    </message>
    <message>
        <source>Percentuale</source>
        <translation>Prozentsatz</translation>
    </message>
    <message>
        <source>Pluriennale</source>
        <translation>Mehrjährig</translation>
    </message>
    <message>
        <source>Residuo</source>
        <translation>Rückstand</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Ricorrenza</source>
        <translation>Wiederkehr</translation>
    </message>
    <message>
        <source>Risorsa</source>
        <translation>Ressource</translation>
    </message>
    <message>
        <source>Stanz. Attuale</source>
        <translation>Aktueller Ansatz</translation>
    </message>
    <message>
        <source>Stanziato</source>
        <translation>Veranschlagt</translation>
    </message>
    <message>
        <source>Storna</source>
        <translation>Stornieren</translation>
    </message>
    <message>
        <source>Tipologia</source>
        <translation>Typologie</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Tot. Buoni Ec. Imputati</source>
        <translation>Summe zugewiesene Ök.-Gutscheine</translation>
    </message>
    <message>
        <source>Tot. Var. in aumento</source>
        <translation>Summe Erhöhungen</translation>
    </message>
    <message>
        <source>Tot. Var. in diminuzione</source>
        <translation>Summe Minderungen</translation>
    </message>
    <message>
        <source>Tot. già accertato</source>
        <translation>Bereits festgestellt</translation>
    </message>
    <message>
        <source>Tot. imputato</source>
        <translation>Summe zugewiesen</translation>
    </message>
    <message>
        <source>Tot. rev. da emettere</source>
        <translation>Summe Einh. auszustellen</translation>
    </message>
    <message>
        <source>Tot. reversali emesse</source>
        <translation>Summe ausgestellte Einh.</translation>
    </message>
    <message>
        <source>Totale Accertato</source>
        <translation>Summe festgestellt</translation>
    </message>
    <message>
        <source>Totale Assestato</source>
        <translation>Summe berichtigt</translation>
    </message>
    <message>
        <source>Totale destinato su capitolo</source>
        <translation>Summe zweckbestimmt auf Kapitel</translation>
    </message>
    <message>
        <source>Totali su destinazioni d&apos;uso</source>
        <translation>Summen der Zweckbestimmungen</translation>
    </message>
    <message>
        <source>Totali sul Capitolo di P.E.G.</source>
        <translation>Summen des Kapitels des PEG</translation>
    </message>
    <message>
        <source>Totali sull&apos; accertamento corrente</source>
        <translation>Summen der aktuellen Feststellung</translation>
    </message>
    <message>
        <source>U.E.B.</source>
        <translation>G.H.E.</translation>
    </message>
    <message>
        <source>U.E.B. 118</source>
        <translation>G.H.E. 118</translation>
    </message>
    <message>
        <source>Var. Aumento</source>
        <translation>Änd. Erhöhung</translation>
    </message>
    <message>
        <source>Var. Diminuzione</source>
        <translation>Änd. Minderung</translation>
    </message>
    <message>
        <source>Variazione</source>
        <translation>Änderung</translation>
    </message>
    <message>
        <source>Variazione su Competenza - </source>
        <translation>Änderung auf Kompetenz - </translation>
    </message>
    <message>
        <source>Variazione su Residuo - </source>
        <translation>Änderung auf Rückstand - </translation>
    </message>
    <message>
        <source>Variazioni</source>
        <translation>Änderungen</translation>
    </message>
    <message>
        <source>Voce Econ.</source>
        <translation>Wirtsch. Posten</translation>
    </message>
    <message>
        <source>cod. P. Fin.</source>
        <translation>Code Fin.-Plan</translation>
    </message>
    <message>
        <source>su accertamenti</source>
        <translation>auf Feststellungen</translation>
    </message>
    <message>
        <source>su impegni</source>
        <translation>auf Zweckbindungen</translation>
    </message>
    <message>
        <source>su mandati</source>
        <translation>auf Anweisungen</translation>
    </message>
    <message>
        <source>su reversali</source>
        <translation>auf Einnahmeanordnungen</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TPanelCastellettoAcc</name>
    <message>
        <source>Stanziato</source>
        <translation>Veranschlagt</translation>
    </message>
    <message>
        <source>Var. Aumento</source>
        <translation>Änd. Erhöhung</translation>
    </message>
    <message>
        <source>Var. Diminuzione</source>
        <translation>Änd. Minderung</translation>
    </message>
    <message>
        <source>Stanz. Attuale</source>
        <translation>Aktueller Ansatz</translation>
    </message>
    <message>
        <source>Tot. già accertato</source>
        <translation>Bereits festgestellt</translation>
    </message>
    <message>
        <source>Disp. ad acc. sul Capitolo</source>
        <translation>Verfügbar zur Feststellung auf dem Kapitel</translation>
    </message>
    <message>
        <source>Assestato di Cassa</source>
        <translation>Berichtigte Kasse</translation>
    </message>
    <message>
        <source>U.E.B.</source>
        <translation>G.H.E.</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Risorsa</source>
        <translation>Ressource</translation>
    </message>
    <message>
        <source>Voce Econ.</source>
        <translation>Wirtsch. Posten</translation>
    </message>
    <message>
        <source>U.E.B. 118</source>
        <translation>G.H.E. 118</translation>
    </message>
    <message>
        <source>Tipologia</source>
        <translation>Typologie</translation>
    </message>
    <message>
        <source>cod. P. Fin.</source>
        <translation>Code Fin.-Plan</translation>
    </message>
    <message>
        <source>Imp. iniziale dell&apos; accertamento</source>
        <translation>Anfangsbetrag der Feststellung</translation>
    </message>
    <message>
        <source>Tot. accertamenti imputati</source>
        <translation>Summe angelastete Feststellungen</translation>
    </message>
    <message>
        <source>Tot. accertamenti variati (+)</source>
        <translation>Summe Änderungen Feststellungen (+)</translation>
    </message>
    <message>
        <source>Tot. accertamenti variati (-)</source>
        <translation>Summe Änderungen Feststellungen (-)</translation>
    </message>
    <message>
        <source>Disponibilita&apos; accertamento</source>
        <translation>Verfügbarkeit Feststellung</translation>
    </message>
    <message>
        <source>Tot. reversali emesse</source>
        <translation>Summe ausgestellte Einhebungsanordnungen</translation>
    </message>
    <message>
        <source>Tot. reversali da emettere</source>
        <translation>Summe auszustellende Einhebungsanordnungen</translation>
    </message>
    <message>
        <source>Tot. buoni economali imputati</source>
        <translation>Summe angelastete Ökonomatsgutscheine</translation>
    </message>
    <message>
        <source>Totale dest. su accertamenti</source>
        <translation>Summe zweckbestimmt auf Feststellungen</translation>
    </message>
    <message>
        <source>Totale destinato su reversali</source>
        <translation>Summe zweckbestimmt auf Einhebungsanordnungen</translation>
    </message>
    <message>
        <source>Totale destinato su impegni</source>
        <translation>Summe zweckbestimmt auf Zweckbindungen</translation>
    </message>
    <message>
        <source>Totale destinato su mandati</source>
        <translation>Summe zweckbestimmt auf Zahlungsanordnungen</translation>
    </message>
    <message>
        <source>Totale destinato su capitolo</source>
        <translation>Summe zweckbestimmt auf Kapitel</translation>
    </message>
    <message>
        <source>Totale Assestato</source>
        <translation>Summe berichtigt</translation>
    </message>
    <message>
        <source>Totale Accertato</source>
        <translation>Summe festgestellt</translation>
    </message>
    <message>
        <source>Disponibilità ad Accertare</source>
        <translation>Verfügbar zur Feststellung</translation>
    </message>
    <message>
        <source>Totali sul Capitolo di P.E.G.</source>
        <translation>Summen des Kapitels des PEG</translation>
    </message>
    <message>
        <source>Dati di Bilancio</source>
        <translation>Haushaltsdaten</translation>
    </message>
    <message>
        <source>Dati di Bilancio D.lgs 118</source>
        <translation>Haushaltsdaten GvD 118</translation>
    </message>
    <message>
        <source>Totali sull&apos; accertamento corrente</source>
        <translation>Summen der aktuellen Feststellung</translation>
    </message>
    <message>
        <source>Totali su destinazioni d&apos;uso</source>
        <translation>Summen der Zweckbestimmungen</translation>
    </message>
    <message>
        <source>Centro di Costo</source>
        <translation>Kostenstelle</translation>
    </message>
</context>
<context>
    <name>corvan::revenue::TPanelReversale</name>
    <message>
        <source> Dati della reversale </source>
        <translation> Daten des Einhebungsauftrags </translation>
    </message>
    <message>
        <source>Articolo</source>
        <translation>Artikel</translation>
    </message>
    <message>
        <source>Assestato di Cassa</source>
        <translation>Berichtigte Kasse</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Bollo</source>
        <translation>Stempel</translation>
    </message>
    <message>
        <source>C.d.R.</source>
        <translation>Verantw.-Z.</translation>
    </message>
    <message>
        <source>Cancella Imputazione</source>
        <translation>Zuordnung löschen</translation>
    </message>
    <message>
        <source>Capitolo</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Cod. Debitore</source>
        <translation>Schuldnercode</translation>
    </message>
    <message>
        <source>Cod. Gest.</source>
        <translation>Verw.-Code</translation>
    </message>
    <message>
        <source>Cod. Gest. :</source>
        <translation>Verw.-Code :</translation>
    </message>
    <message>
        <source>Cod. Spese</source>
        <translation>Spesencode</translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Conto di Tesoreria :</source>
        <translation>Schatzamtskonto :</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Data Ann.</source>
        <translation>Annull.-Datum</translation>
    </message>
    <message>
        <source>Data Distinta</source>
        <translation>Datum Verzeichnis</translation>
    </message>
    <message>
        <source>Data Stampa</source>
        <translation>Druckdatum</translation>
    </message>
    <message>
        <source>Dati Aggiuntivi</source>
        <translation>Zusätzliche Daten</translation>
    </message>
    <message>
        <source>Dati di Bilancio</source>
        <translation>Haushaltsdaten</translation>
    </message>
    <message>
        <source>Dati di Bilancio D.lgs 118</source>
        <translation>Haushaltsdaten GvD 118</translation>
    </message>
    <message>
        <source>Debitore</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>Denominazione</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>Destinazione</source>
        <translation>Zweckbestimmung</translation>
    </message>
    <message>
        <source>Destinazione Vincolata</source>
        <translation>Gebundene Zweckbestimmung</translation>
    </message>
    <message>
        <source>Disponibilita&apos; reversale</source>
        <translation>Verfügbar Einhebungsauftrag</translation>
    </message>
    <message>
        <source>Elenco Reversali Sostitutive</source>
        <translation>Liste der Ersatz-Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Gestione Reversale Sostitutiva</source>
        <translation>Ersatz-Einhebungsauftrag verwalten</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Importo destinato:</source>
        <translation>Zweckgebundener Betrag:</translation>
    </message>
    <message>
        <source>Imputazioni</source>
        <translation>Zuordnungen</translation>
    </message>
    <message>
        <source>Inserisci Imputazione</source>
        <translation>Zuordnung einfügen</translation>
    </message>
    <message>
        <source>Mandato Collegato</source>
        <translation>Verbundene Anweisung</translation>
    </message>
    <message>
        <source>Mandato da Reversale</source>
        <translation>Anweisung aus Einhebungsauftrag</translation>
    </message>
    <message>
        <source>Mandato da Ritenuta</source>
        <translation>Anweisung aus Einbehalt</translation>
    </message>
    <message>
        <source>Modifica Imputazione</source>
        <translation>Zuordnung ändern</translation>
    </message>
    <message>
        <source>Modifica destinazione vincolata sulla reversale</source>
        <translation>Gebundene Zweckbestimmung des Einhebungsauftrags ändern</translation>
    </message>
    <message>
        <source>Modifica importo destinato e destinazione sulla reversale</source>
        <translation>Zweckgebundenen Betrag und Zweckbestimmung des Einhebungsauftrags ändern</translation>
    </message>
    <message>
        <source>Motivazione</source>
        <translation>Begründung</translation>
    </message>
    <message>
        <source>Nessuna imputazione presente </source>
        <translation>Keine Zuweisung vorhanden </translation>
    </message>
    <message>
        <source>Nessuno storno presente</source>
        <translation>Kein Storno vorhanden</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>N° Distinta</source>
        <translation>Liste Nr.</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Oggetto/Atto</source>
        <translation>Gegenstand/Akt</translation>
    </message>
    <message>
        <source>Quietanze</source>
        <translation>Quittungen</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Rev. attuale</source>
        <translation>Einh. aktuell</translation>
    </message>
    <message>
        <source>Reversale </source>
        <translation>Einhebungsauftrag </translation>
    </message>
    <message>
        <source>Reversale ANNULLATA</source>
        <translation>Einhebungsauftrag ANNULLIERT</translation>
    </message>
    <message>
        <source>Reversale a copertura  :</source>
        <translation>Einhebungsauftrag zur Deckung  :</translation>
    </message>
    <message>
        <source>Reversale da mandato di ritenuta </source>
        <translation>Einhebungsauftrag aus Einbehaltsanweisung </translation>
    </message>
    <message>
        <source>Ricorrenza</source>
        <translation>Wiederkehr</translation>
    </message>
    <message>
        <source>Risorsa</source>
        <translation>Ressource</translation>
    </message>
    <message>
        <source>Sostitutiva</source>
        <translation>Ersatz</translation>
    </message>
    <message>
        <source>Stanz. Attuale</source>
        <translation>Aktueller Ansatz</translation>
    </message>
    <message>
        <source>Stanziato</source>
        <translation>Veranschlagt</translation>
    </message>
    <message>
        <source>Storni</source>
        <translation>Stornos</translation>
    </message>
    <message>
        <source>Storno su Competenza</source>
        <translation>Storno auf Kompetenz</translation>
    </message>
    <message>
        <source>Storno su Residuo</source>
        <translation>Storno auf Rückstand</translation>
    </message>
    <message>
        <source>Tipi di Riscossione:</source>
        <translation>Einhebungsarten:</translation>
    </message>
    <message>
        <source>Tipo Imputazione</source>
        <translation>Zuweisungsart</translation>
    </message>
    <message>
        <source>Tipologia</source>
        <translation>Typologie</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Tot. acc. da emettere</source>
        <translation>Summe Festst. auszustellen</translation>
    </message>
    <message>
        <source>Tot. accertato emesso</source>
        <translation>Summe Festst. ausgestellt</translation>
    </message>
    <message>
        <source>Tot. già reversato</source>
        <translation>Summe bereits eingehoben</translation>
    </message>
    <message>
        <source>Tot. imputato</source>
        <translation>Summe zugewiesen</translation>
    </message>
    <message>
        <source>Tot. stornato</source>
        <translation>Summe storniert</translation>
    </message>
    <message>
        <source>Totale destinato su capitolo</source>
        <translation>Summe zweckbestimmt auf Kapitel</translation>
    </message>
    <message>
        <source>Totali su destinazioni d&apos;uso</source>
        <translation>Summen der Zweckbestimmungen</translation>
    </message>
    <message>
        <source>Totali sul Capitolo di P.E.G.</source>
        <translation>Summen des Kapitels des PEG</translation>
    </message>
    <message>
        <source>Totali sulla reversale corrente</source>
        <translation>Summen des aktuellen Einhebungsauftrags</translation>
    </message>
    <message>
        <source>U.E.B.</source>
        <translation>G.H.E.</translation>
    </message>
    <message>
        <source>U.E.B. 118</source>
        <translation>G.H.E. 118</translation>
    </message>
    <message>
        <source>Var. Aumento</source>
        <translation>Änd. Erhöhung</translation>
    </message>
    <message>
        <source>Var. Diminuzione</source>
        <translation>Änd. Minderung</translation>
    </message>
    <message>
        <source>Voce Econ.</source>
        <translation>Wirtsch. Posten</translation>
    </message>
    <message>
        <source>cod. P. Fin.:</source>
        <translation>Code Fin.-Plan:</translation>
    </message>
    <message>
        <source>sostitutiva della Rev. n° </source>
        <translation>ersetzt Einh. Nr. </translation>
    </message>
    <message>
        <source>su accertamenti</source>
        <translation>auf Feststellungen</translation>
    </message>
    <message>
        <source>su impegni</source>
        <translation>auf Zweckbindungen</translation>
    </message>
    <message>
        <source>su mandati</source>
        <translation>auf Anweisungen</translation>
    </message>
    <message>
        <source>su reversali</source>
        <translation>auf Einnahmeanordnungen</translation>
    </message>
    <message>
        <source>Inserisci Storno</source>
        <translation>Storno einfügen</translation>
    </message>
    <message>
        <source>Modifica Storno</source>
        <translation>Storno ändern</translation>
    </message>
    <message>
        <source>Cancella Storno</source>
        <translation>Storno löschen</translation>
    </message>
    <message>
        <source>Genera Mandato</source>
        <translation>Anweisung erzeugen</translation>
    </message>
</context>
<context>
    <name>corvan::print::TPrintWizard</name>
    <message>
        <source>I&amp;nformazioni</source>
        <translation>I&amp;nformationen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&lt; &amp;Indietro</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Avanti &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
    <message>
        <source> Scelta </source>
        <translation> Auswahl </translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Druck</translation>
    </message>
    <message>
        <source>Ristampa</source>
        <translation>Nachdruck</translation>
    </message>
    <message>
        <source>Utente</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Gruppi</source>
        <translation>Gruppen</translation>
    </message>
    <message>
        <source>Nessun filtro</source>
        <translation>Kein Filter</translation>
    </message>
</context>
<context>
    <name>corvan::print::TPrintForm</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;?</source>
        <translation>&amp;?</translation>
    </message>
    <message>
        <source>&amp;Guida al prodotto</source>
        <translation>&amp;Produkthilfe</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Aiuto</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Modifica Report</source>
        <translation>Bericht ändern</translation>
    </message>
    <message>
        <source>Stampa Personalizzata</source>
        <translation>Angepasster Druck</translation>
    </message>
    <message>
        <source>Menù Gestione</source>
        <translation>Verwaltungsmenü</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Annulla digitazione</source>
        <translation>Eingabe verwerfen</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Anteprima dei dati da stampare</source>
        <translation>Vorschau der zu druckenden Daten</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Invio della stampa</source>
        <translation>Druck senden</translation>
    </message>
    <message>
        <source>Utente</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Nessun filtro</source>
        <translation>Kein Filter</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>Principale</source>
        <translation>Haupt</translation>
    </message>
</context>
<context>
    <name>corvan::table::DataSetHelpers</name>
    <message>
        <source>Impossibile scrivere il file %1 (%2)</source>
        <translation>Die Datei %1 kann nicht geschrieben werden (%2)</translation>
    </message>
</context>
<context>
    <name>corvan::table::FrmLookUp</name>
    <message>
        <source>Trova e Filtra</source>
        <translation>Suchen und Filtern</translation>
    </message>
    <message>
        <source>Valore non numerico per %1</source>
        <translation>Kein Zahlenwert für %1</translation>
    </message>
    <message>
        <source>Importo non valido per %1</source>
        <translation>Ungültiger Betrag für %1</translation>
    </message>
    <message>
        <source>Data non valida per %1</source>
        <translation>Ungültiges Datum für %1</translation>
    </message>
    <message>
        <source>Valore incongruo</source>
        <translation>Unstimmiger Wert</translation>
    </message>
    <message>
        <source>Campo non ricercabile: %1</source>
        <translation>Feld nicht durchsuchbar: %1</translation>
    </message>
    <message>
        <source>Inserire il Nome del Filtro</source>
        <translation>Den Namen des Filters eingeben</translation>
    </message>
    <message>
        <source>Nome del Filtro</source>
        <translation>Name des Filters</translation>
    </message>
</context>
<context>
    <name>corvan::table::Permissions</name>
    <message>
        <source>Controllo Completo</source>
        <translation>Vollzugriff</translation>
    </message>
    <message>
        <source>Lettura</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancellazione</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Solo </source>
        <translation>Nur </translation>
    </message>
</context>
<context>
    <name>corvan::table::TFormDlgToDo</name>
    <message>
        <source>Gestione Promemoria</source>
        <translation>Erinnerungen verwalten</translation>
    </message>
    <message>
        <source> Destinatario </source>
        <translation> Empfänger </translation>
    </message>
    <message>
        <source>MESSAGGIO DI SISTEMA</source>
        <translation>SYSTEMNACHRICHT</translation>
    </message>
    <message>
        <source>ESEGUITO</source>
        <translation>ERLEDIGT</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>corvan::table::TFormTable</name>
    <message>
        <source>Campi obbligatori non inseriti o errati</source>
        <translation>Pflichtfelder fehlen oder sind fehlerhaft</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Gestione</source>
        <translation>&amp;Verwaltung</translation>
    </message>
    <message>
        <source>&amp;Trova</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Inserisci</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Ändern</translation>
    </message>
    <message>
        <source>&amp;Cancella</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Abbandona</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>C&amp;onferma</source>
        <translation>&amp;Bestätigen</translation>
    </message>
    <message>
        <source>Impossibile bloccare il record: aggiornare i dati e riprovare</source>
        <translation>Der Datensatz kann nicht gesperrt werden: die Daten aktualisieren und erneut versuchen</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>|&lt;</source>
        <translation>|&lt;</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>&gt;|</source>
        <translation>&gt;|</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Trova</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annullare l&apos;operazione in corso ?</source>
        <translation>Den laufenden Vorgang abbrechen ?</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
</context>
<context>
    <name>corvan::table::TFrmLookUp</name>
    <message>
        <source>Trova e Filtra</source>
        <translation>Suchen und Filtern</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Visualizza</source>
        <translation>&amp;Anzeigen</translation>
    </message>
    <message>
        <source>Campi</source>
        <translation>Felder</translation>
    </message>
    <message>
        <source>F&amp;iltri</source>
        <translation>F&amp;ilter</translation>
    </message>
    <message>
        <source>Nuovo</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Salva</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>&amp;Opzioni</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>DataSet : </source>
        <translation>DataSet : </translation>
    </message>
    <message>
        <source> Componente Lookup : </source>
        <translation> Lookup-Komponente : </translation>
    </message>
    <message>
        <source>&amp;Salva Impostazioni</source>
        <translation>Einstellungen &amp;speichern</translation>
    </message>
    <message>
        <source>Filtri Salvati : </source>
        <translation>Gespeicherte Filter : </translation>
    </message>
    <message>
        <source>Impostazione dei criteri di ricerca</source>
        <translation>Einstellung der Suchkriterien</translation>
    </message>
    <message>
        <source> &amp;Campo su cui ricercare </source>
        <translation> &amp;Suchfeld </translation>
    </message>
    <message>
        <source> &amp;Valore da ricercare </source>
        <translation> &amp;Gesuchter Wert </translation>
    </message>
    <message>
        <source>Esegui ricerca</source>
        <translation>Suche ausführen</translation>
    </message>
    <message>
        <source>Applica</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Nuova Ricerca</source>
        <translation>Neue Suche</translation>
    </message>
    <message>
        <source> &amp;Tipo di ricerca  </source>
        <translation> &amp;Suchart  </translation>
    </message>
    <message>
        <source>Risultato della Ricerca</source>
        <translation>Suchergebnis</translation>
    </message>
    <message>
        <source>Risultati della ricerca</source>
        <translation>Suchergebnisse</translation>
    </message>
    <message>
        <source>Valore Esatto</source>
        <translation>Genauer Wert</translation>
    </message>
    <message>
        <source>Parte del campo</source>
        <translation>Teil des Feldes</translation>
    </message>
    <message>
        <source>Inizio del campo</source>
        <translation>Feldanfang</translation>
    </message>
    <message>
        <source>Aggiorna Dati</source>
        <translation>Daten aktualisieren</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::CashForm</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;?</source>
        <translation>&amp;?</translation>
    </message>
    <message>
        <source>&amp;Guida al prodotto</source>
        <translation>&amp;Produkthilfe</translation>
    </message>
    <message>
        <source>Informazioni su...</source>
        <translation>Informationen über...</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Aiuto</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TDMOrdinativi</name>
    <message>
        <source>Salva Tracciato</source>
        <translation>Datensatz speichern</translation>
    </message>
    <message>
        <source>Le righe del tracciato non sono state lette: %1</source>
        <translation>Die Zeilen des Datensatzes konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Il File </source>
        <translation>Die Datei </translation>
    </message>
    <message>
        <source> è esistente. Sovrascrivere? </source>
        <translation> existiert bereits. Überschreiben? </translation>
    </message>
    <message>
        <source>N° Distinta</source>
        <translation>Liste Nr.</translation>
    </message>
    <message>
        <source>Data Distinta</source>
        <translation>Datum der Liste</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Data Annullo</source>
        <translation>Datum der Annullierung</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFSyncParvenda</name>
    <message>
        <source>E&apos; necessario avvalorare il Codice Ente nella tabella delle opzioni.</source>
        <translation>Der Code der Körperschaft muss in der Tabelle der Optionen angegeben werden.</translation>
    </message>
    <message>
        <source>Non è possibile trovare SyncParvenda.dll</source>
        <translation>SyncParvenda.dll kann nicht gefunden werden</translation>
    </message>
    <message>
        <source>Non è possibile trovare SincronizzaOrdinativi all&apos;interno di SyncParvenda.dll</source>
        <translation>SincronizzaOrdinativi kann in SyncParvenda.dll nicht gefunden werden</translation>
    </message>
    <message>
        <source>la sessione non è collegata al database</source>
        <translation>die Sitzung ist nicht mit der Datenbank verbunden</translation>
    </message>
    <message>
        <source>Si è verificato un errore durante l&apos;utilizzo di SyncParvenda.dll.</source>
        <translation>Bei der Verwendung von SyncParvenda.dll ist ein Fehler aufgetreten.</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormContStip</name>
    <message>
        <source>Contabilizzazione delle retribuzioni</source>
        <translation>Verbuchung der Gehälter</translation>
    </message>
    <message>
        <source>I&amp;nformazioni</source>
        <translation>I&amp;nformationen</translation>
    </message>
    <message>
        <source>&amp;Leggenda</source>
        <translation>&amp;Legende</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&lt; &amp;Indietro</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Avanti &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
    <message>
        <source>&amp;Fine</source>
        <translation>&amp;Fertig</translation>
    </message>
    <message>
        <source> Appartenenza </source>
        <translation> Zugehörigkeit </translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahme</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source> Gruppo da contabilizzare </source>
        <translation> Zu verbuchende Gruppe </translation>
    </message>
    <message>
        <source>Anno</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Gruppo</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Impegno</source>
        <translation>Zweckbindung</translation>
    </message>
    <message>
        <source>Accertamento</source>
        <translation>Feststellung</translation>
    </message>
    <message>
        <source>Cap.</source>
        <translation>Kap.</translation>
    </message>
    <message>
        <source>Art.</source>
        <translation>Art.</translation>
    </message>
    <message>
        <source>Creditore</source>
        <translation>Gläubiger</translation>
    </message>
    <message>
        <source>Debitore</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Escludi i contabilizzati</source>
        <translation>Verbuchte ausschließen</translation>
    </message>
    <message>
        <source>Ord. per </source>
        <translation>Sort. nach </translation>
    </message>
    <message>
        <source>Seleziona tutti</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Grup.</source>
        <translation>Grup.</translation>
    </message>
    <message>
        <source> Dati del movimento </source>
        <translation> Daten der Bewegung </translation>
    </message>
    <message>
        <source>Cap./Art.</source>
        <translation>Kap./Art.</translation>
    </message>
    <message>
        <source>C.d.R.</source>
        <translation>Verantwortungsbereich</translation>
    </message>
    <message>
        <source>Mandato</source>
        <translation>Zahlungsanweisung</translation>
    </message>
    <message>
        <source>Reversale</source>
        <translation>Einhebungsauftrag</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Causale</source>
        <translation>Begründung</translation>
    </message>
    <message>
        <source>Centro di costo</source>
        <translation>Kostenstelle</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Cod. Gest.</source>
        <translation>Verw.-Kode</translation>
    </message>
    <message>
        <source>Scadenza</source>
        <translation>Fälligkeit</translation>
    </message>
    <message>
        <source>CONTABILIZZATO</source>
        <translation>VERBUCHT</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Modifica Atto/Scad.</source>
        <translation>Akt/Fälligkeit ändern</translation>
    </message>
    <message>
        <source>Modifica Atto</source>
        <translation>Akt ändern</translation>
    </message>
    <message>
        <source>Controllo disponibilità</source>
        <translation>Verfügbarkeitskontrolle</translation>
    </message>
    <message>
        <source>Genera Mandati</source>
        <translation>Zahlungsanweisungen erstellen</translation>
    </message>
    <message>
        <source>Movimenti con disponibilità</source>
        <translation>Bewegungen mit Verfügbarkeit</translation>
    </message>
    <message>
        <source>   Movimenti senza disponibilità</source>
        <translation>   Bewegungen ohne Verfügbarkeit</translation>
    </message>
    <message>
        <source>Genera Reversali</source>
        <translation>Einhebungsaufträge erstellen</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Beneficiario</source>
        <translation>Begünstigter</translation>
    </message>
    <message>
        <source>Nessuna sorgente del personale è configurata (opzione APPLPERSONALE).</source>
        <translation>Keine Personalquelle ist eingerichtet (Option APPLPERSONALE).</translation>
    </message>
    <message>
        <source>Vuoi importare i dati dal personale?</source>
        <translation>Sollen die Daten aus der Personalverwaltung importiert werden?</translation>
    </message>
    <message>
        <source>Movimenti non disponibili.</source>
        <translation>Keine Bewegungen vorhanden.</translation>
    </message>
    <message>
        <source>Impegno n.</source>
        <translation>Zweckbindung Nr.</translation>
    </message>
    <message>
        <source>Cap</source>
        <translation>Kap</translation>
    </message>
    <message>
        <source>Art</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Disponibilità</source>
        <translation>Verfügbarkeit</translation>
    </message>
    <message>
        <source>Indisponib.</source>
        <translation>Nicht verfügb.</translation>
    </message>
    <message>
        <source>Bisogna selezionare i movimenti dai quali generare i mandati.</source>
        <translation>Die Bewegungen, aus denen Zahlungsanweisungen erstellt werden sollen, müssen ausgewählt werden.</translation>
    </message>
    <message>
        <source>Bisogna selezionare i movimenti dai quali generare le reversali.</source>
        <translation>Die Bewegungen, aus denen Einhebungsaufträge erstellt werden sollen, müssen ausgewählt werden.</translation>
    </message>
    <message>
        <source>Non sono state generate reversali per i movimenti scelti.</source>
        <translation>Für die gewählten Bewegungen wurden keine Einhebungsaufträge erstellt.</translation>
    </message>
    <message>
        <source>Non sono stati generati mandati per i movimenti scelti.</source>
        <translation>Für die gewählten Bewegungen wurden keine Zahlungsanweisungen erstellt.</translation>
    </message>
    <message>
        <source>Reversali Generate</source>
        <translation>Erstellte Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Mandati Generati</source>
        <translation>Erstellte Zahlungsanweisungen</translation>
    </message>
    <message>
        <source>Sicuri di voler continuare?</source>
        <translation>Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Bisogna selezionare i movimenti a cui modificare l&apos;Atto</source>
        <translation>Die Bewegungen, deren Akt geändert werden soll, müssen ausgewählt werden</translation>
    </message>
    <message>
        <source>Contabilizzazione guidata per le retribuzioni.

Specificare l&apos;appartenenza e andare avanti.</source>
        <translation>Geführte Verbuchung der Gehälter.

Zugehörigkeit angeben und weitergehen.</translation>
    </message>
    <message>
        <source>Contabilizzazione guidata per le retribuzioni.
Specificare l&apos;appartenenza e l&apos;anno e andare avanti.
La scelta del gruppo non è obbligatoria.</source>
        <translation>Geführte Verbuchung der Gehälter.
Zugehörigkeit und Jahr angeben und weitergehen.
Die Wahl der Gruppe ist nicht verpflichtend.</translation>
    </message>
    <message>
        <source>Per ognuno dei movimenti selezionati verrà generata una reversale con un relativo accertamento, se non specificato</source>
        <translation>Für jede ausgewählte Bewegung wird ein Einhebungsauftrag mit einer zugehörigen Feststellung erstellt, falls nicht angegeben</translation>
    </message>
    <message>
        <source>Codice Debitore</source>
        <translation>Schuldnerkode</translation>
    </message>
    <message>
        <source>Codice Creditore</source>
        <translation>Gläubigerkode</translation>
    </message>
    <message>
        <source>Capitolo/Articolo</source>
        <translation>Kapitel/Artikel</translation>
    </message>
    <message>
        <source>Accertamento (Eser/Num)</source>
        <translation>Feststellung (Jahr/Nr.)</translation>
    </message>
    <message>
        <source>Impegno (Eser/Num)</source>
        <translation>Zweckbindung (Jahr/Nr.)</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormContiTesoreria</name>
    <message>
        <source> Dati del Conto di Tesoreria </source>
        <translation> Daten des Schatzamtskontos </translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Conto di default per l&apos;Entrata</source>
        <translation>Standardkonto für die Einnahmen</translation>
    </message>
    <message>
        <source>Conto di default per la Spesa</source>
        <translation>Standardkonto für die Ausgaben</translation>
    </message>
    <message>
        <source> Annullare l&apos;operazione in corso ?</source>
        <translation> Den laufenden Vorgang abbrechen ?</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormDecodificaCodici</name>
    <message>
        <source> Decodifica Codici </source>
        <translation> Umschlüsselung der Codes </translation>
    </message>
    <message>
        <source>Cod.Tipo Informazione</source>
        <translation>Code Informationsart</translation>
    </message>
    <message>
        <source>Cod. Interno</source>
        <translation>Interner Code</translation>
    </message>
    <message>
        <source>Cod. Esterno</source>
        <translation>Externer Code</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormDlgAttoContStip</name>
    <message>
        <source>Selezionare l&apos;Atto Esecutivo da assegnare a tutti i Movimenti scelti</source>
        <translation>Den vollstreckbaren Akt wählen, der allen gewählten Bewegungen zugewiesen wird</translation>
    </message>
    <message>
        <source>Atto Esecutivo</source>
        <translation>Vollstreckbarer Akt</translation>
    </message>
    <message>
        <source>Cancellazione atto nei movimenti selezionati</source>
        <translation>Akt in den ausgewählten Bewegungen löschen</translation>
    </message>
    <message>
        <source> Data Scadenza </source>
        <translation> Fälligkeitsdatum </translation>
    </message>
    <message>
        <source>Cancellazione data scadenza nei movimenti selezionati</source>
        <translation>Fälligkeitsdatum in den ausgewählten Bewegungen löschen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Modifica Atto</source>
        <translation>Akt ändern</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormDlgMovCassa</name>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>del </source>
        <translation>vom </translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Data </source>
        <translation>Datum </translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Operazione non consentita dai diritti dell&apos;utente.</source>
        <translation>Vorgang durch die Rechte des Benutzers nicht erlaubt.</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschung bestätigen ?</translation>
    </message>
    <message>
        <source>Dati obbligatori non inseriti o errati.</source>
        <translation>Pflichtdaten nicht eingegeben oder fehlerhaft.</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormDlgMovContab</name>
    <message>
        <source>Movimentazione da capitolo</source>
        <translation>Bewegung auf Kapitel</translation>
    </message>
    <message>
        <source>Capitolo / Articolo</source>
        <translation>Kapitel / Artikel</translation>
    </message>
    <message>
        <source>Centro di costo</source>
        <translation>Kostenstelle</translation>
    </message>
    <message>
        <source>Atto Esecutivo</source>
        <translation>Vollstreckbarer Akt</translation>
    </message>
    <message>
        <source>Cod. Gest.</source>
        <translation>Verw.-Kode</translation>
    </message>
    <message>
        <source>Data Scadenza</source>
        <translation>Fälligkeitsdatum</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Causale</source>
        <translation>Begründung</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Dati errati o incompleti</source>
        <translation>Daten falsch oder unvollständig</translation>
    </message>
    <message>
        <source>Movimento di Entrata</source>
        <translation>Einnahmebewegung</translation>
    </message>
    <message>
        <source>Movimento di Spesa</source>
        <translation>Ausgabebewegung</translation>
    </message>
    <message>
        <source>Movimentazione da accertamento</source>
        <translation>Bewegung auf Feststellung</translation>
    </message>
    <message>
        <source>Movimentazione da impegno</source>
        <translation>Bewegung auf Zweckbindung</translation>
    </message>
    <message>
        <source>Accertamento (anno, numero)</source>
        <translation>Feststellung (Jahr, Nummer)</translation>
    </message>
    <message>
        <source>Impegno (anno, numero)</source>
        <translation>Zweckbindung (Jahr, Nummer)</translation>
    </message>
    <message>
        <source>Debitore</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>Creditore</source>
        <translation>Gläubiger</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormDlgOrdinativo</name>
    <message>
        <source>Per effettuare la Certificazione è necessario che l&apos;ordinativo
selezionato sia stato ricevuto e posto in pagamento

dalla Tesoreria in data</source>
        <translation>Für die Bestätigung muss die gewählte Anordnung
vom Schatzamt empfangen und zur Zahlung angewiesen

worden sein, am</translation>
    </message>
    <message>
        <source>&amp;Conferma</source>
        <translation>&amp;Bestätigen</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Attenzione!La data di certificazione è obbligatoria</source>
        <translation>Achtung!Das Datum der Bestätigung ist Pflicht</translation>
    </message>
    <message>
        <source>CERTIFICAZIONE TESORERIA</source>
        <translation>BESTÄTIGUNG DES SCHATZAMTS</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormDlgQuietanze</name>
    <message>
        <source>Versante</source>
        <translation>Einzahler</translation>
    </message>
    <message>
        <source>Cod. Istituto</source>
        <translation>Institutscode</translation>
    </message>
    <message>
        <source>Sub. Num.</source>
        <translation>Unternr.</translation>
    </message>
    <message>
        <source>Num. Doc.</source>
        <translation>Dok.-Nr.</translation>
    </message>
    <message>
        <source>Causale</source>
        <translation>Zahlungsgrund</translation>
    </message>
    <message>
        <source>Data Valuta</source>
        <translation>Valutadatum</translation>
    </message>
    <message>
        <source>Data Import.</source>
        <translation>Importdatum</translation>
    </message>
    <message>
        <source>Data Incasso</source>
        <translation>Einhebungsdatum</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Cod. Soggetto</source>
        <translation>Subjektcode</translation>
    </message>
    <message>
        <source>Cod. Debitore</source>
        <translation>Schuldnercode</translation>
    </message>
    <message>
        <source>Debitore</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Anmerkungen</translation>
    </message>
    <message>
        <source>Selezionare la quietanza da assegnare al record del tracciato scelto</source>
        <translation>Die Quittung wählen, die dem gewählten Datensatz der Übermittlungsdatei zugeordnet wird</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Quietanza</source>
        <translation>Quittung</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Quietanza Agganciata</source>
        <translation>Verknüpfte Quittung</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormDlgSaldo</name>
    <message>
        <source>Specificare l&apos;importo del saldo di cassa </source>
        <translation>Den Betrag des Kassenbestands angeben </translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>&amp;Conferma</source>
        <translation>&amp;Bestätigen</translation>
    </message>
    <message>
        <source>&amp;Annulla</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Saldo di cassa iniziale al 01/01/</source>
        <translation>Anfänglicher Kassenbestand zum 01/01/</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormExpDist</name>
    <message>
        <source>Mandati</source>
        <translation>Zahlungsanordnungen</translation>
    </message>
    <message>
        <source>  Mandati </source>
        <translation>  Zahlungsanordnungen </translation>
    </message>
    <message>
        <source>Reversali</source>
        <translation>Einhebungsaufträge</translation>
    </message>
    <message>
        <source>  Reversali </source>
        <translation>  Einhebungsaufträge </translation>
    </message>
    <message>
        <source> Selezione </source>
        <translation> Auswahl </translation>
    </message>
    <message>
        <source>Distinte</source>
        <translation>Verzeichnisse</translation>
    </message>
    <message>
        <source> Periodo </source>
        <translation> Zeitraum </translation>
    </message>
    <message>
        <source>Dal</source>
        <translation>Vom</translation>
    </message>
    <message>
        <source>Al</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>  Distinte </source>
        <translation>  Verzeichnisse </translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Dati errati o incompleti</source>
        <translation>Fehlerhafte oder unvollständige Daten</translation>
    </message>
    <message>
        <source>Lettura delle righe del tracciato non riuscita: %1</source>
        <translation>Die Zeilen der Datei konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Il File </source>
        <translation>Die Datei </translation>
    </message>
    <message>
        <source> è esistente. Sovrascrivere? </source>
        <translation> existiert bereits. Überschreiben? </translation>
    </message>
    <message>
        <source>Esportazione completata</source>
        <translation>Export abgeschlossen</translation>
    </message>
    <message>
        <source>File dati (*.dat);;File di testo (*.txt)</source>
        <translation>Datendateien (*.dat);;Textdateien (*.txt)</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormGeneraTraccOrdinativi</name>
    <message>
        <source>Mandati </source>
        <translation>Zahlungsanweisungen </translation>
    </message>
    <message>
        <source>CALCOLA I MANDATI DA INSERIRE NEL TRACCIATO</source>
        <translation>ZAHLUNGSANWEISUNGEN FÜR DEN DATENSATZ BERECHNEN</translation>
    </message>
    <message>
        <source>Selezionare i mandati da escludere dal tracciato</source>
        <translation>Die vom Datensatz auszuschließenden Zahlungsanweisungen auswählen</translation>
    </message>
    <message>
        <source>Mandato: </source>
        <translation>Zahlungsanweisung: </translation>
    </message>
    <message>
        <source> - Data Mandato: </source>
        <translation> - Datum Zahlungsanweisung: </translation>
    </message>
    <message>
        <source>Reversali </source>
        <translation>Einhebungsanweisungen </translation>
    </message>
    <message>
        <source>CALCOLA LE REVERSALI DA INSERIRE NEL TRACCIATO</source>
        <translation>EINHEBUNGSANWEISUNGEN FÜR DEN DATENSATZ BERECHNEN</translation>
    </message>
    <message>
        <source>Selezionare le reversali da escludere dal tracciato</source>
        <translation>Die vom Datensatz auszuschließenden Einhebungsanweisungen auswählen</translation>
    </message>
    <message>
        <source>Reversale: </source>
        <translation>Einhebungsanweisung: </translation>
    </message>
    <message>
        <source> - Data Reversale: </source>
        <translation> - Datum Einhebungsanweisung: </translation>
    </message>
    <message>
        <source>Emissione</source>
        <translation>Ausstellung</translation>
    </message>
    <message>
        <source>Annullo</source>
        <translation>Annullierung</translation>
    </message>
    <message>
        <source>Sostituzione</source>
        <translation>Ersetzung</translation>
    </message>
    <message>
        <source>Var altri dati</source>
        <translation>Änd. sonstige Daten</translation>
    </message>
    <message>
        <source>Var dati finanz</source>
        <translation>Änd. Finanzdaten</translation>
    </message>
    <message>
        <source>Variazione</source>
        <translation>Änderung</translation>
    </message>
    <message>
        <source>Generazione Tracciati Ordinativi</source>
        <translation>Erstellung der Datensätze der Anweisungen</translation>
    </message>
    <message>
        <source>Path di rete per i tracciati inesistente.</source>
        <translation>Der Netzwerkpfad für die Datensätze existiert nicht.</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Distinte</source>
        <translation>Listen</translation>
    </message>
    <message>
        <source>Da Num.</source>
        <translation>Von Nr.</translation>
    </message>
    <message>
        <source>A  Num.</source>
        <translation>Bis  Nr.</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Tipologia Tracciato</source>
        <translation>Art des Datensatzes</translation>
    </message>
    <message>
        <source>Informazioni al tesoriere</source>
        <translation>Mitteilungen an den Schatzmeister</translation>
    </message>
    <message>
        <source>GENERA TRACCIATO</source>
        <translation>DATENSATZ ERSTELLEN</translation>
    </message>
    <message>
        <source>ANNULLA CALCOLO</source>
        <translation>BERECHNUNG VERWERFEN</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Attenzione!Dati obbligatori non avvalorati.</source>
        <translation>Achtung! Pflichtangaben fehlen.</translation>
    </message>
    <message>
        <source> - Oggetto: </source>
        <translation> - Gegenstand: </translation>
    </message>
    <message>
        <source>Generazione  Tracciato</source>
        <translation>Erstellung  Datensatz</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormGestMovCassa</name>
    <message>
        <source>Gestione</source>
        <translation>Verwaltung</translation>
    </message>
    <message>
        <source>Elaborazione in corso ...</source>
        <translation>Verarbeitung läuft ...</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Esegui Inserimento</source>
        <translation>Erfassung ausführen</translation>
    </message>
    <message>
        <source>Esegui Cancellazione</source>
        <translation>Löschung ausführen</translation>
    </message>
    <message>
        <source>Visualizza tutti</source>
        <translation>Alle anzeigen</translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>&quot;Tasto destro&quot; del mouse per esportare i dati della griglia</source>
        <translation>&quot;Rechte Maustaste&quot;, um die Daten der Tabelle zu exportieren</translation>
    </message>
    <message>
        <source>Html</source>
        <translation>Html</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Operazione non consentita dai diritti dell&apos;utente.</source>
        <translation>Vorgang durch die Rechte des Benutzers nicht erlaubt.</translation>
    </message>
    <message>
        <source>Elaborazione In Corso</source>
        <translation>Verarbeitung läuft</translation>
    </message>
    <message>
        <source>Esercizio : </source>
        <translation>Haushaltsjahr : </translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormImportFile</name>
    <message>
        <source>Tracciati Quietanze</source>
        <translation>Übermittlungsdateien Quittungen</translation>
    </message>
    <message>
        <source>Tracciati Retribuzione</source>
        <translation>Übermittlungsdateien Löhne</translation>
    </message>
    <message>
        <source>Tracciati Freccia</source>
        <translation>Übermittlungsdateien Freccia</translation>
    </message>
    <message>
        <source>Tracciati Conto del patrimonio</source>
        <translation>Übermittlungsdateien Vermögensrechnung</translation>
    </message>
    <message>
        <source>Tipo di importazione non previsto: %1</source>
        <translation>Unbekannte Importart: %1</translation>
    </message>
    <message>
        <source>Nome File</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Scegli il file</source>
        <translation>Datei wählen</translation>
    </message>
    <message>
        <source>Sovrascrivi dati</source>
        <translation>Daten überschreiben</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Si</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Importa</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Imported Files (*.dat);;Text Files (*.txt);;All Files (*)</source>
        <translation>Importdateien (*.dat);;Textdateien (*.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Righe lette: %1</source>
        <translation>Gelesene Zeilen: %1</translation>
    </message>
    <message>
        <source>Dati obbligatori non inseriti o errati.</source>
        <translation>Pflichtangaben fehlen oder sind falsch.</translation>
    </message>
    <message>
        <source>Righe caricate: %1 di %2</source>
        <translation>Geladene Zeilen: %1 von %2</translation>
    </message>
    <message>
        <source>Importazione terminata</source>
        <translation>Import abgeschlossen</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormLeggenda</name>
    <message>
        <source>MOVIMENTI DA CONTABILIZZARE</source>
        <translation>ZU VERBUCHENDE BEWEGUNGEN</translation>
    </message>
    <message>
        <source>Movimenti per quali si possono
generare dei mandati o reversali.</source>
        <translation>Bewegungen, für die Zahlungs- oder
Inkassoanweisungen erstellt werden können.</translation>
    </message>
    <message>
        <source>MOVIMENTI CONTABILIZZATI</source>
        <translation>VERBUCHTE BEWEGUNGEN</translation>
    </message>
    <message>
        <source>Movimenti per quali sono già
stati generati dei mandati o
reversali.</source>
        <translation>Bewegungen, für die bereits
Zahlungs- oder Inkasso-
anweisungen erstellt wurden.</translation>
    </message>
    <message>
        <source>MOVIMENTI INCONGRUI</source>
        <translation>UNSTIMMIGE BEWEGUNGEN</translation>
    </message>
    <message>
        <source>Movimenti con informazioni
incongrue.</source>
        <translation>Bewegungen mit
unstimmigen Angaben.</translation>
    </message>
    <message>
        <source>MOVIMENTI NEGATIVI</source>
        <translation>NEGATIVE BEWEGUNGEN</translation>
    </message>
    <message>
        <source>Movimenti con importi negativi.</source>
        <translation>Bewegungen mit negativen Beträgen.</translation>
    </message>
    <message>
        <source>MOVIMENTI NON COLLEGATI</source>
        <translation>NICHT VERKNÜPFTE BEWEGUNGEN</translation>
    </message>
    <message>
        <source>Movimenti che non sono stati
associati al capitolo scelto.</source>
        <translation>Bewegungen, die dem gewählten
Kapitel nicht zugeordnet wurden.</translation>
    </message>
    <message>
        <source>Leggenda</source>
        <translation>Legende</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>ABC...</source>
        <translation>ABC...</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormLinkDromal</name>
    <message>
        <source>Collegamento</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Gestione Personale</source>
        <translation>Personalverwaltung</translation>
    </message>
    <message>
        <source> Servizio </source>
        <translation> Dienst </translation>
    </message>
    <message>
        <source> Utente </source>
        <translation> Benutzer </translation>
    </message>
    <message>
        <source> Password </source>
        <translation> Passwort </translation>
    </message>
    <message>
        <source>Esegui</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Crea il collegamento con DROMAL</source>
        <translation>Verbindung mit DROMAL herstellen</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Nessuna sorgente del personale è configurata (opzione APPLPERSONALE).</source>
        <translation>Keine Personalquelle ist eingerichtet (Option APPLPERSONALE).</translation>
    </message>
    <message>
        <source>I campi obbligatori non avvalorati</source>
        <translation>Die Pflichtfelder sind nicht ausgefüllt</translation>
    </message>
    <message>
        <source>Il collegamento è già presente. 
<byte value="xd"/>Sicuri di volerlo sostituire?</source>
        <translation>Die Verbindung ist bereits vorhanden. 
<byte value="xd"/>Wirklich ersetzen?</translation>
    </message>
    <message>
        <source>Impossibile conservare la password nell&apos;archivio protetto del programma.</source>
        <translation>Das Passwort kann nicht im geschützten Speicher des Programms abgelegt werden.</translation>
    </message>
    <message>
        <source>Il collegamento è stato creato correttamente</source>
        <translation>Die Verbindung wurde korrekt hergestellt</translation>
    </message>
    <message>
        <source>Collegamenti</source>
        <translation>Verbindungen</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>ATTENZIONE!
LE SEGUENTI OPERAZIONI DEVONO ESSERE ESEGUITE CON L&apos;AIUTO DELL&apos;ASSISTENZA</source>
        <translation>ACHTUNG!
DIE FOLGENDEN SCHRITTE MÜSSEN MIT HILFE DES KUNDENDIENSTES AUSGEFÜHRT WERDEN</translation>
    </message>
    <message>
        <source>Prima di creare il collegamento alla gestione del personale bisogna eseguire le seguenti operazioni:</source>
        <translation>Vor dem Herstellen der Verbindung zur Personalverwaltung sind folgende Schritte auszuführen:</translation>
    </message>
    <message>
        <source>1. Sul server del database di CORVAN creare lo schema della gestione del personale</source>
        <translation>1. Auf dem Datenbankserver von CORVAN das Schema der Personalverwaltung anlegen</translation>
    </message>
    <message>
        <source>2. Indicare qui il servizio e l&apos;utente (lo schema) della gestione del personale</source>
        <translation>2. Hier den Dienst und den Benutzer (das Schema) der Personalverwaltung angeben</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormSitFinanz</name>
    <message>
        <source>Situazione Finanziaria alla data </source>
        <translation>Finanzlage zum </translation>
    </message>
    <message>
        <source>Non è stata specificata la data di lavoro</source>
        <translation>Das Arbeitsdatum wurde nicht angegeben</translation>
    </message>
    <message>
        <source>Modifica </source>
        <translation>Ändern </translation>
    </message>
    <message>
        <source>Mandato/Reversato</source>
        <translation>Angeordnet</translation>
    </message>
    <message>
        <source>Pagato/Riscosso</source>
        <translation>Bezahlt/Eingehoben</translation>
    </message>
    <message>
        <source>Uscita</source>
        <translation>Ausgaben</translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahmen</translation>
    </message>
    <message>
        <source>Fondo di cassa</source>
        <translation>Kassenfonds</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Saldo di cassa iniziale al 01/01/</source>
        <translation>Anfänglicher Kassenbestand zum 01/01/</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormStampaElencoIncPag</name>
    <message>
        <source> Reversali </source>
        <translation> Einhebungsaufträge </translation>
    </message>
    <message>
        <source> Data Incassi </source>
        <translation> Datum der Einhebungen </translation>
    </message>
    <message>
        <source>Non ci sono reversali incassate per questo esercizio</source>
        <translation>Es gibt keine eingehobenen Einhebungsaufträge für dieses Haushaltsjahr</translation>
    </message>
    <message>
        <source> Mandati </source>
        <translation> Zahlungsanordnungen </translation>
    </message>
    <message>
        <source> Data Pagamenti </source>
        <translation> Datum der Zahlungen </translation>
    </message>
    <message>
        <source>Non ci sono mandati di pagamento per questo esercizio</source>
        <translation>Es gibt keine Zahlungsanordnungen für dieses Haushaltsjahr</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Menù Gestione</source>
        <translation>Verwaltungsmenü</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Campi obbligatori non inseriti o errati</source>
        <translation>Pflichtfelder nicht eingegeben oder fehlerhaft</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormStampaRevMand</name>
    <message>
        <source>I&amp;nformazioni</source>
        <translation>I&amp;nformationen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&lt; &amp;Indietro</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Avanti &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
    <message>
        <source>Scegliere la prima opzione nel caso di Prima Stampa, la seconda per le successive.</source>
        <translation>Die erste Option für den ersten Druck wählen, die zweite für die folgenden.</translation>
    </message>
    <message>
        <source> Scelta </source>
        <translation> Auswahl </translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Druck</translation>
    </message>
    <message>
        <source>Ristampa</source>
        <translation>Nachdruck</translation>
    </message>
    <message>
        <source>Menù Gestione</source>
        <translation>Verwaltungsmenü</translation>
    </message>
    <message>
        <source>Funzioni Speciali</source>
        <translation>Sonderfunktionen</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Annulla Stampa</source>
        <translation>Druck annullieren</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Utente</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Gruppi</source>
        <translation>Gruppen</translation>
    </message>
    <message>
        <source>Nessun filtro</source>
        <translation>Kein Filter</translation>
    </message>
    <message>
        <source> Opzioni di stampa  </source>
        <translation> Druckoptionen  </translation>
    </message>
    <message>
        <source>N° copie :</source>
        <translation>Anzahl Kopien :</translation>
    </message>
    <message>
        <source>Apponi &quot;COPIA&quot; sul documento</source>
        <translation>&quot;KOPIE&quot; auf das Dokument setzen</translation>
    </message>
    <message>
        <source>Stampa su file PDF</source>
        <translation>In PDF-Datei drucken</translation>
    </message>
    <message>
        <source>Italiano/Tedesco</source>
        <translation>Italienisch/Deutsch</translation>
    </message>
    <message>
        <source>Tedesco/Italiano</source>
        <translation>Deutsch/Italienisch</translation>
    </message>
    <message>
        <source>Modifica Report</source>
        <translation>Bericht ändern</translation>
    </message>
    <message>
        <source>Stampa Personalizzata</source>
        <translation>Angepasster Druck</translation>
    </message>
    <message>
        <source>Stampa Reversali d&apos;Incasso</source>
        <translation>Druck der Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Stampa Mandati</source>
        <translation>Druck der Zahlungsanordnungen</translation>
    </message>
    <message>
        <source>Reversali non presenti.</source>
        <translation>Keine Einhebungsaufträge vorhanden.</translation>
    </message>
    <message>
        <source>Mandati non presenti.</source>
        <translation>Keine Zahlungsanordnungen vorhanden.</translation>
    </message>
    <message>
        <source>Non sono stati inseriti tutti i valori per il calcolo.</source>
        <translation>Es wurden nicht alle Werte für die Berechnung eingegeben.</translation>
    </message>
    <message>
        <source>Le reversali richieste non sono state ancora stampate</source>
        <translation>Die angeforderten Einhebungsaufträge wurden noch nicht gedruckt</translation>
    </message>
    <message>
        <source>Le reversali richieste non possono essere stampate</source>
        <translation>Die angeforderten Einhebungsaufträge können nicht gedruckt werden</translation>
    </message>
    <message>
        <source>I mandati richiesti non sono stati ancora stampati</source>
        <translation>Die angeforderten Zahlungsanordnungen wurden noch nicht gedruckt</translation>
    </message>
    <message>
        <source>I mandati richiesti non possono essere stampati</source>
        <translation>Die angeforderten Zahlungsanordnungen können nicht gedruckt werden</translation>
    </message>
    <message>
        <source>Confermi la stampa?</source>
        <translation>Druck bestätigen?</translation>
    </message>
    <message>
        <source>Saranno annullate le stampe dell&apos;intervallo selezionato. Sicuri di volere proseguire?</source>
        <translation>Die Drucke des gewählten Bereichs werden annulliert. Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>La reversale non è stata stampata.</source>
        <translation>Der Einhebungsauftrag wurde nicht gedruckt.</translation>
    </message>
    <message>
        <source>Il mandato non è stato stampato.</source>
        <translation>Die Zahlungsanordnung wurde nicht gedruckt.</translation>
    </message>
    <message>
        <source>Annullamento Stampa Reversale terminata correttamente.</source>
        <translation>Druckstornierung des Einhebungsauftrags erfolgreich beendet.</translation>
    </message>
    <message>
        <source>Annullamento Stampa Mandato terminata correttamente.</source>
        <translation>Druckstornierung der Zahlungsanordnung erfolgreich beendet.</translation>
    </message>
    <message>
        <source>Annullamento Stampa Reversale non eseguita.</source>
        <translation>Druckstornierung des Einhebungsauftrags nicht ausgeführt.</translation>
    </message>
    <message>
        <source>Annullamento Stampa Mandato non eseguita.</source>
        <translation>Druckstornierung der Zahlungsanordnung nicht ausgeführt.</translation>
    </message>
    <message>
        <source>Autocomposizione Ristampa </source>
        <translation>Assistent Nachdruck </translation>
    </message>
    <message>
        <source>Autocomposizione Stampa </source>
        <translation>Assistent Druck </translation>
    </message>
    <message>
        <source>Reversali d&apos;Incasso Passo - </source>
        <translation>Einhebungsaufträge Schritt - </translation>
    </message>
    <message>
        <source>Mandati Passo - </source>
        <translation>Zahlungsanordnungen Schritt - </translation>
    </message>
    <message>
        <source>Calcola le reversali che verranno stampate</source>
        <translation>Die zu druckenden Einhebungsaufträge berechnen</translation>
    </message>
    <message>
        <source>Calcola i mandati che verranno stampati</source>
        <translation>Die zu druckenden Zahlungsanordnungen berechnen</translation>
    </message>
    <message>
        <source>Selezionare le reversali da escludere dalla stampa</source>
        <translation>Die vom Druck auszuschließenden Einhebungsaufträge auswählen</translation>
    </message>
    <message>
        <source>Selezionare i mandati da escludere dalla stampa</source>
        <translation>Die vom Druck auszuschließenden Zahlungsanordnungen auswählen</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>Reversale: </source>
        <translation>Einhebungsauftrag: </translation>
    </message>
    <message>
        <source>Mandato: </source>
        <translation>Zahlungsanordnung: </translation>
    </message>
    <message>
        <source> - Imp.Lordo €: </source>
        <translation> - Bruttobetrag €: </translation>
    </message>
    <message>
        <source> - Oggetto: </source>
        <translation> - Gegenstand: </translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Impossibile scrivere il file %1: %2</source>
        <translation>Die Datei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Impossibile copiare il modello di stampa in %1.</source>
        <translation>Die Druckvorlage kann nicht nach %1 kopiert werden.</translation>
    </message>
    <message>
        <source>Impossibile aprire il modello di stampa %1.</source>
        <translation>Die Druckvorlage %1 kann nicht geöffnet werden.</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormStampaRiepTracFreccia</name>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Tracciato da</source>
        <translation>Datei von</translation>
    </message>
    <message>
        <source>a</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>Data Valuta Accredito</source>
        <translation>Valutadatum der Gutschrift</translation>
    </message>
    <message>
        <source>Dal</source>
        <translation>Vom</translation>
    </message>
    <message>
        <source>Al</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Contabilizzate</source>
        <translation>Verbuchte</translation>
    </message>
    <message>
        <source>Non Contabilizzate</source>
        <translation>Nicht verbuchte</translation>
    </message>
    <message>
        <source>Incongruenti</source>
        <translation>Widersprüchliche</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Preparazione della stampa non riuscita.</source>
        <translation>Vorbereitung des Drucks fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Dati obbligatori non inseriti o errati</source>
        <translation>Pflichtangaben fehlen oder sind falsch</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormStampaSitFinanz</name>
    <message>
        <source>Modifica Report</source>
        <translation>Bericht ändern</translation>
    </message>
    <message>
        <source>Stampa Personalizzata</source>
        <translation>Angepasster Druck</translation>
    </message>
    <message>
        <source> Tipo di stampa </source>
        <translation> Druckart </translation>
    </message>
    <message>
        <source>Menù Gestione</source>
        <translation>Verwaltungsmenü</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Stampa situazione finanziaria</source>
        <translation>Druck der Finanzlage</translation>
    </message>
    <message>
        <source>Dettagliata per titoli</source>
        <translation>Nach Titeln aufgeschlüsselt</translation>
    </message>
    <message>
        <source>Totali</source>
        <translation>Summen</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormTipiPagOrdinativi</name>
    <message>
        <source> Tipo Pagamento Ordinativi </source>
        <translation> Zahlungsart der Zahlungsanweisungen </translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormTipiPagTesoreria</name>
    <message>
        <source> Tipo Pagamento Tesoreria </source>
        <translation> Zahlungsart des Schatzamts </translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Tipo Pagamento</source>
        <translation>Zahlungsart</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormTipiRiscossione</name>
    <message>
        <source> Tipo Riscossione </source>
        <translation> Inkassoart </translation>
    </message>
    <message>
        <source>Cod.Tipo Riscossione</source>
        <translation>Code Inkassoart</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormTracPagInc</name>
    <message>
        <source>Tracciati di ritorno Pagamenti/Incassi</source>
        <translation>Rückmeldedateien Zahlungen/Inkassi</translation>
    </message>
    <message>
        <source>File da importare</source>
        <translation>Zu importierende Datei</translation>
    </message>
    <message>
        <source>Scegli il file</source>
        <translation>Datei wählen</translation>
    </message>
    <message>
        <source>Importa</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Contabilizza</source>
        <translation>Verbuchen</translation>
    </message>
    <message>
        <source>Annulla Importazione</source>
        <translation>Import rückgängig machen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Html</source>
        <translation>Html</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Movimenti contabilizzati</source>
        <translation>Verbuchte Bewegungen</translation>
    </message>
    <message>
        <source>Movimenti non contabilizzati in automatico</source>
        <translation>Nicht automatisch verbuchte Bewegungen</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Attenzione. Bisogna specificare il nome del file di importazione</source>
        <translation>Achtung. Der Name der zu importierenden Datei muss angegeben werden</translation>
    </message>
    <message>
        <source>Righe caricate: %1 di %2</source>
        <translation>Geladene Zeilen: %1 von %2</translation>
    </message>
    <message>
        <source>La riga %1 del file non è stata caricata: il file non può essere contabilizzato. Annullare l&apos;importazione, correggere il file e importarlo di nuovo.</source>
        <translation>Die Zeile %1 der Datei wurde nicht geladen: die Datei kann nicht verbucht werden. Den Import rückgängig machen, die Datei berichtigen und erneut importieren.</translation>
    </message>
    <message>
        <source>Tracciati di ritorno Pag./Inc.</source>
        <translation>Rückmeldedateien Zahl./Ink.</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormTracciatiBil</name>
    <message>
        <source>Generazione tracciati di bilancio</source>
        <translation>Erstellung der Haushaltsdatensätze</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source> Parte del bilancio </source>
        <translation> Haushaltsteil </translation>
    </message>
    <message>
        <source>Competenza</source>
        <translation>Kompetenz</translation>
    </message>
    <message>
        <source>Residuo</source>
        <translation>Rückstand</translation>
    </message>
    <message>
        <source>Entrambi</source>
        <translation>Beide</translation>
    </message>
    <message>
        <source>Cartella</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Trasmissione Voci Bilancio Entrata/Spesa</source>
        <translation>Übermittlung der Haushaltsposten Einnahmen/Ausgaben</translation>
    </message>
    <message>
        <source>Trasm. Importi Bilancio Entrata/Spesa</source>
        <translation>Überm. der Haushaltsbeträge Einnahmen/Ausgaben</translation>
    </message>
    <message>
        <source>Esegui</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Selezionare almeno un tipo di tracciato</source>
        <translation>Mindestens eine Art von Datensatz auswählen</translation>
    </message>
    <message>
        <source>Elaborazione </source>
        <translation>Verarbeitung </translation>
    </message>
    <message>
        <source>Voci </source>
        <translation>Posten </translation>
    </message>
    <message>
        <source>Importi</source>
        <translation>Beträge</translation>
    </message>
    <message>
        <source> Terminata</source>
        <translation> abgeschlossen</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormTracciatiFinPub</name>
    <message>
        <source>Tracciati Finanza Pubblica</source>
        <translation>Datensätze öffentliche Finanzen</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source> Tipo tracciato </source>
        <translation> Art des Datensatzes </translation>
    </message>
    <message>
        <source>Bilancio di previsione annuale/pluriennale</source>
        <translation>Jahres-/Mehrjahreshaushaltsvoranschlag</translation>
    </message>
    <message>
        <source>Verbale di chiusura</source>
        <translation>Abschlussprotokoll</translation>
    </message>
    <message>
        <source>Conto del bilancio</source>
        <translation>Haushaltsrechnung</translation>
    </message>
    <message>
        <source>Data di Riferimento Contabile</source>
        <translation>Buchhalterisches Bezugsdatum</translation>
    </message>
    <message>
        <source>Cartella</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Esegui</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Elaborazione Terminata</source>
        <translation>Verarbeitung abgeschlossen</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormTracciatiFreccia</name>
    <message>
        <source>Visualizza</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Cancella Tracciato</source>
        <translation>Datei löschen</translation>
    </message>
    <message>
        <source>Contabilizzazione manuale</source>
        <translation>Manuelle Verbuchung</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Funzioni Speciali</source>
        <translation>Sonderfunktionen</translation>
    </message>
    <message>
        <source>Annulla Contabilizzazione</source>
        <translation>Verbuchung aufheben</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Da :</source>
        <translation>Von :</translation>
    </message>
    <message>
        <source>a :</source>
        <translation>bis :</translation>
    </message>
    <message>
        <source>Data Valuta Accredito dal</source>
        <translation>Valutadatum der Gutschrift vom</translation>
    </message>
    <message>
        <source>al</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Quietanza Collegata</source>
        <translation>Verknüpfte Quittung</translation>
    </message>
    <message>
        <source>Filtra per</source>
        <translation>Filtern nach</translation>
    </message>
    <message>
        <source>Escludi i contabilizzati</source>
        <translation>Verbuchte ausschließen</translation>
    </message>
    <message>
        <source>Applica</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Fattura n°</source>
        <translation>Rechnung Nr.</translation>
    </message>
    <message>
        <source>Tracciato n° %1 del %2 - File %3 del %4 - Bollettini incassati %5 - Causale %6 - Valuta %7 - Conto %8 - Accreditato %9 - Totale %10</source>
        <translation>Datei Nr. %1 vom %2 - Datei %3 vom %4 - Eingehobene Scheine %5 - Zahlungsgrund %6 - Valuta %7 - Konto %8 - Gutgeschrieben %9 - Summe %10</translation>
    </message>
    <message>
        <source>Nessuna quietanza collegata</source>
        <translation>Keine verknüpfte Quittung</translation>
    </message>
    <message>
        <source>N° %1 - %2 - Incassata il %3 (%4) - Importo %5</source>
        <translation>Nr. %1 - %2 - Eingehoben am %3 (%4) - Betrag %5</translation>
    </message>
    <message>
        <source>ATTENZIONE! Questa operazione comporta la cancellazzione dell&apos;intero tracciato selezionato. Procedere ugualmente ?</source>
        <translation>ACHTUNG! Dieser Vorgang löscht die gesamte gewählte Übermittlungsdatei. Trotzdem fortfahren ?</translation>
    </message>
    <message>
        <source>Esercizio </source>
        <translation>Haushaltsjahr </translation>
    </message>
    <message>
        <source> - Progressivo n° </source>
        <translation> - Laufende Nr. </translation>
    </message>
    <message>
        <source> - Importo </source>
        <translation> - Betrag </translation>
    </message>
    <message>
        <source> - Pagata il  </source>
        <translation> - Bezahlt am  </translation>
    </message>
    <message>
        <source> (Fatt.n° </source>
        <translation> (Rechn.Nr. </translation>
    </message>
    <message>
        <source>- Prot n° </source>
        <translation>- Prot. Nr. </translation>
    </message>
    <message>
        <source> del </source>
        <translation> vom </translation>
    </message>
    <message>
        <source> - Accertamento n° </source>
        <translation> - Feststellung Nr. </translation>
    </message>
    <message>
        <source> - Reversale n° </source>
        <translation> - Einhebungsauftrag Nr. </translation>
    </message>
    <message>
        <source>Fatture</source>
        <translation>Rechnungen</translation>
    </message>
    <message>
        <source>Esercizio %1 - Protocollo %2 del %3 - Importo %4
%5
%6 %7 %8
P.IVA %9 - Cod. Fiscale %10</source>
        <translation>Haushaltsjahr %1 - Protokoll %2 vom %3 - Betrag %4
%5
%6 %7 %8
MwSt.-Nr. %9 - Steuernummer %10</translation>
    </message>
    <message>
        <source>Accertamenti</source>
        <translation>Feststellungen</translation>
    </message>
    <message>
        <source>Reversali</source>
        <translation>Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Si sta per procedere alla contabilizzazione manuale per il dettaglio selezionato.Procedere ?</source>
        <translation>Das gewählte Detail wird manuell verbucht. Fortfahren ?</translation>
    </message>
    <message>
        <source>Si sta per procedere all&apos;annullamento della contabilizzazione manuale per il dettaglio selezionato.Procedere ?</source>
        <translation>Die manuelle Verbuchung des gewählten Details wird aufgehoben. Fortfahren ?</translation>
    </message>
    <message>
        <source>Ricerche</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormTracciatiOrdinativoInf</name>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Tracciati</source>
        <translation>Datensätze</translation>
    </message>
    <message>
        <source>Menù Gestione</source>
        <translation>Verwaltungsmenü</translation>
    </message>
    <message>
        <source>Genera Tracciato</source>
        <translation>Datensatz erstellen</translation>
    </message>
    <message>
        <source>Certificazione Tesoreria</source>
        <translation>Bestätigung des Schatzamts</translation>
    </message>
    <message>
        <source>Sincronizzazione PARVENDA</source>
        <translation>Synchronisierung PARVENDA</translation>
    </message>
    <message>
        <source>Funzioni Speciali</source>
        <translation>Sonderfunktionen</translation>
    </message>
    <message>
        <source>Annulla Certificazione Tesoreria</source>
        <translation>Bestätigung des Schatzamts aufheben</translation>
    </message>
    <message>
        <source>RI-Genera Tracciato</source>
        <translation>Datensatz NEU erstellen</translation>
    </message>
    <message>
        <source>Cancella Ultimo Tracciato</source>
        <translation>Letzten Datensatz löschen</translation>
    </message>
    <message>
        <source>Ricerca</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Tracciato N°</source>
        <translation>Datensatz Nr.</translation>
    </message>
    <message>
        <source>Data Generazione</source>
        <translation>Erstellungsdatum</translation>
    </message>
    <message>
        <source>Certificazione</source>
        <translation>Bestätigung</translation>
    </message>
    <message>
        <source>Nome File</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Nascondi i dettagli</source>
        <translation>Details ausblenden</translation>
    </message>
    <message>
        <source>Da Numero</source>
        <translation>Von Nummer</translation>
    </message>
    <message>
        <source>A Numero</source>
        <translation>Bis Nummer</translation>
    </message>
    <message>
        <source>Visualizzazione Dettagliata</source>
        <translation>Detailansicht</translation>
    </message>
    <message>
        <source>Operazione non consentita dai diritti dell&apos;utente.</source>
        <translation>Die Rechte des Benutzers erlauben diesen Vorgang nicht.</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
    <message>
        <source>Non ci sono tracciati da certificare</source>
        <translation>Es gibt keine zu bestätigenden Datensätze</translation>
    </message>
    <message>
        <source>Attenzione! Si sta per annullare la certificazione della tesoreria per il tracciato N°</source>
        <translation>Achtung! Die Bestätigung des Schatzamts wird aufgehoben für den Datensatz Nr.</translation>
    </message>
    <message>
        <source> Siete sicuri di voler continuare? </source>
        <translation> Wollen Sie wirklich fortfahren? </translation>
    </message>
    <message>
        <source>Non ci sono tracciati da rigenerare</source>
        <translation>Es gibt keine neu zu erstellenden Datensätze</translation>
    </message>
    <message>
        <source>ATTENZIONE! Questa operazione comporta la rigerazione e sostituzione del tracciato selezionato . Procedere ugualmente ?</source>
        <translation>ACHTUNG! Dieser Vorgang erstellt den gewählten Datensatz neu und ersetzt ihn . Trotzdem fortfahren ?</translation>
    </message>
    <message>
        <source>La sincronizzazione che si vuole effettuare andrà ad aggiornare sia i movimenti di entrata che di spesa.</source>
        <translation>Die gewünschte Synchronisierung aktualisiert sowohl die Einnahmen- als auch die Ausgabenbewegungen.</translation>
    </message>
    <message>
        <source> Sicuri di voler continuare? </source>
        <translation> Wirklich fortfahren? </translation>
    </message>
    <message>
        <source>Mostra i dettagli</source>
        <translation>Details anzeigen</translation>
    </message>
    <message>
        <source>Visualizza Griglia</source>
        <translation>Tabelle anzeigen</translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>In Attesa</source>
        <translation>Wartend</translation>
    </message>
    <message>
        <source>Errati</source>
        <translation>Fehlerhaft</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source>Mandati</source>
        <translation>Zahlungsanordnungen</translation>
    </message>
    <message>
        <source>Mandato n° </source>
        <translation>Zahlungsanordnung Nr. </translation>
    </message>
    <message>
        <source>Pagati</source>
        <translation>Bezahlt</translation>
    </message>
    <message>
        <source>Reversali</source>
        <translation>Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Reversale n° </source>
        <translation>Einhebungsauftrag Nr. </translation>
    </message>
    <message>
        <source>Incassati</source>
        <translation>Eingehoben</translation>
    </message>
    <message>
        <source>Emessi</source>
        <translation>Ausgestellt</translation>
    </message>
    <message>
        <source>Variati</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Annullati</source>
        <translation>Annulliert</translation>
    </message>
    <message>
        <source>Sostituiti</source>
        <translation>Ersetzt</translation>
    </message>
    <message>
        <source>Certificati Tesoreria</source>
        <translation>Vom Schatzamt bestätigt</translation>
    </message>
    <message>
        <source>Capitolo</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Articolo</source>
        <translation>Artikel</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>N° Distinta</source>
        <translation>Liste Nr.</translation>
    </message>
    <message>
        <source>Data Distinta</source>
        <translation>Datum Liste</translation>
    </message>
    <message>
        <source>Data Ordinativo</source>
        <translation>Datum der Anordnung</translation>
    </message>
    <message>
        <source>Data Annullo</source>
        <translation>Annullierungsdatum</translation>
    </message>
    <message>
        <source>Data Stampa</source>
        <translation>Druckdatum</translation>
    </message>
    <message>
        <source>Data Scadenza</source>
        <translation>Fälligkeitsdatum</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Codice Gestionale</source>
        <translation>Verwaltungscode</translation>
    </message>
    <message>
        <source>Codice Voce</source>
        <translation>Postencode</translation>
    </message>
    <message>
        <source>Tipologia Tracciato</source>
        <translation>Art des Datensatzes</translation>
    </message>
    <message>
        <source>Sostituisce il N°</source>
        <translation>Ersetzt Nr.</translation>
    </message>
    <message>
        <source>Data Sostituito</source>
        <translation>Datum ersetzte Anordnung</translation>
    </message>
    <message>
        <source>Importo Sostituito</source>
        <translation>Betrag ersetzte Anordnung</translation>
    </message>
    <message>
        <source>Oggetto Sostituito</source>
        <translation>Gegenstand ersetzte Anordnung</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TFormTracciatiVar</name>
    <message>
        <source>File di testo (*.txt);;File dati (*.dat)</source>
        <translation>Textdateien (*.txt);;Datendateien (*.dat)</translation>
    </message>
    <message>
        <source>Tracciati per le Variazioni di Bilancio.</source>
        <translation>Datensätze der Haushaltsänderungen.</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Non sono presenti Variazioni di Bilancio.</source>
        <translation>Es sind keine Haushaltsänderungen vorhanden.</translation>
    </message>
    <message>
        <source>Dati errati o incompleti</source>
        <translation>Fehlerhafte oder unvollständige Daten</translation>
    </message>
    <message>
        <source>Esportazione completata</source>
        <translation>Export abgeschlossen</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TOrderPrintCancelDialog</name>
    <message>
        <source>Annullamento Stampa</source>
        <translation>Druckstornierung</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Inserire il numero iniziale e quello finale.</source>
        <translation>Anfangs- und Endnummer eingeben.</translation>
    </message>
    <message>
        <source>Il numero iniziale non può superare quello finale.</source>
        <translation>Die Anfangsnummer darf die Endnummer nicht übersteigen.</translation>
    </message>
    <message>
        <source>Gestione Annullamento Stampa Mandato</source>
        <translation>Verwaltung der Druckstornierung von Zahlungsanordnungen</translation>
    </message>
    <message>
        <source>Mandato singolo</source>
        <translation>Einzelne Zahlungsanordnung</translation>
    </message>
    <message>
        <source>Gruppo Mandati</source>
        <translation>Gruppe von Zahlungsanordnungen</translation>
    </message>
    <message>
        <source>Mandati</source>
        <translation>Zahlungsanordnungen</translation>
    </message>
    <message>
        <source>Il mandato non è stato stampato.</source>
        <translation>Die Zahlungsanordnung wurde nicht gedruckt.</translation>
    </message>
    <message>
        <source>Il mandato n. %1 non esiste nell&apos;esercizio %2.</source>
        <translation>Die Zahlungsanordnung Nr. %1 gibt es im Haushaltsjahr %2 nicht.</translation>
    </message>
    <message>
        <source>Annullamento Stampa Mandato terminata correttamente.</source>
        <translation>Druckstornierung der Zahlungsanordnung erfolgreich beendet.</translation>
    </message>
    <message>
        <source>Annullamento Stampa Mandato non eseguita.</source>
        <translation>Druckstornierung der Zahlungsanordnung nicht ausgeführt.</translation>
    </message>
    <message>
        <source>Gestione Annullamento Stampa Reversale</source>
        <translation>Verwaltung der Druckstornierung von Einhebungsaufträgen</translation>
    </message>
    <message>
        <source>Reversale singola</source>
        <translation>Einzelner Einhebungsauftrag</translation>
    </message>
    <message>
        <source>Gruppo Reversali</source>
        <translation>Gruppe von Einhebungsaufträgen</translation>
    </message>
    <message>
        <source>Reversali</source>
        <translation>Einhebungsaufträge</translation>
    </message>
    <message>
        <source>La reversale non è stata stampata.</source>
        <translation>Der Einhebungsauftrag wurde nicht gedruckt.</translation>
    </message>
    <message>
        <source>La reversale n. %1 non esiste nell&apos;esercizio %2.</source>
        <translation>Den Einhebungsauftrag Nr. %1 gibt es im Haushaltsjahr %2 nicht.</translation>
    </message>
    <message>
        <source>Annullamento Stampa Reversale terminata correttamente.</source>
        <translation>Druckstornierung des Einhebungsauftrags erfolgreich beendet.</translation>
    </message>
    <message>
        <source>Annullamento Stampa Reversale non eseguita.</source>
        <translation>Druckstornierung des Einhebungsauftrags nicht ausgeführt.</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::TPaymentCodingForm</name>
    <message>
        <source>Tipi di Pagamento</source>
        <translation>Zahlungsarten</translation>
    </message>
    <message>
        <source>&amp;Aggiungi</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Elimina</source>
        <translation>&amp;Entfernen</translation>
    </message>
</context>
<context>
    <name>corvan::treasury::tracciati</name>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>Seleziona la cartella</source>
        <translation>Ordner auswählen</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TAvailabilityPrintForm</name>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source> Codice di Bilancio </source>
        <translation> Haushaltskodex </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source> Capitolo </source>
        <translation> Kapitel </translation>
    </message>
    <message>
        <source> Centro di Responsabilità </source>
        <translation> Verantwortungsstelle </translation>
    </message>
    <message>
        <source> Responsabili </source>
        <translation> Verantwortliche </translation>
    </message>
    <message>
        <source> Centro di Costo </source>
        <translation> Kostenstelle </translation>
    </message>
    <message>
        <source> Data di riferimento </source>
        <translation> Bezugsdatum </translation>
    </message>
    <message>
        <source>Stampa copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
    <message>
        <source>Dati obbligatori non inseriti o errati</source>
        <translation>Pflichtdaten fehlen oder sind falsch</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormStampaDispImpegni</name>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source> Codice di Bilancio </source>
        <translation> Haushaltskodex </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source> Capitolo </source>
        <translation> Kapitel </translation>
    </message>
    <message>
        <source> Centro di Responsabilità </source>
        <translation> Verantwortungsstelle </translation>
    </message>
    <message>
        <source> Responsabili </source>
        <translation> Verantwortliche </translation>
    </message>
    <message>
        <source> Centro di Costo </source>
        <translation> Kostenstelle </translation>
    </message>
    <message>
        <source> Data di riferimento </source>
        <translation> Bezugsdatum </translation>
    </message>
    <message>
        <source>Stampa copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
    <message>
        <source>Dati obbligatori non inseriti o errati</source>
        <translation>Pflichtdaten fehlen oder sind falsch</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormStampaElencoMandImp</name>
    <message>
        <source> Mandati </source>
        <translation> Zahlungsanweisungen </translation>
    </message>
    <message>
        <source> Impegni </source>
        <translation> Zweckbindungen </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Dal</source>
        <translation>Vom</translation>
    </message>
    <message>
        <source>Al</source>
        <translation>Bis zum</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source> Capitolo/Articolo </source>
        <translation> Kapitel/Artikel </translation>
    </message>
    <message>
        <source>Cap</source>
        <translation>Kap</translation>
    </message>
    <message>
        <source> Codice Creditore  </source>
        <translation> Gläubigerkodex  </translation>
    </message>
    <message>
        <source>Cod</source>
        <translation>Kod</translation>
    </message>
    <message>
        <source> Codice Bilancio </source>
        <translation> Haushaltskodex </translation>
    </message>
    <message>
        <source>Ueb</source>
        <translation>G.H.E.</translation>
    </message>
    <message>
        <source> Annullati </source>
        <translation> Annulliert </translation>
    </message>
    <message>
        <source>Tutti i mandati non annullati</source>
        <translation>Alle nicht annullierten Zahlungsanweisungen</translation>
    </message>
    <message>
        <source>Solo mandati annullati </source>
        <translation>Nur annullierte Zahlungsanweisungen </translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>con Disp. ad Imputare</source>
        <translation>mit Verfügbarkeit zum Zuweisen</translation>
    </message>
    <message>
        <source>senza Disp. ad Imputare</source>
        <translation>ohne Verfügbarkeit zum Zuweisen</translation>
    </message>
    <message>
        <source>Prenotato</source>
        <translation>Vorgemerkt</translation>
    </message>
    <message>
        <source> Tipo </source>
        <translation> Art </translation>
    </message>
    <message>
        <source>Automatici</source>
        <translation>Automatische</translation>
    </message>
    <message>
        <source>Spese a calcolo</source>
        <translation>Berechnete Ausgaben</translation>
    </message>
    <message>
        <source> Centro di Responsabilità </source>
        <translation> Verantwortungsstelle </translation>
    </message>
    <message>
        <source> Responsabili </source>
        <translation> Verantwortliche </translation>
    </message>
    <message>
        <source>La data di fine deve essere superiore alla data di inizio</source>
        <translation>Das Enddatum muss nach dem Anfangsdatum liegen</translation>
    </message>
    <message>
        <source>Elenco Mandati Annullati</source>
        <translation>Liste der annullierten Zahlungsanweisungen</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormDlgMailAvvPag</name>
    <message>
        <source>Italiano/Tedesco</source>
        <translation>Italienisch/Deutsch</translation>
    </message>
    <message>
        <source>Tedesco/Italiano</source>
        <translation>Deutsch/Italienisch</translation>
    </message>
    <message>
        <source>Elenco destinatari abilitati per l'invio via eMail dell'avviso di pagamento</source>
        <translation>Empfänger, die den Zahlungsbescheid per E-Mail erhalten dürfen</translation>
    </message>
    <message>
        <source>Seleziona tutti</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Annulla selezione</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Stampa verbali</source>
        <translation>Protokolle drucken</translation>
    </message>
    <message>
        <source>Intestazione eMail </source>
        <translation>Kopf der E-Mail </translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Messaggio</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Salva rapporto di invio</source>
        <translation>Versandbericht speichern</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Creditore : </source>
        <translation>Gläubiger : </translation>
    </message>
    <message>
        <source>Cartella temporanea non disponibile</source>
        <translation>Temporärer Ordner nicht verfügbar</translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Selezionare almeno un destinatario</source>
        <translation>Mindestens einen Empfänger auswählen</translation>
    </message>
    <message>
        <source> Avvisi di pagamento relativi a :</source>
        <translation> Zahlungsbescheide zu :</translation>
    </message>
    <message>
        <source> - Invio riuscito a </source>
        <translation> - Versand erfolgreich an </translation>
    </message>
    <message>
        <source> - Invio non riuscito a </source>
        <translation> - Versand nicht erfolgreich an </translation>
    </message>
    <message>
        <source> riscontrato errore : </source>
        <translation> festgestellter Fehler : </translation>
    </message>
    <message>
        <source>File di testo (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormStampaAvvisoPag</name>
    <message>
        <source>Italiano/Tedesco</source>
        <translation>Italienisch/Deutsch</translation>
    </message>
    <message>
        <source>Tedesco/Italiano</source>
        <translation>Deutsch/Italienisch</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source> Mandati </source>
        <translation> Zahlungsanweisungen </translation>
    </message>
    <message>
        <source> Reversali </source>
        <translation> Einhebungsaufträge </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source> Distinte</source>
        <translation> Listen</translation>
    </message>
    <message>
        <source> Carta </source>
        <translation> Papier </translation>
    </message>
    <message>
        <source>Stampa su carta chimica</source>
        <translation>Auf Durchschreibepapier drucken</translation>
    </message>
    <message>
        <source> Ordimento </source>
        <translation> Reihenfolge </translation>
    </message>
    <message>
        <source>Creditore</source>
        <translation>Gläubiger</translation>
    </message>
    <message>
        <source>Mandato</source>
        <translation>Zahlungsanweisung</translation>
    </message>
    <message>
        <source>eMail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Invia Mail per gli avvisi di pagamento filtrati</source>
        <translation>Die gefilterten Zahlungsbescheide per E-Mail senden</translation>
    </message>
    <message>
        <source>Funzioni Speciali</source>
        <translation>Sonderfunktionen</translation>
    </message>
    <message>
        <source>Ordinamento</source>
        <translation>Reihenfolge</translation>
    </message>
    <message>
        <source>Debitore</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>Reversale</source>
        <translation>Einhebungsauftrag</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormStampaCalc</name>
    <message>
        <source> Numero di protocollo </source>
        <translation> Protokollnummer </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source> Data di scadenza </source>
        <translation> Fälligkeitsdatum </translation>
    </message>
    <message>
        <source>Dal</source>
        <translation>Vom</translation>
    </message>
    <message>
        <source>Al</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source> Data della fattura </source>
        <translation> Rechnungsdatum </translation>
    </message>
    <message>
        <source> Atto </source>
        <translation> Akt </translation>
    </message>
    <message>
        <source>Elimina la selezione</source>
        <translation>Auswahl entfernen</translation>
    </message>
    <message>
        <source> Sezionale </source>
        <translation> Sektion </translation>
    </message>
    <message>
        <source>Italiano/Tedesco</source>
        <translation>Italienisch/Deutsch</translation>
    </message>
    <message>
        <source>Tedesco/Italiano</source>
        <translation>Deutsch/Italienisch</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormStampaComunicazImp</name>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source> Impegni </source>
        <translation> Zweckbindungen </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source> Codice Creditore  </source>
        <translation> Gläubigerkodex  </translation>
    </message>
    <message>
        <source>Cod</source>
        <translation>Kod</translation>
    </message>
    <message>
        <source> Atto </source>
        <translation> Akt </translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Elimina la selezione</source>
        <translation>Auswahl entfernen</translation>
    </message>
    <message>
        <source>Dati da Inserire sulla Stampa</source>
        <translation>Auf dem Druck einzufügende Daten</translation>
    </message>
    <message>
        <source>Protocollo</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormStampaElencoLiq</name>
    <message>
        <source>Ricerca per </source>
        <translation>Suche nach </translation>
    </message>
    <message>
        <source>Eser/Num</source>
        <translation>Jahr/Nr</translation>
    </message>
    <message>
        <source>Eser/Cap</source>
        <translation>Jahr/Kap</translation>
    </message>
    <message>
        <source>Debitore</source>
        <translation>Schuldner</translation>
    </message>
    <message>
        <source>UEB</source>
        <translation>UEB</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Liquidazioni</source>
        <translation>Liquidierungen</translation>
    </message>
    <message>
        <source>Capitolo/Articolo</source>
        <translation>Kapitel/Artikel</translation>
    </message>
    <message>
        <source>Codice Creditore</source>
        <translation>Gläubigerkode</translation>
    </message>
    <message>
        <source>Codice Bilancio</source>
        <translation>Haushaltskodex</translation>
    </message>
    <message>
        <source>Data Iniziale</source>
        <translation>Anfangsdatum</translation>
    </message>
    <message>
        <source>Dal</source>
        <translation>Vom</translation>
    </message>
    <message>
        <source>Al</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Campi obbligatori non inseriti o errati</source>
        <translation>Pflichtfelder nicht eingegeben oder fehlerhaft</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormStampaElencoOrdini</name>
    <message>
        <source>Stampa %1</source>
        <translation>Druck %1</translation>
    </message>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source> Ordine </source>
        <translation> Bestellung </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source> Data dell&apos;ordine </source>
        <translation> Bestelldatum </translation>
    </message>
    <message>
        <source>Dal</source>
        <translation>Vom</translation>
    </message>
    <message>
        <source>Al</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source> Ricerca per </source>
        <translation> Suche nach </translation>
    </message>
    <message>
        <source>Centro di Resp.</source>
        <translation>Verantwortungszentrum</translation>
    </message>
    <message>
        <source>Responsabile</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source> Centro di Resp. </source>
        <translation> Verantwortungszentrum </translation>
    </message>
    <message>
        <source> Responsabile </source>
        <translation> Verantwortlicher </translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Non evasi</source>
        <translation>Nicht erledigt</translation>
    </message>
    <message>
        <source>Parzialmente evasi </source>
        <translation>Teilweise erledigt </translation>
    </message>
    <message>
        <source>Totalmente evasi</source>
        <translation>Vollständig erledigt</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormStampaMastroImp</name>
    <message>
        <source>Eser./Numero</source>
        <translation>Jahr/Nummer</translation>
    </message>
    <message>
        <source>Eser./Capitolo/Articolo</source>
        <translation>Jahr/Kapitel/Artikel</translation>
    </message>
    <message>
        <source>Creditore</source>
        <translation>Gläubiger</translation>
    </message>
    <message>
        <source>UEB/Cod.Voce</source>
        <translation>UEB/Kod.Posten</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source> Impegni </source>
        <translation> Zweckbindungen </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source> Data Iniziale </source>
        <translation> Anfangsdatum </translation>
    </message>
    <message>
        <source> Capitolo/Articolo </source>
        <translation> Kapitel/Artikel </translation>
    </message>
    <message>
        <source>Codice Bilancio</source>
        <translation>Haushaltskodex</translation>
    </message>
    <message>
        <source> Creditore </source>
        <translation> Gläubiger </translation>
    </message>
    <message>
        <source>Cod</source>
        <translation>Kod</translation>
    </message>
    <message>
        <source> Centro di Costo  </source>
        <translation> Kostenstelle  </translation>
    </message>
    <message>
        <source>Ordinamento</source>
        <translation>Sortierung</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TRegisterPrintForm</name>
    <message>
        <source>Attenzione! Dati non inseriti o errati o intervalli specificati male.</source>
        <translation>Achtung! Daten nicht eingegeben, fehlerhaft oder Bereiche falsch angegeben.</translation>
    </message>
    <message>
        <source>Elimina la selezione</source>
        <translation>Auswahl entfernen</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormGeneraAutomatica</name>
    <message>
        <source>Cod. Gestionale</source>
        <translation>Verwaltungskode</translation>
    </message>
    <message>
        <source>Html</source>
        <translation>Html</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Generazione guidata delle reversali da accertamenti automatici e entrate a calcolo.</source>
        <translation>Geführte Erstellung der Einhebungsaufträge aus automatischen Feststellungen und berechneten Einnahmen.</translation>
    </message>
    <message>
        <source>Scegliere i filtri di riferimento degli accertamenti e andare avanti</source>
        <translation>Filter der Feststellungen wählen und weitergehen</translation>
    </message>
    <message>
        <source>Tipologia</source>
        <translation>Typologie</translation>
    </message>
    <message>
        <source>Tutte</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Freccia</source>
        <translation>Freccia</translation>
    </message>
    <message>
        <source>Aut./Entrate Calc.</source>
        <translation>Autom./Berechn. Einnahmen</translation>
    </message>
    <message>
        <source>da Accert.</source>
        <translation>von Festst.</translation>
    </message>
    <message>
        <source>a Accert.</source>
        <translation>bis Festst.</translation>
    </message>
    <message>
        <source>Tracciati Freccia</source>
        <translation>Freccia-Datensätze</translation>
    </message>
    <message>
        <source>da tracciato</source>
        <translation>von Datensatz</translation>
    </message>
    <message>
        <source>a Tracciato</source>
        <translation>bis Datensatz</translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Solo automatici</source>
        <translation>Nur automatische</translation>
    </message>
    <message>
        <source>Solo entrate a calcolo</source>
        <translation>Nur berechnete Einnahmen</translation>
    </message>
    <message>
        <source>Destinaz.</source>
        <translation>Zweckbest.</translation>
    </message>
    <message>
        <source>Cod. Gest.</source>
        <translation>Verw.-Kode</translation>
    </message>
    <message>
        <source>Reversali Generati</source>
        <translation>Erstellte Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Generazione guidata dei mandati da impegni automatici e spese a calcolo </source>
        <translation>Geführte Erstellung der Auszahlungsanordnungen aus automatischen Zweckbindungen und berechneten Ausgaben </translation>
    </message>
    <message>
        <source>che non hanno liquiazioni agganciate.</source>
        <translation>ohne verbundene Liquidierungen.</translation>
    </message>
    <message>
        <source>Scegliere i filtri di riferimento degli impegni e andare avanti</source>
        <translation>Filter der Zweckbindungen wählen und weitergehen</translation>
    </message>
    <message>
        <source>da Impegno</source>
        <translation>von Zweckbindung</translation>
    </message>
    <message>
        <source>a Impegno</source>
        <translation>bis Zweckbindung</translation>
    </message>
    <message>
        <source>Solo spese a calcolo</source>
        <translation>Nur berechnete Ausgaben</translation>
    </message>
    <message>
        <source>Cod. Gesti.</source>
        <translation>Verw.-Kode</translation>
    </message>
    <message>
        <source>Modifica Codice Gestionale</source>
        <translation>Verwaltungskode ändern</translation>
    </message>
    <message>
        <source>Mandati Generati</source>
        <translation>Erstellte Auszahlungsanordnungen</translation>
    </message>
    <message>
        <source>Atto dettaglio:</source>
        <translation>Akt der Detailzeile:</translation>
    </message>
    <message>
        <source> Criteri di ricerca  </source>
        <translation> Suchkriterien  </translation>
    </message>
    <message>
        <source>Seleziona tutti</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source> Dati del movimento </source>
        <translation> Daten der Bewegung </translation>
    </message>
    <message>
        <source>Eser.</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>N°</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Creditore</source>
        <translation>Gläubiger</translation>
    </message>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Mandato</source>
        <translation>Auszahlungsanordnung</translation>
    </message>
    <message>
        <source>Accertamenti Automatici </source>
        <translation>Automatische Feststellungen </translation>
    </message>
    <message>
        <source>Impegni Automatici </source>
        <translation>Automatische Zweckbindungen </translation>
    </message>
    <message>
        <source>ENTRATA A CALCOLO</source>
        <translation>BERECHNETE EINNAHME</translation>
    </message>
    <message>
        <source>SPESA A CALCOLO</source>
        <translation>BERECHNETE AUSGABE</translation>
    </message>
    <message>
        <source>AUTOMATICO</source>
        <translation>AUTOMATISCH</translation>
    </message>
    <message>
        <source>Imp. Dett.</source>
        <translation>Betr. Detail</translation>
    </message>
    <message>
        <source>Imp. da rev.</source>
        <translation>Betr. einzuheben</translation>
    </message>
    <message>
        <source>Imp. da liq.</source>
        <translation>Betr. zu liquidieren</translation>
    </message>
    <message>
        <source>Cap/Art</source>
        <translation>Kap./Art.</translation>
    </message>
    <message>
        <source>Non ci sono accertamenti automatici e/o spese a calcolo per i filtri scelti.</source>
        <translation>Für die gewählten Filter gibt es keine automatischen Feststellungen und/oder berechneten Einnahmen.</translation>
    </message>
    <message>
        <source>Non ci sono impegni automatici e/o spese a calcolo per i filtri scelti.</source>
        <translation>Für die gewählten Filter gibt es keine automatischen Zweckbindungen und/oder berechneten Ausgaben.</translation>
    </message>
    <message>
        <source>Bisogna selezionare gli accertamenti per i quali generare i reversali</source>
        <translation>Die Feststellungen auswählen, für die Einhebungsaufträge erstellt werden sollen</translation>
    </message>
    <message>
        <source>Bisogna selezionare gli impegni per i quali generare i mandati</source>
        <translation>Die Zweckbindungen auswählen, für die Auszahlungsanordnungen erstellt werden sollen</translation>
    </message>
    <message>
        <source>Non è possibile visualizzare le reversali generati oppure nessun reversali è stato generato.</source>
        <translation>Die erstellten Einhebungsaufträge können nicht angezeigt werden oder es wurde kein Einhebungsauftrag erstellt.</translation>
    </message>
    <message>
        <source>Non è possibile visualizzare i mandati generati oppure nessun mandato è stato generato.</source>
        <translation>Die erstellten Auszahlungsanordnungen können nicht angezeigt werden oder es wurde keine Auszahlungsanordnung erstellt.</translation>
    </message>
</context>
<context>
    <name>corvan::expenditure::TFormSpeseACalc</name>
    <message>
        <source> Generazione Automatica Impegni da Fatture </source>
        <translation> Automatische Erstellung von Zweckbindungen aus Rechnungen </translation>
    </message>
    <message>
        <source>Data Impegno</source>
        <translation>Datum Zweckbindung</translation>
    </message>
    <message>
        <source>Filtri di selezione fatture per generazione Spese a Calcolo</source>
        <translation>Auswahlfilter der Rechnungen für die Erstellung berechneter Ausgaben</translation>
    </message>
    <message>
        <source> Generazione Automatica Accertamenti da Fatture </source>
        <translation> Automatische Erstellung von Feststellungen aus Rechnungen </translation>
    </message>
    <message>
        <source>Data accertamento</source>
        <translation>Datum Feststellung</translation>
    </message>
    <message>
        <source>Filtri di selezione fatture per generazione Entrate a Calcolo</source>
        <translation>Auswahlfilter der Rechnungen für die Erstellung berechneter Einnahmen</translation>
    </message>
    <message>
        <source>Attenzione! Nel caso di oggetto non avvalorato verranno utilizzati in fase di generazione automatica gli estremi della fattura </source>
        <translation>Achtung! Ohne Gegenstand werden bei der automatischen Erstellung die Angaben der Rechnung verwendet </translation>
    </message>
    <message>
        <source>Esercizio : </source>
        <translation>Haushaltsjahr : </translation>
    </message>
    <message>
        <source> Data fattura </source>
        <translation> Rechnungsdatum </translation>
    </message>
    <message>
        <source> Data scadenza </source>
        <translation> Fälligkeitsdatum </translation>
    </message>
    <message>
        <source>da</source>
        <translation>von</translation>
    </message>
    <message>
        <source>a</source>
        <translation>bis</translation>
    </message>
    <message>
        <source> Protocollo </source>
        <translation> Protokoll </translation>
    </message>
    <message>
        <source> Sezionale</source>
        <translation> Register</translation>
    </message>
    <message>
        <source>Atto:</source>
        <translation>Akt:</translation>
    </message>
    <message>
        <source>Oggetto</source>
        <translation>Gegenstand</translation>
    </message>
    <message>
        <source>Seleziona tutti</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Lista Movimenti finanziari generati.</source>
        <translation>Liste der erstellten Finanzbewegungen.</translation>
    </message>
    <message>
        <source>Fattura n° </source>
        <translation>Rechnung Nr. </translation>
    </message>
    <message>
        <source> prot. n ° </source>
        <translation> Prot. Nr. </translation>
    </message>
    <message>
        <source> del </source>
        <translation> vom </translation>
    </message>
    <message>
        <source> di  € </source>
        <translation> über  € </translation>
    </message>
    <message>
        <source>Capitolo </source>
        <translation>Kapitel </translation>
    </message>
    <message>
        <source> - Cdc </source>
        <translation> - KSt </translation>
    </message>
    <message>
        <source> di € </source>
        <translation> über € </translation>
    </message>
    <message>
        <source> Atto : </source>
        <translation> Akt : </translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFormMastriConti</name>
    <message>
        <source> Annullare l&apos;operazione in corso ?</source>
        <translation> Den laufenden Vorgang abbrechen ?</translation>
    </message>
    <message>
        <source>Tipologie</source>
        <translation>Typologien</translation>
    </message>
    <message>
        <source>Mastri</source>
        <translation>Hauptbücher</translation>
    </message>
    <message>
        <source>Conti</source>
        <translation>Konten</translation>
    </message>
    <message>
        <source>SottoConti</source>
        <translation>Unterkonten</translation>
    </message>
    <message>
        <source> Gestione Tipologie</source>
        <translation> Verwaltung Typologien</translation>
    </message>
    <message>
        <source> Gestione Mastri </source>
        <translation> Verwaltung Hauptbücher </translation>
    </message>
    <message>
        <source> Gestione Tipi Conto  </source>
        <translation> Verwaltung Kontenarten  </translation>
    </message>
    <message>
        <source> Gestione SottoConti </source>
        <translation> Verwaltung Unterkonten </translation>
    </message>
    <message>
        <source>Tipologia</source>
        <translation>Typologie</translation>
    </message>
    <message>
        <source>Natura</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Descrizione tipologia</source>
        <translation>Beschreibung der Typologie</translation>
    </message>
    <message>
        <source>Tipologia Mastro</source>
        <translation>Typologie des Hauptbuchs</translation>
    </message>
    <message>
        <source>Gruppo</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>SottoGruppo</source>
        <translation>Untergruppe</translation>
    </message>
    <message>
        <source>Codice del Mastro</source>
        <translation>Kode des Hauptbuchs</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Mastro</source>
        <translation>Hauptbuch</translation>
    </message>
    <message>
        <source>Conto</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Descr. Conto</source>
        <translation>Beschr. Konto</translation>
    </message>
    <message>
        <source>Capo Mastro</source>
        <translation>Übergeordnetes Hauptbuch</translation>
    </message>
    <message>
        <source>Capo Conto</source>
        <translation>Übergeordnetes Konto</translation>
    </message>
    <message>
        <source>SottoConto</source>
        <translation>Unterkonto</translation>
    </message>
    <message>
        <source>Economico</source>
        <translation>Erfolgsrechnung</translation>
    </message>
    <message>
        <source>Patrimoniale</source>
        <translation>Vermögensrechnung</translation>
    </message>
    <message>
        <source>Di Sintesi</source>
        <translation>Zusammenfassung</translation>
    </message>
    <message>
        <source>Di Conciliazione</source>
        <translation>Abstimmung</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFormStampaPianoConti</name>
    <message>
        <source> Tipi</source>
        <translation> Typen</translation>
    </message>
    <message>
        <source> Mastri </source>
        <translation> Hauptbücher </translation>
    </message>
    <message>
        <source> Conti </source>
        <translation> Konten </translation>
    </message>
    <message>
        <source> Sottoconti </source>
        <translation> Unterkonten </translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Il codice di inizio deve essere inferiore al codice di fine</source>
        <translation>Der Anfangskode muss kleiner als der Endkode sein</translation>
    </message>
    <message>
        <source>Il codice di fine deve essere superiore al codice di inizio</source>
        <translation>Der Endkode muss größer als der Anfangskode sein</translation>
    </message>
    <message>
        <source>Piano dei Conti</source>
        <translation>Kontenplan</translation>
    </message>
    <message>
        <source>Non ci sono dati per la ricerca effettuata</source>
        <translation>Für die durchgeführte Suche gibt es keine Daten</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TJournalPrintForm</name>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source> Prima Nota </source>
        <translation> Primanota </translation>
    </message>
    <message>
        <source> Data </source>
        <translation> Datum </translation>
    </message>
    <message>
        <source>Dal</source>
        <translation>Vom</translation>
    </message>
    <message>
        <source>Al</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFormStampaGiornPrimaNota</name>
    <message>
        <source> Esercizio </source>
        <translation> Haushaltsjahr </translation>
    </message>
    <message>
        <source> Numero Registrazione </source>
        <translation> Registrierungsnummer </translation>
    </message>
    <message>
        <source>Ordinamento per data di registrazione</source>
        <translation>Nach Registrierungsdatum sortieren</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFormStampaRateiRisconti</name>
    <message>
        <source> Tipo </source>
        <translation> Art </translation>
    </message>
    <message>
        <source>Ratei</source>
        <translation>Rechnungsabgrenzungen</translation>
    </message>
    <message>
        <source>Risconti</source>
        <translation>Rechnungsabgrenzungsposten</translation>
    </message>
    <message>
        <source>Giornale dei </source>
        <translation>Journal der </translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFormStampaBrogliaccio</name>
    <message>
        <source> Numero </source>
        <translation> Nummer </translation>
    </message>
    <message>
        <source> Tipi Movimento </source>
        <translation> Bewegungsarten </translation>
    </message>
    <message>
        <source>Accertamenti</source>
        <translation>Feststellungen</translation>
    </message>
    <message>
        <source>Reversali</source>
        <translation>Einhebungsaufträge</translation>
    </message>
    <message>
        <source>Impegni</source>
        <translation>Zweckbindungen</translation>
    </message>
    <message>
        <source>Mandati</source>
        <translation>Zahlungsaufträge</translation>
    </message>
    <message>
        <source>Fatture Emesse</source>
        <translation>Ausgangsrechnungen</translation>
    </message>
    <message>
        <source>Fatture Ricevute</source>
        <translation>Eingangsrechnungen</translation>
    </message>
    <message>
        <source>Rettifica</source>
        <translation>Berichtigung</translation>
    </message>
    <message>
        <source>Chiusura</source>
        <translation>Abschluss</translation>
    </message>
    <message>
        <source>Apertura</source>
        <translation>Eröffnung</translation>
    </message>
    <message>
        <source> Ueb </source>
        <translation> HHE </translation>
    </message>
    <message>
        <source> Capitolo/Articolo </source>
        <translation> Kapitel/Artikel </translation>
    </message>
    <message>
        <source> Mastro Dare </source>
        <translation> Hauptbuch Soll </translation>
    </message>
    <message>
        <source> Conto Dare </source>
        <translation> Konto Soll </translation>
    </message>
    <message>
        <source> Mastro Avere</source>
        <translation> Hauptbuch Haben</translation>
    </message>
    <message>
        <source> Conto Avere </source>
        <translation> Konto Haben </translation>
    </message>
    <message>
        <source> Ordinato per </source>
        <translation> Sortiert nach </translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Capitolo</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Ueb</source>
        <translation>HHE</translation>
    </message>
    <message>
        <source>Conto</source>
        <translation>Konto</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormGruppiCdC</name>
    <message>
        <source>Descr. Tipo</source>
        <translation>Beschr. Typ</translation>
    </message>
    <message>
        <source> Dati del Gruppo di Centri di Costo </source>
        <translation> Daten der Kostenstellengruppe </translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Centri di Costo</source>
        <translation>Kostenstellen</translation>
    </message>
    <message>
        <source>&amp;Aggiungi</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Elimina</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Cod. Tipo</source>
        <translation>Kod. Art</translation>
    </message>
    <message>
        <source>Descr.</source>
        <translation>Beschr.</translation>
    </message>
    <message>
        <source>Sicuro di voler procedere?</source>
        <translation>Wirklich fortfahren?</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormTipiCdC</name>
    <message>
        <source> Dati del Tipo Centro di Costo </source>
        <translation> Daten der Kostenstellenart </translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Descr.</source>
        <translation>Beschr.</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFormGenScritture</name>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>Selezionare l&apos;Esercizio di riferimento e la Tipologia delle sritture</source>
        <translation>Das Bezugshaushaltsjahr und die Art der Buchungen wählen</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Tipologia scritture</source>
        <translation>Art der Buchungen</translation>
    </message>
    <message>
        <source>Scritture Apertura</source>
        <translation>Eröffnungsbuchungen</translation>
    </message>
    <message>
        <source>Scritture Chiusura</source>
        <translation>Abschlussbuchungen</translation>
    </message>
    <message>
        <source>Esercizio :</source>
        <translation>Haushaltsjahr :</translation>
    </message>
    <message>
        <source>Genera scritture di chiusura per l&apos;esercizio selezionato</source>
        <translation>Abschlussbuchungen für das gewählte Haushaltsjahr erzeugen</translation>
    </message>
    <message>
        <source>Stampa elenco</source>
        <translation>Liste drucken</translation>
    </message>
    <message>
        <source>Genera Scritture</source>
        <translation>Buchungen erzeugen</translation>
    </message>
    <message>
        <source>FINANZIARIA</source>
        <translation>FINANZBUCHHALTUNG</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>PATRIMONIO E INVENTARI</source>
        <translation>VERMÖGEN UND INVENTARE</translation>
    </message>
    <message>
        <source>Da generare</source>
        <translation>Zu erzeugen</translation>
    </message>
    <message>
        <source>Generati</source>
        <translation>Erzeugt</translation>
    </message>
    <message>
        <source>Scritture Chiusura di Partenza</source>
        <translation>Ausgangs-Abschlussbuchungen</translation>
    </message>
    <message>
        <source>Genera scritture di Apertura per l&apos;esercizio selezionato</source>
        <translation>Eröffnungsbuchungen für das gewählte Haushaltsjahr erzeugen</translation>
    </message>
    <message>
        <source>Scritture di Apertura Generate</source>
        <translation>Erzeugte Eröffnungsbuchungen</translation>
    </message>
    <message>
        <source>I&amp;nformazioni</source>
        <translation>I&amp;nformationen</translation>
    </message>
    <message>
        <source>&lt; &amp;Indietro</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Avanti &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
    <message>
        <source>&amp;Fine</source>
        <translation>&amp;Fertig</translation>
    </message>
    <message>
        <source>Sicuro di voler procedere?</source>
        <translation>Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Eventuali scritture di Apertura generate verranno sovrascritte. Sicuro di voler procedere?</source>
        <translation>Bereits erzeugte Eröffnungsbuchungen werden überschrieben. Wirklich fortfahren?</translation>
    </message>
</context>
<context>
    <name>corvan::final_accounts::TFormGestBilCons</name>
    <message>
        <source>Attraverso questa funzionalità è possibile eseguire il calcolo dei dati relativi a:</source>
        <translation>Mit dieser Funktion können die Daten berechnet werden für:</translation>
    </message>
    <message>
        <source>1. Conto del Bilancio</source>
        <translation>1. Haushaltsrechnung</translation>
    </message>
    <message>
        <source>2. Quadro Riassuntivo di Gestione</source>
        <translation>2. Zusammenfassende Übersicht der Gebarung</translation>
    </message>
    <message>
        <source>3. Quadro Generale Riassuntivo </source>
        <translation>3. Allgemeine zusammenfassende Übersicht </translation>
    </message>
    <message>
        <source>4. Conto del Tesoriere</source>
        <translation>4. Rechnung des Schatzmeisters</translation>
    </message>
    <message>
        <source>5. Elenco delle Risorse</source>
        <translation>5. Verzeichnis der Ressourcen</translation>
    </message>
    <message>
        <source>per l'esercizio scelto.</source>
        <translation>für das gewählte Haushaltsjahr.</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Esercizio</source>
        <translation>Haushaltsjahr</translation>
    </message>
    <message>
        <source>Formazione Consuntivo</source>
        <translation>Erstellung Abschlussrechnung</translation>
    </message>
    <message>
        <source>D.P.R. 194/1996 </source>
        <translation>D.P.R. Nr. 194/1996 </translation>
    </message>
    <message>
        <source>D.lgs. 118/2011</source>
        <translation>GvD 118/2011</translation>
    </message>
    <message>
        <source>ATTENZIONE : Le eventuali Formazioni precedenti verranno cancellate. Si desidera continuare?</source>
        <translation>ACHTUNG: Eventuelle frühere Erstellungen werden gelöscht. Möchten Sie fortfahren?</translation>
    </message>
</context>
<context>
    <name>corvan::final_accounts::TFormApprConsuntivo</name>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source> Approvazione del Conto del Bilancio </source>
        <translation> Genehmigung der Haushaltsrechnung </translation>
    </message>
    <message>
        <source>Numero Delibera Consiglio</source>
        <translation>Nummer Ratsbeschluss</translation>
    </message>
    <message>
        <source>Data Delibera Consiglio</source>
        <translation>Datum Ratsbeschluss</translation>
    </message>
    <message>
        <source>Esercizio da Approvare</source>
        <translation>Zu genehmigendes Haushaltsjahr</translation>
    </message>
    <message>
        <source>Approvazione Consuntivo</source>
        <translation>Genehmigung Abschlussrechnung</translation>
    </message>
    <message>
        <source>L'esercizio indicato verrà memorizzato come approvato. </source>
        <translation>Das angegebene Haushaltsjahr wird als genehmigt gespeichert. </translation>
    </message>
    <message>
        <source>Si desidera continuare ?</source>
        <translation>Möchten Sie fortfahren ?</translation>
    </message>
    <message>
        <source>Attenzione.Dati obbligatori non inseriti o errati</source>
        <translation>Achtung. Pflichtdaten fehlen oder sind falsch</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TCentreSearch</name>
    <message>
        <source>Codice</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Denominazione</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>Trova</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Occorrenza precedente</source>
        <translation>Vorheriger Treffer</translation>
    </message>
    <message>
        <source>Occorrenza successiva</source>
        <translation>Nächster Treffer</translation>
    </message>
    <message>
        <source>Criteri di ricerca</source>
        <translation>Suchkriterien</translation>
    </message>
    <message>
        <source>Nessun dato trovato</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Raggiunta la fine della lista.Si vuole procedere dall&apos;inizio?</source>
        <translation>Das Ende der Liste ist erreicht. Am Anfang fortfahren?</translation>
    </message>
    <message>
        <source>Raggiunto l&apos;inizio della lista.Si vuole procedere dalla fine?</source>
        <translation>Der Anfang der Liste ist erreicht. Am Ende fortfahren?</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFormLKAzioni</name>
    <message>
        <source>Obiettivi e azioni</source>
        <translation>Ziele und Maßnahmen</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFormLkCentriCorvan</name>
    <message>
        <source>Centri di costo</source>
        <translation>Kostenstellen</translation>
    </message>
    <message>
        <source>Visualizza tutti</source>
        <translation>Alle anzeigen</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFormLkCentriZorak</name>
    <message>
        <source>Centri di costo del controllo di gestione</source>
        <translation>Kostenstellen des Controllings</translation>
    </message>
    <message>
        <source>Visualizza tutti</source>
        <translation>Alle anzeigen</translation>
    </message>
    <message>
        <source>Espandi tutto</source>
        <translation>Alles aufklappen</translation>
    </message>
    <message>
        <source>Espandi tutti i nodi dell&apos;albero</source>
        <translation>Alle Knoten des Baums aufklappen</translation>
    </message>
    <message>
        <source>Comprimi tutto</source>
        <translation>Alles zuklappen</translation>
    </message>
    <message>
        <source>Comprimi l&apos;albero</source>
        <translation>Den Baum zuklappen</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFrameDettCdC</name>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Percentuale</source>
        <translation>Prozentsatz</translation>
    </message>
    <message>
        <source>Importo Totale</source>
        <translation>Gesamtbetrag</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Modifica dati</source>
        <translation>Daten ändern</translation>
    </message>
    <message>
        <source>Abilita la modifica dei dati nella griglia</source>
        <translation>Die Daten im Raster zum Ändern freigeben</translation>
    </message>
    <message>
        <source>Annulla modifiche</source>
        <translation>Änderungen verwerfen</translation>
    </message>
    <message>
        <source>Annulla le modifiche effettuate</source>
        <translation>Die vorgenommenen Änderungen verwerfen</translation>
    </message>
    <message>
        <source>Conferma modifiche</source>
        <translation>Änderungen bestätigen</translation>
    </message>
    <message>
        <source>Conferma le modifiche effettuate</source>
        <translation>Die vorgenommenen Änderungen bestätigen</translation>
    </message>
    <message>
        <source>Cod. Centro</source>
        <translation>Kostenst.-Code</translation>
    </message>
    <message>
        <source>Descr. Centro</source>
        <translation>Kostenst.-Bez.</translation>
    </message>
    <message>
        <source>Azione</source>
        <translation>Maßnahme</translation>
    </message>
    <message>
        <source>(non più nel registro dei centri)</source>
        <translation>(nicht mehr im Kostenstellenverzeichnis)</translation>
    </message>
    <message>
        <source>Ripartizione per centri di costo</source>
        <translation>Aufteilung nach Kostenstellen</translation>
    </message>
    <message>
        <source>Vuoi allineare anche la scomposizione dei centri delle scritture economiche dei precedenti movimenti collegati?</source>
        <translation>Soll auch die Kostenstellenaufteilung der Buchungen der verbundenen früheren Bewegungen angeglichen werden?</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TTree</name>
    <message>
        <source>Centri di Gestione</source>
        <translation>Verwaltungsstellen</translation>
    </message>
    <message>
        <source>Centri di Spesa</source>
        <translation>Ausgabenstellen</translation>
    </message>
    <message>
        <source>Centri di Responsabilità</source>
        <translation>Verantwortungsbereiche</translation>
    </message>
    <message>
        <source>Centri di Costo</source>
        <translation>Kostenstellen</translation>
    </message>
</context>
<context>
    <name>corvan::economic::StatementOpen</name>
    <message>
        <source>Data di approvazione del bilancio non avvalorata</source>
        <translation>Datum der Genehmigung des Haushalts nicht angegeben</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFormFormazione</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;?</source>
        <translation>&amp;?</translation>
    </message>
    <message>
        <source>&amp;Guida al prodotto</source>
        <translation>&amp;Produkthilfe</translation>
    </message>
    <message>
        <source>Informazioni su...</source>
        <translation>Informationen über...</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Guida</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Conto Economico per Centro di Costo</source>
        <translation>Erfolgsrechnung nach Kostenstelle</translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahme</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Entrambi</source>
        <translation>Beide</translation>
    </message>
    <message>
        <source>Esegui</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Elaborazione dei conti di prima nota per la formazione del conto economico.</source>
        <translation>Verarbeitung der Konten der Primanota zur Erstellung der Erfolgsrechnung.</translation>
    </message>
    <message>
        <source>Tutte le elaborazioni e le modifiche effettuate saranno SOVRASCRITTE.</source>
        <translation>Alle bisherigen Verarbeitungen und Änderungen werden ÜBERSCHRIEBEN.</translation>
    </message>
    <message>
        <source>Anno</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Anno P.E.G.</source>
        <translation>Jahr A.V.P.</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>Bisogna Selezionare un centro di costro o deselezionare la scelta relativa</source>
        <translation>Eine Kostenstelle auswählen oder die entsprechende Auswahl aufheben</translation>
    </message>
    <message>
        <source>Il conto patrimoniale per l&apos;anno scelto è stato già calcolato. Vuoi ricalcolarlo?</source>
        <translation>Die Vermögensrechnung für das gewählte Jahr wurde bereits berechnet. Neu berechnen?</translation>
    </message>
    <message>
        <source>Il prospetto di conciliazione  per l&apos;anno scelto è stato già calcolato. Vuoi ricalcolarlo?</source>
        <translation>Die Überleitungsaufstellung für das gewählte Jahr wurde bereits berechnet. Neu berechnen?</translation>
    </message>
</context>
<context>
    <name>corvan::economic::TFormStatement</name>
    <message>
        <source>Importo</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Importo Parziale</source>
        <translation>Teilbetrag</translation>
    </message>
    <message>
        <source>Consistenza Iniziale</source>
        <translation>Anfangsbestand</translation>
    </message>
    <message>
        <source>Variazioni da C/Finanziario (+)</source>
        <translation>Änderungen aus der Finanzrechnung (+)</translation>
    </message>
    <message>
        <source>Variazioni da C/Finanziario (-)</source>
        <translation>Änderungen aus der Finanzrechnung (-)</translation>
    </message>
    <message>
        <source>Variazioni da Altre Cause (+)</source>
        <translation>Änderungen aus anderen Gründen (+)</translation>
    </message>
    <message>
        <source>Variazioni da Altre Cause (-)</source>
        <translation>Änderungen aus anderen Gründen (-)</translation>
    </message>
    <message>
        <source>Acc/Imp fin. di comp.</source>
        <translation>Fin. Feststellungen/Zweckbindungen Kompetenz</translation>
    </message>
    <message>
        <source>Risconti iniziali (+)</source>
        <translation>Anfängliche Rechnungsabgrenzungsposten (+)</translation>
    </message>
    <message>
        <source>Risconti finali (-)</source>
        <translation>Abschließende Rechnungsabgrenzungsposten (-)</translation>
    </message>
    <message>
        <source>Ratei iniziali (+)</source>
        <translation>Anfängliche Rechnungsabgrenzung (+)</translation>
    </message>
    <message>
        <source>Ratei finali (-)</source>
        <translation>Abschließende Rechnungsabgrenzung (-)</translation>
    </message>
    <message>
        <source>Rettifiche</source>
        <translation>Berichtigungen</translation>
    </message>
    <message>
        <source>1+2-3-4+5-6</source>
        <translation>1+2-3-4+5-6</translation>
    </message>
    <message>
        <source>Attivo</source>
        <translation>Aktiva</translation>
    </message>
    <message>
        <source>Passivo</source>
        <translation>Passiva</translation>
    </message>
    <message>
        <source>Anno P.E.G.</source>
        <translation>Jahr A.V.P.</translation>
    </message>
    <message>
        <source>Conto Economico per Centro di Costo</source>
        <translation>Erfolgsrechnung nach Kostenstelle</translation>
    </message>
    <message>
        <source>Entrata</source>
        <translation>Einnahme</translation>
    </message>
    <message>
        <source>Spesa</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Anno:</source>
        <translation>Jahr:</translation>
    </message>
    <message>
        <source>Rif. CE</source>
        <translation>Bez. ER</translation>
    </message>
    <message>
        <source>Rif. CP Attivo</source>
        <translation>Bez. VR Aktiva</translation>
    </message>
    <message>
        <source>Rif. CP Passivo</source>
        <translation>Bez. VR Passiva</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Anmerkungen</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source> Ricerca </source>
        <translation> Suche </translation>
    </message>
    <message>
        <source>Mastro</source>
        <translation>Hauptbuch</translation>
    </message>
    <message>
        <source>Conto</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Anno : </source>
        <translation>Jahr : </translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Stampa copertina</source>
        <translation>Deckblatt drucken</translation>
    </message>
    <message>
        <source>Anteprima Xml</source>
        <translation>Xml-Vorschau</translation>
    </message>
    <message>
        <source>Salva Xml su file</source>
        <translation>Xml in Datei speichern</translation>
    </message>
    <message>
        <source>Valida Xml</source>
        <translation>Xml prüfen</translation>
    </message>
    <message>
        <source>Azzera importi</source>
        <translation>Beträge auf Null setzen</translation>
    </message>
    <message>
        <source>&amp;Fine</source>
        <translation>&amp;Ende</translation>
    </message>
    <message>
        <source>Conto Economico</source>
        <translation>Erfolgsrechnung</translation>
    </message>
    <message>
        <source>Conto del Patrimonio</source>
        <translation>Vermögensrechnung</translation>
    </message>
    <message>
        <source>Prospetto di Conciliazione</source>
        <translation>Überleitungsaufstellung</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>Bisogna Selezionare un centro di costro o deselezionare la scelta relativa</source>
        <translation>Eine Kostenstelle auswählen oder die entsprechende Auswahl aufheben</translation>
    </message>
    <message>
        <source> Non è stato ancora generato il conto economico per l&apos;anno e/o Centro di Costo scelto/i</source>
        <translation> Die Erfolgsrechnung für das gewählte Jahr bzw. die gewählte Kostenstelle wurde noch nicht erstellt</translation>
    </message>
    <message>
        <source> Non è stato ancora generato il conto patrimonio per l&apos;anno scelto </source>
        <translation> Die Vermögensrechnung für das gewählte Jahr wurde noch nicht erstellt </translation>
    </message>
    <message>
        <source> Non è stato ancora generato il prospetto di conciliazione per l&apos;anno scelto </source>
        <translation> Die Überleitungsaufstellung für das gewählte Jahr wurde noch nicht erstellt </translation>
    </message>
    <message>
        <source>Non è possibile modificare il record</source>
        <translation>Der Datensatz kann nicht geändert werden</translation>
    </message>
    <message>
        <source> Sicuri di voler abbandonare le modifiche? </source>
        <translation> Die Änderungen wirklich verwerfen? </translation>
    </message>
    <message>
        <source>Questa operazione cancellerà tutti gli importi del conto.Sicuri di voler continuare? </source>
        <translation>Dieser Vorgang löscht alle Beträge der Rechnung. Wirklich fortfahren? </translation>
    </message>
    <message>
        <source>Questa operazione cancellerà tutti gli importi del prospetto.Sicuri di voler continuare? </source>
        <translation>Dieser Vorgang löscht alle Beträge der Aufstellung. Wirklich fortfahren? </translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
</context>
<context>
    <name>corvan::print::XmlCertificate</name>
    <message>
        <source>riga %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>Impossibile creare la cartella %1</source>
        <translation>Der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Schema %1.xsd non trovato</source>
        <translation>Schema %1.xsd nicht gefunden</translation>
    </message>
    <message>
        <source>Schema %1.xsd non leggibile</source>
        <translation>Schema %1.xsd nicht lesbar</translation>
    </message>
    <message>
        <source>documento non valido</source>
        <translation>ungültiges Dokument</translation>
    </message>
    <message>
        <source>Codice ISTAT dell&apos;ente non impostato o non valido nelle personalizzazioni (CODISTAT).</source>
        <translation>ISTAT-Kennziffer der Körperschaft in den Einstellungen nicht gesetzt oder ungültig (CODISTAT).</translation>
    </message>
    <message>
        <source>Nessuna riga per il certificato: il file non è stato generato.</source>
        <translation>Keine Zeilen für die Bescheinigung: die Datei wurde nicht erstellt.</translation>
    </message>
    <message>
        <source>Impossibile scrivere il file %1: %2</source>
        <translation>Die Datei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Esiste già un file Xml per la selezione effettuata.Si desidera rigenerarlo?</source>
        <translation>Für die getroffene Auswahl gibt es bereits eine Xml-Datei. Neu erstellen?</translation>
    </message>
    <message>
        <source>Nessun programma per aprire il file %1</source>
        <translation>Kein Programm zum Öffnen der Datei %1</translation>
    </message>
    <message>
        <source>Salva Xml su file</source>
        <translation>Xml in Datei speichern</translation>
    </message>
    <message>
        <source>Impossibile leggere il file %1: %2</source>
        <translation>Die Datei %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Il file %1 non è valido secondo lo schema %2.xsd:
%3</source>
        <translation>Die Datei %1 ist nach dem Schema %2.xsd nicht gültig:
%3</translation>
    </message>
    <message>
        <source>Il file %1 è valido secondo lo schema %2.xsd.</source>
        <translation>Die Datei %1 ist nach dem Schema %2.xsd gültig.</translation>
    </message>
</context>
<context>
    <name>corvan::budget::TFormCouncilApproval</name>
    <message>
        <source>Chiudi</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Numero Delibera Consiglio</source>
        <translation>Nummer Ratsbeschluss</translation>
    </message>
    <message>
        <source>Data Delibera Consiglio</source>
        <translation>Datum Ratsbeschluss</translation>
    </message>
    <message>
        <source> Approvazione Bilancio Previsione Consiglio </source>
        <translation> Genehmigung des Haushaltsvoranschlags durch den Rat </translation>
    </message>
    <message>
        <source> Approvazione del Conto del Bilancio </source>
        <translation> Genehmigung der Haushaltsrechnung </translation>
    </message>
</context>
<context>
    <name>corvan::inventory::TDMInventario</name>
    <message>
        <source>Acquisto</source>
        <translation>Kauf</translation>
    </message>
    <message>
        <source>Costruzione</source>
        <translation>Bau</translation>
    </message>
    <message>
        <source>Altro</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Predisposto</source>
        <translation>Vorbereitet</translation>
    </message>
    <message>
        <source>In Inventario</source>
        <translation>Im Inventar</translation>
    </message>
    <message>
        <source>Fuori Inventario</source>
        <translation>Außer Inventar</translation>
    </message>
    <message>
        <source>In Attesa di Cessazione</source>
        <translation>Abgang ausstehend</translation>
    </message>
    <message>
        <source>Attesa di Cessazione</source>
        <translation>Abgang ausstehend</translation>
    </message>
</context>
<context>
    <name>corvan::inventory::TFormDlgBM</name>
    <message>
        <source>Predisposizione del bene</source>
        <translation>Vorbereitung des Gutes</translation>
    </message>
    <message>
        <source>Dati del bene</source>
        <translation>Daten des Gutes</translation>
    </message>
    <message>
        <source>Cod. Interno</source>
        <translation>Interner Kode</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Classe</source>
        <translation>Klasse</translation>
    </message>
    <message>
        <source>Coll.Cont.Ec.</source>
        <translation>Verkn. Wirt.-Buchh.</translation>
    </message>
    <message>
        <source>Mastro</source>
        <translation>Hauptkonto</translation>
    </message>
    <message>
        <source>Conto</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Titolo Propr.</source>
        <translation>Eigentumstitel</translation>
    </message>
    <message>
        <source>Conservaz.</source>
        <translation>Erhaltungszust.</translation>
    </message>
    <message>
        <source>Scadenza Garanzia</source>
        <translation>Garantieablauf</translation>
    </message>
    <message>
        <source>Quantita&apos;</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Imp. Unitario</source>
        <translation>Einzelpreis</translation>
    </message>
    <message>
        <source>Totale</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Anmerkungen</translation>
    </message>
    <message>
        <source>Rilev./Comp.</source>
        <translation>Erheb./Erst.</translation>
    </message>
    <message>
        <source>Data Compilaz.</source>
        <translation>Erstellungsdatum</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>corvan::inventory::TFormDlgCessBM</name>
    <message>
        <source>Dati del bene</source>
        <translation>Daten des Gutes</translation>
    </message>
    <message>
        <source>Quantita&apos;</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Grund</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Anmerkungen</translation>
    </message>
    <message>
        <source>Atto (Delibera/Determina)</source>
        <translation>Akt (Beschluss/Verfügung)</translation>
    </message>
    <message>
        <source>Atto</source>
        <translation>Akt</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Selezionare il bene da cessare.</source>
        <translation>Das abzugebende Gut auswählen.</translation>
    </message>
</context>
<context>
    <name>corvan::inventory::TFormDlgCredDeb</name>
    <message>
        <source>Anagrafica Creditori/Debitori</source>
        <translation>Gläubiger/Schuldner</translation>
    </message>
    <message>
        <source>Codice Interno</source>
        <translation>Interner Kode</translation>
    </message>
    <message>
        <source>Invio avviso di pagamento</source>
        <translation>Zahlungsavis senden</translation>
    </message>
    <message>
        <source>Dati Identificativi</source>
        <translation>Kenndaten</translation>
    </message>
    <message>
        <source>Telefono</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>Cellulare</source>
        <translation>Mobiltelefon</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source> Dati Persona Fisica </source>
        <translation> Daten natürliche Person </translation>
    </message>
    <message>
        <source> Sesso </source>
        <translation> Geschlecht </translation>
    </message>
    <message>
        <source>Data di Nascita</source>
        <translation>Geburtsdatum</translation>
    </message>
    <message>
        <source>Comune di Nascita</source>
        <translation>Geburtsgemeinde</translation>
    </message>
    <message>
        <source>Stato Estero</source>
        <translation>Ausland</translation>
    </message>
    <message>
        <source> Dati Fiscali </source>
        <translation> Steuerdaten </translation>
    </message>
    <message>
        <source>Calcola codice fiscale</source>
        <translation>Steuernummer berechnen</translation>
    </message>
    <message>
        <source>Omocodice</source>
        <translation>Homocodice</translation>
    </message>
    <message>
        <source>Codice Fiscale</source>
        <translation>Steuernummer</translation>
    </message>
    <message>
        <source>Partita IVA</source>
        <translation>MwSt.-Nummer</translation>
    </message>
    <message>
        <source>Indirizzo</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Comune</source>
        <translation>Gemeinde</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Ruoli Inventario</source>
        <translation>Inventarrollen</translation>
    </message>
    <message>
        <source>Applica</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Cognome</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Rag. Sociale</source>
        <translation>Firmenname</translation>
    </message>
    <message>
        <source>Diversi</source>
        <translation>Sonstige</translation>
    </message>
    <message>
        <source>Residenza</source>
        <translation>Wohnsitz</translation>
    </message>
    <message>
        <source>Domicilio Fiscale</source>
        <translation>Steuerdomizil</translation>
    </message>
    <message>
        <source>Campi obbligatori non inseriti o errati</source>
        <translation>Pflichtfelder nicht eingegeben oder fehlerhaft</translation>
    </message>
    <message>
        <source>Confermi la cancellazione ?</source>
        <translation>Löschen bestätigen ?</translation>
    </message>
    <message>
        <source>Nessun dato selezionato.</source>
        <translation>Keine Daten ausgewählt.</translation>
    </message>
    <message>
        <source>Attenzione! Dati insufficienti per il calcolo del codice fiscale. Bisogna specificare Cognome, Nome , Data e luogo di nascita</source>
        <translation>Achtung! Die Daten reichen zur Berechnung der Steuernummer nicht aus. Nachname, Vorname, Geburtsdatum und Geburtsort angeben</translation>
    </message>
    <message>
        <source>Fisica</source>
        <translation>Natürlich</translation>
    </message>
    <message>
        <source>Giuridica</source>
        <translation>Juristisch</translation>
    </message>
    <message>
        <source>Italiana</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>Estera</source>
        <translation>Ausländisch</translation>
    </message>
    <message>
        <source>Maschio</source>
        <translation>Männlich</translation>
    </message>
    <message>
        <source>Femmina</source>
        <translation>Weiblich</translation>
    </message>
</context>
<context>
    <name>corvan::inventory::TFormGestBM</name>
    <message>
        <source>Inserimento</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Ricerche</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>Conferma</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>UTENTE :  </source>
        <translation>BENUTZER :  </translation>
    </message>
    <message>
        <source>Ricerca - Inserire il dato da ricercare e premere il tasto &quot;Applica Ricerca&quot;</source>
        <translation>Suche - Suchbegriff eingeben und die Taste &quot;Suche anwenden&quot; drücken</translation>
    </message>
    <message>
        <source>Cod. Interno</source>
        <translation>Interner Kode</translation>
    </message>
    <message>
        <source>Tipo Bene</source>
        <translation>Güterart</translation>
    </message>
    <message>
        <source>Progr. Inv.</source>
        <translation>Inv.-Nr.</translation>
    </message>
    <message>
        <source>Tutti</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>In inventario</source>
        <translation>Im Inventar</translation>
    </message>
    <message>
        <source>Fuori inventario</source>
        <translation>Außer Inventar</translation>
    </message>
    <message>
        <source>Predisposti da fattura</source>
        <translation>Aus Rechnung vorbereitet</translation>
    </message>
    <message>
        <source>C.di C.</source>
        <translation>Kostenst.</translation>
    </message>
    <message>
        <source>Consegn.</source>
        <translation>Verwahrer</translation>
    </message>
    <message>
        <source>Fornitore</source>
        <translation>Lieferant</translation>
    </message>
    <message>
        <source>Descr.</source>
        <translation>Beschr.</translation>
    </message>
    <message>
        <source>Visualizza tutti</source>
        <translation>Alle anzeigen</translation>
    </message>
    <message>
        <source>Applica Ricerca</source>
        <translation>Suche anwenden</translation>
    </message>
    <message>
        <source>Calcola N° Progressivo</source>
        <translation>Fortl. Nr. berechnen</translation>
    </message>
    <message>
        <source>Progressivo Inventario</source>
        <translation>Inventarnummer</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Descrizione</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Classe</source>
        <translation>Klasse</translation>
    </message>
    <message>
        <source>Coll.Cont.Ec.</source>
        <translation>Verkn. Wirt.-Buchh.</translation>
    </message>
    <message>
        <source>Titolo Propr.</source>
        <translation>Eigentumstitel</translation>
    </message>
    <message>
        <source>Provenienza</source>
        <translation>Herkunft</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Note Provenienza</source>
        <translation>Anmerkungen zur Herkunft</translation>
    </message>
    <message>
        <source>Conservaz.</source>
        <translation>Erhaltungszust.</translation>
    </message>
    <message>
        <source>Scadenza Garanzia</source>
        <translation>Garantieablauf</translation>
    </message>
    <message>
        <source>Importo Ammortamento Originario</source>
        <translation>Ursprünglicher Abschreibungsbetrag</translation>
    </message>
    <message>
        <source>Anno Inizio</source>
        <translation>Anfangsjahr</translation>
    </message>
    <message>
        <source>Coeff. Amm.</source>
        <translation>Abschr.-Koeff.</translation>
    </message>
    <message>
        <source>% Primo Anno</source>
        <translation>% erstes Jahr</translation>
    </message>
    <message>
        <source>Quantita&apos;</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Importo Unitario</source>
        <translation>Einzelpreis</translation>
    </message>
    <message>
        <source>Totale</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>Totale Attuale</source>
        <translation>Aktueller Gesamtbetrag</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Anmerkungen</translation>
    </message>
    <message>
        <source>Rilev./Comp.</source>
        <translation>Erheb./Erst.</translation>
    </message>
    <message>
        <source>Data Compilaz.</source>
        <translation>Erstellungsdatum</translation>
    </message>
    <message>
        <source>Quantita&apos; attuale</source>
        <translation>Aktuelle Menge</translation>
    </message>
    <message>
        <source>Valore Residuo</source>
        <translation>Restwert</translation>
    </message>
    <message>
        <source>Tot. Amm. Contabilizzato</source>
        <translation>Verbuchte Abschreibung</translation>
    </message>
    <message>
        <source>Visualizza</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Non è stato specificato il tipo di bene.</source>
        <translation>Die Güterart wurde nicht angegeben.</translation>
    </message>
    <message>
        <source>Sei sicuro di voler cancellare il bene con tutte le informazioni ad esso collegate?</source>
        <translation>Soll das Gut mit allen verbundenen Daten wirklich gelöscht werden?</translation>
    </message>
    <message>
        <source>Sicuro di voler abbandonare ?</source>
        <translation>Wirklich verlassen ?</translation>
    </message>
    <message>
        <source>Verbali</source>
        <translation>Niederschriften</translation>
    </message>
</context>
<context>
    <name>corvan::inventory::TFormStampaVerbali</name>
    <message>
        <source>Selezione</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Consegnatario</source>
        <translation>Verwahrer</translation>
    </message>
    <message>
        <source>Subconsegnatario</source>
        <translation>Unterverwahrer</translation>
    </message>
    <message>
        <source>Entrambi</source>
        <translation>Beide</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Stampa</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Abbandona</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>UTENTE : </source>
        <translation>BENUTZER : </translation>
    </message>
    <message>
        <source>Dati non trovati</source>
        <translation>Keine Daten gefunden</translation>
    </message>
    <message>
        <source>Dati obbligatori non inseriti o errati</source>
        <translation>Pflichtdaten nicht eingegeben oder fehlerhaft</translation>
    </message>
</context>
<context>
    <name>corvan::inventory::TFormVerbali</name>
    <message>
        <source> Dati del verbale </source>
        <translation> Daten der Niederschrift </translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Funzionario</source>
        <translation>Beamter</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Anmerkungen</translation>
    </message>
    <message>
        <source>Specificare data e tipo del verbale.</source>
        <translation>Datum und Art der Niederschrift angeben.</translation>
    </message>
    <message>
        <source>Dati obbligatori non inseriti o errati</source>
        <translation>Pflichtdaten nicht eingegeben oder fehlerhaft</translation>
    </message>
    <message>
        <source>Calcola primo progressivo disponibile</source>
        <translation>Erste freie Nummer berechnen</translation>
    </message>
    <message>
        <source>Cod. Verbale</source>
        <translation>Kode Niederschrift</translation>
    </message>
    <message>
        <source>Cod. Funz.</source>
        <translation>Beamt.-Kode</translation>
    </message>
    <message>
        <source>Cod. Tipo</source>
        <translation>Kode Art</translation>
    </message>
    <message>
        <source>Tipo Verbale</source>
        <translation>Art der Niederschrift</translation>
    </message>
</context>
</TS>
