#pragma once
// The host of the treasury's table forms: the demo body on ADMIN's session, the forms opened by the
// menu's command through the dispatcher with the rights given and acted on by the test while shown,
// another user who may hold a row, and the look-ups answered by the test.

#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "database/engine/Call.h"
#include "treasury/TreasuryTableForms.h"
#include "treasury/tests/CashFormHost.h"

#include <QDialog>

namespace corvan::treasury::testing {

class TreasuryTablesHost : public CashFormHost {
protected:
    void SetUp() override
    {
        CashFormHost::SetUp();
        // the demo body's two languages, Italian first, as the log-in sets them
        session.setMultiLangOrd(S("0S1-----0"));
        forms::BindLanguageSession(&session);
        RegisterTreasuryTableForms();
    }
    void TearDown() override
    {
        SetTableFormDriver({});
        table::SetLookUpDriver({});
        forms::SetLanguageContext({});
        CashFormHost::TearDown();
    }

    // Opens the menu's command with the leaf's rights and runs `body` on the form it shows.
    template <class Form>
    void openMenu(const char* code, const QString& rights, const std::function<void(Form&)>& body)
    {
        bool ran = false;
        SetTableFormDriver([&](table::TFormTable& shown) {
            auto* form = qobject_cast<Form*>(&shown);
            ASSERT_NE(form, nullptr) << code;
            ran = true;
            body(*form);
        });
        DispatchContext context;
        context.userName = S("ADMIN");
        const DispatchResult r = CommandDispatcher::instance().Dispatch(S(code), S("Tabella"), S("0") + rights, context);
        EXPECT_EQ(r.outcome, DispatchOutcome::Opened) << code;
        EXPECT_TRUE(ran) << code;
        SetTableFormDriver({});
    }

    // Another user of the body (of type "U" unless given), with a session of his own.
    qint64 otherUser(const char* name, const char* type = "U")
    {
        exec(S("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, INDATTIVO, TIPUTENTE, FLMODPWD, FLINSAUT) "
               "SELECT MAX(IDRUTENTE) + 1, 0, ?, 'x', 'S', ?, 'N', 'N' FROM CFUTENTI"),
             {S(name), S(type)});
        return body->openSession(S(name), S("PC-") + S(name));
    }
    // The row of `table` locked by `session` through the entity's lock function.
    void lockAs(qint64 session, const char* package, const char* entity, const char* table, const QStringList& key, const QString& where)
    {
        QStringList args = key;
        args << QString::number(session) << value(S("SELECT TMSLOCK FROM %1 WHERE %2").arg(S(table), where)) << S("?");
        const db::CallResult r = db::ExecuteCall(body->connection(), body->bodyUser(), S(package), S("fn%1RLkDph").arg(S(entity)), args);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
    int locks(const char* table) { return int(cents(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?"), {S(table)})); }

    // The next look-ups choose the row whose field holds the value.
    static void choose(const QString& field, const QVariant& value)
    {
        table::SetLookUpDriver([field, value](table::TFrmLookUp& form) {
            return form.DataSet()->locate(field, value) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }
};

// A registered function replaced for one test by one that refuses; the real one comes back after.
struct RefusedCall {
    RefusedCall(const char* package, const char* name, const char* diag)
    {
        saved = *db::FindFunction(QString::fromUtf8(package), QString::fromUtf8(name));
        db::ReplaceFunction(saved.package, saved.name, saved.params,
            [diag](db::CallContext& c) { return c.fail(QString::fromUtf8(diag)); });
    }
    ~RefusedCall() { db::ReplaceFunction(saved.package, saved.name, saved.params, saved.impl); }
    db::StoredFunction saved;
};

} // namespace corvan::treasury::testing
