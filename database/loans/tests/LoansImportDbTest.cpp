// The import of the lender's instalment files as the import form calls it: the three tables held,
// every line announced, then given, and written all or nothing when the import closes.

#include "database/loans/tests/LoansDbFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

const QString kTables = QString::fromUtf8("MUANAGRMUTUI§MUPIANIAMMORT§MUMANDMUTUI§");

// One line of the file: position, start, description, capital, concession, years, rate, instalment,
// due date, capital quota, interest quota, residual debt.
using FileLine = QStringList;

class LoansImportDb : public LoansDb {
protected:
    // The form's sequence; the first failing call's diagnostic, or "" when all went through.
    QString import(const std::vector<FileLine>& lines, qint64 session = 0)
    {
        const auto run = [&](const char* package, const char* fn, QStringList args) {
            const CallResult r = call(S(package), S(fn), args, session);
            return r.result >= 1 ? QString() : r.errDiag;
        };
        QString failed = run("PKUtilityCont", "fnRlkTables", {kTables, S("3"), kSes});
        if (!failed.isEmpty())
            return failed;
        failed = run("pkMutui", "fnImportMutuiDisabil", {kSes});
        if (failed.isEmpty()) {
            for (const FileLine& l : lines)
                if (failed.isEmpty())
                    failed = run("pkMutui", "fnImportMutuiDel", {l.at(0), l.at(7), l.at(8), kSes});
            for (const FileLine& l : lines)
                if (failed.isEmpty())
                    failed = run("pkMutui", "fnImportMutuiIns", QStringList{l.at(0), lender} + l.mid(1) + QStringList{kSes});
            const QString closed = run("pkMutui", "fnImportMutuiAbil", {kSes});
            if (failed.isEmpty())
                failed = closed;
        }
        run("PKUtilityCont", "fnRlsTables", {kTables, S("3"), kSes});
        return failed;
    }
    static FileLine line(const char* position, const char* number, const char* due, const char* capital, const char* interest, const char* residual)
    {
        return {S(position), S("01/01/2020"), S("Scuola media"), S("20000,00"), S("15/10/2019"), S("10"), S("3,5"), S(number), S(due), S(capital),
                S(interest), S(residual)};
    }
    QString loans() { return rows(S("SELECT POSIZIONE, FLIMPORT, IMPCAPITALENOM, CAST(PERCSAGGIO * 10000 AS INTEGER), NUMDURATA FROM MUANAGRMUTUI ORDER BY POSIZIONE")); }
    QString plans() { return rows(S("SELECT POSIZIONE, NUMRATA, DTASCADRATA, IMPQUOTACAPIT, IMPQUOTAINTER, IMPDEBITORES FROM MUPIANIAMMORT ORDER BY 1, 2")); }
};

TEST_F(LoansImportDb, AFileReplacesTheInstalmentsItBringsAndKeepsTheirChapters)
{
    ASSERT_EQ(import({line("CDP1", "1", "30/06/2026", "1000,00", "350,00", "19000,00"), line("CDP1", "2", "31/12/2026", "1000,00", "332,50", "18000,00")}),
              QString());
    EXPECT_EQ(loans(), S("CDP1 S 2000000 35000 10"));
    SqlRunner(body->connection()).exec(S("UPDATE MUPIANIAMMORT SET IDCAPQUOTACAPIT = 9701 WHERE NUMRATA = 2"));
    ASSERT_EQ(import({line("CDP1", "2", "31/12/2026", "1100,00", "300,00", "17900,00")}), QString());
    EXPECT_EQ(plans(), S("CDP1 1 2026-06-30 100000 35000 1900000 | CDP1 2 2026-12-31 110000 30000 1790000"));
    EXPECT_EQ(value(S("SELECT IDCAPQUOTACAPIT FROM MUPIANIAMMORT WHERE NUMRATA = 2")), S("9701"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE CHIAVE = '*' AND TABELLA LIKE 'MU%'")), S("0")) << "released";
}

// A line refused among good ones leaves every table as it was: nothing of the file is written.
TEST_F(LoansImportDb, ARefusedLineWritesNothingOfTheFile)
{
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString diag = import({line("CDP1", "1", "30/06/2026", "5,00", "5,00", "5,00"), c.bad});
        EXPECT_TRUE(diag.contains(S(c.diag))) << diag.toStdString();
        EXPECT_EQ(plans() + loans(), before);
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUIMPORTMUTUI")), S("0")) << "the waiting lines are dropped";
    }
    // an instalment already ordered keeps its amounts: the whole file is refused
    SqlRunner(body->connection()).exec(S("UPDATE MUPIANIAMMORT SET IDMANDQUOTACAPIT = 301"));
    const QString diag = import({line("CDP2", "1", "30/06/2026", "1,00", "0", "0"), line("CDP1", "1", "30/06/2026", "5,00", "5,00", "5,00")});
    EXPECT_TRUE(diag.contains(S("già pagata con mandato"))) << diag.toStdString();
    EXPECT_EQ(plans() + loans(), before);
}

TEST_F(LoansImportDb, TheImportNeedsTheThreeTablesWhole)
{
    EXPECT_EQ(import({}), QString()) << "a file of its header only";
    EXPECT_EQ(loans(), QString());
    // ROSSI holds the plans: the import does not start and holds none of the three
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnRLkTab"), {S("MUPIANIAMMORT"), kSes}, rossi).result, 1);
    const QString diag = import({line("CDP1", "1", "30/06/2026", "1,00", "0", "0")});
    EXPECT_TRUE(diag.contains(S("ROSSI"))) << diag.toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE CHIAVE = '*' AND CODSESSIONE = ?"), {body->sessionCode()}), S("0"));
    EXPECT_EQ(call(kMu, S("fnImportMutuiDisabil"), {kSes}).result, 0) << "not without the tables";
    EXPECT_EQ(call(S("PKUtilityCont"), S("fnRlkTables"), {kTables, S("2"), kSes}).result, 0) << "the count must match the list";
}

} // namespace
