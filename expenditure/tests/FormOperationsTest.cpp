// The expenditure form on a small year: the search panel over commitments, the movement locks with
// the stamps the form keeps, and the deletions that ask first and re-read after.

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "creditors/FramCredDeb.h"
#include "database/economic/EconomicDatabase.h"
#include "database/engine/Function.h"
#include "expenditure/FrmGestSpesa.h"
#include "movements/tests/MovementHost.h"
#include "testing/PlanChapter.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>

using namespace corvan;
using namespace corvan::expenditure;

namespace {

// Drives a real TFormGestSpesa against a database that every test refills with the same few
// movements, then checks what the form lists, which message boxes it raises and what is left in
// the tables. The fixture seeds a chain of commitment, liquidation and payment order, opens the
// form on one kind of movement, and can wrap stored functions to record their calls. Lock tests
// also open a second session and call the lock function directly, since its result shows whether
// the form still holds the movement. Boxes are cleared just before the action under test, and
// answers are pushed before the click that needs them.
QString L(const char* s) { return QString::fromUtf8(s); }

// Commitments of the working year: 12 (head act 1 of type 3, "l'ente" in its object, one detail of
// creditor A), 13 ("l'ente" in its detail only, the detail's act 2 of type 3), 14 (no detail: booked),
// 15 of another date and amount; a liquidation of 12 with one detail and a payment order with one.
class ExpenditureFormTest : public corvan::movements::testing::MovementHost {
protected:
    // Runs once for the whole suite, the host's own preparation first and then the registration of
    // the economic database, before any test seeds its rows.
    static void SetUpTestSuite()
    {
        MovementHost::SetUpTestSuite();
        db::RegisterEconomicDatabase();
    }
    void SetUp() override
    {
        // The host comes first because everything below leans on what it holds: exec() runs on
        // body's connection, and the rows use the inherited chapterS, subject, codCdr, numCdr and
        // codResp.
        MovementHost::SetUp();
        year = QDate::currentDate().year();
        // Whatever case the option's name was stored in, the old row goes, so exactly one
        // ESERCORSO remains. It carries the same year the dates below are built from, which keeps
        // the tests independent of the calendar year they run in.
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
        exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ESERCORSO', ?, 0, 1)"), {QString::number(year)});
        // the year holds these movements alone
        for (const char* table : {"CFDETTRIT", "CFFATFIN", "CFSTORNIMAND", "CFDETTMANDATI", "CFMANDATI", "CFDETTLIQUIDAZIONI",
                                  "CFLIQUIDAZIONI", "CFSTORNIIMP", "CFDETTIMPEGNI", "CFIMPEGNI"})
            if (db::FindTable(L(table)))
                exec(L("DELETE FROM %1").arg(L(table)));
        // Acts are looked up by type and number because their ids belong to the host's data. Both
        // are of type 3, so a search by type meets the two of them while a search by number tells
        // them apart.
        act1 = value(L("SELECT IDATTO FROM CFATTI WHERE IDTIPOATTO = 3 AND NUMATTO = 1"));
        act2 = value(L("SELECT IDATTO FROM CFATTI WHERE IDTIPOATTO = 3 AND NUMATTO = 2"));
        creditorA = subject;
        // The highest id serves as the second creditor. The creditor searches rely on it differing
        // from creditorA, since they expect 9102 and 9104 but not 9101.
        creditorB = value(L("SELECT MAX(IDCREDDEB) FROM CFANAGRCREDDEB"));
        // Amounts are whole cents: 100000 is 1.000,00, and the 30000 of commitment 9104 is what
        // the search for "300,00" has to find.
        head(9101, 12, "-03-05", "Fornitura per l'ente", 100000, act1);
        // With two distinct acts this head gets none, so the searches for act number 2 and for
        // type 3 can reach 9102 only through its detail.
        head(9102, 13, "-03-05", "Lavori di manutenzione", 50000, act2 == act1 ? act1 : QString());
        head(9103, 14, "-04-01", "Prenotazione", 20000, QString());
        head(9104, 15, "-05-10", "Servizi", 30000, QString());
        detail(9101, 1, creditorA, "Fornitura", act1, 100000);
        detail(9102, 1, creditorB, "Spese dell'ente", act2, 50000);
        detail(9104, 1, creditorB, "Servizi", QString(), 30000);
        // From here the chain hangs on commitment 9101: liquidation 9201 takes 40000 of its 100000
        // cents, and order 9301 pays that liquidation in full. The deletion tests depend on it, as
        // 9101 is refused because it has a liquidation while 9104, which has none, can lose its
        // detail.
        insert(L("CFLIQUIDAZIONI"), {{L("IDLIQ"), 9201}, {L("ESER"), year}, {L("NUMLIQ"), 1}, {L("IDIMP"), 9101},
                                     {L("DTALIQ"), L("%1-06-01").arg(year)}, {L("IMPINI"), qint64(40000)}});
        insert(L("CFDETTLIQUIDAZIONI"), {{L("IDLIQ"), 9201}, {L("NUMDETTLIQ"), 1}, {L("IDIMP"), 9101}, {L("NUMDETTIMP"), 1},
                                         {L("IDCREDDEB"), creditorA.toLongLong()}, {L("IMPINI"), qint64(40000)}});
        insert(L("CFMANDATI"), {{L("IDMAND"), 9301}, {L("ESER"), year}, {L("NUMMAND"), 1}, {L("IDLIQ"), 9201}, {L("IDIMP"), 9101},
                                {L("DTAMAND"), L("%1-06-02").arg(year)}, {L("IMPINI"), qint64(40000)}});
        insert(L("CFDETTMANDATI"), {{L("IDMAND"), 9301}, {L("NUMDETTMAND"), 1}, {L("IDLIQ"), 9201}, {L("NUMDETTLIQ"), 1},
                                    {L("IDIMP"), 9101}, {L("NUMDETTIMP"), 1}, {L("IDCREDDEB"), creditorA.toLongLong()},
                                    {L("IMPINI"), qint64(40000)}});
    }
    void TearDown() override
    {
        // Replaced functions outlive the fixture, so each original is put back here; otherwise the
        // next test would still run through this one's recorder.
        for (auto& [name, original] : spied)
            db::ReplaceFunction(original.package, original.name, original.params, original.impl);
        spied.clear();
        // The form was given raw pointers to spese and vwSpese, so it has to go before the host
        // tears its own objects down.
        form.reset();
        MovementHost::TearDown();
    }
    // Adds a commitment head on chapterS. The date comes as a suffix such as "-03-05", to which
    // the working year is prefixed. An empty idAtto is stored as NULL, because converting the
    // empty text to a number would give 0, an act id instead of no act.
    void head(qint64 id, int number, const char* date, const char* object, qint64 cents, const QString& idAtto)
    {
        movement(L("CFIMPEGNI"), L("IDIMP"), id,
                 {{L("NUMIMP"), number}, {L("DTAIMP"), QString::number(year) + L(date)}, {L("IDCAPITOLO"), chapterS.toLongLong()},
                  {L("IMPINI"), cents}});
        exec(L("UPDATE CFIMPEGNI SET OGGETTO = ?, IDATTO = ? WHERE IDIMP = ?"),
             {L(object), idAtto.isEmpty() ? QVariant() : QVariant(idAtto.toLongLong()), id});
    }
    // Adds one detail line, with the responsibility codes of the host's data and the same NULL
    // rule for a missing act as head(). The creditor text must be numeric, as it is converted
    // without a check.
    void detail(qint64 id, int n, const QString& creditor, const char* object, const QString& idAtto, qint64 cents)
    {
        insert(L("CFDETTIMPEGNI"), {{L("IDIMP"), id}, {L("NUMDETTIMP"), n}, {L("IDCREDDEB"), creditor.toLongLong()}, {L("OGGETTO"), L(object)},
                                    {L("IDATTO"), idAtto.isEmpty() ? QVariant() : QVariant(idAtto.toLongLong())}, {L("IMPINI"), cents},
                                    {L("CODCDR"), codCdr.toLongLong()}, {L("NUMCDR"), numCdr.toLongLong()}, {L("CODRESP"), codResp}});
    }
    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }

