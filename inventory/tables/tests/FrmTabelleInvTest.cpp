// The inventory's code-list forms: every list opens from its command; a list's round under its lock
// with another session refused; the rights that allow deleting but not saving; the masked codes; a
// location refused without street or building, keeping what was typed.

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/forms/FrameGestAttesa.h"
#include "print/PrintForm.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/FrmLookUp.h"
#include "database/inventory/tables/InventoryTablesDatabase.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "inventory/tables/FrmTabelleInv.h"
#include "testing/ScriptedResponder.h"

#include <QImage>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <optional>
#include <utility>
#include <tuple>
#include <QPushButton>
#include <QGroupBox>
#include <QMap>
#include <QTabBar>
#include <QToolButton>

using namespace corvan;
using namespace corvan::inventory;

namespace {

// The tests open a list's form on its configuration, drive it through its own methods
// (Inserimento, Modifica, Conferma, Cancella, Esci) and then read the tables with SQL, so what the
// form shows and what was stored are checked apart. The helpers here find the control of a column,
// type into it, read a grid value in the session's language and count the locks held on a row.
class FrmTabelleInvTest : public corvan::inventory::testing::InventoryHost {
protected:
    // This hides the method of the same name in InventoryHost, so it has to call that one itself.
    // The registration makes the lists' commands known to the dispatcher, which the first test
    // asks for them.
    static void SetUpTestSuite()
    {
        InventoryHost::SetUpTestSuite();
        RegisterInventoryTableForms();
    }
    static const ListConfig& list(const char* procedure)
    {
        const ListConfig* c = FindList(S(procedure));
        EXPECT_TRUE(c) << procedure;
        return *c;
    }
    // Null when the column's control is not an edit, for example a combo.
    controls::TCVEdit* edit(TFormTabInv& form, const char* column) { return qobject_cast<controls::TCVEdit*>(form.FieldControl(S(column))); }
    // Types into an edit as a user does (through its mask).
    void type(TFormTabInv& form, const char* column, const char* text)
    {
        // The ASSERT leaves just this method, so the caller goes on with its other columns after
        // the failure is noted.
        controls::TCVEdit* e = edit(form, column);
        ASSERT_TRUE(e) << column;
        e->setFocus();
        e->selectAll();
        // The old text is deleted and the cursor put back to the start before inserting, so that a
        // masked edit fills from its first place.
        e->del();
        e->setCursorPosition(0);
        e->insert(S(text));
    }
    // A row inserted on the level shown; false when refused (the mode and the values stay).
    bool insertRow(TFormTabInv& form, QList<std::pair<const char*, const char*>> typed)
    {
        // The form is left in insertion when Conferma refuses, so a caller that expects a refusal
        // has to call Abbandona before going on.
        form.Inserimento();
        EXPECT_EQ(form.Mode(), table::ModeInserimento);
        for (const auto& [column, text] : typed)
            type(form, column, text);
        return form.Conferma();
    }
    // Null when the column's control is not a look-up combo.
    controls::TCVDBLookupCombo* combo(TFormTabInv& form, const char* column)
    {
        return qobject_cast<controls::TCVDBLookupCombo*>(form.FieldControl(S(column)));
    }
    QString shown(TFormTabInv& form, const char* column)
    {
        const TField* f = form.Query()->findField(S(column));
        return f ? form.Query()->languageDisplayText(f->asString()) : S("<none>");
    }
    // The key is the text under which the row is locked. The count is 1 while a session holds the
    // row and 0 once it is released.
    int locks(const char* table, const QString& key)
    {
        return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ? AND CHIAVE = ?"), { S(table), key }).toInt();
    }
};

TEST_F(FrmTabelleInvTest, EveryListOpensFromItsCommandWithoutAFault)
{
    const char* const commands[] = { "RILEVCOMP", "CATASTZONE", "MANSIONI", "TIPITRANS", "TIPIMANUT", "PROVEN", "TIPIATTOPR", "STRADE", "ACCSERV",
        "COEFFAMM", "MOTCESSAZ", "TIPIVARBENE", "TOPON", "CARTECN", "FRAZIONI", "CONSERVAZ", "GRADIAMM", "TITOLIPROPR", "CATASTCATEG",
        "CATASTTERR", "CATASTQUART", "TIPIVINC", "TIPIVERB", "TAVOLCOLT", "BMSPECIE", "BMCLASSIF", "FUNZIONARI", "LOCALIZZ", "EDIFLOC", "NATBENE" };
    for (const char* code : commands)
        EXPECT_TRUE(CommandDispatcher::instance().IsAvailable(S(code))) << code;
    corvan::testing::ScriptedResponder responder;
    int opened = 0;
    // The driver runs in place of the form's wait for a user. It sees each form already opened:
    // the query active, the mode searching, and the print button enabled just where the list's
    // configuration has a print.
    const auto previous = TFormTabInv::SetDriver([&](TFormTabInv& form) {
        SCOPED_TRACE(form.Config().procedure);
        ++opened;
        EXPECT_TRUE(form.Query()->active());
        EXPECT_EQ(form.Mode(), table::ModeRicerca);
        EXPECT_EQ(form.btnStampa->isEnabled(), form.Config().print);
    });
    for (const ListConfig& c : InventoryLists())
        TFormTabInv::ShowForm(c, S("Tabella"), S("ADMIN"), S("11111"));
    TFormTabInv::SetDriver(previous);
    // A list whose form did not get as far as the driver would leave this count short.
    EXPECT_EQ(opened, int(InventoryLists().size()));
    // No message box at all is expected, so an error shown while a list opens fails the test with
    // its text.
    EXPECT_EQ(responder.count(), 0) << (responder.count() ? responder.last().text.toStdString() : std::string());
}

// The look-up of every list shows its columns by their captions, never by their names in the body.
TEST_F(FrmTabelleInvTest, EveryListsLookUpShowsItsColumnsByTheirCaptions)
{
    corvan::testing::ScriptedResponder responder;
    // Takes the look-up driver away on every way out of the test, also when an ASSERT leaves it
    // early, because the driver refers to variables that live here.
    struct Restore {
        ~Restore() { table::SetLookUpDriver({}); }
    } restore;
    // Matches a title made wholly of capitals, digits and underscores: DESMANSIONE is caught as a
    // column name, Descrizione is not.
    static const QRegularExpression columnName(S("^[A-Z][A-Z0-9_]*$"));
    for (const ListConfig& c : InventoryLists()) {
        SCOPED_TRACE(c.procedure);
        TFormTabInv form(c, dm->Session(), dm->Proc());
        form.Setup(S("Tabella"), S("ADMIN"), S("11111"));
        QStringList bare;
        // Reads the titles of the look-up's grid and then rejects it, so Trova comes back without
        // a row chosen. It is set anew for each list because it fills that list's own bare.
        table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
            const QAbstractItemModel* model = lookUp.DBGrid->model();
            for (int column = 0; column < model->columnCount(); ++column)
                if (const QString title = model->headerData(column, Qt::Horizontal).toString(); columnName.match(title).hasMatch())
                    bare << title;
            return int(QDialog::Rejected);
        });
        form.Trova();
        // Compared as lists, so that a failure names the columns without a caption.
        EXPECT_EQ(bare, QStringList());
    }
    EXPECT_EQ(responder.count(), 0) << (responder.count() ? responder.last().text.toStdString() : std::string());
}

