/*
 * Connects command names to the open procedures of five forms, and gives forms their common
 * helpers: running a dialog, searching with the list hidden and pairing a code edit with its
 * combo. RunVatForm blocks in exec() unless g_driver holds a driver, and then the driver works on
 * the shown form instead. That variable is shared by the whole file and is changed by
 * SetVatFormDriver alone.
 */
#include "invoices/VatMiscForms.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/table/FormTable.h"
#include "core/table/Permissions.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "invoices/FrmClientiFornitori.h"
#include "invoices/FrmCorrVendita.h"
#include "invoices/FrmListino.h"
#include "invoices/FrmModPag.h"
#include "invoices/FrmTabIndXML.h"

#include <QDir>
#include "base/SaveFileDialog.h"

#include <memory>

namespace corvan::invoices {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
VatFormDriver g_driver;
}

// The caller gets the old driver back, to set it again when done; an empty driver restores the
// modal showing.
VatFormDriver SetVatFormDriver(VatFormDriver driver)
{
    VatFormDriver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

int RunVatForm(QDialog& form)
{
    if (!g_driver)
        return form.exec();
    // the driver's own dialogs may set another driver meanwhile
    VatFormDriver driver = g_driver;
    // show() does not block, so the driver works on a visible form. A form the driver closes keeps
    // the result it was closed with, and one still visible is closed as Rejected.
    form.show();
    forms::HideWaitFrame();
    driver(form);
    if (form.isVisible())
        form.done(QDialog::Rejected);
    return form.result();
}

void CoupleCodeAndCombo(controls::TCVEdit* edit, controls::TCVDBLookupCombo* combo)
{
    // Both lambdas hold this one flag, so it lives as long as either connection. While one side
    // writes to the other, a change signalled back is ignored; otherwise "12 " being typed could
    // be rewritten from the combo.
    auto coupling = std::make_shared<bool>(false);
    QObject::connect(edit, &QLineEdit::textChanged, combo, [=] {
        if (*coupling)
            return;
        *coupling = true;
        combo->SetLookupValue(edit->GetText().trimmed());
        *coupling = false;
    });
    QObject::connect(combo, &controls::TCVDBLookupCombo::OnChange, edit, [=] {
        if (*coupling)
            return;
        *coupling = true;
        edit->SetText(combo->LookupValue());
        *coupling = false;
    });
}

bool FindWithListHidden(table::TFormTable& form)
{
    if (form.Mode() != table::ModeRicerca)
        return false;
    form.DBGrid->hide();
    // The qualified call goes past an override of Trova, so an override can call this function
    // without recursion.
    const bool chosen = form.table::TFormTable::Trova();
    form.DBGrid->show();
    return chosen;
}

void RegisterVatMiscForms()
{
    CommandDispatcher& d = CommandDispatcher::instance();
    d.RegisterShowForm(QStringLiteral("TFormListino.ShowForm"), [](const ShowFormArgs& a) {
        TFormListino::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormCorrVendita.ShowForm"), [](const ShowFormArgs& a) {
        TFormCorrVendita::ShowForm(a.caption, a.user, a.workDate, a.rights);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormClientiFornitori.ShowForm"), [](const ShowFormArgs& a) {
        TFormClientiFornitori::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormTabIndXML.ShowForm"), [](const ShowFormArgs& a) {
        TFormTabIndXML::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormModPag.ShowForm"), [](const ShowFormArgs& a) {
        TFormModPag::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
}

} // namespace corvan::invoices
