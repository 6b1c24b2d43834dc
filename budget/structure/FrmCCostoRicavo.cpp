/*
 * Maintains the cost and revenue centres in a grid with an edit panel, beside a tree with the
 * classification rows of the current centre. The base table form takes the values of its stored
 * calls from InsArgs, UpdArgs and DelArgs, while Aggiungi and Elimina write the classification
 * themselves, outside the confirmation of the panel. The data sets belong to the shared
 * TDMTabBase, acquired in the constructor and released in the destructor. ShowForm shows the order
 * of calls the form needs: Setup for the rights, Open for the data, then the modal loop.
 */
#include "budget/structure/FrmCCostoRicavo.h"

#include "budget/structure/CentriAssegnazioni.h"
#include "budget/structure/DMClassificazCDC.h"
#include "budget/structure/ColumnTitles.h"
#include "budget/structure/DMTabBase.h"
#include "budget/structure/FrmStampaCentri.h"
#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "core/table/GridColours.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace corvan::budget {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }
const QString kPkContCDR = QStringLiteral("PkContCDR");
}

// The data modules come first because the widgets bind to their data sources. The Set and AddField
// calls come last because they hand finished widgets and the main data set to the base form.
TFormCCostoRicavo::TFormCCostoRicavo(QWidget* parent) : table::TFormTable(parent)
{
    setObjectName(QStringLiteral("FormCCostoRicavo"));
    m_classes = std::make_unique<TDMClassificazCDC>();
    m_dm = TDMTabBase::Acquire();
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    table::ApplyGridColours(DBGrid);
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Gestione Centri di Costo e Ricavo "), tr);
    auto* outer = new QHBoxLayout(EditPanel);
    outer->addWidget(group, 1);
    auto* g = new QGridLayout(group);
    // Builds a mandatory edit that accepts up to four digits. The validator also lets an empty
    // text through, so a missing code is caught by the mandatory flag and not while typing.
    auto fourDigits = [&](const char* name) {
        auto* e = new controls::TCVEdit(group);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(4);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,4}")), e));
        e->SetMandatory(true);
        return e;
    };
    EdtCodCDC = fourDigits("EdtCodCDC");
    EdtCodCDC->SetDataSource(m_dm->DsCentroCostoRicavo);
    EdtCodCDC->SetDataField(L("CODCDC"));
    EdtCodCDC->SetValidateOnExit(true);
    EdtCodCDC->EnabledValidation = true;
    EdtCodResp = fourDigits("EdtCodResp");
    // The manager code is looked up in the same data source that feeds DBLkpDesResp, so the edit
    // and the combo resolve a code against the same rows.
    EdtCodResp->SetLookupSource(m_dm->DSResponsabili);
    EdtCodResp->SetLookupField(L("CODRESP"));
    EdtCodResp->SetValidateOnChange(true);
    EdtCodResp->EnabledValidation = true;
    DBLkpDesResp = new controls::TCVDBLookupCombo(group);
    DBLkpDesResp->setObjectName(QStringLiteral("DBLkpDesResp"));
    DBLkpDesResp->SetLookupTable(m_dm->DSResponsabili);
    DBLkpDesResp->SetLookupField(L("CODRESP"));
    DBLkpDesResp->SetSelected({L("DESRESP\t40\tDescrizione"), L("CODRESP\t4\tCodice")});
    EdtDesCDC = new controls::TCVEdit(group);
    EdtDesCDC->setObjectName(QStringLiteral("EdtDesCDC"));
    EdtDesCDC->SetMandatory(true);
    EdtDesCDC->setMinimumWidth(EdtDesCDC->fontMetrics().averageCharWidth() * 40); // a description is read whole
    EdtDesCDC->SetMultiLanguage(true);
    EdtCodTipoCdC = new controls::TCVEdit(group);
    EdtCodTipoCdC->setObjectName(QStringLiteral("EdtCodTipoCdC"));
    // This edit and EdtCodGruppoCdC stay hidden: they are the places where the look-up opened by
    // Aggiungi writes the chosen type and group, found by object name.
    EdtCodTipoCdC->hide();
    EdtCodGruppoCdC = new controls::TCVEdit(group);
    EdtCodGruppoCdC->setObjectName(QStringLiteral("EdtCodGruppoCdC"));
    EdtCodGruppoCdC->hide();
    LResp = LookUpLink(group, "LResp", QT_TR_NOOP("Responsabili"), tr);
    auto* lCode = TrCaption(new QLabel(group), QT_TR_NOOP("Codice"), tr);
    lCode->setBuddy(EdtCodCDC);
    auto* lDes = TrCaption(new QLabel(group), QT_TR_NOOP("Descrizione"), tr);
    lDes->setBuddy(EdtDesCDC);
    g->addWidget(lCode, 0, 0);
    g->addWidget(EdtCodCDC, 0, 1);
    g->addWidget(LResp, 1, 0);
    g->addWidget(EdtCodResp, 1, 1);
    g->addWidget(DBLkpDesResp, 1, 2);
    g->addWidget(lDes, 2, 0);
    g->addWidget(EdtDesCDC, 2, 1, 1, 2);
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);
    const TreePanel panel = AddTreePanel(this, outer, "DBTreeResp", QT_TR_NOOP("Gruppo"),
                                         {{"BtnUpd", QT_TR_NOOP("&Aggiungi")}, {"BtnDel", QT_TR_NOOP("&Elimina")}}, tr);
    DBTreeResp = panel.tree;
    BtnUpd = panel.buttons.at(0);
    BtnDel = panel.buttons.at(1);
    // Entries wrapped in single quotes are fixed text and the others are field names, so a row
    // reads as the type with its code and description, then the group with its own.
    DBTreeResp->SetDataSource(m_dm->DSCDCTIPICDCc, {L("'") + tr("Tipo :") + L("'"), L("CODTIPOCDC"), L("DESTIPOCDC"),
                                                      L("'") + tr("- Gruppo :") + L("'"), L("CODGRUPPOCDC"), L("DESGRUPPOCDC")});
    connect(BtnUpd, &QPushButton::clicked, this, [this] { Aggiungi(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { Elimina(); });
    connect(LResp, &QPushButton::clicked, this, [this] { ScegliResponsabile(); });
    connect(btnStampa, &QToolButton::clicked, this, [this] { Stampa(); });
    // the code and the combo follow each other
    connect(EdtCodResp, &QLineEdit::textChanged, this, [this] {
        // m_syncing stops the echo: setting the combo fires its OnChange, which would write the
        // code back into the edit that is still being changed.
        if (m_syncing)
            return;
        m_syncing = true;
        DBLkpDesResp->SetLookupValue(EdtCodResp->GetText().trimmed());
        m_syncing = false;
    });
    connect(DBLkpDesResp, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (m_syncing)
            return;
        m_syncing = true;
        EdtCodResp->SetText(DBLkpDesResp->LookupValue());
        m_syncing = false;
    });
    connect(EdtCodCDC, &controls::TCVEdit::OnExit, this, [this] {
        // While searching, leaving a valid and filled code moves the focus to the grid. In the
        // other modes the focus goes on through the panel as usual.
        if (Mode() == table::ModeRicerca && EdtCodCDC->Valid && !EdtCodCDC->GetText().trimmed().isEmpty())
            DBGrid->setFocus();
    });

    SetEntity(kPkContCDR, QStringLiteral("RespCDC"));
    SetLockEntity(QStringLiteral("CFCentriDiCostoRicavo"));
    SetStoredProc(BudgetProc());
    SetMainDataSet(m_dm->CfCentroCostoRicavo);
    SetKeyColumns({L("CODCDC")});
    SetEditsOnlyWhileEditing(true);
    SetHasPrint(true);
    // The centre code is the key: it carries the search and key flags, while the manager and the
    // description below are added without flags.
    AddField(EdtCodCDC, L("CODCDC"), table::FieldSearch | table::FieldKeyEdit);
    AddField(EdtCodResp, L("CODRESP"), 0);
    AddField(EdtDesCDC, L("DESCDC"), 0);
}

