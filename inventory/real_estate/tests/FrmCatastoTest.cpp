// The cadastral registers: the urban and the land one keep only their own classification, refuse a
// record without it, keep a record an asset's link names, and are searched by a record's own values.

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/table/FrmLookUp.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "inventory/real_estate/FrmCatasto.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "testing/ScriptedResponder.h"

#include <QLabel>
#include <QPushButton>

using namespace corvan;
using namespace corvan::inventory;

namespace {

// Runs the cadastral form in its two kinds, 1 for the urban and 2 for the land register, against a
// database host and checks both the controls and the rows stored. SetUp stores one urban category
// and one land quality and picks a municipality; open() then builds a form and sets it up for the
// tests to drive. Rows and options a form is meant to show are stored before it is opened.
// Questions and look-up windows are answered by the responder and by a driver set beforehand.
class FrmCatastoTest : public corvan::inventory::testing::RealEstateHost {
protected:
    void SetUp() override
    {
        RealEstateHost::SetUp();
        // The category and the quality have different keys, 901 and 902, so a classification
        // written to the wrong register would not match its row.
        insert(S("PICATCATEGORIE"), { { S("IDCATCATEGORIA"), 901 }, { S("DESCATCATEGORIA"), S("Uffici") }, { S("CODCATGRUPPO"), S("B") } });
        insert(S("PICATQUALTERRENI"), { { S("IDCATQUALTERRENI"), 902 }, { S("DESCATQUALTERRENI"), S("Seminativo") } });
        city = value(S("SELECT MIN(IDRCITTA) FROM CPCITTA"), {});
    }
    std::unique_ptr<TFormCatasto> open(int kind)
    {
        // Built and set up in one place: the constructor takes only the kind, while caption, user
        // and rights come with Setup().
        auto form = std::make_unique<TFormCatasto>(kind);
        form->Setup(S("Catasto"), S("ADMIN"), S("11111"));
        return form;
    }

    corvan::testing::ScriptedResponder responder;
    QString city;
};

TEST_F(FrmCatastoTest, EachRegisterNeedsItsClassificationAndKeepsALinkedRecord)
{
    const struct {
        int kind;
        const char* table;
        const char* classification;
    } kinds[] = { { 1, "PICATASTOURBANO", "901" }, { 2, "PICATASTOTERRENI", "902" } };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        auto form = open(k.kind);
        // The control of the other register's classification is not created at all, so its pointer
        // stays null.
        EXPECT_EQ(form->CBCategoria != nullptr, k.kind == 1);
        EXPECT_EQ(form->CBQualita != nullptr, k.kind == 2);
        form->Inserimento();
        ASSERT_EQ(form->Mode(), table::ModeInserimento);
        form->CBCitta->SetLookupValue(city);
        form->EdtPartita->SetText(S("12"));
        // Municipality and partita are already filled, which leaves the classification as the
        // value missing. The clearing makes sure the message read next belongs to this save.
        responder.clear();
        EXPECT_FALSE(form->Conferma());
        ASSERT_GE(responder.count(), 1);
        EXPECT_EQ(responder.last().text, S("Attenzione.Dati obbligatori non inseriti o errati"));
        (k.kind == 1 ? form->CBCategoria : form->CBQualita)->SetLookupValue(S(k.classification));
        form->RGUnita->SetValue(S("V"));
        form->MNote->SetMLText(S("Nota‡Notiz‡‡"));
        ASSERT_TRUE(form->Conferma());
        // The text has one part for each language, the last two empty here. NOTE must hold only
        // the first, "Nota", without the separators.
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1 WHERE PARTITA = 12 AND UNITACONSIST = 'V' AND NOTE = 'Nota'").arg(S(k.table)), {}), S("1"))
            << "the notes in their languages";
        EXPECT_FALSE(form->MNote->toPlainText().contains(QChar(0x2021))) << "the record shown again in one language";
    }

    // a record linked to a building stays
    const QString record = value(S("SELECT MIN(IDCATASTOURBANO) FROM PICATASTOURBANO"), {});
    // The building's key comes back in the second value of the call, the place marked "?".
    const QString house = call(S("PkInventario"), S("fnPIFabbricatiChiave"), { body->sessionText(), S("?") }).values.value(1);
    insert(S("PIFABBRCATURB"), { { S("IDFABBRICATO"), house.toLongLong() }, { S("IDCATASTOURBANO"), record.toLongLong() },
                                   { S("PERCAPPARTEN"), 100 }, { S("DTAINIZIO"), S("2021-01-01") } });
    auto form = open(1);
    ASSERT_TRUE(form->Modifica());
    responder.clear();
    // The deletion is answered with yes, so the record stays because of its link and not because
    // the question was declined.
    responder.push(ResultYes);
    EXPECT_FALSE(form->Cancella());
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PICATASTOURBANO WHERE IDCATASTOURBANO = ?"), { record.toLongLong() }), S("1"));
}


