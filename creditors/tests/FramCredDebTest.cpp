/*
 * Tests the creditor picker TFramCredDeb as a host form sees it: subjects are inserted through the
 * stored function, then looked for by code, by name or through the look-up. A choice passes from
 * the drop-down grid to the frame's two edits, and the creditorChanged signal lets the host copy
 * it. HideGrid ends a drop-down, choosing the current row unless it is given true. Some tests call
 * the frame's methods directly, while others send keys and clicks because the way the text arrived
 * is what they examine.
 */
#include "RegisterBodyFixture.h"
#include "creditors/FramCredDeb.h"
#include "creditors/FrmDMServizi.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/FrmLookUp.h"
#include "database/creditors/CreditorsDatabase.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QSqlQuery>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::creditors;

namespace {

// A movement form that embeds the picker and copies what it hands back.
class HostForm : public QDialog {
public:
    // The signal is connected before Inizializza, so a change announced while the frame is set up
    // would be heard too. "C" makes the frame look for creditors.
    HostForm()
    {
        auto* lay = new QVBoxLayout(this);
        Frame = new TFramCredDeb(this);
        lay->addWidget(Frame);
        connect(Frame, &TFramCredDeb::creditorChanged, this, [this] {
            ChosenId = Frame->EdtIdCredDeb->GetText();
            ChosenName = Frame->EdtDenominazione->GetText();
        });
        Frame->Inizializza(QStringLiteral("C"));
    }
    // Chiudi runs while the frame still exists; Qt deletes it as a child of the dialog after this
    // body.
    ~HostForm() override { Frame->Chiudi(); }
    TFramCredDeb* Frame;
    QString ChosenId;
    QString ChosenName;
};

// Adds a way to create subjects without the register form, using the stored function directly.
class FramCredDebTest : public creditors::testing::RegisterBodyTest {
protected:
    // Inserts a subject through the register's own insert function.
    QString insert(const QString& kind, const QString& company, const QString& vat)
    {
        // The arguments go by position, 25 in all: kind, three fixed or given values, twelve
        // blanks, one more blank, then the VAT number as the 18th. The session code is the 24th
        // and the "?" the 25th.
        QStringList args{kind, QStringLiteral("G"), QStringLiteral("N"), company};
        for (int i = 0; i < 12; ++i)
            args << QString();
        args << QString() << vat << QStringLiteral("N") << QString() << QString() << QString() << QString()
             << GetSessionCode() << QStringLiteral("?");
        EXPECT_TRUE(CallStoredFunction(proc, QStringLiteral("PkGestServ"), QStringLiteral("fnCFAnagrCredDebIns"), args));
        // The call replaces the closing "?" with the new subject's code, which is why the list is
        // read after it.
        return args.last();
    }
};

// Walks through the frame's basic searches on one host. Each step starts from the state the one
// before left, so their order counts.
TEST_F(FramCredDebTest, FindsByNameAndByIdInsideAHost)
{
    const QString zeta = insert(QStringLiteral("C"), QStringLiteral("ZETAFORNITURE SRL"), QStringLiteral("01234567897"));
    const QString debtor = insert(QStringLiteral("D"), QStringLiteral("ZETADEBITI SPA"), QString());
    ASSERT_FALSE(zeta.isEmpty());
    HostForm host;
    host.show();
    TFramCredDeb* f = host.Frame;
    EXPECT_EQ(f->LCredDeb->text(), QStringLiteral("Creditore"));

    // By name: only creditors are offered; Enter again chooses the current row.
    f->EdtDenominazione->SetText(QStringLiteral("zeta"));
    f->SearchByName();
    ASSERT_TRUE(f->GridShown());
    // Both subjects start with "zeta", but the second is a debtor, so a single row is offered.
    EXPECT_EQ(f->Grid()->CfAnagrCredDeb->recordCount(), 1);
    // Closing without an argument accepts the current row and tells the host.
    f->HideGrid();
    EXPECT_FALSE(f->GridShown());
    EXPECT_EQ(host.ChosenId, zeta);
    EXPECT_EQ(host.ChosenName, QStringLiteral("ZETAFORNITURE SRL"));

    // No match: nothing shown, the identifier stays.
    f->EdtDenominazione->SetText(QStringLiteral("nessuno così"));
    f->SearchByName();
    EXPECT_FALSE(f->GridShown());
    // SearchByName alone leaves the code untouched when nothing matches. It is leaving the name
    // field that clears it, as a later test checks.
    EXPECT_EQ(f->EdtIdCredDeb->GetText(), zeta);

    // By identifier: name and codes come back; a debtor is not a creditor.
    f->EdtIdCredDeb->SetText(zeta);
    // The handler is called directly to load the subject for the code just set.
    f->EdtIdCredDebChange();
    EXPECT_EQ(f->EdtDenominazione->GetText(), QStringLiteral("ZETAFORNITURE SRL"));
    EXPECT_EQ(f->PartIva, QStringLiteral("01234567897"));
    EXPECT_TRUE(f->EdtIdCredDeb->Valid);
    EXPECT_EQ(f->EdtDesPag->count(), 0); // no payment method yet
    f->EdtIdCredDeb->SetText(debtor);
    f->EdtIdCredDebChange();
    EXPECT_TRUE(f->EdtDenominazione->GetText().isEmpty());
    // The code exists in the register but belongs to a debtor, so it counts as invalid here and
    // brings no name.
    EXPECT_FALSE(f->EdtIdCredDeb->Valid);

    // Cancelling the drop-down chooses nothing.
    f->EdtDenominazione->SetText(QStringLiteral("ZETA"));
    f->SearchByName();
    ASSERT_TRUE(f->GridShown());
    // Emptied first, so that a choice wrongly announced by the cancelled drop-down would show.
    host.ChosenId.clear();
    f->HideGrid(true);
    EXPECT_TRUE(host.ChosenId.isEmpty());
}

// The drop-down's "CAMPI" menu shows and hides the fields a user may want, and the columns fill the
// grid's width: the column of the largest field takes what the others leave.
TEST_F(FramCredDebTest, TheCampiMenuShowsTheChosenFieldsAndTheColumnsFillTheGrid)
{
    insert(QStringLiteral("C"), QStringLiteral("ZETAFORNITURE SRL"), QStringLiteral("01234567897"));
    HostForm host;
    host.resize(900, 300);
    host.show();
    TFramCredDeb* f = host.Frame;
    f->EdtDenominazione->SetText(QStringLiteral("zeta"));
    f->SearchByName();
    ASSERT_TRUE(f->GridShown());
    TFormGridCredDeb* g = f->Grid();
    // A fixed size gives the width checks a known starting point; the events are processed next so
    // that the columns are fitted before they are measured.
    g->resize(700, 85);
    QApplication::processEvents();
    QStringList items, checked;
    for (QAction* a : g->MenuCampi->actions()) {
        items << a->text();
        if (a->isChecked())
            checked << a->text();
    }
    EXPECT_EQ(g->MenuCampi->title(), QStringLiteral("CAMPI"));
    EXPECT_EQ(items, (QStringList{QStringLiteral("Codice"), QStringLiteral("Denominazione"), QStringLiteral("Indirizzo"), QStringLiteral("Residenza"),
                                  QStringLiteral("Codice Fiscale"), QStringLiteral("Partita IVA"), QStringLiteral("C.A.P."),
                                  QStringLiteral("Data Nascita"), QStringLiteral("Telefono")}));
    // The first six entries start out checked; postal code, birth date and telephone are there to
    // be added.
    EXPECT_EQ(checked, items.mid(0, 6));
    // Reads the captions of the columns in view, in model order, leaving out hidden sections.
    const auto titles = [&] {
        QStringList out;
        for (int c = 0; c < g->DBGrid->model()->columnCount(); ++c)
            if (!g->DBGrid->horizontalHeader()->isSectionHidden(c))
                out << g->DBGrid->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    };
    // Adds up the widths of the visible sections, to be compared with the room in the viewport.
    const auto filled = [&] {
        int used = 0;
        for (int c = 0; c < g->DBGrid->horizontalHeader()->count(); ++c)
            if (!g->DBGrid->horizontalHeader()->isSectionHidden(c))
                used += g->DBGrid->horizontalHeader()->sectionSize(c);
        return used;
    };
    // The sum must equal the viewport's width less 22 exactly. The same check is repeated after
    // fields have been shown and hidden.
    EXPECT_EQ(filled(), g->DBGrid->viewport()->width() - 22);

    // Entry 8 is the telephone, which joins as the last column.
    g->MenuCampi->actions().at(8)->trigger();
    EXPECT_EQ(titles().last(), QStringLiteral("Telefono"));
    EXPECT_TRUE(g->MenuCampi->actions().at(8)->isChecked());
    // The field is named by its caption in any case: "codice" hides the column whose field is
    // IDCREDDEB.
    g->ToggleField(QStringLiteral("codice"));
    EXPECT_FALSE(titles().contains(QStringLiteral("Codice")));
    EXPECT_FALSE(g->MenuCampi->actions().at(0)->isChecked());
    // ShownFields answers with field names, not captions. The code has gone from the front and the
    // telephone stands at the end.
    EXPECT_EQ(g->ShownFields(), (QStringList{QStringLiteral("DENOMINAZIONE"), QStringLiteral("INDIRIZZO"), QStringLiteral("RESIDENZA"),
                                             QStringLiteral("CODFISC"), QStringLiteral("PARTIVA"), QStringLiteral("TELEFONO")}));
    EXPECT_EQ(filled(), g->DBGrid->viewport()->width() - 22);
    f->HideGrid();
}

// The fields chosen through "CAMPI" are part of the drop-down's saved layout: the next opening shows
// them, in their order and with their widths, and checks them in the menu.
TEST_F(FramCredDebTest, TheFieldsChosenThroughCampiComeBackAtTheNextOpening)
{
    insert(QStringLiteral("C"), QStringLiteral("ZETAFORNITURE SRL"), QStringLiteral("01234567897"));
    // Opens the drop-down on "zeta" and returns its grid. It checks with EXPECT, because an ASSERT
    // cannot be used in a function that returns a value.
    const auto dropDown = [](HostForm& host) {
        host.Frame->EdtDenominazione->SetText(QStringLiteral("zeta"));
        host.Frame->SearchByName();
        EXPECT_TRUE(host.Frame->GridShown());
        return host.Frame->Grid();
    };
    // Goes by visual position and maps each to its logical column, so the result also shows the
    // order on screen.
    const auto titles = [](TFormGridCredDeb* g) {
        QStringList out;
        const QHeaderView* h = g->DBGrid->horizontalHeader();
        for (int v = 0; v < h->count(); ++v)
            out << g->DBGrid->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
        return out;
    };
    const auto checked = [](TFormGridCredDeb* g) {
        QStringList out;
        for (QAction* a : g->MenuCampi->actions())
            if (a->isChecked())
                out << a->text();
        return out;
    };
    QStringList chosen;
    int phoneWidth = 0;
    {
        // The first host lives in a block of its own, so it is destroyed before the second one
        // opens. What comes back must therefore have been saved, not shared.
        HostForm host;
        host.show();
        TFormGridCredDeb* g = dropDown(host);
        ASSERT_NE(g, nullptr);
        // the phone shown, the fiscal code and the VAT number hidden, the phone made wider
        for (const int item : { 8, 4, 5 })
            g->MenuCampi->actions().at(item)->trigger();
        // After the three toggles the telephone is the last section, so count() - 1 addresses it.
        g->DBGrid->horizontalHeader()->resizeSection(g->DBGrid->horizontalHeader()->count() - 1, 137);
        chosen = titles(g);
        // The width is read back instead of assuming 137, since the grid fits its columns to the
        // room it has.
        phoneWidth = g->DBGrid->horizontalHeader()->sectionSize(g->DBGrid->horizontalHeader()->count() - 1);
        // Cancelling chooses no subject, yet the layout must still be kept.
        host.Frame->HideGrid(true);
    }
    // If the toggles did not give these five columns, comparing them with the next opening would
    // prove nothing, so the test stops here.
    ASSERT_EQ(chosen,
        (QStringList { QStringLiteral("Codice"), QStringLiteral("Denominazione"), QStringLiteral("Indirizzo"),
            QStringLiteral("Residenza"), QStringLiteral("Telefono") }));
    HostForm again;
    again.show();
    TFormGridCredDeb* g = dropDown(again);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->ShownFields(),
        (QStringList { QStringLiteral("IDCREDDEB"), QStringLiteral("DENOMINAZIONE"),
            QStringLiteral("INDIRIZZO"), QStringLiteral("RESIDENZA"), QStringLiteral("TELEFONO") }));
    EXPECT_EQ(titles(g), chosen);
    // The menu lists its checked entries in its own order, which for these five fields is the same
    // as that of the columns.
    EXPECT_EQ(checked(g), chosen);
    EXPECT_EQ(
        g->DBGrid->horizontalHeader()->sectionSize(g->DBGrid->horizontalHeader()->count() - 1), phoneWidth);
    again.Frame->HideGrid(true);
}

