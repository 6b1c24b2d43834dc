// The chart of the economic accounts on a demo body with a small chart of its own: the search by a
// typed ledger code, the rights by page and mode (menu and buttons alike), the sub-accounts kept and a
// failed confirmation that keeps what was typed, and the chart's print with its range checks.

#include "budget/structure/tests/BudgetFormsFixture.h"

#include "base/MsgDlg.h"
#include "database/engine/Call.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "economic/FrmMastriConti.h"
#include "economic/FrmStampaPianoConti.h"
#include "revenue/data/DMGestEntrata.h"

#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace corvan;
using namespace corvan::economic;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Each test gets a fresh body with this small chart. The helpers work on two levels: open and
// toSubAccounts drive the form, while subAccounts reads the table itself, so a test can tell what
// the form shows from what was really stored.
class ChartOfAccountsForms : public corvan::budget::testing::BudgetBodyTest {
protected:
    void SetUp() override
    {
        BudgetBodyTest::SetUp();
        // a ledger of costs: account 10 with two sub-accounts, account 20 with one
        const char* rows[][5] = {{"1", "ECB", "Acquisto di beni", "", ""}, {"2", "ECB", "Materie prime", "10", ""},
                                 {"2", "ECB", "Carta", "11", "10"},       {"2", "ECB", "Toner", "12", "10"},
                                 {"2", "ECB", "Beni di consumo", "20", ""}, {"2", "ECB", "Cancelleria", "21", "20"}};
        // The columns of a row are level, ledger, description, account and parent account. Parents
        // stand before their children, so account 10 exists when 11 and 12 are inserted under it.
        for (const auto& r : rows) {
            const bool ledger = QLatin1String(r[0]) == QLatin1String("1");
            // The level decides where the description goes: a "1" fills the ledger's description,
            // a "2" the account's. The row for Toner becomes "2", E, C, empty, ECB, empty, 12,
            // Toner, 10, ECB and the session. The parent ledger is filled only when there is a
            // parent account, so account 10 itself passes both as empty.
            const QStringList args{L(r[0]), L("E"), L("C"), QString(), L(r[1]), ledger ? L(r[2]) : QString(), L(r[3]),
                                   ledger ? QString() : L(r[2]), L(r[4]), *r[4] ? L(r[1]) : QString(), body->sessionText()};
            // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on
            // half a chart. The account code is added to the message to tell which row failed.
            ASSERT_EQ(db::ExecuteCall(body->connection(), body->bodyUser(), L("pkContGen"), L("fnMastriContiIns"), args).result, 1) << r[3];
        }
    }
    // Setup hands over the rights before OpenPages opens the data. The form is not shown, and the
    // caller owns it.
    std::unique_ptr<TFormMastriConti> open(const QString& rights = L("11111"))
    {
        auto f = std::make_unique<TFormMastriConti>();
        f->Setup(L("Mastri e Conti"), L("ADMIN"), rights);
        f->OpenPages();
        return f;
    }
    // To the sub-accounts of ECB/account.
    void toSubAccounts(TFormMastriConti& f, const char* account)
    {
        // The order matters: type, then ledger, then account, because each data set follows the
        // row chosen in the one above. EC is the kind E and nature C given to the inserts in
        // SetUp. A failed ASSERT here returns from this helper only, not from the calling test.
        ASSERT_TRUE(f.DM()->CfTipiConto->locate(L("ID"), L("EC")));
        ASSERT_TRUE(f.DM()->CFMastriContabEc->locate(L("MASTRO"), L("ECB")));
        ASSERT_TRUE(f.DM()->CfContiContabEc->locate(L("CONTO"), L(account)));
        f.SetActivePage(TFormMastriConti::PgSottoConti);
    }
    // Returns the stored codes in order with a space between them, "11 12" for account 10 after
    // SetUp, and an empty string when the account has no sub-accounts.
    QString subAccounts(const char* account)
    {
        QSqlQuery q(body->connection());
        q.prepare(L("SELECT CONTO FROM CFCONTICONTABECONOMICA WHERE CAPOMASTRO = 'ECB' AND CAPOCONTO = ? ORDER BY CONTO"));
        q.addBindValue(L(account));
        EXPECT_TRUE(q.exec());
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out.join(L(" "));
    }
    // The text must match in full, with the ampersand of the shortcut: "&Trova", not "Trova".
    // Returns null when no menu has such an item, so callers check before using it.
    static QAction* menuItem(QWidget& f, const char* text)
    {
        for (QMenu* m : f.findChildren<QMenu*>())
            for (QAction* a : m->actions())
                if (a->text() == L(text))
                    return a;
        return nullptr;
    }
};

