// The card print of a movable asset: every list of the card in its section, in Italian and German,
// to PDF and as a page image; an asset without rows prints the sections' headings alone; a failed view
// prints nothing.

#include "corvan_paths.h"
#include "values/MultiLang.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMStampeInv.h"
#include "inventory/assets/FrmGestBM.h"
#include "inventory/assets/SchedaBeneMobile.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "testing/ScriptedResponder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::inventory;

namespace {

// Prints the card of an asset that has rows in all its lists and of one that has none, first
// through the print function and then through the register's print button. SetUp saves both assets
// and inserts the rows, whose distinctive texts and amounts the tests then look for in the
// document's plain text. The print code takes its templates from the program folder and its
// languages from the options, both set here for the length of a test. The tests also check that
// the lists a print moves are put back where they stood.
class SchedaBeneMobileTest : public corvan::inventory::testing::InventoryHost {
protected:
    void SetUp() override
    {
        InventoryHost::SetUp();
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        // The consignees are missing from this list because the host's SetUp has already emptied
        // their table. Leftover rows here could upset the record counts and the card that must
        // print bare.
        for (const char* table : { "PIBENIMOBPROVEN", "PIBENIMOBLOCALIZZ", "PIPIANIAMMORT", "PIVARIAZBENI", "PIASSICURAZ", "PIBENIMOBCESSAZ" })
            exec(S("DELETE FROM %1").arg(S(table)), {});
        // 4 units at 250,00 make the 1.000,00 that the card has to show.
        asset = savedAsset(51, 4, "250,00");
        empty = savedAsset(52, 1);
        const qint64 a = asset.toLongLong();
        insert(S("PIBENIMOBPROVEN"), { { S("IDBENEMOBPROVEN"), 9951 }, { S("IDBENEMOBILE"), a }, { S("IDCREDDEB"), subject.toLongLong() },
                                         { S("DESFATT"), S("Fattura N° 7 del 15/03/2012") }, { S("NOTE"), S("Acquisto in economia") } });
        // The place is reached in steps: the asset's location row names 9953, that one the street
        // 9952, and the street its kind 9962. "Via" and "Garibaldi" on the card prove that the
        // whole chain was followed.
        insert(S("PITOPONIMI"), { { S("IDTOPONIMO"), 9962 }, { S("DESTOPONIMO"), S("Via") } });
        insert(S("PISTRADE"), { { S("IDSTRADA"), 9952 }, { S("IDTOPONIMO"), 9962 }, { S("DESSTRADA"), S("Garibaldi") } });
        insert(S("PILOCALIZZAZ"), { { S("IDLOCALIZZAZ"), 9953 }, { S("IDSTRADA"), 9952 }, { S("NUMCIVICO"), S("12") } });
        insert(S("PIBENIMOBLOCALIZZ"), { { S("IDBENEMOBLOCAL"), 9954 }, { S("IDBENEMOBILE"), a }, { S("IDLOCALIZZAZ"), 9953 }, { S("QUANTITA"), 4 },
                                           { S("DTAINIZIO"), S("2026-02-01") } });
        insert(S("PICONSEGNATARI"), { { S("IDCONSEGN"), 9955 }, { S("IDBENEMOBILE"), a }, { S("FLSUBCONSEGN"), S("N") }, { S("PERCAPPARTEN"), 0 },
                                        { S("QUANTITA"), 4 }, { S("IDCREDDEB"), subject.toLongLong() }, { S("DTAINIZIO"), S("2026-02-01") },
                                        { S("CODCDC"), S("CC9") } });
        // The two years get the keys 9956 and 9957. 2026 is booked and 2027 is not, and the test
        // looks for 2027, so unbooked rows must be printed too.
        for (int year : { 2026, 2027 })
            insert(S("PIPIANIAMMORT"), { { S("IDPIANOAMMORT"), 9956 + year - 2026 }, { S("IDBENEMOBILE"), a }, { S("ANNOAMMORT"), year },
                                           { S("IMPAMMORT"), qint64(20000) }, { S("FLCONTABIL"), year == 2026 ? S("S") : S("N") } });
        insert(S("PITIPIVARIAZ"), { { S("IDTIPOVARIAZ"), 9958 }, { S("DESTIPOVARIAZ"), S("Rivalutazione") } });
        insert(S("PIVARIAZBENI"), { { S("IDVARIAZBENE"), 9959 }, { S("IDBENEMOBILE"), a }, { S("IDTIPOVARIAZ"), 9958 }, { S("DTAVARIAZ"), S("2026-05-01") },
                                      { S("IMPVARVALORE"), qint64(12345) }, { S("IMPVARAMMORT"), qint64(0) }, { S("FLTIPOVARIAZ"), S("F") } });
        insert(S("PIASSICURAZ"), { { S("IDASSICURAZ"), 9960 }, { S("IDBENEMOBILE"), a }, { S("IDCREDDEB"), subject.toLongLong() },
                                     { S("NUMPOLIZZA"), S("POL-77") }, { S("IMPVALASSICUR"), qint64(90000) } });
        insert(S("PIBENIMOBCESSAZ"), { { S("IDBENEMOBCESSAZ"), 9961 }, { S("IDBENEMOBILE"), a }, { S("QUANTITA"), 1 }, { S("FLTIPO"), S("A") },
                                         { S("IDMOTIVOCESSAZ"), 2 }, { S("DTACESSAZ"), S("2026-06-30") } });
        // The print code keeps a pointer to this fixture's member, so TearDown has to take it back
        // before the fixture is destroyed.
        print::SetPrintOptions(&options);
    }
    void TearDown() override
    {
        print::SetPrintOptions(nullptr);
        print::setProgramFolder({});
        InventoryHost::TearDown();
    }
    // an installation in one language, or in two ("ORDCOLLANG")
    struct Options : print::OptionSource {
        QHash<QString, QString> values;
        std::optional<QString> option(const QString& name, QChar language) const override
        {
            // The name is looked up in capitals, and only language '0' gets an answer. With
            // ORDCOLLANG set, a request for language '1' still finds nothing, as if the option had
            // no German version.
            return language == QLatin1Char('0') && values.contains(name.toUpper()) ? std::optional<QString>(values.value(name.toUpper())) : std::nullopt;
        }
    } options;
    corvan::testing::ScriptedResponder responder;
    QString asset, empty;
};

// One way of printing: the digit picks the language, '0' Italian and '1' German, and `bilingual`
// asks for both at once. The headings are searched for as parts of the text, so a case may name
// just some of them.
struct PrintCase {
    const char* what;
    QChar digit;
    bool bilingual;
    QStringList headings;
};

TEST_F(SchedaBeneMobileTest, EveryListOfTheCardPrintsInItsSectionInEitherLanguage)
{
    TDMInventario inv(&session);
    TDMStampeInv prints(&session);
    const PrintCase cases[] = {
        { "Italian", QLatin1Char('0'), false,
            { S("SCHEDA BENE MOBILE"), S("PROVENIENZA"), S("LOCALIZZAZIONE"), S("CONSEGNATARI"), S("VALUTAZIONE ECONOMICA"), S("PIANO AMMORTAMENTO"),
                S("VARIAZIONI"), S("ASSICURAZIONI"), S("CESSAZIONE") } },
        { "German", QLatin1Char('1'), false, { S("DATENBLATT BEWEGLICHES GUT"), S("HERKUNFT"), S("STANDORT"), S("VERWAHRER"), S("ABSCHREIBUNGSPLAN") } },
        { "both languages", QLatin1Char('0'), true,
            { S("SCHEDA BENE MOBILE / DATENBLATT BEWEGLICHES GUT"), S("PROVENIENZA / HERKUNFT"), S("LOCALIZZAZIONE / STANDORT"),
                S("CONSEGNATARI / VERWAHRER"), S("PIANO AMMORTAMENTO / ABSCHREIBUNGSPLAN"), S("CESSAZIONE / AUSSCHEIDUNG") } },
        { "both languages, German first", QLatin1Char('1'), true, { S("SCHEDA BENE MOBILE / DATENBLATT BEWEGLICHES GUT") } },
    };
    // Both versions of the description go into the one column, joined. The bilingual cases need
    // the German one there to compare their order.
    exec(S("UPDATE PIBENIMOBILI SET DESBENEMOBILE = ? WHERE IDBENEMOBILE = ?"), { JoinValues({ S("Bene 51"), S("Gut 51") }), asset.toLongLong() });
    QTemporaryDir dir;
    // The order of the cases matters, because the language settings are not undone between them:
    // the Italian case has to run before ORDCOLLANG is set, and the German one before the session
    // is told to read both versions.
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.what);
        // German templates are those of an installation in two languages
        if (c.digit == QLatin1Char('1') || c.bilingual)
            options.values.insert(S("ORDCOLLANG"), S("0S1S"));
        // the sessions of such an installation read both versions of a description
        if (c.bilingual)
            session.setMultiLangOrd(S("0S1S----0"));
        const auto doc = StampaSchedaBeneMobile(&inv, &prints, asset, c.digit, S("Beni Mobili"), c.bilingual);
        // A failed print gives no document. The last message shown, if there was one, is then the
        // best clue to the reason.
        ASSERT_TRUE(doc) << (responder.count() ? responder.last().text.toStdString() : std::string());
        const QString text = doc->plainText();
        for (const QString& h : c.headings)
            EXPECT_TRUE(text.contains(h)) << h.toStdString();
        // a row of every list, and the asset's own figures
        for (const char* row : { "Bene 51", "Acquisto in economia", "Via", "Garibaldi", "CC9", "2027", "123,45", "POL-77", "900,00", "30/06/2026", "1.000,00" })
            EXPECT_TRUE(text.contains(S(row))) << row;
        // the description in both versions, the chosen language's first
        if (c.bilingual) {
            // The digit decides which description comes first, but not the order in the headings:
            // with German first, the title is still expected as Italian / German.
            const qsizetype it = text.indexOf(S("Bene 51")), de = text.indexOf(S("Gut 51"));
            // indexOf gives −1 for a missing text, and the comparison below would then pass in the
            // German-first case. The Italian text needs no such check, as the rows above already
            // look for it.
            ASSERT_GE(de, 0);
            EXPECT_EQ(it < de, c.digit == QLatin1Char('0'));
        }
        // The digit and the flag together give four different names, from scheda-0-0.pdf to
        // scheda-1-1.pdf, so no case overwrites another's file.
        const QString pdf = dir.filePath(QStringLiteral("scheda-%1-%2.pdf").arg(c.digit).arg(c.bilingual));
        QString error;
        ASSERT_TRUE(report::exportPdf(*doc, pdf, &error)) << error.toStdString();
        EXPECT_GT(QFile(pdf).size(), 1000);
        const QImage page = report::renderPageImage(*doc, 0, 60);
        EXPECT_FALSE(page.isNull());
        if (const QByteArray keep = qgetenv("CORVAN_KEEP_PRINTS"); !keep.isEmpty())
            page.save(QDir(QString::fromLocal8Bit(keep)).filePath(QStringLiteral("scheda-%1-%2.png").arg(c.digit).arg(c.bilingual)));
    }
    // The prints that follow expect an installation in one language again.
    options.values.remove(S("ORDCOLLANG"));
    session.setMultiLangOrd(QString());
    // the card's lists are left on the asset they stood on
    EXPECT_TRUE(inv.SatellitiDi().isEmpty());
    // Nothing had opened the lists before the first print, so "as they stood" means closed here.
    EXPECT_FALSE(inv.PIBeniMobProven->active());

    // an asset without rows: the headings alone
    inv.ApriSatelliti(asset);
    // The lists stand on the full asset while the empty one is printed. If the print used them as
    // they are, POL-77 would show up on the wrong card.
    const auto bare = StampaSchedaBeneMobile(&inv, &prints, empty, QLatin1Char('0'), S("Beni Mobili"));
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->plainText().contains(S("CESSAZIONE")));
    EXPECT_FALSE(bare->plainText().contains(S("POL-77")));
    // After the print the lists are back on the full asset with their rows loaded, its single
    // policy among them.
    EXPECT_EQ(inv.SatellitiDi(), asset);
    EXPECT_EQ(inv.PIAssicuraz->recordCount(), 1);

    // an asset that is gone: the server's message, no document
    responder.push(corvan::BtnOk);
    EXPECT_FALSE(StampaSchedaBeneMobile(&inv, &prints, S("987654"), QLatin1Char('0'), S("Beni Mobili")));
    // The count is asserted before the last message is read, since without any message there would
    // be none to read.
    ASSERT_EQ(responder.count(), 1);
    EXPECT_TRUE(responder.last().text.contains(S("non esiste")));
}