// Loads a disabled subject and then an active one into the same frame, to see the strike-out both
// set and removed.
TEST_F(FramCredDebTest, DisabledSubjectIsStruckOut)
{
    // Kind "E" is both debtor and creditor, so a frame that looks for creditors loads it.
    const QString code = insert(QStringLiteral("E"), QStringLiteral("SPENTA SNC"), QString());
    setSubjectActive(code, false);
    HostForm host;
    host.Frame->EdtIdCredDeb->SetText(code);
    host.Frame->EdtIdCredDebChange();
    EXPECT_TRUE(host.Frame->EdtDenominazione->font().strikeOut());
    const QString other = insert(QStringLiteral("C"), QStringLiteral("ACCESA SNC"), QString());
    host.Frame->EdtIdCredDeb->SetText(other);
    host.Frame->EdtIdCredDebChange();
    // The font must go back to normal with the next subject, or an active one would look disabled.
    EXPECT_FALSE(host.Frame->EdtDenominazione->font().strikeOut());
}

// What a clerk types beside the code and leaves: one subject of that name (by its start, or an
// exact name among longer ones) fills the code; several drop down to choose from; none is refused
// with a message, once, leaving no code.
TEST_F(FramCredDebTest, ANameTypedBesideTheCodeIsCheckedOnLeaving)
{
    // The first two names overlap on purpose: one is the whole beginning of the other. With the
    // third they make three creditors that start with "zeta".
    const QString zeta = insert(QStringLiteral("C"), QStringLiteral("ZETA SRL"), QString());
    const QString zetaBis = insert(QStringLiteral("C"), QStringLiteral("ZETA SRL FORNITURE"), QString());
    insert(QStringLiteral("C"), QStringLiteral("ZETAMOBILI SPA"), QString());
    const QString omega = insert(QStringLiteral("E"), QStringLiteral("OMEGA SERVIZI"), QString());
    insert(QStringLiteral("D"), QStringLiteral("ORSO DEBITORE"), QString());
    HostForm host;
    host.show();
    TFramCredDeb* f = host.Frame;
    // "omega" fits one subject and fills its code. "zeta srl" begins two names but equals one, so
    // the exact name wins. "zeta" equals none of its three and drops them down. "orso" exists only
    // as a debtor and is refused like an unknown name.
    const struct {
        const char* typed;
        QString code;      // filled after leaving ("" none)
        bool dropDown;     // the matches are offered to choose from
        const char* message;
    } cases[] = {
        {"omega", omega, false, nullptr},
        {"zeta srl", zeta, false, nullptr},
        {"Zeta srl forniture", zetaBis, false, nullptr},
        {"zeta", QString(), true, nullptr},
        {"orso", QString(), false, "Nessun creditore ha un nome che inizia con \"orso\"."},
        {"nessuno", QString(), false, "Nessun creditore ha un nome che inizia con \"nessuno\"."},
    };
    for (const auto& c : cases) {
        // Each pass begins with a subject loaded, so an empty code afterwards shows that leaving
        // the name has cleared it.
        f->EdtIdCredDeb->SetText(zeta);
        f->EdtIdCredDebChange();
        boxes.clear();
        f->EdtDenominazione->SetText(QString());
        // Real key presses are needed: text put in with SetText is not taken as typed and is not
        // searched, as the end of this test shows.
        QTest::keyClicks(f->EdtDenominazione, QString::fromUtf8(c.typed));
        // Emitting the signal stands for leaving the field, without depending on window focus.
        emit f->EdtDenominazione->OnExit();
        EXPECT_EQ(f->EdtIdCredDeb->GetText(), c.code) << c.typed;
        EXPECT_EQ(f->GridShown(), c.dropDown) << c.typed;
        if (c.message) {
            ASSERT_EQ(boxes.count(), 1) << c.typed;
            EXPECT_TRUE(boxes.last().text.startsWith(QString::fromUtf8(c.message))) << boxes.last().text.toStdString();
            EXPECT_FALSE(f->EdtIdCredDeb->Valid);
            EXPECT_EQ(f->EdtDenominazione->GetText(), QString::fromUtf8(c.typed)) << "what was typed stays, to be corrected";
            // Leaving again with the text unchanged must not bring the message a second time.
            emit f->EdtDenominazione->OnExit();
            EXPECT_EQ(boxes.count(), 1) << "the same name is not refused twice";
        } else {
            EXPECT_EQ(boxes.count(), 0) << c.typed;
        }
        if (!c.code.isEmpty()) {
            EXPECT_EQ(host.ChosenId, c.code);
            EXPECT_TRUE(f->EdtIdCredDeb->Valid);
        }
        // Closes the list that "zeta" left open, without choosing, so the next case starts with no
        // drop-down.
        f->HideGrid(true);
    }
    // the name of the subject loaded, or one the host wrote, is not searched
    f->EdtIdCredDeb->SetText(zetaBis);
    // Loading by code also fills the name, but nobody typed it, so the exit that follows must not
    // search.
    f->EdtIdCredDebChange();
    boxes.clear();
    emit f->EdtDenominazione->OnExit();
    f->EdtDenominazione->SetText(QStringLiteral("NOME DA UN FILE"));
    emit f->EdtDenominazione->OnExit();
    // A search for the host's text would have cleared the code and shown a message, as for the
    // unknown names above.
    EXPECT_EQ(f->EdtIdCredDeb->GetText(), zetaBis);
    EXPECT_FALSE(f->GridShown());
    EXPECT_EQ(boxes.count(), 0);
}

