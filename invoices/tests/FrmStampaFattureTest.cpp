// The print of sale invoices and their payment slips, reached as the program reaches it: through the
// menu command STPFATVEN and through the invoice form's print button. Sale invoices of the demo's
// section "VEN" and of a second sale section "VEN2":
//   501  protocol 1, this year, one line at 22 %, collected by slip (FLSPESECALC)
//   502  protocol 2, this year, two articles, an exempt line and a line at 22 %, no slip
//   503  protocol 3, last year, collected by slip
//   505  protocol 5, this year, section VEN2
// The previews are read as the text of their PDF; a page of each print is kept as a PNG.

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/FrmLookUp.h"
#include "invoices/FrecciaSlip.h"
#include "invoices/FrmStampaFatture.h"
#include "invoices/tests/FrmFattureFixture.h"
#include "revenue/tests/PrintTestHelpers.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QTimer>
#include <QToolButton>

#ifdef CORVAN_HAVE_ZXING
#include <ZXing/ReadBarcode.h>
#endif

using namespace corvan;
using corvan::invoices::TFormStampaFatture;

namespace {

// The user of the preview: the text of each document shown, and what a test wants of its pages.
class Looker : public report::PreviewPlugin {
public:
    // Called with the preview window in place of a user looking at it. The document is exported to
    // a PDF in a temporary folder, its text read back, and the window closed. A failed export adds
    // an empty string, so texts and pages keep one entry for each preview.
    void beforePreview(report::ReportPreview& w) override
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("shown.pdf"));
        // simplified() turns line breaks and runs of blanks into single spaces, which lets a test
        // look for a whole printed row such as "2,00 25,00 50,00".
        texts << (report::exportPdf(w.document(), pdf) ? revenue::testing::PdfText(pdf).simplified() : QString());
        pages << w.document().pageCount();
        // Runs after the text has been added, so a hook can tell the first preview from later ones
        // by the size of texts.
        if (onShow)
            onShow(w.document());
        // The close is queued and takes place when the event loop runs, not during this call. The
        // window is also the timer's context, so nothing is called if it is destroyed earlier.
        QTimer::singleShot(0, &w, [&w] { w.reject(); });
    }
    QStringList texts;
    QList<int> pages;
    std::function<void(const report::Document&)> onShow;
};

// Sale invoices are stored with cent amounts, and the print form is driven through callbacks
// instead of by hand. fromMenu() installs a driver and dispatches the menu command; the driver
// runs the test body on the open form. A preview started there goes to the Looker, which keeps its
// text and page count and closes it. Messages are read through texts(), separately from
// looker->texts. SetUp needs the print folder and the registered print forms in place before a
// form opens, and TearDown removes the driver before the base is taken down.
class FrmStampaFattureTest : public corvan::invoices::testing::FrmFattureTest {
protected:
    void SetUp() override
    {
        FrmFattureTest::SetUp();
        // These values return in the printed heading and in the slip: the code A1B2C becomes part
        // of the slip's line, the other options give the body's name, address and tax code.
        option("CODSIA", L("A1B2C"));
        option("NOMENTE", L("DI PROVA"));
        option("TIPENTE", L("COMUNE"));
        option("INDENTE", L("Piazza Municipio 1"));
        option("CODFISCENTE", L("00112233445"));
        insert(L("CISEZIVA"), {{L("IDSEZIVA"), 3}, {L("IDREGIVA"), 2}, {L("DESSEZ"), L("Vendite diverse")}, {L("FLRILIVA"), L("S")},
                               {L("CODAERARIA"), L("VEN2")}});
        // Dates are relative to the day of the run, because the form proposes the working year up
        // to today. Fixed dates would leave the proposed range as time passes.
        const QDate now = QDate::currentDate();
        sale(501, 1, now, 2, true);
        rate(501, 22, 10000, 2200);
        // 502 mixes two VAT lines: 5000 + 1100 at 22 % and 2000 exempt, 8100 cents in all. Its
        // articles, 2 x 2500 and 1 x 2000, add up to the same 7000 before tax.
        sale(502, 2, now, 2, false);
        rate(502, 22, 5000, 1100);
        rate(502, 104, 2000, 0);
        article(502, 1, "Fornitura di acqua", 2, 2500);
        article(502, 2, "Canone depuratore", 1, 2000);
        // A slip invoice like 501, so that only its date keeps it out of the prints of the year.
        sale(503, 3, now.addYears(-1), 2, true);
        rate(503, 22, 10000, 2200);
        // Protocol 4 is not used, and the last argument puts this invoice in section 3, VEN2,
        // instead of the default 2.
        sale(505, 5, now, 2, false, 3);
        rate(505, 22, 10000, 2200);
        looker = std::make_shared<Looker>();
        // Only these two layouts are asked for; the looker is handed over here so that previews
        // reach it.
        folder.setUp(session, {"RptFatturaV.rtm", "RptFatturaFreccia.rtm"}, looker);
        corvan::invoices::RegisterInvoicePrintForms();
    }
    void TearDown() override
    {
        // The driver holds references to local variables of the test that set it, so it must not
        // outlive that test.
        TFormStampaFatture::SetDriver({});
        folder.tearDown();
        FrmFattureTest::TearDown();
    }

