// The plan of resources and objectives print: a small year and the year before printed to PDF in one
// and in two languages (text read back, a page rendered), the title of an approved plan or of a
// proposal, the deviation of the final allocation, the headings of a side by classification, the
// sides chosen, the cover, "Dati non trovati" and the session's rows gone at closing.

#include "budget/preparation/FrmStampaPRO.h"
#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QToolBar>

using namespace corvan;
using namespace corvan::budget;

namespace {

// Literals are read as UTF-8. A null pointer gives a null QString instead of a crash, but the
// tables below still test their nullable columns first where null has a meaning of its own.
QString L(const char* s) { return QString::fromUtf8(s); }
constexpr int kYear = 2031;

// Fixture with two years of chapters for centres 1 and 2. A test sets options and languages, takes
// a form from form(), calls Apri, changes the controls, calls Stampa and reads the page back with
// printed(). The lists jobs and boxes collect print jobs and messages over the whole test, so a
// test that counts them in a loop clears them itself.
class StampaPROTest : public corvan::budget::testing::BudgetPrintTest {
protected:
    void SetUp() override
    {
        // The base comes first: the options and rows below are written through what it sets up.
        corvan::budget::testing::BudgetPrintTest::SetUp();
        // The last approved budget is 2030, so a print for 2031 is a proposal unless a test raises
        // this option.
        option("ANNOAPPBIL", QString::number(kYear - 1));
        option("CODSTPDLGS118", L("N"));
        // centre 1: its expenditure code grows from 1.000,00 to 1.123,45 (12.35 %) and one falls to
        // 876,54 (-12.35 %); centre 2 has revenue and a service on behalf of others
        const struct {
            // Amounts are whole cents: 112346 prints as 1.123,46. Rows 81xx are the year before of
            // the 91xx rows with the same chapter number; 9104 has no such row. Centre 1 adds up
            // to 2.000,00 in both years (112346 + 87654 = 200000), a total several tests look for.
            int id, year;
            const char* app;
            int cap, centre;
            const char *tit, *cat, *ser, *intv;
            qint64 stanzini;
        } chapters[] = {
            {9101, kYear, "S", 100, 1, "1", "01", "01", "03", 112346}, {9102, kYear, "S", 110, 1, "1", "01", "02", "03", 87654},
            {9103, kYear, "E", 10, 2, "2", "01", "0010", nullptr, 500000}, {9104, kYear, "S", 400, 2, "4", "01", "01", "05", 1000},
            {8101, kYear - 1, "S", 100, 1, "1", "01", "01", "03", 100000}, {8102, kYear - 1, "S", 110, 1, "1", "01", "02", "03", 100000},
            {8103, kYear - 1, "E", 10, 2, "2", "01", "0010", nullptr, 250000},
        };
        for (const auto& c : chapters) {
            // The column called ser feeds two fields: the resource code CODRIS for revenue, the
            // service code CODSER for expenditure. Expenditure also reuses cat as its function
            // code CODFNZ, while revenue leaves function, service and intervention null.
            const bool revenue = L(c.app) == L("E");
            exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, CODTIT, CODCAT, CODFNZ, CODSER, CODINT, CODRIS, "
                   "STANZINI, VARAUM, VARDIM, PROPOSTA, FLUNATANTUM) VALUES (?, ?, ?, ?, 0, '0101', ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, 'N')"),
                 {c.id, c.year, L(c.app), c.cap, centre(c.centre), L(c.tit), L(c.cat), revenue ? QVariant() : QVariant(L(c.cat)),
                  revenue ? QVariant() : QVariant(L(c.ser)), c.intv ? QVariant(L(c.intv)) : QVariant(), revenue ? QVariant(L(c.ser)) : QVariant(),
                  c.stanzini, c.stanzini});
        }
        // The options data set is shared. It is closed after each change of CFOPZIONI so that the
        // next reader opens it again and does not see the rows fetched before.
        optionsQuery->close();
    }
    // Turns the visible centre number into the key stored in the chapters. The aggregate always
    // returns one row: the lowest code if a number occurs more than once, null if it does not
    // occur.
    QVariant centre(int number) { return value(L("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = ?"), {number}); }
    // The language order lives in two places, the option and the connection, and both must change
    // together. The connection's string has one more character, the closing 0. Call this before
    // form(), so that the form opens with the new setting.
    void languages(bool two)
    {
        // Italian and German, Italian the user's
        option("ORDCOLLANG", two ? L("0S1-----") : L("--------"));
        main->Connection->setMultiLangOrd(two ? L("0S1-----0") : QString());
        optionsQuery->close();
    }
    void bilingual() { languages(true); }
    // The form is set up but not opened, which leaves the caller room to call SetPrintLanguage
    // before Apri.
    std::unique_ptr<TFormStampaPRO> form()
    {
        auto f = std::make_unique<TFormStampaPRO>();
        f->Setup(L("P.R.O."), L("ADMIN"));
        return f;
    }
    // The text of the last print job; CORVAN_KEEP_PRINTS keeps its PDF.
    QString printed(const char* name)
    {
        // Without a job the index below would be -1. The empty text makes the caller's checks for
        // expected words fail in the normal way.
        if (jobs.isEmpty())
            return {};
        const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        if (!keep.isEmpty()) {
            // QFile::copy does not overwrite, so the PDF of an earlier run has to go first or it
            // would stay in place.
            QFile::remove(keep + L("/StampaPRO-") + L(name) + L(".pdf"));
            QFile::copy(jobs.last(), keep + L("/StampaPRO-") + L(name) + L(".pdf"));
        }
        return text(jobs.size() - 1);
    }
};

