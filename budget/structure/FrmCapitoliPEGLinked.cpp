// The chapters form as the starting point of what surrounds the plan: the linked tables, the change of
// a chapter's centre, the cash initialisation of the year, the adjusted amounts, the balance and the
// check of the plan and its print by centre and manager.

#include "budget/structure/DMPEG.h"
#include "budget/structure/FrmAnagrCap.h"
#include "budget/structure/FrmCapitoliPEG.h"
#include "budget/structure/FrmClassificazioni.h"
#include "budget/structure/FrmControllo.h"
#include "budget/structure/FrmDlgAssestato.h"
#include "budget/structure/FrmDlgCodCdrUpd.h"
#include "budget/structure/FrmStampaPEGResp.h"
#include "budget/structure/FrmTotali.h"
#include "budget/structure/FrmVociBE.h"
#include "base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "budget/structure/DMTabBase.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }
} // namespace

// Fills containers the caller has already laid out, and expects two things of them: a tool box
// with at least one page, so that index 1 is the second place, and a tool bar layout whose last
// item is its stretch.
void TFormCapitoliPEG::buildLinkedCommands(QToolBox* bar, QVBoxLayout* specials, QHBoxLayout* tools, QGridLayout* amounts)
{
    auto button = [this](QVBoxLayout* l, const char* name, const char* caption) {
        auto* b = TrCaption(new QPushButton(this), caption, tr);
        b->setObjectName(L(name));
        l->addWidget(b);
        return b;
    };
    auto* linked = new QWidget(bar);
    auto* ll = new QVBoxLayout(linked);
    TrCaption(linked, QT_TR_NOOP("Tabelle Collegate"), tr, CaptionRole::TabTitle);
    BtnRisorse = button(ll, "BtnRisorse", QT_TR_NOOP("Risorse"));
    BtnAnagrCap = button(ll, "BtnAnagrCap", QT_TR_NOOP("Anagr. Capitoli"));
    BtnClassificazioni = button(ll, "BtnClassificazioni", QT_TR_NOOP("Classificazioni"));
    ll->addStretch();
    bar->insertItem(1, linked, QString());

    BtnCodCdrUpd = button(specials, "BtnCodCdrUpd", QT_TR_NOOP("Modifica Centro Di Responsabilità"));
    BtnInizCassa = button(specials, "BtnInizCassa", QT_TR_NOOP("Inizializzazione Cassa"));

    BtnUpdAss = TrCaption(new QPushButton(this), QT_TR_NOOP("Assestato"), tr);
    BtnUpdAss->setObjectName(L("BtnUpdAss"));
    // The column count is read before the button is added, so the button opens a new column at the
    // right end of row 1: with columns 0 to 3 in use it goes to column 4.
    amounts->addWidget(BtnUpdAss, 1, amounts->columnCount());

    // Inserting at count() - 1 keeps the stretch last, so the calls below leave their buttons in
    // calling order: with five items, the stretch at index 4, the new button takes 4 and the
    // stretch moves to 5.
    auto tool = [&](const char* name, const char* text) {
        auto* b = TrCaption(new QToolButton(this), text, tr);
        b->setObjectName(L(name));
        // before the stretch that closes the tool bar
        tools->insertWidget(tools->count() - 1, b);
        return b;
    };
    btnQuadratura = tool("btnQuadratura", QT_TR_NOOP("Quadratura Bilancio"));
    btnCalcolo = tool("btnCalcolo", QT_TR_NOOP("Controllo Bilancio/FPV"));
    btnStampa = tool("btnStampa", QT_TR_NOOP("Stampa"));
    FrmFramLang1 = new forms::TFrmFramLang(this);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    // Added after the three buttons on purpose: it goes behind the stretch, and from then on
    // count() - 1 no longer points at the stretch.
    tools->addWidget(FrmFramLang1);

    connect(BtnRisorse, &QPushButton::clicked, this, [this] { Risorse(); });
    connect(BtnAnagrCap, &QPushButton::clicked, this, [this] { AnagrCap(); });
    connect(BtnClassificazioni, &QPushButton::clicked, this, [this] { Classificazioni(); });
    connect(BtnCodCdrUpd, &QPushButton::clicked, this, [this] { CodCdrUpd(); });
    connect(BtnInizCassa, &QPushButton::clicked, this, [this] { InizCassa(); });
    connect(BtnUpdAss, &QPushButton::clicked, this, [this] { UpdAss(); });
    connect(btnQuadratura, &QToolButton::clicked, this, [this] { Quadratura(); });
    connect(btnCalcolo, &QToolButton::clicked, this, [this] { Calcolo(); });
    connect(btnStampa, &QToolButton::clicked, this, [this] { StampaPEG(); });
}

