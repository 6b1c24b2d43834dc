/*
 * Shows a modal window that lists the catalogue's reports and previews, prints or exports the
 * chosen one. The engine supplies the report tree, the cover box and the result pages; the window
 * places them, adds its own menu, buttons and status bars, and hands the engine callbacks to
 * enable commands and read the title. Buttons and menu entries both end in EseguiReport, which
 * passes a device name to the engine and returns its last run. Database access goes through the
 * shared catalogue environment, and a file-level pointer to the open window answers the preview
 * plug-in's chart question.
 */
#include "print/catalogue/FrmStampe.h"

#include "core/controls/Captions.h"
#include "base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/RightsPanel.h"
#include "print/HidePrintButtonPlugin.h"
#include "print/catalogue/CatalogueContext.h"
#include "print/catalogue/FrmDefRep.h"

#include <QEvent>
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan {
namespace {

// Not owned: the constructor sets it and the destructor clears it, so callers must test it for
// null before use.
TFormStampe* g_current = nullptr;

} // namespace

void TFormStampe::setDatabaseProvider(std::function<QSqlDatabase()> provider)
{
    // The environment is read, changed and written back as a whole, so that replacing the database
    // provider leaves its other settings as they were.
    catalogue::CatalogueEnvironment env = catalogue::CurrentCatalogueEnvironment();
    env.database = std::move(provider);
    catalogue::SetCatalogueEnvironment(std::move(env));
}

QSqlDatabase TFormStampe::database()
{
    return catalogue::CatalogueDatabase();
}

TFormStampe* TFormStampe::current()
{
    return g_current;
}

void TFormStampe::ShowForm(const QString& caption, const QString& filter)
{
    // The window lives on the stack: exec() blocks until it is closed, and leaving this function
    // then destroys it together with its engine, which is its child.
    TFormStampe f(caption, filter);
    f.setWindowState(Qt::WindowMaximized);
    f.exec();
}

TFormStampe::TFormStampe(const QString& caption, const QString& filter, QWidget* parent)
    : QDialog(parent)
    , m_filter(filter)
{
    g_current = this;
    setObjectName(QStringLiteral("FormStampe"));
    setWindowTitle(caption);
    // Must come before the layout code, which takes ready-made widgets from the engine through e.
    m_engine = new catalogue::TCatalogueEngine(catalogue::CatalogueHost::Runner, this);
    auto& e = *m_engine;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* menu = new QMenuBar(this);
    // Captions are given as source texts marked with QT_TR_NOOP, not as translated ones, so that
    // retranslateUi can look them up again after a language change.
    QMenu* file = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&File"), tr);
    QAction* esci = TrCaption(file->addAction(QString()), QT_TR_NOOP("&Esci"), tr);
    QMenu* gest = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&Gestione"), tr);
    Anteprima1 = TrCaption(gest->addAction(QString()), QT_TR_NOOP("Anteprima"), tr);
    Stampa1 = TrCaption(gest->addAction(QString()), QT_TR_NOOP("Stampa"), tr);
    outer->setMenuBar(menu);
    auto* tools = new QToolBar(this);
    QAction* exit = TrCaption(tools->addAction(QString()), QT_TR_NOOP("Esci"), tr);
    exit->setObjectName(QStringLiteral("btnExit"));
    QAction* help = TrCaption(tools->addAction(QString()), QT_TR_NOOP("Aiuto"), tr);
    help->setObjectName(QStringLiteral("btnHelp"));
    outer->addWidget(tools);

    auto* root = new QHBoxLayout;
    auto* bar = new QVBoxLayout;
    bar->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Menù Gestione"), tr));
    BtnAnteprima = TrCaption(new QPushButton(this), QT_TR_NOOP("Anteprima"), tr);
    BtnAnteprima->setObjectName(QStringLiteral("BtnAnteprima"));
    TrCaption(BtnAnteprima, QT_TR_NOOP("Anteprima dei dati da stampare"), tr, CaptionRole::ToolTip);
    BtnStampa = TrCaption(new QPushButton(this), QT_TR_NOOP("Stampa"), tr);
    BtnStampa->setObjectName(QStringLiteral("BtnStampa"));
    TrCaption(BtnStampa, QT_TR_NOOP("Invio della stampa"), tr, CaptionRole::ToolTip);
    BtDefinizione = TrCaption(new QPushButton(this), QT_TR_NOOP("Defin. Report"), tr);
    BtDefinizione->setObjectName(QStringLiteral("btDefinizione"));
    TrCaption(BtDefinizione, QT_TR_NOOP("Definizione Report Utente"), tr, CaptionRole::ToolTip);
    BtnEsporta = TrCaption(new QPushButton(this), QT_TR_NOOP("Esporta"), tr);
    BtnEsporta->setObjectName(QStringLiteral("BtnEsporta"));
    for (QPushButton* b : { BtnAnteprima, BtnStampa, BtDefinizione, BtnEsporta })
        bar->addWidget(b);
    bar->addStretch();
    root->addLayout(bar);

    auto* right = new QVBoxLayout;
    InfoBar = new controls::TCVStatusBar(this);
    InfoBar->setObjectName(QStringLiteral("InfoBar"));
    InfoBar->setSizeGripEnabled(false);
    InfoBar->AddPanel(QStringLiteral("Utente"), 200);
    InfoBar->AddPanel(QStringLiteral("Stato"), 200);
    InfoBar->Panel(0)->setText(table::UserPanelText(catalogue::CatalogueUserName(), table::UserBlanks::Two));
    InfoBar->Panel(1)->setText(tr("Gestione Stampa"));
    right->addWidget(InfoBar);
    right->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("STAMPE"), tr));
    // The engine created these widgets; here they only get their place and size. The stretch of 1
    // gives PCRisultato the height left over.
    e.DBTreeViewStampe->setMinimumHeight(280);
    right->addWidget(e.DBTreeViewStampe);
    right->addWidget(e.CBCopertina);
    right->addWidget(e.PCRisultato, 1);
    root->addLayout(right, 1);
    outer->addLayout(root, 1);
    StatusBar1 = new controls::TCVStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    outer->addWidget(StatusBar1);
    // These hooks are set before the list is loaded and AggiornaComandi first runs at the end of
    // the constructor, so that the first update already reaches the buttons.
    e.StatusBar = StatusBar1;
    e.Caption = [this] { return windowTitle(); };
    // BtDefinizione is left out of the list on purpose of its role: it opens the definitions,
    // which needs no report that is ready to run.
    e.ApplyCommands = [this](bool ready) {
        for (QPushButton* b : { BtnAnteprima, BtnStampa, BtnEsporta })
            b->setEnabled(ready);
        Anteprima1->setEnabled(ready);
        Stampa1->setEnabled(ready);
    };

    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { EseguiReport(QStringLiteral("Screen")); });
    connect(Anteprima1, &QAction::triggered, this, [this] { EseguiReport(QStringLiteral("Screen")); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { EseguiReport(QStringLiteral("Printer")); });
    connect(Stampa1, &QAction::triggered, this, [this] { EseguiReport(QStringLiteral("Printer")); });
    connect(BtnEsporta, &QPushButton::clicked, this, [this] { m_engine->BtnEsportaClick(); });
    connect(BtDefinizione, &QPushButton::clicked, this, [this] { btDefinizioneClick(); });
    connect(esci, &QAction::triggered, this, &QDialog::reject);
    connect(exit, &QAction::triggered, this, &QDialog::reject);

    // FormShow
    QSqlQuery probe(database());
    // Only the success of the query counts, not the number it returns: an empty CFQUERY passes,
    // while one that cannot be read closes the window.
    if (!probe.exec(QStringLiteral("SELECT COUNT(*) FROM CFQUERY"))) {
        ShowMsgDlg(QString(), tr("CFQuery"), IconError, BtnOk);
        AggiornaComandi();
        // The call is queued because the constructor runs before exec(). A direct reject() would
        // come too early and exec() would still open the window; the queued one is handled as soon
        // as its event loop runs.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    CaricaElencoReport();
    AggiornaComandi();
}

TFormStampe::~TFormStampe()
{
    // The test keeps a window that is being destroyed from clearing the pointer of another one
    // that has since taken its place.
    if (g_current == this)
        g_current = nullptr;
}

void TFormStampe::CaricaElencoReport()
{
    // The engine wants the report types to leave out, not the filter text, so the filter is
    // translated on each load.
    m_engine->CaricaElenco(catalogue::TipiEsclusiDalFiltro(m_filter));
}

void TFormStampe::LeggiDefinizioneReport()
{
    m_engine->LeggiDefinizioneReport();
}

void TFormStampe::AggiornaComandi()
{
    m_engine->AggiornaComandi();
}

QString TFormStampe::ComponiValoriParametri()
{
    return m_engine->ComponiValoriParametri();
}

catalogue::CatalogueReportRun TFormStampe::EseguiReport(const QString& device)
{
    // The engine keeps the result of the run, so it has to be read after the call. The buttons
    // ignore it; other callers can use its rows and message.
    m_engine->EseguiReport(device);
    return m_engine->LastRun();
}

void TFormStampe::btDefinizioneClick()
{
    // The list is loaded again once ShowForm returns, so that definitions changed there appear in
    // the tree.
    TFormDefRep::ShowForm(tr("Definizione Report Utente"), QStringLiteral("S"));
    CaricaElencoReport();
}

void RegisterCatalogueForms()
{
    // The command is found by this exact text. The empty QVariant means that the command has no
    // result to give back.
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormStampe.ShowForm"), [](const ShowFormArgs& a) {
        // For the filter shape the filter text comes in the user's place.
        TFormStampe::ShowForm(a.caption, a.user);
        return QVariant();
    });
    // The plug-in gets a function rather than a value because the answer depends on the moment it
    // is asked. With no window open, the null test stops the expression and the answer is false.
    print::TmyPreviewPlugIn::SetCatalogueChartQuery(
        [] { return TFormStampe::current() && TFormStampe::current()->Engine()->ChartSelected(); });
}


void TFormStampe::retranslateUi() { RetranslateCaptions(this); }

void TFormStampe::changeEvent(QEvent* event)
{
    // The event still goes on to QDialog afterwards, which has its own work to do on changes of
    // state, font or language.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan
