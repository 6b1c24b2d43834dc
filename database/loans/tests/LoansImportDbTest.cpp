// The import of the lender's instalment files as the import form calls it: the three tables held,
// every line announced, then given, and written all or nothing when the import closes.

#include "database/loans/tests/LoansDbFixture.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// The separator also ends the last name, and the calls pass the number of names beside the list.
// The text goes through fromUtf8 because the separator is not ASCII.
const QString kTables = QString::fromUtf8("MUANAGRMUTUI§MUPIANIAMMORT§MUMANDMUTUI§");

// One line of the file: position, start, description, capital, concession, years, rate, instalment,
// due date, capital quota, interest quota, residual debt.
using FileLine = QStringList;

// Runs a whole import in one call and renders the loans and plans as text, so a test can compare
// the tables before and after.
class LoansImportDb : public LoansDb {
protected:
    // The form's sequence; the first failing call's diagnostic, or "" when all went through. The
    // lines go one a call, or with `inSets` as the form sends them: a set a call, here two sets.
    QString import(const std::vector<FileLine>& lines, qint64 session = 0)
    {
        // Turns a call into its diagnostic, where an empty text means success. This lets the steps
        // below chain on `failed` alone.
        const auto run = [&](const char* package, const char* fn, QStringList args) {
            const CallResult r = call(S(package), S(fn), args, session);
            return r.result >= 1 ? QString() : r.errDiag;
        };
        // The import cannot open unless this session holds the three tables. When the lock is
        // refused nothing has been opened, so returning here leaves nothing to close or release.
        QString failed = run("PKUtilityCont", "fnRlkTables", {kTables, S("3"), kSes});
        if (!failed.isEmpty())
            return failed;
        failed = run("pkMutui", "fnImportMutuiDisabil", {kSes});
        if (failed.isEmpty()) {
            // The half is rounded up: three lines split into two and one, and a single line goes
            // wholly into the first set. The empty second set is then skipped by the loops below.
            const size_t half = (lines.size() + 1) / 2;
            std::vector<std::pair<QJsonArray, QJsonArray>> sets(2);
            for (size_t i = 0; i < lines.size(); ++i) {
                // An announcement carries only what identifies the instalment: position (0),
                // number (7) and due date (8). The second array carries all twelve fields.
                sets[i < half ? 0 : 1].first.append(QJsonArray::fromStringList({lines[i].at(0), lines[i].at(7), lines[i].at(8)}));
                sets[i < half ? 0 : 1].second.append(QJsonArray::fromStringList(lines[i]));
            }
            // Every line is announced before the first one is given, on both routes. After a
            // failure the remaining calls are skipped because `failed` is no longer empty.
            for (const FileLine& l : lines)
                if (failed.isEmpty() && !inSets)
                    failed = run("pkMutui", "fnImportMutuiDel", {l.at(0), l.at(7), l.at(8), kSes});
            for (const auto& set : sets)
                if (failed.isEmpty() && inSets && !set.first.isEmpty())
                    failed = run("pkMutui", "fnImportMutuiDelRighe", {json(set.first), kSes});
            // The lender is not a field of the file: here it is slipped in after the position,
            // while the call for sets takes it once, ahead of the lines.
            for (const FileLine& l : lines)
                if (failed.isEmpty() && !inSets)
                    failed = run("pkMutui", "fnImportMutuiIns", QStringList{l.at(0), lender} + l.mid(1) + QStringList{kSes});
            for (const auto& set : sets)
                if (failed.isEmpty() && inSets && !set.second.isEmpty())
                    failed = run("pkMutui", "fnImportMutuiInsRighe", {lender, json(set.second), kSes});
            // Closing runs even after a refused line, so an import that was opened is not left
            // open. Its own message counts only if nothing failed earlier; otherwise the first
            // cause would be hidden by a later one.
            const QString closed = run("pkMutui", "fnImportMutuiAbil", {kSes});
            if (failed.isEmpty())
                failed = closed;
        }
        // The release comes last, after the close that writes the lines, and its outcome does not
        // change what is returned.
        run("PKUtilityCont", "fnRlsTables", {kTables, S("3"), kSes});
        return failed;
    }
    static QString json(const QJsonArray& a) { return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)); }
    static FileLine line(const char* position, const char* number, const char* due, const char* capital, const char* interest, const char* residual)
    {
        // The loan's own fields are the same for every line; only the position and the instalment
        // vary. Tests that need another bad field overwrite it by index: 0 is the position, 2 the
        // description, 5 the years, 6 the rate.
        return {S(position), S("01/01/2020"), S("Scuola media"), S("20000,00"), S("15/10/2019"), S("10"), S("3,5"), S(number), S(due), S(capital),
                S(interest), S(residual)};
    }
    // Amounts come back in cents, so 20000,00 reads 2000000. The rate is scaled to an integer to
    // keep the text free of decimals: 3,5 reads 35000.
    QString loans() { return rows(S("SELECT POSIZIONE, FLIMPORT, IMPCAPITALENOM, CAST(PERCSAGGIO * 10000 AS INTEGER), NUMDURATA FROM MUANAGRMUTUI ORDER BY POSIZIONE")); }
    QString plans() { return rows(S("SELECT POSIZIONE, NUMRATA, DTASCADRATA, IMPQUOTACAPIT, IMPQUOTAINTER, IMPDEBITORES FROM MUPIANIAMMORT ORDER BY 1, 2")); }

    // Chooses the route import() takes: false sends one line a call, true sends the lines as JSON
    // sets.
    bool inSets = false;
};

