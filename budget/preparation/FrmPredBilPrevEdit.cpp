// The forecast preparation form: the amount panels, the modes and the locked correction of one row.
// A row is corrected under its lock as the correcting forms do.

#include "budget/preparation/FrmPredBilPrev.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const QString kRicerca = QStringLiteral("RICERCA");
const QString kModifica = QStringLiteral("MODIFICA");
const QString kInserimento = QStringLiteral("INSERIMENTO");
const QString kOffset = QStringLiteral("#OFFSET"); // the FPV offset in place of a row's column

// A null pointer, a closed data set and an open one with no records all count as having no rows.
// The null test comes first because the other two calls need an object.
bool HasRows(TDataSet* d) { return d && d->active() && !d->isEmpty(); }

QString Text(TDataSet* d, const QString& field)
{
    // The Latin-1 bytes are a temporary that lives to the end of this statement, so the pointer is
    // valid during the call and must not be kept in a variable.
    return table::Field(d, field.toLatin1().constData());
}

// A missing field or a data set without rows gives zero cents, so a zero shown on a panel may also
// mean that there was nothing to read.
Amount AmountOf(TDataSet* d, const char* field)
{
    TField* f = HasRows(d) ? d->findField(L(field)) : nullptr;
    return f ? f->asAmount() : Amount::fromCents(0);
}

} // namespace

// The entity of a page's rows and the columns of its key after the year.
struct TFormPredBilPrev::RowCall {
    const char* entity;
    // Column names in the order in which rowKeys emits their values. kOffset may stand among them
    // and is never looked up as a column.
    QStringList keys;
};

// The table is indexed by page number, so its entries must stay in the order of the Page values,
// the same order as the array in PageQuery. Nothing checks the range here: the caller must pass 0
// to PageCount - 1. The table is static, so the returned reference stays valid.
const TFormPredBilPrev::RowCall& TFormPredBilPrev::rowCall(int page) const
{
    static const RowCall calls[PageCount] = {
        {"CFBilPrev", {L("APP"), L("UEB")}},
        {"CFStampaBilRiepPerSer", {L("CODSER"), L("CODFNZ"), L("CODTIT"), L("CODINT"), L("PRG")}},
        {"CFStampaBilSpesePerPrg", {L("NOMPGMITA"), L("CODTIT"), L("CODINT"), L("PRG")}},
        {"CFBilPre118", {L("APP"), L("UEB118"), L("NUMRIGA")}},
        {"CFBilPre118FPV", {kOffset, L("CODMIS"), L("CODPROGR")}},
        {"CFBilPre118FDel", {L("UEB118"), L("NUMRIGA")}},
        {"CFBilPrev118FondiUE", {L("UEB118"), L("NUMRIGA")}},
        {"CFBilPre118FSC", {L("NUMESERPLUR"), L("UEB118"), L("NUMRIGA")}},
        {"CFBilPre118EqBil", {L("NUMRIGA")}},
        {"CFBilPre118LimDeb", {L("NUMRIGA")}},
        {"CFBilPre118RisAmmPres", {L("NUMRIGA")}},
    };
    return calls[page];
}

// The distance in years between the year chosen in EserPlurFPV and the form's year. With ESER
// "2016" and 2018 chosen it returns "2". If either text is not a whole number the result is "0",
// as if the form's own year were chosen.
QString TFormPredBilPrev::OffsetFPV() const
{
    bool a = false, b = false;
    const qint64 chosen = EserPlurFPV->LookupValue().toLongLong(&a), year = ESER.toLongLong(&b);
    return a && b ? QString::number(chosen - year) : L("0");
}

// The year always leads, then the page's columns follow in table order. For PgFPV the list is the
// year, the offset, CODMIS and CODPROGR; the offset comes from the combo and not from the row.
QStringList TFormPredBilPrev::rowKeys(int page) const
{
    TDataSet* row = PageQuery(page);
    QStringList keys{ESER};
    for (const QString& column : rowCall(page).keys)
        keys << (column == kOffset ? OffsetFPV() : Text(row, column));
    return keys;
}