    // The form of `function` on the working year, listing every movement of its kind.
    void open(int function, const QString& rights = L("1111111111"))
    {
        form = std::make_unique<TFormGestSpesa>();
        form->Setup(spese.get(), vwSpese.get(), L("Gestione Spese"), L("ADMIN"), rights, function, false, QString(), QString());
        // Lets the events queued by show() run before the test touches the controls.
        form->show();
        QApplication::processEvents();
        // Setting the check state from code is not a click, so the handler that reloads the list
        // is called by hand right after.
        form->BtnViewAll->setChecked(true);
        form->BtnViewAllClick();
    }
    // Collects the ids behind the visible grid: the orders' grid when the form works on payment
    // orders, the commitments' grid otherwise. The key must be a field of that list, hence
    // "IDMAND" for orders. The walk leaves the data set at its end, so tests that need the current
    // movement read it without calling this first.
    QList<qint64> listed(const char* key = "IDIMP")
    {
        QList<qint64> ids;
        TDataSet* list = form->DBGridImp->DataSource() ? form->DBGridImp->DataSource()->dataSet() : nullptr;
        if (form->FormFunction == TFormGestSpesa::FunctionPaymentOrders)
            list = form->DBGridMan->DataSource()->dataSet();
        // A grid with no source or a closed data set counts as an empty list, so a comparison
        // fails with a readable difference and not with a crash.
        if (!list || !list->active())
            return ids;
        for (list->first(); !list->eof(); list->next())
            ids << list->fieldByName(L(key))->asInteger();
        // Sorted so that expectations don't depend on the order in which the form shows its rows.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Replaces a stored function by one that records the calls (and their stamp) and then does
    // what it did; the original comes back at the end of the test.
    QStringList& spy(const char* package, const char* name, const char* stampParam = nullptr)
    {
        const db::StoredFunction* fn = db::FindFunction(L(package), L(name));
        EXPECT_NE(fn, nullptr) << name;
        // A copy, because the registered entry is about to be replaced and both the recorder and
        // TearDown need what was there before. Spy on a function once per test: a second spy would
        // take the first recorder for the original.
        const db::StoredFunction original = *fn;
        spied.emplace_back(L(name), original);
        // Shared between the recorder and spyCalls, so the reference returned stays valid for the
        // whole test and shows later calls without asking again.
        auto calls = std::make_shared<QStringList>();
        spyCalls[L(name)] = calls;
        const QString param = stampParam ? L(stampParam) : QString();
        db::ReplaceFunction(
            original.package, original.name, original.params, [original, calls, param](db::CallContext& c) {
                *calls << (param.isEmpty() ? L("call") : c.text(param));
                // The call is noted before the original runs, so one that ends in a refusal is
                // recorded as well.
                return original.impl(c);
            });
        return *calls;
    }
    // Gives 0 for a function that was not spied on too, so a test that expects no call has to set
    // the spy first. The key is the function's name without its package.
    int calls(const char* name) { return spyCalls.count(L(name)) ? int(spyCalls[L(name)]->size()) : 0; }

    int year = 0;
    QString act1, act2, creditorA, creditorB;
    std::unique_ptr<TFormGestSpesa> form;
    // Holds the requests raised by the form, so a test can read their text, caption and icon, and
    // takes the answers to give. Clearing it before an action makes counts and first() speak of
    // that action alone.
    corvan::testing::ScriptedResponder boxes;
    std::vector<std::pair<QString, db::StoredFunction>> spied;
    std::map<QString, std::shared_ptr<QStringList>> spyCalls;
};

TEST_F(ExpenditureFormTest, TheSearchPanelFindsCommitmentsByEachFieldWithTheValuesBound)
{
    struct Case {
        const char* name;
        std::function<void(TFormGestSpesa&)> fill;
        QList<qint64> found;
    };
    // Day first, as a user types it, whereas the rows were stored year first: 05/03 is the
    // "-03-05" of commitments 9101 and 9102.
    const QString date = L("05/03/%1").arg(year);
    const Case cases[] = {
        {"nothing asked", {}, {9101, 9102, 9103, 9104}},
        {"number 12", [](TFormGestSpesa& f) { f.EdtNumImpLiqManFlt->SetText(L("12")); }, {9101}},
        {"date", [&](TFormGestSpesa& f) { f.EdtDataFlt->SetText(date); }, {9101, 9102}},
        {"amount in cents", [](TFormGestSpesa& f) { f.EdtImporto->SetText(L("300,00")); }, {9104}},
        // the quote is a value, not SQL: head and detail objects both count
        {"l'ente in head and detail", [](TFormGestSpesa& f) { f.EdtNote->SetText(L("l'ENTE")); }, {9101, 9102}},
        {"act number of a detail", [](TFormGestSpesa& f) { f.EdtNumAtto->SetText(L("2")); }, {9102}},
        {"type of act", [](TFormGestSpesa& f) { f.EdtTipoAtto->SetText(L("3")); }, {9101, 9102}},
        {"creditor of a detail", [&](TFormGestSpesa& f) { f.FramCredDeb1->EdtIdCredDeb->SetText(creditorB); }, {9102, 9104}},
        {"creditor and date", [&](TFormGestSpesa& f) {
             f.FramCredDeb1->EdtIdCredDeb->SetText(creditorB);
             // The two conditions must hold together: creditorB alone gives 9102 and 9104, and the
             // date drops 9104, which is of 10 May.
             f.EdtDataFlt->SetText(date);
         }, {9102}},
        {"booked: no detail", [](TFormGestSpesa& f) { f.RGFlt->SetItemIndex(1); }, {9103}},
        {"back to every commitment", [](TFormGestSpesa& f) { f.RGFlt->SetItemIndex(0); }, {9101, 9102, 9103, 9104}},
    };
    open(TFormGestSpesa::FunctionCommitments);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from blank fields, with "0" as the amount that filters nothing. The
        // radio group is not reset here, so the "booked" case has to be followed by the one that
        // sets it back to 0.
        form->EdtNumImpLiqManFlt->SetText(QString());
        form->EdtDataFlt->SetText(QString());
        form->EdtImporto->SetText(L("0"));
        form->EdtNote->SetText(QString());
        form->EdtNumAtto->SetText(QString());
        form->EdtTipoAtto->SetText(QString());
        form->FramCredDeb1->EdtIdCredDeb->SetText(QString());
        // "nothing asked" has no function to run, and calling an empty std::function would throw.
        if (c.fill)
            c.fill(*form);
        form->BtnRicercaClick();
        EXPECT_EQ(listed(), c.found);
        // The condition is checked after every case: a typed text or date pasted into the SQL
        // would bring its quotes along.
        EXPECT_FALSE(form->BuildSearchCondition().contains(L("'")));
    }
}

