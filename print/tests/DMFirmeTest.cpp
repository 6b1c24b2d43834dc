// The signature blocks of the prints: which officials sign on the document's date, and where.

#include "print/DMFirme.h"

#include "PrintDbFixture.h"
#include "core/data/DataSet.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/Render.h"
#include "platform/report/TemplateReader.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::print;
using namespace corvan::report;

namespace {

// A payment order with its signature band.
const char* OrderTemplate = R"T(report title="Mandato" pipeline=mandato
page size=A4 orientation=portrait margins=15,15,15,15
font Tahoma size=9
band detail height=12
  field x=0 y=0 w=60 h=5 expr="'Mandato n. ' & str(ID)"
  field x=70 y=0 w=40 h=5 field=DTA format=dd/mm/yyyy
band summary height=10
)T";

// Combines the signature data of PrintDb with an order of one record, and prints that order
// through the real report engine, so a test can check both the placed components and the text on
// the page.
class Firme : public corvan::print::testing::PrintDb {
protected:
    void SetUp() override
    {
        PrintDb::SetUp();
        firme.SetSession(&session);
        order.addField(QStringLiteral("ID"), FieldType::Integer);
        order.addField(QStringLiteral("DTA"), FieldType::Date);
        order.open();
    }
    // Replaces the order's record, which lets one test go through several dates. The text must be
    // dd/MM/yyyy: with another form QDate::fromString gives an invalid date.
    void setOrderDate(const QString& ddmmyyyy)
    {
        order.close();
        order.open();
        order.appendRecord({1, QDate::fromString(ddmmyyyy, QStringLiteral("dd/MM/yyyy"))});
        order.first();
    }
    // The order printed to PDF and read back as text.
    QString printOrder(int* blocks, bool landscape = false)
    {
        // The template is parsed anew at each call because the signature components are added to
        // the definition itself; a reused one would still carry the blocks of the previous print.
        auto t = parseTemplate(QString::fromUtf8(OrderTemplate), QStringLiteral("RptMandato.rtm"));
        EXPECT_TRUE(t) << t.error.toStdString();
        // Set before the signatures are placed, because their horizontal position depends on the
        // orientation.
        t.report->page.landscape = landscape;
        TDataSource source(&order);
        *blocks = firme.ImpostaFirmeMandRev(&source, *t.report, QLatin1Char('S'), false, t.report->band(BandKind::Summary));
        // Kept after the run so that tests can look up the signature components and their
        // positions.
        lastReport = t.report;
        DataSetPipeline pipe(QStringLiteral("mandato"), &order);
        ReportRunner r(t.report);
        r.setPipeline(&pipe);
        auto res = r.run();
        EXPECT_TRUE(res) << res.error.toStdString();
        // ASSERT cannot be used in a function that returns a value, so a failed run is left by
        // hand before its document is read.
        if (!res)
            return {};
        const QString pdf = dir.filePath(QStringLiteral("mandato.pdf"));
        EXPECT_TRUE(exportPdf(*res.document, pdf));
        if (!qEnvironmentVariableIsEmpty("CORVAN_REPORT_KEEP")) {
            const QString keep = qEnvironmentVariable("CORVAN_REPORT_KEEP") + QStringLiteral("/mandato-firme.pdf");
            // QFile::copy does not overwrite, so an older copy has to be removed first.
            QFile::remove(keep);
            QFile::copy(pdf, keep);
        }
        QProcess p;
        // The option -layout keeps the horizontal arrangement of the page, which the left and
        // right checks rely on, and the final dash sends the text to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Waits up to 30 seconds; it also fails when pdftotext cannot be started, so the tool must
        // be installed.
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    TDMFirme firme;
    TDataSet order;
    QTemporaryDir dir;
    std::shared_ptr<ReportDefinition> lastReport;
};

// Both ends of the validity belong to it: 01/01/2024 and 31/12/2024 print the block, the day
// before and the day after do not.
TEST_F(Firme, SignatureOfTheYearPrintsOnlyOnOrdersOfThatYear)
{
    addSignature(QStringLiteral("Il Responsabile del Servizio"), QStringLiteral("Dott. Mario Rossi"), QStringLiteral("01/01/2024"),
                 QStringLiteral("31/12/2024"), 1, {QStringLiteral("MANDATI")});
    struct Case { const char* date; bool printed; };
    const Case cases[] = {{"01/01/2024", true}, {"31/12/2024", true}, {"01/01/2025", false}, {"31/12/2023", false}};
    for (const Case& c : cases) {
        setOrderDate(QString::fromLatin1(c.date));
        // Starts at -1 so that a count never written cannot pass for zero blocks.
        int blocks = -1;
        const QString text = printOrder(&blocks);
        // The date is expected in all four cases, which shows that the order itself was printed
        // even where the signature is absent.
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.date))) << c.date << text.toStdString();
        EXPECT_EQ(blocks, c.printed ? 1 : 0) << c.date;
        EXPECT_EQ(text.contains(QStringLiteral("Dott. Mario Rossi")), c.printed) << c.date;
        EXPECT_EQ(text.contains(QStringLiteral("Il Responsabile del Servizio")), c.printed) << c.date;
    }
}

