/*
 * Runs the dialog that records the disposal of a movable asset against a sale invoice. The
 * constructor takes the caller's list of assets or opens its own, and the current row of the grid
 * is the asset chosen. Conferma() locks that asset, inserts the disposal and releases the lock, in
 * that order. m_locked remembers which asset is held, so release() can be called from confirming,
 * cancelling and destruction alike. ShowForm() reports 1 for a recorded disposal and 2 for
 * anything else.
 */
#include "inventory/assets/FrmDlgCessBM.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FrmLookUp.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMPatrimonio.h"
#include "inventory/common/InventorySql.h"
#include "movements/DMGestGenerale.h"
#include "values/TextHelpers.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

namespace corvan::inventory {

// Unlike the dialog that prepares an asset, this one also opens its data here, so it is ready once
// constructed. The parameter assets hides the method of the same name, hence this->assets() below,
// which reads the list finally settled on.
TFormDlgCessBM::TFormDlgCessBM(TDMPatrimonio* patrimonio, const QString& idFatt, TDataSource* assets, QWidget* parent)
    : TInventoryDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_pat(patrimonio), m_idFatt(idFatt.trimmed()),
      m_assets(assets)
{
    setObjectName(L("FormDlgCessBM"));
    auto* top = new QVBoxLayout(this);
    if (!m_assets) {
        // Without a caller's list the dialog offers the assets in state I. The filter is set
        // before the query is opened, so other states are not read.
        m_pat->PIBeniMobCess->setFilterSql(L("b.CODSTATO = 'I'"));
        m_pat->PIBeniMobCess->open();
        m_assets = m_pat->DSBeniMobCess;
    }
    // the caller's list is read here when it has not been yet
    if (TDataSet* list = this->assets(); list && !list->active())
        list->open();
    DBGrid = Named(new controls::TCVwwDBGrid(this), "DBGrid");
    DBGrid->SetDataSource(m_assets);
    // the invoice's list of the assets in the inventory, in the register's order of columns
    DBGrid->SetColumns({ L("IDBENEMOBILE"), L("MATRICOLA"), L("PROGRINVENT"), L("DESBENEMOBILE"), L("NOTE"), L("DESSTATOCONS"), L("CODSTATO"),
        L("IDBMCOLLCONTEC"), L("DESCATEGORIA"), L("DESCLASSE"), L("QUANTITA"), L("IMPUNITA"), L("IMPTOTALE"), L("IMPTOTATTUALE"), L("IDRILEVCOMPIL"),
        L("DTACOMPILAZ"), L("DTAPROVEN"), L("DESATTOPROV"), L("DESFATTPROV"), L("DESFORNITORE"), L("NOTEPROVEN") });
    DBGrid->SetColumnTitles({ { "IDBENEMOBILE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod.Int.") },
        { "MATRICOLA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Matr.") }, { "PROGRINVENT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Prog.") },
        { "DESBENEMOBILE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr.") }, { "NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note") },
        { "DESSTATOCONS", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Conserv.") }, { "CODSTATO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Stato") },
        { "IDBMCOLLCONTEC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Coll.Cont.Ec.") },
        { "DESCATEGORIA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cat.") }, { "DESCLASSE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Classe") },
        { "QUANTITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Q.tà") }, { "IMPUNITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.U.tà") },
        { "IMPTOTALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.Totale") },
        { "IMPTOTATTUALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.Attuale") },
        { "IDRILEVCOMPIL", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod.Ril./Comp.") },
        { "DTACOMPILAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Comp.") }, { "DTAPROVEN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Prov.") },
        { "DESATTOPROV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto Prov.") }, { "DESFATTPROV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Fatt. Prov.") },
        { "DESFORNITORE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Forn.") }, { "NOTEPROVEN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note Prov.") } });
    top->addWidget(DBGrid, 1);

    auto* group = TrCaption(new QGroupBox(this), QT_TR_NOOP("Dati del bene"), tr);
    auto* form = new QFormLayout(group);
    top->addWidget(group);
    EdtQta = Named(new QSpinBox(group), "EdtQta");
    // The lower limit lifts the spin box from its default 0 to 1, so a disposal of zero pieces
    // cannot be entered.
    EdtQta->setRange(1, 10000000);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Quantita'"), tr), EdtQta);
    EdtData = Named(new controls::TCVDBDateTime(group), "EdtData");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Data"), tr), EdtData);
    EdtMotivo = Named(new controls::TCVEdit(group), "EdtMotivo");
    EdtMotivo->setMaxLength(9);
    CBMotivo = Combo(group, "CBMotivo", m_pat->DSMOTIVICESSAZ, "IDMOTIVOCESSAZ", { L("DESMOTIVOCESSAZ\t40\tDescrizione") });
    {
        auto* h = new QHBoxLayout;
        h->addWidget(EdtMotivo);
        h->addWidget(CBMotivo, 1);
        form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Motivo"), tr), h);
    }
    MNote = Named(new controls::TCVMemo(group), "MNote");
    MNote->SetMultiLanguage(true);
    MNote->setMaximumHeight(60);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Note"), tr), MNote);

    auto* act = TrCaption(new QGroupBox(this), QT_TR_NOOP("Atto (Delibera/Determina)"), tr);
    auto* actRow = new QHBoxLayout(act);
    LblAtto = TrCaption(Named(new QPushButton(act), "LblAtto"), QT_TR_NOOP("Atto"), tr);
    LblAtto->setFlat(true);
    // The act's key is the value that counts; it stays hidden, and the read-only EdtDesAtto beside
    // it shows the description derived from it.
    EdtIdAtto = Named(new controls::TCVEdit(act), "EdtIdAtto");
    EdtIdAtto->hide();
    EdtDesAtto = Named(new controls::TCVEdit(act), "EdtDesAtto");
    EdtDesAtto->setReadOnly(true);
    BtnCancellaAtto = TrCaption(Named(new QPushButton(act), "BtnCancellaAtto"), QT_TR_NOOP("Cancella"), tr);
    actRow->addWidget(LblAtto);
    actRow->addWidget(EdtDesAtto, 1);
    actRow->addWidget(EdtIdAtto);
    actRow->addWidget(BtnCancellaAtto);
    top->addWidget(act);

    // The two button pointers are filled in by this call, so it must come before the connections
    // made on them.
    top->addLayout(ButtonRow(this, tr, { { &BtnConferma, "BtnConferma", QT_TR_NOOP("Conferma") }, { &BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Annulla") } }));

    m_pat->PIMOTIVICESSAZ->open();
    // CfAtti belongs to the general module, not to this dialog: it is opened only if it is not
    // active yet, and the destructor does not close it.
    if (movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance(); dm && dm->CfAtti && !dm->CfAtti->active())
        dm->CfAtti->open();
    MirrorCodeAndCombo(this, EdtMotivo, CBMotivo, m_syncing);
    // Whatever changes the key, the look-up or "Cancella", refreshes the description through this
    // one connection, so the two edits cannot drift apart.
    connect(EdtIdAtto, &QLineEdit::textChanged, this, [this] { showAct(); });
    connect(BtnCancellaAtto, &QPushButton::clicked, this, [this] { EdtIdAtto->SetText(QString()); });
    connect(LblAtto, &QPushButton::clicked, this, [this] {
        movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
        if (!dm)
            return;
        table::TPar p;
        p.AddParam(L("EdtIdAtto"), L("IDATTO"), EdtIdAtto->GetText().trimmed(), L("OUT"));
        table::ShowLookUp(this, p, dm->DSAtti, windowTitle(), QString());
    });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Annulla(); });
}

// release() comes first, so that an asset still locked is freed when the dialog goes; after
// Conferma() or Annulla() it finds nothing to do. Only the dialog's own queries are closed, and a
// list passed in by the caller stays open.
TFormDlgCessBM::~TFormDlgCessBM()
{
    release();
    m_pat->PIMOTIVICESSAZ->close();
    m_pat->PIBeniMobCess->close();
}

int TFormDlgCessBM::ShowForm(const QString& idFatt, TDataSource* assets)
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    // Called before the dialog is built, because the constructor already uses the general module's
    // acts.
    if (dm)
        dm->RipristinaQuery();
    // Declared before the dialog so that it is destroyed after it: the dialog's destructor still
    // closes two of its queries.
    TDMPatrimonio patrimonio(dm ? dm->Session() : nullptr);
    TFormDlgCessBM dialog(&patrimonio, idFatt, assets);
    if (driver())
        return driver()(dialog) == 1 ? 1 : 2;
    return dialog.exec() == 1 ? 1 : 2;
}

