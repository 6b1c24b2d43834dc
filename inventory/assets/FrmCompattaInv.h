#pragma once
// TFormCompattaInv: asks the server to renumber the inventory numbers of the ticked groups of assets
// without gaps, one call per group in a fixed order; a group that fails stops the groups after it.

#include "inventory/assets/DialogParts.h"
#include <QDialog>
#include <functional>
#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace corvan::inventory {

class TFormCompattaInv : public TInventoryDialog, public Driven<TFormCompattaInv> {
    Q_OBJECT
public:
    TFormCompattaInv(TCVStoredProc* proc, QWidget* parent = nullptr);

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // Tests run the form through a driver in place of the modal loop.

    void Setup(const QString& caption, const QString& user, const QString& rights);
    void FormShow();
    void Esegui();

    QGroupBox* GBProgressivi = nullptr;
    QCheckBox *CBBIDeman = nullptr, *CBBIDemStrade = nullptr, *CBBIUsoPubblDest = nullptr, *CBBIDisp = nullptr, *CBBM = nullptr;
    QLabel *LCompInCorso = nullptr, *LBeneInComp = nullptr;
    QPushButton *BtnEsegui = nullptr, *BtnChiudi = nullptr;
    controls::TCVStatusBar *StatusBar = nullptr, *fcStatusBar = nullptr;

protected:
    void retranslateUi() override;

private:
    void enableRun();
    bool mayModify() const;

    TCVStoredProc* m_proc;
    QString m_caption, m_user, m_rights;
};

void RegisterRenumberingForms();

} // namespace corvan::inventory
