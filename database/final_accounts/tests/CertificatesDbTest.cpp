// The certificates of the budget and of the final account, on the engine of the run: the records
// staged for the session read back field by field, the year as typed, each session's own lines, and
// the harmonised budget's XML lines computed anew or extracted as last computed.

#include "database/final_accounts/tests/FinalAccountsDbFixture.h"
#include "database/engine/Sql.h"
#include "database/treasury/Staging.h"

using namespace corvan;
using namespace corvan::db;

namespace {

// Runs the pkCertificati functions and reads back what they stage for a session, under kind C for
// the final account and B for the two budget certificates. The fixed-width records are cut by
// position and compared field by field, while the harmonised budget is compared as whole XML
// lines. SetUp forms three revenue rows and one expenditure row for 2013; the budget tests instead
// use the chapters already in the database or rows they insert for 2016. Several tests stage once,
// change the data or call again, and then check which staged lines moved.
QString L(const char* s) { return QString::fromUtf8(s); }

class CertificatesDb : public corvan::db::testing::FinalAccountsDbTest {
protected:
    void SetUp() override
    {
        FinalAccountsDbTest::SetUp();
        SqlRunner sql(body->connection());
        // Any name already stored is removed first, whatever its letter case, so that the header
        // record can only pick up the one inserted next.
        sql.exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'NOMENTE'"));
        sql.exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('NOMENTE', 'Comune di Esempio', 0, 1)"));
        // revenue of titles 1 and 3, expenditure of title 1, formed for 2013
        sql.exec(L("INSERT INTO CFSTAMPACONSE (ESER, UEB, CAP, ART, CODTIT, IMPTOTACC, IMPTOTRISC, IMPTOTRIP) VALUES "
                   "(2013, '101', 1, 1, '1', 100000, 80000, 20000), (2013, '101', 2, 1, '1', 5050, 5050, 0), "
                   "(2013, '301', 3, 1, '3', 30000, 25000, 5000)"));
        // Only the total columns are filled, as these are the figures the records are checked
        // against. Each residue is the total less what was collected or paid, here 90000 less
        // 70000.
        sql.exec(L("INSERT INTO CFSTAMPACONSS (ESER, UEB, CAP, ART, CODTIT, IMPTOTIMP, IMPTOTMAND, IMPTOTRIP) VALUES "
                   "(2013, '1', 101, 1, '1', 90000, 70000, 20000)"));
    }
    CallResult certificate(const char* fn, const QStringList& args) { return call("pkCertificati", fn, args); }
    QStringList staged(const char* kind, const QString& session)
    {
        // The kind and the session together select the lines, so the same session can hold a B set
        // and a C set at once.
        SqlRunner sql(body->connection());
        QStringList lines;
        for (const StagedLine& l : ReadStagedLines(sql, L(kind), session.toLongLong()))
            lines << l.whole();
        return lines;
    }
    // The six characters that follow the first six of the body's user name, padded with blanks or
    // cut so that the field is always six wide and the positions after it hold.
    QString istat() const { return body->bodyUser().mid(6, 6).leftJustified(6, QLatin1Char(' '), true); }
};

TEST_F(CertificatesDb, TheFinalAccountsRecordsCarryItsFormedTitlesFieldByField)
{
    const QString me = body->sessionText();
    // The blanks around the year are deliberate: the records must carry 2013 without them.
    ASSERT_EQ(certificate("fnCFCertContBil", {L(" 2013 "), me}).result, 1);
    const QStringList lines = staged("C", me);
    // One header, three title records and one closing record. The check is fatal because the lines
    // are then read by index.
    ASSERT_EQ(lines.size(), 5);
    // The width is 2 for the record type, 6 for the body, 5 for the year with its letter and 60
    // for the padded name.
    EXPECT_EQ(lines.at(0).size(), 73);
    EXPECT_EQ(lines.at(0).left(2), L("01"));
    EXPECT_EQ(lines.at(0).mid(2, 6), istat());
    EXPECT_EQ(lines.at(0).mid(8, 5), L("2013C"));
    EXPECT_EQ(lines.at(0).mid(13), L("Comune di Esempio").leftJustified(60));
    // side, title, assessed or committed, collected or paid, residues carried forward
    const struct {
        const char *side, *title, *assessed, *collected, *residues;
    } titles[] = {{"E", "01", "000000000105050", "000000000085050", "000000000020000"},
                  {"E", "03", "000000000030000", "000000000025000", "000000000005000"},
                  {"S", "01", "000000000090000", "000000000070000", "000000000020000"}};
    // Title 1 of the revenue has two chapters, so its record must show 100000 plus 5050 as 105050,
    // filled with zeros to fifteen digits. Revenue comes before expenditure, and titles rise
    // within each side.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QString& r = lines.at(i + 1);
        // 15 characters of keys and three amounts of 15. A wrong width would shift the fields cut
        // below, hence the fatal check.
        ASSERT_EQ(r.size(), 60);
        EXPECT_EQ(r.left(2), L("02"));
        EXPECT_EQ(r.mid(2, 6), istat());
        EXPECT_EQ(r.mid(8, 4), L("2013"));
        EXPECT_EQ(r.mid(12, 1), L(titles[i].side));
        EXPECT_EQ(r.mid(13, 2), L(titles[i].title));
        EXPECT_EQ(r.mid(15, 15), L(titles[i].assessed));
        EXPECT_EQ(r.mid(30, 15), L(titles[i].collected));
        EXPECT_EQ(r.mid(45, 15), L(titles[i].residues));
    }
    // After the year come the number of title records in six digits, the revenue total and the
    // expenditure total: 3, then 105050 plus 30000, then 90000.
    EXPECT_EQ(lines.at(4), L("99") + istat() + L("2013000003000000000135050000000000090000"));
}

