// The line dialog of both sides on an expense and a revenue voucher held locked as the voucher form
// holds them: the line's checks before any call, its insert and unchanged rewrite, the movement it is
// charged on, the cost centres a chapter offers, and the assessment picker of kind "B".

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/menu/CommandDispatcher.h"
#include "expenditure/data/MovementQueries.h"
#include "movements/tests/MovementHost.h"
#include "petty_cash/FrmDlgAccBEc.h"
#include "petty_cash/FrmDlgDettBEc.h"
#include "petty_cash/PettyCashForms.h"

#include <QLabel>
#include <QPushButton>

using namespace corvan;
using namespace corvan::petty_cash;

namespace {

// Both ids double as expected values: the tests compare them, through QString::number, with what
// the dialogs and tables give back. The movement numbers 71 and 72 differ from them, so an id
// mixed up with a number shows at once.
constexpr qint64 kImp = 9701, kAcc = 9702;

// SetUp builds one cash desk, one reason, one movement and one locked voucher for each side. A
// test then installs a driver, which works the dialog in the user's place and whose return value
// becomes the outcome of ShowForm: 1 for a confirm, 2 for an abandon.
class VoucherLineDialogTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        // The base class goes first because the statements below use its connection, subject and
        // chapters.
        MovementHost::SetUp();
        exec(S("UPDATE CFANAGRCREDDEB SET FLCREDDEB = 'E' WHERE IDCREDDEB = ") + subject);
        // voucher() names these desks again as the texts "9711" and "9712", so the ids must change
        // in both places.
        for (auto [id, app] : { std::pair { 9711, "S" }, { 9712, "E" } })
            insert(S("ECCASSE"), { { S("IDCASSA"), id }, { S("APP"), S(app) }, { S("DESCASSA"), S("Cassa %1").arg(app) }, { S("FLTIPOCASSA"), S("C") } });
        // Each reason belongs to one side only. The refusal test relies on it: 72 exists, but not
        // for an expense.
        for (auto [app, code] : { std::pair { "S", 71 }, { "E", 72 } })
            insert(S("ECCAUSALI"), { { S("APP"), S(app) }, { S("CODCAUSALE"), code }, { S("DESCAUSALE"), S("Causale %1").arg(code) } });
        // Amounts are stored in cents: 100000 here is 1000,00, and the 50000 of the assessment is
        // what the picker tests read back as "500,00".
        movement(S("CFIMPEGNI"), S("IDIMP"), kImp, { { S("NUMIMP"), 71 }, { S("IMPINI"), qint64(100000) }, { S("IDCAPITOLO"), chapterS.toLongLong() } });
        movement(S("CFACCERTAMENTI"), S("IDACC"), kAcc, { { S("NUMACC"), 72 }, { S("IMPINI"), qint64(50000) }, { S("IDCAPITOLO"), chapterE.toLongLong() } });
        // The vouchers come after the desks, since each one names its desk by id.
        spesa = voucher(true);
        entrata = voucher(false);
    }
    void TearDown() override
    {
        // The drivers are static and would outlive the test, while some of them hold references to
        // its local variables. Clearing them keeps a later test from running a stale one.
        TFormDlgDettBEc::SetDriver({});
        TFormDlgAccBEc::SetDriver({});
        MovementHost::TearDown();
    }
    void exec(const QString& sql) { db::RunInTransaction(body->connection(), [&](db::SqlRunner& r) { r.exec(sql); }); }
    // A voucher of the side, locked by this session as the voucher form locks it.
    QString voucher(bool expense)
    {
        QStringList args { expense ? S("9711") : S("9712"), S("2026"), QString(), S("10/03/2026"), subject, S("Buono"), QString() };
        // The arguments go by position, and the expense insertion takes one more empty value than
        // the revenue one, just before the session.
        if (expense)
            args << QString();
        args << body->sessionText() << S("?");
        const db::CallResult r = call(expense ? S("pkEconomatoSpese") : S("pkEconomatoEntrate"), expense ? S("fnECBEcSpesaIns") : S("fnECBEcEntrataIns"), args);
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        // The new id is the last value returned, in the place of the closing "?".
        const QString id = r.values.constLast();
        const QString table = expense ? S("ECBECSPESA") : S("ECBECENTRATA");
        // The lock call takes the row's stamp beside its id, so the stamp is read back from the
        // row just inserted.
        const QString stamp = value(S("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(table, expense ? S("IDBECSPESA") : S("IDBECENTRATA")), { id.toLongLong() });
        const db::CallResult l = call(expense ? S("pkEconomatoSpese") : S("pkEconomatoEntrate"), expense ? S("fnECBEcSpesaRLkDph") : S("fnECBEcEntrataRLkDph"),
            { id, body->sessionText(), stamp, S("S"), S("?") });
        // EXPECT and not ASSERT, because a fatal GoogleTest assertion can only stand in a function
        // returning void.
        EXPECT_EQ(l.result, 1) << l.errDiag.toStdString();
        return id;
    }
    // Opens the dialog on the fixture's voucher of the given side and returns the outcome of
    // ShowForm. An insertion passes an empty line, a change passes the line's number. The action
    // is copied into the driver, which stays installed after this function has returned.
    int run(TFormDlgDettBEc::Side side, const QString& mode, const QString& line, std::function<void(TFormDlgDettBEc&)> act)
    {
        TFormDlgDettBEc::SetDriver([act](TFormDlgDettBEc& d) {
            act(d);
            return d.result();
        });
        const bool expense = side == TFormDlgDettBEc::Side::Spesa;
        return TFormDlgDettBEc::ShowForm(side, mode, expense ? spesa : entrata, line, subject);
    }
    // Counts the whole table of the side, not one voucher, so a test expecting "1" needs the table
    // to hold no other lines.
    QString lines(bool expense)
    {
        return value(S("SELECT COUNT(*) FROM %1").arg(expense ? S("ECDETTBECSPESA") : S("ECDETTBECENTRATA")));
    }

    QString spesa, entrata;
};

TEST_F(VoucherLineDialogTest, ALineNeedsAReasonOfItsSideAndAnAmountAboveZeroBeforeAnyCall)
{
    const struct {
        const char* what;
        const char* reason;
        const char* amount;
        bool saved;
    } cases[] = {
        { "zero", "71", "0,00", false },
        { "negative", "71", "-5,00", false },
        { "a reason of the other side", "72", "5,00", false },
        { "an unknown reason", "99", "5,00", false },
        { "a valid line", "71", "12,50", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that the count of one below means one message from this case
        // and none left from an earlier one.
        boxes.clear();
        const int r = run(TFormDlgDettBEc::Side::Spesa, S("INSERIMENTO"), QString(), [&](TFormDlgDettBEc& d) {
            EXPECT_EQ(d.EdtImpDettBEc->GetText(), S("0,00")) << "an insertion starts at zero";
            d.EdtCodCausale->SetText(S(c.reason));
            d.EdtImpDettBEc->SetText(S(c.amount));
            // The movement is set in every case, which leaves the reason or the amount as the only
            // cause of a refusal.
            d.SetMovement(QString::number(kImp));
            // click() runs the confirm before it returns, so the driver reads a settled result
            // straight afterwards.
            d.BtnConferma->click();
        });
        EXPECT_EQ(r == 1, c.saved);
        if (!c.saved) {
            // Fatal, because last() on an empty list is not allowed.
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, S("Dati non Inseriti correttamente"));
        }
    }
    EXPECT_EQ(lines(true), S("1")) << "only the valid line was written";
    EXPECT_EQ(value(S("SELECT IDIMP FROM ECDETTBECSPESA")), QString::number(kImp));
    // The 12,50 typed in the dialog is stored as 1250 cents.
    EXPECT_EQ(value(S("SELECT IMPORTO FROM ECDETTBECSPESA")), S("1250"));
}

TEST_F(VoucherLineDialogTest, AChangedLineShowsWhatItHoldsAndAConfirmWithoutChangesWritesItBack)
{
    // The line is written through the package and not the dialog, so the change starts from a row
    // whose values are known.
    ASSERT_EQ(call(S("pkEconomatoEntrate"), S("fnECDettBEcEntrataIns"),
                  { entrata, S("Diritti"), S("30,00"), S("72"), QString::number(kAcc), QString(), QString(), body->sessionText(), S("?") })
                  .result,
        1);
    // The four columns are joined into one text, so a single comparison after the confirm catches
    // a change in any of them.
    const QString before = value(S("SELECT IMPORTO || '|' || CODCAUSALE || '|' || IDACC || '|' || OGGETTO FROM ECDETTBECENTRATA"));
    const int r = run(TFormDlgDettBEc::Side::Entrata, S("MODIFICA"), S("1"), [&](TFormDlgDettBEc& d) {
        EXPECT_EQ(d.EdtCodCausale->GetText(), S("72"));
        EXPECT_EQ(d.EdtImpDettBEc->GetAmount(), Amount::fromCents(3000));
        EXPECT_EQ(d.Movement(), QString::number(kAcc));
        // This 72 is the number of the assessment. The 72 checked above is the reason's code, and
        // the two are equal only by the fixture's choice.
        EXPECT_EQ(d.LblNumMov->text(), S("72"));
        d.BtnConferma->click();
    });
    EXPECT_EQ(r, 1) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_EQ(value(S("SELECT IMPORTO || '|' || CODCAUSALE || '|' || IDACC || '|' || OGGETTO FROM ECDETTBECENTRATA")), before);
    // the line counts in its assessment's vouchers
    const db::CallResult tot = call(S("pkGestEntrateAcc"), S("fnCFAccertamentiTot"),
        { QString::number(kAcc), S("?"), S("?"), S("?"), S("?"), S("?"), S("?"), S("?") });
    // Exactly the amount of the one line: writing it back has not counted it twice.
    EXPECT_EQ(tot.values.at(2), S("30,00"));
}

TEST_F(VoucherLineDialogTest, AChapterWithItsOwnCentresOffersOnlyThose)
{
    const QString all = value(S("SELECT COUNT(DISTINCT CODCDC) FROM VWFRMCFCENTRIDICOSTORICDES"));
    // a centre of its own: "0" is the one still to be split, which gives a chapter no centres
    const QString own = value(S("SELECT MIN(CODCDC) FROM CFCENTRIDICOSTORICAVO WHERE CODCDC NOT IN ('0', '0000')"));
    // MIN over no rows gives null, and without a centre the second half of the test would prove
    // nothing.
    ASSERT_FALSE(own.isEmpty());
    // chapterS is the chapter of the commitment kImp, so this leaves that movement's chapter
    // without centres for the first run.
    exec(S("DELETE FROM CFPEGPERCDC WHERE IDCAPITOLO = ") + chapterS);
    run(TFormDlgDettBEc::Side::Spesa, S("INSERIMENTO"), QString(), [&](TFormDlgDettBEc& d) {
        d.SetMovement(QString::number(kImp));
        EXPECT_EQ(QString::number(economato->VWFRMCFCENTRIDICOSTORICDES->recordCount()), all) << "a chapter without centres offers them all";
        EXPECT_TRUE(d.EdtLkCdc->isEnabled());
    });
    insert(S("CFPEGPERCDC"), { { S("IDCAPITOLO"), chapterS.toLongLong() }, { S("CODCDC"), own } });
    run(TFormDlgDettBEc::Side::Spesa, S("INSERIMENTO"), QString(), [&](TFormDlgDettBEc& d) {
        d.SetMovement(QString::number(kImp));
        TCVOraQuery* centres = economato->VWFRMCFCENTRIDICOSTORICDES;
        // A failed ASSERT leaves only this callback; run() still goes on to return the dialog's
        // result.
        ASSERT_EQ(centres->recordCount(), 1);
        EXPECT_EQ(centres->fieldByName(S("CODCDC"))->asString(), own);
        EXPECT_EQ(centres->fieldByName(S("DESCDC"))->displayLabel(), S("Descr. C.C.R.")) << "the look-up's headings in words";
        EXPECT_FALSE(centres->fieldByName(S("TMSLOCK"))->visible());
        d.SetMovement(QString());
        EXPECT_FALSE(d.EdtLkCdc->isEnabled()) << "no movement, no centre";
    });
}

TEST_F(VoucherLineDialogTest, TheAssessmentPickerNarrowsByBoundValuesAndPutsTheListBack)
{
    TCVOraTable* list = economato->VWFRMCFACC;
    // Stands for a filter the caller had set before. It must be found unchanged after an abandon
    // and after a confirm alike.
    list->setFilterSql(S("ESER >= 2000"));
    ChosenAssessment chosen;
    // A marker value, so that even an emptied field would show that the abandoned picker had
    // written to it.
    chosen.idAcc = S("untouched");
    TFormDlgAccBEc::SetDriver([](TFormDlgAccBEc& p) {
        p.EdtNumAcc->SetText(S("72"));
        p.EdtEserAcc->SetText(S("2026"));
        EXPECT_EQ(p.Assessments()->recordCount(), 1);
        p.BtnAnnulla->click();
        return p.result();
    });
    EXPECT_EQ(TFormDlgAccBEc::ShowForm(chosen, S("B")), 2);
    EXPECT_EQ(chosen.idAcc, S("untouched")) << "abandoned: nothing given back";
    EXPECT_EQ(list->filterSql(), S("ESER >= 2000"));
    TFormDlgAccBEc::SetDriver([](TFormDlgAccBEc& p) {
        p.EdtNumAcc->SetText(S("72"));
        p.BtnConferma->click();
        return p.result();
    });
    ASSERT_EQ(TFormDlgAccBEc::ShowForm(chosen, S("B")), 1);
    EXPECT_EQ(chosen.idAcc, QString::number(kAcc));
    EXPECT_EQ(chosen.numAcc, S("72"));
    EXPECT_EQ(chosen.impIni, S("500,00"));
    EXPECT_EQ(list->filterSql(), S("ESER >= 2000"));
}

} // namespace

