// The statement wizard on the demo body's spending box 101 with three vouchers of the working year:
// the statement made of them, what stops it before any mark, a mark refused that gives the
// preparation up, the range of the reprint by number, the statement's print in both languages, and
// the cancellation dialog.

#include "corvan_paths.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FrmLookUp.h"
#include "movements/tests/MovementHost.h"
#include "petty_cash/FrmStampaBEcSpesa.h"
#include "core/data/CVOraQuery.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include "core/controls/CVStatusBar.h"
#include "petty_cash/PettyCashForms.h"
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace corvan;
using namespace corvan::petty_cash;

namespace {

// Fixture that seeds spending box 101 with one commitment and three vouchers, then opens the
// wizard on them. The tests drive the form's own methods and controls instead of running its
// dialog. Answers to message boxes are pushed into boxes before the call that asks, the texts
// shown are read back afterwards, and the outcome is checked by SQL.
class StampaBEcSpesaTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        year = QString::number(CurrentWorkDate().year());
        // The commitment goes in first because the line of each voucher below points to it through
        // IDIMP 9950.
        insert(S("CFIMPEGNI"), { { S("IDIMP"), 9950 }, { S("ESER"), year.toInt() }, { S("NUMIMP"), 50 }, { S("IMPINI"), qint64(100000) } });
        // Voucher i gets id 9940 + i, number i, the date i March and one line of 1000 * i. For i =
        // 3 that is id 9943, 03/03 and 3000. Amounts are in cents, so the three together print as
        // 60,00. The date pattern has a fixed zero before the day and holds for i up to 9.
        for (int i = 1; i <= 3; ++i) {
            insert(S("ECBECSPESA"), { { S("IDBECSPESA"), 9940 + i }, { S("ESER"), year.toInt() }, { S("NUMERO"), i }, { S("IDCASSA"), 101 },
                                        { S("IDCREDDEB"), subject.toLongLong() }, { S("DTABEC"), S("%1-03-0%2").arg(year).arg(i) }, { S("OGGETTO"), S("Buono %1").arg(i) } });
            insert(S("ECDETTBECSPESA"), { { S("IDBECSPESA"), 9940 + i }, { S("NUMDETTBEC"), 1 }, { S("IMPORTO"), qint64(1000 * i) }, { S("CODCAUSALE"), 1 },
                                            { S("IDIMP"), 9950 }, { S("OGGETTO"), S("Riga") } });
        }
        // False opens the wizard on spending vouchers; the revenue test replaces this form with
        // one built on true.
        form = std::make_unique<TFormStampaBEcSpesa>(false);
        form->Open();
    }
    void TearDown() override
    {
        // The order matters: the prints let go of the option source before it is destroyed, and
        // the source goes before the query it was built on. The query and the form go before the
        // host's own teardown, since they work on its session and connection.
        print::SetPrintOptions(nullptr);
        source.reset();
        options.reset();
        TFormDlgAnnullaRendiconto::SetDriver({});
        form.reset();
        MovementHost::TearDown();
    }
    // Types box 101 and presses on from the first page, leaving the choice there as the form
    // opened it. True means the generation page was reached; false leaves the reason in the last
    // message box.
    bool toGeneration()
    {
        form->EdtCodCassa->SetText(S("101"));
        return form->Avanti();
    }
    // Gives the lowest statement number and the count of vouchers that carry one, over the whole
    // table whatever the year. "1 3" means three vouchers with 1 as the lowest number; "- 0" means
    // none is marked, because COUNT skips nulls and COALESCE turns the null minimum into a dash.
    QString statements() { return value(S("SELECT COALESCE(CAST(MIN(NUMREND) AS VARCHAR(12)), '-') || ' ' || COUNT(NUMREND) FROM ECBECSPESA")); }
    // Returns an empty text when no box has been shown, so a failed assertion can print it without
    // a check.
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }
    // The body's options as the prints read them, the templates of the source tree.
    void printOptions()
    {
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) {
            // Both options are deleted but the tax code alone is written back. The body is thus
            // left without PARTIVAENTE, which lets a test check that its label is left out of the
            // print.
            sql.exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE IN ('CODFISCENTE', 'PARTIVAENTE')"));
            sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('CODFISCENTE', '00123456789', 0, 1)"));
        });
        // Opened after the transaction, so that the query reads the option just written.
        options = std::make_unique<TCVOraQuery>(&session, S("SELECT * FROM CFOPZIONI"));
        options->open();
        // The source gets a bare pointer to the query, so options has to outlive it.
        source = std::make_unique<print::DataSetOptionSource>(options.get());
        print::SetPrintOptions(source.get());
    }
    // The PDF's text of the form's print in the language given; empty when nothing was printed.
    QString printed(char language, const QString& name)
    {
        // '0' prints in Italian and '1' in German, as the texts expected by the tests show.
        form->SetPrintLanguage(QChar::fromLatin1(language));
        const std::shared_ptr<report::Document> doc = form->Report();
        if (!doc)
            return QString();
        // The folder disappears with its content when the function returns, so the text has to be
        // extracted before that.
        QTemporaryDir dir;
        // When this variable names a folder, the PDF stays there together with a PNG, to be looked
        // at after the run. The folder must exist already, as nothing here creates it.
        const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        const QString pdf = (keep.isEmpty() ? dir.path() : keep) + S("/") + name + S(".pdf");
        EXPECT_TRUE(report::exportPdf(*doc, pdf));
        if (!keep.isEmpty())
            report::exportPng(*doc, keep + S("/") + name + S(".png"));
        QProcess p;
        // Needs the pdftotext program on the path. The last argument, a dash, sends the text to
        // standard output instead of a file.
        p.start(S("pdftotext"), { S("-layout"), pdf, S("-") });
        p.waitForFinished(30000);
        // The layout mode pads columns with runs of blanks. Reducing each run, line ends included,
        // to one space lets the tests look for a caption and its value as one plain phrase.
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

    std::unique_ptr<TFormStampaBEcSpesa> form;
    // Declared before source, so that source is destroyed first even if the teardown has not reset
    // them.
    std::unique_ptr<TCVOraQuery> options;
    std::unique_ptr<print::DataSetOptionSource> source;
    QString year;
};

