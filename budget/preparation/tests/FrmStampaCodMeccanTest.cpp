// The balances by budget code: a small year (two revenue units, two expenditure units, one of them a
// title of services on behalf of others, a chapter with a residue of the year before) printed to PDF
// summary and detailed, with and without residues, in the old and the harmonised classification and
// in both languages; the controls of side and kind, a second print that does not add to the first,
// two sessions printing at once, the work rows gone at closing, the standard layouts only, and the
// empty cases.

#include "corvan_paths.h"
#include "budget/preparation/FrmStampaCodMeccan.h"
#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/table/FrmLookUp.h"
#include "database/engine/Call.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolBar>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

using namespace corvan;
using namespace corvan::budget;

namespace {

// Drives the print form for balances by budget code against seeded tables, reads the produced PDF
// back as text and compares it with sums worked out from the seeded rows. SetUp inserts chapters,
// movements and classification levels; a test then sets options, builds the form through form(),
// chooses side, kind and residues, calls Stampa() and takes the text from printed(). Options are
// set before form(), so another classification is tried on a new form. The fixture's jobs list
// grows with each print, and boxes is cleared before a refusal is provoked. Work rows carry a
// session code, through which rows() and printFor() watch two sessions side by side.
QString L(const char* s) { return QString::fromUtf8(s); }
// The year printed. The rows dated kYear - 1 (2030) supply its residues, so the seeded data need
// both years.
constexpr int kYear = 2031;

// Seeds two years of chapters and movements on top of the print fixture. The texts expected by the
// tests are derived from these amounts, so a changed row here means changed expectations further
// down.
class StampaCodMeccanTest : public corvan::budget::testing::BudgetPrintTest {
protected:
    // Hides the base class's static function of the same name, so that one has to be called
    // explicitly. The registrations belong here because SetUp inserts into the movement tables
    // before each test.
    static void SetUpTestSuite()
    {
        corvan::budget::testing::BudgetPrintTest::SetUpTestSuite();
        // the movements whose amounts the balances read
        db::RegisterMovementsDatabase();
        db::RegisterExpenditureDatabase();
        db::RegisterRevenueDatabase();
    }
    void SetUp() override
    {
        corvan::budget::testing::BudgetPrintTest::SetUp();
        // The form is expected to open on 2031, the year after this option, as the check of
        // EdtEsercizio shows.
        option("ANNOAPPBIL", QString::number(kYear - 1));
        // Each test starts in the old classification; one that wants the harmonised one sets S and
        // builds a new form.
        option("CODSTPDLGS118", L("N"));
        // Amounts are in cents. Revenue unit 0101 gives 100000 + 20000 + 50000 = 170000, printed
        // 1.700,00; with 70000 and 40000 the side reaches 2.800,00. Expenditure unit 0101 gives
        // 80000 + 10000 + 20000 = 110000, printed 1.100,00. Row 91020 is chapter 500/1 again in
        // the year before, and carries the residue.
        const struct {
            int id, year;
            const char* app;
            int cap, art;
            const char *ueb, *ueb118, *tit, *cat, *ris, *in;
            qint64 initial, up;
        } chapters[] = {
            {91001, kYear, "E", 100, 1, "0101", "H.E1", "1", "01", "0010", nullptr, 100000, 20000},
            {91002, kYear, "E", 101, 0, "0101", "H.E1", "1", "01", "0010", nullptr, 50000, 0},
            {91003, kYear, "E", 300, 1, "0302", "H.E1", "3", "02", "0200", nullptr, 70000, 0},
            {91004, kYear, "E", 950, 0, "0901", "H.E1", "9", "01", "0090", nullptr, 40000, 0}, // on behalf of others
            {91010, kYear, "S", 500, 1, "0101", "H.S1", "1", "01", "02", "03", 80000, 10000},
            {91011, kYear, "S", 500, 2, "0101", "H.S1", "1", "01", "02", "03", 20000, 0},
            {91012, kYear, "S", 900, 1, "0201", "H.S2", "2", "01", "05", "01", 60000, 0},
            {91020, kYear - 1, "S", 500, 1, "0101", "H.S1", "1", "01", "02", "03", 70000, 0},
        };
        for (const auto& c : chapters) {
            const bool revenue = *c.app == 'E';
            // The fields cat and ris serve both sides and land in different columns. For 91001
            // they fill CODCAT and CODRIS, with CODFNZ, CODSER and CODINT null; for 91010 they
            // fill CODFNZ and CODSER, with CODCAT and CODRIS null. The order of the bound values
            // must follow the column list.
            exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, UEB118, CODTIT, CODCAT, CODFNZ, CODRIS, CODSER, CODINT, "
                   "STANZINI, VARAUM, VARDIM, TMSLOCK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 'T')"),
                 {c.id, c.year, L(c.app), c.cap, c.art, L(c.ueb), L(c.ueb118), L(c.tit), revenue ? QVariant(L(c.cat)) : QVariant(),
                  revenue ? QVariant() : QVariant(L(c.cat)), revenue ? QVariant(L(c.ris)) : QVariant(), revenue ? QVariant() : QVariant(L(c.ris)),
                  c.in ? QVariant(L(c.in)) : QVariant(), c.initial, c.up});
        }
        // Only article 1 of chapter 500 gets a description here; the detailed expenditure print is
        // searched for it.
        exec(L("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES ('S', 500, 1, 'S500-1', 'Manutenzione strade')"));
        // Removes the titles inserted just below, so that they exist once and with the
        // SERVCONTOTERZI flag the tests count on: S for revenue title 9 (chapter 950) and
        // expenditure title 2 (chapter 900/1), N for expenditure title 1.
        exec(L("DELETE FROM CFTITOLI WHERE (APP = 'S' AND CODTIT IN ('1', '2')) OR (APP = 'E' AND CODTIT = '9')"));
        exec(L("INSERT INTO CFTITOLI (APP, CODTIT, DESTIT, SERVCONTOTERZI) VALUES ('E', '9', 'Entrate per conto di terzi', 'S')"));
        exec(L("INSERT INTO CFTITOLI (APP, CODTIT, DESTIT, SERVCONTOTERZI) VALUES ('S', '1', 'Spese correnti', 'N')"));
        exec(L("INSERT INTO CFTITOLI (APP, CODTIT, DESTIT, SERVCONTOTERZI) VALUES ('S', '2', 'Servizi per conto di terzi', 'S')"));
        // a commitment of the year, paid in part; one of the year before still open for 25000, of which
        // the year pays 10000
        exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDCAPITOLO, IMPINI) VALUES (92001, ?, 1, 91010, 30000), (92010, ?, 1, 91020, 40000)"),
             {kYear, kYear - 1});
        // Order 93001 pays 12000 of the 30000 committed in 2031, printed as 120,00 and 300,00. On
        // commitment 92010 the payment of 2030 leaves 40000 - 15000 = 25000, printed as a residue
        // of 250,00, and the 10000 paid in 2031 print as 100,00.
        exec(L("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, IDIMP, IDCAPITOLO, IMPINI) VALUES (93001, ?, 1, 92001, 91010, 12000), "
               "(93010, ?, 1, 92010, 91020, 15000), (93011, ?, 2, 92010, 91020, 10000)"),
             {kYear, kYear - 1, kYear});
        // Assessment and collection both fall on chapter 100/1, which prints 600,00 assessed and
        // 250,00 collected.
        exec(L("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, IDCAPITOLO, IMPINI) VALUES (94001, ?, 1, 91001, 60000)"), {kYear});
        exec(L("INSERT INTO CFREVERSALI (IDREV, ESER, NUMREV, IDACC, IDCAPITOLO, IMPINI) VALUES (95001, ?, 1, 94001, 91001, 25000)"), {kYear});
        // The ids are referred to by the IDCLASS columns of the unit register below. A TITOLO
        // exists on both sides with code 1, so code and kind alone do not tell a revenue title
        // from an expenditure one.
        const struct {
            int id;
            const char *app, *kind;
            int code;
            const char* des;
        } levels[] = {{90001, "E", "TITOLO", 1, "Entrate tributarie"},       {90002, "E", "TIPOLOGIA", 101, "Imposte e tasse"},
                      {90003, "E", "CATEGORIA", 6, "Addizionale"},           {90010, "S", "MISSIONE", 1, "Servizi istituzionali"},
                      {90011, "S", "PROGRAMMA", 3, "Gestione finanziaria"},  {90012, "S", "TITOLO", 1, "Spese correnti"},
                      {90013, "S", "MACROAGGREGATO", 103, "Beni e servizi"}, {90014, "S", "TITOLO", 2, "Spese in conto capitale"},
                      {90015, "S", "MACROAGGREGATO", 202, "Investimenti"}};
        for (const auto& l : levels)
            exec(L("INSERT INTO CFCLASSIF118 (ID, APP, TIPO, CODICE, DES) VALUES (?, ?, ?, ?, ?)"), {l.id, L(l.app), L(l.kind), l.code, L(l.des)});
        // Revenue has three levels and leaves IDCLASS4 null; expenditure uses four. H.S1 and H.S2
        // share mission and programme and part only at the title, 90012 against 90014.
        exec(L("INSERT INTO CFANAGRAFICAUEB118 (UEB118, APP, IDCLASS1, IDCLASS2, IDCLASS3, IDCLASS4) VALUES "
               "('H.E1', 'E', 90001, 90002, 90003, NULL), ('H.S1', 'S', 90010, 90011, 90012, 90013), ('H.S2', 'S', 90010, 90011, 90014, 90015)"));
        // Closed after the options were written, so that a form does not work with rows fetched
        // before the change. The tests do the same whenever they change an option.
        optionsQuery->close();
    }
    void bilingual()
    {
        // Names the two languages 0 and 1. The single-language runs write eight dashes instead.
        option("ORDCOLLANG", L("01------"));
        optionsQuery->close();
    }
    // The text of the last print job (a copy kept in CORVAN_KEEP_PRINTS).
    QString printed(const QString& name = L("CodMeccan"))
    {
        // Without a job the text is empty, so an expected text is reported as lacking instead of
        // an index being read out of range.
        if (jobs.isEmpty())
            return {};
        const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        if (!keep.isEmpty()) {
            // QFile::copy does not overwrite, so a copy kept by an earlier run has to go first.
            QFile::remove(keep + L("/") + name + L(".pdf"));
            QFile::copy(jobs.last(), keep + L("/") + name + L(".pdf"));
        }
        return text(jobs.size() - 1);
    }
    // Sets up and opens the form in the order it needs: title and user first, then Apri(). A
    // failed opening is recorded with the last message but does not stop the test, and the form is
    // returned all the same.
    std::unique_ptr<TFormStampaCodMeccan> form()
    {
        auto f = std::make_unique<TFormStampaCodMeccan>();
        f->Setup(L(" Stampa Saldi per Codice"), L("ADMIN"));
        EXPECT_TRUE(f->Apri()) << lastText().toStdString();
        return f;
    }
    // Work rows of one session, whatever side or year they were prepared for.
    qint64 rows(qint64 session) { return value(L("SELECT COUNT(*) FROM CFSALDICODMEC WHERE CODSES = ?"), {session}).toLongLong(); }
    // Prepares the work rows for a session by calling the server function directly, without a
    // form. It runs on the fixture's own connection and user even when the code is that of another
    // session, so only the session argument decides whose rows are written. The callers take a
    // result of 1 as success.
    db::CallResult printFor(qint64 session, const char* app)
    {
        QStringList args{QString::number(kYear), L(app)};
        // The arguments are positional: year and side, eight slots left empty so that no range
        // narrows the rows, then the two kinds of setting, the session code and two placeholders.
        args << QStringList(8, QString()) << L("2") << L("2") << L("N") << QString::number(session) << L("?") << L("?");
        return db::ExecuteCall(body->connection(), body->bodyUser(), L("PKCONTSTAMPA"), L("fnVwPRNSaldiCodMec"), args);
    }
};