TEST_F(ExpenditureFormTest, CancelledPaymentOrdersOfTheYearAreListedApart)
{
    // Differs from the seeded order in having DTAANN filled. Choice 1 of the radio group must then
    // show 9302 alone, while choice 0 shows cancelled and valid orders together.
    insert(L("CFMANDATI"), {{L("IDMAND"), 9302}, {L("ESER"), year}, {L("NUMMAND"), 2}, {L("IDLIQ"), 9201}, {L("IDIMP"), 9101},
                            {L("DTAMAND"), L("%1-06-03").arg(year)}, {L("DTAANN"), L("%1-06-04").arg(year)}, {L("IMPINI"), qint64(100)}});
    open(TFormGestSpesa::FunctionPaymentOrders);
    form->RGFlt->SetItemIndex(1);
    form->BtnRicercaClick();
    EXPECT_EQ(listed("IDMAND"), (QList<qint64>{9302}));
    form->RGFlt->SetItemIndex(0);
    form->BtnRicercaClick();
    EXPECT_EQ(listed("IDMAND"), (QList<qint64>{9301, 9302}));
}

// The orders form opens on the first chapter of its tree, here one of the year before: a search by
// number that the chapter hides leaves it, says so by "Visualizza tutti", and finds the order on
// another one; a search the chapter answers keeps to it.
TEST_F(ExpenditureFormTest, ASearchFromTheTreeLooksOverEveryOrderNotTheChapterItOpenedOn)
{
    const QString before = corvan::testing::NewChapter(*body,
        { { "ESER", QString::number(year - 1) }, { "APP", L("S") }, { "CAP", L("778") }, { "ART", L("1") },
            { "UEB", L("1010203") }, { "CODVOCE", L("301") }, { "CODCDR", codCdr } });
    ASSERT_FALSE(before.isEmpty());
    // Gives each order a chapter of its own, 9301 the host's and 9302 the one of the year before,
    // so the ids listed tell which chapter is in force.
    exec(L("UPDATE CFMANDATI SET IDCAPITOLO = ? WHERE IDMAND = 9301"), { chapterS.toLongLong() });
    insert(L("CFMANDATI"),
        { { L("IDMAND"), 9302 }, { L("ESER"), year }, { L("NUMMAND"), 2 }, { L("IDLIQ"), 9201 },
            { L("IDIMP"), 9101 }, { L("IDCAPITOLO"), before.toLongLong() },
            { L("DTAMAND"), L("%1-06-03").arg(year) }, { L("IMPINI"), qint64(100) } });
    // Built without open(), which would press the button for viewing everything and so leave the
    // tree before the search could.
    form = std::make_unique<TFormGestSpesa>();
    form->Setup(spese.get(), vwSpese.get(), L("Gestione Spese"), L("ADMIN"), L("1111111111"),
        TFormGestSpesa::FunctionPaymentOrders, false, QString(), QString());
    form->show();
    QApplication::processEvents();
    ASSERT_FALSE(form->BtnViewAll->isChecked());
    ASSERT_EQ(listed("IDMAND"), (QList<qint64> { 9302 }))
        << "the tree opens on the chapter of the year before";
    form->EdtNumImpLiqManFlt->setFocus();
    // Real key and mouse events are used here, so the wiring from the button to the search is
    // tested along with the search itself.
    QTest::keyClicks(form->EdtNumImpLiqManFlt, L("1"));
    QTest::mouseClick(form->BtnRicerca, Qt::LeftButton);
    EXPECT_TRUE(form->BtnViewAll->isChecked()) << "the search says it left the chapter";
    EXPECT_EQ(listed("IDMAND"), (QList<qint64> { 9301 }));
    form->EdtNumImpLiqManFlt->SetText(QString());
    // Goes back to the chapter by the button. The next search, for number 2, has its answer inside
    // that chapter, so the button must stay up.
    form->BtnViewAll->setChecked(false);
    form->BtnViewAllClick();
    ASSERT_EQ(listed("IDMAND"), (QList<qint64> { 9302 }));
    form->EdtNumImpLiqManFlt->setFocus();
    QTest::keyClicks(form->EdtNumImpLiqManFlt, L("2"));
    QTest::mouseClick(form->BtnRicerca, Qt::LeftButton);
    EXPECT_FALSE(form->BtnViewAll->isChecked());
    EXPECT_EQ(listed("IDMAND"), (QList<qint64> { 9302 }));
}

