/*
 * Keeps the classification of cost centres in two table forms, one for types and one for groups,
 * which share a few helpers for building edits and caption lines. A constructor builds the edits,
 * then tells the base form which query, key columns and fields it works on; opening the form opens
 * the queries, titles the grid columns and loads the current record. Centres are placed in a
 * group, or taken out, by server functions called straight from the two buttons, and the member
 * list is then read again. Each form owns its data module, so queries are closed and detached
 * before that module is destroyed.
 */
#include "budget/structure/FrmGruppiCdC.h"

#include "budget/structure/CentriAssegnazioni.h"
#include "budget/structure/DMClassificazCDC.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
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

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
const QString kPkContCDR = QStringLiteral("PkContCDR");

// A code of up to six letters or digits, upper case.
controls::TCVEdit* CodeEdit(QWidget* parent, const char* name, TDataSource* lookup, const char* field)
{
    // The source and field say where the code is looked up; they need not belong to the form's own
    // table, as the groups form also asks for a type's code this way.
    auto* e = new controls::TCVEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->SetEditMask(L(">aaaaaa"));
    e->setMaxLength(6);
    e->SetMandatory(true);
    e->SetLookupSource(lookup);
    e->SetLookupField(L(field));
    e->SetValidateOnChange(true);
    e->EnabledValidation = true;
    return e;
}

controls::TCVEdit* DescriptionEdit(QWidget* parent, const char* name)
{
    auto* e = new controls::TCVEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(255);
    e->SetMandatory(true);
    e->SetMultiLanguage(true);
    e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 40); // a description is read whole
    return e;
}

// The label is created in w's parent, so w must already sit in the box that owns the grid.
// Captions go to column 0 and w to column 1; with span 1 column 2 stays free for a second control,
// while span 2 stretches w across both.
void AddLine(QGridLayout* g, int row, const char* caption, QWidget* w, TrFunction tr, int span = 1)
{
    auto* l = TrCaption(new QLabel(w->parentWidget()), caption, tr);
    l->setBuddy(w);
    g->addWidget(l, row, 0);
    g->addWidget(w, row, 1, 1, span);
}

// Runs a form held on the stack: exec returns when the user closes it, and the form and its data
// module go with it. Setup comes before Open because Open already uses the caption, for instance
// in OpenSafe.
template <typename Form>
void Show(const QString& caption, const QString& user, const QString& rights)
{
    Form form;
    form.Setup(caption, user, rights);
    form.Open();
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

} // namespace

// --- types ---------------------------------------------------------------------------------------

TFormTipiCdC::TFormTipiCdC(QWidget* parent) : table::TFormTable(parent)
{
    SetUserBlanks(table::UserBlanks::Two);
    setObjectName(QStringLiteral("FormTipiCdC"));
    // Must exist before the edits are built, since CodeEdit is handed one of its data sources.
    m_dm = std::make_unique<TDMClassificazCDC>();
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    table::ApplyGridColours(DBGrid);
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Dati del Tipo Centro di Costo "), tr);
    auto* outer = new QHBoxLayout(EditPanel);
    outer->addWidget(group, 1);
    auto* g = new QGridLayout(group);
    EdtCodTipoCdC = CodeEdit(group, "EdtCodTipoCdC", m_dm->DSTIPICDC, "CODTIPOCDC");
    EdtDesTipoCdC = DescriptionEdit(group, "EdtDesTipoCdC");
    AddLine(g, 0, QT_TR_NOOP("Codice"), EdtCodTipoCdC, tr);
    AddLine(g, 1, QT_TR_NOOP("Descrizione"), EdtDesTipoCdC, tr);
    g->setColumnStretch(1, 1);
    g->setRowStretch(2, 1);
    // in "RICERCA" a code typed moves the list to its type
    connect(EdtCodTipoCdC, &QLineEdit::textChanged, this, [this] {
        // The mode test keeps a code typed for a new type from moving the list and loading another
        // record over the entry. An empty edit or a code that is not found leaves the list where
        // it is.
        const QString code = EdtCodTipoCdC->GetText().trimmed();
        if (Mode() == table::ModeRicerca && !code.isEmpty() && m_dm->CFTIPICDC->locate(L("CODTIPOCDC"), code))
            LoadRecord();
    });

    SetEntity(kPkContCDR, QStringLiteral("CFTIPICDC"));
    SetStoredProc(BudgetProc());
    SetMainDataSet(m_dm->CFTIPICDC);
    SetKeyColumns({L("CODTIPOCDC")});
    SetEditsOnlyWhileEditing(true);
    // The code carries no FieldUpd flag, so it is registered for insertion and as the key, while
    // the description is registered for insertion and update.
    AddField(EdtCodTipoCdC, L("CODTIPOCDC"), table::FieldIns | table::FieldKeyEdit);
    AddField(EdtDesTipoCdC, L("DESTIPOCDC"), table::FieldIns | table::FieldUpd);
}