// The second file brings only instalment 2. Instalment 1 must therefore stay as the first file
// wrote it, and instalment 2 must take the new amounts while keeping the chapter assigned in
// between.
TEST_F(LoansImportDb, AFileReplacesTheInstalmentsItBringsAndKeepsTheirChapters)
{
    ASSERT_EQ(import({line("CDP1", "1", "30/06/2026", "1000,00", "350,00", "19000,00"), line("CDP1", "2", "31/12/2026", "1000,00", "332,50", "18000,00")}),
              QString());
    EXPECT_EQ(loans(), S("CDP1 S 2000000 35000 10"));
    // The chapter is set by hand because the file has no field for it; if the import dropped and
    // recreated the row without carrying it over, the value would be lost.
    SqlRunner(body->connection()).exec(S("UPDATE MUPIANIAMMORT SET IDCAPQUOTACAPIT = 9701 WHERE NUMRATA = 2"));
    ASSERT_EQ(import({line("CDP1", "2", "31/12/2026", "1100,00", "300,00", "17900,00")}), QString());
    EXPECT_EQ(plans(), S("CDP1 1 2026-06-30 100000 35000 1900000 | CDP1 2 2026-12-31 110000 30000 1790000"));
    EXPECT_EQ(value(S("SELECT IDCAPQUOTACAPIT FROM MUPIANIAMMORT WHERE NUMRATA = 2")), S("9701"));
    // The key '*' marks a lock on a whole table, and none may outlive the import.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE CHIAVE = '*' AND TABELLA LIKE 'MU%'")), S("0")) << "released";
}

