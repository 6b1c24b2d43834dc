/*
 * Assigns part of a chapter's amount to a project within a programme, in the session's temporary
 * rows. The user types programme and project numbers or picks them from look-ups, and the change
 * handlers turn the numbers into the ids and names found in the datasets of TDMPEG. A project is
 * searched inside its programme, so the programme has to be resolved first. Prepare fills the
 * controls, Confirm inserts or updates according to the mode, and done() reloads the rows before
 * closing.
 */
#include "budget/structure/FrmDlgPEGPRG.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "base/MsgDlg.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace corvan::budget {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
}

TFormDlgPEGPRG::TFormDlgPEGPRG(TDMPEG* peg, const PegSplitContext& ctx, QWidget* parent) : TPegSplitDialog(peg, ctx, parent)
{
    setObjectName(L("FormDlgPEGPRG"));
    TrCaption(this, QT_TR_NOOP("Gestione P.E.G. per Programmi"), tr, CaptionRole::WindowTitle);
    auto* g = new QGridLayout(Body());
    auto edit = [&](const char* name) {
        auto* e = new controls::TCVEdit(Body());
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    EdtCodPgm = edit("EdtCodPgm");
    EdtCodPgm->SetEditMask(L("0000"));
    EdtDesPgm = edit("EdtDesPgm");
    EdtDesPgm->setEnabled(false);
    EdtIdPgm = edit("EdtIdPgm");
    // The programme id is visible but cannot be edited; it is filled by code and serves as the key
    // for finding the project.
    EdtIdPgm->setEnabled(false);
    EdtCodPgt = edit("EdtCodPgt");
    EdtCodPgt->SetEditMask(L("0000"));
    EdtDesPgt = edit("EdtDesPgt");
    EdtDesPgt->setEnabled(false);
    EdtIdPgt = edit("EdtIdPgt");
    // The project id stays hidden, yet it is the value Confirm sends in place of the project
    // number.
    EdtIdPgt->hide();
    EdtImpSta = new controls::TCVCurrencyEdit(Body());
    EdtImpSta->setObjectName(L("EdtImpSta"));
    EdtImpAssPlur = new controls::TCVCurrencyEdit(Body());
    EdtImpAssPlur->setObjectName(L("EdtImpAssPlur"));
    GrpConsSvil = new controls::TCVRadioGroup(Body());
    GrpConsSvil->setObjectName(L("GrpConsSvil"));
    GrpConsSvil->SetItems({tr("Consolidato"), tr("Sviluppo")});
    // Values pairs with the items by position: "Consolidato" is C and "Sviluppo" is S. Reordering
    // one list without the other would save the wrong letter.
    GrpConsSvil->Values = {L("C"), L("S")};
    GrpConsSvil->SetItemIndex(0);
    LPrg = LookUpLink(Body(), "LPrg", QT_TR_NOOP("Programma"), tr);
    LPgt = LookUpLink(Body(), "LPgt", QT_TR_NOOP("Progetto"), tr);
    g->addWidget(LPrg, 0, 0);
    g->addWidget(EdtCodPgm, 0, 1);
    g->addWidget(EdtDesPgm, 0, 2);
    g->addWidget(EdtIdPgm, 0, 3);
    g->addWidget(LPgt, 1, 0);
    g->addWidget(EdtCodPgt, 1, 1);
    g->addWidget(EdtDesPgt, 1, 2);
    g->addWidget(EdtIdPgt, 1, 3);
    g->addWidget(TrCaption(new QLabel(Body()), QT_TR_NOOP("Importo"), tr), 2, 0);
    g->addWidget(EdtImpSta, 2, 1);
    g->addWidget(GrpConsSvil, 3, 1, 1, 2);
    g->addWidget(TrCaption(new QLabel(Body()), QT_TR_NOOP("Assestato anno plur. "), tr), 4, 0);
    g->addWidget(EdtImpAssPlur, 4, 1);
    connect(LPrg, &QPushButton::clicked, this, [this] { LPrgClick(); });
    connect(LPgt, &QPushButton::clicked, this, [this] { LPgtClick(); });
    // Both handlers react to text set by code as well as typing, which is why the order of
    // assignments in Prepare matters.
    connect(EdtCodPgm, &QLineEdit::textChanged, this, [this] { ProgrammeChanged(); });
    connect(EdtCodPgt, &QLineEdit::textChanged, this, [this] { ProjectChanged(); });
}

int TFormDlgPEGPRG::ShowForm(TDMPEG* peg, const PegSplitContext& ctx, const QString& mode, const QString& chapterId,
                             const QString& stamp, QWidget* parent)
{
    TFormDlgPEGPRG dlg(peg, ctx, parent);
    dlg.Prepare(mode, chapterId, stamp);
    return dlg.exec();
}

void TFormDlgPEGPRG::Prepare(const QString& mode, const QString& chapterId, const QString& stamp)
{
    // The mode is stored before anything else; Confirm later reads it to pick the stored call.
    SetDialogMode(mode);
    m_chapter = chapterId;
    m_stamp = stamp;
    const bool modify = mode == L("MODIFICA");
    EdtImpAssPlur->SetEnabled(modify);
    // Both datasets must be open before the codes are set below, because the change handlers
    // search in them.
    if (!m_peg->CFProgrammi->active())
        m_peg->CFProgrammi->open();
    if (!m_peg->CfProgetti->active())
        m_peg->CfProgetti->open();
    if (modify) {
        TDataSet* row = m_peg->CfPEGPrg;
        // The codes are set before the ids because each code change clears the matching id.
        // Setting the ids afterwards also keeps the row's own ids when the number is not found in
        // the lookup datasets.
        EdtCodPgm->SetText(row->fieldByName(L("NUMPGM"))->asString());
        EdtCodPgt->SetText(row->fieldByName(L("NUMPGT"))->asString());
        EdtIdPgm->SetText(row->fieldByName(L("IDPROGRAMMA"))->asString());
        EdtIdPgt->SetText(row->fieldByName(L("IDPROGETTO"))->asString());
        EdtImpSta->SetAmount(AmountOf(row->fieldByName(L("STANZINI"))));
        // A row without a value for this field is shown as consolidated, C.
        GrpConsSvil->SetValue(row->fieldByName(L("FLCONSSVIL"))->asString().isEmpty() ? L("C")
                                                                                      : row->fieldByName(L("FLCONSSVIL"))->asString());
        EdtImpAssPlur->SetAmount(AmountOf(row->fieldByName(L("ASSESTANNPLUR"))));
    }
    // Programme and project identify the row, so in a modification the codes and the links that
    // could replace them are locked.
    EdtCodPgm->setEnabled(!modify);
    EdtCodPgt->setEnabled(!modify);
    LPrg->setEnabled(!modify);
    LPgt->setEnabled(!modify);
    // Sums the amounts already assigned, with increases added and decreases taken off: 500, 100
    // and 30 give 570. Rows with project 0 are left out, and no rows at all give 0.
    ShowFigures(L("SELECT COALESCE(SUM(STANZINI), 0) + COALESCE(SUM(VARAUM), 0) - COALESCE(SUM(VARDIM), 0) AS TOT "
                  "FROM CFPEGPERPROGRTMP WHERE IDCAPITOLO = :ID AND CODSES = :CODSES AND IDPROGETTO <> 0"));
    // A new row proposes what is still available on the chapter, so accepting it as it stands
    // assigns the remainder.
    if (mode == L("INSERIMENTO"))
        EdtImpSta->SetAmount(Available());
    // investment expenditure is development by definition
    if (ChapterValue("CODTIT").trimmed() == L("2") && ChapterValue("APP") == L("S")) {
        GrpConsSvil->SetValue(L("S"));
        GrpConsSvil->setEnabled(false);
    }
}

void TFormDlgPEGPRG::ProgrammeChanged()
{
    // Id and name are emptied before the search, so a number that is not found cannot leave the id
    // of the previous programme behind.
    EdtIdPgm->SetText(QString());
    EdtDesPgm->SetText(QString());
    const QString number = EdtCodPgm->GetText().trimmed();
    // The number is searched together with the chapter's year. The text is converted to a number,
    // so "0012" finds programme 12.
    if (!number.isEmpty()
        && m_peg->CFProgrammi->locate(L("ESER;NUMPGM"), {ChapterValue("ESER").toLongLong(), number.toLongLong()})) {
        EdtIdPgm->SetText(m_peg->CFProgrammi->fieldByName(L("IDPROGRAMMA"))->asString());
        EdtDesPgm->SetText(m_peg->CFProgrammi->fieldByName(L("NOMPGM"))->asString());
    }
    // The same project number can mean another project under the new programme, so the project is
    // resolved again even though its own edit has not changed.
    if (!EdtIdPgm->GetText().isEmpty())
        ProjectChanged();
}

void TFormDlgPEGPRG::ProjectChanged()
{
    EdtIdPgt->SetText(QString());
    EdtDesPgt->SetText(QString());
    // The search needs both a number and a resolved programme. If either is empty, or nothing
    // matches, the project id and name stay empty.
    const QString number = EdtCodPgt->GetText().trimmed();
    const QString programme = EdtIdPgm->GetText().trimmed();
    if (!number.isEmpty() && !programme.isEmpty()
        && m_peg->CfProgetti->locate(L("IDPROGRAMMA;NUMPGT"), {programme.toLongLong(), number.toLongLong()})) {
        EdtIdPgt->SetText(m_peg->CfProgetti->fieldByName(L("IDPROGETTO"))->asString());
        EdtDesPgt->SetText(m_peg->CfProgetti->fieldByName(L("NOMPGT"))->asString());
    }
}

bool TFormDlgPEGPRG::LPrgClick()
{
    table::TPar p;
    // The year goes in with no edit name attached, so the look-up works on the chapter's year; the
    // other three parameters name edits of this dialog.
    p.AddParam(QString(), L("ESER"), ChapterValue("ESER"), L("IN"), true);
    p.AddParam(L("EdtIdPgm"), L("IDPROGRAMMA"), QString(), L("OUT"));
    p.AddParam(L("EdtCodPgm"), L("NUMPGM"), EdtCodPgm->GetText().trimmed(), L("INOUT"));
    p.AddParam(L("EdtDesPgm"), L("NOMPGM"), QString(), L("OUT"));
    return table::ShowLookUp(this, p, m_peg->DSProgrammi, m_ctx.caption, m_ctx.user);
}

bool TFormDlgPEGPRG::LPgtClick()
{
    // Without a programme id there is nothing to restrict the projects to, so the user is told to
    // enter the programme and the look-up is not opened.
    if (EdtIdPgm->GetText().trimmed().isEmpty()) {
        ShowMsgDlg(tr("P.E.G. per programmi"), tr("Bisogna Inserire il Programma"), IconWarning, BtnOk | BtnDettagli);
        return false;
    }
    table::TPar p;
    // The programme id is passed in the same way as the year in the programme look-up, with no
    // edit behind it.
    p.AddParam(QString(), L("IDPROGRAMMA"), EdtIdPgm->GetText().trimmed(), L("IN"), true);
    p.AddParam(L("EdtIdPgt"), L("IDPROGETTO"), QString(), L("OUT"));
    // INOUT: the chosen number must reach the edit that the save reads
    p.AddParam(L("EdtCodPgt"), L("NUMPGT"), EdtCodPgt->GetText().trimmed(), L("INOUT"));
    p.AddParam(L("EdtDesPgt"), L("NOMPGT"), QString(), L("OUT"));
    return table::ShowLookUp(this, p, m_peg->DsProgetti, m_ctx.caption, m_ctx.user);
}

bool TFormDlgPEGPRG::Confirm()
{
    // Both codes and the amount must be filled in before anything is sent.
    if (EdtCodPgm->GetText().trimmed().isEmpty() || EdtCodPgt->GetText().trimmed().isEmpty() || EdtImpSta->text().trimmed().isEmpty())
        return false;
    const QString share = GrpConsSvil->GetValue();
    if (Mode() == L("MODIFICA")) {
        // Increases and decreases have no edits here, so they are taken from the current row of
        // CfPEGPrg and sent back as they are. That dataset must still be on the row loaded by
        // Prepare.
        QStringList args{m_chapter,
                         EdtIdPgt->GetText().trimmed(),
                         EdtImpSta->GetText(),
                         AmountOf(m_peg->CfPEGPrg->fieldByName(L("VARAUM"))).toWireText(),
                         AmountOf(m_peg->CfPEGPrg->fieldByName(L("VARDIM"))).toWireText(),
                         share,
                         EdtImpAssPlur->GetText(),
                         GetSessionCode(),
                         m_stamp,
                         L("?")};
        return CallStoredUpd(*BudgetProc(), L("PkContCap"), L("CfPegPerProgrTmp"), args);
    }
    // A new row has no variations yet, so both are sent as "0". The positions follow the stored
    // procedure and must not be swapped.
    QStringList args{m_chapter, EdtIdPgt->GetText().trimmed(), EdtImpSta->GetText(), L("0"), L("0"), share, EdtImpAssPlur->GetText(),
                     GetSessionCode()};
    return CallStoredIns(*BudgetProc(), L("PkContCap"), L("CfPegPerProgrTmp"), args);
}

void TFormDlgPEGPRG::done(int result)
{
    // Runs for a cancel too, and ahead of the base class, so the rows are reloaded by the time
    // exec() returns to ShowForm.
    table::RefreshKeepingPosition(m_peg->CfPEGPrg);
    TPegSplitDialog::done(result);
}

} // namespace corvan::budget
