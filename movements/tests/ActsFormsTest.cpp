// The shared look-ups, the acts dialog and the registers of acts and types on a demo body: what the
// reset restores, the caller's filter of the acts, the search by type, number and year, the
// predefined acts, the centre and manager a type asks for, the number proposed, and the rights.

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/movements/MovementsDatabase.h"
#include "core/shell/SecretStore.h"
#include "movements/ActPage.h"
#include "movements/ActWorkflow.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmAtti.h"
#include "movements/FrmDlgAtti.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::movements;

namespace {

const QString kPredefined = QString::fromUtf8("L'Atto selezionato è predefinito e non può essere modificato");
// Compared as a beginning only, since the box goes on with more text; kPredefined is compared
// whole.
const QString kMandatory = QStringLiteral("Campi obbligatori non inseriti o errati");
QString L(const char* s) { return QString::fromUtf8(s); }

// Each test gets a new demo body, with a session, a stored procedure object and a data module on
// the same connection. `boxes` keeps the message boxes shown and answers them with the results
// pushed beforehand, so a step that asks for a decision needs its answer queued first.
class ActsFormsTest : public ::testing::Test {
protected:
    // Done once for the suite, before the first body is made and calls the functions of the
    // movements.
    static void SetUpTestSuite() { db::RegisterMovementsDatabase(); }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        session.setConnectionName(body->connectionName());
        session.setUserName(body->bodyUser());
        session.setConnected(true);
        proc = TCVStoredProc(body->connectionName(), body->bodyUser());
        // The session code is global to the process. It must match the one insertAct passes, so
        // that direct calls and forms act as the same session.
        SetSessionCode(body->sessionText());
        dm = std::make_unique<TDMGestGenerale>();
        dm->SetSession(&session, &proc);
        // an assignment whose centre holds chapters, so that the list of centres shows it
        cdr = value(L("SELECT MIN(CODCDR) FROM CFCAPITOLIPEG"));
        // The same centre under two keys: `cdr` is the code stored with an act, `numCdr` the
        // number a user types. Tests type the second and expect the first.
        numCdr = value(L("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {cdr.toLongLong()});
        codResp = value(L("SELECT CODRESP FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {cdr.toLongLong()});
    }
    void TearDown() override
    {
        // Driver and draft opener are static and hold lambdas that refer to a test's locals; left
        // set, they would be called in the next test with dangling references. The data module
        // goes while its session is still there.
        TFormDlgAtti::SetDriver({});
        TFormAtti::SetDraftOpener({});
        dm.reset();
        SetSessionCode(QString());
    }
    QString value(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = db::SqlRunner(body->connection()).scalar(sql, values);
        // A NULL gets a text of its own, so that it differs from an empty value. MIN over no rows
        // gives NULL, which a test can then rule out with ASSERT_NE.
        return v.isNull() ? L("<null>") : v.toString();
    }
    void exec(const QString& sql) { db::SqlRunner(body->connection()).exec(sql); }
    // Writes through the stored function rather than by plain INSERT and gives back the new act's
    // id, read from the "?" at position 8. An empty `codCdr` leaves the act without a centre.
    QString insertAct(int type, int number, const QString& date, const QString& codCdr = QString())
    {
        const db::CallResult r = db::ExecuteCall(body->connection(), body->bodyUser(), L("PkGestServ"), L("fncfAttiIns"),
                                                 {QString::number(number), date, QString::number(type), L("Oggetto"), codCdr, QString(),
                                                  QString(), body->sessionText(), L("?")});
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that has one.
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(8);
    }
    // Counts the locks of the whole body, so 0 means that nobody holds one.
    int locks() { return value(L("SELECT COUNT(*) FROM CFLOCKS")).toInt(); }
    // Lists the acts in the query's current order and under its current filter. The walk leaves
    // the cursor at the end, so a test that needs a certain act has to locate it afterwards.
    QStringList listedIds()
    {
        QStringList ids;
        TCVOraQuery* q = dm->CfAtti;
        for (q->first(); !q->eof(); q->next())
            ids << q->fieldByName(L("IDATTO"))->asString();
        return ids;
    }
    // Opens a register the way the program does: queries reset, then Setup with the rights, then
    // Open. The reset keeps a filter or text set earlier in the test out of the new form. Each
    // digit of `rights` is one right, "1" granting it.
    template <typename Form>
    std::unique_ptr<Form> open(const QString& rights = L("11111"))
    {
        dm->RipristinaQuery();
        auto f = std::make_unique<Form>();
        f->Setup(L("Atti"), L("ADMIN"), rights);
        f->Open();
        return f;
    }

    // Declared first and so destroyed last: the session and the procedure use the body's
    // connection and must go before it.
    std::unique_ptr<corvan::testing::BodyFixture> body;
    TCVOraSession session;
    TCVStoredProc proc;
    std::unique_ptr<TDMGestGenerale> dm;
    corvan::testing::ScriptedResponder boxes;
    QString cdr, numCdr, codResp;
};

// Disturbs one thing of each kind first: a filter, a statement, an open query, a cut master link,
// and a text given to a query that has none by default. A reset that forgets one of them fails on
// that query by name.
TEST_F(ActsFormsTest, TheResetPutsEveryQueryBackClosedWithItsTextAndMasterAndNoFilter)
{
    dm->CfAtti->setFilterSql(L("NUMCDR = 5"));
    dm->CfAtti->setSql(L("SELECT * FROM VWFRMCFATTI ORDER BY NUMATTO"));
    dm->CfTipiAtto->open();
    dm->CfResponsabili->setMasterSource(nullptr);
    dm->VwFrmCfDestUsoDest->setSql(L("SELECT DISTINCT IDDEST FROM VWFRMCFDESTUSO"));
    dm->RipristinaQuery();
    for (TCVOraQuery* q : dm->findChildren<TCVOraQuery*>()) {
        EXPECT_FALSE(q->active()) << q->objectName().toStdString();
        EXPECT_TRUE(q->filterSql().isEmpty()) << q->objectName().toStdString();
        EXPECT_EQ(q->sql(), dm->DefaultSql(q)) << q->objectName().toStdString();
    }
    // These two have no text of their own by default; they get one only when they are used.
    EXPECT_TRUE(dm->VwFrmCfDestUsoDest->sql().isEmpty());
    EXPECT_TRUE(dm->CfCapitoliPEGDes->sql().isEmpty());
    EXPECT_EQ(dm->CfResponsabili->masterSource(), dm->DSCentriResp);
    EXPECT_EQ(dm->VwFrmCfDestUsoCap->masterSource(), dm->DSDestUsoDest);
    EXPECT_EQ(dm->CfAtti->masterSource(), nullptr);
}

TEST_F(ActsFormsTest, ADestinationRowShowsChapterBackslashArticle)
{
    TCVOraQuery* q = dm->VwFrmCfDestUsoCap;
    // Cut from its master, the query depends on nothing but the one-row statement given here.
    q->setMasterSource(nullptr);
    q->setSql(L("SELECT 1040 AS CAPS, 2 AS ARTS, 20 AS CAPE, 15 AS ARTE"));
    q->open();
    // The value holds a single backslash: chapter 1040 and article 2 give 1040\2, written with two
    // in the literal.
    EXPECT_EQ(q->fieldByName(L("CAPARTS"))->asString(), L("1040\\2"));
    EXPECT_EQ(q->fieldByName(L("CAPARTE"))->asString(), L("20\\15"));
}

TEST_F(ActsFormsTest, CostCentresNarrowToAChaptersOwnAndManagersFollowTheirCentre)
{
    // a chapter's own centres are those its split gives shares: the demo's offices chapter has two
    const QString chapter
        = value(L("SELECT MIN(IDCAPITOLO) FROM CFPEGPERCDC WHERE CODCDC NOT IN ('0', '0000')"));
    // The lowest and the highest code of the split, joined by a blank. This describes the whole
    // split only because the chapter has exactly two centres; a third would make the comparison of
    // the offered codes fail.
    const QString own = value(L("SELECT MIN(CODCDC) || ' ' || MAX(CODCDC) FROM CFPEGPERCDC WHERE CODCDC NOT "
                                "IN ('0', '0000') AND IDCAPITOLO = ")
        + chapter);
    const QString other = value(L("SELECT MAX(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE IDCAPITOLO NOT IN (SELECT "
                                  "IDCAPITOLO FROM CFPEGPERCDC)"));
    ASSERT_NE(chapter, other);
    ASSERT_NE(own.section(QLatin1Char(' '), 0, 0), own.section(QLatin1Char(' '), 1, 1));
    const int all = value(L("SELECT COUNT(*) FROM CFCENTRIDICOSTORICAVO")).toInt();
    // With two centres in all, the narrowed list would equal the full one and the test would prove
    // nothing.
    ASSERT_GT(all, 2);
    // a centre on the chapter's row is none of its split
    exec(QStringLiteral("UPDATE CFCAPITOLIPEG SET CODCDC = '%1' WHERE IDCAPITOLO = %2")
             .arg(own.section(QLatin1Char(' '), 0, 0), other));
    TCVOraQuery* q = dm->CfCentroCostoRicavo;
    // True means the list was narrowed to the split. The call also opens the query, so the rows
    // can be read at once.
    EXPECT_TRUE(dm->ImpostaCentriCostoCapitolo(chapter));
    ASSERT_TRUE(q->active());
    QStringList offered;
    for (q->first(); !q->eof(); q->next())
        offered << q->fieldByName(L("CODCDC"))->asString();
    offered.sort();
    EXPECT_EQ(offered.join(QLatin1Char(' ')), own);
    // no centre of its own, or no chapter at all: every centre, once each
    for (const QString& id : {other, L("x")}) {
        // False tells the caller that the full list is offered. The first id is a real chapter
        // that only has a centre on its own row, the second is not even a number; both must end
        // with the same count.
        EXPECT_FALSE(dm->ImpostaCentriCostoCapitolo(id)) << id.toStdString();
        ASSERT_TRUE(q->active()) << id.toStdString();
        EXPECT_EQ(q->recordCount(), all) << id.toStdString();
    }

    TCVOraQuery* centres = dm->CfCentriResp;
    centres->open();
    dm->CfResponsabili->open();
    int seen = 0;
    // Each step of the master has to load the managers of the new centre. No manager list may be
    // empty, or the inner loop would pass without comparing anything.
    for (centres->first(); !centres->eof(); centres->next(), ++seen) {
        const qint64 centre = centres->fieldByName(L("NUMCDR"))->asInteger();
        ASSERT_FALSE(dm->CfResponsabili->isEmpty()) << centre;
        for (dm->CfResponsabili->first(); !dm->CfResponsabili->eof(); dm->CfResponsabili->next())
            EXPECT_EQ(dm->CfResponsabili->fieldByName(L("NUMCDR"))->asInteger(), centre);
    }
    // With one centre only, a detail that never follows its master would pass as well.
    EXPECT_GE(seen, 2);
}

TEST_F(ActsFormsTest, TheCallersFilterIsKeptExtendedByTheTypeConditionAndGivenBack)
{
    // A type below zero is one the dialog hides unless the caller asks for it. Act 900 belongs to
    // it, so finding 900 shows whether the hiding condition was applied.
    exec(L("INSERT INTO CFTIPIATTO (IDTIPOATTO, DESTIPOATTO, FLCDROBBL) VALUES (-1, 'Interno', 'N')"));
    exec(L("INSERT INTO CFATTI (IDATTO, IDTIPOATTO, NUMATTO, DTAATTO) VALUES (900, -1, 1, '2009-01-01')"));
    struct Case {
        QString caller;
        QString base;
        bool hiddenShown;
    };
    // The caller's alternatives stand in brackets, so the added condition holds for both. A filter
    // that already speaks of the type is left alone, which lets act 900 through; an empty one
    // becomes the type condition without a leading "and".
    const Case cases[] = {
        {L("( NUMCDR = 5 OR NUMCDR IS NULL )"), L("( NUMCDR = 5 OR NUMCDR IS NULL ) and IDTIPOATTO >= 0"), false},
        {L("IDTIPOATTO = -1"), L("IDTIPOATTO = -1"), true},
        {QString(), L("IDTIPOATTO >= 0"), false},
    };
    for (const Case& c : cases) {
        dm->RipristinaQuery();
        dm->CfAtti->setFilterSql(c.caller);
        dm->CfAtti->open();
        QString during;
        bool hiddenShown = false;
        TFormDlgAtti::SetDriver([&](TFormDlgAtti& d) {
            // Read before the search below changes the filter, so this is what the dialog itself
            // made of the caller's.
            during = dm->CfAtti->filterSql();
            hiddenShown = dm->CfAtti->locate(L("IDATTO"), 900);
            d.EdtNumAttoFlt->SetText(L("1")); // a search of the user's own
            return int(QDialog::Rejected);
        });
        // Any value but 0 would do: a dialog left without a choice must overwrite it.
        qint64 id = 77;
        EXPECT_NE(TFormDlgAtti::ShowForm(id), int(QDialog::Accepted));
        EXPECT_EQ(id, 0);
        EXPECT_EQ(during, c.base);
        EXPECT_EQ(hiddenShown, c.hiddenShown) << c.caller.toStdString();
        // The number typed in the dialog is gone from the filter, while the type condition stays:
        // the first caller gets back its brackets followed by "and IDTIPOATTO >= 0".
        EXPECT_EQ(dm->CfAtti->filterSql(), c.base) << "the caller finds its filter again";
    }
}

TEST_F(ActsFormsTest, TypeThreeNumberTwelveOfTwoThousandNineIsFoundAndReturnedAndRecalled)
{
    const QString wanted = insertAct(3, 12, L("01/03/2009"), cdr);
    // Each of the three other acts misses the search in one criterion: the year, the type or the
    // number. A criterion that is ignored lets exactly one of them into the list.
    insertAct(3, 12, L("01/03/2010"), cdr);
    insertAct(1, 12, L("01/03/2009"));
    insertAct(3, 13, L("01/03/2009"), cdr);
    dm->RipristinaQuery();
    dm->CfAtti->open();
    QString filter;
    QStringList listed;
    TFormDlgAtti::SetDriver([&](TFormDlgAtti& d) {
        d.EdtTipoAttoFlt->SetText(L("3"));
        d.EdtNumAttoFlt->SetText(L("12"));
        d.EdtAnnoAttoFlt->SetText(L("2009"));
        // Read straight after typing and before any button, so the fields must filter by
        // themselves.
        filter = dm->CfAtti->filterSql();
        listed = listedIds();
        d.BtnApplica->click();
        // The click has closed the dialog by now, so its own result is handed on as the answer of
        // the driver.
        return d.result();
    });
    qint64 id = 0;
    ASSERT_EQ(TFormDlgAtti::ShowForm(id), int(QDialog::Accepted));
    EXPECT_EQ(listed, QStringList{wanted});
    EXPECT_EQ(QString::number(id), wanted);
    // The conditions follow in a fixed order: type, number, then the start of the year.
    EXPECT_LT(filter.indexOf(L("IDTIPOATTO =")), filter.indexOf(L("NUMATTO =")));
    EXPECT_LT(filter.indexOf(L("NUMATTO =")), filter.indexOf(L("DTAATTO >=")));
    EXPECT_FALSE(filter.contains(L("2009"))) << "the year is bound, not spelled: " << filter.toStdString();
    EXPECT_EQ(TFormDlgAtti::LastSearch(), (QStringList{L("3"), L("12"), L("2009")}));

    // the next opening loads the last search again
    TFormDlgAtti::SetDriver([&](TFormDlgAtti& d) {
        // Emptied first, so that the texts and the one listed act can come only from the stored
        // search.
        d.SvuotaFiltri();
        d.BtnCaricaFiltro->click();
        listed = listedIds();
        EXPECT_EQ(d.EdtAnnoAttoFlt->GetText(), L("2009"));
        return int(QDialog::Rejected);
    });
    // This opening ends without a choice; what counts is the list seen by the driver.
    TFormDlgAtti::ShowForm(id);
    EXPECT_EQ(listed, QStringList{wanted});
}

// The finder lists the acts by year, type and number whatever order they were written in, under a
// title of its own.
TEST_F(ActsFormsTest, TheFinderListsTheActsByYearTypeAndNumberUnderItsOwnTitle)
{
    // The dates rise in the order of writing within 2009, so sorting by date would give 16, 6, 20,
    // 7 and be noticed. Numbers sorted as text would put 16 before 6. The expected order is act 20
    // of type 1, then 6, 7 and 16 of type 3, then the act of 2010.
    const struct {
        int type, number;
        const char* date;
    } written[] = { { 3, 16, "01/03/2009" }, { 3, 6, "02/03/2009" }, { 1, 20, "03/03/2009" },
        { 3, 7, "04/03/2009" }, { 1, 2, "01/01/2010" } };
    QStringList ids;
    for (const auto& w : written)
        ids << insertAct(w.type, w.number, L(w.date), cdr);
    // type 1 before type 3 in 2009, the numbers in order, then 2010
    const QStringList expected { ids[2], ids[1], ids[3], ids[0], ids[4] };
    dm->RipristinaQuery();
    dm->CfAtti->open();
    QStringList listed;
    QString title;
    TFormDlgAtti::SetDriver([&](TFormDlgAtti& d) {
        title = d.windowTitle();
        // The demo body has acts of its own; they are passed over and only the order among the
        // five written here is compared.
        for (const QString& id : listedIds())
            if (ids.contains(id))
                listed << id;
        return int(QDialog::Rejected);
    });
    qint64 id = 0;
    TFormDlgAtti::ShowForm(id);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(title, L("Atti amministrativi"));
}

TEST_F(ActsFormsTest, APredefinedActIsNotModifiedAndTakesNoLockInTheDialogOrTheRegister)
{
    // The predefined acts are those of type 0, and the demo body must hold at least one for the
    // test to mean anything.
    const QString own = value(L("SELECT MIN(IDATTO) FROM CFATTI WHERE IDTIPOATTO = 0"));
    ASSERT_NE(own, L("<null>"));
    dm->RipristinaQuery();
    dm->CfAtti->open();
    {
        // The dialog lives in a block of its own because it works on the same query as the
        // register opened later; it has to be gone by then.
        TFormDlgAtti d;
        d.Open();
        ASSERT_TRUE(dm->CfAtti->locate(L("IDATTO"), own.toLongLong()));
        // The refusal must leave three things as they were: the mode stays "RICERCA", the user
        // reads why, and no lock remains.
        EXPECT_FALSE(d.Modifica());
        EXPECT_EQ(d.Mode(), L("RICERCA"));
        ASSERT_FALSE(boxes.boxes().isEmpty());
        EXPECT_EQ(boxes.boxes().last().text, kPredefined);
        EXPECT_EQ(locks(), 0);
        // a regular act is locked, and given back by Annulla
        const QString regular = insertAct(1, 30, L("01/02/2009"));
        // The act was written past the open query, which shows it only after being read again.
        d.Refresh();
        ASSERT_TRUE(dm->CfAtti->locate(L("IDATTO"), regular.toLongLong()));
        ASSERT_TRUE(d.Modifica());
        EXPECT_EQ(locks(), 1);
        d.Annulla();
        EXPECT_EQ(locks(), 0);
    }
    // Without this the last box could still be the one of the dialog, and a silent refusal by the
    // register would pass.
    boxes.clear();
    auto f = open<TFormAtti>();
    ASSERT_TRUE(dm->CfAtti->locate(L("IDATTO"), own.toLongLong()));
    EXPECT_FALSE(f->Modifica());
    EXPECT_EQ(f->Mode(), L("RICERCA"));
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_EQ(boxes.boxes().last().text, kPredefined);
    EXPECT_EQ(locks(), 0);
}

TEST_F(ActsFormsTest, TheNumberIsProposedOnlyWithTypeAndDate)
{
    // The highest number of type 1 in 2009 is then 7, so the proposal for 15/06/2009 has to be 8.
    insertAct(1, 7, L("01/02/2009"));
    dm->RipristinaQuery();
    dm->CfAtti->open();
    TFormDlgAtti d;
    d.Open();
    d.Inserimento();
    TActPage* p = d.Page;
    p->EdtDataAtto->SetText(L("15/06/2009"));
    // Tried first with a date but no type, then with a type but no date: either gap gives the same
    // message and no number.
    EXPECT_FALSE(p->CalcolaMax(QString()));
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_EQ(boxes.boxes().last().text, L("Specificare Tipo e Data dell'Atto."));
    p->EdtTipoAtto->SetText(L("1"));
    p->EdtDataAtto->SetText(QString());
    // Cleared so that the next message is the first one and cannot be mistaken for the earlier.
    boxes.clear();
    EXPECT_FALSE(p->CalcolaMax(QString()));
    EXPECT_EQ(boxes.boxes().value(0).text, L("Specificare Tipo e Data dell'Atto."));
    p->EdtDataAtto->SetText(L("15/06/2009"));
    ASSERT_TRUE(p->CalcolaMax(QString()));
    EXPECT_EQ(p->EdtNumAtto->GetText(), L("8"));
    // The insertion is still unfinished, so an answer is queued before it is given up.
    boxes.push(ResultOk);
    d.Annulla();
}

TEST_F(ActsFormsTest, ATypeThatAsksForACentreIsSavedOnlyWithCentreAndManagerAndTheListShowsTheNewAct)
{
    dm->RipristinaQuery();
    dm->CfAtti->open();
    TFormDlgAtti d;
    d.Open();
    d.Inserimento();
    TActPage* p = d.Page;
    // Typing the type is enough: the page looks it up, moves the combo to it and makes the centre
    // mandatory at once.
    p->EdtTipoAtto->SetText(L("3"));
    EXPECT_TRUE(p->CdrRequired());
    EXPECT_EQ(p->CBTipoAtto->LookupValue(), L("3"));
    EXPECT_TRUE(p->EdtCDR->Mandatory());
    EXPECT_FALSE(p->EdtResp->isEnabled()) << "no manager without a centre";
    p->EdtNumAtto->SetText(L("41"));
    p->EdtDataAtto->SetText(L("10/10/2009"));
    // Number and date are in, so only the missing centre and manager can stop the saving. The page
    // has to stay in insertion with nothing written.
    EXPECT_FALSE(d.Conferma());
    EXPECT_EQ(d.Mode(), L("INSERIMENTO"));
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_TRUE(boxes.boxes().last().text.startsWith(kMandatory)) << boxes.boxes().last().text.toStdString();
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFATTI WHERE NUMATTO = 41")), L("0"));

    // The number typed is turned into the centre's code, which CodCdr gives back and the row
    // stores; it also opens the field of the manager.
    p->EdtCDR->SetText(numCdr);
    EXPECT_TRUE(p->EdtResp->isEnabled());
    p->EdtResp->SetText(codResp);
    ASSERT_EQ(p->CodCdr(), cdr);
    ASSERT_TRUE(d.Conferma()) << (boxes.boxes().isEmpty() ? std::string() : boxes.boxes().last().text.toStdString());
    EXPECT_EQ(d.Mode(), L("RICERCA"));
    const QString id = value(L("SELECT IDATTO FROM CFATTI WHERE NUMATTO = 41 AND IDTIPOATTO = 3"));
    EXPECT_EQ(value(L("SELECT CODCDR FROM CFATTI WHERE IDATTO = ?"), {id.toLongLong()}), cdr);
    // After the saving the list is narrowed to the new act, and the year searched for becomes the
    // one of its date, 2009.
    EXPECT_EQ(listedIds(), QStringList{id});
    EXPECT_EQ(d.EdtAnnoAttoFlt->GetText(), L("2009"));
    // Closing with acceptance is what records the current act as the last one chosen.
    d.done(QDialog::Accepted);
    EXPECT_EQ(QString::number(TFormDlgAtti::LastActId()), id);
}

TEST_F(ActsFormsTest, TheTypesFormProposesTheNextCodeAndStoresTheFlag)
{
    // The acts go first because they refer to the types.
    exec(L("DELETE FROM CFATTI"));
    exec(L("DELETE FROM CFTIPIATTO"));
    {
        auto f = open<TFormTipiAtto>();
        f->Inserimento();
        EXPECT_EQ(f->EdtIdTipoAtto->GetText(), QString()) << "an empty table proposes nothing";
        f->Abbandona();
    }
    // Codes 1 to 7 make 8 the next one. The number fills both places of %1, the code and the
    // description.
    for (int i = 1; i <= 7; ++i)
        exec(QStringLiteral("INSERT INTO CFTIPIATTO (IDTIPOATTO, DESTIPOATTO, FLCDROBBL) VALUES (%1, 'Tipo %1', 'N')").arg(i));
    auto f = open<TFormTipiAtto>();
    f->Inserimento();
    EXPECT_EQ(f->EdtIdTipoAtto->GetText(), L("8"));
    struct Case {
        const char* code;
        bool ticked;
        const char* stored;
    };
    // Two codes, since the first case stores 8 and a second insertion under it would be a
    // duplicate. The tick is stored as "S", its absence as "N".
    for (const Case& c : {Case{"8", true, "S"}, Case{"9", false, "N"}}) {
        // Asks for an insertion only when the form is not in one already, whatever mode the saving
        // before left it in.
        if (f->Mode() != L("INSERIMENTO"))
            f->Inserimento();
        f->EdtIdTipoAtto->SetText(L(c.code));
        f->EdtDesTipoAtto->SetText(L("Ordinanza"));
        f->CBRespObbl->setChecked(c.ticked);
        ASSERT_TRUE(f->Conferma()) << c.code;
        EXPECT_EQ(value(L("SELECT FLCDROBBL FROM CFTIPIATTO WHERE IDTIPOATTO = ?"), {QString::fromLatin1(c.code).toLongLong()}), L(c.stored));
    }
}

TEST_F(ActsFormsTest, TheRegisterFiltersByItsCriteriaWithBoundValues)
{
    // Number 5 exists in both years, and only the act of 2009 gets an execution date. The year and
    // the execution state are thus both needed to single out one act.
    const QString executable = insertAct(1, 5, L("01/03/2009"));
    exec(QStringLiteral("UPDATE CFATTI SET DTAESEC = '2009-03-15' WHERE IDATTO = %1").arg(executable));
    const QString pending = insertAct(1, 6, L("02/03/2009"));
    insertAct(1, 5, L("01/03/2010"));
    auto f = open<TFormAtti>();
    f->EdtAnno->SetText(L("2009"));
    // Item 1 keeps the acts that have an execution date, item 2 those without; item 0 sets no
    // condition.
    f->RGEsec->SetItemIndex(1);
    f->ApplyCriteria();
    // The year becomes a range from its first to its last day. The days are bound under names, so
    // the text of the filter does not show 2009.
    EXPECT_EQ(dm->CfAtti->filterSql(), L("DTAATTO >= :CRITDAL and DTAATTO <= :CRITAL and DTAESEC IS NOT NULL"));
    EXPECT_EQ(listedIds(), QStringList{executable});
    f->RGEsec->SetItemIndex(2);
    f->ApplyCriteria();
    EXPECT_EQ(listedIds(), QStringList{pending});
    // With both criteria taken back the filter must be empty, with no condition left from the
    // previous search.
    f->EdtAnno->SetText(QString());
    f->RGEsec->SetItemIndex(0);
    f->ApplyCriteria();
    EXPECT_TRUE(dm->CfAtti->filterSql().isEmpty());
}

TEST_F(ActsFormsTest, DeletingTheOnlyListedActLeavesTheRegisterInsertingADatedPage)
{
    const QString id = insertAct(1, 5, L("01/03/2009"));
    auto f = open<TFormAtti>();
    // The year leaves one act in the list, so deleting it empties the list and the form has no row
    // to show.
    f->EdtAnno->SetText(L("2009"));
    f->ApplyCriteria();
    ASSERT_EQ(listedIds(), QStringList{id});
    ASSERT_TRUE(f->Modifica());
    // Editing brings the second tab, the page of the act, to the front.
    EXPECT_EQ(f->PageControl->currentIndex(), 1);
    // The deletion asks for confirmation; Yes has to be waiting before the call.
    boxes.push(ResultYes);
    ASSERT_TRUE(f->Cancella());
    // With no act left to show, the form turns to a new one: its number is empty and its date is
    // the working date, not that of the deleted act.
    EXPECT_EQ(f->Mode(), L("INSERIMENTO"));
    EXPECT_TRUE(f->Page->EdtNumAtto->GetText().isEmpty());
    EXPECT_EQ(f->Page->EdtDataAtto->Date(), CurrentWorkDate());
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFATTI WHERE IDATTO = ?"), {id.toLongLong()}), L("0"));
}

TEST_F(ActsFormsTest, TheRightsDecideWhatTheRegisterEdits)
{
    insertAct(1, 5, L("01/03/2009"));
    struct Case {
        const char* rights;
        bool editable;
        bool calcolaMax;
        bool stampa;
    };
    // One right is taken away at a time. The fourth digit governs only the proposal of the number
    // and the fifth only the printing of the draft; the fields stay editable in all three cases.
    const Case cases[] = {{"11111", true, true, true}, {"11101", true, false, true}, {"11110", true, true, false}};
    for (const Case& c : cases) {
        auto f = open<TFormAtti>(L(c.rights));
        EXPECT_EQ(f->btnStampa->isEnabled(), c.stampa) << c.rights << " in RICERCA";
        f->Inserimento();
        ASSERT_EQ(f->Mode(), L("INSERIMENTO")) << c.rights;
        EXPECT_EQ(f->Page->EdtTipoAtto->isEnabled(), c.editable) << c.rights;
        EXPECT_EQ(f->Page->MOggetto->isEnabled(), c.editable) << c.rights;
        EXPECT_EQ(f->Page->BtnCalcolaMax->isEnabled(), c.calcolaMax) << c.rights;
        // Checked again because entering the insertion sets the buttons anew and must not give
        // back a right that is missing.
        EXPECT_EQ(f->btnStampa->isEnabled(), c.stampa) << c.rights << " in INSERIMENTO";
        f->Abbandona();
    }
    // no right to read: nothing to edit at all
    auto none = open<TFormAtti>(L("01111"));
    // The first digit alone outweighs the four others: even in an insertion the fields stay
    // closed.
    none->Inserimento();
    EXPECT_FALSE(none->Page->EdtTipoAtto->isEnabled());
    EXPECT_FALSE(none->Page->EdtNumAtto->isEnabled());
}

TEST_F(ActsFormsTest, TheDraftButtonHandsTheActsValuesToTheDraftForm)
{
    const QString id = insertAct(3, 9, L("04/04/2009"), cdr);
    auto f = open<TFormAtti>();
    // With no opener set the call reports false; this relies on the previous test having cleared
    // it in TearDown.
    EXPECT_FALSE(f->Stampa()) << "nothing without a draft form";
    TActDraft got;
    // The draft is copied into a local, so each call of the opener replaces the one before.
    TFormAtti::SetDraftOpener([&](const TActDraft& d) { got = d; });
    ASSERT_TRUE(dm->CfAtti->locate(L("IDATTO"), id.toLongLong()));
    // locate moves only the query; this brings the act found onto the page before it is printed.
    f->LoadRecord();
    ASSERT_TRUE(f->Stampa());
    EXPECT_EQ(got.number, L("9"));
    EXPECT_EQ(got.date, L("04/04/2009"));
    EXPECT_EQ(got.codCdr, cdr);
    EXPECT_EQ(got.user, L("ADMIN"));
    EXPECT_EQ(got.caption, L("Atti"));
    EXPECT_FALSE(got.manager.isEmpty());
    EXPECT_FALSE(got.centre.isEmpty());
    // an empty page in "INSERIMENTO" prints too
    f->Inserimento();
    // The number 9 of the first draft must be replaced by an empty one, which shows that the
    // opener was called again with the page as it now is.
    EXPECT_TRUE(f->Stampa());
    EXPECT_TRUE(got.number.isEmpty());
}

TEST_F(ActsFormsTest, TheWorkflowScriptTakesTheAccountOnlyFromAnEncryptedSetting)
{
    QTemporaryDir dir;
    // The key lives in the temporary folder, so encrypting here does not touch a key kept
    // elsewhere. It must be set before the cases are built, since the first of them encrypts its
    // password at once.
    shell::SetSecretKeyFile(dir.filePath(L("secret.key")));
    const QString ini = dir.filePath(L("Corvan.ini"));
    struct Case {
        QString user;
        QString password; // as the setting holds it
        QString userLine, passwordLine;
    };
    // A quote inside a value is doubled, as the script's language wants: at"ti becomes at""ti
    // between its outer quotes. A password held in plain text is not taken over and leaves an
    // empty one, while the user beside it still appears.
    const Case cases[] = {
        {L("atti"), shell::EncryptSecret(L("s3gr\"eto")), L("Utente = \"atti\""), L("Password = \"s3gr\"\"eto\"")},
        {L("at\"ti"), L("in-chiaro"), L("Utente = \"at\"\"ti\""), L("Password = \"\"")},
        {QString(), QString(), L("Utente = \"\""), L("Password = \"\"")},
    };
    for (const Case& c : cases) {
        {
            // The block ends the life of the settings object, which writes the file; PlimoScript
            // would otherwise read the values of the case before.
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(L("Plimo/utente"), c.user);
            s.setValue(L("Plimo/password"), c.password);
        }
        const QStringList lines = PlimoScript(ini);
        // Stops the test before a short script is read beyond its end at index 3.
        ASSERT_GE(lines.size(), 4);
        EXPECT_TRUE(lines.at(1).endsWith(QLatin1Char('='))) << "the act's document name is appended there";
        EXPECT_EQ(lines.at(2), c.userLine);
        EXPECT_EQ(lines.at(3), c.passwordLine) << c.password.toStdString();
    }
    // The path is kept for the whole process and would otherwise go on pointing into a folder that
    // is removed when the test ends.
    shell::SetSecretKeyFile(QString());
}

} // namespace
