// The revenue list prints on the movements of 2031 (RevenuePrintRows.h) with the treasurer's
// collections of 80,00 on order 1 and 15,00 on order 3, the working date 20/06/2031 and ESERCORSO
// 2031: the list of collection orders, the orders by mechanographic code, the journal, the list and
// the ledger of assessments, the destinations of use and the covering orders. Each print is rendered
// to a PDF whose totals are checked against sums over the tables; the criteria each form proposes,
// its checks, what a refused call or an empty result prints (nothing), and the menu commands.

#include "corvan_paths.h"
#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "database/print/FirmeDatabase.h"
#include "database/revenue/tests/RevenuePrintRows.h"
#include "movements/tests/PrintHost.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/FrmStampaDestUso.h"
#include "revenue/FrmStampaElMandRevCop.h"
#include "revenue/FrmStampeAccertamenti.h"
#include "revenue/FrmStampeReversali.h"
#include "revenue/RevenuePrintForms.h"
#include "revenue/tests/PrintTestHelpers.h"
#include "revenue/tests/RevenuePrintHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolBar>

using namespace corvan;
using namespace corvan::revenue;
using corvan::revenue::testing::PdfText;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// "1.234,56" for cents.
QString Money(qint64 cents)
{
    // The Italian locale writes the comma before the decimals and the point between thousands, so
    // 20000 becomes "200,00" and 0 becomes "0,00", which the tests put after the euro sign to find
    // a total.
    return QLocale(QLocale::Italian).toString(double(cents) / 100.0, 'f', 2);
}

// Base of the fixtures in this file: it completes the host's movements with register rows and
// collections, and offers sums over the tables beside the text of a printed report, so that the
// two can be compared.
class RevenueListPrintFormsTest : public revenue::testing::RevenuePrintHost {
protected:
    void SetUp() override
    {
        RevenuePrintHost::SetUp();
        // the registers hold the fixture's chapters and units, as the body's registers hold its own
        for (const auto& [cap, ueb] : {std::pair{60, "2010010"}, std::pair{61, "2010020"}, std::pair{62, "2010030"}}) {
            // The register key joins part, chapter and article: chapter 60, article 1 becomes
            // E60/1.
            insert(S("CFANAGRAFICACAPITOLI"), {{S("APP"), S("E")}, {S("CAP"), cap}, {S("ART"), 1}, {S("ID"), S("E%1/1").arg(cap)},
                                               {S("DESANAGRCAP"), S("Proventi del capitolo %1").arg(cap)}});
            // The unit code is stored together with its parts: 2010010 is title 2, category 01 and
            // resource 0010, the text from the fourth character on. The three parts have to join
            // back to UEB, as the look-ups by title and by category rely on them.
            insert(S("CFANAGRAFICAUEB"), {{S("UEB"), S(ueb)}, {S("APP"), S("E")}, {S("CODTIT"), S("2")}, {S("CODCAT"), S("01")},
                                          {S("CODRIS"), S(ueb).mid(3)}, {S("DESUEB"), S("Unità %1").arg(S(ueb))}});
        }
        int id = 9900;
        // The id is raised before use, so the rows get 9901 and 9902. Order 1 is collected in full
        // with 80,00, while order 3 gets 15,00 of its net 20,00 and therefore still counts as not
        // collected in the journal.
        for (const auto& [order, amount] : {std::pair{701, 8000}, std::pair{703, 1500}})
            insert(S("CFDETTREVRISC"), {{S("IDDETTREVRISC"), ++id}, {S("IDREV"), order}, {S("NUMDETTREV"), 1}, {S("DTARISC"), S("2031-06-01")},
                                        {S("IMPRISC"), qint64(amount)}});
    }
    void TearDown() override
    {
        // The driver is static and would outlive the test that set it, along with the locals it
        // refers to.
        TRevenueListPrintForm::SetDriver({});
        RevenuePrintHost::TearDown();
    }
    qint64 sum(const QString& sql) { return value(sql).toLongLong(); }
    // The simplified text of the report's PDF.
    QString text(const report::Document& doc, const QString& name) { return pdfText(doc, name).simplified(); }
    // The report of the form's criteria as text ("" when nothing is printed).
    QString printed(print::TPrintForm& form, const QString& name)
    {
        // A refused or empty print gives a null document; tests that need to tell this from a
        // report with text check the string for emptiness or call Report() directly.
        std::shared_ptr<report::Document> doc = form.Report();
        return doc ? text(*doc, name) : QString();
    }
};

// The derived fixtures run its SetUp and then call show() with the title, followed by what the
// form's constructor needs: the revenue module for most, nothing for the destinations of use.
template <class F>
using ListForm = revenue::testing::ShownPrintForm<RevenueListPrintFormsTest, F>;

// Uses EXPECT so that one run names every missing text. An empty list passes without a check, so a
// case that expects no print has to test for that itself. The dump stops at 4000 characters to
// keep the log readable.
void ExpectAll(const QString& text, const QStringList& expected, const char* what)
{
    for (const QString& e : expected)
        EXPECT_TRUE(text.contains(e)) << what << " lacks \"" << e.toStdString() << "\"\n" << text.left(4000).toStdString();
}

// --- the list of collection orders -------------------------------------------------------------------

class ElencoRevTest : public ListForm<TFormStampaElencoRev> {
protected:
    void SetUp() override
    {
        ShownPrintForm::SetUp();
        show("Elenco Reversali", entrata.get());
        // The date is a lower bound: from 1 January the orders of the whole year qualify, while a
        // later date leaves out the earlier ones.
        form->CVEData->SetText(L("01/01/2031"));
    }
};

TEST_F(ElencoRevTest, TheListTotalsTheOrdersNetOfTheirReductions)
{
    EXPECT_EQ(form->CVEEsercizio->GetText(), L("2031")) << "the year of the working date";
    const QString all = printed(*form, L("ElencoRev"));
    // The expected net is computed from the tables: the details of the orders not annulled less
    // the reductions of those same orders.
    const qint64 net = sum(S("SELECT SUM(d.IMPINI) FROM CFDETTREVERSALI d JOIN CFREVERSALI r ON r.IDREV = d.IDREV "
                             "WHERE r.ESER = 2031 AND r.DTAANN IS NULL")) -
        sum(S("SELECT SUM(s.IMPDIMCOMP) FROM CFSTORNIREV s JOIN CFREVERSALI r ON r.IDREV = s.IDREV WHERE r.ESER = 2031 AND r.DTAANN IS NULL"));
    // Fixes the sum at 200,00, so that changed fixture rows stop the test here instead of moving
    // the expected value unnoticed.
    ASSERT_EQ(net, 20000);
    ExpectAll(all, {L("Elenco Reversali"), L("2031/1"), L("2031/3"), L("2031/4"), L("2031/5"), L("Reversale 3"), L("Dettaglio 601/2"),
                    L("Totale Reversali (al netto degli storni) € ") + Money(net), L("€ 10,00"), L("€ 15,00")},
              "the list");
    EXPECT_FALSE(all.contains(L("Reversale 2"))) << "the annulled order stays out";
    // The same form prints again with the same criteria: the labels change with the language, the
    // net total must not.
    form->SetPrintLanguage(QLatin1Char('1'));
    ExpectAll(printed(*form, L("ElencoRevDe")), {L("Verzeichnis der Einhebungsaufträge"), L("Summe Einhebungsaufträge (ohne Stornierungen) € ") + Money(net)},
              "the German list");
}