TEST_F(StampaCodMeccanTest, PrintsEachKindInBothClassificationsAndLanguages)
{
    // Each row gives the classification option, side, kind (1 summary, 2 detailed), residues,
    // language and layout, then the texts that must and must not appear. The absent texts tell
    // neighbouring layouts apart: 100/1 must be missing from the summary, and TIPOLOGIA from the
    // old classification.
    const struct {
        const char *option, *app, *kind;
        bool residues;
        QChar language;
        const char* templ;
        QStringList expected, absent;
    } cases[] = {
        {"N", "E", "1", false, QLatin1Char('0'), "Report/RptCodMeccE.rtm",
         {L("SALDI DI COMPETENZA PER CODICE DI BILANCIO"), L("- ENTRATA"), L("TITOLO"), L("CATEGORIA"), L("0010"), L("Accertato (*)"),
          L("Totale della Categoria :"), L("TOTALI TITOLO :"), L("TOTALE ENTRATA :"), L("1.700,00"), L("2.800,00"), L("Ostrevan S.p.A."),
          L("Pagina 1 di 3"), L("Note: (*) Accertamento comprensivo di prenotazione")},
         {L("TIPOLOGIA"), L("100/1")}},
        {"N", "E", "2", false, QLatin1Char('0'), "Report/RptCodMeccECap.rtm",
         {L("100/1"), L("Totale della Risorsa :"), L("1.200,00"), L("600,00"), L("250,00")}, {L("101/"), L("Esercizio ")}},
        {"S", "E", "1", false, QLatin1Char('0'), "Report/RptCodMeccE.rtm", {L("TIPOLOGIA"), L("101"), L("Imposte e tasse"), L("Totale della Tipologia :")},
         {L("RISORSA")}},
        {"N", "S", "1", false, QLatin1Char('0'), "Report/RptCodMeccS.rtm",
         {L("- SPESA"), L("FUNZIONE"), L("SERVIZIO"), L("Impegnato (*)"), L("Mandati Emessi"), L("TOTALE SPESA :"), L("c/terzi"), L("1.100,00"),
          L("300,00"), L("120,00")},
         {L("MISSIONE")}},
        {"N", "S", "2", false, QLatin1Char('0'), "Report/RptCodMeccSCap.rtm",
         {L("500/1"), L("500/2"), L("900/1"), L("Manutenzione strade"), L("Totale dell'Intervento :"), L("900,00")}, {L("di cui residui")}},
        {"N", "S", "2", true, QLatin1Char('0'), "Report/RptCodMeccSCapRes.rtm",
         {L("ESERCIZIO"), QString::number(kYear), QString::number(kYear - 1), L("di cui competenza :"), L("di cui residui :"), L("250,00"),
          L("100,00")},
         {}},
        {"S", "S", "2", true, QLatin1Char('0'), "Report/RptCodMeccSCapRes.rtm",
         {L("MISSIONE"), L("PROGRAMMA"), L("MACROAGGREGATO"), L("Servizi istituzionali"), L("di cui residui :")}, {L("FUNZIONE")}},
        {"N", "E", "2", true, QLatin1Char('0'), "Report/RptCodMeccECapRes.rtm", {L("di cui competenza :"), L("TOTALE ENTRATA :")}, {}},
        {"N", "E", "1", false, QLatin1Char('1'), "Report__1/RptCodMeccE.rtm",
         {L("KOMPETENZSALDEN NACH HAUSHALTSKODE"), L("- EINNAHMEN"), L("TITEL"), L("SUMME EINNAHMEN :"), L("Seite 1 von 3")},
         {L("TOTALE"), L("Pagina")}},
        {"S", "S", "2", true, QLatin1Char('1'), "Report__1/RptCodMeccSCapRes.rtm",
         {L("MISSION"), L("MAKROAGGREGAT"), L("davon Rückstände :"), L("SUMME AUSGABEN :")}, {L("di cui"), L("MISSIONE")}},
    };
    // The single-language pass runs the eight rows in language 0, the bilingual pass the ten rows
    // of the table, which makes 18 prints.
    for (bool twoLanguages : {false, true}) {
        if (twoLanguages)
            bilingual();
        else
            option("ORDCOLLANG", L("--------"));
        for (const auto& k : cases) {
            // a single-language installation prints Italian
            if (!twoLanguages && k.language != QLatin1Char('0'))
                continue;
            // Names both the failure trace and the kept PDF, so no two prints overwrite each
            // other. The last row in the bilingual pass gives SS2R1-2; the first row in the other
            // pass gives NE10-1.
            const std::string trace =
                std::string(k.option) + k.app + k.kind + (k.residues ? "R" : "") + char(k.language.toLatin1()) + (twoLanguages ? "-2" : "-1");
            SCOPED_TRACE(trace);
            option("CODSTPDLGS118", L(k.option));
            optionsQuery->close();
            auto f = form();
            f->SetPrintLanguage(k.language);
            f->RGApp->SetValue(L(k.app));
            f->RGTipologia->SetValue(L(k.kind));
            // Set after the kind, because going to kind 1 clears this box.
            f->CBRes->setChecked(k.residues);
            ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
            // The slash in front makes the folder name match whole, which separates Report from
            // Report__1.
            EXPECT_TRUE(f->PercorsoTemplate().endsWith(L("/") + L(k.templ))) << f->PercorsoTemplate().toStdString();
            // language columns only where there are two languages
            EXPECT_EQ(f->Stampe()->multiLanguageFields().contains(L("DESTIT")), twoLanguages);
            const QString text = printed(QString::fromStdString(trace));
            // Complements the text check: a page could carry text and still come out blank when
            // rendered.
            EXPECT_TRUE(firstPageInked(jobs.size() - 1));
            for (const QString& e : k.expected)
                EXPECT_TRUE(text.contains(e)) << "lacks " << e.toStdString() << "\n" << text.toStdString();
            for (const QString& a : k.absent)
                EXPECT_FALSE(text.contains(a)) << "has " << a.toStdString() << "\n" << text.toStdString();
        }
    }
}

