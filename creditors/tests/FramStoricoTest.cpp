/*
 * Checks the creditor history page TFramStorico and the order detail dialog TFormDlgDettOrdinativo
 * against a small set of rows whose totals are known. The fixture writes a chain from commitment
 * to liquidation, orders and invoices, joined by their keys; a test sets the criteria, enters the
 * page with a creditor and reads datasets, footers and visible tabs. Amounts are stored in cents
 * and compared as formatted text. The function that opens exported files is shared by the whole
 * program, so the fixture replaces it for the length of a test and then puts it back.
 */
#include "creditors/FramStorico.h"

#include "FrmDlgTipiPagFixture.h"
#include "values/Amount.h"
#include "values/Formats.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/table/DataSetHelpers.h"
#include "creditors/FrmDettOrdinativo.h"
#include "database/engine/Entity.h"
#include "database/petty_cash/PettyCashDatabase.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace corvan;
using namespace corvan::creditors;
using namespace corvan::creditors::testing;

namespace {

// Gives the text a footer should show for an amount in cents: Euro(20000) is 200 euro in the
// program's currency format.
QString Euro(qint64 cents) { return FormatCurrency(Amount::fromCents(cents)); }

// One creditor with a commitment of 2024, a liquidation, two payment orders (the second annulled) and
// a purchase invoice with a credit note, part of it paid by the order still in force.
class FramStoricoTest : public PaymentFormsTest {
protected:
    // the history's voucher pages read the petty-cash views: registered before the body is copied
    static void SetUpTestSuite() { db::RegisterPettyCashDatabase(); }
    // Parents are written before the rows that refer to them, so a key exists by the time it is
    // used. The page is built last, over finished data.
    void SetUp() override {
        PaymentFormsTest::SetUp();
        creditor = insertCompany(QStringLiteral("Edilizia Alpina Srl"), QStringLiteral("01234567897"));
        const qint64 id = creditor.toLongLong();
        db::RunInTransaction(conn, [&](db::SqlRunner& sql) {
            // The name must be that of a registered table, because the result of the lookup is
            // dereferenced at once.
            auto insert = [&](const char* table, const QVariantHash& v) { db::InsertRow(sql, *db::FindTable(QString::fromLatin1(table)), v); };
            insert("CFANAGRAFICACAPITOLI", {{"APP", "S"}, {"CAP", 1010}, {"ART", 1}, {"ID", "S00001010001"}, {"DESANAGRCAP", "LAVORI"}});
            insert("CFCAPITOLIPEG", {{"IDCAPITOLO", 1}, {"ESER", 2024}, {"APP", "S"}, {"CAP", 1010}, {"ART", 1}});
            insert("CFIMPEGNI", {{"IDIMP", 1}, {"ESER", 2024}, {"NUMIMP", 7}, {"DTAIMP", "2024-02-01"}, {"IDCAPITOLO", 1},
                                 {"OGGETTO", "LAVORI STRADALI"}, {"IMPINI", qint64(100000)}});
            // Only 900 of the commitment's 1000 euro go to this creditor. The different figures
            // keep the IMPINI and IMPCRED footers from being mistaken for one another.
            insert("CFDETTIMPEGNI", {{"IDIMP", 1}, {"NUMDETTIMP", 1}, {"IDCREDDEB", id}, {"IMPINI", qint64(90000)}});
            insert("CFLIQUIDAZIONI", {{"IDLIQ", 1}, {"ESER", 2024}, {"NUMLIQ", 3}, {"DTALIQ", "2024-03-01"}, {"IDIMP", 1},
                                      {"IMPINI", qint64(60000)}});
            insert("CFDETTLIQUIDAZIONI", {{"IDLIQ", 1}, {"NUMDETTLIQ", 1}, {"IDIMP", 1}, {"NUMDETTIMP", 1}, {"IDCREDDEB", id},
                                          {"IMPINI", qint64(60000)}});
            for (int n : {1, 2}) {
                // Gives order 11 of 200 euro and order 12 of 350. A footer of 550 would show at
                // once that the annulled order had been added in.
                QVariantHash order = {{"IDMAND", n}, {"ESER", 2024}, {"NUMMAND", 10 + n}, {"DTAMAND", "2024-04-01"}, {"IDLIQ", 1},
                                      {"IDIMP", 1}, {"IDCAPITOLO", 1}, {"IMPINI", qint64(n == 1 ? 20000 : 35000)}};
                // The date in DTAANN is what makes the second order annulled. The first gets the
                // date of its list instead, which the detail dialog turns into its state text.
                if (n == 2) order.insert("DTAANN", QStringLiteral("2024-04-10"));
                else order.insert("DTADISTINTA", QStringLiteral("2024-04-05"));
                insert("CFMANDATI", order);
                insert("CFDETTMANDATI", {{"IDMAND", n}, {"NUMDETTMAND", 1}, {"IDLIQ", 1}, {"NUMDETTLIQ", 1}, {"IDIMP", 1},
                                         {"NUMDETTIMP", 1}, {"IDCREDDEB", id}, {"IMPINI", qint64(n == 1 ? 20000 : 35000)}});
            }
            insert("CIFATTURE", {{"IDFATT", 1}, {"ESER", 2024}, {"NUMPROT", 5}, {"DTAREG", "2024-03-02"}, {"IDCREDDEB", id},
                                 {"NUMFAT", "F-12"}, {"DTAFAT", "2024-02-28"}, {"IMPFATT", qint64(50000)}, {"FLACQVEN", "A"}});
            // IDFATTCRED points at the invoice this note corrects, and the negative amount lowers
            // what is left to pay on it.
            insert("CIFATTURE", {{"IDFATT", 2}, {"ESER", 2024}, {"NUMPROT", 6}, {"DTAREG", "2024-03-05"}, {"IDCREDDEB", id},
                                 {"NUMFAT", "NC-1"}, {"DTAFAT", "2024-03-04"}, {"IMPFATT", qint64(-5000)}, {"FLACQVEN", "A"},
                                 {"IDFATTCRED", 1}});
            // What the annulled order paid does not count as paid.
            insert("CFFATFIN", {{"IDFATFIN", 1}, {"IDFATT", 1}, {"IDIMP", 1}, {"NUMDETTIMP", 1}, {"IDLIQ", 1}, {"NUMDETTLIQ", 1},
                                {"IDMAND", 1}, {"NUMDETTMAND", 1}, {"IDCREDDEB", id}, {"IMPFIN", qint64(20000)}});
            insert("CFFATFIN", {{"IDFATFIN", 2}, {"IDFATT", 1}, {"IDIMP", 1}, {"NUMDETTIMP", 1}, {"IDLIQ", 1}, {"NUMDETTLIQ", 1},
                                {"IDMAND", 2}, {"NUMDETTMAND", 1}, {"IDCREDDEB", id}, {"IMPFIN", qint64(25000)}});
        });
        // Exported files would otherwise be opened in a viewer; here their paths are only
        // collected. The lambda captures this fixture, so it must not stay installed once the
        // fixture is gone.
        previousOpener = table::SetDocumentOpener([this](const QString& path) { opened << path; });
        frame = std::make_unique<TFramStorico>(&session);
    }
    void TearDown() override {
        // The page uses the base's session, so it is destroyed before the base cleans up.
        frame.reset();
        table::SetDocumentOpener(previousOpener);
        PaymentFormsTest::TearDown();
    }
    // The order counts: the criteria are reset first, the two boxes ticked on top of that, and
    // Enter then opens the page with what is set by that time. Kind C is a creditor, D a debtor
    // and E both.
    void enter(int year, const QString& kind = QStringLiteral("C")) {
        frame->ResetCriteria(year);
        frame->ChkLiquidazioni->setChecked(true);
        frame->ChkMandati->setChecked(true);
        frame->Enter(creditor, kind, QStringLiteral("Edilizia Alpina Srl"));
    }
    QString lastBox() const { return boxes.count() ? boxes.last().text : QString(); }
    QString footer(const char* ds, const char* field) { return frame->Footer(QString::fromLatin1(ds), QString::fromLatin1(field))->text(); }

