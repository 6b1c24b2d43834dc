// The new-variation wizard: its opening and closing, the header page and the moves between pages.

#include "budget_variations/FrmNewVar.h"

#include "budget/structure/DMTabBase.h"
#include "budget/structure/FramCapArt.h"
#include "budget_variations/DMVariazioni.h"
#include "budget_variations/FrmControlloQuad.h"
#include "budget_variations/FrmVariazioni.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"
#include "movements/MovementFormTools.h"

#include <QDate>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace corvan::budget {

using table::Field;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

TFormNewVar::Driver g_driver;

} // namespace

// The variations form is captured here, once; the kind, the year and the data module are later
// taken from this form and not from whichever is current by then.
TFormNewVar::TFormNewVar(QWidget* parent) : QDialog(parent), m_form(TFormVariazioni::Current())
{
    setObjectName(L("FormNewVar"));
    // no border icons: the wizard ends only through its buttons
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_surplus = QStringList(5, L("0"));
    // The controls must exist before they are connected, and ImpostaTipo comes last because it
    // shows and hides the two header group boxes that buildUi makes.
    buildUi();
    connectControls();
    forms::ApplySessionLanguage(this);
    retranslateUi();
    if (TFormVariazioni* f = form())
        ImpostaTipo(f->Kind());
}

// Covers a wizard destroyed without passing through done; after done, closeRun returns at once
// because m_closed is set.
TFormNewVar::~TFormNewVar() { closeRun(); }

TFormNewVar::Driver TFormNewVar::SetDriver(Driver driver)
{
    Driver previous = std::move(g_driver);
    g_driver = std::move(driver);
    return previous;
}

int TFormNewVar::ShowForm(QString& number)
{
    TFormNewVar dialog;
    if (g_driver) {
        // show() raises the show event, so FormShow prepares the first page for the driver just as
        // exec() does for the user.
        dialog.show();
        const int result = g_driver(dialog);
        // The driver may have ended the wizard itself through a button; done is called only if
        // that has not happened.
        if (!dialog.m_closed)
            dialog.done(result == 1 ? 1 : 2);
    } else {
        dialog.exec();
    }
    // Read from the header label after the wizard has closed, which works because the dialog
    // object lives until the end of this function.
    number = (dialog.Budget() ? dialog.LblNumeroBil : dialog.LblNumero)->text();
    return dialog.result() == 1 ? 1 : 2;
}

// --- the variations form ---------------------------------------------------------------------------

TFormVariazioni* TFormNewVar::form() const { return m_form.data(); }

// The data module of the captured form comes first; the shared instance is the fallback when the
// form is gone or has none. It can still be null, so callers test it.
TDMVariazioni* TFormNewVar::dm() const
{
    if (TFormVariazioni* f = form())
        if (f->DM())
            return f->DM();
    return TDMVariazioni::instance();
}

TCVStoredProc* TFormNewVar::proc() const { return BudgetProc(); }

// Stored function names are put together from this package, a prefix, entity() and a suffix: for
// the budget, "fn" + "CFVarBil" + "Max" in pkGestVarBil.
QString TFormNewVar::package() const { return Budget() ? L("pkGestVarBil") : L("pkGestVarPeg"); }

QString TFormNewVar::entity() const { return Budget() ? L("CFVarBil") : L("CFVarPEG"); }

QWidget* TFormNewVar::rowsPage() const { return Budget() ? TS3 : TS2; }

QString TFormNewVar::year() const { return m_year; }

QString TFormNewVar::headerYear() const { return (Budget() ? LblEserBil : LblEser)->text().trimmed(); }

QString TFormNewVar::headerNumber() const { return (Budget() ? LblNumeroBil : LblNumero)->text().trimmed(); }

TCVOraQuery* TFormNewVar::ChapterRows() const
{
    TDMVariazioni* d = dm();
    return d ? (Budget() ? d->CFVarBilCap : d->CFVarPEGCap) : nullptr;
}

bool TFormNewVar::hasChapterRows() const { return movements::form::HasRows(ChapterRows()); }

// --- opening and closing ---------------------------------------------------------------------------

void TFormNewVar::ImpostaTipo(int kind)
{
    // Any value other than 12 is treated as the plan, so m_kind holds one of the two kinds and
    // exactly one header box is shown.
    m_kind = kind == KindBil ? KindBil : KindPEG;
    GBVarPEG->setVisible(m_kind == KindPEG);
    GBVarBil->setVisible(m_kind == KindBil);
    retranslateUi();
}

