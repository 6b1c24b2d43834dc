/*
 * Prepares the database rows, opens the generation page on them and gives the tests helpers to
 * work its trees and read the result. SetUp empties the movement tables and writes the small year
 * anew for each test, after which a test sets its options, calls open() and drives the page. The
 * tree helpers find and choose nodes, while the SQL readers look at the staging rows, the invoice
 * locks and the provisional documents, so a test can compare what is shown with what is stored.
 * Amounts are whole cents throughout. TearDown fails the test if an error box is still recorded.
 */
#pragma once
// The generation page over a small year: chapter 9201 and commitment 101 (n. 1, 1.500,00) with
//     detail 1 of 1.000,00 for the first creditor, paying invoices 801 (300,00) and 802 (200,00);
//     detail 2 of 500,00 for the second creditor, without invoices;
// commitment 103 (n. 3) with two details of 10.000,01 each, for the check of large details.
// The page sits in a window with the wizard's caption, as a wizard shows it; its message boxes are
// answered by the script of the test.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBTreeView.h"
#include "database/invoices/InvoicesDatabase.h"
#include "expenditure/FrameGenera.h"
#include "expenditure/tests/GenerationTreeNodes.h"
#include "movements/tests/MovementHost.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <memory>

namespace corvan::expenditure::testing {

// The window owns the page, and both are replaced by each call of open(), so a test can go through
// several cases on fresh pages over the same data.
class GenerationPageTest : public corvan::movements::testing::MovementHost {
protected:
    static QString L(const char* s) { return QString::fromUtf8(s); }
    static constexpr qint64 kChapter = 9201;
    using Host = TFrameGenera::Host;

    // The invoices database is registered once for the suite, before the first SetUp writes to
    // CIFATTURE.
    static void SetUpTestSuite()
    {
        MovementHost::SetUpTestSuite();
        db::RegisterInvoicesDatabase();
    }

