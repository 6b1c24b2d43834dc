// The checks print forms run on their filter edits, the approval year, the designer right and the
// dropping of a print's views.

#include "PrintDbFixture.h"

#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSet.h"
#include "database/engine/Call.h"
#include "print/PrintClass.h"
#include "testing/ScriptedResponder.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::print;

namespace {

// Gives one value per option and ignores the language. As the name is raised to upper case before
// the lookup, the keys must be in upper case.
class OneOption : public OptionSource {
public:
    QHash<QString, QString> rows;
    std::optional<QString> option(const QString& name, QChar) const override
    {
        auto it = rows.constFind(name.toUpper());
        if (it == rows.constEnd()) return std::nullopt;
        return *it;
    }
};

TEST(PrintYear, ApprovalYearPlusOneOrAWarning)
{
    struct Case { const char* what; const char* value; const char* year; bool warned; };
    const Case cases[] = {
        {"approved 2023", "2023", "2024", false},
        {"blank", "  ", "", true},
        {"missing", nullptr, "", true},
        {"not a year", "duemila", "", true},
    };
    for (const Case& c : cases) {
        OneOption o;
        // A null value leaves the option out altogether, which is a different case from the blank
        // one.
        if (c.value) o.rows.insert(QStringLiteral("ANNOAPPBIL"), QString::fromLatin1(c.value));
        controls::TCVEdit edit;
        edit.SetText(QStringLiteral("1999")); // cleared first
        // A fresh responder for each case, in place before the call, so that the count starts from
        // zero and covers only this case's message.
        corvan::testing::ScriptedResponder boxes;
        ImpostaAnnoDaApprovazione(o, edit);
        // "2023" gives "2024"; in the other cases the old "1999" must be gone, so a form cannot go
        // on with a year that was not confirmed.
        EXPECT_EQ(edit.GetText(), QString::fromLatin1(c.year)) << c.what;
        // Stops the test when the count is wrong, because last() below needs a message to read.
        ASSERT_EQ(boxes.count(), c.warned ? 1 : 0) << c.what;
        if (c.warned) {
            EXPECT_EQ(boxes.last().caption, QStringLiteral("Controllo Anno"));
            EXPECT_EQ(boxes.last().text, QStringLiteral("Anno di approvazione del bilancio non presente."));
            EXPECT_EQ(boxes.last().icon, IconWarning);
        }
    }
}

// When the start lies after the end, the edit being left receives the limit of the data on its own
// side: the earliest date for the start, the latest for the end. Equal dates pass, although the
// message asks for a start that comes before the end.
TEST(PrintRanges, DateRangeFallsBackToTheDataOnTheEdgeBeingLeft)
{
    TDataSet data;
    data.addField(QStringLiteral("DTA"), FieldType::Text);
    data.open();
    // The data hold dates as year-month-day and the edits show day/month/year, so 2024-01-05 must
    // come back as 05/01/2024 and 2024-12-20 as 20/12/2024.
    for (const char* d : {"2024-01-05", "2024-06-30", "2024-12-20"}) data.appendRecord({QString::fromLatin1(d)});
    QLineEdit start, end;
    struct Case { const char* what; const char* from; const char* to; bool leaveStart; const char* message; const char* fallback; };
    const Case cases[] = {
        {"equal dates pass", "10/03/2024", "10/03/2024", true, nullptr, nullptr},
        {"end one day earlier, leaving the start", "10/03/2024", "09/03/2024", true,
         "La data di inizio deve essere inferiore alla data di fine", "05/01/2024"},
        {"end one day earlier, leaving the end", "10/03/2024", "09/03/2024", false,
         "La data di fine deve essere superiore alla data di inizio", "20/12/2024"},
        {"an empty mask is no date", "10/03/2024", "  /  /    ", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        start.setText(QString::fromLatin1(c.from));
        end.setText(QString::fromLatin1(c.to));
        corvan::testing::ScriptedResponder boxes;
        // The sender decides both the wording of the message and which edit is replaced.
        QLineEdit* sender = c.leaveStart ? &start : &end;
        ControllaIntervalloDate(sender, &start, &end, QStringLiteral("DTA"), &data);
        ASSERT_EQ(boxes.count(), c.message ? 1 : 0) << c.what;
        if (!c.message) {
            // A range that passes must leave both texts exactly as typed, the empty mask included.
            EXPECT_EQ(start.text(), QString::fromLatin1(c.from)) << c.what;
            EXPECT_EQ(end.text(), QString::fromLatin1(c.to)) << c.what;
            continue;
        }
        EXPECT_EQ(boxes.last().text, QString::fromLatin1(c.message)) << c.what;
        EXPECT_EQ(boxes.last().icon, IconWarning) << c.what;
        EXPECT_EQ(sender->text(), QString::fromLatin1(c.fallback)) << c.what;
    }
}

TEST(PrintOptionsRow, InstallationAndStatuteReadersLeaveTheOptionsWhereTheyWere)
{
    TDataSet q;
    q.addField(QStringLiteral("DESOPZIONE"), FieldType::Text);
    q.addField(QStringLiteral("OPZIONE"), FieldType::Text);
    q.open();
    // The readers look for a record before the current one, ORDCOLLANG, and for one after it,
    // INDSTATSPECIALE, so the position has to be restored from either direction.
    q.appendRecord({QStringLiteral("ORDCOLLANG"), QStringLiteral("0S1S----0")});
    q.appendRecord({QStringLiteral("NOMENTE"), QStringLiteral("Valdoria")});
    q.appendRecord({QStringLiteral("INDSTATSPECIALE"), QStringLiteral("1")});
    const DataSetOptionSource o(&q);
    q.first();
    q.next(); // on NOMENTE, as a print form may have left it
    EXPECT_TRUE(IsInstallazioneBilingue(o));
    EXPECT_EQ(q.fieldByName(QStringLiteral("DESOPZIONE"))->asString(), QStringLiteral("NOMENTE"));
    EXPECT_EQ(GetIndStatSpeciale(o), QStringLiteral("1"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("DESOPZIONE"))->asString(), QStringLiteral("NOMENTE"));
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class PrintHelpersDb : public corvan::print::testing::PrintDb {};

TEST_F(PrintHelpersDb, CodeRangeTakesTheSmallestOrLargestCode)
{
    TCVOraQuery kinds(&session, QStringLiteral("SELECT IDDESCRATTO, DESCRATTO FROM CFDESCRATTI"));
    // Set before the query opens, so the codes are integers: compared as text, 10 would come
    // before 9.
    kinds.setColumnType(QStringLiteral("IDDESCRATTO"), FieldType::Integer);
    kinds.open();
    TDataSource source(&kinds);
    const int smallest = count(QStringLiteral("SELECT MIN(IDDESCRATTO) FROM CFDESCRATTI"));
    const int largest = count(QStringLiteral("SELECT MAX(IDDESCRATTO) FROM CFDESCRATTI"));
    // If there were only one kind, smallest and largest would be equal and the cases could not
    // tell which limit was used.
    ASSERT_LT(smallest, largest);
    controls::TCVEdit start, end;
    // The check receives only the edits, so the codes to fall back on have to come from their
    // lookup source and field.
    for (controls::TCVEdit* e : {&start, &end}) {
        e->SetLookupSource(&source);
        e->SetLookupField(QStringLiteral("IDDESCRATTO"));
    }
    struct Case { const char* what; int from, to; bool leaveStart, validEnd; const char* message; int expected; };
    const Case cases[] = {
        {"equal codes pass", 3, 3, true, true, nullptr, 3},
        {"end below start, leaving the start", 4, 2, true, true, "Il codice di inizio deve essere inferiore al codice di fine", smallest},
        {"end below start, leaving the end", 4, 2, false, true, "Il codice di fine deve essere superiore al codice di inizio", largest},
        {"a code not validated is not compared", 4, 2, true, false, nullptr, 4},
    };
    for (const Case& c : cases) {
        start.SetText(QString::number(c.from));
        end.SetText(QString::number(c.to));
        // Both flags are set anew for each case, since the check compares only codes that were
        // validated: in the last case 4 stays, although the end is 2.
        start.Valid = true;
        end.Valid = c.validEnd;
        corvan::testing::ScriptedResponder boxes;
        controls::TCVEdit* sender = c.leaveStart ? &start : &end;
        ControllaIntervalloCodici(sender, &start, &end);
        ASSERT_EQ(boxes.count(), c.message ? 1 : 0) << c.what;
        if (c.message) EXPECT_EQ(boxes.last().text, QString::fromLatin1(c.message)) << c.what;
        EXPECT_EQ(sender->GetText(), QString::number(c.expected)) << c.what;
    }
}

// The right needs a row of kind STPPERS for the user behind the session code, not just any row of
// that user.
TEST_F(PrintHelpersDb, DesignerRightFollowsThePersonalisationOfTheSessionsUser)
{
    db::SqlRunner sql(conn);
    // The table is created only where the schema does not already have it.
    if (!sql.tableExists(QStringLiteral("CFUTENTIPERS")))
        sql.execDirect(QStringLiteral("CREATE TABLE CFUTENTIPERS (IDUTENTEPERS INTEGER, IDRUTENTE INTEGER, TIPOPERS VARCHAR(10))"));
    // A second session, for user 2, while the rows below belong to user 1.
    const QString other = QString::number(db::BeginSession(conn, 2, QStringLiteral("VERDI"), QStringLiteral("PC2")));
    sql.exec(QStringLiteral("INSERT INTO CFUTENTIPERS (IDUTENTEPERS, IDRUTENTE, TIPOPERS) VALUES (1, 1, 'VISIBGEST')"));
    EXPECT_FALSE(IsUtenteStampePers(&session, ses)) << "another kind of personalisation";
    sql.exec(QStringLiteral("INSERT INTO CFUTENTIPERS (IDUTENTEPERS, IDRUTENTE, TIPOPERS) VALUES (2, 1, 'STPPERS')"));
    EXPECT_TRUE(IsUtenteStampePers(&session, ses));
    EXPECT_FALSE(IsUtenteStampePers(&session, other)) << "the right is the user's, not everyone's";
    // A code that is not a plain number gives no right, and neither does a missing session.
    EXPECT_FALSE(IsUtenteStampePers(&session, QStringLiteral("1 OR 1=1")));
    EXPECT_FALSE(IsUtenteStampePers(nullptr, ses));
}

// A refused request returns 0 and an accepted one 1. Refused are a missing call object, an empty
// name, digits alone, and a name with characters that do not belong in one.
TEST_F(PrintHelpersDb, DroppingAViewNeedsAViewNameAndACallObject)
{
    corvan::testing::ScriptedResponder boxes;
    EXPECT_EQ(EliminaVista(nullptr, QStringLiteral("VWPRN_1")), 0);
    EXPECT_EQ(EliminaVista(&proc, QString()), 0);
    // digits alone would drop every view of that session
    EXPECT_EQ(EliminaVista(&proc, ses), 0);
    EXPECT_EQ(EliminaVista(&proc, QStringLiteral("VW; DROP TABLE CFFIRME")), 0);
    EXPECT_EQ(EliminaVista(&proc, QStringLiteral("VWPRNNONESISTE")), 1); // nothing to drop is no error
    // Refusals show no message, so the return value is the only sign a caller gets.
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFFIRME")), 0);
}

} // namespace
