// The prints of buildings, rooms and locations: nothing to print says so in place of the form, the
// ranges choose the rows (a range turned round prints nothing), the rooms print one page per
// building, the locations those of the street, building or room chosen; each print written to PDF in
// either language (kept with CORVAN_KEEP_PRINTS, with an image of each page).

#include "core/controls/CVEdit.h"
#include "corvan_paths.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "inventory/assets/tests/PrintedText.h"
#include "core/controls/CVDBLookupCombo.h"
#include "inventory/tables/FrmStampaEdifici.h"
#include "inventory/tables/FrmStampaLocalizzazioni.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "platform/report/Value.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "testing/ScriptedResponder.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QToolButton>
#include <tuple>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::inventory;

namespace {

// Every test starts from empty building, room and location tables. It inserts the rows it needs,
// fills a form over the host's session and asks that form for its Report(). The result is either a
// document whose text is searched, or null together with a message kept by the responder.
class FrmStampaEdificiTest : public corvan::inventory::testing::PrintHost {
protected:
    void SetUp() override
    {
        PrintHostOn::SetUp();
        BothLanguages();
        // The order matters: a location names a room and a building, and a room names a building.
        // The rows that refer go first, so none is left naming a row already deleted.
        for (const char* table : { "PILOCALIZZAZ", "PILOCALI", "PIEDIFICI" })
            exec(S("DELETE FROM %1").arg(S(table)), {});
    }
    void TearDown() override
    {
        PrintHostOn::TearDown();
    }
    // Three buildings with two rooms, one room and none. Their codes run against the alphabet (1
    // Municipio, 2 Biblioteca), which lets a test tell the order by code from the order by
    // description.
    void buildings()
    {
        const struct {
            int id;
            const char* name;
            int rooms;
        } rows[] = { { 1, "Municipio‡Rathaus", 2 }, { 2, "Biblioteca‡Bibliothek", 1 }, { 3, "Scuola‡Schule", 0 } };
        for (const auto& b : rows) {
            insert(S("PIEDIFICI"), { { S("IDEDIFICIO"), b.id }, { S("DESEDIFICIO"), S(b.name) } });
            // Room numbers start again from 1 in each building, so a room is known by building and
            // number together. Building 3 makes no pass here and stays without rooms.
            for (int n = 1; n <= b.rooms; ++n)
                insert(S("PILOCALI"), { { S("IDEDIFICIO"), b.id }, { S("NUMLOCALE"), n }, { S("DESLOCALE"), S("Ufficio %1‡Büro %1").arg(n) } });
        }
    }
    // Gives a form set up and shown by direct calls, without ShowForm and its print driver. The
    // caller owns it, and its ranges are still empty.
    std::unique_ptr<TFormStampaEdifici> form(bool rooms)
    {
        auto f = std::make_unique<TFormStampaEdifici>(rooms, dm->Session(), dm->Proc());
        f->Setup(S("Stampa Edifici"), S("ADMIN"));
        f->FormShow();
        return f;
    }
};

TEST_F(FrmStampaEdificiTest, NoBuildingsSaysSoInPlaceOfTheForm)
{
    int shown = 0;
    // The driver takes the place of the form on screen: it counts the call and answers 0, so a
    // form shown by mistake is seen in the count and does not wait for a user.
    const auto previous = print::TPrintForm::SetDriver([&](print::TPrintForm&) { return ++shown, 0; });
    for (bool rooms : { false, true }) {
        // Cleared in each pass, so that the count of one below belongs to this form alone.
        responder.clear();
        TFormStampaEdifici::ShowForm(rooms, S("Edifici"), S("ADMIN"), dm->Session(), dm->Proc());
        ASSERT_EQ(responder.count(), 1);
        EXPECT_EQ(responder.last().text, S("Dati non trovati"));
        // The caption is the same for buildings and rooms, and it is not the "Edifici" passed in
        // as the title.
        EXPECT_EQ(responder.last().caption, S("Stampa Edifici"));
    }
    print::TPrintForm::SetDriver(previous);
    EXPECT_EQ(shown, 0);
}

TEST_F(FrmStampaEdificiTest, TheRangesChooseWhatPrintsInEitherLanguage)
{
    buildings();
    auto buildingsPrint = form(false);
    // No range has been typed yet, so Report() refuses with a message and gives null. The same
    // form is used again at the end with both ends filled in.
    EXPECT_EQ(buildingsPrint->Report(), nullptr) << "both ends are required";
    EXPECT_TRUE(responder.last().text.startsWith(S("Campi obbligatori non inseriti o errati"))) << responder.last().text.toStdString();

    // The room range is null for the buildings' print and is read just when rooms is true. Each
    // text in printed must appear, and none of those in left may.
    struct Case {
        bool rooms;
        const char *from, *to, *roomFrom, *roomTo;
        QChar language;
        QStringList printed, left;
    };
    // In the third case buildings 1 to 3 are asked for with rooms 2 to 2. Only building 1 has a
    // room 2, so Biblioteca is left out and one page comes. In the fourth, room 1 exists in both
    // buildings 1 and 2, so both are named.
    const Case cases[] = {
        { false, "1", "2", nullptr, nullptr, QLatin1Char('0'), { S("STAMPA EDIFICI"), S("Municipio"), S("Biblioteca") }, { S("Scuola") } },
        // the German template; the names in the language the session shows
        { false, "2", "3", nullptr, nullptr, QLatin1Char('1'), { S("DRUCK GEBÄUDE"), S("GEMEINDE BEISPIEL"), S("Biblioteca"), S("Scuola") },
            { S("Municipio"), S("STAMPA") } },
        { true, "1", "3", "2", "2", QLatin1Char('0'), { S("STAMPA LOCALI"), S("NR. EDIFICIO"), S("Municipio"), S("Ufficio 2") },
            { S("Ufficio 1"), S("Biblioteca") } },
        { true, "1", "2", "1", "1", QLatin1Char('1'), { S("DRUCK RÄUME"), S("NR. GEBÄUDE"), S("Municipio"), S("Biblioteca"), S("Ufficio 1") },
            { S("Ufficio 2") } },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(++n);
        // A new form for each case, so that no range or language is carried over from the case
        // before.
        auto f = form(c.rooms);
        f->SetPrintLanguage(c.language);
        f->EdtEdificiDa->SetText(S(c.from));
        f->EdtEdificiA->SetText(S(c.to));
        if (c.rooms) {
            f->EdtNumDa->SetText(S(c.roomFrom));
            f->EdtNumA->SetText(S(c.roomTo));
        }
        std::shared_ptr<report::Document> doc = f->Report();
        ASSERT_NE(doc, nullptr) << (responder.count() ? responder.last().text.toStdString() : std::string());
        // The case number goes into the name, so each case's print has a name of its own.
        const QString text = Text(*doc, S("Edifici%1").arg(n));
        for (const QString& p : c.printed)
            EXPECT_TRUE(text.contains(p)) << p.toStdString() << "\n" << text.toStdString();
        for (const QString& l : c.left)
            EXPECT_FALSE(text.contains(l)) << l.toStdString();
        // The German rooms case is left out of this check because its range holds rooms of two
        // buildings.
        if (c.rooms && c.language == QLatin1Char('0'))
            EXPECT_EQ(doc->pageCount(), 1) << "a building without rooms in the range prints no page";
    }

    // a range turned round prints nothing
    responder.clear();
    // Both ends are codes that exist, so the empty result comes from their order alone. The
    // message is the one given for empty tables, not the one for missing fields.
    buildingsPrint->EdtEdificiDa->SetText(S("3"));
    buildingsPrint->EdtEdificiA->SetText(S("1"));
    EXPECT_EQ(buildingsPrint->Report(), nullptr);
    EXPECT_EQ(responder.last().text, S("Dati non trovati"));
}

// The order chosen in "Ordinamento" is the order printed; Abbandona goes back to the code.
TEST_F(FrmStampaEdificiTest, TheOrderChosenIsTheOrderPrinted)
{
    buildings();
    auto f = form(false);
    ASSERT_EQ(f->CBOrdinamento->count(), 2);
    EXPECT_EQ(f->CBOrdinamento->itemText(1), S("Descrizione"));
    f->EdtEdificiDa->SetText(S("1"));
    f->EdtEdificiA->SetText(S("2"));
    // Item 0 orders by code and gives Municipio (1) before Biblioteca (2); item 1 orders by
    // description and turns them round.
    for (const auto& [item, first, second] : { std::tuple { 0, "Municipio", "Biblioteca" }, { 1, "Biblioteca", "Municipio" } }) {
        f->CBOrdinamento->setCurrentIndex(item);
        std::shared_ptr<report::Document> doc = f->Report();
        ASSERT_NE(doc, nullptr) << (responder.count() ? responder.last().text.toStdString() : std::string());
        const QString text = doc->plainText();
        EXPECT_LT(text.indexOf(S(first)), text.indexOf(S(second))) << item;
    }
    // The loop ended on item 1, so a return to 0 shows that Abbandona resets the choice.
    f->Abbandona();
    EXPECT_EQ(f->CBOrdinamento->currentIndex(), 0);
}

// An amount of an inventory print shows no currency sign and a negative one in brackets; the
// application's sign stays for the other prints.
TEST_F(FrmStampaEdificiTest, AmountsWithoutSignNegativeInBrackets)
{
    // Adds one amount to the real template through Adapt, so the form's own way of writing amounts
    // is tested without any amount in the data.
    struct WithAmount : TFormStampaEdifici {
        using TFormStampaEdifici::TFormStampaEdifici;
        void Adapt(report::ReportDefinition& t) override
        {
            TFormStampaEdifici::Adapt(t);
            report::Band& summary = t.band(report::BandKind::Summary);
            // The field is 5 high, so the band is raised to at least 6 to hold it; a band already
            // higher keeps its height.
            summary.height = std::max(summary.height, 6.0);
            report::Component amount;
            amount.kind = report::ComponentKind::Field;
            amount.name = S("Importo");
            amount.rect = QRectF(0, 0, 60, 5);
            // A constant expression worth -1234.5, which needs no column of the query.
            amount.expr = S("0 - 1234.5");
            amount.format = S("#,0");
            summary.components.push_back(amount);
        }
    };
    buildings();
    WithAmount f(false, dm->Session(), dm->Proc());
    f.Setup(S("Stampa Edifici"), S("ADMIN"));
    f.FormShow();
    f.EdtEdificiDa->SetText(S("1"));
    f.EdtEdificiA->SetText(S("1"));
    std::shared_ptr<report::Document> doc = f.Report();
    ASSERT_NE(doc, nullptr) << (responder.count() ? responder.last().text.toStdString() : std::string());
    const QString text = doc->plainText();
    // The field's own format asks for no decimals, yet two are expected, with the brackets in
    // place of the minus sign: -1234.5 is printed as (1.234,50).
    EXPECT_TRUE(text.contains(S("(1.234,50)"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0x20AC)));
    // Read after the print: the sign missing from the document must still be the application's
    // own, so the form may not leave a change behind.
    EXPECT_EQ(report::currencySymbol(), QString(QChar(0x20AC)));
}

TEST_F(FrmStampaEdificiTest, TheLocationsOfTheBuildingOrRoomChosen)
{
    buildings();
    insert(S("PITOPONIMI"), { { S("IDTOPONIMO"), 9881 }, { S("DESTOPONIMO"), S("Via‡Straße") } });
    insert(S("PISTRADE"), { { S("IDSTRADA"), 9882 }, { S("IDTOPONIMO"), 9881 }, { S("DESSTRADA"), S("Roma") } });
    // Location 9891 has a street, building 1 and room 2; 9892 has no street, building 2 and room
    // 1. Choosing the street therefore finds the first alone, and choosing building 2 the second
    // alone.
    for (auto [key, street, building, room] : { std::tuple { 9891, QVariant(9882), QVariant(1), QVariant(2) },
             std::tuple { 9892, QVariant(), QVariant(2), QVariant(1) } })
        insert(S("PILOCALIZZAZ"), { { S("IDLOCALIZZAZ"), key }, { S("IDSTRADA"), street }, { S("IDEDIFICIO"), building }, { S("NUMLOCALE"), room },
                                      { S("NUMCIVICO"), S("12") } });
    TFormStampaLocalizzazioni f(dm->Session(), dm->Proc());
    f.Setup(S("Localizzazioni"), S("ADMIN"));
    f.FormShow();

    EXPECT_EQ(f.Report(), nullptr) << "nothing chosen";
    EXPECT_EQ(responder.last().text, S("Dati obbligatori non inseriti o errati"));
    f.CBEdificio->SetLookupValue(S("1"));
    f.CBLocale->SetLookupValue(S("2"));
    f.CBEdificio->SetLookupValue(S("2"));
    EXPECT_EQ(f.CBLocale->LookupValue(), QString()) << "a new building empties the room";

    // the street's key, from its look-up, shows what the street is called; a key of none leaves that
    auto label = [&f](const char* name) { return f.findChild<QLabel*>(S(name))->text(); };
    f.EdtIdStrada->SetText(S("9882"));
    EXPECT_EQ(label("LblToponimo") + S(" ") + label("LblStrada"), S("Via Roma"));
    f.EdtIdStrada->SetText(S("9883"));
    EXPECT_EQ(label("LblStrada"), S("Roma"));
    // The button empties the key and both labels, unlike an unknown key, which leaves the labels
    // as they were.
    f.BtnDelStrada->click();
    EXPECT_EQ(f.EdtIdStrada->GetText(), QString());
    EXPECT_EQ(label("LblToponimo") + label("LblStrada"), QString());

    struct Case {
        const char *street, *building, *room;
        QChar language;
        QStringList printed, left;
    };
    const Case cases[] = {
        { "9882", "", "", QLatin1Char('0'), { S("STAMPA LOCALIZZAZIONI"), S("Localizzazione n."), S("9891"), S("Via"), S("Roma"), S("Municipio") },
            { S("9892") } },
        { "", "2", "", QLatin1Char('1'), { S("DRUCK STANDORTE"), S("Standort Nr."), S("9892"), S("Biblioteca") }, { S("9891") } },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(++n);
        // Clears the choices of the pass before; in the first pass, building 2 chosen above.
        f.Abbandona();
        f.SetPrintLanguage(c.language);
        f.EdtIdStrada->SetText(S(c.street));
        // The building is set before the room, since a new building empties the room.
        f.CBEdificio->SetLookupValue(S(c.building));
        f.CBLocale->SetLookupValue(S(c.room));
        std::shared_ptr<report::Document> doc = f.Report();
        ASSERT_NE(doc, nullptr) << (responder.count() ? responder.last().text.toStdString() : std::string());
        const QString text = Text(*doc, S("Localizzazioni%1").arg(n));
        for (const QString& p : c.printed)
            EXPECT_TRUE(text.contains(p)) << p.toStdString() << "\n" << text.toStdString();
        for (const QString& l : c.left)
            EXPECT_FALSE(text.contains(l)) << l.toStdString();
        EXPECT_FALSE(f.Query->active()) << "closed after the print";
    }
    // the server's refusal is shown and nothing of the print before stays to be printed
    f.Abbandona();
    // Not a number, so the server refuses it. The one message expected quotes the text typed.
    f.EdtIdStrada->SetText(S("98x2"));
    responder.clear();
    EXPECT_EQ(f.Report(), nullptr);
    ASSERT_EQ(responder.count(), 1);
    EXPECT_TRUE(responder.last().text.contains(S("'98x2'"))) << responder.last().text.toStdString();
    EXPECT_FALSE(f.Query->active());

    // a room that no location names
    f.Abbandona();
    // Room 1 of building 1 exists, but the locations inserted name room 2 of building 1 and room 1
    // of building 2.
    f.CBEdificio->SetLookupValue(S("1"));
    f.CBLocale->SetLookupValue(S("1"));
    responder.clear();
    EXPECT_EQ(f.Report(), nullptr);
    EXPECT_EQ(responder.last().text, S("Dati non trovati"));
}

} // namespace
