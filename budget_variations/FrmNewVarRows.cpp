// The rows pages of the new-variation wizard: chapter, cost-centre and programme rows, each written
// at once by a stored function, the surplus of a budget row and the totals under the grids.

#include "budget_variations/FrmNewVar.h"

#include "budget/structure/FramCapArt.h"
#include "budget_variations/DMVariazioni.h"
#include "budget_variations/FrmAvanzoVar.h"
#include "budget_variations/FrmVariazioni.h"
#include "budget_variations/VariationDialogParts.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementFormTools.h"
#include "values/Formats.h"
#include "values/TextHelpers.h"

#include <QLabel>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::budget {

using movements::form::HasRows;
using table::AmountOf;
using table::Field;
using table::ModeInserimento;
using table::ModeModifica;
using table::ModeRicerca;
using table::Shown;

namespace {

// Reads the literal as UTF-8 and gives the joinable text from which this code builds field,
// parameter and stored-function names.
QString L(const char* s) { return QString::fromUtf8(s); }

// A dataset without rows gives an empty text instead of a formatted zero, so a blank label means
// "no row" and a shown zero means a row whose amount is zero.
QString Currency(TDataSet* ds, const char* field) { return HasRows(ds) ? FormatCurrency(AmountOf(ds, field)) : QString(); }

// The stored functions take amounts in their wire text, not in the display form FormatCurrency
// gives to the labels, so editor texts must pass through here before they join an argument list.
QString Wire(const controls::TCVCurrencyEdit* e) { return e->GetAmount().toWireText(); }

// Accepts a null editor because the cash editors are built for the budget page alone, while
// checkSubPage asks about them for both pages.
bool NonZero(const controls::TCVCurrencyEdit* e) { return e && !e->GetAmount().isZero(); }

// Leaves the editor blank rather than showing a zero; a null editor is skipped.
void Empty(controls::TCVCurrencyEdit* e)
{
    if (e)
        e->SetText(QString());
}

// Locates a row, without letting a query error escape into the event loop.
bool LocateRow(TDataSet* ds, const QString& field, const QString& value)
{
    // A closed dataset or a blank value counts as "not found" before any search is made, so an
    // empty code cannot land on some row by chance.
    if (!ds || !ds->active() || value.trimmed().isEmpty())
        return false;
    // A hit also moves the dataset to the row found. Described and detailAssestato rely on that,
    // since they read the current row straight after this call.
    return ds->locate(field, value.trimmed(), LocateCaseInsensitive);
}

// The description of a code in a look-up list, or the code alone when the list has no such row.
QString Described(TDataSet* list, const char* key, const QString& code, const char* description)
{
    // With code "12" and a row described as "Lavori" the result is "12 Lavori"; an empty code
    // stays empty. The search moves the current row of the list, which stays there afterwards.
    if (code.isEmpty() || !LocateRow(list, L(key), code))
        return code;
    return code + QLatin1Char(' ') + Shown(list, description);
}

// The frame reads the chapters of the view that carries the figures a variation changes; its own
// conditions and parameters stay as they are.
void UseVariationChapters(TFramCapArt* frame)
{
    TCVOraQuery* q = frame->CfCapitoliPeg;
    // Whether the query was open is noted before its SQL changes, and it is opened again at the
    // end only in that case, so a frame not yet loaded stays unloaded.
    const bool open = q->active();
    QString sql = q->sql();
    // The word boundaries make the replacement repeatable: in VWFRMCFCAPITOLIPEGVAR the old name
    // is followed by a letter, so a second pass finds no match and does not append VAR twice.
    sql.replace(QRegularExpression(QStringLiteral("\\bVWFRMCFCAPITOLIPEG\\b"), QRegularExpression::CaseInsensitiveOption),
                QStringLiteral("VWFRMCFCAPITOLIPEGVAR"));
    q->setSql(sql);
    // Both columns are declared as amounts before the query opens again, because
    // FramCapArtPEGIdCapitoloChange reads them from this query through Currency.
    for (const char* amount : {"ASSESTATO", "ASSESTATOCASSA"})
        q->setColumnType(L(amount), FieldType::Amount);
    if (open)
        q->open();
}

// The centre or manager list of the frame narrowed to one value, bound.
void NarrowList(TFramCapArt* frame, bool centres, const QString& value)
{
    // For the centres this builds "NUMCDR = :WNUMCDR", for the managers "CODRESP = :WCODRESP". The
    // code itself travels as a bound value and is not written into the SQL.
    const char* column = centres ? "NUMCDR" : "CODRESP";
    const QString param = QStringLiteral("W") + L(column);
    const QString condition = QStringLiteral("%1 = :%2").arg(L(column), param);
    if (centres)
        frame->FiltraCentri(condition);
    else
        frame->FiltraResponsabili(condition);
    TCVOraQuery* list = centres ? frame->CfCentriResp : frame->CfResponsabili;
    const bool open = list->active();
    // The condition is set first, so that the parameter can be found; then the list is closed,
    // given its value and opened again if it was open, which fetches the rows for the new value.
    list->close();
    if (TParam* p = list->findParam(param))
        p->setValue(value);
    if (open)
        list->open();
}

} // namespace

// --- wiring ----------------------------------------------------------------------------------------

