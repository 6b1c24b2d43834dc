// The certificates and letters of withholdings paid: a page per creditor of the range with its own
// totals, certificates by code and letters by name; the letter signed by whoever signs letters on the
// date of the page, a letter of no type refused with a word; a date moved into another year keeps day
// and month, 29 February becoming the 28th where the year has none.

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FrmLookUp.h"
#include "database/print/FirmeDatabase.h"
#include "database/treasury/TreasuryDatabase.h"
#include "database/withholding/WithholdingDatabase.h"
#include "movements/tests/MovementHost.h"
#include "platform/report/Document.h"
#include "platform/report/Export.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include "corvan_paths.h"
#include "testing/ScriptedResponder.h"
#include "withholding/DMSostImposta.h"
#include "withholding/FrmStampaCertVersRit.h"
#include "withholding/FrmStampaLettVersRit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace corvan;
using corvan::withholding::TCertificatePrintForm;
using corvan::withholding::TFormStampaCertVersRit;
using corvan::withholding::TFormStampaLettVersRit;

namespace {

class CertificatePrintsTest : public corvan::movements::testing::MovementHost {
protected:
    static void SetUpTestSuite()
    {
        MovementHost::SetUpTestSuite();
        db::RegisterPrintDatabase();
        db::RegisterTreasuryDatabase();
        db::RegisterWithholdingDatabase();
    }
    void SetUp() override
    {
        MovementHost::SetUp();
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        db::SqlRunner sql(body->connection());
        // the demo body's withholdings give way to the test's own
        sql.exec(S("DELETE FROM CFDETTRIT"));
        first = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB IN ('C', 'E')")).toLongLong();
        second = value(S("SELECT MAX(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB IN ('C', 'E')")).toLongLong();
        // the lower code has the later name: certificates and letters come in different orders
        sql.exec(S("UPDATE CFANAGRCREDDEB SET DENOMINAZIONE = 'ZETA STUDIO' WHERE IDCREDDEB = ?"), {first});
        sql.exec(S("UPDATE CFANAGRCREDDEB SET DENOMINAZIONE = 'ALFA CONSULENZE' WHERE IDCREDDEB = ?"), {second});
        // ZETA: two orders of a fee withheld at 20%; ALFA: one order with the fee and INPS
        const struct {
            qint64 id;
            int number;
            qint64 creditor, amount;
            std::vector<std::pair<int, qint64>> withheld; // type, withholding (the taxable is the amount)
        } orders[] = {{98101, 901, first, 100000, {{1040, 20000}}},
                      {98102, 902, first, 50000, {{1040, 10000}}},
                      {98103, 903, second, 40000, {{1040, 8000}, {9001, 3560}}}};
        for (const auto& o : orders) {
            movement(S("CFMANDATI"), S("IDMAND"), o.id,
                     {{S("NUMMAND"), o.number}, {S("DTAMAND"), S("2026-03-10")}, {S("IMPINI"), o.amount}, {S("IDCAPITOLO"), chapterS.toLongLong()}});
            insert(S("CFDETTMANDATI"), {{S("IDMAND"), o.id}, {S("NUMDETTMAND"), 1}, {S("IDCREDDEB"), o.creditor}, {S("IMPINI"), o.amount}});
            for (const auto& [type, rit] : o.withheld)
                insert(S("CFDETTRIT"), {{S("IDMAND"), o.id}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), type}, {S("IMPORTO"), o.amount},
                                        {S("IMPRIT"), rit}});
        }
        // one official signs the letters until June, another from July
        sql.exec(S("DELETE FROM CFFIRMEATTI"));
        if (!sql.exists(S("SELECT 1 FROM CFDESCRATTI WHERE DESCRATTO = 'LETTERACERT'")))
            insert(S("CFDESCRATTI"), {{S("IDDESCRATTO"), 9901}, {S("DESCRATTO"), S("LETTERACERT")}});
        const QVariant kind = db::SqlRunner(body->connection()).scalar(S("SELECT IDDESCRATTO FROM CFDESCRATTI WHERE DESCRATTO = 'LETTERACERT'"));
        const std::tuple<int, const char*, const char*, const char*> signatures[] = {
            {9911, "Dott. Primo Firmatario", "2020-01-01", "2026-06-30"}, {9912, "Dott.ssa Seconda Firmataria", "2026-07-01", "2030-12-31"}};
        for (const auto& [id, name, from, to] : signatures) {
            insert(S("CFFIRME"), {{S("IDFIRMA"), id}, {S("TITOLO"), S("Il Responsabile\u2021Der Verantwortliche")}, {S("DATAINIZIO"), S(from)},
                                  {S("DATAFINE"), S(to)}, {S("FIRMA"), S(name)}, {S("RUOLO"), 1}});
            insert(S("CFFIRMEATTI"), {{S("IDFIRMEATTI"), id}, {S("IDFIRMA"), id}, {S("IDDESCRATTO"), kind}});
        }
        sodim = std::make_unique<withholding::TDMSostImposta>(&session);
    }
    void TearDown() override
    {
        sodim.reset();
        print::setProgramFolder({});
        MovementHost::TearDown();
    }
    void criteria(TCertificatePrintForm& f)
    {
        f.FormShow();
        f.CBEser->SetLookupValue(S("2026"));
        f.EdtCredI->SetText(QString::number(first));
        f.EdtCredF->SetText(QString::number(second));
    }
    static std::string said(const corvan::testing::ScriptedResponder& r)
    {
        QStringList t;
        for (const MsgRequest& b : r.boxes())
            t << b.text;
        return t.join(S(" | ")).toStdString();
    }
    static QString pageText(const report::Document& d, int page)
    {
        QStringList t;
        for (const report::DrawItem& it : d.pages.at(size_t(page)).items)
            t << d.textOf(d.pages.at(size_t(page)), it);
        return t.join(QLatin1Char(' '));
    }
    static void keep(const report::Document& d, const QString& name)
    {
        const QString folder = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        if (folder.isEmpty())
            return;
        report::exportPdf(d, folder + S("/") + name + S(".pdf"));
        report::exportPng(d, folder + S("/") + name + S(".png"));
    }

    qint64 first = 0, second = 0;
    std::unique_ptr<withholding::TDMSostImposta> sodim;
};