// Both signatures are valid on the order's date, so the dates cannot be what excludes them: the
// first is for another document kind, the second has no name.
TEST_F(Firme, OnlyTheDocumentKindAndNonEmptyNamesGiveBlocks)
{
    addSignature(QStringLiteral("Il Tesoriere"), QStringLiteral("Anna Neri"), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), 2,
                 {QStringLiteral("REVERSALI")});
    addSignature(QStringLiteral("Il Segretario"), QString(), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), 1,
                 {QStringLiteral("MANDATI")});
    setOrderDate(QStringLiteral("15/06/2024"));
    int blocks = -1;
    const QString text = printOrder(&blocks);
    EXPECT_EQ(blocks, 0);
    EXPECT_FALSE(text.contains(QStringLiteral("Anna Neri")));
    EXPECT_FALSE(text.contains(QStringLiteral("Il Segretario")));
}

TEST_F(Firme, TwoOfficialsOfOneRoleGroupIntoOneBlockOnTheRight)
{
    // Two signatures share role number 2 and the last has role number 1, so three rows give two
    // blocks.
    addSignature(QStringLiteral("Il Ragioniere A"), QStringLiteral("Bruno Verdi"), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), 2,
                 {QStringLiteral("MANDATI")});
    addSignature(QStringLiteral("Il Ragioniere B"), QStringLiteral("Carla Zeni"), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), 2,
                 {QStringLiteral("MANDATI")});
    addSignature(QStringLiteral("Il Sindaco"), QStringLiteral("Aldo Bassi"), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), 1,
                 {QStringLiteral("MANDATI")});
    setOrderDate(QStringLiteral("15/06/2024"));
    int blocks = -1;
    const QString text = printOrder(&blocks);
    EXPECT_EQ(blocks, 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Carla Zeni")));   // the largest name of the role
    EXPECT_FALSE(text.contains(QStringLiteral("Bruno Verdi")));
    EXPECT_TRUE(text.contains(QStringLiteral("Il Ragioniere B")));
    // Takes the first printed line with the left-hand name. If there is none the line is empty,
    // both searches give -1 and the comparison fails as it should.
    const QString line = text.section(QLatin1Char('\n'), 0, -1).split(QLatin1Char('\n')).filter(QStringLiteral("Aldo Bassi")).value(0);
    EXPECT_LT(line.indexOf(QStringLiteral("Aldo Bassi")), line.indexOf(QStringLiteral("Carla Zeni"))); // left, then right

    const Component* right = lastReport->component(QStringLiteral("FirmaNome2"));
    ASSERT_NE(right, nullptr);
    // Positions are in millimetres: 4.5 inches by 25.4 is 114.3.
    EXPECT_NEAR(right->rect.left(), 4.5 * 25.4, 0.01);
    // This call replaces lastReport, to which the pointer right belongs, so the component is
    // looked up again in the new definition: 7.2667 inches, about 184.57 mm.
    printOrder(&blocks, true); // landscape, one language: further right
    EXPECT_NEAR(lastReport->component(QStringLiteral("FirmaNome2"))->rect.left(), 7.2667 * 25.4, 0.01);
}

