// The two revenue prints on the movements of 2031 (RevenuePrintRows.h), with the working date
// 20/06/2031: the availability of assessments (the ranges it proposes, its checks, what the print and
// its cover show, one page per centre, the views dropped at the close) and the treasury-list wizard
// (its pages and defaults, the checks, the list prepared, previewed, left out, written to a PDF file
// or printed and recorded, or discarded, the annulment of the last list and the reprint); both opened
// once through their menu command.

#include "corvan_paths.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "database/print/FirmeDatabase.h"
#include "database/revenue/tests/RevenuePrintRows.h"
#include "movements/tests/PrintHost.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Render.h"
#include "print/DMFirme.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/FrmStampaDispAccertamenti.h"
#include "revenue/FrmStampaDistintaRev.h"
#include "revenue/RevenuePrintForms.h"
#include "revenue/tests/PrintTestHelpers.h"
#include "revenue/tests/RevenuePrintHost.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>
#include <functional>

namespace corvan::revenue::testing {

namespace {

// Literals are decoded as UTF-8, so accented ones such as "Disponibilità" or "Verfügbarkeit"
// compare correctly with what the forms show.
QString L(const char* s) { return QString::fromUtf8(s); }

// Shared base of the two fixtures below. It replaces the printer and the print dialog with hooks,
// so a test can count the jobs, read them as PDF files and decide how the dialog is answered.
class RevenuePrintFormsTest : public RevenuePrintHost {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the lines that follow already use its database and
        // its subject.
        RevenuePrintHost::SetUp();
        useSignatures();
        debtor = value(S("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {subject.toLongLong()});
        // Each request for a printer gets a file of its own, numbered from the jobs so far:
        // job-1.pdf, then job-2.pdf. The path is noted when it is asked for, so the size of jobs
        // counts requests and does not prove that a file was written.
        report::setVirtualPrinter([this] {
            jobs << dir.filePath(L("job-%1.pdf").arg(jobs.size() + 1));
            return jobs.last();
        });
        // Stands in for the user at the print dialog. The answer is read at each call, so a test
        // can set dialogAnswer to false to cancel one print and back to true for the next.
        report::setPrintDialogHook([this](QPrinter&, QWidget*, int) {
            ++dialogs;
            return dialogAnswer;
        });
    }
    void TearDown() override
    {
        // The hooks live outside the fixture and some of their lambdas capture it, so they must be
        // emptied before it is destroyed. Doing it here also covers a test that an ASSERT ended
        // halfway.
        report::setVirtualPrinter({});
        report::setPrintDialogHook({});
        TFormStampaDistintaRev::SetFileChooser({});
        TFormStampaDistintaRev::SetDriver({});
        TFormStampaDispAccertamenti::SetDriver({});
        RevenuePrintHost::TearDown();
    }
    QString text(const report::Document& doc, const QString& name) { return pdfText(doc, name); }
    // "order list" of the orders of 2031
    QStringList listed()
    {
        QStringList out;
        // Asks the database rather than the form, so it shows what was really recorded. An order
        // in no list reads "3 -"; the same order in list 1 reads "3 1".
        QSqlQuery q = db::SqlRunner(body->connection()).query(S("SELECT NUMREV, NUMDISTINTA FROM CFREVERSALI WHERE ESER = 2031 ORDER BY NUMREV"));
        while (q.next())
            out << q.value(0).toString() + L(" ") + (q.value(1).isNull() ? L("-") : q.value(1).toString());
        return out;
    }
    // signatures of both roles for the lists of 2031
    void signatures()
    {
        // The signatures are tied to the kind of document through its key, which is looked up by
        // its code instead of being fixed here.
        const QString kind = value(S("SELECT IDDESCRATTO FROM CFDESCRATTI WHERE DESCRATTO = 'DISTREV'"));
        // One signatory for role 1 and one for role 2, each valid for the whole of 2031 so that
        // the working date falls inside. The same number serves as key of the signature and of its
        // link to the document kind.
        for (const auto& [id, role, name] : {std::tuple{9801, 1, "Dott. Carlo Verdi"}, std::tuple{9802, 2, "Rag. Anna Neri"}}) {
            insert(S("CFFIRME"), {{S("IDFIRMA"), id}, {S("TITOLO"), S("Il firmatario")}, {S("DATAINIZIO"), S("2031-01-01")},
                                  {S("DATAFINE"), S("2031-12-31")}, {S("FIRMA"), S(name)}, {S("RUOLO"), role}});
            insert(S("CFFIRMEATTI"), {{S("IDFIRMEATTI"), id}, {S("IDFIRMA"), id}, {S("IDDESCRATTO"), kind.toLongLong()}});
        }
    }

    // Paths handed out by the virtual printer, oldest first.
    QStringList jobs;
    // How many times the print dialog was asked for. It stays at 0 for prints that go straight to
    // the printer.
    int dialogs = 0;
    // What the print dialog hook answers; false plays a user who cancels.
    bool dialogAnswer = true;
    QString debtor;
};

// --- the availability of assessments -------------------------------------------------------------

class DispAccTest : public ShownPrintForm<RevenuePrintFormsTest, TFormStampaDispAccertamenti> {
protected:
    void SetUp() override
    {
        ShownPrintForm::SetUp();
        // The form is opened here, so each test starts with the proposals for 2031 already in the
        // edits.
        show("Disponibilità Accertamenti", entrata.get());
    }
    // Reads the ten range edits as from/to pairs: centre number, its code, chapter, UEB and cost
    // centre. A text its edit holds as not valid gets a "!", while an empty edit gets none, since
    // an open range is allowed. Tests rely on this order: index 4 is the first chapter.
    QStringList ranges() const
    {
        QStringList out;
        for (controls::TCVEdit* e : {form->CVECodCdrInizio, form->CVECodCdrFine, form->EdtRespInizio, form->EdtRespFine, form->CVECapitoloInizio,
                                     form->CVECapitoloFine, form->CVEUEBInizio, form->CVEUEBFine, form->CVECodCdcInizio, form->CVECodCdcFine})
            out << e->GetText() + (e->Valid || e->GetText().isEmpty() ? QString() : L("!"));
        return out;
    }
};

TEST_F(DispAccTest, TheYearsRangesAreProposedAndZeroWithoutChapters)
{
    EXPECT_EQ(form->CVEEsercizio->GetText(), L("2031"));
    EXPECT_EQ(form->EdtDataRif->GetText(), L("20/06/2031"));
    // The expected limits of the centres are read from the tables, so they follow whatever centres
    // the database holds.
    const QString firstCdr = value(S("SELECT MIN(NUMCDR) FROM CFDESCENTRIRESP")), lastCdr = value(S("SELECT MAX(NUMCDR) FROM CFDESCENTRIRESP"));
    const QString firstResp = value(S("SELECT MIN(CODRESP) FROM CFCENTRIRESPONSABILITA")),
                  lastResp = value(S("SELECT MAX(CODRESP) FROM CFCENTRIRESPONSABILITA"));
    const struct {
        const char* year;
        QStringList expected; // "!" marks a value its look-up does not hold
    } cases[] = {
        {"2031", {firstCdr, lastCdr, firstResp, lastResp, L("60"), L("62"), L("2010010"), L("2010030"), QString(), QString()}},
        {"2099", {L("0!"), L("0!"), L("0!"), L("0!"), L("0!"), L("0!"), L("0!"), L("0!"), QString(), QString()}},
    };
    // 2099 comes last on purpose for the checks after the loop: they need the form left on a year
    // without chapters.
    for (const auto& k : cases) {
        // A leftover cost centre is typed before each change of year, so the empty last pair
        // expected above shows that YearChanged clears it.
        form->CVECodCdcInizio->SetText(L("0001"));
        form->CVEEsercizio->SetText(L(k.year));
        // The year is set by code, so the step that proposes the new ranges is called explicitly.
        form->YearChanged();
        EXPECT_EQ(ranges(), k.expected) << k.year;
    }
    // Earlier messages are dropped, so that lastText can only be the one raised by Check.
    boxes.clear();
    EXPECT_FALSE(form->Check()) << "a year without chapters prints nothing";
    EXPECT_TRUE(lastText().startsWith(L("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
    // "Abbandona" goes back to the current year
    form->Abbandona();
    // The form stood on 2099, where this edit held "0"; chapter 60 is the first of 2031, so the
    // ranges were proposed afresh.
    EXPECT_EQ(ranges().at(4), L("60"));
}

TEST_F(DispAccTest, TheLookUpsWriteTheRowChosenIntoTheirEdits)
{
    // Empties the look-up driver however the test ends, also when an ASSERT returns early. The
    // driver captures locals by reference and must not be left installed after them.
    struct Restore {
        ~Restore() { table::SetLookUpDriver({}); }
    } restore;
    // Each case names the link to click, the column and value to choose, and the edit that must
    // receive it. An empty last value means that a label beside the edit, if there is one, stays
    // blank.
    const struct {
        const char* link;
        const char* field;
        QString value;
        controls::TCVEdit* edit;
        QString shown;
    } cases[] = {
        {"LblCdrFine", "NUMCDR", numA, form->CVECodCdrFine, value(S("SELECT DESCDR FROM CFDESCENTRIRESP WHERE NUMCDR = ?"), {numA.toLongLong()})},
        {"LblCapInizio", "CAP", L("61"), form->CVECapitoloInizio, QString()},
        {"LblUebFine", "UEB", L("2010020"), form->CVEUEBFine, QString()},
    };
    for (const auto& k : cases) {
        QStringList years;
        // Plays the user in the look-up: it notes the years of the rows offered, then moves to the
        // wanted row and accepts. If the row is not there it rejects, and the comparison of the
        // edit's text then fails.
        table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
            TDataSet* rows = lookUp.DataSet();
            // Not every look-up carries a year. Where the field is missing the list of years stays
            // empty and the check after the click is skipped.
            if (rows->findField(L("ESER")))
                for (rows->first(); !rows->eof(); rows->next())
                    years << rows->fieldByName(L("ESER"))->asString();
            years.removeDuplicates();
            return rows->locate(QString::fromLatin1(k.field), k.value) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        auto* link = form->findChild<QPushButton*>(L(k.link));
        ASSERT_TRUE(link) << k.link;
        link->click();
        EXPECT_EQ(k.edit->GetText(), k.value) << k.link;
        // The label may hold more after a double dagger (U+2021), so only the part before the
        // first one is compared with the description.
        if (k.edit->ShowLabel())
            EXPECT_EQ(k.edit->ShowLabel()->text().section(QChar(0x2021), 0, 0), k.shown) << k.link;
        if (!years.isEmpty())
            EXPECT_EQ(years, QStringList{L("2031")}) << "the chapters of the year only";
    }
}

TEST_F(DispAccTest, WithoutAReferenceDateNothingIsAsked)
{
    // A null date empties the edit, which otherwise holds the working date.
    form->EdtDataRif->SetDate(QDate());
    EXPECT_FALSE(form->Anteprima());
    EXPECT_EQ(lastText(), L("Dati obbligatori non inseriti o errati"));
    EXPECT_EQ(boxes.last().icon, int(IconWarning));
    // A successful Prepare leaves four views behind, so an empty list shows that the check stops
    // the preview before any of them is created.
    EXPECT_TRUE(form->Views().isEmpty()) << "no stored call";
}

TEST_F(DispAccTest, ThePrintShowsEachCentreOnItsOwnPageWithItsTotals)
{
    // The amounts expected below are those at the end of the year, not those at the working date
    // the form proposes.
    form->EdtDataRif->SetText(L("31/12/2031"));
    const struct {
        QChar language;
        QStringList expected;
    } cases[] = {
        {QLatin1Char('0'), {L("Disponibilità Accertamenti"), L("Centro di Responsabilità"), L("Capitolo/Articolo"), L("Totale Capitolo"),
                            L("Totale UEB"), L("Totale Ufficio"), L("Stanziamento"), L("Disponibilità da Accertare"), L("Creditore:"),
                            L("n°. 1 del 01/02/2031"), L("Accertamento 601"), L("Dettaglio 601/2"), L("170,00"), L("700,00"), L("1.050,00"),
                            L("610,00")}},
        {QLatin1Char('1'), {L("Verfügbarkeit der Feststellungen"), L("Summe Kapitel"), L("Summe Amt"), L("Noch festzustellen"), L("Schuldner:")}},
    };
    // The same form prints both languages in turn. Prepare has to run before Report each time,
    // because the report reads what Prepare has set up.
    for (const auto& k : cases) {
        form->SetPrintLanguage(k.language);
        ASSERT_TRUE(form->Prepare()) << lastText().toStdString();
        std::shared_ptr<report::Document> doc = form->Report();
        ASSERT_TRUE(doc) << lastText().toStdString();
        // Runs of blanks and line ends become single spaces, so a phrase such as "n°. 1 del
        // 01/02/2031" is found however the PDF lays it out.
        const QString all = text(*doc, L("disp") + k.language).simplified();
        for (const QString& e : k.expected)
            EXPECT_TRUE(all.contains(e)) << k.language.toLatin1() << " lacks " << e.toStdString() << "\n" << all.left(3000).toStdString();
        // centre A's lines on the first page, centre B's alone on the second
        ASSERT_EQ(doc->pageCount(), 2) << doc->plainText().toStdString();
        // The pages are cut from two copies and doc stays whole: first keeps page one, second
        // keeps page two. This needs the page count asserted above, or the erase would go past the
        // end. A text found in a copy is thereby known to be on that page.
        report::Document first = *doc, second = *doc;
        first.pages.erase(first.pages.begin() + 1);
        second.pages.erase(second.pages.begin());
        EXPECT_TRUE(first.plainText().contains(L("Accertamento 602")));
        EXPECT_FALSE(first.plainText().contains(L("Accertamento 605")));
        EXPECT_TRUE(second.plainText().contains(L("Accertamento 605")));
    }
}

TEST_F(DispAccTest, RangesThatChooseNothingSayDatiNonTrovati)
{
    // Both ends are set to one cost centre. The range is well formed, so Prepare succeeds and
    // creates its four views; only Report finds that there are no rows and returns nothing.
    form->CVECodCdcInizio->SetText(L("0003"));
    form->CVECodCdcFine->SetText(L("0003"));
    ASSERT_TRUE(form->Prepare());
    EXPECT_EQ(form->Views().size(), 4);
    EXPECT_FALSE(form->Report());
    EXPECT_EQ(lastText(), L("Dati non trovati"));
    EXPECT_EQ(boxes.last().caption, L("Principale: DBDettaglio")) << "the report's description";
}

TEST_F(DispAccTest, TheCoverGoesWhereTheLastPrintWentAndTheViewsGoWithTheForm)
{
    // This preview user only looks and does not print; shown counts the previews opened.
    auto user = std::make_shared<PreviewUser>(false);
    report::registerPreviewPlugin(user);
    // before any print the cover is shown
    ASSERT_TRUE(form->StampaCopertina());
    EXPECT_EQ(user->shown, 1);
    EXPECT_TRUE(jobs.isEmpty());
    // Cover builds the document without sending it anywhere, so the counts of previews and of jobs
    // checked further on are not disturbed.
    std::shared_ptr<report::Document> cover = form->Cover();
    ASSERT_TRUE(cover);
    const QString coverText = text(*cover, L("cover")).simplified();
    for (const QString& e : {L("Disponibilità Accertamenti"), L("Esercizio : 2031"), L("Data : 20/06/2031")})
        EXPECT_TRUE(coverText.contains(e)) << e.toStdString() << "\n" << coverText.toStdString();

    // After this print the destination is the printer: the next cover becomes job 2 and the number
    // of previews stays at 1.
    ASSERT_TRUE(form->Stampa());
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(PdfText(jobs.first()).contains(L("Totale Ufficio")));
    ASSERT_TRUE(form->StampaCopertina());
    EXPECT_EQ(jobs.size(), 2) << "the cover follows the print to the printer";
    EXPECT_EQ(user->shown, 1);

    // The names are copied while the form is open, so that the same views can be looked for in the
    // database after it closes.
    const QStringList views = form->Views();
    ASSERT_EQ(views.size(), 4);
    for (const QString& v : views)
        EXPECT_TRUE(db::SqlRunner(body->connection()).viewExists(v)) << v.toStdString();
    // Closing the form is what drops the views; until then they must exist, as the loop above
    // checks.
    form->reject();
    for (const QString& v : views)
        EXPECT_FALSE(db::SqlRunner(body->connection()).viewExists(v)) << v.toStdString();
    EXPECT_FALSE(entrata->CFTestata->active());
}

// --- the treasury list -------------------------------------------------------------------------------

class DistintaTest : public ShownPrintForm<RevenuePrintFormsTest, TFormStampaDistintaRev> {
protected:
    void SetUp() override
    {
        ShownPrintForm::SetUp();
        // The signatures go in before any form is opened, so every list prepared by the tests
        // finds them.
        signatures();
    }
    // Not called in SetUp, because several tests close the form with form.reset() and open it
    // again to see what a later session finds.
    void open() { show("Distinta Reversali", entrata.get()); }
    // A new list of every printed order of 2031, prepared.
    void prepared()
    {
        open();
        // The first page offers a new list by default, so one step forward reaches its page, and
        // Calcola then works on the ranges proposed there.
        form->BtnNextClick();
        ASSERT_TRUE(form->Calcola()) << lastText().toStdString();
    }
    // Finds the order by the NUMREV its node carries, not by the node's text. Selecting a node
    // marks its order as left out of the list; earlier selections are not cleared here.
    void select(const QString& numRev)
    {
        for (int i = 0; i < form->DBTreeDebN->NodeCount(); ++i)
            if (form->DBTreeDebN->NodeOf(form->DBTreeDebN->NodeAt(i)).values.value(L("NUMREV")).toString() == numRev)
                form->DBTreeDebN->NodeAt(i)->setSelected(true);
    }
};

TEST_F(DistintaTest, ThePagesTheirDefaultsAndTheCopies)
{
    open();
    EXPECT_EQ(form->CurrentPage(), form->TS1);
    EXPECT_EQ(form->windowTitle(), L("Autocomposizione Stampa Distinta"));
    EXPECT_FALSE(form->BtnPrior->isEnabled());
    form->BtnNextClick();
    ASSERT_EQ(form->CurrentPage(), form->TS2);
    EXPECT_EQ(form->CVEEsercizioS->GetText(), L("2031"));
    // The backslashes make the four digits of 2031 fixed characters of the mask, so only the day
    // and the month can be typed.
    EXPECT_EQ(form->CVEDataInizio->EditMask(), L("!99/99/\\2\\0\\3\\1;1;_"));
    EXPECT_EQ(form->CVEDataInizio->text(), L("01/01/2031"));
    EXPECT_EQ(form->CVEDataFine->text(), L("31/12/2031"));
    // the printed orders of the period; 705 is not printed
    EXPECT_EQ(form->CVERevInizio->GetText(), L("1"));
    EXPECT_EQ(form->CVERevFine->GetText(), L("4"));
    EXPECT_EQ(form->LblDesRevFine->text(), L("Reversale 4"));
    EXPECT_FALSE(form->BtnAnteprimaS->isEnabled());
    EXPECT_TRUE(form->BtnAnnullaDistinta->isEnabled());
    // a March period
    form->CVEDataInizio->SetText(L("01/03/2031"));
    form->CVEDataFine->SetText(L("31/03/2031"));
    // Works out the order numbers again from the two dates just set. In March only orders 3 and 4
    // remain of the 1 to 4 proposed for the whole year.
    form->ComputeOrderRange();
    EXPECT_EQ(form->CVERevInizio->GetText() + L("-") + form->CVERevFine->GetText(), L("3-4"));

    // copies: the option, 2 without it, 1 for a file
    const struct {
        const char* option;
        int copies;
    } copies[] = {{nullptr, 2}, {"5", 5}, {"molte", 2}};
    for (const auto& c : copies) {
        // The row is removed first in every round, so the case without an option really has none
        // and the others have exactly one.
        exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'NUMCOPIESTAMPE'"));
        if (c.option)
            exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('NUMCOPIESTAMPE', '%1', 0, 1)").arg(L(c.option)));
        // The options are closed so that they are read again with the row just written, and
        // Abbandona then puts the form back to its defaults, copies included.
        options->close();
        form->Abbandona();
        EXPECT_EQ(form->EdtNumCopie->value(), c.copies) << (c.option ? c.option : "missing");
        // Printing to a file forces one copy and locks the field. Turning it off must bring back
        // the number from the options, not leave the 1.
        form->StampaSuFile(true);
        EXPECT_EQ(form->EdtNumCopie->value(), 1);
        EXPECT_FALSE(form->EdtNumCopie->isEnabled());
        form->StampaSuFile(false);
        EXPECT_EQ(form->EdtNumCopie->value(), c.copies);
        EXPECT_TRUE(form->EdtNumCopie->isEnabled());
    }

    form->BtnPriorClick();
    // "S" chooses the reprint, so the same Next button now leads to the third page instead of the
    // second.
    form->CVRGScelta->SetValue(L("S"));
    form->BtnNextClick();
    ASSERT_EQ(form->CurrentPage(), form->TS3);
    EXPECT_EQ(form->windowTitle(), L("Autocomposizione Ristampa Distinte"));
    EXPECT_EQ(form->CVEDistintaInizio->GetText(), QString()) << "no list in 2031 yet";
}

// The range's look-up lists the orders with their dates written as everywhere else, never as ISO.
TEST_F(DistintaTest, TheRangeLookUpShowsTheOrdersDatesAsDayMonthYear)
{
    struct Restore {
        ~Restore() { table::SetLookUpDriver({}); }
    } restore;
    open();
    form->BtnNextClick();
    QStringList cells;
    // Copies the text of every cell as the grid displays it, then rejects, so the range of the
    // form is not touched.
    table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
        const QAbstractItemModel* m = lookUp.DBGrid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
        return int(QDialog::Rejected);
    });
    auto* link = form->findChild<QPushButton*>(L("LblDaRev"));
    ASSERT_TRUE(link);
    link->click();
    // Needed because an empty grid would pass the check for ISO dates without proving anything.
    ASSERT_FALSE(cells.isEmpty());
    // The two patterns differ on purpose: an ISO date is refused even inside a longer text, while
    // the day/month/year form must fill a whole cell.
    const QRegularExpression iso(L("\\b\\d{4}-\\d{2}-\\d{2}\\b")), shown(L("^\\d{2}/\\d{2}/\\d{4}$"));
    EXPECT_TRUE(cells.filter(iso).isEmpty()) << cells.filter(iso).join(L(" | ")).toStdString();
    EXPECT_FALSE(cells.filter(shown).isEmpty()) << cells.join(L(" | ")).toStdString();
}

// On a small screen the list's page shows its dates, its range's look-up and its orders whole: the
// look-up titles every column and keeps them in sight, the list of orders is as wide as its rows.
TEST_F(DistintaTest, TheRangeItsLookUpAndItsOrdersShowWhole)
{
    struct Restore {
        ~Restore() { table::SetLookUpDriver({}); }
    } restore;
    open();
    // Widths are only meaningful once the window is laid out, so the form is really shown and its
    // pending events are run before measuring.
    form->show();
    form->BtnNextClick();
    QApplication::processEvents();
    // The text must fit with 8 pixels to spare for the frame and margins of the edit.
    for (controls::TCVEdit* e : { form->CVEDataInizio, form->CVEDataFine })
        EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(e->text()) + 8) << e->text().toStdString();
    QStringList titles;
    int columns = 0, inSight = 0, wide = 0, room = 0;
    // The measures are taken inside the driver, while the look-up is open, and compared after it
    // has closed.
    table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
        lookUp.show();
        QApplication::processEvents();
        const QAbstractItemModel* m = lookUp.DBGrid->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            titles << m->headerData(c, Qt::Horizontal).toString();
            columns += lookUp.DBGrid->columnWidth(c);
        }
        inSight = lookUp.DBGrid->viewport()->width();
        wide = lookUp.frameGeometry().width();
        room = lookUp.screen()->availableGeometry().width();
        return int(QDialog::Rejected);
    });
    form->findChild<QPushButton*>(L("LblDaRev"))->click();
    // Matches a heading made only of capitals, digits and underscores, such as NUMREV: a raw
    // column name shown in place of a title.
    const QRegularExpression columnName(L("^[A-Z][A-Z0-9_]+$"));
    EXPECT_TRUE(titles.filter(columnName).isEmpty()) << titles.join(L(", ")).toStdString();
    // Either all columns fit in the grid, or the look-up is already as wide as the screen allows
    // and can grow no further.
    EXPECT_TRUE(inSight >= columns || wide == room)
        << "the look-up's columns in sight, or it as wide as the screen: " << wide;
    ASSERT_TRUE(form->Calcola()) << lastText().toStdString();
    // Calcola changes the size of the window. The second pass handles events posted during the
    // first, so the widths read below are settled.
    QApplication::processEvents();
    QApplication::processEvents();
    controls::TCVDBTreeView* tree = form->DBTreeDebN;
    ASSERT_GT(tree->NodeCount(), 0);
    const int screen = form->screen()->availableGeometry().width();
    EXPECT_GT(form->width(), 700) << "the window grew for its list";
    for (int i = 0; i < tree->NodeCount(); ++i) {
        const QString node = tree->NodeAt(i)->text(0);
        // The room an order needs is its text in the font of its own node plus one step of
        // indentation, since the tree shifts its rows to the right.
        const int needed = QFontMetrics(tree->NodeFont(tree->NodeAt(i), false)).horizontalAdvance(node)
            + tree->indentation();
        EXPECT_TRUE(tree->viewport()->width() >= needed || form->frameGeometry().width() == screen)
            << "the order whole, or the window as wide as the screen: " << node.toStdString();
    }
    EXPECT_LE(form->frameGeometry().width(), screen);
}

