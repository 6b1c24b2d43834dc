#pragma once
// TFormTipiRiscossione: the collection types (the ways the treasurer collects revenue), shown and
// printed. The types are the database's: every editing command is there and stays disabled.

#include "core/table/FormTable.h"

#include <memory>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
namespace controls {
class TCVEdit;
}
namespace report {
class Document;
}
}

namespace corvan::treasury {

class TFormTipiRiscossione : public table::TFormTable {
    Q_OBJECT
public:
    TFormTipiRiscossione(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormTipiRiscossione() override;

    // The menu's TPRISC.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    void Open();
    // The list of the types from "RptTipiRiscossione.rtm"; null after "Dati non trovati" or the
    // template's fault.
    std::shared_ptr<report::Document> PreparaStampa();
    // The print button: always the preview, from which the user may print or save.
    bool Stampa();

    TCVOraQuery* CFTipiRiscossione = nullptr;
    controls::TCVEdit* EdtIdTipoRisc = nullptr;
    controls::TCVEdit* EdtCodTipoRisc = nullptr;
    controls::TCVEdit* EdtDesTipoRisc = nullptr;

protected:
    bool ModeAllowed(const QString& mode) const override { return mode == table::ModeRicerca; }
    void UpdateControls() override;
    void retranslateUi() override;

private:
    void setTitles();
    TCVOraSession* m_session;
};

} // namespace corvan::treasury