TEST_F(StampaCodMeccanTest, SideAndKindSetTheLevelsTheOrderAndTheResidues)
{
    auto f = form();
    EXPECT_EQ(f->windowTitle(), L(" Stampa Saldi per Codice"));
    EXPECT_EQ(f->EdtEsercizio->GetText(), QString::number(kYear));
    EXPECT_EQ(f->StatusInfo->Panel(0)->text(), L("UTENTE : ADMIN"));
    // isVisibleTo answers as if the form itself were shown, so the check does not depend on a
    // window being on screen.
    EXPECT_FALSE(f->CBRes->isVisibleTo(f.get()));
    f->RGApp->SetValue(L("S"));
    EXPECT_TRUE(f->EdtInterventoI->isVisibleTo(f.get()));
    EXPECT_EQ(f->LCategoria->text(), L("Funzione"));
    EXPECT_EQ(f->EdtTitoloI->Filter, L("APP = 'S'"));
    f->EdtTitoloI->SetText(L("1"));
    f->EdtInterventoF->SetText(L("9"));
    // Changing the side must empty the ranges, including the edit that this side hides; otherwise
    // a code typed for expenditure would go on narrowing a revenue print unseen.
    f->RGApp->SetValue(L("E"));
    EXPECT_TRUE(f->EdtTitoloI->GetText().trimmed().isEmpty());
    EXPECT_TRUE(f->EdtInterventoF->GetText().trimmed().isEmpty());
    EXPECT_FALSE(f->EdtInterventoI->isVisibleTo(f.get()));
    EXPECT_FALSE(f->LIntervento->isVisibleTo(f.get()));
    EXPECT_EQ(f->LRisorsa->text(), L("Risorsa"));

    // The summary is ordered by year and unit. The detailed kind adds chapter and article, and
    // residues move the year to the end, so that the years of one article stand next to each
    // other.
    EXPECT_EQ(f->OrderFields(), L("ESER;UEB"));
    f->RGTipologia->SetValue(L("2"));
    EXPECT_TRUE(f->CBRes->isVisibleTo(f.get()));
    EXPECT_EQ(f->OrderFields(), L("ESER;UEB;CAP;ART"));
    f->CBRes->setChecked(true);
    EXPECT_EQ(f->OrderFields(), L("UEB;CAP;ART;ESER"));
    EXPECT_EQ(f->TemplateName(), L("RptCodMeccECapRes.rtm"));
    // Going back to the summary hides the residues box and unchecks it too. The layout name proves
    // it: a box left checked would keep asking for residues through a control nobody can see.
    f->RGTipologia->SetValue(L("1"));
    EXPECT_FALSE(f->CBRes->isVisibleTo(f.get()));
    EXPECT_FALSE(f->CBRes->isChecked());
    EXPECT_EQ(f->TemplateName(), L("RptCodMeccE.rtm"));

    // the harmonised classification: its levels, and no side filter left on the mission edits
    option("CODSTPDLGS118", L("S"));
    optionsQuery->close();
    // A new form is built because the option has changed; the first one was opened under the old
    // classification.
    auto h = form();
    h->RGApp->SetValue(L("S"));
    EXPECT_EQ(h->LTitolo->text(), L("Missione"));
    EXPECT_EQ(h->LIntervento->text(), L("Macroaggregato"));
    EXPECT_TRUE(h->EdtTitoloI->Filter.isEmpty());
    EXPECT_FALSE(h->EdtTitoloI->Filtered);
    // In the harmonised expenditure this edit holds the title, a level both sides have, so it
    // keeps the side filter that the mission edit drops.
    EXPECT_EQ(h->EdtRisorsaI->Filter, L("APP = 'S'"));
    h->CBVariazioni->setChecked(true);
    // Abbandona returns to revenue and the captions follow: the second level reads Tipologia, not
    // Categoria, because the harmonised option is still in force.
    h->Abbandona();
    EXPECT_FALSE(h->CBVariazioni->isChecked());
    EXPECT_EQ(h->RGApp->GetValue(), L("E"));
    EXPECT_EQ(h->LCategoria->text(), L("Tipologia"));
}

