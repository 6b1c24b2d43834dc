// The disposal wizard over every kind of asset: the states each choice lists and the header it
// shows, the search with its values bound, the run over ticked assets that goes past refused ones
// to one summary with no lock of its own left, the real-estate call with the owner in its slot, and
// the list of exactly the ticked assets in either language.

#include "inventory/assets/FrmCessazione.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/forms/FrameGestAttesa.h"
#include "corvan_paths.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "inventory/assets/tests/StoredCallSpy.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "testing/ScriptedResponder.h"
#include "values/PackedLines.h"

#include "core/controls/CVwwDBGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QLabel>
#include <QRadioButton>

using namespace corvan;
using namespace corvan::inventory;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// A bilingual installation: the list print's template comes from the folder of the language chosen.
struct Options : print::OptionSource {
    // The name is matched whatever its case, and any name other than ORDCOLLANG answers nullopt.
    std::optional<QString> option(const QString& name, QChar) const override
    {
        return name.toUpper() == QLatin1String("ORDCOLLANG") ? std::optional<QString>(QStringLiteral("01------")) : std::nullopt;
    }
};

// Each test drives a real wizard against the host's database. Answers to its messages are queued
// in `responder`, the stored calls it makes are recorded by `spies`, and what it prints lands in
// `printed`. A test therefore prepares its rows and spies first, then calls `open()`, since the
// wizard lists what the tables hold at that moment.
class FrmCessazioneTest : public corvan::inventory::testing::RealEstateHost {
protected:
    void SetUp() override
    {
        RealEstateHost::SetUp();
        // The four real-estate tables start empty, so a test can compare a kind's whole list with
        // the rows it inserted itself. The land case that expects no rows also rests on this.
        for (const char* t : { "PIFABBRICATI", "PITERRENI", "PIRETEVIARIA", "PIOPEREPUBBL" })
            exec(S("DELETE FROM %1").arg(S(t)), {});
        // The position in `assets` is what the tests use: index 0 is number 3, 1 is number 7, 2 is
        // number 9 and 3 is number 11. The strings are the database keys, not these numbers.
        for (int number : { 3, 7, 9, 11 })
            assets << savedAsset(number, number == 7 ? 2 : 1);
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        // The print options and the output hook are global to the program and point into this
        // fixture, one at its member `options`, the other through `this`. TearDown has to clear
        // both, or a later test would reach a destroyed object.
        print::SetPrintOptions(&options);
        TFormCessazione::SetOutput([this](std::shared_ptr<report::Document> d) { printed = d; });
    }
    void TearDown() override
    {
        // The order matters: the stored calls are put back first, then the wizard goes while the
        // hooks and the host it was built on still stand, and the host is taken down last.
        spies.restore();
        form.reset();
        TFormCessazione::SetOutput({});
        print::SetPrintOptions(nullptr);
        print::setProgramFolder({});
        RealEstateHost::TearDown();
    }
    // The wizard on its second page with the state item and kind chosen.
    void open(QRadioButton* TFormCessazione::*state = &TFormCessazione::RbTutti, TFormCessazione::Kind kind = TFormCessazione::Movable)
    {
        // A second call in the same test replaces the wizard, so pointers to the former one's
        // widgets or data sets must not be kept across it.
        form = std::make_unique<TFormCessazione>(dm->Session(), dm->Proc());
        // The form is never shown in a normal run, so its show handler is called by hand.
        form->FormShow();
        ((*form).*state)->setChecked(true);
        // The state is ticked before moving on, because the second page's header and lists follow
        // from it. The kind is chosen afterwards by using its enum value as the combo's index, so
        // the enum and the combo's items must keep the same order.
        form->Avanti();
        form->CBTipoBene->setCurrentIndex(kind);
    }
    QStringList column(TFormCessazione::Kind kind, const char* field)
    {
        // Reads one field of every listed row as text, in the data set's own order. The walk
        // leaves the data set at its end, so a caller that needs a current row must locate it
        // again.
        QStringList out;
        TDataSet* d = form->KindData(kind);
        for (d->first(); !d->eof(); d->next())
            out << d->fieldByName(S(field))->asString();
        return out;
    }
    void tickRowsOf(const QStringList& keys)
    {
        // The keys are read in full before any ticking, and a key's position in that list serves
        // as its grid row. Rows whose key is not asked for are unticked, so the result is exactly
        // `keys` whatever was ticked before. With 3, 7, 9 and 11 listed in that order, asking for
        // 3 and 9 ticks rows 0 and 2.
        const QStringList shown = column(form->CurrentKind(), "ID");
        for (int row = 0; row < shown.size(); ++row)
            form->Tick(row, keys.contains(shown.at(row)));
    }
    // A real-estate asset of `table` in the inventory, numbered 5.
    QString estate(const char* table, const char* key, int id, const char* state = "I")
    {
        // The internal code is derived from the id, so id 901 gets R901. The state defaults to I,
        // which the wizard lists as in inventory.
        QVariantHash v { { S(key), id }, { S("PROGRINVENT"), 5 }, { S("MATRICOLA"), S("R%1").arg(id) }, { S("CODSTATO"), S(state) },
            { S("IDTIPOBENE"), 1 } };
        // Roads keep their description in a column of their own; the other three tables share
        // DENOMINAZ.
        v.insert(S(qstrcmp(table, "PIRETEVIARIA") == 0 ? "DESRETEVIARIA" : "DENOMINAZ"), S("Immobile %1").arg(id));
        insert(S(table), v);
        // The id goes back as text so that it compares directly with what `column()` returns.
        return QString::number(id);
    }
    // A picture of the wizard for a look, when CORVAN_SHOT_DIR names a folder.
    void shot(const char* name)
    {
        // Without the variable nothing is shown or written, so the calls to this helper leave an
        // ordinary run unchanged.
        const QString dir = qEnvironmentVariable("CORVAN_SHOT_DIR");
        if (dir.isEmpty())
            return;
        form->show();
        QApplication::processEvents();
        form->grab().save(QDir(dir).filePath(S(name) + S(".png")));
        // `printed` keeps the last document until a test resets it, so the second picture appears
        // only once something has been printed.
        if (printed)
            report::exportPng(*printed, QDir(dir).filePath(S(name) + S("-print.png")));
    }
    // Counts the locks of one given session, which tells another user's lock on a row from the
    // wizard's own.
    int heldBy(const QString& table, const QString& key, qint64 session)
    {
        return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ? AND CHIAVE = ? AND CODSESSIONE = ?"), { table, key, session }).toInt();
    }

