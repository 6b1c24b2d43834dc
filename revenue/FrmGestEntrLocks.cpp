// The revenue form's locks: the assessment and the collection order shown are locked on entering
// "MODIFICA" and given back when the form leaves it or closes; and the commands of the movement
// pages, which wait for their operations.

#include "revenue/FrmGestEntr.h"

#include "core/base/MsgDlg.h"
#include "core/data/CVOraSession.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "creditors/FrmDebCred.h"
#include "creditors/FrmDettCredDeb.h"
#include "movements/DMGestGenerale.h"
#include "revenue/PanelAccertamento.h"
#include "revenue/PanelReversale.h"
#include "revenue/data/DMGestEntrata.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace corvan::revenue {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// The row of `list` whose `key` is `id`, its lock stamp; the list does not move.
QString RowStamp(TDataSet* list, const char* key, const QString& id)
{
    if (!list || !list->active() || list->isEmpty())
        return QString();
    const TField* k = list->findField(L(key));
    const TField* stamp = list->findField(L("TMSLOCK"));
    if (!k || !stamp)
        return QString();
    for (int row = 0; row < list->fetchedRecordCount(); ++row)
        if (list->valueAt(row, k->index()).toString().trimmed() == id)
            return list->valueAt(row, stamp->index()).toString().trimmed();
    return QString();
}

} // namespace

// A lock is asked with the stamp read with the movement shown (never an empty one); the stamp the
// server gives back replaces it.
bool TFormGestEntr::LockAssessment()
{
    const QString id = CurrentAssessmentId();
    if (id.isEmpty()) {
        ShowMsgDlg(tr("Gestione Accertamenti"), tr("Nessun accertamento selezionato"), IconInfo, BtnOk);
        return false;
    }
    // the stamp of the assessment the page shows, else the one its list read
    QString stamp = table::CurrentFieldText(m_data->CfAccertamenti, "IDACC").trimmed() == id ? PanelAcc->LockStampAcc : QString();
    if (stamp.isEmpty())
        stamp = RowStamp(m_data->CfAccertamenti, "IDACC", id);
    QStringList args{id, GetSessionCode(), stamp, L("?")};
    if (!CallStoredFunction(proc(), L("pkGestEntrateAcc"), L("fnCFAccCFRevRlkDph"), args))
        return false;
    PanelAcc->LockStampAcc = args.value(3);
    m_lockedPage = 0;
    m_lockedId = id;
    return true;
}

bool TFormGestEntr::ReleaseAssessment()
{
    const QString id = m_lockedPage == 0 ? m_lockedId : QString();
    if (id.isEmpty()) // nothing of ours to give back
        return false;
    QStringList args{id, GetSessionCode()};
    const bool done = CallStoredFunction(proc(), L("pkGestEntrateAcc"), L("fnCfAccCfRevRls"), args);
    m_lockedPage = -1;
    m_lockedId.clear();
    return done;
}

bool TFormGestEntr::LockCollectionOrder()
{
    const QString id = CurrentCollectionOrderId();
    if (id.isEmpty()) {
        ShowMsgDlg(tr("Gestione Reversali"), tr("Nessuna reversale selezionata"), IconInfo, BtnOk);
        return false;
    }
    QString stamp = table::CurrentFieldText(m_data->CfReversali, "IDREV").trimmed() == id ? PanelRev->LockStampRev : QString();
    if (stamp.isEmpty())
        stamp = RowStamp(m_data->CfReversali, "IDREV", id);
    QStringList args{id, GetSessionCode(), stamp, L("S"), L("?"), L("?")};
    if (!CallStoredFunction(proc(), L("pkGestEntrateRev"), L("fnCFRevCFAccRlkDph"), args))
        return false;
    PanelRev->LockStampRev = args.value(5);
    m_lockedPage = 1;
    m_lockedId = id;
    return true;
}

