// The demo body's VAT tables: document and declaration types, the usual rates with the natures of
// exemption, a purchase register with a commercial and an institutional section and a sales register
// (the commercial purchases' self-invoices go to the sales section), payment methods with their
// electronic-invoice codes and the fiscal regimes, and the body's options of the electronic invoices.

#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QDir>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

void DocumentTypes(DemoContext& d)
{
    // 1 and 2 open new purchase and sale invoices; 4 and 7 are credit notes, 5 and 6 debit notes
    const struct {
        int id;
        const char* side;
        const char* des;
        const char* xml;
    } types[] = {
        {1, "A", "Fattura di acquisto‡Eingangsrechnung", "TD01"},
        {4, "A", "Nota di credito ricevuta‡Erhaltene Gutschrift", "TD04"},
        {5, "A", "Nota di debito ricevuta‡Erhaltene Lastschrift", "TD05"},
        {9, "A", "Parcella‡Honorarnote", "TD06"},
        {2, "V", "Fattura di vendita‡Ausgangsrechnung", "TD01"},
        {6, "V", "Nota di debito emessa‡Ausgestellte Lastschrift", "TD05"},
        {7, "V", "Nota di credito emessa‡Ausgestellte Gutschrift", "TD04"},
        {8, "V", "Fattura differita‡Aufgeschobene Rechnung", "TD24"},
    };
    for (const auto& t : types)
        d.insert(S("CITIPDOC"), {{S("IDTIPDOC"), t.id}, {S("FLACQVEN"), S(t.side)}, {S("DESTIPDOC"), S(t.des)}, {S("TIPDOCXML"), S(t.xml)}});
    const char* const declarations[][2] = {
        {"N", "Operazioni ordinarie‡Gewöhnliche Umsätze"},
        {"IC", "Acquisti intracomunitari‡Innergemeinschaftliche Erwerbe"},
        {"RC", "Inversione contabile‡Umkehrung der Steuerschuldnerschaft"},
        {"SP", "Scissione dei pagamenti‡Split Payment"},
    };
    for (const auto& t : declarations)
        d.insert(S("CITIPIDICHIVA"), {{S("IDTIPIDICHIVA"), S(t[0])}, {S("DESTIPIDICHIVA"), S(t[1])}});
}

void Rates(DemoContext& d)
{
    const char* const natures[][2] = {
        {"N1", "Escluse ex art. 15‡Ausgeschlossen gemäß Art. 15"},
        {"N2", "Non soggette‡Nicht steuerbar"},
        {"N3", "Non imponibili‡Nicht steuerpflichtig"},
        {"N4", "Esenti‡Steuerbefreit"},
        {"N5", "Regime del margine‡Differenzbesteuerung"},
        {"N6", "Inversione contabile‡Umkehrung der Steuerschuldnerschaft"},
        {"N7", "IVA assolta in altro stato UE‡In einem anderen EU-Staat entrichtete MwSt."},
    };
    for (const auto& n : natures)
        d.insert(S("CINATURAESENZIONE"), {{S("IDNATURAESE"), S(n[0])}, {S("DESNATURAESE"), S(n[1])}});
    const struct {
        int id;
        const char* des;
        const char* rate;
        const char* exempt;
        const char* nature;
    } rates[] = {
        {22, "IVA ordinaria 22%‡MwSt. 22%", "22", "N", nullptr},
        {10, "IVA ridotta 10%‡MwSt. 10%", "10", "N", nullptr},
        {5, "IVA ridotta 5%‡MwSt. 5%", "5", "N", nullptr},
        {4, "IVA minima 4%‡MwSt. 4%", "4", "N", nullptr},
        {104, "Esente art. 10 DPR 633/72‡Befreit Art. 10 DPR 633/72", "0", "S", "N4"},
        {115, "Escluso art. 15 DPR 633/72‡Ausgeschlossen Art. 15 DPR 633/72", "0", "S", "N1"},
    };
    for (const auto& r : rates)
        d.insert(S("CIALIQUOTE"), {{S("IDALIQ"), r.id}, {S("CODAERARIA"), QString::number(r.id)}, {S("DESIVA"), S(r.des)},
                                   {S("ALIQ"), S(r.rate)}, {S("FLESEN"), S(r.exempt)}, {S("FLINDET"), S("N")}, {S("PERCINDET"), S("0")},
                                   {S("FLCOMP"), S("N")}, {S("PERCCOMP"), S("0")},
                                   {S("IDNATURAESE"), r.nature ? QVariant(S(r.nature)) : QVariant()}});
}

