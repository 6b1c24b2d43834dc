// The journal forms as a user drives them: the wizard of normal entries, accruals and deferrals with
// the undoing of its steps, the management form's modes, rights and locks, the movement's entries,
// the split of a line over three centres, the source movement and the competence dates.

#include "economic/tests/JournalFormHost.h"

#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/menu/CommandDispatcher.h"
#include "economic/DMEconomica.h"
#include "economic/FramePrimaNotaCdC.h"
#include "economic/FrmDlgDateEC.h"
#include "economic/FrmDlgDettPrimaNota.h"
#include "economic/FrmDlgPrimaNota.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace corvan;
using namespace corvan::economic;
using namespace corvan::economic::testing;

namespace {

// Drives the journal's forms through the host fixture, which supplies the database, the scripted
// dialogs and the queued message box answers. A test first installs a driver under a dialog's
// name, then triggers the action that opens that dialog; the driver fills in the fields and
// returns the result the dialog closes with. Effects are then checked in the form's mode, the
// recorded box texts, the lock count and the rows read back by SQL. A driver stays installed until
// another takes its name, so scripts are set just before the action that needs them.
class JournalFormsTest : public JournalFormHost {
protected:
    // The wizard scripted step by step; the result it closed with.
    void wizard(std::function<void(TFormDlgPrimaNota&)> steps)
    {
        // The steps are copied into the driver because it runs later, when the form opens the
        // wizard. An ASSERT_ that fails inside the steps leaves just that lambda, and the driver
        // still returns the wizard's result. Callers therefore check the form's mode or the
        // database after Inserimento.
        drivers[S("FormDlgPrimaNota")] = [steps](forms::TAttributeDialog& d) {
            auto& w = static_cast<TFormDlgPrimaNota&>(d);
            steps(w);
            return w.result();
        };
    }
    // Lines typed into the line dialog one after the other ("D:E1:10:100,00"), then "Esci".
    void typedLines(const QStringList& typed)
    {
        // Each item splits on the colon into side, ledger, account and amount, so "D:E1:10:100,00"
        // gives D, E1, 10 and 100,00. One opened dialog takes the whole list, with a Conferma for
        // each item. EXPECT_ is used because ASSERT_ cannot return from a lambda that yields an
        // int.
        drivers[S("FormDlgDettPrimaNota")] = [typed](forms::TAttributeDialog& d) {
            auto& l = static_cast<TFormDlgDettPrimaNota&>(d);
            for (const QString& t : typed) {
                const QStringList p = t.split(QLatin1Char(':'));
                choose(l.Conti->CBMastro, p[1]);
                choose(l.Conti->CBConto, p[2]);
                l.EdtImporto->SetText(p[3]);
                l.RGSegno->SetValue(p[0]);
                EXPECT_TRUE(l.Conferma()) << t.toStdString();
            }
            return 1;
        };
    }
    // Starts on page 1, where the type is chosen, and ends on page 2 with the three dates typed
    // but not yet accepted. The caller decides whether Fine or another Avanti follows. Start and
    // end stay empty for a normal entry.
    static void header(TFormDlgPrimaNota& w, const char* type, const char* date, const char* start = "", const char* end = "")
    {
        w.RGTipo->SetValue(S(type));
        w.Avanti();
        w.DtpDataReg->SetText(S(date));
        w.DtpDataIni->SetText(S(start));
        w.DtpDataFin->SetText(S(end));
    }
    // Relies on ids growing with each insertion: the highest id is the entry just made. Ask for it
    // before anything else inserts an entry.
    QString lastEntry() { return value(S("SELECT MAX(IDPRIMANOTA) FROM CEPRIMANOTA")); }
};

// Follows one normal entry from the wizard to the list: the header alone is stored and locked,
// confirming without lines is refused, and two lines make it confirmable even though they differ
// by a cent. The lock count goes from 1 to 0 at the successful Conferma.
TEST_F(JournalFormsTest, ANormalEntryIsAHeaderWithLinesAndConfirmingLetsItGo)
{
    TFormGestPrimaNota* f = open();
    wizard([](TFormDlgPrimaNota& w) {
        header(w, "0", "15/03/2025");
        EXPECT_FALSE(w.BtnAvanti->isEnabled()) << "a normal entry never reaches pages 3 and 4";
        EXPECT_TRUE(w.BtnFine->isEnabled());
        w.Fine();
    });
    f->Inserimento();
    ASSERT_EQ(f->Mode(), S("INSERIMENTO"));
    const QString id = lastEntry();
    // The expected text is the registration number, the date in the database's ISO form and the
    // type: number 1, 15/03/2025 stored as 2025-03-15, and type 0.
    EXPECT_EQ(value(S("SELECT NUMREG || ' ' || DATAREG || ' ' || FLTIPOREG FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {id.toLongLong()}),
              S("1 2025-03-15 0"));
    // The lock outlives the wizard, because the entry is still being completed in the form.
    EXPECT_EQ(locks(), 1);

    boxes.clear();
    EXPECT_FALSE(f->Conferma());
    EXPECT_EQ(boxTexts(), QStringList{S("Errore! Non può essere inserita una registrazione senza dettagli")});
    EXPECT_EQ(f->Mode(), S("INSERIMENTO"));

    typedLines({S("D:E1:10:100,00"), S("A:RATA:100:99,99")});
    f->BtnInsDett->click();
    EXPECT_EQ(lines(id), (QStringList{S("D E1/10 100,00"), S("A RATA/100 99,99")}));
    // 100,00 on side D less 99,99 on side A leaves 0,01, which is one cent.
    EXPECT_EQ(f->LblSbilancio->text(), S("Sbilancio : ") + FormatCurrency(Amount::fromCents(1)));
    ASSERT_TRUE(f->Conferma());
    EXPECT_EQ(boxTexts(), QStringList{S("Attenzione! Sbilancio della registrazione, gli importi dei dettagli non quadrano")})
        << "an unbalanced entry is saved after the notice";
    EXPECT_EQ(f->Mode(), S("RICERCA"));
    // After the return to RICERCA the list must still stand on the entry just confirmed, otherwise
    // the SBILANCIATA read next would belong to another row.
    EXPECT_EQ(dm->CEPrimaNotaMov->fieldByName(S("IDPRIMANOTA"))->asString(), id);
    EXPECT_EQ(dm->CEPrimaNotaMov->fieldByName(S("SBILANCIATA"))->asString(), S("S")) << "and the list marks it at once";
    EXPECT_EQ(locks(), 0);
}

// The period from 01/10/2024 to 31/03/2025 has 182 days, 92 of them up to 31/12/2024 and 90 after.
// Type 1 books 1000,00 * 92 / 182 = 505,49 and type 2 books 1000,00 * 90 / 182 = 494,51, which
// together make the full 1000,00 again.
TEST_F(JournalFormsTest, AccrualsAndDeferralsWriteTheShareBalancedOnAccount100)
{
    // "side" is what is typed in the wizard, "economic" the side on which the share lands on
    // E1/10. Type 1 keeps the typed side and type 2 turns it round. The balancing line stands on
    // the side opposite to the economic one, and its ledger changes with both type and side.
    const struct {
        const char *type, *side, *share, *economic, *balancing;
    } cases[] = {{"1", "D", "505,49", "D", "A RATP/100"}, {"1", "A", "505,49", "A", "D RATA/100"}, {"2", "D", "494,51", "A", "D RISA/100"},
                 {"2", "A", "494,51", "D", "A RISP/100"}};
    TFormGestPrimaNota* f = open();
    // The wizard works on the year of this combo and moves a date of another year into it. Without
    // 2024 here, 31/12/2024 would not stay the registration date and the day counts behind the
    // shares would change.
    choose(f->DBLKEser, S("2024"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + c.side);
        wizard([&c](TFormDlgPrimaNota& w) {
            header(w, c.type, "31/12/2024", "01/10/2024", "31/03/2025");
            w.Avanti();
            ASSERT_EQ(w.Page(), 3);
            choose(w.Conti->CBMastro, S("E1"));
            choose(w.Conti->CBConto, S("10"));
            w.EdtImporto->SetText(S("1000,00"));
            w.RGSegno->SetValue(S(c.side));
            w.Avanti();
            ASSERT_EQ(w.Page(), 4);
            // Taken from the expected economic side, not from the typed one: for type 2 typed on D
            // the share has to appear in the A field of the economic account and in the D field of
            // the balancing one.
            const bool debit = QString::fromLatin1(c.economic) == QLatin1String("D");
            EXPECT_EQ((debit ? w.EdtDareEc : w.EdtAvereEc)->GetAmount().toWireText(), S(c.share));
            EXPECT_EQ((debit ? w.EdtAvereBil : w.EdtDareBil)->GetAmount().toWireText(), S(c.share));
            EXPECT_EQ(w.LblContoBil->text(), S("100"));
            w.Fine();
        });
        f->Inserimento();
        ASSERT_EQ(f->Mode(), S("INSERIMENTO"));
        // For type 1 on D this reads "D E1/10 505,49" and "A RATP/100 505,49". The amount typed,
        // 1000,00, is not in either line.
        EXPECT_EQ(lines(lastEntry()), (QStringList{S(c.economic) + S(" E1/10 ") + S(c.share), S(c.balancing) + S(" ") + S(c.share)}));
        EXPECT_EQ(f->LblSbilancio->text(), S("Sbilancio : ") + FormatCurrency(Amount()));
        ASSERT_TRUE(f->Conferma());
        // The same form serves the next case. Conferma has left it in RICERCA, so the view is
        // renewed before Inserimento is called again.
        f->Visualizza();
    }
}

// The wizard writes as it goes: the header on entering page 3, a line on entering page 4. Going
// back or cancelling must therefore delete what is already in the database, and the row counts
// after each step show when that happens.
TEST_F(JournalFormsTest, TheWizardKeepsItsYearAndUndoesWhatItWroteWhenLeftBehind)
{
    TFormGestPrimaNota* f = open();
    choose(f->DBLKEser, S("2024"));
    int headers = 0;
    wizard([&](TFormDlgPrimaNota& w) {
        // The registration date is typed with 2025 on purpose while the combo holds 2024. The
        // period's own dates cross the year end and are given as they should be.
        header(w, "1", "15/03/2025", "01/10/2024", "31/03/2025");
        EXPECT_EQ(w.DtpDataReg->GetText(), S("15/03/2024")) << "a date of another year keeps day and month";
        w.Avanti();
        ASSERT_EQ(w.Page(), 3);
        headers = count("CEPRIMANOTA").toInt();
        EXPECT_EQ(headers, 1);
        w.Indietro();
        EXPECT_EQ(w.Page(), 2);
        EXPECT_EQ(count("CEPRIMANOTA"), S("0")) << "back on page 2 the header goes";
        w.Avanti();
        EXPECT_EQ(count("CEPRIMANOTA"), S("1")) << "forward again makes a new one";
        choose(w.Conti->CBMastro, S("E1"));
        choose(w.Conti->CBConto, S("10"));
        w.EdtImporto->SetText(S("1000,00"));
        w.RGSegno->SetValue(S("D"));
        w.Avanti();
        ASSERT_EQ(w.Page(), 4);
        // The pair of lines is not complete yet at this point: one row exists on page 4, and the
        // second is there after Fine. Annulla is called in this half-written state so that both
        // the header and the lone line have to be removed.
        EXPECT_EQ(count("CERIGHEPRINOT"), S("1"));
        w.Annulla();
    });
    f->Inserimento();
    EXPECT_EQ(f->Mode(), S("VISTE"));
    EXPECT_EQ(count("CEPRIMANOTA"), S("0")) << "Annulla on page 4 deletes the entry";
    EXPECT_EQ(count("CERIGHEPRINOT"), S("0")) << "and its lines";
    EXPECT_EQ(count("CEPRINOTCDC"), S("0"));
    // The lock taken with the header must go together with the header, or the cancelled entry
    // would leave one behind.
    EXPECT_EQ(locks(), 0);
}

// Covers two separate reasons why an entry cannot be changed: its year is closed, which reduces
// the rights and disables the buttons, or another session holds its lock, which is found out when
// Modifica is tried.
TEST_F(JournalFormsTest, AClosedYearIsOnlyReadAndAnotherSessionsEntryIsRefused)
{
    // Gives the closed year an entry of its own, so that a disabled BtnModifica further down
    // cannot be put down to an empty list.
    entry(2023, "10/05/2023");
    const QString open24 = entry(2024, "10/05/2024", {S("D:E1:10:5,00")});
    // Set before the form opens. The form is opened with full rights, "11111", and has to come
    // down to "10000" by itself whenever 2023 is chosen.
    option("ESERCONSCHIUSO", S("2023"));
    TFormGestPrimaNota* f = open("11111");
    const struct {
        const char *year, *rights;
    } years[] = {{"2023", "10000"}, {"2024", "11111"}, {"2025", "11111"}};
    // The closed year comes first, so the two cases after it also show that the reduced rights are
    // given back when the user moves on to an open year.
    for (const auto& y : years) {
        choose(f->DBLKEser, S(y.year));
        EXPECT_EQ(f->RightsInForce(), S(y.rights)) << y.year;
        EXPECT_EQ(f->BtnInserimento->isEnabled(), QString::fromLatin1(y.rights) == QLatin1String("11111")) << y.year;
    }
    choose(f->DBLKEser, S("2023"));
    EXPECT_FALSE(f->BtnModifica->isEnabled());

    // The lock is taken by a second session, not by the one the form works in. Modifica must then
    // stay in VISTE and show one box that names the user holding the entry.
    const qint64 other = body->openSession();
    ASSERT_EQ(lockEntry(open24, other).result, 1);
    choose(f->DBLKEser, S("2024"));
    boxes.clear();
    f->Modifica();
    EXPECT_EQ(f->Mode(), S("VISTE"));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(S("ADMIN"))) << boxes.last().text.toStdString();
}

// Builds a commitment through the server's functions so that the server itself makes the journal
// entry, then opens the journal on that commitment. The rest checks the year: the current one is
// not 2024, yet the combo, the wizard and the new entry must all use the movement's 2024.
TEST_F(JournalFormsTest, FromACommitmentTheJournalShowsTheEntryTheServerMadeAndInsertsOnTheCommitmentsYear)
{
    // a commitment of 2024 on a chapter linked to a cost and a debt, its detail written as the form writes it
    ASSERT_EQ(call("fnCfAnagCapIns", {S("S"), S("9911"), S("1"), S("Servizi"), S("B1"), S("9"), S("A2"), S("2"), S("N"), S("<SES>"), S("?")}, 0,
                   "PkContGEN").result, 1);
    exec(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, STANZINI) VALUES (9911, 2024, 'S', 9911, 1, 10000000)"));
    insert(S("CFIMPEGNI"), {{S("IDIMP"), 9201}, {S("ESER"), 2024}, {S("NUMIMP"), 78}, {S("IDCAPITOLO"), 9911}, {S("DTAIMP"), S("2024-04-02")}});
    // The stamp is read just before the lock call that receives it, because locking compares it
    // with the row's current one. An update of the commitment between the two steps would make the
    // stamp stale.
    const QString stamp = value(S("SELECT TMSLOCK FROM CFIMPEGNI WHERE IDIMP = 9201"));
    ASSERT_EQ(call("fnCfImpegniRLkDph", {S("9201"), S("<SES>"), stamp, S("?")}, 0, "pkGestSpeseImp").result, 1);
    const QString centre = value(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA")), subject = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB"));
    // Inserting this detail of 120,00 is what makes the entry. Its two lines come from the
    // accounts given to the chapter above: B1/9 on side D and A2/2 on side A.
    const db::CallResult detail = call("fnCFDettImpIns", {S("9201"), S("02/04/2024"), QString(), S("Fornitura"), centre, subject, QString(), S("120,00"),
                                                          S("N"), S("N"), S("<SES>"), S("?")}, 0, "pkGestSpeseImp");
    ASSERT_EQ(detail.result, 1) << detail.errDiag.toStdString();

    // The last argument, 4, selects the commitment as the kind of movement here. It is a different
    // numbering from the phases of the movement dialog, where a commitment is 6.
    TFormGestPrimaNota* f = open("11111", false, S("9201"), 4);
    TCVOraQuery* list = dm->CEPrimaNotaMov;
    ASSERT_TRUE(list->active());
    ASSERT_EQ(list->recordCount(), 1);
    EXPECT_EQ(list->fieldByName(S("ESER"))->asString(), S("2024"));
    EXPECT_EQ(lines(list->fieldByName(S("IDPRIMANOTA"))->asString()), (QStringList{S("D B1/9 120,00"), S("A A2/2 120,00")}));
    EXPECT_EQ(f->DBLKEser->LookupValue(), S("2024")) << "the year combo names the movement's year";
    EXPECT_EQ(f->DBLKEser->currentText().trimmed(), S("2024"));
    // a further entry of the movement starts on the movement's year, not on none
    QString year;
    // The year is copied out of the wizard while it is open, then Annulla leaves without writing,
    // so this round adds no entry to the count taken below.
    wizard([&year](TFormDlgPrimaNota& w) {
        year = w.EdtEser->text();
        w.Annulla();
    });
    f->Inserimento();
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_EQ(year, S("2024"));

    // a manual entry is none of the movement's: the list widens to its year so that it can be completed
    const QString entries = count("CEPRIMANOTA");
    wizard([](TFormDlgPrimaNota& w) {
        header(w, "0", "10/04/2024");
        w.Fine();
    });
    f->Inserimento();
    ASSERT_EQ(f->Mode(), S("INSERIMENTO"));
    // The entry made by hand has no link to commitment 9201, so the filtered list could not
    // contain it. The form has to lift the filter itself, and the button must show that it did.
    EXPECT_TRUE(f->BtnRimuoviFiltro->isChecked());
    EXPECT_EQ(list->fieldByName(S("IDPRIMANOTA"))->asString(), lastEntry());
    // An entry made by hand carries phase 11, which is also the value the search by movement uses
    // to find such entries.
    EXPECT_EQ(list->fieldByName(S("IDFASEBILFIN"))->asString(), S("11"));
    EXPECT_EQ(list->fieldByName(S("ESER"))->asString(), S("2024"));
    // The answer is queued before the call that asks the question, since Abbandona opens its box
    // and needs the reply at once.
    boxes.push(ResultYes);
    f->Abbandona();
    EXPECT_EQ(f->Mode(), S("VISTE"));
    EXPECT_EQ(count("CEPRIMANOTA"), entries) << "abandoned without lines, the new entry is not kept";
    EXPECT_EQ(locks(), 0);
}

// Opens the journal the way another form's command does, through the dispatcher, first for a
// commitment with an entry, then for one that does not exist. The driver stands in for the user
// and notes what the form shows before it closes.
TEST_F(JournalFormsTest, AMovementsPrimaNotaOpensItsEntriesAndAFailedViewOpensNothing)
{
    // Two entries in the same year tell the filtered list from the full one: the movement shows
    // "mine" alone, and lifting the filter brings the count to 2.
    const QString mine = entry(2025, "05/05/2025"), other = entry(2025, "06/05/2025");
    insert(S("CFIMPEGNI"), {{S("IDIMP"), 9101}, {S("ESER"), 2025}, {S("NUMIMP"), 77}});
    // The detail row's IDPRIMANOTA is what ties the commitment to the entry; the commitment's own
    // row holds no reference to it.
    insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 9101}, {S("NUMDETTIMP"), 1}, {S("IDPRIMANOTA"), mine.toLongLong()}});
    RegisterJournalForms();
    QStringList listed;
    bool filterOffer = false;
    int allOfYear = 0;
    // The driver writes to local variables by reference, so it must be taken away before they go
    // out of scope and before a later open() that does not expect it.
    TFormGestPrimaNota::SetDriver([&](TFormGestPrimaNota& f) {
        TCVOraQuery* list = TDMEconomica::instance()->CEPrimaNotaMov;
        listed.clear();
        // The query may be closed here: for a commitment that does not exist the form comes up
        // without a list. Reading rows is then skipped and the count is reported as -1.
        if (list->active())
            for (list->first(); !list->eof(); list->next())
                listed << list->fieldByName(S("IDPRIMANOTA"))->asString();
        // Read before the button is checked, because checking it reloads the list without the
        // movement's filter and would replace the rows collected above.
        filterOffer = f.BtnRimuoviFiltro->isEnabled();
        // without the filter of the movement: every entry of the current year
        f.BtnRimuoviFiltro->setChecked(true);
        allOfYear = list->active() ? list->recordCount() : -1;
        return 0;
    });
    const auto prima = [](const QString& id) {
        ShowFormArgs a;
        a.procedure = S("TFormGestPrimaNota.ShowForm");
        a.shape = CommandArgs::Rights;
        a.caption = S("Impegni");
        a.user = S("ADMIN");
        a.rights = S("11111");
        a.constants = {0, id, 4};
        CommandDispatcher::instance().CallProcedure(a.procedure, a);
    };
    prima(S("9101"));
    EXPECT_EQ(listed, QStringList{mine});
    EXPECT_TRUE(filterOffer);
    EXPECT_EQ(allOfYear, 2);
    boxes.clear();
    prima(S("9102"));
    // The first call left "mine" in this list, so finding it empty also proves that the driver ran
    // again, that is, the form did open but with no active query.
    EXPECT_EQ(listed, QStringList()) << "no list opened";
    EXPECT_EQ(boxTexts(), QStringList{S("L'impegno 9102 non esiste più: aggiornare i dati.")});
    TFormGestPrimaNota::SetDriver({});
    Q_UNUSED(other);

    // Without the current year the form has nothing to start on; opening it must name the missing
    // option in a box.
    option("ESERCORSO", QString());
    boxes.clear();
    open();
    EXPECT_EQ(boxTexts(), QStringList{S("Manca l'opzione ESERCORSO (esercizio in corso): la prima nota non può essere aperta.")});
}

