#pragma once
// The VAT side forms on a demo body, opened as the menu opens them: the command is dispatched, the
// form's driver runs the test on it, and the form closes afterwards. Every message box is answered by
// the script.

#include "core/menu/CommandDispatcher.h"
#include "core/table/FrmLookUp.h"
#include "database/invoices/InvoicesDatabase.h"
#include "invoices/VatMiscForms.h"
#include "movements/tests/MovementHost.h"

#include <functional>

namespace corvan::invoices::testing {

class VatMiscTest : public corvan::movements::testing::MovementHost {
protected:
    static void SetUpTestSuite()
    {
        MovementHost::SetUpTestSuite();
        db::RegisterInvoicesDatabase();
        RegisterVatMiscForms();
    }
    void TearDown() override
    {
        SetVatFormDriver({});
        table::SetLookUpDriver({});
        MovementHost::TearDown();
    }
    // Dispatches the menu command and runs `act` on the form it opens, cast to Form.
    template <typename Form>
    void run(const char* code, const QString& rights, const std::function<void(Form&)>& act, const DispatchContext& context = {})
    {
        bool reached = false;
        SetVatFormDriver([&](QDialog& dialog) {
            auto* form = qobject_cast<Form*>(&dialog);
            ASSERT_NE(form, nullptr) << "the command opened another form";
            reached = true;
            act(*form);
        });
        const DispatchResult r = CommandDispatcher::instance().Dispatch(S(code), S("Prova"), S("1") + rights, context);
        EXPECT_EQ(r.outcome, DispatchOutcome::Opened);
        EXPECT_TRUE(reached);
        SetVatFormDriver({});
    }
    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    int locks(const char* table) { return int(cents(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?"), {S(table)})); }
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }
    qint64 otherSession() { return body->openSession(S("ADMIN"), S("ALTRO-PC")); }

    corvan::testing::ScriptedResponder boxes;
};

} // namespace corvan::invoices::testing
