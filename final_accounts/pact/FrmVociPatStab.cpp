/*
 * Maintains the annexes of a year and, on a second page, the items of the chosen annex. The mode
 * (search, insert or modify) decides which controls work and whether the fields follow the grid.
 * Grids are loaded by queries, the current row is copied into the fields, and Conferma or Cancella
 * sends the fields to stored functions, returns to search and reloads. The hidden IDAllegato edit
 * links the two pages, as it holds the key of the annex whose items are loaded. Modifying an item
 * takes a lock in the database, which has to be given back on confirming, abandoning or closing.
 */
#include "final_accounts/pact/FrmVociPatStab.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FrmLookUp.h"
#include "core/table/Permissions.h"
#include "final_accounts/pact/DMPattoStabilita.h"
#include "final_accounts/pact/FrmDuplicaElPatto.h"
#include "final_accounts/pact/FrmVociCalcolate.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace corvan::final_accounts::pact {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Runs a function of the pkPattoStab package and reports success; the callers below stop at false
// and leave mode and fields as they are. The arguments are positional, so their order must follow
// the function's own.
bool Call(const char* function, QStringList args)
{
    return CallStoredFunction(budget::BudgetProc(), L("pkPattoStab"), L(function), args);
}

// Kept well above Qt::UserRole to Qt::UserRole + 3, which the first cell of an item row uses for
// its key and flags; an overlap would overwrite one with the other.
constexpr int kStoredRole = Qt::UserRole + 8;

const QString kRicerca = QStringLiteral("RICERCA"), kInserimento = QStringLiteral("INSERIMENTO"), kModifica = QStringLiteral("MODIFICA");

