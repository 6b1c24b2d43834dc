// The boxes form on the demo body: the bank coordinates it composes and sends, those a cash box does
// not send, the computations that need their inputs before any call, and the lock asked with the
// stamp read.

#include "database/admin/AdminDatabase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FrmLookUp.h"
#include "movements/tests/MovementHost.h"
#include "petty_cash/FrmDlgDettCassa.h"
#include "petty_cash/FrmGestCassa.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <functional>

using namespace corvan;
using namespace corvan::petty_cash;

namespace {

// Fixture of the boxes form. Each test gets a form set up on the host's economato data module and
// searching or inserting from there, with a cash agent in subject and a bank branch in branch that
// the coordinates can refer to.
class GestCassaTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) {
            sql.exec(S("UPDATE CFANAGRCREDDEB SET FLECONOMO = 'S' WHERE IDCREDDEB = ") + subject);
        });
        // MIN picks one branch should the body hold several with these codes. If there is none, a
        // bank and its branch are inserted under ids 9901 and 9902. The same query then runs
        // again, so branch is filled in the same way in both cases.
        const QString sql = S("SELECT MIN(a.IDRAGENZIA) FROM CPAGENZIA a JOIN CPBANCA b ON b.IDRBANCA = a.IDRBANCA "
                              "WHERE b.CODABI = '03069' AND a.CODCAB = '09606'");
        if (value(sql).isEmpty()) {
            insert(S("CPBANCA"), { { S("IDRBANCA"), 9901 }, { S("CODABI"), S("03069") }, { S("DESBANCA"), S("Banca di prova") } });
            insert(S("CPAGENZIA"), { { S("IDRAGENZIA"), 9902 }, { S("IDRBANCA"), 9901 }, { S("CODCAB"), S("09606") }, { S("DESAGENZIA"), S("Filiale") } });
        }
        branch = value(sql);
        form = std::make_unique<TFormGestCassa>(economato.get());
        // Setup comes before Open, and both after the rows above, so that the form opens on data
        // which already has the agent and the branch.
        form->Setup(S("Casse Economali"), S("ADMIN"), S("11111"));
        form->Open();
    }
    void TearDown() override
    {
        // The driver is static, so it is emptied here before the locals it refers to can be used
        // by a later test. The form is destroyed before the host, whose data module it works on.
        TFormDlgQuota::SetDriver({});
        form.reset();
        MovementHost::TearDown();
    }
    // Fills the fields of a box of the given kind: B, C or P. Every coordinate is typed whatever
    // the kind, so that a test can see which of them the form leaves out when it sends the box.
    // The exit handlers of ABI and CAB are not called here; tests that depend on them do so
    // themselves.
    void fill(const char* type)
    {
        form->CBTipoCassa->setCurrentIndex(form->CBTipoCassa->findData(S(type)));
        // Changing the kind clears the bank and the branch held, so this has to come before the
        // coordinates are typed.
        form->TipoCassaChanged();
        form->EdtDesCassa->SetText(S("Cassa di prova"));
        form->EdtCodEconomo->SetText(subject);
        form->EdtCIN->SetText(S("X"));
        form->EdtABI->SetText(S("03069"));
        form->EdtCAB->SetText(S("09606"));
        form->EdtCC->SetText(S("1234"));
        form->EdtCCPost->SetText(S("5555"));
    }
    std::unique_ptr<TFormGestCassa> form;
    QString branch; // of ABI 03069 and CAB 09606
};

