// The staging table of the data files: lines staged by session and kind come back in file order with
// their blanks, a line that would lose characters is refused before anything is staged, and the two
// clearing functions remove only what they name; a whole file staged in one call, or nothing of it.

#include "database/engine/Call.h"
#include "database/engine/CallProgress.h"
#include "database/engine/Function.h"
#include "database/treasury/Staging.h"
#include "database/treasury/StagingCalls.h"
#include "database/treasury/TreasuryDatabase.h"
#include "testing/BodyFixture.h"
#include "testing/DeclaredCalls.h"
#include "values/PackedLines.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace corvan::db {
namespace {

// Decodes the literal as UTF-8, so that accented letters and the euro sign in the expected texts
// compare as characters. An empty literal gives an empty string.
QString S(const char* s) { return QString::fromUtf8(s); }

class StagingDbTest : public ::testing::Test {
protected:
    // googletest runs it once for each suite that uses the fixture, before the suite's first
    // SetUp. The derived suite inherits it, so in a run of both suites the registration is done
    // twice.
    static void SetUpTestSuite() { RegisterTreasuryDatabase(); }
    // Each test gets a new body and, in it, a second session. Both sessions write to the same
    // staging table, so a read or a deletion that forgot the session would show in the other one's
    // lines.
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        other = body->openSession();
    }
    // Stages the lines in one transaction and lets the exception of a refusal through to the test,
    // which relies on both: the exception tells why, and the transaction leaves no part of the
    // lines.
    void stage(const QString& kind, qint64 codses, const QList<StagedLine>& lines)
    {
        RunInTransaction(body->connection(), [&](SqlRunner& sql) { StageLines(sql, kind, codses, lines); });
    }
    // Gives the lines as a reader gets them, text and continuation joined by whole(). An empty
    // kind reads the session's lines of all kinds, which the tests use to prove that nothing at
    // all was left.
    QStringList texts(const QString& kind, qint64 codses)
    {
        SqlRunner sql(body->connection());
        QStringList out;
        for (const StagedLine& l : ReadStagedLines(sql, kind, codses))
            out << l.whole();
        return out;
    }
    // Runs a declared function as the body's user, but under the session given, so that a test can
    // also name a session that is not open.
    template <class Fn> CallResult call(const typename Fn::In& in, qint64 session)
    {
        return corvan::testing::CallDeclared<Fn>(body->connection(), body->bodyUser(), in, session);
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    qint64 other = 0;
};

// The three parts of the key each decide once. The M lines go in as (2,1,0), (1,2,0), (1,1,5),
// (1,1,0), (3,0,0) and must come back as (1,1,0), (1,1,5), (1,2,0), (2,1,0), (3,0,0), with the
// empty last line still a line.
TEST_F(StagingDbTest, AFileIsItsSessionsLinesOfOneKindInTheirOrderWithTheirBlanks)
{
    const qint64 mine = body->sessionCode();
    // Exactly as long as the text column takes: the longest line that needs no continuation must
    // come back uncut.
    const QString full(StagedTextSize, QLatin1Char('x'));
    // staged out of order: the file is read by NUM, then NUMDETT, then CODORD
    stage(S("M"), mine,
        { { 2, 1, 0, S("terza") }, { 1, 2, 0, S("seconda  ") }, { 1, 1, 5, full }, { 1, 1, 0, S("  testata  ") }, { 3, 0, 0, S("") } });
    // Its place (1,1,3) lies between the M lines at (1,1,0) and (1,1,5), so a read of all kinds
    // has to put it second, between them.
    stage(S("R"), mine, { { 1, 1, 3, S("reversale") } });
    // The same kind and the same place as a line of the first session: the two must live side by
    // side, told apart by the session.
    stage(S("M"), other, { { 1, 1, 0, S("altra sessione") } });

    EXPECT_EQ(texts(S("M"), mine), (QStringList { S("  testata  "), full, S("seconda  "), S("terza"), S("") }));
    EXPECT_EQ(texts(S("R"), mine), QStringList { S("reversale") });
    EXPECT_EQ(texts(QString(), mine), (QStringList { S("  testata  "), S("reversale"), full, S("seconda  "), S("terza"), S("") }));
    EXPECT_EQ(texts(S("M"), other), QStringList { S("altra sessione") });

    // the electronic invoices' data module reads the table by these columns, then filters the session and kind
    QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT TRACCIATO, TRACCIATO1, INDTRAC, CODORD, CODSES FROM CTTRACCIATI "
                                                        "ORDER BY NUM, NUMDETT, CODORD"));
    QStringList rows;
    while (q.next())
        if (q.value(4).toLongLong() == mine && q.value(2).toString() == S("M"))
            rows << q.value(0).toString() + S("|") + q.value(3).toString();
    EXPECT_EQ(rows.first(), S("  testata  |0"));
    EXPECT_EQ(rows.size(), 5);
}