// The grids are read-only with one selected row, because the form edits in its own fields and
// reads the grid through its current row.
QTableWidget* Grid(QWidget* parent, const char* name, int columns)
{
    auto* g = new QTableWidget(0, columns, parent);
    g->setObjectName(L(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QString Cell(const QTableWidget* g, int column)
{
    // An empty grid has current row -1, which gives an empty text here instead of a lookup.
    const QTableWidgetItem* it = g->currentRow() >= 0 ? g->item(g->currentRow(), column) : nullptr;
    return it ? it->text() : QString();
}

// The stored value of a cell: a language column shows one version and keeps all of them.
QString Stored(const QTableWidget* g, int column)
{
    const QTableWidgetItem* it = g->currentRow() >= 0 ? g->item(g->currentRow(), column) : nullptr;
    // The test is for validity and not for emptiness: a stored empty text is still a valid value
    // and is returned as such, while a cell without the role falls back to its shown text.
    return !it ? QString() : it->data(kStoredRole).isValid() ? it->data(kStoredRole).toString() : it->text();
}

// A grid cell of `field` of the row: what the data set shows, the stored value kept beside it.
QTableWidgetItem* GridCell(TCVOraQuery& q, const char* field)
{
    const TField* f = q.fieldByName(QString::fromUtf8(field));
    auto* item = new QTableWidgetItem(f->displayText());
    item->setData(kStoredRole, f->asString());
    return item;
}

// Such an edit must be filled with the result of Stored, not Cell: the shown version alone would
// drop the other languages when the row is saved.
controls::TCVEdit* LanguageEdit(QWidget* parent, const char* name)
{
    auto* e = new controls::TCVEdit(parent);
    e->setObjectName(QString::fromUtf8(name));
    e->SetMultiLanguage(true);
    return e;
}

} // namespace

TFormVociPatStab::TFormVociPatStab(QWidget* parent) : QDialog(parent)
{
    setObjectName(L("FormVociPatStab"));
    m_dm = TDMPattoStabilita::For(this);
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    root->addLayout(left, 1);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(L("PageControl"));
    left->addWidget(PageControl, 1);

    TSAllegati = new QWidget(PageControl);
    TSAllegati->setObjectName(L("TSAllegati"));
    auto* ga = new QGridLayout(TSAllegati);
    m_lblEsercizio = new QLabel(TSAllegati);
    EdtEsercizio = new QComboBox(TSAllegati);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    m_lblAllegato = new QLabel(TSAllegati);
    EdtAllegato = new QLineEdit(TSAllegati);
    EdtAllegato->setObjectName(L("EdtAllegato"));
    EdtAllegato->setMaxLength(2); // the annex code's column
    // The pattern also accepts an empty text, so that the field can be cleared; valid() is what
    // refuses an annex without a code.
    EdtAllegato->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[A-Za-z0-9]{0,2}")), EdtAllegato));
    m_lblDesAllegato = new QLabel(TSAllegati);
    EdtDesAllegato = LanguageEdit(TSAllegati, "EdtDesAllegato");
    // Holds the key of the current annex as text. The item query, the formula dialog and the
    // stored calls read it from here, so it has to change together with the grid's current row.
    IDAllegato = new QLineEdit(TSAllegati);
    IDAllegato->setObjectName(L("IDAllegato"));
    IDAllegato->hide();
    // where the find form writes the item it found
    IDVoce = new QLineEdit(TSAllegati);
    IDVoce->setObjectName(L("IDVoce"));
    IDVoce->hide();
    DBGridAllegati = Grid(TSAllegati, "DBGridAllegati", 2);
    ga->addWidget(m_lblEsercizio, 0, 0);
    ga->addWidget(EdtEsercizio, 0, 1);
    ga->addWidget(m_lblAllegato, 1, 0);
    ga->addWidget(EdtAllegato, 1, 1);
    ga->addWidget(m_lblDesAllegato, 2, 0);
    ga->addWidget(EdtDesAllegato, 2, 1, 1, 3);
    ga->addWidget(DBGridAllegati, 3, 0, 1, 4);
    ga->setColumnStretch(3, 1);
    PageControl->addTab(TSAllegati, QString());

    TSVoci = new QWidget(PageControl);
    TSVoci->setObjectName(L("TSVoci"));
    auto* gv = new QGridLayout(TSVoci);
    m_lblTitolo = new QLabel(TSVoci);
    LblAllegato = new QLabel(TSVoci);
    LblAllegato->setObjectName(L("LblAllegato"));
    LblDesAllegato = new QLabel(TSVoci);
    LblDesAllegato->setObjectName(L("LblDesAllegato"));
    auto* title = new QHBoxLayout;
    title->addWidget(m_lblTitolo);
    title->addWidget(LblAllegato);
    title->addWidget(LblDesAllegato, 1);
    gv->addLayout(title, 0, 0, 1, 4);
    // Places a label and an edit on one row and stores both in the members passed in. The
    // static_cast takes the type of the member, so the widget handed over must really be of that
    // type.
    const auto edit = [&](QLabel*& label, auto*& e, QWidget* made, int row) {
        label = new QLabel(TSVoci);
        e = static_cast<std::remove_reference_t<decltype(e)>>(made);
        gv->addWidget(label, row, 0);
        gv->addWidget(e, row, 1, 1, 3);
    };
    auto* code = new QLineEdit(TSVoci);
    code->setObjectName(L("EdtVoce"));
    edit(m_lblVoce, EdtVoce, code, 1);
    // the item code's column holds three characters
    EdtVoce->setMaxLength(3);
    EdtVoce->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[A-Za-z0-9]{0,3}")), EdtVoce));
    edit(m_lblDesVoce, EdtDesVoce, LanguageEdit(TSVoci, "EdtDesVoce"), 2);
    edit(m_lblDesRif, EdtDesRif, LanguageEdit(TSVoci, "EdtDesRif"), 3);
    // The button ids are the positions 0, 1, 2, and value() and select() turn them into stored
    // letters by position. A button added or moved here needs the same change in the letter lists
    // of both.
    const auto group = [&](QLabel*& label, QButtonGroup*& g, QRadioButton** buttons, int count, const char* name, int row) {
        label = new QLabel(TSVoci);
        g = new QButtonGroup(this);
        g->setObjectName(L(name));
        auto* box = new QHBoxLayout;
        for (int i = 0; i < count; ++i) {
            buttons[i] = new QRadioButton(TSVoci);
            g->addButton(buttons[i], i);
            box->addWidget(buttons[i]);
        }
        box->addStretch();
        gv->addWidget(label, row, 0);
        gv->addLayout(box, row, 1, 1, 3);
    };
    group(m_lblApp, RGApp, m_app, 2, "RGApp", 4);
    group(m_lblCalc, RGFLCalc, m_calc, 3, "RGFLCalc", 5);
    group(m_lblAccInc, RgAccInc, m_accInc, 3, "RgAccInc", 6);
    m_lblFormula = new QLabel(TSVoci);
    MemoFormula = new QPlainTextEdit(TSVoci);
    MemoFormula->setObjectName(L("MemoFormula"));
    // Read-only so that a formula comes in through the formula dialog, which has the engine check
    // it, and not by typing.
    MemoFormula->setReadOnly(true);
    MemoFormula->setMaximumHeight(60);
    BtnFormula = new QPushButton(TSVoci);
    BtnFormula->setObjectName(L("BtnFormula"));
    gv->addWidget(m_lblFormula, 7, 0);
    gv->addWidget(MemoFormula, 7, 1, 1, 2);
    gv->addWidget(BtnFormula, 7, 3);
    DBGridVoci = Grid(TSVoci, "DBGridVoci", 5);
    gv->addWidget(DBGridVoci, 8, 0, 1, 4);
    gv->setRowStretch(8, 1);
    PageControl->addTab(TSVoci, QString());

    auto* status = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        Status[i] = new QLabel(this);
        Status[i]->setObjectName(L("StatusPanel%1").arg(i));
        status->addWidget(Status[i], i == 2 ? 0 : 1);
    }
    left->addLayout(status);

    auto* side = new QVBoxLayout;
    root->addLayout(side);
    const auto button = [&](QPushButton*& b, const char* name) {
        b = new QPushButton(this);
        b->setObjectName(L(name));
        side->addWidget(b);
    };
    button(btnLookUp, "btnLookUp");
    button(BtnInserimento, "BtnInserimento");
    button(BtnModifica, "BtnModifica");
    button(BtnCancella, "BtnCancella");
    button(BtnAnnulla, "BtnAnnulla");
    button(BtnConferma, "BtnConferma");
    side->addSpacing(16);
    button(BtnDuplica, "BtnDuplica");
    side->addStretch();
    resize(900, 600);

    connect(btnLookUp, &QPushButton::clicked, this, &TFormVociPatStab::Trova);
    connect(BtnInserimento, &QPushButton::clicked, this, &TFormVociPatStab::Inserimento);
    connect(BtnModifica, &QPushButton::clicked, this, &TFormVociPatStab::Modifica);
    connect(BtnCancella, &QPushButton::clicked, this, &TFormVociPatStab::Cancella);
    connect(BtnAnnulla, &QPushButton::clicked, this, &TFormVociPatStab::Abbandona);
    connect(BtnConferma, &QPushButton::clicked, this, &TFormVociPatStab::Conferma);
    connect(BtnFormula, &QPushButton::clicked, this, &TFormVociPatStab::ImpostaFormula);
    // The duplication may have added annexes to the year on show, so the grid is read again when
    // it reports 1.
    connect(BtnDuplica, &QPushButton::clicked, this, [this] {
        if (TFormDuplicaElPatto::ShowForm(m_caption, m_user, m_rights) == 1)
            loadAnnexes();
    });
    connect(EdtEsercizio, &QComboBox::currentIndexChanged, this, [this] { loadAnnexes(); });
    for (QTableWidget* g : {DBGridAllegati, DBGridVoci}) {
        // Only a change of row matters, not of column. While a load fills the grid the signal is
        // ignored, or the fields would follow half-built rows, and during an insertion it is
        // ignored to keep what the user has typed.
        connect(g, &QTableWidget::currentCellChanged, this, [this, g](int row, int, int previous) {
            if (row != previous && m_mode != kInserimento && !m_filling) {
                // The key is updated before the fields are filled, so that whatever reads it next
                // finds the row just chosen.
                if (g == DBGridAllegati)
                    IDAllegato->setText(g->item(row, 0) ? g->item(row, 0)->data(Qt::UserRole).toString() : QString());
                fillFields();
            }
        });
        connect(g, &QTableWidget::cellDoubleClicked, this, [this] { Modifica(); });
    }
    // idClicked comes from the user's clicks and not from setChecked, so select() does not trigger
    // these handlers. Code that sets the buttons must call setSide and update the formula itself,
    // as fillFields and clearFields do.
    connect(RGApp, &QButtonGroup::idClicked, this, [this] { setSide(value(RGApp)); });
    connect(RGFLCalc, &QButtonGroup::idClicked, this, [this] {
        // only a calculated item keeps a formula
        if (value(RGFLCalc) != L("S"))
            MemoFormula->clear();
        BtnFormula->setEnabled(value(RGFLCalc) == L("S"));
    });
    // textEdited is not emitted by setText, so putting the upper-case text back does not call this
    // handler again.
    connect(EdtVoce, &QLineEdit::textEdited, this, [this](const QString& t) { EdtVoce->setText(t.toUpper()); });
    connect(EdtAllegato, &QLineEdit::textEdited, this, [this](const QString& t) { EdtAllegato->setText(t.toUpper()); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int page) {
        // the items belong to an annex: without one the page cannot be left
        if (page == 1 && EdtAllegato->text().trimmed().isEmpty()) {
            // Going back to page 0 emits currentChanged again, and that nested call refills the
            // fields and the controls; the outer one has nothing left to do.
            PageControl->setCurrentIndex(0);
            return;
        }
        if (page == 1)
            loadItems();
        fillFields();
        aggiornaControlli();
    });
    forms::ApplySessionLanguage(this);
    retranslateUi();
    aggiornaControlli();
}

TFormVociPatStab::~TFormVociPatStab() = default;

void TFormVociPatStab::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // The data module is created before the form, whose constructor looks it up, and as a local
    // declared first it is destroyed after the form that uses it.
    TDMPattoStabilita dm;
    TFormVociPatStab form;
    form.Setup(caption, user, rights);
    form.exec();
}