// Each list's row panel carries its own title; the grid's titles stay what they were through a save
// (a list still empty reads its key as text, a number once its first row is there).
TEST_F(FrmTabelleInvTest, EveryListsPanelIsTitledAndItsGridKeepsItsTitlesThroughASave)
{
    // The key is the list's procedure and the value the titles of its row panels, spaces included
    // as they stand on the form. The two lists with two levels have two panels each.
    const QMap<QString, QStringList> panels {
        { S("TFormRilevComp"), { S(" Dati del ril./comp.") } },
        { S("TFormZoneCens"), { S(" Dati della zona censuaria ") } },
        { S("TFormMansioni"), { S(" Dati della mansione ") } },
        { S("TFormTipiTrans"), { S(" Dati del tipo di transazione ") } },
        { S("TFormTipiManut"), { S(" Dati del tipo di manutenzione ") } },
        { S("TFormProvenienze"), { S(" Dati della provenienza ") } },
        { S("TFormTipiAttoPr"), { S(" Dati del tipo di atto di Proprietà ") } },
        { S("TFormStrade"), { S(" Dati della strada ") } },
        { S("TFormAccessori"), { S(" Dati dell'accessorio ") } },
        { S("TFormAmmort"), { S(" Dati del coeff.di amm. ") } },
        { S("TFormMotiviCess"), { S(" Dati del motivo di cessazione ") } },
        { S("TFormTipiVar"), { S(" Dati del tipo di variazione ") } },
        { S("TFormToponimi"), { S(" Dati del toponimo ") } },
        { S("TFormCarattTecn"), { S(" Dati della caratteristica tecnica ") } },
        { S("TFormFrazioni"), { S(" Dati della frazione ") } },
        { S("TFormConservaz"), { S(" Dati della conservazione ") } },
        { S("TFormGradiAmm"), { S(" Dati del grado di ammortamento ") } },
        { S("TFormTitoliPropr"), { S(" Dati del titolo di proprietà ") } },
        { S("TFormCatCategorie"), { S(" Dati della categoria del catasto ") } },
        { S("TFormQualTerreni"), { S(" Dati della qualità del terreno ") } },
        { S("TFormCatQuartieri"), { S(" Dati del comune catastale ") } },
        { S("TFormVincoli"), { S(" Dati del tipo di vincolo ") } },
        { S("TFormTipiVerbale"), { S(" Dati del tipo verbale ") } },
        { S("TFormCatColtureTav"), { S(" Dati della Classificazione della Coltura relativa al Catasto Tavolare ") } },
        { S("TFormCollContEc"), { S(" Gestione Collegamento Cont. Ec. ") } },
        { S("TFormBMCatClassi"), { S(" Dati della categoria "), S(" Dati della classe ") } },
        { S("TFormFunzionari"), { S(" Dati del funzionario ") } },
        { S("TFormLocalizzazioni"), { S(" Dati della localizzazione ") } },
        { S("TFormEdificiLoc"), { S(" Dati dell'edificio "), S(" Dati del locale ") } },
        { S("TFormNaturaBene"), { S(" Dati della natura del bene") } },
    };
    // what a clerk types where a list wants more than a description
    const QMap<QString, const char*> typed { { S("CODZONACENSUARIA"), "Z9" }, { S("CODCATGRUPPO"), "A" }, { S("NUMCATCATEGORIA"), "2" },
        { S("CODCATCOLTURATAV"), "C9" }, { S("IDAMMCOEFF"), "98" }, { S("PERCAMMCOEFF"), "10" }, { S("ESERAMMGRADI"), "2031" },
        { S("PERCAMMGRADI"), "5" }, { S("IDBMCATEGORIA"), "98" }, { S("DESUNITAMISURA"), "m" } };
    corvan::testing::ScriptedResponder responder;
    int saved = 0;
    // With the sizes equal, a list added to the inventory without an entry above fails here at
    // once.
    ASSERT_EQ(panels.size(), InventoryLists().size());
    for (const ListConfig& c : InventoryLists()) {
        SCOPED_TRACE(c.procedure);
        TFormTabInv form(c, dm->Session(), dm->Proc());
        form.Setup(S("Tabella"), S("ADMIN"), S("11111"));
        QStringList titles;
        // Just the titles expected for this list are gathered; other group boxes on the form are
        // passed over, and the sizes are compared afterwards.
        for (const QGroupBox* box : form.findChildren<QGroupBox*>())
            if (panels.value(S(c.procedure)).contains(box->title()))
                titles << box->title();
        EXPECT_EQ(titles.size(), panels.value(S(c.procedure)).size()) << titles.join(S("|")).toStdString();

        // The titles joined in column order, so one comparison covers their number, their order
        // and their wording.
        const auto heads = [&form] {
            QStringList t;
            const QAbstractItemModel* m = form.DBGrid->model();
            for (int column = 0; column < m->columnCount(); ++column)
                t << m->headerData(column, Qt::Horizontal).toString();
            return t.join(S("|")).toStdString();
        };
        const std::string before = heads();
        // A list with a combo needs a row of another table to choose from, so it is not saved
        // here. One combo among the fields is enough to turn this false.
        bool written = true;
        for (const ListField& f : c.fields)
            written = written && f.kind != inventory::FieldKind::Combo;
        if (written) {
            QList<std::pair<const char*, const char*>> values;
            // Only edits are typed into; controls of other kinds keep what a new row gives them. A
            // column without an entry in typed gets "Prova", so DESMANSIONE becomes "Prova" while
            // CODZONACENSUARIA becomes "Z9".
            for (const ListField& f : c.fields)
                if (f.kind == inventory::FieldKind::Edit)
                    values << std::pair { f.column, typed.value(S(f.column), "Prova") };
            EXPECT_TRUE(insertRow(form, values)) << (responder.count() ? responder.last().text.toStdString() : std::string());
            ++saved;
        } else {
            // The lists not saved still go into insertion and back, so their titles are compared
            // after a change of mode.
            form.Inserimento();
            form.Abbandona();
        }
        EXPECT_EQ(form.Mode(), table::ModeRicerca);
        EXPECT_EQ(heads(), before);
    }
    // Keeps the test from passing with nearly all lists on the branch that saves nothing.
    EXPECT_GE(saved, 20) << "most lists saved a row";
}

// One row is inserted, changed and deleted through the form, with a second session trying for its
// lock in between.
TEST_F(FrmTabelleInvTest, AListsRoundUnderItsLock)
{
    corvan::testing::ScriptedResponder responder;
    TFormTabInv form(list("TFormMansioni"), dm->Session(), dm->Proc());
    form.Setup(S("Mansioni"), S("ADMIN"), S("11111"));
    form.Inserimento();
    edit(form, "DESMANSIONE")->SetText(S("Autista"));
    ASSERT_TRUE(form.Conferma()) << (responder.count() ? responder.last().text.toStdString() : std::string());
    // The key is not typed by the user, so it is read back by the description just saved.
    const QString key = value(S("SELECT IDMANSIONE FROM PIMANSIONI WHERE DESMANSIONE = 'Autista'"));
    ASSERT_FALSE(key.isEmpty());
    ASSERT_TRUE(form.Query()->locate(S("ID"), key));
    // Loads the located row into the controls, as moving through the grid would.
    form.LoadRecord();

    ASSERT_TRUE(form.Modifica());
    ASSERT_EQ(form.Mode(), table::ModeModifica);
    // The second session belongs to the same user, so the refusal has to come from the session
    // that holds the lock and not from the user's name.
    const QString other = QString::number(body->openSession(S("ADMIN"), S("ALTRO")));
    // The stamp passed is the row's current one, so the call cannot be refused for out of date
    // data: what stands in its way is the lock taken by Modifica above.
    const db::CallResult refused = call(S("PkInventTabBaseBis"), S("fnPIMansioniRLkDph"),
        { key, other, value(S("SELECT TMSLOCK FROM PIMANSIONI WHERE IDMANSIONE = ?"), { key }), S("?") });
    // These lock functions answer 1 when the lock is given and 0 when it is refused, with the
    // reason in errDiag.
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(S("ADMIN"))) << refused.errDiag.toStdString();

    edit(form, "DESMANSIONE")->SetText(S("Autista capo"));
    ASSERT_TRUE(form.Conferma());
    EXPECT_EQ(value(S("SELECT DESMANSIONE FROM PIMANSIONI WHERE IDMANSIONE = ?"), { key }), S("Autista capo"));
    // Conferma ended the modification, so the form goes into it again before it deletes.
    ASSERT_TRUE(form.Modifica());
    // The answer is queued before the call because Cancella asks its question while it runs.
    responder.push(ResultYes);
    ASSERT_TRUE(form.Cancella());
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PIMANSIONI WHERE IDMANSIONE = ?"), { key }), S("0"));
}

