/*
 * Adds or changes the share of a chapter assigned to one cost centre, working on temporary rows
 * that belong to the session. ShowForm checks the user's rights, Prepare fills the controls for
 * the mode, and Confirm sends an insert or an update through the stored procedures. A change works
 * on the current row of CfPEGCdc, so the caller must have positioned that dataset first. Typing a
 * code refreshes the description through CentreChanged, and closing the dialog reloads the dataset
 * whatever the outcome.
 */
#include "budget/structure/FrmDlgPEGCDC.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace corvan::budget {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
// Positions count from 1 and a string that is too short grants nothing. With "010", position 2
// reads index 1 and is granted, while position 4 is refused.
bool Granted(const QString& rights, int position) { return rights.size() >= position && rights.at(position - 1) == QLatin1Char('1'); }
}

TFormDlgPEGCDC::TFormDlgPEGCDC(TDMPEG* peg, const PegSplitContext& ctx, QWidget* parent) : TPegSplitDialog(peg, ctx, parent)
{
    setObjectName(L("FormDlgPEGCDC"));
    TrCaption(this, QT_TR_NOOP("Gestione P.E.G. per Centri di Costo"), tr, CaptionRole::WindowTitle);
    auto* g = new QGridLayout(Body());
    EdtCodCDC = new controls::TCVEdit(Body());
    EdtCodCDC->setObjectName(L("EdtCodCDC"));
    EdtCodCDC->SetEditMask(L("0000"));
    EdtCodCDC->SetMandatory(true);
    EdtDesCDC = new controls::TCVEdit(Body());
    EdtDesCDC->setObjectName(L("EdtDesCDC"));
    EdtDesCDC->setEnabled(false);
    // The object name is set together with the control, so the three amount edits can also be
    // found by name.
    auto money = [&](const char* name) {
        auto* e = new controls::TCVCurrencyEdit(Body());
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    EdtImpSta = money("EdtImpSta");
    EdtImpAssPrec = money("EdtImpAssPrec");
    EdtImpAssPlur = money("EdtImpAssPlur");
    LCdc = LookUpLink(Body(), "LCdc", QT_TR_NOOP("Codice C.D.C."), tr);
    g->addWidget(LCdc, 0, 0);
    g->addWidget(EdtCodCDC, 0, 1);
    g->addWidget(EdtDesCDC, 0, 2);
    g->addWidget(TrCaption(new QLabel(Body()), QT_TR_NOOP("Importo stanziato"), tr), 1, 0);
    g->addWidget(EdtImpSta, 1, 1);
    g->addWidget(TrCaption(new QLabel(Body()), QT_TR_NOOP("Assestato anno prec. "), tr), 2, 0);
    g->addWidget(EdtImpAssPrec, 2, 1);
    g->addWidget(TrCaption(new QLabel(Body()), QT_TR_NOOP("Assestato anno plur. "), tr), 3, 0);
    g->addWidget(EdtImpAssPlur, 3, 1);
    connect(LCdc, &QPushButton::clicked, this, [this] { LCdcClick(); });
    // Connected to the text itself, so the description follows the code whether it is typed or set
    // by Prepare.
    connect(EdtCodCDC, &QLineEdit::textChanged, this, [this] { CentreChanged(); });
}

// Insertion needs position 2; modification accepts either position 3 or 4. With "0010" a change is
// allowed and an insertion is not. Any other mode is refused.
bool TFormDlgPEGCDC::ModeAllowed(const QString& mode, const QString& rights)
{
    if (mode == L("INSERIMENTO"))
        return Granted(rights, 2);
    if (mode == L("MODIFICA"))
        return Granted(rights, 3) || Granted(rights, 4);
    return false;
}

int TFormDlgPEGCDC::ShowForm(TDMPEG* peg, const PegSplitContext& ctx, const QString& mode, const QString& chapterId,
                             const QString& stamp, QWidget* parent)
{
    // without the right the dialog would send an update with no mode at all
    if (!ModeAllowed(mode, ctx.rights)) {
        ShowMsgDlg(ctx.caption, tr("Operazione non consentita dai diritti dell'utente."), IconWarning, BtnOk);
        return 0;
    }
    TFormDlgPEGCDC dlg(peg, ctx, parent);
    dlg.Prepare(mode, chapterId, stamp);
    return dlg.exec();
}

void TFormDlgPEGCDC::Prepare(const QString& mode, const QString& chapterId, const QString& stamp)
{
    // The mode is set first and Confirm reads it back through Mode() to choose between update and
    // insert.
    SetDialogMode(mode);
    m_chapter = chapterId;
    m_stamp = stamp;
    const bool modify = mode == L("MODIFICA");
    // The centre identifies the row being changed, so in a modification neither the code nor its
    // look-up link can be used.
    EdtCodCDC->setEnabled(!modify);
    LCdc->setEnabled(!modify);
    // The two adjusted amounts are open in a modification alone, which matches Confirm: the insert
    // call does not send them.
    EdtImpAssPrec->SetEnabled(modify);
    EdtImpAssPlur->SetEnabled(modify);
    if (modify) {
        TDataSet* row = m_peg->CfPEGCdc;
        EdtCodCDC->SetText(row->fieldByName(L("CODCDC"))->asString());
        EdtImpSta->SetAmount(AmountOf(row->fieldByName(L("IMPSTA"))));
        EdtImpAssPrec->SetAmount(AmountOf(row->fieldByName(L("ASSESTANNPREC"))));
        EdtImpAssPlur->SetAmount(AmountOf(row->fieldByName(L("ASSESTANNPLUR"))));
    }
    // The total already assigned is the initial amounts plus increases minus decreases: 1000, 200
    // and 50 give 1150. COALESCE turns the sum over no rows into 0, and the row with centre '0' is
    // left out.
    ShowFigures(L("SELECT COALESCE(SUM(IMPSTA), 0) + COALESCE(SUM(IMPVARAUM), 0) - COALESCE(SUM(IMPVARDIM), 0) AS TOT "
                  "FROM CFPEGPERCDCTMP WHERE IDCAPITOLO = :ID AND CODSES = :CODSES AND CODCDC <> '0'"));
    // A new row starts from the amount still available, which the user can then lower.
    if (mode == L("INSERIMENTO"))
        EdtImpSta->SetAmount(Available());
}

void TFormDlgPEGCDC::CentreChanged()
{
    // The old description goes first, so an empty or unknown code never keeps the name of another
    // centre.
    EdtDesCDC->SetText(QString());
    const QString code = EdtCodCDC->GetText().trimmed();
    if (code.isEmpty())
        return;
    TCVOraQuery q(BudgetSession(), L("SELECT DESCDC FROM VWFRMCFCENTRIDICOSTORICAVO WHERE CODCDC = :CODCDC"));
    // The code is padded to four characters before the search, so "12" is looked up as "0012".
    q.paramByName(L("CODCDC")).setAsString(code.rightJustified(4, QLatin1Char('0')));
    q.open();
    if (!q.isEmpty())
        EdtDesCDC->SetText(q.fieldByName(L("DESCDC"))->asString().section(QChar(0x2021), 0, 0));
    q.close();
}

bool TFormDlgPEGCDC::LCdcClick()
{
    // Acquire is paired with Release below. The data source handed to the look-up belongs to this
    // module, so the release has to wait until the look-up has returned, and the result is kept in
    // a local for that reason.
    TDMTabBase* tab = TDMTabBase::Acquire();
    if (!tab->CfCentroCostoRicavo->active())
        tab->CfCentroCostoRicavo->open();
    table::TPar p;
    // These names equal the objectName values given in the constructor; keep the two in step. The
    // code goes in and comes back, the description just comes back.
    p.AddParam(L("EdtCodCDC"), L("CODCDC"), EdtCodCDC->GetText().trimmed(), L("INOUT"));
    p.AddParam(L("EdtDesCDC"), L("DESCDC"), QString(), L("OUT"));
    const bool chosen = table::ShowLookUp(this, p, tab->DsCentroCostoRicavo, m_ctx.caption, m_ctx.user);
    TDMTabBase::Release();
    return chosen;
}

bool TFormDlgPEGCDC::Confirm()
{
    if (!table::CheckMandatoryEdits(this))
        return false;
    const QString centre = EdtCodCDC->GetText().trimmed();
    if (Mode() == L("MODIFICA")) {
        // The arguments are positional, so their order must follow the stored procedure. The stamp
        // received by Prepare goes back with the update.
        QStringList args{m_chapter, centre, EdtImpSta->GetText(), EdtImpAssPrec->GetText(), EdtImpAssPlur->GetText(),
                         GetSessionCode(), m_stamp, L("?")};
        return CallStoredUpd(*BudgetProc(), L("PkContCap"), L("CfPegPerCdcTmp"), args);
    }
    QStringList args{m_chapter, centre, EdtImpSta->GetText(), GetSessionCode()};
    return CallStoredIns(*BudgetProc(), L("PkContCap"), L("CfPegPerCdcTmp"), args);
}

void TFormDlgPEGCDC::done(int result)
{
    // The reload happens on confirm and on cancel alike, before the base class closes the dialog,
    // so the caller finds current rows in CfPEGCdc.
    table::RefreshKeepingPosition(m_peg->CfPEGCdc);
    TPegSplitDialog::done(result);
}

} // namespace corvan::budget
