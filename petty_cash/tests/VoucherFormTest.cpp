// The voucher forms of both sides on the demo body: a voucher in a statement is not changed, the last
// line's deletion asks and takes the voucher with it, the list's search binds what was typed, a header
// change out of the voucher's year is refused and keeps what was typed, and no lock outlives a step.

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/tests/LanguageEditorDriver.h"
#include "core/data/CVOraQuery.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/FrmLookUp.h"
#include "creditors/FramCredDeb.h"
#include "database/economic/cost_centres/CostCentresDatabase.h"
#include "database/economic/journal/JournalDatabase.h"
#include "economic/cost_centres/FrameDettCdCFin.h"
#include "movements/FrmCastellettoCap.h"
#include "movements/tests/MovementHost.h"
#include "petty_cash/FrmBecSpesa.h"
#include "petty_cash/FrmDlgDettBEc.h"
#include "petty_cash/FrmNewBEc.h"
#include "values/Formats.h"

#include "core/controls/CVStatusBar.h"
#include "testing/DemoRows.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace corvan;
using namespace corvan::petty_cash;

namespace {

// Drives the voucher form of the expense and revenue sides against a real body, and compares what
// the form shows with the rows, locks and messages it leaves. A test usually writes its vouchers
// with voucher(), opens the form with open() and then calls the form's own actions, while answers
// to questions are queued in boxes beforehand. Dialogs opened on the way are run by drivers, which
// have to be set before the action and taken back after it. The helpers take a flag for the side,
// so many tests run the same steps on both. A second fixture adds the cost centre split kept in a
// sibling schema.
class VoucherFormTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        exec(S("UPDATE CFANAGRCREDDEB SET FLCREDDEB = 'E' WHERE IDCREDDEB = ") + subject);
        // Each side has its own box and its own reason code: 9811 and 71 for expense, 9812 and 72
        // for revenue. voucher() depends on these numbers.
        for (auto [id, app] : { std::pair { 9811, "S" }, { 9812, "E" } })
            insert(S("ECCASSE"), { { S("IDCASSA"), id }, { S("APP"), S(app) }, { S("DESCASSA"), S("Cassa %1").arg(app) }, { S("FLTIPOCASSA"), S("C") } });
        for (auto [app, code] : { std::pair { "S", 71 }, { "E", 72 } })
            insert(S("ECCAUSALI"), { { S("APP"), S(app) }, { S("CODCAUSALE"), code }, { S("DESCAUSALE"), S("Causale %1").arg(code) } });
    }
    void TearDown() override
    {
        // The form may still hold a voucher's lock, and destroying it gives the lock back, so this
        // comes before the base fixture is taken down.
        form.reset();
        MovementHost::TearDown();
    }
    // Each call is a transaction of its own, so what it writes is in place before the form reads
    // it.
    void exec(const QString& sql) { db::RunInTransaction(body->connection(), [&](db::SqlRunner& r) { r.exec(sql); }); }
    static QString pkg(bool expense) { return expense ? S("pkEconomatoSpese") : S("pkEconomatoEntrate"); }
    static QString side(bool expense) { return expense ? S("Spesa") : S("Entrata"); }
    // A voucher of the side with lines of these amounts, written and released as a wizard leaves it.
    QString voucher(bool expense, std::initializer_list<const char*> amounts, const QString& invoice = QString(), const QString& movement = QString(),
                    const QString& lineSubject = S("Riga"))
    {
        // The arguments go by position. The "?" that ends the list marks the value handed back,
        // which is the new voucher's id.
        QStringList args { expense ? S("9811") : S("9812"), S("2026"), QString(), S("10/03/2026"), subject, S("Buono"), QString() };
        // The expense procedure takes one more argument than the revenue one, just before the
        // session. Left out, the session would land in the wrong place.
        if (expense)
            args << QString();
        args << body->sessionText() << S("?");
        const db::CallResult r = call(pkg(expense), S("fnECBEc%1Ins").arg(side(expense)), args);
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        const QString id = r.values.constLast();
        // The lock below is asked for with the row's current stamp, so the stamp is read after the
        // insert.
        const QString stamp = value(S("SELECT TMSLOCK FROM ECBEC%1 WHERE IDBEC%1 = ?").arg(expense ? S("SPESA") : S("ENTRATA")), { id.toLongLong() });
        EXPECT_EQ(call(pkg(expense), S("fnECBEc%1RLkDph").arg(side(expense)), { id, body->sessionText(), stamp, S("S"), S("?") }).result, 1);
        for (const char* a : amounts) {
            // All the lines share the same subject, movement and invoice, and differ in amount
            // only. Tests that need lines charged differently update the rows afterwards.
            const db::CallResult l = call(pkg(expense), S("fnECDettBEc%1Ins").arg(side(expense)),
                { id, lineSubject, S(a), expense ? S("71") : S("72"), movement, QString(), invoice, body->sessionText(), S("?") });
            EXPECT_EQ(l.result, 1) << l.errDiag.toStdString();
        }
        // The lock was needed only while the lines were written. Left in place, it would be
        // counted by locks() in the tests that expect none.
        call(pkg(expense), S("fnECBEc%1Rls").arg(side(expense)), { id, body->sessionText() });
        return id;
    }
    // The new form is built before the assignment destroys the old one, so for a moment two can
    // exist; a test that needs the old one gone first calls form.reset(). The reference returned
    // is good only until the next open() or reset().
    TFormBec& open(bool expense)
    {
        form = std::make_unique<TFormBec>(expense ? TFormBec::Side::Spesa : TFormBec::Side::Entrata, economato.get());
        form->Setup(expense ? S("Buoni Spesa") : S("Buoni Entrata"), S("ADMIN"), S("11111"));
        form->Open();
        // findText gives -1 when 2026 is not among the years, which leaves the combo with nothing
        // chosen. The test of the year's first voucher starts from there.
        form->DBLKEser->setCurrentIndex(form->DBLKEser->findText(S("2026")));
        return *form;
    }
    TCVOraQuery* list(bool expense) { return expense ? economato->VWFRMECBECSPESA : economato->VWFRMECBECENTRATA; }
    // Counts as text the locks on the voucher header tables, ECBECSPESA and ECBECENTRATA. The line
    // tables begin with ECDETTBEC and are not counted.
    QString locks() { return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA LIKE 'ECBEC%'")); }

    std::unique_ptr<TFormBec> form;
};

// The statement number is written straight into the row, and then a change, a new line and a
// deletion are tried in turn. Each must be refused with its one message, hence three boxes, and
// must leave neither a change mode nor a lock behind.
TEST_F(VoucherFormTest, AVoucherInAStatementIsNeitherChangedNorGivenLines)
{
    for (const bool expense : { true, false }) {
        SCOPED_TRACE(expense ? "expense" : "revenue");
        const QString id = voucher(expense, { "10,00" });
        exec(S("UPDATE ECBEC%1 SET NUMREND = 4 WHERE IDBEC%1 = %2").arg(expense ? S("SPESA") : S("ENTRATA"), id));
        TFormBec& f = open(expense);
        ASSERT_TRUE(f.ShowVoucher(id));
        EXPECT_EQ(f.LbRend->text(), S("4"));
        boxes.clear();
        EXPECT_FALSE(f.Modifica());
        EXPECT_EQ(f.Mode(), TFormBec::ModeRicerca);
        EXPECT_FALSE(f.DettIns());
        EXPECT_FALSE(f.DettDel());
        ASSERT_EQ(boxes.count(), 3);
        for (const MsgRequest& b : boxes.boxes())
            EXPECT_EQ(b.text, S("Il buono è stato contabilizzato, quindi non può essere modificato."));
        EXPECT_EQ(locks(), S("0"));
    }
}