TEST_F(StampaCodMeccanTest, EachLookUpReadsItsLevelAndWritesTheChosenCodeIntoItsEdit)
{
    // Removes the driver in a destructor, so that it does not outlive the test even when an ASSERT
    // returns early.
    struct Restore {
        ~Restore() { table::SetLookUpDriver({}); }
    } restore;
    // Covers links for the start and the end of a range, on both sides and in both
    // classifications. The rows with sideOnly false are the CODRIS and CODINT look-ups, for which
    // no check of the side is made.
    const struct {
        const char *option, *app, *link, *edit, *field;
        bool sideOnly; // only the side's rows are offered
    } cases[] = {
        {"N", "S", "LkpTitInizioE", "EdtTitoloI", "CODTIT", true},  {"N", "E", "LkpCatFineE", "EdtCategoriaF", "CODCAT", true},
        {"N", "E", "LkpRisInizioE", "EdtRisorsaI", "CODRIS", false}, {"N", "S", "LA", "EdtInterventoF", "CODINT", false},
        {"S", "E", "LkpTitFineE", "EdtTitoloF", "CODICE", true},     {"S", "S", "LkpRisFineE", "EdtRisorsaF", "CODICE", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.option) + k.app + k.link);
        option("CODSTPDLGS118", L(k.option));
        optionsQuery->close();
        auto f = form();
        f->RGApp->SetValue(L(k.app));
        QString chosen;
        QStringList apps;
        // Stands in for the user: it notes the sides on offer, then accepts the last row. An empty
        // list is rejected and leaves chosen empty, so the assertion after the click fails instead
        // of comparing two empty texts.
        table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
            TDataSet* rows = lookUp.DataSet();
            if (rows->findField(L("APP")))
                for (rows->first(); !rows->eof(); rows->next())
                    apps << rows->fieldByName(L("APP"))->asString().trimmed();
            apps.removeDuplicates();
            if (rows->isEmpty())
                return int(QDialog::Rejected);
            rows->last();
            chosen = rows->fieldByName(L(k.field))->asString().trimmed();
            return int(QDialog::Accepted);
        });
        auto* link = f->findChild<QPushButton*>(L(k.link));
        ASSERT_TRUE(link);
        link->click();
        ASSERT_FALSE(chosen.isEmpty());
        EXPECT_EQ(f->findChild<controls::TCVEdit*>(L(k.edit))->GetText().trimmed(), chosen);
        if (k.sideOnly)
            EXPECT_EQ(apps, QStringList{L(k.app)});
    }
}

