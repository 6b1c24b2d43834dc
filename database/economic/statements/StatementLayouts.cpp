/*
 * Supplies the two constant tables that give the printed statements their lines, order and
 * arithmetic. Ledger amounts enter at the Partial and Item lines, found by line id; the Total and
 * Overall lines then build on them through their terms, which also name line ids. In both tables a
 * term points only to a line listed above it, so one pass from top to bottom can work out the
 * whole statement. Each table is built at the first call of its function and shared by later
 * callers.
 */
#include "database/economic/statements/StatementLayouts.h"

namespace corvan::db::statements {

namespace {
using K = LineKind;
} // namespace

const std::vector<LayoutLine>& IncomeStatementLayout()
{
    // The first number is the line's id, not the number printed in its text: id 16 prints as "12
    // Prestazioni di servizi", while the text "16 Quote di ammortamento" belongs to id 20.
    // CERIGHEMASTRI, the stored print rows and the terms all refer to the id, so renumbering a
    // line means changing them together. Id 10 is not used. A line added to a section counts only
    // once its id also stands in the terms of that section's total.
    static const std::vector<LayoutLine> lines{
        {1, K::Heading, "A) PROVENTI DELLA GESTIONE", "A) ERTRÄGE AUS DER GEBARUNG", {}},
        {2, K::Item, "1 Proventi tributari", "1 Steuererträge", {}},
        {3, K::Item, "2 Proventi da trasferimenti", "2 Erträge aus Zuweisungen", {}},
        {4, K::Item, "3 Proventi da servizi pubblici", "3 Erträge aus öffentlichen Diensten", {}},
        {5, K::Item, "4 Proventi da gestione patrimoniale", "4 Erträge aus der Vermögensverwaltung", {}},
        {6, K::Item, "5 Proventi diversi", "5 Verschiedene Erträge", {}},
        {7, K::Item, "6 Proventi da concessioni di edificare", "6 Erträge aus Baukonzessionen", {}},
        {8, K::Item, "7 Incrementi di immobilizzazioni per lavori interni", "7 Erhöhung des Anlagevermögens durch Eigenleistungen", {}},
        {9, K::Item, "8 Variazioni nelle rimanenze di prodotti in corso di lavorazione e finiti",
         "8 Veränderung der Bestände an unfertigen und fertigen Erzeugnissen", {}},
        {11, K::Total, "Totale proventi della gestione (A)", "Summe der Erträge aus der Gebarung (A)",
         {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}}},
        {12, K::Heading, "B) COSTI DELLA GESTIONE", "B) AUFWENDUNGEN DER GEBARUNG", {}},
        {13, K::Item, "9 Personale", "9 Personal", {}},
        {14, K::Item, "10 Acquisto di materie prime e/o beni di consumo", "10 Ankauf von Rohstoffen und Verbrauchsgütern", {}},
        {15, K::Item, "11 Variazioni nelle rimanenze di materie prime e/o beni di consumo",
         "11 Veränderung der Bestände an Rohstoffen und Verbrauchsgütern", {}},
        {16, K::Item, "12 Prestazioni di servizi", "12 Dienstleistungen", {}},
        {17, K::Item, "13 Utilizzo beni di terzi", "13 Nutzung von Gütern Dritter", {}},
        {18, K::Item, "14 Trasferimenti", "14 Zuweisungen", {}},
        {19, K::Item, "15 Imposte e tasse", "15 Steuern und Gebühren", {}},
        {20, K::Item, "16 Quote di ammortamento d'esercizio", "16 Abschreibungen des Haushaltsjahres", {}},
        {21, K::Total, "Totale costi di gestione (B)", "Summe der Aufwendungen der Gebarung (B)",
         {{13, 1}, {14, 1}, {15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 1}}},
        {22, K::Overall, "RISULTATO DELLA GESTIONE (A-B)", "ERGEBNIS DER GEBARUNG (A-B)", {{11, 1}, {21, -1}}},
        {23, K::Heading, "C) PROVENTI ED ONERI DA AZIENDE SPECIALI E PARTECIPATE",
         "C) ERTRÄGE UND AUFWENDUNGEN AUS SONDERBETRIEBEN UND BETEILIGUNGEN", {}},
        {24, K::Item, "17 Utili", "17 Gewinne", {}},
        {25, K::Item, "18 Interessi su capitale di dotazione", "18 Zinsen auf das Dotationskapital", {}},
        {26, K::Item, "19 Trasferimenti ad aziende speciali e partecipate", "19 Zuweisungen an Sonderbetriebe und Beteiligungen", {}},
        {27, K::Total, "Totale (C)", "Summe (C)", {{24, 1}, {25, 1}, {26, -1}}},
        {28, K::Overall, "RISULTATO DELLA GESTIONE OPERATIVA (A-B+/-C)", "ERGEBNIS DER BETRIEBSGEBARUNG (A-B+/-C)", {{22, 1}, {27, 1}}},
        {29, K::Heading, "D) PROVENTI ED ONERI FINANZIARI", "D) FINANZERTRÄGE UND -AUFWENDUNGEN", {}},
        {30, K::Item, "20 Interessi attivi", "20 Aktivzinsen", {}},
        {31, K::Heading, "21 Interessi passivi:", "21 Passivzinsen:", {}},
        {32, K::Partial, "- su mutui e prestiti", "- auf Darlehen", {}},
        {33, K::Partial, "- su obbligazioni", "- auf Anleihen", {}},
        {34, K::Partial, "- su anticipazioni", "- auf Vorschüsse", {}},
        {35, K::Total, "Totale interessi passivi", "Summe der Passivzinsen", {{32, 1}, {33, 1}, {34, 1}}},
        {36, K::Overall, "Totale (D)", "Summe (D)", {{30, 1}, {35, -1}}},
        {37, K::Heading, "E) PROVENTI ED ONERI STRAORDINARI", "E) AUSSERORDENTLICHE ERTRÄGE UND AUFWENDUNGEN", {}},
        {38, K::Heading, "Proventi", "Erträge", {}},
        {39, K::Partial, "22 Insussistenze del passivo", "22 Wegfall von Passiva", {}},
        {40, K::Partial, "23 Sopravvenienze attive", "23 Außerordentliche Erträge", {}},
        {41, K::Partial, "24 Plusvalenze patrimoniali", "24 Veräußerungsgewinne", {}},
        {42, K::Total, "Totale proventi straordinari", "Summe der außerordentlichen Erträge", {{39, 1}, {40, 1}, {41, 1}}},
        {43, K::Heading, "Oneri", "Aufwendungen", {}},
        {44, K::Partial, "25 Insussistenze dell'attivo", "25 Wegfall von Aktiva", {}},
        {45, K::Partial, "26 Minusvalenze patrimoniali", "26 Veräußerungsverluste", {}},
        {46, K::Partial, "27 Accantonamento per svalutazione crediti", "27 Rückstellung für Forderungsabwertung", {}},
        {47, K::Partial, "28 Oneri straordinari", "28 Außerordentliche Aufwendungen", {}},
        {48, K::Total, "Totale oneri straordinari", "Summe der außerordentlichen Aufwendungen", {{44, 1}, {45, 1}, {46, 1}, {47, 1}}},
        {49, K::Overall, "Totale (E)", "Summe (E)", {{42, 1}, {48, -1}}},
        {50, K::Overall, "RISULTATO ECONOMICO DI ESERCIZIO", "WIRTSCHAFTSERGEBNIS DES HAUSHALTSJAHRES", {{28, 1}, {36, 1}, {49, 1}}},
    };
    // The reference stays valid until the program ends, and initialising a local static is
    // thread-safe in C++, so callers need neither a copy nor a lock to read the table.
    return lines;
}

