// The invoice form: opening and closing, the modes and their rights, the lock of the invoice being
// changed, the enabling of every command, navigation and the dialogs the form opens.

#include "invoices/FrmFatture.h"
#include "invoices/FrmFattureLinks.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/ChildWidgets.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/RightsPanel.h"
#include "creditors/FramCredDeb.h"
#include "creditors/FrmDettCredDeb.h"
#include "invoices/DMIva.h"
#include "invoices/DMVwGestFatture.h"
#include "invoices/FrmAnnullamento.h"
#include "invoices/FrmDettFrecciaFatt.h"
#include "invoices/FrmDlgCambioSez.h"
#include "invoices/FrmDlgDettAliq.h"
#include "invoices/FrmDlgDettArt.h"
#include "invoices/FrmDlgDettCigCup.h"
#include "invoices/FrmDlgDettRit.h"
#include "invoices/FrmDlgPag.h"
#include "invoices/FrmFattureXml.h"
#include "invoices/FrmStampaFatture.h"
#include "movements/BoundCondition.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementFormTools.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <algorithm>
#include <memory>

namespace corvan::invoices
{

namespace form = corvan::movements::form;

namespace
{

// The form built last. The constructor sets it, and the destructor clears it only when it still
// points at the form being destroyed, so closing an older form does not wipe out the pointer to a
// newer one.
TFormFatture* g_form = nullptr;
QString L(const char* s)
{
    return QString::fromUtf8(s);
}

// The hook lives in a function-local static, so it is built on first use and one value serves the
// whole program. While it is empty, OpenDialog shows the real dialogs.
TFormFatture::DialogHook& HookSlot()
{
    static TFormFatture::DialogHook hook;
    return hook;
}

} // namespace

// The menu passes {9, 0, 0} (purchases) or {10, 0, 0} (sales) with the leaf's rights.
void RegisterInvoiceForms()
{
    CommandDispatcher::instance().RegisterShowForm(L("TFormFatture.ShowForm"), [](const ShowFormArgs& a) {
        // Only the sales constant opens the sales side. Any other first constant, or a missing
        // one, falls back to purchases, so {10, 0, 0} gives sales and {9, 0, 0} or an empty list
        // gives purchases.
        const int kind = a.constants.value(0).toInt() == TFormFatture::KindSales
            ? TFormFatture::KindSales
            : TFormFatture::KindPurchases;
        TFormFatture::ShowForm(a.caption, a.user, QString(), false, kind, a.rights);
        return QVariant();
    });
}

// --- open procedure -----------------------------------------------------------------------------------

int TFormFatture::ShowForm(const QString& caption, const QString& user, const QString& idFatt, bool showOne,
    int kind, const QString& rights)
{
    movements::TDMGestGenerale* general = movements::TDMGestGenerale::instance();
    TCVOraSession* s = general ? general->Session() : nullptr;
    // the form goes first, then the view module, then the data module, also on an exception
    auto iva = std::make_unique<TDMIva>(s);
    auto views = std::make_unique<TDMVwGestFatture>(s);
    int result = 0;
    {
        auto f = std::make_unique<TFormFatture>();
        // Setup must come before exec: the first show event runs FormShow, which does nothing
        // while the form has no data module. The form keeps plain pointers to both modules, and
        // this function owns them until the form is gone.
        f->Setup(iva.get(), views.get(), caption, user, idFatt, showOne, kind, rights);
        f->setWindowState(Qt::WindowMaximized);
        result = f->exec();
    }
    return result;
}

TFormFatture* TFormFatture::instance()
{
    return g_form;
}

TFormFatture::TFormFatture(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(L("FormFatture"));
    g_form = this;
    // The widgets have to exist before the next steps, which translate them, set the list columns
    // and connect their signals.
    buildUi();
    // the language values show in the session's language, the current one of its order
    forms::ApplySessionLanguage(this);
    setListColumns();
    connectCommands();
    connectHeaderRules();
    Xml = new TFattureXml(this);
}

TFormFatture::~TFormFatture()
{
    if (g_form == this)
        g_form = nullptr;
    // the widgets go before the data sets they are bound to
    forms::DeleteChildWidgets(this);
}

// Looked up again at each call, and null while there is no general data module.
TCVOraSession* TFormFatture::session() const
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    return g ? g->Session() : nullptr;
}

TCVStoredProc* TFormFatture::proc() const
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    return g ? g->Proc() : nullptr;
}

// The list goes both ways: a caller puts "?" where the server returns a value and reads it back
// from the same position, as BloccaFattura does with the stamp at index 3.
bool TFormFatture::call(const char* package, const char* function, QStringList& args)
{
    return CallStoredFunction(proc(), L(package), L(function), args);
}

bool TFormFatture::openSafe(TDataSet* d)
{
    return form::OpenSafe(d, tr("Gestione Fatture"));
}

void TFormFatture::refreshKeep(TDataSet* d)
{
    form::RefreshKeep(d, tr("Gestione Fatture"));
}