TEST_F(StampaCodMeccanTest, TheSlotsReachTheServerAndARangeNarrowsThePrint)
{
    auto f = form();
    f->RGApp->SetValue(L("S"));
    f->RGTipologia->SetValue(L("2"));
    // Title 2 holds only chapter 900/1, so 500/1 must disappear. It is also flagged as services on
    // behalf of others, which is what removes the two upper total bands.
    f->EdtTitoloI->SetText(L("2"));
    f->EdtTitoloF->SetText(L("2"));
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    const QString text = printed();
    EXPECT_TRUE(text.contains(L("900/1")));
    EXPECT_FALSE(text.contains(L("500/1")));
    // services on behalf of others: no function or service band
    EXPECT_FALSE(text.contains(L("Totale della Funzione :")));
    EXPECT_FALSE(text.contains(L("Totale del Servizio :")));
    EXPECT_TRUE(text.contains(L("Totale dell'Intervento :")));

    // a revenue title on behalf of others: no detail band, its totals kept
    f->RGApp->SetValue(L("E"));
    f->RGTipologia->SetValue(L("1"));
    // Set after the change of side, which empties the range edits.
    f->EdtTitoloI->SetText(L("9"));
    f->EdtTitoloF->SetText(L("9"));
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    const QString others = printed();
    EXPECT_TRUE(others.contains(L("Entrate per conto di terzi")));
    EXPECT_TRUE(others.contains(L("c/terzi")));
    // 0090 is the CODRIS of chapter 950; its absence shows that the detail band was left out.
    EXPECT_FALSE(others.contains(L("0090")));
    // The first amount after the label must end in 400,00, the 40000 cents of chapter 950.
    EXPECT_TRUE(others.contains(QRegularExpression(L("TOTALI TITOLO :\\s+\\S*400,00"))));
    f->RGApp->SetValue(L("S"));
    f->RGTipologia->SetValue(L("2"));

    // a range with nothing in it
    f->EdtTitoloI->SetText(L("7"));
    f->EdtTitoloF->SetText(L("8"));
    boxes.clear();
    // The number of jobs is kept to show that none of the three refusals below adds a print.
    const int before = jobs.size();
    EXPECT_FALSE(f->Stampa());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Dati non trovati"));
    EXPECT_EQ(jobs.size(), before);
    // a refused call prints nothing
    f->EdtTitoloI->SetText(L("9"));
    f->EdtTitoloF->SetText(L("3"));
    boxes.clear();
    EXPECT_FALSE(f->Stampa());
    ASSERT_EQ(boxes.count(), 1);
    // Start 9 after end 3 must bring the reason for the refusal, not the message of an empty
    // result.
    EXPECT_TRUE(lastText().contains(L("maggiore"))) << lastText().toStdString();
    EXPECT_EQ(jobs.size(), before);
    // no year
    f->EdtEsercizio->SetText(QString());
    boxes.clear();
    EXPECT_FALSE(f->Stampa());
    ASSERT_EQ(boxes.count(), 1);
    // The range is still 9 to 3 here, so this message also shows that the year is checked before
    // the refusal of the range can arise.
    EXPECT_TRUE(lastText().contains(L("Campi obbligatori"))) << lastText().toStdString();
    EXPECT_EQ(jobs.size(), before);
}

