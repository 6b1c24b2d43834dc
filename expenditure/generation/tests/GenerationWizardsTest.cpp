// The bulk generation wizards: the payment orders of automatic commitments, the collection orders of
// automatic assessments and the movements of the calculated lines of invoices, run page by page as
// the user runs them.

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/forms/AttributeDialog.h"
#include "core/table/DataSetHelpers.h"
#include "database/expenditure/generation/BulkGenerationDatabase.h"
#include "database/invoices/InvoicesDatabase.h"
#include "expenditure/FrmConfermaGen.h"
#include "expenditure/generation/FrmGeneraManImpAut.h"
#include "expenditure/generation/FrmSpeseACalc.h"
#include "movements/tests/MovementHost.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

using namespace corvan;
using namespace corvan::expenditure;

namespace {

// The expected texts hold characters such as "€" and "n°", so the literals are decoded as UTF-8.
QString L(const char* s) { return QString::fromUtf8(s); }

// Gives each test emptied movement and invoice line tables, a creditor with a known name and four
// chapters, one for expenditure and one for revenue in both 2024 and the current year. A chapter's
// number is its id less 9000, so 9101 shows as Cap/Art 101/1. The tests hand a driver to a wizard,
// and it runs only inside the later ShowForm() call.
class GenerationWizardsTest : public movements::testing::MovementHost {
protected:
    static void SetUpTestSuite()
    {
        // GoogleTest calls only the suite's own SetUpTestSuite(), which hides the base one, so the
        // base has to be called here.
        MovementHost::SetUpTestSuite();
        db::RegisterInvoicesDatabase();
        db::RegisterBulkGenerationDatabase();
    }
    void SetUp() override
    {
        MovementHost::SetUp();
        // Details are deleted before their heads, and orders before the liquidations and
        // movements, so that no row is left pointing at a deleted one along the way.
        for (const char* t : {"CFDETTREVERSALI", "CFREVERSALI", "CFDETTMANDATI", "CFMANDATI", "CFDETTLIQUIDAZIONI", "CFLIQUIDAZIONI", "CFDETTIMPEGNI",
                              "CFIMPEGNI", "CFDETTACCERTAMENTI", "CFACCERTAMENTI", "CFFATFIN", "CIFATTSPESECALC"})
            exec(L("DELETE FROM %1").arg(L(t)));
        // The trees and labels print this name, and the tests compare it literally.
        exec(L("UPDATE CFANAGRCREDDEB SET DENOMINAZIONE = 'ROSSI SRL' WHERE IDCREDDEB = ?"), {subject.toLongLong()});
        // the commitments' year, and the plan of the working date's year the orders are dated in
        for (auto [id, year, app] : {std::tuple{9101, 2024, "S"}, std::tuple{9102, 2024, "E"}, std::tuple{9103, today.year(), "S"},
                                     std::tuple{9104, today.year(), "E"}})
            insert(L("CFCAPITOLIPEG"), {{L("IDCAPITOLO"), id}, {L("ESER"), year}, {L("APP"), L(app)}, {L("CAP"), id - 9000}, {L("ART"), 1},
                                        {L("CODCDR"), codCdr.toLongLong()}, {L("STANZINI"), qint64(100000000)}});
        // Answers each attribute dialog with 1, so that none waits for a user. SetDriver() returns
        // the driver it replaces, kept here for TearDown().
        TAttributeDialogDriver
            = forms::TAttributeDialog::SetDriver([](forms::TAttributeDialog&) { return 1; });
    }
    void TearDown() override
    {
        // The drivers capture locals of the test by reference, so none may stay set once the test
        // has ended.
        forms::TAttributeDialog::SetDriver(TAttributeDialogDriver);
        TFormGeneraAutomatica::SetDriver({});
        TFormSpeseACalc::SetDriver({});
        MovementHost::TearDown();
    }
    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    // A movement of 2024 with one detail of the first creditor.
    void movement(bool revenue, qint64 id, qint64 number, const char* calculated, qint64 amount, qint64 chapter)
    {
        // Head and detail share this key and the same amount, given in cents: 2550 is the 25,5 of
        // the tree. `calculated` goes into FLAUTSC, where "S" makes the movement a calculated
        // expense.
        const QString key = revenue ? L("IDACC") : L("IDIMP");
        QVariantHash head{{key, id},        {L("ESER"), 2024}, {revenue ? L("NUMACC") : L("NUMIMP"), number}, {revenue ? L("DTAACC") : L("DTAIMP"), L("2024-02-01")},
                          {L("IDCAPITOLO"), chapter}, {L("IMPINI"), amount}, {L("OGGETTO"), L("Canone %1").arg(number)}, {L("IDATTO"), act.toLongLong()}};
        if (revenue)
            head.insert(L("IMPDEST"), amount); // all of it may be destined
        insert(revenue ? L("CFACCERTAMENTI") : L("CFIMPEGNI"), head);
        insert(revenue ? L("CFDETTACCERTAMENTI") : L("CFDETTIMPEGNI"),
               {{key, id}, {revenue ? L("NUMDETTACC") : L("NUMDETTIMP"), 1}, {L("DTAMOV"), L("2024-02-01")}, {L("FLAUT"), L("S")},
                {L("FLAUTSC"), L(calculated)}, {L("IMPINI"), amount}, {L("IDCREDDEB"), subject.toLongLong()}, {L("IDATTO"), act.toLongLong()}});
    }
    QStringList nodes(controls::TCVDBTreeView* tree)
    {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out << tree->topLevelItem(i)->text(0);
        return out;
    }
    // Holds the messages since the last boxes.clear(), so a test clears the boxes before the click
    // it wants to check.
    QStringList texts() const
    {
        QStringList t;
        for (const MsgRequest& b : boxes.boxes())
            t << b.text;
        return t;
    }
    // A picture of the window for a look, when CORVAN_SHOT_DIR names a folder.
    static void shot(const char* name, QWidget* shown)
    {
        const QString dir = qEnvironmentVariable("CORVAN_SHOT_DIR");
        if (dir.isEmpty())
            return;
        // Pending layout and paint events are handled first, so that the picture shows the page as
        // it now stands.
        QApplication::processEvents();
        shown->grab().save(QDir(dir).filePath(L(name) + L(".png")));
    }
    // Counts the selection rows of this session alone; cents() only reads the number here, no
    // money is involved.
    qint64 rows() { return cents(L("SELECT COUNT(*) FROM CFGENMANDREVAUTSC WHERE CODSES = ?"), {body->sessionCode()}); }

