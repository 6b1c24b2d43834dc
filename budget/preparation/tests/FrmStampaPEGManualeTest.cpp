// The plan preparation worksheets: every kind of print by centre and by manager printed to PDF in one
// language and in two (no language separator on the page), the orders of the rows, the side subtotals
// and the centre's summary, the UEB caption by option, the cover page and the device it follows, the
// ranges sent to the server, "Dati non trovati", no form without data, and the views gone at closing.

#include "budget/preparation/FrmStampaPEGManuale.h"
#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/StoredCall.h"
#include "platform/report/ReportPreview.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using namespace corvan;
using namespace corvan::budget;

namespace {

// Decodes UTF-8 explicitly because the literals hold a double dagger and umlauts, which have to
// reach the database and the comparisons unchanged.
QString L(const char* s) { return QString::fromUtf8(s); }
// The year is also written out as 2031 in the expected headings, the recorded server calls and one
// DELETE, so changing it here means changing those too.
constexpr int kYear = 2031;

// Closes each preview as it opens and counts it.
class PreviewCounter : public report::PreviewPlugin {
public:
    void beforePreview(report::ReportPreview& w) override
    {
        ++shown;
        // The zero timer puts reject() off until the event loop runs, after this hook has
        // returned. With the preview as context object, the call is dropped if the window is
        // destroyed first, so the captured reference is not used after its end.
        QTimer::singleShot(0, &w, [&w] { w.reject(); });
    }
    int shown = 0;
};

using PrintFixture = corvan::budget::testing::BudgetPrintTest;

class StampaPEGManualeTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        // The form proposes the year after the one stored here: 2030 gives the 2031 that the reset
        // test expects in EdtEsercizio.
        option("ANNOAPPBIL", QString::number(kYear - 1));
        option("CODSTPDLGS118", L("N"));
        // The name holds two versions around the double dagger. The prints must show one of them
        // without the sign, which gives the checks for U+2021 something to catch.
        exec(L("INSERT INTO CFPROGRAMMI (IDPROGRAMMA, ESER, NUMPGM, NOMPGM) VALUES (901, ?, 7, 'Programma sette‡Programm sieben')"), {kYear});
        // centre 1 (manager 0001), centre 2 (0002 and 0001), centre 3 (0003) with expenditure only;
        // 8001 is last year's 9001
        const struct {
            int id, year;
            const char* app;
            // This is the number of the centre, not its key. The loop turns it, together with
            // resp, into a CODCDR through centre().
            int cap, art, centre;
            const char *resp, *cdc;
            // Amounts are in hundredths: 150000 prints as 1.500,00.
            qint64 proposta, stanzini;
        } chapters[] = {
            {9001, kYear, "S", 1234, 0, 3, "0003", "0003", 150000, 120000},
            {9002, kYear, "S", 5678, 2, 3, "0003", "0001", 30000, 33300},
            {9003, kYear, "E", 777, 0, 2, "0002", "0002", 500000, 480000},
            {9004, kYear, "S", 4321, 0, 2, "0001", "0002", 20000, 20000},
            {9005, kYear, "E", 888, 0, 1, "0001", nullptr, 70000, 60000},
            {8001, kYear - 1, "S", 1234, 0, 3, "0003", "0003", 0, 110000},
        };
        for (const auto& c : chapters) {
            // The side decides which classification columns are filled. Revenue gets title 2,
            // category and resource; expenditure gets title 1, function, service and intervention.
            // The columns of the other side stay NULL.
            const bool revenue = QLatin1String(c.app) == QLatin1String("E");
            exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, CODTIT, CODCAT, CODFNZ, CODSER, CODINT, CODRIS, "
                   "CODCDC, IDPROGRAMMA, PROPOSTA, STANZINI, VARAUM, VARDIM, FLUNATANTUM) "
                   "VALUES (?, ?, ?, ?, ?, '0101', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 'N')"),
                 {c.id, c.year, L(c.app), c.cap, c.art, centre(c.centre, c.resp), revenue ? L("2") : L("1"), revenue ? QVariant(L("01")) : QVariant(),
                  revenue ? QVariant() : QVariant(L("01")), revenue ? QVariant() : QVariant(L("01")), revenue ? QVariant() : QVariant(L("03")),
                  revenue ? QVariant(L("0010")) : QVariant(), c.cdc ? QVariant(L(c.cdc)) : QVariant(), c.id == 9002 ? QVariant(901) : QVariant(),
                  c.proposta, c.stanzini});
        }
        // Closed after the options have changed, as after the other option() calls of this class,
        // so that the next reader opens the data set on the new values.
        optionsQuery->close();
    }
    void TearDown() override
    {
        // The plugin registration outlives the test that made it. Clearing it here also covers a
        // test left early by a failed ASSERT.
        report::registerPreviewPlugin(nullptr);
        PrintFixture::TearDown();
    }
    // Finds the key by number and manager together, because centre 2 exists once under 0001 and
    // once under 0002 and its number alone would match two rows.
    QVariant centre(int number, const char* resp)
    {
        return value(L("SELECT CODCDR FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = ? AND CODRESP = ?"), {number, L(resp)});
    }
    // Has to run before form() for the form to start with two languages. Nothing here turns it
    // back, so the tests that loop over languages do their one-language cases first.
    void bilingual()
    {
        option("ORDCOLLANG", L("01------"));
        optionsQuery->close();
    }
    // The text of the last print job, kept as a PDF when asked.
    QString printed(const QString& name = L("job"))
    {
        if (jobs.isEmpty())
            return {};
        // The variable names a folder that must already exist, since the copy does not create it.
        // Without the variable nothing is kept.
        const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        if (!keep.isEmpty()) {
            // QFile::copy refuses to overwrite, so the file of an earlier run under the same name
            // is removed first.
            QFile::remove(keep + L("/StampaPEGManuale-") + name + L(".pdf"));
            QFile::copy(jobs.last(), keep + L("/StampaPEGManuale-") + name + L(".pdf"));
        }
        return text(jobs.size() - 1);
    }
    // Prepares the form but leaves Apri() to the caller, because some tests expect it to fail. A
    // null language leaves the print language as the form chose it.
    std::unique_ptr<TFormStampaPEGManuale> form(QChar language = QChar())
    {
        auto f = std::make_unique<TFormStampaPEGManuale>();
        f->Setup(L("Predisposizione P.E.G."), L("ADMIN"));
        if (!language.isNull())
            f->SetPrintLanguage(language);
        return f;
    }
    // The text of a print by centre of one kind over a range of centres; empty when nothing printed.
    QString printCentres(int kind, const char* from, const char* to, const QString& name = L("job"))
    {
        // Each call starts without old jobs and with a new form, so neither an earlier print nor
        // earlier choices can pass for the result of this one.
        jobs.clear();
        auto f = form();
        if (!f->Apri())
            return {};
        f->RGTipoStampa->SetItemIndex(kind);
        f->EdtCodCdRInizio->SetText(L(from));
        f->EdtCodCdRFine->SetText(L(to));
        return f->Stampa() ? printed(name) : QString();
    }
    // The amounts printed on the first line that holds `caption`, in order.
    static QStringList amountsAfter(const QString& text, const QString& caption)
    {
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.contains(caption)) {
                QStringList out;
                static const QRegularExpression amount(L("-?[0-9][0-9.]*,[0-9]{2}"));
                for (auto it = amount.globalMatch(line.mid(line.indexOf(caption))); it.hasNext();)
                    out << it.next().captured();
                return out;
            }
        return {};
    }
};

