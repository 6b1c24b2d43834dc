/*
 * Runs the main window: a menu tree, the commands of the chosen node, a to-do list, a tool bar
 * with working date and language, and status panels. The constructor builds the widgets without
 * user data; the first show event fills them from the data module, which must by then have the
 * logged-in user open. Choosing a node lists its commands, choosing a command shows its rights,
 * and activating it sends it to the dispatcher, after which the affected data sets and panels are
 * refreshed. The database accepts or refuses the working date and to-do changes through stored
 * functions. Closing asks the user, signs the session off and closes the data sets.
 */
#include "core/main/FrmMain.h"
#include "core/controls/Captions.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "values/MultiLang.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVLabel.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/DataSetModel.h"
#include "core/forms/FrameGestAttesa.h"
#include "i18n/Translations.h"
#include "core/main/FrmCambioPWD.h"
#include "core/main/FrmDMMain.h"
#include "core/main/FrmInfo.h"
#include "core/menu/CommandDispatcher.h"
#include "core/shell/Shell.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormDlgToDo.h"
#include "core/table/Permissions.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QScopeGuard>
#include <QDate>
#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolBox>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace corvan {

namespace {
const QString CaptionApp = QStringLiteral("@-Corvan");

// Holds the factory in a function-local static, which is constructed at first use, so the setter
// may be called from another unit's start-up code without depending on the order of
// initialization.
CatalogueFrameFactory& catalogueFactory()
{
    static CatalogueFrameFactory factory;
    return factory;
}

// The to-do rows: done ones struck through, the completion column reading "SI" / "NO", the picture
// of the row's scope (personal, group, everybody).
class ToDoModel : public DataSetModel {
public:
    using DataSetModel::DataSetModel;
    // Overrides single roles of single columns and leaves the rest to the base model. The font is
    // decided first because it depends on the row and not on the column.
    QVariant data(const QModelIndex& index, int role) const override
    {
        TDataSet* ds = dataSet();
        const TField* f = fieldForColumn(index.column());
        if (!ds || !f || !index.isValid())
            return DataSetModel::data(index, role);
        const QString name = f->fieldName().toUpper();
        if (role == Qt::FontRole) {
            // The flag is looked up by field name, so finished rows are struck through although
            // ESEGUITO is not among the columns that switchToDoColumns() shows.
            const TField* done = ds->findField(QStringLiteral("ESEGUITO"));
            if (done && ds->valueAt(index.row(), done->index()).toString() == QLatin1String("Y")) {
                QFont font;
                font.setStrikeOut(true);
                return font;
            }
        }
        if (name == QLatin1String("IMAGE")) {
            // An empty text keeps the scope number from being drawn beside its picture.
            if (role == Qt::DisplayRole)
                return QString();
            if (role == Qt::DecorationRole) {
                // personal, group, everybody
                static const QStyle::StandardPixmap pictures[] = { QStyle::SP_DirHomeIcon, QStyle::SP_DriveNetIcon, QStyle::SP_ComputerIcon };
                // The value is an index into the three pictures; anything outside 0 to 2, such as
                // 5, falls back to the first and so cannot read past the array.
                const int k = ds->valueAt(index.row(), f->index()).toInt();
                return qApp->style()->standardIcon(pictures[k >= 0 && k <= 2 ? k : 0]);
            }
        }
        if ((name == QLatin1String("DTAINIZIO") || name == QLatin1String("DTAFINE")) && role == Qt::DisplayRole) {
            // The first ten characters drop a time of day: "2024-03-15 00:00:00" is cut to
            // "2024-03-15" and shown as "15/03/2024". A text that is not an ISO date goes on to
            // the base model unchanged.
            const QString iso = ds->valueAt(index.row(), f->index()).toString().left(10);
            if (ParseIsoDate(iso))
                return IsoDateToDisplay(iso);
        }
        if (name == QLatin1String("ESEGUITO") && role == Qt::DisplayRole)
            return ds->valueAt(index.row(), f->index()).toString() == QLatin1String("Y") ? QStringLiteral("SI") : QStringLiteral("NO");
        if (name == QLatin1String("SISTEMA") && role == Qt::DisplayRole)
            return ds->valueAt(index.row(), f->index()).toInt() ? QStringLiteral("SI") : QString();
        return DataSetModel::data(index, role);
    }
};
const QColor PanelBlue = QColor(0xE8, 0xEE, 0xF9); // 16379880 as BGR
const QColor DarkBlue = QColor(0, 64, 128);
const QString RemoteAssistanceAddress = QStringLiteral("https://assistenza.corvan.example/remota?servizio=corvan");

// The picture shown while the body names no coat of arms: a plain shield in the window's colours.
QPixmap PlainCoatOfArms(const QSize& size)
{
    QPixmap pic(size);
    pic.fill(Qt::transparent);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves a margin of 2 pixels on every side so that the border is not cut. For the 48 x 56
    // label w is 44 and h is 52: the straight sides end at y = 30.6 and the point lies at (24,
    // 54).
    const qreal w = size.width() - 4, h = size.height() - 4;
    QPainterPath shield;
    shield.moveTo(2, 2);
    shield.lineTo(2 + w, 2);
    shield.lineTo(2 + w, 2 + h * 0.55);
    shield.quadTo(2 + w, 2 + h * 0.9, 2 + w / 2, 2 + h);
    shield.quadTo(2, 2 + h * 0.9, 2, 2 + h * 0.55);
    shield.closeSubpath();
    p.fillPath(shield, QColor(0x1f, 0x3c, 0x6e));
    // The clip makes the lighter right half follow the curved outline. It is lifted again before
    // the border is drawn, since the pen is centred on the path and would lose its outer half.
    p.setClipPath(shield);
    p.fillRect(QRectF(2 + w / 2, 2, w / 2, h), QColor(0x3b, 0x6f, 0xb6));
    p.setClipping(false);
    p.setPen(QPen(QColor(0xd4, 0xaf, 0x37), 2));
    p.drawPath(shield);
    return pic;
}

// A date of a row as the window shows it and the stored functions take it ("dd/mm/yyyy"); the views give ISO text.
QString sentDate(const TField* f)
{
    // ISO text is tried first and cut to its date part: "2025-01-31 00:00:00" becomes
    // "31/01/2025". Any other content is sent as the field itself displays it.
    const QString text = f->asString().trimmed();
    if (ParseIsoDate(text.left(10)))
        return IsoDateToDisplay(text.left(10));
    return f->displayText();
}

// An index without a panel is ignored. With no colour given the panel keeps the style it has,
// which lets a change of language replace the text alone.
void setPanel(controls::TCVStatusBar* bar, int index, const QString& text, const QColor* colour = nullptr)
{
    if (auto* p = bar->Panel(index)) {
        p->setText(text);
        if (colour)
            p->setStyleSheet(QStringLiteral("color: %1;").arg(colour->name()));
    }
}
} // namespace

// Has to be called before the window is constructed: buildUi() asks for the factory once, and a
// window built without one has no catalogue frame.
void SetCatalogueFrameFactory(CatalogueFrameFactory factory) { catalogueFactory() = std::move(factory); }