TEST_F(DistintaTest, ANewListNeedsItsRangesAndOrders)
{
    open();
    form->BtnNextClick();
    // The first three cases fail on the form's own checks: no orders, a first number above the
    // last, and 31 February. The fourth is well formed but asks for order 5 alone, which is not
    // printed, so it gets a different message.
    const struct {
        const char *first, *last, *from, *to;
        QString message;
    } cases[] = {
        {"0", "0", "01/01/2031", "31/12/2031", L("Dati per il calcolo non inseriti o errati")},
        {"3", "2", "01/01/2031", "31/12/2031", L("Dati per il calcolo non inseriti o errati")},
        {"1", "4", "31/02/2031", "31/12/2031", L("Dati per il calcolo non inseriti o errati")},
        {"5", "5", "01/01/2031", "31/12/2031", L("Le reversali richieste non possono essere inserite in una distinta")},
    };
    // All four edits are set in every round, because the form is reused and would otherwise keep
    // values from the case before.
    for (const auto& k : cases) {
        form->CVEDataInizio->SetText(L(k.from));
        form->CVEDataFine->SetText(L(k.to));
        form->CVERevInizio->SetText(L(k.first));
        form->CVERevFine->SetText(L(k.last));
        boxes.clear();
        EXPECT_FALSE(form->Calcola()) << k.first << "-" << k.last;
        EXPECT_EQ(lastText(), k.message);
        EXPECT_EQ(boxes.last().caption, L("Stampa Distinta"));
        // A refused calculation must leave the form as it was: nothing prepared and the button
        // still enabled for another try.
        EXPECT_FALSE(form->Prepared());
        EXPECT_TRUE(form->BtnRicalcola->isEnabled());
    }
}