// Saving and deleting are separate rights: with this set the row can be locked and deleted, but
// Conferma and Modifica stay disabled.
TEST_F(FrmTabelleInvTest, RightsToDeleteButNotToSave)
{
    // Inserted straight into the table, as a form with these rights has no enabled button to save
    // it.
    insert(S("PIMANSIONI"), { { S("IDMANSIONE"), 9801 }, { S("DESMANSIONE"), S("Custode") } });
    corvan::testing::ScriptedResponder responder;
    TFormTabInv form(list("TFormMansioni"), dm->Session(), dm->Proc());
    form.Setup(S("Mansioni"), S("ADMIN"), S("10010"));
    ASSERT_TRUE(form.Query()->locate(S("ID"), S("9801")));
    EXPECT_FALSE(form.BtnModifica->isEnabled());
    ASSERT_TRUE(form.Modifica()) << "a double click still enters MODIFICA";
    EXPECT_EQ(form.Mode(), table::ModeModifica);
    // The lock is taken although nothing can be saved, because deleting needs it too. It must
    // therefore be released when the form closes.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'PIMANSIONI' AND CHIAVE = '9801'")), S("1"));
    EXPECT_TRUE(form.BtnCancella->isEnabled());
    EXPECT_TRUE(form.BtnAnnulla->isEnabled());
    EXPECT_FALSE(form.BtnConferma->isEnabled());

    // The first answer refuses to give up the operation, so Esci returns false and the form stays
    // as it was.
    responder.push(ResultCancel);
    EXPECT_FALSE(form.Esci());
    ASSERT_EQ(responder.count(), 1);
    EXPECT_EQ(responder.last().text, S(" Annullare l'operazione in corso ?"));
    EXPECT_EQ(form.Mode(), table::ModeModifica) << "the lock and the mode stay";
    responder.push(ResultOk);
    EXPECT_TRUE(form.Esci());
    // Giving the operation up on closing releases the lock; left behind, it would keep other
    // sessions from the row.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'PIMANSIONI' AND CHIAVE = '9801'")), S("0"));
}