// F2 and a double click on the code open the look-up of the subjects, F4 and a double click on the
// name the drop-down of the names that start with what is typed; a disabled frame opens nothing.
TEST_F(FramCredDebTest, KeysAndDoubleClicksOpenTheLookUpAndTheDropDown)
{
    // The first of two creditors starting with "zeta"; it is the one the look-up driver picks.
    const QString zeta = insert(QStringLiteral("C"), QStringLiteral("ZETA SRL"), QString());
    insert(QStringLiteral("C"), QStringLiteral("ZETAMOBILI SPA"), QString());
    HostForm host;
    host.show();
    TFramCredDeb* f = host.Frame;
    int lookUps = 0;
    // Takes the user's place in the look-up: it moves to the subject's row and accepts, or rejects
    // when the row is not there. The counter tells whether a look-up was opened at all.
    table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
        ++lookUps;
        return lookUp.DataSet()->locate(QStringLiteral("IDCREDDEB"), zeta.toLongLong()) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    // Removes the driver however the test ends. A failing ASSERT returns early, and the driver
    // holds references to local variables that would then be gone.
    struct Restore {
        ~Restore() { table::SetLookUpDriver({}); }
    } restore;

    QTest::keyClick(f->EdtIdCredDeb, Qt::Key_F2);
    EXPECT_EQ(lookUps, 1);
    EXPECT_EQ(f->EdtIdCredDeb->GetText(), zeta) << "the subject chosen in the look-up";
    EXPECT_EQ(f->EdtDenominazione->GetText(), QStringLiteral("ZETA SRL"));
    // Emptied so that the double click has to fill it again; otherwise the code from F2 would
    // satisfy the check.
    f->EdtIdCredDeb->SetText(QString());
    QTest::mouseDClick(f->EdtIdCredDeb, Qt::LeftButton);
    EXPECT_EQ(lookUps, 2);
    EXPECT_EQ(f->EdtIdCredDeb->GetText(), zeta);

    f->EdtDenominazione->SetText(QStringLiteral("zeta"));
    QTest::keyClick(f->EdtDenominazione, Qt::Key_F4);
    ASSERT_TRUE(f->GridShown());
    EXPECT_EQ(f->Grid()->CfAnagrCredDeb->recordCount(), 2);
    // The key goes to the name edit, which keeps receiving the keys while the list is open; Down
    // moves the list from ZETA SRL to ZETAMOBILI SPA.
    QTest::keyClick(f->EdtDenominazione, Qt::Key_Down);
    QTest::keyClick(f->EdtDenominazione, Qt::Key_F4);
    EXPECT_FALSE(f->GridShown()) << "F4 again closes it on the row reached";
    EXPECT_EQ(f->EdtDenominazione->GetText(), QStringLiteral("ZETAMOBILI SPA"));
    EXPECT_EQ(host.ChosenName, QStringLiteral("ZETAMOBILI SPA"));

    f->EdtDenominazione->SetText(QString());
    QTest::mouseDClick(f->EdtDenominazione, Qt::LeftButton);
    ASSERT_TRUE(f->GridShown()) << "with no name every creditor is offered";
    // At least two, because the database may hold further creditors besides those inserted here.
    EXPECT_GE(f->Grid()->CfAnagrCredDeb->recordCount(), 2);
    QTest::keyClick(f->EdtDenominazione, Qt::Key_Escape);
    EXPECT_FALSE(f->GridShown());
    EXPECT_TRUE(f->EdtIdCredDeb->GetText().isEmpty()) << "Esc chooses nothing";

    for (QWidget* w : std::initializer_list<QWidget*>{f->EdtIdCredDeb, f->EdtDenominazione})
        w->setEnabled(false);
    QTest::keyClick(f->EdtIdCredDeb, Qt::Key_F2);
    QTest::keyClick(f->EdtDenominazione, Qt::Key_F4);
    // The count stays at the two look-ups opened before the edits were disabled.
    EXPECT_EQ(lookUps, 2);
    EXPECT_FALSE(f->GridShown());
}

} // namespace
