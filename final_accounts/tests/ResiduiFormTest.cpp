// The residual items' print: the criteria checked before any call, the thirty arguments the server
// receives for each type and criterion, the ordering and template of each type and grouping with
// their options, and the lists printed from the real extraction of the demo body's residues, with the
// session's views dropped when the form closes.

#include "final_accounts/FrmStampaResidui.h"
#include "final_accounts/tests/FinalAccountFixture.h"

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "corvan_paths.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QCheckBox>
#include <QDate>
#include <QPixmap>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::final_accounts;
using corvan::budget::testing::CallSpy;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

class ResiduiFormTest : public corvan::final_accounts::testing::FinalAccountTest {
protected:
    void SetUp() override
    {
        FinalAccountTest::SetUp();
        option("ESERCORSO", QString::number(year));
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        options = std::make_unique<TCVOraQuery>(budget::BudgetSession(), L("SELECT * FROM CFOPZIONI"));
        optionSource = std::make_unique<print::DataSetOptionSource>(options.get());
        print::SetPrintOptions(optionSource.get());
        form = std::make_unique<TFormStampaResidui>();
        form->Setup(L("Residui"), L("ADMIN"));
        form->FormShow();
        // the choices follow one another only on a form that is shown
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        print::SetPrintOptions(nullptr);
        print::setProgramFolder({});
        optionSource.reset();
        options.reset();
        FinalAccountTest::TearDown();
    }
    void criteria(const QString& from, const QString& to, int type, const QDate& day)
    {
        form->EdtEsercizioIn->SetLookupValue(from);
        form->EdtEsercizioFin->SetLookupValue(to);
        form->RGTipo->SetItemIndex(type);
        form->EdtDataInizio->SetDate(day);
    }
    QString pdfText(const report::Document& doc, const QString& name)
    {
        const QString pdf = dir.filePath(name + L(".pdf"));
        QString error;
        if (!report::exportPdf(doc, pdf, &error))
            return L("<%1>").arg(error);
        QProcess p;
        p.start(L("pdftotext"), {L("-layout"), pdf, L("-")});
        p.waitForFinished(30000);
        if (!qEnvironmentVariableIsEmpty("CORVAN_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("CORVAN_KEEP_PDF") + L("/") + name + L(".pdf"));
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

    QTemporaryDir dir;
    std::unique_ptr<TCVOraQuery> options;
    std::unique_ptr<print::DataSetOptionSource> optionSource;
    std::unique_ptr<TFormStampaResidui> form;
};

TEST_F(ResiduiFormTest, TheCriteriaBecomeTheThirtyArgumentsOfTheExtraction)
{
    CallSpy spy({{"pkControlli", "fnVWResidui"}});
    // a date before the end year: the message, and nothing called
    criteria(L("2013"), L("2013"), 0, QDate(2012, 12, 31));
    EXPECT_FALSE(form->ControllaParametri());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(lastText(), L("Non è possibile calcolare i residui per una data inferiore al 01/01/2013"));
    EXPECT_FALSE(form->Report());
    EXPECT_TRUE(spy.calls.isEmpty());

    // the years sent: from the end year less one when both are the same, to it for the summary alone
    const struct {
        const char *from, *to;
        int type;
        const char *start, *end, *kind;
    } years[] = {
        {"2013", "2013", 0, "2012", "2013", "S"}, {"2013", "2013", 1, "2012", "2012", "D"}, {"2013", "2013", 2, "2012", "2012", "D"},
        {"2010", "2013", 0, "2010", "2013", "S"}, {"2010", "2013", 2, "2010", "2012", "D"},
    };
    for (const auto& c : years) {
        SCOPED_TRACE(::testing::Message() << c.from << "-" << c.to << " type " << c.type);
        criteria(L(c.from), L(c.to), c.type, QDate(2013, 3, 15));
        const QStringList args = form->Argomenti();
        ASSERT_EQ(args.size(), 30);
        EXPECT_EQ(args[1], L(c.start));
        EXPECT_EQ(args[2], L(c.end));
        EXPECT_EQ(args[8], L(c.kind));
    }

    // every argument of one call, through the server's stand-in: expenditure by its levels, then
    // revenue by budget code (the levels empty, the budget codes sent all the same)
    form->RGApp->SetItemIndex(1);
    form->RGParam->SetItemIndex(1);
    criteria(L("2013"), L("2013"), 2, QDate(2013, 3, 15));
    form->CBRiscPag->setChecked(true);
    const char* const edits[] = {"CVENumCdRIn", "CVENumCdRFin", "EdtRespInizio", "EdtRespFine", "CVECapitoloInizio", "CVECapitoloFine",
                                 "CVEArticoloInizio", "CVEArticoloFine", "CVEUEBInizio", "CVEUEBFine", "CVECodVoceInizio", "CVECodVoceFine"};
    const char* const values[] = {"10", "20", "0001", "0009", "100", "200", "1", "99", " 1010101 ", "2020202", "001", "099"};
    for (size_t i = 0; i < std::size(edits); ++i)
        form->findChild<controls::TCVEdit*>(L(edits[i]))->SetText(L(values[i]));
    for (int i = 0; i < 8; ++i)
        form->LivelliS[i]->SetText(QString::number(i + 1));
    // the stand-in names no views: nothing is opened on them
    EXPECT_FALSE(form->EstraiResidui());
    form->RGApp->SetItemIndex(0);
    form->RGParam->SetItemIndex(0);
    criteria(L("2011"), L("2013"), 0, QDate(2013, 3, 15));
    form->CBRevMand->setChecked(true);
    for (size_t i = 0; i < std::size(edits); ++i)
        form->findChild<controls::TCVEdit*>(L(edits[i]))->SetText(L(values[i]));
    EXPECT_FALSE(form->EstraiResidui());
    const QString session = GetSessionCode();
    EXPECT_EQ(spy.calls, (QStringList{L("fnVWResidui: 2;2012;2012;10;20;0001;0009;S;D;1;2;3;4;5;6;7;8;100;200;1;99;1010101;2020202;001;099;2013-03-15;N;") +
                                          session + L(";;"),
                                      L("fnVWResidui: 1;2011;2013;10;20;0001;0009;E;S;;;;;;;;;100;200;1;99;1010101;2020202;001;099;2013-03-15;N;") +
                                          session + L(";;")}));
}

TEST_F(ResiduiFormTest, EachTypeAndGroupingHasItsOrderingAndTemplate)
{
    const struct {
        int side, type, group;
        bool reduced, liquidations;
        const char *order, *file;
    } cases[] = {
        {1, 0, 0, false, false, "UEB,CODVOCE,CAP,ART,ESERCAP", "RptElencoResiduiUEB.rtm"},
        {1, 0, 1, false, false, "CAP,ART,UEB,CODVOCE,ESERCAP", "RptElencoResiduiCAP.rtm"},
        {1, 1, 0, false, false, "UEB,CODVOCE,CAP,ART,ESERCAP,numero,numcdr", "RptResiduiDettUEB.rtm"},
        {1, 1, 1, true, false, "CAP,ART,UEB,CODVOCE,ESERCAP,numero,numcdr", "RptResDettCapSint.rtm"},
        {1, 2, 1, false, true, "CAP,ART,UEB,CODVOCE,ESERCAP,numero,numcdr", "RptResiduiDettCapLiq.rtm"},
        // the liquidations are expenditure's: revenue prints the chapter's detailed list
        {0, 2, 1, false, true, "CAP,ART,UEB,CODVOCE,ESERCAP,numero,numcdr", "RptResiduiDettCAP.rtm"},
        // the reduced format is the summary with movements' only
        {1, 2, 1, true, false, "CAP,ART,UEB,CODVOCE,ESERCAP,numero,numcdr", "RptResiduiDettCAP.rtm"},
        {1, 2, 2, false, false, "numcdr,ESERCAP,numero,UEB,CODVOCE,CAP,ART", "RptResiduiDettCDR.rtm"},
        {1, 1, 3, false, false, "ESERCAP,numero", "RptResDetEserVal.rtm"},
        {1, 2, 3, false, false, "ESERCAP,numcdr,UEB,CODVOCE,CAP,ART,numero", "RptResDetEserVal.rtm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        form->RGApp->SetItemIndex(c.side);
        form->RGTipo->SetItemIndex(c.type);
        (c.type == 0 ? form->RGGruppiS : form->RGGruppiD)->SetItemIndex(c.group);
        if (c.reduced && form->CBFormato->isEnabled())
            form->CBFormato->click();
        if (c.liquidations && form->CkLiq->isVisibleTo(form.get()))
            form->CkLiq->click();
        EXPECT_EQ(form->Ordinamento(), L(c.order));
        EXPECT_EQ(form->TemplateName(), L(c.file));
        // the options go when the choice leaves them
        form->RGGruppiD->SetItemIndex(0);
        EXPECT_FALSE(form->CBFormato->isChecked());
        EXPECT_FALSE(form->CkLiq->isChecked());
    }
}

// The residues of the year before the demo year, at the year's last day: every list prints them,
// the detailed ones with the creditors, and closing the form drops the session's views.
TEST_F(ResiduiFormTest, TheListsPrintTheResiduesExtracted)
{
    criteria(QString::number(year), QString::number(year), 0, QDate(year, 12, 31));
    const QString session = GetSessionCode();
    for (int side : {1, 0}) {
        form->RGApp->SetItemIndex(side);
        for (int type : {0, 1, 2}) {
            SCOPED_TRACE(::testing::Message() << "side " << side << " type " << type);
            form->RGTipo->SetItemIndex(type);
            boxes.clear();
            const std::shared_ptr<report::Document> doc = form->Report();
            if (!doc) {
                // a side whose demo movements left nothing
                EXPECT_EQ(lastText().toStdString(), "Dati non trovati");
                continue;
            }
            const QString text = pdfText(*doc, L("residui-%1-%2").arg(side).arg(type));
            EXPECT_TRUE(text.contains(QString::number(year - 1) + L(" a ") + QString::number(type == 0 ? year : year - 1))) << text.left(400).toStdString();
            EXPECT_TRUE(text.contains(side ? L("Spesa") : L("Entrata")));
            EXPECT_TRUE(text.contains(type == 0 ? L("Gestione Competenza") : side ? L("Impegno") : L("Accertamento"))) << text.left(400).toStdString();
            if (type == 2) {
                // each creditor (debtor) is printed under its own movements only, once for each of its details
                const QString details = form->Views().value(0);
                ASSERT_FALSE(details.isEmpty());
                QSqlQuery q(body->connection());
                ASSERT_TRUE(q.exec(L("SELECT IDCREDDEB || ' ' || DEBITORE, COUNT(*) FROM %1 WHERE IMPACCIMP > 0 GROUP BY IDCREDDEB, DEBITORE").arg(details)));
                int names = 0;
                while (q.next()) {
                    ++names;
                    EXPECT_EQ(text.count(q.value(0).toString().simplified()), q.value(1).toInt()) << q.value(0).toString().toStdString();
                }
                EXPECT_GT(names, 0);
            }
        }
    }
    ASSERT_FALSE(form->Views().isEmpty());
    EXPECT_LE(form->sizeHint().height(), 768);
    EXPECT_LE(form->sizeHint().width(), 1366);
    if (!qEnvironmentVariableIsEmpty("CORVAN_KEEP_PDF")) {
        form->resize(form->sizeHint());
        form->grab().save(qEnvironmentVariable("CORVAN_KEEP_PDF") + L("/residui-form.png"));
    }
    const std::shared_ptr<report::Document> cover = form->Copertina();
    ASSERT_TRUE(cover);
    EXPECT_TRUE(pdfText(*cover, L("residui-copertina")).contains(L("Elenco dei Residui")));
    const QStringList views = form->Views();
    form.reset();
    for (const QString& v : views)
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFOGGETTISESSIONE WHERE NOMEOGGETTO = ?"), {v.toUpper()}).toInt(), 0) << "the views go with the form";
}

} // namespace