// Each creditor on its own page with only its own rows and totals: the certificate by code, the two
// letters by name.
TEST_F(CertificatePrintsTest, EachCreditorStartsAPageWithItsOwnTotals)
{
    const struct {
        const char* print;
        const char* firstPage;
        const char* secondPage;
    } cases[] = {{"RptCertVersRit", "ZETA STUDIO", "ALFA CONSULENZE"},
                 {"RptLettVersRitNoIva", "ALFA CONSULENZE", "ZETA STUDIO"},
                 {"RptLettVersRit", "ALFA CONSULENZE", "ZETA STUDIO"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.print);
        std::shared_ptr<report::Document> doc;
        corvan::testing::ScriptedResponder boxes;
        if (QLatin1String(c.print) == QLatin1String("RptCertVersRit")) {
            TFormStampaCertVersRit form(sodim.get());
            form.Setup(S("Certificazioni"), S("ADMIN"));
            criteria(form);
            doc = form.Report();
        } else {
            TFormStampaLettVersRit form(sodim.get());
            form.Setup(S("Lettere di Versamento"), S("ADMIN"));
            criteria(form);
            form.RGScelta->SetItemIndex(QLatin1String(c.print) == QLatin1String("RptLettVersRit") ? 1 : 0);
            EXPECT_EQ(form.TemplateName(), S(c.print) + S(".rtm"));
            form.CBSelezionaTutti->setChecked(true);
            doc = form.Report();
        }
        ASSERT_TRUE(doc) << said(boxes);
        keep(*doc, S(c.print));
        ASSERT_EQ(doc->pageCount(), 2);
        const QString one = pageText(*doc, 0), two = pageText(*doc, 1);
        EXPECT_TRUE(one.contains(S(c.firstPage))) << one.toStdString();
        EXPECT_FALSE(one.contains(S(c.secondPage))) << one.toStdString();
        EXPECT_TRUE(two.contains(S(c.secondPage))) << two.toStdString();
        const QString& zeta = QLatin1String(c.firstPage) == QLatin1String("ZETA STUDIO") ? one : two;
        const QString& alfa = &zeta == &one ? two : one;
        // ZETA's withholdings 200 + 100 add up on its page; ALFA's 80 and its INPS are its own
        EXPECT_TRUE(zeta.contains(S("300,00"))) << zeta.toStdString();
        EXPECT_TRUE(zeta.contains(S("901")) && zeta.contains(S("902")) && !zeta.contains(S("903"))) << zeta.toStdString();
        EXPECT_TRUE(alfa.contains(S("80,00")) && alfa.contains(S("35,60")) && alfa.contains(S("903")) && !alfa.contains(S("300,00"))) << alfa.toStdString();
        // ALFA's one detail hands over 284,40 once, though it withholds for two types
        EXPECT_TRUE(alfa.contains(S("284,40")) && !alfa.contains(S("568,80"))) << alfa.toStdString();
    }
}

