/*
 * Gives each test a body of its own with the data modules and forms bound to its connection, and
 * helpers to fill it and look into it. Entries are made through the stored calls, with their lock
 * and release, while exec, value and insert go straight to the tables to prepare data or check
 * results. The session code, DMMain and the dialog driver are shared by the whole program, so
 * SetUp sets them and TearDown clears them. A test sets its options, entries and dialog scripts
 * first, then calls open for the form.
 */
#pragma once
// The host of the journal forms: the demo body with the journal on ADMIN's session, the shared
// look-ups and the main data module on it (options read from the body), the working date
// 20/03/2025, a responder that records every message box, and the dialogs run through a driver that
// each test scripts by the dialog's object name.

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/AttributeDialog.h"
#include "core/main/FrmDMMain.h"
#include "database/economic/journal/JournalDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/petty_cash/PettyCashDatabase.h"
#include "economic/AccountChoice.h"
#include "economic/DMEconomica.h"
#include "economic/FrmGestPrimaNota.h"
#include "movements/DMGestGenerale.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QHash>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace corvan::economic::testing {

inline QString S(const char* s) { return QString::fromUtf8(s); }

class JournalFormHost : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the tables and functions are registered
    // before SetUp creates a body.
    static void SetUpTestSuite()
    {
        db::RegisterMovementsDatabase();
        db::RegisterEconomicJournalDatabase();
        // the petty-cash vouchers an invoice's entry may come from
        db::RegisterPettyCashDatabase();
    }
    void SetUp() override
    {
        // Comes first because the session, the stored procedure and the main module all take their
        // connection name and user from it.
        body = std::make_unique<corvan::testing::BodyFixture>();
        session.setConnectionName(body->connectionName());
        session.setUserName(body->bodyUser());
        session.setConnected(true);
        proc = TCVStoredProc(body->connectionName(), body->bodyUser());
        SetSessionCode(body->sessionText());
        general = std::make_unique<movements::TDMGestGenerale>();
        general->SetSession(&session, &proc);
        main = std::make_unique<TDMMain>();
        main->Connection->setConnectionName(body->connectionName());
        main->Connection->setUserName(body->bodyUser());
        main->Connection->setConnected(true);
        main->WorkDate = S("20/03/2025");
        // The forms reach the main module through this plain pointer; the fixture keeps the
        // ownership.
        DMMain = main.get();
        option("ESERCORSO", S("2025"));
        // the years of the plan the combo offers
        for (int year : {2023, 2024, 2025})
            if (value(S("SELECT COUNT(*) FROM VWFRMESERPEG WHERE ESER = ?"), {year}) == S("0"))
                exec(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART) VALUES (?, ?, 'S', 9999, 1)"), {90000 + year, year});
        forms::TAttributeDialog::SetDriver([this](forms::TAttributeDialog& d) {
            const auto it = drivers.find(d.objectName());
            // A dialog without a script is reported as a failure and still gets an answer, so the
            // test goes on instead of waiting for a user.
            EXPECT_NE(it, drivers.end()) << "no script for " << d.objectName().toStdString();
            return it == drivers.end() ? 2 : it.value()(d);
        });
    }
    void TearDown() override
    {
        // The driver goes first because it refers to this fixture. Then each object goes before
        // what it uses: the form before its data module, and DMMain is set to null before the main
        // module is destroyed.
        forms::TAttributeDialog::SetDriver({});
        form.reset();
        dm.reset();
        DMMain = nullptr;
        main.reset();
        general.reset();
        SetSessionCode(QString());
    }

    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    // Returns the first value as text, so counts are compared with "0" or "1". A null and a query
    // without rows both give an empty string.
    QString value(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = db::SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? QString() : v.toString();
    }
    // The table must be registered: the result of FindTable is used without a check.
    void insert(const QString& table, const QVariantHash& v)
    {
        db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) { db::InsertRow(sql, *db::FindTable(table), v); });
    }
    // Each argument equal to "<SES>" is replaced by a session code, the body's own unless another
    // is given. Passing a different code lets a test act as a second user, for example to hold a
    // lock.
    db::CallResult call(const char* fn, const QStringList& args, qint64 session = 0, const char* package = "pkEcon")
    {
        QStringList a = args;
        for (QString& v : a)
            if (v == S("<SES>"))
                v = QString::number(session ? session : body->sessionCode());
        return db::ExecuteCall(body->connection(), body->bodyUser(), S(package), S(fn), a);
    }
    void option(const char* name, const QString& v)
    {
        // A null string removes the option, while an empty one is stored as a value. Otherwise the
        // row is updated, and inserted only when the update touched none.
        if (v.isNull())
            exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = ?"), {S(name)});
        else if (db::SqlRunner(body->connection()).exec(S("UPDATE CFOPZIONI SET OPZIONE = ? WHERE DESOPZIONE = ?"), {v, S(name)}) == 0)
            exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, DESESTESA, FLOMOGEN, FLVISIBIL) VALUES (?, ?, ?, 0, 1)"), {S(name), v, S(name)});
        // Read again so that the main module sees the new value at once.
        main->CFOpzioni->close();
        main->CFOpzioni->open();
    }
    // An entry made through pkEcon, with lines "D:E1:10:100,00" (side, ledger, account, amount).
    QString entry(int year, const char* date, const QStringList& lines = {}, const char* type = "0", const char* start = "", const char* end = "")
    {
        const QString id = call("fnCEPrimaNotaNextVal", {S("?")}).values.value(0);
        const db::CallResult made =
            call("fnCEPrimaNotaIns", {id, QString::number(year), S(date), S("11"), S(""), S(type), S(start), S(end), S("<SES>"), S("S"), S("?")});
        // EXPECT is used because a function that returns a value cannot hold an ASSERT.
        EXPECT_EQ(made.result, 1) << made.errDiag.toStdString();
        if (lines.isEmpty())
            return id;
        // The lines are written under the entry's lock, which is released after the last one.
        lockEntry(id);
        for (const QString& l : lines) {
            // "D:E1:10:100,00" gives D, E1, 10 and 100,00. On the debit side the call gets E1, 10
            // and 100,00, then two empty codes and 0 for the credit. Any side other than D fills
            // the credit half instead. All four parts must be there.
            const QStringList p = l.split(QLatin1Char(':'));
            const bool debit = p[0] == QLatin1String("D");
            const db::CallResult r = call("fnCERighePriNotIns", {id, debit ? p[1] : QString(), debit ? p[2] : QString(), debit ? p[3] : S("0"),
                                                                 debit ? QString() : p[1], debit ? QString() : p[2], debit ? S("0") : p[3], S("<SES>")});
            EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        }
        call("fnCEPrimaNotaRls", {id, S("<SES>")});
        return id;
    }
    db::CallResult lockEntry(const QString& id, qint64 session = 0)
    {
        // The entry's current TMSLOCK is read just before the call and passed along with the
        // session.
        return call("fnCEPrimaNotaRLkDph", {id, S("<SES>"), value(S("SELECT TMSLOCK FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {id.toLongLong()}), S("?")},
                    session);
    }
    int locks() { return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CEPRIMANOTA'")).toInt(); }
    // The table name is put into the text because SQL cannot bind a name as a parameter.
    QString count(const char* table) { return value(S("SELECT COUNT(*) FROM %1").arg(S(table))); }
    // "side ledger/account amount" of an entry's lines, in line order.
    QStringList lines(const QString& id)
    {
        QStringList out;
        // The lines made by entry have 0 on one side, so the sum is the amount of the other. It is
        // held in cents: 10000 stands for 100,00.
        QSqlQuery q = db::SqlRunner(body->connection())
                          .query(S("SELECT FLIMPORTO, MASTRO, CONTO, IMPORTODARE + IMPORTOAVERE FROM VWFRMCEDETTPRIMANOTA WHERE IDPRIMANOTA = ? "
                                   "ORDER BY NUMELEM"),
                                 {id.toLongLong()});
        while (q.next())
            out << S("%1 %2/%3 %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                        Amount::fromCents(q.value(3).toLongLong()).toWireText());
        return out;
    }
    QStringList boxTexts()
    {
        QStringList out;
        for (const MsgRequest& r : boxes.boxes())
            out << r.text;
        // Reading also empties the list, so the next call returns only the boxes shown since this
        // one.
        boxes.clear();
        return out;
    }
    // The management form on the year's entries (or those of one movement).
    TFormGestPrimaNota* open(const char* rights = "11111", bool all = true, const QString& id = QString(), int kind = 4)
    {
        // The old form must go before its data module is replaced on the next line. The pointer
        // returned belongs to the fixture and is valid until the next open or TearDown.
        form.reset();
        dm = std::make_unique<TDMEconomica>();
        form = std::make_unique<TFormGestPrimaNota>(dm.get(), S("Prima Nota"), S("ADMIN"), S(rights), all, id, kind);
        form->FormShow();
        return form.get();
    }
    static void choose(controls::TCVDBLookupCombo* combo, const QString& value) { combo->SetLookupValue(value); }

    // Declared first and so destroyed last, after the session and the modules that use its
    // connection.
    std::unique_ptr<corvan::testing::BodyFixture> body;
    TCVOraSession session;
    TCVStoredProc proc;
    std::unique_ptr<movements::TDMGestGenerale> general;
    std::unique_ptr<TDMMain> main;
    std::unique_ptr<TDMEconomica> dm;
    std::unique_ptr<TFormGestPrimaNota> form;
    corvan::testing::ScriptedResponder boxes;
    // Keyed by the dialog's object name. The function may fill in the dialog, and what it returns
    // is taken as the dialog's result.
    QHash<QString, std::function<int(forms::TAttributeDialog&)>> drivers;
};

} // namespace corvan::economic::testing