    void sale(qint64 id, int protocol, const QDate& date, int type, bool slip, int section = 2)
    {
        // One date serves for registration, document and both year fields, so an invoice is either
        // wholly inside the proposed range or wholly outside it. The number is built from the id,
        // V-501 for 501, and invoices() looks for exactly that form.
        const QString iso = date.toString(Qt::ISODate);
        storedInvoice(id, "V",
                      {{L("NUMFAT"), L("V-%1").arg(id)}, {L("NUMPROT"), protocol}, {L("IDTIPDOC"), type}, {L("IDSEZIVA"), section},
                       {L("DTAREG"), iso}, {L("DTAFAT"), iso}, {L("ESER"), date.year()}, {L("ESERREG"), QString::number(date.year())},
                       {L("FLSPESECALC"), slip ? L("S") : L("N")}, {L("DTASCAD"), date.addDays(30).toString(Qt::ISODate)}});
    }
    void rate(qint64 id, int aliq, qint64 taxable, qint64 tax)
    {
        // Taxable and tax are passed separately and not computed, which lets an exempt line have a
        // tax of 0.
        insert(L("CIFATTALIQ"), {{L("IDFATT"), id}, {L("IDALIQ"), aliq}, {L("IMPONIBILE"), taxable}, {L("IMPOSTA"), tax}, {L("VALSCARTO"), qint64(0)}});
    }
    void article(qint64 id, int row, const char* text, int quantity, qint64 price)
    {
        // The key joins invoice and row: 502 and 1 give 50201. Rows must stay below 100, or the
        // key would run into those of the next invoice.
        insert(L("CIDETTART"), {{L("IDDETTART"), id * 100 + row}, {L("IDFATT"), id}, {L("IDALIQ"), 22}, {L("CODART"), L("A%1").arg(row)},
                                {L("IMPUNI"), price}, {L("DESDETTART"), L(text)}, {L("QUANTITA"), quantity}});
    }
    // The form through the menu command, as the main window opens it.
    void fromMenu(const std::function<void(TFormStampaFatture&)>& body)
    {
        // Tells whether the form was really reached. Without it a command that opened nothing
        // would skip the whole body, and its expectations would never be tried.
        bool ran = false;
        // The driver refers to this call's local variables and to the callback, which here hides
        // the fixture's member called body. It is good only until Dispatch returns; a later
        // opening needs a driver of its own.
        TFormStampaFatture::SetDriver([&](TFormStampaFatture& f) {
            ran = true;
            body(f);
        });
        DispatchContext context;
        context.userName = L("ADMIN");
        // Type and name of the body form the window's title: "COMUNE" and "DI PROVA" give "COMUNE
        // DI PROVA - Stampa Fatture".
        context.bodyTypeText = L("COMUNE");
        context.bodyNameText = L("DI PROVA");
        const DispatchResult r = CommandDispatcher::instance().Dispatch(L("STPFATVEN"), L("Stampa Fatture"), L("011111"), context);
        EXPECT_EQ(r.outcome, DispatchOutcome::Opened);
        EXPECT_TRUE(ran);
    }
    // The invoice numbers a preview's text names, in order.
    static QStringList invoices(const QString& text)
    {
        // The result follows the fixed list below and not the position in the text, so comparing
        // it proves which invoices were printed, not in what order.
        QStringList out;
        for (const char* n : {"V-501", "V-502", "V-503", "V-505"})
            if (text.contains(L(n)))
                out << L(n);
        return out;
    }
    static void dates(TFormStampaFatture& f, const QDate& from)
    {
        // Only the two lower ends move; the upper ends keep what the form has. Both must be
        // widened, since an invoice has to satisfy the registration range and the document range.
        f.EdtDaDataReg->SetText(from.toString(L("dd/MM/yyyy")));
        f.EdtDaDataDoc->SetText(from.toString(L("dd/MM/yyyy")));
    }
    static QString png(const char* name) { return QDir::temp().filePath(L("stampa-fatture-%1.png").arg(L(name))); }

