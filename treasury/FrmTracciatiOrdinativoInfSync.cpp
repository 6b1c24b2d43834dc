/*
 * Runs the orders' synchronisation through an external library, as a chain of checks that each
 * stop with their own message. The option comes first, then the library, its entry point and the
 * database session, and only then the call. Exceptions from the later steps end in one common
 * message, so the caller sees just true or false.
 */
#include "treasury/FrmTracciatiOrdinativoInfSync.h"

#include "base/MsgDlg.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "platform/payflow/PayFlow.h"

namespace corvan::treasury {

TFSyncParvenda::TFSyncParvenda(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FSyncParvenda"));
    // Hidden explicitly, since Qt would otherwise show a child widget together with its parent.
    setVisible(false);
}

bool TFSyncParvenda::Sincronizza()
{
    const QString option = QStringLiteral("DTASYNCMIRAVESCO");
    if (!DMMain || !DMMain->HasOption(option)) {
        ShowMsgDlg(AppMessageCaption, tr("E' necessario avvalorare il Codice Ente nella tabella delle opzioni."), IconError, BtnOk);
        return false;
    }
    try {
        payflow::IPayFlowLibrary& library = payflow::InstalledPayFlowLibrary(InstallationSettings::defaultIniFile());
        QString why;
        if (!library.Loaded(&why)) {
            // the reason goes under "Dettagli"
            ShowMsgDlg(AppMessageCaption, tr("Non è possibile trovare SyncParvenda.dll") + QStringLiteral(" (%1)").arg(why), IconError,
                       BtnOk | BtnDettagli);
            return false;
        }
        if (!library.HasSyncEntry()) {
            ShowMsgDlg(AppMessageCaption, tr("Non è possibile trovare SincronizzaOrdinativi all'interno di SyncParvenda.dll"), IconError, BtnOk);
            return false;
        }
        if (!m_session || !m_session->connected())
            throw payflow::PayFlowError(tr("la sessione non è collegata al database"));
        const QSqlDatabase db = m_session->database();
        library.Sincronizza({payflow::ComposeConnectString(db), DMMain->OptionText(option, true), GetSessionCode(), payflow::IsDirectNetwork(db)});
        // True means only that the call returned without an exception; no result is read back from
        // the library.
        return true;
    } catch (const std::exception& e) {
        // The exception text is decoded as UTF-8 and put in brackets under the general sentence.
        ShowMsgDlg(AppMessageCaption,
                   tr("Si è verificato un errore durante l'utilizzo di SyncParvenda.dll.") + QStringLiteral("\n\r(%1)").arg(QString::fromUtf8(e.what())),
                   IconError, BtnOk);
        return false;
    }
}

} // namespace corvan::treasury
