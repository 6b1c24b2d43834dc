/*
 * Edits a table of codes and descriptions by configuring the generic table form rather than by
 * handling records itself. The constructor takes hold of the shared TDMTabBase, binds two edits to
 * its CfClass dataset and registers them as fields with the server package that stores them.
 * ShowForm() then runs Setup(), Open() and the modal loop in that order, and Open() needs the
 * dataset and grid the constructor prepared. The destructor closes the dataset and gives the
 * module back.
 */
#include "budget/structure/FrmClassificazioni.h"

#include "budget/structure/DMTabBase.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/table/GridColours.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace corvan::budget {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }
}

TFormClassificazioni::TFormClassificazioni(QWidget* parent) : table::TFormTable(parent)
{
    SetUserBlanks(table::UserBlanks::Two);
    setObjectName(L("FormClassificazioni"));
    // the chapters form's own TDMTabBase is held, not replaced, and stays when this form goes
    m_dm = TDMTabBase::Acquire();
    DBGrid->setObjectName(L("DBGridClass"));
    table::ApplyGridColours(DBGrid);
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Classificazione "), tr);
    (new QHBoxLayout(EditPanel))->addWidget(group);
    auto* g = new QGridLayout(group);
    EdtCodClass = new controls::TCVEdit(group);
    EdtCodClass->setObjectName(L("EdtCodClass"));
    EdtCodClass->SetMandatory(true);
    EdtCodClass->setMaxLength(9);
    EdtDesClass = new controls::TCVEdit(group);
    EdtDesClass->setObjectName(L("EdtDesClass"));
    EdtDesClass->SetMandatory(true);
    EdtDesClass->SetMultiLanguage(true);
    EdtDesClass->setMaxLength(255);
    // Both edits look up in the same source, one by code and one by description.
    for (controls::TCVEdit* e : {EdtCodClass, EdtDesClass}) {
        e->SetLookupSource(m_dm->DSCfClass);
        e->SetValidateOnExit(true);
    }
    EdtCodClass->SetLookupField(L("CODCLASS"));
    EdtDesClass->SetLookupField(L("DESCLASS"));
    auto line = [&](int row, const char* caption, QWidget* w) {
        auto* l = TrCaption(new QLabel(group), caption, tr);
        l->setBuddy(w);
        g->addWidget(l, row, 0);
        g->addWidget(w, row, 1);
    };
    line(0, QT_TR_NOOP("Codice"), EdtCodClass);
    line(1, QT_TR_NOOP("Descrizione"), EdtDesClass);

    SetEntity(L("PkGestClass"), L("CFClass"));
    SetStoredProc(BudgetProc());
    SetMainDataSet(m_dm->CfClass);
    using table::FieldIns;
    using table::FieldSearch;
    using table::FieldUpd;
    AddField(EdtCodClass, L("CODCLASS"), FieldIns | FieldUpd | FieldSearch).direction = L("OUT");
    AddField(EdtDesClass, L("DESCLASS"), FieldIns | FieldUpd | FieldSearch).direction = L("OUT");
}

TFormClassificazioni::~TFormClassificazioni()
{
    // The order matters: the base destructor still runs after this body, so the base form must let
    // go of the dataset before the module that owns it is released.
    m_dm->CfClass->close();
    SetMainDataSet(nullptr);
    TDMTabBase::Release();
}

void TFormClassificazioni::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormClassificazioni form;
    form.Setup(caption, user, rights);
    form.Open();
    form.exec();
}

void TFormClassificazioni::Open()
{
    // The fields are reached by name below, so the dataset has to be open first.
    m_dm->CfClass->open();
    // the grid and the look-up show the code and the description only
    for (const QString& name : m_dm->CfClass->fieldNames())
        if (name != QLatin1String("CODCLASS") && name != QLatin1String("DESCLASS"))
            m_dm->CfClass->fieldByName(name)->setVisible(false);
    // Repeated here because the column labels belong to the fields of the open dataset; earlier
    // calls stop at the test for an active one.
    retranslateUi();
    DBGrid->SetColumns({L("CODCLASS"), L("DESCLASS")});
    m_dm->CfClass->first();
    LoadRecord();
}

void TFormClassificazioni::retranslateUi()
{
    table::TFormTable::retranslateUi();
    if (!m_dm || !m_dm->CfClass->active())
        return;
    m_dm->CfClass->fieldByName(L("CODCLASS"))->setDisplayLabel(tr("Codice"));
    m_dm->CfClass->fieldByName(L("DESCLASS"))->setDisplayLabel(tr("Descrizione"));
}

void TFormClassificazioni::UpdateControls()
{
    table::TFormTable::UpdateControls();
    // The edits are null until the constructor has created them, so a call that arrives earlier
    // does the base part alone.
    if (!EdtCodClass)
        return;
    // in "RICERCA" the edits hold the search values
    const bool read = Rights().read;
    // The read right alone decides, whatever the mode.
    EdtCodClass->setEnabled(read);
    EdtDesClass->setEnabled(read);
    const bool inserting = Mode() == table::ModeInserimento;
    EdtCodClass->IsInsert = inserting;
    EdtDesClass->IsInsert = inserting;
}

} // namespace corvan::budget
