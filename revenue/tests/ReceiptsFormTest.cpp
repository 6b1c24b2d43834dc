// The receipts regularisation as a user drives it, from the menu command's open procedure: a
// three-receipt file booked, the debtor of all three changed at once, a chapter given to one, link
// lines of the five kinds inserted, changed and deleted under the receipt's lock while another
// session is refused it, the generation of the collection orders with the list of those generated
// and the orders linked, and posted receipts drawn grey, struck out and never selected.

#include "budget/structure/FramCapArt.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "creditors/FramCredDeb.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/treasury/Staging.h"
#include "database/treasury/TreasuryDatabase.h"
#include "movements/FrmLeggenda.h"
#include "movements/tests/MovementHost.h"
#include "revenue/FrmGestEntr.h"
#include "revenue/FrmGestQuietanze.h"
#include "revenue/FrmQuietanzeDialogs.h"
#include "revenue/data/DMQuietanze.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidgetItem>

using namespace corvan;
using namespace corvan::revenue;

namespace {

// Books three receipts through the treasurer's import, then works on them through the receipts
// form, its dialogs and its data module, and checks the outcome in the tables. The form and the
// dialogs run under drivers: run() opens the form by its procedure name and hands it to the test's
// steps, while answerDialogs() sets what replies to the dialogs those steps open. Message boxes
// are answered from a queue, so a reply is pushed before the click that asks. Amounts are cents in
// the tables, but euros with a decimal comma in the form's fields.
QString L(const char* s) { return QString::fromUtf8(s); }

// One record of the treasurer's receipts file (database/treasury/LAYOUTS.md, kind Q).
QString Record(qint64 number, const QString& sub, const QString& doc, qint64 cents, const QString& description)
{
    // Text is cut or filled with blanks to its width, but numbers are only filled: one with more
    // digits than its column would push the later fields to the right. 12000 cents become
    // 000000000012000 in the 15 places after the plus sign.
    const auto pad = [](const QString& s, int n) { return s.left(n).leftJustified(n, QLatin1Char(' ')); };
    const auto num = [](qint64 v, int n) { return QString::number(v).rightJustified(n, QLatin1Char('0')); };
    // The columns are found by position alone, so a changed width moves all that follows. The
    // fields add up to 229 characters, the last 120 being the description and the payer.
    return L("Q2026") + num(number, 9) + pad(sub, 5) + pad(L("FT"), 5) + pad(doc, 20) + pad(L("01030"), 5) + pad(L("E0001"), 7) +
           pad(L("C01"), 5) + pad(L("S1"), 16) + L("+") + num(cents, 15) + L("20260310") + L("20260311") + pad(description, 60) +
           pad(L("MARIO BIANCHI"), 60);
}

// Each test starts from the same rows: a revenue chapter of 2026, assessment 971 of 300,00 on it,
// a sales invoice of 180,00, and three receipts of 120,00, 50,00 and 300,00 that have no debtor
// and no link lines yet.
class ReceiptsFormTest : public movements::testing::MovementHost {
protected:
    static constexpr qint64 kChapter = 919201, kAcc = 910001, kInvoice = 918801;