QString TFormFatture::field(TDataSet* d, const char* name) const
{
    return table::Field(d, name).trimmed();
}

// Positions count from 1. The show-one string "10101" therefore grants 1, 3 and 5 (read, modify,
// print) and refuses 2 (insert) and 4 (delete).
bool TFormFatture::Right(int position) const
{
    return form::RightAt(FormRights, position);
}

// The name is looked up in capitals, whatever case the caller uses. An option that is not there
// reads as an empty string, so a test against "S" or "3" simply fails.
QString TFormFatture::Option(const QString& name) const
{
    return m_options.value(name.toUpper()).trimmed();
}

// Only ties the widgets to their data sources and sets the form's fields; the invoice list and the
// reference tables are opened later by FormShow. Both modules must be given, as they are used here
// without a null check.
void TFormFatture::Setup(TDMIva* iva, TDMVwGestFatture* views, const QString& caption, const QString& user,
    const QString& idFatt, bool showOne, int kind, const QString& rights)
{
    m_iva = iva;
    m_views = views;
    FormKind = kind == KindSales ? KindSales : KindPurchases;
    FormCaption = caption;
    FormUser = user;
    ShowOne = showOne;
    // one invoice shown from another form: read, modify and print only
    FormRights = showOne ? L("10101") : rights;
    if (showOne)
        m_storedId = idFatt.trimmed();
    m_options = form::ReadOptions(session());

    const bool purchases = Purchases();
    DBLKEser->SetLookupTable(views->DSEser);
    DBLKEser->SetLookupField(L("ID"));
    DBTreeCredDeb->SetDataSource(purchases ? views->DSFattCred : views->DSFattDeb,
        { L("DENOMINAZIONE"), L("'('"), L("IDCREDDEB"), L("')'") });
    // Both grids show the same data set. The direction decides which of the two is used as the
    // list, see ListGrid.
    for (controls::TCVwwDBGrid* g : { DBGridFattAcq, DBGridFattVen })
        g->SetDataSource(iva->DSFatture);
    DBLkSezFlt->SetLookupTable(iva->DSSezionaliIVA);
    DBLkSezFlt->SetLookupField(L("IDSEZIVA"));
    DBLkSezFlt->SetSelected({ L("DESSEZ\t30\t") + tr("Sezionale"), L("CODAERARIA\t6\t") + tr("Cod.") });
    DBLkTipoDich->SetLookupTable(iva->DSTipiDichIVA);
    DBLkRegFisc->SetLookupTable(iva->DSRegimeFiscale);
    DBLkUffIPA->SetLookupTable(iva->DSUfficiIPA);
    DBLkCdr->SetLookupTable(iva->DSCentriResp);
    DBLkTipDoc->SetLookupTable(iva->DSTipDoc);
    DBLkSez->SetLookupTable(iva->DSSezionaliIVA);
    DBLkModPag->SetLookupTable(iva->DSModPagFatt);
    DBGridAliq->SetDataSource(iva->DSFattAliq);
    DBGridCigCup->SetDataSource(iva->DSFattCigCup);
    DBGridRit->SetDataSource(iva->DSRitenute);
    DBGridArt->SetDataSource(iva->DSDettArt);
    DBGridNoteCred->SetDataSource(iva->DSNoteCredDebFatt);
    Links = new TFattureLinks(this);
    Links->Build();
    form::ColourMovementGrid(DBGridFattAcq, true);
    form::ColourMovementGrid(DBGridFattVen, true);
    for (controls::TCVwwDBGrid* g : { DBGridAliq, DBGridCigCup, DBGridRit, DBGridArt, DBGridNoteCred, DBGridBuoni })
        form::ColourMovementGrid(g, false);
    for (controls::TCVDBDateTime* d :
        { EdtDataFat, EdtDataScad, EdtDataProtGen, EdtDataReg, EdtDataFatFlt, EdtScadenzaFlt })
        d->SetEpoch(1950);
    FramCredDebFlt->SetSession(session());
    FramCredDebFatt->SetSession(session());

    setWindowTitle(caption);
    table::ShowRightsPanel(StatusBar->Panel(0), FormRights);
    applyKind();
    form::ShowBarGroup(MainBar, MFuncSpec, Right(6), tr("Funzioni Speciali"));
    MainBar->setCurrentWidget(MGestione);
    // the print of the invoice on screen: its protocol number and document type
    connect(btnStampa, &QAbstractButton::clicked, this, [this] {
        forms::ShowWaitFrame(StatusBar, forms::WaitPrinting);
        TFormStampaFatture::ShowForm(FormCaption, FormUser, field(m_iva->CIFatture, "NUMPROT"),
            field(m_iva->CIFatture, "IDTIPDOC"));
        forms::HideWaitFrame();
    });
    // the program has no help contents to open
    BtnHelp->hide();
    Guida1->setVisible(false);
    retranslateUi();
    // In the other case m_shown is still false, so ImpostaModo puts up the list face without
    // running a search; the rows are loaded by FormShow. A show-one form gets its mode at the end
    // of FormShow, once its invoice is on screen.
    if (showOne)
        BtnViewAll->setChecked(true);
    else
        ImpostaModo(ModeViste);
}