TFormTipiCdC::~TFormTipiCdC()
{
    // Members are destroyed after this body but before the base class, so the base form must let
    // go of the query here; otherwise its destructor would still hold a pointer into the deleted
    // data module.
    m_dm->CFTIPICDC->close();
    SetMainDataSet(nullptr);
}

void TFormTipiCdC::ShowForm(const QString& caption, const QString& user, const QString& rights) { Show<TFormTipiCdC>(caption, user, rights); }

void TFormTipiCdC::Open()
{
    TCVOraQuery* types = m_dm->CFTIPICDC;
    table::OpenSafe(types, Caption());
    // If the query could not be opened there may be no fields to title, so this step is skipped;
    // the form still comes up with its columns set.
    if (types->active()) {
        types->fieldByName(L("CODTIPOCDC"))->setDisplayLabel(tr("Codice"));
        types->fieldByName(L("DESTIPOCDC"))->setDisplayLabel(tr("Descr."));
    }
    DBGrid->SetColumns({L("CODTIPOCDC"), L("DESTIPOCDC")});
    LoadRecord();
    UpdateControls();
    DBGrid->setFocus();
}

// --- groups --------------------------------------------------------------------------------------

TFormGruppiCdC::TFormGruppiCdC(QWidget* parent) : table::TFormTable(parent)
{
    SetUserBlanks(table::UserBlanks::Two);
    setObjectName(QStringLiteral("FormGruppiCdC"));
    m_dm = std::make_unique<TDMClassificazCDC>();
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    table::ApplyGridColours(DBGrid);
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Dati del Gruppo di Centri di Costo "), tr);
    auto* outer = new QHBoxLayout(EditPanel);
    outer->addWidget(group, 1);
    auto* g = new QGridLayout(group);
    EdtGruppoCdC = CodeEdit(group, "EdtGruppoCdC", m_dm->DSGRUPPICDC, "CODGRUPPOCDC");
    // Looked up among the types, not the groups: a group refers to a type that already exists.
    EdtCodTipoCdC = CodeEdit(group, "EdtCodTipoCdC", m_dm->DSTIPICDC, "CODTIPOCDC");
    CBTipoCdC = new controls::TCVDBLookupCombo(group);
    CBTipoCdC->setObjectName(QStringLiteral("CBTipoCdC"));
    CBTipoCdC->SetLookupTable(m_dm->DSTIPICDC);
    CBTipoCdC->SetLookupField(L("CODTIPOCDC"));
    // Each entry is field, width and title parted by tabs, so the list shows the description, 40
    // wide, before the code, 6 wide.
    CBTipoCdC->SetSelected({L("DESTIPOCDC\t40\tDescrizione"), L("CODTIPOCDC\t6\tCodice")});
    EdtDesGruppoCdC = DescriptionEdit(group, "EdtDesGruppoCdC");
    EdtCodCdC = new controls::TCVEdit(group);
    EdtCodCdC->setObjectName(QStringLiteral("EdtCodCdC"));
    // Never shown to the user: it only receives the centre picked in the look-up that Aggiungi
    // opens, which refers to it by object name.
    EdtCodCdC->hide();
    AddLine(g, 0, QT_TR_NOOP("Codice"), EdtGruppoCdC, tr);
    AddLine(g, 1, QT_TR_NOOP("Tipo"), EdtCodTipoCdC, tr);
    g->addWidget(CBTipoCdC, 1, 2);
    AddLine(g, 2, QT_TR_NOOP("Descrizione"), EdtDesGruppoCdC, tr, 2);
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);
    const TreePanel panel = AddTreePanel(this, outer, "DBTreeResp", QT_TR_NOOP("Centri di Costo"),
                                         {{"BtnUpd", QT_TR_NOOP("&Aggiungi")}, {"BtnDel", QT_TR_NOOP("&Elimina")}}, tr);
    DBTreeResp = panel.tree;
    BtnUpd = panel.buttons.at(0);
    BtnDel = panel.buttons.at(1);
    // The tree reads the members' query, the same one Aggiungi and Elimina refresh after a write.
    DBTreeResp->SetDataSource(m_dm->DSCDCTIPICDCg, {L("CODCDC"), L("DESCDC")});
    connect(BtnUpd, &QPushButton::clicked, this, [this] { Aggiungi(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { Elimina(); });
    // the type's code and the combo follow each other
    connect(EdtCodTipoCdC, &QLineEdit::textChanged, this, [this] {
        // Setting the combo can raise its OnChange, which would write back into the edit being
        // typed in. The flag, shared with the handler below, lets the first change through and
        // stops the echo.
        if (m_syncing)
            return;
        m_syncing = true;
        CBTipoCdC->SetLookupValue(EdtCodTipoCdC->GetText().trimmed());
        m_syncing = false;
    });
    connect(CBTipoCdC, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (m_syncing)
            return;
        m_syncing = true;
        EdtCodTipoCdC->SetText(CBTipoCdC->LookupValue());
        m_syncing = false;
    });

    SetEntity(kPkContCDR, QStringLiteral("CFGRUPPICDC"));
    SetStoredProc(BudgetProc());
    SetMainDataSet(m_dm->CFGRUPPICDC);
    // A row is identified by group and type together, so both columns are needed to find it again.
    SetKeyColumns({L("CODGRUPPOCDC"), L("CODTIPOCDC")});
    SetEditsOnlyWhileEditing(true);
    // the group's code is refused in "INSERIMENTO" when any type has it already
    AddField(EdtGruppoCdC, L("CODGRUPPOCDC"), table::FieldIns | table::FieldKeyEdit);
    // Registered for insertion only, which agrees with UpdateControls: the type can be chosen for
    // a new group and is closed afterwards.
    AddField(EdtCodTipoCdC, L("CODTIPOCDC"), table::FieldIns);
    AddField(EdtDesGruppoCdC, L("DESGRUPPOCDC"), table::FieldIns | table::FieldUpd);
}