// Closes the sets that Open opened, then detaches the main data set before the module is released.
// The base destructor runs after this body and must not find a pointer into a module that may be
// gone.
TFormCCostoRicavo::~TFormCCostoRicavo()
{
    m_dm->CfResponsabili->close();
    m_dm->CFCDCTIPICDCc->close();
    m_dm->CfCentroCostoRicavo->close();
    m_classes->CFGRUPPICDC->close();
    SetMainDataSet(nullptr);
    TDMTabBase::Release();
}

void TFormCCostoRicavo::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // The form lives on the stack for the length of the modal loop. Setup must precede Open,
    // because Open ends in UpdateControls, which reads the rights.
    TFormCCostoRicavo form;
    form.Setup(caption, user, rights);
    form.Open();
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

// Opens the managers, the centres and their classification, sets the column captions and loads the
// first record. The captions need open queries, since they are set on the fields found by name.
void TFormCCostoRicavo::Open()
{
    m_dm->CfResponsabili->open();
    m_dm->CfCentroCostoRicavo->open();
    m_dm->CFCDCTIPICDCc->open();
    TCVOraQuery* groups = m_classes->CFGRUPPICDC;
    groups->open();
    // The general titles go first and the labels below then replace some of them; in the opposite
    // order the general titles could overwrite the specific ones.
    SetColumnTitles(groups);
    SetColumnTitles(m_dm->CfCentroCostoRicavo);
    SetColumnTitles(m_dm->CfResponsabili);
    groups->fieldByName(L("DESTIPOCDC"))->setDisplayLabel(tr("Descrizione del tipo"));
    groups->fieldByName(L("CODGRUPPOCDC"))->setDisplayLabel(tr("Codice"));
    groups->fieldByName(L("CODTIPOCDC"))->setDisplayLabel(tr("Cod. Tipo"));
    groups->fieldByName(L("DESGRUPPOCDC"))->setDisplayLabel(tr("Descr."));
    TCVOraQuery* c = m_dm->CfCentroCostoRicavo;
    c->fieldByName(L("CODCDC"))->setDisplayLabel(tr("Cod. C.C.R."));
    c->fieldByName(L("CODRESP"))->setDisplayLabel(tr("Cod. Responsabile"));
    c->fieldByName(L("DESCDC"))->setDisplayLabel(tr("Descr. C.C.R."));
    c->fieldByName(L("DESRESP"))->setDisplayLabel(tr("Responsabile"));
    DBGrid->SetColumns({L("CODCDC"), L("CODRESP"), L("DESCDC")});
    LoadRecord();
    UpdateControls();
    DBGrid->setFocus();
}