    static void SetUpTestSuite()
    {
        // Done once for the suite and before the first SetUp, because the tests reach the database
        // procedures and the form's open procedure by name only.
        MovementHost::SetUpTestSuite();
        db::RegisterInvoicesDatabase();
        db::RegisterTreasuryDatabase();
        RegisterRevenueForms();
    }
    void SetUp() override
    {
        MovementHost::SetUp();
        // DMMain is a plain pointer to the module this fixture owns, so it has to be set before a
        // form is opened and cleared before the module goes.
        main = std::make_unique<TDMMain>();
        main->WorkDate = L("20/03/2026");
        DMMain = main.get();
        // The lowest key among the active debtors makes the choice the same on every run. Subjects
        // flagged 'C' are left out here; the last test uses one as its counterexample.
        debtor = value(L("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB IN ('D', 'E') AND INDATTIVO = 'S'"));
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, STANZINI, VARAUM, VARDIM, TMSLOCK) "
               "VALUES (?, 2026, 'E', 812, 1, '3010200', ?, 100000000, 0, 0, 'T1')"),
             {kChapter, codCdr.toLongLong()});
        movement(S("CFACCERTAMENTI"), S("IDACC"), kAcc, {{S("NUMACC"), 971}, {S("IDCAPITOLO"), kChapter}, {S("IMPINI"), qint64(30000)},
                                                         {S("DTAACC"), S("2026-02-01")}});
        // The two details, 200,00 and 100,00, add up to the assessment's 300,00. The detail page
        // and the test of its three views compute what is left from these figures.
        for (const auto& [n, amount] : {std::pair{1, 20000}, std::pair{2, 10000}})
            insert(S("CFDETTACCERTAMENTI"), {{S("IDACC"), kAcc}, {S("NUMDETTACC"), n}, {S("IDCREDDEB"), debtor.toLongLong()},
                                             {S("IMPINI"), qint64(amount)}, {S("OGGETTO"), S("Canone")}, {S("NUMCDR"), numCdr.toLongLong()}});
        insert(S("CIFATTURE"), {{S("IDFATT"), kInvoice}, {S("ESER"), 2026}, {S("NUMFAT"), S("55")}, {S("FLACQVEN"), S("V")},
                                {S("IMPFATT"), qint64(18000)}, {S("IDCREDDEB"), debtor.toLongLong()}, {S("DTAFAT"), S("2026-03-01")}});
        // the file: three receipts, booked as the import form books them
        db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) {
            // Number 13 comes twice, told apart by sub numbers 1 and 2, so a search for 13 must
            // find two receipts. The payment kinds differ as well, which lets a search on part of
            // a description find just one.
            const QStringList lines{Record(12, QString(), L("34"), 12000, L("BONIFICO")), Record(13, L("1"), L("35"), 5000, L("CONTANTI")),
                                    Record(13, L("2"), L("36"), 30000, L("POS"))};
            // The lines are staged under this session's code and the booking below is given the
            // same session, so both must come from the same body. The transaction ends before the
            // booking starts.
            for (int i = 0; i < lines.size(); ++i)
                db::StageImportedLine(sql, L("Q"), body->sessionCode(), i, lines[i]);
        });
        const db::CallResult booked = call(L("pkRilevRegolTes"), L("fnImportQuiet"), {body->sessionText()});
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its receipts.
        ASSERT_EQ(booked.result, 1) << booked.errDiag.toStdString();
    }
    void TearDown() override
    {
        // The drivers are static and hold references into the finished test, so they are emptied
        // first. The global pointer is cleared before its module is destroyed, and the host, whose
        // session the rest works on, goes last.
        forms::TAttributeDialog::SetDriver({});
        TFormGestQuietanze::SetDriver({});
        DMMain = nullptr;
        main.reset();
        MovementHost::TearDown();
    }

    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    int count(const QString& sql, const QVariantList& values = {}) { return value(sql, values).toInt(); }
    int receipt(int number, const char* sub = "")
    {
        // A NULL sub number is compared as a dash on both sides, because NULL equals nothing in
        // SQL. Thus receipt(12) finds the receipt without one, and receipt(13, "1") just one of
        // the two that share number 13.
        return value(L("SELECT IDRILEVREGOL FROM CTRILEVREGOL021 WHERE NUMQUIET = ? AND COALESCE(SUBNUM, '-') = ?"),
                     {number, *sub ? L(sub) : L("-")})
            .toInt();
    }
    // Counts the receipt locks of all sessions, not only the form's own, so 0 means that no
    // receipt is locked by anyone.
    int locks() { return count(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CTRILEVREGOL021'")); }

    // Runs the form from its open procedure; `steps` drive it.
    void run(const std::function<void(TFormGestQuietanze&)>& steps)
    {
        // The driver keeps a reference to steps, which lives only as long as this call: the form
        // has to be opened and finished within CallProcedure. Pending events are handled first, so
        // the steps find the form as a user would see it.
        TFormGestQuietanze::SetDriver([&](TFormGestQuietanze& f) {
            QApplication::processEvents();
            steps(f);
            return 1;
        });
        ShowFormArgs args;
        args.caption = L("Quietanze");
        args.user = L("ADMIN");
        args.rights = L("11111");
        CommandDispatcher::instance().CallProcedure(L("TFormGestQuietanze.ShowForm"), args);
    }
    static QTreeWidgetItem* node(TFormGestQuietanze& f, int receiptId)
    {
        // The search goes by the receipt's key and not by its place, since a reload or a search
        // can change what the tree holds. Nodes are looked up again after such a step and not
        // kept.
        for (int i = 0; i < f.DBTreeRevCont->NodeCount(); ++i)
            if (f.DBTreeRevCont->NodeOf(f.DBTreeRevCont->NodeAt(i)).values.value(L("IDRILEVREGOL")).toInt() == receiptId)
                return f.DBTreeRevCont->NodeAt(i);
        return nullptr;
    }
    static void current(TFormGestQuietanze& f, int receiptId)
    {
        QTreeWidgetItem* n = node(f, receiptId);
        // A failed assertion in a helper leaves the helper only: the test goes on with whatever
        // receipt was current before. The events are processed so that the pages can follow the
        // new current receipt before the next step reads them.
        ASSERT_NE(n, nullptr);
        f.DBTreeRevCont->setCurrentItem(n);
        QApplication::processEvents();
    }
    static void select(TFormGestQuietanze& f, std::initializer_list<int> ids)
    {
        // The ids replace the earlier selection. One that is not in the tree is passed over
        // silently, so a test that depends on the selection has to check its effect.
        f.DBTreeRevCont->clearSelection();
        for (int id : ids)
            if (QTreeWidgetItem* n = node(f, id))
                n->setSelected(true);
    }
    // Answers the dialogs of the attribute family by their name.
    void answerDialogs(std::function<int(forms::TAttributeDialog&)> answer)
    {
        // The driver stays in force until the next call replaces it, so a step that opens other
        // dialogs sets its own first. The drivers below reply 2 to a dialog they do not expect,
        // and a confirmed one replies with its own result.
        forms::TAttributeDialog::SetDriver(std::move(answer));
    }

    std::unique_ptr<TDMMain> main;
    QString debtor;
};

// The steps build on one another. Receipt a gets a chapter line, b an assessment line and c three
// lines that fill it; then only a and b are generated, so that c is left as the one receipt that
// can still be selected.
TEST_F(ReceiptsFormTest, RegularisesAnImportedFileFromTheMenu)
{
    const int a = receipt(12), b = receipt(13, "1"), c = receipt(13, "2");
    QStringList generatedNodes;
    run([&](TFormGestQuietanze& f) {
        ASSERT_EQ(f.DBTreeRevCont->NodeCount(), 3);
        const QString first = f.DBTreeRevCont->NodeAt(0)->text(0);
        EXPECT_TRUE(first.startsWith(L("Quietanza N°: 12 - Doc. N°: 34 - Importo: "))) << first.toStdString();
        EXPECT_TRUE(first.endsWith(L(" - Tipo Incasso: BONIFICO"))) << first.toStdString();
        EXPECT_NE(first.indexOf(L("120,00")), -1) << first.toStdString();

        // nothing selected: the bulk commands say so and call nothing
        f.DBTreeRevCont->clearSelection();
        f.BtnGeneraRevClick();
        ASSERT_GE(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, L("Bisogna selezionare i movimenti dai quali generare le reversali."));
        EXPECT_EQ(boxes.last().icon, int(IconWarning));

        // the debtor of the three at once; each receipt's lock taken and ended
        f.BtnSelTutti->click();
        EXPECT_EQ(f.Selezionate().size(), 3);
        answerDialogs([&](forms::TAttributeDialog& d) {
            auto* deb = qobject_cast<TFormDlgDebQuiet*>(&d);
            if (!deb)
                return 2;
            // The subject is set by its key, as if already picked, so the creditors' search is not
            // opened. Confirming then applies it to the three selected receipts.
            deb->FramCredDeb->EdtIdCredDeb->SetText(debtor);
            deb->BtnConferma->click();
            return d.result();
        });
        f.BtnModMultDebClick();
        EXPECT_EQ(count(L("SELECT COUNT(*) FROM CTRILEVREGOL021 WHERE IDCREDDEB = ?"), {debtor}), 3);
        EXPECT_EQ(locks(), 0) << "the bulk change leaves no receipt locked";

        // "Modifica" of the receipt with two selected refuses and leaves nothing locked
        current(f, a);
        f.PageControl->setCurrentIndex(TFormGestQuietanze::PageMovimento);
        // The selection is set after the current receipt, because making a node current can itself
        // change what is selected. In the other order the command might find one receipt and not
        // refuse.
        select(f, {a, b});
        boxes.clear();
        f.BtnModifica->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, L("ATTENZIONE! E' possibile effettuare questa modifica solo su un unica quietanza.\n\r"
                                       "Per modifiche multiple vedi il menù delle funzioniu speciali."));
        EXPECT_EQ(f.Mode(), L("RICERCA"));
        EXPECT_EQ(locks(), 0);

        // a chapter for the first receipt: one line for all it still has to link
        select(f, {a});
        answerDialogs([&](forms::TAttributeDialog& d) {
            auto* cap = qobject_cast<TFormDlgCapQuiet*>(&d);
            if (!cap)
                return 2;
            cap->FramCapArt->PosizionaCapitolo(QString::number(kChapter));
            cap->MemOggetto->SetMLText(L("Canone sala"));
            cap->BtnConferma->click();
            return d.result();
        });
        f.BtnCollegaCapClick();
        // The dialog was given no amount: the line takes the whole 120,00 of the receipt, as
        // nothing was linked to it before.
        EXPECT_EQ(cents(L("SELECT SUM(IMPORTO) FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ? AND IDCAPITOLO = ?"), {a, kChapter}), 12000);
        EXPECT_EQ(count(L("SELECT COUNT(*) FROM CTRILEVREGOL021 WHERE FLSELEZIONE = 'S'")), 0) << "the marks go after the call";

        // the chapter line changed and deleted under the lock, then inserted again with the receipt's amount
        current(f, a);
        f.PageControl->setCurrentIndex(TFormGestQuietanze::PageCapitoli);
        f.BtnModifica->click();
        ASSERT_EQ(f.Mode(), L("MODIFICA"));
        const QString sid = QString::number(body->openSession());
        // A second session asks for the lock while the form holds it. It passes the TMSLOCK the
        // row has at this moment, so an outdated value cannot be the cause of the refusal, and the
        // message has to name the user.
        const db::CallResult refused = call(L("pkRilevRegolTes"), L("fnCTRilevRegol021RLkDph"),
                                            {QString::number(a), sid, value(L("SELECT TMSLOCK FROM CTRILEVREGOL021 WHERE IDRILEVREGOL = ?"), {a}),
                                             L("S"), L("?")});
        EXPECT_EQ(refused.result, 0);
        EXPECT_NE(refused.errDiag.indexOf(L("ADMIN")), -1) << refused.errDiag.toStdString();
        f.Edits[TFormGestQuietanze::PageCapitoli].Importo->SetText(L("100,00"));
        ASSERT_TRUE(f.BtnConfermaClick());
        EXPECT_EQ(cents(L("SELECT IMPORTO FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ?"), {a}), 10000);
        EXPECT_EQ(locks(), 0);
        // The confirmation ended the lock and the edit, so the deletion needs a new "Modifica".
        // The Yes is queued before the click because the question is asked and answered inside it.
        f.BtnModifica->click();
        boxes.push(ResultYes);
        f.BtnCancella->click();
        EXPECT_EQ(count(L("SELECT COUNT(*) FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ?"), {a}), 0);
        EXPECT_EQ(locks(), 0);
        f.BtnInserimento->click();
        ASSERT_EQ(f.Mode(), L("INSERIMENTO"));
        // With the line of 100,00 deleted the receipt has its full 120,00 to link again, and the
        // new line proposes that amount, not the one last typed.
        EXPECT_EQ(f.Edits[TFormGestQuietanze::PageCapitoli].Importo->GetText(), L("120,00"));
        f.FramCapArt1->PosizionaCapitolo(QString::number(kChapter));
        ASSERT_TRUE(f.BtnConfermaClick());
        EXPECT_EQ(cents(L("SELECT SUM(IMPORTO) FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ? AND IDCAPITOLO = ?"), {a, kChapter}), 12000);

        // an assessment line through the assessment picker
        current(f, b);
        f.PageControl->setCurrentIndex(TFormGestQuietanze::PageAccertamenti);
        f.BtnInserimento->click();
        ASSERT_EQ(f.Mode(), L("INSERIMENTO"));
        // the petty cash's picker, opened by name over the form's assessments: chosen, it leaves the
        // list on the assessment and hands back its key and chapter after the list and the kind
        CommandDispatcher::instance().RegisterDialog(L("TFormDlgAccBEc.ShowForm"), [](QVariantList& io) {
            auto* assessments = qobject_cast<TCVOraQuery*>(io.value(0).value<QObject*>());
            EXPECT_EQ(io.value(1).toString(), L("Q"));
            if (!assessments || !assessments->locate(L("IDACC"), kAcc)) {
                ADD_FAILURE() << "the assessment is not among those offered";
                return 2;
            }
            // The reply is the whole argument list again: positions 0 and 1 go back as they came,
            // and the key, the number and the chapter follow at 2, 3 and 4, where the form reads
            // them.
            io = {io.value(0), io.value(1), assessments->fieldByName(L("IDACC"))->asString(), assessments->fieldByName(L("NUMACC"))->asString(),
                  assessments->fieldByName(L("IDCAPITOLO"))->asString()};
            return 1;
        });
        f.LblNumAccClick();
        EXPECT_EQ(f.EdtIdAcc->GetText(), QString::number(kAcc));
        EXPECT_EQ(f.LblAccNum->text(), L("971"));
        ASSERT_TRUE(f.BtnConfermaClick());
        // NUMDETTACC stays NULL because the line is tied to the assessment as a whole and not to
        // one of its details. The amount was not typed: it is the 50,00 of receipt b.
        EXPECT_EQ(cents(L("SELECT IMPORTO FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ? AND IDACC = ? AND NUMDETTACC IS NULL"), {b, kAcc}),
                  5000);

        // a detail of the debtor linked, a manual line, an invoice line
        current(f, c);
        f.PageControl->setCurrentIndex(TFormGestQuietanze::PageDettAcc);
        // Index 1 shows the debtor's details not yet linked to this receipt. The handler is called
        // directly after the index is set, so the list is changed before the detail is sought in
        // it.
        f.RGTipo->SetItemIndex(1);
        f.RGTipoChange();
        ASSERT_TRUE(TDMQuietanze::instance()->CTDettAccRilevRegol->locate(L("IDACC;NUMDETTACC"), {kAcc, 2}));
        QApplication::processEvents();
        EXPECT_TRUE(f.BtnCollega->isEnabled());
        // The 50,00 that receipt b has on the assessment names no detail, so it takes nothing from
        // detail 2, which still offers its full 100,00.
        EXPECT_EQ(f.Edits[TFormGestQuietanze::PageDettAcc].Importo->GetText(), L("100,00")) << "what the detail has left";
        ASSERT_TRUE(f.BtnCollegaClick());
        f.PageControl->setCurrentIndex(TFormGestQuietanze::PageIncassoMan);
        f.BtnInserimento->click();
        f.Edits[TFormGestQuietanze::PageIncassoMan].Oggetto->SetMLText(L("Spese di cassa"));
        f.Edits[TFormGestQuietanze::PageIncassoMan].Importo->SetText(L("20,00"));
        ASSERT_TRUE(f.BtnConfermaClick());
        f.PageControl->setCurrentIndex(TFormGestQuietanze::PageIncassoMan);
        EXPECT_FALSE(f.BtnInserimento->isEnabled()) << "one manual line per receipt";
        EXPECT_TRUE(f.BtnModifica->isEnabled());
        f.PageControl->setCurrentIndex(TFormGestQuietanze::PageFatture);
        f.BtnInserimento->click();
        boxes.clear();
        // A refused confirmation leaves the insertion open, so the missing fields can be filled in
        // and confirmed below without starting again. The boxes were cleared first, so the message
        // checked next comes from this attempt.
        EXPECT_FALSE(f.BtnConfermaClick()) << "no invoice chosen";
        EXPECT_EQ(boxes.last().text, L("Campi obbligatori non inseriti o errati."));
        f.EdtIdFatt->SetText(QString::number(kInvoice));
        f.FramCapArt5->PosizionaCapitolo(QString::number(kChapter));
        f.Edits[TFormGestQuietanze::PageFatture].Importo->SetText(L("180,00"));
        ASSERT_TRUE(f.BtnConfermaClick());
        EXPECT_EQ(locks(), 0);
        EXPECT_EQ(count(L("SELECT COUNT(*) FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ?"), {c}), 3);
        // The three lines use up the receipt exactly: 100,00 from the detail, 20,00 by hand and
        // 180,00 from the invoice make 300,00.
        EXPECT_EQ(cents(L("SELECT AGGANC FROM VWFRMCTRILEVREGOL021 WHERE IDRILEVREGOL = ?"), {c}), 30000);

        // generation of the first two: the orders listed, then linked to their receipts
        select(f, {a, b});
        // One driver serves both dialogs of the generation: the first is given a date and
        // confirmed, the second is only read. Its node texts are copied out because the dialog is
        // gone when they are checked.
        answerDialogs([&](forms::TAttributeDialog& d) {
            if (auto* g = qobject_cast<TFormGeneraRev*>(&d)) {
                g->EdtData->SetDate(QDate(2026, 3, 20));
                g->BtnConferma->click();
                return d.result();
            }
            if (auto* list = qobject_cast<TFormRevGenerate*>(&d)) {
                for (int i = 0; i < list->DBTreeRev->NodeCount(); ++i)
                    generatedNodes << list->DBTreeRev->NodeAt(i)->text(0);
                return 1;
            }
            return 2;
        });
        f.BtnGeneraRevClick();
        EXPECT_EQ(generatedNodes.size(), 2);
        for (const QString& n : generatedNodes)
            EXPECT_TRUE(n.startsWith(L("N° ")) && n.contains(L(" del 20/03/2026 - Oggetto : ")) && n.contains(L(" - Importo : ")))
                << n.toStdString();
        // Two receipts give two orders, though they share debtor and chapter, and both are now
        // posted. Receipt c was not selected and stays open.
        EXPECT_EQ(count(L("SELECT COUNT(*) FROM CTRILEVREGOL021 WHERE FLCONTAB = 'S'")), 2);
        current(f, a);
        f.PageControl->setCurrentIndex(TFormGestQuietanze::PageRevCollegate);
        // The query of linked orders follows the current receipt, so it holds the order of a
        // alone, with its 120,00, and not the one made for b.
        EXPECT_EQ(TDMQuietanze::instance()->CFGenRev->recordCount(), 1);
        EXPECT_EQ(TDMQuietanze::instance()->CFGenRev->fieldByName(L("IMPORTO"))->asAmount().cents(), 12000);

        // posted receipts: grey, struck out, never selected
        QTreeWidgetItem* postedNode = node(f, a);
        ASSERT_NE(postedNode, nullptr);
        EXPECT_TRUE(f.DBTreeRevCont->NodeFont(postedNode, false).strikeOut());
        EXPECT_EQ(f.DBTreeRevCont->NodeColor(postedNode, false), movements::TFormLeggenda::ColorPosted());
        EXPECT_EQ(f.DBTreeRevCont->NodeColor(node(f, c), false), movements::TFormLeggenda::ColorToPost());
        // The selection is tried from code, past the mouse, and the tree must still undo it.
        // Otherwise a posted receipt could be taken into a second generation.
        postedNode->setSelected(true);
        EXPECT_FALSE(f.DBTreeRevCont->selectedItems().contains(postedNode));
        EXPECT_TRUE(f.Selezionate().isEmpty());
        // The button is a toggle and may still be down from its first use, in which case the click
        // would switch it off. Raised first, it selects all that can be selected, which is now c
        // alone.
        f.BtnSelTutti->setChecked(false);
        f.BtnSelTutti->click();
        EXPECT_EQ(f.Selezionate(), QStringList{QString::number(c)});
        f.PageControl->setCurrentIndex(TFormGestQuietanze::PageCapitoli);
        current(f, a);
        EXPECT_FALSE(f.BtnInserimento->isEnabled()) << "a posted receipt takes no line";
    });
    EXPECT_EQ(locks(), 0);
}