void TFormVociPatStab::Setup(const QString& caption, const QString& user, const QString& rights)
{
    m_caption = caption;
    m_user = user;
    m_rights = rights;
    setWindowTitle(caption);
    const table::TPermissionsText p = table::PermissionsToText(rights);
    Status[0]->setText(p.text);
    Status[1]->setText(tr("UTENTE :  ") + user);
    PageControl->setCurrentIndex(0);
    m_mode = kRicerca;
    aggiornaControlli();
}

bool TFormVociPatStab::OnItems() const { return PageControl->currentIndex() == 1; }

void TFormVociPatStab::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; without this flag the years would be added to the
    // combo a second time.
    if (m_shown)
        return;
    m_shown = true;
    TDMPattoStabilita::ForEach(m_dm->CFAnno, {}, [this](TCVOraQuery& q) { EdtEsercizio->addItem(q.fieldValue(L("ESER")).toString()); });
    QSqlQuery option(budget::BudgetSession()->database());
    option.exec(L("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
    // The year in the option is chosen only if the combo lists it. Otherwise the first year added
    // stays current, as a combo box selects its first item by itself.
    if (option.next() && EdtEsercizio->findText(option.value(0).toString().trimmed()) >= 0)
        EdtEsercizio->setCurrentIndex(EdtEsercizio->findText(option.value(0).toString().trimmed()));
    // Loaded explicitly because the combo may have sent no change, for instance when there are no
    // years; the query then runs with year 0.
    loadAnnexes();
    forms::HideWaitFrame();
}

void TFormVociPatStab::loadAnnexes()
{
    // The key of the current annex is noted so that the same row can be chosen after the reload.
    // With keys 7, 9 and 12 and 9 kept, row 1 is selected; if 9 has been deleted, select stays 0
    // and the first row is taken.
    const QString keep = IDAllegato->text();
    // Emptying and filling the grid moves its current cell, and the flag keeps those signals from
    // touching IDAllegato and the fields.
    m_filling = true;
    DBGridAllegati->setRowCount(0);
    int select = 0;
    TDMPattoStabilita::ForEach(m_dm->CFAllegati, {{L("ESER"), EdtEsercizio->currentText().toLongLong()}}, [&](TCVOraQuery& q) {
        const int row = DBGridAllegati->rowCount();
        DBGridAllegati->insertRow(row);
        auto* code = new QTableWidgetItem(q.fieldValue(L("INDALLEG")).toString());
        code->setData(Qt::UserRole, q.fieldValue(L("IDALLEGATO")));
        DBGridAllegati->setItem(row, 0, code);
        DBGridAllegati->setItem(row, 1, GridCell(q, "DESALLEG"));
        if (q.fieldValue(L("IDALLEGATO")).toString() == keep)
            select = row;
    });
    m_filling = false;
    if (DBGridAllegati->rowCount() > 0) {
        DBGridAllegati->setCurrentCell(select, 0);
        // Set directly as well, because setCurrentCell sends no signal when the row is already the
        // current one.
        IDAllegato->setText(DBGridAllegati->item(select, 0)->data(Qt::UserRole).toString());
    } else {
        // Without annexes the key must not keep the value of the previous year, or the item page
        // and the stored calls would work on an annex that is not listed.
        IDAllegato->clear();
    }
    fillFields();
}

// Reloads the items of the current annex and goes back to the one in m_item, or to the first row
// if it is gone. An empty annex selects nothing and sends no signal, so callers follow up with
// fillFields, which then sets m_item to 0.
void TFormVociPatStab::loadItems()
{
    const qint64 keep = m_item;
    m_filling = true;
    DBGridVoci->setRowCount(0);
    int select = 0;
    TDMPattoStabilita::ForEach(m_dm->CFVociPatStab, {{L("IDALLEGATO"), IDAllegato->text().toLongLong()}}, [&](TCVOraQuery& q) {
        const int row = DBGridVoci->rowCount();
        DBGridVoci->insertRow(row);
        // fillFields reads these columns by number, for example 3 for APP and 4 for FORMULA, so a
        // change of order has to be made there too.
        static const char* const shown[] = {"INDVOCE", "DESVOCE", "DESRIF", "APP", "FORMULA"};
        for (int c = 0; c < 5; ++c)
            DBGridVoci->setItem(row, c, GridCell(q, shown[c]));
        // what the fields take from the row besides the columns shown
        static const char* const kept[] = {"IDVOCEPATSTAB", "FLCALC", "FLENTSPE", "TMSLOCK"};
        // The first cell carries the values at consecutive roles: the key at Qt::UserRole, FLCALC
        // at + 1, FLENTSPE at + 2 and TMSLOCK at + 3. fillFields and ImpostaModo rely on these
        // offsets.
        for (int k = 0; k < 4; ++k)
            DBGridVoci->item(row, 0)->setData(Qt::UserRole + k, q.fieldValue(L(kept[k])));
        if (q.fieldValue(L("IDVOCEPATSTAB")).toLongLong() == keep)
            select = row;
    });
    m_filling = false;
    if (DBGridVoci->rowCount() > 0)
        DBGridVoci->setCurrentCell(select, 0);
}

// Translates the checked button into the letter to store. With button 1 checked, RGApp and
// RGFLCalc give "S" and RgAccInc gives "A". With no button checked the id is -1 and the result is
// empty.
QString TFormVociPatStab::value(QButtonGroup* group) const
{
    static const QStringList app{L("E"), L("S")}, calc{L("N"), L("S"), L("I")}, accInc{L("S"), L("A"), L("I")};
    const QStringList& values = group == RGApp ? app : group == RGFLCalc ? calc : accInc;
    const int id = group->checkedId();
    return id >= 0 && id < values.size() ? values[id] : QString();
}

// The reverse of value(), with the same lists in the same order. A letter that is not in the list,
// the empty one included, checks the first button: an empty kind becomes "N".
void TFormVociPatStab::select(QButtonGroup* group, const QString& v)
{
    static const QStringList app{L("E"), L("S")}, calc{L("N"), L("S"), L("I")}, accInc{L("S"), L("A"), L("I")};
    const QStringList& values = group == RGApp ? app : group == RGFLCalc ? calc : accInc;
    const int id = values.indexOf(v);
    if (QAbstractButton* b = group->button(id < 0 ? 0 : id))
        b->setChecked(true);
}

// Renames the amount choices for revenue or expenditure while their letters stay the same: "A"
// stands for Accertamenti on side "E" and for Impegni on side "S".
void TFormVociPatStab::setSide(const QString& side)
{
    const bool spesa = side == L("S");
    m_accInc[0]->setText(tr("Assestato"));
    m_accInc[1]->setText(spesa ? tr("Impegni") : tr("Accertamenti"));
    m_accInc[2]->setText(spesa ? tr("Pagamenti") : tr("Incassi"));
    // Falls back to the first choice, so a caller that wants to keep or restore another one must
    // select it after this call.
    m_accInc[0]->setChecked(true);
}

void TFormVociPatStab::fillFields()
{
    // During an insertion the fields hold the new record, and a reload or a change of row must not
    // overwrite them. Code that ends an insertion therefore has to reset the mode before it
    // refreshes.
    if (m_mode == kInserimento)
        return;
    if (!OnItems()) {
        EdtAllegato->setText(Cell(DBGridAllegati, 0));
        EdtDesAllegato->SetText(Stored(DBGridAllegati, 1));
        return;
    }
    const QTableWidgetItem* row = DBGridVoci->currentRow() >= 0 ? DBGridVoci->item(DBGridVoci->currentRow(), 0) : nullptr;
    EdtVoce->setText(Cell(DBGridVoci, 0));
    EdtDesVoce->SetText(Stored(DBGridVoci, 1));
    EdtDesRif->SetText(Stored(DBGridVoci, 2));
    const QString side = Cell(DBGridVoci, 3).isEmpty() ? L("E") : Cell(DBGridVoci, 3);
    select(RGApp, side);
    setSide(side);
    // Comes after setSide, which would otherwise reset the stored choice to the first button.
    select(RgAccInc, row ? row->data(Qt::UserRole + 2).toString() : QString());
    // Zero means that there is no current item, and ImpostaModo refuses to modify in that case.
    m_item = row ? row->data(Qt::UserRole).toLongLong() : 0;
    const QString kind = row && !row->data(Qt::UserRole + 1).toString().isEmpty() ? row->data(Qt::UserRole + 1).toString() : L("N");
    select(RGFLCalc, kind);
    LblAllegato->setText(EdtAllegato->text().trimmed());
    LblDesAllegato->setText(Cell(DBGridAllegati, 1).trimmed());
    // A formula is shown for kind "S" alone; a text left in the row of another kind does not reach
    // the memo, nor a later update.
    MemoFormula->setPlainText(kind == L("S") ? Cell(DBGridVoci, 4) : QString());
    BtnFormula->setEnabled(kind == L("S") && m_mode != kRicerca);
}

void TFormVociPatStab::clearFields()
{
    if (!OnItems()) {
        EdtAllegato->clear();
        EdtDesAllegato->SetText(QString());
        return;
    }
    EdtVoce->clear();
    EdtDesVoce->SetText(QString());
    EdtDesRif->SetText(QString());
    // Setting the button by code sends no click, so the labels of the amount choices are put back
    // to revenue with a separate call.
    select(RGApp, L("E"));
    setSide(L("E"));
    select(RGFLCalc, L("N"));
    MemoFormula->clear();
}

// Moves to another mode if the rights allow it, otherwise the current one stays. The callers have
// to look at m_mode afterwards, since a refusal is not reported.
void TFormVociPatStab::ImpostaModo(const QString& mode)
{
    QString next = m_mode;
    if (mode == kInserimento && right(1))
        next = mode;
    else if (mode == kModifica && (right(2) || right(3)))
        next = mode;
    else if (mode == kRicerca)
        next = mode;
    // The lock is taken on the way into modification and for items only; the test on the old mode
    // prevents a second request for a row already held.
    if (next == kModifica && m_mode != kModifica && OnItems()) {
        if (m_item == 0)
            return;
        const QTableWidgetItem* row = DBGridVoci->item(DBGridVoci->currentRow(), 0);
        // TMSLOCK goes along as it was read when the grid was loaded. If the call fails the form
        // falls back to search, so the fields of an item that could not be locked stay closed.
        if (!Call("fnCFVociPatStabRLkDph", {QString::number(m_item), GetSessionCode(), row ? row->data(Qt::UserRole + 3).toString() : QString(),
                                            L("S"), L("?")})) {
            next = kRicerca;
        } else {
            // Remembered apart from m_item, so that release() frees the row that was locked
            // whatever the current row is by then.
            m_locked = m_item;
        }
    }
    m_mode = next;
    aggiornaControlli();
}

void TFormVociPatStab::aggiornaControlli()
{
    const bool read = right(0), ins = right(1), mod = right(2), del = right(3);
    const bool search = m_mode == kRicerca, editing = !search;
    // Closes the page that is not current while an operation is open. On the items page, for
    // example, index 0 is disabled until the mode is search again, so an edit cannot be left half
    // done by switching pages.
    PageControl->setTabEnabled(OnItems() ? 0 : 1, search);
    // The year stays open during an insertion, because Conferma sends it as part of the new annex.
    EdtEsercizio->setEnabled(m_mode != kModifica);
    for (QWidget* w : std::initializer_list<QWidget*>{EdtAllegato, EdtDesAllegato, EdtVoce, EdtDesVoce, EdtDesRif})
        w->setEnabled(read && editing);
    for (QRadioButton* b : {m_app[0], m_app[1], m_calc[0], m_calc[1], m_calc[2], m_accInc[0], m_accInc[1], m_accInc[2]})
        b->setEnabled(read && editing);
    btnLookUp->setEnabled(read && search);
    BtnInserimento->setEnabled(ins && search);
    BtnModifica->setEnabled(mod && search);
    // Deleting starts from modification, as Cancella requires; this is why the delete right alone
    // is enough to enter that mode.
    BtnCancella->setEnabled(del && m_mode == kModifica);
    BtnAnnulla->setEnabled(editing);
    BtnConferma->setEnabled(editing);
    BtnDuplica->setEnabled(ins && search);
    (OnItems() ? DBGridVoci : DBGridAllegati)->setEnabled(m_mode == kRicerca);
    BtnFormula->setEnabled(value(RGFLCalc) == L("S") && editing);
    Status[2]->setText(m_mode == kRicerca ? tr("RICERCA") : m_mode == kInserimento ? tr("INSERIMENTO") : tr("MODIFICA"));
}

void TFormVociPatStab::refresh()
{
    if (OnItems())
        loadItems();
    else
        loadAnnexes();
    // Needed even though a change of row fills the fields: the load may end on the same row, or on
    // no row at all, and then no signal comes.
    fillFields();
}

bool TFormVociPatStab::Trova()
{
    const bool items = OnItems();
    QTableWidget* grid = items ? DBGridVoci : DBGridAllegati;
    QLineEdit* found = items ? IDVoce : IDAllegato;
    // The annex key is already up to date in its hidden edit, while the item's lives in m_item and
    // has to be copied before the search.
    if (items)
        IDVoce->setText(m_item ? QString::number(m_item) : QString());
    table::TPar par;
    // The parameter names the hidden edit by its object name, so renaming that widget also changes
    // what is passed to the find form.
    par.AddParam(found->objectName(), items ? L("IDVOCEPATSTAB") : L("IDALLEGATO"), found->text(), L("OUT"));
    grid->hide();
    const bool chosen = table::ShowLookUp(this, par, items ? m_dm->DSVociPatStab : m_dm->DSAllegati, m_caption, m_user);
    grid->show();
    // The key found is compared with the one kept in the first cell of each row, and the first
    // match becomes the current row. If none matches, the grid stays where it was.
    if (chosen)
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->data(Qt::UserRole).toString() == found->text()) {
                grid->setCurrentCell(r, 0);
                break;
            }
    fillFields();
    return chosen;
}

