// The price list and the payment methods, opened from the menu: a price sent as typed and shown with
// six decimals, the rate id and combo that follow each other, deleting the last article, the reading
// right alone, a refused save that keeps the mode and what was typed, another session's lock, the
// one default payment method and the commands that follow their buttons.

#include "VatMiscFixture.h"
#include "VatTablesFixture.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "invoices/DMIva.h"
#include "invoices/FrmListino.h"
#include "invoices/FrmModPag.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace corvan;
using corvan::invoices::TFormListino;
using corvan::invoices::TFormModPag;

namespace {

// Runs the price list form against the database: a test opens it through run() with a rights
// string, works its buttons and edits, then reads CILISTINO back to compare what was stored with
// what was shown. Tests that need rows write them with article() before the form opens, and
// locks() counts the row locks that the edit modes take and give back. The payment method tests
// below inherit the same set-up.
class FrmListinoTest : public corvan::invoices::testing::VatMiscTest {
protected:
    // An article written as the form writes it; its key.
    QString article(const char* code, const char* price = "100")
    {
        // The last argument is the slot for the new key, which comes back as the last of r.values.
        // Both %1 markers take the code, so PENNA gives "Articolo PENNA‡Artikel PENNA", one text
        // for each language.
        const db::CallResult r = call(S("pkIvaTabBase"), S("fnCIListinoIns"),
                                      {S(code), S("Articolo %1‡Artikel %1").arg(S(code)), S(price), S("22"), body->sessionText(), S("?")});
        // An EXPECT and not an ASSERT, because ASSERT can't be used in a function that returns a
        // value. The empty check below keeps last() from running on an empty list after a refusal.
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.isEmpty() ? QString() : r.values.last();
    }
    // Types a complete article but doesn't save it; the form must already be in an edit mode, and
    // the caller presses Conferma.
    static void fill(TFormListino& f, const char* code, const char* price)
    {
        f.EdtCodArt->SetText(S(code));
        f.EdtDesDettArt->SetText(S("Risma di carta"));
        f.EdtAliquota->SetText(S("22"));
        f.EdtImpUni->SetText(S(price));
    }
};

TEST_F(FrmListinoTest, AnArticleIsSavedWithThePriceAsTypedAndShownWithSixDecimals)
{
    run<TFormListino>("LISTINO", S("11111"), [&](TFormListino& f) {
        EXPECT_EQ(f.Mode(), table::ModeRicerca);
        EXPECT_TRUE(f.EdtCodArt->isEnabled()) << "the code is the key Trova starts from";
        EXPECT_FALSE(f.EdtImpUni->isEnabled());
        f.BtnInserimento->click();
        ASSERT_EQ(f.Mode(), table::ModeInserimento);
        EXPECT_EQ(f.EdtImpUni->GetText(), S("0"));
        fill(f, "CARTA-A4", "12,5");
        // the rate id chooses the combo's rate, and the combo writes its id back
        EXPECT_EQ(f.EdtDescrAliquota->LookupValue(), S("22"));
        f.EdtDescrAliquota->SetLookupValue(S("10"));
        // The change is announced by hand after the value is set. The id edit must then read 10 in
        // place of the 22 that fill() typed.
        emit f.EdtDescrAliquota->OnChange();
        EXPECT_EQ(f.EdtAliquota->GetText(), S("10"));
        f.BtnConferma->click();
        EXPECT_EQ(f.Mode(), table::ModeRicerca) << lastText().toStdString();
        // After the save the edit no longer holds the typed 12,5 but the price in its six-decimal
        // form.
        EXPECT_EQ(f.EdtImpUni->GetText(), S("12,500000"));
    });
    // IMPUNI holds hundredths, so 12,5 is stored as 1250. The 10 in the middle shows that the rate
    // chosen in the combo was saved, not the one typed first.
    EXPECT_EQ(value(S("SELECT CODART || ' ' || IDALIQ || ' ' || IMPUNI FROM CILISTINO")), S("CARTA-A4 10 1250"));
    EXPECT_EQ(value(S("SELECT DESDETTART FROM CILISTINO")), S("Risma di carta"));
}

TEST_F(FrmListinoTest, TheSamePriceTextsAreShownWithSixDecimals)
{
    // The cases cover the padding of small amounts (5 cents is 0,050000), the sign, and a large
    // price, which gets no thousands separator.
    const std::pair<qint64, const char*> cases[] = {{1250, "12,500000"}, {0, "0,000000"}, {5, "0,050000"}, {-199, "-1,990000"},
                                                    {123456789, "1234567,890000"}};
    for (const auto& [cents, shown] : cases)
        EXPECT_EQ(TFormListino::PriceText(Amount::fromCents(cents)), S(shown)) << cents;
}

TEST_F(FrmListinoTest, DeletingTheLastArticleTurnsToInsertionWithEmptyEdits)
{
    // The one row in the list, so that deleting it leaves nothing to show.
    article("UNICO");
    run<TFormListino>("LISTINO", S("11111"), [&](TFormListino& f) {
        EXPECT_EQ(f.EdtCodArt->GetText(), S("UNICO"));
        // Cancella is pressed from inside Modifica, while the form holds the row's lock; the last
        // check makes sure none is left behind.
        f.BtnModifica->click();
        ASSERT_EQ(f.Mode(), table::ModeModifica);
        EXPECT_EQ(locks("CILISTINO"), 1);
        // The answer is queued before the click, because the question is asked and answered while
        // click() is still running.
        boxes.push(ResultYes);
        f.BtnCancella->click();
        EXPECT_EQ(boxes.boxes().last().text, S("Confermi la cancellazione ?"));
        EXPECT_EQ(f.Mode(), table::ModeInserimento);
        EXPECT_TRUE(f.EdtCodArt->GetText().isEmpty());
        EXPECT_TRUE(f.EdtAliquota->GetText().isEmpty());
        // An emptied form isn't blank throughout: the price goes back to 0, as at the start of an
        // insertion.
        EXPECT_EQ(f.EdtImpUni->GetText(), S("0"));
    });
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CILISTINO")), 0);
    EXPECT_EQ(locks("CILISTINO"), 0);
}

TEST_F(FrmListinoTest, AFailedSaveKeepsModeAndValuesAndADuplicateCodeIsRefused)
{
    article("PENNA");
    const QString matita = article("MATITA");
    run<TFormListino>("LISTINO", S("11111"), [&](TFormListino& f) {
        f.BtnInserimento->click();
        // Differs from PENNA in case and by a trailing blank, and still counts as the same code.
        // The message quotes it without the blank, while the edit keeps it exactly as typed.
        fill(f, "penna ", "3");
        f.BtnConferma->click();
        EXPECT_EQ(f.Mode(), table::ModeInserimento);
        EXPECT_TRUE(lastText().contains(S("Esiste già un articolo con il codice penna"))) << lastText().toStdString();
        EXPECT_EQ(f.EdtCodArt->GetText(), S("penna "));
        EXPECT_EQ(f.EdtImpUni->GetText(), S("3"));
        f.BtnAnnulla->click();
        // Modifica works on the current row, so the list is moved to MATITA first; the last query
        // looks for the new price under that key.
        ASSERT_TRUE(f.DBGrid->DataSource()->dataSet()->locate(S("CODART"), S("MATITA")));
        f.BtnModifica->click();
        ASSERT_EQ(f.Mode(), table::ModeModifica);
        {
            // While this object lives, the update function answers with a refusal. The inner
            // braces end its life, so the second Conferma reaches the real function.
            corvan::invoices::testing::RefusingFunction refused("pkIvaTabBase", "fnCIListinoUpd", "Articolo in uso");
            f.EdtImpUni->SetText(S("7,25"));
            f.BtnConferma->click();
            EXPECT_EQ(f.Mode(), table::ModeModifica);
            EXPECT_EQ(f.EdtImpUni->GetText(), S("7,25"));
            EXPECT_EQ(locks("CILISTINO"), 1) << "the lock stays for the next try";
        }
        // Nothing is typed again: the 7,25 kept by the refused save is what gets stored, as 725
        // hundredths.
        f.BtnConferma->click();
        EXPECT_EQ(f.Mode(), table::ModeRicerca);
    });
    EXPECT_EQ(cents(S("SELECT IMPUNI FROM CILISTINO WHERE IDLISTINO = ?"), {matita}), 725);
    EXPECT_EQ(locks("CILISTINO"), 0);
}

TEST_F(FrmListinoTest, AnotherSessionsLockIsRefusedNamingTheHolderAndReadingAloneChangesNothing)
{
    const QString penna = article("PENNA");
    const qint64 other = otherSession();
    const QString stamp = value(S("SELECT TMSLOCK FROM CILISTINO WHERE IDLISTINO = ?"), {penna});
    // The other session locks the row before the form opens, passing the TMSLOCK value just read
    // from it.
    ASSERT_EQ(call(S("pkIvaTabBase"), S("fnCIListinoRlkDph"), {penna, QString::number(other), stamp, S("?")}).result, 1);
    run<TFormListino>("LISTINO", S("11111"), [&](TFormListino& f) {
        f.BtnModifica->click();
        EXPECT_EQ(f.Mode(), table::ModeRicerca);
        // Either the workstation or the user is enough to name the holder.
        EXPECT_TRUE(lastText().contains(S("ALTRO-PC")) || lastText().contains(S("ADMIN"))) << lastText().toStdString();
    });
    // With just the first right set, Trova stays on and the three writing commands are off.
    run<TFormListino>("LISTINO", S("10000"), [&](TFormListino& f) {
        EXPECT_TRUE(f.BtnLookUp->isEnabled());
        EXPECT_FALSE(f.BtnInserimento->isEnabled());
        EXPECT_FALSE(f.BtnModifica->isEnabled());
        EXPECT_FALSE(f.BtnCancella->isEnabled());
        // Called directly, past the disabled button: the method has to refuse by itself and leave
        // the mode alone.
        f.Inserimento();
        EXPECT_EQ(f.Mode(), table::ModeRicerca);
    });
}

// Adds two readers that turn enabled states into strings of 1 and 0, so that one comparison covers
// a whole row of commands.
class FrmModPagTest : public FrmListinoTest {
protected:
    // which of Trova, Inserisci, Modifica, Cancella, Abbandona, Conferma are on, menu and buttons
    static QString commands(TFormModPag& f, bool menu)
    {
        QString s;
        if (menu) {
            // Takes the second menu of the bar and reads its actions in order. They must stand in
            // the same order as the buttons below, or the two strings can't be compared.
            for (QAction* a : f.findChild<QMenuBar*>()->actions().at(1)->menu()->actions())
                s += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            return s;
        }
        // The order fixes what each digit means: 111000 is Trova, Inserisci and Modifica on, the
        // other three off.
        for (QPushButton* b : {f.BtnLookUp, f.BtnInserimento, f.BtnModifica, f.BtnCancella, f.BtnAnnulla, f.BtnConferma})
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    static QString navigation(TFormModPag& f)
    {
        QString s;
        // The buttons are found by object name, so renaming one makes findChild return null and
        // breaks this helper.
        for (const char* name : {"btnFirst", "btnPrior", "btnNext", "btnLast"})
            s += f.findChild<QToolButton*>(S(name))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
};

TEST_F(FrmModPagTest, ANewMethodStartsAsTheDefaultAndTakesTheFlagOffTheOthers)
{
    run<TFormModPag>("MODPAG", S("11111"), [&](TFormModPag& f) {
        EXPECT_EQ(f.Mode(), table::ModeRicerca);
        EXPECT_EQ(f.STCodice->text(), S("1"));
        EXPECT_EQ(f.RGDefault->GetValue(), S("S"));
        EXPECT_EQ(f.EdtCodModPagXML->GetText(), S("MP05"));
        EXPECT_EQ(f.CMBDesModPagXML->LookupValue(), S("MP05"));
        f.BtnInserimento->click();
        ASSERT_EQ(f.Mode(), table::ModeInserimento);
        EXPECT_EQ(f.RGDefault->GetValue(), S("S")) << "a new method starts with Sì";
        EXPECT_TRUE(f.STCodice->text().isEmpty());
        f.EdtDescr->SetText(S("Carta di credito"));
        f.EdtCodModPagXML->SetText(S("MP08"));
        EXPECT_EQ(f.CMBDesModPagXML->LookupValue(), S("MP08")) << "the combo follows the code";
        f.BtnConferma->click();
        EXPECT_EQ(f.Mode(), table::ModeRicerca) << lastText().toStdString();
    });
    // The first method had the flag before the insertion. A count of one, together with the code
    // MP08, shows that saving the new default cleared the old one.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIMODALITAPAG WHERE FLDEFAULT = 'S'")), S("1"));
    EXPECT_EQ(value(S("SELECT CODMODPAGXML FROM CIMODALITAPAG WHERE FLDEFAULT = 'S'")), S("MP08"));
}

TEST_F(FrmModPagTest, TheMenuCommandsAndNavigationFollowTheirButtonsAndTheMode)
{
    run<TFormModPag>("MODPAG", S("11111"), [&](TFormModPag& f) {
        EXPECT_EQ(commands(f, false), S("111000"));
        EXPECT_EQ(commands(f, true), commands(f, false));
        // The digits stand for first, prior, next and last: on the first row there is nowhere to
        // go back to.
        EXPECT_EQ(navigation(f), S("0011")) << "at the first of three";
        f.DBGrid->DataSource()->dataSet()->last();
        EXPECT_EQ(navigation(f), S("1100"));
        EXPECT_EQ(f.STCodice->text(), S("3")) << "every row change shows the row";
        f.BtnModifica->click();
        ASSERT_EQ(f.Mode(), table::ModeModifica);
        EXPECT_EQ(commands(f, false), S("000111"));
        EXPECT_EQ(commands(f, true), commands(f, false));
        // Moving is blocked in Modifica, so the row being changed, which is also the locked one,
        // stays current.
        EXPECT_EQ(navigation(f), S("0000"));
        EXPECT_FALSE(f.DBGrid->isEnabled());
        // no default chosen: the method's own message
        f.RGDefault->SetItemIndex(-1);
        f.BtnConferma->click();
        EXPECT_EQ(lastText(), S("Dati obbligatori non inseriti o errati"));
        EXPECT_EQ(f.Mode(), table::ModeModifica);
        // closing during a change asks, Annulla keeps the form and its lock
        boxes.push(ResultCancel);
        f.close();
        EXPECT_EQ(lastText(), S(" Annullare l'operazione in corso ?"));
        EXPECT_TRUE(f.isVisible());
        // The cancelled close leaves the lock in place; after the OK below, the final check finds
        // it released.
        EXPECT_EQ(locks("CIMODALITAPAG"), 1);
        boxes.push(ResultOk);
        f.close();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(locks("CIMODALITAPAG"), 0);
}

} // namespace
