/*
 * Checks the register of subjects and the places it rests on: reference data, fiscal codes,
 * duplicates, locking, offices, name search, the demo body and the tables of nations, regions,
 * provinces and municipalities. Tests on the CreditorsDb fixture call stored functions as one
 * session, or through callOther as a second one, and compare the result, the message and the
 * stored rows. A change follows a fixed path: read TMSLOCK, lock with it, then call the function;
 * after a successful change the lock has to be taken anew. The demo test builds its own database
 * instead.
 */
#include "database/creditors/tests/CreditorsDbFixture.h"
#include "testing/CaseName.h"

#include <QElapsedTimer>
#include <iostream>

#include "database/creditors/BankCodes.h"

using namespace corvan::db;
using namespace corvan::db::creditors::testing;

namespace {

// Keys of the reference data, kept as text for the function calls. The first two are
// municipalities (IDRCITTA) and the third is a nation (IDRNAZIONE), so they cannot stand in for
// one another.
const QString kRoma = QStringLiteral("58091");
const QString kBolzano = QStringLiteral("21008");
const QString kGermany = QStringLiteral("1112");

// Regions and provinces are counted exactly, municipalities and nations only against a lower
// bound. Changing the reference data may therefore mean changing these numbers, and the key bound
// at the end of the test.
TEST_F(CreditorsDb, ReferenceDataHoldsEveryPlace) {
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CPREGIONE")).toInt(), 20);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CPPROVINCIA")).toInt(), 107);
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM CPCITTA")).toInt(), 7900);
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM CPNAZIONE WHERE CODBELFIORE LIKE 'Z%'")).toInt(), 250);
    // the two nations whose banks carry ABI and CAB codes
    EXPECT_EQ(scalar(QStringLiteral("SELECT CODPAESE FROM CPNAZIONE WHERE IDRNAZIONE = 1")).toString(), QStringLiteral("IT"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CODBELFIORE FROM CPNAZIONE WHERE IDRNAZIONE = 144")).toString(), QStringLiteral("Z130"));

    QSqlQuery q = SqlRunner(db).query(QStringLiteral("SELECT DESCITTA, DESSIGLAPROV, CODBELFIORE, CODCAP, INDESTERO, IDRNAZIONE "
                                                     "FROM VWFRMCPCITTA WHERE IDRCITTA = ?"),
                                      {kBolzano.toLongLong()});
    ASSERT_TRUE(q.next());
    // The view joins four language versions with three separators. Empty versions keep their
    // separators, so a version is found by its position: Italian first, German second.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("BOLZANO") + LangSeparator + QStringLiteral("BOZEN") + LangSeparator + LangSeparator);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("BZ"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("A952"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("39100"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("N"));
    EXPECT_EQ(q.value(5).toInt(), 1);

    // loading again adds nothing, and new places get keys after the seeded ones
    RunInTransaction(db, [](SqlRunner& sql) { LoadReferenceData(sql); });
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CPPROVINCIA")).toInt(), 107);
    const CallResult r = call(QStringLiteral("fnCPCittaIns"), {QStringLiteral("INNSBRUCK"), QStringLiteral("6020"), QStringLiteral("S"),
                                                                QStringLiteral("S"), QString(), QString(), QStringLiteral("1102"),
                                                                QString(), QString(), kSes, QString()});
    // The new key must lie above the range of the seeded ones, so that a place added by hand does
    // not collide with them.
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_GT(r.values.last().toLongLong(), 111000);
}

// A bilingual body reads every place in German too: its own German name where it has one, else the
// Italian one (an empty German version would show an empty name).
TEST_F(CreditorsDb, ReferenceDataNamesEveryPlaceInGerman) {
    // Counts the rows whose German name is missing, where NULL and the empty string are treated
    // alike. The loop names the table in the failure text.
    for (const char* table : {"CPNAZIONE", "CPREGIONE", "CPPROVINCIA", "CPCITTA"}) {
        // The column name is derived from the table's: CPNAZIONE becomes DESNAZIONE, and the query
        // adds __1 for the German version.
        const QString column = QString::fromLatin1(table).replace(QStringLiteral("CP"), QStringLiteral("DES"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COALESCE(%2__1, '') = ''").arg(QString::fromLatin1(table), column))
                      .toInt(),
                  0)
            << table;
    }
    // One row to read: the view and its key column, the key, the name column and the joined text
    // expected in it.
    struct Case {
        const char* view;
        const char* key;
        qint64 id;
        const char* column;
        const char* joined;
    };
    // Covers a name with a German form, a name without one, where the Italian is repeated (Roma),
    // and a region with a French name, which stands in the fourth position while the third stays
    // empty.
    const Case cases[] = {
        {"VWFRMCPNAZIONE", "IDRNAZIONE", 1, "DESNAZIONE", "ITALIA‡ITALIEN‡‡"},
        {"VWFRMCPNAZIONE", "IDRNAZIONE", kGermany.toLongLong(), "DESNAZIONE", "GERMANIA‡DEUTSCHLAND‡‡"},
        {"VWFRMCPREGIONE", "IDRREGIONE", 3, "DESREGIONE", "LOMBARDIA‡LOMBARDEI‡‡"},
        {"VWFRMCPREGIONE", "IDRREGIONE", 2, "DESREGIONE", "VALLE D'AOSTA‡AOSTATAL‡‡VALLÉE D'AOSTE"},
        {"VWFRMCPPROVINCIA", "IDRPROVINCIA", 22, "DESPROVINCIA", "TRENTO‡TRIENT‡‡"},
        {"VWFRMCPPROVINCIA", "IDRPROVINCIA", 58, "DESPROVINCIA", "ROMA‡ROMA‡‡"},
        {"VWFRMCPCITTA", "IDRCITTA", kBolzano.toLongLong(), "DESCITTA", "BOLZANO‡BOZEN‡‡"},
        {"VWFRMCPCITTA", "IDRCITTA", kRoma.toLongLong(), "DESCITTA", "ROMA‡ROMA‡‡"},
    };
    // The expected text is read as UTF-8 because of the separator and the accents; the SQL names
    // are plain Latin letters.
    for (const Case& c : cases)
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                             .arg(QString::fromLatin1(c.column), QString::fromLatin1(c.view), QString::fromLatin1(c.key)),
                         {c.id})
                      .toString(),
                  QString::fromUtf8(c.joined))
            << c.view << " " << c.id;
}

