// The life of a variation as the form moves it: confirmation with the act links and the posting,
// the undo of the posting, the reversal, the cancellation of the multi-year variations, the balance
// check, the totals under the grids and the surplus and re-assessment dialogs.

#include "budget_variations/FrmVariazioniPrivate.h"

#include "budget/structure/DMTabBase.h"
#include "budget_variations/DMVariazioni.h"
#include "budget_variations/FrmControlloQuad.h"
#include "budget_variations/FrmDlgAvAppli.h"
#include "budget_variations/FrmDlgVarDaRiac.h"
#include "budget_variations/FrmStorno.h"
#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "movements/MovementLabels.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace corvan::budget {

using namespace variations;
using table::ModeInserimento;
using table::ModeModifica;
using table::ModeRicerca;

// --- confirmation -----------------------------------------------------------------------------------------

bool TFormVariazioni::BtnConfermaClick()
{
    // The method is also called from code, as Esci does in "MODIFICA", so the button's state is
    // checked here as well. A disabled button gives false and nothing is touched.
    if (!BtnConferma->isEnabled())
        return false;
    if (!HasRows(ChapterRows())) {
        // a variation without rows is no variation: nothing to store, the change ends
        BtnRefreshClick();
        ImpostaStato(ModeViste);
        return true;
    }
    // a failed write keeps the mode, the lock and what was typed
    if (!AggiornaAtto())
        return false;
    // The act links are already stored at this point; the lock is for the posting part. A refused
    // lock skips the whole block, so the confirmation still ends at the common steps below and
    // returns true.
    if (BloccaCiclo()) {
        if (Esecutiva()) {
            // An executive variation is posted without a question. With an incomplete act the &&
            // stops before Contabilizza, nothing is posted and the confirmation goes on to its
            // normal end.
            if (AttoCompleto() && !Contabilizza()) {
                ShowMsgDlg(m_caption, tr("Attenzione! La variazione non può essere contabilizzata."), IconWarning, BtnOk);
                return false;
            }
        } else if (!Quadratura(L("S"))) {
            // A variation that does not balance stays stored but is not posted, and the user is
            // not asked about it. True is returned because the change itself has been confirmed.
            SbloccaCiclo();
            ImpostaStato(ModeRicerca);
            BtnRefreshClick();
            RicaricaTestata();
            AbilitaControlli();
            return true;
        } else if (Budget() && CBEsecBil->isEnabled() && CBEsecBil->isChecked() && EdtOrgDelBil->isEnabled() &&
                   EdtOrgDelBil->GetText().trimmed().isEmpty()) {
            // Example: the executive box ticked, act 12 with its date, organ left empty. The
            // warning is shown, the else-if chain ends here without a posting, and the common end
            // below still runs.
            ShowMsgDlg(m_caption, tr("Attenzione! La variazione può essere contabilizzata solo se si inseriscono l'Atto, la Data e l'organo deliberante."),
                       IconWarning, BtnOk);
        } else if (AttoCompleto() &&
                   ShowMsgDlg(m_caption, tr("La variazione verrà contabilizzata. Confermi?"), IconInfo, BtnOk | corvan::BtnAnnulla) == ResultOk &&
                   !Contabilizza()) {
            // Reached when the act is complete, the user pressed Ok and the posting then failed.
            // Annulla makes the && chain stop earlier, so a declined posting ends like a normal
            // confirmation.
            ShowMsgDlg(m_caption, tr("Attenzione! La variazione non può essere contabilizzata."), IconWarning, BtnOk);
            return false;
        }
    }
    // Common end for a posted variation, a declined posting, an incomplete act and a refused lock.
    // The failures above return before this line and so do not leave the mode here.
    SbloccaCiclo();
    BtnRefreshClick();
    RicaricaTestata();
    ImpostaStato(ModeRicerca);
    return true;
}