    const QDate today = QDate::currentDate();
    forms::TAttributeDialog::Driver TAttributeDialogDriver;
};

} // namespace

// Walks the payment wizard through empty filters, a generation that fails because another session
// was faster, a way back and a second, successful run. The steps build on each other: the order
// inserted halfway is what leaves a single commitment at the end.
TEST_F(GenerationWizardsTest, PaymentOrdersFromAutomaticCommitmentsPageByPage)
{
    // Commitment 45 is automatic, 46 a calculated expense: one of each kind for the colour and
    // filter checks below.
    movement(false, 9201, 45, "N", 10000, 9101);
    movement(false, 9202, 46, "S", 2550, 9101);
    // the confirmation: what it proposes, and the subject typed
    QStringList proposed;
    // Replaces the answer given in SetUp(). Each confirmation first records the subject it
    // proposes and then types "Canoni", so the second record shows whether the typed subject was
    // remembered.
    forms::TAttributeDialog::SetDriver([&](forms::TAttributeDialog& d) {
        if (auto* c = qobject_cast<TFormConfermaGen*>(&d)) {
            proposed << c->EdtOggetto->GetMLText();
            c->EdtOggetto->SetMLText(L("Canoni"));
        }
        return 1;
    });
    QString exported;
    // Export() would otherwise hand its file to the opener; an empty one keeps the test from
    // starting another program. The old opener is put back after the wizard has closed.
    const table::DocumentOpener opener = table::SetDocumentOpener([](const QString&) {});
    TFormGeneraAutomatica::SetDriver([&](TFormGeneraAutomatica& w) {
        w.show();
        EXPECT_EQ(w.CurrentPage(), w.TS1);
        EXPECT_TRUE(w.LblIntro->text().startsWith(L("Generazione guidata dei mandati da impegni automatici e spese a calcolo \n")));
        EXPECT_EQ(w.LblTitolo->text(), L("Generazione Mandati"));
        // Text turned on its side asks for more height than width, which horizontal text of this
        // length would not.
        EXPECT_GT(w.LblTitolo->sizeHint().height(), w.LblTitolo->sizeHint().width()) << "written upwards";
        shot("genman-1", &w);
        // no year: the message of no rows, and the first page stays
        w.EdtAnno->SetLookupValue(QString());
        boxes.clear();
        w.BtnNextClick();
        EXPECT_EQ(w.CurrentPage(), w.TS1);
        EXPECT_EQ(texts(), QStringList{L("Non ci sono impegni automatici e/o spese a calcolo per i filtri scelti.")});
        boxes.clear();
        w.EdtAnno->SetLookupValue(L("2024"));
        // filters that match nothing: the message, and the first page stays
        w.EdtImpIni->SetText(L("47"));
        // The range starts at 47 and has no end, so commitments 45 and 46 both fall below it.
        w.BtnNextClick();
        EXPECT_EQ(w.CurrentPage(), w.TS1);
        EXPECT_EQ(texts(), QStringList{L("Non ci sono impegni automatici e/o spese a calcolo per i filtri scelti.")});
        w.EdtImpIni->SetText(QString());
        w.BtnNextClick();
        EXPECT_EQ(w.CurrentPage(), w.TS2);
        EXPECT_EQ(nodes(w.DBTreeImp), (QStringList{L("Impegno n. 45 del 01/02/2024 con imputazione al 01/02/2024 con creditore ROSSI SRL - Importo : 100"),
                                                   L("Impegno n. 46 del 01/02/2024 con imputazione al 01/02/2024 con creditore ROSSI SRL - Importo : 25,5")}));
        // The second node is commitment 46, the one stored with "S" in FLAUTSC.
        EXPECT_EQ(w.DBTreeImp->NodeColor(w.DBTreeImp->topLevelItem(1), false), QColor(9, 118, 130)) << "a calculated expense";
        EXPECT_EQ(w.PnlTitolo->text(), L("Impegni Automatici 2024"));
        // the movement's data: its chapter, creditor, amounts, centre, manager and cost centre
        for (const QString& e : {L("Cap/Art: 101/1"), L("Creditore: %1 ROSSI SRL").arg(subject), L("Imp. Dett.: "), L("Imp. da liq.: "),
                                 L("C. di R.: "), L("Resp.: "), L("C. di C.: "), L("U.E.B.: "), L("Voce Economica: ")})
            EXPECT_TRUE(w.LblMovimento->text().contains(e)) << e.toStdString() << "\n" << w.LblMovimento->text().toStdString();
        shot("genman-2", &w);
        // Each pair is a filter index and the number of nodes it must leave: 2 and 1 show one
        // commitment each, 0 shows both. Index 0 comes last because the following steps need the
        // full tree.
        const struct {
            int item;
            int shown;
        } filters[] = {{2, 1}, {1, 1}, {0, 2}};
        for (const auto& f : filters) {
            w.RGFiltro->SetItemIndex(f.item);
            w.RGFiltroChange();
            EXPECT_EQ(w.DBTreeImp->topLevelItemCount(), f.shown) << f.item;
        }
        // nothing chosen: warned, nothing generated
        boxes.clear();
        // The selection is emptied explicitly, so the warning does not depend on what the tree
        // selects after a filter change.
        w.DBTreeImp->clearSelection();
        w.BtnNextClick();
        EXPECT_EQ(texts(), QStringList{L("Bisogna selezionare gli impegni per i quali generare i mandati")});
        // another session pays 46 meanwhile: no order, the rows stay
        w.BtnSelectAll->setChecked(true);
        w.BtnSelectAllClick();
        // The order pays all 2550 cents of commitment 46, so the row this wizard still holds for
        // it has nothing left to pay.
        insert(L("CFMANDATI"), {{L("IDMAND"), 9301}, {L("ESER"), 2024}, {L("NUMMAND"), 1}, {L("DTAMAND"), L("2024-03-01")}, {L("IDIMP"), 9202},
                                {L("IDCAPITOLO"), 9101}, {L("IMPINI"), qint64(2550)}});
        insert(L("CFDETTMANDATI"), {{L("IDMAND"), 9301}, {L("NUMDETTMAND"), 1}, {L("IDIMP"), 9202}, {L("NUMDETTIMP"), 1}, {L("IMPINI"), qint64(2550)}});
        boxes.clear();
        w.BtnNextClick();
        EXPECT_EQ(w.CurrentPage(), w.TS2);
        EXPECT_TRUE(texts().contains(L("Non è possibile visualizzare i mandati generati oppure nessun mandato è stato generato."))) << texts().join(L("|")).toStdString();
        // Generation is all or nothing: both selection rows are still there, and the single order
        // counted next is 9301, inserted above. Commitment 45 got none, although it could have
        // been paid.
        EXPECT_EQ(rows(), 2);
        EXPECT_EQ(cents(L("SELECT COUNT(*) FROM CFMANDATI")), 1);
        // back to the filters: the rows go and the criteria are "Tutti" again
        w.RGFiltro->SetItemIndex(1);
        w.BtnPriorClick();
        EXPECT_EQ(w.CurrentPage(), w.TS1);
        EXPECT_EQ(rows(), 0);
        EXPECT_EQ(w.RGFiltro->ItemIndex(), 0);
        EXPECT_FALSE(w.BtnSelectAll->isChecked());
        // forward again: only 45 is left to pay
        w.BtnNextClick();
        // The rows are selected anew on the way forward, and 46, paid in full by order 9301, no
        // longer qualifies.
        EXPECT_EQ(w.DBTreeImp->topLevelItemCount(), 1);
        w.DBTreeImp->selectAll();
        w.BtnNextClick();
        EXPECT_EQ(w.CurrentPage(), w.TS3);
        // BtnPriorClick() refuses to leave the result page, and the button has to show it.
        EXPECT_FALSE(w.BtnPrior->isEnabled());
        EXPECT_TRUE(w.BtnFine->isEnabled());
        EXPECT_EQ(w.CFGenerati->recordCount(), 1);
        for (const QString& e : {L("Importo: "), L("Data: "), L("Oggetto: "), L("Centro di Resp.: "), L("Responsabile: "),
                                 L("Creditore: %1 ROSSI SRL").arg(subject), L("Cod. Gestionale: "), L("Cap/Art: 101/1")})
            EXPECT_TRUE(w.LblOrdine->text().contains(e)) << e.toStdString() << "\n" << w.LblOrdine->text().toStdString();
        shot("genman-3", &w);
        // Exported while the wizard is still open, because its rows go when it closes; the path is
        // kept and the file read afterwards.
        exported = w.Export(table::GridExportKind::Html);
        // Order 9301 is number 1 of 2024. Numbers run by year, so with a working date in a later
        // year the generated order is number 1 as well.
        EXPECT_EQ(w.CFGenerati->fieldByName(L("NUMMAND"))->asString(), L("1")) << "the first of the working date's year";
        w.BtnFineClick();
        return w.result();
    });
    // The driver above runs inside this call. Its BtnFineClick() ends the dialog with 1, which
    // ShowForm() passes on.
    EXPECT_EQ(TFormGeneraManImpAut::ShowForm(L("Generazione Mandati"), L("ADMIN"), QString()), 1);
    EXPECT_EQ(rows(), 0) << "the rows go with the wizard";
    table::SetDocumentOpener(opener);
    // One detail carries the whole commitment of 10000 cents; an order left over from the failed
    // attempt would raise the sum.
    EXPECT_EQ(cents(L("SELECT SUM(IMPINI) FROM CFDETTMANDATI WHERE IDIMP = 9201")), 10000);
    // The failed generation asked for confirmation too, so there are two entries: the first from
    // that attempt, the second from the one that succeeded.
    ASSERT_EQ(proposed.size(), 2);
    EXPECT_EQ(proposed.at(1), L("Canoni")) << "the subject confirmed first is proposed again";
    EXPECT_EQ(value(L("SELECT OGGETTO FROM CFMANDATI WHERE IDIMP = 9201")), L("Canoni"));
    // the grid's rows in the file named after it
    EXPECT_TRUE(exported.endsWith(L("DBGridMandati.html"))) << exported.toStdString();
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(L("Canoni")));
}