struct CalcCase {
    const char* surname;
    const char* name;
    const char* sex;
    const char* birth;
    QString place;
    const char* where;
    const char* expected;  // empty: refused
};

// CreditorsDb is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class CalcCfTest : public CreditorsDb, public ::testing::WithParamInterface<CalcCase> {};

// Unlike ComputeFiscalCode, which takes the cadastral code itself, fnCalcCf is given a key and has
// to look the code up: 58091 among the municipalities gives H501, 1112 among the nations gives
// Z112.
TEST_P(CalcCfTest, UsesThePlacesTables) {
    const CalcCase& c = GetParam();
    const CallResult r = call<corvan::sf::fnCalcCf>({ .COGNOME = QString::fromUtf8(c.surname),
        .NOME = QString::fromUtf8(c.name),
        .SESSO = QString::fromUtf8(c.sex),
        .DTANAS = corvan::sf::Date::entered(QString::fromUtf8(c.birth)),
        .IDLUOGO = corvan::sf::Integer::entered(c.place),
        .FLLUOGO = QString::fromUtf8(c.where) });
    // An empty expected code marks a refusal, which must come with a message.
    if (*c.expected) {
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(corvan::testing::OutputsOf<corvan::sf::fnCalcCf>(r).CODFISC.text(),
            QString::fromLatin1(c.expected));
    } else {
        EXPECT_EQ(r.result, 0);
        EXPECT_FALSE(r.errDiag.isEmpty());
    }
}

// The first code reads RSS for Rossi, MRA for Mario, 80, A for January, 01, H501 and the check
// character U. The refused cases are a missing sex, an unknown place, Italy as a foreign
// birthplace and 31 February.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalcCfTest,
    ::testing::Values(CalcCase{"Rossi", "Mario", "M", "01/01/1980", kRoma, "I", "RSSMRA80A01H501U"},
                      // a woman's day is 40 higher
                      CalcCase{"Rossi", "Maria", "F", "01/01/1980", kRoma, "I", "RSSMRA80A41H501Y"},
                      // born abroad: the nation's cadastral code
                      CalcCase{"Rossi", "Mario", "M", "01/01/1980", kGermany, "S", "RSSMRA80A01Z112F"},
                      CalcCase{"Rossi", "Mario", "", "01/01/1980", kRoma, "I", ""},
                      CalcCase{"Rossi", "Mario", "M", "01/01/1980", QStringLiteral("999999"), "I", ""},
                      // Italy has no cadastral code of its own
                      CalcCase{"Rossi", "Mario", "M", "01/01/1980", QStringLiteral("1"), "S", ""},
                      CalcCase{"Rossi", "Mario", "M", "31/02/1980", kRoma, "I", ""}),
    [](const auto& info) { return corvan::testing::CaseName(info.index, info.param.surname, info.param.birth); });

