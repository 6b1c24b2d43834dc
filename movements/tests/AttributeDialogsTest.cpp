// The attribute dialogs of a movement on a demo body: what each shows from its arguments and look-ups,
// what "Conferma" hands back and that "Annulla" leaves the caller's values alone.

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "movements/FrmBolloMand.h"
#include "movements/FrmDlgAtti.h"
#include "movements/FrmDlgCodGest.h"
#include "movements/FrmDlgContoTesor.h"
#include "movements/FrmDlgNote.h"
#include "movements/FrmDlgOggetto.h"
#include "movements/FrmDlgPianoFin.h"
#include "movements/tests/MovementHost.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace corvan;
using namespace corvan::movements;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Fixture for tests that all follow one path: drive() installs what to do with the next dialog,
// the static ShowForm opens it and runs that action, and the test then compares the caller's
// variables with what the action noted in its locals. The body, the data module dm, the message
// boxes and the demo chapters come from MovementHost.
class AttributeDialogsTest : public corvan::movements::testing::MovementHost {
protected:
    // The drivers are set on the classes, not on a fixture object, so one left in place would
    // reach into the next test with references to locals that are gone. The acts dialog has a
    // driver of its own and needs its own reset.
    void TearDown() override
    {
        forms::TAttributeDialog::SetDriver({});
        TFormDlgAtti::SetDriver({});
        MovementHost::TearDown();
    }
    // The values are bound to the question marks of the statement in order.
    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    // Runs the next dialog: `act` on it, then the button.
    template <typename Dialog>
    void drive(std::function<void(Dialog&)> act, const char* button = "BtnConferma")
    {
        // `act` and `button` are captured by value because the driver runs after drive() has
        // returned. Whatever `act` itself captures by reference must still be alive when ShowForm
        // is called.
        forms::TAttributeDialog::SetDriver([act, button](forms::TAttributeDialog& d) {
            // If another dialog opens, the test fails but the button is still clicked, so nothing
            // dereferences the null cast. EXPECT is needed here, since ASSERT returns without a
            // value and this lambda returns an int.
            auto* dialog = qobject_cast<Dialog*>(&d);
            EXPECT_NE(dialog, nullptr);
            // An empty `act` is allowed and means that the dialog is closed just as it opened.
            if (dialog && act)
                act(*dialog);
            // The button is found by its object name and clicked after `act`, so the dialog closes
            // on the edited state. The result becomes that of ShowForm: 1 for "BtnConferma", 2 for
            // "BtnAnnulla".
            d.findChild<QPushButton*>(QString::fromLatin1(button))->click();
            return d.result();
        });
    }
};

