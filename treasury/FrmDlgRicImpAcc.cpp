/*
 * Lets the user pick one commitment or assessment of a fixed year and returns its id. The kind
 * given to the constructor selects the view to read, and aliases give both kinds the same column
 * names, so grid, filter and result share one path. Text typed in a search field rebuilds a bound
 * condition on the query, together with the year. ShowForm opens the query only after the
 * constructor has set the first condition, and reads the id from the current row before closing
 * it.
 */
#include "treasury/FrmDlgRicImpAcc.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "movements/BoundCondition.h"
#include "movements/MovementFormTools.h"
#include "treasury/CashSupport.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

TFormDlgRicImpAcc::Driver g_driver;

// The width grows with the length: 4 digits give 64 pixels, 9 give 114.
controls::TCVEdit* Digits(QWidget* parent, const char* name, int digits)
{
    auto* e = new controls::TCVEdit(parent);
    e->setObjectName(L(name));
    e->setMaxLength(digits);
    e->setMaximumWidth(24 + 10 * digits);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), e));
    return e;
}

// The commitments or the assessments under one set of names.
QString SearchSql(bool revenue)
{
    // The suffix completes the column names: for assessments ID%1 becomes IDACC and NUM%1 becomes
    // NUMACC, renamed to IDMOV and NUMMOV.
    const QString t = revenue ? L("ACC") : L("IMP");
    // The inner select makes the aliases real columns of zm. SQL does not accept an alias in the
    // WHERE of the select that defines it, so a condition on NUMMOV has to stand outside.
    return L("SELECT * FROM (SELECT ID, ID%1 AS IDMOV, ESER, NUM%1 AS NUMMOV, DTA%1 AS DTAMOV, IDATTO, NUMATTO, DTAATTO, DESESTESA, "
             "IDTIPOATTO, OGGETTO, NUMCDR, CODRESP, CODCDR, IDCAPITOLO, CAP, ART, IMPINI, TMSLOCK FROM %2) zm ORDER BY ESER, NUMMOV")
        .arg(t, revenue ? L("VWFRMCFACC") : L("VWFRMCFIMP"));
}

} // namespace

// Handing back the previous driver lets a caller restore it; an empty one brings the modal loop
// back.
TFormDlgRicImpAcc::Driver TFormDlgRicImpAcc::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

// The id goes in as the row to start on and is overwritten only on acceptance, so after a cancel
// or a failed open the caller keeps its old value.
int TFormDlgRicImpAcc::ShowForm(const QString& kind, const QString& year, QString& id, QWidget* parent)
{
    TFormDlgRicImpAcc dialog(kind, year, parent);
    try {
        // The rows are fetched here and not in the constructor, so that a database error becomes a
        // message and a plain rejection before any window appears.
        dialog.CFMovimenti->open();
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(AppMessageCaption, e.message(), IconError, BtnOk);
        return QDialog::Rejected;
    }
    if (!id.trimmed().isEmpty())
        dialog.CFMovimenti->locate(L("IDMOV"), id.trimmed().toLongLong());
    // The driver's own return value counts as the result; the dialog need not have been closed by
    // it.
    const int result = g_driver ? g_driver(dialog) : dialog.exec();
    // Must come before the close below, since CurrentId reads the row the query stands on.
    if (result == QDialog::Accepted)
        id = dialog.CurrentId();
    dialog.CFMovimenti->close();
    return result;
}

