/*
 * Drives a small but complete table form through searching, inserting, modifying and deleting,
 * against a schema declared here and its stored functions. The tests call the form's methods as
 * its buttons would, then compare its mode and controls with the rows and locks in the database.
 * Message boxes take their answers from a scripted responder, and the look-up dialog is played by
 * a driver. The later tests need no database: they cover the mandatory check, the rights texts,
 * the status bar and the captions of controls.
 */
#include "core/table/FormTable.h"

#include "TableTestSupport.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/StoredCall.h"
#include "core/table/FrmLookUp.h"
#include "core/table/RightsPanel.h"
#include "database/engine/Database.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace corvan;
using namespace corvan::table;
using namespace corvan::table::testsupport;
using controls::TCVEdit;

namespace {

// Runs once per process although each fixture asks for it: std::exchange returns the old flag,
// false on the first call and true afterwards, so the module is not declared twice.
void DeclareTestEntity()
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    using namespace corvan::db;
    Module& m = DeclareModule(QStringLiteral("tabletest"), 1);
    // CODISTATNAZ takes three characters; the refused writes below rely on "12345" and "99999"
    // being too long for it.
    m.table(QStringLiteral("TSTNAZIONE"))
        .integer(QStringLiteral("IDRNAZIONE"), Required)
        .text(QStringLiteral("DESNAZIONE"), 60, Required)
        .text(QStringLiteral("CODISTATNAZ"), 3)
        .flag(QStringLiteral("INDATTIVO"))
        .primaryKey({QStringLiteral("IDRNAZIONE")})
        .lockStamp();
    // The key is generated, which is why the form binds no control to IDRNAZIONE and insertRow
    // passes no ID.
    m.entity(QStringLiteral("PkTest"), QStringLiteral("TstNazione"), QStringLiteral("TSTNAZIONE")).generatedKey();
}

// A small real table form: the nations of the test schema.
class TFormTstNazioni : public TFormTable {
public:
    // Sets up the controls, the query and the field bindings before opening the query at the end.
    // The query and the controls have parents within the form, so Qt destroys them with it.
    TFormTstNazioni(TCVOraSession* session, TCVStoredProc* proc)
    {
        setObjectName(QStringLiteral("FormNazioni"));
        auto* lay = new QVBoxLayout(EditPanel);
        EdtDesNazione = new TCVEdit(EditPanel);
        EdtDesNazione->setObjectName(QStringLiteral("EdtDesNazione"));
        EdtDesNazione->SetMandatory(true);
        EdtCodIstat = new TCVEdit(EditPanel);
        EdtCodIstat->setObjectName(QStringLiteral("EdtCodIstat"));
        ChkAttivo = new QCheckBox(QStringLiteral("Attivo"), EditPanel);
        ChkAttivo->setObjectName(QStringLiteral("ChkAttivo"));
        auto* caption = new QLabel(QStringLiteral("&Descrizione :"), EditPanel);
        // The buddy link ties this label to the edit; "&Descrizione :" turns up as "Descrizione"
        // in the mandatory message.
        caption->setBuddy(EdtDesNazione);
        lay->addWidget(caption);
        lay->addWidget(EdtDesNazione);
        lay->addWidget(EdtCodIstat);
        lay->addWidget(ChkAttivo);
        Query = new TCVOraQuery(session, QStringLiteral("SELECT IDRNAZIONE AS ID, IDRNAZIONE, DESNAZIONE, CODISTATNAZ, "
                                                        "INDATTIVO, TMSLOCK FROM TSTNAZIONE ORDER BY IDRNAZIONE"),
            this);
        Query->setColumnType(QStringLiteral("ID"), FieldType::Integer);
        Query->setColumnType(QStringLiteral("IDRNAZIONE"), FieldType::Integer);
        Query->setKeyFields(QStringLiteral("IDRNAZIONE"));
        SetMainDataSet(Query);
        SetEntity(QStringLiteral("PkTest"), QStringLiteral("TstNazione"));
        AddField(EdtDesNazione, QStringLiteral("DESNAZIONE"));
        AddField(EdtCodIstat, QStringLiteral("CODISTATNAZ"));
        AddField(ChkAttivo, QStringLiteral("INDATTIVO"), FieldIns | FieldUpd);
        SetStoredProc(proc);
        Query->open();
    }
    TCVEdit* EdtDesNazione;
    TCVEdit* EdtCodIstat;
    QCheckBox* ChkAttivo;
    TCVOraQuery* Query;
};

