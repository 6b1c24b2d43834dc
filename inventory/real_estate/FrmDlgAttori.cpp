/*
 * Edits and shows a deed's parties, always working on the current row of the deeds window's
 * PIAttori query. The editing dialog checks the typed code against the subjects in CFCredDeb,
 * sends the row to a stored function, refreshes PIAttori and closes with 1. Ways of closing it
 * meet in done(), which gives the party's lock back in modification mode unless a save has ended
 * it. The details dialog finds the same party's subject in CFCredDeb and copies its data into
 * labels and disabled controls. PIAttori must stay on its row while either dialog is at work.
 */
#include "inventory/real_estate/FrmDlgAttori.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/common/RecordTexts.h"
#include "inventory/real_estate/FrmAttiPr.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDlgCredDeb.h"
#include "movements/DMGestGenerale.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace corvan::inventory {

namespace {

// A missing data module or procedure object gives false, just as a failed function does, so
// callers need only one failure path.
bool Call(const char* function, QStringList& args)
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    return dm && dm->Proc() && CallStoredFunction(dm->Proc(), L("PkInventTabBase"), L(function), args);
}

// The two items start blank because their captions depend on the language: retranslateUi sets them
// by index. The caller must assign Values in the same order as those captions, since position is
// the only tie between them.
controls::TCVRadioGroup* Radio(QWidget* parent, const char* name, int columns)
{
    auto* r = Named(new controls::TCVRadioGroup(parent), name);
    r->SetItems({ QString(), QString() });
    r->SetColumns(columns);
    return r;
}

} // namespace