void TFormNewVar::connectRows(RowsPage& r)
{
    // The plan page and the budget page share the same handlers, and the handlers work on the page
    // returned by Rows(). The page is recognised here by its address, and mine() compares it with
    // the kind of variation at the moment of the signal, so a signal from the other page is
    // dropped.
    const bool budget = &r == &RowsBil;
    auto mine = [this, budget] { return Budget() == budget; };
    connect(r.BtnControlloQuad, &QPushButton::clicked, this, [this] { BtnControlloQuadClick(); });
    // ImpostaStato shows and hides tabs with m_filling set, which can change the current tab;
    // without the test each such step would show a row.
    connect(r.PC, &QTabWidget::currentChanged, this, [this, mine] {
        if (mine() && !m_filling)
            PCVarChange();
    });
    for (SubPageControls& s : r.Sub) {
        connect(s.BtnInserimento, &QToolButton::clicked, this, [this, mine] { if (mine()) BtnInserimentoCapClick(); });
        connect(s.BtnModifica, &QToolButton::clicked, this, [this, mine] { if (mine()) BtnModificaCapClick(); });
        connect(s.BtnCancella, &QToolButton::clicked, this, [this, mine] { if (mine()) BtnCancellaCapClick(); });
        connect(s.BtnAnnulla, &QToolButton::clicked, this, [this, mine] { if (mine()) BtnAnnullaCapClick(); });
        connect(s.BtnConferma, &QToolButton::clicked, this, [this, mine] { if (mine()) BtnConfermaCapClick(); });
        // The chapter sub-page has no such button, so the pointer is tested. The toggled signal
        // carries the new state, which BtnViewAllClick passes on to the query.
        if (s.BtnViewAll)
            connect(s.BtnViewAll, &QToolButton::toggled, this, [this, mine](bool on) { if (mine()) BtnViewAllClick(on); });
        // a row chosen in a grid is shown while browsing
        if (TDataSource* source = s.Grid->DataSource())
            connect(source, &TDataSource::scrolled, this, [this, mine, grid = s.Grid] {
                // A scroll may refill the editors only while browsing, with this rows page in
                // front and with the grid on the current tab. During an insert or an edit a
                // refresh would otherwise overwrite what the user has typed.
                if (mine() && !m_filling && m_state == ModeRicerca && WizardPages->currentWidget() == rowsPage() &&
                    Rows().Sub[SubPageIndex()].Grid == grid)
                    MostraRiga();
            });
    }
    // textChanged fires for text set by code as well as for typed text, so positioning the frame
    // on a row can also reach this handler. It is not held back by m_filling.
    connect(r.Frame->IdCapitolo, &QLineEdit::textChanged, this, [this, mine] { if (mine()) FramCapArtPEGIdCapitoloChange(); });
    if (r.RGAppBil)
        connect(r.RGAppBil, &controls::TCVRadioGroup::OnChange, this, [this, mine] { if (mine()) RGAppBilChange(); });
    if (r.BtnAvanzo)
        connect(r.BtnAvanzo, &QToolButton::clicked, this, [this, mine] { if (mine()) BtnAvanzoClick(); });
    // The combos stay silent during m_filling: showSubPage sets them from the stored row, and the
    // handlers would then replace the "Assestato" of that row with the share looked up for the
    // choice.
    connect(r.Sub[SubCentriCosto].Lk1, &controls::TCVDBLookupCombo::OnChange, this, [this, mine] { if (mine() && !m_filling) LkCdcClick(); });
    connect(r.Sub[SubProgrammi].Lk1, &controls::TCVDBLookupCombo::OnChange, this, [this, mine] { if (mine() && !m_filling) LkPrgmChange(); });
    connect(r.Sub[SubProgrammi].Lk2, &controls::TCVDBLookupCombo::OnChange, this, [this, mine] { if (mine() && !m_filling) LkPrgtClick(); });
}

// --- the data of the rows --------------------------------------------------------------------------

int TFormNewVar::SubPageIndex() { return qMax(0, Rows().PC->currentIndex()); }

// Picks the query by sub-page and by kind of variation. Without a data module it gives null for
// every sub-page, and a value other than the two detail ones means the chapter rows.
TCVOraQuery* TFormNewVar::SubPageRows(int sub) const
{
    TDMVariazioni* d = dm();
    if (!d)
        return nullptr;
    switch (sub) {
    case SubCentriCosto: return Budget() ? d->CFCdCVarBIL : d->CFCdcVarPeg;
    case SubProgrammi: return Budget() ? d->CFPrgVarBIL : d->CFPrgVarPeg;
    default: return ChapterRows();
    }
}

// The id is read from the current chapter row, so whoever calls a stored function with it must
// have that dataset on the right row first; InserisciRiga locates the new row for this reason.
QString TFormNewVar::GetIdVariazione() const { return Field(ChapterRows(), Budget() ? "IDVARBIL" : "IDVARPEG"); }

// A detail row is addressed by the id of its chapter row plus this number. A chapter row needs the
// id alone, hence the empty text on the first tab.
QString TFormNewVar::GetNumDettaglio()
{
    const int sub = SubPageIndex();
    if (sub == SubCapitoli)
        return QString();
    const char* field = sub == SubCentriCosto ? (Budget() ? "NUMVARBILCDC" : "NUMVARPEGCDC") : (Budget() ? "NUMVARBILPRG" : "NUMVARPEGPRG");
    return Field(SubPageRows(sub), field);
}