// The signature is the one valid on the date of the page; a letter without a type says so.
TEST_F(CertificatePrintsTest, TheLetterIsSignedByWhoeverSignsOnTheDateOfThePage)
{
    const struct {
        QDate date;
        const char *signs, *not_;
    } cases[] = {{QDate(2026, 3, 15), "Dott. Primo Firmatario", "Seconda"},
                 {QDate(2026, 6, 30), "Dott. Primo Firmatario", "Seconda"},
                 {QDate(2026, 9, 15), "Dott.ssa Seconda Firmataria", "Primo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        corvan::testing::ScriptedResponder boxes;
        TFormStampaLettVersRit form(sodim.get());
        form.Setup(S("Lettere di Versamento"), S("ADMIN"));
        criteria(form);
        form.EdtData->SetDate(c.date);
        form.CBSelezionaTutti->setChecked(true);
        const std::shared_ptr<report::Document> doc = form.Report();
        ASSERT_TRUE(doc) << said(boxes);
        const QString text = doc->plainText();
        EXPECT_TRUE(text.contains(S(c.signs))) << text.toStdString();
        EXPECT_FALSE(text.contains(S(c.not_))) << text.toStdString();
        EXPECT_TRUE(text.contains(c.date.toString(S("dd/MM/yyyy")))) << "the date of the page";
    }
    corvan::testing::ScriptedResponder boxes;
    TFormStampaLettVersRit form(sodim.get());
    form.Setup(S("Lettere di Versamento"), S("ADMIN"));
    criteria(form);
    EXPECT_FALSE(form.Report());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, S("Selezionare almeno un tipo di ritenuta."));
}

// In a bilingual installation the letter sets the two languages side by side, each text beside its
// twin, and "Tedesco/Italiano" puts the German ones where the Italian ones were.
TEST_F(CertificatePrintsTest, TheBilingualLetterSetsTheLanguagesSideBySide)
{
    session.setMultiLangOrd(S("0S1-----0"));
    db::SqlRunner(body->connection()).exec(S("UPDATE CFOPZIONI SET OPZIONE = '0S1-----' WHERE DESOPZIONE = 'ORDCOLLANG'"));
    TCVOraQuery options(&session, S("SELECT * FROM CFOPZIONI"));
    print::DataSetOptionSource source(&options);
    print::SetPrintOptions(&source);
    const auto left = [](const report::Document& d, const char* text) {
        for (const report::DrawItem& it : d.pages.front().items)
            if (it.text == QLatin1String(text))
                return it.rect.left();
        return -1.0;
    };
    for (const bool germanFirst : {false, true}) {
        SCOPED_TRACE(germanFirst ? "Tedesco/Italiano" : "Italiano/Tedesco");
        corvan::testing::ScriptedResponder boxes;
        TFormStampaLettVersRit form(sodim.get());
        form.Setup(S("Lettere di Versamento"), S("ADMIN"));
        criteria(form);
        form.CBSelezionaTutti->setChecked(true);
        form.SetGermanFirst(germanFirst);
        const std::shared_ptr<report::Document> doc = form.Report();
        ASSERT_TRUE(doc) << said(boxes);
        keep(*doc, germanFirst ? S("RptLettVersRitBilDeu") : S("RptLettVersRitBil"));
        if (const QString folder = qEnvironmentVariable("CORVAN_KEEP_PRINTS"); !folder.isEmpty() && !germanFirst) {
            form.resize(1366, 768);
            form.grab().save(folder + S("/FormStampaLettVersRit.png"));
        }
        EXPECT_EQ(doc->pageCount(), 2);
        for (const auto& [italian, german] : {std::pair{"Spett.le", "An"}, std::pair{"Totali", "Insgesamt"}}) {
            const double it = left(*doc, italian), de = left(*doc, german);
            ASSERT_GE(it, 0) << italian;
            ASSERT_GE(de, 0) << german;
            EXPECT_EQ(it < de, !germanFirst) << italian << " beside " << german;
        }
        EXPECT_TRUE(doc->plainText().contains(S("folgende Einbehalte getätigt wurden :")));
    }
    print::SetPrintOptions(nullptr);
}

