/*
 * Builds the edit panel and the grid over two datasets of TDMInventario, the report kinds and the
 * reports, and gives entity, key and fields to the TFormTable base. ShowForm makes the form on the
 * stack, passes it through Setup, then runs it modally or hands it to a driver. The data module is
 * either borrowed or owned by the form, and that decides whether the destructor closes the
 * datasets. Number proposals go through the stored procedure object of TDMGestGenerale, so they
 * need that module to exist.
 */
#include "inventory/assets/FrmVerbali.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "movements/DMGestGenerale.h"
#include "values/TextHelpers.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <utility>

namespace corvan::inventory {

namespace {

// While this is set, ShowForm passes the form to it instead of opening a window, and ignores the
// number it returns.
TFormVerbali::Driver g_driver;

// Null when TDMGestGenerale has no instance; used just for the module the form makes for itself.
TCVOraSession* Session()
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    return dm ? dm->Session() : nullptr;
}

} // namespace

// The driver in place before is returned, so a caller can set its own and put the earlier one back
// afterwards.
TFormVerbali::Driver TFormVerbali::SetDriver(Driver driver)
{
    return std::exchange(g_driver, std::move(driver));
}

TFormVerbali::TFormVerbali(TDMInventario* inventario, QWidget* parent) : table::TFormTable(parent)
{
    setObjectName(L("FormVerbali"));
    if (!inventario) {
        // m_own keeps the module alive as long as the form, while m_inv is the plain pointer the
        // other methods use in both cases.
        m_own = std::make_unique<TDMInventario>(Session());
        inventario = m_own.get();
    }
    m_inv = inventario;
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Dati del verbale "), tr);
    (new QHBoxLayout(EditPanel))->addWidget(group);
    auto* g = new QGridLayout(group);
    EdtNum = Named(new controls::TCVEdit(group), "EdtNum");
    EdtNum->setMaxLength(9);
    EdtNum->SetMandatory(true);
    BtnProg = Named(new QPushButton(QStringLiteral("..."), group), "BtnProg");
    EdtData = Named(new controls::TCVDBDateTime(group), "EdtData");
    EdtData->SetMandatory(true);
    EdtVerb = Named(new controls::TCVEdit(group), "EdtVerb");
    EdtVerb->setMaxLength(9);
    EdtVerb->SetMandatory(true);
    CBVerb = Combo(group, "CBVerb", m_inv->DSTipiVerbale, "IDTIPOVERBALE", { L("DESTIPOVERBALE\t40\tDescr."), L("IDTIPOVERBALE\t6\tCod.") });
    EdtFunz = Named(new controls::TCVEdit(group), "EdtFunz");
    EdtFunz->setMaxLength(9);
    MNote = Named(new controls::TCVMemo(group), "MNote");
    MNote->SetMultiLanguage(true);
    MNote->setMaximumHeight(60);
    const auto label = [&](const char* caption, QWidget* buddy, int row) {
        auto* l = TrCaption(new QLabel(group), caption, tr);
        l->setBuddy(buddy);
        g->addWidget(l, row, 0);
    };
    label(QT_TR_NOOP("Numero"), EdtNum, 0);
    g->addWidget(EdtNum, 0, 1);
    g->addWidget(BtnProg, 0, 2);
    label(QT_TR_NOOP("Data"), EdtData, 1);
    g->addWidget(EdtData, 1, 1);
    label(QT_TR_NOOP("Tipo"), EdtVerb, 2);
    g->addWidget(EdtVerb, 2, 1);
    g->addWidget(CBVerb, 2, 2, 1, 2);
    label(QT_TR_NOOP("Funzionario"), EdtFunz, 3);
    g->addWidget(EdtFunz, 3, 1);
    label(QT_TR_NOOP("Note"), MNote, 4);
    g->addWidget(MNote, 4, 1, 1, 3);
    // Spare width goes to column 3, which CBVerb reaches from column 2 and MNote from column 1;
    // the short code and number fields do not stretch.
    g->setColumnStretch(3, 1);

    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    SetEntity(L("PkInventarioBis"), L("PIVerbali"));
    // Without TDMGestGenerale the form still opens, but with a null procedure, and ProponiNumero
    // then empties the number.
    SetStoredProc(dm ? dm->Proc() : nullptr);
    SetKeyColumns({ L("IDVERBALE") });
    SetEditsOnlyWhileEditing(true);
    SetHasPrint(true);
    // in the order of the entity's arguments
    AddField(EdtVerb, L("IDTIPOVERBALE"));
    AddField(EdtNum, L("NUMVERBALE"));
    AddField(EdtData, L("DTAVERBALE"));
    AddField(EdtFunz, L("IDFUNZIONARIO"));
    AddField(MNote, L("NOTE"), table::FieldIns | table::FieldUpd);
    // Both datasets are opened before the main one is set and before retranslateUi runs, because
    // the display labels are put on the fields of an active PIVerbali.
    m_inv->PITipiVerbale->open();
    m_inv->PIVerbali->open();
    SetMainDataSet(m_inv->PIVerbali);
    DBGrid->SetColumns({ L("NUMVERBALE"), L("DTAVERBALE"), L("DESTIPOVERBALE"), L("IDFUNZIONARIO"), L("NOTE") });
    DBGrid->SetColumnTitles({ { "NUMVERBALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero") },
        { "DTAVERBALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data") },
        { "DESTIPOVERBALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo Verbale") },
        { "IDFUNZIONARIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Funz.") }, { "NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note") } });
    connect(DBGrid, &controls::TCVwwDBGrid::TitleButtonClick, this, [this](const QString& field) { table::SortDataSetBy(m_inv->PIVerbali, field); });
    // A kind can be entered as a code in EdtVerb or picked in CBVerb. AddField registers the code,
    // while ProponiNumero reads the combo, so the two have to stay in step.
    MirrorCodeAndCombo(this, EdtVerb, CBVerb, m_syncing);
    connect(BtnProg, &QPushButton::clicked, this, [this] { ProponiNumero(); });
    retranslateUi();
}