// The plain course from choice to statement: all vouchers selected, the question answered yes, the
// number given, the preparation lock released and the page switched from generating to printing.
TEST_F(StampaBEcSpesaTest, ThreeVouchersMarkedMakeStatementOneAndTheLockGoes)
{
    ASSERT_TRUE(toGeneration()) << lastText().toStdString();
    ASSERT_EQ(form->CurrentPage(), TFormStampaBEcSpesa::Generazione);
    ASSERT_EQ(form->DBTreeBec->topLevelItemCount(), 3);
    // The first node has to be voucher 1 of 1 March, so this checks the order of the tree as well
    // as the wording.
    EXPECT_TRUE(form->DBTreeBec->topLevelItem(0)->text(0).startsWith(S("N.1  del 01/03/") + year)) << form->DBTreeBec->topLevelItem(0)->text(0).toStdString();
    form->SelezionaTutti(true);
    // a detail chosen with its voucher marks the voucher once
    ASSERT_EQ(form->DBTreeBec->topLevelItem(0)->childCount(), 1);
    form->DBTreeBec->topLevelItem(0)->child(0)->setSelected(true);
    // The answer must be waiting before Genera is called, because the question comes up inside
    // that call.
    boxes.push(ResultYes);
    ASSERT_TRUE(form->Genera()) << lastText().toStdString();
    EXPECT_EQ(form->NewStatement(), S("1"));
    EXPECT_EQ(lastText(), S("Rendiconto n° 1 generato.")) << "the number made named";
    // All three vouchers carry number 1, though the first was selected both by itself and through
    // its line.
    EXPECT_EQ(statements(), S("1 3"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'ECBECSPESA'")), S("0"));
    EXPECT_EQ(form->DBTreeBec->topLevelItemCount(), 3) << "the vouchers of the new statement";
    // With the statement made, the wizard can be finished but a second generation from the same
    // page is barred.
    EXPECT_TRUE(form->BtnFine->isEnabled());
    EXPECT_FALSE(form->BtnGenera->isEnabled());
}

// Goes through the refusals in the order a clerk would meet them: no box, a year already being
// prepared by another session, an incoherent period, an empty selection. None of them may leave a
// voucher marked.
TEST_F(StampaBEcSpesaTest, WhatStopsAStatementBeforeAnyMark)
{
    // Emptied so that the text read below can only come from this call.
    boxes.clear();
    EXPECT_FALSE(form->Avanti());
    EXPECT_EQ(lastText(), S("Cassa Mancante"));

    // A second session takes the preparation of the year first. The wizard then has to stay on its
    // first page and name the holder in its message.
    const qint64 other = body->openSession();
    ASSERT_EQ(call(S("pkEconomatoSpese"), S("fnECPredRendRLkDph"), { year, QString::number(other) }).result, 1);
    EXPECT_FALSE(toGeneration());
    EXPECT_EQ(form->CurrentPage(), TFormStampaBEcSpesa::Scelta);
    EXPECT_TRUE(lastText().contains(S("ADMIN"))) << lastText().toStdString();
    // The other session lets go, otherwise the next attempt would be refused for the same reason.
    ASSERT_EQ(call(S("pkEconomatoSpese"), S("fnECPredRendRls"), { QString::number(other) }).result, 1);

    ASSERT_TRUE(toGeneration());
    // The start, 10 March, falls after the end, 1 March. The period is refused and the selection
    // stays empty, which the call to Genera below relies on.
    form->EdtDaData->SetText(S("10/03/") + year);
    form->EdtAData->SetText(S("01/03/") + year);
    EXPECT_FALSE(form->SelezionaPeriodo(true));
    EXPECT_EQ(lastText(), S("Date Mancanti o Incoerenti"));
    EXPECT_TRUE(form->DBTreeBec->selectedItems().isEmpty());
    // Counting the boxes shows that Genera stops at the missing selection: one more box is the
    // warning, two would mean that it also asked for confirmation.
    const int before = boxes.count();
    EXPECT_FALSE(form->Genera());
    ASSERT_EQ(boxes.count(), before + 1) << "no question after it";
    EXPECT_EQ(lastText(), S("Devono essere selezionati i buoni da inserire nel rendiconto."));
    EXPECT_EQ(statements(), S("- 0"));
    // From 2 to 3 March takes vouchers 2 and 3, dated on the two ends, and leaves out voucher 1.
    form->EdtDaData->SetText(S("02/03/") + year);
    form->EdtAData->SetText(S("03/03/") + year);
    ASSERT_TRUE(form->SelezionaPeriodo(true));
    EXPECT_EQ(form->DBTreeBec->selectedItems().size(), 2) << "both ends included";
}

// Generation is all or nothing: when one voucher cannot be marked, those marked before it are
// freed, the wizard returns to its first page and no statement number remains.
TEST_F(StampaBEcSpesaTest, ARefusedMarkGivesThePreparationUp)
{
    ASSERT_TRUE(toGeneration());
    // another user holds the second voucher
    const qint64 other = body->openSession();
    // The lock call takes the voucher's TMSLOCK, so it is read from the row just before. Locking
    // after the generation page is reached makes the refusal fall in Genera and not in Avanti.
    const QString stamp = value(S("SELECT TMSLOCK FROM ECBECSPESA WHERE IDBECSPESA = 9942"));
    ASSERT_EQ(call(S("pkEconomatoSpese"), S("fnECBEcSpesaRLkDph"), { S("9942"), QString::number(other), stamp, S("S"), S("?") }).result, 1);
    form->SelezionaTutti(true);
    boxes.push(ResultYes);
    EXPECT_FALSE(form->Genera());
    EXPECT_EQ(form->CurrentPage(), TFormStampaBEcSpesa::Scelta);
    EXPECT_EQ(statements(), S("- 0"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECBECSPESA WHERE CODSESREND IS NOT NULL")), S("0")) << "the first mark went with the release";
    // Restricted to the form's own session, because the other session still holds its lock on
    // voucher 9942.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'ECBECSPESA' AND CODSESSIONE = ?"), { body->sessionCode() }), S("0"));
}

// Statements 9 and 10 are chosen because text order reverses them: "10" sorts before "9". Compared
// as text, the range 9 to 10 would be empty and 10 to 9 would hold both, so the two checks below
// catch either mistake.
TEST_F(StampaBEcSpesaTest, TheReprintRangeComparesNumbers)
{
    db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) {
        sql.exec(S("UPDATE ECBECSPESA SET NUMREND = 9 WHERE IDBECSPESA = 9941"));
        sql.exec(S("UPDATE ECBECSPESA SET NUMREND = 10 WHERE IDBECSPESA IN (9942, 9943)"));
    });
    // The value "1" of the choice leads Avanti to the reprint page instead of the generation.
    form->RGScelta->SetValue(S("1"));
    ASSERT_TRUE(form->Avanti());
    ASSERT_EQ(form->CurrentPage(), TFormStampaBEcSpesa::Ristampa);
    // The page opens with its ends on the lowest and the highest statement of the year.
    EXPECT_EQ(form->EdtRendInizio->GetText(), S("9"));
    EXPECT_EQ(form->EdtRendFine->GetText(), S("10"));
    EXPECT_EQ(form->StatementsInRange(), (QStringList { S("9"), S("10") }));
    form->EdtRendInizio->SetText(S("10"));
    form->EdtRendFine->SetText(S("9"));
    EXPECT_TRUE(form->StatementsInRange().isEmpty());
    // A missing end is an error with a message, unlike the reversed range above, which is simply
    // empty.
    form->EdtRendFine->SetText(QString());
    boxes.clear();
    EXPECT_TRUE(form->StatementsInRange().isEmpty());
    EXPECT_EQ(lastText(), S("Dati mancanti o errati"));
    // an end that is no statement of the year is refused, not read as a bound
    form->EdtRendInizio->SetText(S("1"));
    form->EdtRendFine->SetText(S("10"));
    boxes.clear();
    EXPECT_TRUE(form->StatementsInRange().isEmpty());
    EXPECT_EQ(lastText(), S("Dati mancanti o errati"));
    form->EdtRendInizio->SetText(S("9"));
    EXPECT_EQ(form->StatementsInRange(), (QStringList { S("9"), S("10") }));
}

// Covers the two ends of the range as controls: the act shown beside them, the refusal of a number
// from another year, and the lookup opened by their links.
TEST_F(StampaBEcSpesaTest, EachEndOfTheReprintShowsItsActAndItsLinkChoosesAmongTheYearsStatements)
{
    const int before = year.toInt() - 1;
    // Statement 3 exists, but in the year before. It must be refused when typed and must not be
    // offered by the lookup.
    insert(S("ECBECSPESA"), { { S("IDBECSPESA"), 9944 }, { S("ESER"), before }, { S("NUMERO"), 1 }, { S("IDCASSA"), 101 }, { S("NUMREND"), 3 },
                                { S("IDCREDDEB"), subject.toLongLong() }, { S("DTABEC"), S("%1-05-01").arg(before) } });
    insert(S("ECDETTBECSPESA"), { { S("IDBECSPESA"), 9944 }, { S("NUMDETTBEC"), 1 }, { S("IMPORTO"), qint64(500) }, { S("CODCAUSALE"), 1 }, { S("IDIMP"), 9950 } });
    db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) {
        sql.exec(S("UPDATE ECBECSPESA SET NUMREND = 9 WHERE IDBECSPESA = 9941"));
        sql.exec(S("UPDATE ECBECSPESA SET NUMREND = 10 WHERE IDBECSPESA IN (9942, 9943)"));
        // All the vouchers' lines hang on commitment 9950, so giving it an act gives statements 9
        // and 10 the same act text.
        sql.exec(S("UPDATE CFIMPEGNI SET IDATTO = %1 WHERE IDIMP = 9950").arg(act));
    });
    // DESATTO holds parts divided by a double dagger, and the first is the one the labels are
    // compared with. The check that it is not empty keeps the comparisons below from passing on
    // blank labels.
    const QString acts = value(S("SELECT MAX(DESATTO) FROM VWFRMECDETTBECSPESA WHERE IDBECSPESA = 9941")).section(QChar(0x2021), 0, 0);
    ASSERT_FALSE(acts.isEmpty());
    form->RGScelta->SetValue(S("1"));
    ASSERT_TRUE(form->Avanti());
    EXPECT_EQ(form->LblAttoInizio->text(), acts) << "the act of statement 9";
    EXPECT_EQ(form->LblAttoFine->text(), acts) << "the act of statement 10";
    form->EdtRendFine->SetText(S("3"));
    EXPECT_FALSE(form->EdtRendFine->Valid) << "statement 3 is of another year";
    EXPECT_NE(form->LblAttoFine->text(), acts);

    // Clears the lookup driver even when an ASSERT leaves the test early. The driver captures
    // locals of the loop by reference and must not be called once they are gone.
    struct Restore {
        ~Restore() { table::SetLookUpDriver({}); }
    } restore;
    // Each link picks the number that its field does not hold: 10 for the start, which shows 9,
    // and 9 for the end, which still holds the refused 3. A lookup that changed nothing would
    // therefore fail.
    const struct {
        QPushButton* link;
        controls::TCVEdit* edit;
        QLabel* act;
        qint64 chosen;
    } cases[] = { { form->LblRendInizio, form->EdtRendInizio, form->LblAttoInizio, 10 }, { form->LblRendFine, form->EdtRendFine, form->LblAttoFine, 9 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit->objectName().toStdString());
        QStringList offered;
        table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
            TDataSet* rows = lookUp.DataSet();
            EXPECT_EQ(rows->fieldByName(S("NUMREND"))->displayLabel(), S("Rendiconto")) << "headings in words";
            EXPECT_EQ(rows->fieldByName(S("ATTO"))->displayLabel(), S("Atto"));
            EXPECT_FALSE(rows->fieldByName(S("ID"))->visible());
            for (rows->first(); !rows->eof(); rows->next())
                offered << rows->fieldByName(S("NUMREND"))->asString();
            // Going to the chosen row and accepting stands for the user's pick. If the row is not
            // there the lookup is rejected and the checks on the field fail.
            return rows->locate(S("NUMREND"), c.chosen) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        ASSERT_TRUE(c.link->isEnabled());
        c.link->click();
        // Statement 10 covers two vouchers yet is offered once, and the 3 of the year before is
        // absent.
        EXPECT_EQ(offered, (QStringList { S("9"), S("10") })) << "the statements of the year";
        EXPECT_EQ(c.edit->GetText(), QString::number(c.chosen));
        EXPECT_TRUE(c.edit->Valid);
        EXPECT_EQ(c.act->text(), acts);
    }
    EXPECT_EQ(form->StatementsInRange(), QStringList()) << "10 to 9: nothing between";
}

