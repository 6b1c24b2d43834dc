#pragma once
// TFormDlgBECImp: The petty-cash vouchers of the expenditure form's current commitment, with their
// total, and the export of the list to HTML, SYLK or text from its pop-up menu.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "core/forms/AttributeDialog.h"

#include <QString>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace corvan::expenditure {

class TFormDlgBECImp : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    static int ShowForm();

    QToolButton* btnExit = nullptr;
    controls::TCVwwDBGrid* DBGrid = nullptr;
    QLabel *LblTotale = nullptr, *LblTotImporto = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction *ExpHtml = nullptr, *ExpExcel = nullptr, *ExpTesto = nullptr;
    // The sum of the list's amounts, on the same master.
    TCVOraQuery* CfTotale = nullptr;

    void Export(int format);

protected:
    void retranslateUi() override;

private:
    explicit TFormDlgBECImp(QWidget* parent = nullptr);
    void showTotal();
};

} // namespace corvan::expenditure