// The chapter the frame has fixed, else the one of the current chapter row.
QString TFormNewVar::chapterOfFrame()
{
    const QString id = Rows().Frame->IdCapitolo->GetText().trimmed();
    return id.isEmpty() ? Field(ChapterRows(), "IDCAPITOLO") : id;
}

void TFormNewVar::initFrame(bool forUeb)
{
    TFramCapArt* frame = Rows().Frame;
    try {
        // For a plan variation restricted to a unit the frame gets side, year and unit from the
        // header page; otherwise side and year are enough.
        if (!Budget() && forUeb)
            frame->InizializzaPerUeb(RGApp->GetValue(), LblEser->text(), LkpUeb->LookupValue());
        else
            frame->Inizializza(RGApp->GetValue(), headerYear());
        // The view is swapped after the initialisation, so that it works on the SQL the frame
        // holds from then on.
        UseVariationChapters(frame);
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
    }
}

void TFormNewVar::filterRows()
{
    TDMVariazioni* d = dm();
    if (!d)
        return;
    try {
        // The filter on year and number is set before the queries are opened, so a query opened
        // here reads the rows of this variation from the start.
        d->FiltraRighe(Budget(), headerYear(), headerNumber());
        for (int sub = SubCapitoli; sub <= SubProgrammi; ++sub)
            table::OpenIfClosed(SubPageRows(sub));
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
    }
}

// The server numbered the variation otherwise than proposed: header, rows page and grid follow.
void TFormNewVar::followNumber(const QString& number)
{
    (Budget() ? LblNumeroBil : LblNumero)->setText(number);
    // If 12 was proposed and the server gave 13, this label must become 13 as well: the next
    // insert, update and "view all" take the number from it. The filter follows, or a refresh
    // would still look for the rows of 12.
    Rows().LblNumero->setText(number);
    if (TDMVariazioni* d = dm())
        d->FiltraRighe(Budget(), headerYear(), number);
}

// Refreshes the rows of the three sub-pages, not just those of the one written. Callers run it
// before AggiornaTotali, which for a plan variation adds up these very datasets.
void TFormNewVar::RiapriDettagli()
{
    for (int sub = SubCapitoli; sub <= SubProgrammi; ++sub)
        movements::form::RefreshKeep(SubPageRows(sub), windowTitle());
}

// --- state -----------------------------------------------------------------------------------------

void TFormNewVar::ImpostaStato(const QString& state)
{
    // The state is stored first because enableSubPages reads it from the member. hasChapterRows is
    // asked here too, so after a write the rows must be refreshed before this method is called.
    m_state = state;
    RowsPage& r = Rows();
    const bool ricerca = state == ModeRicerca;
    const bool rows = hasChapterRows();
    {
        // the tabs come and go without showing a row on the way
        const QScopedValueRollback<bool> filling(m_filling, true);
        if (ricerca && !rows)
            r.PC->setCurrentIndex(SubCapitoli);
        const int active = SubPageIndex();
        // While browsing, the detail tabs appear once a chapter row exists to attach them to.
        // While inserting or editing just the active tab stays, so the user cannot move to another
        // sub-page with a row half typed.
        for (int sub = SubCapitoli; sub <= SubProgrammi; ++sub)
            r.PC->setTabVisible(sub, ricerca ? (sub == SubCapitoli || rows) : sub == active);
    }
    // The grids are locked outside browsing because the stored calls take their ids from the
    // current rows; choosing another row in mid-edit would redirect the write.
    for (SubPageControls& s : r.Sub)
        s.Grid->setEnabled(ricerca);
    if (Budget())
        r.Frame->ImpostaModo(state);
    enableSubPages();
    AbilitaPulsanti();
}

void TFormNewVar::enableSubPages()
{
    RowsPage& r = Rows();
    const bool ricerca = m_state == ModeRicerca;
    for (int sub = SubCapitoli; sub <= SubProgrammi; ++sub) {
        SubPageControls& s = r.Sub[sub];
        const bool rows = HasRows(SubPageRows(sub));
        // With "view all" pressed, insert and edit are off: that list is requested by year and
        // number of the variation, while a write would take the id of the current chapter row.
        const bool all = s.BtnViewAll && s.BtnViewAll->isChecked();
        s.VarAum->SetEnabled(!ricerca);
        s.VarDim->SetEnabled(!ricerca);
        for (controls::TCVDBLookupCombo* c : {s.Lk1, s.Lk2})
            if (c)
                c->setEnabled(!ricerca);
        s.BtnInserimento->setEnabled(ricerca && !all);
        s.BtnModifica->setEnabled(ricerca && rows && !all);
        // Deleting is offered from within an edit, not while browsing, and BtnCancellaCapClick
        // repeats the same test.
        s.BtnCancella->setEnabled(m_state == ModeModifica);
        s.BtnAnnulla->setEnabled(!ricerca);
        s.BtnConferma->setEnabled(!ricerca);
        if (s.BtnViewAll)
            s.BtnViewAll->setEnabled(ricerca && rows);
    }
    // the chapter of a row once written stays
    (r.Panel5 ? r.Panel5 : static_cast<QWidget*>(r.Frame))->setEnabled(m_state == ModeInserimento);
    if (r.VarAumCassa) {
        r.VarAumCassa->SetEnabled(!ricerca);
        r.VarDimCassa->SetEnabled(!ricerca);
    }
    if (r.BtnAvanzo)
        r.BtnAvanzo->setEnabled(!ricerca);
}

