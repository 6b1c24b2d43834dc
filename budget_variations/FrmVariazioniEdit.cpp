// Editing a variation: its locks, the new-variation wizard, the change, deletion and abandon of a
// variation, its act links and executive box, and its detail rows.

#include "budget_variations/FrmVariazioniPrivate.h"

#include "budget/structure/DMTabBase.h"
#include "budget_variations/DMVariazioni.h"
#include "budget_variations/FrmDlgDettVar.h"
#include "budget_variations/FrmNewVar.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "movements/FrmDlgAtti.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace corvan::budget {

using namespace variations;
using table::ModeInserimento;
using table::ModeModifica;
using table::ModeRicerca;

// --- locks ------------------------------------------------------------------------------------------------

bool TFormVariazioni::BloccaCiclo()
{
    // The variation shown on the page comes first; the current row of the header list stands in
    // when the page holds no year or number. With neither there is nothing to lock, and the method
    // answers false without calling the database.
    QString year = d->headYear, number = d->headNumber;
    if (year.isEmpty() || number.isEmpty()) {
        year = Text(Headers(), "ESER");
        number = Text(Headers(), NumberField(Budget()));
    }
    if (year.isEmpty() || number.isEmpty())
        return false;
    QStringList args{year, number, GetSessionCode()};
    if (!CallStoredFunction(BudgetProc(), Package(Budget()), Entity(Budget()) + L("CicloRlkDph"), args))
        return false;
    // Year and number are kept with the flag because the release must name the variation that was
    // locked, even if the header list has since moved to another row.
    d->cycleLocked = true;
    d->lockYear = year;
    d->lockNumber = number;
    return true;
}

// Releases the variation lock this form took (nothing when it holds none, or when the variation is
// gone with its locks).
bool TFormVariazioni::SbloccaCiclo()
{
    if (!d->cycleLocked)
        return true;
    // The flag drops before the database is asked, so a second call returns true at once, whatever
    // the outcome of this one.
    d->cycleLocked = false;
    // After BtnCancellaClick has deleted the variation there is no lock left to release; that case
    // counts as success and skips the stored function.
    if (!VariationExists(d->lockYear, d->lockNumber))
        return true;
    QStringList args{d->lockYear, d->lockNumber, GetSessionCode()};
    return CallStoredFunction(BudgetProc(), Package(Budget()), Entity(Budget()) + L("CicloRls"), args);
}

// Looks the variation up by year and number in the header table of the kind shown. SbloccaCiclo
// uses it to decide whether a release still makes sense.
bool TFormVariazioni::VariationExists(const QString& year, const QString& number) const
{
    TCVOraQuery q(BudgetSession(), Budget() ? L("SELECT COUNT(*) AS N FROM CFVARBIL WHERE ESER = :ESER AND NUMVARBIL = :NUMVAR")
                                            : L("SELECT COUNT(*) AS N FROM CFVARPEG WHERE ESER = :ESER AND NUMVARPEG = :NUMVAR"));
    q.paramByName(L("ESER")).setAsInteger(year.toLongLong());
    q.paramByName(L("NUMVAR")).setAsInteger(number.toLongLong());
    // A query that cannot be opened counts as "exists": SbloccaCiclo then still tries the release
    // instead of silently leaving the lock behind.
    return !OpenQuietly(&q) || q.fieldByName(L("N"))->asInteger() > 0;
}

// Picks the row lock by the kind of the form, while the two methods below fix the kind themselves.
// All three end in LockRow, which reads the row from the data set of the kind it is given.
bool TFormVariazioni::BloccaRiga() { return Budget() ? BloccaRigaBil() : BloccaRigaPEG(); }
bool TFormVariazioni::BloccaRigaPEG() { return LockRow(false); }
bool TFormVariazioni::BloccaRigaBil() { return LockRow(true); }

