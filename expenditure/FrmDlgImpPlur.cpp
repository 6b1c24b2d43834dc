/*
 * Runs a modal dialog that adds or changes one creditor-level detail of a commitment spread over
 * several years. ShowForm builds the dialog, prepare fills it from the data module's current rows,
 * and a confirm passes through BtnConfermaClick to writeRange. The year range comes from the
 * shared years box, while the creditor comes from an embedded frame that has to be closed again.
 * After a result of 1, ShowForm refreshes the yearly and detail lists so the caller sees the new
 * figures.
 */
#include "expenditure/FrmDlgImpPlur.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCalcButton.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "creditors/FramCredDeb.h"
#include "expenditure/PlurDialogs.h"
#include "expenditure/PlurYears.h"
#include "expenditure/data/DMGestPlur.h"
#include "movements/ActPage.h"
#include "movements/DMGestGenerale.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace corvan::expenditure {

namespace {

using table::Field;
using table::OpenIfClosed;
QString L(const char* s) { return QString::fromUtf8(s); }

// Shared by every ShowForm call in the process and empty until SetDriver fills it; RunDialog
// receives it together with the dialog.
TFormDlgImpPlur::Driver g_driver;

} // namespace

// Hands back the previous driver, so a caller can restore it afterwards.
TFormDlgImpPlur::Driver TFormDlgImpPlur::SetDriver(Driver driver) { return std::exchange(g_driver, std::move(driver)); }

// Builds the controls without loading a record; that is prepare's job. A null m_dm is tolerated:
// the frame then gets no session and the combo no source.
TFormDlgImpPlur::TFormDlgImpPlur(QWidget* parent) : TPlurDialog(parent, "FormDlgImpPlur")
{
    const TrFunction t = &TFormDlgImpPlur::tr;
    auto* main = new QVBoxLayout(this);
    GBImputazione = new QGroupBox(this);
    GBImputazione->setObjectName(L("GBImputazione"));
    TrCaption(GBImputazione, QT_TR_NOOP(" Dati dell' imputazione"), t);
    auto* g = new QGridLayout(GBImputazione);
    // Advances only with the last widget of a grid row, so a label and its edit share one:
    // creditor 0, object 1, cost centre 2, amount 3.
    int r = 0;
    FramCredDebDlgImp = new creditors::TFramCredDeb(GBImputazione);
    FramCredDebDlgImp->setObjectName(L("FramCredDebDlgImp"));
    if (m_dm)
        FramCredDebDlgImp->SetSession(m_dm->Session());
    // Keeps the layout from squeezing the embedded frame below the height it asks for at this
    // point.
    FramCredDebDlgImp->setMinimumHeight(FramCredDebDlgImp->sizeHint().height());
    g->addWidget(FramCredDebDlgImp, r++, 0, 1, 4);
    g->addWidget(TrCaption(new QLabel(GBImputazione), QT_TR_NOOP("Oggetto"), t), r, 0, Qt::AlignTop);
    EdtOggettoImp = new controls::TCVMemo(GBImputazione);
    EdtOggettoImp->setObjectName(L("EdtOggettoImp"));
    EdtOggettoImp->SetMultiLanguage(true);
    EdtOggettoImp->setMaximumHeight(60);
    g->addWidget(EdtOggettoImp, r++, 1, 1, 3);
    LCDC = LookUpLink(GBImputazione, "LCDC", QT_TR_NOOP("C.d.C."), t);
    g->addWidget(LCDC, r, 0);
    EdtLkCdc = movements::NewDigitsEdit(GBImputazione, "EdtLkCdc", 4);
    EdtCDCImp = table::Combo(GBImputazione, "EdtCDCImp", m_dm ? m_dm->DSCentroCostoRicavo : nullptr, "CODCDC",
        { L("DESCDC\t40\tDescr. C.C.R."), L("CODCDC\t6\tCodice") });
    g->addWidget(EdtLkCdc, r, 1);
    g->addWidget(EdtCDCImp, r++, 2, 1, 2);
    g->addWidget(TrCaption(new QLabel(GBImputazione), QT_TR_NOOP("Importo"), t), r, 0);
    EdtImportoImp = new controls::TCVCurrencyEdit(GBImputazione);
    EdtImportoImp->setObjectName(L("EdtImportoImp"));
    EdtImportoImp->SetMandatory(true);
    Calc = new controls::TCVCalcButton(GBImputazione);
    Calc->setObjectName(L("Calc"));
    Calc->SetEdit(EdtImportoImp);
    TrCaption(Calc, QT_TR_NOOP("Calcolatrice"), t, CaptionRole::ToolTip);
    auto* amount = new QHBoxLayout;
    amount->addWidget(EdtImportoImp);
    amount->addWidget(Calc);
    amount->addStretch();
    g->addLayout(amount, r++, 1, 1, 3);
    g->setColumnStretch(3, 1);
    main->addWidget(GBImputazione);
    addYearsBox(main);
    main->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("Conferma"), QT_TR_NOOP("Annulla"), t, &BtnConferma, &BtnAnnulla));

    connectButtons();
    connect(LCDC, &QPushButton::clicked, this, [this] { LCDCClick(); });
    // prepare writes only the code edit and BtnConfermaClick reads only the combo, so this link is
    // what carries a loaded cost centre through to the save.
    table::MirrorCodeAndCombo(this, EdtLkCdc, EdtCDCImp, m_syncing);

    retranslateUi();
    forms::ApplySessionLanguage(this);
}

// Covers a dialog destroyed without passing through done(). The frame is still alive here, because
// Qt deletes child widgets later, in the base destructor.
TFormDlgImpPlur::~TFormDlgImpPlur()
{
    if (!m_closed)
        FramCredDebDlgImp->Chiudi();
}

