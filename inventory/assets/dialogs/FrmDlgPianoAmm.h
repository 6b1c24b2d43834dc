#pragma once
// TFormDlgPianoAmm and TFormDlgPianoAmmContr: one yearly instalment of a depreciation plan, of the
// asset or of the contributions that financed it: year, coefficient, amount and whether it is booked.
// A booked instalment opened to change shows only its flag editable. The two differ only in captions,
// package, functions, row key and query.

#include "core/data/DataFwd.h"
#include "inventory/assets/dialogs/CardDialog.h"

class QCheckBox;
class QGroupBox;

namespace corvan::inventory::dialogs {

class TFormDlgPianoAmmBase : public TCardDialog {
    Q_OBJECT
public:
    controls::TCVEdit* EdtAnno = nullptr;
    controls::TCVCurrencyEdit *EdtPercCA = nullptr, *EdtImpAmm = nullptr;
    QCheckBox* CBFlag = nullptr;
    QGroupBox* GroupBox = nullptr;

protected:
    struct Plan {
        const char* objectName;
        const char* caption;
        const char* groupCaption;
        const char* package;
        const char* entity;
        const char* rowKey;
    };
    TFormDlgPianoAmmBase(const Plan& plan, const QString& mode, const QString& key, int kind, QWidget* parent);

    bool check() override { return true; }
    bool save() override;
    bool release() override;

private:
    TDataSet* rows() const;
    QString rowKey() const;

    Plan m_plan;
};

class TFormDlgPianoAmm : public TFormDlgPianoAmmBase {
    Q_OBJECT
public:
    TFormDlgPianoAmm(const QString& mode, const QString& key, int kind, QWidget* parent = nullptr);
    static int ShowForm(const QString& mode, const QString& key, int kind);
};

class TFormDlgPianoAmmContr : public TFormDlgPianoAmmBase {
    Q_OBJECT
public:
    TFormDlgPianoAmmContr(const QString& mode, const QString& key, int kind, QWidget* parent = nullptr);
    static int ShowForm(const QString& mode, const QString& key, int kind);
};

} // namespace corvan::inventory::dialogs
