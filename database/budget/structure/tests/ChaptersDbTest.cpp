// The chapters of the plan as the chapter frame reads them, on the engine of the run: the chapter view
// with its register description, assignment, unit label and adjusted amounts, the centres that hold
// chapters, and the views that "pkViewForm.fnCapPEGFlt" names for a host.

#include "database/budget/structure/tests/StructureDbFixture.h"
#include "database/engine/Call.h"

using namespace corvan;
using namespace corvan::db;

namespace {

using ChaptersDb = corvan::db::testing::StructureDbTest;

TEST_F(ChaptersDb, TheDemoChapterStandsUnderTwoUnitsAndBothManagersOfACentre)
{
    // rows gives one string per record with the columns joined by "|". The description is cut to
    // 32 characters, which is just the expected "Spese per il funzionamento degli". The ORDER BY
    // is needed because the whole list is compared in order.
    const QStringList got = rows(QStringLiteral("SELECT UEB, DESUEB, CODV, NUMCDR, CODRESP, CODCDR, SUBSTR(DESANAGRCAP, 1, 32) FROM VWFRMCFCAPITOLIPEG "
                                                "WHERE ESER = ? AND APP = 'S' AND CAP = 1040 AND ART = 1 ORDER BY UEB, NUMCDR, CODRESP"),
                                 {year});
    // Chapter 1040/1 comes three times: unit 1010203 in centres 1 and 2 under manager 0001, and
    // unit 1010302 in centre 2 under 0002. The assignment codes are looked up, as only the pair of
    // centre and manager is known to the test. Comparing as std::string makes a mismatch readable
    // in the output.
    EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), (QStringList{
                       QStringLiteral("1010203|1010203/01|01|1|0001|%1|Spese per il funzionamento degli").arg(assignment(1, "0001")),
                       QStringLiteral("1010203|1010203/01|01|2|0001|%1|Spese per il funzionamento degli").arg(assignment(2, "0001")),
                       QStringLiteral("1010302|1010302/01|01|2|0002|%1|Spese per il funzionamento degli").arg(assignment(2, "0002")),
                   }).join(QLatin1Char('\n')).toStdString());
    // the centres that hold chapters, one with two managers; the description in every language
    EXPECT_EQ(rows(QStringLiteral("SELECT NUMCDR, COUNT(DISTINCT CODRESP) FROM VWFRMCFCDRCONCAP WHERE ESER = ? GROUP BY NUMCDR ORDER BY NUMCDR"), {year}),
              (QStringList{QStringLiteral("1|1"), QStringLiteral("2|2"), QStringLiteral("3|1"), QStringLiteral("4|1")}));
    // A description comes with four language parts, empty ones included: two texts, then two bare
    // ‡.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT DESCDR FROM VWFRMCFCDRCONCAP WHERE NUMCDR = 2")),
              (QStringList{QString::fromUtf8("Servizio finanziario‡Finanzdienst‡‡")}));
}

TEST_F(ChaptersDb, UnitLabelAmountsAndHarmonisedLevelsOfAChapter)
{
    // The register row that both cases share: their DESANAGRCAP comes from here, found by part,
    // chapter and article, and not from the plan row.
    insert("CFANAGRAFICACAPITOLI", {{"APP", "S"}, {"CAP", 2100}, {"ART", 3}, {"ID", "S00002100003"}, {"DESANAGRCAP", QString::fromUtf8("Arredi‡Möbel")}});
    struct Case {
        const char* what;
        QVariantHash row;
        const char* expected; // DESUEB|STANZINI|ASSESTATO|ASSESTATOCASSA|CODICE1..4|CODSTR4|DESANAGRCAP
    };
    // First case: ASSESTATO is 100000 + 2550 - 550 = 102000, ASSESTATOCASSA 90000 - 1000 = 89000,
    // and 0103.1.103 splits into 1, 3, 1, 103. In the label voce 501 shows as 01 and the S flag
    // adds "Cop. FPV". Second case: the missing STANZINI stays null while both adjusted amounts
    // are 0, and voce 7 is shown as it is.
    const Case cases[] = {
        {"covered by the multi-year fund, with variations",
         {{"IDCAPITOLO", 901}, {"UEB", "2010205"}, {"CODVOCE", "501"}, {"FLCOPFPLUR", "S"}, {"STANZINI", qint64(100000)}, {"VARAUM", qint64(2550)},
          {"VARDIM", qint64(550)}, {"IMPCASSA", qint64(90000)}, {"VARDIMCAS", qint64(1000)}, {"UEB118", "0103.1.103"}},
         "2010205/01 Cop. FPV|100000|102000|89000|1|3|1|103|103|Arredi‡Möbel‡‡"},
        {"no amounts and no harmonised unit",
         {{"IDCAPITOLO", 902}, {"UEB", "2010205"}, {"CODVOCE", "7"}},
         "2010205/7|<null>|0|0|<null>|<null>|<null>|<null>|<null>|Arredi‡Möbel‡‡"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case is const, so the columns common to both are added to a copy.
        QVariantHash row = c.row;
        row.insert(QStringLiteral("ESER"), year);
        row.insert(QStringLiteral("APP"), QStringLiteral("S"));
        row.insert(QStringLiteral("CAP"), 2100);
        row.insert(QStringLiteral("ART"), 3);
        row.insert(QStringLiteral("CODCDR"), assignment(3, "0003"));
        insert("CFCAPITOLIPEG", row);
        // The row of the first case is still there in the second pass, under the same chapter
        // number; the filter on ID, which carries IDCAPITOLO, keeps them apart.
        const QStringList got = rows(QStringLiteral("SELECT DESUEB, STANZINI, ASSESTATO, ASSESTATOCASSA, CODICE1, CODICE2, CODICE3, CODICE4, "
                                                    "CODSTR4, DESANAGRCAP FROM VWFRMCFCAPITOLIPEG WHERE ID = ?"),
                                     {row.value(QStringLiteral("IDCAPITOLO"))});
        EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), c.expected);
    }
}

