// The commitment wizard's choice of an existing liquidation, the generation page it hosts, and the
// clean-up when the form closes.

#include "expenditure/FrmNewImp.h"

#include "budget/structure/FramCapArt.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "expenditure/FrameDettImp.h"
#include "expenditure/FrameGenera.h"
#include "expenditure/FrmGestSpesa.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementChoicePage.h"
#include "values/Formats.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::expenditure {

using namespace table;
using movements::TDMGestGenerale;

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
} // namespace

// --- the list of liquidations -----------------------------------------------------------------------

void TFormNewImp::openLiquidationList(const QString& sql)
{
    // The query is closed before its text changes, and the filter of an earlier search is dropped,
    // so a newly opened list starts with all its rows until the search is applied again.
    CfLiq->close();
    CfLiq->setFilterSql(QString());
    CfLiq->setSql(sql);
    CfLiq->setLanguageFields({L("OGGETTO"), L("DESESTESA")});
    // the views give the date as text and the amount in cents: the list shows a date and euros
    if (!CfLiq->findField(L("DTALIQ")))
        CfLiq->addField(L("DTALIQ"), FieldType::Date);
    // Each field is added only when it isn't there yet, so opening a second list over the same
    // query doesn't add it twice.
    if (!CfLiq->findField(L("IMPINI")))
        CfLiq->addField(L("IMPINI"), FieldType::Amount);
    // Only the statement that lists the whole year holds :ESER. A list read from the view of one
    // centre has no such parameter, hence the test before the value is set.
    if (CfLiq->findParam(L("ESER")))
        CfLiq->paramByName(L("ESER")).setValue(DBLKEser->LookupValue().toLongLong());
    CfLiq->open();
    DBGrid->SetDataSource(DSLiq);
    retranslateUi(); // the grid's titles over the fields just built
    CfLiqRowChange();
}

// Shows the liquidations of the centre selected in the tree: the code is copied to the edit and
// the combo, then the server names the view to read and openLiquidationList opens it.
void TFormNewImp::DBTreeCDRChange()
{
    // m_syncing is set while this method itself writes the code and the combo, which keeps a
    // change they cause from starting the method again. While the whole year is listed, the tree
    // has no say.
    if (m_syncing || BtnViewAll->isChecked())
        return;
    QTreeWidgetItem* node = DBTreeCDR->currentItem();
    if (!node)
        return;
    const QString centre = DBTreeCDR->NodeOf(node).values.value(L("NUMCDR")).toString();
    m_syncing = true;
    EdtCdRLiq->SetText(centre);
    CBCdRLiq->SetLookupValue(centre);
    m_syncing = false;
    // The fourth item is the place of the function's answer: it goes in as "?" and is read back at
    // index 3 after the call.
    QStringList args{centre, DBLKEser->LookupValue().trimmed(), GetSessionCode(), L("?")};
    if (!CallStoredFunction(proc(), L("PkGestSpeseLiq"), L("fnVWFRMCFLIQDISPMAND"), args))
        return;
    // the name the server returns goes into the text only as an identifier
    const QString view = args.at(3).trimmed();
    // A view name can't be bound as a value, so it has to be joined to the statement. Anything but
    // a plain identifier stops here and the list on screen stays as it was.
    if (!IsSqlIdentifier(view))
        return;
    openLiquidationList(L("SELECT * FROM ") + view);
    UpdateButtons();
}

// Switches between all the liquidations of the chosen year and those of one centre. The year combo
// and the tree are disabled while the whole year is shown, though the year they leave selected is
// still the one bound to :ESER.
void TFormNewImp::BtnViewAllClick()
{
    const bool all = BtnViewAll->isChecked();
    DBLKEser->setEnabled(!all);
    TSCDR->setEnabled(!all);
    if (all) {
        openLiquidationList(L("SELECT * FROM VWFRMCFLIQDISPMAND WHERE ESER = :ESER"));
    } else {
        // The order matters: the change of centre replaces the statement and clears the filter,
        // and only then can the search put its conditions back on the new list.
        DBTreeCDRChange();
        BtnRicercaClick();
    }
    UpdateButtons();
}

// The conditions typed reach the list as bound values, never as text.
void TFormNewImp::BtnRicercaClick()
{
    // Until a list has been opened there is no statement for the conditions to narrow.
    if (CfLiq->sql().trimmed().isEmpty())
        return;
    movements::BoundCondition condition = PSceltaLiq->SearchCondition(L("NUMLIQ"), L("DTALIQ"));
    // An amount of zero means no condition on the amount. Any other is compared in cents, as the
    // views hold it: 12.50 typed is bound as 1250.
    if (!EdtImpLiq->GetAmount().isZero()) {
        condition.add(L("IMPINI = :FLTIMPINI"));
        condition.bind(L("FLTIMPINI"), qlonglong(EdtImpLiq->GetAmount().cents()));
    }
    CfLiq->close();
    // The filter goes in before the values, because its text carries the parameter names that the
    // loop fills.
    CfLiq->setFilterSql(condition.text);
    for (auto it = condition.binds.constBegin(); it != condition.binds.constEnd(); ++it)
        CfLiq->paramByName(it.key()).setValue(it.value());
    CfLiq->open();
    CfLiqRowChange();
    UpdateButtons();
}