TFrmMain::TFrmMain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmMain"));
    // The data module must exist before buildUi(), which attaches the to-do model to its data
    // source. When it is created here the window becomes its parent and destroys it.
    if (!DMMain)
        DMMain = new TDMMain(this);
    MenuModel = new TDBMenu;
    // The position in this list is the picture number: setNodePicture() is called with 0 for a
    // closed node and 1 for an open one, so the first two entries must keep their places.
    QList<QIcon> images { style()->standardIcon(QStyle::SP_DirClosedIcon), style()->standardIcon(QStyle::SP_DirOpenIcon),
        style()->standardIcon(QStyle::SP_FileIcon), style()->standardIcon(QStyle::SP_FileDialogDetailedView),
        style()->standardIcon(QStyle::SP_ComputerIcon), style()->standardIcon(QStyle::SP_DriveHDIcon) };
    MenuModel->SetImages(images);
    buildUi();
    forms::SetFormLanguage(this, DMMain->Connection->multiLangOrd());
}

TFrmMain::~TFrmMain()
{
    // the date field loses the focus while the widgets go: its check must not run on a window that is
    // no longer one, nor send a date for the session from it
    if (DtaLavoro)
        DtaLavoro->disconnect(this);
    delete MenuModel;
}

// Creates widgets and connections only. Most captions are left empty here and set by
// retranslateUi() at the end, so the same code serves the first display and each change of
// language.
void TFrmMain::buildUi()
{
    TrCaption(this, QT_TR_NOOP("@-Corvan - Servizio Finanziario"), tr, CaptionRole::WindowTitle);
    resize(1280, 800);
    // The actions are collected in the order of creation, and retranslateUi() gives them their
    // captions by position. A new action needs its caption at the same place in that list.
    auto action = [this](const QString& name, QStyle::StandardPixmap icon) {
        auto* a = new QAction(style()->standardIcon(icon), QString(), this);
        a->setObjectName(name);
        m_actions << a;
        return a;
    };
    QAction* esci = action(QStringLiteral("Esci"), QStyle::SP_DialogCloseButton);
    QAction* aiuto = action(QStringLiteral("Aiuto"), QStyle::SP_MessageBoxQuestion);
    ActCambioPassword = action(QStringLiteral("CambioPassword"), QStyle::SP_DialogResetButton);
    // Stays disabled until FormShow() has read from the user's row whether the password may be
    // changed here.
    ActCambioPassword->setEnabled(false);
    QAction* aggiorna = action(QStringLiteral("Aggiorna"), QStyle::SP_BrowserReload);
    QAction* sitFin = action(QStringLiteral("SituazioneFinanziaria"), QStyle::SP_FileDialogInfoView);
    QAction* big = action(QStringLiteral("IconeGrandi"), QStyle::SP_FileDialogContentsView);
    QAction* small = action(QStringLiteral("IconePiccole"), QStyle::SP_FileDialogListView);
    QAction* details = action(QStringLiteral("Dettagli"), QStyle::SP_FileDialogDetailedView);
    QAction* info = action(QStringLiteral("Informazioni"), QStyle::SP_MessageBoxInformation);

    // Leaving by the button or the menu goes through close(), and so through closeEvent() with its
    // question and the sign-off of the session.
    connect(esci, &QAction::triggered, this, &QWidget::close);
    connect(aiuto, &QAction::triggered, this, [this] { Aiuto(); });
    connect(ActCambioPassword, &QAction::triggered, this, [this] { TFormCambioPWD::ShowForm(1, this); });
    connect(aggiorna, &QAction::triggered, this, [this] { refreshToDo(); });
    connect(sitFin, &QAction::triggered, this, [this] { SituazioneFinanziaria(); });
    connect(info, &QAction::triggered, this, [this] { TFormInfo::ShowDialog(this); });

    QMenu* file = menuBar()->addMenu(QString());
    file->setObjectName(QStringLiteral("MenuFile"));
    // the menu item has its access key; the tool button the plain caption
    m_menuEsci = file->addAction(QString());
    m_menuEsci->setObjectName(QStringLiteral("MnuEsci"));
    m_menuEsci->setIcon(esci->icon());
    connect(m_menuEsci, &QAction::triggered, this, &QWidget::close);
    QMenu* tools = menuBar()->addMenu(QString());
    tools->setObjectName(QStringLiteral("MenuStrumenti"));
    tools->addAction(sitFin);
    tools->addAction(ActCambioPassword);
    QMenu* about = menuBar()->addMenu(QString());
    about->setObjectName(QStringLiteral("MenuInformazioni"));
    about->addAction(info);

    auto* bar = addToolBar(QStringLiteral("Strumenti"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    for (QAction* a : { esci, aiuto, ActCambioPassword, aggiorna, sitFin })
        bar->addAction(a);
    bar->addSeparator();
    for (QAction* a : { big, small, details })
        bar->addAction(a);
    bar->addSeparator();
    m_dateLabel = new QLabel(bar);
    bar->addWidget(m_dateLabel);
    DtaLavoro = new controls::TCVDBDateTime(bar);
    DtaLavoro->setObjectName(QStringLiteral("DtaLavoro"));
    DtaLavoro->setMinimumWidth(110);
    bar->addWidget(DtaLavoro);
    // Qt emits this when Enter is pressed or the field loses the focus, so the date is checked
    // once per entry and not at every key.
    connect(DtaLavoro, &QDateEdit::editingFinished, this, [this] { DtaLavoroExit(); });
    bar->addSeparator();
    // A widget of a tool bar shows only through its action: the frame sits in a holder that the bar
    // always shows, so that the language routine may show and hide the frame itself.
    auto* langHolder = new QWidget(bar);
    langHolder->setObjectName(QStringLiteral("PLingua"));
    auto* langLayout = new QHBoxLayout(langHolder);
    langLayout->setContentsMargins(4, 0, 4, 0);
    FrameLang = new forms::TFrmFramLang(langHolder);
    langLayout->addWidget(FrameLang);
    bar->addWidget(langHolder)->setVisible(true);
    connect(FrameLang->Italiano, &QAction::triggered, this, [this] { LanguageChanged(LangItalian); });
    connect(FrameLang->Tedesco, &QAction::triggered, this, [this] { LanguageChanged(LangGerman); });
    connect(FrameLang->Ladino, &QAction::triggered, this, [this] { LanguageChanged(LangLadin); });
    connect(FrameLang->Francese, &QAction::triggered, this, [this] { LanguageChanged(LangFrench); });

    auto* central = new QWidget(this);
    auto* root = new QVBoxLayout(central);
    root->setContentsMargins(4, 2, 4, 2);
    root->setSpacing(2);
    fcStatusBar1 = new controls::TCVStatusBar(central);
    fcStatusBar1->setObjectName(QStringLiteral("fcStatusBar1"));
    fcStatusBar1->setSizeGripEnabled(false);
    // Hidden until it is needed: RunSelectedCommand() shows it to carry the wait frame and
    // afterwards restores the visibility it found.
    fcStatusBar1->hide();
    root->addWidget(fcStatusBar1);

    auto* statusRow = new QHBoxLayout;
    ImgFlt = new QLabel(central);
    ImgFlt->setObjectName(QStringLiteral("ImgFlt"));
    ImgFlt->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    TrCaption(ImgFlt, QT_TR_NOOP("Visibilità limitata"), tr, CaptionRole::ToolTip);
    ImgFlt->hide();
    StatusUtente = new controls::TCVStatusBar(central);
    StatusUtente->setObjectName(QStringLiteral("StatusUtente"));
    StatusUtente->setSizeGripEnabled(false);
    // The panels are addressed by number elsewhere: 0 group, 1 user, 2 financial year. The expiry
    // bar below has 0 for the user and 1 for the password. Adding a panel in front would shift the
    // texts.
    StatusUtente->AddPanel(QStringLiteral("Gruppo"), 260);
    StatusUtente->AddPanel(QStringLiteral("Utente"), 260);
    StatusUtente->AddPanel(QStringLiteral("Esercizio"), 220);
    StatusBarScadenze = new controls::TCVStatusBar(central);
    StatusBarScadenze->setObjectName(QStringLiteral("StatusBarScadenze"));
    StatusBarScadenze->setSizeGripEnabled(false);
    StatusBarScadenze->AddPanel(QStringLiteral("ScadenzaUtente"), 220);
    StatusBarScadenze->AddPanel(QStringLiteral("ScadenzaPassword"), 240);
    statusRow->addWidget(ImgFlt);
    statusRow->addWidget(StatusUtente, 3);
    statusRow->addWidget(StatusBarScadenze, 2);
    root->addLayout(statusRow);

    auto* split = new QSplitter(Qt::Horizontal, central);
    auto* left = new QWidget(split);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    Stemma = new QLabel(left);
    Stemma->setObjectName(QStringLiteral("Stemma"));
    Stemma->setFixedSize(48, 56);
    Stemma->setScaledContents(true);
    auto* names = new QVBoxLayout;
    LComune = new controls::TCVLabel(left);
    LComune->setObjectName(QStringLiteral("LComune"));
    LComune->SetMultiLanguage(true);
    LComuneCitta = new controls::TCVLabel(left);
    LComuneCitta->setObjectName(QStringLiteral("LComuneCitta"));
    LComuneCitta->SetMultiLanguage(true);
    LComune->setStyleSheet(QStringLiteral("color: #1f3c6e; font-weight: bold;"));
    LComuneCitta->setStyleSheet(QStringLiteral("color: #1f3c6e; font-size: 15px; font-weight: bold;"));
    names->addWidget(LComune);
    names->addWidget(LComuneCitta);
    head->addWidget(Stemma);
    head->addLayout(names, 1);
    leftLayout->addLayout(head);
    OutlookBar = new QToolBox(left);
    OutlookBar->setObjectName(QStringLiteral("OutlookBar"));
    TreeView = new QTreeWidget(OutlookBar);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    WebLinks = new QTreeWidget(OutlookBar);
    WebLinks->setObjectName(QStringLiteral("WebLinks"));
    WebLinks->setHeaderHidden(true);
    // With no parent the entry becomes a top-level heading. Its address is kept in the user data,
    // and an entry with an empty one does nothing when activated.
    auto link = [&](QTreeWidgetItem* parent, const QString& text, const QString& url = QString()) {
        auto* i = parent ? new QTreeWidgetItem(parent, { text }) : new QTreeWidgetItem(WebLinks, { text });
        i->setData(0, Qt::UserRole, url);
        return i;
    };
    // the addresses are values of the installation
    QTreeWidgetItem* apps = link(nullptr, tr("Applicazioni in Web"));
    // Has no address yet; ShowSessionInfo() sets it when the body has the HOMEPAGE option, and
    // until then activating the entry has no effect.
    m_pegWeb = link(apps, tr("Predisposizione PEG web"));
    QTreeWidgetItem* supplier = link(nullptr, tr("Siti @-Corvan"));
    m_remoteAssistance = link(supplier, tr("Assistenza remota diretta"), RemoteAssistanceAddress);
    link(supplier, tr("AssistenzaOnLine con codice a  6 cifre"), QStringLiteral("https://assistenza.corvan.example/codice"));
    link(supplier, tr("Sito assistenza"), QStringLiteral("https://assistenza.corvan.example"));
    link(supplier, tr("Relaz. Previsionale e Prog."), QStringLiteral("https://rpp.corvan.example"));
    link(supplier, tr("@-Corvan"), QStringLiteral("https://www.corvan.example"));
    link(supplier, tr("Bilancio e Contabilità"), QStringLiteral("https://www.corvan.example/bilancio"));
    QTreeWidgetItem* sites = link(nullptr, tr("Siti di interesse"));
    link(sites, tr("AMMYY"), QStringLiteral("https://www.ammyy.com"));
    link(sites, tr("ARCONET"), QStringLiteral("https://www.rgs.mef.gov.it/VERSIONE-I/e_government/amministrazioni_pubbliche/arconet/"));
    link(sites, tr("Cassa depositi e prestiti"), QStringLiteral("https://www.cdp.it"));
    link(sites, tr("Ministero Interno"), QStringLiteral("https://dait.interno.gov.it/finanza-locale"));
    link(sites, tr("Agenzia delle Entrate"), QStringLiteral("https://www.agenziaentrate.gov.it"));
    link(sites, tr("Scadenziario fiscale"), QStringLiteral("https://www.agenziaentrate.gov.it/portale/scadenzario"));
    link(sites, tr("SWIFT - BIC Online"), QStringLiteral("https://www.swift.com/standards/data-standards/bic-business-identifier-code"));
    link(sites, tr("Ricerca banche"), QStringLiteral("https://www.bancaditalia.it"));
    link(sites, tr("Corte dei conti"), QStringLiteral("https://www.corteconti.it"));
    link(sites, tr("Ragioneria Generale dello Stato"), QStringLiteral("https://www.rgs.mef.gov.it"));
    WebLinks->expandAll();
    connect(WebLinks, &QTreeWidget::itemActivated, this, [](QTreeWidgetItem* i) {
        const QString url = i->data(0, Qt::UserRole).toString();
        if (!url.isEmpty())
            OpenInBrowser(url);
    });
    OutlookBar->addItem(TreeView, QStringLiteral("Corvan"));
    // This page must remain at index 1, where retranslateUi() sets its caption.
    OutlookBar->addItem(WebLinks, QString());
    leftLayout->addWidget(OutlookBar, 1);

    auto* centre = new QSplitter(Qt::Vertical, split);
    auto* upper = new QWidget(centre);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    StatusBar = new controls::TCVStatusBar(upper);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    // The handlers of the tree and the command list use Panel(0) of this bar without a null test,
    // so this panel has to exist before their signals are connected.
    StatusBar->AddPanel(QStringLiteral("Autorizzazione"), 0);
    StatusBar->setStyleSheet(QStringLiteral("background: %1;").arg(PanelBlue.name()));
    ListView = new QTreeWidget(upper);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setColumnCount(2);
    ListView->setRootIsDecorated(false);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->header()->resizeSection(0, 260);
    upperLayout->addWidget(StatusBar);
    auto* commands = new QHBoxLayout;
    commands->setSpacing(2);
    commands->addWidget(ListView, 1);
    // The catalogue is optional. Without a factory the pointer stays null, and each later use of
    // the frame tests for that.
    if (catalogueFactory())
        FrameFrasko = catalogueFactory()(upper);
    if (FrameFrasko && FrameFrasko->Widget()) {
        FrameFrasko->Widget()->setObjectName(QStringLiteral("FrameFrasko"));
        // flush with the command list, as the window's other panes are
        if (QLayout* l = FrameFrasko->Widget()->layout())
            l->setContentsMargins(0, 0, 0, 0);
        commands->addWidget(FrameFrasko->Widget());
    }
    upperLayout->addLayout(commands, 1);
    DBTodoList = new QTableView(centre);
    DBTodoList->setObjectName(QStringLiteral("DBTodoList"));
    DBTodoList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBTodoList->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBTodoList->verticalHeader()->hide();
    DBTodoList->verticalHeader()->setDefaultSectionSize(DBTodoList->fontMetrics().height() + 6);
    DBTodoList->horizontalHeader()->setStretchLastSection(true);
    DBTodoList->horizontalHeader()->setDefaultSectionSize(90);
    DBTodoList->horizontalHeader()->setMinimumSectionSize(24);
    DBTodoList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_toDoModel = new ToDoModel(DMMain->DSTodo, this);
    DBTodoList->setModel(m_toDoModel);
    centre->setStretchFactor(0, 3);
    centre->setStretchFactor(1, 1);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    split->setSizes({ 320, 960 });
    root->addWidget(split, 1);
    m_footer = new QLabel(central);
    m_footer->setObjectName(QStringLiteral("LAggiornato"));
    m_footer->setStyleSheet(QStringLiteral("color: #555;"));
    root->addWidget(m_footer);
    setCentralWidget(central);

    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* cur) { TreeViewChange(cur); });
    connect(TreeView, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) { setNodePicture(i, 1); });
    connect(TreeView, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* i) {
        setNodePicture(i, 0);
        TreeViewCollapsed(i);
    });
    // Selecting a command only shows its description and rights; activating it, as by a double
    // click or Enter, runs it.
    connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] { ListViewClick(); });
    connect(ListView, &QTreeWidget::itemActivated, this, [this] { RunSelectedCommand(); });
    connect(big, &QAction::triggered, this, [this] { ListView->setIconSize(QSize(32, 32)); });
    connect(small, &QAction::triggered, this, [this] { ListView->setIconSize(QSize(16, 16)); });
    connect(details, &QAction::triggered, this, [this] { ListView->setIconSize(QSize(16, 16)); ListView->setHeaderHidden(false); });
    connect(DBTodoList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        for (const char* k : { QT_TR_NOOP("Eseguito"), QT_TR_NOOP("Da Fare"), QT_TR_NOOP("Aggiungi"), QT_TR_NOOP("Modifica"), QT_TR_NOOP("Cancella") })
            menu.addAction(tr(k))->setData(QString::fromUtf8(k));
        // exec() returns null when the menu is dismissed, and then nothing is done.
        if (QAction* a = menu.exec(DBTodoList->viewport()->mapToGlobal(at)))
            ToDoMenu(a->data().toString());
    });
    connect(DBTodoList->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) { SortToDo(section); });
    connect(DBTodoList, &QAbstractItemView::doubleClicked, this, [this] {
        ToDoMenu(DMMain->CFToDo->active() && !DMMain->CFToDo->isEmpty() ? QStringLiteral("Modifica") : QStringLiteral("Aggiungi"));
    });
    // Comes last because it writes to the menus, the tool bar, the footer and the to-do columns,
    // all of which must exist.
    retranslateUi();
}