TEST_F(GestCassaTest, TheCoordinatesSentAreThoseOfTheBoxsKind)
{
    form->Inserimento();
    ASSERT_EQ(form->Mode(), table::ModeInserimento);
    // after APP, description, type and cash agent: branch, check digits, CIN, account, BBAN, postal account
    const struct {
        const char* type;
        QStringList coordinates;
    } cases[] = {
        { "B", { branch, QString(), S("X"), S("1234"), S("X0306909606000000001234"), QString() } },
        { "C", { QString(), QString(), QString(), QString(), QString(), QString() } },
        { "P", { QString(), QString(), QString(), QString(), QString(), QString() } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        fill(c.type);
        // InsCall builds the stored call without running it, so the arguments can be checked for
        // the three kinds while no box is written.
        const TStoredCall call = form->InsCall();
        ASSERT_TRUE(call.is(sf::fnECCasseIns::fn));
        const QStringList& args = call.args();
        ASSERT_EQ(args.size(), 12);
        EXPECT_EQ(args.mid(0, 4), (QStringList { S("S"), S("Cassa di prova"), S(c.type), subject }));
        EXPECT_EQ(args.mid(4, 5), c.coordinates.mid(0, 5));
        // The postal account 5555 is typed in each round, but is sent for kind P alone.
        EXPECT_EQ(args.at(9), S(c.type) == S("P") ? S("5555") : QString());
    }
    // The loop ended on kind P, so the fields are filled again for B before the box is really
    // inserted and its row read back.
    fill("B");
    ASSERT_TRUE(form->Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_EQ(value(S("SELECT BBAN || '|' || CCBANC || '|' || IDRAGENZIA FROM ECCASSE WHERE DESCASSA = 'Cassa di prova'")),
        S("X0306909606000000001234|1234|") + branch);
}

TEST_F(GestCassaTest, TheComputationsNeedTheirInputsBeforeAnyCall)
{
    form->Inserimento();
    fill("B");
    form->EdtCAB->SetText(QString());
    // Q is a marker: if the computation ran in spite of the missing CAB, the CIN would no longer
    // be the one typed here.
    form->EdtCIN->SetText(S("Q"));
    boxes.clear();
    EXPECT_FALSE(form->CalcolaCIN());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, S("Attenzione. Per il calcolo bisogna specificare ABI,CAB e Conto."));
    EXPECT_EQ(form->EdtCIN->GetText(), S("Q")) << "no call, nothing changed";
    form->EdtCAB->SetText(S("09606"));
    ASSERT_TRUE(form->CalcolaCIN()) << boxes.last().text.toStdString();
    // The first character is the computed CIN, which the test leaves open. The rest is fixed by
    // the inputs: ABI, CAB and the account on twelve digits.
    EXPECT_EQ(form->EdtBBAN->GetText().mid(1), S("0306909606000000001234"));
    boxes.clear();
    // The BBAN is already there, left by CalcolaCIN just above, so the country is the one input
    // still lacking. Once IT is typed the same call succeeds and gives two check digits.
    EXPECT_FALSE(form->CalcolaCheckDigit()) << "no country";
    EXPECT_EQ(boxes.last().text, S("Attenzione. Per il calcolo bisogna specificare il cod. Paese e la coordinata BBAN."));
    form->EdtCodPaese->SetText(S("IT"));
    ASSERT_TRUE(form->CalcolaCheckDigit());
    EXPECT_EQ(form->EdtCheckDigit->GetText().size(), 2);
}

TEST_F(GestCassaTest, ABoxIsChangedUnderTheLockOfTheStampRead)
{
    form->Inserimento();
    fill("C");
    ASSERT_TRUE(form->Conferma());
    ASSERT_TRUE(economato->VWFRMECCASSES->locate(S("IDCASSA"), value(S("SELECT IDCASSA FROM ECCASSE WHERE DESCASSA = 'Cassa di prova'")).toLongLong()));
    // Loads the new box into the form together with its lock stamp. The update that follows makes
    // that stamp stale.
    form->LoadRecord();
    // another session changed the box meanwhile: the stamp read no longer holds
    db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) {
        sql.exec(S("UPDATE ECCASSE SET TMSLOCK = 'altro' WHERE DESCASSA = 'Cassa di prova'"));
    });
    boxes.clear();
    // The lock is asked with the old stamp and refused, so the form stays in search mode and
    // nothing can be edited over the other session's change.
    EXPECT_FALSE(form->Modifica());
    EXPECT_EQ(form->Mode(), table::ModeRicerca);
    // Reads the record again and with it the stamp 'altro', after which the lock is granted.
    form->Aggiorna();
    ASSERT_TRUE(form->Modifica()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    form->EdtDesCassa->SetText(S("Cassa rinominata"));
    ASSERT_TRUE(form->Conferma());
    // The coordinates typed by fill must not reach a box of kind C, so its BBAN is null after the
    // insertion and the change alike.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECCASSE WHERE DESCASSA = 'Cassa rinominata' AND FLTIPOCASSA = 'C' AND BBAN IS NULL")), S("1"));
    // Confirming ends the edit and must give back the lock that Modifica took.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'ECCASSE'")), S("0"));
}