    std::shared_ptr<Looker> looker;
    revenue::testing::PrintFolder folder;
};

TEST_F(FrmStampaFattureTest, TheMenuOpensItOnTheSalesOfTheWorkingYearAndAnEarlierInvoiceNeedsWiderDates)
{
    looker->onShow = [](const report::Document& d) { report::renderPageImage(d, 0, 60).save(png("menu")); };
    fromMenu([&](TFormStampaFatture& f) {
        EXPECT_FALSE(f.FromInvoices());
        EXPECT_EQ(f.windowTitle(), L("COMUNE DI PROVA - Stampa Fatture"));
        EXPECT_EQ(f.StatusBar->Panel(0)->text(), L("UTENTE : ADMIN"));
        const QString year = QString::number(QDate::currentDate().year());
        EXPECT_EQ(f.EdtDaDataReg->GetText(), L("01/01/") + year);
        EXPECT_EQ(f.EdtADataDoc->GetText(), today());
        // the document types are the sales ones, the sale invoice proposed
        EXPECT_EQ(f.CBTipDoc->LookupValue(), L("2"));
        QStringList sides;
        // The combo is read entry by entry, because a purchase type among the sales ones would not
        // show in the selected value.
        for (int n = 0; n < f.CBTipDoc->count(); ++n)
            sides << f.CBTipDoc->itemText(n);
        EXPECT_FALSE(sides.join(L("|")).contains(L("acquisto"))) << sides.join(L("|")).toStdString();
        EXPECT_EQ(f.ModelloScelto(), TFormStampaFatture::SoloFattura);
        // isHidden() looks at the control's own state, whether or not the window around it is on
        // screen, which isVisible() would not do.
        EXPECT_TRUE(f.CBStampaPers->isHidden());
        EXPECT_TRUE(f.BtnModificaReport->isHidden()) << "ADMIN has no custom prints here";

        ASSERT_TRUE(f.Anteprima()) << texts().join(L(" | ")).toStdString();
        ASSERT_EQ(looker->texts.size(), 1);
        const QString& t = looker->texts[0];
        // 503 is missing because it is dated last year. 505 is there because no section has been
        // chosen.
        EXPECT_EQ(invoices(t), (QStringList{L("V-501"), L("V-502"), L("V-505")}));
        EXPECT_TRUE(t.contains(L("COMUNE DI PROVA"))) << t.toStdString();
        EXPECT_TRUE(t.contains(L("Cod.Fisc. 00112233445"))) << t.toStdString();
        // one invoice a page at least
        EXPECT_GE(looker->pages[0], 3);

        // 503 is dated one year ago today; the extra day puts it clearly inside the range.
        dates(f, QDate::currentDate().addYears(-1).addDays(-1));
        ASSERT_TRUE(f.Anteprima());
        EXPECT_EQ(invoices(looker->texts.last()), (QStringList{L("V-501"), L("V-502"), L("V-503"), L("V-505")}));
    });
    // Messages are checked after the form has closed, so one shown on closing would be noticed
    // too.
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(FrmStampaFattureTest, TheChoicesSelectTheInvoicesAndAProtocolRangeNeedsBothEnds)
{
    // A row is a set of choices with the invoices expected; an empty list means that the preview
    // is refused. If a single end were applied, "only Da" with 2 would lose V-501 and "only A"
    // with 1 would keep nothing else.
    const struct {
        const char* name;
        const char* from;
        const char* to;
        const char* section;
        const char* type;
        QStringList found;
    } cases[] = {
        {"whole year", "", "", "", "2", {L("V-501"), L("V-502"), L("V-505")}},
        {"protocols 1 to 2", "1", "2", "", "2", {L("V-501"), L("V-502")}},
        {"protocol 2 alone", "2", "2", "", "2", {L("V-502")}},
        {"only Da: the range is ignored", "2", "", "", "2", {L("V-501"), L("V-502"), L("V-505")}},
        {"only A: the range is ignored", "", "1", "", "2", {L("V-501"), L("V-502"), L("V-505")}},
        {"the section", "", "", "VEN2", "2", {L("V-505")}},
        {"another type", "", "", "", "7", {}},
    };
    fromMenu([&](TFormStampaFatture& f) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Emptied in each round so that entry 0 is this round's preview. When none is shown,
            // value(0) gives an empty text, in which no invoice is found.
            looker->texts.clear();
            f.EdtDaProt->SetText(L(c.from));
            f.EdtAProt->SetText(L(c.to));
            f.EdtCodSez->SetText(L(c.section));
            f.CBTipDoc->SetLookupValue(L(c.type));
            const bool shown = f.Anteprima();
            EXPECT_EQ(shown, !c.found.isEmpty());
            EXPECT_EQ(invoices(looker->texts.value(0)), c.found);
            EXPECT_EQ(texts(), c.found.isEmpty() ? QStringList{L("Dati non trovati")} : QStringList{});
        }
        // a typed section code chooses the section in the combo
        f.EdtCodSez->SetText(L("VEN2"));
        EXPECT_EQ(f.CBSezionale->LookupValue(), L("VEN2"));
        // A code that no section has leaves the combo without a choice, not with the previous one.
        f.EdtCodSez->SetText(L("NONE"));
        EXPECT_EQ(f.CBSezionale->LookupValue(), QString());
    });
}