// Splits 900,00 into three rows of 300,00 from the form, then tries to lower the line by one cent
// under that total. The refusal must leave the stored line as it was.
TEST_F(JournalFormsTest, AnEconomicLineIsSplitOverThreeCentresAndNotReducedBelowTheSplit)
{
    const QString id = entry(2025, "05/05/2025", {S("D:E1:10:900,00")});
    TFormGestPrimaNota* f = open();
    EXPECT_FALSE(f->PCCentri->isTabVisible(1)) << "without SCHEMAZORAK the sibling tab is hidden";
    f->Modifica();
    ASSERT_EQ(f->Mode(), S("MODIFICA"));
    // In Qt a child of a form that is not shown reports isVisible() as false, so the panel is
    // required to be visible just when the form itself is.
    EXPECT_TRUE(f->PCCentri->isVisible() || !f->isVisible());
    ASSERT_TRUE(f->FramePNotaCdC1->BtnScomponi->isEnabled());
    drivers[S("FormDlgPNotCdC")] = [](forms::TAttributeDialog& d) {
        auto& s = static_cast<TFormDlgPNotCdC&>(d);
        // There is nothing to confirm until Applica has built the frames for the number of rows
        // set in the spin box.
        EXPECT_FALSE(s.BtnConferma->isEnabled());
        s.SpinDettagli->setValue(3);
        s.Applica();
        const QList<TFrameDlgDettPNotCdC*> frames = s.Frames();
        EXPECT_EQ(frames.size(), 3);
        const char* centres[] = {"0001", "0002", "0003"};
        for (int i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i]->objectName(), S("FrameDlgDettPNotCdC") + QString::number(i + 1));
            frames[i]->EdtCdC->SetText(S(centres[i]));
            frames[i]->EdtImporto->SetText(S("300,00"));
        }
        s.Conferma();
        return s.result();
    };
    f->FramePNotaCdC1->BtnScomponi->click();
    // Amounts are stored in cents, so 900,00 reads 90000. Three rows and no fourth mean that no
    // remainder is left on centre "0".
    EXPECT_EQ(value(S("SELECT COUNT(*) || ' ' || CAST(SUM(IMPORTO) AS VARCHAR(12)) FROM CEPRINOTCDC")), S("3 90000"));
    EXPECT_EQ(f->FramePNotaCdC1->LblTotale->text(), FormatCurrency(Amount::fromCents(90000)));

    drivers[S("FormDlgDettPrimaNota")] = [](forms::TAttributeDialog& d) {
        auto& l = static_cast<TFormDlgDettPrimaNota&>(d);
        EXPECT_EQ(l.Conti->Ledger(), S("E1"));
        l.EdtImporto->SetText(S("899,99"));
        // 899,99 is one cent below the 900,00 already split, the closest amount that has to be
        // refused. The dialog stays open after a refusal, so the driver then leaves it with 2.
        EXPECT_FALSE(l.Conferma());
        return 2;
    };
    boxes.clear();
    f->BtnModDett->click();
    EXPECT_EQ(boxTexts(), QStringList{S("Errore. Il totale sui dettagli risulta maggiore dell'importo del dettaglio di prima nota")});
    EXPECT_EQ(lines(id), QStringList{S("D E1/10 900,00")});
    boxes.push(ResultYes);
    f->Abbandona();
    EXPECT_EQ(f->Mode(), S("VISTE"));
    EXPECT_EQ(locks(), 0);
}

