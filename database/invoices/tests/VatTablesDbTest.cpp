// The writes of the VAT tables: the kinds of a rate and their flags, the yearly pro-rata written
// over, registers and sections by page with their self-invoice section, the centres and rates of a
// section, and the locks: never asked without the stamp read, another session's refused with its
// user's name, given back by every write.

#include "database/expenditure/tests/MovementChainFixture.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/invoices/VatTableCalls.h"
#include "testing/DeclaredCalls.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// the texts of the cases as a form sends what the clerk typed
sf::Integer N(const QString& text)
{
    // Ids read back from the database and literals go through the same `entered` conversion as a
    // form field, so an empty text can stand for a number left blank.
    return sf::Integer::entered(text);
}
sf::Integer N(const char* text)
{
    return sf::Integer::entered(QString::fromUtf8(text));
}
// An empty text is passed for a flag that belongs to the other page. Where a test is not about
// typing, a plain character such as 'N' is given to the field directly.
sf::Flag F(const char* text)
{
    return sf::Flag::entered(QString::fromUtf8(text));
}
// Takes the decimal comma as the clerk types it: "40,5" is stored as 40.5 and "12,5" is accepted
// as a pro-rata.
sf::Rate R(const char* text)
{
    return sf::Rate::entered(QString::fromUtf8(text));
}
QString T(const char* text)
{
    return QString::fromUtf8(text);
}

