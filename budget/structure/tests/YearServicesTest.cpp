// The year services' forms: the calls "Genera" makes and the one message it gives, "Cancella Anno"
// on a year with and without movements, the rights that gate the residual chapters' buttons, a
// generated row changed under its lock, the year the opening form proposes for each operation, and
// the installation's initialisation that is done once.

#include "budget/structure/FrmAperturaEser.h"
#include "budget/structure/FrmInitCodiciGest.h"
#include "budget/structure/FrmInitPEG.h"
#include "budget/structure/FrmServPeg.h"
#include "budget/structure/tests/BudgetFormsFixture.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "database/engine/Function.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"

#include <QPushButton>
#include <QGroupBox>
#include <QSqlError>
#include <QToolButton>

using namespace corvan;
using namespace corvan::budget;

namespace {

// UTF-8, because the expected messages hold accented letters, as in "già".
QString L(const char* s) { return QString::fromUtf8(s); }

// The tests work on the connection of the fixture's body. Statements written through exec() and
// read back through value() check the tables directly, so a form that reports success without
// storing anything still fails. Message boxes are answered from a queue, which a test fills before
// the call that asks.
class YearServicesTest : public corvan::budget::testing::BudgetBodyTest {
protected:
    static void SetUpTestSuite()
    {
        // This static method hides the base class's one, so the base setup has to be called by
        // name.
        BudgetBodyTest::SetUpTestSuite();
        db::RegisterMovementsDatabase();
        db::RegisterExpenditureDatabase();
    }
    // The values fill the question marks in order. The assertion leaves exec() alone when it
    // fails: the test is marked as failed, but the caller carries on with its next line.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(body->connection());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    int latest() { return value(L("SELECT MAX(ESER) FROM CFCAPITOLIPEG")).toInt(); }
    // The generation replaced by one that records its calls and answers "already generated" for
    // the chapters given; the real one comes back after the test.
    struct GenerationSpy {
        explicit GenerationSpy(QStringList already)
        {
            const db::StoredFunction* real = db::FindFunction(L("PKUTILITYCONT"), L("fnGeneraCapitoliPerResidui"));
            // A copy is kept before the entry is replaced, so that the destructor still has the
            // real implementation to put back.
            saved = *real;
            // The replacement writes into this object through the captured pointer, so the spy has
            // to stay in place and alive while it is installed. The list of chapters is captured
            // by value and needs no such care.
            db::ReplaceFunction(saved.package, saved.name, saved.params, [this, already](db::CallContext& c) {
                calls << c.text(L("IDCAPITOLO"));
                c.setOutput(L("GENERATO"), already.contains(c.text(L("IDCAPITOLO"))) ? L("S") : QString());
                return 1;
            });
        }
        // The destructor restores the function even when a failed assertion leaves the test early.
        // Spies must not outlive one another out of order, since each puts back what it found when
        // it was made.
        ~GenerationSpy() { db::ReplaceFunction(saved.package, saved.name, saved.params, saved.impl); }
        db::StoredFunction saved;
        QStringList calls;
    };
};

TEST_F(YearServicesTest, GeneraMakesOneCallForAllElseOneEachWithTheMessageAtMostOnce)
{
    TFormServPeg f;
    f.Setup(L("Generazione Capitoli Residui"), L("ADMIN"), L("11111"), false);
    f.Open();
    TCVOraQuery* chapters = f.CfCapitoli();
    ASSERT_GE(chapters->recordCount(), 3);
    auto id = [&](int row) {
        // Record numbers start at 1 while the row lists of the cases start at 0, so {0, 2} stands
        // for the first and third records. The call also moves the dataset's cursor.
        chapters->setRecNo(row + 1);
        return chapters->fieldByName(L("IDCAPITOLO"))->asString();
    };
    const QString first = id(0), second = id(1), third = id(2);
    // With every row selected, one call with an empty chapter is expected instead of one for each
    // row. That call is answered "S" too, yet no message is expected. With chosen rows the message
    // comes once, even when two chapters answer "S".
    const struct {
        const char* name;
        QList<int> rows; // empty: every row
        QStringList already;
        QStringList calls;
        int messages;
    } cases[] = {
        {"all", {}, {L("")}, {L("")}, 0},
        {"two already generated", {0, 2}, {first, third}, {first, third}, 1},
        {"one of two already generated", {1, 2}, {third}, {second, third}, 1},
        {"none already generated", {1}, {}, {second}, 0},
    };
    f.EdtEsercizio->SetText(L("2020"));
    for (const auto& k : cases) {
        // A new spy for each case starts with an empty call list, and the previous one has already
        // put the real function back by then.
        GenerationSpy spy(k.already);
        if (k.rows.isEmpty())
            f.SelezionaTutti();
        else
            f.Seleziona(k.rows);
        EXPECT_EQ(f.LblSelezionati->text().toInt(), k.rows.isEmpty() ? chapters->recordCount() : k.rows.size()) << k.name;
        // Boxes of the previous case would otherwise be counted again below.
        boxes.clear();
        EXPECT_TRUE(f.Genera()) << k.name;
        EXPECT_EQ(spy.calls, k.calls) << k.name;
        // Boxes are counted by the beginning of their text, so other messages shown by the
        // generation do not disturb the count.
        int messages = 0;
        for (const MsgRequest& b : boxes.boxes())
            messages += b.text.startsWith(L("Sono già stati generati dei capitoli")) ? 1 : 0;
        EXPECT_EQ(messages, k.messages) << k.name;
    }
    // without a year, or without a chapter, nothing is called
    GenerationSpy spy({});
    f.DeselezionaTutti();
    EXPECT_EQ(f.LblSelezionati->text(), L("0"));
    EXPECT_FALSE(f.Genera());
    EXPECT_EQ(lastText(), L("Bisogna obbligatoriamente inserire l'anno e e selezionare almeno un capitolo"));
    f.SelezionaTutti();
    f.EdtEsercizio->SetText(QString());
    EXPECT_FALSE(f.Genera());
    // One spy covers both refusals, so the empty list shows that neither the missing chapter nor
    // the missing year let a call through.
    EXPECT_TRUE(spy.calls.isEmpty());
}

TEST_F(YearServicesTest, GeneratedRowsAreChangedUnderTheirLockAndAYearWithMovementsIsNotDeleted)
{
    TFormServPeg f;
    f.Setup(L("Generazione Capitoli Residui"), L("ADMIN"), L("11111"), false);
    f.Open();
    EXPECT_FALSE(f.GBRicerca->isEnabled()) << "no generated rows yet";
    f.EdtEsercizio->SetText(L("2020"));
    f.SelezionaTutti();
    ASSERT_TRUE(f.Genera()) << lastText().toStdString();
    TCVOraQuery* rows = f.Generati();
    // One generated row is expected for each chapter of the list, since all were selected.
    ASSERT_EQ(rows->recordCount(), f.CfCapitoli()->recordCount());
    EXPECT_TRUE(f.GBRicerca->isEnabled());
    EXPECT_TRUE(f.DBNavigator1->isEnabled());

    // The key is noted before the edit, so that the same row can be read back from the table after
    // saving.
    const QString id = rows->fieldByName(L("IDCAPITOLO"))->asString();
    ASSERT_TRUE(f.Modifica()) << lastText().toStdString();
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFCAPITOLIPEG'")), L("1"));
    // The amount is given in cents and stored as the same whole number, which is why the query
    // below expects 123456.
    rows->fieldByName(L("RESCONS"))->setAsAmount(Amount::fromCents(123456));
    rows->fieldByName(L("NOTE"))->setAsString(L("Residui 2020"));
    ASSERT_TRUE(f.Registra()) << lastText().toStdString();
    EXPECT_EQ(value(L("SELECT RESCONS || '|' || NOTE FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {id}), L("123456|Residui 2020"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFLOCKS")), L("0"));
    // Giving up an edit has to release the lock just as saving does, otherwise the row would stay
    // locked with nobody editing it.
    ASSERT_TRUE(f.Modifica());
    f.AnnullaModifica();
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFLOCKS")), L("0"));

    // a year whose chapters carry movements stays, the edit is emptied all the same
    const QString year = QString::number(latest());
    // A single commitment on the year's lowest chapter id is enough to give the year movements.
    exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, IDCAPITOLO, IMPINI) VALUES (9701, ?, (SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE ESER = ?), 100)"),
         {year.toInt(), year.toInt()});
    const QString before = value(L("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE ESER = ?"), {year});
    f.EdtEsercizio->SetText(year);
    boxes.push(ResultYes);
    EXPECT_FALSE(f.CancellaAnno());
    // The last box is the refusal and the one before it is the question, which has to end with the
    // year about to be deleted.
    EXPECT_TRUE(boxes.boxes().at(boxes.count() - 2).text.endsWith(year));
    EXPECT_TRUE(lastText().contains(L("movimenti"))) << lastText().toStdString();
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE ESER = ?"), {year}), before);
    EXPECT_TRUE(f.EdtEsercizio->GetText().isEmpty());
    // an empty year deletes nothing; the generated year goes
    boxes.push(ResultYes);
    // The previous call emptied the edit, so this one runs without a year.
    EXPECT_FALSE(f.CancellaAnno());
    f.EdtEsercizio->SetText(L("2020"));
    boxes.push(ResultYes);
    EXPECT_TRUE(f.CancellaAnno()) << lastText().toStdString();
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE ESER = 2020")), L("0"));
    // Deleting 2020 must leave the rows of the other year as they were.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE ESER = ?"), {year}), before);
}

