// The three invoice lists, opened through their menu commands in 2024 on the demo sections (ACQ 1
// purchases, VEN 2 sales) and a second purchase section IST 5:
//   9201 purchase ACQ, centre 2, half paid, due 15/03/2024     9202 purchase IST, no centre, paid, due 30/06/2024
//   9203 purchase ACQ, centre 3, not paid, due 31/03/2024
// the defaults, the payment state's label and slot, the due date as a bound value, the missing dates,
// the sections of the kind, the number look-up, and the pages of each print (kept as PNG when asked).

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/FrmLookUp.h"
#include "creditors/FrmDMServizi.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/print/FirmeDatabase.h"
#include "invoices/DMIva.h"
#include "invoices/FrmDMStampeIva.h"
#include "invoices/FrmStampaElFatt.h"
#include "invoices/VatTableForms.h"
#include "invoices/tests/VatPrintFixture.h"
#include "movements/tests/MovementHost.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/tests/PrintTestHelpers.h"
#include "testing/ScriptedResponder.h"

#include <QAction>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

using namespace corvan;
using corvan::invoices::TFormStampaElFattBase;

namespace {

// Each test opens one of three invoice lists through its menu command and reads back what was
// printed. SetUp stores three purchase invoices with different centres, due dates and paid
// amounts, so that each filter can be told by which of F-1, F-2 and F-3 remain. The test bodies
// run inside run(), while the form is open. printed() prints from the form and returns the text of
// the new job, which the expectations then search. Options that a form should see are set before
// run() is called.
class FrmStampaElFattTest : public invoices::testing::VatPrintHost {
protected:
    // The working year must agree with the ESER and the dates of the invoices stored below,
    // because the form's default ranges are taken from 2024.
    FrmStampaElFattTest() : VatPrintHost(2024) {}
    void SetUp() override
    {
        // The base comes first: the session, the procedures and the tables used by the following
        // lines belong to it.
        VatPrintHost::SetUp();
        creditors::TDMServizi::SetConnection(&session, &proc);
        insert(S("CISEZIVA"), {{S("IDSEZIVA"), 5}, {S("IDREGIVA"), 1}, {S("DESSEZ"), S("Istituzionale")}, {S("FLRILIVA"), S("N")},
                               {S("CODAERARIA"), S("IST")}});
        // The lowest and the highest subject code of the demo. With a single subject in the table
        // both are the same, and the statement test allows for that.
        first = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        second = value(S("SELECT MAX(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        // Amounts are whole cents: 12200 prints as 122,00. Half of it is paid on the next line,
        // which makes F-1 the partly paid invoice.
        invoice(9201, 1, "F-1", "2024-03-15", first, 2, 12200);
        payment(9201, 6100);
        invoice(9202, 5, "F-2", "2024-06-30", second, 0, 24400);
        payment(9202, 24400);
        // No payment row follows, so F-3 is the unpaid invoice.
        invoice(9203, 1, "F-3", "2024-03-31", first, 3, 36600);
    }
    void TearDown() override
    {
        // The look-up driver set by a test refers to that test's local variables, so it is removed
        // here before another test can open a look-up. The services are disconnected before the
        // base closes what they point to.
        table::SetLookUpDriver({});
        creditors::TDMServizi::SetConnection(nullptr, nullptr);
        VatPrintHost::TearDown();
    }
    // The options are read again at the next use.
    void option(const char* name, const char* value)
    {
        VatPrintHost::option(name, value);
        options->close();
    }
    // A purchase invoice of 2024 with one line at 22 % of its whole amount.
    void invoice(qint64 id, int section, const char* number, const char* due, qint64 party, int centre, qint64 amount)
    {
        // The protocol is taken from the id: 9201 gives 1, 9203 gives 3. Ids must therefore stay
        // above 9200 and differ from each other.
        QVariantHash f{{S("IDFATT"), id}, {S("IDSEZIVA"), section}, {S("IDTIPDOC"), 1}, {S("ESER"), 2024}, {S("NUMPROT"), id - 9200},
                       {S("DTAREG"), S("2024-02-01")}, {S("DTAFAT"), S("2024-01-20")}, {S("DTASCAD"), S(due)}, {S("NUMFAT"), S(number)},
                       {S("IDCREDDEB"), party}, {S("IMPFATT"), amount}, {S("FLACQVEN"), S("A")}, {S("NOTEPAG"), S("Bonifico")}};
        // Centre 0 means none: the field is left out of the row and not stored as 0, which is what
        // puts F-2 under the documents without a centre.
        if (centre)
            f.insert(S("NUMCDR"), centre);
        insert(S("CIFATTURE"), f);
        // Takes the 22 % back out of the gross amount with whole numbers: 12200 * 100 / 122 =
        // 10000, leaving 2200 of tax. The tax is the difference, so the two parts add up to the
        // invoice even when the division leaves a remainder.
        const qint64 taxable = amount * 100 / 122;
        insert(S("CIFATTALIQ"), {{S("IDFATT"), id}, {S("IDALIQ"), 22}, {S("IMPONIBILE"), taxable}, {S("IMPOSTA"), amount - taxable}});
    }
    void payment(qint64 id, qint64 paid)
    {
        // The key comes from the invoice (9201 gives 10201), so this helper can add one payment to
        // an invoice; a second call for the same one would repeat the key.
        insert(S("CFFATFIN"), {{S("IDFATFIN"), id + 1000}, {S("IDFATT"), id}, {S("IMPFIN"), paid}, {S("IMPPAG"), paid}, {S("DTAPAG"), S("2024-05-01")}});
    }
    // Opens a list through its menu command and runs `test` on it.
    void run(const char* command, const std::function<void(TFormStampaElFattBase&)>& test)
    {
        // Names the base's run explicitly, since this function hides it. The common base class of
        // the lists is enough for the tests, whichever command is opened.
        VatPrintHost::run<TFormStampaElFattBase>(command, test, "Elenco");
    }
    // The kinds of the sections the form offers.
    static QString sectionKinds(TFormStampaElFattBase& f)
    {
        // Reads the form's own query, so the result shows the filter in force at that moment. One
        // entry is code and side, such as "ACQ:A"; the cursor is left past the last row.
        TCVOraQuery* q = f.DataIva()->CISezionaliIVA;
        QStringList out;
        for (q->first(); !q->eof(); q->next())
            out << q->fieldByName(S("CODAERARIA"))->asString() + S(":") + q->fieldByName(S("FLACQVEN"))->asString();
        return out.join(S(" "));
    }
    // The text of the last job printed, with a page kept as a PNG when CORVAN_KEEP_PNG names a folder.
    QString printed(TFormStampaElFattBase& f, const char* name)
    {
        boxes.clear();
        // The count before printing tells a new job from an old one. Without it a print that
        // produced nothing would return the previous text, and the expectations could pass on it.
        const int before = int(jobs.size());
        // The text of the last message box is added to the failure, because a refused print
        // explains itself there.
        EXPECT_TRUE(f.Stampa()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        if (jobs.size() == before)
            return QString();
        if (f.LastDocument())
            keepPng(*f.LastDocument(), name);
        return lastJob();
    }

    qint64 first = 0, second = 0;
};

TEST_F(FrmStampaElFattTest, TheDefaultsAreTheWholeCurrentYearAndAbbandonaPutsThemBack)
{
    run("STPELFATT", [&](TFormStampaElFattBase& f) {
        EXPECT_EQ(f.StatusInfo->Panel(0)->text(), S("UTENTE : ADMIN"));
        EXPECT_EQ(f.EdtEsercizioInizio->currentText(), S("2024"));
        EXPECT_EQ(f.EdtEsercizioFine->currentText(), S("2024"));
        // The year fields hold values but are not shown; the user works with the four dates.
        EXPECT_FALSE(f.EdtEsercizioInizio->isVisible());
        for (const controls::TCVDBDateTime* from : {f.EdtDataDa, f.EdtDataRegDa})
            EXPECT_EQ(from->GetText(), S("01/01/2024"));
        for (const controls::TCVDBDateTime* to : {f.EdtDataA, f.EdtDataRegA})
            EXPECT_EQ(to->GetText(), S("31/12/2024"));
        EXPECT_EQ(f.Kind(), S("A"));
        EXPECT_EQ(f.PaymentState(), S("4"));
        EXPECT_EQ(f.PaymentStateCaption(), QString()) << "\"Tutte\" prints no label";
        // One change of each sort (date, centre, payment state, kind) is made, so that Abbandona
        // has something to put back in each.
        f.EdtDataDa->SetText(S("05/05/2024"));
        f.EdtCdrDa->SetText(S("2"));
        f.RGTipo->SetValue(S("2"));
        f.RGTipoDoc->SetValue(S("V"));
        f.Abbandona();
        EXPECT_EQ(f.EdtDataDa->GetText(), S("01/01/2024"));
        EXPECT_EQ(f.EdtCdrDa->GetText(), QString());
        EXPECT_EQ(f.PaymentState(), S("4"));
        EXPECT_EQ(f.Kind(), S("A"));
    });
}

TEST_F(FrmStampaElFattTest, TheKindLeavesOnlyItsSectionsInBothListsThatHaveSections)
{
    for (const char* command : {"STPELFATT", "STPESTCONTFATT"}) {
        SCOPED_TRACE(command);
        run(command, [&](TFormStampaElFattBase& f) {
            // the demo's institutional section beside this test's own
            EXPECT_EQ(sectionKinds(f), S("ACQ:A IST:A IST:A"));
            // The combo must follow the query: three purchase sections here, one once the kind
            // changes to sales.
            EXPECT_EQ(f.LkpSezDa->count(), 3);
            f.RGTipoDoc->SetValue(S("V"));
            EXPECT_EQ(sectionKinds(f), S("VEN:V"));
            EXPECT_EQ(f.LkpSezA->count(), 1);
            // the code and its description follow each other; a code not of the list empties the combo
            f.EdtSezA->SetText(S("VEN"));
            EXPECT_EQ(f.LkpSezA->LookupValue(), S("VEN"));
            EXPECT_FALSE(f.LkpSezA->currentText().isEmpty());
            // ACQ exists as a section, but the kind is now sales, so it is outside the filtered
            // list and the description goes blank.
            f.EdtSezA->SetText(S("ACQ"));
            EXPECT_TRUE(f.LkpSezA->currentText().isEmpty());
        });
    }
    // the transmission list offers no sections
    run("STPELTRASFATT", [&](TFormStampaElFattBase& f) {
        // The group is a null pointer in this list, so code shared by the three lists has to test
        // it before using the section controls.
        EXPECT_EQ(f.GBSezionale, nullptr);
        EXPECT_EQ(f.EdtCdrDa->objectName(), S("EdtCdrDa"));
    });
}

TEST_F(FrmStampaElFattTest, TheSlotsTakeTheRangesAndThePaymentStateValue)
{
    run("STPELFATT", [&](TFormStampaElFattBase& f) {
        // State and caption are paired as the form pairs them; the captions do not follow the
        // numeric order of the states.
        const struct {
            const char* state;
            const char* caption;
        } states[] = {{"4", ""}, {"1", "Pagate Fin."}, {"3", "Non Pagate Fin."}, {"2", "Parzialmente Pagate"}};
        for (const auto& s : states) {
            f.RGTipo->SetValue(S(s.state));
            EXPECT_EQ(f.PaymentStateCaption(), S(s.caption));
            // Slot 13 carries the state's own value, "4" included, although that state has no
            // caption.
            EXPECT_EQ(f.Arguments().at(13), S(s.state));
        }
        // a section code is located whatever its case; the subject and centre codes as typed
        f.EdtSezDa->SetText(S("acq"));
        f.EdtSezA->SetText(S("IST"));
        f.EdtCredDebDa->SetText(QString::number(first));
        f.EdtCdrA->SetText(S("3"));
        const QStringList a = f.Arguments();
        ASSERT_EQ(a.size(), 16);
        // Slot 0 is the kind and slots 1 and 2 are the section range, as ids and not codes: "acq"
        // becomes 1 and "IST" becomes 5, the IDSEZIVA stored in SetUp.
        EXPECT_EQ(a.mid(0, 5), (QStringList{S("A"), S("1"), S("5"), S("01/01/2024"), S("31/12/2024")}));
        // Positions count here: slot 9 is the lower subject and slot 12 the upper centre. A slot
        // added or moved in Arguments() shifts these indexes and the ones used in the other tests.
        EXPECT_EQ(a.at(9), QString::number(first));
        EXPECT_EQ(a.at(12), S("3"));
        EXPECT_EQ(a.last(), S("?"));
    });
}

TEST_F(FrmStampaElFattTest, TheListPrintsTheInvoicesWithTheirStateAndTheDueDateIsABoundValue)
{
    run("STPELFATT", [&](TFormStampaElFattBase& f) {
        QString page = printed(f, "RptElencoFatture");
        for (const char* text : {"Elenco Fatture", "Acquisti", "F-1", "F-2", "F-3", "Istituzionale", "Totale Fattura", "da Pagare", "Totali",
                                 "122,00", "61,00", "22%", "Ostrevan S.p.A."})
            EXPECT_TRUE(page.contains(S(text))) << text << "\n" << page.toStdString();
        EXPECT_LT(page.indexOf(S("F-1")), page.indexOf(S("F-3"))) << "section ACQ first, by protocol";
        // F-2 has protocol 2, so an order by protocol alone would put it between F-1 and F-3.
        // Coming last shows that the section is compared first.
        EXPECT_LT(page.indexOf(S("F-3")), page.indexOf(S("F-2")));
        // Without a due date there is neither a condition nor a filter left on the header query.
        EXPECT_TRUE(f.DueDateCondition().isEmpty());
        EXPECT_TRUE(f.DataStampe()->CFTestata->filterSql().isEmpty());

        // 6100 of 12200 is paid on F-1, so it stays in the list; F-3 has no payment and drops out.
        f.RGTipo->SetValue(S("2"));
        page = printed(f, "RptElencoFatture-parziali");
        EXPECT_TRUE(page.contains(S("Parzialmente Pagate")));
        EXPECT_TRUE(page.contains(S("F-1")));
        EXPECT_FALSE(page.contains(S("F-3")));

        // due by 31/03/2024: F-1 and F-3, not F-2; the date goes in as a value
        f.RGTipo->SetValue(S("4"));
        // The bound is inclusive: F-3 falls due on this very day and must still be printed, while
        // F-2, due on 30/06/2024, must not.
        f.EdtDataScad->SetText(S("31/03/2024"));
        page = printed(f, "RptElencoFatture-scadenza");
        EXPECT_TRUE(page.contains(S("F-1")) && page.contains(S("F-3"))) << page.toStdString();
        EXPECT_FALSE(page.contains(S("F-2")));
        const QString condition = f.DataStampe()->CFTestata->filterSql();
        EXPECT_EQ(condition, S("DATASCAD <= :DATASCAD"));
        // A quote would mean that the date had been written into the text of the condition instead
        // of being passed as a parameter.
        EXPECT_FALSE(condition.contains(QLatin1Char('\'')));
        // The parameter holds the date in ISO form, whatever the form of the text typed in the
        // field.
        EXPECT_EQ(f.DataStampe()->CFTestata->paramByName(S("DATASCAD")).value().toString(), S("2024-03-31"));
        // and taken away again
        f.EdtDataScad->SetDate(QDate());
        EXPECT_TRUE(printed(f, "RptElencoFatture").contains(S("F-2")));
        EXPECT_TRUE(f.DataStampe()->CFTestata->filterSql().isEmpty());
    });
}

TEST_F(FrmStampaElFattTest, MissingDatesAndNoInvoicesPrintNothing)
{
    run("STPELFATT", [&](TFormStampaElFattBase& f) {
        for (controls::TCVDBDateTime* d : {f.EdtDataDa, f.EdtDataA, f.EdtDataRegDa, f.EdtDataRegA}) {
            // Puts back the date emptied in the round before, so that exactly one is missing each
            // time and each of the four is shown to be required.
            f.Abbandona();
            d->SetDate(QDate());
            boxes.clear();
            EXPECT_FALSE(f.Stampa());
            // Checked before the preview is tried, because that call may add a message of its own
            // to the list.
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, S("Dati non inseriti o errati"));
            EXPECT_EQ(boxes.last().caption, f.windowTitle()) << "the form's caption";
            EXPECT_FALSE(f.Anteprima());
        }
        EXPECT_EQ(jobs.size(), 0);
        f.Abbandona();
        // no sales in 2024
        f.RGTipoDoc->SetValue(S("V"));
        boxes.clear();
        EXPECT_FALSE(f.Stampa());
        EXPECT_EQ(lastText(), S("Dati non trovati"));
        // The caption tells the two refusals apart: missing dates are reported under the window's
        // title, an empty selection under the name of the list.
        EXPECT_EQ(boxes.last().caption, S("Elenco Fatture"));
        EXPECT_EQ(jobs.size(), 0);
    });
}

TEST_F(FrmStampaElFattTest, TheTransmissionListPutsTheInvoicesWithoutACentreFirstThenTheCentresFromTheHighest)
{
    // Set before the form is opened, as the heading of the print is expected to show both values.
    option("INDENTE", "Piazza Municipio 1");
    option("CODFISCENTE", "00112233445");
    run("STPELTRASFATT", [&](TFormStampaElFattBase& f) {
        const QString page = printed(f, "RptElTrasFatture");
        const qsizetype none = page.indexOf(S("Documenti non associati a Centri di Responsabilità"));
        const qsizetype three = page.indexOf(S("Centro Responsabilità 3"));
        const qsizetype two = page.indexOf(S("Centro Responsabilità 2"));
        // indexOf gives -1 for a missing text, and -1 would pass the next comparison. With this
        // one known to be found, each later position must be greater than the one before, so the
        // chain also proves that the other texts exist.
        ASSERT_GE(none, 0) << page.toStdString();
        EXPECT_LT(none, page.indexOf(S("F-2")));
        EXPECT_LT(page.indexOf(S("F-2")), three);
        EXPECT_LT(three, page.indexOf(S("F-3")));
        EXPECT_LT(page.indexOf(S("F-3")), two);
        EXPECT_LT(two, page.indexOf(S("F-1")));
        // 300,00 is the taxable part of F-3: 36600 * 100 / 122 = 30000 cents.
        for (const char* text : {"Totale Centro Resp.", "Periodo di Registrazione da :", "01/01/2024", "31/12/2024", "Piazza Municipio 1",
                                 "Cod.Fisc. 00112233445", "Ostrevan Dozirozodod S.p.A.", "300,00"})
            EXPECT_TRUE(page.contains(S(text))) << text << "\n" << page.toStdString();
        ASSERT_TRUE(f.LastDocument());
        // One page for the invoices without a centre, one for centre 3 and one for centre 2.
        EXPECT_EQ(f.LastDocument()->pageCount(), 3) << "a page for each centre";
        // the centre range is a slot
        f.EdtCdrDa->SetText(S("3"));
        f.EdtCdrA->SetText(S("3"));
        const QString three_only = printed(f, "RptElTrasFatture-3");
        EXPECT_TRUE(three_only.contains(S("F-3")));
        EXPECT_FALSE(three_only.contains(S("F-1")));
        EXPECT_EQ(f.Arguments().mid(5, 2), (QStringList{QString(), QString()})) << "no numbers in the transmission list";
    });
}

TEST_F(FrmStampaElFattTest, TheStatementHasAPartForEachSubject)
{
    run("STPESTCONTFATT", [&](TFormStampaElFattBase& f) {
        const QString page = printed(f, "RptEstrContoFatt");
        for (const char* text : {"Totale Cliente", "F-1", "F-2", "F-3", "Centro Resp. :", "Ostrevan S.p.A."})
            EXPECT_TRUE(page.contains(S(text))) << text << "\n" << page.toStdString();
        ASSERT_TRUE(f.LastDocument());
        // F-1 and F-3 belong to the first subject and F-2 to the second, so there are two parts
        // unless the demo has a single subject.
        EXPECT_EQ(f.LastDocument()->pageCount(), first == second ? 1 : 2);
        f.EdtCredDebDa->SetText(QString::number(second));
        f.EdtCredDebA->SetText(QString::number(second));
        EXPECT_FALSE(f.LkpCredDebA->currentText().isEmpty()) << "the name of the code typed";
        const QString one = printed(f, "RptEstrContoFatt-1");
        EXPECT_TRUE(one.contains(S("F-2")));
        // When both codes are the same subject, F-1 rightly stays in the statement; otherwise it
        // must be gone.
        EXPECT_EQ(one.contains(S("F-1")), first == second);
    });
}

TEST_F(FrmStampaElFattTest, TheListsPrintInTheLanguageOfTheirMenu)
{
    // Set before any form opens, since the cases below use the Italian and German boxes of the
    // form.
    option("ORDCOLLANG", "01------");
    const struct {
        const char *command, *name, *german, *italian;
    } cases[] = {{"STPELFATT", "RptElencoFatture-de", "Rechnungsbetrag", "Totale Fattura"},
                 {"STPELTRASFATT", "RptElTrasFatture-de", "Dokumente ohne Verantwortungszentrum", "Documenti non associati"},
                 {"STPESTCONTFATT", "RptEstrContoFatt-de", "Summe Kunde", "Totale Cliente"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        run(c.command, [&](TFormStampaElFattBase& f) {
            // Italian is unticked so that only German is asked for; the absence of the Italian
            // label below depends on it.
            f.FrmFramLang1->Italiano->setChecked(false);
            f.FrmFramLang1->Tedesco->setChecked(true);
            const QString page = printed(f, c.name);
            EXPECT_TRUE(page.contains(S(c.german))) << page.toStdString();
            EXPECT_FALSE(page.contains(S(c.italian)));
        });
    }
}

TEST_F(FrmStampaElFattTest, ClosingDropsTheViewOfTheSession)
{
    // Kept outside the lambda because the form, and LastView() with it, is gone when run()
    // returns.
    QString view;
    run("STPELFATT", [&](TFormStampaElFattBase& f) {
        printed(f, "RptElencoFatture");
        view = f.LastView();
        // While the form is open its rows are there under this session's code. The check shows
        // that the print really filled the table before the closing is judged.
        EXPECT_GT(cents(S("SELECT COUNT(*) FROM CIPRNELENCOFAT WHERE CODSES = ?"), {body->sessionCode()}), 0);
    });
    // An empty name would make the next check say nothing about the view having been dropped.
    ASSERT_FALSE(view.isEmpty());
    EXPECT_FALSE(db::SqlRunner(body->connection()).viewExists(view)) << view.toStdString() << " is still there";
}

TEST_F(FrmStampaElFattTest, ANumberIsChosenFromTheInvoicesAndCheckedAgainstThem)
{
    run("STPELFATT", [&](TFormStampaElFattBase& f) {
        QStringList offered;
        table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
            TDataSet* rows = lookUp.DataSet();
            for (rows->first(); !rows->eof(); rows->next())
                offered << rows->fieldByName(S("NUMFAT"))->asString();
            // Finding the row also makes it the current one, which is the row the accepted look-up
            // gives back. If F-3 is missing the look-up is cancelled and the field check below
            // fails.
            return rows->locate(S("NUMFAT"), S("F-3")) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        f.LblNumA->click();
        EXPECT_EQ(f.EdtNumA->GetText(), S("F-3"));
        EXPECT_TRUE(offered.contains(S("F-1"))) << offered.join(S(",")).toStdString();
        EXPECT_TRUE(f.EdtNumA->Validate());
        f.EdtNumDa->SetText(S("X-99"));
        EXPECT_FALSE(f.EdtNumDa->Validate()) << "a number no invoice has";
        f.EdtNumDa->SetText(S("F-2"));
        // Slots 5 and 6 are the range of numbers, lower end first.
        EXPECT_EQ(f.Arguments().mid(5, 2), (QStringList{S("F-2"), S("F-3")}));
        const QString page = printed(f, "RptElencoFatture-numeri");
        EXPECT_TRUE(page.contains(S("F-2")) && page.contains(S("F-3")));
        // F-1 comes before the lower end F-2, so the range has to leave it out.
        EXPECT_FALSE(page.contains(S("F-1")));
    });
}

} // namespace