void TFormCCostoRicavo::UpdateControls()
{
    table::TFormTable::UpdateControls();
    // BtnDel is the last of the widgets used here that the constructor creates. While it is null
    // the panel is incomplete and only the base part may run.
    if (!BtnDel)
        return;
    const bool modify = Mode() == table::ModeModifica;
    // the classification needs the modify right, not the delete right
    BtnUpd->setEnabled(Rights().modify && modify);
    BtnDel->setEnabled(Rights().modify && modify);
    // The link and the combo copy the state that the base form gave to the manager code, so the
    // three ways of choosing a manager open and close together.
    LResp->setEnabled(EdtCodResp->isEnabled());
    DBLkpDesResp->setEnabled(EdtCodResp->isEnabled());
    TCVOraQuery* classes = m_dm->CFCDCTIPICDCc;
    // A centre being inserted has no classification yet, so the rows of the previously current
    // centre are taken away. Leaving the insertion opens them again, provided the centres
    // themselves are open.
    if (Mode() == table::ModeInserimento)
        classes->close();
    else if (m_dm->CfCentroCostoRicavo->active() && !classes->active())
        classes->open();
}

// The order is that of the stored function's parameters: the code and the manager are trimmed, the
// description goes as typed, and the session code closes the list. UpdArgs returns the same list,
// so a change here affects the update too.
QStringList TFormCCostoRicavo::InsArgs() const
{
    return {QStringLiteral("0"), EdtCodCDC->GetText().trimmed(), EdtCodResp->GetText().trimmed(), EdtDesCDC->GetText(), QString(),
            GetSessionCode()};
}

