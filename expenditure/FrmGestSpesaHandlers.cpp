// The expenditure form's handlers that neither write nor print: the chapter-tree filter, the look-ups
// of the search and view edits, the register and overview buttons and the cyclic insertion.

#include "core/table/DataSetHelpers.h"
#include "expenditure/FrmGestSpesa.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/table/FrmLookUp.h"
#include "creditors/FramCredDeb.h"
#include "creditors/FrmDebCred.h"
#include "creditors/FrmDettCredDeb.h"
#include "expenditure/GestSpesaCalls.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmCastellettoCap.h"
#include "movements/MovementFormTools.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace corvan::expenditure {

namespace {

// Takes each byte of the literal as one Latin-1 character, which is enough for plain ASCII texts
// such as field names.
QString L(const char* s) { return QString::fromLatin1(s); }

using movements::form::SelectComboKey;
using movements::form::TakeComboKey;

} // namespace

// Builds the filter from the edits' text at the moment of the call, so it has to be called again
// after any of them, or a button it reads, changes.
void TFormGestSpesa::ApplyChapterTreeFilter()
{
    // While BtnViewAll is checked the present filter is left as it stands, not cleared.
    if ((BtnViewAll && BtnViewAll->isChecked()) || !m_views)
        return;
    // Any function other than liquidations and payment orders falls back on the commitments' tree.
    TCVOraQuery* tree = FormFunction == FunctionLiquidations    ? m_views->CFLiqPEG
                        : FormFunction == FunctionPaymentOrders ? m_views->CFManPEG
                                                                : m_views->CFImpPEG;
    if (!tree)
        return;
    // The old filter goes off first, so that the return below, taken when there is nothing to
    // filter on, leaves the whole tree showing.
    tree->setFiltered(false);
    const QString chapter = EdtCapitolo ? EdtCapitolo->GetText().trimmed() : QString();
    const QString article = EdtArticolo ? EdtArticolo->GetText().trimmed() : QString();
    const QString manager = EdtRespCap ? EdtRespCap->GetText().trimmed() : QString();
    // A missing check box or button counts as unchecked, so on commitments the restriction to
    // linked chapters is on by default.
    const bool linkedOnly = FormFunction == FunctionCommitments && !(ChkFiltroCollegati && ChkFiltroCollegati->isChecked()) &&
                            !(BtnResidui && BtnResidui->isChecked());
    // An article alone is no criterion: with an empty chapter and article 3 the tree stays
    // unfiltered.
    if (chapter.isEmpty() && manager.isEmpty() && !linkedOnly) {
        if (DBTreePEG)
            DBTreePEG->update();
        return;
    }
    // numbers compared as numbers (the edits admit digits only), the manager's code exactly as typed
    const qlonglong cap = chapter.toLongLong(), art = article.toLongLong();
    // The predicate captures by copy because it outlives this call; it holds no pointer to the
    // form or its edits.
    tree->setFilterPredicate([=](const TDataSet& d) {
        // A field the query lacks reads as empty text, which counts as 0 when compared with a
        // chapter or article number.
        const auto text = [&d](const char* name) {
            const TField* f = d.findField(QString::fromLatin1(name));
            return f ? f->asString().trimmed() : QString();
        };
        if (!chapter.isEmpty()) {
            // Typing 0120 finds a stored 120, since both become the number 120.
            if (text("CAP").toLongLong() != cap)
                return false;
            if (!article.isEmpty() && text("ART").toLongLong() != art)
                return false;
        }
        // a chapter list of commitments alone carries no such flag: it holds linked chapters only
        if (linkedOnly && d.findField(QStringLiteral("FLCONIMP")) && text("FLCONIMP") != QLatin1String("S"))
            return false;
        // As text, the codes 07 and 7 are different managers.
        return manager.isEmpty() || text("CODRESP") == manager;
    });
    tree->setFiltered(true);
    if (DBTreePEG)
        DBTreePEG->update();
}

