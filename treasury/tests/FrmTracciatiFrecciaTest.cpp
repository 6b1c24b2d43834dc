// The payment-slip flows (GESTTRAC) and their summary print (RIEPTRAC), opened through the menu over
// FrecciaFixture.h: a flow of three slips imported through IMPORTFRECCIA, two tied to their invoices
// and one drawn red, the tree of slips, assessments and orders with the tabs of each level, the
// booking by hand and its undo, the filters of the details and of the search, the receipt of a flow
// through the attached-receipt dialog, the deletion of a flow and the print by booking filter.

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "creditors/FramCredDeb.h"
#include "database/treasury/FrecciaCalls.h"
#include "treasury/DmFreccia.h"
#include "treasury/FrmDlgQuietanze.h"
#include "treasury/FrmStampaRiepTracFreccia.h"
#include "treasury/tests/FrecciaHost.h"
#include "treasury/tests/PreviewLooker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>

using namespace corvan;
using namespace corvan::treasury;

namespace {

using Looker = treasury::testing::PreviewLooker;
using db::testing::kSes;

// Each test finds one flow already imported, so it can begin at the menu. It hands flows() or
// summary() a lambda that runs while the form is open; checks inside the lambda read the form's
// widgets and datasets, those after the call read what is left in the database. Message boxes are
// answered by queueing the result beforehand, and boxTexts() returns the texts gathered since it
// was last read.
class FrmTracciatiFrecciaTest : public treasury::testing::FrecciaHost {
protected:
    // The base fixture goes first: the UPDATE, the import and the print folder with its session
    // all need the database it provides.
    void SetUp() override
    {
        FrecciaHost::SetUp();
        exec(S("UPDATE CFOPZIONI SET OPZIONE = '2025' WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
        // the flow comes in as the users bring it: through the menu's import
        const QString path = file("freccia.txt", Flow());
        importForm("IMPORTFRECCIA", [&](TFormImportFile& f) {
            browseAndImport(f, path);
            f.BtnChiudi->click();
        });
        // Five records make three slips, since the header and the trailer are counted too. Reading
        // the box also empties the list, so the tests start with no text left over.
        EXPECT_EQ(boxTexts(), QStringList{S("Importazione terminata\nRecord letti: 5, registrati: 5.")});
        // Takes the place of the invoice's own form and notes user, invoice id and rights as one
        // string. The lambda captures this, so TearDown has to remove it before the fixture goes.
        TFormTracciatiFreccia::SetInvoiceOpener([this](const QString&, const QString& user, const QString& id, const QString& rights) {
            invoicesOpened << user + S(" ") + id + S(" ") + rights;
        });
        // A new looker for each test makes its count of previews start afresh. The folder shares
        // it with the test, so it has to exist before folder.setUp().
        looker = std::make_shared<Looker>();
        folder.setUp(session, {"RptRiepTracFreccia.rtm"}, looker);
    }
    // The drivers and the opener are static and would outlive the test, while the lambdas in them
    // refer to its locals or to the fixture.
    void TearDown() override
    {
        TFormTracciatiFreccia::SetDriver({});
        TFormTracciatiFreccia::SetInvoiceOpener({});
        TFormDlgQuietanze::SetDriver({});
        TFormStampaRiepTracFreccia::SetDriver({});
        folder.tearDown();
        FrecciaHost::TearDown();
    }
    // The driver is set before the dispatch because the form runs it on being opened. The outcome
    // is checked as well: a command that opened no form would skip act, and none of its checks
    // could fail.
    void flows(const std::function<void(TFormTracciatiFreccia&)>& act)
    {
        TFormTracciatiFreccia::SetDriver(act);
        const DispatchResult r = CommandDispatcher::instance().Dispatch(S("GESTTRAC"), S("Tracciati Freccia"), S("11111"), Context());
        EXPECT_EQ(r.outcome, DispatchOutcome::Opened);
    }
    // Works as flows() does, for the print's form. The lambda may ask for several previews, and
    // the looker's count tells which requests really led to one.
    void summary(const std::function<void(TFormStampaRiepTracFreccia&)>& act)
    {
        TFormStampaRiepTracFreccia::SetDriver(act);
        const DispatchResult r = CommandDispatcher::instance().Dispatch(S("RIEPTRAC"), S("Riepilogo Tracciati"), S("11111"), Context());
        EXPECT_EQ(r.outcome, DispatchOutcome::Opened);
    }
    // The tree: one line a node, indented by level, "red" and "struck" marked.
    static QStringList tree(const TFormTracciatiFreccia& f)
    {
        // The walk is depth first, a slip before its assessments and these before their orders, so
        // the list reads from top to bottom as the open tree does.
        QStringList out;
        // A std::function and not an auto lambda, because walk calls itself through the captured
        // reference.
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
            QString line = QString(depth * 2, QLatin1Char(' ')) + item->text(0);
            // The colour must equal Qt::red exactly. The two marks are independent, so an item
            // could carry both, red first.
            if (item->foreground(0).color() == QColor(Qt::red))
                line += S(" [red]");
            if (item->font(0).strikeOut())
                line += S(" [struck]");
            out << line;
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < f.TVDettagli->topLevelItemCount(); ++i)
            walk(f.TVDettagli->topLevelItem(i), 0);
        return out;
    }
    // The hidden mark is added after the captions and does not replace them, so a result of
    // "(hidden)" alone also proves that no tab is left in the control.
    static QStringList tabs(const TFormTracciatiFreccia& f)
    {
        QStringList out;
        for (int i = 0; i < f.PCDettagli->count(); ++i)
            out << f.PCDettagli->tabText(i);
        // isHidden() tells whether the control itself was hidden; isVisible() would also be false
        // whenever a parent is not on screen.
        if (f.PCDettagli->isHidden())
            out << S("(hidden)");
        return out;
    }
    // Positions count from 0, and -1 stops at the level above. An order needs its assessment too,
    // or its position would be looked up among the slip's children. A position out of range yields
    // a null item, so callers must know the shape of the tree.
    static void select(TFormTracciatiFreccia& f, int slip, int assessment = -1, int order = -1)
    {
        QTreeWidgetItem* item = f.TVDettagli->topLevelItem(slip);
        if (assessment >= 0)
            item = item->child(assessment);
        if (order >= 0)
            item = item->child(order);
        f.TVDettagli->setCurrentItem(item);
    }

    QStringList invoicesOpened;
    std::shared_ptr<Looker> looker;
    revenue::testing::PrintFolder folder;
};

// The steps build on one another: opening the details books slip 1, slip 2 is booked and freed by
// hand, and slip 1 is freed and booked again so that the filters at the end meet one booked slip
// and two open ones.
TEST_F(FrmTracciatiFrecciaTest, TheSlipsOfAFlowShowTheirInvoiceAssessmentsAndOrdersAndAreBookedAndUnbookedByHand)
{
    // Captions are compared whole, blanks included. Slip 3 has no invoice, so the part in brackets
    // keeps its fixed words with nothing between them.
    const QString s1 = S("Esercizio 2025 - Progressivo n° 1 - Importo 100,00 - Pagata il  10/03/2025 (Fatt.n° F1/2025- Prot n° 1 del 01/02/2025)");
    const QString s2 = S("Esercizio 2025 - Progressivo n° 2 - Importo 50,00 - Pagata il  11/03/2025 (Fatt.n° F2/2025- Prot n° 2 del 01/02/2025)");
    const QString s3 = S("Esercizio 2025 - Progressivo n° 3 - Importo 7,00 - Pagata il  12/03/2025 (Fatt.n° /- Prot n°  del )");
    // The blanks in front come from tree(), not from the caption: two for the level of the
    // assessments, four for that of the orders.
    const QString acc = S("  Esercizio 2025 - Accertamento n° 5 del 15/01/2025");
    const QString rev = S("    Esercizio 2025 - Reversale n° 10 del 01/03/2025");
    flows([&](TFormTracciatiFreccia& f) {
        EXPECT_TRUE(f.windowTitle().endsWith(S("Tracciati Freccia"))) << f.windowTitle().toStdString();
        EXPECT_EQ(f.StatusBar->Panel(1)->text(), S("UTENTE :  ADMIN"));
        EXPECT_EQ(f.DBLKEser->currentText(), S("2025"));
        EXPECT_EQ(f.Dm()->CIFRECCIA->recordCount(), 1);
        EXPECT_EQ(f.LblQuietanza->text(), S("Nessuna quietanza collegata"));
        EXPECT_TRUE(f.BtnModifica->isEnabled());
        // Booking belongs to the page of details and changing the flow to the page of searches, so
        // the same three controls are read again after BtnVisualizza has swapped the pages.
        EXPECT_FALSE(f.BtnContabMan->isEnabled());
        EXPECT_FALSE(f.GrpFunzioniSpeciali->isEnabled());

        f.BtnVisualizza->click();
        // ASSERT leaves just the lambda here; the test itself goes on after flows().
        ASSERT_TRUE(f.DettagliShown());
        EXPECT_EQ(f.BtnVisualizza->text(), S("Ricerche"));
        EXPECT_FALSE(f.BtnModifica->isEnabled());
        EXPECT_TRUE(f.BtnContabMan->isEnabled());
        EXPECT_TRUE(f.GrpFunzioniSpeciali->isEnabled());
        // booked as the page opened: 7001's collection order covers it
        EXPECT_EQ(tree(f).join(S("\n")).toStdString(), QStringList({s1 + S(" [struck]"), acc, rev, s2, acc, s3 + S(" [red]")}).join(S("\n")).toStdString());
        // The first slip is current when the page opens. It has an assessment and an order, hence
        // a tab for each of the three levels.
        EXPECT_EQ(tabs(f), (QStringList{S("Fatture"), S("Accertamenti"), S("Reversali")}));
        EXPECT_EQ(f.PCDettagli->currentWidget(), f.TSFatture);
        // The level of the selected item picks the tab in front, and the dataset behind that tab
        // stands on the same order.
        select(f, 0, 0, 0);
        EXPECT_EQ(f.PCDettagli->currentWidget(), f.TSReversali);
        EXPECT_EQ(f.Dm()->CIDettFrecciaRev->fieldByName(S("NUMREV"))->asString(), S("10"));
        // No order hangs under slip 2's assessment, so the third tab is removed and not just left
        // empty.
        select(f, 1, 0);
        EXPECT_EQ(tabs(f), (QStringList{S("Fatture"), S("Accertamenti")}));
        EXPECT_EQ(f.PCDettagli->currentWidget(), f.TSAccertamenti);
        select(f, 2);
        EXPECT_EQ(tabs(f), QStringList{S("(hidden)")}) << "a slip without invoice shows no tab area";

        select(f, 0);
        // The rights handed on are "1111", not the "11111" with which the flows were opened.
        f.BtnFattura->click();
        EXPECT_EQ(invoicesOpened, QStringList{S("ADMIN 7001 1111")});

        // by hand: No changes nothing, Si books the slip of 7002; the undo takes it back
        select(f, 1);
        // The answer is queued before the click, since the box is answered while the click is
        // still running.
        boxes.push(ResultNo);
        f.BtnContabMan->click();
        EXPECT_EQ(boxTexts(), QStringList{S("Si sta per procedere alla contabilizzazione manuale per il dettaglio selezionato.Procedere ?")});
        // slips() gives number, booking flag and invoice id. N is not booked, S is booked, and a
        // slip without invoice ends in a dash.
        EXPECT_EQ(slips().value(1), S("2:N:7002"));
        boxes.push(ResultYes);
        f.BtnContabMan->click();
        // Read to empty the list, so that the next comparison meets the undo's question alone.
        boxTexts();
        EXPECT_EQ(slips().value(1), S("2:S:7002"));
        // Position 3 of the flattened tree is slip 2: slip 1 takes 0, its assessment 1 and its
        // order 2.
        EXPECT_EQ(tree(f).value(3).toStdString(), (s2 + S(" [struck]")).toStdString());
        EXPECT_EQ(f.TVDettagli->currentItem()->text(0).toStdString(), s2.toStdString()) << "the slip stays current";
        boxes.push(ResultYes);
        f.BtnAnnullaContab->click();
        EXPECT_EQ(boxTexts(),
                  QStringList{S("Si sta per procedere all'annullamento della contabilizzazione manuale per il dettaglio selezionato.Procedere ?")});
        EXPECT_EQ(slips().value(1), S("2:N:7002"));
        // the undo of the covered slip 1 stands through "Aggiorna", which books again
        select(f, 0);
        boxes.push(ResultYes);
        f.BtnAnnullaContab->click();
        boxTexts();
        f.BtnAggiorna->click();
        EXPECT_EQ(slips(), (QStringList{S("1:N:7001"), S("2:N:7002"), S("3:N:-")}));
        // Slip 1 is booked again for the filters below: were it left open, excluding the booked
        // slips would still show three.
        boxes.push(ResultYes);
        f.BtnContabMan->click();
        boxTexts();

        // filters: not booked, then also of the debtor (slip 3 has none)
        f.ChkEscludiContab->setChecked(true);
        // This filter works as soon as the box is ticked, while the debtor's id waits for
        // BtnApplicaFiltro.
        EXPECT_EQ(f.TVDettagli->topLevelItemCount(), 2);
        f.FramCredDeb->EdtIdCredDeb->SetText(subject);
        f.BtnApplicaFiltro->click();
        ASSERT_EQ(f.TVDettagli->topLevelItemCount(), 1);
        EXPECT_EQ(f.TVDettagli->topLevelItem(0)->text(0).toStdString(), s2.toStdString());
        f.ChkEscludiContab->setChecked(false);
        EXPECT_EQ(f.TVDettagli->topLevelItemCount(), 2) << "the debtor's two slips";
        f.FramCredDeb->EdtIdCredDeb->SetText(QString());
        f.BtnApplicaFiltro->click();
        EXPECT_EQ(f.TVDettagli->topLevelItemCount(), 3);

        f.BtnVisualizza->click();
        EXPECT_FALSE(f.DettagliShown());
        EXPECT_EQ(f.BtnVisualizza->text(), S("Visualizza"));
    });
    // An unexpected box, such as an error, would still be in the list here.
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(FrmTracciatiFrecciaTest, TheSearchBindsItsNumbersAndDatesAndAFlowTakesItsReceiptOrIsDeleted)
{
    // The second flow does without the import form: its lines are staged under the session kSes,
    // the header as number 0, the slip as 1 and the trailer as 2, and fnCIFrecciaImport then makes
    // a flow of them. Staging must be finished before that call.
    ASSERT_EQ(call(S("pkRilevRegolTes"), S("fnCTTracciatiIns"), {Header("SECONDO.TXT", "20250401", "20250402", 700), S("0"), S("F"), kSes}).result, 1);
    for (const auto& [i, line] : {std::pair{1, Slip(1, "20250401", 700, 7002)}, std::pair{2, Trailer(3, 1, 700)}})
        ASSERT_EQ(call(S("pkRilevRegolTes"), S("fnCTTracciatiIns"), {line, QString::number(i), S("F"), kSes}).result, 1);
    ASSERT_EQ(declared<sf::fnCIFrecciaImport>({}).result, 1);
    // Amounts are stored in cents: 15700 is 157,00, the sum of flow 1's slips of 100,00, 50,00 and
    // 7,00.
    insert(S("CTRILEVREGOL021"), {{S("IDRILEVREGOL"), 61}, {S("ESER"), 2025}, {S("NUMQUIET"), 12}, {S("IMPORTO"), qint64(15700)},
                                  {S("DENOMINAZIONETES"), S("BANCA DI PROVA")}, {S("DTAPAGINC"), S("2025-03-20")}});
    // The same number 12 in another year: a lookup that left out the year could return 62 in place
    // of 61.
    insert(S("CTRILEVREGOL021"), {{S("IDRILEVREGOL"), 62}, {S("ESER"), 2024}, {S("NUMQUIET"), 12}, {S("IMPORTO"), qint64(100)}});
    flows([&](TFormTracciatiFreccia& f) {
        // The walk moves the form's own cursor and then puts it on the first row. The steps after
        // the searches rely on this, since BtnModifica and BtnCancella act on the current flow,
        // which must be number 1.
        const auto listed = [&] {
            QStringList out;
            TCVOraQuery* q = f.Dm()->CIFRECCIA;
            for (q->first(); !q->eof(); q->next())
                out << q->fieldByName(S("NUMTRAC"))->asString();
            q->first();
            return out.join(S(","));
        };
        EXPECT_EQ(listed(), S("1,2"));
        EXPECT_EQ(f.CBDaNumTrac->count(), 2);
        // An empty bound leaves that side open, and the number and date conditions must hold
        // together: flow 1 from 01/04/2025 on gives nothing. The last row sets no condition and
        // brings both flows back for the steps after the loop.
        const struct {
            const char *first, *last, *from, *to, *flows;
        } searches[] = {
            {"", "1", "", "", "1"},      {"2", "", "", "", "2"},   {"1", "2", "", "", "1,2"},
            {"", "", "01/04/2025", "", "2"}, {"", "", "", "31/03/2025", "1"}, {"1", "1", "01/04/2025", "", ""},
            {"", "", "", "", "1,2"},
        };
        for (const auto& s : searches) {
            SCOPED_TRACE(std::string(s.first) + "-" + s.last + " " + s.from + "-" + s.to);
            // The four fields are written on each pass, empty ones included, so no bound of the
            // row before stays in force.
            f.EdtDaNumTrac->SetText(S(s.first));
            f.EdtANumTrac->SetText(S(s.last));
            f.EdtDaData->SetText(S(s.from));
            f.EdtAData->SetText(S(s.to));
            f.BtnApplicaRicerca->click();
            EXPECT_EQ(listed(), S(s.flows));
        }
        // the receipt n. 12 of 2025, chosen by its number in the dialog
        int dialogs = 0;
        TFormDlgQuietanze::SetDriver([&](TFormDlgQuietanze& d) {
            ++dialogs;
            EXPECT_EQ(d.windowTitle(), S("Quietanza Agganciata"));
            EXPECT_EQ(d.EdtEser->GetText(), S("2025"));
            EXPECT_EQ(d.EdtNumQuiet->GetText(), QString()) << "no receipt yet";
            d.EdtNumQuiet->SetText(S("12"));
            // The lookup takes the year from EdtEser, already filled with 2025, and so finds
            // receipt 61.
            d.CercaNumero();
            EXPECT_EQ(d.EdtIdRilevRegol->GetText(), S("61"));
            EXPECT_EQ(d.EdtDenominazioneTes->text(), S("BANCA DI PROVA"));
            d.BtnConferma->click();
        });
        f.BtnModifica->click();
        // Without the count, a dialog that did not open would skip its own checks unseen.
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(value(S("SELECT IDRILEVREGOL FROM CIFRECCIA WHERE NUMTRAC = 1")), S("61"));
        EXPECT_EQ(f.LblQuietanza->text().toStdString(), std::string("N° 12 - BANCA DI PROVA - Incassata il 20/03/2025 () - Importo 157,00"));
        // "Annulla" hands an id back that the form ignores
        TFormDlgQuietanze::SetDriver([&](TFormDlgQuietanze& d) {
            EXPECT_EQ(d.EdtNumQuiet->GetText(), S("12"));
            d.EdtNumQuiet->SetText(QString());
            d.CercaNumero();
            d.BtnAnnulla->click();
        });
        f.BtnModifica->click();
        EXPECT_EQ(value(S("SELECT IDRILEVREGOL FROM CIFRECCIA WHERE NUMTRAC = 1")), S("61"));

        boxes.push(ResultNo);
        f.BtnCancella->click();
        EXPECT_EQ(boxTexts(),
                  QStringList{S("ATTENZIONE! Questa operazione comporta la cancellazzione dell'intero tracciato selezionato. Procedere ugualmente ?")});
        EXPECT_EQ(listed(), S("1,2"));
        boxes.push(ResultYes);
        f.BtnCancella->click();
        boxTexts();
        EXPECT_EQ(listed(), S("2"));
        // The numbers offered for the search are read again after the deletion, so flow 1 is no
        // longer among them.
        EXPECT_EQ(f.CBDaNumTrac->count(), 1);
    });
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIDETTFRECCIA WHERE NUMTRAC = 1")), S("0"));
}

TEST_F(FrmTracciatiFrecciaTest, TheAttachedReceiptDialogLooksTheNumberUpInTheYearOnTheField)
{
    insert(S("CTRILEVREGOL021"), {{S("IDRILEVREGOL"), 61}, {S("ESER"), 2025}, {S("NUMQUIET"), 12}, {S("IMPORTO"), qint64(15700)},
                                  {S("DENOMINAZIONETES"), S("BANCA DI PROVA")}});
    insert(S("CTRILEVREGOL021"), {{S("IDRILEVREGOL"), 62}, {S("ESER"), 2024}, {S("NUMQUIET"), 12}, {S("IMPORTO"), qint64(100)},
                                  {S("DENOMINAZIONETES"), S("ALTRA BANCA")}});
    TFormDlgQuietanze::SetDriver([&](TFormDlgQuietanze& d) {
        // Opened with id 61, the dialog has loaded that receipt before the driver runs.
        EXPECT_EQ(d.EdtNumQuiet->GetText(), S("12"));
        EXPECT_EQ(d.EdtImporto->text(), S("157,00"));
        // another year, the same number: that year's receipt
        d.EdtEser->SetText(S("2024"));
        d.CercaNumero();
        EXPECT_EQ(d.EdtIdRilevRegol->GetText(), S("62"));
        EXPECT_EQ(d.EdtDenominazioneTes->text(), S("ALTRA BANCA"));
        // a number the year lacks empties every field
        d.EdtNumQuiet->SetText(S("99"));
        d.CercaNumero();
        EXPECT_EQ(d.EdtNumQuiet->GetText(), QString());
        EXPECT_EQ(d.EdtIdRilevRegol->GetText(), QString());
        EXPECT_EQ(d.EdtImporto->text(), QString());
        d.BtnConferma->click();
    });
    QString id = S("61");
    // The id goes in and comes back through the same variable. Confirming with empty fields is
    // accepted: the result is 1 and the 61 has become an empty id.
    EXPECT_EQ(TFormDlgQuietanze::ShowForm(2025, id), 1);
    EXPECT_EQ(id, QString());

    TFormDlgQuietanze::SetDriver([&](TFormDlgQuietanze& d) {
        EXPECT_EQ(d.EdtNumQuiet->GetText(), QString());
        EXPECT_EQ(d.EdtEser->GetText(), S("2025"));
        d.EdtNumQuiet->SetText(S("12"));
        d.CercaNumero();
        d.BtnAnnulla->click();
    });
    id.clear();
    // The result 2 tells Annulla from Conferma, so a caller must look at it before using the id.
    EXPECT_EQ(TFormDlgQuietanze::ShowForm(2025, id), 2);
    EXPECT_EQ(id, S("61")) << "the id on screen, also after Annulla";
}

// One form is asked for four previews. A missing year and a filter without slips leave
// looker->shown as it was, so it goes 0, 1, 1, 2.
TEST_F(FrmTracciatiFrecciaTest, TheSummaryPrintShowsTheSlipsOfItsFilterOrSaysThereAreNone)
{
    const QString png = QDir::temp().filePath(S("riep-trac-freccia.png"));
    // A path in png makes the looker save a picture of the preview. It is emptied after the first
    // one, so the later previews do not write over it.
    looker->png = png;
    summary([&](TFormStampaRiepTracFreccia& f) {
        EXPECT_EQ(f.StatusBar->Panel(0)->text(), S("UTENTE : ADMIN"));
        f.EdtEser->SetText(QString());
        f.BtnAnteprima->click();
        EXPECT_EQ(boxTexts(), QStringList{S("Dati obbligatori non inseriti o errati")});
        EXPECT_EQ(looker->shown, 0);

        f.EdtEser->SetText(S("2025"));
        f.BtnAnteprima->click();
        EXPECT_EQ(boxTexts().join(S("|")).toStdString(), "");
        ASSERT_EQ(looker->shown, 1);
        looker->png.clear();
        // NON TROVATA stands where slip 3's invoice would be, and the total adds up the three
        // slips: 100,00 + 50,00 + 7,00.
        for (const char* part : {"Riepilogo Tracciati Freccia", "Tracciato n° 1/2025 - FRECCIA0320.TXT", "F1/2025", "F2/2025", "NON TROVATA",
                                 "Accertamento n° 5/2025", "Reversale n° 10/2025", "Totale tracciato € 157,00"})
            EXPECT_TRUE(looker->text.contains(S(part))) << part << "\n" << looker->text.toStdString();

        // nothing is booked before the details were looked at
        f.RbContab->setChecked(true);
        f.BtnAnteprima->click();
        EXPECT_EQ(boxTexts(), QStringList{S("Dati non trovati")});
        EXPECT_EQ(looker->shown, 1);

        f.RbIncongruenti->setChecked(true);
        f.BtnAnteprima->click();
        ASSERT_EQ(looker->shown, 2);
        // This filter keeps the slip without an invoice, so slip 3 is printed and slip 1 is not.
        EXPECT_TRUE(looker->text.contains(S("NON TROVATA")));
        EXPECT_FALSE(looker->text.contains(S("F1/2025")));
    });
    EXPECT_TRUE(QFile::exists(png));
    // the session's views of the print are dropped when it closes
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFOGGETTISESSIONE WHERE NOMEOGGETTO LIKE 'VWPRNFRECCIA%'")), S("0"));
}

} // namespace
