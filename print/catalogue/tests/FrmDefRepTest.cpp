// The definitions form on a body's schema: copying a model, the checks, the protected rows, the
// layout editor and its save, the length limit of a definition and deletion.

#include "print/catalogue/DefinitionReader.h"
#include "print/catalogue/FrmDefRep.h"
#include "testing/ScriptedResponder.h"
#include "CatalogueFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest/QTest>

using corvan::TFormDefRep;
using corvan::testing::ScriptedResponder;

namespace {

// No group is filled: five commas come first. The available flag, not the position, decides the
// list, so V.AREA is available although it precedes the details. That gives three details (NOME,
// IMPORTO, ANNO) and five available columns (AREA, UFF, NOTE, DTA, COD), just enough to fill every
// group slot.
const QString Model = QStringLiteral(
    "SELECT ,,,,, V.AREA [Area:100:False::True:False], V.NOME [Nome:150:False::False:True], "
    "V.IMPORTO [Importo:80:False:E2:False:False], V.ANNO [Anno:60:False:I:False:False], V.UFF [Ufficio:90:False::True:False], "
    "V.NOTE [Note:90:False::True:False], V.DTA [Data:90:False::True:False], V.COD [Codice:90:False::True:False] "
    "FROM RPTMOV V WHERE V.ANNO = [INT:Anno]");

class DefRep : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears the definitions first so that the tests can count rows and rely on which ones are
        // neighbours.
        body.exec("DELETE FROM CFQUERY");
        body.addReport("MODELLO", "Modello movimenti", Model, "RPTMODEL", "Modelli");
        // Same type and definition as REP1, yet the form protects it, so the type alone does not
        // decide what may be changed.
        body.addReport("KIV12", "Riservato", Model, "RPTUTENTE", "Fornitore");
        body.addReport("REP1", "Movimenti", Model, "RPTUTENTE", "Elenchi");
    }
    QString stored(const char* code, const char* column = "NOTSQL")
    {
        // Reads the database, not the form, so a test sees what was really saved. A column name
        // cannot be a bound value, so it is put into the text; the code is bound.
        return body.scalar(QStringLiteral("SELECT %1 FROM CFQUERY WHERE CODQUERY = ?").arg(column), { code }).toString();
    }
    catalogue_test::CatalogueBody body;
};

TEST_F(DefRep, CopyOfAModelWithItsChecks)
{
    // Records the message boxes the form raises, so the tests can count and read them, and
    // supplies the answers where a test lists some.
    ScriptedResponder boxes;
    TFormDefRep f("Definizione Report Utente");
    ASSERT_TRUE(f.Locate("MODELLO"));
    EXPECT_FALSE(f.BtnModifica->isEnabled()); // a model is only copied
    EXPECT_TRUE(f.BtnDuplica->isEnabled());
    f.BtnDuplica->click();
    EXPECT_EQ(f.ModeText().toStdString(), "INSERIMENTO");
    EXPECT_TRUE(f.EdtCodice->text().isEmpty());

    struct Check { const char* code; const char* des; const char* message; };
    // Each entry breaks one rule: no code, a blank inside the code, a code beginning with KIV, one
    // containing FLT, and no description.
    const Check checks[] = { { "", "x", "dato mancante Codice" }, { "A B", "x", "dato non valido Codice" },
        { "KIV5", "x", "dato non valido Codice" }, { "ABCFLT1", "x", "dato non valido Codice" },
        { "NUOVO", "", "dato mancante Descrizione" } };
    for (const Check& c : checks) {
        // Emptied on each round so that a count of one means this attempt raised exactly one
        // message.
        boxes.clear();
        f.EdtCodice->setText(c.code);
        f.EdtDescrizione->setText(c.des);
        f.BtnConferma->click();
        ASSERT_EQ(boxes.count(), 1) << c.message;
        EXPECT_EQ(boxes.last().text.toStdString(), c.message);
        EXPECT_EQ(f.ModeText().toStdString(), "INSERIMENTO") << c.message; // the form keeps its mode
    }
    boxes.clear();
    f.EdtCodice->clear();
    // Sent as key presses, since the conversion to upper case is checked as the user types.
    QTest::keyClicks(f.EdtCodice, "nuovo");
    EXPECT_EQ(f.EdtCodice->text().toStdString(), "NUOVO");
    f.EdtDescrizione->setText("Il mio report");
    f.BtnConferma->click();
    EXPECT_EQ(boxes.count(), 0) << boxes.last().text.toStdString();
    EXPECT_EQ(f.ModeText().toStdString(), "RICERCA");
    // The copy does not inherit the type RPTMODEL; it is saved as a user report, while its
    // definition stays identical to the model's.
    EXPECT_EQ(stored("NUOVO", "CODTPQUERY").toStdString(), "RPTUTENTE");
    EXPECT_EQ(stored("NUOVO"), Model);
    // Checked before the cast below, where a negative row would turn into a huge index.
    ASSERT_GE(f.CurrentRow(), 0);
    EXPECT_EQ(f.Rows()[size_t(f.CurrentRow())].code.toStdString(), "NUOVO");
}

