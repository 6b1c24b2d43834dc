/*
 * Lets the clerk pick a VAT section by typing its code or choosing it from a list, and hands back
 * its key. The edit and the combo mirror each other over the shared CISezionaliIVA data set:
 * codeTyped goes from code to key, sectionChosen from key to code, and m_syncing stops one from
 * setting off the other. ShowForm preselects the present section, runs the dialog and changes the
 * caller's key only on result 1, which BtnConfermaClick gives after its checks.
 */
#include "invoices/FrmDlgCambioSez.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DialogHelpers.h"
#include "invoices/DMIva.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementFormTools.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {

using table::Field;
using table::Named;
QString L(const char* s) { return QString::fromUtf8(s); }

// Looked up at each use instead of being kept, and null when there is no TDMIva instance.
TDataSet* Sections()
{
    TDMIva* iva = TDMIva::instance();
    return iva ? iva->CISezionaliIVA : nullptr;
}

} // namespace

TFormDlgCambioSez::TFormDlgCambioSez(QWidget* parent) : TAttributeDialog(L("FormDlgCambioSez"), parent)
{
    m_sections = new TDataSource(Sections(), this);
    auto* outer = new QVBoxLayout(this);
    GrpSezionale = Named(new QGroupBox(this), "GrpSezionale");
    auto* row = new QHBoxLayout(GrpSezionale);
    m_lblSez = new QLabel(GrpSezionale);
    EdtCodSez = Named(new controls::TCVEdit(GrpSezionale), "EdtCodSez");
    EdtCodSez->setMaxLength(9);
    EdtCodSez->setMaximumWidth(90);
    DBLkSez = table::Combo(GrpSezionale, "DBLkSez", m_sections, "IDSEZIVA",
        { L("DESSEZ\t30\tSezionale"), L("CODAERARIA\t9\tCod."), L("DESREG\t30\tRegistro") });
    DBLkSez->SetMultiLanguage(true);
    DBLkSez->setMinimumWidth(320);
    row->addWidget(m_lblSez);
    row->addWidget(EdtCodSez);
    row->addWidget(DBLkSez, 1);
    outer->addWidget(GrpSezionale);
    addButtons(outer);
    // Drops the connections from the confirm button to this dialog, so that a click runs only
    // BtnConfermaClick. With another handler left in place, the dialog could close before the
    // section is checked.
    disconnect(BtnConferma, nullptr, this, nullptr);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });

    // Connected after the controls are built, since both handlers read the edit and the combo.
    connect(EdtCodSez, &QLineEdit::textChanged, this, [this] { codeTyped(); });
    connect(DBLkSez, &controls::TCVDBLookupCombo::OnChange, this, [this] { sectionChosen(); });

    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormDlgCambioSez::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Modifica sezionale fattura"));
    m_lblSez->setText(tr("Sezionale"));
}

QString TFormDlgCambioSez::IdSezIva() const { return DBLkSez->LookupValue(); }

void TFormDlgCambioSez::SetIdSezIva(const QString& id)
{
    // The list must be open before the key is selected, as both the combo and the search for the
    // code read its rows.
    table::OpenIfClosed(Sections());
    movements::form::SelectComboKey(DBLkSez, id.trimmed());
    // Called directly so that the code is filled in even if selecting the key raises no OnChange.
    // If it did raise one, the second pass writes the same code again.
    sectionChosen();
}

// A typed code selects the section of that code, or none.
void TFormDlgCambioSez::codeTyped()
{
    if (m_syncing)
        return;
    // Setting the combo may raise OnChange, whose handler would rewrite the code under the clerk's
    // cursor. While a code is half typed and matches nothing, the combo is emptied and the typed
    // text stays.
    m_syncing = true;
    TDataSet* rows = Sections();
    const QString code = EdtCodSez->GetText().trimmed();
    const bool found = !code.isEmpty() && locateText(rows, L("CODAERARIA"), code);
    DBLkSez->SetLookupValue(found ? Field(rows, "IDSEZIVA") : QString());
    m_syncing = false;
}

// A chosen section writes its code, which does not choose again.
void TFormDlgCambioSez::sectionChosen()
{
    if (m_syncing)
        return;
    m_syncing = true;
    TDataSet* rows = Sections();
    const QString id = DBLkSez->LookupValue();
    // The search moves the shared data set to the chosen section, and the code is read from that
    // row. With no key, or one that is not in the list, the code is blanked.
    EdtCodSez->SetText(!id.isEmpty() && locateText(rows, L("IDSEZIVA"), id) ? Field(rows, "CODAERARIA") : QString());
    m_syncing = false;
}

void TFormDlgCambioSez::BtnConfermaClick()
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    // Trimmed so that a padded option still matches "1" or "2" below.
    const QString numbering = movements::form::ReadOptions(dm ? dm->Session() : nullptr).value(L("MODPROTFAT")).trimmed();
    // a code that names no section is no section either
    if (EdtCodSez->GetText().trimmed().isEmpty() || IdSezIva().isEmpty()) {
        // The dialog stays open for another try. Testing the key as well as the text matters: a
        // typed code missing from the list leaves text in the edit but has emptied the combo.
        ShowMsgDlg(tr("Cambio sezionale"), tr("Attenzione! Il sezionale non puo essere nullo"), IconWarning, BtnOk);
        return;
    }
    // Any other value of the option confirms without a question. Only an explicit yes goes on, and
    // any other answer returns to the dialog with the choice kept.
    if (numbering == QLatin1String("1") || numbering == QLatin1String("2")) {
        if (ShowMsgDlg(tr("Cambio sezionale"),
                       tr("Attenzione! Verranno rigenerate le numerazioni su entrambi i sezionali interessati. Procedere comunque?"),
                       IconWarning, BtnSi | BtnNo) != ResultYes)
            return;
    }
    done(1);
}

int TFormDlgCambioSez::ShowForm(QString& idSezIva)
{
    TFormDlgCambioSez dialog;
    dialog.SetIdSezIva(idSezIva);
    const int result = dialog.run();
    if (result == 1)
        idSezIva = dialog.IdSezIva();
    return result;
}

} // namespace corvan::invoices