TEST_F(AttributeDialogsTest, EachStampDutySelectsItsItemAndComesBackAsChosen)
{
    // The lowercase "t" must select the same item as "T", and the empty value has an item too, so
    // it is a choice and not a missing selection.
    const struct {
        QString in;
        const char* item;
    } cases[] = {
        {L("T"), "Bollo a carico Tesoreria"}, {L("t"), "Bollo a carico Tesoreria"}, {L(""), "Nessun Bollo"},
        {L("N"), "Esente Bollo"},             {L("E"), "Bollo a carico Ente"},      {L("C"), "Bollo a carico Cliente"},
        {L("I"), "Esente Bollo per IVA"},
    };
    for (const auto& c : cases) {
        QString shown;
        drive<TFormBolloMand>([&](TFormBolloMand& d) {
            // ItemButton may give null when no item is selected; the text then stays empty and the
            // comparison with the expected label fails instead of crashing.
            QRadioButton* b = d.RGBollo->ItemButton(d.RGBollo->ItemIndex());
            shown = b ? b->text() : QString();
        });
        // ShowForm writes to its last three arguments, so they are fresh variables in each round
        // and carry nothing over from the case before.
        QString stamp = c.in, charge, imputation;
        EXPECT_EQ(TFormBolloMand::ShowForm(true, true, L("S"), stamp, charge, imputation), 1);
        EXPECT_EQ(shown, L(c.item)) << c.in.toStdString();
        // The value comes back from the selected item, not from the argument: "t" goes in and "T"
        // comes out.
        EXPECT_EQ(stamp, c.in.toUpper());
    }

    // "Nessun Bollo" hands back an empty value; a change left by "Annulla" does not reach the caller
    QString stamp = L("E"), charge = L("ENTE"), imputation = L("COMP");
    drive<TFormBolloMand>([](TFormBolloMand& d) { d.RGBollo->SetItemIndex(0); });
    ASSERT_EQ(TFormBolloMand::ShowForm(true, true, L("S"), stamp, charge, imputation), 1);
    EXPECT_EQ(stamp, QString());
    // Both edits differ from what the caller holds at this point, an empty stamp and "ENTE", so a
    // write-back on "Annulla" would show in either check below.
    drive<TFormBolloMand>([](TFormBolloMand& d) {
        d.RGBollo->SetValue(L("T"));
        d.EdtCodSpese->SetText(L("BENEF"));
    }, "BtnAnnulla");
    EXPECT_EQ(TFormBolloMand::ShowForm(true, true, L("S"), stamp, charge, imputation), 2);
    EXPECT_EQ(stamp, QString());
    // This also covers the confirmed call above, which had to hand "ENTE" back unchanged.
    EXPECT_EQ(charge, L("ENTE"));
}

