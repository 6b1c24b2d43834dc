/*
 * Edits a maintenance of an asset together with its detail rows, using two separate modes: one for
 * the whole dialog and one, m_detailMode, for the details panel. Details belong to a saved
 * maintenance, so an insert saves the header, locks it, turns the dialog to "MODIFICA" and leaves
 * it open. In the panel, "RICERCA" shows the row the grid stands on, while inserting or changing a
 * detail disables the grid and the dialog's own buttons until it is confirmed, cancelled or
 * deleted. Every successful write sets m_saved, which decides the result given to the caller.
 */
#include "inventory/assets/dialogs/FrmDlgManOrd.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "inventory/assets/DialogParts.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMPatrimonio.h"
#include "values/TextHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace corvan::inventory::dialogs {

namespace {
// Besides being compared with the mode passed by callers, these texts are shown as they are, in
// the window title and the detail status bar.
const QString kRicerca = QStringLiteral("RICERCA");
const QString kInserimento = QStringLiteral("INSERIMENTO");
const QString kModifica = QStringLiteral("MODIFICA");
} // namespace

TFormDlgManOrd::TFormDlgManOrd(const QString& mode, const QString& key, const QString& invoice, int kind, QWidget* parent)
    : TCardDialog("FormDlgManOrd", mode, key, kind, parent), m_invoice(invoice.trimmed())
{
    setReleasing(Releasing::EveryClose);
    TDMInventario* dm = inv();
    auto* top = new QVBoxLayout(this);
    auto* head = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Dati della manutenzione"), tr);
    auto* form = new QFormLayout(head);
    const CodePair type = MaintenanceTypeRow(head, form, QT_TR_NOOP("Tipo Manut."), tr, m_syncing);
    EdtTipoManut = type.edit;
    CBTipoManut = type.combo;
    auto* period = new QHBoxLayout;
    RGUnita = Named(new controls::TCVRadioGroup(head), "RGUnita");
    RGUnita->SetColumns(3);
    // The values run parallel to the captions set in retranslateUi(): the second choice shows
    // "Mesi" and stores "M". Both lists must change together.
    RGUnita->Values = { L("G"), L("M"), L("A") };
    EdtMisura = Named(new controls::TCVEdit(head), "EdtMisura");
    EdtMisura->SetMandatory(true);
    EdtMisura->setMaximumWidth(80);
    period->addWidget(RGUnita, 1);
    period->addWidget(TrCaption(new QLabel(head), QT_TR_NOOP("Misura"), tr));
    period->addWidget(EdtMisura);
    form->addRow(period);
    MNote = Named(new controls::TCVMemo(head), "MNote");
    MNote->SetMultiLanguage(true);
    MNote->setMaximumHeight(45);
    form->addRow(TrCaption(new QLabel(head), QT_TR_NOOP("Note"), tr), MNote);
    BtnDettagli = Named(TrCaption(new QPushButton(head), QT_TR_NOOP("Gestione dettagli"), tr), "BtnDettagli");
    BtnDettagli->setCheckable(true);
    form->addRow(BtnDettagli);
    top->addWidget(head);

    // the details of the maintenance
    auto* panel = Named(TrCaption(new QGroupBox(this), QT_TR_NOOP("Dettagli della Manutenzione"), tr), "PnlDett");
    PnlDett = panel;
    auto* details = new QVBoxLayout(panel);
    DBGridDett = Named(new controls::TCVwwDBGrid(panel), "DBGridDett");
    DBGridDett->SetDataSource(dm->DSDettManutOrd);
    DBGridDett->SetColumns({ L("IDFUNZIONARIO"), L("IDCREDDEB"), L("DENOMINAZIONE"), L("DTAINIZIOLAV"), L("DTAFINELAV"), L("IMPCOSTO") });
    DBGridDett->SetColumnTitles({ { "IDFUNZIONARIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod.Funz.") },
        { "IDCREDDEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Esecutore Cod.") },
        { "DENOMINAZIONE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione") },
        { "DTAINIZIOLAV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Lavoro Data Inizio") },
        { "DTAFINELAV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Fine") }, { "IMPCOSTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Costo") } });
    DBGridDett->setMinimumHeight(90);
    details->addWidget(DBGridDett);
    details->addLayout(ButtonRow(panel, tr,
        { { &BtnInsDett, "BtnInsDett", QT_TR_NOOP("Inserimento") }, { &BtnModDett, "BtnModDett", QT_TR_NOOP("Modifica") },
            { &BtnCanDett, "BtnCanDett", QT_TR_NOOP("Cancella") }, { &BtnAnnDett, "BtnAnnDett", QT_TR_NOOP("Annulla") },
            { &BtnConfDett, "BtnConfDett", QT_TR_NOOP("Conferma") } },
        RowAlign::Left));
    auto* data = TrCaption(new QGroupBox(panel), QT_TR_NOOP(" Dati del dettaglio"), tr);
    auto* fields = new QFormLayout(data);
    const CodePair executor = CodeAndCombo(data, "EdtEsec", "CBEsec", dm->DSCredDeb, "IDCREDDEB", { L("DENOMINAZIONE\t40\tDenominazione") }, m_syncing);
    EdtEsec = executor.edit;
    CBEsec = executor.combo;
    EdtEsec->SetMandatory(true);
    fields->addRow(TrCaption(new QLabel(data), QT_TR_NOOP("Esecutore"), tr), executor.row);
    const CodePair official = CodeAndCombo(data, "EdtFunz", "CBFunz", dm->DSFunzionari, "IDFUNZIONARIO", { L("DENOMINAZIONE\t40\tDenominazione") }, m_syncing);
    EdtFunz = official.edit;
    CBFunz = official.combo;
    fields->addRow(TrCaption(new QLabel(data), QT_TR_NOOP("Funzionario"), tr), official.row);
    auto* works = new QHBoxLayout;
    EdtDataInizioL = Named(new controls::TCVDBDateTime(data), "EdtDataInizioL");
    EdtDataFineL = Named(new controls::TCVDBDateTime(data), "EdtDataFineL");
    EdtImpCosto = Named(new controls::TCVCurrencyEdit(data), "EdtImpCosto");
    works->addWidget(EdtDataInizioL);
    works->addWidget(TrCaption(new QLabel(data), QT_TR_NOOP("Data Fine Lavori"), tr));
    works->addWidget(EdtDataFineL);
    works->addWidget(TrCaption(new QLabel(data), QT_TR_NOOP("Costo"), tr));
    EdtImpCosto->setMinimumWidth(100);
    works->addWidget(EdtImpCosto);
    fields->addRow(TrCaption(new QLabel(data), QT_TR_NOOP("Data Inizio Lavori"), tr), works);
    auto* act = TrCaption(new QGroupBox(data), QT_TR_NOOP(" Atto (Delibera/Determina)"), tr);
    Atto = ActPicker(act, "EdtIdAttoMO", "EdtDesAttoMO", "LblAttoMO", "BtnDelAtto");
    fields->addRow(act);
    auto* bill = new QGroupBox(data);
    Fattura = InvoiceByNumber(bill);
    connect(Fattura.LblFattura, &QPushButton::clicked, this, [this] { Fattura.choose(this); });
    fields->addRow(bill);
    details->addWidget(data);
    StatusBarDett = Named(new controls::TCVStatusBar(panel), "StatusBarDett");
    StatusBarDett->AddPanel(QString(), 0);
    details->addWidget(StatusBarDett);
    top->addWidget(panel);
    finishLayout(top);
    // The radio group has no captions until this call, which therefore comes before its value is
    // set.
    retranslateUi();

    connect(BtnDettagli, &QPushButton::toggled, PnlDett, &QWidget::setVisible);
    connect(BtnInsDett, &QPushButton::clicked, this, [this] { InserimentoDett(); });
    connect(BtnModDett, &QPushButton::clicked, this, [this] { ModificaDett(); });
    connect(BtnCanDett, &QPushButton::clicked, this, [this] { CancellaDett(); });
    connect(BtnAnnDett, &QPushButton::clicked, this, [this] { AnnullaDett(); });
    connect(BtnConfDett, &QPushButton::clicked, this, [this] { ConfermaDett(); });
    // Only browsing follows the grid. While a detail is being entered or changed, a scroll must
    // not overwrite what the user typed.
    connect(dm->DSDettManutOrd, &TDataSource::scrolled, this, [this] {
        if (m_detailMode == kRicerca)
            loadDetail();
    });

    // Days are the default for a new maintenance; an edit replaces them with the unit of its row.
    RGUnita->SetValue(L("G"));
    if (Editing()) {
        TDataSet* row = dm->PIManutOrd;
        EdtTipoManut->SetText(Field(row, "IDTIPOMANUT"));
        RGUnita->SetValue(Field(row, "UNITAPERIOD"));
        EdtMisura->SetText(Field(row, "MISURAPERIOD"));
        MNote->SetMLText(Field(row, "NOTE"));
    }
    // The dialog's mode goes first, because setDetailMode() reads it to decide whether the details
    // button is enabled.
    setDialogMode(mode);
    setDetailMode(kRicerca);
}

