// Template folders by language and variant, custom twins found regardless of case, the body's heading.

#include "print/PrintClass.h"

#include "core/data/DataSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::print;

namespace {

// Options held in memory. The keys of rows must be in upper case, because option() raises the name
// asked for before the lookup; a key in lower case would never be found.
class MapOptions : public OptionSource {
public:
    QHash<QString, QStringList> rows; // name -> OPZIONE, __1, __2, __3
    std::optional<QString> option(const QString& name, QChar lang) const override
    {
        auto it = rows.constFind(name.toUpper());
        if (it == rows.constEnd()) return std::nullopt;
        // The digit of the language is the position in the list: '1' on TIPENTE gives "Gemeinde".
        // A position past the end gives an empty string, still a found option, while a missing row
        // gives nullopt.
        return it->value(lang.digitValue());
    }
};

// A null order or sub leaves its row out, while an empty one inserts a row with an empty value.
// The cases below rely on that difference between QString() and QString("").
MapOptions body(const QString& order, const QString& sub = {})
{
    MapOptions o;
    o.rows.insert(QStringLiteral("TIPENTE"), {QStringLiteral("Comune di"), QStringLiteral("Gemeinde")});
    o.rows.insert(QStringLiteral("NOMENTE"), {QStringLiteral("Valdoria"), QStringLiteral("Waldorf")});
    if (!order.isNull()) o.rows.insert(QStringLiteral("ORDCOLLANG"), {order});
    if (!sub.isNull()) o.rows.insert(QStringLiteral("CARTELLAPERS"), {sub});
    return o;
}

// Checks the items by their imageIndex, not by their position. An index that no item carries, such
// as 7 below, leaves the whole menu unchecked.
LanguageMenu menuOn(int index)
{
    LanguageMenu m = LanguageMenu::standard();
    for (auto& it : m.items) it.checked = it.imageIndex == index;
    return m;
}

// The folder name grows in steps: "Report", then "__" and the language digit or " Bilingue", then
// " Pers" and the sub-folder for a custom print. So German with a custom twin in Valdoria gives
// "Report__1 Pers/Valdoria/". An order that is missing, blank or made of dashes means one
// language, and then neither the menu nor the bilingual flag changes the name.
TEST(PrintFolders, FolderByInstallationLanguageAndVariant)
{
    const LanguageMenu german = menuOn(1);
    LanguageMenu none = menuOn(7);
    // A null menu stands for a form without a language menu; it gives the same folder as a menu
    // with nothing checked.
    struct Case { const char* what; QString order; QString sub; const LanguageMenu* menu; bool bilingual, custom; const char* folder; };
    const Case cases[] = {
        {"one language, order missing", QString(), QString(), &german, false, false, "Report/"},
        {"one language, order blank", QString(""), QString(), &german, true, false, "Report/"},
        {"one language marked --------", QStringLiteral("--------"), QString(), &german, false, true, "Report Pers/"},
        {"one language custom in a sub-folder", QStringLiteral("--------"), QStringLiteral("Valdoria"), nullptr, false, true, "Report Pers/Valdoria/"},
        {"bilingual print", QStringLiteral("0S1S----0"), QString(), &german, true, false, "Report Bilingue/"},
        {"bilingual print custom", QStringLiteral("0S1S----0"), QStringLiteral("X"), &german, true, true, "Report Bilingue Pers/X/"},
        {"by language digit", QStringLiteral("0S1S----0"), QStringLiteral("Valdoria"), &german, false, false, "Report__1/"},
        {"custom twin of a language", QStringLiteral("0S1S----0"), QStringLiteral("Valdoria"), &german, false, true, "Report__1 Pers/Valdoria/"},
        {"custom twin, no sub-folder", QStringLiteral("0S1S----0"), QString(""), &german, false, true, "Report__1 Pers/"},
        {"no item checked", QStringLiteral("0S1S----0"), QString(), &none, false, false, "Report__0/"},
        {"no menu", QStringLiteral("0S1S----0"), QString(), nullptr, false, false, "Report__0/"},
    };
    for (const Case& c : cases) {
        // The sub-folder is passed in standard cases too: "Valdoria" with custom false must still
        // give plain "Report__1/".
        const MapOptions o = body(c.order, c.sub);
        EXPECT_EQ(GetCartellaReportPers(o, c.menu, c.bilingual, c.custom).toStdString(), std::string(c.folder)) << c.what;
    }
    // Items 0 and 1 are both checked, which an exclusive menu would not allow, to fix which of
    // them wins.
    LanguageMenu both = menuOn(0);
    both.items[1].checked = true;
    EXPECT_EQ(GetLinguaMenu(&both), QLatin1Char('1')); // the last checked item counts
}

TEST(PrintFolders, CustomTwinIsFoundRegardlessOfCase)
{
    QTemporaryDir dir;
    // The program folder is shared by the whole process and points into a temporary directory that
    // is deleted with dir, so it is emptied again at the end of the test.
    setProgramFolder(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("REPORT__1 PERS/valdoria"));
    QDir(dir.path()).mkpath(QStringLiteral("report__1"));
    // Folder, sub-folder and file each differ in case from what is asked below. On a file system
    // that respects case, only a search that ignores it at every level finds this file.
    QFile f(dir.filePath(QStringLiteral("REPORT__1 PERS/valdoria/rptmandato.RTM")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QFile g(dir.filePath(QStringLiteral("report__1/RptMandato.rtm")));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    const MapOptions o = body(QStringLiteral("0S1S----0"), QStringLiteral("Valdoria"));
    const LanguageMenu german = menuOn(1);
    EXPECT_TRUE(EsisteReportPers(o, QStringLiteral("RptMandato.rtm"), &german, false));
    // The custom folder exists here but the file does not, so the folder alone is not enough.
    EXPECT_FALSE(EsisteReportPers(o, QStringLiteral("RptReversale.rtm"), &german, false));
    // The path comes back in the spelling found on disk, not in the one asked for.
    EXPECT_TRUE(TemplatePath(o, QStringLiteral("RptMandato.rtm"), &german, false, true).endsWith(QStringLiteral("REPORT__1 PERS/valdoria/rptmandato.RTM")));
    EXPECT_TRUE(TemplatePath(o, QStringLiteral("RptMandato.rtm"), &german, false, false).endsWith(QStringLiteral("report__1/RptMandato.rtm")));
    const LanguageMenu italian = menuOn(0);
    EXPECT_FALSE(EsisteReportPers(o, QStringLiteral("RptMandato.rtm"), &italian, false)); // no "Report__0 Pers" folder
    EXPECT_TRUE(FindProgramFile(QStringLiteral("../etc/passwd")).isEmpty());
    setProgramFolder({});
}

// TemplatePath looks for a standard template in the folder of the menu's language, then in
// Report__0, then in Report, and takes the first hit. RptC for German therefore passes Report__1
// and Report__0 and is found as Report/RptC.rtm.
TEST(PrintFolders, AStandardTemplateMissingInItsLanguageFolderComesFromItalianThenOneLanguage)
{
    // folders of the program: German has RptA only, Italian RptA and RptB, the one-language folder all three
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    // Creates an empty file with its folder; the lookup needs only the name. The ASSERT leaves
    // just the lambda, not the test.
    auto put = [&](const QString& rel) {
        QDir(dir.path()).mkpath(QFileInfo(rel).path());
        QFile f(dir.filePath(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // RptA stands in all three folders, so finding it under Report__1 shows that the language's
    // own copy comes first.
    for (const char* rel : {"Report__1/RptA.rtm", "Report__0/RptA.rtm", "Report__0/RptB.rtm", "Report/RptA.rtm", "Report/RptB.rtm", "Report/RptC.rtm"})
        put(QString::fromLatin1(rel));
    const MapOptions two = body(QStringLiteral("0S1S----0"), QString());
    const MapOptions one = body(QStringLiteral("--------"), QString());
    const LanguageMenu german = menuOn(1), italian = menuOn(0);
    struct Case {
        const char* what;
        const MapOptions* o;
        const LanguageMenu* menu;
        bool custom;
        const char* file;
        const char* found; // "" when nowhere
    };
    // The custom case asks for RptA, which all three standard folders hold, and still expects
    // nothing: a standard template must not pass for a custom one.
    const Case cases[] = {
        {"German has its own", &two, &german, false, "RptA.rtm", "Report__1/RptA.rtm"},
        {"German falls back to Italian", &two, &german, false, "RptB.rtm", "Report__0/RptB.rtm"},
        {"then to the one-language folder", &two, &german, false, "RptC.rtm", "Report/RptC.rtm"},
        {"Italian to the one-language folder", &two, &italian, false, "RptC.rtm", "Report/RptC.rtm"},
        {"no menu is Italian", &two, nullptr, false, "RptB.rtm", "Report__0/RptB.rtm"},
        {"one language never looks in language folders", &one, &german, false, "RptB.rtm", "Report/RptB.rtm"},
        {"nowhere", &two, &german, false, "RptD.rtm", ""},
        {"a custom copy never falls back", &two, &german, true, "RptA.rtm", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = TemplatePath(*c.o, QString::fromLatin1(c.file), c.menu, false, c.custom);
        // An empty found means that the path itself must be empty; joining it to dir would give
        // the folder instead.
        if (*c.found)
            EXPECT_EQ(path, dir.filePath(QString::fromLatin1(c.found)));
        else
            EXPECT_TRUE(path.isEmpty()) << path.toStdString();
    }
    // The message names the folder of the chosen language, where the search began, and not the
    // last folder tried.
    EXPECT_EQ(TemplateNotFoundText(two, QStringLiteral("RptD.rtm"), &german, false, false),
              QStringLiteral("Modello di stampa non trovato: Report__1/RptD.rtm"));
    // Here the menu is built from a language and not from a checked item; reading it back must
    // give the same digit when an item for it exists.
    const LanguageMenu sessionGerman = LanguageMenu::forLanguage(QLatin1Char('1'));
    const LanguageMenu sessionLadin = LanguageMenu::forLanguage(QLatin1Char('2'));
    EXPECT_EQ(GetLinguaMenu(&sessionGerman), QLatin1Char('1'));
    EXPECT_EQ(GetLinguaMenu(&sessionLadin), QLatin1Char('0')) << "no Ladin item: the first";
    setProgramFolder({});
}

// A heading is TIPENTE, a space and NOMENTE, both read in the same language. A print in one
// language takes that language from the menu; a bilingual one gives a line for each language and
// needs no menu.
TEST(PrintHeading, OneLanguageAndBilingualHeadings)
{
    const MapOptions one = body(QStringLiteral("--------"));
    const LanguageMenu italian = menuOn(0), german = menuOn(1);
    EXPECT_EQ(GetIntestazioneEnteLingue(one, false, &italian), QStringList{QStringLiteral("Comune di Valdoria")});
    EXPECT_EQ(GetIntestazioneEnteLingue(one, false, &german), QStringList{QStringLiteral("Gemeinde Waldorf")});
    const MapOptions two = body(QStringLiteral("0S1S----0"));
    // The parentheses around the list are needed: the preprocessor would split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(GetIntestazioneEnteLingue(two, true, nullptr), (QStringList{QStringLiteral("Comune di Valdoria"), QStringLiteral("Gemeinde Waldorf")}));
    EXPECT_EQ(GetNomeEnte(one), QStringLiteral("Comune di Valdoria"));
    // With no rows at all the statute indicator falls back to "0", and the bilingual names are
    // still two entries, both empty, so a caller can read the second line without checking the
    // length.
    MapOptions missing;
    EXPECT_EQ(GetIndStatSpeciale(missing), QStringLiteral("0"));
    EXPECT_EQ(GetNomeEnteLingue(missing, true, nullptr), (QStringList{QString(), QString()}));
}

TEST(PrintFormats, CurrencyFormatAndBilingualLayout)
{
    report::ReportDefinition r;
    report::Band& d = r.band(report::BandKind::Detail);
    // A has no decimals and receives the currency format; B already shows two decimals and must
    // keep its own.
    report::Component a; a.kind = report::ComponentKind::Field; a.name = QStringLiteral("A"); a.format = QStringLiteral("#,0");
    report::Component b = a; b.name = QStringLiteral("B"); b.format = QStringLiteral("#,0.00");
    report::Component des; des.kind = report::ComponentKind::Field; des.name = QStringLiteral("DesITA"); des.field = QStringLiteral("DESCR__0");
    des.rect = QRectF(10, 0, 50, 5);
    report::Component deu = des; deu.name = QStringLiteral("DesDEU"); deu.field = QStringLiteral("DESCR"); deu.rect = QRectF(70, 0, 50, 5);
    // The notes have no field, so only their names can pair them. They sit at y 6, below the
    // descriptions at y 0, which makes two separate pairs to exchange.
    report::Component note = des; note.name = QStringLiteral("ppNote_i"); note.field.clear(); note.rect = QRectF(10, 6, 50, 5);
    report::Component nota = note; nota.name = QStringLiteral("ppNote_d"); nota.rect = QRectF(70, 6, 50, 5);
    // The band receives copies, so the results must be read through r.component(); the local
    // variables keep their old values.
    d.components = {a, b, des, deu, note, nota};
    ApplicaFormatoValuta(r);
    EXPECT_EQ(r.component(QStringLiteral("A"))->format, QStringLiteral("$#,0.00;-$#,0.00"));
    EXPECT_EQ(r.component(QStringLiteral("B"))->format, QStringLiteral("#,0.00"));
    const MapOptions o = body(QStringLiteral("1S0S----1"));
    // With this order DesITA moves from x 10 to 70 and DesDEU from 70 to 10, while the field of
    // DesITA changes from DESCR__0 to DESCR__1. Position and field have to change together, or a
    // column would show the other language's text.
    AdattaReportBilingue(o, r, QLatin1Char('0'));
    EXPECT_EQ(r.component(QStringLiteral("DesITA"))->field, QStringLiteral("DESCR__1"));
    EXPECT_DOUBLE_EQ(r.component(QStringLiteral("DesITA"))->rect.x(), 70); // Italian second: the twins trade places
    EXPECT_DOUBLE_EQ(r.component(QStringLiteral("DesDEU"))->rect.x(), 10);
    EXPECT_DOUBLE_EQ(r.component(QStringLiteral("ppNote_i"))->rect.x(), 70) << "twins named _i/_d trade places too";
    EXPECT_DOUBLE_EQ(r.component(QStringLiteral("ppNote_d"))->rect.x(), 10);
}

TEST(PrintImages, StampIsShownOnlyWhenItsFileExists)
{
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("immagini"));
    QImage img(20, 20, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before it is saved.
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("immagini/stemma.png"))));
    MapOptions o;
    // The option is written "Stemma.PNG" and the file is "stemma.png": images too are found
    // without regard to case. No file is made for the stamp, so its component is made invisible
    // instead of raising an error.
    o.rows.insert(QStringLiteral("STEMMA"), {QStringLiteral("Stemma.PNG")});
    o.rows.insert(QStringLiteral("BOLLO"), {QStringLiteral("bollo.png")});
    report::Component stemma, bollo;
    CaricaStemma(o, stemma);
    CaricaBollo(o, bollo);
    EXPECT_FALSE(stemma.image.isNull());
    EXPECT_FALSE(bollo.visible);
    setProgramFolder({});
}

TEST(PrintOptions, ReadFromTheOptionsQueryIgnoringCase)
{
    TDataSet q;
    q.addField(QStringLiteral("DESOPZIONE"), FieldType::Text);
    q.addField(QStringLiteral("OPZIONE"), FieldType::Text);
    q.addField(QStringLiteral("OPZIONE__1"), FieldType::Text);
    // The source keeps reading the data set it was given: the same object finds nothing while q is
    // closed and finds the rows added after open().
    DataSetOptionSource o(&q);
    EXPECT_FALSE(o.option(QStringLiteral("TIPENTE")).has_value()); // closed: nothing to read
    q.open();
    // The name is in lower case in the record and in upper case in the question, so case is
    // ignored on the data side as well.
    q.appendRecord({QStringLiteral("tipente"), QStringLiteral("Comune di"), QStringLiteral("Gemeinde")});
    q.appendRecord({QStringLiteral("NOMENTE"), QStringLiteral("Valdoria"), QStringLiteral("Waldorf")});
    q.appendRecord({QStringLiteral("ORDCOLLANG"), QStringLiteral("0S1S----0"), QString()});
    // The "?" tells a missing option from an empty value: it would appear only if no row were
    // found. Without a language the value comes from OPZIONE, with '1' from OPZIONE__1.
    EXPECT_EQ(o.option(QStringLiteral("TIPENTE")).value_or(QStringLiteral("?")), QStringLiteral("Comune di"));
    EXPECT_EQ(o.option(QStringLiteral("NomEnte"), QLatin1Char('1')).value_or(QStringLiteral("?")), QStringLiteral("Waldorf"));
    EXPECT_EQ(o.option(QStringLiteral("NOMENTE"), QLatin1Char('3')).value_or(QStringLiteral("?")), QString()); // no such column
    EXPECT_FALSE(o.option(QStringLiteral("BOLLO")).has_value());
    EXPECT_TRUE(IsInstallazioneBilingue(o));
    // The heading is built from the same three records, so the functions for prints work on a
    // query as they do on options in memory.
    EXPECT_EQ(GetIntestazioneEnteLingue(o, true, nullptr),
              (QStringList{QStringLiteral("Comune di Valdoria"), QStringLiteral("Gemeinde Waldorf")}));
}

} // namespace
