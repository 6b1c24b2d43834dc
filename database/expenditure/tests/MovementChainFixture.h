#pragma once
// A small chain of expenditure movements of 2026, none locked yet:
//     commitment 101 (n. 1), detail 1 of 1000,00 with an invoice link (IDFATFIN 901)
//     liquidation 201 (n. 1) on it, detail 1 of 600,00, the invoice carried on to it
//     order 301 (n. 1) paying it, detail 1 of 250,00, the invoice carried on to it
//     liquidation 202 (n. 2) on the commitment, detail 1 of 100,00, no order
//     orders 302 and 303 (n. 2 and 3) of the year with no detail; order 311 of 2025 (n. 2)
// and a second session of the user ROSSI.

#include "database/engine/Session.h"
#include "database/expenditure/tests/MovementsDbFixture.h"

namespace corvan::db::testing {

class MovementChainDb : public MovementsDb {
protected:
    static QString S(const char* s) { return QString::fromUtf8(s); }

    void SetUp() override
    {
        MovementsDb::SetUp();
        // the chain's counts and order numbers are its own: the demo body's movements and invoices go first
        corvan::testing::ClearDemoExpenditure(body->connection());
        SqlRunner(body->connection())
            .exec(S("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, INDATTIVO, TIPUTENTE, FLMODPWD, FLINSAUT) "
                    "SELECT MAX(IDRUTENTE) + 1, 0, 'ROSSI', 'x', 'S', 'U', 'N', 'N' FROM CFUTENTI"));
        rossi = body->openSession(S("ROSSI"), S("PC-ROSSI"));
        const QVariant cdr = codCdr.toLongLong();
        insert(S("CFIMPEGNI"), {{S("IDIMP"), 101}, {S("ESER"), 2026}, {S("NUMIMP"), 1}, {S("IMPINI"), qint64(100000)}, {S("OGGETTO"), S("Fornitura")}});
        insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 101}, {S("NUMDETTIMP"), 1}, {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPINI"), qint64(100000)},
                                    {S("CODCDR"), cdr}});
        insert(S("CFLIQUIDAZIONI"), {{S("IDLIQ"), 201}, {S("ESER"), 2026}, {S("NUMLIQ"), 1}, {S("IDIMP"), 101}});
        insert(S("CFDETTLIQUIDAZIONI"), {{S("IDLIQ"), 201}, {S("NUMDETTLIQ"), 1}, {S("IDIMP"), 101}, {S("NUMDETTIMP"), 1},
                                         {S("IMPINI"), qint64(60000)}});
        insert(S("CFMANDATI"), {{S("IDMAND"), 301}, {S("ESER"), 2026}, {S("NUMMAND"), 1}, {S("IDLIQ"), 201}, {S("IDIMP"), 101},
                                {S("DTAMAND"), S("2026-03-01")}});
        insert(S("CFDETTMANDATI"), {{S("IDMAND"), 301}, {S("NUMDETTMAND"), 1}, {S("IDLIQ"), 201}, {S("NUMDETTLIQ"), 1}, {S("IDIMP"), 101},
                                    {S("NUMDETTIMP"), 1}, {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPINI"), qint64(25000)}});
        insert(S("CFLIQUIDAZIONI"), {{S("IDLIQ"), 202}, {S("ESER"), 2026}, {S("NUMLIQ"), 2}, {S("IDIMP"), 101}});
        insert(S("CFDETTLIQUIDAZIONI"), {{S("IDLIQ"), 202}, {S("NUMDETTLIQ"), 1}, {S("IDIMP"), 101}, {S("NUMDETTIMP"), 1},
                                         {S("IMPINI"), qint64(10000)}});
        for (const auto& [id, year, number] : {std::tuple{302, 2026, 2}, std::tuple{303, 2026, 3}, std::tuple{311, 2025, 2}})
            insert(S("CFMANDATI"), {{S("IDMAND"), id}, {S("ESER"), year}, {S("NUMMAND"), number}, {S("DTAMAND"), S("2026-03-02")}});
        insert(S("CFFATFIN"), {{S("IDFATFIN"), 901}, {S("IDIMP"), 101}, {S("NUMDETTIMP"), 1}, {S("IDLIQ"), 201}, {S("NUMDETTLIQ"), 1},
                               {S("IDMAND"), 301}, {S("NUMDETTMAND"), 1}, {S("IMPFIN"), qint64(25000)}});
    }

    QString stamp(const QString& table, const QString& key, int id)
    {
        return value(S("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(table, key), {id});
    }
    // The lock pair of each kind, as the expenditure form calls it.
    CallResult lockImp(int id, qint64 session = 0)
    {
        return call(S("pkGestSpeseImp"), S("fnCFImpCFLiqCfMandRlkDph"), {QString::number(id), kSes, stamp(S("CFIMPEGNI"), S("IDIMP"), id), S("?")},
                    session);
    }
    CallResult lockLiq(int id, qint64 session = 0)
    {
        return call(S("pkGestSpeseLiq"), S("fnCFLiqCFImpCFMandRLkDph"),
                    {QString::number(id), kSes, stamp(S("CFLIQUIDAZIONI"), S("IDLIQ"), id), S("?")}, session);
    }
    CallResult lockMand(int id, qint64 session = 0)
    {
        return call(S("pkGestSpeseMand"), S("fnCFMandCFLiqCFImpRLkDph"),
                    {QString::number(id), kSes, stamp(S("CFMANDATI"), S("IDMAND"), id), S("S"), S("?")}, session);
    }
    CallResult releaseImp(int id, qint64 session = 0)
    {
        return call(S("pkGestSpeseImp"), S("fnCfImpCfLiqCfMandRls"), {QString::number(id), kSes}, session);
    }
    CallResult releaseMand(int id, qint64 session = 0)
    {
        return call(S("pkGestSpeseMand"), S("fnCFMandCFLiqCFImpRls"), {QString::number(id), kSes, S("S")}, session);
    }
    // Who holds the movement's lock: its session code, or "-".
    QString holder(const QString& table, int id)
    {
        const QVariant v = SqlRunner(body->connection()).scalar(S("SELECT CODSESSIONE FROM CFLOCKS WHERE TABELLA = ? AND CHIAVE = ?"),
                                                                 {table, LockKey({id})});
        return v.isNull() ? S("-") : v.toString();
    }
    int count(const QString& sql) { return value(sql).toInt(); }

    qint64 rossi = 0;
};

} // namespace corvan::db::testing