// The module may already be gone, so the query of maintenance types is closed only if an instance
// exists.
TFormDlgManOrd::~TFormDlgManOrd()
{
    if (TDMPatrimonio* pat = TDMPatrimonio::instance())
        pat->PITipiManut->close();
}

int TFormDlgManOrd::ShowForm(const QString& mode, const QString& key, const QString& invoice, int kind)
{
    // Declared before the dialog so that it is destroyed after it: the dialog's destructor still
    // looks for the module.
    const std::unique_ptr<TDMPatrimonio> own = OwnPatrimonio();
    TFormDlgManOrd dialog(mode, key, invoice, kind);
    const int result = dialog.run();
    // Anything written counts as a success, even if the user then leaves with the cancel button,
    // so the caller learns that the data changed.
    return dialog.Saved() ? mrOk : result;
}

// The chosen unit is read before the captions are replaced and set again afterwards, so a change
// of language does not lose it.
void TFormDlgManOrd::retranslateUi()
{
    TCardDialog::retranslateUi();
    const QString value = RGUnita->GetValue();
    RGUnita->SetItems({ tr("Giorni"), tr("Mesi"), tr("Anni") });
    RGUnita->SetValue(value);
    setWindowTitle(tr("Manutenzione Ordinaria") + L(" - ") + Mode());
}

