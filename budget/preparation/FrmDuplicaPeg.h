#pragma once
// TFormDuplicaPeg: the first step of the yearly cycle. The server copies the plan of a starting year
// into the next year, revaluing each chapter by the percentage of its side and title, or copies the
// plan's destinations of use once the next year is confirmed.

#include "budget/structure/YearServiceForm.h"

class QCheckBox;
class QRadioButton;
class QStackedWidget;
class QWidget;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVEdit;
}
} // namespace corvan

namespace corvan::budget {

class TFormDuplicaPeg : public TFormYearService {
    Q_OBJECT
public:
    explicit TFormDuplicaPeg(QWidget* parent = nullptr);
    ~TFormDuplicaPeg() override;
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // The starting years: the plan's years from the approved one on.
    void Open();
    // false when the check refused or the server's call failed.
    bool Esegui();

    controls::TCVEdit* EdtAnno = nullptr;
    QRadioButton* RBDuplicaPeg = nullptr;
    QRadioButton* RBDuplicaDest = nullptr;
    QStackedWidget* Pages = nullptr;
    QWidget* TabPeg = nullptr;
    QWidget* TabDest = nullptr;
    QCheckBox* CBCancellaCap = nullptr;
    QCheckBox* CBCancellaVar = nullptr;
    QCheckBox* CBArrotonda = nullptr;
    // revenue titles I to VI, expenditure titles I to IV
    QList<controls::TCVEdit*> EdtEntrata, EdtSpesa;
    TCVOraQuery* CFAnno = nullptr;

protected:
    // After the copy of the plan of 2002: the chapters whose economic item 2003 assigns anew.
    virtual void ShowVociEconomiche();
    void retranslateUi() override;
    void done(int result) override;

private:
    TDataSource* m_anni = nullptr;
};

} // namespace corvan::budget