// A line refused among good ones leaves every table as it was: nothing of the file is written.
TEST_F(LoansImportDb, ARefusedLineWritesNothingOfTheFile)
{
    // One good import gives the tables some content, so that an unwanted change to an existing row
    // is seen as well as an unwanted new row.
    ASSERT_EQ(import({line("CDP1", "1", "30/06/2026", "1000,00", "350,00", "19000,00")}), QString());
    const QString before = plans() + loans();
    const struct {
        const char* name;
        FileLine bad;
        const char* diag;
    } cases[] = {
        {"a grouping point", line("CDP2", "1", "30/06/2026", "1234.56", "0", "0"), "quota capitale non valido: '1234.56'"},
        {"instalment zero", line("CDP2", "0", "30/06/2026", "1,00", "0", "0"), "il numero della rata deve essere almeno 1"},
        {"a bad date", line("CDP2", "1", "31/02/2026", "1,00", "0", "0"), "data di scadenza non valida"},
        {"a bad rate", [] { FileLine l = line("CDP2", "1", "30/06/2026", "1,00", "0", "0"); l[6] = S("3.5"); return l; }(), "saggio non valido"},
        {"a negative quota", line("CDP2", "1", "30/06/2026", "-5,00", "0", "0"), "quota capitale negativo: '-5,00'"},
        {"a due date of year 1", line("CDP2", "1", "01/01/0001", "1,00", "0", "0"), "data di scadenza non valida"},
        {"a due date of year 9999", line("CDP2", "1", "31/12/9999", "1,00", "0", "0"), "data di scadenza non valida"},
        {"a loan of 0 years", [] { FileLine l = line("CDP2", "1", "30/06/2026", "1,00", "0", "0"); l[5] = S("0"); return l; }(), "durata non valida"},
        {"a control character", [] { FileLine l = line("CDP2", "1", "30/06/2026", "1,00", "0", "0"); l[2] = S("Scuola\x1b[2J"); return l; }(),
         "il campo DESTIPOOPERA contiene caratteri di controllo"},
        {"a NUL", [] { FileLine l = line("CDP2", "1", "30/06/2026", "1,00", "0", "0"); l[0] = S("CDP2") + QChar(0) + S("X"); return l; }(),
         "contiene caratteri"},
    };
    // one a call and in sets (a NUL inside a set's JSON never reaches the parameters' own check)
    for (const bool sets : {false, true}) {
        inSets = sets;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (sets ? " in sets" : ""));
            // The good line goes first and would set instalment 1 of CDP1 to 5,00. If lines were
            // written as they arrive, the comparison with `before` would show it even though the
            // second line is refused.
            const QString diag = import({line("CDP1", "1", "30/06/2026", "5,00", "5,00", "5,00"), c.bad});
            EXPECT_TRUE(diag.contains(S(c.diag))) << diag.toStdString();
            EXPECT_EQ(plans() + loans(), before);
            EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUIMPORTMUTUI")), S("0")) << "the waiting lines are dropped";
        }
    }
    inSets = false;
    // an instalment already ordered keeps its amounts: the whole file is refused
    SqlRunner(body->connection()).exec(S("UPDATE MUPIANIAMMORT SET IDMANDQUOTACAPIT = 301"));
    // The ordered instalment comes second here, so the refusal must also undo the new loan CDP2
    // given ahead of it.
    const QString diag = import({line("CDP2", "1", "30/06/2026", "1,00", "0", "0"), line("CDP1", "1", "30/06/2026", "5,00", "5,00", "5,00")});
    EXPECT_TRUE(diag.contains(S("già pagata con mandato"))) << diag.toStdString();
    EXPECT_EQ(plans() + loans(), before);
}