TEST_F(ElencoRevTest, AUserOrTheAnnulledOrdersChooseTheirOwnOrdersAndTotals)
{
    // order 3 was made by another user: the list of one user totals his orders alone
    const qint64 mine = value(S("SELECT IDRUTENTE FROM CFSESSIONI WHERE CODSESSIONE = ?"), {GetSessionCode().toLongLong()}).toLongLong();
    // Key of the user added below. Were it the session's own user, choosing it would not separate
    // order 3 from the others, hence the ASSERT.
    const qint64 theirs = 9901;
    ASSERT_NE(mine, theirs);
    // The group is taken from an existing user, so the new row points to a group already in use.
    exec(S("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, FLINSAUT) SELECT 9901, MIN(IDRGRUTENTI), 'Altro utente', 'x', 'N' FROM CFUTENTI"));
    // An order records the session that made it and the session its user. Giving order 3 to
    // another user therefore takes a session of that user and a new CODSES on the order.
    exec(S("INSERT INTO CFSESSIONI (CODSESSIONE, IDRUTENTE) VALUES (987654, ?)"), {theirs});
    exec(S("UPDATE CFREVERSALI SET CODSES = 987654 WHERE IDREV = 703"));
    // Both cases total 20,00, so the total alone could not tell them apart; the orders shown and
    // hidden do. User 9901 has order 3, net of its reduction, and the annulled list has order 2
    // under a title of its own.
    const struct {
        qint64 user;
        const char* annulled;
        QStringList shown, hidden;
        qint64 total;
    } cases[] = {
        {theirs, "N", {L("2031/3"), L("Reversale 3")}, {L("Reversale 1"), L("Reversale 4")}, 2000},
        {0, "S", {L("Elenco Reversali Annullate"), L("2031/2"), L("Reversale 2")}, {L("Reversale 1"), L("Reversale 3")}, 2000},
    };
    for (const auto& k : cases) {
        // User 0 stands for no choice: an empty look-up value leaves the list open to the orders
        // of every user.
        form->CBUtente->SetLookupValue(k.user ? QString::number(k.user) : QString());
        form->RGAnnullate->SetValue(L(k.annulled));
        const QString all = printed(*form, L("ElencoRevUser") + QString::number(k.user));
        ExpectAll(all, k.shown, k.annulled);
        ExpectAll(all, {L("Totale Reversali (al netto degli storni) € ") + Money(k.total)}, k.annulled);
        for (const QString& h : k.hidden)
            EXPECT_FALSE(all.contains(h)) << h.toStdString();
    }
}

TEST_F(ElencoRevTest, NothingIsPrintedWithoutOrdersOrCriteria)
{
    // The second case lacks the year. The third date is the edit mask without digits and the
    // fourth a day that does not exist; both count as a missing date and stop the print with the
    // same message.
    const struct {
        const char *year, *date, *from, *message;
    } cases[] = {
        // an order without details is listed: only a list without orders says "Dati non trovati"
        {"2031", "01/12/2031", "", "Dati non trovati"},
        {"", "01/01/2031", "", "Campi obbligatori non inseriti o errati"},
        {"2031", "  /  /    ", "", "Campi obbligatori non inseriti o errati"},
        {"2031", "31/02/2031", "", "Campi obbligatori non inseriti o errati"},
    };
    for (const auto& k : cases) {
        // Emptied for each case, so that the message read below cannot come from the case before
        // it.
        boxes.clear();
        form->CVEEsercizio->SetText(L(k.year));
        form->CVEData->SetText(L(k.date));
        EXPECT_FALSE(form->Report()) << k.year << " " << k.date;
        EXPECT_TRUE(lastText().startsWith(L(k.message))) << lastText().toStdString();
    }
    // an order of December without details still prints
    insert(S("CFREVERSALI"), {{S("IDREV"), 719}, {S("ESER"), 2031}, {S("NUMREV"), 19}, {S("IDCAPITOLO"), 9301}, {S("DTAREV"), S("2031-12-05")},
                              {S("IMPINI"), qint64(100)}, {S("OGGETTO"), S("Senza dettagli")}});
    // These are the criteria of the first case, which found nothing. The one difference is order
    // 19 of 5 December, which has no detail rows, so the list has to start from the orders and not
    // from their details.
    form->CVEEsercizio->SetText(L("2031"));
    form->CVEData->SetText(L("01/12/2031"));
    ExpectAll(printed(*form, L("ElencoRevEmpty")), {L("2031/19"), L("Senza dettagli")}, "an order without details");
}

// --- the orders by mechanographic code ---------------------------------------------------------------

class RiscCodMecTest : public RevenueListPrintFormsTest {
protected:
    // The form takes two modules and is built by hand. peg is made first, because the form
    // receives its plain pointer.
    void SetUp() override
    {
        RevenueListPrintFormsTest::SetUp();
        peg = std::make_unique<budget::TDMPEG>();
        form = std::make_unique<TFormStampaRiscCodMec>(entrata.get(), peg.get());
        form->Setup(L("Riscossioni per Codice Meccanografico"), L("ADMIN"));
        form->FormShow();
    }
    // The form goes first, then peg, and the base last, as the form holds pointers to peg and to
    // the base's revenue module.
    void TearDown() override
    {
        form.reset();
        peg.reset();
        RevenueListPrintFormsTest::TearDown();
    }
    QStringList ranges() const
    {
        // The positions matter to the tests: first and last order, then first and last unit, then
        // first and last economic item. Index 1 is thus the last order.
        QStringList out;
        for (controls::TCVEdit* e : {form->EdtRevInizio, form->EdtRevFine, form->EdtUEBInizio, form->EdtUEBFine, form->EdtVoceEInizio, form->EdtVoceEFine})
            out << e->GetText();
        return out;
    }
    std::unique_ptr<budget::TDMPEG> peg;
    std::unique_ptr<TFormStampaRiscCodMec> form;
};