QStringList TFormCCostoRicavo::UpdArgs() const { return InsArgs(); }

// A deletion sends the centre code and the session, without the manager and the description.
QStringList TFormCCostoRicavo::DelArgs() const
{
    return {QStringLiteral("0"), EdtCodCDC->GetText().trimmed(), QString(), GetSessionCode()};
}

bool TFormCCostoRicavo::ScegliResponsabile()
{
    if (!LResp->isEnabled())
        return false;
    table::TPar par;
    // OUT means that the look-up writes the chosen CodResp into EdtCodResp; its textChanged
    // handler then brings the combo into step.
    par.AddParam(EdtCodResp->objectName(), L("CodResp"), QString(), QStringLiteral("OUT"));
    return table::ShowLookUp(this, par, m_dm->DSResponsabili, Caption(), UserName());
}

// Adds a group to the centre: the look-up fills the two hidden edits, the stored function inserts
// the row and the tree's data set is read again. Cancelling the look-up or a failed call returns
// false and leaves the tree as it was.
bool TFormCCostoRicavo::Aggiungi()
{
    if (!BtnUpd->isEnabled())
        return false;
    table::TPar par;
    par.AddParam(EdtCodGruppoCdC->objectName(), L("CODGRUPPOCDC"), QString(), QStringLiteral("OUT"));
    par.AddParam(EdtCodTipoCdC->objectName(), L("CODTIPOCDC"), QString(), QStringLiteral("OUT"));
    // The hidden edits are emptied first, so that the codes of an earlier choice cannot be sent
    // again.
    EdtCodGruppoCdC->SetText(QString());
    EdtCodTipoCdC->SetText(QString());
    if (!table::ShowLookUp(this, par, m_classes->DSGRUPPICDC, Caption(), UserName()))
        return false;
    QStringList args{EdtCodCDC->GetText().trimmed(), EdtCodTipoCdC->GetText().trimmed(), EdtCodGruppoCdC->GetText().trimmed(),
                     GetSessionCode()};
    if (!CallStoredFunction(StoredProc(), kPkContCDR, QStringLiteral("fnCFCdCTipiCDCIns"), args))
        return false;
    table::RefreshKeepingPosition(m_dm->CFCDCTIPICDCc);
    return true;
}

// Deletes the row on which the classification set stands, after a confirmation. An empty or closed
// set returns false before the question is asked.
bool TFormCCostoRicavo::Elimina()
{
    TCVOraQuery* rows = m_dm->CFCDCTIPICDCc;
    if (!BtnDel->isEnabled() || !rows->active() || rows->isEmpty())
        return false;
    if (ShowMsgDlg(Caption(), tr("Sicuro di voler procedere?"), IconInfo, corvan::BtnSi | corvan::BtnNo) != ResultYes)
        return false;
    // The keys come from the row and not from the edits. The centre and the type are enough, since
    // a centre has one group of each type.
    QStringList args{rows->fieldByName(L("CODCDC"))->asString(), rows->fieldByName(L("CODTIPOCDC"))->asString(), GetSessionCode()};
    if (!CallStoredFunction(StoredProc(), kPkContCDR, QStringLiteral("fnCFCdCTipiCDCDel"), args))
        return false;
    table::RefreshKeepingPosition(rows);
    return true;
}

void TFormCCostoRicavo::Stampa()
{
    if (!Rights().print)
        return;
    // The grid is hidden while the print form is open and shown again when ShowForm returns.
    DBGrid->hide();
    TFormStampaCCR::ShowForm(Caption(), UserName());
    DBGrid->show();
}

// Closing in the middle of an insertion or a change needs a yes. Returning without calling the
// base done keeps the dialog open with its edits.
void TFormCCostoRicavo::done(int result)
{
    if (Mode() != table::ModeRicerca
        && ShowMsgDlg(Caption(), tr("Sicuro di voler abbandonare?"), IconWarning, corvan::BtnSi | corvan::BtnNo) != ResultYes)
        return;
    table::TFormTable::done(result);
}

} // namespace corvan::budget