// Checks that changing the typology empties the filters of the other one, then follows one
// assessment to the second page, where a destination is stored and shown, and leaves by
// cancelling.
TEST_F(GenerationWizardsTest, CollectionOrdersFollowTheTypologyAndShowTheDestination)
{
    movement(true, 9401, 7, "N", 30000, 9102);
    TFormGeneraAutomatica::SetDriver([&](TFormGeneraAutomatica& w) {
        w.show();
        w.EdtAnno->SetLookupValue(L("2024"));
        // These two filters are filled only so that the switch to index 1 has something to empty.
        w.EdtImpIni->SetText(L("1"));
        w.EdtIDAtto->SetText(act);
        w.RgTipologia->SetItemIndex(1);
        w.RgTipologiaChange();
        EXPECT_EQ(w.EdtImpIni->GetText(), QString()) << "Freccia empties the assessment range";
        EXPECT_EQ(w.EdtIDAtto->GetText(), QString());
        EXPECT_TRUE(w.GBFreccia->isEnabled());
        w.EdtNumTracIn->SetText(L("3"));
        w.RgTipologia->SetItemIndex(0);
        w.RgTipologiaChange();
        EXPECT_EQ(w.EdtNumTracIn->GetText(), QString()) << "Tutte empties the flows";
        EXPECT_FALSE(w.GBFreccia->isEnabled());
        // Only the year is left as a filter, since both switches emptied the rest; assessment 7 of
        // 2024 matches it.
        w.BtnNextClick();
        EXPECT_EQ(w.CurrentPage(), w.TS2);
        EXPECT_EQ(nodes(w.DBTreeImp),
                  QStringList{L("Accertamento n. 7 del 01/02/2024 con imputazione al 01/02/2024 con creditore ROSSI SRL - Importo : 300")});
        EXPECT_EQ(w.LblDest->text(), QString());
        // a destination stored for the row shows with its amount
        const QString dest = value(L("SELECT MIN(IDDEST) FROM CFDESTINAZIONI"));
        const db::CallResult r = call(L("pkGestSpeseCalcolo"), L("fnCFGenMandRevAutSCDestUpd"),
                                      {w.CFMovimenti->fieldByName(L("IDGENMANDREV"))->asString(), L("10"), dest, body->sessionText()});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        // The destination was written past the dataset, by a direct call. The dataset has to be
        // read again, staying on the same row, before MovementChanged() can rebuild the label.
        table::RefreshKeepingPosition(w.CFMovimenti);
        w.MovementChanged();
        EXPECT_EQ(w.LblDest->text(), L("€ 10,00 - ") + value(L("SELECT DESDEST FROM CFDESTINAZIONI WHERE IDDEST = ?"), {dest.toLongLong()}));
        w.BtnPriorClick();
        // Going back already deletes the selection rows; the wizard need not be closed for that.
        EXPECT_EQ(rows(), 0);
        w.BtnAnnullaClick();
        return w.result();
    });
    // The driver was set on TFormGeneraAutomatica, yet it serves this wizard too.
    // BtnAnnullaClick() ends in reject(), hence 2.
    EXPECT_EQ(TFormGeneraRevAccAut::ShowForm(L("Generazione Reversali"), L("ADMIN"), QString()), 2);
    // The four combinations of amount and description: " - " appears only between two filled parts
    // and "€ " only before an amount, and with both empty the line is empty.
    const struct {
        const char *amount, *description, *line;
    } lines[] = {{"150,00", "Opere pubbliche", "€ 150,00 - Opere pubbliche"}, {"150,00", "", "€ 150,00"}, {"", "Opere pubbliche", "Opere pubbliche"},
                 {"", "", ""}};
    for (const auto& l : lines)
        EXPECT_EQ(TFormGeneraAutomatica::DestinationLine(L(l.amount), L(l.description)), L(l.line));
}

