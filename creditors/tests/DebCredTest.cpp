/*
 * Drives the register form TFormDebCred against a test database, calling its methods directly and
 * reading the outcome from three places: the form's mode, the recorded message boxes and the rows
 * in CFANAGRCREDDEB. A typical test opens the form, types a subject, calls Conferma and compares
 * row counts taken before and after. Answers to questions are pushed to the box recorder before
 * the call that asks them, because the question is answered inside that call. The later tests
 * cover locking, the search condition, the offices tab and the lifetime of the shared data module.
 */
#include "RegisterBodyFixture.h"
#include "creditors/FramUfficiIPA.h"
#include "creditors/FrmDMServizi.h"
#include "creditors/FrmDebCred.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "database/creditors/CreditorsDatabase.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::creditors;

namespace {

// What typePerson types for one subject. In kind, "C" selects creditor and "E" both; other values
// fall through to debtor. The birth date is written day/month/year, and the city may be in either
// case.
struct Person {
    QString surname, name, birth, city;
    bool female = false;
    QString kind = QStringLiteral("D"); // a debtor goes straight back to the record
};

class DebCredTest : public creditors::testing::RegisterBodyTest {
protected:
    void TearDown() override
    {
        // The form goes first, so that its destructor runs before the base fixture takes its own
        // set-up apart.
        form.reset();
        RegisterBodyTest::TearDown();
    }

    TFormDebCred& open(const QString& rights = QStringLiteral("111111"))
    {
        // A second call builds the new form before the old one is destroyed, and references
        // returned earlier then dangle.
        form = std::make_unique<TFormDebCred>(QStringLiteral("Anagrafica"), QStringLiteral("ADMIN"), rights);
        return *form;
    }

    // Types a natural person born in an Italian municipality and computes the fiscal code.
    void typePerson(TFormDebCred& f, const Person& p)
    {
        f.Inserimento();
        // A failed ASSERT leaves this helper only; the calling test carries on with its next
        // statement.
        ASSERT_EQ(f.MainMode(), ModeInserimentoReg);
        f.RbFisica->setChecked(true);
        (p.kind == QLatin1String("C") ? f.RbCreditore : p.kind == QLatin1String("E") ? f.RbEntrambi : f.RbDebitore)->setChecked(true);
        f.EdtCognome->SetText(p.surname);
        f.EdtNome->SetText(p.name);
        (p.female ? f.RbFemmina : f.RbMaschio)->setChecked(true);
        f.EdtDataNascita->SetText(p.birth);
        f.EdtComuneNascita->SetText(p.city);
        // Resolves the typed city into province and city id. It has to come before the
        // computation, which needs the place of birth.
        f.BirthPlaceExit(f.EdtComuneNascita);
        f.CalcolaCodiceFiscale();
    }