void TFormVociPatStab::Inserimento()
{
    // Taken before the fields are cleared; Conferma passes it as the last argument when it inserts
    // an item.
    m_insertFrom = m_item;
    ImpostaModo(kInserimento);
    if (m_mode != kInserimento)
        return;
    clearFields();
    // Called a second time because clearFields sets the kind back to "N" after ImpostaModo has
    // updated the controls; the formula button would otherwise stay enabled if the previous item
    // was a calculated one.
    aggiornaControlli();
}

void TFormVociPatStab::ImpostaFormula()
{
    QString formula = MemoFormula->toPlainText();
    // During an insertion m_item still holds the item selected before, so 0 is passed instead;
    // otherwise that item would be missing from the names the new formula may use. The memo
    // changes on result 1 alone, as a cancelled dialog empties the local copy.
    if (TFormVociCalcolate::ShowForm(m_caption, m_user, m_rights, IDAllegato->text().toLongLong(), m_mode == kInserimento ? 0 : m_item, formula) == 1)
        MemoFormula->setPlainText(formula);
}

// Descriptions are not required. An annex needs a year and a code; an item needs a code, a kind
// and, for kind "S", a formula, so kind "N" with an empty memo passes.
bool TFormVociPatStab::valid() const
{
    if (!OnItems())
        return !EdtEsercizio->currentText().isEmpty() && !EdtAllegato->text().trimmed().isEmpty();
    return !EdtVoce->text().trimmed().isEmpty() && RGFLCalc->checkedId() >= 0 &&
           (value(RGFLCalc) != L("S") || !MemoFormula->toPlainText().trimmed().isEmpty());
}

