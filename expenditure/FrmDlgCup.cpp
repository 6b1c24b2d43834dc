/*
 * Edits a project code and a tender code together, on two rows made by AddCodeRow. Each edit is
 * linked to its own combo, so the pairs work independently, and ShowForm copies both codes back or
 * neither.
 */
#include "expenditure/FrmDlgCup.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "expenditure/data/DMGestSpese.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::expenditure {

TFormDlgCup::TFormDlgCup(QWidget* parent) : TAttributeDialog(QStringLiteral("FormDlgCup"), parent)
{
    TDMGestSpese* dm = TDMGestSpese::instance();
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The third number is the grid row and the longer one the edit's length: up to 15 characters
    // here, 10 for the CIG below. Without a data module the combo gets a null source.
    const CodeRow cup = AddCodeRow(this, grid, 0, "EdtCodCup", "DbLkDesCup", "BtnDelCup", 15, dm ? dm->DsCup : nullptr, "CODCUP",
                                   {QStringLiteral("DESCUP")});
    const CodeRow cig = AddCodeRow(this, grid, 1, "EdtCodCig", "DbLkDesCig", "BtnDelCig", 10, dm ? dm->DSCig : nullptr, "CODCIG",
                                   {QStringLiteral("DESCIG")});
    LblCup = cup.label;
    EdtCodCup = cup.edit;
    DbLkDesCup = cup.combo;
    BtnDelCup = cup.clear;
    LblCig = cig.label;
    EdtCodCig = cig.edit;
    DbLkDesCig = cig.combo;
    BtnDelCig = cig.clear;
    outer->addLayout(grid);
    addButtons(outer);
    linkCode(EdtCodCup, DbLkDesCup);
    linkCode(EdtCodCig, DbLkDesCig);
    forms::ApplySessionLanguage(this);
    // Needs the member pointers copied from the two rows above, since it sets their captions and
    // tool tips.
    retranslateUi();
}

void TFormDlgCup::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Modifica codice unico progetto\\codice identificativo gara"));
    LblCup->setText(tr("CUP"));
    LblCig->setText(tr("CIG"));
    BtnDelCup->setToolTip(tr("Cancella codice associato"));
    BtnDelCig->setToolTip(tr("Cancella codice associato"));
}

int TFormDlgCup::ShowForm(QString& codCup, QString& codCig)
{
    TDMGestSpese* dm = TDMGestSpese::instance();
    // Each query is tested through dm, and OpenLookups drops the nulls. It must outlive the
    // dialog, hence its place before it.
    const OpenLookups open{dm ? dm->CfCup : nullptr, dm ? dm->CfCig : nullptr};
    TFormDlgCup dialog;
    dialog.EdtCodCup->SetText(codCup.trimmed());
    dialog.EdtCodCig->SetText(codCig.trimmed());
    const int result = dialog.run();
    // With a result other than 1 both strings keep what the caller passed, untrimmed.
    if (result == 1) {
        codCup = dialog.EdtCodCup->GetText().trimmed();
        codCig = dialog.EdtCodCig->GetText().trimmed();
    }
    return result;
}

} // namespace corvan::expenditure