TEST_F(GestCassaTest, ADrawIsSharedToTheBoxUnderItsLockAndTheShareRemoved)
{
    form->Inserimento();
    fill("C");
    ASSERT_TRUE(form->Conferma());
    const QString box = value(S("SELECT IDCASSA FROM ECCASSE WHERE DESCASSA = 'Cassa di prova'"));
    const int year = QDate::currentDate().year();
    // the list entered last decides: a draw adds to the box's total, a deposit takes from it
    const struct {
        const char* what;
        const char* app;
        qint64 movement;
        const char* total;
        const char* question;
    } cases[] = {
        { "a draw", "S", 9991, "30,00", "Confermi la cancellazione del prelievo selezionato?" },
        { "a deposit", "E", 9992, "-30,00", "Confermi la cancellazione del versamento selezionato?" },
    };
    for (const auto& c : cases)
        insert(S("ECPRELMAND"), { { S("IDPRELMAND"), c.movement }, { S("APP"), S(c.app) }, { S("DTAPREL"), S("%1-02-01").arg(year) }, { S("IMPPREL"), qint64(10000) } });
    // The set of years is closed so that opening the form can query it afresh and take in the
    // movements just inserted.
    economato->QANNOPREL->close();
    form->Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier steps may have moved the data set, so the box is found and loaded again before
        // its list of shares is entered.
        ASSERT_TRUE(economato->VWFRMECCASSES->locate(S("IDCASSA"), box.toLongLong()));
        form->LoadRecord();
        form->EnterShares(S(c.app));
        EXPECT_FALSE(form->BtnDelQuota->isEnabled()) << "no share of this list yet";
        QString locked, side;
        // Plays the user inside CollegaPrelievo: it counts the locks while the dialog is open,
        // chooses this round's movement, types the amount and confirms. The count is kept in a
        // local because it has to be taken before the lock is given back.
        TFormDlgQuota::SetDriver([&](TFormDlgQuota& d) {
            locked = value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'ECCASSE'"));
            d.DBLkPrel->setCurrentIndex(d.DBLkPrel->findData(QString::number(c.movement)));
            d.EdtImporto->SetText(S("30,00"));
            d.BtnConferma->click();
            return d.result();
        });
        ASSERT_TRUE(form->CollegaPrelievo()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        EXPECT_EQ(locked, S("1")) << "the dialog runs under the box's lock";
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'ECCASSE'")), S("0")) << "and gives it back";
        // The share is stored in cents, 3000 for the 30,00 typed, and without a sign even for a
        // deposit; the minus appears only in the total.
        EXPECT_EQ(value(S("SELECT IMPASS FROM ECPRELMANDCAS WHERE IDPRELMAND = %1 AND IDCASSA = %2").arg(c.movement).arg(box)), S("3000"));
        // The second round starts from zero because the first removed its share. Otherwise the
        // deposit would bring the total to 0,00 and not to -30,00.
        EXPECT_EQ(form->EdtTotCassa->GetText(), S(c.total)) << "the position read again";
        EXPECT_TRUE(form->BtnDelQuota->isEnabled());
        boxes.clear();
        boxes.push(ResultYes);
        // Removing asks first, in words that follow the list entered, and takes away the row that
        // ties the movement to the box. The lock is free again afterwards.
        ASSERT_TRUE(form->CancellaQuota()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        EXPECT_EQ(boxes.last().text, S(c.question));
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECPRELMANDCAS WHERE IDPRELMAND = %1").arg(c.movement)), S("0"));
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'ECCASSE'")), S("0"));
    }
}

} // namespace

