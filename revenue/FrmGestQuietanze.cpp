// The receipts form: opening and closing, the receipt list and its search, the modes with the
// receipt's lock, the pages of the link lines and their stored calls, and the bulk commands.

#include "revenue/FrmGestQuietanze.h"

#include "budget/structure/FramCapArt.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "core/table/RightsPanel.h"
#include "creditors/FramCredDeb.h"
#include "creditors/FrmDebCred.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgCodGest.h"
#include "movements/FrmLeggenda.h"
#include "movements/MovementFormTools.h"
#include "revenue/FrmDlgImpDest.h"
#include "revenue/FrmQuietanzeDialogs.h"
#include "revenue/FrmStampaQuietanze.h"
#include "revenue/RevenuePrintSupport.h"
#include "revenue/data/DMGestEntrata.h"
#include "revenue/data/DMQuietanze.h"
#include "values/Formats.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidgetItem>
#include <memory>

namespace corvan::revenue {

namespace {

// Runs the receipts form from opening to closing. ShowForm creates the data modules, Setup builds
// and connects the form, and FormShow opens the queries and enters browse mode. Moving in the tree
// or in a page's grid then loads the edits through CaricaPagine, caricaLink and caricaDettaglio.
// ImpostaModo takes the receipt's lock for inserting or changing and gives it back on return to
// browse mode; the changes go to the database as stored calls, after which the lists are read
// again. m_loading holds back the handlers during such reads, and closeData has to run before the
// data modules are destroyed.
QString L(const char* s) { return QString::fromUtf8(s); }

// The database package of the stored functions used by this form. The member call adds it, and so
// does the direct CallStoredFunction in BtnGeneraRevClick.
const QString kPackage = QStringLiteral("pkRilevRegolTes");

// When set, ShowForm hands the shown form to this function instead of running the modal loop, so
// the form can be worked by code. It lasts until SetDriver replaces it.
TFormGestQuietanze::Driver g_driver;

movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }

// The trimmed value of a field in the current row. A missing, closed or empty data set gives an
// empty string, so the loading methods can fill their edits without testing first, and clear them
// by the same path.
QString Current(TDataSet* d, const char* field)
{
    return d && d->active() && !d->isEmpty() ? table::Field(d, field).trimmed() : QString();
}

// The counterpart of Current for labels: it gives the text as the field displays it, where Current
// gives the value used for comparisons, keys and stored calls. The two are not interchangeable for
// dates and amounts.
QString Shown(TDataSet* d, const char* field)
{
    return d && d->active() && !d->isEmpty() ? table::ShownText(d->findField(L(field))) : QString();
}

bool HasRows(TDataSet* d) { return d && d->active() && !d->isEmpty(); }

// An amount field of the current row as the amount edits take it ("1234,56"), "" when null.
QString AmountText(TDataSet* d, const char* field)
{
    if (!HasRows(d))
        return QString();
    const TField* f = d->findField(L(field));
    // A null amount stays an empty text and does not become a zero, so an edit can show that
    // nothing is recorded.
    if (!f || f->isNull())
        return QString();
    return f->asAmount().toWireText();
}

// Text that cannot be read as an amount gives a default Amount instead of an error, so mostraDest
// can call it on whatever ImpDest holds.
Amount Wire(const QString& text) { return Amount::parse(text.trimmed()).value_or(Amount()); }

// The position in this list is the item index of CBOrdineE. Item 2, "Importo", sorts by IMPORTO. A
// change to the items in retranslateUi needs the same change here, in the same order.
const QStringList kOrders{L("NUMQUIET"), L("IDCREDDEB"), L("IMPORTO"), L("NUMDOC")};

} // namespace

