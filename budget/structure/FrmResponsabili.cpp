/*
 * Builds the manager form on top of TFormTable: the constructor lays out the edits and the tree of
 * centres and tells the base which data set, key column and stored procedure to work with. The
 * base then drives inserting, modifying and deleting, and asks InsArgs, UpdArgs and DelArgs for
 * the call arguments. The assignments take another path: Aggiungi, Elimina and ImpostaAssegnatario
 * hand the current row to shared helpers, together with the two queries of TDMTabBase that show
 * the result. Those queries belong to the data module, so the constructor acquires it before
 * anything is bound and the destructor closes them before letting it go.
 */
#include "budget/structure/FrmResponsabili.h"

#include "budget/structure/CentriAssegnazioni.h"
#include "budget/structure/ColumnTitles.h"
#include "budget/structure/DMTabBase.h"
#include "budget/structure/FrmStampaCentri.h"
#include "core/controls/Captions.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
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

TFormResponsabili::TFormResponsabili(QWidget* parent) : table::TFormTable(parent)
{
    SetUserBlanks(table::UserBlanks::Two);
    setObjectName(QStringLiteral("FormResponsabili"));
    m_dm = TDMTabBase::Acquire();
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    table::ApplyGridColours(DBGrid);
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Gestione Responsabili "), tr);
    auto* outer = new QHBoxLayout(EditPanel);
    outer->addWidget(group, 1);
    auto* g = new QGridLayout(group);
    EdtCodResp = new controls::TCVEdit(group);
    EdtCodResp->setObjectName(QStringLiteral("EdtCodResp"));
    EdtCodResp->setMaxLength(4);
    // The pattern accepts an empty text too, so a missing code is a matter for the mandatory flag,
    // not for the validator. The code stays text all the way to the stored call: "0012" is passed
    // with its zeros.
    EdtCodResp->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,4}")), EdtCodResp));
    EdtCodResp->SetMandatory(true);
    EdtCodResp->SetDataSource(m_dm->DSResponsabili);
    EdtCodResp->SetDataField(L("CODRESP"));
    EdtCodResp->SetValidateOnExit(true);
    EdtCodResp->EnabledValidation = true;
    EdtDesResp = new controls::TCVEdit(group);
    EdtDesResp->setObjectName(QStringLiteral("EdtDesResp"));
    EdtDesResp->SetMandatory(true);
    EdtDesResp->setMinimumWidth(EdtDesResp->fontMetrics().averageCharWidth() * 40); // a description is read whole
    EdtDesResp->setMaxLength(255);
    EdtNumCDR = new controls::TCVEdit(group);
    EdtNumCDR->setObjectName(QStringLiteral("EdtNumCDR"));
    EdtNumCDR->hide();
    // The buddy ties the caption to its edit, so a shortcut in the caption would move the focus
    // there.
    auto line = [&](int row, const char* caption, QWidget* w) {
        auto* l = TrCaption(new QLabel(group), caption, tr);
        l->setBuddy(w);
        g->addWidget(l, row, 0);
        g->addWidget(w, row, 1);
    };
    line(0, QT_TR_NOOP("Codice"), EdtCodResp);
    line(1, QT_TR_NOOP("Descrizione"), EdtDesResp);
    g->setRowStretch(2, 1);
    const TreePanel panel = AddTreePanel(this, outer, "DBTreeCDR", QT_TR_NOOP("C.D.R."),
                                         {{"BtnIns", QT_TR_NOOP("&Aggiungi")},
                                          {"BtnDel", QT_TR_NOOP("&Elimina")},
                                          {"BtnDirigente", QT_TR_NOOP("Imposta come assegnatario ...")}},
                                         tr);
    // The buttons come back in the order of the list given to AddTreePanel; a caption inserted
    // there shifts these indexes.
    DBTreeCDR = panel.tree;
    BtnIns = panel.buttons.at(0);
    BtnDel = panel.buttons.at(1);
    BtnDirigente = panel.buttons.at(2);
    DBTreeCDR->SetDataSource(m_dm->DSRespToCDR, {L("NUMCDR"), L("DESCDR")});
    DrawAssignee(DBTreeCDR, QColor(0x00, 0x00, 0x80), false);
    connect(BtnIns, &QPushButton::clicked, this, [this] { Aggiungi(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { Elimina(); });
    connect(BtnDirigente, &QPushButton::clicked, this, [this] { ImpostaAssegnatario(); });
    connect(btnStampa, &QToolButton::clicked, this, [this] { Stampa(); });
    // Outside an insertion the code only serves to find a manager, so leaving it with a valid,
    // non-empty value moves on to the grid. During an insertion the focus has to go on to the
    // description.
    connect(EdtCodResp, &controls::TCVEdit::OnExit, this, [this] {
        if (Mode() != table::ModeInserimento && EdtCodResp->Valid && !EdtCodResp->GetText().trimmed().isEmpty())
            DBGrid->setFocus();
    });

    SetEntity(QStringLiteral("PkContCDR"), QStringLiteral("RespCdC"));
    SetStoredProc(BudgetProc());
    SetMainDataSet(m_dm->CfResponsabili);
    SetKeyColumns({L("CODRESP")});
    SetEditsOnlyWhileEditing(true);
    SetWithoutLock(true);
    SetHasPrint(true);
    // the look-up of Trova takes no criteria
    AddField(EdtCodResp, L("CODRESP"), table::FieldKeyEdit);
    AddField(EdtDesResp, L("DESRESP"), 0);
}

// The main data set is detached before Release, so the base class, which is destroyed after this
// body, no longer holds a query of the data module.
TFormResponsabili::~TFormResponsabili()
{
    m_dm->CfRespToCDR->close();
    m_dm->CfResponsabili->close();
    SetMainDataSet(nullptr);
    TDMTabBase::Release();
}

// Setup comes before Open because Open ends in UpdateControls, which reads the rights. The form
// lives on the stack and exec returns only when it is closed.
void TFormResponsabili::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormResponsabili form;
    form.Setup(caption, user, rights);
    form.Open();
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

void TFormResponsabili::Open()
{
    m_dm->CfResponsabili->open();
    m_dm->CfRespToCDR->open();
    SetColumnTitles(m_dm->CfResponsabili);
    // Field objects are looked up only once the query is open. These two labels are set after
    // SetColumnTitles, so they replace whatever it gave the same columns.
    m_dm->CfResponsabili->fieldByName(L("CODRESP"))->setDisplayLabel(tr("Codice"));
    m_dm->CfResponsabili->fieldByName(L("DESRESP"))->setDisplayLabel(tr("Descrizione"));
    DBGrid->SetColumns({L("CODRESP"), L("DESRESP")});
    LoadRecord();
    UpdateControls();
    DBGrid->setFocus();
}

// BtnDirigente is the last of the three buttons to be assigned, so once it is set the other two
// and m_dm are set as well; a call during construction stops after the base's part.
void TFormResponsabili::UpdateControls()
{
    table::TFormTable::UpdateControls();
    if (!BtnDirigente)
        return;
    const bool modify = Mode() == table::ModeModifica;
    for (QPushButton* b : {BtnIns, BtnDel, BtnDirigente})
        b->setEnabled(Rights().del && modify);
    // A manager being inserted has no centres yet, and an open query would go on showing those of
    // another row. Any other mode opens it again, provided the managers themselves are open.
    TCVOraQuery* assignments = m_dm->CfRespToCDR;
    if (Mode() == table::ModeInserimento)
        assignments->close();
    else if (m_dm->CfResponsabili->active() && !assignments->active())
        assignments->open();
}

// The arguments are positional, and the blanks hold places the procedure expects. The session code
// goes last.
QStringList TFormResponsabili::InsArgs() const
{
    return {QStringLiteral("1"), QString(), EdtCodResp->GetText().trimmed(), QString(), EdtDesResp->GetText().trimmed(), GetSessionCode()};
}

// The code is the key and goes along with the description, so an update needs the same list as an
// insertion.
QStringList TFormResponsabili::UpdArgs() const { return InsArgs(); }

QStringList TFormResponsabili::DelArgs() const
{
    return {QStringLiteral("1"), QString(), EdtCodResp->GetText().trimmed(), GetSessionCode()};
}

// The look-up gets the hidden edit's object name as its OUT parameter, and the chosen centre is
// read back from that edit. Cancelling or choosing nothing leaves the assignments alone.
bool TFormResponsabili::Aggiungi()
{
    if (!BtnIns->isEnabled())
        return false;
    table::TPar par;
    par.AddParam(EdtNumCDR->objectName(), L("NUMCDR"), QString(), QStringLiteral("OUT"));
    // Emptied first, otherwise the centre of an earlier choice would pass for a new one.
    EdtNumCDR->SetText(QString());
    if (!table::ShowLookUp(this, par, m_dm->DSCentriResp, Caption(), UserName()) || EdtNumCDR->GetText().trimmed().isEmpty())
        return false;
    return AddAssignment(EdtCodResp->GetText().trimmed(), EdtNumCDR->GetText().trimmed(), {m_dm->CfResponsabili, m_dm->CfRespToCDR});
}

bool TFormResponsabili::Elimina()
{
    // A disabled button stops the call before the helper runs, so calling this method directly
    // obeys the same rights and mode as a click.
    return BtnDel->isEnabled() && DeleteCurrentAssignment(m_dm->CfRespToCDR, {m_dm->CfResponsabili, m_dm->CfRespToCDR});
}

bool TFormResponsabili::ImpostaAssegnatario()
{
    if (!BtnDirigente->isEnabled() || !MarkCurrentAssignee(m_dm->CfRespToCDR, QString(), {m_dm->CfResponsabili, m_dm->CfRespToCDR}))
        return false;
    DBTreeCDR->setFocus();
    return true;
}

void TFormResponsabili::Stampa()
{
    if (!Rights().print)
        return;
    DBGrid->hide();
    TFormStampaResp::ShowForm(Caption(), UserName());
    DBGrid->show();
}

} // namespace corvan::budget