TEST_F(AttributeDialogsTest, TheChargeAndImputationGroupsFollowTheFlagsAndTheSide)
{
    // With `bolloOnly` the case goes through ShowFormBollo, which takes neither a side nor an
    // imputation; that is why those rows have an empty side and expect no codes.
    struct Case {
        const char* name;
        bool bolloOnly, showCharge, showImputation;
        QString side;
        bool chargeShown, imputationShown;
        QStringList types; // imputation codes offered
    };
    // Side S is offered COMP and RES, side E only COMP. "no charge" switches off one group alone,
    // to show that the two flags act independently.
    const Case cases[] = {
        {"expenditure", false, true, true, L("S"), true, true, {L("COMP"), L("RES")}},
        {"revenue", false, true, true, L("E"), true, true, {L("COMP")}},
        {"no charge", false, false, true, L("S"), false, true, {L("COMP"), L("RES")}},
        {"stamp and charge", true, true, false, QString(), true, false, {}},
        {"stamp only", true, false, false, QString(), false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool chargeShown = false, imputationShown = false;
        QStringList types;
        drive<TFormBolloMand>([&](TFormBolloMand& d) {
            // isVisible is true only while the dialog itself is shown, so the groups have to be
            // read here and not after ShowForm has returned.
            chargeShown = d.GbCodSpesa->isVisible();
            imputationShown = d.GbTpImputaz->isVisible();
            // The stamp-only calls need no imputation codes, so the dataset is walked only if it
            // is open; otherwise `types` stays empty, as those cases expect.
            if (d.CFTipiImputaz->active())
                for (d.CFTipiImputaz->first(); !d.CFTipiImputaz->eof(); d.CFTipiImputaz->next())
                    types << d.CFTipiImputaz->fieldByName(L("CODTIPOIMP"))->asString();
            // Both codes are typed in every case, even into a hidden group: "no charge" and "stamp
            // only" still expect "BENEF" back. "RES" also comes back for revenue, although its
            // list offers only COMP.
            d.EdtCodSpese->SetText(L(" BENEF "));
            d.EdtCodTpImputaz->SetText(L(" RES "));
        });
        // Imputation starts as "COMP" so that the typed "RES" can be told from a value left
        // untouched.
        QString stamp, charge, imputation = L("COMP");
        if (c.bolloOnly)
            EXPECT_EQ(TFormBolloMand::ShowFormBollo(c.showCharge, stamp, charge), 1);
        else
            EXPECT_EQ(TFormBolloMand::ShowForm(c.showCharge, c.showImputation, c.side, stamp, charge, imputation), 1);
        EXPECT_EQ(chargeShown, c.chargeShown);
        EXPECT_EQ(imputationShown, c.imputationShown);
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(charge, L("BENEF")); // trimmed
        // ShowFormBollo never receives the imputation, so "COMP" must survive there, while
        // ShowForm replaces it with the trimmed "RES".
        EXPECT_EQ(imputation, c.bolloOnly ? L("COMP") : L("RES"));
    }
}

TEST_F(AttributeDialogsTest, TheDefaultAccountIsTheSidesAndAnAccountNobodyHasComesBackEmpty)
{
    // `act` is what the user does before "Conferma", null for nothing; `handedBack` is the account
    // the caller must then hold.
    struct Case {
        const char* name;
        QString incoming;
        QChar side;
        std::function<void(TFormDlgContoTesor&)> act;
        QString handedBack;
    };
    // In the demo data 0001 is the default of side S and 0002 that of side E. Both DEFAULT cases
    // start from the other side's account, so the expected one cannot simply be the incoming
    // value.
    const Case cases[] = {
        {"kept", L("0001"), QLatin1Char('S'), nullptr, L("0001")},
        {"DEFAULT on side E", L("0001"), QLatin1Char('E'), [](TFormDlgContoTesor& d) { d.BtnDefault->click(); }, L("0002")},
        {"DEFAULT on side S", L("0002"), QLatin1Char('S'), [](TFormDlgContoTesor& d) { d.BtnDefault->click(); }, L("0001")},
        {"typed", L("0001"), QLatin1Char('S'), [](TFormDlgContoTesor& d) { d.EdtCod->SetText(L(" 0002 ")); }, L("0002")},
        {"typed unknown", L("0001"), QLatin1Char('S'), [](TFormDlgContoTesor& d) { d.EdtCod->SetText(L("9999")); }, QString()},
        {"cleared", L("0001"), QLatin1Char('E'), [](TFormDlgContoTesor& d) { d.BtnCancellaDest->click(); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString edit;
        drive<TFormDlgContoTesor>([&](TFormDlgContoTesor& d) {
            // The "kept" case has no action, and calling an empty std::function would throw.
            if (c.act)
                c.act(d);
            // Trimmed because the "typed" case puts blanks around the code, and only the code
            // itself is compared.
            edit = d.EdtCod->GetText().trimmed();
        });
        QString account = c.incoming;
        EXPECT_EQ(TFormDlgContoTesor::ShowForm(account, c.side), 1);
        EXPECT_EQ(account, c.handedBack);
        // Skipped for an empty result, because the edit may then still show the text that matched
        // no account, such as "9999".
        if (!c.handedBack.isEmpty())
            EXPECT_EQ(edit, c.handedBack); // the code follows the combo
    }

    // no account flagged for revenue: DEFAULT clears both
    exec(L("UPDATE CFCONTITESORERIA SET FLDEFAULTE = 'N'"));
    // The marker "?" makes sure that the empty text checked below was really read from the edit by
    // the driver.
    QString edit = L("?");
    drive<TFormDlgContoTesor>([&](TFormDlgContoTesor& d) {
        d.BtnDefault->click();
        edit = d.EdtCod->GetText();
    });
    QString account = L("0001");
    // The account goes in as 0001 and side E no longer has a default, so DEFAULT has to clear the
    // selection rather than keep the old one.
    EXPECT_EQ(TFormDlgContoTesor::ShowForm(account, QLatin1Char('E')), 1);
    EXPECT_EQ(account, QString());
    EXPECT_EQ(edit, QString());
    // "Annulla" keeps the caller's account
    drive<TFormDlgContoTesor>([](TFormDlgContoTesor& d) { d.EdtCod->SetText(L("0002")); }, "BtnAnnulla");
    // Set again because the call before emptied it; 0002 is typed, so 0001 can only come back if
    // the edit is dropped.
    account = L("0001");
    EXPECT_EQ(TFormDlgContoTesor::ShowForm(account, QLatin1Char('S')), 2);
    EXPECT_EQ(account, L("0001"));
}

TEST_F(AttributeDialogsTest, NotesComeBackOnlyWithConferma)
{
    // The same edit is made under both buttons, so the button alone decides whether the new text
    // reaches the caller.
    for (const char* button : {"BtnConferma", "BtnAnnulla"}) {
        QString shown;
        // The text is noted before it is replaced, which proves that the caller's note was loaded.
        // The replacement has a line break, which must survive the way back.
        drive<TFormDlgNote>([&](TFormDlgNote& d) {
            shown = d.MNote->toPlainText();
            d.MNote->setPlainText(L("Pagare entro marzo\nsollecito inviato"));
        }, button);
        QString notes = L("Nota precedente");
        const int result = TFormDlgNote::ShowForm(notes);
        EXPECT_EQ(shown, L("Nota precedente"));
        // Compared as QLatin1String because == on two char pointers would compare addresses, not
        // text.
        const bool confirmed = QLatin1String(button) == QLatin1String("BtnConferma");
        EXPECT_EQ(result, confirmed ? 1 : 2);
        EXPECT_EQ(notes, confirmed ? L("Pagare entro marzo\nsollecito inviato") : L("Nota precedente"));
    }
}

TEST_F(AttributeDialogsTest, ACommitmentOffersTheCodesOfItsChaptersItemBesideTheChaptersOwn)
{
    // chapter 1040/1 of the first unit: title 1, intervention 03, item 301 -> the codes of 103301
    const QString chapter = value(L("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE APP = 'S' AND CAP = 1040 AND UEB = '1010203'"));
    // The chapter gets both a classification, which decides the list, and the code 1311, which is
    // shown as its assigned one. value() returns text, so the id is converted before it is bound.
    exec(L("UPDATE CFCAPITOLIPEG SET CODTIT = '1', CODINT = '03', CODVOCE = '301', CODGEST = '1311' WHERE IDCAPITOLO = ?"),
         {chapter.toLongLong()});
    QString assignedCaption, assignedCode, assignedDes, intCat;
    QStringList offered;
    // The list is read from the dialog's own dataset while the dialog is open, so `offered` holds
    // the rows left after its filtering.
    drive<TFormDlgCodGest>([&](TFormDlgCodGest& d) {
        assignedCaption = d.GbCodGestCap->title();
        assignedCode = d.LblCodGestCap->text();
        assignedDes = d.LbDesCodGestCap->text();
        intCat = d.LblIntCat->text();
        for (d.CFCODGEST->first(); !d.CFCODGEST->eof(); d.CFCODGEST->next())
            offered << d.CFCODGEST->fieldByName(L("CODGEST"))->asString();
    });
    // The code goes in already set to 1311 and the description empty, so the description checked
    // below must have come from the dialog's look-up.
    QString code = L("1311"), description;
    ASSERT_EQ(TFormDlgCodGest::ShowForm(chapter, QString(), L("S"), L("IMP"), code, description), 1);
    EXPECT_EQ(assignedCaption, L("Codice Gestionale assegnato al Capitolo"));
    EXPECT_EQ(assignedCode, L("1311"));
    EXPECT_EQ(assignedDes, L("Utenze e canoni per telefonia e reti di trasmissione"));
    EXPECT_EQ(intCat, L("Intervento:"));
    EXPECT_EQ(offered, QStringList{L("1311")});
    EXPECT_EQ(code, L("1311"));
    EXPECT_EQ(description, L("Utenze e canoni per telefonia e reti di trasmissione"));

    // a code outside the list positions nothing: confirming hands back no code
    drive<TFormDlgCodGest>([](TFormDlgCodGest& d) { d.EdtCodGest->SetText(L("1201")); });
    code = L("1311");
    ASSERT_EQ(TFormDlgCodGest::ShowForm(chapter, QString(), L("S"), L("IMP"), code, description), 1);
    // The incoming 1311 is overwritten with an empty code: an unmatched entry does not fall back
    // to the previous one.
    EXPECT_EQ(code, QString());
}

TEST_F(AttributeDialogsTest, AMovementOnACommitmentOrAnAssessmentShowsTheirCodeNotTheChapters)
{
    // both chapters keep a code of their own; the commitment and the assessment another one
    exec(L("UPDATE CFCAPITOLIPEG SET CODTIT = '1', CODINT = '03', CODVOCE = '301', CODGEST = '9999' WHERE IDCAPITOLO = ?"),
         {chapterS.toLongLong()});
    // Revenue is classified by category (CODCAT) where expenditure uses the intervention (CODINT);
    // the label checked through `intCat` follows the same split.
    exec(L("UPDATE CFCAPITOLIPEG SET CODTIT = '1', CODCAT = '01', CODVOCE = '101', CODGEST = '9998' WHERE IDCAPITOLO = ?"),
         {chapterE.toLongLong()});
    // The ids 801 and 802 are the ones the cases below pass as `movement`.
    movement(L("CFIMPEGNI"), L("IDIMP"), 801, {{L("IDCAPITOLO"), chapterS.toLongLong()}, {L("CODGEST"), L("1311")}});
    movement(L("CFACCERTAMENTI"), L("IDACC"), 802, {{L("IDCAPITOLO"), chapterE.toLongLong()}, {L("CODGEST"), L("1101")}});
    struct Case {
        QString side, level, chapter, movement;
        const char* caption;
        QString code, description, intCat;
    };
    // With a payment or collection level and a movement id the caption and code are those of the
    // commitment or assessment. The last case has level IMP and no movement, so it falls back to
    // the chapter's 9999, for which no description is found.
    const Case cases[] = {
        {L("S"), L("MAN"), chapterS, L("801"), "Codice Gestionale assegnato all'impegno", L("1311"),
         L("Utenze e canoni per telefonia e reti di trasmissione"), L("Intervento:")},
        {L("E"), L("REV"), chapterE, L("802"), "Codice Gestionale assegnato all'accertamento", L("1101"),
         L("Imposta municipale propria"), L("Categoria:")},
        {L("S"), L("IMP"), chapterS, QString(), "Codice Gestionale assegnato al Capitolo", L("9999"), QString(), L("Intervento:")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level.toStdString());
        QString caption, code, description, intCat;
        // Closing with "Annulla" lets one run check both what is shown and that the caller's
        // values stay as they were.
        drive<TFormDlgCodGest>([&](TFormDlgCodGest& d) {
            caption = d.GbCodGestCap->title();
            code = d.LblCodGestCap->text();
            description = d.LbDesCodGestCap->text();
            intCat = d.LblIntCat->text();
        }, "BtnAnnulla");
        QString current = L("0000"), des = L("x");
        EXPECT_EQ(TFormDlgCodGest::ShowForm(c.chapter, c.movement, c.side, c.level, current, des), 2);
        EXPECT_EQ(caption, L(c.caption));
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(description, c.description);
        EXPECT_EQ(intCat, c.intCat);
        EXPECT_EQ(current, L("0000")); // "Annulla" hands nothing back
        EXPECT_EQ(des, L("x"));
    }
}

TEST_F(AttributeDialogsTest, WithoutTheChaptersPlanCodeThePlanListIsEmpty)
{
    // a chapter that does not exist: the call fails (and says so), the dialog still opens
    int planRows = -1;
    // Both variables start opposite to what is expected, so the checks fail if the driver never
    // ran.
    bool cofogShown = true;
    drive<TFormDlgPianoFin>([&](TFormDlgPianoFin& d) {
        // A closed dataset gives -1 and an open one without rows gives 0; the test wants the list
        // open and empty.
        planRows = d.CFDESPIANOFIN->active() ? d.CFDESPIANOFIN->recordCount() : -1;
        cofogShown = d.GroupBox1->isVisible();
    });
    QString plan = L("E.1.01.01.06.001"), cofog = L("x");
    // Confirming still returns 1. The plan code passed in is not in the empty list, so it comes
    // back empty instead of being kept.
    EXPECT_EQ(TFormDlgPianoFin::ShowForm(L("999999"), L("REV"), plan, cofog), 1);
    EXPECT_EQ(planRows, 0);
    EXPECT_FALSE(cofogShown);
    EXPECT_GE(boxes.count(), 1);
    EXPECT_EQ(plan, QString());
}

TEST_F(AttributeDialogsTest, ThePlanListKeepsTheFifthLevelsUnderTheChaptersFourthAndTheCofogsOfItsProgramme)
{
    const QString chapter = value(L("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE APP = 'S'"));
    // The chapter's code ends in .000, so it names the fourth level U.1.03.01.02 and the fifth
    // levels offered must lie under it.
    exec(L("UPDATE CFCAPITOLIPEG SET CODESTESO = 'U.1.03.01.02.000', UEB118 = '0102.1.103' WHERE IDCAPITOLO = ?"),
         {chapter.toLongLong()});
    // beside the demo plan: a fifth level under another fourth, and a fourth level that starts alike
    for (const char* code : {"U.1.03.01.03.001", "U.1.03.01.02"})
        exec(L("INSERT INTO CFDESPIANOFIN (IDDESPFIN, APP, CODICE, CODESTESO, NUMLIVELLO, DES) VALUES (?, 'U', ?, ?, ?, 'x')"),
             {L(code), L(code), L(code), QString::fromLatin1(code).size() > 12 ? 5 : 4});
    struct Case {
        const char* level;
        QStringList plans, cofogs;
        bool cofogShown;
        QString planBack, cofogBack;
    };
    // Neither row inserted above may appear: U.1.03.01.03.001 lies under another fourth level, and
    // the 12-character U.1.03.01.02 shares the prefix but is stored as level 4. For "REV" the same
    // codes are typed, yet with nothing in the lists both come back empty.
    const Case cases[] = {
        {"MAN", {L("U.1.03.01.02.001"), L("U.1.03.01.02.999")}, {L("01.3")}, true, L("U.1.03.01.02.999"), L("01.3")},
        {"REV", {}, {}, false, QString(), QString()}, // the chapter is not of revenue: the call fails, the list is empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        QStringList plans, cofogs;
        QString capCode;
        bool cofogShown = false;
        // The lists are read before the codes are typed, so they record what the dialog offered on
        // opening.
        drive<TFormDlgPianoFin>([&](TFormDlgPianoFin& d) {
            capCode = d.lCodPFinCap->text();
            for (d.CFDESPIANOFIN->first(); !d.CFDESPIANOFIN->eof(); d.CFDESPIANOFIN->next())
                plans << d.CFDESPIANOFIN->fieldByName(L("CODESTESO"))->asString();
            if (d.CFCofog->active())
                for (d.CFCofog->first(); !d.CFCofog->eof(); d.CFCofog->next())
                    cofogs << d.CFCofog->fieldByName(L("SIGLACOFOG_F"))->asString();
            cofogShown = d.GroupBox1->isVisible();
            d.EdtCodPfin->SetText(L("U.1.03.01.02.999"));
            d.EdtCodCofog->SetText(L("01.3"));
        });
        // The plan goes in as .001 and .999 is typed, so the confirmed value can only come from
        // the edit.
        QString plan = L("U.1.03.01.02.001"), cofog;
        EXPECT_EQ(TFormDlgPianoFin::ShowForm(chapter, L(c.level), plan, cofog), 1);
        EXPECT_EQ(plans, c.plans);
        EXPECT_EQ(cofogs, c.cofogs);
        EXPECT_EQ(cofogShown, c.cofogShown);
        EXPECT_EQ(plan, c.planBack);
        EXPECT_EQ(cofog, c.cofogBack);
        // The chapter's code is checked only where the call succeeds.
        if (c.cofogShown)
            EXPECT_EQ(capCode, L("U.1.03.01.02.000"));
    }
}

TEST_F(AttributeDialogsTest, TheObjectTakesTheActsObjectOnlyWhileItIsEmptyAndReadOnlyHandsNothingBack)
{
    // Creates a real act to link. The ninth argument carries the new id back, so it is read at
    // index 8 of the returned values.
    const db::CallResult act = db::ExecuteCall(body->connection(), body->bodyUser(), L("PkGestServ"), L("fncfAttiIns"),
                                               {L("41"), L("02/02/2024"), L("1"), L("Acquisto di cancelleria"), QString(), QString(),
                                                QString(), body->sessionText(), L("?")});
    ASSERT_EQ(act.result, 1) << act.errDiag.toStdString();
    const QString idAtto = act.values.value(8);
    struct Case {
        const char* name;
        QString object;
        QString expected;
    };
    // The act's object may fill an empty object but must not replace one that the user has typed.
    const Case cases[] = {
        {"empty object", QString(), L("Acquisto di cancelleria")},
        {"typed object", L("Carta per le stampanti"), L("Carta per le stampanti")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This second driver serves the acts dialog that opens from inside the object dialog, so
        // it has to be in place before ShowForm runs. It moves the shared dataset to the new act,
        // and "BtnApplica" then takes the current row.
        TFormDlgAtti::SetDriver([&](TFormDlgAtti& d) {
            EXPECT_TRUE(dm->CfAtti->locate(L("IDATTO"), idAtto.toLongLong()));
            d.BtnApplica->click();
            return d.result();
        });
        QString actShown;
        drive<TFormDlgOggetto>([&](TFormDlgOggetto& d) {
            // The click returns only after the acts dialog has been driven and closed, so the
            // act's text can be read on the next line.
            d.LblAtto->click();
            actShown = d.EdtAtto->GetMLText();
        });
        QString id, object = c.object;
        ASSERT_EQ(TFormDlgOggetto::ShowForm(id, object, QString(), false), 1);
        EXPECT_EQ(id, idAtto);
        EXPECT_EQ(object, c.expected);
        EXPECT_TRUE(actShown.contains(L("n. 41"))) << actShown.toStdString();
    }

    // read-only: no act link, no editing, "Chiudi" leaves the caller's values
    bool editable = true, linkShown = true, closeShown = false;
    QString caption;
    drive<TFormDlgOggetto>([&](TFormDlgOggetto& d) {
        editable = !d.MOggetto->isReadOnly();
        // Link and "Conferma" are joined in one flag, since either of them being visible would
        // offer a change in read-only mode.
        linkShown = d.LblAtto->isVisible() || d.BtnConferma->isVisible();
        closeShown = d.BtnChiudi->isVisible();
        caption = d.windowTitle();
        // Read-only stops typing but not setPlainText, so the memo really does differ from the
        // caller's object when the dialog closes.
        d.MOggetto->setPlainText(L("altro"));
    }, "BtnChiudi");
    QString id = idAtto, object = L("Oggetto del dettaglio");
    EXPECT_NE(TFormDlgOggetto::ShowForm(id, object, QString(), true), 1);
    EXPECT_FALSE(editable);
    EXPECT_FALSE(linkShown);
    EXPECT_TRUE(closeShown);
    EXPECT_EQ(caption, L("Visualizzazione dell'oggetto"));
    EXPECT_EQ(object, L("Oggetto del dettaglio"));
    // The acts dataset belongs to the data module and outlives the dialogs; a filter left on it
    // would hide acts from its next user.
    EXPECT_TRUE(dm->CfAtti->filterSql().isEmpty()) << "the shared acts go back unfiltered";
}

} // namespace
