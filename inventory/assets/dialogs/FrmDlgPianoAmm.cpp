/*
 * One form serves two depreciation plans, and a Plan of six strings carries what differs between
 * them. The derived constructors only supply that Plan; the base builds the controls, loads the
 * current row and uses the same strings to choose the query, the package and the row key. Saving
 * and releasing both take the row key from the query at that moment, so its cursor must stay on
 * the same row while the dialog is open.
 */
#include "inventory/assets/dialogs/FrmDlgPianoAmm.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DialogHelpers.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "values/TextHelpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace corvan::inventory::dialogs {

// The Plan arrives as a temporary and is copied into m_plan before the body runs, because rows()
// already needs it there. The copy holds bare pointers, so the strings must outlive the dialog, as
// literals do.
TFormDlgPianoAmmBase::TFormDlgPianoAmmBase(const Plan& plan, const QString& mode, const QString& key, int kind, QWidget* parent)
    : TCardDialog(plan.objectName, mode, key, kind, parent)
    , m_plan(plan)
{
    TrCaption(this, plan.caption, tr, CaptionRole::WindowTitle);
    auto* top = new QVBoxLayout(this);
    GroupBox = TrCaption(new QGroupBox(this), plan.groupCaption, tr);
    auto* form = new QFormLayout(GroupBox);
    EdtAnno = Named(new controls::TCVEdit(GroupBox), "EdtAnno");
    EdtAnno->SetEditMask(QStringLiteral("9999;1;_"));
    EdtAnno->setMaxLength(4);
    EdtAnno->SetMandatory(true);
    form->addRow(TrCaption(new QLabel(GroupBox), QT_TR_NOOP("Anno ammortamento"), tr), EdtAnno);
    EdtPercCA = Named(new controls::TCVCurrencyEdit(GroupBox), "EdtPercCA");
    EdtPercCA->SetPercentage(true);
    EdtPercCA->SetMaxValue(100);
    form->addRow(TrCaption(new QLabel(GroupBox), QT_TR_NOOP("Coeff.Ammortamento"), tr), EdtPercCA);
    EdtImpAmm = Named(new controls::TCVCurrencyEdit(GroupBox), "EdtImpAmm");
    form->addRow(TrCaption(new QLabel(GroupBox), QT_TR_NOOP("Importo Ammortamento"), tr), EdtImpAmm);
    CBFlag = TrCaption(Named(new QCheckBox(GroupBox), "CBFlag"), QT_TR_NOOP("Contabilizzato"), tr);
    form->addRow(QString(), CBFlag);
    top->addWidget(GroupBox);
    finishLayout(top);

    // Null when there is no inventory module; the card then opens blank even in editing.
    TDataSet* row = rows();
    if (Editing() && row) {
        // Anything but "S", a blank included, counts as not booked. The flag is taken once from
        // the row: unticking CBFlag in the open dialog does not unlock the other fields.
        const bool booked = Field(row, "FLCONTABIL") == QLatin1String("S");
        CBFlag->setChecked(booked);
        EdtAnno->SetText(Field(row, "ANNOAMMORT"));
        // An empty column is shown as blank, not as a formatted zero; the amount below is treated
        // the same way.
        EdtPercCA->SetText(Field(row, "PERCAMMCOEFF").isEmpty() ? QString() : Shown(row, "PERCAMMCOEFF"));
        EdtImpAmm->SetText(Field(row, "IMPAMMORT").isEmpty() ? QString() : Shown(row, "IMPAMMORT"));
        // a booked instalment keeps its year, coefficient and amount
        EdtAnno->setEnabled(!booked);
        EdtPercCA->SetEnabled(!booked);
        EdtImpAmm->SetEnabled(!booked);
    }
}

// Chooses by the text of the entity, not by the pointer, and whatever is not "PIPianiAmmort" falls
// to the contributions' query. The entity and the query are spelled differently (PIPianiAmmort,
// PIPianoAmmort), so a rename of one must not be carried over blindly to the other. The casts give
// both branches one type.
TDataSet* TFormDlgPianoAmmBase::rows() const
{
    if (!inv())
        return nullptr;
    return QLatin1String(m_plan.entity) == QLatin1String("PIPianiAmmort") ? static_cast<TDataSet*>(inv()->PIPianoAmmort)
                                                                          : static_cast<TDataSet*>(inv()->PIPianiAmmContr);
}

// Read afresh from the cursor's row at every call, not remembered from when the dialog opened.
QString TFormDlgPianoAmmBase::rowKey() const { return Field(rows(), m_plan.rowKey); }

bool TFormDlgPianoAmmBase::save()
{
    // The list is positional: owner arguments, year, coefficient, amount, flag, session code. The
    // disabled fields of a booked instalment are read like the rest, so they go back as shown
    // together with the new flag.
    const QStringList values = OwnerArguments(Kind(), AssetKey()) +
        QStringList { EdtAnno->GetText().trimmed(), EdtPercCA->GetText().trimmed(), EdtImpAmm->GetText(),
            CBFlag->isChecked() ? QStringLiteral("S") : QStringLiteral("N"), GetSessionCode() };
    return insertOrUpdate(m_plan.package, m_plan.entity, values, rowKey());
}

// Names the row by the same package, entity and key as save(), so the two must change together.
bool TFormDlgPianoAmmBase::release() { return releaseRow(m_plan.package, m_plan.entity, rowKey()); }

// the captions are the frame's, which shows them
TFormDlgPianoAmm::TFormDlgPianoAmm(const QString& mode, const QString& key, int kind, QWidget* parent)
    : TFormDlgPianoAmmBase({ "FormDlgPianoAmm", QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TFormDlgPianoAmmBase", "Piano di Ammortamento Bene"), QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TFormDlgPianoAmmBase", " Dati del Piano di Ammortamento Bene"),
                               "PkInventarioBis", "PIPianiAmmort", "IDPIANOAMMORT" },
          mode, key, kind, parent)
{
}

int TFormDlgPianoAmm::ShowForm(const QString& mode, const QString& key, int kind) { return Open<TFormDlgPianoAmm>(mode, key, kind); }

// The captions are marked under the base class because its tr looks them up; under this class's
// own name they would stay untranslated. All six members of Plan have the same type, so two
// strings in the wrong order would still compile.
TFormDlgPianoAmmContr::TFormDlgPianoAmmContr(const QString& mode, const QString& key, int kind, QWidget* parent)
    : TFormDlgPianoAmmBase({ "FormDlgPianoAmmContr", QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TFormDlgPianoAmmBase", "Piano di Ammortamento Contributi "),
                               QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TFormDlgPianoAmmBase", " Dati del Piano di Ammortamento Contributi"), "PkInventario", "PIPianiAmmContr", "IDPIANOAMMCONTR" },
          mode, key, kind, parent)
{
}

int TFormDlgPianoAmmContr::ShowForm(const QString& mode, const QString& key, int kind) { return Open<TFormDlgPianoAmmContr>(mode, key, kind); }

} // namespace corvan::inventory::dialogs
