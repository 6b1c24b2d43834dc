// The withholding types form: each kind sends the rates it forces and its SPLIT and comes back as the
// kind its stored rates say; the chapters of the year linked, unlinked, and a refused link that keeps
// the modification with what was typed; another session's lock, the question on closing and the delete
// right.

#include "invoices/tests/VatTablesFixture.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "creditors/FramCredDeb.h"
#include "invoices/DMIva.h"
#include "withholding/FrmTipiRitenute.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace corvan;
using corvan::withholding::TFormTipiRitenute;

namespace {

// The tests drive the form as a user would, through Inserimento or Modifica, the edits, then
// Conferma, Scollega, Cancella or Abbandona, and compare what it shows with what the tables hold.
// The form works on the row at which the shared CfTipiRitenute dataset stands, so each test places
// that dataset with at() first. Answers to look-ups and questions are queued before the call that
// asks for them.
class FrmTipiRitenuteTest : public corvan::invoices::testing::VatTablesTest<TFormTipiRitenute> {
protected:
    void SetUp() override
    {
        VatTablesTest::SetUp();
        // Links already present would disturb the tests that expect exactly one link or none.
        exec(S("DELETE FROM CFTIPIRITCAPPEG"));
        const QVariant cdr = cents(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA"));
        // One revenue chapter "E" and one expenditure chapter "S", both of 2026, are the pair the
        // link tests choose from. They exist only in that year.
        for (const auto& [id, app, cap] : {std::tuple{9401, "E", 962001}, std::tuple{9402, "S", 962002}})
            insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), id}, {S("ESER"), 2026}, {S("APP"), S(app)}, {S("CAP"), cap}, {S("ART"), 1},
                                        {S("CODCDR"), cdr}});
    }
    // Chapters are linked by year, so the year is fixed to that of the test chapters instead of
    // relying on the one the form opens with.
    TFormTipiRitenute* openAt2026()
    {
        open();
        form->SetYear(2026);
        return form.get();
    }
    // Moves only the dataset; the edits show the row once LoadRecord or an operation such as
    // Modifica has read it. False means the type is not there.
    bool at(int id) { return iva->CfTipiRitenute->locate(S("IDTIPORIT"), id); }
    // Reads the table directly, past whatever the form shows. The columns are put into the SQL as
    // they are, so an expression such as COUNT(*) works too, and only constants belong here.
    QString row(const char* columns, int id) { return value(S("SELECT %1 FROM CFTIPIRITENUTE WHERE IDTIPORIT = ?").arg(S(columns)), {id}); }
    // Gives the revenue and expenditure chapter ids of 2026 as one text, "9401 9402" for a full
    // link. A dash stands for an empty side, because joining a NULL would make the whole text
    // NULL.
    QString link(int id)
    {
        return value(S("SELECT COALESCE(CAST(IDCAPENTRATA AS VARCHAR(9)), '-') || ' ' || COALESCE(CAST(IDCAPSPESA AS VARCHAR(9)), '-') "
                       "FROM CFTIPIRITCAPPEG WHERE IDTIPORIT = ? AND ESER = 2026"),
                     {id});
    }
    // isHidden() tells whether the widget itself was hidden. isVisible() would also be false
    // whenever the window around it is not on screen.
    bool shown(QWidget* w) { return !w->isHidden(); }
};