    QString creditor;
    std::unique_ptr<TFramStorico> frame;
    table::DocumentOpener previousOpener;
    QStringList opened;
};

TEST_F(FramStoricoTest, FootersOfTheYearLeaveAnnulledOrdersOut) {
    // Emptied so that the counts below speak only of this test: loading the grids must not raise a
    // single message.
    boxes.clear();
    enter(2024);
    // Every grid of both sides opens (a debtor-and-creditor shows them all).
    frame->ChkBuoniS->setChecked(true);
    frame->ChkBuoniE->setChecked(true);
    frame->ChkReversali->setChecked(true);
    // Entered again because the boxes were ticked after the first load.
    frame->Enter(creditor, QStringLiteral("E"), QStringLiteral("Edilizia Alpina Srl"));
    EXPECT_EQ(boxes.count(), 0) << lastBox().toStdString();
    for (const char* ds : {"ECDettBECS", "VWFRMFATTIMP", "VWFRMFATTLIQ", "VWFRMFATTMAND", "CFFattLiq", "CFFattImp", "CFAccDeb",
                           "CfRevDeb", "CFFattDeb", "ECBecE", "ECDettBECE"})
        EXPECT_TRUE(frame->DataSet(QString::fromLatin1(ds))->active()) << ds;
    // The two payment rows of the invoice name the same liquidation but different orders, which
    // gives one row here and two in the next check. The annulled order is therefore still listed.
    EXPECT_EQ(frame->DataSet(QStringLiteral("VWFRMFATTLIQ"))->recordCount(), 1);
    EXPECT_EQ(frame->DataSet(QStringLiteral("VWFRMFATTMAND"))->recordCount(), 2);
    // Goes back to a plain creditor, with the criteria reset, before the totals are read.
    enter(2024);
    EXPECT_EQ(boxes.count(), 0) << lastBox().toStdString();
    EXPECT_EQ(frame->LblDenominazione->text(), QStringLiteral("Edilizia Alpina Srl"));
    EXPECT_TRUE(frame->TabShown(QStringLiteral("CFManCred")));
    EXPECT_TRUE(frame->GridShown(QStringLiteral("CFManCred")));
    // Both orders are listed, only the one in force is summed.
    EXPECT_EQ(frame->DataSet(QStringLiteral("CFManCred"))->recordCount(), 2);
    EXPECT_EQ(footer("CFManCred", "IMPINI"), Euro(20000));
    EXPECT_FALSE(frame->RowAnnulled(QStringLiteral("CFManCred"), 0));
    // Rows count from zero: row 0 is order 11, still in force, and row 1 is order 12 with its
    // annulment date.
    EXPECT_TRUE(frame->RowAnnulled(QStringLiteral("CFManCred"), 1));
    EXPECT_EQ(footer("CFImpCred", "IMPINI"), Euro(100000));
    EXPECT_EQ(footer("CFImpCred", "IMPCRED"), Euro(90000));
    EXPECT_EQ(footer("CfLiqCred", "IMPINI"), Euro(60000));
    // The invoice: 500 with a credit note of -50; paid 200 by the order in force.
    EXPECT_EQ(frame->DataSet(QStringLiteral("CFFattCred"))->recordCount(), 1);
    EXPECT_EQ(footer("CFFattCred", "IMPFATT"), Euro(50000));
    EXPECT_EQ(footer("CFFattCred", "IMPPAGMAND"), Euro(20000));
    // What remains is 500 - 50 - 200 = 250 euro. Counting the 250 paid by the annulled order as
    // well would bring it to zero.
    EXPECT_EQ(footer("CFFattCred", "IMPDAPAG"), Euro(25000));
    // The credit note is listed in a grid of its own, which is why the invoice grid has one row
    // and totals 500 and not 450.
    EXPECT_EQ(frame->DataSet(QStringLiteral("CINoteCred"))->recordCount(), 1);
    EXPECT_EQ(footer("CINoteCred", "IMPFATT"), Euro(-5000));
    // The linked grids follow the current commitment.
    EXPECT_EQ(frame->DataSet(QStringLiteral("VWFRMCFLIQ"))->recordCount(), 1);
    // Both orders draw on commitment 1, and the annulled one is not filtered out here either.
    EXPECT_EQ(frame->DataSet(QStringLiteral("VWFRMCFMANDIMP"))->recordCount(), 2);
    EXPECT_EQ(frame->DataSet(QStringLiteral("CFFattMan"))->recordCount(), 1);
    // A creditor has no revenue side.
    EXPECT_FALSE(frame->PgcLati->isTabVisible(1));
    EXPECT_FALSE(frame->ChkAccertamenti->isEnabled());
}

TEST_F(FramStoricoTest, YearRangeAndSideFollowTheCriteria) {
    struct Case {
        QString from, to;
        bool shown;
    };
    // An empty bound leaves its side open. From 2025 with no end starts after the 2024 rows and
    // hides them, while no start with an end of 2024 takes them in; both bounds empty let
    // everything through.
    const QList<Case> cases = {{"2024", "2024", true}, {"2023", "2023", false}, {"", "", true}, {"2025", "", false}, {"", "2024", true}};
    for (const Case& c : cases) {
        // Entering anew resets the criteria, so no case inherits the years of the one before.
        enter(2024);
        frame->EdtEserDa->setText(c.from);
        frame->EdtEserA->setText(c.to);
        frame->ApplicaRicerca();
        SCOPED_TRACE((c.from + "-" + c.to).toStdString());
        EXPECT_EQ(frame->GridShown(QStringLiteral("CFManCred")), c.shown);
        EXPECT_EQ(frame->GridShown(QStringLiteral("CFFattCred")), c.shown);
        // A grid left without rows still has a footer, and it reads as zero in currency format and
        // not as empty text.
        EXPECT_EQ(footer("CFManCred", "IMPINI"), Euro(c.shown ? 20000 : 0));
    }
    // Registration years narrow the invoices only.
    enter(2024);
    // Both invoice rows were registered in 2024, so a range that begins in 2025 drops them. The
    // orders carry no registration year and stay.
    frame->EdtEserRegDa->setText(QStringLiteral("2025"));
    frame->ApplicaRicerca();
    EXPECT_FALSE(frame->GridShown(QStringLiteral("CFFattCred")));
    EXPECT_TRUE(frame->GridShown(QStringLiteral("CFManCred")));
    // Unchecked tabs are hidden; a debtor shows only its revenue side; no code, no history.
    frame->ChkMandati->setChecked(false);
    // Ticks on the tabs are applied by ApplicaSelezione, the year criteria by ApplicaRicerca.
    frame->ApplicaSelezione();
    EXPECT_FALSE(frame->TabShown(QStringLiteral("CFManCred")));
    enter(2024, QStringLiteral("D"));
    EXPECT_FALSE(frame->PgcLati->isTabVisible(0));
    EXPECT_TRUE(frame->PgcLati->isTabVisible(1));
    // The expense side is not just hidden for a debtor: its dataset is closed.
    EXPECT_FALSE(frame->DataSet(QStringLiteral("CFManCred"))->active());
    // The kind is C again, so the commitments would open if there were a code; the empty code
    // alone keeps them closed.
    frame->Enter(QString(), QStringLiteral("C"), QString());
    EXPECT_FALSE(frame->DataSet(QStringLiteral("CFImpCred"))->active());
}

TEST_F(FramStoricoTest, ExportsAGridAndRefusesAnEmptyOne) {
    enter(2024);
    // Returns the path of the file it wrote, or an empty string when there was nothing to export.
    // The name comes from the grid, with the extension of the chosen format.
    const QString path = frame->Export(QStringLiteral("CFManCred"), table::GridExportKind::Text);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.endsWith(QStringLiteral("GrdCFManCred.txt")));
    EXPECT_EQ(opened, QStringList {path});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Num.Mand."))) << text.toStdString();
    // Order 12 is the annulled one: the export takes the rows the grid lists, not only those the
    // footer adds up.
    EXPECT_TRUE(text.contains(QStringLiteral("12"))) << text.toStdString();
    // Closed before it is removed, because Windows does not delete a file that is still open.
    f.close();
    QFile::remove(path);