// The row lock of the current chapter row: asked with the stamp the row was read with (the held one
// when the row shows none), never without a row or a stamp; the stamp granted is held for the next.
bool TFormVariazioni::LockRow(bool budget)
{
    if (!m_dm)
        return false;
    TCVOraQuery* rows = budget ? m_dm->CFVarBilCap : m_dm->CFVarPEGCap;
    const QString id = Text(rows, IdField(budget)).trimmed();
    if (id.isEmpty())
        return false;
    // The row's own stamp wins over the held one. With TMSLOCK filled, m_lockStamp is ignored;
    // with TMSLOCK empty, the stamp of the last lock or chapter insert is sent instead.
    QString stamp = Text(rows, "TMSLOCK").trimmed();
    if (stamp.isEmpty())
        stamp = m_lockStamp;
    if (stamp.isEmpty())
        return false;
    // The fourth argument is a placeholder that the call overwrites: after a successful call
    // args.at(3) holds the newly granted stamp, which becomes m_lockStamp.
    QStringList args{id, GetSessionCode(), stamp, L("?")};
    if (!CallStoredFunction(BudgetProc(), budget ? L("pkGestVarBil") : L("pkGestVarPeg"), Entity(budget) + L("RLkDph"), args))
        return false;
    m_lockStamp = args.at(3);
    // The key carries the kind in its first letter, so row 123 is kept as "B123" for the budget
    // and "P123" for the management plan. ReleaseLocks needs the letter to choose the package, and
    // the contains test keeps a row locked twice from being released twice.
    const QString key = (budget ? L("B") : L("P")) + id;
    if (!d->lockedRows.contains(key))
        d->lockedRows << key;
    return true;
}

// Every lock the form holds: the variation's and the rows it locked one by one.
void TFormVariazioni::ReleaseLocks()
{
    SbloccaCiclo();
    // The list is copied and emptied before the calls, so a row whose release fails is not tried
    // again and a repeated call finds nothing to do.
    const QStringList rows = d->lockedRows;
    d->lockedRows.clear();
    for (const QString& key : rows) {
        const bool budget = key.startsWith(QLatin1Char('B'));
        // Drops the kind letter: "B123" gives id "123" for the budget package.
        QStringList args{key.mid(1), GetSessionCode()};
        CallStoredFunction(BudgetProc(), budget ? L("pkGestVarBil") : L("pkGestVarPeg"), Entity(budget) + L("Rls"), args);
    }
}

// --- a new variation --------------------------------------------------------------------------------------

void TFormVariazioni::BtnInserimentoClick()
{
    if (!BtnInserimento->isEnabled())
        return;
    // The option is read two ways. For the management plan "S" stops the insertion before the form
    // changes state; for the budget "N", together with the reserve-fund flag, gives a warning and
    // the insertion goes on. Other values bring no message.
    const QString dlgs118 = option(L("ATTIVADLGS118")).trimmed().toUpper();
    if (!Budget()) {
        if (dlgs118 == L("S")) {
            ShowMsgDlg(m_caption, tr("La variazioni al PEG non è attiva per il DLgs 118/2011"), IconWarning, BtnOk);
            return;
        }
        ImpostaStato(ModeInserimento);
    } else {
        ImpostaStato(ModeInserimento);
        if (m_reserveFund && dlgs118 == L("N"))
            ShowMsgDlg(m_caption, tr("Attenzione! Inserire solo variazioni su Fondo di Riserva."), IconWarning, BtnOk);
    }
    RunNewVar();
}

// The two menu entries share the insert button's path, and each answers just for its own kind, so
// the entry of the other kind does nothing.
void TFormVariazioni::NewVarPEGClick()
{
    if (!Budget())
        BtnInserimentoClick();
}

void TFormVariazioni::NewVarBilClick()
{
    if (Budget())
        BtnInserimentoClick();
}

// Runs the wizard, then lands either on the new variation or back on the full list. The refresh
// comes first and happens even after a cancel; the new variation is then looked up by the combo's
// year and the number the wizard handed back.
void TFormVariazioni::RunNewVar()
{
    QString number;
    const int result = TFormNewVar::ShowForm(number);
    BtnRefreshClick();
    TCVOraQuery* h = Headers();
    if (result == 1 && !number.trimmed().isEmpty() && h) {
        // The list is closed before its filter and parameters change, then reopened holding just
        // the variation of that year and number. Both travel as integers, so a number such as " 15
        // " is trimmed and sent as 15.
        h->close();
        h->setFilterSql(Budget() ? L("ESER = :HESER AND NUMVARBIL = :HNUMVAR") : L("ESER = :HESER AND NUMVARPEG = :HNUMVAR"));
        h->paramByName(L("HESER")).setAsInteger(Year().toLongLong());
        h->paramByName(L("HNUMVAR")).setAsInteger(number.trimmed().toLongLong());
        OpenQuietly(h);
        if (HasRows(h)) {
            // The header is loaded before the state changes, the same order as in BtnModificaClick
            // and BtnAnnullaClick; keep it when adding another way into the variation page.
            CaricaTestata();
            ImpostaStato(ModeRicerca);
            return;
        }
    }
    // cancelled, or the new variation is not there: the list as "Visualizza tutti" leaves it
    BtnViewAllClick();
    ImpostaStato(ModeViste);
}

