/*
 * Adds or changes one technical characteristic of a road, showing a single editor out of four
 * according to the characteristic's measure type. A change of the code runs followType, which
 * looks the code up in PICarattTecn and stores its type in m_type; Valore then reads the editor of
 * that type and save hands the text to the stored function. The constructor opens PICarattTecn if
 * needed and the destructor closes it, so the lookup works throughout the dialog's life.
 */
#include "inventory/real_estate/FrmDlgCarTecVie.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/real_estate/FrmDMBeniImmob.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DialogHelpers.h"
#include "inventory/assets/dialogs/CardPickers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvan::inventory::dialogs {

TFormDlgCarTecVie::TFormDlgCarTecVie(const QString& mode, const QString& road, QWidget* parent)
    : TCardDialog("FormDlgCarTecVie", mode, road, KindRoad, parent)
{
    TDMBeniImmob* bi = TDMBeniImmob::instance();
    // followType treats a closed query as an unknown code, so without this no editor would ever
    // appear.
    OpenIfClosed(bi->PICarattTecn);
    const CardForm card = openForm(QT_TR_NOOP("Caratteristiche Tecniche"), QT_TR_NOOP(" Dati della caratteristica"), tr);
    const auto& [top, group, form] = card;
    codeRow(card, QT_TR_NOOP("Tipo"), tr, EdtCarattTecn, CBCarattTecn, "EdtCarattTecn", "CBCarattTecn", bi->DSCarattTecn, "IDCARATTTECN", { L("DESCARATTTECN\t40\tDescrizione") });
    auto* value = new QHBoxLayout;
    EdtIntero = Named(new controls::TCVCurrencyEdit(group), "EdtIntero");
    EdtIntero->SetDecimals(0);
    EdtDecimale = Named(new controls::TCVCurrencyEdit(group), "EdtDecimale");
    RGSiNo = Named(new controls::TCVRadioGroup(group), "RGSiNo");
    RGSiNo->Values = { L("S"), L("N") };
    // Two blank items reserve the buttons; retranslateUi supplies their texts.
    RGSiNo->SetItems(QStringList(2));
    RGSiNo->SetColumns(2);
    MTesto = Named(new controls::TCVMemo(group), "MTesto");
    MTesto->SetMultiLanguage(true);
    MTesto->setMaximumHeight(40);
    LbUnita = Named(new QLabel(group), "LbUnita");
    for (QWidget* w : std::initializer_list<QWidget*> { EdtIntero, EdtDecimale, RGSiNo, MTesto, LbUnita })
        value->addWidget(w);
    LbValore = TrCaption(Named(new QLabel(group), "LbValore"), QT_TR_NOOP("Valore"), tr);
    form->addRow(LbValore, value);
    top->addWidget(group);
    finishLayout(top);
    retranslateUi();
    // Must be connected before the stored code is set below: that change runs followType, and the
    // choice of the editor to fill depends on the m_type it leaves.
    connect(EdtCarattTecn, &QLineEdit::textChanged, this, [this] { followType(); });

    if (Editing()) {
        TDataSet* row = bi->PIReteCaratTec;
        EdtCarattTecn->SetText(Field(row, "IDCARATTTECN"));
        // the characteristic is the row's key: a change of it is a new row
        EdtCarattTecn->setEnabled(false);
        CBCarattTecn->setEnabled(false);
        // a number or a flag is kept in the first language only
        const QString stored = Field(row, "QTAMISURA");
        // Takes the part before the first U+2021, the separator between languages. "S‡N" gives
        // "S", and a value without the separator, such as "12", comes back whole.
        const QString first = stored.section(QChar(0x2021), 0, 0);
        if (m_type == QLatin1String("I"))
            EdtIntero->SetText(first);
        else if (m_type == QLatin1String("D"))
            EdtDecimale->SetText(first);
        else if (m_type == QLatin1String("F"))
            RGSiNo->SetValue(first);
        else if (!m_type.isEmpty())
            MTesto->SetMLText(stored);
    }
    // Needed for a new row, where no code has been set and the editors would otherwise all be
    // visible. For an existing row it repeats the lookup without touching the values just loaded.
    followType();
}