    corvan::testing::ScriptedResponder responder;
    corvan::inventory::testing::StoredCallSpies spies;
    Options options;
    std::unique_ptr<TFormCessazione> form;
    // The last document handed to the output hook; empty until the first print of the test.
    std::shared_ptr<report::Document> printed;
    QStringList assets; // the movable assets numbered 3, 7, 9 and 11
};

// Walks the state items over several kinds and checks for each the header, the exact rows, the
// panel shown and the buttons, then goes back a page to see the wizard return to its start.
TEST_F(FrmCessazioneTest, EachStateItemListsItsStatesForEveryKindUnderItsHeader)
{
    // Number 7 becomes A and number 9 becomes F, while 3 and 11 keep the state they were saved
    // with. The buildings get I, A and C in the same way.
    exec(S("UPDATE PIBENIMOBILI SET CODSTATO = 'A' WHERE IDBENEMOBILE = ?"), { assets[1].toLongLong() });
    exec(S("UPDATE PIBENIMOBILI SET CODSTATO = 'F' WHERE IDBENEMOBILE = ?"), { assets[2].toLongLong() });
    estate("PIFABBRICATI", "IDFABBRICATO", 801);
    estate("PIFABBRICATI", "IDFABBRICATO", 802, "A");
    estate("PIFABBRICATI", "IDFABBRICATO", 803, "C");
    estate("PIOPEREPUBBL", "IDOPERAPUBBL", 804, "A");
    struct Case {
        QRadioButton* TFormCessazione::*item;
        const char* header;
        TFormCessazione::Kind kind;
        QStringList keys;
    };
    const Case cases[] = {
        { &TFormCessazione::RbTutti, "TUTTI", TFormCessazione::Movable, { assets[0], assets[1], assets[3] } },
        { &TFormCessazione::RbInAttesa, "IN ATTESA DI CESSAZIONE", TFormCessazione::Movable, { assets[1] } },
        { &TFormCessazione::RbInInventario, "IN INVENTARIO", TFormCessazione::Movable, { assets[0], assets[3] } },
        { &TFormCessazione::RbTutti, "TUTTI", TFormCessazione::Buildings, { S("801"), S("802") } },
        { &TFormCessazione::RbInAttesa, "IN ATTESA DI CESSAZIONE", TFormCessazione::Buildings, { S("802") } },
        { &TFormCessazione::RbInAttesa, "IN ATTESA DI CESSAZIONE", TFormCessazione::PublicWorks, { S("804") } },
        { &TFormCessazione::RbInInventario, "IN INVENTARIO", TFormCessazione::Land, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " " + std::to_string(c.kind));
        open(c.item, c.kind);
        EXPECT_EQ(form->LbCessaz->text(), S("Tipo di beni selezionati : ") + S(c.header));
        QStringList keys = column(c.kind, "ID");
        // Sorting makes the check independent of the list's order. The sort is by text and the
        // expected keys are not sorted, so a new case must write its keys in ascending text order.
        keys.sort();
        EXPECT_EQ(keys, c.keys);
        // Visibility is asked relative to the form, because a plain visibility test would be false
        // for every widget of a window that is not shown.
        EXPECT_EQ(form->PnlCessazBM->isVisibleTo(form.get()), c.kind == TFormCessazione::Movable);
        EXPECT_TRUE(form->KindGrid(c.kind)->isVisibleTo(form.get()));
        EXPECT_TRUE(form->BtnFine->isEnabled());
        EXPECT_FALSE(form->BtnAvanti->isEnabled());
        form->Indietro();
        EXPECT_EQ(form->WizardPages->currentWidget(), form->TS1);
        EXPECT_FALSE(form->BtnIndietro->isEnabled());
    }
}

