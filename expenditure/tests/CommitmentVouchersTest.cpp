// The petty-cash vouchers of a commitment: the list and its total follow the expenditure form's
// current commitment, an empty list has an empty total and nothing to export, and the export
// writes the rows the list shows. The form's own link opens the list on its commitment.

#include "base/MsgDlg.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/table/DataSetHelpers.h"
#include "expenditure/FrmDlgBECImp.h"
#include "expenditure/tests/GestSpesaFormFixture.h"
#include "testing/DemoRows.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QToolButton>
#include <functional>

using namespace corvan;
using namespace corvan::expenditure;
using forms::TAttributeDialog;

namespace {

class CommitmentVouchersTest : public corvan::movements::testing::MovementHost {
protected:
    // The demo's movements are cleared before the standard ones go in, because they share numbers.
    // Commitment 102 is added beside 101 so that a list ignoring the current commitment would show
    // the wrong vouchers.
    void SetUp() override
    {
        MovementHost::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        standardMovements();
        movement(S("CFIMPEGNI"), S("IDIMP"), 102, {{S("NUMIMP"), 2}, {S("IDCAPITOLO"), chapterS.toLongLong()}, {S("IMPINI"), qint64(50000)}});
        insert(S("ECCASSE"), {{S("IDCASSA"), 1}, {S("DESCASSA"), S("Cassa economale")}});
        // Two lines on one voucher check that it shows as one row while both amounts count: 1250
        // and 750 with the 4000 of voucher 12 make 6000 cents, the € 60,00 expected for 101.
        voucher(11, 1, 101, {1250, 750}, QVariant(), S("Cancelleria"));
        voucher(12, 2, 101, {4000}, 3, S("Francobolli"));
        voucher(13, 3, 102, {999}, QVariant(), S("Altro impegno"));
        // a voucher charged on no commitment belongs to no list
        voucher(14, 4, QVariant(), {100}, QVariant(), S("Senza impegno"));
        // Exported files are recorded instead of opened. The function holds this fixture, so
        // TearDown must put the previous opener back before the fixture goes.
        previousOpener = table::SetDocumentOpener([this](const QString& path) { opened << path; });
    }
    void TearDown() override
    {
        table::SetDocumentOpener(previousOpener);
        TAttributeDialog::SetDriver({});
        MovementHost::TearDown();
    }
    // Writes the voucher and then its lines, numbered from 1 and all charged on the same
    // commitment. The date is built with a single digit, so number 2 gives 2026-04-02 and numbers
    // must stay from 1 to 9. A null statement leaves NUMREND empty.
    void voucher(qint64 id, int number, const QVariant& idImp, std::initializer_list<qint64> lines, const QVariant& statement,
                 const QString& object)
    {
        insert(S("ECBECSPESA"), {{S("IDBECSPESA"), id}, {S("IDCASSA"), 1}, {S("ESER"), 2026}, {S("NUMERO"), number},
                                 {S("DTABEC"), S("2026-04-0%1").arg(number)}, {S("OGGETTO"), object}, {S("NUMREND"), statement}});
        int n = 0;
        for (qint64 cents : lines)
            insert(S("ECDETTBECSPESA"), {{S("IDBECSPESA"), id}, {S("NUMDETTBEC"), ++n}, {S("IMPORTO"), cents}, {S("IDIMP"), idImp}});
    }
    // Closes the list with 2 whatever act does, so ShowForm must return 2 in these tests.
    static void drive(std::function<void(TFormDlgBECImp&)> act)
    {
        TAttributeDialog::SetDriver([act](TAttributeDialog& d) {
            act(*qobject_cast<TFormDlgBECImp*>(&d));
            return 2;
        });
    }
    void exec(const QString& sql) { db::SqlRunner(body->connection()).exec(sql, {}); }
    // Reads the text the grid displays, so the flags come back as the N and S the user sees.
    static QStringList column(controls::TCVwwDBGrid* grid, int col)
    {
        QStringList texts;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            texts << grid->model()->index(r, col).data().toString();
        return texts;
    }

    table::DocumentOpener previousOpener;
    QStringList opened;
};

// The flag is S only for voucher 12, the one with a statement number. Voucher 14 is charged on no
// commitment and must not turn up in any case.
TEST_F(CommitmentVouchersTest, TheListAndItsTotalFollowTheCurrentCommitment)
{
    const struct {
        qint64 commitment;
        QStringList numbers, objects, flags;
        QString total;
    } cases[] = {
        {101, {S("1"), S("2")}, {S("Cancelleria"), S("Francobolli")}, {S("N"), S("S")}, S("€ 60,00")},
        {102, {S("3")}, {S("Altro impegno")}, {S("N")}, S("€ 9,99")},
        {301, {}, {}, {}, QString()}, // no commitment of that id: no vouchers, no total
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commitment);
        // ShowForm takes no id: the list reads the commitment from the form's own dataset, which
        // therefore has to be positioned first.
        openOn(spese->CfImpegni, "IDIMP", c.commitment);
        QStringList numbers, objects, flags;
        QString total, title;
        drive([&](TFormDlgBECImp& d) {
            title = d.windowTitle();
            numbers = column(d.DBGrid, 0);
            objects = column(d.DBGrid, 2);
            flags = column(d.DBGrid, 3);
            total = d.LblTotImporto->text();
        });
        EXPECT_EQ(TFormDlgBECImp::ShowForm(), 2);
        EXPECT_EQ(title, S("Buoni economali collegati all'impegno"));
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(objects, c.objects);
        EXPECT_EQ(flags, c.flags);
        // No-break spaces are dropped on both sides so that the comparison does not depend on
        // them. The expected text is copied because remove() changes the string it is called on.
        EXPECT_EQ(total.remove(QChar(0xA0)), QString(c.total).remove(QChar(0xA0)));
        EXPECT_FALSE(spese->VWFRMECBECSIMP->active()) << "the list is open only while shown";
    }
}