// Goes through the six pairs of search and kind twice, first with one language and then with two.
// The template name, its folder and the text of the PDF are checked for each, so a kind that picks
// the wrong layout shows up even when it prints.
TEST_F(StampaPEGManualeTest, EveryKindPrintsByCentreAndByManagerInOneLanguageOrTwo)
{
    const struct {
        int search, kind;
        // Title and heading are the Italian ones and are compared only in the first pass. The
        // German pass looks for its own heading instead.
        const char *templateFile, *title, *heading;
    } cases[] = {
        {0, 0, "RptPEGCDRM.rtm", "Predisposizione P.E.G. per C. di R.", "ESERCIZIO 2031"},
        {0, 1, "RptPEGCDRM_P.rtm", "Predisposizione P.E.G. per C. di R.", "Stato attuazione Programmi - ESERCIZIO 2031"},
        {0, 2, "RptPEGCDRM_C.rtm", "Predisposizione P.E.G. per C. di R.", "Stampa per Centri di Costo - ESERCIZIO 2031"},
        {1, 0, "RptPEGRespM.rtm", "Predisposizione P.E.G. per Resp.", "ESERCIZIO 2031"},
        {1, 1, "RptPEGRespM_P.rtm", "Predisposizione P.E.G. per Resp.", "Stato attuazione Programmi - ESERCIZIO 2031"},
        {1, 2, "RptPEGRespM_C.rtm", "Predisposizione P.E.G. per Resp.", "Stampa per Centri di Costo - ESERCIZIO 2031"},
    };
    for (bool twoLanguages : {false, true}) {
        if (twoLanguages)
            bilingual();
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(k.templateFile) + (twoLanguages ? " bilingual" : ""));
            jobs.clear();
            auto f = form(twoLanguages ? QLatin1Char('1') : QChar());
            ASSERT_TRUE(f->Apri()) << lastText().toStdString();
            EXPECT_EQ(f->StatusInfo->Panel(0)->text(), L("UTENTE : ADMIN"));
            // The search goes before the kind because changing it puts the kind back to 0. In the
            // opposite order the case {1, 2} would print kind 0.
            f->RGRicerca->SetItemIndex(k.search);
            f->RGTipoStampa->SetItemIndex(k.kind);
            EXPECT_EQ(f->TemplateName(), L(k.templateFile));
            ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
            ASSERT_EQ(jobs.size(), 1);
            // Both languages use the same file name and only the folder differs: Report__1 for
            // language 1, Report for the other.
            EXPECT_TRUE(f->TemplatePathUsed().endsWith((twoLanguages ? L("Report__1/") : L("Report/")) + L(k.templateFile)))
                << f->TemplatePathUsed().toStdString();
            const QString text = printed(QFileInfo(L(k.templateFile)).baseName() + (twoLanguages ? L("-de") : QString()));
            EXPECT_FALSE(text.contains(QChar(0x2021))) << "a language separator on the page";
            // The five chapters of 2031. The row of 2030 repeats number 1234 and so adds no number
            // of its own.
            for (const char* chapter : {"1234", "5678", "777", "4321", "888"})
                EXPECT_TRUE(text.contains(L(chapter))) << chapter;
            // the values in the session's language, one version of each
            EXPECT_TRUE(text.contains(L("Servizi scolastici")));
            // Holds in the German pass too: the captions follow the language of the print, while
            // descriptions from the database follow the session, which stays Italian.
            EXPECT_FALSE(text.contains(L("Schuldienste")));
            if (twoLanguages) {
                EXPECT_TRUE(text.contains(L("HAUSHALTSJAHR 2031"))) << text.toStdString();
                EXPECT_FALSE(text.contains(L("ESERCIZIO")));
            } else {
                EXPECT_TRUE(text.contains(L(k.title))) << text.toStdString();
                EXPECT_TRUE(text.contains(L(k.heading)));
                EXPECT_TRUE(text.contains(L("NOTE PER LA COMPILAZIONE:")));
            }
            // the kind's own columns: the programme, the cost centre, the amounts proposed
            if (k.kind == 1) {
                // Shows both rules on one line: in the German print the caption becomes
                // "Programm", but the programme keeps its Italian name. Number 7 comes from row
                // 901, which only chapter 5678 refers to.
                EXPECT_TRUE(text.contains(twoLanguages ? L("Programm 7 Programma sette") : L("Programma 7 Programma sette")));
            } else if (k.kind == 2) {
                EXPECT_TRUE(text.contains(L("Mensa scolastica")));
            } else {
                EXPECT_TRUE(text.contains(L("1.500,00"))) << "the proposal of 1234";
            }
            EXPECT_TRUE(firstPageInked(0));
        }
    }
}

