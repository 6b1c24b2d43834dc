/*
 * Shows one instalment of a loan's amortisation plan in a set of edits and lets it be inserted,
 * changed, deleted or recalculated through stored functions. In ModeRicerca the edits follow the
 * current row of MUPIANIAMMORT; in the two typing modes they hold the user's input and the plan
 * grid is disabled. Inserimento and Modifica take the loan's lock before they change the mode, and
 * the return to ModeRicerca releases it. After a write or a cancel the queries are read again and
 * the edits reloaded. Four of the commands test their own button first, so Abilita also decides
 * what may run.
 */
#include "loans/FrameRataMutuo.h"

#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "loans/DMMutui.h"
#include "loans/FrmEntiMut.h"
#include "movements/MovementFormTools.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::loans {

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
const QString kPackage = S("PkMutui");
} // namespace

TFrameRataMutuo::TFrameRataMutuo(TDMMutui* dm, controls::TCVwwDBGrid* plan, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_plan(plan), m_lock(dm)
{
    setObjectName(S("FrameRataMutuo"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    // QT_TR_NOOP only marks a caption for translation; the text is set by RetranslateCaptions at
    // the end of the constructor and again on each language change.
    const auto button = [&](const char* name, const char* caption) {
        auto* b = TrCaption(new QPushButton(this), caption, tr);
        b->setObjectName(S(name));
        bar->addWidget(b);
        return b;
    };
    BtnIns = button("BtnIns", QT_TR_NOOP("Inserimento"));
    BtnUpd = button("BtnUpd", QT_TR_NOOP("Modifica"));
    BtnDel = button("BtnDel", QT_TR_NOOP("Cancella"));
    BtnAnn = button("BtnAnn", QT_TR_NOOP("Annulla"));
    BtnConf = button("BtnConf", QT_TR_NOOP("Conferma"));
    bar->addStretch(1);
    const auto tool = [&](const char* name, const char* caption) {
        auto* b = TrCaption(new QToolButton(this), caption, tr);
        b->setObjectName(S(name));
        bar->addWidget(b);
        return b;
    };
    BtnHtml = tool("BtnHtmlPiano", QT_TR_NOOP("Htlm"));
    BtnExcel = tool("BtnExcelPiano", QT_TR_NOOP("Excel"));
    v->addLayout(bar);
    auto* box = TrCaption(new QGroupBox(this), QT_TR_NOOP("Rata"), tr);
    box->setObjectName(S("TSRata"));
    auto* g = new QGridLayout(box);
    EdtNRata = new controls::TCVEdit(box);
    EdtNRata->setObjectName(S("EdtNRata"));
    // Up to ten digits or nothing at all. Ten digits can exceed a 32-bit integer, so Conferma
    // converts the number with toLongLong.
    EdtNRata->setValidator(new QRegularExpressionValidator(QRegularExpression(S("[0-9]{0,10}")), EdtNRata));
    EdtDataScad = new controls::TCVDBDateTime(box);
    EdtDataScad->setObjectName(S("EdtDataScad"));
    EdtDataScad->SetMandatory(true);
    EdtQC = new controls::TCVCurrencyEdit(box);
    EdtQC->setObjectName(S("EdtQC"));
    EdtQI = new controls::TCVCurrencyEdit(box);
    EdtQI->setObjectName(S("EdtQI"));
    EdtDebito = new controls::TCVCurrencyEdit(box);
    EdtDebito->setObjectName(S("EdtDebito"));
    BtnDebRes = TrCaption(new QPushButton(box), QT_TR_NOOP("Calcola debito residuo"), tr);
    BtnDebRes->setObjectName(S("BtnDebRes"));
    const auto line = [&](int row, int col, const char* caption, QWidget* w) {
        auto* l = TrCaption(new QLabel(box), caption, tr);
        l->setBuddy(w);
        g->addWidget(l, row, col);
        g->addWidget(w, row, col + 1);
    };
    line(0, 0, QT_TR_NOOP("N° Rata"), EdtNRata);
    line(0, 2, QT_TR_NOOP("Data Scad.Rata"), EdtDataScad);
    line(1, 0, QT_TR_NOOP("Quota Capitale"), EdtQC);
    line(1, 2, QT_TR_NOOP("Quota Interessi"), EdtQI);
    line(2, 0, QT_TR_NOOP("Debito Residuo"), EdtDebito);
    g->addWidget(BtnDebRes, 2, 2, 1, 2);
    v->addWidget(box);

    connect(BtnIns, &QPushButton::clicked, this, [this] { Inserimento(); });
    connect(BtnUpd, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { Cancella(); });
    connect(BtnAnn, &QPushButton::clicked, this, [this] { Annulla(); });
    connect(BtnConf, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnDebRes, &QPushButton::clicked, this, [this] { DebitoResiduo(); });
    // the plan's export, under the names the office knows it by
    const auto exportPlan = [this](movements::form::ExportFormat format) {
        // The grid carries another object name only while the export runs; its own name is kept
        // here and put back straight after.
        const QString name = m_plan->objectName();
        m_plan->setObjectName(S("PianoAmmort"));
        movements::form::ExportMovementGrid(m_plan, format, window()->windowTitle(), {});
        m_plan->setObjectName(name);
    };
    connect(BtnHtml, &QToolButton::clicked, this, [exportPlan] { exportPlan(movements::form::ExportFormat::Html); });
    connect(BtnExcel, &QToolButton::clicked, this, [exportPlan] { exportPlan(movements::form::ExportFormat::Excel); });
    // Scrolling or reopening the plan reloads the edits only in ModeRicerca. Without that test a
    // refresh during typing would overwrite the input.
    for (auto signal : {&TDataSet::afterScroll, &TDataSet::afterOpen})
        connect(m_dm->MUPIANIAMMORT, signal, this, [this] {
            if (m_mode == ModeRicerca)
                CaricaRata();
        });
    RetranslateCaptions(this);
    // Comes last because Abilita touches the buttons and edits built above. Until SetRegister is
    // called m_canModify is false and m_imported is empty, so no command can start.
    ImpostaModo(ModeRicerca);
}

// Covers a frame destroyed without Close; after Close this is simply a second Release.
TFrameRataMutuo::~TFrameRataMutuo() { m_lock.Release(); }

void TFrameRataMutuo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateCaptions(this);
    QWidget::changeEvent(event);
}

// The two functions are kept and called when needed, so they must stay callable as long as the
// frame lives. Abilita runs at once because the right to change has just become known.
void TFrameRataMutuo::SetRegister(std::function<bool()> registerLocked, std::function<bool()> imported, bool canModify)
{
    m_lock.SetRegister(std::move(registerLocked));
    m_imported = std::move(imported);
    m_canModify = canModify;
    Abilita();
}

// A pending edit is cancelled first, which also reads the queries again, so the owner must call
// this while they can still be refreshed.
void TFrameRataMutuo::Close()
{
    if (m_mode != ModeRicerca)
        Annulla();
    m_lock.Release();
}

QString TFrameRataMutuo::position() const
{
    return table::Field(m_dm->MUANAGRMUTUI, "POSIZIONE");
}

void TFrameRataMutuo::CaricaRata()
{
    TCVOraQuery* plan = m_dm->MUPIANIAMMORT;
    // Clearing first leaves blank edits when the plan is closed or has no rows.
    Pulisci();
    if (!plan->active() || plan->isEmpty()) {
        Abilita();
        return;
    }
    EdtNRata->SetText(table::Field(plan, "NUMRATA"));
    EdtDataScad->SetText(table::Field(plan, "DTASCADRATA"));
    EdtQC->SetAmount(plan->findField(S("IMPQUOTACAPIT"))->asAmount());
    EdtQI->SetAmount(plan->findField(S("IMPQUOTAINTER"))->asAmount());
    EdtDebito->SetAmount(plan->findField(S("IMPDEBITORES"))->asAmount());
    Abilita();
}

void TFrameRataMutuo::Pulisci()
{
    EdtNRata->SetText(QString());
    EdtDataScad->SetText(QString());
    for (controls::TCVCurrencyEdit* e : {EdtQC, EdtQI, EdtDebito})
        e->SetAmount(Amount());
}

// Derives the state of the controls from the mode, the import flag, the right to change and the
// presence of rows. It must run after a change to any of these.
void TFrameRataMutuo::Abilita()
{
    const bool editing = m_mode != ModeRicerca;
    const bool imported = m_imported && m_imported();
    const bool loan = !position().isEmpty();
    const bool rows = m_dm->MUPIANIAMMORT->active() && !m_dm->MUPIANIAMMORT->isEmpty();
    // The number can be typed only for a new instalment of a loan that was not imported. In
    // ModeModifica it identifies the row to update, so it stays fixed.
    EdtNRata->setEnabled(m_mode == ModeInserimento && !imported);
    for (QWidget* w : std::initializer_list<QWidget*>{EdtDataScad, EdtQC, EdtQI, EdtDebito, BtnDebRes})
        w->setEnabled(editing);
    BtnIns->setEnabled(!editing && m_canModify && loan);
    BtnUpd->setEnabled(!editing && m_canModify && rows);
    // the lender's instalments are the lender's: none is deleted
    BtnDel->setEnabled(m_mode == ModeModifica && !imported);
    BtnAnn->setEnabled(editing);
    BtnConf->setEnabled(editing);
    // With the grid disabled the user cannot move to another row while the edits belong to this
    // one.
    m_plan->setEnabled(!editing);
    emit enablingChanged();
}

// Single place where the mode changes. Returning to ModeRicerca drops the lock; listeners get
// enablingChanged from Abilita first, then modeChanged.
void TFrameRataMutuo::ImpostaModo(const QString& mode)
{
    m_mode = mode;
    if (m_mode == ModeRicerca)
        m_lock.Release();
    Abilita();
    emit modeChanged(m_mode);
}

// The warning has only an OK button and does not stop the command; the result tells solely whether
// the lock was obtained.
bool TFrameRataMutuo::warnImported()
{
    if (m_imported && m_imported())
        ShowMsgDlg(window()->windowTitle(), tr("Attenzione!Il mutuo è stato importato. Ogni modifica non rispecchierà i dati ufficiali."), IconWarning,
                   BtnOk);
    return m_lock.Take();
}

bool TFrameRataMutuo::Inserimento()
{
    if (!BtnIns->isEnabled() || !warnImported())
        return false;
    // The mode changes before the edits are cleared, so a scroll of the plan no longer fills them.
    ImpostaModo(ModeInserimento);
    Pulisci();
    // the next number of the loan's instalments; none for a loan without any
    TCVOraQuery next(m_dm->MUPIANIAMMORT->session(), S("SELECT MAX(NUMRATA) + 1 AS MAX FROM MUPIANIAMMORT WHERE POSIZIONE = :POSIZIONE"));
    // With instalments 1 to 12 the query gives 13. Without rows MAX is null and the edit stays
    // blank, and Conferma refuses a blank number.
    next.paramByName(S("POSIZIONE")).setValue(position().trimmed());
    next.open();
    EdtNRata->SetText(table::Field(&next, "MAX"));
    next.close();
    return true;
}

bool TFrameRataMutuo::Modifica()
{
    if (!BtnUpd->isEnabled() || !warnImported())
        return false;
    ImpostaModo(ModeModifica);
    // An explicit load is needed, since the scroll signal is ignored once the mode is
    // ModeModifica.
    CaricaRata();
    return true;
}

// Returns false without a message when the number or the due date is missing.
bool TFrameRataMutuo::Conferma()
{
    if (!BtnConf->isEnabled() || EdtNRata->GetText().trimmed().isEmpty() || EdtDataScad->IsEmpty())
        return false;
    // Mode and number are copied now because ImpostaModo and the reload below replace both.
    const bool insert = m_mode == ModeInserimento;
    const QString number = EdtNRata->GetText().trimmed();
    // The values are passed by position, and insert and update share the same order: loan, number,
    // date, residual debt, capital, interest, session.
    QStringList args{position(), number, EdtDataScad->GetText(), EdtDebito->GetAmount().toWireText(), EdtQC->GetAmount().toWireText(),
                     EdtQI->GetAmount().toWireText(), GetSessionCode()};
    if (!CallStoredFunction(LoansProc(), kPackage, insert ? S("fnMUPianiAmmortIns") : S("fnMUPianiAmmortUpd"), args))
        return false; // what was typed and the mode stay
    ImpostaModo(ModeRicerca);
    refresh();
    // Puts the plan on the instalment just saved, which after an insert need not be the row that
    // was current before.
    m_dm->MUPIANIAMMORT->locate(S("NUMRATA"), number.toLongLong());
    CaricaRata();
    return true;
}

bool TFrameRataMutuo::Cancella()
{
    if (!BtnDel->isEnabled())
        return false;
    if (ShowMsgDlg(window()->windowTitle(), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    QStringList args{position(), EdtNRata->GetText().trimmed(), GetSessionCode()};
    if (!CallStoredFunction(LoansProc(), kPackage, S("fnMUPianiAmmortDel"), args))
        return false;
    Pulisci();
    ImpostaModo(ModeRicerca);
    refresh();
    CaricaRata();
    return true;
}

// Leaves the typing mode first, which releases the lock, then reads the stored values back over
// whatever was typed.
void TFrameRataMutuo::Annulla()
{
    ImpostaModo(ModeRicerca);
    refresh();
    CaricaRata();
}

bool TFrameRataMutuo::DebitoResiduo()
{
    // The two question marks are places for output: after a successful call the fourth argument
    // holds the residual debt. Nothing is saved here, the figure only fills the edit until
    // Conferma.
    QStringList args{position(), EdtDataScad->GetText(), EdtQC->GetAmount().toWireText(), S("?"), S("?")};
    const bool done = CallStoredFunction(LoansProc(), kPackage, S("fnMUPianiAmmortDebitoRes"), args);
    if (done)
        EdtDebito->SetText(args.at(3));
    else
        EdtDebito->SetAmount(Amount());
    return done;
}

void TFrameRataMutuo::refresh()
{
    table::RefreshKeepingPosition(m_dm->MUPIANIAMMORT);
    table::RefreshKeepingPosition(m_dm->MUMANDMUTUI);
}

} // namespace corvan::loans
