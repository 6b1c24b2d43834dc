#pragma once
// TFormTipiPagamento: the table of payment types (code, multi-language description and the data kind
// that says which bank or postal data go with it), kept through the entity "CFTipiPagamento" of
// PkGestServ, with the print "RptTipiPagamenti.rtm".

#include "core/table/FormTable.h"

#include <memory>

namespace corvan {
class TCVOraSession;
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVEdit;
class TCVDBLookupCombo;
}
namespace report {
class Document;
}
}

namespace corvan::creditors {

class TFormTipiPagamento : public table::TFormTable {
    Q_OBJECT
public:
    TFormTipiPagamento(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormTipiPagamento() override;

    static void ShowForm(TCVOraSession* session, TCVStoredProc* proc, const QString& caption, const QString& user,
                         const QString& rights, QWidget* parent = nullptr);

    // Lays the print out; null (after "Dati non trovati" or the template's error) when there is nothing.
    std::shared_ptr<report::Document> PreparaStampa();
    // The print button: the preview of the list.
    void Stampa();

    TCVOraQuery* Types() const { return m_types; }
    TCVOraQuery* Kinds() const { return m_kinds; }

    controls::TCVEdit* EdtCodice = nullptr;
    controls::TCVDBLookupCombo* CmbTipoDati = nullptr;
    controls::TCVEdit* EdtDescrizione = nullptr;

protected:
    bool OwnChecks() override;

private:
    TCVOraSession* m_session;
    TCVOraQuery* m_types;
    TCVOraQuery* m_kinds;
    TDataSource* m_kindsSource;
};

} // namespace corvan::creditors