TEST_F(VoucherFormTest, TheCurrentLineShowsWhatItIsChargedOnAndSettles)
{
    // The two rows hold what differs between the sides: commitments with IDIMP and NUMIMP for
    // expense, assessments with IDACC and NUMACC for revenue. The form shows both in the same
    // fields.
    const struct {
        bool expense;
        const char *table, *key, *movementTable, *movementKey, *number, *kind;
    } cases[] = {
        { true, "ECDETTBECSPESA", "IDIMP", "CFIMPEGNI", "IDIMP", "NUMIMP", "A" },
        { false, "ECDETTBECENTRATA", "IDACC", "CFACCERTAMENTI", "IDACC", "NUMACC", "V" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expense ? "expense" : "revenue");
        const qint64 charged = c.expense ? 9841 : 9842, invoice = c.expense ? 9843 : 9844;
        movement(S(c.movementTable), S(c.movementKey), charged, { { S(c.number), 77 }, { S("IMPINI"), qint64(20000) },
                                                                  { S("IDCAPITOLO"), (c.expense ? chapterS : chapterE).toLongLong() } });
        insert(S("CIFATTURE"), { { S("IDFATT"), invoice }, { S("ESER"), 2026 }, { S("IDCREDDEB"), subject.toLongLong() }, { S("NUMFAT"), S("F-%1").arg(invoice) },
                                   { S("DTAFAT"), S("2026-03-02") }, { S("DTASCAD"), S("2026-04-01") }, { S("IMPFATT"), qint64(5000) }, { S("FLACQVEN"), S(c.kind) } });
        const QString id = voucher(c.expense, { "10,00", "20,00" }, QString::number(invoice));
        exec(S("UPDATE %1 SET %2 = %3 WHERE NUMDETTBEC = 2 AND IDBEC%4 = %5").arg(S(c.table), S(c.key)).arg(charged).arg(c.expense ? S("SPESA") : S("ENTRATA"), id));
        // Closed so that they cannot go on serving rows read before this round's movement was
        // inserted.
        economato->VWFRMCFIMP->close();
        economato->VWFRMCFACC->close();
        TFormBec& f = open(c.expense);
        ASSERT_TRUE(f.ShowVoucher(id));
        TCVOraQuery* lines = c.expense ? economato->VWFRMECDETTBECSPESA : economato->VWFRMECDETTBECENTRATA;
        // Only the dataset's cursor is moved here; no method of the form is called, so the fields
        // have to follow the cursor by themselves.
        ASSERT_TRUE(lines->locate(S("NUMDETTBEC"), 1));
        EXPECT_EQ(f.EdtImpDett->text(), FormatCurrency(Amount::fromCents(1000)));
        EXPECT_EQ(f.EdtNumImpBec->text(), QString()) << "the first line is charged on nothing";
        EXPECT_EQ(f.EdtNumFattBec->text(), S("F-%1").arg(invoice));
        EXPECT_EQ(f.EdtDataScadFattBec->text(), S("01/04/2026"));
        ASSERT_TRUE(lines->locate(S("NUMDETTBEC"), 2));
        EXPECT_EQ(f.EdtImpDett->text(), FormatCurrency(Amount::fromCents(2000))) << "the fields follow the current line";
        EXPECT_EQ(f.EdtNumImpBec->text(), S("77"));
        EXPECT_EQ(f.EdtImpImpBEc->text(), FormatCurrency(Amount::fromCents(20000)));
        EXPECT_EQ(f.EdtCodCausale->text(), c.expense ? S("71") : S("72"));
        EXPECT_EQ(f.EdtNumMandBec->text(), QString()) << "no order generated yet";
        // Closes this side's form before the next round inserts its movement and invoice.
        form.reset();
    }
}

TEST_F(VoucherFormTest, ALongLineSubjectOrActWrapsWithoutWideningTheForm)
{
    constexpr qint64 charged = 9845;
    movement(S("CFIMPEGNI"), S("IDIMP"), charged, { { S("NUMIMP"), 78 }, { S("IMPINI"), qint64(50000) }, { S("IDCAPITOLO"), chapterS.toLongLong() } });
    // Makes a voucher whose only line has the given subject, shows it in a fresh form and returns
    // the least width the form asks for. Pending events are handled before measuring, so that
    // layout changes caused by the new text are counted.
    const auto widthWith = [&](const QString& lineSubject) {
        const QString id = voucher(true, { "5,00" }, QString(), QString::number(charged), lineSubject);
        TFormBec& f = open(true);
        EXPECT_TRUE(f.ShowVoucher(id));
        EXPECT_EQ(f.EdtOggettoDettBec->text(), lineSubject);
        EXPECT_EQ(f.EdtNumImpBec->text(), S("78"));
        QApplication::processEvents();
        const int width = f.minimumSizeHint().width();
        form.reset();
        return width;
    };
    const int narrow = widthWith(S("Carta"));
    const int wide = widthWith(S("Acquisto di materiale di cancelleria per gli uffici demografici e per la segreteria generale, "
                                 "consegnato in più riprese nel corso del mese secondo l'ordine del responsabile del servizio"));
    EXPECT_LE(wide, narrow) << "a long subject widens the form";
    // The comparison alone would also pass if both widths were too large, so the width is held to
    // a fixed limit in pixels as well.
    EXPECT_LE(wide, 1366);
}