// Checks the field list and then the printed page, so a right list that the print does not apply
// fails as well. Search 1 puts the manager before the centre, order 1 replaces codes with
// descriptions, and kind 2 adds CODCDC after the side.
TEST_F(StampaPEGManualeTest, TheOrderOfTheRowsBySearchOrderAndKind)
{
    const struct {
        int search, order, kind;
        const char* fields;
        // By number, centre 2 (Servizio finanziario) precedes centre 3 (Servizi scolastici). By
        // description they change places, because the blank after "Servizi" sorts before the "o"
        // of "Servizio". "DOTT. " precedes "DOTT.SSA" for the same reason.
        const char* centres; // the centres' descriptions in the order printed
    } cases[] = {
        {0, 0, 0, "ESER,NUMCDR,CODRESP,APP,CAP,ART,UEB", "Segreteria|Servizio finanziario|Servizi scolastici"},
        {0, 1, 0, "ESER,DESCdR,DESRESP,APP,CAP,ART,UEB", "Segreteria|Servizi scolastici|Servizio finanziario"},
        {0, 0, 2, "ESER,NUMCDR,CODRESP,APP,CODCDC,CAP,ART,UEB", "Segreteria|Servizio finanziario|Servizi scolastici"},
        {1, 0, 0, "ESER,CODRESP,NUMCDR,APP,CAP,ART,UEB", "DOTT. MARIO ROSSI|RAG. LAURA BIANCHI|DOTT.SSA ANNA VERDI"},
        {1, 1, 0, "ESER,DESRESP,DESCdR,APP,CAP,ART,UEB", "DOTT. MARIO ROSSI|DOTT.SSA ANNA VERDI|RAG. LAURA BIANCHI"},
        {1, 1, 2, "ESER,DESRESP,DESCdR,APP,CODCDC,CAP,ART,UEB", "DOTT. MARIO ROSSI|DOTT.SSA ANNA VERDI|RAG. LAURA BIANCHI"},
        {1, 0, 1, "ESER,CODRESP,NUMCDR,APP,CAP,ART,UEB", "DOTT. MARIO ROSSI|RAG. LAURA BIANCHI|DOTT.SSA ANNA VERDI"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.fields);
        jobs.clear();
        auto f = form();
        ASSERT_TRUE(f->Apri());
        // The search has to be set first here too, since changing it resets both the kind and the
        // order set below.
        f->RGRicerca->SetItemIndex(k.search);
        f->RGTipoStampa->SetItemIndex(k.kind);
        f->CBOrdinamento->setCurrentIndex(k.order);
        EXPECT_EQ(f->OrderFields(), L(k.fields));
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        const QString text = printed();
        // Starts below any valid position, so a first name that is missing (indexOf gives -1)
        // fails the comparison, as does a name found before its predecessor. Only the first
        // occurrence of each name counts.
        qsizetype at = -1;
        for (const QString& c : L(k.centres).split(QLatin1Char('|'))) {
            const qsizetype next = text.indexOf(c);
            EXPECT_GT(next, at) << c.toStdString() << "\n" << text.toStdString();
            at = next;
        }
    }
}

