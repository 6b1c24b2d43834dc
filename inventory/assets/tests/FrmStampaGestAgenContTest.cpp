// The accounting agent's account of the titles held at the two ends of a year, in one layout and in
// both languages, and the cards of the movable assets chosen, one after the other as the register
// prints one.

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "corvan_paths.h"
#include "inventory/assets/FrmStampaGestAgenCont.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "inventory/assets/tests/PrintedText.h"
#include "print/FrmStampaTabBase.h"
#include "testing/ScriptedResponder.h"

#include <QComboBox>

using namespace corvan;
using namespace corvan::inventory;
using corvan::inventory::testing::PrintedText;

namespace {

// Prints the accounting agent's account of titles and the cards of the movable assets, and
// searches the text of each document for what must and must not be in it. SetUp stores two titles
// of different types, one with a detail row that changes its quantity and unit value during 2026,
// and two movable assets. The language option and the last closed year come from the host's
// options, which have to be set before a form is built. Both tests treat a null document as
// nothing found.
class FrmStampaGestAgenContTest : public corvan::inventory::testing::PrintHost {
protected:
    void SetUp() override
    {
        PrintHostOn::SetUp();
        // With this value the prints come out in Italian alone; the account test switches it to
        // "01------" for the bilingual case.
        options.values.insert(S("ORDCOLLANG"), S("--------"));
        options.values.insert(S("ESERCONSCHIUSO"), S("2009"));
        const QString ses = body->sessionText();
        insert(S("PITIPIBENE"), { { S("IDTIPOBENE"), 7 }, { S("GRUPPOTIPOBENE"), S("TPO") }, { S("DESTIPOBENE"), S("Titoli") } });
        insert(S("PITIPIBENE"), { { S("IDTIPOBENE"), 8 }, { S("GRUPPOTIPOBENE"), S("TPO") }, { S("DESTIPOBENE"), S("Partecipazioni") } });
        // shares bought in January 2026, a holding of 2020 whose nominal value changed for 2026
        for (const auto& [type, number, date, quantity, unit, name] : { std::tuple { "7", "5", "15/01/2026", "3", "100,00", "Azioni Alpina‡Aktien Alpina" },
                 { "8", "6", "01/01/2020", "10", "50,00", "Quote Consorzio‡Anteile Konsortium" } })
            ASSERT_EQ(call(S("pkInventImmat"), S("fnPITitPartObbIns"), { S(type), S(number), S("I"), subject, S(date), QString(), QString(), S(quantity),
                                                                          S(unit), QString(), S(name), QString(), ses, S("?") })
                          .result,
                1);
        const QString holding = value(S("SELECT IDTITPARTOBB FROM PITITPARTOBB WHERE PROGRINVENT = 6"));
        // From 1 June to 31 December the holding counts as 12 × 60,00, the unit value being stored
        // as 6000 cents. On 1 January this row does not apply yet, so the title's own 10 × 50,00 =
        // 500,00 is still due.
        insert(S("PITITPARTOBBDETT"), { { S("IDTITPARTOBB"), holding.toLongLong() }, { S("PROGRDETT"), 1 }, { S("QUANTITA"), 12 },
                                          { S("IMPNOMUNIT"), qint64(6000) }, { S("DTAINI"), S("2026-06-01") }, { S("DTAFIN"), S("2026-12-31") } });
        savedAsset(41, 1);
        savedAsset(42, 2);
    }
    void TearDown() override
    {
        PrintHostOn::TearDown();
    }
};

// Runs the account for all titles, for one type and in both languages. Each case prints twice: for
// the proposed year, which must be empty, and for 2026.
TEST_F(FrmStampaGestAgenContTest, TheAccountHoldsEachTitleAtBothEndsOfTheYear)
{
    // The texts in printed must be found in the document and those in left must be absent.
    struct Case {
        const char* order; // of the installation's languages
        int kind;
        QStringList printed, left;
    };
    // The closing total of the first case is 300,00 + 720,00 = 1.020,00. In the second case only
    // type 7 is chosen, so the holding of type 8 has to disappear.
    const Case cases[] = {
        // 1 January: no shares yet, the holding at its own 10 × 50,00; 31 December: 3 × 100,00 and 12 × 60,00
        { "--------", 0, { S("CONTO DELLA GESTIONE DI TITOLI AZIONARI"), S("2026"), S("Azioni Alpina"), S("500,00"), S("300,00"), S("720,00"),
                             S("1.020,00"), S("L'AGENTE CONTABILE"), S("IL RESPONSABILE DEL SERVIZIO FINANZIARIO") },
            { S("Aktien") } },
        { "--------", 1, { S("Azioni Alpina"), S("300,00") }, { S("Quote Consorzio") } },
        { "01------", 0, { S("RECHNUNGSLEGUNG"), S("Aktien Alpina"), S("Anteile Konsortium"), S("INSGESAMT"), S("Der Rechnungsführer") }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.order) + " " + std::to_string(c.kind));
        options.values.insert(S("ORDCOLLANG"), S(c.order));
        TFormStampaGestAgenCont f(dm->Session(), dm->Proc());
        f.Setup(S("Conto agenti"), S("ADMIN"));
        f.FormShow();
        EXPECT_EQ(f.EdtEser->GetText(), S("2010")) << "the year after the last closed one";
        f.CBTipoBenImm->setCurrentIndex(c.kind);
        // Entry 0 of the combo means every type and gives an empty key; entry 1 gives the key "7".
        EXPECT_EQ(f.Kind(), c.kind ? S("7") : QString());
        // The shares date from 2026 and the holding from 2020, so the proposed year 2010 has
        // nothing at either end.
        std::shared_ptr<report::Document> doc = f.Report();
        EXPECT_EQ(doc, nullptr) << "nothing held in 2010";
        f.EdtEser->SetText(S("2026"));
        doc = f.Report();
        ASSERT_NE(doc, nullptr) << (responder.count() ? responder.last().text.toStdString() : std::string());
        // Language and kind go into the document's name, which keeps the three cases apart: it_0,
        // it_1 and bil_0.
        const QString text = PrintedText(*doc, S("GestAgenCont_%1_%2").arg(c.order[0] == '-' ? S("it") : S("bil")).arg(c.kind));
        for (const QString& p : c.printed)
            EXPECT_TRUE(text.contains(p)) << p.toStdString() << "\n" << text.toStdString();
        for (const QString& l : c.left)
            EXPECT_FALSE(text.contains(l)) << l.toStdString();
    }
}