// Gives each test its own database and a session for user 1. Forms keep pointers to session and
// proc, so they must be gone before the fixture is; the tests hold them in locals for that reason.
class FormTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = tdb.connection();
        code1 = QString::number(db::BeginSession(db, 1, QStringLiteral("ROSSI"), QStringLiteral("PC1")));
        session.setConnectionName(db.connectionName());
        session.setConnected(true);
        proc = TCVStoredProc(db.connectionName(), tdb.schemaUser());
        SetSessionCode(code1);
    }
    void TearDown() override
    {
        // The session code and the look-up driver are global, and a driver may refer to locals of
        // the finished test.
        SetSessionCode(QString());
        SetLookUpDriver({});
    }

    // The rights are a string of digits, one for each right; "11111" grants all five.
    std::unique_ptr<TFormTstNazioni> form(const QString& rights = QStringLiteral("11111"))
    {
        auto f = std::make_unique<TFormTstNazioni>(&session, &proc);
        f->Setup(QStringLiteral("Nazioni"), QStringLiteral("ROSSI"), rights);
        return f;
    }
    int rows() { return Count(db, QStringLiteral("SELECT COUNT(*) FROM TSTNAZIONE")); }
    int locks() { return Count(db, QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'TSTNAZIONE'")); }
    // Inserts one row as a user would. It returns void because ASSERT_TRUE needs that, and a
    // failure leaves only this helper, not the calling test.
    void insertRow(TFormTstNazioni& f, const QString& des, const QString& cod)
    {
        f.Inserimento();
        f.EdtDesNazione->SetText(des);
        f.EdtCodIstat->SetText(cod);
        ASSERT_TRUE(f.Conferma());
    }

    // Static because tdb calls it in its initialiser. The entity has to be declared before the
    // recipe gathers the modules.
    static corvan::testing::SchemaRecipe recipe()
    {
        DeclareTestEntity();
        return corvan::testing::ModulesRecipe(QStringLiteral("table-test"), db::SchemaKind::Body);
    }
    corvan::testing::TestDatabase tdb{QStringLiteral("CORVAN021008"), recipe()};
    QSqlDatabase db;
    QString code1;
    TCVOraSession session;
    TCVStoredProc proc;
    corvan::testing::ScriptedResponder boxes;
};

TEST_F(FormTableTest, InsertModifyLockAndDeleteTheLastRow)
{
    auto f = form();
    EXPECT_EQ(f->Mode(), ModeRicerca);
    EXPECT_EQ(f->StatusBar->Panel(0)->text(), QStringLiteral("Controllo Completo"));
    EXPECT_EQ(f->StatusBar->Panel(1)->text(), QStringLiteral("UTENTE : ROSSI"));
    EXPECT_EQ(f->StatusBar->Panel(2)->text(), QStringLiteral("RICERCA"));

    f->Inserimento();
    EXPECT_EQ(f->Mode(), ModeInserimento);
    EXPECT_EQ(f->StatusBar->Panel(2)->text(), QStringLiteral("INSERIMENTO"));
    f->EdtDesNazione->SetText(QStringLiteral("ITALIA"));
    f->EdtCodIstat->SetText(QStringLiteral("100"));
    f->ChkAttivo->setChecked(true);
    ASSERT_TRUE(f->Conferma());
    EXPECT_EQ(f->Mode(), ModeRicerca);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(f->Query->fieldByName(QStringLiteral("DESNAZIONE"))->asString(), QStringLiteral("ITALIA"));
    EXPECT_EQ(f->Query->fieldByName(QStringLiteral("INDATTIVO"))->asString(), QStringLiteral("S"));

    // Modifica locks the row; another session is refused.
    ASSERT_TRUE(f->Modifica());
    EXPECT_EQ(f->Mode(), ModeModifica);
    EXPECT_EQ(locks(), 1);
    // With the grid disabled the user cannot move to another row while this one is locked.
    EXPECT_FALSE(f->DBGrid->isEnabled());
    {
        QSqlDatabase other = tdb.connection(QStringLiteral("other"));
        const QString code2 = QString::number(db::BeginSession(other, 2, QStringLiteral("BIANCHI"), QStringLiteral("PC2")));
        TCVOraSession session2;
        session2.setConnectionName(other.connectionName());
        session2.setConnected(true);
        TCVStoredProc proc2(other.connectionName(), tdb.schemaUser());
        // A second form in the same process, with its own connection and session, plays the other
        // user. The enclosing block destroys it before the first form goes on.
        TFormTstNazioni f2(&session2, &proc2);
        f2.Setup(QStringLiteral("Nazioni"), QStringLiteral("BIANCHI"), QStringLiteral("11111"));
        SetSessionCode(code2);
        boxes.clear();
        EXPECT_FALSE(f2.Modifica());
        EXPECT_EQ(f2.Mode(), ModeRicerca);
        EXPECT_EQ(boxes.count(), 1); // the lock function's reason
        // The refused form must not believe it holds the row; otherwise closing it could release
        // the first session's lock.
        EXPECT_TRUE(f2.LockedKey().isEmpty());
        f2.close();
        // Back to the first session before f acts again, as its lock was taken under this code.
        SetSessionCode(code1);
        EXPECT_EQ(locks(), 1); // a form never releases a row it did not lock
    }

    f->EdtDesNazione->SetText(QStringLiteral("ITALIA REPUBBLICA"));
    ASSERT_TRUE(f->Conferma());
    EXPECT_EQ(f->Mode(), ModeRicerca);
    EXPECT_EQ(locks(), 0);
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM TSTNAZIONE WHERE DESNAZIONE = 'ITALIA REPUBBLICA'")), 1);

    // Cancella asks, deletes, and the empty table leaves the form inserting.
    ASSERT_TRUE(f->Modifica());
    boxes.clear();
    // The answer is queued before Cancella opens its box, and the responder hands it over when the
    // box appears.
    boxes.push(ResultYes);
    ASSERT_TRUE(f->Cancella());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Confermi la cancellazione ?"));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Nazioni"));
    EXPECT_EQ(boxes.last().icon, int(IconDel));
    EXPECT_EQ(boxes.last().buttons, int(BtnSi | BtnNo));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(locks(), 0);
    // No row is left to search for, so the form goes straight to inserting, with empty edits.
    EXPECT_EQ(f->Mode(), ModeInserimento);
    EXPECT_TRUE(f->EdtDesNazione->GetText().isEmpty());
}

