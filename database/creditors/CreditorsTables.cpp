// Tables and views of the register and of the places.

#include "database/creditors/CreditorsDatabase.h"
#include "database/creditors/CreditorsInternal.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Schema.h"

namespace corvan::db::creditors {

namespace {

// The tables run from nation down to city, so a reference names a table that is already declared;
// the exception is IDRCITTATRIB, by which CPCITTA points to itself. The views follow because they
// read these tables. A renamed column has to be changed in the table, in the view text here and in
// the views of the banks and the register that join the places.
void DeclarePlaces(Module& m) {
    // IDRNAZIONE is the key that regions, places, banks, subjects and payees refer to, so a change
    // to it reaches all of them. CODPAESE supplies the first two characters of the IBAN in the
    // payment method view, hence its length of 2. LUNGBBAN accepts zero, since its rule shuts out
    // negative values only.
    m.table(QStringLiteral("CPNAZIONE"))
        .integer(QStringLiteral("IDRNAZIONE"), Required)
        .text(QStringLiteral("DESNAZIONE"), 200, Required | MultiLang)
        .text(QStringLiteral("CODISTATNAZ"), 3)
        .text(QStringLiteral("CODBELFIORE"), 4)
        .text(QStringLiteral("DESSIGLASTATO"), 3)
        .text(QStringLiteral("CODSTATO"), 3)
        .text(QStringLiteral("DESCITTADIN"), 200, MultiLang)
        .text(QStringLiteral("CODPAESE"), 2)
        .integer(QStringLiteral("LUNGBBAN"))
        .flag(QStringLiteral("CODCEEEXTRA"))
        .flag(QStringLiteral("INDESTERO"), Required)
        .flag(QStringLiteral("INDATTIVO"), Required)
        .rule(QStringLiteral("LUNGBBAN"), ValueRule::NonNegative)
        .primaryKey({QStringLiteral("IDRNAZIONE")})
        .lockStamp(QStringLiteral("CODSES"))
        .index({QStringLiteral("CODBELFIORE")})
        .index({QStringLiteral("CODISTATNAZ")});

    // A region cannot be stored without a nation, because IDRNAZIONE is required. Provinces hold
    // no nation of their own, so theirs is found by way of this row: from the province to
    // IDRREGIONE, and from there to IDRNAZIONE.
    m.table(QStringLiteral("CPREGIONE"))
        .integer(QStringLiteral("IDRREGIONE"), Required)
        .integer(QStringLiteral("IDRNAZIONE"), Required)
        .text(QStringLiteral("DESREGIONE"), 200, Required | MultiLang)
        .flag(QStringLiteral("INDAUTONOMA"))
        .references(QStringLiteral("IDRNAZIONE"), QStringLiteral("CPNAZIONE"))
        .primaryKey({QStringLiteral("IDRREGIONE")})
        .lockStamp(QStringLiteral("CODSES"));

    // DESSIGLAPROV is required and holds at most two characters. The list print puts it in
    // brackets after the city, so an address in a province coded XY ends in " (XY)". The index
    // serves lookups by that code, while the joins go by IDRPROVINCIA.
    m.table(QStringLiteral("CPPROVINCIA"))
        .integer(QStringLiteral("IDRPROVINCIA"), Required)
        .integer(QStringLiteral("IDRREGIONE"), Required)
        .text(QStringLiteral("DESPROVINCIA"), 200, Required | MultiLang)
        .text(QStringLiteral("CODISTATPROV"), 3, Required)
        .text(QStringLiteral("DESSIGLAPROV"), 2, Required)
        .flag(QStringLiteral("INDATTIVO"), Required)
        .references(QStringLiteral("IDRREGIONE"), QStringLiteral("CPREGIONE"))
        .primaryKey({QStringLiteral("IDRPROVINCIA")})
        .lockStamp(QStringLiteral("CODSES"))
        .index({QStringLiteral("DESSIGLAPROV")});

    // Italian municipalities (a province, nation 1) and foreign places (a foreign nation, no province).
    m.table(QStringLiteral("CPCITTA"))
        .integer(QStringLiteral("IDRCITTA"), Required)
        .text(QStringLiteral("DESCITTA"), 200, Required | MultiLang)
        .text(QStringLiteral("CODCAP"), 10)
        .flag(QStringLiteral("INDATTIVO"), Required)
        .flag(QStringLiteral("INDESTERO"), Required)
        .integer(QStringLiteral("IDRPROVINCIA"))
        .integer(QStringLiteral("IDRCITTATRIB"))
        .integer(QStringLiteral("IDRNAZIONE"), Required)
        .text(QStringLiteral("CODISTATCITTA"), 3)
        .text(QStringLiteral("CODBELFIORE"), 4)
        .references(QStringLiteral("IDRPROVINCIA"), QStringLiteral("CPPROVINCIA"))
        .references(QStringLiteral("IDRCITTATRIB"), QStringLiteral("CPCITTA"))
        .references(QStringLiteral("IDRNAZIONE"), QStringLiteral("CPNAZIONE"))
        .primaryKey({QStringLiteral("IDRCITTA")})
        .lockStamp(QStringLiteral("CODSES"))
        .index({QStringLiteral("CODCAP")})
        .index({QStringLiteral("DESCITTA")})
        .index({QStringLiteral("IDRPROVINCIA")});

    // The key is selected twice, as ID and under its own name. The form views of tables with a
    // one-column key follow this pattern, whereas those of payment methods and payees have a
    // composite key and offer no ID. MlAs names its result after the column, so no AS follows it,
    // and views that select from other views count on that name. CODSES and TMSLOCK close the
    // list; without them a reader would lose the lock columns.
    m.view(QStringLiteral("VWFRMCPNAZIONE"),
           QStringLiteral("SELECT n.IDRNAZIONE AS ID, n.IDRNAZIONE, ") + MlAs(QStringLiteral("DESNAZIONE"), QStringLiteral("n")) +
               QStringLiteral(", n.CODISTATNAZ, n.CODBELFIORE, n.DESSIGLASTATO, n.CODSTATO, ") +
               MlAs(QStringLiteral("DESCITTADIN"), QStringLiteral("n")) +
               QStringLiteral(", n.CODPAESE, n.LUNGBBAN, n.CODCEEEXTRA, n.INDESTERO, n.INDATTIVO, n.CODSES, n.TMSLOCK "
                              "FROM CPNAZIONE n"));
    // For the nation this returns just the number, not the name; a reader that wants the name has
    // to look it up in VWFRMCPNAZIONE by IDRNAZIONE.
    m.view(QStringLiteral("VWFRMCPREGIONE"),
           QStringLiteral("SELECT r.IDRREGIONE AS ID, r.IDRREGIONE, r.IDRNAZIONE, ") +
               MlAs(QStringLiteral("DESREGIONE"), QStringLiteral("r")) +
               QStringLiteral(", r.INDAUTONOMA, r.CODSES, r.TMSLOCK FROM CPREGIONE r"));
    // Two tables supply translated names here, so each MlAs call must get the alias of the table
    // that owns the column: r for DESREGIONE, p for DESPROVINCIA. The join goes to the key of
    // CPREGIONE and finds one row at most, which keeps the result at one row per province.
    m.view(QStringLiteral("VWFRMCPPROVINCIA"),
           QStringLiteral("SELECT p.IDRPROVINCIA AS ID, p.IDRPROVINCIA, p.IDRREGIONE, ") +
               MlAs(QStringLiteral("DESREGIONE"), QStringLiteral("r")) + QStringLiteral(", ") +
               MlAs(QStringLiteral("DESPROVINCIA"), QStringLiteral("p")) +
               QStringLiteral(", p.DESSIGLAPROV, p.CODISTATPROV, p.INDATTIVO, p.CODSES, p.TMSLOCK "
                              "FROM CPPROVINCIA p LEFT JOIN CPREGIONE r ON r.IDRREGIONE = p.IDRREGIONE"));
    // The left join to CPPROVINCIA keeps foreign places in the result: their IDRPROVINCIA is null,
    // nothing matches, and the row comes out with a null DESSIGLAPROV. An inner join would
    // silently drop them. The nation is read through the place's own IDRNAZIONE, not through
    // province and region, so it is found for foreign places too.
    m.view(QStringLiteral("VWFRMCPCITTA"),
           QStringLiteral("SELECT c.IDRCITTA AS ID, c.IDRCITTA, ") + MlAs(QStringLiteral("DESCITTA"), QStringLiteral("c")) +
               QStringLiteral(", c.CODCAP, p.DESSIGLAPROV, c.CODISTATCITTA, c.CODBELFIORE, c.IDRNAZIONE, ") +
               MlAs(QStringLiteral("DESNAZIONE"), QStringLiteral("n")) +
               QStringLiteral(", c.IDRCITTATRIB, c.INDATTIVO, c.INDESTERO, c.IDRPROVINCIA, c.CODSES, c.TMSLOCK "
                              "FROM CPCITTA c LEFT JOIN CPPROVINCIA p ON p.IDRPROVINCIA = c.IDRPROVINCIA "
                              "LEFT JOIN CPNAZIONE n ON n.IDRNAZIONE = c.IDRNAZIONE"));
}

// A payment method stores only IDRAGENZIA; its view climbs from the branch to the bank and on to
// the nation. A corrected bank name or CODABI therefore shows at once in the methods that use the
// bank. The BBAN is stored in the method itself and does not follow such a change.
void DeclareBanks(Module& m) {
    // IDRNAZIONE may be null, and a bank without it counts as Italian when the IBAN is put
    // together: no nation row is found, so COALESCE(n.CODPAESE, 'IT') yields 'IT'. An inner join
    // to the nation in that view would lose the methods of such banks. CODABI is text so that
    // leading zeros survive, as in 01234.
    m.table(QStringLiteral("CPBANCA"))
        .integer(QStringLiteral("IDRBANCA"), Required)
        .text(QStringLiteral("CODABI"), 5)
        .text(QStringLiteral("DESBANCA"), 200, Required | MultiLang)
        .integer(QStringLiteral("IDRNAZIONE"))
        .references(QStringLiteral("IDRNAZIONE"), QStringLiteral("CPNAZIONE"))
        .primaryKey({QStringLiteral("IDRBANCA")})
        .lockStamp(QStringLiteral("CODSES"))
        .index({QStringLiteral("CODABI")});
    // The address is kept as text in DESINDIRIZZO, CODCAP, DESCOMUNE and CODPROVINCIA, next to the
    // optional IDRCITTA. The views read that text and do not join CPCITTA for the branch, so a
    // branch without a linked city still shows its address, and a change in CPCITTA does not alter
    // it. The index leads with IDRBANCA because the same CODCAB can occur under several banks; a
    // search by CODCAB alone gains little from it.
    m.table(QStringLiteral("CPAGENZIA"))
        .integer(QStringLiteral("IDRAGENZIA"), Required)
        .integer(QStringLiteral("IDRBANCA"), Required)
        .text(QStringLiteral("CODCAB"), 5)
        .text(QStringLiteral("CODBIC"), 11)
        .text(QStringLiteral("DESAGENZIA"), 200, Required | MultiLang)
        .text(QStringLiteral("DESINDIRIZZO"), 60, MultiLang)
        .text(QStringLiteral("CODCAP"), 10)
        .text(QStringLiteral("DESCOMUNE"), 200, MultiLang)
        .text(QStringLiteral("CODPROVINCIA"), 2)
        .integer(QStringLiteral("IDRCITTA"))
        .references(QStringLiteral("IDRBANCA"), QStringLiteral("CPBANCA"))
        .references(QStringLiteral("IDRCITTA"), QStringLiteral("CPCITTA"))
        .primaryKey({QStringLiteral("IDRAGENZIA")})
        .lockStamp(QStringLiteral("CODSES"))
        .index({QStringLiteral("IDRBANCA"), QStringLiteral("CODCAB")});

    // A bank without a nation stays in the result thanks to the left join, with CODPAESE null.
    // That null is passed on as it is; the fallback to 'IT' belongs to the payment method view.
    m.view(QStringLiteral("VWFRMCPBANCA"),
           QStringLiteral("SELECT b.IDRBANCA AS ID, b.IDRBANCA, b.CODABI, ") + MlAs(QStringLiteral("DESBANCA"), QStringLiteral("b")) +
               QStringLiteral(", b.IDRNAZIONE, ") + MlAs(QStringLiteral("DESNAZIONE"), QStringLiteral("n")) +
               QStringLiteral(", n.CODPAESE, b.CODSES, b.TMSLOCK "
                              "FROM CPBANCA b LEFT JOIN CPNAZIONE n ON n.IDRNAZIONE = b.IDRNAZIONE"));
    // CODABI belongs to the bank and CODCAB to the branch. This view brings the two together, so a
    // branch can be found by its full coordinates, for example 01234 and 56789.
    m.view(QStringLiteral("VWFRMCPAGENZIA"),
           QStringLiteral("SELECT a.IDRAGENZIA AS ID, a.IDRAGENZIA, a.IDRBANCA, b.CODABI, a.CODCAB, a.CODBIC, ") +
               MlAs(QStringLiteral("DESAGENZIA"), QStringLiteral("a")) + QStringLiteral(", ") +
               MlAs(QStringLiteral("DESINDIRIZZO"), QStringLiteral("a")) + QStringLiteral(", a.CODCAP, ") +
               MlAs(QStringLiteral("DESCOMUNE"), QStringLiteral("a")) +
               QStringLiteral(", a.CODPROVINCIA, a.IDRCITTA, a.CODSES, a.TMSLOCK "
                              "FROM CPAGENZIA a LEFT JOIN CPBANCA b ON b.IDRBANCA = a.IDRBANCA"));
}

// Splitting kinds from types lets several types share one kind. CFENTIPAGAMENTO comes first
// because the types refer to it. Its key is a letter that the payment method view compares
// literally with 'B', so the letters cannot be recoded in the data without changing that SQL.
void DeclarePaymentTypes(Module& m) {
    // Payment kinds: B bank, P postal account, Q payees (at least one), C payees (optional), S credit
    // assigned to another creditor.
    m.table(QStringLiteral("CFENTIPAGAMENTO"))
        .text(QStringLiteral("CODENTEPAG"), 1, Required)
        .text(QStringLiteral("DESENTEPAG"), 255, Required | MultiLang)
        .primaryKey({QStringLiteral("CODENTEPAG")})
        .lockStamp(QStringLiteral("CODSES"));
    // A payment method stores IDTIPOPAG and no kind; the kind is read through this table each
    // time. Moving a type to another kind therefore changes the existing methods as well. If a
    // type goes from B to P, the CASE in the payment method view no longer holds, and CODIBAN
    // turns null for its methods although BBAN and CHECKDIGIT are still stored.
    m.table(QStringLiteral("CFTIPIPAGAMENTO"))
        .integer(QStringLiteral("IDTIPOPAG"), Required)
        .text(QStringLiteral("DESTIPOPAG"), 255, Required | MultiLang)
        .text(QStringLiteral("CODENTEPAG"), 1, Required)
        .references(QStringLiteral("CODENTEPAG"), QStringLiteral("CFENTIPAGAMENTO"))
        .primaryKey({QStringLiteral("IDTIPOPAG")})
        .lockStamp(QStringLiteral("CODSES"));
    // Methods point here through an optional IDALLEGPAG, and their view uses a left join, so a
    // method without one keeps its row. CODALLEG may be null even in a row that exists, so test
    // IDALLEGPAG, not the code, to learn whether one is set.
    m.table(QStringLiteral("CFALLEGPAG"))
        .integer(QStringLiteral("IDALLEGPAG"), Required)
        .text(QStringLiteral("CODALLEG"), 10)
        .text(QStringLiteral("DESALLEG"), 500, MultiLang)
        .primaryKey({QStringLiteral("IDALLEGPAG")})
        .lockStamp(QStringLiteral("CODSES"));
    // CODVERS is required, unlike CODALLEG above, so a null CODVERS in the payment method view
    // means that no row of this table is linked.
    m.table(QStringLiteral("CFVERSAMENTI"))
        .integer(QStringLiteral("IDVERS"), Required)
        .text(QStringLiteral("CODVERS"), 10, Required)
        .text(QStringLiteral("DESVERS"), 255, MultiLang)
        .primaryKey({QStringLiteral("IDVERS")})
        .lockStamp(QStringLiteral("CODSES"));

    // CODENTEPAG is returned as the bare letter, without a join to CFENTIPAGAMENTO for its
    // description. A caller that offers the types thus gets the kind of each along with it.
    m.view(QStringLiteral("VWFRMCFTIPIPAGAMENTO"),
           QStringLiteral("SELECT t.IDTIPOPAG AS ID, t.IDTIPOPAG, ") + MlAs(QStringLiteral("DESTIPOPAG"), QStringLiteral("t")) +
               QStringLiteral(", t.CODENTEPAG, t.CODSES, t.TMSLOCK FROM CFTIPIPAGAMENTO t"));
}

// The tables form a tree held together by growing keys: IDCREDDEB for the subject, then NUMPAG for
// a payment method, then IDQUIET for a payee of that method; offices hang directly on the subject.
// The views build on one another too. VWFRMCFANAGRCREDTIPIPAG resolves a method's type, branch and
// bank, and both the detail view and the list print select from it, so removing a column there can
// break those two.
void DeclareRegister(Module& m) {
    // RAGSOC, COGNOME and NOME are all optional because a company fills the first and a person the
    // other two. DENOMINAZIONE has room for either form: 255 for a company, 45 + 1 + 45 = 91 for a
    // person, and 346 even for all three with one space. CODCAP may be null; the list print then
    // takes the code of the city of residence. A unique constraint on CODFISC or PARTIVA would
    // clash with JudgeDuplicates, which answers some equal codes with a question instead of a
    // refusal.
    m.table(QStringLiteral("CFANAGRCREDDEB"))
        .integer(QStringLiteral("IDCREDDEB"), Required)
        .text(QStringLiteral("FLCREDDEB"), 1, Required)
        .flag(QStringLiteral("INDATTIVO"), Required)
        .text(QStringLiteral("FLTIPOSOGG"), 1, Required)
        .text(QStringLiteral("FLECONDIP"), 1)
        .flag(QStringLiteral("FLECONOMO"))
        .text(QStringLiteral("RAGSOC"), 255)
        .text(QStringLiteral("COGNOME"), 45)
        .text(QStringLiteral("NOME"), 45)
        // Display name kept by every write: the company name, or surname and first name. Searched by
        // part of the name; the index in the list's order (name, code) lets the list stream its first
        // block off the index instead of sorting every match.
        .text(QStringLiteral("DENOMINAZIONE"), 346)
        .text(QStringLiteral("TELEFONO"), 20)
        .text(QStringLiteral("CELLULARE"), 20)
        .text(QStringLiteral("FAX"), 20)
        .text(QStringLiteral("EMAIL"), 50)
        .text(QStringLiteral("SESSO"), 1)
        .date(QStringLiteral("DTANAS"))
        .integer(QStringLiteral("IDRCITTANAS"))
        .integer(QStringLiteral("IDRNAZIONE"))
        .text(QStringLiteral("INDIRIZZO"), 85)
        .text(QStringLiteral("CODCAP"), 10)
        .integer(QStringLiteral("IDRCITTARES"))
        .text(QStringLiteral("CODFISC"), 30)
        .text(QStringLiteral("PARTIVA"), 30)
        .flag(QStringLiteral("FLESTERO"))
        .flag(QStringLiteral("FLAVVPAG"))
        .text(QStringLiteral("NOTE"), 1023, MultiLang)
        .flag(QStringLiteral("FLCONSEGNAT"))
        .flag(QStringLiteral("FLCONCESSION"))
        .flag(QStringLiteral("FLFUNZIONARIO"))
        .flag(QStringLiteral("FLBENDPR"))
        .flag(QStringLiteral("FLAG1"))
        .flag(QStringLiteral("FLAG2"))
        .flag(QStringLiteral("FLAG3"))
        .text(QStringLiteral("INDLINGUA"), 1)
        .integer(QStringLiteral("IDRNAZIONEFISC"))
        .integer(QStringLiteral("CODSOSTITUZIONE"))
        .rule(QStringLiteral("EMAIL"), ValueRule::Email)
        .references(QStringLiteral("IDRCITTANAS"), QStringLiteral("CPCITTA"))
        .references(QStringLiteral("IDRNAZIONE"), QStringLiteral("CPNAZIONE"))
        .references(QStringLiteral("IDRCITTARES"), QStringLiteral("CPCITTA"))
        .references(QStringLiteral("IDRNAZIONEFISC"), QStringLiteral("CPNAZIONE"))
        .primaryKey({QStringLiteral("IDCREDDEB")})
        .lockStamp(QStringLiteral("CODSES"))
        .index({QStringLiteral("DENOMINAZIONE"), QStringLiteral("IDCREDDEB")})
        .index({QStringLiteral("CODFISC")})
        .index({QStringLiteral("PARTIVA")});

    // NUMPAG counts within one creditor, so a method is identified only by the pair IDCREDDEB and
    // NUMPAG. The details are optional because each kind needs different ones. The IBAN is not
    // stored: the view joins country code, CHECKDIGIT and BBAN, and gives null if the kind is not
    // B or either stored part is null. A standard Italian BBAN has 1 + 5 + 5 + 12 = 23 characters,
    // which makes an IBAN of 27; the full 30 allowed here make 34, the longest an IBAN can be.
    m.table(QStringLiteral("CFANAGRCREDTIPIPAG"))
        .integer(QStringLiteral("IDCREDDEB"), Required)
        .integer(QStringLiteral("NUMPAG"), Required)
        .flag(QStringLiteral("FLDEFAULT"), Required)
        .integer(QStringLiteral("IDTIPOPAG"), Required)
        .integer(QStringLiteral("IDRAGENZIA"))
        .text(QStringLiteral("CHECKDIGIT"), 2)
        .text(QStringLiteral("CIN"), 1)
        .text(QStringLiteral("CCBANC"), 35)
        // The whole BBAN: for a bank with Italian coordinates CIN, ABI, CAB and the padded account.
        .text(QStringLiteral("BBAN"), 30)
        .text(QStringLiteral("CCPOST"), 20)
        .integer(QStringLiteral("IDCREDDEBCC"))
        .integer(QStringLiteral("NUMPAGCC"))
        .integer(QStringLiteral("IDALLEGPAG"))
        .integer(QStringLiteral("IDVERS"))
        .text(QStringLiteral("NOTE"), 1023, MultiLang)
        // One line that names the method in lists, composed by every write.
        .text(QStringLiteral("DESPAGAMENTO"), 600)
        .references(QStringLiteral("IDCREDDEB"), QStringLiteral("CFANAGRCREDDEB"))
        .references(QStringLiteral("IDTIPOPAG"), QStringLiteral("CFTIPIPAGAMENTO"))
        .references(QStringLiteral("IDRAGENZIA"), QStringLiteral("CPAGENZIA"))
        .references(QStringLiteral("IDCREDDEBCC"), QStringLiteral("CFANAGRCREDDEB"), QStringLiteral("IDCREDDEB"))
        .references(QStringLiteral("IDALLEGPAG"), QStringLiteral("CFALLEGPAG"))
        .references(QStringLiteral("IDVERS"), QStringLiteral("CFVERSAMENTI"))
        .primaryKey({QStringLiteral("IDCREDDEB"), QStringLiteral("NUMPAG")})
        .lockStamp(QStringLiteral("CODSES"))
        .index({QStringLiteral("IDRAGENZIA")});

    // The declared reference goes to the subject, so the tie to the method lies in the key: joins
    // must compare both IDCREDDEB and NUMPAG, or method 1 of creditor 5 would pick up the payees
    // of method 1 of creditor 9. The order of IDQUIET matters, because the list print shows the
    // payee with the lowest number. With payees 3, 4 and 7 it prints 3, and once 3 is deleted it
    // prints 4.
    m.table(QStringLiteral("CFQUIETANZANTI"))
        .integer(QStringLiteral("IDCREDDEB"), Required)
        .integer(QStringLiteral("NUMPAG"), Required)
        .integer(QStringLiteral("IDQUIET"), Required)
        .text(QStringLiteral("COGNOME"), 45, Required)
        .text(QStringLiteral("NOME"), 45, Required)
        .date(QStringLiteral("DTANAS"))
        .text(QStringLiteral("SESSO"), 1)
        .integer(QStringLiteral("IDRCITTA"))
        .integer(QStringLiteral("IDRNAZIONE"))
        .text(QStringLiteral("CODFISC"), 30, Required)
        .flag(QStringLiteral("FLESTERO"))
        .integer(QStringLiteral("IDRCITTARES"))
        .text(QStringLiteral("INDIRIZZO"), 85)
        .references(QStringLiteral("IDCREDDEB"), QStringLiteral("CFANAGRCREDDEB"))
        .references(QStringLiteral("IDRCITTA"), QStringLiteral("CPCITTA"))
        .references(QStringLiteral("IDRNAZIONE"), QStringLiteral("CPNAZIONE"))
        .references(QStringLiteral("IDRCITTARES"), QStringLiteral("CPCITTA"))
        .primaryKey({QStringLiteral("IDCREDDEB"), QStringLiteral("NUMPAG"), QStringLiteral("IDQUIET")})
        .lockStamp(QStringLiteral("CODSES"));

    // NUMUFFIPA tells apart the offices of one creditor, so a subject can have several. The index
    // on CODUFFIPA allows the opposite path, from an office code to its creditor, which the
    // primary key cannot serve because it starts with IDCREDDEB.
    m.table(QStringLiteral("CIUFFICIIPA"))
        .integer(QStringLiteral("IDCREDDEB"), Required)
        .integer(QStringLiteral("NUMUFFIPA"), Required)
        .text(QStringLiteral("CODUFFIPA"), 6, Required)
        .text(QStringLiteral("NOME"), 255, Required)
        .text(QStringLiteral("SEDE"), 255, Required)
        .references(QStringLiteral("IDCREDDEB"), QStringLiteral("CFANAGRCREDDEB"))
        .primaryKey({QStringLiteral("IDCREDDEB"), QStringLiteral("NUMUFFIPA")})
        .lockStamp(QStringLiteral("CODSES"))
        .index({QStringLiteral("CODUFFIPA")});

    // This fragment expects the subject table under the alias a. It ends with a comma and a space
    // because the NOTE expression is appended straight after it; NOTE stays out of the literal
    // since it is multilingual and has to go through MlAs.
    const QString subjectColumns = QStringLiteral(
        "a.IDCREDDEB AS ID, a.IDCREDDEB, a.FLCREDDEB, a.INDATTIVO, a.FLTIPOSOGG, a.FLECONDIP, a.FLECONOMO, a.RAGSOC, "
        "a.COGNOME, a.NOME, a.DENOMINAZIONE, a.TELEFONO, a.CELLULARE, a.FAX, a.EMAIL, a.SESSO, a.DTANAS, "
        "a.IDRCITTANAS, a.IDRNAZIONE, a.INDIRIZZO, a.CODCAP, a.IDRCITTARES, a.CODFISC, a.PARTIVA, a.FLESTERO, "
        "a.FLAVVPAG, ");
    // The province is reached through the city of residence, not from the subject. If IDRCITTARES
    // is null, c finds no row and p then finds none either, so RESIDENZA and DESSIGLAPROV are null
    // while the subject stays in the result. Inner joins would hide such subjects, and also those
    // who live in a foreign place without a province.
    m.view(QStringLiteral("VWFRMCFANAGRCREDDEB"),
           QStringLiteral("SELECT ") + subjectColumns + MlAs(QStringLiteral("NOTE"), QStringLiteral("a")) +
               QStringLiteral(", a.FLCONSEGNAT, a.FLCONCESSION, a.FLFUNZIONARIO, a.FLBENDPR, a.FLAG1, a.FLAG2, a.FLAG3, "
                              "a.INDLINGUA, c.DESCITTA AS RESIDENZA, p.DESSIGLAPROV, a.IDRNAZIONEFISC, "
                              "a.CODSOSTITUZIONE, a.CODSES, a.TMSLOCK FROM CFANAGRCREDDEB a "
                              "LEFT JOIN CPCITTA c ON c.IDRCITTA = a.IDRCITTARES "
                              "LEFT JOIN CPPROVINCIA p ON p.IDRPROVINCIA = c.IDRPROVINCIA"));
    // There are no joins, so this view gives exactly one row per subject and leaves the index on
    // DENOMINAZIONE and IDCREDDEB usable for ordered reading. Joining another table here would put
    // both at risk.
    m.view(QStringLiteral("VWFRMCFDESANCREDDEB"),
           QStringLiteral("SELECT a.IDCREDDEB, a.DENOMINAZIONE, a.IDCREDDEB AS ID, a.INDATTIVO, a.CODFISC, a.PARTIVA, "
                          "a.CODSOSTITUZIONE, a.FLCREDDEB, a.FLTIPOSOGG, a.FLECONDIP, a.FLECONOMO, a.FLCONSEGNAT, "
                          "a.FLCONCESSION, a.FLFUNZIONARIO FROM CFANAGRCREDDEB a"));

    // Italian coordinates for banks without a nation or of nation 1 or 144; the IBAN is the country
    // code, the check digits and the BBAN.
    m.view(QStringLiteral("VWFRMCFANAGRCREDTIPIPAG"),
           QStringLiteral("SELECT m.IDCREDDEB, m.NUMPAG, m.FLDEFAULT, m.IDTIPOPAG, t.CODENTEPAG, ") +
               MlAs(QStringLiteral("DESTIPOPAG"), QStringLiteral("t")) +
               QStringLiteral(", m.IDRAGENZIA, m.CHECKDIGIT, m.CIN, m.BBAN, "
                              "CASE WHEN t.CODENTEPAG = 'B' AND m.BBAN IS NOT NULL AND m.CHECKDIGIT IS NOT NULL "
                              "THEN COALESCE(n.CODPAESE, 'IT') || m.CHECKDIGIT || m.BBAN END AS CODIBAN, "
                              "m.CCBANC, m.CCPOST, ") +
               MlAs(QStringLiteral("DESBANCA"), QStringLiteral("b")) + QStringLiteral(", b.CODABI, a.CODCAB, ") +
               MlAs(QStringLiteral("DESAGENZIA"), QStringLiteral("a")) + QStringLiteral(", ") +
               MlAs(QStringLiteral("DESINDIRIZZO"), QStringLiteral("a")) + QStringLiteral(", a.CODCAP AS CODCAPAG, ") +
               MlAs(QStringLiteral("DESCOMUNE"), QStringLiteral("a")) +
               QStringLiteral(", a.CODPROVINCIA, m.IDCREDDEBCC, m.NUMPAGCC, ") + MlAs(QStringLiteral("NOTE"), QStringLiteral("m")) +
               QStringLiteral(", m.DESPAGAMENTO, m.IDALLEGPAG, g.CODALLEG, ") + MlAs(QStringLiteral("DESALLEG"), QStringLiteral("g")) +
               QStringLiteral(", m.IDVERS, v.CODVERS, ") + MlAs(QStringLiteral("DESVERS"), QStringLiteral("v")) +
               QStringLiteral(", m.CODSES, m.TMSLOCK FROM CFANAGRCREDTIPIPAG m "
                              "LEFT JOIN CFTIPIPAGAMENTO t ON t.IDTIPOPAG = m.IDTIPOPAG "
                              "LEFT JOIN CPAGENZIA a ON a.IDRAGENZIA = m.IDRAGENZIA "
                              "LEFT JOIN CPBANCA b ON b.IDRBANCA = a.IDRBANCA "
                              "LEFT JOIN CPNAZIONE n ON n.IDRNAZIONE = b.IDRNAZIONE "
                              "LEFT JOIN CFALLEGPAG g ON g.IDALLEGPAG = m.IDALLEGPAG "
                              "LEFT JOIN CFVERSAMENTI v ON v.IDVERS = m.IDVERS"));
    // In SQL, joining text with null gives null, so the tax code is wrapped in COALESCE together
    // with its dash: ALFA BETA with code X1 becomes "ALFA BETA - X1", and without a code just
    // "ALFA BETA". COGNOME and NOME need no such guard because the table requires them. CPCITTA is
    // joined twice, as c1 for IDRCITTA and as c2 for IDRCITTARES, and either may be missing.
    m.view(QStringLiteral("VWFRMCFQUIETANZANTI"),
           QStringLiteral("SELECT q.IDCREDDEB, q.NUMPAG, q.IDQUIET, "
                          "q.COGNOME || ' ' || q.NOME || COALESCE(' - ' || q.CODFISC, '') AS QUIETESTESO, "
                          "q.COGNOME, q.NOME, q.DTANAS, q.SESSO, q.IDRCITTA, c1.DESCITTA AS DESCITTANAS, q.CODFISC, "
                          "q.INDIRIZZO, q.IDRCITTARES, c2.DESCITTA AS DESCITTARES, q.FLESTERO, q.IDRNAZIONE, "
                          "q.CODSES, q.TMSLOCK FROM CFQUIETANZANTI q "
                          "LEFT JOIN CPCITTA c1 ON c1.IDRCITTA = q.IDRCITTA "
                          "LEFT JOIN CPCITTA c2 ON c2.IDRCITTA = q.IDRCITTARES"));
    // The detail view of a creditor: one row per payment method with the subject's data repeated.
    m.view(QStringLiteral("VWFRMMODPAGAMENTICREDDEB"),
           QStringLiteral("SELECT a.IDCREDDEB, a.DENOMINAZIONE, a.INDIRIZZO, c.DESCITTA, a.CODFISC, a.PARTIVA, "
                          "m.NUMPAG, m.FLDEFAULT, m.CODENTEPAG, m.DESTIPOPAG, m.DESPAGAMENTO, m.CCBANC, m.CODABI, "
                          "m.CODCAB, m.CIN, m.BBAN, m.CODIBAN, m.CCPOST, m.NOTE, m.DESBANCA, m.DESAGENZIA, "
                          "m.DESINDIRIZZO, m.DESCOMUNE, m.IDCREDDEBCC, m.NUMPAGCC "
                          "FROM CFANAGRCREDDEB a JOIN VWFRMCFANAGRCREDTIPIPAG m ON m.IDCREDDEB = a.IDCREDDEB "
                          "LEFT JOIN CPCITTA c ON c.IDRCITTA = a.IDRCITTARES"));
    // The list print: one row per subject and payment method (a subject without methods once), with
    // the method's first payee and the assignee of a credit assigned to another creditor.
    m.view(QStringLiteral("VWPRNCFANAGRCREDDEB"),
           QStringLiteral("SELECT a.IDCREDDEB, a.FLCREDDEB, a.FLTIPOSOGG, a.DENOMINAZIONE, a.TELEFONO, a.CELLULARE, a.FAX, "
                          "a.EMAIL, a.DTANAS, a.CODFISC, "
                          "TRIM(COALESCE(a.INDIRIZZO, '') || ' ' || COALESCE(a.CODCAP, c.CODCAP, '') || ' ' || "
                          "COALESCE(c.DESCITTA, '') || CASE WHEN p.DESSIGLAPROV IS NULL THEN '' "
                          "ELSE ' (' || p.DESSIGLAPROV || ')' END) AS INDIRIZZO, "
                          "a.PARTIVA, ") + MlAs(QStringLiteral("NOTE"), QStringLiteral("a")) +
               QStringLiteral(", a.SESSO, a.INDATTIVO, m.NUMPAG, m.FLDEFAULT, m.IDTIPOPAG, m.CODENTEPAG, m.DESTIPOPAG, "
                              "m.NOTE AS NOTEPAG, m.DESPAGAMENTO, m.IDRAGENZIA, m.CHECKDIGIT, m.CIN, m.BBAN, m.CODIBAN, "
                              "m.CCBANC, m.CCPOST, m.DESBANCA, m.CODABI, m.CODCAB, m.CODPROVINCIA, m.DESAGENZIA, "
                              "m.DESINDIRIZZO, m.CODCAPAG, m.DESCOMUNE, "
                              "CASE WHEN q.IDQUIET IS NULL THEN NULL ELSE q.COGNOME || ' ' || q.NOME END AS QUIETANZANTE, "
                              "q.DTANAS AS DTANASQTZ, q.CODFISC AS CODFISCQTZ, ") +
               MlJoinSql(QStringLiteral("DESCITTA"), QStringLiteral("cq")) + QStringLiteral(" AS DESCITTAQTZ, ") +
               MlJoinSql(QStringLiteral("DESCITTA"), QStringLiteral("cr")) +
               QStringLiteral(" AS DESCITTARESQTZ, m.IDCREDDEBCC, m.NUMPAGCC, cc.DENOMINAZIONE AS CREDCC, "
                              "COALESCE(cc.CODCAP, ccc.CODCAP) AS CODCAPCC, cc.INDIRIZZO AS INDIRIZZOCC, "
                              "cc.CODFISC AS CODFISCCC, cc.PARTIVA AS PARTIVACC, ") +
               MlJoinSql(QStringLiteral("DESCITTA"), QStringLiteral("ccc")) +
               QStringLiteral(" AS DESCITTACC, ccp.DESSIGLAPROV AS DESSIGLAPROVCC FROM CFANAGRCREDDEB a "
                              "LEFT JOIN CPCITTA c ON c.IDRCITTA = a.IDRCITTARES "
                              "LEFT JOIN CPPROVINCIA p ON p.IDRPROVINCIA = c.IDRPROVINCIA "
                              "LEFT JOIN VWFRMCFANAGRCREDTIPIPAG m ON m.IDCREDDEB = a.IDCREDDEB "
                              "LEFT JOIN CFQUIETANZANTI q ON q.IDCREDDEB = m.IDCREDDEB AND q.NUMPAG = m.NUMPAG "
                              "AND q.IDQUIET = (SELECT MIN(q2.IDQUIET) FROM CFQUIETANZANTI q2 "
                              "WHERE q2.IDCREDDEB = m.IDCREDDEB AND q2.NUMPAG = m.NUMPAG) "
                              "LEFT JOIN CPCITTA cq ON cq.IDRCITTA = q.IDRCITTA "
                              "LEFT JOIN CPCITTA cr ON cr.IDRCITTA = q.IDRCITTARES "
                              "LEFT JOIN CFANAGRCREDDEB cc ON cc.IDCREDDEB = m.IDCREDDEBCC "
                              "LEFT JOIN CPCITTA ccc ON ccc.IDRCITTA = cc.IDRCITTARES "
                              "LEFT JOIN CPPROVINCIA ccp ON ccp.IDRPROVINCIA = ccc.IDRPROVINCIA"));
    // Each row names a method by its owner and its stored DESPAGAMENTO. A method that assigns its
    // credit holds the other creditor's pair in IDCREDDEBCC and NUMPAGCC; looking that pair up
    // here as IDCREDDEB and NUMPAG gives the text to show. The inner join leaves out subjects
    // without methods.
    m.view(QStringLiteral("VWFRMCESSIONIPAGCREDDEB"),
           QStringLiteral("SELECT m.IDCREDDEB, m.NUMPAG, a.DENOMINAZIONE AS DENOMCESSIONE, "
                          "m.DESPAGAMENTO AS DESPAGCESSIONE FROM CFANAGRCREDTIPIPAG m "
                          "JOIN CFANAGRCREDDEB a ON a.IDCREDDEB = m.IDCREDDEB"));
}

} // namespace

// The order follows the references: banks need nations and cities, and the register needs places,
// branches and payment types. A new group belongs after the groups it refers to.
void DeclareTables(Module& m) {
    DeclarePlaces(m);
    DeclareBanks(m);
    DeclarePaymentTypes(m);
    DeclareRegister(m);
    DeclareMovements(m);
}

} // namespace corvan::db::creditors