TFormGruppiCdC::~TFormGruppiCdC()
{
    // Closed in the reverse of the order used in Open, the members first, and then detached from
    // the base form while the data module is still alive.
    for (TCVOraQuery* q : {m_dm->CFCDCTIPICDCg, m_dm->CFGRUPPICDC, m_dm->CFTIPICDC, m_dm->CFCentriCostoRicavo})
        q->close();
    SetMainDataSet(nullptr);
}

void TFormGruppiCdC::ShowForm(const QString& caption, const QString& user, const QString& rights) { Show<TFormGruppiCdC>(caption, user, rights); }

void TFormGruppiCdC::Open()
{
    // The look-up tables come first, then the groups, and the members last; UpdateControls
    // likewise opens the members only while the groups are open.
    for (TCVOraQuery* q : {m_dm->CFCentriCostoRicavo, m_dm->CFTIPICDC, m_dm->CFGRUPPICDC, m_dm->CFCDCTIPICDCg})
        table::OpenSafe(q, Caption());
    if (TCVOraQuery* groups = m_dm->CFGRUPPICDC; groups->active()) {
        groups->fieldByName(L("CODGRUPPOCDC"))->setDisplayLabel(tr("Codice"));
        groups->fieldByName(L("CODTIPOCDC"))->setDisplayLabel(tr("Cod. Tipo"));
        groups->fieldByName(L("DESGRUPPOCDC"))->setDisplayLabel(tr("Descr."));
        groups->fieldByName(L("DESTIPOCDC"))->setDisplayLabel(tr("Descr. Tipo"));
    }
    DBGrid->SetColumns({L("CODGRUPPOCDC"), L("CODTIPOCDC"), L("DESGRUPPOCDC")});
    LoadRecord();
    UpdateControls();
    DBGrid->setFocus();
}

