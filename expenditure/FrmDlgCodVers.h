#pragma once
// TFormDlgCodVers: The payment code of a payment-order detail, in and out; 1 on "Conferma". The code
// typed is what comes back, whether a row of the payment codes has it or not.

#include "core/forms/AttributeDialog.h"

#include <QList>
#include <QString>
#include <initializer_list>

class QGridLayout;
class QLabel;
class QToolButton;

namespace corvan::expenditure {

// One code of the payment-order choosers: its label, the code edit, the look-up combo showing the
// description and the button that clears both, on one row of the grid.
struct CodeRow {
    QLabel* label = nullptr;
    controls::TCVEdit* edit = nullptr;
    controls::TCVDBLookupCombo* combo = nullptr;
    QToolButton* clear = nullptr;
};
// `maxLength` letters or digits in the edit; the combo shows `shown` of `source`, keyed on `key`.
CodeRow AddCodeRow(QWidget* owner, QGridLayout* grid, int row, const char* edit, const char* combo, const char* clear,
                   int maxLength, TDataSource* source, const char* key, const QStringList& shown);

// The look-up data sets of a chooser, open while it is shown: opened here, closed when it goes.
class OpenLookups {
public:
    explicit OpenLookups(std::initializer_list<TCVOraQuery*> lookups);
    ~OpenLookups();
    OpenLookups(const OpenLookups&) = delete;
    OpenLookups& operator=(const OpenLookups&) = delete;

private:
    QList<TCVOraQuery*> m_lookups;
};

class TFormDlgCodVers : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    static int ShowForm(QString& codVers);

    QLabel* LblCodVers = nullptr;
    controls::TCVEdit* EdtCodVers = nullptr;
    controls::TCVDBLookupCombo* DbLkDesCodVers = nullptr;
    QToolButton* BtnDelCodVers = nullptr;

protected:
    void retranslateUi() override;

private:
    explicit TFormDlgCodVers(QWidget* parent = nullptr);
};

} // namespace corvan::expenditure
