/*
 * Lets the user change the attachment and the flag of a payment detail, given and returned as
 * texts. The attachment has two linked inputs, a typed code and a combo holding the key, and each
 * one's change handler updates the other through the shared query CfAllegPag. m_syncing keeps the
 * two handlers from answering each other. ShowForm loads the values, runs the dialog and writes
 * them back only on result 1.
 */
#include "expenditure/FrmDlgAllegPag.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "expenditure/data/DMGestSpese.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::expenditure {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }
}

TFormDlgAllegPag::TFormDlgAllegPag(QWidget* parent) : TAttributeDialog(QStringLiteral("FormDlgAllegPag"), parent)
{
    TDMGestSpese* dm = TDMGestSpese::instance();
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const CodeRow r = AddCodeRow(this, grid, 0, "EdtCodAlleg", "DbLkDesAlleg", "BtnDelAlleg", 9, dm ? dm->DsAllegPag : nullptr,
                                 "IDALLEGPAG", {L("DESALLEG")});
    LblAlleg = r.label;
    EdtCodAlleg = r.edit;
    DbLkDesAlleg = r.combo;
    DbLkDesAlleg->view()->setMinimumWidth(352);
    BtnDelAlleg = r.clear;
    ChkSommeLex = new QCheckBox(this);
    ChkSommeLex->setObjectName(L("ChkSommeLex"));
    grid->addWidget(ChkSommeLex, 1, 1, 1, 3);
    outer->addLayout(grid);
    addButtons(outer);
    // Both handlers are connected before ShowForm sets the initial key, so that a change it raises
    // can already fill in the code.
    connect(EdtCodAlleg, &QLineEdit::textChanged, this, [this] { EdtCodAllegChange(); });
    connect(DbLkDesAlleg, &controls::TCVDBLookupCombo::OnChange, this, [this] { DbLkDesAllegChange(); });
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormDlgAllegPag::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Modifica allegati ai pagamenti"));
    LblAlleg->setText(tr("Allegati"));
    BtnDelAlleg->setToolTip(tr("Cancella destinazione associata"));
    ChkSommeLex->setText(tr("Utilizzo somme impignorabili"));
}

// The code is looked up among the attachments' codes; the combo then holds that row's key.
void TFormDlgAllegPag::EdtCodAllegChange()
{
    // Set while either handler writes to the other control. Without it the combo's answer to a
    // typed code would write into the edit while the user is still typing.
    if (m_syncing)
        return;
    m_syncing = true;
    TDMGestSpese* dm = TDMGestSpese::instance();
    TCVOraQuery* rows = dm ? dm->CfAllegPag : nullptr;
    const QString code = EdtCodAlleg->GetText().trimmed();
    // Runs on each keystroke: typing "12" looks up "1" first and then "12". rows is dereferenced
    // only after a row was found.
    const bool known = !code.isEmpty() && locateText(rows, L("CODALLEG"), code);
    // An empty or unknown code empties the combo but leaves the typed text alone, so the user can
    // go on typing.
    DbLkDesAlleg->SetLookupValue(known ? rows->fieldByName(L("IDALLEGPAG"))->asString() : QString());
    m_syncing = false;
}

// A row chosen (or given) in the combo writes its code into the edit.
void TFormDlgAllegPag::DbLkDesAllegChange()
{
    const QString key = DbLkDesAlleg->LookupValue();
    // An emptied combo does not erase the code in the edit.
    if (m_syncing || key.isEmpty())
        return;
    m_syncing = true;
    TDMGestSpese* dm = TDMGestSpese::instance();
    TCVOraQuery* rows = dm ? dm->CfAllegPag : nullptr;
    if (locateText(rows, L("IDALLEGPAG"), key))
        EdtCodAlleg->SetText(rows->fieldByName(L("CODALLEG"))->asString().trimmed());
    m_syncing = false;
}

int TFormDlgAllegPag::ShowForm(QString& idAllegPag, QString& flSommelex)
{
    TDMGestSpese* dm = TDMGestSpese::instance();
    // Declared before the dialog and therefore destroyed after it, so it outlasts the controls
    // that use the query.
    const OpenLookups open{dm ? dm->CfAllegPag : nullptr};
    TFormDlgAllegPag dialog;
    dialog.DbLkDesAlleg->SetLookupValue(idAllegPag.trimmed());
    // Only "S", in either case and with blanks around it, ticks the box; an empty flag counts as
    // not set.
    dialog.ChkSommeLex->setChecked(flSommelex.trimmed().toUpper() == QLatin1String("S"));
    const int result = dialog.run();
    if (result == 1) {
        idAllegPag = dialog.DbLkDesAlleg->LookupValue();
        // After a confirmation the flag is "S" or "N", even if it came in empty.
        flSommelex = dialog.ChkSommeLex->isChecked() ? L("S") : L("N");
    }
    return result;
}

} // namespace corvan::expenditure