TEST_F(DefRep, ProtectedRowsCannotBeChangedOrDeleted)
{
    ScriptedResponder boxes;
    TFormDefRep f("Definizione Report Utente");
    for (const char* code : { "MODELLO", "KIV12" }) {
        ASSERT_TRUE(f.Locate(code));
        EXPECT_FALSE(f.BtnModifica->isEnabled()) << code;
        // Clicking a disabled button does nothing, so the handler is called directly to show that
        // it refuses by itself.
        f.ModificaClick();
        EXPECT_EQ(f.ModeText().toStdString(), "RICERCA") << code;
        // Page 1 is the layout editor, hidden for rows that may not be changed.
        EXPECT_FALSE(f.PageControl->isTabVisible(1)) << code;
    }
    ASSERT_TRUE(f.Locate("REP1"));
    EXPECT_TRUE(f.PageControl->isTabVisible(1));
}

TEST_F(DefRep, EsciClosesTheFormAsEscDoes)
{
    ScriptedResponder boxes;
    TFormDefRep f("Definizione Report Utente");
    // A child widget counts as visible only once its window is shown, so the checks on the button
    // need this.
    f.show();
    ASSERT_NE(f.BtnEsci, nullptr);
    EXPECT_TRUE(f.BtnEsci->isVisible());
    EXPECT_TRUE(f.BtnEsci->isEnabled());
    f.BtnEsci->click();
    EXPECT_FALSE(f.isVisible());
}

TEST_F(DefRep, LayoutEditedAndSavedForTheRunner)
{
    ScriptedResponder boxes;
    TFormDefRep f("Definizione Report Utente");
    ASSERT_TRUE(f.Locate("REP1"));
    ASSERT_TRUE(f.ShowLayoutTab());
    EXPECT_EQ(f.Layout().details.size(), 3u);
    EXPECT_EQ(f.Layout().available.size(), 5u);
    f.BtnModifica->click();
    ASSERT_EQ(f.ModeText().toStdString(), "MODIFICA");
    f.PageControl->setCurrentIndex(0); // refused while changing
    EXPECT_EQ(f.PageControl->currentIndex(), 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text.toStdString(), "Per tornare alla Gestione reports bisogna prima confermare o annullare le modifiche.");

    // every available column becomes a group; the sixth is refused
    for (int i = 0; i < 5; ++i) {
        // Always row 0: each added column leaves this grid and the next one moves up. The groups
        // therefore end up as AREA, UFF, NOTE, DTA, COD.
        f.GridDisponibili->setCurrentCell(0, 0);
        f.BtnAddGruppo->click();
    }
    EXPECT_EQ(f.Layout().groups.size(), 5u);
    EXPECT_TRUE(f.Layout().available.empty());
    // Row 2 is ANNO, after NOME and IMPORTO. Removing it refills the available list, which gives
    // the sixth attempt a column to offer.
    f.GridDettagli->setCurrentCell(2, 0);
    f.BtnDelDettaglio->click(); // ANNO goes to the available columns
    ASSERT_EQ(f.Layout().available.size(), 1u);
    boxes.clear();
    f.GridDisponibili->setCurrentCell(0, 0);
    // Called directly, so the limit is tested in the method itself, whatever the state of its
    // button.
    f.AggiungiGruppo();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text.toStdString(), "Possono essere definiti un massimo di cinque raggruppamenti.");
    EXPECT_EQ(f.Layout().groups.size(), 5u);

    // the first detail cannot be totalled, the second can
    boxes.clear();
    // The arguments are the grid (1 is the details), the row, the column and the displayed text.
    // Column 0 is the caption, 2 the total flag and 3 the format.
    f.SetLayoutCell(1, 0, 2, "Sì");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text.toStdString(), "Il primo dettaglio non può essere totalizzabile.");
    EXPECT_FALSE(f.Layout().details[0].option);
    f.SetLayoutCell(1, 1, 2, "Sì");
    EXPECT_TRUE(f.Layout().details[1].option);
    f.SetLayoutCell(1, 1, 0, "Importo totale");
    f.SetLayoutCell(1, 1, 3, "Importo (2 cifre decimali)");
    // the last group moves up one place
    f.GridGruppi->setCurrentCell(4, 0);
    // Swaps COD with DTA, and the selection follows the moved row so that a further click would
    // carry on with the same group.
    f.BtnUpGruppo->click();
    EXPECT_EQ(f.GridGruppi->currentRow(), 3);
    EXPECT_EQ(f.Layout().groups[3].expression.toStdString(), "V.COD");

    boxes.clear();
    f.BtnConferma->click();
    EXPECT_EQ(boxes.count(), 0) << boxes.last().text.toStdString();
    EXPECT_EQ(f.ModeText().toStdString(), "RICERCA");
    // Parsed from the saved text by the reader, so the edits are checked as they were written, not
    // as the form holds them.
    const corvan::catalogue::DefinizioneReport d = corvan::catalogue::LeggiDefinizioneReport(stored("REP1"), false);
    ASSERT_EQ(d.usedGroupings(), 5);
    EXPECT_EQ(d.groupings[0].fieldName.toStdString(), "AREA");
    EXPECT_EQ(d.groupings[3].fieldName.toStdString(), "COD");
    EXPECT_EQ(d.groupings[4].fieldName.toStdString(), "DTA");
    ASSERT_EQ(d.columns.size(), 3u);
    EXPECT_EQ(d.columns[1].caption.toStdString(), "Importo totale");
    EXPECT_TRUE(d.columns[1].option);
    EXPECT_TRUE(d.columns[2].hidden); // ANNO is only available
    // Only the first five are compared, because an ordered detail may follow the groups and NOME
    // carries the order flag.
    EXPECT_EQ(d.orderFields.mid(0, 5), QStringList({ "AREA", "UFF", "NOTE", "COD", "DTA" }));
    EXPECT_EQ(d.params.size(), 1u);
}