TEST_F(ChaptersDb, TheChapterViewOffersEveryColumnTheFrameAndItsHostsRead)
{
    // Each name goes into the SELECT as it stands, so a column dropped or renamed in the view
    // makes the query fail. The list is parted by single spaces: a double space would add an empty
    // column name.
    const QStringList columns = QStringLiteral(
        "ESER APP CAP ART DESANAGRCAP UEB CODVOCE UEB118 FLCOPFPLUR NUMCDR DESCDR CODRESP DESRESP CODCDR CODGEST STANZINI ASSESTATO "
        "ASSESTANNPREC ASSESTANNPLUR IMPCASSA VARAUMCAS VARDIMCAS ASSESTATOCASSA ASSESTCASSAPLUR FLFONDOPLUR FLENTRNORICOR FLDELREG "
        "FLFONDICOM CODTIT CODINT CODCAT IDCLASS1 IDCLASS2 IDCLASS3 IDCLASS4 CODICE1 CODICE2 CODICE3 CODICE4 CODSTR1 CODSTR2 CODSTR3 "
        "CODSTR4 IDDESPFIN CODESTESO CODPFLIV1 CODPFLIV2 CODPFLIV3 CODPFLIV4 CODPFLIV5 CODVOCE2 CODSES TMSLOCK ID IDCAPITOLO DESUEB CODV")
                                    .split(QLatin1Char(' '));
    const QStringList got = rows(QStringLiteral("SELECT %1 FROM VWFRMCFCAPITOLIPEG WHERE APP = 'E' AND CAP = 10 AND ESER = ?").arg(columns.join(QStringLiteral(", "))),
                                 {year});
    ASSERT_EQ(got.size(), 1);
    // Counts the parts of the joined row, which works as long as no value of this chapter contains
    // "|" itself.
    EXPECT_EQ(got.first().split(QLatin1Char('|')).size(), columns.size());
    // the centre view as the frame's centre list and the shared look-up read it
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT ID, NUMCDR FROM VWFRMCFCDRCONCAP WHERE CODCDR = ? AND APP = 'E'"), {assignment(2, "0002")}),
              QStringList{QStringLiteral("2|2")});
}

TEST_F(ChaptersDb, ACentreWithoutChaptersIsNotOffered)
{
    insert("CFDESCENTRIRESP", {{"NUMCDR", 9}, {"DESCDR", "Polizia locale"}});
    insert("CFCENTRIRESPONSABILITA", {{"CODCDR", 99}, {"NUMCDR", 9}, {"CODRESP", "0001"}, {"FLDIRIGENTE", "S"}});
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM VWFRMCFCDRCONCAP WHERE NUMCDR = 9")).isEmpty());
    insert("CFANAGRAFICACAPITOLI", {{"APP", "S"}, {"CAP", 1500}, {"ART", 1}, {"ID", "S00001500001"}, {"DESANAGRCAP", "Vigilanza"}});
    // The chapter points to assignment 99 and not to centre 9; the view has to go through the
    // assignment to reach the centre's number, description and manager.
    insert("CFCAPITOLIPEG", {{"IDCAPITOLO", 950}, {"ESER", year}, {"APP", "S"}, {"CAP", 1500}, {"ART", 1}, {"UEB", "1010203"}, {"CODCDR", 99}});
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, NUMCDR, DESCDR, CODRESP FROM VWFRMCFCDRCONCAP WHERE NUMCDR = 9")),
              QStringList{QStringLiteral("9|9|Polizia locale‡‡‡|0001")});
}

TEST_F(ChaptersDb, EveryHostReadsTheDesignViews)
{
    // Two hosts and an empty name: the answer must be the same pair of views for each.
    for (const char* host : {"FormNewImp", "FormDlgCambioCap", ""}) {
        SCOPED_TRACE(host);
        const CallResult r = ExecuteCall(body->connection(), body->bodyUser(), QStringLiteral("PKVIEWFORM"), QStringLiteral("FNCAPPEGFLT"),
                                         {body->sessionText(), QString::fromLatin1(host), QStringLiteral("?"), QStringLiteral("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        // values has one entry per argument, inputs included, so the two outputs stand at 2 and 3,
        // where the "?" were.
        ASSERT_EQ(r.values.size(), 4);
        EXPECT_EQ(r.values[2], QStringLiteral("VWFRMCFCAPITOLIPEG"));
        EXPECT_EQ(r.values[3], QStringLiteral("VWFRMCFCDRCONCAP"));
    }
    const CallResult ended = ExecuteCall(body->connection(), body->bodyUser(), QStringLiteral("pkViewForm"), QStringLiteral("fnCapPEGFlt"),
                                         {QStringLiteral("987654"), QStringLiteral("FormNewImp"), QStringLiteral("?"), QStringLiteral("?")});
    EXPECT_EQ(ended.result, 0) << "a session that is not open gets no views";
}

} // namespace
