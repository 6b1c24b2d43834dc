#pragma once
// TFormDecodificaCodici: the transcoding of the program's codes into those of other applications, one
// list per type of information. The server makes the rows when the form opens; the user filters them
// by type, finds one and changes its external code under the row's lock.

#include "core/table/FormTable.h"

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
namespace controls {
class TCVDBLookupCombo;
class TCVEdit;
}
}

namespace corvan::treasury {

class TFormDecodificaCodici : public table::TFormTable {
    Q_OBJECT
public:
    TFormDecodificaCodici(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormDecodificaCodici() override;

    // The menu's DECCOD: the rows are brought up to date before the form shows.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    void Open();
    // The rows of one type of information only (the whole list while none is chosen).
    void FiltraTipo(const QString& type);
    void LoadRecord() override;

    TCVOraQuery* CFTrascDati = nullptr;
    TCVOraQuery* CFTrascrDatiTipoInf = nullptr;
    TDataSource* DSTrascrDatiTipoInf = nullptr;
    controls::TCVDBLookupCombo* EdLkpTipoInf = nullptr;
    controls::TCVEdit* EdtCodInt = nullptr;
    controls::TCVEdit* EdtCodExt = nullptr;
    controls::TCVEdit* EdtDescrizione = nullptr;

protected:
    bool ModeAllowed(const QString& mode) const override { return mode != table::ModeInserimento; }
    void UpdateControls() override;
    void retranslateUi() override;

private:
    void setTitles();
    bool m_loading = false;
};

} // namespace corvan::treasury