// Purchase invoices 7 (two lines) and 8 of the session's filters.
class CalculatedWizardTest : public GenerationWizardsTest {
protected:
    void SetUp() override
    {
        GenerationWizardsTest::SetUp();
        // The lines need an expenditure chapter of the current year. The revenue chapter of the
        // same year has the next id, 9102 or 9104, and invoice() gets it by adding 1.
        chapter = today.year() == 2024 ? 9101 : 9103;
        // The two lines make 122000 cents, the 1220 of the tree's caption. The third argument is
        // the protocol number, which the filters can select by.
        invoice(9601, 7, 12, {100000, 22000});
        invoice(9602, 8, 13, {5000});
    }
    // Adds an invoice with one calculated line for each amount, "A" for purchase and "V" for sale.
    // A line's id is the invoice's times ten plus its index, 96010 and 96011 for invoice 9601, so
    // ids stay distinct up to ten lines.
    void invoice(qint64 id, int number, int protocol, const std::vector<qint64>& lines, const char* flag = "A")
    {
        // The head carries the sum of its lines, so the two cannot disagree.
        qint64 total = 0;
        for (qint64 l : lines)
            total += l;
        insert(L("CIFATTURE"), {{L("IDFATT"), id}, {L("FLACQVEN"), L(flag)}, {L("ESER"), today.year()}, {L("NUMFAT"), QString::number(number)},
                                {L("NUMPROT"), protocol}, {L("DTAFAT"), L("2024-03-05")}, {L("IDCREDDEB"), subject.toLongLong()}, {L("IMPFATT"), total}});
        for (size_t i = 0; i < lines.size(); ++i)
            insert(L("CIFATTSPESECALC"), {{L("IDFATTSC"), id * 10 + qint64(i)}, {L("IDFATT"), id}, {L("IDCAPITOLO"), *flag == 'A' ? chapter : chapter + 1},
                                          {L("IDATTO"), act.toLongLong()}, {L("IMPORTO"), lines[i]}, {L("ESER"), today.year()}});
    }
    // Counts the invoices a session holds, not their lines; 0 stands for the test's own session.
    qint64 held(qint64 session = 0)
    {
        return cents(L("SELECT COUNT(*) FROM CIFATTSCSES WHERE CODSES = ?"), {session ? session : body->sessionCode()});
    }
    qint64 chapter = 0;
};

