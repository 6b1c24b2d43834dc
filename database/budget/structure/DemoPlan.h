#pragma once
// The demo body's plan: a small municipality's chapters of the year before, the year and the year
// after, each with its traditional unit and economic item, its harmonised unit (mission, programme,
// title and macro-aggregate; title, typology and category) and its item of the financial plan, its
// centre and manager and its appropriation in each year. The year's revenue with the applied surplus
// of the year pays for its expenditure, the current revenue for the current expenditure; the other
// years balance without a surplus. The structure's demo writes the chapters from this table, and the
// movements' demos find the chapters they stand on through DemoChapterId.

#include "database/engine/Sql.h"

#include <QVariant>

namespace corvan::db::budget {

struct DemoChapter {
    const char* app;
    int cap, art;
    const char* description; // Italian‡German
    const char* ueb;         // traditional unit
    const char* voce;        // economic item within the unit's title and category or intervention
    const char* ueb118;      // harmonised unit
    const char* item;        // fifth-level item of the financial plan (CFPIANOFIN118)
    int centre;
    const char* manager;
    qint64 previous, current, next; // appropriations in cents of the year before, the year and the year after
};

// The surplus the year applies (CFDATIQUADRI, types 1, 2 and 4), which pays for part of the roads'
// extraordinary maintenance.
inline constexpr qint64 kDemoAppliedSurplus = 20000000;

// The one destination of use: the road fines' share bound to the roads' upkeep, 320/1 to 1520/1.
inline constexpr qint64 kDemoDestination = 900001;

inline constexpr DemoChapter kDemoChapters[] = {
    // revenue, title 1: taxes and the equalisation fund
    {"E", 10, 1, "Imposta municipale propria‡Gemeindeimmobiliensteuer", "1010010", "101", "1.101.06", "E1010106001", 2, "0002",
     72000000, 72000000, 72000000},
    {"E", 11, 1, "Imposta municipale propria - attività di verifica‡Gemeindeimmobiliensteuer - Prüfungstätigkeit", "1010010", "101",
     "1.101.06", "E1010106002", 2, "0002", 2000000, 2000000, 2000000},
    {"E", 18, 1, "Addizionale comunale all'IRPEF‡Gemeindezuschlag zur IRPEF", "1010030", "103", "1.101.16", "E1010116001", 2, "0002",
     21000000, 21000000, 21000000},
    {"E", 30, 1, "Tassa sui rifiuti (TARI)‡Abfallgebühr (TARI)", "1020060", "201", "1.101.51", "E1010151001", 2, "0002", 40500000,
     40500000, 40500000},
    {"E", 40, 1, "Fondo di solidarietà comunale‡Gemeindesolidaritätsfonds", "1030090", "301", "1.301.01", "E1030101001", 2, "0002",
     18000000, 18000000, 18000000},
    // title 2: current transfers
    {"E", 200, 1, "Trasferimenti correnti dallo Stato‡Laufende Zuweisungen des Staates", "2010100", "101", "2.101.01", "E2010101001", 2,
     "0002", 4000000, 4000000, 4000000},
    {"E", 205, 1, "Contributi correnti della Provincia autonoma‡Laufende Beiträge des Landes", "2020200", "201", "2.101.02", "E2010102001",
     2, "0002", 36600000, 36600000, 36600000},
    // title 3: services, the body's property, fines
    {"E", 302, 1, "Proventi del servizio di refezione scolastica‡Einnahmen aus der Schulausspeisung", "3010400", "301", "3.100.02",
     "E3010201008", 3, "0003", 7000000, 7000000, 7000000},
    {"E", 310, 1, "Fitti attivi e concessione delle sale comunali‡Mieten und Vergabe der Gemeindesäle", "3020500", "501", "3.100.03",
     "E3010302002", 1, "0001", 1800000, 1800000, 1800000},
    {"E", 320, 1, "Sanzioni per violazioni al codice della strada‡Strafen wegen Verstößen gegen die Straßenverkehrsordnung", "3010410",
     "302", "3.200.02", "E3020201004", 1, "0001", 2200000, 2200000, 2200000},
    // title 4: capital revenue
    {"E", 400, 1, "Contributo provinciale per la manutenzione straordinaria delle strade‡Landesbeitrag für die außerordentliche "
                  "Instandhaltung der Straßen",
     "4030800", "801", "4.200.01", "E4020102001", 4, "0004", 30000000, 30000000, 10000000},
    {"E", 420, 1, "Proventi dei permessi di costruire‡Einnahmen aus Baugenehmigungen", "4050900", "901", "4.500.01", "E4050101001", 4,
     "0004", 5000000, 5000000, 5000000},
    // title 9 (traditional 6): withholdings collected for third parties
    {"E", 900, 1, "Ritenute erariali sui redditi da lavoro dipendente‡Steuereinbehalte auf Einkommen aus nichtselbständiger Arbeit",
     "6021020", "601", "9.100.02", "E9010201001", 2, "0002", 15000000, 15000000, 15000000},
    {"E", 905, 1, "Ritenute erariali sui redditi da lavoro autonomo‡Steuereinbehalte auf Einkommen aus selbständiger Arbeit", "6021020",
     "601", "9.100.03", "E9010301001", 2, "0002", 1500000, 1500000, 1500000},
    {"E", 915, 1, "IVA da scissione dei pagamenti‡MwSt. aus der Spaltung der Zahlungen", "6051050", "602", "9.100.01", "E9010102001", 2,
     "0002", 8500000, 8500000, 8500000},

    // expenditure, title 1: mission 1, institutional and general services
    {"S", 1010, 1, "Indennità di carica agli amministratori‡Amtsentschädigungen der Verwalter", "1010103", "305", "0101.1.103",
     "U1030201001", 1, "0001", 4200000, 4200000, 4200000},
    {"S", 1020, 1, "Retribuzioni del personale della segreteria‡Gehälter des Personals des Sekretariats", "1010201", "101", "0102.1.101",
     "U1010101002", 1, "0001", 18500000, 18500000, 18500000},
    {"S", 1022, 1, "Contributi sulle retribuzioni della segreteria‡Sozialbeiträge auf die Gehälter des Sekretariats", "1010201", "103",
     "0102.1.101", "U1010201001", 1, "0001", 5500000, 5500000, 5500000},
    {"S", 1025, 1, "IRAP sulle retribuzioni del personale‡IRAP auf die Gehälter des Personals", "1010207", "701", "0102.1.102",
     "U1020101001", 1, "0001", 4800000, 4800000, 4800000},
    {"S", 1030, 1, "Retribuzioni del personale dell'anagrafe e dello stato civile‡Gehälter des Personals des Melde- und Standesamts",
     "1010701", "101", "0107.1.101", "U1010101002", 1, "0001", 11000000, 11000000, 11000000},
    {"S", 1032, 1, "Contributi sulle retribuzioni dell'anagrafe‡Sozialbeiträge auf die Gehälter des Meldeamts", "1010701", "103",
     "0107.1.101", "U1010201001", 1, "0001", 3300000, 3300000, 3300000},
    // the offices' running costs under two units and, in one of them, under both managers of centre 2
    {"S", 1040, 1, "Spese per il funzionamento degli uffici‡Ausgaben für den Betrieb der Ämter", "1010203", "301", "0102.1.103",
     "U1030216002", 1, "0001", 2500000, 2500000, 2500000},
    {"S", 1040, 1, "Spese per il funzionamento degli uffici‡Ausgaben für den Betrieb der Ämter", "1010203", "301", "0102.1.103",
     "U1030216002", 2, "0001", 1200000, 1200000, 1200000},
    {"S", 1040, 1, "Spese per il funzionamento degli uffici‡Ausgaben für den Betrieb der Ämter", "1010302", "201", "0103.1.103",
     "U1030102001", 2, "0002", 800000, 800000, 800000},
    {"S", 1045, 1, "Spese telefoniche e per le reti di trasmissione‡Telefon- und Netzkosten", "1010203", "301", "0102.1.103", "U1030205001",
     1, "0001", 950000, 950000, 950000},
    {"S", 1065, 1, "Energia elettrica e riscaldamento degli edifici comunali‡Strom und Heizung der Gemeindegebäude", "1010503", "302",
     "0105.1.103", "U1030205004", 4, "0004", 7200000, 7200000, 7200000},
    {"S", 1080, 1, "Retribuzioni del personale del servizio finanziario‡Gehälter des Personals des Finanzdienstes", "1010301", "101",
     "0103.1.101", "U1010101002", 2, "0002", 12000000, 12000000, 12000000},
    {"S", 1085, 1, "Contributi sulle retribuzioni del servizio finanziario‡Sozialbeiträge auf die Gehälter des Finanzdienstes", "1010301",
     "103", "0103.1.101", "U1010201001", 2, "0002", 3600000, 3600000, 3600000},
    {"S", 1110, 1, "Manutenzione ordinaria degli edifici comunali‡Ordentliche Instandhaltung der Gemeindegebäude", "1010503", "303",
     "0105.1.103", "U1030209008", 4, "0004", 4800000, 4800000, 4800000},
    {"S", 1800, 1, "Retribuzioni del personale dell'ufficio tecnico‡Gehälter des Personals des Bauamts", "1010601", "101", "0106.1.101",
     "U1010101002", 4, "0004", 13500000, 13500000, 13500000},
    {"S", 1805, 1, "Contributi sulle retribuzioni dell'ufficio tecnico‡Sozialbeiträge auf die Gehälter des Bauamts", "1010601", "103",
     "0106.1.101", "U1010201001", 4, "0004", 4000000, 4000000, 4000000},
    // mission 3, local police
    {"S", 1400, 1, "Retribuzioni del personale della polizia locale‡Gehälter des Personals der Ortspolizei", "1030101", "101", "0301.1.101",
     "U1010101002", 1, "0001", 9500000, 9500000, 9500000},
    {"S", 1410, 1, "Carburante e funzionamento della polizia locale‡Treibstoff und Betrieb der Ortspolizei", "1030102", "202", "0301.1.103",
     "U1030102002", 1, "0001", 1100000, 1100000, 1100000},
    // mission 4, education
    {"S", 1300, 2, "Materiale didattico per le scuole‡Lehrmaterial für die Schulen", "1040202", "203", "0402.1.103", "U1030102999", 3,
     "0003", 450000, 450000, 450000},
    {"S", 1310, 1, "Servizio di refezione scolastica‡Schulausspeisung", "1040503", "304", "0406.1.103", "U1030215999", 3, "0003", 15000000,
     15000000, 15000000},
    {"S", 1320, 1, "Servizio di trasporto scolastico‡Schülerbeförderung", "1040503", "304", "0406.1.103", "U1030215999", 3, "0003", 7000000,
     7000000, 7000000},
    {"S", 1330, 1, "Contributo alla scuola dell'infanzia‡Beitrag an den Kindergarten", "1040105", "501", "0401.1.104", "U1040401001", 3,
     "0003", 3800000, 3800000, 3800000},
    // mission 10, roads
    {"S", 1510, 1, "Illuminazione pubblica: energia e manutenzione‡Öffentliche Beleuchtung: Strom und Wartung", "1080203", "302",
     "1005.1.103", "U1030205004", 4, "0004", 8500000, 8500000, 8500000},
    {"S", 1520, 1, "Manutenzione ordinaria delle strade comunali‡Ordentliche Instandhaltung der Gemeindestraßen", "1080103", "303",
     "1005.1.103", "U1030209008", 4, "0004", 5800000, 5800000, 5800000},
    {"S", 1530, 1, "Sgombero della neve‡Schneeräumung", "1080103", "304", "1005.1.103", "U1030299999", 4, "0004", 4500000, 4500000,
     4500000},
    // mission 9, waste
    {"S", 1610, 1, "Servizio di raccolta e smaltimento dei rifiuti‡Sammlung und Entsorgung der Abfälle", "1090503", "304", "0903.1.103",
     "U1030215999", 4, "0004", 40500000, 40500000, 40500000},
    // missions 6 and 12, associations, families, cemetery
    {"S", 1710, 1, "Contributi alle famiglie in difficoltà‡Beiträge an bedürftige Familien", "1100405", "501", "1205.1.104", "U1040202999",
     1, "0001", 2800000, 2800000, 2800000},
    {"S", 1720, 1, "Servizio cimiteriale‡Friedhofsdienst", "1100503", "304", "1209.1.103", "U1030299999", 4, "0004", 1400000, 1400000,
     1400000},
    {"S", 1730, 1, "Contributi alle associazioni culturali e sportive‡Beiträge an Kultur- und Sportvereine", "1060305", "501", "0601.1.104",
     "U1040401001", 1, "0001", 2200000, 2200000, 2200000},
    // mission 20, funds
    {"S", 1900, 1, "Fondo di riserva‡Reservefonds", "1010811", "001", "2001.1.110", "U1100101001", 2, "0002", 1200000, 1200000, 1200000},
    {"S", 1910, 1, "Fondo crediti di dubbia esigibilità‡Fonds für zweifelhafte Forderungen", "1010810", "001", "2002.1.110", "U1100103001",
     2, "0002", 3500000, 3500000, 3500000},
    // title 2: investments, the roads paid by the province's grant and the applied surplus
    {"S", 2510, 1, "Manutenzione straordinaria delle strade comunali‡Außerordentliche Instandhaltung der Gemeindestraßen", "2080101", "101",
     "1005.2.202", "U2020109012", 4, "0004", 30000000, 50000000, 10000000},
    {"S", 2530, 1, "Adeguamento dell'edificio scolastico‡Anpassung des Schulgebäudes", "2040201", "101", "0402.2.202", "U2020109003", 4,
     "0004", 5000000, 5000000, 5000000},
    // title 7 (traditional 4): withholdings paid over
    {"S", 4010, 1, "Versamento delle ritenute erariali sul lavoro dipendente‡Abführung der Steuereinbehalte, nichtselbständige Arbeit",
     "4000002", "201", "9901.7.701", "U7010201001", 2, "0002", 15000000, 15000000, 15000000},
    {"S", 4020, 1, "Versamento delle ritenute erariali sul lavoro autonomo‡Abführung der Steuereinbehalte, selbständige Arbeit", "4000002",
     "201", "9901.7.701", "U7010301001", 2, "0002", 1500000, 1500000, 1500000},
    {"S", 4030, 1, "Versamento dell'IVA da scissione dei pagamenti‡Abführung der MwSt. aus der Spaltung der Zahlungen", "4000005", "501",
     "9901.7.701", "U7010102001", 2, "0002", 8500000, 8500000, 8500000},
};

// The demo chapter of the year (side, chapter and article; for a chapter under several units or
// centres also the unit and the centre), or null when the body has none.
inline QVariant DemoChapterId(const SqlRunner& sql, int year, const char* app, int cap, int art, const char* ueb = nullptr, int centre = 0)
{
    return sql.scalar(QStringLiteral("SELECT MIN(c.IDCAPITOLO) FROM CFCAPITOLIPEG c LEFT JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR "
                                     "WHERE c.ESER = ? AND c.APP = ? AND c.CAP = ? AND c.ART = ? AND (? = '' OR c.UEB = ?) "
                                     "AND (? = 0 OR a.NUMCDR = ?)"),
                      {year, QString::fromLatin1(app), cap, art, QString::fromLatin1(ueb ? ueb : ""), QString::fromLatin1(ueb ? ueb : ""),
                       centre, centre});
}

} // namespace corvan::db::budget