TEST_F(ReceiptsFormTest, SearchBindsWhatIsTypedAndLeavingAnEditReleasesTheLock)
{
    run([&](TFormGestQuietanze& f) {
        struct Case {
            const char* name;
            const char* denominazione;
            const char* oggetto;
            int rows;
        };
        // The payer is the same on all three receipts, while "onif" occurs only in BONIFICO. The
        // last two rows show that the text is bound as a value: a quote put into the statement
        // would break it, and % read as a wildcard would give 3 rows and not 0.
        const Case cases[] = {
            {"all", "", "", 3},
            {"part of the payer, any case", "bianchi", "", 3},
            {"part of the description", "", "onif", 1},
            {"a quote is text", "O'BRIEN", "", 0},
            {"a wildcard is text", "%", "", 0},
        };
        for (const Case& k : cases) {
            // Both fields are written for each case, empty ones included, so that no case is
            // narrowed by what the one before it typed.
            f.EdtDenominazione->SetText(L(k.denominazione));
            f.EdtOggetto->SetText(L(k.oggetto));
            f.BtnApplicaRicercaClick();
            EXPECT_EQ(f.DBTreeRevCont->NodeCount(), k.rows) << k.name;
        }
        f.EdtDenominazione->SetText(QString());
        f.EdtOggetto->SetText(QString());
        // The search conditions add up, so the other fields are emptied before the number is tried
        // alone. It finds both sub numbers of 13, and the full list is then restored for the steps
        // on the lock.
        f.EdtNumQuiet->SetText(L("13"));
        f.BtnApplicaRicercaClick();
        EXPECT_EQ(f.DBTreeRevCont->NodeCount(), 2);
        f.EdtNumQuiet->SetText(QString());
        f.BtnApplicaRicercaClick();

        // an insert given up on the invoice page ends the lock; closing during an edit asks first
        f.PageControl->setCurrentIndex(TFormGestQuietanze::PageFatture);
        f.BtnInserimento->click();
        ASSERT_EQ(f.Mode(), L("INSERIMENTO"));
        // The lock is taken when the insertion starts and not when it is confirmed, so giving up
        // has to release it even though nothing was written.
        EXPECT_EQ(locks(), 1);
        f.BtnAbbandona->click();
        EXPECT_EQ(locks(), 0);
        f.PageControl->setCurrentIndex(TFormGestQuietanze::PageCapitoli);
        f.BtnInserimento->click();
        boxes.push(ResultNo);
        // Closing goes through done(), which asks first because an insertion is open. After No the
        // form must still be visible and in use; the second call, answered Yes, closes it and
        // gives up the edit.
        f.done(QDialog::Rejected);
        EXPECT_TRUE(f.isVisible()) << "No keeps the form open";
        EXPECT_EQ(boxes.last().text, L("Sicuro di voler abbandonare?"));
        EXPECT_EQ(boxes.last().caption, L("Gestione Spese"));
        boxes.push(ResultYes);
        f.done(QDialog::Rejected);
    });
    EXPECT_EQ(locks(), 0) << "closing releases the lock";
}