// The commands marked "always" stay as they are in every mode.
void TFormCapitoliPEG::EnableLinkedCommands(bool search, bool duplicate)
{
    BtnCodCdrUpd->setEnabled(duplicate);
    // The same right that UpdAss() tests again for itself.
    BtnUpdAss->setEnabled(right(1) && search);
    btnStampa->setEnabled(right(5));
}

void TFormCapitoliPEG::Risorse() { TFormVociBE::ShowFormCapitoli(m_caption, m_user, false, m_rights); }

void TFormCapitoliPEG::AnagrCap()
{
    // The form is given this form's own data module, so its changes can touch a list that is open
    // here. An open list is reread in place and a closed one stays closed.
    TFormAnagrCap::ShowFormPeg(m_peg, m_caption, m_user, m_rights);
    if (m_peg->CfAnagraficaCapitoli->active())
        table::RefreshKeepingPosition(m_peg->CfAnagraficaCapitoli);
}

void TFormCapitoliPEG::Classificazioni() { TFormClassificazioni::ShowForm(m_caption, m_user, m_rights); }

// Returns true only when the dialog ended with 1. The lock is the last term of the condition, so
// it is not requested while the lower panel is hidden or the form is in another mode, and the
// early return has nothing to release.
bool TFormCapitoliPEG::CodCdrUpd()
{
    if (PPEG->isHidden() || m_mode != table::ModeRicerca || !LockChapter())
        return false;
    TFormDlgCodCdrUpd dialog(m_lockedId, this);
    const bool changed = dialog.exec() == 1;
    if (changed) {
        table::RefreshKeepingPosition(m_peg->CfCapitoliPegLkp);
        LoadChapter();
        PPEG->update();
    }
    // the lock was only for the dialog: the form stays in its mode
    ReleaseChapter();
    return changed;
}

// Overwrites the cash amounts of the chosen year after a confirmation. The lock is taken before
// the question, so each way out after that point has to go through release().
bool TFormCapitoliPEG::InizCassa()
{
    // in "MODIFICA" the form holds the chapter's lock already and keeps it
    const bool held = m_locked;
    if (!held && !LockChapter())
        return false;
    // Works on the copy in held, not on m_locked, which tells whether there is a lock now and not
    // who took it. Testing m_locked here would also give up the lock that "MODIFICA" still needs.
    auto release = [this, held] {
        if (!held)
            ReleaseChapter();
    };
    if (ShowMsgDlg(tr("Inizializzazione Cassa"), tr("Gli importi di cassa dell'anno scelto verranno sovrascritti. Sicuro di voler continuare?"),
                   IconWarning, BtnSi | BtnNo)
        != ResultYes) {
        release();
        return false;
    }
    QStringList args{Year().trimmed(), GetSessionCode(), L("?")};
    const bool ok = CallStoredFunction(BudgetProc(), L("PkContPEG"), L("fnInizializCassa"), args);
    // Released before the reload, whether or not the call succeeded.
    release();
    // reloaded also after a failure, which the call has shown
    table::RefreshKeepingPosition(m_peg->CfCapitoliPegLkp);
    LoadChapter();
    if (!PPEG->isHidden())
        PPEG->update();
    return ok;
}

// Edits the adjusted amounts inside a short stay in "MODIFICA": the mode is entered, the dialog
// runs, and the form returns to "RICERCA" whether the user saved, cancelled or never got into the
// mode. Returns true only after a save.
bool TFormCapitoliPEG::UpdAss()
{
    if (m_mode != table::ModeRicerca || !right(1))
        return false;
    SetMode(table::ModeModifica);
    bool saved = false;
    // SetMode() can leave the mode unchanged, so the mode actually reached decides whether the
    // dialog opens.
    if (m_mode == table::ModeModifica) {
        TFormDlgAssestato dialog(m_peg, m_caption, m_user, m_rights, this);
        saved = dialog.exec() == 1;
        if (saved) {
            // List and chapter are reread while the form is still in "MODIFICA"; the change of
            // mode comes last.
            table::RefreshKeepingPosition(m_peg->CfCapitoliPegLkp);
            LoadChapter();
        }
    }
    SetMode(table::ModeRicerca);
    return saved;
}

void TFormCapitoliPEG::Quadratura() { TFormTotali::ShowForm(DBLKEser->currentText()); }

void TFormCapitoliPEG::Calcolo() { TFormControllo::ShowForm(DBLKEser->currentText()); }

// The method is public and can be called without the button, so the right is tested here as well
// as in EnableLinkedCommands().
void TFormCapitoliPEG::StampaPEG()
{
    if (!right(5))
        return;
    forms::ShowWaitFrame(StatusBar, forms::WaitPrinting);
    // the print works on this form's base tables
    TFormStampaPEGResp::ShowForm(m_caption, m_user, false);
    // Reached when ShowForm() returns, so the wait frame covers the whole call.
    forms::HideWaitFrame();
}

} // namespace corvan::budget
