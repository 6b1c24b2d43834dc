// The payroll posting wizard (CONTPAGHE) and the link to the personnel schema (CREALINK), opened
// through the menu over the commitments of PayrollFixture.h: the colours of the movement nodes, the
// selection that never keeps posted or zero movements, the availability check that alone enables
// "Genera Mandati", the generated orders of page 2 and going back; the link's password kept in the
// secret store only.

#include "treasury/FrmContStip.h"
#include "budget/structure/FramCapArt.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/shell/SecretStore.h"
#include "database/treasury/tests/PayrollFixture.h"
#include "expenditure/FrmConfermaGen.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"
#include "movements/FrmDlgCodGest.h"
#include "movements/FrmLeggenda.h"
#include "testing/ScriptedResponder.h"
#include "testing/SqlRows.h"
#include "treasury/DMVwContabPaghe.h"
#include "treasury/FrmDlgMovContab.h"
#include "treasury/FrmDlgRicImpAcc.h"
#include "treasury/FrmLinkDromal.h"
#include "treasury/PayrollForms.h"
#include "values/Formats.h"
#include <QApplication>
#include <QGroupBox>

#include <QComboBox>
#include <QDirIterator>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVMemo.h"
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

using namespace corvan;
using namespace corvan::treasury;
using corvan::movements::TFormLeggenda;
using namespace corvan::db::testing;

namespace {

// Drives the payroll wizard, its movement dialogs and the link window through their real buttons,
// then checks the tables they write. The fixture prepares the session, the global objects and the
// form drivers; a test books payroll lines, opens the wizard by its menu command and acts inside a
// driver callback that runs while the form is open. Message boxes are answered and recorded by a
// scripted responder, which boxTexts() empties at each call. Drivers are static, so they must be
// taken off before the test's locals and fixture go away.
QString S(const char* s) { return QString::fromUtf8(s); }

// Global because a Qt message handler is a plain function and cannot capture a test's state. It
// grows only while Capture is installed, and the link test clears it first.
QStringList g_log;
void Capture(QtMsgType, const QMessageLogContext&, const QString& text) { g_log << text; }

class FrmContStipTest : public PayrollDb {
protected:
    // The base goes first because it makes the body whose connection, user and session code are
    // read here. The session is connected before the general data module receives it.
    void SetUp() override
    {
        PayrollDb::SetUp();
        session.setConnectionName(body->connectionName());
        session.setUserName(body->bodyUser());
        session.setConnected(true);
        proc = TCVStoredProc(body->connectionName(), body->bodyUser());
        SetSessionCode(body->sessionText());
        general = std::make_unique<movements::TDMGestGenerale>();
        general->SetSession(&session, &proc);
        main = std::make_unique<TDMMain>();
        // A fixed day in 2026, the year of the movements booked by the tests.
        main->WorkDate = S("20/03/2026");
        // The global is a plain pointer; `main` keeps the ownership.
        DMMain = main.get();
        RegisterPayrollForms(&expenditure::TFormConfermaGen::ShowForm);
        // An empty callback stands in for a user at the legend window. It is not the same as
        // passing {}, which TearDown uses to take the driver off.
        TFormLeggenda::SetDriver([](TFormLeggenda&) { });
        option("APPLPERSONALE", S("P"));
    }
    // Takes off the drivers first, as their callbacks may hold references to the ended test. The
    // global DMMain is set to null before its object is destroyed, so it never points at a deleted
    // one, and the base closes last.
    void TearDown() override
    {
        TFormContStip::SetDriver({});
        TFormLinkDromal::SetDriver({});
        TFormLeggenda::SetDriver({});
        forms::TAttributeDialog::SetDriver({});
        DMMain = nullptr;
        main.reset();
        general.reset();
        SetSessionCode(QString());
        PayrollDb::TearDown();
    }
    // The file's lines booked as the import books them.
    void booked(const QList<PayLine>& lines)
    {
        // Each line becomes a record of the payroll file and passes through staging and booking,
        // so commitments and chapters are resolved by the database and not set by the test.
        QStringList records;
        for (const PayLine& l : lines)
            records << PayRecord(l);
        stage(records);
        const db::CallResult r = book("N");
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
    // Opens the wizard as the menu does and runs `act` on it.
    void run(const std::function<void(TFormContStip&)>& act)
    {
        // Expectations inside `act` would be skipped unnoticed if the form did not open, hence
        // this flag. The callback refers to it and to `act`, so both have to outlive the dispatch.
        bool ran = false;
        TFormContStip::SetDriver([&](TFormContStip& f) {
            ran = true;
            act(f);
        });
        const DispatchResult r = CommandDispatcher::instance().Dispatch(S("CONTPAGHE"), S("Contabilizzazione Stipendi"), S("11111"), {});
        EXPECT_EQ(r.outcome, DispatchOutcome::Opened);
        EXPECT_TRUE(ran) << "the wizard was not shown";
    }
    // Finds a movement by the text in column 3, among the top-level items only. The first match
    // wins, so each test gives its movements distinct texts; null means that the movement is not
    // listed.
    static QTreeWidgetItem* node(QTreeWidget* tree, const QString& cause)
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(3) == cause)
                return tree->topLevelItem(i);
        return nullptr;
    }
    // Lists the texts in tree order, not in the order of selection. A row counts only when the
    // whole of it is selected.
    static QStringList selected(QTreeWidget* tree)
    {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->selectionModel()->isRowSelected(i, QModelIndex()))
                out << tree->topLevelItem(i)->text(3);
        return out;
    }
    // The texts must be in the tree, since the found node is used unchecked. A row set here can be
    // released at once by the wizard's own rule, so callers compare with selected() afterwards.
    static void choose(QTreeWidget* tree, const QStringList& causes)
    {
        tree->clearSelection();
        for (const QString& c : causes)
            node(tree, c)->setSelected(true);
    }
    // Returns the texts of the boxes shown since the last call and forgets them. Used in a failure
    // message it does not disturb the test, because gtest evaluates the streamed part only when
    // the check fails.
    QStringList boxTexts()
    {
        QStringList out;
        for (const MsgRequest& r : boxes.boxes())
            out << r.text;
        boxes.clear();
        return out;
    }

    // The payroll chapters stand under the unit, assignment and classification of a plan chapter of the
    // year, so that the chapter frame can fix them.
    void classifyChapters(const char* side = "S", int chapter = 9701)
    {
        // The side decides both the view of management codes and the classification column: CODCAT
        // for revenue, CODINT for expenditure.
        const bool revenue = QLatin1String(side) == QLatin1String("E");
        // one whose classification has management codes
        const QString model = value(S("SELECT MIN(c.IDCAPITOLO) FROM CFCAPITOLIPEG c WHERE c.ESER = 2026 AND c.APP = ? AND c.UEB IS NOT NULL "
                                      "AND c.CODCDR IS NOT NULL AND c.IDCAPITOLO NOT IN (9701, 9702) AND EXISTS (SELECT 1 FROM %1 g "
                                      "WHERE g.CODTIT = c.CODTIT AND g.%2 = c.%2 AND g.CODVOCE = c.CODVOCE)")
                                        .arg(revenue ? S("VWFRMCFCODGESTE") : S("VWFRMCFCODGESTS"), revenue ? S("CODCAT") : S("CODINT")),
                                    {S(side)});
        // MIN over no rows still gives one row holding a null, so a missing model chapter shows up
        // as this text.
        ASSERT_NE(model, S("<null>"));
        // Copies the five columns from the model to the payroll chapter one by one. Column names
        // cannot be bound as parameters and are put into the text; the two identifiers are bound.
        for (const char* column : {"UEB", "CODCDR", "CODTIT", revenue ? "CODCAT" : "CODINT", "CODVOCE"})
            db::SqlRunner(body->connection())
                .exec(S("UPDATE CFCAPITOLIPEG SET %1 = (SELECT m.%1 FROM CFCAPITOLIPEG m WHERE m.IDCAPITOLO = ?) WHERE IDCAPITOLO = ?").arg(S(column)),
                      {model.toLongLong(), chapter});
    }
    // The chapter as a clerk fixes it on the frame's page by chapter.
    static void chooseChapter(budget::TFramCapArt* f, int cap, int art = 1)
    {
        f->PCCapitolo->setCurrentIndex(1);
        // Repeats what typing and leaving the field would trigger. The chapter goes before the
        // article, and each is validated before the next one is filled.
        for (auto [edit, text] : {std::pair{f->EdtCapImp2, QString::number(cap)}, {f->EdtArtImp2, QString::number(art)}}) {
            edit->SetText(text);
            edit->Validate();
            emit edit->OnExit();
        }
        // Fills a combo only if it is still blank and has something to offer, so what the chapter
        // already fixed is kept.
        for (controls::TCVDBLookupCombo* c : {f->EdtUeb2, f->EdtCdrImp2, f->EdtRespImp2})
            if (c->count() > 0 && c->currentText().trimmed().isEmpty()) {
                // Setting the index from code does not emit activated, which Qt reserves for a
                // user's choice, so the signal is sent by hand on the next line.
                c->setCurrentIndex(0);
                emit c->activated(0);
            }
        // Lets queued events run before the caller reads the frame.
        QApplication::processEvents();
    }
    // The search window's rows as the grid shows them: the numbers of the commitments.
    static QStringList numbers(TFormDlgRicImpAcc& w)
    {
        QStringList out;
        TDataSet* d = w.CFMovimenti;
        // A window that has not opened its query counts as showing no rows.
        if (!d->active())
            return out;
        // Walking the rows leaves the cursor past the last one. A caller that then confirms a row
        // has to place the cursor again, as the search window test does with first().
        for (d->first(); !d->eof(); d->next())
            out << d->fieldByName(S("NUMMOV"))->asString();
        return out;
    }

    TCVOraSession session;
    TCVStoredProc proc;
    std::unique_ptr<movements::TDMGestGenerale> general;
    std::unique_ptr<TDMMain> main;
    corvan::testing::ScriptedResponder boxes;
};

