/*
 * Lists the variations of one movement, an Accertamento of the revenue side or an Impegno of the
 * expenditure side, and lets the user insert, edit or delete them through stored functions.
 * ShowForm finds the master source and calls Open, which fixes the kind and with it the view, the
 * columns and the function names used later, so Open has to come before any other action. SetMode
 * moves the dialog between searching, inserting and editing and decides what is enabled. loadRow
 * copies the current row into the fields, and a confirmation or deletion refreshes the list and
 * goes back to searching.
 */
#include "movements/FrmStornoImp.h"

#include "base/MsgDlg.h"
#include "core/controls/CVColors.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/GridColours.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"
#include "movements/SideData.h"
#include "values/Amount.h"
#include "values/Formats.h"
#include "values/TextHelpers.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::movements {

using controls::TCVCurrencyEdit;

namespace {

// Both are shared by the whole process: g_driver takes the place of exec in ShowForm, and g_master
// replaces the side's own data source.
TFormStornoImp::Driver g_driver;
TFormStornoImp::MasterProvider g_master;

QString L(const char* s) { return QString::fromUtf8(s); }

// Types that take a destination year. When inserting on an Impegno, "11" enables both EdtEserDest
// and ChkCopFPV, because it is also kFundType; "12" enables the year alone.
const QString kYearTypes[] = { QStringLiteral("11"), QStringLiteral("12") };
const QString kFundType = QStringLiteral("11");

bool isYearType(const QString& id) { return id == kYearTypes[0] || id == kYearTypes[1]; }

} // namespace

