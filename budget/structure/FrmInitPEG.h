#pragma once
// TFormInitPEG: at the first installation, the previous year's adjusted appropriation of every plan
// chapter set by the server to its initial appropriation; once done, "Esegui" stays off.

#include "budget/structure/YearServiceForm.h"

class QLabel;

namespace corvan::budget {

class TFormInitPEG : public TFormYearService {
    Q_OBJECT
public:
    explicit TFormInitPEG(QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    bool Esegui();

    QLabel* LblDescrizione = nullptr;
    QLabel* LblCondizioni = nullptr;

protected:
    void retranslateUi() override;
};

} // namespace corvan::budget