bool TFormGestEntr::ReleaseCollectionOrder()
{
    const QString id = m_lockedPage == 1 ? m_lockedId : QString();
    if (id.isEmpty())
        return false;
    QStringList args{id, GetSessionCode(), L("S")};
    const bool done = CallStoredFunction(proc(), L("pkGestEntrateRev"), L("fnCfRevCfAccRls"), args);
    m_lockedPage = -1;
    m_lockedId.clear();
    return done;
}

bool TFormGestEntr::LockRevenueMovement() { return CurrentPage() == 1 ? LockCollectionOrder() : LockAssessment(); }

// The movement locked on entering "MODIFICA", whichever page is shown now.
bool TFormGestEntr::ReleaseRevenueMovement()
{
    switch (m_lockedPage) {
    case 0: return ReleaseAssessment();
    case 1: return ReleaseCollectionOrder();
    default: return false;
    }
}

// --- the register of debtors and a detail's debtor ------------------------------------------------------

void TFormGestEntr::BtnAnagrDebClick()
{
    if (creditors::TFormDebCred::OpenInstance() || !BtnAnagrDeb->isEnabled())
        return;
    BtnAnagrDeb->setEnabled(false);
    creditors::TFormDebCred::ShowForm(FormCaption, FormUser, FormRights);
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    if (g && g->CfAnagrDebNoOrd && g->CfAnagrDebNoOrd->active())
        refreshKeep(g->CfAnagrDebNoOrd);
    BtnAnagrDeb->setEnabled(true);
}

void TFormGestEntr::BtnDettCredClick(int page)
{
    const QString id = (page == 1 ? PanelRev->DBTextDebRev : PanelAcc->DBTextDebAcc)->text().trimmed();
    if (id.isEmpty())
        return;
    creditors::TFormDettCredDeb::ShowForm(session(), proc(), id, this);
}

// --- the commands of the operations ------------------------------------------------------------------------