TEST_F(ReceiptsFormTest, GenerationStopsAtAReceiptAnotherSessionHasMarked)
{
    const int a = receipt(12), b = receipt(13, "1");
    const QString other = QString::number(body->openSession());
    for (int id : {a, b})
        exec(L("UPDATE CTRILEVREGOL021 SET IDCREDDEB = ? WHERE IDRILEVREGOL = ?"), {debtor.toLongLong(), id});
    // The procedure takes the receipt, the assessment, its detail, the chapter and, in sixth
    // place, the amount in euros. Here only the chapter is filled, and "120" covers all of receipt
    // a, so a has its debtor and its full amount linked.
    write("pkRilevRegolTes", "fnCTAccPegRilRegol021Ins", {QString::number(a), QString(), QString(), QString::number(kChapter), QString(), L("120"),
                                                          L("x"), QString(), QString(), QString(), QString(), body->sessionText(), L("?")});
    // The mark on b is set in the name of the other session. The form later tries to mark both
    // receipts for its own and meets this one.
    write("pkRilevRegolTes", "fnCTRilevRegol021Sel", {QString::number(b), other});
    int dialogs = 0;
    run([&](TFormGestQuietanze& f) {
        select(f, {a, b});
        answerDialogs([&](forms::TAttributeDialog& d) {
            ++dialogs;
            if (auto* g = qobject_cast<TFormGeneraRev*>(&d)) {
                g->EdtData->SetDate(QDate(2026, 3, 20));
                g->BtnConferma->click();
                return d.result();
            }
            return 2;
        });
        f.BtnGeneraRevClick();
        // The date dialog is the only one that may appear. The list of generated orders would
        // count as a second, even though the driver turns it away.
        EXPECT_EQ(dialogs, 1) << "no list of generated orders";
        EXPECT_TRUE(f.Selezionate().isEmpty());
    });
    // Receipt a must stay unposted too, and no link line may carry an order: the receipt that is
    // refused stops the generation for the whole selection.
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CTRILEVREGOL021 WHERE FLCONTAB = 'S'")), 0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CTACCPEGRILREGOL021 WHERE IDREV IS NOT NULL")), 0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CTRILEVREGOL021 WHERE FLSELEZIONE = 'S' AND CODSES = ?"), {other}), 1) << "the other's mark stays";
}

