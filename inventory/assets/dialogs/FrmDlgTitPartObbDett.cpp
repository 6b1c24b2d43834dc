/*
 * Holds two cards for intangible assets, one for a detail with quantity, unit value and dates, one
 * for an instalment of a debt or credit, over a base that turns their values into stored function
 * calls. When editing, a constructor loads the query's current row and keeps its number in m_row,
 * which update and release later use with the main key. check() refuses incomplete data, and
 * save() passes ordered values to writeDetail, which refreshes the query after a successful write.
 * The last function registers both cards with TFormGestBeniImmat, which picks one by kind.
 */
#include "inventory/assets/dialogs/FrmDlgTitPartObbDett.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDmImmateriali.h"
#include "inventory/assets/FrmGestBeniImmat.h"
#include "values/TextHelpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace corvan::inventory::dialogs {

namespace {

const char* const kPackage = "pkInventImmat";

// Null without the data module; the constructors test for it before they read a row.
TCVOraQuery* Details() { return TDMImmateriali::instance() ? TDMImmateriali::instance()->PiTitPartObbDett : nullptr; }
TCVOraQuery* Instalments() { return TDMImmateriali::instance() ? TDMImmateriali::instance()->PiDebCredRate : nullptr; }

// An amount shown as the row holds it, "0,00" for a new row.
void ShowAmount(controls::TCVCurrencyEdit* edit, TDataSet* row, const char* column)
{
    // The test is on the raw field, before formatting, so a stored row without this amount also
    // shows 0,00 and the edit is not left blank.
    edit->SetText(Field(row, column).isEmpty() ? L("0,00") : Shown(row, column));
}

// The starting 0,00 is a value that check() can judge: an untouched unit value or capital share is
// refused, an untouched interest share is accepted.
controls::TCVCurrencyEdit* AmountEdit(QWidget* parent, const char* name)
{
    auto* e = Named(new controls::TCVCurrencyEdit(parent), name);
    e->SetText(L("0,00"));
    return e;
}

// "Ins" with the main key first and an output slot, or "Upd" with the main key and the row's number.
QStringList WriteArguments(bool editing, const QString& key, const QString& row, const QStringList& values)
{
    // With key 7 and values a, b, a new row gives 7, a, b, session, "?", and a change to row 3
    // gives 7, 3, a, b, session. The row's number must stay second and the output slot last, since
    // the arguments are matched by position.
    QStringList args { key };
    if (editing)
        args << row;
    args << values << GetSessionCode();
    if (!editing)
        args << L("?");
    return args;
}

} // namespace

// m_row is still empty here. The derived constructor fills it, and only when it edits an existing
// row, so a new detail keeps it empty.
TIntangibleDetailDialog::TIntangibleDetailDialog(const char* objectName, const char* entity, const QString& mode, const QString& key, QWidget* parent)
    : TCardDialog(objectName, mode, key, 0, parent), m_detailEntity(entity)
{
    setReleasing(Releasing::BeforeAnnulla);
}

bool TIntangibleDetailDialog::writeDetail(const QStringList& values, TDataSet* rows)
{
    QStringList args = WriteArguments(Editing(), AssetKey(), m_row, values);
    // For "PITitPartObbDett" this gives fnPITitPartObbDettUpd when editing and
    // fnPITitPartObbDettIns otherwise, so the entity must match the stored function's name
    // exactly. The name is kept in a variable because constData() points into it during the call.
    const QByteArray fn = QByteArray("fn") + m_detailEntity + (Editing() ? "Upd" : "Ins");
    if (!call(kPackage, fn.constData(), args))
        return false;
    // Reached only after a successful call; on failure the list is not read again.
    table::RefreshKeepingPosition(rows);
    return true;
}

bool TIntangibleDetailDialog::release()
{
    QStringList args { AssetKey(), m_row, GetSessionCode() };
    // The row test comes first, so without a row number nothing is called and the result is false.
    // The temporary name lives until the end of the whole expression, which covers the call.
    return !m_row.isEmpty() && call(kPackage, (QByteArray("fn") + m_detailEntity + "Rls").constData(), args);
}

