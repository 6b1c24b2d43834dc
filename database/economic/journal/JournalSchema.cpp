/*
 * Declares the journal's tables and views on a module and supplies the starting rows a demo
 * database needs. The views are put together from SQL text: small helpers return expressions that
 * are pasted into a larger SELECT, so each helper depends on the table aliases of the query around
 * it. DeclareJournalSchema is the entry point and hands DemoRows over as the demo step. The phase
 * numbers and ledger codes written there are the same ones that the booking of movements and the
 * accrual rules use as constants, so they have to change together.
 */
#include "database/economic/journal/JournalFigures.h"
#include "database/economic/journal/JournalInternal.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Session.h"
#include "database/engine/LegalNumbers.h"

namespace corvan::db::journal {

namespace {

// ISO date text as "dd/mm/yyyy".
QString ItalianDateSql(const QString& iso)
{
    // SUBSTR counts from 1, so '2024-03-05' gives '05' || '/' || '03' || '/' || '2024'. The
    // expression passed in is repeated three times in the SQL.
    return S("SUBSTR(%1, 9, 2) || '/' || SUBSTR(%1, 6, 2) || '/' || SUBSTR(%1, 1, 4)").arg(iso);
}

QString Num(const QString& column) { return S("CAST(%1 AS VARCHAR(12))").arg(column); }

// The movement an entry came from, as year "/" number (invoices: date "/" number), by its phase.
QString SourceReferenceSql()
{
    // Builds a subquery tied to the outer entry through alias p: the detail row carrying the
    // entry's IDPRIMANOTA leads to its header, whose year and number give for example "2024/15".
    // LIMIT 1 keeps the result a single value even if several rows carry the same entry.
    const auto movement = [](const char* detail, const char* head, const char* key, const char* number) {
        return S("(SELECT %1 || '/' || %2 FROM %3 d JOIN %4 h ON h.%5 = d.%5 WHERE d.IDPRIMANOTA = p.IDPRIMANOTA LIMIT 1)")
            .arg(Num(S("h.ESER")), Num(S("h.") + S(number)), S(detail), S(head), S(key));
    };
    // A missing invoice number becomes empty text, because joining a NULL with || would lose the
    // date as well.
    const QString invoice = S("(SELECT %1 || '/' || COALESCE(f.NUMFAT, '') FROM CFFATFIN d JOIN CIFATTURE f ON f.IDFATT = d.IDFATT "
                              "WHERE d.IDPRIMANOTA = p.IDPRIMANOTA LIMIT 1)")
                                .arg(ItalianDateSql(S("f.DTAFAT")));
    // Invoices of sale (4) and of purchase (9) share one expression, since both reach the entry
    // through CFFATFIN. There is no ELSE: phases 11 to 13 (manual, closing, opening) come from no
    // movement and give NULL.
    return S("CASE p.IDFASEBILFIN WHEN 1 THEN ") + movement("CFDETTACCERTAMENTI", "CFACCERTAMENTI", "IDACC", "NUMACC") +
           S(" WHEN 2 THEN ") + movement("CFVARACC", "CFACCERTAMENTI", "IDACC", "NUMACC") + S(" WHEN 3 THEN ") +
           movement("CFDETTREVERSALI", "CFREVERSALI", "IDREV", "NUMREV") + S(" WHEN 4 THEN ") + invoice + S(" WHEN 5 THEN ") +
           movement("CFSTORNIREV", "CFREVERSALI", "IDREV", "NUMREV") + S(" WHEN 6 THEN ") +
           movement("CFDETTIMPEGNI", "CFIMPEGNI", "IDIMP", "NUMIMP") + S(" WHEN 7 THEN ") +
           movement("CFSTORNIIMP", "CFIMPEGNI", "IDIMP", "NUMIMP") + S(" WHEN 8 THEN ") +
           movement("CFDETTMANDATI", "CFMANDATI", "IDMAND", "NUMMAND") + S(" WHEN 9 THEN ") + invoice + S(" WHEN 10 THEN ") +
           movement("CFSTORNIMAND", "CFMANDATI", "IDMAND", "NUMMAND") + S(" END");
}

void DemoRows(DemoContext& d)
{
    // The phases stand for the whole step: once a single one exists, the centre and the chart rows
    // below are not looked at either.
    if (d.sql().exists(S("SELECT 1 FROM CEFASIBILFIN")))
        return;
    // These ids are fixed: SourceReferenceSql branches on them and the movement booking writes
    // them, for example 6 for a row of CFDETTIMPEGNI and 13 for the demo's opening entry.
    const struct { int id; const char* it; const char* de; } phases[] = {
        {1, "Dettaglio accertamento", "Feststellungsdetail"},     {2, "Variazione accertamento", "Änderung der Feststellung"},
        {3, "Dettaglio reversale", "Einhebungsauftragsdetail"},   {4, "Fattura di vendita", "Ausgangsrechnung"},
        {5, "Storno reversale", "Storno Einhebungsauftrag"},      {6, "Dettaglio impegno", "Zweckbindungsdetail"},
        {7, "Variazione impegno", "Änderung der Zweckbindung"},   {8, "Dettaglio mandato", "Zahlungsauftragsdetail"},
        {9, "Fattura di acquisto", "Eingangsrechnung"},           {10, "Storno mandato", "Storno Zahlungsauftrag"},
        {11, "Manuale", "Manuell"},                               {12, "Chiusura", "Abschluss"},
        {13, "Apertura", "Eröffnung"}};
    for (const auto& p : phases)
        d.insert(S("CEFASIBILFIN"), {{S("IDFASEBILFIN"), p.id}, {S("DESFASEBILFIN"), ItalianGerman(p.it, p.de)}});

    // the centre of what is not split yet
    if (!d.sql().exists(S("SELECT 1 FROM CFCENTRIDICOSTORICAVO WHERE CODCDC = '0'")))
        d.insert(S("CFCENTRIDICOSTORICAVO"), {{S("CODCDC"), S("0")}, {S("DESCDC"), ItalianGerman("Da ripartire", "Aufzuteilen")}});

    // the ledgers of the accruals and deferrals and a ledger of costs split over the centres, where
    // the chart does not have them yet
    const Table* ledgers = FindTable(S("CFMASTRICONTABECONOMICA"));
    // The chart may be declared under either of two names, so the queries below take the name from
    // the table that was found.
    if (!ledgers)
        ledgers = FindTable(S("CFMASTRICONTABEC"));
    const Table* accounts = FindTable(S("CFCONTICONTABECONOMICA"));
    if (!accounts)
        accounts = FindTable(S("CFCONTICONTABEC"));
    // Without both tables the chart rows are skipped, while the phases and the centre written
    // above stay.
    if (!ledgers || !accounts)
        return;
    // RATA, RATP, RISA and RISP with account "100" are what AccrualOrDeferralSides balances on. E1
    // begins with "E", so SplitLedger holds for it and its lines are split over centres.
    const struct { const char* mastro; const char* tipo; const char* natura; const char* des; const char* conto; const char* desConto; } chart[] = {
        {"E1", "E", "C", "Costi per servizi‡Kosten für Dienstleistungen", "10", "Servizi diversi‡Verschiedene Dienstleistungen"},
        {"RATA", "P", "A", "Ratei attivi‡Aktive Rechnungsabgrenzung", "100", "Ratei attivi‡Aktive Rechnungsabgrenzung"},
        {"RATP", "P", "P", "Ratei passivi‡Passive Rechnungsabgrenzung", "100", "Ratei passivi‡Passive Rechnungsabgrenzung"},
        {"RISA", "P", "A", "Risconti attivi‡Aktive Rechnungsabgrenzungsposten", "100", "Risconti attivi‡Aktive Rechnungsabgrenzungsposten"},
        {"RISP", "P", "P", "Risconti passivi‡Passive Rechnungsabgrenzungsposten", "100", "Risconti passivi‡Passive Rechnungsabgrenzungsposten"}};
    for (const auto& c : chart) {
        // Ledger and account are checked apart, so a ledger already in the chart keeps its own
        // data and gains just the missing account. The ledger goes first so that its account has
        // one to belong to.
        if (!d.sql().exists(S("SELECT 1 FROM %1 WHERE MASTRO = ?").arg(ledgers->name()), {S(c.mastro)}))
            d.insert(ledgers->name(), {{S("MASTRO"), S(c.mastro)}, {S("TIPO"), S(c.tipo)}, {S("NATURA"), S(c.natura)}, {S("DESMASTRO"), S(c.des)}});
        if (!d.sql().exists(S("SELECT 1 FROM %1 WHERE MASTRO = ? AND CONTO = ?").arg(accounts->name()), {S(c.mastro), S(c.conto)}))
            d.insert(accounts->name(), {{S("MASTRO"), S(c.mastro)}, {S("CONTO"), S(c.conto)}, {S("DESCONTO"), S(c.desConto)}});
    }
}

} // namespace

// Both arguments are SQL expressions, not values: the view passes the columns p.FLTIPOREG and
// s.SEPARAT. Flag '1' gives Rateo, '2' Risconto, and anything else, NULL included, falls to
// Normale.
QString TypeNameSql(const QString& flag, const QString& separator)
{
    // Three separators are written whatever the names, so each language keeps its position. The
    // names go between single quotes unescaped and so must not contain an apostrophe.
    const auto name = [&](const char* it, const char* de, const char* fr) {
        return S("'%1' || %2 || '%3' || %2 || '' || %2 || '%4'").arg(S(it), separator, S(de), S(fr));
    };
    return S("CASE %1 WHEN '1' THEN %2 WHEN '2' THEN %3 ELSE %4 END")
        .arg(flag, name("Rateo", "Rate", "Taux"), name("Risconto", "Rediskont", "Réescompte"), name("Normale", "Normal", "Normal"));
}

void DeclareJournalSchema(Module& m)
{
    // No sequence is declared here, unlike for entries and lines, because the phase ids are fixed
    // numbers.
    Columns(m.table(S("CEFASIBILFIN")), S("*IDFASEBILFIN:i DESFASEBILFIN:m255"));
    // The column list names neither CODSES nor TMSLOCK, yet the view below and the booking's
    // updates use both, so the lockStamp call has to stay.
    Table& entries = Columns(m.table(S("CEPRIMANOTA")),
        S("*IDPRIMANOTA:i ESER:i NUMREG:i DATAREG:d IDFASEBILFIN:i IDCAPITOLO:i FLTIPOREG:t1 DTAINI:d "
          "DTAFIN:d"))
                         .lockStamp(S("CODSES"));
    UniqueNumber(entries);
    DeclareTableSequence(entries, S("IDPRIMANOTA"));
    // NUMELEM gives the order of the lines within an entry. The booking compares stored and
    // computed lines one by one in that order, and a changed order would count as a difference.
    Table& lines = Columns(m.table(S("CERIGHEPRINOT")),
                           S("*IDRIGHEPRINOT:i IDPRIMANOTA:i NUMELEM:i MASTRODARE:t4 CONTODARE:t40 IMPORTODARE:a "
                             "MASTROAVERE:t4 CONTOAVERE:t40 IMPORTOAVERE:a"))
                       .lockStamp(S("CODSES"))
                       .index({S("IDPRIMANOTA"), S("NUMELEM")});
    DeclareTableSequence(lines, S("IDRIGHEPRINOT"));
    // One row per line and centre. With a line of 100.00 and 60.00 given to other centres, centre
    // "0" holds the remaining 40.00.
    Columns(m.table(S("CEPRINOTCDC")), S("*IDRIGHEPRINOT:i *CODCDC:t4 IMPORTO:a")).lockStamp(S("CODSES"));
    Columns(m.table(S("CEPRINOTCDCZORAK")), S("*IDRIGHEPRINOT:i *CODCDCZORAK:t10 IMPORTO:a IDAZIONE:i")).lockStamp(S("CODSES"));
    // the rows of the print of the conto del patrimonio, filled by the formation of the statements
    Columns(m.table(S("CESTAMPACONTPATR")),
            S("*ESER:i *IDCESTCONTPATR:i DESCRIZIONE:m1023 IMPPAR:a IMPCONSINI:a IMPVARFINAUM:a IMPVARFINDIM:a IMPALTRVARAUM:a "
              "IMPALTRVARDIM:a IMPCONSFIN:a"));

    m.view(S("VWFRMCEFASIBILFIN"), S("SELECT f.IDFASEBILFIN, f.IDFASEBILFIN AS ID, ") + MlAs(S("DESFASEBILFIN"), S("f")) +
                                      S(" FROM CEFASIBILFIN f"));
    // VWSELSEPARAT is cross joined to supply the separator and must give exactly one row: none
    // would empty the view, two would list each entry twice. The phase is left joined, so an entry
    // without a known phase still shows. An entry with 100.00 in debit and 90.00 in credit gets
    // SBILANCIATA 'S'.
    m.view(S("VWFRMCEPRIMANOTAMOV"),
           S("SELECT p.NUMREG, p.ESER, p.DATAREG, p.IDFASEBILFIN, ") + MlAs(S("DESFASEBILFIN"), S("f")) +
               S(", p.IDPRIMANOTA, p.IDCAPITOLO, p.TMSLOCK, p.FLTIPOREG, p.IDPRIMANOTA AS ID, p.DTAINI, p.DTAFIN, ") + SourceReferenceSql() +
               S(" AS ESERNUM, ") + TypeNameSql(S("p.FLTIPOREG"), S("s.SEPARAT")) +
               // an entry whose debits and credits differ is marked: the closing and the statements refuse its year
               S(" AS TIPO, CASE WHEN ") + EntryBalance(S("p.IDPRIMANOTA")) +
               S(" <> 0 THEN 'S' ELSE 'N' END AS SBILANCIATA FROM CEPRIMANOTA p LEFT JOIN CEFASIBILFIN f ON f.IDFASEBILFIN = p.IDFASEBILFIN CROSS JOIN VWSELSEPARAT s"));
    // a line's ledger and account whatever its side; the account's name from the chart
    m.view(S("VWFRMCEDETTPRIMANOTA"),
           S("SELECT p.IDPRIMANOTA, r.IDRIGHEPRINOT, p.IDCAPITOLO, p.ESER, p.NUMREG, p.DATAREG, p.IDFASEBILFIN, ") +
               MlAs(S("DESFASEBILFIN"), S("f")) +
               S(", p.FLTIPOREG, p.DTAINI, p.DTAFIN, COALESCE(r.MASTRODARE, '') || COALESCE(r.MASTROAVERE, '') AS MASTRO, "
                 "COALESCE(r.CONTODARE, '') || COALESCE(r.CONTOAVERE, '') AS CONTO, r.NUMELEM, c.DESCONTO, c.CAPOMASTRO, c.CAPOCONTO, "
                 "COALESCE(r.IMPORTOAVERE, 0) AS IMPORTOAVERE, COALESCE(r.IMPORTODARE, 0) AS IMPORTODARE, "
                 "CASE WHEN COALESCE(r.IMPORTOAVERE, 0) = 0 THEN 'D' ELSE 'A' END AS FLIMPORTO, r.TMSLOCK, r.CODSES "
                 "FROM CEPRIMANOTA p JOIN CERIGHEPRINOT r ON r.IDPRIMANOTA = p.IDPRIMANOTA "
                 "LEFT JOIN CEFASIBILFIN f ON f.IDFASEBILFIN = p.IDFASEBILFIN "
                 "LEFT JOIN VWPRNCFCONTICONTABECONOMICA c ON c.MASTRO = COALESCE(r.MASTRODARE, r.MASTROAVERE) "
                 "AND c.CONTO = COALESCE(r.CONTODARE, r.CONTOAVERE)"));
    // The left join keeps a split whose centre is no longer in the list of centres; it then shows
    // without a description.
    m.view(S("VWFRMCEPRINOTCDC"), S("SELECT s.IDRIGHEPRINOT, s.CODCDC, s.IMPORTO, s.CODSES, s.TMSLOCK, ") + MlAs(S("DESCDC"), S("c")) +
                                      S(" FROM CEPRINOTCDC s LEFT JOIN CFCENTRIDICOSTORICAVO c ON c.CODCDC = s.CODCDC"));
    m.view(S("VWPRNCESTAMPACONTPATR"), S("SELECT s.ESER, s.IDCESTCONTPATR, ") + MlAs(S("DESCRIZIONE"), S("s")) +
                                           S(", s.IMPPAR, s.IMPCONSINI, s.IMPVARFINAUM, s.IMPVARFINDIM, s.IMPALTRVARAUM, s.IMPALTRVARDIM, "
                                             "s.IMPCONSFIN FROM CESTAMPACONTPATR s"));
    m.demo(DemoRows);
}

} // namespace corvan::db::journal