TEST_F(RiscCodMecTest, TheRangesCoverTheYearsOrdersAndAreZeroWithout)
{
    // The ends of the units and items are read from the registers, so the test does not depend on
    // which codes they hold. The order numbers, 1 to 5, come from the fixture's movements.
    const QString firstUeb = value(S("SELECT MIN(UEB) FROM CFANAGRAFICAUEB WHERE APP = 'E'")),
                  lastUeb = value(S("SELECT MAX(UEB) FROM CFANAGRAFICAUEB WHERE APP = 'E'")),
                  firstItem = value(S("SELECT MIN(CODVOCE) FROM CFVOCIECENTRATE")), lastItem = value(S("SELECT MAX(CODVOCE) FROM CFVOCIECENTRATE"));
    EXPECT_EQ(form->EdtEserInizio->GetText(), L("2031"));
    EXPECT_EQ(ranges(), (QStringList{L("1"), L("5"), firstUeb, lastUeb, firstItem, lastItem}));
    // No order exists in 2098 or 2099. Defaults() then has to put "0" in all six fields and not
    // leave the ranges of 2031 standing.
    form->EdtEserInizio->SetText(L("2098"));
    form->EdtEserFine->SetText(L("2099"));
    form->Defaults();
    EXPECT_EQ(ranges(), QStringList(6, L("0")));
    // Abbandona() returns to the year of the working date and proposes its ranges again, so the
    // last order is 5 once more.
    form->Abbandona();
    EXPECT_EQ(form->EdtEserFine->GetText(), L("2031"));
    EXPECT_EQ(ranges().at(1), L("5"));
}

TEST_F(RiscCodMecTest, ATypedCodeIsDescribedByItsLength)
{
    // The codes are built from the lowest title, the lowest category within it and the lowest
    // unit, so each one exists in the register with the length the form tells them apart by.
    const QString title = value(S("SELECT MIN(CODTIT) FROM CFANAGRAFICAUEB WHERE APP = 'E'"));
    const QString category = value(S("SELECT MIN(CODCAT) FROM CFANAGRAFICAUEB WHERE APP = 'E' AND CODTIT = ?"), {title});
    const QString unit = value(S("SELECT MIN(UEB) FROM CFANAGRAFICAUEB WHERE APP = 'E'"));
    // The view's description may hold several parts divided by the sign U+2021; the label is
    // compared with the first part. A description without the sign is taken whole.
    const auto shown = [this](const char* column, const QString& where, const QVariantList& values) {
        return value(S("SELECT %1 FROM VWFRMCFANAGRAFICAUEB WHERE APP = 'E' AND %2").arg(L(column), where), values).section(QChar(0x2021), 0, 0);
    };
    // One character is looked up as a title, title and category together as a category, and the
    // full code as a unit. "9" is looked up and not found: the label is emptied and the edit
    // coloured.
    const struct {
        QString code, label;
        bool found;
    } cases[] = {
        {title, shown("DESTIT", S("CODTIT = ?"), {title}), true},
        {title + category, shown("DESCAT", S("CODTIT = ? AND CODCAT = ?"), {title, category}), true},
        {unit, shown("DESUEB", S("UEB = ?"), {unit}), true},
        {L("9"), QString(), false},
        {L("27"), L("kept"), true}, // two characters are not looked up: the label stays, the edit white
    };
    for (const auto& k : cases) {
        // The label is preset before each code is typed, so an unchanged "kept" proves that no
        // look-up wrote to it.
        form->LblDesUEBInizio->setText(L("kept"));
        form->EdtUEBInizio->SetText(k.code);
        EXPECT_EQ(form->LblDesUEBInizio->text(), k.label) << k.code.toStdString();
        // #FF9B9B is the background of a code not found; a code that is found, or not looked up,
        // must not carry it.
        EXPECT_EQ(form->EdtUEBInizio->styleSheet().contains(L("#FF9B9B")), !k.found) << k.code.toStdString();
    }
}

TEST_F(RiscCodMecTest, TheGroupingPutsTheChosenCodeOutside)
{
    // Reductions are taken off for the orders that count. Order 702 is annulled, so its details
    // are left out by DTAANN and its reductions by its key.
    const qint64 total = sum(S("SELECT SUM(d.IMPINI) FROM CFDETTREVERSALI d JOIN CFREVERSALI r ON r.IDREV = d.IDREV WHERE r.ESER = 2031 "
                               "AND r.DTAANN IS NULL")) -
        sum(S("SELECT SUM(IMPDIMCOMP) FROM CFSTORNIREV WHERE IDREV <> 702"));
    // The two sort orders differ in their second and third fields. With item 0 the unit encloses
    // its economic items, with item 1 the item encloses its units, and the headings must follow
    // each other in the text accordingly.
    const struct {
        int item;
        const char* order;
        QStringList sequence; // in the order of the text
    } cases[] = {
        {0, "ESER;UEB;CODVOCE;NUMREV", {L("UEB 2010010"), L("Voce Economica 101"), L("Reversale n. 1"), L("UEB 2010020"), L("Voce Economica 102")}},
        {1, "ESER;CODVOCE;UEB;NUMREV", {L("Voce Economica 101"), L("UEB 2010010"), L("Reversale n. 1"), L("Voce Economica 102"), L("UEB 2010020")}},
    };
    for (const auto& k : cases) {
        form->RGGruppo->SetItemIndex(k.item);
        EXPECT_EQ(form->DetailOrder(), L(k.order));
        const QString all = printed(*form, L("RiscCodMec%1").arg(k.item));
        // Each heading is searched from the place of the one before, so the right texts in the
        // wrong order fail. A missing one gives -1, and std::max then keeps the last good place
        // for the rest of the sequence.
        int at = 0;
        for (const QString& s : k.sequence) {
            const int next = all.indexOf(s, at);
            EXPECT_GE(next, 0) << k.item << " lacks, after the one before, " << s.toStdString() << "\n" << all.toStdString();
            at = std::max(at, next);
        }
        // The selection covers one year, so the year's total and the general total have to be
        // equal.
        ExpectAll(all, {L("Totale Generale € ") + Money(total), L("Totale Esercizio 2031 € ") + Money(total)}, "by code");
        // The dataset belongs to the revenue module and not to the form, so a print that left it
        // open would be felt by its other users.
        EXPECT_FALSE(entrata->CFDettaglio->active()) << "closed after the print";
    }
}

// --- the journal ---------------------------------------------------------------------------------------

class GiornaleTest : public ListForm<TFormStampaGiornaleEntrate> {
protected:
    void SetUp() override
    {
        ShownPrintForm::SetUp();
        show("Giornale delle Entrate", entrata.get());
    }
};