TEST_F(DefRep, DefinitionTooLongIsRefusedNotCut)
{
    // a definition whose layout no longer fits the slices the database takes
    const QString tail = QStringLiteral(" AND V.NOTE <> ''");
    QString longText = Model + tail;
    // Inserted before the last quote, so the padding lies inside the string literal. It brings the
    // text to exactly 3990 characters, above the limit of 3968 that the message names.
    longText.insert(longText.size() - 1, QString(3990 - longText.size(), QLatin1Char('x')));
    // Written straight to the table, since confirming it in the form would be refused.
    body.exec("UPDATE CFQUERY SET NOTSQL = ? WHERE CODQUERY = 'REP1'", { longText });
    ScriptedResponder boxes;
    TFormDefRep f("Definizione Report Utente");
    ASSERT_TRUE(f.Locate("REP1"));
    f.BtnModifica->click();
    // Only the description changes, yet the save is refused because of the definition's length,
    // and the description must not be saved on its own.
    f.EdtDescrizione->setText("Nuova descrizione");
    f.BtnConferma->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains("3968")) << boxes.last().text.toStdString();
    EXPECT_EQ(f.ModeText().toStdString(), "MODIFICA"); // what was typed stays
    EXPECT_EQ(f.EdtDescrizione->text().toStdString(), "Nuova descrizione");
    EXPECT_EQ(stored("REP1", "DESQUERY").toStdString(), "Movimenti");
    EXPECT_EQ(stored("REP1"), longText);

    // the layout editor refuses the same way and keeps the layout
    f.AbbandonaClick();
    ASSERT_TRUE(f.ShowLayoutTab());
    f.BtnModifica->click();
    f.GridDisponibili->setCurrentCell(0, 0);
    // AREA becomes the fourth detail. With four captions of 1000 characters each, the captions
    // alone exceed 3968.
    f.BtnAddDettaglio->click();
    boxes.clear();
    // long captions make the rebuilt text longer than the slices
    for (int r = 0; r < 4; ++r)
        f.SetLayoutCell(1, r, 0, QString(1000, QLatin1Char('x')));
    f.BtnConferma->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains("3968"));
    EXPECT_EQ(f.ModeText().toStdString(), "MODIFICA");
    // The added detail is still in the editor after the refusal, so the user can shorten the
    // captions and confirm again.
    EXPECT_EQ(f.Layout().details.size(), 4u);
    EXPECT_EQ(stored("REP1"), longText);
}

TEST_F(DefRep, MenuLinksSavedWithTheNextConfirmation)
{
    ScriptedResponder boxes;
    QString offered;
    // Replaces the menu dialog for the whole class with a function that notes the list it is
    // given, changes it and returns 1, the result for applied.
    TFormDefRep::SetCollMenuDialog([&offered](QString& list) {
        offered = list;
        list = "150;140";
        return 1;
    });
    body.exec("UPDATE CFQUERY SET COLLMENU = '20' WHERE CODQUERY = 'REP1'");
    TFormDefRep f("Definizione Report Utente");
    ASSERT_TRUE(f.Locate("REP1"));
    f.BtnModifica->click();
    f.BtnVisibilita->click();
    EXPECT_EQ(offered.toStdString(), "20");
    f.BtnConferma->click();
    EXPECT_EQ(stored("REP1", "COLLMENU").toStdString(), "150;140");
    // The replacement is static and holds a reference to the local variable offered, so it must be
    // removed before that variable goes out of scope.
    TFormDefRep::SetCollMenuDialog({});
}

