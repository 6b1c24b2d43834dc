#pragma once
// TFormCResponsabilita: the responsibility centres (a number the user types and a description in
// every language) and, while a centre is being modified, its managers: added, removed and marked as
// the centre's assignee at once through PkContCDR. The print button opens TFormStampaCDR.

#include "core/table/FormTable.h"

class QPushButton;

namespace corvan::controls {
class TCVDBTreeView;
class TCVEdit;
}

namespace corvan::budget {

class TDMTabBase;

class TFormCResponsabilita : public table::TFormTable {
    Q_OBJECT
public:
    explicit TFormCResponsabilita(QWidget* parent = nullptr);
    ~TFormCResponsabilita() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    // the managers of the centre
    bool Aggiungi();
    bool Elimina();
    bool ImpostaAssegnatario();
    void Stampa();

    TDMTabBase* DM() const { return m_dm; }
    controls::TCVEdit* EdtNumCdr = nullptr;
    controls::TCVEdit* EdtDesCdr = nullptr;
    controls::TCVEdit* EdtCodResp = nullptr;
    controls::TCVDBTreeView* DBTreeResp = nullptr;
    QPushButton* BtnUpd = nullptr;
    QPushButton* BtnDel = nullptr;
    QPushButton* BtnDirigente = nullptr;

protected:
    void UpdateControls() override;
    void done(int result) override;

private:
    TDMTabBase* m_dm = nullptr;
};

} // namespace corvan::budget
