// The availability summary of a chapter on a small body: the pages each kind offers, the outputs in
// their places, the two sums (a liquidation's availability is its current allocation), the revenue
// captions, and a failed position that leaves the initial texts.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVLabel.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/creditors/CreditorsDatabase.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmCastellettoCap.h"
#include "movements/tests/MovementHost.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QToolBox>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::movements;
using Form = TFormCastellettoCap;

namespace {

// Checks the availability window of a budget chapter against rows written straight into the test
// body's database. The fixture seeds three chapters with equal allocations and movements of known
// amounts. A test adds the rows it needs, calls Fill on a form with chapter, commitment, cash box,
// amount, year and kind, and then reads the widgets. Seeded amounts are integer cents while
// expected ones are texts with a decimal comma, so 115000 reads back as 1150,00. Rows must be in
// place before Fill, and diagnostics are read from the recorded message boxes.
QString L(const char* s) { return QString::fromUtf8(s); }

// The destination and commitment tests write these chapter ids as literals in their SQL (9400001,
// 9400002, 9400003), so a change here must be carried there too.
constexpr qint64 Commitments = 9400001; // commitments on it
constexpr qint64 Orders = 9400002;      // a commitment liquidated and ordered
constexpr qint64 Revenue = 9400003;     // assessments and collection orders

// Rows made by movement() get the id 9400100 + n, so n = 4 is commitment 9400104, while
// liquidations carry bare ids from 9 up. Tests name these ids literally, so renumbering a seed
// breaks the links made to it.
class ChapterSummaryTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        // The host's set-up comes first because the inserts below need the body's connection.
        MovementHost::SetUp();
        // The last code, CODVOCE, is what the LVE label is expected to show: 011 on the revenue
        // side and 120 on the expenditure side.
        exec(L("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODRIS, CODVOCE) VALUES ('E9401', 'E', '3', '05', '0510', '011')"));
        exec(L("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODSER, CODINT, CODVOCE) VALUES ('S9401', 'S', '1', '01', '02', '03', '120')"));
        // The descriptions match the chapters by side, number and article; the expected headings
        // are built from them, such as "1040/2 - Spese per il personale".
        exec(L("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES ('S', 1040, 2, 'S00001040002', 'Spese per il personale')"));
        exec(L("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES ('E', 210, 1, 'E00000210001', 'Proventi')"));
        // allocation 1000, increases 200, decreases 50 on every chapter
        for (auto [id, app, cap, art, ueb] : { std::tuple { Commitments, "S", 1040, 2, "S9401" }, { Orders, "S", 1040, 2, "S9401" },
                 { Revenue, "E", 210, 1, "E9401" } })
            db::SqlRunner(body->connection())
                .exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, STANZINI, VARAUM, VARDIM, IMPCASSA, UEB118) "
                        "VALUES (?, 2026, ?, ?, ?, ?, 100000, 20000, 5000, 77700, NULL)"),
                    { id, L(app), cap, art, L(ueb) });
        // 1300 in each total, and a cancelled movement that never counts
        movement("CFIMPEGNI", "IDIMP", 1, Commitments, 100000, false);
        movement("CFIMPEGNI", "IDIMP", 2, Commitments, 30000, false);
        // If the cancelled row were counted, the commitments would come to 2299,00 instead of
        // 1300,00.
        movement("CFIMPEGNI", "IDIMP", 3, Commitments, 99900, true);
        // This commitment is there to carry the liquidations. Its 5000,00 differs from the 1300,00
        // expected for liquidations and orders, so a total taken from the wrong table shows up.
        movement("CFIMPEGNI", "IDIMP", 4, Orders, 500000, false);
        movement("CFACCERTAMENTI", "IDACC", 5, Revenue, 130000, false);
        movement("CFACCERTAMENTI", "IDACC", 6, Revenue, 500, true);
        movement("CFREVERSALI", "IDREV", 7, Revenue, 130000, false);
        movement("CFMANDATI", "IDMAND", 8, Orders, 130000, false);
        // 9400104 is the commitment made above with n = 4. A liquidation row has no chapter of its
        // own here and reaches the Orders chapter through that commitment.
        exec(L("INSERT INTO CFLIQUIDAZIONI (IDLIQ, ESER, IDIMP, IMPINI) VALUES (9, 2026, 9400104, 100000)"));
        exec(L("INSERT INTO CFLIQUIDAZIONI (IDLIQ, ESER, IDIMP, IMPINI) VALUES (10, 2026, 9400104, 30000)"));
        // Annulled by its date: counting it would give 1350,00 instead of 1300,00.
        exec(L("INSERT INTO CFLIQUIDAZIONI (IDLIQ, ESER, IDIMP, IMPINI, DTAANN) VALUES (11, 2026, 9400104, 5000, '2026-03-01')"));
    }
    void TearDown() override
    {
        // The driver is static and may hold a lambda that captures a test's locals by reference,
        // so it must not outlive the test.
        Form::SetDriver({});
        MovementHost::TearDown();
    }
    void exec(const QString& sql) { db::SqlRunner(body->connection()).exec(sql); }
    // Inserts one movement of the given chapter, in cents. Table and key names go in through arg()
    // because SQL identifiers cannot be bound, while the values are bound. A null QVariant leaves
    // DTAANN empty, which is what makes the movement a standing one.
    void movement(const char* table, const char* key, int n, qint64 chapter, qint64 cents, bool cancelled)
    {
        db::SqlRunner(body->connection())
            .exec(L("INSERT INTO %1 (%2, ESER, IDCAPITOLO, IMPINI, DTAANN) VALUES (?, 2026, ?, ?, ?)").arg(L(table), L(key)),
                { 9400100 + n, chapter, cents, cancelled ? QVariant(L("2026-02-01")) : QVariant() });
    }
    // Reads a widget by its object name. EXPECT_NE does not stop the function, so the null checks
    // keep a missing widget from crashing the test and give an empty text instead. The branch is
    // resolved at compile time because the currency edit is read with GetText() and the label with
    // text().
    template <typename W>
    QString text(Form& f, const char* name)
    {
        W* w = f.findChild<W*>(L(name));
        EXPECT_NE(w, nullptr) << name;
        if constexpr (std::is_same_v<W, controls::TCVCurrencyEdit>)
            return w ? w->GetText() : QString();
        else
            return w ? w->text() : QString();
    }
    // Keeps the order in which the form offers its pages, so comparing the list checks the
    // sequence as well as the set.
    QStringList pages(Form& f)
    {
        QStringList names;
        for (QWidget* p : f.OfferedPages())
            names << p->objectName();
        return names;
    }

};

