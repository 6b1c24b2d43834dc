#pragma once
// What the database tests of the variations share: a fresh body with the budget modules, chapters of
// a year of their own, and the calls of the two packages with their slots filled in.

#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/budget/variations/BudgetVariationsDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "testing/BodyFixture.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

namespace corvan::db::testing {

inline QString L(const char* s) { return QString::fromUtf8(s); }

// The two kinds as the tests drive them.
struct Kind {
    bool budget;
    const char* package;
    const char* fn; // fnCFVarPEG..., fnCFVarBil...
    const char* view;
    const char* id;
    const char* number;
};
inline const Kind Peg{false, "pkGestVarPeg", "fnCFVarPEG", "VWFRMCFVARPEG", "IDVARPEG", "NUMVARPEG"};
inline const Kind Bil{true, "pkGestVarBil", "fnCFVarBil", "VWFRMCFVARBIL", "IDVARBIL", "NUMVARBIL"};

struct Inserted {
    CallResult call;
    QString number, id, stamp;
};

class VariationsDb : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterEconomicDatabase();
        RegisterBudgetStructureDatabase();
        RegisterBudgetPreparationDatabase();
        RegisterBudgetVariationsDatabase();
        // posting weighs decreases against the commitments and assessments of the chapters
        RegisterMovementsDatabase();
        RegisterExpenditureDatabase();
        RegisterRevenueDatabase();
    }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        session = body->sessionText();
    }

    void exec(const QString& sql, const QVariantList& values = {}) { SqlRunner(body->connection()).exec(sql, values); }
    QString value(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? L("<null>") : v.toString();
    }
    qint64 cents(const QString& sql, const QVariantList& values = {}) { return value(sql, values).toLongLong(); }

    // A chapter of the test year (or of `eser`) with its appropriation and cash in cents.
    void chapter(int id, const char* app, int cap, qint64 stanzini, qint64 cassa = 0, const char* ueb = "10", int eser = 0)
    {
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, STANZINI, IMPCASSA, TMSLOCK) VALUES (?, ?, ?, ?, 1, ?, ?, ?, 'T')"),
             {id, eser ? eser : year, L(app), cap, L(ueb), stanzini, cassa});
    }

    CallResult call(const Kind& k, const char* suffix, QStringList args)
    {
        return ExecuteCall(body->connection(), body->bodyUser(), L(k.package), L(k.fn) + L(suffix), args);
    }

    // "…Ins": a chapter row of the test year (or of `eser`); `number` empty asks for a new variation
    // with no proposal.
    Inserted insert(const Kind& k, const QString& number, bool fresh, int chapterId, const char* aum, const char* dim,
                    const char* aumCas = "", const char* dimCas = "", int eser = 0)
    {
        const QString y = QString::number(eser ? eser : year);
        QStringList args{y, number, L("15/03/") + y, QString::number(chapterId), L(aum), L(dim)};
        if (k.budget)
            args << L(aumCas) << L(dimCas);
        args << (fresh ? L("S") : L("N"));
        args << QString();
        if (k.budget)
            args << QString();
        args << session << L("S") << L("?") << L("?") << L("?") << L("?");
        Inserted r;
        r.call = call(k, "Ins", args);
        const int n = int(r.call.values.size());
        if (n >= 3) {
            r.number = r.call.values.value(n - 3);
            r.id = r.call.values.value(n - 2);
            r.stamp = r.call.values.value(n - 1);
        }
        return r;
    }
    // The row as executive, as the posting records it.
    void post(const Kind& k, const QString& number, const char* act = "12")
    {
        exec(QStringLiteral("UPDATE %1 SET NUMDELIBERA = ?, DTADELIBERA = ? WHERE ESER = ? AND %2 = ?").arg(L(k.budget ? "CFVARBIL" : "CFVARPEG"), L(k.number)),
             {L(act), QString::number(year) + L("-04-01"), year, number});
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    QString session;
    const int year = QDate::currentDate().year() + 7;
};

} // namespace corvan::db::testing
