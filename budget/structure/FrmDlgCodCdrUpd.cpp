/*
 * Lets the user pick a responsibility centre and one of its managers for a chapter, then has a
 * stored function make the change. Centre and manager can be entered as a code or picked from a
 * combo, and both ways are kept in step under one flag, m_syncing. The manager list is a query
 * parameterised by the centre, so a new centre reloads it and drops the manager already chosen.
 * The queries are opened when the dialog is shown and closed in done(), which also reduces the
 * result to 1 or 2.
 */
#include "budget/structure/FrmDlgCodCdrUpd.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// the managing official of a centre comes first
const char* kManagersSql = "SELECT * FROM VWFRMCFCENTRIRESP WHERE NUMCDR = :NUMCDR ORDER BY FLDIRIGENTE DESC, CODRESP, CODCDR";

// A code that its last check found; an empty one is not.
bool Found(controls::TCVEdit* edit)
{
    // The order of the tests matters: a blank code is refused before Validate is called, and Valid
    // is read after that call, so it reflects the present text and not an earlier one.
    return !edit->GetText().trimmed().isEmpty() && controls::TCVEdit::Validate(edit) && edit->Valid;
}

} // namespace

TFormDlgCodCdrUpd::TFormDlgCodCdrUpd(const QString& chapterId, QWidget* parent) : QDialog(parent), m_chapter(chapterId)
{
    setObjectName(L("FormDlgCodCdrUpd"));
    // Neither query is opened here. showEvent opens the centres, and CentreChanged opens the
    // managers because their SQL needs NUMCDR bound first.
    CfCentriResp = new TCVOraQuery(BudgetSession(), L("SELECT * FROM VwFrmCfDesCentriResp ORDER BY NUMCDR"), this);
    CfCentriResp->setObjectName(L("CfCentriResp"));
    CfCentriResp->setLanguageFields({ L("DESCDR") });
    DSCentriResp = new TDataSource(CfCentriResp, this);
    CfCDRToResp = new TCVOraQuery(BudgetSession(), L(kManagersSql), this);
    CfCDRToResp->setObjectName(L("CfCDRToResp"));
    CfCDRToResp->setLanguageFields({ L("DESCDR") });
    DSCDRToResp = new TDataSource(CfCDRToResp, this);

    auto* v = new QVBoxLayout(this);
    m_notice = new QLabel(this);
    m_notice->setObjectName(L("LblAvviso"));
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(L("color: #800000; font-weight: bold;"));
    v->addWidget(m_notice);
    auto* g = new QGridLayout;
    EdtCodCDR = new controls::TCVEdit(this);
    EdtCodCDR->setObjectName(L("EdtCodCDR"));
    EdtCodCDR->SetEditMask(L("999999999"));
    EdtCodCDR->SetMandatory(true);
    EdtCodCDR->SetLookupSource(DSCentriResp);
    EdtCodCDR->SetLookupField(L("NUMCDR"));
    EdtCodCDR->EnabledValidation = true;
    // The code is checked while it is typed; Found still validates once more when the user
    // confirms.
    EdtCodCDR->SetValidateOnChange(true);
    EdtCDR = new controls::TCVDBLookupCombo(this);
    EdtCDR->setObjectName(L("EdtCDR"));
    EdtCDR->SetLookupTable(DSCentriResp);
    EdtCDR->SetLookupField(L("NUMCDR"));
    EdtCDR->SetMandatory(true);
    EdtCodResp = new controls::TCVEdit(this);
    EdtCodResp->setObjectName(L("EdtCodResp"));
    EdtCodResp->SetEditMask(L("9999"));
    EdtCodResp->SetMandatory(true);
    EdtCodResp->SetLookupSource(DSCDRToResp);
    EdtCodResp->SetLookupField(L("CODRESP"));
    EdtCodResp->EnabledValidation = true;
    EdtCodResp->SetValidateOnChange(true);
    EdtResponsabile = new controls::TCVDBLookupCombo(this);
    EdtResponsabile->setObjectName(L("EdtResponsabile"));
    EdtResponsabile->SetLookupTable(DSCDRToResp);
    EdtResponsabile->SetLookupField(L("CODRESP"));
    EdtResponsabile->SetMandatory(true);
    m_lCdr = TrCaption(new QLabel(this), QT_TR_NOOP("C.D.R."), tr);
    m_lResp = TrCaption(new QLabel(this), QT_TR_NOOP("Responsabile"), tr);
    g->addWidget(m_lCdr, 0, 0);
    g->addWidget(EdtCodCDR, 0, 1);
    g->addWidget(EdtCDR, 0, 2);
    g->addWidget(m_lResp, 1, 0);
    g->addWidget(EdtCodResp, 1, 1);
    g->addWidget(EdtResponsabile, 1, 2);
    g->setColumnStretch(2, 1);
    v->addLayout(g);
    v->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("Conferma"), QT_TR_NOOP("Annulla"), tr, &BtnConferma, &BtnAnnulla));
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { done(2); });

    // the code edits and the combos follow each other; the managers follow the centre
    connect(EdtCodCDR, &QLineEdit::textChanged, this, [this] {
        // Writing to the combo can fire its OnChange, which would write back to this edit and
        // reload the managers again. The flag stops that echo, and the other three handlers use it
        // in the same way.
        if (m_syncing)
            return;
        m_syncing = true;
        EdtCDR->SetLookupValue(EdtCodCDR->GetText().trimmed());
        // This runs while m_syncing is still set, so the handlers of the manager controls return
        // at once when CentreChanged empties them.
        CentreChanged(EdtCodCDR->GetText().trimmed());
        m_syncing = false;
    });
    connect(EdtCDR, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (m_syncing)
            return;
        m_syncing = true;
        EdtCodCDR->SetText(EdtCDR->LookupValue());
        CentreChanged(EdtCDR->LookupValue());
        m_syncing = false;
    });
    connect(EdtCodResp, &QLineEdit::textChanged, this, [this] {
        if (m_syncing)
            return;
        m_syncing = true;
        // Choosing a manager needs no new query: code and combo look up the same list, the one
        // loaded for the current centre.
        EdtResponsabile->SetLookupValue(EdtCodResp->GetText().trimmed());
        m_syncing = false;
    });
    connect(EdtResponsabile, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (m_syncing)
            return;
        m_syncing = true;
        EdtCodResp->SetText(EdtResponsabile->LookupValue());
        m_syncing = false;
    });

    // The notice and the combo columns get their first texts here; a later language change reaches
    // the same method through changeEvent.
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormDlgCodCdrUpd::~TFormDlgCodCdrUpd() = default;