TFormDlgTitPartObbDett::TFormDlgTitPartObbDett(const QString& mode, const QString& key, QWidget* parent)
    : TIntangibleDetailDialog("FormDlgTitPartObbDett", "PITitPartObbDett", mode, key, parent)
{
    TrCaption(this, QT_TR_NOOP("Dettaglio Titoli\\Partecipazioni\\Obiettivi"), tr, CaptionRole::WindowTitle);
    auto* top = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* form = new QFormLayout(group);
    EdtQuantita = Named(new QSpinBox(group), "EdtQuantita");
    // A spin box stops at 99 by default, so a stored quantity of 250 would be shown, and then
    // saved, as 99. The full range keeps what the row holds and leaves zero and negative numbers
    // to check().
    EdtQuantita->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Quantità"), tr), EdtQuantita);
    EdtImpNomUnit = AmountEdit(group, "EdtImpNomUnit");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Importo Nom. Unitario"), tr), EdtImpNomUnit);
    EdtDtaInizio = Named(new controls::TCVDBDateTime(group), "EdtDtaInizio");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Data Inizio"), tr), EdtDtaInizio);
    EdtDtaFine = Named(new controls::TCVDBDateTime(group), "EdtDtaFine");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Data Fine"), tr), EdtDtaFine);
    MNote = Named(new controls::TCVMemo(group), "MNote");
    MNote->SetMultiLanguage(true);
    MNote->setMaximumHeight(70);
    TrCaption(MNote, QT_TR_NOOP("Note relative alla manutenzione"), tr, CaptionRole::ToolTip);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Note"), tr), MNote);
    top->addWidget(group);
    finishLayout(top);
    for (controls::TCVCurrencyEdit* e : { EdtImpNomUnit })
        e->SetMandatory(true);
    for (controls::TCVDBDateTime* d : { EdtDtaInizio, EdtDtaFine })
        FollowDateColour(d);

    TDataSet* row = Details();
    if (Editing() && row) {
        // Update and release find the detail by this number; without it release() would give up
        // and an update would carry an empty row number.
        m_row = Field(row, "PROGRDETT");
        // A blank or unreadable quantity becomes 0, which check() then refuses until the user
        // corrects it.
        EdtQuantita->setValue(Field(row, "QUANTITA").toInt());
        ShowAmount(EdtImpNomUnit, row, "IMPNOMUNIT");
        EdtDtaInizio->SetText(Shown(row, "DTAINI"));
        EdtDtaFine->SetText(Shown(row, "DTAFIN"));
        MNote->SetMLText(Field(row, "NOTE"));
    }
}

int TFormDlgTitPartObbDett::ShowForm(const QString& mode, const QString& key) { return Open<TFormDlgTitPartObbDett>(mode, key); }

// Both dates are required, and quantity and unit value must be above zero: 10 pieces at 0,00 are
// refused, 1 at 0,01 passes. One message covers all the cases.
bool TFormDlgTitPartObbDett::check()
{
    // an end before the start is the server's to judge
    if (EdtDtaInizio->IsEmpty() || EdtDtaFine->IsEmpty() || EdtQuantita->value() <= 0 || EdtImpNomUnit->GetValue4() <= 0) {
        say(tr("Dati obbligatori non inseriti o errati."), IconWarning);
        return false;
    }
    return true;
}

bool TFormDlgTitPartObbDett::save()
{
    // These values follow the key and row number that writeDetail puts in front, and their order
    // is the one the stored functions receive. The dates go through BlankEmptyDate, not straight
    // from the edit's text.
    return writeDetail({ QString::number(EdtQuantita->value()), EdtImpNomUnit->GetText(), BlankEmptyDate(EdtDtaInizio->GetText()),
                           BlankEmptyDate(EdtDtaFine->GetText()), MNote->GetMLText().trimmed() },
                       Details());
}