TEST_F(FrmTipiRitenuteTest, EachKindSendsTheRatesItForcesAndComesBackAsItsStoredRatesSay)
{
    struct Case {
        TFormTipiRitenute::Kind kind;
        int id;
        // The order is PERCASS, PERCRIT, PERCINPS, PERCREG1, PERCPROV1, PERCCOM, then SPLIT.
        const char* sent;       // PERCASS..PERCCOM and SPLIT as sent
        bool ass, inps, others; // rate edits shown
        int readBack;           // the kind the stored row reads as
    };
    // Every rate edit is filled with 50, so each other figure is one the kind forces. Inps keeps
    // only its own 50, sets PERCASS to 100 and clears the rest: "100 0 50 0 0 0 0". The two split
    // kinds send the same rates as Erariali and differ only in SPLIT, 1 or 2.
    const Case cases[] = {
        {TFormTipiRitenute::Erariali, 951, "50 50 0 0 0 0 0", true, false, false, TFormTipiRitenute::Erariali},
        {TFormTipiRitenute::Inps, 952, "100 0 50 0 0 0 0", false, true, false, TFormTipiRitenute::Inps},
        {TFormTipiRitenute::Altre, 953, "100 0 0 50 50 50 0", false, false, true, TFormTipiRitenute::Altre},
        {TFormTipiRitenute::Manuale, 954, "100 0 0 0 0 0 0", false, false, false, TFormTipiRitenute::Manuale},
        {TFormTipiRitenute::SplitIva, 955, "50 50 0 0 0 0 1", true, false, false, TFormTipiRitenute::SplitIva},
        {TFormTipiRitenute::SplitNoIva, 956, "50 50 0 0 0 0 2", true, false, false, TFormTipiRitenute::SplitNoIva},
    };
    openAt2026();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        form->Inserimento();
        // The entries of the combo box stand in the order of the Kind values, so a kind serves as
        // its index.
        form->CBTipoRit->setCurrentIndex(c.kind);
        EXPECT_EQ(shown(form->EdtPercAss), c.ass);
        EXPECT_EQ(shown(form->EdtPercINPS), c.inps);
        EXPECT_EQ(shown(form->EdtPercCom), c.others);
        // Relies on the enum keeping the two split kinds after Manuale; a new kind has to be
        // placed with that in mind.
        EXPECT_EQ(shown(form->EdtCodTrib), c.kind <= TFormTipiRitenute::Manuale);
        form->EdtCodTipoRitenuta->SetText(QString::number(c.id));
        form->EdtDescrTipoRitenuta->SetText(S("Tipo %1").arg(c.id));
        // whatever the hidden edits hold
        for (auto* e : {form->EdtPercAss, form->EdtPercRit, form->EdtPercINPS, form->EdtPercReg1, form->EdtPercProv1, form->EdtPercCom})
            e->SetValue4(50 * controls::TCVCurrencyEdit::Scale);
        ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
        // The casts to INTEGER remove the decimals, so the comparison does not depend on how the
        // database writes a rate.
        const QString stored = row("CAST(CAST(PERCASS AS INTEGER) AS VARCHAR(3)) || ' ' || CAST(CAST(PERCRIT AS INTEGER) AS VARCHAR(3)) || ' ' || "
                                   "CAST(CAST(PERCINPS AS INTEGER) AS VARCHAR(3)) || ' ' || CAST(CAST(PERCREG1 AS INTEGER) AS VARCHAR(3)) || ' ' || "
                                   "CAST(CAST(PERCPROV1 AS INTEGER) AS VARCHAR(3)) || ' ' || CAST(CAST(PERCCOM AS INTEGER) AS VARCHAR(3)) || ' ' || "
                                   "CAST(SPLIT AS VARCHAR(1))",
                                   c.id);
        EXPECT_EQ(stored, S(c.sent));
        // Reading the stored row back is what tests the kind: the combo box still shows the user's
        // choice until LoadRecord works it out again from the rates and SPLIT.
        ASSERT_TRUE(at(c.id));
        form->LoadRecord();
        EXPECT_EQ(form->CBTipoRit->currentIndex(), c.readBack);
    }
    // "Erariali" at a rate of 0 comes back as "Manuale"
    form->Inserimento();
    form->CBTipoRit->setCurrentIndex(TFormTipiRitenute::Erariali);
    form->EdtCodTipoRitenuta->SetText(S("957"));
    form->EdtDescrTipoRitenuta->SetText(S("Senza aliquota"));
    // PERCRIT is what tells Erariali from Manuale in a stored row, so at 0 the choice cannot be
    // recovered.
    form->EdtPercRit->SetValue4(0);
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    ASSERT_TRUE(at(957));
    form->LoadRecord();
    EXPECT_EQ(form->CBTipoRit->currentText(), S("Manuale"));
    // Goes from a Manuale row to a split one, so the kind has to be worked out anew for each
    // record loaded.
    ASSERT_TRUE(at(956));
    form->LoadRecord();
    EXPECT_EQ(form->CBTipoRit->currentText(), S("Split Payment NON Rilevante IVA"));
    // Saves a picture of the form only when the variable names a folder; the test's outcome does
    // not depend on it.
    if (const QByteArray keep = qgetenv("CORVAN_KEEP_PRINTS"); !keep.isEmpty()) {
        form->resize(1366, 768);
        form->grab().save(QString::fromLocal8Bit(keep) + S("/FormTipiRitenute.png"));
    }
}