TEST_F(ChartOfAccountsForms, ALedgerCodeTypedInSearchModeFindsTheLedger)
{
    auto f = open();
    ASSERT_TRUE(f->DM()->CfTipiConto->locate(L("ID"), L("EC")));
    f->SetActivePage(TFormMastriConti::PgMastri);
    ASSERT_EQ(f->Mode(), table::ModeRicerca);
    f->EdtCodMastro->SetText(L("ECB"));
    // Setting the text from code moves no focus, so the test raises the exit signal itself to
    // start the search.
    emit f->EdtCodMastro->OnExit();
    EXPECT_EQ(f->DM()->CFMastriContabEc->fieldValue(L("MASTRO")).toString(), L("ECB"));
    EXPECT_EQ(f->EdtDesMastro->GetText(), L("Acquisto di beni"));
    // The parts are read out of the ledger code: after E and C comes B, the group, and as ECB ends
    // there the subgroup stays empty.
    EXPECT_EQ(f->EdtCodGruppo->GetText(), L("B"));
    EXPECT_EQ(f->EdtCodSGruppo->GetText(), QString());
    // the accounts follow the ledger found
    EXPECT_EQ(f->DM()->CfContiContabEc->fieldValue(L("MASTRO")).toString(), L("ECB"));
}

TEST_F(ChartOfAccountsForms, TheMenuFollowsTheButtonsByRightsPageAndMode)
{
    struct Case {
        const char* rights;
        int page;
        bool lookUp, insert, modify, print;
    };
    // The first four cases hold the rights fixed and change the page: even with full rights,
    // inserting and modifying are open only on the sub-accounts. The last keeps that page and cuts
    // the rights down to the look-up.
    const Case cases[] = {
        {"11111", TFormMastriConti::PgTipologie, true, false, false, true},
        {"11111", TFormMastriConti::PgMastri, true, false, false, true},
        {"11111", TFormMastriConti::PgConti, true, false, false, true},
        {"11111", TFormMastriConti::PgSottoConti, true, true, true, true},
        {"10000", TFormMastriConti::PgSottoConti, true, false, false, false},
    };
    for (const Case& c : cases) {
        auto f = open(L(c.rights));
        // The data sets are placed on account 10 first, whatever page the case then asks for, so
        // that a disabled button comes from the page or the rights and not from an empty
        // selection.
        toSubAccounts(*f, "10");
        f->SetActivePage(c.page);
        const std::string what = std::string(c.rights) + " page " + std::to_string(c.page);
        EXPECT_EQ(f->BtnLookUp->isEnabled(), c.lookUp) << what;
        EXPECT_EQ(f->BtnInserimento->isEnabled(), c.insert) << what;
        EXPECT_EQ(f->BtnModifica->isEnabled(), c.modify) << what;
        // Deleting stays off in all the cases because the form is still in search mode; it opens
        // only once a record is being modified.
        EXPECT_FALSE(f->BtnCancella->isEnabled()) << what;
        EXPECT_EQ(f->btnStampa->isEnabled(), c.print) << what;
        // The items are compared with their buttons rather than with the table of cases, which
        // also covers the confirm button, for which the table has no column.
        for (auto [item, button] : {std::pair{"&Trova", f->BtnLookUp}, std::pair{"&Inserisci", f->BtnInserimento},
                                    std::pair{"&Modifica", f->BtnModifica}, std::pair{"&Cancella", f->BtnCancella},
                                    std::pair{"C&onferma", f->BtnConferma}}) {
            QAction* a = menuItem(*f, item);
            ASSERT_NE(a, nullptr) << item;
            EXPECT_EQ(a->isEnabled(), button->isEnabled()) << what << " " << item;
        }
        // the commands refuse by themselves what their buttons do not allow
        f->Inserimento();
        EXPECT_EQ(f->Mode(), c.insert ? table::ModeInserimento : table::ModeRicerca) << what;
        // Brings the form back to search mode, so that Modifica below is judged on its own and not
        // refused because an insertion is still open.
        f->Abbandona();
        EXPECT_EQ(f->Modifica(), c.modify) << what;
        f->Abbandona();
        EXPECT_EQ(subAccounts("10"), L("11 12")) << what;
    }
}