TEST_F(CertificatesDb, TheYearIsTakenAsTypedAndAFailureStagesNothing)
{
    const QString me = body->sessionText();
    ASSERT_EQ(certificate("fnCFCertContBil", {L("2013"), me}).result, 1);
    // A valid set is staged first, so that a refused call can be seen to leave it whole instead of
    // clearing it.
    const QStringList before = staged("C", me);
    const struct {
        const char* year;
        int result;
    } cases[] = {{"2013", 1}, {"2013 ", 1}, {"13", 0}, {"2O13", 0}, {"", 0}, {"2014", 0}};
    // Blanks after the year are accepted, but two digits, a letter O in place of the zero, an
    // empty text and a year not formed in SetUp are refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        const CallResult r = certificate("fnCFCertContBil", {L(c.year), me});
        EXPECT_EQ(r.result, c.result);
        // The message must be there exactly when the call fails, and empty when it succeeds.
        EXPECT_EQ(r.result == 0, !r.errDiag.isEmpty());
        // Holds for both outcomes: a success writes the same lines again, a failure touches none.
        EXPECT_EQ(staged("C", me), before);
    }
}

TEST_F(CertificatesDb, EachSessionGetsItsOwnLines)
{
    const QString me = body->sessionText();
    const QString other = QString::number(body->openSession(L("ADMIN"), L("PC02")));
    ASSERT_EQ(certificate("fnCFCertContBil", {L("2013"), me}).result, 1);
    const QStringList mine = staged("C", me);
    // The commitment changes between the two calls. Otherwise both sessions would stage equal text
    // and the comparison could not tell them apart.
    SqlRunner(body->connection()).exec(L("UPDATE CFSTAMPACONSS SET IMPTOTIMP = 95000 WHERE ESER = 2013"));
    ASSERT_EQ(certificate("fnCFCertContBil", {L("2013"), other}).result, 1);
    // The first session must still show 90000, though the table now holds 95000 and the other
    // session has been served.
    EXPECT_EQ(staged("C", me), mine);
    EXPECT_EQ(staged("C", other).size(), 5);
    EXPECT_NE(staged("C", other), mine);
    // the budget's kind stays apart from the final account's
    const QString year = rows("SELECT MIN(ESER) FROM CFCAPITOLIPEG").value(0);
    // Stages kind B for the very session that holds kind C, which must come through unchanged.
    ASSERT_EQ(certificate("fnCFCertBilPrev", {year, me}).result, 1);
    EXPECT_EQ(staged("C", me), mine);
}

TEST_F(CertificatesDb, TheBudgetsRecordsSumTheChaptersOfEachTitle)
{
    const QString me = body->sessionText();
    // Takes the earliest year that has chapters instead of a fixed one, since the chapters are not
    // inserted here.
    const QString year = rows("SELECT MIN(ESER) FROM CFCAPITOLIPEG").value(0);
    ASSERT_EQ(certificate("fnCFCertBilPrev", {year, me}).result, 1) << "year " << year.toStdString();
    const QStringList lines = staged("B", me);
    // A header, at least one title and the closing record.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first().mid(8, 5), year + L("P"));
    // the chapters cross-checked: each title's record, and the closing count and totals
    const QStringList titles = rows("SELECT APP || '|' || CODTIT || '|' || COALESCE(SUM(STANZINI), 0) || '|' || COALESCE(SUM(IMPCASSA), 0) FROM CFCAPITOLIPEG WHERE ESER = ? AND CODTIT IS NOT NULL "
                                    "GROUP BY APP, CODTIT ORDER BY APP, CODTIT",
                                    {year.toInt()});
    // The query groups and sorts by side and title as the records do, because the two lists are
    // compared index by index, the records one place further on for the header.
    ASSERT_EQ(lines.size(), titles.size() + 2);
    qint64 revenue = 0, expenditure = 0;
    for (int i = 0; i < titles.size(); ++i) {
        const QStringList t = titles.at(i).split(L("|"));
        const QString& r = lines.at(i + 1);
        EXPECT_EQ(r.size(), 45);
        // Side and title form one three-character key: E with title 1 must read E01.
        EXPECT_EQ(r.mid(12, 3), t.at(0) + t.at(1).rightJustified(2, QLatin1Char('0')));
        EXPECT_EQ(r.mid(15, 15).toLongLong(), t.at(2).toLongLong()) << r.toStdString();
        EXPECT_EQ(r.mid(30, 15).toLongLong(), t.at(3).toLongLong()) << r.toStdString();
        (t.at(0) == L("E") ? revenue : expenditure) += t.at(2).toLongLong();
    }
    const QString& last = lines.last();
    EXPECT_EQ(last.left(2), L("99"));
    // The closing record holds the count in six digits from position 12, then two totals of
    // fifteen. They add up the first amount of the title records (STANZINI), not the cash one.
    EXPECT_EQ(last.mid(12, 6).toInt(), titles.size());
    EXPECT_EQ(last.mid(18, 15).toLongLong(), revenue);
    EXPECT_EQ(last.mid(33, 15).toLongLong(), expenditure);
    EXPECT_EQ(certificate("fnCFCertBilPrev", {L("1990"), me}).result, 0) << "a year without chapters";
}