// The land-book group and the register's expand column are there only for a body whose option says
// so; the column shows the record's land-book row.
TEST_F(FrmCatastoTest, TheLandBookIsShownOnlyWhenTheBodyKeepsOne)
{
    insert(S("PICATASTOURBANO"), { { S("IDCATASTOURBANO"), 9951 }, { S("PARTITA"), 1 }, { S("PARTITATAV"), S("T-7") } });
    insert(S("PICATASTOTERRENI"), { { S("IDCATASTOTERRENI"), 9952 }, { S("PARTITA"), 1 }, { S("PARTITATAV"), S("T-7") } });
    const struct {
        const char* option; // nullptr: no option at all
        bool shown;
    } cases[] = { { nullptr, false }, { "N", false }, { "s", true }, { "S", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option ? c.option : "none");
        // Removes the option left by the previous case or by the database itself, so that the null
        // case really runs without one.
        exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'FLTAVOLARE'"), {});
        if (c.option)
            insert(S("CFOPZIONI"), { { S("DESOPZIONE"), S("FLTAVOLARE") }, { S("OPZIONE"), S(c.option) } });
        for (int kind : { 1, 2 }) {
            auto form = open(kind);
            auto* land = form->findChild<QWidget*>(S("GBTavolare"));
            ASSERT_NE(land, nullptr);
            // isHidden() tells whether the group itself was hidden; isVisible() would also be
            // false for a group whose window is not on screen.
            EXPECT_EQ(!land->isHidden(), c.shown) << kind;
            // The expand column, when there is one, is column 0; otherwise another column stands
            // there, so its heading answers both cases.
            EXPECT_EQ(form->DBGrid->model()->headerData(0, Qt::Horizontal).toString() == S("Cat.Tav."), c.shown) << kind;
            EXPECT_EQ(form->DBGridTavolare != nullptr, c.shown) << kind;
            // Without the land book there is no inner grid, and the lines below would go through a
            // null pointer.
            if (!c.shown)
                continue;
            ASSERT_TRUE(form->Registro()->locate(S(kind == 1 ? "IDCATASTOURBANO" : "IDCATASTOTERRENI"), kind == 1 ? 9951 : 9952));
            EXPECT_TRUE(form->DBGridTavolare->isHidden());
            // recNo() counts from 1 and the model's rows from 0, so record 1 is row 0. The signal
            // is emitted directly in place of a mouse click.
            emit form->DBGrid->clicked(form->DBGrid->model()->index(form->Registro()->recNo() - 1, 0));
            EXPECT_FALSE(form->DBGridTavolare->isHidden()) << "expanded";
            ASSERT_EQ(form->PICatTavolare->recordCount(), 1);
            EXPECT_EQ(form->PICatTavolare->fieldByName(S("PARTITATAV"))->asString(), S("T-7"));
            emit form->DBGrid->clicked(form->DBGrid->model()->index(0, 1));
            EXPECT_FALSE(form->DBGridTavolare->isHidden()) << "another column leaves it";
            emit form->DBGrid->clicked(form->DBGrid->model()->index(0, 0));
            EXPECT_TRUE(form->DBGridTavolare->isHidden()) << "folded again";
        }
    }
}

// The municipality shows its postcode and province beside it, and nothing once cleared.
TEST_F(FrmCatastoTest, TheMunicipalityShowsItsPostcodeAndProvince)
{
    const QString postcode = value(S("SELECT CODCAP FROM CPCITTA WHERE IDRCITTA = ?"), { city.toLongLong() });
    const QString province = value(S("SELECT p.DESSIGLAPROV FROM CPCITTA c JOIN CPPROVINCIA p ON p.IDRPROVINCIA = c.IDRPROVINCIA WHERE c.IDRCITTA = ?"),
        { city.toLongLong() });
    // Empty expected texts would match labels that were never filled.
    ASSERT_FALSE(postcode.isEmpty());
    auto form = open(1);
    form->Inserimento();
    // The empty key comes second, so the labels have something to lose.
    for (const auto& [key, cap, initials] : { std::tuple { city, postcode, province }, std::tuple { QString(), QString(), QString() } }) {
        form->CBCitta->SetLookupValue(key);
        EXPECT_EQ(form->LblCap->text(), cap);
        EXPECT_EQ(form->LblProv->text(), initials);
    }
}

TEST_F(FrmCatastoTest, ASearchByTheRecordsOwnValuesNamesEachColumnOnce)
{
    // the municipality and the cadastral municipality are columns of the joined tables too
    insert(S("PICATQUARTIERI"), { { S("IDCATQUARTIERE"), 903 }, { S("DESCATQUARTIERE"), S("Centro") } });
    insert(S("PICATASTOURBANO"), { { S("IDCATASTOURBANO"), 904 }, { S("IDRCITTA"), city.toLongLong() }, { S("IDCATQUARTIERE"), 903 },
                                     { S("IDCATCATEGORIA"), 901 }, { S("FOGLIO"), S("12") }, { S("UNITACONSIST"), S("V") } });
    // The form is made before the flag `open` is declared, because from there on that name hides
    // the fixture's open().
    auto form = open(1);
    bool open = false;
    // Returning 0 closes the look-up as rejected, so no record is taken over. The driver only
    // notes whether the query behind the window is open.
    const auto previous = table::SetLookUpDriver([&open](table::TFrmLookUp& l) {
        open = l.DataSet()->active();
        return 0;
    });
    // Searches by the values of the record shown, among them IDRCITTA and IDCATQUARTIERE. A column
    // named without its table would be ambiguous in the join, and the query would fail instead of
    // opening.
    form->Trova();
    table::SetLookUpDriver(previous);
    EXPECT_EQ(responder.count(), 0) << responder.last().text.toStdString();
    EXPECT_TRUE(open) << "the register's query runs with the search's condition";
}

} // namespace
