// The generation page as the revenue wizards host it, over an assessment whose first debtor row
// carries a sale invoice: the invoice is taken in under its lock, its link goes on to the order, and
// the lock is given back however the page lets the invoice go.

#include "values/Amount.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBTreeView.h"
#include "core/main/FrmDMMain.h"
#include "database/invoices/InvoicesDatabase.h"
#include "expenditure/tests/GenerationTreeNodes.h"
#include "movements/tests/MovementHost.h"
#include "revenue/FrameGeneraRev.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QStackedWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <functional>

namespace corvan::revenue::testing {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
} // namespace

// Assessment 9601 of the year (300,00) on a revenue chapter of its own: debtor row 1 of 200,00 for
// the first debtor, with sale invoice 811 of 120,00 linked to it (link 911); debtor row 2 of 100,00
// for the second debtor, without invoices.
class GenerationPageRevTest : public movements::testing::MovementHost {
protected:
    static void SetUpTestSuite()
    {
        MovementHost::SetUpTestSuite();
        db::RegisterInvoicesDatabase();
    }

    void SetUp() override
    {
        MovementHost::SetUp();
        main = std::make_unique<TDMMain>();
        main->WorkDate = QDate::currentDate().toString(L("dd/MM/yyyy"));
        DMMain = main.get();
        option("FLSIOPE", "N");
        exec(L("DELETE FROM CFFATFIN"));
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, STANZINI, VARAUM, VARDIM, TMSLOCK) "
               "VALUES (9201, ?, 'E', 92, 1, '1010010', ?, 100000, 0, 0, 'T1')"),
             {year, codCdr.toLongLong()});
        const QString byName = L("SELECT IDCREDDEB FROM CFANAGRCREDDEB WHERE DENOMINAZIONE IS NOT NULL ORDER BY DENOMINAZIONE, IDCREDDEB ");
        debtors = {value(byName + L("LIMIT 1")), value(byName + L("LIMIT 1 OFFSET 1"))};
        insert(L("CFACCERTAMENTI"), {{L("IDACC"), 9601}, {L("ESER"), year}, {L("NUMACC"), 9601}, {L("DTAACC"), today()},
                                     {L("IDATTO"), act.toLongLong()}, {L("IDCAPITOLO"), 9201}, {L("OGGETTO"), L("Canoni")},
                                     {L("IMPINI"), qint64(30000)}, {L("CODCDR"), codCdr.toLongLong()}, {L("NUMCDR"), numCdr.toLongLong()},
                                     {L("CODRESP"), codResp}, {L("TMSLOCK"), L("A9601")}});
        for (int n : {1, 2})
            insert(L("CFDETTACCERTAMENTI"), {{L("IDACC"), 9601}, {L("NUMDETTACC"), n}, {L("IDCREDDEB"), debtors.at(n - 1).toLongLong()},
                                             {L("IDATTO"), act.toLongLong()}, {L("OGGETTO"), L("Canone %1").arg(n)},
                                             {L("CODCDR"), codCdr.toLongLong()}, {L("NUMCDR"), numCdr.toLongLong()},
                                             {L("IMPINI"), qint64(n == 1 ? 20000 : 10000)}});
        insert(L("CIFATTURE"), {{L("IDFATT"), 811}, {L("ESER"), year}, {L("NUMPROT"), 11}, {L("IDCREDDEB"), debtors.at(0).toLongLong()},
                                {L("NUMFAT"), L("V-11")}, {L("DTAFAT"), today()}, {L("IMPFATT"), qint64(12000)}, {L("TMSLOCK"), L("F811")}});
        insert(L("CFFATFIN"), {{L("IDFATFIN"), 911}, {L("IDFATT"), 811}, {L("IDACC"), 9601}, {L("NUMDETTACC"), 1},
                               {L("IDCREDDEB"), debtors.at(0).toLongLong()}, {L("IMPFIN"), qint64(12000)}});
    }
    void TearDown() override
    {
        for (const MsgRequest& b : boxes.boxes())
            EXPECT_NE(b.icon, int(IconError)) << b.text.toStdString();
        window.reset();
        DMMain = nullptr;
        main.reset();
        MovementHost::TearDown();
    }

    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    QString today() const { return QDate::currentDate().toString(Qt::ISODate); }
    void option(const char* name, const char* text)
    {
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {L(name)});
        exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {L(name), L(text)});
    }

    // The page in a window, entered on the assessment as the wizards enter it (taking its lock).
    TFrameGeneraRev* open()
    {
        window = std::make_unique<QDialog>();
        window->setWindowTitle(L("Autocomposizione Reversali Passo - 3"));
        auto* box = new QVBoxLayout(window.get());
        page = new TFrameGeneraRev(window.get());
        box->addWidget(page);
        window->resize(1000, 640);
        window->show();
        lockStamp = value(L("SELECT TMSLOCK FROM CFACCERTAMENTI WHERE IDACC = 9601"));
        locked = false;
        EXPECT_TRUE(page->Enter(L("9601"), lockStamp, locked));
        EXPECT_TRUE(locked);
        QApplication::processEvents();
        return page;
    }
    // The assessment's lock goes back, as the wizard's "Fine" or "Annulla" gives it.
    void close()
    {
        call(L("pkGestEntrateAcc"), L("fnCFAccCFRevRls"), {L("9601"), body->sessionText()});
        window.reset();
        page = nullptr;
    }
    static QTreeWidgetItem* rowNode(controls::TCVDBTreeView* tree, int num) { return expenditure::testing::RowNode(tree, "NUMDETTACC", num); }
    static QTreeWidgetItem* invoiceNode(controls::TCVDBTreeView* tree, int idFatt) { return expenditure::testing::InvoiceNode(tree, idFatt); }
    static void choose(controls::TCVDBTreeView* tree, QTreeWidgetItem* node)
    {
        ASSERT_NE(node, nullptr);
        tree->setCurrentItem(node);
        node->setSelected(true);
    }
    // Who holds invoice 811: a session code, or "-".
    QString invoiceHolder()
    {
        return value(L("SELECT COALESCE(CAST(MIN(CODSESSIONE) AS VARCHAR(20)), '-') FROM CFLOCKS WHERE UPPER(TABELLA) = 'CIFATTURE'"));
    }
    // The invoice's links: "order:amount" ("-" for none), in order of link.
    QString links()
    {
        QSqlQuery q = db::SqlRunner(body->connection())
                          .query(L("SELECT IDREV, IMPFIN FROM CFFATFIN WHERE IDFATT = 811 ORDER BY IDFATFIN"));
        QStringList out;
        while (q.next())
            out << (q.value(0).isNull() ? L("-") : q.value(0).toString()) + L(":") + q.value(1).toString();
        return out.join(L(" "));
    }
    QString staged(const char* column, int num)
    {
        return value(L("SELECT %1 FROM CFGENERAREV WHERE CODSES = ? AND IDACC = 9601 AND NUMDETTACC = ?").arg(L(column)),
                     {body->sessionCode(), num});
    }
    // A picture of the window for a look, when CORVAN_SHOT_DIR names a folder.
    void shot(const char* name)
    {
        const QString dir = qEnvironmentVariable("CORVAN_SHOT_DIR");
        if (dir.isEmpty() || !window)
            return;
        QApplication::processEvents();
        window->grab().save(QDir(dir).filePath(L(name) + L(".png")));
    }

    const int year = QDate::currentDate().year();
    QStringList debtors;
    std::unique_ptr<TDMMain> main;
    std::unique_ptr<QDialog> window;
    TFrameGeneraRev* page = nullptr;
    QString lockStamp;
    bool locked = false;
};

