// The registers of the expenditure printed to PDF: the list of liquidations, the ledger of
// commitments, the list of purchase orders, the commitment notices and the calculated items; each
// total printed is the tables' own sum, and each criterion is checked before any call.

#include "corvan_paths.h"
#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/FrmLookUp.h"
#include "database/expenditure/prints/ExpenditurePrintsDatabase.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/print/FirmeDatabase.h"
#include "expenditure/prints/FrmStampaComunicazImp.h"
#include "expenditure/prints/FrmStampaDistintaMand.h"
#include "expenditure/prints/FrmStampaElencoLiq.h"
#include "expenditure/prints/FrmStampaElencoOrdini.h"
#include "expenditure/prints/FrmStampaMastroImp.h"
#include "expenditure/prints/FrmStampaSpeseCalc.h"
#include "movements/tests/PrintHost.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/tests/PrintTestHelpers.h"

#include <QComboBox>
#include <QToolBar>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::expenditure;
using corvan::revenue::testing::PdfText;

namespace {

// The literals are decoded as UTF-8 because many hold characters outside ASCII, such as the "n°"
// and "€" of the expected texts; a Latin-1 decoding would compare different characters.
QString L(const char* s) { return QString::fromUtf8(s); }

// Year 2031 of its own: a chapter, a commitment of 5000 with two details (3000 and 2000 of the
// subject, the second on a cost centre), a commitment of the year before with a detail of 900, two
// liquidations (1200 and 700, the second on the older commitment) and one of 100 without details,
// a payment order of 500 on the first detail.
class RegistersTest : public movements::testing::PrintHost {
protected:
    // This static function hides the one of the base, so the base's set-up has to be called by
    // name, and it is called before the two register databases are added.
    static void SetUpTestSuite()
    {
        PrintHost::SetUpTestSuite();
        db::RegisterInvoicesDatabase();
        db::RegisterExpenditurePrintsDatabase();
    }
    void SetUp() override
    {
        // The base goes first: the rows inserted below use codCdr, subject and act, which this
        // fixture does not fill itself.
        PrintHost::SetUp();
        // The year is set before a test builds a form, because the forms propose it: the
        // liquidations open on 2031-2031.
        setOption(S("ESERCORSO"), S("2031"));
        // An existing cost centre is borrowed instead of a new one; the second commitment detail
        // carries it and so prints the one "C.d.C." line the ledger test counts.
        cdc = value(S("SELECT MIN(CODCDC) FROM CFCENTRIDICOSTORICAVO"));
        // Amounts are whole cents, so 1000000 is 10.000,00. Chapter 910/1 is entered once for 2031
        // (9101) and once for 2030 (9100), since each commitment points to the chapter row of its
        // own year.
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9101}, {S("ESER"), 2031}, {S("APP"), S("S")}, {S("CAP"), 910}, {S("ART"), 1},
                                    {S("STANZINI"), qint64(1000000)}, {S("CODCDR"), codCdr.toLongLong()}});
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9100}, {S("ESER"), 2030}, {S("APP"), S("S")}, {S("CAP"), 910}, {S("ART"), 1},
                                    {S("STANZINI"), qint64(1000000)}, {S("CODCDR"), codCdr.toLongLong()}});
        insert(S("CFANAGRAFICACAPITOLI"), {{S("APP"), S("S")}, {S("CAP"), 910}, {S("ART"), 1}, {S("DESANAGRCAP"), S("Spese di prova")}});
        // The head's 500000 has to stay the sum of the two details below, 300000 + 200000: the
        // ledger prints the total of the details and the general total, and both are expected to
        // be 5.000,00.
        insert(S("CFIMPEGNI"), {{S("IDIMP"), 9201}, {S("ESER"), 2031}, {S("NUMIMP"), 45}, {S("DTAIMP"), S("2031-02-01")}, {S("IDCAPITOLO"), 9101},
                                {S("IMPINI"), qint64(500000)}, {S("OGGETTO"), S("Fornitura carta")}, {S("IDATTO"), act.toLongLong()}});
        insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 9201}, {S("NUMDETTIMP"), 1}, {S("DTAMOV"), S("2031-02-01")}, {S("IMPINI"), qint64(300000)},
                                    {S("IDCREDDEB"), subject.toLongLong()}, {S("OGGETTO"), S("Risme")}, {S("CODCIG"), S("Z012345678")}});
        // This detail has a cost centre, and no liquidation or payment order is entered on it, so
        // the figures liquidated and ordered come from the first detail alone.
        insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 9201}, {S("NUMDETTIMP"), 2}, {S("DTAMOV"), S("2031-02-01")}, {S("IMPINI"), qint64(200000)},
                                    {S("IDCREDDEB"), subject.toLongLong()}, {S("OGGETTO"), S("Toner")}, {S("CODCDC"), cdc}});
        insert(S("CFIMPEGNI"), {{S("IDIMP"), 9200}, {S("ESER"), 2030}, {S("NUMIMP"), 7}, {S("DTAIMP"), S("2030-05-01")}, {S("IDCAPITOLO"), 9100},
                                {S("IMPINI"), qint64(90000)}, {S("OGGETTO"), S("Residuo")}});
        insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 9200}, {S("NUMDETTIMP"), 1}, {S("DTAMOV"), S("2030-05-01")}, {S("IMPINI"), qint64(90000)},
                                    {S("IDCREDDEB"), subject.toLongLong()}});
        // The two calls differ in the year of their commitment: 1.200,00 falls on 9201 of 2031 and
        // counts as competence, 700,00 on 9200 of 2030 and counts as residue.
        liquidation(9301, 1, 9201, 1, 120000, S("2031-03-01"));
        liquidation(9302, 2, 9200, 1, 70000, S("2031-03-02"));
        // Inserted by hand because liquidation() would add a detail row too. Its number 0 is also
        // what makes the proposed range start at 0 and not at 1.
        insert(S("CFLIQUIDAZIONI"), {{S("IDLIQ"), 9300}, {S("ESER"), 2031}, {S("NUMLIQ"), 0}, {S("DTALIQ"), S("2031-01-05")}, {S("IDIMP"), 9201},
                                     {S("IMPINI"), qint64(10000)}, {S("OGGETTO"), S("Senza dettagli")}});
        insert(S("CFMANDATI"), {{S("IDMAND"), 9401}, {S("ESER"), 2031}, {S("NUMMAND"), 1}, {S("DTAMAND"), S("2031-04-01")}, {S("IDIMP"), 9201},
                                {S("IDCAPITOLO"), 9101}, {S("IMPINI"), qint64(50000)}});
        // The payment detail names both the commitment detail and the liquidation it pays. Its
        // 50000 leaves 300000 - 50000 = 250000 to issue on the first detail, the 2.500,00 of the
        // ledger.
        insert(S("CFDETTMANDATI"), {{S("IDMAND"), 9401}, {S("NUMDETTMAND"), 1}, {S("IDIMP"), 9201}, {S("NUMDETTIMP"), 1}, {S("IDLIQ"), 9301},
                                    {S("NUMDETTLIQ"), 1}, {S("IMPINI"), qint64(50000)}, {S("IDCREDDEB"), subject.toLongLong()}});
    }
    // Writes the head and one detail of the same amount. The year of the liquidation is fixed at
    // 2031 whatever the year of the commitment, which is how one on a commitment of 2030 becomes a
    // residue.
    void liquidation(qint64 id, qint64 number, qint64 commitment, qint64 detail, qint64 amount, const QString& date)
    {
        insert(S("CFLIQUIDAZIONI"), {{S("IDLIQ"), id}, {S("ESER"), 2031}, {S("NUMLIQ"), number}, {S("DTALIQ"), date}, {S("IDIMP"), commitment},
                                     {S("IMPINI"), amount}, {S("OGGETTO"), S("Liquidazione %1").arg(number)}});
        insert(S("CFDETTLIQUIDAZIONI"), {{S("IDLIQ"), id}, {S("NUMDETTLIQ"), 1}, {S("IDIMP"), commitment}, {S("NUMDETTIMP"), detail},
                                         {S("IMPINI"), amount}, {S("IDCREDDEB"), subject.toLongLong()}, {S("DTAMOV"), date}});
    }
    // The text of the print, written to a PDF file (and its first page as a picture when asked).
    QString printed(print::TPrintForm& form, const char* name)
    {
        // A refused print gives no document, and the empty string returned then is what the tests
        // assert on, showing the last message box as the reason.
        std::shared_ptr<report::Document> doc = form.Report();
        if (!doc)
            return QString();
        const QString pdf = dir.filePath(L(name) + L(".pdf"));
        if (!report::exportPdf(*doc, pdf))
            return QString();
        // Keeping the files is optional and has no effect on the result: with the variable unset
        // or empty nothing is copied and the external tool is not started.
        if (const QByteArray keep = qgetenv("CORVAN_KEEP_PDF"); !keep.isEmpty()) {
            // QFile::copy does not overwrite, so a PDF left in that folder by an earlier run stays
            // as it was.
            QFile::copy(pdf, QString::fromLocal8Bit(keep) + L("/") + L(name) + L(".pdf"));
            QProcess::execute(L("pdftoppm"), {L("-png"), L("-r"), L("70"), L("-f"), L("1"), L("-l"), L("1"), pdf,
                                              QString::fromLocal8Bit(keep) + L("/") + L(name)});
        }
        // Runs of blanks and line breaks become one space, so an expected text can span
        // neighbouring cells, as "Totali: 1.300,00 700,00" does.
        return PdfText(pdf).simplified();
    }
    // Uses EXPECT and not ASSERT, so one run reports each missing text and not just the first.
    void expectAll(const QString& text, std::initializer_list<const char*> expected)
    {
        for (const char* e : expected)
            EXPECT_TRUE(text.contains(L(e))) << e << "\n" << text.toStdString();
    }
    // The count is checked first because last() on an empty list is not allowed; no box reads as
    // an empty text.
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }
    // The query is placed in brackets as a scalar subquery, so it must give one column and at most
    // one row. COALESCE turns a sum over no rows, which is NULL, into 0.
    qint64 sum(const QString& sql) { return value(S("SELECT CAST(COALESCE((%1), 0) AS BIGINT)").arg(sql)).toLongLong(); }

    QTemporaryDir dir;
    QString cdc;
};