TEST_F(GiornaleTest, TheJournalSplitsResiduesFromCompetenceAndTotalsWhatIsLeft)
{
    // The form proposes the whole year and the full range of order numbers. Order 2 is annulled
    // but lies inside 1-5, so it is the print that has to leave it out.
    EXPECT_EQ(form->CVEDataInizio->GetText(), L("01/01/2031"));
    EXPECT_EQ(form->CVEDataFine->GetText(), L("31/12/2031"));
    EXPECT_EQ(form->CVERevInizio->GetText() + L("-") + form->CVERevFine->GetText(), L("1-5"));
    // order 4 collects the assessment of 2030: a residue
    const qint64 residues = 6000, collected = sum(S("SELECT SUM(IMPRISC) FROM CFDETTREVRISC WHERE IDREV BETWEEN 701 AND 705"));
    // The orders not annulled less the reduction of order 3. Taking the 60,00 of residues from
    // these 200,00 leaves 140,00 of competence.
    const qint64 all = sum(S("SELECT SUM(IMPINI) FROM CFDETTREVERSALI WHERE IDREV IN (701, 703, 704, 705)")) -
        sum(S("SELECT SUM(IMPDIMCOMP) FROM CFSTORNIREV WHERE IDREV = 703"));
    ASSERT_EQ(all, 20000);
    // The columns are residues, competence, collected and what is left. For "T" that is 60,00 +
    // 140,00 - 95,00 = 105,00. "S" holds order 1 alone and leaves 0,00. "N" has 60,00 + 60,00 -
    // 15,00 = 105,00; order 3 is in it because it is collected in part.
    const struct {
        const char* kind;
        QStringList numbers;
        qint64 residues, competence, collected;
    } cases[] = {
        {"T", {L("1"), L("3"), L("4"), L("5")}, residues, all - residues, collected},
        {"S", {L("1")}, 0, 8000, 8000},
        {"N", {L("3"), L("4"), L("5")}, residues, all - residues - 8000, collected - 8000},
    };
    for (const auto& k : cases) {
        form->CVRGIncassate->SetValue(L(k.kind));
        const QString text = printed(*form, L("Giornale") + L(k.kind));
        ExpectAll(text, {L("Totali € ") + Money(k.residues) + L(" € ") + Money(k.competence) + L(" € ") + Money(k.collected) + L(" € ") +
                         Money(k.residues + k.competence - k.collected)},
                  k.kind);
        // A closed journal gives -1, which no case expects, so it cannot be mistaken for a journal
        // with a number of records.
        EXPECT_EQ(form->Journal()->active() ? form->Journal()->recordCount() : -1, int(k.numbers.size())) << k.kind;
    }
}

// The year's first and last order are proposed and a typed number is checked against the year, all
// without reading the year's orders (their view is slow on a large year): only a look-up reads them.
TEST_F(GiornaleTest, TheOrderNumbersAreCheckedAgainstTheYearWithoutReadingItsOrders)
{
    // Both proposed numbers come with the subject of their order, although the dataset of the
    // orders has not been opened.
    EXPECT_EQ(form->LblDesRevInizio->text() + L("|") + form->LblDesRevFine->text(), L("Reversale 1|Reversale 5"));
    // Number 19 exists in 2030 and not in 2031. Typed while the form is on 2031 it must be
    // refused, which shows that the check looks at the year as well as the number.
    insert(S("CFREVERSALI"), {{S("IDREV"), 719}, {S("ESER"), 2030}, {S("NUMREV"), 19}, {S("IDCAPITOLO"), 9301}, {S("DTAREV"), S("2030-12-05")},
                              {S("IMPINI"), qint64(100)}, {S("OGGETTO"), S("Dell'anno prima")}});
    // 3 is an order of the year, 19 belongs to another year and 6 lies just past the last number.
    // A refused number replaces the description with the message.
    const struct {
        const char* typed;
        bool found;
        const char* shown;
    } cases[] = {{"3", true, "Reversale 3"}, {"19", false, "Dato non trovato"}, {"6", false, "Dato non trovato"}};
    for (const auto& k : cases) {
        form->CVERevFine->SetText(L(k.typed));
        EXPECT_EQ(form->CVERevFine->Validate(), k.found) << k.typed;
        EXPECT_EQ(form->LblDesRevFine->text(), L(k.shown)) << k.typed;
    }
    // the year before proposes its own order
    form->CVEEsercizio->SetText(L("2030"));
    // 2030 has order 19 as both its first and its last, so the proposal becomes 19-19 and the new
    // description replaces the message left by the last typed number.
    form->YearChanged();
    EXPECT_EQ(form->CVERevInizio->GetText() + L("-") + form->CVERevFine->GetText(), L("19-19"));
    EXPECT_EQ(form->LblDesRevInizio->text(), L("Dell'anno prima"));
    // Checked at the end, after the proposal, the typed numbers and the change of year, so it
    // covers each of these steps.
    EXPECT_FALSE(entrata->CfReversali->active()) << "the orders are not read";
}

TEST_F(GiornaleTest, AMissingOrReversedDateDoesNothing)
{
    // The cases are no start, no end, and an end one day before the start.
    const struct {
        QDate from, to;
    } cases[] = {{QDate(), QDate(2031, 12, 31)}, {QDate(2031, 1, 1), QDate()}, {QDate(2031, 6, 1), QDate(2031, 5, 31)}};
    for (const auto& k : cases) {
        boxes.clear();
        form->CVEDataInizio->SetDate(k.from);
        form->CVEDataFine->SetDate(k.to);
        EXPECT_FALSE(form->Report());
        EXPECT_EQ(boxes.count(), 0) << "no message";
        // No view means that the call to the server was not made: the form itself stops on these
        // dates. The ledger of assessments differs, as reversed dates there reach the server and
        // come back as its message.
        EXPECT_TRUE(form->Views().isEmpty()) << "no call";
    }
}

// --- the list of assessments -------------------------------------------------------------------------

class ElencoAccTest : public ListForm<TFormStampaElencoAcc> {
protected:
    void SetUp() override
    {
        ShownPrintForm::SetUp();
        show("Elenco Accertamenti", entrata.get());
    }
    // What each criterion holds, "-" for a disabled one.
    QStringList criteria() const
    {
        // The order of the values is that of the expected lists: years from and to, numbers from
        // and to, chapter, article, debtor, unit and, last, the date.
        QStringList out;
        for (controls::TCVEdit* e : {form->CVEEsercizioInizio, form->CVEEsercizioFine, form->CVEDaAcc, form->CVEAAcc, form->CVECapitolo,
                                     form->CVEArticolo, form->CVEDebitore, form->CVEUEB})
            out << (e->isEnabled() ? e->GetText() : L("-") + e->GetText());
        out << (form->DEData->isEnabled() ? form->DEData->GetText() : L("-") + form->DEData->GetText());
        return out;
    }
};