// Runs the print of the year alone (index 0) and the one with the year before (index 1), in one
// language and in two. The notThere column holds a text that belongs to the other layout or the
// other language, so a print of the wrong kind fails even if the expected words are on it.
TEST_F(StampaPROTest, BothChoicesPrintInOneLanguageAndInTwo)
{
    const struct {
        bool twoLanguages;
        int years;
        QChar language;
        const char *name, *heading, *centre, *amountCaption, *notThere;
    } cases[] = {
        {false, 0, QLatin1Char('0'), "anno", "CENTRO DI RESPONSABILITA' :", "Segreteria e affari generali", "Stanziamento", "Stanz. Att."},
        {false, 1, QLatin1Char('0'), "prec", "CENTRO DI RESPONSABILITA' :", "Segreteria e affari generali", "Stanz. Att.", "Obiettivo"},
        {true, 0, QLatin1Char('1'), "anno-de", "VERANTWORTUNGSSTELLE :", "Sekretariat und allgemeine Angelegenheiten", "Ansatz", "Segreteria e affari"},
        {true, 1, QLatin1Char('1'), "prec-de", "VERANTWORTUNGSSTELLE :", "Sekretariat und allgemeine Angelegenheiten", "Akt. Ans.", "Segreteria e affari"},
        {true, 1, QLatin1Char('0'), "prec-it", "CENTRO DI RESPONSABILITA' :", "Segreteria e affari generali", "Stanz. Att.", "Sekretariat"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Set on every pass, since the setting of the pass before would otherwise carry over.
        languages(k.twoLanguages);
        jobs.clear();
        auto f = form();
        f->SetPrintLanguage(k.language);
        ASSERT_TRUE(f->Apri()) << lastText().toStdString();
        EXPECT_EQ(f->EdtEsercizio->GetText(), QString::number(kYear));
        EXPECT_EQ(f->StatusInfo->Panel(0)->text(), L("UTENTE : ADMIN"));
        EXPECT_TRUE(f->ToolBar1->isHidden() && f->TBModReport->isHidden()) << "no custom copy, no editor";
        f->RGAnni->SetItemIndex(k.years);
        // Messages from opening the form are dropped here, so the count after Stampa covers the
        // print alone.
        boxes.clear();
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        EXPECT_EQ(boxes.count(), 0) << lastText().toStdString();
        ASSERT_EQ(jobs.size(), 1);
        const QString t = printed(k.name);
        EXPECT_TRUE(t.contains(L(k.heading))) << t.toStdString();
        EXPECT_TRUE(t.contains(L(k.centre))) << t.toStdString();
        EXPECT_TRUE(t.contains(L(k.amountCaption)));
        EXPECT_FALSE(t.contains(L(k.notThere)));
        // 0x2021 is the double dagger. Finding it would mean that a description reached the page
        // with its languages still joined.
        EXPECT_FALSE(t.contains(QChar(0x2021))) << "one language of each description";
        EXPECT_TRUE(t.contains(L("Spese correnti"))) << "a description without the print's language shows the one it has";
        EXPECT_TRUE(t.contains(L("1.123,46"))) << "the expenditure of centre 1";
        EXPECT_TRUE(t.contains(L("5.000,00"))) << "the revenue of centre 2";
        EXPECT_TRUE(firstPageInked(0));
        // Captions with 2030 are expected only beside the year before. The single year is checked
        // by its expenditure total for centre 1, 1.123,46 + 876,54 = 2.000,00.
        if (k.years == 1)
            EXPECT_TRUE(t.contains(QString::number(kYear - 1))) << "the year before in the captions";
        else
            EXPECT_TRUE(t.contains(L("2.000,00"))) << "the side's total";
        EXPECT_TRUE(f->Stampe()->tableName().isEmpty()) << "the print data set is left clean";
    }
}

// A year up to ANNOAPPBIL has the title of the plan, a later one that of a proposal: with 2031
// approved, 2031 and 2030 are plans and 2032 is a proposal. Without the option every year counts
// as a proposal.
TEST_F(StampaPROTest, AnApprovedPlanOrAProposalByTheLastApprovedBudget)
{
    const struct {
        const char* approved; // ANNOAPPBIL, null: no option
        int year;
        bool twoLanguages;
        const char* title;
    } cases[] = {
        {"2031", 2031, false, "P.R.O. - PIANO DI ATTRIBUZIONE RISORSE E OBIETTIVI"},
        {"2031", 2032, false, "Proposta di P.R.O. - PIANO DI ATTRIBUZIONE RISORSE E OBIETTIVI"},
        {nullptr, 2031, false, "Proposta di P.R.O. - PIANO DI ATTRIBUZIONE RISORSE E OBIETTIVI"},
        {"2031", 2030, true, "EINNAHMEKONTEN - UND ZIELSETZUNGENZUERKENNUNGSPLAN"},
        {"2030", 2031, true, "EINNAHMEKONTEN- UND ZIELSETZUNGENZUERKENNUNGSPLAN -- Vorschlag "},
    };
    // The cases in one language must stay ahead of those in two: bilingual() is not undone inside
    // the loop. The case after the deleted option also relies on option() putting the row back.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.title);
        if (k.approved)
            option("ANNOAPPBIL", L(k.approved));
        else
            exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ANNOAPPBIL'"));
        if (k.twoLanguages)
            bilingual();
        optionsQuery->close();
        auto f = form();
        f->SetPrintLanguage(k.twoLanguages ? QLatin1Char('1') : QLatin1Char('0'));
        ASSERT_TRUE(f->Apri());
        // Written after Apri, which fills in a year of its own. TitoloPRO follows the year now in
        // the field.
        f->EdtEsercizio->SetText(QString::number(k.year));
        EXPECT_EQ(f->TitoloPRO(), L(k.title));
    }
    // and on the page
    option("ANNOAPPBIL", QString::number(kYear));
    // The last passes left two languages on. The option is removed before opening a form that
    // never chooses a print language and is expected to print in Italian.
    exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ORDCOLLANG'"));
    optionsQuery->close();
    auto f = form();
    ASSERT_TRUE(f->Apri());
    f->EdtEsercizio->SetText(QString::number(kYear));
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    const QString t = printed("approvato");
    EXPECT_TRUE(t.contains(L("P.R.O. - PIANO DI ATTRIBUZIONE RISORSE E OBIETTIVI")));
    // This check is needed beside the one above, because the title of a proposal contains the
    // whole title of the plan.
    EXPECT_FALSE(t.contains(L("Proposta")));
}

