// The rows that the movement pages of both sides share: each side's captions beside its controls, in
// the page's order, the controls named by the page, the hidden ids, and the commands of a tab of rows.

#include "movements/MovementPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

using namespace corvan;
using namespace corvan::movements;
using panel::Side;

namespace {

// Builds the rows of the movement pages on throwaway widgets and compares captions, object names,
// cells and hidden state with literal tables. A test declares null control pointers and passes
// them with an object name to the panel functions, which fill them in; the result is then read
// back through the grid layout. CaptionOf does the reading for the grid tests by looking one cell
// to the left of a control. The order of the panel calls matters, because the expected positions
// follow from it.
QString L(const char* s) { return QString::fromUtf8(s); }

// Returns the source text and ignores the other arguments, so the expected captions are the
// untranslated Italian ones.
QString Tr(const char* source, const char*, int) { return QString::fromUtf8(source); }

// The caption shown left of a value in its grid of pairs ("" without one).
QString CaptionOf(QWidget* value)
{
    // The value must sit directly in a widget laid out by a QGridLayout; the lines below use the
    // grid without a check.
    auto* grid = qobject_cast<QGridLayout*>(value->parentWidget()->layout());
    const int index = grid->indexOf(value);
    int row = 0, col = 0, rows = 0, cols = 0;
    grid->getItemPosition(index, &row, &col, &rows, &cols);
    // A value in column 0 has no left neighbour, so the item stays null and the result is the
    // empty string.
    QLayoutItem* item = col > 0 ? grid->itemAtPosition(row, col - 1) : nullptr;
    auto* caption = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    // Only a label without an object name counts as a caption. The panel names its value labels,
    // so a named label on the left is another value.
    return caption && caption != value && caption->objectName().isEmpty() ? caption->text() : QString();
}

} // namespace