TEST_F(ElencoAccTest, EachSearchKeyEnablesAndFillsOnlyItsCriteria)
{
    // The expected values are the lowest of each kind in the tables: the debtor among those
    // flagged D or E, the unit and chapter among the revenue chapters of 2031.
    const QString debtor = value(S("SELECT MIN(IDCREDDEB) FROM VWFRMCFANAGRCREDDEB WHERE FLCREDDEB IN ('D', 'E')"));
    const QString ueb = value(S("SELECT MIN(UEB) FROM CFCAPITOLIPEG WHERE APP = 'E' AND ESER = 2031"));
    const QString cap = value(S("SELECT MIN(CAP) FROM CFCAPITOLIPEG WHERE APP = 'E' AND ESER = 2031"));
    // Keys 0 to 4 search by number, chapter, debtor, unit and date. "-" is a disabled field that
    // was emptied, "-2031" a disabled one that keeps its year: the years stay enabled for the
    // first two keys and are locked, not cleared, for the others.
    const struct {
        int key;
        QStringList expected;
    } cases[] = {
        {0, {L("2031"), L("2031"), L("1"), L("5"), L("-"), L("-"), L("-"), L("-"), L("-")}},
        {1, {L("2031"), L("2031"), L("-"), L("-"), cap, L("1"), L("-"), L("-"), L("-")}},
        {2, {L("-2031"), L("-2031"), L("-"), L("-"), L("-"), L("-"), debtor, L("-"), L("-")}},
        {3, {L("-2031"), L("-2031"), L("-"), L("-"), L("-"), L("-"), L("-"), ueb, L("-")}},
        {4, {L("-2031"), L("-2031"), L("-"), L("-"), L("-"), L("-"), L("-"), L("-"), L("01/01/2031")}},
    };
    for (const auto& k : cases) {
        // a click on the key (the group of a form not shown tells no change)
        form->CVRGRicerca->SetItemIndex(k.key);
        form->KeyChanged();
        EXPECT_EQ(criteria(), k.expected) << k.key;
    }
    // a range of years without assessments proposes "0"
    form->CVRGRicerca->SetItemIndex(0);
    // The first key is chosen again because numbers are proposed under it; mid(2, 2) below picks
    // those two fields out of the list.
    form->CVEEsercizioInizio->SetText(L("2090"));
    form->CVEEsercizioFine->SetText(L("2091"));
    form->KeyChanged();
    EXPECT_EQ(criteria().mid(2, 2), (QStringList{L("0"), L("0")}));
    // "Data" without a date
    form->CVRGRicerca->SetItemIndex(4);
    form->KeyChanged();
    // KeyChanged() proposes 01/01/2031 for this key, so the date has to be cleared after it and
    // not before.
    form->DEData->SetDate(QDate());
    EXPECT_FALSE(form->Report());
    EXPECT_EQ(lastText(), L("Campi obbligatori non inseriti o errati"));
    EXPECT_EQ(boxes.last().caption, L("Elenco Accertamenti"));
}

TEST_F(ElencoAccTest, TheListTotalsTheAssessmentsOfTheKindChosen)
{
    // The blank at the end of "2031/3 " keeps the search from matching a longer number such as
    // 2031/31. Kind "C" has no row to show, and its empty list is what leads the loop to the check
    // for "Dati non trovati".
    const struct {
        const char* kind;
        QStringList shown, hidden;
        qint64 initial, assessed;
    } cases[] = {
        // open and closed: what the orders not annulled left to collect
        {"T", {L("2031/1"), L("2031/2"), L("2031/5"), L("Accertamento 601")}, {L("2031/3 ")}, 75000, 80000},
        {"A", {L("2031/1"), L("2031/2"), L("2031/5")}, {}, 75000, 80000},
        {"C", {}, {L("2031/1 ")}, 0, 0},
    };
    for (const auto& k : cases) {
        form->CVRGPrenotato->SetValue(L(k.kind));
        const QString all = printed(*form, L("ElencoAcc") + L(k.kind));
        if (k.shown.isEmpty()) {
            // With no document there are no totals to look for, so the case ends here.
            EXPECT_TRUE(all.isEmpty()) << k.kind;
            EXPECT_EQ(lastText(), L("Dati non trovati"));
            continue;
        }
        ExpectAll(all, k.shown, k.kind);
        ExpectAll(all, {L("Totali € ") + Money(k.initial)}, k.kind);
        for (const QString& h : k.hidden)
            EXPECT_FALSE(all.contains(h)) << k.kind << " " << h.toStdString();
        // The header dataset is shared through the revenue module, and the next case starts from
        // it closed.
        EXPECT_FALSE(entrata->CFTestata->active()) << "closed after the print";
    }
    // Ties the 750,00 written in the cases to the table, so that a change of the fixture's
    // assessments shows up here.
    EXPECT_EQ(sum(S("SELECT SUM(IMPINI) FROM CFACCERTAMENTI WHERE ESER = 2031 AND DTAANN IS NULL")), 75000);
}

// --- the ledger of assessments -----------------------------------------------------------------------

class MastroAccTest : public ListForm<TFormStampaMastroAcc> {
protected:
    void SetUp() override
    {
        ShownPrintForm::SetUp();
        show("Mastro Accertamenti", entrata.get());
    }
};

TEST_F(MastroAccTest, TheLedgerIsInTheOrderChosenWithItsTotals)
{
    EXPECT_EQ(form->CVEEsercizio->GetText(), L("2031"));
    EXPECT_EQ(form->CVEDaAcc->GetText() + L("-") + form->CVEAAcc->GetText(), L("1-5"));
    // The end date may stay empty: the field is coloured while it is, turns white once it has a
    // date, and is emptied again so that the prints below run without an end.
    EXPECT_TRUE(form->DEDataFin->styleSheet().contains(L("#FFFFCF"))) << "an empty end date";
    form->DEDataFin->SetDate(QDate(2031, 12, 31));
    EXPECT_TRUE(form->DEDataFin->styleSheet().contains(L("#FFFFFF")));
    form->DEDataFin->SetDate(QDate());
    const qint64 assessed = sum(S("SELECT SUM(IMPINI) FROM CFDETTACCERTAMENTI d WHERE d.IDACC IN (601, 602, 605)")) + 5000;
    // Orders 1, 3 and 5: 80,00, the net 20,00 and 40,00. Order 4 with its 60,00 collects an
    // assessment of 2030 and is therefore no part of this ledger, nor is order 2, which is
    // annulled.
    const qint64 ordered = 8000 + 2000 + 4000;
    const struct {
        int item;
        const char* order;
    } cases[] = {{0, "ESER;NUMACC;ID"}, {2, "IDCREDDEB;ID"}, {4, "DATAACC;ID"}};
    // The order of the rows changes from case to case while the totals must stay the same. The
    // date order is also checked in the text, since there n. 5 comes before n. 1 and an order by
    // number would show.
    for (const auto& k : cases) {
        form->CBOrdinamento->setCurrentIndex(k.item);
        EXPECT_EQ(form->LedgerOrder(), L(k.order));
        const QString all = printed(*form, L("MastroAcc%1").arg(k.item));
        ExpectAll(all, {L("Totali € ") + Money(assessed) + L(" € ") + Money(ordered) + L(" € ") + Money(assessed - ordered),
                        L("Totale Importo Accertamenti € ") + Money(75000), L("Dettaglio 601/2")},
                  k.order);
        if (k.item == 4)
            EXPECT_LT(all.indexOf(L("2031/5")), all.indexOf(L("2031/1"))) << "n. 5 of 10/01 before n. 1 of 01/02";
    }
}

TEST_F(MastroAccTest, ARefusedCallPrintsNothingOfAnEarlierRun)
{
    // The first run has to succeed, as it leaves the rows that the refused call must not print
    // again.
    ASSERT_FALSE(printed(*form, L("MastroAccFirst")).isEmpty());
    boxes.clear();
    // Each date is valid by itself but the end lies before the start. The form passes them on and
    // the refusal comes from the server.
    form->DEData->SetDate(QDate(2031, 6, 1));
    form->DEDataFin->SetDate(QDate(2031, 5, 1));
    EXPECT_FALSE(form->Report());
    EXPECT_EQ(lastText(), L("La data di fine precede la data di inizio.")) << "the server's diagnostics";
    // One box means that the failed call ended the print; going on to the empty result would have
    // added a second message.
    EXPECT_EQ(boxes.count(), 1) << "no \"Dati non trovati\" on top";
    EXPECT_FALSE(entrata->CFTestata->active());
}

