#pragma once
// TFormCCostoRicavo: the cost and revenue centres (a code the user types, one manager, a description
// in every language) and, while a centre is being modified, its classification: one group of each
// type, added and removed at once. The print button opens TFormStampaCCR.

#include "core/table/FormTable.h"

#include <memory>

class QPushButton;

namespace corvan::controls {
class TCVDBLookupCombo;
class TCVDBTreeView;
class TCVEdit;
}

namespace corvan::budget {

class TDMClassificazCDC;
class TDMTabBase;

class TFormCCostoRicavo : public table::TFormTable {
    Q_OBJECT
public:
    explicit TFormCCostoRicavo(QWidget* parent = nullptr);
    ~TFormCCostoRicavo() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    bool Aggiungi();
    bool Elimina();
    bool ScegliResponsabile();
    void Stampa();

    TDMTabBase* DM() const { return m_dm; }
    TDMClassificazCDC* Classificazione() const { return m_classes.get(); }
    controls::TCVEdit* EdtCodCDC = nullptr;
    controls::TCVEdit* EdtCodResp = nullptr;
    controls::TCVEdit* EdtDesCDC = nullptr;
    controls::TCVEdit* EdtCodTipoCdC = nullptr;
    controls::TCVEdit* EdtCodGruppoCdC = nullptr;
    controls::TCVDBLookupCombo* DBLkpDesResp = nullptr;
    controls::TCVDBTreeView* DBTreeResp = nullptr;
    QPushButton* LResp = nullptr;
    QPushButton* BtnUpd = nullptr;
    QPushButton* BtnDel = nullptr;

protected:
    void UpdateControls() override;
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;
    QStringList DelArgs() const override;
    void done(int result) override;

private:
    std::unique_ptr<TDMClassificazCDC> m_classes;
    TDMTabBase* m_dm = nullptr;
    bool m_syncing = false;
};

} // namespace corvan::budget