// The kind is trimmed and upper-cased before the test, so " a " also means assessments; anything
// other than "A" means commitments.
TFormDlgRicImpAcc::TFormDlgRicImpAcc(const QString& kind, const QString& year, QWidget* parent)
    : QDialog(parent), m_revenue(kind.trimmed().toUpper() == QLatin1String("A")), m_year(year.trimmed())
{
    setObjectName(L("FormDlgRicImpAcc"));
    CFMovimenti = new TCVOraQuery(TreasurySession(), SearchSql(m_revenue), this);
    CFMovimenti->setObjectName(L("CFMovimenti"));
    CFMovimenti->setKeyFields(L("IDMOV"));
    CFMovimenti->setMultiLanguageFields({L("DESESTESA"), L("OGGETTO")});
    CFMovimenti->setColumnType(L("IMPINI"), FieldType::Amount);
    CFMovimenti->setColumnType(L("DTAMOV"), FieldType::Date);
    CFMovimenti->setColumnType(L("DTAATTO"), FieldType::Date);
    DSMovimenti = new TDataSource(CFMovimenti, this);

    auto* root = new QVBoxLayout(this);
    GbRicerca = new QGroupBox(this);
    GbRicerca->setObjectName(L("GbRicerca"));
    auto* g = new QGridLayout(GbRicerca);
    EdtEser = Digits(GbRicerca, "EdtEser", 4);
    EdtEser->SetText(m_year);
    // The user cannot change the year, but its text still takes part in every search condition.
    EdtEser->setEnabled(false);
    EdtNumero = Digits(GbRicerca, "EdtNumero", 9);
    EdtCap = Digits(GbRicerca, "EdtCap", 7);
    EdtArt = Digits(GbRicerca, "EdtArt", 3);
    EdtNumAtto = Digits(GbRicerca, "EdtNumAtto", 9);
    EdtNumCdr = Digits(GbRicerca, "EdtNumCdr", 9);
    int col = 0;
    // Each call uses two grid columns, caption then edit. Six fields fill columns 0 to 11 and
    // leave col at 12, which takes the stretch, so the button lands in 13 at the right edge.
    const auto field = [&](const char* caption, controls::TCVEdit* e) {
        g->addWidget(TrCaption(new QLabel(GbRicerca), caption, tr), 0, col++);
        g->addWidget(e, 0, col++);
    };
    field(QT_TR_NOOP("Eser."), EdtEser);
    field(QT_TR_NOOP("Numero"), EdtNumero);
    field(QT_TR_NOOP("Cap."), EdtCap);
    field(QT_TR_NOOP("Art."), EdtArt);
    field(QT_TR_NOOP("Num. Atto"), EdtNumAtto);
    field(QT_TR_NOOP("C.d.r."), EdtNumCdr);
    g->setColumnStretch(col, 1);
    BtnNuovaRicerca = TrCaption(new QPushButton(GbRicerca), QT_TR_NOOP("Nuova ricerca"), tr);
    BtnNuovaRicerca->setObjectName(L("BtnNuovaRicerca"));
    BtnNuovaRicerca->setAutoDefault(false);
    g->addWidget(BtnNuovaRicerca, 0, col + 1);
    root->addWidget(GbRicerca);

    DBGrid = new controls::TCVwwDBGrid(this);
    DBGrid->setObjectName(L("DBGrid"));
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double click confirms the row, so it must not open a cell editor as well.
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->SetDataSource(DSMovimenti);
    DBGrid->SetColumns({L("ESER"), L("NUMMOV"), L("DTAMOV"), L("OGGETTO"), L("CAP"), L("ART"), L("NUMATTO"), L("DESESTESA"), L("NUMCDR"), L("IMPINI")},
                       {5, 9, 10, 40, 7, 4, 9, 30, 6, 14});
    movements::form::SetColumnTitles(DBGrid, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")},
                                              {"NUMMOV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero")},
                                              {"DTAMOV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                                              {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                                              {"CAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cap.")},
                                              {"ART", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Art.")},
                                              {"NUMATTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num. Atto")},
                                              {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto")},
                                              {"NUMCDR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.d.r.")},
                                              {"IMPINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
    root->addWidget(DBGrid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnConferma = CommandButton(this, buttons, "BtnConferma", QT_TR_NOOP("Conferma"), tr);
    BtnAbbandona = CommandButton(this, buttons, "BtnAbbandona", QT_TR_NOOP("Abbandona"), tr);
    BtnEsci = CommandButton(this, buttons, "BtnEsci", QT_TR_NOOP("Esci"), tr);
    root->addLayout(buttons);

    // Shared by "Conferma" and the double click.
    const auto choose = [this] {
        // an empty list has nothing to hand back
        if (movements::form::HasRows(CFMovimenti))
            done(QDialog::Accepted);
    };
    connect(BtnConferma, &QPushButton::clicked, this, choose);
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, choose);
    // Both buttons reject, so neither touches the caller's id.
    connect(BtnAbbandona, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnNuovaRicerca, &QPushButton::clicked, this, [this] { NuovaRicerca(); });
    // The condition follows the typing, with no search button. The year field is left out because
    // it is disabled.
    for (controls::TCVEdit* e : {EdtNumero, EdtCap, EdtArt, EdtNumAtto, EdtNumCdr})
        connect(e, &QLineEdit::textChanged, this, [this] { CondizioneRicerca(); });
    // Sets the year's restriction while the query is still closed, so the first open in ShowForm
    // already reads that year only.
    CondizioneRicerca();
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

// Pairs the fields with their columns and applies the result to the query: with year 2024 and 15
// in the number field, ESER is paired with 2024 and NUMMOV with 15.
void TFormDlgRicImpAcc::CondizioneRicerca()
{
    // Set while NuovaRicerca empties the fields; otherwise each field that changes would apply a
    // half-cleared condition.
    if (m_clearing)
        return;
    const movements::BoundCondition condition = movements::NumbersEqual(
        {{EdtEser, "ESER"}, {EdtNumero, "NUMMOV"}, {EdtCap, "CAP"}, {EdtArt, "ART"}, {EdtNumAtto, "NUMATTO"}, {EdtNumCdr, "NUMCDR"}});
    // This runs from a textChanged slot, and Qt does not support exceptions leaving a slot, so a
    // database error ends here as a message.
    try {
        movements::ApplyBoundCondition(CFMovimenti, condition);
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(AppMessageCaption, e.message(), IconError, BtnOk);
    }
}

// Empties the five search fields in one go, drops the condition and sets it again from what is
// left, the year.
void TFormDlgRicImpAcc::NuovaRicerca()
{
    m_clearing = true;
    for (controls::TCVEdit* e : {EdtNumero, EdtCap, EdtArt, EdtNumAtto, EdtNumCdr})
        e->SetText(QString());
    // Has to be lowered before CondizioneRicerca is called below, which would otherwise return at
    // once and leave the list without its year.
    m_clearing = false;
    movements::ApplyBoundCondition(CFMovimenti, {});
    CondizioneRicerca();
    // A closed query is left closed; only an open one is read again, to show rows as they now are
    // in the database.
    if (CFMovimenti->active())
        table::RefreshKeep(CFMovimenti, AppMessageCaption);
}

// Follows the grid's current row, since grid and query share the data source; meaningful only
// while the query is open and has rows.
QString TFormDlgRicImpAcc::CurrentId() const
{
    return table::Field(CFMovimenti, "IDMOV").trimmed();
}

void TFormDlgRicImpAcc::retranslateUi()
{
    RetranslateCaptions(this);
    // These titles depend on the kind, so they are chosen here at each language change and not
    // registered as fixed captions.
    setWindowTitle(m_revenue ? tr("Seleziona Accertamento") : tr("Seleziona Impegno"));
    GbRicerca->setTitle(m_revenue ? tr("Ricerca Accertamenti") : tr(" Ricerca Impegni"));
}

void TFormDlgRicImpAcc::changeEvent(QEvent* event)
{
    // Titles and captions are renewed first, then the base class handles the event as usual.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::treasury