// The line dialog changing a line keeps its status bar one line high under its fields, whether the
// line shows its cost centres (an economic ledger) or not.
TEST_F(JournalFormsTest, TheLineDialogChangingALineKeepsItsStatusBarOneLineHigh)
{
    // RATA is not an economic ledger and hides the cost centres, while E1 shows them. The two
    // layouts differ in height, which is what could stretch the status bar.
    const struct {
        const char* line;
        bool centres;
    } cases[] = { { "D:RATA:100:100,00", false }, { "D:E1:10:100,00", true } };
    for (const auto& c : cases) {
        const QString id = entry(2025, "05/05/2025", { S(c.line) });
        TFormGestPrimaNota* f = open();
        // The second case adds its entry beside that of the first, so the list has to be placed on
        // the right one before Modifica.
        ASSERT_TRUE(TDMEconomica::instance()->CEPrimaNotaMov->locate(S("IDPRIMANOTA"), id.toLongLong()))
            << c.line;
        f->Modifica();
        ASSERT_EQ(f->Mode(), S("MODIFICA")) << c.line;
        int barHeight = 0, barHint = 0, panels = 0, tallPanels = 0;
        bool centresShown = false;
        drivers[S("FormDlgDettPrimaNota")] = [&](forms::TAttributeDialog& d) {
            auto& l = static_cast<TFormDlgDettPrimaNota&>(d);
            // Heights are settled when the dialog is shown and its events are processed; measured
            // earlier, the bar would not yet have its laid out size.
            l.show();
            QApplication::processEvents();
            barHeight = l.StatusBar->height();
            barHint = l.StatusBar->sizeHint().height();
            centresShown = l.PCCentri->isVisible();
            // Counts the panels and, by adding a bool, those taller than two lines of text. The
            // index and the counter advance together, so "panels" ends as the number of panels
            // checked.
            for (int i = 0; i < l.StatusBar->PanelCount(); ++i, ++panels)
                tallPanels += l.StatusBar->Panel(i)->height() > 2 * l.StatusBar->fontMetrics().height();
            return 2;
        };
        f->BtnModDett->click();
        EXPECT_EQ(centresShown, c.centres) << c.line;
        EXPECT_EQ(panels, 3) << c.line;
        EXPECT_EQ(tallPanels, 0) << c.line;
        // The bar may be lower than its preferred height but not higher; a greater height would
        // mean it has taken space that belongs to the fields.
        EXPECT_LE(barHeight, barHint) << c.line;
        boxes.push(ResultYes);
        f->Abbandona();
    }
}