TEST_F(StampaPEGManualeTest, SideSubtotalsAddUpToTheSummaryOfEachCentre)
{
    // Kind 0 has the columns of the proposal as well, so it gets the further checks at the end of
    // the loop.
    for (int kind : {1, 0}) {
        // centre 3 only: expenditure chapters, 1234 with last year's appropriation
        const QString text = printCentres(kind, "3", "3", L("riepilogo%1").arg(kind));
        ASSERT_FALSE(text.isEmpty()) << lastText().toStdString();
        const QStringList subtotal = amountsAfter(text, L("TOTALI TIPO SPESE"));
        ASSERT_FALSE(subtotal.isEmpty()) << text.toStdString();
        // the appropriation of 1234 and 5678, and last year's of 1234
        EXPECT_EQ(subtotal.value(0), L("1.533,00"));
        // The 110000 of row 8001, chapter 1234 in 2030. Chapter 5678 has no row in that year and
        // adds nothing.
        EXPECT_TRUE(subtotal.contains(L("1.100,00")));
        // With one side and one centre, the summary must repeat the subtotal in every column. The
        // two captions cannot be confused, as "TOTALI TIPO SPESE" does not contain "TOTALI SPESE".
        EXPECT_EQ(amountsAfter(text, L("TOTALI SPESE")), subtotal);
        const QStringList revenue = amountsAfter(text, L("TOTALI ENTRATE"));
        // A side without chapters still gets its row in the summary, with as many columns as the
        // other side and zeros in them rather than blanks.
        ASSERT_EQ(revenue.size(), subtotal.size());
        for (const QString& a : revenue)
            EXPECT_EQ(a, L("0,00"));
        if (kind == 0) {
            // proposed over allocated, and the difference (30,00 and -33,00) below them, in the
            // subtotal and in the summary
            EXPECT_TRUE(subtotal.contains(L("1.800,00")));
            // 1.800,00 proposed less 1.533,00 allocated leaves 267,00. By chapter that is 1.500,00
            // - 1.200,00 = 300,00 and 300,00 - 333,00 = -33,00. The count of two stands for the
            // subtotal and the summary.
            EXPECT_EQ(text.count(QRegularExpression(L("D\\.\\s+\\S*267,00"))), 2) << text.toStdString();
        }
    }
    // centre 2 has both sides under two managers: one summary for the centre, each side on its row
    const QString text = printCentres(1, "2", "2");
    // A summary for each manager would give two here: revenue 777 is under 0002 and expenditure
    // 4321 under 0001.
    EXPECT_EQ(text.count(L("QUADRO RIEPILOGATIVO")), 1);
    // value(0) gives an empty string when the caption or its amounts are missing, so the
    // comparison fails instead of reading past the end of the list.
    EXPECT_EQ(amountsAfter(text, L("TOTALI TIPO ENTRATE")).value(0), L("4.800,00"));
    EXPECT_EQ(amountsAfter(text, L("TOTALI TIPO SPESE")).value(0), L("200,00"));
    EXPECT_EQ(amountsAfter(text, L("TOTALI ENTRATE")).value(0), L("4.800,00"));
    EXPECT_EQ(amountsAfter(text, L("TOTALI SPESE")).value(0), L("200,00"));
}