bool TFormNewVar::checkSubPage(int sub)
{
    // The message is set whatever the result, and the caller shows it when the answer is false. A
    // row needs at least one amount other than zero: 0 up and 100 down passes, 0 and 0 does not.
    m_message = tr("Campi obbligatori non inseriti o errati");
    RowsPage& r = Rows();
    const SubPageControls& s = r.Sub[sub];
    const bool amounts = NonZero(s.VarAum) || NonZero(s.VarDim);
    switch (sub) {
    // For a chapter the cash amounts count as well, so a row that changes cash alone is accepted.
    // On the plan page those editors are null and NonZero answers false.
    case SubCapitoli: return r.Frame->CapitoloValido() && (amounts || NonZero(r.VarAumCassa) || NonZero(r.VarDimCassa));
    case SubCentriCosto: return !s.Lk1->LookupValue().trimmed().isEmpty() && amounts;
    // Programme and project must both be chosen, although the stored calls send the project alone.
    default: return !s.Lk1->LookupValue().trimmed().isEmpty() && !s.Lk2->LookupValue().trimmed().isEmpty() && amounts;
    }
}

// --- the buttons of the sub-pages ------------------------------------------------------------------

void TFormNewVar::BtnInserimentoCapClick()
{
    // The state has to change before the clearing: clearing the budget chapter page enables the
    // surplus button and reloads the surplus according to m_state.
    ImpostaStato(ModeInserimento);
    PulisciDettaglio();
}

void TFormNewVar::BtnModificaCapClick()
{
    // Same order as for an insert: MostraRiga reaches reloadSurplus, which asks for the surplus of
    // an existing row only when m_state already says that one is being edited.
    ImpostaStato(ModeModifica);
    MostraRiga();
}

void TFormNewVar::BtnAnnullaCapClick()
{
    // Showing the row again from the dataset discards whatever was typed.
    ImpostaStato(ModeRicerca);
    MostraRiga();
}

void TFormNewVar::BtnCancellaCapClick()
{
    if (m_state != ModeModifica)
        return;
    if (ShowMsgDlg(windowTitle(), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) == ResultYes) {
        // a refused deletion leaves the row open as it was
        if (!CancellaRiga())
            return;
        RiapriDettagli();
        AggiornaTotali();
    }
    // Answering no to the question also ends the edit and puts the stored values back; only a
    // refused deletion returns earlier.
    ImpostaStato(ModeRicerca);
    MostraRiga();
}

bool TFormNewVar::BtnConfermaCapClick()
{
    // The result is true only when the row was written and the page is back to browsing; with
    // nothing open to confirm it is false.
    if (m_state == ModeRicerca)
        return false;
    const int sub = SubPageIndex();
    if (!checkSubPage(sub)) {
        ShowMsgDlg(windowTitle(), m_message, IconWarning, BtnOk);
        return false;
    }
    const bool inserting = m_state == ModeInserimento;
    // a refused write keeps the editors and the state, to correct or cancel
    if (!(inserting ? InserisciRiga() : AggiornaRiga()))
        return false;
    // The surplus is saved after the row because SalvaAvanzo needs the id of the row, which for an
    // insert exists only now. It concerns chapter rows of the budget whose surplus dialog was
    // confirmed.
    if (Budget() && sub == SubCapitoli && m_surplusConfirmed) {
        TFormVariazioni* f = form();
        // The write renewed the lock stamp, so the new one is handed to the other form before that
        // form is asked to lock the row.
        if (f)
            f->SetLockStamp(m_lockStamp);
        if (f && f->BloccaRigaBil() && !SalvaAvanzo()) {
            // the row exists now: confirming again updates it
            if (inserting)
                ImpostaStato(ModeModifica);
            return false;
        }
    }
    // The order matters: fresh rows feed the plan totals, and ImpostaStato then sees the first
    // chapter row and lets the detail tabs appear.
    RiapriDettagli();
    AggiornaTotali();
    ImpostaStato(ModeRicerca);
    MostraRiga();
    return true;
}

void TFormNewVar::PCVarChange()
{
    MostraRiga();
    enableSubPages();
}

void TFormNewVar::BtnViewAllClick(bool pressed)
{
    const int sub = SubPageIndex();
    TDMVariazioni* d = dm();
    if (sub == SubCapitoli || !d)
        return;
    try {
        d->DettagliDellaVariazione(SubPageRows(sub), Budget(), pressed, Rows().LblEsercizio->text(), Rows().LblNumero->text());
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
    }
    // The plan totals are sums over the rows just reloaded, so they are worked out again when the
    // list grows or shrinks.
    AggiornaTotali();
    enableSubPages();
    MostraRiga();
}

// --- stored calls of the rows ----------------------------------------------------------------------