// Shows the current row in the fields of the page and remembers which liquidation is chosen.
void TFormNewImp::CfLiqRowChange()
{
    const bool rows = PSceltaLiq->ShowRow(CfLiq, {"ESER", "NUMLIQ", "DTALIQ", "IMPINI", nullptr});
    // The id and the lock stamp are taken only while this page is in front, so a later reopening
    // of the list can't replace the liquidation that the run has already started from.
    if (rows && CurrentPage() == PageLiquidation) {
        m_idLiq = Field(CfLiq, "IDLIQ");
        m_lockStampLiq = Field(CfLiq, "TMSLOCK");
    }
    if (m_shown)
        UpdateButtons();
}

// --- the generation page ----------------------------------------------------------------------------

bool TFormNewImp::prepareGeneration()
{
    // Describes the run to the generation frame and returns whether Prepare found rows.
    TFrameGenera::Run run;
    run.fromLiquidation = m_mode == 6 && (m_generation || Kind() == 0);
    // Payment orders are left out only in mode 4, and there only with m_generation set or kind 2.
    // So mode 4 with kind 1 and no m_generation asks for them, and so does mode 6 whatever the
    // kind.
    run.paymentOrders = !(m_mode == 4 && (m_generation || Kind() == 2));
    // The id must be of the same sort as the flag says: a liquidation's when fromLiquidation is
    // true, a commitment's otherwise.
    run.sourceId = run.fromLiquidation ? m_idLiq : m_idImp;
    run.duplicates = m_mode == 4;
    run.generationFlag = m_generation;
    // the code chosen on the header; a commitment not made here brings its own
    run.hasManagementCode = m_mode == 4 && !m_generation;
    run.managementCode = m_codGestImp;
    run.managementDescription = m_codGestImp.isEmpty() ? QString() : EdtDesCodGestImp->currentText();
    // Set before Prepare, so that if Prepare fails half way deleteStaging still clears what it had
    // written.
    m_stagingMade = true;
    const bool rows = FrameGenera->Prepare(run);
    UpdateButtons();
    return rows;
}

// Can be called on each way out: it does nothing when no staging was made, and the flag falls only
// after the deletion has returned.
void TFormNewImp::deleteStaging()
{
    if (!m_stagingMade)
        return;
    FrameGenera->DeleteStaging();
    m_stagingMade = false;
}

// --- closing ----------------------------------------------------------------------------------------

void TFormNewImp::done(int result)
{
    // The clean-up runs once. A further call of done only passes the result on to QDialog.
    if (!m_closed) {
        m_closed = true;
        // a lock of the run that its end did not give back goes now
        if (result != 1) {
            deleteStaging();
            releaseLiquidation();
            releaseCommitment();
        }
        QDialog::done(result);
        if (m_mode == 6 && !m_generation && Kind() == 1 && result == 1 && !m_resultId.isEmpty()) {
            // the caller wants the payment order made from the liquidation confirmed
            TDMGestGenerale* dm = TDMGestGenerale::instance();
            // The id of the liquidation is exchanged for that of its payment order. With several
            // orders the lowest IDMAND is taken, and with none the result becomes empty.
            TCVOraQuery q(dm ? dm->Session() : nullptr, L("Select Distinct IDMAND from cfdettMandati where idLiq = :IdLiq ORDER BY IDMAND"));
            q.paramByName(L("IdLiq")).setValue(m_resultId.toLongLong());
            q.open();
            m_resultId = q.isEmpty() ? QString() : Field(&q, "IDMAND");
        }
        closeLists();
        if (result != 1)
            if (TFormGestSpesa* form = TFormGestSpesa::instance())
                form->PositionOnShownMovement();
        return;
    }
    QDialog::done(result);
}

void TFormNewImp::closeLists()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    TDMGestSpese* data = TDMGestSpese::instance();
    FrameDettImp->Close();
    FramCapArt->ChiudiDataset();
    if (dm) {
        // These two queries are shared with other forms, so they go back to the chapters' source
        // as master. Each is closed for the change and reopened only if it was open before.
        for (TCVOraQuery* q : {dm->VwFrmCfDestUso, dm->VwFrmCfDestUsoDest}) {
            const bool open = q->active();
            q->close();
            q->setMasterSource(dm->DSCapitoliPeg);
            if (open)
                q->open();
        }
    }
    if (m_mode == 4 && !m_generation) {
        if (TFormGestSpesa* form = TFormGestSpesa::instance())
            form->BtnRicercaClick();
    } else if (m_mode == 6) {
        for (TCVOraQuery* q : {CfLiq, CFEser, CFLiqCDR})
            q->close();
        // The details go back under the commitments of the data module. They are opened only once
        // that master is open, since they depend on its current row.
        if (data && !m_generation) {
            data->CFDettImp->close();
            data->CFDettImp->setMasterSource(data->DSImpegni);
            OpenIfClosed(data->CfImpegni);
            if (data->CfImpegni->active())
                data->CFDettImp->open();
        }
    }
    if (dm) {
        // The filter on the shared acts is emptied, or the next user of the query would see only
        // the acts left by this one.
        dm->CFCdRCap->close();
        dm->CFRespCap->close();
        dm->CfAtti->setFilterSql(QString());
    }
}

} // namespace corvan::expenditure