// A null m_creditorName gives the general title, while an empty but non-null one still gives the
// detail title, so the two must not be interchanged.
void TFormDlgImpPlur::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(m_creditorName.isNull() ? tr("Gestione Imputazioni") : tr("Gestione dettaglio - ") + m_creditorName);
}

// Accept and reject both end here, so the frame is closed on either; m_closed then stops the
// destructor from closing it twice.
void TFormDlgImpPlur::done(int result)
{
    FramCredDebDlgImp->Chiudi();
    m_closed = true;
    QDialog::done(result);
}

// Finds the row that supplies the defaults for a new detail. A match in the open yearly plan wins,
// and its cursor moves there; with the plan closed or no match, VwImpPlur is used at its current
// position. For "15" and "2025" the key is {15, 2025}.
TDataSet* TFormDlgImpPlur::yearlyRow() const
{
    if (!m_data)
        return nullptr;
    TDataSet* plan = m_data->CFImpegniPlur;
    if (plan->active() && plan->locate(L("NUMRIF;ESER"), {m_numRif.toLongLong(), m_year.toLongLong()}))
        return plan;
    return m_data->VwImpPlur;
}

// Must run before the dialog is shown, as it sets the keys and mode used later by the save. Insert
// mode takes object and amount from the yearly row and returns early; any other mode loads the
// current detail row.
void TFormDlgImpPlur::prepare(const QString& numRif, const QString& year, const QString& mode)
{
    m_numRif = numRif.trimmed();
    m_year = year.trimmed();
    m_mode = mode;
    if (m_dm)
        OpenIfClosed(m_dm->CfCentroCostoRicavo);
    FramCredDebDlgImp->Inizializza(L("C"));
    // The range starts and ends on the same year, so "2025" gives 2025 to 2025. Insert mode also
    // locks the checkbox off.
    GBEsercizio->SetYears(m_year, m_year);
    if (mode == table::ModeInserimento) {
        GBEsercizio->ChkSelPlur->setChecked(false);
        GBEsercizio->ChkSelPlur->setEnabled(false);
        TDataSet* row = yearlyRow();
        EdtOggettoImp->SetMLText(Field(row, "OGGETTO"));
        EdtImportoImp->SetAmount(table::AmountOf(row, "IMPINI"));
        return;
    }
    TDataSet* detail = m_data ? m_data->CFDettImpPlur : nullptr;
    m_creditorName = Field(detail, "DENOMINAZ");
    // Turns a missing name into an empty, non-null string, so retranslateUi still picks the detail
    // title.
    if (m_creditorName.isNull())
        m_creditorName = QLatin1String("");
    EdtOggettoImp->SetMLText(Field(detail, "OGGETTO"));
    FramCredDebDlgImp->EdtIdCredDeb->SetText(Field(detail, "IDCREDDEB"));
    // Called explicitly after the id is set, so the frame handles the loaded creditor before
    // BtnConfermaClick looks at its Valid flag.
    FramCredDebDlgImp->EdtIdCredDebChange();
    EdtLkCdc->SetText(Field(detail, "CODCDC"));
    EdtImportoImp->SetAmount(table::AmountOf(detail, "IMPINI"));
    m_numDett = Field(detail, "NUMDETTPLUR");
    retranslateUi();
}

// Offers the cost centre list, with the code edit bound to CODCDC in both directions: the typed
// code goes in and the chosen one comes back.
void TFormDlgImpPlur::LCDCClick()
{
    if (!m_dm)
        return;
    table::TPar par;
    par.AddParam(EdtLkCdc->objectName(), L("CODCDC"), EdtLkCdc->GetText(), L("INOUT"));
    table::ShowLookUp(this, par, m_dm->DSCentroCostoRicavo, table::LastLookUpCaption(), table::LastLookUpUser());
}

bool TFormDlgImpPlur::BtnConfermaClick()
{
    const controls::TCVEdit* creditor = FramCredDebDlgImp->EdtIdCredDeb;
    // Only an amount of exactly zero cents is refused, so a negative one passes. Object and cost
    // centre are not checked and may be left empty.
    if (!GBEsercizio->RangeGiven() || creditor->GetText().trimmed().isEmpty() || !creditor->Valid ||
        EdtImportoImp->GetAmount().cents() == 0) {
        ShowMsgDlg(windowTitle(), tr("Attenzione. Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    // Both function names share this one positional list, so its order has to suit the insert and
    // the update alike. m_numDett goes in separately and is what ShowForm reads back after an
    // insert.
    return writeRange("fnCFImpPlurDettIns", "fnCFImpPlurDettUpd",
                      {GBEsercizio->First(), GBEsercizio->Last(), m_numRif, EdtOggettoImp->GetMLText(), creditor->GetText().trimmed(),
                       EdtCDCImp->LookupValue(), EdtImportoImp->GetAmount().toWireText(), GetSessionCode()},
                      m_numDett);
}

// Returns the modal result. NumDett is written only after a confirmed insert; on cancel or in
// another mode the caller's value stays untouched.
int TFormDlgImpPlur::ShowForm(const QString& NumRif, const QString& Year, const QString& Mode, QString& NumDett)
{
    TFormDlgImpPlur dialog;
    dialog.prepare(NumRif, Year, Mode);
    const int result = RunDialog(dialog, g_driver);
    if (result == 1) {
        if (Mode == table::ModeInserimento)
            NumDett = dialog.m_numDett;
        if (TDMGestPlur* d = dialog.m_data)
            for (TDataSet* list : std::initializer_list<TDataSet*>{d->CFImpegniPlur, d->CFDettImpPlur})
                table::RefreshKeepingPosition(list);
    }
    return result;
}

} // namespace corvan::expenditure