namespace {

TEST_F(VoucherLineDialogTest, TheRevenueFormsChangeOfAssessmentChoosesAmongTheAssessmentsStanding)
{
    // kind "R" reads the assessment list itself (no petty-cash module needed), the annulled ones left out
    movement(S("CFACCERTAMENTI"), S("IDACC"), 9703, { { S("NUMACC"), 73 }, { S("IMPINI"), qint64(1000) }, { S("DTAANN"), S("2026-02-01") } });
    QString id = S("untouched");
    // Starts at -1, so that the 0 expected below can only come from a driver that has really run.
    int offered = -1;
    TFormDlgAccBEc::SetDriver([&](TFormDlgAccBEc& p) {
        p.EdtEserAcc->SetText(S("2026"));
        p.EdtNumAcc->SetText(S("73"));
        offered = p.Assessments()->recordCount();
        p.BtnLookUp->click(); // "Nuova Ricerca": every assessment again
        p.EdtNumAcc->SetText(S("72"));
        p.BtnConferma->click();
        return p.result();
    });
    ASSERT_EQ(TFormDlgAccBEc::ShowForm(id, S("R")), 1);
    EXPECT_EQ(offered, 0) << "an annulled assessment is not offered";
    EXPECT_EQ(id, QString::number(kAcc));
}

} // namespace