// The module may already be gone when the dialog is destroyed, hence the test before closing its
// query.
TFormDlgCarTecVie::~TFormDlgCarTecVie()
{
    if (TDMBeniImmob* bi = TDMBeniImmob::instance())
        bi->PICarattTecn->close();
}

int TFormDlgCarTecVie::ShowForm(const QString& mode, const QString& road) { return Open<TFormDlgCarTecVie>(mode, road); }

void TFormDlgCarTecVie::retranslateUi()
{
    TCardDialog::retranslateUi();
    if (!RGSiNo)
        return;
    // Replacing the items can drop the selection, so the index is saved and put back; a language
    // change must not alter the answer already given.
    const int index = RGSiNo->ItemIndex();
    RGSiNo->SetItems({ tr("Sì"), tr("No") });
    RGSiNo->SetItemIndex(index);
}

// The type is trimmed and upper-cased, so "i " counts as "I". I, D and F have their own editors
// and any other non-empty type gets the text memo; an empty or unknown code gives an empty type,
// which hides the editors and the label. Hidden editors keep their contents.
void TFormDlgCarTecVie::followType()
{
    TCVOraQuery* types = TDMBeniImmob::instance()->PICarattTecn;
    const QString id = EdtCarattTecn->GetText().trimmed();
    const bool found = !id.isEmpty() && types->active() && types->locate(L("IDCARATTTECN"), id.toLongLong());
    m_type = found ? Field(types, "TIPOMISURA").trimmed().toUpper() : QString();
    LbUnita->setText(found ? Field(types, "DESUNITAMISURA") : QString());
    EdtIntero->setVisible(m_type == QLatin1String("I"));
    EdtDecimale->setVisible(m_type == QLatin1String("D"));
    RGSiNo->setVisible(m_type == QLatin1String("F"));
    MTesto->setVisible(!m_type.isEmpty() && m_type != QLatin1String("I") && m_type != QLatin1String("D") && m_type != QLatin1String("F"));
    LbValore->setVisible(!m_type.isEmpty());
}

// Reads only the editor that m_type selects, so text left in a hidden one is never saved. The
// tests on the type must stay in step with those in followType.
QString TFormDlgCarTecVie::Valore() const
{
    if (m_type == QLatin1String("I"))
        return EdtIntero->GetText().trimmed();
    if (m_type == QLatin1String("D"))
        return EdtDecimale->GetText().trimmed();
    if (m_type == QLatin1String("F"))
        return RGSiNo->GetValue();
    return m_type.isEmpty() ? QString() : MTesto->GetMLText().trimmed();
}

// Only the characteristic is required; an empty value passes and is sent as an empty string.
bool TFormDlgCarTecVie::check()
{
    if (EdtCarattTecn->GetText().trimmed().isEmpty()) {
        say(tr("Dati obbligatori non inseriti o errati"), IconWarning);
        return false;
    }
    return true;
}

bool TFormDlgCarTecVie::save()
{
    // the road and the characteristic are the row's key in both functions
    QStringList args { AssetKey(), EdtCarattTecn->GetText().trimmed(), Valore(), GetSessionCode() };
    // The insert takes five arguments, the update the first four.
    if (!Editing())
        args << L("?");
    return call("PkInventarioBis", Editing() ? "fnPIVieCarattTecnUpd" : "fnPIVieCarattTecnIns", args);
}

// The characteristic comes from the current row of PIReteCaratTec rather than from the field. With
// no row there is no key, and the result is false without a call.
bool TFormDlgCarTecVie::release()
{
    const QString id = Field(TDMBeniImmob::instance()->PIReteCaratTec, "IDCARATTTECN");
    QStringList args { AssetKey(), id, GetSessionCode() };
    return !id.isEmpty() && call("PkInventarioBis", "fnPIVieCarattTecnRls", args);
}

} // namespace corvan::inventory::dialogs
