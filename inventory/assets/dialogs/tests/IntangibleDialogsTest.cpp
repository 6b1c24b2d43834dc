// The detail-row and instalment dialogs of the intangible assets: what each sends and in which order,
// the values they refuse and keep open, the row they show and the release of its lock on "Annulla".

#include "inventory/assets/dialogs/tests/DriveCardDialog.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVMemo.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "inventory/assets/FrmDmImmateriali.h"
#include "inventory/assets/dialogs/FrmDlgTitPartObbDett.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "testing/ScriptedResponder.h"

#include <QCheckBox>
#include <QSpinBox>

using namespace corvan;
using namespace corvan::inventory;
using namespace corvan::inventory::dialogs;

using corvan::inventory::testing::drive;

namespace {

// Checks the instalment and detail-row dialogs against a real set of tables. Set-up stores one
// debt and one title through the stored functions, makes each the current record of its query and
// locks it, which is the state the dialogs are opened from. A test then scripts the user through
// `drive`, and reads the tables and the lock count directly to see what the dialog did. Changing a
// row needs one more step first: the test must lock that row itself, with the stamp it has just
// read.
class IntangibleDialogsTest : public corvan::inventory::testing::InventoryHost {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the data module is built on its session and the inserts
        // use its connection.
        InventoryHost::SetUp();
        dm = std::make_unique<TDMImmateriali>(&session);
        exec(S("INSERT INTO PITIPIBENE (IDTIPOBENE, GRUPPOTIPOBENE, DESTIPOBENE) VALUES (9811, 'TPO', 'Azioni')"), {});
        // The "?" marks the output argument, and the new key is read back at its position counted
        // from zero: 3 here, 19 for the debt and 13 for the title. Adding an argument before it
        // moves that index.
        const QString nature = immat("fnPINatBeneIns", { S("D"), S("Mutui"), body->sessionText(), S("?") }).values.value(3);
        debt = immat("fnPIDebCredIns", { nature, S("1"), S("I"), QString(), subject, S("01/03/2026"), QString(), QString(), S("1000,00"), S("Mutuo"),
                                           QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                           body->sessionText(), S("?") })
                   .values.value(19);
        title = immat("fnPITitPartObbIns", { S("9811"), S("1"), S("I"), subject, S("15/01/2026"), QString(), QString(), S("2"), S("10,00"),
                                               QString(), S("Azioni"), QString(), body->sessionText(), S("?") })
                    .values.value(13);
        // An insert that failed leaves its key empty. A fatal failure in SetUp makes the framework
        // skip the test body, so no test runs on half a set-up.
        ASSERT_FALSE(debt.isEmpty());
        ASSERT_FALSE(title.isEmpty());
        // the register's part: the record shown and locked
        for (auto [q, key, id, fn, table] : { std::tuple { dm->PiDebCred, "IDDEBCRED", debt, "fnPIDebCredRLkDph", "PIDEBCRED" },
                 { dm->PiTitPartObb, "IDTITPARTOBB", title, "fnPITitPartObbRLkDph", "PITITPARTOBB" } }) {
            // The lock call takes the record's current TMSLOCK, so the stamp is read at the moment
            // of locking, and 1 means the lock was granted.
            q->open();
            ASSERT_TRUE(q->locate(S(key), id));
            ASSERT_EQ(immat(fn, { id, body->sessionText(), stamp(table, key, id), S("?") }).result, 1);
        }
        // The detail queries are opened last, when their master records are already current.
        dm->PiDebCredRate->open();
        dm->PiTitPartObbDett->open();
    }
    void TearDown() override
    {
        // `drive` leaves its driver installed, and that driver refers to the parameters of a call
        // that has ended, so it is taken out before anything else happens.
        TCardDialog::SetDriver({});
        // The data module works on the base fixture's session and has to go before the base takes
        // that down.
        dm.reset();
        InventoryHost::TearDown();
    }
    db::CallResult immat(const char* fn, const QStringList& args) { return call(S("pkInventImmat"), S(fn), args); }
    // `row` narrows the search where the key alone covers several rows: "NUMRATA = 1" gives "WHERE
    // IDDEBCRED = ? AND NUMRATA = 1". Only `id` is bound; the other parts are pasted into the
    // statement and must be plain SQL names or conditions.
    QString stamp(const char* table, const char* key, const QString& id, const char* row = nullptr)
    {
        return value(S("SELECT TMSLOCK FROM %1 WHERE %2 = ?%3").arg(S(table), S(key), row ? S(" AND ") + S(row) : QString()), { id });
    }
    // Counts the locks on the whole table, whichever row or session holds them.
    int rowLocks(const char* table) { return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?"), { S(table) }).toInt(); }

    corvan::testing::ScriptedResponder responder;
    std::unique_ptr<TDMImmateriali> dm;
    QString debt, title;
};

TEST_F(IntangibleDialogsTest, AnInstalmentNeedsItsCapitalTakesNoInterestAndIsShownAndReleasedAsItWasRead)
{
    // refused values keep the dialog open with its message
    const struct {
        // Each row breaks one rule and keeps the other two values good: no capital, no due date,
        // negative interest. A refusal can therefore have only one cause.
        const char *due, *capital, *interest;
    } refused[] = { { "30/06/2026", "0,00", "5,00" }, { "", "100,00", "5,00" }, { "30/06/2026", "100,00", "-1,00" } };
    for (const auto& r : refused) {
        const int result = drive<TFormDlgDebCredRate>([&] { return TFormDlgDebCredRate::ShowForm(S("INSERIMENTO"), debt); },
            [&](TFormDlgDebCredRate& d) {
                d.EdtDtaScadRata->SetText(S(r.due));
                d.EdtImpQuotaCap->SetText(S(r.capital));
                d.EdtImpQuotaInt->SetText(S(r.interest));
                // A refused Conferma does not close the dialog, so it is the Annulla after it that
                // yields mrCancel.
                EXPECT_FALSE(d.Conferma());
                EXPECT_TRUE(d.Annulla());
            });
        EXPECT_EQ(result, mrCancel) << r.capital;
        // The responder is not cleared between rows, so the count keeps growing and only the last
        // message belongs to this one.
        ASSERT_GE(responder.count(), 1);
        EXPECT_EQ(responder.last().text, S("Dati obbligatori non inseriti o errati."));
        EXPECT_EQ(responder.last().caption, S("Rate Debiti\\Crediti"));
    }
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PIDEBCREDRATE")).toInt(), 0);

    ASSERT_EQ(drive<TFormDlgDebCredRate>([&] { return TFormDlgDebCredRate::ShowForm(S("INSERIMENTO"), debt); },
                  [&](TFormDlgDebCredRate& d) {
                      // Interest starts at zero and is left alone, which shows that zero is
                      // accepted while -1,00 is not.
                      EXPECT_EQ(d.EdtImpQuotaInt->GetText(), S("0,00"));
                      d.EdtDtaScadRata->SetText(S("30/06/2026"));
                      d.EdtImpQuotaCap->SetText(S("500,00"));
                      EXPECT_TRUE(d.Conferma());
                  }),
        mrOk);
    // Amounts are stored in hundredths, so "500,00" becomes 50000. The instalment number 1 was not
    // entered by the test.
    EXPECT_EQ(value(S("SELECT FLRISCPAG || '/' || IMPQUOTACAPIT || '/' || IMPQUOTAINTER || '/' || NUMRATA FROM PIDEBCREDRATE WHERE IDDEBCRED = ?"),
                  { debt }),
        S("N/50000/0/1"));
    // The test never reopens the query, so the new row can only be there because the dialog's run
    // refreshed it.
    ASSERT_EQ(dm->PiDebCredRate->recordCount(), 1) << "the register's grid shows the new instalment";

    // a change: the row locked by the register, shown as read, saved unchanged with "N"
    ASSERT_EQ(immat("fnPIDebCredRateRLkDph", { debt, S("1"), body->sessionText(), stamp("PIDEBCREDRATE", "IDDEBCRED", debt, "NUMRATA = 1"), S("?") })
                  .result,
        1);
    ASSERT_EQ(drive<TFormDlgDebCredRate>([&] { return TFormDlgDebCredRate::ShowForm(S("MODIFICA"), debt); },
                  [&](TFormDlgDebCredRate& d) {
                      EXPECT_FALSE(d.ChkFlRiscPag->isChecked());
                      EXPECT_EQ(d.EdtDtaScadRata->GetText(), S("30/06/2026"));
                      d.EdtImpQuotaInt->SetText(S("7,25"));
                      EXPECT_TRUE(d.Conferma());
                  }),
        mrOk);
    EXPECT_EQ(value(S("SELECT FLRISCPAG || '/' || IMPQUOTAINTER FROM PIDEBCREDRATE WHERE IDDEBCRED = ?"), { debt }), S("N/725"));
    EXPECT_EQ(rowLocks("PIDEBCREDRATE"), 0) << "the update ended the row's lock";

    // The confirmed change ended the previous lock, so the row is locked again with a newly read
    // stamp.
    ASSERT_EQ(immat("fnPIDebCredRateRLkDph", { debt, S("1"), body->sessionText(), stamp("PIDEBCREDRATE", "IDDEBCRED", debt, "NUMRATA = 1"), S("?") })
                  .result,
        1);
    // Proves that a lock exists before the cancel; without this the zero below could also mean it
    // was never taken.
    ASSERT_EQ(rowLocks("PIDEBCREDRATE"), 1);
    EXPECT_EQ(drive<TFormDlgDebCredRate>([&] { return TFormDlgDebCredRate::ShowForm(S("MODIFICA"), debt); },
                  [&](TFormDlgDebCredRate& d) { EXPECT_TRUE(d.Annulla()); }),
        mrCancel);
    EXPECT_EQ(rowLocks("PIDEBCREDRATE"), 0);
    EXPECT_EQ(rowLocks("PIDEBCRED"), 1) << "the record's own lock stays the register's";
}

TEST_F(IntangibleDialogsTest, ADetailRowNeedsQuantityAndAmountAndKeepsAPeriodEndingBeforeItStarts)
{
    // The first three rows each lack one required value. The fourth ends before it starts and is
    // still accepted, and the fifth is an ordinary row, so the accepted ones become PROGRDETT 1
    // and 2.
    const struct {
        int quantity;
        const char *unit, *start, *end;
        int result;
    } cases[] = {
        { 0, "10,00", "01/01/2026", "31/12/2026", mrCancel },
        { 3, "0,00", "01/01/2026", "31/12/2026", mrCancel },
        { 3, "10,00", "", "31/12/2026", mrCancel },
        { 3, "10,00", "31/12/2026", "01/01/2026", mrOk },
        { 4, "12,50", "01/01/2027", "31/12/2027", mrOk },
    };
    for (const auto& c : cases) {
        const int result = drive<TFormDlgTitPartObbDett>([&] { return TFormDlgTitPartObbDett::ShowForm(S("INSERIMENTO"), title); },
            [&](TFormDlgTitPartObbDett& d) {
                d.EdtQuantita->setValue(c.quantity);
                d.EdtImpNomUnit->SetText(S(c.unit));
                d.EdtDtaInizio->SetText(S(c.start));
                d.EdtDtaFine->SetText(S(c.end));
                d.MNote->SetMLText(S("Cedola"));
                // Annulla runs only after a refusal, so the modal result tells which way the case
                // went.
                if (!d.Conferma())
                    d.Annulla();
            });
        EXPECT_EQ(result, c.result) << c.quantity << " " << c.unit << " " << c.start;
    }
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PITITPARTOBBDETT WHERE IDTITPARTOBB = ?"), { title }).toInt(), 2);
    // The dates are stored as typed, in ISO form, and are not swapped into order.
    EXPECT_EQ(value(S("SELECT DTAINI || '>' || DTAFIN FROM PITITPARTOBBDETT WHERE IDTITPARTOBB = ? AND PROGRDETT = 1"), { title }),
        S("2026-12-31>2026-01-01"));
    ASSERT_EQ(dm->PiTitPartObbDett->recordCount(), 2);

    // the second row shown as read and changed under its lock
    ASSERT_TRUE(dm->PiTitPartObbDett->locate(S("PROGRDETT"), 2));
    ASSERT_EQ(immat("fnPITitPartObbDettRLkDph",
                  { title, S("2"), body->sessionText(), stamp("PITITPARTOBBDETT", "IDTITPARTOBB", title, "PROGRDETT = 2"), S("?") })
                  .result,
        1);
    ASSERT_EQ(drive<TFormDlgTitPartObbDett>([&] { return TFormDlgTitPartObbDett::ShowForm(S("MODIFICA"), title); },
                  [&](TFormDlgTitPartObbDett& d) {
                      // These are the values of the fifth case above, read back in the form in
                      // which they were typed.
                      EXPECT_EQ(d.EdtQuantita->value(), 4);
                      EXPECT_EQ(d.EdtImpNomUnit->GetText(), S("12,50"));
                      EXPECT_EQ(d.EdtDtaInizio->GetText(), S("01/01/2027"));
                      d.EdtQuantita->setValue(6);
                      EXPECT_TRUE(d.Conferma());
                  }),
        mrOk);
    EXPECT_EQ(value(S("SELECT QUANTITA FROM PITITPARTOBBDETT WHERE IDTITPARTOBB = ? AND PROGRDETT = 2"), { title }).toInt(), 6);
}

TEST_F(IntangibleDialogsTest, TheNextNumberOfEachKindIsTheHighestOfAnyStatePlusOne)
{
    // The state is set to 'F', unlike the 'I' the records were inserted with, so an answer of 42
    // shows that the search for the highest number does not stop at one state.
    for (const char* table : { "PIDEBCRED", "PITITPARTOBB" })
        exec(S("UPDATE %1 SET PROGRINVENT = 41, CODSTATO = 'F'").arg(S(table)), {});
    EXPECT_EQ(dm->ProssimoProgressivo(TDMImmateriali::KindTitoli), S("42"));
    EXPECT_EQ(dm->ProssimoProgressivo(TDMImmateriali::KindDebCred), S("42"));
    EXPECT_EQ(dm->ProssimoProgressivo(TDMImmateriali::KindBeniDepos), S("1")) << "an empty table";
}

} // namespace