void TFormFatture::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can receive several show events. m_shown becomes true inside FormShow, so the
    // sizing and the preparation are done once and a later show leaves the user's size and rows
    // alone.
    if (!m_shown) {
        FitLargerFace();
        FormShow();
    }
}

// The window takes the size the larger of its faces (the list or the invoice) needs, and more up to
// its preferred size within the screen, so that going from one face to the other never resizes it.
void TFormFatture::FitLargerFace()
{
    const bool listShown = !PView->isHidden();
    const QWidget* shown = listShown ? PView : static_cast<QWidget*>(PCFatture);
    const QWidget* other = listShown ? static_cast<QWidget*>(PCFatture) : PView;
    // The hidden face does not count in the layout's minimum, so its size is swapped in for the
    // shown one. With a window minimum of 900x600, a shown face of 800x400 and a hidden one of
    // 1000x700, the swap gives 1100x900, and the larger value of each side is kept.
    const QSize need = minimumSizeHint().expandedTo(
        minimumSizeHint() - shown->minimumSizeHint() + other->minimumSizeHint());
    const QScreen* s = screen();
    const QRect room = s ? s->availableGeometry() : QRect();
    // The preferred size is cut to the screen, but the needed size is not: where the faces need
    // more room than the screen has, the window is still made that large.
    resize(need.expandedTo(s ? sizeHint().boundedTo(room.size()) : sizeHint()));
    if (!s)
        return;
    // a larger window stays on the screen where it can
    QRect frame = frameGeometry();
    // Right and bottom are corrected before left and top, so the top left corner wins when the
    // frame is larger than the screen. On a screen 1920 wide, a frame of 2100 is first moved to
    // left -180 and then back to 0, which keeps the title bar's start in view.
    frame.moveRight(std::min(frame.right(), room.right()));
    frame.moveBottom(std::min(frame.bottom(), room.bottom()));
    frame.moveLeft(std::max(frame.left(), room.left()));
    frame.moveTop(std::max(frame.top(), room.top()));
    move(frame.topLeft());
}