// Each move rewrites the debtor row with the amount of its kind: a row taken in (0) what its invoices
// do not cover plus its invoices taken in, an invoice taken in (1) the row's invoices alone, a row
// left out (2) what is not covered plus the invoices left out, an invoice left out (3) what is not
// covered plus the invoices still in, the row staying selected.
TEST_F(GenerationPageRevTest, EachMoveRewritesTheDebtorRowWithTheAmountOfItsKind)
{
    struct Case {
        const char* name;
        std::function<void(TFrameGeneraRev*)> moves;
        int row;
        const char* written; // FLSELEZIONE IMPREV
    };
    const Case cases[] = {
        {"row without invoices in (0)", [](TFrameGeneraRev* p) {
             choose(p->TreeN, rowNode(p->TreeN, 2));
             p->BtnSelezionaClick();
         }, 2, "S 10000"},
        {"and out again (2)", [](TFrameGeneraRev* p) {
             choose(p->TreeN, rowNode(p->TreeN, 2));
             p->BtnSelezionaClick();
             choose(p->TreeS, rowNode(p->TreeS, 2));
             p->BtnDeselezionaClick();
         }, 2, "N 10000"},
        {"row with its invoice in (0)", [](TFrameGeneraRev* p) {
             choose(p->TreeN, rowNode(p->TreeN, 1));
             p->BtnSelezionaClick();
         }, 1, "S 20000"},
        {"its invoice alone in (1)", [](TFrameGeneraRev* p) {
             choose(p->TreeN, invoiceNode(p->TreeN, 811));
             p->BtnSelezionaClick();
         }, 1, "S 12000"},
        {"the invoice out of the row taken in (3)", [](TFrameGeneraRev* p) {
             choose(p->TreeN, rowNode(p->TreeN, 1));
             p->BtnSelezionaClick();
             choose(p->TreeS, invoiceNode(p->TreeS, 811));
             p->BtnDeselezionaClick();
         }, 1, "S 8000"},
        {"the row out with its invoice (2)", [](TFrameGeneraRev* p) {
             choose(p->TreeN, rowNode(p->TreeN, 1));
             p->BtnSelezionaClick();
             choose(p->TreeS, rowNode(p->TreeS, 1));
             p->BtnDeselezionaClick();
         }, 1, "N 20000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        EXPECT_EQ(staged("DISPREVNOFAT", 1), L("8000"));
        c.moves(page);
        EXPECT_EQ(staged("FLSELEZIONE", c.row) + L(" ") + staged("IMPREV", c.row), L(c.written));
        page->Leave();
        EXPECT_EQ(invoiceHolder(), L("-"));
        close();
    }
}

// The debtor row taken in takes its invoice under the invoice's lock, which another session is then
// refused; the order generated carries the invoice's link (whole, or the part typed split off); the
// lock goes on the confirmation, on the wizard's cancel and on "<<", and a generation cancelled on
// the page puts the link back while the invoice stays taken in.
TEST_F(GenerationPageRevTest, TheInvoiceOfADebtorGoesWithTheOrderUnderItsLockUntilThePageLetsItGo)
{
    struct Case {
        const char* name;
        const char* part;   // the amount typed for the invoice, "" for the whole of it
        const char* linked; // the invoice's links once the order is generated ("ORD" for its id)
        std::function<void(TFrameGeneraRev*)> leave;
        const char* after; // the links once the page let the invoice go
    };
    const Case cases[] = {
        {"confirmed", "", "ORD:12000", [](TFrameGeneraRev* p) { p->BtnConfermaGenClick(); }, "ORD:12000"},
        {"part confirmed", "50,00", "-:7000 ORD:5000", [](TFrameGeneraRev* p) { p->BtnConfermaGenClick(); }, "-:7000 ORD:5000"},
        {"wizard cancelled", "", "ORD:12000", [](TFrameGeneraRev* p) { p->Leave(); }, "-:12000"},
        {"page Annulla, then <<", "", "ORD:12000",
         [](TFrameGeneraRev* p) {
             p->BtnAnnullaGenClick();
             ASSERT_FALSE(p->Generated());
             ASSERT_NE(p->LockedInvoices(), QStringList()) << "the invoice is still taken in";
             p->BtnAnnullaSelezioneClick();
         },
         "-:12000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        ASSERT_NE(invoiceNode(page->TreeN, 811), nullptr);
        choose(page->TreeN, rowNode(page->TreeN, 1));
        page->BtnSelezionaClick();
        // the invoice under this session's lock, which another session cannot take
        EXPECT_EQ(invoiceHolder(), body->sessionText());
        EXPECT_EQ(page->LockedInvoices(), QStringList{L("811")});
        const qint64 other = body->openSession();
        const db::CallResult refused = call(L("pkIVAFatt"), L("fnCIFattureRLkDph"),
                                            {L("811"), QString::number(other), value(L("SELECT TMSLOCK FROM CIFATTURE WHERE IDFATT = 811")), L("?")});
        EXPECT_EQ(refused.result, 0);
        EXPECT_FALSE(refused.errDiag.isEmpty());
        // the row: what the invoice does not cover plus the invoice
        EXPECT_EQ(staged("IMPREV", 1), L("20000"));
        EXPECT_EQ(value(L("SELECT IMPFIN FROM CFGENFATFIN WHERE CODSES = ? AND IDFATT = 811"), {body->sessionCode()}), L("12000"));
        if (*c.part) {
            choose(page->TreeS, invoiceNode(page->TreeS, 811));
            page->SelectedNodeChanged();
            ASSERT_EQ(page->PCDettagli->currentWidget(), page->TSFatture);
            page->BtnModificaFatClick();
            page->EdtImportoFat->SetText(L(c.part));
            page->BtnConfermaFatClick();
            EXPECT_EQ(page->InvoiceMode(), L("RICERCA"));
        }
        shot("genera-rev-fattura");
        page->GenerateClick(false);
        ASSERT_TRUE(page->Generated());
        const QString order = value(L("SELECT IDREV FROM CFREVERSALI WHERE CODSESGEN = ?"), {body->sessionCode()});
        ASSERT_FALSE(order.isEmpty());
        EXPECT_EQ(links(), QString(L(c.linked)).replace(L("ORD"), order));
        EXPECT_EQ(value(L("SELECT IMPINI FROM CFREVERSALI WHERE IDREV = ?"), {order.toLongLong()}), L("20000"));
        EXPECT_EQ(invoiceHolder(), body->sessionText()) << "held while the order is provisional";

        c.leave(page);
        EXPECT_EQ(links(), QString(L(c.after)).replace(L("ORD"), order));
        EXPECT_EQ(invoiceHolder(), L("-"));
        EXPECT_TRUE(page->LockedInvoices().isEmpty());
        const bool kept = QString(L(c.after)).contains(L("ORD"));
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFREVERSALI WHERE IDACC = 9601")), kept ? L("1") : L("0"));
        if (kept) {
            EXPECT_TRUE(page->Confirmed());
            EXPECT_EQ(page->ResultId(), order);
            EXPECT_EQ(value(L("SELECT NUMDETTREV FROM CFFATFIN WHERE IDREV = ?"), {order.toLongLong()}), L("1"));
        }
        // the next case starts from the invoice whole and free
        page->Leave();
        close();
        exec(L("DELETE FROM CFDETTREVERSALI"));
        exec(L("DELETE FROM CFREVERSALI"));
        exec(L("DELETE FROM CFFATFIN WHERE IDFATFIN <> 911"));
        exec(L("UPDATE CFFATFIN SET IDREV = NULL, NUMDETTREV = NULL, IMPFIN = 12000 WHERE IDFATFIN = 911"));
    }
}

// An invoice another session holds is refused to the page: its debtor row stays where it was and
// keeps its amount, so that no selected row of 0,00 reaches the generation.
TEST_F(GenerationPageRevTest, AnInvoiceHeldByAnotherSessionLeavesItsDebtorRowAsItWas)
{
    open();
    const qint64 other = body->openSession();
    const db::CallResult held = call(L("pkIVAFatt"), L("fnCIFattureRLkDph"),
                                     {L("811"), QString::number(other), value(L("SELECT TMSLOCK FROM CIFATTURE WHERE IDFATT = 811")), L("?")});
    ASSERT_EQ(held.result, 1) << held.errDiag.toStdString();
    const QString before = staged("FLSELEZIONE", 1) + L(" ") + staged("IMPREV", 1);
    choose(page->TreeN, invoiceNode(page->TreeN, 811));
    page->BtnSelezionaClick();
    ASSERT_EQ(boxes.boxes().size(), 1) << "the lock's refusal is shown";
    boxes.clear();
    EXPECT_EQ(staged("FLSELEZIONE", 1) + L(" ") + staged("IMPREV", 1), before);
    EXPECT_EQ(staged("FLSELEZIONE", 1), L("N"));
    EXPECT_EQ(value(L("SELECT IMPFIN FROM CFGENFATFIN WHERE CODSES = ? AND IDFATT = 811"), {body->sessionCode()}), L("0"));
    EXPECT_TRUE(page->LockedInvoices().isEmpty());
    EXPECT_EQ(rowNode(page->TreeS, 1), nullptr) << "nothing moved to the selected side";
    page->Leave();
    close();
}

} // namespace corvan::revenue::testing