void TFormNewVar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Showing the dialog again after it was hidden must not send the wizard back to its first
    // page, so FormShow runs for the first show event only.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFormNewVar::FormShow()
{
    WizardPages->setCurrentWidget(TS1);
    ImpostaStato(table::ModeRicerca);
    m_back = false;
    m_surplusConfirmed = false;
    WizardPagesChange();
    forms::HideWaitFrame();
}

void TFormNewVar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

bool TFormNewVar::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a date field is only observed: the event still goes on to the base class. The plan's
    // date gets the extra late-date check, the budget's date just refreshes the buttons.
    if (event->type() == QEvent::FocusOut) {
        if (watched == EdtDtaProp)
            EdtDtaPropExit();
        else if (watched == EdtDtaPropBil)
            EdtDtaPropChange();
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog sends Esc here. It acts as the cancel button, deletion of the built rows included, and
// does nothing while that button is disabled during the editing of a row.
void TFormNewVar::reject()
{
    if (BtnAnnulla->isEnabled())
        BtnAnnullaClick();
}

void TFormNewVar::done(int result)
{
    // The cleanup runs before the dialog closes, while the chapter rows are still open:
    // lockVariation reads the year and number of the variation from them.
    closeRun();
    QDialog::done(result);
}

void TFormNewVar::closeRun()
{
    if (m_closed)
        return;
    // Set before the work starts, so that the second call, from the destructor after done, does
    // not release the locks or restore the filter again.
    m_closed = true;
    // the rows the wizard locked are given back with it
    if (hasChapterRows())
        lockVariation(false);
    RowsPEG.Frame->ChiudiDataset();
    RowsBil.Frame->ChiudiDataset();
    // CFUeb belongs to the data module and outlives the wizard. If RGAppChange narrowed it, the
    // saved filter goes back first, then the saved parameter values that the query still has, and
    // it is reopened only if it was open.
    if (TDMVariazioni* d = dm(); d && m_uebSaved) {
        TCVOraQuery* u = d->CFUeb;
        const bool open = u->active();
        u->close();
        u->setFilterSql(m_uebFilter);
        for (auto it = m_uebParams.constBegin(); it != m_uebParams.constEnd(); ++it)
            if (TParam* p = u->findParam(it.key()))
                p->setValue(it.value());
        if (open)
            movements::form::OpenSafe(u, windowTitle());
    }
}

void TFormNewVar::connectControls()
{
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNextClick(); });
    connect(BtnPrior, &QPushButton::clicked, this, [this] { BtnPriorClick(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { BtnAnnullaClick(); });
    connect(BtnFine, &QPushButton::clicked, this, [this] { BtnFineClick(); });
    connect(BtnInfo, &QPushButton::clicked, this, [this] { BtnInfoClick(); });
    connect(EdtDtaProp, &QDateEdit::dateChanged, this, [this] { EdtDtaPropChange(); });
    connect(EdtDtaPropBil, &QDateEdit::dateChanged, this, [this] { EdtDtaPropChange(); });
    EdtDtaProp->installEventFilter(this);
    EdtDtaPropBil->installEventFilter(this);
    connect(RGApp, &controls::TCVRadioGroup::OnChange, this, [this] { RGAppChange(); });
    table::MirrorCodeAndCombo(this, EdtUEB, LkpUeb, m_syncing, [this] { AbilitaPulsanti(); });
    connect(LblAttoPEG, &QPushButton::clicked, this, [this] { LblAttoPEGClick(); });
    connect(LblDelibBil, &QPushButton::clicked, this, [this] { LblDelibBilClick(); });
    connect(LblDeterBil, &QPushButton::clicked, this, [this] { LblDeterBilClick(); });
    connect(EdtIdAttoPEG, &QLineEdit::textChanged, this, [this] { EdtIdAttoPEGChange(); });
    connect(EdtIdDelibBil, &QLineEdit::textChanged, this, [this] { EdtIdDelibBilChange(); });
    connect(EdtIdDeter, &QLineEdit::textChanged, this, [this] { EdtIdDeterChange(); });
    connect(BtnDelAttoPEG, &QPushButton::clicked, this, [this] { BtnDelAttoPEGClick(); });
    connect(BtnDelAttoBil, &QPushButton::clicked, this, [this] { BtnDelAttoBilClick(); });
    connect(BtndelDeter, &QPushButton::clicked, this, [this] { BtndelDeterClick(); });
    connectRows(RowsPEG);
    connectRows(RowsBil);
}

// --- pages -----------------------------------------------------------------------------------------

void TFormNewVar::WizardPagesChange()
{
    QWidget* page = WizardPages->currentWidget();
    // First arrival on the header page: year, proposed number and, for the plan, the list of units
    // are loaded. The year must be set first, since ProponiNumero and RGAppChange both use it.
    if (page == TS1 && !m_back) {
        m_year = form() ? form()->Year().trimmed() : QString();
        (Budget() ? LblEserBil : LblEser)->setText(m_year);
        ProponiNumero();
        if (!Budget())
            RGAppChange();
        initFrame(false);
    } else if (page == TS1) {
        // the variation went with the move back; the number stays for the next one
        RiapriDettagli();
        // DatiValidi requires a unit, so with this one cleared the next button stays disabled
        // until the user picks a unit again.
        if (!Budget())
            LkpUeb->SetLookupValue(QString());
    } else if (page == rowsPage()) {
        // Entering the rows page starts clean: the frame and the row filter are set up for the
        // header just entered, the header is copied over, the three sub-pages are emptied, and
        // only then are the current row and the totals shown.
        initFrame(true);
        filterRows();
        RiportaTestata();
        for (int sub = SubCapitoli; sub <= SubProgrammi; ++sub)
            clearSubPage(sub);
        Rows().PC->setCurrentIndex(SubCapitoli);
        ImpostaStato(table::ModeRicerca);
        MostraRiga();
        AggiornaTotali();
    }
    AbilitaPulsanti();
}

void TFormNewVar::VaiAPagina(QWidget* page)
{
    // The page being left is remembered before the switch, so that BtnPriorClick can return to it.
    m_history.append(WizardPages->currentWidget());
    WizardPages->setCurrentWidget(page);
    WizardPagesChange();
}

void TFormNewVar::BtnNextClick()
{
    m_back = false;
    if (WizardPages->currentWidget() != TS1 || !BtnNext->isEnabled())
        return;
    VaiAPagina(rowsPage());
}

void TFormNewVar::BtnPriorClick()
{
    if (m_history.isEmpty() || !BtnPrior->isEnabled())
        return;
    // Without chapter rows there is nothing to delete, so going back needs no question. A refusal
    // or a failed deletion returns before m_back and the history change.
    if (WizardPages->currentWidget() == rowsPage() && hasChapterRows()) {
        // what was built goes only when the user agrees and the deletion succeeds
        if (ShowMsgDlg(windowTitle(), tr("Attenzione! Tornando indietro la variazione inserita verrà cancellata. Continuare?"),
                       IconWarning, BtnSi | BtnNo) != ResultYes)
            return;
        if (!CancellaVariazione())
            return;
    }
    // Must be set before WizardPagesChange, which otherwise would treat the header page as a first
    // arrival and propose a new number.
    m_back = true;
    WizardPages->setCurrentWidget(m_history.takeLast());
    BtnPrior->setEnabled(!m_history.isEmpty());
    WizardPagesChange();
}

void TFormNewVar::BtnFineClick()
{
    if (WizardPages->currentWidget() != rowsPage()) {
        done(1);
        return;
    }
    if (!hasChapterRows())
        return;
    bool leave = true;
    // An unbalanced variation does not block the end: the user is warned and may leave with OK or
    // stay to complete it.
    if (!ControllaQuadratura(L("S")))
        leave = ShowMsgDlg(windowTitle(), tr("Attenzione! Variazione da terminare. Uscire?"), IconWarning, BtnOk | corvan::BtnAnnulla) == ResultOk;
    // The variations form is refreshed even when the user chooses to stay.
    if (TFormVariazioni* f = form())
        f->BtnRefreshClick();
    if (leave)
        done(1);
}

void TFormNewVar::BtnAnnullaClick()
{
    if (!BtnAnnulla->isEnabled())
        return;
    // a variation that cannot be deleted stays, and so does the wizard, so that the user knows
    if (WizardPages->currentWidget() == rowsPage() && hasChapterRows() && !CancellaVariazione())
        return;
    done(2);
}

// Single place where the navigation buttons are switched; to be called after a change of page, row
// state or header field. While a row is being inserted or edited the state is not RICERCA, so
// cancel, back, finish and the balance check are all off and the row must be confirmed or
// abandoned first.
void TFormNewVar::AbilitaPulsanti()
{
    const bool ricerca = m_state == table::ModeRicerca;
    QWidget* page = WizardPages->currentWidget();
    const bool onRows = page == rowsPage();
    RowsPEG.BtnControlloQuad->setEnabled(!Budget() && ricerca);
    RowsBil.BtnControlloQuad->setEnabled(Budget() && ricerca);
    BtnAnnulla->setEnabled(ricerca);
    BtnPrior->setEnabled(onRows && ricerca && !m_history.isEmpty());
    BtnNext->setEnabled(page == TS1 && DatiValidi());
    BtnFine->setEnabled(onRows && ricerca && hasChapterRows());
}

bool TFormNewVar::DatiValidi()
{
    // The message is prepared before each group of checks, so it has a meaning only after a false
    // result; after true it still holds text.
    m_message = tr("Campi obbligatori non inseriti o errati");
    QWidget* page = WizardPages->currentWidget();
    if (page == rowsPage())
        return checkSubPage(SubPageIndex());
    if (page != TS1)
        return true;
    if (Budget())
        return !LblEserBil->text().trimmed().isEmpty() && !EdtDtaPropBil->IsEmpty();
    if (LblEser->text().trimmed().isEmpty() || EdtDtaProp->IsEmpty() || EdtUEB->GetText().trimmed().isEmpty() ||
        LkpUeb->LookupValue().trimmed().isEmpty() || LkpUeb->currentText().trimmed().isEmpty())
        return false;
    m_message = tr("La data della variazione deve essere precedente al 31/12/%1").arg(year());
    // For year 2024 a date of 01/01/2025 is refused. A year that is not a number becomes 0, which
    // gives an invalid QDate, and the header is then refused as well.
    const QDate last(year().toInt(), 12, 31);
    return last.isValid() && EdtDtaProp->Date() <= last;
}

// --- the header ------------------------------------------------------------------------------------

bool TFormNewVar::ProponiNumero()
{
    QLabel* number = Budget() ? LblNumeroBil : LblNumero;
    // Cleared first, so a failed call leaves the label empty instead of showing an old number.
    number->clear();
    QStringList args{year(), L("?")};
    if (!CallStoredFunction(proc(), package(), L("fn") + entity() + L("Max"), args))
        return false;
    number->setText(args.value(1).trimmed());
    return true;
}

void TFormNewVar::RiportaTestata()
{
    RowsPage& r = Rows();
    r.LblEsercizio->setText(headerYear());
    r.LblNumero->setText(headerNumber());
    r.LblData->setText((Budget() ? EdtDtaPropBil : EdtDtaProp)->GetText());
    if (!Budget()) {
        // An index of -1 means no side is chosen and gives an empty label. What is shown is the
        // item's text, while the queries use GetValue().
        const int side = RGApp->ItemIndex();
        r.LblApp->setText(side >= 0 ? RGApp->Items().value(side) : QString());
        r.LblUeb->setText(EdtUEB->GetText().trimmed());
    }
}

void TFormNewVar::EdtDtaPropChange() { AbilitaPulsanti(); }

void TFormNewVar::EdtDtaPropExit()
{
    AbilitaPulsanti();
    // Only a warning: a plan date after 15/12 is still accepted by DatiValidi. It is raised on
    // leaving the field, not from the change handler, so that no message box interrupts typing.
    const QDate limit(year().toInt(), 12, 15);
    if (limit.isValid() && !EdtDtaProp->IsEmpty() && EdtDtaProp->Date() > limit)
        ShowMsgDlg(windowTitle(), tr("Attenzione data variazione successiva al 15/12/%1. Verificare!").arg(year()), IconWarning, BtnOk);
}

void TFormNewVar::RGAppChange()
{
    const QString side = RGApp->GetValue();
    if (TDMVariazioni* d = dm()) {
        TCVOraQuery* u = d->CFUeb;
        // The original condition is saved on the first call only; a later call would save the
        // wizard's own filter, and closeRun would then restore the wrong one.
        if (!m_uebSaved) {
            m_uebSaved = true;
            m_uebFilter = u->filterSql();
            for (const QString& name : u->paramNames())
                m_uebParams.insert(name, u->findParam(name)->value());
        }
        // the units of the year and side; both bound
        u->close();
        // The two parameters are named in this filter text, so it is set before their values are
        // bound, and the query is reopened last.
        u->setFilterSql(L("CFCAPITOLIPEG.ESER = :FUEBESER AND CFCAPITOLIPEG.APP = :FUEBAPP"));
        u->paramByName(L("FUEBESER")).setValue(year().toLongLong());
        u->paramByName(L("FUEBAPP")).setValue(side);
        movements::form::OpenSafe(u, windowTitle());
    }
    TFramCapArt* frame = RowsPEG.Frame;
    {
        // The frame's radio group takes the new side silently; its handler is then called once by
        // hand, and only if the frame is enabled.
        const QSignalBlocker block(frame->RGApp);
        frame->RGApp->SetValue(side);
    }
    if (frame->isEnabled())
        frame->RGAppChange();
    // The unit chosen before belongs to the previous side, so it is dropped, and the header is
    // incomplete until another is picked.
    EdtUEB->SetText(QString());
}

void TFormNewVar::showAct(controls::TCVEdit* id, controls::TCVMemo* memo)
{
    // Emptied before the search, so an empty or unknown identifier leaves no description of an
    // earlier act. This runs at each change of the identifier's text, typing included.
    memo->SetMLText(QString());
    const QString act = id->GetText().trimmed();
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    if (act.isEmpty() || !g)
        return;
    try {
        table::OpenIfClosed(g->CfAtti);
        if (g->CfAtti->locate(L("IDATTO"), act, LocateCaseInsensitive))
            memo->SetMLText(Field(g->CfAtti, "DESESTESA"));
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
    }
}

void TFormNewVar::chooseAct(controls::TCVEdit* id, controls::TCVMemo* memo)
{
    TFormVariazioni* f = form();
    // The form is switched with 1 for the duration of the ChooseAct call and put back to 0 when it
    // returns. The callback fills the memo from the identifier field.
    if (f)
        f->ImpostaResponsabili(1);
    movements::ChooseAct(id, [this, id, memo] { showAct(id, memo); });
    if (f)
        f->ImpostaResponsabili(0);
}

void TFormNewVar::LblAttoPEGClick() { chooseAct(EdtIdAttoPEG, EdtDesAttoPEG); }
void TFormNewVar::LblDelibBilClick() { chooseAct(EdtIdDelibBil, MDelibBil); }
void TFormNewVar::LblDeterBilClick() { chooseAct(EdtIdDeter, MDeter); }
void TFormNewVar::EdtIdAttoPEGChange() { showAct(EdtIdAttoPEG, EdtDesAttoPEG); }
void TFormNewVar::EdtIdDelibBilChange() { showAct(EdtIdDelibBil, MDelibBil); }
void TFormNewVar::EdtIdDeterChange() { showAct(EdtIdDeter, MDeter); }
// Clearing the identifier is enough: its change handler calls showAct, which empties the
// description too.
void TFormNewVar::BtnDelAttoPEGClick() { EdtIdAttoPEG->SetText(QString()); }
void TFormNewVar::BtnDelAttoBilClick() { EdtIdDelibBil->SetText(QString()); }
void TFormNewVar::BtndelDeterClick() { EdtIdDeter->SetText(QString()); }

// --- the variation as a whole ----------------------------------------------------------------------

bool TFormNewVar::ControllaQuadratura(const QString& flag)
{
    TCVOraQuery* rows = ChapterRows();
    // Year and number come from the chapter row and not from the header, because the server may
    // have numbered the variation otherwise than proposed. The last slot receives an output that
    // is not used here; only the success of the call counts.
    QStringList args{Field(rows, "ESER"), Field(rows, Budget() ? "NUMVARBIL" : "NUMVARPEG"), flag, GetSessionCode(), L("?")};
    return CallStoredFunction(proc(), package(), L("Fn") + entity() + L("Quadr"), args);
}

void TFormNewVar::BtnControlloQuadClick()
{
    if (ControllaQuadratura(L("N")))
        ShowMsgDlg(windowTitle(), tr(" La quadratura dei dettagli inseriti risulta essere positiva "), IconWarning, BtnOk);
    else
        TFormControlloQuad::ShowForm(m_kind);
}

// The whole variation for this session (`take`), or given back.
bool TFormNewVar::lockVariation(bool take)
{
    TCVOraQuery* rows = ChapterRows();
    QStringList args{Field(rows, "ESER"), Field(rows, Budget() ? "NUMVARBIL" : "NUMVARPEG"), GetSessionCode()};
    // Taking the lock for the plan calls fnCFVarPEGCicloRlkDph, giving it back calls
    // fnCFVarPEGCicloRls. The chapter rows must be open and not empty, since they identify the
    // variation.
    return CallStoredFunction(proc(), package(), L("fn") + entity() + (take ? L("CicloRlkDph") : L("CicloRls")), args);
}

bool TFormNewVar::CancellaVariazione()
{
    // the deletion works under the lock of every row of the variation
    if (!lockVariation(true))
        return false;
    TCVOraQuery* rows = ChapterRows();
    QStringList args{Field(rows, "ESER"), Field(rows, Budget() ? "NUMVARBIL" : "NUMVARPEG"), GetSessionCode()};
    // refused, the rows stay the wizard's, locked as they were, until it closes
    if (!CallStoredFunction(proc(), package(), L("Fn") + entity() + L("CicloDelCasc"), args))
        return false;
    // The stamp belonged to a row that is now deleted, so it is dropped before the detail queries
    // are reopened.
    m_lockStamp.clear();
    RiapriDettagli();
    return true;
}

} // namespace corvan::budget