// The deviation is (year - year before) / year before in per cent: (112346 - 100000) / 100000
// gives 12.346, printed as 12.35, and 500000 against 250000 gives 100. Each print is searched for
// the deviations of its own side and for the absence of the others.
TEST_F(StampaPROTest, TheDeviationOfTheFinalAllocationWithTheYearBefore)
{
    // 1.123,46 and 876,54 against 1.000,00, 5.000,00 against 2.500,00, 0.1234 per cent more, a code new
    // in the year (nothing before)
    exec(L("UPDATE CFCAPITOLIPEG SET STANZINI = 10012340 WHERE IDCAPITOLO = 9104"));
    exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, CODTIT, CODCAT, CODFNZ, CODSER, CODINT, STANZINI, VARAUM, "
           "VARDIM, FLUNATANTUM) VALUES (8104, ?, 'S', 400, 0, '0101', ?, '4', '01', '01', '01', '05', 10000000, 0, 0, 'N'), "
           "(9105, ?, 'S', 500, 0, '0101', ?, '2', '01', '01', '01', '01', 300000, 0, 0, 'N')"),
         {kYear - 1, centre(2), kYear, centre(3)});
    // the rows, and the totals of a side and of a centre; centre 2 over both sides is 2.56 per cent more,
    // but printed with one side its total is that side's
    const struct {
        // The null case is centre 2 over both sides: 500000 + 10012340 = 10512340 against 250000 +
        // 10000000 = 10250000, a rise of 262340 or 2.56 per cent.
        const char* side; // null: only with both sides
        const char* deviation;
    } cases[] = {{"S", "12.35"}, {"S", "-12.35"}, {"E", "100"}, {"S", "0.123"}, {"S", ".00"}, {nullptr, "2.56"}};
    const char* const prints[] = {"scostamento", "scostamento-e", "scostamento-s"};
    for (int side = 0; side <= 2; ++side) {
        jobs.clear();
        auto f = form();
        ASSERT_TRUE(f->Apri());
        f->RGAnni->SetItemIndex(1);
        f->RGApp->SetItemIndex(side);
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        const QString t = printed(prints[side]);
        for (const auto& k : cases) {
            // Item 0 prints both sides and so shows every case. For the other items the group's
            // value is E or S and is compared with the side of the case; a null side is never
            // expected there.
            const bool shown = side == 0 || (k.side && L(k.side) == f->RGApp->GetValue());
            // The number must stand alone between blanks or line ends. A plain search would find
            // 12.35 inside -12.35, and 100 or .00 inside longer amounts. The escape keeps the
            // point from matching any character.
            const QRegularExpression word(L("(^|\\s)") + QRegularExpression::escape(L(k.deviation)) + L("(\\s|$)"),
                                          QRegularExpression::MultilineOption);
            EXPECT_EQ(t.contains(word), shown) << prints[side] << " " << k.deviation << "\n" << t.toStdString();
        }
    }
}

