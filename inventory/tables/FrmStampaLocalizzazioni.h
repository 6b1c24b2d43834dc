#pragma once
// The print of the locations of a street, a building or a room of it ("RptStampaLocalizzazioni.rtm"):
// the server writes them for the session and names the view they are read through.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "print/PrintForm.h"

#include <array>

class QLabel;
class QToolButton;

namespace corvan::inventory {

class TFormStampaLocalizzazioni : public print::TPrintForm {
    Q_OBJECT
public:
    TFormStampaLocalizzazioni(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);

    static void ShowForm(const QString& caption, const QString& user, TCVOraSession* session, TCVStoredProc* proc);

    // the street's key (hidden, filled by the look-up of "Strada"), emptied by BtnDelStrada
    controls::TCVEdit* EdtIdStrada = nullptr;
    QToolButton* BtnDelStrada = nullptr;
    controls::TCVDBLookupCombo *CBEdificio = nullptr, *CBLocale = nullptr;
    TCVOraQuery *PIStrade = nullptr, *PIEdifici = nullptr, *PILocali = nullptr;
    TCVOraTable* Query = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaLocalizzazioni);
    void CloseData() override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateStreet();
    // the toponym, name, hamlet and town of the street chosen
    void showStreet();
    std::array<QLabel*, 4> m_streetLabels {};
};

} // namespace corvan::inventory