void RegistersAndSections(DemoContext& d)
{
    d.insert(S("CIREGIVA"), {{S("IDREGIVA"), 1}, {S("FLACQVEN"), S("A")}, {S("NUMREG"), 1},
                             {S("DESREG"), S("Registro degli acquisti‡Register der Einkäufe")}, {S("FLPERIODO"), S("M")}});
    d.insert(S("CIREGIVA"), {{S("IDREGIVA"), 2}, {S("FLACQVEN"), S("V")}, {S("NUMREG"), 2},
                             {S("DESREG"), S("Registro delle fatture emesse‡Register der ausgestellten Rechnungen")}, {S("FLPERIODO"), S("M")}});
    const QString sales = S("Vendite servizi commerciali‡Verkäufe gewerblicher Dienste");
    d.insert(S("CISEZIVA"), {{S("IDSEZIVA"), 2}, {S("IDREGIVA"), 2}, {S("DESSEZ"), sales}, {S("DESSEZIVA"), sales}, {S("FLRILIVA"), S("S")},
                             {S("CODAERARIA"), S("VEN")}});
    const QString purchases = S("Acquisti servizi commerciali‡Einkäufe gewerblicher Dienste");
    d.insert(S("CISEZIVA"), {{S("IDSEZIVA"), 1}, {S("IDREGIVA"), 1}, {S("DESSEZ"), purchases}, {S("DESSEZIVA"), purchases},
                             {S("FLRILIVA"), S("S")}, {S("CODAERARIA"), S("ACQ")}, {S("IDSEZIVAAUTOF"), 2}});
    // the invoices of the institutional activity: not relevant for VAT, their VAT paid by split payment
    const QString institutional = S("Acquisti attività istituzionale‡Einkäufe institutionelle Tätigkeit");
    d.insert(S("CISEZIVA"), {{S("IDSEZIVA"), 20}, {S("IDREGIVA"), 1}, {S("DESSEZ"), institutional}, {S("DESSEZIVA"), institutional},
                             {S("FLRILIVA"), S("N")}, {S("CODAERARIA"), S("IST")}});
    // The finance service registers the invoices of every service in every section: a centre outside
    // them could link none of its commitments or assessments to an invoice.
    QSqlQuery centres = d.sql().query(S("SELECT NUMCDR FROM CFDESCENTRIRESP ORDER BY NUMCDR"));
    QVariantList numbers;
    while (centres.next())
        numbers << centres.value(0);
    for (const QVariant& centre : numbers)
        for (int section : {1, 2, 20})
            d.insert(S("CFSEZIVACDR"), {{S("IDSEZIVA"), section}, {S("NUMCDR"), centre}});
}

