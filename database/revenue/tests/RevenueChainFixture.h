#pragma once
// A small chain of revenue movements of 2026 on two revenue chapters of their own, none locked yet:
//     assessment 401 (n. 1, chapter 9201, 600,00): detail 1 of 500,00, detail 2 of 100,00
//     collection order 501 (n. 1) on it: detail 1 of 200,00 and detail 2 of 50,00, both on detail 1
//     collection order 502 (n. 2) on it: detail 1 of 100,00 on detail 1
//     assessment 402 (n. 2, chapter 9202, 300,00): detail 1 of 300,00, no order
// and a second session of the user ROSSI.

#include "database/engine/Session.h"
#include "database/expenditure/tests/MovementsDbFixture.h"

namespace corvan::db::testing {

class RevenueChainDb : public MovementsDb {
protected:
    static QString S(const char* s) { return QString::fromUtf8(s); }

    void SetUp() override
    {
        MovementsDb::SetUp();
        // the chain's counts and numbers are its own: the demo body's movements go first
        for (const char* t : {"CFSTORNIREV", "CFDETTREVERSALI", "CFREVERSALI", "CFVARACC", "CFDETTACCERTAMENTI", "CFACCERTAMENTI"})
            SqlRunner(body->connection()).exec(S("DELETE FROM %1").arg(S(t)));
        SqlRunner(body->connection())
            .exec(S("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, INDATTIVO, TIPUTENTE, FLMODPWD, FLINSAUT) "
                    "SELECT MAX(IDRUTENTE) + 1, 0, 'ROSSI', 'x', 'S', 'U', 'N', 'N' FROM CFUTENTI"));
        rossi = body->openSession(S("ROSSI"), S("PC-ROSSI"));
        const QVariant cdr = codCdr.toLongLong(), debtor = subject.toLongLong();
        for (const auto& [id, cap] : {std::pair{9201, 40}, std::pair{9202, 41}})
            insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), id}, {S("ESER"), 2026}, {S("APP"), S("E")}, {S("CAP"), cap}, {S("ART"), 1},
                                        {S("CODCDR"), cdr}, {S("STANZINI"), qint64(1000000)}});
        for (const auto& [id, number, chapter, amount] : {std::tuple{401, 1, 9201, 60000}, std::tuple{402, 2, 9202, 30000}})
            insert(S("CFACCERTAMENTI"), {{S("IDACC"), id}, {S("ESER"), 2026}, {S("NUMACC"), number}, {S("IDCAPITOLO"), chapter},
                                         {S("IMPINI"), qint64(amount)}, {S("DTAACC"), S("2026-02-01")}});
        for (const auto& [id, number, amount] : {std::tuple{401, 1, 50000}, std::tuple{401, 2, 10000}, std::tuple{402, 1, 30000}})
            insert(S("CFDETTACCERTAMENTI"), {{S("IDACC"), id}, {S("NUMDETTACC"), number}, {S("IDCREDDEB"), debtor}, {S("IMPINI"), qint64(amount)},
                                             {S("CODCDR"), cdr}});
        for (const auto& [id, number] : {std::pair{501, 1}, std::pair{502, 2}})
            insert(S("CFREVERSALI"), {{S("IDREV"), id}, {S("ESER"), 2026}, {S("NUMREV"), number}, {S("IDACC"), 401}, {S("IDCAPITOLO"), 9201},
                                      {S("DTAREV"), S("2026-03-01")}, {S("IMPINI"), qint64(id == 501 ? 25000 : 10000)}});
        for (const auto& [id, number, amount] : {std::tuple{501, 1, 20000}, std::tuple{501, 2, 5000}, std::tuple{502, 1, 10000}})
            insert(S("CFDETTREVERSALI"), {{S("IDREV"), id}, {S("NUMDETTREV"), number}, {S("IDACC"), 401}, {S("NUMDETTACC"), 1},
                                          {S("IDCREDDEB"), debtor}, {S("IMPINI"), qint64(amount)}, {S("CODCDR"), cdr}});
    }

    QString stamp(const QString& table, const QString& key, int id)
    {
        return value(S("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(table, key), {id});
    }
    // The lock pairs as the revenue form calls them.
    CallResult lockAcc(int id, qint64 session = 0)
    {
        return call(S("pkGestEntrateAcc"), S("fnCFAccCFRevRlkDph"), {QString::number(id), kSes, stamp(S("CFACCERTAMENTI"), S("IDACC"), id), S("?")},
                    session);
    }
    CallResult releaseAcc(int id, qint64 session = 0)
    {
        return call(S("pkGestEntrateAcc"), S("fnCfAccCfRevRls"), {QString::number(id), kSes}, session);
    }
    CallResult lockRev(int id, qint64 session = 0)
    {
        return call(S("pkGestEntrateRev"), S("fnCFRevCFAccRlkDph"),
                    {QString::number(id), kSes, stamp(S("CFREVERSALI"), S("IDREV"), id), S("S"), S("?"), S("?")}, session);
    }
    CallResult releaseRev(int id, qint64 session = 0)
    {
        return call(S("pkGestEntrateRev"), S("fnCfRevCfAccRls"), {QString::number(id), kSes, S("S")}, session);
    }
    CallResult lockUeb(int id, qint64 session = 0)
    {
        return call(S("pkGestEntrateRev"), S("fnCFRevCFAccUEBRlkDph"), {QString::number(id), kSes, S("?")}, session);
    }
    CallResult releaseUeb(int id, qint64 session = 0)
    {
        return call(S("pkGestEntrateRev"), S("fnCFRevCFAccUEBRls"), {QString::number(id), kSes}, session);
    }
    // Who holds the row's lock: its session code, or "-".
    QString holder(const QString& table, int id)
    {
        const QVariant v = SqlRunner(body->connection()).scalar(S("SELECT CODSESSIONE FROM CFLOCKS WHERE TABELLA = ? AND CHIAVE = ?"),
                                                                 {table, LockKey({id})});
        return v.isNull() ? S("-") : v.toString();
    }
    int count(const QString& sql, const QVariantList& values = {}) { return value(sql, values).toInt(); }

    qint64 rossi = 0;
};

} // namespace corvan::db::testing