TEST_F(FrmTipiRitenuteTest, TheChaptersOfTheYearAreLinkedAndUnlinked)
{
    openAt2026();
    const int type = int(cents(S("SELECT MIN(IDTIPORIT) FROM CFTIPIRITENUTE")));
    ASSERT_TRUE(at(type));
    ASSERT_TRUE(form->Modifica());
    // The chapter is chosen before the click, because the look-up opens and takes its answer
    // within click().
    choose(S("IDCAPITOLO"), 9401);
    form->BtnEntrata->click();
    EXPECT_EQ(form->EdtIDCapE->GetText(), S("9401"));
    EXPECT_TRUE(form->LblCapE->text().contains(S("962001"))) << form->LblCapE->text().toStdString();
    choose(S("IDCAPITOLO"), 9402);
    form->BtnSpesa->click();
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    // Both chapters land in one row for the type and year, written only by Conferma.
    EXPECT_EQ(link(type), S("9401 9402"));
    EXPECT_EQ(form->Mode(), table::ModeRicerca);
    EXPECT_EQ(form->EdtIDCapS->GetText(), S("9402"));

    // "Scollega" asks, removes the link and gives the lock back
    ASSERT_TRUE(form->Modifica());
    // The answer must be waiting before Scollega is called, since the question is asked inside it.
    boxes.push(ResultYes);
    ASSERT_TRUE(form->Scollega());
    EXPECT_EQ(boxes.last().text, S(" L'eventuale collegamento ai capitoli verrà cancellato. Sicuri di voler continuare? "));
    // Counts over all years, so the row itself has to be gone and not merely emptied of its
    // chapters.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFTIPIRITCAPPEG WHERE IDTIPORIT = ?"), {type}), S("0"));
    // Scollega ends the modification by itself: no Conferma follows, yet the mode is back to
    // ModeRicerca and the lock is released.
    EXPECT_EQ(form->Mode(), table::ModeRicerca);
    EXPECT_EQ(locks("CFTIPIRITENUTE"), 0);
    EXPECT_TRUE(form->EdtIDCapE->GetText().isEmpty());
}

TEST_F(FrmTipiRitenuteTest, ARefusedLinkKeepsTheModificationAndWhatWasTyped)
{
    openAt2026();
    const int type = int(cents(S("SELECT MIN(IDTIPORIT) FROM CFTIPIRITENUTE")));
    ASSERT_TRUE(at(type));
    // Kept to prove later that the refused confirmation left the stored description alone.
    const QString before = row("DESTIPORIT", type);
    ASSERT_TRUE(form->Modifica());
    form->EdtDescrTipoRitenuta->SetText(S("Nuova descrizione"));
    // a revenue chapter without the expenditure chapter that pays it over
    choose(S("IDCAPITOLO"), 9401);
    form->BtnEntrata->click();
    EXPECT_FALSE(form->Conferma());
    EXPECT_TRUE(lastText().contains(S("capitolo di spesa"))) << lastText().toStdString();
    // After the refusal the form must still be in the modification, holding its lock and the typed
    // values, or the user could not correct the entry and confirm again.
    EXPECT_EQ(form->Mode(), table::ModeModifica);
    EXPECT_EQ(locks("CFTIPIRITENUTE"), 1);
    EXPECT_EQ(form->EdtDescrTipoRitenuta->GetText(), S("Nuova descrizione"));
    EXPECT_EQ(form->EdtIDCapE->GetText(), S("9401"));
    // The new description was valid in itself, but it is not stored when the link is refused: type
    // and link are saved together or not at all.
    EXPECT_EQ(row("DESTIPORIT", type), before);
    // the user completes it
    choose(S("IDCAPITOLO"), 9402);
    form->BtnSpesa->click();
    // Confirms without a new Modifica, under the lock kept from the first attempt.
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    EXPECT_EQ(link(type), S("9401 9402"));
    EXPECT_EQ(row("DESTIPORIT", type), S("Nuova descrizione"));
}