// Builds the movement dialog directly for five phases over one entry that is linked to a
// commitment detail. Phase 6 looks among the commitments and finds it; the other four find nothing
// for the entry and must show the notice in place of the movement's panel.
TEST_F(JournalFormsTest, TheSourceMovementShowsThePanelsOfItsPhase)
{
    const QString id = entry(2025, "05/05/2025");
    // on a chapter of the register and a cost centre: each is shown with its name
    const QString chapter = value(S("SELECT MIN(p.IDCAPITOLO) FROM CFCAPITOLIPEG p JOIN CFANAGRAFICACAPITOLI a ON a.APP = p.APP AND a.CAP = p.CAP "
                                    "AND a.ART = p.ART WHERE p.APP = 'S'"));
    ASSERT_FALSE(chapter.isEmpty());
    const QString chapterText = value(S("SELECT COALESCE(p.UEB, '') || ' ' || CAST(p.CAP AS VARCHAR(12)) || '/' || CAST(p.ART AS VARCHAR(12)) || ' ' || "
                                        "a.DESANAGRCAP FROM CFCAPITOLIPEG p JOIN CFANAGRAFICACAPITOLI a ON a.APP = p.APP AND a.CAP = p.CAP "
                                        "AND a.ART = p.ART WHERE p.IDCAPITOLO = ?"),
                                      {chapter.toLongLong()});
    insert(S("CFIMPEGNI"), {{S("IDIMP"), 9201}, {S("ESER"), 2025}, {S("NUMIMP"), 88}, {S("DTAIMP"), S("2025-04-01")}, {S("IDCAPITOLO"), chapter.toLongLong()}});
    insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 9201}, {S("NUMDETTIMP"), 1}, {S("IMPINI"), qint64(12345)}, {S("IDPRIMANOTA"), id.toLongLong()},
                                {S("CODCDC"), S("0")}});
    // No management form is opened in this test, so the data module is created here, after the
    // rows are in place.
    dm = std::make_unique<TDMEconomica>();
    // "other" says whether the phase has the additional panel, "found" whether the movement
    // exists. They are independent: phase 7 shows the additional panel although it finds no
    // movement, and phase 1 shows neither.
    const struct {
        int phase;
        const char *header, *counterpart;
        bool other, found;
    } phases[] = {{6, "Tipo Movimento :  IMPEGNO", "Creditore", false, true},
                  {1, "Tipo Movimento :  ACCERTAMENTO", "Debitore", false, false},
                  {7, "Tipo Movimento :  VARIAZIONE IMPEGNO", "Creditore", true, false},
                  {9, "Tipo Movimento :  FATTURA DI ACQUISTO", "Creditore", true, false},
                  {5, "Tipo Movimento :  STORNO REVERSALE", "Debitore", true, false}};
    for (const auto& p : phases) {
        SCOPED_TRACE(p.phase);
        TFormDlgDettMovPNot d(p.phase, id);
        EXPECT_EQ(d.LblTipoMovimento->text(), S(p.header));
        EXPECT_EQ(d.LblTitCreditore->text(), S(p.counterpart));
        // The dialog is never shown, so isVisible() would be false for every panel. isHidden()
        // reports whether the dialog itself has hidden the panel, which is the thing to check.
        EXPECT_EQ(!d.GBAltro->isHidden(), p.other);
        EXPECT_EQ(!d.GBMovimento->isHidden(), p.found);
        EXPECT_EQ(!d.LblDatiNonPresenti->isHidden(), !p.found);
        if (p.found) {
            EXPECT_EQ(d.LblNumero->text(), S("88"));
            EXPECT_EQ(d.LblData->text(), S("01/04/2025"));
            EXPECT_EQ(d.LblImporto->text(), FormatCurrency(Amount::fromCents(12345)));
            EXPECT_EQ(d.LblCapitolo->text(), chapterText.trimmed());
            // The detail was written with centre "0", which stands for the part not yet assigned
            // and is shown under that wording.
            EXPECT_EQ(d.LblCdC->text(), S("0 Da ripartire"));
        }
    }
}

