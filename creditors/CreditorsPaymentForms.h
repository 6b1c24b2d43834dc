#pragma once
// Open procedures of the register's reference tables reached from the menu (BANCHE, TPPAGAM), and the
// payments and history pages of the register form.

#include <QString>

class QObject;

namespace corvan {
class TCVOraSession;
class TCVStoredProc;
namespace creditors {
class TFormDebCred;
}

// The body's session and stored-call object the open procedures use (set after the log-in).
void SetCreditorsPaymentContext(TCVOraSession* session, TCVStoredProc* proc);
// Registers "TFormBanche.ShowForm" and "TFormTipiPagamento.ShowForm" with the command dispatcher.
void RegisterCreditorsPaymentForms();

// Puts the pages "Dati Pagamenti" and "Situazione Contabile" into the register form: they follow the
// subject shown, and while "Dati Pagamenti" is the page in front the register's Inserimento,
// Modifica, Cancella, Abbandona and Conferma act on the payment methods. The form deletes what this
// returns first in its destructor: the pages watch its buttons, which outlive the form's own part.
QObject* InstallRegisterPages(creditors::TFormDebCred* form, const QString& user, const QString& rights);

} // namespace corvan