// The preparation when the form first shows: the side's years and parties, the reference tables of
// the kind, the conditions of the direction, then the list (or the one invoice of a show-one call).
void TFormFatture::FormShow()
{
    if (m_shown || !m_iva)
        return;
    TDMIva* iva = m_iva;
    const bool purchases = Purchases();
    EdtNumProtFlt->setFocus();
    PCFatture->setTabVisible(PCFatture->indexOf(TSInventario), Right(19));
    openSafe(m_views->CIEser);
    // m_filling is true only while the code itself sets the year. m_lastYear is read straight
    // afterwards, so it starts from the year the combo really holds.
    m_filling = true;
    DBLKEser->SetLookupValue(form::WorkingYear());
    m_filling = false;
    m_lastYear = ChosenYear();
    // the side's parties are those of the year shown
    if (form::HasRows(m_views->CIEser))
        m_views->CIEser->locate(L("ESERREG"), m_lastYear);
    // Only an exact "S" allows the change of section; a missing option leaves BtnCambiaSez
    // disabled in every mode.
    SectionChangeAllowed = Option(L("FLABILITACAMBIOSEZ")) == QLatin1String("S");
    Links->Prepara();

    setPage(TSFatture);
    PCFattDett->setTabVisible(PCFattDett->indexOf(TSNoteCred), false);
    for (TDataSet* d :
        std::initializer_list<TDataSet*> { iva->CIAliquote, iva->CfTipiRitenute, iva->CfCentriResp })
        openSafe(d);
    const QString side = purchases ? L("'A'") : L("'V'");
    // Parties marked 'E' pass on both sides, 'C' only on purchases and 'D' only on sales.
    iva->CIFattCredDeb->addWhereCondition(
        purchases ? L("(FLCREDDEB = 'C' OR FLCREDDEB = 'E')") : L("(FLCREDDEB = 'D' OR FLCREDDEB = 'E')"));
    iva->CITipDoc->setFilterSql(L("FLACQVEN = ") + side);
    // The query is closed and taken off its master source before the side's condition is added, so
    // the sections offered depend on the direction and not on the current row of another data set.
    iva->CISezionaliIVA->close();
    iva->CISezionaliIVA->setMasterSource(nullptr);
    iva->CISezionaliIVA->addWhereCondition(L("CIREGIVA.FLACQVEN = ") + side);
    // The direction is put on the invoice query before the list or the single invoice is loaded
    // further down, so neither can bring in invoices of the other side.
    iva->CIFatture->addWhereCondition(L("FLACQVEN = ") + side);
    iva->CFFatFin->setSql(TDMIva::FatFinSql(purchases));
    iva->CFFatFinManRev->setSql(TDMIva::FatFinManRevSql(purchases));
    if (purchases) {
        openSafe(iva->CIFatAutofat);
    } else {
        for (TDataSet* d : std::initializer_list<TDataSet*> { iva->CIListino, iva->CfModPagFatt })
            openSafe(d);
    }
    // the vouchers of the side; a body without petty cash has none to show
    DBGridBuoni->SetDataSource(purchases ? iva->DSFatBecSpesa : iva->DSFatBecEntrata);
    // Opened directly and not through openSafe, because a failure here is an accepted case: a
    // database error is dropped, the voucher grid stays without rows and the preparation goes on.
    try {
        (purchases ? iva->CIFatBecSpesa : iva->CIFatBecEntrata)->open();
    } catch (const EDatabaseError&) {
    }
    for (TDataSet* d : std::initializer_list<TDataSet*> { iva->CIRegimeFiscale, iva->CISezionaliIVA,
             iva->CITipDoc, iva->CITipiDichIVA, iva->CIFattCredDeb, iva->CIUfficiIPA })
        openSafe(d);

    TCVOraQuery* parties = purchases ? m_views->CIFattCred : m_views->CIFattDeb;
    openSafe(parties);
    const QString kindLetter = purchases ? L("C") : L("D");
    FramCredDebFlt->Inizializza(kindLetter);
    FramCredDebFatt->Inizializza(kindLetter);
    // Set before the first load: from here on ImpostaModo runs the search when it goes to the
    // list, which it must not do while the queries are still being prepared.
    m_shown = true;

    if (ShowOne) {
        // only the invoice of the caller
        movements::BoundCondition only;
        // The id travels as a bound number and not inside the SQL text. The condition is added to
        // the direction's one set above, so an id from the other side finds no row and the mode is
        // not changed to ModeRicerca.
        only.add(L("IDFATT = :SHOWIDFATT"));
        only.bind(L("SHOWIDFATT"), m_storedId.toLongLong());
        movements::ApplyBoundCondition(iva->CIFatture, only);
        openSafe(iva->CIFatture);
        for (TDataSet* d : std::initializer_list<TDataSet*> { iva->CINoteCredDeb, iva->CFNoteCredDebFatt })
            openSafe(d);
        setPage(TSFatture);
        if (MostraFattura())
            ImpostaModo(ModeRicerca);
    }
    BtnViewAllClick();
    // A show-one form has already opened these two before showing its invoice; the list form opens
    // them only now, after its rows are loaded.
    if (!ShowOne)
        for (TDataSet* d : std::initializer_list<TDataSet*> { iva->CINoteCredDeb, iva->CFNoteCredDebFatt })
            openSafe(d);
    // the electronic invoice's exchange and the self-invoice come with their own work
    GrpFattEl->setVisible(purchases);
    Xml->ApplicaTipo();
    AbilitaComandi();
    AbilitaNavigazione();
    forms::HideWaitFrame();
}

// Returns false, with nothing changed, when the user chooses to go on editing. Otherwise the order
// matters: the details of an unfinished insertion are undone and the lock is given back while the
// mode and the data sets are still there, and only then is the mode cleared and everything closed.
bool TFormFatture::FormClose()
{
    if ((Mode == ModeModifica || Mode == ModeInserimento)
        && ShowMsgDlg(tr("Gestione Spese"), tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo)
            != ResultYes)
        return false;
    m_closing = true;
    FramCredDebFlt->Chiudi();
    FramCredDebFatt->Chiudi();
    if (Mode == ModeInserimento)
        AnnullaDettagli();
    // only the invoice this form locked goes back
    RilasciaFattura();
    Mode.clear();
    if (m_iva)
        m_iva->CloseAll();
    if (m_views)
        m_views->CloseAll();
    return true;
}

