// Demo rows of the embedded default body: the reference data, two banks and the creditors and
// debtors of the demo movements with their payment methods.

#include "database/creditors/BankCodes.h"
#include "database/creditors/CreditorsDatabase.h"
#include "database/creditors/CreditorsInternal.h"

#include "database/engine/Schema.h"
#include "database/engine/Session.h"

namespace corvan::db::creditors {

namespace {

// Names in Italian and German: a German session shows an empty German version as empty.
void DemoRows(DemoContext& d) {
    SqlRunner& sql = d.sql();
    // Comes before the test below, so the reference data is filled in even where the register
    // already has subjects. The demo rows need it too: they name towns, nations and payment types
    // by key.
    LoadReferenceData(sql);
    // One subject of any origin is enough to skip everything that follows, the reports included.
    // The keys below are fixed numbers, so a second run would collide with the rows of the first.
    if (sql.exists(QStringLiteral("SELECT 1 FROM CFANAGRCREDDEB"))) return;

    // The key is written by hand because agency 1 below refers to it; the sequence is brought up
    // to date further down.
    d.insert(QStringLiteral("CPBANCA"), {{QStringLiteral("IDRBANCA"), 1}, {QStringLiteral("CODABI"), QStringLiteral("03069")},
                                         {QStringLiteral("DESBANCA"), ItalianGerman("BANCA INTESA SANPAOLO", "BANCA INTESA SANPAOLO")},
                                         {QStringLiteral("IDRNAZIONE"), NationItaly}});
    // ABI 03069 of the bank and CAB 09606 of this agency are repeated as literals where the
    // payment methods compute their BBAN. A change here must be made there too, or the stored
    // BBANs no longer match their agency.
    d.insert(QStringLiteral("CPAGENZIA"), {{QStringLiteral("IDRAGENZIA"), 1}, {QStringLiteral("IDRBANCA"), 1},
                                           {QStringLiteral("CODCAB"), QStringLiteral("09606")},
                                           {QStringLiteral("DESAGENZIA"), ItalianGerman("FILIALE DI BOLZANO", "FILIALE BOZEN")},
                                           {QStringLiteral("DESINDIRIZZO"), ItalianGerman("VIA DELLA STAZIONE 1", "BAHNHOFSTRASSE 1")},
                                           {QStringLiteral("CODCAP"), QStringLiteral("39100")},
                                           {QStringLiteral("DESCOMUNE"), ItalianGerman("BOLZANO", "BOZEN")},
                                           {QStringLiteral("CODPROVINCIA"), QStringLiteral("BZ")},
                                           {QStringLiteral("IDRCITTA"), 21008},
                                           {QStringLiteral("CODBIC"), QStringLiteral("BCITITMM")}});
    // Has no CODABI: its nation, 1112, is neither Italy (1) nor San Marino (144), so
    // HasItalianCoordinates is false for it.
    d.insert(QStringLiteral("CPBANCA"), {{QStringLiteral("IDRBANCA"), 2},
                                         {QStringLiteral("DESBANCA"), ItalianGerman("DEUTSCHE BANK AG", "DEUTSCHE BANK AG")},
                                         {QStringLiteral("IDRNAZIONE"), 1112}});
    // For the same reason this agency has no CODCAB; it is known by its BIC.
    d.insert(QStringLiteral("CPAGENZIA"), {{QStringLiteral("IDRAGENZIA"), 2}, {QStringLiteral("IDRBANCA"), 2},
                                           {QStringLiteral("DESAGENZIA"), ItalianGerman("MONACO DI BAVIERA", "MÜNCHEN")},
                                           {QStringLiteral("DESCOMUNE"), ItalianGerman("MONACO DI BAVIERA", "MÜNCHEN")},
                                           {QStringLiteral("CODCAP"), QStringLiteral("80331")},
                                           {QStringLiteral("CODBIC"), QStringLiteral("DEUTDEMM")}});

    // Text fields use "" for a missing value and birthCity uses 0. Neither marker reaches the
    // table: the loop below leaves those columns out.
    struct Subject {
        int id;
        // The letter "D" has two meanings: as kind it is a debtor (beside "C" creditor and "E"
        // both), as type it is a party of the kind "diversi" (beside "F" natural person and "G"
        // legal person). Row 15 has both.
        const char *kind, *type, *company, *surname, *name, *sex, *birth, *fiscal, *vat, *address, *postcode;
        int birthCity, city;
    };
    // The ids are fixed because the payment methods below refer to them. The rows follow the rules
    // of CheckSubject: those of type "D" carry no fiscal code or VAT number, and only those of
    // type "F" have a 16-character code. In BNCNNA75H70A952Z the 70 is the birth day 30 plus 40,
    // as the Italian code marks a woman.
    const Subject subjects[] = {
        {1, "C", "G", "EDILIZIA ALPINA SRL", "", "", "", "", "01234567897", "01234567897", "VIA ROMA 10", "39100", 0, 21008},
        {2, "C", "F", "", "ROSSI", "MARIO", "M", "1980-01-01", "RSSMRA80A01H501U", "", "VIA GARIBALDI 3", "00185", 58091, 58091},
        {3, "E", "F", "", "BIANCHI", "ANNA", "F", "1975-06-30", "BNCNNA75H70A952Z", "", "CORSO ITALIA 21", "39100", 21008, 21008},
        {4, "D", "G", "COOPERATIVA SOCIALE IL PONTE", "", "", "", "", "12345678903", "12345678903", "PIAZZA WALTHER 5", "39100", 0, 21008},
        {5, "C", "D", "COMITATO FESTA DI PRIMAVERA", "", "", "", "", "", "", "VIA DEI PORTICI 7", "39100", 0, 21008},
        // the suppliers, public bodies and collective parties of the demo movements
        {6, "C", "G", "CARTOLERIA ALTO ADIGE SNC", "", "", "", "", "02345678904", "02345678904", "VIA MUSEO 12", "39100", 0, 21008},
        {7, "C", "G", "ENERGIA ALPINA SPA", "", "", "", "", "03456789019", "03456789019", "VIA CESARE BATTISTI 4", "39100", 0, 21008},
        {8, "C", "G", "RISTORAZIONE DOLOMITI SRL", "", "", "", "", "04567890126", "04567890126", "VIA INNSBRUCK 30", "39100", 0, 21008},
        {9, "C", "G", "ECOSERVIZI VALLE SRL", "", "", "", "", "05678901231", "05678901231", "ZONA PRODUTTIVA 8", "39100", 0, 21008},
        {10, "C", "G", "AUTOLINEE VALLE SRL", "", "", "", "", "06789012348", "06789012348", "VIA DEL MACELLO 2", "39100", 0, 21008},
        {11, "E", "G", "ERARIO DELLO STATO - AGENZIA DELLE ENTRATE", "", "", "", "", "07401234567", "07401234567", "VIA CRISTOFORO COLOMBO 426",
         "00145", 0, 58091},
        {12, "D", "G", "PROVINCIA AUTONOMA DI BOLZANO", "", "", "", "", "00812345676", "00812345676", "PIAZZA SILVIUS MAGNAGO 1", "39100", 0,
         21008},
        {13, "D", "G", "MINISTERO DELL'INTERNO", "", "", "", "", "80112233442", "", "PIAZZA DEL VIMINALE 1", "00184", 0, 58091},
        {14, "C", "D", "PERSONALE DIPENDENTE DEL COMUNE", "", "", "", "", "", "", "PIAZZA MUNICIPIO 1", "39100", 0, 21008},
        {15, "D", "D", "CONTRIBUENTI E UTENTI DIVERSI", "", "", "", "", "", "", "PIAZZA MUNICIPIO 1", "39100", 0, 21008},
        {16, "C", "G", "SCUOLA DELL'INFANZIA SAN GIUSEPPE", "", "", "", "", "94012340215", "", "VIA DELLA CHIESA 3", "39100", 0, 21008},
    };
    for (const Subject& s : subjects) {
        // Wrapped in QLatin1String to compare the characters; == on two const char* would compare
        // addresses.
        const bool natural = QLatin1String(s.type) == QLatin1String("F");
        // Surname first, the form CheckSubject builds on a normal write: row 2 gives "ROSSI
        // MARIO", row 1 its company name unchanged.
        const QString denomination = natural ? QStringLiteral("%1 %2").arg(QString::fromUtf8(s.surname), QString::fromUtf8(s.name))
                                             : QString::fromUtf8(s.company);
        // INDATTIVO "S" and FLECONDIP "E" are the values CheckSubject gives a newly inserted
        // subject. Columns that depend on the type or may be missing are added below.
        QVariantHash v = {{QStringLiteral("IDCREDDEB"), s.id}, {QStringLiteral("FLCREDDEB"), QString::fromLatin1(s.kind)},
                          {QStringLiteral("INDATTIVO"), QStringLiteral("S")}, {QStringLiteral("FLTIPOSOGG"), QString::fromLatin1(s.type)},
                          {QStringLiteral("FLECONDIP"), QStringLiteral("E")}, {QStringLiteral("DENOMINAZIONE"), denomination},
                          {QStringLiteral("INDIRIZZO"), QString::fromUtf8(s.address)},
                          {QStringLiteral("CODCAP"), QString::fromLatin1(s.postcode)},
                          {QStringLiteral("IDRCITTARES"), s.city}, {QStringLiteral("FLESTERO"), QStringLiteral("N")},
                          {QStringLiteral("FLAVVPAG"), QStringLiteral("N")}};
        // A person gets no RAGSOC and a company none of these columns, so the birthCity 0 of a
        // company row is never written as if it were a town key.
        if (natural) {
            v.insert(QStringLiteral("COGNOME"), QString::fromUtf8(s.surname));
            v.insert(QStringLiteral("NOME"), QString::fromUtf8(s.name));
            v.insert(QStringLiteral("SESSO"), QString::fromLatin1(s.sex));
            v.insert(QStringLiteral("DTANAS"), QString::fromLatin1(s.birth));
            v.insert(QStringLiteral("IDRCITTANAS"), s.birthCity);
        } else {
            v.insert(QStringLiteral("RAGSOC"), QString::fromUtf8(s.company));
        }
        // Both language versions share the one column, Italian first and German after
        // LangSeparator.
        if (s.id == 1) {
            // notes kept in the body's two languages
            v.insert(QStringLiteral("NOTE"), QStringLiteral("Fornitore dei lavori stradali: pagamenti a 60 giorni") + LangSeparator +
                                                 QStringLiteral("Lieferant der Straßenarbeiten: Zahlungen nach 60 Tagen"));
        }
        // Tests the first character, which is the terminating zero for "". The column then stays
        // out of the insert instead of receiving an empty text.
        if (*s.fiscal) v.insert(QStringLiteral("CODFISC"), QString::fromLatin1(s.fiscal));
        if (*s.vat) v.insert(QStringLiteral("PARTIVA"), QString::fromLatin1(s.vat));
        d.insert(QStringLiteral("CFANAGRCREDDEB"), v);
    }
    // Payment methods: a bank transfer, a postal account, a transfer to a foreign bank.
    const QString bban = DomesticBban(QString(ComputeCin(QStringLiteral("03069"), QStringLiteral("09606"), QStringLiteral("12345"))),
                                      QStringLiteral("03069"), QStringLiteral("09606"), QStringLiteral("12345"));
    // bban has 23 characters: the CIN, five digits of ABI, five of CAB and the account padded to
    // "000000012345". So left(1) is the CIN, and "IT" with two check digits in front makes the 27
    // characters of an Italian IBAN. CCBANC keeps the account as typed, without padding.
    d.insert(QStringLiteral("CFANAGRCREDTIPIPAG"),
             {{QStringLiteral("IDCREDDEB"), 1}, {QStringLiteral("NUMPAG"), 1}, {QStringLiteral("FLDEFAULT"), QStringLiteral("S")},
              {QStringLiteral("IDTIPOPAG"), 1}, {QStringLiteral("IDRAGENZIA"), 1}, {QStringLiteral("CIN"), bban.left(1)},
              {QStringLiteral("CCBANC"), QStringLiteral("12345")}, {QStringLiteral("BBAN"), bban},
              {QStringLiteral("CHECKDIGIT"), IbanCheckDigits(QStringLiteral("IT"), bban)},
              {QStringLiteral("DESPAGAMENTO"), QStringLiteral("BONIFICO BANCARIO - IBAN IT%1%2 - BANCA INTESA SANPAOLO")
                                                   .arg(IbanCheckDigits(QStringLiteral("IT"), bban), bban)}});
    // A postal account has no agency, BBAN or check digits; the number in CCPOST stands alone.
    d.insert(QStringLiteral("CFANAGRCREDTIPIPAG"),
             {{QStringLiteral("IDCREDDEB"), 2}, {QStringLiteral("NUMPAG"), 1}, {QStringLiteral("FLDEFAULT"), QStringLiteral("S")},
              {QStringLiteral("IDTIPOPAG"), 2}, {QStringLiteral("CCPOST"), QStringLiteral("12345678")},
              {QStringLiteral("DESPAGAMENTO"), QStringLiteral("VERSAMENTO SU C/C POSTALE - C/C postale n. 12345678")}});
    // A German BBAN is eight digits of bank code and ten of account, 18 in all, with no CIN in
    // front. Its check digits are 89, which gives the IBAN DE89370400440532013000.
    const QString deBban = QStringLiteral("370400440532013000");
    // CIN and CCBANC are left out, as they belong to Italian coordinates; the whole account is in
    // BBAN.
    d.insert(QStringLiteral("CFANAGRCREDTIPIPAG"),
             {{QStringLiteral("IDCREDDEB"), 3}, {QStringLiteral("NUMPAG"), 1}, {QStringLiteral("FLDEFAULT"), QStringLiteral("S")},
              {QStringLiteral("IDTIPOPAG"), 1}, {QStringLiteral("IDRAGENZIA"), 2}, {QStringLiteral("BBAN"), deBban},
              {QStringLiteral("CHECKDIGIT"), IbanCheckDigits(QStringLiteral("DE"), deBban)},
              {QStringLiteral("DESPAGAMENTO"), QStringLiteral("BONIFICO BANCARIO - IBAN DE%1%2 - DEUTSCHE BANK AG")
                                                   .arg(IbanCheckDigits(QStringLiteral("DE"), deBban), deBban)}});
    // the suppliers and the other creditors of the demo movements are paid on accounts of the same agency
    for (const auto& [creditor, account] : {std::pair{6, "22061"}, std::pair{7, "22071"}, std::pair{8, "22081"}, std::pair{9, "22091"},
                                            std::pair{10, "22101"}, std::pair{11, "22111"}, std::pair{14, "22141"}, std::pair{16, "22161"}}) {
        // The numbers follow a pattern: 22, the creditor's id in two digits, then 1, so creditor 6
        // has 22061 and creditor 14 has 22141. Subjects 4, 5, 12, 13 and 15 get no payment method.
        const QString number = QString::fromLatin1(account);
        // The CIN has to be computed first, since DomesticBban only joins the parts it is given.
        const QString code = DomesticBban(QString(ComputeCin(QStringLiteral("03069"), QStringLiteral("09606"), number)), QStringLiteral("03069"),
                                          QStringLiteral("09606"), number);
        // NUMPAG is counted within a subject, so each one starts at 1. The single method of a
        // subject is also its default.
        d.insert(QStringLiteral("CFANAGRCREDTIPIPAG"),
                 {{QStringLiteral("IDCREDDEB"), creditor}, {QStringLiteral("NUMPAG"), 1}, {QStringLiteral("FLDEFAULT"), QStringLiteral("S")},
                  {QStringLiteral("IDTIPOPAG"), 1}, {QStringLiteral("IDRAGENZIA"), 1}, {QStringLiteral("CIN"), code.left(1)},
                  {QStringLiteral("CCBANC"), number}, {QStringLiteral("BBAN"), code},
                  {QStringLiteral("CHECKDIGIT"), IbanCheckDigits(QStringLiteral("IT"), code)},
                  {QStringLiteral("DESPAGAMENTO"), QStringLiteral("BONIFICO BANCARIO - IBAN IT%1%2 - BANCA INTESA SANPAOLO")
                                                       .arg(IbanCheckDigits(QStringLiteral("IT"), code), code)}});
    }
    // Banks and agencies 1 and 2 were written with literal keys, which does not move the
    // sequences. Without this step the next generated key could be one already taken. A further
    // demo bank or agency needs a higher number here.
    RaiseSequence(sql, QStringLiteral("CPBANCA"), 2);
    RaiseSequence(sql, QStringLiteral("CPAGENZIA"), 2);

    // A few reports of the catalogue over the register, offered with its menu node (30).
    struct Report {
        // Plain pointers to string literals, converted to QString only when the row is written.
        const char* code;
        const char* description;
        const char* definition;
    };
    // The definitions are SQL with additions in brackets, such as [Codice:70] behind a column or
    // [TXT:Denominazione] in a condition, so they cannot be sent to the database as they stand.
    // The compiler joins the adjacent pieces without a blank, which is why each piece but the last
    // ends with its own space.
    const Report reports[] = {
        {"CREDELENCO", "Elenco dei creditori e dei debitori",
         "SELECT ,,,,, A.IDCREDDEB [Codice:70], A.DENOMINAZIONE [Denominazione:330], A.CODFISC [Cod. Fiscale:170], "
         "A.PARTIVA [Part. IVA:120] FROM VWFRMCFDESANCREDDEB A WHERE A.DENOMINAZIONE LIKE [TXT:Denominazione] "
         "ORDER BY A.DENOMINAZIONE [Denominazione]"},
        {"CREDTIPO", "Creditori e debitori per tipo di soggetto",
         "SELECT {CASE WHEN A.FLTIPOSOGG = 'F' THEN 'PERSONE FISICHE' WHEN A.FLTIPOSOGG = 'G' THEN 'PERSONE GIURIDICHE' "
         "ELSE 'DIVERSI' END} TIPOSOGG [Tipo di soggetto:200:False],,,,, A.IDCREDDEB [Codice:70], "
         "A.DENOMINAZIONE [Denominazione:330], A.PARTIVA [Part. IVA:120] FROM VWFRMCFDESANCREDDEB A "
         "ORDER BY TIPOSOGG [Tipo di soggetto], A.DENOMINAZIONE [Denominazione]"},
        {"CREDBANCHE", "Banche e sportelli",
         "SELECT B.DESBANCA [Banca:250:False],,,,, G.CODCAB [CAB:60], G.DESAGENZIA [Sportello:220], "
         "G.DESCOMUNE [Comune:160], G.CODBIC [BIC:90] FROM CPAGENZIA G JOIN CPBANCA B ON B.IDRBANCA = G.IDRBANCA "
         "ORDER BY B.DESBANCA [Banca], G.DESAGENZIA [Sportello]"},
    };
    // (only where the body keeps the catalogue)
    if (!FindTable(QStringLiteral("CFQUERY"))) return;
    // The return above drops only the reports, as the register's rows are already in. Demo rows
    // that do not depend on CFQUERY must therefore be added before it.
    for (const Report& r : reports)
        d.insert(QStringLiteral("CFQUERY"), {{QStringLiteral("CODQUERY"), QString::fromLatin1(r.code)},
                                             {QStringLiteral("DESQUERY"), QString::fromUtf8(r.description)},
                                             {QStringLiteral("NOTSQL"), QString::fromUtf8(r.definition)},
                                             {QStringLiteral("CODTPQUERY"), QStringLiteral("ELENCHI")},
                                             {QStringLiteral("DESREPORTFILENAME"), QStringLiteral("Creditori e debitori")},
                                             {QStringLiteral("COLLMENU"), QStringLiteral("30")}});
}

} // namespace

// Only hands the function over; no row is written at this point.
void DeclareDemo(Module& m) { m.demo(DemoRows); }

} // namespace corvan::db::creditors