TEST_F(FrmStampaFattureTest, AnInvoiceShowsItsArticlesAndVatSummaryOrItsVatLinesAndItsTotal)
{
    looker->onShow = [this](const report::Document& d) {
        // The text is already stored when the hook runs, so size 1 means the first preview, the
        // one with articles.
        report::renderPageImage(d, 0, 60).save(png(looker->texts.size() == 1 ? "fattura-articoli" : "fattura-righe-iva"));
    };
    fromMenu([&](TFormStampaFatture& f) {
        // Equal ends select protocol 2 alone, which is invoice 502.
        f.EdtDaProt->SetText(L("2"));
        f.EdtAProt->SetText(L("2"));
        ASSERT_TRUE(f.Anteprima());
        const QString articles = looker->texts.last();
        // Quantity 2 at 25,00 gives 50,00; the last figure is the rate.
        EXPECT_TRUE(articles.contains(L("Fornitura di acqua 2,00 25,00 50,00 22,00"))) << articles.toStdString();
        EXPECT_TRUE(articles.contains(L("Riepiloghi I.V.A."))) << articles.toStdString();
        // an exempt line shows its description in place of rate and tax
        EXPECT_TRUE(articles.contains(L("Esente art. 10 DPR 633/72 20,00"))) << articles.toStdString();
        // 70,00 is 50,00 plus the exempt 20,00. The tax is 11,00, 22 % of the 50,00 only, and the
        // total below is 81,00.
        EXPECT_TRUE(articles.contains(L("Totali 70,00 11,00"))) << articles.toStdString();
        EXPECT_TRUE(articles.contains(L("Totale Fattura € 81,00"))) << articles.toStdString();

        f.EdtDaProt->SetText(L("1"));
        f.EdtAProt->SetText(L("1"));
        ASSERT_TRUE(f.Anteprima());
        const QString lines = looker->texts.last();
        // 501 has no articles, so its VAT lines are printed as the body and a summary would only
        // repeat them.
        EXPECT_FALSE(lines.contains(L("Riepiloghi I.V.A."))) << lines.toStdString();
        // Taxable 100,00, then rate and tax. Both are 22,00 here, so this text cannot tell their
        // columns apart.
        EXPECT_TRUE(lines.contains(L("100,00 22,00 22,00"))) << lines.toStdString();
        EXPECT_TRUE(lines.contains(L("Totale Fattura € 122,00"))) << lines.toStdString();
    });
}