// Each refusal is checked twice, by the start of its message and by the table left empty. A bad
// line or kind raises Refusal, while a repeated place reaches the database's key and raises
// DbError.
TEST_F(StagingDbTest, ALineThatWouldNotFitIsRefusedByItsNumberAndNothingIsStaged)
{
    const qint64 mine = body->sessionCode();
    const struct {
        const char* name;
        QString kind;
        QList<StagedLine> lines;
        const char* diagnostic;
    } cases[] = {
        { "line too long", S("V"), { { 1, 0, 0, S("ok") }, { 2, 0, 0, QString(StagedTextSize + 1, QLatin1Char('x')) } }, "Riga 2 " },
        { "continuation too long", S("V"), { { 1, 0, 0, S("ok"), QString(StagedText1Size + 1, QLatin1Char('x')) } }, "Riga 1 " },
        { "kind of three letters", S("VAR"), { { 1, 0, 0, S("ok") } }, "Tipo di tracciato non valido" },
        { "kind with a quote", S("V'"), { { 1, 0, 0, S("ok") } }, "Tipo di tracciato non valido" },
        { "empty kind", QString(), { { 1, 0, 0, S("ok") } }, "Tipo di tracciato non valido" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reaching the line after the call means that the file was accepted, which is a failure.
        // An exception of another type is not caught here and fails the test as well.
        try {
            stage(c.kind, mine, c.lines);
            ADD_FAILURE() << "staged";
        } catch (const Refusal& e) {
            EXPECT_TRUE(e.message().startsWith(S(c.diagnostic))) << e.message().toStdString();
        }
        // Read without a kind, so that a line stored under an unexpected kind would be seen too.
        EXPECT_TRUE(texts(QString(), mine).isEmpty());
    }
    // the same place twice would drop a line of the file: the key refuses it
    EXPECT_THROW(stage(S("V"), mine, { { 1, 0, 0, S("a") }, { 1, 0, 0, S("b") } }), DbError);
    // The first of the two lines is good by itself; it has to go with the second, or half a file
    // would stay.
    EXPECT_TRUE(texts(QString(), mine).isEmpty());
}

TEST_F(StagingDbTest, AnImportedLineKeepsItsNumberAndAllItsCharacters)
{
    const qint64 mine = body->sessionCode();
    // Longer than the text column: the first StagedTextSize characters fill it and the 2000 that
    // follow go to the continuation.
    const QString line = QString(StagedTextSize, QLatin1Char('a')) + QString(2000, QLatin1Char('b'));
    RunInTransaction(body->connection(), [&](SqlRunner& sql) {
        // Number 1 is staged before number 0, so the order checked below comes from the numbers
        // and not from the order of insertion.
        StageImportedLine(sql, S("X"), mine, 1, line);
        StageImportedLine(sql, S("X"), mine, 0, S("prima"));
    });
    SqlRunner sql(body->connection());
    const QList<StagedLine> lines = ReadStagedLines(sql, S("X"), mine);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].num, 0);
    EXPECT_EQ(lines[0].whole(), S("prima"));
    EXPECT_EQ(lines[1].num, 1);
    // The split falls exactly at the column's size; whole() then has to give the line back with
    // nothing lost or doubled at the join.
    EXPECT_EQ(lines[1].text.size(), StagedTextSize);
    EXPECT_EQ(lines[1].whole(), line);

    // a line end inside the text is several lines of the file in one: refused by its number, whichever
    // end it is, and nothing of it is staged
    for (const QString& end : {S("\r"), S("\n"), S("\r\n")}) {
        // Line ends do not show in a trace, so their bytes are given in hex: 0d, 0a or 0d0a.
        SCOPED_TRACE(end.toUtf8().toHex().toStdString());
        try {
            RunInTransaction(body->connection(), [&](SqlRunner& sql) { StageImportedLine(sql, S("X"), mine, 6, S("uno") + end + S("due")); });
            ADD_FAILURE() << "staged";
        } catch (const Refusal& r) {
            EXPECT_TRUE(r.message().startsWith(S("Riga 7 del file: contiene un fine riga"))) << r.message().toStdString();
        }
    }
    EXPECT_EQ(ReadStagedLines(sql, S("X"), mine).size(), 2);
}