void TFrmMain::retranslateUi()
{
    // the desktop adds the program's name to every title that does not end with it: the name in the
    // language of the titles, so the main window and the log-in show it once
    QGuiApplication::setApplicationDisplayName(tr("@-Corvan - Servizio Finanziario"));
    RetranslateCaptions(this);
    const QStringList names { tr("Esci"), tr("Aiuto"), tr("Cambio Password"), tr("Aggiorna"), tr("Situazione Finanziaria"), tr("Icone Grandi"),
        tr("Icone Piccole"), tr("Dettagli"), tr("&Informazioni") };
    // Pairs actions and captions by position; the second bound keeps an action without a caption
    // from reading past the list.
    for (int i = 0; i < m_actions.size() && i < names.size(); ++i)
        m_actions[i]->setText(names[i]);
    TrCaption(m_menuEsci, QT_TR_NOOP("&Esci"), tr);
    const QList<QAction*> menus = menuBar()->actions();
    if (menus.size() >= 3) {
        menus[0]->setText(tr("&File"));
        menus[1]->setText(tr("&Strumenti"));
        menus[2]->setText(tr("&Informazioni"));
    }
    m_dateLabel->setText(QLatin1Char(' ') + tr("Data Lavoro") + QLatin1Char(' '));
    OutlookBar->setItemText(1, tr("Programmi Web"));
    ListView->setHeaderLabels({ tr("Programma"), tr("Descrizione") });
    TrCaption(m_footer, QT_TR_NOOP("  Aggiornato al D.lgs. 118/2011"), tr);
    // Before the first show the panels have no session data to repeat, so they are left to
    // FormShow().
    if (m_shown)
        refillPanels();
    // The headings of the to-do list are set together with its columns, so the columns are chosen
    // again to translate them.
    switchToDoColumns();
}

void TFrmMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QMainWindow::changeEvent(event);
}

void TFrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        // Set before FormShow() runs, because that may open message boxes and cause further
        // events; a second show event must not load everything again.
        m_shown = true;
        FormShow();
    }
}

// Loads the session's data into the finished window, once. It expects the log-in to have left
// CFUtenti open on the current user. The order counts: options and menu first, then the to-do
// list, the working date, the tree, and at last the panels, which set the user name needed by the
// assistance address.
void TFrmMain::FormShow()
{
    TDMMain* dm = DMMain;
    forms::BindLanguageSession(dm->Connection,
        [] { return DMMain && DMMain->CFUtenti->active() && !DMMain->CFUtenti->isEmpty()
                     ? DMMain->CFUtenti->fieldByName(QStringLiteral("TIPUTENTE"))->asString()
                     : QString(); },
        [](QChar digit) { SwitchCaptionLanguage(digit); });
    FrameLang->RefreshLook();
    try {
        // The first failure skips the remaining ones, and the user gets one message. The code
        // below therefore tests whether a data set is active before reading it.
        dm->CFOpzioni->open();
        dm->QTipEnte->open();
        dm->QNomeEnte->open();
        dm->CFTree->open();
        dm->CFLeaf->open();
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(CaptionApp, e.message(), IconError, BtnOk);
    }
    LComune->SetCaption(dm->QTipEnte->active() && !dm->QTipEnte->isEmpty() ? dm->QTipEnte->fieldByName(QStringLiteral("OPZIONE"))->asString() : QString());
    LComuneCitta->SetCaption(dm->QNomeEnte->active() && !dm->QNomeEnte->isEmpty() ? dm->QNomeEnte->fieldByName(QStringLiteral("OPZIONE"))->asString() : QString());
    forms::SetFormLanguage(this, dm->Connection->multiLangOrd());
    try {
        // The filter and the order are set before opening, so the list is read once and with only
        // the rows meant for this user.
        dm->ApplyToDoFilter();
        // newest subjects first, as the list was always shown
        if (dm->CFToDo->orderBy().isEmpty())
            dm->CFToDo->setOrderBy(QStringLiteral("DESMENULAVORO DESC"));
        dm->CFToDo->open();
    } catch (const EDatabaseError&) {
        // a body without the reminders keeps an empty list
    }
    // The three blanks hold until ShowSessionInfo() finds the option MODULIPRESENTI; a body
    // without that option keeps them.
    ModuliPresenti = QStringLiteral("   ");
    DtaLavoro->SetDate(QDate::currentDate());
    // Taken from the field and not formatted separately, so the remembered date has exactly the
    // text form that DtaLavoroExit() later puts back after a refusal.
    dm->WorkDate = DtaLavoro->GetText();
    OutlookBar->setCurrentIndex(0);
    if (dm->CFTree->active()) {
        // every leaf of the user's menu in one read, where the detail data set would read once per node
        try {
            TCVOraQuery leaves(dm->Connection, QStringLiteral("SELECT * FROM VWCFMENUFOGLIE WHERE IDRUTENTE = :IDRUTENTE "
                                                              "ORDER BY IDMENUPADRE, IDMENUFOGLIA"));
            // Named before the query opens so that its rows already come with the texts of these
            // two fields in the session's language.
            leaves.setMultiLanguageFields({ QStringLiteral("CAPTION"), QStringLiteral("DESMENUFOGLIA") });
            leaves.paramByName(QStringLiteral("IDRUTENTE")).setAsInteger(dm->CFUtenti->fieldByName(QStringLiteral("IDRUTENTE"))->asInteger());
            leaves.open();
            MenuModel->LoadFromRows(*dm->CFTree, leaves);
        } catch (const EDatabaseError& e) {
            ShowMsgDlg(CaptionApp, e.message(), IconError, BtnOk);
        }
    }
    MenuModel->FillTree(TreeView);
    ListView->clear();
    TreeView->expandAll();
    if (FrameFrasko)
        FrameFrasko->Inizializza(fcStatusBar1);
    // The columns are chosen once more after the refresh, because switchToDoColumns() takes the
    // language fields only if it finds them and otherwise shows the plain ones.
    if (bilingual() && dm->CFToDo->active()) {
        switchToDoColumns();
        dm->CFToDo->refresh();
    }
    switchToDoColumns();
    ShowSessionInfo();
    // Has to follow ShowSessionInfo(), which sets CurrentUserName. The address starts again from
    // the constant, so no parameter is added twice.
    if (m_remoteAssistance && dm->CFUtenti->active() && !dm->CFUtenti->isEmpty())
        m_remoteAssistance->setData(0, Qt::UserRole,
            RemoteAssistanceAddress + QStringLiteral("&name=") + LComune->text() + QLatin1Char(' ') + LComuneCitta->text()
                + QStringLiteral("&comment1=") + CurrentUserName + QStringLiteral(" - ")
                + dm->CFUtenti->fieldByName(QStringLiteral("DESESTESA"))->displayText());
    // Users whose FLINSAUT is "S" cannot open the password change from here. Any other value
    // enables it.
    const bool auto_ = dm->CFUtenti->active() && !dm->CFUtenti->isEmpty()
                    && dm->CFUtenti->fieldByName(QStringLiteral("FLINSAUT"))->asString() == QLatin1String("S");
    ActCambioPassword->setEnabled(!auto_);
}