bool TFormNewVar::InserisciRiga()
{
    RowsPage& r = Rows();
    const int sub = SubPageIndex();
    const SubPageControls& s = r.Sub[sub];
    const QString session = GetSessionCode();
    if (sub == SubCapitoli) {
        // The list is positional and has to follow the parameters of the stored function. The
        // year, number and date come from the labels of the rows page.
        QStringList args{r.LblEsercizio->text(), r.LblNumero->text(), BlankEmptyDate(r.LblData->text()),
                         r.Frame->IdCapitolo->GetText().trimmed(), Wire(s.VarAum), Wire(s.VarDim)};
        if (Budget())
            args << Wire(r.VarAumCassa) << Wire(r.VarDimCassa);
        // "S" goes with the first chapter row of the variation and "N" with the later ones.
        args << (hasChapterRows() ? L("N") : L("S"));
        if (Budget())
            args << EdtIdDelibBil->GetText().trimmed() << EdtIdDeter->GetText().trimmed();
        else
            args << EdtIdAttoPEG->GetText().trimmed();
        // The four question marks are the places the call fills in; the last three come back as
        // number, id and lock stamp.
        args << session << L("S") << L("?") << L("?") << L("?") << L("?");
        if (!CallStoredFunction(proc(), package(), L("Fn") + entity() + L("Ins"), args))
            return false;
        // Results are counted from the end because the two kinds send lists of different length:
        // 17 entries for the budget put number, id and stamp at 14, 15 and 16, while 14 entries
        // for the plan put them at 11, 12 and 13.
        const qsizetype n = args.size();
        m_lockStamp = args.at(n - 1);
        const QString number = args.at(n - 3).trimmed();
        const QString id = args.at(n - 2).trimmed();
        // The new number is taken over before the refresh below, which would otherwise still be
        // filtered by the old one.
        if (!number.isEmpty() && number != headerNumber())
            followNumber(number);
        TCVOraQuery* rows = ChapterRows();
        movements::form::RefreshKeep(rows, windowTitle());
        // The new row must become the current one, since BloccaRiga and any detail added next take
        // the id from it.
        LocateRow(rows, Budget() ? L("IDVARBIL") : L("IDVARPEG"), id);
        BloccaRiga();
        return true;
    }
    const bool cdc = sub == SubCentriCosto;
    // Here the single question mark at the end returns the number of the new detail row. The
    // chapter is that of the current chapter row, not the one in the frame.
    QStringList args{GetIdVariazione(), (cdc ? s.Lk1 : s.Lk2)->LookupValue().trimmed(), Field(ChapterRows(), "IDCAPITOLO"),
                     Wire(s.VarAum), Wire(s.VarDim), session, L("S"), L("?")};
    if (!CallStoredFunction(proc(), package(), L("Fn") + entity() + (cdc ? L("CdCIns") : L("PrgIns")), args))
        return false;
    TCVOraQuery* details = SubPageRows(sub);
    if (cdc)
        movements::form::RefreshKeep(SubPageRows(SubProgrammi), windowTitle());
    movements::form::RefreshKeep(details, windowTitle());
    // The number column has its own name for each kind and sub-page; GetNumDettaglio uses the same
    // four names, so they must change together.
    const char* number = cdc ? (Budget() ? "NUMVARBILCDC" : "NUMVARPEGCDC") : (Budget() ? "NUMVARBILPRG" : "NUMVARPEGPRG");
    LocateRow(details, L(number), args.last());
    return true;
}

bool TFormNewVar::AggiornaRiga()
{
    RowsPage& r = Rows();
    const int sub = SubPageIndex();
    const SubPageControls& s = r.Sub[sub];
    const QString session = GetSessionCode();
    if (sub == SubCapitoli) {
        // Unlike the insert, the update starts with the id of the row and reads nothing back; the
        // refresh below brings the new values.
        QStringList args{GetIdVariazione(), r.LblEsercizio->text(), r.LblNumero->text(), BlankEmptyDate(r.LblData->text()),
                         r.Frame->IdCapitolo->GetText().trimmed(), Wire(s.VarAum), Wire(s.VarDim)};
        if (Budget())
            args << Wire(r.VarAumCassa) << Wire(r.VarDimCassa) << EdtIdDelibBil->GetText().trimmed() << EdtIdDeter->GetText().trimmed();
        else
            args << EdtIdAttoPEG->GetText().trimmed();
        args << session;
        if (!CallStoredFunction(proc(), package(), L("Fn") + entity() + L("Upd"), args))
            return false;
        // the write gave the row a new stamp and its lock back: the row is taken again as read now
        movements::form::RefreshKeep(ChapterRows(), windowTitle());
        BloccaRiga();
        return true;
    }
    const bool cdc = sub == SubCentriCosto;
    // The id and the detail number form the key. On the programme page the project is sent, not
    // the programme. The rows are refreshed later by BtnConfermaCapClick.
    QStringList args{GetIdVariazione(), GetNumDettaglio(), (cdc ? s.Lk1 : s.Lk2)->LookupValue().trimmed(), chapterOfFrame(),
                     Wire(s.VarAum), Wire(s.VarDim), session, L("S")};
    return CallStoredFunction(proc(), package(), L("Fn") + entity() + (cdc ? L("CdCUpd") : L("PrgUpd")), args);
}

bool TFormNewVar::CancellaRiga()
{
    const int sub = SubPageIndex();
    if (sub == SubCapitoli) {
        QStringList args{GetIdVariazione(), GetSessionCode()};
        if (!CallStoredFunction(proc(), package(), L("Fn") + entity() + L("DelCasc"), args))
            return false;
        // The stamp belonged to the deleted row. Left in place, BloccaRiga would send it for
        // another row that has no TMSLOCK value of its own.
        m_lockStamp.clear();
        return true;
    }
    QStringList args{GetIdVariazione(), GetNumDettaglio(), GetSessionCode()};
    return CallStoredFunction(proc(), package(), L("Fn") + entity() + (sub == SubCentriCosto ? L("CdCDel") : L("PrgDel")), args);
}