// --- the destinations of use ---------------------------------------------------------------------------

class DestUsoTest : public ListForm<TFormStampaDestUso> {
protected:
    void SetUp() override
    {
        ShownPrintForm::SetUp();
        // This expenditure chapter has both classifications, the next one has UEB alone. Together
        // with the UEB118 given to revenue chapter 9301 it supplies the codes expected when the
        // 118 option is on.
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9311}, {S("ESER"), 2031}, {S("APP"), S("S")}, {S("CAP"), 1060}, {S("ART"), 1},
                                    {S("UEB"), S("1010203")}, {S("UEB118"), S("0101.1.103")}});
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9312}, {S("ESER"), 2031}, {S("APP"), S("S")}, {S("CAP"), 1070}, {S("ART"), 1},
                                    {S("UEB"), S("1010204")}});
        exec(S("UPDATE CFCAPITOLIPEG SET UEB118 = '2.101.01' WHERE IDCAPITOLO = 9301"));
        // the destinations of this fixture alone, not the demo's
        exec(S("DELETE FROM CFDESTUSO"));
        insert(S("CFTIPIDEST"), {{S("IDTIPODEST"), 9801}, {S("DESTIPODEST"), S("Vincolo di prova")}});
        insert(S("CFDESTINAZIONI"), {{S("IDDEST"), 9811}, {S("DESDEST"), S("Opere stradali")}, {S("IDTIPODEST"), 9801}});
        // A destination without a type, so that the print by type has to keep it under "-" and not
        // lose it in the join.
        insert(S("CFDESTINAZIONI"), {{S("IDDEST"), 9812}, {S("DESDEST"), S("Senza tipo")}});
        // Revenue chapter 9301 feeds both destinations, and 9811 is also fed by 9303. The revenue
        // amounts thus have to appear once per chapter in the first layout, but under each
        // destination in the second.
        for (const auto& [id, revenue, expenditure, destination] :
             {std::tuple{9821, 9301, 9311, 9811}, std::tuple{9822, 9301, 9312, 9812}, std::tuple{9823, 9303, 9311, 9811}})
            insert(S("CFDESTUSO"), {{S("IDDESTUSO"), id}, {S("IDCAPITOLOE"), revenue}, {S("IDCAPITOLOS"), expenditure},
                                    {S("IDDEST"), destination}, {S("IMPDEST"), qint64(10000)}});
        // The commitment of 70,00 on link 9821 and the payment of 30,00 below leave 40,00, the
        // unpaid remainder expected in the first layout.
        insert(S("CFIMPEGNI"), {{S("IDIMP"), 9831}, {S("ESER"), 2031}, {S("NUMIMP"), 1}, {S("IDCAPITOLO"), 9311}, {S("IMPINI"), qint64(7000)},
                                {S("IDDESTUSO"), 9821}});
        insert(S("CFMANDATI"), {{S("IDMAND"), 9841}, {S("ESER"), 2031}, {S("NUMMAND"), 1}, {S("IDIMP"), 9831}, {S("IMPINI"), qint64(3000)}});
        insert(S("CFDETTMANDATI"), {{S("IDMAND"), 9841}, {S("NUMDETTMAND"), 1}, {S("IDIMP"), 9831}, {S("IMPINI"), qint64(3000)}});
        // the destined parts: assessment 1 (chapter 60/1) and 5 (62/1), orders 1 and 3 of assessment 1
        exec(S("UPDATE CFACCERTAMENTI SET IMPDEST = 20000 WHERE IDACC = 601"));
        exec(S("UPDATE CFACCERTAMENTI SET IMPDEST = 3000 WHERE IDACC = 605"));
        exec(S("UPDATE CFREVERSALI SET IMPDEST = 5000 WHERE IDREV = 701"));
        // Order 702 is annulled and gets a destined part as well. The expected 60,00 are the 50,00
        // of order 1 and the 10,00 of order 3; with order 2 they would be 70,00.
        exec(S("UPDATE CFREVERSALI SET IMPDEST = 1000 WHERE IDREV IN (702, 703)"));
        // Shown last, once the rows are in place, because the form proposes the newest year that
        // has destinations.
        show("Stampa Destinazioni d'uso");
    }
};

TEST_F(DestUsoTest, TheConditionsBindTheRangesFilledAtBothEnds)
{
    EXPECT_EQ(form->CBEser->LookupValue(), L("2031")) << "the newest year with destinations";
    // The year list is read to its end, to show that it offers 2031 once although three links
    // belong to it.
    QStringList years;
    for (form->CFAnno->first(); !form->CFAnno->eof(); form->CFAnno->next())
        years << form->CFAnno->fieldByName(L("ESER"))->asString();
    EXPECT_EQ(years, QStringList{L("2031")});
    // A range enters the condition when both of its ends are filled: title "2" without an end
    // gives nothing. Layout 0 takes the ranges and ignores the type, layout 1 takes type and
    // destination and ignores the ranges. The two ids are bound as numbers, titles and units as
    // text.
    const struct {
        int layout;
        const char *titleFrom, *titleTo, *uebFrom, *uebTo, *type, *dest;
        const char* condition;
        QVariantHash values;
    } cases[] = {
        {0, "2", "", "2010010", "", "", "", "", {}},
        {0, "2", "3", "", "2010030", "", "", "AND CODTITE >= :TITDA AND CODTITE <= :TITA", {{L("TITDA"), L("2")}, {L("TITA"), L("3")}}},
        {0, "1", "2", "2010010", "2010030", "9801", "", "AND CODTITE >= :TITDA AND CODTITE <= :TITA AND UEBE >= :UEBDA AND UEBE <= :UEBA",
         {{L("TITDA"), L("1")}, {L("TITA"), L("2")}, {L("UEBDA"), L("2010010")}, {L("UEBA"), L("2010030")}}},
        {1, "1", "2", "", "", "9801", "9811", "AND IDTIPODEST = :IDTIPODEST AND IDDEST = :IDDEST",
         {{L("IDTIPODEST"), qint64(9801)}, {L("IDDEST"), qint64(9811)}}},
        // a value that is no number is no choice, and an injection stays a bound text
        {0, "1", "2' OR '1'='1", "", "", "", "", "AND CODTITE >= :TITDA AND CODTITE <= :TITA", {{L("TITDA"), L("1")}, {L("TITA"), L("2' OR '1'='1")}}},
    };
    for (const auto& k : cases) {
        form->RgTipoStampa->SetItemIndex(k.layout);
        form->EdtTitoloI->SetText(L(k.titleFrom));
        // Length limit and validator are lifted so that the last case's text of 12 characters
        // reaches Conditions() whole; what is tested is the binding and not the field's own
        // filter.
        form->EdtTitoloF->setMaxLength(20);
        form->EdtTitoloF->setValidator(nullptr);
        form->EdtTitoloF->SetText(L(k.titleTo));
        form->EdtUEBInizio->SetText(L(k.uebFrom));
        form->EdtUEBFine->SetText(L(k.uebTo));
        form->CmbTipoDest->SetLookupValue(L(k.type));
        form->EdtDest->SetLookupValue(L(k.dest));
        // A new hash for each case, so that a parameter bound without being in the condition shows
        // up in the comparison.
        QVariantHash values;
        EXPECT_EQ(form->Conditions(values), L(k.condition)) << k.condition;
        EXPECT_EQ(values, k.values) << k.condition;
    }
}

