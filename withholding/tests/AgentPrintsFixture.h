#pragma once
// The withholding agent's prints on the demo body, whose own withholdings give way to the test's:
// types 99031 (20 %) and 99032 (4 %); creditor A (the lowest code) and B (the highest).
//     order 99801 n. 99003 of 20/01/2026 to B, 1000,00: withholds 200,00 of 99031, which collection
//         order 99901 (n. 99101) booked and order 99804 (n. 99004, to A) paid over
//     order 99802 n. 99001 of 05/03/2026 to B, 1000,00: withholds 200,00 of 99031
//     order 99803 n. 99002 of 10/02/2026 to A, 1000,00: withholds 200,00 of 99031 and 20,00 of
//         99032 on 500,00; it pays invoice 99951 ("F-99") that withholds of 99031
// The year is 2026 (option ESERCORSO).

#include "database/withholding/WithholdingDatabase.h"
#include "movements/tests/PrintHost.h"
#include "revenue/tests/PrintTestHelpers.h"

#include "core/data/DataSet.h"
#include "core/table/FrmLookUp.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "withholding/DMSostImposta.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

namespace corvan::withholding::testing {

class AgentPrintsTest : public corvan::movements::testing::PrintHost {
protected:
    static void SetUpTestSuite()
    {
        PrintHost::SetUpTestSuite();
        db::RegisterWithholdingDatabase();
    }
    void SetUp() override
    {
        PrintHost::SetUp();
        setOption(S("ESERCORSO"), S("2026"));
        db::SqlRunner(body->connection()).exec(S("DELETE FROM CFDETTRIT"));
        creditorA = value(S("SELECT MIN(IDCREDDEB) FROM VWFRMCFDESANCREDDEB WHERE FLCREDDEB IN ('C', 'E')"));
        creditorB = value(S("SELECT MAX(IDCREDDEB) FROM VWFRMCFDESANCREDDEB WHERE FLCREDDEB IN ('C', 'E')"));
        for (const auto& [id, code, rate] : {std::tuple{99031, "T31", "20"}, std::tuple{99032, "T32", "4"}})
            insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), id}, {S("CODTIPORIT"), S(code)}, {S("DESTIPORIT"), S("Ritenuta %1‡Einbehalt %1").arg(S(code))},
                                         {S("PERCRIT"), S(rate)}});
        const struct {
            int id, number;
            const char* day;
            QString creditor;
        } orders[] = {{99801, 99003, "2026-01-20", creditorB},
                      {99802, 99001, "2026-03-05", creditorB},
                      {99803, 99002, "2026-02-10", creditorA},
                      {99804, 99004, "2026-02-16", creditorA}};
        for (const auto& o : orders) {
            movement(S("CFMANDATI"), S("IDMAND"), o.id,
                     {{S("NUMMAND"), o.number}, {S("DTAMAND"), S(o.day)}, {S("IMPINI"), qint64(100000)}});
            insert(S("CFDETTMANDATI"), {{S("IDMAND"), o.id}, {S("NUMDETTMAND"), 1}, {S("IDCREDDEB"), o.creditor.toLongLong()}, {S("IMPINI"), qint64(100000)}});
            if (o.id != 99804)
                insert(S("CFDETTRIT"), {{S("IDMAND"), o.id}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), 99031}, {S("IMPORTO"), qint64(100000)},
                                        {S("IMPRIT"), qint64(20000)}});
        }
        insert(S("CFDETTRIT"), {{S("IDMAND"), 99803}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), 99032}, {S("IMPORTO"), qint64(50000)},
                                {S("IMPRIT"), qint64(2000)}});
        movement(S("CFREVERSALI"), S("IDREV"), 99901, {{S("NUMREV"), 99101}, {S("DTAREV"), S("2026-01-21")}, {S("IMPINI"), qint64(20000)}});
        insert(S("CFDETTREVERSALI"), {{S("IDREV"), 99901}, {S("NUMDETTREV"), 1}, {S("IDCREDDEB"), creditorB.toLongLong()}, {S("IMPINI"), qint64(20000)},
                                      {S("IDMAND"), 99801}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), 99031}, {S("IDMANDDAREV"), 99804},
                                      {S("NUMDETTMANDDAREV"), 1}});
        insert(S("CIFATTURE"), {{S("IDFATT"), 99951}, {S("ESER"), 2026}, {S("FLACQVEN"), S("A")}, {S("IDCREDDEB"), creditorA.toLongLong()},
                                {S("NUMFAT"), S("F-99")}, {S("DTAFAT"), S("2026-02-01")}, {S("IMPFATT"), qint64(100000)}});
        insert(S("CIDETTRIT"), {{S("IDFATT"), 99951}, {S("IDTIPORIT"), 99031}, {S("IMPORTO"), qint64(100000)}, {S("IMPRIT"), qint64(20000)}});
        insert(S("CFFATFIN"), {{S("IDFATFIN"), 99951}, {S("IDFATT"), 99951}, {S("IDMAND"), 99803}, {S("NUMDETTMAND"), 1}, {S("IMPFIN"), qint64(100000)}});
        data = std::make_unique<TDMSostImposta>(&session);
    }
    void TearDown() override
    {
        data.reset();
        PrintHost::TearDown();
    }
    // The values of `field` of the rows of `rows`, in their order, joined by blanks.
    static QString column(TDataSet* rows, const char* field)
    {
        QStringList out;
        if (rows->active())
            for (rows->first(); !rows->eof(); rows->next())
                out << rows->fieldByName(S(field))->asString();
        return out.join(QLatin1Char(' '));
    }
    // The report's text; with CORVAN_KEEP_PRINTS its PDF's first page is kept there as a picture.
    QString text(const report::Document& doc, const QString& name)
    {
        const QString pdf = dir.filePath(name + S(".pdf"));
        QString error;
        EXPECT_TRUE(report::exportPdf(doc, pdf, &error)) << error.toStdString();
        if (const QByteArray keep = qgetenv("CORVAN_KEEP_PRINTS"); !keep.isEmpty())
            report::renderPageImage(doc, 0, 110).save(QString::fromLocal8Bit(keep) + QLatin1Char('/') + name + S(".png"));
        return revenue::testing::PdfText(pdf).simplified();
    }
    // Clicks the look-up link `link` of `form` and chooses the creditor `code` there.
    static void chooseCreditor(QWidget* form, const char* link, const QString& code)
    {
        table::SetLookUpDriver([code](table::TFrmLookUp& lookUp) {
            return lookUp.DataSet()->locate(S("IDCREDDEB"), code) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        if (auto* button = form->findChild<QPushButton*>(S(link)))
            button->click();
        table::SetLookUpDriver({});
    }
    // A picture of the form for a look, when CORVAN_SHOT_DIR names a folder.
    static void picture(QWidget* form, const QString& name)
    {
        if (const QString folder = qEnvironmentVariable("CORVAN_SHOT_DIR"); !folder.isEmpty()) {
            form->resize(1280, 700);
            form->grab().save(folder + QLatin1Char('/') + name + S(".png"));
        }
    }
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }

    std::unique_ptr<TDMSostImposta> data;
    QString creditorA, creditorB;
    QTemporaryDir dir;
};

} // namespace corvan::withholding::testing