// Fixture for the table writes. It adds no rows of its own: the tests count on the base fixture
// for rates 10 and 22, registers 1 and 2, the sections with codes ACQ and VEN, and the second
// session `rossi`. Ids of sections are looked up by code rather than fixed.
class VatTablesDb : public MovementChainDb {
protected:
    // This static function hides the one of the base class, so the base set-up has to be called by
    // hand, and it comes before the invoice calls are registered.
    static void SetUpTestSuite()
    {
        MovementChainDb::SetUpTestSuite();
        RegisterInvoicesDatabase();
    }
    // Runs one declared call. `Fn` must be named at the call, since a braced `In` with named
    // fields gives the compiler nothing to deduce it from. Session 0 means the body's own session.
    // The body user is the same either way, so the session code alone decides whose lock is taken
    // or met.
    template <class Fn> CallResult tab(const typename Fn::In& in, qint64 session = 0)
    {
        return corvan::testing::CallDeclared<Fn>(
            body->connection(), body->bodyUser(), in, session ? session : body->sessionCode());
    }
    // Table and key names are spliced into the statement because they cannot be bound; the id is
    // bound. The stamp is read at the moment of the call, so a helper using it never locks on an
    // old one.
    QString stampOf(const QString& table, const QString& key, const QVariant& id)
    {
        return value(S("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(table, key), {id});
    }
    // Because the stamp is fresh and present, a refusal from this helper comes from something
    // else, such as another session holding the rate. The missing stamp is tested with a direct
    // call instead.
    CallResult lockRate(const QString& id, qint64 session = 0)
    {
        return tab<sf::fnCIAliquoteRLkDph>(
            { .IDALIQ = N(id), .TMSLOCK = stampOf(S("CIALIQUOTE"), S("IDALIQ"), id) }, session);
    }
    // page 0: the register, 1: the section
    CallResult lockPage(int page, const QString& section, const QString& reg, qint64 session = 0)
    {
        // The page decides which row supplies the stamp: page 0 looks only at `reg`, page 1 only
        // at `section`. The id of the other kind may be empty, as the pro-rata test does with the
        // register.
        const QString stamp = page == 0 ? stampOf(S("CIREGIVA"), S("IDREGIVA"), reg) : stampOf(S("CISEZIVA"), S("IDSEZIVA"), section);
        return tab<sf::fnSezIvaRegIvaRlkDph>(
            { .PAGINA = page, .IDSEZIVA = N(section), .IDREGIVA = N(reg), .TMSLOCK = stamp }, session);
    }
    // Counts the locks of every session on the table, not just the caller's, so a 0 also shows
    // that `rossi` has nothing left there.
    qint64 locks(const char* table) { return cents(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?"), {S(table)}); }
    // The new section of a register: its id.
    QString section(const QString& reg, const char* code, const char* relevance = "S", const QString& selfInvoice = QString())
    {
        // Inserts through page 1, so the fields of the register stay empty and only `reg` ties the
        // section to its register.
        const CallResult r = tab<sf::fnSezIvaRegIvaIns>({ .PAGINA = 1,
            .IDREGIVA = N(reg),
            .FLRILIVA = F(relevance),
            .DESSEZ = S("Sezionale %1").arg(S(code)),
            .CODAERARIA = S(code),
            .FLACQVEN = F(""),
            .NUMREG = N(""),
            .DESREG = T(""),
            .FLPERIODO = F(""),
            .IDSEZIVAAUTOF = N(selfInvoice) });
        // An ASSERT cannot be used in a function that returns a value, so a failed insert is
        // reported here and the test goes on with whatever the lookup below gives.
        EXPECT_EQ(r.result, 1) << code << ": " << r.errDiag.toStdString();
        // The insert's result is not used for the id; the code finds it. That works because a
        // second section with the same code is refused.
        return value(S("SELECT IDSEZIVA FROM CISEZIVA WHERE CODAERARIA = ?"), {S(code)});
    }
};

// Each row of the table is one insert, either refused with a text or compared with the stored
// columns. The accepted rows stay in the table while the later ones run, so every row needs a code
// of its own unless the duplicate is the point, as with 22.
TEST_F(VatTablesDb, ARateIsOfOneKindWithWhatThatKindNeeds)
{
    // code, rate, exempt, non-deductible, its share, compensated, its share, nature
    const struct {
        const char* args[8];
        // Only a part of the message, enough to tell which rule refused the row. With more than
        // one rule broken, the order of the server's checks would matter, so the rows break one at
        // a time.
        const char* refusal; // nullptr: stored as `stored`
        // Shows what the call changes on the way in: 201 is typed with 22 but stored with 0
        // because it is exempt, and 204 loses its share of 30, its 12 and its nature N4, while its
        // empty compensation flag becomes N.
        const char* stored;  // ALIQ FLESEN FLINDET PERCINDET FLCOMP PERCCOMP IDNATURAESE
    } cases[] = {
        {{"21", "21", "N", "N", "0,00", "N", "0,00", ""}, nullptr, "21 N N 0 N 0 -"},
        {{"201", "22", "S", "N", "0,00", "N", "0,00", "N4"}, nullptr, "0 S N 0 N 0 N4"},
        {{"202", "10", "N", "S", "40,5", "N", "0,00", ""}, nullptr, "10 N S 40.5 N 0 -"},
        {{"203", "4", "N", "N", "0,00", "S", "50", ""}, nullptr, "4 N N 0 S 50 -"},
        // a share or a nature that does not belong to the kind is not kept
        {{"204", "22", "N", "N", "30", "", "12", "N4"}, nullptr, "22 N N 0 N 0 -"},
        {{"205", "0", "S", "N", "0", "N", "0", ""}, "natura dell'esenzione", nullptr},
        {{"206", "22", "S", "S", "10", "N", "0", "N4"}, "un solo tipo", nullptr},
        {{"207", "10", "N", "S", "0,00", "N", "0", ""}, "percentuale di indetraibilità", nullptr},
        {{"208", "10", "N", "N", "0", "S", "110", ""}, "percentuale di compensazione", nullptr},
        {{"209", "101", "N", "N", "0", "N", "0", ""}, "da 0 a 100", nullptr},
        {{"210", "0", "S", "N", "0", "N", "0", "N9"}, "Riferimento inesistente", nullptr},
        {{"22", "22", "N", "N", "0", "N", "0", ""}, "Esiste già", nullptr},
        {{"0", "22", "N", "N", "0", "N", "0", ""}, "da 1 a 999999999", nullptr},
    };
    for (const auto& c : cases) {
        // The description is built from the code and so is never empty; a missing one is tried on
        // its own after the loop and cannot be the cause of a refusal here.
        const CallResult r = tab<sf::fnCIAliquoteIns>({ .IDALIQ = N(c.args[0]),
            .DESIVA = S("Aliquota %1").arg(S(c.args[0])),
            .ALIQ = R(c.args[1]),
            .FLESEN = F(c.args[2]),
            .FLINDET = F(c.args[3]),
            .PERCINDET = R(c.args[4]),
            .FLCOMP = F(c.args[5]),
            .PERCCOMP = R(c.args[6]),
            .IDNATURAESE = T(c.args[7]) });
        // Names the code of the rate in every failure that follows within this turn of the loop.
        SCOPED_TRACE(c.args[0]);
        if (c.refusal) {
            EXPECT_EQ(r.result, 0);
            EXPECT_TRUE(r.errDiag.contains(S(c.refusal))) << r.errDiag.toStdString();
            // A refused row is not read back: code 22 exists from the demo data, and the others
            // have no row to compare.
            continue;
        }
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        const auto row = SqlRunner(body->connection())
                             .firstRow(S("SELECT ALIQ, FLESEN, FLINDET, PERCINDET, FLCOMP, PERCCOMP, IDNATURAESE FROM CIALIQUOTE WHERE IDALIQ = ?"),
                                       {S(c.args[0])});
        QStringList got;
        for (int i = 0; i < int(row->size()); ++i) {
            const QVariant v = row->at(i);
            // Columns 0, 3 and 5 are the percentages. They pass through a double so that 40.50 and
            // 40.5 both read "40.5"; a null there would also read "0". In the other columns a null
            // shows as "-", which is how a rate without a nature appears.
            got << (i == 0 || i == 3 || i == 5 ? QString::number(v.toString().toDouble()) : v.isNull() ? S("-") : v.toString());
        }
        EXPECT_EQ(got.join(S(" ")), S(c.stored));
    }
    // Everything but the empty description is valid, so the refusal can only come from that field.
    EXPECT_EQ(tab<sf::fnCIAliquoteIns>({ .IDALIQ = 211,
                                           .DESIVA = T(""),
                                           .ALIQ = R("22"),
                                           .FLESEN = 'N',
                                           .FLINDET = 'N',
                                           .PERCINDET = R("0"),
                                           .FLCOMP = 'N',
                                           .PERCCOMP = R("0"),
                                           .IDNATURAESE = T("") })
                  .result,
        0)
        << "a rate needs its description";
}

// The same change is sent once without the lock and once with it, so that nothing but the lock can
// explain the different outcome. After it come the deletes, one of a rate in use and one of a free
// rate.
TEST_F(VatTablesDb, ARateIsChangedAndDeletedUnderItsLock)
{
    const sf::fnCIAliquoteUpd::In change { .IDALIQ = 10,
        .DESIVA = T("IVA 10% agevolata"),
        .ALIQ = R("10"),
        .FLESEN = 'N',
        .FLINDET = 'N',
        .PERCINDET = R("0"),
        .FLCOMP = 'N',
        .PERCCOMP = R("0"),
        .IDNATURAESE = T("") };
    EXPECT_TRUE(tab<sf::fnCIAliquoteUpd>(change).errDiag.contains(S("non è bloccato")))
        << "no write without the lock";
    // Nobody holds rate 10 at this point, so the empty stamp alone causes the refusal. It has to
    // run before the lock below is taken.
    const CallResult blind = tab<sf::fnCIAliquoteRLkDph>({ .IDALIQ = 10, .TMSLOCK = T("") });
    EXPECT_EQ(blind.result, 0);
    EXPECT_TRUE(blind.errDiag.contains(S("TMSLOCK"))) << "never a lock without the stamp read";
    ASSERT_EQ(lockRate(S("10")).result, 1);
    // The refusal names the user of the session that holds the lock, not of the one asking.
    const CallResult held = lockRate(S("10"), rossi);
    EXPECT_EQ(held.result, 0);
    EXPECT_TRUE(held.errDiag.contains(S("ADMIN"))) << held.errDiag.toStdString();
    ASSERT_EQ(tab<sf::fnCIAliquoteUpd>(change).result, 1);
    EXPECT_EQ(value(S("SELECT DESIVA FROM CIALIQUOTE WHERE IDALIQ = 10")), S("IVA 10% agevolata"));
    EXPECT_EQ(locks("CIALIQUOTE"), 0) << "the update gives the lock back";

    // a rate that an invoice uses stays
    insert(S("CIFATTURE"), {{S("IDFATT"), 1}, {S("IMPFATT"), qint64(12200)}});
    // Amounts are in cents: 10000 taxable and 2200 tax make the 12200 of the invoice. This row is
    // what ties rate 22 to an invoice.
    insert(S("CIFATTALIQ"), {{S("IDFATT"), 1}, {S("IDALIQ"), 22}, {S("IMPONIBILE"), qint64(10000)}, {S("IMPOSTA"), qint64(2200)}});
    ASSERT_EQ(lockRate(S("22")).result, 1);
    // The lock is held, so the refusal is due to the invoice. The lock is then given back by an
    // explicit release before the count is checked.
    EXPECT_EQ(tab<sf::fnCIAliquoteDel>({ .IDALIQ = 22 }).result, 0);
    ASSERT_EQ(tab<sf::fnCIAliquoteRls>({ .IDALIQ = 22 }).result, 1);
    EXPECT_EQ(locks("CIALIQUOTE"), 0);
    ASSERT_EQ(lockRate(S("10")).result, 1);
    // Rate 10 is on no invoice, so it can go. No release follows: the delete has to give the lock
    // back itself, or the count below would be 1.
    ASSERT_EQ(tab<sf::fnCIAliquoteDel>({ .IDALIQ = 10 }).result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIALIQUOTE WHERE IDALIQ = 10")), S("0"));
    EXPECT_EQ(locks("CIALIQUOTE"), 0);
}

// Section and year together identify a pro-rata, and one call both inserts and overwrites it.
TEST_F(VatTablesDb, TheProRataOfASectionAndYearIsWrittenOver)
{
    const QString acq = value(S("SELECT IDSEZIVA FROM CISEZIVA WHERE CODAERARIA = 'ACQ'"));
    ASSERT_EQ(
        tab<sf::fnCIProrataInsUpd>({ .IDSEZIVA = N(acq), .ESER = 2026, .PERCENT = R("12,5") }).result, 1);
    ASSERT_EQ(tab<sf::fnCIProrataInsUpd>({ .IDSEZIVA = N(acq), .ESER = 2026, .PERCENT = R("15") }).result, 1);
    ASSERT_EQ(tab<sf::fnCIProrataInsUpd>({ .IDSEZIVA = N(acq), .ESER = 2025, .PERCENT = R("0") }).result, 1);
    // Three writes leave two rows: 12,5 and then 15 fall on 2026, and 0 on 2025. The 0 is a valid
    // percentage and is stored as a row, not taken as an absence.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIPRORATA WHERE IDSEZIVA = ?"), {acq}), S("2"));
    EXPECT_EQ(value(S("SELECT PERCENT FROM CIPRORATA WHERE IDSEZIVA = ? AND ESER = 2026"), {acq}).toDouble(), 15.0);
    // Three refusals for three causes: a percentage above 100, a year of two digits and a section
    // that does not exist.
    EXPECT_TRUE(tab<sf::fnCIProrataInsUpd>({ .IDSEZIVA = N(acq), .ESER = 2026, .PERCENT = R("120") })
                    .errDiag.contains(S("da 0 a 100")));
    EXPECT_TRUE(tab<sf::fnCIProrataInsUpd>({ .IDSEZIVA = N(acq), .ESER = 26, .PERCENT = R("10") })
                    .errDiag.contains(S("anno")));
    EXPECT_TRUE(tab<sf::fnCIProrataInsUpd>({ .IDSEZIVA = 999, .ESER = 2026, .PERCENT = R("10") })
                    .errDiag.contains(S("non esiste")));
    // not while another user changes the section
    ASSERT_EQ(lockPage(1, acq, QString(), rossi).result, 1);
    // The pro-rata has no lock of its own; the call looks at the lock of its section. Once `rossi`
    // lets go, the same delete succeeds without this session having locked anything.
    const CallResult held = tab<sf::fnCIProrataDel>({ .IDSEZIVA = N(acq), .ESER = 2025 });
    EXPECT_TRUE(held.errDiag.contains(S("ROSSI"))) << held.errDiag.toStdString();
    ASSERT_EQ(
        tab<sf::fnSezIvaRegIvaRls>({ .PAGINA = 1, .IDSEZIVA = N(acq), .IDREGIVA = N("") }, rossi).result, 1);
    ASSERT_EQ(tab<sf::fnCIProrataDel>({ .IDSEZIVA = N(acq), .ESER = 2025 }).result, 1);
    // Deleting what is already gone is a failure, not a silent success.
    EXPECT_EQ(tab<sf::fnCIProrataDel>({ .IDSEZIVA = N(acq), .ESER = 2025 }).result, 0);
}

// Page 0 writes a register and page 1 a section through the same calls, with the fields of the
// other page left empty. The steps build on one another: the takings register made first is used
// for a section further down.
TEST_F(VatTablesDb, RegistersAndSectionsByPage)
{
    // a takings register: its number is its own, its type and periodicity one of the offered
    ASSERT_EQ(tab<sf::fnSezIvaRegIvaIns>({ .PAGINA = 0,
                                             .IDREGIVA = N(""),
                                             .FLRILIVA = F(""),
                                             .DESSEZ = T(""),
                                             .CODAERARIA = T(""),
                                             .FLACQVEN = 'C',
                                             .NUMREG = 3,
                                             .DESREG = T("Registro dei corrispettivi"),
                                             .FLPERIODO = 'T' })
                  .result,
        1);
    // The id is assigned by the insert, so the register is found again by its number, 3, which
    // neither of the demo registers uses.
    const QString takings = value(S("SELECT IDREGIVA FROM CIREGIVA WHERE NUMREG = 3"));
    EXPECT_NE(takings, S("<null>"));
    const struct {
        const char* args[9]; // page and the register's or section's fields, as the Ins takes them
        // The typed "acq" collides with the existing ACQ, so codes are compared without regard to
        // case, and the message repeats the code as typed.
        const char* refusal;
    } refused[] = {
        {{"0", "", "", "", "", "C", "1", "Doppione", "M"}, "Esiste già il registro IVA n. 1"},
        {{"0", "", "", "", "", "X", "9", "Altro", "M"}, "Acquisto, Vendita o Corrispettivi"},
        {{"0", "", "", "", "", "A", "9", "Altro", "S"}, "Mensile o Trimestrale"},
        {{"0", "", "", "", "", "A", "9", "", "M"}, "descrizione del registro"},
        {{"1", "1", "S", "Doppione", "acq", "", "", "", ""}, "Esiste già un sezionale con il codice acq"},
        {{"1", "1", "S", "Trattino", "A-1", "", "", "", ""}, "nove lettere o cifre"},
        {{"1", "999", "S", "Senza registro", "XYZ", "", "", "", ""}, "non esiste"},
        {{"2", "1", "S", "Pagina", "XYZ", "", "", "", ""}, "Pagina non valida"},
    };
    for (const auto& c : refused) {
        const CallResult r = tab<sf::fnSezIvaRegIvaIns>({ .PAGINA = N(c.args[0]),
            .IDREGIVA = N(c.args[1]),
            .FLRILIVA = F(c.args[2]),
            .DESSEZ = T(c.args[3]),
            .CODAERARIA = T(c.args[4]),
            .FLACQVEN = F(c.args[5]),
            .NUMREG = N(c.args[6]),
            .DESREG = T(c.args[7]),
            .FLPERIODO = F(c.args[8]) });
        // A case that should be refused but passes would leave a row behind, so the text of the
        // refusal is printed to tell which one it was.
        EXPECT_EQ(r.result, 0) << c.refusal;
        EXPECT_TRUE(r.errDiag.contains(S(c.refusal))) << r.errDiag.toStdString();
    }

    // the self-invoice section: a sales section, for a relevant purchase section only
    const QString sales = value(S("SELECT IDSEZIVA FROM CISEZIVA WHERE CODAERARIA = 'VEN'"));
    const QString acq = value(S("SELECT IDSEZIVA FROM CISEZIVA WHERE CODAERARIA = 'ACQ'"));
    // The same sales section is offered three times and kept once. For a section not relevant for
    // VAT, or one of a takings register, the insert succeeds and the link is dropped without a
    // message.
    EXPECT_EQ(value(S("SELECT IDSEZIVAAUTOF FROM CISEZIVA WHERE IDSEZIVA = ?"), {section(S("1"), "ACQ2", "S", sales)}), sales);
    EXPECT_EQ(value(S("SELECT IDSEZIVAAUTOF FROM CISEZIVA WHERE IDSEZIVA = ?"), {section(S("1"), "ACQ3", "N", sales)}), S("<null>"));
    EXPECT_EQ(value(S("SELECT IDSEZIVAAUTOF FROM CISEZIVA WHERE IDSEZIVA = ?"), {section(takings, "COR", "S", sales)}), S("<null>"));
    // Here the link itself is wrong: it points to a purchase section, and the insert is refused
    // rather than stored without it.
    const CallResult toPurchase = tab<sf::fnSezIvaRegIvaIns>({ .PAGINA = 1,
        .IDREGIVA = 1,
        .FLRILIVA = 'S',
        .DESSEZ = T("Autofatture"),
        .CODAERARIA = T("ACQ4"),
        .FLACQVEN = F(""),
        .NUMREG = N(""),
        .DESREG = T(""),
        .FLPERIODO = F(""),
        .IDSEZIVAAUTOF = N(acq) });
    EXPECT_TRUE(toPurchase.errDiag.contains(S("sezionale di vendita"))) << toPurchase.errDiag.toStdString();

    // a change needs the page's lock, taken on its stamp, and gives it back
    const sf::fnSezIvaRegIvaUpd::In change { .PAGINA = 1,
        .IDSEZIVA = N(acq),
        .FLRILIVA = 'N',
        .DESSEZ = T("Acquisti istituzionali"),
        .CODAERARIA = T("ACQ"),
        .IDREGIVA = 1,
        .FLACQVEN = F(""),
        .NUMREG = N(""),
        .DESREG = T(""),
        .FLPERIODO = F(""),
        .IDSEZIVAAUTOF = N(sales) };
    // Sent before any lock exists. The identical change succeeds further down, once this session
    // holds the section.
    EXPECT_TRUE(tab<sf::fnSezIvaRegIvaUpd>(change).errDiag.contains(S("non è bloccato")));
    EXPECT_TRUE(
        tab<sf::fnSezIvaRegIvaRlkDph>({ .PAGINA = 1, .IDSEZIVA = N(acq), .IDREGIVA = 1, .TMSLOCK = T("") })
            .errDiag.contains(S("TMSLOCK")));
    ASSERT_EQ(lockPage(1, acq, S("1"), rossi).result, 1);
    // This session's request fails while `rossi` holds the section, which is why the release by
    // `rossi` has to come before the second try.
    const CallResult held = lockPage(1, acq, S("1"));
    EXPECT_EQ(held.result, 0);
    EXPECT_TRUE(held.errDiag.contains(S("ROSSI"))) << held.errDiag.toStdString();
    ASSERT_EQ(
        tab<sf::fnSezIvaRegIvaRls>({ .PAGINA = 1, .IDSEZIVA = N(acq), .IDREGIVA = 1 }, rossi).result, 1);
    ASSERT_EQ(lockPage(1, acq, S("1")).result, 1);
    ASSERT_EQ(tab<sf::fnSezIvaRegIvaUpd>(change).result, 1);
    // The change carried the sales section, yet null is stored because the flag is N. COALESCE is
    // needed since joining a null would make the whole text null and hide the flag.
    EXPECT_EQ(value(S("SELECT FLRILIVA || '/' || COALESCE(CAST(IDSEZIVAAUTOF AS VARCHAR(10)), '-') FROM CISEZIVA WHERE IDSEZIVA = ?"), {acq}),
              S("N/-"))
        << "a section not relevant for VAT sends no self-invoices";
    EXPECT_EQ(value(S("SELECT DESSEZIVA FROM CISEZIVA WHERE IDSEZIVA = ?"), {acq}), S("Acquisti istituzionali"));
    EXPECT_EQ(locks("CISEZIVA"), 0);

    // page 0 writes the register alone
    ASSERT_EQ(lockPage(0, QString(), S("1")).result, 1);
    // The section's id is sent along with empty section fields on purpose: if page 0 wrote the
    // section too, its code would be blanked, and the check on ACQ below would fail.
    ASSERT_EQ(tab<sf::fnSezIvaRegIvaUpd>({ .PAGINA = 0,
                                             .IDSEZIVA = N(acq),
                                             .FLRILIVA = F(""),
                                             .DESSEZ = T(""),
                                             .CODAERARIA = T(""),
                                             .IDREGIVA = 1,
                                             .FLACQVEN = 'A',
                                             .NUMREG = 1,
                                             .DESREG = T("Acquisti"),
                                             .FLPERIODO = 'T' })
                  .result,
        1);
    EXPECT_EQ(value(S("SELECT FLPERIODO FROM CIREGIVA WHERE IDREGIVA = 1")), S("T"));
    EXPECT_EQ(value(S("SELECT CODAERARIA FROM CISEZIVA WHERE IDSEZIVA = ?"), {acq}), S("ACQ"));
    EXPECT_EQ(locks("CIREGIVA"), 0);
}

// Every attempt is made with the lock held, so a refusal can only come from the use of the row.
TEST_F(VatTablesDb, WhatIsInUseIsNotDeleted)
{
    const QString sales = value(S("SELECT IDSEZIVA FROM CISEZIVA WHERE CODAERARIA = 'VEN'"));
    const QString acq = value(S("SELECT IDSEZIVA FROM CISEZIVA WHERE CODAERARIA = 'ACQ'"));
    // Puts purchase section ACQ in use. It also serves the later check that the type of register 1
    // cannot change.
    insert(S("CIFATTURE"), {{S("IDFATT"), 1}, {S("IDSEZIVA"), acq.toLongLong()}, {S("IMPFATT"), qint64(1000)}});
    const struct {
        int page;
        QString section, reg;
        // The third case rests on the demo data: nothing in this test makes VEN the self-invoice
        // section of another one.
        const char* refusal;
    } cases[] = {
        {0, QString(), S("1"), "ha dei sezionali"},
        {1, acq, S("1"), "ha delle fatture"},
        {1, sales, S("2"), "riceve le autofatture"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(lockPage(c.page, c.section, c.reg).result, 1) << c.refusal;
        const CallResult r = tab<sf::fnSezIvaRegIvaDel>(
            { .PAGINA = c.page, .IDSEZIVA = N(c.section), .IDREGIVA = N(c.reg) });
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.contains(S(c.refusal))) << r.errDiag.toStdString();
        // Released after each refusal, so that no case leaves a lock for the next one or for the
        // count at the end.
        ASSERT_EQ(
            tab<sf::fnSezIvaRegIvaRls>({ .PAGINA = c.page, .IDSEZIVA = N(c.section), .IDREGIVA = N(c.reg) })
                .result,
            1);
    }
    // nor is the type of a register whose sections have invoices changed
    ASSERT_EQ(lockPage(0, QString(), S("1")).result, 1);
    // Register 1 is of type A and V is asked for. Its section ACQ has the invoice inserted above,
    // and that is enough to refuse the change.
    EXPECT_TRUE(tab<sf::fnSezIvaRegIvaUpd>({ .PAGINA = 0,
                                               .IDSEZIVA = N(""),
                                               .FLRILIVA = F(""),
                                               .DESSEZ = T(""),
                                               .CODAERARIA = T(""),
                                               .IDREGIVA = 1,
                                               .FLACQVEN = 'V',
                                               .NUMREG = 1,
                                               .DESREG = T("Acquisti"),
                                               .FLPERIODO = 'M' })
                    .errDiag.contains(S("il tipo non può essere cambiato")));
    ASSERT_EQ(tab<sf::fnSezIvaRegIvaRls>({ .PAGINA = 0, .IDSEZIVA = N(""), .IDREGIVA = 1 }).result, 1);

    // a section without invoices goes with its centres, rates and pro-rata
    const QString spare = section(S("1"), "SPARE");
    ASSERT_EQ(tab<sf::fnCFSezIvaCDRIns>(
                  { .IDSEZIVA = N(spare), .NUMCDR = N(value(S("SELECT MIN(NUMCDR) FROM CFDESCENTRIRESP"))) })
                  .result,
        1);
    ASSERT_EQ(
        tab<sf::fnCIProrataInsUpd>({ .IDSEZIVA = N(spare), .ESER = 2026, .PERCENT = R("10") }).result, 1);
    ASSERT_EQ(lockPage(1, spare, S("1")).result, 1);
    ASSERT_EQ(tab<sf::fnSezIvaRegIvaDel>({ .PAGINA = 1, .IDSEZIVA = N(spare), .IDREGIVA = 1 }).result, 1);
    // Only the section was deleted by a call; its centre and its pro-rata, both added above, must
    // have gone with it.
    for (const char* table : {"CISEZIVA", "CFSEZIVACDR", "CIPRORATA"})
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1 WHERE IDSEZIVA = ?").arg(S(table)), {spare}), S("0")) << table;
    EXPECT_EQ(locks("CISEZIVA"), 0);
}

TEST_F(VatTablesDb, CentresAndRatesOfASection)
{
    const QString acq = value(S("SELECT IDSEZIVA FROM CISEZIVA WHERE CODAERARIA = 'ACQ'"));
    const QString centre = value(S("SELECT MAX(NUMCDR) FROM CFDESCENTRIRESP"));
    // the demo's sections hold every centre: this one is taken out to be added again
    SqlRunner(body->connection()).exec(S("DELETE FROM CFSEZIVACDR WHERE IDSEZIVA = ? AND NUMCDR = ?"), {acq.toLongLong(), centre.toLongLong()});
    // One value serves the insert and the delete, which both need just the pair of section and
    // centre. Neither call asks for a lock first.
    const sf::SectionCentre link { .IDSEZIVA = N(acq), .NUMCDR = N(centre) };
    ASSERT_EQ(tab<sf::fnCFSezIvaCDRIns>(link).result, 1);
    EXPECT_TRUE(tab<sf::fnCFSezIvaCDRIns>(link).errDiag.contains(S("già associato")));
    EXPECT_TRUE(tab<sf::fnCFSezIvaCDRIns>({ .IDSEZIVA = N(acq), .NUMCDR = 9999 })
                    .errDiag.contains(S("Riferimento inesistente")));
    ASSERT_EQ(tab<sf::fnCFSezIvaCDRDel>(link).result, 1);
    // The link is already gone, so the second delete reports failure.
    EXPECT_EQ(tab<sf::fnCFSezIvaCDRDel>(link).result, 0);

    // rates belong to the sections of a takings register, linked under the rate's lock, which the
    // link gives back
    ASSERT_EQ(tab<sf::fnSezIvaRegIvaIns>({ .PAGINA = 0,
                                             .IDREGIVA = N(""),
                                             .FLRILIVA = F(""),
                                             .DESSEZ = T(""),
                                             .CODAERARIA = T(""),
                                             .FLACQVEN = 'C',
                                             .NUMREG = 3,
                                             .DESREG = T("Corrispettivi"),
                                             .FLPERIODO = 'M' })
                  .result,
        1);
    const QString cor = section(value(S("SELECT IDREGIVA FROM CIREGIVA WHERE NUMREG = 3")), "COR");
    // This one lock serves two calls: the link to the purchase section is refused without giving
    // it up, and the link to the takings section then still finds it held and releases it.
    ASSERT_EQ(lockRate(S("22")).result, 1);
    EXPECT_TRUE(tab<sf::fnCISezIvaAliqIns>({ .IDSEZIVA = N(acq), .IDALIQ = 22 })
                    .errDiag.contains(S("corrispettivi")));
    ASSERT_EQ(tab<sf::fnCISezIvaAliqIns>({ .IDSEZIVA = N(cor), .IDALIQ = 22 }).result, 1);
    EXPECT_EQ(locks("CIALIQUOTE"), 0);
    // Rate 10 is never locked in this test, so the refusal concerns the lock and not the section,
    // which is a valid one.
    EXPECT_TRUE(tab<sf::fnCISezIvaAliqIns>({ .IDSEZIVA = N(cor), .IDALIQ = 10 })
                    .errDiag.contains(S("non è bloccato")));
    ASSERT_EQ(lockRate(S("22"), rossi).result, 1);
    // Unlinking asks for the rate's lock as linking does, and the refusal names the holder. It
    // works only after `rossi` releases the rate and this session takes it.
    const CallResult held = tab<sf::fnCISezIvaAliqDel>({ .IDSEZIVA = N(cor), .IDALIQ = 22 });
    EXPECT_TRUE(held.errDiag.contains(S("ROSSI"))) << held.errDiag.toStdString();
    ASSERT_EQ(tab<sf::fnCIAliquoteRls>({ .IDALIQ = 22 }, rossi).result, 1);
    ASSERT_EQ(lockRate(S("22")).result, 1);
    ASSERT_EQ(tab<sf::fnCISezIvaAliqDel>({ .IDSEZIVA = N(cor), .IDALIQ = 22 }).result, 1);
    // Counts the whole table without a filter, which holds as long as the fixture's data links no
    // rates to sections.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CISEZIVAALIQ")), S("0"));
    EXPECT_EQ(locks("CIALIQUOTE"), 0);
}

} // namespace