void TFrmMain::ShowSessionInfo()
{
    TDMMain* dm = DMMain;
    if (!dm->CFUtenti->active() || dm->CFUtenti->isEmpty())
        return;
    auto user = [dm](const char* f) { return dm->CFUtenti->fieldByName(QString::fromLatin1(f)); };
    try {
        // A row with a non-blank condition means that the user sees only part of the data, and the
        // warning picture tells so. When the query fails the picture is hidden and the rest of the
        // panels is still filled.
        TCVOraQuery q(dm->Connection, QStringLiteral("SELECT SQLVISIB FROM CFUTENTIPERS WHERE IDRUTENTE = :ID AND TIPOPERS = 'VISIBGEST'"));
        q.paramByName(QStringLiteral("ID")).setAsInteger(user("IDRUTENTE")->asInteger());
        q.open();
        ImgFlt->setVisible(!q.isEmpty() && !q.fieldByName(QStringLiteral("SQLVISIB"))->asString().trimmed().isEmpty());
    } catch (const EDatabaseError&) {
        ImgFlt->hide();
    }
    setPanel(StatusBar, 0, QString());
    showUserPanels(true);
    // This program-wide name is also what the dispatcher and the financial situation receive as
    // the user, so it is set before any command can run.
    CurrentUserName = user("DESUTENTE")->asString();
    if (dm->HasOption(QStringLiteral("MODULIPRESENTI")))
        ModuliPresenti = dm->OptionText(QStringLiteral("MODULIPRESENTI"));
    showYearPanel();
    if (m_pegWeb && dm->HasOption(QStringLiteral("HOMEPAGE")))
        m_pegWeb->setData(0, Qt::UserRole, dm->OptionText(QStringLiteral("HOMEPAGE")));
    // A body that names a picture gets that file, or a message when it is missing or cannot be
    // loaded, and then the label keeps what it had. The drawn shield is only for a body without
    // the option, and only while the label is empty.
    if (dm->HasOption(QStringLiteral("STEMMA"))) {
        // the pictures are in the working folder's "Immagini"
        const QString file = QDir::current().filePath(QStringLiteral("Immagini/") + dm->OptionText(QStringLiteral("STEMMA")).trimmed());
        QPixmap pic;
        if (!QFileInfo(file).isFile())
            ShowMsgDlg(CaptionApp, tr("Immagine non presente"), IconInfo, BtnOk);
        else if (!pic.load(file))
            ShowMsgDlg(CaptionApp, tr("Formato immagine non supportato"), IconInfo, BtnOk);
        else
            Stemma->setPixmap(pic);
    } else if (Stemma->pixmap().isNull()) {
        Stemma->setPixmap(PlainCoatOfArms(Stemma->size()));
    }
}