TEST_F(ChartOfAccountsForms, SubAccountsAreKeptAndAFailedConfirmationKeepsWhatWasTyped)
{
    auto f = open();
    toSubAccounts(*f, "10");
    f->Inserimento();
    ASSERT_EQ(f->Mode(), table::ModeInserimento);
    // While a sub-account is being inserted the ledger page is hidden, so the user cannot move to
    // another parent halfway.
    EXPECT_FALSE(f->PTab->isTabVisible(TFormMastriConti::PgMastri));
    f->EdtSottoConto->SetText(L("11")); // already a sub-account of 10
    f->EdtDescr->SetText(L("Doppione"));
    // The duplicate 11 is stopped with the form still in insert mode, the description still in its
    // edit and the table unchanged. The steps below rely on this: they correct the code and
    // confirm again without a new Inserimento.
    EXPECT_FALSE(f->Conferma());
    EXPECT_TRUE(lastText().startsWith(L("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
    EXPECT_EQ(f->Mode(), table::ModeInserimento);
    EXPECT_EQ(f->EdtDescr->GetText(), L("Doppione"));
    EXPECT_EQ(subAccounts("10"), L("11 12"));

    f->EdtSottoConto->SetText(L("13"));
    f->EdtDescr->SetText(L("Cartucce"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(f->Mode(), table::ModeRicerca);
    EXPECT_EQ(subAccounts("10"), L("11 12 13"));
    // After a good confirmation the form stands on the new record, back in search mode, rather
    // than on the one shown before.
    EXPECT_EQ(f->EdtSottoConto->GetText(), L("13"));

    // a change refused by the server stays in "MODIFICA" with its lock and the text typed
    ASSERT_TRUE(f->DM()->CFConti->locate(L("CONTO"), L("12")));
    ASSERT_TRUE(f->Modifica());
    f->EdtDescr->SetText(L("Toner e cartucce"));
    {
        // The server function refuses only while this object lives. The inner braces end it before
        // the second Conferma, which must reach the real function.
        corvan::budget::testing::RefusingFunction refusing("pkContGen", "fnMastriContiUpd", "Aggiornamento non riuscito");
        EXPECT_FALSE(f->Conferma());
    }
    EXPECT_EQ(lastText(), L("Aggiornamento non riuscito"));
    EXPECT_EQ(f->Mode(), table::ModeModifica);
    EXPECT_EQ(f->EdtDescr->GetText(), L("Toner e cartucce"));
    // Nothing is typed or locked again here: the confirmation can succeed only because the refused
    // one kept both the text and the lock. Once it succeeds the lock count falls back to 0.
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(L("SELECT DESCONTO FROM CFCONTICONTABECONOMICA WHERE MASTRO = 'ECB' AND CONTO = '12'")), L("Toner e cartucce"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFLOCKS")), L("0"));
}

// Account 20 has just one sub-account, 21. Once it is deleted there is no record left to show, so
// the form ends in insert mode with empty edits, ready for a new one.
TEST_F(ChartOfAccountsForms, DeletingTheOnlySubAccountLeavesInsertMode)
{
    {
        // without the right of deleting, the command refuses even in "MODIFICA"
        auto f = open(L("11100"));
        toSubAccounts(*f, "20");
        ASSERT_TRUE(f->Modifica());
        // The answer is Yes, so a refusal cannot be put down to the user declining the question.
        boxes.push(ResultYes);
        EXPECT_FALSE(f->Cancella());
        EXPECT_EQ(subAccounts("20"), L("21"));
        f->Abbandona();
    }
    auto f = open();
    toSubAccounts(*f, "20");
    // Deletion starts from a record being modified; this is also what enables the button checked
    // next.
    ASSERT_TRUE(f->Modifica());
    EXPECT_TRUE(f->BtnCancella->isEnabled());
    boxes.push(ResultYes);
    ASSERT_TRUE(f->Cancella()) << lastText().toStdString();
    EXPECT_EQ(subAccounts("20"), QString());
    EXPECT_EQ(f->Mode(), table::ModeInserimento);
    EXPECT_EQ(f->EdtSottoConto->GetText(), QString());
    EXPECT_EQ(f->EdtDescr->GetText(), QString());
}

TEST_F(ChartOfAccountsForms, ClosingWhileChangingAsksItsQuestionAndOkLetsTheRecordGo)
{
    auto f = open();
    toSubAccounts(*f, "10");
    ASSERT_TRUE(f->DM()->CFConti->locate(L("CONTO"), L("12")));
    ASSERT_TRUE(f->Modifica());
    ASSERT_EQ(value(L("SELECT COUNT(*) FROM CFLOCKS")), L("1"));
    // Annulla keeps the form as it is, locked; Ok releases and closes
    const struct { int answer; const char* mode; const char* locks; } answers[] = {{ResultCancel, "MODIFICA", "1"}, {ResultOk, "RICERCA", "0"}};
    // Cancel has to come first: it leaves the record locked and in modification, which is the
    // state the second round needs. Ok ends that state.
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        // Empties the record of boxes, so that the count of 1 below refers to this round alone.
        boxes.clear();
        boxes.push(a.answer);
        f->reject();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, L(" Annullare l'operazione in corso ?"));
        EXPECT_EQ(boxes.last().buttons, BtnAnnulla | BtnOk);
        EXPECT_EQ(f->Mode(), L(a.mode));
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFLOCKS")), L(a.locks));
    }
}

// Adds the print form and the data module whose CFTestata it is built on. The form is already
// shown when a test begins, so its range edits hold their starting values.
class ChartPrint : public ChartOfAccountsForms {
protected:
    void SetUp() override
    {
        ChartOfAccountsForms::SetUp();
        dm = std::make_unique<revenue::TDMGestEntrata>(&session);
        form = std::make_unique<TFormStampaPianoConti>(dm->CFTestata);
        form->Setup(L("Piano dei Conti"), L("ADMIN"));
        form->FormShow();
    }
    void TearDown() override
    {
        // The form goes before the data module because it works on a data set of that module, and
        // both go before the base class takes down the body they read.
        form.reset();
        dm.reset();
        ChartOfAccountsForms::TearDown();
    }
    std::unique_ptr<revenue::TDMGestEntrata> dm;
    std::unique_ptr<TFormStampaPianoConti> form;
};

TEST_F(ChartPrint, ARangeTurnedRoundIsPutBackWithItsMessage)
{
    EXPECT_EQ(form->EdCodTipoInizio->GetText(), L("E"));
    EXPECT_EQ(form->EdCodTipoFine->GetText(), L("P"));
    // Taken before any edit is changed: these are the values a refused ledger code must return to.
    // They are read from the form, as the body's chart has other ledgers besides ECB.
    const QString firstLedger = form->EdCodMastriInizio->GetText(), lastLedger = form->EdCodMastriFine->GetText();
    struct Case {
        controls::TCVEdit* edit;
        const char* typed;
        const char* message;
        QString back;
    };
    // Each case pushes one end past the other. With the types running from E to P, a start of S
    // lies after P and goes back to E, and an end of C lies before E and goes back to P. As each
    // value is put back, the next case starts again from the full range.
    const Case cases[] = {
        {form->EdCodMastriInizio, "PZZ", "Il codice di inizio deve essere inferiore al codice di fine", firstLedger},
        {form->EdCodMastriFine, "A0", "Il codice di fine deve essere superiore al codice di inizio", lastLedger},
        {form->EdCodTipoInizio, "S", "Il codice di inizio deve essere inferiore al codice di fine", L("E")},
        {form->EdCodTipoFine, "C", "Il codice di fine deve essere superiore al codice di inizio", L("P")},
    };
    for (const Case& c : cases) {
        boxes.clear();
        c.edit->SetText(L(c.typed));
        // The edit passed in tells which end was changed, and with it which message is given and
        // which value is restored.
        form->CheckOrder(c.edit);
        ASSERT_EQ(boxes.count(), 1) << c.typed;
        EXPECT_EQ(boxes.last().text, L(c.message));
        EXPECT_EQ(boxes.last().caption, QString());
        EXPECT_EQ(boxes.last().icon, IconWarning);
        EXPECT_EQ(c.edit->GetText(), c.back) << c.typed;
    }
    // accounts are not checked for their order
    boxes.clear();
    form->EdCodContiInizio->SetText(L("9999"));
    form->CheckOrder(form->EdCodContiInizio);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(ChartPrint, PrintsTheChosenRangesOnlyAndSaysWhenNothingMatches)
{
    // a sub-account start without its end
    form->EdCodSottoContiInizio->SetText(L("11"));
    // Half a range gives no document: Report returns null after its message, so the result must be
    // checked before use.
    EXPECT_EQ(form->Report(), nullptr);
    EXPECT_EQ(lastText(), L("Campi obbligatori non inseriti o errati"));
    EXPECT_EQ(boxes.last().buttons, BtnOk | BtnDettagli);

    // the ledger ECB, its account 10 and only its sub-account 12
    form->EdCodMastriInizio->SetText(L("ECB"));
    form->EdCodMastriFine->SetText(L("ECB"));
    form->EdCodContiInizio->SetText(L("10"));
    form->EdCodContiFine->SetText(L("10"));
    form->EdCodSottoContiInizio->SetText(L("12"));
    form->EdCodSottoContiFine->SetText(L("12"));
    std::shared_ptr<report::Document> doc = form->Report();
    ASSERT_NE(doc, nullptr) << lastText().toStdString();
    // The ranges decide the layout: with a sub-account range the document is read as PianoConti,
    // without one as PianoContiMastro further down.
    const QString text = DocumentText(*doc, L("PianoConti"));
    EXPECT_TRUE(text.contains(L("Piano dei Conti"))) << text.toStdString();
    EXPECT_TRUE(text.contains(L("Acquisto di beni")));
    EXPECT_TRUE(text.contains(L("Materie prime")));
    EXPECT_TRUE(text.contains(L("Toner")));
    // Carta is sub-account 11 and Beni di consumo is account 20; both belong to ECB but fall
    // outside 10 to 10 and 12 to 12.
    EXPECT_FALSE(text.contains(L("Carta")));
    EXPECT_FALSE(text.contains(L("Beni di consumo")));

    // the next print sees only its own ranges: the whole ledger
    form->EdCodContiFine->SetText(L("20"));
    // Both ends are cleared together, since a single one would be refused as above. The account
    // start is still 10, so the range now runs from 10 to 20 and takes in both accounts with their
    // sub-accounts.
    form->EdCodSottoContiInizio->SetText(QString());
    form->EdCodSottoContiFine->SetText(QString());
    doc = form->Report();
    ASSERT_NE(doc, nullptr) << lastText().toStdString();
    const QString whole = DocumentText(*doc, L("PianoContiMastro"));
    for (const char* name : {"Carta", "Toner", "Beni di consumo", "Cancelleria"})
        EXPECT_TRUE(whole.contains(L(name))) << name;

    // ranges that match no row: those ledgers have no account 10 to 20
    form->EdCodMastriInizio->SetText(L("A1"));
    form->EdCodMastriFine->SetText(L("A2"));
    EXPECT_EQ(form->Report(), nullptr);
    EXPECT_EQ(lastText(), L("Non ci sono dati per la ricerca effettuata"));
}

} // namespace

namespace {

// The look-up driver is set for the whole program, not for one form. Clearing it in a destructor
// also covers a test that an ASSERT ends early.
struct LookUpDriverReset {
    ~LookUpDriverReset() { table::SetLookUpDriver({}); }
};

// The look-up's rows (the values of one column) and the choice of the row where `field` is `value`.
table::LookUpDriver Choose(QStringList& seen, const char* column, const char* field, const char* value)
{
    // The list is captured by reference and must live as long as the driver may be called; the
    // tests keep it as a local beside the reset.
    return [&seen, column, field, value](table::TFrmLookUp& lookUp) {
        TDataSet* rows = lookUp.DataSet();
        for (rows->first(); !rows->eof(); rows->next())
            seen << rows->fieldByName(L(column))->asString();
        // Leaves the distinct values only, so a look-up kept to one kind gives a list of one
        // element however many rows it has.
        seen.removeDuplicates();
        // An empty value means that the user closes the look-up without choosing. Otherwise locate
        // both tests for the row and leaves the data set on it, which is the row the form then
        // takes.
        return *value && rows->locate(L(field), L(value)) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
}

TEST_F(ChartOfAccountsForms, TheSearchOfTheTypesKeepsToTheKindChosen)
{
    LookUpDriverReset reset;
    auto f = open();
    f->RGTip->SetValue(L("P"));
    f->EdtCodNat->SetText(QString());
    f->EdtDesNat->SetText(QString());
    QStringList kinds;
    table::SetLookUpDriver(Choose(kinds, "TIPO", "NATURA", "P"));
    ASSERT_TRUE(f->Trova());
    // The look-up offered rows of kind P only. Choosing nature P among them leads to the type
    // whose ID is PP.
    EXPECT_EQ(kinds, QStringList{L("P")});
    EXPECT_EQ(f->EdtCodNat->GetText(), L("P"));
    EXPECT_EQ(f->DM()->CfTipiConto->fieldValue(L("ID")).toString(), L("PP"));
}

TEST_F(ChartPrint, TheLookUpsOfTheRangesKeepToTheRangesAbove)
{
    LookUpDriverReset reset;
    // Account 30 is added without sub-accounts, for the second half of the test.
    ASSERT_EQ(db::ExecuteCall(body->connection(), body->bodyUser(), L("pkContGen"), L("fnMastriContiIns"),
                              {L("2"), L(""), L(""), L(""), L("ECB"), L(""), L("30"), L("Senza sottoconti"), L(""), L(""), body->sessionText()})
                  .result,
              1);
    // The form opened this data set in SetUp, before account 30 was inserted, and has to read it
    // again.
    form->CFMastri->close();
    form->CFMastri->open();
    form->EdCodTipoInizio->SetText(L("E"));
    form->EdCodTipoFine->SetText(L("E"));
    QStringList types;
    table::SetLookUpDriver(Choose(types, "TIPO", "MASTRO", "ECB"));
    form->findChild<QPushButton*>(L("LblCodMasInizio"))->click();
    EXPECT_EQ(types, QStringList{L("E")});
    EXPECT_EQ(form->EdCodMastriInizio->GetText(), L("ECB"));

    // an account range without sub-accounts empties both sub-account edits
    form->EdCodMastriFine->SetText(L("ECB"));
    form->EdCodContiInizio->SetText(L("30"));
    form->EdCodContiFine->SetText(L("30"));
    form->EdCodSottoContiInizio->SetText(L("11"));
    form->EdCodSottoContiFine->SetText(L("12"));
    QStringList none;
    // With an empty value this driver would cancel any look-up, so the two edits are not emptied
    // by a choice. The list staying empty shows that no row was offered.
    table::SetLookUpDriver(Choose(none, "CONTO", "CONTO", ""));
    form->findChild<QPushButton*>(L("LblSottoContiInizio"))->click();
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(form->EdCodSottoContiInizio->GetText(), QString());
    EXPECT_EQ(form->EdCodSottoContiFine->GetText(), QString());
}

} // namespace