TEST_F(YearServicesTest, TheRightsGateTheButtons)
{
    // The second character of the rights opens the generation, the third the change and the fourth
    // the deletion. With "10100", for example, the edit button is the one that is enabled. The
    // order matters: "10100" cannot generate, so the rows it changes are those left in the table
    // by "11000".
    const struct {
        const char* rights;
        bool generate, modify, remove;
    } cases[] = {{"10000", false, false, false}, {"11000", true, false, false}, {"10100", false, true, false}, {"10010", false, false, true}};
    for (const auto& k : cases) {
        TFormServPeg f;
        f.Setup(L("Generazione Capitoli Residui"), L("ADMIN"), L(k.rights), false);
        f.Open();
        EXPECT_EQ(f.BtnGenera->isEnabled(), k.generate) << k.rights;
        EXPECT_EQ(f.BtnCancellaAnno->isEnabled(), k.remove) << k.rights;
        // This asks for the button's own state, leaving out the navigator around it. isEnabled()
        // would also be false whenever the navigator itself is disabled.
        EXPECT_EQ(f.NavEdit->isEnabledTo(f.DBNavigator1), k.modify) << k.rights;
        f.EdtEsercizio->SetText(L("2021"));
        f.SelezionaTutti();
        const QString before = value(L("SELECT COUNT(*) FROM CFCAPITOLIPEG"));
        EXPECT_EQ(f.Genera(), k.generate) << k.rights << " calls only with the right";
        // The row count backs up the return value: rows must appear with the right and must not
        // appear without it.
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFCAPITOLIPEG")) != before, k.generate) << k.rights;
        f.VisualizzaGenerati();
        EXPECT_EQ(f.Modifica(), k.modify) << k.rights;
        // Releases the lock taken by a successful change before the next case opens its own form.
        f.AnnullaModifica();
    }
}

