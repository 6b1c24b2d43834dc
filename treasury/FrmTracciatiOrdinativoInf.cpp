/*
 * Shows the register of treasury flows for payment or collection orders and runs the operations on
 * them: generating, certifying, regenerating and deleting. One RegisterKind record, chosen by
 * letter, supplies the column names, captions and TDMOrdinativi members, so the same methods serve
 * both kinds. ShowForm builds the data module and the dialog, Setup hands over caption, user and
 * rights, and Run leads to FormShow, which opens the years query before those under it; done
 * closes them in reverse. Searches replace the filter on the visible page's query, and completed
 * server operations end in BtnRefreshClick, which reloads the data and finds the rows again.
 */
#include "treasury/FrmTracciatiOrdinativoInf.h"
#include "core/controls/ScrollPage.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "core/table/GridColours.h"
#include "core/table/RightsPanel.h"
#include "creditors/FramCredDeb.h"
#include "database/treasury/OrderFlowRegisterCalls.h"
#include "treasury/CashSupport.h"
#include "treasury/DMOrdinativi.h"
#include "treasury/FrmGeneraTraccOrdinativi.h"
#include "treasury/FrmTracciatiCommon.h"
#include "treasury/FrmTracciatiOrdinativoInfDlg.h"
#include "treasury/FrmTracciatiOrdinativoInfSync.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvan::treasury {

// Run-time translation looks texts up under this context, while the tables below spell the same
// name out inside QT_TRANSLATE_NOOP. The two spellings have to stay identical, or the lookups miss
// and the Italian source text is shown.
#define REG_CONTEXT "corvan::treasury::TFormTracciatiOrdinativoInf"

// What differs between the registers of the two kinds.
struct RegisterKind {
    // Also the value sent to the server as INDTRAC, and what the code compares with "M" wherever
    // payment orders need something extra.
    const char* letter;      // "M"
    const char* flowKey;     // IDMANINFORM
    const char* orderKey;    // IDMAND
    const char* number;      // NUMMAND
    const char* first;       // NUMMANDIN
    const char* last;        // NUMMANDFIN
    const char* tag;         // MAND: the substituted order's columns NUMMANDSOST ...
    const char* detailsView; // VWFRMCTDETTMANINFORMDETT: the details as sent, with their state
    const char* flowDetails; // CTDETTMANINFORMDETT: the same, with the subject
    // Takes two roles that must agree: the value RGStato searches for in FLSTATORICEV and the
    // state StateColour paints green.
    const char* paidState;   // "P"
    const char* picker;      // the subjects the picker offers: creditors of payment orders
    const char* ordersPage;  // "Mandati"
    const char* treeLine;    // "Mandato n° "
    const char* paidCaption; // "Pagati"
    // From here on the fields are pointers to members, resolved as m_dm->*m_kind.years. The record
    // therefore holds no query itself and serves whichever TDMOrdinativi the dialog was given.
    TCVOraQuery* TDMOrdinativi::*years;
    TCVOraQuery* TDMOrdinativi::*flows;
    TCVOraQuery* TDMOrdinativi::*flowOrders;
    // The trailing underscore keeps this query apart from flowDetails above, which is the name of
    // a database object used in the text of a search condition.
    TCVOraQuery* TDMOrdinativi::*flowDetails_;
    TCVOraQuery* TDMOrdinativi::*yearOrders;
    TCVOraQuery* TDMOrdinativi::*orderDetails;
    TDataSource* TDMOrdinativi::*flowsSource;
    TDataSource* TDMOrdinativi::*flowOrdersSource;
    TDataSource* TDMOrdinativi::*flowDetailsSource;
    TDataSource* TDMOrdinativi::*yearOrdersSource;
    TDataSource* TDMOrdinativi::*orderDetailsSource;
};

namespace {

// Decodes as UTF-8 because some literals are not plain ASCII, such as the degree sign in "Mandato
// n° ".
QString L(const char* s) { return QString::fromUtf8(s); }
QString Tr(const char* s) { return QCoreApplication::translate(REG_CONTEXT, s); }

// Shared by every instance of the dialog: while it is set, Run hands the form to it instead of
// entering the modal loop.
TFormTracciatiOrdinativoInf::Driver g_driver;

// The initialiser is positional and many neighbouring fields share a type, so two swapped entries
// would still compile. Keep the order of RegisterKind and change kCollections in step.
const RegisterKind kPayments{"M", "IDMANINFORM", "IDMAND", "NUMMAND", "NUMMANDIN", "NUMMANDFIN", "MAND", "VWFRMCTDETTMANINFORMDETT",
                             "CTDETTMANINFORMDETT", "P", "C", QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Mandati"),
                             QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Mandato n° "), QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Pagati"), &TDMOrdinativi::CTAnniMan,
                             &TDMOrdinativi::CTManInform, &TDMOrdinativi::CTDettManInform, &TDMOrdinativi::CTDettManInformDett,
                             &TDMOrdinativi::CTTestataMand, &TDMOrdinativi::CTDettaglioMand, &TDMOrdinativi::DSManInform,
                             &TDMOrdinativi::DSDettManInform, &TDMOrdinativi::DSDettManInformDett, &TDMOrdinativi::DSTestataMand,
                             &TDMOrdinativi::DSDettaglioMand};
const RegisterKind kCollections{"R", "IDREVINFORM", "IDREV", "NUMREV", "NUMREVIN", "NUMREVFIN", "REV", "VWFRMCTDETTREVINFORMDETT",
                                "CTDETTREVINFORMDETT", "I", "D", QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Reversali"),
                                QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Reversale n° "), QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Incassati"),
                                &TDMOrdinativi::CTAnniRev, &TDMOrdinativi::CTRevInform, &TDMOrdinativi::CTDettRevInform,
                                &TDMOrdinativi::CTDettRevInformDett, &TDMOrdinativi::CTTestataRev, &TDMOrdinativi::CTDettaglioRev,
                                &TDMOrdinativi::DSRevInform, &TDMOrdinativi::DSDettRevInform, &TDMOrdinativi::DSDettRevInformDett,
                                &TDMOrdinativi::DSTestataRev, &TDMOrdinativi::DSDettaglioRev};

// Anything other than "R" counts as payments, the empty string included; blanks and case are
// ignored, so " r " selects collections.
const RegisterKind& KindOf(const QString& letter) { return letter.trimmed().toUpper() == QLatin1String("R") ? kCollections : kPayments; }