TEST_F(FormTableTest, DeleteAnsweredNoKeepsTheRowAndAbbandonaReleases)
{
    auto f = form();
    insertRow(*f, QStringLiteral("ITALIA"), QStringLiteral("100"));
    insertRow(*f, QStringLiteral("FRANCIA"), QStringLiteral("101"));
    ASSERT_TRUE(f->Modifica());
    boxes.push(ResultNo);
    // Answering No returns false and leaves the form modifying, so the lock is given back by
    // Abbandona and not by the refused deletion.
    EXPECT_FALSE(f->Cancella());
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(f->Mode(), ModeModifica);
    f->Abbandona();
    EXPECT_EQ(f->Mode(), ModeRicerca);
    EXPECT_EQ(locks(), 0);

    // Deleting one of two rows goes back to searching.
    ASSERT_TRUE(f->Modifica());
    boxes.push(ResultYes);
    ASSERT_TRUE(f->Cancella());
    // One of two rows remains, so the form returns to searching and not to inserting as it does on
    // an empty table.
    EXPECT_EQ(f->Mode(), ModeRicerca);
    EXPECT_EQ(rows(), 1);
}

TEST_F(FormTableTest, ClosingInModificaReleasesTheLock)
{
    auto f = form();
    insertRow(*f, QStringLiteral("ITALIA"), QStringLiteral("100"));
    ASSERT_TRUE(f->Modifica());
    EXPECT_EQ(locks(), 1);
    // QDialog also calls reject when the user presses Escape, so leaving that way in the middle of
    // a change must give the row back.
    f->reject();
    EXPECT_EQ(locks(), 0);
    EXPECT_TRUE(f->LockedKey().isEmpty());
}