// Moves the shared chapter list to the typed id. A list that is not open is left alone, and so is
// the current row when the edit is empty.
void TFormGestSpesa::EdtIdCapManChange()
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    const QString id = EdtIdCapMan ? EdtIdCapMan->GetText().trimmed() : QString();
    if (dm && dm->CfCapitoliPeg && dm->CfCapitoliPeg->active() && !id.isEmpty())
        dm->CfCapitoliPeg->locate(L("IDCAPITOLO"), id.toLongLong());
}

void TFormGestSpesa::SpeedButton2Click()
{
    if (!m_views)
        return;
    // The same choice of tree as in ApplyChapterTreeFilter; the two must agree, or the window
    // would open on a chapter of another tree.
    TDataSet* tree = FormFunction == FunctionLiquidations    ? static_cast<TDataSet*>(m_views->CFLiqPEG)
                     : FormFunction == FunctionPaymentOrders ? static_cast<TDataSet*>(m_views->CFManPEG)
                                                             : static_cast<TDataSet*>(m_views->CFImpPEG);
    movements::TFormCastellettoCap::ShowForm(table::TrimmedField(tree, "IDCAPITOLO"), QString(), QString(),
        QString(), QString(), quint8(FormFunction));
}

void TFormGestSpesa::BtnAnagrCredClick()
{
    // With an instance of the creditors' form already open, a second one is not started.
    if (!BtnAnagrCred || creditors::TFormDebCred::OpenInstance())
        return;
    if (BtnAnagrCred->isEnabled()) {
        // Disabled for as long as ShowForm runs, so that another click cannot come in through this
        // button.
        BtnAnagrCred->setEnabled(false);
        creditors::TFormDebCred::ShowForm(FormCaption, FormUser, FormRights);
        movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
        // A list not yet open stays closed; an open one is read again once ShowForm has returned.
        if (dm && dm->CfAnagrCredNoOrd && dm->CfAnagrCredNoOrd->active())
            calls::Reread(dm->CfAnagrCredNoOrd);
    }
    BtnAnagrCred->setEnabled(true);
}

void TFormGestSpesa::BtnDettCredClick(int kind)
{
    // The creditor's id is taken from the label on the page of the given kind, so the detail
    // opened is that of the creditor displayed there. A blank label opens nothing.
    QLabel* shown = kind == KindLiquidation ? DBText7 : kind == KindPaymentOrder ? DBText10 : DBText3;
    const QString id = shown ? shown->text().trimmed() : QString();
    if (id.isEmpty())
        return;
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    creditors::TFormDettCredDeb::ShowForm(session(), dm ? dm->Proc() : nullptr, id, this);
}

void TFormGestSpesa::LCredDebClick()
{
    if (FramCredDeb1)
        FramCredDeb1->LCredDebClick();
}

// The petty-cash vouchers charged on the current commitment.
void TFormGestSpesa::LblBecImpClick()
{
    QStringList io;
    // The list goes in empty and neither it nor the dialog's answer is read afterwards.
    OpenDialog(Dialog::BECImp, io);
}

// The menu item checks and unchecks itself before it is triggered.
void TFormGestSpesa::LoopInsClick()
{
    // By now isChecked() gives the new state, so unticking the item ends here without a message.
    if (!LoopIns || !LoopIns->isChecked())
        return;
    ShowMsgDlg(FormCaption, tr("Nota : Per terminare l'inserimento ciclico basta premere ") + QStringLiteral("\"%1\"").arg(tr("Annulla")),
               IconInfo, BtnOk);
    // Ticking the item starts the first insertion at once, through the same handler as the
    // ordinary insertion of the form's function.
    switch (FormFunction) {
    case FunctionLiquidations: NewLiqClick(); break;
    case FunctionPaymentOrders: NewManClick(); break;
    default: NewImpClick(); break;
    }
}

} // namespace corvan::expenditure