TEST_F(ExpenditureFormTest, WithNoMovementTheLockSaysSoAndCallsNothing)
{
    struct Case {
        const char* name;
        // A pointer to member lets one loop try the four locks, each with its own function,
        // caption and text.
        bool (TFormGestSpesa::*lock)();
        const char* function;
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {"commitment", &TFormGestSpesa::LockCommitment, "fnCFImpCFLiqCfMandRlkDph", "Gestione Impegni", "Nessun impegno selezionato"},
        {"liquidation", &TFormGestSpesa::LockLiquidation, "fnCFLiqCFImpCFMandRLkDph", "Gestione Liquidazioni",
         "Nessuna liquidazione selezionata"},
        {"payment order", &TFormGestSpesa::LockPaymentOrder, "fnCFMandCFLiqCFImpRLkDph", "Gestione Mandati", "Nessun mandato selezionato"},
        {"payment-order chapter", &TFormGestSpesa::LockPaymentOrderUEB, "fnCFMandCFLiqCFImpUEBRLkDph", "Gestione Mandati",
         "Nessun Dettaglio di mandato selezionato"},
    };
    // All four spies are set before the form opens, because calls() would answer 0 for a function
    // nobody watches.
    spy("pkGestSpeseImp", "fnCFImpCFLiqCfMandRlkDph");
    spy("pkGestSpeseLiq", "fnCFLiqCFImpCFMandRLkDph");
    spy("pkGestSpeseMand", "fnCFMandCFLiqCFImpRLkDph");
    spy("pkGestSpeseMand", "fnCFMandCFLiqCFImpUEBRLkDph");
    // Rows go from the orders back to the commitments, details before heads, so nothing is deleted
    // while another row still refers to it.
    exec(L("DELETE FROM CFDETTMANDATI"));
    exec(L("DELETE FROM CFMANDATI"));
    exec(L("DELETE FROM CFDETTLIQUIDAZIONI"));
    exec(L("DELETE FROM CFLIQUIDAZIONI"));
    exec(L("DELETE FROM CFDETTIMPEGNI"));
    exec(L("DELETE FROM CFIMPEGNI"));
    open(TFormGestSpesa::FunctionCommitments);
    const QString mode = form->FormMode;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // A lock with no current movement must return false after exactly one box, without
        // reaching its stored function.
        EXPECT_FALSE((form.get()->*c.lock)());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().caption, L(c.caption));
        EXPECT_EQ(boxes.last().text, L(c.text));
        EXPECT_EQ(calls(c.function), 0);
    }
    // asking for "MODIFICA" with nothing shown stays where it was
    form->SetFormMode(L("MODIFICA"));
    EXPECT_EQ(form->FormMode, mode);
    EXPECT_EQ(calls("fnCFImpCFLiqCfMandRlkDph"), 0);
}