TEST_F(FormTableTest, ARefusedWriteKeepsTheTypedValuesAndTheMode)
{
    auto f = form();
    f->Inserimento();
    f->EdtDesNazione->SetText(QStringLiteral("ITALIA"));
    f->EdtCodIstat->SetText(QStringLiteral("12345")); // longer than the column
    boxes.clear();
    // The database refuses the value, not the form. One box appears, and mode and edits stay as
    // they were so the user can correct the code and confirm again, as happens next.
    EXPECT_FALSE(f->Conferma());
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(f->Mode(), ModeInserimento);
    EXPECT_EQ(f->EdtDesNazione->GetText(), QStringLiteral("ITALIA"));
    EXPECT_EQ(f->EdtCodIstat->GetText(), QStringLiteral("12345"));
    EXPECT_EQ(rows(), 0);

    f->EdtCodIstat->SetText(QStringLiteral("100"));
    ASSERT_TRUE(f->Conferma());
    ASSERT_TRUE(f->Modifica());
    // The same refusal on an existing row. Here the lock matters too: it must outlast the failed
    // write, or a corrected second attempt would no longer be protected.
    f->EdtCodIstat->SetText(QStringLiteral("99999"));
    EXPECT_FALSE(f->Conferma());
    EXPECT_EQ(f->Mode(), ModeModifica);
    EXPECT_EQ(f->EdtCodIstat->GetText(), QStringLiteral("99999"));
    EXPECT_EQ(locks(), 1); // still modifying, still held
    f->Abbandona();
    EXPECT_EQ(locks(), 0);
}

TEST_F(FormTableTest, MandatoryEditEmptyShowsTheMessageAndWritesNothing)
{
    auto f = form();
    f->Inserimento();
    f->EdtCodIstat->SetText(QStringLiteral("100"));
    boxes.clear();
    // The description is left empty. The check stops the write before the database is reached, and
    // the code already typed is kept.
    EXPECT_FALSE(f->Conferma());
    ASSERT_EQ(boxes.count(), 1);
    // the message of the Part, and under its details the field that is missing
    EXPECT_EQ(boxes.last().text, QStringLiteral("Campi obbligatori non inseriti o errati (Descrizione)"));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Nazioni"));
    EXPECT_EQ(boxes.last().icon, int(IconWarning));
    EXPECT_EQ(boxes.last().buttons, int(BtnOk | BtnDettagli));
    EXPECT_EQ(f->Mode(), ModeInserimento);
    EXPECT_EQ(f->EdtCodIstat->GetText(), QStringLiteral("100"));
    EXPECT_EQ(rows(), 0);
}