TEST_F(Firme, BilingualBlockCarriesBothTitlesAndStaysAtTheUsualPlace)
{
    // The double dagger separates the two languages of a title; the part before it goes to the
    // Italian component, the part after it to the German one.
    addSignature(QStringLiteral("Il Sindaco\u2021Der B\u00fcrgermeister"), QStringLiteral("Aldo Bassi"), QStringLiteral("01/01/2024"),
                 QStringLiteral("31/12/2024"), 2, {QStringLiteral("DISTMAND")});
    TDataSet list;
    list.addField(QStringLiteral("DTADISTINTA"), FieldType::Text);
    list.open();
    // The list's date is text in year-month-day order, while the purchase orders further down hold
    // day/month/year; both forms have to be understood.
    list.appendRecord({QStringLiteral("2024-03-01")});
    list.first();
    TDataSource source(&list);
    ReportDefinition def;
    def.page.landscape = true;
    Band& band = def.band(BandKind::Summary);
    EXPECT_EQ(firme.ImpostaFirmeDistinta(&source, def, QLatin1Char('S'), true, band), 1);
    const Component* ita = def.component(QStringLiteral("FirmaTitoloIta2"));
    const Component* deu = def.component(QStringLiteral("FirmaTitoloDeu2"));
    ASSERT_TRUE(ita && deu);
    EXPECT_EQ(ita->text, QStringLiteral("Il Sindaco"));
    EXPECT_EQ(deu->text, QStringLiteral("Der B\u00fcrgermeister"));
    // The page is landscape, yet the block stays at 114.3 mm: the shift further right applies to
    // prints in one language.
    EXPECT_NEAR(ita->rect.left(), 4.5 * 25.4, 0.01);
    // The band must be at least 17.78 mm high, 0.7 by 25.4, to hold the block.
    EXPECT_GE(band.height, 0.7 * 25.4);
    EXPECT_TRUE(band.visible);
}

TEST_F(Firme, ADocumentWithoutADateGetsNoBlock)
{
    addSignature(QStringLiteral("T"), QStringLiteral("Aldo Bassi"), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), 1,
                 {QStringLiteral("ORDINE")});
    TDataSet ord;
    ord.addField(QStringLiteral("DTAORDINE"), FieldType::Text);
    ord.open();
    // The signature fits the document kind, so the empty date is the only reason for the missing
    // block.
    ord.appendRecord({QString()});
    ord.first();
    TDataSource source(&ord);
    ReportDefinition def;
    EXPECT_EQ(firme.ImpostaFirmeOrdine(&source, def, def.band(BandKind::Summary)), 0);
    // A null source is accepted and gives no block as well.
    EXPECT_EQ(firme.ImpostaFirmeOrdine(nullptr, def, def.band(BandKind::Summary)), 0);
}

TEST_F(Firme, PurchaseOrderSignatureFollowsItsValidityToo)
{
    addSignature(QStringLiteral("Il Responsabile del Procedimento"), QStringLiteral("Ing. Paolo Sarti"), QStringLiteral("01/01/2024"),
                 QStringLiteral("31/12/2024"), 1, {QStringLiteral("ORDINE")});
    struct Case { const char* date; bool printed; };
    const Case cases[] = {{"31/12/2024", true}, {"01/01/2025", false}};
    for (const Case& c : cases) {
        // Data set and definition are built anew for each case, so a component placed for the
        // first date cannot be found when checking the second.
        TDataSet ord;
        ord.addField(QStringLiteral("DTAORDINE"), FieldType::Text);
        ord.open();
        ord.appendRecord({QString::fromLatin1(c.date)}); // the orders keep "dd/mm/yyyy" text
        ord.first();
        TDataSource source(&ord);
        ReportDefinition def;
        def.page.landscape = true;
        Band& band = def.band(BandKind::Summary);
        EXPECT_EQ(firme.ImpostaFirmeOrdine(&source, def, band), c.printed ? 1 : 0) << c.date;
        const Component* name = def.component(QStringLiteral("FirmaNome1"));
        // component gives null for an unknown name; here it must be null exactly when the
        // signature is out of its validity.
        EXPECT_EQ(name != nullptr, c.printed) << c.date;
        if (name) EXPECT_EQ(name->text, QStringLiteral("Ing. Paolo Sarti"));
    }
}

} // namespace
