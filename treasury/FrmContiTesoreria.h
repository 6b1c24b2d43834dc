#pragma once
// TFormContiTesoreria: the body's treasury accounts, each with its number, a description in the body's
// languages and whether it is the default account of revenue and of expenditure; kept through the
// entity CFContiTesoreria of pkGestServ, whose server gives each side one default at most.

#include "core/table/FormTable.h"

class QCheckBox;
class QGroupBox;

namespace corvan {
class TCVOraSession;
namespace controls {
class TCVEdit;
}
namespace movements {
class TDMTesoreria;
}
}

namespace corvan::treasury {

class TFormContiTesoreria : public table::TFormTable {
    Q_OBJECT
public:
    TFormContiTesoreria(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormContiTesoreria() override;

    // The menu's CONTITESOR.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    void Open();
    bool Esci() override;

    movements::TDMTesoreria* DM = nullptr;
    controls::TCVEdit* EdtCodice = nullptr;
    controls::TCVEdit* EdtDescr = nullptr;
    QGroupBox* GBFlags = nullptr;
    QCheckBox* CBDefE = nullptr;
    QCheckBox* CBDefS = nullptr;

protected:
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;
    void UpdateControls() override;
    // Leaving the form while inserting or modifying asks first; the lock goes only after the answer.
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;
    void retranslateUi() override;

private:
    bool confirmLeave();
    bool m_leaving = false;
};

} // namespace corvan::treasury