// --- changing, deleting, abandoning -----------------------------------------------------------------------

void TFormVariazioni::BtnModificaClick()
{
    if (!BtnModifica->isEnabled())
        return;
    if (!HasRows(Headers())) {
        ShowMsgDlg(m_caption, tr("Attenzione! Nessun dato selezionato"), IconWarning, BtnOk);
        return;
    }
    // The reserve-fund message is a reminder: the change goes on once it is closed.
    if (Budget() && m_reserveFund)
        ShowMsgDlg(m_caption, tr("Attenzione! Modificare solo variazioni su Fondo di Riserva."), IconWarning, BtnOk);
    CaricaTestata();
    ImpostaStato(ModeModifica);
}

void TFormVariazioni::BtnCancellaClick()
{
    if (!BtnCancella->isEnabled())
        return;
    bool deleted = false;
    if (ShowMsgDlg(m_caption, tr("Confermi la cancellazione di Tutta la Variazione?"), IconDel, BtnSi | BtnNo) == ResultYes) {
        TCVOraQuery* rows = ChapterRows();
        // Year and number are taken from the current chapter row, not from the header list, and
        // the cascade function removes the variation they name.
        QStringList args{Text(rows, "ESER"), Text(rows, NumberField(Budget())), GetSessionCode()};
        deleted = CallStoredFunction(BudgetProc(), Budget() ? L("PkGestVarBil") : L("PkGestVarPEG"),
                                     Budget() ? L("FnCFVarBilCicloDelCasc") : L("FnCFVarPEGCicloDelCasc"), args);
    }
    // The refresh also runs after a "No" or a failed deletion, but just a successful one goes back
    // to the list, since the page then has no variation to show.
    BtnRefreshClick();
    if (deleted)
        ImpostaStato(ModeViste);
}

void TFormVariazioni::BtnAnnullaClick()
{
    if (!BtnAnnulla->isEnabled())
        return;
    if (m_mode == ModeModifica) {
        // The variation lock is given back before the header is read again and the page returns to
        // consultation. In the other modes there is no typed change to undo here, and the form
        // goes straight to the list.
        SbloccaCiclo();
        // what was typed goes: the page shows the variation as stored
        CaricaTestata();
        ImpostaStato(ModeRicerca);
    } else {
        ImpostaStato(ModeViste);
    }
}

// --- acts and executive box -------------------------------------------------------------------------------

void TFormVariazioni::LblAttoClick(controls::TCVEdit* idEdit)
{
    if (!idEdit || m_mode != ModeModifica)
        return;
    // The call with 1 before the dialog is paired with the call with 0 after it, whether or not an
    // act was chosen. The act box changes just on result 1, so a cancelled dialog keeps the
    // earlier link. The caller passes the id box to fill, which lets one method serve the
    // different act links.
    ImpostaResponsabili(1);
    qint64 id = 0;
    if (movements::TFormDlgAtti::ShowForm(id) == 1)
        idEdit->SetText(QString::number(id));
    ImpostaResponsabili(0);
}

void TFormVariazioni::EsecClick()
{
    const bool modifying = m_mode == ModeModifica;
    if (!Budget()) {
        // Act number and date open for typing when the box is ticked and the variation is being
        // changed; a ticked box in consultation leaves them closed.
        const bool on = CBEsecPEG->isChecked() && modifying;
        EdtNumDelPEG->setEnabled(on);
        EdtDataDelPEG->setEnabled(on);
        // Unticking empties the act fields in whatever mode the form is, so code that unticks the
        // box must expect the typed number and date to go.
        if (!CBEsecPEG->isChecked()) {
            EdtNumDelPEG->SetText(QString());
            EdtDataDelPEG->SetText(QString());
        }
        return;
    }
    // The budget has a third act field, edited and emptied along with number and date.
    if (CBEsecBil->isChecked()) {
        for (QWidget* w : {static_cast<QWidget*>(EdtNumDelBil), static_cast<QWidget*>(EdtDataDelBil), static_cast<QWidget*>(EdtOrgDelBil)})
            w->setEnabled(modifying);
    } else {
        EdtNumDelBil->SetText(QString());
        EdtDataDelBil->SetText(QString());
        EdtOrgDelBil->SetText(QString());
        EdtDataDelBil->setEnabled(false);
    }
}

