// The daily takings, opened from the menu: the list of the working year, the month of a section with
// one amount column per rate and the totals underneath, a section without rates, the day's dialog
// with its defaults and checks, the section's lock (another session's refused with its holder), and
// work rows that stay the session's own.

#include "VatMiscFixture.h"
#include "VatTablesFixture.h"
#include "database/invoices/DailyTakingsCalls.h"
#include "database/invoices/VatTableCalls.h"

#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSetModel.h"
#include "core/table/DataSetHelpers.h"
#include "invoices/DMIva.h"
#include "invoices/FrmCorrVendita.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace corvan;
using corvan::invoices::TFormCorrDett;
using corvan::invoices::TFormCorrVendita;

namespace {

// Register 7 has two sections: 7 with rates and takings, 8 without rates for the refusal. The form
// builds the days of a month as work rows under the session's code, and the tests count them per
// session to see that they are removed on closing and never mixed with another session's. The work
// date in context, passed to each run, fixes the working year.
class FrmCorrVenditaTest : public corvan::invoices::testing::VatMiscTest {
protected:
    void SetUp() override
    {
        VatMiscTest::SetUp();
        insert(S("CIREGIVA"), {{S("IDREGIVA"), 7}, {S("FLACQVEN"), S("C")}, {S("NUMREG"), 7}, {S("DESREG"), S("Corrispettivi")}, {S("FLPERIODO"), S("M")}});
        insert(S("CISEZIVA"), {{S("IDSEZIVA"), 7}, {S("IDREGIVA"), 7}, {S("DESSEZ"), S("Negozio‡Laden")}, {S("FLRILIVA"), S("S")}, {S("CODAERARIA"), S("COR")}});
        insert(S("CISEZIVA"), {{S("IDSEZIVA"), 8}, {S("IDREGIVA"), 7}, {S("DESSEZ"), S("Bar‡Bar")}, {S("FLRILIVA"), S("S")}, {S("CODAERARIA"), S("BAR")}});
        // Inserted as 22 and then 10, while the grid shows the columns by rising rate.
        for (int rate : {22, 10})
            insert(S("CISEZIVAALIQ"), {{S("IDSEZIVA"), 7}, {S("IDALIQ"), rate}});
        // In cents: 100,00 and 22,50 on 5 March at 22%, 11,00 on 7 March at 10%. The fourth falls
        // in 2025 and must stay out of the list.
        takings(901, 22, "2026-03-05", 10000);
        takings(902, 22, "2026-03-05", 2250);
        takings(903, 10, "2026-03-07", 1100);
        takings(904, 10, "2025-11-02", 500);
        context.workDate = S("15/03/2026");
    }
    void takings(qint64 id, int rate, const char* date, qint64 cents)
    {
        insert(S("CICORRISP"), {{S("IDCORRISP"), id}, {S("NUMCORR"), S("1")}, {S("IDSEZIVA"), 7}, {S("IDALIQ"), rate}, {S("DTACORR"), S(date)},
                                {S("DESCORR"), S("Cassa")}, {S("IMPLORDO"), cents}});
    }
    void openMonth(TFormCorrVendita& f, const char* section, int month)
    {
        f.BtnInserimento->click();
        // ASSERT leaves only this helper. The outcome of Conferma is not checked here, because one
        // test expects the section to be refused.
        ASSERT_EQ(f.Mode(), S("INSERIMENTO"));
        EXPECT_EQ(f.EdtAnno->GetText(), S("2026")) << "the working year";
        f.EdtSezIva->SetText(S(section));
        // Months are passed from 1 to 12 and the combo counts from 0, so March is 3 here and index
        // 2 there.
        f.CBMese->setCurrentIndex(month - 1);
        f.BtnConferma->click();
    }
    QStringList titles(TFormCorrVendita& f)
    {
        QStringList out;
        // Hidden columns are skipped, so the list is what the user sees, from left to right.
        for (int c = 0; c < f.DBGridAlq->model()->columnCount(); ++c)
            if (!f.DBGridAlq->isColumnHidden(c))
                out << f.DBGridAlq->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    qint64 workRows(qint64 session) { return cents(S("SELECT COUNT(*) FROM CICORRISPERALIQ WHERE CODSES = ?"), {session}); }

    DispatchContext context;
};

TEST_F(FrmCorrVenditaTest, TheListHoldsTheWorkingYearAndAMonthShowsOneColumnPerRateWithItsTotals)
{
    run<TFormCorrVendita>("CORRISPVEN", S("11111"), [&](TFormCorrVendita& f) {
        EXPECT_EQ(f.Mode(), S("RICERCA"));
        EXPECT_EQ(f.CBMese->currentText(), S("Gennaio"));
        ASSERT_TRUE(f.vwFrmCiCorrisp->active());
        // Rows are fetched in portions; without this the count below could miss some.
        f.vwFrmCiCorrisp->fetchAll();
        // Three takings on two days and at two rates still make one row, since the list goes by
        // section and month.
        EXPECT_EQ(f.vwFrmCiCorrisp->fetchedRecordCount(), 1) << "only March 2026";
        EXPECT_EQ(table::ShownText(f.vwFrmCiCorrisp->fieldByName(S("DESMESE"))), S("Marzo"));
        for (QPushButton* b : {f.btnLookUp, f.BtnModifica, f.BtnCancella, f.btnStampa})
            EXPECT_FALSE(b->isEnabled());
        // the listed month, by turning to its page
        f.PGCSez->setCurrentIndex(1);
        EXPECT_EQ(f.EdtSezIva->GetText(), S("7"));
        EXPECT_EQ(f.CBMese->currentIndex(), 2);
        // Date, weekday and day total come first, so the rates start at column 3: 10% there and
        // 22% at column 4. The other test relies on these positions.
        EXPECT_EQ(titles(f), (QStringList{S("Data"), S("Giorno"), S("Totale Giorno"), S("Importo \nIVA ridotta 10%\n(10%)"),
                                          S("Importo \nIVA ordinaria 22%\n(22%)")}));
        // One row for each day of March, with or without takings.
        EXPECT_EQ(f.DM()->CICORRISPERALIQ->fetchedRecordCount() + 0, 31);
        ASSERT_TRUE(f.DM()->CICORRISPERALIQ->locate(S("NUMGIORNO"), 5));
        EXPECT_EQ(table::Field(f.DM()->CICORRISPERALIQ, "DESGIORNO"), S("giovedì"));
        // 122,50 at 22% and 11,00 at 10% make 133,50.
        EXPECT_EQ(f.FooterText(2), S("€ 133,50"));
        EXPECT_EQ(f.FooterText(3), S("€ 11,00"));
        EXPECT_EQ(f.FooterText(4), S("€ 122,50"));
        EXPECT_TRUE(f.FooterText(0).isEmpty());
        // a section without rates is refused and emptied
        openMonth(f, "8", 3);
        ASSERT_FALSE(boxes.boxes().isEmpty());
        EXPECT_EQ(boxes.boxes().last().caption, S("Gestione Corrispettivi"));
        EXPECT_EQ(lastText(), S("Il Sezionale selezionato non ha Aliquote"));
        // The form stays in insertion with the section emptied, so that another can be typed;
        // Annulla then leads back to the list page.
        EXPECT_EQ(f.Mode(), S("INSERIMENTO"));
        EXPECT_TRUE(f.EdtSezIva->GetText().isEmpty());
        f.BtnAnnulla->click();
        EXPECT_EQ(f.Mode(), S("RICERCA"));
        EXPECT_EQ(f.PGCSez->currentIndex(), 0);
    }, context);
    EXPECT_EQ(workRows(body->sessionCode()), 0) << "closing empties the session's rows";
}

TEST_F(FrmCorrVenditaTest, TheDaysDialogStartsWithTheDayAndTheTakingsAreAddedUnderTheSectionsLock)
{
    // another session's rows of the same month stay as they are
    const qint64 other = otherSession();
    // The second session gets its own rows for March 2026, the same month opened below, so a
    // deletion or update that ignored the session would show in the last count.
    ASSERT_EQ(call<sf::fnCICorrisPerAliqIns>({ .IDSEZIVA = 7, .MESE = 3, .ANNO = 2026 }, other).result, 1);
    run<TFormCorrVendita>("CORRISPVEN", S("11111"), [&](TFormCorrVendita& f) {
        openMonth(f, "7", 3);
        ASSERT_EQ(f.Mode(), S("RICERCA")) << lastText().toStdString();
        EXPECT_EQ(workRows(body->sessionCode()), 31);
        // EditDay works on the current row, so the day is chosen by moving the dataset to it.
        ASSERT_TRUE(f.DM()->CICORRISPERALIQ->locate(S("NUMGIORNO"), 6));
        bool opened = false;
        f.EditDay(1); // "Giorno"
        EXPECT_EQ(locks("CISEZIVA"), 0) << "a double-click on the day does nothing";
        corvan::invoices::SetVatFormDriver([&](QDialog& d) {
            auto* dialog = qobject_cast<TFormCorrDett*>(&d);
            ASSERT_NE(dialog, nullptr);
            opened = true;
            // Read inside the driver, because the lock exists only between the opening and the
            // closing of the dialog.
            EXPECT_EQ(locks("CISEZIVA"), 1) << "the section is locked while the dialog is open";
            EXPECT_EQ(dialog->LblAliquota->text(), S("Aliquota : 22 %"));
            EXPECT_EQ(dialog->LblData->text(), S("Data Corrispetivo.:  6/3/2026"));
            EXPECT_EQ(dialog->EdtDesCorr->GetText(), S("INCASSO DEL GIORNO"));
            // The number proposed is the day of the month, 6 for 6 March.
            EXPECT_EQ(dialog->edtNumCorr->GetText(), S("6"));
            EXPECT_TRUE(dialog->btnAggiungi->isEnabled());
            EXPECT_FALSE(dialog->BtnConferma->isEnabled());
            dialog->btnAggiungi->click();
            // While an entry is being typed the exit button turns into Annulla; it reads Esci
            // again once the entry is saved.
            EXPECT_EQ(dialog->BtnEsci->text(), S("Annulla"));
            // An amount of zero counts as missing, even though a description is there.
            dialog->EdtImpLordo->SetText(S("0"));
            dialog->BtnConferma->click();
            EXPECT_EQ(lastText(), S("Bisogna inserire importo e descrizione"));
            EXPECT_EQ(dialog->Mode(), S("INSERIMENTO"));
            {
                // The refusal lasts for this block only. The amount typed must survive it, since
                // the next Conferma sends the same 100,00 without retyping.
                corvan::invoices::testing::RefusingFunction refused("pkIvaTabBase", "fnCICorrispIns", "Sezionale chiuso");
                dialog->EdtImpLordo->SetText(S("100,00"));
                dialog->BtnConferma->click();
                EXPECT_EQ(dialog->Mode(), S("INSERIMENTO"));
                EXPECT_EQ(dialog->EdtImpLordo->GetText(), S("100,00"));
            }
            dialog->BtnConferma->click();
            EXPECT_EQ(dialog->Mode(), S("RICERCA")) << lastText().toStdString() << boxes.count();
            EXPECT_EQ(dialog->FooterText(), S("100,00"));
            EXPECT_EQ(dialog->BtnEsci->text(), S("Esci"));
            dialog->BtnEsci->click();
        });
        // Column 4 is the 22% one, which decides the rate the dialog opens with.
        f.EditDay(4); // 22 %
        EXPECT_TRUE(opened);
        // Closing the dialog has released the section.
        EXPECT_EQ(locks("CISEZIVA"), 0);
        // The 122,50 of before plus the 100,00 just added.
        EXPECT_EQ(f.FooterText(4), S("€ 222,50"));
        EXPECT_EQ(table::Field(f.DM()->CICORRISPERALIQ, "NUMGIORNO"), S("6")) << "back on the day edited";

        // a section another session holds: refused with its holder, no dialog
        const QString stamp = value(S("SELECT TMSLOCK FROM CISEZIVA WHERE IDSEZIVA = 7"));
        // The other session takes the section's lock, passing the timestamp read just above; the
        // register id is left empty. It can succeed only because the dialog has given the lock
        // back.
        ASSERT_EQ(
            call<sf::fnSezIvaRegIvaRlkDph>(
                { .PAGINA = 1, .IDSEZIVA = 7, .IDREGIVA = sf::Integer::entered(QString()), .TMSLOCK = stamp },
                other)
                .result,
            1);
        // Reset so that the check below concerns this second attempt only; the new driver just
        // records whether a dialog opens.
        opened = false;
        corvan::invoices::SetVatFormDriver([&](QDialog&) { opened = true; });
        f.EditDay(4);
        EXPECT_FALSE(opened);
        EXPECT_TRUE(lastText().contains(S("ALTRO-PC")) || lastText().contains(S("ADMIN"))) << lastText().toStdString();
    }, context);
    // The row holds the amount in cents together with the number and description proposed by the
    // dialog, which the test never changed.
    EXPECT_EQ(value(S("SELECT IMPLORDO || ' ' || NUMCORR || ' ' || DESCORR FROM CICORRISP WHERE DTACORR = '2026-03-06'")),
              S("10000 6 INCASSO DEL GIORNO"));
    EXPECT_EQ(workRows(body->sessionCode()), 0);
    // All 31 days of the other session are still there after this form has removed its own.
    EXPECT_EQ(workRows(other), 30 + 1) << "the other session's March is untouched";
}

} // namespace