// Builds the widgets for both kinds; Open later hides those that do not apply. Without the general
// module the form is still built, with no session and no list of types.
TFormStornoImp::TFormStornoImp(QWidget* parent)
    : QDialog(parent)
    , m_mode(table::ModeRicerca)
{
    setObjectName(L("FormStornoImp"));
    resize(860, 560);
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    outer->addLayout(bar);
    const auto button = [&](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(L(name));
        // In a QDialog a push button is otherwise auto-default, and Enter in a field would press
        // one of them.
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    btnIns = button("btnIns");
    BtnUpd = button("BtnUpd");
    BtnDel = button("BtnDel");
    BtnAnnulla = button("BtnAnnulla");
    BtnConferma = button("BtnConferma");
    bar->addStretch(1);
    btnExit = button("btnExit");

    // Left without text here, since the view to read depends on the kind, which is known in Open.
    Variazioni = new TCVOraQuery(dm ? dm->Session() : nullptr, QString(), this);
    DSVariazioni = new TDataSource(Variazioni, this);
    // The three grids share one source, and Open leaves exactly one of them visible. The pairs
    // hold the addresses of the members, so the loop assigns the members themselves.
    for (auto [grid, name] : { std::pair { &DBGridS, "DBGridS" }, { &DBGridE, "DBGridE" }, { &DBGridEDest, "DBGridEDest" } }) {
        *grid = new controls::TCVwwDBGrid(this);
        (*grid)->setObjectName(L(name));
        table::ApplyGridColours(*grid);
        (*grid)->SetDataSource(DSVariazioni);
        outer->addWidget(*grid, 1);
    }
    DBGridS->SetColumns({ L("DESTIPOVAR"), L("DTASTORNO"), L("DESESTESA"), L("OGGETTO"), L("IMPNEW"), L("IMPSTORNO") }, { 5, 7, 16, 22, 15, 16 });
    DBGridE->SetColumns({ L("DESTIPOVAR"), L("DTAVAR"), L("DESESTESA"), L("OGGETTO"), L("ACCNEW"), L("IMPVAR") }, { 7, 11, 12, 21, 15, 15 });
    DBGridEDest->SetColumns({ L("DESTIPOVAR"), L("DTAVAR"), L("DESESTESA"), L("OGGETTO"), L("ACCNEW"), L("IMPVAR"), L("IMPDESTVAR") },
        { 5, 12, 13, 19, 13, 8, 10 });
    LblTotale = new QLabel(this);
    LblTotale->setObjectName(L("LblTotale"));
    LblTotale->setAlignment(Qt::AlignRight);
    outer->addWidget(LblTotale);

    GrpDati = new QGroupBox(this);
    GrpDati->setObjectName(L("GrpDati"));
    outer->addWidget(GrpDati);
    auto* g = new QGridLayout(GrpDati);
    // These labels are found again by object name in retranslateUi, so a name changed here must be
    // changed there too.
    const auto label = [&](const char* name, int row, int col) {
        auto* l = new QLabel(GrpDati);
        l->setObjectName(L(name));
        g->addWidget(l, row, col);
        return l;
    };
    EdtTipoVar = new controls::TCVDBLookupCombo(GrpDati);
    EdtTipoVar->setObjectName(L("EdtTipoVar"));
    if (dm) {
        EdtTipoVar->SetLookupTable(dm->DsTipiVar);
        EdtTipoVar->SetLookupField(L("IDTIPOVAR"));
        EdtTipoVar->SetSelected({ L("DESTIPOVAR\t40\tTipologia") });
    }
    EdtTipoVar->SetMandatory(true);
    EdtImpStorno = new TCVCurrencyEdit(GrpDati);
    EdtImpStorno->setObjectName(L("EdtImpStorno"));
    EdtImpStorno->SetMandatory(true);
    EdtImpDest = new TCVCurrencyEdit(GrpDati);
    EdtImpDest->setObjectName(L("EdtImpDest"));
    EdtIdAtto = new controls::TCVEdit(GrpDati);
    EdtIdAtto->setObjectName(L("EdtIdAtto"));
    // Hidden holder of the act's id. A change of its text runs actChanged, which fills the act's
    // description and the object, so writing here is how the other methods select an act.
    EdtIdAtto->hide();
    MAtto = new controls::TCVMemo(GrpDati);
    MAtto->setObjectName(L("MAtto"));
    MAtto->setReadOnly(true);
    LKAtto = new QPushButton(GrpDati);
    LKAtto->setObjectName(L("LKAtto"));
    LKAtto->setFlat(true);
    BtnCaricaFiltro = new QPushButton(GrpDati);
    BtnCaricaFiltro->setObjectName(L("BtnCaricaFiltro"));
    MOggetto = new controls::TCVMemo(GrpDati);
    MOggetto->setObjectName(L("MOggetto"));
    MOggetto->SetMultiLanguage(true);
    EdtDataStorno = new controls::TCVDBDateTime(GrpDati);
    EdtDataStorno->setObjectName(L("EdtDataStorno"));
    EdtDataStorno->SetMandatory(true);
    EdtEserDest = new controls::TCVEdit(GrpDati);
    EdtEserDest->setObjectName(L("EdtEserDest"));
    EdtEserDest->setMaxLength(4);
    EdtEserDest->SetEditMask(L("0000"));
    ChkAzzeraMov = new QCheckBox(GrpDati);
    ChkAzzeraMov->setObjectName(L("ChkAzzeraMov"));
    ChkCopFPV = new QCheckBox(GrpDati);
    ChkCopFPV->setObjectName(L("ChkCopFPV"));

    label("LblTipoVar", 0, 0);
    g->addWidget(EdtTipoVar, 0, 1, 1, 3);
    label("LblImpStorno", 0, 4);
    g->addWidget(EdtImpStorno, 0, 5);
    LblImpDest = label("LblImpDest", 1, 4);
    g->addWidget(EdtImpDest, 1, 5);
    g->addWidget(LKAtto, 1, 0);
    g->addWidget(MAtto, 1, 1, 1, 2);
    g->addWidget(BtnCaricaFiltro, 1, 3);
    label("LblOggetto", 2, 0);
    g->addWidget(MOggetto, 2, 1, 1, 3);
    label("LblDataStorno", 3, 0);
    g->addWidget(EdtDataStorno, 3, 1);
    label("LblEserDest", 3, 2);
    g->addWidget(EdtEserDest, 3, 3);
    g->addWidget(ChkAzzeraMov, 2, 5);
    g->addWidget(ChkCopFPV, 3, 5);

    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    // The mode is written to the panel at index 2, so all three panels must exist before
    // retranslateUi runs at the end of the constructor.
    StatusBar->AddPanel();
    StatusBar->AddPanel();
    StatusBar->AddPanel(L("Stato"));
    outer->addWidget(StatusBar);

    connect(btnIns, &QPushButton::clicked, this, [this] { btnInsClick(); });
    connect(BtnUpd, &QPushButton::clicked, this, [this] { BtnUpdClick(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { BtnAnnullaClick(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(LKAtto, &QPushButton::clicked, this, [this] { LKAttoClick(); });
    connect(BtnCaricaFiltro, &QPushButton::clicked, this, [this] { BtnCaricaFiltroClick(); });
    connect(EdtTipoVar, &controls::TCVDBLookupCombo::OnChange, this, [this] { typeChanged(); });
    // clicked is emitted for the user's clicks and not for setChecked, so code that changes the
    // box has to call zeroClicked itself, as typeChanged does.
    connect(ChkAzzeraMov, &QCheckBox::clicked, this, [this] { zeroClicked(); });
    connect(ChkCopFPV, &QCheckBox::clicked, this, [this] { zeroClicked(); });
    connect(EdtIdAtto, &QLineEdit::textChanged, this, [this] { actChanged(); });
    connect(MAtto, &QPlainTextEdit::textChanged, this, [this] { paintMemos(); });
    connect(MOggetto, &QPlainTextEdit::textChanged, this, [this] { paintMemos(); });
    // Moving through the grid reloads the fields, except while inserting, when it would overwrite
    // what is being typed. While editing they must follow the row, because the update is written
    // to the current one.
    connect(DSVariazioni, &TDataSource::scrolled, this, [this] {
        if (m_mode != table::ModeInserimento)
            loadRow();
    });
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormStornoImp::~TFormStornoImp() = default;

// Runs at construction, at a change of language and again in Open, because the caption of
// ChkAzzeraMov depends on the kind and the column titles can be set only once the query is open.
void TFormStornoImp::retranslateUi()
{
    setWindowTitle(tr("Variazione di testata "));
    btnIns->setText(tr("Inserimento"));
    BtnUpd->setText(tr("Modifica"));
    BtnDel->setText(tr("Cancella"));
    BtnAnnulla->setText(tr("Annulla"));
    BtnConferma->setText(tr("Conferma"));
    btnExit->setText(tr("Chiudi"));
    GrpDati->setTitle(tr(" Dati della variazione "));
    const auto caption = [this](const char* name, const QString& text) {
        if (auto* l = findChild<QLabel*>(L(name)))
            l->setText(text);
    };
    caption("LblTipoVar", tr("Tipologia"));
    caption("LblImpStorno", tr("Importo"));
    caption("LblImpDest", tr("Importo destinato"));
    caption("LblOggetto", tr("Oggetto"));
    caption("LblDataStorno", tr("Data"));
    caption("LblEserDest", tr("Esercizio di destinazione"));
    LKAtto->setText(tr("Atto"));
    BtnCaricaFiltro->setToolTip(tr("Carica ultimo atto selezionato"));
    BtnCaricaFiltro->setText(L("…"));
    ChkAzzeraMov->setText(m_kind == Accertamento ? tr("Azzera Accertamento") : tr("Azzera Impegno"));
    ChkCopFPV->setText(tr("Cop. da F.P.V."));
    StatusBar->Panel(2)->setText(m_mode);
    if (Variazioni->active()) {
        const auto title = [this](const char* field, const QString& text) {
            // The two views have different columns, so titles whose field is absent are passed
            // over.
            if (TField* f = Variazioni->findField(L(field)))
                f->setDisplayLabel(text);
        };
        title("DESTIPOVAR", tr("Tipo"));
        title("DTASTORNO", tr("Data"));
        title("DTAVAR", tr("Data"));
        title("DESESTESA", tr("Atto"));
        title("OGGETTO", tr("Oggetto"));
        title("IMPNEW", tr("Nuovo Imp."));
        title("ACCNEW", tr("Nuovo Acc."));
        title("IMPSTORNO", tr("Importo"));
        title("IMPVAR", tr("Importo"));
        title("IMPDESTVAR", tr("Imp. Dest."));
    }
}

void TFormStornoImp::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Hands back the previous driver, so that a caller can put it in place again when finished.
TFormStornoImp::Driver TFormStornoImp::SetDriver(Driver driver)
{
    Driver previous = std::move(g_driver);
    g_driver = std::move(driver);
    return previous;
}

// Same exchange as SetDriver. With an empty provider ShowForm goes back to the side's own source.
TFormStornoImp::MasterProvider TFormStornoImp::SetMasterProvider(MasterProvider provider)
{
    MasterProvider previous = std::move(g_master);
    g_master = std::move(provider);
    return previous;
}

// Key of the variation itself, sent to the update and delete functions.
QString TFormStornoImp::idColumn() const { return m_kind == Accertamento ? L("IDVARACCTEST") : L("IDSTORNOIMPTEST"); }
// Key of the movement, read from the master's row; the total filters on the same column and an
// insertion sends its value.
QString TFormStornoImp::movementColumn() const { return m_kind == Accertamento ? L("IDACC") : L("IDIMP"); }

void TFormStornoImp::Open(int kind, TDataSource* master, bool withDestinations)
{
    // A value other than Accertamento is taken as Impegno, so the later tests need to look at one
    // kind only.
    m_kind = kind == Accertamento ? Accertamento : Impegno;
    m_master = master;
    // Destinations exist for an Accertamento alone; the flag is dropped for an Impegno whatever
    // the caller passes.
    m_destinations = m_kind == Accertamento && withDestinations;
    // the type filter stays on the shared query after closing, as the other movement dialogs expect
    if (TDMGestGenerale* dm = TDMGestGenerale::instance()) {
        // Types with a null FLAPP serve both sides and stay in either list.
        dm->CFTipiVar->setFilterSql(m_kind == Accertamento ? L("FLAPP = 'E' OR FLAPP IS NULL") : L("FLAPP = 'S' OR FLAPP IS NULL"));
        if (!dm->CFTipiVar->active())
            dm->CFTipiVar->open();
    }
    DBGridS->setVisible(m_kind == Impegno);
    DBGridE->setVisible(m_kind == Accertamento && !m_destinations);
    DBGridEDest->setVisible(m_destinations);
    EdtImpDest->setVisible(m_destinations);
    LblImpDest->setVisible(m_destinations);
    ChkCopFPV->setVisible(m_kind == Impegno);
    if (!m_destinations)
        GrpDati->setFixedHeight(175);
    Variazioni->setObjectName(m_kind == Accertamento ? L("CFVarAccTestata") : L("CFStorniImpTestata"));
    Variazioni->setSql(m_kind == Accertamento ? L("SELECT * FROM VWFRMCFVARACCTESTATA WHERE IDACC=:IDACC ORDER BY DTAVAR, ID")
                                              : L("SELECT * FROM VWFRMCFSTORNIIMPTESTATA WHERE IDIMP=:IDIMP ORDER BY DTASTORNO, ID"));
    Variazioni->setLanguageFields({ L("OGGETTO"), L("DESTIPOVAR"), L("DESESTESA") });
    // Set before opening: the statement's parameter bears the name of the movement's key column in
    // the master, which ties the list to the master's current row.
    Variazioni->setMasterSource(master);
    Variazioni->open();
    m_open = true;
    // Repeated after the opening, as the column titles are skipped while the query is closed.
    retranslateUi();
    SetMode(table::ModeRicerca);
    loadRow();
}

void TFormStornoImp::done(int result)
{
    // The flag keeps the closing to one time, even if done is reached again after the dialog has
    // ended.
    if (m_open) {
        Variazioni->close();
        m_open = false;
    }
    QDialog::done(result);
}

QString TFormStornoImp::typeId() const { return EdtTipoVar->LookupValue().trimmed(); }

// Gives the sign of the chosen type, "D" for a decrease and "A" for an increase, as showTotal
// counts them. The result is empty when no type is chosen or it is not found, so the comparisons
// with "D" simply fail. The search moves the position of the shared query of types.
QString TFormStornoImp::typeFlag() const
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (!dm || typeId().isEmpty() || !dm->CFTipiVar->locate(L("IDTIPOVAR"), typeId()))
        return QString();
    return dm->CFTipiVar->fieldByName(L("FLTIPOVAR"))->asString();
}

// Sets the mode and derives from it what can be touched. Type and amounts are open while inserting
// only, because the update function receives nothing but act, date and object.
void TFormStornoImp::SetMode(const QString& mode)
{
    m_mode = mode;
    StatusBar->Panel(2)->setText(mode);
    const bool inserting = mode == table::ModeInserimento;
    const bool searching = mode == table::ModeRicerca;
    EdtTipoVar->setEnabled(inserting);
    EdtImpStorno->setEnabled(inserting && !ChkAzzeraMov->isChecked());
    EdtImpDest->setEnabled(inserting);
    for (QWidget* w : std::initializer_list<QWidget*> { EdtDataStorno, MAtto, MOggetto, LKAtto, BtnCaricaFiltro })
        w->setEnabled(!searching);
    // These three conditions repeat those of typeChanged, which covers a change of type; here they
    // cover a change of mode with the type unchanged.
    ChkAzzeraMov->setEnabled(inserting && !typeId().isEmpty() && typeFlag() == QLatin1String("D"));
    EdtEserDest->setEnabled(inserting && isYearType(typeId()));
    ChkCopFPV->setEnabled(inserting && typeId() == kFundType && m_kind == Impegno);
    // Editing needs a current row, so the button stays off while the list is empty.
    BtnUpd->setEnabled(searching && Variazioni->active() && !Variazioni->isEmpty());
    btnIns->setEnabled(searching);
    btnExit->setEnabled(searching);
    // A deletion goes through the editing mode: the row is first opened with BtnUpd and can then
    // be deleted.
    BtnDel->setEnabled(mode == table::ModeModifica);
    BtnAnnulla->setEnabled(!searching);
    BtnConferma->setEnabled(!searching);
    paintMemos();
    // Recomputed at each change of mode, which is how the total catches up after a confirmation or
    // a deletion.
    showTotal();
}

// Adds the increases and takes off the decreases of the movement, straight from the table and not
// from the rows in the grid. Without an open master the label keeps its text.
void TFormStornoImp::showTotal()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (!dm || !m_master || !m_master->dataSet() || !m_master->dataSet()->active())
        return;
    const QVariant movement = m_master->dataSet()->fieldByName(movementColumn())->value();
    const QString amount = m_kind == Accertamento ? L("IMPVAR") : L("IMPSTORNO");
    const QString table = m_kind == Accertamento ? L("CFVARACCTESTATA") : L("CFSTORNIIMPTESTATA");
    // The amounts are in cents: increases of 10000 and 2500 with a decrease of 4000 give 12500 -
    // 4000 = 8500. The outer COALESCE turns the null sum of a movement without variations into 0.
    TCVOraQuery q(dm->Session(),
        L("SELECT COALESCE(SUM(CASE WHEN t.FLTIPOVAR = 'A' THEN v.%1 ELSE 0 END), 0) - "
          "COALESCE(SUM(CASE WHEN t.FLTIPOVAR = 'D' THEN v.%1 ELSE 0 END), 0) AS TOTALE "
          "FROM %2 v JOIN CFTIPIVAR t ON t.IDTIPOVAR = v.IDTIPOVAR WHERE v.%3 = :MOV")
            .arg(amount, table, movementColumn()));
    q.paramByName(L("MOV")).setValue(movement);
    q.open();
    LblTotale->setText(FormatCurrency(Amount::fromCents(q.fieldByName(L("TOTALE"))->value().toLongLong())));
}

QString TFormStornoImp::Totale() const { return LblTotale->text(); }

// Fills the fields from the current row, or empties them when there is none. A null amount reads
// as 0.
void TFormStornoImp::loadRow()
{
    if (!Variazioni->active() || Variazioni->isEmpty()) {
        clearFields();
        return;
    }
    const auto field = [this](const QString& name) { return Variazioni->fieldByName(name)->asString(); };
    EdtDataStorno->SetText(field(m_kind == Accertamento ? L("DTAVAR") : L("DTASTORNO")));
    EdtTipoVar->SetLookupValue(field(L("IDTIPOVAR")));
    // Must come before the object: this change runs actChanged, which puts the act's object into
    // MOggetto, and the next line then replaces it with the object saved in the variation.
    EdtIdAtto->SetText(field(L("IDATTO")));
    MOggetto->SetMLText(Variazioni->fieldByName(L("OGGETTO"))->asString());
    EdtImpStorno->SetAmount(Amount::fromCents(Variazioni->fieldByName(m_kind == Accertamento ? L("IMPVAR") : L("IMPSTORNO"))->value().toLongLong()));
    if (m_kind == Accertamento)
        EdtImpDest->SetAmount(Amount::fromCents(Variazioni->fieldByName(L("IMPDESTVAR"))->value().toLongLong()));
}

void TFormStornoImp::clearFields()
{
    EdtDataStorno->SetText(QString());
    EdtTipoVar->SetLookupValue(QString());
    EdtIdAtto->SetText(QString());
    // Cleared by hand, because actChanged returns at once on an empty id and would leave the old
    // description standing.
    MAtto->clear();
    MOggetto->SetMLText(QString());
    EdtImpStorno->SetText(QString());
    EdtImpDest->SetText(QString());
    EdtEserDest->SetText(QString());
    ChkAzzeraMov->setChecked(false);
    ChkCopFPV->setChecked(false);
}

void TFormStornoImp::btnInsClick()
{
    SetMode(table::ModeInserimento);
    clearFields();
    // The id starts at "0" and not empty, because check refuses an empty id; a variation can thus
    // be confirmed without choosing an act.
    EdtIdAtto->SetText(L("0"));
    EdtDataStorno->SetDate(CurrentWorkDate());
    // Applied a second time because the enabled state depends on the type and on ChkAzzeraMov,
    // both just cleared. The first call still saw the values of the row shown before, and a ticked
    // box would have left the amount disabled.
    SetMode(table::ModeInserimento);
}

void TFormStornoImp::BtnUpdClick()
{
    // Reloaded so that editing starts from the stored values and not from what an earlier action
    // left in the fields.
    loadRow();
    SetMode(table::ModeModifica);
}

void TFormStornoImp::BtnAnnullaClick()
{
    SetMode(table::ModeRicerca);
    // Typing does not touch the query, so reading the current row again is enough to drop the
    // changes.
    loadRow();
}

bool TFormStornoImp::check()
{
    // The amount must be above zero unless the movement is being zeroed. In that case the field
    // has been emptied by zeroClicked, and the tick stands in for the amount.
    const bool amount = EdtImpStorno->GetAmount().cents() > 0 || ChkAzzeraMov->isChecked();
    if (typeId().isEmpty() || !amount || EdtIdAtto->GetText().trimmed().isEmpty() || EdtDataStorno->IsEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati obbligatori non inseriti o errati."), IconInfo, BtnOk);
        return false;
    }
    return true;
}

// Sends the insertion or the update to the stored function of the kind. It returns true once the
// function has succeeded and the list is up to date; on false the mode and the typed values stay,
// so the user can correct and confirm again.
bool TFormStornoImp::BtnConfermaClick()
{
    if (m_mode == table::ModeRicerca || !check())
        return false;
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (!dm || !m_master || !m_master->dataSet())
        return false;
    const bool assessment = m_kind == Accertamento;
    const QString package = assessment ? L("pkGestEntrateAcc") : L("pkGestSpeseImp");
    const QString prefix = assessment ? L("fnCFVarAccTestata") : L("fnCFStorniImpTestata");
    const QString act = EdtIdAtto->GetText().trimmed();
    const QString date = BlankEmptyDate(EdtDataStorno->GetText());
    const QString object = MOggetto->GetMLText().trimmed();
    QStringList args;
    QString function;
    if (m_mode == table::ModeInserimento) {
        // Prefix and ending make the name: fnCFVarAccTestataIns for a new variation of an
        // Accertamento, fnCFStorniImpTestataUpd for a change to one of an Impegno.
        function = prefix + L("Ins");
        const QString zero = ChkAzzeraMov->isChecked() ? L("S") : L("N");
        args << m_master->dataSet()->fieldByName(movementColumn())->asString() << act << date << object << typeId()
             << EdtImpStorno->GetText().trimmed();
        // After the first six arguments the two functions differ. An Accertamento sends
        // destination amount, zeroing flag and year; an Impegno sends zeroing flag, year and
        // coverage flag. Both lists end up with 11 entries, so a mix-up of the two orders would
        // not show in the count.
        if (assessment)
            args << EdtImpDest->GetText().trimmed() << zero << EdtEserDest->GetText().trimmed();
        else
            args << zero << EdtEserDest->GetText().trimmed() << (ChkCopFPV->isChecked() ? L("S") : L("N"));
    } else {
        function = prefix + L("Upd");
        // The key here is that of the variation, where an insertion sends the key of the movement.
        args << Variazioni->fieldByName(idColumn())->asString() << act << date << object;
    }
    args << GetSessionCode() << L("?");
    if (!CallStoredFunction(dm->Proc(), package, function, args))
        return false;
    // Refreshed before the mode changes, because SetMode looks at whether the list is empty: after
    // the first insertion BtnUpd has to find the new row.
    table::RefreshKeepingPosition(Variazioni);
    SetMode(table::ModeRicerca);
    loadRow();
    return true;
}

void TFormStornoImp::BtnDelClick()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (dm && ShowMsgDlg(windowTitle(), tr("Sei sicuro di voler cancellare?"), IconDel, BtnSi | BtnNo) == ResultYes) {
        const bool assessment = m_kind == Accertamento;
        QStringList args { Variazioni->fieldByName(idColumn())->asString(), GetSessionCode(), L("?") };
        if (CallStoredFunction(dm->Proc(), assessment ? L("pkGestEntrateAcc") : L("pkGestSpeseImp"),
                assessment ? L("fnCFVarAccTestataDel") : L("fnCFStorniImpTestataDel"), args)) {
            table::RefreshKeepingPosition(Variazioni);
            clearFields();
        }
    }
    // Back to searching whether the deletion was done, declined or failed.
    SetMode(table::ModeRicerca);
}

// Lets the user pick an act from those of the movement's centre. The query of acts is shared, so
// its filter is replaced for the time of the dialog and then put back.
void TFormStornoImp::LKAttoClick()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (!dm)
        return;
    const QString held = EdtIdAtto->GetText().trimmed();
    const QString callerFilter = dm->CfAtti->filterSql();
    const QString numCdr = m_master && m_master->dataSet() && m_master->dataSet()->findField(L("NUMCDR"))
        ? m_master->dataSet()->fieldByName(L("NUMCDR"))->asString().trimmed()
        : QString();
    // the centre is a number of the movement's own row, never typed
    bool number = false;
    // The number itself is not used, just whether the text is one, since it is written into the
    // filter as text. "120" gives (NUMCDR = 120 OR NUMCDR IS NULL); an empty or non-numeric value
    // gives no filter.
    numCdr.toLongLong(&number);
    dm->CfAtti->setFilterSql(number ? L("(NUMCDR = %1 OR NUMCDR IS NULL)").arg(numCdr) : QString());
    qint64 chosen = 0;
    const int result = TFormDlgAtti::ShowForm(chosen);
    // Put back before the id changes, because the change runs actChanged, which searches this same
    // query.
    dm->CfAtti->setFilterSql(callerFilter);
    if (result == QDialog::Accepted) {
        EdtIdAtto->SetText(QString::number(chosen));
        return;
    }
    // a cancelled choice keeps the act held, with its own text and object
    EdtIdAtto->blockSignals(true);
    EdtIdAtto->SetText(QString());
    EdtIdAtto->blockSignals(false);
    EdtIdAtto->SetText(held);
}

// Takes the last act chosen from the main module when there is one, else from the act dialog. A 0
// means no act was chosen yet, and an act the query does not find leaves the field as it is.
void TFormStornoImp::BtnCaricaFiltroClick()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    const qint64 last = DMMain ? DMMain->LastActId : TFormDlgAtti::LastActId();
    if (dm && last != 0 && dm->CfAtti->locate(L("IDATTO"), last))
        EdtIdAtto->SetText(dm->CfAtti->fieldByName(L("IDATTO"))->asString());
}

// Copies the description and object of the act whose id was just written. The object typed so far
// is replaced by the act's, while an empty or unknown id leaves both memos untouched.
void TFormStornoImp::actChanged()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    const QString id = EdtIdAtto->GetText().trimmed();
    if (!dm || id.isEmpty())
        return;
    if (!dm->CfAtti->active())
        dm->CfAtti->open();
    if (dm->CfAtti->locate(L("IDATTO"), id.toLongLong())) {
        MAtto->setPlainText(dm->CfAtti->fieldByName(L("DESESTESA"))->asString());
        MOggetto->SetMLText(dm->CfAtti->fieldByName(L("OGGETTO"))->asString());
    }
}

// Enables the options that suit the chosen type and resets the others, so that a choice made for
// one type is not sent along with another. Outside insertion all three are switched off and
// cleared.
void TFormStornoImp::typeChanged()
{
    const bool inserting = m_mode == table::ModeInserimento;
    const QString id = typeId();
    const bool decrease = inserting && !id.isEmpty() && typeFlag() == QLatin1String("D");
    ChkAzzeraMov->setEnabled(decrease);
    if (!decrease)
        ChkAzzeraMov->setChecked(false);
    const bool fund = inserting && id == kFundType && m_kind == Impegno;
    ChkCopFPV->setEnabled(fund);
    if (!fund)
        ChkCopFPV->setChecked(false);
    const bool year = inserting && isYearType(id);
    EdtEserDest->setEnabled(year);
    if (!year)
        EdtEserDest->SetText(QString());
    // Called by hand because setChecked emits no clicked signal; without it the amount would stay
    // disabled after the tick was removed.
    zeroClicked();
}

// A ticked box empties and locks the amount, so no figure is sent beside the zeroing flag.
// Unticking opens the field again, but in insertion alone.
void TFormStornoImp::zeroClicked()
{
    if (ChkAzzeraMov->isChecked()) {
        EdtImpStorno->SetText(QString());
        EdtImpStorno->setEnabled(false);
    } else {
        EdtImpStorno->setEnabled(m_mode == table::ModeInserimento);
    }
}

void TFormStornoImp::paintMemos()
{
    const bool editing = m_mode != table::ModeRicerca;
    for (controls::TCVMemo* m : { MAtto, MOggetto }) {
        QPalette p = m->palette();
        // While inserting or editing, an empty memo gets a pale yellow ground and turns white as
        // soon as it holds text. While searching both are white.
        p.setColor(QPalette::Base, editing && m->toPlainText().isEmpty() ? QColor(0xFF, 0xFF, 0xCF) : QColor(Qt::white));
        m->setPalette(p);
    }
}

// Entry point of the dialog. The master comes from the provider if one is set, else from the data
// module of the side; without a master or the general module it returns without showing anything.
void TFormStornoImp::ShowForm(int Kind)
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    TDataSource* master = nullptr;
    if (g_master)
        master = g_master(Kind);
    else if (Kind == Accertamento)
        master = RevenueSide() ? RevenueSide()->DSAccertamenti : nullptr;
    else
        master = ExpenditureSide() ? ExpenditureSide()->DSImpegni : nullptr;
    if (!dm || !master)
        return;
    // the revenue form left the destinations of the assessment's chapter open
    const bool destinations = dm->VwFrmCfDestUso->active() && dm->VwFrmCfDestUso->recordCount() > 0;
    // Lives on the stack, so a new dialog is built for each call and nothing typed carries over to
    // the next.
    TFormStornoImp form;
    form.Open(Kind, master, destinations);
    if (g_driver) {
        const int result = g_driver(form);
        // A driver may return without closing the form; done then closes the query just as the end
        // of exec would.
        if (form.m_open)
            form.done(result);
    } else {
        form.exec();
    }
}

} // namespace corvan::movements