    std::unique_ptr<TFormDebCred> form;
};

const Person Mario{QStringLiteral("Rossi"), QStringLiteral("Mario"), QStringLiteral("01/01/1980"), QStringLiteral("roma")};
// Three tests save this person and expect success, which holds only while each starts from data
// without him.
const Person Giuseppe{QStringLiteral("Verdi"), QStringLiteral("Giuseppe"), QStringLiteral("10/10/1913"), QStringLiteral("roma")};

// Follows one person into a refused duplicate and another into a successful save, on the same
// form.
TEST_F(DebCredTest, NaturalPersonFiscalCodeSaveAndDuplicate)
{
    TFormDebCred& f = open();
    EXPECT_EQ(f.MainMode(), ModeViste);
    // Counts are compared with this starting value, so the test does not depend on how many
    // subjects the database holds at first.
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDDEB"));
    typePerson(f, Mario);
    EXPECT_EQ(f.EdtProvNascita->GetText(), QStringLiteral("RM"));
    EXPECT_EQ(f.BirthCityId(), QStringLiteral("58091"));
    // RSS and MRA come from surname and name (MARIO has two consonants, so the vowel A completes
    // the three), 80A01 is 1 January 1980, H501 is Rome and U is the check character.
    EXPECT_EQ(f.EdtCodFisc->GetText(), QStringLiteral("RSSMRA80A01H501U"));
    // The demo body already holds this person: a second record is refused, what was typed stays.
    boxes.clear();
    EXPECT_FALSE(f.Conferma());
    ASSERT_GE(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("RSSMRA80A01H501U"))) << boxes.last().text.toStdString();
    EXPECT_EQ(f.MainMode(), ModeInserimentoReg);
    EXPECT_EQ(f.EdtCognome->GetText(), QStringLiteral("Rossi"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDDEB")), before);

    // The refused insertion is still open, so it is abandoned before typePerson starts a new one.
    f.Abbandona();
    typePerson(f, Giuseppe);
    // On failure the text of the last box is printed, as it tells why the save was refused.
    ASSERT_TRUE(f.Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_EQ(f.MainMode(), ModeRicercaReg);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDDEB")), before + 1);
    const QString code = f.NewCode();
    // The typed 10/10/1913 must reach the table as a full ISO date. The fiscal code keeps two
    // digits of the year, so it could not show a wrong century.
    EXPECT_EQ(value(QStringLiteral("SELECT DTANAS FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {code.toLongLong()}),
              QStringLiteral("1913-10-10"));
    EXPECT_EQ(f.LblCodice->text(), code);
}

// Uses one unsaved record to go through the parts of the code that vary: the woman's day, the
// Italian or foreign place, and the final check character.
TEST_F(DebCredTest, WomanBornAbroadAndWrongCheckCharacter)
{
    TFormDebCred& f = open();
    Person anna{QStringLiteral("Bianchi"), QStringLiteral("Anna"), QStringLiteral("15/03/1975"), QStringLiteral("MILANO"), true};
    typePerson(f, anna);
    const QString cf = f.EdtCodFisc->GetText();
    // Asserted rather than expected, since the checks below cut pieces at fixed positions: day at
    // 9 and 10, place at 11 to 14, check character at 15.
    ASSERT_EQ(cf.size(), 16);
    EXPECT_EQ(cf.mid(9, 2), QStringLiteral("55")); // day 15 plus 40
    EXPECT_EQ(cf.mid(11, 4), QStringLiteral("F205"));

    // Switching to a foreign birth must drop the Milan id, or the next computation could still use
    // F205.
    f.RbNascEstera->setChecked(true);
    EXPECT_TRUE(f.BirthCityId().isEmpty());
    f.CmbStatoNascita->setCurrentIndex(f.CmbStatoNascita->findData(QStringLiteral("1110"))); // France, Z110
    // findData gives -1 for an unknown country; this also rules out index 0, the first entry.
    ASSERT_GT(f.CmbStatoNascita->currentIndex(), 0);
    f.CalcolaCodiceFiscale();
    EXPECT_EQ(f.EdtCodFisc->GetText().mid(11, 4), QStringLiteral("Z110"));

    // A typed code whose check character is wrong is refused, nothing saved.
    QString wrong = f.EdtCodFisc->GetText();
    // Exactly one character is right for the first fifteen. Replacing A by B, and anything else by
    // A, therefore gives a wrong one whatever was computed.
    wrong[15] = wrong[15] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    f.EdtCodFisc->SetText(wrong);
    boxes.clear();
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDDEB"));
    EXPECT_FALSE(f.Conferma());
    ASSERT_GE(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("controllo"), Qt::CaseInsensitive)) << boxes.last().text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDDEB")), before);

    // Data missing: the computation is not asked.
    f.EdtNome->SetText(QString());
    boxes.clear();
    // With the name emptied the method must stop at its message; surname, date and place are still
    // filled in.
    f.CalcolaCodiceFiscale();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Attenzione! Dati insufficienti per il calcolo del codice fiscale. Bisogna "
                                                 "specificare Cognome, Nome , Data e luogo di nascita"));
}

// Takes a saved subject through the lock's life: held while modifying, respected by a second
// session, and gone from CFLOCKS once the subject is disabled.
TEST_F(DebCredTest, ModifyUnderLockAndDisable)
{
    TFormDebCred& f = open();
    typePerson(f, Giuseppe);
    ASSERT_TRUE(f.Conferma());
    const QString code = f.NewCode();

    // Modifica takes the row lock, which has to be held before the second session tries below.
    ASSERT_TRUE(f.Modifica());
    EXPECT_EQ(f.MainMode(), ModeModificaReg);
    EXPECT_TRUE(f.LockHeld());
    EXPECT_FALSE(f.RbDebitore->isEnabled() && f.RbCreditore->isEnabled()); // only towards "Entrambi"
    {
        // Another user's session is refused while this form holds the row.
        QSqlDatabase other = body->database().connection(QStringLiteral("other"));
        // A procedure caller on a connection of its own, so that the attempt does not share the
        // form's connection.
        TCVStoredProc proc2(other.connectionName(), body->bodyUser());
        const qint64 s2 = body->openSession();
        // The current session code is set by a free function and not on proc2. It is put back at
        // the end of this block, before the form saves under its own session.
        SetSessionCode(QString::number(s2));
        // The lock stamp is read from the row just now, so an outdated stamp is not what causes
        // the refusal.
        QStringList args{code, QString::number(s2),
                         value(QStringLiteral("SELECT TMSLOCK FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {code.toLongLong()}),
                         QStringLiteral("?")};
        boxes.clear();
        EXPECT_FALSE(CallStoredFunction(proc2, QStringLiteral("PkGestServ"), QStringLiteral("fnCFAnagrCredDebRlkDph"), args));
        EXPECT_EQ(boxes.count(), 1);
        SetSessionCode(body->sessionText());
    }
    f.EdtTelefono->SetText(QStringLiteral("0471123456"));
    ASSERT_TRUE(f.Conferma());
    EXPECT_EQ(f.MainMode(), ModeRicercaReg);
    EXPECT_EQ(value(QStringLiteral("SELECT TELEFONO FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {code.toLongLong()}),
              QStringLiteral("0471123456"));

    // Disabling: struck out in the list and no longer changeable.
    boxes.clear();
    // The answer is queued before the call, since AbilitaDisabilita asks its question while it
    // runs.
    boxes.push(ResultYes);
    f.AbilitaDisabilita();
    ASSERT_GE(boxes.count(), 1);
    // The question is the first box; others may follow it, so last() would not do here.
    EXPECT_EQ(boxes.boxes().first().text, QStringLiteral("Attenzione!Il creditore selezionato verrà Disabilitato.\n\r Sicuri di voler continuare?"));
    EXPECT_EQ(value(QStringLiteral("SELECT INDATTIVO FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {code.toLongLong()}), QStringLiteral("N"));
    EXPECT_TRUE(f.IsStruckOut(code.toLongLong()));
    // isVisibleTo asks whether the label would show if the form did, so the form need not be on
    // screen.
    EXPECT_TRUE(f.LblDisabilitato->isVisibleTo(&f));
    EXPECT_FALSE(f.LockHeld());
    boxes.clear();
    EXPECT_FALSE(f.Modifica());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Il cred./deb. selezionato è disabilitato: non è possibile modificarlo."));
    EXPECT_EQ(f.MainMode(), ModeRicercaReg);
    // Neither the disabling nor the refused Modifica may leave a lock row behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFANAGRCREDDEB'")), 0);
}

// Runs the VAT number check over one input for each outcome. A good number gets a message too,
// with the same warning icon.
TEST_F(DebCredTest, VatNumberCheckMessages)
{
    struct Case { const char* vat; QString message; };
    // For 0123456789 the digits in odd places add up to 20 and those in even places, doubled and
    // less 9 when above 9, to 23. The total 43 needs 7 to reach 50, so a final 7 passes and 0
    // fails. The value ending in A has eleven characters, so it gets past the length test and
    // fails on its letter.
    const Case cases[] = {
        {"00000000000", QStringLiteral("Partita Iva corretta.")},
        {"01234567897", QStringLiteral("Partita Iva corretta.")},
        {"01234567890", QStringLiteral("La partita IVA non è valida: il codice di controllo non corrisponde.")},
        {"0123456789", QStringLiteral("La lunghezza della partita IVA non è corretta: la partita \n\rIVA dovrebbe essere lunga esattamente 11 caratteri.")},
        {"0123456789A", QStringLiteral("La partita IVA contiene dei caratteri non ammessi: \n\rla partita IVA dovrebbe contenere solo cifre.")},
    };
    TFormDebCred& f = open();
    f.Inserimento();
    for (const Case& c : cases) {
        f.EdtPartIva->SetText(QString::fromLatin1(c.vat));
        boxes.clear();
        f.ControllaPartitaIva();
        ASSERT_EQ(boxes.count(), 1) << c.vat;
        EXPECT_EQ(boxes.last().text, c.message) << c.vat;
        EXPECT_EQ(boxes.last().icon, IconWarning);
    }
    // Blanks count as no number at all: no message, not even the one about the length.
    f.EdtPartIva->SetText(QStringLiteral("   "));
    boxes.clear();
    f.ControllaPartitaIva();
    EXPECT_EQ(boxes.count(), 0);
}

// Saves the same legal person twice without a VAT number, first answering Cancel and then Ok.
TEST_F(DebCredTest, LegalPersonWithoutVatAsksFirst)
{
    TFormDebCred& f = open();
    f.Inserimento();
    f.RbGiuridica->setChecked(true);
    f.RbDebitore->setChecked(true);
    f.EdtRagSoc->SetText(QStringLiteral("ACME SRL"));
    f.EdtIndirizzo->SetText(QStringLiteral("VIA ROMA 1"));
    f.EdtComuneRes->SetText(QStringLiteral("MILANO"));
    // Leaving the residence city fills both its id and the postal code, which are checked next.
    f.ResidencePlaceExit(f.EdtComuneRes);
    EXPECT_EQ(f.ResidenceCityId(), QStringLiteral("15146"));
    EXPECT_FALSE(f.EdtCapRes->GetText().isEmpty());
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDDEB"));
    boxes.clear();
    boxes.push(ResultCancel);
    EXPECT_FALSE(f.Conferma());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Si sta tentando di inserire una persona giuridica senza specificare la partita IVA.\n\r"
                                                 "Si è sicuri di voler procedere?"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDDEB")), before);
    boxes.clear();
    boxes.push(ResultOk);
    // The cancelled attempt left the typed data in place, so the second one needs nothing but the
    // other answer.
    EXPECT_TRUE(f.Conferma());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDDEB")), before + 1);
}

// Checks the lower limit of the office code from both sides: five characters are refused, six are
// saved.
TEST_F(DebCredTest, ShortIpaCodeSavesNothing)
{
    TFormDebCred& f = open();
    typePerson(f, Giuseppe);
    ASSERT_TRUE(f.Conferma());
    // With this tab in front, Inserimento starts an office for the saved subject instead of a new
    // subject, as the frame's mode shows.
    f.PgcRecord->setCurrentIndex(3);
    f.Inserimento();
    ASSERT_EQ(f.FramUffici->Mode(), QStringLiteral("INSERIMENTO"));
    f.FramUffici->EdtCodUffIPA->SetText(QStringLiteral("UFABC"));
    f.FramUffici->EdtNomeUff->SetText(QStringLiteral("Ufficio"));
    f.FramUffici->EdtSedeUff->SetText(QStringLiteral("Roma"));
    boxes.clear();
    EXPECT_FALSE(f.FramUffici->Conferma());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Attenzione: Il Codice IPA non può essere inferiore a 6 caratteri."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CIUFFICIIPA")), 0);
    // The refusal keeps the frame inserting, so correcting the code is enough for the next
    // Conferma.
    EXPECT_EQ(f.FramUffici->Mode(), QStringLiteral("INSERIMENTO"));
    f.FramUffici->EdtCodUffIPA->SetText(QStringLiteral("UFABC1"));
    EXPECT_TRUE(f.FramUffici->Conferma());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CIUFFICIIPA WHERE CODUFFIPA = 'UFABC1'")), 1);
    EXPECT_EQ(f.FramUffici->OfficeCount(), 1);
}

// Searches with text that would upset a condition built by joining strings: an apostrophe and a
// wildcard.
TEST_F(DebCredTest, SearchBindsWhatWasTyped)
{
    TFormDebCred& f = open();
    typePerson(f, Person{QStringLiteral("O'Brien"), QStringLiteral("John"), QStringLiteral("02/02/1970"), QStringLiteral("ROMA")});
    ASSERT_TRUE(f.Conferma());
    f.Visualizza(); // back to the list
    ASSERT_EQ(f.MainMode(), ModeViste);
    f.EdtDenominazioneRic->SetText(QStringLiteral("o'brien"));
    f.ApplySearch();
    // The typed name must not appear in the condition's text, since it travels as a bound value.
    EXPECT_FALSE(f.SearchCondition().contains(QStringLiteral("BRIEN"), Qt::CaseInsensitive));
    TCVOraQuery* list = f.DM()->CFDesAnCredDeb;
    ASSERT_EQ(list->recordCount(), 1);
    EXPECT_TRUE(list->fieldByName(QStringLiteral("DENOMINAZIONE"))->asString().startsWith(QStringLiteral("O'BRIEN"), Qt::CaseInsensitive));

    // A wildcard typed by the user is a plain character.
    f.EdtDenominazioneRic->SetText(QStringLiteral("%"));
    f.ApplySearch();
    // A subject has just been saved, so a percent sign working as a wildcard would have found at
    // least that one.
    EXPECT_EQ(list->recordCount(), 0);

    f.EdtDenominazioneRic->SetText(QString());
    // The argument is the button's id in the group, not its position on screen.
    f.RgTipoRic->button(2)->setChecked(true); // Giuridica
    EXPECT_TRUE(f.SearchCondition().contains(QStringLiteral("( FLTIPOSOGG = 'G' )")));
    f.ChkTutti->setChecked(false);
    f.ChkCreditori->setChecked(true);
    f.ChkDebitori->setChecked(true);
    // The kind filter opens the condition and further parts are joined with "and". With both boxes
    // ticked it lists C and D.
    EXPECT_TRUE(f.SearchCondition().startsWith(QStringLiteral("(FLCREDDEB in ('C','D')) and ")));
}

// Checks which buttons a shorter rights string leaves enabled, then that the data module lives
// until its last user lets go.
TEST_F(DebCredTest, RightsAndSharedModule)
{
    {
        // Five characters, one fewer than the default of open(): two buttons are off while
        // insertion stays allowed.
        TFormDebCred& f = open(QStringLiteral("11111"));
        EXPECT_FALSE(f.BtnComuni->isEnabled());
        EXPECT_FALSE(f.BtnAbilita->isEnabled());
        EXPECT_TRUE(f.BtnInserimento->isEnabled());
        EXPECT_EQ(TDMServizi::Instance(), f.DM());
        TDMServizi* held = TDMServizi::Acquire(); // a caller that used it too
        // Destroys the form, after which f must not be used. The module survives because the extra
        // Acquire still counts as a user.
        form.reset();
        EXPECT_EQ(TDMServizi::Instance(), held);
        TDMServizi::Release();
    }
    // The Release above gave up the last hold, so no instance remains.
    EXPECT_EQ(TDMServizi::Instance(), nullptr);
}

} // namespace

namespace {

// A legal person with the VAT number of another subject is a question: "No" saves nothing and keeps
// what was typed, "Si" saves it.
TEST_F(DebCredTest, SameVatNumberIsAskedAboutFirst)
{
    struct Case { int answer; bool saved; };
    // The order matters: "No" comes first and leaves the form inserting, so the second pass
    // retypes into the same record and saves it.
    const Case cases[] = {{ResultNo, false}, {ResultYes, true}};
    TFormDebCred& f = open();
    for (const Case& c : cases) {
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDDEB"));
        // Skipped on the second pass, where the refused insertion is still open.
        if (f.MainMode() != ModeInserimentoReg)
            f.Inserimento();
        ASSERT_EQ(f.MainMode(), ModeInserimentoReg);
        f.RbGiuridica->setChecked(true);
        f.RbDebitore->setChecked(true);
        f.EdtRagSoc->SetText(QStringLiteral("ALPINA COSTRUZIONI SRL"));
        f.EdtPartIva->SetText(QStringLiteral("01234567897")); // the demo's EDILIZIA ALPINA SRL
        f.EdtIndirizzo->SetText(QStringLiteral("VIA ROMA 1"));
        f.EdtComuneRes->SetText(QStringLiteral("MILANO"));
        f.ResidencePlaceExit(f.EdtComuneRes);
        boxes.clear();
        boxes.push(c.answer);
        EXPECT_EQ(f.Conferma(), c.saved) << c.answer;
        ASSERT_GE(boxes.count(), 1);
        // The question must name the subject that already has the number, not the one being typed.
        EXPECT_TRUE(boxes.boxes().first().text.contains(QStringLiteral("EDILIZIA ALPINA SRL"))) << boxes.boxes().first().text.toStdString();
        // One more row after "Si" and the same count after "No"; before is taken anew on each
        // pass.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDDEB")), before + (c.saved ? 1 : 0));
        if (!c.saved) {
            EXPECT_EQ(f.MainMode(), ModeInserimentoReg);
            EXPECT_EQ(f.EdtRagSoc->GetText(), QStringLiteral("ALPINA COSTRUZIONI SRL"));
        }
    }
}

} // namespace
