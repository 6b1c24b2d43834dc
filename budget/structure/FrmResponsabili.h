#pragma once
// TFormResponsabili: the managers (a code the user types and a name) and, while a manager is being
// modified, the responsibility centres it is assigned to: added, removed and marked as their centre's
// assignee at once. Managers take no lock. The print button opens TFormStampaResp.

#include "core/table/FormTable.h"

class QPushButton;

namespace corvan::controls {
class TCVDBTreeView;
class TCVEdit;
}

namespace corvan::budget {

class TDMTabBase;

class TFormResponsabili : public table::TFormTable {
    Q_OBJECT
public:
    explicit TFormResponsabili(QWidget* parent = nullptr);
    ~TFormResponsabili() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    bool Aggiungi();
    bool Elimina();
    bool ImpostaAssegnatario();
    void Stampa();

    TDMTabBase* DM() const { return m_dm; }
    controls::TCVEdit* EdtCodResp = nullptr;
    controls::TCVEdit* EdtDesResp = nullptr;
    controls::TCVEdit* EdtNumCDR = nullptr;
    controls::TCVDBTreeView* DBTreeCDR = nullptr;
    QPushButton* BtnIns = nullptr;
    QPushButton* BtnDel = nullptr;
    QPushButton* BtnDirigente = nullptr;

protected:
    void UpdateControls() override;
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;
    QStringList DelArgs() const override;

private:
    TDMTabBase* m_dm = nullptr;
};

} // namespace corvan::budget