TEST_F(GestCassaTest, LeavingAbiAndCabFindsTheBankAndItsBranchOrClearsThem)
{
    // Bank and BIC are read from the branch's own row, so the test holds whether the branch came
    // with the body or was inserted by SetUp.
    const QString bank = value(S("SELECT IDRBANCA FROM CPAGENZIA WHERE IDRAGENZIA = ?"), { branch.toLongLong() });
    const QString bic = value(S("SELECT CODBIC FROM CPAGENZIA WHERE IDRAGENZIA = ?"), { branch.toLongLong() });
    form->Inserimento();
    form->CBTipoCassa->setCurrentIndex(form->CBTipoCassa->findData(S("B")));
    form->TipoCassaChanged();
    // The order of the cases matters: the first leaves a bank and a branch held, and the following
    // ones must clear what no longer fits. A known CAB under an unknown ABI finds nothing, since a
    // branch is looked for within its bank.
    const struct {
        const char* what;
        const char* abi;
        const char* cab;
        QString bank, branch;
    } cases[] = {
        { "bank and branch found", "03069", "09606", bank, branch },
        { "a CAB the bank has not", "03069", "99999", bank, QString() },
        { "an ABI nobody has", "99999", "09606", QString(), QString() },
        { "a quoted code is only a code", "0' OR '1'='1", "09606", QString(), QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->EdtABI->SetText(S(c.abi));
        // ABI is left before CAB, as on the form, because the search for the branch needs the bank
        // already found.
        form->AbiExit();
        form->EdtCAB->SetText(S(c.cab));
        form->CabExit();
        EXPECT_EQ(form->IdrBanca, c.bank);
        EXPECT_EQ(form->LblDesBanca->text().isEmpty(), c.bank.isEmpty());
        EXPECT_EQ(form->IdrAgenzia, c.branch);
        EXPECT_EQ(form->LblDesAgenzia->text().isEmpty(), c.branch.isEmpty());
        // The BIC belongs to the branch, so it empties with the branch even when the bank is
        // found.
        EXPECT_EQ(form->LBBIC->text(), c.branch.isEmpty() ? QString() : bic);
    }
    // an empty ABI finds the bank held, an empty CAB the branch held
    form->EdtABI->SetText(S("03069"));
    form->AbiExit();
    form->EdtCAB->SetText(S("09606"));
    form->CabExit();
    form->EdtABI->SetText(QString());
    // Leaving the emptied field does not clear the bank: the code of the one still held is written
    // back. CAB does the same with the branch.
    form->AbiExit();
    EXPECT_EQ(form->EdtABI->GetText(), S("03069"));
    form->EdtCAB->SetText(QString());
    form->CabExit();
    EXPECT_EQ(form->EdtCAB->GetText(), S("09606"));
    // Choosing the kind again drops bank and branch, ids and descriptions, even though the kind is
    // still B.
    form->TipoCassaChanged();
    EXPECT_TRUE(form->IdrBanca.isEmpty() && form->IdrAgenzia.isEmpty() && form->LblDesBanca->text().isEmpty());
}

TEST_F(GestCassaTest, TheLookUpsOfBankBranchAndCashAgentFillTheirFields)
{
    const QString bank = value(S("SELECT IDRBANCA FROM CPAGENZIA WHERE IDRAGENZIA = ?"), { branch.toLongLong() });
    form->Inserimento();
    form->CBTipoCassa->setCurrentIndex(form->CBTipoCassa->findData(S("B")));
    form->TipoCassaChanged();
    EXPECT_FALSE(form->LookUpAgenzia()) << "no branch before a bank";
    std::function<void()> pick;
    // One driver serves the three look-ups. It runs whatever pick holds at that moment and then
    // accepts, so pick must be set before each look-up is opened.
    const auto previous = table::SetLookUpDriver([&](table::TFrmLookUp&) {
        pick();
        return int(QDialog::Accepted);
    });
    // Choosing a row means leaving the data set's cursor on it; the form takes its fields from the
    // current row once the look-up is accepted.
    pick = [&] { EXPECT_TRUE(economato->VWFRMCPBANCA->locate(S("IDRBANCA"), bank.toLongLong())); };
    ASSERT_TRUE(form->LookUpBanca());
    EXPECT_EQ(form->IdrBanca, bank);
    EXPECT_EQ(form->EdtABI->GetText(), S("03069"));
    pick = [&] {
        TDataSet* d = economato->VWFRMCPAGENZIA;
        // The walk ends past the last row, so the locate that makes the choice has to come after
        // it.
        for (d->first(); !d->eof(); d->next())
            EXPECT_EQ(d->fieldByName(S("IDRBANCA"))->asString(), bank) << "branches of the bank held only";
        EXPECT_TRUE(d->locate(S("IDRAGENZIA"), branch.toLongLong()));
    };
    ASSERT_TRUE(form->LookUpAgenzia());
    EXPECT_EQ(form->IdrAgenzia, branch);
    EXPECT_EQ(form->EdtCAB->GetText(), S("09606"));
    pick = [&] {
        TDataSet* d = economato->CFANAGRCRED;
        // An empty set would let the loop pass without checking a single agent. A failed ASSERT
        // here leaves just the lambda, not the whole test.
        ASSERT_FALSE(d->isEmpty());
        for (d->first(); !d->eof(); d->next())
            EXPECT_EQ(d->fieldByName(S("FLECONOMO"))->asString(), S("S")) << "cash agents only";
        EXPECT_TRUE(d->locate(S("IDCREDDEB"), subject.toLongLong()));
    };
    // fill was not used here and the field is emptied, so the code found afterwards can come only
    // from the look-up.
    form->EdtCodEconomo->SetText(QString());
    ASSERT_TRUE(form->LookUpEconomo());
    EXPECT_EQ(form->EdtCodEconomo->GetText(), subject);
    table::SetLookUpDriver(previous);
}

TEST_F(GestCassaTest, TheBanksNationComesWithTheBankAndAForeignBankSendsItsBBANAsTyped)
{
    if (value(S("SELECT COUNT(*) FROM CPNAZIONE WHERE IDRNAZIONE = 1")) == S("0"))
        insert(S("CPNAZIONE"), { { S("IDRNAZIONE"), 1 }, { S("DESNAZIONE"), S("ITALIA") }, { S("CODPAESE"), S("IT") }, { S("INDESTERO"), S("N") }, { S("INDATTIVO"), S("S") } });
    // The country code is stored in small letters on purpose of the check below, where the form
    // has to show it as DE.
    insert(S("CPNAZIONE"), { { S("IDRNAZIONE"), 9903 }, { S("DESNAZIONE"), S("GERMANIA") }, { S("CODPAESE"), S("de") }, { S("INDESTERO"), S("S") }, { S("INDATTIVO"), S("S") } });
    insert(S("CPBANCA"), { { S("IDRBANCA"), 9904 }, { S("CODABI"), S("10020") }, { S("DESBANCA"), S("Banca estera") }, { S("IDRNAZIONE"), 9903 } });
    insert(S("CPAGENZIA"), { { S("IDRAGENZIA"), 9905 }, { S("IDRBANCA"), 9904 }, { S("CODCAB"), S("00001") }, { S("DESAGENZIA"), S("Filiale estera") } });
    db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) { sql.exec(S("UPDATE CPBANCA SET IDRNAZIONE = 1 WHERE CODABI = '03069'")); });
    // The nations are closed so that reopening the form reads them again, with the new one among
    // them.
    economato->CPNazioni->close();
    form->Open();
    const QString italy = value(S("SELECT CODPAESE FROM CPNAZIONE WHERE IDRNAZIONE = 1")).trimmed().toUpper();
    // A foreign bank sends the BBAN typed, without the blanks around it. In the other two cases
    // the typed text is passed over and the BBAN is composed from the fields: with no bank found
    // it is still X, 99999, 09606 and 000000001234.
    const struct {
        const char* what;
        const char* abi;
        const char* cab;
        QString nation, country;
        bool foreign;
        QString bban; // as sent
    } cases[] = {
        { "a bank of the first nation", "03069", "09606", S("1"), italy, false, S("X0306909606000000001234") },
        { "a bank of another nation", "10020", "00001", S("9903"), S("DE"), true, S("370400440532013000") },
        { "no bank: no nation", "99999", "09606", QString(), QString(), false, S("X9999909606000000001234") },
    };
    form->Inserimento();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Filling the form anew clears the bank of the round before, so the nation checked below
        // comes from this round's ABI.
        fill("B");
        form->EdtABI->SetText(S(c.abi));
        form->AbiExit();
        form->EdtCAB->SetText(S(c.cab));
        form->CabExit();
        // The same text with blanks around it is typed in each round, to show when it is sent and
        // when it is replaced.
        form->EdtBBAN->SetText(S(" 370400440532013000 "));
        EXPECT_EQ(form->CBNazione->currentData().toString(), c.nation);
        EXPECT_FALSE(form->CBNazione->isEnabled()) << "the nation comes with the bank";
        EXPECT_EQ(form->EdtCodPaese->GetText(), c.country);
        // isHidden reads the widget's own flag, which works on a form that is not shown; isVisible
        // would be false for every field.
        EXPECT_EQ(form->EdtCIN->isHidden(), c.foreign) << "no Italian coordinates for a foreign bank";
        EXPECT_EQ(form->EdtCC->isHidden(), c.foreign);
        EXPECT_EQ(form->EdtBBAN->isEnabled(), c.foreign);
        EXPECT_EQ(form->InsCall().args().at(8), c.bban) << "the BBAN";
    }
    fill("B");
    form->EdtABI->SetText(S("10020"));
    form->AbiExit();
    form->EdtCAB->SetText(S("00001"));
    form->CabExit();
    form->EdtBBAN->SetText(S("370400440532013000"));
    ASSERT_TRUE(form->Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    // shown again, the box's bank brings its nation back
    ASSERT_TRUE(economato->VWFRMECCASSES->locate(S("IDCASSA"), value(S("SELECT IDCASSA FROM ECCASSE WHERE DESCASSA = 'Cassa di prova'")).toLongLong()));
    // Moves the nation away from the choice left by the insertion, before LoadRecord sets it again
    // from the bank of the box.
    form->CBNazione->setCurrentIndex(0);
    form->LoadRecord();
    EXPECT_EQ(form->CBNazione->currentData().toString(), S("9903"));
    EXPECT_EQ(form->EdtCodPaese->GetText(), S("DE"));
    EXPECT_EQ(value(S("SELECT BBAN FROM ECCASSE WHERE DESCASSA = 'Cassa di prova'")), S("370400440532013000"));
}