TEST_F(StampaPEGManualeTest, TheUnitCaptionFollowsTheHarmonisedOption)
{
    const struct {
        const char* option;
        // The blank after "UEB" matters: without it the first caption would also be found inside
        // "UEB118".
        const char* caption;
    } cases[] = {{"N", "UEB "}, {"S", "UEB118"}};
    for (const auto& k : cases) {
        option("CODSTPDLGS118", L(k.option));
        optionsQuery->close();
        jobs.clear();
        auto f = form();
        ASSERT_TRUE(f->Apri());
        EXPECT_EQ(f->Codstpdlgs118(), L(k.option));
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        const QString text = printed();
        EXPECT_TRUE(text.contains(L(k.caption))) << k.option;
        if (QLatin1String(k.option) == QLatin1String("N")) {
            EXPECT_FALSE(text.contains(L("UEB118")));
        }
    }
}

// Chapter 1234 comes before 5678 in the order of the rows and so heads the expenditure of centre
// 3. Its title alone decides for the whole side: 5678 keeps title 1, yet its service and
// intervention disappear as well.
TEST_F(StampaPEGManualeTest, AServiceOnBehalfOfOthersHeadingItsSideHidesServiceAndInterventionOfTheSide)
{
    // 1234 heads the expenditure of centre 3; 4321 is centre 2's, with the same classification as 5678
    for (bool thirdParties : {false, true}) {
        // The pass with title 1 runs first and shows that both descriptions do print, so their
        // absence under title 4 means something.
        exec(L("UPDATE CFCAPITOLIPEG SET CODTIT = ? WHERE IDCAPITOLO = 9001"), {thirdParties ? L("4") : L("1")});
        for (int kind : {0, 1}) {
            SCOPED_TRACE(QStringLiteral("%1 kind %2").arg(thirdParties).arg(kind).toStdString());
            const QString centre3 = printCentres(kind, "3", "3");
            ASSERT_FALSE(centre3.isEmpty()) << lastText().toStdString();
            EXPECT_EQ(centre3.contains(L("Organi istituzionali")), !thirdParties) << centre3.toStdString();
            EXPECT_EQ(centre3.contains(L("Prestazioni di servizi")), !thirdParties);
            const QString centre2 = printCentres(kind, "2", "2");
            // Centre 2 is the control: its chapter keeps title 1, so the change made to centre 3
            // must not affect it.
            EXPECT_TRUE(centre2.contains(L("Organi istituzionali")));
            EXPECT_TRUE(centre2.contains(L("Prestazioni di servizi")));
        }
    }
}