TEST_F(DestUsoTest, EachLayoutPrintsItsViewWithItsTotals)
{
    // Destination 9811 gets 200,00 from assessment 1 through chapter 9301 and 30,00 from
    // assessment 5 through 9303, together 230,00. Destination 9812 is fed by 9301 alone and shows
    // 200,00. Link 9821 reads 100,00 destined, 70,00 committed, 30,00 paid and 40,00 left.
    const struct {
        int layout;
        const char* option;
        QStringList expected;
    } cases[] = {
        // the revenue chapters once each, beside what their commitments left
        {0, "N", {L("Entrata UEB"), L("Titolo 2 2010010 60/1"), L("1010203 1060/1 € 100,00 € 70,00 € 30,00 € 40,00"),
                  L("Totale 2010010 € 350,00 € 100,00 € 250,00"), L("Totale Titolo 2 € 400,00 € 100,00 € 300,00"),
                  L("Residuo passivo (impegnato - mandato) € 40,00")}},
        {0, "S", {L("Entrata UEB118"), L("2.101.01"), L("0101.1.103")}},
        // destination 9811: the destined parts of assessments 1 and 5 (230,00) and of orders 1 and 3 (60,00);
        // the destination without type in a type of its own
        {1, "N", {L("Tipologia: Vincolo di prova Totale Tipologia € 230,00 € 60,00"), L("Destinazione: Opere stradali Totale Destinazione € 230,00 € 60,00"),
                  L("Tipologia: - Totale Tipologia € 200,00 € 60,00"), L("Destinazione: Senza tipo Totale Destinazione € 200,00 € 60,00")}},
    };
    for (const auto& k : cases) {
        // The option is removed whatever the case of its name and inserted anew, so that one row
        // holds the value under test.
        exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'CODSTPDLGS118'"));
        exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('CODSTPDLGS118', ?, 0, 1)"), {L(k.option)});
        // An open query keeps the rows it has read, so it is reopened before the form is shown and
        // asks for the option.
        options->close();
        options->open();
        // the option is read when the form is shown
        show("Stampa Destinazioni d'uso");
        form->RgTipoStampa->SetItemIndex(k.layout);
        EXPECT_EQ(form->Classification118(), k.option[0] == 'S');
        ExpectAll(printed(*form, L("DestUso%1%2").arg(k.layout).arg(L(k.option))), k.expected, k.option);
    }
    boxes.clear();
    // Clearing the year on the form last shown gives a message of its own, different from the one
    // for missing fields in the other lists.
    form->CBEser->SetLookupValue(QString());
    EXPECT_FALSE(form->Report());
    EXPECT_EQ(lastText(), L("Esercizio non corretto"));
}

// --- the covering orders --------------------------------------------------------------------------------

class ElMandRevCopTest : public RevenueListPrintFormsTest {
protected:
    void SetUp() override
    {
        RevenueListPrintFormsTest::SetUp();
        // Orders 1, 3 and 5 are marked: 80,00 + 20,00 + 40,00 = 140,00 in the print. Order 4 stays
        // unmarked and must not appear.
        exec(S("UPDATE CFREVERSALI SET FLACOPERTURA = 'S' WHERE IDREV IN (701, 703, 705)"));
        // Two provisionals of 12,00 and 8,00 cover the net 20,00 of order 3, the subtotal expected
        // under its rows.
        insert(S("CFREVPROVVCOPERT"), {{S("IDREV"), 703}, {S("NUMPROGR"), 1}, {S("NUMPROVVCOPERT"), 41}, {S("DATA"), S("2031-03-04")},
                                       {S("IMPORTO"), qint64(1200)}});
        insert(S("CFREVPROVVCOPERT"), {{S("IDREV"), 703}, {S("NUMPROGR"), 2}, {S("NUMPROVVCOPERT"), 42}, {S("DATA"), S("2031-03-05")},
                                       {S("IMPORTO"), qint64(800)}});
        insert(S("CFMANDATI"), {{S("IDMAND"), 9851}, {S("ESER"), 2031}, {S("NUMMAND"), 7}, {S("DTAMAND"), S("2031-04-04")}, {S("IDCAPITOLO"), 9302},
                                {S("IMPINI"), qint64(12000)}, {S("FLACOPERTURA"), S("S")}, {S("OGGETTO"), S("Mandato 7")}});
        // A single provisional covers the whole 120,00 of payment order 7, so its subtotal and the
        // total of the print are equal.
        insert(S("CFMANDPROVVCOPERT"), {{S("IDMAND"), 9851}, {S("NUMPROGR"), 1}, {S("NUMPROVVCOPERT"), 77}, {S("DATA"), S("2031-04-03")},
                                        {S("IMPORTO"), qint64(12000)}});
    }
    std::unique_ptr<TFormStampaElMandRevCop> make(const char* kind)
    {
        // "M" works on the datasets of the expenditure module, other kinds on those of the revenue
        // module. The KindData values go by position: headers, details, source of the headers,
        // orders, source of the orders. An unknown kind such as "X" also gets the revenue
        // datasets, so it is the form that has to refuse it.
        auto form = L(kind) == L("M")
            ? std::make_unique<TFormStampaElMandRevCop>(L(kind), TFormStampaElMandRevCop::KindData{spese->CFTestata, spese->CFDettaglio,
                                                                                                  spese->DSTestata, spese->CfMandati,
                                                                                                  spese->DSMandati})
            : std::make_unique<TFormStampaElMandRevCop>(L(kind), TFormStampaElMandRevCop::KindData{entrata->CFTestata, entrata->CFDettaglio,
                                                                                                  entrata->DSTestata, entrata->CfReversali,
                                                                                                  entrata->DSReversali});
        form->Setup(L("Elenco a copertura"), L("ADMIN"));
        form->FormShow();
        return form;
    }
};