// Only the edit on the front page should count at first. The others are empty, but each has a
// reason to be skipped: a page not in front, a hidden panel, being disabled, or not being
// mandatory.
TEST(CheckMandatoryEdits, HiddenPagesAndDisabledEditsAreNotChecked)
{
    corvan::testing::ScriptedResponder boxes;
    QDialog form;
    form.setWindowTitle(QStringLiteral("Prova"));
    auto* tabs = new QTabWidget(&form);
    auto* page1 = new QWidget;
    auto* page2 = new QWidget;
    tabs->addTab(page1, QStringLiteral("1"));
    tabs->addTab(page2, QStringLiteral("2"));
    auto* visible = new TCVEdit(page1);
    visible->SetMandatory(true);
    visible->SetText(QStringLiteral("x"));
    auto* onHiddenPage = new TCVEdit(page2);
    onHiddenPage->SetMandatory(true);
    auto* panel = new QWidget(page1);
    auto* inHiddenPanel = new TCVEdit(panel);
    inHiddenPanel->SetMandatory(true);
    // The dialog is never shown, so isVisible() is false for all its controls. The check must
    // still tell this explicitly hidden panel from the edits on the front page, which it does
    // examine.
    panel->hide();
    auto* disabled = new TCVEdit(page1);
    disabled->SetMandatory(true);
    disabled->setEnabled(false);
    auto* optional = new TCVEdit(page1);
    (void)optional;
    EXPECT_TRUE(CheckMandatoryEdits(&form));
    EXPECT_EQ(boxes.count(), 0);

    // Blanks alone count as empty.
    visible->SetText(QStringLiteral("   "));
    EXPECT_FALSE(CheckMandatoryEdits(&form));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Prova"));

    visible->SetText(QStringLiteral("x"));
    // A filled edit marked as not valid fails as well, which is the "errati" half of the message.
    // The second box comes from this call, the first from the blanks.
    visible->Valid = false;
    EXPECT_FALSE(CheckMandatoryEdits(&form));
    EXPECT_EQ(boxes.count(), 2);
}

// Expected behaviour for one rights string. The first three flags are buttons while searching, the
// next two say whether SetMode accepts the mode, and the last three are the controls once
// modifying.
struct RightsCase {
    const char* rights;
    bool lookUp, inserimento, modifica;
    bool acceptsInsert, acceptsModify;
    bool editsInModifica, confermaInModifica, cancellaInModifica;
};

TEST_F(FormTableTest, RightsDecideModesAndButtons)
{
    // The digits stand for reading, inserting, modifying, deleting and printing, in that order.
    // Without the first one nothing is allowed, as "01111" shows. With "10010" the Modifica button
    // is off but the mode is accepted, because deleting takes place in it; the edits and Conferma
    // then stay disabled. Digits after the fifth change nothing.
    const RightsCase cases[] = {
        {"11111", true, true, true, true, true, true, true, true},
        {"10000", true, false, false, false, false, false, false, false},
        {"01111", false, false, false, false, false, false, false, false},
        {"11010", true, true, false, true, true, false, false, true},
        {"10010", true, false, false, false, true, false, false, true}, // delete only: by double click
        {"1111100000", true, true, true, true, true, true, true, true},
    };
    auto seed = form();
    insertRow(*seed, QStringLiteral("ITALIA"), QStringLiteral("100"));
    // The seeding form is destroyed once its row is stored, so the forms below start on a table
    // that is not empty.
    seed.reset();
    for (const RightsCase& c : cases) {
        SCOPED_TRACE(c.rights);
        auto f = form(QString::fromLatin1(c.rights));
        EXPECT_EQ(f->BtnLookUp->isEnabled(), c.lookUp);
        EXPECT_EQ(f->BtnInserimento->isEnabled(), c.inserimento);
        EXPECT_EQ(f->BtnModifica->isEnabled(), c.modifica);
        // Deleting and confirming are off while searching, whatever the rights.
        EXPECT_FALSE(f->BtnCancella->isEnabled());
        EXPECT_FALSE(f->BtnConferma->isEnabled());
        EXPECT_EQ(f->EdtDesNazione->isEnabled(), c.lookUp); // edits serve the search too
        EXPECT_EQ(f->SetMode(ModeInserimento), c.acceptsInsert);
        // The form goes back to searching whether or not inserting was accepted, so the next
        // request starts from the same mode.
        f->SetMode(ModeRicerca);
        const bool modified = f->SetMode(ModeModifica);
        EXPECT_EQ(modified, c.acceptsModify);
        if (modified) {
            EXPECT_EQ(f->EdtDesNazione->isEnabled(), c.editsInModifica);
            EXPECT_EQ(f->BtnConferma->isEnabled(), c.confermaInModifica);
            EXPECT_EQ(f->BtnCancella->isEnabled(), c.cancellaInModifica);
            EXPECT_TRUE(f->BtnAnnulla->isEnabled());
            // Gives the lock back before the next form wants the same row. The count after the
            // branch covers both outcomes: a refused mode must not leave a lock either.
            f->Abbandona();
        } else {
            EXPECT_EQ(f->Mode(), ModeRicerca);
        }
        EXPECT_EQ(locks(), 0);
    }
}

