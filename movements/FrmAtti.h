#pragma once
// The register of administrative acts and their types, both over the shared queries of
// TDMGestGenerale:
// - TFormTipiAtto (TIPATTI): a code the user types (the next free one proposed), a description in
//   every language, whether acts of the type need a centre and manager;
// - TFormAtti (DETDEL): the acts with search criteria, the page of one act as the acts dialog edits
//   it, the link to the document-workflow product and the draft of an act ("Autocomposizione
//   Determina", TFormAttiWord, installed by RegisterActForms through SetDraftOpener).

#include "core/controls/ControlsFwd.h"
#include "core/table/FormTable.h"

#include <functional>

class QCheckBox;
class QTabWidget;

namespace corvan::movements {

class TActPage;
class TDMGestGenerale;

class TFormTipiAtto : public table::TFormTable {
    Q_OBJECT
public:
    explicit TFormTipiAtto(QWidget* parent = nullptr);
    ~TFormTipiAtto() override;
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();
    // The highest code of CFTIPIATTO plus one ("" when the table is empty).
    QString ProposedCode() const;

    controls::TCVEdit* EdtIdTipoAtto = nullptr;
    controls::TCVEdit* EdtDesTipoAtto = nullptr;
    QCheckBox* CBRespObbl = nullptr;

protected:
    void UpdateControls() override;
    void retranslateUi() override;

private:
    TDMGestGenerale* m_dm;
    QString m_shownMode;
};

// What the register hands to the draft of an act, in order.
struct TActDraft {
    QString manager, centre, number, date, object, codCdr, user, caption;
};

class TFormAtti : public table::TFormTable {
    Q_OBJECT
public:
    explicit TFormAtti(QWidget* parent = nullptr);
    ~TFormAtti() override;
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    // The draft forms install the opener of an act's draft; returns the previous one.
    using DraftOpener = std::function<void(const TActDraft&)>;
    static DraftOpener SetDraftOpener(DraftOpener opener);
    // btnStampa: the draft of the act in the page (nothing without an opener).
    bool Stampa();
    // The search criteria into the server-side filter of CfAtti.
    void ApplyCriteria();

    void LoadRecord() override;
    void ClearEdits() override;

    TActPage* Page = nullptr;
    QTabWidget* PageControl = nullptr;
    controls::TCVEdit* EdtTipoAttoId = nullptr;
    controls::TCVDBLookupCombo* LkpTipoAtto = nullptr;
    controls::TCVEdit* EdtNumeroAtto = nullptr;
    controls::TCVEdit* EdtAnno = nullptr;
    controls::TCVRadioGroup* RGEsec = nullptr;
    QPushButton* BtnWorkFlow = nullptr;

protected:
    bool ModeAllowed(const QString& mode) const override;
    bool OwnChecks() override;
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;
    void UpdateControls() override;
    void retranslateUi() override;
    void done(int result) override;

private:
    TDMGestGenerale* m_dm;
    QString m_shownMode;
    bool m_syncing = false;
};

// Registers TIPATTI and DETDEL with the command dispatcher and the register's draft opener.
void RegisterActForms();

} // namespace corvan::movements