// An empty field sets no condition, and two filled fields must both hold. The code is compared as
// text, so 7 does not find 0007, although both read as the same number.
TEST_F(FrmCessazioneTest, TheSearchBindsItsValuesAndComparesTheInternalCodeAsText)
{
    exec(S("UPDATE PIBENIMOBILI SET MATRICOLA = '0007' WHERE IDBENEMOBILE = ?"), { assets[1].toLongLong() });
    struct Case {
        const char* number;
        const char* code;
        QStringList keys;
    };
    const Case cases[] = {
        { "9", "", { assets[2] } },
        { "", "0007", { assets[1] } },
        { "", "7", {} },
        { "7", "0007", { assets[1] } },
        { "3", "0007", {} },
    };
    // One wizard serves all the cases, so each search also has to replace the one before it; a
    // leftover condition would empty the next list.
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + "/" + c.code);
        form->EdtNumFlt->SetText(S(c.number));
        form->EdtFltMatricola->SetText(S(c.code));
        form->ApplicaRicerca();
        EXPECT_EQ(column(TFormCessazione::Movable, "ID"), c.keys);
    }
    // The fields still hold 3 and 0007, a pair that matched nothing, so four rows here show that
    // the search is really set aside.
    form->BtnVisTutti->setChecked(true);
    EXPECT_EQ(column(TFormCessazione::Movable, "ID").size(), 4) << "every asset, whatever the search";
}