namespace {

// The picker as the receipts form opens it, by name over a list of its own: the list unfiltered while
// it is open, the chosen assessment's values after the list and the kind, the filter given back with
// the list on that row; abandoned, nothing given back.
TEST_F(VoucherLineDialogTest, TheAssessmentPickerOpensByNameOverTheListItIsGiven)
{
    // The dialogs must be registered before CallDialog can find one by its name.
    RegisterPettyCashDialogs();
    QObject owner;
    TCVOraQuery* list = expenditure::AddMovementQuery(&owner, &session, S("CfAccertamenti"), S("SELECT * FROM VWFRMCFACC"), nullptr);
    // The assessment of the fixture is of 2026, so this filter hides it and the picker can reach
    // it only with the filter lifted.
    list->setFilterSql(S("ESER = 1999"));
    int offered = -1;
    TFormDlgAccBEc::SetDriver([&](TFormDlgAccBEc& p) {
        offered = p.Assessments()->recordCount();
        p.BtnAnnulla->click();
        return p.result();
    });
    // The list carries values both ways: the query and the kind go in at 0 and 1, and the chosen
    // values come back from 2 onwards.
    QVariantList io{QVariant::fromValue<QObject*>(list), S("Q")};
    EXPECT_EQ(CommandDispatcher::instance().CallDialog(S("TFormDlgAccBEc.ShowForm"), io), 2);
    EXPECT_GT(offered, 0) << "the filter is lifted while the picker is open";
    // value() gives an empty QVariant past the end, so this holds whether or not the call
    // lengthened the list.
    EXPECT_TRUE(io.value(2).toString().isEmpty()) << "abandoned: nothing given back";
    TFormDlgAccBEc::SetDriver([](TFormDlgAccBEc& p) {
        EXPECT_TRUE(p.Assessments()->locate(S("IDACC"), kAcc));
        p.BtnConferma->click();
        return p.result();
    });
    // Built afresh, so that the size checked below counts only what this call adds: two values in
    // and nine out make 11.
    io = {QVariant::fromValue<QObject*>(list), S("Q")};
    ASSERT_EQ(CommandDispatcher::instance().CallDialog(S("TFormDlgAccBEc.ShowForm"), io), 1);
    ASSERT_EQ(io.size(), 11);
    EXPECT_EQ(io.value(2).toString(), QString::number(kAcc));
    EXPECT_EQ(io.value(3).toString(), S("72"));
    EXPECT_EQ(io.value(4).toString(), chapterE);
    EXPECT_EQ(io.value(8).toString(), S("500,00"));
    EXPECT_EQ(list->filterSql(), S("ESER = 1999"));
    // by IDACC alone, as the revenue form's change of assessment opens it
    TFormDlgAccBEc::SetDriver([](TFormDlgAccBEc& p) {
        EXPECT_TRUE(p.Assessments()->locate(S("IDACC"), kAcc));
        p.BtnConferma->click();
        return p.result();
    });
    // With no query at 0, the chosen id comes back in that same place instead of after the kind.
    io = {QString(), S("R")};
    ASSERT_EQ(CommandDispatcher::instance().CallDialog(S("TFormDlgAccBEc.ShowForm"), io), 1);
    EXPECT_EQ(io.value(0).toString(), QString::number(kAcc));
}

} // namespace