// Four entries reach the dialog by different ways: a purchase and a sale invoice paid through a
// petty cash voucher, an invoice linked straight to a commitment detail, and a variation of an
// assessment. In all four a movement is found, but where its data come from differs.
TEST_F(JournalFormsTest, TheOtherPanelShowsTheVariationOrTheInvoiceAndAPettyCashVoucherStandsInForTheDetail)
{
    const QString purchase = entry(2025, "05/05/2025"), sale = entry(2025, "05/05/2025"), linked = entry(2025, "05/05/2025"),
                  variation = entry(2025, "05/05/2025");
    insert(S("CFIMPEGNI"), {{S("IDIMP"), 9301}, {S("ESER"), 2025}, {S("NUMIMP"), 41}, {S("DTAIMP"), S("2025-02-01")}});
    insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 9301}, {S("NUMDETTIMP"), 1}, {S("IMPINI"), qint64(9900)}});
    insert(S("CFACCERTAMENTI"), {{S("IDACC"), 9302}, {S("ESER"), 2025}, {S("NUMACC"), 17}, {S("DTAACC"), S("2025-02-02")}});
    // an increase of the assessment's detail, of a type of variation
    insert(S("CFDETTACCERTAMENTI"), {{S("IDACC"), 9302}, {S("NUMDETTACC"), 1}, {S("IMPINI"), qint64(5000)}});
    const QString type = value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR"));
    ASSERT_FALSE(type.isEmpty());
    insert(S("CFVARACC"), {{S("IDACC"), 9302}, {S("NUMDETTACC"), 1}, {S("NUMVARACC"), 1}, {S("ESER"), 2025}, {S("DTAMOV"), S("2025-04-04")},
                           {S("IDTIPOVAR"), type.toLongLong()}, {S("IMPAUMCOMP"), qint64(700)}, {S("IDPRIMANOTA"), variation.toLongLong()}});
    const QString typeName = value(S("SELECT DESTIPOVAR FROM CFTIPIVAR WHERE IDTIPOVAR = ?"), {type.toLongLong()});
    // the invoices' register
    const QString section = value(S("SELECT MIN(IDSEZIVA) FROM CISEZIVA"));
    // Built the way the dialog is expected to show it, the section's code, a blank and its
    // description; trimming removes the blank when the code is empty. With no section in the
    // database the expected text is empty too.
    const QString register_ = section.isEmpty() ? QString()
                                                : (value(S("SELECT COALESCE(CODAERARIA, '') FROM CISEZIVA WHERE IDSEZIVA = ?"), {section.toLongLong()}) +
                                                   S(" ") + value(S("SELECT DESSEZ FROM CISEZIVA WHERE IDSEZIVA = ?"), {section.toLongLong()})).trimmed();
    insert(S("ECCASSE"), {{S("IDCASSA"), 9301}, {S("DESCASSA"), S("Cassa economale")}});
    // The same reason code 5 exists for both values of APP with different descriptions. A lookup
    // by code alone could then show the text of the wrong side.
    insert(S("ECCAUSALI"), {{S("APP"), S("S")}, {S("CODCAUSALE"), 5}, {S("DESCAUSALE"), S("Cancelleria")}});
    insert(S("ECCAUSALI"), {{S("APP"), S("E")}, {S("CODCAUSALE"), 5}, {S("DESCAUSALE"), S("Diritti di segreteria")}});
    // The third invoice carries a commitment and its detail, so its link row names them; for the
    // first two the zero means that the link row leaves these columns out. The entries are held by
    // reference to the strings above, which outlive the table.
    const struct { qint64 invoice; const char* side; const QString& entry; qint64 commitment, detail; } invoices[] = {
        {9311, "A", purchase, 0, 0}, {9312, "V", sale, 0, 0}, {9313, "A", linked, 9301, 1}};
    for (const auto& i : invoices) {
        QVariantHash invoice{{S("IDFATT"), i.invoice}, {S("ESER"), 2025}, {S("NUMFAT"), QString::number(i.invoice)}, {S("FLACQVEN"), S(i.side)},
                             {S("DTAFAT"), S("2025-03-01")}, {S("IMPFATT"), qint64(3000)}};
        if (!section.isEmpty())
            invoice.insert(S("IDSEZIVA"), section.toLongLong());
        insert(S("CIFATTURE"), invoice);
        // The link carries 25,00 while the invoice totals 30,00. The different figures show that
        // the panel reads its two amounts from two different rows.
        QVariantHash link{{S("IDFATFIN"), i.invoice + 10}, {S("IDFATT"), i.invoice}, {S("IDPRIMANOTA"), i.entry.toLongLong()}, {S("IMPFIN"), qint64(2500)}};
        if (i.commitment)
            link.insert({{S("IDIMP"), i.commitment}, {S("NUMDETTIMP"), i.detail}});
        insert(S("CFFATFIN"), link);
    }
    // each voucher line is charged on its commitment or assessment; the
    // linked invoice's voucher is not what its entry shows
    insert(S("ECBECSPESA"), {{S("IDBECSPESA"), 9331}, {S("IDCASSA"), 9301}, {S("ESER"), 2025}, {S("NUMERO"), 3}, {S("DTABEC"), S("2025-03-03")},
                             {S("NUMREND"), 2}});
    // Subtracting 9310 gives the voucher its line numbers, 1 for invoice 9311 and 3 for 9313. The
    // second is written to prove that a voucher line does not take over when the entry is already
    // linked to a commitment detail.
    for (qint64 invoice : {9311, 9313})
        insert(S("ECDETTBECSPESA"), {{S("IDBECSPESA"), 9331}, {S("NUMDETTBEC"), invoice - 9310}, {S("IMPORTO"), qint64(2500)}, {S("IDFATT"), invoice},
                                     {S("CODCAUSALE"), 5}, {S("IDIMP"), 9301}});
    // No NUMREND is given here, unlike the expense voucher, so the statement field of the sale's
    // case is expected to be empty.
    insert(S("ECBECENTRATA"), {{S("IDBECENTRATA"), 9332}, {S("IDCASSA"), 9301}, {S("ESER"), 2025}, {S("NUMERO"), 4}, {S("DTABEC"), S("2025-03-04")}});
    insert(S("ECDETTBECENTRATA"), {{S("IDBECENTRATA"), 9332}, {S("NUMDETTBEC"), 1}, {S("IMPORTO"), qint64(1500)}, {S("IDFATT"), 9312},
                                   {S("CODCAUSALE"), 5}, {S("IDACC"), 9302}});
    dm = std::make_unique<TDMEconomica>();
    // For the vouchers the movement's number comes from the commitment or assessment on which the
    // voucher line is charged: 41 for the purchase, 17 for the sale. The variation has no invoice,
    // so its second amount is empty.
    const struct {
        int phase;
        const QString& entry;
        bool voucher;
        const char *number, *date, *statement, *reason, *amount, *movement, *movementDate;
        QString otherType;
        const char *otherAmount, *otherTotal;
    } cases[] = {{9, purchase, true, "3", "03/03/2025", "2", "5 Cancelleria", "25,00", "41", "01/02/2025", register_, "25,00", "30,00"},
                 {4, sale, true, "4", "04/03/2025", "", "5 Diritti di segreteria", "15,00", "17", "02/02/2025", register_, "25,00", "30,00"},
                 {9, linked, false, "", "", "", "", "", "41", "01/02/2025", register_, "25,00", "30,00"},
                 {2, variation, false, "", "", "", "", "", "17", "02/02/2025", typeName, "7,00", ""}};
    // An empty expectation stays an empty text and does not become a formatted zero, so a blank
    // label and one showing 0,00 are told apart.
    const auto money = [](const char* text) { return *text ? FormatCurrency(Amount::parse(S(text)).value_or(Amount())) : QString(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        TFormDlgDettMovPNot d(c.phase, c.entry);
        EXPECT_FALSE(d.GBAltro->isHidden());
        EXPECT_EQ(d.LblAltroTipo->text(), c.otherType);
        EXPECT_EQ(d.LblAltroImporto->text(), money(c.otherAmount));
        EXPECT_EQ(d.LblAltroImpFattura->text(), money(c.otherTotal));
        EXPECT_EQ(!d.GBBuono->isHidden(), c.voucher);
        EXPECT_FALSE(d.GBMovimento->isHidden());
        EXPECT_TRUE(d.LblDatiNonPresenti->isHidden());
        EXPECT_EQ(d.LblNumero->text(), S(c.movement));
        EXPECT_EQ(d.LblData->text(), S(c.movementDate));
        // the voucher stands in for the detail: no detail amount beside it
        EXPECT_EQ(d.LblImporto->isHidden(), c.voucher);
        // The voucher's labels have expected values just in the first two cases; the other two
        // have their panel hidden.
        if (!c.voucher)
            continue;
        EXPECT_EQ(d.GBBuono->title(), S("Buono di Economato di provenienza"));
        EXPECT_EQ(d.LblBecEsercizio->text(), S("2025"));
        EXPECT_EQ(d.LblBecNumero->text(), S(c.number));
        EXPECT_EQ(d.LblBecData->text(), S(c.date));
        EXPECT_EQ(d.LblBecRendiconto->text(), S(c.statement));
        EXPECT_EQ(d.LblBecCassa->text(), S("9301 Cassa economale"));
        EXPECT_EQ(d.LblBecCausale->text(), S(c.reason));
        EXPECT_EQ(d.LblBecImporto->text(), money(c.amount));
    }
}