// Takes the commitments wizard from unfiltered invoices to the result page with one invoice left
// out, then checks in the database that only the chosen lines were linked to a commitment and that
// nothing stays held or locked.
TEST_F(CalculatedWizardTest, CommitmentsFromPurchaseInvoicesNeedASubjectAndCarryTheirLines)
{
    TFormSpeseACalc::SetDriver([&](TFormSpeseACalc& w) {
        w.show();
        EXPECT_EQ(w.LTitle->text(), L("Filtri di selezione fatture per generazione Spese a Calcolo"));
        EXPECT_EQ(w.LblEserLavoro->text(), QString::number(today.year()));
        w.BtnNextClick();
        EXPECT_EQ(w.CurrentPage(), w.TS2);
        // Two invoices are held here, although together they have three lines.
        EXPECT_EQ(held(), 2);
        // The steps below reach into both nodes, so the driver stops here if one is missing. The
        // comma expression records the failure and still gives the int that the driver must
        // return.
        if (w.TreeSpeseCalc->topLevelItemCount() != 2)
            return ADD_FAILURE() << "two invoices", 0;
        EXPECT_EQ(w.TreeSpeseCalc->topLevelItem(0)->text(0), L("Fattura n° 7 prot. n ° 12 del 05/03/2024 di  € 1220"));
        EXPECT_EQ(w.TreeSpeseCalc->topLevelItem(0)->childCount(), 2);
        // The tree has five nodes, two invoices and three lines; only the lines are selected.
        EXPECT_EQ(w.TreeSpeseCalc->selectedItems().size(), 3) << "every line starts chosen";
        shot("generimp-2", &w);
        EXPECT_FALSE(w.BtnNext->isEnabled()) << "a commitment needs its subject";
        // Spaces alone do not count as a subject.
        w.EdtOggetto->SetMLText(L("   "));
        EXPECT_FALSE(w.BtnNext->isEnabled());
        w.EdtOggetto->SetMLText(L("Utenze"));
        EXPECT_TRUE(w.BtnNext->isEnabled());
        // invoice 8 left out
        w.TreeSpeseCalc->topLevelItem(1)->child(0)->setSelected(false);
        // Called as a click on the tree would call it: with a line no longer chosen, "select all"
        // must lose its tick.
        w.TreeClick();
        EXPECT_FALSE(w.BtnSelectAll->isChecked());
        w.BtnNextClick();
        EXPECT_EQ(w.CurrentPage(), w.TS3);
        // One commitment for each line, not for each invoice: both come from invoice 7.
        EXPECT_EQ(w.DBTreeAccImp->topLevelItemCount(), 2);
        // SetUp() emptied CFIMPEGNI, so numbering starts at 1.
        EXPECT_TRUE(w.DBTreeAccImp->topLevelItem(0)->text(0).startsWith(L("Impegno n° 1 del "))) << w.DBTreeAccImp->topLevelItem(0)->text(0).toStdString();
        w.BtnFineClick();
        return w.result();
    });
    EXPECT_EQ(TFormSpeseACalc::ShowForm(L("Generazione Impegni"), L("ADMIN"), QString(), 1), 1);
    EXPECT_EQ(held(), 0) << "the invoices are given back";
    EXPECT_EQ(cents(L("SELECT COUNT(*) FROM CFLOCKS WHERE UPPER(TABELLA) = 'CIFATTURE'")), 0);
    // A line that became a commitment carries its IDIMP. Both lines of 9601 do, while the line of
    // 9602, left out in the tree, is the one still without.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CIFATTSPESECALC WHERE IDIMP IS NOT NULL AND IDFATT = 9601")), L("2"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CIFATTSPESECALC WHERE IDIMP IS NULL")), L("1"));
}