TEST_F(GestCassaTest, TheRevenuePageShowsOnlyWhatARevenueBoxHas)
{
    const struct {
        const char* app;
        const char* caption;
        bool spendingOnly; // not refunded, available, the draws
    } cases[] = {
        { "E", "Buoni Scaricati", false },
        { "S", "Buoni Reintegrati", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.app);
        ASSERT_TRUE(form->SetSide(S(c.app)));
        QString caption;
        // The caption is found through the label's buddy, the field it belongs to, so the test
        // needs no name for the label itself.
        for (QLabel* l : form->findChildren<QLabel*>())
            if (l->buddy() == form->EdtBuoniReint)
                caption = l->text();
        EXPECT_EQ(caption, S(c.caption));
        EXPECT_EQ(!form->EdtBuoniNonReint->isHidden(), c.spendingOnly);
        EXPECT_EQ(!form->EdtDispCassa->isHidden(), c.spendingOnly);
        EXPECT_EQ(!form->PPrelievi->isHidden(), c.spendingOnly);
    }
}

TEST_F(GestCassaTest, ANewBoxStartsInTheWorkingYear)
{
    const int work = CurrentWorkDate().year();
    // One movement in each year puts both in the list of years. The ids are 9978 for the year two
    // before the working one and 9980 for the working year itself.
    for (int year : { work - 2, work })
        insert(S("ECPRELMAND"), { { S("IDPRELMAND"), 9980 + year - work }, { S("APP"), S("S") }, { S("DTAPREL"), S("%1-02-01").arg(year) }, { S("IMPPREL"), qint64(1000) } });
    economato->QANNOPREL->close();
    form->Open();
    const struct {
        const char* what;
        int chosen;
    } cases[] = { { "an earlier year chosen", work - 2 }, { "the working year chosen", work } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->CBAnno->setCurrentIndex(form->CBAnno->findText(QString::number(c.chosen)));
        // findText gives -1 for a year not in the list, which would leave the combo without a
        // choice; this stops the test before it checks anything on that basis.
        ASSERT_EQ(form->CBAnno->currentText(), QString::number(c.chosen));
        form->Inserimento();
        ASSERT_EQ(form->Mode(), table::ModeInserimento);
        EXPECT_EQ(form->CBAnno->currentText(), QString::number(work));
        // Leaves the insertion without saving, so that the next round can choose a year and start
        // a new box again.
        form->Abbandona();
    }
}