// Before generation there is no document and the print button is off; afterwards the same form
// prints the statement in either language.
TEST_F(StampaBEcSpesaTest, TheNewStatementPrintsInBothLanguages)
{
    printOptions();
    ASSERT_TRUE(toGeneration());
    EXPECT_FALSE(form->BtnStampaGen->isEnabled()) << "nothing to print before the statement";
    EXPECT_EQ(form->Report(), nullptr);
    form->SelezionaTutti(true);
    boxes.push(ResultYes);
    ASSERT_TRUE(form->Genera()) << lastText().toStdString();
    EXPECT_TRUE(form->BtnStampaGen->isEnabled());
    struct Case {
        char language;
        std::vector<const char*> shown;
    };
    // The total 60,00 is the sum of the three lines, 10,00 + 20,00 + 30,00. The texts are UTF-8
    // literals, hence the conversion with fromUtf8 in the loop.
    const std::vector<Case> cases {
        { '0', { "Buoni Economali per Pagamenti del", "Rendiconto Periodico Spesa N° 1", "Buono n. 1 del 01/03/", "Buono 3", "Impegno n° : 50",
                   "Cod.Fisc. 00123456789", "Totale Importi Rendiconto 60,00" } },
        { '1', { "Ökonomatsscheine für Zahlungen vom", "Periodische Abrechnung Ausgaben Nr. 1", "Schein Nr. 1 vom 01/03/", "Zweckbindung Nr.: 50",
                   "Steuernr. 00123456789", "Gesamtbetrag der Abrechnung 60,00" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const QString text = printed(c.language, S("statement-%1").arg(QChar::fromLatin1(c.language)));
        for (const char* s : c.shown)
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << " in " << text.toStdString();
        EXPECT_FALSE(text.contains(S("Partita I.V.A."))) << "no label without its option";
    }
}

// A range of two statements comes out as one document, with a heading and a total for each. An
// empty range gives no document and a message.
TEST_F(StampaBEcSpesaTest, TheReprintPrintsItsRangeOrSaysNothingWasFound)
{
    printOptions();
    db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) {
        // Statement 9 has voucher 1 alone and totals 10,00. Statement 10 has vouchers 2 and 3,
        // 20,00 + 30,00, and totals 50,00.
        sql.exec(S("UPDATE ECBECSPESA SET NUMREND = 9 WHERE IDBECSPESA = 9941"));
        sql.exec(S("UPDATE ECBECSPESA SET NUMREND = 10 WHERE IDBECSPESA IN (9942, 9943)"));
    });
    form->RGScelta->SetValue(S("1"));
    ASSERT_TRUE(form->Avanti());
    const QString both = printed('0', S("reprint"));
    EXPECT_TRUE(both.contains(S("Rendiconto Periodico Spesa N° 9"))) << both.toStdString();
    EXPECT_TRUE(both.contains(S("Rendiconto Periodico Spesa N° 10")));
    EXPECT_TRUE(both.contains(S("Totale Importi Rendiconto 10,00")));
    EXPECT_TRUE(both.contains(S("Totale Importi Rendiconto 50,00"))) << "each statement its own total";
    form->EdtRendInizio->SetText(S("10"));
    form->EdtRendFine->SetText(S("9"));
    boxes.clear();
    EXPECT_TRUE(printed('0', S("none")).isEmpty());
    EXPECT_EQ(lastText(), S("Dati non trovati"));
    // Giving up puts the ends back to the full range, 9 to 10, in place of the reversed one typed
    // above.
    form->Abbandona();
    EXPECT_EQ(form->EdtRendInizio->GetText() + S("-") + form->EdtRendFine->GetText(), S("9-10"));
}