// Moves the whole dialog to a mode; it runs at construction and again after an insert has been
// saved. Only "MODIFICA" shows the details panel, and it rereads the details so that they match
// the current maintenance.
void TFormDlgManOrd::setDialogMode(const QString& mode)
{
    setMode(mode);
    setWindowTitle(tr("Manutenzione Ordinaria") + L(" - ") + mode);
    StatusBar->Panel(2)->setText(QString());
    const bool editing = mode == kModifica;
    BtnDettagli->setVisible(editing);
    BtnDettagli->setChecked(editing);
    PnlDett->setVisible(editing);
    if (editing) {
        OpenIfClosed(inv()->PIDettManutOrd);
        inv()->PIDettManutOrd->refresh();
    }
    for (QLabel* l : { Fattura.DBNumFatt, Fattura.DBDataFatt, Fattura.DBImpFatt })
        l->clear();
}

// The one place that switches the panel between browsing and editing. The fields and the grid are
// enabled in opposite states, so the current row cannot be changed from the grid during an edit;
// detailKey() depends on this.
void TFormDlgManOrd::setDetailMode(const QString& mode)
{
    m_detailMode = mode;
    StatusBarDett->Panel(0)->setText(mode);
    const bool browsing = mode == kRicerca;
    BtnDettagli->setEnabled(browsing && Mode() != kInserimento);
    for (QWidget* w : std::initializer_list<QWidget*> { EdtEsec, CBEsec, EdtFunz, CBFunz, EdtDataInizioL, EdtDataFineL, EdtImpCosto, Fattura.LblFattura,
             Fattura.BtnDelFattura, Atto.description })
        w->setEnabled(!browsing);
    // With linked acts the user picks or clears an act and the description is read-only; without
    // them the description is typed freely and the two buttons stay off.
    Atto.label->setEnabled(!browsing && ActsLinked());
    Atto.clear->setEnabled(!browsing && ActsLinked());
    Atto.description->setReadOnly(browsing || ActsLinked());
    // The dialog's confirm and cancel buttons are off during a detail edit, so the detail must be
    // settled first.
    for (QWidget* w : std::initializer_list<QWidget*> { DBGridDett, BtnInsDett, BtnModDett, BtnConferma, BtnAnnulla })
        w->setEnabled(browsing);
    BtnAnnDett->setEnabled(!browsing);
    BtnConfDett->setEnabled(!browsing);
    // Deleting needs the row's lock, which only "MODIFICA" has.
    BtnCanDett->setEnabled(mode == kModifica);
    // A new detail starts from the dialog's invoice, if there is one; otherwise that invoice only
    // fills a blank. With m_invoice "15" and a row on invoice "9", an insert shows "15" and a
    // change keeps "9".
    if (mode == kInserimento)
        Fattura.EdtIdFatt->SetText(QString());
    if ((mode == kInserimento || Fattura.EdtIdFatt->GetText().trimmed().isEmpty()) && !m_invoice.isEmpty())
        Fattura.EdtIdFatt->SetText(m_invoice);
}