void TFormGruppiCdC::UpdateControls()
{
    // The base form sets its states first; the lines below then narrow them for this form, so the
    // order matters.
    table::TFormTable::UpdateControls();
    // A call that arrives while the constructor is still running finds no buttons yet. BtnDel is
    // the last of the controls used here to be created, so testing it covers the others.
    if (!BtnDel)
        return;
    // code and type only for a new group
    const bool inserting = Rights().read && Mode() == table::ModeInserimento;
    for (QWidget* w : {static_cast<QWidget*>(EdtGruppoCdC), static_cast<QWidget*>(EdtCodTipoCdC), static_cast<QWidget*>(CBTipoCdC)})
        w->setEnabled(inserting);
    // centres are placed in a group while it is held
    const bool modify = Mode() == table::ModeModifica;
    BtnUpd->setEnabled(Rights().modify && modify);
    BtnDel->setEnabled(Rights().modify && modify);
    // A group not yet written has no centres, and the tree would go on showing those of the group
    // before it. The list is therefore closed while inserting and opened again in the other modes,
    // provided the groups are open.
    TCVOraQuery* members = m_dm->CFCDCTIPICDCg;
    if (Mode() == table::ModeInserimento)
        members->close();
    else if (m_dm->CFGRUPPICDC->active() && !members->active())
        table::OpenSafe(members, Caption());
}

void TFormGruppiCdC::ClearEdits()
{
    // The base form clears the fields registered with AddField; the hidden centre code is not one
    // of them and is emptied separately.
    table::TFormTable::ClearEdits();
    EdtCodCdC->SetText(QString());
}

bool TFormGruppiCdC::Aggiungi()
{
    // The method is public, so the button's state is tested here too: a direct call then obeys the
    // same right and mode as a click.
    if (!BtnUpd->isEnabled())
        return false;
    table::TPar par;
    par.AddParam(EdtCodCdC->objectName(), L("CODCDC"), QString(), QStringLiteral("OUT"));
    // Emptied before the look-up opens, so a centre left from an earlier choice cannot be taken
    // for a new one.
    EdtCodCdC->SetText(QString());
    if (!table::ShowLookUp(this, par, m_dm->DSCentriCostoRicavo, Caption(), UserName()) || EdtCodCdC->GetText().trimmed().isEmpty())
        return false;
    // Arguments are positional: centre, type, group, session. Type and group come from the current
    // row of the groups' query, not from the edits.
    QStringList args { EdtCodCdC->GetText().trimmed(), table::Field(m_dm->CFGRUPPICDC, "CODTIPOCDC"),
        table::Field(m_dm->CFGRUPPICDC, "CODGRUPPOCDC"), GetSessionCode() };
    if (!CallStoredFunction(StoredProc(), kPkContCDR, QStringLiteral("fnCFCdCTipiCDCIns"), args))
        return false;
    table::RefreshKeepingPosition(m_dm->CFCDCTIPICDCg);
    return true;
}

bool TFormGruppiCdC::Elimina()
{
    TCVOraQuery* members = m_dm->CFCDCTIPICDCg;
    if (!BtnDel->isEnabled() || !members->active() || members->isEmpty())
        return false;
    if (ShowMsgDlg(Caption(), tr("Sicuro di voler procedere?"), IconInfo, corvan::BtnSi | corvan::BtnNo) != ResultYes)
        return false;
    // The placement is named by centre and type, read from the current member; unlike the
    // insertion, the group is not passed.
    QStringList args { table::Field(members, "CODCDC"), table::Field(members, "CODTIPOCDC"),
        GetSessionCode() };
    if (!CallStoredFunction(StoredProc(), kPkContCDR, QStringLiteral("fnCFCdCTipiCDCDel"), args))
        return false;
    table::RefreshKeepingPosition(members);
    return true;
}

} // namespace corvan::budget