TEST_F(DefRep, DeletionAsksFirst)
{
    // Answers are used in order: the first click on delete gets No, the second Yes.
    ScriptedResponder boxes({ corvan::ResultNo, corvan::ResultYes });
    TFormDefRep f("Definizione Report Utente");
    ASSERT_TRUE(f.Locate("REP1"));
    f.BtnModifica->click();
    f.BtnCancella->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text.toStdString(), "Confermi la cancellazione ?");
    EXPECT_EQ(boxes.last().icon, corvan::IconDel);
    // After No the row is still there, and the form still accepts the second click.
    EXPECT_EQ(body.scalar("SELECT COUNT(*) FROM CFQUERY WHERE CODQUERY = 'REP1'").toInt(), 1);
    f.BtnCancella->click();
    EXPECT_EQ(body.scalar("SELECT COUNT(*) FROM CFQUERY WHERE CODQUERY = 'REP1'").toInt(), 0);
    EXPECT_EQ(f.ModeText().toStdString(), "RICERCA");
    EXPECT_EQ(f.Rows().size(), 2u);
}

TEST_F(DefRep, AfterDeletionTheCursorMovesUpOrFromTheTopDown)
{
    // rows in catalogue order: REP1 (Elenchi), REP0 (Fine), KIV12 (Fornitore), MODELLO (Modelli)
    body.addReport("REP0", "Altri movimenti", Model, "RPTUTENTE", "Fine");
    ScriptedResponder boxes({ corvan::ResultYes, corvan::ResultYes });
    TFormDefRep f("Definizione Report Utente");
    struct Case { const char* deleted; const char* landed; };
    // The rounds build on each other. REP0 is second, so the cursor goes up to REP1; REP1 is then
    // at the top with nothing above it, so the cursor takes the row below, KIV12.
    for (const Case& c : { Case { "REP0", "REP1" }, Case { "REP1", "KIV12" } }) {
        ASSERT_TRUE(f.Locate(c.deleted));
        f.BtnModifica->click();
        f.BtnCancella->click();
        EXPECT_EQ(body.scalar("SELECT COUNT(*) FROM CFQUERY WHERE CODQUERY = ?", { c.deleted }).toInt(), 0) << c.deleted;
        ASSERT_GE(f.CurrentRow(), 0) << c.deleted;
        EXPECT_EQ(f.Rows()[size_t(f.CurrentRow())].code.toStdString(), c.landed) << c.deleted;
        // The edit fields must follow the cursor as well, or they would still show the deleted
        // report.
        EXPECT_EQ(f.EdtCodice->text().toStdString(), c.landed) << c.deleted;
        EXPECT_EQ(f.ModeText().toStdString(), "RICERCA");
    }
}

TEST_F(DefRep, MenuItemsMirrorTheModeButtons)
{
    ScriptedResponder boxes;
    TFormDefRep f("Definizione Report Utente");
    ASSERT_TRUE(f.Locate("REP1"));
    // Compares each menu item with its button in the form's current state. It is called again
    // after changes of mode and on a model, because the enabled set differs between them.
    auto mirrored = [&] {
        for (const auto& [action, button] : { std::pair { f.MnuDuplica, f.BtnDuplica }, std::pair { f.MnuModifica, f.BtnModifica },
                 std::pair { f.MnuCancella, f.BtnCancella }, std::pair { f.MnuConferma, f.BtnConferma },
                 std::pair { f.MnuAbbandona, f.BtnAbbandona } })
            EXPECT_EQ(action->isEnabled(), button->isEnabled()) << button->objectName().toStdString() << " " << f.ModeText().toStdString();
    };
    mirrored();
    // Triggering a disabled action has no effect, so reaching MODIFICA also proves that the item
    // was enabled.
    f.MnuModifica->trigger();
    EXPECT_EQ(f.ModeText().toStdString(), "MODIFICA");
    mirrored();
    f.MnuAbbandona->trigger();
    EXPECT_EQ(f.ModeText().toStdString(), "RICERCA");
    ASSERT_TRUE(f.Locate("MODELLO"));
    mirrored();
    f.MnuModifica->trigger(); // a model is only copied
    EXPECT_EQ(f.ModeText().toStdString(), "RICERCA");
    f.MnuDuplica->trigger();
    EXPECT_EQ(f.ModeText().toStdString(), "INSERIMENTO");
    mirrored();
}

} // namespace