// Asked before an update or a deletion, and false stops both. On the annex page the item argument
// is empty, so the question concerns the annex as a whole.
bool TFormVociPatStab::alert()
{
    return Call("fnPattoStabAlert", {OnItems() ? QString::number(m_item) : QString(), IDAllegato->text(), GetSessionCode(), L("?"), L("?")});
}

void TFormVociPatStab::release()
{
    // With nothing locked no call is made. If the call fails m_locked keeps its value, so a later
    // release tries again.
    if (m_locked != 0 && Call("fnCFVociPatStabRls", {QString::number(m_locked), GetSessionCode()}))
        m_locked = 0;
}

bool TFormVociPatStab::Conferma()
{
    // Without an open operation confirming means searching, and it returns true whether or not
    // something was chosen.
    if (m_mode == kRicerca) {
        Trova();
        return true;
    }
    if (!valid()) {
        ShowMsgDlg(m_caption, tr("Campi obbligatori non inseriti o errati"), IconWarning, BtnSi);
        return false;
    }
    // Shared by insert and update, so its order has to suit both functions: the insert adds the
    // session and the previous item at the end, the update puts the key in front and the session
    // behind.
    const QStringList item{EdtVoce->text().trimmed(), EdtDesVoce->GetText().trimmed(), EdtDesRif->GetText().trimmed(), IDAllegato->text(),
                           value(RGApp), value(RGFLCalc), value(RgAccInc), MemoFormula->toPlainText()};
    bool done = false;
    if (m_mode == kInserimento) {
        if (OnItems())
            done = Call("fnCFVociPatStabIns", item + QStringList{GetSessionCode(), QString::number(m_insertFrom)});
        else
            done = Call("fnCFAllegPatStabIns",
                        {EdtAllegato->text().trimmed(), EdtDesAllegato->GetText().trimmed(), EdtEsercizio->currentText(), GetSessionCode(), IDAllegato->text()});
        (OnItems() ? DBGridVoci : DBGridAllegati)->setEnabled(true);
    } else {
        // the delete right alone reaches the mode but writes no update
        if (!right(2) || !alert())
            return false;
        if (OnItems())
            done = Call("fnCFVociPatStabUpd", QStringList{QString::number(m_item)} + item + QStringList{GetSessionCode()});
        else
            done = Call("fnCFAllegPatStabUpd", {IDAllegato->text(), EdtAllegato->text().trimmed(), EdtDesAllegato->GetText().trimmed(),
                                                EdtEsercizio->currentText(), GetSessionCode()});
        // A failed update keeps both the lock and the mode, so the user can correct the fields and
        // confirm again. For an annex nothing is locked and the call does nothing.
        if (done)
            release();
    }
    if (!done)
        return false;
    // The mode is reset before the refresh, because fillFields returns at once during an insertion
    // and the typed values would stay on show.
    m_mode = kRicerca;
    refresh();
    aggiornaControlli();
    return true;
}

