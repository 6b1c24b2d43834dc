#pragma once
// TFormDlgComuni: the municipalities kept from the register form ("Comuni"), on the register's data
// module: the edits of the municipalities form without the list, whose data sets stay open for the
// register when the dialog closes.

#include "creditors/FrmCitta.h"

namespace corvan::creditors {

class TFormDlgComuni : public TFormCitta {
    Q_OBJECT
public:
    explicit TFormDlgComuni(QWidget* parent = nullptr);

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();
    // Asks first when something is being changed; true when the dialog closed.
    bool Esci();

protected:
    void UpdateControls() override;
    bool FiltersNationsByKind() const override { return false; }
};

} // namespace corvan::creditors