// The group, user and expiry panels of the logged-in user; the colours only when the window shows.
void TFrmMain::showUserPanels(bool colours)
{
    TDMMain* dm = DMMain;
    if (!dm->CFUtenti->active() || dm->CFUtenti->isEmpty())
        return;
    auto user = [dm](const char* f) { return dm->CFUtenti->fieldByName(QString::fromLatin1(f)); };
    const QString group = dm->CFGruppi->active() && !dm->CFGruppi->isEmpty() ? dm->CFGruppi->fieldByName(QStringLiteral("DESGRUTENTI"))->asString() : QString();
    setPanel(StatusUtente, 0, tr("Gruppo :") + QLatin1Char(' ') + group);
    setPanel(StatusUtente, 1, tr("Utente:") + QLatin1Char(' ') + user("DESUTENTE")->asString());
    const QString none = tr("NESSUNA");
    const QString days = user("GGSCAD")->asString().trimmed();
    // Fifteen days or fewer to the expiry turn the password panel red: "15" and "15.4" both round
    // to 15 and are red, "16" is dark blue. A blank value means that no count is known, and never
    // gives red.
    const bool red = !days.isEmpty() && qRound(days.toDouble()) <= 15;
    const QColor redColour(Qt::red);
    // A missing expiry date is written as "NESSUNA". A null colour, passed on when the colours are
    // not asked for, leaves the panel's present style alone.
    setPanel(StatusBarScadenze, 0, tr("Scadenza Utente:") + QLatin1Char(' ') + (user("DTASCADUSER")->isNull() ? none : sentDate(user("DTASCADUSER"))),
        colours ? &DarkBlue : nullptr);
    setPanel(StatusBarScadenze, 1, tr("Scadenza Password:") + QLatin1Char(' ') + (user("DTASCADPWD")->isNull() ? none : sentDate(user("DTASCADPWD"))),
        colours ? (red ? &redColour : &DarkBlue) : nullptr);
}

// The financial year panel: its caption, and the option's value when the body has one.
void TFrmMain::showYearPanel()
{
    const QString caption = tr("Esercizio in Corso:");
    setPanel(StatusUtente, 2, DMMain->HasOption(QStringLiteral("ESERCORSO")) ? caption + QLatin1Char(' ') + DMMain->OptionText(QStringLiteral("ESERCORSO")) : caption);
}

// After a change of language: the texts of the user's panels again, colours as they are.
void TFrmMain::refillPanels()
{
    showUserPanels(false);
    showYearPanel();
}

// Both picture roles get the same number, so a selected node does not change its look. The icon is
// replaced only if the model has a picture with that number.
void TFrmMain::setNodePicture(QTreeWidgetItem* node, int picture)
{
    if (!node)
        return;
    node->setData(0, TreeImageRole, picture);
    node->setData(0, TreeSelectedImageRole, picture);
    if (picture < MenuModel->Images().size())
        node->setIcon(0, MenuModel->Images().at(picture));
}

void TFrmMain::listCommands(QTreeWidgetItem* node)
{
    ListView->clear();
    MenuModel->FillListView(node, ListView);
    // German captions are longer than the Italian ones the column was sized for; a width the user
    // chose wider stays
    const int width = ListView->header()->sectionSize(0);
    ListView->resizeColumnToContents(0);
    if (ListView->header()->sectionSize(0) < width)
        ListView->header()->resizeSection(0, width);
}

void TFrmMain::TreeViewCollapsed(QTreeWidgetItem* node)
{
    QTreeWidgetItem* selected = TreeView->currentItem();
    // A node can be collapsed while none is current; the title and the panel text then stay as
    // they are.
    if (selected)
        setWindowTitle(tr("Ufficio Ragioneria ") + selected->text(0));
    listCommands(node);
    if (selected) {
        selected->setData(0, TreeSelectedImageRole, 1);
        setPanel(StatusBar, 0, QStringLiteral("  ") + tr("Contenuto di") + QStringLiteral(" \" ") + selected->text(0) + QStringLiteral(" \""));
    }
    StatusBar->Panel(0)->setStyleSheet(QStringLiteral("background: %1; color: black;").arg(PanelBlue.name()));
}

QString TFrmMain::HelpFile()
{
    // looked for in the working folder, as the settings file is
    return QDir::current().filePath(QStringLiteral("Help/@corvan.hlp"));
}

void TFrmMain::Aiuto()
{
    const QString file = HelpFile();
    // The file is tested first so that the user reads the full path that was expected; only an
    // existing file is handed to the desktop.
    if (!QFileInfo(file).isFile()) {
        ShowMsgDlg(CaptionApp, tr("La guida in linea non è installata (manca il file %1)").arg(QDir::toNativeSeparators(file)), IconInfo,
            BtnOk | BtnDettagli);
        return;
    }
    OpenInBrowser(file);
}

void TFrmMain::SituazioneFinanziaria()
{
    CommandDispatcher& d = CommandDispatcher::instance();
    // The procedure is registered with the dispatcher by its own module. Without the registration
    // the user gets a message, and the dispatcher is not called.
    if (!d.IsProcedureRegistered(SitFinanzProcedure)) {
        ShowMsgDlg(CaptionApp, CommandNotAvailableText(tr("Situazione Finanziaria")), IconInfo, BtnOk);
        return;
    }
    ShowFormArgs args;
    args.user = CurrentUserName;
    d.CallProcedure(SitFinanzProcedure, args);
}