void TFormGestEntr::connectOperations()
{
    connect(PanelAcc, &TPanelAccertamento::nodeChosen, this, [this] { DbTreeDebAccChange(); });
    connect(PanelRev, &TPanelReversale::nodeChosen, this, [this] { DBTreeDebRevChange(); });
    connect(PanelAcc->BtnDettCredAcc, &QPushButton::clicked, this, [this] { BtnDettCredClick(0); });
    connect(PanelRev->BtnDettCredRev, &QPushButton::clicked, this, [this] { BtnDettCredClick(1); });
    // what each command does to a movement comes with the operations of assessments and orders
    const struct {
        QObject* sender;
        const char* description;
    } pending[] = {
        {BtnCancella, QT_TR_NOOP("Cancella")},
        {Cancella1, QT_TR_NOOP("Cancella")},
        {BtnAnnRev, QT_TR_NOOP("Annulla Reversale")},
        {BtnCancellaComp, QT_TR_NOOP("Cancella e compatta")},
        {BtnAnnStampa, QT_TR_NOOP("Annulla Stampa")},
        {BtnCambioCap, QT_TR_NOOP(" Cambio Capitolo")},
        {BtnCambioAccertamento, QT_TR_NOOP(" Cambio Accertamento")},
        {BtnGenRev, QT_TR_NOOP("Genera Reversale")},
        {GeneraNuovaReversale1, QT_TR_NOOP("Genera Nuova Reversale")},
        {BtnEC, QT_TR_NOOP("Economica")},
        {btnStampa, QT_TR_NOOP("Stampa")},
        {StampaStd, QT_TR_NOOP("Stampa standard")},
        {StampaPers, QT_TR_NOOP("Stampa personalizzata")},
        {ModificaReport, QT_TR_NOOP("Modifica Report")},
        {PanelAcc->btnInsAccImp, QT_TR_NOOP("Inserisci Imputazione")},
        {PanelAcc->BtnUpdAccImp, QT_TR_NOOP("Modifica Imputazione")},
        {PanelAcc->BtnDelAccImp, QT_TR_NOOP("Cancella Imputazione")},
        {PanelAcc->BtnInsAccVar, QT_TR_NOOP("Inserisci Variazione")},
        {PanelAcc->BtnUpdAccVar, QT_TR_NOOP("Modifica Variazione")},
        {PanelAcc->BtnDelAccVar, QT_TR_NOOP("Cancella Variazione")},
        {PanelAcc->BtnInsAccFat, QT_TR_NOOP("Collega Fattura")},
        {PanelAcc->BtnUpdAccFat, QT_TR_NOOP("Modifica Collegamento")},
        {PanelAcc->BtnDelAccFat, QT_TR_NOOP("Scollega Fattura")},
        {PanelAcc->BtnModificaOggetto, QT_TR_NOOP("Modifica Oggetto / Atto")},
        {PanelAcc->BtnLkAttoAcc, QT_TR_NOOP("Visualizza l'oggetto")},
        {PanelAcc->BtnStornaTest, QT_TR_NOOP("Variazione Testata dell'Accertamento")},
        {PanelAcc->BtnUpdCorvan, QT_TR_NOOP("Centri di costo")},
        {PanelAcc->BtnUpdZorak, QT_TR_NOOP("Centri di costo")},
        {PanelRev->BtnInsRevImp, QT_TR_NOOP("Inserisci Imputazione")},
        {PanelRev->BtnUpdRevImp, QT_TR_NOOP("Modifica Imputazione")},
        {PanelRev->BtnDelRevImp, QT_TR_NOOP("Cancella Imputazione")},
        {PanelRev->BtnNoteManImp, QT_TR_NOOP("Note")},
        {PanelRev->BtnInsRevFat, QT_TR_NOOP("Collega Fattura")},
        {PanelRev->BtnUpdRevFat, QT_TR_NOOP("Modifica Collegamento")},
        {PanelRev->BtnDelRevFat, QT_TR_NOOP("Scollega Fattura")},
        {PanelRev->BtnModificaOggettoRev, QT_TR_NOOP("Modifica Oggetto / Atto")},
        {PanelRev->BtnLkAttoRev, QT_TR_NOOP("Visualizza l'oggetto")},
        {PanelRev->BtnReversaleSost, QT_TR_NOOP("Gestione Reversale Sostitutiva")},
        {PanelRev->BtnBollo, QT_TR_NOOP("Modifica Bollo e Codice Spesa Reversale")},
    };
    for (const auto& p : pending) {
        const char* description = p.description;
        if (auto* b = qobject_cast<QAbstractButton*>(p.sender))
            connect(b, &QAbstractButton::clicked, this, [this, description] { notAvailable(description); });
        else if (auto* a = qobject_cast<QAction*>(p.sender))
            connect(a, &QAction::triggered, this, [this, description] { notAvailable(description); });
    }
    connect(PanelAcc, &TPanelAccertamento::destinedAmountClicked, this, [this] { notAvailable(QT_TR_NOOP("Importo destinato")); });
    connect(PanelAcc, &TPanelAccertamento::managementCodeClicked, this, [this] { notAvailable(QT_TR_NOOP("Cod. Gest. :")); });
    connect(PanelRev, &TPanelReversale::destinationClicked, this, [this] { notAvailable(QT_TR_NOOP("Importo destinato")); });
    connect(PanelRev, &TPanelReversale::managementCodeClicked, this, [this] { notAvailable(QT_TR_NOOP("Cod. Gest. :")); });
    connect(PanelRev, &TPanelReversale::financialPlanClicked, this, [this] { notAvailable(QT_TR_NOOP("cod. P. Fin.:")); });
    connect(PanelRev, &TPanelReversale::coverageClicked, this, [this] { notAvailable(QT_TR_NOOP("Reversale a copertura  :")); });
    connect(PanelRev, &TPanelReversale::treasuryAccountClicked, this, [this] { notAvailable(QT_TR_NOOP("Conto di Tesoreria :")); });
    connect(PanelRev, &TPanelReversale::collectionTypeClicked, this, [this] { notAvailable(QT_TR_NOOP("Tipi di Riscossione:")); });
}

} // namespace corvan::revenue