bool TFormNewVar::BloccaRiga()
{
    // The stamp read with the row takes precedence, and the one kept from the last write serves
    // when the row shows none. The new stamp comes back in entry 3; after a refusal the old one is
    // kept.
    const QString read = Field(ChapterRows(), "TMSLOCK");
    QStringList args{GetIdVariazione(), GetSessionCode(), read.isEmpty() ? m_lockStamp : read, L("?")};
    if (!CallStoredFunction(proc(), package(), L("fn") + entity() + L("RLkDph"), args))
        return false;
    m_lockStamp = args.value(3);
    return true;
}

bool TFormNewVar::SalvaAvanzo()
{
    TDMVariazioni* d = dm();
    if (!d)
        return false;
    const bool ok = SalvaAvanzoRiga(d, GetIdVariazione(), m_surplus, windowTitle());
    // The three datasets are refreshed whether or not the saving succeeded, so the screen shows
    // what is stored. The casts give the list one common element type, which a braced list in a
    // range loop needs.
    for (TDataSet* ds : {static_cast<TDataSet*>(d->TotAppli), static_cast<TDataSet*>(d->TotAppliVar), static_cast<TDataSet*>(d->CfAvanzoAppl)})
        movements::form::RefreshKeep(ds, windowTitle());
    return ok;
}

bool TFormNewVar::CalcolaImportiCapitolo()
{
    TFormVariazioni* f = form();
    const QString chapter = Rows().Frame->IdCapitolo->GetText().trimmed();
    QString impDest, impAcc;
    // On any failure the labels are left alone, which is why FramCapArtPEGIdCapitoloChange clears
    // them beforehand.
    if (!f || chapter.isEmpty() || !f->CalcImportiCap(chapter, impDest, impAcc))
        return false;
    auto shown = [](const QString& t) {
        // A text that does not parse as an amount is shown as it came.
        const std::optional<Amount> a = Amount::parse(t);
        return a ? FormatCurrency(*a) : t;
    };
    Rows().LblImpDest->setText(shown(impDest));
    Rows().EdtImpAcc->setText(shown(impAcc));
    return true;
}

// --- showing and clearing the editors --------------------------------------------------------------

void TFormNewVar::MostraRiga() { showSubPage(SubPageIndex()); }

void TFormNewVar::PulisciDettaglio() { clearSubPage(SubPageIndex()); }

// The flag tells an edited row from the other states, so m_state must be up to date before this is
// called. A plan variation has no surplus and leaves the list untouched.
void TFormNewVar::reloadSurplus()
{
    if (Budget())
        m_surplus = AvanzoDellaRiga(dm(), m_state == ModeModifica, windowTitle());
}

void TFormNewVar::showChapterPart(int sub)
{
    RowsPage& r = Rows();
    SubPageControls& s = r.Sub[sub];
    TCVOraQuery* rows = ChapterRows();
    // A budget row carries its own side and unit, and its centre and manager come from the frame.
    // A plan row has both codes itself, completed with descriptions from the look-up lists;
    // without those lists the bare codes are shown.
    if (Budget()) {
        s.LblApp->setText(Field(rows, "APPARTENENZA"));
        s.LblUeb->setText(Field(rows, "UEB"));
        s.LblCdR->setText(r.Frame->GetNumCdr());
        s.LblResp->setText(r.Frame->GetCodResp());
        s.LblVoce->setText(Shown(rows, "DESVOCE"));
    } else {
        movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
        s.LblCdR->setText(Described(g ? g->CfCentriResp : nullptr, "NUMCDR", Field(rows, "NUMCDR"), "DESCDR"));
        s.LblResp->setText(Described(g ? g->CfResponsabili : nullptr, "CODRESP", Field(rows, "CODRESP"), "DESRESP"));
        s.LblVoce->setText((Field(rows, "CODVOCE") + QLatin1Char(' ') + Shown(rows, "DESVOCE")).trimmed());
    }
    // Chapter 120, article 3 reads as "120/3" followed by the description.
    s.LblCapitolo->setText(Field(rows, "CAP") + QLatin1Char('/') + Field(rows, "ART") + QLatin1Char(' ') + Shown(rows, "DESANAGRCAP"));
    s.LblAumCap->setText(Currency(rows, "VARAUM"));
    s.LblDimCap->setText(Currency(rows, "VARDIM"));
}