// Each of the two missing inputs is tried alone, and both must end in the same single warning.
TEST_F(FrmCessazioneTest, NothingTickedOrNoDateWarnsAndCallsNothing)
{
    auto& locks = spies.watch("PkInventario", "fnPIBeniMobiliRLkDph");
    open();
    // The first pass has a date and nothing ticked, the second has row 0 ticked and no date.
    for (bool tick : { false, true }) {
        SCOPED_TRACE(tick);
        form->AnnullaSelezione();
        if (tick)
            form->Tick(0, true);
        form->EdtDataCessBM->SetText(tick ? QString() : S("10/06/2026"));
        // Earlier messages are dropped so that the count covers this pass alone.
        responder.clear();
        form->EffettuaCessazione();
        ASSERT_EQ(responder.count(), 1);
        EXPECT_EQ(responder.last().text, S("Dati obbligatori non inseriti o errati"));
        EXPECT_TRUE(locks.empty());
    }
}

// The act of a disposal is chosen in the acts' dialog, which hands back the one it stands on.
TEST_F(FrmCessazioneTest, TheActIsChosenInTheActsDialog)
{
    open();
    // as an installation with the acts module shows it
    form->LblAtto->setEnabled(true);
    // The driver stands in for the user at the dialog: it moves the acts' data set to the wanted
    // act and answers 1 if it was found, 2 if not. The wizard then takes the act that the data set
    // stands on. The former driver is put back right after the click, as it is shared by the whole
    // program.
    const auto previous = movements::TFormDlgAtti::SetDriver([&](movements::TFormDlgAtti&) {
        return movements::TDMGestGenerale::instance()->CfAtti->locate(S("IDATTO"), act.toLongLong()) ? 1 : 2;
    });
    form->LblAtto->click();
    movements::TFormDlgAtti::SetDriver(previous);
    EXPECT_EQ(form->EdtIdAtto->GetText(), act);
    EXPECT_FALSE(form->EdtDesAtto->GetMLText().trimmed().isEmpty());
}

