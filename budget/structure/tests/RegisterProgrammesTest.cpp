// The chapter register and the programmes and projects forms on a demo body: the register holds
// E/10/1, S/1040/1 and S/1300/2, every one used by chapters of the current year; the year has
// programmes 1 (projects 1 and 2) and 2 (project 1).

#include "BudgetFormsFixture.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/FrmAnagrCap.h"
#include "budget/structure/FrmProgProget.h"
#include "budget/structure/FrmStampaAnagraficaCap.h"
#include "budget/structure/FrmStampaProgrammi.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/table/FrmLookUp.h"
#include "database/engine/Call.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QSqlError>
#include <QTabWidget>

using namespace corvan;
using namespace corvan::budget;

namespace {

// Decodes as UTF-8, so literals with accents or other non-ASCII signs, such as Erträge or the ‡
// between two languages, reach the forms and the SQL intact. The case tables hold plain C strings
// and pass through here when used.
QString L(const char* s) { return QString::fromUtf8(s); }

// The tests act on the body in three ways: exec writes plain SQL, call runs a package function
// with a session, and the forms are driven through their public methods. Results are mostly read
// back with value(), so a check compares what the database holds with what the form shows.
// ProgrammesTest builds on this class.
class RegisterTest : public corvan::budget::testing::BudgetBodyTest {
protected:
    // The look-up driver is set through a free function and so does not belong to the fixture.
    // Emptying it here, before the base class takes the body down, also covers a test that stopped
    // early at a failed ASSERT.
    void TearDown() override
    {
        table::SetLookUpDriver({});
        BudgetBodyTest::TearDown();
    }
    // Values are bound by position, so their order must follow the question marks in the text.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(body->connection());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        // A failed ASSERT returns from this helper alone, which is why the helper returns void.
        // The failure is recorded, but the calling test goes on with its next line.
        ASSERT_TRUE(q.exec()) << sql.toStdString() << " " << q.lastError().text().toStdString();
    }
    // An argument that is exactly "$S" is replaced by a session number: the body's own when
    // session is 0, otherwise the one given. That lets a test act as a second user. Every other
    // argument, "?" included, goes through unchanged.
    db::CallResult call(const char* package, const char* function, const QStringList& args, qint64 session = 0)
    {
        QStringList a = args;
        for (QString& s : a)
            if (s == QLatin1String("$S"))
                s = session ? QString::number(session) : body->sessionText();
        return db::ExecuteCall(body->connection(), body->bodyUser(), L(package), L(function), a);
    }
    // A register row written through the register's own insert.
    db::CallResult addRow(const char* side, const char* cap, const char* art, const char* des, const char* fund = "N")
    {
        // The four empty strings are the debit ledger and account, then the credit ledger and
        // account, so a row made here has no accounts. Tests that need them call fnCfAnagCapIns
        // directly with the same argument order.
        return call("PkContGEN", "fnCfAnagCapIns", {L(side), L(cap), L(art), L(des), QString(), QString(), QString(), QString(), L(fund), L("$S"), L("?")});
    }
    std::unique_ptr<TFormAnagrCap> openRegister(const QString& rights = L("11111"))
    {
        auto f = std::make_unique<TFormAnagrCap>();
        // Setup passes the caption, the user and the rights, and comes before Open. The form
        // starts in search on the revenue page, so a test that wants expenditure must call
        // SetPage(1).
        f->Setup(L("Anagrafica Capitoli"), L("ADMIN"), rights);
        f->Open();
        return f;
    }
    bool boxSaid(const QString& text) const
    {
        for (const MsgRequest& b : boxes.boxes())
            if (b.text.contains(text))
                return true;
        return false;
    }
};