// --- detail rows ------------------------------------------------------------------------------------------

namespace {

// What stands for the chapters' tab, the cost centres' and the programmes'.
template <class T>
T Pick(int tab, T chapters, T cdc, T prg)
{
    // Any tab value other than the two named falls to the chapters. The three choices must have
    // one type, and all three are evaluated before the pick, so pass nothing with side effects.
    return tab == TFormVariazioni::TabCentriCosto ? cdc : tab == TFormVariazioni::TabProgrammi ? prg : chapters;
}

} // namespace

// Reads the detail rows again while keeping the current position. The budget also refreshes its
// surplus sets. The try sits inside the loop so that one set failing with a database error does
// not keep the others from being refreshed.
void TFormVariazioni::RefreshRows()
{
    TDMVariazioni* dm = m_dm;
    const QList<TDataSet*> sets = Budget() ? QList<TDataSet*>{dm->CFVarBilCap, dm->CFCdCVarBIL, dm->CFPrgVarBIL, dm->CfAvanzoAppl, dm->TotAppli,
                                                              dm->TotAppliVar}
                                           : QList<TDataSet*>{dm->CFVarPEGCap, dm->CFCdcVarPeg, dm->CFPrgVarPeg};
    for (TDataSet* ds : sets) {
        try {
            table::RefreshKeepingPosition(ds);
        } catch (const EDatabaseError&) {
        }
    }
}

void TFormVariazioni::DetailAfterDialog(int result)
{
    if (result == 1) {
        // The rows are read again before the lock so that LockRow finds the current TMSLOCK rather
        // than the one from before the dialog, and the display follows last.
        RefreshRows();
        BloccaRiga();
        MostraDettaglio();
    }
    AbilitaDettagli();
}

void TFormVariazioni::BtnNuovoDettaglioClick() { OpenDetail(ModeInserimento); }

void TFormVariazioni::BtnModificaDettaglioClick() { OpenDetail(ModeModifica); }

// Common path of insert and change on the three tabs. The button of the active tab is the gate; a
// change first locks the current chapter row, even when the row edited is a cost centre's or a
// programme's, while an insertion asks for no row lock here.
void TFormVariazioni::OpenDetail(const QString& mode)
{
    const int tab = DetailTabIndex();
    const bool inserting = mode == ModeInserimento;
    QPushButton* b = inserting ? Pick(tab, BtnNuovoDettaglio, BtnNuovoCdc, BtnNuovoPrg)
                               : Pick(tab, BtnModificaDettaglio, BtnModificaCdc, BtnModificaPrg);
    if (!b->isEnabled())
        return;
    // a refused row lock leaves the dialog closed
    if (!inserting && !BloccaRiga()) {
        AbilitaDettagli();
        return;
    }
    QString number = DetailNumber(tab); // the dialog hands back the number of the row it made
    // The dialog gets the chapter row's id on every tab, plus a code for the tab: 6 chapters, 7
    // cost centres, 8 programmes. On the programmes' tab, for instance, it receives the chapter
    // id, the current programme row's number and 8.
    DetailAfterDialog(TFormDlgDettVar::ShowForm(Text(ChapterRows(), IdField(Budget())), number, mode, Pick(tab, 6, 7, 8)));
}

// Number of the current cost-centre or programme row within its chapter row. It is empty on the
// chapters' tab, where the id alone names the row.
QString TFormVariazioni::DetailNumber(int tab) const
{
    const bool budget = Budget();
    return Pick(tab, QString(), Text(CdcRows(), budget ? "NUMVARBILCDC" : "NUMVARPEGCDC"),
                Text(PrgRows(), budget ? "NUMVARBILPRG" : "NUMVARPEGPRG"));
}