TEST_F(FrmStampaFattureTest, TheSlipCarriesItsOcrLineAndBarcodeAndEntrambiPrintsInvoicesWithoutSlips)
{
    // The line of invoice 501: the total of 12200 cents filled with zeros to nine digits, then the
    // code from the CODSIA option, then SE and the invoice id filled with zeros.
    const QString line = L(">000012200<>A1B2CSE00000000000501<+><0+<");
    QString decoded;
    looker->onShow = [&](const report::Document& d) {
        // The hook also sees the invoice document when both are printed, so the slip is picked out
        // by its title.
        if (d.title.contains(L("Freccia"))) {
            // Rendered much finer than the picture that is kept, because the barcode has to be
            // read from it. The grey format has one byte per pixel, as the Lum view below expects.
            const QImage page = report::renderPageImage(d, 0, 300).convertToFormat(QImage::Format_Grayscale8);
            report::renderPageImage(d, 0, 60).save(png("freccia"));
#ifdef CORVAN_HAVE_ZXING
            // The view only points into the image, so page has to live as long as it is used. The
            // row length is passed because QImage may pad its rows beyond the width.
            const ZXing::ImageView view(page.constBits(), page.width(), page.height(), ZXing::ImageFormat::Lum, int(page.bytesPerLine()));
            const ZXing::Result r = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::PDF417).setTryHarder(true));
            // A failed reading gives a text that can never equal the line, so it shows up in the
            // comparison below.
            decoded = r.isValid() ? QString::fromStdWString(r.text()) : L("<unreadable>");
#endif
        }
    };
    fromMenu([&](TFormStampaFatture& f) {
        f.RGModello->SetItemIndex(TFormStampaFatture::SoloFreccia);
        EXPECT_TRUE(f.CBStampaPers->isHidden());
        EXPECT_TRUE(f.BtnModificaReport->isHidden());
        ASSERT_TRUE(f.Anteprima()) << texts().join(L(" | ")).toStdString();
        ASSERT_EQ(looker->texts.size(), 1);
        const QString& slip = looker->texts[0];
        // only the invoice of the year collected by slip; the font is the system's: no message
        EXPECT_TRUE(slip.contains(L("A1B2C SE00000000000501"))) << slip.toStdString();
        // 503 is collected by slip too, but last year, so its absence shows that the dates also
        // apply to slips.
        EXPECT_FALSE(slip.contains(L("SE00000000000503")));
        EXPECT_TRUE(slip.contains(L("Quietanza per il cliente")) && slip.contains(L("Copia per la banca")));
        EXPECT_TRUE(slip.contains(L("122,00")));
        // Text taken from a PDF may have blanks between groups of characters; the expected line
        // has none, so they are removed before comparing.
        EXPECT_TRUE(QString(slip).remove(L(" ")).contains(line)) << slip.toStdString();
        EXPECT_EQ(looker->pages[0], 1);
#ifdef CORVAN_HAVE_ZXING
        // the view gives no debtor's code here: the barcode holds the line alone
        EXPECT_EQ(decoded, line);
#endif
        EXPECT_TRUE(texts().isEmpty());

        // the slips of a range without any: nothing to print
        f.EdtDaProt->SetText(L("2"));
        f.EdtAProt->SetText(L("2"));
        EXPECT_FALSE(f.Anteprima());
        EXPECT_EQ(texts(), QStringList{L("Dati non trovati")});

        // both: the invoice is printed although it has no slip
        looker->texts.clear();
        f.RGModello->SetItemIndex(TFormStampaFatture::Entrambi);
        ASSERT_TRUE(f.Anteprima());
        // One preview only: the missing slip neither opens an empty document nor counts as a
        // failure.
        ASSERT_EQ(looker->texts.size(), 1);
        EXPECT_EQ(invoices(looker->texts[0]), QStringList{L("V-502")});
        EXPECT_TRUE(texts().isEmpty());

        // both over the year: the invoices, then the slip
        looker->texts.clear();
        // With both ends empty the protocol range no longer applies, and the whole year is
        // selected again.
        f.EdtDaProt->SetText(QString());
        f.EdtAProt->SetText(QString());
        ASSERT_TRUE(f.Anteprima());
        ASSERT_EQ(looker->texts.size(), 2);
        EXPECT_EQ(invoices(looker->texts[0]), (QStringList{L("V-501"), L("V-502"), L("V-505")}));
        EXPECT_TRUE(looker->texts[1].contains(L("Copia per la banca")));
    });
}