// Keeps a reference to the deeds window, which must therefore outlive the dialog. An insertion
// starts with an active party and no code; a modification overwrites both from the current party
// once the controls exist.
TFormDlgAttori::TFormDlgAttori(TFormAttiPr& deeds, const QString& mode, QWidget* parent)
    : TInventoryDialog(parent ? parent : &deeds), m_deeds(deeds), m_mode(mode)
{
    setObjectName(L("FormDlgAttori"));
    auto* top = new QVBoxLayout(this);
    auto* group = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Dati dell'attore "), tr);
    auto* form = new QFormLayout(group);
    RGAttivoPass = Radio(group, "RGAttivoPass", 2);
    RGAttivoPass->Values = { L("A"), L("P") };
    RGAttivoPass->SetItemIndex(0);
    form->addRow(RGAttivoPass);
    LblAttore = TrCaption(Named(new QPushButton(group), "LblAttore"), QT_TR_NOOP("Attore"), tr);
    LblAttore->setFlat(true);
    LblAttore->setStyleSheet(L("QPushButton:enabled { color: red; text-decoration: underline; }"));
    EdtIdCredDeb = Named(new controls::TCVEdit(group), "EdtIdCredDeb");
    EdtIdCredDeb->setMaxLength(9);
    EdtIdCredDeb->SetMandatory(true);
    TDMInventario* inv = deeds.Inventario();
    CBCredDeb = Combo(group, "CBCredDeb", inv->DSCredDeb, "IDCREDDEB", { L("DENOMINAZIONE\t50\t") });
    auto* row = new QHBoxLayout;
    row->addWidget(EdtIdCredDeb);
    row->addWidget(CBCredDeb, 1);
    form->addRow(LblAttore, row);
    top->addWidget(group);
    top->addLayout(ButtonRow(this, tr, { { &BtnConferma, "BtnConferma", QT_TR_NOOP("Conferma") }, { &BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Annulla") } }));
    StatusBar = Named(new controls::TCVStatusBar(this), "StatusBar");
    StatusBar->AddPanel(L("Stato"), 120)->setText(mode);
    top->addWidget(StatusBar);
    // Paired before the stored code is loaded further down, so that the combo can follow that
    // first code as well as later typing.
    table::MirrorCodeAndCombo(this, EdtIdCredDeb, CBCredDeb, m_syncing);
    connect(LblAttore, &QPushButton::clicked, this, [this] { ApriAttore(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Annulla(); });
    if (mode == TFormAttiPr::ModeModifica) {
        // Whatever is not exactly "P" opens as active: a row with an empty flag shows "A", and
        // confirming it writes "A".
        RGAttivoPass->SetValue(Field(deeds.PIAttori, "FLATTIVOPASS") == QLatin1String("P") ? L("P") : L("A"));
        EdtIdCredDeb->SetText(Field(deeds.PIAttori, "IDCREDDEB"));
    }
    // Comes last because it reaches the radio buttons by index, and they must exist by then.
    retranslateUi();
}

TFormDlgAttori::~TFormDlgAttori() = default;

// nothing to set before the dialog is built
void TFormDlgAttori::retranslateUi()
{
    if (!RGAttivoPass)
        return;
    setWindowTitle(tr("Gestione attori"));
    RetranslateCaptions(this);
    RGAttivoPass->ItemButton(0)->setText(tr("Attivo"));
    RGAttivoPass->ItemButton(1)->setText(tr("Passivo"));
}

// Text that is empty or not a whole number fails the conversion, so "12a" is refused before any
// lookup. The lookup also moves CFCredDeb to the subject found, so its current row is not stable
// across this call.
bool TFormDlgAttori::codiceValido() const
{
    bool number = false;
    const qint64 id = EdtIdCredDeb->GetText().trimmed().toLongLong(&number);
    TCVOraQuery* subjects = m_deeds.Inventario()->CFCredDeb;
    return number && subjects->active() && subjects->locate(L("IDCREDDEB"), id);
}

// The typed code goes into the editor, and only a result of 1 brings id back to the field. The
// subjects are refreshed first: a subject just added must already be in CFCredDeb when the field
// changes, or the lookups on its code would miss it.
void TFormDlgAttori::ApriAttore()
{
    QString id = EdtIdCredDeb->GetText().trimmed();
    if (TFormDlgCredDeb::ShowForm(id) == 1) {
        table::RefreshKeepingPosition(m_deeds.Inventario()->CFCredDeb);
        EdtIdCredDeb->SetText(id);
    }
}

// Validates, saves, refreshes the party list and closes, in that order. False means that the
// dialog is still open, either because the input was refused or because the stored function
// failed.
bool TFormDlgAttori::Conferma()
{
    const QString flag = RGAttivoPass->GetValue();
    if (!codiceValido() || (flag != QLatin1String("A") && flag != QLatin1String("P"))) {
        ShowMsgDlg(windowTitle(), tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    const QString deed = m_deeds.ChiaveAtto(), subject = EdtIdCredDeb->GetText().trimmed();
    const bool insert = m_mode == TFormAttiPr::ModeInserimento;
    // The argument orders differ: the update puts the party's PROGRATTOREATTOPR right after the
    // deed, while the insert has no such number and ends with "?". As the row is identified by
    // that number, an update can replace the subject itself.
    QStringList args = insert ? QStringList { deed, subject, flag, GetSessionCode(), L("?") }
                              : QStringList { deed, Field(m_deeds.PIAttori, "PROGRATTOREATTOPR"), subject, flag, GetSessionCode() };
    // a refused save keeps the dialog open with what was typed
    if (!Call(insert ? "fnPIAttoriAttoPrIns" : "fnPIAttoriAttoPrUpd", args))
        return false;
    m_released = true; // the update ended the lock
    table::RefreshKeepingPosition(m_deeds.PIAttori);
    done(1);
    return true;
}

void TFormDlgAttori::Annulla() { done(2); }

// Normalises the result so that callers see only 1 or 2: Escape reaches this as 0 through
// QDialog::reject and leaves as 2.
void TFormDlgAttori::done(int result)
{
    // however the dialog closes without a save, the party's lock goes
    if (result != 1 && !m_released && m_mode == TFormAttiPr::ModeModifica) {
        // The key is read from PIAttori at closing time, not remembered from the opening, so the
        // query must still be on the locked party.
        QStringList args { m_deeds.ChiaveAtto(), Field(m_deeds.PIAttori, "PROGRATTOREATTOPR"), GetSessionCode() };
        Call("fnPIAttoriAttoPrRls", args);
        // Set whatever the call returned, so the release is tried once even if done() runs again.
        m_released = true;
    }
    QDialog::done(result == 1 ? 1 : 2);
}

// A driver, when set, receives the dialog in place of the modal loop, and the result is read as
// soon as it returns.
int TFormDlgAttori::ShowForm(TFormAttiPr& deeds, const QString& mode)
{
    TFormDlgAttori dialog(deeds, mode);
    if (driver()) {
        driver()(dialog);
        // done() never stores 0, so a result of 0 means that the driver has not closed the dialog.
        // Closing it here with 2 also releases the lock of a modification.
        if (dialog.isVisible() || dialog.result() == 0)
            dialog.done(2);
        return dialog.result();
    }
    return dialog.exec();
}

// Fills everything once, at construction. The lookup moves CFCredDeb to the party's subject, and
// the fields below are read from that row, so nothing may move the query in between.
TFormDlgDettAttore::TFormDlgDettAttore(TFormAttiPr& deeds, QWidget* parent) : TInventoryDialog(parent ? parent : &deeds)
{
    setObjectName(L("FormDlgDettAttore"));
    TDMInventario* inv = deeds.Inventario();
    auto* form = new QFormLayout(this);
    const auto label = [&](const char* text) { return TrCaption(new QLabel(this), text, tr); };
    LblDataNascita = Named(new QLabel(this), "LblDataNascita");
    form->addRow(label(QT_TR_NOOP("Data di Nascita")), LblDataNascita);
    auto* sex = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Sesso "), tr);
    RGSesso = Radio(sex, "RGSesso", 2);
    RGSesso->Values = { L("M"), L("F") };
    (new QVBoxLayout(sex))->addWidget(RGSesso);
    form->addRow(sex);
    auto* nationality = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Nazionalità "), tr);
    RGNazionalita = Radio(nationality, "RGNazionalita", 2);
    RGNazionalita->Values = { L("S"), L("I") };
    (new QVBoxLayout(nationality))->addWidget(RGNazionalita);
    form->addRow(nationality);
    CBStatoEstero = Combo(this, "CBStatoEstero", inv->DSNazioni, "IDRNAZIONE", { L("DESNAZIONE\t40\t") });
    form->addRow(label(QT_TR_NOOP("Stato Estero")), CBStatoEstero);
    LblCapNas = Named(new QLabel(this), "LblCapNas");
    LblCittaNas = Named(new QLabel(this), "LblCittaNas");
    LblProvNas = Named(new QLabel(this), "LblProvNas");
    auto* birth = new QHBoxLayout;
    for (QLabel* l : { LblCapNas, LblCittaNas, LblProvNas })
        birth->addWidget(l);
    form->addRow(label(QT_TR_NOOP("Comune di Nascita")), birth);
    // The controls only display the subject: there is no save here, so input is switched off.
    for (QWidget* w : std::initializer_list<QWidget*> { RGSesso, RGNazionalita, CBStatoEstero })
        w->setEnabled(false);

    TCVOraQuery* subjects = inv->CFCredDeb;
    const QString subject = Field(deeds.PIAttori, "IDCREDDEB");
    // a subject not found leaves the details empty
    if (!subject.isEmpty() && subjects->locate(L("IDCREDDEB"), subject.toLongLong())) {
        LblDataNascita->setText(table::Shown(subjects, "DTANAS"));
        RGSesso->SetValue(Field(subjects, "SESSO"));
        const QString nation = Field(subjects, "IDRNAZIONE");
        CBStatoEstero->SetLookupValue(nation);
        // Nationality is derived from the country: a blank IDRNAZIONE gives "I", the second
        // button, "Italiana"; a filled one gives "S", the first button, "Estera".
        RGNazionalita->SetValue(nation.trimmed().isEmpty() ? L("I") : L("S"));
        ImpostaDatiCitta(
            inv->CPCitta, LblCapNas, LblCittaNas, LblProvNas, Field(subjects, "IDRCITTANAS"), false);
    }
    retranslateUi();
}

// RGSesso doubles as the sign that the controls are built. The captions follow the order of
// Values: M then F, S then I.
void TFormDlgDettAttore::retranslateUi()
{
    if (!RGSesso)
        return;
    setWindowTitle(tr("Dettagli"));
    RetranslateCaptions(this);
    RGSesso->ItemButton(0)->setText(tr("Maschio"));
    RGSesso->ItemButton(1)->setText(tr("Femmina"));
    RGNazionalita->ItemButton(0)->setText(tr("Estera"));
    RGNazionalita->ItemButton(1)->setText(tr("Italiana"));
}

// No lock is held for the details, so after a driver returns there is nothing to close or release.
void TFormDlgDettAttore::ShowForm(TFormAttiPr& deeds)
{
    TFormDlgDettAttore dialog(deeds);
    if (driver()) {
        driver()(dialog);
        return;
    }
    dialog.exec();
}

} // namespace corvan::inventory