TEST_F(ElMandRevCopTest, TheRangeBindsTheEndsFilled)
{
    // The kind chooses the column names and each filled end adds its own bound. Unlike the
    // destinations of use, one end is enough here, and with neither the year alone selects.
    const struct {
        const char *kind, *from, *to, *condition;
    } cases[] = {
        {"R", "3", "", "ESERREV = :ESER AND NUMREV >= :NUMDA"},
        {"M", "", "7", "ESERMAND = :ESER AND NUMMAND <= :NUMA"},
        {"R", "1", "4", "ESERREV = :ESER AND NUMREV >= :NUMDA AND NUMREV <= :NUMA"},
        {"M", "", "", "ESERMAND = :ESER"},
    };
    for (const auto& k : cases) {
        auto form = make(k.kind);
        form->EdtImpInizio->SetText(L(k.from));
        form->EdtImpFine->SetText(L(k.to));
        QVariantHash values;
        EXPECT_EQ(form->HeaderCondition(values), L(k.condition));
        // The year is a parameter in each case; it comes from the form's proposal, since no case
        // types one.
        EXPECT_EQ(values.value(L("ESER")).toInt(), 2031);
    }
    // An unknown kind is stored as 0 and makes Report() stop without a document.
    auto none = make("X");
    EXPECT_EQ(none->Kind(), 0);
    EXPECT_FALSE(none->Report()) << "no kind prints nothing";
}

TEST_F(ElMandRevCopTest, EachKindListsItsOrdersWithTheProvisionalsTheyCover)
{
    // The subtotals are those of the provisionals under one order: 12,00 + 8,00 = 20,00 for order
    // 3. The final total adds the orders themselves, so it also takes in orders 1 and 5, for which
    // the fixture adds no provisional.
    const struct {
        const char* kind;
        const char* file;
        QStringList shown, hidden;
    } cases[] = {
        {"R", "RptElRevCop.rtm", {L("Elenco Reversali a Copertura"), L("2031/3"), L("41"), L("42"), L("Totale € 20,00"), L("2031/5"),
                                  L("Totale Reversali € 140,00")}, {L("2031/4")}},
        {"M", "RptElMandCop.rtm", {L("Elenco Mandati a Copertura"), L("2031/7"), L("77"), L("Totale € 120,00"), L("Totale Mandati € 120,00")}, {}},
    };
    for (const auto& k : cases) {
        auto form = make(k.kind);
        EXPECT_EQ(form->TemplateName(), L(k.file));
        const QString all = printed(*form, L("ElCop") + L(k.kind));
        ExpectAll(all, k.shown, k.kind);
        for (const QString& h : k.hidden)
            EXPECT_FALSE(all.contains(h)) << h.toStdString();
    }
    auto form = make("R");
    // The last order of 2031 is 5, so a range from 6 is accepted and finds nothing.
    form->EdtImpInizio->SetText(L("6"));
    EXPECT_FALSE(form->Report());
    EXPECT_EQ(lastText(), L("Dati non trovati"));
}

// --- the templates -----------------------------------------------------------------------------------------

TEST_F(RevenueListPrintFormsTest, EveryTemplateReadsInBothLanguages)
{
    const char* const files[] = {"RptElencoReversali.rtm", "RptRiscCodMecc.rtm", "RptGiornaleIncassi.rtm", "RptElencoAccertamenti.rtm",
                                 "RptMastroAccertamenti.rtm", "RptDestDUsoUEB.rtm", "RptDestDUsoTipo.rtm", "RptElRevCop.rtm", "RptElMandCop.rtm"};
    for (const char* file : files)
        for (QChar language : {QLatin1Char('0'), QLatin1Char('1')}) {
            // The parent is made anew for each template and declared before it, so the template is
            // released first.
            QWidget parent;
            std::shared_ptr<report::ReportDefinition> t = LoadFormTemplate(&parent, L(file), language, false);
            // The message shown last goes into the failure text, as a template that cannot be read
            // gives just a null pointer.
            EXPECT_TRUE(t) << file << " " << language.toLatin1() << ": " << lastText().toStdString();
            // EXPECT does not stop the test, so the pointer has to be checked before its
            // components are asked for. Either of the two label names is accepted, the crest
            // component is required.
            if (t)
                EXPECT_TRUE(t->component(L("StemmaComune")) && (t->component(L("LabelComune")) || t->component(L("LblComune")))) << file;
        }
}

// --- the menu ---------------------------------------------------------------------------------------------

TEST_F(RevenueListPrintFormsTest, EachMenuCommandOpensItsPrint)
{
    // Without the registration the dispatcher would have no form to open for these codes.
    RegisterRevenuePrintForms();
    DispatchContext context;
    context.userName = L("ADMIN");
    // PRNMASACC and MASTROACC open the same print. STPELREVCOP and STPELMANDCOP share one form
    // class as well, and there the template name shows that each command passed the right kind.
    const struct {
        const char *code, *form, *templateFile;
    } cases[] = {
        {"ELENCOREV", "FormStampaElencoRev", "RptElencoReversali.rtm"},
        {"REVCODMEC", "FormStampaRiscCodMec", "RptRiscCodMecc.rtm"},
        {"GIORNENTR", "FormStampaGiornaleEntrate", "RptGiornaleIncassi.rtm"},
        {"ELACC", "FormStampaElencoAcc", "RptElencoAccertamenti.rtm"},
        {"PRNMASACC", "FormStampaMastroAcc", "RptMastroAccertamenti.rtm"},
        {"MASTROACC", "FormStampaMastroAcc", "RptMastroAccertamenti.rtm"},
        {"STPDESTUSO", "FormStampaDestUso", "RptDestDUsoUEB.rtm"},
        {"STPELREVCOP", "FormStampaElMandRevCop", "RptElRevCop.rtm"},
        {"STPELMANDCOP", "FormStampaElMandRevCop", "RptElMandCop.rtm"},
    };
    for (const auto& k : cases) {
        QString shown, file, status;
        QStringList views;
        // The driver sees the form while it exists and copies what is checked afterwards into
        // locals of this pass. It is replaced in the next pass, before those locals could be used
        // again, and TearDown removes the last one.
        TRevenueListPrintForm::SetDriver([&](print::TPrintForm& f) {
            shown = f.objectName();
            file = f.TemplateName();
            status = f.StatusInfo->Panel(0)->text();
            // Some prints may have no rows with the proposed criteria; the list of views then
            // stays empty and the check for leftover views has nothing to do for that command.
            if (f.Report())
                views = f.Views();
            // The driver answers as a dialog that was closed; the outcome is still Opened, since
            // it tells that the form was reached and not how it was left.
            return int(QDialog::Rejected);
        });
        const DispatchResult r = CommandDispatcher::instance().Dispatch(L(k.code), L("Stampa"), L("011111"), context);
        EXPECT_EQ(r.outcome, DispatchOutcome::Opened) << k.code;
        EXPECT_EQ(shown, L(k.form)) << k.code;
        EXPECT_EQ(file, L(k.templateFile)) << k.code;
        EXPECT_EQ(status, L("UTENTE : ADMIN")) << k.code;
        // the session's views go with the form
        for (const QString& v : views)
            EXPECT_FALSE(db::SqlRunner(body->connection()).viewExists(v)) << k.code << " " << v.toStdString();
    }
}

} // namespace