void TFormVariazioni::BtnCancellaDettaglioClick()
{
    const int tab = DetailTabIndex();
    QPushButton* b = Pick(tab, BtnCancellaDettaglio, BtnCancellaCdc, BtnCancellaPrg);
    if (!b->isEnabled())
        return;
    if (ShowMsgDlg(m_caption, tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes) {
        AbilitaDettagli();
        return;
    }
    const bool budget = Budget();
    const QString id = Text(ChapterRows(), IdField(budget));
    QStringList args;
    QString function;
    // Arguments go by position: the rows under a chapter need id, number and session, a chapter
    // row just id and session, and its function takes the dependent rows along.
    if (tab == TabCentriCosto) {
        args = {id, DetailNumber(tab), GetSessionCode()};
        function = budget ? L("FnCFVarBilCdCDel") : L("FnCFVarPEGCdCDel");
    } else if (tab == TabProgrammi) {
        args = {id, DetailNumber(tab), GetSessionCode()};
        function = budget ? L("FnCFVarBilPrgDel") : L("FnCFVarPEGPrgDel");
    } else {
        args = {id, GetSessionCode()};
        function = budget ? L("FnCFVarBilDelCasc") : L("FnCFVarPEGDelCasc");
    }
    if (CallStoredFunction(BudgetProc(), budget ? L("PkGestVarBil") : L("PkGestVarPEG"), function, args)) {
        // The refresh must come before the test, which would otherwise still see the deleted row.
        BtnRefreshClick();
        if (HasRows(ChapterRows()))
            MostraDettaglio();
        else
            ImpostaStato(ModeViste); // the last row went, and the variation with it
    }
    // Once the form is back on the list, the detail buttons are left alone.
    if (m_mode != ModeViste)
        AbilitaDettagli();
}

void TFormVariazioni::BtnViewAllDettagliClick(DetailTab tab)
{
    // The chapters' tab has no such toggle, so it leaves here.
    if (!m_dm || tab == TabCapitoli)
        return;
    QPushButton* b = tab == TabCentriCosto ? BtnViewAllCdc : BtnViewAllPrg;
    TCVOraQuery* rows = tab == TabCentriCosto ? CdcRows() : PrgRows();
    try {
        // The toggle's state goes to the data module with the year and number of the variation on
        // the page. A database error is shown, and the display and buttons below are still brought
        // up to date.
        m_dm->DettagliDellaVariazione(rows, Budget(), b->isChecked(), d->headYear, d->headNumber);
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(m_caption, e.message(), IconError, BtnOk);
    }
    MostraDettaglio();
    AbilitaDettagli();
}

// Sets the detail buttons from three things: whether the variation is posted, the mode, and
// whether rows exist. A posted variation turns all eleven off. Call it after any change to these
// or to the rows, since it also recomputes the totals.
void TFormVariazioni::AbilitaDettagli()
{
    const bool mod = m_mode == ModeModifica, ric = m_mode == ModeRicerca;
    const QList<QPushButton*> all{BtnNuovoDettaglio, BtnModificaDettaglio, BtnCancellaDettaglio, BtnNuovoCdc, BtnModificaCdc, BtnCancellaCdc,
                                  BtnViewAllCdc, BtnNuovoPrg, BtnModificaPrg, BtnCancellaPrg, BtnViewAllPrg};
    if (Esecutiva()) {
        for (QPushButton* b : all)
            b->setEnabled(false);
    } else {
        const bool chapters = HasRows(ChapterRows());
        // The first chapter row can be inserted into an empty list, so this button does not ask
        // for rows.
        BtnNuovoDettaglio->setEnabled(mod);
        BtnModificaDettaglio->setEnabled(mod && chapters);
        BtnCancellaDettaglio->setEnabled(mod && chapters);
        const struct {
            QPushButton *insert, *modify, *remove, *all;
            TDataSet* rows;
        } tabs[] = {{BtnNuovoCdc, BtnModificaCdc, BtnCancellaCdc, BtnViewAllCdc, CdcRows()},
                    {BtnNuovoPrg, BtnModificaPrg, BtnCancellaPrg, BtnViewAllPrg, PrgRows()}};
        for (const auto& t : tabs) {
            // With the toggle down, insert and change are off but deletion stays on. In
            // ModeModifica with rows and the toggle down, the result is insert off, modify off,
            // remove on, toggle off; in ModeRicerca with rows just the toggle works.
            const bool up = !t.all->isChecked();
            const bool rows = HasRows(t.rows);
            t.insert->setEnabled(mod && up);
            t.modify->setEnabled(mod && rows && up);
            t.remove->setEnabled(mod && rows);
            t.all->setEnabled(ric && rows);
        }
    }
    CalcolaTotali();
}

} // namespace corvan::budget