void TFormNewVar::showSubPage(int sub)
{
    RowsPage& r = Rows();
    SubPageControls& s = r.Sub[sub];
    TCVOraQuery* rows = ChapterRows();
    if (!HasRows(rows)) {
        clearSubPage(sub);
        return;
    }
    if (sub == SubCapitoli) {
        if (Budget()) {
            r.RGAppBil->SetValue(Field(rows, "APP"));
            // The side is passed to the frame before the chapter is positioned, so the frame looks
            // among the chapters of that side.
            RGAppBilChange();
        } else if (r.Frame->ActivePage() == 0) {
            NarrowList(r.Frame, true, Field(rows, "NUMCDR"));
            NarrowList(r.Frame, false, Field(rows, "CODRESP"));
        }
        r.Frame->PosizionaCapitolo(Field(rows, "IDCAPITOLO"));
        s.VarAum->SetAmount(AmountOf(rows, "VARAUM"));
        s.VarDim->SetAmount(AmountOf(rows, "VARDIM"));
        s.LblAssestato->setText(Currency(rows, "STANZIATO"));
        s.LblNuovoAssestato->setText(Currency(rows, "ASSESTATO"));
        if (Budget()) {
            r.VarAumCassa->SetAmount(AmountOf(rows, "VARAUMCAS"));
            r.VarDimCassa->SetAmount(AmountOf(rows, "VARDIMCAS"));
            r.LblAssestatoCassa->setText(Currency(rows, "ASSESTATOCASSA"));
            r.LblNuovoAssestCassa->setText(Currency(rows, "ASSESTATOCASSANEW"));
            TDMVariazioni* d = dm();
            r.EdtAvanzo->setText(d ? Currency(d->TotAppli, "TOTAPPLI") : QString());
            reloadSurplus();
        }
        return;
    }
    // The chapter part is filled even when there are no details: the clearing that follows leaves
    // those labels alone as long as a chapter row exists.
    showChapterPart(sub);
    TCVOraQuery* details = SubPageRows(sub);
    if (!HasRows(details)) {
        clearSubPage(sub);
        return;
    }
    {
        const QScopedValueRollback<bool> filling(m_filling, true);
        if (sub == SubCentriCosto) {
            s.Lk1->SetLookupValue(Field(details, "CODCDC"));
        } else {
            s.Lk1->SetLookupValue(Field(details, "IDPROGRAMMA"));
            // With the signals held back the programme handler is called by hand. It empties the
            // project combo, so the project has to be set after it.
            LkPrgmChange();
            s.Lk2->SetLookupValue(Field(details, "IDPROGETTO"));
        }
    }
    s.VarAum->SetAmount(AmountOf(details, "VARAUM"));
    s.VarDim->SetAmount(AmountOf(details, "VARDIM"));
    // The column names differ by sub-page: the new figure is ASSESTATO for a cost centre but
    // ASSESTATOPROG for a programme.
    s.LblAssestato->setText(Currency(details, sub == SubCentriCosto ? "STANZIATOCDC" : "STANZIATOPROG"));
    s.LblNuovoAssestato->setText(Currency(details, sub == SubCentriCosto ? "ASSESTATO" : "ASSESTATOPROG"));
}

void TFormNewVar::clearSubPage(int sub)
{
    RowsPage& r = Rows();
    SubPageControls& s = r.Sub[sub];
    Empty(s.VarAum);
    Empty(s.VarDim);
    s.LblAssestato->clear();
    s.LblNuovoAssestato->clear();
    if (sub == SubCapitoli) {
        if (Budget()) {
            r.RGAppBil->SetItemIndex(0);
            RGAppBilChange();
        } else if (r.Frame->ActivePage() == 0) {
            // An empty condition lifts the filters that NarrowList set for the row shown before,
            // so the full lists are on offer for a new row.
            r.Frame->FiltraCentri(QString());
            r.Frame->FiltraResponsabili(QString());
        }
        r.Frame->PosizionaCapitolo(QString());
        r.EdtImpAcc->clear();
        r.LblImpDest->clear();
        if (Budget()) {
            Empty(r.VarAumCassa);
            Empty(r.VarDimCassa);
            r.LblAssestatoCassa->clear();
            r.LblNuovoAssestCassa->clear();
            reloadSurplus();
        }
        return;
    }
    {
        const QScopedValueRollback<bool> filling(m_filling, true);
        for (controls::TCVDBLookupCombo* c : {s.Lk1, s.Lk2})
            if (c)
                c->SetLookupValue(QString());
    }
    // The chapter labels describe the parent row and stay while there is one. The labels for side
    // and unit are missing on the plan page, hence the test.
    if (!hasChapterRows())
        for (QLabel* l : {s.LblCdR, s.LblResp, s.LblCapitolo, s.LblVoce, s.LblAumCap, s.LblDimCap, s.LblApp, s.LblUeb})
            if (l)
                l->clear();
}

// --- choices in the editors ------------------------------------------------------------------------

void TFormNewVar::FramCapArtPEGIdCapitoloChange()
{
    RowsPage& r = Rows();
    if (WizardPages->currentWidget() != rowsPage() || r.Frame->IdCapitolo->GetText().trimmed().isEmpty())
        return;
    // The figures of the former chapter go first, because CalcolaImportiCapitolo writes nothing
    // when it fails.
    r.Sub[SubCapitoli].LblAssestato->clear();
    r.EdtImpAcc->clear();
    r.LblImpDest->clear();
    r.Sub[SubCapitoli].LblAssestato->setText(Currency(r.Frame->CfCapitoliPeg, "ASSESTATO"));
    if (Budget())
        r.LblAssestatoCassa->setText(Currency(r.Frame->CfCapitoliPeg, "ASSESTATOCASSA"));
    CalcolaImportiCapitolo();
}

