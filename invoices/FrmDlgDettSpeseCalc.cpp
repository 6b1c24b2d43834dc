/*
 * Adds or changes one definition that assigns part of an invoice's amount to a budget chapter, as
 * a commitment or an assessment. It extends the chapter dialog with an act, a cost centre and an
 * amount, and replaces its confirmation with its own write. The choices depend on each other in
 * order: the act enables and filters the chapters, and the chapter decides which centres can be
 * chosen. ShowForm builds the dialog, calls Prepara to fill it, and then runs it modally or hands
 * it to the installed driver.
 */
#include "invoices/FrmDlgDettSpeseCalc.h"

#include "budget/structure/FramCapArt.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DialogHelpers.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"
#include "movements/MovementFormTools.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {

using table::AmountOf;
using table::Field;
QString L(const char* s) { return QString::fromUtf8(s); }

// One driver for all dialogs opened through ShowForm; while it is empty they run modally.
TFormDlgDettSpeseCalc::Driver g_driver;
const QString kModifica = L("MODIFICA");

template <class W>
W* Named(W* w, const char* name)
{
    w->setObjectName(L(name));
    return w;
}

} // namespace

TFormDlgDettSpeseCalc::Driver TFormDlgDettSpeseCalc::SetDriver(Driver driver)
{
    // The previous driver is returned so that the caller can put it back afterwards.
    Driver previous = std::move(g_driver);
    g_driver = std::move(driver);
    return previous;
}

