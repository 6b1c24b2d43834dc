#pragma once
// A body's schema with the register and its reference data, two open sessions, and calls by name.

#include "database/creditors/CreditorsDatabase.h"
#include "database/creditors/tests/BankRows.h"
#include "database/creditors/tests/CreditorsRecipe.h"
#include "testing/DeclaredCalls.h"
#include "testing/TestDatabase.h"

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

#include <gtest/gtest.h>

namespace corvan::db::creditors::testing {

// The session placeholder in call arguments: replaced by the calling session's code.
inline const QString kSes = QStringLiteral("<SES>");

class CreditorsDb : public ::testing::Test {
protected:
    void SetUp() override {
        db = test.connection();
        other = test.connection(QStringLiteral("other"));
        session = BeginSession(db, 1, QStringLiteral("ROSSI"), QStringLiteral("PC1"));
        otherSession = BeginSession(other, 2, QStringLiteral("VERDI"), QStringLiteral("PC2"));
    }

    CallResult callOn(QSqlDatabase conn, qint64 ses, const QString& package, const QString& fn, QStringList args) {
        for (QString& a : args)
            if (a == kSes) a = QString::number(ses);
        return ExecuteCall(conn, test.schemaUser(), package, fn, args);
    }
    CallResult call(const QString& fn, const QStringList& args) {
        return callOn(db, session, QStringLiteral("PkGestServ"), fn, args);
    }
    CallResult callOther(const QString& fn, const QStringList& args) {
        return callOn(other, otherSession, QStringLiteral("PkGestServ"), fn, args);
    }
    // Through the declaration, as the forms call.
    template <class Fn> CallResult call(const typename Fn::In& in)
    {
        return corvan::testing::CallDeclared<Fn>(db, test.schemaUser(), in, session);
    }
    template <class Fn> CallResult callOther(const typename Fn::In& in)
    {
        return corvan::testing::CallDeclared<Fn>(other, test.schemaUser(), in, otherSession);
    }

    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return SqlRunner(db).scalar(sql, values); }

    // This session's lock of a row as its form takes it on entering "MODIFICA": the entity's RLkDph
    // with the key, the session, the row's present stamp and an output slot.
    void lock(const QString& entity, const QString& table, const QString& keyColumn, const QString& key) {
        const QString stamp =
            scalar(QStringLiteral("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(table, keyColumn), {key.toLongLong()}).toString();
        const CallResult r = call(QStringLiteral("fn%1RLkDph").arg(entity), {key, kSes, stamp, QString()});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
    // The subject's lock, under which the register changes its payment methods and payees as well.
    void lockSubject(const QString& code) { lock(QStringLiteral("CFAnagrCredDeb"), QStringLiteral("CFANAGRCREDDEB"), QStringLiteral("IDCREDDEB"), code); }
    // A bank ("0") or a branch ("1") as the banks form locks it.
    void lockBank(const QString& kind, const QString& bank, const QString& branch) {
        const bool isBranch = kind == QLatin1String("1");
        const QString stamp = scalar(isBranch ? QStringLiteral("SELECT TMSLOCK FROM CPAGENZIA WHERE IDRAGENZIA = ?")
                                              : QStringLiteral("SELECT TMSLOCK FROM CPBANCA WHERE IDRBANCA = ?"),
                                     {(isBranch ? branch : bank).toLongLong()}).toString();
        const CallResult r = call<sf::fnBancAgenzRLkDph>({ .TIPO = kind,
            .IDRBANCA = sf::Integer::entered(bank),
            .IDRAGENZIA = sf::Integer::entered(branch),
            .TMSLOCK = stamp });
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
    }

    // Inserts a subject through the stored function and returns its code.
    QString insertSubject(const QString& kind, const QString& type, const QString& company, const QString& surname,
                          const QString& name, const QString& fiscal, const QString& vat,
                          const QString& foreign = QStringLiteral("N")) {
        const CallResult r = call(QStringLiteral("fnCFAnagrCredDebIns"),
                                  {kind, type, QStringLiteral("N"), company, surname, name, QString(), QString(), QString(),
                                   QString(), type == QLatin1String("F") ? QStringLiteral("M") : QString(), QString(),
                                   QString(), QString(), QStringLiteral("VIA ROMA 1"), QStringLiteral("21008"), fiscal, vat,
                                   foreign, QString(), QString(), QStringLiteral("39100"), QString(), kSes, QString()});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(24);
    }

    corvan::testing::TestDatabase test{QStringLiteral("CORVAN021008"), CreditorsRecipe()};
    QSqlDatabase db, other;
    qint64 session = 0, otherSession = 0;
};

} // namespace corvan::db::creditors::testing