// The values are the raw texts of the edits, not parsed here, and only their position tells one
// from another. Adding or moving an edit in a list therefore shifts the meaning of those after it.
// PgBilancio ends with a third entry, "S" or "N", for the check box.
QStringList TFormPredBilPrev::typedAmounts(int page) const
{
    auto texts = [](std::initializer_list<controls::TCVCurrencyEdit*> edits) {
        QStringList out;
        for (controls::TCVCurrencyEdit* e : edits)
            out << e->GetText();
        return out;
    };
    switch (page) {
    case PgBilancio: return texts({EdtChiuso, EdtCorso}) << (CBIva->isChecked() ? L("S") : L("N"));
    case PgServizi: return texts({EdtImpChiusoServ, EdtImpCorsoServ});
    case PgProgrammi: return texts({EdtImpChiuso, EdtImpCorso});
    case PgBil118: return texts({EdtRes, EdtAssest});
    case PgFPV: return texts({EdtFPVColD, EdtFPVColE, EdtFPVColF});
    case PgFunDel: return texts({EdtResFDel, EdtAssestFDel});
    case PgFondi: return texts({EdtResFondi, EdtAssestFondi});
    case PgFSC: return texts({EdtStanziniFSC, EdtFondoObb, EdtPercAcc, EdtFondoEff});
    case PgEqBil: return texts({EdtPrev1, EdtPrev2, EdtPrev3});
    case PgLimDeb: return texts({EdtImportoDebLim});
    default: return texts({EdtImportoRisAmmPres});
    }
}

QString TFormPredBilPrev::entityOf(int page) const { return L(rowCall(page).entity); }

// Decides from the current row whether ModificaAct may be offered. A page without rows never
// allows it; PgBilancio and PgFPV reach the default and allow it for any row they have.
bool TFormPredBilPrev::pageAllowsModifica(int page) const
{
    TDataSet* row = PageQuery(page);
    if (!HasRows(row))
        return false;
    switch (page) {
    case PgServizi:
    // A row with PRG 2 can be corrected, one with PRG 3 cannot.
    case PgProgrammi: return Text(row, L("PRG")).toLongLong() <= 2;
    case PgBil118:
    case PgFunDel:
    case PgFondi: {
        const qint64 n = Text(row, L("NUMRIGA")).toLongLong();
        // These are the two row numbers for which AbilitaControlli opens at least one edit, so the
        // two tests must change together. A NUMRIGA that is not a number reads as 0 and is
        // refused.
        return n == 1 || n == 3;
    }
    case PgFSC:
    case PgEqBil:
    case PgLimDeb:
    case PgRisAmmPres: return Text(row, L("FLMODIFICAB")) == L("S");
    default: return true;
    }
}

// --- modes ---------------------------------------------------------------------------------------------------

bool TFormPredBilPrev::ImpostaModo(const QString& mode)
{
    // A mode change requested while another is still running is refused, so nothing raised by
    // locking or releasing the row can start a second change inside the first.
    if (m_settingMode)
        return false;
    m_settingMode = true;
    bool accepted = false;
    // Asking for MODIFICA while already in it succeeds without locking again. Otherwise the right
    // is tested before BloccaRiga, so a user without it never takes a lock, and a failed lock
    // leaves the mode as it was.
    if (mode == kModifica) {
        // amounts are written by the modification right alone (the delete right writes nothing here)
        accepted = FormMode == kModifica || (Right(3) && BloccaRiga());
    } else if (mode == kInserimento) {
        accepted = Right(2);
    } else if (mode == kRicerca) {
        // Going back to the search is always accepted, and the row is released only when a
        // correction was under way, since the other modes take no lock here.
        accepted = true;
        if (FormMode == kModifica)
            RilasciaRiga();
    }
    // The mode changes only after the lock or the release has run, so both of those still see the
    // old mode. An unknown mode text leaves accepted false and changes nothing.
    if (accepted)
        FormMode = mode;
    // From here on the code runs after a refusal too, and uses FormMode and not the requested
    // mode, so the controls show the mode really in force.
    m_settingMode = false;
    AbilitaControlli();
    StatusBar->Panel(2)->setText(FormMode);
    const bool modifying = FormMode == kModifica;
    // The locked row must remain the current one, because the keys and the page's rules are read
    // from it; a disabled grid keeps the user from moving off it.
    ActiveGrid()->setEnabled(!modifying);
    PnlRicerca->setEnabled(FormMode == kRicerca);
    PnlRicercaPrn->setEnabled(FormMode == kRicerca);
    return accepted;
}