TEST(MovementPanelTest, EachSideCaptionsItsBudgetAndDetailRowsInThePagesOrder)
{
    // The length of each list drives the loops below. Revenue has three levels and one flag, so l4
    // and f2 stay null on that side and are not read.
    const struct {
        Side side;
        std::vector<const char*> levels, harmonised, flags;
        const char *subject, *subjectCode;
    } cases[] = {
        {Side::Expenditure,
         {"Funzione", "Servizio", "Intervento", "Voce Econ."},
         {"U.E.B. 118", "Missione", "Programma", "Titolo", "Macroaggr"},
         {"Coperto da F.P.V.", "F.P.V."},
         "Creditore",
         "Cod. Creditore"},
        {Side::Revenue,
         {"Categoria", "Risorsa", "Voce Econ."},
         {"U.E.B. 118", "Titolo", "Tipologia", "Categoria"},
         {"Ricorrenza"},
         "Debitore",
         "Cod. Debitore"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side == Side::Expenditure ? "expenditure" : "revenue");
        QWidget page;
        // The last argument is the number of caption and value pairs in a grid row: with 1, each
        // value gets a row of its own.
        page::Pairs p(&page, &Tr, 1);
        QLabel *chapter = nullptr, *ueb = nullptr, *title = nullptr, *l1 = nullptr, *l2 = nullptr, *l3 = nullptr, *l4 = nullptr;
        // The two sides need separate calls because the controls are listed in braces: four levels
        // for expenditure, three for revenue.
        if (c.side == Side::Expenditure)
            panel::ClassificationRows(p, c.side, {chapter, "LblDesCap"}, {ueb, "LUEB"}, {title, "LTIT"},
                                      {{l1, "L1"}, {l2, "L2"}, {l3, "L3"}, {l4, "L4"}});
        else
            panel::ClassificationRows(p, c.side, {chapter, "LblDesCap"}, {ueb, "LUEB"}, {title, "LTIT"},
                                      {{l1, "L1"}, {l2, "L2"}, {l3, "L3"}});
        EXPECT_EQ(CaptionOf(chapter), QString());
        EXPECT_EQ(CaptionOf(ueb), L("U.E.B."));
        EXPECT_EQ(CaptionOf(title), L("Titolo"));
        const QLabel* levels[] = {l1, l2, l3, l4};
        for (size_t i = 0; i < c.levels.size(); ++i) {
            // Stops the test before a level that was not created is dereferenced.
            ASSERT_NE(levels[i], nullptr);
            EXPECT_EQ(levels[i]->objectName(), L("L") + QString::number(i + 1));
            EXPECT_EQ(CaptionOf(const_cast<QLabel*>(levels[i])), L(c.levels[i]));
        }

        QWidget harmonised;
        page::Pairs h(&harmonised, &Tr, 1);
        // The vector gets its full size before the calls, since the panel fills the elements in
        // place.
        std::vector<QLabel*> made(c.harmonised.size(), nullptr);
        QLabel *plan = nullptr, *planText = nullptr, *f1 = nullptr, *f2 = nullptr;
        controls::TCVCurrencyEdit* cash = nullptr;
        if (c.side == Side::Expenditure) {
            panel::HarmonisedRows(h, c.side, {{made[0], "A"}, {made[1], "B"}, {made[2], "C"}, {made[3], "D"}, {made[4], "E"}});
            // The plan code goes between the harmonised rows and the tail; the row number checked
            // for the cash edit counts on this order.
            panel::PlanRow(h, {plan, "lCodPFin"});
            panel::HarmonisedTail(h, c.side, {planText, "lDesPFin"}, {{f1, "F1"}, {f2, "F2"}}, {cash, "EdtAssestCassa"});
        } else {
            panel::HarmonisedRows(h, c.side, {{made[0], "A"}, {made[1], "B"}, {made[2], "C"}, {made[3], "D"}});
            panel::PlanRow(h, {plan, "lCodPFin"});
            panel::HarmonisedTail(h, c.side, {planText, "lDesPFin"}, {{f1, "F1"}}, {cash, "EdtAssestCassa"});
        }
        for (size_t i = 0; i < made.size(); ++i)
            EXPECT_EQ(CaptionOf(made[i]), L(c.harmonised[i]));
        EXPECT_EQ(CaptionOf(plan), L("cod. P. Fin."));
        EXPECT_EQ(CaptionOf(planText), QString());
        const QLabel* flags[] = {f1, f2};
        for (size_t i = 0; i < c.flags.size(); ++i)
            EXPECT_EQ(CaptionOf(const_cast<QLabel*>(flags[i])), L(c.flags[i]));
        ASSERT_NE(cash, nullptr);
        EXPECT_EQ(cash->objectName(), L("EdtAssestCassa"));
        EXPECT_EQ(CaptionOf(cash), L("Assestato di Cassa"));
        // the cash row comes last, after the plan and the side's flags
        auto* grid = qobject_cast<QGridLayout*>(harmonised.layout());
        int row = 0, col = 0, span = 0, cols = 0;
        grid->getItemPosition(grid->indexOf(cash), &row, &col, &span, &cols);
        // Rows count from 0 with one pair each, so the index equals the number of rows above.
        // Expenditure has 5 harmonised rows, 2 for the plan's code and text, and 2 flags, which
        // gives row 9; revenue has 4 + 2 + 1, which gives row 7.
        EXPECT_EQ(row, int(c.harmonised.size() + 2 + c.flags.size()));

        QWidget detail;
        // Two pairs share a row here. CaptionOf looks only one column to the left, so it still
        // finds each value's own caption.
        page::Pairs d(&detail, &Tr, 2);
        QLabel *act = nullptr, *centre = nullptr, *manager = nullptr, *subject = nullptr, *code = nullptr;
        panel::ActCentreManagerRows(d, c.side, {act, "LAtto"}, {centre, "LCDR"}, {manager, "LResp"});
        panel::SubjectRows(d, c.side, {subject, "LCred"}, {code, "DBText"});
        EXPECT_EQ(CaptionOf(act), L("Atto"));
        EXPECT_EQ(CaptionOf(centre), L("C.d.R."));
        EXPECT_EQ(CaptionOf(manager), L("Responsabile"));
        EXPECT_EQ(CaptionOf(subject), L(c.subject));
        EXPECT_EQ(CaptionOf(code), L(c.subjectCode));
    }
}