TEST_F(ChapterSummaryTest, EachKindShowsItsTotalAndTheTwoSums)
{
    struct Case {
        quint8 kind;
        qint64 chapter;
        const char* total;
        const char* available;
    };
    // The current allocation is 1000,00 + 200,00 - 50,00 = 1150,00 for all three chapters. Less a
    // total of 1300,00 it gives -150,00, so the cases also show that a negative availability is
    // displayed as it is and not cut to zero.
    const Case cases[] = {
        { Form::Accertamento, Revenue, "1300,00", "-150,00" },
        { Form::Reversale, Revenue, "1300,00", "-150,00" },
        { Form::Impegno, Commitments, "1300,00", "-150,00" },
        // the liquidation's availability is the current allocation: its total is not subtracted
        { Form::Liquidazione, Orders, "1300,00", "1150,00" },
        { Form::Mandato, Orders, "1300,00", "-150,00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        Form f;
        // The trailing space is deliberate: a chapter id padded this way must still be found.
        f.Fill(QString::number(c.chapter) + L(" "), QString(), QString(), QString(), QString(), c.kind);
        // last() is reached only when a box exists, so the failure message can be built even with
        // an empty list.
        EXPECT_EQ(boxes.count(), 0) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        EXPECT_EQ(text<controls::TCVCurrencyEdit>(f, "EdtStanziato"), L("1000,00"));
        EXPECT_EQ(text<controls::TCVCurrencyEdit>(f, "EdtVarAum"), L("200,00"));
        EXPECT_EQ(text<controls::TCVCurrencyEdit>(f, "EdtVarDim"), L("50,00"));
        EXPECT_EQ(text<controls::TCVCurrencyEdit>(f, "EdtStanzAtt"), L("1150,00"));
        EXPECT_EQ(text<controls::TCVCurrencyEdit>(f, "EdtTot"), L(c.total));
        EXPECT_EQ(text<controls::TCVCurrencyEdit>(f, "EdtDis"), L(c.available));
        // The cash figure comes from IMPCASSA, seeded as 77700 cents, and is independent of the
        // two sums.
        EXPECT_EQ(text<controls::TCVCurrencyEdit>(f, "EdtAssestCassa"), L("777,00"));
        EXPECT_EQ(f.ActivePage(), f.ClCap);
    }
}

TEST_F(ChapterSummaryTest, PagesAndCaptionsFollowTheSide)
{
    struct Case {
        quint8 kind;
        qint64 chapter;
        QStringList pages;
        const char *fnz, *ser, *ve, *heading;
        bool intervention;
    };
    // The two revenue kinds expect the destinations page ClDest and the expenditure kinds do not.
    // The heading joins chapter and article with a slash, then the description.
    const Case cases[] = {
        { Form::Accertamento, Revenue, { L("ClUEB"), L("UEB118E"), L("ClCap"), L("ClDest") }, "Categoria   :", "Risorsa       :", "011",
            "210/1 - Proventi", false },
        { Form::Reversale, Revenue, { L("ClUEB"), L("UEB118E"), L("ClCap"), L("ClDest") }, "Categoria   :", "Risorsa       :", "011",
            "210/1 - Proventi", false },
        { Form::Impegno, Commitments, { L("ClUEB"), L("UEB118S"), L("ClCap") }, "Funzione    :", "Servizio      :", "120",
            "1040/2 - Spese per il personale", true },
        { Form::Mandato, Orders, { L("ClUEB"), L("UEB118S"), L("ClCap") }, "Funzione    :", "Servizio      :", "120",
            "1040/2 - Spese per il personale", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        Form f;
        f.Fill(QString::number(c.chapter), QString(), QString(), QString(), QString(), c.kind);
        EXPECT_EQ(pages(f), c.pages);
        EXPECT_EQ(text<controls::TCVLabel>(f, "LblFnz"), L(c.fnz));
        EXPECT_EQ(text<controls::TCVLabel>(f, "LblSer"), L(c.ser));
        EXPECT_EQ(f.LVE->text(), L(c.ve));
        EXPECT_EQ(f.LblDesCap->text(), L(c.heading));
        // The form is never shown here, so isVisible() would be false for any widget.
        // isVisibleTo() asks whether the label would appear if its page did.
        EXPECT_EQ(f.LInt->isVisibleTo(f.ClUEB), c.intervention);
    }
    Form revenue;
    revenue.Fill(QString::number(Revenue), QString(), QString(), QString(), QString(), Form::Accertamento);
    EXPECT_EQ(revenue.LblTot->text(), L("Tot. già accertato -----------------------"));
    EXPECT_EQ(revenue.LblDis->text(), L("Disp. da accertare ---------"));
}

TEST_F(ChapterSummaryTest, AFailedPositionShowsItsDiagnosticAndKeepsTheInitialTexts)
{
    // a revenue chapter asked as a commitment's
    Form f;
    // The id exists, but its row has APP 'E', while the commitment kind calls for an expenditure
    // chapter.
    f.Fill(QString::number(Revenue), QString(), QString(), QString(), QString(), Form::Impegno);
    ASSERT_GE(boxes.count(), 1);
    // The first box is the one checked, since the count above allows others to follow it.
    EXPECT_EQ(boxes.boxes().first().text, L("Il capitolo non è di spesa."));
    EXPECT_EQ(f.LUEB->text(), L("cod UEB"));
    EXPECT_EQ(f.LTIT->text(), L("--------"));
    EXPECT_EQ(f.EdtStanzAtt->GetText(), L("0,00"));
    EXPECT_EQ(f.EdtDis->GetText(), L("0,00"));
    // The failure does not withdraw the pages: the three of an expenditure kind are still offered,
    // with their initial texts.
    EXPECT_EQ(f.OfferedPages().size(), 3);
}

TEST_F(ChapterSummaryTest, ShowFormRunsTheFilledWindow)
{
    QString seen;
    // The driver gets the form already filled, and the value it returns becomes the result of
    // ShowForm. The total is copied out because the form is not available to the test after the
    // call.
    Form::SetDriver([&](Form& f) {
        seen = f.EdtTot->GetText();
        return 2;
    });
    EXPECT_EQ(Form::ShowForm(QString::number(Commitments), QString(), QString(), QString(), QString(), Form::Impegno), 2);
    EXPECT_EQ(seen, L("1300,00"));
}

} // namespace

namespace {

// ClCassa is the active page although it comes last in the offered list. Chapter pages appear when
// a chapter is given, and ClImp is added when a commitment is given too.
TEST_F(ChapterSummaryTest, APettyCashVoucherOffersTheCashPageFirst)
{
    struct Case {
        const char* name;
        QString chapter, commitment;
        QStringList pages;
    };
    const Case cases[] = {
        { "the cash box's button", QString(), QString(), { L("ClCassa") } },
        { "a voucher detail without commitment", QString::number(Commitments), QString(),
            { L("ClUEB"), L("UEB118S"), L("ClCap"), L("ClCassa") } },
        { "a voucher detail with its commitment", QString::number(Commitments), L("9400101"),
            { L("ClUEB"), L("UEB118S"), L("ClCap"), L("ClImp"), L("ClCassa") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form f;
        f.Fill(c.chapter, c.commitment, L("1"), L("1000,00"), L("2026"), Form::Buono);
        EXPECT_EQ(pages(f), c.pages);
        EXPECT_EQ(f.ActivePage(), f.ClCassa);
        EXPECT_EQ(f.windowTitle(), L("Castelletto"));
        // Without a chapter there is no allocation to compare, so these checks are skipped for the
        // first case. For a voucher the description stands alone, without the "1040/2 - " prefix
        // seen for commitments and orders.
        if (!c.chapter.isEmpty()) {
            EXPECT_EQ(f.EdtStanzAtt->GetText(), L("1150,00"));
            EXPECT_EQ(f.EdtDis->GetText(), L("-150,00"));
            EXPECT_EQ(f.LblDesCap->text(), L("Spese per il personale"));
        }
    }
}

TEST_F(ChapterSummaryTest, TheCashPageShowsTheBoxsPositionInTheYear)
{
    exec(L("INSERT INTO ECCASSE (IDCASSA, DESCASSA) VALUES (9401, 'Economato')"));
    exec(L("INSERT INTO ECPRELMAND (IDPRELMAND, APP, IMPPREL) VALUES (9401, 'S', 50000)"));
    // Withdrawal, assignment to the box and year must all be linked: the box and year passed to
    // Fill are those of this row.
    exec(L("INSERT INTO ECPRELMANDCAS (IDPRELMAND, IDCASSA, ESER, IMPASS) VALUES (9401, 9401, 2026, 50000)"));
    exec(L("INSERT INTO ECBECSPESA (IDBECSPESA, IDCASSA, ESER) VALUES (9401, 9401, 2026)"));
    exec(L("INSERT INTO ECDETTBECSPESA (IDBECSPESA, NUMDETTBEC, IMPORTO) VALUES (9401, 1, 12000)"));
    Form f;
    f.Fill(QString(), QString(), L("9401"), QString(), L("2026"), Form::Buono);
    EXPECT_EQ(boxes.count(), 0) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    const QStringList shown { f.EdtImpPrelCassa->GetText(), f.EdtImpReint->GetText(), f.EdtImpNonReint->GetText(),
        f.EdtImpDispCassa->GetText() };
    // Withdrawn 500,00, reimbursed 0,00, not yet reimbursed 120,00 from the single voucher detail,
    // and so 500,00 - 120,00 = 380,00 available.
    EXPECT_EQ(shown, (QStringList { L("500,00"), L("0,00"), L("120,00"), L("380,00") }));
}

TEST_F(ChapterSummaryTest, TheCommitmentPageShowsWhatItsDetailsVouchersAndOrdersMakeOfIt)
{
    // a commitment of 1200,00 with details of 600,00 (raised by 50,00) and 400,00; a voucher of 120,00
    // charged on it; 300,00 liquidated, of which 200,00 ordered; an annulled order of 50,00 that never counts
    exec(L("UPDATE CFIMPEGNI SET IMPINI = 120000 WHERE IDIMP = 9400101"));
    exec(L("INSERT INTO CFTIPIVAR (IDTIPOVAR, DESTIPOVAR, FLTIPOVAR) VALUES (9401, 'Aumento', 'A')"));
    exec(L("INSERT INTO CFDETTIMPEGNI (IDIMP, NUMDETTIMP, IMPINI) VALUES (9400101, 1, 60000), (9400101, 2, 40000)"));
    // The increase is recorded on detail 1 through a variation of type 9401, flagged 'A'. It
    // raises both the commitment's total and the detail's share of it, so it cancels out in the
    // free amount.
    exec(L("INSERT INTO CFSTORNIIMP (IDIMP, NUMDETTIMP, NUMSTORNOIMP, IDTIPOVAR, IMPVAR) VALUES (9400101, 1, 1, 9401, 5000)"));
    exec(L("INSERT INTO ECCASSE (IDCASSA, DESCASSA) VALUES (9402, 'Economato')"));
    exec(L("INSERT INTO ECBECSPESA (IDBECSPESA, IDCASSA, ESER) VALUES (9402, 9402, 2026)"));
    exec(L("INSERT INTO ECDETTBECSPESA (IDBECSPESA, NUMDETTBEC, IMPORTO, IDIMP) VALUES (9402, 1, 12000, 9400101)"));
    exec(L("INSERT INTO CFLIQUIDAZIONI (IDLIQ, ESER, IDIMP, IMPINI) VALUES (12, 2026, 9400101, 30000)"));
    exec(L("INSERT INTO CFDETTLIQUIDAZIONI (IDLIQ, NUMDETTLIQ, IDIMP, NUMDETTIMP, IMPINI) VALUES (12, 1, 9400101, 1, 30000)"));
    exec(L("INSERT INTO CFMANDATI (IDMAND, ESER, IDCAPITOLO, IMPINI) VALUES (13, 2026, 9400001, 20000)"));
    exec(L("INSERT INTO CFMANDATI (IDMAND, ESER, IDCAPITOLO, IMPINI, DTAANN) VALUES (14, 2026, 9400001, 5000, '2026-04-01')"));
    // Both order details point to the same liquidation detail. The second belongs to annulled
    // order 14; if it counted, the ordered amount would be 250,00 and the rest 50,00.
    exec(L("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDLIQ, NUMDETTLIQ, IDIMP, NUMDETTIMP, IMPINI) VALUES "
           "(13, 1, 12, 1, 9400101, 1, 20000), (14, 1, 12, 1, 9400101, 1, 5000)"));
    Form f;
    f.Fill(QString::number(Commitments), L("9400101"), L("9402"), L("1200,00"), L("2026"), Form::Buono);
    EXPECT_EQ(boxes.count(), 0) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    const QStringList shown { f.LImpIniImp->GetText(), f.LTotImpImp->GetText(), f.LTotBec->GetText(), f.LTotImpStorni->GetText(),
        f.LTotImpDis->GetText(), f.LTotImpEm->GetText(), f.LTotImpDaEm->GetText() };
    // committed 1200,00 + 50,00; free: 1200,00 + 50,00 - 1050,00 (the details) - 120,00
    EXPECT_EQ(shown, (QStringList { L("1200,00"), L("1250,00"), L("120,00"), L("50,00"), L("80,00"), L("200,00"), L("100,00") }));

    // an annulled commitment has nothing to show: its diagnostic, the page left as it was
    exec(L("UPDATE CFIMPEGNI SET DTAANN = '2026-05-01' WHERE IDIMP = 9400101"));
    // A new form is needed: the first one already holds figures, and the check is that the initial
    // 0,00 remains.
    Form annulled;
    annulled.Fill(QString::number(Commitments), L("9400101"), L("9402"), L("1000,00"), L("2026"), Form::Buono);
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.boxes().first().text, L("L'impegno 9400101 non esiste o è annullato."));
    EXPECT_EQ(annulled.LTotImpImp->GetText(), L("0,00"));
}

TEST_F(ChapterSummaryTest, ARevenueChapterAddsUpItsDestinationsOfUse)
{
    // the revenue chapter finances both expenditure chapters; 300,00 of its assessment destined and all of it collected
    exec(L("INSERT INTO CFDESTINAZIONI (IDDEST, DESDEST) VALUES (9400901, 'Opere pubbliche')"));
    exec(L("INSERT INTO CFDESTUSO (IDDESTUSO, IDCAPITOLOE, IDCAPITOLOS, IDDEST, IMPDEST) VALUES (9400911, 9400003, 9400001, 9400901, 50000)"));
    exec(L("INSERT INTO CFDESTUSO (IDDESTUSO, IDCAPITOLOE, IDCAPITOLOS, IDDEST, IMPDEST) VALUES (9400912, 9400003, 9400002, 9400901, 20000)"));
    // The assessment is of 1300,00, of which 300,00 is destined, and the collection order linked
    // to it next is of 1300,00 as well. The expected collected figure is the destined 300,00, not
    // the order's full amount.
    exec(L("UPDATE CFACCERTAMENTI SET IMPDEST = 30000 WHERE IDACC = 9400105"));
    exec(L("UPDATE CFREVERSALI SET IDACC = 9400105 WHERE IDREV = 9400107"));
    exec(L("UPDATE CFIMPEGNI SET IDDESTUSO = 9400911 WHERE IDIMP = 9400101"));
    // The order is seeded on the Orders chapter and comes into the sums through its commitment,
    // which carries the destination 9400911. Its whole 1300,00 is expected, although the
    // commitment is 1000,00.
    exec(L("UPDATE CFMANDATI SET IDIMP = 9400101 WHERE IDMAND = 9400108"));
    for (quint8 kind : { Form::Accertamento, Form::Reversale }) {
        SCOPED_TRACE(int(kind));
        Form f;
        f.Fill(QString::number(Revenue), QString(), QString(), QString(), QString(), kind);
        EXPECT_EQ(boxes.count(), 0) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        const QStringList shown { f.LTotCapVinc->GetText(), f.LTotAccVinc->GetText(), f.LTotRevVinc->GetText(), f.LTotImpVinc->GetText(),
            f.LTotManVinc->GetText() };
        // In order: destined 500,00 + 200,00 = 700,00, assessed 300,00, collected 300,00,
        // committed 1000,00 and ordered 1300,00. Both revenue kinds must give the same figures.
        EXPECT_EQ(shown, (QStringList { L("700,00"), L("300,00"), L("300,00"), L("1000,00"), L("1300,00") }));
    }
}

} // namespace