// Makes the two forms reachable by name through the command dispatcher. The names are lookup keys,
// so they have to match what the callers ask for. The forms' own results are dropped and an empty
// QVariant goes back.
void RegisterReceiptForms()
{
    auto& d = CommandDispatcher::instance();
    d.RegisterShowForm(L("TFormGestQuietanze.ShowForm"), [](const ShowFormArgs& a) {
        TFormGestQuietanze::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    // the menu passes 1: the print holds a receipts module of its own
    d.RegisterShowForm(L("TFormStampaQuietanze.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaQuietanze::ShowForm(a.caption, a.user, a.constants.isEmpty() ? 1 : a.constants.first().toInt());
        return QVariant();
    });
}

// Returns the previous driver so that the caller can put it back afterwards. Passing an empty
// Driver makes ShowForm use the modal loop again.
TFormGestQuietanze::Driver TFormGestQuietanze::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

// Opens the form and returns its dialog result, or the driver's own result when one is set.
// FormShow is called explicitly on both paths, and on the modal one before exec, so the data is
// loaded when the user first sees the window.
int TFormGestQuietanze::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    movements::TDMGestGenerale* general = General();
    if (general)
        general->RipristinaQuery();
    TCVOraSession* s = RevenueSession();
    // the revenue module first, then the form, then the receipts module go, also on an exception
    auto receipts = std::make_unique<TDMQuietanze>(s);
    auto revenue = std::make_unique<TDMGestEntrata>(s);
    int result = 0;
    // The form keeps plain pointers to both modules and does not own them. A form destroyed
    // without having been closed runs closeData in its destructor, which still reads the receipts
    // module, so receipts is declared before the form.
    auto form = std::make_unique<TFormGestQuietanze>();
    form->Setup(receipts.get(), revenue.get(), caption, user, rights);
    if (g_driver) {
        form->show();
        form->FormShow();
        result = g_driver(*form);
        // A driver may return without closing the form; done is then called for it, so that the
        // queries are closed and a held lock is given back.
        if (!form->m_closed)
            form->done(QDialog::Rejected);
    } else {
        form->setWindowState(Qt::WindowMaximized);
        form->FormShow();
        result = form->exec();
    }
    revenue.reset();
    form.reset();
    receipts.reset();
    return result;
}

TFormGestQuietanze::TFormGestQuietanze(QWidget* parent) : QDialog(parent) { setObjectName(L("FormGestQuietanze")); }

// The second way to closeData, for a form that goes away without passing through done. The flag
// m_closed keeps the two from both doing the work.
TFormGestQuietanze::~TFormGestQuietanze()
{
    if (!m_closed)
        closeData();
}

// Has to be called once before FormShow. The modules are stored first, because connectCommands
// connects to their queries, and buildUi comes before connectCommands, because that method uses
// the controls directly.
void TFormGestQuietanze::Setup(TDMQuietanze* data, TDMGestEntrata* revenue, const QString& caption, const QString& user,
                               const QString& rights)
{
    m_data = data;
    m_revenue = revenue;
    m_caption = caption;
    m_user = user;
    m_rights = rights;
    // The query text is saved before a search has added conditions. BtnApplicaRicercaClick starts
    // from this copy each time; without it the conditions of successive searches would pile up.
    m_baseSql = m_data->CTRilevRegol->sql();
    buildUi();
    connectCommands();
    retranslateUi();
    setWindowTitle(caption);
    table::ShowRightsPanel(StatusBar->PanelByName(L("Autorizzazione")), rights);
    StatusBar->PanelByName(L("Utente"))->setText(table::UserPanelText(user, table::UserBlanks::Two));
}

void TFormGestQuietanze::retranslateUi()
{
    RetranslateCaptions(this);
    {
        // Clearing and refilling the combo changes its index, and that would run CBOrdineEChange
        // and read the whole receipt list again just for a change of language. The old index is
        // put back under the same block.
        const QSignalBlocker block(CBOrdineE);
        const int at = std::max(0, CBOrdineE->currentIndex());
        CBOrdineE->clear();
        CBOrdineE->addItems({tr("Numero Quietanza"), tr("Debitore"), tr("Importo"), tr("Numero Documento")});
        CBOrdineE->setCurrentIndex(at);
    }
    // The kind is read before the items are replaced. The blocker below then keeps RGTipoChange
    // from reopening the detail query while the same kind is being set again; no choice becomes
    // item 0.
    const int kind = RGTipo->ItemIndex();
    {
        const QSignalBlocker block(RGTipo);
        RGTipo->SetItems({tr("Collegati"), tr("Scollegati"), tr("Con Disponibilità")});
        RGTipo->SetItemIndex(kind < 0 ? 0 : kind);
    }
    StatusBar->PanelByName(L("Utente"))->setText(table::UserPanelText(m_user, table::UserBlanks::Two));
}

void TFormGestQuietanze::changeEvent(QEvent* event)
{
    // The controls are made in Setup and not in the constructor, so a language change could arrive
    // before they exist. StatusBar is tested for that reason.
    if (event->type() == QEvent::LanguageChange && StatusBar)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TFormGestQuietanze::connectCommands()
{
    DBLKEser->SetLookupTable(m_data->DSAnno);
    DBLKEser->SetLookupField(L("ESER"));
    DBLKEser->SetSelected({L("ESER\t6\tEsercizio")});
    connect(DBLKEser, &controls::TCVDBLookupCombo::OnChange, this, [this] { DBLKEserChange(); });
    connect(CBOrdineE, &QComboBox::currentIndexChanged, this, [this] { CBOrdineEChange(); });
    connect(BtnEsclContab, &QPushButton::clicked, this, [this] { BtnEsclContabClick(); });
    connect(BtnSelTutti, &QPushButton::clicked, this, [this] { BtnSelTuttiClick(); });
    connect(BtnApplicaRicerca, &QPushButton::clicked, this, [this] { BtnApplicaRicercaClick(); });

    attachTree(true);
    // Chooses font and colour of a receipt in the tree, the first matching rule winning. A posted
    // receipt is struck out whether or not it is selected. Otherwise the text is bold, and
    // FLSELEZIONE at "S" comes before the white of the selection, which comes before the colour by
    // sign. An unposted receipt of -500 that is neither marked nor selected is bold in
    // ColorNegative.
    DBTreeRevCont->SetOnDrawNode([](const controls::TCVDBTreeView::Node& node, bool selected, QFont& font, QColor& color) {
        const bool isPosted = node.values.value(L("FLCONTAB")).toString() == QLatin1String("S");
        const bool negative = node.values.value(L("IMPORTO")).toLongLong() < 0;
        if (isPosted) {
            color = negative ? movements::TFormLeggenda::ColorNegative()
                             : movements::TFormLeggenda::ColorPosted();
            font.setStrikeOut(true);
            font.setBold(false);
            return;
        }
        font.setBold(true);
        if (node.values.value(L("FLSELEZIONE")).toString() == QLatin1String("S"))
            color = movements::TFormLeggenda::ColorNotLinked();
        else if (selected)
            color = Qt::white;
        else
            color = negative ? movements::TFormLeggenda::ColorNegative()
                             : movements::TFormLeggenda::ColorToPost();
    });
    // posted receipts are never selected
    connect(DBTreeRevCont, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Taking an item out of the selection would send itemSelectionChanged again and call this
        // handler from within itself, so the tree's signals are held back during the loop.
        const QSignalBlocker block(DBTreeRevCont);
        for (QTreeWidgetItem* item : DBTreeRevCont->selectedItems())
            if (DBTreeRevCont->NodeOf(item).values.value(L("FLCONTAB")).toString() == QLatin1String("S"))
                item->setSelected(false);
    });
    connect(DBTreeRevCont, &QTreeWidget::currentItemChanged, this, [this] {
        // While a receipt is being edited, or a list is being read again, a change of current item
        // must not reload the pages: it would overwrite typed values or run once for many rows.
        if (m_mode == table::ModeRicerca && !m_loading) {
            CaricaPagine();
            AggiornaPulsanti();
        }
    });
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { paginaCambiata(); });

    connect(BtnInserimento, &QPushButton::clicked, this, [this] { BtnInserimentoClick(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { BtnModificaClick(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] { BtnAbbandonaClick(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { BtnCancellaClick(); });
    connect(BtnModMultDeb, &QPushButton::clicked, this, [this] { BtnModMultDebClick(); });
    connect(BtnContabManuale, &QPushButton::clicked, this, [this] { BtnContabManualeClick(); });
    connect(BtnCollegaCap, &QPushButton::clicked, this, [this] { BtnCollegaCapClick(); });
    connect(BtnCancQuiet, &QPushButton::clicked, this, [this] { BtnCancQuietClick(); });
    connect(BtnGeneraRev, &QPushButton::clicked, this, [this] { BtnGeneraRevClick(); });
    connect(BtnLeggenda, &QPushButton::clicked, this, [this] { BtnLeggendaClick(); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { BtnStampaClick(); });
    connect(BtnAnagrDeb, &QPushButton::clicked, this, [this] { BtnAnagrDebClick(); });
    connect(BtnAggiorna, &QPushButton::clicked, this, [this] { BtnAggiornaClick(); });
    connect(BtnEsci, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(RGTipo, &controls::TCVRadioGroup::OnChange, this, [this] { RGTipoChange(); });
    connect(BtnApplicaRicercaDett, &QPushButton::clicked, this, [this] { BtnApplicaRicercaDettClick(); });
    connect(BtnCollega, &QPushButton::clicked, this, [this] { BtnCollegaClick(); });
    connect(BtnScollega, &QPushButton::clicked, this, [this] { BtnScollegaClick(); });
    connect(LblNumAcc, &QPushButton::clicked, this, [this] { LblNumAccClick(); });
    connect(BtnEliminaSel, &QPushButton::clicked, this, [this] { BtnEliminaSelClick(); });
    connect(LblFattura, &QPushButton::clicked, this, [this] { LblFatturaClick(); });
    // textChanged also comes when code sets the chapter, not only when the user types.
    // CapitoloChange leaves at once in browse mode, so loading a page does not replace the code
    // stored on the line with the one of the chapter.
    connect(FramCapArt1->IdCapitolo, &QLineEdit::textChanged, this, [this] { CapitoloChange(PageCapitoli); });
    connect(FramCapArt5->IdCapitolo, &QLineEdit::textChanged, this, [this] { CapitoloChange(PageFatture); });
    // The manual collection page is left out because its lines carry neither a management code nor
    // a destination; argomentiLinea sends both empty for it. The lambdas copy the page number,
    // since the loop variable is gone by the time of a click.
    for (int page : {PageCapitoli, PageAccertamenti, PageDettAcc, PageFatture}) {
        LinkEdits& e = Edits[page];
        connect(e.LblCodGest, &QPushButton::clicked, this, [this, page] { LblCodGestClick(page); });
        connect(e.LblDest, &QPushButton::clicked, this, [this, page] { LblDestClick(page); });
        if (e.Cdc && e.CdcCombo) {
            controls::TCVEdit* edit = e.Cdc;
            controls::TCVDBLookupCombo* combo = e.CdcCombo;
            connect(edit, &controls::TCVEdit::OnExit, this, [edit, combo] {
                // On leaving the edit, the combo follows the typed code if that code exists in its
                // table. An unknown or empty code, or a closed table, clears the combo.
                const QString code = edit->GetText().trimmed();
                TDataSet* rows = combo->LookupTable() ? combo->LookupTable()->dataSet() : nullptr;
                combo->SetLookupValue(rows && rows->active() && !code.isEmpty() && rows->locate(L("CODCDC"), code) ? code : QString());
            });
            connect(combo, &controls::TCVDBLookupCombo::OnChange, this, [edit, combo] {
                // An empty combo does not erase the edit. Without this test, the clearing of the
                // combo for an unknown code could also wipe out what the user has just typed.
                if (!combo->LookupValue().isEmpty())
                    edit->SetText(combo->LookupValue());
            });
        }
    }
    // moving in a page's grid reloads its page
    for (int page : {PageCapitoli, PageAccertamenti, PageDettAcc, PageFatture}) {
        TDataSet* d = pageQuery(page);
        connect(d, &TDataSet::afterScroll, this, [this, page] {
            // Opening and refreshing also move the row, so loads are held back by m_loading.
            // Outside browse mode the edits hold unsaved input, which a reload would replace with
            // the row's values.
            if (m_mode != table::ModeRicerca || m_loading)
                return;
            if (page == PageDettAcc)
                caricaDettaglio();
            else
                caricaLink(page);
        });
    }
}

// --- opening and closing ----------------------------------------------------------------------------

void TFormGestQuietanze::FormShow()
{
    // Set while the queries are opened and the controls get their first values, so that handlers
    // such as DBLKEserChange do not start reloads of their own. The pages are loaded once at the
    // end instead.
    m_loading = true;
    m_data->CFAnno->open();
    m_data->CFAnagrDeb->open();
    // The year is the last four characters of the program's work date; the system date serves only
    // when there is no work date.
    QString year = DMMain && !DMMain->WorkDate.trimmed().isEmpty() ? DMMain->WorkDate.trimmed().right(4)
                                                                     : QString::number(QDate::currentDate().year());
    // If the year is not in the list, the last row is taken and its year replaces the wanted one,
    // so that the combo and both chapter frames agree with the row. With an empty list the wanted
    // year is kept.
    if (!m_data->CFAnno->locate(L("ESER"), year.toInt()) && !m_data->CFAnno->isEmpty()) {
        m_data->CFAnno->last();
        year = Current(m_data->CFAnno, "ESER");
    }
    DBLKEser->SetLookupValue(year);
    FramCapArt1->Inizializza(L("E"), year);
    FramCapArt5->Inizializza(L("E"), year);
    m_data->CTRilevRegol->setOrderBy(L("NUMQUIET"));
    attachTree(false);
    m_data->CTRilevRegol->open();
    attachTree(true);
    m_data->CfAccertamenti->open();
    m_revenue->CfDestinazCap->open();
    if (movements::TDMGestGenerale* g = General()) {
        // The cost centre query belongs to the shared module, and caricaAccertamento and
        // CapitoloChange narrow it by chapter. It is put back to its default text without a
        // filter, so the form starts from the full list.
        g->CfCentroCostoRicavo->close();
        g->CfCentroCostoRicavo->setSql(g->DefaultSql(g->CfCentroCostoRicavo));
        g->CfCentroCostoRicavo->setFilterSql(QString());
        g->CfCentroCostoRicavo->open();
    }
    // Kind 0 is the first item of RGTipo, "Collegati", which retranslateUi selects by default, so
    // the query and the radio group start out in agreement.
    m_data->CTDettAccRilevRegol->setSql(TDMQuietanze::DetailSql(0));
    for (TCVOraQuery* q : {m_data->CTPEGRilevRegol, m_data->CTAccRilevRegol, m_data->CTDettAccRilevRegol, m_data->CTIncassoMan,
                           m_data->CTFattRilevRegol, m_data->CFGenRev})
        q->open();
    m_queryPage = PageMovimento;
    FramCredDebRic->SetSession(m_data->CTRilevRegol->session());
    FramCredDebRic->Inizializza(L("D"));
    // Cleared before the first ImpostaModo and CaricaPagine, so from here on moves of the user are
    // followed. The final CaricaPagine fills the pages that were held back during the opening.
    m_loading = false;
    ImpostaModo(table::ModeRicerca);
    PageControl->setCurrentIndex(PageMovimento);
    CaricaPagine();
    AggiornaPulsanti();
}

void TFormGestQuietanze::closeData()
{
    // Set first, so that neither done nor the destructor runs this method a second time.
    m_closed = true;
    // The lock is given back by the id stored in m_lockedId, not by the current row of the list,
    // so it does not matter where the list stands at this point.
    release();
    // The queries of the link lines are closed before the receipt list they follow, and that list
    // before the years, so closing an upper query does not set a lower one reading again.
    for (TCVOraQuery* q : {m_data->CFGenRev, m_data->CTFattRilevRegol, m_data->CTPEGRilevRegol, m_data->CTAccRilevRegol,
                           m_data->CTDettAccRilevRegol, m_data->CTIncassoMan, m_data->CTRilevRegol, m_data->CFAnagrDeb, m_data->CFAnno,
                           m_data->CfAccertamenti})
        q->close();
    if (m_revenue)
        m_revenue->CfDestinazCap->close();
    if (movements::TDMGestGenerale* g = General())
        g->CfCentroCostoRicavo->close();
    FramCapArt1->ChiudiDataset();
    FramCapArt5->ChiudiDataset();
    FramCredDebRic->Chiudi();
}

void TFormGestQuietanze::done(int result)
{
    // Once the data is closed there is nothing left to ask or release, and the call goes straight
    // to QDialog.
    if (m_closed) {
        QDialog::done(result);
        return;
    }
    // The question is asked when a change is under way, or an insertion on one of the link pages.
    // Answering no leaves the form open with its lock and its input untouched.
    const bool editing = m_mode == table::ModeModifica || (m_mode == table::ModeInserimento && m_editPage >= PageCapitoli && m_editPage <= PageFatture);
    if (editing && ShowMsgDlg(tr("Gestione Spese"), tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return;
    closeData();
    QDialog::done(result);
}

// Sends Escape through done, so that it meets the same question about unsaved work and the same
// closing of the data.
void TFormGestQuietanze::reject() { done(QDialog::Rejected); }

// --- helpers ----------------------------------------------------------------------------------------

QString TFormGestQuietanze::receiptId() const { return Current(m_data->CTRilevRegol, "IDRILEVREGOL"); }

// False also when there is no current receipt, since Current then gives an empty text.
// AggiornaPulsanti and caricaDettaglio therefore also test that a receipt exists.
bool TFormGestQuietanze::receiptPosted() const { return Current(m_data->CTRilevRegol, "FLCONTAB") == QLatin1String("S"); }

// The rights are a text of digits counted from 0. With "0110", hasRight(1) is true and hasRight(3)
// false. A position past the end counts as not granted.
bool TFormGestQuietanze::hasRight(int position) const { return m_rights.size() > position && m_rights.at(position) == QLatin1Char('1'); }

// The arguments are passed by value, so whatever the database writes into a "?" position is lost
// to the caller. Code that needs such a value calls CallStoredFunction with a list of its own, as
// BtnGeneraRevClick does.
bool TFormGestQuietanze::call(const char* function, QStringList args) { return CallStoredFunction(RevenueProc(), kPackage, L(function), args); }

// Gives the query behind a page. The movement page has no line query and falls to the default, the
// receipt list itself; refreshAll relies on this when it checks whether one read is enough.
TCVOraQuery* TFormGestQuietanze::pageQuery(int page) const
{
    switch (page) {
    case PageCapitoli: return m_data->CTPEGRilevRegol;
    case PageAccertamenti: return m_data->CTAccRilevRegol;
    case PageDettAcc: return m_data->CTDettAccRilevRegol;
    case PageIncassoMan: return m_data->CTIncassoMan;
    case PageFatture: return m_data->CTFattRilevRegol;
    case PageRevCollegate: return m_data->CFGenRev;
    default: return m_data->CTRilevRegol;
    }
}

int TFormGestQuietanze::ActivePage() const { return PageControl->currentIndex(); }

QStringList TFormGestQuietanze::Selezionate() const
{
    // the selection model's own state: an item's flag may lag behind a selection taken back
    const QList<QTreeWidgetItem*> selected = DBTreeRevCont->selectedItems();
    // A set makes the test for each node quick; searching the list of selected items for every
    // node would grow with the product of the two when many receipts are selected. The ids come
    // out in the order of the tree, not of the clicks.
    const QSet<QTreeWidgetItem*> chosen(selected.begin(), selected.end());
    QStringList ids;
    for (int i = 0; i < DBTreeRevCont->NodeCount(); ++i) {
        QTreeWidgetItem* item = DBTreeRevCont->NodeAt(i);
        if (chosen.contains(item))
            ids << DBTreeRevCont->NodeOf(item).values.value(L("IDRILEVREGOL")).toString();
    }
    return ids;
}

void TFormGestQuietanze::PulisciSelezione()
{
    // The callers reload the pages themselves where needed, so the selection handler is not run
    // for this clearing. The button is unchecked as well, because it would otherwise claim a full
    // selection that is gone.
    const QSignalBlocker block(DBTreeRevCont);
    DBTreeRevCont->clearSelection();
    BtnSelTutti->setChecked(false);
}

bool TFormGestQuietanze::lock()
{
    const QString id = receiptId();
    if (id.isEmpty())
        return false;
    // The row's TMSLOCK is sent along with the id and the session, so the database gets the value
    // that was read with the list. The final "?" is the place for an output value, which is not
    // used here.
    if (!call("fnCTRilevRegol021RLkDph", {id, GetSessionCode(), Current(m_data->CTRilevRegol, "TMSLOCK"), L("S"), L("?")}))
        return false;
    // Recorded only after a successful call: a filled m_lockedId means that this form holds a
    // lock, and release has nothing else to go by.
    m_lockedId = id;
    return true;
}

void TFormGestQuietanze::release()
{
    if (m_lockedId.isEmpty())
        return;
    // The id is copied and the member emptied before the call, so a failing call is not repeated
    // by the next release. Without a lock the method returns above, which lets closeData call it
    // unconditionally.
    const QString id = m_lockedId;
    m_lockedId.clear();
    call("fnCTRilevRegol021RLs", {id, GetSessionCode(), L("S")});
}

// The tree over the receipts (true), or over nothing while the list is read again: a data set that
// opens tells its tree twice, and each time the tree would read every receipt.
void TFormGestQuietanze::attachTree(bool on)
{
    // The list alternates captions and field names, and the tree builds the text of a node from
    // them in this order. The captions are wrapped by TreeCaption so that they can be told from
    // fields and translated.
    if (on)
        DBTreeRevCont->SetDataSource(m_data->DSRilevRegol, {controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Quietanza N°:")), L("NUMQUIET"), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "- Doc. N°:")), L("NUMDOC"),
                                                            controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "- Importo:")), L("IMPORTO"), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "- Tipo Incasso:")), L("DESPAGINC")});
    else
        DBTreeRevCont->SetDataSource(nullptr, {});
}

// The tree reads the receipts again row by row: the detail queries that follow the receipt are closed
// meanwhile, so that a list of many thousand receipts does not read every receipt's lines.
void TFormGestQuietanze::withDetailsClosed(const std::function<void()>& change)
{
    const std::initializer_list<TCVOraQuery*> details{m_data->CTPEGRilevRegol, m_data->CTAccRilevRegol, m_data->CTDettAccRilevRegol,
                                                      m_data->CTIncassoMan,    m_data->CTFattRilevRegol, m_data->CFGenRev};
    QList<TCVOraQuery*> reopen;
    // Only queries that were open are noted for reopening, so a query that was closed on entry is
    // still closed at the end.
    for (TCVOraQuery* q : details)
        if (q->active()) {
            reopen << q;
            q->close();
        }
    // The old value is kept instead of simply being set to false afterwards, because callers such
    // as refreshAll have already set m_loading and still need it after this method returns.
    const bool loading = m_loading;
    m_loading = true;
    attachTree(false);
    change();
    attachTree(true);
    m_loading = loading;
    // The lines are read again only now, when the list has settled on its row: once for the final
    // receipt instead of once for each row passed on the way.
    for (TCVOraQuery* q : reopen)
        q->open();
}

void TFormGestQuietanze::refreshList()
{
    withDetailsClosed([this] { table::RefreshKeepingPosition(m_data->CTRilevRegol); });
}

void TFormGestQuietanze::refreshAll()
{
    m_loading = true;
    refreshList();
    // On the movement page the current query is the receipt list, which refreshList has just read,
    // so a second read is skipped.
    if (currentPageQuery() != m_data->CTRilevRegol)
        table::RefreshKeepingPosition(currentPageQuery());
    m_loading = false;
}

void TFormGestQuietanze::refreshAndCompare()
{
    // Counts the rows before and after the new read. If other users have added or removed receipts
    // meanwhile, say 120 before and 118 after, the user is told to check the selection. The test
    // goes by the number of rows, not by their contents.
    const int before = m_data->CTRilevRegol->recordCount();
    m_loading = true;
    refreshList();
    m_loading = false;
    if (m_data->CTRilevRegol->recordCount() != before)
        ShowMsgDlg(m_caption,
                   tr("Operazione effettuata correttamente. ATTENZIONE: nel frattempo sono cambiati i dati visualizzati. Verificare che le "
                      "Quietanze selezionate siano quelle desiderate"),
                   IconWarning, BtnOk);
}

bool TFormGestQuietanze::deseleziona() { return call("fnCTRilevRegol021Desel", {GetSessionCode()}); }

bool TFormGestQuietanze::marcaSelezionate()
{
    // The ids are read first, then the session's earlier marks are cleared, so that exactly the
    // current selection ends up marked for a bulk command. The first failing call stops the loop
    // and leaves the marks already set; BtnCollegaCapClick clears them in that case.
    const QStringList ids = Selezionate();
    if (!deseleziona())
        return false;
    for (const QString& id : ids)
        if (!call("fnCTRilevRegol021Sel", {id, GetSessionCode()}))
            return false;
    return true;
}

// --- list, search, modes ----------------------------------------------------------------------------

void TFormGestQuietanze::DBLKEserChange()
{
    const QString year = DBLKEser->LookupValue().trimmed();
    // An empty year or a change made by the form itself is ignored; FormShow sets the combo while
    // m_loading is on.
    if (year.isEmpty() || m_loading)
        return;
    m_loading = true;
    // Moving CFAnno to the chosen year is the one step here that changes which receipts are
    // listed. It runs inside withDetailsClosed so that the tree and the line queries do not follow
    // each row. Both chapter frames are then set up for the same year.
    withDetailsClosed([&] { m_data->CFAnno->locate(L("ESER"), year.toInt()); });
    FramCapArt1->Inizializza(L("E"), year);
    FramCapArt5->Inizializza(L("E"), year);
    m_loading = false;
    PulisciSelezione();
    CaricaPagine();
    AggiornaPulsanti();
}

void TFormGestQuietanze::CBOrdineEChange()
{
    const int i = CBOrdineE->currentIndex();
    withDetailsClosed([&] {
        m_data->CTRilevRegol->close();
        // An index of -1, when the combo has no choice, sorts by the first entry, NUMQUIET. The
        // query is closed before its order changes and opened again afterwards.
        m_data->CTRilevRegol->setOrderBy(kOrders.value(i < 0 ? 0 : i));
        m_data->CTRilevRegol->open();
    });
    PulisciSelezione();
    CaricaPagine();
}

void TFormGestQuietanze::escludiContabilizzate()
{
    withDetailsClosed([this] {
        m_data->CTRilevRegol->close();
        m_data->CTRilevRegol->setFilterSql(BtnEsclContab->isChecked() ? L("FLCONTAB <> 'S'") : QString());
        m_data->CTRilevRegol->open();
    });
}

void TFormGestQuietanze::BtnEsclContabClick()
{
    escludiContabilizzate();
    PulisciSelezione();
    CaricaPagine();
    AggiornaPulsanti();
}

void TFormGestQuietanze::BtnSelTuttiClick()
{
    // The state of the button is read first, because it decides between selecting and just
    // clearing. It is set again below so that the button shows what was done.
    const bool all = BtnSelTutti->isChecked();
    {
        const QSignalBlocker block(DBTreeRevCont);
        DBTreeRevCont->clearSelection();
        if (all)
            for (int i = 0; i < DBTreeRevCont->NodeCount(); ++i) {
                QTreeWidgetItem* item = DBTreeRevCont->NodeAt(i);
                // The handler that takes posted receipts out of the selection does not run while
                // signals are blocked, so the rule is applied here directly: a node with FLCONTAB
                // at "S" stays unselected.
                item->setSelected(DBTreeRevCont->NodeOf(item).values.value(L("FLCONTAB")).toString() != QLatin1String("S"));
            }
    }
    BtnSelTutti->setChecked(all);
    CaricaPagine();
}

QString TFormGestQuietanze::CondizioneRicerca(QVariantHash& values) const
{
    // Text and values grow together: each filled criterion adds a condition with a named parameter
    // and the value under the same name. Number 120 gives NUMQUIET = :SNUMQUIET and SNUMQUIET =
    // 120. Empty fields add nothing, so an empty form gives an empty condition and the full list.
    QString condition;
    const QString number = EdtNumQuiet->GetText().trimmed();
    if (!number.isEmpty()) {
        condition = table::AppendAndCondition(condition, L(" NUMQUIET = :SNUMQUIET"));
        values.insert(L("SNUMQUIET"), number.toLongLong());
    }
    const QString debtor = FramCredDebRic->EdtIdCredDeb->GetText().trimmed();
    if (!debtor.isEmpty()) {
        condition = table::AppendAndCondition(condition, L(" IDCREDDEB = :SIDCREDDEB"));
        values.insert(L("SIDCREDDEB"), debtor.toLongLong());
    }
    // The amount is compared in cents, so 12,50 looks for 1250. Zero means that the field is not
    // used as a criterion.
    if (EdtImporto->GetAmount().cents() != 0) {
        condition = table::AppendAndCondition(condition, L(" IMPORTO = :SIMPORTO"));
        values.insert(L("SIMPORTO"), qint64(EdtImporto->GetAmount().cents()));
    }
    // the typed texts are values, never part of the query's text
    const auto contains = [&](controls::TCVEdit* edit, const char* column, const char* name) {
        const QString text = edit->GetText().trimmed();
        if (text.isEmpty())
            return;
        condition = table::AppendAndCondition(condition, L(" UPPER(%1) LIKE :%2 ESCAPE '\\'").arg(L(column), L(name)));
        QString pattern = text.toUpper();
        // The backslash has to be doubled first, or the ones added for % and _ would be doubled in
        // turn. Typing 50% gives the pattern %50\%%, which finds a real percent sign instead of
        // treating it as a wildcard.
        pattern.replace(L("\\"), L("\\\\")).replace(L("%"), L("\\%")).replace(L("_"), L("\\_"));
        values.insert(L(name), L("%") + pattern + L("%"));
    };
    contains(EdtOggetto, "DESPAGINC", "SDESPAGINC");
    contains(EdtDenominazione, "DENOMINAZIONETES", "SDENOMINAZIONETES");
    return condition;
}

void TFormGestQuietanze::BtnApplicaRicercaClick()
{
    QVariantHash values;
    const QString condition = CondizioneRicerca(values);
    TCVOraQuery* q = m_data->CTRilevRegol;
    withDetailsClosed([&] {
        q->close();
        q->setSql(m_baseSql);
        if (!condition.isEmpty())
            q->addWhereCondition(condition);
        // The values are set after the condition has been added, since the query has no such
        // parameters before that, and before it is opened.
        for (auto v = values.constBegin(); v != values.constEnd(); ++v)
            q->paramByName(v.key()).setValue(v.value());
        q->open();
    });
    PulisciSelezione();
    CaricaPagine();
    AggiornaPulsanti();
}

bool TFormGestQuietanze::ImpostaModo(const QString& mode)
{
    // Returns false and changes nothing when the right or the lock is missing, so callers must
    // stop then. Browse mode cannot be refused. Inserting needs position 1 of the rights; changing
    // needs position 2 or 3. The right is tested before the lock, so a user without it does not
    // touch the receipt.
    const int page = ActivePage();
    if (mode == table::ModeInserimento) {
        if (!hasRight(1) || !lock())
            return false;
        m_editPage = page;
    } else if (mode == table::ModeModifica) {
        if ((!hasRight(2) && !hasRight(3)) || !lock())
            return false;
        m_editPage = page;
    } else {
        // The lock is given back only when an editing mode is really left. A lock taken without
        // changing the mode, as in BtnScollegaClick, has to be released by its own caller.
        if (m_mode == table::ModeModifica || m_mode == table::ModeInserimento)
            release();
    }
    // The mode is stored before the tabs are hidden or shown. Hiding tabs can change the current
    // one, and paginaCambiata must already see the new mode to ignore that.
    m_mode = mode;
    StatusBar->PanelByName(L("Stato"))->setText(m_mode);
    const bool browsing = m_mode == table::ModeRicerca;
    DBLKEser->setEnabled(browsing);
    DBTreeRevCont->setEnabled(browsing);
    GbRicerca->setEnabled(browsing);
    // The link pages must have consecutive numbers for this loop. While editing, only the page
    // being edited stays visible among them, so the user cannot start on a second line under the
    // same lock.
    for (int p = PageCapitoli; p <= PageFatture; ++p)
        PageControl->setTabVisible(p, browsing || p == m_editPage);
    // With the grids off, the row being changed stays the current one. BtnConfermaClick and
    // BtnCancellaClick read NUMDETTREGOL from that row.
    for (int p : {PageCapitoli, PageAccertamenti, PageFatture})
        Edits[p].Grid->setEnabled(browsing);
    const bool insert = m_mode == table::ModeInserimento;
    const auto edits = [&](int p, bool on) {
        LinkEdits& e = Edits[p];
        // Pages do not all have the same fields, so an absent one is a null pointer and is
        // skipped.
        for (QWidget* w : std::initializer_list<QWidget*>{e.Oggetto, e.Cdc, e.CdcCombo, e.Importo, e.LblCodGest, e.LblDest})
            if (w)
                w->setEnabled(on);
    };
    // The chapter can be chosen only for a new line on this page; a change leaves it fixed. The
    // same holds below for the assessment, while the invoice page opens its invoice and chapter in
    // both editing modes.
    FramCapArt1->setEnabled(insert && m_editPage == PageCapitoli);
    edits(PageCapitoli, !browsing && m_editPage == PageCapitoli);
    LblNumAcc->setEnabled(insert && m_editPage == PageAccertamenti);
    BtnEliminaSel->setEnabled(insert && m_editPage == PageAccertamenti);
    edits(PageAccertamenti, !browsing && m_editPage == PageAccertamenti);
    edits(PageIncassoMan, !browsing && m_editPage == PageIncassoMan);
    const bool invoice = !browsing && m_editPage == PageFatture;
    edits(PageFatture, invoice);
    LblFattura->setEnabled(invoice);
    EdtNumFat->setEnabled(invoice);
    FramCapArt5->setEnabled(invoice);
    AggiornaPulsanti();
    if (browsing)
        DBTreeRevCont->setFocus();
    return true;
}

void TFormGestQuietanze::AggiornaPulsanti()
{
    const bool browsing = m_mode == table::ModeRicerca;
    const int page = ActivePage();
    // Inserting and changing need an existing receipt that is not yet posted; both tests are
    // needed because receiptPosted is false for an empty list too.
    const bool open = !receiptPosted() && HasRows(m_data->CTRilevRegol);
    const bool rows = HasRows(currentPageQuery());
    bool insert = browsing && page != PageMovimento && page != PageDettAcc && page != PageRevCollegate && open;
    bool modify = browsing && page != PageDettAcc && page != PageRevCollegate && rows && open;
    // The manual page offers one of the two commands: with a row there, inserting is off and it
    // can only be changed; without one, changing is off and a row can only be added.
    if (page == PageIncassoMan) {
        const bool manual = HasRows(m_data->CTIncassoMan);
        if (!manual)
            modify = false;
        else
            insert = false;
    }
    BtnInserimento->setEnabled(insert);
    BtnModifica->setEnabled(modify);
    BtnCancella->setEnabled(m_mode == table::ModeModifica && page != PageDettAcc && page != PageRevCollegate);
    BtnAbbandona->setEnabled(!browsing && page != PageDettAcc);
    BtnConferma->setEnabled(!browsing && page != PageDettAcc);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnApplicaRicerca, GbRicerca, BtnSelTutti, BtnEsclContab, BtnGeneraRev, BtnModMultDeb,
                                                      BtnCollegaCap, BtnContabManuale, BtnAnagrDeb, BtnLeggenda, BtnStampa})
        w->setEnabled(browsing);
    // The link and unlink buttons depend on both the receipt and the detail row, and
    // caricaDettaglio works them out, so they are brought up to date here as well.
    caricaDettaglio();
}

void TFormGestQuietanze::paginaCambiata()
{
    if (m_mode != table::ModeRicerca)
        return;
    // Keeps the query page in step with the visible tab, and before AggiornaPulsanti, which looks
    // at the rows of the current page's query.
    m_queryPage = ActivePage();
    AggiornaPulsanti();
}

// --- pages ------------------------------------------------------------------------------------------

void TFormGestQuietanze::CaricaPagine()
{
    // Fills the controls of all the pages from the current rows, the hidden pages too. It only
    // reads, so it can be called after any refresh. The detail page is loaded apart from the
    // others, as its values depend on whether the row is already linked.
    TDataSet* r = m_data->CTRilevRegol;
    LblQuietanza->setText(HasRows(r) ? tr("QUIETANZA N° ") + Current(r, "NUMQUIET") + tr(" - IMPORTO QUIETANZA : ") +
                                           FormatAmount(r->findField(L("IMPORTO"))->asAmount()) + tr(" - IMPORTO COLLEGATO : ") +
                                           FormatAmount(r->findField(L("AGGANC"))->asAmount())
                                     : QString());
    caricaMovimento();
    for (int p : {PageCapitoli, PageAccertamenti, PageIncassoMan, PageFatture})
        caricaLink(p);
    caricaDettaglio();
}

void TFormGestQuietanze::caricaMovimento()
{
    TDataSet* r = m_data->CTRilevRegol;
    // Campi maps field names to widgets, so showing another field takes only another entry. The
    // temporary from toUtf8 lives until the end of the statement, long enough for Shown to read
    // the name.
    for (auto it = Campi.begin(); it != Campi.end(); ++it)
        it.value()->setText(Shown(r, it.key().toUtf8().constData()));
    LblContabilizzato->setVisible(receiptPosted());
}

void TFormGestQuietanze::mostraCodGest(int page, const QString& description)
{
    LinkEdits& e = Edits[page];
    // Without a code the text is empty, even if a description came along. Code 1101 with
    // description "Tasse" shows as "1101 - Tasse".
    e.CodGest->setText(e.CodGestValue.trimmed().isEmpty() ? QString() : e.CodGestValue.trimmed() + L(" - ") + description);
}

void TFormGestQuietanze::mostraDest(int page)
{
    LinkEdits& e = Edits[page];
    TDataSet* d = m_revenue->CfDestinazCap;
    // A zero or unreadable amount counts as none. The label then has four outcomes: amount and
    // description, description alone, amount alone, or empty. An amount of 1234,56 whose IDDEST is
    // not found shows just the money.
    const bool amount = !e.ImpDest.trimmed().isEmpty() && Wire(e.ImpDest).cents() != 0;
    const QString money = amount ? L("€ ") + FormatAmount(Wire(e.ImpDest)) : QString();
    // A successful locate also moves the destination list to the row, and Shown reads DESDEST from
    // there. That is why the text is built right after it.
    const bool found = !e.IdDest.trimmed().isEmpty() && d->active() && d->locate(L("IDDEST"), e.IdDest.trimmed().toLongLong());
    if (found)
        e.Dest->setText(amount ? money + L(" - ") + Shown(d, "DESDEST") : Shown(d, "DESDEST"));
    else
        e.Dest->setText(money);
}

void TFormGestQuietanze::caricaAccertamento(const QString& idAcc)
{
    TDataSet* a = m_data->CfAccertamenti;
    // An empty id skips the search and clears the labels, so the same method serves to load and to
    // clear. The cost centres follow the chapter of the assessment found, or get an empty chapter.
    const bool found = !idAcc.isEmpty() && a->active() && a->locate(L("IDACC"), idAcc.toLongLong());
    LblAccEser->setText(found ? Shown(a, "ESER") : QString());
    LblAccNum->setText(found ? Shown(a, "NUMACC") : QString());
    LblAccData->setText(found ? Shown(a, "DTAACC") : QString());
    LblAccImpIni->setText(found ? Shown(a, "IMPINI") : QString());
    LblAccDes->setText(found ? Shown(a, "DESESTESA") : QString());
    if (movements::TDMGestGenerale* g = General())
        g->ImpostaCentriCostoCapitolo(found ? Current(a, "IDCAPITOLO") : QString());
}

void TFormGestQuietanze::caricaLink(int page)
{
    LinkEdits& e = Edits[page];
    TDataSet* d = pageQuery(page);
    // A page without rows needs no branch of its own: Current, Shown and AmountText give empty
    // texts, and the edits are cleared by the same lines that fill them.
    const bool any = HasRows(d);
    if (e.Oggetto)
        e.Oggetto->SetMLText(any ? Current(d, "OGGETTO") : QString());
    e.Importo->SetText(AmountText(d, "IMPORTO"));
    // The manual page has just the object and the amount; the fields below do not apply to it, so
    // the method stops here.
    if (page == PageIncassoMan)
        return;
    e.Cdc->SetText(Current(d, "CODCDC"));
    e.CodGestValue = Current(d, "CODGEST");
    mostraCodGest(page, Shown(d, "DESGEST"));
    e.IdDest = Current(d, "IDDEST");
    if (page == PageCapitoli) {
        FramCapArt1->PosizionaCapitolo(Current(d, "IDCAPITOLO"));
        e.ImpDest = AmountText(d, "IMPDEST");
    } else if (page == PageAccertamenti) {
        EdtIdAcc->SetText(Current(d, "IDACC"));
        caricaAccertamento(Current(d, "IDACC"));
        // The chapter and the destination amounts of the assessment are kept in members because
        // LblCodGestClick and LblDestClick need them later, when the values may come from the
        // picker instead of the row.
        ChapterAcc = Current(d, "IDCAPITOLOACC");
        ImpDestAcc = AmountText(d, "IMPDESTACC");
        DispDestAcc = AmountText(d, "DISPDESTACC");
        e.ImpDest = AmountText(d, "IMPDESTREV");
    } else if (page == PageFatture) {
        EdtIdFatt->SetText(Current(d, "IDFATT"));
        EdtNumFat->SetText(Current(d, "NUMFAT"));
        LblDtaFat->setText(Shown(d, "DTAFAT"));
        LblDesSez->setText(Shown(d, "DESSEZ"));
        FramCapArt5->PosizionaCapitolo(Current(d, "IDCAPITOLO"));
        EdtImpFatt->SetText(AmountText(d, "IMPFATT"));
        EdtDaPagare->SetText(AmountText(d, "DISPONIBQUIET"));
        e.ImpDest = AmountText(d, "IMPDEST");
    }
    mostraDest(page);
}

void TFormGestQuietanze::caricaDettaglio()
{
    TDataSet* d = m_data->CTDettAccRilevRegol;
    LinkEdits& e = Edits[PageDettAcc];
    const bool any = HasRows(d);
    const QString receipt = receiptId();
    // A detail row counts as linked when it carries the id of the current receipt. A row of
    // another receipt or of none can be linked, provided the current receipt exists and is not
    // posted. For receipt 7, a row with IDRILEVREGOL 7 enables unlinking, an empty one linking.
    const bool linked = any && Current(d, "IDRILEVREGOL") == receipt && !receipt.isEmpty();
    const bool linkable = any && !linked && !receiptPosted() && !receipt.isEmpty();
    BtnCollega->setEnabled(linkable && m_mode == table::ModeRicerca);
    BtnScollega->setEnabled(linked && !receiptPosted() && m_mode == table::ModeRicerca);
    for (QWidget* w : std::initializer_list<QWidget*>{e.Importo, e.LblCodGest, e.LblDest})
        w->setEnabled(linkable && m_mode == table::ModeRicerca);
    // For a row that can still be linked the edit proposes what is available on it, DISPREVFIN;
    // for a linked row it shows the amount of the link.
    e.Importo->SetText(linkable ? AmountText(d, "DISPREVFIN") : AmountText(d, "IMPORTO"));
    e.CodGestValue = Current(d, "CODGEST");
    mostraCodGest(PageDettAcc, Shown(d, "DESGEST"));
    if (linkable) {
        // A row not yet linked has no destination of its own on this receipt, so the one of its
        // assessment is fetched and proposed. A linked row shows what was stored with it.
        TCVOraQuery* q = m_data->CfDestAcc;
        q->close();
        q->paramByName(L("IDACC")).setValue(Current(d, "IDACC").toLongLong());
        q->open();
        e.IdDest = HasRows(q) ? Current(q, "IDDEST") : QString();
        e.ImpDest = HasRows(q) ? AmountText(q, "IMPDEST") : QString();
    } else {
        e.IdDest = Current(d, "IDDEST");
        e.ImpDest = AmountText(d, "IMPDESTREV");
    }
    mostraDest(PageDettAcc);
}

void TFormGestQuietanze::svuotaPagina(int page)
{
    LinkEdits& e = Edits[page];
    // A new line on the chapter and assessment pages starts with the full amount of the receipt as
    // a proposal. The manual and invoice pages start empty; on the latter the choice of an invoice
    // fills the amount.
    const QString amount = AmountText(m_data->CTRilevRegol, "IMPORTO");
    if (e.Oggetto)
        e.Oggetto->SetMLText(QString());
    if (e.Cdc)
        e.Cdc->SetText(QString());
    e.CodGestValue.clear();
    e.IdDest.clear();
    e.ImpDest.clear();
    if (e.CodGest)
        e.CodGest->clear();
    if (e.Dest)
        e.Dest->clear();
    switch (page) {
    case PageCapitoli:
        FramCapArt1->PosizionaCapitolo(QString());
        e.Importo->SetText(amount);
        break;
    case PageAccertamenti:
        EdtIdAcc->SetText(QString());
        caricaAccertamento(QString());
        ChapterAcc.clear();
        ImpDestAcc.clear();
        DispDestAcc.clear();
        e.Importo->SetText(amount);
        break;
    case PageIncassoMan: e.Importo->SetText(QString()); break;
    case PageFatture:
        EdtIdFatt->SetText(QString());
        EdtNumFat->SetText(QString());
        LblDtaFat->clear();
        LblDesSez->clear();
        FramCapArt5->PosizionaCapitolo(QString());
        EdtImpFatt->SetText(QString());
        EdtDaPagare->SetText(QString());
        e.Importo->SetText(QString());
        break;
    default: break;
    }
}

void TFormGestQuietanze::codGestCapitolo(int page, const QString& idCapitolo)
{
    LinkEdits& e = Edits[page];
    // The old code is cleared before the lookup, so a chapter without a code of its own does not
    // keep the one of the previous chapter.
    e.CodGestValue.clear();
    e.CodGest->clear();
    if (idCapitolo.isEmpty())
        return;
    TCVOraQuery* q = m_data->CfCodGestCap;
    q->close();
    q->paramByName(L("IDCAPITOLO")).setValue(idCapitolo.toLongLong());
    q->open();
    if (Current(q, "CODGEST").isEmpty())
        return;
    e.CodGestValue = Current(q, "CODGEST");
    mostraCodGest(page, Shown(q, "DESGEST"));
}

void TFormGestQuietanze::CapitoloChange(int page)
{
    // In browse mode the chapter changes because a row is being loaded, and the line's own code
    // must stay. Only a choice made while editing brings the code and the cost centres of the new
    // chapter.
    if (m_mode == table::ModeRicerca)
        return;
    const QString chapter = (page == PageCapitoli ? FramCapArt1 : FramCapArt5)->IdCapitolo->GetText().trimmed();
    if (movements::TDMGestGenerale* g = General())
        g->ImpostaCentriCostoCapitolo(chapter);
    codGestCapitolo(page, chapter);
    // A destination belongs to a chapter, so when the chapter is emptied the destination and its
    // amount go too.
    if (chapter.isEmpty()) {
        Edits[page].IdDest.clear();
        Edits[page].ImpDest.clear();
        Edits[page].Dest->clear();
    }
}

// --- editing ----------------------------------------------------------------------------------------

void TFormGestQuietanze::BtnInserimentoClick()
{
    // The page is read before the mode changes, as hiding tabs may affect the current one. The
    // fields are emptied only once the right and the lock have been granted, so a refusal leaves
    // the shown line as it was.
    const int page = ActivePage();
    if (!ImpostaModo(table::ModeInserimento))
        return;
    svuotaPagina(page);
}

void TFormGestQuietanze::BtnModificaClick()
{
    const int page = ActivePage();
    if (!HasRows(currentPageQuery()))
        return;
    if (!ImpostaModo(table::ModeModifica))
        return;
    // On a link page the values of the row are loaded again and the user goes on in the edits
    // until confirming. The movement page instead uses a dialog and is back in browse mode before
    // this method ends.
    if (page != PageMovimento) {
        CaricaPagine();
        return;
    }
    // debtor and notes of one receipt
    if (Selezionate().size() >= 2) {
        ShowMsgDlg(m_caption,
                   tr("ATTENZIONE! E' possibile effettuare questa modifica solo su un unica quietanza.") + L("\n\r") +
                       tr("Per modifiche multiple vedi il menù delle funzioniu speciali."),
                   IconWarning, BtnOk);
        // The lock was taken when the mode was set, so this early way out also has to return to
        // browse mode, or the receipt would stay locked.
        ImpostaModo(table::ModeRicerca);
        return;
    }
    // The lists are read again only if the dialog reports 1. Browse mode follows in both cases and
    // gives the lock back before the pages are reloaded.
    if (TFormDlgDebQuiet::ShowForm(Current(m_data->CTRilevRegol, "IDCREDDEB"), Current(m_data->CTRilevRegol, "NOTE")) == 1)
        refreshAll();
    ImpostaModo(table::ModeRicerca);
    CaricaPagine();
    PulisciSelezione();
}

bool TFormGestQuietanze::controllaCampi(int page)
{
    bool ok = true;
    switch (page) {
    case PageCapitoli: ok = !FramCapArt1->IdCapitolo->GetText().trimmed().isEmpty(); break;
    case PageAccertamenti: ok = !EdtIdAcc->GetText().trimmed().isEmpty(); break;
    case PageDettAcc: ok = HasRows(m_data->CTDettAccRilevRegol); break;
    case PageIncassoMan:
        // The character U+2021 is removed before the test, so an object text made up only of it
        // and blanks counts as empty.
        ok = !Edits[page].Importo->text().trimmed().isEmpty() && !Edits[page].Oggetto->GetMLText().remove(QChar(0x2021)).trimmed().isEmpty();
        break;
    case PageFatture:
        ok = !EdtIdFatt->GetText().trimmed().isEmpty() && !FramCapArt5->IdCapitolo->GetText().trimmed().isEmpty();
        break;
    default: ok = false;
    }
    // One message serves for all the pages. A page without an entry in the switch is refused, so a
    // new page needs its own case before it can be confirmed.
    if (!ok)
        ShowMsgDlg(m_caption, tr("Campi obbligatori non inseriti o errati."), IconError, BtnOk);
    return ok;
}

// Values 2 to 11 of a link line of the page, in the order of the stored calls.
QStringList TFormGestQuietanze::argomentiLinea(int page) const
{
    // The list always has ten places, and what a page does not use is sent as an empty text:
    // leaving a place out would shift the rest. For the chapter page idAcc, numDett and invoice
    // are empty and the third place holds the chapter.
    const LinkEdits& e = Edits[page];
    TDataSet* d = m_data->CTDettAccRilevRegol;
    const QString idAcc = page == PageAccertamenti ? EdtIdAcc->GetText().trimmed() : page == PageDettAcc ? Current(d, "IDACC") : QString();
    const QString numDett = page == PageDettAcc ? Current(d, "NUMDETTACC") : QString();
    const QString chapter = page == PageCapitoli ? FramCapArt1->IdCapitolo->GetText().trimmed()
                            : page == PageFatture ? FramCapArt5->IdCapitolo->GetText().trimmed()
                                                  : QString();
    const QString invoice = page == PageFatture ? EdtIdFatt->GetText().trimmed() : QString();
    // The detail page has no edits for object and cost centre, so both come from its row. On the
    // other pages the typed values count.
    const QString object = page == PageDettAcc ? Current(d, "OGGETTO") : e.Oggetto->GetMLText().trimmed();
    const QString cdc = page == PageDettAcc ? Current(d, "CODCDC") : page == PageIncassoMan ? QString() : e.Cdc->GetText().trimmed();
    const bool manual = page == PageIncassoMan;
    return {idAcc,
            numDett,
            chapter,
            invoice,
            e.Importo->GetText(),
            object,
            cdc,
            manual ? QString() : e.CodGestValue,
            manual ? QString() : e.IdDest,
            manual ? QString() : e.ImpDest};
}

bool TFormGestQuietanze::BtnConfermaClick()
{
    const int page = m_editPage;
    if (!controllaCampi(page))
        return false;
    if (m_mode == table::ModeModifica) {
        // The update takes the line number after the receipt id, so the ten values stand at places
        // 3 to 12; in the insert below they stand at 2 to 11. If the call fails, the form stays in
        // its mode with the input and the lock kept.
        QStringList args{receiptId(), Current(pageQuery(page), "NUMDETTREGOL")};
        args << argomentiLinea(page) << GetSessionCode() << L("?");
        if (!call("fnCTAccPegRilRegol021Upd", args))
            return false;
        ImpostaModo(table::ModeRicerca);
        refreshAll();
        CaricaPagine();
        return true;
    }
    // The id is kept from before the call because the refresh may leave the list on another row;
    // LocateNode then brings the tree back to this receipt.
    const QString id = receiptId();
    QStringList args{id};
    args << argomentiLinea(page) << GetSessionCode() << L("?");
    if (!call("fnCTAccPegRilRegol021Ins", args))
        return false;
    ImpostaModo(table::ModeRicerca);
    // Covers both refreshes and the move in the tree, so the pages are not loaded for rows in
    // between but once, by CaricaPagine below.
    m_loading = true;
    refreshList();
    table::RefreshKeepingPosition(pageQuery(page));
    DBTreeRevCont->LocateNode(L("IDRILEVREGOL"), id.toLongLong());
    m_loading = false;
    CaricaPagine();
    AggiornaPulsanti();
    return true;
}

void TFormGestQuietanze::BtnAbbandonaClick()
{
    // Going back to browse mode releases the lock, then the rows are read again. CaricaPagine
    // overwrites the typed values with the stored ones, which is what discards the input.
    ImpostaModo(table::ModeRicerca);
    refreshAll();
    PulisciSelezione();
    CaricaPagine();
    AggiornaPulsanti();
}

void TFormGestQuietanze::BtnCancellaClick()
{
    if (m_mode != table::ModeModifica)
        return;
    const int page = m_editPage;
    if (page == PageMovimento) {
        BtnCancQuietClick();
        ImpostaModo(table::ModeRicerca);
        return;
    }
    if (ShowMsgDlg(m_caption, tr("Sei sicuro di voler cancellare?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    // A line is identified by the receipt id together with NUMDETTREGOL, and only within change
    // mode, where the receipt is locked and the grid cannot move. After a failure the form stays
    // in that mode.
    if (!call("fnCTAccPegRilRegol021Del", {receiptId(), Current(pageQuery(page), "NUMDETTREGOL"), GetSessionCode()}))
        return;
    ImpostaModo(table::ModeRicerca);
    svuotaPagina(page);
    refreshAll();
    CaricaPagine();
    AggiornaPulsanti();
}

// --- the detail page --------------------------------------------------------------------------------

void TFormGestQuietanze::RGTipoChange()
{
    TCVOraQuery* q = m_data->CTDettAccRilevRegol;
    // The query must be closed to take another text, but it is opened again only if it was open
    // before, so a choice made before the data is loaded does not open it early.
    const bool wasOpen = q->active();
    q->close();
    q->setSql(TDMQuietanze::DetailSql(std::max(0, RGTipo->ItemIndex())));
    if (wasOpen)
        q->open();
    caricaDettaglio();
}

void TFormGestQuietanze::BtnApplicaRicercaDettClick()
{
    QString condition;
    bool ok = false;
    // Text that is not a whole number adds no condition, and what goes into the filter is the
    // converted number, not the typed text. Year 2020 and number 15 give ESER = 2020 and NUMACC =
    // 15; two empty fields give an empty filter, which lifts the earlier one.
    const int year = EdtEserDett->GetText().trimmed().toInt(&ok);
    if (ok)
        condition = table::AppendAndCondition(condition, L("ESER = %1").arg(year));
    const qint64 number = EdtNumAccDett->GetText().trimmed().toLongLong(&ok);
    if (ok)
        condition = table::AppendAndCondition(condition, L("NUMACC = %1").arg(number));
    TCVOraQuery* q = m_data->CTDettAccRilevRegol;
    q->close();
    q->setFilterSql(condition);
    q->open();
    caricaDettaglio();
}

bool TFormGestQuietanze::BtnCollegaClick()
{
    // Uses the same stored insert as BtnConfermaClick, with the values of the detail page: the
    // assessment and detail number come from the row, amount, code and destination from the edits.
    QStringList args{receiptId()};
    args << argomentiLinea(PageDettAcc) << GetSessionCode() << L("?");
    if (!call("fnCTAccPegRilRegol021Ins", args))
        return false;
    m_loading = true;
    refreshList();
    table::RefreshKeepingPosition(m_data->CTDettAccRilevRegol);
    m_loading = false;
    CaricaPagine();
    AggiornaPulsanti();
    return true;
}

bool TFormGestQuietanze::BtnScollegaClick()
{
    if (ShowMsgDlg(m_caption, tr("Sei sicuro di voler scollegare la quietanza a questo dettaglio ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    // The form stays in browse mode for this command, so the lock is taken here directly and not
    // through ImpostaModo. The question comes first, so a no does not take a lock at all.
    if (!lock())
        return false;
    const bool ok = call("fnCTAccPegRilRegol021Del", {receiptId(), Current(m_data->CTDettAccRilevRegol, "NUMDETTREGOL"), GetSessionCode()});
    if (ok) {
        m_loading = true;
        refreshList();
        table::RefreshKeepingPosition(m_data->CTDettAccRilevRegol);
        m_loading = false;
    }
    // ImpostaModo releases only when leaving an editing mode, which is not the case here, so the
    // lock has to be given back explicitly, also after a failed delete.
    release();
    m_mode = table::ModeRicerca;
    ImpostaModo(table::ModeRicerca);
    CaricaPagine();
    return ok;
}

// --- choices of the pages ---------------------------------------------------------------------------

void TFormGestQuietanze::LblNumAccClick()
{
    // the picker of the petty cash over this form's assessments: IDACC, NUMACC, IDCAPITOLO, ART, CAP,
    // DESESTESA, IMPINI, DTAACC and ESER back after the list and the kind
    QVariantList io{QVariant::fromValue<QObject*>(m_data->CfAccertamenti), L("Q")};
    if (movements::form::OpenNamedDialog(L("TFormDlgAccBEc.ShowForm"), io, windowTitle()) != 1)
        return;
    // The first two places of the list are the inputs, so the results start at 2: 2 is IDACC, 3
    // NUMACC and 4 IDCAPITOLO.
    const QString idAcc = io.value(2).toString(), chapter = io.value(4).toString();
    EdtIdAcc->SetText(idAcc);
    caricaAccertamento(idAcc);
    ChapterAcc = chapter;
    LinkEdits& e = Edits[PageAccertamenti];
    codGestCapitolo(PageAccertamenti, chapter);
    // the assessment's own code when its chapter has one
    if (!e.CodGestValue.isEmpty() && !Current(m_data->CfAccertamenti, "CODGESTACC").isEmpty()) {
        // codGestCapitolo has just set the code of the chapter, and the assessment's own code
        // replaces it only if both exist. With no code on the chapter, none is proposed.
        e.CodGestValue = Current(m_data->CfAccertamenti, "CODGESTACC");
        mostraCodGest(PageAccertamenti, Shown(m_data->CfAccertamenti, "DESGESTACC"));
    }
    TCVOraQuery* q = m_data->CfDestAcc;
    q->close();
    q->paramByName(L("IDACC")).setValue(idAcc.toLongLong());
    q->open();
    // The destination amounts of the assessment are set or cleared together with those of the
    // line. Values left from the assessment chosen before would otherwise reach the destination
    // dialog.
    if (!HasRows(q)) {
        e.IdDest.clear();
        e.ImpDest.clear();
        ImpDestAcc.clear();
        DispDestAcc.clear();
    } else {
        e.IdDest = Current(q, "IDDEST");
        e.ImpDest = AmountText(q, "IMPDEST");
        ImpDestAcc = AmountText(q, "IMPDEST");
        DispDestAcc = AmountText(q, "DISPIMPDEST");
    }
    mostraDest(PageAccertamenti);
}

void TFormGestQuietanze::BtnEliminaSelClick()
{
    EdtIdAcc->SetText(QString());
    caricaAccertamento(QString());
}

void TFormGestQuietanze::LblFatturaClick()
{
    TCVOraQuery* invoices = m_data->CIFattQuiet;
    invoices->close();
    // Closed and opened again on each click, so the choice is made from the invoices as they are
    // now and not from an earlier read.
    invoices->open();
    table::TPar par;
    par.AddParam(EdtNumFat->objectName(), L("NUMFAT"), EdtNumFat->GetText().trimmed(), L("INOUT"));
    par.AddParam(EdtIdFatt->objectName(), L("IDFATT"), QString(), L("OUT"));
    par.AddParam(LblDtaFat->objectName(), L("DTAFAT"), QString(), L("OUT"));
    par.AddParam(LblDesSez->objectName(), L("DESSEZ"), QString(), L("OUT"));
    par.AddParam(EdtImpFatt->objectName(), L("IMPFATT"), QString(), L("OUT"));
    par.AddParam(EdtDaPagare->objectName(), L("DISPONIBQUIET"), QString(), L("OUT"));
    par.AddParam(Edits[PageFatture].Importo->objectName(), L("DISPONIBQUIET"), QString(), L("OUT"));
    if (ShowLookUp(this, par, m_data->DSFattQuiet, m_caption, m_user)) {
        // The fields are filled again from the chosen row with the right kind of text for each:
        // plain values for keys, displayed text for labels and AmountText for amounts.
        // DISPONIBQUIET goes to two edits, as the amount still to be paid and as the proposed
        // amount of the line. The query must stay open until this is done.
        EdtIdFatt->SetText(Current(invoices, "IDFATT"));
        EdtNumFat->SetText(Current(invoices, "NUMFAT"));
        LblDtaFat->setText(Shown(invoices, "DTAFAT"));
        LblDesSez->setText(Shown(invoices, "DESSEZ"));
        EdtImpFatt->SetText(AmountText(invoices, "IMPFATT"));
        EdtDaPagare->SetText(AmountText(invoices, "DISPONIBQUIET"));
        Edits[PageFatture].Importo->SetText(AmountText(invoices, "DISPONIBQUIET"));
    }
    invoices->close();
}

void TFormGestQuietanze::LblCodGestClick(int page)
{
    LinkEdits& e = Edits[page];
    QString chapter, movement, level = L("REV");
    if (page == PageCapitoli || page == PageFatture) {
        chapter = (page == PageCapitoli ? FramCapArt1 : FramCapArt5)->IdCapitolo->GetText().trimmed();
        level = L("ACC");
    } else if (page == PageAccertamenti) {
        chapter = ChapterAcc;
        movement = EdtIdAcc->GetText().trimmed();
    } else {
        chapter = Current(m_data->CTDettAccRilevRegol, "IDCAPITOLOACC");
        movement = Current(m_data->CTDettAccRilevRegol, "IDACC");
    }
    // Without a chapter there is nothing to choose codes from, and the dialog is not opened.
    if (chapter.isEmpty())
        return;
    // The dialog works on a copy, so cancelling leaves the code of the line as it was.
    QString code = e.CodGestValue, description;
    if (movements::TFormDlgCodGest::ShowForm(chapter, movement, L("E"), level, code, description) == 1) {
        e.CodGestValue = code;
        mostraCodGest(page, description);
    }
}

void TFormGestQuietanze::LblDestClick(int page)
{
    LinkEdits& e = Edits[page];
    QString chapter, accAmount, accFree;
    if (page == PageCapitoli || page == PageFatture) {
        chapter = (page == PageCapitoli ? FramCapArt1 : FramCapArt5)->IdCapitolo->GetText().trimmed();
        if (chapter.isEmpty())
            return;
        // When a stored line is being changed, the dialog starts from the destination stored in
        // the row. For a new line it starts from what has been chosen so far.
        if (m_mode == table::ModeModifica) {
            e.IdDest = Current(pageQuery(page), "IDDEST");
            e.ImpDest = AmountText(pageQuery(page), "IMPDEST");
        }
    } else {
        TDataSet* d = pageQuery(page);
        chapter = page == PageAccertamenti ? ChapterAcc : Current(d, "IDCAPITOLOACC");
        if (chapter.isEmpty())
            return;
        // For a stored line and on the detail page the amounts of the assessment come with the
        // row. For a new line there is no row yet, and they come from the members that
        // LblNumAccClick has filled.
        if (m_mode == table::ModeModifica || page == PageDettAcc) {
            accAmount = AmountText(d, "IMPDESTACC");
            accFree = AmountText(d, "DISPDESTACC");
        } else {
            accAmount = ImpDestAcc;
            accFree = DispDestAcc;
        }
    }
    // Local copies go to the dialog and are taken over only when it returns 1, so a cancelled
    // choice changes neither the fields nor the label.
    QString dest = e.IdDest, amount = e.ImpDest;
    if (TFormDlgImpDest::ShowForm(accAmount, accFree, chapter, L("R"), dest, amount) != 1)
        return;
    e.IdDest = dest.trimmed();
    e.ImpDest = amount.trimmed();
    mostraDest(page);
}

// --- bulk commands ----------------------------------------------------------------------------------

void TFormGestQuietanze::BtnModMultDebClick()
{
    // The ids are taken before the work starts, because the loop moves the current row and a
    // refresh rebuilds the tree that holds the selection.
    const QStringList ids = Selezionate();
    if (ids.isEmpty()) {
        ShowMsgDlg(m_caption, tr("Bisogna selezionare i movimenti a cui modificare il debitore"), IconWarning, BtnOk);
        DBTreeRevCont->setFocus();
        return;
    }
    QString debtor, notes, flag;
    if (TFormDlgDebQuiet::ShowFormMultipla(debtor, notes, flag) == 1) {
        TDataSet* r = m_data->CTRilevRegol;
        m_loading = true;
        r->disableControls();
        for (const QString& id : ids) {
            // lock works on the current row, so the list has to stand on the receipt first. A
            // receipt that is no longer there or cannot be locked is skipped and the others are
            // still handled.
            if (!r->locate(L("IDRILEVREGOL"), id.toLongLong()))
                continue;
            if (!lock())
                continue;
            // the update ends the lock it was written under
            if (call("fnCTRilevRegol021Upd", {id, debtor, notes, flag, GetSessionCode()}))
                m_lockedId.clear();
            else
                release();
        }
        r->enableControls();
        m_loading = false;
        refreshAndCompare();
        CaricaPagine();
    }
    DBTreeRevCont->setFocus();
}

void TFormGestQuietanze::BtnContabManualeClick()
{
    if (Selezionate().isEmpty()) {
        ShowMsgDlg(m_caption, tr("Bisogna selezionare i movimenti dai quali generare le reversali."), IconWarning, BtnOk);
        return;
    }
    if (ShowMsgDlg(m_caption,
                   tr("Attenzione contabilizzando la quietanza non sara` piu` possibile annullare la contabilizzazione. Continuare ?"),
                   IconWarning, BtnSi | BtnNo) != ResultYes)
        return;
    // The receipts are passed to the database as marks of this session, so the call itself needs
    // only the session code. The posting runs only if the whole selection could be marked; after a
    // failure the tree keeps its selection.
    if (marcaSelezionate() && call("fnContabManuale", {GetSessionCode()})) {
        m_loading = true;
        refreshList();
        m_loading = false;
        PulisciSelezione();
        CaricaPagine();
    }
    DBTreeRevCont->setFocus();
}

void TFormGestQuietanze::BtnCollegaCapClick()
{
    if (Selezionate().isEmpty()) {
        ShowMsgDlg(m_caption, tr("Bisogna selezionare i movimenti ai quali modificare il capitolo"), IconWarning, BtnOk);
        return;
    }
    QString chapter, codGest, cdc, dest, object;
    if (TFormDlgCapQuiet::ShowForm(DBLKEser->LookupValue(), chapter, codGest, cdc, dest, object) == 1) {
        // Each of the three branches clears the session's marks, so they cannot be picked up by a
        // later bulk command. Only the successful one warns about a changed list; a failed call
        // just reads the list again.
        if (!marcaSelezionate()) {
            deseleziona();
        } else if (call("fnCTAccPegRilRegol021CapIns", {chapter, object, cdc, codGest, dest, GetSessionCode(), L("?")})) {
            deseleziona();
            refreshAndCompare();
        } else {
            deseleziona();
            m_loading = true;
            refreshList();
            m_loading = false;
        }
        CaricaPagine();
    }
    DBTreeRevCont->setFocus();
}

void TFormGestQuietanze::BtnCancQuietClick()
{
    if (ShowMsgDlg(m_caption, tr("Verranno cancellate le quietanze selezionate non contabilizzate. Continuare ? "), IconWarning,
                   BtnOk | BtnAnnulla) != ResultOk)
        return;
    if (marcaSelezionate() && call("fnCTRilevRegol021Del", {GetSessionCode(), L("?")})) {
        m_loading = true;
        refreshList();
        m_loading = false;
        PulisciSelezione();
        CaricaPagine();
    }
}

void TFormGestQuietanze::BtnGeneraRevClick()
{
    if (Selezionate().isEmpty()) {
        ShowMsgDlg(m_caption, tr("Bisogna selezionare i movimenti dai quali generare le reversali."), IconWarning, BtnOk);
        return;
    }
    QString date, second, stamp;
    if (TFormGeneraRev::ShowForm(date, second, stamp) != 1) {
        DBTreeRevCont->setFocus();
        return;
    }
    // The steps depend on each other and stop at the first failure: clear old marks, mark the
    // selection, then generate. The generated orders are looked up only after that.
    if (deseleziona() && marcaSelezionate() && call("fnGeneraAccRev", {date, stamp, QString(), GetSessionCode()})) {
        QStringList args{date, GetSessionCode(), L("?")};
        if (CallStoredFunction(RevenueProc(), kPackage, L("fnVwCTRevGenerate"), args)) {
            // The name of the table with the results comes back in the third argument, the one
            // sent as "?". This is why CallStoredFunction is used with a local list here: the
            // member call would drop the value.
            const QString table = args.value(2).trimmed();
            static const QRegularExpression identifier(L("^[A-Za-z_][A-Za-z0-9_]*$"));
            // The name becomes part of a query's text, where it cannot be passed as a parameter,
            // so only a plain identifier is accepted: a letter or underscore, then letters, digits
            // or underscores. An empty name or one with blanks opens no result window.
            if (identifier.match(table).hasMatch()) {
                m_data->CTMovGenerati->close();
                m_data->CTMovGenerati->setTableName(table);
                m_data->CTMovGenerati->setKeyFields(L("IDREV"));
                m_data->CTMovGenerati->open();
                TFormRevGenerate::ShowForm(DBLKEser->LookupValue());
            }
        }
    }
    // This runs whether or not the generation succeeded, since a failure partway may still have
    // changed data. CFGenRev is read again as well, so the page of the linked orders shows new
    // ones.
    m_loading = true;
    refreshList();
    if (currentPageQuery() != m_data->CTRilevRegol)
        table::RefreshKeepingPosition(currentPageQuery());
    table::RefreshKeepingPosition(m_data->CFGenRev);
    m_loading = false;
    PulisciSelezione();
    CaricaPagine();
    DBTreeRevCont->setFocus();
}

// --- other commands ---------------------------------------------------------------------------------

void TFormGestQuietanze::BtnLeggendaClick()
{
    movements::TFormLeggenda::ShowForm(this);
}

// Passes 0, where the registration for the menu falls back to 1 to give the print a receipts
// module of its own.
void TFormGestQuietanze::BtnStampaClick() { TFormStampaQuietanze::ShowForm(m_caption, m_user, 0); }

void TFormGestQuietanze::BtnAnagrDebClick()
{
    creditors::TFormDebCred::ShowForm(m_caption, m_user, m_rights);
    // Debtors may have been added or changed in that form, so the list used here is read again,
    // keeping its row.
    table::RefreshKeepingPosition(m_data->CFAnagrDeb);
}

void TFormGestQuietanze::BtnAggiornaClick()
{
    refreshAll();
    CaricaPagine();
    AggiornaPulsanti();
}

} // namespace corvan::revenue