void TFormNewVar::RGAppBilChange()
{
    RowsPage& r = RowsBil;
    {
        // The frame's own group is set silently, and its change handler is then run once below,
        // only if the budget rows page is in front.
        const QSignalBlocker block(r.Frame->RGApp);
        r.Frame->RGApp->SetValue(r.RGAppBil->GetValue());
    }
    if (WizardPages->currentWidget() == TS3)
        r.Frame->RGAppChange();
    r.BtnAvanzo->setEnabled(m_state != ModeRicerca);
}

// "Assestato" of the cost centre or project chosen: its share of the chapter.
void TFormNewVar::detailAssestato(int sub)
{
    TDMVariazioni* d = dm();
    SubPageControls& s = Rows().Sub[sub];
    const QString chosen = (sub == SubCentriCosto ? s.Lk1 : s.Lk2)->LookupValue().trimmed();
    if (!d || chosen.isEmpty())
        return;
    try {
        // The chapter is located before its shares are opened and searched. If chapter or share is
        // not found, the label keeps what it shows.
        if (!LocateRow(d->CfCapitoliPegDes, L("IDCAPITOLO"), chapterOfFrame()))
            return;
        TCVOraQuery* share = sub == SubCentriCosto ? d->CfPEGCdc : d->CfPEGPrg;
        table::OpenIfClosed(share);
        if (LocateRow(share, sub == SubCentriCosto ? L("CODCDC") : L("IDPROGETTO"), chosen))
            s.LblAssestato->setText(Currency(share, sub == SubCentriCosto ? "IMPSTA" : "STANZINI"));
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
    }
}

void TFormNewVar::LkCdcClick() { detailAssestato(SubCentriCosto); }

void TFormNewVar::LkPrgmChange()
{
    SubPageControls& s = Rows().Sub[SubProgrammi];
    {
        // A project of the former programme must not stay chosen. The guard restores the earlier
        // value of the flag, so when showSubPage calls this the flag is still set on return.
        const QScopedValueRollback<bool> filling(m_filling, true);
        s.Lk2->SetLookupValue(QString());
    }
    // the projects follow the programme chosen
    if (TDMVariazioni* d = dm())
        LocateRow(d->CfProgrammi, L("IDPROGRAMMA"), s.Lk1->LookupValue());
}

void TFormNewVar::LkPrgtClick() { detailAssestato(SubProgrammi); }

void TFormNewVar::BtnAvanzoClick()
{
    QStringList amounts = m_surplus;
    const int result = TFormAvanzoVar::ShowForm(amounts, m_state);
    // The list is brought to exactly SurplusTypes entries, with "0" for the missing ones and any
    // extra ones cut off, so what is stored in m_surplus has a fixed length.
    while (amounts.size() < SurplusTypes)
        amounts << L("0");
    m_surplus = amounts.mid(0, SurplusTypes);
    // Nothing is saved yet: the flag makes BtnConfermaCapClick store the surplus together with the
    // chapter row.
    m_surplusConfirmed = result == 1;
    if (m_surplusConfirmed) {
        RowsBil.EdtAvanzo->setText(FormatCurrency(SumOfTexts(m_surplus)));
    }
}

// --- totals ----------------------------------------------------------------------------------------

void TFormNewVar::AggiornaTotali()
{
    RowsPage& r = Rows();
    TDMVariazioni* d = dm();
    if (!d)
        return;
    if (!Budget()) {
        // One line for each sub-page, in tab order, and one column for each footer label, in the
        // order in which the labels are built.
        static const char* const sums[3][4] = {{"STANZIATO", "VARAUM", "VARDIM", "ASSESTATO"},
                                               {"STANZIATOCDC", "VARAUM", "VARDIM", "ASSESTATO"},
                                               {"STANZIATOPROG", "VARAUM", "VARDIM", "ASSESTATOPROG"}};
        for (int sub = SubCapitoli; sub <= SubProgrammi; ++sub) {
            TCVOraQuery* rows = SubPageRows(sub);
            SubPageControls& s = r.Sub[sub];
            for (int i = 0; i < 4; ++i)
                s.Foot[i]->setText(FormatCurrency(Amount::fromCents(movements::form::SumAmount(rows, sums[sub][i]))));
            // Increases minus decreases, in whole cents so that no rounding creeps in: 50000 and
            // 20000 cents give 30000, shown as 300.00 in the local format.
            s.LblTot->setText(FormatCurrency(
                Amount::fromCents(movements::form::SumAmount(rows, "VARAUM") - movements::form::SumAmount(rows, "VARDIM"))));
        }
        return;
    }
    // The budget totals come from queries of their own instead of sums over the grid, so they are
    // refreshed before they are read. The array follows the tab order.
    TCVOraQuery* totals[3] = {d->TotVarBilCap, d->TotVarBilCdC, d->TotVarBilPrg};
    for (int sub = SubCapitoli; sub <= SubProgrammi; ++sub) {
        movements::form::RefreshKeep(totals[sub], windowTitle());
        r.Sub[sub].LblMagg->setText(FormatCurrency(AmountOf(totals[sub], "MAGG")));
        r.Sub[sub].LblMinn->setText(FormatCurrency(AmountOf(totals[sub], "MINN")));
    }
    // This is the surplus applied over the variation, from TotAppliVar; the field beside the
    // editors reads TotAppli instead.
    movements::form::RefreshKeep(d->TotAppliVar, windowTitle());
    r.EdtTotAvanzo->setText(FormatCurrency(AmountOf(d->TotAppliVar, "TOTAPPLI")));
}

} // namespace corvan::budget