// The same wizard on the revenue side, where a line refers to an assessment instead of a
// commitment and the print speaks of a debtor.
TEST_F(StampaBEcSpesaTest, ARevenueStatementPrintsItsAssessmentAndChapter)
{
    printOptions();
    // The assessment is tied to a revenue chapter, since the print is expected to show the chapter
    // beside it.
    movement(S("CFACCERTAMENTI"), S("IDACC"), 9960, { { S("NUMACC"), 60 }, { S("IDCAPITOLO"), chapterE.toLongLong() }, { S("IMPINI"), qint64(100000) } });
    insert(S("ECBECENTRATA"), { { S("IDBECENTRATA"), 9961 }, { S("ESER"), year.toInt() }, { S("NUMERO"), 1 }, { S("IDCASSA"), 102 }, { S("NUMREND"), 4 },
                                  { S("IDCREDDEB"), subject.toLongLong() }, { S("DTABEC"), year + S("-04-01") }, { S("OGGETTO"), S("Diritti di segreteria") } });
    insert(S("ECDETTBECENTRATA"), { { S("IDBECENTRATA"), 9961 }, { S("NUMDETTBEC"), 1 }, { S("IMPORTO"), qint64(1500) }, { S("CODCAUSALE"), 1 },
                                      { S("IDACC"), 9960 } });
    // Takes the place of the spending form opened by SetUp. It is opened after the revenue rows
    // are in, and the reprint page then finds statement 4.
    form = std::make_unique<TFormStampaBEcSpesa>(true);
    form->Open();
    form->RGScelta->SetValue(S("1"));
    ASSERT_TRUE(form->Avanti());
    ASSERT_EQ(form->EdtRendInizio->GetText(), S("4"));
    const struct {
        char language;
        std::vector<const char*> shown;
    } cases[] = {
        { '0', { "Rendiconto Periodico Entrata N° 4", "Riscossioni Effettuate il :", "Debitore", "Accertamento n° : 60", "Capitolo/Articolo",
                   "Totale Importi Rendiconto 15,00" } },
        { '1', { "Periodische Abrechnung Einnahmen Nr. 4", "Schuldner", "Feststellung Nr.: 60", "Kapitel/Artikel", "Gesamtbetrag der Abrechnung 15,00" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const QString text = printed(c.language, S("revenue-%1").arg(QChar::fromLatin1(c.language)));
        for (const char* s : c.shown)
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << " in " << text.toStdString();
    }
}

// The cover dates the statement by its vouchers while no order settles it, by the order once one does,
// and names the act by its own kind, not always a council resolution.
TEST_F(StampaBEcSpesaTest, TheCoverCarriesTheStatementsDatesAndItsActsKind)
{
    printOptions();
    // The act is set on the commitment before the statement is made, so the cover can find it
    // through the vouchers' lines.
    db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) {
        sql.exec(S("UPDATE CFIMPEGNI SET IDATTO = %1 WHERE IDIMP = 9950").arg(act));
    });
    // The expected kind is read from the act's own type, so the test does not depend on the
    // wording in the demo data.
    const QString kind = value(S("SELECT t.DESTIPOATTO FROM CFATTI a JOIN CFTIPIATTO t ON t.IDTIPOATTO = "
                                 "a.IDTIPOATTO WHERE a.IDATTO = ")
        + act);
    ASSERT_FALSE(kind.isEmpty());
    ASSERT_TRUE(toGeneration());
    form->SelezionaTutti(true);
    boxes.push(ResultYes);
    ASSERT_TRUE(form->Genera()) << lastText().toStdString();
    // The dates run from the first voucher to the last, 1 to 3 March. The marker %1 stands twice
    // in each text and a single arg call fills both.
    const struct {
        char language;
        const char* cover;
        const char* actCaption;
    } cases[] = {
        { '0', "Buoni Economali per Pagamenti del 01/03/%1 - 03/03/%1", "Atto :" },
        { '1', "Ökonomatsscheine für Zahlungen vom 01/03/%1 - 03/03/%1", "Akt:" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const QString text = printed(c.language, S("cover-%1").arg(QChar::fromLatin1(c.language)));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.cover).arg(year))) << text.toStdString();
        // the caption and the act in full, its kind first
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.actCaption))) << text.toStdString();
        EXPECT_TRUE(text.contains(kind + S(" n. 1 del "))) << text.toStdString();
        EXPECT_FALSE(text.contains(S("DELIBERA")) || text.contains(S("BESCHLUSS")));
    }
}