TEST_F(DistintaTest, APreparedListShowsItsOrdersAndABarePreviewRecordsNothing)
{
    prepared();
    EXPECT_EQ(form->ListNumber(), L("1"));
    ASSERT_EQ(form->DBTreeDebN->NodeCount(), 4);
    QStringList nodes;
    for (int i = 0; i < 4; ++i)
        nodes << form->DBTreeDebN->NodeAt(i)->text(0);
    // Order 2 was annulled, so its node carries the date of annulment and is drawn in red, yet it
    // still belongs to the list.
    EXPECT_EQ(nodes.at(1).toStdString(), "Reversale : 2 Reversale 2  Annullata il 10/04/2031");
    EXPECT_EQ(form->DBTreeDebN->NodeColor(form->DBTreeDebN->NodeAt(1), false), QColor(Qt::red));
    EXPECT_NE(form->DBTreeDebN->NodeColor(form->DBTreeDebN->NodeAt(0), false), QColor(Qt::red));
    // while prepared its choice stays as calculated
    for (QWidget* w : std::initializer_list<QWidget*>{form->BtnRicalcola, form->BtnAbbandonaS, form->BtnPrior, form->BtnAnnullaDistinta,
                                                      form->CVERevInizio, form->CVEDataInizio})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(form->BtnAnteprimaS->isEnabled());

    auto look = std::make_shared<PreviewUser>(false);
    report::registerPreviewPlugin(look);
    // AnteprimaNew tells whether the list was printed from the preview, so false here is the
    // expected result and not an error.
    EXPECT_FALSE(form->AnteprimaNew());
    EXPECT_EQ(look->shown, 1);
    EXPECT_FALSE(form->Printed()) << "only looked at";
    ASSERT_TRUE(form->LastDocument());
    const QString previewed = text(*form->LastDocument(), L("preview")).simplified();
    for (const QString& e : {L("Distinta Reversale n° 1 del 20/06/2031"), L("ANNULLATA"), L("Annullata il: 10/04/2031 per Errore di imputazione"),
                             L("Dott. Carlo Verdi"), L("Rag. Anna Neri"), L("Totale Generale"), L("Il Tesoriere"), L("Timbro")})
        EXPECT_TRUE(previewed.contains(e)) << e.toStdString() << "\n" << previewed.toStdString();
    // The form is closed before the database is read, so the checks see what is left after the
    // prepared list has been discarded.
    form->reject();
    EXPECT_EQ(listed(), (QStringList{L("1 -"), L("2 -"), L("3 -"), L("4 -"), L("5 -")})) << "a bare preview records nothing";
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFSTAMPADISTREV")), L("0")) << "nor keeps the prepared list";
    for (const QString& v : form->Views())
        EXPECT_FALSE(db::SqlRunner(body->connection()).viewExists(v));
}