// The base is told to drop the dataset first: m_own is destroyed before the base class part, which
// would otherwise still point at a dataset already freed. A borrowed module keeps its datasets
// open for its owner.
TFormVerbali::~TFormVerbali()
{
    SetMainDataSet(nullptr);
    if (m_own) {
        m_inv->PIVerbali->close();
        m_inv->PITipiVerbale->close();
    }
}

void TFormVerbali::ShowForm(const QString& caption, const QString& user, const QString& rights, bool create)
{
    // With create set the constructor gets null and makes its own module. With it clear the shared
    // instance is used, and if there is none the constructor again makes its own.
    TFormVerbali form(create ? nullptr : TDMInventario::instance());
    form.Setup(caption, user, rights);
    if (g_driver) {
        g_driver(form);
        return;
    }
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

// The mode is tested after the base call because that call may not end in insert mode; the date
// shown is then left alone.
void TFormVerbali::Inserimento()
{
    table::TFormTable::Inserimento();
    // a new report starts on the working date
    if (Mode() == table::ModeInserimento)
        EdtData->SetDate(QDate::currentDate());
}

void TFormVerbali::ProponiNumero()
{
    // Kind and date are both arguments of the function, so without either one the user is warned
    // and the number already typed stays.
    const QString kind = CBVerb->LookupValue().trimmed();
    if (kind.isEmpty() || EdtData->IsEmpty()) {
        ShowMsgDlg(Caption(), tr("Specificare data e tipo del verbale."), IconWarning, BtnOk);
        return;
    }
    // The "?" at index 2 is the place of the result: after the call args.value(2) holds the
    // proposed number. When the call fails, or there is no procedure, EdtNum is emptied rather
    // than left with an old number that could pass for a proposal.
    QStringList args { kind, EdtData->GetText(), L("?") };
    const bool ok = StoredProc() && CallStoredFunction(StoredProc(), L("PkInventarioBis"), L("fnPIVerbaliMax"), args);
    EdtNum->SetText(ok ? args.value(2) : QString());
}

// False after the message when the date is empty, true otherwise; the other mandatory fields are
// not looked at here.
bool TFormVerbali::OwnChecks()
{
    if (EdtData->IsEmpty()) {
        ShowMsgDlg(Caption(), tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    return true;
}

void TFormVerbali::retranslateUi()
{
    table::TFormTable::retranslateUi();
    // The tests here and on PIVerbali let a call pass when the button or the open dataset is not
    // there yet.
    if (BtnProg)
        BtnProg->setToolTip(tr("Calcola primo progressivo disponibile"));
    // the find form and the grid name the columns as the user reads them
    if (m_inv && m_inv->PIVerbali->active()) {
        const struct {
            const char* field;
            const char* title;
        } titles[] = { { "IDVERBALE", QT_TR_NOOP("Cod. Verbale") }, { "NUMVERBALE", QT_TR_NOOP("Numero") }, { "DTAVERBALE", QT_TR_NOOP("Data") },
            { "IDFUNZIONARIO", QT_TR_NOOP("Cod. Funz.") }, { "IDTIPOVERBALE", QT_TR_NOOP("Cod. Tipo") },
            { "DESTIPOVERBALE", QT_TR_NOOP("Tipo Verbale") }, { "NOTE", QT_TR_NOOP("Note") } };
        for (const auto& t : titles)
            if (TField* f = m_inv->PIVerbali->findField(L(t.field)))
                f->setDisplayLabel(tr(t.title));
    }
}

} // namespace corvan::inventory