// The reprint opens on the year in course of the options, which need not be the working date's.
TEST_F(StampaBEcSpesaTest, TheReprintOpensOnTheYearInCourse)
{
    const int before = year.toInt() - 1;
    insert(S("ECBECSPESA"),
        { { S("IDBECSPESA"), 9944 }, { S("ESER"), before }, { S("NUMERO"), 1 }, { S("IDCASSA"), 101 },
            { S("NUMREND"), 3 }, { S("IDCREDDEB"), subject.toLongLong() },
            { S("DTABEC"), S("%1-05-01").arg(before) } });
    insert(S("ECDETTBECSPESA"),
        { { S("IDBECSPESA"), 9944 }, { S("NUMDETTBEC"), 1 }, { S("IMPORTO"), qint64(500) },
            { S("CODCAUSALE"), 1 }, { S("IDIMP"), 9950 } });
    // Statement 9 is placed in the working year on purpose: a form that opened on the wrong year
    // would show 9-9 instead of 3-3.
    db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) {
        sql.exec(S("UPDATE ECBECSPESA SET NUMREND = 9 WHERE IDBECSPESA = 9941"));
        sql.exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO'"));
        sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ESERCORSO', ?, "
                   "0, 1)"),
            { QString::number(before) });
    });
    // opened from the menu, as the clerk does
    QString opened, shownUser, firstStatements;
    // The driver acts on the dialog that ShowForm opens, a different form from the fixture's,
    // which was opened before the option changed. The cast holds because ShowForm here opens this
    // class. The driver set before is kept and put back afterwards.
    const FormDriver was = SetFormDriver([&](QDialog& d) {
        auto& f = static_cast<TFormStampaBEcSpesa&>(d);
        shownUser = f.StatusBar->Panel(0)->text();
        f.RGScelta->SetValue(S("1"));
        QTest::mouseClick(f.BtnNext, Qt::LeftButton);
        // The values are copied into locals while the dialog is up and checked once ShowForm has
        // returned.
        opened = f.EdtAnnoRend->currentText();
        firstStatements = f.EdtRendInizio->GetText() + S("-") + f.EdtRendFine->GetText();
        return 2;
    });
    TFormStampaBEcSpesa::ShowForm(S("Rendiconti"), S("MARIO"));
    SetFormDriver(was);
    EXPECT_EQ(shownUser, S("UTENTE : MARIO"));
    EXPECT_EQ(opened, QString::number(before));
    EXPECT_EQ(firstStatements, S("3-3")) << "the statements of the year in course";
}