// The items of "Tipologia" and the condition of each.
struct TypeItem {
    const char* caption;
    const char* condition;
};
const TypeItem kAll{QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Tutti"), ""};
const TypeItem kIssued{QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Emessi"), "CODFUNZ = 'I'"};
const TypeItem kVaried{QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Variati"), "CODFUNZ LIKE 'V%'"};
const TypeItem kAnnulled{QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Annullati"), "CODFUNZ = 'A'"};
const TypeItem kReplaced{QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Sostituiti"), "CODFUNZ = 'S'"};
const TypeItem kCertified{QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Certificati Tesoreria"), "DTATESOR IS NOT NULL"};

// Both the captions and the SQL conditions of RGTipologia are taken from this list by position,
// and retranslateUi builds the captions again from it. The order must therefore depend on the
// variant alone, or a caption would end up over another item's condition.
QList<TypeItem> TypeItems(TFormTracciatiOrdinativoInf::Variant v)
{
    // This variant offers the varied flows and leaves out the certified ones, in line with
    // applyVariant, which hides the certification controls for it.
    if (v == TFormTracciatiOrdinativoInf::Variant::Miravesco)
        return {kAll, kIssued, kVaried, kAnnulled, kReplaced};
    return {kAll, kIssued, kAnnulled, kReplaced, kCertified};
}

// The columns of the flow grid; the certification date comes fifth in the variant "ZALTO".
QStringList FlowColumns(const RegisterKind& k, TFormTracciatiOrdinativoInf::Variant v)
{
    // The number range is the only part that depends on the kind: NUMMANDIN and NUMMANDFIN for
    // payments, NUMREVIN and NUMREVFIN for collections.
    QStringList c{L("NUMTRAC"), L("DTAESTR"), L("DESFUNZ"), L(k.first), L(k.last), L("DESINFTES"), L("DESFILE")};
    if (v == TFormTracciatiOrdinativoInf::Variant::Zalto)
        c.insert(4, L("DTATESOR"));
    return c;
}

// Titles are keyed by field name and hold the source text, not a translation. DTATESOR has an
// entry in every variant, although FlowColumns lists that column for Zalto alone.
QHash<QString, QByteArray> FlowTitles(const RegisterKind& k)
{
    return {{L("NUMTRAC"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tracciato N°")},
            {L("DTAESTR"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Generazione")},
            {L("DESFUNZ"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipologia")},
            {L(k.first), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Dal N°")},
            {L(k.last), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Al N°")},
            {L("DTATESOR"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Certificazione")},
            {L("DESINFTES"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Informazioni al tesoriere")},
            {L("DESFILE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Nome File")}};
}

QStringList OrderColumns(const RegisterKind& k)
{
    // The order's date is the one column whose name is not in RegisterKind, so it is chosen here
    // from the letter.
    return {L(k.number), L(k.letter) == QLatin1String("M") ? L("DTAMAND") : L("DTAREV"), L("OGGETTO"), L("IMPINI"), L("NUMTRAC"), L("DESFUNZ"),
            L("DTAESTR")};
}

// One table serves both kinds: it names the number and date columns of each, and OrderColumns
// decides which of them the grid has.
QHash<QString, QByteArray> OrderTitles()
{
    return {{L("NUMMAND"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero")},
            {L("NUMREV"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero")},
            {L("DTAMAND"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
            {L("DTAREV"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
            {L("OGGETTO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
            {L("IMPINI"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")},
            {L("NUMTRAC"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tracciato N°")},
            {L("DESFUNZ"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipologia")},
            {L("DTAESTR"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Generazione")}};
}

// The labels of the order's card: caption and the field of each kind.
struct CardLine {
    const char* caption;
    const char* payment;
    const char* collection;
};
const CardLine kCard[] = {
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Esercizio"), "ESER", "ESER"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Capitolo"), "CAP", "CAP"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Articolo"), "ART", "ART"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Numero"), "NUMMAND", "NUMREV"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "N° Distinta"), "NUMDISTINTA", "NUMDISTINTA"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Data Distinta"), "DTADISTINTA", "DTADISTINTA"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Data Ordinativo"), "DTAMAND", "DTAREV"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Data Annullo"), "DTAANN", "DTAANN"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Data Stampa"), "DTASTAMPA", "DTASTAMPA"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Data Generazione"), "DTAESTR", "DTAESTR"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Data Scadenza"), "DTASCAD", nullptr},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Oggetto"), "OGGETTO", "OGGETTO"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Importo"), "IMPINI", "IMPINI"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Codice Gestionale"), "CODGEST", "CODGEST"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Codice Voce"), "CODVOCE", "CODVOCE"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Tipologia Tracciato"), "DESFUNZ", "DESFUNZ"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Tracciato N°"), "NUMTRAC", "NUMTRAC"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Sostituisce il N°"), "NUMMANDSOST", "NUMREVSOST"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Data Sostituito"), "DTAMANDSOST", "DTAREVSOST"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Importo Sostituito"), "IMPMANDSOST", "IMPREVSOST"},
    {QT_TRANSLATE_NOOP("corvan::treasury::TFormTracciatiOrdinativoInf", "Oggetto Sostituito"), "OGGETTOSOST", "OGGETTOSOST"},
};

// The colours of a detail by its state: waiting, in error, paid or collected.
QColor StateColour(const QString& state, const char* paid)
{
    // The caller passes the paid letter because it differs by kind, "P" or "I". A state that
    // matches none of the three, an empty one included, is drawn in black.
    if (state == QLatin1String("A"))
        return QColor(0, 100, 149);
    if (state == QLatin1String("E"))
        return Qt::red;
    if (state == QLatin1String(paid))
        return QColor(0, 128, 0);
    return Qt::black;
}

QPushButton* CommandButton(QWidget* parent, const char* name, const char* caption, TrFunction tr)
{
    auto* b = TrCaption(new QPushButton(parent), caption, tr);
    b->setObjectName(L(name));
    // In a QDialog push buttons are auto-default, so Enter pressed in a search field could trigger
    // one of them. Switching that off leaves these commands to an explicit click.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Installs the replacement for the modal loop and returns the one before it, so that a caller can
// put it back afterwards. An empty Driver restores the normal exec path.
TFormTracciatiOrdinativoInf::Driver TFormTracciatiOrdinativoInf::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

QString TFormTracciatiOrdinativoInf::text(const char* source) const { return Tr(source); }

// The data module must be valid and outlive the dialog, which keeps the bare pointer and uses it
// while building the pages. No query is opened here; that waits for FormShow.
TFormTracciatiOrdinativoInf::TFormTracciatiOrdinativoInf(const QString& kind, TDMOrdinativi* dm, QWidget* parent)
    : QDialog(parent), m_kind(KindOf(kind)), m_dm(dm)
{
    setObjectName(L("FormTracciatiOrdinativoInf"));
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* yearLabel = TrCaption(new QLabel(this), QT_TR_NOOP("Esercizio"), tr);
    CmbEsercizio = new QComboBox(this);
    CmbEsercizio->setObjectName(L("CmbEsercizio"));
    CmbEsercizio->setMinimumContentsLength(6);
    yearLabel->setBuddy(CmbEsercizio);
    // The combo is still empty here. Later changes made while fillYears rebuilds the list also
    // arrive at this slot, and yearChosen drops them.
    connect(CmbEsercizio, &QComboBox::currentIndexChanged, this, [this](int index) { yearChosen(index); });
    top->addWidget(yearLabel);
    top->addWidget(CmbEsercizio);
    BtnRefresh = CommandButton(this, "BtnRefresh", QT_TR_NOOP("Aggiorna"), tr);
    connect(BtnRefresh, &QPushButton::clicked, this, [this] { BtnRefreshClick(); });
    top->addWidget(BtnRefresh);
    BtnRicerca = CommandButton(this, "BtnRicerca", QT_TR_NOOP("Applica Ricerca"), tr);
    connect(BtnRicerca, &QPushButton::clicked, this, [this] { BtnRicercaClick(); });
    top->addWidget(BtnRicerca);
    BtnStampa = CommandButton(this, "BtnStampa", QT_TR_NOOP("Stampa"), tr);
    BtnStampa->setEnabled(false);
    top->addWidget(BtnStampa);
    top->addStretch(1);
    FrmFramLang1 = new forms::TFrmFramLang(this);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    top->addWidget(FrmFramLang1);
    BtnEsci = CommandButton(this, "BtnEsci", QT_TR_NOOP("Esci"), tr);
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::accept);
    top->addWidget(BtnEsci);
    root->addLayout(top);

    auto* body = new QHBoxLayout;
    // The command buttons and PageControl are created before the pages, because buildFlowsPage
    // connects query signals to AggiornaPulsanti, which uses both.
    body->addWidget(buildCommands());
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(L("PageControl"));
    TabTracciati = buildFlowsPage();
    TabOrdinativi = buildOrdersPage();
    controls::ScrollPageContents(TabOrdinativi);
    // The tabs are added untitled and named just below: a tab's title belongs to the tab widget
    // and exists only once the page has been added.
    PageControl->addTab(TabTracciati, QString());
    PageControl->addTab(TabOrdinativi, QString());
    TrCaption(TabTracciati, QT_TR_NOOP("Tracciati"), tr, CaptionRole::TabTitle);
    TrCaptionIn(TabOrdinativi, m_kind.ordersPage, REG_CONTEXT, CaptionRole::TabTitle);
    // Connected after the tabs are added, since adding the first page already changes the current
    // tab.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { AggiornaPulsanti(); });
    body->addWidget(PageControl, 1);
    root->addLayout(body, 1);

    FSyncParvenda = new TFSyncParvenda(this);
    FSyncParvenda->SetSession(m_dm->Session());

    StatusBar = tracciati::NewRightsStatusBar(this);
    root->addWidget(StatusBar);

    forms::ApplySessionLanguage(this);
    // Comes last because it touches the radio groups and the status bar, which have to exist by
    // then. The caption is still empty at this stage; Setup calls it again with the real one.
    retranslateUi();
    resize(1000, 680);
}

TFormTracciatiOrdinativoInf::~TFormTracciatiOrdinativoInf() = default;

// Builds the two command groups on the left. Their buttons are only wired here: AggiornaPulsanti
// decides what is enabled from rights, page and certification, and applyVariant hides what the
// variant does not use.
QWidget* TFormTracciatiOrdinativoInf::buildCommands()
{
    auto* panel = new QWidget(this);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    GBMenuGestione = TrCaption(new QGroupBox(panel), QT_TR_NOOP("Menù Gestione"), tr);
    GBMenuGestione->setObjectName(L("GBMenuGestione"));
    auto* g = new QVBoxLayout(GBMenuGestione);
    BtnGenerazione = CommandButton(GBMenuGestione, "BtnGenerazione", QT_TR_NOOP("Genera Tracciato"), tr);
    BtnCertificazione = CommandButton(GBMenuGestione, "BtnCertificazione", QT_TR_NOOP("Certificazione Tesoreria"), tr);
    BtnSincronizzazione = CommandButton(GBMenuGestione, "BtnSincronizzazione", QT_TR_NOOP("Sincronizzazione PARVENDA"), tr);
    for (QPushButton* b : {BtnGenerazione, BtnCertificazione, BtnSincronizzazione})
        g->addWidget(b);
    connect(BtnGenerazione, &QPushButton::clicked, this, [this] { BtnGenerazioneClick(); });
    connect(BtnCertificazione, &QPushButton::clicked, this, [this] { BtnCertificazioneClick(); });
    connect(BtnSincronizzazione, &QPushButton::clicked, this, [this] { BtnSincronizzazioneClick(); });
    v->addWidget(GBMenuGestione);

    GBFunzioniSpeciali = TrCaption(new QGroupBox(panel), QT_TR_NOOP("Funzioni Speciali"), tr);
    GBFunzioniSpeciali->setObjectName(L("GBFunzioniSpeciali"));
    auto* s = new QVBoxLayout(GBFunzioniSpeciali);
    BtnAnnullaCert = CommandButton(GBFunzioniSpeciali, "BtnAnnullaCert", QT_TR_NOOP("Annulla Certificazione Tesoreria"), tr);
    BtnRigenera = CommandButton(GBFunzioniSpeciali, "BtnRigenera", QT_TR_NOOP("RI-Genera Tracciato"), tr);
    BtnCancella = CommandButton(GBFunzioniSpeciali, "BtnCancella", QT_TR_NOOP("Cancella Ultimo Tracciato"), tr);
    for (QPushButton* b : {BtnAnnullaCert, BtnRigenera, BtnCancella})
        s->addWidget(b);
    connect(BtnAnnullaCert, &QPushButton::clicked, this, [this] { BtnAnnullaCertClick(); });
    connect(BtnRigenera, &QPushButton::clicked, this, [this] { BtnRigeneraClick(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { BtnCancellaClick(); });
    v->addWidget(GBFunzioniSpeciali);
    v->addStretch(1);
    return panel;
}

QWidget* TFormTracciatiOrdinativoInf::buildFlowsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(L("TabTracciati"));
    auto* v = new QVBoxLayout(page);

    auto* search = TrCaption(new QGroupBox(page), QT_TR_NOOP("Ricerca"), tr);
    search->setObjectName(L("GBRicercaTracciati"));
    auto* sh = new QHBoxLayout(search);
    RGTipologia = new controls::TCVRadioGroup(search);
    RGTipologia->setObjectName(L("RGTipologia"));
    sh->addWidget(RGTipologia);
    auto* fields = new QGridLayout;
    LblNumTrac = LookUpLink(search, "LblNumTrac", QT_TR_NOOP("Tracciato N°"), tr);
    EdtNumTrac = new controls::TCVEdit(search);
    EdtNumTrac->setObjectName(L("EdtNumTrac"));
    // Up to nine digits, so the largest entry, 999999999, stays well inside the range of the
    // toLongLong conversion in BtnRicercaClick. An empty field is accepted and adds no condition.
    EdtNumTrac->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), EdtNumTrac));
    connect(LblNumTrac, &QPushButton::clicked, this, [this] {
        table::TPar par;
        // The edit is identified to the look-up by its object name, so renaming the control
        // without keeping the two in step would break the link.
        par.AddParam(EdtNumTrac->objectName(), L("NUMTRAC"), EdtNumTrac->GetText(), L("OUT"));
        table::ShowLookUp(this, par, m_dm->*m_kind.flowsSource, m_user, text("Tracciati"));
    });
    fields->addWidget(LblNumTrac, 0, 0);
    fields->addWidget(EdtNumTrac, 0, 1);
    // Adds one caption and date field to the grid. The edit comes in as a reference to the member
    // pointer, so the call fills in the member itself; the label is returned for the one caller
    // that must hide it later.
    const auto date = [&](int row, int col, const char* caption, controls::TCVDBDateTime*& edit, const char* name) {
        auto* l = TrCaption(new QLabel(search), caption, tr);
        edit = new controls::TCVDBDateTime(search);
        edit->setObjectName(L(name));
        // A null date leaves the field blank at the start, and BtnRicercaClick ignores a date
        // field that is empty.
        edit->SetDate(QDate());
        l->setBuddy(edit);
        fields->addWidget(l, row, col);
        fields->addWidget(edit, row, col + 1);
        return l;
    };
    date(1, 0, QT_TR_NOOP("Data Generazione"), DtpDtaEstr, "DtpDtaEstr");
    LblDtaTesor = date(2, 0, QT_TR_NOOP("Certificazione"), DtpDtaTesor, "DtpDtaTesor");
    auto* fileLabel = TrCaption(new QLabel(search), QT_TR_NOOP("Nome File"), tr);
    EdtDesFile = new controls::TCVEdit(search);
    EdtDesFile->setObjectName(L("EdtDesFile"));
    EdtDesFile->setMaxLength(260);
    fileLabel->setBuddy(EdtDesFile);
    fields->addWidget(fileLabel, 0, 2);
    fields->addWidget(EdtDesFile, 0, 3);
    sh->addLayout(fields, 1);
    v->addWidget(search);

    DBGridTracciati = new controls::TCVwwDBGrid(page);
    DBGridTracciati->setObjectName(L("DBGridTracciati"));
    DBGridTracciati->SetDataSource(m_dm->*m_kind.flowsSource);
    table::ApplyGridColours(DBGridTracciati, [this](int row, QStyleOptionViewItem& option) {
        // certified flows in grey, selected or not
        TCVOraQuery* q = Flows();
        const TField* f = q->findField(L("DTATESOR"));
        // The row is compared with the count of fetched records before its value is read, because
        // the painter may ask for a row that the query has not loaded. A query without DTATESOR
        // leaves the colours alone.
        if (f && row < q->fetchedRecordCount() && !q->isNullAt(row, f->index()))
            option.palette.setColor(QPalette::Text, Qt::gray);
    });
    v->addWidget(DBGridTracciati, 2);
    if (TDataSource* s = m_dm->*m_kind.flowsSource)
        connect(s, &TDataSource::dataChanged, this, [this] { AggiornaPulsanti(); });
    // Certification belongs to the selected flow, so moving to another row can change which
    // commands are allowed.
    connect(Flows(), &TDataSet::afterScroll, this, [this] { AggiornaPulsanti(); });

    BtnDettagli = CommandButton(page, "BtnDettagli", QT_TR_NOOP("Nascondi i dettagli"), tr);
    // isHidden reads the tree's own hidden flag, not whether it is on screen, so the toggle also
    // works when the page or the dialog is not being shown.
    connect(BtnDettagli, &QPushButton::clicked, this, [this] { showDetails(TreeTracciato->isHidden()); });
    v->addWidget(BtnDettagli, 0, Qt::AlignLeft);
    TreeTracciato = new controls::TCVDBTreeView(page);
    TreeTracciato->setObjectName(L("TreeTracciato"));
    v->addWidget(TreeTracciato, 3);
    return page;
}

QWidget* TFormTracciatiOrdinativoInf::buildOrdersPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(L("TabOrdinativi"));
    auto* v = new QVBoxLayout(page);
    auto* search = TrCaption(new QGroupBox(page), QT_TR_NOOP("Ricerca"), tr);
    search->setObjectName(L("GBRicercaOrdinativi"));
    auto* sh = new QHBoxLayout(search);
    RGStato = new controls::TCVRadioGroup(search);
    RGStato->setObjectName(L("RGStato"));
    // Matched by position with the captions set in retranslateUi: all, paid or collected, waiting,
    // in error. The empty first value means no condition on the state. Reordering one list
    // requires reordering the other.
    RGStato->Values = {QString(), L(m_kind.paidState), L("A"), L("E")};
    sh->addWidget(RGStato);
    auto* numbers = new QGridLayout;
    // Works like the date helper of the flows page: the edit is created through a reference to the
    // member pointer, and the digit limit is the same nine.
    const auto number = [&](int row, const char* caption, controls::TCVEdit*& edit, const char* name) {
        auto* l = TrCaption(new QLabel(search), caption, tr);
        edit = new controls::TCVEdit(search);
        edit->setObjectName(L(name));
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), edit));
        l->setBuddy(edit);
        numbers->addWidget(l, row, 0);
        numbers->addWidget(edit, row, 1);
    };
    number(0, QT_TR_NOOP("Da Numero"), EdtDaNum, "EdtDaNum");
    number(1, QT_TR_NOOP("A Numero"), EdtANum, "EdtANum");
    sh->addLayout(numbers);
    FramCredDeb = new creditors::TFramCredDeb(search);
    FramCredDeb->setObjectName(L("FramCredDeb"));
    FramCredDeb->SetSession(m_dm->Session());
    // the search needs the subject only, not how it is paid
    FramCredDeb->EdtDesPag->hide();
    if (auto* grid = qobject_cast<QGridLayout*>(FramCredDeb->layout()))
        if (QLayoutItem* item = grid->itemAtPosition(1, 0); item && item->widget())
            item->widget()->hide();
    sh->addWidget(FramCredDeb, 1);
    v->addWidget(search);

    BtnVista = CommandButton(page, "BtnVista", QT_TR_NOOP("Visualizzazione Dettagliata"), tr);
    // Page 0 of the stack is the grid and page 1 the card, so a click asks for the card exactly
    // when the grid is in view.
    connect(BtnVista, &QPushButton::clicked, this, [this] { showCard(StackOrdinativi->currentIndex() == 0); });
    v->addWidget(BtnVista, 0, Qt::AlignLeft);

    StackOrdinativi = new QStackedWidget(page);
    StackOrdinativi->setObjectName(L("StackOrdinativi"));
    auto* gridPage = new QWidget(StackOrdinativi);
    auto* gv = new QVBoxLayout(gridPage);
    gv->setContentsMargins(0, 0, 0, 0);
    DBGridOrdinativi = new controls::TCVwwDBGrid(gridPage);
    DBGridOrdinativi->setObjectName(L("DBGridOrdinativi"));
    DBGridOrdinativi->SetDataSource(m_dm->*m_kind.yearOrdersSource);
    DBGridOrdinativi->SetColumns(OrderColumns(m_kind));
    DBGridOrdinativi->Model()->setColumnTitles(OrderTitles());
    table::ApplyGridColours(DBGridOrdinativi);
    gv->addWidget(DBGridOrdinativi, 2);
    TreeOrdinativi = new controls::TCVDBTreeView(gridPage);
    TreeOrdinativi->setObjectName(L("TreeOrdinativi"));
    gv->addWidget(TreeOrdinativi, 1);
    StackOrdinativi->addWidget(gridPage);

    PanelScheda = new QWidget(StackOrdinativi);
    PanelScheda->setObjectName(L("PanelScheda"));
    auto* form = new QFormLayout(PanelScheda);
    const bool payment = QLatin1String(m_kind.letter) == QLatin1String("M");
    for (const CardLine& line : kCard) {
        const char* field = payment ? line.payment : line.collection;
        if (!field)
            continue;
        auto* value = new QLabel(PanelScheda);
        value->setObjectName(L("Lbl") + L(field));
        // The label carries its field name in this property, and refreshCard reads it back from
        // there. A new line in kCard therefore needs no further code, as long as the query has the
        // field.
        value->setProperty("field", L(field));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(TrCaptionIn(new QLabel(PanelScheda), line.caption, REG_CONTEXT), value);
        m_cardValues << value;
    }
    StackOrdinativi->addWidget(PanelScheda);
    v->addWidget(StackOrdinativi, 1);
    // The card follows the orders query both when the current row moves and when the query is
    // opened again, as a search or a change of year does.
    connect(YearOrders(), &TDataSet::afterScroll, this, [this] { refreshCard(); });
    connect(YearOrders(), &TDataSet::afterOpen, this, [this] { refreshCard(); });
    return page;
}

TCVOraQuery* TFormTracciatiOrdinativoInf::Flows() const { return m_dm->*m_kind.flows; }
TCVOraQuery* TFormTracciatiOrdinativoInf::FlowOrders() const { return m_dm->*m_kind.flowOrders; }
TCVOraQuery* TFormTracciatiOrdinativoInf::YearOrders() const { return m_dm->*m_kind.yearOrders; }

// To be called between construction and Run. Until the rights arrive m_rights is empty, so right()
// refuses every position and the commands stay closed to the user.
void TFormTracciatiOrdinativoInf::Setup(const QString& caption, const QString& user, const QString& rights)
{
    m_caption = caption;
    m_user = user;
    m_rights = rights;
    retranslateUi();
}

// Positions count from 1 and only the character "1" grants. With "0110", right(2) reads index 1
// and is true, while right(4) reads "0" and right(6) lies past the end, where mid gives an empty
// string, so both are false.
bool TFormTracciatiOrdinativoInf::right(int position) const { return m_rights.mid(position - 1, 1) == QLatin1String("1"); }

bool TFormTracciatiOrdinativoInf::allowed(bool granted)
{
    // the writes are held to the rights the menu gave, whatever enabled the button
    if (!granted)
        ShowMsgDlg(windowTitle(), tr("Operazione non consentita dai diritti dell'utente."), IconWarning, BtnOk);
    return granted;
}

void TFormTracciatiOrdinativoInf::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can receive further show events, for instance after being hidden; the data is
    // loaded on the first one only.
    if (!m_shown)
        FormShow();
}

// Loads the data and puts the form in its starting state. showEvent calls it on the first show,
// and Run calls it directly when a driver is set, so nothing here may rely on the window being
// visible.
void TFormTracciatiOrdinativoInf::FormShow()
{
    m_shown = true;
    m_closed = false;
    PageControl->setCurrentWidget(TabTracciati);
    // Precedes the opening of the queries so that grid columns, filters and tree levels are
    // already in place when the rows arrive.
    applyVariant();
    TCVOraQuery* years = m_dm->*m_kind.years;
    years->open();
    // Choosing the year moves the years query to its row, and only then are the queries below
    // opened, with each master ahead of its details.
    fillYears();
    for (TCVOraQuery* q : {Flows(), FlowOrders(), m_dm->*m_kind.flowDetails_, YearOrders(), m_dm->*m_kind.orderDetails})
        if (!q->active())
            q->open();
    if (QLatin1String(m_kind.letter) == QLatin1String("M") && !m_dm->CTMandPagDett->active())
        m_dm->CTMandPagDett->open();
    TreeTracciato->Rebuild();
    TreeOrdinativi->Rebuild();
    AggiornaPulsanti();
    forms::HideWaitFrame();
}

void TFormTracciatiOrdinativoInf::applyVariant()
{
    const QString option = DMMain ? DMMain->OptionText(L("MITIPO"), true).trimmed() : QString();
    // compared as written: a lower-case value is another variant
    m_variant = option == QLatin1String("MIRAVESCO") ? Variant::Miravesco : option == QLatin1String("ZALTO") ? Variant::Zalto : Variant::Other;
    const QList<TypeItem> items = TypeItems(m_variant);
    QStringList captions, values;
    for (const TypeItem& i : items) {
        captions << text(i.caption);
        values << L(i.condition);
    }
    RGTipologia->SetItems(captions);
    // The conditions are stored beside the captions, and BtnRicercaClick takes the chosen one as
    // it stands for its filter. The first item has an empty condition, so the form starts
    // unrestricted.
    RGTipologia->Values = values;
    RGTipologia->SetItemIndex(0);
    const bool miravesco = m_variant == Variant::Miravesco;
    // Certification and synchronisation exclude each other: Miravesco has the button for the
    // second and the search by state, the other variants have the certification buttons and date.
    for (QWidget* w : std::initializer_list<QWidget*>{BtnCertificazione, BtnAnnullaCert, LblDtaTesor, DtpDtaTesor})
        w->setVisible(!miravesco);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnSincronizzazione, RGStato})
        w->setVisible(miravesco);
    DBGridTracciati->SetColumns(FlowColumns(m_kind, m_variant));
    DBGridTracciati->Model()->setColumnTitles(FlowTitles(m_kind));
    FramCredDeb->Inizializza(L(m_kind.picker));
    applyTreeLevels();
}

void TFormTracciatiOrdinativoInf::applyTreeLevels()
{
    // the tree joins its pieces with a blank
    const QString order = L("'%1'").arg(text(m_kind.treeLine).trimmed());
    const QStringList orderLine{order, L(m_kind.number), L("'- Data Distinta'"), L("DTADISTINTA"), L("'- Oggetto'"), L("OGGETTO")};
    QStringList detailLine{L("DENOMINAZIONE"), L("'-'"), L("DTAMOV"), L("'-'"), L("IMPORTO")};
    if (m_variant != Variant::Zalto)
        detailLine << L("'-'") << L("STATORICEV");
    detailLine << L("'-'") << L("OGGETTO");
    // Both trees are emptied first because this runs again at each change of language; otherwise
    // the levels added below would pile up on the existing ones.
    TreeTracciato->clear();
    TreeOrdinativi->clear();
    TreeTracciato->SetDataSource(m_dm->*m_kind.flowOrdersSource, orderLine);
    TreeTracciato->AddLevel(m_dm->*m_kind.flowDetailsSource, detailLine);
    TreeOrdinativi->SetDataSource(m_dm->*m_kind.yearOrdersSource, orderLine);
    TreeOrdinativi->AddLevel(m_dm->*m_kind.orderDetailsSource, detailLine);
    // the payment line of a payment order's detail, in the register's own shape
    if (QLatin1String(m_kind.letter) == QLatin1String("M") && m_variant == Variant::Other)
        TreeOrdinativi->AddLevel(m_dm->DSMandPagDett, {L("'Pagamento:'"), L("DESTIPOPAG"), L("DESPAGAMENTO"), L("CODIBAN")});
    // The lambda keeps a copy of this pointer and is called long after this method has returned.
    // That works because it points to a string literal.
    const char* paid = m_kind.paidState;
    const auto colour = [paid](const controls::TCVDBTreeView::Node& node, bool selected, QFont&, QColor& color) {
        // Level 0 holds the orders and level 1 their details; only the details have a state, so
        // orders and payment lines keep the usual colour.
        if (node.level == 1)
            color = StateColour(node.values.value(L("FLSTATORICEV")).toString(), paid);
    };
    TreeTracciato->SetOnDrawNode(colour);
    TreeOrdinativi->SetOnDrawNode(colour);
}

// Rebuilds the combo from the years query and selects a year again, which in turn moves the query
// to that row through yearChosen.
void TFormTracciatiOrdinativoInf::fillYears()
{
    TCVOraQuery* years = m_dm->*m_kind.years;
    const QString keep = CmbEsercizio->currentText();
    // Clearing the combo and adding the first item both change its current index. With the flag
    // set yearChosen ignores those signals, which would otherwise move the years query in the
    // middle of the loop.
    m_fillingYears = true;
    CmbEsercizio->clear();
    if (years->active()) {
        years->fetchAll();
        const int field = years->fieldByName(L("ESER"))->index();
        for (int rec = 0; rec < years->fetchedRecordCount(); ++rec)
            CmbEsercizio->addItem(years->valueAt(rec, field).toString());
    }
    m_fillingYears = false;
    // the year shown while it is still there, else the years' current one (the latest at first)
    int index = keep.isEmpty() ? -1 : CmbEsercizio->findText(keep);
    if (index < 0 && years->active() && !years->isEmpty())
        index = CmbEsercizio->findText(years->fieldValue(L("ESER")).toString());
    // After filling, the combo already stands on the first item, so selecting index 0 directly
    // would emit nothing. Going through -1, which yearChosen ignores, makes the next line a real
    // change and brings the years query to the selected row.
    CmbEsercizio->setCurrentIndex(-1);
    CmbEsercizio->setCurrentIndex(index >= 0 ? index : (CmbEsercizio->count() > 0 ? 0 : -1));
}

void TFormTracciatiOrdinativoInf::yearChosen(int index)
{
    if (m_fillingYears || index < 0)
        return;
    TCVOraQuery* years = m_dm->*m_kind.years;
    if (years->active())
        years->locate(L("ESER"), CmbEsercizio->itemText(index).toLongLong());
    AggiornaPulsanti();
}

QString TFormTracciatiOrdinativoInf::Year() const { return CmbEsercizio->currentText(); }

// A year that is not in the list leaves the selection unchanged, so the list has to be filled
// again before a newly created year can be selected.
void TFormTracciatiOrdinativoInf::SetYear(const QString& year)
{
    const int index = CmbEsercizio->findText(year);
    if (index >= 0)
        CmbEsercizio->setCurrentIndex(index);
}

// Tells whether there is a current flow to act on. It looks at the query as filtered, so a search
// that finds nothing also gives false.
bool TFormTracciatiOrdinativoInf::hasFlow() const
{
    TCVOraQuery* q = Flows();
    return q->active() && !q->isEmpty();
}

QString TFormTracciatiOrdinativoInf::currentFlowText(const char* field) const
{
    return table::Field(Flows(), field);
}

// Fills in the key of the selected flow and returns the input record for a server call. Both
// branches are compiled whatever the kind, so the In type must have IDMANINFORM as well as
// IDREVINFORM; only the one for the current kind is set.
template <class In> In TFormTracciatiOrdinativoInf::flowKeyed(In in) const
{
    const sf::Integer id = sf::Integer::entered(currentFlowText(m_kind.flowKey));
    if (QLatin1String(m_kind.letter) == QLatin1String("M"))
        in.IDMANINFORM = id;
    else
        in.IDREVINFORM = id;
    return in;
}

void TFormTracciatiOrdinativoInf::AggiornaPulsanti()
{
    const bool flowsPage = PageControl->currentWidget() == TabTracciati;
    // A flow counts as certified when it has a certification date. With no flow this is false, so
    // the certification button can stay enabled on an empty grid, and its handler then answers
    // with a message.
    const bool certified = hasFlow() && !currentFlowText("DTATESOR").isEmpty();
    BtnGenerazione->setEnabled(right(2));
    BtnCertificazione->setEnabled(!certified && right(3) && flowsPage);
    BtnAnnullaCert->setEnabled(certified && right(3));
    BtnRigenera->setEnabled(!certified && right(3));
    BtnCancella->setEnabled(right(4));
    // Position 6 governs the whole group, which is why the handlers of its buttons ask for it in
    // addition to the right of the single command.
    GBFunzioniSpeciali->setVisible(right(6));
    GBFunzioniSpeciali->setEnabled(flowsPage);
}

// Builds the filter from the search fields in use and opens the visible page's query with it. Type
// "Emessi" with number 12 gives "CODFUNZ = 'I' AND NUMTRAC = :RICNUMTRAC", with 12 bound to the
// parameter. With all fields empty the filter is empty and the full list comes back.
void TFormTracciatiOrdinativoInf::BtnRicercaClick()
{
    QStringList parts;
    QList<QPair<QString, QVariant>> values;
    // Records the value and returns the placeholder for the SQL text, so what the user types is
    // bound as a parameter and does not enter the statement itself.
    const auto bound = [&](const QString& name, const QVariant& v) {
        values.append({name, v});
        return L(":") + name;
    };
    TCVOraQuery* q = nullptr;
    if (PageControl->currentWidget() == TabTracciati) {
        q = Flows();
        // the items' conditions are the program's own texts
        const QString type = RGTipologia->GetValue().trimmed();
        if (!type.isEmpty())
            parts << type;
        if (!EdtNumTrac->GetText().trimmed().isEmpty())
            parts << L("NUMTRAC = ") + bound(L("RICNUMTRAC"), EdtNumTrac->GetText().trimmed().toLongLong());
        if (!DtpDtaEstr->IsEmpty())
            parts << L("DTAESTR = ") + bound(L("RICDTAESTR"), DtpDtaEstr->Date().toString(Qt::ISODate));
        // isVisibleTo ignores whether the dialog itself is on screen, so the test also holds when
        // a driver runs the form unshown. A field hidden by the variant adds no condition.
        if (!DtpDtaTesor->IsEmpty() && DtpDtaTesor->isVisibleTo(this))
            parts << L("DTATESOR = ") + bound(L("RICDTATESOR"), DtpDtaTesor->Date().toString(Qt::ISODate));
        if (!EdtDesFile->GetText().trimmed().isEmpty())
            parts << L("DESFILE LIKE ") + bound(L("RICDESFILE"), L("%") + EdtDesFile->GetText().trimmed() + L("%"));
    } else {
        q = YearOrders();
        const QString key = L(m_kind.orderKey), number = L(m_kind.number);
        const QString state = RGStato->isVisibleTo(this) ? RGStato->GetValue() : QString();
        // State and subject belong to the details, so the order is matched through a subquery on
        // its key. For payments in error this reads "IDMAND IN (SELECT IDMAND FROM
        // VWFRMCTDETTMANINFORMDETT WHERE FLSTATORICEV = :RICSTATO)".
        if (!state.isEmpty())
            parts << L("%1 IN (SELECT %1 FROM %2 WHERE FLSTATORICEV = %3)").arg(key, L(m_kind.detailsView), bound(L("RICSTATO"), state));
        if (!EdtDaNum->GetText().trimmed().isEmpty())
            parts << L("%1 >= %2").arg(number, bound(L("RICNUMDA"), EdtDaNum->GetText().trimmed().toLongLong()));
        if (!EdtANum->GetText().trimmed().isEmpty())
            parts << L("%1 <= %2").arg(number, bound(L("RICNUMA"), EdtANum->GetText().trimmed().toLongLong()));
        const QString subject = FramCredDeb->EdtIdCredDeb->GetText().trimmed();
        bool numeric = false;
        const qint64 subjectId = subject.toLongLong(&numeric);
        // The subject limits the search only when its id reads as a number; an empty field fails
        // the conversion and adds nothing.
        if (numeric)
            parts << L("%1 IN (SELECT %1 FROM %2 WHERE IDCREDDEB = %3)").arg(key, L(m_kind.flowDetails), bound(L("RICCREDDEB"), subjectId));
    }
    // the query as designed with the new conditions only, so that searches never stack
    const QVariant master = (m_dm->*m_kind.years)->active() ? (m_dm->*m_kind.years)->fieldValue(L("ESER")) : QVariant();
    q->close();
    q->setFilterSql(parts.join(L(" AND ")));
    // The parameters are named in the new conditions, so they can be set only after the filter
    // text has been replaced and before the query opens.
    for (const auto& [name, value] : values)
        q->paramByName(name).setValue(value);
    // The query also depends on the year, so the ESER value read from the years' current row is
    // bound here along with the search values.
    if (TParam* p = q->findParam(L("ESER")))
        p->setValue(master);
    q->open();
    TreeTracciato->Rebuild();
    TreeOrdinativi->Rebuild();
    AggiornaPulsanti();
}

void TFormTracciatiOrdinativoInf::BtnRefreshClick()
{
    // the years' refresh re-opens the queries under them: their rows are found again by key
    const QString flowKey = L(m_kind.flowKey), orderKeys = L("%1;%2").arg(L(m_kind.flowKey), L(m_kind.orderKey));
    const QVariant flow = hasFlow() ? Flows()->fieldValue(flowKey) : QVariant();
    const QVariantList order = YearOrders()->active() && !YearOrders()->isEmpty()
                                   ? QVariantList{YearOrders()->fieldValue(L(m_kind.flowKey)), YearOrders()->fieldValue(L(m_kind.orderKey))}
                                   : QVariantList{};
    table::RefreshKeepingPosition(m_dm->*m_kind.years);
    fillYears();
    for (TCVOraQuery* q : {Flows(), FlowOrders(), m_dm->*m_kind.flowDetails_, YearOrders(), m_dm->*m_kind.orderDetails})
        table::RefreshKeepingPosition(q);
    // Repeated after the loop because the selection may have moved when the years were refreshed.
    // If the row no longer exists, as after a deletion, the position is left where the refresh put
    // it.
    if (flow.isValid() && Flows()->active())
        Flows()->locate(flowKey, flow);
    if (!order.isEmpty() && YearOrders()->active())
        YearOrders()->locate(orderKeys, order);
    if (QLatin1String(m_kind.letter) == QLatin1String("M"))
        table::RefreshKeepingPosition(m_dm->CTMandPagDett);
    TreeTracciato->Rebuild();
    TreeOrdinativi->Rebuild();
    AggiornaPulsanti();
}

void TFormTracciatiOrdinativoInf::BtnGenerazioneClick()
{
    if (!allowed(right(2)))
        return;
    QString year;
    // The generation dialog is told the kind as a number, 1 for payments and 0 for collections,
    // and hands back the year it worked on through the pointer.
    if (TFormGeneraTraccOrdinativi::ShowForm(QLatin1String(m_kind.letter) == QLatin1String("M") ? 1 : 0, &year) && !year.isEmpty()) {
        // The generated flow may belong to a year not yet listed, so the years are reloaded and
        // the combo refilled before SetYear looks for it.
        table::RefreshKeepingPosition(m_dm->*m_kind.years);
        fillYears();
        SetYear(year);
    }
    BtnRefreshClick();
}

// Falls back to the working directory when the option is empty. A relative path is also resolved
// against that directory, so the result is an absolute path in both cases.
QString TFormTracciatiOrdinativoInf::FlowFolder()
{
    const QString option = DMMain ? DMMain->OptionText(L("MIPATHABS")).trimmed() : QString();
    if (option.isEmpty())
        return QDir::currentPath();
    return QFileInfo(QDir::fromNativeSeparators(option)).absoluteFilePath();
}

// Deletes a flow's file only if it really lies inside the given folder. It returns true also when
// there is nothing to delete; on false the optional `why` receives a text ready to be shown.
bool TFormTracciatiOrdinativoInf::RemoveFlowFile(const QString& storedName, const QString& folder, QString* why)
{
    const QString name = QDir::fromNativeSeparators(storedName.trimmed());
    if (name.isEmpty())
        return true;
    // A stored name without a full path is taken relative to the working directory, not to the
    // folder argument.
    const QFileInfo file(QDir::current(), name);
    // a file moved away leaves nothing to do; a dangling link is not followed either
    if (!file.exists() && !file.isSymLink())
        return true;
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalFile = file.canonicalFilePath();
    const bool climbs = name.split(QLatin1Char('/')).contains(QLatin1String(".."));
    // Canonical paths have their links resolved, so a link inside the folder that leads elsewhere
    // does not pass. The added slash stops a mere common beginning: with folder "/data/flows", the
    // file "/data/flows2/a.xml" is refused. A name containing ".." is turned down even if it would
    // end up inside.
    if (climbs || canonicalFolder.isEmpty() || canonicalFile.isEmpty() || !canonicalFile.startsWith(canonicalFolder + QLatin1Char('/'))) {
        if (why)
            *why = Tr("Il file %1 non è stato cancellato perché non si trova nella cartella dei tracciati %2.")
                       .arg(QDir::toNativeSeparators(file.absoluteFilePath()), QDir::toNativeSeparators(folder));
        return false;
    }
    QFile f(file.absoluteFilePath());
    if (!f.remove()) {
        if (why)
            *why = Tr("Il file %1 non è stato cancellato: %2").arg(QDir::toNativeSeparators(file.absoluteFilePath()), f.errorString());
        return false;
    }
    return true;
}

// Deletes the last flow of the selected year and kind as the server determines it, which need not
// be the row selected in the grid. Returns true once the server has deleted it, even if its file
// could not be removed.
bool TFormTracciatiOrdinativoInf::BtnCancellaClick()
{
    if (!allowed(right(4) && right(6)))
        return false;
    if (!hasFlow())
        return false;
    const auto check = Call<sf::fnContrDelLast>(
        TreasuryProc(), { .ESER = sf::Integer::entered(Year()), .INDTRAC = L(m_kind.letter) });
    if (!check) {
        BtnRefreshClick();
        return false;
    }
    // The id is kept from the check and sent with the deletion, so the call names the flow that
    // was checked before the user was asked.
    const QString id = check->IDINFORM.text();
    // the file as the server recorded it: the grid may be filtered and not list the flow
    const QString file = check->DESFILE.text();
    if (ShowMsgDlg(windowTitle(), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    if (!Call<sf::fnOrdInfDelLast>(
            TreasuryProc(), { .INDTRAC = L(m_kind.letter), .IDINFORM = sf::Integer::entered(id) })) {
        BtnRefreshClick();
        return false;
    }
    QString why;
    // The file goes after the server record, so a refused deletion leaves the file in place. If
    // the file stays behind, the user is told why and the operation still counts as done.
    if (!RemoveFlowFile(file, FlowFolder(), &why))
        ShowMsgDlg(windowTitle(), why, IconWarning, BtnOk);
    BtnRefreshClick();
    return true;
}

// Asks for a date and certifies the selected flow with it. The list is reloaded only after the
// server accepts, and the flow then turns grey because DTATESOR is filled.
bool TFormTracciatiOrdinativoInf::BtnCertificazioneClick()
{
    if (!allowed(right(3)))
        return false;
    if (!hasFlow()) {
        ShowMsgDlg(windowTitle(), tr("Non ci sono tracciati da certificare"), IconWarning, BtnOk);
        return false;
    }
    QString date;
    if (!TFormDlgOrdinativo::ShowForm(&date, this))
        return false;
    if (!Call<sf::fnCertifTesor>(
            TreasuryProc(), flowKeyed(sf::fnCertifTesor::In { .DTATESOR = sf::Date::entered(date) })))
        return false;
    BtnRefreshClick();
    return true;
}

bool TFormTracciatiOrdinativoInf::BtnAnnullaCertClick()
{
    // Rights are examined first, so a user without them gets the message even when there is no
    // flow; an empty list alone ends the command quietly.
    if (!allowed(right(3) && right(6)) || !hasFlow())
        return false;
    const QString question = tr("Attenzione! Si sta per annullare la certificazione della tesoreria per il tracciato N°") + currentFlowText("NUMTRAC") +
                             L(".") + L("\n\r") + tr(" Siete sicuri di voler continuare? ");
    if (ShowMsgDlg(windowTitle(), question, IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    // Uses the same server call as the certification, with an empty date in place of the one
    // entered by the user.
    if (!Call<sf::fnCertifTesor>(
            TreasuryProc(), flowKeyed(sf::fnCertifTesor::In { .DTATESOR = sf::Date::entered(QString()) })))
        return false;
    BtnRefreshClick();
    return true;
}

// Regenerates the selected flow in three steps: the server prepares the lines, EsportaTracciato
// writes them to a file, and a second call records the name of that file. The result is true only
// if all three succeed.
bool TFormTracciatiOrdinativoInf::BtnRigeneraClick()
{
    if (!allowed(right(3) && right(6)))
        return false;
    if (!hasFlow()) {
        ShowMsgDlg(windowTitle(), tr("Non ci sono tracciati da rigenerare"), IconWarning, BtnOk);
        return false;
    }
    if (ShowMsgDlg(windowTitle(),
                   tr("ATTENZIONE! Questa operazione comporta la rigerazione e sostituzione del tracciato selezionato . Procedere ugualmente ?"),
                   IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    QString name;
    if (!TFormGeneraTraccOrdinativi::ComponiNomeTracciato(L(m_kind.letter), name))
        return false;
    forms::ShowWaitFrame(StatusBar, forms::WaitWorking);
    // Within this method the local variable hides the dialog's own done() function.
    bool done = false;
    if (Call<sf::fnRigeneraOrdInf>(TreasuryProc(), flowKeyed(sf::fnRigeneraOrdInf::In { .DESFILE = name }))) {
        QString written;
        // the flow names its new file only once it is written; a failed write keeps the earlier one
        // and the staged lines, and has said why
        if (m_dm->EsportaTracciato(L(m_kind.letter), name, &written)) {
            // What is recorded is the name reported by the export, not the one proposed at the
            // start.
            done = Call<sf::fnRigeneraOrdInfFile>(
                TreasuryProc(), flowKeyed(sf::fnRigeneraOrdInfFile::In { .DESFILE = written }))
                       .has_value();
            m_dm->CancellaTracciati();
        }
        // Runs after a failed write too, since the server has already worked on the flow by then.
        BtnRefreshClick();
    }
    forms::HideWaitFrame();
    return done;
}

bool TFormTracciatiOrdinativoInf::BtnSincronizzazioneClick()
{
    const QString question = tr("La sincronizzazione che si vuole effettuare andrà ad aggiornare sia i movimenti di entrata che di spesa.") + L("\n\r") +
                             tr(" Sicuri di voler continuare? ");
    if (ShowMsgDlg(windowTitle(), question, IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    // Lets pending events through, such as the repaint after the question box closes, before the
    // synchronisation keeps the thread busy.
    QCoreApplication::processEvents();
    forms::ShowWaitFrame(StatusBar, forms::WaitWorking);
    const bool done = FSyncParvenda->Sincronizza();
    forms::HideWaitFrame();
    return done;
}

void TFormTracciatiOrdinativoInf::refreshCard()
{
    TCVOraQuery* q = YearOrders();
    for (QLabel* value : m_cardValues) {
        // An inactive or empty query, or a field it does not have, blanks the label, so that no
        // value of an earlier order stays on the card.
        const TField* f = q->active() && !q->isEmpty() ? q->findField(value->property("field").toString()) : nullptr;
        value->setText(f ? table::ShownText(f) : QString());
    }
}

void TFormTracciatiOrdinativoInf::showDetails(bool on)
{
    TreeTracciato->setVisible(on);
    SetTrCaption(BtnDettagli, on ? QT_TR_NOOP("Nascondi i dettagli") : QT_TR_NOOP("Mostra i dettagli"), tr);
}

void TFormTracciatiOrdinativoInf::showCard(bool on)
{
    StackOrdinativi->setCurrentWidget(on ? PanelScheda : StackOrdinativi->widget(0));
    SetTrCaption(BtnVista, on ? QT_TR_NOOP("Visualizza Griglia") : QT_TR_NOOP("Visualizzazione Dettagliata"), tr);
    // The card is filled again as it comes into view, whatever changed while the grid was showing.
    if (on)
        refreshCard();
}

void TFormTracciatiOrdinativoInf::ShowForm(const QString& caption, const QString& user, const QString& kind, const QString& rights)
{
    // The module is declared before the form and so is destroyed after it, which matters because
    // the form holds a bare pointer to it.
    TDMOrdinativi dm(TreasurySession());
    dm.ImpostaTipoOrdinativo(KindOf(kind).letter[0] == 'M' ? 1 : 0);
    TFormTracciatiOrdinativoInf form(kind, &dm);
    form.Setup(caption, user, rights);
    form.Run();
}

// With a driver the dialog is never executed, so the two ends of its life are called by hand:
// FormShow to load the data and done to close the queries.
int TFormTracciatiOrdinativoInf::Run()
{
    if (g_driver) {
        FormShow();
        const int r = g_driver(*this);
        done(r);
        return r;
    }
    return exec();
}

// Accepting, rejecting or closing the dialog ends up here. The flag makes the cleanup run once,
// even if done is called again, and FormShow resets it.
void TFormTracciatiOrdinativoInf::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        FramCredDeb->Chiudi();
        // The trees are emptied before the queries they read from are closed.
        TreeTracciato->clear();
        TreeOrdinativi->clear();
        if (QLatin1String(m_kind.letter) == QLatin1String("M"))
            m_dm->CTMandPagDett->close();
        // The reverse of the opening order: details first, the years that drive them last.
        for (TCVOraQuery* q : {m_dm->*m_kind.orderDetails, YearOrders(), m_dm->*m_kind.flowDetails_, FlowOrders(), Flows(), m_dm->*m_kind.years})
            q->close();
    }
    QDialog::done(result);
}

// Sets again every text that depends on the language while keeping the user's choices. The
// constructor, Setup and changeEvent call it, so it must cope with a form that has not loaded any
// data.
void TFormTracciatiOrdinativoInf::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(m_caption);
    // The selection is saved and set again around the replacement of the items. A negative index,
    // meaning nothing chosen yet, becomes the first item, which carries no condition.
    const int state = RGStato->ItemIndex();
    RGStato->SetItems({tr("Tutti"), text(m_kind.paidCaption), tr("In Attesa"), tr("Errati")});
    RGStato->SetItemIndex(state < 0 ? 0 : state);
    const int type = RGTipologia->ItemIndex();
    // The values are empty until applyVariant has run. Before that the variant is not settled, so
    // the captions are left to that method.
    if (!RGTipologia->Values.isEmpty()) {
        QStringList captions;
        for (const TypeItem& i : TypeItems(m_variant))
            captions << text(i.caption);
        RGTipologia->SetItems(captions);
        RGTipologia->SetItemIndex(type < 0 ? 0 : type);
    }
    if (StatusBar->PanelCount() > 1) {
        table::ShowRightsAndUser(StatusBar, m_rights, m_user, table::UserBlanks::Two);
    }
    // The order caption is embedded in the tree's line definition, so a new language requires
    // building the levels again; before the first show applyVariant still has to do it.
    if (m_shown)
        applyTreeLevels();
}

void TFormTracciatiOrdinativoInf::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::treasury