TEST_F(StampaCodMeccanTest, ASecondPrintAndAnotherSessionAddNothingAndClosingLeavesNoRowOfTheSession)
{
    const qint64 mine = body->sessionCode();
    // A second session of the same user: its rows can be told from the first one's only by the
    // session code.
    const qint64 other = body->openSession(L("ADMIN"), L("ALTRO"));
    ASSERT_EQ(printFor(other, "S").result, 1);
    const qint64 others = rows(other);
    // Without rows in the other session, the later checks that they survive would prove nothing.
    ASSERT_GT(others, 0);
    {
        auto f = form();
        f->RGApp->SetValue(L("S"));
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        const QString first = printed();
        const qint64 mineAfterFirst = rows(mine);
        ASSERT_TRUE(f->Stampa());
        const QString second = printed();
        // An equal count means that the second print replaced the rows of the first one.
        EXPECT_EQ(rows(mine), mineAfterFirst);
        // the same totals, the other session's rows not among them
        static const QRegularExpression total(L("TOTALE SPESA :[^\\n]*"));
        EXPECT_EQ(total.match(first).captured(0), total.match(second).captured(0));
        // The initial appropriations give 80000 + 20000 + 60000 = 160000, that is 1.600,00. Rows
        // counted twice, or the other session's rows added in, would show 3.200,00.
        EXPECT_TRUE(first.contains(L("1.600,00"))) << first.toStdString();
        EXPECT_FALSE(first.contains(L("3.200,00")));
        // the other session prints again while this form is open: its rows stay its own
        ASSERT_EQ(printFor(other, "S").result, 1);
        ASSERT_TRUE(f->Stampa());
        EXPECT_EQ(total.match(printed()).captured(0), total.match(first).captured(0));
        // Closing through reject() is the step that deletes the session's rows, checked just
        // below.
        f->reject();
    }
    EXPECT_EQ(rows(mine), 0);
    EXPECT_EQ(rows(other), others);

    // closing without a print removes what an earlier print of the session left
    ASSERT_EQ(printFor(mine, "E").result, 1);
    ASSERT_GT(rows(mine), 0);
    {
        auto f = form();
        f->reject();
    }
    EXPECT_EQ(rows(mine), 0);
    EXPECT_EQ(rows(other), others);
}