TEST_F(RegisterTest, ARegisterRowIsKnownBySidePaddedChapterAndArticle)
{
    // The identity is the side, the chapter padded with zeros to eight digits and the article
    // padded to three: E, 12 and 1 give E + 00000012 + 001. The last case fills all eight chapter
    // digits and shows that article 0 is accepted as 000.
    const struct {
        const char *side, *cap, *art, *id;
    } cases[] = {{"E", "12", "1", "E00000012001"}, {"S", "1234567", "999", "S01234567999"}, {"S", "12345678", "0", "S12345678000"}};
    for (const auto& c : cases) {
        ASSERT_EQ(addRow(c.side, c.cap, c.art, "Prova").result, 1) << c.id;
        EXPECT_EQ(value(L("SELECT ID FROM CFANAGRAFICACAPITOLI WHERE APP = ? AND CAP = ? AND ART = ?"), {L(c.side), L(c.cap).toLongLong(), L(c.art).toLongLong()}),
                  L(c.id));
    }
    // the identity has no room for a ninth digit, and revenue never belongs to the multi-year fund
    EXPECT_EQ(addRow("S", "123456789", "1", "Troppo lungo").result, 0);
    // The fund flag S on a revenue row is not an error: the insert succeeds and the row is stored
    // with N.
    ASSERT_EQ(addRow("E", "13", "1", "Entrata", "S").result, 1);
    EXPECT_EQ(value(L("SELECT FLFONDOPLUR FROM CFANAGRAFICACAPITOLI WHERE ID = 'E00000013001'")), L("N"));
    // the debit account must be one of the chart, and a ledger goes with its account
    EXPECT_EQ(call("PkContGEN", "fnCfAnagCapIns", {L("S"), L("14"), L("1"), L("Conto"), L("B1"), L("77"), QString(), QString(), L("N"), L("$S"), L("?")}).result, 0);
    // A ledger without its account is refused, just as an account outside the ledger is. Chapter
    // 14 is therefore still free for the insert that follows.
    EXPECT_EQ(call("PkContGEN", "fnCfAnagCapIns", {L("S"), L("14"), L("1"), L("Conto"), L("B1"), QString(), QString(), QString(), L("N"), L("$S"), L("?")}).result, 0);
    // The lower-case b1 is accepted and comes back as B1 in the view. This is an expenditure row,
    // so its fund flag S is kept.
    ASSERT_EQ(call("PkContGEN", "fnCfAnagCapIns", {L("S"), L("14"), L("1"), L("Conto"), L("b1"), L("9"), L("A1"), L("1"), L("S"), L("$S"), L("?")}).result, 1);
    // The view builds each account key from the side, the ledger padded to four places and the
    // account padded to four: S + 00B1 + 0009 gives S00B10009, and S + 00A1 + 0001 gives
    // S00A10001.
    EXPECT_EQ(value(L("SELECT IDDARE || '/' || IDAVERE || '/' || FLFONDOPLUR FROM VWFRMCFANAGRCAP WHERE ID = 'S00000014001'")),
              L("S00B10009/S00A10001/S")) << "ledgers padded on the left like accounts";
}

TEST_F(RegisterTest, ARowThatChaptersUseIsNotDeletedAnUnusedOneIs)
{
    auto f = openRegister();
    ASSERT_TRUE(f->SetPage(1));
    ASSERT_TRUE(f->PageS.data->locate(L("CAP;ART"), {1040, 1}));
    ASSERT_TRUE(f->Modifica()) << lastText().toStdString();
    // The answer must be queued before Cancella asks its question. With Yes given, the false
    // result comes from the deletion being refused and not from the user declining.
    boxes.push(ResultYes);
    EXPECT_FALSE(f->Cancella());
    EXPECT_TRUE(lastText().contains(L("usato dai capitoli"))) << lastText().toStdString();
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFANAGRAFICACAPITOLI WHERE APP = 'S' AND CAP = 1040")), L("1"));
    // The refused deletion leaves the form in modification. It is abandoned here so that the form
    // can search again and take up another row.
    f->Abbandona();

    ASSERT_EQ(addRow("S", "2000", "1", "Non usato").result, 1);
    // The row was inserted through the package and not through the form, so the open data set must
    // be read again before locate can find chapter 2000.
    f->Aggiorna();
    ASSERT_TRUE(f->PageS.data->locate(L("CAP;ART"), {2000, 1}));
    ASSERT_TRUE(f->Modifica());
    boxes.push(ResultYes);
    EXPECT_TRUE(f->Cancella()) << lastText().toStdString();
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFANAGRAFICACAPITOLI WHERE CAP = 2000")), L("0"));
    EXPECT_EQ(f->Mode(), table::ModeRicerca);
}