// The first part types lower case codes and reads them back from the edit and from the table. The
// second confirms a location that has just a house number and expects it refused with nothing
// lost.
TEST_F(FrmTabelleInvTest, MaskedCodesAndALocationWithoutStreetOrBuilding)
{
    corvan::testing::ScriptedResponder responder;
    // The text shown in the edit and the value stored are given apart, so a failure tells which of
    // the two went wrong.
    struct Case {
        const char* procedure;
        QList<std::pair<const char*, const char*>> typed; // column, text
        const char* shownColumn;
        const char* shown;
        const char* stored; // SQL of what was sent
        const char* expected;
    };
    // "ab12" must be shown and stored as AB12. In the second case the letter and the number are
    // two columns, joined in the SQL with a bar: "a" and "7" give A|7.
    const Case cases[] = {
        { "TFormZoneCens", { { "CODZONACENSUARIA", "ab12" }, { "DESZONACENSUARIA", "Centro" } }, "CODZONACENSUARIA", "AB12",
            "SELECT CODZONACENSUARIA FROM PIZONECENSUARIE", "AB12" },
        { "TFormCatCategorie", { { "CODCATGRUPPO", "a" }, { "NUMCATCATEGORIA", "7" }, { "DESCATCATEGORIA", "Abitazioni" } }, "CODCATGRUPPO", "A",
            "SELECT CODCATGRUPPO || '|' || NUMCATCATEGORIA FROM PICATCATEGORIE WHERE DESCATCATEGORIA = 'Abitazioni'", "A|7" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        TFormTabInv form(list(c.procedure), dm->Session(), dm->Proc());
        form.Setup(S("Tabella"), S("ADMIN"), S("11111"));
        form.Inserimento();
        for (const auto& [column, text] : c.typed) {
            controls::TCVEdit* e = edit(form, column);
            e->setFocus();
            e->setCursorPosition(0);
            e->insert(S(text));
        }
        // Read before Conferma, so the capitals come from the edit itself and not from the server.
        EXPECT_EQ(edit(form, c.shownColumn)->GetText(), S(c.shown));
        ASSERT_TRUE(form.Conferma()) << (responder.count() ? responder.last().text.toStdString() : std::string());
        EXPECT_EQ(value(S(c.stored)), S(c.expected));
    }

    // The refusal below must be the first message counted, so those of the cases above are cleared
    // away.
    responder.clear();
    TFormTabInv form(list("TFormLocalizzazioni"), dm->Session(), dm->Proc());
    form.Setup(S("Localizzazioni"), S("ADMIN"), S("11111"));
    // The table may already hold rows, so the count is compared with this one and not with zero.
    const QString before = value(S("SELECT COUNT(*) FROM PILOCALIZZAZ"));
    form.Inserimento();
    edit(form, "NUMCIVICO")->SetText(S("12"));
    EXPECT_FALSE(form.Conferma());
    ASSERT_GE(responder.count(), 1);
    EXPECT_TRUE(responder.last().text.contains(S("Dati obbligatori non inseriti o errati. Bisogna specificare almeno la Strada o l'Edificio.")))
        << responder.last().text.toStdString();
    // A refused confirmation changes neither the mode nor the text typed, so the user can add the
    // street or the building and confirm again.
    EXPECT_EQ(form.Mode(), table::ModeInserimento);
    EXPECT_EQ(edit(form, "NUMCIVICO")->GetText(), S("12"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PILOCALIZZAZ")), before);
    form.Abbandona();
}

// Two levels: a class joins the category shown above it, its code unique within that category; while
// a row is written only its level's tab stays; each level locks, writes and deletes its own rows.
TEST_F(FrmTabelleInvTest, CategoriesAndTheirClasses)
{
    corvan::testing::ScriptedResponder responder;
    TFormTabInv form(list("TFormBMCatClassi"), dm->Session(), dm->Proc());
    form.Setup(S("Classificazione"), S("ADMIN"), S("11111"));
    ASSERT_EQ(form.LevelCount(), 2);
    // Two categories with the same description: the code alone has to be unique.
    for (const char* code : { "41", "42" })
        ASSERT_TRUE(insertRow(form, { { "IDBMCATEGORIA", code }, { "DESBMCATEGORIA", "Arredi" } }))
            << (responder.count() ? responder.last().text.toStdString() : std::string());
    responder.clear();
    // A code already used is answered with the same text as a missing field, and the form stays in
    // insertion.
    EXPECT_FALSE(insertRow(form, { { "IDBMCATEGORIA", "41" }, { "DESBMCATEGORIA", "Doppia" } })) << "a category code already used";
    ASSERT_EQ(responder.count(), 1);
    EXPECT_TRUE(responder.last().text.startsWith(S("Campi obbligatori non inseriti o errati"))) << responder.last().text.toStdString();
    EXPECT_EQ(form.Mode(), table::ModeInserimento);
    // Ends the refused insertion; the form would otherwise still be writing when the classes are
    // tried below.
    form.Abbandona();

    struct Case {
        const char* category;
        const char* code;
        bool accepted;
    };
    // "arr" is stored as ARR, so ARR in the same category 41 is a duplicate and refused, while the
    // same code under 42 is accepted. That leaves two rows with the code ARR, counted after the
    // loop.
    const Case cases[] = { { "41", "arr", true }, { "41", "ARR", false }, { "42", "ARR", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category + std::string("/") + c.code);
        ASSERT_TRUE(form.SetLevel(0));
        // The category is located on the first level before going down to the second, because a
        // class joins whichever category is current above it.
        ASSERT_TRUE(form.LevelQuery(0)->locate(S("ID"), S(c.category)));
        ASSERT_TRUE(form.SetLevel(1));
        EXPECT_EQ(form.findChild<QLineEdit*>(S("MasterCode"))->text(), S(c.category)) << "the category above is shown";
        EXPECT_EQ(insertRow(form, { { "CODBMCLASSE", c.code }, { "DESBMCLASSE", "Sedie" } }), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(form.Mode(), table::ModeInserimento);
            EXPECT_EQ(edit(form, "CODBMCLASSE")->GetText(), S(c.code)) << "what was typed stays";
            // Needed before the next pass, since the level cannot be changed while a row is
            // written.
            form.Abbandona();
        }
    }
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PIBMCLASSI WHERE CODBMCLASSE = 'ARR' AND IDBMCATEGORIA IN (41, 42)")), S("2"));
    const QString key = value(S("SELECT IDBMCLASSE FROM PIBMCLASSI WHERE IDBMCATEGORIA = 42"));
    // The key shown for a class is made of the category's key, the sign § and the class's own key.
    // The row just added under 42 is the current one.
    EXPECT_EQ(form.Query()->findField(S("ID"))->asString(), S("42§") + key) << "the class listed under its category's key";

    ASSERT_TRUE(form.Modifica());
    // The lock goes by the class's own key, without the category's part that the grid's ID
    // carries.
    EXPECT_EQ(locks("PIBMCLASSI", key), 1);
    EXPECT_FALSE(form.Tabs()->isTabVisible(0)) << "the categories tab goes while a class is modified";
    // Hiding the tab is not enough: the level must also be refused when it is asked for in code.
    EXPECT_FALSE(form.SetLevel(0));
    const QString other = QString::number(body->openSession(S("ADMIN"), S("ALTRO")));
    // Another session asks for the same class with its current stamp, so the refusal is due to the
    // lock.
    const db::CallResult refused = call(S("PkInventTabBase"), S("fnPIBMClassiRLkDph"),
        { key, other, value(S("SELECT TMSLOCK FROM PIBMCLASSI WHERE IDBMCLASSE = ?"), { key }), S("?") });
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(S("ADMIN"))) << refused.errDiag.toStdString();
    edit(form, "DESBMCLASSE")->SetText(S("Sedie e poltrone"));
    ASSERT_TRUE(form.Conferma()) << (responder.count() ? responder.last().text.toStdString() : std::string());
    // The category is read together with the description, to show that changing a class leaves it
    // under 42.
    EXPECT_EQ(value(S("SELECT IDBMCATEGORIA || '/' || DESBMCLASSE FROM PIBMCLASSI WHERE IDBMCLASSE = ?"), { key }), S("42/Sedie e poltrone"));
    // Once the class is saved the categories tab comes back.
    EXPECT_TRUE(form.Tabs()->isTabVisible(0));
    ASSERT_TRUE(form.Modifica());
    responder.push(ResultYes);
    ASSERT_TRUE(form.Cancella());
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PIBMCLASSI WHERE IDBMCLASSE = ?"), { key }), S("0"));
}

// Rooms are numbered within the building shown above them and locked by building and number; a new
// room becomes the current one.
TEST_F(FrmTabelleInvTest, BuildingsAndTheirRooms)
{
    corvan::testing::ScriptedResponder responder;
    TFormTabInv form(list("TFormEdificiLoc"), dm->Session(), dm->Proc());
    form.Setup(S("Edifici"), S("ADMIN"), S("11111"));
    // Biblioteca is added last on purpose: it becomes the current row, and the rooms added next
    // belong to it.
    for (const char* name : { "Magazzino", "Biblioteca" })
        ASSERT_TRUE(insertRow(form, { { "DESEDIFICIO", name } })) << (responder.count() ? responder.last().text.toStdString() : std::string());
    const QString library = value(S("SELECT IDEDIFICIO FROM PIEDIFICI WHERE DESEDIFICIO = 'Biblioteca'"));
    EXPECT_EQ(form.Query()->findField(S("IDEDIFICIO"))->asString(), library) << "the new building is the current row";
    ASSERT_TRUE(form.SetLevel(1));
    // No number is typed. The rooms receive 1 and 2 in the order they are added, so Archivio is
    // number 2 of Biblioteca.
    for (const char* name : { "Sala lettura", "Archivio" })
        ASSERT_TRUE(insertRow(form, { { "DESLOCALE", name } })) << (responder.count() ? responder.last().text.toStdString() : std::string());
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PILOCALI WHERE IDEDIFICIO = ?"), { library }), S("2"));
    EXPECT_EQ(form.Query()->findField(S("NUMLOCALE"))->asString(), S("2")) << "the new room is the current row";

    // a room another session holds: the form stays searching and says so after the lock's diagnostic
    const QString other = QString::number(body->openSession(S("ADMIN"), S("ALTRO")));
    const QString number = form.Query()->findField(S("NUMLOCALE"))->asString();
    // The other session takes the lock first, by building and number, and gets 1. The form's own
    // attempt below must then fail.
    ASSERT_EQ(call(S("PkInventTabBase"), S("fnPILocaliRLkDph"),
                  { library, number, other, value(S("SELECT TMSLOCK FROM PILOCALI WHERE IDEDIFICIO = ? AND NUMLOCALE = ?"), { library, number }), S("?") })
                  .result,
        1);
    responder.clear();
    EXPECT_FALSE(form.Modifica());
    EXPECT_EQ(form.Mode(), table::ModeRicerca);
    // Two messages in this order: first the lock's diagnostic with the user who holds the room,
    // then the form's own text that no data was found.
    ASSERT_EQ(responder.count(), 2);
    EXPECT_TRUE(responder.boxes().first().text.contains(S("ADMIN"))) << responder.boxes().first().text.toStdString();
    EXPECT_EQ(responder.last().text, S("Nessun dato trovato"));
    // Released by the session that took it, with the same building and number.
    ASSERT_EQ(call(S("PkInventTabBase"), S("fnPILocaliRls"), { library, number, other }).result, 1);
    // The list is read again after the refusal, before the form tries the same room once more.
    form.Aggiorna();

    ASSERT_TRUE(form.Modifica());
    // Counted over the whole table and not by key: no other room may be locked, neither by this
    // form nor left over from the other session.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'PILOCALI'")), S("1"));
    edit(form, "DESLOCALE")->SetText(S("Archivio storico"));
    ASSERT_TRUE(form.Conferma());
    EXPECT_EQ(value(S("SELECT DESLOCALE FROM PILOCALI WHERE IDEDIFICIO = ? AND NUMLOCALE = 2"), { library }), S("Archivio storico"));
    // Conferma has released the room as well as saved it.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'PILOCALI'")), S("0"));

    ASSERT_TRUE(form.SetLevel(0));
    ASSERT_TRUE(form.LevelQuery(0)->locate(S("IDEDIFICIO"), value(S("SELECT IDEDIFICIO FROM PIEDIFICI WHERE DESEDIFICIO = 'Magazzino'")).toLongLong()));
    // Both rooms were added to Biblioteca, so with Magazzino current the second level has nothing
    // to list.
    EXPECT_TRUE(form.LevelQuery(1)->isEmpty()) << "the rooms follow the building";
    // The first level locks in its own table, PIEDIFICI, and closing with the question accepted
    // releases that lock.
    ASSERT_TRUE(form.Modifica());
    responder.push(ResultOk);
    EXPECT_TRUE(form.Esci());
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'PIEDIFICI'")), S("0"));
}

// The close question is asked by any way of closing while a row is written, once per closing.
TEST_F(FrmTabelleInvTest, ClosingWhileWritingAsksOnce)
{
    corvan::testing::ScriptedResponder responder;
    TFormTabInv form(list("TFormMansioni"), dm->Session(), dm->Proc());
    form.Setup(S("Mansioni"), S("ADMIN"), S("11111"));
    form.Inserimento();
    edit(form, "DESMANSIONE")->SetText(S("Bidello"));
    responder.push(ResultCancel);
    // reject() is the way a dialog closes by Escape. With the cancel answer the form stays in
    // insertion and the text typed is kept.
    form.reject();
    ASSERT_EQ(responder.count(), 1);
    EXPECT_EQ(responder.last().text, S(" Annullare l'operazione in corso ?"));
    EXPECT_EQ(form.Mode(), table::ModeInserimento);
    EXPECT_EQ(edit(form, "DESMANSIONE")->GetText(), S("Bidello"));
    responder.push(ResultOk);
    EXPECT_TRUE(form.Esci());
    // The total is two: one question for reject() and one for Esci. A third would mean that the
    // closing Esci starts had asked again.
    EXPECT_EQ(responder.count(), 2) << "the closing that Esci starts asks no second time";
    // The description typed and then given up must not have reached the table.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PIMANSIONI WHERE DESMANSIONE = 'Bidello'")), S("0"));
}

// A street names its toponym, hamlet and town by their keys: the grid reads their names, as they are
// now, and a street without hamlet or town shows them empty.
TEST_F(FrmTabelleInvTest, StreetsReadTheirNamesThroughTheirKeys)
{
    corvan::testing::ScriptedResponder responder;
    insert(S("PITOPONIMI"), { { S("IDTOPONIMO"), 9811 }, { S("DESTOPONIMO"), S("Via") } });
    insert(S("PIFRAZIONI"), { { S("IDFRAZIONE"), 9812 }, { S("DESFRAZIONE"), S("Centro") } });
    TFormTabInv form(list("TFormStrade"), dm->Session(), dm->Proc());
    form.Setup(S("Strade"), S("ADMIN"), S("11111"));
    form.Inserimento();
    // The combo takes the key of the toponym, not its name; the name is expected in the grid
    // through that key.
    combo(form, "IDTOPONIMO")->SetLookupValue(S("9811"));
    edit(form, "DESSTRADA")->SetText(S("Roma"));
    ASSERT_TRUE(form.Conferma()) << (responder.count() ? responder.last().text.toStdString() : std::string());
    const QString street = value(S("SELECT IDSTRADA FROM PISTRADE WHERE DESSTRADA = 'Roma' AND IDTOPONIMO = 9811"));
    ASSERT_TRUE(form.Query()->locate(S("ID"), street.toLongLong()));
    EXPECT_EQ(shown(form, "DESTOPONIMO"), S("Via"));
    // A street without hamlet or town must still be listed, with those names empty and not with
    // the row left out.
    EXPECT_EQ(shown(form, "DESFRAZIONE"), QString());
    EXPECT_EQ(shown(form, "DESCITTA"), QString());

    // Changed behind the form's back, directly in the toponyms' table. If the street kept a copy
    // of the name, "Via" would still be shown below.
    exec(S("UPDATE PITOPONIMI SET DESTOPONIMO = 'Viale' WHERE IDTOPONIMO = 9811"), {});
    ASSERT_TRUE(form.Modifica());
    combo(form, "IDFRAZIONE")->SetLookupValue(S("9812"));
    ASSERT_TRUE(form.Conferma());
    // Located again, since the rows have been read anew after the save and the current one has to
    // be the street.
    ASSERT_TRUE(form.Query()->locate(S("ID"), street.toLongLong()));
    EXPECT_EQ(shown(form, "DESTOPONIMO"), S("Viale")) << "the toponym as it is now";
    EXPECT_EQ(shown(form, "DESFRAZIONE"), S("Centro"));
}

// Streets are listed by toponym, name, hamlet and town, also after a toponym gets a new name or a
// street another toponym through their writes; the town look-up reads the town of the row shown and
// offers every town once a street is written.
TEST_F(FrmTabelleInvTest, StreetsInTheirOrderAndTheTownsReadWhenNeeded)
{
    corvan::testing::ScriptedResponder responder;
    const QString bis = S("PkInventTabBaseBis");
    // Adds a row through the server's own insert function, not by SQL, and gives back its key,
    // which is the last of the values returned. values is a copy, so the session and the place for
    // the key can be appended to it.
    auto added = [&](const char* package, const char* entity, QStringList values) {
        const db::CallResult r = call(S(package), S("fn%1Ins").arg(S(entity)), values << body->sessionText() << S("?"));
        EXPECT_EQ(r.result, 1) << entity << ": " << r.errDiag.toStdString();
        return r.values.value(r.values.size() - 1);
    };
    // Takes the lock that the update after it works under, in the same session. The stamp is read
    // immediately before, so that it is the row's current one.
    auto locked = [&](const char* entity, const char* table, const char* key, const QString& id) {
        const QString stamp = value(S("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(S(table), S(key)), { id.toLongLong() });
        EXPECT_EQ(call(bis, S("fn%1RLkDph").arg(S(entity)), { id, body->sessionText(), stamp, S("?") }).result, 1) << entity;
    };
    const QString via = added("PkInventTabBaseBis", "PIToponimi", { S("Via") });
    const QString piazza = added("PkInventTabBaseBis", "PIToponimi", { S("Piazza‡Platz") });
    const QString high = added("PkInventTabBase", "PIFrazioni", { S("Alto") });
    const QString low = added("PkInventTabBase", "PIFrazioni", { S("Basso") });
    // The lowest and the highest key serve as two different towns, read in one query and split at
    // the comma. With a single town in the table they would be equal, and the check below stops
    // the test.
    const QStringList towns = value(S("SELECT MIN(IDRCITTA) || ',' || MAX(IDRCITTA) FROM CPCITTA")).split(QLatin1Char(','));
    ASSERT_EQ(towns.size(), 2);
    ASSERT_NE(towns[0], towns[1]) << "the body holds towns";
    // the streets of this case, among those the body may already hold
    QStringList own { added("PkInventTabBaseBis", "PIStrade", { via, S("Roma"), low, towns[0] }),
        added("PkInventTabBaseBis", "PIStrade", { via, S("Roma"), high, towns[1] }),
        added("PkInventTabBaseBis", "PIStrade", { piazza, S("Dante"), QString(), QString() }) };
    // Kept apart from the others because this street is given another toponym later on.
    const QString garibaldi = added("PkInventTabBaseBis", "PIStrade", { via, S("Garibaldi"), QString(), QString() });
    own << garibaldi;

    TFormTabInv form(list("TFormStrade"), dm->Session(), dm->Proc());
    form.Setup(S("Strade"), S("ADMIN"), S("11111"));
    // Reads the grid's rows afresh and writes them in the order they come, leaving out streets
    // that are not this test's. Each one is toponym, name and hamlet with a space between, so a
    // street without a hamlet ends in a space, as in "Via Garibaldi ".
    auto order = [&] {
        form.Query()->refresh();
        QStringList names;
        form.Query()->first();
        for (; !form.Query()->eof(); form.Query()->next())
            if (const QString t = shown(form, "DESTOPONIMO"); !t.isEmpty() && own.contains(form.Query()->fieldByName(S("ID"))->asString()))
                names << t + S(" ") + shown(form, "DESSTRADA") + S(" ") + shown(form, "DESFRAZIONE");
        return names.join(S(", "));
    };
    // The streets were added as Roma Basso, Roma Alto, Dante, Garibaldi, so this order cannot be
    // that of their insertion. The two named Roma are told apart by their hamlets, Alto before
    // Basso.
    EXPECT_EQ(order(), S("Piazza Dante , Via Garibaldi , Via Roma Alto, Via Roma Basso"));
    locked("PIToponimi", "PITOPONIMI", "IDTOPONIMO", piazza);
    ASSERT_EQ(call(bis, S("fnPIToponimiUpd"), { piazza, S("Viale‡Allee"), body->sessionText() }).result, 1);
    // With Piazza renamed Viale, which sorts after Via, the street Dante goes from first to last
    // although its own row was not touched.
    EXPECT_EQ(order(), S("Via Garibaldi , Via Roma Alto, Via Roma Basso, Viale Dante "));
    locked("PIStrade", "PISTRADE", "IDSTRADA", garibaldi);
    // Garibaldi now takes the toponym that has become Viale, so it leaves the streets of Via and
    // follows Dante under the same toponym.
    ASSERT_EQ(call(bis, S("fnPIStradeUpd"), { garibaldi, piazza, S("Garibaldi"), QString(), QString(), body->sessionText() }).result, 1);
    EXPECT_EQ(order(), S("Via Roma Alto, Via Roma Basso, Viale Dante , Viale Garibaldi "));

    // while browsing the town combo shows the town of each row; written, it offers them all
    controls::TCVDBLookupCombo* town = combo(form, "IDRCITTA");
    // Moves between two rows with different towns, so the combo has to follow the row and cannot
    // keep the first town it read.
    for (const QString& t : towns) {
        ASSERT_TRUE(form.Query()->locate(S("IDRCITTA"), t.toLongLong()));
        EXPECT_FALSE(shown(form, "DESCITTA").isEmpty());
        EXPECT_EQ(town->currentText(), shown(form, "DESCITTA"));
    }
    // Two towns have been shown by now, so up to two entries are allowed.
    EXPECT_LT(town->count(), 3) << "the whole list is not read to show one town";
    // A new row may take any town, so the combo must now hold as many entries as the towns' table
    // has rows.
    form.Inserimento();
    EXPECT_EQ(town->count(), value(S("SELECT COUNT(*) FROM CPCITTA")).toInt());
    form.Abbandona();
    ASSERT_TRUE(form.Query()->locate(S("IDRCITTA"), towns[1].toLongLong()));
    EXPECT_EQ(town->LookupValue(), towns[1]);
    // The value must also be found among the entries: a key held without an entry would leave the
    // index at -1 and show no name.
    EXPECT_GE(town->currentIndex(), 0);
}

// The look-up over the streets, opened on a street with toponym, hamlet and town, finds that street
// by the values shown (the toponym's, hamlet's and town's keys are also the joined tables' keys), and
// a clerk finds it again by each of the names the grid shows.
TEST_F(FrmTabelleInvTest, TheLookUpFindsAStreetByItsNames)
{
    corvan::testing::ScriptedResponder responder;
    // Removes the driver when the test ends, however it ends, since it refers to variables of this
    // test.
    struct Restore {
        ~Restore() { table::SetLookUpDriver({}); }
    } restore;
    insert(S("PITOPONIMI"), { { S("IDTOPONIMO"), 9831 }, { S("DESTOPONIMO"), S("Vicolo") } });
    insert(S("PIFRAZIONI"), { { S("IDFRAZIONE"), 9832 }, { S("DESFRAZIONE"), S("Borgo") } });
    const QString town = value(S("SELECT MIN(IDRCITTA) FROM CPCITTA"));
    ASSERT_FALSE(town.isEmpty()) << "the body holds towns";
    const QString townName = value(S("SELECT DESCITTA FROM CPCITTA WHERE IDRCITTA = ?"), { town.toLongLong() });
    TFormTabInv form(list("TFormStrade"), dm->Session(), dm->Proc());
    form.Setup(S("Strade"), S("ADMIN"), S("11111"));
    form.Inserimento();
    combo(form, "IDTOPONIMO")->SetLookupValue(S("9831"));
    edit(form, "DESSTRADA")->SetText(S("Stretto"));
    combo(form, "IDFRAZIONE")->SetLookupValue(S("9832"));
    combo(form, "IDRCITTA")->SetLookupValue(town);
    ASSERT_TRUE(form.Conferma()) << (responder.count() ? responder.last().text.toStdString() : std::string());
    const QString street = value(S("SELECT IDSTRADA FROM PISTRADE WHERE DESSTRADA = 'Stretto'"));
    ASSERT_TRUE(form.Query()->locate(S("ID"), street.toLongLong()));
    // The look-up starts from the values of the row shown, so the street must be loaded before
    // Trova is called.
    form.LoadRecord();

    // Walks the whole set and leaves it past its last row, so whoever needs a current row
    // afterwards has to locate it.
    auto ids = [](TDataSet* rows) {
        QStringList found;
        for (rows->first(); !rows->eof(); rows->next())
            found << rows->fieldByName(S("ID"))->asString();
        return found;
    };
    // The captions are those a clerk picks in the look-up, and the values the names shown, not
    // keys. The town's name is read from the table because it depends on the data there.
    const struct {
        const char* caption;
        QString value;
    } searches[] = { { "Toponimo", S("Vicolo") }, { "Descrizione", S("Stretto") }, { "Frazione", S("Borgo") }, { "Città", townName } };
    int opened = 0;
    table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
        ++opened;
        EXPECT_EQ(responder.count(), 0) << "the street's own values: " << (responder.count() ? responder.last().text.toStdString() : std::string());
        // Opened with all the street's own values, the look-up must find that street and no other.
        EXPECT_EQ(ids(lookUp.DataSet()), QStringList { street }) << "the street shown, by its values";
        for (const auto& s : searches) {
            SCOPED_TRACE(s.caption);
            // Each name is searched alone: a new search is begun, so the condition of the pass
            // before does not narrow this one.
            lookUp.NewSearch();
            lookUp.ChooseField(S(s.caption));
            lookUp.SetSearchValue(s.value);
            EXPECT_TRUE(lookUp.ExecuteSearch());
            // Contained, not equal: other streets may well have the same town or hamlet.
            EXPECT_TRUE(ids(lookUp.DataSet()).contains(street));
        }
        EXPECT_EQ(responder.count(), 0) << (responder.count() ? responder.last().text.toStdString() : std::string());
        // Puts the set back on the street after the walks above and accepts, so Trova has a row to
        // take over. If the street is not there, the look-up is rejected and Trova's check fails.
        return lookUp.DataSet()->locate(S("ID"), street.toLongLong()) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    EXPECT_TRUE(form.Trova());
    EXPECT_EQ(opened, 1);
    // The form itself has moved to the row accepted in the look-up.
    EXPECT_EQ(form.Query()->fieldByName(S("ID"))->asString(), street);
}

// A fixed characteristic keeps its description and cannot be deleted, but its unit and kind change;
// a modifiable one is edited whole; a new one starts as a whole number.
TEST_F(FrmTabelleInvTest, FixedAndModifiableCharacteristics)
{
    corvan::testing::ScriptedResponder responder;
    // Two rows alike except for the flag, N for the fixed one and S for the modifiable one, so any
    // difference below comes from the flag.
    for (auto [key, flag] : { std::pair { 9821, "N" }, { 9822, "S" } })
        insert(S("PICARATTTECN"), { { S("IDCARATTTECN"), key }, { S("DESCARATTTECN"), S("Larghezza") }, { S("TIPOMISURA"), S("D") }, { S("FLMODIFICA"), S(flag) } });
    TFormTabInv form(list("TFormCarattTecn"), dm->Session(), dm->Proc());
    form.Setup(S("Caratteristiche"), S("ADMIN"), S("11111"));
    struct Case {
        int key;
        bool modifiable;
    };
    for (const Case c : { Case { 9821, false }, Case { 9822, true } }) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(form.Query()->locate(S("ID"), c.key));
        ASSERT_TRUE(form.Modifica());
        EXPECT_EQ(form.IsModificabile(), c.modifiable);
        // The description and the delete button go by the flag, while the unit stays open in both
        // cases and is then saved for both.
        EXPECT_EQ(edit(form, "DESCARATTTECN")->isEnabled(), c.modifiable);
        EXPECT_EQ(form.BtnCancella->isEnabled(), c.modifiable);
        EXPECT_TRUE(edit(form, "DESUNITAMISURA")->isEnabled());
        edit(form, "DESUNITAMISURA")->SetText(S("cm"));
        ASSERT_TRUE(form.Conferma()) << (responder.count() ? responder.last().text.toStdString() : std::string());
        EXPECT_EQ(value(S("SELECT DESUNITAMISURA FROM PICARATTTECN WHERE IDCARATTTECN = ?"), { c.key }), S("cm"));
    }
    ASSERT_TRUE(form.Query()->locate(S("ID"), 9821));
    ASSERT_TRUE(form.Modifica());
    // Called directly, past the disabled button: the refusal must come from Cancella itself.
    EXPECT_FALSE(form.Cancella()) << "the fixed one stays";
    // The refused deletion leaves the row being modified; this ends it before a new row is begun.
    form.Abbandona();

    ASSERT_TRUE(insertRow(form, { { "DESCARATTTECN", "Altezza" } })) << (responder.count() ? responder.last().text.toStdString() : std::string());
    EXPECT_EQ(value(S("SELECT TIPOMISURA || FLMODIFICA FROM PICARATTTECN WHERE DESCARATTTECN = 'Altezza'")), S("IS"));

    // the grid paints the modifiable ones light red, the fixed one as any row
    const QColor red(0xFF, 0x80, 0x80);
    const TDataSet* rows = form.Query();
    const int id = rows->findField(S("ID"))->index();
    // Paints the first cell of each row into a small white image and looks at the colour. Rows
    // already in the table count too: the fixed characteristic inserted here is the one row
    // expected not to be red.
    for (int r = 0; r < form.DBGrid->model()->rowCount(); ++r) {
        const int key = rows->valueAt(r, id).toInt();
        QImage cell(60, 20, QImage::Format_RGB32);
        cell.fill(Qt::white);
        QPainter painter(&cell);
        QStyleOptionViewItem option;
        option.rect = cell.rect();
        // Enabled but not selected, so that the colour of a selection does not cover that of the
        // row.
        option.state = QStyle::State_Enabled;
        form.DBGrid->itemDelegate()->paint(&painter, option, form.DBGrid->model()->index(r, 0));
        // The painter has to be finished before the image under it is read.
        painter.end();
        // The point is close to the top right corner, where the cell's text is unlikely to reach.
        EXPECT_EQ(cell.pixelColor(58, 1) == red, key != 9821) << key;
    }
}

// The buildings' print button shows the wait frame until the print form is shown or says there is
// nothing to print; none stays behind either way.
TEST_F(FrmTabelleInvTest, ThePrintButtonWaitsForItsPrint)
{
    // each box shown, and whether the wait frame was up meanwhile
    struct Watching : IMsgResponder {
        // Puts itself in place as the object is built and keeps the responder it replaces, which
        // the destructor sets back.
        IMsgResponder* previous = SetMsgResponder(this);
        ~Watching() override { SetMsgResponder(previous); }
        QStringList texts;
        QList<bool> waiting;
        int answer(const MsgRequest& request) override
        {
            texts << request.text;
            // Noted while the box is being answered, since that is the moment the frame must still
            // be up; after the click it is gone.
            waiting << (forms::CurrentWaitFrame() != nullptr);
            return DefaultResultForButtons(request.buttons);
        }
    } responder;
    // Locations before rooms and rooms before buildings, so no row is left naming one already
    // deleted. With no building there is nothing to print.
    for (const char* table : { "PILOCALIZZAZ", "PILOCALI", "PIEDIFICI" })
        exec(S("DELETE FROM %1").arg(S(table)), {});
    TFormTabInv form(list("TFormEdificiLoc"), dm->Session(), dm->Proc());
    form.Setup(S("Edifici"), S("ADMIN"), S("11111"));
    ASSERT_TRUE(form.btnStampa->isEnabled());
    form.btnStampa->click();
    EXPECT_EQ(responder.texts, QStringList { S("Dati non trovati") });
    // One box, shown with the wait frame still up.
    EXPECT_EQ(responder.waiting, QList<bool> { true });
    EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);

    // One building is enough for the second click to reach the print form and not the message.
    insert(S("PIEDIFICI"), { { S("IDEDIFICIO"), 9841 }, { S("DESEDIFICIO"), S("Municipio") } });
    // Empty until the driver runs, so a print form that was not shown is told apart from one shown
    // without the wait frame.
    std::optional<bool> waitingWhenShown;
    // The assignment comes first and the 0 after the comma is what the driver returns. The frame
    // must already be gone when the print form appears.
    const auto previous = print::TPrintForm::SetDriver([&](print::TPrintForm&) { return waitingWhenShown = forms::CurrentWaitFrame() != nullptr, 0; });
    form.btnStampa->click();
    print::TPrintForm::SetDriver(previous);
    EXPECT_EQ(waitingWhenShown, std::optional<bool>(false));
    EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
    // Asked relative to the form, because the form itself is not shown in this test and
    // isVisible() would be false in any case.
    EXPECT_TRUE(form.DBGrid->isVisibleTo(&form));
}

// The rooms offered are the chosen building's; a new building empties the room chosen.
TEST_F(FrmTabelleInvTest, ANewBuildingClearsTheRoom)
{
    corvan::testing::ScriptedResponder responder;
    // Building 9831 gets three rooms and 9832 one, so the number of entries tells whose rooms the
    // combo offers.
    for (int building : { 9831, 9832 }) {
        insert(S("PIEDIFICI"), { { S("IDEDIFICIO"), building }, { S("DESEDIFICIO"), S("Edificio %1").arg(building) } });
        for (int room = 1; room <= (building == 9831 ? 3 : 1); ++room)
            insert(S("PILOCALI"), { { S("IDEDIFICIO"), building }, { S("NUMLOCALE"), room }, { S("DESLOCALE"), S("Stanza %1").arg(room) } });
    }
    TFormTabInv form(list("TFormLocalizzazioni"), dm->Session(), dm->Proc());
    form.Setup(S("Localizzazioni"), S("ADMIN"), S("11111"));
    form.Inserimento();
    controls::TCVDBLookupCombo* rooms = combo(form, "NUMLOCALE");
    combo(form, "IDEDIFICIO")->SetLookupValue(S("9831"));
    EXPECT_EQ(rooms->count(), 3);
    // Room 3 exists in the first building and not in the second, so keeping it would name a room
    // that is not there.
    rooms->SetLookupValue(S("3"));
    combo(form, "IDEDIFICIO")->SetLookupValue(S("9832"));
    EXPECT_EQ(rooms->LookupValue(), QString()) << "the room of the other building goes";
    EXPECT_EQ(rooms->count(), 1);
    rooms->SetLookupValue(S("1"));
    // No street is given: the building alone is enough for the location to be accepted.
    ASSERT_TRUE(form.Conferma()) << (responder.count() ? responder.last().text.toStdString() : std::string());
    const QString saved = value(S("SELECT MAX(IDLOCALIZZAZ) FROM PILOCALIZZAZ WHERE IDEDIFICIO = 9832 AND NUMLOCALE = 1"));
    ASSERT_FALSE(saved.isEmpty());

    ASSERT_TRUE(form.Query()->locate(S("ID"), saved.toLongLong()));
    ASSERT_TRUE(form.Modifica());
    // Loading a row also sets its building, and that must not empty the room as a choice by the
    // user does.
    EXPECT_EQ(rooms->LookupValue(), S("1")) << "a row shown keeps its room";
    form.Abbandona();
}

// An official saves the assignment of the manager chosen within the centre chosen; a centre alone
// saves none; a new centre empties the manager.
TEST_F(FrmTabelleInvTest, OfficialsTakeTheAssignmentOfCentreAndManager)
{
    corvan::testing::ScriptedResponder responder;
    insert(S("CFANAGRCREDDEB"), { { S("IDCREDDEB"), 9841 }, { S("FLCREDDEB"), S("D") }, { S("FLTIPOSOGG"), S("F") }, { S("RAGSOC"), S("Rossi Anna") },
                                    { S("INDATTIVO"), S("S") }, { S("FLFUNZIONARIO"), S("S") } });
    for (const char* code : { "9851", "9852" })
        insert(S("CFRESPONSABILI"), { { S("CODRESP"), S(code) }, { S("DESRESP"), S("Responsabile %1").arg(S(code)) } });
    for (int centre : { 9861, 9862 })
        insert(S("CFDESCENTRIRESP"), { { S("NUMCDR"), centre }, { S("DESCDR"), S("Centro %1").arg(centre) } });
    // Manager 9851 is assigned to both centres, by 9871 and 9872, and 9852 to centre 9862 by 9873.
    // The manager's code would not tell the centre, so what is chosen and saved is the key of the
    // assignment.
    for (auto [code, centre, manager] : { std::tuple { 9871, 9861, "9851" }, { 9872, 9862, "9851" }, { 9873, 9862, "9852" } })
        insert(S("CFCENTRIRESPONSABILITA"), { { S("CODCDR"), code }, { S("NUMCDR"), centre }, { S("CODRESP"), S(manager) }, { S("FLDIRIGENTE"), S("S") } });
    TFormTabInv form(list("TFormFunzionari"), dm->Session(), dm->Proc());
    form.Setup(S("Funzionari"), S("ADMIN"), S("11111"));
    struct Case {
        const char* centre;
        const char* assignment; // the manager's, within the centre
        const char* saved;
    };
    // Centre 9862 has two assignments and 9873 is chosen; centre 9861 has one and it is left
    // unchosen, which must save no assignment and not take the single one by itself.
    const Case cases[] = { { "9862", "9873", "9873" }, { "9861", nullptr, "" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre);
        form.Inserimento();
        combo(form, "IDCREDDEB")->SetLookupValue(S("9841"));
        // The centre goes first, because it decides which managers the next combo offers.
        combo(form, "NUMCDR")->SetLookupValue(S(c.centre));
        EXPECT_EQ(combo(form, "CODCDR")->count(), S(c.centre) == S("9862") ? 2 : 1) << "the managers of the centre";
        if (c.assignment)
            combo(form, "CODCDR")->SetLookupValue(S(c.assignment));
        ASSERT_TRUE(form.Conferma()) << (responder.count() ? responder.last().text.toStdString() : std::string());
        // Reads the newest official of this person, as each pass adds one. A missing assignment
        // comes back as an empty text and not as null, to be compared with the "" expected.
        EXPECT_EQ(value(S("SELECT COALESCE(CAST(MAX(CODCDR) AS VARCHAR(20)), '') FROM PIFUNZIONARI WHERE IDFUNZIONARIO = "
                          "(SELECT MAX(IDFUNZIONARIO) FROM PIFUNZIONARI WHERE IDCREDDEB = 9841)")),
            S(c.saved));
    }
    ASSERT_TRUE(form.Query()->locate(S("CODCDR"), 9873));
    ASSERT_TRUE(form.Modifica());
    // The centre follows from the assignment saved: 9873 belongs to 9862.
    EXPECT_EQ(combo(form, "NUMCDR")->LookupValue(), S("9862")) << "the centre shown before its manager";
    EXPECT_EQ(combo(form, "CODCDR")->LookupValue(), S("9873"));
    combo(form, "NUMCDR")->SetLookupValue(S("9861"));
    EXPECT_EQ(combo(form, "CODCDR")->LookupValue(), QString()) << "a new centre voids the manager";
    form.Abbandona();
}

// The economic links offer the ledgers of the property side only; a link whose account left the
// chart is not listed although its row stays.
TEST_F(FrmTabelleInvTest, EconomicLinksOnThePropertySide)
{
    corvan::testing::ScriptedResponder responder;
    // Two ledgers that differ in TIPO, P and E: the first must be offered and the second not.
    insert(S("CFMASTRICONTABECONOMICA"), { { S("MASTRO"), S("ZP9") }, { S("TIPO"), S("P") }, { S("NATURA"), S("A") }, { S("DESMASTRO"), S("Attivo") } });
    insert(S("CFMASTRICONTABECONOMICA"), { { S("MASTRO"), S("ZE9") }, { S("TIPO"), S("E") }, { S("NATURA"), S("C") }, { S("DESMASTRO"), S("Costi") } });
    insert(S("CFCONTICONTABECONOMICA"), { { S("MASTRO"), S("ZP9") }, { S("CONTO"), S("7") }, { S("DESCONTO"), S("Mobili") } });
    // Points to account 8, while the ledger has just account 7: this is the link whose account is
    // missing from the chart.
    insert(S("PIBMCOLLCONTEC"), { { S("IDBMCOLLCONTEC"), 9901 }, { S("MASTRO"), S("ZP9") }, { S("CONTO"), S("8") } });
    TFormTabInv form(list("TFormCollContEc"), dm->Session(), dm->Proc());
    form.Setup(S("Collegamenti"), S("ADMIN"), S("11111"));
    controls::TCVDBLookupCombo* ledgers = combo(form, "MASTRO");
    // All the entries are joined, because an entry may show more than the description looked for.
    QStringList offered;
    for (int i = 0; i < ledgers->count(); ++i)
        offered << ledgers->itemText(i);
    EXPECT_TRUE(offered.join(S("|")).contains(S("Attivo"))) << offered.join(S("|")).toStdString();
    EXPECT_FALSE(offered.join(S("|")).contains(S("Costi")));
    EXPECT_FALSE(form.Query()->locate(S("ID"), 9901)) << "its account is not in the chart";

    form.Inserimento();
    ledgers->SetLookupValue(S("ZP9"));
    // Account 7 exists in the ledger chosen, so the link can be listed with the account's name
    // after the save.
    edit(form, "CONTO")->SetText(S("7"));
    ASSERT_TRUE(form.Conferma()) << (responder.count() ? responder.last().text.toStdString() : std::string());
    const QString key = value(S("SELECT MAX(IDBMCOLLCONTEC) FROM PIBMCOLLCONTEC WHERE MASTRO = 'ZP9' AND CONTO = '7'"));
    ASSERT_TRUE(form.Query()->locate(S("ID"), key.toLongLong()));
    EXPECT_EQ(shown(form, "DESCONTO"), S("Mobili"));
}

} // namespace

// A nature of goods is kept on its side; deleting the last one leaves the form entering a new one.
TEST_F(FrmTabelleInvTest, NaturesOfGoodsKeepTheirSideAndTheLastDeletedLeavesANewOne)
{
    corvan::testing::ScriptedResponder responder;
    // The table is emptied so that the one nature added below is also the last one when it is
    // deleted.
    exec(S("DELETE FROM PINATBENE"), {});
    TFormTabInv form(list("TFormNaturaBene"), dm->Session(), dm->Proc());
    form.Setup(S("Natura Beni"), S("ADMIN"), S("11111"));
    auto* side = qobject_cast<controls::TCVRadioGroup*>(form.FieldControl(S("FLDEBCRED")));
    ASSERT_TRUE(side);
    form.Inserimento();
    EXPECT_EQ(side->GetValue(), S("D")) << "a new nature starts on the debts";
    // Refused because the description is still empty; the side has its starting value already.
    EXPECT_FALSE(form.Conferma()) << "a description is mandatory";
    EXPECT_EQ(form.Mode(), table::ModeInserimento);
    // The second item stands for the credits and is stored as C, so the value saved below cannot
    // be the starting D.
    side->SetItemIndex(1);
    edit(form, "DESTIPOBENE")->SetText(S("Crediti tributari"));
    ASSERT_TRUE(form.Conferma()) << (responder.count() ? responder.last().text.toStdString() : std::string());
    EXPECT_EQ(value(S("SELECT FLDEBCRED FROM PINATBENE WHERE DESTIPOBENE = 'Crediti tributari'")), S("C"));
    EXPECT_EQ(form.Query()->fieldByName(S("FLDEBCRED"))->asString(), S("C"));

    ASSERT_TRUE(form.Modifica());
    responder.push(ResultYes);
    ASSERT_TRUE(form.Cancella());
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PINATBENE")), S("0"));
    // With no row left to show, the form goes straight from the deletion into a new insertion and
    // not back to searching.
    EXPECT_EQ(form.Mode(), table::ModeInserimento);
}