TEST_F(FormTableTest, TrovaSearchesWithTheEditsAndLoadsTheChosenRow)
{
    auto f = form();
    insertRow(*f, QStringLiteral("ITALIA"), QStringLiteral("100"));
    insertRow(*f, QStringLiteral("O'BRIEN"), QStringLiteral("101"));
    // Empties the edits so that the description is the only condition of the search.
    f->ClearEdits();
    // Lower case and an apostrophe in one value: the search must ignore case and cope with the
    // quote in its condition.
    f->EdtDesNazione->SetText(QStringLiteral("o'brien"));
    // Stands in for the user at the look-up dialog. Only one of the two rows may match, and
    // accepting chooses it.
    SetLookUpDriver([&](TFrmLookUp& lk) {
        EXPECT_EQ(lk.DataSet()->recordCount(), 1);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(f->Trova());
    EXPECT_EQ(f->EdtDesNazione->GetText(), QStringLiteral("O'BRIEN"));
    EXPECT_EQ(f->EdtCodIstat->GetText(), QStringLiteral("101"));
    // The search narrows the look-up's list only; the form's own query still has both rows.
    EXPECT_EQ(f->Query->recordCount(), 2);
}

TEST(PermissionsText, DescribesTheFirstFiveRights)
{
    // Holding all five rights gives one text in place of the list, and reading alone has its own
    // wording. Without the right to read, text and colour are both empty. Printing added to
    // reading, "10001", keeps the read-only colour.
    struct Case {
        const char* rights;
        const char* text;
        const char* colour;
    } cases[] = {
        {"10000", "Solo Lettura", "$00B5DBF4"},
        {"01111", "", ""},
        {"11010", "Lettura, Inserimento, Cancellazione", "$00D5F9F8"},
        {"11111", "Controllo Completo", "$00BBCFA7"},
        {"111110000000", "Controllo Completo", "$00BBCFA7"},
        {"10001", "Lettura, Stampa", "$00B5DBF4"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        const TPermissionsText p = PermissionsToText(QString::fromLatin1(c.rights));
        EXPECT_EQ(p.text, QString::fromLatin1(c.text));
        EXPECT_EQ(p.colour, QString::fromLatin1(c.colour));
    }
    // The colour text runs blue, green, red after the leading 00, so BB CF A7 becomes red A7,
    // green CF, blue BB.
    EXPECT_EQ(ColourFromText(QStringLiteral("$00BBCFA7")), QColor(0xA7, 0xCF, 0xBB));
}

TEST(RightsStatusBar, PanelsRightsOnTheirColourAndTheUsersBlanks)
{
    QWidget host;
    // An empty modePanel leaves that panel out, so two are expected here where the default bar
    // further down has three.
    controls::TCVStatusBar* bar = NewRightsStatusBar(&host, {.rightsWidth = 150, .userWidth = 0, .modePanel = QString(), .rightsPanel = QStringLiteral("Diritti")},
                                                     QStringLiteral("StatusBar1"));
    EXPECT_EQ(bar->objectName(), QStringLiteral("StatusBar1"));
    ASSERT_EQ(bar->PanelCount(), 2) << "no mode panel asked";
    EXPECT_EQ(bar->Panel(0)->objectName(), QStringLiteral("Diritti"));
    EXPECT_EQ(bar->Panel(0)->PanelWidth(), 150);
    EXPECT_EQ(bar->Panel(1)->objectName(), QStringLiteral("Utente"));

    // UserBlanks::Two puts two spaces between the colon and the name; the call without it below
    // puts one.
    ShowRightsAndUser(bar, QStringLiteral("11111"), QStringLiteral("ROSSI"), UserBlanks::Two);
    EXPECT_EQ(bar->Panel(0)->text(), QStringLiteral("Controllo Completo"));
    EXPECT_EQ(bar->Panel(1)->text(), QStringLiteral("UTENTE :  ROSSI"));
    EXPECT_TRUE(bar->Panel(0)->autoFillBackground());
    EXPECT_EQ(bar->Panel(0)->palette().color(QPalette::Window), QColor(0xA7, 0xCF, 0xBB));
    // shown again with other rights (a closed year, say): the colour follows
    ShowRightsAndUser(bar, QStringLiteral("10000"), QStringLiteral("ROSSI"));
    EXPECT_EQ(bar->Panel(0)->text(), QStringLiteral("Solo Lettura"));
    EXPECT_EQ(bar->Panel(1)->text(), QStringLiteral("UTENTE : ROSSI"));
    // "$00B5DBF4" read backwards: red F4, green DB, blue B5.
    EXPECT_EQ(bar->Panel(0)->palette().color(QPalette::Window), QColor(0xF4, 0xDB, 0xB5));

    controls::TCVStatusBar* standard = NewRightsStatusBar(&host);
    ASSERT_EQ(standard->PanelCount(), 3);
    EXPECT_EQ(standard->objectName(), QStringLiteral("StatusBar"));
    EXPECT_EQ(standard->Panel(2)->objectName(), QStringLiteral("Stato"));
}

// Builds one control for each way a caption can be found, and a few that have none. The layouts
// matter: moving a widget to another cell can change which label belongs to it.
TEST(ControlCaption, TheCaptionAUserReadsBesideAControl)
{
    QWidget form;
    auto* root = new QVBoxLayout(&form);
    auto* buddy = new QLineEdit(&form);
    auto* buddyLabel = new QLabel(QStringLiteral("&Cod. ABI :"), &form);
    buddyLabel->setBuddy(buddy);
    root->addWidget(buddy);
    root->addWidget(buddyLabel); // a buddy counts wherever it stands
    auto* formLayout = new QFormLayout;
    auto* inForm = new QLineEdit(&form);
    // Given a text, addRow creates the label itself and makes the field its buddy.
    formLayout->addRow(QStringLiteral("Sportello"), inForm);
    root->addLayout(formLayout);
    auto* grid = new QGridLayout;
    auto* inGrid = new QLineEdit(&form);
    auto* second = new QLineEdit(&form);
    grid->addWidget(new QLabel(QStringLiteral("C.A.P."), &form), 0, 0);
    grid->addWidget(inGrid, 0, 1);
    // Its left neighbour is an edit, and C.A.P. belongs to the edit between them. It stands in no
    // group box either, so its caption is empty.
    grid->addWidget(second, 0, 2); // no label of its own: the box's title
    // The blanks around the title must be trimmed, giving "Residenza" for the edit inside.
    auto* box = new QGroupBox(QStringLiteral(" Residenza "), &form);
    auto* boxLayout = new QHBoxLayout(box);
    auto* inBox = new QLineEdit(box);
    boxLayout->addWidget(inBox);
    root->addLayout(grid);
    root->addWidget(box);
    // Stands below the group box but not in it, so it must not pick up that title.
    auto* bare = new QLineEdit(&form);
    root->addWidget(bare);
    // The mnemonic sign and the closing colon go, so "&Cod. ABI :" gives "Cod. ABI", while the
    // dots of "C.A.P." stay. A null control gives an empty caption.
    const std::pair<QWidget*, QString> cases[] = {
        { buddy, QStringLiteral("Cod. ABI") }, { inForm, QStringLiteral("Sportello") }, { inGrid, QStringLiteral("C.A.P.") },
        { second, QString() }, { inBox, QStringLiteral("Residenza") }, { bare, QString() }, { nullptr, QString() },
    };
    for (const auto& [control, caption] : cases)
        EXPECT_EQ(ControlCaption(control), caption) << (control ? control->objectName().toStdString() : "null");
    // Without a field to name, the message ends before the parenthesis seen in the mandatory test.
    EXPECT_EQ(MandatoryMessage(), QStringLiteral("Campi obbligatori non inseriti o errati"));
}

} // namespace
