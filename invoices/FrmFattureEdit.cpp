// Editing an invoice in the invoice form: a new invoice and a change of one, the rules that fill
// header fields by themselves, the checks before saving and the confirmation, abandoning, deleting,
// cancelling, deleting with compaction, the change of section, and the detail rows through their
// dialogs with the totals that follow them.

#include "invoices/FrmFatture.h"
#include "invoices/FrmFattureLinks.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FrmLookUp.h"
#include "creditors/FramCredDeb.h"
#include "invoices/DMIva.h"
#include "movements/BoundCondition.h"
#include "movements/MovementFormTools.h"
#include "values/AsciiText.h"
#include "values/TextHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::invoices
{

namespace form = corvan::movements::form;
using table::Shown;

namespace
{

// The source literals are UTF-8, so accented text survives the conversion.
QString L(const char* s)
{
    return QString::fromUtf8(s);
}
// Pale yellow background that Colour gives to a field the user should still look at.
const QColor Pending(255, 255, 207);

// The server calls take a check box as "S" or "N".
QString Flag(const QCheckBox* box)
{
    return box->isChecked() ? L("S") : L("N");
}

// The value of `wanted` in the row whose `field` holds `value` (the rows stay where they are).
QString RowValue(TDataSet* rows, const char* field, const QString& value, const char* wanted)
{
    // An empty string stands for every failure here: rows missing or closed, an empty value, an
    // unknown column, no match. Callers use it as "nothing chosen", for instance to empty a combo,
    // so a lookup that fails raises no error.
    if (!rows || !rows->active() || value.isEmpty())
        return QString();
    const TField* f = rows->findField(L(field));
    const TField* w = rows->findField(L(wanted));
    if (!f || !w)
        return QString();
    // Rows not fetched yet would be missed by the loop, which runs over the fetched count. Reading
    // through valueAt leaves the current record alone, so grids and forms on the same data set
    // don't move.
    rows->fetchAll();
    // The first match wins. The row's side is trimmed but `value` is not, so callers pass it
    // already trimmed: "S" finds a stored "S  ", while "S " would find nothing.
    for (int row = 0; row < rows->fetchedRecordCount(); ++row)
        if (rows->valueAt(row, f->index()).toString().trimmed() == value)
            return rows->valueAt(row, w->index()).toString().trimmed();
    return QString();
}

// An empty style sheet takes the colour off again and gives the widget back its normal look.
void Colour(QWidget* w, bool pending)
{
    w->setStyleSheet(pending ? QStringLiteral("background-color: %1").arg(Pending.name()) : QString());
}

} // namespace

// --- new and changed invoices --------------------------------------------------------------------------

void TFormFatture::BtnInserimentoClick()
{
    // Kept before ImpostaModo changes Mode, because a failure to get a key must lead back to where
    // the user started.
    const QString before = Mode;
    if (!ImpostaModo(ModeInserimento)) {
        AbilitaComandi();
        return;
    }
    // Arguments go by position. The "?" holds the place of an output value, which is read back
    // from the same index after the call.
    QStringList args { GetSessionCode(), L("?") };
    if (!call("pkIVAFattAliqRit", "fnCIfattureNextVal", args) || args.value(1).trimmed().isEmpty()) {
        // no key, no new invoice: back where the user was
        ImpostaModo(before == ModeViste ? ModeViste : ModeRicerca);
        return;
    }
    // From here GetIdFattura answers with this key while the mode is "INSERIMENTO". It has to be
    // set before the header and detail rows are prepared, since dialogs and the confirmation
    // identify the invoice by it.
    m_storedId = args.value(1).trimmed();
    InizializzaFattura();
    // InizializzaFattura ends with the focus on EdtCdr; this moves it to the general protocol
    // number.
    EdtNumProtGen->setFocus();
    AbilitaComandi();
}

// Empties the header for a new invoice and then applies the defaults. The order matters: fields
// are cleared under m_filling so their rules stay quiet, the type rules are run once by hand, and
// the invoice date is written last with the rules active again.
void TFormFatture::InizializzaFattura()
{
    const bool purchases = Purchases();
    setPage(TSFatture);
    // While m_filling is set, the date handlers return at once and the section and type rules
    // neither touch the registration date nor ask the server for a number.
    m_filling = true;
    // Besides m_filling, m_syncing is needed here: the type combo's signal checks it before
    // running DocumentTypeChange, and the section code and combo check it before writing each
    // other.
    m_syncing = true;
    DBLkTipDoc->SetLookupValue(purchases ? L("1") : L("2"));
    EdtCodSez->SetText(QString());
    DBLkSez->SetLookupValue(QString());
    m_syncing = false;
    LEserIva->setText(tr("Non assegnato"));
    LNumProt->setText(tr("Non Assegnato"));
    for (controls::TCVDBDateTime* d : { EdtDataReg, EdtDataProtGen, EdtDataScad, EdtDataFat })
        d->SetDate(QDate());
    for (controls::TCVEdit* e :
        { EdtNumProtGen, EdtNumFat, EdtCdr, EdtRegFisc, EdtIdFattCred, EdtCodIPA, EdtIdSdi, EdtTipDocXML })
        e->SetText(QString());
    for (controls::TCVDBLookupCombo* c : { DBLkCdr, DBLkRegFisc, DBLkUffIPA, DBLkModPag })
        c->SetLookupValue(QString());
    FramCredDebFatt->EdtIdCredDeb->SetText(QString());
    FramCredDebFatt->EdtDenominazione->SetText(QString());
    // Run by hand so that the party's state matches the emptied code even when the text was
    // already empty and no change was signalled.
    FramCredDebFatt->EdtIdCredDebChange();
    for (QLabel* l :
        { LModPagXML, LCodModPagXML, LNomeFile, LNumFatCred, LNumProtCred, LDataFatCred, LNoteFatCred })
        l->clear();
    MNote->SetMLText(QString());
    MAnnotaz->setPlainText(QString());
    for (QCheckBox* b : { ChkEsigib, ChkSplit, ChkNotula, ChkRilIva, ChkSpeseCalc })
        b->setChecked(false);
    for (controls::TCVCurrencyEdit* e :
        { EdtTotale, EdtImponibile, EdtRitenute, EdtBollo, EdtPagatoIva, EdtPagato })
        e->SetAmount(Amount());
    DBLkTipoDich->SetLookupValue(L("N"));
    // sales: the payment method flagged as the default one
    if (!purchases)
        DBLkModPag->SetLookupValue(RowValue(m_iva->CfModPagFatt, "FLDEFAULT", L("S"), "IDMODALITAPAG"));
    // The combo's signal was held back by m_syncing above, so the visibility and enabling that
    // depend on the type are set here. As m_filling is still on, no number is requested.
    DocumentTypeChange();
    ChkSpeseCalcClick();
    m_filling = false;
    // the invoice date's own rules run (the due date of a sale)
    EdtDataFat->SetText(form::WorkingDateText());
    // The date written just above has already run EdtDataFatChange: on a sale, 10 March gives a
    // due date of 9 April. No section is chosen yet, so the registration date stays empty and
    // CalcolaNumFattura stops before calling the server.
    CaricaDettagli();
    setDetailPage(purchases ? TSAliquote : TSArticoli);
    MostraStatoBollatura();
    ShowStampColour();
    showDetailTabs();
    EdtCdr->setFocus();
}

// The invoice is shown before the change begins, and "MODIFICA" is asked for only if MostraFattura
// succeeds. From the list the invoice page has to be brought up first.
void TFormFatture::BtnModificaClick()
{
    if (Mode == ModeViste)
        setPage(TSFatture);
    if (MostraFattura())
        ImpostaModo(ModeModifica);
}

// --- checks and confirmation --------------------------------------------------------------------------

bool TFormFatture::ControllaCampi()
{
    // An empty type becomes 0, which matches none of the special types below. Types 4 and 7 are
    // credit notes: they need a linked invoice or the tick in ChkNCSenzaFatt. Types 5 and 6 must
    // name an invoice and have no such way out.
    const int type = documentType().toInt();
    const bool creditNote = type == 4 || type == 7;
    const bool linked = !EdtIdFattCred->GetText().trimmed().isEmpty();
    bool valid = true;
    if (creditNote && !linked)
        valid = ChkNCSenzaFatt->isChecked();
    const bool namesInvoice = type == 5 || type == 6;
    controls::TCVEdit* party = FramCredDebFatt->EdtIdCredDeb;
    // the code as it stands now, a creditor (purchases) or debtor (sales) of the register
    FramCredDebFatt->EdtIdCredDebChange();
    // A code that is present but not recognised counts as missing; Valid has just been brought up
    // to date by the call above.
    const bool partyOk = !party->GetText().trimmed().isEmpty() && party->Valid;
    // Number, invoice date and party are required on both kinds. The second test compares two
    // emptiness flags: section and registration date must be both given or both blank. A section
    // without a date fails, and so does a date without a section.
    if (EdtNumFat->GetText().trimmed().isEmpty() || EdtDataFat->IsEmpty() || !partyOk)
        valid = false;
    else if ((namesInvoice && !linked) || sectionKey().isEmpty() != EdtDataReg->IsEmpty())
        valid = false;
    if (!valid) {
        ShowMsgDlg(
            tr("Gestione Fatture"), tr("Campi obbligatori non inseriti o errati "), IconWarning, BtnOk);
        return false;
    }
    // The sign is tested in cents, so a total of 100.00 (10000) is refused, while zero and -100.00
    // pass.
    if (creditNote && EdtTotale->GetAmount().cents() > 0) {
        ShowMsgDlg(tr("Gestione Fatture"),
            tr("Impossibile inserire una nota di credito con importo positivo"), IconWarning, BtnOk);
        return false;
    }
    // A short office code only brings a warning and the confirmation goes on. With "AB12" the user
    // sees the message and the result is still true.
    const QString ipa = EdtCodIPA->GetText().trimmed();
    if (!ipa.isEmpty() && ipa.size() < 6)
        ShowMsgDlg(tr("Gestione Fatture"),
            tr("Verificare la correttezza del Codice IPA essendo inferiore a 6 caratteri."), IconWarning,
            BtnOk);
    return true;
}

// A sale goes out as an electronic invoice: the texts its schema cannot carry are refused, naming
// the field.
bool TFormFatture::TestiFatturaElettronica()
{
    // Shows the message and yields false, so that a failed check can report and leave in one
    // return.
    const auto refuse = [this](const QString& text) {
        ShowMsgDlg(tr("Gestione Fatture"), text, IconWarning, BtnOk);
        return false;
    };
    // The limit is filled in per field. The finished sentence then goes in together with the
    // user's text through one arg call with several arguments, which replaces the places in a
    // single pass: a typed "%2" is shown as typed and not taken as a place to fill.
    const QString plain = tr("al massimo %1 caratteri, senza lettere accentate né simboli come «°» o «€»");
    const QString number = EdtNumFat->GetText().trimmed();
    // the schema's plain texts (String20Type and the like) are printable ASCII
    if (!IsPrintableAscii(number, 20))
        return refuse(tr("N° Fattura «%1» non ammesso dalla fattura elettronica: %2.").arg(number, plain.arg(20)));
    // One to seven capitals or digits. This is stricter than ControllaCampi on characters and
    // looser on length: "AB12" passes here after its warning there, "ab1234" is refused.
    static const QRegularExpression office(L("^[A-Z0-9]{1,7}$"));
    const QString ipa = EdtCodIPA->GetText().trimmed();
    if (!ipa.isEmpty() && !office.match(ipa).hasMatch())
        return refuse(tr("Codice IPA «%1» non ammesso dalla fattura elettronica: al massimo 7 caratteri, soltanto lettere maiuscole e cifre.")
                          .arg(ipa));
    // With the references closed there is nothing to test. The working copies are read here, so
    // rows just added or changed in this editing session are covered too.
    TCVOraQuery* refs = m_iva->CIFattCigCup;
    if (!refs->active())
        return true;
    refs->fetchAll();
    // The captions are marked for translation here and translated by tr(f.caption) where the
    // message is built, as a static table cannot follow a change of language.
    const struct {
        const char *column, *caption;
        int length;
    } fields[] = {{"DOCRIF", QT_TR_NOOP("Doc. Rif."), 20}, {"CODCIG", QT_TR_NOOP("CIG"), 15}};
    // The row number serves just the message; without the column the text is built with an empty
    // number.
    const TField* line = refs->findField(L("NUMRIGA"));
    for (int row = 0; row < refs->fetchedRecordCount(); ++row)
        for (const auto& f : fields) {
            const TField* column = refs->findField(L(f.column));
            // A blank or absent reference passes, since these columns are optional. The first
            // unsuitable one ends the check, so the user corrects them one at a time.
            const QString text = column ? refs->valueAt(row, column->index()).toString().trimmed() : QString();
            if (!text.isEmpty() && !IsPrintableAscii(text, f.length))
                return refuse(tr("CIG/CUP, riga %1: %2 «%3» non ammesso dalla fattura elettronica: %4.")
                                  .arg(line ? refs->valueAt(row, line->index()).toString() : QString(), tr(f.caption), text,
                                       plain.arg(f.length)));
        }
    return true;
}

// Runs from the cheap local checks to the server: required fields, questions to the user, the
// number proposed for a new sale, the electronic invoice texts, then ConfermaFattura. Leaving at
// any of these steps keeps the mode and what was typed.
bool TFormFatture::BtnConfermaClick()
{
    if (Mode != ModeInserimento && Mode != ModeModifica)
        return false;
    if (!ControllaCampi())
        return false;
    // A registration date later than today is allowed, but needs an explicit yes. Today's date
    // passes without a question.
    if (!EdtDataReg->IsEmpty() && EdtDataReg->Date() > QDate::currentDate()
        && ShowMsgDlg(tr("Gestione Fatture"),
               tr("La Data di Registrazione è maggiore della data odierna. Proseguire?"), IconWarning,
               BtnSi | BtnNo)
            != ResultYes)
        return false;
    if (Mode == ModeInserimento) {
        // Asked when the box is still unticked; answering no goes on with the box unticked and
        // does not stop the confirmation.
        if (!ChkEsigib->isChecked()
            && ShowMsgDlg(
                   tr("Gestione Fatture"), tr("Fattura ad esigibilita` immediata ?"), IconInfo, BtnSi | BtnNo)
                == ResultYes)
            ChkEsigib->setChecked(true);
        // The result is not tested: purchases, and sales without a registration date, simply keep
        // the number in the field. With MODNUMFAT "3" the server is asked but the field is left as
        // it is.
        CalcolaNumFattura(false);
    }
    // the number as it goes to the server, the one proposed on a new sale included
    if (!Purchases() && !TestiFatturaElettronica())
        return false;
    setPage(TSFatture);
    return ConfermaFattura();
}

// The header as the form shows it; the server numbers it and stores the working copies with it.
bool TFormFatture::ConfermaFattura()
{
    TCVOraQuery* row = m_iva->CIFatture;
    // Taken now, because Mode changes further down.
    const bool changing = Mode == ModeModifica;
    // Kept in a local because m_storedId may be cleared below, after which GetIdFattura would no
    // longer give the saved key in a new invoice.
    const QString id = GetIdFattura();
    // Purchase or sale side as the document type's row states it; the form's kind decides when the
    // type has no such row or value.
    QString side = RowValue(m_iva->CITipDoc, "IDTIPDOC", documentType(), "FLACQVEN");
    if (side.isEmpty())
        side = Purchases() ? L("A") : L("V");
    // The order of this list is the parameter order of fnConfermaFatt, so a value moved or left
    // out shifts those after it. A change sends back the year and protocol number of the current
    // row; a new invoice sends both empty, as the server assigns them. The final "?" is an output
    // place.
    QStringList args { id, EdtIdFattCred->GetText().trimmed(), side, sectionKey(), documentType(),
        DBLkTipoDich->LookupValue().trimmed(), DBLkModPag->LookupValue().trimmed(),
        changing ? field(row, "ESER") : QString(), changing ? field(row, "NUMPROT") : QString(),
        EdtNumProtGen->GetText().trimmed(), EdtDataReg->GetText(), EdtDataProtGen->GetText(),
        FramCredDebFatt->EdtIdCredDeb->GetText().trimmed(), EdtNumFat->GetText().trimmed(), L(" "),
        EdtDataFat->GetText(), EdtDataScad->GetText(), Flag(ChkEsigib), EdtCdr->GetText().trimmed(), L("0"),
        EdtTotale->GetAmount().toWireText(), EdtRitenute->GetAmount().toWireText(), MNote->GetMLText(),
        Flag(ChkSpeseCalc), Flag(ChkNotula), MAnnotaz->toPlainText(), EdtRegFisc->GetText().trimmed(),
        EdtCodIPA->GetText().trimmed(), EdtBollo->GetAmount().toWireText(), EdtIdSdi->GetText().trimmed(),
        Flag(ChkSplit), GetSessionCode(), L("?") };
    // a refused confirmation leaves everything typed as it is
    if (!call("pkIVAFattAliqRit", "fnConfermaFatt", args))
        return false;
    // the list holds the saved invoice
    movements::BoundCondition only;
    // This replaces the list's previous search, so that a new invoice is found even if the old
    // filter would have left it out.
    only.add(L("IDFATT = :SAVEDIDFATT"));
    only.bind(L("SAVEDIDFATT"), id.toLongLong());
    try {
        // By now the invoice is stored, so an error here is shown without undoing anything; the
        // locate below decides what the form displays.
        movements::ApplyBoundCondition(row, only);
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(tr("Gestione Fatture"), e.message(), IconError, BtnOk);
    }
    openSafe(row);
    refreshKeep(row);
    // A show-one form keeps its key, because GetIdFattura answers with the stored one there in all
    // modes. Otherwise the list's current row takes over.
    if (!ShowOne)
        m_storedId.clear();
    const bool found = form::HasRows(row) && row->locate(L("IDFATT"), id.toLongLong());
    // The mode changes before the invoice is shown: in "INSERIMENTO" GetIdFattura would still
    // answer with the stored key, which may just have been emptied. If the row was not found, the
    // list is shown instead.
    ImpostaModo(found ? ModeRicerca : ModeViste);
    if (found)
        MostraFattura();
    return true;
}

// --- abandon, delete, cancel ------------------------------------------------------------------------------

void TFormFatture::BtnAnnullaClick()
{
    // A new invoice has working rows on the server under its key. They must be discarded before
    // the key is forgotten, and if that fails the form stays in "INSERIMENTO" so the user can try
    // again.
    if (Mode == ModeInserimento) {
        if (!AnnullaDettagli())
            return;
        if (!ShowOne)
            m_storedId.clear();
        if (form::HasRows(m_iva->CIFatture))
            refreshKeep(m_iva->CIFatture);
        ImpostaModo(ModeViste);
    } else if (Mode == ModeModifica) {
        // Back to read-only first, then the invoice is shown again, so that the typed values give
        // way to those of the row.
        ImpostaModo(ModeRicerca);
        MostraFattura();
    } else {
        ImpostaModo(ModeViste);
    }
}

// Deletion is possible while the invoice is being changed, that is with its lock held, and with
// the right at position 4.
void TFormFatture::BtnCancellaClick()
{
    if (Mode != ModeModifica || !Right(4))
        return;
    if (ShowMsgDlg(tr("Fatture"), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    QStringList args { GetIdFattura(), GetSessionCode() };
    if (call("pkIVAFatt", "fnCIFattureDel", args)) {
        m_lockedId.clear(); // the invoice and its lock are gone
        AggiornaDati();
    }
    // The list returns after a refused delete as well; in that case m_lockedId still names the
    // invoice, because it is cleared on success alone.
    ImpostaModo(ModeViste);
}

void TFormFatture::BtnAnnullaFatturaClick()
{
    // Cancelling marks the invoice with a date and a reason, unlike BtnCancellaClick, which
    // deletes it. A new invoice is not stored yet, so it is turned away here.
    const QString id = GetIdFattura();
    if (id.isEmpty() || Mode == ModeInserimento) {
        ShowMsgDlg(tr("Gestione Fattura"), tr("Nessuna fattura selezionata"), IconInfo, BtnOk);
        return;
    }
    if (ShowMsgDlg(tr("Annullamento Fattura"),
            tr("Annullando la fattura verrà eliminato, anche l`eventuale pagamento. Continuare ?"),
            IconWarning, BtnSi | BtnNo)
        != ResultYes)
        return;
    // In "MODIFICA" the form already holds the lock. Otherwise it is taken for this operation and
    // given back on both ways out below.
    const bool ownLock = Mode == ModeModifica;
    if (!ownLock && !BloccaFattura())
        return;
    TCVOraQuery* row = m_iva->CIFatture;
    // Positions 1 to 3 (key, date, reason) come back from the dialog and are read from there. The
    // current cancellation date and reason go in as starting values.
    QStringList io { L("5"), id, Shown(row, "DTAANN"), table::Field(row, "MOTIVAZANN") };
    if (OpenDialog(Dialog::Annullamento, io) == 1 && !io.value(1).trimmed().isEmpty()) {
        QStringList args { id, io.value(2), io.value(3), GetSessionCode() };
        call("pkIVAFatt", "fnCIFattureAnnul", args);
        // Done whether or not the server accepted the cancellation, so that what is shown comes
        // from the stored row.
        refreshKeep(row);
        if (!ownLock)
            RilasciaFattura();
        ImpostaModo(ModeRicerca);
        MostraFattura();
        return;
    }
    // the lock taken for the cancellation goes back, whatever became of it
    if (!ownLock)
        RilasciaFattura();
    AbilitaComandi();
}

void TFormFatture::BtnCancellaCompattaClick()
{
    const QString id = GetIdFattura();
    TCVOraQuery* row = m_iva->CIFatture;
    if (id.isEmpty() || Mode == ModeInserimento || !form::HasRows(row)) {
        ShowMsgDlg(tr("Gestione Fattura"), tr("Nessuna fattura selezionata"), IconInfo, BtnOk);
        return;
    }
    // The button constant is qualified because inside this class the plain name BtnAnnulla means
    // the push button member.
    if (ShowMsgDlg(tr("Gestione Fattura"), tr("Sicuro di voler cancellare la fattura ?"), IconWarning,
            BtnOk | corvan::BtnAnnulla)
        != ResultOk)
        return;
    // Read before the server calls: both calls take the same protocol number, date, section and
    // type, and the row is gone once the move succeeds.
    const QString protocol = field(row, "NUMPROT"), date = Shown(row, "DTAREG"),
                  section = field(row, "IDSEZIVA"), type = field(row, "IDTIPDOC");
    // The check comes first and changes to the numbering are asked for only if it passes, so a
    // refusal here leaves the invoice in place.
    QStringList check { protocol, date, section, type, GetSessionCode(), L("?") };
    if (!call("pkIVAFatt", "fnCIFattureMvContr", check))
        return;
    QStringList move { id, protocol, date, section, type, GetSessionCode() };
    if (!call("pkIVAFatt", "fnCIFattureMove", move))
        return;
    if (Mode == ModeModifica)
        m_lockedId.clear(); // the invoice and its lock are gone
    AggiornaDati();
    ShowMsgDlg(tr("Gestione Fattura"), tr("Cancellazione avvenuta con successo"), IconInfo, BtnOk);
    ImpostaModo(ModeViste);
}

void TFormFatture::BtnCambiaSezClick()
{
    if (!SectionChangeAllowed || !Right(3))
        return;
    // Remembers whether this command itself started the change. If so, it goes back to "RICERCA"
    // at the end, also when the dialog is abandoned; a change the user had already begun stays
    // open.
    const bool entered = Mode == ModeRicerca;
    if (entered && !ImpostaModo(ModeModifica))
        return;
    if (Mode != ModeModifica)
        return;
    QStringList io { sectionKey() };
    if (OpenDialog(Dialog::CambioSez, io) == 1) {
        QStringList args { GetIdFattura(), io.value(0), GetSessionCode(), L("?") };
        // The data is read again whatever the answer, so a refused change shows the section still
        // stored.
        call("pkIVAFatt", "fnCIFattureVarSez", args);
        AggiornaDati();
        MostraFattura();
    }
    if (entered)
        ImpostaModo(ModeRicerca);
}

// --- header rules -------------------------------------------------------------------------------------

void TFormFatture::BtnBolloClick()
{
    // Works as a switch: a zero stamp takes the amount of option BOLLOFAT, and anything else goes
    // to zero. A stamp of 5.00 typed by hand is therefore cleared by the first click and replaced
    // by the option's amount on the second.
    const Amount stamp = EdtBollo->GetAmount();
    EdtBollo->SetAmount(stamp.isZero() ? TextToAmount(Option(L("BOLLOFAT"))) : Amount());
    ShowStampColour();
}

void TFormFatture::BtnCalcNumFatClick()
{
    // A new sale without a date takes the working date, since no number can be proposed without
    // one.
    if (Mode == ModeInserimento && EdtDataFat->IsEmpty())
        EdtDataFat->SetText(form::WorkingDateText());
    CalcolaNumFattura(true);
}

// The number of a sale invoice proposed by the server; with MODNUMFAT "3" only when asked for.
bool TFormFatture::CalcolaNumFattura(bool explicitRequest)
{
    if ((Mode != ModeInserimento && Mode != ModeModifica) || Purchases())
        return false;
    // The server works out the number from the type, section and both dates. Without the type or
    // one of the dates there is no call, which also keeps half-filled forms from raising messages
    // while the user types.
    if (documentType().isEmpty() || EdtDataReg->IsEmpty() || EdtDataFat->IsEmpty())
        return false;
    QStringList args { L("V"), documentType(), sectionKey(), EdtDataReg->GetText(), EdtDataFat->GetText(),
        L("?"), L("?") };
    if (!call("pkIVAFattAliqRit", "fnCalcNumFatt", args))
        return false;
    // Index 5 is the first of the two output places. With MODNUMFAT "3" a number typed by the user
    // survives the automatic calls and gives way to an explicit request alone.
    if (explicitRequest || Option(L("MODNUMFAT")) != QLatin1String("3"))
        EdtNumFat->SetText(args.value(5).trimmed());
    // True means that the server answered, not that the field was written.
    return true;
}

// Purchases: thirty days from the general protocol date, else from the registration date.
void TFormFatture::ScadenzaDaProtocollo()
{
    // General protocol date 1 June gives a due date of 1 July, whatever the registration date.
    // With neither date the due date is emptied.
    const QDate from = !EdtDataProtGen->IsEmpty() ? EdtDataProtGen->Date() : EdtDataReg->Date();
    EdtDataScad->SetDate(from.isValid() ? from.addDays(30) : QDate());
}

void TFormFatture::EdtCodSezChange()
{
    if (m_syncing)
        return;
    const QString code = EdtCodSez->GetText().trimmed();
    // Without the flag the combo would answer back: a half-typed code matches no section, the
    // combo empties, and its handler would wipe the text being typed.
    m_syncing = true;
    DBLkSez->SetLookupValue(RowValue(m_iva->CISezionaliIVA, "CODAERARIA", code, "IDSEZIVA"));
    m_syncing = false;
    sectionChosen();
    // Keeps section and registration date together, as ControllaCampi demands: no code clears the
    // date, and a code fills an empty date with the working date. A date already present is kept.
    if (!m_filling) {
        if (code.isEmpty()) {
            EdtDataReg->SetDate(QDate());
        } else {
            if (EdtDataReg->IsEmpty())
                EdtDataReg->SetText(form::WorkingDateText());
            CalcolaNumFattura(false);
        }
    }
    colourDocumentType();
    AbilitaComandi();
}

void TFormFatture::DBLkSezChange()
{
    if (!m_syncing) {
        m_syncing = true;
        // The code is written under m_syncing, so EdtCodSezChange does not run and no working date
        // is filled in on this path; sectionChosen below just makes the date editable.
        EdtCodSez->SetText(RowValue(m_iva->CISezionaliIVA, "IDSEZIVA", sectionKey(), "CODAERARIA"));
        m_syncing = false;
        sectionChosen();
        if (!m_filling)
            CalcolaNumFattura(false);
        AbilitaComandi();
    }
}

// Shared by the code field and the combo, after the two agree. While a header is being filled
// without a section, ChkRilIva keeps its value; in the other cases it follows the section's flag.
void TFormFatture::sectionChosen()
{
    const QString key = sectionKey();
    if (!m_filling || !key.isEmpty())
        ChkRilIva->setChecked(
            RowValue(m_iva->CISezionaliIVA, "IDSEZIVA", key, "FLRILIVA") == QLatin1String("S"));
    EdtDataReg->setEnabled(!key.isEmpty() && Mode != ModeRicerca);
    colourRegistrationDate();
}

void TFormFatture::colourDocumentType()
{
    Colour(DBLkTipDoc, documentType().isEmpty());
}

// The colour tells that a section makes the date necessary. It depends on the section alone and
// stays on once the date is filled.
void TFormFatture::colourRegistrationDate()
{
    Colour(EdtDataReg, !sectionKey().isEmpty());
}

void TFormFatture::DocumentTypeChange()
{
    const int type = documentType().toInt();
    const bool note = isNote();
    GrpFattColl->setVisible(note);
    GrpModPag->setVisible(!Purchases() && !note);
    ChkSpeseCalc->setVisible(!note);
    // The box is hidden for a note, so it is also cleared; otherwise a tick nobody can see would
    // be sent as "S" at confirmation.
    if (note)
        ChkSpeseCalc->setChecked(false);
    // Called directly because the box signals only a real change of state, and the enabling must
    // be right even when the tick stays the same.
    ChkSpeseCalcClick();
    // a note is always of immediate VAT; the row's flag stands for the others while it is shown
    if (note || !m_filling)
        ChkEsigib->setChecked(note);
    ChkEsigib->setEnabled(!note && Mode != ModeRicerca);
    // Credit notes alone may stand without an invoice. For other types the box is hidden and
    // cleared, which makes the linked invoice selectable again outside "RICERCA".
    const bool withoutInvoice = type == 4 || type == 7;
    ChkNCSenzaFatt->setVisible(withoutInvoice);
    if (!withoutInvoice)
        ChkNCSenzaFatt->setChecked(false);
    EdtTipDocXML->SetText(RowValue(m_iva->CITipDoc, "IDTIPDOC", documentType(), "TIPDOCXML"));
    // the section code's rule runs again after every change of type the user makes
    if (!m_filling)
        EdtCodSezChange();
    ChkNCSenzaFattClick();
    colourDocumentType();
    // A new type may belong to another number sequence on the server, so this counts as an
    // explicit request and replaces the number even with MODNUMFAT "3".
    if (!m_filling)
        CalcolaNumFattura(true);
    AbilitaComandi();
}

void TFormFatture::EdtDataRegChange()
{
    if (m_filling)
        return;
    // If a general protocol date is present the due date keeps following that one, so changing the
    // registration date does not move it.
    if (Purchases())
        ScadenzaDaProtocollo();
    CalcolaNumFattura(false);
    colourRegistrationDate();
}

void TFormFatture::EdtDataProtGenChange()
{
    if (!m_filling && Purchases())
        ScadenzaDaProtocollo();
}

void TFormFatture::EdtDataFatChange()
{
    if (m_filling)
        return;
    const bool purchases = Purchases();
    // A new sale with a section is registered on its invoice date, unless MODNUMFAT is "3".
    // Writing the date runs EdtDataRegChange in turn. Without a section the registration date must
    // stay empty, hence the last test.
    if (Mode == ModeInserimento && !EdtDataFat->IsEmpty() && !purchases
        && Option(L("MODNUMFAT")) != QLatin1String("3") && !sectionKey().isEmpty())
        EdtDataReg->SetDate(EdtDataFat->Date());
    CalcolaNumFattura(false);
    if (!purchases)
        EdtDataScad->SetDate(EdtDataFat->IsEmpty() ? QDate() : EdtDataFat->Date().addDays(30));
}

void TFormFatture::IdFattCredChange()
{
    if (EdtIdFattCred->GetText().trimmed().isEmpty()) {
        for (QLabel* l : { LNumFatCred, LNumProtCred, LDataFatCred, LNoteFatCred })
            l->clear();
        const int type = documentType().toInt();
        // An emptied reference on a credit note means a note without invoice, so the box ticks
        // itself. The handler it triggers empties a field that is already empty, which signals
        // nothing, and the chain ends there.
        ChkNCSenzaFatt->setChecked(type == 4 || type == 7);
    } else {
        // the look-up wrote the chosen invoice's fields itself
        if (field(m_iva->CINoteCredDeb, "IDFATT") == EdtIdFattCred->GetText().trimmed())
            showLinkedInvoice();
        ChkNCSenzaFatt->setChecked(false);
    }
}

void TFormFatture::ChkNCSenzaFattClick()
{
    // Box and reference exclude each other: ticking clears the reference, while IdFattCredChange
    // unticks the box as soon as a reference is entered.
    if (ChkNCSenzaFatt->isChecked())
        EdtIdFattCred->SetText(QString());
    LFatturaN->setEnabled(!ChkNCSenzaFatt->isChecked() && Mode != ModeRicerca);
}

void TFormFatture::ChkSpeseCalcClick()
{
    // the payment slips of a sale follow the flag; a new invoice is in no flow yet
    BtnDettFreccia->setEnabled(!Purchases() && ChkSpeseCalc->isChecked() && Mode != ModeInserimento);
    // Links may still be null when the box signals.
    if (Links)
        Links->SpeseCalcClick();
}

// The invoice a note refers to, chosen among the party's invoices of the same side.
void TFormFatture::LFatturaNClick()
{
    if (!LFatturaN->isEnabled() || Mode == ModeRicerca)
        return;
    const QString party = FramCredDebFatt->EdtIdCredDeb->GetText().trimmed();
    bool ok = false;
    // An empty or non-numeric party ends the command quietly, as there would be no invoices to
    // offer.
    const qlonglong partyId = party.toLongLong(&ok);
    if (!ok)
        return;
    TCVOraQuery* q = m_iva->CIFattColl;
    q->close();
    // The type list is a constant chosen by the form's kind; the party comes from the user and is
    // passed as a bound parameter.
    q->setSql(L("SELECT * FROM VWFRMCIFATTURE WHERE IDTIPDOC IN ")
        + (Purchases() ? L("(1, 9, 12, 18)") : L("(2, 8, 13, 19)"))
        + L(" AND NUMFAT IS NOT NULL AND NUMFAT <> '' AND IDCREDDEB = :IDCREDDEB"));
    q->paramByName(L("IDCREDDEB")).setValue(partyId);
    if (!openSafe(q))
        return;
    // Pairs each target widget of the form with a column of the chosen row. Writing EdtIdFattCred
    // sets off IdFattCredChange, so CINoteCredDeb is refreshed afterwards to catch up with the
    // choice.
    table::TPar par;
    par.AddParam(L("EdtIdFattCred"), L("IDFATT"), QString(), L("OUT"));
    par.AddParam(L("LNumFatCred"), L("NUMFAT"), QString(), L("OUT"));
    par.AddParam(L("LNumProtCred"), L("NUMPROT"), QString(), L("OUT"));
    par.AddParam(L("LDataFatCred"), L("DTAFAT"), QString(), L("OUT"));
    par.AddParam(L("LNoteFatCred"), L("NOTE"), QString(), L("OUT"));
    if (table::ShowLookUp(this, par, m_iva->DsFattColl, FormCaption, FormUser))
        refreshKeep(m_iva->CINoteCredDeb);
    q->close();
}

void TFormFatture::connectHeaderRules()
{
    // Connected without a test here because the two section handlers check m_syncing themselves;
    // the type combo's rule does not, so its connection does it.
    connect(EdtCodSez, &QLineEdit::textChanged, this, [this] { EdtCodSezChange(); });
    connect(DBLkSez, &controls::TCVDBLookupCombo::OnChange, this, [this] { DBLkSezChange(); });
    connect(DBLkTipDoc, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (!m_syncing)
            DocumentTypeChange();
    });
    connect(EdtDataReg, &QDateEdit::dateChanged, this, [this] { EdtDataRegChange(); });
    connect(EdtDataProtGen, &QDateEdit::dateChanged, this, [this] { EdtDataProtGenChange(); });
    connect(EdtDataFat, &QDateEdit::dateChanged, this, [this] { EdtDataFatChange(); });
    connect(EdtIdFattCred, &QLineEdit::textChanged, this, [this] { IdFattCredChange(); });
    connect(ChkNCSenzaFatt, &QAbstractButton::toggled, this, [this] { ChkNCSenzaFattClick(); });
    connect(ChkSpeseCalc, &QAbstractButton::toggled, this, [this] { ChkSpeseCalcClick(); });
    connect(EdtBollo, &QLineEdit::textChanged, this, [this] { ShowStampColour(); });
    // a number the program writes into the long digits mask of a sale is shown from its start
    connect(EdtNumFat, &QLineEdit::textChanged, this, [this] {
        if (!EdtNumFat->hasFocus())
            EdtNumFat->setCursorPosition(0);
    });
    form::OnLabelClick(LFatturaN, [this] { LFatturaNClick(); });
    // These code and combo pairs share m_syncing with the section pair, so code that sets the flag
    // quiets them as well.
    table::MirrorCodeAndCombo(this, EdtRegFisc, DBLkRegFisc, m_syncing, [this] {
        if (m_iva && m_iva->CIRegIva->active())
            refreshKeep(m_iva->CIRegIva);
    });
    table::MirrorCodeAndCombo(this, EdtCodIPA, DBLkUffIPA, m_syncing);
    table::MirrorCodeAndCombo(this, EdtCdr, DBLkCdr, m_syncing);
    DBLkUffIPA->installEventFilter(this);
    // A change can be signalled before the data modules are given to the form, hence the null
    // test; RowValue then answers with an empty text.
    connect(DBLkModPag, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        LCodModPagXML->setText(RowValue(m_iva ? m_iva->CfModPagFatt : nullptr, "IDMODALITAPAG",
            DBLkModPag->LookupValue().trimmed(), "CODMODPAGXML"));
    });

    // the search group: the section by its code, and the party moving the side tree
    connect(EdtCodSezFlt, &QLineEdit::textChanged, this, [this] {
        if (m_syncing || !m_iva)
            return;
        // Same protection as for the invoice's own section: a code still being typed must not be
        // erased by the combo it has just emptied.
        m_syncing = true;
        DBLkSezFlt->SetLookupValue(
            RowValue(m_iva->CISezionaliIVA, "CODAERARIA", EdtCodSezFlt->GetText().trimmed(), "IDSEZIVA"));
        m_syncing = false;
    });
    connect(DBLkSezFlt, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (m_syncing || !m_iva)
            return;
        m_syncing = true;
        EdtCodSezFlt->SetText(
            RowValue(m_iva->CISezionaliIVA, "IDSEZIVA", DBLkSezFlt->LookupValue().trimmed(), "CODAERARIA"));
        m_syncing = false;
    });
    const auto moveTree = [this] {
        controls::TCVEdit* code = FramCredDebFlt->EdtIdCredDeb;
        // The tree follows the party while the form is shown and the list is by party. An
        // incomplete or unknown code leaves the tree where it is.
        if (m_syncing || !m_shown || BtnViewAll->isChecked() || code->GetText().trimmed().isEmpty()
            || !code->Valid)
            return;
        DBTreeCredDeb->LocateNode(L("IDCREDDEB"), code->GetText().trimmed().toLongLong());
    };
    connect(FramCredDebFlt, &creditors::TFramCredDeb::creditorChanged, this, moveTree);
    connect(FramCredDebFlt->EdtDesPag, &QComboBox::activated, this, moveTree);
    connect(DBLKEser, &controls::TCVDBLookupCombo::OnChange, this, [this] { YearChanged(); });
    connect(DBTreeCredDeb, &QTreeWidget::currentItemChanged, this, [this] { TreeChanged(); });
}