void PaymentMethods(DemoContext& d)
{
    const char* const codes[][2] = {
        {"MP01", "Contanti‡Bargeld"},
        {"MP02", "Assegno‡Scheck"},
        {"MP05", "Bonifico‡Überweisung"},
        {"MP08", "Carta di pagamento‡Zahlungskarte"},
        {"MP12", "RIBA‡RIBA"},
        {"MP19", "SEPA Direct Debit‡SEPA-Lastschrift"},
        {"MP23", "PagoPA‡PagoPA"},
    };
    for (const auto& c : codes)
        d.insert(S("CIMODALITAPAGXML"), {{S("CODMODPAGXML"), S(c[0])}, {S("DESMODPAGXML"), S(c[1])}});
    const struct {
        int id;
        const char* des;
        const char* code;
        const char* byDefault;
    } methods[] = {
        {1, "Bonifico bancario a 30 giorni‡Banküberweisung binnen 30 Tagen", "MP05", "S"},
        {2, "Rimessa diretta‡Direktzahlung", "MP01", "N"},
        {3, "Avviso PagoPA‡PagoPA-Zahlungshinweis", "MP23", "N"},
    };
    for (const auto& m : methods)
        d.insert(S("CIMODALITAPAG"), {{S("IDMODALITAPAG"), m.id}, {S("DESMODALITAPAG"), S(m.des)}, {S("CODMODPAGXML"), S(m.code)},
                                      {S("FLDEFAULT"), S(m.byDefault)}});
    const char* const regimes[][2] = {
        {"RF01", "Ordinario‡Ordentlich"},
        {"RF02", "Contribuenti minimi‡Kleinstunternehmer"},
        {"RF18", "Altro‡Sonstige"},
        {"RF19", "Regime forfettario‡Pauschalregelung"},
    };
    for (const auto& r : regimes)
        d.insert(S("CIREGIMEFISCALE"), {{S("IDREGFISC"), S(r[0])}, {S("DESREGFISC"), S(r[1])}});
}

// What the electronic invoices and the invoice prints read of the body: its VAT number and fiscal
// code, its address, the folders of the received and the issued files (under the data folder the demo
// is made for, else beside the program; the style sheets that show them are in each) and the names of
// the sheets, the periods of the VAT settlement.
void Options(DemoContext& d)
{
    if (!FindTable(S("CFOPZIONI")))
        return;
    const struct { const char* name; const char* value; const char* description; } options[] = {
        {"PARTIVAENTE", "00123450215", "Partita IVA dell'ente"},
        {"CODFISCENTE", "00123450215", "Codice fiscale dell'ente"},
        {"INDENTE", "Piazza Municipio 1‡Rathausplatz 1", "Indirizzo dell'ente"},
        {"CAPENTE", "39100", "CAP dell'ente"},
        {"COMUNEENTE", "ESEMPIO‡BEISPIEL", "Comune dell'ente"},
        {"PROVENTE", "BZ", "Provincia dell'ente"},
        {"FATACQPATHXML", "./FattureXML/Acquisti", "Cartella delle fatture elettroniche ricevute"},
        {"FATVENPATHXML", "./FattureXML/Vendite", "Cartella delle fatture elettroniche emesse"},
        {"FATXSL", "FatturaPA.xsl", "Foglio di stile delle fatture elettroniche"},
        {"FATECXSL", "EsitoCommittente.xsl", "Foglio di stile delle notifiche di esito"},
        {"FLLIQIVA", "M", "Periodicità della liquidazione IVA (M mensile, T trimestrale)"},
    };
    // a demo made for a data folder keeps its invoices there
    const QString folder = d.options().invoiceFolder;
    for (const auto& o : options) {
        QString value = S(o.value);
        if (!folder.isEmpty() && value.startsWith(S("./FattureXML/")))
            value = QDir(folder).filePath(value.mid(13));
        if (!d.sql().exists(S("SELECT 1 FROM CFOPZIONI WHERE DESOPZIONE = ?"), {S(o.name)}))
            d.insert(S("CFOPZIONI"), {{S("DESOPZIONE"), S(o.name)}, {S("OPZIONE"), value}, {S("DESESTESA"), S(o.description)},
                                      {S("FLOMOGEN"), 0}, {S("FLVISIBIL"), 1}});
    }
}

void Rows(DemoContext& d)
{
    if (d.sql().exists(S("SELECT 1 FROM CITIPDOC")))
        return;
    DocumentTypes(d);
    Rates(d);
    RegistersAndSections(d);
    PaymentMethods(d);
    Options(d);
    // the keys written here are taken
    for (const auto& [table, key] : {std::pair{"CIREGIVA", 2}, std::pair{"CISEZIVA", 20}, std::pair{"CIMODALITAPAG", 3}})
        RaiseSequence(d.sql(), S(table), key);
}

} // namespace

void DeclareInvoiceDemo(Module& m) { m.demo(Rows); }

} // namespace corvan::db
