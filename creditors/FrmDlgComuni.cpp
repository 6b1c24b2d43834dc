/*
 * Runs the municipalities form as a modal dialog on the data sets of the shared module DM().
 * ShowForm builds it, passes caption, user and rights to Setup, and only then calls Open, which
 * opens the data sets and binds the lookups.
 */
#include "creditors/FrmDlgComuni.h"
#include "core/controls/Captions.h"

#include "creditors/CreditorsOptions.h"
#include "creditors/FrmDMServizi.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/table/FormTable.h"

#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

namespace corvan::creditors {

TFormDlgComuni::TFormDlgComuni(QWidget* parent) : TFormCitta(parent)
{
    setObjectName(QStringLiteral("FormDlgComuni"));
    // The list only gives the current row.
    DBGrid->hide();
    if (auto* menu = findChild<QMenuBar*>())
        menu->hide();
    TrCaption(BtnAnnulla, QT_TR_NOOP("Annulla"), tr);
    CmbProvincia->SetLookupField(QStringLiteral("ID"));
    CmbNazione->SetSelected({QStringLiteral("DESNAZIONE\t30\tNazione")});
    if (auto* exit = findChild<QToolButton*>(QStringLiteral("btnExit"))) {
        // Drops all connections of the button, so that a click runs only this class's Esci with
        // its question.
        exit->disconnect();
        connect(exit, &QToolButton::clicked, this, [this] { Esci(); });
    }
}

void TFormDlgComuni::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormDlgComuni form;
    form.Setup(caption, user, rights);
    form.Open();
    form.exec();
}

void TFormDlgComuni::Open()
{
    TCVOraQuery* n = DM()->CPNazioni;
    OpenOwned(n);
    n->setFilter(QStringLiteral("INDATTIVO = 'S'"));
    n->setFiltered(true);
    OpenOwned(DM()->CPProvince);
    OpenOwned(DM()->CFComuni);
    EdtComune->SetMandatory(!print::IsInstallazioneBilingue(TServiziOptions()));
    CmbProvincia->SetLookupTable(DM()->DSProvince);
    CmbNazione->SetLookupTable(DM()->DSNazioni);
    kindChanged();
    // The list is hidden, so the user can't pick a row; the form starts on the first one.
    DM()->CFComuni->first();
}

void TFormDlgComuni::UpdateControls()
{
    TFormCitta::UpdateControls();
    if (!CmbNazione)
        return;
    // Overrides whatever the base class decided, so both buttons can be used in every mode.
    BtnAnnulla->setEnabled(true);
    BtnConferma->setEnabled(true);
}

bool TFormDlgComuni::Esci()
{
    // The question is skipped in search mode; refusing it keeps the dialog open.
    if (Mode() != table::ModeRicerca && !table::AskAbandon(Caption(), tr(" Annullare l'operazione in corso ?")))
        return false;
    return TFormCitta::Esci();
}

} // namespace corvan::creditors