// Stores the links to the acts, not the posting. The plan has one act and takes its key from the
// loaded header; the budget has two acts and takes its key from the current chapter row. That row
// must exist, which BtnConfermaClick makes sure of before it calls this.
bool TFormVariazioni::AggiornaAtto()
{
    if (!Budget()) {
        QStringList args{d->headYear, d->headNumber, IdAttoPEG(), GetSessionCode()};
        return CallStoredFunction(BudgetProc(), L("PkGestVarPEG"), L("fnCFVarPEGAttoUpd"), args);
    }
    TCVOraQuery* rows = ChapterRows();
    QStringList args{Text(rows, "ESER"), Text(rows, "NUMVARBIL"), IdAttoPEG(), IdAttoBil(), GetSessionCode()};
    return CallStoredFunction(BudgetProc(), L("PKGestVarBil"), L("fnCFVarBilAttoUpd"), args);
}

// Tests whether the fields that a posting needs are filled, not whether their content is right.
// The texts are trimmed, so blanks count as empty. Number and date are enough for the plan; the
// same two with an empty organ are not complete for the budget.
bool TFormVariazioni::AttoCompleto() const
{
    if (!Budget())
        return !EdtNumDelPEG->GetText().trimmed().isEmpty() && !EdtDataDelPEG->GetText().trimmed().isEmpty();
    return !EdtNumDelBil->GetText().trimmed().isEmpty() && !EdtDataDelBil->GetText().trimmed().isEmpty() &&
        !EdtOrgDelBil->GetText().trimmed().isEmpty();
}

// Posts the variation of the current chapter row through the stored function of the form's kind
// and returns its outcome. The arguments travel as a plain list without names, so their order is
// part of the call.
bool TFormVariazioni::Contabilizza()
{
    TCVOraQuery* rows = ChapterRows();
    const QString year = Text(rows, "ESER"), number = Text(rows, NumberField(Budget()));
    if (!Budget()) {
        QStringList args{year, number, EdtNumDelPEG->GetText().trimmed(), EdtDataDelPEG->GetText().trimmed(), GetSessionCode(), L("?")};
        return CallStoredFunction(BudgetProc(), L("PKGestVarPEG"), L("fnCFVarPEGContab"), args);
    }
    const QString act = EdtNumDelBil->GetText().trimmed(), date = EdtDataDelBil->GetText().trimmed();
    // The page has one number and one date for the act, and the budget function takes the pair
    // twice, before and after the organ.
    QStringList args{year, number, act, date, EdtOrgDelBil->GetText().trimmed(), act, date, GetSessionCode(), L("?")};
    return CallStoredFunction(BudgetProc(), L("PKGestVarBil"), L("fnCFVarBilContab"), args);
}

// The balance is worked out by the database and not from the totals on the page. The flag is
// handed on unchanged: the confirmation passes "S", the check button "N".
bool TFormVariazioni::Quadratura(const QString& flag)
{
    TCVOraQuery* rows = ChapterRows();
    QStringList args{Text(rows, "ESER"), Text(rows, NumberField(Budget())), flag, GetSessionCode(), L("?")};
    return Budget() ? CallStoredFunction(BudgetProc(), L("PkGestVarBil"), L("FnCFVarBilQuadr"), args)
                    : CallStoredFunction(BudgetProc(), L("PkGestVarPEG"), L("FnCFVarPEGQuadr"), args);
}

// Puts the list back on the variation whose key is kept in headYear and headNumber and loads its
// header again. The callers run it after a refresh, which may have left the list elsewhere.
// Without a key it does nothing.
void TFormVariazioni::RicaricaTestata()
{
    TCVOraQuery* h = Headers();
    if (!h || d->headYear.isEmpty() || d->headNumber.isEmpty())
        return;
    const QString fields = L("ESER;") + L(NumberField(Budget()));
    const QVariantList key{d->headYear.toLongLong(), d->headNumber.toLongLong()};
    if (!h->active() || !h->locate(fields, key)) {
        // the list's narrowing no longer shows it: the list shows it alone
        h->close();
        // Both kinds use the same parameter names, so the two lines that fill them serve either
        // condition.
        h->setFilterSql(Budget() ? L("ESER = :HESER AND NUMVARBIL = :HNUMVAR") : L("ESER = :HESER AND NUMVARPEG = :HNUMVAR"));
        h->paramByName(L("HESER")).setAsInteger(key.at(0).toLongLong());
        h->paramByName(L("HNUMVAR")).setAsInteger(key.at(1).toLongLong());
        // The search box filters the rows on top of the SQL condition. Left on, that filter could
        // hide the one row asked for here.
        h->setFiltered(false);
        OpenQuietly(h);
    }
    // The reopened list can be empty, for instance when the variation is gone; the page then keeps
    // what it shows.
    if (HasRows(h))
        CaricaTestata();
}