    void SetUp() override
    {
        MovementHost::SetUp();
        // The invoice links go first and details go before their heads, so no row is deleted while
        // another still refers to it.
        for (const char* t : {"CFFATFIN", "CFDETTMANDATI", "CFMANDATI", "CFDETTLIQUIDAZIONI", "CFLIQUIDAZIONI", "CFDETTIMPEGNI", "CFIMPEGNI"})
            exec(L("DELETE FROM %1").arg(L(t)));
        // IDCREDDEB breaks ties between equal names, so the order is fixed and OFFSET 1 gives a
        // different creditor row. The trailing space separates the text from the LIMIT appended to
        // it.
        const QString byName = L("SELECT IDCREDDEB FROM CFANAGRCREDDEB WHERE DENOMINAZIONE IS NOT NULL ORDER BY DENOMINAZIONE, IDCREDDEB ");
        first = value(byName + L("LIMIT 1"));
        second = value(byName + L("LIMIT 1 OFFSET 1"));
        // The chapter gets 10000000 cents (100.000,00), above the 2150002 that the two commitments
        // take together.
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, STANZINI, VARAUM, VARDIM, TMSLOCK) "
               "VALUES (?, ?, 'S', 92, 1, '1010203', ?, 10000000, 0, 0, 'T1')"),
             {kChapter, year, codCdr.toLongLong()});
        commitment(101, 1, 150000);
        commitment(103, 3, 2000002);
        // The details of each commitment add up to its amount: 100000 + 50000 = 150000 for 101,
        // and 2 x 1000001 = 2000002 for 103.
        detail(101, 1, first, 100000);
        detail(101, 2, second, 50000);
        detail(103, 1, first, 1000001);
        detail(103, 2, second, 1000001);
        // Each invoice is linked for its full amount to detail 1 of commitment 101, which leaves
        // 100000 - 30000 - 20000 = 50000 cents free of invoices. Subtracting 800 from the id gives
        // the protocol numbers 1 and 2.
        for (const auto& [invoice, link, amount] : {std::tuple{801, 901, qint64(30000)}, std::tuple{802, 902, qint64(20000)}}) {
            insert(L("CIFATTURE"), {{L("IDFATT"), invoice}, {L("ESER"), year}, {L("NUMPROT"), invoice - 800}, {L("IDCREDDEB"), first.toLongLong()},
                                    {L("NUMFAT"), L("F-%1").arg(invoice - 800)}, {L("DTAFAT"), date("01-15")}, {L("IMPFATT"), amount},
                                    {L("TMSLOCK"), L("F%1").arg(invoice)}});
            insert(L("CFFATFIN"), {{L("IDFATFIN"), link}, {L("IDFATT"), invoice}, {L("IDIMP"), 101}, {L("NUMDETTIMP"), 1},
                                   {L("IDCREDDEB"), first.toLongLong()}, {L("IMPFIN"), amount}});
        }
    }

    // A test that provokes an error box on purpose has to clear the boxes before it ends.
    void TearDown() override
    {
        // a list or a call that fails shows its error: none may
        for (const MsgRequest& b : boxes.boxes())
            EXPECT_NE(b.icon, int(IconError)) << b.text.toStdString();
        // The window takes the page with it, so no widget of the test is left when the base is
        // torn down.
        window.reset();
        MovementHost::TearDown();
    }

    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    QString date(const char* monthDay) const { return QString::number(year) + L("-") + L(monthDay); }
    // Writes the head alone; the caller adds details that sum to the amount. The chapter must
    // already exist, since the row refers to kChapter.
    void commitment(qint64 id, int number, qint64 amount)
    {
        insert(L("CFIMPEGNI"), {{L("IDIMP"), id}, {L("ESER"), year}, {L("NUMIMP"), number}, {L("DTAIMP"), date("01-10")},
                                {L("IDCAPITOLO"), kChapter}, {L("IDATTO"), act.toLongLong()}, {L("IMPINI"), amount},
                                {L("OGGETTO"), L("Fornitura")}, {L("CODCDR"), codCdr.toLongLong()}, {L("NUMCDR"), numCdr.toLongLong()},
                                {L("CODRESP"), codResp}, {L("TMSLOCK"), L("I%1").arg(id)}});
    }
    // The creditor comes as the text of an id, as first and second hold it, and is converted for
    // the insert.
    void detail(qint64 imp, int num, const QString& creditor, qint64 amount)
    {
        insert(L("CFDETTIMPEGNI"), {{L("IDIMP"), imp}, {L("NUMDETTIMP"), num}, {L("IDCREDDEB"), creditor.toLongLong()}, {L("IMPINI"), amount},
                                    {L("CODCDR"), codCdr.toLongLong()}, {L("NUMCDR"), numCdr.toLongLong()}, {L("IDATTO"), act.toLongLong()},
                                    {L("DTAMOV"), date("01-10")}, {L("OGGETTO"), L("Dettaglio %1/%2").arg(imp).arg(num)}});
    }
    // Deleting first leaves one row per option, and a null value leaves none, which is how a test
    // gets the case of a missing option. The name is compared with UPPER(DESOPZIONE), so it must
    // be passed in capitals.
    void option(const char* name, const char* value)
    {
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {L(name)});
        if (value)
            exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {L(name), L(value)});
    }

    // The page in a window with the wizard's caption, prepared on a commitment.
    TFrameGenera* open(Host host, bool paymentOrders, qint64 idImp = 101, bool expectRows = true)
    {
        // Assigning the new window deletes the previous one and its page, so a page pointer kept
        // from an earlier call is no longer valid.
        window = std::make_unique<QDialog>();
        window->setWindowTitle(L("Autocomposizione Liquidazioni Passo -  4"));
        auto* box = new QVBoxLayout(window.get());
        page = new TFrameGenera(host, window.get());
        box->addWidget(page);
        window->resize(1000, 640);
        window->show();
        TFrameGenera::Run run;
        run.paymentOrders = paymentOrders;
        run.sourceId = QString::number(idImp);
        run.duplicates = true;
        // Prepare tells whether there are rows to generate. A mismatch is recorded without
        // stopping, because a function that returns a value cannot use ASSERT.
        EXPECT_EQ(page->Prepare(run), expectRows);
        // Lets the pending show and layout events run before the test reads the widgets.
        QApplication::processEvents();
        return page;
    }

    // --- the trees
    static QTreeWidgetItem* rowNode(controls::TCVDBTreeView* tree, int numDett) { return RowNode(tree, "NUMDETTIMP", numDett); }
    static QTreeWidgetItem* invoiceNode(controls::TCVDBTreeView* tree, int idFatt) { return InvoiceNode(tree, idFatt); }
    // The nodes chosen as the user does it: the last one current, the others added to the selection.
    static void choose(controls::TCVDBTreeView* tree, const QList<QTreeWidgetItem*>& nodes)
    {
        ASSERT_FALSE(nodes.isEmpty());
        for (QTreeWidgetItem* n : nodes)
            ASSERT_NE(n, nullptr);
        // Making a node current can replace the selection, so this comes before the loop that adds
        // the nodes.
        tree->setCurrentItem(nodes.last());
        for (QTreeWidgetItem* n : nodes)
            n->setSelected(true);
    }
    // Lists the top-level nodes in tree order, so invoices, which are children, do not appear and
    // a comparison also checks the order.
    static QStringList rowsOf(controls::TCVDBTreeView* tree)
    {
        QStringList rows;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            rows << tree->NodeOf(tree->topLevelItem(i)).values.value(L("NUMDETTIMP")).toString();
        return rows;
    }

    // --- what the server holds
    qint64 staged(int num, const char* column = "IMPLIQMAND", qint64 session = 0, qint64 idImp = 101)
    {
        return cents(L("SELECT %1 FROM CFGENERALIQMAND WHERE CODSES = ? AND IDIMP = ? AND NUMDETTIMP = ?").arg(L(column)),
                     {session ? session : body->sessionCode(), idImp, num});
    }
    QString flag(int num, qint64 session = 0)
    {
        return value(L("SELECT FLSELEZIONE FROM CFGENERALIQMAND WHERE CODSES = ? AND IDIMP = 101 AND NUMDETTIMP = ?"),
                     {session ? session : body->sessionCode(), num});
    }
    qint64 stagingRows(qint64 session = 0)
    {
        return cents(L("SELECT COUNT(*) FROM CFGENERALIQMAND WHERE CODSES = ?"), {session ? session : body->sessionCode()});
    }
    // Counts the locks of all sessions, so 0 means that no invoice is locked by anyone.
    qint64 invoiceLocks() { return cents(L("SELECT COUNT(*) FROM CFLOCKS WHERE UPPER(TABELLA) = 'CIFATTURE'")); }
    // Adds the liquidations and the payment orders that still carry a CODSESGEN. The sum is above
    // 0 after a generation and returns to 0 once it is confirmed or cancelled.
    qint64 provisional()
    {
        return cents(L("SELECT (SELECT COUNT(*) FROM CFLIQUIDAZIONI WHERE CODSESGEN IS NOT NULL) + "
                       "(SELECT COUNT(*) FROM CFMANDATI WHERE CODSESGEN IS NOT NULL)"));
    }
    QStringList texts() const
    {
        QStringList t;
        for (const MsgRequest& b : boxes.boxes())
            t << b.text;
        return t;
    }

    // A picture of the window for a look, when CORVAN_SHOT_DIR names a folder.
    void shot(const char* name, QWidget* shown = nullptr)
    {
        const QString dir = qEnvironmentVariable("CORVAN_SHOT_DIR");
        if (!shown)
            shown = window.get();
        // Without the folder variable or a widget to grab, the call does nothing, so tests can
        // leave their shots in place.
        if (dir.isEmpty() || !shown)
            return;
        QApplication::processEvents();
        shown->grab().save(QDir(dir).filePath(L(name) + L(".png")));
    }

    const int year = QDate::currentDate().year();
    QString first, second;
    std::unique_ptr<QDialog> window;
    // Not owned: it is a child of the window and is deleted with it.
    TFrameGenera* page = nullptr;
};

} // namespace corvan::expenditure::testing
