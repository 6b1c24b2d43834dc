/*
 * Keeps the treasury accounts in a table form whose grid lists the rows and whose panel edits one
 * of them. The constructor registers the edits with the base class in the order of the stored
 * functions' arguments, and InsArgs and UpdArgs then rewrite the two flags at the end of what the
 * base collects. UpdateControls derives what is enabled from the mode, the rights and the grid's
 * position. Esci, closeEvent and done each pass through confirmLeave, and they share m_leaving so
 * that one positive answer covers the whole exit.
 */
#include "treasury/FrmContiTesoreria.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/GridColours.h"
#include "database/expenditure/codes/TreasuryAccountCalls.h"
#include "movements/DMTesoreria.h"
#include "treasury/CashSupport.h"
#include "treasury/TreasuryTableForms.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }

// A flag goes as "S" when ticked and empty otherwise (the base sends "N").
QStringList FlagsAsTicked(QStringList args, int firstFlag)
{
    // Only the two places from firstFlag on are touched, and a shorter list is left as it is: with
    // firstFlag 2, {"7", "Cassa", "S", "N"} becomes {"7", "Cassa", "S", ""}.
    for (int i = firstFlag; i < firstFlag + 2 && i < args.size(); ++i)
        if (args[i] != QLatin1String("S"))
            args[i].clear();
    return args;
}
} // namespace

TFormContiTesoreria::TFormContiTesoreria(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent) : TFormTable(parent)
{
    setObjectName(QStringLiteral("FormContiTesoreria"));
    SetStoredProc(proc);
    DM = new movements::TDMTesoreria(session, this);
    table::ApplyGridColours(DBGrid);

    auto* box = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Dati del Conto di Tesoreria "), tr);
    (new QHBoxLayout(EditPanel))->addWidget(box);
    auto* grid = new QGridLayout(box);
    EdtCodice = AddCaptionedEdit(grid, 0, QT_TR_NOOP("Numero"), "corvan::treasury::TFormContiTesoreria", "EdtCodice");
    // The pattern also accepts an empty text, so it is SetMandatory that marks the number as
    // required.
    EdtCodice->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[A-Za-z0-9]{0,10}")), EdtCodice));
    EdtCodice->setMaxLength(10);
    EdtCodice->SetMandatory(true);
    EdtDescr = AddCaptionedEdit(grid, 1, QT_TR_NOOP("Descrizione"), "corvan::treasury::TFormContiTesoreria", "EdtDescr");
    EdtDescr->setMaxLength(1023);
    EdtDescr->SetMultiLanguage(true);
    GBFlags = new QGroupBox(box);
    GBFlags->setObjectName(QStringLiteral("GBFlags"));
    auto* flags = new QVBoxLayout(GBFlags);
    CBDefE = TrCaption(new QCheckBox(GBFlags), QT_TR_NOOP("Conto di default per l'Entrata"), tr);
    CBDefE->setObjectName(QStringLiteral("CBDefE"));
    CBDefS = TrCaption(new QCheckBox(GBFlags), QT_TR_NOOP("Conto di default per la Spesa"), tr);
    CBDefS->setObjectName(QStringLiteral("CBDefS"));
    flags->addWidget(CBDefE);
    flags->addWidget(CBDefS);
    grid->addWidget(GBFlags, 2, 0, 1, 2);

    SetEntity(table::TEntityCalls::of<sf::fnCFContiTesoreriaIns, sf::fnCFContiTesoreriaUpd,
        sf::fnCFContiTesoreriaDel, sf::fnCFContiTesoreriaRLkDph, sf::fnCFContiTesoreriaRls>());
    SetMainDataSet(DM->CFContiTesoreria);
    SetKeyColumns({L("CODCONTO")});
    using table::FieldIns;
    using table::FieldUpd;
    // the arguments' order: number, description, expenditure, revenue
    AddField(EdtCodice, L("CODCONTO"), FieldIns);
    AddField(EdtDescr, L("DESCONTO"), FieldIns | FieldUpd);
    // Expenditure is registered before revenue although the panel shows them the other way round;
    // swapping these two lines would send each tick as the other side's default.
    AddField(CBDefS, L("FLDEFAULTS"), FieldIns | FieldUpd);
    AddField(CBDefE, L("FLDEFAULTE"), FieldIns | FieldUpd);
    SetEditsOnlyWhileEditing(true);
    SetHasRefresh(true);
    DBGrid->SetColumns({L("CODCONTO"), L("DESCONTO"), L("FLDEFAULTE"), L("FLDEFAULTS")});
    // The move buttons depend on the current row number, so they are worked out again at each
    // change of row.
    connect(MainDataSource(), &TDataSource::scrolled, this, [this] { UpdateControls(); });
    DoubleClickAsModifica(*this);
    forms::ApplySessionLanguage(this);
    // the grid shows the four columns, the defaults' titles among them, without scrolling
    resize(780, 560);
}