// Prints the cards without criteria, then narrows them by number and by class, and finally clears
// the category to see that no class criterion is left behind.
TEST_F(FrmStampaGestAgenContTest, TheCardsFollowTheCriteriaOnePageEach)
{
    TFormStampaSchedeBeniMob f(dm->Session(), dm->Proc());
    f.Setup(S("Schede"), S("ADMIN"));
    f.FormShow();
    EXPECT_FALSE(f.EdtClasse->isEnabled());
    std::shared_ptr<report::Document> doc = f.Schede();
    ASSERT_NE(doc, nullptr) << (responder.count() ? responder.last().text.toStdString() : std::string());
    const QString all = PrintedText(*doc, S("SchedeBeniMob"));
    // As many headings as pages means one card to a page. The page count has only a lower bound,
    // so further assets would not break the check.
    EXPECT_EQ(all.count(S("SCHEDA BENE MOBILE")), doc->pageCount());
    EXPECT_GE(doc->pageCount(), 2);
    EXPECT_TRUE(all.contains(S("Bene 41")) && all.contains(S("Bene 42")));

    // Number 42 leaves out asset 41, and 43 further down matches nothing, which gives a null
    // document and a message.
    f.EdtProgI->SetText(S("42"));
    doc = f.Schede();
    ASSERT_NE(doc, nullptr);
    const QString one = PrintedText(*doc, S("SchedeBeniMob_42"));
    EXPECT_TRUE(one.contains(S("Bene 42")));
    EXPECT_FALSE(one.contains(S("Bene 41")));

    f.EdtProgI->SetText(S("43"));
    EXPECT_EQ(f.Schede(), nullptr);
    ASSERT_GE(responder.count(), 1);
    EXPECT_EQ(responder.last().text, S("Dati non trovati"));

    // a class chosen and then its category cleared: the class goes with it
    f.EdtProgI->SetText(QString());
    // The class can be chosen only once a category is given, so the category has to be typed
    // first.
    f.EdtCategoria->SetText(S("1"));
    EXPECT_TRUE(f.EdtClasse->isEnabled());
    f.EdtClasse->SetText(S("2"));
    EXPECT_EQ(f.Schede(), nullptr) << "no asset of that class";
    f.EdtCategoria->SetText(QString());
    EXPECT_TRUE(f.EdtClasse->GetText().isEmpty());
    EXPECT_FALSE(f.EdtClasse->isEnabled() || f.EdtLkpClasse->isEnabled());
    // Cards are found again, which shows that the class is gone from the criteria and not just
    // from the screen.
    EXPECT_NE(f.Schede(), nullptr);
}

} // namespace