// The display name is put together as surname, blank, name, and the fiscal code typed in lower
// case is stored in upper case.
TEST_F(CreditorsDb, SubjectInsertKeepsTheDisplayNameAndRefusesAWrongFiscalCode) {
    const QString id = insertSubject("C", "F", QString(), "Rossi", "Mario", "rssmra80a01h501u", QString());
    QSqlQuery q = SqlRunner(db).query(QStringLiteral("SELECT DENOMINAZIONE, CODFISC, INDATTIVO, FLECONDIP FROM VWFRMCFANAGRCREDDEB "
                                                     "WHERE IDCREDDEB = ?"),
                                      {id.toLongLong()});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Rossi Mario"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("RSSMRA80A01H501U"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("S"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("E"));

    // Called directly, because insertSubject hands back only the key and the refusal is in the
    // CallResult. The message is the one CheckFiscalCode gives for a wrong check character.
    const CallResult wrong = call(QStringLiteral("fnCFAnagrCredDebIns"),
                                  {"C", "F", "N", "", "Verdi", "Anna", "", "", "", "", "F", "", "", "", "", "", "VRDNNA80A41H501X",
                                   "", "N", "", "", "", "", kSes, ""});
    EXPECT_EQ(wrong.result, 0);
    EXPECT_TRUE(wrong.errDiag.contains(QStringLiteral("carattere di controllo"))) << wrong.errDiag.toStdString();
    // a foreign subject's code is not held to the Italian shape
    insertSubject("C", "F", QString(), "Smith", "John", "123-45-6789", QString(), "S");
}

// What is typed for a new subject and the answer expected: 0 refused, 1 free, 500 a warning, 600
// an alert that asks for a decision.
struct DuplicateCase {
    const char* type;
    const char* company;
    const char* surname;
    const char* name;
    const char* fiscal;
    const char* vat;
    int result;
};

// Runs on the register's database and takes its cases through WithParamInterface, like CalcCfTest.
class ExistenceTest : public CreditorsDb, public ::testing::WithParamInterface<DuplicateCase> {};

// A person and a company are stored first, and the case is then asked against these two. Both rows
// matter to the cases: the first one brings the refusals, the second one the alerts.
TEST_P(ExistenceTest, AnswersByTheRules) {
    insertSubject("C", "F", QString(), "Rossi", "Mario", "RSSMRA80A01H501U", QString());
    insertSubject("C", "G", "Edilizia Alpina Srl", QString(), QString(), "01234567897", "01234567897");
    const DuplicateCase& c = GetParam();
    // The empty IDCREDDEB means a subject not stored yet, so no row is left out of the comparison.
    const CallResult r
        = call<corvan::sf::fnCFAnagrCredDebEsiste>({ .IDCREDDEB = corvan::sf::Integer::entered(QString()),
            .FLTIPOSOGG = QString::fromUtf8(c.type),
            .RAGSOC = QString::fromUtf8(c.company),
            .COGNOME = QString::fromUtf8(c.surname),
            .NOME = QString::fromUtf8(c.name),
            .CODFISC = QString::fromUtf8(c.fiscal),
            .PARTIVA = QString::fromUtf8(c.vat) });
    EXPECT_EQ(r.result, c.result) << r.errDiag.toStdString() << r.warning.toStdString() << r.alert.toStdString();
    // Each answer has a text field of its own: errDiag for 0, warning for 500, alert for 600. The
    // refusal shows the code in upper case even where the case typed it in lower case.
    if (c.result == 0) {
        EXPECT_TRUE(r.errDiag.contains(QStringLiteral("RSSMRA80A01H501U")));
    } else if (c.result == 500) {
        EXPECT_FALSE(r.warning.isEmpty());
    } else if (c.result == 600) {
        EXPECT_FALSE(r.alert.isEmpty());
    }
}