// Blocks until the dialog closes. Any result other than 1 is reported as 2, so a caller has just
// two outcomes to handle.
int TFormDlgCodCdrUpd::ShowForm(const QString& chapterId, QWidget* parent)
{
    TFormDlgCodCdrUpd dlg(chapterId, parent);
    return dlg.exec() == 1 ? 1 : 2;
}

void TFormDlgCodCdrUpd::retranslateUi()
{
    RetranslateCaptions(this);
    // The notice, its tooltip and the combo columns are set with tr() directly, so they have to be
    // assigned again after RetranslateCaptions.
    m_notice->setText(tr("La modifica del centro di responsabilità sul capitolo comporta la sua sostituzione in tutti i movimenti "
                         "ad esso associati indipendentemente dal loro anno di appartenenza."));
    m_notice->setToolTip(tr("ATTENZIONE! La modifica del centro di responsabilità sul capitolo comporta la sua sostituzione su tutti "
                            "i movimenti ad esso associati ."));
    // A column is described by a field name, a number and a title separated by tabs. The title
    // alone is translated; the field name must stay as the query returns it.
    EdtCDR->SetSelected({ L("DESCDR\t40\t") + tr("Centro di Responsabilità"), L("NUMCDR\t9\t") + tr("Codice") });
    EdtResponsabile->SetSelected({ L("DESRESP\t40\t") + tr("Responsabile"), L("CODRESP\t6\t") + tr("Codice") });
}

void TFormDlgCodCdrUpd::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(e);
}

void TFormDlgCodCdrUpd::showEvent(QShowEvent* e)
{
    // The active() tests keep a repeated show event from reloading. For the managers this matters
    // more, since CentreChanged would also wipe a manager already entered.
    if (!CfCentriResp->active())
        CfCentriResp->open();
    if (!CfCDRToResp->active())
        CentreChanged(EdtCodCDR->GetText().trimmed());
    QDialog::showEvent(e);
}

void TFormDlgCodCdrUpd::done(int r)
{
    // Closing the queries means the next show starts by opening them again. Anything needed from
    // the current manager row must therefore be read before done() is called, as Confirm does.
    CfCDRToResp->close();
    CfCentriResp->close();
    // Escape reaches this method through QDialog::reject with 0, and it leaves as 2, the same as
    // the Annulla button.
    QDialog::done(r == 1 ? 1 : 2);
}

void TFormDlgCodCdrUpd::CentreChanged(const QString& numCdr)
{
    // The query is closed, given its new parameter and reopened. With "120" the parameter is 120;
    // with an empty text the conversion fails and it becomes -1.
    CfCDRToResp->close();
    bool ok = false;
    const qlonglong centre = numCdr.toLongLong(&ok);
    // an unknown or empty centre lists no manager
    CfCDRToResp->paramByName(L("NUMCDR")).setValue(ok ? QVariant(centre) : QVariant(qlonglong(-1)));
    CfCDRToResp->open();
    // The manager entered so far belonged to the previous centre, so the code and the combo are
    // both emptied to force a new choice.
    EdtCodResp->SetText(QString());
    EdtResponsabile->SetLookupValue(QString());
}

void TFormDlgCodCdrUpd::Confirm()
{
    // The locate does more than test: it moves CfCDRToResp to the chosen manager, and the CODCDR
    // sent below is read from that row. Without it the value would come from whichever row was
    // current.
    if (!Found(EdtCodCDR) || !Found(EdtCodResp)
        || !CfCDRToResp->locate(L("CODRESP"), EdtCodResp->GetText().trimmed())) {
        ShowMsgDlg(windowTitle(), tr("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return;
    }
    // The server receives the CODCDR of the manager's row, not the NUMCDR typed by the user. The
    // arguments are positional: chapter, assignment, session.
    QStringList args { m_chapter, CfCDRToResp->fieldByName(L("CODCDR"))->asString(), GetSessionCode() };
    // On failure the dialog stays open with the entries intact, so the user can correct them or
    // cancel.
    if (!CallStoredFunction(BudgetProc(), L("PKContPeg"), L("fnCFCapitoliPEGCodCdrUpd"), args))
        return;
    ShowMsgDlg(windowTitle(), tr("Modifica effettuata con successo"), IconInfo, BtnOk);
    done(1);
}

} // namespace corvan::budget
