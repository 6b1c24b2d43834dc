#pragma once
// TFormClassificazioni: the classifications the body defines for itself (a code and a description in
// every language), linked with an amount to commitments, chapters and payment orders through
// TFormDlgClass. Opened over the caller's TDMTabBase when one exists, which it then leaves to the
// caller.

#include "core/table/FormTable.h"

namespace corvan::controls {
class TCVEdit;
}

namespace corvan::budget {

class TDMTabBase;

class TFormClassificazioni : public table::TFormTable {
    Q_OBJECT
public:
    explicit TFormClassificazioni(QWidget* parent = nullptr);
    ~TFormClassificazioni() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    TDMTabBase* DM() const { return m_dm; }
    controls::TCVEdit* EdtCodClass = nullptr;
    controls::TCVEdit* EdtDesClass = nullptr;

protected:
    void UpdateControls() override;
    void retranslateUi() override;

private:
    TDMTabBase* m_dm = nullptr;
};

} // namespace corvan::budget
