/*
 * Links a revenue chapter to the expenditure chapter it finances, with a kind of destination and
 * an amount, in the session's temporary rows. The embedded FramCapArt selects the financed
 * chapter, while the combo and the currency edit hold the other two values. Prepare must run
 * before the dialog is shown: it opens the lookup, initialises the frame and, for a change, loads
 * the row with the given id. Confirm then sends an insert or an update depending on the mode.
 */
#include "budget/structure/FrmDlgPEGDEST.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "budget/structure/FramCapArt.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/FormTable.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
}

TFormDlgPEGDEST::TFormDlgPEGDEST(TDMPEG* peg, const PegSplitContext& ctx, QWidget* form)
    : TPegSplitDialog(peg, ctx, form, false), m_form(form)
{
    setObjectName(L("FormDlgPEGDEST"));
    TrCaption(this, QT_TR_NOOP("Gestione Destinazioni Capitolo"), tr, CaptionRole::WindowTitle);
    auto* v = new QVBoxLayout(Body());
    v->setContentsMargins(0, 0, 0, 0);
    FramCapArt = new TFramCapArt(BudgetSession(), BudgetProc(), this);
    FramCapArt->setObjectName(L("FramCapArt"));
    // The widgets are created on the dialog, and adding them to a layout of Body() makes Qt
    // reparent them to it.
    v->addWidget(FramCapArt);
    auto* g = new QGridLayout;
    EdtDest = new controls::TCVDBLookupCombo(this);
    EdtDest->setObjectName(L("EdtDest"));
    EdtDest->SetLookupTable(m_peg->DsDestinazioni);
    EdtDest->SetLookupField(L("IDDEST"));
    EdtDest->SetSelected({L("DESDEST\t40\tDestinazione")});
    EdtDest->SetMultiLanguage(true);
    auto* lDest = TrCaption(new QLabel(this), QT_TR_NOOP("Destinazione"), tr);
    lDest->setObjectName(L("LDest"));
    lDest->setBuddy(EdtDest);
    EdtImporto = new controls::TCVCurrencyEdit(this);
    EdtImporto->setObjectName(L("EdtImporto"));
    g->addWidget(lDest, 0, 0);
    g->addWidget(EdtDest, 0, 1);
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Importo"), tr), 1, 0);
    g->addWidget(EdtImporto, 1, 1);
    v->addLayout(g);
}

// The frame is a child widget and Qt deletes children after this body has run, so the pointer is
// still valid here and its datasets can be closed.
TFormDlgPEGDEST::~TFormDlgPEGDEST() { FramCapArt->ChiudiDataset(); }

int TFormDlgPEGDEST::ShowForm(TDMPEG* peg, const PegSplitContext& ctx, const QString& mode, const QString& chapterId,
                              const QString& destinationId, const QString&, QWidget* form)
{
    TFormDlgPEGDEST dlg(peg, ctx, form);
    dlg.Prepare(mode, chapterId, destinationId);
    return dlg.exec();
}

void TFormDlgPEGDEST::Prepare(const QString& mode, const QString& chapterId, const QString& destinationId)
{
    SetDialogMode(mode);
    m_chapter = chapterId;
    m_destination = destinationId;
    if (!m_peg->CfDestinazioni->active())
        m_peg->CfDestinazioni->open();
    // The year comes from the current row of the chapter lookup; if that query is not open, the
    // frame is initialised with an empty year.
    const QString year = m_peg->CfCapitoliPegLkp->active() ? m_peg->CfCapitoliPegLkp->fieldByName(L("ESER"))->asString() : QString();
    FramCapArt->Inizializza(L("S"), year);
    TDataSet* rows = m_peg->VwFrmCfDestUsoTmpE;
    // The row is loaded only if all three tests hold. The locate also moves the dataset to that
    // row, and the reads below depend on it.
    if (mode == L("MODIFICA") && !destinationId.isEmpty() && rows->locate(L("IDDESTUSOTMP"), destinationId.toLongLong())) {
        EdtDest->SetLookupValue(rows->fieldByName(L("IDDEST"))->asString());
        // The frame is narrowed to the row's centre, for example "CODCDR = 12", before it is asked
        // to position on the chapter.
        FramCapArt->FiltraCentri(L("CODCDR = ") + QString::number(rows->fieldByName(L("CODCDR"))->asInteger()));
        FramCapArt->PosizionaCapitolo(rows->fieldByName(L("IDCAPITOLO"))->asString());
        EdtImporto->SetAmount(AmountOf(rows->fieldByName(L("IMPDEST"))));
        // The stamp is read from the row itself and not received from the caller; Confirm returns
        // it with the update.
        m_stamp = rows->fieldByName(L("TMSLOCK"))->asString();
    }
    // the chapter a destination finances stays; only its kind and amount change
    FramCapArt->setEnabled(mode != L("MODIFICA"));
}

bool TFormDlgPEGDEST::Confirm()
{
    // A destination counts as chosen when the combo shows some text, and the frame must hold a
    // valid chapter. Otherwise nothing is sent.
    if (!FramCapArt->CapitoloValido() || EdtDest->currentText().trimmed().isEmpty())
        return false;
    // Without a chapters form there are no outer mandatory edits to check, hence the null test.
    if (m_form && !table::CheckMandatoryEdits(m_form))
        return false;
    if (Mode() == L("MODIFICA")) {
        // An update is addressed by the id of the destination row. The financed chapter is not
        // among the arguments, in line with the frame being disabled in this mode.
        QStringList args{m_destination, EdtDest->LookupValue(), m_chapter, EdtImporto->GetText(), GetSessionCode(), m_stamp};
        return CallStoredUpd(*BudgetProc(), L("PkContCap"), L("CfDestUsoTmp"), args);
    }
    // An insert names both chapters: m_chapter is the one being split, and the frame's IdCapitolo
    // is the one it finances.
    QStringList args{EdtDest->LookupValue(), m_chapter, FramCapArt->IdCapitolo->GetText().trimmed(), EdtImporto->GetText(),
                     GetSessionCode(), L("?")};
    return CallStoredIns(*BudgetProc(), L("PkContCap"), L("CfDestUsoTmp"), args);
}

} // namespace corvan::budget
