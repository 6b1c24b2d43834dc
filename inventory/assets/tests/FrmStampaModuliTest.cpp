// The statutory registers at a reference date: which assets each register holds and at what value,
// the arguments each form sends, the prints in Italian, German and both languages written to PDF
// (kept with CORVAN_KEEP_PRINTS, with an image of each page), and the checks before a run.

#include "inventory/assets/FrmStampaModuli.h"
#include "core/table/FrmLookUp.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "corvan_paths.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "inventory/assets/tests/PrintedText.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "testing/ScriptedResponder.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSqlQuery>

using namespace corvan;
using namespace corvan::inventory;

namespace
{

using corvan::inventory::testing::PrintedText;

// Checks the registers at two levels over one set of assets: registerRows calls the server
// functions directly and compares stored values, while the print tests run the forms and search
// the text of the document. SetUp gives the assets states, dates and uses that send them to
// different registers, or to none. Amounts are inserted as whole cents, so 10000000 is the
// 100.000,00 of a print. Expected rows and totals are worked out from these figures, so an asset
// added here can change several tests at once.
class FrmStampaModuliTest : public corvan::inventory::testing::RealEstatePrintHost
{
protected:
    void SetUp() override
    {
        PrintHostOn::SetUp();
        BothLanguages();
        insert(S("PITITOLIPROPR"),
            { { S("IDTITOLOPROPR"), 9901 }, { S("DESTITOLOPROPR"), S("Piena proprietà‡Volleigentum") } });
        insert(S("CFCENTRIDICOSTORICAVO"),
            { { S("CODCDC"), S("77") }, { S("DESCDC"), S("Patrimonio‡Vermögen") } });
        // the year: a town hall with a variation and booked depreciation, a school in public use, a
        // warehouse passed to the available property, barracks ceased in January, a draft, a meadow
        // that shares the town hall's number, a road, a desk
        struct Building {
            int key, number;
            // A null use, passed or ceased means the column is left out of the insert.
            const char *state, *name, *use, *passed, *ceased;
            qint64 cost;
        };
        // The keys are unique, but the numbers matter more to the tests, since the expected rows
        // name an asset by kind and number: "1/4" is the barracks. State P marks the draft, whose
        // name must not appear in a print.
        for (const Building& b :
            { Building { 9911, 1, "I", "Municipio‡Rathaus", nullptr, nullptr, nullptr, 10000000 },
                { 9912, 2, "I", "Scuola‡Schule", "Istruzione", nullptr, nullptr, 40000000 },
                { 9913, 3, "D", "Magazzino‡Lager", nullptr, "2025-01-01", nullptr, 3000000 },
                { 9914, 4, "I", "Caserma‡Kaserne", nullptr, nullptr, "2026-01-15", 7000000 },
                { 9915, 5, "P", "Progetto", nullptr, nullptr, nullptr, 100 } }) {
            QVariantHash v { { S("IDFABBRICATO"), b.key }, { S("PROGRINVENT"), b.number },
                { S("CODSTATO"), S(b.state) }, { S("DENOMINAZ"), S(b.name) }, { S("IMPACQUCOSTR"), b.cost },
                { S("DTAPROVEN"), S("2020-01-01") }, { S("IDTITOLOPROPR"), 9901 } };
            if (b.use)
                v.insert(S("USOSPECIALE"), S(b.use));
            if (b.passed)
                v.insert(S("DTAPASSPATRIM"), S(b.passed));
            if (b.ceased)
                v.insert(S("DTACESSAZ"), S(b.ceased));
            insert(S("PIFABBRICATI"), v);
        }
        // Adds 5.000,00 to the town hall from 1 February 2026, so a run at 31/12/2025 must not see
        // it.
        insert(S("PIVARIAZBENI"),
            { { S("IDVARIAZBENE"), 9921 }, { S("IDFABBRICATO"), 9911 }, { S("DTAVARIAZ"), S("2026-02-01") },
                { S("IMPVARVALORE"), qint64(500000) }, { S("IMPVARAMMORT"), qint64(0) },
                { S("FLTIPOVARIAZ"), S("A") } });
        // Three plans of 1.000,00 each, told apart by year and booking: 2025 counts once that year
        // has closed, 2026 only from its last day, and 2024 not at all because it is not booked.
        for (const auto& [key, year, booked] :
            { std::tuple { 9931, 2025, "S" }, { 9932, 2026, "S" }, { 9933, 2024, "N" } })
            insert(S("PIPIANIAMMORT"),
                { { S("IDPIANOAMMORT"), key }, { S("IDFABBRICATO"), 9911 }, { S("ANNOAMMORT"), year },
                    { S("IMPAMMORT"), qint64(100000) }, { S("FLCONTABIL"), S(booked) } });
        // Same number 1 as the town hall but another kind, so rows need both to be told apart:
        // "1/1" and "2/1". Its 2.000,00 lift the total of form 1 from 104.000,00 to 106.000,00.
        insert(S("PITERRENI"),
            { { S("IDTERRENO"), 9941 }, { S("PROGRINVENT"), 1 }, { S("CODSTATO"), S("I") },
                { S("DENOMINAZ"), S("Prato‡Wiese") }, { S("IMPACQUISTO"), qint64(200000) },
                { S("DTAPROVEN"), S("2021-05-01") } });
        insert(S("PICATASTOURBANO"),
            { { S("IDCATASTOURBANO"), 9951 }, { S("FOGLIO"), S("12") }, { S("PARTICELLA"), S("345") } });
        // Ties the town hall to sheet 12, parcel 345, which form 1 prints as "C.U. Fg. 12 Part.
        // 345".
        insert(S("PIFABBRCATURB"),
            { { S("IDFABBRICATO"), 9911 }, { S("IDCATASTOURBANO"), 9951 },
                { S("DTAINIZIO"), S("2020-01-01") }, { S("PERCAPPARTEN"), 100 } });
        // Only the town hall is given to centre 77, so a run for that centre must drop the meadow.
        insert(S("PICONSEGNATARI"),
            { { S("IDCONSEGN"), 9961 }, { S("IDFABBRICATO"), 9911 }, { S("CODCDC"), S("77") },
                { S("PERCAPPARTEN"), 100 }, { S("QUANTITA"), 1 }, { S("DTAINIZIO"), S("2020-01-01") } });
        insert(S("PICONCESSIONI"),
            { { S("IDCONCESSIONE"), 9971 }, { S("IDFABBRICATO"), 9911 },
                { S("IDCREDDEB"), subject.toLongLong() }, { S("NUMCONTRATTO"), S("122024") },
                { S("DTAINIZIO"), S("2024-01-01") } });
        // The road has two numbers: 31 is the one its row shows, 7 the one the roads case passes
        // as its range.
        insert(S("PIRETEVIARIA"),
            { { S("IDRETEVIARIA"), 9981 }, { S("PROGRINVENT"), 31 }, { S("PROGRREGISTROVIE"), 7 },
                { S("CODSTATO"), S("I") }, { S("DESRETEVIARIA"), S("Via Roma‡Romstraße") },
                { S("IMPACQUCOSTR"), qint64(900000) }, { S("DTAPROVEN"), S("2019-01-01") } });
        insert(S("PICARATTTECN"),
            { { S("IDCARATTTECN"), 9982 }, { S("DESCARATTTECN"), S("Lunghezza") },
                { S("DESUNITAMISURA"), S("m") }, { S("TIPOMISURA"), S("D") } });
        // Together with the unit of 9982 this gives the "350 m" of form 1A.
        insert(S("PIVIECARATTTECN"),
            { { S("IDRETEVIARIA"), 9981 }, { S("IDCARATTTECN"), 9982 }, { S("QTAMISURA"), S("350") } });
        // Two units at 150,00 make the 300,00, or 30000 cents, of asset 41.
        savedAsset(41, 2, "150,00");
    }
    void TearDown() override
    {
        PrintHostOn::TearDown();
    }
    // The register's rows as the server gives them: inventory number and value, in number order.
    QStringList registerRows(const char* function, const QStringList& args, int* views = nullptr)
    {
        const db::CallResult r = call(S("pkInventStampe"), S(function), args);
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        // Without a result of 1 there is no view to read, so the rows come back empty and the
        // caller's views is left as it was.
        if (r.result != 1)
            return {};
        // The results keep the positions of the arguments, so the first view's name stands right
        // after the session. In a form 1 call the session is at index 9 and the first view at 10.
        // This search takes the first match, so no earlier argument may equal the session text.
        const int first = int(args.indexOf(body->sessionText())) + 1;
        // Counts the arguments after the session: 14 - 10 = 4 for form 1, 13 - 10 = 3 for forms 2
        // and 3.
        if (views)
            *views = int(args.size()) - first;
        QStringList rows;
        // Reads only the first view. The order by number and then kind is fixed here so that the
        // lists can be compared as they stand, with "1/1" before "2/1".
        QSqlQuery q
            = db::SqlRunner(body->connection())
                  .query(S("SELECT TIPOBENE, PROGRINVENT, IMPATTUALE FROM %1 ORDER BY PROGRINVENT, TIPOBENE")
                             .arg(r.values.value(first)));
        // The form is kind/number=cents, for instance "4/31=900000" for the road.
        while (q.next())
            rows << S("%1/%2=%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return rows;
    }
};

// Moves the date around the events set in SetUp and compares the whole list of rows, so an asset
// too many fails as surely as a missing one.
TEST_F(FrmStampaModuliTest, EachRegisterHoldsItsAssetsAtTheDateWithTheirValueThen)
{
    const QString ses = body->sessionText();
    // the real-estate registers: date, numbers, centres, title, buildings, land, works, session, four or
    // three views
    const auto estate = [&](int form, const char* date, const char* buildings, const char* land,
                            const QString& centre = QString(), const char* works = "S") {
        // The centre is passed twice, as both ends of its range, and an empty one sets no limit.
        QStringList a { S(date), QString(), QString(), centre, centre, QString(), S(buildings), S(land),
            S(works), ses, S("?"), S("?"), S("?") };
        if (form == 1)
            a << S("?");
        return a;
    };
    struct Case {
        const char* what;
        const char* function;
        QStringList args;
        // An example at 31/12/2025: the town hall is 10000000 - 100000 = 9900000, with 2025 closed
        // and the variation still to come, and the barracks are still there because they cease on
        // 15/01/2026. A year later it is 10000000 + 500000 - 200000 = 10300000 and the barracks
        // are gone. An empty list stands for a register that runs well but holds nothing.
        QStringList rows;
        int views;
    };
    // the town hall: 100.000,00 + 5.000,00 of February less the depreciation booked for 2025 (2026 not
    // closed yet, 2024 not booked); on 31/12/2026 the year closes
    const Case cases[] = {
        { "demanial at mid-year", "fnVwPRNModulo1", estate(1, "30/06/2026", "S", "S"),
            { S("1/1=10400000"), S("2/1=200000") }, 4 },
        { "buildings alone", "fnVwPRNModulo1", estate(1, "30/06/2026", "S", "N"), { S("1/1=10400000") }, 4 },
        { "before the variation", "fnVwPRNModulo1", estate(1, "31/12/2025", "S", "N"),
            { S("1/1=9900000"), S("1/4=7000000") }, 4 },
        { "the year closed", "fnVwPRNModulo1", estate(1, "31/12/2026", "S", "N"), { S("1/1=10300000") }, 4 },
        { "a cost centre", "fnVwPRNModulo1", estate(1, "30/06/2026", "S", "S", S("77")),
            { S("1/1=10400000") }, 4 },
        { "unavailable", "fnVwPRNModulo2", estate(2, "30/06/2026", "S", "S"), { S("1/2=40000000") }, 3 },
        { "available", "fnVwPRNModulo3", estate(3, "30/06/2026", "S", "S"), { S("1/3=3000000") }, 3 },
        { "not yet available", "fnVwPRNModulo3", estate(3, "31/12/2024", "S", "S"), {}, 3 },
        { "roads", "fnVwPRNModulo1A",
            { S("30/06/2026"), QString(), QString(), S("7"), S("7"), QString(), QString(), ses, S("?"),
                S("?"), S("?") },
            { S("4/31=900000") }, 3 },
        { "movables", "fnVwPRNModulo4",
            { S("30/06/2026"), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                ses, S("?"), S("?") },
            { S("0/41=30000") }, 2 },
        { "movables before they came", "fnVwPRNModulo4",
            { S("01/01/2026"), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                ses, S("?"), S("?") },
            {}, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int views = 0;
        EXPECT_EQ(registerRows(c.function, c.args, &views), c.rows);
        EXPECT_EQ(views, c.views);
    }
    // Nine filters, the session and four views.
    EXPECT_EQ(estate(1, "", "S", "S").size(), 14) << "form 1 takes fourteen arguments";
    // With buildings, land and works all at "N" the call must be refused with 0, unlike a run that
    // merely finds no rows, which returns 1.
    const db::CallResult none
        = call(S("pkInventStampe"), S("fnVwPRNModulo2"), estate(2, "30/06/2026", "N", "N", QString(), "N"));
    EXPECT_EQ(none.result, 0) << "no kind of asset";
    // The other arguments are those of the "unavailable" case, which succeeds, so the refusal can
    // only come from the centre.
    const db::CallResult injected = call(
        S("pkInventStampe"), S("fnVwPRNModulo2"), estate(2, "30/06/2026", "S", "S", S("1' OR '1'='1")));
    EXPECT_EQ(injected.result, 0) << "a cost centre is digits only";
}

// Runs each form from its controls to the document and looks for headings, names and amounts in
// the text. Titles show the print language, names the language of the data, and the totals show
// that the rows were added up.
TEST_F(FrmStampaModuliTest, EachFormPrintsItsRegisterInEitherLanguageAndInBoth)
{
    struct Case {
        const char* form;
        QChar language;
        bool bilingual; // the installation
        QStringList printed;
    };
    // a bilingual installation prints the roads in both languages, the other forms in the one chosen
    // (the data in the session's language)
    const Case cases[] = {
        { "1", QLatin1Char('0'), true,
            { S("MODULO 1 : BENI IMMOBILI DEMANIALI"), S("30/06/2026"), S("Municipio"), S("C.U. Fg. 12 Part. 345"), S("Patrimonio"), S("122024"),
                S("104.000,00"), S("Prato"), S("106.000,00") } },
        { "1", QLatin1Char('1'), true, { S("VORDRUCK 1"), S("Stichtag"), S("Municipio"), S("Patrimonio"), S("106.000,00") } },
        { "1", QLatin1Char('0'), false, { S("MODULO 1 : BENI IMMOBILI DEMANIALI"), S("Municipio"), S("106.000,00") } },
        { "2", QLatin1Char('0'), true, { S("MODULO 2"), S("Scuola"), S("400.000,00") } },
        { "3", QLatin1Char('1'), true, { S("VORDRUCK 3"), S("Magazzino"), S("30.000,00") } },
        { "1A", QLatin1Char('0'), false, { S("MODULO 1/A : BENI IMMOBILI DEMANIALI - strade e piazze"), S("Via Roma"), S("350 m"), S("9.000,00") } },
        { "1A", QLatin1Char('0'), true, { S("MODULO 1/A"), S("VORDRUCK 1/A"), S("Via Roma"), S("Romstraße"), S("350 m"), S("9.000,00") } },
        { "4", QLatin1Char('0'), true, { S("MODULO 4 : BENI MOBILI"), S("Bene 41"), S("300,00") } },
        { "4", QLatin1Char('1'), true, { S("VORDRUCK 4 : BEWEGLICHE GÜTER"), S("Bene 41") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.language.toLatin1() + (c.bilingual ? " bilingual" : ""));
        // Set again for each case, before the form is built, because the options belong to the
        // fixture and would keep the previous case's value.
        options.values.insert(S("ORDCOLLANG"), c.bilingual ? S("01------") : S("--------"));
        std::unique_ptr<TFormStampaRegistroInv> f;
        // "1A" has to be caught before the last branch, where toInt() would turn it into 0.
        if (qstrcmp(c.form, "1A") == 0)
            f = std::make_unique<TFormStampaModuloA1>(dm->Session(), dm->Proc());
        else if (qstrcmp(c.form, "4") == 0)
            f = std::make_unique<TFormStampaModulo4>(dm->Session(), dm->Proc());
        else
            f = std::make_unique<TFormStampaModulo123>(
                QString::fromLatin1(c.form).toInt(), dm->Session(), dm->Proc());
        f->Setup(S("Moduli"), S("ADMIN"));
        f->FormShow();
        f->SetPrintLanguage(c.language);
        f->EdtData->SetText(S("30/06/2026"));
        std::shared_ptr<report::Document> doc = f->Report();
        ASSERT_NE(doc, nullptr) << (responder.count() ? responder.last().text.toStdString() : std::string());
        // The suffix keeps apart the cases that differ only in the installation, such as form 1 in
        // Italian with and without it.
        const QString text = PrintedText(
            *doc, S("Modulo%1_%2%3").arg(S(c.form)).arg(c.language).arg(c.bilingual ? S("_bil") : QString()));
        for (const QString& p : c.printed)
            EXPECT_TRUE(text.contains(p)) << p.toStdString() << "\n" << text.toStdString();
        // The stored names carry both versions, as in "Via Roma‡Romstraße", so this character in
        // the text would mean that one was printed unsplit.
        EXPECT_FALSE(text.contains(QChar(0x2021))) << "no separator of the language versions";
        EXPECT_FALSE(text.contains(S("Progetto"))) << "no draft";
    }
}

// Takes form 2 through its two refusals one at a time, then follows the link between building and
// room in form 4.
TEST_F(FrmStampaModuliTest, ARunNeedsADateAndAKindAndFormFourForgetsTheRoomOfAClearedBuilding)
{
    TFormStampaModulo123 f(2, dm->Session(), dm->Proc());
    f.Setup(S("Modulo 2"), S("ADMIN"));
    f.FormShow();
    EXPECT_TRUE(f.ChkFabbricati->isChecked() && f.ChkTerreni->isChecked() && f.ChkOpere->isChecked());
    // The three kinds start ticked, so each must be cleared to reach the first refusal.
    for (QCheckBox* b : { f.ChkFabbricati, f.ChkTerreni, f.ChkOpere })
        b->setChecked(false);
    EXPECT_EQ(f.Report(), nullptr);
    // One kind is enough, which leaves the empty date as the only reason for the second refusal.
    f.ChkTerreni->setChecked(true);
    f.EdtData->SetText(QString());
    EXPECT_EQ(f.Report(), nullptr);
    // One message for each refused run, of which only the second one's text is compared.
    ASSERT_EQ(responder.count(), 2);
    EXPECT_EQ(responder.last().text, S("Dati obbligatori non inseriti o errati"));
    EXPECT_TRUE(f.Views().isEmpty()) << "no call";

    // The room needs its building: number 3 is looked up within 9991.
    insert(S("PIEDIFICI"), { { S("IDEDIFICIO"), 9991 }, { S("DESEDIFICIO"), S("Municipio") } });
    insert(S("PILOCALI"),
        { { S("IDEDIFICIO"), 9991 }, { S("NUMLOCALE"), 3 }, { S("DESLOCALE"), S("Archivio") } });
    TFormStampaModulo4 g(dm->Session(), dm->Proc());
    g.Setup(S("Modulo 4"), S("ADMIN"));
    g.FormShow();
    EXPECT_FALSE(g.CBLocale->isEnabled());
    g.CBEdificio->SetLookupValue(S("9991"));
    EXPECT_TRUE(g.CBLocale->isEnabled());
    g.CBLocale->SetLookupValue(S("3"));
    g.EdtData->SetText(S("30/06/2026"));
    // Date and form are in order here, and the filter on room 3 alone empties the register, as
    // asset 41 was saved without a place.
    EXPECT_EQ(g.Report(), nullptr) << "the desk stands in no room";
    // Clearing the building must also clear the room. If room 3 stayed behind, the last run would
    // still filter on it and return nothing.
    g.CBEdificio->SetLookupValue(QString());
    EXPECT_TRUE(g.CBLocale->LookupValue().isEmpty());
    EXPECT_FALSE(g.CBLocale->isEnabled());
    EXPECT_NE(g.Report(), nullptr) << "every place again: " << (responder.count() ? responder.last().text.toStdString() : std::string());
}

} // namespace

namespace {

// A PC bought in three units for 3.000,00, one of them disposed of in June: form 4 values the two left,
// in its row and in its total, from the disposal's date on.
TEST_F(FrmStampaModuliTest, FormFourValuesAPartlyDisposedAssetForWhatIsLeft)
{
    // Three units at 1.000,00, beside the 300,00 of asset 41 that SetUp already saved.
    const QString pc = savedAsset(42, 3, "1000,00");
    db::CallResult out;
    // A fatal assertion inside the helper would only leave the helper, so this macro is what stops
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(disposeOfOne(pc, "10/06/2026", out));
    ASSERT_EQ(out.result, 1) << out.errDiag.toStdString();
    ASSERT_EQ(inv("fnPIBeniMobiliRls", { pc, body->sessionText() }).result, 1);
    const struct {
        // Of the two figures in the total, the first stays at 3.000,00 + 300,00 = 3.300,00 on both
        // dates. The second follows the disposal of 10/06/2026 and falls to 2.000,00 + 300,00 =
        // 2.300,00.
        const char *date, *row, *total;
    } cases[] = {
        { "31/05/2026", "3.000,00", "Totale 3.300,00 3.300,00" },
        { "30/06/2026", "2.000,00", "Totale 3.300,00 2.300,00" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        TFormStampaModulo4 f(dm->Session(), dm->Proc());
        f.Setup(S("Moduli"), S("ADMIN"));
        f.FormShow();
        f.SetPrintLanguage(QLatin1Char('0'));
        f.EdtData->SetText(S(c.date));
        std::shared_ptr<report::Document> doc = f.Report();
        ASSERT_NE(doc, nullptr) << (responder.count() ? responder.last().text.toStdString() : std::string());
        const QString text = doc->plainText();
        // If no line names the asset, value(0) gives an empty string, and the check below fails
        // instead of reading past the list.
        const QString line = text.split(QLatin1Char('\n')).filter(S("Bene 42")).value(0).trimmed();
        // Looks at the end of the line, because the value wanted is the last figure of the row.
        EXPECT_TRUE(line.endsWith(S(c.row))) << line.toStdString();
        EXPECT_TRUE(text.contains(S(c.total))) << text.toStdString();
    }
}

} // namespace

namespace {

// The links "Da" and "A" of a range choose among the numbers in use, and of the cost centres.
TEST_F(FrmStampaModuliTest, TheRangeLinksChooseAmongTheNumbersInUse)
{
    TFormStampaModulo4 f(dm->Session(), dm->Proc());
    f.Setup(S("Moduli"), S("ADMIN"));
    f.FormShow();
    // Takes the driver away however the test ends. The lambda below holds a reference to a local
    // list, so it must not outlive this test.
    struct Restore {
        ~Restore() { table::SetLookUpDriver({}); }
    } restore;
    QStringList offered;
    // Answers the lookup in place of a user: it notes the ID of each row offered, stops on the
    // last and accepts.
    table::SetLookUpDriver([&](table::TFrmLookUp& l) {
        TDataSet* rows = l.DataSet();
        // Each click starts a new list, so the numbers of one link do not mix with those of the
        // next.
        offered.clear();
        for (rows->first(); !rows->eof(); rows->next())
            offered << rows->fieldByName(S("ID"))->asString();
        // The loop leaves the cursor past the end, so it is put back on a real row for the form to
        // take its value from.
        rows->last();
        return int(QDialog::Accepted);
    });
    // With a single asset in use, the last row is also the only one, and 41 must reach the field.
    f.findChild<QPushButton*>(S("LblProgF"))->click();
    EXPECT_EQ(offered, QStringList { S("41") }) << "the movable assets in use";
    EXPECT_EQ(f.EdtProgF->GetText(), S("41"));
    // Here it is enough that the choice arrives in the field, whichever centre comes last.
    f.findChild<QPushButton*>(S("LblCdCI"))->click();
    EXPECT_FALSE(f.EdtCdCI->GetText().isEmpty());
}

} // namespace
