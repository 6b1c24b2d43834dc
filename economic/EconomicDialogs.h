#pragma once
// The economic-accounting windows that the movement forms open: the cost-centre split of a movement
// detail (a stand-in that shows the detail it was opened for) and the economic-competence dates of an
// order or invoice (economic/FrmDlgDateEC.h). The journal entries of a movement open through the
// command "TFormGestPrimaNota.ShowForm".

#include "economic/FrmDlgDateEC.h"
#include "movements/AttributeDialog.h"

class QLabel;

namespace corvan::economic {

class TFormDlgDettCdC : public movements::TAttributeDialog {
    Q_OBJECT
public:
    // ownCentres: the body's own cost centres (else those of the sibling product); kind 0 commitment,
    // 2 assessment.
    static void ShowForm(bool ownCentres, const QString& movementId, const QString& detail, int kind);

    QLabel* LblDettaglio = nullptr;

protected:
    void retranslateUi() override;

private:
    TFormDlgDettCdC(const QString& movementId, const QString& detail, QWidget* parent = nullptr);
    QString m_id, m_detail;
};

} // namespace corvan::economic