TEST_F(RegisterTest, TheFormInsertsOnThePageInFrontAndKeepsThePageWhileWriting)
{
    // Page 0, revenue, is in front after opening. Inserimento works on that page, which is why
    // Side gives E without a SetPage call.
    auto f = openRegister();
    f->Inserimento();
    ASSERT_EQ(f->Mode(), table::ModeInserimento);
    EXPECT_FALSE(f->SetPage(1)) << "the page changes only while searching";
    EXPECT_EQ(f->Side(), L("E"));
    f->PageE.cap->SetText(L("12"));
    f->PageE.art->SetText(L("1"));
    f->PageE.des->SetText(L("Proventi diversi‡Verschiedene Erträge"));
    // The ledger is typed in lower case on purpose: the row read back below has A1.
    f->PageE.ledgerDebit->SetText(L("a1"));
    f->PageE.accountDebit->SetText(L("1"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(f->Mode(), table::ModeRicerca);
    // The table keeps ledger and account as short values, A1 and 1; the padding appears in the
    // keys of the view. The flag is N although the test never touches a fund control on this page.
    EXPECT_EQ(value(L("SELECT ID || '/' || MASTRODARE || '/' || CONTODARE || '/' || FLFONDOPLUR FROM CFANAGRAFICACAPITOLI WHERE APP = 'E' AND CAP = 12")),
              L("E00000012001/A1/1/N"));
    EXPECT_EQ(f->PageE.data->fieldByName(L("CAP"))->asString(), L("12")) << "the new row is the current one";

    // an account that is not one of its ledger: the mandatory message, nothing written, the mode stays
    ASSERT_TRUE(f->SetPage(1));
    f->Inserimento();
    f->PageS.cap->SetText(L("3000"));
    f->PageS.art->SetText(L("1"));
    f->PageS.des->SetText(L("Spesa"));
    f->PageS.ledgerDebit->SetText(L("B1"));
    // Ledger B1 has an account 9 but no account 77, so this edit alone makes the row invalid. The
    // other fields are complete, which ties the refusal to the account.
    f->PageS.accountDebit->SetText(L("77"));
    f->PageS.fund->setChecked(true);
    EXPECT_FALSE(f->Conferma());
    EXPECT_TRUE(lastText().startsWith(L("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
    EXPECT_EQ(f->Mode(), table::ModeInserimento);
    // Only the account is typed again. That Conferma now succeeds shows that the refusal left the
    // other edits as they were, the ticked fund box among them, which is stored as S.
    f->PageS.accountDebit->SetText(L("9"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(L("SELECT FLFONDOPLUR FROM CFANAGRAFICACAPITOLI WHERE APP = 'S' AND CAP = 3000")), L("S"));
}

TEST_F(RegisterTest, ALockRefusedToTheFormSaysTheRecordCannotBeModified)
{
    // A lock is held by a session, so the conflict needs a second one. The lock call below passes
    // this number, and its "$S" becomes the other session instead of the body's own.
    const qint64 other = body->openSession();
    // The lock function takes the row's TMSLOCK, so the stamp must be read from the row before the
    // lock is asked for.
    const QString stamp = value(L("SELECT TMSLOCK FROM CFANAGRAFICACAPITOLI WHERE APP = 'E' AND CAP = 10 AND ART = 1"));
    ASSERT_EQ(call("PkContGEN", "fnCFAnagCapRLkDph", {L("E"), L("10"), L("1"), L("$S"), stamp, L("?")}, other).result, 1);
    auto f = openRegister();
    ASSERT_TRUE(f->PageE.data->locate(L("CAP;ART"), {10, 1}));
    // Boxes shown so far are dropped, so the count and the last text below belong to Modifica
    // alone.
    boxes.clear();
    EXPECT_FALSE(f->Modifica());
    EXPECT_EQ(f->Mode(), table::ModeRicerca);
    ASSERT_GE(boxes.count(), 2) << "the lock's diagnostic, then the form's own message";
    EXPECT_EQ(boxes.last().text, L("Non è possibile modificare il record"));
    // The refusal must leave the form fully in search: with the grid still enabled the user can
    // move to another row.
    EXPECT_TRUE(f->PageE.grid->isEnabled());
}

TEST_F(RegisterTest, LeavingAModificationAsksFirstAndGivesTheLockBack)
{
    auto f = openRegister();
    ASSERT_TRUE(f->PageE.data->locate(L("CAP;ART"), {10, 1}));
    ASSERT_TRUE(f->Modifica()) << lastText().toStdString();
    // Counts the locks on the register table for every session. The value 1 is thus the form's own
    // lock, and 0 at the end means that nothing was left behind.
    auto locks = [&] { return value(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFANAGRAFICACAPITOLI'")); };
    EXPECT_EQ(locks(), L("1"));
    // With No, Esci returns false and changes nothing: the mode and the lock both stay. The same
    // call answered with Yes releases the lock and lets the form go.
    boxes.push(ResultNo);
    EXPECT_FALSE(f->Esci());
    EXPECT_EQ(lastText(), L("Sicuro di voler abbandonare?"));
    EXPECT_EQ(f->Mode(), table::ModeModifica);
    EXPECT_EQ(locks(), L("1"));
    boxes.push(ResultYes);
    EXPECT_TRUE(f->Esci());
    EXPECT_EQ(locks(), L("0"));
}

TEST_F(RegisterTest, ThePrintRangesBySideChapterAndArticleAsNumbersAndNamesTheSides)
{
    // of the demo register, the taxes', the offices' and the school's chapters
    exec(L("DELETE FROM CFANAGRAFICACAPITOLI WHERE NOT ((APP = 'E' AND CAP = 10) OR (APP = 'S' AND CAP IN (1040, 1300)))"));
    for (const char* row : {"5", "12", "100"})
        ASSERT_EQ(addRow("S", row, "1", "Riga").result, 1);
    // With this row the register has seven: the three kept by the DELETE, the three of the loop
    // and this one, whose chapter uses all eight digits. The first case below expects exactly
    // these seven.
    ASSERT_EQ(addRow("S", "12345678", "3", "Otto cifre").result, 1);
    auto f = openRegister();
    TFormStampaAnagraficaCap p(f->PEG());
    p.Setup(f->Caption(), L("ADMIN"));
    ASSERT_TRUE(p.Open());
    EXPECT_EQ(p.windowTitle(), L("Stampa Anagrafica Capitoli"));
    // Walks the data set from its first row to its end and writes each row as side, chapter,
    // slash, article, for example S1300/2. The list keeps the data set's order, so comparing it
    // checks the sorting too.
    auto rows = [&](TDataSet* ds) {
        QStringList out;
        for (ds->first(); !ds->eof(); ds->next())
            out << ds->fieldByName(L("APP"))->asString() + ds->fieldByName(L("CAP"))->asString() + L("/") + ds->fieldByName(L("ART"))->asString();
        return out;
    };
    // An empty expected list means that Prepare must give no document and must say that no data
    // was found. The last case gets there with an upside-down range, from 1300/3 to 1040/0.
    const struct {
        const char *side, *from, *fromArt, *to, *toArt;
        QStringList expected;
    } cases[] = {
        // both sides: every row, revenue first
        {"", "", "", "", "", {L("E10/1"), L("S5/1"), L("S12/1"), L("S100/1"), L("S1040/1"), L("S1300/2"), L("S12345678/3")}},
        // chapters compared as numbers: 12 is not after 100, and a nine-digit end takes in eight digits
        {"S", "12", "0", "100", "999", {L("S12/1"), L("S100/1")}},
        {"S", "1040", "1", "123456789", "999", {L("S1040/1"), L("S1300/2"), L("S12345678/3")}},
        {"E", "1", "0", "99", "999", {L("E10/1")}},
        {"S", "1300", "3", "1040", "0", {}},
    };
    for (const auto& c : cases) {
        // Kind 0 is the search by chapter and article. It is chosen again on each turn, together
        // with the side, so that a case does not depend on the one before.
        p.SetSearchKind(0);
        p.SetRegisterSide(L(c.side));
        // Without a side the form fills the range itself, from 00000000 to "tutti", and disables
        // the start edit. The test therefore types a range only when a side is given.
        if (*c.side) {
            p.EdtCapInizio->SetText(L(c.from));
            p.EdtArtInizio->SetText(L(c.fromArt));
            p.EdtCapFine->SetText(L(c.to));
            p.EdtArtFine->SetText(L(c.toArt));
        } else {
            EXPECT_EQ(p.EdtCapInizio->GetText(), L("00000000"));
            EXPECT_EQ(p.LblDesCapFine->text(), L("tutti"));
            EXPECT_FALSE(p.EdtCapInizio->isEnabled());
        }
        boxes.clear();
        auto doc = p.Prepare();
        // The data set is found by its object name among the children of the print form. It is
        // read after Prepare, because that call applies the range just typed.
        auto* data = p.findChild<TCVOraQuery*>(L("DSAnagraficaCapitoli"));
        EXPECT_EQ(rows(data), c.expected) << c.side << c.from << "-" << c.to;
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(doc);
            EXPECT_EQ(lastText(), L("Dati non trovati"));
        }
    }

    // the sides printed in Italian and German
    p.SetSearchKind(0);
    p.SetRegisterSide(QString());
    auto doc = p.Prepare();
    ASSERT_TRUE(doc);
    const QString italian = DocumentText(*doc, L("RptCapMastro"));
    EXPECT_TRUE(italian.contains(L("ENTRATE")) && italian.contains(L("SPESA"))) << italian.toStdString();
    EXPECT_TRUE(italian.contains(L("Otto cifre")));
    // Language 1 is German. The document made before keeps its Italian text, so Prepare must run
    // again to get the sides' names in the new language.
    p.SetPrintLanguage(QLatin1Char('1'));
    const QString german = DocumentText(*p.Prepare(), L("RptCapMastro-de"));
    EXPECT_TRUE(german.contains(L("EINNAHMEN")) && german.contains(L("AUSGABEN"))) << german.toStdString();
}

TEST_F(RegisterTest, ALedgerPrintTakesTheSideChosenBeforeAndPadsShortLedgers)
{
    // The two rows differ in what the cases need: S14 has debit account B1/9 and no credit
    // account, while E15 has the same debit account and credit account A1/1.
    ASSERT_EQ(call("PkContGEN", "fnCfAnagCapIns", {L("S"), L("14"), L("1"), L("Personale"), L("B1"), L("9"), QString(), QString(), L("N"), L("$S"), L("?")}).result, 1);
    ASSERT_EQ(call("PkContGEN", "fnCfAnagCapIns", {L("E"), L("15"), L("1"), L("Tributi"), L("B1"), L("9"), L("A1"), L("1"), L("N"), L("$S"), L("?")}).result, 1);
    auto f = openRegister();
    TFormStampaAnagraficaCap p(f->PEG());
    p.Setup(f->Caption(), L("ADMIN"));
    ASSERT_TRUE(p.Open());
    // Returns an empty list when Prepare gives no document, so {} in the table below stands for
    // "nothing printed".
    auto printed = [&] {
        QStringList out;
        if (!p.Prepare())
            return out;
        TDataSet* ds = p.findChild<TCVOraQuery*>(L("DSAnagraficaCapitoli"));
        for (ds->first(); !ds->eof(); ds->next())
            out << ds->fieldByName(L("APP"))->asString() + ds->fieldByName(L("CAP"))->asString();
        return out;
    };
    // Kind 1 searches the debit accounts and kind 2 the credit accounts. B1 as debit finds both
    // rows, or S14 alone on side S; A1 as credit finds E15. B1 as credit finds nothing, as E15 has
    // A1 there.
    const struct {
        const char* side;
        int kind;
        const char *from, *to;
        QStringList expected;
    } cases[] = {
        {"S", 1, "B1", "B1", {L("S14")}},
        {"", 1, "B1", "B1", {L("E15"), L("S14")}},
        {"", 2, "A1", "A1", {L("E15")}},
        {"E", 2, "B1", "B1", {}},
    };
    for (const auto& c : cases) {
        // The order matters: the side can be chosen while the search is by chapter, and a ledger
        // search disables that choice but still applies it. Hence each turn goes back to kind 0,
        // sets the side and then takes the ledger kind.
        p.SetSearchKind(0);
        p.SetRegisterSide(L(c.side));
        p.SetSearchKind(c.kind);
        EXPECT_FALSE(p.RGAppRegistro->isEnabled());
        p.EdtMastroInizio->SetText(L(c.from));
        // Accounts from 0 to 9999 cover every four-digit number, so the ledgers alone decide which
        // rows come out. The ledger is typed as two characters, although its key is padded to
        // four.
        p.EdtContoInizio->SetText(L("0"));
        p.EdtMastroFine->SetText(L(c.to));
        p.EdtContoFine->SetText(L("9999"));
        EXPECT_EQ(printed(), c.expected) << c.side << c.kind << c.from;
    }
    p.SetSearchKind(1);
    p.SetRegisterSide(QString());
    p.EdtMastroInizio->SetText(L("B1"));
    p.EdtMastroFine->SetText(L("B1"));
    auto doc = p.Prepare();
    ASSERT_TRUE(doc);
    // The debit print must show the rows of both sides and also the description of the ledger,
    // "Costi della gestione", which comes from the chart and not from the register rows.
    const QString text = DocumentText(*doc, L("RptMastroDare"));
    EXPECT_TRUE(text.contains(L("Personale")) && text.contains(L("Tributi")) && text.contains(L("Costi della gestione"))) << text.toStdString();
    p.SetSearchKind(2);
    p.EdtMastroInizio->SetText(L("A1"));
    p.EdtMastroFine->SetText(L("A1"));
    auto credit = p.Prepare();
    ASSERT_TRUE(credit);
    const QString creditText = DocumentText(*credit, L("RptMastroAvere"));
    // Personale has no credit account, so it must be missing here although the debit print had it.
    EXPECT_TRUE(creditText.contains(L("Tributi")) && creditText.contains(L("Proventi della gestione")) && !creditText.contains(L("Personale")))
        << creditText.toStdString();
}

// --- programmes and projects ---------------------------------------------------------------------------

class ProgrammesTest : public RegisterTest {
protected:
    // Read once for each test object, so the SQL, the option and the forms of one test all speak
    // of the same year.
    const int year = QDate::currentDate().year();
    std::unique_ptr<TFormProgProget> openProgrammes()
    {
        // The option for the current year is deleted and inserted again, which leaves a single row
        // with this year's value. It must be in place before the form is built and opened, since
        // the form shows that year at its start.
        exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO'"));
        exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, DESESTESA, FLOMOGEN, FLVISIBIL) VALUES ('ESERCORSO', ?, 'Esercizio', 0, 1)"),
             {QString::number(year)});
        auto f = std::make_unique<TFormProgProget>();
        f->Setup(L("Programmi e Progetti"), L("ADMIN"), L("11111"));
        f->Open();
        return f;
    }
    // A programme number is unique only within its year, so both are needed. The identity comes
    // back as text: it goes into call as it is and is converted with toLongLong where SQL binds
    // it.
    QString programmeId(int number)
    {
        return value(L("SELECT IDPROGRAMMA FROM CFPROGRAMMI WHERE ESER = ? AND NUMPGM = ?"), {year, number});
    }
};

TEST_F(ProgrammesTest, AProgrammeWithProjectsIsNotDeletedOneWithoutIsAndTakesItsWholeProjectAlong)
{
    const QString id = programmeId(2);
    const QString stamp = value(L("SELECT TMSLOCK FROM CFPROGRAMMI WHERE IDPROGRAMMA = ?"), {id.toLongLong()});
    // The first argument tells what the functions work on: 1 is a programme, with the project left
    // empty, and 0 is a project, with both identities given. The row is locked with its current
    // stamp before the deletion is tried.
    ASSERT_EQ(call("PkContCap", "fnCfPgtCfPgmRlkDph", {L("1"), QString(), id, L("$S"), stamp, L("?")}).result, 1);
    db::CallResult refused = call("PkContCap", "fnCFPgtCFPgmDel", {L("1"), QString(), id, L("$S")});
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(L("ha dei progetti"))) << refused.errDiag.toStdString();
    // The refused deletion does not end the lock, so it is released here. The programme is locked
    // afresh once its project is gone.
    ASSERT_EQ(call("PkContCap", "fnCfPgtCfPgmRls", {L("1"), QString(), id, L("$S")}).result, 1);

    // its only project goes, then the programme and the project that stood for it
    const QString project = value(L("SELECT IDPROGETTO FROM CFPROGETTI WHERE IDPROGRAMMA = ? AND NUMPGT = 1"), {id.toLongLong()});
    const QString projectStamp = value(L("SELECT TMSLOCK FROM CFPROGETTI WHERE IDPROGETTO = ?"), {project.toLongLong()});
    ASSERT_EQ(call("PkContCap", "fnCfPgtCfPgmRlkDph", {L("0"), project, id, L("$S"), projectStamp, L("?")}).result, 1);
    ASSERT_EQ(call("PkContCap", "fnCFPgtCFPgmDel", {L("0"), project, id, L("$S")}).result, 1);
    // The stamp is read again instead of reusing the first one, because the programme has been
    // locked, refused and released since then.
    const QString again = value(L("SELECT TMSLOCK FROM CFPROGRAMMI WHERE IDPROGRAMMA = ?"), {id.toLongLong()});
    ASSERT_EQ(call("PkContCap", "fnCfPgtCfPgmRlkDph", {L("1"), QString(), id, L("$S"), again, L("?")}).result, 1);
    const db::CallResult deleted = call("PkContCap", "fnCFPgtCFPgmDel", {L("1"), QString(), id, L("$S")});
    ASSERT_EQ(deleted.result, 1) << deleted.errDiag.toStdString();
    // No project number is named in the count, so 0 means that project 0, which stands for the
    // whole programme, has gone along with it.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFPROGETTI WHERE IDPROGRAMMA = ?"), {id.toLongLong()}), L("0"));
    // a kind that is neither is refused
    EXPECT_EQ(call("PkContCap", "fnCFPgtCFPgmDel", {L("2"), QString(), programmeId(1), L("$S")}).result, 0);
}

TEST_F(ProgrammesTest, ANewProjectBelongsToTheCurrentProgrammeAndOnlyItsPageShowsMeanwhile)
{
    auto f = openProgrammes();
    EXPECT_EQ(f->EdtEser->currentText(), QString::number(year));
    // The current programme governs the project data set: moving to programme 2 narrows it to that
    // programme's single visible project.
    ASSERT_TRUE(f->PEG()->CFProgrammi->locate(L("NUMPGM"), 2));
    EXPECT_EQ(f->PEG()->CfProgetti->recordCount(), 1) << "the projects of the current programme";
    ASSERT_TRUE(f->SetPage(1));
    f->Inserimento();
    ASSERT_EQ(f->Mode(), table::ModeInserimento);
    // While a project is being written the programmes tab is hidden and SetPage(0) is refused, so
    // the programme it belongs to cannot change under it.
    EXPECT_FALSE(f->PCProgProget->isTabVisible(0));
    EXPECT_FALSE(f->SetPage(0));
    f->EdtNumPgt->SetText(L("7"));
    f->EdtNomPgt->SetText(L("Mensa scolastica"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_TRUE(f->PCProgProget->isTabVisible(0));
    // No programme was typed for project 7. The join shows that it was stored under number 2, the
    // programme that was current when the insertion began.
    EXPECT_EQ(value(L("SELECT p.NUMPGM FROM CFPROGETTI t JOIN CFPROGRAMMI p ON p.IDPROGRAMMA = t.IDPROGRAMMA WHERE t.NUMPGT = 7")), L("2"));
    EXPECT_EQ(f->PEG()->CfProgetti->recordCount(), 2);

    // a new programme gets the project that stands for it as a whole, never shown
    ASSERT_TRUE(f->SetPage(0));
    f->Inserimento();
    f->EdtEser->setCurrentText(QString::number(year));
    f->EdtNumPgm->SetText(L("3"));
    f->EdtNomPgm->SetText(L("Cultura"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFPROGETTI WHERE IDPROGRAMMA = ? AND NUMPGT = 0"), {programmeId(3).toLongLong()}), L("1"));
    EXPECT_EQ(f->PEG()->CFProgrammi->fieldByName(L("NUMPGM"))->asString(), L("3"));
    // The table has project 0 for the new programme, as the count above proves, yet the form's
    // data set is empty because it leaves that project out.
    EXPECT_EQ(f->PEG()->CfProgetti->recordCount(), 0);

    // twice the same number in a year is refused and keeps what was typed
    f->Inserimento();
    f->EdtEser->setCurrentText(QString::number(year));
    f->EdtNumPgm->SetText(L("3"));
    f->EdtNomPgm->SetText(L("Doppio"));
    EXPECT_FALSE(f->Conferma());
    EXPECT_EQ(f->Mode(), table::ModeInserimento);
    EXPECT_EQ(f->EdtNomPgm->GetText(), L("Doppio"));
}

TEST_F(ProgrammesTest, DeletingTheOnlyProjectOfAProgrammeEndsInSearchWithEmptyEdits)
{
    auto f = openProgrammes();
    ASSERT_TRUE(f->PEG()->CFProgrammi->locate(L("NUMPGM"), 2));
    ASSERT_TRUE(f->SetPage(1));
    ASSERT_EQ(f->PEG()->CfProgetti->recordCount(), 1);
    ASSERT_TRUE(f->Modifica()) << lastText().toStdString();
    boxes.push(ResultYes);
    ASSERT_TRUE(f->CancellaRiga()) << lastText().toStdString();
    // Deletion goes through modification and must end back in search. No project is left to show,
    // so the edits have to be emptied, or they would still display the deleted one.
    EXPECT_EQ(f->Mode(), table::ModeRicerca);
    EXPECT_TRUE(f->EdtNumPgt->GetText().isEmpty());
    EXPECT_TRUE(f->EdtNomPgt->GetText().isEmpty());
    EXPECT_EQ(f->PEG()->CfProgetti->recordCount(), 0);
    EXPECT_TRUE(f->PCProgProget->isTabVisible(0));
    // the programme stays, with the project that stands for it
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFPROGETTI WHERE IDPROGRAMMA = ?"), {programmeId(2).toLongLong()}), L("1"));
}

TEST_F(ProgrammesTest, TheProgrammesPrintKeepsToTheFormsYearAndTheProjectsPrintLeavesOutProjectZero)
{
    // Programme 900 is in the following year and has just a project 0. It serves both prints: the
    // first must leave it out by year, the second by project number.
    exec(L("INSERT INTO CFPROGRAMMI (IDPROGRAMMA, ESER, NUMPGM, NOMPGM) VALUES (900, ?, 5, 'Altro anno')"), {year + 1});
    exec(L("INSERT INTO CFPROGETTI (IDPROGETTO, IDPROGRAMMA, NUMPGT, NOMPGT) VALUES (900, 900, 0, 'Intero programma')"));
    auto f = openProgrammes();
    {
        // This print is given the form's data module and the year when it is built. The projects
        // print further down takes neither and has its own year edits.
        TFormStampaPrgm p(f->PEG(), year);
        p.Setup(f->Caption(), L("ADMIN"));
        ASSERT_TRUE(p.Open());
        EXPECT_EQ(p.windowTitle(), L("Stampa Programmi e Progetti"));
        const struct {
            int choice;
            const char* name;
        } prints[] = {{0, "RptEsPrgm"}, {1, "RptPrgmEs"}};
        for (const auto& c : prints) {
            p.SetRicerca(c.choice);
            auto doc = p.Prepare();
            ASSERT_TRUE(doc) << c.name << " " << lastText().toStdString();
            const QString text = DocumentText(*doc, L(c.name));
            EXPECT_TRUE(text.contains(L("Tabella Programmi")) && text.contains(L("Funzionamento dell'ente"))
                        && text.contains(L("Scuola e diritto allo studio")))
                << c.name << text.toStdString();
            EXPECT_FALSE(text.contains(L("Altro anno"))) << "only the year the form shows";
        }
    }
    {
        TFormStampaPrgt p;
        p.Setup(f->Caption(), L("ADMIN"));
        ASSERT_TRUE(p.Open());
        const struct {
            int choice;
            const char* name;
        } prints[] = {{0, "RptPgmPgt"}, {1, "RptPgtPgm"}};
        for (const auto& c : prints) {
            p.SetRicerca(c.choice);
            auto doc = p.Prepare();
            ASSERT_TRUE(doc) << c.name << " " << lastText().toStdString();
            const QString text = DocumentText(*doc, L(c.name));
            EXPECT_TRUE(text.contains(L("Tabella Progetti")) && text.contains(L("Digitalizzazione degli uffici"))
                        && text.contains(L("Materiale didattico")))
                << c.name << text.toStdString();
            EXPECT_FALSE(text.contains(L("Intero programma"))) << "project 0 stands for its programme";
        }
        // the order named in the print's language; the years narrow whichever range is chosen
        p.SetRicerca(0);
        // Order 1 sorts by description and order 0 by code. The document names the order in its
        // own text, so the test can read it there, in Italian first and then in German.
        p.CBOrdinamento->setCurrentIndex(1);
        EXPECT_TRUE(DocumentText(*p.Prepare(), L("RptPgmPgt-name")).contains(L("Ordinato per descr. Progetto/Programma")));
        p.SetPrintLanguage(QLatin1Char('1'));
        p.CBOrdinamento->setCurrentIndex(0);
        EXPECT_TRUE(DocumentText(*p.Prepare(), L("RptPgmPgt-de")).contains(L("nach Kenn. Projekt/Programm geordnet")));
        p.SetPrintLanguage(QLatin1Char('0'));
        // The range starts at the current year by itself, so the next two lines are what moves it
        // to the following one.
        EXPECT_EQ(p.EdtEserInizio->GetText(), QString::number(year));
        p.EdtEserInizio->SetText(QString::number(year + 1));
        p.EdtEserFine->SetText(QString::number(year + 1));
        // The following year does have project 900, but its number is 0. The empty result
        // therefore shows that project 0 is left out for its number, not because of its year.
        EXPECT_FALSE(p.Prepare()) << "no project in the next year";
        EXPECT_EQ(lastText(), L("Dati non trovati"));
        // Without this the years would still point to the following one, and the next check would
        // find nothing whatever number range it typed.
        p.ResetYears();
        // a range with no project: nothing printed
        p.SetRicerca(1);
        // The demo numbers are 1 and 2, so 0050 to 0060 holds none of them, and the emptiness
        // comes from this range alone.
        p.Ranges().at(1).start->SetText(L("0050"));
        p.Ranges().at(1).end->SetText(L("0060"));
        EXPECT_FALSE(p.Prepare());
        EXPECT_EQ(lastText(), L("Dati non trovati"));
    }
}

} // namespace