// Works in two passes: the first sets the amount edits from the mode alone, the second narrows or
// widens that for the page and row being corrected. It depends on the current row, so MostraRiga
// calls it after each row it shows, and ImpostaModo after each mode change.
void TFormPredBilPrev::AbilitaControlli()
{
    const bool modifying = FormMode == kModifica, browsing = FormMode == kRicerca;
    // while a row is locked neither the page nor the year changes
    PnlAnno->setEnabled(!modifying);
    PageControl->setEnabled(!modifying);
    const QList<controls::TCVCurrencyEdit*> fpv{EdtFPVColD, EdtFPVColE, EdtFPVColF};
    // The three FPV edits are left disabled by this pass even during a correction; only the PgFPV
    // test further down opens them.
    for (QWidget* panel : AmountPanels)
        for (controls::TCVCurrencyEdit* e : panel->findChildren<controls::TCVCurrencyEdit*>())
            e->SetEnabled(modifying && !fpv.contains(e));
    CBIva->setEnabled(modifying);
    if (modifying) {
        const int page = CurrentPage();
        TDataSet* row = PageQuery(page);
        const qint64 line = Text(row, L("NUMRIGA")).toLongLong();
        const bool typed = Text(row, L("FLMODIFICAB")) == L("S");
        const struct {
            int page;
            controls::TCVCurrencyEdit *residual, *forecast;
        } harmonised[] = {{PgBil118, EdtRes, EdtAssest}, {PgFunDel, EdtResFDel, EdtAssestFDel}, {PgFondi, EdtResFondi, EdtAssestFondi}};
        for (const auto& h : harmonised)
            if (h.page == page) {
                // row 2 is computed; on the cash row only the final forecast is corrected
                h.residual->SetEnabled(line == 1);
                h.forecast->SetEnabled(line == 1 || line == 3);
            }
        if (page == PgFPV)
            for (controls::TCVCurrencyEdit* e : fpv)
                e->SetEnabled(true);
        // On these pages the row's own flag overrules the first pass: unless FLMODIFICAB is "S",
        // the edits close again.
        if (page == PgFSC || page == PgEqBil || page == PgLimDeb)
            for (controls::TCVCurrencyEdit* e : AmountPanels[page]->findChildren<controls::TCVCurrencyEdit*>())
                e->SetEnabled(typed);
    }
    for (QAction* a : {TrovaAct, InserisciAct, CancellaAct})
        a->setEnabled(false);
    // The answer of pageAllowsModifica belongs to one row, so this must be worked out again
    // whenever the current row or page changes.
    ModificaAct->setEnabled(Right(3) && browsing && pageAllowsModifica(CurrentPage()));
    AbbandonaAct->setEnabled(Right(3) && modifying);
    ConfermaAct->setEnabled(Right(3) && modifying);
    for (QToolBar* bar : {TBNavigazione, TBStampa, TBLingua})
        bar->setEnabled(Right(3) && browsing);
    BtnStampa->setEnabled(Right(5));
}

// --- the row shown -----------------------------------------------------------------------------------------