TEST_F(StampaPEGManualeTest, TheServerGetsTheFullRangeOfTheOtherSearch)
{
    // Installed before the first print, so that it records the calls of all four. The results of
    // Stampa() are not looked at, only the arguments.
    corvan::budget::testing::CallSpy spy({{"PKCONTSTAMPA", "fnVWPRNPredPEG"}});
    auto f = form();
    ASSERT_TRUE(f->Apri());
    f->Stampa();
    f->RGRicerca->SetItemIndex(1);
    // Set after the switch of search, which would have put the full range back. The later calls
    // still carry 0002, so changing the kind leaves the range alone.
    f->EdtCodRespInizio->SetText(L("0002"));
    f->Stampa();
    f->RGTipoStampa->SetItemIndex(2);
    f->Stampa();
    f->RGTipoStampa->SetItemIndex(1);
    f->Stampa();
    const QString ses = body->sessionText();
    // The fields are year, kind, centres from and to, managers from and to, and session. The range
    // of the search not in use goes out in full, 1 to 4 or 0001 to 0004. The kind is numbered
    // differently for the server: index 2 of the form is sent as 1, and index 1 as 2.
    EXPECT_EQ(spy.calls, (QStringList{L("fnVWPRNPredPEG: 2031;0;1;4;0001;0004;") + ses + L(";"),
                                      L("fnVWPRNPredPEG: 2031;0;1;4;0002;0004;") + ses + L(";"),
                                      L("fnVWPRNPredPEG: 2031;1;1;4;0002;0004;") + ses + L(";"),
                                      L("fnVWPRNPredPEG: 2031;2;1;4;0002;0004;") + ses + L(";")}));
}