// After the statement the lines settled by their order are listed with it; those without an invoice
// stand out in dark blue, the others keep the text colour.
TEST_F(StampaBEcSpesaTest, TheLinesOfTheNewStatementShowTheirOrderInTheirColour)
{
    ASSERT_TRUE(toGeneration());
    form->SelezionaTutti(true);
    boxes.push(ResultYes);
    ASSERT_TRUE(form->Genera());
    // the orders of the statement, made as the orders form makes them; no line has an invoice
    // (the box's agent is the creditor; the lines on a commitment of the plan's chapter)
    movement(S("CFIMPEGNI"), S("IDIMP"), 9960,
        { { S("NUMIMP"), 60 }, { S("IDCAPITOLO"), chapterS.toLongLong() }, { S("IMPINI"), qint64(100000) } });
    insert(S("CFDETTIMPEGNI"),
        { { S("IDIMP"), 9960 }, { S("NUMDETTIMP"), 1 }, { S("IDCREDDEB"), subject.toLongLong() },
            { S("IMPINI"), qint64(100000) }, { S("CODCDR"), codCdr.toLongLong() } });
    db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) {
        sql.exec(S("UPDATE CFANAGRCREDDEB SET FLECONOMO = 'S' WHERE IDCREDDEB = ") + subject);
        sql.exec(S("UPDATE ECCASSE SET IDCREDDEB = ") + subject + S(" WHERE IDCASSA = 101"));
        // Moves all voucher lines to the new commitment. This comes after Genera, so the statement
        // itself was made on 9950.
        sql.exec(S("UPDATE ECDETTBECSPESA SET IDIMP = 9960"));
    });
    // The generation of orders has its own lock for year and statement: it is taken here, used by
    // the call below and released after it by the same session.
    ASSERT_EQ(
        call(S("pkEconomatoSpese"), S("fnECGeneraMandRLkDph"), { year, S("1"), body->sessionText() }).result,
        1);
    const db::CallResult made = call(S("pkEconomatoSpese"), S("fnECGeneraMand"),
        { year, S("1"), S("20/03/") + year, S("Rimborso"), act, QString(), body->sessionText() });
    ASSERT_EQ(made.result, 1) << made.errDiag.toStdString();
    call(S("pkEconomatoSpese"), S("fnECGeneraMandRls"), { body->sessionText() });
    // The tree was filled before the orders existed, so it has to be read again to show them.
    form->ReadTree();
    ASSERT_EQ(form->DBTreeBec->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QTreeWidgetItem* line = form->DBTreeBec->topLevelItem(i)->child(0);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->text(0).contains(S(" Mandato n."))) << line->text(0).toStdString();
        EXPECT_EQ(line->foreground(0).color(), TFormStampaBEcSpesa::OrderLineColour());
    }
}

