// The loan forms on the demo body: the lending bodies kept under their lock and by the rights, the
// instalments-a-year dialog, and the import of the golden instalment files with its messages, all or
// nothing and the tables released on every path.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FrmLookUp.h"
#include "corvan_paths.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/loans/LoanCalls.h"
#include "database/loans/LoansDatabase.h"
#include "loans/DMMutui.h"
#include "loans/FrmAnagrMutuo.h"
#include "loans/FrmEntiMut.h"
#include "loans/FrmImportMutui.h"
#include "loans/FrmNumRateMutui.h"
#include "loans/FrmStampaMutui.h"
#include "loans/FrmStampaMutuiQuote.h"
#include "loans/tests/LoanFormsFixture.h"
#include "platform/report/Render.h"
#include "platform/report/Value.h"
#include "print/PrintClass.h"
#include "testing/DeclaredCalls.h"

#include "core/controls/CVStatusBar.h"
#include "loans/FrameRataMutuo.h"
#include "testing/BodyFixture.h"
#include "testing/PlanChapter.h"
#include "testing/ScriptedResponder.h"
#include "testing/WidgetTexts.h"
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::loans;

// Failures name the texts.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Decodes the literal as UTF-8, which the accented letters in the expected messages need to
// compare equal to what the forms show.
QString S(const char* s) { return QString::fromUtf8(s); }

// The words a failed import's message starts with. The tests join the reason straight onto them,
// with no space or line break between, so a change of spacing in the form's text breaks the
// comparisons.
const QString kFailed = S("ATTENZIONE:IMPORTAZIONE FALLITA!");
// Complete as it stands: a zero or negative instalment number gives this whole text, with nothing
// appended to it.
const QString kZero = S("ATTENZIONE:IMPORTAZIONE FALLITA!Nel Tracciato è stata trovata una rata con numero negativo o zero, si prega contattare la Cassa "
                        "Depositi e Prestiti.");
const QString kDone = S("IMPORTAZIONE TERMINATA CORRETTAMENTE!");

// Adds to the demo body the means to look behind the forms: what the tables hold, which locks are
// in place, and calls made as another session. The base builds a new body for each test, so a test
// may change the demo loans freely.
class LoansFormsTest : public corvan::loans::testing::LoansOnDemoBody {
protected:
    // Reads one value as text. A database NULL comes back as "<null>", so an expectation of an
    // empty string or of "0" cannot be met by a missing value.
    QString value(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = db::SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? S("<null>") : v.toString();
    }
    // Calls a stored function through its declared parameter structure. The session is a separate
    // argument, so a test can take or release a lock on behalf of a session other than the form's.
    template <class Fn> db::CallResult declared(const typename Fn::In& in, qint64 session)
    {
        return corvan::testing::CallDeclared<Fn>(body->connection(), body->bodyUser(), in, session);
    }
    // Calls a stored function by package and name with its arguments as positional strings. Here
    // the caller puts the session among the arguments, where the function expects one.
    db::CallResult call(const char* package, const char* fn, const QStringList& args)
    {
        return db::ExecuteCall(body->connection(), body->bodyUser(), S(package), S(fn), args);
    }
    // The texts of the boxes shown since the last clear, in their order. Tests clear the boxes
    // before the step they check, otherwise earlier messages would be compared too.
    QStringList texts() const
    {
        QStringList out;
        for (const MsgRequest& b : boxes.boxes())
            out << b.text;
        return out;
    }
    // The import form run on a golden file for the demo lender.
    bool import(const char* file)
    {
        // A new form for each run, so no choice or grid row carries over from the import before;
        // the data module underneath is the one shared by the whole test.
        TFormImportMutui form(dm.get());
        form.Open();
        form.CBEnteMutuante->SetLookupValue(lender);
        form.EdtFileName->setText(CorvanPath(CORVAN_SOURCE_DIR, "/loans/tests/data/") + S(file));
        const bool ok = form.Importa();
        // Copied while the form still exists, and after a failed import as well, because the tests
        // also check how many rows a refused file showed.
        rowsShown = form.GridImport->rowCount();
        return ok;
    }
    // The stored plan as one comparable string, each instalment as
    // number:capital/interest/residual with the amounts in cents. So 1:123456/35000/1876544 is
    // instalment 1 with 1.234,56 of capital, 350,00 of interest and 18.765,44 still owed. The
    // ordering keeps the string stable, and a loan without a plan gives an empty one.
    QString plan(const char* position)
    {
        QSqlQuery q = db::SqlRunner(body->connection())
                          .query(S("SELECT NUMRATA, IMPQUOTACAPIT, IMPQUOTAINTER, IMPDEBITORES FROM MUPIANIAMMORT WHERE POSIZIONE = ? ORDER BY NUMRATA"),
                                 {S(position)});
        QStringList out;
        while (q.next())
            out << S("%1:%2/%3/%4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
        return out.join(S(" "));
    }
    // Counts the locks on whole tables, which carry '*' as their key where a row's lock does not,
    // over the loan tables and for all sessions together. A test in which another session holds a
    // table must therefore count by session instead.
    QString tablesHeld() { return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE CHIAVE = '*' AND TABELLA LIKE 'MU%'")); }

    int rowsShown = 0;
};

// The good file goes first on purpose: the refused files that follow then have a stored plan they
// could damage, and the comparison with it shows whether anything was written.
TEST_F(LoansFormsTest, TheGoldenFilesImportWholeOrNotAtAll)
{
    ASSERT_TRUE(import("rate.cdp")) << texts().join(S(" | ")).toStdString();
    EXPECT_EQ(texts(), QStringList{kDone + S("\nRighe lette: 2, rate importate: 2.")});
    EXPECT_EQ(rowsShown, 3) << "the heading and the two lines";
    // The figures agree with each other: 1876544 less the second instalment's capital of 100000
    // leaves its residual of 1776544.
    EXPECT_EQ(plan("4412345"), S("1:123456/35000/1876544 2:100000/33250/1776544"));
    EXPECT_EQ(value(S("SELECT FLIMPORT || ' ' || IDENTEMUTUANTE FROM MUANAGRMUTUI WHERE POSIZIONE = '4412345'")), S("S ") + lender);
    // Taken after the successful import, as the state that each failure below must leave
    // untouched.
    const QString kept = plan("4412345");
    // One file with a decimal point in an amount, one with an instalment numbered zero, and one
    // with both faults, which must report both.
    const struct {
        const char* file;
        QStringList messages; // a format error's message begins with the first
    } failures[] = {
        {"punto.cdp", {kFailed + S("Il Tracciato potrebbe essere errato o corrotto\nRiga 2, campo 10: '1234.56'")}},
        {"rata_zero.cdp", {kZero}},
        {"zero_e_punto.cdp", {kFailed + S("Il Tracciato potrebbe essere errato o corrotto\nRiga 3, campo 10: '1000.00'"), kZero}},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.file);
        boxes.clear();
        EXPECT_FALSE(import(f.file));
        // The whole list is compared, so an extra box, a missing one or a different order fails.
        // For the file with both faults the format error must come before the zero instalment.
        EXPECT_EQ(texts(), f.messages);
        EXPECT_EQ(plan("4412345"), kept) << "the data stay as they were";
        EXPECT_EQ(tablesHeld(), S("0"));
    }
    boxes.clear();
    // The heading is shown in the grid as its one row, yet the import must still return false and
    // let go of the tables.
    EXPECT_FALSE(import("intestazione.cdp"));
    EXPECT_EQ(texts(), QStringList{kFailed + S("Il file non contiene rate da importare.")}) << "a heading alone books nothing";
    EXPECT_EQ(rowsShown, 1);
    EXPECT_EQ(tablesHeld(), S("0"));
}

// Three ways of not starting: a mandatory choice missing, a file that cannot be read, and a table
// held by someone else. In each the form must refuse, and where locks are counted none of its own
// may remain.
TEST_F(LoansFormsTest, AnImportThatCannotStartLeavesNothingHeld)
{
    {
        TFormImportMutui form(dm.get());
        form.Open();
        // The file name is filled in and the lending body left out, so the refusal can come from
        // the missing lender before the file matters.
        form.EdtFileName->setText(S("x.cdp"));
        EXPECT_FALSE(form.Importa()) << "no lending body";
        EXPECT_EQ(boxes.last().text, S("Dati obbligatori non inseriti o errati."));
    }
    boxes.clear();
    EXPECT_FALSE(import("manca.cdp"));
    ASSERT_EQ(boxes.count(), 1);
    // Looks for the file's name alone, leaving the rest of the wording open.
    EXPECT_TRUE(boxes.last().text.contains(S("manca.cdp"))) << boxes.last().text.toStdString();
    EXPECT_EQ(tablesHeld(), S("0")) << "released after the file could not be read";
    // another session holds a table: the import does not start
    const qint64 other = body->openSession();
    // The other session locks one of the loan tables as a whole; a result of 1 means that the lock
    // was obtained.
    ASSERT_EQ(call("pkUtilityCont", "fnRLkTab", {S("MUMANDMUTUI"), QString::number(other)}).result, 1);
    boxes.clear();
    EXPECT_FALSE(import("rate.cdp"));
    // This test's body has not imported the loan before, so an empty plan means that the good file
    // wrote nothing.
    EXPECT_EQ(plan("4412345"), QString());
    // Counted for the form's session only, since the other session still rightly holds its table.
    // What must be gone are locks the import may have taken before it met the one it could not
    // have.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE CHIAVE = '*' AND CODSESSIONE = ?"), {body->sessionCode()}), S("0"));
}

TEST_F(LoansFormsTest, TheInstalmentsAYearAreOneToTwelve)
{
    // Both ends of the range, 1 and 12, and the values just outside, 0 and 13; then a number
    // between spaces, an empty text and one that is no number.
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {{"1", true}, {"12", true}, {" 6 ", true}, {"0", false}, {"13", false}, {"", false}, {"x", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        QString number;
        // The driver takes the user's place in the modal dialog: it types the number, presses
        // confirm and returns what the dialog would have returned. A refused confirmation is
        // turned into Rejected here, so the caller sees it as a cancelled dialog.
        TFormNumRateMutui::SetDriver([&](TFormNumRateMutui& f) {
            f.EdtNumRate->setText(S(c.typed));
            return f.Conferma() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        EXPECT_EQ(TFormNumRateMutui::ShowForm(number) == QDialog::Accepted, c.accepted);
        // A refusal shows exactly one box and an accepted number shows none.
        EXPECT_EQ(boxes.count(), c.accepted ? 0 : 1);
        if (c.accepted)
            EXPECT_EQ(number, S(c.typed).trimmed());
        else
            EXPECT_EQ(boxes.last().text, S("Attenzione: il numero di rate annuali da rimborsare deve essere compreso fra 1 e 12."));
    }
    // The driver is static and its function refers to variables of the loop that no longer exist,
    // so it must be removed before anything else opens the dialog.
    TFormNumRateMutui::SetDriver({});
}

// A lending body goes through its whole life with full rights: inserted, refused while another
// session holds it, changed, and deleted. The second half opens the form again with narrower
// rights and looks at what it offers.
TEST_F(LoansFormsTest, TheLendingBodiesUnderTheirLockAndRights)
{
    // An active creditor that is not marked as debtor only; one without a mark counts as a
    // creditor. The form has to accept it.
    const QString creditor = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE COALESCE(FLCREDDEB, 'C') <> 'D' AND INDATTIVO = 'S'"));
    {
        TFormEntiMut form(dm.get());
        form.Setup(S("Enti mutuanti"), S("ADMIN"), S("11111"));
        form.Open();
        form.Inserimento();
        EXPECT_TRUE(form.EdtCodMutuo->GetText().isEmpty());
        form.EdtDesMutuo->SetText(S("Banca del Territorio"));
        form.EdtIdCred->SetText(creditor);
        EXPECT_EQ(form.CBIdCred->LookupValue(), creditor) << "the combo follows the code";
        ASSERT_TRUE(form.Conferma()) << texts().join(S(" | ")).toStdString();
        // The code was empty while typing and is given by the save, so it is read back as the
        // highest one in the table.
        const QString code = value(S("SELECT MAX(IDENTEMUTUANTE) FROM MUENTIMUTUANTI"));
        // Puts the data module on the new row, since the changes that follow work on the current
        // lending body.
        ASSERT_TRUE(dm->MUENTIMUTUANTI->locate(S("IDENTEMUTUANTE"), code.toLongLong()));
        // another session holds it: no modify
        const qint64 other = body->openSession();
        // The lock is asked with the row's current stamp, read just before the call.
        ASSERT_EQ(declared<sf::fnMUEntiMutuantiRLkDph>(
                      { .IDENTEMUTUANTE = sf::Integer::entered(code),
                          .TMSLOCK = value(
                              S("SELECT TMSLOCK FROM MUENTIMUTUANTI WHERE IDENTEMUTUANTE = ?"), { code }) },
                      other)
                      .result,
            1);
        boxes.clear();
        // The refused change must leave the form in its search mode, not half open for editing.
        EXPECT_FALSE(form.Modifica());
        EXPECT_EQ(form.Mode(), table::ModeRicerca);
        // Once the other session lets go, the same request succeeds, which shows that the lock
        // alone was the obstacle.
        ASSERT_EQ(
            declared<sf::fnMUEntiMutuantiRls>({ .IDENTEMUTUANTE = sf::Integer::entered(code) }, other).result,
            1);
        ASSERT_TRUE(form.Modifica());
        form.EdtDesMutuo->SetText(S("Banca del Territorio S.p.A."));
        ASSERT_TRUE(form.Conferma());
        EXPECT_EQ(value(S("SELECT DESENTEMUTUANTE FROM MUENTIMUTUANTI WHERE IDENTEMUTUANTE = ?"), {code}), S("Banca del Territorio S.p.A."));
        ASSERT_TRUE(form.Modifica());
        // The answer is queued before the deletion asks for it; the deletion starts from the open
        // change.
        boxes.push(ResultYes);
        ASSERT_TRUE(form.Cancella());
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUENTIMUTUANTI WHERE IDENTEMUTUANTE = ?"), {code}), S("0"));
        // a debtor-only or unknown creditor fails the mandatory check
        form.Inserimento();
        form.EdtDesMutuo->SetText(S("Altro"));
        form.EdtIdCred->SetText(S("NONE"));
        boxes.clear();
        EXPECT_FALSE(form.Conferma());
        EXPECT_TRUE(form.CBIdCred->LookupValue().isEmpty());
        // Leaves the unfinished insertion before the form is closed.
        form.Abbandona();
    }
    // Rights are a row of digits read by position. In these cases the second digit opens the
    // insertion and the third the change: "11000" enables only the insert button and "10100" only
    // the modify one, while "10010" enables neither of the two.
    const struct {
        const char* rights;
        bool insert, modify, del;
    } cases[] = {{"10000", false, false, false}, {"10100", false, true, false}, {"10010", false, false, false}, {"11000", true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rights);
        TFormEntiMut form(dm.get());
        form.Setup(S("Enti mutuanti"), S("ADMIN"), S(c.rights));
        form.Open();
        EXPECT_EQ(form.BtnInserimento->isEnabled(), c.insert);
        EXPECT_EQ(form.BtnModifica->isEnabled(), c.modify);
        // what the button does not offer the user cannot reach
        if (form.BtnModifica->isEnabled()) {
            // The delete button is looked at after the change has opened, because deleting is
            // offered from there.
            ASSERT_TRUE(form.Modifica());
            EXPECT_EQ(form.BtnCancella->isEnabled(), c.del);
            form.Abbandona();
        }
        // Counted while the form is still open, so it is giving up the change that must free the
        // row, not the closing of the form.
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'MUENTIMUTUANTI'")), S("0")) << "every lock released";
    }
}

// The register on the demo loans 4400001 (typed) and 4400002 (imported).
class LoanRegisterTest : public LoansFormsTest {
protected:
    // Opens the register with the given rights, all of them by default. The form works on the
    // fixture's data module, so the test must let it go before the fixture is taken down; a local
    // variable does that.
    std::unique_ptr<TFormAnagrMutuo> open(const char* rights = "11111")
    {
        auto f = std::make_unique<TFormAnagrMutuo>(dm.get(), S("Mutui"), S("ADMIN"), S(rights));
        f->Open();
        return f;
    }
    // Makes the given loan the current row of the register's list; false when the list does not
    // have it.
    static bool at(TFormAnagrMutuo& f, const char* position) { return f.DM()->MUAnagrMutuiAll->locate(S("POSIZIONE"), S(position)); }
    // The edits of the detail page that can be typed in now.
    static QStringList enabled(TFormAnagrMutuo& f)
    {
        // Collects the names in the fixed order of the list below, so the result can be compared
        // with a literal one. The position comes first, and its absence is what shows that an
        // existing loan's key is closed.
        QStringList out;
        for (QWidget* w : std::initializer_list<QWidget*>{f.EdtPos, f.EdtEnteMutuante, f.EdtDes, f.EdtDataConc, f.EdtDataIn, f.EdtAnni, f.EdtSaggio,
                                                          f.EdtImpCapNom})
            if (w->isEnabled())
                out << w->objectName();
        return out;
    }
    // Counts the calls of a function of the package for the test's length.
    struct Counted {
        // Puts a counting wrapper in place of a stored function and passes every call on, so
        // behaviour stays the same. The wrapper points at this object, which must therefore stay
        // where it is until the destructor puts the original back.
        explicit Counted(const char* function)
        {
            // Copied before the replacement: the wrapper calls the saved implementation, and
            // reading it afterwards would make it call itself. The function must be registered, as
            // the result of the search is used directly.
            saved = *db::FindFunction(S("PkMutui"), S(function));
            db::ReplaceFunction(saved.package, saved.name, saved.params, [this](db::CallContext& c) {
                ++calls;
                return saved.impl(c);
            });
        }
        ~Counted() { db::ReplaceFunction(saved.package, saved.name, saved.params, saved.impl); }
        db::StoredFunction saved;
        int calls = 0;
    };
};

// One loan from typing to deletion, in a fixed order: each step starts from the mode and the
// current row that the step before left behind.
TEST_F(LoanRegisterTest, ALoanKeptUnderItsLock)
{
    auto f = open();
    EXPECT_EQ(f->Mode(), TFormAnagrMutuo::ModeViste);
    EXPECT_EQ(f->DM()->MUAnagrMutuiAll->recordCount(), 2);
    f->Inserimento();
    ASSERT_EQ(f->Mode(), TFormAnagrMutuo::ModeInserimento);
    EXPECT_FALSE(f->DBGridPA->isVisible() && f->DBGridPA->isVisibleTo(f.get())) << "no plan while typing a new loan";
    f->EdtPos->SetText(S("NUOVO-1"));
    f->EdtEnteMutuante->SetText(lender);
    EXPECT_EQ(f->CBEnteMutuante->LookupValue(), lender);
    f->EdtDes->SetText(S("Palestra comunale"));
    f->EdtDataIn->SetText(S("01/01/2026"));
    f->EdtAnni->SetText(S("10"));
    f->EdtSaggio->SetText(S("4"));
    f->EdtImpCapNom->SetText(S("100000,00"));
    ASSERT_TRUE(f->Conferma()) << texts().join(S(" | ")).toStdString();
    EXPECT_EQ(f->Mode(), TFormAnagrMutuo::ModeRicerca);
    EXPECT_EQ(f->DM()->MUAnagrMutuiAll->fieldByName(S("POSIZIONE"))->asString(), S("NUOVO-1")) << "the new loan is the list's current row";
    EXPECT_EQ(f->StatusBar->Panel(3)->text(), S("Mutuo NUOVO-1 salvato.")) << "the save ends with its word";
    // the plan of constant instalments, two a year
    TFormNumRateMutui::SetDriver([](TFormNumRateMutui& d) {
        // Two instalments a year over the ten years typed above give the 20 rows expected in the
        // plan.
        d.EdtNumRate->setText(S("2"));
        return d.Conferma() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    ASSERT_TRUE(f->CalcolaPianoRateCostanti()) << texts().join(S(" | ")).toStdString();
    TFormNumRateMutui::SetDriver({});
    EXPECT_EQ(f->DM()->MUPIANIAMMORT->recordCount(), 20);
    EXPECT_EQ(texts().last(), S("Piano di ammortamento a rate costanti calcolato: 20 rate."))
        << "the plan's work ends with its word";
    // an instalment changed and saved from the plan's tool bar says so beside the plan's state
    f->show();
    QTest::mouseClick(f->BtnUpd, Qt::LeftButton);
    ASSERT_TRUE(f->BtnConf->isEnabled());
    EXPECT_TRUE(f->StatusBarPiano->Panel(2)->text().isEmpty());
    QTest::mouseClick(f->BtnConf, Qt::LeftButton);
    EXPECT_EQ(f->StatusBarPiano->Panel(2)->text(),
        S("Rata n. %1 salvata.").arg(f->Rata->EdtNRata->GetText().trimmed()))
        << texts().join(S(" | ")).toStdString();
    EXPECT_FALSE(f->Rata->EdtNRata->GetText().trimmed().isEmpty());
    // The first interest quota in cents: 100.000,00 at 4 % a year with two instalments a year is 2
    // % for the half year, so 2.000,00, stored as 200000.
    EXPECT_EQ(value(S("SELECT IMPQUOTAINTER FROM MUPIANIAMMORT WHERE POSIZIONE = 'NUOVO-1' AND NUMRATA = 1")), S("200000"));

    {
        // The counter lives for this block only, so it sees the one request for a change and the
        // real function is back afterwards.
        Counted locks("fnMUAnagrMutuiRLkDph");
        ASSERT_TRUE(f->Modifica());
        EXPECT_EQ(locks.calls, 1) << "one lock asked";
        EXPECT_TRUE(f->StatusBar->Panel(3)->text().isEmpty()) << "a new change clears the last word";
    }
    // The lock outlasts the request and stays until the save, which a later count finds at zero.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'MUANAGRMUTUI'")), S("1"));
    // All the edits but the position: the loan and its plan are both found by it, so it cannot
    // change once saved.
    EXPECT_EQ(enabled(*f), (QStringList{S("EdtEnteMutuante"), S("EdtDes"), S("EdtDataConc"), S("EdtDataIn"), S("EdtAnni"), S("EdtSaggio"), S("EdtImpCapNom")}));
    f->EdtDes->SetText(QString());
    boxes.clear();
    EXPECT_FALSE(f->Conferma()) << "the description is mandatory";
    EXPECT_EQ(f->Mode(), TFormAnagrMutuo::ModeModifica) << "a refused save keeps the mode";
    f->EdtDes->SetText(S("Palestra comunale e spogliatoi"));
    ASSERT_TRUE(f->Conferma());
    EXPECT_EQ(value(S("SELECT DESTIPOOPERA FROM MUANAGRMUTUI WHERE POSIZIONE = 'NUOVO-1'")), S("Palestra comunale e spogliatoi"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'MUANAGRMUTUI'")), S("0"));
    // The deletion too is asked from an open change, which takes the lock again. Answering No
    // leaves that change open, so the second attempt needs no new request.
    ASSERT_TRUE(f->Modifica());
    boxes.push(ResultNo);
    EXPECT_FALSE(f->Cancella());
    boxes.push(ResultYes);
    ASSERT_TRUE(f->Cancella()) << texts().join(S(" | ")).toStdString();
    EXPECT_EQ(f->Mode(), TFormAnagrMutuo::ModeViste);
    EXPECT_EQ(f->StatusBar->Panel(3)->text(), S("Mutuo NUOVO-1 cancellato."));
    // The plan's rows must go together with their loan.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUPIANIAMMORT WHERE POSIZIONE = 'NUOVO-1'")), S("0"));
}

// What is typed is compared as a value. The text with quotes would match both loans if it became
// part of the statement, but as a position it matches none; likewise '%' is a plain character that
// no description contains, not a wildcard. Two empty criteria filter nothing and give both loans.
TEST_F(LoanRegisterTest, TheSearchComparesWhatIsTypedAndNothingElse)
{
    auto f = open();
    const struct {
        const char* position;
        const char* description;
        int rows;
    } cases[] = {{"4400001", "", 1}, {"4400001' OR '1'='1", "", 0}, {"", "scuola", 1}, {"", "%", 0}, {"", "", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        f->EdtPosFlt->SetText(S(c.position));
        f->EdtDesFlt->SetText(S(c.description));
        f->CondizioneRicerca();
        EXPECT_EQ(f->DM()->MUAnagrMutuiAll->recordCount(), c.rows);
    }
    // Counts the table itself, so the empty results above come from the filter and not from lost
    // loans.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUANAGRMUTUI")), S("2"));
}

// With only the first digit set the loan can be searched and shown. Each way into a change is
// tried: the buttons, the methods called directly, and the menu.
TEST_F(LoanRegisterTest, ReadingRightsOnlyView)
{
    auto f = open("10000");
    ASSERT_TRUE(at(*f, "4400001"));
    f->Visualizza();
    EXPECT_EQ(f->Mode(), TFormAnagrMutuo::ModeRicerca);
    EXPECT_EQ(f->EdtPos->GetText(), S("4400001"));
    for (QPushButton* b : {f->BtnInserimento, f->BtnModifica, f->BtnCancella, f->BtnConferma, f->BtnSblocca})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(f->Modifica());
    EXPECT_FALSE(f->BtnDuplicaCdcZorak->isEnabled()) << "the body keeps no sibling centres";
    // Called past the disabled button, to show that the method checks the rights itself.
    f->Inserimento();
    EXPECT_EQ(f->Mode(), TFormAnagrMutuo::ModeRicerca);
    // nor through the menu
    for (const char* name : {"Inserisci1", "Modifica1", "Cancella1", "Conferma1"}) {
        QAction* a = f->findChild<QAction*>(S(name));
        ASSERT_TRUE(a) << name;
        EXPECT_FALSE(a->isEnabled()) << name;
        // Qt does not trigger a disabled action; the mode is read again to see that nothing
        // opened.
        a->trigger();
        EXPECT_EQ(f->Mode(), TFormAnagrMutuo::ModeRicerca) << name;
    }
    EXPECT_TRUE(f->findChild<QAction*>(S("Trova1"))->isEnabled()) << "reading is allowed";
    EXPECT_TRUE(enabled(*f).isEmpty());
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'MUANAGRMUTUI'")), S("0"));
}

// An imported loan accepts few changes until it is unlocked. The unlock needs the loan's lock and
// a Yes, and afterwards the loan opens the same edits as a typed one.
TEST_F(LoanRegisterTest, AnImportedLoanChangesItsDescriptionAndCapitalUntilUnlocked)
{
    auto f = open();
    ASSERT_TRUE(at(*f, "4400002"));
    f->Visualizza();
    EXPECT_TRUE(f->CBImport->isChecked());
    EXPECT_TRUE(f->BtnSblocca->isEnabled());
    ASSERT_TRUE(f->Modifica());
    EXPECT_EQ(enabled(*f), (QStringList{S("EdtDes"), S("EdtImpCapNom")}));
    EXPECT_FALSE(f->BtnSblocca->isEnabled()) << "only while the loan is shown";
    f->EdtImpCapNom->SetText(S("9000,00"));
    ASSERT_TRUE(f->Conferma()) << texts().join(S(" | ")).toStdString();
    // 9000,00 is stored as 900000 cents, and the import mark is still S: saving a change does not
    // unlock the loan.
    EXPECT_EQ(value(S("SELECT IMPCAPITALENOM || ' ' || FLIMPORT FROM MUANAGRMUTUI WHERE POSIZIONE = '4400002'")), S("900000 S"));

    // another session holds the loan: the unlock stops at the lock and releases nothing
    const qint64 other = body->openSession();
    ASSERT_EQ(declared<sf::fnMUAnagrMutuiRLkDph>(
                  { .POSIZIONE = S("4400002"),
                      .TMSLOCK = value(S("SELECT TMSLOCK FROM MUANAGRMUTUI WHERE POSIZIONE = '4400002'")) },
                  other)
                  .result,
        1);
    {
        // Counts the releases during the refused unlock. The lock belongs to the other session, so
        // the form has nothing of its own to give back and must not call the release at all.
        Counted releases("fnMUAnagrMutuiRls");
        boxes.clear();
        boxes.push(ResultYes);
        EXPECT_FALSE(f->Sblocca());
        EXPECT_EQ(releases.calls, 0);
        EXPECT_TRUE(f->CBImport->isChecked());
    }
    ASSERT_EQ(declared<sf::fnMUAnagrMutuiRls>({ .POSIZIONE = S("4400002") }, other).result, 1);
    boxes.push(ResultNo);
    EXPECT_FALSE(f->Sblocca()) << "answered No";
    boxes.push(ResultYes);
    ASSERT_TRUE(f->Sblocca()) << texts().join(S(" | ")).toStdString();
    EXPECT_FALSE(f->CBImport->isChecked());
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'MUANAGRMUTUI'")), S("0")) << "released after the unlock";
    ASSERT_TRUE(f->Modifica());
    EXPECT_EQ(enabled(*f), (QStringList{S("EdtEnteMutuante"), S("EdtDes"), S("EdtDataConc"), S("EdtDataIn"), S("EdtAnni"), S("EdtSaggio"), S("EdtImpCapNom")}));
    // closing while changing: No keeps the form and its lock, Yes releases
    boxes.push(ResultNo);
    EXPECT_FALSE(f->Esci());
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'MUANAGRMUTUI'")), S("1"));
    boxes.push(ResultYes);
    EXPECT_TRUE(f->Esci());
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'MUANAGRMUTUI'")), S("0"));
}

// The yearly figures of the demo loans as the list print lays them out: by year and lending body, the
// amounts without the currency symbol, a negative residual in parentheses.
TEST_F(LoansFormsTest, TheListPrintOfTheYearlyFigures)
{
    // The folder where the print layouts are looked for is a setting of the whole program, so it
    // is pointed at the sources' reports here and cleared at the end.
    print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
    // a residual that went below zero
    db::SqlRunner(body->connection()).exec(S("UPDATE MUPIANIAMMORT SET IMPDEBITORES = -123456 WHERE POSIZIONE = '4400002'"));
    // The printing form empties this program-wide symbol while it is open, so the value is kept to
    // check that closing restores it.
    const QString symbol = report::currencySymbol();
    for (const char* layout : {"RptMutui", "RptMutuiDett"}) {
        SCOPED_TRACE(layout);
        // Declared outside the block below, so that the printed text can still be examined once
        // the form has closed.
        QString text;
        {
            TFormStampaMutui form(dm.get());
            form.Setup(S("Stampa Mutui"), S("ADMIN"));
            form.FormShow();
            const int year = QDate::currentDate().year();
            EXPECT_EQ(form.CBEserIn->GetText(), QString::number(year - 1)) << "the first year listed";
            EXPECT_EQ(form.CBEserFin->GetText(), QString::number(year + 1)) << "the last year listed";
            // The first choice prints the list and the second the detailed one; the template's
            // name must follow the choice.
            form.RGTipoStampa->SetItemIndex(QLatin1String(layout) == QLatin1String("RptMutui") ? 0 : 1);
            EXPECT_EQ(form.TemplateName(), S(layout) + S(".rtm"));
            const std::shared_ptr<report::Document> doc = form.Report();
            ASSERT_TRUE(doc) << texts().join(S(" | ")).toStdString();
            QTemporaryDir dir;
            // When the variable names a folder, the PDF is written there with an image beside it
            // and stays after the test; otherwise it goes to the temporary folder, which is
            // deleted with the block.
            const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
            const QString pdf = (keep.isEmpty() ? dir.path() : keep) + S("/") + S(layout) + S(".pdf");
            ASSERT_TRUE(report::exportPdf(*doc, pdf));
            if (!keep.isEmpty())
                report::exportPng(*doc, keep + S("/") + S(layout) + S(".png"));
            QProcess p;
            // The print is checked as a reader sees it: pdftotext must be installed, keeps the
            // columns because of -layout, and writes to its standard output because of the final
            // dash.
            p.start(S("pdftotext"), {S("-layout"), pdf, S("-")});
            p.waitForFinished(30000);
            text = QString::fromUtf8(p.readAllStandardOutput());
            EXPECT_TRUE(report::currencySymbol().isEmpty()) << "no symbol while the form is open";
        }
        EXPECT_EQ(report::currencySymbol(), symbol) << "given back when it closes";
        // The residual set to -123456 cents must appear as (1.234,56), in parentheses and without
        // a minus sign, and the rate with three decimals.
        for (const char* expected : {"ELENCO MUTUI PER ESERCIZIO ED ENTE MUTUANTE", "ESERCIZIO", "4400001", "Sistemazione strade comunali", "4400002",
                                     "(1.234,56)", "Totali :", "4,000%"})
            EXPECT_TRUE(text.contains(S(expected))) << expected << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QChar(0x20AC))) << "no euro sign";
    }
    print::setProgramFolder({});
}

// The criteria of the quota prints: each lender, position and unit typed is described beside it; the
// print by chapter chooses its year among the instalments' due dates, latest first, and its chapters
// among those of that year, shown as chapter, "\\", article, each choice taken away by its button.
TEST_F(LoansFormsTest, TheQuotaPrintsCriteriaAreDescribedAndTheChaptersAreOfTheYear)
{
    const int year = QDate::currentDate().year();
    db::SqlRunner sql(body->connection());
    const QString centre = value(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA"));
    QString chapter12;
    // Two new chapters: 12/5 of this year and 77/7 five years ahead. The second is there to be
    // left out, since the look-up of the chapters must list those of the chosen year alone.
    for (const auto& [eser, cap, art] : { std::tuple { year, 12, 5 }, std::tuple { year + 5, 77, 7 } }) {
        const QString id = corvan::testing::NewChapter(*body,
            { { "ESER", QString::number(eser) }, { "APP", S("S") }, { "CAP", QString::number(cap) },
                { "ART", QString::number(art) }, { "UEB", S("1010203") }, { "CODVOCE", S("301") },
                { "CODCDR", centre } });
        if (cap == 12)
            chapter12 = id;
    }
    ASSERT_FALSE(chapter12.isEmpty());
    // The option is deleted and written again, so that a single row remains and the forms propose
    // the calendar year whatever the body held.
    sql.exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO'"));
    sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ESERCORSO', ?, 0, 1)"), {QString::number(year)});
    // Looks inside the named box first, because boxes of the same form repeat the names of their
    // children, such as LblDa.
    const auto link = [](QWidget& form, const char* box, const char* name) {
        return form.findChild<QWidget*>(S(box))->findChild<QPushButton*>(S(name));
    };
    const auto described = [](QWidget& form, const char* box) {
        QWidget* b = form.findChild<QWidget*>(S(box));
        return b->findChild<QLabel*>(S("LblDesIn"))->text() + S(" | ") + b->findChild<QLabel*>(S("LblDesFin"))->text();
    };
    // Clicks a link and answers the look-up it opens, returning one field of every row offered.
    // With an empty key it only reads and cancels, leaving the criterion as it was.
    const auto listed = [](QPushButton* link, const char* field, const QString& key, const char* keyField = "ESER") {
        QStringList out;
        table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
            TDataSet* rows = lookUp.DataSet();
            for (rows->first(); !rows->eof(); rows->next())
                out << rows->fieldByName(S(field))->asString();
            // The reading loop ends past the last row, so the choice has to move to the wanted
            // row; a key that is not found counts as a cancel.
            return !key.isEmpty() && rows->locate(S(keyField), key) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        link->click();
        table::SetLookUpDriver({});
        return out;
    };
    // The description of the lender with the lowest code, which the form is expected to propose as
    // its starting criterion; the loan below is taken in the same way.
    const QString lender = value(S("SELECT MIN(DESENTEMUTUANTE) FROM MUENTIMUTUANTI WHERE IDENTEMUTUANTE = (SELECT MIN(IDENTEMUTUANTE) FROM MUENTIMUTUANTI)"));
    const QString loan = value(S("SELECT MIN(DESTIPOOPERA) FROM MUANAGRMUTUI WHERE POSIZIONE = (SELECT MIN(POSIZIONE) FROM MUANAGRMUTUI)"));
    {
        TFormStampaMutuiUEB form(dm.get());
        form.Setup(S("Mutui per UEB"), S("ADMIN"));
        form.FormShow();
        EXPECT_TRUE(described(form, "GBEnte").startsWith(lender + S(" | "))) << described(form, "GBEnte").toStdString();
        EXPECT_TRUE(described(form, "GBPos").startsWith(loan + S(" | "))) << described(form, "GBPos").toStdString();
        EXPECT_FALSE(form.findChild<QWidget*>(S("GBUEB"))->findChild<QLabel*>(S("LblDesIn"))->text().isEmpty()) << "the unit described";
    }
    TFormStampaMutuiCap form(dm.get());
    form.Setup(S("Mutui per Capitolo"), S("ADMIN"));
    form.FormShow();
    QStringList years;
    // One query gives the lowest and highest year of the due dates, split at the space; the
    // look-up lists them the other way round.
    for (const QString& y : value(S("SELECT MIN(SUBSTR(DTASCADRATA, 1, 4)) || ' ' || MAX(SUBSTR(DTASCADRATA, 1, 4)) FROM MUPIANIAMMORT")).split(S(" ")))
        years << y;
    const QStringList yearsListed = listed(link(form, "GBEser", "LblDa"), "ESER", QString());
    ASSERT_FALSE(yearsListed.isEmpty());
    EXPECT_EQ(yearsListed.first(), years.last()) << "latest first";
    EXPECT_EQ(yearsListed.last(), years.first());
    // The look-up of the years was cancelled, so the proposed year still stands and governs the
    // chapters offered next.
    EXPECT_EQ(form.EdtEserIn->GetText(), QString::number(year));
    const QStringList chapterYears = listed(link(form, "GBCap", "LblDa"), "ESER", chapter12, "IDCAPITOLO");
    // Every listed year must equal the chosen one. An empty list would satisfy this too, so the
    // next check requires some rows.
    EXPECT_EQ(chapterYears.count(QString::number(year)), chapterYears.size()) << "only the year's chapters";
    EXPECT_FALSE(chapterYears.isEmpty());
    // The edit holds the chapter's id, while the label beside it shows the readable chapter and
    // article.
    EXPECT_EQ(form.EdtFirst->GetText(), chapter12);
    QLabel* shown = form.findChild<QLabel*>(S("LblCapIn"));
    EXPECT_TRUE(shown->text().startsWith(S("12\\5"))) << shown->text().toStdString();
    form.findChild<QToolButton*>(S("BtnDelCapIn"))->click();
    EXPECT_TRUE(form.EdtFirst->GetText().isEmpty());
    EXPECT_TRUE(shown->text().isEmpty());
}

// The quotas of the demo loan 4400001 of this year by unit and by chapter: instalment 2 on chapter 12/5,
// instalment 3 on chapter 120/50, which compare as 12005 and 120050.
TEST_F(LoansFormsTest, TheQuotaPrintsByUnitAndByChapter)
{
    print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
    db::SqlRunner sql(body->connection());
    const int year = QDate::currentDate().year();
    const QString centre = value(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA"));
    sql.exec(S("DELETE FROM MUMANDMUTUI"));
    // 12/5 for instalment 2, 120/50 for instalment 3
    QString chapters[2];
    // Both the instalment to update and the place in the array: 2 and 3 minus 2 give places 0 and
    // 1. It advances inside the update's arguments, after the place has been used, so the array's
    // size and the number of pairs must stay equal.
    int instalment = 2;
    for (const auto& [cap, art] : { std::pair { 12, 5 }, std::pair { 120, 50 } }) {
        QString& id = chapters[instalment - 2];
        id = corvan::testing::NewChapter(*body,
            { { "ESER", QString::number(year) }, { "APP", S("S") }, { "CAP", QString::number(cap) },
                { "ART", QString::number(art) }, { "UEB", S("1010203") }, { "CODVOCE", S("301") },
                { "CODCDR", centre } });
        ASSERT_FALSE(id.isEmpty());
        sql.exec(
            S("UPDATE MUPIANIAMMORT SET IDCAPQUOTACAPIT = ? WHERE POSIZIONE = '4400001' AND NUMRATA = ?"),
            { id.toLongLong(), instalment++ });
    }
    sql.exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO'"));
    sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ESERCORSO', ?, 0, 1)"), {QString::number(year)});
    // Exports to a temporary PDF and returns its text; the file disappears with the folder when
    // the function ends.
    const auto text = [](const report::Document& doc) {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(S("q.pdf"));
        EXPECT_TRUE(report::exportPdf(doc, pdf));
        QProcess p;
        p.start(S("pdftotext"), {S("-layout"), pdf, S("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    {
        TFormStampaMutuiUEB form(dm.get());
        form.Setup(S("Mutui per UEB"), S("ADMIN"));
        form.FormShow();
        const std::shared_ptr<report::Document> doc = form.Report();
        ASSERT_TRUE(doc) << texts().join(S(" | ")).toStdString();
        const QString t = text(*doc);
        for (const char* e : {"Quota Capitale", "Totali per UEB", "4400001"})
            EXPECT_TRUE(t.contains(S(e))) << e << "\n" << t.toStdString();
    }
    const QString& c12 = chapters[0];
    const QString& c120 = chapters[1];
    // Ranges of chapter ids, where an empty end is open. Both chapters give two quotas, and so
    // does a range open on either side; the same chapter at both ends gives its single quota.
    const struct {
        QString first, last;
        int quotas;
    } cases[] = { { c12, c120, 2 }, { c12, c12, 1 }, { c12, QString(), 2 }, { QString(), c120, 2 },
        { c120, c120, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(S("%1-%2").arg(c.first, c.last).toStdString());
        TFormStampaMutuiCap form(dm.get());
        form.Setup(S("Mutui per Capitolo"), S("ADMIN"));
        form.FormShow();
        EXPECT_EQ(form.EdtEserIn->GetText(), QString::number(year)) << "the current year of the options";
        // Set after the form is shown, so that the case's range, empty ends included, replaces
        // whatever the form proposed.
        form.EdtFirst->SetText(c.first);
        form.EdtLast->SetText(c.last);
        const std::shared_ptr<report::Document> doc = form.Report();
        ASSERT_TRUE(doc) << texts().join(S(" | ")).toStdString();
        EXPECT_EQ(form.MUElencoMutuiUEB->recordCount(), c.quotas);
        const QString t = text(*doc);
        for (const char* e : {"Totali per Capitolo", "Esercizio :", "Centro di Resp. :", "Responsabile :", "Voce Ec :"})
            EXPECT_TRUE(t.contains(S(e))) << e << "\n" << t.toStdString();
        // Either heading will do, because a range of one chapter prints only that one. The two
        // cannot be confused: 120/50 does not contain 12/5.
        EXPECT_TRUE(t.contains(S("12/5")) || t.contains(S("120/50"))) << "the chapter's heading";
        // Each case writes the same file name, so the image kept is that of the last case.
        if (const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS"); !keep.isEmpty())
            report::exportPng(*doc, keep + S("/RptMutuiCap.png"));
    }
    print::setProgramFolder({});
}

} // namespace

namespace {

// Every grid of the register, on each of its pages and tabs and after moving from loan to loan,
// shows its columns under Italian titles, never the bare names of the columns.
TEST_F(LoanRegisterTest, EveryGridOfTheRegisterHasItsTitles)
{
    const std::unique_ptr<TFormAnagrMutuo> f = open();
    f->show();
    QStringList bare;
    // Returns to the first loan after the second, so that grids filled again after a move are
    // checked as well.
    for (const char* position : {"4400001", "4400002", "4400001"}) {
        ASSERT_TRUE(at(*f, position));
        for (int page = 0; page < f->Pages->count(); ++page) {
            f->Pages->setCurrentIndex(page);
            bare << corvan::testing::BareColumnTitlesOnEveryPage(f.get());
        }
    }
    // The same grid is met on several passes, so a bare name would repeat; joining what is left
    // makes a failure name the columns.
    bare.removeDuplicates();
    EXPECT_EQ(bare.join(S(", ")), QString());
}

} // namespace