TEST_F(FrmStampaFattureTest, AUserWithCustomPrintsEditsTheInvoiceLayoutAndPrintsHisCopy)
{
    // Given to the session before the form opens, because the edit button is expected to be
    // visible from the start.
    revenue::testing::GrantCustomPrints(body->connection(), body->sessionCode());
    fromMenu([&](TFormStampaFatture& f) {
        EXPECT_FALSE(f.BtnModificaReport->isHidden());
        EXPECT_TRUE(f.CBStampaPers->isHidden());
        // the slip's layout is never a custom one
        f.RGModello->SetItemIndex(TFormStampaFatture::SoloFreccia);
        EXPECT_TRUE(f.BtnModificaReport->isHidden());
        f.RGModello->SetItemIndex(TFormStampaFatture::SoloFattura);

        // the editor saves the copy as it opened it: from then on the copy is offered, ticked
        ASSERT_TRUE(f.ModificaReport());
        // The path is built with the program's own functions from the same options, so the
        // comparison follows their rules and does not repeat a folder name here.
        const print::LanguageMenu menu = print::LanguageMenu::forLanguage(QLatin1Char('0'));
        const bool bilingual = print::IsInstallazioneBilingue(*folder.optionSource);
        const QString copy = folder.program.filePath(print::GetCartellaReportPers(*folder.optionSource, &menu, bilingual, true) + L("RptFatturaV.rtm"));
        // Joined and compared as a whole: exactly one file was opened, and it was the personal
        // copy, not the standard layout.
        EXPECT_EQ(folder.opened.join(L(" | ")).toStdString(), copy.toStdString());
        EXPECT_FALSE(f.CBStampaPers->isHidden());
        EXPECT_TRUE(f.CBStampaPers->isChecked());
        // The copy starts equal to the standard layout. Changing one text in it lets the next
        // previews show which of the two was used.
        ASSERT_TRUE(revenue::testing::PrintFolder::write(
            copy, revenue::testing::PrintFolder::read(copy).replace(L("Spazio riservato al pagamento"), L("Pagato con bonifico"))));
        ASSERT_TRUE(f.Anteprima());
        EXPECT_TRUE(looker->texts.last().contains(L("Pagato con bonifico")));
        // Unticking goes back to the standard layout, whose text was not touched by the change to
        // the copy.
        f.CBStampaPers->setChecked(false);
        ASSERT_TRUE(f.Anteprima());
        EXPECT_TRUE(looker->texts.last().contains(L("Spazio riservato al pagamento")));
        // "Entrambi" prints the copy too; the slip shows no custom choice
        f.RGModello->SetItemIndex(TFormStampaFatture::Entrambi);
        // The box was unticked a moment ago; a change of model that allows the copy ticks it
        // again.
        EXPECT_TRUE(f.CBStampaPers->isChecked());
        f.RGModello->SetItemIndex(TFormStampaFatture::SoloFreccia);
        EXPECT_TRUE(f.CBStampaPers->isHidden());
        // Besides being hidden the box loses its tick, so the hidden control does not ask for a
        // custom slip.
        EXPECT_FALSE(f.CBStampaPers->isChecked());
    });
}

