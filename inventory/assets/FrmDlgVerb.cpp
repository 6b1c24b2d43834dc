/*
 * Collects the data of a load report, an unload report or both, and has stored functions write
 * them. The constructor builds the same group of controls twice and shows what the mode needs.
 * Conferma checks the input, sends it and keeps the keys that come back, which ShowForm copies to
 * the caller once the dialog has ended. The look-up queries belong to the caller's module, not to
 * the dialog.
 */
#include "inventory/assets/FrmDlgVerb.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/common/InventorySql.h"
#include "movements/DMGestGenerale.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace corvan::inventory {

namespace {

// Names a control after its group, so "EdtVerb" with side "C" becomes EdtVerbC. It returns the
// control with its own type, which lets creation, naming and assignment stand in one expression.
template <class T>
T* Side(T* w, const char* name, const char* side)
{
    w->setObjectName(L(name) + L(side));
    return w;
}

} // namespace

TFormDlgVerb::TFormDlgVerb(TDMInventario* inventario, int mode, QWidget* parent) : TInventoryDialog(parent), m_inv(inventario), m_mode(mode)
{
    setObjectName(L("FormDlgVerb"));
    TrCaption(this, QT_TR_NOOP("Verbali"), tr, CaptionRole::WindowTitle);
    OpenIfClosed(m_inv->PITipiVerbale);
    OpenIfClosed(m_inv->PIFunzionari);
    auto* top = new QVBoxLayout(this);
    buildGroup(Carico, "C");
    buildGroup(Scarico, "S");
    TrCaption(Carico.box, QT_TR_NOOP(" Dati del verbale di carico "), tr);
    TrCaption(Scarico.box, QT_TR_NOOP(" Dati del verbale di scarico "), tr);
    top->addWidget(Carico.box);
    top->addWidget(Scarico.box);
    // Both groups are built whatever the mode and the one not needed is just hidden, so
    // ProponiNumero can read the other group's controls without testing for null.
    Carico.box->setVisible(mode == 0 || mode == 2);
    Scarico.box->setVisible(mode == 1 || mode == 2);
    top->addLayout(ButtonRow(this, tr, { { &BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Annulla") }, { &BtnConferma, "BtnConferma", QT_TR_NOOP("Conferma") } }));
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    // both keys start empty and both dates on the working date
    for (Group* g : { &Carico, &Scarico })
        g->EdtData->SetDate(CurrentWorkDate());
    retranslateUi();
}

TFormDlgVerb::~TFormDlgVerb() = default;

void TFormDlgVerb::buildGroup(Group& g, const char* side)
{
    g.box = Side(new QGroupBox(this), "GB", side[0] == 'C' ? "Carico" : "Scarico");
    auto* grid = new QGridLayout(g.box);
    g.EdtVerb = Side(new controls::TCVEdit(g.box), "EdtVerb", side);
    g.EdtVerb->setMaxLength(9);
    g.EdtVerb->SetMandatory(true);
    g.CBVerb = Combo(g.box, "CBVerb", m_inv->DSTipiVerbale, "IDTIPOVERBALE", { L("DESTIPOVERBALE\t40\tDescr."), L("IDTIPOVERBALE\t6\tCod.") });
    g.CBVerb->setObjectName(L("CBVerb") + L(side));
    g.CBVerb->SetMandatory(true);
    g.EdtNum = Side(new controls::TCVEdit(g.box), "EdtNum", side);
    g.EdtNum->setMaxLength(9);
    g.EdtNum->SetMandatory(true);
    g.BtnProg = Side(new QPushButton(QStringLiteral("..."), g.box), "BtnProg", side);
    TrCaption(g.BtnProg, QT_TR_NOOP("Calcola primo progressivo disponibile"), tr, CaptionRole::ToolTip);
    g.EdtData = Side(new controls::TCVDBDateTime(g.box), "EdtData", side);
    g.EdtData->SetMandatory(true);
    g.EdtFunz = Side(new controls::TCVEdit(g.box), "EdtFunz", side);
    g.EdtFunz->setMaxLength(9);
    g.CBFunz = Combo(g.box, "CBFunz", m_inv->DSFunzionari, "IDFUNZIONARIO",
        { L("DENOMINAZIONE\t30\tDenominazione"), L("DESMANSIONE\t20\tMansione"), L("IDFUNZIONARIO\t6\tCodice") });
    g.CBFunz->setObjectName(L("CBFunz") + L(side));
    g.MNote = Side(new controls::TCVMemo(g.box), "MNote", side);
    g.MNote->SetMultiLanguage(true);
    g.MNote->setMaximumHeight(60);
    const auto label = [&](const char* caption, int row) { grid->addWidget(TrCaption(new QLabel(g.box), caption, tr), row, 0); };
    label(QT_TR_NOOP("Tipo"), 0);
    grid->addWidget(g.EdtVerb, 0, 1);
    grid->addWidget(g.CBVerb, 0, 2, 1, 2);
    label(QT_TR_NOOP("Numero"), 1);
    grid->addWidget(g.EdtNum, 1, 1);
    grid->addWidget(g.BtnProg, 1, 2);
    label(QT_TR_NOOP("Data"), 2);
    grid->addWidget(g.EdtData, 2, 1);
    label(QT_TR_NOOP("Funzionario"), 3);
    grid->addWidget(g.EdtFunz, 3, 1);
    grid->addWidget(g.CBFunz, 3, 2, 1, 2);
    label(QT_TR_NOOP("Note"), 4);
    grid->addWidget(g.MNote, 4, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    MirrorCodeAndCombo(this, g.EdtVerb, g.CBVerb, m_syncing);
    MirrorCodeAndCombo(this, g.EdtFunz, g.CBFunz, m_syncing);
    // The side is reduced to a bool that the handler captures by value, because the handler runs
    // long after this call has returned.
    const bool load = side[0] == 'C';
    connect(g.BtnProg, &QPushButton::clicked, this, [this, load] { ProponiNumero(load); });
}

int TFormDlgVerb::ShowForm(TDMInventario* inventario, int mode, QString& loadKey, QString& unloadKey)
{
    TFormDlgVerb dialog(inventario, mode);
    const int result = driver() ? driver()(dialog) : dialog.exec();
    // Copied while the dialog still exists. The caller's strings are overwritten on any outcome:
    // after a cancel both are empty, since Conferma fills the keys after a successful write.
    loadKey = dialog.LoadKey();
    unloadKey = dialog.UnloadKey();
    inventario->PITipiVerbale->close();
    return result;
}

QStringList TFormDlgVerb::values(const Group& g) const
{
    // Five values for each group, in the order the stored functions expect. The positions at which
    // Conferma reads the keys back count on this number, so a value added here shifts them.
    return { g.CBVerb->LookupValue().trimmed(), g.EdtNum->GetText().trimmed(), g.EdtData->GetText(), g.EdtFunz->GetText().trimmed(),
        g.MNote->GetMLText() };
}

void TFormDlgVerb::ProponiNumero(bool load)
{
    Group& g = load ? Carico : Scarico;
    const Group& other = load ? Scarico : Carico;
    if (g.CBVerb->LookupValue().trimmed().isEmpty() || g.EdtData->IsEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Specificare data e tipo del verbale."), IconWarning, BtnOk);
        return;
    }
    // the other group's number counts even where that group is hidden
    QStringList args { g.CBVerb->LookupValue().trimmed(), g.EdtData->GetText(), other.CBVerb->LookupValue().trimmed(), other.EdtData->GetText(),
        other.EdtNum->GetText().trimmed(), L("?") };
    // The new number takes the place of the "?" at position 5. Without a main procedure, or when
    // the call fails, the edit is emptied, so that an earlier proposal is not mistaken for a fresh
    // one.
    const bool ok = sql::MainProc() && CallStoredFunction(sql::MainProc(), L("PkInventarioBis"), L("fnPIVerbaliMaxSucc"), args);
    g.EdtNum->SetText(ok ? args.value(5) : QString());
}

bool TFormDlgVerb::Conferma()
{
    const bool load = m_mode == 0 || m_mode == 2, unload = m_mode == 1 || m_mode == 2;
    // Just the groups in use are tested: in mode 0 an empty unload date does not matter.
    if ((load && Carico.EdtData->IsEmpty()) || (unload && Scarico.EdtData->IsEmpty())) {
        ShowMsgDlg(windowTitle(), tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    if (!table::CheckMandatoryEdits(this) || !sql::MainProc())
        return false;
    const QString session = GetSessionCode();
    QString loadKey, unloadKey;
    if (m_mode == 2) {
        // Two groups of five fill positions 0 to 9 and the session is 10, so the load key comes
        // back at 11 and the unload key at 12.
        QStringList args = values(Carico) + values(Scarico) + QStringList { session, L("?"), L("?") };
        if (!CallStoredFunction(sql::MainProc(), L("PkInventarioBis"), L("fnPIVerbaliCarScar"), args))
            return false;
        loadKey = args.value(11);
        unloadKey = args.value(12);
    } else {
        // One group fills positions 0 to 4 and the session is 5, so the key comes back at 6. The
        // key of the other kind stays empty.
        QStringList args = values(load ? Carico : Scarico) + QStringList { session, L("?") };
        if (!CallStoredFunction(sql::MainProc(), L("PkInventarioBis"), L("fnPIVerbaliIns"), args))
            return false;
        (load ? loadKey : unloadKey) = args.value(6);
    }
    // Stored after the write has succeeded: a refused call returns earlier, with the dialog still
    // open and the members unchanged.
    m_loadKey = loadKey;
    m_unloadKey = unloadKey;
    accept();
    return true;
}

} // namespace corvan::inventory