TEST_F(ExpenditureFormTest, ASecondLockPresentsTheStampTheFirstReturned)
{
    // The stamp parameter is recorded in place of the plain "call", so the list holds what the
    // form presented at each lock, in order.
    QStringList& sent = spy("pkGestSpeseImp", "fnCFImpCFLiqCfMandRlkDph", "TMSLOCK");
    open(TFormGestSpesa::FunctionCommitments);
    form->EdtNumImpLiqManFlt->SetText(L("12"));
    form->BtnRicercaClick();
    ASSERT_EQ(form->CurrentIdImp(), L("9101"));
    const QString read = value(L("SELECT TMSLOCK FROM CFIMPEGNI WHERE IDIMP = 9101"));
    // Starts the form from the stamp now in the table, so the first value sent is known in
    // advance.
    form->LockStampImp = read;
    ASSERT_TRUE(form->LockCommitment());
    const QString first = form->LockStampImp;
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(form->LockCommitment());
    // The first lock sends the stamp read from the row. The second must send the one the first
    // brought back, or it would present a stamp already out of date.
    EXPECT_EQ(sent, (QStringList{read, first}));
    // another session is refused by name, and the stamp held stays the one this form had
    ASSERT_TRUE(form->ReleaseCommitment());
    // The second session takes the lock by calling the function directly, without a form; a result
    // of 1 means it was granted.
    const qint64 other = body->openSession();
    const db::CallResult r = call(L("pkGestSpeseImp"), L("fnCFImpCFLiqCfMandRlkDph"), {L("9101"), QString::number(other), read, L("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString held = form->LockStampImp;
    boxes.clear();
    EXPECT_FALSE(form->LockCommitment());
    // A refused lock must not overwrite the stamp, which a later attempt by this form will present
    // again.
    EXPECT_EQ(form->LockStampImp, held);
    EXPECT_EQ(boxes.count(), 1);
}

TEST_F(ExpenditureFormTest, TheOnlyDetailOfAPaymentOrderIsNeverDeletedAndItsLocksGoBack)
{
    spy("pkGestSpeseMand", "fnCFDettMandatiDel");
    open(TFormGestSpesa::FunctionPaymentOrders);
    ASSERT_EQ(form->CurrentIdMand(), L("9301"));
    form->GridDblClick();
    form->PCImpLiqMan->setCurrentWidget(form->TSMandati);
    // The case only makes sense with a single detail, so this is checked before the deletion is
    // tried.
    ASSERT_EQ(spese->CfDettMan->recordCount(), 1);
    boxes.clear();
    form->BtnDelManImpClick();
    // The refusal has to come before the question: no box may ask to confirm a deletion that will
    // not happen.
    for (const MsgRequest& box : boxes.boxes())
        EXPECT_NE(box.text, L("Confermi la cancellazione ?"));
    EXPECT_EQ(calls("fnCFDettMandatiDel"), 0);
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFDETTMANDATI WHERE IDMAND = 9301")), L("1"));
    EXPECT_NE(form->FormMode, L("MODIFICA"));
    // nothing of the order stays locked: another session takes it
    const qint64 other = body->openSession();
    // The stamp is read afresh from the row, so an old stamp plays no part in the answer and the
    // result speaks of the lock alone.
    const db::CallResult r = call(L("pkGestSpeseMand"), L("fnCFMandCFLiqCFImpRLkDph"),
                                  {L("9301"), QString::number(other), value(L("SELECT TMSLOCK FROM CFMANDATI WHERE IDMAND = 9301")), L("S"), L("?")});
    EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
}

TEST_F(ExpenditureFormTest, DeletingTheOnlyLiquidationDetailWarnsThenShowsTheCommitments)
{
    // an order on the detail would stop the deletion
    exec(L("DELETE FROM CFDETTMANDATI"));
    exec(L("DELETE FROM CFMANDATI"));
    open(TFormGestSpesa::FunctionCommitments);
    form->EdtNumImpLiqManFlt->SetText(L("12"));
    form->BtnRicercaClick();
    form->GridDblClick();
    form->PCImpLiqMan->setCurrentWidget(form->TSLiquidazioni);
    ASSERT_EQ(form->CurrentIdLiq(), L("9201"));
    // The detail to delete is chosen by number, here the only one of liquidation 9201.
    form->NumDettLiq = L("1");
    boxes.clear();
    boxes.push(ResultYes);
    form->BtnDelLiqImpClick();
    ASSERT_GE(boxes.count(), 1);
    // The warning is compared letter by letter, including the backticks used as accents and
    // apostrophes and the space at the end.
    EXPECT_EQ(boxes.boxes().first().text, L("Cancellando l`ultimo dettaglio sara` cancellata l`intera liquidazione. Continuare ? "));
    EXPECT_EQ(boxes.boxes().first().icon, int(IconWarning));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFDETTLIQUIDAZIONI WHERE IDLIQ = 9201")), L("0"));
    // Detail and head must both be gone, as the warning said. With no liquidation left to show,
    // the form then returns to the commitments' page.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFLIQUIDAZIONI WHERE IDLIQ = 9201")), L("0"));
    EXPECT_EQ(form->PCImpLiqMan->currentWidget(), form->TSImpegni);
    EXPECT_NE(form->FormMode, L("MODIFICA"));
}

TEST_F(ExpenditureFormTest, TheChapterTreeKeepsTheChapterArticleAndManagerTyped)
{
    // A second chapter, 777 article 3, of the same year and with the same responsibility code as
    // the host's, so a chapter typed can tell the two apart.
    const qint64 other = corvan::testing::NewChapter(*body,
        { { "ESER", QString::number(year) }, { "APP", L("S") }, { "CAP", L("777") }, { "ART", L("3") },
            { "UEB", L("1010203") }, { "CODVOCE", L("301") },
            { "CODCDR",
                codCdr } }).toLongLong();
    ASSERT_NE(other, 0);
    head(9105, 16, "-05-11", "Altro capitolo", 1000, QString());
    // head() files each commitment under chapterS, so 9105 is moved afterwards to give the new
    // chapter a movement of its own.
    exec(L("UPDATE CFIMPEGNI SET IDCAPITOLO = ? WHERE IDIMP = 9105"), { other });
    // Read from the table because the host picks its chapter; only 777 and its article are fixed
    // by this test.
    const QString cap = value(L("SELECT CAP FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {chapterS.toLongLong()});
    const QString art = value(L("SELECT ART FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {chapterS.toLongLong()});
    struct Case {
        const char* name;
        QString chapter, article, manager;
        QList<qint64> shown;
    };
    const Case cases[] = {
        { "nothing typed", {}, {}, {}, { chapterS.toLongLong(), other } },
        { "chapter", L("777"), {}, {}, { other } },
        { "chapter and article", cap, art, {}, { chapterS.toLongLong() } },
        { "an article the chapter lacks", L("777"), L("4"), {}, {} },
        { "manager", {}, {}, codResp, { chapterS.toLongLong(), other } },
        // a quote is a value to compare, nothing more
        { "a manager nobody is", {}, {}, L("O'B"), {} },
    };
    open(TFormGestSpesa::FunctionCommitments);
    form->BtnViewAll->setChecked(false);
    form->BtnViewAllClick();
    TDataSet* tree = vwSpese->CFImpPEG;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->EdtCapitolo->SetText(c.chapter);
        form->EdtArticolo->SetText(c.article);
        form->EdtRespCap->SetText(c.manager);
        // Both fields must match together: 777 has article 3, so 777 with article 4 leaves the
        // tree empty. The shown ids come from the data set under the tree, not from its nodes.
        form->ApplyChapterTreeFilter();
        QList<qint64> shown;
        for (tree->first(); !tree->eof(); tree->next())
            shown << tree->fieldByName(L("IDCAPITOLO"))->asInteger();
        std::sort(shown.begin(), shown.end());
        QList<qint64> expected = c.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(ExpenditureFormTest, CyclicInsertionOnAPaymentOrdersFormNotesHowToStopThenOpensTheWizard)
{
    QList<bool> loops;
    // Stands in for the wizard and records whether it was opened in cyclic mode. It refers to the
    // local list, and the registration is static, so it is replaced by an empty one before this
    // test ends.
    TFormGestSpesa::RegisterWizard(L("TFormNewImp.ShowForm"), [&](TFormGestSpesa::WizardCall& call) {
        EXPECT_EQ(call.mode, 6);
        loops << call.loop;
        return 2;
    });
    open(TFormGestSpesa::FunctionPaymentOrders);
    boxes.clear();
    // Triggering a checkable action flips it, so this first trigger switches the cyclic insertion
    // on. The later one starts from a state set to checked and therefore switches it off.
    form->LoopIns->trigger();
    TFormGestSpesa::RegisterWizard(L("TFormNewImp.ShowForm"), {});
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.boxes().first().text, L("Nota : Per terminare l'inserimento ciclico basta premere \"Annulla\""));
    EXPECT_EQ(loops, (QList<bool>{true}));
    // unchecking opens nothing
    form->LoopIns->setChecked(true);
    loops.clear();
    form->LoopIns->trigger();
    EXPECT_FALSE(form->LoopIns->isChecked());
    EXPECT_TRUE(loops.isEmpty());
}

TEST_F(ExpenditureFormTest, WithTheTreeShownTheSearchNarrowsTheChaptersList)
{
    open(TFormGestSpesa::FunctionCommitments);
    form->BtnViewAll->setChecked(false);
    form->BtnViewAllClick();
    controls::TCVDBTreeView* tree = form->DBTreePEG;
    // Looks for the host's chapter by the id in the node's values, so the test doesn't depend on
    // its position in the tree.
    for (int i = 0; i < tree->NodeCount(); ++i)
        if (tree->NodeOf(tree->NodeAt(i)).values.value(L("IDCAPITOLO")).toString() == chapterS)
            tree->setCurrentItem(tree->NodeAt(i));
    // With the tree shown, the grid reads the chapter's list from vwSpese and not the year's list
    // in spese, which is why the search has to narrow the former.
    ASSERT_EQ(form->DBGridImp->DataSource(), vwSpese->DSImpegni);
    EXPECT_EQ(listed(), (QList<qint64>{9101, 9102, 9103, 9104}));
    form->EdtNumImpLiqManFlt->SetText(L("12"));
    form->BtnRicercaClick();
    EXPECT_EQ(listed(), (QList<qint64>{9101}));
    // the head of the year is left without the condition
    EXPECT_TRUE(spese->CfImpegni->filterSql().isEmpty());
    // An emptied field must lift the condition again: the list goes from 9101 alone back to all
    // four commitments of the chapter.
    form->EdtNumImpLiqManFlt->SetText(QString());
    form->BtnRicercaClick();
    EXPECT_EQ(listed(), (QList<qint64>{9101, 9102, 9103, 9104}));
}

TEST_F(ExpenditureFormTest, ARefusedDeletionLeavesTheCommitmentAndGivesItsLockBack)
{
    open(TFormGestSpesa::FunctionCommitments);
    form->EdtNumImpLiqManFlt->SetText(L("12"));
    form->BtnRicercaClick();
    form->GridDblClick();
    form->SetFormMode(L("MODIFICA"));
    ASSERT_EQ(form->FormMode, L("MODIFICA"));
    boxes.clear();
    // One answer is enough, for the confirmation. The second box expected below is the form
    // reporting that the deletion was refused.
    boxes.push(ResultYes);
    form->BtnCancellaClick();
    ASSERT_GE(boxes.count(), 2);
    EXPECT_EQ(boxes.boxes().at(0).text, L("Confermi la cancellazione ?"));
    EXPECT_EQ(boxes.boxes().at(0).caption, L("Gestione Spese"));
    // a commitment with liquidations stays
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFIMPEGNI WHERE IDIMP = 9101")), L("1"));
    // Leaving MODIFICA goes together with giving the lock back, which the second session then
    // proves by taking it.
    EXPECT_EQ(form->FormMode, L("RICERCA"));
    const qint64 other = body->openSession();
    const db::CallResult r = call(L("pkGestSpeseImp"), L("fnCFImpCFLiqCfMandRlkDph"),
                                  {L("9101"), QString::number(other), value(L("SELECT TMSLOCK FROM CFIMPEGNI WHERE IDIMP = 9101")), L("?")});
    EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
}

TEST_F(ExpenditureFormTest, DeletingACommitmentDetailKeepsTheCommitmentLockedInModifica)
{
    open(TFormGestSpesa::FunctionCommitments);
    form->EdtNumImpLiqManFlt->SetText(L("15"));
    form->BtnRicercaClick();
    form->GridDblClick();
    // This commitment has one detail and no liquidation, so nothing stands in the way of deleting
    // the detail.
    ASSERT_EQ(form->CurrentIdImp(), L("9104"));
    boxes.clear();
    boxes.push(ResultYes);
    form->BtnDelImpImpClick();
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFDETTIMPEGNI WHERE IDIMP = 9104")), L("0"));
    EXPECT_EQ(form->FormMode, L("MODIFICA"));
    const qint64 other = body->openSession();
    const db::CallResult r = call(L("pkGestSpeseImp"), L("fnCFImpCFLiqCfMandRlkDph"),
                                  {L("9104"), QString::number(other), value(L("SELECT TMSLOCK FROM CFIMPEGNI WHERE IDIMP = 9104")), L("?")});
    // The opposite of the refused deletion: here the other session must get less than 1, because
    // the form goes on editing the commitment.
    EXPECT_LT(r.result, 1) << "the commitment is still this form's";
    // "No" deletes nothing and still leaves the form in MODIFICA
    insert(L("CFDETTIMPEGNI"), {{L("IDIMP"), 9104}, {L("NUMDETTIMP"), 2}, {L("IDCREDDEB"), creditorB.toLongLong()}, {L("IMPINI"), qint64(100)},
                                {L("CODCDR"), codCdr.toLongLong()}, {L("NUMCDR"), numCdr.toLongLong()}, {L("CODRESP"), codResp}});
    // The detail numbered 2 was added so that there is something to delete; after "No" it must
    // still be there.
    boxes.push(ResultNo);
    form->BtnDelImpImpClick();
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFDETTIMPEGNI WHERE IDIMP = 9104")), L("1"));
    EXPECT_EQ(form->FormMode, L("MODIFICA"));
}

} // namespace
