/*
 * Edits the yearly base quantities of the body, one row of CFINFOBASE per year, on top of the
 * general table form. The constructor ties the query, the edits and the grid together, largely
 * from one table of quantities, and the base form does the record handling. ShowForm() sets the
 * form up, opens the data and runs it modally. Column titles live on the dataset's fields, so they
 * are set after each opening and again when the language changes.
 */
#include "final_accounts/indicators/FrmInfoBase.h"

#include "budget/structure/DMTabBase.h"
#include "values/MultiLang.h"
#include "core/controls/Captions.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/GridColours.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// One editable quantity: its database column, the object name of its edit and its caption.
struct Quantity {
    const char *column, *edit, *caption;
};

// The constructor walks this list in step with its own array of edit pointers, so both need the
// same length and order. A new quantity also needs a grid column and an entry in setTitles().
const Quantity kQuantities[] = {
    {"POPOLAZIONE", "EdtPop", QT_TRANSLATE_NOOP("corvan::final_accounts::TFormInfoBase", "Popolazione")},
    {"DIPENDENTI", "EdtDip", QT_TRANSLATE_NOOP("corvan::final_accounts::TFormInfoBase", "Dipendenti")},
    {"UNITAIMMOB", "EdtUtaImm", QT_TRANSLATE_NOOP("corvan::final_accounts::TFormInfoBase", "U.tà immobiliari")},
    {"KMSTRADE", "EdtKm", QT_TRANSLATE_NOOP("corvan::final_accounts::TFormInfoBase", "Km Strade")},
    {"KMSTRAILL", "EdtKmIll", QT_TRANSLATE_NOOP("corvan::final_accounts::TFormInfoBase", "Km Strade illuminate")},
};

// digits only: the year of four, a quantity of up to ten
controls::TCVEdit* DigitsEdit(QWidget* parent, const char* name, int digits)
{
    auto* e = new controls::TCVEdit(parent);
    e->setObjectName(L(name));
    e->setMaxLength(digits);
    // Zero digits are allowed so that a field can be emptied; for the year the pattern becomes
    // [0-9]{0,4}. The edit owns the validator and deletes it with itself.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,%1}").arg(digits)), e));
    return e;
}

} // namespace

TFormInfoBase::TFormInfoBase(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent) : TFormTable(parent)
{
    setObjectName(L("FormInfoBase"));
    SetStoredProc(proc);
    CFInfoBase = new TCVOraQuery(session, L("SELECT t.*, t.ESER AS ID FROM CFINFOBASE t ORDER BY t.ESER"), this);
    CFInfoBase->setObjectName(L("CFInfoBase"));
    CFInfoBase->setKeyFields(L("ESER"));
    // Setting the titles on afterOpen catches each opening, when the fields to label are there.
    connect(CFInfoBase, &TDataSet::afterOpen, this, [this] { setTitles(); });
    table::ApplyGridColours(DBGrid);

    auto* box = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Dati della categoria "), tr);
    (new QHBoxLayout(EditPanel))->addWidget(box);
    auto* grid = new QGridLayout(box);
    EdtEser = DigitsEdit(box, "EdtEser", 4);
    EdtEser->SetMandatory(true);
    grid->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Esercizio"), tr), 0, 0);
    grid->addWidget(EdtEser, 0, 1);
    // Same order as kQuantities: entry i of that list fills the member that entry i here points
    // to. A mismatch would tie an edit to the wrong column.
    controls::TCVEdit** edits[] = {&EdtPop, &EdtDip, &EdtUtaImm, &EdtKm, &EdtKmIll};
    int i = 0;
    for (const Quantity& q : kQuantities) {
        *edits[i] = DigitsEdit(box, q.edit, 10);
        // The captions come from a table outside the class, so the translation context is named
        // here and must equal the one in QT_TRANSLATE_NOOP above, or the translation isn't found.
        auto* label = TrCaptionIn(new QLabel(box), q.caption, "corvan::final_accounts::TFormInfoBase");
        label->setBuddy(*edits[i]);
        // Two quantities per row below the year, each a label and an edit. Index 3, KMSTRADE,
        // lands in row 1 + 3 / 2 = 2, columns 2 and 3; index 4 starts row 3 at column 0.
        grid->addWidget(label, 1 + i / 2, (i % 2) * 2);
        grid->addWidget(*edits[i], 1 + i / 2, (i % 2) * 2 + 1);
        ++i;
    }

    SetEntity(L("PkGestServ"), L("CFInfoBase"));
    SetMainDataSet(CFInfoBase);
    SetKeyColumns({L("ESER")});
    AddField(EdtEser, L("ESER"), table::FieldKeyEdit | table::FieldIns | table::FieldSearch);
    i = 0;
    // The second walk over the same list gives each edit its column; i has to start again from 0
    // to stay in step.
    for (const Quantity& q : kQuantities)
        AddField(*edits[i++], L(q.column));
    SetEditsOnlyWhileEditing(true);
    // the print button of the tool bar has no print behind it
    SetHasPrint(true);
    btnStampa->setEnabled(false);
    DBGrid->SetColumns({L("ESER"), L("POPOLAZIONE"), L("DIPENDENTI"), L("UNITAIMMOB"), L("KMSTRADE"), L("KMSTRAILL")});
    // Comes last, once the labels and edits it has to reach exist.
    forms::ApplySessionLanguage(this);
}

TFormInfoBase::~TFormInfoBase()
{
    // The grid goes before the query is closed, so that closing can't reach a grid still showing
    // its rows. Deleting a child also takes it off its parent, so it isn't deleted twice, and the
    // null is what retranslateUi() tests.
    delete DBGrid;
    DBGrid = nullptr;
    CFInfoBase->close();
}

void TFormInfoBase::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormInfoBase form(budget::BudgetSession(), budget::BudgetProc());
    // Setup() precedes Open(), which passes the form's caption on to OpenSafe().
    form.Setup(caption, user, rights);
    form.Open();
    form.exec();
}

void TFormInfoBase::Open()
{
    // The data is opened first, then the current record is loaded into the edits, and the state of
    // the controls is worked out last, from what was loaded.
    table::OpenSafe(CFInfoBase, Caption());
    LoadRecord();
    UpdateControls();
}

void TFormInfoBase::setTitles()
{
    // the titles of the grid, of "Trova" and of the filter
    const std::pair<const char*, const char*> titles[] = {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Esercizio")},
                                                          {"POPOLAZIONE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Popolazione")},
                                                          {"DIPENDENTI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Dipendenti")},
                                                          {"UNITAIMMOB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "U.tà Immob.")},
                                                          {"KMSTRADE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Km Strade")},
                                                          {"KMSTRAILL", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Km Strade Ill.")}};
    for (const auto& [column, title] : titles)
        if (TField* f = CFInfoBase->findField(L(column)))
            f->setDisplayLabel(L(title));
}

void TFormInfoBase::retranslateUi()
{
    TFormTable::retranslateUi();
    // The base form's texts are done first; the titles are skipped once the destructor has removed
    // the grid.
    if (DBGrid)
        setTitles();
}

} // namespace corvan::final_accounts
