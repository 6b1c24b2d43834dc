// The list face of the invoice form and the display of one invoice: the year and the side tree of
// parties, the search with its values bound, "Visualizza tutti", moving between the list and the
// invoice, the header filled from the invoice's row, its working copies loaded and its totals.

#include "invoices/FrmFatture.h"
#include "invoices/FrmFattureLinks.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "creditors/FramCredDeb.h"
#include "creditors/FrmDebCred.h"
#include "invoices/DMIva.h"
#include "invoices/DMVwGestFatture.h"
#include "movements/BoundCondition.h"
#include "movements/MovementFormTools.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::invoices
{

namespace form = corvan::movements::form;
using movements::BoundCondition;
using table::Shown;

namespace
{

// A search builds one bound condition from the filters and reopens the list; a row chosen there is
// shown by MostraFattura, which fills the header from that row, has the server load the detail
// copies for this session and then adds up the totals. The list query's current row is the shared
// state: header, paid amounts and stamping state are read from it, so it must stand on the invoice
// first. While code writes into controls, m_filling holds back YearChanged and m_syncing holds
// back TreeChanged. Mode decides whether a refresh runs the search again or just renews the rows
// in place.
QString L(const char* s)
{
    return QString::fromUtf8(s);
}

// A search date: only a complete one counts, as ISO text.
QString SearchDate(const controls::TCVDBDateTime* edit)
{
    // The length test drops a half-typed date before it is parsed, and the validity test drops an
    // impossible one. "05/03/2024" gives "2024-03-05"; "31/02/2024" has ten characters but gives
    // an empty text, which SearchCondition takes as no condition.
    const QString t = edit->GetText().trimmed();
    if (t.size() != 10)
        return QString();
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

Amount AmountField(TDataSet* d, const char* name)
{
    return table::AmountOf(d, name);
}

} // namespace

// Empty is a real answer here: both a blank combo and the NotProtocolled entry give it, and
// SearchCondition then asks for rows without a registration date.
QString TFormFatture::ChosenYear() const
{
    const QString key = DBLKEser->LookupValue().trimmed();
    return key == QLatin1String(TDMVwGestFatture::NotProtocolled) ? QString() : key;
}

// The search of the list: each filled field one condition, every value bound.
BoundCondition TFormFatture::SearchCondition() const
{
    BoundCondition c;
    // The party comes from the current row of the side's tree query, not from the search picker;
    // ApplicaRicerca copies it into the picker for display.
    if (!BtnViewAll->isChecked()) {
        TDataSet* parties = Purchases() ? m_views->CIFattCred : m_views->CIFattDeb;
        const QString party = field(parties, "IDCREDDEB");
        // With no party the bound value is null, and in SQL an equality with null is never true,
        // so the condition stays in place and the list opens empty instead of showing everybody's
        // invoices.
        c.add(L("IDCREDDEB = :FLTCREDDEB"));
        // no party in the tree: nothing is listed
        c.bind(L("FLTCREDDEB"), party.isEmpty() ? QVariant() : QVariant(party.toLongLong()));
    }
    // The combo's key is what counts; the code in EdtCodSezFlt is not read here.
    if (const QString section = DBLkSezFlt->LookupValue().trimmed(); !section.isEmpty()) {
        c.add(L("IDSEZIVA = :FLTSEZ"));
        c.bind(L("FLTSEZ"), section.toLongLong());
    }
    const QString year = ChosenYear();
    if (year.isEmpty()) {
        c.add(L("DTAREG IS NULL"));
    } else {
        // BETWEEN includes both ends: "2024" lists registrations from 2024-01-01 to 2024-12-31.
        c.add(L("DTAREG BETWEEN :FLTDAL AND :FLTAL"));
        c.bind(L("FLTDAL"), year + L("-01-01"));
        c.bind(L("FLTAL"), year + L("-12-31"));
    }
    bool ok = false;
    // An empty or unreadable number leaves ok false and adds nothing, while a typed 0 is a number
    // and does filter.
    if (const qlonglong n = EdtNumProtFlt->GetText().trimmed().toLongLong(&ok); ok) {
        c.add(L("NUMPROT = :FLTNUMPROT"));
        c.bind(L("FLTNUMPROT"), n);
    }
    // Exact match on the trimmed text. Column and parameter names are joined into the SQL, so they
    // must be constants of the code; what the user typed goes in through the binding alone.
    const auto text = [&c](const controls::TCVEdit* edit, const char* column, const char* name) {
        const QString t = edit->GetText().trimmed();
        if (t.isEmpty())
            return;
        c.add(L(column) + L(" = :") + L(name));
        c.bind(L(name), t);
    };
    text(EdtNumProtGenFlt, "NUMPROTGEN", "FLTNUMPROTGEN");
    text(EdtNumFatFlt, "NUMFAT", "FLTNUMFAT");
    if (const QString d = SearchDate(EdtDataFatFlt); !d.isEmpty()) {
        c.add(L("DTAFAT = :FLTDTAFAT"));
        c.bind(L("FLTDTAFAT"), d);
    }
    if (const QString d = SearchDate(EdtScadenzaFlt); !d.isEmpty()) {
        c.add(L("DTASCAD = :FLTDTASCAD"));
        c.bind(L("FLTDTASCAD"), d);
    }
    // Zero stands for "not filled", so it adds no condition. The value is bound in cents: 123.45
    // goes in as 12345.
    if (const Amount a = EdtImportoFlt->GetAmount(); !a.isZero()) {
        c.add(L("IMPFATT = :FLTIMPFATT"));
        c.bind(L("FLTIMPFATT"), qlonglong(a.cents()));
    }
    // Match anywhere in the column, without regard to case: "acqua" is bound as "%acqua%" and
    // finds "Fornitura Acqua", because both sides are put in upper case.
    const auto contains = [&c](const controls::TCVEdit* edit, const char* column, const char* name) {
        const QString t = edit->GetText().trimmed();
        if (t.isEmpty())
            return;
        c.add(L("UPPER(") + L(column) + L(") LIKE UPPER(:") + L(name) + L(")"));
        c.bind(L(name), L("%") + t + L("%"));
    };
    contains(EdtOggettoFlt, "NOTE", "FLTNOTE");
    contains(EdtUffIPAFlt, "CODUFFIPA", "FLTUFFIPA");
    // When the box is not ticked nothing is added, so cancelled invoices are listed together with
    // the others.
    if (ChkAnnullate->isChecked())
        c.add(L("DTAANN IS NOT NULL"));
    return c;
}

// The one place in this file that applies the search condition; the year, the tree, "Visualizza
// tutti" and a refresh of the list face all come through here. Before the form is shown, without
// its data module or with ShowOne set, it leaves everything as it is.
void TFormFatture::ApplicaRicerca()
{
    if (!m_iva || !m_shown || ShowOne)
        return;
    if (!BtnViewAll->isChecked()) {
        // the tree's party is the search picker's
        m_syncing = true;
        FramCredDebFlt->EdtIdCredDeb->SetText(
            field(Purchases() ? m_views->CIFattCred : m_views->CIFattDeb, "IDCREDDEB"));
        // The old name is cleared before the picker's change handler runs, so that it cannot stay
        // beside the new party's key.
        FramCredDebFlt->EdtDenominazione->SetText(QString());
        FramCredDebFlt->EdtIdCredDebChange();
        m_syncing = false;
    }
    TCVOraQuery* list = m_iva->CIFatture;
    // An error raised while the condition is applied is shown and goes no further; the list is
    // still opened and the commands are still set for whatever rows it has.
    try {
        movements::ApplyBoundCondition(list, SearchCondition());
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(tr("Gestione Fatture"), e.message(), IconError, BtnOk);
    }
    openSafe(list);
    AbilitaComandi();
    AbilitaNavigazione();
}

void TFormFatture::BtnViewAllClick()
{
    if (!m_iva)
        return;
    // The tree and the picker have no say while every party is listed, so both are disabled and
    // the picker is emptied. Turning the button off needs no restoring here, because
    // ApplicaRicerca writes the tree's party back into the picker.
    const bool all = BtnViewAll->isChecked();
    DBTreeCredDeb->setEnabled(!all);
    FramCredDebFlt->setEnabled(!all);
    if (all) {
        m_syncing = true;
        FramCredDebFlt->EdtIdCredDeb->SetText(QString());
        FramCredDebFlt->EdtDenominazione->SetText(QString());
        FramCredDebFlt->EdtIdCredDebChange();
        m_syncing = false;
    }
    ListGrid()->SetDataSource(m_iva->DSFatture);
    ApplicaRicerca();
}

void TFormFatture::YearChanged()
{
    if (m_filling || !m_shown)
        return;
    // The last year is compared so that choosing the same one again does not repeat the query.
    // Going from "2024" to the not protocolled entry changes the text to empty and does search.
    const QString year = ChosenYear();
    if (year == m_lastYear)
        return;
    m_lastYear = year;
    // the side's parties follow the year's row
    m_views->CIEser->locate(L("ESERREG"), year);
    ApplicaRicerca();
}

void TFormFatture::TreeChanged()
{
    // A move of the tree made by code, made before the form is shown, with every party listed or
    // away from the list face must not start a search.
    if (m_syncing || !m_shown || BtnViewAll->isChecked() || Mode != ModeViste)
        return;
    ApplicaRicerca();
}

void TFormFatture::AggiornaDati()
{
    if (!m_iva)
        return;
    // Only detail queries that are already open are refreshed; opening them is the work of
    // CaricaDettagli, after the server has loaded the copies.
    for (TDataSet* d : std::initializer_list<TDataSet*> { m_iva->CIFattAliq, m_iva->CIFattCigCup,
             m_iva->CIRitenute, m_iva->CIDettArt, m_iva->CIFatAutofat })
        if (d->active())
            refreshKeep(d);
    // With an invoice on view the list is renewed in place and the search is not run, so the
    // filters are not applied again under the user.
    if (Mode != ModeViste) {
        if (m_iva->CIFatture->active())
            refreshKeep(m_iva->CIFatture);
        return;
    }
    // a year or a party that came with the last invoice joins the side, and the list follows it
    TCVOraQuery* years = m_views->CIEser;
    if (years->active()) {
        // The years go first and are put back on the chosen one, since the parties refreshed next
        // follow the year's row.
        refreshKeep(years);
        if (form::HasRows(years))
            years->locate(L("ESERREG"), ChosenYear());
    }
    for (TDataSet* d : std::initializer_list<TDataSet*> { m_views->CIFattCred, m_views->CIFattDeb })
        if (d->active())
            refreshKeep(d);
    ApplicaRicerca();
}

void TFormFatture::BtnRefreshClick()
{
    AggiornaDati();
    // The invoice is shown again in "RICERCA" alone: during an insertion or a change,
    // MostraFattura would write the saved row over what the user has typed and reload the working
    // copies.
    if (Mode == ModeRicerca)
        MostraFattura();
    AbilitaComandi();
    AbilitaNavigazione();
}

// "Ricerche" from the invoice goes back to the list; "Visualizza" from the list shows its invoice.
void TFormFatture::BtnRicercheClick()
{
    if (Mode == ModeViste) {
        GridDblClick();
        return;
    }
    // The change of mode can be refused, and then nothing moves. It must come before AggiornaDati,
    // which looks at Mode and runs the search again just for the list face.
    if (!ImpostaModo(ModeViste))
        return;
    AggiornaDati();
    // The party is put back after the refresh, because the search has just written the tree's
    // current party into the picker.
    if (!m_rememberedParty.isEmpty() && !BtnViewAll->isChecked()) {
        FramCredDebFlt->EdtIdCredDeb->SetText(m_rememberedParty);
        DBTreeCredDeb->LocateNode(L("IDCREDDEB"), m_rememberedParty.toLongLong());
    }
}

void TFormFatture::GridDblClick()
{
    if (Mode != ModeViste || !form::HasRows(m_iva->CIFatture))
        return;
    // The party is noted before the invoice is shown, for BtnRicercheClick to return to. The mode
    // changes only if the invoice could be shown; otherwise MostraFattura has already gone back to
    // the list.
    m_rememberedParty = FramCredDebFlt->EdtIdCredDeb->GetText().trimmed();
    setPage(TSFatture);
    if (MostraFattura())
        ImpostaModo(ModeRicerca);
}

// --- one invoice ------------------------------------------------------------------------------------

bool TFormFatture::MostraFattura()
{
    if (!m_iva)
        return false;
    setPage(TSFatture);
    setDetailPage(TSAliquote);
    TCVOraQuery* list = m_iva->CIFatture;
    const QString id = GetIdFattura();
    // The key may no longer be among the listed rows, for example after a refresh; the form then
    // returns to the list. A successful locate leaves the query on the invoice, which the steps
    // below rely on.
    if (id.isEmpty() || !form::HasRows(list) || !list->locate(L("IDFATT"), id.toLongLong())) {
        ImpostaModo(ModeViste);
        return false;
    }
    fillHeaderFromRow();
    CaricaDettagli();
    // The taxable total is a sum over the working copies, so it has to wait for CaricaDettagli;
    // set with the header, it would add up the rows of the invoice shown before.
    EdtImponibile->SetAmount(TotaleImponibile());
    MostraStatoBollatura();
    showDetailTabs();
    if (Links)
        Links->Mostra();
    AbilitaComandi();
    return true;
}

void TFormFatture::fillHeaderFromRow()
{
    TCVOraQuery* row = m_iva->CIFatture;
    // Both flags go up before the first field is written, so that the change handlers that test
    // them do not take the filling for the user's input.
    m_filling = true;
    m_syncing = true;
    EdtCodSez->SetText(field(row, "CODAERARIA"));
    DBLkSez->SetLookupValue(field(row, "IDSEZIVA"));
    DBLkTipDoc->SetLookupValue(field(row, "IDTIPDOC"));
    DBLkTipoDich->SetLookupValue(field(row, "IDTIPIDICHIVA"));
    EdtCdr->SetText(field(row, "NUMCDR"));
    DBLkCdr->SetLookupValue(field(row, "NUMCDR"));
    DBLkModPag->SetLookupValue(field(row, "IDMODALITAPAG"));
    EdtRegFisc->SetText(field(row, "IDREGFISC"));
    DBLkRegFisc->SetLookupValue(field(row, "IDREGFISC"));
    EdtTipDocXML->SetText(field(row, "TIPDOCXML"));
    const QString year = field(row, "ESER");
    LEserIva->setText(year.isEmpty() ? tr("Non assegnato") : year);
    const QString protocol = field(row, "NUMPROT");
    LNumProt->setText(protocol.isEmpty() ? tr("Non Assegnato") : protocol);
    EdtDataReg->SetText(Shown(row, "DTAREG"));
    EdtNumProtGen->SetText(field(row, "NUMPROTGEN"));
    EdtDataProtGen->SetText(Shown(row, "DTAPROTGEN"));
    EdtNumFat->SetText(field(row, "NUMFAT"));
    EdtDataFat->SetText(Shown(row, "DTAFAT"));
    EdtDataScad->SetText(Shown(row, "DTASCAD"));
    // Only "S" ticks a box; a null or any other value leaves it clear.
    const auto flag
        = [&](QCheckBox* box, const char* name) { box->setChecked(field(row, name) == QLatin1String("S")); };
    flag(ChkEsigib, "FLESIGIB");
    flag(ChkSpeseCalc, "FLSPESECALC");
    flag(ChkNotula, "FLNOTULA");
    flag(ChkSplit, "FLSPLIT");
    flag(ChkRilIva, "FLRILIVA");
    EdtIdFattCred->SetText(field(row, "IDFATTCRED"));
    // The tick is not stored: it follows from the missing key of the linked invoice, and so is set
    // on an ordinary invoice too.
    ChkNCSenzaFatt->setChecked(field(row, "IDFATTCRED").isEmpty());
    LNomeFile->setText(field(row, "NOMEFILE"));
    EdtIdSdi->SetText(field(row, "IDENTIFICATIVOSDI"));
    FramCredDebFatt->EdtIdCredDeb->SetText(field(row, "IDCREDDEB"));
    FramCredDebFatt->EdtDenominazione->SetText(QString());
    FramCredDebFatt->EdtIdCredDebChange();
    LModPagXML->setText(field(row, "MODPAGXML"));
    LModPagXML->setToolTip(LModPagXML->text());
    LCodModPagXML->setText(field(row, "CODMODPAGXML"));
    EdtCodIPA->SetText(field(row, "CODUFFIPA"));
    DBLkUffIPA->SetLookupValue(field(row, "CODUFFIPA"));
    EdtTotale->SetAmount(AmountField(row, "IMPFATT"));
    EdtRitenute->SetAmount(AmountField(row, "IMPRIT"));
    EdtBollo->SetAmount(AmountField(row, "IMPBOLLO"));
    EdtPagatoIva->SetAmount(TotalePagatoIva());
    EdtPagato->SetAmount(TotalePagato());
    MNote->SetMLText(table::Field(row, "NOTE"));
    MAnnotaz->setPlainText(table::Field(row, "ANNOTAZ"));
    m_syncing = false;
    // These last steps read fields written above, such as the linked key and the stamp duty, so
    // they come at the end, with m_filling still set.
    DocumentTypeChange();
    showLinkedInvoice();
    ShowStampColour();
    m_filling = false;
}

// The invoice a note refers to, as its row reads.
void TFormFatture::showLinkedInvoice()
{
    TDataSet* linked = m_iva->CINoteCredDeb;
    const QString key = EdtIdFattCred->GetText().trimmed();
    // The linked query is not moved: its current row is compared with the key. If it stands on
    // another invoice the labels are emptied and do not show that one's data.
    const bool found = !key.isEmpty() && field(linked, "IDFATT") == key;
    LNumFatCred->setText(found ? field(linked, "NUMFAT") : QString());
    LNumProtCred->setText(found ? field(linked, "NUMPROT") : QString());
    LDataFatCred->setText(found ? Shown(linked, "DTAFAT") : QString());
    LNoteFatCred->setText(found ? Shown(linked, "NOTE") : QString());
}

void TFormFatture::showDetailTabs()
{
    const bool notes = !isNote() && form::HasRows(m_iva->CFNoteCredDebFatt);
    PCFattDett->setTabVisible(PCFattDett->indexOf(TSNoteCred), notes);
    // The vouchers grid may have no data source yet; the tab then stays hidden.
    const TDataSource* vouchers = DBGridBuoni->DataSource();
    PCFattDett->setTabVisible(PCFattDett->indexOf(TSBuoni), vouchers && form::HasRows(vouchers->dataSet()));
}

// The server copies the invoice's rows into this session's working copies, which the detail lists read.
void TFormFatture::CaricaDettagli()
{
    if (!m_iva)
        return;
    const QString id = GetIdFattura();
    QStringList args { QString(), id, GetSessionCode() };
    // Without a key the server is not called, and the queries below are closed and given a null
    // key, so no rows of the previous invoice remain.
    const bool loaded = !id.isEmpty() && call("pkIVAFattAliqRit", "fnCaricaFattAliqRit", args);
    for (TCVOraQuery* q : { m_iva->CIFattAliq, m_iva->CIRitenute, m_iva->CIDettArt, m_iva->CIFattCigCup }) {
        q->close();
        q->paramByName(L("IDFATT")).setValue(id.isEmpty() ? QVariant() : QVariant(id.toLongLong()));
        // copies that were not loaded are not shown
        if (loaded)
            openSafe(q);
    }
    AbilitaDettagli();
}

bool TFormFatture::AnnullaDettagli()
{
    const QString id = GetIdFattura();
    if (id.isEmpty())
        return false;
    QStringList args { id, GetSessionCode() };
    const bool done = call("pkIVAFattAliqRit", "fnAnnullaFattAliqRit", args);
    // The lists are closed only when the server has dropped the copies; after a failure the rows
    // stay in view and the caller gets false.
    if (done)
        for (TCVOraQuery* q : { m_iva->CIFattAliq, m_iva->CIRitenute, m_iva->CIDettArt, m_iva->CIFattCigCup })
            q->close();
    return done;
}

// --- totals -------------------------------------------------------------------------------------------

Amount TFormFatture::TotaleFattura() const
{
    // Sums are kept in whole cents, so no rounding creeps in: 100.00 taxable and 22.00 tax are
    // 10000 + 2200 = 12200, that is 122.00.
    return Amount::fromCents(
        form::SumAmount(m_iva->CIFattAliq, "IMPONIBILE") + form::SumAmount(m_iva->CIFattAliq, "IMPOSTA"));
}

Amount TFormFatture::TotaleImponibile() const
{
    return Amount::fromCents(form::SumAmount(m_iva->CIFattAliq, "IMPONIBILE"));
}

Amount TFormFatture::TotaleRitenute() const
{
    // Adds five columns of every withholding row in the working copies, whereas the header shows
    // the IMPRIT stored on the invoice's row.
    qint64 cents = 0;
    for (const char* f : { "IMPRIT", "IMPINPS", "IMPREG1", "IMPPROV1", "IMPCOM" })
        cents += form::SumAmount(m_iva->CIRitenute, f);
    return Amount::fromCents(cents);
}

Amount TFormFatture::TotalePagato() const
{
    // Read from the list's current row, like the VAT figure below, so the list must stand on the
    // invoice.
    return AmountField(m_iva->CIFatture, "PAGATO");
}

// The total less what was withheld: the amount of VAT paid.
Amount TFormFatture::TotalePagatoIva() const
{
    return AmountField(m_iva->CIFatture, "IMPPAG");
}

void TFormFatture::RicalcolaTotali()
{
    // Puts the sums of the working rows in place of the stored total that fillHeaderFromRow had
    // shown.
    EdtTotale->SetAmount(TotaleFattura());
    EdtImponibile->SetAmount(TotaleImponibile());
}

// --- stamping state and stamp duty ----------------------------------------------------------------------

void TFormFatture::MostraStatoBollatura()
{
    if (!m_iva)
        return;
    TDataSet* row = m_iva->CIFatture;
    // During an insertion the list may still stand on another invoice, whose state must not be
    // shown; a new one reads "Non Bollata".
    const bool shown = Mode != ModeInserimento && form::HasRows(row);
    const QString menu = palette().color(QPalette::Window).name();
    QString text, style;
    // Cancelled is tested first, so a cancelled invoice that also has a register number reads
    // "Annullata".
    if (shown && !field(row, "DTAANN").isEmpty()) {
        text = tr("Annullata");
        style = L("color: #ff0000; background-color: #8c0000");
    } else if (shown && !field(row, "NUMREGDEF").isEmpty()) {
        text = tr("Bollata");
        style = L("color: #008000; background-color: ") + menu;
    } else {
        text = tr("Non Bollata");
        style = L("color: #8c0000; background-color: ") + menu;
    }
    LStatoBollatura->setText(text);
    LStatoBollatura->setStyleSheet(style);
}

void TFormFatture::ShowStampColour()
{
    const bool stamped = EdtBollo->GetAmount().cents() > 0;
    // The selector holds the colour to the panel itself; without it the style would pass on to the
    // label and the field inside.
    PnlBollo->setStyleSheet(stamped ? L("#PnlBollo { background-color: #800000; }") : QString());
    LBollo->setStyleSheet(
        stamped ? L("color: #800000; font-weight: bold; background-color: palette(window)") : QString());
}

// --- the commands of the side bar that open other forms ----------------------------------------------------

void TFormFatture::BtnPagamentiClick()
{
    const QString id = GetIdFattura();
    if (id.isEmpty()) {
        ShowMsgDlg(tr("Gestione Fattura"), tr("Nessuna fattura selezionata"), IconInfo, BtnOk);
        return;
    }
    QStringList io { FormCaption, FormUser, FormRights, id };
    OpenDialog(Dialog::Pagamenti, io);
    // The list is refreshed before the invoice is shown again, because the paid amounts in the
    // header come from the list's row.
    AggiornaDati();
    if (Mode == ModeRicerca)
        MostraFattura();
}

void TFormFatture::BtnPrimaNotaClick()
{
    const QString id = GetIdFattura();
    if (id.isEmpty()) {
        ShowMsgDlg(tr("Gestione Fattura"), tr("Nessuna fattura selezionata"), IconInfo, BtnOk);
        return;
    }
    // Disabled while the entries are being opened, so that a second click cannot ask for them
    // twice.
    BtnPrimaNota->setEnabled(false);
    form::OpenJournalEntries(FormCaption, FormUser, FormRights, 8, id);
    BtnPrimaNota->setEnabled(true);
}

void TFormFatture::BtnAnagrCredClick()
{
    creditors::TFormDebCred::ShowForm(FormCaption, FormUser, FormRights);
    refreshKeep(m_iva->CIUfficiIPA);
}

} // namespace corvan::invoices
