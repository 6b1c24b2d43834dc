// The coverage dialog of payment and collection orders on a demo body: which buttons a row mode and
// the flag allow, the row check, the footer, un-ticking with rows (No keeps them, Si deletes them
// all), and the flag handed back by "Applica" and "Chiudi".

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "movements/FrmDlgFlagCopertura.h"
#include "movements/tests/MovementHost.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace corvan;
using namespace corvan::movements;

namespace {

// Drives the coverage dialog through its buttons and its Conferma and Cancella methods, once for
// payment orders and once for collection orders. The fixture creates order 701 and opens it
// together with its coverage rows, as the dialog expects of its caller. Tests then insert, modify
// and delete rows and check button states, footer, messages and the rows left in the table.
// Answers to questions must be pushed before the action that asks them, because the action runs to
// its end within the call.
QString L(const char* s) { return QString::fromUtf8(s); }
const QString kMandatory = L("Errore : campi obbligatori errati o non inseriti");

// What differs between the two sides: the coverage table, its key column, the table of the orders
// and the caption of the check box. The same tests run on both.
struct Side {
    const char* side;
    const char* table;
    const char* key;
    const char* orders;
    const char* caption;
};
const Side kSides[] = {
    {"S", "CFMANDPROVVCOPERT", "IDMAND", "CFMANDATI", "Mandato a copertura  :"},
    {"E", "CFREVPROVVCOPERT", "IDREV", "CFREVERSALI", "Reversale a copertura  :"},
};

class CoverageDialogTest : public corvan::movements::testing::MovementHost, public ::testing::WithParamInterface<Side> {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        const bool expenditure = side().side == QLatin1String("S");
        // The order itself is of zero amount, and rows are still accepted on it in the tests
        // below.
        movement(L(side().orders), L(side().key), 701,
                 {{L("IDCAPITOLO"), (expenditure ? chapterS : chapterE).toLongLong()}, {L("IMPINI"), qint64(0)}});
        // the caller stands on the order and opens its rows before the dialog
        TCVOraQuery* order = expenditure ? spese->CfMandati : entrata->CfReversali;
        // The order is opened first so that the rows are opened for order 701.
        openOn(order, side().key, 701);
        rows = expenditure ? spese->CFMandProvvCopert : entrata->CFRevProvvCopert;
        openAll({rows});
    }
    void TearDown() override
    {
        // The static driver captures locals of the test by reference, so it is removed before they
        // can be used again.
        TFormDlgFlagCopertura::SetDriver({});
        MovementHost::TearDown();
    }
    const Side& side() const { return GetParam(); }
    std::unique_ptr<TFormDlgFlagCopertura> dialog(const QString& flag)
    {
        auto d = std::make_unique<TFormDlgFlagCopertura>(L("701"), L(side().side), flag);
        d->show();
        return d;
    }
    // Inserts one row through the dialog's buttons; true when it was written.
    static bool insertRow(TFormDlgFlagCopertura& d, const QString& number, const QString& amount)
    {
        // When Conferma refuses the row the dialog stays in INSERIMENTO, so the caller has to
        // cancel before inserting another.
        d.btnInsDett->click();
        d.EdtNumProvvCopert->SetText(number);
        d.EdtImporto->SetText(amount);
        return d.Conferma();
    }
    // Counts in the database rather than in the open dataset, so it proves what was really written
    // or deleted.
    int count() { return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 701").arg(L(side().table), L(side().key))).toInt(); }
    // One digit per widget, in the order of the list. The number field stands for the edits, so a
    // failed comparison shows at once which position differs.
    QString enabled(TFormDlgFlagCopertura& d)
    {
        QString s;
        for (QWidget* w : std::initializer_list<QWidget*>{d.EdtNumProvvCopert, d.btnInsDett, d.BtnUpdDett, d.btnDelDett,
                                                         d.BtnConfDett, d.BtnAnnDett, d.ChkCopertura, d.BtnApplica, d.BtnChiudi})
            s += w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    // Belongs to the data module; the fixture only borrows it, to move to a given row.
    TCVOraQuery* rows = nullptr;
};

TEST_P(CoverageDialogTest, TheFlagAndTheRowModeDecideWhatMayBePressed)
{
    auto d = dialog(L("N"));
    EXPECT_EQ(d->ChkCopertura->text(), L(side().caption));
    EXPECT_EQ(d->windowTitle(), L("Gestione ordinativo a copertura"));
    //                 edits ins upd del conf ann chk applica chiudi
    EXPECT_EQ(enabled(*d), L("000000111")); // not a coverage order: no row buttons
    d->ChkCopertura->click();
    EXPECT_EQ(enabled(*d), L("010000111")); // no rows yet: nothing to modify
    d->btnInsDett->click();
    EXPECT_EQ(d->Mode(), L("INSERIMENTO"));
    EXPECT_EQ(enabled(*d), L("100011000")); // no "Cancella" while inserting, no way out
    // The insert button is disabled at this point, so the click inside insertRow does nothing and
    // the row already being inserted is the one filled.
    ASSERT_TRUE(insertRow(*d, L("7"), L("10")));
    EXPECT_EQ(enabled(*d), L("011000111"));
    d->BtnUpdDett->click();
    EXPECT_EQ(d->Mode(), L("MODIFICA"));
    EXPECT_EQ(enabled(*d), L("100111000"));
    EXPECT_EQ(d->EdtNumProvvCopert->GetText(), L("7"));
    EXPECT_EQ(d->EdtImporto->GetAmount(), Amount::fromCents(1000));
    d->BtnAnnDett->click();
    EXPECT_EQ(d->Mode(), L("RICERCA"));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_P(CoverageDialogTest, ARowNeedsANumberAndAnAmountOtherThanZeroAndTheFooterSumsTheRows)
{
    auto d = dialog(L("S"));
    EXPECT_EQ(d->LblTotImporto->text(), L("€ 0,00"));
    struct Case {
        QString number, amount;
        bool written;
    };
    // Zero is refused but a negative amount is not, and an empty number is refused even with a
    // valid amount.
    const Case cases[] = {
        {L("1"), L("0"), false}, {L(""), L("5"), false}, {L("2"), L("-10"), true}, {L("3"), L("100"), true}, {L("4"), L("50,25"), true},
    };
    for (const Case& c : cases) {
        boxes.clear();
        EXPECT_EQ(insertRow(*d, c.number, c.amount), c.written) << c.number.toStdString() << " " << c.amount.toStdString();
        if (c.written) {
            EXPECT_EQ(boxes.count(), 0);
            EXPECT_EQ(d->Mode(), L("RICERCA"));
        } else {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, kMandatory);
            EXPECT_EQ(boxes.last().icon, IconWarning);
            EXPECT_EQ(d->Mode(), L("INSERIMENTO")); // the mode stays for the user to mend the row
            // Leaves insert mode, otherwise the insert button would stay disabled for the next
            // case.
            d->BtnAnnDett->click();
        }
    }
    EXPECT_EQ(count(), 3);
    // -10,00 + 100,00 + 50,25 = 140,25: the refused rows add nothing.
    EXPECT_EQ(d->LblTotImporto->text(), L("€ 140,25"));

    // the row of -10 modified to 0 is refused too; deleting it leaves 100 and 50,25
    ASSERT_TRUE(rows->locate(L("NUMPROVVCOPERT"), L("2")));
    // Modification acts on the current row, hence the locate before it.
    d->BtnUpdDett->click();
    d->EdtImporto->SetText(L("0"));
    EXPECT_FALSE(d->Conferma());
    boxes.clear();
    boxes.push(ResultYes);
    // Deletion is called with the dialog still in MODIFICA after the refusal, a mode in which the
    // delete button is enabled.
    EXPECT_TRUE(d->Cancella());
    EXPECT_EQ(boxes.last().text, L("Confermi la cancellazione ?"));
    EXPECT_EQ(boxes.last().icon, IconDel);
    EXPECT_EQ(d->LblTotImporto->text(), L("€ 150,25"));
    EXPECT_EQ(count(), 2);
}

TEST_P(CoverageDialogTest, UntickingWithRowsAsksNoKeepsThemAndSiDeletesThemAll)
{
    auto d = dialog(L("S"));
    ASSERT_TRUE(insertRow(*d, L("1"), L("100")));
    ASSERT_TRUE(insertRow(*d, L("2"), L("50,25")));

    boxes.push(ResultNo);
    d->ChkCopertura->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("La rimozione del flag comporta la cancellazione di tutti i dettagli.Si è sicuri di procedere?"));
    EXPECT_EQ(boxes.last().icon, IconDel);
    EXPECT_EQ(boxes.last().buttons, BtnSi | BtnNo);
    // The click had already cleared the box, so answering No has to tick it again.
    EXPECT_TRUE(d->ChkCopertura->isChecked());
    EXPECT_EQ(count(), 2);

    boxes.push(ResultYes);
    // The box is ticked again after the No, so this click un-ticks it and puts the question a
    // second time.
    d->ChkCopertura->click();
    EXPECT_FALSE(d->ChkCopertura->isChecked());
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(d->LblTotImporto->text(), L("€ 0,00"));
    EXPECT_EQ(enabled(*d), L("000000111"));

    // ticking asks nothing, un-ticking without rows neither
    boxes.clear();
    d->ChkCopertura->click();
    d->ChkCopertura->click();
    EXPECT_EQ(boxes.count(), 0);
}

TEST_P(CoverageDialogTest, TheFlagComesBackWithApplicaAndWithChiudiOnlyOnceTheRowsAreGone)
{
    struct Case {
        const char* name;
        QString flagIn;
        bool untickWithRows; // insert a row, then un-tick answering Si
        bool toggle;         // click the box once (no rows)
        const char* button;
        int result;
        QString flagOut;
    };
    // Applica returns the state of the box and Chiudi the flag passed in, except in the last case:
    // the rows have already been deleted, so N comes back even though the user closes without
    // applying.
    const Case cases[] = {
        {"applica keeps the tick", L("S"), false, false, "BtnApplica", 1, L("S")},
        {"applica after ticking", L("N"), false, true, "BtnApplica", 1, L("S")},
        {"applica after un-ticking", L("S"), false, true, "BtnApplica", 1, L("N")},
        {"chiudi after ticking", L("N"), false, true, "BtnChiudi", 2, L("N")},
        {"chiudi after un-ticking without rows", L("S"), false, true, "BtnChiudi", 2, L("S")},
        {"chiudi after deleting the rows", L("S"), true, false, "BtnChiudi", 2, L("N")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormDlgFlagCopertura::SetDriver([&](TFormDlgFlagCopertura& d) {
            d.show();
            if (c.untickWithRows) {
                EXPECT_TRUE(insertRow(d, L("1"), L("10")));
                boxes.push(ResultYes);
            }
            // One click in either case; with a row present it raises the question answered by the
            // Si pushed above.
            if (c.untickWithRows || c.toggle)
                d.ChkCopertura->click();
            d.findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
            // The button has already closed the dialog, so its result is read here and handed back
            // through ShowForm: 1 for Applica, 2 for Chiudi.
            return d.result();
        });
        QString flag = c.flagIn;
        EXPECT_EQ(TFormDlgFlagCopertura::ShowForm(L("701"), L(side().side), flag), c.result);
        EXPECT_EQ(flag, c.flagOut);
        // No case leaves a row behind, so the next one starts from an empty table.
        EXPECT_EQ(count(), 0);
    }
}

// The table name serves as the test suffix; it is unique per side and made of letters alone, as
// GoogleTest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(Sides, CoverageDialogTest, ::testing::ValuesIn(kSides),
                         [](const ::testing::TestParamInfo<Side>& i) { return std::string(i.param.table); });

} // namespace
