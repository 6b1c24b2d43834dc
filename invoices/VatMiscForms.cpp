#include "invoices/VatMiscForms.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "invoices/FrmListino.h"
#include "invoices/FrmModPag.h"

#include <memory>

namespace corvan::invoices {

namespace {
VatFormDriver g_driver;
}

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
    form.show();
    forms::HideWaitFrame();
    driver(form);
    if (form.isVisible())
        form.done(QDialog::Rejected);
    return form.result();
}

void CoupleCodeAndCombo(controls::TCVEdit* edit, controls::TCVDBLookupCombo* combo)
{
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

void RegisterVatMiscForms()
{
    CommandDispatcher& d = CommandDispatcher::instance();
    d.RegisterShowForm(QStringLiteral("TFormListino.ShowForm"), [](const ShowFormArgs& a) {
        TFormListino::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormModPag.ShowForm"), [](const ShowFormArgs& a) {
        TFormModPag::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
}

} // namespace corvan::invoices