// Runs the same dialog for the three kinds and checks that the dates land in the table of that
// kind. The same id, 7701, is used in all three tables, so it is the kind alone that leads to the
// right one.
TEST_F(JournalFormsTest, TheCompetenceDatesGoThroughTheFunctionOfTheirKind)
{
    const struct {
        int kind;
        const char *table, *key;
    } kinds[] = {{0, "CFREVERSALI", "IDREV"}, {1, "CFMANDATI", "IDMAND"}, {8, "CIFATTURE", "IDFATT"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        insert(S(k.table), {{S(k.key), 7701}, {S("ESER"), 2025}});
        // The row is locked for the session before the dialog writes to it, with the TMSLOCK just
        // read from the row, so the stamp is current.
        db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) {
            db::TakeLock(sql, S(k.table), db::LockKey({7701}), body->sessionCode(),
                         sql.scalar(S("SELECT TMSLOCK FROM %1 WHERE %2 = 7701").arg(S(k.table), S(k.key))).toString());
        });
        drivers[S("FormDlgDateEC")] = [](forms::TAttributeDialog& d) {
            auto& e = static_cast<TFormDlgDateEC&>(d);
            e.EdtDataInizio->SetText(S("01/01/2025"));
            e.EdtDataFine->SetText(S("31/12/2025"));
            return e.Conferma() ? 1 : 2;
        };
        QString start, end;
        // The dates come back through the two reference arguments as they were typed, while the
        // table holds them in ISO form: 01/01/2025 becomes 2025-01-01.
        ASSERT_EQ(TFormDlgDateEC::ShowForm(S("7701"), start, end, k.kind), 1);
        EXPECT_EQ(start + S(" ") + end, S("01/01/2025 31/12/2025"));
        EXPECT_EQ(value(S("SELECT DTAINIZIO || ' ' || DTAFINE FROM %1 WHERE %2 = 7701").arg(S(k.table), S(k.key))), S("2025-01-01 2025-12-31"));
    }
    TFormDlgDateEC unknown(S("7701"), 5);
    EXPECT_FALSE(unknown.Conferma()) << "a kind not in the table calls nothing and stays open";
}

} // namespace