// The three views of the detail page: the details linked to the receipt, those of its debtor not
// linked to it, and of those the ones with something left, each offering what other receipts leave.
TEST_F(ReceiptsFormTest, TheDetailViewsFollowTheReceiptAndItsDebtor)
{
    const int a = receipt(12), b = receipt(13, "1");
    exec(L("UPDATE CTRILEVREGOL021 SET IDCREDDEB = ? WHERE IDRILEVREGOL = ?"), {debtor.toLongLong(), a});
    // b takes all of detail 2 and 50,00 of detail 1, not yet in an order
    write("pkRilevRegolTes", "fnCTAccPegRilRegol021Ins", {QString::number(b), QString::number(kAcc), L("1"), QString(), QString(), L("50"),
                                                          L("x"), QString(), QString(), QString(), QString(), body->sessionText(), L("?")});
    // Receipt b was booked with 50,00 and its first line has used that up. Raised to 150,00 it has
    // room for the second line, which takes the 100,00 of detail 2.
    exec(L("UPDATE CTRILEVREGOL021 SET IMPORTO = 15000 WHERE IDRILEVREGOL = ?"), {b});
    write("pkRilevRegolTes", "fnCTAccPegRilRegol021Ins", {QString::number(b), QString::number(kAcc), L("2"), QString(), QString(), L("100"),
                                                          L("x"), QString(), QString(), QString(), QString(), body->sessionText(), L("?")});
    TDMQuietanze data(&session);
    // The order matters: the year is opened and placed on 2026 before the receipts are opened, and
    // a receipt is made current before its details are read.
    data.CFAnno->open();
    ASSERT_TRUE(data.CFAnno->locate(L("ESER"), 2026));
    data.CTRilevRegol->open();
    TCVOraQuery* d = data.CTDettAccRilevRegol;
    struct Case {
        const char* name;
        int receipt, kind;
        QList<qint64> left; // DISPREVFIN of the rows, in order
    };
    // Detail 1 has 200,00 less 50,00, so 150,00 left, and detail 2 has 100,00 less 100,00, so 0.
    // Kinds 0 and 1 list a detail even with 0 left, and kind 2 drops it. Receipt b was never given
    // a debtor, so its view of the debtor's details is empty.
    const Case cases[] = {
        {"linked: none on a receipt without lines", a, 0, {}},
        {"linked: the receipt's own two", b, 0, {0, 15000}},
        {"not linked: the debtor's details", a, 1, {0, 15000}},
        {"with something left", a, 2, {15000}},
        {"not linked, without a debtor", b, 1, {}},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(data.CTRilevRegol->locate(L("IDRILEVREGOL"), k.receipt)) << k.name;
        // The query is closed before its text is changed and opened again only when the kind and
        // the filter are both set, so each case reads fresh rows for the receipt just located.
        d->close();
        d->setSql(TDMQuietanze::DetailSql(k.kind));
        // the page's search on the assessment's number: the demo body's debtor has details of its own
        d->setFilterSql(L("NUMACC = 971"));
        d->open();
        QList<qint64> left;
        for (d->first(); !d->eof(); d->next())
            left << d->fieldByName(L("DISPREVFIN"))->asAmount().cents();
        // Sorting by amount makes the comparison independent of the order in which the query
        // returns the details.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, k.left) << k.name;
    }
}