TEST_F(FrmStampaFattureTest, TheProtocolLookUpsOfferTheSaleInvoicesAndWriteTheNumberChosen)
{
    // A destructor clears the look-up driver even when a failed assertion leaves the test early;
    // the driver refers to variables of the loop below.
    struct Restore {
        ~Restore() { table::SetLookUpDriver({}); }
    } restore;
    fromMenu([&](TFormStampaFatture& f) {
        // The table holds pointers to the form's controls, so it is built inside the body, while
        // the form exists.
        const struct {
            QPushButton* link;
            const char* protocol;
            controls::TCVEdit* edit;
        } cases[] = {{f.LblDa, "2", f.EdtDaProt}, {f.LblA, "5", f.EdtAProt}};
        for (const auto& c : cases) {
            QStringList offered;
            table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
                TDataSet* rows = lookUp.DataSet();
                for (rows->first(); !rows->eof(); rows->next())
                    offered << rows->fieldByName(L("NUMPROT"))->asString();
                // Moves to the wanted row and accepts it. With no such row the look-up is
                // cancelled, and the field would not receive the protocol.
                return rows->locate(L("NUMPROT"), L(c.protocol)) ? int(QDialog::Accepted) : int(QDialog::Rejected);
            });
            c.link->click();
            EXPECT_EQ(c.edit->GetText(), L(c.protocol));
            // the sale invoices in protocol order
            EXPECT_EQ(offered, (QStringList{L("1"), L("2"), L("3"), L("5")}));
        }
        ASSERT_TRUE(f.Anteprima());
        // The range 2 to 5 also covers protocol 3, but the dates still exclude V-503 from the
        // print.
        EXPECT_EQ(invoices(looker->texts.last()), (QStringList{L("V-502"), L("V-505")}));
    });
}

TEST_F(FrmStampaFattureTest, MissingDatesOrTypeAreRefusedBeforeAnySelection)
{
    fromMenu([&](TFormStampaFatture& f) {
        const struct {
            const char* name;
            std::function<void()> spoil;
        } cases[] = {
            {"registration from", [&] { f.EdtDaDataReg->SetText(QString()); }},
            {"document to", [&] { f.EdtADataDoc->SetText(L("31/02/2026")); }},
            {"document type", [&] { f.CBTipDoc->SetLookupValue(QString()); }},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The fields are made good again before one is spoiled, so each refusal has a single
            // cause.
            f.ImpostaDatePredefinite();
            f.CBTipDoc->SetLookupValue(L("2"));
            c.spoil();
            EXPECT_FALSE(f.Anteprima());
            // This text, and not "Dati non trovati", shows that the fields were checked before the
            // selection. Reading the messages must also take them away, or the second round would
            // find two.
            EXPECT_EQ(texts(), QStringList{L("Campi obbligatori non inseriti o errati")});
        }
        EXPECT_TRUE(looker->texts.isEmpty());
        // "Abbandona" gives the dates of the working year back
        f.BtnAbbandona->click();
        EXPECT_EQ(f.EdtDaDataReg->GetText(), L("01/01/") + year());
    });
}

