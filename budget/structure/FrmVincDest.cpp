/*
 * Table form for the destinations: a grid over a query of the shared data module, an edit panel
 * for code, description and type, and a print. The constructor acquires the module and ties the
 * controls to their columns, Open then opens the queries and fills the panel, and the destructor
 * closes them and releases the module. Inserting, changing and searching are the work of the base
 * class, guided by the entity and the fields registered here.
 */
#include "budget/structure/FrmVincDest.h"

#include "budget/structure/BaseTablePrints.h"
#include "budget/structure/ColumnTitles.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "values/MultiLang.h"
#include "core/controls/Captions.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/GridColours.h"

#include <QPushButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace corvan::budget {

// The module is acquired before any control needs it, since the type lookup and the main data set
// belong to it. This Acquire is matched by the Release in the destructor.
TFormVincDest::TFormVincDest(QWidget* parent) : table::TFormTable(parent)
{
    setObjectName(QStringLiteral("FormVincDest"));
    m_dm = TDMTabBase::Acquire();
    DBGrid->setObjectName(QStringLiteral("DbGridDestinazioni"));
    table::ApplyGridColours(DBGrid);
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Gestione Destinazioni "), tr);
    (new QHBoxLayout(EditPanel))->addWidget(group);
    auto* g = new QGridLayout(group);
    EdtCodDest = new controls::TCVEdit(group);
    EdtCodDest->setObjectName(QStringLiteral("EdtCodDest"));
    EdtDesDest = new controls::TCVEdit(group);
    EdtDesDest->setObjectName(QStringLiteral("EdtDesDest"));
    EdtDesDest->SetMandatory(true);
    EdtDesDest->SetMultiLanguage(true);
    CmbTipoDest = new controls::TCVDBLookupCombo(group);
    CmbTipoDest->setObjectName(QStringLiteral("CmbTipoDest"));
    CmbTipoDest->SetLookupTable(m_dm->DSTipiDest);
    CmbTipoDest->SetLookupField(QStringLiteral("IDTIPODEST"));
    CmbTipoDest->SetSelected({QStringLiteral("DESTIPODEST\t40\tTipo")});
    BtnDel = new QToolButton(group);
    BtnDel->setObjectName(QStringLiteral("BtnDel"));
    BtnDel->setText(QStringLiteral("X"));
    BtnDel->setToolTip(tr("Cancella destinazione"));
    // An empty lookup value takes the type off the destination, which may have none; the
    // description, by contrast, is mandatory.
    connect(BtnDel, &QToolButton::clicked, this, [this] { CmbTipoDest->SetLookupValue(QString()); });
    auto line = [&](int row, const char* caption, QWidget* w) {
        auto* l = TrCaption(new QLabel(group), caption, tr);
        l->setBuddy(w);
        g->addWidget(l, row, 0);
        g->addWidget(w, row, 1);
    };
    line(0, QT_TR_NOOP("Codice"), EdtCodDest);
    line(1, QT_TR_NOOP("Descrizione"), EdtDesDest);
    line(2, QT_TR_NOOP("Tipo"), CmbTipoDest);
    g->addWidget(BtnDel, 2, 2);

    SetHasRefresh(true);
    connect(btnStampa, &QToolButton::clicked, this, [this] { Stampa(); });

    SetEntity(QStringLiteral("pkContCap"), QStringLiteral("CFDestinazioni"));
    SetStoredProc(BudgetProc());
    SetMainDataSet(m_dm->CfDestinazioni);
    SetEditsOnlyWhileEditing(true);
    SetHasPrint(true);
    using table::FieldIns;
    using table::FieldSearch;
    using table::FieldUpd;
    // The flags say where a control takes part. The code serves the search alone, because the
    // number of a new destination is not typed in.
    AddField(EdtCodDest, QStringLiteral("IDDEST"), FieldSearch);
    AddField(EdtDesDest, QStringLiteral("DESDEST"), FieldIns | FieldUpd | FieldSearch);
    AddField(CmbTipoDest, QStringLiteral("IDTIPODEST"), FieldIns | FieldUpd | FieldSearch).direction = QStringLiteral("OUT");
}

// The base class destructor runs after this body, so the main data set is taken away from it
// before the module that owns the query is released.
TFormVincDest::~TFormVincDest()
{
    m_dm->CfTipiDest->close();
    m_dm->CfDestinazioni->close();
    SetMainDataSet(nullptr);
    TDMTabBase::Release();
}

void TFormVincDest::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormVincDest form;
    form.Setup(caption, user, rights);
    form.Open();
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

// The types are opened first, so that the lookup has its rows when LoadRecord fills the panel. The
// titles wait for the open queries because fieldByName needs their fields, and the three set here
// come after SetColumnTitles so that they prevail.
void TFormVincDest::Open()
{
    m_dm->CfTipiDest->open();
    m_dm->CfDestinazioni->open();
    SetColumnTitles(m_dm->CfDestinazioni);
    m_dm->CfDestinazioni->fieldByName(QStringLiteral("IDDEST"))->setDisplayLabel(tr("Cod. Dest."));
    m_dm->CfDestinazioni->fieldByName(QStringLiteral("DESDEST"))->setDisplayLabel(tr("Des. Dest."));
    m_dm->CfDestinazioni->fieldByName(QStringLiteral("DESTIPODEST"))->setDisplayLabel(tr("Tipo "));
    DBGrid->SetColumns({QStringLiteral("IDDEST"), QStringLiteral("DESDEST"), QStringLiteral("DESTIPODEST")});
    LoadRecord();
    DBGrid->setFocus();
}

void TFormVincDest::UpdateControls()
{
    table::TFormTable::UpdateControls();
    // A call that arrives before the constructor has made the controls stops here; the code edit
    // is the first of them.
    if (!EdtCodDest)
        return;
    // the number is the database's
    EdtCodDest->setEnabled(false);
    EdtDesDest->IsInsert = Mode() == table::ModeInserimento;
    // In search mode there is no record whose type could be taken off.
    BtnDel->setVisible(Mode() != table::ModeRicerca);
}

void TFormVincDest::Stampa()
{
    if (!Rights().print)
        return;
    // Without a session the print falls back on language digit 0.
    const QChar language = BudgetSession() ? CurrentLanguageDigit(BudgetSession()->multiLangOrd()) : QLatin1Char('0');
    PreviewTablePrint(this, DBGrid, Caption(), QStringLiteral("RptVincDest.rtm"), m_dm->CfDestinazioni, language);
}

// QDialog brings Esc and the window's close button here too, so they ask the same question.
// Outside search mode, any answer but OK leaves the form open and its mode unchanged.
void TFormVincDest::done(int result)
{
    if (Mode() != table::ModeRicerca
        && ShowMsgDlg(Caption(), tr(" Annullare l'operazione in corso ?"), IconWarning, corvan::BtnAnnulla | corvan::BtnOk) != ResultOk)
        return;
    table::TFormTable::done(result);
}

} // namespace corvan::budget
