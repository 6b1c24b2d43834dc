// The treasury's table forms opened by their menu commands: what each rights string allows, by its
// positions (read, insert, modify, delete, print), and the menu "Gestione" following the buttons.

#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "database/treasury/TranscodingCalls.h"
#include "treasury/FrmContiTesoreria.h"
#include "treasury/FrmDecodificaCodici.h"
#include "treasury/FrmTipiPagOrdinativi.h"
#include "treasury/FrmTipiPagTesoreria.h"
#include "treasury/FrmTipiRiscossione.h"
#include "treasury/tests/TreasuryTablesHost.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

namespace corvan::treasury::testing {
namespace {

class TreasuryTableFormsTest : public TreasuryTablesHost {
protected:
    void SetUp() override
    {
        TreasuryTablesHost::SetUp();
        // the transcoding has rows to modify
        ASSERT_TRUE(Call<sf::fnCFTrascDatiUpdAll>(proc, {}));
    }
};

// What a form offers in "RICERCA", and in "MODIFICA" when it may enter it.
struct RightsCase {
    const char* code;
    const char* rights;
    bool find, insert, modify, print;
    bool entersModify; // through "Modifica" or the grid's double click
    bool del;          // "Cancella" in "MODIFICA"
};

const RightsCase kCases[] = {
    // the treasury payment types
    {"TPPAGTES", "10000", true, false, false, false, false, false},
    {"TPPAGTES", "11000", true, true, false, false, false, false},
    {"TPPAGTES", "10100", true, false, true, false, true, false},
    // deleting needs "MODIFICA", which the delete right alone cannot reach
    {"TPPAGTES", "10010", true, false, false, false, false, false},
    {"TPPAGTES", "11111", true, true, true, false, true, true},
    // the flow's payment types: deleting is for users of type "M" (ADMIN is "A")
    {"PAGINF", "10000", true, false, false, false, false, false},
    {"PAGINF", "11100", true, true, true, false, true, false},
    {"PAGINF", "11111", true, true, true, false, true, false},
    // the treasury accounts: the print button stays off
    {"CONTITESOR", "10000", true, false, false, false, false, false},
    {"CONTITESOR", "10110", true, false, true, false, true, true},
    {"CONTITESOR", "11111", true, true, true, false, true, true},
    // the collection types: only the print, with its right
    {"TPRISC", "11111", false, false, false, true, false, false},
    {"TPRISC", "11110", false, false, false, false, false, false},
    // the transcoding: only "Modifica"
    {"DECCOD", "10000", true, false, false, false, false, false},
    {"DECCOD", "11111", true, false, true, false, true, false},
};

TEST_F(TreasuryTableFormsTest, EachRightsStringAllowsItsCommandsOnEveryForm)
{
    for (const RightsCase& c : kCases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.rights);
        openMenu<table::TFormTable>(c.code, S(c.rights), [&](table::TFormTable& f) {
            EXPECT_EQ(f.Mode(), table::ModeRicerca);
            EXPECT_EQ(f.StatusBar->Panel(1)->text(), S("UTENTE : ADMIN"));
            EXPECT_EQ(f.StatusBar->Panel(2)->text(), S("RICERCA"));
            EXPECT_EQ(f.BtnLookUp->isEnabled(), c.find);
            EXPECT_EQ(f.BtnInserimento->isEnabled(), c.insert);
            EXPECT_EQ(f.BtnModifica->isEnabled(), c.modify);
            EXPECT_EQ(f.btnStampa->isEnabled(), c.print);
            EXPECT_FALSE(f.BtnCancella->isEnabled());
            // the menu's commands as the buttons
            QMenu* gestione = f.findChild<QMenuBar*>()->actions().at(1)->menu();
            const QList<QAction*> items = gestione->actions();
            const QPushButton* buttons[] = {f.BtnLookUp, f.BtnInserimento, f.BtnModifica, f.BtnCancella, f.BtnAnnulla, f.BtnConferma};
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(items.at(i)->isEnabled(), buttons[i]->isEnabled()) << items.at(i)->text().toStdString();
            // a double click on the grid is "Modifica"
            emit f.DBGrid->doubleClicked(f.DBGrid->model()->index(0, 0));
            EXPECT_EQ(f.Mode() == table::ModeModifica, c.entersModify);
            EXPECT_EQ(f.BtnCancella->isEnabled(), c.del);
            EXPECT_EQ(items.at(3)->isEnabled(), c.del);
            if (f.Mode() == table::ModeModifica) {
                EXPECT_FALSE(f.DBGrid->isEnabled());
                EXPECT_FALSE(f.LockedKey().isEmpty()) << "the row is locked";
                f.Abbandona();
            }
            EXPECT_TRUE(f.LockedKey().isEmpty());
        });
    }
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CFLOCKS")), 0) << "every lock went back";
}

} // namespace
} // namespace corvan::treasury::testing
