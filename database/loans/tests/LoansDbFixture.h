/*
 * Gives the loan tests a database with one lender, no loans and 2026 as the current year, and
 * wraps the PkMutui calls in short helpers. The suite set-up registers the loans once; each test's
 * set-up then empties the loan tables and inserts the lender that later loans name. A test usually
 * inserts a loan, generates its plan and reads the outcome with planRows or rows, which query the
 * tables directly and so do not depend on the package under test.
 */
#pragma once
// The loans over the commitments of GenerationDb (2026, chapter 9701: commitment 101 n. 1 with
// details of 1000,00 and 500,00, commitment 102 n. 2 with 200,00): a lender paid through `first`, the
// current year 2026, and the calls of PkMutui as the loan forms make them.

#include "database/expenditure/tests/GenerationDbFixture.h"
#include "database/loans/LoansDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace corvan::db::testing {

class LoansDb : public GenerationDb {
protected:
    static inline const QString kMu = QStringLiteral("PkMutui");

    static void SetUpTestSuite()
    {
        GenerationDb::SetUpTestSuite();
        RegisterLoansDatabase();
    }
    void SetUp() override
    {
        GenerationDb::SetUp();
        SqlRunner sql(body->connection());
        // The order runs from the rows that point to the rows pointed at: interest links,
        // instalments, loans, lenders. Keep it when adding a table, so that no row is left naming
        // a deleted one.
        for (const char* t : {"MUMANDMUTUI", "MUPIANIAMMORT", "MUANAGRMUTUI", "MUENTIMUTUANTI"})
            sql.exec(S("DELETE FROM %1").arg(S(t)));
        sql.exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO'"));
        sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ESERCORSO', '2026', 0, 1)"));
        // "?" keeps the place of an output argument; its value is read later from the result's
        // values at that same index.
        const CallResult r = call(kMu, S("fnMUEntiMutuantiIns"), {S("Cassa Depositi e Prestiti"), first, kSes, S("?")});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        // The table was emptied above, so the highest id is that of the lender just inserted.
        lender = value(S("SELECT MAX(IDENTEMUTUANTE) FROM MUENTIMUTUANTI"));
    }
    // A loan as the register inserts it.
    CallResult loan(const QString& position, const char* capital = "100000,00", const char* rate = "4", const char* years = "10",
                    const char* start = "01/01/2026", const char* granted = "15/12/2025")
    {
        return call(kMu, S("fnMUAnagrMutuiIns"), {position, lender, S(granted), S("Opera ") + position, S(capital), S(start), S(years), S(rate), kSes, S("?")});
    }
    CallResult lockLoan(const QString& position, qint64 session = 0)
    {
        // The loan's TMSLOCK is read at the moment of the call, so the lock is asked for with the
        // current stamp. Session 0 stands for the body's own session.
        return call(kMu, S("fnMUAnagrMutuiRLkDph"), {position, kSes, value(S("SELECT TMSLOCK FROM MUANAGRMUTUI WHERE POSIZIONE = ?"), {position}), S("?")},
                    session);
    }
    CallResult releaseLoan(const QString& position, qint64 session = 0) { return call(kMu, S("fnMUAnagrMutuiRls"), {position, kSes}, session); }
    CallResult plan(const QString& position, const QString& perYear, qint64 session = 0)
    {
        // perYear counts instalments in a year: "2" on a loan of 2 years gives four.
        return call(kMu, S("fnMuPianiAmmRateCost"), {position, perYear, kSes}, session);
    }
    // The plan as "n due residual capital interest" lines.
    QStringList planRows(const QString& position)
    {
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT NUMRATA, DTASCADRATA, IMPDEBITORES, IMPQUOTACAPIT, IMPQUOTAINTER FROM MUPIANIAMMORT WHERE POSIZIONE = ? "
                                   "ORDER BY NUMRATA"),
                                 {position});
        QStringList out;
        while (q.next())
            out << S("%1 %2 %3 %4 %5").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                           q.value(4).toString());
        return out;
    }
    QString rows(const QString& sql, const QVariantList& values = {})
    {
        // Columns are joined by a space, rows by " | ", and a NULL shows as "-". A query without
        // rows gives an empty text, which compares equal to QString().
        QSqlQuery q = SqlRunner(body->connection()).query(sql, values);
        QStringList out;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << (q.value(i).isNull() ? S("-") : q.value(i).toString());
            out << row.join(S(" "));
        }
        return out.join(S(" | "));
    }

    QString lender;
};

} // namespace corvan::db::testing