namespace {

// Closing the form in the middle of an insertion asks first. No changes nothing; Yes gives back
// the lock and keeps the entry if it has lines, and deletes it if it has none.
TEST_F(JournalFormsTest, ClosingWhileAnEntryIsOpenLetsItGoOrDropsItWhenItHasNoLines)
{
    const struct {
        bool lines;
        const char* kept;
    } cases[] = {{true, "1"}, {false, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // The counts below are absolute, so the previous case's rows must go. The lines are
        // deleted before the entries they refer to.
        exec(S("DELETE FROM CERIGHEPRINOT"));
        exec(S("DELETE FROM CEPRIMANOTA"));
        TFormGestPrimaNota* f = open();
        wizard([](TFormDlgPrimaNota& w) {
            header(w, "0", "15/03/2025");
            w.Fine();
        });
        f->Inserimento();
        ASSERT_EQ(f->Mode(), S("INSERIMENTO"));
        if (c.lines) {
            typedLines({S("D:E1:10:10,00")});
            f->InserisciDettaglio();
        }
        // One answer is queued for each closing attempt, No first. The same form is then closed
        // again with Yes, from the unchanged INSERIMENTO mode.
        boxes.push(ResultNo);
        f->done(0);
        EXPECT_EQ(f->Mode(), S("INSERIMENTO")) << "No keeps the form open";
        boxes.push(ResultYes);
        f->done(0);
        EXPECT_EQ(locks(), 0) << "closing in INSERIMENTO gives the lock back";
        EXPECT_EQ(count("CEPRIMANOTA"), S(c.kept));
    }
}

// With the link to the sibling product set, the second tab is visible and lists that product's
// split of the line, including the remainder on its own centre "0".
TEST_F(JournalFormsTest, WithTheSiblingProductItsTabShowsTheLinesSplitOverItsCentres)
{
    // The name is derived from the last ten characters of the body's own schema, so the sibling
    // schema belongs to this database and does not collide with that of another.
    const QString schema = S("zorak_") + body->database().schemaName().right(10).toLower();
    db::OpenSiblingSchema(body->connection(), schema, true);
    // The link has to be in place before the entry is made, since the lines get their row in the
    // sibling split when they are written.
    option("SCHEMAZORAK", schema);
    const QString id = entry(2025, "05/05/2025", {S("D:E1:10:300,00")});
    const QString line = value(S("SELECT IDRIGHEPRINOT FROM CERIGHEPRINOT WHERE IDPRIMANOTA = ?"), {id.toLongLong()});
    // The split is written directly through the server's function, so the lock is taken by hand
    // around it and released before the form opens.
    ASSERT_EQ(lockEntry(id).result, 1);
    ASSERT_EQ(call("fnCEPriNotCdCZorakIns", {line, S("ZSEG"), S("100,00"), S("1"), S("<SES>")}).result, 1);
    call("fnCEPrimaNotaRls", {id, S("<SES>")});
    TFormGestPrimaNota* f = open();
    EXPECT_TRUE(f->PCCentri->isTabVisible(1));
    f->Visualizza();
    TCVOraQuery* split = dm->CEPriNotCdCZORAK;
    ASSERT_TRUE(split->active());
    QStringList rows;
    for (split->first(); !split->eof(); split->next())
        rows << split->fieldByName(S("CODCDCZORAK"))->asString() + S(" ") + split->fieldByName(S("TITOLOAZIONE"))->asString();
    // The remainder row has no action, hence the blank after "0". The ZSEG row shows the title
    // found for action 1.
    EXPECT_EQ(rows, (QStringList{S("0 "), S("ZSEG Protocollo informatico")}));
    // Still the line's full amount: 100,00 on ZSEG plus the 200,00 left on "0" make 300,00.
    EXPECT_EQ(f->FramePNotaCdC2->LblTotale->text(), FormatCurrency(Amount::fromCents(30000)));
    // The sibling schema lies outside the body's own, so on PostgreSQL it is dropped explicitly,
    // together with its tables.
    if (corvan::testing::IsPostgresRun())
        exec(S("DROP SCHEMA %1 CASCADE").arg(schema));
}

} // namespace

namespace {

// Changes the header of an entry that already has a line. As a normal entry it ends on page 2;
// turned into an accrual it passes through the calculation on page 4. Both ways must store the new
// header, give back the lock and leave the line alone.
TEST_F(JournalFormsTest, AHeaderChangeFinishesOnItsPageOrThroughTheCalculationOfANewAccrual)
{
    // "stored" joins type, date and start date. The normal entry has no start date, so its text
    // ends with the blank that precedes it.
    const struct {
        const char *type, *start, *end;
        int lastPage;
        const char* stored;
    } cases[] = {{"0", "", "", 2, "0 2025-06-06 "}, {"1", "01/10/2025", "31/03/2026", 4, "1 2025-06-06 2025-10-01"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        exec(S("DELETE FROM CEPRINOTCDC"));
        exec(S("DELETE FROM CERIGHEPRINOT"));
        exec(S("DELETE FROM CEPRIMANOTA"));
        const QString id = entry(2025, "05/05/2025", {S("D:E1:10:100,00")});
        TFormGestPrimaNota* f = open();
        f->Modifica();
        ASSERT_EQ(f->Mode(), S("MODIFICA"));
        int page = 0;
        wizard([&](TFormDlgPrimaNota& w) {
            // A header change opens straight on page 2 and cannot go back from it, so the header()
            // helper, which starts on page 1, is not used here.
            EXPECT_EQ(w.Page(), 2);
            EXPECT_FALSE(w.BtnIndietro->isEnabled());
            w.RGTipo->SetValue(S(c.type));
            w.DtpDataReg->SetText(S("06/06/2025"));
            w.DtpDataIni->SetText(S(c.start));
            w.DtpDataFin->SetText(S(c.end));
            // The button is enabled for the accrual alone. One Avanti then leads from page 2 to
            // page 4, without the page on which a new accrual's account and amount are entered.
            if (w.BtnAvanti->isEnabled())
                w.Avanti();
            page = w.Page();
            w.Fine();
        });
        f->BtnModTestata->click();
        EXPECT_EQ(page, c.lastPage);
        EXPECT_EQ(f->Mode(), S("RICERCA"));
        EXPECT_EQ(value(S("SELECT FLTIPOREG || ' ' || DATAREG || ' ' || COALESCE(DTAINI, '') FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {id.toLongLong()}),
                  S(c.stored));
        EXPECT_EQ(locks(), 0) << "the header's update gave the lock back";
        // The calculation seen on page 4 is not booked here: no share and no balancing line is
        // added to the 100,00 already there.
        EXPECT_EQ(lines(id), QStringList{S("D E1/10 100,00")}) << "a header change leaves the lines";
    }
}

} // namespace

namespace {

// Searches by number, by date range and by movement, alone and together, and compares the
// registration numbers found, in list order.
TEST_F(JournalFormsTest, TheSearchComparesNumbersAndDatesAsSuch)
{
    // Inserted in date order, so they are numbered 1 to 5. The days are chosen so that comparing
    // them as dd/mm/yyyy text gives a different result from comparing them as dates.
    for (const char* date : {"15/01/2025", "03/02/2025", "27/02/2025", "10/03/2025", "02/11/2025"})
        entry(2025, date);
    TFormGestPrimaNota* f = open();
    // From 01/02/2025 to 28/02/2025 real dates give numbers 2 and 3. Compared as text, 15/01,
    // 10/03 and 02/11 would also lie between "01" and "28" and all five would be found. Number 3
    // is of 27/02, so with a range starting on 01/03 the two conditions together find nothing.
    const struct {
        const char *number, *from, *to;
        int phase;
        QStringList found; // registration numbers
    } cases[] = {
        {"", "", "", 0, {S("1"), S("2"), S("3"), S("4"), S("5")}},
        {"", "01/02/2025", "28/02/2025", 0, {S("2"), S("3")}},
        {"", "02/02/2025", "", 0, {S("1"), S("2"), S("3"), S("4"), S("5")}}, // a range needs both dates
        {"3", "", "", 0, {S("3")}},
        {"3", "01/03/2025", "31/12/2025", 0, {}},
        {"", "", "", 6, {}},
        {"", "", "", 11, {S("1"), S("2"), S("3"), S("4"), S("5")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.from + "-" + c.to);
        f->EdtNumReg->SetText(S(c.number));
        f->DtpDa->SetText(S(c.from));
        f->DtpA->SetText(S(c.to));
        // The same fields serve every case, so an empty bound is also set to a null date; a date
        // left from the case before would otherwise still take part.
        if (!*c.from)
            f->DtpDa->SetDate(QDate());
        if (!*c.to)
            f->DtpA->SetDate(QDate());
        // Phase 0 is turned into an empty choice, meaning no condition on the movement. Phase 6
        // finds nothing because the five entries were made by hand, and phase 11 finds them all.
        choose(f->DBLKMovimento, c.phase ? QString::number(c.phase) : QString());
        f->BtnApplicaRicerca->click();
        QStringList found;
        TCVOraQuery* list = dm->CEPrimaNotaMov;
        for (list->first(); !list->eof(); list->next())
            found << list->fieldByName(S("NUMREG"))->asString();
        EXPECT_EQ(found, c.found);
    }
}

} // namespace

namespace {

// Confirms two rows of the sibling split at once, one acceptable and one with an unknown centre.
// The good row is stored and leaves the dialog, the bad one stays, and the user is told about
// both.
TEST_F(JournalFormsTest, EachSiblingRowIsReportedAndOnlyTheRefusedOnesStayToBeCorrected)
{
    const QString schema = S("zorak_") + body->database().schemaName().right(10).toLower();
    db::OpenSiblingSchema(body->connection(), schema, true);
    option("SCHEMAZORAK", schema);
    // the objectives of the entry's year
    exec(S("UPDATE %1.CGOBIETTIVO SET ANNOOBIETTIVO = 2025").arg(schema));
    entry(2025, "05/05/2025", {S("D:E1:10:300,00")});
    TFormGestPrimaNota* f = open();
    f->Modifica();
    ASSERT_EQ(f->Mode(), S("MODIFICA"));
    ASSERT_TRUE(f->FramePNotaCdC2->BtnScomponi->isEnabled());
    QStringList left;
    QString actionTitle;
    drivers[S("FormDlgPNotCdC")] = [&](forms::TAttributeDialog& d) {
        auto& s = static_cast<TFormDlgPNotCdC&>(d);
        s.SpinDettagli->setValue(2);
        s.Applica();
        // With the sibling tab the dialog builds frames of a derived class. Frames() hands out
        // base pointers, so they are cast to reach the action's members.
        auto* good = qobject_cast<TFrameDlgDettPNotCdCZORAK*>(s.Frames().value(0));
        auto* bad = qobject_cast<TFrameDlgDettPNotCdCZORAK*>(s.Frames().value(1));
        EXPECT_NE(good, nullptr);
        EXPECT_NE(bad, nullptr);
        // No centre is typed for this row: choosing action 1 fills it in, as the stored "ZSEG 1"
        // shows. The title label is filled from the same action.
        good->SetAction(S("1"));
        actionTitle = good->LblTitoloAzione->text();
        good->EdtImporto->SetText(S("100,00"));
        bad->EdtCdC->SetText(S("ZXXX"));
        bad->EdtImporto->SetText(S("50,00"));
        s.Conferma();
        // Collected after Conferma, so it lists the frames that remained. The stored row's frame
        // is gone, which keeps a second Conferma from writing it again.
        for (TFrameDlgDettPNotCdC* fr : s.Frames())
            left << fr->Centre();
        return 2; // given up after the refusal: the row written still counts
    };
    boxes.clear();
    f->FramePNotaCdC2->BtnScomponi->click();
    EXPECT_EQ(actionTitle, S("Protocollo informatico"));
    EXPECT_EQ(left, QStringList{S("ZXXX")}) << "only the refused row stays";
    const QStringList texts = boxTexts();
    // The first box gives the reason for the refused row, the second the tally of 1 stored out of
    // 2.
    ASSERT_EQ(texts.size(), 2) << texts.join(S(" | ")).toStdString();
    EXPECT_EQ(texts.value(0), S("Il Centro di Costo ZXXX non esiste nel controllo di gestione."));
    EXPECT_EQ(texts.value(1), S("Registrati 1 dettagli su 2: correggere quelli rimasti o annullare."));
    // Centre "0" is left out because it holds the remainder, which exists without anyone having
    // typed it.
    EXPECT_EQ(value(S("SELECT CODCDCZORAK || ' ' || CAST(IDAZIONE AS VARCHAR(9)) FROM CEPRINOTCDCZORAK WHERE CODCDCZORAK <> '0'")), S("ZSEG 1"));
    // The stored 100,00 and the 200,00 still on centre "0" add up to the line's 300,00; the
    // refused 50,00 does not count.
    EXPECT_EQ(f->FramePNotaCdC2->LblTotale->text(), FormatCurrency(Amount::fromCents(30000)));
    boxes.push(ResultYes);
    f->Abbandona();
    if (corvan::testing::IsPostgresRun())
        exec(S("DROP SCHEMA %1 CASCADE").arg(schema));
}

// A line may be split twice over, on the body's own centres and on those of the sibling product.
// The larger of the two assigned amounts is the least the line can be reduced to, whichever split
// it comes from.
TEST_F(JournalFormsTest, TheLineDialogShowsTheSiblingSplitWhenLinkedAndBothSplitsBoundAReduction)
{
    // lines made while the body is linked to the sibling product, which is unlinked for a while
    const QString schema = S("zorak_") + body->database().schemaName().right(10).toLower();
    db::OpenSiblingSchema(body->connection(), schema, true);
    option("SCHEMAZORAK", schema);
    const QString id = entry(2025, "05/05/2025", {S("D:E1:10:300,00"), S("D:E1:10:50,00")});
    option("SCHEMAZORAK", QString());
    // The line of 300,00 is written first and so has the lower id; the one of 50,00 has the higher
    // and is never split on real centres.
    const QString split = value(S("SELECT MIN(IDRIGHEPRINOT) FROM CERIGHEPRINOT WHERE IDPRIMANOTA = ?"), {id.toLongLong()});
    const QString unsplit = value(S("SELECT MAX(IDRIGHEPRINOT) FROM CERIGHEPRINOT WHERE IDPRIMANOTA = ?"), {id.toLongLong()});
    // the line dialog of a management form without the sibling product has no tab for it
    bool siblingTab = true;
    // Places the detail query on the line, scripts the line dialog with the new amount and clicks
    // the button. The driver refers to this call's own variables, which is sound because the click
    // runs the dialog to its end before the function returns.
    const auto modifyLine = [&](TFormGestPrimaNota* f, const QString& line, const QString& amount) {
        EXPECT_TRUE(dm->CEDettPrimaNota->locate(S("IDRIGHEPRINOT"), line.toLongLong()));
        bool accepted = false;
        drivers[S("FormDlgDettPrimaNota")] = [&](forms::TAttributeDialog& d) {
            auto& l = static_cast<TFormDlgDettPrimaNota&>(d);
            siblingTab = l.PCCentri->isTabVisible(1);
            l.EdtImporto->SetText(amount);
            accepted = l.Conferma();
            return accepted ? 1 : 2;
        };
        boxes.clear();
        f->BtnModDett->click();
        return accepted;
    };
    TFormGestPrimaNota* f = open();
    f->Modifica();
    ASSERT_EQ(f->Mode(), S("MODIFICA"));
    // Nothing has been assigned to a real centre yet, so going from 50,00 to 40,00 meets no limit.
    EXPECT_TRUE(modifyLine(f, unsplit, S("40,00"))) << "an unsplit line is reduced freely";
    EXPECT_FALSE(siblingTab);
    boxes.push(ResultYes);
    f->Abbandona();

    option("SCHEMAZORAK", schema);
    ASSERT_EQ(lockEntry(id).result, 1);
    // The own split now holds 100,00 on a real centre and the sibling split 200,00, which leaves
    // 200,00 and 100,00 on their centres "0".
    ASSERT_EQ(call("fnCEPriNotCdCIns", {split, S("0001"), S("100,00"), S("<SES>")}).result, 1);
    ASSERT_EQ(call("fnCEPriNotCdCZorakIns", {split, S("ZSEG"), S("200,00"), S(""), S("<SES>")}).result, 1);
    call("fnCEPrimaNotaRls", {id, S("<SES>")});
    f = open();
    f->Modifica();
    ASSERT_EQ(f->Mode(), S("MODIFICA"));
    // what either split holds on real centres bounds the line; centre "0" gives way
    const struct { const char* amount; bool accepted; } cases[] = {{"99,99", false}, {"199,99", false}, {"200,00", true}};
    // 99,99 is below both splits. 199,99 would satisfy the own split's 100,00 but not the
    // sibling's 200,00, so it is the case that proves the second check. 200,00 equals the higher
    // limit and is accepted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(modifyLine(f, split, S(c.amount)), c.accepted);
        EXPECT_TRUE(siblingTab);
        EXPECT_EQ(boxTexts(), c.accepted ? QStringList()
                                         : QStringList{S("Errore. Il totale sui dettagli risulta maggiore dell'importo del dettaglio di prima nota")});
    }
    EXPECT_EQ(lines(id), (QStringList{S("D E1/10 200,00"), S("D E1/10 40,00")}));
    // The line fell by 100,00, which uses up the sibling's whole remainder: 300,00 - 200,00 -
    // 100,00 = 0. COALESCE gives the same answer whether the row on "0" is kept at zero or
    // removed.
    EXPECT_EQ(value(S("SELECT COALESCE(SUM(IMPORTO), 0) FROM CEPRINOTCDCZORAK WHERE IDRIGHEPRINOT = ? AND CODCDCZORAK = '0'"), {split.toLongLong()}),
              S("0"));
    // In the own split the remainder was 200,00 and gives way by the same 100,00, so 100,00 is
    // left, stored as 10000 cents.
    EXPECT_EQ(value(S("SELECT IMPORTO FROM CEPRINOTCDC WHERE IDRIGHEPRINOT = ? AND CODCDC = '0'"), {split.toLongLong()}), S("10000"));
    boxes.push(ResultYes);
    f->Abbandona();
    if (corvan::testing::IsPostgresRun())
        exec(S("DROP SCHEMA %1 CASCADE").arg(schema));
}

} // namespace