// Lets a second session take invoice 8 first and checks that the wizard neither shows it,
// generates from it nor gives it back when it closes.
TEST_F(CalculatedWizardTest, TwoSessionsAtOnceWorkOnDisjointInvoices)
{
    // another workstation holds invoice 8 through its own filters
    const qint64 other = body->openSession(L("ADMIN"), L("PC-2"));
    // Only the protocol range is filled besides the year, from 13 to 13, which is invoice 8 alone.
    // The call carries the other session's code, so the invoice is held for that session.
    const db::CallResult theirs = call(L("pkGestSpeseCalcolo"), L("fnCIFattSpeseCalcRLkDph"),
                                       {QString::number(today.year()), L("S"), QString(), QString(), QString(), QString(), QString(), QString(), L("13"),
                                        L("13"), QString::number(other), L("?")});
    // If the other session held nothing, the checks below would no longer test two sessions, so
    // the test ends here.
    ASSERT_EQ(theirs.result, 1) << theirs.errDiag.toStdString();
    TFormSpeseACalc::SetDriver([&](TFormSpeseACalc& w) {
        w.show();
        w.BtnNextClick();
        EXPECT_EQ(w.TreeSpeseCalc->topLevelItemCount(), 1) << "only the invoice nobody else holds";
        w.EdtOggetto->SetMLText(L("Utenze"));
        w.BtnNextClick();
        EXPECT_EQ(w.CurrentPage(), w.TS3);
        w.BtnFineClick();
        return w.result();
    });
    EXPECT_EQ(TFormSpeseACalc::ShowForm(L("Generazione Impegni"), L("ADMIN"), QString(), 1), 1);
    // Closing gives back the invoices of the wizard's own session only.
    EXPECT_EQ(held(other), 1) << "theirs stays theirs";
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CIFATTSPESECALC WHERE IDIMP IS NOT NULL AND IDFATT = 9602")), L("0"));
    // Lowest number, highest number and count in one string: two commitments numbered 1 and 2,
    // without a gap.
    EXPECT_EQ(value(L("SELECT MIN(NUMIMP) || '-' || MAX(NUMIMP) || '-' || COUNT(*) FROM CFIMPEGNI WHERE ESER = ?"), {today.year()}), L("1-2-2"));
}