TEST_F(StagingDbTest, TheClearingFunctionsRemoveOnlyTheSessionsLinesTheyName)
{
    const qint64 mine = body->sessionCode();
    const auto fill = [&] {
        for (const qint64 s : { mine, other })
            for (const char* kind : { "V", "I", "XV" })
                stage(S(kind), s, { { 1, 0, 0, S(kind) } });
    };
    fill();
    const CallResult one = call<sf::fnCTTracciatiDelTipo>({ .INDTRAC = S("I") }, mine);
    ASSERT_EQ(one.result, 1) << one.errDiag.toStdString();
    EXPECT_EQ(texts(QString(), mine), (QStringList { S("V"), S("XV") }));
    EXPECT_EQ(texts(QString(), other).size(), 3);

    const CallResult all = call<sf::fnCTTracciatiDel>({}, mine);
    ASSERT_EQ(all.result, 1) << all.errDiag.toStdString();
    EXPECT_TRUE(texts(QString(), mine).isEmpty());
    EXPECT_EQ(texts(QString(), other).size(), 3);

    // a kind is required, and a session that is not open clears nothing
    EXPECT_EQ(call<sf::fnCTTracciatiDelTipo>({ .INDTRAC = QString() }, mine).result, 0);
    EXPECT_EQ(call<sf::fnCTTracciatiDel>({}, 999999).result, 0);
    // The other session's three lines outlast all four calls, those that succeeded and those
    // refused.
    EXPECT_EQ(texts(QString(), other).size(), 3);
}

// A whole received file in one call of a package's fnCTTracciatiInsRighe, as the import forms stage it.
class WholeFileStagingDbTest : public StagingDbTest {
protected:
    // Builds the arguments in the order the function takes them: text, lengths, first number, the
    // kind if there is one, session. A null kind leaves the argument out, for a package whose
    // function has none; an empty one is passed on, and is refused.
    CallResult stageFile(const char* package, const QStringList& lines, const char* kind = nullptr, const QString& first = QStringLiteral("0"))
    {
        const PackedLines packed = PackLines(lines);
        QStringList args{packed.text, packed.lengths, first};
        if (kind)
            args << S(kind);
        args << body->sessionText();
        return ExecuteCall(body->connection(), body->bodyUser(), S(package), S("fnCTTracciatiInsRighe"), args);
    }
    // Counts the whole table, whatever the session and kind, so a row left in the wrong place is
    // counted too.
    qint64 stagedRows() { return SqlRunner(body->connection()).scalar(S("SELECT COUNT(*) FROM CTTRACCIATI")).toLongLong(); }
};

TEST_F(WholeFileStagingDbTest, AFileOfThousandsOfLinesIsStagedWholeInItsOrderAndReadBack)
{
    const qint64 mine = body->sessionCode();
    QStringList lines;
    for (int i = 0; i < 3500; ++i)
        lines << (i % 700 == 5 ? QString() : i == 2001 ? QString(StagedTextSize + 1500, QLatin1Char('z')) : S("M2025%1 àè€ riga").arg(i, 7, 10, QLatin1Char('0')));
    QStringList progress;
    SetCallProgress([&](qint64 done, qint64 total) { progress << S("%1/%2").arg(done).arg(total); });
    const CallResult r = stageFile("pkTracRitorno", lines);
    // Taken off before the first ASSERT, which may leave the test: the callback holds a reference
    // to the local list.
    SetCallProgress({});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // One report for each thousand lines and one at the end, for the last 500.
    EXPECT_EQ(progress, (QStringList{S("1000/3500"), S("2000/3500"), S("3000/3500"), S("3500/3500")}));
    SqlRunner sql(body->connection());
    const QList<StagedLine> back = ReadStagedLines(sql, S("X"), mine);
    ASSERT_EQ(back.size(), lines.size());
    for (qsizetype i = 0; i < back.size(); ++i) {
        ASSERT_EQ(back.at(i).num, i);
        ASSERT_EQ(back.at(i).whole(), lines.at(i)) << "line " << i;
    }
    // the generic import's package stages under the kind it is given, from the number it is given
    const CallResult kinded = stageFile("pkRilevRegolTes", {S("uno"), S("due")}, "f", S("4"));
    ASSERT_EQ(kinded.result, 1) << kinded.errDiag.toStdString();
    // The kind was given as "f" and is read as "F": the call stores it in capitals. The numbers
    // start from the 4 given, so the two lines are 4 and 5.
    const QList<StagedLine> flow = ReadStagedLines(sql, S("F"), mine);
    ASSERT_EQ(flow.size(), 2);
    EXPECT_EQ(flow.at(0).num, 4);
    EXPECT_EQ(flow.at(1).whole(), S("due"));
}