// First the static heading function by itself, then the same headings on two printed pages, one
// with the old classification and one with the harmonised one.
TEST_F(StampaPROTest, TheHeadingsOfASideByClassificationAndLanguage)
{
    // Option S gives missions and programmes, and so does an empty option with sct S. With option
    // N, sct S turns the second level into the chapter. The capitolo flag is set only for
    // expenditure, though revenue shows Cap. too. Revenue has three levels, hence the empty
    // fourth. Language -1 gives the Italian texts, like 0.
    const struct {
        const char *side, *option, *sct;
        int language;
        const char *app, *l1, *l2, *l3, *l4;
        bool capitolo;
    } cases[] = {
        {"S", "S", "N", 0, "SPESE", "Mis.", "Pro.", "Tit.", "Mac.", false},
        {"S", "", "S", 1, "AUSGABEN", "Mis.", "Pro.", "Tit.", "Mak.", false},
        {"S", "N", "N", 0, "SPESE", "Tit.", "Fun.", "Ser.", "Int.", false},
        {"S", "N", "N", 1, "AUSGABEN", "Tit.", "Auf.", "Dien.", "Int.", false},
        {"S", "N", "S", -1, "SPESE", "Tit.", "Cap.", "Ser.", "Int.", true},
        {"E", "S", "N", 1, "EINNAHMEN", "Tit.", "Typ.", "Kat.", "", false},
        {"E", "N", "N", 0, "ENTRATE", "Tit.", "Cat.", "Ris.", "", false},
        {"E", "N", "S", 1, "EINNAHMEN", "Tit.", "Kap.", "Ein.", "", false},
        {"E", "N", "S", 0, "ENTRATE", "Tit.", "Cap.", "Ris.", "", false},
    };
    for (const auto& k : cases) {
        const TFormStampaPRO::Intestazioni h = TFormStampaPRO::IntestazioniParte(L(k.side), L(k.option), L(k.sct), k.language);
        // Joined into one string so that a failure shows all five headings at once; the bar keeps
        // an empty fourth level visible.
        EXPECT_EQ(QStringList({h.app, h.livello1, h.livello2, h.livello3, h.livello4}).join(L("|")),
                  QStringList({L(k.app), L(k.l1), L(k.l2), L(k.l3), L(k.l4)}).join(L("|")))
            << k.side << k.option << k.sct << k.language;
        EXPECT_EQ(h.capitolo, k.capitolo) << k.side << k.option << k.sct << k.language;
    }
    EXPECT_TRUE(TFormStampaPRO::IntestazioniParte(L("S"), L("N"), L("N"), 2).app.isEmpty()) << "another language keeps the layout's";

    // on the page: the service on behalf of others of centre 2 shows its intervention under "Cap."
    auto f = form();
    ASSERT_TRUE(f->Apri());
    // From centre 2 on, expenditure only: of the fixture's chapters for the year this leaves just
    // 9104, the one with title 4. No other row can bring in the service heading.
    f->EdtCodCdRInizio->SetText(L("2"));
    f->RGApp->SetItemIndex(2);
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    const QString t = printed("terzi");
    EXPECT_TRUE(t.contains(L("Cap."))) << t.toStdString();
    EXPECT_FALSE(t.contains(L("Ser."))) << "services hidden";
    EXPECT_FALSE(t.contains(L("ENTRATE"))) << "only the expenditure";
    EXPECT_TRUE(t.contains(L("SPESE")));

    // the harmonised classification: mission, programme, title, macro-aggregate of the chapter's unit
    const struct {
        int id;
        const char *kind, *des;
        int code;
    } levels[] = {{90010, "MISSIONE", "Servizi istituzionali", 1}, {90011, "PROGRAMMA", "Gestione finanziaria", 3},
                  {90012, "TITOLO", "Spese correnti", 1}, {90013, "MACROAGGREGATO", "Acquisto di beni e servizi", 103}};
    for (const auto& l : levels)
        exec(L("INSERT INTO CFCLASSIF118 (ID, APP, TIPO, CODICE, DES) VALUES (?, 'S', ?, ?, ?)"), {l.id, L(l.kind), l.code, L(l.des)});
    // One unit ties the four levels together. Both expenditure chapters of centre 1 are then given
    // this unit, so they share mission, programme, title and macro-aggregate and add up to
    // 2.000,00.
    exec(L("INSERT INTO CFANAGRAFICAUEB118 (UEB118, APP, IDCLASS1, IDCLASS2, IDCLASS3, IDCLASS4) VALUES ('H.S1', 'S', 90010, 90011, 90012, 90013)"));
    exec(L("UPDATE CFCAPITOLIPEG SET UEB118 = 'H.S1' WHERE IDCAPITOLO IN (9101, 9102)"));
    option("CODSTPDLGS118", L("S"));
    optionsQuery->close();
    // The list still holds the print made above.
    jobs.clear();
    auto g = form();
    ASSERT_TRUE(g->Apri());
    g->EdtCodCdRFine->SetText(L("1"));
    ASSERT_TRUE(g->Stampa()) << lastText().toStdString();
    const QString h = printed("armonizzato");
    for (const char* word : {"Mis.", "Pro.", "Mac.", "Servizi istituzionali", "Gestione finanziaria", "Acquisto di beni e servizi", "2.000,00"})
        EXPECT_TRUE(h.contains(L(word))) << word << "\n" << h.toStdString();
    EXPECT_FALSE(h.contains(L("Fun.")));
}