// --- liquidations -----------------------------------------------------------------------------------

TEST_F(RegistersTest, TheLiquidationsSplitCompetenceAndResiduesAndALiquidationWithoutDetailsStillPrints)
{
    TFormStampaElencoLiq form(spese.get());
    form.Setup(L("Elenco Liquidazioni"), L("ADMIN"));
    form.FormShow();
    EXPECT_EQ(form.CVEEsercizioInizio->GetText() + L("-") + form.CVEEsercizioFine->GetText(), L("2031-2031"));
    // The bounds are the lowest and highest number of the year's liquidations, 0 and 2.
    EXPECT_EQ(form.EdtLiqInizio->GetText() + L("/") + form.EdtLiqFine->GetText(), L("0/2"));
    // the first liquidation (number 0) has no details: the others print all the same
    const QString text = printed(form, "elliquid");
    ASSERT_FALSE(text.isEmpty()) << lastText().toStdString();
    // 1200 + 100 on the year's commitment, 700 on the older one's residue
    expectAll(text, {"Elenco Liquidazioni", "2031/1", "Dall'impegno 2031/45 del 01/02/2031", "Dall'impegno 2030/7 del 01/05/2030",
                     "Totali: 1.300,00 700,00"});
    // 10000 + 120000 + 70000 = 200000 cents, the same 2.000,00 that the printed total splits into
    // 1.300,00 and 700,00.
    EXPECT_EQ(sum(S("SELECT SUM(IMPINI) FROM CFLIQUIDAZIONI WHERE IDLIQ IN (9300, 9301, 9302)")), 200000);

    // The key is the index chosen in CVRGRicerca, and spoil damages one criterion of that key. The
    // second row repeats key 4 with nothing spoiled, so it passes only if the change of key has
    // filled in again the end date emptied by the first.
    const struct {
        int key;
        std::function<void()> spoil;
        const char* message; // null: it prints
    } cases[] = {
        {4, [&] { form.DEDataFine->SetDate(QDate()); }, "Campi obbligatori non inseriti o errati"},
        {4, [] {}, nullptr},
        {0, [&] { form.EdtLiqFine->SetText(QString()); }, "Campi obbligatori non inseriti o errati"},
        {2, [] {}, nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.key);
        form.CVRGRicerca->SetItemIndex(k.key);
        form.KeyChanged();
        // Spoiling comes after KeyChanged, which writes the defaults of the key and would repair
        // the damage.
        k.spoil();
        boxes.clear();
        // Only whether a document came is kept; the document itself is released here, before the
        // data sets are looked at.
        const bool doc = bool(form.Report());
        EXPECT_EQ(doc, k.message == nullptr) << lastText().toStdString();
        // A refusal is judged by its message and a print by its data sets, which must both be
        // closed again afterwards.
        if (k.message)
            EXPECT_TRUE(lastText().startsWith(L(k.message))) << lastText().toStdString();
        else
            EXPECT_FALSE(spese->CFTestata->active() || spese->CFDettaglio->active()) << "closed after the print";
    }
    // the key "Data" clears every other criterion and spans the years
    form.CVRGRicerca->SetItemIndex(4);
    form.KeyChanged();
    // The two texts are joined because the result is empty only when both are.
    EXPECT_EQ(form.EdtLiqInizio->GetText() + form.CVEDebitoreInizio->GetText(), QString());
    EXPECT_EQ(form.DEDataInizio->GetText() + L("-") + form.DEDataFine->GetText(), L("01/01/2031-31/12/2031"));
    // only no liquidation at all is no data
    form.DEDataInizio->SetDate(QDate(2031, 12, 1));
    // From 1 December to 31 December none of the fixture's liquidations is found, as they are
    // dated 5 January, 1 March and 2 March.
    boxes.clear();
    EXPECT_FALSE(form.Report());
    EXPECT_EQ(lastText(), L("Dati non trovati"));
}