// Sets of lines a call write what the lines one a call write, and are refused whole as they are.
TEST_F(LoansImportDb, LinesInSetsWriteWhatLinesOneACallWrite)
{
    // Three lines split into sets of two and one, which puts the two instalments of CDP1 in
    // different calls with CDP2 between them.
    const std::vector<FileLine> file{line("CDP1", "1", "30/06/2026", "1000,00", "350,00", "19000,00"),
                                     line("CDP2", "1", "30/06/2026", "500,00", "0", "4500,00"),
                                     line("CDP1", "2", "31/12/2026", "1000,00", "332,50", "18000,00")};
    std::vector<FileLine> bad = file;
    bad.push_back(line("CDP2", "2", "31/12/2026", "1234.56", "0", "0"));
    QStringList written;
    for (bool sets : {false, true}) {
        SCOPED_TRACE(sets ? "in sets" : "one a call");
        inSets = sets;
        SqlRunner sql(body->connection());
        // Both routes start from empty tables; otherwise the second would be replacing what the
        // first wrote, and the two results would not be comparable.
        sql.exec(S("DELETE FROM MUPIANIAMMORT"));
        sql.exec(S("DELETE FROM MUANAGRMUTUI"));
        ASSERT_EQ(import(file), QString());
        written << plans() + S(" / ") + loans();
        const QString diag = import(bad);
        // The message must name the position and instalment of the refused line, also when the
        // line travelled inside a set with others.
        EXPECT_TRUE(diag.contains(S("posizione CDP2, rata 2: quota capitale non valido: '1234.56'"))) << diag.toStdString();
        EXPECT_EQ(plans() + S(" / ") + loans(), written.last()) << "nothing of the refused file";
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUIMPORTMUTUI")), S("0"));
    }
    EXPECT_EQ(written.first(), written.last());
    // Two results can be equal and both empty, so the content is checked too.
    EXPECT_TRUE(written.first().startsWith(S("CDP1 1 2026-06-30 100000 35000 1900000 | CDP1 2 "))) << written.first().toStdString();
    // a set that is no list of lines of the right fields
    ASSERT_EQ(call(S("PKUtilityCont"), S("fnRlkTables"), {kTables, S("3"), kSes}).result, 1);
    // The import is opened by hand, so that the malformed sets are refused for their own shape and
    // not because no import is open.
    ASSERT_EQ(call(kMu, S("fnImportMutuiDisabil"), {kSes}).result, 1);
    // The three cases are a line with too few fields, an object in place of a list, and a number
    // where a text is expected.
    const struct {
        const char* text;
        const char* diag;
    } sets[] = {{"[[\"CDP1\", \"1\"]]", "attesi 3 campi"}, {"{\"a\": 1}", "non leggibile"}, {"[[\"CDP1\", 1, \"30/06/2026\"]]", "i campi sono testi"}};
    for (const auto& c : sets) {
        const CallResult r = call(kMu, S("fnImportMutuiDelRighe"), {S(c.text), kSes});
        EXPECT_EQ(r.result, 0) << c.text;
        EXPECT_TRUE(r.errDiag.contains(S(c.diag))) << r.errDiag.toStdString();
    }
    // All the sets above were refused, so no line is waiting, and closing reports that instead of
    // counting an import of zero lines.
    const CallResult nothing = call(kMu, S("fnImportMutuiAbil"), {kSes});
    EXPECT_EQ(nothing.result, 0) << "nothing given is no import done";
    EXPECT_EQ(nothing.errDiag, S("Nessuna rata da importare: il file non è stato importato."));
    ASSERT_EQ(call(S("PKUtilityCont"), S("fnRlsTables"), {kTables, S("3"), kSes}).result, 1);
}

