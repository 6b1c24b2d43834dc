#include "platform/report/Render.h"
#include "print/catalogue/CatalogueRun.h"
#include "print/catalogue/DefinitionReader.h"
#include "print/catalogue/PkPagStampe.h"
#include "testing/TestDatabase.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvan::catalogue;

namespace {

const QString Stored = QStringLiteral(
    "SELECT  M.AREA [Area:100:False:], M.UFFICIO [Ufficio:100:False:],,,, M.NOME [Nome:150:False::False:True], "
    "M.IMPORTO [Importo:120:True:E2:False:False] FROM RPTMOV M WHERE M.NOME LIKE [TXT:Nome] AND M.ANNO = [INT:Anno] "
    "AND M.DTA >= [DTA:Dal] AND M.UFFICIO = [LKPS:Ufficio:LKUFF:CODUFF:DESUFF:o] "
    "ORDER BY M.AREA [Area], M.UFFICIO [Ufficio]");

TEST(LeggiDefinizioneReport, GroupsColumnsParametersOrder)
{
    int lookups = 0;
    const DefinizioneReport d = LeggiDefinizioneReport(Stored, false, [&](const QString& code) -> std::optional<TRecordQuery> {
        ++lookups;
        if (code != "LKUFF")
            return std::nullopt;
        return TRecordQuery { "LKUFF", "Uffici", "SELECT CODUFF, DESUFF FROM RPTUFF", "", "" };
    });
    EXPECT_EQ(d.usedGroupings(), 2);
    EXPECT_EQ(d.groupings[0].fieldName.toStdString(), "AREA");
    EXPECT_EQ(d.groupings[1].caption.toStdString(), "Ufficio");
    EXPECT_FALSE(d.singleGrouping);
    ASSERT_EQ(d.columns.size(), 2u);
    EXPECT_EQ(d.columns[1].fieldName.toStdString(), "IMPORTO");
    EXPECT_EQ(d.columns[1].width, 120);
    EXPECT_TRUE(d.columns[1].option);
    EXPECT_EQ(d.columns[1].formatCode.toStdString(), "E2");
    ASSERT_EQ(d.params.size(), 4u);
    EXPECT_EQ(d.params[3].type.toStdString(), "LKPS");
    EXPECT_TRUE(d.params[3].mandatory);
    EXPECT_FALSE(d.params[3].lookup.noLookup);
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(d.orderFields, QStringList({ "AREA", "UFFICIO" }));
}

TEST(LeggiDefinizioneReport, BracedGroupAndRepeatedParameter)
{
    const DefinizioneReport d = LeggiDefinizioneReport(QStringLiteral(
        "SELECT {COALESCE(V.A,0)} TOTALE [Totale:80:True:],,,,, V.X [X:0:False:::], V.Y FROM V WHERE V.A = [TXT:Nome:o] "
        "AND V.B = [TXT:Nome] AND [TPMETA] V.C = [INT:Num]"), false);
    EXPECT_EQ(d.groupings[0].fieldName.toStdString(), "TOTALE");
    EXPECT_TRUE(d.groupings[0].option);
    EXPECT_TRUE(d.singleGrouping);
    ASSERT_EQ(d.columns.size(), 2u);
    EXPECT_EQ(d.columns[0].width, 100);
    EXPECT_EQ(d.columns[1].fieldName.toStdString(), "Y");
    ASSERT_EQ(d.params.size(), 3u);
    EXPECT_TRUE(d.params[0].shown && d.params[0].mandatory);
    EXPECT_FALSE(d.params[1].shown);
    EXPECT_EQ(d.metaSlots, QStringList({ "2" }));
}

TEST(ComponiValoriParametri, CheckedUncheckedRepeatsAndDates)
{
    std::vector<TParamRecord> p(4);
    p[0] = { "TXT", "Nome", "ros", "", true };
    p[0].matchMode = 2;
    p[1] = { "INT", "Anno", "2024", "", true };
    p[2] = { "DTA", "Dal", "", "", true };
    p[3] = { "TXT", "Nome", "", "", false };
    RigheParametri(p);
    EXPECT_EQ(p[3].line, 0);
    const QString v = ComponiValoriParametri(p, {}, { true, false, true }, QDate(2024, 5, 6));
    EXPECT_EQ(v.toStdString(), "%ros%§NoFilterDo§06/05/2024§%ros%§");
}

TEST(ComponiValoriParametri, LeftOutTextKeepsItsMatchModeAndIsRemoved)
{
    struct Case { int matchMode; const char* values; };
    for (const Case& c : { Case { 0, "NoFilterDo§1§" }, Case { 1, "NoFilterDo%§1§" }, Case { 2, "%NoFilterDo%§1§" } }) {
        std::vector<TParamRecord> p(2);
        p[0] = { "TXT", "Nome", "ros", "", true };
        p[0].matchMode = c.matchMode;
        p[1] = { "INT", "Anno", "1", "", true };
        RigheParametri(p);
        const QString v = ComponiValoriParametri(p, {}, { false, true });
        EXPECT_EQ(v.toStdString(), c.values) << c.matchMode;
        const EspansioneSQL e = EspandiSQL("SELECT A FROM T WHERE N LIKE [TXT:Nome] AND Y = [INT:Anno]", v, "0", "N", false);
        EXPECT_EQ(e.sql.toStdString(), "SELECT A FROM T  WHERE  Y = 1 ") << c.matchMode;
    }
}

TEST(ReservedCodes, Table)
{
    const std::pair<const char*, bool> cases[] = { { "kiv12", true }, { "KIVFLT3", true }, { "KIVA1", false },
        { "ABCFLT12", true }, { "ABCFLT", false }, { "KIV", false } };
    for (const auto& [code, reserved] : cases)
        EXPECT_EQ(IsReservedCode(code), reserved) << code;
}

TEST(SliceDefinition, FitsOrRefused)
{
    const auto ok = SliceDefinition(QString(MaxDefinitionLength, QChar('x')));
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->size(), SliceCount);
    EXPECT_EQ(ok->join("").count('x'), MaxDefinitionLength);
    EXPECT_FALSE(SliceDefinition(QString(MaxDefinitionLength + 1, QChar('x'))).has_value());
    EXPECT_EQ(SliceDefinition("ab")->at(1).toStdString(), "§§");
}