// --- the ledger of commitments ----------------------------------------------------------------------------

TEST_F(RegistersTest, TheLedgerShowsEachDetailsFiguresAndTheTotalsOfTheTables)
{
    // The form receives a pointer to peg, so peg is declared first and is therefore destroyed
    // after the form.
    budget::TDMPEG peg;
    TFormStampaMastroImp form(spese.get(), &peg);
    form.Setup(L("Mastro Impegni"), L("ADMIN"));
    form.FormShow();
    // Commitment 45 is both ends of the range; number 7 belongs to 2030 and must not widen it.
    EXPECT_EQ(form.CVEDaImp->GetText() + L("/") + form.CVEAImp->GetText(), L("45/45"));
    EXPECT_EQ(form.CBOrdinamento->currentIndex(), -1) << "no order chosen at opening";
    // What is left to issue is the amount imputed less the amount ordered, not less the amount
    // liquidated: 5.000,00 - 500,00 = 4.500,00, although 1.200,00 is liquidated.
    const QString text = printed(form, "mastroimp");
    ASSERT_FALSE(text.isEmpty()) << lastText().toStdString();
    // imputed 3000, liquidated 1200, ordered 500, to issue 2500; the second detail 2000 with its centre
    expectAll(text, {"Mastro impegni", "2031/45", "SRL 3.000,00 1.200,00 500,00 2.500,00 Oggetto: Risme", "C.d.C. " , "Totale dei dettagli 5.000,00 1.200,00 500,00 4.500,00",
                     "Totale : 5.000,00"});
    EXPECT_EQ(text.count(L("C.d.C.")), 1) << "only the detail with a cost centre";
    EXPECT_EQ(sum(S("SELECT SUM(IMPINI) FROM CFDETTIMPEGNI WHERE IDIMP = 9201")), 500000);
    // a date sorts as a date
    form.CBOrdinamento->setCurrentIndex(4);
    // The order is a list of fields separated by a semicolon; ID comes second and settles the
    // commitments of one date.
    EXPECT_EQ(form.LedgerOrder(), L("DATAIMP;ID"));
    // the year alone is mandatory
    form.CVEEsercizio->SetText(QString());
    boxes.clear();
    EXPECT_FALSE(form.Report());
    EXPECT_TRUE(lastText().startsWith(L("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
    // The count is taken after one ledger printed and one report refused.
    EXPECT_TRUE(form.Views().size() == 2);
}

// --- the purchase orders ------------------------------------------------------------------------------------

TEST_F(RegistersTest, AHalfFilledPairOfTheOrdersIsRefusedBeforeAnyCall)
{
    // The order is tied to detail 1 of commitment 9201, from which the list takes its "45 del
    // 01/02/2031". FLEVASO is N, the state the last loop of this test relies on.
    insert(S("CMORDINI"), {{S("IDORDINE"), 9501}, {S("ESER"), 2031}, {S("NUMORDINE"), 3}, {S("DTAORDINE"), S("2031-02-10")}, {S("DESORDINE"), S("Carta")},
                           {S("IMPTOTORD"), qint64(24400)}, {S("FLEVASO"), S("N")}, {S("IDIMP"), 9201}, {S("NUMDETTIMP"), 1}});
    // The line must agree with the head: 20 pieces at 1220 cents are 24400, printed as 12,20 and
    // 244,00.
    insert(S("CMDETTORDINI"), {{S("IDORDINE"), 9501}, {S("NUMDETTORD"), 1}, {S("DESDETTORD"), S("Risme A4")}, {S("QTADETTORD"), 20},
                               {S("IMPUNITA"), qint64(1220)}, {S("IMPDETTORD"), qint64(24400)}});
    TFormStampaElencoOrdini form;
    form.Setup(L("Stampa Elenco Ordini"), L("ADMIN"));
    form.FormShow();
    EXPECT_EQ(form.EdtOrdineIn->GetText() + L("/") + form.EdtOrdineFine->GetText(), L("3/3"));
    // Each entry leaves one side of a pair filled and the other empty, once for dates, once for
    // numbers and once for centres. The second empties the start, so that the end stands alone.
    const struct {
        const char* what;
        std::function<void()> spoil;
    } halves[] = {
        {"start date alone", [&] { form.EdtDataIn->SetDate(QDate(2031, 1, 1)); }},
        {"end order alone", [&] { form.EdtOrdineIn->SetText(QString()); }},
        {"start centre alone", [&] { form.EdtCdRIn->SetText(numCdr); }},
    };
    for (const auto& k : halves) {
        SCOPED_TRACE(k.what);
        // The defaults are brought back before each case, or the half pair of the case before
        // would still be there and could cause the refusal by itself.
        form.Abbandona();
        k.spoil();
        boxes.clear();
        EXPECT_FALSE(form.Report());
        EXPECT_EQ(lastText(), L("Attenzione! Dati non inseriti o errati o intervalli specificati male."));
        // No view may exist at this point, which can be asked because no print of this form has
        // succeeded yet.
        EXPECT_TRUE(form.Views().isEmpty()) << "no call";
    }
    form.Abbandona();
    EXPECT_EQ(form.RGEvasione->GetValue(), QString()) << "\"Tutti\" sends nothing";
    // choosing the managers clears the centres
    form.EdtCdRIn->SetText(numCdr);
    // The index is set and the handler called directly. A start centre left behind would be half a
    // pair, the very input refused above, so it has to be emptied and not just disabled.
    form.RGRicerca->SetItemIndex(1);
    form.SearchChanged();
    EXPECT_EQ(form.EdtCdRIn->GetText(), QString());
    EXPECT_FALSE(form.EdtCdRIn->isEnabled());
    const QString text = printed(form, "elord");
    ASSERT_FALSE(text.isEmpty()) << lastText().toStdString();
    expectAll(text, {"Elenco ordini - Esercizio 2031", "45 del 01/02/2031", "Risme A4 20 12,20 244,00", "Totale ordini 244,00"});
    // The one order has state N, so the other two states find nothing. The criteria are complete
    // here, and the message is the one for missing data and not the one for wrong input.
    for (const char* state : {"S", "P"}) {
        form.RGEvasione->SetValue(L(state));
        boxes.clear();
        EXPECT_FALSE(form.Report()) << state;
        EXPECT_EQ(lastText(), L("Dati non trovati"));
    }
}

// --- the commitment notices -----------------------------------------------------------------------------------

TEST_F(RegistersTest, TheNoticeCitesTheActOnlyForARealKeyAndPrintsAnEmptyProtocol)
{
    TFormStampaComunicazImp form(spese.get());
    form.Setup(L("Comunicazione Impegni"), L("ADMIN"));
    form.FormShow();
    EXPECT_EQ(form.LkpEsercizio->LookupValue(), L("2031"));
    // The expected day is fixed, so the proposed date must follow the date of the test environment
    // and not the clock of the machine.
    EXPECT_EQ(form.EdtData->GetText(), L("20/06/2031"));
    boxes.clear();
    EXPECT_FALSE(form.Report()) << "the creditor is mandatory";
    EXPECT_TRUE(lastText().startsWith(L("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
    // This creditor holds both details of commitment 45, hence the 5.000,00 in the letter; the
    // detail of 900,00 from 2030 is left out of that amount.
    form.EdtCodCred->SetText(subject);
    // The number is read from the table because the act is the test environment's own and its
    // number is not known here.
    const QString number = value(S("SELECT NUMATTO FROM CFATTI WHERE IDATTO = ?"), {act.toLongLong()});
    const struct {
        QString key;
        bool actLine;
    } cases[] = {{act, true}, {S("0"), false}, {QString(), false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.key.toStdString());
        // "0" names no act, as an empty key does not
        form.EdtIdAtto->SetText(k.key);
        const QString text = printed(form, k.actLine ? "comunicaimp-atto" : "comunicaimp");
        ASSERT_FALSE(text.isEmpty()) << lastText().toStdString();
        // Comparing the result of contains with the flag checks both directions: the sentence must
        // be there for the real key and absent for "0" and for the empty key.
        EXPECT_EQ(text.contains(L("con determinazione del responsabile del servizio n° %1").arg(number)), k.actLine) << text.toStdString();
        // "Prot. n°" followed at once by "Spett.le" is the proof that the protocol number was
        // printed empty.
        expectAll(text, {"Prot. n° Spett.le", "elencati, per un importo complessivo (IVA compresa) di € 5.000,00", "Z012345678",
                         "Il Responsabile del Servizio Finanziario"});
    }
    EXPECT_EQ(sum(S("SELECT SUM(IMPINI) FROM CFDETTIMPEGNI WHERE IDIMP = 9201")), 500000);
    // "Elimina la selezione" empties the description
    form.EdtIdAtto->SetText(act);
    // ActChanged is not called here: setting the key has to be enough to fill the description.
    EXPECT_FALSE(form.EdtDesAtto->toPlainText().isEmpty());
    form.RemoveAct();
    EXPECT_TRUE(form.EdtDesAtto->toPlainText().isEmpty());
}

// --- the calculated items -------------------------------------------------------------------------------------

// Each side's form offers the sections of its own registers, keeps the one chosen, and writes the act
// chosen with its description.
TEST_F(RegistersTest, TheCalculatedItemsLookUpsOfferTheSidesSectionsAndTheActs)
{
    // One register of each kind, A and V, under its own id; the numbers come out as 101 and 102.
    for (const auto& [id, kind] : {std::pair{9601, "A"}, std::pair{9602, "V"}})
        insert(S("CIREGIVA"), {{S("IDREGIVA"), id}, {S("FLACQVEN"), S(kind)}, {S("NUMREG"), id - 9500}, {S("DESREG"), S("Registro di prova")}});
    for (const auto& [id, reg, code] : {std::tuple{9611, 9601, "A1"}, std::tuple{9621, 9602, "V1"}})
        insert(S("CISEZIVA"), {{S("IDSEZIVA"), id}, {S("IDREGIVA"), reg}, {S("CODAERARIA"), S(code)}, {S("DESSEZ"), S(code)}});
    // The description is read from the same kind of row the form shows, and asserted not to be
    // empty, since two empty texts would make the comparison at the end pass without proving
    // anything.
    const QString described = value(S("SELECT DESESTESA FROM VWFRMCFATTI WHERE IDATTO = ?"), {act.toLongLong()});
    ASSERT_FALSE(described.isEmpty());
    const struct {
        bool revenue;
        const char* section;
        qint64 id;
    } cases[] = {{false, "A1", 9611}, {true, "V1", 9621}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.section);
        // Both sides are held through their common base, so the same steps run on the form of the
        // expenditure and on that of the revenue.
        std::unique_ptr<TFormStampaCalc> form;
        if (k.revenue)
            form = std::make_unique<TFormStampaEntrateCalc>();
        else
            form = std::make_unique<TFormStampaSpeseCalc>();
        form->Setup(L("Stampa a Calcolo"), L("ADMIN"));
        form->FormShow();
        QStringList offered;
        // The driver takes the place of the user in the look-up window: it notes the rows offered,
        // moves to the wanted one and accepts. If the row is not offered it rejects, and the
        // checks on the edits fail.
        table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
            TDataSet* rows = lookUp.DataSet();
            offered.clear();
            // Only the two sections of this test are noted, because the table may hold others. The
            // loop leaves the rows at their end, so the locate that chooses the row has to come
            // after it.
            for (rows->first(); !rows->eof(); rows->next())
                if (const qint64 id = rows->fieldByName(L("IDSEZIVA"))->asInteger(); id == 9611 || id == 9621)
                    offered << rows->fieldByName(L("CODAERARIA"))->asString();
            return rows->locate(L("IDSEZIVA"), k.id) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        form->findChild<QPushButton*>(L("LkNumSezI"))->click();
        // The whole list is compared: the side's own section must be offered, and the section of
        // the other side must not.
        EXPECT_EQ(offered, QStringList{L(k.section)}) << "the sections of the side's registers";
        EXPECT_EQ(form->EdtNumSezI->GetText(), L(k.section));
        // The edit shows the code of the section, while FirstSection gives its key; both have to
        // follow from the one choice.
        EXPECT_EQ(form->FirstSection().toLongLong(), k.id);

        table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
            return lookUp.DataSet()->locate(L("IDATTO"), act.toLongLong()) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        form->findChild<QPushButton*>(L("LkAttiI"))->click();
        // The driver is shared by the look-ups and refers to variables of this test, so it is
        // removed as soon as the two choices are made.
        table::SetLookUpDriver({});
        EXPECT_EQ(form->EdtIdAtto->GetText(), act);
        // A description may hold two languages separated by the character U+2021. Only the part
        // before it is compared, so the check does not depend on how the memo shows the second
        // one.
        EXPECT_EQ(form->EdtDesAtto->toPlainText().section(QChar(0x2021), 0, 0), described.section(QChar(0x2021), 0, 0));
    }
}

TEST_F(RegistersTest, TheCalculatedItemsPrintBothLanguagesAndATypedSectionIsItsOwn)
{
    insert(S("CIREGIVA"), {{S("IDREGIVA"), 9601}, {S("FLACQVEN"), S("A")}, {S("NUMREG"), 96}, {S("DESREG"), S("Acquisti prova")}});
    // Two sections stand in one register, and the invoice below belongs to the second, A2. This is
    // what lets the end of the test tell the two codes apart.
    for (const auto& [id, code] : {std::pair{9611, "A1"}, std::pair{9612, "A2"}})
        insert(S("CISEZIVA"), {{S("IDSEZIVA"), id}, {S("IDREGIVA"), 9601}, {S("CODAERARIA"), S(code)}, {S("DESSEZ"), S(code)}});
    insert(S("CIFATTURE"), {{S("IDFATT"), 9701}, {S("IDSEZIVA"), 9612}, {S("IDTIPDOC"), 1}, {S("ESER"), 2031}, {S("NUMPROT"), 12}, {S("NUMFAT"), S("7")},
                            {S("DTAFAT"), S("2031-03-05")}, {S("DTASCAD"), S("2031-04-04")}, {S("IDCREDDEB"), subject.toLongLong()},
                            {S("IMPFATT"), qint64(122000)}, {S("FLSPESECALC"), S("S")}, {S("FLACQVEN"), S("A")}});
    // The two lines share the invoice, the chapter and the act and add up to its total, 100000 +
    // 22000 = 122000. The first alone names a commitment, so just one commitment header is due.
    insert(S("CIFATTSPESECALC"), {{S("IDFATTSC"), 9801}, {S("IDFATT"), 9701}, {S("IDCAPITOLO"), 9101}, {S("IDATTO"), act.toLongLong()},
                                  {S("IMPORTO"), qint64(100000)}, {S("ESER"), 2031}, {S("IDIMP"), 9201}});
    insert(S("CIFATTSPESECALC"), {{S("IDFATTSC"), 9802}, {S("IDFATT"), 9701}, {S("IDCAPITOLO"), 9101}, {S("IDATTO"), act.toLongLong()},
                                  {S("IMPORTO"), qint64(22000)}, {S("ESER"), 2031}});
    // The tax code and the VAT number have different values, so a heading that mixed them up would
    // not match.
    setOption(S("CODFISCENTE"), S("00123456789"));
    setOption(S("PARTIVAENTE"), S("00987654321"));
    const struct {
        bool bilingual;
        std::initializer_list<const char*> expected;
    } cases[] = {
        {false, {"Spese a Calcolo", "Cod.Fisc. 00123456789", "Partita I.V.A. 00987654321", "Impegno n. 45 del 01/02/2031", "Totale generale 1.220,00"}},
        {true, {"Laufende Ausgaben", "Steuernr. 00123456789", "Mwst. Nr. 00987654321", "Cod.Fisc. 00123456789", "Gesamtsumme 1.220,00"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.bilingual);
        // The languages are set before the form is built, because the tool bar that orders them
        // has to appear or stay away when it opens.
        setOption(S("ORDCOLLANG"), k.bilingual ? S("0,1") : QString());
        TFormStampaSpeseCalc form;
        form.Setup(L("Stampa Spese a Calcolo"), L("ADMIN"));
        form.FormShow();
        // isVisibleTo tells whether the bar would show if the form did; isVisible would be false
        // in both cases, as the form itself is not on screen.
        EXPECT_EQ(form.ToolBarLang->isVisibleTo(&form), k.bilingual);
        const QString text = printed(form, k.bilingual ? "spesecalc-bl" : "spesecalc");
        ASSERT_FALSE(text.isEmpty()) << lastText().toStdString();
        expectAll(text, k.expected);
        // the line without its commitment prints no commitment header: one header for two lines
        EXPECT_EQ(text.count(L("Impegno n. ")), 1) << text.toStdString();
    }
    EXPECT_EQ(sum(S("SELECT SUM(IMPORTO) FROM CIFATTSPESECALC WHERE IDFATT = 9701")), 122000);

    // Back to one language, so that the choice of sections is tested without what the loop left
    // behind.
    setOption(S("ORDCOLLANG"), QString());
    TFormStampaSpeseCalc form;
    form.Setup(L("Stampa Spese a Calcolo"), L("ADMIN"));
    form.FormShow();
    // a code typed by hand is the section of that code, not the row the sections stand on
    form.EdtNumSezI->SetText(L("A2"));
    form.EdtNumSezF->SetText(L("A2"));
    // The code typed is A2 and the key expected is that of A2, 9612, even though A1 was entered
    // first.
    EXPECT_EQ(form.FirstSection().toLongLong(), 9612);
    ASSERT_FALSE(printed(form, "spesecalc-sez").isEmpty()) << lastText().toStdString();
    // The range now runs from A2 back to A1. Both codes exist, so the refusal is for missing data
    // and not for wrong input.
    form.EdtNumSezF->SetText(L("A1"));
    EXPECT_EQ(form.LastSection().toLongLong(), 9611);
    boxes.clear();
    EXPECT_FALSE(form.Report());
    EXPECT_EQ(lastText(), L("Dati non trovati"));
    form.EdtNumSezF->SetText(QString());
    // An empty code must give a null key and not 0 or the key of the last section found.
    EXPECT_TRUE(form.LastSection().isNull());
}

// --- the menu ---------------------------------------------------------------------------------------------------

TEST_F(RegistersTest, TheMenuOpensEachRegister)
{
    // The procedures are known to the dispatcher only after this call, so it comes before the
    // names are looked up and before one is run.
    RegisterExpenditurePrintForms();
    for (const char* name : {"TFormStampaElencoLiq.ShowForm", "TFormStampaMastroImp.ShowForm", "TFormStampaElencoOrdini.ShowForm",
                             "TFormStampaComunicazImp.ShowForm", "TFormStampaSpeseCalc.ShowForm", "TFormStampaEntrateCalc.ShowForm",
                             "TFormStampaGiornaleSpese.ShowForm", "TFormStampaMandCodMec.ShowForm", "TFormStampaDispImpegni.ShowForm"})
        EXPECT_TRUE(CommandDispatcher::instance().IsProcedureRegistered(L(name))) << name;

    // the procedure opens its own form with the menu's caption and user
    const struct {
        // "menu" is the caption passed in and "caption" the one the form ends up with. They differ
        // for the orders, where "Elenco Ordini" becomes "Stampa Elenco Ordini".
        const char *procedure, *form, *menu, *caption;
    } opened[] = {
        {"TFormStampaElencoLiq.ShowForm", "FormStampaElencoLiq", "Elenco Liquidazioni", "Elenco Liquidazioni"},
        {"TFormStampaMastroImp.ShowForm", "FormStampaMastroImp", "Mastro Impegni", "Mastro Impegni"},
        {"TFormStampaElencoOrdini.ShowForm", "FormStampaElencoOrdini", "Elenco Ordini", "Stampa Elenco Ordini"},
    };
    for (const auto& o : opened) {
        SCOPED_TRACE(o.procedure);
        QString form, caption, user;
        // The driver runs in place of the form on screen and copies what identifies it. SetDriver
        // returns the driver it replaces, which is kept to be put back.
        const print::TPrintForm::Driver old = print::TPrintForm::SetDriver([&](print::TPrintForm& f) {
            form = f.objectName();
            caption = f.Caption();
            user = f.User();
            return 0;
        });
        ShowFormArgs args;
        args.caption = L(o.menu);
        args.user = L("ROSSI");
        CommandDispatcher::instance().CallProcedure(L(o.procedure), args);
        // Put back before the checks: the lambda refers to variables of this pass of the loop,
        // which are gone at its end.
        print::TPrintForm::SetDriver(old);
        EXPECT_EQ(form, L(o.form));
        EXPECT_EQ(caption, L(o.caption));
        EXPECT_EQ(user, L("ROSSI"));
    }
}

} // namespace