// The cover takes its words from the choices of the form: the sides, the year (with "fino al" when
// the year before is printed too), the order and the last centre of the range.
TEST_F(StampaPROTest, TheCoverNamesTheSidesAndYearsOfThePrint)
{
    const struct {
        int years, side;
        QChar language;
        const char *sides, *year, *order;
    } cases[] = {
        {0, 0, QLatin1Char('0'), "Entrata/Spesa", "2031", "Ordinato per cod. centro di resp."},
        {1, 2, QLatin1Char('0'), "Spesa", "fino al 2031", "Ordinato per descr. centro di resp."},
        {0, 1, QLatin1Char('1'), "Einnahmen", "2031", "Nach Kenn. der Verantwortungsstelle geordnet"},
    };
    bilingual();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.sides);
        jobs.clear();
        auto f = form();
        f->SetPrintLanguage(k.language);
        ASSERT_TRUE(f->Apri());
        f->RGAnni->SetItemIndex(k.years);
        f->RGApp->SetItemIndex(k.side);
        // The years column also picks the order: 0 is by code, 1 by description.
        f->CBOrdinamento->setCurrentIndex(k.years);
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        // Called after a successful Stampa, so the cover is the second job and printed() reads it
        // as the last one.
        ASSERT_TRUE(f->StampaCopertina()) << lastText().toStdString();
        ASSERT_EQ(jobs.size(), 2) << "the cover goes to the printer like the last print";
        // The two Italian cases share a file name, so with CORVAN_KEEP_PRINTS the kept PDF is that
        // of the second.
        const QString cover = printed(k.language == QLatin1Char('1') ? "copertina-de" : "copertina");
        EXPECT_TRUE(cover.contains(L(k.sides))) << cover.toStdString();
        EXPECT_TRUE(cover.contains(L(k.year)));
        EXPECT_TRUE(cover.contains(L(k.order)));
        EXPECT_TRUE(cover.contains(f->EdtCodCdRFine->GetText().trimmed()));
    }
}