QString Euro(qint64 cents)
{
    QString whole = QString::number(cents / 100);
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, '.');
    return whole + "," + QString::number(cents % 100).rightJustified(2, '0');
}

TEST(EseguiReportCatalogo, PdfShowsFilteredRowsAndSqlTotals)
{
    corvan::testing::TestDatabase tdb;
    QSqlDatabase db = tdb.connection();
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE TABLE RPTMOV (AREA VARCHAR(10), UFFICIO VARCHAR(10), NOME VARCHAR(30), "
                       "ANNO INTEGER, DTA VARCHAR(10), IMPORTO BIGINT)"));
    const char* rows[] = {
        "('Nord', 'U1', 'Alfa', 2024, '2024-02-10', 123456)",
        "('Nord', 'U1', 'Beta', 2024, '2024-03-01', 50025)",
        "('Sud', 'U1', 'Gamma', 2024, '2024-06-30', 99999)",
        "('Sud', 'U2', 'Delta', 2024, '2024-06-30', 70000)",   // other office
        "('Nord', 'U1', 'Epsilon', 2023, '2023-06-30', 11111)", // other year
        "('Sud', 'U1', 'Zeta', 2024, '2024-01-10', 22222)",     // before the date
    };
    for (const char* r : rows)
        ASSERT_TRUE(q.exec(QString("INSERT INTO RPTMOV VALUES ") + r));

    DefinizioneReport d = LeggiDefinizioneReport(Stored, false, [](const QString&) {
        return std::optional<TRecordQuery>(TRecordQuery { "LKUFF", "Uffici", "SELECT CODUFF, DESUFF FROM RPTUFF", "", "" });
    });
    const QStringList lines = RigheParametri(d.params);
    ASSERT_EQ(lines.size(), 4);
    d.params[0].value = "";
    d.params[1].value = "2024";
    d.params[2].value = "01/02/2024";
    d.params[3].value = "U1";
    const QString values = ComponiValoriParametri(d.params, d.metaSlots, { false, true, true, true });

    CatalogueRunOptions o;
    o.title = "Movimenti per ufficio";
    o.bodyName = "COMUNE DI ESEMPIO";
    const CatalogueReportRun run = EseguiReportCatalogo(db, Stored, d, values, o);
    ASSERT_TRUE(run.ok) << run.message.toStdString() << " / " << run.sql.toStdString();
    ASSERT_EQ(run.rows.rows.size(), 3u);
    ASSERT_TRUE(run.document);

    ASSERT_TRUE(q.exec("SELECT SUM(IMPORTO) FROM RPTMOV WHERE ANNO = 2024 AND DTA >= '2024-02-01' AND UFFICIO = 'U1'"));
    ASSERT_TRUE(q.next());
    const qint64 total = q.value(0).toLongLong();

    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    QString err;
    ASSERT_TRUE(corvan::report::exportPdf(*run.document, pdf, &err)) << err.toStdString();
    QProcess p;
    p.start("pdftotext", { "-layout", pdf, "-" });
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* shown : { "Alfa", "Beta", "Gamma", "Movimenti per ufficio" })
        EXPECT_TRUE(text.contains(shown)) << shown << "\n" << text.toStdString();
    for (const char* hidden : { "Delta", "Epsilon", "Zeta" })
        EXPECT_FALSE(text.contains(hidden)) << hidden;
    EXPECT_TRUE(text.contains(Euro(total))) << Euro(total).toStdString() << "\n" << text.toStdString();
}

TEST(EseguiReportCatalogo, FailingQueryIsReportedNotEmpty)
{
    corvan::testing::TestDatabase tdb;
    const DefinizioneReport d = LeggiDefinizioneReport("SELECT ,,,,, X.A [A] FROM NOTABLE X", false);
    const CatalogueReportRun run = EseguiReportCatalogo(tdb.connection(), "SELECT ,,,,, X.A [A] FROM NOTABLE X", d, "§", {});
    EXPECT_FALSE(run.ok);
    EXPECT_FALSE(run.empty);
    EXPECT_TRUE(run.message.contains("Errore")) << run.message.toStdString();
}

} // namespace