// Runs the wizard with kind 0: only the sale invoice is offered, no subject is needed, and the way
// back to the filters frees the invoice before the wizard is closed.
TEST_F(CalculatedWizardTest, AssessmentsMayGoWithoutSubjectAndGoingBackGivesTheInvoicesBack)
{
    invoice(9603, 9, 14, {25000}, "V");
    TFormSpeseACalc::SetDriver([&](TFormSpeseACalc& w) {
        w.show();
        EXPECT_FALSE(w.LblAlert->isHidden());
        w.BtnNextClick();
        // Purchase invoices 7 and 8 from SetUp() are in the tables too and must not appear here.
        if (w.TreeSpeseCalc->topLevelItemCount() != 1)
            return ADD_FAILURE() << "the sale invoice alone", 0;
        EXPECT_TRUE(w.BtnNext->isEnabled()) << "an assessment takes the invoice's data without a subject";
        // setChecked() does not emit clicked(), so the handler is called by hand after it.
        w.BtnSelectAll->setChecked(false);
        w.BtnSelectAllClick();
        EXPECT_FALSE(w.BtnNext->isEnabled()) << "no line chosen";
        w.BtnPriorClick();
        EXPECT_EQ(w.CurrentPage(), w.TS1);
        // Checked before the cancel, so it is the step back that freed the invoice and not the
        // closing.
        EXPECT_EQ(held(), 0);
        w.BtnAnnullaClick();
        return w.result();
    });
    EXPECT_EQ(TFormSpeseACalc::ShowForm(L("Generazione Accertamenti"), L("ADMIN"), QString(), 0), 2);
}