// 3 is disposed; 7 is locked by another user, 9 was disposed of by another user since it was listed,
// 11 was read without a stamp: the run goes past each to one summary naming them, and holds no lock
// afterwards.
TEST_F(FrmCessazioneTest, ARunGoesPastRefusedAssetsToOneSummaryAndKeepsNoLock)
{
    // A second session plays the other user. Locks and disposals carry a session code, so the
    // checks below can tell whose they are.
    const qint64 other = body->openSession();
    // Reads the stamp as it is in the table at the moment of the call, not as the wizard read it
    // when it listed the asset.
    const auto stampOf = [this](const QString& key) {
        return value(S("SELECT TMSLOCK FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key.toLongLong() });
    };
    // Number 7 is locked before the run and never released, so the lock is still there when the
    // wizard tries the asset.
    ASSERT_EQ(
        inv("fnPIBeniMobiliRLkDph", { assets[1], QString::number(other), stampOf(assets[1]), S("?") }).result,
        1);
    // The stamp is removed before the wizard opens, so that number 11 is already listed without
    // one.
    exec(S("UPDATE PIBENIMOBILI SET TMSLOCK = NULL WHERE IDBENEMOBILE = ?"), { assets[3].toLongLong() });
    auto& runs = spies.watch("PkInventario", "fnCessazioneBeni");
    open();
    form->SelezionaTutti();
    form->EdtDataCessBM->SetText(S("10/06/2026"));
    form->EdtMotivo->SetText(S("1"));
    shot("cessazione-beni-mobili");
    // the other user's wizard, over 9 as listed here
    ASSERT_EQ(
        inv("fnPIBeniMobiliRLkDph", { assets[2], QString::number(other), stampOf(assets[2]), S("?") }).result,
        1);
    // This disposal falls between the wizard's listing and its run, which makes the listed row of
    // number 9 out of date. It is made under the other session's lock, taken just above.
    ASSERT_EQ(inv("fnPIBeniMobCessazIns",
                  { assets[2], QString(), S("F"), S("1"), S("01/06/2026"), QString(), QString(), QString(),
                      QString(), QString(), QString::number(other), S("?"), S("?") })
                  .result,
        1);
    // The lock is given back so that number 9 is refused because it has already been disposed of,
    // and not because someone holds it.
    ASSERT_EQ(inv("fnPIBeniMobiliRls", { assets[2], QString::number(other) }).result, 1);
    // Answers the question the run asks; the summary that follows is the second message counted
    // below.
    responder.push(ResultYes);
    form->EffettuaCessazione();

    EXPECT_EQ(stateOf(assets[0]), S("F"));
    // Number 9 is left out here because the other user's disposal has already made it F; the
    // counts by session further down show that this run added nothing to it.
    for (int i : { 1, 3 })
        EXPECT_EQ(stateOf(assets[i]), S("I")) << i;
    ASSERT_EQ(runs.size(), 1u);
    // The pairs travel packed in two arguments of the call, and unpacking gives a flat list of
    // key, stamp, key, stamp. Three assets make six entries, and number 11 is absent.
    const std::optional<QStringList> sent = UnpackLines(runs.front().value(1), runs.front().value(2));
    ASSERT_TRUE(sent);
    // The stamps are read after the run, so the comparison also relies on locking and disposing
    // leaving TMSLOCK as it was when sent.
    EXPECT_EQ(*sent,
        (QStringList {
            assets[0], stampOf(assets[0]), assets[1], stampOf(assets[1]), assets[2], stampOf(assets[2]) }))
        << "nothing sent without a stamp";
    // Counting by session as well as by asset separates the wizard's own disposal from the other
    // user's, which has the same type and reason.
    const auto disposals = [this](const QString& key, qint64 session) {
        return value(S("SELECT COUNT(*) FROM PIBENIMOBCESSAZ WHERE IDBENEMOBILE = ? AND CODSES = ? AND "
                       "FLTIPO = 'F' AND IDMOTIVOCESSAZ = 1"),
            { key.toLongLong(), session })
            .toInt();
    };
    EXPECT_EQ(disposals(assets[0], body->sessionCode()), 1) << "the whole asset";
    EXPECT_EQ(disposals(assets[2], body->sessionCode()), 0);
    EXPECT_EQ(disposals(assets[2], other), 1) << "the other user's disposal alone";
    // Number 7 is skipped because its lock belongs to the other user and has to survive; the next
    // check covers it.
    for (int i : { 0, 2, 3 })
        EXPECT_EQ(locksOf(assets[i]), 0) << i;
    EXPECT_EQ(heldBy(S("PIBENIMOBILI"), assets[1], other), 1) << "the other user's lock stays his";

    ASSERT_EQ(responder.count(), 2) << "the question and one summary";
    const QString summary = responder.last().text;
    EXPECT_TRUE(summary.contains(S("Beni ceduti: 1"))) << summary.toStdString();
    for (const char* n : { "Progr. 7", "Progr. 9", "Progr. 11" })
        EXPECT_TRUE(summary.contains(S(n))) << n << summary.toStdString();
    // The trailing space ends the number, so a longer one that begins with 3 could not match by
    // accident.
    EXPECT_FALSE(summary.contains(S("Progr. 3 "))) << summary.toStdString();
    // The list is read again after the run: 3 and 9 are now F and gone, while 7 and 11 were
    // refused and remain.
    EXPECT_EQ(column(TFormCessazione::Movable, "ID"), (QStringList { assets[1], assets[3] }))
        << "the disposed assets left the list";
    EXPECT_TRUE(form->TickedKeys().isEmpty());
}

// A run longer than one call's block: the assets go in more than one call, and what each call tells
// reaches its own asset (the one another user holds is named, in the second block).
TEST_F(FrmCessazioneTest, ALongRunGoesInBlocksAndEachAssetKeepsItsOwnOutcome)
{
    // Numbers 100 to 299 add 200 assets to the four of the set-up, which makes 204 and so one full
    // block of 200 and a second of 4.
    for (int number = 100; number < 300; ++number)
        assets << savedAsset(number, 1);
    const qint64 other = body->openSession();
    // The last asset saved, number 299, is the held one. An outcome matched by its place within a
    // block instead of over the whole run would name a wrong asset.
    const QString held = assets.last();
    const QString stamp = value(S("SELECT TMSLOCK FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { held.toLongLong() });
    ASSERT_EQ(inv("fnPIBeniMobiliRLkDph", { held, QString::number(other), stamp, S("?") }).result, 1);
    auto& runs = spies.watch("PkInventario", "fnCessazioneBeni");
    open();
    form->SelezionaTutti();
    form->EdtDataCessBM->SetText(S("10/06/2026"));
    form->EdtMotivo->SetText(S("1"));
    // Answering no does not call off the disposal: the checks below still expect every asset but
    // the held one to be F.
    responder.push(ResultNo);
    form->EffettuaCessazione();

    EXPECT_EQ(runs.size(), 2u) << "204 assets in blocks of 200";
    for (const QString& key : assets)
        EXPECT_EQ(stateOf(key), key == held ? S("I") : S("F")) << key.toStdString();
    const QString summary = responder.last().text;
    EXPECT_TRUE(summary.contains(S("Beni ceduti: 203"))) << summary.toStdString();
    // The summary names a refused asset by its number and its key, and both must belong to the
    // held one.
    EXPECT_TRUE(summary.contains(S("Progr. 299 (codice %1)").arg(held))) << summary.toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'PIBENIMOBILI' AND CODSESSIONE = ?"), { body->sessionCode() }), S("0"));
}

// The four kinds share one stored call whose first four arguments are the possible owners. Each
// pass creates one asset of its kind, disposes of it and checks that only its own slot is filled.
TEST_F(FrmCessazioneTest, EachRealEstateKindSendsItsOwnerInItsSlotAndGivesItsLockBack)
{
    struct Case {
        TFormCessazione::Kind kind;
        const char* table;
        const char* key;
        int slot;
    };
    const Case cases[] = {
        { TFormCessazione::Buildings, "PIFABBRICATI", "IDFABBRICATO", 0 },
        { TFormCessazione::Land, "PITERRENI", "IDTERRENO", 1 },
        { TFormCessazione::PublicWorks, "PIOPEREPUBBL", "IDOPERAPUBBL", 2 },
        { TFormCessazione::Roads, "PIRETEVIARIA", "IDRETEVIARIA", 3 },
    };
    auto& disposals = spies.watch("PkInventario", "fnPIBeniImmobiliCessaz");
    // Watched over all four passes and never cleared, so one call in any of them would fail the
    // checks from there on.
    auto& endDates = spies.watch("PkInventario", "fnImpostaDataFine");
    int id = 900;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The ids run from 901 to 904, different for each kind, so a key sent for the wrong kind
        // cannot pass for the right one.
        const QString key = estate(c.table, c.key, ++id);
        // The spy outlives the pass; clearing it makes the single call checked below this kind's
        // own.
        disposals.clear();
        open(&TFormCessazione::RbTutti, c.kind);
        EXPECT_TRUE(form->PnlCessazBI->isVisibleTo(form.get()));
        form->SelezionaTutti();
        form->EdtDataCessBI->SetText(S("15/06/2026"));
        form->MNoteCess->SetMLText(S("Demolito"));
        if (c.kind == TFormCessazione::Buildings)
            shot("cessazione-fabbricati");
        responder.clear();
        responder.push(ResultNo);
        form->EffettuaCessazione();
        ASSERT_EQ(disposals.size(), 1u);
        const QStringList v = disposals.front();
        ASSERT_EQ(v.size(), 10);
        // For land the key 902 must stand in slot 1, with slots 0, 2 and 3 empty.
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(v.value(slot), slot == c.slot ? key : QString()) << slot;
        EXPECT_EQ(v.value(4), S("F"));
        EXPECT_EQ(v.value(7), S("Demolito"));
        EXPECT_EQ(value(S("SELECT CODSTATO FROM %1 WHERE %2 = ?").arg(S(c.table), S(c.key)), { key.toLongLong() }), S("F"));
        // The count takes in every session, which works because nobody else locks real estate in
        // this test.
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?"), { S(c.table) }), S("0"));
        EXPECT_TRUE(column(c.kind, "ID").isEmpty());
        EXPECT_TRUE(endDates.empty()) << "answered no";
    }
}

// The language is set straight on the form here; the choice through the page's frame has its own
// test below.
TEST_F(FrmCessazioneTest, TheListPrintsExactlyTheTickedAssetsInTheChosenLanguage)
{
    open();
    EXPECT_EQ(form->StampaElenco(), nullptr) << "nothing ticked, nothing printed";
    // Ticks numbers 3 and 9, leaving 7 and 11 as the ones that must not appear.
    tickRowsOf({ assets[0], assets[2] });
    form->EdtDataCessBM->SetText(S("10/06/2026"));
    form->NoteCess->SetMLText(S("Rottamazione"));
    for (const auto& [language, title] : { std::pair { '0', "CESSAZIONE BENI" }, std::pair { '1', "AUSSCHEIDUNG VON GÜTERN" } }) {
        SCOPED_TRACE(language);
        form->PrintLanguage = QLatin1Char(language);
        // Emptied in each pass, so that the comparison below proves this print reached the output
        // hook and is not the document of the pass before.
        printed.reset();
        const std::shared_ptr<report::Document> doc = form->StampaElenco();
        // On failure the wizard's last message is shown as the likely cause, and the count is
        // looked at first because there may be none.
        ASSERT_NE(doc, nullptr) << (responder.count() ? responder.last().text.toStdString() : std::string());
        EXPECT_EQ(printed, doc);
        const QString text = doc->plainText();
        for (const char* shown : { title, "10/06/2026", "Rottamazione", "Bene 3", "Bene 9" })
            EXPECT_TRUE(text.contains(S(shown))) << shown << "\n" << text.toStdString();
        for (const char* left : { "Bene 7", "Bene 11", "€" })
            EXPECT_FALSE(text.contains(S(left))) << left;
        shot(language == '0' ? "elenco-it" : "elenco-de");
    }
}

} // namespace

namespace
{

// A road on its street, written as the registers write them: the disposal's grid names it by
// toponym, street, hamlet and town, each language apart.
TEST_F(FrmCessazioneTest, ARoadIsNamedByToponymStreetHamletAndTown)
{
    // Calls an insert function with the session and an output placeholder added after its own
    // arguments, and returns the last value, where the new key comes back. The list is taken by
    // copy, so the caller's stays as it was.
    const auto added = [&](const char* package, const char* fn, QStringList values) {
        const db::CallResult r = call(S(package), S(fn), values << body->sessionText() << S("?"));
        EXPECT_EQ(r.result, 1) << fn << ": " << r.errDiag.toStdString();
        return r.values.value(r.values.size() - 1);
    };
    // Any town will do, so the one with the lowest key is taken from the data and its name is read
    // for the comparison at the end.
    const QString town = value(S("SELECT MIN(IDRCITTA) FROM CPCITTA"));
    const QString townName
        = value(S("SELECT DESCITTA FROM CPCITTA WHERE IDRCITTA = ?"), { town.toLongLong() });
    ASSERT_FALSE(townName.isEmpty()) << "the body holds towns";
    // The street refers to the toponym, the hamlet and the town by key, so these must exist before
    // it. In each text the ‡ sign parts the Italian from the German.
    const QString via = added("PkInventTabBaseBis", "fnPIToponimiIns", { S("Via‡Straße") });
    const QString hamlet = added("PkInventTabBase", "fnPIFrazioniIns", { S("Borgo‡Weiler") });
    const QString street = added("PkInventTabBaseBis", "fnPIStradeIns", { via, S("Roma‡Rom"), hamlet, town });
    const QString road = added("PkInventarioBis", "fnPIReteViariaChiave", {});
    // the road's card with its street, the rest as a new card leaves it
    const db::StoredFunction* save = db::FindFunction(S("PkInventarioBis"), S("fnPIReteViariaUpd"));
    ASSERT_NE(save, nullptr);
    const QVariantHash card { { S("IDRETEVIARIA"), road }, { S("PROGRINVENT"), S("4") },
        { S("PROGRREGISTROVIE"), S("4") }, { S("IDTIPOBENE"), S("1") }, { S("IDSTRADA"), street },
        { S("DESRETEVIARIA"), S("Strada comunale‡Gemeindestraße") }, { S("DTAPROVEN"), S("01/02/2020") },
        { S("PERCPRIMOANNO"), S("100") } };
    QStringList args;
    // The arguments follow the function's own parameter list, so their order and number cannot
    // drift from it. Outputs get a placeholder, the session parameter gets the session, and the
    // rest is looked up in the card by name; a name the card lacks is sent as empty text.
    for (const db::Param& p : save->params)
        args << (p.dir == db::ParamDir::Out        ? S("?")
                : p.type == db::ParamType::Session ? body->sessionText()
                                                   : card.value(p.name).toString());
    const db::CallResult saved = call(S("PkInventarioBis"), S("fnPIReteViariaUpd"), args);
    ASSERT_EQ(saved.result, 1) << saved.errDiag.toStdString();

    open(&TFormCessazione::RbTutti, TFormCessazione::Roads);
    TDataSet* roads = form->KindData(TFormCessazione::Roads);
    ASSERT_TRUE(roads->locate(S("IDRETEVIARIA"), road.toLongLong()));
    const QString name = roads->fieldByName(S("DESCRVIAESTESA"))->asString();
    // The part before ‡ is the Italian name and is compared whole, for instance Via Roma Borgo
    // followed by the town.
    EXPECT_EQ(name.section(QChar(0x2021), 0, 0), S("Via Roma Borgo ") + townName);
    // The German part is checked only up to the town, whose German name is not read here.
    EXPECT_TRUE(name.section(QChar(0x2021), 1, 1).startsWith(S("Straße Rom Weiler "))) << name.toStdString();
    shot("cessazione-rete");
}

// In a bilingual body the list is printed in the language chosen in the page's language frame.
TEST_F(FrmCessazioneTest, TheListFollowsTheLanguageChosenInTheFrame)
{
    open();
    ASSERT_TRUE(form->FrmFramLang1->isVisibleTo(form.get())) << "a bilingual body chooses the language";
    tickRowsOf({ assets[1] });
    form->EdtDataCessBM->SetText(S("10/06/2026"));
    // German comes first and Italian second, so the second pass also shows that the choice can be
    // changed back on the same open wizard.
    for (const auto& [item, title] : { std::pair { &forms::TFrmFramLang::Tedesco, "AUSSCHEIDUNG VON GÜTERN" },
             std::pair { &forms::TFrmFramLang::Italiano, "CESSAZIONE BENI" } }) {
        SCOPED_TRACE(title);
        ((*form->FrmFramLang1).*item)->trigger();
        const std::shared_ptr<report::Document> doc = form->StampaElenco();
        ASSERT_NE(doc, nullptr) << (responder.count() ? responder.last().text.toStdString() : std::string());
        EXPECT_TRUE(doc->plainText().contains(S(title))) << doc->plainText().toStdString();
        EXPECT_TRUE(doc->plainText().contains(S("Bene 7")));
    }
}

} // namespace
