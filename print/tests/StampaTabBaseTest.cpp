// The table-list print: chosen columns, order, row count and the cover page.

#include "corvan_paths.h"
#include "print/StampaTabBase.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::print;
using namespace corvan::report;

namespace {

// Answers two names and gives nullopt for every other, so any further option the print asks for
// counts as missing. The comparison is case-sensitive: a name asked for in small letters finds
// nothing.
class Options : public OptionSource {
public:
    std::optional<QString> option(const QString& name, QChar) const override
    {
        if (name == QLatin1String("TIPENTE")) return QStringLiteral("Comune di");
        if (name == QLatin1String("NOMENTE")) return QStringLiteral("Valdoria");
        return std::nullopt;
    }
};

// The rows stand in neither order the tests ask for: codes run 3, 1, 2 and Mandati comes before
// Impegni, so sorting by code or by description has to move rows. Two rows carry S and one N,
// which gives the check-box test its figures.
std::unique_ptr<MemoryPipeline> definitions()
{
    auto p = std::make_unique<MemoryPipeline>(QStringLiteral("main"),
        std::vector<MemoryPipeline::Field>{{QStringLiteral("CODQUERY"), ValueType::Integer}, {QStringLiteral("DESQUERY"), ValueType::Text},
                                           {QStringLiteral("FLATTIVO"), ValueType::Text}});
    p->addRow({Value(3), Value(QStringLiteral("Accertamenti per titolo")), Value(QStringLiteral("S"))});
    p->addRow({Value(1), Value(QStringLiteral("Mandati emessi")), Value(QStringLiteral("N"))});
    p->addRow({Value(2), Value(QStringLiteral("Impegni aperti")), Value(QStringLiteral("S"))});
    return p;
}

class TabBase : public ::testing::Test {
protected:
    void SetUp() override { setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports")); }
    // The program folder and the dialog hook outlive a test, so both are reset here; otherwise a
    // hook with captured locals would stay behind for the next test.
    void TearDown() override { setProgramFolder({}); setPrintDialogHook({}); }
    Options options;
};

// Counts the boxes on all pages, ticked or not; each comparison adds 0 or 1.
int checkBoxes(const Document& d)
{
    int n = 0;
    for (const Page& p : d.pages)
        for (const DrawItem& it : p.items) n += it.kind == DrawItem::Check;
    return n;
}

TEST_F(TabBase, TwoColumnsInTheChosenOrderWithTheRowCount)
{
    auto data = definitions();
    // A descriptor is split by the section sign: a kind letter, the field's name as the pipeline
    // has it, then the heading, which the text below shows as "Codice Descrizione".
    const QStringList cols = {QStringLiteral("T\u00a7CODQUERY\u00a7Codice\u00a7"), QStringLiteral("T\u00a7DESQUERY\u00a7Descrizione\u00a7")};
    auto r = PreparaStampaTabBase(options, QStringLiteral("Stampa Elenco Reports"), cols, *data, OrdineTabBase::Descrizione);
    // Stops with the error's text before the list is dereferenced.
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    const QString text = r.list->plainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Stampa Elenco Reports")));
    EXPECT_TRUE(text.contains(QStringLiteral("Codice Descrizione")));
    EXPECT_LT(text.indexOf(QStringLiteral("Accertamenti")), text.indexOf(QStringLiteral("Impegni")));
    EXPECT_LT(text.indexOf(QStringLiteral("Impegni")), text.indexOf(QStringLiteral("Mandati")));
    EXPECT_TRUE(text.contains(QStringLiteral("TOTALE  :  3")));
    EXPECT_EQ(checkBoxes(*r.list), 0); // no third descriptor: the check-box column stays hidden
    EXPECT_TRUE(r.cover->plainText().contains(QStringLiteral("Descrizione")));

    auto byCode = PreparaStampaTabBase(options, QStringLiteral("Elenco"), cols, *data, OrdineTabBase::Codice);
    const QString t2 = byCode.list->plainText();
    // By code, Mandati (1) precedes Impegni (2), the reverse of the order by description. The same
    // pipeline serves both preparations, so the first must leave its rows readable.
    EXPECT_LT(t2.indexOf(QStringLiteral("Mandati")), t2.indexOf(QStringLiteral("Impegni")));
}

TEST_F(TabBase, CheckBoxColumnAndCoverGoFirstOnlyToAPrinter)
{
    auto data = definitions();
    const QStringList cols = {QStringLiteral("T\u00a7CODQUERY\u00a7Codice\u00a7"), QStringLiteral("T\u00a7DESQUERY\u00a7Descrizione\u00a7"),
                              QStringLiteral("C\u00a7FLATTIVO\u00a7Attivo\u00a7S\u00a7N")};
    auto r = PreparaStampaTabBase(options, QStringLiteral("Elenco"), cols, *data, OrdineTabBase::Codice);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // One box for each of the three rows, whatever the flag's value; the descriptor's last two
    // pieces, S and N, are the ticked and unticked values.
    EXPECT_EQ(checkBoxes(*r.list), 3);
    int ticked = 0;
    for (const DrawItem& it : r.list->pages[0].items) ticked += it.kind == DrawItem::Check && it.checked;
    // Codes 3 and 2 hold S, code 1 holds N.
    EXPECT_EQ(ticked, 2);
    // Pictures for checking by eye, saved only when the variable names a folder.
    if (!qEnvironmentVariableIsEmpty("CORVAN_REPORT_KEEP")) {
        renderPageImage(*r.list, 0, 80).save(qEnvironmentVariable("CORVAN_REPORT_KEEP") + QStringLiteral("/tabbase.png"));
        renderPageImage(*r.cover, 0, 50).save(qEnvironmentVariable("CORVAN_REPORT_KEEP") + QStringLiteral("/tabbase-cover.png"));
    }

    // a print to a file chosen in the dialog gets no cover
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("elenco.pdf"));
    // Stands in for the user's dialog: it points the printer at a PDF file and returns true, which
    // means accepted.
    setPrintDialogHook([&](QPrinter& p, QWidget*, int) { p.setOutputFormat(QPrinter::PdfFormat); p.setOutputFileName(file); return true; });
    EXPECT_EQ(StampaTabBase(r, nullptr, true), PrintOutcome::Printed);
    EXPECT_TRUE(QFileInfo::exists(file));
    // A dialog answered with false ends as Cancelled.
    setPrintDialogHook([](QPrinter&, QWidget*, int) { return false; });
    EXPECT_EQ(StampaTabBase(r, nullptr, true), PrintOutcome::Cancelled);
}

TEST_F(TabBase, EmptyTableIsReportedAndNothingPrints)
{
    // The fields are there but no rows, so the columns still resolve: an empty table raises its
    // own flag and leaves the error text empty.
    MemoryPipeline empty(QStringLiteral("main"), {{QStringLiteral("COD"), ValueType::Text}, {QStringLiteral("DES"), ValueType::Text}});
    auto r = PreparaStampaTabBase(options, QStringLiteral("Elenco"), {QStringLiteral("T\u00a7COD\u00a7Codice\u00a7"), QStringLiteral("T\u00a7DES\u00a7Descrizione\u00a7")},
                                  empty, OrdineTabBase::Codice);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_TRUE(r.empty);
    int asked = 0;
    // The hook would accept, so Cancelled can come only from the empty result, and the count
    // proves that no dialog was opened.
    setPrintDialogHook([&](QPrinter&, QWidget*, int) { ++asked; return true; });
    EXPECT_EQ(StampaTabBase(r, nullptr, true), PrintOutcome::Cancelled);
    EXPECT_EQ(asked, 0);
}

} // namespace