TEST(MovementPanelTest, HeadRowsHideTheIdsWhereThePageAsksAndKeepTheirCells)
{
    QWidget head;
    // With three pairs in a row the captions take columns 0, 2 and 4 and the values columns 1, 3
    // and 5.
    page::Pairs p(&head, &Tr, 3);
    controls::TCVEdit *year = nullptr, *number = nullptr, *actId = nullptr, *chapterId = nullptr, *chapter = nullptr, *article = nullptr;
    controls::TCVDBDateTime* date = nullptr;
    controls::TCVMemo *act = nullptr, *subject = nullptr;
    controls::TCVDBLookupCombo *centre = nullptr, *manager = nullptr;
    controls::TCVCurrencyEdit *amount = nullptr, *change = nullptr;
    QLabel* description = nullptr;
    panel::NumberRows(p, {year, "EdtEser"}, {number, "EdtNum"}, {date, "EdtData"});
    // The hidden ids still use up the first two pairs of row 1, which is why the act that follows
    // lands in column 5 and not in column 1.
    panel::HiddenIds(p, {actId, "EdtIdAtto"}, {chapterId, "EdtIdCap"});
    panel::ActRows(p, {act, "EdtAtto"}, {subject, "EdtOggetto"});
    panel::CentreRows(p, Side::Revenue, {centre, "EdtCdr"}, {manager, "EdtResp"});
    panel::ChapterRows(p, {chapter, "EdtCap"}, {article, "EdtArt"}, {description, "EdtDesArt"});
    panel::AmountRows(p, {amount, "EdtImp"}, {change, "EdtImpIns"});

    // The cells follow from the order of the calls above. Counting controls from 0, control n sits
    // in row n / 3 and column 2 * (n % 3) + 1: the amount is number 12, so row 4, column 1. A
    // control added or moved in a panel function shifts all those after it.
    const struct {
        QWidget* control;
        const char* name;
        const char* caption;
        int row, col;
        bool hidden;
    } cells[] = {
        {year, "EdtEser", "Esercizio", 0, 1, false},
        {number, "EdtNum", "Numero", 0, 3, false},
        {date, "EdtData", "Data", 0, 5, false},
        {actId, "EdtIdAtto", "", 1, 1, true},
        {chapterId, "EdtIdCap", "", 1, 3, true},
        {act, "EdtAtto", "Atto", 1, 5, false},
        {subject, "EdtOggetto", "Oggetto", 2, 1, false},
        {centre, "EdtCdr", "C.d.R.", 2, 3, false},
        {manager, "EdtResp", "Responsabile", 2, 5, false},
        {chapter, "EdtCap", "Capitolo", 3, 1, false},
        {article, "EdtArt", "Articolo", 3, 3, false},
        {description, "EdtDesArt", "", 3, 5, false},
        {amount, "EdtImp", "Importo", 4, 1, false},
        {change, "EdtImpIns", "Variazione", 4, 3, false},
    };
    auto* grid = qobject_cast<QGridLayout*>(head.layout());
    for (const auto& c : cells) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.control, nullptr);
        EXPECT_EQ(c.control->objectName(), L(c.name));
        EXPECT_EQ(CaptionOf(c.control), L(c.caption));
        // The head is never shown, so isVisible would be false for every control. isHidden is true
        // only for a control that was hidden itself.
        EXPECT_EQ(c.control->isHidden(), c.hidden);
        int row = 0, col = 0, rows = 0, cols = 0;
        grid->getItemPosition(grid->indexOf(c.control), &row, &col, &rows, &cols);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(col, c.col);
    }
    // the head only shows: nothing in it can be typed into
    EXPECT_TRUE(year->isReadOnly());
    EXPECT_TRUE(act->isReadOnly());
    // The lookup combo is locked by being disabled, so it is checked through its enabled state and
    // not through a read-only flag.
    EXPECT_FALSE(centre->isEnabled());
    EXPECT_TRUE(amount->isReadOnly());
}

TEST(MovementPanelTest, EachKindOfRowsHasItsThreeCommands)
{
    // The kind of rows decides only the wording of the buttons; their object names come from the
    // caller.
    const struct {
        panel::Rows rows;
        const char *insert, *update, *remove;
    } cases[] = {
        {panel::Rows::Plain, "Inserimento", "Modifica", "Cancella"},
        {panel::Rows::Details, "Inserisci Imputazione", "Modifica Imputazione", "Cancella Imputazione"},
        {panel::Rows::Variations, "Inserisci Variazione", "Modifica Variazione", "Cancella Variazione"},
        {panel::Rows::Reversals, "Inserisci Storno", "Modifica Storno", "Cancella Storno"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.insert);
        QTabWidget tabs;
        page::DetailTab d(&tabs, "TSRows", "Righe", &Tr);
        QPushButton *insert = nullptr, *update = nullptr, *remove = nullptr;
        panel::RowCommands(d, c.rows, {insert, "BtnIns"}, {update, "BtnUpd"}, {remove, "BtnDel"});
        d.end();
        // One check for the three pointers, ahead of the lines that dereference them.
        ASSERT_TRUE(insert && update && remove);
        EXPECT_EQ(insert->objectName(), L("BtnIns"));
        EXPECT_EQ(update->objectName(), L("BtnUpd"));
        EXPECT_EQ(remove->objectName(), L("BtnDel"));
        EXPECT_EQ(insert->text(), L(c.insert));
        EXPECT_EQ(update->text(), L(c.update));
        EXPECT_EQ(remove->text(), L(c.remove));
        // The commands must belong to the tab's own page, not to the tab widget around it.
        EXPECT_EQ(insert->parentWidget(), d.page());
    }
}
