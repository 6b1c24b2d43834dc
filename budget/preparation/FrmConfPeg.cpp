/*
 * Runs the yearly plan's confirmation on the server and shows its outcome as a two-level tree. Two
 * queries on the same control table feed the tree, one for the top rows and one for the rows
 * beneath the current top row, both limited to the session. Showing the form opens the queries and
 * proposes a year; "Esegui" has the step checked, calls the stored function, re-reads both queries
 * and rebuilds the tree. setRunning switches the window between its waiting and its normal look,
 * and only a successful run makes the tree visible.
 */
#include "budget/preparation/FrmConfPeg.h"

#include "budget/preparation/CycleFormParts.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

// Reads the bytes as Latin-1, so only plain ASCII belongs here; accented texts go through tr.
QString L(const char* s) { return QString::fromLatin1(s); }

QLabel* IconLabel(const QIcon& icon, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setPixmap(icon.pixmap(16, 16));
    return l;
}

} // namespace

TFrmConfPeg::TFrmConfPeg(QWidget* parent) : TFormYearService(parent)
{
    setObjectName(L("FrmConfPeg"));
    BtnEsegui->setObjectName(L("btnEsegui"));
    BtnEsci->setObjectName(L("BitBtn2"));
    StatusBar->setObjectName(L("fcStatusBar1"));

    TCVOraSession* s = BudgetSession();
    // Offers the years after the one stored in the option ANNOAPPBIL. With 2024 stored, the list
    // starts at 2025 at the earliest. NULLIF turns a blank option into NULL and COALESCE turns
    // that, or a missing row, into 0, so the cast does not meet an empty string.
    CFAnno = new TCVOraQuery(s,
                             L("SELECT * FROM VWFRMESERPEG WHERE ESER > COALESCE((SELECT CAST(NULLIF(TRIM(OPZIONE), '') AS INTEGER) FROM CFOPZIONI "
                               "WHERE DESOPZIONE = 'ANNOAPPBIL'), 0) ORDER BY ESER"),
                             this);
    CFAnno->setObjectName(L("CFAnno"));
    CFAnno->setKeyFields(L("ESER"));
    m_dsAnno = new TDataSource(CFAnno, this);
    // Top rows are those without a LIVELLO; CODSES keeps the results of other sessions out.
    CfControlloConfPeg =
        new TCVOraQuery(s, L("SELECT * FROM CFCONTROLLOCONFPEG WHERE CODSES = :CODSES AND LIVELLO IS NULL ORDER BY IDCONTROLLO"), this);
    CfControlloConfPeg->setObjectName(L("CfControlloConfPeg"));
    m_dsTop = new TDataSource(CfControlloConfPeg, this);
    // A row belongs beneath the one whose IDCONTROLLO stands in its LIVELLO: a row with LIVELLO 7
    // hangs under control 7. openQueries fills only CODSES; IDCONTROLLO comes from the master
    // source set below.
    CfControlloConfPegAux = new TCVOraQuery(
        s, L("SELECT * FROM CFCONTROLLOCONFPEG WHERE CODSES = :CODSES AND LIVELLO = :IDCONTROLLO ORDER BY IDCONTROLLO"), this);
    CfControlloConfPegAux->setObjectName(L("CfControlloConfPegAux"));
    CfControlloConfPegAux->setMasterSource(m_dsTop);
    m_dsSub = new TDataSource(CfControlloConfPegAux, this);
    for (TCVOraQuery* q : {CfControlloConfPeg, CfControlloConfPegAux}) {
        q->setMultiLanguageFields({L("DESBREVE"), L("DESESTESA")});
        q->setKeyFields(L("IDCONTROLLO"));
    }

    AddCycleMenu(this);
    Body()->addLayout(NewCycleToolRow(this));

    m_intro = new QLabel(this);
    m_intro->setObjectName(L("LblDescrizione"));
    m_intro->setWordWrap(true);
    Body()->addWidget(m_intro);
    auto* line = new QHBoxLayout;
    m_year = TrCaption(new QLabel(this), QT_TR_NOOP("  Anno"), tr);
    line->addWidget(m_year);
    EdtAnno = new controls::TCVDBLookupCombo(this);
    EdtAnno->setObjectName(L("EdtAnno"));
    EdtAnno->SetLookupTable(m_dsAnno);
    EdtAnno->SetLookupField(L("ESER"));
    EdtAnno->SetSelected({L("ESER\t6\tAnno")});
    line->addWidget(EdtAnno);
    line->addStretch(1);
    Body()->addLayout(line);

    PTitle = new QWidget(this);
    PTitle->setObjectName(L("PTitle"));
    auto* title = new QHBoxLayout(PTitle);
    title->setContentsMargins(0, 0, 0, 0);
    m_title = TrCaption(new QLabel(PTitle), QT_TR_NOOP("Risultanze sul controllo della conferma del P.E.G."), tr);
    m_title->setStyleSheet(L("font-weight: bold;"));
    title->addWidget(m_title);
    Body()->addWidget(PTitle);

    // Tree and legend share this list, so its order must agree with the numbers OutcomeImage
    // returns. The legend explains entries 0 and 1 only.
    const QList<QIcon> icons = OutcomeIcons(style());
    TreeControllo = new controls::TCVDBTreeView(this);
    TreeControllo->setObjectName(L("TreeControllo"));
    TreeControllo->setHeaderHidden(true);
    TreeControllo->SetDataSource(m_dsTop, {L("DESBREVE")});
    TreeControllo->AddLevel(m_dsSub, {L("DESBREVE")});
    // The image follows ESITO, which is read from the node's values although the tree shows only
    // DESBREVE.
    TreeControllo->SetNodeImages(icons, [](const controls::TCVDBTreeView::Node& n) {
        return OutcomeImage(n.values.value(L("ESITO")).toString());
    });
    TreeControllo->setMinimumHeight(220);
    // Stays hidden until a run succeeds, so results of an earlier run are not taken for new ones.
    TreeControllo->hide();
    Body()->addWidget(TreeControllo, 1);

    LAttesa = TrCaption(new QLabel(this), QT_TR_NOOP("Attendere .. Conferma PEG in esecuzione"), tr);
    LAttesa->setObjectName(L("LAttesa"));
    LAttesa->setAlignment(Qt::AlignCenter);
    LAttesa->hide();
    Body()->addWidget(LAttesa);

    PLegend = new QWidget(this);
    PLegend->setObjectName(L("PLegend"));
    auto* legend = new QGridLayout(PLegend);
    legend->setContentsMargins(0, 0, 0, 0);
    legend->addWidget(IconLabel(icons.at(0), PLegend), 0, 0);
    m_legendOk = TrCaption(new QLabel(PLegend), QT_TR_NOOP("Azioni terminate correttamente"), tr);
    legend->addWidget(m_legendOk, 0, 1);
    legend->addWidget(IconLabel(icons.at(1), PLegend), 1, 0);
    m_legendWarn = TrCaption(new QLabel(PLegend), QT_TR_NOOP("Errore non Bloccante"), tr);
    legend->addWidget(m_legendWarn, 1, 1);
    m_legendAdvice = TrCaption(new QLabel(PLegend), QT_TR_NOOP("si consiglia di controllare il P.E.G. confermato"), tr);
    legend->addWidget(m_legendAdvice, 2, 1);
    legend->setColumnStretch(1, 1);
    Body()->addWidget(PLegend);

    // the wait frame's own bar, below the rights and the user
    fcStatusBarDown = new controls::TCVStatusBar(this);
    fcStatusBarDown->setObjectName(L("fcStatusBarDown"));
    layout()->addWidget(fcStatusBarDown);

    connect(BtnEsegui, &QPushButton::clicked, this, [this] { btnEseguiClick(); });
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

// A form can be destroyed without a close event, so the queries are closed here too. They are its
// children and still exist while this body runs.
TFrmConfPeg::~TFrmConfPeg() { closeQueries(); }

void TFrmConfPeg::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFrmConfPeg form;
    form.Setup(caption, user, rights, false);
    form.exec();
}