// In a modification the id is the key of the definition, otherwise that of the invoice. A kind
// other than KindAssessments is taken as commitments.
TFormDlgDettSpeseCalc::TFormDlgDettSpeseCalc(const QString& id, const QString& mode, int kind, QWidget* parent)
    : TFormDlgCambioCap(parent), m_id(id.trimmed()), m_mode(mode.trimmed().toUpper()), m_kind(kind == KindAssessments ? KindAssessments : KindCommitments)
{
    setObjectName(L("FormDlgDettSpeseCalc"));
    // The new rows go into the layout the base class has built, the first item of its outer box.
    auto* top = qobject_cast<QBoxLayout*>(layout());
    auto* left = top ? qobject_cast<QBoxLayout*>(top->itemAt(0)->layout()) : nullptr;

    auto* act = new QHBoxLayout;
    LblAtto = Named(new QPushButton(this), "LblAtto");
    LblAtto->setAutoDefault(false);
    EdtDesAtto = Named(new controls::TCVEdit(this), "EdtDesAtto");
    EdtDesAtto->setReadOnly(true);
    // This hidden edit holds the key of the act. Both the choice of an act and Prepara write to
    // it, and its textChanged leads to ImpostaAtto.
    EdtIdAtto = Named(new controls::TCVEdit(this), "EdtIdAtto");
    EdtIdAtto->hide();
    act->addWidget(LblAtto);
    act->addWidget(EdtDesAtto, 1);
    act->addWidget(EdtIdAtto);

    auto* centre = new QHBoxLayout;
    LblCdC = Named(new QLabel(this), "LblCdC");
    EdtCdC = Named(new controls::TCVEdit(this), "EdtCdC");
    EdtCdC->setMaxLength(4);
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    // Lists the centres linked to one chapter, leaving out code 0. It is opened by ChapterChanged,
    // once the chapter is bound.
    CFCDCPeg = new TCVOraQuery(dm ? dm->Session() : nullptr,
                               L("SELECT p.CODCDC, c.DESCDC FROM CFPEGPERCDC p JOIN CFCENTRIDICOSTORICAVO c ON c.CODCDC = p.CODCDC "
                                 "WHERE p.IDCAPITOLO = :IDCAPITOLO AND p.CODCDC <> '0' ORDER BY p.CODCDC"),
                               this);
    CFCDCPeg->setObjectName(L("CFCDCPeg"));
    CFCDCPeg->setLanguageFields({L("DESCDC")});
    DSCDCPeg = new TDataSource(CFCDCPeg, this);
    CBCdC = table::Combo(this, "CBCdC", DSCDCPeg, "CODCDC", { L("DESCDC\t30\tDescrizione") });
    LblImporto = Named(new QLabel(this), "LblImporto");
    EdtImporto = Named(new controls::TCVCurrencyEdit(this), "EdtImporto");
    centre->addWidget(LblCdC);
    centre->addWidget(EdtCdC);
    centre->addWidget(CBCdC, 1);
    centre->addWidget(LblImporto);
    centre->addWidget(EdtImporto);
    // The second position counts the row just inserted: with base items A, B and C the order
    // becomes act, A, B, centre, C.
    if (left) {
        left->insertLayout(0, act);
        left->insertLayout(3, centre);
    }
    table::MirrorCodeAndCombo(this, EdtCdC, CBCdC, m_syncingCentre);

    // the writes are this dialog's own
    disconnect(BtnConfSpeseCalc, &QPushButton::clicked, this, nullptr);
    // Must follow the disconnect, which would otherwise remove this connection too.
    connect(BtnConfSpeseCalc, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    connect(LblAtto, &QPushButton::clicked, this, [this] { LblAttoClick(); });
    connect(EdtIdAtto, &QLineEdit::textChanged, this, [this] { ImpostaAtto(EdtIdAtto->GetText()); });
    connect(FramCapArt->IdCapitolo, &QLineEdit::textChanged, this, [this] { ChapterChanged(); });
    captions();
}

TFormDlgDettSpeseCalc::~TFormDlgDettSpeseCalc() = default;

void TFormDlgDettSpeseCalc::captions()
{
    setWindowTitle(Commitments() ? tr("Gestione definizioni di Impegno") : tr("Gestione definizioni di Accertamento"));
    LblAtto->setText(tr("Atto"));
    LblCdC->setText(tr("C.d.C."));
    LblImporto->setText(tr("Importo"));
}

// The base class goes first, so that this dialog's title and labels are the last ones set.
void TFormDlgDettSpeseCalc::changeEvent(QEvent* event)
{
    TFormDlgCambioCap::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        captions();
}

void TFormDlgDettSpeseCalc::Prepara()
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    if (dm)
        dm->RipristinaQuery();
    TCVOraQuery row(dm ? dm->Session() : nullptr, QString());
    // The working year applies unless the definition being modified carries a year of its own.
    QString year = movements::form::WorkingYear();
    if (m_mode == kModifica) {
        row.setSql(L("SELECT * FROM VWFRMCIFATTSPESECALC WHERE IDFATTSC = :ID"));
        row.paramByName(L("ID")).setValue(m_id.toLongLong());
        row.setColumnType(L("IMPORTO"), FieldType::Amount);
        row.setColumnType(L("IMPDEST"), FieldType::Amount);
        if (movements::form::OpenSafe(&row, windowTitle()) && !row.isEmpty()) {
            m_invoice = Field(&row, "IDFATT");
            if (!Field(&row, "ESER").isEmpty())
                year = Field(&row, "ESER");
        }
    } else {
        // For a new definition the id passed in is already the invoice key.
        m_invoice = m_id;
    }
    Setup(m_id, m_mode, year, Commitments() ? L("S") : L("E"));
    captions();
    // what the invoice still has to pay less what its definitions take already
    TCVOraQuery left(dm ? dm->Session() : nullptr,
                     L("SELECT f.DAPAGARE, (SELECT COALESCE(SUM(d.IMPORTO), 0) FROM CIFATTSPESECALC d WHERE d.IDFATT = f.IDFATT) AS DEFINITO "
                       "FROM VWFRMCIFATTURE f WHERE f.IDFATT = :IDFATT"));
    left.setColumnType(L("DAPAGARE"), FieldType::Amount);
    left.setColumnType(L("DEFINITO"), FieldType::Amount);
    left.paramByName(L("IDFATT")).setValue(m_invoice.toLongLong());
    // With 1000.00 to pay and definitions of 300.00 and 450.00, the proposal is 250.00. An invoice
    // without definitions counts 0 as taken.
    if (movements::form::OpenSafe(&left, windowTitle()) && !left.isEmpty())
        m_proposal = AmountOf(&left, "DAPAGARE") - AmountOf(&left, "DEFINITO");
    if (m_mode == kModifica && row.active() && !row.isEmpty()) {
        // The order matters: the act filters the chapters, and positioning the chapter runs
        // ChapterChanged, which empties the centre. The centre is therefore set after the chapter,
        // and the destination last.
        EdtIdAtto->SetText(Field(&row, "IDATTO"));
        FramCapArt->PosizionaCapitolo(Field(&row, "IDCAPITOLO"));
        EdtCdC->SetText(Field(&row, "CODCDC"));
        EdtImporto->SetAmount(AmountOf(&row, "IMPORTO"));
        EdtImpDest->SetAmount(AmountOf(&row, "IMPDEST"));
        EdtCodGestImp->SetText(Field(&row, "CODGEST"));
        m_destination = Field(&row, "IDDESTUSO");
        fillFromDefinition();
    } else {
        // Called directly because the act's edit is already empty and would send no textChanged;
        // it disables the chapters until an act is chosen.
        ImpostaAtto(QString());
        // A proposal of zero or less, when the definitions already take the whole amount, becomes
        // zero.
        EdtImporto->SetAmount(m_proposal.cents() > 0 ? m_proposal : Amount());
    }
}

