// The payment slip's own computations: the IBAN grouped by four, the amount's nine digits, the whole
// OCR line against a golden string, the OCR-B font made known without copying anything, and the
// slip template rendered and its PDF417 read back.

#include "corvan_paths.h"
#include "invoices/FrecciaSlip.h"

#include "platform/report/Fonts.h"
#include "platform/report/Render.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateReader.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef CORVAN_HAVE_ZXING
#include <ZXing/ReadBarcode.h>
#endif

using namespace corvan;
using namespace corvan::invoices;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

TEST(FrecciaSlip, TheIbanGetsABlankAfterEveryCompleteGroupOfFour)
{
    const struct {
        const char* iban;
        const char* shown;
    } cases[] = {
        // an Italian IBAN: 27 characters, six groups and three left over
        {"IT60X0542811101000000123456", "IT60 X054 2811 1010 0000 0123 456"},
        // 28 characters: seven complete groups, so it ends with a blank
        {"HU42117730161111101800000000", "HU42 1177 3016 1111 1018 0000 0000 "},
        // blanks already there are not doubled
        {"IT60 X054 2811 1010 0000 0123 456", "IT60 X054 2811 1010 0000 0123 456"},
        {"ABCD", "ABCD "},
        {"ABC", "ABC"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IbanConSpazi(S(c.iban)), S(c.shown)) << c.iban;
}

TEST(FrecciaSlip, TheAmountIsItsCentsOnNineDigits)
{
    const struct {
        std::int64_t cents;
        const char* digits;
    } cases[] = {
        {123456, "000123456"},      // 1.234,56
        {0, "000000000"},
        {5, "000000005"},           // 0,05
        {100, "000000100"},         // 1,00: the decimals always count
        {123456789, "123456789"},   // 1.234.567,89 fills the nine
        {1234567890, "1234567890"}, // a larger amount is not cut
    };
    for (const auto& c : cases)
        EXPECT_EQ(CifreImporto(Amount::fromCents(c.cents)), S(c.digits)) << c.cents;
}

DatiFreccia Sample()
{
    DatiFreccia d;
    d.importo = Amount::fromCents(123456);
    d.cinImporto = S("12");
    d.codSia = S("A1B2C");
    d.codFattura = S("SE00000000000123");
    d.cinIntermedio = S("34");
    d.iban = S("IT60 X054 2811 1010 0000 0123 456");
    d.codEsenzione = S("0");
    d.codDivisa = S("1");
    d.cinComplessivo = S("56");
    return d;
}

TEST(FrecciaSlip, TheOcrLineIsComposedInItsOrderWithTheIbanWithoutBlanks)
{
    EXPECT_EQ(LineaOcr(Sample()), S(">000123456<12>A1B2CSE00000000000123<34+IT60X0542811101000000123456>0<1+56<"));
    // the codes the view leaves empty keep their separators
    DatiFreccia empty;
    empty.importo = Amount::fromCents(12200);
    empty.codSia = S("A1B2C");
    empty.codFattura = S("SE00000000000007");
    EXPECT_EQ(LineaOcr(empty), S(">000012200<>A1B2CSE00000000000007<+><+<"));
}

TEST(FrecciaSlip, TheOcrFontIsTheSystemsOrTheProgramFoldersFileAndNothingIsCopied)
{
    QTemporaryDir program;
    // an OCR-B the system has serves, whatever the program folder holds
    EXPECT_EQ(InstallaFontOCR(program.path(), {S("DejaVu Sans"), S("OCR B")}), FontOcr::Presente);
    // neither the system's nor the file: the print goes on without it
    EXPECT_EQ(InstallaFontOCR(program.path(), {S("DejaVu Sans")}), FontOcr::Mancante);
    EXPECT_EQ(InstallaFontOCR(QString(), {}), FontOcr::Mancante);

    const QString system = S("/usr/share/fonts/opentype/ocr-b/OCRB.otf");
    if (!QFile::exists(system))
        GTEST_SKIP() << "fonts-ocr-b is not installed (scripts/install-deps)";
    ASSERT_TRUE(QDir(program.path()).mkpath(S("IMMAGINI")));
    const QString file = program.filePath(S("IMMAGINI/") + S(kFileFontOcr));
    ASSERT_TRUE(QFile::copy(system, file));
    const QStringList before = QDir(program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(InstallaFontOCR(program.path(), {S("DejaVu Sans")}), FontOcr::Caricato);
    EXPECT_EQ(QDir(program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // the layouts' family now draws with an OCR-B
    EXPECT_TRUE(QFontInfo(QFont(S(kFamigliaOcr))).family().contains(S("OCR"), Qt::CaseInsensitive))
        << QFontInfo(QFont(S(kFamigliaOcr))).family().toStdString();
}

// One slip row as vwPRNCIFatFreccia gives it.
std::unique_ptr<report::MemoryPipeline> SlipRow(const QString& iban, const QString& debtorCode)
{
    using report::ValueType;
    const std::vector<std::pair<const char*, ValueType>> fields = {
        {"CODSIA", ValueType::Text},    {"CODFATT", ValueType::Text},  {"IMPFATT", ValueType::Amount}, {"NOTE", ValueType::Text},
        {"CODIBAN", ValueType::Text},   {"RIFFATT", ValueType::Text},  {"DTASCAD", ValueType::Date},   {"AFAVORE", ValueType::Text},
        {"IDCREDDEB", ValueType::Integer}, {"DEBITORE", ValueType::Text}, {"CINIMP", ValueType::Text}, {"CININT", ValueType::Text},
        {"CINCOMPL", ValueType::Text},  {"CODESENZ", ValueType::Text}, {"CODDIVISA", ValueType::Integer}, {"CODCAP", ValueType::Text},
        {"DESCITTA", ValueType::Text},  {"INDIRIZZO", ValueType::Text}, {"IDFATT", ValueType::Integer}, {"DEBCODBAR", ValueType::Text}};
    std::vector<report::MemoryPipeline::Field> defs;
    for (const auto& [name, type] : fields)
        defs.push_back({S(name), type});
    auto p = std::make_unique<report::MemoryPipeline>(S("DBFatFreccia"), defs);
    p->addRow({S("A1B2C"), S("SE00000000000123"), Amount::fromCents(123456), S("Canone di concessione"), iban,
               S("Fattura n. 123 del 01/03/2026"), QDate(2026, 3, 31), S("Comune di Prova"), 42, S("Mario Rossi"), S("12"), S("34"),
               S("56"), S("0"), 1, S("39100"), S("Bolzano"), S("Via Roma 1"), 123, debtorCode});
    return p;
}

TEST(FrecciaSlip, TheSlipPrintsTheLineInOcrBAndItsPdf417HoldsTheLineAndTheDebtorsCode)
{
    const report::TemplateResult t = report::loadTemplate(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/RptFatturaFreccia.rtm"));
    ASSERT_TRUE(t) << t.error.toStdString();
    InstallaFontOCR(QString());
    ImpostaPassoOcr(*t.report);
    // ten characters to the inch, whatever OCR-B stands in
    const report::Component* ocr = t.report->component(S("LineaOCR"));
    ASSERT_NE(ocr, nullptr);
    EXPECT_NEAR(report::FontMeasure(ocr->font).width(S("0123456789")), 25.4, 0.3);
    const QString line = S(">000123456<12>A1B2CSE00000000000123<34+IT60X0542811101000000123456>0<1+56<");
    const QString debtor = S("0000000042RSSMRA80A01A952X");
    std::unique_ptr<report::MemoryPipeline> row = SlipRow(S("IT60X0542811101000000123456"), debtor);
    PipelineEstesa slip(*row, CampiFreccia(*row));
    report::ReportRunner runner(t.report);
    runner.setPipeline(&slip);
    const report::RunResult r = runner.run();
    ASSERT_TRUE(r) << r.error.toStdString();
    ASSERT_EQ(r.document->pageCount(), 1);

    // the IBAN grouped on both copies and the line as composed
    QStringList texts;
    for (const report::DrawItem& it : r.document->pages[0].items)
        if (it.kind == report::DrawItem::Text)
            texts << it.text;
    EXPECT_EQ(texts.count(S("IT60 X054 2811 1010 0000 0123 456")), 2) << texts.join(S(" | ")).toStdString();
    EXPECT_TRUE(texts.contains(line)) << texts.join(S(" | ")).toStdString();
    EXPECT_FALSE(texts.contains(S("IT60X0542811101000000123456"))) << "the IBAN without blanks stays hidden";

    const QImage page = report::renderPageImage(*r.document, 0, 300).convertToFormat(QImage::Format_Grayscale8);
    page.save(QDir::temp().filePath(S("freccia-slip.png")));
#ifdef CORVAN_HAVE_ZXING
    const ZXing::ImageView view(page.constBits(), page.width(), page.height(), ZXing::ImageFormat::Lum, int(page.bytesPerLine()));
    const ZXing::Result read = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::PDF417).setTryHarder(true));
    ASSERT_TRUE(read.isValid()) << "no PDF417 found on the slip";
    EXPECT_EQ(QString::fromStdWString(read.text()), line + debtor);
#else
    GTEST_SKIP() << "zxing-cpp is not installed (scripts/install-deps): the barcode is not read back";
#endif
}

} // namespace