const std::vector<LayoutLine>& BalanceSheetLayout()
{
    static const std::vector<LayoutLine> lines{
        {10, K::Heading, "ATTIVO", "AKTIVA", {}},
        {20, K::Heading, "A) IMMOBILIZZAZIONI", "A) ANLAGEVERMÖGEN", {}},
        {30, K::Item, "I Immobilizzazioni immateriali", "I Immaterielles Anlagevermögen", {}},
        {40, K::Item, "II Immobilizzazioni materiali", "II Sachanlagen", {}},
        {50, K::Item, "III Immobilizzazioni finanziarie", "III Finanzanlagen", {}},
        {60, K::Total, "Totale immobilizzazioni (A)", "Summe Anlagevermögen (A)", {{30, 1}, {40, 1}, {50, 1}}},
        {200, K::Heading, "B) ATTIVO CIRCOLANTE", "B) UMLAUFVERMÖGEN", {}},
        {330, K::Item, "I Rimanenze", "I Vorräte", {}},
        {340, K::Item, "II Crediti", "II Forderungen", {}},
        {370, K::Item, "III Attività finanziarie che non costituiscono immobilizzi", "III Wertpapiere des Umlaufvermögens", {}},
        {580, K::Item, "IV Disponibilità liquide", "IV Flüssige Mittel", {}},
        {590, K::Total, "Totale attivo circolante (B)", "Summe Umlaufvermögen (B)", {{330, 1}, {340, 1}, {370, 1}, {580, 1}}},
        {610, K::Heading, "C) RATEI E RISCONTI", "C) RECHNUNGSABGRENZUNGSPOSTEN", {}},
        {650, K::Item, "I Ratei attivi", "I Aktive Rechnungsabgrenzung", {}},
        {660, K::Item, "II Risconti attivi", "II Aktive Rechnungsabgrenzungsposten", {}},
        {670, K::Total, "Totale ratei e risconti (C)", "Summe Rechnungsabgrenzungsposten (C)", {{650, 1}, {660, 1}}},
        {760, K::Total, "TOTALE DELL'ATTIVO (A+B+C)", "SUMME DER AKTIVA (A+B+C)", {{60, 1}, {590, 1}, {670, 1}}},
        {770, K::Heading, "PASSIVO", "PASSIVA", {}},
        {800, K::Heading, "A) PATRIMONIO NETTO", "A) REINVERMÖGEN", {}},
        {810, K::Item, "I Netto patrimoniale", "I Nettovermögen", {}},
        {820, K::Item, "II Netto da beni demaniali", "II Nettovermögen aus Gütern des öffentlichen Guts", {}},
        {850, K::Total, "Totale patrimonio netto (A)", "Summe Reinvermögen (A)", {{810, 1}, {820, 1}}},
        {860, K::Item, "B) CONFERIMENTI", "B) EINLAGEN", {}},
        {1000, K::Heading, "C) DEBITI", "C) VERBINDLICHKEITEN", {}},
        {1060, K::Item, "I Debiti di finanziamento", "I Finanzierungsverbindlichkeiten", {}},
        {1070, K::Item, "II Debiti di funzionamento", "II Betriebsverbindlichkeiten", {}},
        {1100, K::Item, "III Altri debiti", "III Sonstige Verbindlichkeiten", {}},
        {1110, K::Total, "Totale debiti (C)", "Summe Verbindlichkeiten (C)", {{1060, 1}, {1070, 1}, {1100, 1}}},
        {1120, K::Heading, "D) RATEI E RISCONTI", "D) RECHNUNGSABGRENZUNGSPOSTEN", {}},
        {1130, K::Item, "I Ratei passivi", "I Passive Rechnungsabgrenzung", {}},
        {1140, K::Item, "II Risconti passivi", "II Passive Rechnungsabgrenzungsposten", {}},
        {1150, K::Total, "Totale ratei e risconti (D)", "Summe Rechnungsabgrenzungsposten (D)", {{1130, 1}, {1140, 1}}},
        {1160, K::Total, "TOTALE DEL PASSIVO (A+B+C+D)", "SUMME DER PASSIVA (A+B+C+D)", {{850, 1}, {860, 1}, {1110, 1}, {1150, 1}}},
    };
    return lines;
}

} // namespace corvan::db::statements