TEST_F(CertificatesDb, TheHarmonisedBudgetIsComputedAnewOrExtractedAsLastComputed)
{
    const QString me = body->sessionText();
    SqlRunner sql(body->connection());
    // competence (row 1) and cash (row 3) of two units
    sql.exec(L("DELETE FROM CFBILPRE118 WHERE ESER = 2016"));
    // The row numbered 2 must not reach the certificate: with its 5000 added, the expenditure
    // competence would no longer be 999,99.
    sql.exec(L("INSERT INTO CFBILPRE118 (ESER, APP, UEB118, NUMRIGA, PREV1) VALUES (2016, 'E', '10101', 1, 150000), (2016, 'E', '10101', 3, 120000), "
               "(2016, 'S', '0101', 1, 99999), (2016, 'S', '0101', 2, 5000), (2016, 'S', '0101', 3, 80000)"));
    // The mode chooses between S, which computes from the budget rows, and N, which extracts the
    // lines kept from an earlier computation.
    const auto run = [&](const char* code, const char* act, const char* mode) {
        return certificate("fnCFCertificatiPrevIns", {L(" 2016 "), L(code), L(act), L(mode), me, L("?")});
    };
    const struct {
        const char *code, *act, *mode, *why;
    } refused[] = {{"", "1", "S", "no body code"},    {"AB-1", "1", "S", "a code with a dash"}, {"E1", "5", "S", "an act beyond the four"},
                   {"E1", "1", "X", "neither mode"}, {"E1", "1", "N", "never computed"}};
    // These must run before the first computation, since the last of them expects that there is
    // nothing yet to extract.
    for (const auto& r : refused)
        EXPECT_EQ(run(r.code, r.act, r.mode).result, 0) << r.why;
    // No refusal may leave even the opening lines of the XML behind.
    EXPECT_TRUE(staged("B", me).isEmpty());
    const CallResult computed = run("E1", "2", "S");
    ASSERT_EQ(computed.result, 1) << computed.errDiag.toStdString();
    const QStringList lines{
        L("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"),
        L("<CertificatoPreventivo xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"certprev118.xsd\">"),
        L("\t<Intestazione><CodiceEnte>E1</CodiceEnte><Esercizio>2016</Esercizio><TipoAtto>2</TipoAtto></Intestazione>"),
        L("\t<Voce parte=\"E\" codice=\"10101\"><Competenza>1500,00</Competenza><Cassa>1200,00</Cassa></Voce>"),
        L("\t<Voce parte=\"S\" codice=\"0101\"><Competenza>999,99</Competenza><Cassa>800,00</Cassa></Voce>"),
        L("</CertificatoPreventivo>")};
    EXPECT_EQ(staged("B", me), lines);
    // The value returned is the number of lines staged: three opening lines, one for each of the
    // two units and the closing tag.
    EXPECT_EQ(computed.values.last(), L("6"));
    // extracting writes the figures kept, not the budget as it now stands
    sql.exec(L("UPDATE CFBILPRE118 SET PREV1 = 1 WHERE ESER = 2016"));
    // The budget rows now hold 1, so equal lines can only come from the figures kept.
    ASSERT_EQ(run("E1", "2", "N").result, 1);
    EXPECT_EQ(staged("B", me), lines);
    ASSERT_EQ(run("E1", "2", "S").result, 1);
    // Computing again picks up the changed rows: 1 hundredth is written 0,01. Index 3 is the first
    // unit, after the three opening lines.
    EXPECT_TRUE(staged("B", me).at(3).contains(L("<Competenza>0,01</Competenza>")));
}

} // namespace