// Covers the three ways out of the dialog: nothing to choose, the question declined, the question
// accepted. The number leaves the vouchers in the last case alone.
TEST_F(StampaBEcSpesaTest, TheCancellationAsksAndClearsTheStatement)
{
    {
        // No voucher has a statement yet, so the list is empty and confirming is refused with an
        // error box before any question.
        TFormDlgAnnullaRendiconto none(year, S("S"));
        EXPECT_FALSE(none.Conferma());
        EXPECT_EQ(lastText(), S("Dati obbligatori mancanti."));
        EXPECT_EQ(boxes.last().icon, IconError);
    }
    // Marked before the second dialog is built, because its list already shows statement 1
    // straight after construction.
    db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) { sql.exec(S("UPDATE ECBECSPESA SET NUMREND = 1")); });
    TFormDlgAnnullaRendiconto dialog(year, S("S"));
    ASSERT_EQ(dialog.CBRendiconto->currentText(), S("1"));
    // Declining must leave the three vouchers in statement 1; the same dialog is then confirmed
    // again with OK and clears them.
    boxes.push(ResultCancel);
    EXPECT_FALSE(dialog.Conferma());
    EXPECT_EQ(lastText(), S("Sicuri di voler continaure?"));
    EXPECT_EQ(statements(), S("1 3"));
    boxes.push(ResultOk);
    ASSERT_TRUE(dialog.Conferma()) << lastText().toStdString();
    EXPECT_EQ(statements(), S("- 0"));
}

} // namespace