TEST_F(DistintaTest, AListWrittenToAFileIsRecordedWithoutTheOrdersLeftOut)
{
    prepared();
    select(L("3"));
    // LeftOut gives the keys of the orders, not their numbers: order 3 has key 703.
    EXPECT_EQ(form->LeftOut(), QStringList{L("703")});
    form->ChkStpFile->setChecked(true);
    EXPECT_FALSE(form->BtnAnteprimaS->isEnabled());
    // the save dialog cancelled: nothing printed, the form stays
    TFormStampaDistintaRev::SetFileChooser([](QWidget*) { return QString(); });
    // Each call of StampaNew asks for confirmation, so one Yes is queued for this attempt and
    // another for the one that succeeds.
    boxes.push(ResultYes);
    EXPECT_FALSE(form->StampaNew());
    EXPECT_FALSE(form->Printed());
    // The extension is typed in capitals, to check that it is recognised whatever its case and
    // that no second one is added.
    const QString typed = dir.filePath(L("distinta.PDF"));
    TFormStampaDistintaRev::SetFileChooser([typed](QWidget*) { return typed; });
    boxes.push(ResultYes);
    ASSERT_TRUE(form->StampaNew()) << lastText().toStdString();
    ASSERT_GE(boxes.count(), 2);
    // Counted from the end, because the cancelled attempt left boxes of its own: the question
    // comes last but one, the closing message last.
    EXPECT_EQ(boxes.boxes().at(boxes.count() - 2).text, L("Confermi la stampa?"));
    EXPECT_EQ(boxes.boxes().at(boxes.count() - 1).text, L("Stampa salvata nel file %1").arg(QDir::toNativeSeparators(typed)))
        << "the end says where the file went";
    EXPECT_TRUE(QFileInfo::exists(typed)) << "a name typed with its extension keeps it once";
    EXPECT_FALSE(QFileInfo::exists(typed + L(".pdf")));
    const QString written = PdfText(typed).simplified();
    EXPECT_FALSE(written.contains(L("Reversale 3"))) << written.toStdString();
    // what the file shows as the list's total leaves 703 out: 80,00 + 0,00 competence, 60,00 residues
    EXPECT_TRUE(written.contains(L("Totali Attuali €80,00 €60,00"))) << written.toStdString();
    EXPECT_TRUE(written.contains(L("Totale Generale €140,00"))) << written.toStdString();
    // The form is destroyed before the orders are read, so the result does not depend on anything
    // it still holds.
    form.reset();
    EXPECT_EQ(listed(), (QStringList{L("1 1"), L("2 1"), L("3 -"), L("4 1"), L("5 -")}));
    // The amounts are stored in cents: 80,00 of competence and 60,00 of residues give 8000/6000,
    // with order 3 left out here as in the file.
    EXPECT_EQ(value(S("SELECT IMPREVCOMP || '/' || IMPREVRES FROM CFDISTINTEREV WHERE ESER = 2031 AND NUMDISTINTA = 1")), L("8000/6000"));
}