// A commitment definition's destination among the chapter's: chosen when still there, else cleared
// and disabled.
void TFormDlgDettSpeseCalc::fillFromDefinition()
{
    if (!Commitments())
        return;
    bool found = false;
    if (!m_destination.isEmpty() && VwFrmCfDestUso->active() && VwFrmCfDestUso->locate(L("IDDESTUSO"), m_destination.toLongLong())) {
        // The destination is set before its chapter entry, and each change handler is called by
        // hand after its value.
        EdtDest->SetLookupValue(Field(VwFrmCfDestUso, "IDDEST"));
        EdtDestChange();
        EdtCapArtDest->SetLookupValue(m_destination);
        EdtCapArtDestChange();
        // The destination counts as found only if the combo still holds a value after the handlers
        // have run.
        found = !EdtCapArtDest->LookupValue().isEmpty();
    }
    if (!found) {
        BtnDelClick();
        for (QWidget* w : std::initializer_list<QWidget*>{EdtDest, EdtCapArtDest, BtnDel, EdtImpDest})
            w->setEnabled(false);
    }
}

void TFormDlgDettSpeseCalc::LblAttoClick()
{
    // Cancelling, or a result without a positive key, keeps the act chosen before.
    qint64 act = 0;
    if (movements::TFormDlgAtti::ShowForm(act) == 1 && act > 0)
        EdtIdAtto->SetText(QString::number(act));
}

// The act restricts the chapters to its centre and manager; without one no chapter can be chosen.
void TFormDlgDettSpeseCalc::ImpostaAtto(const QString& idAtto)
{
    const QString id = idAtto.trimmed();
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    TCVOraQuery* acts = dm ? dm->CfAtti : nullptr;
    EdtDesAtto->SetText(QString());
    // The acts are opened on first use; if they do not open, or lack the key, the act is treated
    // as unknown.
    const bool known = !id.isEmpty() && acts && (acts->active() || (acts->open(), acts->active())) && acts->locate(L("IDATTO"), id.toLongLong());
    FramCapArt->setEnabled(known);
    if (!known)
        return;
    EdtDesAtto->SetText(acts->languageDisplayText(Field(acts, "DESESTESA")));
    FramCapArt->FiltraPerCentroResp(Field(acts, "NUMCDR"), Field(acts, "CODRESP"));
}

void TFormDlgDettSpeseCalc::ChapterChanged()
{
    const QString id = FramCapArt->IdCapitolo->GetText().trimmed();
    // A centre belongs to the chapter chosen before, so it is emptied before the list is read
    // again.
    EdtCdC->SetText(QString());
    CFCDCPeg->close();
    bool centres = false;
    if (!id.isEmpty()) {
        CFCDCPeg->paramByName(L("IDCAPITOLO")).setValue(id.toLongLong());
        centres = movements::form::OpenSafe(CFCDCPeg, windowTitle()) && !CFCDCPeg->isEmpty();
    }
    // The centre can be entered only when the chapter has at least one; with no chapter, or a
    // query that fails, it stays disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{LblCdC, EdtCdC, CBCdC})
        w->setEnabled(centres);
}

void TFormDlgDettSpeseCalc::BtnConfermaClick()
{
    if (!FramCapArt->CapitoloValido()) {
        ShowMsgDlg(tr("Servizio Finanziario"), tr("La scelta del capitolo è obbligatoria."), IconError, BtnOk);
        return;
    }
    // The two kinds fill different arguments: an assessment sends the destined amount, a
    // commitment the key of its destination, and the other one goes out empty.
    const QString destined = Commitments() ? QString() : EdtImpDest->GetText();
    const QString destination = Commitments() ? EdtCapArtDest->LookupValue().trimmed() : QString();
    // The first argument is the invoice key for an insert and the definition key for an update.
    // The list has ten entries, the last an output, and an insert adds an eleventh for a second
    // output.
    QStringList args{m_id, FramCapArt->IdCapitolo->GetText().trimmed(), EdtIdAtto->GetText().trimmed(), EdtCdC->GetText().trimmed(),
                     EdtImporto->GetText(), destined, destination, EdtCodGestImp->GetText().trimmed(), GetSessionCode(), L("?")};
    const bool insert = m_mode != kModifica;
    if (insert)
        args << L("?");
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    if (!dm)
        return;
    // The dialog closes only when the call succeeds; after a failure it stays open with the input
    // intact.
    if (CallStoredFunction(dm->Proc(), L("pkGestSpeseCalcolo"), insert ? L("fnCIFattSpeseCalcIns") : L("fnCIFattSpeseCalcUpd"), args))
        done(1);
}

int TFormDlgDettSpeseCalc::ShowForm(const QString& id, const QString& mode, int kind)
{
    TFormDlgDettSpeseCalc dialog(id, mode, kind);
    dialog.Prepara();
    int result;
    // The driver works on the prepared dialog in place of exec. Unless it has left the result at
    // 1, the dialog is closed with 2.
    if (g_driver) {
        g_driver(dialog);
        result = dialog.result();
        if (result != 1)
            dialog.done(2);
    } else {
        result = dialog.exec();
    }
    if (dialog.CFCDCPeg)
        dialog.CFCDCPeg->close();
    // Whatever is not 1 is reported as 2, including the 0 that exec returns when the dialog is
    // rejected.
    return result == 1 ? 1 : 2;
}

} // namespace corvan::invoices