bool TFormVociPatStab::Cancella()
{
    if (m_mode != kModifica)
        return false;
    const bool items = OnItems();
    // The annex has a longer warning, since its chapter links and consolidated computations go
    // with it.
    const QString question =
        items ? tr("Confermi la cancellazione ?")
              : tr("ATTENZIONE!") + L("\n\r") + tr(" Con la cancellazione dell'allegato verranno cancellati ") + L("\n\r") +
                    tr("i collegamenti ai capitoli e i suoi calcoli consolidati.") + L("\n\r") + tr("Confermi la cancellazione?");
    if (ShowMsgDlg(m_caption, question, items ? IconDel : IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    // Runs after the user's answer and before the deletion, so a refusal here leaves the record,
    // the mode and the lock unchanged.
    if (!alert())
        return false;
    const bool done = items ? Call("fnCFVociPatStabDel", {QString::number(m_item), GetSessionCode()})
                            : Call("fnCFAllegPatStabDel", {IDAllegato->text(), GetSessionCode()});
    if (!done)
        return false;
    if (items)
        m_locked = 0; // the row and its lock are gone
    m_mode = kRicerca;
    clearFields();
    if (items)
        loadItems();
    else
        loadAnnexes();
    // The deleted key is no longer in the grid, so the load chose the first row, if there is one;
    // this call brings the fields and, on the items page, m_item into line with it.
    fillFields();
    aggiornaControlli();
    return true;
}

void TFormVociPatStab::Abbandona()
{
    // Gives the lock back before the mode changes, then the reload replaces the unsaved values
    // with those of the database.
    release();
    m_mode = kRicerca;
    clearFields();
    refresh();
    aggiornaControlli();
}

// Accepting, rejecting and closing the window all pass through here, so an open operation cannot
// be dropped without a question. Returning without the base call keeps the dialog open.
void TFormVociPatStab::done(int result)
{
    if (m_mode != kRicerca) {
        // The button constants are qualified because the form has a member BtnAnnulla, a push
        // button, that hides the constant of the same name.
        if (ShowMsgDlg(m_caption, tr(" Annullare l'operazione in corso ?"), IconWarning, corvan::BtnAnnulla | corvan::BtnOk) != ResultOk)
            return;
        // The lock is freed before the dialog ends, or the item would stay locked after the form
        // is gone.
        release();
        m_mode = kRicerca;
    }
    QDialog::done(result);
}

void TFormVociPatStab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TFormVociPatStab::retranslateUi()
{
    PageControl->setTabText(0, tr("Allegati"));
    PageControl->setTabText(1, tr("Voci"));
    m_lblEsercizio->setText(tr("Esercizio"));
    m_lblAllegato->setText(tr("Allegato"));
    m_lblDesAllegato->setText(tr("Descrizione"));
    EdtDesAllegato->setToolTip(tr("Descrizione della voce"));
    DBGridAllegati->setHorizontalHeaderLabels({tr("Allegato"), tr("Descrizione")});
    m_lblTitolo->setText(tr("ALLEGATO"));
    m_lblVoce->setText(tr("Voce"));
    m_lblDesVoce->setText(tr("Descrizione"));
    m_lblDesRif->setText(tr("Riferimento"));
    m_lblApp->setText(tr("Appartenenza"));
    m_app[0]->setText(tr("Entrata"));
    m_app[1]->setText(tr("Spesa"));
    m_lblCalc->setText(tr("Tipo"));
    m_calc[0]->setText(tr("Voce di aggancio al P.E.G."));
    m_calc[1]->setText(tr("Voce di calcolo da altre voci"));
    m_calc[2]->setText(tr("Voce con importi manuali"));
    m_lblAccInc->setText(tr("Relativa a :"));
    // setSide renames the choices and checks the first one, so the current choice is read before
    // and put back after; a language change would otherwise alter the record being edited. On the
    // first call nothing is checked and the first choice stays.
    const bool checked = RgAccInc->checkedId() >= 0;
    const QString accInc = value(RgAccInc);
    setSide(value(RGApp));
    if (checked)
        select(RgAccInc, accInc);
    m_lblFormula->setText(tr("Formula"));
    BtnFormula->setText(tr("Imposta Formula"));
    DBGridVoci->setHorizontalHeaderLabels({tr("Voce"), tr("Descrizione"), tr("Riferimento"), tr("App"), tr("Formula")});
    btnLookUp->setText(tr("Trova"));
    BtnInserimento->setText(tr("Inserimento"));
    BtnModifica->setText(tr("Modifica"));
    BtnCancella->setText(tr("Cancella"));
    BtnCancella->setToolTip(tr("Cancella riga selezionata"));
    BtnAnnulla->setText(tr("Abbandona"));
    BtnAnnulla->setToolTip(tr("Annulla le ultime modifiche"));
    BtnConferma->setText(tr("Conferma"));
    BtnConferma->setToolTip(tr("Conferma le modifiche effettuate"));
    BtnDuplica->setText(tr("Duplica Allegati"));
    // The mode shown in the status line is translated there, so it has to be written again after a
    // change of language.
    aggiornaControlli();
}

} // namespace corvan::final_accounts::pact