TEST_F(DistintaTest, APrintIsConfirmedAndRecordedAndAnnullaRecordsNothing)
{
    prepared();
    // With No nothing is sent and the list stays prepared, so BtnAnnulla can still discard it
    // along with its rows in CFSTAMPADISTREV.
    boxes.push(ResultNo);
    EXPECT_FALSE(form->StampaNew());
    EXPECT_TRUE(form->BtnAnnulla->isEnabled()) << "not confirmed";
    EXPECT_TRUE(jobs.isEmpty());
    form->BtnAnnullaClick();
    form.reset();
    EXPECT_EQ(listed(), (QStringList{L("1 -"), L("2 -"), L("3 -"), L("4 -"), L("5 -")}));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFSTAMPADISTREV")), L("0"));

    // The number 1 is free again, since the list given up was never recorded; the new one takes
    // it, as the printed text shows.
    prepared();
    boxes.push(ResultYes);
    ASSERT_TRUE(form->StampaNew()) << lastText().toStdString();
    EXPECT_FALSE(form->BtnAnnulla->isEnabled()) << "a confirmed print cannot be cancelled";
    EXPECT_EQ(dialogs, 0) << "a new list goes to the printer without its dialog";
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(PdfText(jobs.first()).contains(L("Distinta Reversale n° 1")));
    form.reset();
    EXPECT_EQ(listed(), (QStringList{L("1 1"), L("2 1"), L("3 1"), L("4 1"), L("5 -")}));
}