TEST_F(StampaPEGManualeTest, SwitchingTheSearchResetsEveryChoice)
{
    auto f = form();
    ASSERT_TRUE(f->Apri());
    EXPECT_TRUE(f->EdtCodCdRInizio->isEnabled());
    EXPECT_FALSE(f->EdtCodRespInizio->isEnabled());
    EXPECT_FALSE(f->LblRespInizio->isEnabled());
    // Order, kind, centre and year are all moved away from their defaults first; otherwise the
    // checks after the switch would pass without any reset.
    f->CBOrdinamento->setCurrentIndex(1);
    f->RGTipoStampa->SetItemIndex(2);
    f->EdtCodCdRInizio->SetText(L("2"));
    f->EdtEsercizio->SetText(QString::number(kYear + 4));
    EXPECT_EQ(f->OrderCaption(), L("Ordinato per descr. C. di R./Resp"));
    f->RGRicerca->SetItemIndex(1);
    EXPECT_FALSE(f->EdtCodCdRInizio->isEnabled());
    EXPECT_FALSE(f->LblCdRFine->isEnabled());
    EXPECT_TRUE(f->EdtCodRespFine->isEnabled());
    EXPECT_EQ(f->CBOrdinamento->currentIndex(), 0);
    EXPECT_EQ(f->RGTipoStampa->ItemIndex(), 0);
    EXPECT_EQ(f->OrderFields(), L("ESER,CODRESP,NUMCDR,APP,CAP,ART,UEB"));
    EXPECT_EQ(f->OrderCaption(), L("Ordinato per cod. C. di R./Resp."));
    EXPECT_EQ(f->EdtEsercizio->GetText(), QString::number(kYear));
    EXPECT_EQ(f->EdtCodCdRInizio->GetText().trimmed(), L("1"));
    EXPECT_EQ(f->EdtCodRespFine->GetText().trimmed(), L("0004"));
    // each end shows its description, and a code not in its list is refused
    EXPECT_EQ(f->LblDesCdRInizio->text(), L("Segreteria e affari generali"));
    EXPECT_TRUE(f->LblDesRespFine->text().startsWith(L("GEOM. PAOLO NERI"))) << f->LblDesRespFine->text().toStdString();
    // The managers' codes end at 0004, so 0009 has the right form but names nobody. The print is
    // refused before anything is asked of the printer.
    f->EdtCodRespInizio->SetText(L("0009"));
    boxes.clear();
    EXPECT_FALSE(f->Stampa());
    EXPECT_TRUE(lastText().contains(L("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
    // "Abbandona" too
    f->CBOrdinamento->setCurrentIndex(1);
    // Restores the order but keeps the search by manager, unlike a new form, which starts by
    // centre.
    f->Abbandona();
    EXPECT_EQ(f->CBOrdinamento->currentIndex(), 0);
    EXPECT_EQ(f->RGRicerca->ItemIndex(), 1);
}

// Covers the three states that decide the device: nothing printed yet, last a preview, last a
// print. The first two send the cover to the preview and the third to the printer.
TEST_F(StampaPEGManualeTest, TheCoverTellsTheSearchInThePrintsLanguageAndFollowsTheLastDevice)
{
    auto previews = std::make_shared<PreviewCounter>();
    report::registerPreviewPlugin(previews);
    const struct {
        int search;
        QChar language;
        const char *title, *search_, *from, *to;
    } cases[] = {
        {0, QLatin1Char('0'), "Stampa P.E.G. per C. di R.", "C. di R.", "1", "4"},
        {1, QLatin1Char('0'), "Stampa P.E.G. per Resp.", "Resp.", "0001", "0004"},
        {0, QLatin1Char('1'), "Druck betreffend den Haushaltsvollzugsplan für die Verantwortungsstelle", "VERANTWORTUNGSSTELLE", "1", "4"},
        {1, QLatin1Char('1'), "Druck betreffend den Haushaltsvollzugsplan für den Verantwortlichen", "Verantwortlichen", "0001", "0004"},
    };
    for (const auto& k : cases) {
        if (k.language == QLatin1Char('1'))
            bilingual();
        SCOPED_TRACE(k.title);
        jobs.clear();
        // One counter serves all the cases, so it goes back to zero for each. The three previews
        // expected are the cover, the worksheet and the cover again.
        previews->shown = 0;
        auto f = form(k.language);
        ASSERT_TRUE(f->Apri());
        f->RGRicerca->SetItemIndex(k.search);
        // before any print, and after a preview, the cover is previewed
        ASSERT_TRUE(f->StampaCopertina()) << lastText().toStdString();
        ASSERT_TRUE(f->Anteprima()) << lastText().toStdString();
        ASSERT_TRUE(f->StampaCopertina());
        EXPECT_EQ(previews->shown, 3);
        EXPECT_TRUE(jobs.isEmpty());
        // after a print it goes to the printer
        ASSERT_TRUE(f->Stampa());
        ASSERT_TRUE(f->StampaCopertina());
        ASSERT_EQ(jobs.size(), 2);
        const QString cover = printed(L("copertina"));
        // simplified() joins the lines of a title that wraps on the page, which would otherwise
        // not match.
        EXPECT_TRUE(cover.simplified().contains(L(k.title))) << cover.toStdString();
        EXPECT_TRUE(cover.contains(L(k.search_)));
        // The dot does not match a line break, so both ends of the range must be on the same line.
        // The word boundaries keep "1" from being found inside 2031.
        EXPECT_TRUE(cover.contains(QRegularExpression(L("\\b%1\\b.*\\b%2\\b").arg(L(k.from), L(k.to)))));
        EXPECT_TRUE(cover.contains(QString::number(kYear)));
        // Expected in Italian in the German cases too: this caption does not follow the language
        // of the print.
        EXPECT_TRUE(cover.contains(L("Ordinato per cod. C. di R./Resp.")));
        EXPECT_FALSE(cover.contains(QChar(0x2021)));
    }
}

TEST_F(StampaPEGManualeTest, NothingToPrintAndMissingChoicesAreTold)
{
    auto f = form();
    ASSERT_TRUE(f->Apri());
    // a manager without chapters in the centres' range
    f->RGRicerca->SetItemIndex(1);
    f->EdtCodRespInizio->SetText(L("0002"));
    f->EdtCodRespFine->SetText(L("0002"));
    // Chapter 777 is the only one of manager 0002 in 2031. Moving it to 2038 empties the range but
    // leaves other chapters in the year, so the form itself stays valid.
    exec(L("UPDATE CFCAPITOLIPEG SET ESER = ? WHERE IDCAPITOLO = 9003"), {kYear + 7});
    boxes.clear();
    EXPECT_FALSE(f->Stampa());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Dati non trovati"));
    EXPECT_TRUE(jobs.isEmpty());

    for (const char* edit : {"EdtEsercizio", "EdtCodRespInizio", "EdtCodRespFine"}) {
        // Puts back the field emptied in the previous round, so that each refusal has one cause.
        // The search stays by manager, which keeps the two manager fields enabled and their
        // content required.
        f->Abbandona();
        f->findChild<controls::TCVEdit*>(L(edit))->SetText(QString());
        boxes.clear();
        EXPECT_FALSE(f->Stampa()) << edit;
        ASSERT_GE(boxes.count(), 1) << edit;
        EXPECT_TRUE(boxes.last().text.contains(L("Campi obbligatori non inseriti o errati"))) << edit << " " << lastText().toStdString();
    }
    // a disabled range does not count
    f->Abbandona();
    f->EdtCodCdRInizio->SetText(QString());
    EXPECT_TRUE(f->Stampa()) << lastText().toStdString();
}

TEST_F(StampaPEGManualeTest, NoCentresManagersOrChaptersNoForm)
{
    // The first statement leaves the chapter of 2030 in place, so the test also shows that last
    // year's rows alone do not open the form.
    const char* const emptied[] = {"DELETE FROM CFCAPITOLIPEG WHERE ESER = 2031", "DELETE FROM CFRESPONSABILI"};
    for (const char* sql : emptied) {
        if (QLatin1String(sql).contains(QLatin1String("CFRESPONSABILI"))) {
            // Chapters hold the key of a centre and centres the code of a manager, so the
            // referring rows are deleted before the managers.
            exec(L("DELETE FROM CFCAPITOLIPEG"));
            exec(L("DELETE FROM CFCENTRIRESPONSABILITA"));
            exec(L("DELETE FROM CFCENTRIDICOSTORICAVO"));
        }
        exec(L(sql));
        auto f = form();
        boxes.clear();
        EXPECT_FALSE(f->Apri(L("Menu"))) << sql;
        ASSERT_EQ(boxes.count(), 1) << sql;
        EXPECT_EQ(boxes.last().text, L("Dati non trovati"));
        EXPECT_EQ(boxes.last().caption, L("Menu")) << "titled with the owner's caption";
        EXPECT_EQ(boxes.last().buttons, BtnOk | BtnDettagli);
    }
}

TEST_F(StampaPEGManualeTest, ClosingDropsTheSessionsViews)
{
    auto f = form();
    ASSERT_TRUE(f->Apri());
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    const QString other = QString::number(body->openSession(L("ADMIN"), L("ALTRO")));
    // Year, kind 0, four empty limits and the session, then a placeholder for the value the
    // function gives back.
    QStringList theirs{QString::number(kYear), L("0"), QString(), QString(), QString(), QString(), other, L("?")};
    ASSERT_TRUE(CallStoredFunction(&proc, L("PKCONTSTAMPA"), L("fnVWPRNPredPEG"), theirs));
    auto views = [this](const QString& ses) {
        return value(L("SELECT COUNT(*) FROM CFOGGETTISESSIONE WHERE CODSESSIONE = ? AND TIPOOGGETTO = 'V'"), {ses.toLongLong()}).toInt();
    };
    ASSERT_EQ(views(body->sessionText()), 2) << "the chapter view and the print view";
    // Closing must remove only what belongs to this session: its two views and its rows in
    // CFPRNPREDPEG. The views of the second session have to survive.
    f->reject();
    EXPECT_EQ(views(body->sessionText()), 0);
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFPRNPREDPEG WHERE CODSES = ?"), {body->sessionText().toLongLong()}).toInt(), 0);
    EXPECT_EQ(views(other), 2);
}

} // namespace