QList<QIcon> TFrmConfPeg::OutcomeIcons(const QStyle* style)
{
    return {style->standardIcon(QStyle::SP_DialogApplyButton), style->standardIcon(QStyle::SP_MessageBoxWarning),
            style->standardIcon(QStyle::SP_MessageBoxInformation)};
}

// The match is exact and case-sensitive: "P" gives 0, "N" gives 1, and everything else, an empty
// outcome included, gives 2.
int TFrmConfPeg::OutcomeImage(const QString& esito)
{
    if (esito == L("P"))
        return 0;
    if (esito == L("N"))
        return 1;
    return 2;
}

void TFrmConfPeg::retranslateUi()
{
    TFormYearService::retranslateUi();
    if (m_caption.isEmpty())
        setWindowTitle(tr("Conferma PEG"));
    // This label was not set up through TrCaption, so its text has to be given again here at each
    // change of language.
    m_intro->setText(tr("Saranno elaborati tutti i Capitoli/Articoli del P.E.G. - l'importo proposto dal Responsabile del servizio verrà "
                        "inserito nello stanziamento iniziale del P.E.G. L'operazione può essere ripetuta più volte fino alla conferma del "
                        "P.E.G."));
}

// Brings all three queries up to date for the current session; each is closed first, so a repeated
// call reads afresh.
void TFrmConfPeg::openQueries()
{
    const qint64 session = GetSessionCode().toLongLong();
    for (TCVOraQuery* q : {CfControlloConfPeg, CfControlloConfPegAux}) {
        q->close();
        q->paramByName(L("CODSES")).setAsInteger(session);
    }
    // The top query goes first, because the second one takes its IDCONTROLLO from the top query's
    // current row.
    CfControlloConfPeg->open();
    CfControlloConfPegAux->open();
    CFAnno->close();
    CFAnno->open();
    // A year already chosen is kept. Otherwise the first record is proposed, which is the lowest
    // year because of the ORDER BY: from 2025 and 2026 it takes 2025.
    if (EdtAnno->LookupValue().isEmpty() && !CFAnno->isEmpty()) {
        CFAnno->first();
        EdtAnno->SetLookupValue(CFAnno->fieldByName(L("ESER"))->asString());
    }
}