TEST_F(WholeFileStagingDbTest, ABadLineRefusesTheWholeFileByItsNumber)
{
    // another file of the session already staged stays as it was
    ASSERT_EQ(stageFile("pkRilevRegolTes", {S("prima"), S("seconda")}, "F").result, 1);
    const QStringList good{S("a"), S("b"), S("c"), S("d")};
    // Puts one bad line in a copy of the good file. The index counts from 0, so with(2, ...)
    // spoils the third line.
    const auto with = [&](int at, const QString& line) {
        QStringList l = good;
        l[at] = line;
        return l;
    };
    struct Case {
        const char* what;
        QStringList lines;
        const char* kind;
        QString first;
        QString diagnostic;
    };
    // The number in the message is first number + index + 1: index 2 from 0 gives "Riga 3", index
    // 1 from 10 gives "Riga 12". The long line passes both columns together by one character, 5001
    // against 5000.
    const Case cases[] = {
        {"a NUL", with(2, S("M2025") + QChar(0) + S("001")), "X", S("0"), S("Riga 3 del file: contiene caratteri nulli o non UTF-8.")},
        {"a broken surrogate", with(3, QString(QChar(0xD800))), "X", S("0"), S("Riga 4 del file: contiene caratteri nulli o non UTF-8.")},
        {"a line end", with(1, S("uno\r\ndue")), "X", S("10"), S("Riga 12 del file: contiene un fine riga")},
        {"a line too long", with(3, QString(StagedTextSize + StagedText1Size + 1, QLatin1Char('x'))), "X", S("0"),
         S("Riga 4 del tracciato troppo lunga: 5001 caratteri")},
        {"a negative number", good, "X", S("-1"), S("Numero di riga del tracciato mancante o negativo.")},
        {"no kind", good, "", S("0"), S("Tipo di tracciato obbligatorio")},
        {"a kind of three letters", good, "XYZ", S("0"), S("Tipo di tracciato non valido: 'XYZ'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CallResult r = stageFile("pkRilevRegolTes", c.lines, c.kind, c.first);
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.startsWith(c.diagnostic)) << r.errDiag.toStdString();
        // The two rows are the file staged at the start; a count of 3 or more would mean that good
        // lines before the bad one had stayed.
        EXPECT_EQ(stagedRows(), 2) << "nothing of the refused file";
    }
    // text and lengths that do not agree are no file: refused, not cut
    const PackedLines packed = PackLines(good);
    // For four lines of one character: a length too few, one too many, one that is no number, and
    // a negative one. The last set still adds up to 4, so a check of the sum alone would let it
    // through.
    for (const QString& lengths : {S("1,1,1"), S("1,1,1,1,1"), S("1,1,x,1"), S("1,-1,2,2")}) {
        SCOPED_TRACE(lengths.toStdString());
        const CallResult r = ExecuteCall(body->connection(), body->bodyUser(), S("pkTracRitorno"), S("fnCTTracciatiInsRighe"),
                                         {packed.text, lengths, S("0"), body->sessionText()});
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.startsWith(S("Righe del tracciato non leggibili"))) << r.errDiag.toStdString();
    }
    EXPECT_EQ(stagedRows(), 2);
}

} // namespace
} // namespace corvan::db
