#pragma once
// TFormFirme: the signatures of the body's officials (command FIRME): title, names, printed name,
// print position and validity period, written through the entity functions of "PkGestServ".

#include "core/table/FormTable.h"

namespace corvan {
class TCVOraSession;
class TCVOraQuery;
class TCVStoredProc;
namespace controls {
class TCVEdit;
class TCVDBDateTime;
class TCVRadioGroup;
}
}

namespace corvan::print {

class TFormFirme : public table::TFormTable {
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
    TCVOraQuery* CFFirme = nullptr;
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