// --- undo, reversal, multi-year cancellation --------------------------------------------------------------

void TFormVariazioni::BtnAnnEsecClick()
{
    if (!BtnAnnEsec->isEnabled())
        return;
    // The lock is taken before the question, so it is already held when the user answers. If it is
    // refused, the method goes straight to the reload.
    if (BloccaCiclo()) {
        if (ShowMsgDlg(m_caption, tr("Sicuri di voler annullare l'Esecutività della variazione?"), IconInfo, BtnOk | corvan::BtnAnnulla) == ResultOk) {
            TCVOraQuery* rows = ChapterRows();
            QStringList args{Text(rows, "ESER"), Text(rows, NumberField(Budget())), GetSessionCode(), L("?")};
            // The outcome is not read: success, failure and Annulla all end in the same release
            // and reload, and the page shows what is then stored.
            CallStoredFunction(BudgetProc(), Budget() ? L("PkGestVarBil") : L("PkGestVarPEG"),
                               Budget() ? L("fnCFVarBilContabAnn") : L("fnCFVarPegContabAnn"), args);
        }
        // the lock was taken for this operation only
        SbloccaCiclo();
    }
    BtnRefreshClick();
    RicaricaTestata();
    AbilitaControlli();
}

void TFormVariazioni::BtnStornoVarClick()
{
    if (!BtnStornoVar->isEnabled())
        return;
    // a refused lock calls nothing: the form shows the variation as it now is
    if (!BloccaCiclo()) {
        BtnRefreshClick();
        RicaricaTestata();
        AbilitaControlli();
        return;
    }
    QString date;
    bool reversed = false;
    // The dialog fills the date through the reference and gives 1 when it is confirmed. Any other
    // result calls nothing and leaves "reversed" false.
    if (TFormStorno::ShowForm(date) == 1) {
        // Key and act come from the header as loaded, not from the edit boxes, so text typed but
        // not stored has no part in the reversal. The plan's call has 4 + 2 = 6 arguments; the
        // budget's puts three more before the date and has 9.
        QStringList args{d->headYear, d->headNumber, d->headActNumber, d->headActDate};
        if (Budget())
            args << d->headOrg << d->headActNumberCor << d->headActDateCor;
        args << date.trimmed() << GetSessionCode();
        reversed = Budget() ? CallStoredFunction(BudgetProc(), L("PKGestVarBil"), L("fnCFVarBilStorno"), args)
                            : CallStoredFunction(BudgetProc(), L("PKGestVarPEG"), L("fnCFVarPEGStorno"), args);
    }
    SbloccaCiclo();
    BtnRefreshClick();
    // After a reversal the form goes back to the list. After a cancelled dialog or a failed call
    // it stays on the variation, with header and controls brought up to date.
    if (reversed) {
        ImpostaStato(ModeViste);
    } else {
        RicaricaTestata();
        AbilitaControlli();
    }
}

void TFormVariazioni::BtnCancellaVarPlurClick()
{
    if (!BtnCancellaVarPlur->isEnabled())
        return;
    if (ShowMsgDlg(m_caption, tr("Sicuri di voler cancellare tutte le Variazioni di Bilancio e di PEG sul Pluriennale?"), IconInfo,
                   BtnOk | corvan::BtnAnnulla) == ResultOk) {
        // one call for the budget and the plan variations, whatever the form's kind
        QStringList args{Year(), GetSessionCode()};
        CallStoredFunction(BudgetProc(), L("PKGestVarBil"), L("fnCFVarBilPegPlurDel"), args);
    }
    // Both refreshes run after Annulla too. They keep the position, so the user is not thrown back
    // to the first row.
    table::RefreshKeepingPosition(ChapterRows());
    table::RefreshKeepingPosition(Headers());
}

// --- balance and totals -----------------------------------------------------------------------------------