TFormDlgDebCredRate::TFormDlgDebCredRate(const QString& mode, const QString& key, QWidget* parent)
    : TIntangibleDetailDialog("FormDlgDebCredRate", "PIDebCredRate", mode, key, parent)
{
    TrCaption(this, QT_TR_NOOP("Rate Debiti\\Crediti"), tr, CaptionRole::WindowTitle);
    auto* top = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* form = new QFormLayout(group);
    EdtDtaScadRata = Named(new controls::TCVDBDateTime(group), "EdtDtaScadRata");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Data Scadenza Rata"), tr), EdtDtaScadRata);
    EdtImpQuotaCap = AmountEdit(group, "EdtImpQuotaCap");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Imp. quota capitale"), tr), EdtImpQuotaCap);
    EdtImpQuotaInt = AmountEdit(group, "EdtImpQuotaInt");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Imp. quota interessi"), tr), EdtImpQuotaInt);
    ChkFlRiscPag = TrCaption(Named(new QCheckBox(group), "ChkFlRiscPag"), QT_TR_NOOP("Riscosso/Pagato"), tr);
    form->addRow(ChkFlRiscPag);
    top->addWidget(group);
    finishLayout(top);
    for (controls::TCVCurrencyEdit* e : { EdtImpQuotaCap, EdtImpQuotaInt })
        e->SetMandatory(true);
    FollowDateColour(EdtDtaScadRata);

    TDataSet* row = Instalments();
    if (Editing() && row) {
        // For instalments the row's number is NUMRATA, where the other card uses PROGRDETT; the
        // base treats them alike.
        m_row = Field(row, "NUMRATA");
        EdtDtaScadRata->SetText(Shown(row, "DTASCADRATA"));
        ShowAmount(EdtImpQuotaCap, row, "IMPQUOTACAPIT");
        ShowAmount(EdtImpQuotaInt, row, "IMPQUOTAINTER");
        // Only "S" ticks the box; a blank or any other value shows the instalment as not settled.
        ChkFlRiscPag->setChecked(Field(row, "FLRISCPAG") == QLatin1String("S"));
    }
}

int TFormDlgDebCredRate::ShowForm(const QString& mode, const QString& key) { return Open<TFormDlgDebCredRate>(mode, key); }

// Capital 500,00 with interest 0,00 passes, while capital 0,00 with interest 20,00 is refused, so
// an instalment of interest alone cannot be entered.
bool TFormDlgDebCredRate::check()
{
    // an instalment of capital alone has no interest: 0,00 is accepted, a negative share is not
    if (EdtDtaScadRata->IsEmpty() || EdtImpQuotaCap->GetValue4() <= 0 || EdtImpQuotaInt->GetValue4() < 0) {
        say(tr("Dati obbligatori non inseriti o errati."), IconWarning);
        return false;
    }
    return true;
}

// The order here is flag, date, interest, capital, unlike the form, where capital stands above
// interest. Both amounts travel as text, so swapping them would compile and store each in the
// other's place.
bool TFormDlgDebCredRate::save()
{
    // the interest share comes before the capital share
    return writeDetail({ ChkFlRiscPag->isChecked() ? L("S") : L("N"), BlankEmptyDate(EdtDtaScadRata->GetText()), EdtImpQuotaInt->GetText(),
                           EdtImpQuotaCap->GetText() },
                       Instalments());
}

void RegisterIntangibleDialogs()
{
    // Kind 0 opens the quantity and value card, and any other number opens the instalment card.
    // The lambda captures nothing, so it stays valid after this function returns, and it passes
    // back the result of ShowForm. It has to be registered before TFormGestBeniImmat needs a
    // detail card.
    TFormGestBeniImmat::SetDetailDialog([](int kind, const QString& mode, const QString& key) {
        return kind == 0 ? TFormDlgTitPartObbDett::ShowForm(mode, key) : TFormDlgDebCredRate::ShowForm(mode, key);
    });
}

} // namespace corvan::inventory::dialogs