// Codes weigh more than names: Russo Marco is refused on the code of Rossi Mario alone. Codes are
// compared without regard to case, names also without outer blanks, so " mario " still counts as a
// homonym. As test names must be unique and surnames repeat, the index goes into the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExistenceTest,
    ::testing::Values(
        // the same natural person twice is refused
        DuplicateCase{"F", "", "Rossi", "Mario", "RSSMRA80A01H501U", "", 0},
        DuplicateCase{"F", "", "Russo", "Marco", "rssmra80a01h501u", "", 0},
        // a company sharing a fiscal code or a VAT number with another subject is questioned
        DuplicateCase{"G", "Edilizia Alpina Srl - sede di Merano", "", "", "01234567897", "", 600},
        DuplicateCase{"G", "Altra Srl", "", "", "", "01234567897", 600},
        // a homonym without a matching code is only a warning
        DuplicateCase{"F", "", "ROSSI", " mario ", "RSSMRA80A01H502V", "", 500},
        DuplicateCase{"G", "EDILIZIA ALPINA SRL", "", "", "", "", 500},
        // "Diversi" carry no codes: only the name counts
        DuplicateCase{"D", "Comitato", "", "", "RSSMRA80A01H501U", "01234567897", 1},
        DuplicateCase{"F", "", "Bianchi", "Anna", "BNCNNA75H70A952Q", "", 1}),
    [](const auto& info) { return corvan::testing::CaseName(info.index, *info.param.company ? info.param.company : info.param.surname, info.param.fiscal); });

// The same data is refused in the first case of ExistenceTest, where no key is given. With the
// subject's own key its row no longer counts as a duplicate, so a subject can be saved again
// unchanged.
TEST_F(CreditorsDb, ExistenceCheckIgnoresTheSubjectItself) {
    const QString id = insertSubject("C", "F", QString(), "Rossi", "Mario", "RSSMRA80A01H501U", QString());
    const CallResult r
        = call<corvan::sf::fnCFAnagrCredDebEsiste>({ .IDCREDDEB = corvan::sf::Integer::entered(id),
            .FLTIPOSOGG = QStringLiteral("F"),
            .RAGSOC = QString(),
            .COGNOME = QStringLiteral("Rossi"),
            .NOME = QStringLiteral("Mario"),
            .CODFISC = QStringLiteral("RSSMRA80A01H501U"),
            .PARTIVA = QString() });
    EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
}

// The full argument list of fnCFAnagrCredDebUpd, where just the key, the kind (C, D or E) and the
// surname vary. Order is the contract, so a new parameter has to be put in at its place. The fixed
// fiscal code goes on matching when Rossi becomes Rossini, since both surnames give RSS.
QStringList UpdateArgs(const QString& id, const QString& kind, const QString& surname) {
    return {id, kind, "F", "N", "", surname, "Mario", "", "", "", "", "M", "", "", "", "VIA ROMA 2", "21008", "RSSMRA80A01H501U",
            "", "N", "", "", "39100", "", kSes};
}