TEST_F(StampaCodMeccanTest, TheStandardLayoutPrintsEvenForAUserWhoMayChangeLayouts)
{
    // An ASSERT inside the helper returns only from the helper; this wrapper stops the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(grantLayoutEditing());
    QTemporaryDir folder;
    const print::LanguageMenu italian = print::LanguageMenu::forLanguage(QLatin1Char('0'));
    // The result ends with a slash, since the file name is appended to it directly.
    const QString pers = L("/") + print::GetCartellaReportPers(*options, &italian, false, true);
    for (const QString& sub : {L("/Report"), pers})
        ASSERT_TRUE(QDir().mkpath(folder.path() + sub));
    const QString standard = CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/RptCodMeccE.rtm");
    // One layout is enough: the form opens on revenue in the summary kind, which prints
    // RptCodMeccE.rtm.
    ASSERT_TRUE(QFile::copy(standard, folder.path() + L("/Report/RptCodMeccE.rtm")));
    QFile original(standard), custom(folder.path() + pers + L("RptCodMeccE.rtm"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && custom.open(QIODevice::WriteOnly));
    // The custom copy differs from the standard one in its heading, so the printed text tells
    // which of the two was used.
    custom.write(QString::fromUtf8(original.readAll()).replace(L("text=\"SALDI DI COMPETENZA"), L("text=\"SALDI PERSONALI")).toUtf8());
    custom.close();
    print::setProgramFolder(folder.path());

    auto f = form();
    EXPECT_FALSE(f->TBModReport->isVisibleTo(f.get()));
    EXPECT_FALSE(f->ToolBar1->isVisibleTo(f.get()));
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    const QString text = printed();
    EXPECT_TRUE(text.contains(L("SALDI DI COMPETENZA PER CODICE DI BILANCIO")));
    EXPECT_FALSE(text.contains(L("SALDI PERSONALI")));
}

TEST_F(StampaCodMeccanTest, AnEmptyUnitRegisterOpensNoForm)
{
    exec(L("DELETE FROM CFANAGRAFICAUEB"));
    // Built by hand because form() records a failure when Apri() does not succeed, and here it
    // must not.
    TFormStampaCodMeccan f;
    f.Setup(L(" Stampa Saldi per Codice"), L("ADMIN"));
    boxes.clear();
    EXPECT_FALSE(f.Apri());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Dati non trovati"));
    EXPECT_EQ(boxes.last().caption, L("Stampa Codice Meccanografico"));
}

} // namespace
