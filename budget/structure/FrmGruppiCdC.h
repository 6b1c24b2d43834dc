#pragma once
// The classification of the cost centres: TFormTipiCdC keeps the types, TFormGruppiCdC the groups of
// every type and, while a group is being modified (and so locked), the centres placed in it, added
// and removed at once. A group's code is one group whatever its type.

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

class TFormTipiCdC : public table::TFormTable {
    Q_OBJECT
public:
    explicit TFormTipiCdC(QWidget* parent = nullptr);
    ~TFormTipiCdC() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    TDMClassificazCDC* DM() const { return m_dm.get(); }
    controls::TCVEdit* EdtCodTipoCdC = nullptr;
    controls::TCVEdit* EdtDesTipoCdC = nullptr;

private:
    std::unique_ptr<TDMClassificazCDC> m_dm;
};

class TFormGruppiCdC : public table::TFormTable {
    Q_OBJECT
public:
    explicit TFormGruppiCdC(QWidget* parent = nullptr);
    ~TFormGruppiCdC() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    // "&Aggiungi": a centre chosen from the look-up placed in the group; "&Elimina": the current one
    // taken out after the question. False when nothing was written.
    bool Aggiungi();
    bool Elimina();
    void ClearEdits() override;

    TDMClassificazCDC* DM() const { return m_dm.get(); }
    controls::TCVEdit* EdtGruppoCdC = nullptr;
    controls::TCVEdit* EdtCodTipoCdC = nullptr;
    controls::TCVDBLookupCombo* CBTipoCdC = nullptr;
    controls::TCVEdit* EdtDesGruppoCdC = nullptr;
    controls::TCVEdit* EdtCodCdC = nullptr;
    controls::TCVDBTreeView* DBTreeResp = nullptr;
    QPushButton* BtnUpd = nullptr;
    QPushButton* BtnDel = nullptr;

protected:
    void UpdateControls() override;

private:
    std::unique_ptr<TDMClassificazCDC> m_dm;
    bool m_syncing = false;
};

} // namespace corvan::budget