// Sorts by the clicked column and lets the header show the result. The arrow is read back from the
// order now in force and not assumed from the click, so the two agree.
void TFrmMain::SortToDo(int column)
{
    const TField* f = m_toDoModel ? m_toDoModel->fieldForColumn(column) : nullptr;
    if (!f || !DMMain->CFToDo->active())
        return;
    // a language column is computed from the joined value: the rows sort by that value
    QString name = f->fieldName().toUpper();
    // Takes a one-digit language suffix off the name: "DESMENULAVORO__2" sorts by "DESMENULAVORO",
    // while a name without a suffix is used as it is.
    const QRegularExpression language(QStringLiteral("^(.*)__[0-9]$"));
    if (const auto m = language.match(name); m.hasMatch())
        name = m.captured(1);
    controls::ResortDataSet(DMMain->CFToDo, name);
    switchToDoColumns();
    const int direction = controls::OrderDirection(controls::CurrentOrder(DMMain->CFToDo), name);
    // A negative direction means that the column is not part of the order, and the arrow is
    // hidden; 1 stands for descending.
    DBTodoList->horizontalHeader()->setSortIndicatorShown(direction >= 0);
    DBTodoList->horizontalHeader()->setSortIndicator(column, direction == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TFrmMain::TreeViewChange(QTreeWidgetItem* node)
{
    // The signal also comes without a current node, for instance when the tree is emptied; the
    // title and the list then stay as they are.
    if (!node)
        return;
    setWindowTitle(tr("Ufficio Ragioneria ") + node->text(0));
    listCommands(node);
    node->setData(0, TreeSelectedImageRole, 1);
    StatusBar->Panel(0)->setStyleSheet(QStringLiteral("background: %1; color: black;").arg(PanelBlue.name()));
    setPanel(StatusBar, 0, QStringLiteral("  ") + tr("Contenuto di") + QStringLiteral(" \" ") + node->text(0) + QStringLiteral(" \""));
    if (FrameFrasko)
        if (TItemMenu* item = MenuModel->FindItemByTreeNode(node))
            FrameFrasko->MostraPerNodo(item->Id);
}

void TFrmMain::ListViewClick()
{
    QTreeWidgetItem* item = ListView->currentItem();
    TItemMenu* node = MenuModel->FindItemByTreeNode(TreeView->currentItem());
    // The command is found by its caption within the current node, so two commands of one node
    // with the same caption could not be told apart here or in RunSelectedCommand().
    TItemLeaf* leaf = node && item ? node->FindLeafByCaption(item->text(0)) : nullptr;
    if (!leaf)
        return;
    // Skips the first character and takes the next five, which are the ones put into words:
    // "XABCDE" gives "ABCDE". The dispatcher is given the whole text.
    const QString rights = leaf->Rights.mid(1, 5);
    const table::TPermissionsText t = table::PermissionsToText(rights);
    auto* p = StatusBar->Panel(0);
    p->setText(leaf->Description + QStringLiteral(" ( ") + t.text + QStringLiteral(" ) "));
    const QColor colour = table::ColourFromText(t.colour);
    // the rights colour is the panel's, as the pale blue of the node's panel
    p->setStyleSheet(colour.isValid() ? QStringLiteral("background: %1; color: black;").arg(colour.name()) : QString());
}

// Runs the chosen command and brings the window up to date. Each return below passes through the
// guard set up first, so a branch that ends early needs no clean-up of its own.
void TFrmMain::RunSelectedCommand()
{
    QTreeWidgetItem* item = ListView->currentItem();
    // Whatever the command does, also when its form throws, the list is usable again afterwards; the
    // exception then goes on to the application's handler.
    const bool topBarShown = fcStatusBar1->isVisible();
    auto finish = qScopeGuard([this, item, topBarShown] {
        ListView->setEnabled(true);
        ListView->unsetCursor();
        forms::HideWaitFrame();
        fcStatusBar1->setVisible(topBarShown);
        update();
        // The item is only compared with null and never followed, because the list may have been
        // filled anew while the command ran.
        if (item)
            setFocus();
        refreshToDo();
        if (bilingual())
            switchToDoColumns();
    });
    if (!item)
        return;
    // Keeps a second activation from starting another command while this one is running, since its
    // form may process events.
    ListView->setEnabled(false);
    TItemMenu* node = MenuModel->FindItemByTreeNode(TreeView->currentItem());
    TItemLeaf* leaf = node ? node->FindLeafByCaption(item->text(0)) : nullptr;
    if (!leaf)
        return;
    ListView->setCursor(Qt::WaitCursor);
    fcStatusBar1->show();
    forms::ShowWaitFrame(fcStatusBar1, forms::WaitWorking);
    // while the command prepares; its window, once up, is no longer a wait
    forms::HideWaitFrameWhenIdle();
    DispatchContext ctx;
    ctx.bodyTypeText = LComune->text();
    ctx.bodyNameText = LComuneCitta->text();
    ctx.userName = CurrentUserName;
    ctx.userType = DMMain->CFUtenti->active() ? DMMain->CFUtenti->fieldByName(QStringLiteral("TIPUTENTE"))->asString() : QString();
    // The date last accepted by the database, not the text in the field, which may still be under
    // editing.
    ctx.workDate = DMMain->WorkDate;
    const DispatchResult r = CommandDispatcher::instance().Dispatch(leaf->CommandCode, leaf->Description, leaf->Rights, ctx);
    // a command of the menu that this program does not know: the user hears why nothing opens
    if (r.outcome == DispatchOutcome::NotInTable)
        ShowMsgDlg(CaptionApp, CommandUnknownText(leaf->Description, leaf->CommandCode), IconInfo, BtnOk);
    // Only a command that really opened can have changed data. The unknown command reported above
    // also ends here.
    if (r.outcome != DispatchOutcome::Opened || !r.entry)
        return;
    TDMMain* dm = DMMain;
    auto refresh = [](TDataSet* ds) {
        if (ds && ds->active())
            table::RefreshKeepingPosition(ds);
    };
    // The options are read again only if the command returned true, whereas commands marked for
    // the users have their data read again whatever their result.
    if (r.entry->has(CommandFlag::AfterOptions) && r.result.toBool()) {
        refresh(dm->CFOpzioni);
        refresh(dm->QNomeEnte);
        refresh(dm->QTipEnte);
        if (dm->HasOption(QStringLiteral("ESERCORSO")))
            setPanel(StatusUtente, 2, tr("Esercizio in Corso:") + QLatin1Char(' ') + dm->OptionText(QStringLiteral("ESERCORSO")));
    }
    if (r.entry->has(CommandFlag::AfterUsers)) {
        refresh(dm->CFUtenti);
        refresh(dm->CFGruppi);
        showUserPanels(false);
    }
}

// Submits the working date to the database and keeps field and data module in step: an accepted
// date becomes the new WorkDate, a refused one is replaced in the field by the previous one.
void TFrmMain::DtaLavoroExit()
{
    TDMMain* dm = DMMain;
    // An emptied field is not an answer; the last accepted date is put back and sent.
    if (DtaLavoro->IsEmpty())
        DtaLavoro->SetText(dm->WorkDate);
    const QDate d = DtaLavoro->Date();
    // The function takes session, year and date in this order: "15/03/2024" sends "2024" as the
    // year. A date that is not valid sends an empty year.
    QStringList args { dm->SessionCode, d.isValid() ? QString::number(d.year()) : QString(), DtaLavoro->GetText() };
    if (CallStoredFunction(dm->Stored, QStringLiteral("pkContPerson"), QStringLiteral("fnCFSessioniUpd"), args))
        dm->WorkDate = DtaLavoro->GetText();
    else
        DtaLavoro->SetText(dm->WorkDate);
}

bool TFrmMain::bilingual() const
{
    // as the print framework decides it: the body keeps its texts in more than one language
    const QString order = DMMain ? DMMain->OptionText(QStringLiteral("ORDCOLLANG")).trimmed() : QString();
    // A body without the option has an empty text here and counts as having one language.
    return !order.isEmpty() && order != OneLanguageOrder;
}

// The language is the first character stored with the checked button. Italian is the answer when
// none is checked, so the caller always has a digit to work with.
QChar TFrmMain::toDoLanguage() const
{
    for (QAction* a : { FrameLang->Italiano, FrameLang->Tedesco, FrameLang->Ladino, FrameLang->Francese })
        if (a->isChecked() && !a->data().toString().isEmpty())
            return a->data().toString().at(0);
    return LangItalian;
}

// Chooses the columns, headings and widths of the to-do list for the current language. It is
// called after each event that can change the fields or the captions: load, refresh, sort and
// change of language.
void TFrmMain::switchToDoColumns()
{
    if (!m_toDoModel)
        return;
    QString subject = QStringLiteral("DESMENULAVORO"), notes = QStringLiteral("NOTE");
    if (bilingual()) {
        // the language columns exist only while the session has its order string
        const int d = toDoLanguage().digitValue();
        const QString s = LanguageColumnName(subject, d), n = LanguageColumnName(notes, d);
        // Both language fields must be there. If one is missing both columns stay with the plain
        // fields, so subject and notes do not appear in different languages.
        if (DMMain->CFToDo->findField(s) && DMMain->CFToDo->findField(n)) {
            subject = s;
            notes = n;
        }
    }
    // The order of these names is the order of the headings and widths below, which are matched by
    // position; a column added here needs its entry in both.
    m_toDoModel->setColumns({ QStringLiteral("IMAGE"), subject, QStringLiteral("DTAINIZIO"), QStringLiteral("DTAFINE"),
        QStringLiteral("SISTEMA"), notes });
    const QStringList headers { QStringLiteral(" "), tr("Messaggio"), tr("Inizio"), tr("Fine"), tr("Sistema"), tr("Note") };
    for (int i = 0; i < headers.size(); ++i)
        if (TField* f = m_toDoModel->fieldForColumn(i))
            f->setDisplayLabel(headers[i]);
    m_toDoModel->setHeaderData(0, Qt::Horizontal, QString());
    auto* header = DBTodoList->horizontalHeader();
    // Five widths for six columns: the last one, the notes, takes the remaining space because the
    // header stretches its last section. Each call sets these widths again.
    const int widths[] = { 26, 320, 90, 90, 70 };
    for (int i = 0; i < 5 && i < m_toDoModel->columnCount(); ++i)
        header->resizeSection(i, widths[i]);
    // The labels were set on the fields and not through the model, so the list and its header are
    // asked to repaint.
    DBTodoList->viewport()->update();
    DBTodoList->horizontalHeader()->viewport()->update();
}

void TFrmMain::refreshToDo()
{
    if (DMMain->CFToDo->active())
        table::RefreshKeepingPosition(DMMain->CFToDo);
}

// Takes the Italian key of the menu entry. Adding and editing go through the dialog, while
// deleting and changing the completion call the database directly under a lock on the row.
void TFrmMain::ToDoMenu(const QString& which)
{
    TDMMain* dm = DMMain;
    if (which == QLatin1String("Aggiungi") || which == QLatin1String("Modifica")) {
        // A result of 1 is the one after which the list is read again; any other leaves it alone.
        if (table::TFormDlgToDo::ShowForm(which == QLatin1String("Aggiungi") ? QStringLiteral("INSERIMENTO") : QStringLiteral("MODIFICA"), dm->CFToDo, &dm->Stored, this) == 1)
            refreshToDo();
        return;
    }
    if (!dm->CFToDo->active() || dm->CFToDo->isEmpty())
        return;
    // The dialog is not shown here; it only serves to lock and release the reminder. When the lock
    // is not obtained nothing is changed and nothing has to be released.
    table::TFormDlgToDo dlg(dm->CFToDo, &dm->Stored, this);
    if (!dlg.LockReminder())
        return;
    auto f = [dm](const char* n) { return dm->CFToDo->fieldByName(QString::fromLatin1(n)); };
    bool ok = false;
    if (which == QLatin1String("Cancella")) {
        QStringList args { f("IDMENULAVORO")->asString(), dm->SessionCode };
        ok = CallStoredFunction(dm->Stored, QStringLiteral("pkContPerson"), QStringLiteral("fnCFMenuLavoriDel"), args);
    } else {
        // The scope follows from which owner is filled: neither gives "T", only the user "P", only
        // the group "G". With both filled it is empty.
        const bool user = !f("IDUTENTE")->isNull(), group = !f("IDRGRUTENTI")->isNull();
        const QString scope = !user && !group ? QStringLiteral("T") : user && !group ? QStringLiteral("P") : !user && group ? QStringLiteral("G") : QString();
        // The function expects the whole row in this order, so the unchanged values are sent back
        // as they are. Only the third changes: "S" for "Eseguito", "N" for "Da Fare".
        QStringList args { f("IDMENULAVORO")->asString(), f("DESMENULAVORO")->asString(), which == QLatin1String("Eseguito") ? QStringLiteral("S") : QStringLiteral("N"),
            sentDate(f("DTAINIZIO")), sentDate(f("DTAFINE")), scope, f("NOTE")->asString(), f("CODSISTEMA")->asString(), dm->SessionCode };
        ok = CallStoredFunction(dm->Stored, QStringLiteral("pkContPerson"), QStringLiteral("fnCFMenuLavoriUpd"), args);
    }
    // Released whether or not the call succeeded, otherwise a refused change would leave the
    // reminder locked.
    dlg.ReleaseReminder();
    if (ok)
        refreshToDo();
}

// Brings the data of the window into the new language: menu texts, to-do rows and user panels. The
// captions are switched through the function given to BindLanguageSession() in FormShow().
void TFrmMain::LanguageChanged(QChar digit)
{
    TDMMain* dm = DMMain;
    if (digit != LangFrench && dm->CFTree->active()) {
        // The model takes the new texts into its existing nodes, and the tree is then built from
        // it. The command list is emptied because its entries came from the old tree.
        MenuModel->RefreshTexts(*dm->CFTree, *dm->CFLeaf);
        MenuModel->FillTree(TreeView);
        ListView->clear();
        TreeView->expandAll();
    }
    if (dm->CFToDo->active()) {
        // Holds back the updates of the grid between the refresh and the new choice of columns, so
        // that it does not show the new rows under the old columns.
        dm->CFToDo->disableControls();
        dm->CFToDo->refresh();
        switchToDoColumns();
        dm->CFToDo->enableControls();
    }
    if (digit == LangItalian || digit == LangGerman)
        refillPanels();
}

// Returns false only when the user declines to leave. Otherwise it signs the session off first and
// closes the data sets afterwards.
bool TFrmMain::FormClose()
{
    TDMMain* dm = DMMain;
    const bool wasOpen = dm->CFOpzioni->active();
    if (!wasOpen && dm->Connection->connected())
        try {
            // Needed for the option read next. A failure is ignored: the user must be able to
            // leave also when the database does not answer.
            dm->CFOpzioni->open();
        } catch (const EDatabaseError&) {
        }
    // With the option at "S" the window closes without a question, since the second condition is
    // not evaluated.
    if (dm->OptionText(QStringLiteral("FLCITRIX")) != QLatin1String("S")
        && ShowMsgDlg(CaptionApp, tr("Sicuri di voler uscire ?"), IconInfo, BtnSi | BtnNo) != ResultYes)
        return false;
    if (!dm->SessionCode.isEmpty()) {
        QStringList args { dm->SessionCode };
        // Sent while the data sets are still open, and its result is not used, so a refused
        // sign-off does not keep the window open.
        CallStoredFunction(dm->Stored, QStringLiteral("pkContPerson"), QStringLiteral("fnCFUtentiDnn"), args);
    }
    for (TDataSet* ds : std::initializer_list<TDataSet*> { dm->CFOpzioni, dm->CFTree, dm->CFLeaf, dm->CFToDo, dm->CFGruppi, dm->CFUtenti })
        ds->close();
    if (FrameFrasko)
        FrameFrasko->Chiudi();
    return true;
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    // A window never shown has no session to end and closes without a question. Once closing is
    // agreed m_closing stays set, so another close event does not ask or sign off a second time.
    if (!m_shown || m_closing || FormClose()) {
        m_closing = true;
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace corvan
