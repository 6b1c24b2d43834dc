/*
 * Maintains the responsibility centres in a grid with an edit panel, and beside it the tree of the
 * managers assigned to the current centre. Number and description go through the base table form,
 * with the fields declared by AddField. Managers are added, removed and marked as assignee by
 * helpers shared with other forms, directly and without waiting for the confirmation of the panel.
 * The data sets come from the shared TDMTabBase, so the constructor's Acquire must be matched by
 * the destructor's Release, and ShowForm calls Setup before Open.
 */
#include "budget/structure/FrmCResponsabilita.h"

#include "budget/structure/CentriAssegnazioni.h"
#include "budget/structure/ColumnTitles.h"
#include "budget/structure/DMTabBase.h"
#include "budget/structure/FrmStampaCentri.h"
#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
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
}

// The shared module is acquired before any widget is bound to its data sources, and the base form
// gets its data set, key and fields once the edits exist.
TFormCResponsabilita::TFormCResponsabilita(QWidget* parent) : table::TFormTable(parent)
{
    setObjectName(QStringLiteral("FormCResponsabilita"));
    m_dm = TDMTabBase::Acquire();
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    table::ApplyGridColours(DBGrid);
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP("  Gestione Centri di Responsabilita'  "), tr);
    auto* outer = new QHBoxLayout(EditPanel);
    outer->addWidget(group, 1);
    auto* g = new QGridLayout(group);
    EdtNumCdr = new controls::TCVEdit(group);
    EdtNumCdr->setObjectName(QStringLiteral("EdtNumCdr"));
    EdtNumCdr->setMaxLength(4);
    // Digits alone, four at most. The empty text is accepted while typing and is left to the
    // mandatory flag.
    EdtNumCdr->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,4}")), EdtNumCdr));
    EdtNumCdr->SetMandatory(true);
    EdtNumCdr->SetDataSource(m_dm->DSCentriResp);
    EdtNumCdr->SetDataField(L("NUMCDR"));
    EdtNumCdr->SetValidateOnExit(true);
    EdtNumCdr->EnabledValidation = true;
    EdtDesCdr = new controls::TCVEdit(group);
    EdtDesCdr->setObjectName(QStringLiteral("EdtDesCdr"));
    EdtDesCdr->SetMandatory(true);
    EdtDesCdr->setMinimumWidth(EdtDesCdr->fontMetrics().averageCharWidth() * 40); // a description is read whole
    EdtDesCdr->SetMultiLanguage(true);
    EdtCodResp = new controls::TCVEdit(group);
    EdtCodResp->setObjectName(QStringLiteral("EdtCodResp"));
    // Never shown: the look-up of Aggiungi writes the chosen manager here, through the object
    // name, and the code is read back from it.
    EdtCodResp->hide();
    // Puts a caption and its edit on one row of the grid. The buddy ties the caption to the edit
    // for the keyboard.
    auto line = [&](int row, const char* caption, QWidget* w) {
        auto* l = TrCaption(new QLabel(group), caption, tr);
        l->setBuddy(w);
        g->addWidget(l, row, 0);
        g->addWidget(w, row, 1);
    };
    line(0, QT_TR_NOOP("Numero"), EdtNumCdr);
    line(1, QT_TR_NOOP("Descrizione"), EdtDesCdr);
    g->setRowStretch(2, 1);
    const TreePanel panel = AddTreePanel(this, outer, "DBTreeResp", QT_TR_NOOP("Responsabili"),
                                         {{"BtnUpd", QT_TR_NOOP("&Aggiungi")},
                                          {"BtnDel", QT_TR_NOOP("&Elimina")},
                                          {"BtnDirigente", QT_TR_NOOP("Imposta come assegnatario ...")}},
                                         tr);
    DBTreeResp = panel.tree;
    BtnUpd = panel.buttons.at(0);
    BtnDel = panel.buttons.at(1);
    BtnDirigente = panel.buttons.at(2);
    DBTreeResp->SetDataSource(m_dm->DSCDRToResp, {L("CODRESP"), L("DESRESP")});
    DrawAssignee(DBTreeResp, palette().color(QPalette::WindowText), true);
    connect(BtnUpd, &QPushButton::clicked, this, [this] { Aggiungi(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { Elimina(); });
    connect(BtnDirigente, &QPushButton::clicked, this, [this] { ImpostaAssegnatario(); });
    connect(btnStampa, &QToolButton::clicked, this, [this] { Stampa(); });
    connect(EdtNumCdr, &controls::TCVEdit::OnExit, this, [this] {
        // In search mode a valid number sends the focus to the grid on leaving the edit; an empty
        // or invalid one leaves it alone.
        if (Mode() == table::ModeRicerca && EdtNumCdr->Valid && !EdtNumCdr->GetText().trimmed().isEmpty())
            DBGrid->setFocus();
    });

    SetEntity(QStringLiteral("PkContCDR"), QStringLiteral("CFDesCentriResp"));
    SetStoredProc(BudgetProc());
    SetMainDataSet(m_dm->CfCentriResp);
    SetKeyColumns({L("NUMCDR")});
    SetEditsOnlyWhileEditing(true);
    SetHasPrint(true);
    using table::FieldIns;
    using table::FieldKeyEdit;
    using table::FieldSearch;
    using table::FieldUpd;
    // The number carries the insert flag but no update flag, since it is the key of the centre;
    // the description carries both.
    AddField(EdtNumCdr, L("NUMCDR"), FieldIns | FieldSearch | FieldKeyEdit);
    AddField(EdtDesCdr, L("DESCDR"), FieldIns | FieldUpd);
}

// Closes what Open opened and clears the main data set before releasing the module, because the
// base destructor still runs after this body.
TFormCResponsabilita::~TFormCResponsabilita()
{
    m_dm->CfResponsabili->close();
    m_dm->CfCDRToResp->close();
    m_dm->CfCentriResp->close();
    SetMainDataSet(nullptr);
    TDMTabBase::Release();
}

void TFormCResponsabilita::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormCResponsabilita form;
    form.Setup(caption, user, rights);
    // Open comes after Setup because it ends in UpdateControls, which needs the rights.
    form.Open();
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

// Opens managers, centres and assignments, in this order, then sets the captions, which need the
// fields of open queries, and loads the first record.
void TFormCResponsabilita::Open()
{
    m_dm->CfResponsabili->open();
    m_dm->CfCentriResp->open();
    m_dm->CfCDRToResp->open();
    SetColumnTitles(m_dm->CfCentriResp);
    SetColumnTitles(m_dm->CfResponsabili);
    m_dm->CfResponsabili->fieldByName(L("CODRESP"))->setDisplayLabel(tr("Codice"));
    m_dm->CfResponsabili->fieldByName(L("DESRESP"))->setDisplayLabel(tr("Descrizione"));
    m_dm->CfCentriResp->fieldByName(L("NUMCDR"))->setDisplayLabel(tr("N. C.d.R."));
    m_dm->CfCentriResp->fieldByName(L("DESCDR"))->setDisplayLabel(tr("Descrizione"));
    DBGrid->SetColumns({L("NUMCDR"), L("DESCDR")});
    LoadRecord();
    UpdateControls();
    DBGrid->setFocus();
}

void TFormCResponsabilita::UpdateControls()
{
    table::TFormTable::UpdateControls();
    // BtnDirigente is created last among the three buttons, so a null pointer means that the panel
    // is not complete yet.
    if (!BtnDirigente)
        return;
    const bool modify = Mode() == table::ModeModifica;
    for (QPushButton* b : {BtnUpd, BtnDel, BtnDirigente})
        b->setEnabled(Rights().del && modify);
    // The grid can be used in search mode alone, so the current centre cannot change under an
    // insertion or a modification.
    DBGrid->setEnabled(Mode() == table::ModeRicerca);
    // a centre being inserted has no managers yet
    TCVOraQuery* assignments = m_dm->CfCDRToResp;
    if (Mode() == table::ModeInserimento)
        assignments->close();
    else if (m_dm->CfCentriResp->active() && !assignments->active())
        assignments->open();
}

// Takes a manager from the look-up and assigns it to the centre in the edit panel. A cancelled
// look-up and an empty choice both return false without a call.
bool TFormCResponsabilita::Aggiungi()
{
    if (!BtnUpd->isEnabled())
        return false;
    table::TPar par;
    par.AddParam(EdtCodResp->objectName(), L("CODRESP"), QString(), QStringLiteral("OUT"));
    // Emptied before the look-up, so that the test below sees the new choice and not the manager
    // picked last time.
    EdtCodResp->SetText(QString());
    if (!table::ShowLookUp(this, par, m_dm->DSResponsabili, Caption(), UserName()) || EdtCodResp->GetText().trimmed().isEmpty())
        return false;
    // The manager goes first and the centre second; the list names the centres and the
    // assignments, the two sets shown by the grid and the tree.
    return AddAssignment(EdtCodResp->GetText().trimmed(), EdtNumCdr->GetText().trimmed(), {m_dm->CfCentriResp, m_dm->CfCDRToResp});
}

// The manager to remove is the current row of the assignments, so the selection in the tree
// decides it. A disabled button ends the method before the helper is called.
bool TFormCResponsabilita::Elimina()
{
    return BtnDel->isEnabled() && DeleteCurrentAssignment(m_dm->CfCDRToResp, {m_dm->CfCentriResp, m_dm->CfCDRToResp});
}

// Marks the current manager of the tree as the assignee of the centre. The focus returns to the
// tree after a success; a failure leaves it where it was.
bool TFormCResponsabilita::ImpostaAssegnatario()
{
    if (!BtnDirigente->isEnabled()
        || !MarkCurrentAssignee(m_dm->CfCDRToResp, EdtNumCdr->GetText().trimmed(), {m_dm->CfCentriResp, m_dm->CfCDRToResp}))
        return false;
    DBTreeResp->setFocus();
    return true;
}

void TFormCResponsabilita::Stampa()
{
    if (!Rights().print)
        return;
    // The grid is hidden for as long as the print form is open.
    DBGrid->hide();
    TFormStampaCDR::ShowForm(Caption(), UserName());
    DBGrid->show();
}

// Outside search mode the user must confirm that the operation in progress is dropped. Without an
// Ok the base done is not reached and the dialog stays open.
void TFormCResponsabilita::done(int result)
{
    if (Mode() != table::ModeRicerca
        && ShowMsgDlg(Caption(), tr(" Annullare l'operazione in corso ?"), IconWarning, corvan::BtnAnnulla | corvan::BtnOk) != ResultOk)
        return;
    table::TFormTable::done(result);
}

} // namespace corvan::budget