// The lines are numbered in file order however the calls split them, each kind on its own, a refused
// call taking no number and a new import starting again from one.
TEST_F(LoansImportDb, TheLinesAreNumberedInFileOrderOverManyCalls)
{
    // The six lines are announced in calls of 2, 1 and 3 and given in calls of 3, 1 and 2. The
    // call boundaries differ between the two kinds, so a number that depended on the call would
    // not match the expected text.
    const std::vector<FileLine> file { line("CDP1", "1", "30/06/2026", "1,00", "0", "9,00"),
        line("CDP1", "2", "31/12/2026", "1,00", "0", "8,00"),
        line("CDP2", "1", "30/06/2026", "1,00", "0", "9,00"),
        line("CDP2", "2", "31/12/2026", "1,00", "0", "8,00"),
        line("CDP3", "1", "30/06/2026", "1,00", "0", "9,00"),
        line("CDP3", "2", "31/12/2026", "1,00", "0", "8,00") };
    // The range takes `from` and leaves out `to`, counting from 0: announced(3, 6) sends the
    // fourth to the sixth line.
    const auto announced = [&](size_t from, size_t to) {
        QJsonArray a;
        for (size_t i = from; i < to; ++i)
            a.append(QJsonArray::fromStringList({ file[i].at(0), file[i].at(7), file[i].at(8) }));
        return json(a);
    };
    const auto given = [&](size_t from, size_t to) {
        QJsonArray a;
        for (size_t i = from; i < to; ++i)
            a.append(QJsonArray::fromStringList(file[i]));
        return json(a);
    };
    const auto ok = [&](const QString& fn, const QStringList& args) {
        const CallResult r = call(kMu, fn, args);
        EXPECT_EQ(r.result, 1) << fn.toStdString() << ": " << r.errDiag.toStdString();
    };
    ASSERT_EQ(call(S("PKUtilityCont"), S("fnRlkTables"), { kTables, S("3"), kSes }).result, 1);
    ok(S("fnImportMutuiDisabil"), { kSes });
    ok(S("fnImportMutuiDelRighe"), { announced(0, 2), kSes });
    ok(S("fnImportMutuiDel"), { file[2].at(0), file[2].at(7), file[2].at(8), kSes });
    ok(S("fnImportMutuiDelRighe"), { announced(3, 6), kSes });
    ok(S("fnImportMutuiInsRighe"), { lender, given(0, 3), kSes });
    // The fourth line with a decimal point in the capital quota. Sent after a good copy of itself,
    // it makes the whole set fail, the good copy included.
    FileLine bad = file[3];
    bad[9] = S("1.00");
    EXPECT_EQ(
        call(kMu, S("fnImportMutuiInsRighe"),
            { lender,
                json(QJsonArray { QJsonArray::fromStringList(file[3]), QJsonArray::fromStringList(bad) }),
                kSes })
            .result,
        0);
    // The fourth line is given again on its own and must become number 4. Had the refused set used
    // up numbers, it would come out as 5 or 6.
    ok(S("fnImportMutuiIns"), QStringList { file[3].at(0), lender } + file[3].mid(1) + QStringList { kSes });
    ok(S("fnImportMutuiInsRighe"), { lender, given(4, 6), kSes });
    // The same text is expected of both kinds, 'D' for the lines announced and 'I' for the lines
    // given, since each kind counts from 1 on its own.
    const QString inOrder = S("1 CDP1 1 | 2 CDP1 2 | 3 CDP2 1 | 4 CDP2 2 | 5 CDP3 1 | 6 CDP3 2");
    EXPECT_EQ(
        rows(
            S("SELECT NUMRIGA, POSIZIONE, NUMRATA FROM MUIMPORTMUTUI WHERE TIPORIGA = 'D' ORDER BY NUMRIGA")),
        inOrder);
    EXPECT_EQ(
        rows(
            S("SELECT NUMRIGA, POSIZIONE, NUMRATA FROM MUIMPORTMUTUI WHERE TIPORIGA = 'I' ORDER BY NUMRIGA")),
        inOrder);
    const CallResult closed = call(kMu, S("fnImportMutuiAbil"), { kSes });
    EXPECT_EQ(closed.result, 1) << closed.errDiag.toStdString();
    // A successful close also answers in `warning`, with the lines read and the instalments
    // written.
    EXPECT_EQ(closed.warning, S("Righe lette: 6, rate importate: 6."));
    // the next import of the session numbers its lines from one again
    ok(S("fnImportMutuiDisabil"), { kSes });
    ok(S("fnImportMutuiDelRighe"), { announced(4, 6), kSes });
    // No filter on the kind is needed: only the two lines just announced may be there, so the
    // query also shows that the rows of the closed import are gone.
    EXPECT_EQ(rows(S("SELECT NUMRIGA, POSIZIONE, NUMRATA FROM MUIMPORTMUTUI ORDER BY NUMRIGA")),
        S("1 CDP3 1 | 2 CDP3 2"));
    ok(S("fnImportMutuiDisabil"), { kSes });
    ASSERT_EQ(call(S("PKUtilityCont"), S("fnRlsTables"), { kTables, S("3"), kSes }).result, 1);
}

TEST_F(LoansImportDb, TheImportNeedsTheThreeTablesWhole)
{
    // Without lines the tables are still locked and the import opened and closed; the refusal
    // comes from the close.
    EXPECT_EQ(import({}), S("Nessuna rata da importare: il file non è stato importato.")) << "a file of its header only";
    EXPECT_EQ(loans(), QString());
    // ROSSI holds the plans: the import does not start and holds none of the three
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnRLkTab"), {S("MUPIANIAMMORT"), kSes}, rossi).result, 1);
    const QString diag = import({line("CDP1", "1", "30/06/2026", "1,00", "0", "0")});
    EXPECT_TRUE(diag.contains(S("ROSSI"))) << diag.toStdString();
    // The three locks are taken together or not at all. A lock kept from a partly successful
    // attempt would block other sessions for an import that never started.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE CHIAVE = '*' AND CODSESSIONE = ?"), {body->sessionCode()}), S("0"));
    EXPECT_EQ(call(kMu, S("fnImportMutuiDisabil"), {kSes}).result, 0) << "not without the tables";
    // The list holds three names while the count says two.
    EXPECT_EQ(call(S("PKUtilityCont"), S("fnRlkTables"), {kTables, S("2"), kSes}).result, 0) << "the count must match the list";
}

} // namespace