    boxes.clear();
    // The fixture writes nothing on the revenue side, so this dataset has no rows.
    EXPECT_TRUE(frame->Export(QStringLiteral("CFAccDeb"), table::GridExportKind::Html).isEmpty());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Dati non trovati"));
    // Still the one path from the first export: a refused export must not reach the opener.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(FramStoricoTest, OrderDetailShowsItsListStateAndAccount) {
    struct Case {
        QString order;
        QString state;
        int rows;
        int invoices;
    };
    // Order 1 has a list date of 2024-04-05, shown as 05/04/2024; the double space before "in
    // distinta" is where a print date would stand, and the fixture sets none. Order 2 has no list
    // date. Order 9 does not exist and must give an empty detail without failing.
    const QList<Case> cases = {{"1", "Mandato stampato il  in distinta del 05/04/2024", 1, 1},
                               {"2", "Mandato non in distinta", 1, 1},
                               {"9", "Mandato non in distinta", 0, 0}};
    for (const Case& c : cases) {
        TFormDlgDettOrdinativo d(&session, TFormDlgDettOrdinativo::Kind::Mandato);
        d.Setup(c.order, creditor);
        SCOPED_TRACE(c.order.toStdString());
        // The title depends on the creditor and not on the order, so it is the same even for order
        // 9.
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Dettaglio sul creditore : Edilizia Alpina Srl"));
        EXPECT_EQ(d.LblStato->text(), c.state);
        EXPECT_EQ(d.Details()->recordCount(), c.rows);
        // The invoice list may stay closed when the order is not found, so a closed dataset counts
        // as zero rows.
        EXPECT_EQ(d.Invoices()->active() ? d.Invoices()->recordCount() : 0, c.invoices);
    }
    // An order paid partly by bank and partly by postal account: the account panel follows the row.
    const auto bank = insertBank(QStringLiteral("03069"), QStringLiteral("Banca Intesa"), QStringLiteral("1"), QStringLiteral("09606"));
    // Positions matter here: type "1" comes second, the branch third and the bank account sixth.
    // The postal method below has its account in the eighth place instead.
    const db::CallResult b = insertMethod({creditor, "1", bank.second, "", "", "12345", "", "", "", "", "", "S", "", "", "<SES>", ""});
    ASSERT_EQ(b.result, 1) << b.errDiag.toStdString();
    const db::CallResult p = insertMethod({creditor, "2", "", "", "", "", "", "7654321", "", "", "", "N", "", "", "<SES>", ""});
    ASSERT_EQ(p.result, 1) << p.errDiag.toStdString();
    db::RunInTransaction(conn, [&](db::SqlRunner& sql) {
        auto insert = [&](const char* table, const QVariantHash& v) { db::InsertRow(sql, *db::FindTable(QString::fromLatin1(table)), v); };
        insert("CFMANDATI", {{"IDMAND", 5}, {"ESER", 2024}, {"NUMMAND", 15}, {"DTAMAND", "2024-05-01"}, {"IDLIQ", 1}, {"IDIMP", 1},
                             {"IDCAPITOLO", 1}, {"IMPINI", qint64(3000)}});
        // The two details split the order's 30 euro into 10 and 20, and NUMPAG ties each of them
        // to one of the methods just inserted.
        insert("CFDETTMANDATI", {{"IDMAND", 5}, {"NUMDETTMAND", 1}, {"IDLIQ", 1}, {"NUMDETTLIQ", 1}, {"IDIMP", 1}, {"NUMDETTIMP", 1},
                                 {"IDCREDDEB", creditor.toLongLong()}, {"NUMPAG", b.values.value(15).toLongLong()}, {"IDTIPOPAG", 1},
                                 {"IMPINI", qint64(1000)}});
        insert("CFDETTMANDATI", {{"IDMAND", 5}, {"NUMDETTMAND", 2}, {"IDLIQ", 1}, {"NUMDETTLIQ", 1}, {"IDIMP", 1}, {"NUMDETTIMP", 1},
                                 {"IDCREDDEB", creditor.toLongLong()}, {"NUMPAG", p.values.value(15).toLongLong()}, {"IDTIPOPAG", 2},
                                 {"IMPINI", qint64(2000)}});
    });
    TFormDlgDettOrdinativo mixed(&session, TFormDlgDettOrdinativo::Kind::Mandato);
    mixed.Setup(QStringLiteral("5"), creditor);
    ASSERT_EQ(mixed.Details()->recordCount(), 2);
    // Put together from the commitment's chapter: year 2024, CAP 1010, ART 1 and the description
    // LAVORI.
    EXPECT_EQ(mixed.LblCapitolo->text(), QStringLiteral("2024 1010/1:LAVORI"));
    struct Row {
        QString label, value;
        bool abi;
    };
    // The third entry repeats the first on purpose: after the postal row, going back must bring
    // the bank label, the account and the ABI back, not only hide them on the way out.
    const QList<Row> rows = {{"C. C. Bancario :", "12345", true}, {"C. C. Postale :", "7654321", false}, {"C. C. Bancario :", "12345", true}};
    mixed.Details()->first();
    for (int i = 0; i < rows.size(); ++i) {
        if (i == 1) mixed.Details()->next();
        if (i == 2) mixed.Details()->first();
        SCOPED_TRACE(i);
        EXPECT_EQ(mixed.LblConto->text(), rows[i].label);
        EXPECT_EQ(mixed.LblContoVal->text(), rows[i].value);
        EXPECT_EQ(!mixed.LblABI->isHidden(), rows[i].abi);
    }

    // No revenue order exists in the data, so number 1 finds nothing here, although a payment
    // order has that number. What is checked is the wording for a debtor and the hidden account
    // panel.
    TFormDlgDettOrdinativo r(&session, TFormDlgDettOrdinativo::Kind::Reversale);
    r.Setup(QStringLiteral("1"), creditor);
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Dettaglio sul debitore : Edilizia Alpina Srl"));
    EXPECT_EQ(r.LblStato->text(), QStringLiteral("Reversale non in distinta"));
    EXPECT_TRUE(r.PnlConto->isHidden());
}

} // namespace