void TFormPredBilPrev::MostraRiga()
{
    // a row being corrected keeps what was typed; nothing is shown while inserting
    if (FormMode == kModifica || FormMode == kInserimento || m_showingRow)
        return;
    // Setting the controls below may raise events that lead back here; the flag makes such a
    // nested call return at once.
    m_showingRow = true;
    const Page page = CurrentPage();
    TDataSet* row = PageQuery(page);
    auto amount = [row](controls::TCVCurrencyEdit* e, const char* field) { e->SetAmount(AmountOf(row, field)); };
    // Shows the field's display text, unlike the code labels filled through Text, and empties the
    // label when there is no row or no such field, so nothing remains from the previous row.
    auto shown = [row](QLabel* l, const char* field) {
        l->setText(HasRows(row) && row->findField(L(field)) ? table::ShownText(row->findField(L(field))).trimmed() : QString());
    };
    auto levels = [&](Levels& lv) {
        // The columns count from 1 and the arrays from 0: n = 0 reads CODICE1 and DES1, n = 3
        // reads CODICE4 and DES4.
        for (int n = 0; n < 4; ++n) {
            lv.code[n]->setText(Text(row, QStringLiteral("CODICE%1").arg(n + 1)));
            shown(lv.description[n], QStringLiteral("DES%1").arg(n + 1).toLatin1().constData());
        }
    };
    switch (page) {
    case PgBilancio:
        amount(EdtChiuso, "ESERCHIUSO");
        amount(EdtCorso, "ESERCORSO");
        CBIva->setChecked(Text(row, L("RILIVA")) == L("S"));
        // The label follows the box just set, so this line must stay after it.
        LblRilIva->setVisible(CBIva->isChecked());
        LblAnnoChiuso->setText(Text(row, L("ANNOCHIUSO")));
        LblAnnoCorso->setText(Text(row, L("ANNOCORSO")));
        for (auto [code, des, codeField, desField] :
             {std::tuple{LblCodTit, LblTit, "CODTIT", "DESTIT"}, std::tuple{LblCodCatFun, LblCatFun, "CODCAT", "DESCAT"},
              std::tuple{LblCodRis, LblRis, "CODRIS", "DESRIS"}, std::tuple{LblCodSer, LblSer, "CODSER", "DESSER"},
              std::tuple{LblCodInt, LblInt, "CODINT", "DESINT"}}) {
            code->setText(Text(row, L(codeField)));
            shown(des, desField);
        }
        break;
    case PgServizi:
        amount(EdtImpChiusoServ, "IMPCHIUSO");
        amount(EdtImpCorsoServ, "IMPCORSO");
        shown(LblTitServ, "DESTIT");
        shown(LblServizio, "DESSER");
        shown(LblTipoServ, "DESTIPO");
        shown(LblIntServ, "DESINT");
        break;
    case PgProgrammi:
        amount(EdtImpChiuso, "IMPCHIUSO");
        amount(EdtImpCorso, "IMPCORSO");
        shown(LblTitPrn, "DESTIT");
        shown(LblProg, "NOMPGM");
        shown(LblTipo, "DESTIPO");
        shown(LblIntPrn, "DESINT");
        break;
    case PgBil118:
        amount(EdtRes, "RESPRESUNTI");
        amount(EdtAssest, "ASSESTATO");
        levels(Levels118);
        break;
    case PgFPV:
        amount(EdtFPVColD, "D");
        amount(EdtFPVColE, "E");
        amount(EdtFPVColF, "F");
        LblCodMisFPV->setText(Text(row, L("CODMIS")));
        shown(LblDesMisFPV, "DESMIS");
        LblCodProgrFPV->setText(Text(row, L("CODPROGR")));
        shown(LblDesProgrFPV, "DESPROGR");
        break;
    case PgFunDel:
        amount(EdtResFDel, "RESPRESUNTI");
        amount(EdtAssestFDel, "ASSESTATO");
        levels(LevelsFDel);
        break;
    case PgFondi:
        amount(EdtResFondi, "RESPRESUNTI");
        amount(EdtAssestFondi, "ASSESTATO");
        levels(LevelsFondi);
        break;
    case PgFSC:
        amount(EdtStanziniFSC, "STANZINI");
        amount(EdtFondoObb, "FONDOOBB");
        amount(EdtFondoEff, "FONDOEFFET");
        amount(EdtPercAcc, "PERCACCANT");
        break;
    case PgEqBil:
        amount(EdtPrev1, "PREV1");
        amount(EdtPrev2, "PREV2");
        amount(EdtPrev3, "PREV3");
        break;
    case PgLimDeb: amount(EdtImportoDebLim, "PREV"); break;
    default: amount(EdtImportoRisAmmPres, "PREV"); break;
    }
    // The flag is cleared before the controls are enabled, and that last call offers or withdraws
    // ModificaAct for the row now shown.
    m_showingRow = false;
    AbilitaControlli();
}

} // namespace corvan::budget