TEST_F(FrmStampaFattureTest, ThePrintButtonOfTheInvoiceFormPrintsTheInvoiceOnScreen)
{
    open(10);
    showStored(501);
    ASSERT_TRUE(form->btnStampa->isVisible());
    ASSERT_TRUE(form->btnStampa->isEnabled());
    QStringList seen;
    TFormStampaFatture::SetDriver([&](TFormStampaFatture& f) {
        EXPECT_TRUE(f.FromInvoices());
        // The print form works on the data module of the invoice form itself, which is why the
        // state of that module is checked after the print.
        EXPECT_EQ(f.Iva(), iva.get());
        seen << f.EdtDaProt->GetText() + L("-") + f.EdtAProt->GetText() + L(" ") + f.CBTipDoc->LookupValue();
        EXPECT_EQ(f.StatusBar->Panel(0)->text(), L("UTENTE : ADMIN"));
        EXPECT_TRUE(f.Anteprima());
    });
    form->btnStampa->click();
    // The driver runs inside the click, so the list is filled by now. Its entry shows both
    // protocol ends set to the invoice on screen, and type 2.
    EXPECT_EQ(seen, QStringList{L("1-1 2")});
    ASSERT_EQ(looker->texts.size(), 1);
    EXPECT_EQ(invoices(looker->texts[0]), QStringList{L("V-501")});
    // the invoice form goes on as it was
    EXPECT_EQ(form->Mode, L("RICERCA"));
    // The print reads invoices through the shared module, and must leave the form's current record
    // where it was.
    EXPECT_EQ(iva->CIFatture->fieldByName(L("IDFATT"))->asString(), L("501"));
    // The header query has its plain text again, without the conditions of this print, since the
    // form goes on using it.
    EXPECT_EQ(iva->QTestata->sql(), L("SELECT * FROM VWPRNCIFATTURE"));

    // an invoice of an earlier year is not found within the working year's dates
    looker->texts.clear();
    // The year of the form is changed first, because invoice 503 belongs to last year.
    form->DBLKEser->SetLookupValue(QString::number(QDate::currentDate().year() - 1));
    showStored(503);
    TFormStampaFatture::SetDriver([&](TFormStampaFatture& f) {
        EXPECT_EQ(f.EdtDaProt->GetText(), L("3"));
        // The range proposes protocol 3, but the dates are still those of the working year, so the
        // selection is empty until they are widened.
        EXPECT_FALSE(f.Anteprima());
        EXPECT_EQ(texts(), QStringList{L("Dati non trovati")});
        dates(f, QDate::currentDate().addYears(-1).addDays(-1));
        EXPECT_TRUE(f.Anteprima());
    });
    form->btnStampa->click();
    ASSERT_EQ(looker->texts.size(), 1);
    EXPECT_EQ(invoices(looker->texts[0]), QStringList{L("V-503")});
}

TEST_F(FrmStampaFattureTest, TheImageTabShowsTheSaleInvoiceAsItPrints)
{
    // a single-language installation
    option("ORDCOLLANG", L("--------"));
    open(10);
    showStored(501);
    // The index is looked up from the page itself, so the test does not depend on the order of the
    // tabs.
    const int tab = form->PCFatture->indexOf(form->TSImage);
    ASSERT_TRUE(form->PCFatture->isTabVisible(tab));
    // Reads the preview inside the tab each time it is called. No preview gives an empty text,
    // which the comparisons report as no invoice.
    const auto shown = [&]() -> QString {
        auto* preview = form->TSImage->findChild<report::ReportPreview*>(L("PreviewImmagine"));
        if (!preview)
            return QString();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(L("immagine.pdf"));
        return report::exportPdf(preview->document(), pdf) ? revenue::testing::PdfText(pdf).simplified() : QString();
    };
    form->PCFatture->setCurrentIndex(tab);
    EXPECT_EQ(invoices(shown()), QStringList{L("V-501")});
    EXPECT_TRUE(looker->texts.isEmpty()) << "the image is in the tab, not in a preview window";
    // the form's print queries keep their text, and another invoice replaces the image
    EXPECT_EQ(iva->QTestata->sql(), L("SELECT * FROM VWPRNCIFATTURE"));
    // The tab is left before the invoice changes, so that coming back to it is what asks for the
    // new image.
    form->PCFatture->setCurrentWidget(form->TSFatture);
    showStored(502);
    form->PCFatture->setCurrentIndex(tab);
    EXPECT_EQ(invoices(shown()), QStringList{L("V-502")});
    // The new image takes the place of the old one; previews must not pile up in the tab as
    // invoices are browsed.
    EXPECT_EQ(form->TSImage->findChildren<report::ReportPreview*>().size(), 1);
}

} // namespace