// The date of the page follows the year chosen: day and month kept, 29 February into a year
// without one is the 28th; without a date the working date signs.
TEST_F(CertificatePrintsTest, ADateMovedIntoAnotherYearKeepsDayAndMonth)
{
    TFormStampaCertVersRit form(sodim.get());
    form.Setup(S("Certificazioni"), S("ADMIN"));
    form.FormShow();
    form.CBEser->SetLookupValue(S("2024"));
    form.EdtData->SetDate(QDate(2024, 2, 29));
    form.CBEser->SetLookupValue(S("2025"));
    EXPECT_EQ(form.EdtData->Date(), QDate(2025, 2, 28));
    form.CBEser->SetLookupValue(S("2028"));
    EXPECT_EQ(form.EdtData->Date(), QDate(2028, 2, 28)) << "the 28th stays the 28th";
    EXPECT_EQ(form.PrintDate(), QDate(2028, 2, 28));
    form.EdtData->SetDate(QDate());
    EXPECT_EQ(form.PrintDate(), CurrentWorkDate()) << "no date typed: the working date signs";
}

// Both forms propose the year of the working date and the whole range of creditors; each look-up
// link writes the creditor chosen into its own edit, its name beside it; no year, no print.
TEST_F(CertificatePrintsTest, TheCriteriaStartOnTheWorkingYearAndEachLinkChoosesItsOwnCreditor)
{
    const QString workDate = DMMain ? DMMain->WorkDate : QString();
    if (DMMain)
        DMMain->WorkDate = S("10/03/2031");
    const QString year = QString::number(CurrentWorkDate().year());
    TFormStampaCertVersRit certificate(sodim.get());
    TFormStampaLettVersRit letter(sodim.get());
    for (TCertificatePrintForm* form : {static_cast<TCertificatePrintForm*>(&certificate), static_cast<TCertificatePrintForm*>(&letter)}) {
        SCOPED_TRACE(form->objectName().toStdString());
        form->Setup(S("Certificazioni"), S("ADMIN"));
        form->FormShow();
        EXPECT_EQ(form->CBEser->LookupValue(), year);
        EXPECT_EQ(form->EdtCredI->GetText().trimmed() + S("-") + form->EdtCredF->GetText().trimmed(),
                  QString::number(first) + S("-") + QString::number(second));
        const struct {
            const char *link, *label;
            controls::TCVEdit* edit;
            qint64 code;
            const char* name;
        } picks[] = {{"CVLabel2", "LblDesCredF", form->EdtCredF, first, "ZETA STUDIO"},
                     {"CVLabel1", "LblDesCredI", form->EdtCredI, second, "ALFA CONSULENZE"}};
        for (const auto& p : picks) {
            const QString code = QString::number(p.code);
            table::SetLookUpDriver([code](table::TFrmLookUp& lookUp) {
                return lookUp.DataSet()->locate(S("IDCREDDEB"), code) ? int(QDialog::Accepted) : int(QDialog::Rejected);
            });
            ASSERT_NE(form->findChild<QPushButton*>(S(p.link)), nullptr);
            form->findChild<QPushButton*>(S(p.link))->click();
            table::SetLookUpDriver({});
            EXPECT_EQ(p.edit->GetText().trimmed(), code) << p.link;
            EXPECT_EQ(form->findChild<QLabel*>(S(p.label))->text().trimmed(), S(p.name)) << p.link;
        }
        EXPECT_EQ(form->EdtCredF->GetText().trimmed(), QString::number(first)) << "the other side kept its own";
        // without a year nothing is printed, and the user is told
        if (form->CBSelezionaTutti)
            form->CBSelezionaTutti->setChecked(true);
        form->CBEser->SetLookupValue(QString());
        corvan::testing::ScriptedResponder boxes;
        EXPECT_FALSE(form->Report());
        EXPECT_EQ(said(boxes), "Campi obbligatori non inseriti o errati");
    }
    if (DMMain)
        DMMain->WorkDate = workDate;
}

} // namespace