void TFrmConfPeg::closeQueries()
{
    // Closes the dependent query before its master, the reverse of the opening order.
    for (TCVOraQuery* q : {CfControlloConfPegAux, CfControlloConfPeg, CFAnno})
        if (q)
            q->close();
}

void TFrmConfPeg::showEvent(QShowEvent* event)
{
    TFormYearService::showEvent(event);
    // the last run's rows are read, but the tree waits for a run of this form
    openQueries();
    TreeControllo->hide();
}

void TFrmConfPeg::closeEvent(QCloseEvent* event)
{
    closeQueries();
    TFormYearService::closeEvent(event);
}

// Going back to the normal look does not bring the tree back; the caller decides that from the
// result.
void TFrmConfPeg::setRunning(bool running)
{
    if (running) {
        setCursor(Qt::ForbiddenCursor);
        forms::ShowWaitFrame(fcStatusBarDown, forms::WaitWorking);
        TreeControllo->hide();
    } else {
        forms::HideWaitFrame();
        unsetCursor();
    }
    PTitle->setVisible(!running);
    PLegend->setVisible(!running);
    LAttesa->setVisible(running);
    // Paints the waiting text at once, as the stored call follows before the event loop gets
    // control back.
    repaint();
}

bool TFrmConfPeg::btnEseguiClick()
{
    const QString year = EdtAnno->LookupValue().trimmed();
    if (year.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Selezionare l'anno del P.E.G. da confermare."), IconWarning, BtnOk);
        return false;
    }
    const QString session = GetSessionCode();
    // The same nine places as in the council's approval, filled differently: year 2025 and session
    // 345 give 2, 2025, five empty strings, 345, ?.
    QStringList check{L("2"), year, QString(), QString(), QString(), QString(), QString(), session, L("?")};
    // A refusal returns before setRunning, so the window and a tree from an earlier run stay as
    // they are.
    if (!CycleStepAllowed(check, windowTitle()))
        return false;
    setRunning(true);
    QStringList args{year, session};
    const bool done = CallStoredFunction(BudgetProc(), L("PKContPEG"), L("fnConfPEG"), args);
    if (done) {
        // Master before detail, and both before Rebuild, so that the tree is built from the rows
        // this run left behind.
        table::RefreshKeepingPosition(CfControlloConfPeg);
        table::RefreshKeepingPosition(CfControlloConfPegAux);
        TreeControllo->Rebuild();
        // the plan's state follows the confirmation date the server recorded
        RefreshOptions();
    }
    setRunning(false);
    // Comes after setRunning, which has hidden the tree. After a failed run it stays hidden, even
    // if an earlier run had shown it.
    TreeControllo->setVisible(done);
    // the window was laid out without the tree: it grows to make room instead of letting it cover the legend
    layout()->activate();
    // Takes the larger value of each dimension, so the window never shrinks: 600 x 400 with a hint
    // of 560 x 620 becomes 600 x 620. The layout is activated first so that the hint already
    // counts the tree.
    resize(size().expandedTo(sizeHint()));
    return done;
}

} // namespace corvan::budget