TEST_F(VoucherFormTest, TheNotesShowTheUsersLanguageAndAChangeKeepsTheOthers)
{
    // With an empty order the form shows the base column NOTE. With the order ending in 1 it shows
    // NOTE__1.
    const struct {
        const char* order;
        QString shown;
    } cases[] = { { "", S("Nota") }, { "0S1S----1", S("Notiz") } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        const QString id = voucher(true, { "10,00" });
        exec(S("UPDATE ECBECSPESA SET NOTE = 'Nota', NOTE__1 = 'Notiz' WHERE IDBECSPESA = ") + id);
        TFormBec& f = open(true);
        // The language is set before the voucher is shown, so the note is read in that language
        // from the start.
        forms::SetFormLanguage(&f, S(c.order));
        ASSERT_TRUE(f.ShowVoucher(id));
        EXPECT_EQ(f.MNote->toPlainText(), c.shown);
        ASSERT_TRUE(f.Modifica());
        // Only the subject is changed, yet the whole header is saved. Both notes must come back as
        // they were, the one on screen and the one in the language not shown.
        f.EdtOggettoBec->SetText(S("Buono cambiato"));
        ASSERT_TRUE(f.Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        EXPECT_EQ(value(S("SELECT NOTE FROM ECBECSPESA WHERE IDBECSPESA = ?"), { id.toLongLong() }), S("Nota"));
        EXPECT_EQ(value(S("SELECT NOTE__1 FROM ECBECSPESA WHERE IDBECSPESA = ?"), { id.toLongLong() }), S("Notiz"));
        form.reset();
    }
}

// A body in Italian and German: the clerk types the subject and the notes in both languages in their
// pop-up editors, and both versions of each are saved.
TEST_F(VoucherFormTest, TheSubjectAndNotesTypedInBothLanguagesAreSaved)
{
    using controls::testing::TypeInLanguages;
    const QString id = voucher(true, { "10,00" });
    TFormBec& f = open(true);
    forms::SetFormLanguage(&f, S("0S1S----0"));
    // The form has to be really on screen, because the driver opens the fields' editors and types
    // into them as a user would.
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(f.ShowVoucher(id));
    ASSERT_TRUE(f.Modifica());
    // This local hides the fixture's subject, the party's id, for the rest of the test.
    const controls::testing::LanguageRows subject = TypeInLanguages(
        f.EdtOggettoBec, { { 0, S("Acquisto di cancelleria") }, { 1, S("Kauf von Schreibwaren") } });
    EXPECT_TRUE(subject.opened);
    // The editor offers one row for each language the order names, here 0 and 1, and in that
    // order.
    EXPECT_EQ(subject.shown, (QList<int> { 0, 1 }));
    EXPECT_TRUE(subject.refused.isEmpty()) << "rows that took nothing: " << subject.refused.size();
    EXPECT_EQ(f.EdtOggettoBec->text(), S("Acquisto di cancelleria"));
    const controls::testing::LanguageRows notes = TypeInLanguages(
        f.MNote, { { 0, S("Consegnata in giornata") }, { 1, S("Am selben Tag geliefert") } });
    EXPECT_TRUE(notes.opened);
    EXPECT_TRUE(notes.refused.isEmpty()) << "rows that took nothing: " << notes.refused.size();
    // Both texts are typed in one change and saved by one confirmation, so neither field's
    // versions may push out the other's.
    ASSERT_TRUE(f.Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    const QVariantList key { id.toLongLong() };
    EXPECT_EQ(
        value(S("SELECT OGGETTO FROM ECBECSPESA WHERE IDBECSPESA = ?"), key), S("Acquisto di cancelleria"));
    EXPECT_EQ(
        value(S("SELECT OGGETTO__1 FROM ECBECSPESA WHERE IDBECSPESA = ?"), key), S("Kauf von Schreibwaren"));
    EXPECT_EQ(value(S("SELECT NOTE FROM ECBECSPESA WHERE IDBECSPESA = ?"), key), S("Consegnata in giornata"));
    EXPECT_EQ(
        value(S("SELECT NOTE__1 FROM ECBECSPESA WHERE IDBECSPESA = ?"), key), S("Am selben Tag geliefert"));
}

// A line of the voucher, the row of its lines' list: its subject typed in both languages in the line
// dialog is saved in both, and the list shows the version of the user's language.
TEST_F(VoucherFormTest, ALineSubjectTypedInBothLanguagesIsSavedAndListedInTheUsersLanguage)
{
    const QString italian = S("0S1S----0");
    session.setMultiLangOrd(italian);
    forms::LanguageContext languages;
    // The order is asked of the session each time it is needed and is not copied here, so a later
    // setMultiLangOrd is enough to change the language.
    languages.order = [&] { return session.multiLangOrd(); };
    forms::SetLanguageContext(languages);
    // The context and the driver outlive the test, while their lambdas refer to its locals. The
    // guard clears both on every way out, including an ASSERT that fails.
    const auto back = qScopeGuard([] {
        forms::SetLanguageContext({});
        TFormDlgDettBEc::SetDriver({});
    });
    movement(S("CFIMPEGNI"), S("IDIMP"), 9851,
        { { S("NUMIMP"), 85 }, { S("IMPINI"), qint64(20000) }, { S("IDCAPITOLO"), chapterS.toLongLong() } });
    const QString id = voucher(true, { "10,00" }, QString(), S("9851"));
    TFormBec& f = open(true);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(f.ShowVoucher(id));
    controls::testing::LanguageRows rows;
    // The driver plays the clerk inside DettIns: it types, confirms and returns the dialog's
    // result, so DettIns goes on as if the dialog had been closed by hand.
    TFormDlgDettBEc::SetDriver([&](TFormDlgDettBEc& d) {
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        rows = controls::testing::TypeInLanguages(
            d.EdtOggDettBEc, { { 0, S("Cartucce per la stampante") }, { 1, S("Druckerpatronen") } });
        // Each field gets the focus before its keys are sent, so that it also sees the focus leave
        // when the clerk moves on.
        d.EdtCodCausale->setFocus();
        QTest::keyClicks(d.EdtCodCausale, "71");
        d.EdtImpDettBEc->setFocus();
        QTest::keyClicks(d.EdtImpDettBEc, "12,50");
        // The movement is given by its id instead of being looked up, the same commitment that the
        // voucher's first line is charged on.
        d.SetMovement(S("9851"));
        QTest::mouseClick(d.BtnConferma, Qt::LeftButton);
        return d.result();
    });
    ASSERT_TRUE(f.DettIns()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_TRUE(rows.opened);
    EXPECT_TRUE(rows.refused.isEmpty()) << "rows that took nothing: " << rows.refused.size();
    const QVariantList key { id.toLongLong() };
    EXPECT_EQ(value(S("SELECT OGGETTO FROM ECDETTBECSPESA WHERE IDBECSPESA = ? AND NUMDETTBEC = 2"), key),
        S("Cartucce per la stampante"));
    EXPECT_EQ(value(S("SELECT OGGETTO__1 FROM ECDETTBECSPESA WHERE IDBECSPESA = ? AND NUMDETTBEC = 2"), key),
        S("Druckerpatronen"));
    // The 12,50 typed in the dialog is stored in cents.
    EXPECT_EQ(value(S("SELECT IMPORTO FROM ECDETTBECSPESA WHERE IDBECSPESA = ? AND NUMDETTBEC = 2"), key),
        S("1250"));
    ASSERT_EQ(f.DBTreeDettBec->NodeCount(), 2);
    EXPECT_EQ(f.DBTreeDettBec->NodeAt(1)->text(0), S("2 - Cartucce per la stampante - Importo € : 12,50"));
    // Nothing is loaded again between the two readings: the node has to build its text from the
    // version of the current language.
    session.setMultiLangOrd(S("0S1S----1"));
    EXPECT_EQ(f.DBTreeDettBec->NodeAt(1)->text(0), S("2 - Druckerpatronen - Importo € : 12,50"));
}

// Takes a voucher of two lines down to none. The first deletion asks the plain question, the
// second warns that the voucher goes too, and is tried once with No and once with Yes.
TEST_F(VoucherFormTest, DeletingTheLastLineAsksAndThenDeletesTheVoucher)
{
    for (const bool expense : { true, false }) {
        SCOPED_TRACE(expense ? "expense" : "revenue");
        const QString id = voucher(expense, { "10,00", "5,00" });
        TFormBec& f = open(expense);
        ASSERT_TRUE(f.ShowVoucher(id));
        boxes.clear();
        // Answers are queued before the call, since the question is asked inside DettDel.
        boxes.push(ResultYes);
        ASSERT_TRUE(f.DettDel());
        EXPECT_EQ(boxes.last().text, S("Confermi la cancellazione ?"));
        // The voucher was worth 15,00 and shows 5,00 after the deletion, so it was the current
        // first line of 10,00 that went.
        EXPECT_EQ(f.EdtImportoBec->GetAmount(), Amount::fromCents(500));
        EXPECT_EQ(locks(), S("0")) << "the lock taken for the line is given back";

        // The two sides word the same question differently, so the texts cannot be merged into
        // one.
        const QString question = expense ? S("L'eliminazione del dettaglio comporterà la cancellazione del buono. Confermi la cancellazione ?")
                                         : S("Eliminare il dettaglio comporterà la cancellazione del buono. Confermi la cancellazione ?");
        boxes.push(ResultNo);
        // A No must leave the voucher whole, and the same deletion must then still be possible
        // without showing the voucher again.
        EXPECT_FALSE(f.DettDel());
        EXPECT_EQ(boxes.last().text, question);
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECBEC%1 WHERE IDBEC%1 = %2").arg(expense ? S("SPESA") : S("ENTRATA"), id)), S("1"));
        boxes.push(ResultYes);
        ASSERT_TRUE(f.DettDel()) << boxes.last().text.toStdString();
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECBEC%1 WHERE IDBEC%1 = %2").arg(expense ? S("SPESA") : S("ENTRATA"), id)), S("0"));
        // The lines are counted as well as the header, so that no line is left without its
        // voucher.
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECDETTBEC%1 WHERE IDBEC%1 = %2").arg(expense ? S("SPESA") : S("ENTRATA"), id)), S("0"));
        EXPECT_EQ(locks(), S("0"));
    }
}

// Every write of the voucher form ends with its word in the status bar, and a new change clears it.
TEST_F(VoucherFormTest, EachWriteEndsWithItsWordInTheStatusBar)
{
    const QString id = voucher(true, { "10,00", "5,00" });
    TFormBec& f = open(true);
    f.show();
    ASSERT_TRUE(f.ShowVoucher(id));
    const QString number = f.EdtNumBec->GetText().trimmed();
    ASSERT_FALSE(number.isEmpty());
    // The word is read from the last panel, found by count, so panels added before it do not
    // disturb the test.
    const auto word = [&] { return f.StatusBar->Panel(f.StatusBar->PanelCount() - 1)->text(); };
    const auto previous = TFormDlgDettBEc::SetDriver([](TFormDlgDettBEc& d) {
        // The fields are clicked and typed into, which needs the dialog to be the active window.
        // The result of the wait is dropped on purpose: a dialog that took no keys shows up in the
        // checks on the word.
        QApplication::setActiveWindow(&d);
        (void)QTest::qWaitForWindowActive(&d);
        // the clerk clicks into each field and types
        for (auto [field, keys] :
            { std::pair<QWidget*, const char*> { d.EdtCodCausale, "71" }, { d.EdtImpDettBEc, "3,00" } }) {
            QTest::mouseClick(field, Qt::LeftButton);
            QApplication::processEvents();
            QTest::keyClicks(field, S(keys));
        }
        QTest::mouseClick(d.BtnConferma, Qt::LeftButton);
        return d.result();
    });
    // Puts the former driver back in its destructor, so that it happens even when an ASSERT ends
    // the test halfway.
    struct Restore {
        TFormDlgDettBEc::Driver previous;
        ~Restore() { TFormDlgDettBEc::SetDriver(previous); }
    } restore { previous };
    // The cases run in this order on one voucher and build on each other: it starts with two
    // lines, gets a third, and loses one.
    const struct {
        const char* what;
        std::function<void()> act;
        QString word;
    } cases[] = {
        { "the header saved",
            [&] {
                // The header is saved without being edited, so the word must appear even for a
                // change that altered nothing.
                QTest::mouseClick(f.BtnModifica, Qt::LeftButton);
                EXPECT_TRUE(word().isEmpty()) << "a new change clears the last word";
                QTest::mouseClick(f.BtnConferma, Qt::LeftButton);
            },
            S("Buono n. %1 salvato.").arg(number) },
        { "a line added", [&] { QTest::mouseClick(f.BtnDettIns, Qt::LeftButton); },
            S("Dettaglio del buono n. %1 salvato.").arg(number) },
        { "a line deleted",
            [&] {
                // Two or more lines are left at this point, so this Yes answers the plain question
                // and not the one about losing the voucher.
                boxes.push(ResultYes);
                QTest::mouseClick(f.BtnDettDel, Qt::LeftButton);
            },
            S("Dettaglio del buono n. %1 cancellato.").arg(number) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(word(), c.word) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        EXPECT_EQ(locks(), S("0"));
    }
    // Two lines, plus the one added, less the one deleted. The loop below relies on exactly two
    // being left.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECDETTBECSPESA WHERE IDBECSPESA = ") + id), S("2"));
    // the last lines go, and the voucher with the last one
    for (int left = 2; left > 0; --left) {
        // One Yes for each round: the first deletes a line, the second agrees to lose the voucher
        // with its last line.
        boxes.push(ResultYes);
        QTest::mouseClick(f.BtnDettDel, Qt::LeftButton);
    }
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECBECSPESA WHERE IDBECSPESA = ") + id), S("0"));
    // The closing word names the voucher and not the line. The number was read at the start,
    // because the header it came from no longer exists.
    EXPECT_EQ(word(), S("Buono n. %1 cancellato.").arg(number));
}

TEST_F(VoucherFormTest, TheSearchBindsWhatWasTyped)
{
    // The number contains a quote, which would end a literal early if the text were pasted into
    // the SQL.
    insert(S("CIFATTURE"), { { S("IDFATT"), 9821 }, { S("ESER"), 2026 }, { S("IDCREDDEB"), subject.toLongLong() }, { S("NUMFAT"), S("F'12") },
                               { S("IMPFATT"), qint64(5000) }, { S("FLACQVEN"), S("V") } });
    voucher(false, { "10,00" }, S("9821"));
    voucher(false, { "12,50" });
    TFormBec& f = open(false);
    ASSERT_EQ(list(false)->recordCount(), 2);
    // Amounts are compared as numbers: "10" finds 10,00 and "12,5" finds 12,50, while "11" finds
    // neither. A text that carries SQL of its own is looked for as an invoice number, and no
    // invoice has it.
    const struct {
        const char* what;
        const char* amount;
        const char* invoice;
        int found;
    } cases[] = {
        { "an amount typed without decimals", "10", "", 1 },
        { "another amount", "12,5", "", 1 },
        { "an amount no voucher has", "11", "", 0 },
        { "the invoice number with its quote", "", "F'12", 1 },
        { "a quoted condition is only a number", "", "x' OR '1'='1", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // Both fields are written in each round, the unused one with an empty text, so that the
        // condition of the case before does not narrow this one.
        f.EdtImpBuono->SetText(S(c.amount));
        f.EdtNumFatt->SetText(S(c.invoice));
        f.ApplicaRicerca();
        // A search that finds nothing is an empty list and not an error, so no message is expected
        // even for the cases with no match.
        EXPECT_EQ(boxes.count(), 0) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        EXPECT_EQ(list(false)->recordCount(), c.found);
    }
    // The last case left the list empty, so the two rows can only come back if the search is
    // really lifted.
    f.VisualizzaTutti();
    EXPECT_EQ(list(false)->recordCount(), 2);
}

TEST_F(VoucherFormTest, AHeaderChangeOutOfTheYearIsRefusedAndKeepsWhatWasTyped)
{
    const QString id = voucher(true, { "10,00" });
    TFormBec& f = open(true);
    ASSERT_TRUE(f.ShowVoucher(id));
    ASSERT_TRUE(f.Modifica());
    EXPECT_EQ(locks(), S("1"));
    // The voucher belongs to 2026 and this date to 2027. The subject is changed along with it, to
    // see that a refused save does not load the old values again.
    f.EdtDataBec->SetText(S("05/01/2027"));
    f.EdtOggettoBec->SetText(S("Spese minute"));
    boxes.clear();
    EXPECT_FALSE(f.Conferma());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(S("non è dell'esercizio 2026"))) << boxes.last().text.toStdString();
    // Still in change mode after the refusal, the form needs only a corrected date, and the next
    // Conferma saves without a new Modifica.
    EXPECT_EQ(f.Mode(), TFormBec::ModeModifica);
    EXPECT_EQ(f.EdtOggettoBec->GetText(), S("Spese minute"));
    f.EdtDataBec->SetText(S("20/03/2026"));
    ASSERT_TRUE(f.Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_EQ(f.Mode(), TFormBec::ModeRicerca);
    EXPECT_EQ(value(S("SELECT DTABEC FROM ECBECSPESA WHERE IDBECSPESA = ") + id), S("2026-03-20"));
    EXPECT_EQ(locks(), S("0")) << "the change released the lock";
    // A change can end in three ways, and each must free the lock: it was saved above, it is given
    // up here, and below the form is destroyed in the middle of it.
    ASSERT_TRUE(f.Modifica());
    f.Abbandona();
    EXPECT_EQ(locks(), S("0")) << "leaving the change releases it";
    ASSERT_TRUE(f.Modifica());
    form.reset();
    EXPECT_EQ(locks(), S("0")) << "closing releases it";
}

} // namespace

// Walks a list of three vouchers with the four moves and checks the row, the header and the
// buttons after each. Then it starts a change and checks that the form stays where it is.
TEST_F(VoucherFormTest, TheNavigatorMovesAndStopsWhileAVoucherIsChanged)
{
    QStringList ids;
    for (const char* a : { "10,00", "20,00", "30,00" })
        ids << voucher(true, { a });
    TFormBec& f = open(true);
    ASSERT_EQ(list(true)->recordCount(), 3);
    ASSERT_TRUE(f.Ricerche());
    // The moves follow one another from row 1: next gives 2, last 3, prior 2 and first 1. A move
    // added in between changes the rows expected after it. The buttons that lead back are off on
    // the first row, those that lead forward on the last.
    const struct {
        TFormBec::Move move;
        int at;
        bool back, forward;
    } steps[] = {
        { TFormBec::Move::Next, 2, true, true },
        { TFormBec::Move::Last, 3, true, false },
        { TFormBec::Move::Prior, 2, true, true },
        { TFormBec::Move::First, 1, false, true },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        f.Navigate(s.move);
        EXPECT_EQ(list(true)->recNo(), s.at);
        EXPECT_EQ(f.CurrentVoucher(), list(true)->fieldByName(S("ID"))->asString()) << "the header follows the list";
        EXPECT_EQ(f.btnFirst->isEnabled(), s.back);
        EXPECT_EQ(f.btnPrior->isEnabled(), s.back);
        EXPECT_EQ(f.btnNext->isEnabled(), s.forward);
        EXPECT_EQ(f.btnLast->isEnabled(), s.forward);
    }
    ASSERT_TRUE(f.Modifica());
    for (QWidget* b : std::initializer_list<QWidget*> { f.btnFirst, f.btnPrior, f.btnNext, f.btnLast })
        EXPECT_FALSE(b->isEnabled());
    const QString held = f.CurrentVoucher();
    // Navigate is called directly, past the disabled buttons, so the form itself has to refuse the
    // move.
    f.Navigate(TFormBec::Move::Last);
    EXPECT_EQ(f.CurrentVoucher(), held) << "no move away from a voucher being changed";
    EXPECT_FALSE(f.btnStampa->isEnabled()) << "no print form registered";
}

TEST_F(VoucherFormTest, ClosingWhileChangingAsksAndKeepsTheLockOnNo)
{
    for (const bool expense : { true, false }) {
        SCOPED_TRACE(expense ? "expense" : "revenue");
        const QString id = voucher(expense, { "10,00" });
        TFormBec& f = open(expense);
        ASSERT_TRUE(f.ShowVoucher(id));
        boxes.clear();
        // With the voucher only shown there is nothing to lose, so the form must close without
        // asking.
        f.reject();
        EXPECT_EQ(boxes.count(), 0) << "nothing unsaved while only shown";
        form.reset();
        // The form closed above is gone, so the change is tried in a new one on the same voucher.
        TFormBec& g = open(expense);
        ASSERT_TRUE(g.ShowVoucher(id));
        ASSERT_TRUE(g.Modifica());
        g.EdtOggettoBec->SetText(S("Scritto"));
        boxes.push(ResultNo);
        // The No has to keep everything at once: the form in change mode, the text typed and the
        // lock. Losing only the lock would let another user change the voucher while this one goes
        // on typing.
        g.reject();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, S("Sicuro di voler abbandonare?"));
        // The caption of the question is not the caption the form was set up with, and differs
        // between the sides.
        EXPECT_EQ(boxes.last().caption, expense ? S("Gestione Spese") : S("Gestione Buoni Entrata"));
        EXPECT_EQ(g.Mode(), TFormBec::ModeModifica);
        EXPECT_EQ(g.EdtOggettoBec->GetText(), S("Scritto"));
        EXPECT_EQ(locks(), S("1"));
        boxes.push(ResultYes);
        g.reject();
        EXPECT_EQ(locks(), S("0")) << "leaving gives the lock back";
        form.reset();
    }
}

TEST_F(VoucherFormTest, TheCastellettoButtonsShowTheLineCommitmentAndTheBox)
{
    // The initial amount, 100000 cents or 1.000,00, is the figure recognised later in the window.
    // It shows that the window was opened on this commitment.
    movement(S("CFIMPEGNI"), S("IDIMP"), 101, { { S("NUMIMP"), 1 }, { S("IDCAPITOLO"), chapterS.toLongLong() }, { S("IMPINI"), qint64(100000) } });
    const QString id = voucher(true, { "10,00" });
    exec(S("UPDATE ECDETTBECSPESA SET IDIMP = 101 WHERE IDBECSPESA = ") + id);
    TFormBec& f = open(true);
    // Checked before ShowVoucher: the box is known from the list's current row, without opening
    // the voucher.
    EXPECT_TRUE(f.BtnCastellettoCassa->isEnabled()) << "the box of the voucher under the cursor";
    struct Seen {
        bool chapter = false, commitment = false, box = false, onBox = false;
        Amount initial;
    } seen;
    // The window is closed once the driver returns, so what matters is copied into seen while the
    // window still exists. The values must stand in the order of the members of Seen.
    const auto previous = movements::TFormCastellettoCap::SetDriver([&](movements::TFormCastellettoCap& w) {
        const QList<QWidget*> offered = w.OfferedPages();
        seen = { offered.contains(w.ClCap), offered.contains(w.ClImp), offered.contains(w.ClCassa), w.ActivePage() == w.ClCassa,
                 w.LImpIniImp->GetAmount() };
        return 1;
    });
    ASSERT_TRUE(f.ShowVoucher(id));
    EXPECT_TRUE(f.BtnCastelletto->isEnabled());
    const struct {
        const char* what;
        std::function<int()> press;
        bool withMovement;
    } cases[] = {
        { "the line's chapter and commitment", [&] { return f.Castelletto(); }, true },
        { "the box alone", [&] { return f.CastellettoCassa(); }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each case, so that a window which does not open leaves everything false and is
        // not judged by the case before.
        seen = {};
        ASSERT_EQ(c.press(), 1);
        EXPECT_EQ(seen.chapter, c.withMovement);
        EXPECT_EQ(seen.commitment, c.withMovement);
        EXPECT_TRUE(seen.box);
        EXPECT_TRUE(seen.onBox);
        // Opened for the box alone the window has no commitment, so its initial amount is zero.
        EXPECT_EQ(seen.initial, c.withMovement ? Amount::fromCents(100000) : Amount());
    }
    // The driver refers to the local seen and must not stay set after the test.
    movements::TFormCastellettoCap::SetDriver(previous);
}

TEST_F(VoucherFormTest, TheHeaderCodesAndTheirCombosFollowEachOtherAndThePartysLabelOpensTheRegister)
{
    // A second box for each side, so that the combo has something else to choose.
    insert(S("ECCASSE"), { { S("IDCASSA"), 9813 }, { S("APP"), S("S") }, { S("DESCASSA"), S("Seconda S") }, { S("FLTIPOCASSA"), S("C") } });
    insert(S("ECCASSE"), { { S("IDCASSA"), 9814 }, { S("APP"), S("E") }, { S("DESCASSA"), S("Seconda E") }, { S("FLTIPOCASSA"), S("C") } });
    // The test needs a party of type E other than the voucher's own. If the highest one is the
    // voucher's party, the register's highest id is given the type, and the search below is made
    // again.
    const QString other = value(S("SELECT MAX(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB = 'E'"));
    if (other == subject)
        exec(S("UPDATE CFANAGRCREDDEB SET FLCREDDEB = 'E' WHERE IDCREDDEB = (SELECT MAX(IDCREDDEB) FROM CFANAGRCREDDEB)"));
    const QString party = value(S("SELECT MAX(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB = 'E'"));
    ASSERT_NE(party, subject);
    const struct {
        bool expense;
        const char *box, *second, *secondName;
    } cases[] = { { true, "9811", "9813", "Seconda S" }, { false, "9812", "9814", "Seconda E" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expense ? "expense" : "revenue");
        const QString id = voucher(c.expense, { "10,00" });
        TFormBec& f = open(c.expense);
        ASSERT_TRUE(f.ShowVoucher(id));
        EXPECT_EQ(f.DBLkDeb->LookupValue(), subject);
        EXPECT_EQ(f.DBLkpDesCassa->LookupValue(), S(c.box));
        EXPECT_FALSE(f.DBLkpDesCassa->isEnabled()) << "the combos change with the voucher only";
        ASSERT_TRUE(f.Modifica());
        ASSERT_TRUE(f.DBLkpDesCassa->isEnabled());
        // a box chosen in the combo writes its code; a typed code positions the combo
        const int at = f.DBLkpDesCassa->findData(S(c.second));
        ASSERT_GE(at, 0);
        f.DBLkpDesCassa->setCurrentIndex(at);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is emitted by hand to have the code written.
        emit f.DBLkpDesCassa->activated(at);
        EXPECT_EQ(f.EdtCodCassa->GetText().trimmed(), S(c.second));
        EXPECT_TRUE(f.DBLkpDesCassa->currentText().contains(S(c.secondName)));
        // The other direction needs no signal: writing the code is enough to move the combo.
        f.EdtCodCassa->SetText(S(c.box));
        EXPECT_EQ(f.DBLkpDesCassa->LookupValue(), S(c.box));
        // the label opens the register's look-up on the party's code and the row chosen comes back
        int opened = 0;
        // The driver stands on another party's row and accepts, as a clerk who picks it would. The
        // form must then take the party from the dataset's current row.
        const auto previous = table::SetLookUpDriver([&](table::TFrmLookUp&) {
            ++opened;
            EXPECT_TRUE(economato->CFANAGRCRED->locate(S("IDCREDDEB"), party.toLongLong()));
            return int(QDialog::Accepted);
        });
        f.LblLkDeb->click();
        // Taken back at once, before the checks, because the driver refers to locals of this
        // round.
        table::SetLookUpDriver(previous);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(f.EdtCodDeb->GetText().trimmed(), party);
        EXPECT_EQ(f.DBLkDeb->LookupValue(), party);
        // The combo of the requesting centre exists for the user on the expense side only, and its
        // code is tested there alone.
        EXPECT_EQ(f.DbLkpDesCdrRich->isVisibleTo(&f), c.expense);
        if (c.expense) {
            f.EdtNumCdrRich->SetText(numCdr);
            EXPECT_EQ(f.DbLkpDesCdrRich->LookupValue(), numCdr);
            // An emptied code must empty the combo too, or it would go on showing a centre that is
            // no longer chosen.
            f.EdtNumCdrRich->SetText(QString());
            EXPECT_EQ(f.DbLkpDesCdrRich->LookupValue(), QString());
            // The combo was just emptied and is not moved first, so the code has to come from the
            // index the signal carries.
            emit f.DbLkpDesCdrRich->activated(f.DbLkpDesCdrRich->findData(numCdr));
            EXPECT_EQ(f.EdtNumCdrRich->GetText().trimmed(), numCdr);
        }
        f.Abbandona();
        EXPECT_EQ(locks(), S("0"));
    }
}

TEST_F(VoucherFormTest, TheTreesNarrowTheListToABoxOrAPartyAndTheRegisterOpensFromTheForm)
{
    // each side: two boxes with vouchers and one without; a third party has a revenue voucher only
    const QString second = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE IDCREDDEB > ?"), { subject.toLongLong() });
    const QString third = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE IDCREDDEB > ?"), { second.toLongLong() });
    ASSERT_FALSE(third.isEmpty());
    // Makes both parties of type E, like the fixture's subject, which the vouchers of both sides
    // start from.
    exec(S("UPDATE CFANAGRCREDDEB SET FLCREDDEB = 'E' WHERE IDCREDDEB IN (%1, %2)").arg(second, third));
    for (auto [id, app] : { std::pair { 9813, "S" }, { 9814, "E" }, { 9815, "S" }, { 9816, "E" } })
        insert(S("ECCASSE"), { { S("IDCASSA"), id }, { S("APP"), S(app) }, { S("DESCASSA"), S("Altra %1").arg(id) }, { S("FLTIPOCASSA"), S("C") } });
    // Each side gets three vouchers, and one of them moves to the other box and the second party:
    // two parties, and two left on the first box. Revenue gets one more, for the third party on
    // the first box, hence 4, 3 and 3.
    const struct {
        bool expense;
        const char *table, *otherBox, *register_;
        int vouchers, parties, onFirstBox;
    } cases[] = { { true, "ECBECSPESA", "9813", "Anagr. Creditori", 3, 2, 2 }, { false, "ECBECENTRATA", "9814", "Anagr. Debitori", 4, 3, 3 } };
    for (const auto& c : cases) {
        voucher(c.expense, { "10,00" });
        const QString b = voucher(c.expense, { "20,00" });
        voucher(c.expense, { "30,00" });
        // mid(5) drops ECBEC from the table's name, so ECBECSPESA gives SPESA and the key becomes
        // IDBECSPESA. The 20,00 voucher is the one moved, and it is recognised by that amount
        // further down.
        exec(S("UPDATE %1 SET IDCASSA = %2, IDCREDDEB = %3 WHERE IDBEC%4 = %5").arg(S(c.table), S(c.otherBox), second, S(c.table).mid(5), b));
    }
    exec(S("UPDATE ECBECENTRATA SET IDCREDDEB = %1 WHERE IDBECENTRATA = %2").arg(third, voucher(false, { "1,00" })));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expense ? "expense" : "revenue");
        TFormBec& f = open(c.expense);
        TCVOraQuery* l = list(c.expense);
        ASSERT_EQ(l->recordCount(), c.vouchers);
        // The boxes 9815 and 9816 have no voucher and must not appear, though they are of the
        // right side.
        EXPECT_EQ(f.DBTreeCassa->NodeCount(), 2) << "only the boxes with vouchers of the side";
        EXPECT_EQ(f.DBTreeCredDeb->NodeCount(), c.parties) << "only the parties with vouchers of the side";
        EXPECT_EQ(f.DBTreeCassa->NodeAt(0)->text(0), S("Cassa %1 - Cassa %2").arg(c.expense ? S("9811") : S("9812"), c.expense ? S("S") : S("E")));
        // The steps build on each other. Node 1 is the second box with its one voucher, then the
        // typed code goes back to the first box, and that choice must survive showing everything
        // and returning. The last step changes tab and narrows by party instead of by box.
        const struct {
            const char* what;
            std::function<void()> act;
            int shown;
        } steps[] = {
            { "a box node chosen", [&] { f.DBTreeCassa->setCurrentItem(f.DBTreeCassa->NodeAt(1)); }, 1 },
            { "a box code typed moves the tree", [&] { f.EdtCassaFlt->SetText(c.expense ? S("9811") : S("9812")); }, c.onFirstBox },
            { "every voucher asked for", [&] { f.SetViewAll(true); }, c.vouchers },
            { "the node applies again", [&] { f.SetViewAll(false); }, c.onFirstBox },
            { "the party tab's node", [&] { f.PGGestBec->setCurrentWidget(f.TSCredDeb); f.FramCredDeb1->EdtIdCredDeb->SetText(second); }, 1 },
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(s.what);
            s.act();
            EXPECT_EQ(l->recordCount(), s.shown);
        }
        // Still the first box: neither viewing everything nor the party tab has touched the code
        // typed before.
        EXPECT_EQ(f.CBCassaFlt->LookupValue(), c.expense ? S("9811") : S("9812")) << "the combo follows the code";
        ASSERT_TRUE(f.DBTreeCredDeb->currentItem());
        EXPECT_EQ(f.DBTreeCredDeb->NodeOf(f.DBTreeCredDeb->currentItem()).values.value(S("IDCREDDEB")).toString(), second) << "the frame's code moved the tree";
        f.SetViewAll(true);
        // While everything is shown the tree and the code field filter nothing, so both are
        // locked.
        EXPECT_FALSE(f.DBTreeCredDeb->isEnabled());
        EXPECT_FALSE(f.FramCredDeb1->EdtIdCredDeb->isEnabled());
        f.SetViewAll(false);
        // The list is down to the second party's one voucher. Looking for its own number puts the
        // cursor on it before it is opened.
        ASSERT_TRUE(l->locate(S("NUMERO"), l->fieldByName(S("NUMERO"))->asString().toLongLong()));
        ASSERT_TRUE(f.Ricerche());
        EXPECT_FALSE(f.PGGestBec->tabBar()->isEnabled()) << "the trees change only on the list";
        ASSERT_EQ(f.DBTreeDettBec->NodeCount(), 1);
        // The amount shows that the voucher opened is the one moved to the second party, the only
        // one of 20,00 on this side.
        EXPECT_EQ(f.DBTreeDettBec->NodeAt(0)->text(0), S("1 - Riga - Importo € : 20,00"));

        // the register of parties opens through its procedure, with the form's caption, user and rights
        const CommandDispatcher::Registrations saved = CommandDispatcher::instance().Saved();
        QStringList opened;
        // Takes the place of the register's form and only notes the arguments, so no window opens.
        CommandDispatcher::instance().RegisterShowForm(S("TFormDebCred.ShowForm"), [&](const ShowFormArgs& a) {
            opened << a.caption << a.user << a.rights;
            return QVariant();
        });
        f.Ricerche();
        EXPECT_EQ(f.BtnAnagrCred->text(), S(c.register_));
        ASSERT_TRUE(f.BtnAnagrCred->isEnabled());
        f.BtnAnagrCred->click();
        // Put back before the check, since the procedure registered above refers to the local
        // list.
        CommandDispatcher::instance().Restore(saved);
        // These are the caption, the user and the rights that open() gave to Setup, and a single
        // opening: a second one would add three more entries.
        EXPECT_EQ(opened, (QStringList { c.expense ? S("Buoni Spesa") : S("Buoni Entrata"), S("ADMIN"), S("11111") }));
        form.reset();
    }
}

TEST_F(VoucherFormTest, ModificaFromTheListTellsOfAnEmptyListAndOtherwiseChangesTheCurrentRow)
{
    for (const bool expense : { true, false }) {
        SCOPED_TRACE(expense ? "expense" : "revenue");
        // No voucher of this side exists yet in this round, so the list is empty. The button is
        // offered all the same, and the refusal has to come from Modifica itself.
        TFormBec& empty = open(expense);
        ASSERT_EQ(empty.Mode(), TFormBec::ModeViste);
        ASSERT_TRUE(empty.BtnModifica->isEnabled()) << "offered on the list";
        boxes.clear();
        EXPECT_FALSE(empty.Modifica());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, S("Attenzione!Non è stato selezionato nessuno buono."));
        EXPECT_EQ(boxes.last().icon, int(IconWarning));
        EXPECT_EQ(empty.Mode(), TFormBec::ModeViste);
        // The form that read the empty list is dropped, and the voucher is written before a new
        // one opens and reads it.
        form.reset();

        const QString id = voucher(expense, { "10,00" });
        TFormBec& f = open(expense);
        // Puts only the list's cursor on the voucher. ShowVoucher is not called, so Modifica must
        // load the voucher itself before it locks it.
        ASSERT_TRUE(list(expense)->locate(S("ID"), id.toLongLong()));
        ASSERT_TRUE(f.Modifica()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        EXPECT_EQ(f.Mode(), TFormBec::ModeModifica);
        EXPECT_EQ(f.EdtImportoBec->GetAmount(), Amount::fromCents(1000)) << "the list's current voucher is shown";
        EXPECT_EQ(locks(), S("1"));
        f.Abbandona();
        EXPECT_EQ(locks(), S("0"));
        form.reset();
    }
}

TEST_F(VoucherFormTest, TheFirstVoucherOfAYearBringsItsYearIntoTheListAndIsShown)
{
    // a voucher of 2025 only: the list offers 2025 and stands on it
    const db::CallResult old = call(S("pkEconomatoSpese"), S("fnECBEcSpesaIns"),
        { S("9811"), S("2025"), QString(), S("10/03/2025"), subject, S("Buono vecchio"), QString(), QString(), body->sessionText(), S("?") });
    ASSERT_EQ(old.result, 1) << old.errDiag.toStdString();
    TFormBec& f = open(true);
    // open() looked for 2026, which the list does not offer yet, so the year is chosen here.
    f.DBLKEser->setCurrentIndex(f.DBLKEser->findText(S("2025")));
    ASSERT_EQ(f.DBLKEser->currentText(), S("2025"));
    // a cash advance's header, as a clerk fills it, and on to its lines
    const auto toLines = [&](TFormNewBec& w, const char* date) {
        // Goes through the wizard's first two pages: the kind, then the header. It returns false
        // when either page does not let the wizard go on, and the drivers then stop early.
        w.SetKind(TFormNewBec::CashAdvance);
        if (!w.Avanti())
            return false;
        w.EdtDataBec->SetText(S(date));
        w.EdtCodCassa->SetText(S("9811"));
        w.EdtCodCred->SetText(subject);
        return w.Avanti();
    };
    // the wizard makes a cash advance of 2026
    const TFormNewBec::Driver was = TFormNewBec::SetDriver([&](TFormNewBec& w) {
        if (!toLines(w, "15/03/2026"))
            return 2;
        // The order counts: a line is started, filled and confirmed before the wizard can finish.
        // ConfermaDett comes first in the condition, so Fine is not tried with a line that was
        // refused.
        w.InsDett();
        w.EdtCodCausale->SetText(S("71"));
        w.EdtImpDettBEc->SetText(S("7,50"));
        if (!w.ConfermaDett() || !w.Fine())
            return 2;
        return 1;
    });
    f.BtnInserimento->click();
    // Taken back as soon as the wizard has run, so that a failed check below does not leave it
    // set.
    TFormNewBec::SetDriver(was);
    // The new year joins 2025 instead of replacing it, and the form moves to it. Otherwise the
    // voucher just made would not be in the list shown.
    EXPECT_EQ(f.DBLKEser->count(), 2);
    EXPECT_EQ(f.DBLKEser->currentText(), S("2026"));
    EXPECT_EQ(f.Mode(), TFormBec::ModeRicerca) << "the new voucher is shown";
    EXPECT_EQ(f.LEser->text(), S("2026"));
    EXPECT_EQ(f.EdtImportoBec->GetAmount(), Amount::fromCents(750));
    EXPECT_EQ(f.DBTreeCassa->NodeCount(), 1) << "its box among the boxes with vouchers";

    // a wizard left on its lines takes its voucher away, and the list shows it no more
    const int listed = list(true)->recordCount();
    TFormNewBec::SetDriver([&](TFormNewBec& w) {
        if (!toLines(w, "16/03/2026"))
            return 1;
        // Cancelled after the header page, when the voucher is already written; the counts below
        // check that it is removed again.
        w.Annulla();
        return w.result();
    });
    f.BtnInserimento->click();
    TFormNewBec::SetDriver(was);
    // The voucher of 2025 and the finished one of 2026. The cancelled one would make three.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECBECSPESA")), S("2"));
    EXPECT_EQ(list(true)->recordCount(), listed) << "no voucher of the cancelled wizard";
}

// The sibling product's centres: the split shows only with its schema named and a split on the
// line's movement, read only for a voucher in a statement.
class VoucherZorakTest : public VoucherFormTest {
protected:
    // GoogleTest calls only the most derived SetUpTestSuite, so the base's has to be called here.
    // The cost centre database is registered once, before any test of the suite builds its body.
    static void SetUpTestSuite()
    {
        VoucherFormTest::SetUpTestSuite();
        db::RegisterCostCentresDatabase();
    }
    void SetUp() override
    {
        VoucherFormTest::SetUp();
        main = std::make_unique<TDMMain>();
        // The main module uses the body's own connection, by name, so it sees the same rows as the
        // tests. Its stored procedures are bound only after the connection is up.
        main->Connection->setConnectionName(body->connectionName());
        main->Connection->setUserName(body->bodyUser());
        main->Connection->setConnected(true);
        main->BindStoredToConnection();
        DMMain = main.get();
        // The name comes from the last twelve characters of the body's schema, so different bodies
        // do not share a sibling schema. It is lower-cased, and each hyphen becomes an underscore,
        // because the name goes unquoted into the DROP in TearDown.
        schema = S("zorak_") + body->database().schemaName().right(12).toLower().replace(QLatin1Char('-'), QLatin1Char('_'));
        db::OpenSiblingSchema(body->connection(), schema, true);
    }
    void TearDown() override
    {
        // The form goes while the global module still exists. The global is then cleared before
        // the module is deleted, so it never points to a deleted one.
        form.reset();
        DMMain = nullptr;
        main.reset();
        // On PostgreSQL the sibling is a schema of its own beside the body's, so it is dropped
        // here by name; CASCADE takes its tables with it.
        if (corvan::testing::IsPostgresRun())
            db::SqlRunner(body->connection()).execDirect(S("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
        VoucherFormTest::TearDown();
    }
    // Names the sibling schema in the body's options, or clears it with an empty text. The row is
    // updated if there is one and inserted if the update touched none.
    void option(const QString& v)
    {
        if (db::SqlRunner(body->connection()).exec(S("UPDATE CFOPZIONI SET OPZIONE = ? WHERE DESOPZIONE = 'SCHEMAZORAK'"), { v }) == 0)
            exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, DESESTESA, FLOMOGEN, FLVISIBIL) VALUES ('SCHEMAZORAK', '%1', 'SCHEMAZORAK', 0, 1)").arg(v));
        // Opened again because the main module would otherwise keep the value it read before.
        main->CFOpzioni->close();
        main->CFOpzioni->open();
    }
    std::unique_ptr<TDMMain> main;
    QString schema;
};

TEST_F(VoucherZorakTest, TheSplitShowsOnlyWithTheSchemaAndASplitOnTheMovement)
{
    movement(S("CFIMPEGNI"), S("IDIMP"), 101, { { S("NUMIMP"), 1 }, { S("IDCAPITOLO"), chapterS.toLongLong() }, { S("IMPINI"), qint64(100000) } });
    movement(S("CFIMPEGNI"), S("IDIMP"), 102, { { S("NUMIMP"), 2 }, { S("IDCAPITOLO"), chapterS.toLongLong() }, { S("IMPINI"), qint64(100000) } });
    // Only commitment 101 gets a split, for its whole amount. 102 is alike in all but number and
    // has none, so the two vouchers differ in nothing else that matters here.
    insert(S("CFFINPERCDCZORAK"), { { S("IDFINPERCDCZORAK"), 9901 }, { S("IDIMP"), 101 }, { S("IMPORTO"), qint64(100000) } });
    const QString split = voucher(true, { "10,00" }), plain = voucher(true, { "10,00" }), closed = voucher(true, { "10,00" });
    exec(S("UPDATE ECDETTBECSPESA SET IDIMP = 101 WHERE IDBECSPESA IN (%1, %2)").arg(split, closed));
    exec(S("UPDATE ECDETTBECSPESA SET IDIMP = 102 WHERE IDBECSPESA = ") + plain);
    // Marked as part of a statement after its line was charged. It has the same split as the first
    // voucher and differs only in being closed.
    exec(S("UPDATE ECBECSPESA SET NUMREND = 3 WHERE IDBECSPESA = ") + closed);
    // Only the third case has all it takes to show the split and change it; each of the others
    // lacks one condition. In schemaOption the "*" means the fixture's schema, while an empty text
    // means that none is named.
    const struct {
        const char* what;
        const char* schemaOption;
        const QString& voucher;
        bool shown, changeable;
    } cases[] = {
        { "no schema named", "", split, false, false },
        { "a movement without a split", "*", plain, false, false },
        { "a split on the line's commitment", "*", split, true, true },
        { "a voucher in a statement", "*", closed, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        option(*c.schemaOption ? schema : QString());
        // The form is made anew for each case, so that it meets the option just written from the
        // start.
        form.reset();
        TFormBec& f = open(true);
        ASSERT_TRUE(f.ShowVoucher(c.voucher));
        EXPECT_EQ(f.TSCentri->isVisibleTo(&f), c.shown);
        if (c.shown) {
            EXPECT_EQ(f.FrameDettCdCZORAK1->Kind(), 3);
            // Either button counts: the split is changeable if one of the two is on, and read only
            // when both are off.
            EXPECT_EQ(f.FrameDettCdCZORAK1->BtnUpd->isEnabled() || f.FrameDettCdCZORAK1->BtnUpdTest->isEnabled(), c.changeable);
        }
        bool button = false;
        // The driver looks at the button and leaves the dialog without confirming, so the voucher
        // stays as it was for the next case.
        const auto previous = TFormDlgDettBEc::SetDriver([&](TFormDlgDettBEc& d) {
            button = d.BtnCentriZorak->isVisibleTo(&d) && d.BtnCentriZorak->isEnabled();
            return 2;
        });
        // The closed voucher is left out because its lines are not changed, so the dialog has
        // nothing to offer. For the others the dialog must agree with the form's own page.
        if (c.voucher != closed) {
            f.DettUpd();
            EXPECT_EQ(button, c.shown) << "the line dialog offers the split likewise";
        }
        TFormDlgDettBEc::SetDriver(previous);
    }
}
