/*
 * Adds to a real-estate card the commands that change the asset's state, and prints the card. The
 * constructor puts buttons beside the form's own and wires them. A disposal press asks CambioStato
 * for the next state and writes it to the form's EdtCodStato, whose text change redraws the
 * captions, while Abilita opens or closes the fields. The passage into the inventory and the value
 * variation go through a stored call or a dialog, then reread the form's data. The print asks the
 * database for view names, opens them, narrows the shared lists to one asset and runs the report
 * on them.
 */
#include "inventory/real_estate/FrmGestBIState.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/real_estate/FrmAttiPr.h"
#include "inventory/real_estate/FrmGestBI.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMStampeInv.h"
#include "inventory/assets/dialogs/FrmDlgVarBeni.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateReader.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "values/MultiLang.h"
#include "values/TextHelpers.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <utility>
#include <vector>

namespace corvan::inventory {

namespace {

// Shared by every card in the process, since it is no member. While it is empty, StampaScheda
// shows its document in the preview.
TGestBIStato::PrintOutput g_printOutput;

// What each disposal button does to a state: the first row that matches, "*" any state.
struct StateRow {
    DisposalButton button;
    const char* from;
    const char* to;
    // True makes Cessazione empty the disposal fields, and Didascalie show the undo caption.
    bool undo;
};
// Row order matters: the "*" row of a button must come after its exact rows, or it would hide
// them. With Cessazione, "F" goes back to "I", "C" becomes "X" and "X" returns to "C"; "I" or "A"
// match no exact row and become "F".
const StateRow kStates[] = {
    { DisposalButton::Cessazione, "F", "I", true },
    { DisposalButton::Cessazione, "X", "C", true },
    { DisposalButton::Cessazione, "C", "X", false },
    { DisposalButton::Cessazione, "*", "F", false },
    { DisposalButton::AttesaCessazione, "A", "I", true },
    { DisposalButton::AttesaCessazione, "*", "A", false },
};

// The caption of each button while pressing it would set the state, and while it would take it back.
struct Captions {
    const char* set;
    const char* undo;
};
// Indexed by the number of the DisposalButton, so the entries must keep the order of that enum.
// The texts are just marked here and translated in Didascalie; their context must stay the class
// name for tr to find them.
const Captions kCaptions[] = { { QT_TRANSLATE_NOOP("corvan::inventory::TGestBIStato", "Imposta Cessazione"),
                                   QT_TRANSLATE_NOOP("corvan::inventory::TGestBIStato", "Annulla Cessazione") },
    { QT_TRANSLATE_NOOP("corvan::inventory::TGestBIStato", "Attesa Cessazione"),
        QT_TRANSLATE_NOOP("corvan::inventory::TGestBIStato", "Annulla Attesa Cessazione") } };

// The comparison is exact, with no trimming or change of case, which is why Abilita trims the
// state before asking.
bool Disposed(const QString& state) { return state == QLatin1String("F") || state == QLatin1String("A") || state == QLatin1String("X"); }

// The row layout that holds `w`, to put a command beside it.
QBoxLayout* RowOf(QLayout* in, QWidget* w)
{
    // An item that holds a widget or a spacer has no layout, so the recursion arrives here with
    // null and this ends that branch.
    if (!in)
        return nullptr;
    // Just a box layout that holds the widget directly will do, because Beside needs an index to
    // insert at. A grid, or a box further out, is searched through its items instead.
    if (auto* box = qobject_cast<QBoxLayout*>(in); box && box->indexOf(w) >= 0)
        return box;
    for (int i = 0; i < in->count(); ++i)
        if (QBoxLayout* found = RowOf(in->itemAt(i)->layout(), w))
            return found;
    return nullptr;
}

void Beside(QWidget* anchor, QWidget* added)
{
    // The layout also makes the added widget a child of the widget it lays out, whatever parent it
    // was created with. When no row holds the anchor, nothing is inserted. The anchor must have a
    // parent widget.
    if (QBoxLayout* row = RowOf(anchor->parentWidget()->layout(), anchor))
        row->insertWidget(row->indexOf(anchor) + 1, added);
}

// The card print of each kind: its view function, template and whether it has accessories and a location.
struct CardPrint {
    const char* function;
    const char* file;
    // Also decides whether the stored function gets a fourth argument and whether the accessory
    // and location pipelines are built.
    bool accessories;
};
CardPrint PrintOf(RealEstateKind kind)
{
    switch (kind) {
    case RealEstateKind::Buildings: return { "fnVwPRNFabbricato", "RptSchedaFabbr.rtm", true };
    case RealEstateKind::Land: return { "fnVwPRNTerreno", "RptSchedaTerr.rtm", true };
    case RealEstateKind::Roads: return { "fnVwPRNReteViaria", "RptSchedaRete.rtm", false };
    case RealEstateKind::PublicWorks: break;
    }
    // Public works leave the switch to arrive here, so the function returns a value on every path.
    return { "fnVwPRNOperaPubbl", "RptSchedaOpere.rtm", true };
}

} // namespace

StateChange CambioStato(DisposalButton button, const QString& state)
{
    // Spaces and case are ignored: " f " becomes "F", so the Cessazione button yields state "I"
    // with undo true.
    const QString s = state.trimmed().toUpper();
    for (const StateRow& r : kStates)
        if (r.button == button && (s == QLatin1String(r.from) || qstrcmp(r.from, "*") == 0))
            return { L(r.to), r.undo };
    return { s, false };
}

// The form becomes the parent of this object, and the reference to it is kept. Its tabs and
// controls must already be built, since they are looked up and used here without a test for null.
TGestBIStato::TGestBIStato(TFormGestBI& form) : QObject(&form), m_form(form)
{
    QWidget* tab = m_form.PCDettagliBI->findChild<QWidget*>(L("TSCessazione"));
    auto* grid = qobject_cast<QGridLayout*>(tab->layout());
    // the deed row is the form's own (its caption opens the look-up); the disposal buttons go below it
    const int row = grid->rowCount();
    auto* buttons = new QHBoxLayout;
    BtnCessazione = Named(new QPushButton(tab), "BtnCessazione");
    BtnAlien = Named(new QPushButton(tab), "BtnAlien");
    buttons->addWidget(BtnCessazione);
    buttons->addWidget(BtnAlien);
    buttons->addStretch();
    grid->addLayout(buttons, row, 0, 1, 6);
    // The empty row below the buttons takes the spare height, so the deed row and the buttons stay
    // together at the top.
    grid->setRowStretch(row + 1, 1);

    BtnBeneInv = TrCaption(Named(new QPushButton(&m_form), "BtnBeneInv"), QT_TR_NOOP("Passa in\ninventario"), tr);
    TrCaption(BtnBeneInv, QT_TR_NOOP("Trasferisci il bene in inventario"), tr, CaptionRole::ToolTip);
    Beside(m_form.BtnImmob, BtnBeneInv);
    TrCaption(m_form.BtnImmob, QT_TR_NOOP("Immobilizzazione di un bene"), tr, CaptionRole::ToolTip);
    btnStampa = TrCaption(Named(new QPushButton(&m_form), "btnStampa"), QT_TR_NOOP("Stampa"), tr);
    Beside(m_form.BtnRefresh, btnStampa);
    // The third button of the maintenance tab is the anchor, so the new command lands to its right
    // and shares its parent.
    QPushButton* lastWork = m_form.ManutStraordinarie().buttons[2];
    BtnVarMan = TrCaption(Named(new QPushButton(lastWork->parentWidget()), "BtnVarMan"), QT_TR_NOOP("Crea Variazione"), tr);
    TrCaption(BtnVarMan, QT_TR_NOOP("Crea la variazione sulla manutenzione selezionata"), tr, CaptionRole::ToolTip);
    Beside(lastWork, BtnVarMan);

    connect(BtnCessazione, &QPushButton::clicked, this, [this] { Cessazione(DisposalButton::Cessazione); });
    connect(BtnAlien, &QPushButton::clicked, this, [this] { Cessazione(DisposalButton::AttesaCessazione); });
    // Listening to the text covers a state written by code as well as by the buttons, so the
    // captions follow it without a call from whoever wrote it.
    connect(m_form.EdtCodStato, &QLineEdit::textChanged, this, [this] { Didascalie(); });
    connect(BtnBeneInv, &QPushButton::clicked, this, [this] { BeneInInventario(); });
    connect(BtnVarMan, &QPushButton::clicked, this, [this] { CreaVariazione(); });
    connect(btnStampa, &QPushButton::clicked, this, [this] { StampaScheda(); });
    // The signal comes just when the text changes, so the two disposal buttons would have no
    // caption until then.
    Didascalie();
}

void TGestBIStato::Didascalie()
{
    // The captions come from the same table as the presses: CambioStato is asked what a press
    // would do and its new state is ignored. In state "X" the first button reads "Annulla
    // Cessazione" and the second "Attesa Cessazione".
    const QString state = m_form.EdtCodStato->GetText();
    const std::pair<QPushButton*, DisposalButton> buttons[] = { { BtnCessazione, DisposalButton::Cessazione },
        { BtnAlien, DisposalButton::AttesaCessazione } };
    for (const auto& [button, which] : buttons) {
        const Captions& c = kCaptions[int(which)];
        button->setText(tr(CambioStato(which, state).undo ? c.undo : c.set));
    }
}

void TGestBIStato::Cessazione(DisposalButton button)
{
    // Outside modification and insertion a press does nothing, even when the method is called
    // directly rather than from a button.
    const QString mode = m_form.Mode();
    if (mode != TFormGestBI::ModeModifica && mode != TFormGestBI::ModeInserimento)
        return;
    const StateChange change = CambioStato(button, m_form.EdtCodStato->GetText());
    // Taking a disposal back empties its motive, date, notes and deed key, so no details stay on
    // an asset that is no longer disposed of. Setting one leaves them for the user to fill in.
    if (change.undo) {
        m_form.EdtMotCess->SetText(QString());
        m_form.CmBMotCess->SetLookupValue(QString());
        m_form.EdtDataCess->SetDate(QDate());
        m_form.MNoteCess->SetMLText(QString());
        m_form.EdtIdAttoCess->SetText(QString());
    }
    // The state must be written before Abilita runs, because Abilita reads it back from this
    // control to decide which fields to open. Just the card's controls change here; this method
    // makes no stored call.
    m_form.EdtCodStato->SetText(change.state);
    Abilita();
}

void TGestBIStato::Abilita()
{
    // Nothing in this class listens to the mode, the rights or the maintenance rows, so this must
    // be called again after one of them changes.
    const QString mode = m_form.Mode();
    const bool editing = mode == TFormGestBI::ModeModifica || mode == TFormGestBI::ModeInserimento;
    const QString state = m_form.EdtCodStato->GetText().trimmed();
    // The disposal fields open while the card is being edited and the state is "F", "A" or "X". In
    // state "I" they stay closed until a disposal button is pressed.
    const bool disposed = editing && Disposed(state);
    for (QWidget* w : std::initializer_list<QWidget*> { m_form.EdtMotCess, m_form.CmBMotCess,
             m_form.EdtDataCess, m_form.LbAttoCess, m_form.EdtDesAttoCess, m_form.BtnDelAttoCess })
        w->setEnabled(disposed);
    // The notes stay enabled in editing even without a disposal, but read-only, so a long text can
    // still be scrolled and selected.
    m_form.MNoteCess->setEnabled(editing);
    m_form.MNoteCess->setReadOnly(!disposed);
    BtnCessazione->setEnabled(editing && m_form.m_rights.modify);
    BtnAlien->setEnabled(editing && m_form.m_rights.modify);
    // an asset under construction, shown and not being changed
    BtnBeneInv->setEnabled(mode == TFormGestBI::ModeRicerca && m_form.m_immobilisation && state == QLatin1String("C") && m_form.m_rights.modify);
    BtnBeneInv->setVisible(m_form.Kind() != RealEstateKind::Land);
    BtnVarMan->setEnabled((mode == TFormGestBI::ModeRicerca || mode == TFormGestBI::ModeModifica) && !Disposed(state) &&
                          m_form.ManutStraordinarie().query->active() && !m_form.ManutStraordinarie().query->isEmpty());
    btnStampa->setEnabled(mode != TFormGestBI::ModeInserimento && m_form.m_rights.print);
    Didascalie();
}

// Runs in a fixed order: confirmation, lock, stored call, then the refresh of list and card. It
// returns false as soon as a step is refused, before the later ones.
bool TGestBIStato::BeneInInventario()
{
    if (!m_form.m_immobilisation || m_form.Mode() != TFormGestBI::ModeRicerca)
        return false;
    if (ShowMsgDlg(m_form.m_caption, tr("Sicuro di voler procedere?"), IconWarning, BtnAnnulla | BtnOk) != ResultOk)
        return false;
    // The lock is taken after the confirmation, so answering no leaves nothing locked.
    if (!m_form.bloccaBene())
        return false;
    const QStringList owners = m_form.Proprietario();
    // The owner's items 0, 2 and 3 are passed, item 1 is skipped; a shorter list gives empty
    // strings instead of failing.
    QStringList args { owners.value(0), owners.value(2), owners.value(3), GetSessionCode() };
    // Read before the search is reset and the list refreshed, because it is needed afterwards to
    // find the asset again.
    const QString key = m_form.EdtNum->GetText().trimmed();
    if (!m_form.call(L("PkInventario"), L("fnBeneInInventario"), args)) {
        // the call was refused: the asset is nobody's to keep
        m_form.sbloccaBene();
        return false;
    }
    m_form.azzeraRicerca();
    TCVOraQuery* full = m_form.m_dm->Lista(m_form.Kind(), 2);
    m_form.Aggiorna();
    // Locating has to come after Aggiorna and before CaricaScheda, so that the card is loaded with
    // the list already moved to this asset.
    full->locate(L(KindInfo(m_form.Kind()).key), key.toLongLong());
    m_form.CaricaScheda();
    return true;
}

bool TGestBIStato::CreaVariazione()
{
    TCVOraQuery* works = m_form.ManutStraordinarie().query;
    const QString asset = m_form.EdtNum->GetText().trimmed();
    // The dialog needs an asset key and a current maintenance row; without either there is nothing
    // to start from.
    if (asset.isEmpty() || !works->active() || works->isEmpty())
        return false;
    // without a percentage the amount is nought; the user may still type one
    if (works->fieldByName(L("PERCRIVALUT"))->asFloat() == 0)
        ShowMsgDlg(m_form.m_caption, tr("Non è stata specificata la percentuale di rivalutazione: non è possibile calcolare l'importo della variazione"),
            IconInfo, BtnOk);
    // Worked out even after the message about a zero percentage, which informs the user and does
    // not stop the operation.
    const QString amount = m_form.Inventario()->CalcImportoRivalutazione();
    const QString invoice = m_form.m_fromInvoice ? m_form.InvoiceKey() : QString();
    // Closing the dialog with anything but mrOk returns here, so the lists and the card are not
    // read again.
    if (dialogs::TFormDlgVarBeni::ShowForm(TFormGestBI::ModeInserimento, asset, amount,
            table::Shown(works, "DTAINIZIOLAV"), Field(works, "IDMANUTSTR"), invoice,
            KindInfo(m_form.Kind()).cardKind)
        != dialogs::mrOk)
        return false;
    TFormGestBI::Detail& variations = m_form.Variazioni();
    // The rows are refreshed before the total is taken and the card reread; otherwise the form
    // would still show the figures from before the dialog.
    table::RefreshKeepingPosition(variations.query);
    m_form.Totale(variations);
    m_form.rileggiScheda();
    return true;
}

TGestBIStato::PrintOutput TGestBIStato::SetPrintOutput(PrintOutput output)
{
    // The former output is handed back so that a caller can set it again afterwards. Passing an
    // empty function brings the preview back.
    return std::exchange(g_printOutput, std::move(output));
}

// Returns null when there is no key or print right, when the call is refused, when a view name
// comes back empty or when no document is produced. Template and run errors are also shown to the
// user.
std::shared_ptr<report::Document> TGestBIStato::StampaScheda()
{
    const RealEstateKind kind = m_form.Kind();
    const RealEstateKindInfo& k = KindInfo(kind);
    const CardPrint p = PrintOf(kind);
    // In list mode the key comes from the current row of the list, otherwise from the number on
    // the card.
    const QString key = m_form.Mode() == TFormGestBI::ModeViste ? Field(m_form.ListaCorrente(), k.key) : m_form.EdtNum->GetText().trimmed();
    if (key.isEmpty() || !m_form.m_rights.print)
        return {};
    // the card's rows go into the print, printed from the list too
    m_form.apriScheda();
    // Each "?" is a place for a result: after the call, argument 2 holds the card's view and
    // argument 3 the accessories' view. Roads pass three arguments, so reading position 3 gives an
    // empty string, which the test below accepts for them.
    QStringList args { key, GetSessionCode(), L("?") };
    if (p.accessories)
        args << L("?");
    if (!m_form.call(L("pkInventStampe"), L(p.function), args))
        return {};
    const QString card = args.value(2).trimmed(), accessories = args.value(3).trimmed();
    // an empty name never reaches a query
    if (card.isEmpty() || (p.accessories && accessories.isEmpty()))
        return {};

    TDMStampeInv* prints = m_form.m_prints.get();
    // Closes the query and drops any master link and filter before giving it the new statement, so
    // nothing of its former use narrows the rows. The view name goes into the text and the key is
    // bound: view V with key column K gives "SELECT * FROM V WHERE K = :K".
    const auto prepare = [&](TCVOraQuery* q, const QString& view, const QStringList& languages) {
        q->close();
        q->setMasterSource(nullptr);
        q->setFilterSql(QString());
        q->setSql(L("SELECT * FROM %1 WHERE %2 = :%2").arg(view, L(k.key)));
        q->setLanguageFields(languages);
        q->paramByName(L(k.key)).setValue(key.toLongLong());
        q->open();
    };
    // These columns are declared as language fields before the query opens. Every kind but land
    // adds one more, and roads a further four.
    QStringList languages { L("DESTIPOBENE"), L("DESAMMCOEFF"), L("DESTITOLOPROPR"), L("DESPROVENIENZA"), L("DESMOTIVOCESSAZ") };
    if (kind != RealEstateKind::Land)
        languages << L("DESCONSERVAZ");
    if (kind == RealEstateKind::Roads)
        languages << L("DESCRIZIONE") << L("DESCR") << L("DESFRAZIONE") << L("DESCITTA");
    prepare(prints->Query, card, languages);
    if (p.accessories)
        prepare(prints->Query1, accessories, { L("DESACCESSORIO") });

    // the asset alone in its list and its location alone in the locations, as they were afterwards
    TCVOraQuery* full = m_form.m_dm->Lista(kind, 2);
    TCVOraQuery* locations = m_form.Inventario()->PILocalizzazioni;
    // Puts a data set's filter back when its scope ends, by whichever way. The filter is switched
    // off first, so the old text and the old flag are set without filtering on a mixture of the
    // two.
    struct Restore {
        TDataSet* data;
        QString filter;
        bool filtered;
        ~Restore()
        {
            data->setFiltered(false);
            data->setFilter(filter);
            data->setFiltered(filtered);
        }
    };
    // The former filter is read before it is replaced. The result is built directly in the
    // caller's variable; a discarded result would restore the filter at once.
    const auto only = [](TDataSet* data, const QString& condition) {
        const QString before = data->filter();
        const bool was = data->filtered();
        data->setFiltered(false);
        data->setFilter(condition);
        data->setFiltered(true);
        return Restore { data, before, was };
    };
    // Declared outside the block because it is needed after the two filters have been restored at
    // the block's end.
    std::shared_ptr<report::Document> doc;
    {
        const Restore asset = only(full, L("%1 = %2").arg(L(k.key)).arg(key.toLongLong()));
        full->first();
        // The list stands on the one asset left by the filter, so this is its location. A list
        // without that field gives 0.
        const qint64 place = full->findField(L("IDLOCALIZZAZ")) ? full->fieldByName(L("IDLOCALIZZAZ"))->asInteger() : 0;
        // Roads filter on -1, not on a location of theirs, and get no location pipeline below.
        const Restore location = only(locations, L("IDLOCALIZZAZ = %1").arg(p.accessories ? place : -1));

        TCVOraSession* session = prints->Query->session();
        const QChar digit = session ? CurrentLanguageDigit(session->multiLangOrd()) : QLatin1Char('0');
        const print::OptionSource& options = print::PrintOptions();
        const print::LanguageMenu menu = print::LanguageMenu::forLanguage(digit);
        const QString file = L(p.file);
        const QString path = print::TemplatePath(options, file, &menu, false, false);
        // With no template path the loader is not called; a result without a report carries the
        // message, so both failures go through the same test.
        report::TemplateResult t = path.isEmpty() ? report::TemplateResult { nullptr, print::TemplateNotFoundText(options, file, &menu, false, false) }
                                                  : report::loadTemplate(path);
        if (!t) {
            ShowMsgDlg(m_form.m_caption, t.error, IconError, BtnOk);
        } else {
            std::vector<std::pair<const char*, TDataSet*>> sources { { "DBPipeBene", full }, { "DBPipeDescr", prints->Query },
                { "DBPipeCatUrb", m_form.m_dm->CatastoUrbano(kind) }, { "DBPipeCatTer", m_form.m_dm->CatastoTerreni(kind) },
                { "DBPipeConsegn", m_form.Consegnatari().query }, { "DBPipeVariaz", m_form.Variazioni().query },
                { "DBPipeAmmort", m_form.PianoBene().query }, { "DBPipeUtenze", m_form.Utenze().query },
                { "DBPipeVincoli", m_form.Vincoli().query }, { "DBPipeConcess", m_form.Concessioni().query } };
            if (p.accessories)
                sources.insert(sources.end(), { { "DBPipeAccess", prints->Query1 }, { "DBPipeLocaliz", locations } });
            if (kind == RealEstateKind::Buildings || kind == RealEstateKind::PublicWorks)
                sources.push_back({ "DBPipeAssic", m_form.Assicurazioni().query });
            if (kind == RealEstateKind::Roads) {
                // follows the road of the list
                if (!m_form.m_dm->PIReteCaratTec->active())
                    m_form.m_dm->PIReteCaratTec->open();
                sources.push_back({ "DBPipeCarattTecn", m_form.m_dm->PIReteCaratTec });
            }
            // The runner is given bare pointers, so this vector owns the pipelines and must
            // outlive the run. Being declared before the runner, it is destroyed after it.
            std::vector<std::unique_ptr<report::DataSetPipeline>> pipes;
            report::ReportRunner runner(t.report);
            for (const auto& [name, data] : sources) {
                // A closed data set is still handed over under its name, but first() is called
                // just on an open one.
                if (data->active())
                    data->first();
                pipes.push_back(std::make_unique<report::DataSetPipeline>(L(name), data));
                runner.setPipeline(pipes.back().get());
            }
            report::RunResult r = runner.run();
            if (!r)
                ShowMsgDlg(m_form.m_caption, r.error, IconError, BtnOk);
            // Taken even after an error message, so whether there is a document is decided by the
            // pointer further down.
            doc = r.document;
        }
    }
    // Runs after the block, when the list has its own filter again, to bring it back to the
    // printed asset.
    full->locate(L(k.key), key.toLongLong());
    prints->Query->close();
    prints->Query1->close();
    if (!doc)
        return {};
    if (g_printOutput)
        g_printOutput(doc);
    else
        report::showPreview(doc, &m_form);
    return doc;
}

} // namespace corvan::inventory
