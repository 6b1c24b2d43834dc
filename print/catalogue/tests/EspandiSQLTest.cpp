/*
 * Checks how a stored definition and the values typed for its placeholders become a runnable
 * SELECT. One table of cases compares the result code, message and exact text returned by
 * EspandiSQL. A second table expands its statements the same way, then passes them to
 * RunCatalogueQuery on a small table and counts the rows, so that text which looks right is also
 * proved to run. Both tables feed parameterized tests, and a separate test covers how the list of
 * values is split.
 */
#include "print/catalogue/CatalogueQuery.h"
#include "print/catalogue/PkPagStampe.h"
#include "testing/TestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace corvan::catalogue;

namespace {

struct ExpansionCase {
    const char* name;
    const char* stored;
    // Values are joined by § and matched to the placeholders in order. NoFilterDo in a position
    // means that its condition is to be left out.
    const char* values;
    // "N" expands the whole statement. "S" gives totals: the first selected column and the first
    // GROUP BY column go, so A, SUM(B) grouped by A, C becomes SUM(B) grouped by C.
    const char* mode;
    bool keepMarkers;
    // 1 is success, -1 a value that does not suit its placeholder, -499 a missing SELECT or FROM.
    // The failing cases expect empty SQL, and only -499 comes with a message.
    int result;
    const char* message;
    // Compared character by character, so the doubled or trailing blanks left where something was
    // removed are part of the expectation.
    const char* sql;
};

// An omitted condition takes one neighbouring AND with it, its parentheses if they enclose nothing
// else, and WHERE itself when no condition remains. Amounts use a dot for thousands and a comma
// for decimals: 1.234,50 becomes 123450, while 1,005 is refused because it is not a whole number
// of cents. Dates are checked against the calendar, so 31/02/2024 fails. Tidying must not reach
// inside a quoted value, as the last case shows.
const ExpansionCase Cases[] = {
    { "select_list_and_int", "SELECT A, B FROM T WHERE X = [INT:Numero] ORDER BY A", "5", "N", false, 1, "",
        "SELECT A,  B FROM T  WHERE X = 5 " " " },
    { "txt_quote_doubled", "SELECT A FROM T WHERE B = [TXT:Nome]", "D'Arco", "N", false, 1, "",
        "SELECT A FROM T  WHERE B = 'D''Arco' " },
    { "txt_cannot_close_literal", "SELECT A FROM T WHERE B = [TXT:Nome]", "x' OR '1'='1", "N", false, 1, "",
        "SELECT A FROM T  WHERE B = 'x'' OR ''1''=''1' " },
    { "dta_iso_literal", "SELECT A FROM T WHERE D >= [DTA:Dal]", "01/02/2024", "N", false, 1, "",
        "SELECT A FROM T  WHERE D >= '2024-02-01' " },
    { "dtas_iso_literal", "SELECT A FROM T WHERE D >= [DTAS:Dal]", "01/02/2024", "N", false, 1, "",
        "SELECT A FROM T  WHERE D >= '2024-02-01' " },
    { "dta_not_a_date", "SELECT A FROM T WHERE D >= [DTA:Dal]", "31/02/2024", "N", false, -1, "", "" },
    { "left_out_goes_with_following_and", "SELECT A FROM T WHERE A = [TXT:x] AND B = 2", "NoFilterDo", "N", false, 1,
        "", "SELECT A FROM T  WHERE  B = 2 " },
    { "left_out_goes_with_preceding_and", "SELECT A FROM T WHERE B = 2 AND A = [TXT:x]", "NoFilterDo", "N", false, 1,
        "", "SELECT A FROM T  WHERE B = 2 " },
    { "left_out_only_condition", "SELECT A FROM T WHERE A = [TXT:x]", "NoFilterDo", "N", false, 1, "",
        "SELECT A FROM T   " },
    { "left_out_in_parentheses", "SELECT A FROM T WHERE ( A = [TXT:x] ) AND B = 2", "NoFilterDo", "N", false, 1, "",
        "SELECT A FROM T  WHERE  B = 2 " },
    { "filter_and_left_out", "SELECT A FROM T WHERE A = [TXT:x] AND B = [INT:y]", "k§NoFilterDo§", "N", false, 1,
        "", "SELECT A FROM T  WHERE A = 'k' " },
    { "missing_from", "SELECT A WHERE X = 1", "", "N", false, -499, "La clausola FROM è obbligatoria ", "" },
    { "missing_select", "A FROM T", "", "N", false, -499, "La clausola SELECT è obbligatoria ", "" },
    { "int_not_a_number", "SELECT A FROM T WHERE X = [INT:n]", "1 OR 1=1", "N", false, -1, "", "" },
    { "int_comma_cannot_add_a_value", "SELECT A FROM T WHERE X IN ([IMP:n])", "1.234,50", "N", false, 1, "",
        "SELECT A FROM T  WHERE X IN (123450) " },
    // amount columns hold cents: the amount typed is compared in cents
    { "imp_in_cents", "SELECT A FROM T WHERE X >= [IMP:Min]", "150,5", "N", false, 1, "",
        "SELECT A FROM T  WHERE X >= 15050 " },
    { "imp_negative_in_cents", "SELECT A FROM T WHERE X >= [IMP:Min]", "-0,75", "N", false, 1, "",
        "SELECT A FROM T  WHERE X >= -75 " },
    { "imp_fraction_of_a_cent_refused", "SELECT A FROM T WHERE X >= [IMP:Min]", "1,005", "N", false, -1, "", "" },
    { "imp_not_an_amount", "SELECT A FROM T WHERE X >= [IMP:Min]", "1 OR 1=1", "N", false, -1, "", "" },
    { "totals_mode", "SELECT A, SUM(B) FROM T GROUP BY A, C", "", "S", false, 1, "",
        "SELECT  SUM(B) FROM T   GROUP BY  C" },
    { "markers_cut", "SELECT CODICE [Codice:10] FROM T", "", "N", false, 1, "", "SELECT CODICE  FROM T  " },
    { "markers_kept", "SELECT CODICE [Codice:10] FROM T", "", "N", true, 1, "", "SELECT CODICE [Codice:10] FROM T  " },
    { "braces_removed", "SELECT ,,,,, {COALESCE(V.IMP,0)} TOTALE [Totale:80] FROM V", "", "N", false, 1, "",
        "SELECT  COALESCE(V.IMP, 0) TOTALE  FROM V  " },
    { "placeholder_without_label", "SELECT A FROM T WHERE X = [INT]", "7", "N", false, 1, "",
        "SELECT A FROM T  WHERE X = 7 " },
    { "unknown_kind_disappears", "SELECT A FROM T WHERE X = 1 [FOO:bar]", "z", "N", false, 1, "",
        "SELECT A FROM T  WHERE X = 1  " },
    { "placeholders_beyond_values_stay", "SELECT A FROM T WHERE X = [INT:a] AND Y = [INT:b]", "1", "N", false, 1, "",
        "SELECT A FROM T  WHERE X = 1 AND Y = [INT:b] " },
    { "value_not_tidied", "SELECT A FROM T WHERE X = [TXT:a]", "p AND ) ( )", "N", false, 1, "",
        "SELECT A FROM T  WHERE X = 'p AND ) ( )' " },
};

class EspandiSQLCases : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(EspandiSQLCases, Expands)
{
    const ExpansionCase& c = GetParam();
    // The tables hold UTF-8 text, in which § takes two bytes; decoding it byte by byte would break
    // the separator.
    const EspansioneSQL r = EspandiSQL(QString::fromUtf8(c.stored), QString::fromUtf8(c.values),
        QStringLiteral("0"), QString::fromUtf8(c.mode), c.keepMarkers);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.message.toStdString(), std::string(c.message));
    EXPECT_EQ(r.sql.toStdString(), std::string(c.sql));
}