// The IPA offices of the invoice's party when its list drops down, all of them without a party.
bool TFormFatture::eventFilter(QObject* watched, QEvent* event)
{
    // The filter acts on the mouse or key press, before the combo handles it, so the offices are
    // already narrowed when the list opens. The event is then passed on in every case.
    if (watched == DBLkUffIPA && m_iva
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
        controls::TCVEdit* party = FramCredDebFatt->EdtIdCredDeb;
        movements::BoundCondition c;
        bool ok = false;
        const qlonglong id = party->GetText().trimmed().toLongLong(&ok);
        // Without a valid party the condition stays empty, which lifts the limit left by an
        // earlier party.
        if (ok && party->Valid) {
            c.add(L("IDCREDDEB = :IPACREDDEB"));
            c.bind(L("IPACREDDEB"), id);
        }
        try {
            movements::ApplyBoundCondition(m_iva->CIUfficiIPA, c);
        } catch (const EDatabaseError& e) {
            ShowMsgDlg(tr("Gestione Fatture"), e.message(), IconError, BtnOk);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- detail rows ----------------------------------------------------------------------------------------

bool TFormFatture::enterDetailEditing()
{
    // Detail commands may start from a read-only invoice: the form then tries to enter "MODIFICA",
    // and a refusal makes the command do nothing. From the list the answer is false.
    if (Mode == ModeInserimento || Mode == ModeModifica)
        return true;
    return Mode == ModeRicerca && ImpostaModo(ModeModifica);
}

TCVOraQuery* TFormFatture::detailRows(Detail which) const
{
    switch (which) {
    case DetailRates:
        return m_iva->CIFattAliq;
    case DetailCigCup:
        return m_iva->CIFattCigCup;
    case DetailWithholdings:
        return m_iva->CIRitenute;
    case DetailArticles:
        return m_iva->CIDettArt;
    }
    return nullptr;
}

// Brings the header amounts in line with the detail rows just changed. An article change reads the
// rate rows again before the totals, so that these don't rest on rates from before the change.
// CIG/CUP rows carry no amount for the header.
void TFormFatture::afterDetailChange(Detail which)
{
    switch (which) {
    case DetailRates:
        RicalcolaTotali();
        break;
    case DetailWithholdings:
        EdtRitenute->SetAmount(TotaleRitenute());
        break;
    case DetailArticles:
        refreshKeep(m_iva->CIFattAliq);
        RicalcolaTotali();
        break;
    case DetailCigCup:
        break;
    }
}

void TFormFatture::detailCommand(Detail which, const QString& mode)
{
    if (!m_iva || !enterDetailEditing())
        return;
    TCVOraQuery* rows = detailRows(which);
    if (mode == ModeModifica && !form::HasRows(rows))
        return;
    // Indexed by Detail, so the order must match that enum: DetailWithholdings is 2 and opens
    // DettRit. A new kind of detail needs its entry here at the same position.
    static const Dialog dialogs[]
        = { Dialog::DettAliq, Dialog::DettCigCup, Dialog::DettRit, Dialog::DettArt };
    QStringList io { GetIdFattura(), mode };
    if (OpenDialog(dialogs[which], io) == 1) {
        refreshKeep(rows);
        afterDetailChange(which);
    }
    // Run after an abandoned dialog too, because the command may have moved the form from
    // "RICERCA" to "MODIFICA".
    AbilitaDettagli();
    AbilitaComandi();
}

void TFormFatture::DettaglioInserisci(Detail which)
{
    detailCommand(which, ModeInserimento);
}

void TFormFatture::DettaglioModifica(Detail which)
{
    detailCommand(which, ModeModifica);
}

void TFormFatture::DettaglioCancella(Detail which)
{
    // The current row is deleted from the working copies at once, with no question.
    if (!m_iva || !enterDetailEditing())
        return;
    TCVOraQuery* rows = detailRows(which);
    if (!form::HasRows(rows))
        return;
    const QString id = GetIdFattura();
    QStringList args;
    const char* function = nullptr;
    // Each kind names its row by a different column, and the articles function takes the row key
    // before the invoice key, unlike the other three.
    switch (which) {
    case DetailRates:
        args = { id, field(rows, "IDALIQ"), GetSessionCode() };
        function = "fnCIFattAliqTmpDel";
        break;
    case DetailCigCup:
        args = { id, field(rows, "NUMRIGA"), GetSessionCode() };
        function = "fnCIFattCigCupTmpDel";
        break;
    case DetailWithholdings:
        args = { id, field(rows, "IDTIPORIT"), GetSessionCode() };
        function = "fnCIDettRitTmpDel";
        break;
    case DetailArticles:
        args = { field(rows, "IDDETTART"), id, GetSessionCode() };
        function = "fnCIDettArtDel";
        break;
    }
    const bool done = call("pkIVAFattAliqRit", function, args);
    if (done)
        refreshKeep(rows);
    // the totals follow the rows the server holds, also after a refused delete (articles: only after one)
    if (done || which != DetailArticles)
        afterDetailChange(which);
    AbilitaDettagli();
    AbilitaComandi();
}

void TFormFatture::BtnInsSplitClick()
{
    // Builds withholding rows on the server from the invoice's rate rows. It is not offered on a
    // new invoice; from "RICERCA" it starts a change first.
    if (!m_iva || Mode == ModeInserimento || !enterDetailEditing())
        return;
    QStringList args { GetIdFattura(), GetSessionCode() };
    if (call("pkIVAFattAliqRit", "fnCIDettRitTmpDaAliqIns", args))
        refreshKeep(m_iva->CIRitenute);
    // Taken from the rows as they now stand, also when the call was refused and they were not read
    // again.
    EdtRitenute->SetAmount(TotaleRitenute());
    AbilitaDettagli();
    AbilitaComandi();
}

} // namespace corvan::invoices