// QDialog's own closeEvent calls reject on a visible dialog. m_closing, set by FormClose, lets
// that second pass through, so the user is asked once and the release is not repeated.
void TFormFatture::closeEvent(QCloseEvent* event)
{
    if (!m_closing && !FormClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape comes here without a close event, so the same question and clean-up must run from this
// path too.
void TFormFatture::reject()
{
    if (!m_closing && !FormClose())
        return;
    QDialog::reject();
}

void TFormFatture::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// --- the current invoice ----------------------------------------------------------------------------

QString TFormFatture::GetIdFattura() const
{
    // During an insertion the list still stands on some other invoice, and a show-one form belongs
    // to its caller's invoice; in both cases the stored id counts and not the list's row.
    if (Mode == ModeInserimento || ShowOne)
        return m_storedId;
    return m_iva ? table::Field(m_iva->CIFatture, "IDFATT").trimmed() : QString();
}

QString TFormFatture::documentType() const
{
    return DBLkTipDoc->LookupValue().trimmed();
}

// Document types 4 to 7 are notes: "05" reads as 5 and is one, while an empty type reads as 0 and
// is not. AbilitaComandi turns off the payments and ChkEsigib for them.
bool TFormFatture::isNote() const
{
    const int type = documentType().toInt();
    return type >= 4 && type <= 7;
}

QString TFormFatture::sectionKey() const
{
    return DBLkSez->LookupValue().trimmed();
}

controls::TCVwwDBGrid* TFormFatture::ListGrid() const
{
    return Purchases() ? DBGridFattAcq : DBGridFattVen;
}

// setCurrentWidget emits currentChanged at once. The flag makes the handler in connectCommands
// ignore changes made by code, and m_lastPage remembers where to return when the user's own change
// is refused.
void TFormFatture::setPage(QWidget* page)
{
    m_changingPage = true;
    PCFatture->setCurrentWidget(page);
    m_changingPage = false;
    m_lastPage = page;
}

// A request for a hidden tab is ignored and the current page stays, for example TSNoteCred, which
// FormShow hides.
void TFormFatture::setDetailPage(QWidget* page)
{
    if (PCFattDett->isTabVisible(PCFattDett->indexOf(page)))
        PCFattDett->setCurrentWidget(page);
}

// --- modes ----------------------------------------------------------------------------------------------

bool TFormFatture::ImpostaModo(const QString& mode)
{
    bool take = false;
    // The request is judged before anything changes, so a refusal leaves the old mode in place.
    // For ModeModifica the rights are tested first and the lock is asked for last; a form already
    // in that mode keeps its lock and does not ask again. An unknown mode name is refused.
    if (mode == ModeInserimento)
        take = Right(2);
    else if (mode == ModeModifica)
        take = Mode == ModeModifica || ((Right(3) || Right(4)) && BloccaFattura());
    else if (mode == ModeRicerca || mode == ModeViste)
        take = true;
    if (!take) {
        AbilitaComandi();
        return false;
    }
    // the lock goes only when the mode really leaves "MODIFICA"
    if (Mode == ModeModifica && mode != ModeModifica)
        RilasciaFattura();
    // an invoice with no section yet takes one while it is changed: the code typed must not close the field
    if (mode == ModeModifica && Mode != ModeModifica)
        m_sectionOpenInEdit = EdtCodSez->GetText().trimmed().isEmpty();
    // From here on the new mode counts. The tests above needed the old one, to know whether a lock
    // must go back and whether the change has just begun; the enabling calls below read the new
    // one.
    Mode = mode;
    const bool list = Mode == ModeViste;
    // the face that goes is hidden first, so that the window never holds both and grows
    (list ? static_cast<QWidget*>(PCFatture) : PView)->setVisible(false);
    (list ? PView : static_cast<QWidget*>(PCFatture))->setVisible(true);
    // Returning to the list searches again, so changes made to an invoice show there. A show-one
    // form has no list to reload, and before FormShow has finished the queries are not ready.
    if (list && !ShowOne && m_shown)
        ApplicaRicerca();
    StatusBar->Panel(2)->setText(Mode);
    btnRicerche->setText(list ? tr("Visualizza") : tr("Ricerche"));
    // the tabs change only while an invoice is looked at
    PCFatture->tabBar()->setEnabled(Mode == ModeRicerca);
    LNumProt->setStyleSheet(Mode == ModeRicerca ? L("color: #0000ff") : L("color: #808080"));
    AbilitaComandi();
    AbilitaNavigazione();
    return true;
}

// --- lock ------------------------------------------------------------------------------------------------

bool TFormFatture::BloccaFattura()
{
    if (!m_iva)
        return false;
    TCVOraQuery* list = m_iva->CIFatture;
    // The row is read again first, so that the TMSLOCK sent to the server is the current one and
    // not the value from when the list was loaded.
    if (form::HasRows(list) && Mode != ModeInserimento)
        refreshKeep(list);
    const QString id = GetIdFattura();
    // the stamp is the one read with the invoice's own row, never an empty one
    if (id.isEmpty() || field(list, "IDFATT") != id) {
        ShowMsgDlg(tr("Gestione Fattura"), tr("Nessuna fattura selezionata"), IconInfo, BtnOk);
        return false;
    }
    // The last item, "?", is the place for the returned stamp, read below from index 3. The lock
    // is noted in m_lockedId only after the call succeeds, so RilasciaFattura never gives back an
    // invoice this form did not lock.
    QStringList args { id, GetSessionCode(), field(list, "TMSLOCK"), L("?") };
    if (!call("pkIVAFatt", "fnCIFattureRLkDph", args))
        return false;
    m_lockedId = id;
    m_stamp = args.value(3);
    return true;
}

// The id is forgotten before the server is called, so a second call, such as FormClose after
// ImpostaModo has already left the change, returns false without reaching the server. A failed
// release is not tried again.
bool TFormFatture::RilasciaFattura()
{
    const QString id = m_lockedId;
    if (id.isEmpty()) // nothing of ours to give back
        return false;
    m_lockedId.clear();
    m_stamp.clear();
    QStringList args { id, GetSessionCode() };
    return call("pkIVAFatt", "fnCIFattureRls", args);
}

// --- enabling --------------------------------------------------------------------------------------------

void TFormFatture::AbilitaComandi()
{
    if (!m_iva)
        return;
    const QString& m = Mode;
    const bool browse = m == ModeRicerca || m == ModeViste;
    const bool editing = m == ModeInserimento || m == ModeModifica;
    const bool notRicerca = m != ModeRicerca;
    const bool purchases = Purchases();
    const bool note = isNote();
    // The date is read from the list's current row, which during an insertion is a different
    // invoice, so it is not counted then.
    const bool cancelled = !field(m_iva->CIFatture, "DTAANN").isEmpty() && m != ModeInserimento;
    const bool fileName = !LNomeFile->text().trimmed().isEmpty();
    // Keeps a button and its menu action in the same state, so a command cannot be refused in one
    // place and offered in the other.
    const auto both = [](QPushButton* b, QAction* a, bool on) {
        b->setEnabled(on);
        if (a)
            a->setEnabled(on);
    };
    both(btnRicerche, Trova1, !ShowOne && m != ModeInserimento);
    both(BtnInserimento, Inserimento1, Right(2) && browse);
    both(BtnModifica, Modifica1, Right(3) && browse);
    BtnCambiaSez->setEnabled(
        SectionChangeAllowed && Right(3) && browse && !EdtCodSez->GetText().trimmed().isEmpty());
    both(BtnConferma, Conferma1, Right(1) && editing);
    both(BtnAnnulla, Abbandona1, m != ModeViste && !ShowOne);
    // Deleting needs the invoice locked, hence only in ModeModifica; in the list or while browsing
    // the command stays off even with the right.
    both(BtnCancella, Cancella1, Right(4) && m == ModeModifica);
    BtnCancellaCompatta->setEnabled(Right(4));
    BtnAnnullaFattura->setEnabled(Right(3) && browse && !cancelled);
    btnStampa->setEnabled(Right(5));
    BtnPagamenti->setEnabled(!note && m != ModeInserimento && !GetIdFattura().isEmpty());
    for (QWidget* w : std::initializer_list<QWidget*> { EdtNumProtGen, EdtDataProtGen, EdtCdr, DBLkCdr,
             EdtNumFat, EdtDataFat, EdtDataScad, FramCredDebFatt, ChkSplit, ChkSpeseCalc, ChkNotula,
             DBLkTipoDich, MNote, MAnnotaz, EdtTotale, DBLkModPag })
        w->setEnabled(notRicerca);
    LFatturaN->setEnabled(notRicerca && !ChkNCSenzaFatt->isChecked());
    ChkNCSenzaFatt->setEnabled(notRicerca);
    for (QWidget* w : std::initializer_list<QWidget*> {
             EdtBollo, BtnBollo, EdtRegFisc, DBLkRegFisc, EdtCodIPA, DBLkUffIPA })
        w->setEnabled(notRicerca && !purchases);
    EdtIdSdi->setEnabled(notRicerca && purchases && fileName);
    BtnCalcNumFat->setEnabled(m == ModeInserimento);
    BtnInsSplit->setEnabled(m != ModeInserimento);
    const bool sectionOpen
        = m == ModeInserimento || (m == ModeModifica && m_sectionOpenInEdit);
    EdtCodSez->setEnabled(sectionOpen);
    DBLkSez->setEnabled(sectionOpen);
    const QString protocolMode = Option(L("MODPROTFAT"));
    // The two comparisons are joined first and then choose the branch. With option "3" or "4" the
    // type can be picked only during an insertion; with another value, or none, it is also open in
    // ModeModifica and closed only in ModeRicerca.
    DBLkTipDoc->setEnabled(protocolMode == QLatin1String("3") || protocolMode == QLatin1String("4")
            ? m == ModeInserimento
            : notRicerca);
    EdtDataReg->setEnabled(!sectionKey().isEmpty() && notRicerca);
    ChkEsigib->setEnabled(notRicerca && !note);
    ChkSpeseCalcClick();
    AbilitaDettagli();
    // Called last, so that what these two set on their own commands stands over the general rules
    // above. Links is null until Setup has built it.
    if (Xml)
        Xml->Abilita();
    if (Links)
        Links->Abilita();
}

void TFormFatture::AbilitaDettagli()
{
    if (!m_iva)
        return;
    // Details can be worked on while an invoice is looked at, not only while it is changed; only
    // the list mode closes them. Insertion needs no row, change and deletion need at least one.
    const bool open = Mode == ModeInserimento || Mode == ModeModifica || Mode == ModeRicerca;
    const auto rows = [open](TDataSet* d, QPushButton* ins, QPushButton* mod, QPushButton* del) {
        const bool some = open && form::HasRows(d);
        ins->setEnabled(open);
        mod->setEnabled(some);
        del->setEnabled(some);
    };
    rows(m_iva->CIFattAliq, BtnInsAliq, BtnModAliq, BtnDelAliq);
    rows(m_iva->CIFattCigCup, BtnInsCigCup, BtnModCigCup, BtnDelCigCup);
    if (Purchases())
        rows(m_iva->CIRitenute, BtnInsRit, BtnModRit, BtnDelRit);
    else
        rows(m_iva->CIDettArt, BtnInsArt, BtnModArt, BtnDelArt);
}

// --- navigation -----------------------------------------------------------------------------------------

void TFormFatture::AbilitaNavigazione()
{
    TDataSet* d = m_iva ? m_iva->CIFatture : nullptr;
    const bool allowed = (Mode == ModeRicerca || Mode == ModeViste) && !ShowOne && form::HasRows(d);
    // Position 0 stands for "no movement", which turns off First and Prior. Rows are fetched in
    // steps: on row 50 of 50 fetched, Next stays on while the query has more to read, and goes off
    // once all are fetched.
    const int at = allowed ? d->recNo() : 0;
    // a row after this one, read or still to read
    const bool more = allowed && (at < d->fetchedRecordCount() || !d->allFetched());
    btnFirst->setEnabled(allowed && at >= 2);
    btnPrior->setEnabled(allowed && at >= 2);
    btnNext->setEnabled(more);
    btnLast->setEnabled(more);
}

// The pressed button is disabled while the rows move, so AbilitaNavigazione at the end is what
// turns it on again if there is still somewhere to go. The invoice is reloaded only in
// ModeRicerca; in the list the grid follows by itself.
void TFormFatture::moveList(void (TDataSet::*step)())
{
    TDataSet* d = m_iva ? m_iva->CIFatture : nullptr;
    if (!form::HasRows(d))
        return;
    auto* b = qobject_cast<QToolButton*>(sender());
    if (b)
        b->setEnabled(false);
    (d->*step)();
    if (Mode == ModeRicerca)
        MostraFattura();
    AbilitaNavigazione();
}

void TFormFatture::BtnFirstClick()
{
    moveList(&TDataSet::first);
}
void TFormFatture::BtnPriorClick()
{
    moveList(&TDataSet::prior);
}
void TFormFatture::BtnNextClick()
{
    moveList(&TDataSet::next);
}
void TFormFatture::BtnLastClick()
{
    moveList(&TDataSet::last);
}

// --- dialogs ---------------------------------------------------------------------------------------------

void TFormFatture::SetDialogHook(DialogHook hook)
{
    // Replaces every dialog opened through OpenDialog, for all forms, until another hook is set.
    // An empty hook brings the real dialogs back.
    HookSlot() = std::move(hook);
}

int TFormFatture::OpenDialog(Dialog which, QStringList& io)
{
    // `io` carries values in and out by position, and a missing item reads as an empty string.
    // Annullamento takes four items and returns them in the same places with id, date and reason
    // updated; CambioSez returns a single item, the section.
    if (const DialogHook& hook = HookSlot())
        return hook(which, io);
    switch (which) {
    case Dialog::DettAliq:
        return TFormDlgDettAliq::ShowForm(io.value(0), io.value(1));
    case Dialog::DettCigCup:
        return TFormDlgDettCigCup::ShowForm(io.value(0), io.value(1));
    case Dialog::DettRit:
        return TFormDlgDettRit::ShowForm(io.value(0), io.value(1));
    case Dialog::DettArt:
        return TFormDlgDettArt::ShowForm(io.value(0), io.value(1));
    case Dialog::Annullamento: {
        QString id = io.value(1), date = io.value(2), reason = io.value(3);
        const int result = TFormAnnullamento::ShowForm(io.value(0).toInt(), id, date, reason);
        io = QStringList { io.value(0), id, date, reason };
        return result;
    }
    case Dialog::CambioSez: {
        QString section = io.value(0);
        const int result = TFormDlgCambioSez::ShowForm(section);
        io = QStringList { section };
        return result;
    }
    case Dialog::DettFreccia:
        TFormDettFrecciaFatt::ShowForm();
        return 1;
    case Dialog::Pagamenti:
        return TFormDlgPag::ShowForm(io.value(0), io.value(1), io.value(2), io.value(3));
    case Dialog::DettCredDeb:
        return creditors::TFormDettCredDeb::ShowForm(session(), proc(), io.value(0), this);
    }
    return 0;
}

// --- the commands' wiring ---------------------------------------------------------------------------------

void TFormFatture::connectCommands()
{
    // The lambda drops the `checked` value of the signal, so handlers without parameters can be
    // used. Taking `this` as context ends the connection with the form.
    const auto click = [this](QAbstractButton* b, void (TFormFatture::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    const auto action = [this](QAction* a, void (TFormFatture::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    click(BtnInserimento, &TFormFatture::BtnInserimentoClick);
    click(BtnModifica, &TFormFatture::BtnModificaClick);
    click(btnRicerche, &TFormFatture::BtnRicercheClick);
    connect(BtnConferma, &QAbstractButton::clicked, this, [this] { BtnConfermaClick(); });
    click(BtnAnnulla, &TFormFatture::BtnAnnullaClick);
    click(BtnCancella, &TFormFatture::BtnCancellaClick);
    click(BtnAnnullaFattura, &TFormFatture::BtnAnnullaFatturaClick);
    click(BtnCancellaCompatta, &TFormFatture::BtnCancellaCompattaClick);
    click(BtnPrimaNota, &TFormFatture::BtnPrimaNotaClick);
    click(BtnAnagrCred, &TFormFatture::BtnAnagrCredClick);
    click(BtnCambiaSez, &TFormFatture::BtnCambiaSezClick);
    click(BtnBollo, &TFormFatture::BtnBolloClick);
    connect(BtnCalcNumFat, &QAbstractButton::clicked, this, [this] { BtnCalcNumFatClick(); });
    click(BtnPagamenti, &TFormFatture::BtnPagamentiClick);
    connect(BtnDettFreccia, &QAbstractButton::clicked, this, [this] {
        QStringList none;
        OpenDialog(Dialog::DettFreccia, none);
    });
    click(btnFirst, &TFormFatture::BtnFirstClick);
    click(btnPrior, &TFormFatture::BtnPriorClick);
    click(btnNext, &TFormFatture::BtnNextClick);
    click(btnLast, &TFormFatture::BtnLastClick);
    click(btnRefresh, &TFormFatture::BtnRefreshClick);
    // EsportaClick returns a QString and does not fit the helper's void handler type, so it is
    // connected by its own lambda and the result is dropped.
    connect(BtnEsporta, &QAbstractButton::clicked, this, [this] { EsportaClick(); });
    click(BtnDettCredDeb, &TFormFatture::BtnDettCredDebClick);
    // Goes through closeEvent, so leaving from the button or the menu asks about unsaved work and
    // releases the lock like any other way out.
    connect(btnExit, &QAbstractButton::clicked, this, &QDialog::close);
    connect(Esci1, &QAction::triggered, this, &QDialog::close);
    action(Trova1, &TFormFatture::BtnRicercheClick);
    action(Inserimento1, &TFormFatture::BtnInserimentoClick);
    action(Modifica1, &TFormFatture::BtnModificaClick);
    action(Cancella1, &TFormFatture::BtnCancellaClick);
    action(Abbandona1, &TFormFatture::BtnAnnullaClick);
    connect(Conferma1, &QAction::triggered, this, [this] { BtnConfermaClick(); });
    for (controls::TCVwwDBGrid* g : { DBGridFattAcq, DBGridFattVen })
        connect(g, &QAbstractItemView::doubleClicked, this, [this] { GridDblClick(); });
    click(BtnRicerca, &TFormFatture::ApplicaRicerca);
    click(BtnViewAll, &TFormFatture::BtnViewAllClick);
    connect(PCFatture, &QTabWidget::currentChanged, this, [this] {
        if (m_changingPage)
            return;
        // the tabs change only while an invoice is looked at
        if (Mode != ModeRicerca) {
            // The tab has already changed when the signal arrives, so a refusal means going back
            // to the last accepted page. setPage does it with its flag raised, which keeps this
            // handler from answering its own change.
            if (m_lastPage)
                setPage(m_lastPage);
            return;
        }
        m_lastPage = PCFatture->currentWidget();
        if (m_lastPage == TSFatture)
            MostraFattura();
        else if (Links)
            Links->TabChanged();
        AbilitaComandi();
    });

    // Each trio of buttons shares the three DettaglioXxx methods and differs only in the Detail
    // value captured here, so a new kind of detail needs one more line below and its rule in
    // AbilitaDettagli.
    const auto detail = [this](QPushButton* ins, QPushButton* mod, QPushButton* del, Detail which) {
        connect(ins, &QAbstractButton::clicked, this, [this, which] { DettaglioInserisci(which); });
        connect(mod, &QAbstractButton::clicked, this, [this, which] { DettaglioModifica(which); });
        connect(del, &QAbstractButton::clicked, this, [this, which] { DettaglioCancella(which); });
    };
    detail(BtnInsAliq, BtnModAliq, BtnDelAliq, DetailRates);
    detail(BtnInsCigCup, BtnModCigCup, BtnDelCigCup, DetailCigCup);
    detail(BtnInsRit, BtnModRit, BtnDelRit, DetailWithholdings);
    detail(BtnInsArt, BtnModArt, BtnDelArt, DetailArticles);
    click(BtnInsSplit, &TFormFatture::BtnInsSplitClick);
}

void TFormFatture::BtnDettCredDebClick()
{
    // The code is taken from the invoice's own party frame, not from the filter's. With no party
    // chosen nothing opens.
    QStringList party { FramCredDebFatt->EdtIdCredDeb->GetText().trimmed() };
    if (party.constFirst().isEmpty())
        return;
    OpenDialog(Dialog::DettCredDeb, party);
}

// Exports the grid of the form's direction in SLK format and hands back the string the export
// helper returns.
QString TFormFatture::EsportaClick()
{
    return table::ExportGridNamed(Purchases() ? DBGridFattAcq : DBGridFattVen, table::GridExportKind::Slk);
}

} // namespace corvan::invoices
