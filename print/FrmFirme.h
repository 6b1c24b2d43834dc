#pragma once
// TFormFirme: the signatures of the body's officials (command FIRME): title, names, printed name,
// print position and validity period (tab "Firme"), and the kinds of document each one signs (tab
// "Documenti"), written through the entity functions of "PkGestServ". Every command acts on the tab
// that is showing; the tab changes only in "RICERCA".

#include "core/table/FormTable.h"

namespace corvan {
class TCVOraSession;
class TCVOraQuery;
class TCVStoredProc;
class TDataSource;
namespace controls {
class TCVEdit;
class TCVDBDateTime;
class TCVDBLookupCombo;
class TCVRadioGroup;
class TCVwwDBGrid;
}
}

class QTabWidget;

namespace corvan::print {

class TFormFirme : public table::TFormTable {
    Q_OBJECT
public:
    TFormFirme(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);

    // The open procedure of the command: caption, user and rights; shows the form modally.
    static QVariant ShowForm(const QString& caption, const QString& user, const QString& rights);

    controls::TCVEdit* EdtTitolo = nullptr;
    controls::TCVEdit* EdtNome = nullptr;
    controls::TCVEdit* EdtCognome = nullptr;
    controls::TCVEdit* EdtFirma = nullptr;
    controls::TCVDBDateTime* DtpDataInizio = nullptr;
    controls::TCVDBDateTime* DtpDataFine = nullptr;
    controls::TCVRadioGroup* RGPosizione = nullptr;
    QTabWidget* PageControl = nullptr;
    controls::TCVwwDBGrid* DBGridDocumenti = nullptr;
    controls::TCVDBLookupCombo* CBDocumento = nullptr;
    TCVOraQuery* CFFirme = nullptr;
    TCVOraQuery* CFFirmeAtti = nullptr;  // the document kinds of the current signature
    TCVOraQuery* CFDescrAtti = nullptr;  // every document kind, for the combo

    // 0 "Firme", 1 "Documenti"; false when the tab cannot change now (outside "RICERCA").
    bool ShowTab(int tab);
    int CurrentTab() const { return m_tab; }

protected:
    bool OwnChecks() override;
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;
    void UpdateControls() override;

private:
    void open();
    void bindTab();
    void colourGrid();

    int m_tab = 0;
    TDataSource* m_firmeSource = nullptr;
    TDataSource* m_attiSource = nullptr;
    TDataSource* m_descrSource = nullptr;
    QList<QWidget*> m_controls; // the controls of the declared fields, in declaration order
};

// The body's session and stored-call object the open procedure uses (set after the log-in).
void SetFirmeSession(TCVOraSession* session, TCVStoredProc* proc);

// Registers the open procedures of the print framework's commands (start-up).
void RegisterPrintForms();

} // namespace corvan::print

namespace corvan {
// As the lead calls it at start-up.
inline void RegisterPrintForms() { print::RegisterPrintForms(); }
}