// First the commitment is left without vouchers and all three exports are triggered, which must
// give three warnings and open no file. Then a full list is exported as text and as HTML.
TEST_F(CommitmentVouchersTest, AnEmptyListWarnsOnEveryExportAndAFullOneIsWrittenAsShown)
{
    openOn(spese->CfImpegni, "IDIMP", 102);
    // The lines go before their voucher. Number 13 is the only one charged on 102, so its list is
    // now empty.
    exec(S("DELETE FROM ECDETTBECSPESA WHERE IDBECSPESA = 13"));
    exec(S("DELETE FROM ECBECSPESA WHERE IDBECSPESA = 13"));
    drive([](TFormDlgBECImp& d) {
        EXPECT_EQ(d.DBGrid->model()->rowCount(), 0);
        EXPECT_EQ(d.LblTotImporto->text(), QString());
        for (QAction* a : {d.ExpHtml, d.ExpExcel, d.ExpTesto})
            a->trigger();
    });
    TFormDlgBECImp::ShowForm();
    ASSERT_EQ(boxes.count(), 3);
    for (const MsgRequest& b : boxes.boxes()) {
        EXPECT_EQ(b.text, S("Dati non trovati"));
        EXPECT_EQ(b.icon, int(IconWarning));
    }
    EXPECT_TRUE(opened.isEmpty());

    // The three warnings must not count for the second half, which expects no box at all.
    boxes.clear();
    openOn(spese->CfImpegni, "IDIMP", 101);
    bool enabledAfter = false;
    drive([&](TFormDlgBECImp& d) {
        d.ExpTesto->trigger();
        d.ExpHtml->trigger();
        enabledAfter = d.ExpHtml->isEnabled() && d.ExpExcel->isEnabled() && d.ExpTesto->isEnabled();
    });
    TFormDlgBECImp::ShowForm();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(enabledAfter);
    // Paths are recorded in the order of the clicks, so the text file comes first and the HTML
    // file second.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened.at(0).endsWith(S(".txt")));
    EXPECT_TRUE(opened.at(1).endsWith(S(".html")));
    for (const QString& path : opened) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.contains(S("Cancelleria")) && text.contains(S("Francobolli"))) << path.toStdString();
        EXPECT_FALSE(text.contains(S("Altro impegno")));
    }
}

} // namespace

namespace corvan::expenditure::testing {

TEST_F(GestSpesaFormTest, TheVouchersLinkListsTheVouchersOfTheCommitmentShown)
{
    // The form is put on commitment 101 before the voucher is added, so the link has to read the
    // vouchers when it is clicked.
    open(TFormGestSpesa::FunctionCommitments);
    showMovement("IDIMP", 101);
    insert(L("ECCASSE"), {{L("IDCASSA"), 1}, {L("DESCASSA"), L("Cassa economale")}});
    insert(L("ECBECSPESA"), {{L("IDBECSPESA"), 21}, {L("IDCASSA"), 1}, {L("ESER"), year}, {L("NUMERO"), 7},
                             {L("OGGETTO"), L("Buono del 701")}});
    insert(L("ECDETTBECSPESA"), {{L("IDBECSPESA"), 21}, {L("NUMDETTBEC"), 1}, {L("IMPORTO"), qint64(1500)}, {L("IDIMP"), 101}});
    QStringList numbers;
    TAttributeDialog::SetDriver([&](TAttributeDialog& d) {
        auto* list = qobject_cast<TFormDlgBECImp*>(&d);
        // A null check instead of a plain cast: if the link opened some other dialog, the test
        // would fail here and still close it.
        EXPECT_NE(list, nullptr);
        if (list)
            for (int r = 0; r < list->DBGrid->model()->rowCount(); ++r)
                numbers << list->DBGrid->model()->index(r, 0).data().toString();
        return 2;
    });
    // Calls the link's handler directly; the driver runs inside this call, so the numbers are
    // complete when it returns.
    form->LblBecImpClick();
    // The driver refers to the local list of numbers, so it is removed before the test ends.
    TAttributeDialog::SetDriver({});
    EXPECT_EQ(numbers, QStringList{L("7")});
}

} // namespace corvan::expenditure::testing