TEST_F(YearServicesTest, TheOpeningProposesTheCurrentYearPlusOneForTheChangeElseTheApprovedPlusOne)
{
    // The two options are set to different years so that the proposal shows which one was read:
    // 2030 gives 2031, 2027 gives 2028.
    exec(L("UPDATE CFOPZIONI SET OPZIONE = '2030' WHERE DESOPZIONE = 'ESERCORSO'"));
    exec(L("UPDATE CFOPZIONI SET OPZIONE = '2027' WHERE DESOPZIONE = 'ANNOAPPBIL'"));
    TFormAperturaEser f;
    f.Setup(L("Apertura Esercizio"), L("ADMIN"), L("11111"), true);
    f.Prepare();
    EXPECT_EQ(f.Choice(), L("C"));
    EXPECT_EQ(f.EdtEser->GetText(), L("2031"));
    // "C" comes back at the end to show that the proposal depends on the choice just made and not
    // on the ones before it.
    const struct {
        const char* choice;
        const char* year;
    } cases[] = {{"A", "2028"}, {"C", "2031"}, {"R", "2028"}, {"S", "2028"}, {"C", "2031"}};
    for (const auto& k : cases) {
        f.SetChoice(L(k.choice));
        EXPECT_EQ(f.EdtEser->GetText(), L(k.year)) << k.choice;
    }
    EXPECT_TRUE(f.HelpText(L("R")).contains(L("\"Assestato dell'anno precedente\"")));
    // an absent option leaves the year as it was
    exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ANNOAPPBIL'"));
    f.SetChoice(L("A"));
    // The last case left 2031 in the edit, and with the option gone there is nothing to replace it
    // with.
    EXPECT_EQ(f.EdtEser->GetText(), L("2031"));

    // "Esegui": refused without a year; asked; on Ok the current year changes
    f.EdtEser->SetText(QString());
    boxes.clear();
    EXPECT_FALSE(f.Esegui());
    EXPECT_EQ(lastText(), L("Dati obbligatori non inseriti o errati."));
    f.SetChoice(L("C"));
    // A year that has chapters is used for the change, and it is typed after SetChoice, which
    // would overwrite it with its own proposal.
    const QString year = value(L("SELECT MAX(ESER) FROM CFCAPITOLIPEG"));
    f.EdtEser->SetText(year);
    boxes.push(ResultCancel);
    EXPECT_FALSE(f.Esegui());
    EXPECT_EQ(value(L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO'")), L("2030"));
    boxes.push(ResultOk);
    EXPECT_TRUE(f.Esegui()) << lastText().toStdString();
    EXPECT_EQ(value(L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO'")), year);

    TFormInitCodiciGest codes;
    codes.Setup(L("Inizializzazione Codici Gestionali"), L("ADMIN"), L("11111"), true);
    // The option was deleted above, so it is inserted again, before Prepare works out the
    // proposal. It holds the year before the one expected: if the latest year is 2026, 2025 is
    // stored and 2026 proposed. The current year is already 2026 by then, so a proposal based on
    // it would give 2027 and fail.
    exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ANNOAPPBIL', ?, 0, 1)"), {QString::number(year.toInt() - 1)});
    codes.Prepare();
    EXPECT_EQ(codes.EdtEser->GetText(), year);
    boxes.push(ResultOk);
    EXPECT_TRUE(codes.Esegui()) << lastText().toStdString();
    EXPECT_EQ(lastText(), L("Inizializzazione conclusa con successo."));
}

// The tables are emptied with details before their headers and later documents before the ones
// they stem from, so no row is left pointing at a deleted one.
TEST_F(YearServicesTest, TheInstallationsInitialisationIsDoneOnce)
{
    // a new installation: no movements yet, not even the demo body's
    for (const char* table : {"CFDETTMANDATI", "CFMANDATI", "CFDETTLIQUIDAZIONI", "CFLIQUIDAZIONI", "CFDETTIMPEGNI", "CFIMPEGNI"})
        exec(L("DELETE FROM %1").arg(L(table)));
    // the revenue tables are there only when this process registered the revenue module
    for (const char* table : {"CFDETTREVERSALI", "CFREVERSALI", "CFDETTACCERTAMENTI", "CFACCERTAMENTI"}) {
        // A plain query is used as the probe because exec() would fail the test where the table
        // does not exist.
        QSqlQuery q(body->connection());
        if (q.exec(L("SELECT COUNT(*) FROM %1").arg(L(table))))
            exec(L("DELETE FROM %1").arg(L(table)));
    }
    // Clears the column the initialisation fills, so that the values found afterwards can come
    // from nowhere else.
    exec(L("UPDATE CFCAPITOLIPEG SET ASSESTANNPREC = NULL"));
    TFormInitPEG f;
    f.Setup(L("Inizializzazione PEG"), L("ADMIN"), L("11111"), false);
    boxes.push(ResultNo);
    EXPECT_FALSE(f.Esegui());
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE ASSESTANNPREC IS NOT NULL")), L("0"));
    boxes.push(ResultYes);
    ASSERT_TRUE(f.Esegui()) << lastText().toStdString();
    EXPECT_EQ(lastText(), L("Inizializzazione terminata con successo"));
    EXPECT_FALSE(f.BtnEsegui->isEnabled());
    // A chapter left without a value counts as -1 and a missing initial amount as 0. An untouched
    // chapter therefore differs even when its initial amount is 0, and is counted.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE COALESCE(ASSESTANNPREC, -1) <> COALESCE(STANZINI, 0)")), L("0"));
}

} // namespace