TEST_F(SchedaBeneMobileTest, TheRegisterPrintsTheListsRowFromTheListPageAndLeavesTheListAsItWas)
{
    std::shared_ptr<report::Document> shown;
    // The register hands its finished document to this function, which lets the test read what the
    // button printed. It is set on the class, not on one form, and is therefore emptied at the
    // end.
    TFormGestBM::SetPrintOutput([&](const std::shared_ptr<report::Document>& d) { shown = d; });
    {
        TFormGestBM form(S("Beni Mobili"), S("ADMIN"), S("11111"));
        ASSERT_TRUE(form.Lista()->locate(S("IDBENEMOBILE"), asset.toLongLong()));
        // The position is noted before the click so that a print which moves the list, or leaves
        // the list page, is noticed.
        const int at = form.Lista()->recNo();
        ASSERT_TRUE(form.BtnStampa->isEnabled());
        form.BtnStampa->click();
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->plainText().contains(S("POL-77")));
        EXPECT_EQ(form.Mode(), TFormGestBM::ModeViste);
        EXPECT_EQ(form.Lista()->recNo(), at);
        EXPECT_FALSE(shown->plainText().contains(S("HERKUNFT")));
        // an installation in two languages still prints the register's card in the chosen one
        options.values.insert(S("ORDCOLLANG"), S("0S1S"));
        // Emptied first; otherwise the document of the first click would satisfy the check even if
        // the second printed nothing.
        shown.reset();
        form.BtnStampa->click();
        ASSERT_TRUE(shown);
        EXPECT_FALSE(shown->plainText().contains(S("PROVENIENZA / HERKUNFT")));
        EXPECT_FALSE(shown->plainText().contains(S("HERKUNFT")));
        options.values.remove(S("ORDCOLLANG"));
    }
    // These rights differ from those above in the last digit alone, so that digit is what enables
    // the print button.
    TFormGestBM reader(S("Beni Mobili"), S("ADMIN"), S("11110"));
    EXPECT_FALSE(reader.BtnStampa->isEnabled());
    TFormGestBM::SetPrintOutput({});
}

} // namespace
