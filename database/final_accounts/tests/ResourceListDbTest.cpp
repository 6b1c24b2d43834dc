// The list of resources of a formed year, on the engine of the run: written from the formed revenue
// by resource (residues, competence and their total), corrected row by row only under this session's
// lock of the year's list, which keeps the derived amounts and the total in step, and the session's
// certificate lines over it.

#include "database/final_accounts/tests/FinalAccountsDbFixture.h"
#include "database/engine/Sql.h"

using namespace corvan;
using namespace corvan::db;

namespace {

// Each test starts from a fresh body into which SetUp puts three formed chapter rows of 2013. The
// tests then call the database functions by name and compare whole rows, joined with bars, against
// literal texts. The list has to be written by fnPrnConsEVE before it can be locked, corrected or
// turned into certificate lines, so each test forms it itself. Amounts go into the calls as text
// with a decimal comma and come back from the tables in cents.
QString L(const char* s) { return QString::fromUtf8(s); }

class ResourceListDb : public corvan::db::testing::FinalAccountsDbTest {
protected:
    void SetUp() override
    {
        // The base class creates the body whose connection the insert uses, so it must run first.
        FinalAccountsDbTest::SetUp();
        // two chapters of one tax resource and one of the services' proceeds, formed for 2013
        SqlRunner(body->connection())
            .exec(L("INSERT INTO CFSTAMPACONSE (ESER, UEB, CAP, ART, CODTIT, CODCAT, CODRIS, DESRIS, IMPRESBIL, IMPCOMPBIL, IMPRESRISC, "
                    "IMPCOMPRISC, IMPRESRIP, IMPCOMPRIP, IMPRESACC, IMPCOMPACC, IMPMAGGMINRESSEGN, IMPMAGGMINCOMPSEGN) VALUES "
                    "(2013, '101', 1, 1, '1', '01', '0010', 'Imposta comunale', 5000, 100000, 3000, 80000, 1500, 15000, 4500, 95000, -500, -5000), "
                    "(2013, '101', 2, 1, '1', '01', '0010', 'Imposta comunale', 0, 20000, 0, 20000, 0, 0, 0, 20000, 0, 0), "
                    "(2013, '301', 3, 1, '3', '01', '0100', 'Proventi mense', 1000, 30000, 1000, 25000, 0, 6000, 1000, 31000, 0, 1000)"));
    }
    CallResult closing(const char* fn, const QStringList& args) { return call("pkStampeChiusura", fn, args); }
    // ORD puts R, C and T in that order within a resource; the tests pick rows by position and
    // depend on it.
    QStringList list()
    {
        return rows("SELECT CODTIT, CODCAT, CODVOCE, TIPO, DES, IMPBIL, IMPRISC, IMPRIP, IMPACC, IMPMAGGMIN, MODIFICABILE, FLESTERNALIZ "
                    "FROM VWFRMCFSTAMPACONSEVE WHERE ESER = 2013 ORDER BY CODTIT, CODCAT, CODVOCE, ORD");
    }
    // Builds the arguments in the order the update takes them: year, the three parts of the
    // resource, row type, three amounts, flag, session. The resource must hold exactly two
    // slashes, since each part becomes an argument of its own.
    static QStringList update(const char* resource, const char* tipo, const QStringList& amounts, const char* flag, const QString& session)
    {
        const QStringList key = L(resource).split(L("/"));
        return QStringList{L("2013")} + key + QStringList{L(tipo)} + amounts + QStringList{L(flag), session};
    }
};

TEST_F(ResourceListDb, TheListIsWrittenFromTheFormedRevenueByResource)
{
    EXPECT_EQ(closing("fnPrnConsEVE", {L("2014")}).result, 0) << "a year without a formed account";
    ASSERT_EQ(closing("fnPrnConsEVE", {L("2013")}).result, 1);
    // T is the sum of the R and C rows, for example 5000 + 120000 = 125000, and is the one type
    // marked N, not modifiable.
    EXPECT_EQ(list(), (QStringList{
                          L("1|01|0010|R|Imposta comunale|5000|3000|1500|4500|-500|S|I"),
                          L("1|01|0010|C|Imposta comunale|120000|100000|15000|115000|-5000|S|I"),
                          L("1|01|0010|T|Imposta comunale|125000|103000|16500|119500|-5500|N|I"),
                          // only the services' competence row says whether the service is outsourced
                          L("3|01|0100|R|Proventi mense|1000|1000|0|1000|0|S|I"),
                          L("3|01|0100|C|Proventi mense|30000|25000|6000|31000|1000|S|N"),
                          L("3|01|0100|T|Proventi mense|31000|26000|6000|32000|1000|N|I"),
                      }));
}

TEST_F(ResourceListDb, ARowIsCorrectedOnlyUnderThisSessionsLockOfTheYear)
{
    ASSERT_EQ(closing("fnPrnConsEVE", {L("2013")}).result, 1);
    const QString me = body->sessionText();
    const QString other = QString::number(body->openSession(L("ADMIN"), L("PC02")));
    const QStringList formed = list();
    // In order: budgeted, collected and assessed. The amount left and the difference are not
    // passed.
    const QStringList amounts{L("1300,00"), L("260,00"), L("320,00")};
    EXPECT_EQ(closing("fnCFStampaConsEVEUpd", update("3/01/0100", "C", amounts, "S", me)).result, 0) << "without the lock";
    // The lock names the year and no resource, so this one lock serves the corrections of both
    // resources below.
    ASSERT_EQ(closing("fnCFStampaConsEVERLkDph", {L("2013"), me, QString(), QString()}).result, 1);
    const CallResult taken = closing("fnCFStampaConsEVERLkDph", {L("2013"), other, QString(), QString()});
    EXPECT_EQ(taken.result, 0);
    EXPECT_FALSE(taken.errDiag.isEmpty());
    EXPECT_EQ(closing("fnPrnConsEVE", {L("2013")}).result, 0) << "regenerated while another session corrects it";
    EXPECT_EQ(closing("fnCFStampaConsEVEUpd", update("3/01/0100", "C", amounts, "S", other)).result, 0) << "by the other session";
    // These calls run under the valid lock and with the amounts accepted further down, so each
    // refusal must come from the row or the flag.
    const struct {
        const char *resource, *tipo, *flag, *why;
    } refused[] = {
        {"1/01/0010", "C", "S", "the flag on a row it does not apply to"},
        {"3/01/0100", "C", "I", "no flag on a row it applies to"},
        {"3/01/0100", "C", "X", "a flag that is neither S nor N"},
        {"3/01/0100", "T", "I", "a total"},
        {"3/01/0200", "C", "N", "a resource not in the list"},
    };
    for (const auto& r : refused)
        EXPECT_EQ(closing("fnCFStampaConsEVEUpd", update(r.resource, r.tipo, amounts, r.flag, me)).result, 0) << r.why;
    EXPECT_EQ(list(), formed);
    // what is left and the difference follow the three amounts, and the total the two rows
    ASSERT_EQ(closing("fnCFStampaConsEVEUpd", update("3/01/0100", "C", amounts, "S", me)).result, 1);
    // Left is 32000 - 26000 = 6000 and the difference 32000 - 130000 = -98000. The total adds the
    // untouched residues: 1000 + 130000 = 131000.
    EXPECT_EQ(list().mid(4), (QStringList{L("3|01|0100|C|Proventi mense|130000|26000|6000|32000|-98000|S|S"),
                                          L("3|01|0100|T|Proventi mense|131000|27000|6000|33000|-98000|N|I")}));
    EXPECT_EQ(list().mid(0, 4), formed.mid(0, 4));
    // the lock stays for further rows until the release, then the other session may take it
    EXPECT_EQ(closing("fnCFStampaConsEVEUpd", update("1/01/0010", "R", {L("50,00"), L("40,00"), L("45,00")}, "I", me)).result, 1);
    // A release by a session that does not hold the lock still returns 1, so the result alone does
    // not show that the lock is gone; the next call does.
    EXPECT_EQ(closing("fnCFStampaConsEVERls", {L("2013"), other}).result, 1);
    EXPECT_EQ(closing("fnCFStampaConsEVERLkDph", {L("2013"), other, QString(), QString()}).result, 0) << "released only by its holder";
    ASSERT_EQ(closing("fnCFStampaConsEVERls", {L("2013"), me}).result, 1);
    EXPECT_EQ(closing("fnCFStampaConsEVERLkDph", {L("2013"), other, QString(), QString()}).result, 1);
}

TEST_F(ResourceListDb, TheCertificateLinesAreTheSessionsOwn)
{
    ASSERT_EQ(closing("fnPrnConsEVE", {L("2013")}).result, 1);
    // The last returned value is the name of the relation holding the lines, which the queries
    // below put into their FROM clause.
    const CallResult mine = call("pkStampeXML", "fnVWXMLElencoRis", {L("2013"), body->sessionText(), L("?")});
    ASSERT_EQ(mine.result, 1) << mine.errDiag.toStdString();
    const QString other = QString::number(body->openSession(L("ADMIN"), L("PC02")));
    const CallResult theirs = call("pkStampeXML", "fnVWXMLElencoRis", {L("2014"), other, L("?")});
    ASSERT_EQ(theirs.result, 1);
    EXPECT_NE(mine.values.last(), theirs.values.last());
    // No list was formed for 2014, so the call succeeds but its relation is empty.
    EXPECT_TRUE(rows(("SELECT RIGAXML FROM " + theirs.values.last().toStdString()).c_str()).isEmpty());
    const QStringList lines = rows(("SELECT RIGAXML FROM " + mine.values.last().toStdString() + " ORDER BY NUMRIGA").c_str());
    // Two resources with three rows each; the assertion stops the test before the indexed reads
    // below could run past the end.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.at(0), L("\t<Risorsa titolo=\"1\" categoria=\"01\" voce=\"0010\" tipo=\"R\"><ResiduiStanziamenti>50,00</ResiduiStanziamenti>"
                             "<Riscossioni>30,00</Riscossioni><ResiduiDaRiportare>15,00</ResiduiDaRiportare><Accertamenti>45,00</Accertamenti>"
                             "<MaggioriMinoriEntrate>-5,00</MaggioriMinoriEntrate></Risorsa>"));
    // Index 4 is the services' competence row, whose flag N is written as NO. The residue line
    // above, with flag I, has no such element.
    EXPECT_TRUE(lines.at(4).endsWith(L("<MaggioriMinoriEntrate>10,00</MaggioriMinoriEntrate><Esternalizzato>NO</Esternalizzato></Risorsa>")));
}

} // namespace
