#pragma once
// The VAT tables forms on a demo body: rates 4, 5, 10, 22 (normal), 104 and 115 (exempt); register 1
// (purchases) with section ACQ, whose self-invoices go to section VEN of register 2 (sales). The
// look-ups are driven by the test, every message box is answered by the script.

#include "core/forms/AttributeDialog.h"
#include "core/table/FrmLookUp.h"
#include "database/engine/Function.h"
#include "invoices/DMIva.h"
#include "movements/tests/MovementHost.h"

#include <QDialog>

namespace corvan::invoices::testing {

// A registered function replaced for one test by one that refuses; the real one comes back after.
struct RefusingFunction {
    RefusingFunction(const char* package, const char* name, const char* diag)
    {
        saved = *db::FindFunction(QString::fromUtf8(package), QString::fromUtf8(name));
        db::ReplaceFunction(saved.package, saved.name, saved.params,
            [diag](db::CallContext& c) { return c.fail(QString::fromUtf8(diag)); });
    }
    RefusingFunction(const sf::Declared& fn, const char* diag)
        : RefusingFunction(fn.package.name, fn.name, diag)
    {
    }
    ~RefusingFunction() { db::ReplaceFunction(saved.package, saved.name, saved.params, saved.impl); }
    db::StoredFunction saved;
};

// The form under test over its own TDMIva, shown (so that a click is the user's).
template <typename Form>
class VatTablesTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        iva = std::make_unique<TDMIva>(&session);
    }
    void TearDown() override
    {
        form.reset();
        iva.reset();
        table::SetLookUpDriver({});
        forms::TAttributeDialog::SetDriver({});
        MovementHost::TearDown();
    }
    Form* open(const QString& rights = QStringLiteral("11111"))
    {
        form = std::make_unique<Form>(iva.get());
        form->Setup(QStringLiteral("Tabelle IVA"), QStringLiteral("ADMIN"), rights);
        form->Open();
        form->show();
        return form.get();
    }
    // The next look-ups choose the row whose field holds the value; without it they cancel.
    static void choose(const QString& field, const QVariant& value)
    {
        table::SetLookUpDriver([field, value](table::TFrmLookUp& form) {
            return form.DataSet()->locate(field, value) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
    static void cancelLookUps()
    {
        table::SetLookUpDriver([](table::TFrmLookUp&) { return int(QDialog::Rejected); });
    }
    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    int locks(const char* table) { return int(this->cents(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?"), {S(table)})); }
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }

    corvan::testing::ScriptedResponder boxes;
    std::unique_ptr<TDMIva> iva;
    std::unique_ptr<Form> form;
};

} // namespace corvan::invoices::testing