// The case name becomes part of the test name, so it must be unique in its table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EspandiSQLCases, ::testing::ValuesIn(Cases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitParameterValues, TrailingSeparatorAddsNoValue)
{
    // A § at the end closes the last value, but two in a row enclose an empty one. Dropping that
    // empty value would shift the later values onto the wrong placeholders.
    EXPECT_EQ(SplitParameterValues(QStringLiteral("a§")), QStringList({ "a" }));
    EXPECT_EQ(SplitParameterValues(QStringLiteral("a§§b")), QStringList({ "a", "", "b" }));
    EXPECT_TRUE(SplitParameterValues(QString()).isEmpty());
}

// The expanded statements run on the engine of the test run and select the rows the filters ask.
struct RunCase {
    const char* name;
    const char* stored;
    const char* values;
    int rows;
};

// The expected counts follow from the four rows inserted below. For by_amount, 1,5 becomes 150
// cents and the OR condition is dropped, leaving 250 and 300. For by_amount_bound, 2,50 becomes
// 250, and >= keeps the row that equals it. INT takes 150 as it stands, without turning it into
// cents.
const RunCase RunCases[] = {
    { "all", "SELECT ,,,,, T.NOME [Nome:100], T.IMPORTO [Importo:80] FROM RPTT T WHERE T.NOME = [TXT:Nome] "
             "AND T.DTA >= [DTA:Dal] ORDER BY T.NOME [Nome]", "NoFilterDo§NoFilterDo§", 4 },
    { "by_name", "SELECT T.NOME FROM RPTT T WHERE T.NOME = [TXT:Nome] AND T.DTA >= [DTA:Dal]", "O'Neil§NoFilterDo", 1 },
    { "by_date", "SELECT T.NOME FROM RPTT T WHERE ( T.NOME = [TXT:Nome] ) AND T.DTA >= [DTA:Dal]",
        "NoFilterDo§01/03/2024", 2 },
    { "by_amount", "SELECT T.NOME FROM RPTT T WHERE T.IMPORTO > [IMP:Min] OR T.NOME = [TXT:n]", "1,5§NoFilterDo", 2 },
    { "by_amount_bound", "SELECT T.NOME FROM RPTT T WHERE T.IMPORTO >= [IMP:Min]", "2,50", 2 },
    { "by_number", "SELECT T.NOME FROM RPTT T WHERE T.IMPORTO > [INT:Min] OR T.NOME = [TXT:n]", "150§NoFilterDo", 2 },
    { "injection_is_data", "SELECT T.NOME FROM RPTT T WHERE T.NOME = [TXT:Nome]", "x' OR '1'='1", 0 },
};

class ExpandedRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(ExpandedRuns, RunsOnEngine)
{
    corvan::testing::TestDatabase tdb;
    QSqlDatabase db = tdb.connection();
    QSqlQuery q(db);
    // Dates are stored as yyyy-mm-dd text, so comparing them as strings with the expanded literal
    // also compares them in time. Amounts are whole cents.
    ASSERT_TRUE(q.exec("CREATE TABLE RPTT (NOME VARCHAR(30), IMPORTO BIGINT, DTA VARCHAR(10))"));
    for (const char* ins : { "INSERT INTO RPTT VALUES ('Rossi', 100, '2024-01-15')",
             "INSERT INTO RPTT VALUES ('O''Neil', 250, '2024-02-20')",
             "INSERT INTO RPTT VALUES ('Bianchi', 300, '2024-03-01')",
             "INSERT INTO RPTT VALUES ('Verdi', 50, '2024-04-30')" })
        ASSERT_TRUE(q.exec(ins));
    const RunCase& c = GetParam();
    const EspansioneSQL r = EspandiSQL(QString::fromUtf8(c.stored), QString::fromUtf8(c.values), "0", "N", false);
    // Stops here if the expansion failed, so that a refused value is not reported as a database
    // error.
    ASSERT_EQ(r.result, 1) << r.sql.toStdString();
    // Must use the connection on which RPTT was created.
    const CatalogueRows rows = RunCatalogueQuery(db, r.sql);
    ASSERT_TRUE(rows.ok) << rows.message.toStdString() << " / " << r.sql.toStdString();
    EXPECT_EQ(int(rows.rows.size()), c.rows) << r.sql.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpandedRuns, ::testing::ValuesIn(RunCases),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