TFormContiTesoreria::~TFormContiTesoreria()
{
    // The grid goes before its dataset is closed, and the pointer is cleared because the base
    // destructor still runs after this body.
    delete DBGrid;
    DBGrid = nullptr;
    DM->CFContiTesoreria->close();
}

void TFormContiTesoreria::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormContiTesoreria form(TreasurySession(), TreasuryProc());
    // Setup hands over the rights before Open, whose UpdateControls already reads them.
    form.Setup(caption, user, rights);
    form.Open();
    RunTableForm(form);
}

void TFormContiTesoreria::Open()
{
    DM->CFContiTesoreria->open();
    DM->retranslate();
    LoadRecord();
    UpdateControls();
    DBGrid->setFocus();
}

void TFormContiTesoreria::retranslateUi()
{
    TFormTable::retranslateUi();
    if (DM)
        DM->retranslate();
}

// The flags start at 2 because number and description come first; a field registered ahead of them
// would shift this index.
QStringList TFormContiTesoreria::InsArgs() const { return FlagsAsTicked(TFormTable::InsArgs(), 2); }

// the account is the grid's row (the one locked), not the number edit
QStringList TFormContiTesoreria::UpdArgs() const { return FlagsAsTicked(TFormTable::UpdArgs(), 2); }

void TFormContiTesoreria::UpdateControls()
{
    TFormTable::UpdateControls();
    // The group is null until the constructor has built it, so an earlier call stops after the
    // base's part.
    if (!GBFlags)
        return;
    const bool search = Mode() == table::ModeRicerca;
    // Searching never opens the edits; modifying needs the modify right on top of the read right.
    const bool editing = Rights().read && !search && (Mode() != table::ModeModifica || Rights().modify);
    // The number is the key by which a row is found again, so it can be typed only for a new
    // account.
    EdtCodice->setEnabled(Rights().read && Mode() == table::ModeInserimento);
    EdtDescr->setEnabled(editing);
    GBFlags->setEnabled(editing);
    CBDefE->setEnabled(editing);
    CBDefS->setEnabled(editing);
    // moving among the rows only while searching, and only where there is a row to go to
    TDataSet* ds = MainDataSet();
    // A closed dataset gives 0 for both numbers, which turns all four moves off; on row 1 of 5
    // only next and last stay on.
    const int rec = ds && ds->active() ? ds->recNo() : 0;
    const int count = ds && ds->active() ? ds->recordCount() : 0;
    const std::pair<const char*, bool> moves[] = {
        {"btnFirst", rec > 1}, {"btnPrior", rec > 1}, {"btnNext", rec < count}, {"btnLast", rec < count}};
    for (const auto& [name, on] : moves)
        if (auto* b = findChild<QToolButton*>(L(name)))
            b->setEnabled(search && on);
    SyncGestioneMenu(*this);
}

bool TFormContiTesoreria::confirmLeave()
{
    // While searching there is nothing to lose, and a raised m_leaving means the user has already
    // agreed during this exit.
    if (m_leaving || Mode() == table::ModeRicerca)
        return true;
    m_leaving = ShowMsgDlg(Caption(), tr(" Annullare l'operazione in corso ?"), IconWarning, corvan::BtnOk | corvan::BtnAnnulla) == ResultOk;
    return m_leaving;
}

bool TFormContiTesoreria::Esci() { return confirmLeave() && TFormTable::Esci(); }

void TFormContiTesoreria::closeEvent(QCloseEvent* event)
{
    if (!confirmLeave()) {
        event->ignore();
        return;
    }
    TFormTable::closeEvent(event);
}

void TFormContiTesoreria::done(int result)
{
    // Returning without the base's done keeps the dialog open with the operation still in
    // progress.
    if (!confirmLeave())
        return;
    TFormTable::done(result);
    // Lowered only after the base has finished, so nothing it triggers asks again, while a later
    // use of the form does.
    m_leaving = false;
}

} // namespace corvan::treasury