TEST_F(DistintaTest, AConfirmedPrintThatDidNotGoOutLeavesAnnullaToGiveTheListUp)
{
    // Three ways for a print to fail after the user has said Yes. The arrange step runs after
    // prepared() because two of the cases work on the open form.
    const struct {
        const char* why;
        std::function<void()> arrange;
    } cases[] = {
        {"the file's save dialog cancelled",
         [this] {
             form->ChkStpFile->setChecked(true);
             TFormStampaDistintaRev::SetFileChooser([](QWidget*) { return QString(); });
         }},
        {"the file cannot be written",
         [this] {
             form->ChkStpFile->setChecked(true);
             // The folder "missing" does not exist, so the file cannot be created. The printer
             // case below fails in the same way.
             TFormStampaDistintaRev::SetFileChooser([this](QWidget*) { return dir.filePath(L("missing/distinta.pdf")); });
         }},
        {"the printer fails", [this] { report::setVirtualPrinter([this] { return dir.filePath(L("missing/job.pdf")); }); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        prepared();
        c.arrange();
        boxes.push(ResultYes);
        EXPECT_FALSE(form->StampaNew());
        EXPECT_FALSE(form->Printed());
        EXPECT_TRUE(form->BtnAnnulla->isEnabled()) << "the list may still be given up";
        EXPECT_TRUE(form->BtnStampaS->isEnabled()) << "or printed again";
        // Gives up the list that was confirmed but never went out. It must close the form as
        // rejected and leave no trace in the orders or in the prepared rows.
        form->BtnAnnullaClick();
        EXPECT_EQ(form->result(), int(QDialog::Rejected));
        form.reset();
        EXPECT_EQ(listed(), (QStringList{L("1 -"), L("2 -"), L("3 -"), L("4 -"), L("5 -")})) << "nothing recorded";
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFSTAMPADISTREV")), L("0"));
        // Puts back the hooks a case may have changed, with the same printer as in SetUp, so the
        // next case fails only for its own reason.
        TFormStampaDistintaRev::SetFileChooser({});
        report::setVirtualPrinter([this] {
            jobs << dir.filePath(L("job-%1.pdf").arg(jobs.size() + 1));
            return jobs.last();
        });
    }
}

TEST_F(DistintaTest, ModificaReportEditsAPersonalCopyOfTheListLayout)
{
    // a program folder of its own: the personal copy goes there
    QTemporaryDir program;
    QDir().mkpath(program.filePath(L("Report")));
    const QString standard = program.filePath(L("Report/RptDistintaRev.rtm"));
    // The standard layout is copied into the temporary folder, so the edits of this test never
    // reach the one in the source tree.
    ASSERT_TRUE(QFile::copy(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/RptDistintaRev.rtm"), standard));
    print::setProgramFolder(program.path());
    QStringList opened;
    // Takes the place of the layout editor: it notes which file would be edited and saves it
    // unchanged.
    report::setTemplateEditorHook([&](report::TReportTemplateEditor& editor) {
        opened << editor.customPath();
        editor.save();
    });
    // Granted before the form is opened, since the form offers the button for changing the layout
    // only to users who hold this right.
    corvan::revenue::testing::GrantCustomPrints(body->connection(), body->sessionCode());
    // A list has to be printed and recorded first, because the reprint page works on recorded
    // lists only.
    prepared();
    boxes.push(ResultYes);
    ASSERT_TRUE(form->StampaNew());
    form.reset();

    open();
    form->CVRGScelta->SetValue(L("S"));
    form->BtnNextClick();
    EXPECT_FALSE(form->BtnModReport->isHidden());
    // isVisibleTo asks whether the box would show inside the form, whether or not the form itself
    // is on the screen. The box appears only once a personal copy exists.
    EXPECT_FALSE(form->ChkStpPers->isVisibleTo(form.get()));
    const print::LanguageMenu italian = print::LanguageMenu::forLanguage(QLatin1Char('0'));
    // The expected path is built with the program's own function for the folder of personal
    // reports, so the test does not repeat the folder's layout.
    const QString personal = program.filePath(print::GetCartellaReportPers(print::PrintOptions(), &italian, false, true) + L("RptDistintaRev.rtm"));
    ASSERT_TRUE(form->ModificaReport()) << lastText().toStdString();
    EXPECT_EQ(opened, QStringList{personal}) << "never the standard file";
    EXPECT_TRUE(form->ChkStpPers->isVisibleTo(form.get()));
    EXPECT_TRUE(form->ChkStpPers->isChecked());
    // the user's change survives a second edit, and the reprint follows the personal layout
    QFile f(personal);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    f.close();
    ASSERT_TRUE(text.contains(L("Il Tesoriere")));
    // Changes one word in the personal copy only. If the second ModificaReport copied the standard
    // file again, "Il Cassiere" would be lost; if the reprint used the standard layout, it would
    // not appear in the PDF.
    text.replace(L("Il Tesoriere"), L("Il Cassiere"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
    f.close();
    ASSERT_TRUE(form->ModificaReport());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(L("Il Cassiere")));
    f.close();
    form->show(); // the print reads the check box as the user sees it
    ASSERT_TRUE(form->StampaReprint());
    EXPECT_TRUE(PdfText(jobs.last()).contains(L("Il Cassiere")));
    form.reset();
    report::setTemplateEditorHook({});
}

TEST_F(DistintaTest, ThePrintFromThePreviewRecordsTheList)
{
    prepared();
    // This user prints from the preview. AnteprimaNew then returns true and the list is recorded
    // just as after StampaNew.
    report::registerPreviewPlugin(std::make_shared<PreviewUser>(true));
    ASSERT_TRUE(form->AnteprimaNew());
    EXPECT_EQ(jobs.size(), 1);
    form.reset();
    EXPECT_EQ(listed().first(), L("1 1"));
}

TEST_F(DistintaTest, TheLastListIsAnnulledAfterTheQuestionAndReprintedAsRecorded)
{
    open();
    form->BtnNextClick();
    // With no list recorded for the year there is nothing to annul, so the call fails with a
    // message and the page remains usable for Calcola.
    EXPECT_FALSE(form->AnnullaUltimaDistinta());
    EXPECT_EQ(lastText(), L("Distinte non presenti per l'esercizio in corso "));
    ASSERT_TRUE(form->Calcola());
    boxes.push(ResultYes);
    ASSERT_TRUE(form->StampaNew());
    form.reset();

    open();
    form->BtnNextClick();
    // Orders 1 to 4 are all in list 1 and order 5 is not printed, so no order is free and the
    // proposed range falls to 0.
    EXPECT_EQ(form->CVERevInizio->GetText(), L("0")) << "every printed order is listed";
    // The question names the list to be annulled. Answering No must leave its orders tied to it.
    boxes.push(ResultNo);
    EXPECT_FALSE(form->AnnullaUltimaDistinta());
    EXPECT_EQ(lastText(), L("ATTENZIONE!\nLa distinta n° 1 del 2031 sta per essere annullata.\nSicuri di voler continuare?"));
    EXPECT_EQ(listed().first(), L("1 1"));
    form.reset();

    // the reprint of the recorded list
    open();
    form->CVRGScelta->SetValue(L("S"));
    form->BtnNextClick();
    EXPECT_EQ(form->CVEDistintaInizio->GetText() + L("-") + form->CVEDistintaFine->GetText(), L("1-1"));
    // Unlike a new list, a reprint passes through the print dialog, so cancelling there has to
    // stop it before a job is asked for.
    dialogAnswer = false;
    EXPECT_FALSE(form->StampaReprint()) << "the print dialog cancelled";
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(jobs.size() == 1) << "only the first print";
    dialogAnswer = true;
    ASSERT_TRUE(form->StampaReprint());
    ASSERT_EQ(jobs.size(), 2);
    const QString again = PdfText(jobs.last()).simplified();
    EXPECT_TRUE(again.contains(L("Distinta Reversale n° 1 del 20/06/2031"))) << again.toStdString();
    form.reset();
    EXPECT_EQ(listed().first(), L("1 1")) << "a reprint records nothing";

    open();
    form->BtnNextClick();
    boxes.push(ResultYes);
    // The annulment frees the orders: their list number is null again, and the page proposes them
    // anew without being reopened.
    ASSERT_TRUE(form->AnnullaUltimaDistinta());
    EXPECT_EQ(listed(), (QStringList{L("1 -"), L("2 -"), L("3 -"), L("4 -"), L("5 -")}));
    EXPECT_EQ(form->CVERevFine->GetText(), L("4")) << "its orders may be listed again";
}

TEST_F(DistintaTest, TheMenuCommandsOpenBothForms)
{
    RegisterRevenuePrintForms();
    DispatchContext context;
    context.userName = L("ADMIN");
    QStringList seen;
    // The drivers take the place of the user at the opened form: they note what it shows and close
    // it as rejected, so the dispatch does not wait for anyone.
    TFormStampaDistintaRev::SetDriver([&](TFormStampaDistintaRev& f) {
        seen << f.StatusInfo->Panel(0)->text() + L(" | ") + f.windowTitle();
        return int(QDialog::Rejected);
    });
    TFormStampaDispAccertamenti::SetDriver([&](print::TPrintForm& p) {
        // The driver receives the common base class. The cast holds because this driver is
        // installed on TFormStampaDispAccertamenti and so is called for that form.
        auto& f = static_cast<TFormStampaDispAccertamenti&>(p);
        seen << f.StatusInfo->Panel(0)->text() + L(" | ") + f.CVEEsercizio->GetText() + L(" | ") + f.CVECapitoloFine->GetText();
        return int(QDialog::Rejected);
    });
    for (const char* code : {"DISTREV", "PRNDISPACC"}) {
        const DispatchResult r = CommandDispatcher::instance().Dispatch(L(code), L("Stampa"), L("011111"), context);
        EXPECT_EQ(r.outcome, DispatchOutcome::Opened) << code;
    }
    // The order follows the two codes dispatched. The texts show that the user's name reached both
    // status bars and that the second form opened with its proposals for 2031, last chapter 62.
    EXPECT_EQ(seen, (QStringList{L("UTENTE : ADMIN | Autocomposizione Stampa Distinta"), L("UTENTE : ADMIN | 2031 | 62")}));
}

} // namespace

} // namespace corvan::revenue::testing