// Null when there is no source or the source has no data set; the constructor tests for this
// before opening the list.
TDataSet* TFormDlgCessBM::assets() const { return m_assets ? m_assets->dataSet() : nullptr; }

// Reads the grid's current row at the moment of the call, so the answer changes as the user moves
// through the list.
QString TFormDlgCessBM::BeneScelto() const { return Field(assets(), "IDBENEMOBILE"); }

void TFormDlgCessBM::showAct()
{
    EdtDesAtto->SetText(ActDescription(EdtIdAtto->GetText()));
}

// Returns true only when the disposal was inserted. In the other cases, with no asset, no
// procedure, a refused lock or a refused insertion, the dialog stays open with its entries and the
// user can try again.
bool TFormDlgCessBM::Conferma()
{
    TCVStoredProc* proc = sql::MainProc();
    const QString asset = BeneScelto();
    // an empty list leaves nothing to dispose of: say so instead of sending an empty key
    if (asset.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Selezionare il bene da cessare."), IconWarning, BtnOk);
        return false;
    }
    if (!proc)
        return false;
    // A lock held on another asset is given up before the new one is requested, so the dialog
    // holds one at most.
    if (m_locked != asset) {
        release();
        // The request carries the row's TMSLOCK as the list read it, and the "?" keeps the place
        // of a returned value.
        QStringList lock { asset, GetSessionCode(), Field(assets(), "TMSLOCK"), L("?") };
        if (!CallStoredFunction(proc, L("pkInventario"), L("fnPIBeniMobiliRLkDph"), lock))
            return false;
        // Set only once the lock has been granted, so release() does not try to free an asset that
        // was refused.
        m_locked = asset;
    }
    // Thirteen values matched by position: the empty seventh has to stay to keep the act's key
    // eighth, and the two "?" at the end are places for returned values.
    QStringList args { asset, QString::number(EdtQta->value()), L("F"), CBMotivo->LookupValue(), BlankEmptyDate(EdtData->GetText()), m_idFatt,
        QString(), EdtIdAtto->GetText().trimmed(), EdtDesAtto->GetText(), MNote->GetMLText().trimmed(), GetSessionCode(), L("?"), L("?") };
    // The outcome is kept until the lock has been released, so a refused insertion does not leave
    // the asset locked. The underscore keeps the variable from hiding done(), which is called
    // below.
    const bool done_ = CallStoredFunction(proc, L("PkInventario"), L("fnPIBeniMobCessazIns"), args);
    // the lock was the dialog's for the insertion only
    release();
    if (!done_)
        return false;
    done(1);
    return true;
}

// Can be called repeatedly: an empty m_locked means nothing is held, and the key is cleared after
// the first pass whatever the call returned.
void TFormDlgCessBM::release()
{
    if (m_locked.isEmpty())
        return;
    if (TCVStoredProc* proc = sql::MainProc()) {
        QStringList args { m_locked, GetSessionCode() };
        CallStoredFunction(proc, L("pkInventario"), L("fnPIBeniMobiliRls"), args);
    }
    m_locked.clear();
}

// No row was created in advance here, so cancelling only has to free a lock and close with 2.
void TFormDlgCessBM::Annulla()
{
    release();
    done(2);
}

// Escape arrives here; going through Annulla() ends the dialog with 2 instead of QDialog's own 0,
// and frees a lock still held.
void TFormDlgCessBM::reject() { Annulla(); }

} // namespace corvan::inventory
