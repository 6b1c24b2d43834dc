#pragma once
// The test host of the movement dialogs: a demo body, the shared look-ups and the data modules of
// expenditure, revenue and petty cash on ADMIN's session, as the movement forms hold them. A test
// makes its movements, opens the data modules on them, enters "MODIFICA" (the movement's lock, as
// the calling form takes it) and runs a dialog through its driver.

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/petty_cash/PettyCashDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/DMGestGenerale.h"
#include "petty_cash/data/DMEconomato.h"
#include "revenue/data/DMGestEntrata.h"
#include "testing/BodyFixture.h"
#include "testing/DeclaredCalls.h"
#include "testing/ScriptedResponder.h"

#include <gtest/gtest.h>
#include <memory>

namespace corvan::movements::testing {

class MovementHost : public ::testing::Test {
protected:
    static QString S(const char* s) { return QString::fromUtf8(s); }

    static void SetUpTestSuite()
    {
        db::RegisterMovementsDatabase();
        db::RegisterExpenditureDatabase();
        db::RegisterRevenueDatabase();
        db::RegisterPettyCashDatabase();
    }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        session.setConnectionName(body->connectionName());
        session.setUserName(body->bodyUser());
        session.setConnected(true);
        proc = TCVStoredProc(body->connectionName(), body->bodyUser());
        SetSessionCode(body->sessionText());
        dm = std::make_unique<TDMGestGenerale>();
        dm->SetSession(&session, &proc);
        dm->RipristinaQuery();
        spese = std::make_unique<expenditure::TDMGestSpese>(&session);
        vwSpese = std::make_unique<expenditure::TDMVwGestSpese>(&session, spese.get());
        entrata = std::make_unique<revenue::TDMGestEntrata>(&session);
        vwEntrata = std::make_unique<revenue::TDMVwGestEntrata>(&session, entrata.get());
        economato = std::make_unique<petty_cash::TDMEconomato>(&session);
        // an assignment of a centre that holds chapters, so that the dialogs list it
        codCdr = value(S("SELECT MIN(CODCDR) FROM CFCAPITOLIPEG WHERE CODCDR IS NOT NULL"));
        numCdr = value(S("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {codCdr.toLongLong()});
        codResp = value(S("SELECT CODRESP FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {codCdr.toLongLong()});
        chapterS = value(S("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE APP = 'S' AND CODCDR = ?"), {codCdr.toLongLong()});
        chapterE = value(S("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE APP = 'E'"));
        act = value(S("SELECT MIN(IDATTO) FROM CFATTI"));
        subject = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB"));
    }
    void TearDown() override
    {
        economato.reset();
        vwEntrata.reset();
        entrata.reset();
        vwSpese.reset();
        spese.reset();
        dm.reset();
        SetSessionCode(QString());
    }

    QString value(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = db::SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? QString() : v.toString();
    }
    qint64 cents(const QString& sql, const QVariantList& values = {}) { return db::SqlRunner(body->connection()).scalar(sql, values).toLongLong(); }
    void insert(const QString& table, const QVariantHash& v)
    {
        db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) { db::InsertRow(sql, *db::FindTable(table), v); });
    }
    db::CallResult call(const QString& package, const QString& fn, const QStringList& args)
    {
        return db::ExecuteCall(body->connection(), body->bodyUser(), package, fn, args);
    }
    // A call through the function's declaration, as `session`.
    template <class Fn> db::CallResult call(const typename Fn::In& in, qint64 session)
    {
        return corvan::testing::CallDeclared<Fn>(body->connection(), body->bodyUser(), in, session);
    }
    // A movement header of the centre and act of the host, on the chapter of its side.
    void movement(const QString& table, const QString& key, qint64 id, QVariantHash values)
    {
        values.insert(key, id);
        values.insert(S("ESER"), 2026);
        values.insert(S("IDATTO"), act.toLongLong());
        values.insert(S("OGGETTO"), S("Movimento di prova"));
        values.insert(S("CODCDR"), codCdr.toLongLong());
        values.insert(S("NUMCDR"), numCdr.toLongLong());
        values.insert(S("CODRESP"), codResp);
        insert(table, values);
    }
    // "MODIFICA" of the calling form: the movement's lock, through its entity.
    void enterModifica(const QString& package, const QString& entity, const QString& table, const QString& key, qint64 id)
    {
        const QString stamp = value(S("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(table, key), {id});
        const db::CallResult r = call(package, S("fn%1RLkDph").arg(entity), {QString::number(id), body->sessionText(), stamp, S("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
    // Opens a header query on one movement; its details follow through their masters.
    static void openOn(TCVOraQuery* header, const char* param, qint64 id)
    {
        header->close();
        // the expenditure heads have no condition of their own: the form gives them theirs
        if (!header->findParam(S(param)))
            header->setFilterSql(S("%1 = :%1").arg(S(param)));
        header->paramByName(S(param)).setValue(id);
        header->open();
    }
    static void openAll(std::initializer_list<TDataSet*> sets)
    {
        for (TDataSet* d : sets) {
            d->close();
            d->open();
        }
    }

    void write(const char* package, const char* fn, const QStringList& args)
    {
        const db::CallResult r = call(S(package), S(fn), args);
        ASSERT_EQ(r.result, 1) << fn << ": " << r.errDiag.toStdString();
    }
    // Commitment 101 with liquidation 201 and payment order 301, assessment 401 with collection
    // order 501, each locked as the form's "MODIFICA" locks it.
    void standardMovements()
    {
        movement(S("CFIMPEGNI"), S("IDIMP"), 101, {{S("NUMIMP"), 1}, {S("IDCAPITOLO"), chapterS.toLongLong()}, {S("IMPINI"), qint64(100000)}});
        movement(S("CFLIQUIDAZIONI"), S("IDLIQ"), 201, {{S("NUMLIQ"), 1}, {S("IDIMP"), 101}});
        movement(S("CFMANDATI"), S("IDMAND"), 301, {{S("NUMMAND"), 1}, {S("IDLIQ"), 201}});
        movement(S("CFACCERTAMENTI"), S("IDACC"), 401, {{S("NUMACC"), 1}, {S("IDCAPITOLO"), chapterE.toLongLong()}});
        movement(S("CFREVERSALI"), S("IDREV"), 501, {{S("NUMREV"), 1}, {S("IDACC"), 401}});
        enterModifica(S("pkGestSpeseImp"), S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), 101);
        enterModifica(S("PkGestSpeseLiq"), S("CfLiquidazioni"), S("CFLIQUIDAZIONI"), S("IDLIQ"), 201);
        enterModifica(S("pkGestSpeseMand"), S("CfMandati"), S("CFMANDATI"), S("IDMAND"), 301);
        enterModifica(S("pkGestEntrateAcc"), S("CfAccertamenti"), S("CFACCERTAMENTI"), S("IDACC"), 401);
        enterModifica(S("pkGestEntrateRev"), S("CfReversali"), S("CFREVERSALI"), S("IDREV"), 501);
    }
    // The amount in full down the chain: commitment detail, liquidation detail, order detail;
    // assessment detail, collection-order detail.
    void commitmentDetail(const QString& amount, const QString& creditor)
    {
        write("pkGestSpeseImp", "fnCFDettImpIns", {S("101"), S("01/03/2026"), act, S("Fornitura"), codCdr, creditor, QString(), amount,
                                                   S("N"), S("N"), body->sessionText(), S("?")});
    }
    void liquidationDetail(const QString& numDettImp, const QString& amount)
    {
        write("PkGestSpeseLiq", "fnCFDettLiquidIns", {S("201"), S("02/03/2026"), act, S("Liquidazione"), codCdr, amount, S("101"), numDettImp,
                                                      body->sessionText(), S("?")});
    }
    void orderDetail(const QString& numDettLiq, const QString& amount)
    {
        write("PkGestSpeseMand", "fnCFDettMandatiIns", {S("301"), S("201"), numDettLiq, S("03/03/2026"), act, S("Mandato"), codCdr, amount,
                                                        QString(), QString(), body->sessionText(), S("S"), S("?")});
    }
    void assessmentDetail(const QString& amount)
    {
        write("pkGestEntrateAcc", "fnCfDettAccIns", {S("401"), S("01/03/2026"), act, S("Canone"), codCdr, subject, QString(), amount, S("N"),
                                                     S("N"), body->sessionText(), S("?")});
    }
    void collectionDetail(const QString& numDettAcc, const QString& amount)
    {
        write("pkGestEntrateRev", "fnCFDettRevIns", {S("501"), S("401"), numDettAcc, S("02/03/2026"), act, S("Incasso"), codCdr, amount, QString(),
                                                     QString(), body->sessionText(), S("?")});
    }
    // The expenditure and revenue forms standing on the movements above.
    void openExpenditure()
    {
        openOn(spese->CfImpegni, "IDIMP", 101);
        openOn(spese->CfLiquidazioni, "IDLIQ", 201);
        openOn(spese->CfMandati, "IDMAND", 301);
        openAll({spese->CFDettImp, spese->CFDettLiq, spese->CfDettMan});
    }
    void openRevenue()
    {
        openOn(entrata->CfAccertamenti, "IDACC", 401);
        openOn(entrata->CfReversali, "IDREV", 501);
        openAll({entrata->CFDettAcc, entrata->CFDettRev});
    }
    // The movement id of each dialog kind among the movements above.
    static QString movementOf(int kind)
    {
        static const char* ids[] = {"401", "501", "101", "201", "301"};
        return S(ids[kind]);
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    TCVOraSession session;
    TCVStoredProc proc;
    std::unique_ptr<TDMGestGenerale> dm;
    std::unique_ptr<expenditure::TDMGestSpese> spese;
    std::unique_ptr<expenditure::TDMVwGestSpese> vwSpese;
    std::unique_ptr<revenue::TDMGestEntrata> entrata;
    std::unique_ptr<revenue::TDMVwGestEntrata> vwEntrata;
    std::unique_ptr<petty_cash::TDMEconomato> economato;
    corvan::testing::ScriptedResponder boxes;
    QString codCdr, numCdr, codResp, chapterS, chapterE, act, subject;
};

} // namespace corvan::movements::testing