// Copies the current detail row into the fields, replacing whatever they hold.
void TFormDlgManOrd::loadDetail()
{
    TDataSet* row = inv()->PIDettManutOrd;
    Atto.key->SetText(Field(row, "IDATTO"));
    Atto.description->SetMLText(Field(row, "DESATTO"));
    EdtFunz->SetText(Field(row, "IDFUNZIONARIO"));
    EdtEsec->SetText(Field(row, "IDCREDDEB"));
    Fattura.EdtIdFatt->SetText(Field(row, "IDFATT"));
    // A row without an invoice shows the dialog's one, and confirming a change to that row then
    // stores it.
    if (Fattura.EdtIdFatt->GetText().isEmpty() && !m_invoice.isEmpty())
        Fattura.EdtIdFatt->SetText(m_invoice);
    EdtDataInizioL->SetText(Shown(row, "DTAINIZIOLAV"));
    EdtDataFineL->SetText(Shown(row, "DTAFINELAV"));
    EdtImpCosto->SetText(Field(row, "IMPCOSTO").isEmpty() ? QString() : Shown(row, "IMPCOSTO"));
}

void TFormDlgManOrd::clearDetail()
{
    for (controls::TCVEdit* e : { Atto.key, EdtFunz, EdtEsec, Fattura.EdtIdFatt })
        e->SetText(QString());
    Atto.description->SetMLText(QString());
    EdtDataInizioL->SetText(QString());
    EdtDataFineL->SetText(QString());
    EdtImpCosto->SetText(QString());
}

// The key is taken from the row the grid stands on, not from a stored copy, so the query must stay
// on the locked row until it is saved or released.
QStringList TFormDlgManOrd::detailKey() const
{
    TDataSet* row = inv()->PIDettManutOrd;
    return { Field(row, "IDMANUTORD"), Field(row, "NUMDETTMANORD") };
}

// Nine values in the order that both the insert and the update expect, without the key; the
// callers put that in front.
QStringList TFormDlgManOrd::detailValues() const
{
    return { Atto.key->GetText().trimmed(), Atto.description->GetMLText().trimmed(), EdtEsec->GetText().trimmed(), Fattura.EdtIdFatt->GetText().trimmed(),
        BlankEmptyDate(EdtDataInizioL->GetText()), BlankEmptyDate(EdtDataFineL->GetText()), EdtImpCosto->GetText(), EdtFunz->GetText().trimmed(),
        GetSessionCode() };
}

// The fields are cleared before the mode changes, because setDetailMode() puts in the dialog's
// invoice and a later clearing would erase it.
void TFormDlgManOrd::InserimentoDett()
{
    clearDetail();
    setDetailMode(kInserimento);
}

// Locks the current row on the server before opening the fields. With no row, or when the lock is
// refused, the panel stays in its present mode.
bool TFormDlgManOrd::ModificaDett()
{
    TDataSet* row = inv()->PIDettManutOrd;
    if (!row->active() || row->isEmpty())
        return false;
    QStringList args = detailKey() + QStringList { GetSessionCode(), Field(row, "TMSLOCK"), L("?") };
    if (!call("PKInventario", "fnPIDettManutOrdRLkDph", args))
        return false;
    setDetailMode(kModifica);
    loadDetail();
    return true;
}