TEST_F(FrmContStipTest, EachMovementIsDrawnInTheLegendsColourOfItsState)
{
    // The fourth and fifth values give chapter and article, the next two the year and number of a
    // commitment. So the third line names commitment 77, the fourth chapter 5555, neither of which
    // is found, and the fifth gives no beneficiary.
    booked({PayLine{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", 10000, "", "da contabilizzare"},
            PayLine{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", 10000, "", "contabilizzato"},
            PayLine{2026, 1, "S", 0, 0, 2026, 77, first, "Rossi", 10000, "", "impegno non trovato"},
            PayLine{2026, 1, "S", 5555, 1, 0, 0, first, "Rossi", 10000, "", "capitolo non trovato e contabilizzato"},
            PayLine{2026, 1, "S", 0, 0, 2026, 1, S(""), "", 10000, "", "senza beneficiario"},
            PayLine{2026, 1, "S", 9701, 1, 0, 0, S("999999998"), "Ignoto", 10000, "", "codice fuori anagrafe"}});
    // Posts two movements by setting the flag in the table, after booking, since only the drawing
    // is tested here.
    db::SqlRunner(body->connection())
        .exec(S("UPDATE CPDISPONIBMANDREV SET INDCONTABILIZZATO = 'S' WHERE DESELAB IN ('contabilizzato', 'capitolo non trovato e contabilizzato')"));
    // The missing chapter outweighs the posted flag: that movement takes the incongruous colour
    // and is not struck out, though the flag is set.
    const struct {
        const char* cause;
        QColor color;
        bool struck;
    } cases[] = {{"da contabilizzare", TFormLeggenda::ColorToPost(), false},
                 {"contabilizzato", TFormLeggenda::ColorPosted(), true},
                 {"impegno non trovato", TFormLeggenda::ColorIncongruous(), false},
                 {"capitolo non trovato e contabilizzato", TFormLeggenda::ColorIncongruous(), false},
                 {"senza beneficiario", TFormLeggenda::ColorIncongruous(), false},
                 // a code the payroll gives is a beneficiary even when the register lacks it
                 {"codice fuori anagrafe", TFormLeggenda::ColorToPost(), false}};
    run([&](TFormContStip& f) {
        // Option P, set by the fixture, is kind 2 for the form.
        EXPECT_EQ(f.Kind(), 2);
        EXPECT_TRUE(f.BtnAvanti->isEnabled()) << "a year is chosen at once";
        EXPECT_EQ(f.CBAnno->currentText(), S("2026"));
        f.BtnAvanti->click();
        EXPECT_TRUE(boxTexts().isEmpty()) << "kind P asks nothing";
        ASSERT_EQ(f.CurrentPage(), TFormContStip::PgSpesa);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.cause);
            QTreeWidgetItem* it = node(f.Spesa.Tree, S(c.cause));
            ASSERT_NE(it, nullptr);
            EXPECT_EQ(it->foreground(0).color(), c.color);
            EXPECT_EQ(it->font(0).strikeOut(), c.struck);
        }
        EXPECT_TRUE(f.BtnLeggenda->isEnabled());
        f.BtnLeggenda->click();
    });
}

