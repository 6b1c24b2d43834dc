/*
 * Asks how many copies of one asset to make and from which inventory number, then has a stored
 * function make them. ShowForm runs the dialog modally, or through a driver when one is set. The
 * confirm button leads to Conferma, which closes with 1 after a successful call, while the exit
 * button closes with 2.
 */
#include "inventory/assets/FrmDlgDuplicaBene.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/data/StoredCall.h"
#include "core/table/DialogHelpers.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/common/InventorySql.h"
#include "movements/DMGestGenerale.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <utility>

namespace corvan::inventory {

namespace {

controls::TCVEdit* Digits(QWidget* parent, const char* name, int digits)
{
    auto* edit = Named(new controls::TCVEdit(parent), name);
    edit->setMaxLength(digits);
    // The pattern takes the same limit as the length: with digits 5 it becomes \d{0,5}. It accepts
    // an empty edit, so Conferma has to test for that itself.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), edit));
    return edit;
}

} // namespace

TFormDlgDuplicaBene::TFormDlgDuplicaBene(const QString& asset, QWidget* parent)
    : TInventoryDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_asset(asset)
{
    setObjectName(QStringLiteral("FormDlgDuplicaBene"));
    TrCaption(this, QT_TR_NOOP("DUPLICAZIONE DEL BENE MOBILE"), tr, CaptionRole::WindowTitle);
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("REPLICA IL BENE"), tr), 0, 0);
    EdtOccorrenze = Digits(this, "EdtOccorrenze", 5);
    EdtOccorrenze->SetMandatory(true);
    grid->addWidget(EdtOccorrenze, 0, 1);
    grid->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("VOLTE"), tr), 0, 2);
    grid->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("PROGRESSIVO INVENTARIO DI PARTENZA"), tr), 1, 0);
    EdtProgInv = Digits(this, "EdtProgInv", 9);
    grid->addWidget(EdtProgInv, 1, 1);
    top->addLayout(grid);
    top->addLayout(ButtonRow(this, tr, { { &BtnConferma, "BtnConferma", QT_TR_NOOP("Conferma") }, { &BtnEsci, "BtnEsci", QT_TR_NOOP("Esci") } }));
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    // Ends through done() because the class overrides reject() to do nothing, and a button tied to
    // that would leave the dialog open.
    connect(BtnEsci, &QPushButton::clicked, this, [this] { done(2); });
}

int TFormDlgDuplicaBene::ShowForm(const QString& asset)
{
    TFormDlgDuplicaBene dialog(asset);
    if (driver())
        return driver()(dialog) == 1 ? 1 : 2;
    return dialog.exec() == 1 ? 1 : 2;
}

bool TFormDlgDuplicaBene::Conferma()
{
    const QString copies = EdtOccorrenze->GetText().trimmed();
    if (copies.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Numero di occorrenze non avvalorato ."), IconWarning, BtnOk);
        return false;
    }
    // The call reads these by position. The starting number may be empty and is passed on as it
    // is. A refused call leaves the dialog open with what was typed.
    QStringList args { m_asset, copies, GetSessionCode(), EdtProgInv->GetText().trimmed() };
    if (!CallStoredFunction(sql::MainProc(), QStringLiteral("PkInventario"), QStringLiteral("fnPIBeniMobiliDuplicazione"), args))
        return false;
    done(1);
    return true;
}

} // namespace corvan::inventory
