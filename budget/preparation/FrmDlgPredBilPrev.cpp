/*
 * Lets the user pick a year in a modal dialog and, after a yes to a question, has one stored
 * function replace that year's programmes. The constructor builds the year query and the widgets,
 * showEvent opens the query, and closeEvent and done close it. The confirm button runs
 * GeneraProgrammi, which reads the year from the combo and keeps the wait frame up during the
 * server call. The dialog stays open afterwards, so the user leaves it with Esci or by closing the
 * window.
 */
#include "budget/preparation/FrmDlgPredBilPrev.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

TFormDlgPredBilPrev::TFormDlgPredBilPrev(QWidget* parent) : QDialog(parent)
{
    // With ANNOAPPBIL at 2024 the query below lists 2025, 2026 and 2027, and goes on to 2029 under
    // the special option. If INDSTATSPECIALE has no row, the inner SELECT gives null, the
    // comparison is not true and ELSE keeps three years.
    setObjectName(L("FormDlgPredBilPrev"));
    // ANNOAPPBIL + 1 .. + 3, + 5 with INDSTATSPECIALE "1"; a blank option offers nothing
    CFAnni = new TCVOraQuery(BudgetSession(),
                             L("SELECT a.ANNO FROM (SELECT CAST(NULLIF(TRIM(o.OPZIONE), '') AS INTEGER) + n.N AS ANNO, n.N FROM CFOPZIONI o "
                               "CROSS JOIN (SELECT 1 AS N UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) n "
                               "WHERE o.DESOPZIONE = 'ANNOAPPBIL') a "
                               "WHERE a.ANNO IS NOT NULL AND a.N <= CASE WHEN (SELECT TRIM(OPZIONE) FROM CFOPZIONI "
                               "WHERE DESOPZIONE = 'INDSTATSPECIALE') = '1' THEN 5 ELSE 3 END ORDER BY a.ANNO"),
                             this);
    CFAnni->setObjectName(L("CFAnni"));
    CFAnni->setKeyFields(L("ANNO"));
    m_dsAnni = new TDataSource(CFAnni, this);

    auto* root = new QVBoxLayout(this);
    m_warning = new QLabel(this);
    m_warning->setObjectName(L("LblAttenzione"));
    m_warning->setStyleSheet(L("color: red; font-weight: bold;"));
    m_warning->setWordWrap(true);
    root->addWidget(m_warning);
    auto* group = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Bilancio Pluriennale "), tr);
    group->setObjectName(L("GBBilPlur"));
    auto* line = new QHBoxLayout(group);
    line->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Anno"), tr));
    EdtAnno = new controls::TCVDBLookupCombo(group);
    EdtAnno->setObjectName(L("EdtAnno"));
    EdtAnno->SetLookupTable(m_dsAnni);
    EdtAnno->SetLookupField(L("ANNO"));
    EdtAnno->SetSelected({L("ANNO\t6\tAnno")});
    line->addWidget(EdtAnno);
    line->addStretch(1);
    root->addWidget(group);
    // The row fills BtnConferma and BtnEsci through the addresses passed, so the object name and
    // the connections below must follow it.
    root->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("Conferma"), QT_TR_NOOP("Esci"), tr, &BtnConferma, &BtnEsci));
    BtnEsci->setObjectName(L("BtnEsci"));
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    StatusBar->AddPanel(L("Hint"));
    root->addWidget(StatusBar);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { GeneraProgrammi(); });
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);
    // The warning label has no text until this call, which therefore needs m_warning to exist.
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormDlgPredBilPrev::~TFormDlgPredBilPrev() = default;

void TFormDlgPredBilPrev::ShowForm(QWidget* parent)
{
    TFormDlgPredBilPrev dialog(parent);
    dialog.exec();
}

void TFormDlgPredBilPrev::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("Programmi Endofunzionali"));
    m_warning->setText(tr("ATTENZIONE!") + L("\n") +
                       tr("Tutti i programmi e i progetti inseriti manualmente verranno sostituiti con i 12 programmi endofunzionali."));
}

void TFormDlgPredBilPrev::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TFormDlgPredBilPrev::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can receive more than one show event, and the test keeps an open list as it is. The
    // error is caught here because Qt does not support exceptions leaving an event handler; the
    // dialog then stays up without years.
    if (!CFAnni->active()) {
        try {
            CFAnni->open();
        } catch (const EDatabaseError& e) {
            ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
        }
    }
}

void TFormDlgPredBilPrev::closeEvent(QCloseEvent* event)
{
    CFAnni->close();
    QDialog::closeEvent(event);
}

// Accept, reject and the Escape key end here, so the query is closed on those ways out too.
void TFormDlgPredBilPrev::done(int result)
{
    CFAnni->close();
    QDialog::done(result);
}

bool TFormDlgPredBilPrev::GeneraProgrammi()
{
    if (ShowMsgDlg(AppMessageCaption, tr("Sicuri di voler continuare?"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    // Handles the pending repaints, such as the area the question covered, before the server call
    // holds up the event loop.
    QApplication::processEvents();
    forms::ShowWaitFrame(StatusBar, forms::WaitWorking);
    // no year chosen goes as an empty year: the server decides
    QStringList args{EdtAnno->LookupValue()};
    const bool done = CallStoredFunction(BudgetProc(), L("PKCONTPEG"), L("fnCFPEGPerProgrPred"), args);
    // Reached for both outcomes, so a failed call does not leave the frame standing.
    forms::HideWaitFrame();
    return done;
}

} // namespace corvan::budget