void TFormVariazioni::CalcolaTotali()
{
    TDMVariazioni* dm = m_dm;
    if (!dm)
        return;
    if (!Budget()) {
        // The old value is put back at the end instead of a plain false, because a caller may
        // itself be filling the form and still need its handlers quiet.
        const bool was = d->showing;
        d->showing = true;
        // The grids stand in the order of the tabs and of d->footers, the columns in the order of
        // the footer labels. The field names differ from grid to grid, so the position and not the
        // name tells what a sum means.
        const struct {
            TDataSet* rows;
            const char* columns[4];
            QLabel* difference;
        } grids[] = {{dm->CFVarPEGCap, {"STANZIATO", "VARAUM", "VARDIM", "ASSESTATO"}, LblTotCapPEG},
                     {dm->CFCdcVarPeg, {"STANZIATOCDC", "VARAUM", "VARDIM", "ASSESTATO"}, LblTotCdcPEG},
                     {dm->CFPrgVarPeg, {"STANZIATOPROG", "VARAUM", "VARDIM", "ASSESTATOPROG"}, LblTotPrgPEG}};
        for (int g = 0; g < 3; ++g) {
            Amount sums[4];
            for (int c = 0; c < 4; ++c) {
                sums[c] = movements::SumColumn(grids[g].rows, L(grids[g].columns[c]));
                d->footers[g][c]->setText(FormatCurrency(sums[c]));
            }
            // Increases less decreases: 500,00 and 300,00 show 200,00, and equal sums show zero.
            grids[g].difference->setText(FormatCurrency(sums[1] - sums[2]));
        }
        d->showing = was;
        return;
    }
    for (TDataSet* ds : {static_cast<TDataSet*>(dm->TotVarBilCap), static_cast<TDataSet*>(dm->TotVarBilCdC),
                         static_cast<TDataSet*>(dm->TotVarBilPrg), static_cast<TDataSet*>(dm->TotAppliVar)}) {
        // The try stands inside the loop so that one total that cannot be read does not keep the
        // next ones from being read.
        try {
            if (ds->active())
                table::RefreshKeepingPosition(ds);
            else
                OpenQuietly(ds);
        } catch (const EDatabaseError&) {
        }
    }
    // Money gives 0 when there is no current row, so a label then shows a zero amount.
    auto show = [](QLabel* l, TDataSet* ds, const char* field) { l->setText(FormatCurrency(Money(ds, field))); };
    show(LblMinnCap, dm->TotVarBilCap, "MINN");
    show(LblMaggCap, dm->TotVarBilCap, "MAGG");
    show(LblFPV, dm->TotVarBilCap, "FPV");
    show(LblTotAppli, dm->TotAppliVar, "TOTAPPLI");
    show(LblMinnCdc, dm->TotVarBilCdC, "MINN");
    show(LblMaggCdc, dm->TotVarBilCdC, "MAGG");
    show(LblMinnPrg, dm->TotVarBilPrg, "MINN");
    show(LblMaggPrg, dm->TotVarBilPrg, "MAGG");
}

void TFormVariazioni::BtnControlloQuadClick()
{
    QPushButton* b = Budget() ? BtnControlloQuadBil : BtnControlloQuadPEG;
    if (!b->isEnabled())
        return;
    // Unlike the confirmation, this check takes no lock and stores no act link first. When the
    // answer is not positive, the dialog with the details opens instead of a message.
    if (Quadratura(L("N")))
        ShowMsgDlg(m_caption, tr(" La quadratura dei dettagli inseriti risulta essere positiva "), IconWarning, BtnOk);
    else
        TFormControlloQuad::ShowForm(m_kind);
}

// --- surplus and re-assessment ----------------------------------------------------------------------------

void TFormVariazioni::LblAvanzoClick()
{
    if (Budget() && LblAvanzo->isEnabled())
        TFormDlgAvAppli::ShowForm();
}

void TFormVariazioni::BtnImpVarRiaccClick()
{
    if (!Budget() || !BtnImpVarRiacc->isEnabled())
        return;
    if (TFormDlgVarDaRiac::ShowForm(Year()) != 1)
        return;
    BtnRefreshClick();
    // setChecked does not send the clicked signal, so the handler is called by hand. Showing
    // everything lifts the tree's condition, which could otherwise hide variations that the dialog
    // has just brought in.
    BtnViewAll->setChecked(true);
    BtnViewAllClick();
}

} // namespace corvan::budget