TEST_F(FrmContStipTest, SelectAllLeavesOutPostedAndZeroMovementsAndTheyNeverStaySelected)
{
    // Only "uno" and "due" can be selected: of the others one is zero, one is -5,00 and one is
    // marked as posted just below.
    booked({PayLine{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", 10000, "", "uno"},
            PayLine{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", 0, "", "zero"},
            PayLine{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", -500, "", "negativo"},
            PayLine{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", 10000, "", "contabilizzato"},
            PayLine{2026, 1, "S", 0, 0, 2026, 1, second, "Bianchi", 20000, "", "due"}});
    db::SqlRunner(body->connection()).exec(S("UPDATE CPDISPONIBMANDREV SET INDCONTABILIZZATO = 'S' WHERE DESELAB = 'contabilizzato'"));
    run([&](TFormContStip& f) {
        f.BtnAvanti->click();
        QTreeWidget* tree = f.Spesa.Tree;
        // The button works as a switch: the first click selects what can be selected, the second
        // releases it.
        f.Spesa.BtnSelTutti->click();
        EXPECT_EQ(selected(tree), (QStringList{S("uno"), S("due")}));
        f.Spesa.BtnSelTutti->click();
        EXPECT_TRUE(selected(tree).isEmpty()) << "released, nothing is selected";
        // picked one by one, a posted or zero movement drops out at once
        for (const char* cause : {"zero", "negativo", "contabilizzato", "due"})
            node(tree, S(cause))->setSelected(true);
        // All four rows were set in turn, yet only the positive movement that is not posted
        // remains.
        EXPECT_EQ(selected(tree), QStringList{S("due")});
        // excluding the posted ones hides them
        f.Spesa.BtnEscludiContab->click();
        EXPECT_EQ(node(tree, S("contabilizzato")), nullptr);
        // Five were booked and only the posted one is hidden; the zero and negative ones stay
        // visible though they cannot be selected.
        EXPECT_EQ(tree->topLevelItemCount(), 4);
    });
}

TEST_F(FrmContStipTest, OnlyACheckWithEveryMovementAvailableEnablesTheGenerationAndGoingBackClearsIt)
{
    // commitment 101 has 1000,00 and 500,00 to liquidate: 1200,00 fits no detail
    booked({PayLine{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", 60000, "20260301", "primo"},
            PayLine{2026, 1, "S", 0, 0, 2026, 1, second, "Bianchi", 30000, "20260302", "secondo"},
            PayLine{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", 120000, "20260303", "troppo"}});
    // Answers 1 for every dialog of this family. The cast gives null for any other than the
    // confirmation, so only that one receives the subject text, which is expected again on the
    // page of generated orders.
    forms::TAttributeDialog::SetDriver([](forms::TAttributeDialog& d) {
        if (auto* c = qobject_cast<expenditure::TFormConfermaGen*>(&d))
            c->EdtOggetto->SetMLText(S("Stipendi di marzo"));
        return 1;
    });
    run([&](TFormContStip& f) {
        f.BtnAvanti->click();
        ASSERT_EQ(f.CurrentPage(), TFormContStip::PgSpesa);
        QTreeWidget* tree = f.Spesa.Tree;
        EXPECT_FALSE(f.BtnGeneraMandati->isEnabled());
        // With nothing selected the check stops at its message.
        f.BtnControlloDisp->click();
        EXPECT_EQ(boxTexts(), QStringList{S("Bisogna selezionare i movimenti dai quali generare i mandati.")});
        f.Spesa.BtnSelTutti->click();
        f.BtnControlloDisp->click();
        // All three were checked and 1200,00 found no room. One failure keeps the whole generation
        // closed, although the other two movements are listed as available.
        EXPECT_FALSE(f.AvailabilityConfirmed());
        EXPECT_FALSE(f.BtnGeneraMandati->isEnabled()) << "one movement lacks availability";
        EXPECT_EQ(f.GridConDisp->rowCount(), 2);
        EXPECT_EQ(f.GridSenzaDisp->rowCount(), 1);
        EXPECT_EQ(f.GridSenzaDisp->item(0, 4)->text(), S("DIS"));
        // The total counts only the available movements: 600,00 plus 300,00 makes 900,00.
        EXPECT_EQ(f.LblTotConDisp->text(), FormatCurrency(Amount::fromCents(90000)));
        EXPECT_TRUE(tree->isEnabled());

        // Without "troppo" the same check passes. From here the list is locked, so what gets
        // generated is what was checked.
        choose(tree, {S("primo"), S("secondo")});
        f.BtnControlloDisp->click();
        ASSERT_TRUE(f.AvailabilityConfirmed());
        EXPECT_TRUE(f.BtnGeneraMandati->isEnabled());
        EXPECT_FALSE(tree->isEnabled()) << "the checked list is frozen";
        EXPECT_FALSE(f.BtnControlloDisp->isEnabled());
        EXPECT_FALSE(f.Spesa.BtnInserimento->isEnabled());
        EXPECT_EQ(selected(tree), (QStringList{S("primo"), S("secondo")}));
        // Generation goes through the confirmation dialog, answered by the driver set above.
        f.BtnGeneraMandati->click();
        ASSERT_EQ(f.CurrentPage(), TFormContStip::PgGenerati) << boxTexts().join(S(" | ")).toStdString();
        EXPECT_EQ(f.TreeGenerati->topLevelItemCount(), 2);
        EXPECT_TRUE(f.TreeGenerati->topLevelItem(0)->text(0).startsWith(S("N° "))) << f.TreeGenerati->topLevelItem(0)->text(0).toStdString();
        EXPECT_TRUE(f.BtnFine->isEnabled());
        EXPECT_FALSE(f.BtnAnnulla->isEnabled());
        EXPECT_EQ(f.LblOrdOggetto->text(), S("Stipendi di marzo"));
        // Counts the whole table, so the two orders must be the only ones in the body.
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFMANDATI")), S("2"));

        // Going back drops the confirmation and the selection. A new generation needs a new check.
        f.BtnIndietro->click();
        ASSERT_EQ(f.CurrentPage(), TFormContStip::PgSpesa);
        EXPECT_FALSE(f.AvailabilityConfirmed());
        EXPECT_TRUE(tree->isEnabled()) << "the list can be changed again";
        EXPECT_FALSE(f.BtnGeneraMandati->isEnabled());
        EXPECT_TRUE(selected(tree).isEmpty());
        // The orders stay in place after going back, so the movement is now drawn as posted.
        EXPECT_EQ(node(tree, S("primo"))->foreground(0).color(), TFormLeggenda::ColorPosted());
        f.BtnIndietro->click();
        EXPECT_EQ(f.CurrentPage(), TFormContStip::PgStart);
    });
    // going back to the start gave the side back
    EXPECT_EQ(lock("S", rossi).result, 1);
}

TEST_F(FrmContStipTest, WithoutASourceOrWithoutMovementsTheWizardGoesNowhere)
{
    option("APPLPERSONALE", QString());
    bool shown = false;
    // run() is not used here, because it fails when the form does not open. The callback refers to
    // the local flag and is replaced by the run() below.
    TFormContStip::SetDriver([&](TFormContStip&) { shown = true; });
    CommandDispatcher::instance().Dispatch(S("CONTPAGHE"), S("Contabilizzazione Stipendi"), S("11111"), {});
    EXPECT_FALSE(shown);
    EXPECT_EQ(boxTexts(), QStringList{S("Nessuna sorgente del personale è configurata (opzione APPLPERSONALE).")});

    option("APPLPERSONALE", S("P"));
    run([&](TFormContStip& f) {
        EXPECT_FALSE(f.BtnAvanti->isEnabled()) << "no year to post";
        // Called directly because a click on a disabled button does nothing in Qt; this shows that
        // the method itself also refuses to move on.
        f.Avanti();
        EXPECT_EQ(f.CurrentPage(), TFormContStip::PgStart);
        EXPECT_TRUE(boxTexts().isEmpty());
    });
}

TEST_F(FrmContStipTest, RevenueMovementsAreGeneratedIntoCollectionOrders)
{
    // A revenue line on assessment 901, whose identifier in the tables is 301, as the last check
    // of this test expects.
    booked({PayLine{2026, 1, "E", 0, 0, 2026, 901, first, "Rossi", 2500, "", "ritenuta"}});
    forms::TAttributeDialog::SetDriver([](forms::TAttributeDialog&) { return 1; });
    run([&](TFormContStip& f) {
        // The side has to be chosen on the start page, before going on, since it decides which
        // page of movements opens.
        f.RbEntrata->setChecked(true);
        f.BtnAvanti->click();
        ASSERT_EQ(f.CurrentPage(), TFormContStip::PgEntrata);
        // Revenue is generated straight from the selection, with no availability check in between;
        // only an empty selection stops it.
        f.BtnGeneraReversali->click();
        EXPECT_EQ(boxTexts(), QStringList{S("Bisogna selezionare i movimenti dai quali generare le reversali.")});
        f.Entrata.BtnSelTutti->click();
        f.BtnGeneraReversali->click();
        ASSERT_EQ(f.CurrentPage(), TFormContStip::PgGenerati) << boxTexts().join(S(" | ")).toStdString();
        EXPECT_EQ(f.TreeGenerati->topLevelItemCount(), 1);
    });
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFREVERSALI WHERE IDACC = 301")), S("1"));
}

// Every text of every table of the body's schema, for the search of a secret.
QStringList AllTexts(QSqlDatabase db, bool postgres)
{
    // The names are gathered first and the tables read afterwards, each with a query of its own.
    QStringList tables;
    QSqlQuery q(db);
    // PostgreSQL lists the base tables of the current schema; the other branch asks SQLite's own
    // catalogue.
    q.exec(postgres ? S("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'")
                    : S("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (q.next())
        tables << q.value(0).toString();
    QStringList out;
    for (const QString& t : tables) {
        QSqlQuery rows(db);
        // A table name cannot be bound as a parameter, so it goes into the text; it comes from the
        // catalogue read above.
        rows.exec(S("SELECT * FROM %1").arg(t));
        while (rows.next())
            for (int i = 0; i < rows.record().count(); ++i)
                out << rows.value(i).toString();
    }
    return out;
}

TEST_F(FrmContStipTest, TheLinkKeepsItsPasswordInTheSecretStoreOnly)
{
    QTemporaryDir keys;
    // The key file is placed in the test's own folder, so the search at the end can read whatever
    // is written there. The last line of the test sets the path back to empty.
    shell::SetSecretKeyFile(keys.filePath(S("secret.key")));
    const QString password = S("Pw-Segreta-8141");
    const auto open = [&](const std::function<void(TFormLinkDromal&)>& act) {
        TFormLinkDromal::SetDriver(act);
        const DispatchResult r = CommandDispatcher::instance().Dispatch(S("CREALINK"), S("Collegamenti"), S("11111"), {});
        EXPECT_EQ(r.outcome, DispatchOutcome::Opened);
    };
    // no personnel product: the window says so and runs nothing
    option("APPLPERSONALE", QString());
    open([&](TFormLinkDromal& f) {
        EXPECT_FALSE(f.LblSorgente->isHidden());
        EXPECT_EQ(f.LblSorgente->text(), S("Nessuna sorgente del personale è configurata (opzione APPLPERSONALE)."));
        EXPECT_FALSE(f.BtnEsegui->isEnabled());
    });

    option("APPLPERSONALE", S("E"));
    // A personnel schema without rows; its name serves as the user of the link.
    const QString schema = sibling({});
    g_log.clear();
    // From here to the matching call below, Qt's messages go to g_log, so the whole run of the
    // window is covered by the later search.
    const QtMessageHandler previous = qInstallMessageHandler(Capture);
    open([&](TFormLinkDromal& f) {
        EXPECT_EQ(f.NomeLink(), S("DBDROMAL"));
        EXPECT_EQ(f.EdtPassword->echoMode(), QLineEdit::Password);
        f.EdtServizio->setText(S("PERSONALE"));
        // The blanks around the name are deliberate: the option read back below must hold it
        // without them.
        f.EdtUtente->setText(S(" ") + schema + S(" "));
        f.BtnEsegui->click();
        // Service and user are filled, so the missing password alone causes this refusal.
        EXPECT_EQ(boxTexts(), QStringList{S("I campi obbligatori non avvalorati")});
        f.EdtPassword->setText(password);
        f.BtnEsegui->click();
        EXPECT_EQ(boxTexts(), QStringList{S("Il collegamento è stato creato correttamente")});
        // a second run asks before replacing; No keeps the password kept
        f.EdtPassword->setText(S("altra"));
        // The answer is queued before the click, because the box asks for it while the click is
        // still running.
        boxes.push(ResultNo);
        f.BtnEsegui->click();
        EXPECT_EQ(boxTexts(), QStringList{S("Il collegamento è già presente. \n\rSicuri di volerlo sostituire?")});
    });
    qInstallMessageHandler(previous);
    // Still the first password: the one typed before answering No was not stored.
    EXPECT_EQ(shell::LoadSecret(TFormLinkDromal::SecretName(S("DBDROMAL"))), password);
    EXPECT_EQ(value(S("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'SCHEMADROMAL'")), schema);
    EXPECT_EQ(value(S("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'SERVIZIODROMAL'")), S("PERSONALE"));
    // Run after the window has closed, so everything the link wrote is included.
    for (const QString& t : AllTexts(body->connection(), postgres()))
        EXPECT_FALSE(t.contains(password)) << "a table holds the password: " << t.toStdString();
    for (const QString& line : g_log)
        EXPECT_FALSE(line.contains(password)) << line.toStdString();
    // Goes through the files directly in the key folder and looks for the password in its UTF-8
    // bytes.
    QDirIterator files(keys.path(), QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(password.toUtf8())) << file.fileName().toStdString();
    }
    shell::SetSecretKeyFile(QString());
}

} // namespace

namespace {

TEST_F(FrmContStipTest, AMovementIsInsertedCorrectedAndGivenAnActThroughTheDialogs)
{
    classifyChapters();
    booked({PayLine{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", 10000, "", "esistente"}});
    const qint64 act = cents(S("SELECT MIN(IDATTO) FROM CFATTI WHERE IDATTO >= 7001"));
    run([&](TFormContStip& f) {
        f.BtnAvanti->click();
        ASSERT_EQ(f.CurrentPage(), TFormContStip::PgSpesa);
        // a movement on a chapter alone: zero is refused and the dialog stays, then it goes in
        int tries = 0;
        // The driver plays the user and returns the dialog's result. Conferma is called twice:
        // first with the amount still missing, which must be refused with the dialog left open,
        // then with -25,00.
        TFormDlgMovContab::SetDriver([&](TFormDlgMovContab& d) {
            EXPECT_TRUE(d.RbCap->isChecked()) << "a new movement starts on a chapter";
            chooseChapter(d.FramCapArt, 9701);
            d.EdtCredDeb->SetText(second);
            d.MemoCausale->setPlainText(S("nuovo"));
            ++tries;
            EXPECT_FALSE(d.Conferma());
            EXPECT_EQ(boxTexts(), QStringList{S("Dati errati o incompleti")});
            d.EdtImporto->SetAmount(Amount::fromCents(-2500));
            ++tries;
            // The result follows Conferma, so a refused movement closes the dialog as cancelled
            // and writes nothing.
            return d.Conferma() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        f.Spesa.BtnInserimento->click();
        EXPECT_EQ(tries, 2);
        ASSERT_NE(node(f.Spesa.Tree, S("nuovo")), nullptr) << boxTexts().join(S(" | ")).toStdString();
        EXPECT_EQ(column("IDCAPITOLO", "nuovo"), S("9701"));
        EXPECT_EQ(column("IMPMANREV", "nuovo"), S("-2500")) << "a negative amount is accepted";
        EXPECT_EQ(column("IDACCIMP", "nuovo"), S("<null>"));
        EXPECT_EQ(column("QTAGRUPPOCONT", "nuovo"), S("1"));
        // corrected: moved onto commitment 2/2026
        f.Spesa.Tree->setCurrentItem(node(f.Spesa.Tree, S("nuovo")), 0, QItemSelectionModel::NoUpdate);
        TFormDlgMovContab::SetDriver([&](TFormDlgMovContab& d) {
            EXPECT_EQ(d.FramCapArt->IdCapitolo->GetText(), S("9701"));
            // A click, not setChecked, so that handlers of the clicked signal run too.
            d.RbImpAcc->click();
            d.CBAnno->setCurrentText(S("2026"));
            // Set while the movement dialog is open, because the search window opens from inside
            // it when the link is clicked. It is taken off straight after, so that it serves this
            // one search.
            TFormDlgRicImpAcc::SetDriver([](TFormDlgRicImpAcc& w) {
                w.EdtNumero->SetText(S("2"));
                return int(QDialog::Accepted);
            });
            d.LKImpAcc->click();
            TFormDlgRicImpAcc::SetDriver({});
            return d.Conferma() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        // The correction works on the current row, not on the selected ones. That is why the row
        // was made current with NoUpdate: a negative movement could not be selected.
        f.Spesa.BtnModifica->click();
        EXPECT_EQ(column("IDACCIMP", "nuovo"), S("102")) << boxTexts().join(S(" | ")).toStdString();
        // the act and the due date of the selected movements
        TFormDlgAttoContStip::SetDriver([&](TFormDlgAttoContStip& d) {
            d.EdtIdAttoEsec->setText(QString::number(act));
            d.EdtDtaScad->setText(S("30/04/2026"));
            return int(QDialog::Accepted);
        });
        // Nothing is selected at this point, so the button only shows its message and the driver's
        // values are not applied yet.
        f.Spesa.BtnModAtto->click();
        EXPECT_EQ(boxTexts(), QStringList{S("Bisogna selezionare i movimenti a cui modificare l'Atto")});
        choose(f.Spesa.Tree, {S("nuovo"), S("esistente")});
        EXPECT_EQ(selected(f.Spesa.Tree), QStringList{S("esistente")}) << "a negative movement is never selected";
        f.Spesa.BtnModAtto->click();
        // The negative movement fell out of the selection, so the act goes to "esistente" alone.
        EXPECT_EQ(column("IDATTO", "nuovo"), S("<null>"));
        EXPECT_EQ(column("IDATTO", "esistente"), QString::number(act));
        EXPECT_EQ(column("DTASCADENZA", "esistente"), S("2026-04-30"));
        // deleted after the question
        f.Spesa.Tree->setCurrentItem(node(f.Spesa.Tree, S("nuovo")), 0, QItemSelectionModel::NoUpdate);
        // Queued first, as deleting asks for confirmation.
        boxes.push(ResultYes);
        f.Spesa.BtnCancella->click();
        EXPECT_EQ(node(f.Spesa.Tree, S("nuovo")), nullptr);
    });
    // The fixture's TearDown does not take these two off, so the test does it itself.
    TFormDlgMovContab::SetDriver({});
    TFormDlgAttoContStip::SetDriver({});
}

} // namespace

namespace {

// The movement dialog as the wizard opens it from page 1: "Inserimento", or "Modifica" on the movement
// whose causale is `cause`; `act` drives it and returns whether "Conferma" went through.
class MovementDialogTest : public FrmContStipTest {
protected:
    void SetUp() override
    {
        FrmContStipTest::SetUp();
        // Has to precede the query for `code`, which joins chapter 9701 to the management codes by
        // the classification copied here.
        classifyChapters();
        centre = value(S("SELECT MIN(CODCDC) FROM CFCENTRIDICOSTORICAVO"));
        allCentres = value(S("SELECT COUNT(*) FROM CFCENTRIDICOSTORICAVO")).toInt();
        code = value(S("SELECT MIN(g.CODGEST) FROM VWFRMCFCODGESTS g JOIN CFCAPITOLIPEG c ON c.CODTIT = g.CODTIT AND c.CODINT = g.CODINT "
                       "AND c.CODVOCE = g.CODVOCE WHERE c.IDCAPITOLO = 9701"));
    }
    // The drivers of the two dialogs go first, then the base takes off the rest and closes the
    // body.
    void TearDown() override
    {
        TFormDlgMovContab::SetDriver({});
        TFormDlgRicImpAcc::SetDriver({});
        FrmContStipTest::TearDown();
    }
    // Without `cause` the dialog opens for a new movement, otherwise for the one named. `side`
    // chooses the page: S for expenditure, E for revenue.
    void open(const char* cause, const std::function<bool(TFormDlgMovContab&)>& act, const char* side = "S")
    {
        bool ran = false;
        const bool revenue = QLatin1String(side) == QLatin1String("E");
        run([&](TFormContStip& f) {
            (revenue ? f.RbEntrata : f.RbSpesa)->setChecked(true);
            f.BtnAvanti->click();
            ASSERT_EQ(f.CurrentPage(), revenue ? TFormContStip::PgEntrata : TFormContStip::PgSpesa);
            TPaginaMovimenti& page = f.PageOf(S(side));
            // The bool from `act` becomes the dialog's result, so a refused Conferma ends as a
            // cancelled dialog. The flag set here catches a dialog that was never opened.
            TFormDlgMovContab::SetDriver([&](TFormDlgMovContab& d) {
                ran = true;
                return act(d) ? int(QDialog::Accepted) : int(QDialog::Rejected);
            });
            if (cause) {
                page.Tree->setCurrentItem(node(page.Tree, S(cause)), 0, QItemSelectionModel::NoUpdate);
                page.BtnModifica->click();
            } else {
                page.BtnInserimento->click();
            }
        });
        EXPECT_TRUE(ran) << "the dialog was not opened";
    }
    // The commitment of `number` on chapter 9701, chosen in the search window.
    static void chooseCommitment(TFormDlgMovContab& d, const char* number)
    {
        // The number is captured by value. The chapter filter keeps out commitments of other
        // chapters that the body may hold under the same number.
        TFormDlgRicImpAcc::SetDriver([number](TFormDlgRicImpAcc& w) {
            w.EdtCap->SetText(S("9701"));
            w.EdtNumero->SetText(S(number));
            return int(QDialog::Accepted);
        });
        d.LKImpAcc->click();
        TFormDlgRicImpAcc::SetDriver({});
    }
    // Writes straight to the stored chapter, so it has to run before the wizard opens and reads
    // it. Only the value is bound; the column name goes into the text.
    void setChapter(const char* column, const QString& v)
    {
        db::SqlRunner(body->connection()).exec(S("UPDATE CFCAPITOLIPEG SET %1 = ? WHERE IDCAPITOLO = 9701").arg(S(column)), {v});
    }
    db::CallResult call(const char* package, const char* function, const QStringList& args)
    {
        return db::ExecuteCall(body->connection(), body->bodyUser(), S(package), S(function), args);
    }
    // Splits the stored chapter over `centres` as its form does: lock, the session's copy of the
    // split, a share for each centre, and the chapter's save with its own values.
    void split(const QString& id, const QStringList& centres)
    {
        const QString ses = body->sessionText();
        // The lock is asked for with the stamp read just before it, and must succeed before the
        // split is copied for the session.
        const QString stamp = value(S("SELECT TMSLOCK FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ") + id);
        db::CallResult r = call("PkContPeg", "fnCFCapitoliPEGRLkDph", { id, ses, stamp, S("?") });
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        ASSERT_EQ(call("PkContPEG", "fnCFPEGPerCDCTmpCopy", { id, ses }).result, 1);
        for (const QString& centre : centres) {
            r = call("PkContCap", "fnCfPegPerCdcTmpIns", { id, centre, S("100,00"), ses });
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        }
        // The order matters: the values read in this order become the arguments of the save by
        // position. The CASE entry passes on whether UEB118 is filled, as S or N.
        const QStringList columns { S("IDCAPITOLO"), S("ESER"), S("CODCDR"), S("APP"), S("UEB"), S("CODVOCE"),
            S("CODGEST"), S("CAP"), S("ART"), S("FLDELREG"), S("FLFONDICOM"), S("PROPOSTA"), S("STANZINI"),
            S("NOTE"), S("MEMO"), S("FLRILIVA"), S("UEB118"), S("IMPCASSA"), S("FLCOPFPLUR"),
            S("FLENTRNORICOR"), S("CASE WHEN UEB118 IS NULL THEN 'N' ELSE 'S' END"), S("IDDESPFIN"),
            S("IDCOFOG") };
        const auto row
            = db::SqlRunner(body->connection())
                  .firstRow(S("SELECT %1 FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?").arg(columns.join(S(", "))),
                      { id.toLongLong() });
        ASSERT_TRUE(row.has_value());
        QStringList args;
        for (qsizetype i = 0; i < row->size(); ++i) {
            const QVariant& v = row->at(i);
            // the amounts as the form sends them
            const bool amount = columns.at(i) == QLatin1String("PROPOSTA")
                || columns.at(i) == QLatin1String("STANZINI") || columns.at(i) == QLatin1String("IMPCASSA");
            // A null becomes an empty text. The three amounts are stored in cents and are turned
            // into the text form of an amount; the rest goes as it was read.
            args << (v.isNull() ? QString()
                    : amount    ? Amount::fromCents(v.toLongLong()).toWireText()
                                : v.toString());
        }
        // The stamp is read again here, after the lock, and not reused from the start.
        args << ses << value(S("SELECT TMSLOCK FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ") + id);
        r = call("PKContPeg", "FnCfCapitoliPegPredUpd", args);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }

    // Both come from MIN, so they hold the text "<null>" if the body has no such row; the tests
    // that need them assert this first.
    QString centre, code;
    int allCentres = 0;
};

TEST_F(MovementDialogTest, AMovementOnACommitmentIsChosenInTheSearchWindowAndTakesItsChapter)
{
    booked({PayLine{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", 10000, "", "esistente"}});
    open(nullptr, [&](TFormDlgMovContab& d) {
        d.RbImpAcc->click();
        EXPECT_FALSE(d.FramCapArt->isEnabled()) << "on a commitment the chapter is the commitment's";
        d.CBAnno->setCurrentText(S("2026"));
        // cancelled: nothing chosen
        TFormDlgRicImpAcc::SetDriver([](TFormDlgRicImpAcc&) { return int(QDialog::Rejected); });
        // Rejecting must leave the identifier empty, so that the choice below starts from nothing.
        d.LKImpAcc->click();
        EXPECT_TRUE(d.EdtIdImpAcc->GetText().isEmpty());
        TFormDlgRicImpAcc::SetDriver([&](TFormDlgRicImpAcc& w) {
            EXPECT_EQ(w.windowTitle(), S("Seleziona Impegno"));
            EXPECT_EQ(w.GbRicerca->title(), S(" Ricerca Impegni"));
            // The year comes from the movement dialog and cannot be changed in the search window.
            EXPECT_FALSE(w.EdtEser->isEnabled());
            EXPECT_EQ(w.EdtEser->GetText(), S("2026"));
            w.EdtCap->SetText(S("9701"));
            EXPECT_EQ(numbers(w), (QStringList{S("1"), S("2")}));
            // what does not read as a number never reaches the query
            w.EdtNumero->setText(S("1 OR 1=1"));
            // The filter is ignored, so both rows stay. Read as the number 1 it would leave one
            // row.
            EXPECT_EQ(numbers(w), (QStringList{S("1"), S("2")}));
            w.EdtNumero->SetText(S("2"));
            EXPECT_EQ(numbers(w), QStringList{S("2")});
            w.EdtArt->SetText(S("9"));
            // The filters add up: commitment 2 exists, but not under article 9 of this chapter.
            EXPECT_TRUE(numbers(w).isEmpty());
            w.BtnNuovaRicerca->click();
            EXPECT_TRUE(w.EdtNumero->GetText().isEmpty() && w.EdtCap->GetText().isEmpty() && w.EdtArt->GetText().isEmpty());
            EXPECT_EQ(numbers(w), (QStringList{S("1"), S("2")})) << "a new search shows the whole year";
            w.EdtCap->SetText(S("9701"));
            w.EdtNumero->SetText(S("1"));
            // a double click confirms the row under it
            emit w.DBGrid->doubleClicked(w.DBGrid->model()->index(0, 0));
            // The double click has already set the window's result, so it is passed on and not
            // forced to Accepted.
            return w.result();
        });
        d.LKImpAcc->click();
        // The field holds the identifier and the label the number: commitment 1 of 2026 has
        // identifier 101. Its amount and chapter follow from the choice.
        EXPECT_EQ(d.EdtIdImpAcc->GetText(), S("101"));
        EXPECT_EQ(d.LblNumImpAcc->text(), S("1"));
        EXPECT_EQ(d.LblImportoImpAcc->text(), FormatCurrency(Amount::fromCents(cents(S("SELECT IMPINI FROM VWFRMCFIMP WHERE IDIMP = 101")))));
        EXPECT_EQ(d.FramCapArt->IdCapitolo->GetText(), S("9701"));
        d.EdtCredDeb->SetText(first);
        EXPECT_EQ(d.EdtDenominazione->LookupValue(), first) << "the name follows the code";
        d.EdtImporto->SetAmount(Amount::fromCents(12345));
        d.MemoCausale->setPlainText(S("da impegno"));
        return d.Conferma();
    });
    EXPECT_EQ(column("IDACCIMP", "da impegno"), S("101")) << boxTexts().join(S(" | ")).toStdString();
    EXPECT_EQ(column("NUMACCIMP", "da impegno"), S("1"));
    EXPECT_EQ(column("ESERACCIMP", "da impegno"), S("2026"));
    EXPECT_EQ(column("IDCAPITOLO", "da impegno"), S("9701"));
    EXPECT_EQ(column("IDDEBBEN", "da impegno"), first);
    EXPECT_EQ(column("IMPMANREV", "da impegno"), S("12345"));
}

TEST_F(MovementDialogTest, TheSearchWindowListsTheCommitmentsOrTheAssessmentsOfTheYearGiven)
{
    // Built on the fixture's session and kept for the whole test, since ShowForm is called
    // directly here and neither the wizard nor the movement dialog is opened.
    TDMVwContabPaghe lookups(&session);
    const struct {
        const char* kind;
        const char* caption;
        const char* box;
        const char* chapter; // the fixture's movements among those of the prepared body
        QStringList numbers;
        const char* id;
    } cases[] = {
        {"I", "Seleziona Impegno", " Ricerca Impegni", "9701", {S("1"), S("2")}, "101"},
        {"A", "Seleziona Accertamento", "Ricerca Accertamenti", "9702", {S("901")}, "301"},
    };
    for (const auto& c : cases) {
        TFormDlgRicImpAcc::SetDriver([&](TFormDlgRicImpAcc& w) {
            EXPECT_EQ(w.windowTitle(), S(c.caption));
            EXPECT_EQ(w.GbRicerca->title(), S(c.box));
            w.EdtCap->SetText(S(c.chapter));
            EXPECT_EQ(numbers(w), c.numbers) << c.kind;
            // numbers() has left the cursor at the end. The first row is the one confirmed: number
            // 1 with identifier 101, or number 901 with identifier 301.
            w.CFMovimenti->first();
            w.BtnConferma->click();
            return w.result();
        });
        // Holds a text that no query returns, so it shows whether ShowForm wrote to it.
        QString id = S("unchanged");
        EXPECT_EQ(TFormDlgRicImpAcc::ShowForm(S(c.kind), S("2026"), id), int(QDialog::Accepted)) << c.kind;
        EXPECT_EQ(id, S(c.id)) << c.kind;
        // another year holds none of them: nothing to confirm, and the value stays
        TFormDlgRicImpAcc::SetDriver([](TFormDlgRicImpAcc& w) {
            EXPECT_TRUE(numbers(w).isEmpty());
            w.BtnConferma->click();
            // Accepted is passed on if the button ever sets it, so a confirmation without a row
            // would fail the check below. Any other result counts as cancelled.
            return w.result() == int(QDialog::Accepted) ? w.result() : int(QDialog::Rejected);
        });
        id = S("unchanged");
        EXPECT_EQ(TFormDlgRicImpAcc::ShowForm(S(c.kind), S("2019"), id), int(QDialog::Rejected)) << c.kind;
        EXPECT_EQ(id, S("unchanged"));
    }
}

TEST_F(MovementDialogTest, ARevenueMovementGoesOnAnAssessmentChosenInTheSearchWindow)
{
    // The fixture classified only the expenditure chapter; the revenue chapter 9702 is prepared
    // here in the same way, with CODCAT.
    classifyChapters("E", 9702);
    // An active debtor that no other code replaces; the flag may be D or E.
    const QString debtor = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB IN ('D', 'E') AND INDATTIVO = 'S' "
                                   "AND CODSOSTITUZIONE IS NULL"));
    ASSERT_FALSE(debtor.isEmpty());
    booked({PayLine{2026, 1, "E", 0, 0, 2026, 901, first, "Rossi", 2500, "", "ritenuta"}});
    open(
        nullptr,
        [&](TFormDlgMovContab& d) {
            EXPECT_EQ(d.windowTitle(), S("Movimento di Entrata"));
            EXPECT_EQ(d.RbImpAcc->text(), S("Movimentazione da accertamento"));
            EXPECT_TRUE(d.LKImpAcc->text().contains(S("Accertamento"))) << d.LKImpAcc->text().toStdString();
            d.RbImpAcc->click();
            d.CBAnno->setCurrentText(S("2026"));
            TFormDlgRicImpAcc::SetDriver([](TFormDlgRicImpAcc& w) {
                EXPECT_EQ(w.windowTitle(), S("Seleziona Accertamento"));
                w.EdtCap->SetText(S("9702"));
                w.EdtNumero->SetText(S("901"));
                return int(QDialog::Accepted);
            });
            d.LKImpAcc->click();
            EXPECT_EQ(d.EdtIdImpAcc->GetText(), S("301"));
            EXPECT_EQ(d.FramCapArt->IdCapitolo->GetText(), S("9702"));
            d.EdtCredDeb->SetText(debtor);
            EXPECT_EQ(d.EdtDenominazione->LookupValue(), debtor);
            d.EdtImporto->SetAmount(Amount::fromCents(900));
            d.MemoCausale->setPlainText(S("su accertamento"));
            return d.Conferma();
        },
        "E");
    EXPECT_EQ(column("IDACCIMP", "su accertamento"), S("301")) << boxTexts().join(S(" | ")).toStdString();
    EXPECT_EQ(column("CODPARTE", "su accertamento"), S("E"));
    EXPECT_EQ(column("IDCAPITOLO", "su accertamento"), S("9702"));
    EXPECT_EQ(column("IDDEBBEN", "su accertamento"), debtor);
}

TEST_F(MovementDialogTest, AMovementOnAChapterCarriesTheYearOfItsChapterOnlyForTheGroupedSources)
{
    // kind P: the payroll file's lines; kind A: the personnel schema's pay table, imported on opening
    booked({PayLine{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", 10000, "", "esistente"}});
    // One row of the personnel schema's pay table, on commitment 1 of 2026. It gives kind A
    // something to import, and the option below tells where the schema is.
    const QString schema = sibling({QVariantList{S("m1"), 2026, 1, S("000001"), S("S"), QVariant(), QVariant(), 2026, 1, first, S("Rossi"),
                                                 QVariant(), 10000, S("2026-03-27"), QVariant(), S("dal personale")}});
    option("SCHEMAAMBREL", schema);
    // The same movement is entered under both kinds and only the year stored with it differs: 2026
    // for P, null for A. No commitment is stored in either case.
    const struct {
        const char* kind;
        const char* cause;
        const char* year;
    } cases[] = {{"P", "capitolo P", "2026"}, {"A", "capitolo A", "<null>"}};
    for (const auto& c : cases) {
        option("APPLPERSONALE", S(c.kind));
        if (QLatin1String(c.kind) == QLatin1String("A"))
            boxes.push(ResultYes);
        // For kind A the Yes queued above answers the question asked on the way to the movements.
        open(nullptr, [&](TFormDlgMovContab& d) {
            chooseChapter(d.FramCapArt, 9701);
            d.EdtCredDeb->SetText(second);
            d.EdtImporto->SetAmount(Amount::fromCents(4200));
            d.MemoCausale->setPlainText(S(c.cause));
            return d.Conferma();
        });
        EXPECT_EQ(column("IDCAPITOLO", c.cause), S("9701")) << c.kind << ": " << boxTexts().join(S(" | ")).toStdString();
        EXPECT_EQ(column("IDACCIMP", c.cause), S("<null>")) << c.kind;
        EXPECT_EQ(column("NUMACCIMP", c.cause), S("<null>")) << c.kind;
        EXPECT_EQ(column("ESERACCIMP", c.cause), S(c.year)) << c.kind;
        // Drops the recorded boxes, so that one kind's messages do not show up under the next.
        boxes.clear();
    }
}

TEST_F(MovementDialogTest, TheActAndTheManagementCodeAreChosenThroughTheirLinks)
{
    ASSERT_NE(code, S("<null>"));
    const QString act = value(S("SELECT MIN(IDATTO) FROM CFATTI WHERE IDATTO >= 7001"));
    booked({PayLine{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", 10000, "", "esistente"}});
    open(nullptr, [&](TFormDlgMovContab& d) {
        chooseChapter(d.FramCapArt, 9701);
        EXPECT_TRUE(d.CodGest().isEmpty()) << "the chapter carries no code";
        // Puts the cursor of the shared act list on the wanted act, as a user in that window
        // would. The result then decides whether the movement takes it.
        const auto chooseAct = [&](int result) {
            movements::TFormDlgAtti::SetDriver([&](movements::TFormDlgAtti&) {
                EXPECT_TRUE(general->CfAtti->locate(S("IDATTO"), act.toLongLong()));
                return result;
            });
            d.LKAtto->click();
            movements::TFormDlgAtti::SetDriver({});
        };
        // The cursor already stands on the act, yet nothing may be taken, because the window was
        // cancelled.
        chooseAct(QDialog::Rejected);
        EXPECT_TRUE(d.EdtIdAtto->GetText().isEmpty());
        chooseAct(QDialog::Accepted);
        EXPECT_EQ(d.EdtIdAtto->GetText(), act);
        EXPECT_FALSE(d.MemoAtto->toPlainText().isEmpty());
        EXPECT_TRUE(general->CfAtti->locate(S("IDATTO"), act.toLongLong()));
        // Only the first 10 characters are compared, which is enough to tell that the memo shows
        // the description of this act.
        EXPECT_TRUE(d.MemoAtto->toPlainText().startsWith(general->CfAtti->languageDisplayText(general->CfAtti->fieldByName(S("DESESTESA"))->asString())
                                                           .left(10)));
        d.BtnCancAtto->click();
        EXPECT_TRUE(d.EdtIdAtto->GetText().isEmpty());
        EXPECT_TRUE(d.MemoAtto->toPlainText().isEmpty());
        // The act was just removed by the cancel button, so it is chosen again in order to be
        // saved.
        chooseAct(QDialog::Accepted);
        // The dialog arrives as its base type. The cast picks out the management code dialog, and
        // a failed cast is reported without stopping the run.
        forms::TAttributeDialog::SetDriver([&](forms::TAttributeDialog& w) {
            auto* dialog = dynamic_cast<movements::TFormDlgCodGest*>(&w);
            EXPECT_NE(dialog, nullptr);
            if (dialog)
                dialog->EdtCodGest->SetText(code);
            return 1;
        });
        d.LKCodGest->click();
        forms::TAttributeDialog::SetDriver({});
        EXPECT_EQ(d.CodGest(), code);
        EXPECT_TRUE(d.LblCodGest->text().startsWith(code + S(" - "))) << d.LblCodGest->text().toStdString();
        d.EdtCredDeb->SetText(second);
        d.EdtImporto->SetAmount(Amount::fromCents(3100));
        d.MemoCausale->setPlainText(S("con atto"));
        return d.Conferma();
    });
    EXPECT_EQ(column("IDATTO", "con atto"), act) << boxTexts().join(S(" | ")).toStdString();
    EXPECT_EQ(column("CODGEST", "con atto"), code);
}

TEST_F(MovementDialogTest, AMovementOnAChapterTakesTheChaptersCostCentresAndManagementCode)
{
    ASSERT_NE(centre, S("<null>"));
    ASSERT_NE(code, S("<null>"));
    // With only two centres in the register, a split over two could not be told from the full
    // list.
    ASSERT_GT(allCentres, 2);
    // the chapter's own centre field ties no centre to it: only its split does
    setChapter("CODCDC", centre);
    setChapter("CODGEST", code);
    // two chapters of the year with no split, each alone under its number
    const QStringList chapters = corvan::testing::RowTexts(body->connection(),
        S("SELECT c.IDCAPITOLO, c.CAP FROM CFCAPITOLIPEG c WHERE c.ESER = 2026 AND c.APP = 'S' AND c.UEB IS "
          "NOT NULL AND c.IDCAPITOLO <> 9701 "
          "AND NOT EXISTS (SELECT 1 FROM CFPEGPERCDC p WHERE p.IDCAPITOLO = c.IDCAPITOLO AND p.CODCDC NOT IN "
          "('0', '0000')) "
          "AND (SELECT COUNT(*) FROM CFCAPITOLIPEG o WHERE o.ESER = c.ESER AND o.APP = c.APP AND o.CAP = "
          "c.CAP AND o.ART = c.ART) = 1 "
          "ORDER BY c.IDCAPITOLO"));
    ASSERT_GE(chapters.size(), 2);
    // Each row reads "identifier|chapter number": the split needs the first part, the chapter
    // frame the second.
    const QStringList plain = chapters.at(0).split(QLatin1Char('|')),
                      shared = chapters.at(1).split(QLatin1Char('|'));
    // Smallest and largest code, so already in order; the centres offered are sorted before the
    // comparison.
    const QStringList shares {
        value(S("SELECT MIN(CODCDC) FROM CFCENTRIDICOSTORICAVO WHERE CODCDC NOT IN ('0', '0000')")),
        value(S("SELECT MAX(CODCDC) FROM CFCENTRIDICOSTORICAVO WHERE CODCDC NOT IN ('0', '0000')"))
    };
    ASSERT_NE(shares.at(0), shares.at(1));
    // Done before the wizard opens, so the stored split is there when the dialog reads the
    // chapter's centres.
    split(shared.at(0), shares);
    booked({PayLine{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", 10000, "", "esistente"}});
    open(nullptr, [&](TFormDlgMovContab& d) {
        EXPECT_TRUE(d.RbCap->isChecked());
        EXPECT_EQ(d.CBAnno->currentText(), S("2026")) << "a chapter of the current year";
        // The order counts: chapter 9701 comes last, because the rest of the test goes on with the
        // chapter left in the dialog.
        const struct {
            const char* what;
            QString cap;
            QStringList offered; // empty: every centre
        } cases[] = {
            { "a chapter with no split offers every centre", plain.at(1), {} },
            { "a chapter split over two centres offers those two", shared.at(1), shares },
            { "a chapter's own centre field offers every centre", S("9701"), {} },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            chooseChapter(d.FramCapArt, c.cap.toInt());
            EXPECT_FALSE(d.FramCapArt->IdCapitolo->GetText().isEmpty());
            TCVOraQuery* list = d.Data->CFCentriCosto;
            // For an empty list only the number of centres is compared with the register.
            if (c.offered.isEmpty()) {
                EXPECT_EQ(list->recordCount(), allCentres);
                continue;
            }
            QStringList offered;
            for (list->first(); !list->eof(); list->next())
                offered << list->fieldByName(S("CODCDC"))->asString();
            offered.sort();
            EXPECT_EQ(offered, c.offered);
        }
        EXPECT_EQ(d.FramCapArt->IdCapitolo->GetText(), S("9701"));
        // The code comes from the chapter alone, as nothing has chosen one in the dialog.
        EXPECT_EQ(d.CodGest(), code);
        EXPECT_TRUE(d.LblCodGest->text().startsWith(code + S(" - "))) << d.LblCodGest->text().toStdString();
        d.EdtCdc->SetText(centre);
        EXPECT_EQ(d.CmbCdc->LookupValue(), centre);
        d.EdtCredDeb->SetText(second);
        d.EdtImporto->SetAmount(Amount::fromCents(15000));
        d.MemoCausale->setPlainText(S("da capitolo"));
        return d.Conferma();
    });
    EXPECT_EQ(column("IDCAPITOLO", "da capitolo"), S("9701")) << boxTexts().join(S(" | ")).toStdString();
    EXPECT_EQ(column("CODCDC", "da capitolo"), centre);
    EXPECT_NE(column("DESCDC", "da capitolo"), S("<null>"));
    EXPECT_EQ(column("CODGEST", "da capitolo"), code);
    EXPECT_EQ(column("IDACCIMP", "da capitolo"), S("<null>"));
    EXPECT_EQ(column("IDDEBBEN", "da capitolo"), second);
}

TEST_F(MovementDialogTest, AnIncompleteMovementIsRefusedAndNothingIsWritten)
{
    booked({PayLine{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", 10000, "", "esistente"}});
    const QString before = value(S("SELECT COUNT(*) FROM CPDISPONIBMANDREV"));
    open(nullptr, [&](TFormDlgMovContab& d) {
        // Puts back every field before each case, so that a refusal is due to the one thing
        // spoiled. The click on RbCap matters when the dialog has been switched to a commitment.
        const auto complete = [&] {
            d.RbCap->click();
            chooseChapter(d.FramCapArt, 9701);
            d.EdtCredDeb->SetText(second);
            d.EdtImporto->SetAmount(Amount::fromCents(-700));
            d.MemoCausale->setPlainText(S("completo"));
        };
        // Each entry spoils one field of a complete movement. The last one only switches to a
        // commitment without choosing any, so the chapter no longer suffices.
        const struct {
            const char* what;
            std::function<void()> spoil;
        } cases[] = {
            {"no creditor", [&] { d.EdtCredDeb->SetText(QString()); }},
            {"a creditor the register does not hold", [&] { d.EdtCredDeb->SetText(S("987654321")); }},
            {"a zero amount", [&] { d.EdtImporto->SetAmount(Amount::fromCents(0)); }},
            {"no chapter", [&] { d.FramCapArt->PosizionaCapitolo(QString()); }},
            {"on a commitment none was chosen", [&] { d.RbImpAcc->click(); }},
        };
        for (const auto& c : cases) {
            complete();
            c.spoil();
            EXPECT_FALSE(d.Conferma()) << c.what;
            EXPECT_EQ(boxTexts(), QStringList{S("Dati errati o incompleti")}) << c.what;
        }
        // Counted after all five refusals and before the valid save that follows.
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CPDISPONIBMANDREV")), before);
        EXPECT_EQ(d.MemoCausale->toPlainText(), S("completo")) << "what was typed stays";
        complete();
        return d.Conferma();
    });
    EXPECT_EQ(column("IMPMANREV", "completo"), S("-700")) << "a negative amount is accepted";
}

TEST_F(MovementDialogTest, AMovementWhoseCommitmentDidNotResolveShowsWhatThePayrollGaveUntilOneIsChosen)
{
    booked({PayLine{2026, 1, "S", 0, 0, 2026, 77, first, "Rossi", 43210, "", "irrisolto"}});
    // Commitment 77 does not exist, so booking kept the movement without an identifier.
    ASSERT_EQ(column("IDACCIMP", "irrisolto"), S("<null>"));
    open("irrisolto", [&](TFormDlgMovContab& d) {
        EXPECT_EQ(d.LblModo->text(), S("MODIFICA"));
        EXPECT_TRUE(d.RbImpAcc->isChecked());
        EXPECT_EQ(d.CBAnno->currentText(), S("2026"));
        // Number and amount are those of the payroll line, 77 and 432,10, as there is no
        // commitment to read them from.
        EXPECT_EQ(d.LblNumImpAcc->text(), S("77"));
        EXPECT_EQ(d.LblImportoImpAcc->text(), FormatCurrency(Amount::fromCents(43210)));
        EXPECT_TRUE(d.EdtIdImpAcc->GetText().isEmpty());
        EXPECT_EQ(d.EdtCredDeb->GetText(), first);
        EXPECT_EQ(d.MemoCausale->toPlainText(), S("irrisolto"));
        // The number shown is not enough: the identifier is empty, so the movement is refused
        // until a commitment is chosen.
        EXPECT_FALSE(d.Conferma());
        EXPECT_EQ(boxTexts(), QStringList{S("Dati errati o incompleti")});
        chooseCommitment(d, "2");
        EXPECT_EQ(d.EdtIdImpAcc->GetText(), S("102"));
        return d.Conferma();
    });
    EXPECT_EQ(column("IDACCIMP", "irrisolto"), S("102")) << boxTexts().join(S(" | ")).toStdString();
    EXPECT_EQ(column("NUMACCIMP", "irrisolto"), S("2"));
    EXPECT_EQ(column("IDCAPITOLO", "irrisolto"), S("9701"));
    // Choosing commitment 2 replaces number, identifier and chapter, but the amount stays the one
    // from the payroll.
    EXPECT_EQ(column("IMPMANREV", "irrisolto"), S("43210"));
}

} // namespace