// The debtor dialog for several receipts: a subject that is no active debtor shows no details and
// cannot be confirmed; without "Note" ticked it hands back "N" and no notes.
TEST_F(ReceiptsFormTest, TheDebtorDialogForSeveralReceiptsHandsBackWithoutSaving)
{
    // No receipts form is open in this test, so the test itself keeps a data module alive for as
    // long as the dialog runs.
    TDMQuietanze data(&session);
    // MIN over no rows gives NULL, read here as an empty text. The part about the creditor is then
    // left out, and the check of the labels at the end has nothing to compare.
    const QString creditor = value(L("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB = 'C'"));
    QStringList labels;
    answerDialogs([&](forms::TAttributeDialog& d) {
        auto& deb = static_cast<TFormDlgDebQuiet&>(d);
        EXPECT_EQ(deb.windowTitle(), L("Modifica Multipla"));
        EXPECT_FALSE(deb.MemNote->isEnabled());
        deb.FramCredDeb->EdtIdCredDeb->SetText(QString());
        boxes.clear();
        // An empty subject is refused while the dialog stays open, so the same dialog can go on
        // with the creditor and then with the real debtor.
        EXPECT_FALSE(deb.Conferma());
        EXPECT_EQ(boxes.last().text, L("Campi obbligatori non inseriti o errati"));
        if (!creditor.isEmpty()) {
            deb.FramCredDeb->EdtIdCredDeb->SetText(creditor);
            deb.CaricaDebitore();
            labels << deb.LblCodFisc->text() << deb.LblTelefono->text() << deb.LblIndirizzo->text();
        }
        deb.FramCredDeb->EdtIdCredDeb->SetText(debtor);
        // The memo is disabled for the user but can still be filled from code. The text is put
        // there to show that the tick decides what is handed back, and not the content of the
        // memo.
        deb.MemNote->SetMLText(L("non va"));
        deb.BtnConferma->click();
        return d.result();
    });
    QString id, notes, flag;
    // The three texts are filled by the dialog and returned to the caller, who does the saving.
    // That is why no receipt may have a debtor afterwards, even though the dialog was confirmed.
    EXPECT_EQ(TFormDlgDebQuiet::ShowFormMultipla(id, notes, flag), 1);
    EXPECT_EQ(id, debtor);
    EXPECT_EQ(flag, L("N"));
    EXPECT_TRUE(notes.isEmpty());
    for (const QString& l : labels)
        EXPECT_TRUE(l.isEmpty()) << l.toStdString();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CTRILEVREGOL021 WHERE IDCREDDEB IS NOT NULL")), 0) << "nothing saved";
}

} // namespace