// Follows one lock from start to end: taken by the first session, respected against the second,
// kept through a refused update and given back by a successful one.
TEST_F(CreditorsDb, ModifyingUnderLockRefusesTheOtherSession) {
    const QString id = insertSubject("D", "F", QString(), "Rossi", "Mario", "RSSMRA80A01H501U", QString());
    // The lock call is given the stamp read from the row, so it has to be read before locking.
    const QString stamp = scalar(QStringLiteral("SELECT TMSLOCK FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {id.toLongLong()}).toString();
    ASSERT_EQ(call(QStringLiteral("fnCFAnagrCredDebRlkDph"), {id, kSes, stamp, ""}).result, 1);

    const CallResult refused = callOther(QStringLiteral("fnCFAnagrCredDebUpd"), UpdateArgs(id, "D", "Rossini"));
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(QStringLiteral("ROSSI"))) << refused.errDiag.toStdString();
    // The same stamp does not help the other session while the first one holds the lock.
    EXPECT_EQ(callOther(QStringLiteral("fnCFAnagrCredDebRlkDph"), {id, kSes, stamp, ""}).result, 0);

    // a debtor may become a subject of both kinds, never a creditor alone
    EXPECT_EQ(call(QStringLiteral("fnCFAnagrCredDebUpd"), UpdateArgs(id, "C", "Rossini")).result, 0);
    // No new lock is needed after the refusal above. D to E is accepted, where D to C was not.
    const CallResult done = call(QStringLiteral("fnCFAnagrCredDebUpd"), UpdateArgs(id, "E", "Rossini"));
    ASSERT_EQ(done.result, 1) << done.errDiag.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {id.toLongLong()}).toString(),
              QStringLiteral("Rossini Mario"));
    // the update released the lock: the other session may lock the new stamp
    const QString newStamp = scalar(QStringLiteral("SELECT TMSLOCK FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {id.toLongLong()}).toString();
    // A successful update changes the stamp as well, so whoever wants to lock next has to read it
    // again.
    EXPECT_NE(newStamp, stamp);
    EXPECT_EQ(callOther(QStringLiteral("fnCFAnagrCredDebRlkDph"), {id, kSes, newStamp, ""}).result, 1);
}

// Shows that disabling closes the subject's data to changes but not its roles. The test enables
// nothing again, so the roles are really written on a disabled subject.
TEST_F(CreditorsDb, ADisabledSubjectCannotBeChanged) {
    const QString id = insertSubject("C", "F", QString(), "Rossi", "Mario", "RSSMRA80A01H501U", QString());
    const QString stamp = scalar(QStringLiteral("SELECT TMSLOCK FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {id.toLongLong()}).toString();
    ASSERT_EQ(call(QStringLiteral("fnCFAnagrCredDebRlkDph"), {id, kSes, stamp, ""}).result, 1);
    using corvan::sf::fnCFAnCredDebAttUpd;
    const fnCFAnCredDebAttUpd::In disable = {
        .IDCREDDEB = corvan::sf::Integer::entered(id), .NONUSATO = QString(), .INDATTIVO = QStringLiteral("N")
    };
    // Enabling and disabling obey the lock too: the same input fails from the other session and
    // works from the one that locked.
    EXPECT_EQ(callOther<fnCFAnCredDebAttUpd>(disable).result, 0);
    ASSERT_EQ(call<fnCFAnCredDebAttUpd>(disable).result, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT INDATTIVO FROM VWFRMCFDESANCREDDEB WHERE IDCREDDEB = ?"), {id.toLongLong()}).toString(),
              QStringLiteral("N"));
    // the change let the lock go, as the register's "Abilita/Disabilita" does: modifying locks again
    lockSubject(id);
    const CallResult r = call(QStringLiteral("fnCFAnagrCredDebUpd"), UpdateArgs(id, "C", "Rossini"));
    // The lock was just taken, so this refusal comes from the disabled state, as the exact message
    // confirms. The lock outlasts it, and the roles below are changed without locking again.
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, QStringLiteral("Il cred./deb. selezionato è disabilitato: non è possibile modificarlo."));
    // roles are kept with their stored values
    ASSERT_EQ(call<corvan::sf::fnCFAnCredDebRuoliUpd>({ .IDCREDDEB = corvan::sf::Integer::entered(id),
                                                          .FLCONSEGNAT = QStringLiteral("S"),
                                                          .FLCONCESSION = QString(),
                                                          .FLFUNZIONARIO = QStringLiteral("N"),
                                                          .FLBENDPR = QStringLiteral("S"),
                                                          .FLAG1 = QString(),
                                                          .FLAG2 = QStringLiteral("S"),
                                                          .FLAG3 = QString(),
                                                          .FLECONDIP = QStringLiteral("D"),
                                                          .FLECONOMO = QStringLiteral("S") })
                  .result,
        1);
    // FLCONCESSION was sent empty and is read back as N: a role that is not given is stored as a
    // plain no. FLECONDIP is not a yes or no flag and keeps its letter D.
    QSqlQuery q = SqlRunner(db).query(QStringLiteral("SELECT FLCONSEGNAT, FLCONCESSION, FLBENDPR, FLAG2, FLECONDIP, FLECONOMO "
                                                     "FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"),
                                      {id.toLongLong()});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("S"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("N"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("S"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("S"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("D"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("S"));
}

// The code must have six characters: UF12A has five and leaves no row. A longer one is put in
// upper case before it is stored, so uf12ab and UF12AB are the same code.
TEST_F(CreditorsDb, OfficeCodeShorterThanSixIsRefusedAndNothingSaved) {
    const QString id = insertSubject("C", "G", "Comune di Merano", QString(), QString(), "00406720219", "00406720219");
    const CallResult shortCode = call(QStringLiteral("fnCIUfficiIPAIns"), {id, "UF12A", "Ragioneria", "Merano", kSes, ""});
    EXPECT_EQ(shortCode.result, 0);
    EXPECT_EQ(shortCode.errDiag, QStringLiteral("Attenzione: Il Codice IPA non può essere inferiore a 6 caratteri."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CIUFFICIIPA")).toInt(), 0);

    const CallResult ok = call(QStringLiteral("fnCIUfficiIPAIns"), {id, "uf12ab", "Ragioneria", "Merano", kSes, ""});
    ASSERT_EQ(ok.result, 1) << ok.errDiag.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT CODUFFIPA FROM CIUFFICIIPA")).toString(), QStringLiteral("UF12AB"));
    // the code is unique among the offices
    EXPECT_EQ(call(QStringLiteral("fnCIUfficiIPAIns"), {id, "UF12AB", "Tributi", "Merano", kSes, ""}).result, 0);
    const QString stamp = scalar(QStringLiteral("SELECT TMSLOCK FROM CIUFFICIIPA WHERE IDCREDDEB = ? AND NUMUFFIPA = ?"),
                                 {id.toLongLong(), ok.values.last().toLongLong()}).toString();
    // An office has a lock and a stamp of its own and is addressed by two keys, the subject's and
    // its own number, which the insert returned as its last value.
    ASSERT_EQ(call(QStringLiteral("fnCIUfficiIPARLkDph"), {id, ok.values.last(), kSes, stamp, ""}).result, 1);
    // The office keeps its code in this update, so the check for duplicates must leave out the
    // office itself.
    EXPECT_EQ(call(QStringLiteral("fnCIUfficiIPAUpd"), {id, ok.values.last(), "UF12AB", "Ragioneria generale", "Merano", kSes}).result, 1);
}

// The list searches by part of the name; the stored display name keeps this fast over a large register.
TEST_F(CreditorsDb, SearchByPartOfTheNameOverManySubjectsFindsItsRows) {
    // Enough subjects, on both engines, that a scan of every name would show.
    const int count = 20000;
    // The rows are inserted directly, since 20000 function calls would take long. That bypasses
    // the code that builds the display name, so DENOMINAZIONE has to be filled in here by the same
    // rule.
    RunInTransaction(db, [&](SqlRunner& sql) {
        const QStringList surnames = {"ROSSI", "BIANCHI", "FERRARI", "ESPOSITO", "ROMANO", "COLOMBO", "RICCI", "MARINO", "GRECO", "BRUNO"};
        const QStringList names = {"MARIO", "ANNA", "LUCA", "GIULIA", "PAOLO", "SARA", "MARCO", "ELENA"};
        // Batches of 200 rows, with four binds to a row, make 800 placeholders in a statement.
        // Engines limit that number, so mind it before raising the batch size.
        for (int start = 1; start <= count; start += 200) {
            QStringList tuples;
            QVariantList binds;
            for (int i = start; i < start + 200 && i <= count; ++i) {
                tuples << QStringLiteral("(?, 'C', 'S', 'F', ?, ?, ?, 'N', 'T')");
                // Row 1 becomes BIANCHI1 ANNA and row 4000 becomes ROSSI12 MARIO, as 4000 % 10 =
                // 0, 4000 % 997 = 12 and 4000 % 8 = 0. The names depend on the row number alone,
                // so a run can be repeated exactly.
                const QString s = surnames[i % surnames.size()] + QString::number(i % 997);
                const QString n = names[i % names.size()];
                binds << i << s << n << (s + QLatin1Char(' ') + n);
            }
            sql.exec(QStringLiteral("INSERT INTO CFANAGRCREDDEB (IDCREDDEB, FLCREDDEB, INDATTIVO, FLTIPOSOGG, COGNOME, NOME, "
                                    "DENOMINAZIONE, FLESTERO, TMSLOCK) VALUES ") + tuples.join(QStringLiteral(", ")),
                     binds);
        }
        // One company with an apostrophe and an ampersand, under the key after the last person. It
        // is the only row the first search may find.
        sql.exec(QStringLiteral("INSERT INTO CFANAGRCREDDEB (IDCREDDEB, FLCREDDEB, INDATTIVO, FLTIPOSOGG, RAGSOC, DENOMINAZIONE, "
                                "TMSLOCK) VALUES (?, 'C', 'S', 'G', ?, ?, 'T')"),
                 {count + 1, QStringLiteral("O'BRIEN & SONS LTD"), QStringLiteral("O'BRIEN & SONS LTD")});
        // Refreshes the planner's statistics after the mass insert, so that the searches are
        // planned for a full table and not for an empty one.
        if (sql.isPostgres()) sql.execDirect(QStringLiteral("ANALYZE CFANAGRCREDDEB"));
        else sql.execDirect(QStringLiteral("ANALYZE"));
    });
    SqlRunner sql(db);
    // UPPER on both sides makes the search ignore case, and the pattern is bound, so the
    // apostrophe in o'brien needs no escaping.
    const QString list = QStringLiteral("SELECT IDCREDDEB, DENOMINAZIONE, FLCREDDEB, CODFISC, PARTIVA FROM VWFRMCFDESANCREDDEB "
                                         "WHERE ( UPPER(DENOMINAZIONE) LIKE UPPER(?) ) ORDER BY DENOMINAZIONE LIMIT 50");
    QElapsedTimer timer;
    timer.start();
    QSqlQuery q = sql.query(list, {QStringLiteral("%o'brien%")});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("O'BRIEN & SONS LTD"));
    EXPECT_FALSE(q.next());
    // Closes the first result before the next search starts on the same connection.
    q.finish();
    int rows = 0;
    QSqlQuery second = sql.query(list, {QStringLiteral("%ssi12%")});
    while (second.next()) ++rows;
    const qint64 elapsed = timer.elapsed();
    // Counts the same rows on the table itself, without the view and without LIMIT. The stored
    // names are in upper case already, so a plain LIKE is enough.
    const int matching = sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDDEB WHERE DENOMINAZIONE LIKE '%SSI12%'")).toInt();
    // Guards the comparison below, which would also hold with no rows at all. The seeded names
    // give 22 matches: ROSSI12 twice and ROSSI120 to ROSSI129 twice each, so the limit of 50 is
    // not reached.
    EXPECT_GT(matching, 0);
    EXPECT_EQ(rows, std::min(matching, 50));
    // how long it takes is the bench's to say: a test under a loaded machine only reports it
    std::cout << "two searches over " << count << " subjects: " << elapsed << " ms\n";
}

} // namespace

namespace {

// The embedded demo body: reference data, banks and the creditors whose coordinates hold.
TEST(CreditorsDemo, DemoBodyHasCreditorsWithValidCoordinates) {
    // Works without the fixture: the test registers the tables, builds an empty body and loads the
    // demo rows itself. Registration comes before the schema, as in CreditorsRecipe.
    RegisterCreditorsDatabase();
    corvan::testing::TestDatabase test;
    QSqlDatabase db = test.connection();
    CreateSchema(db, SchemaKind::Body);
    DemoOptions options;
    options.adminPassword = QStringLiteral("demo-password-for-tests");
    LoadDemoRows(db, SchemaKind::Body, options);
    SqlRunner sql(db);
    EXPECT_GE(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM VWFRMCFDESANCREDDEB")).toInt(), 5);
    EXPECT_GT(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CPCITTA")).toInt(), 7900);
    QSqlQuery q = sql.query(QStringLiteral("SELECT CODIBAN FROM VWFRMCFANAGRCREDTIPIPAG WHERE CODIBAN IS NOT NULL"));
    // Counted because the loop would pass without checking anything if the view returned no IBAN.
    // The exact 10 below has to follow changes to the demo rows.
    int ibans = 0;
    while (q.next()) {
        ++ibans;
        EXPECT_TRUE(corvan::db::creditors::CheckIban(q.value(0).toString()).ok) << q.value(0).toString().toStdString();
    }
    EXPECT_EQ(ibans, 10);
    // new subjects get codes after the demo ones
    const qint64 session = BeginSession(db, 1, QStringLiteral("ADMIN"), QStringLiteral("PC"));
    // The call needs a session number as its last input, so a session is begun first. The final
    // empty argument is the place of the output, and the new key is read from the last value.
    const CallResult r = ExecuteCall(db, test.schemaUser(), QStringLiteral("PkGestServ"), QStringLiteral("fnCFAnagrCredDebIns"),
                                     {"D", "G", "N", "Nuova Srl", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "N",
                                      "", "", "", "", QString::number(session), ""});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_GT(r.values.last().toInt(), 16);
}

} // namespace

namespace {

using corvan::db::creditors::testing::CreditorsDb;
using corvan::db::creditors::testing::kSes;

// Goes through nations, regions, provinces and municipalities in turn. A place others hang on
// cannot be deleted, codes that identify a place are unique, and a new place must name the one
// above it.
TEST_F(CreditorsDb, PlacesKeepTheirHierarchy) {
    // nations: the ISTAT code is unique, the three unused values are accepted
    const QStringList nation = {"999", "ATLANTIDE", "Z999", "ATL", "S", "ATLANTIDEA", "", "", "AT", "", "ATL", "20", kSes, ""};
    // 100 is the ISTAT code of Italy, so the message about the existing code is expected even
    // though the name is new.
    EXPECT_EQ(call(QStringLiteral("fnCPNazioneIns"), {"100", "ITALIA BIS", "", "", "N", "", "", "", "", "", "", "", kSes, ""}).errDiag,
              QStringLiteral("esiste già il codice istat"));
    const CallResult added = call(QStringLiteral("fnCPNazioneIns"), nation);
    ASSERT_EQ(added.result, 1) << added.errDiag.toStdString();
    const QString id = added.values.last();
    // lock is given the name used in the functions, the table, its key column and the key. It is
    // called again before each change, because a successful one lets the lock go.
    auto lockNation = [&](const QString& key) { lock(QStringLiteral("CPNazione"), QStringLiteral("CPNAZIONE"), QStringLiteral("IDRNAZIONE"), key); };
    lockNation(id);
    EXPECT_EQ(call(QStringLiteral("fnCPNazioneUpd"), {id, "999", "ATLANTIDE NUOVA", "Z999", "ATL", "S", "", "", "", "AT", "", "ATL",
                                                     "20", kSes}).result, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DESNAZIONE FROM CPNAZIONE WHERE IDRNAZIONE = ?"), {id.toLongLong()}).toString(),
              QStringLiteral("ATLANTIDE NUOVA"));
    lockNation(id);
    EXPECT_EQ(call(QStringLiteral("fnCPNazioneDel"), {id, kSes}).result, 1);
    lockNation(QStringLiteral("1"));
    // The new nation could be deleted since nothing hangs on it; Italy, key 1, has its regions and
    // places and stays.
    EXPECT_EQ(call(QStringLiteral("fnCPNazioneDel"), {"1", kSes}).result, 0);

    // a region with provinces, a province with municipalities: not deleted
    lock(QStringLiteral("CPRegione"), QStringLiteral("CPREGIONE"), QStringLiteral("IDRREGIONE"), QStringLiteral("4"));
    CallResult kept = call(QStringLiteral("fnCPRegioneDel"), {"4", kSes});
    EXPECT_EQ(kept.result, 0);
    // The lock was taken just before, and a message without "bloccato" shows that the refusal is
    // about the provinces and not about the lock. The same check follows for the province.
    EXPECT_FALSE(kept.errDiag.contains(QStringLiteral("bloccato"))) << kept.errDiag.toStdString();
    lock(QStringLiteral("CPProvincia"), QStringLiteral("CPPROVINCIA"), QStringLiteral("IDRPROVINCIA"), QStringLiteral("21"));
    kept = call(QStringLiteral("fnCPProvinciaDel"), {"21", kSes});
    EXPECT_EQ(kept.result, 0);
    EXPECT_FALSE(kept.errDiag.contains(QStringLiteral("bloccato"))) << kept.errDiag.toStdString();
    // a province's abbreviation is unique; a new region always belongs to Italy
    EXPECT_EQ(call(QStringLiteral("fnCPProvinciaIns"), {"4", "NUOVA", "200", "bz", kSes, ""}).result, 0);
    const CallResult region = call(QStringLiteral("fnCPRegioneIns"), {"1", "NUOVA REGIONE", "S", kSes, ""});
    ASSERT_EQ(region.result, 1) << region.errDiag.toStdString();
    // The seeded regions have the keys 1 to 20, so the next one is 21.
    EXPECT_EQ(region.values.last().toInt(), 21);
    // an Italian municipality needs its province, a foreign place its nation
    EXPECT_EQ(call(QStringLiteral("fnCPCittaIns"), {"NUOVO COMUNE", "39100", "S", "N", "", "", "1", "999", "Z000", kSes, ""}).result, 0);
    EXPECT_EQ(call(QStringLiteral("fnCPCittaIns"), {"PARIGI", "75001", "S", "S", "", "", "", "", "", kSes, ""}).result, 0);
    lock(QStringLiteral("CPCitta"), QStringLiteral("CPCITTA"), QStringLiteral("IDRCITTA"), QStringLiteral("21008"));
    // Nothing written in this test refers to Bolzano, so under its lock the municipality can be
    // deleted, unlike the region and the province above.
    EXPECT_EQ(call(QStringLiteral("fnCPCittaDel"), {"21008", kSes}).result, 1);
}

} // namespace
