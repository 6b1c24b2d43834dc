/*
 * Asks for a stamp duty code and, where the caller wants them, a charge code and an imputation
 * type. The two static functions build the dialog on the stack and hand over to present, which
 * fills the code edits, runs the dialog and writes the answers back only when it ends with result
 * 1. The two look-up queries open at different points, the imputation types in the constructor and
 * the charges in present, and present closes both.
 */
#include "movements/FrmBolloMand.h"
#include "movements/StampDuty.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvan::movements {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// A code edit beside its combo in a group of its own.
QGroupBox* CodeGroup(QWidget* parent, const char* name, controls::TCVEdit*& edit, const char* editName, int width,
                     controls::TCVDBLookupCombo*& combo, const char* comboName)
{
    auto* group = new QGroupBox(parent);
    group->setObjectName(QString::fromLatin1(name));
    auto* row = new QHBoxLayout(group);
    // edit and combo are references to the caller's members, so the new controls are stored there
    // directly; the group is their parent and frees them.
    edit = new controls::TCVEdit(group);
    edit->setObjectName(QString::fromLatin1(editName));
    // Despite its name, width limits the characters typed, not the size on screen: 10 for the
    // charge code, 6 for the imputation type.
    edit->setMaxLength(width);
    combo = new controls::TCVDBLookupCombo(group);
    combo->setObjectName(QString::fromLatin1(comboName));
    row->addWidget(edit);
    row->addWidget(combo, 1);
    return group;
}

} // namespace

// The side must arrive trimmed and in upper case, as ShowForm passes it, because it is compared
// with "E" exactly.
TFormBolloMand::TFormBolloMand(
    const QString& stamp, bool showCharge, bool showImputation, const QString& side, QWidget* parent)
    : forms::TAttributeDialog(QStringLiteral("FormBolloMand"), parent)
{
    auto* outer = new QVBoxLayout(this);
    RGBollo = new controls::TCVRadioGroup(this);
    RGBollo->setObjectName(QStringLiteral("RGBollo"));
    RGBollo->SetColumns(2);
    // The codes run parallel to the captions set in retranslateUi, so both lists must keep the
    // same order.
    RGBollo->Values = StampDutyCodes();
    outer->addWidget(RGBollo);
    GbCodSpesa = CodeGroup(this, "GbCodSpesa", EdtCodSpese, "EdtCodSpese", 10, EdtDesCodSpese, "EdtDesCodSpese");
    GbTpImputaz = CodeGroup(this, "GbTpImputaz", EdtCodTpImputaz, "EdtCodTpImputaz", 6, EdtDesTpImputaz, "EdtDesTpImputaz");
    outer->addWidget(GbCodSpesa);
    outer->addWidget(GbTpImputaz);
    addButtons(outer);

    TDataSource* charges = nullptr;
    CFCODSPESA = lookup("CFCODSPESA", L("SELECT CODSPESE, DESSPESE, CODSES, TMSLOCK FROM CFCODSPESE ORDER BY CODSPESE"), {},
                        &charges, L("CODSPESE"));
    EdtDesCodSpese->SetLookupTable(charges);
    EdtDesCodSpese->SetLookupField(L("CODSPESE"));
    EdtDesCodSpese->SetSelected({L("DESSPESE\t40\tDescrizione")});
    TDataSource* types = nullptr;
    // Any side but "E" selects the second view, the empty one included; with an empty side the
    // query is then left closed.
    const QString view = side == QLatin1String("E") ? L("VWFRMCFTIPIIMPUTAZE") : L("VWFRMCFTIPIIMPUTAZS");
    CFTipiImputaz = lookup("CFTipiImputaz", QStringLiteral("SELECT DESTIPOIMP, IDTIPOIMP, CODTIPOIMP, CODSES, TMSLOCK FROM %1").arg(view),
                           {L("DESTIPOIMP")}, &types, L("CODTIPOIMP"));
    EdtDesTpImputaz->SetLookupTable(types);
    EdtDesTpImputaz->SetLookupField(L("CODTIPOIMP"));
    EdtDesTpImputaz->SetSelected({L("DESTIPOIMP\t40\tDescrizione")});
    linkCode(EdtCodSpese, EdtDesCodSpese);
    linkCode(EdtCodTpImputaz, EdtDesTpImputaz);
    retranslateUi();

    // Comes after retranslateUi, which creates the radio items; before that there would be no item
    // to select.
    RGBollo->SetValue(stamp);
    GbCodSpesa->setVisible(showCharge);
    GbTpImputaz->setVisible(showImputation);
    if (!side.isEmpty())
        CFTipiImputaz->open();
}

void TFormBolloMand::retranslateUi()
{
    forms::TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Gestione Bollo/Spese/Imputazione"));
    RGBollo->setTitle(tr("Bollo"));
    // SetItems replaces the items, so the selection is saved before it and set again afterwards.
    const int index = RGBollo->ItemIndex();
    RGBollo->SetItems(StampDutyCaptions(StampCaption::DialogItem));
    RGBollo->SetItemIndex(index);
    GbCodSpesa->setTitle(tr("Cod. Spesa"));
    GbTpImputaz->setTitle(tr("Tipo Imputaz."));
}

// The arguments carry the starting values in and the answers out; with a result other than 1 they
// stay untouched. imputation may be null, and its edit is then neither filled nor read.
int TFormBolloMand::present(QString& stamp, QString& charge, QString* imputation)
{
    // Opened before the charge code is set, so that its rows are there when the combo looks for
    // the description.
    CFCODSPESA->open();
    EdtCodSpese->SetText(charge);
    if (imputation)
        EdtCodTpImputaz->SetText(*imputation);
    const int result = run();
    if (result == 1) {
        stamp = RGBollo->GetValue();
        // The edit is read even when showCharge has hidden its group.
        charge = EdtCodSpese->GetText().trimmed();
        if (imputation)
            *imputation = EdtCodTpImputaz->GetText().trimmed();
    }
    CFCODSPESA->close();
    CFTipiImputaz->close();
    return result;
}

int TFormBolloMand::ShowForm(bool showCharge, bool showImputation, const QString& side, QString& stamp, QString& charge,
                             QString& imputation)
{
    TFormBolloMand dialog(stamp, showCharge, showImputation, side.trimmed().toUpper());
    return dialog.present(stamp, charge, &imputation);
}

// The empty side keeps the imputation query closed, and the null pointer keeps present away from
// its edit.
int TFormBolloMand::ShowFormBollo(bool showCharge, QString& stamp, QString& charge)
{
    TFormBolloMand dialog(stamp, showCharge, false, QString());
    return dialog.present(stamp, charge, nullptr);
}

} // namespace corvan::movements