// A type another session holds is refused naming its user; closing in the modification asks and
// Annulla keeps the lock and the mode; without the delete right neither "Cancella" nor "Scollega"
// writes anything.
TEST_F(FrmTipiRitenuteTest, LocksCloseAndTheDeleteRight)
{
    // a type of the test's own, that nothing refers to
    const int type = 959;
    // The row can be deleted at the end because no other table refers to it.
    insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), type}, {S("DESTIPORIT"), S("Prova")}, {S("PERCASS"), 100}, {S("SPLIT"), 0}});
    const qint64 other = body->openSession(S("ADMIN"), S("ALTRO-PC"));
    // Takes the lock with the database function itself, under the second session's id and with the
    // row's current TMSLOCK, so the form meets a lock that is not its own.
    const db::CallResult held =
        call(S("pkIvaTabBase"), S("fnCFTipiRitenuteRLkDph"), {QString::number(type), QString::number(other), row("TMSLOCK", type), S("?")});
    ASSERT_EQ(held.result, 1) << held.errDiag.toStdString();
    openAt2026();
    ASSERT_TRUE(at(type));
    EXPECT_FALSE(form->Modifica());
    EXPECT_EQ(form->Mode(), table::ModeRicerca);
    EXPECT_TRUE(lastText().contains(S("ADMIN"))) << lastText().toStdString();
    // Clears the other session's lock, so that the next Modifica can succeed on the same row.
    exec(S("DELETE FROM CFLOCKS"));

    ASSERT_TRUE(at(type));
    ASSERT_TRUE(form->Modifica()) << lastText().toStdString();
    // Cancel answers the question about abandoning the work, so Esci returns false and the
    // modification goes on; ResultOk below lets it close and frees the lock.
    boxes.push(ResultCancel);
    EXPECT_FALSE(form->Esci());
    EXPECT_EQ(lastText(), S(" Annullare l'operazione in corso ?"));
    EXPECT_EQ(form->Mode(), table::ModeModifica);
    EXPECT_EQ(locks("CFTIPIRITENUTE"), 1);
    boxes.push(ResultOk);
    EXPECT_TRUE(form->Esci());
    EXPECT_EQ(locks("CFTIPIRITENUTE"), 0);

    // The two strings differ only in the fourth character, which here decides the delete right.
    // The case without it must come first, as the second one deletes the row both need.
    const struct {
        const char* rights;
        bool deletes;
    } cases[] = {{"11101", false}, {"11111", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rights);
        open(S(c.rights));
        form->SetYear(2026);
        ASSERT_TRUE(at(type));
        ASSERT_TRUE(form->Modifica()) << lastText().toStdString();
        EXPECT_EQ(form->BtnScollega->isEnabled(), c.deletes);
        // An answer is queued only where a question is due; without the right Cancella must refuse
        // before asking.
        if (c.deletes)
            boxes.push(ResultYes);
        EXPECT_EQ(form->Cancella(), c.deletes) << lastText().toStdString();
        EXPECT_EQ(row("COUNT(*)", type), c.deletes ? S("0") : S("1"));
        // A refusal leaves the modification open, so Abbandona has to give the lock back, whereas
        // a successful Cancella releases it by itself. The count of 0 below holds for both ways.
        if (!c.deletes) {
            EXPECT_FALSE(form->Scollega());
            form->Abbandona();
        }
        EXPECT_EQ(locks("CFTIPIRITENUTE"), 0);
    }
}

} // namespace
