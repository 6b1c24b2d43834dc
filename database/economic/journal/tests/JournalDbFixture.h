#pragma once
// The demo body with the journal: entries made and locked through pkEcon as the journal forms make
// them, lines on the demo chart (ledger "E1" split over centres, the balancing ledgers with account
// "100") and the demo's cost centres.

#include "database/economic/journal/JournalDatabase.h"
#include "database/engine/Session.h"
#include "database/expenditure/tests/MovementsDbFixture.h"

namespace corvan::db::testing {

inline QString S(const char* s) { return QString::fromUtf8(s); }

class JournalDb : public MovementsDb {
protected:
    static void SetUpTestSuite()
    {
        MovementsDb::SetUpTestSuite();
        RegisterEconomicJournalDatabase();
    }

    CallResult econ(const char* fn, const QStringList& args, qint64 session = 0) { return call(S("pkEcon"), S(fn), args, session); }
    void ok(const CallResult& r) const { ASSERT_EQ(r.result, 1) << r.errDiag.toStdString(); }

    // A new entry of the year (header only), locked by `session` (ADMIN's by default) unless `locked` is false.
    QString entry(int year, const char* date, const char* type = "0", const char* start = "", const char* end = "", bool locked = true,
                  qint64 session = 0)
    {
        const CallResult id = econ("fnCEPrimaNotaNextVal", {S("?")}, session);
        EXPECT_EQ(id.result, 1);
        const CallResult made = econ("fnCEPrimaNotaIns", {id.values.value(0), QString::number(year), S(date), S("11"), S(""), S(type), S(start),
                                                          S(end), kSes, S("S"), S("?")},
                                     session);
        EXPECT_EQ(made.result, 1) << made.errDiag.toStdString();
        if (locked)
            lockEntry(id.values.value(0), session);
        return id.values.value(0);
    }
    CallResult lockEntry(const QString& id, qint64 session = 0)
    {
        const QString stamp = value(S("SELECT TMSLOCK FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {id.toLongLong()});
        return econ("fnCEPrimaNotaRLkDph", {id, kSes, stamp, S("?")}, session);
    }
    // A line on one side ("D" debit, "A" credit); its id.
    QString line(const QString& entryId, const char* side, const char* ledger, const char* account, const char* amount, qint64 session = 0)
    {
        const bool debit = QString::fromLatin1(side) == QLatin1String("D");
        const CallResult r = econ("fnCERighePriNotIns",
                                  {entryId, debit ? S(ledger) : S(""), debit ? S(account) : S(""), debit ? S(amount) : S("0"),
                                   debit ? S("") : S(ledger), debit ? S("") : S(account), debit ? S("0") : S(amount), kSes},
                                  session);
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return value(S("SELECT MAX(IDRIGHEPRINOT) FROM CERIGHEPRINOT WHERE IDPRIMANOTA = ?"), {entryId.toLongLong()});
    }
    // "centre=amount" of a line's split, in centre order.
    QStringList split(const QString& lineId, const char* table = "CEPRINOTCDC", const char* centre = "CODCDC")
    {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT %1, IMPORTO FROM %2 WHERE IDRIGHEPRINOT = ? ORDER BY %1").arg(S(centre), S(table)), {lineId.toLongLong()});
        while (q.next())
            out << q.value(0).toString() + S("=") + Amount::fromCents(q.value(1).toLongLong()).toWireText();
        return out;
    }
    void option(const char* name, const QString& v)
    {
        SqlRunner sql(body->connection());
        if (sql.exec(S("UPDATE CFOPZIONI SET OPZIONE = ? WHERE DESOPZIONE = ?"), {v, S(name)}) == 0)
            sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, DESESTESA, FLOMOGEN, FLVISIBIL) VALUES (?, ?, ?, 0, 1)"), {S(name), v, S(name)});
    }
    // The sibling product's schema, of this test only, named by SCHEMAZORAK.
    QString linkSibling()
    {
        const QString schema = S("zorak_") + body->database().schemaName().right(12).toLower().replace(QLatin1Char('-'), QLatin1Char('_'));
        OpenSiblingSchema(body->connection(), schema, true);
        option("SCHEMAZORAK", schema);
        if (corvan::testing::IsPostgresRun())
            siblingToDrop = schema;
        return schema;
    }
    void TearDown() override
    {
        if (!siblingToDrop.isEmpty())
            SqlRunner(body->connection()).execDirect(S("DROP SCHEMA IF EXISTS %1 CASCADE").arg(siblingToDrop));
        MovementsDb::TearDown();
    }

    QString siblingToDrop;
};

} // namespace corvan::db::testing
