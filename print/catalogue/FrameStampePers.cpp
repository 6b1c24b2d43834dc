/*
 * Runs a foldable side panel that lists the catalogue reports linked to one menu node and passes
 * preview, print and export on to a catalogue engine. The engine supplies the report tree, the
 * result pages and the cover check box, which the constructor moves into the panel's layout, and
 * it calls back through hooks set there. Inizializza tests the catalogue table and shuts the panel
 * when the test fails. While the panel is folded a change of node is just remembered; unfolding
 * loads the list for it.
 */
#include "print/catalogue/FrameStampePers.h"
#include "core/controls/Captions.h"

#include "base/MsgDlg.h"
#include "print/catalogue/CatalogueContext.h"

#include <QEvent>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan {

// Empty pieces are dropped before the trim, and the sort compares texts, not numbers: "9; 12;;3"
// gives "12", "3", "9".
QStringList DividiCollMenu(const QString& collMenu)
{
    QStringList parts;
    for (const QString& p : collMenu.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        parts << p.trimmed();
    parts.sort();
    return parts;
}

QWidget* CreateCatalogueFrame(QWidget* parent)
{
    return new TFrameFrasko(parent);
}

TFrameFrasko::TFrameFrasko(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrameFrasko"));
    m_engine = new catalogue::TCatalogueEngine(catalogue::CatalogueHost::Frame, this);
    auto& e = *m_engine;
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    BtnExpColl = new QToolButton(this);
    BtnExpColl->setObjectName(QStringLiteral("BtnExpColl"));
    TrCaption(BtnExpColl, QT_TR_NOOP("Visualizza stampe personalizzate"), tr, CaptionRole::ToolTip);
    TrCaption(BtnExpColl, QT_TR_NOOP("\u00bb"), tr);
    BtnExpColl->setFixedWidth(22);
    root->addWidget(BtnExpColl, 0, Qt::AlignTop);

    PnlDati = new QWidget(this);
    PnlDati->setObjectName(QStringLiteral("PnlDati"));
    PnlDati->setFixedWidth(328);
    auto* v = new QVBoxLayout(PnlDati);
    v->addWidget(TrCaption(new QLabel(PnlDati), QT_TR_NOOP("STAMPE"), tr));
    e.DBTreeViewStampe->setParent(PnlDati);
    v->addWidget(e.DBTreeViewStampe, 1);
    PnlDettagli = new QWidget(PnlDati);
    PnlDettagli->setObjectName(QStringLiteral("PnlDettagli"));
    PnlDettagli->setMinimumHeight(250);
    auto* d = new QVBoxLayout(PnlDettagli);
    auto* buttons = new QHBoxLayout;
    BtnAnteprima = TrCaption(new QPushButton(PnlDettagli), QT_TR_NOOP("Anteprima"), tr);
    BtnAnteprima->setObjectName(QStringLiteral("BtnAnteprima"));
    BtnStampa = TrCaption(new QPushButton(PnlDettagli), QT_TR_NOOP("Stampa"), tr);
    BtnStampa->setObjectName(QStringLiteral("BtnStampa"));
    BtnEsporta = TrCaption(new QPushButton(PnlDettagli), QT_TR_NOOP("Esporta"), tr);
    BtnEsporta->setObjectName(QStringLiteral("BtnEsporta"));
    for (QPushButton* b : { BtnAnteprima, BtnStampa, BtnEsporta })
        buttons->addWidget(b);
    e.CBCopertina->setParent(PnlDettagli);
    buttons->addWidget(e.CBCopertina);
    d->addLayout(buttons);
    e.PCRisultato->setParent(PnlDettagli);
    e.PCRisultato->setDocumentMode(true);
    d->addWidget(e.PCRisultato, 1);
    v->addWidget(PnlDettagli, 2);
    root->addWidget(PnlDati);
    PnlDati->setVisible(false);
    PnlDettagli->setVisible(false);

    e.Caption = [] { return QString(); };
    // The engine decides when a report is ready to run. Preview and print follow that state; the
    // export button is not switched here.
    e.ApplyCommands = [this](bool ready) {
        BtnAnteprima->setEnabled(ready);
        BtnStampa->setEnabled(ready);
    };
    e.NodeChanged = [this] { PnlDettagli->setVisible(m_engine->ReportNodeSelected()); };

    connect(BtnExpColl, &QToolButton::clicked, this, [this] { BtnExpCollClick(); });
    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { m_engine->EseguiReport(QStringLiteral("Screen")); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { m_engine->EseguiReport(QStringLiteral("Printer")); });
    connect(BtnEsporta, &QPushButton::clicked, this, [this] { m_engine->BtnEsportaClick(); });
}

void TFrameFrasko::Inizializza(QStatusBar* statusBar)
{
    m_engine->StatusBar = statusBar;
    QSqlQuery q(catalogue::CatalogueDatabase());
    // The count itself is not read: the query serves as a test that CFQUERY and its COLLMENU
    // column can be queried at all. A failure folds the panel and disables its button, and
    // m_usable then stops later loads.
    m_usable = q.exec(QStringLiteral("SELECT COUNT(*) FROM CFQUERY WHERE COLLMENU IS NOT NULL"));
    if (!m_usable) {
        ShowMsgDlg(QString(), tr("CFQuery"), IconError, BtnOk);
        m_open = false;
        PnlDati->setVisible(false);
        BtnExpColl->setEnabled(false);
    }
}

void TFrameFrasko::MostraPerNodo(qint64 nodeId)
{
    // Stored before the check, so that a panel unfolded later can load the node chosen while it
    // was folded.
    m_node = nodeId;
    if (!m_open || !m_usable)
        return;
    CaricaElencoNodo();
    if (!reportCodes().isEmpty())
        m_engine->AggiornaComandi();
}

void TFrameFrasko::CaricaElencoNodo()
{
    const QString node = QString::number(m_node);
    // The node is compared with whole entries, not searched for in the text: node 12 matches "3;
    // 12" but not "112;3".
    const int n = m_engine->CaricaElenco({}, [&node](const QString& collMenu) { return DividiCollMenu(collMenu).contains(node); });
    if (n == 0)
        PnlDettagli->setVisible(false);
}

void TFrameFrasko::Chiudi()
{
    // Clearing would otherwise send the tree's change signals to listeners while the window is
    // closing. The status bar came from the main window, so the engine's pointer to it is dropped
    // as well.
    const QSignalBlocker block(m_engine->DBTreeViewStampe);
    m_engine->DBTreeViewStampe->clear();
    m_engine->StatusBar = nullptr;
}

void TFrameFrasko::BtnExpCollClick()
{
    if (!m_usable)
        return;
    // The flag has to change before MostraPerNodo is called, because that method loads nothing
    // while m_open is false.
    m_open = !m_open;
    PnlDati->setVisible(m_open);
    if (m_open) {
        TrCaption(BtnExpColl, QT_TR_NOOP("Nascondi Stampe Personalizzate"), tr, CaptionRole::ToolTip);
        TrCaption(BtnExpColl, QT_TR_NOOP("\u00ab"), tr);
        MostraPerNodo(m_node);
    } else {
        TrCaption(BtnExpColl, QT_TR_NOOP("Visualizza Stampa Personalizzate"), tr, CaptionRole::ToolTip);
        TrCaption(BtnExpColl, QT_TR_NOOP("\u00bb"), tr);
    }
}

QStringList TFrameFrasko::reportCodes() const
{
    QStringList codes;
    QTreeWidget* t = m_engine->DBTreeViewStampe;
    // Top-level items are headings and their children the reports, so codes are taken from the
    // second level only.
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        for (int j = 0; j < t->topLevelItem(i)->childCount(); ++j)
            codes << t->topLevelItem(i)->child(j)->data(0, catalogue::RoleCode).toString();
    return codes;
}


void TFrameFrasko::retranslateUi() { RetranslateCaptions(this); }

void TFrameFrasko::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

} // namespace corvan