// Three ways to get no print: no rows for the choices, a required field left empty, and no centres
// at all. The first two are refused by Stampa, the last already by Apri.
TEST_F(StampaPROTest, NoRowsNoCentresAndMissingChoices)
{
    // a year without chapters
    for (int years : {0, 1}) {
        auto f = form();
        ASSERT_TRUE(f->Apri());
        // Five years on, the year before (2035) has no chapters either, so both layouts find
        // nothing.
        f->EdtEsercizio->SetText(QString::number(kYear + 5));
        f->RGAnni->SetItemIndex(years);
        boxes.clear();
        EXPECT_FALSE(f->Stampa());
        ASSERT_EQ(boxes.count(), 1) << years;
        EXPECT_EQ(boxes.last().text, L("Dati non trovati"));
        EXPECT_TRUE(jobs.isEmpty());
    }
    // a side without rows for the range
    auto f = form();
    ASSERT_TRUE(f->Apri());
    f->EdtCodCdRInizio->SetText(L("1"));
    f->EdtCodCdRFine->SetText(L("1"));
    // Centre 1 has expenditure only, so asking for its revenue leaves the print without rows.
    f->RGApp->SetItemIndex(1);
    boxes.clear();
    EXPECT_FALSE(f->Stampa());
    EXPECT_EQ(lastText(), L("Dati non trovati"));
    // a missing year or centre is refused before the server is asked
    for (const char* edit : {"EdtEsercizio", "EdtCodCdRInizio", "EdtCodCdRFine"}) {
        // A new form for each field, so that only one of them is empty at a time.
        auto g = form();
        ASSERT_TRUE(g->Apri());
        // The fields are found by object name, which must therefore match the member's name;
        // findChild would return null for another.
        g->findChild<controls::TCVEdit*>(L(edit))->SetText(QString());
        boxes.clear();
        EXPECT_FALSE(g->Stampa()) << edit;
        EXPECT_TRUE(lastText().contains(L("Campi obbligatori non inseriti o errati"))) << edit << " " << lastText().toStdString();
    }
    // The list is not cleared in this test, so this covers each refused print above.
    EXPECT_TRUE(jobs.isEmpty());
    // no centres, no form
    exec(L("DELETE FROM CFCAPITOLIPEG"));
    exec(L("DELETE FROM CFCENTRIRESPONSABILITA"));
    exec(L("DELETE FROM CFDESCENTRIRESP"));
    auto h = form();
    boxes.clear();
    EXPECT_FALSE(h->Apri());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Dati non trovati"));
}

// Rows of several sessions stand side by side in CFSTAMPAPROPREC, told apart by CODSES. The other
// session gets centre 2 and this one prints centre 1, so a row read without the session filter
// would show as a foreign centre.
TEST_F(StampaPROTest, AnotherSessionsRowsOfTheYearBeforeAreNotPrinted)
{
    const QString other = QString::number(body->openSession(L("ADMIN"), L("ALTRO")));
    // In order: year, first centre, last centre and session number.
    QStringList theirs{QString::number(kYear), L("2"), L("2"), other};
    ASSERT_TRUE(CallStoredFunction(&proc, L("PKCONTSTAMPA"), L("fnCFSTAMPAPROPREC"), theirs));
    auto f = form();
    ASSERT_TRUE(f->Apri());
    f->EdtCodCdRFine->SetText(L("1"));
    f->RGAnni->SetItemIndex(1);
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    const QString t = printed("sessione");
    EXPECT_TRUE(t.contains(L("Segreteria e affari generali")));
    EXPECT_FALSE(t.contains(L("Servizio finanziario"))) << "the other session's centre";
    f->reject();
    // reject() clears the rows of the form's own session; a delete without the session condition
    // would bring this count to 0.
    EXPECT_GT(value(L("SELECT COUNT(*) FROM CFSTAMPAPROPREC WHERE CODSES = ?"), {other.toLongLong()}).toInt(), 0) << "their rows stay";
}

// Abbandona puts the choices back and leaves the form usable; reject() closes it and removes the
// session's rows from the print tables.
TEST_F(StampaPROTest, AbbandonaAndClosingLeaveNothingOfThePrint)
{
    auto f = form();
    ASSERT_TRUE(f->Apri());
    EXPECT_EQ(f->LblDesCdRInizio->text(), L("Segreteria e affari generali"));
    EXPECT_EQ(f->LblDesCdRFine->text(), L("Servizio tecnico"));
    f->EdtCodCdRFine->SetText(L("2"));
    EXPECT_EQ(f->LblDesCdRFine->text(), L("Servizio finanziario"));
    // No centre has number 77. The label must become empty and not keep the name of centre 2 from
    // the step before.
    f->EdtCodCdRFine->SetText(L("77"));
    EXPECT_TRUE(f->LblDesCdRFine->text().isEmpty());
    f->CBOrdinamento->setCurrentIndex(1);
    EXPECT_EQ(f->OrderField(), L("MAXDESCDR"));
    f->RGApp->SetItemIndex(2);
    f->EdtEsercizio->SetText(QString::number(kYear + 3));
    f->Abbandona();
    // Order, side and year were all changed above, so each of these values shows a real reset.
    EXPECT_EQ(f->OrderField(), L("CODCDR"));
    EXPECT_EQ(f->OrderCaption(), L("Ordinato per cod. centro di resp."));
    EXPECT_EQ(f->RGApp->ItemIndex(), 0);
    EXPECT_EQ(f->EdtEsercizio->GetText(), QString::number(kYear));

    // Both kinds of print are made, so that closing has to clean up after the two of them.
    f->RGAnni->SetItemIndex(1);
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    f->RGAnni->SetItemIndex(0);
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    // Read while the form is still open, because the counts after reject() need the number.
    const qint64 session = body->sessionText().toLongLong();
    // There must be rows before closing, or the zero counts afterwards would prove nothing.
    ASSERT_GT(value(L("SELECT COUNT(*) FROM CFSTAMPAPROPREC WHERE CODSES = ?"), {session}).toInt(), 0);
    f->reject();
    // The table name goes into the text with arg() because SQL can bind values but not names.
    for (const char* table : {"CFSTAMPAPROPREC", "CFPRNPRO"})
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM %1 WHERE CODSES = ?").arg(L(table)), {session}).toInt(), 0) << table;
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFOGGETTISESSIONE WHERE CODSESSIONE = ?"), {session}).toInt(), 0);
}

} // namespace
