/*
 * Builds payroll input and drives the posting routines against a seeded test database. PayRecord
 * turns a PayLine into a fixed-width text line, stage stores such lines for a session, and book
 * posts them. Tests can then mark and lock the resulting movements, or read them back by their
 * causale, so causali should be distinct within a test. The pay table can instead be filled
 * directly through sibling, whose storage is removed at teardown.
 */
#pragma once
// The payroll posting over the commitments of GenerationDb (2026, chapter 9701: commitment 101 n. 1
// with details of 1000,00 and 500,00, commitment 102 n. 2 with 200,00), an assessment 301 (n. 901 of
// 2026, chapter 9702, 800,00 for `first`), the current year 2026 and kind P lines staged as the
// generic import stages them. A sibling schema of the personnel product holds its pay table.

#include "database/engine/Call.h"
#include "database/expenditure/tests/GenerationDbFixture.h"
#include "database/treasury/Payroll.h"
#include "database/treasury/Staging.h"
#include "database/treasury/TreasuryDatabase.h"

#include <QDir>
#include <QSqlDatabase>
#include <QUuid>
#include <QSqlError>
#include <QSqlQuery>

namespace corvan::db::testing {

// One record of the payroll file; numbers left empty (0 or negative) are blanks.
struct PayLine {
    int year = 2026, group = 1;
    const char* side = "S";
    int cap = 0, art = 0, movYear = 0, movNumber = 0;
    QString beneficiary;
    const char* name = "Dipendente";
    // Signed, and unlike the other numbers never blank: 0 is written as fifteen zeros.
    qint64 cents = 10000;
    const char* due = "";
    const char* cause = "Stipendio";
};

// Fields are joined by position, with the cause starting at offset 144 and running to the end
// unpadded. Padding never truncates, so a value wider than its field shifts everything after it.
inline QString PayRecord(const PayLine& l)
{
    // For example, 9701 at width 7 gives "0009701", while 0 gives seven spaces.
    const auto num = [](qint64 v, int width) { return v > 0 ? QString::number(v).rightJustified(width, QLatin1Char('0')) : QString(width, QLatin1Char(' ')); };
    // The sign takes one of the 15 positions, so the digits get 14 when negative: 10000 gives
    // "000000000010000" and -10000 gives "-00000000010000".
    QString amount = QString::number(l.cents < 0 ? -l.cents : l.cents).rightJustified(l.cents < 0 ? 14 : 15, QLatin1Char('0'));
    if (l.cents < 0)
        amount.prepend(QLatin1Char('-'));
    return QString::number(l.year) + num(l.group, 4) + QStringLiteral("000001") + QString::fromLatin1(l.side) + num(l.cap, 7) + num(l.art, 3) +
        num(l.movYear, 4) + num(l.movNumber, 9) + l.beneficiary.leftJustified(9, QLatin1Char(' ')) +
        QString::fromUtf8(l.name).leftJustified(60, QLatin1Char(' ')) + QStringLiteral("    ") + amount +
        QString::fromLatin1(l.due).leftJustified(8, QLatin1Char(' ')) + QStringLiteral("          ") + QString::fromUtf8(l.cause);
}

class PayrollDb : public GenerationDb {
protected:
    // Hides the base's static function of the same name, so the base setup runs only because it is
    // called here.
    static void SetUpTestSuite()
    {
        GenerationDb::SetUpTestSuite();
        RegisterTreasuryDatabase();
    }
    void SetUp() override
    {
        // Must come first: the rows below use the connection, `first` and `codCdr` from the base
        // fixture.
        GenerationDb::SetUp();
        option("ESERCORSO", "2026");
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9702}, {S("ESER"), 2026}, {S("APP"), S("E")}, {S("CAP"), 9702}, {S("ART"), 1}});
        insert(S("CFACCERTAMENTI"), {{S("IDACC"), 301}, {S("ESER"), 2026}, {S("NUMACC"), 901}, {S("DTAACC"), S("2026-01-10")},
                                     {S("IDCAPITOLO"), 9702}, {S("IMPINI"), qint64(80000)}, {S("OGGETTO"), S("Ritenute")},
                                     {S("CODCDR"), codCdr.toLongLong()}});
        insert(S("CFDETTACCERTAMENTI"), {{S("IDACC"), 301}, {S("NUMDETTACC"), 1}, {S("IDCREDDEB"), first.toLongLong()},
                                         {S("IMPINI"), qint64(80000)}, {S("CODCDR"), codCdr.toLongLong()}});
    }
    void TearDown() override
    {
        // The sibling lives outside the fixture's own tables and goes before the base teardown,
        // while `body` is still usable to reach it.
        if (!m_sibling.isEmpty()) {
            if (postgres())
                SqlRunner(body->connection()).execDirect(S("DROP SCHEMA %1 CASCADE").arg(m_sibling));
            else
                QFile::remove(QDir(body->database().dataFolder()).filePath(m_sibling + S(".sqlite")));
        }
        GenerationDb::TearDown();
    }
    bool postgres() const { return body->database().engineName().contains(S("postgres"), Qt::CaseInsensitive); }
    // Replaces the option; a null QString just removes it, while an empty non-null one is stored
    // as a row.
    void option(const char* name, const QString& value)
    {
        SqlRunner sql(body->connection());
        sql.exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = ?"), {S(name)});
        if (!value.isNull())
            sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {S(name), value});
    }
    // The lines staged for the session under kind P, numbered from 0 as the import numbers them.
    void stage(const QStringList& lines, qint64 session = 0)
    {
        // Clearing and staging share one transaction, and clearing first makes a second call
        // replace the session's lines instead of adding to them.
        RunInTransaction(body->connection(), [&](SqlRunner& sql) {
            ClearStaged(sql, S("P"), own(session));
            for (int i = 0; i < lines.size(); ++i)
                StageImportedLine(sql, S("P"), own(session), i, lines.at(i));
        });
    }
    CallResult book(const char* overwrite, qint64 session = 0)
    {
        return call(S("pkContabPaghe"), S("fnCPDisponibMandRevImp"), {S(overwrite), kSes}, session);
    }
    CallResult pk(const char* fn, QStringList args, qint64 session = 0) { return call(S("pkContabPaghe"), S(fn), args, session); }
    // Fixed to year 2026 and group 1, the PayLine defaults; lines staged under another group need
    // a direct pk call.
    CallResult lock(const char* side = "S", qint64 session = 0) { return pk("fnCPDisponibMandRevRLkDph", {S("2026"), S("1"), S(side), kSes, S(""), S("?")}, session); }
    // The id of the movement whose causale is `cause`.
    QString idOf(const char* cause) { return value(S("SELECT IDDISPONIB FROM CPDISPONIBMANDREV WHERE DESELAB = ?"), {S(cause)}); }
    QString column(const char* column, const char* cause)
    {
        // An identifier cannot be a bound parameter, so the column name goes into the SQL text
        // while the cause is bound.
        return value(S("SELECT %1 FROM CPDISPONIBMANDREV WHERE DESELAB = ?").arg(S(column)), {S(cause)});
    }
    // Marks the movements (after clearing the session's marks of the side).
    void mark(const QStringList& causes, const char* side = "S")
    {
        // A failed ASSERT leaves only this helper, not the calling test, which carries on unless
        // it checks for fatal failures.
        ASSERT_EQ(pk("fnCPDisponibMandRevDesel", {S("N"), S("2026"), S("1"), S(side), kSes}).result, 1);
        for (const QString& c : causes) {
            const CallResult r = pk("fnCPDisponibMandRevSel", {idOf(c.toUtf8().constData()), kSes});
            ASSERT_EQ(r.result, 1) << c.toStdString() << ": " << r.errDiag.toStdString();
        }
    }

    // The personnel product's schema with its pay table holding `rows` (values in PayrollSiblingColumns order).
    QString sibling(const std::vector<QVariantList>& rows)
    {
        // Letters, an underscore and 12 hex digits form an identifier that needs no quoting. Only
        // the latest name is kept for teardown, so create one sibling per test.
        m_sibling = S("paghe_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        const QString ddl = S("CREATE TABLE %1CPPAGHEMOV (IDMOVPAGHE VARCHAR(40), CODANNOGRUPPOCONT INTEGER, QTAGRUPPOCONT INTEGER, CODENTEAZ VARCHAR(10), "
                              "CODPARTE VARCHAR(1), CAP INTEGER, ART INTEGER, ESERACCIMP INTEGER, NUMACCIMP INTEGER, CODBENEFICIARIO VARCHAR(20), "
                              "DESBENEFICIARIO VARCHAR(200), CODCDC VARCHAR(4), IMPMANREV BIGINT, DTASCADENZA VARCHAR(10), CODGEST VARCHAR(10), "
                              "DESELAB VARCHAR(2000))");
        // Each row must supply 16 values, one per placeholder.
        const QString insert = S("INSERT INTO %1CPPAGHEMOV (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        if (postgres()) {
            SqlRunner sql(body->connection());
            sql.execDirect(S("CREATE SCHEMA %1").arg(m_sibling));
            sql.execDirect(ddl.arg(m_sibling + S(".")));
            for (const QVariantList& r : rows)
                sql.exec(insert.arg(m_sibling + S("."), PayrollSiblingColumns()), r);
        } else {
            // On SQLite the sibling is a separate database file, so its table name takes no schema
            // prefix.
            const QString name = S("sibling-") + m_sibling;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(S("QSQLITE"), name);
                db.setDatabaseName(QDir(body->database().dataFolder()).filePath(m_sibling + S(".sqlite")));
                EXPECT_TRUE(db.open());
                QSqlQuery q(db);
                EXPECT_TRUE(q.exec(ddl.arg(QString())));
                for (const QVariantList& r : rows) {
                    EXPECT_TRUE(q.prepare(insert.arg(QString(), PayrollSiblingColumns())));
                    for (const QVariant& v : r)
                        q.addBindValue(v);
                    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
                }
                db.close();
            }
            // Qt requires that no QSqlDatabase or QSqlQuery still uses a connection when it is
            // removed, hence the inner block that destroys both first.
            QSqlDatabase::removeDatabase(name);
        }
        return m_sibling;
    }

    // Empty until sibling runs, which tells TearDown there is nothing to drop.
    QString m_sibling;
};

} // namespace corvan::db::testing