// The question is asked only when a locked row is being changed; outside that mode the method
// returns at once.
bool TFormDlgManOrd::CancellaDett()
{
    if (m_detailMode != kModifica || ShowMsgDlg(windowTitle(), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    QStringList args = detailKey() + QStringList { GetSessionCode() };
    if (!call("PKInventario", "fnPIDettManutOrdDel", args))
        return false;
    m_saved = true;
    // The panel is still in "MODIFICA" while the list is refreshed, so a scroll caused by the
    // refresh loads nothing. The fields are blanked afterwards.
    table::RefreshKeepingPosition(inv()->PIDettManutOrd);
    setDetailMode(kRicerca);
    clearDetail();
    return true;
}

// An insert holds no lock and is simply dropped. A change must first release its row; if that
// fails, the panel keeps its mode and the typed values. On success the fields go back to the
// current row.
bool TFormDlgManOrd::AnnullaDett()
{
    if (m_detailMode == kModifica) {
        QStringList args = detailKey() + QStringList { GetSessionCode() };
        if (!call("PKInventario", "fnPIDettManutOrdRls", args))
            return false;
    }
    setDetailMode(kRicerca);
    loadDetail();
    return true;
}

bool TFormDlgManOrd::ConfermaDett()
{
    // The start date is tested on its own, apart from the mandatory edits checked next.
    if (EdtDataInizioL->IsEmpty()) {
        say(tr("Attenzione. Dati obbligatori non inseriti o errati"), IconWarning);
        return false;
    }
    if (!table::CheckMandatoryEdits(this))
        return false;
    QStringList args;
    // An update sends the two key parts and the nine values. An insert sends the maintenance's
    // key, the nine values and a final "?" for the server's answer.
    if (m_detailMode == kModifica) {
        args = detailKey() + detailValues();
    } else {
        args = QStringList { Field(inv()->PIManutOrd, "IDMANUTORD") } + detailValues() + QStringList { L("?") };
    }
    if (!call("PKInventario", m_detailMode == kModifica ? "fnPIDettManutOrdUpd" : "fnPIDettManutOrdIns", args))
        return false;
    // A rejected call has already returned, leaving mode and fields as they were for another try.
    // From here the detail is stored, and the panel returns to the list's current row.
    m_saved = true;
    table::RefreshKeepingPosition(inv()->PIDettManutOrd);
    setDetailMode(kRicerca);
    loadDetail();
    return true;
}

bool TFormDlgManOrd::check() { return table::CheckMandatoryEdits(this); }

// An update ends the dialog's work and returns true. A successful insert returns false on purpose,
// so the dialog remains open on the new maintenance, now ready for its details.
bool TFormDlgManOrd::save()
{
    TCVOraQuery* list = inv()->PIManutOrd;
    const QStringList values = OwnerArguments(Kind(), AssetKey()) +
        QStringList { EdtTipoManut->GetText().trimmed(), RGUnita->GetValue(), EdtMisura->GetText().trimmed(), MNote->GetMLText().trimmed(), GetSessionCode() };
    if (Editing()) {
        if (!insertOrUpdate("PKInventario", "PIManutOrd", values, Field(list, "IDMANUTORD")))
            return false;
        m_saved = true;
        table::RefreshKeepingPosition(list);
        return true;
    }
    QStringList args = values + QStringList { L("?") };
    if (!call("PKInventario", "fnPIManutOrdIns", args))
        return false;
    m_saved = true;
    // the list stands on the new maintenance, so that the details shown are its own
    OpenIfClosed(list);
    list->refresh();
    // The new key is read at index 10, which holds only while OwnerArguments() gives five entries:
    // those five and the five fields here fill indexes 0 to 9, and the "?" follows.
    list->locate(L("IDMANUTORD"), args.value(10).toLongLong());
    // The lock is asked for after the list has moved to the new row, since TMSLOCK is read from
    // there. The dialog turns to "MODIFICA" only if the lock is granted.
    QStringList lock { args.value(10), GetSessionCode(), Field(list, "TMSLOCK"), L("?") };
    if (call("PKInventario", "fnPIManutOrdRLkDph", lock))
        setDialogMode(kModifica);
    setDetailMode(kRicerca);
    // it stays open for the details
    return false;
}

// The detail's lock is given back before the maintenance's own. Only the answer for the
// maintenance decides the result; the detail's answer does not affect it.
bool TFormDlgManOrd::release()
{
    if (m_detailMode == kModifica) {
        QStringList args = detailKey() + QStringList { GetSessionCode() };
        call("PKInventario", "fnPIDettManutOrdRls", args);
    }
    // nothing of this dialog is locked before its maintenance is saved
    return !Editing() || releaseRow("PKInventario", "PIManutOrd", Field(inv()->PIManutOrd, "IDMANUTORD"));
}

} // namespace corvan::inventory::dialogs
