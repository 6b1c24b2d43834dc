/*
 * Maintains the catalogue's report definitions: one tab lists the reports and copies, renames or
 * deletes them, the other edits the groupings and columns of the current one. A mode (search,
 * insertion, change) decides what is allowed, and updateControls derives the state of the buttons,
 * fields and grids from the mode, the tab and the current row. Grid rows run parallel to m_rows,
 * which is read again from the database after each successful save or deletion. The layout tab
 * parses the stored text into m_layout, copies cell edits back into it and rebuilds the text on
 * confirmation. Saves and deletions go through stored functions.
 */
#include "print/catalogue/FrmDefRep.h"
#include "core/controls/Captions.h"

#include "base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/StoredCall.h"
#include "core/table/RightsPanel.h"
#include "platform/report/Pipeline.h"
#include "print/StampaTabBase.h"
#include "print/catalogue/CatalogueContext.h"
#include "print/catalogue/DefinitionReader.h"
#include "print/catalogue/FrmCollMenuFrasko.h"

#include <QEvent>
#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corvan {
namespace {

using catalogue::RuoloElemento;
using catalogue::TElementi;

const QString Caption = QStringLiteral("Definizione Reports Utente");

// The order is shared by the headers in LayoutGrid and the cells built in drawGrid. The columns up
// to ColOrdina hold what the user may edit, which drawGrid tests with a comparison, so a new
// column must go on the right side of that border.
enum LayoutColumn { ColEtichetta = 0, ColDimensione, ColOpzione, ColFormato, ColOrdina, ColCodice, ColId };

// The dialog is held in a replaceable function, so the menu folder choice can be run without the
// real window. It returns 1 when the list passed in was changed and is to be kept.
std::function<int(QString&)>& CollMenuDialog()
{
    static std::function<int(QString&)> d = [](QString& list) { return TFormCollMenuFrasko::ShowForm(list); };
    return d;
}

// How a flag of the layout reads in its grid cell; the cell is read back by the same text.
QString YesText()
{
    // Not passed through tr: readGrids compares cells with this exact text, and a cell that
    // differs from it in any way reads as no.
    return QStringLiteral("Sì");
}

QString SiNo(bool b)
{
    return b ? YesText() : QStringLiteral("No");
}

// The editors of the layout cells: a spin box for the width, choice lists for the flags and formats.
class LayoutDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        switch (index.column()) {
        case ColDimensione: {
            auto* s = new QSpinBox(parent);
            // A stored width beyond the range is clamped by the spin box: 2500 opens as 2000, and
            // 2000 is what goes back into the cell when the editor closes.
            s->setRange(0, 2000);
            return s;
        }
        case ColOpzione:
        case ColOrdina: {
            auto* c = new QComboBox(parent);
            c->addItems({ YesText(), QStringLiteral("No") });
            return c;
        }
        case ColFormato: {
            auto* c = new QComboBox(parent);
            c->addItems(catalogue::ScelteFormato());
            return c;
        }
        default:
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
    }
    // The choice lists are not editable, so setCurrentText picks an entry only when the text is in
    // the list. For an unknown text the first entry stays chosen and is written to the cell if the
    // editor is committed.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* s = qobject_cast<QSpinBox*>(editor))
            s->setValue(index.data().toInt());
        else if (auto* c = qobject_cast<QComboBox*>(editor))
            c->setCurrentText(index.data().toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    // Values go back as text, the width included, because readGrids reads the cells as text. The
    // write raises itemChanged, which is how an edit reaches m_layout.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* s = qobject_cast<QSpinBox*>(editor))
            model->setData(index, QString::number(s->value()));
        else if (auto* c = qobject_cast<QComboBox*>(editor))
            model->setData(index, c->currentText());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }
};

// The current row of the list: bold blue on pale yellow.
class CurrentRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The grid selects single whole rows, so the selected state marks exactly the row the form
        // works on. The option is a copy made for this painting and the colours do not leak to
        // other rows.
        if (option->state & QStyle::State_Selected) {
            option->font.setBold(true);
            option->palette.setColor(QPalette::HighlightedText, QColor(0x00, 0x00, 0xFF));
            option->palette.setColor(QPalette::Highlight, QColor(0xFF, 0xFF, 0xCE));
        }
    }
};

// The three layout grids share one shape. Only the title of the third column differs, because the
// same flag means a page change for a group and a total for a detail.
QTableWidget* LayoutGrid(const char* name, const QString& optionTitle, QWidget* parent)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setColumnCount(7);
    g->setHorizontalHeaderLabels({ QObject::tr("Etichetta"), QObject::tr("Dimensione"), optionTitle, QObject::tr("Formattazione"),
        QObject::tr("Ordina"), QObject::tr("Codice"), QObject::tr("ID") });
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // A view does not take ownership of its delegate, so the grid is made its parent to have it
    // deleted along with the grid.
    g->setItemDelegate(new LayoutDelegate(g));
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QPushButton* Button(const QString& text, const char* name, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

} // namespace

void TFormDefRep::SetCollMenuDialog(std::function<int(QString&)> dialog)
{
    // An empty function brings the standard dialog back, so VisibilitaClick can call the stored
    // one without testing it.
    CollMenuDialog() = dialog ? std::move(dialog) : [](QString& list) { return TFormCollMenuFrasko::ShowForm(list); };
}

void TFormDefRep::ShowForm(const QString& caption, const QString& sizeMode)
{
    TFormDefRep f(caption);
    // Mode "N" gives a window of limited height: the constructor's 600 is cut to 560, and the
    // maximum keeps the user from pulling it higher. Any other value opens the form maximized.
    if (sizeMode == QLatin1String("N")) {
        f.resize(f.width(), std::min(560, f.height()));
        f.setMaximumHeight(560);
    } else {
        f.setWindowState(Qt::WindowMaximized);
    }
    f.exec();
}

TFormDefRep::TFormDefRep(const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDefRep"));
    setWindowTitle(caption);
    resize(900, 600);
    auto* root = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* file = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&File"), tr);
    TrCaption(file->addAction(QString(), this, &QDialog::close), QT_TR_NOOP("&Esci"), tr);
    QMenu* gestione = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&Gestione"), tr);
    root->setMenuBar(menu);
    auto* tools = new QHBoxLayout;
    BtnDuplica = Button(tr("Duplica"), "BtnDuplica", tr("Duplica il report selezionato"), this);
    BtnModifica = Button(tr("Modifica"), "BtnModifica", {}, this);
    BtnCancella = Button(tr("Cancella"), "BtnCancella", {}, this);
    BtnConferma = Button(tr("Conferma"), "BtnConferma", {}, this);
    BtnAbbandona = Button(tr("Abbandona"), "BtnAbbandona", {}, this);
    BtnVisibilita = Button(tr("Impostazioni Visibilità nel Menù"), "BtnVisibilita", tr("Visibilità del report nel menù"), this);
    BtnAggiorna = Button(tr("Aggiorna"), "BtnAggiorna", {}, this);
    BtnStampa = Button(tr("Stampa"), "BtnStampa", tr("Stampa Elenco Reports"), this);
    BtnPrimo = Button(QStringLiteral("|<"), "BtnPrimo", {}, this);
    BtnPrec = Button(QStringLiteral("<"), "BtnPrec", {}, this);
    BtnSucc = Button(QStringLiteral(">"), "BtnSucc", {}, this);
    BtnUltimo = Button(QStringLiteral(">|"), "BtnUltimo", {}, this);
    // the way out besides Esc
    BtnEsci = TrCaption(Button(QString(), "BtnEsci", QString(), this), QT_TR_NOOP("Esci"), tr);
    TrCaption(BtnEsci, QT_TR_NOOP("Chiude la finestra"), tr, CaptionRole::ToolTip);
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::close);
    for (QPushButton* b : { BtnDuplica, BtnModifica, BtnCancella, BtnConferma, BtnAbbandona, BtnVisibilita, BtnAggiorna, BtnStampa,
             BtnPrimo, BtnPrec, BtnSucc, BtnUltimo })
        tools->addWidget(b);
    // the menu mirrors the five buttons of the modes
    const std::pair<QAction**, QPushButton*> mirrored[] = { { &MnuDuplica, BtnDuplica }, { &MnuModifica, BtnModifica },
        { &MnuCancella, BtnCancella }, { &MnuConferma, BtnConferma }, { &MnuAbbandona, BtnAbbandona } };
    // Names are derived from the button: "BtnDuplica" loses its first three characters and gives
    // "MnuDuplica". The action clicks the button, so both take the same path and a disabled button
    // also stops its menu entry.
    for (const auto& [action, button] : mirrored) {
        *action = gestione->addAction(button->text());
        (*action)->setObjectName(QStringLiteral("Mnu") + button->objectName().mid(3));
        connect(*action, &QAction::triggered, button, &QPushButton::click);
    }
    tools->addStretch();
    tools->addWidget(BtnEsci);
    root->addLayout(tools);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto* tab1 = new QWidget;
    auto* t1 = new QVBoxLayout(tab1);
    auto* edits = new QHBoxLayout;
    edits->addWidget(TrCaption(new QLabel(tab1), QT_TR_NOOP("Codice"), tr));
    EdtCodice = new QLineEdit(tab1);
    EdtCodice->setObjectName(QStringLiteral("EdtCodice"));
    // The same limit of ten characters is in the pattern that ConfermaClick checks.
    EdtCodice->setMaxLength(10);
    edits->addWidget(EdtCodice);
    edits->addWidget(TrCaption(new QLabel(tab1), QT_TR_NOOP("Descrizione"), tr));
    EdtDescrizione = new QLineEdit(tab1);
    EdtDescrizione->setObjectName(QStringLiteral("EdtDescrizione"));
    EdtDescrizione->setMaxLength(100);
    edits->addWidget(EdtDescrizione, 1);
    t1->addLayout(edits);
    GridReports = new QTableWidget(tab1);
    GridReports->setObjectName(QStringLiteral("GridReports"));
    GridReports->setColumnCount(3);
    GridReports->setHorizontalHeaderLabels({ tr("Codice"), tr("Descrizione"), tr("Tipo") });
    GridReports->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridReports->setSelectionMode(QAbstractItemView::SingleSelection);
    GridReports->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridReports->setAlternatingRowColors(true);
    GridReports->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: #C6DBE7; }"));
    GridReports->horizontalHeader()->setStretchLastSection(true);
    GridReports->setItemDelegate(new CurrentRowDelegate(GridReports));
    t1->addWidget(GridReports, 1);
    PageControl->addTab(tab1, QString());
    SetTrCaption(tab1, QT_TR_NOOP("Gestione Reports"), tr, CaptionRole::TabTitle);

    auto* tab2 = new QWidget;
    auto* t2 = new QVBoxLayout(tab2);
    // Null buttons are skipped, which lets the grid of available columns use the same layout
    // without any: elements enter and leave it through the buttons of the other two grids.
    auto section = [&](const QString& title, QTableWidget* grid, QPushButton* add, QPushButton* del, QPushButton* up, QPushButton* down) {
        t2->addWidget(new QLabel(title, tab2));
        auto* row = new QHBoxLayout;
        auto* moves = new QVBoxLayout;
        for (QPushButton* b : { add, del, up, down })
            if (b)
                moves->addWidget(b);
        moves->addStretch();
        row->addLayout(moves);
        row->addWidget(grid, 1);
        t2->addLayout(row, 1);
    };
    GridGruppi = LayoutGrid("GridGruppi", tr("Cambia Pagina"), tab2);
    GridDettagli = LayoutGrid("GridDettagli", tr("Totalizzabile"), tab2);
    GridDisponibili = LayoutGrid("GridDisponibili", tr("Opzione"), tab2);
    BtnAddGruppo = Button(QStringLiteral(">"), "BtnAddGruppo", tr("Aggiungi un Gruppo"), tab2);
    BtnDelGruppo = Button(QStringLiteral("<"), "BtnDelGruppo", tr("Elimina un Gruppo"), tab2);
    BtnUpGruppo = Button(tr("Su"), "BtnUpGruppo", tr("Sposta sopra il Gruppo"), tab2);
    BtnDownGruppo = Button(tr("Giù"), "BtnDownGruppo", tr("Sposta sotto il Gruppo"), tab2);
    BtnAddDettaglio = Button(QStringLiteral(">"), "BtnAddDettaglio", tr("Aggiungi un Dettaglio"), tab2);
    BtnDelDettaglio = Button(QStringLiteral("<"), "BtnDelDettaglio", tr("Elimina un Dettaglio"), tab2);
    BtnUpDettaglio = Button(tr("Su"), "BtnUpDettaglio", tr("Sposta sopra il Dettaglio"), tab2);
    BtnDownDettaglio = Button(tr("Giù"), "BtnDownDettaglio", tr("Sposta sotto il Dettaglio"), tab2);
    section(tr("Raggruppamenti"), GridGruppi, BtnAddGruppo, BtnDelGruppo, BtnUpGruppo, BtnDownGruppo);
    section(tr("Dettagli"), GridDettagli, BtnAddDettaglio, BtnDelDettaglio, BtnUpDettaglio, BtnDownDettaglio);
    section(tr("Colonne disponibili"), GridDisponibili, nullptr, nullptr, nullptr, nullptr);
    PageControl->addTab(tab2, QString());
    SetTrCaption(tab2, QT_TR_NOOP("Modifica Report"), tr, CaptionRole::TabTitle);
    root->addWidget(PageControl, 1);

    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->AddPanel(QStringLiteral("Permessi"), 160);
    StatusBar->AddPanel(QStringLiteral("Utente"), 260);
    StatusBar->AddPanel(QStringLiteral("Modo"), 0);
    StatusBar->Panel(0)->setText(tr("Controllo completo"));
    StatusBar->Panel(0)->setStyleSheet(QStringLiteral("background: #81C988;"));
    root->addWidget(StatusBar);

    connect(BtnDuplica, &QPushButton::clicked, this, [this] { DuplicaClick(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { ModificaClick(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { CancellaClick(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { ConfermaClick(); });
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] { AbbandonaClick(); });
    connect(BtnVisibilita, &QPushButton::clicked, this, [this] { VisibilitaClick(); });
    connect(BtnAggiorna, &QPushButton::clicked, this, [this] { AggiornaClick(); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { StampaClick(); });
    connect(BtnPrimo, &QPushButton::clicked, this, [this] { GridReports->selectRow(0); });
    // The moves are clamped to the list: from row 0 this stays at 0, and with five rows the next
    // button stays at row 4.
    connect(BtnPrec, &QPushButton::clicked, this, [this] { GridReports->selectRow(std::max(0, CurrentRow() - 1)); });
    connect(BtnSucc, &QPushButton::clicked, this, [this] { GridReports->selectRow(std::min(int(m_rows.size()) - 1, CurrentRow() + 1)); });
    connect(BtnUltimo, &QPushButton::clicked, this, [this] { GridReports->selectRow(int(m_rows.size()) - 1); });
    connect(GridReports, &QTableWidget::currentCellChanged, this, [this] { rowChanged(); });
    connect(GridReports, &QTableWidget::cellDoubleClicked, this, [this] { ModificaClick(); });
    connect(GridReports->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { sortBy(c); });
    // textEdited comes from typing and not from setText, so the change to capitals does not call
    // this handler again. setText moves the cursor to the end, hence the saved position; without
    // it, typing in the middle of a code would jump.
    connect(EdtCodice, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = EdtCodice->cursorPosition();
        EdtCodice->setText(t.toUpper());
        EdtCodice->setCursorPosition(pos);
    });
    // In search mode the code field works as a look-up: leaving it or pressing Enter moves the
    // list to the report with exactly that code. In the other modes the text is input and must not
    // move the row.
    connect(EdtCodice, &QLineEdit::editingFinished, this, [this] {
        if (m_mode == Mode::Ricerca && !EdtCodice->text().trimmed().isEmpty() && Locate(EdtCodice->text().trimmed()))
            GridReports->setFocus();
    });
    // Tabs cannot be changed while a report is being changed, nor while the current row is an
    // RPTMODEL. The tab control has already switched when this runs, so it is set back to
    // m_lastTab, with its signals blocked to keep the return from being handled as another change.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == m_lastTab)
            return;
        if (m_mode == Mode::Modifica || (CurrentRow() >= 0 && m_rows[size_t(CurrentRow())].type == QLatin1String("RPTMODEL"))) {
            ShowMsgDlg(Caption, tr("Per tornare alla Gestione reports bisogna prima confermare o annullare le modifiche."),
                IconWarning, BtnOk);
            const QSignalBlocker block(PageControl);
            PageControl->setCurrentIndex(m_lastTab);
            return;
        }
        m_lastTab = tab;
        // Entering the layout tab always parses the report afresh, so edits abandoned earlier
        // cannot show up again.
        if (tab == 1)
            parseCurrent();
        updateControls();
    });
    for (QTableWidget* g : { GridGruppi, GridDettagli, GridDisponibili }) {
        connect(g, &QTableWidget::itemChanged, this, [this, g](QTableWidgetItem* it) {
            // drawGrid raises this signal for the cells it fills. Without the flag, readGrids
            // would run on a half-filled grid and overwrite m_layout with empty texts.
            if (m_drawing)
                return;
            // Refuses a total on the first detail row. The cell is set back under m_drawing so
            // that the correction does not enter this handler again, and readGrids below then
            // stores the corrected value.
            if (g == GridDettagli && it->row() == 0 && it->column() == ColOpzione
                && it->text() == YesText()) {
                ShowMsgDlg(Caption, tr("Il primo dettaglio non può essere totalizzabile."), IconError, BtnOk);
                m_drawing = true;
                it->setText(tr("No"));
                m_drawing = false;
            }
            readGrids();
        });
        connect(g, &QTableWidget::cellDoubleClicked, this, [this] {
            if (m_mode == Mode::Ricerca)
                ModificaClick();
        });
        connect(g, &QTableWidget::currentCellChanged, this, [this] { updateControls(); });
    }
    connect(BtnAddGruppo, &QPushButton::clicked, this, [this] { AggiungiGruppo(); });
    connect(BtnAddDettaglio, &QPushButton::clicked, this, [this] { AggiungiDettaglio(); });
    connect(BtnDelGruppo, &QPushButton::clicked, this, [this] { EliminaGruppo(); });
    connect(BtnDelDettaglio, &QPushButton::clicked, this, [this] { EliminaDettaglio(); });
    connect(BtnUpGruppo, &QPushButton::clicked, this, [this] { SpostaGruppo(-1); });
    connect(BtnDownGruppo, &QPushButton::clicked, this, [this] { SpostaGruppo(1); });
    connect(BtnUpDettaglio, &QPushButton::clicked, this, [this] { SpostaDettaglio(-1); });
    connect(BtnDownDettaglio, &QPushButton::clicked, this, [this] { SpostaDettaglio(1); });

    if (!loadRows()) {
        ShowMsgDlg(Caption, tr("CFQuery"), IconError, BtnOk);
        // The dialog is not running yet inside its constructor, so a direct reject would have no
        // effect on the later exec. Queued, it is handled by the event loop of exec and closes the
        // window at once.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
    StatusBar->Panel(1)->setText(table::UserPanelText(catalogue::CatalogueUserName()));
    setMode(Mode::Ricerca);
}

// The order of the selected columns must match the members of Row, which are filled by position.
// When the query fails, m_rows and the grid keep their old content.
bool TFormDefRep::loadRows()
{
    QSqlQuery q(catalogue::CatalogueDatabase());
    if (!q.exec(QStringLiteral("SELECT CODQUERY, DESQUERY, NOTSQL, CODTPQUERY, DESREPORTFILENAME, COLLMENU FROM CFQUERY "
                               "ORDER BY DESREPORTFILENAME, DESQUERY")))
        return false;
    m_rows.clear();
    while (q.next())
        m_rows.push_back({ q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
            q.value(4).toString(), q.value(5).toString() });
    fillGrid();
    return true;
}

// Keeps the rule that grid row r shows m_rows[r], on which CurrentRow and its callers rely.
// Signals are blocked during the refill and rowChanged is called once at the end. The cursor lands
// on the first row; callers that want another one use Locate afterwards.
void TFormDefRep::fillGrid()
{
    const QSignalBlocker block(GridReports);
    GridReports->setRowCount(int(m_rows.size()));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const Row& row = m_rows[size_t(r)];
        GridReports->setItem(r, 0, new QTableWidgetItem(row.code));
        GridReports->setItem(r, 1, new QTableWidgetItem(row.description));
        GridReports->setItem(r, 2, new QTableWidgetItem(row.type));
    }
    if (!m_rows.empty())
        GridReports->setCurrentCell(0, 0);
    rowChanged();
}

void TFormDefRep::sortBy(int column)
{
    const QString code = CurrentRow() >= 0 ? m_rows[size_t(CurrentRow())].code : QString();
    // The vector is sorted rather than the table, so that both stay parallel. Being stable, the
    // sort can be combined: by description first and then by type leaves the descriptions in order
    // within each type.
    std::stable_sort(m_rows.begin(), m_rows.end(), [column](const Row& a, const Row& b) {
        const QString& x = column == 0 ? a.code : column == 1 ? a.description : a.type;
        const QString& y = column == 0 ? b.code : column == 1 ? b.description : b.type;
        return x < y;
    });
    fillGrid();
    // fillGrid has put the cursor on the first row, so the report that was current before the sort
    // is looked up again by its code.
    Locate(code);
}

// Gives -1 when there is no current cell or its row lies beyond m_rows, so a result of 0 or more
// is a valid index.
int TFormDefRep::CurrentRow() const
{
    const int r = GridReports->currentRow();
    return r >= 0 && r < int(m_rows.size()) ? r : -1;
}

void TFormDefRep::rowChanged()
{
    const int r = CurrentRow();
    // The fields and m_collMenu follow the cursor in search mode alone. In the other modes they
    // hold what the user has entered, and a refresh of the list must not overwrite it.
    if (m_mode == Mode::Ricerca) {
        EdtCodice->setText(r >= 0 ? m_rows[size_t(r)].code : QString());
        EdtDescrizione->setText(r >= 0 ? m_rows[size_t(r)].description : QString());
        m_collMenu = r >= 0 ? m_rows[size_t(r)].collMenu : QString();
    }
    updateControls();
}

// The comparison is exact, including upper and lower case. On a hit the cell change leads to
// rowChanged, which fills the fields; on a miss the cursor stays where it was.
bool TFormDefRep::Locate(const QString& code)
{
    for (int r = 0; r < int(m_rows.size()); ++r)
        if (m_rows[size_t(r)].code == code) {
            GridReports->setCurrentCell(r, 0);
            return true;
        }
    return false;
}

QString TFormDefRep::ModeText() const
{
    switch (m_mode) {
    case Mode::Inserimento:
        return QStringLiteral("INSERIMENTO");
    case Mode::Modifica:
        return QStringLiteral("MODIFICA");
    default:
        return QStringLiteral("RICERCA");
    }
}

bool TFormDefRep::protectedRow(int row) const
{
    // No current row counts as protected, so callers can pass CurrentRow() as it is and get
    // editing switched off for an empty list.
    if (row < 0)
        return true;
    const Row& r = m_rows[size_t(row)];
    return r.type == QLatin1String("RPTMODEL") || catalogue::IsReservedCode(r.code);
}

bool TFormDefRep::onLayoutTab() const
{
    return PageControl->currentIndex() == 1;
}

// The mode is stored before updateControls runs, because that method reads it to decide what to
// enable.
void TFormDefRep::setMode(Mode m)
{
    m_mode = m;
    StatusBar->Panel(2)->setText(ModeText());
    updateControls();
}

// Must be called after every change of mode, tab, current row or layout, since the states are
// worked out here and not kept up to date elsewhere. The button states are set before the loop
// that copies them to the menu actions.
void TFormDefRep::updateControls()
{
    const bool search = m_mode == Mode::Ricerca;
    const int r = CurrentRow();
    const bool rows = !m_rows.empty();
    const bool layout = onLayoutTab();
    BtnDuplica->setEnabled(search && !layout);
    BtnModifica->setEnabled(search && rows && !protectedRow(r));
    BtnCancella->setEnabled(m_mode == Mode::Modifica && !layout);
    BtnConferma->setEnabled(!search);
    BtnAbbandona->setEnabled(!search);
    for (const auto& [action, button] : { std::pair { MnuDuplica, BtnDuplica }, std::pair { MnuModifica, BtnModifica },
             std::pair { MnuCancella, BtnCancella }, std::pair { MnuConferma, BtnConferma }, std::pair { MnuAbbandona, BtnAbbandona } })
        action->setEnabled(button->isEnabled());
    BtnVisibilita->setEnabled(!search && !layout);
    BtnStampa->setEnabled(search && !layout);
    EdtCodice->setEnabled(m_mode != Mode::Modifica && !layout);
    EdtDescrizione->setEnabled(!search && !layout);
    GridReports->setEnabled(search && rows);
    const bool nav = search && rows && !layout;
    BtnPrimo->setEnabled(nav && r > 0);
    BtnPrec->setEnabled(nav && r > 0);
    BtnSucc->setEnabled(nav && r < int(m_rows.size()) - 1);
    BtnUltimo->setEnabled(nav && r < int(m_rows.size()) - 1);
    // The second condition keeps the tab visible while it is shown: in change mode search is
    // false, and hiding the open page would throw the user back to the list.
    PageControl->setTabVisible(1, (search && rows && !protectedRow(r)) || layout);

    const bool edit = layout && m_mode == Mode::Modifica;
    const auto trig = edit ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                           : QAbstractItemView::NoEditTriggers;
    for (QTableWidget* g : { GridGruppi, GridDettagli, GridDisponibili })
        g->setEditTriggers(trig);
    // Each layout grid has a blank row after its elements, so the row is checked against the
    // element count. With three groups the grid has rows 0 to 3: row 3 allows nothing, row 2 can
    // be deleted or moved up, and only rows 0 and 1 can move down.
    const int ga = GridDisponibili->currentRow(), gg = GridGruppi->currentRow(), gd = GridDettagli->currentRow();
    BtnAddGruppo->setEnabled(edit && ga >= 0 && ga < int(m_layout.available.size()));
    BtnAddDettaglio->setEnabled(edit && ga >= 0 && ga < int(m_layout.available.size()));
    BtnDelGruppo->setEnabled(edit && gg >= 0 && gg < int(m_layout.groups.size()));
    BtnDelDettaglio->setEnabled(edit && gd >= 0 && gd < int(m_layout.details.size()));
    BtnUpGruppo->setEnabled(edit && gg >= 1 && gg < int(m_layout.groups.size()));
    BtnDownGruppo->setEnabled(edit && gg >= 0 && gg < int(m_layout.groups.size()) - 1);
    BtnUpDettaglio->setEnabled(edit && gd >= 1 && gd < int(m_layout.details.size()));
    BtnDownDettaglio->setEnabled(edit && gd >= 0 && gd < int(m_layout.details.size()) - 1);
    if (layout && r >= 0)
        StatusBar->Panel(1)->setText(m_rows[size_t(r)].description);
    else
        StatusBar->Panel(1)->setText(table::UserPanelText(catalogue::CatalogueUserName()));
}

void TFormDefRep::DuplicaClick()
{
    if (m_mode != Mode::Ricerca || onLayoutTab())
        return;
    // The report to copy is the one under the cursor at this moment. The code is empty when the
    // list has no current row, as happens after the last report was deleted.
    m_source = CurrentRow() >= 0 ? m_rows[size_t(CurrentRow())].code : QString();
    setMode(Mode::Inserimento);
    EdtCodice->clear();
    EdtDescrizione->clear();
    EdtCodice->setFocus();
}

void TFormDefRep::ModificaClick()
{
    const int r = CurrentRow();
    if (m_mode != Mode::Ricerca || r < 0 || protectedRow(r))
        return;
    // The code is remembered because ConfermaClick uses it both as the old key for the update and
    // to find the stored text in m_rows.
    m_oldCode = m_rows[size_t(r)].code;
    EdtCodice->setText(m_rows[size_t(r)].code);
    EdtDescrizione->setText(m_rows[size_t(r)].description);
    m_collMenu = m_rows[size_t(r)].collMenu;
    // The mode comes before the focus: the description field is disabled in search mode and could
    // not take it.
    setMode(Mode::Modifica);
    EdtDescrizione->setFocus();
}

// Sends one report to the update function, whose arguments go by position: code, old code and
// description, then the 16 slices, the menu links and the session, 21 in all. A text longer than
// 3968 characters is refused before anything is sent. False leaves it to the caller to keep mode
// and input.
bool TFormDefRep::sendUpd(const QString& code, const QString& old, const QString& des, const QString& text)
{
    const std::optional<QStringList> slices = catalogue::SliceDefinition(text);
    if (!slices) {
        // cutting it would store a definition that no longer parses or runs
        ShowMsgDlg(Caption,
            tr("La definizione del report è lunga %1 caratteri: ne possono essere salvati al massimo %2. "
                           "Ridurre le colonne o le condizioni del report.")
                .arg(text.size())
                .arg(catalogue::MaxDefinitionLength),
            IconError, BtnOk);
        return false;
    }
    QStringList args { code, old, des };
    args << *slices;
    // The links are sent with every update, a layout save included, so m_collMenu must belong to
    // the report being saved. ModificaClick sets it from the row.
    args << m_collMenu << GetSessionCode();
    return CallStoredFunction(catalogue::CatalogueStoredProc(), QStringLiteral("PkStampePers"), QStringLiteral("fnCFQueryUpd"), args);
}

// On the layout tab this saves the layout and nothing else. On the list tab the code and
// description are checked first, and a failed check or call returns with the mode and the input
// unchanged, so the user can correct and confirm again.
void TFormDefRep::ConfermaClick()
{
    if (m_mode == Mode::Ricerca)
        return;
    if (onLayoutTab()) {
        if (confermaLayout())
            setMode(Mode::Ricerca);
        return;
    }
    const QString code = EdtCodice->text().trimmed().toUpper();
    if (code.isEmpty()) {
        ShowMsgDlg(Caption, tr("dato mancante Codice"), IconError, BtnOk);
        return;
    }
    static const QRegularExpression valid(QStringLiteral("^[A-Z0-9_]{1,10}$"));
    // The pattern applies where the code can be typed, which is during insertion: "VEN_01" passes,
    // "VEN-01" does not. In change mode the field is disabled, and an existing code outside the
    // pattern must not block a new description.
    if (EdtCodice->isEnabled() && !valid.match(code).hasMatch()) {
        ShowMsgDlg(Caption, tr("dato non valido Codice"), IconError, BtnOk);
        return;
    }
    if (m_mode == Mode::Inserimento && catalogue::IsReservedCode(code)) {
        // a copy under a reserved code could never be changed again
        ShowMsgDlg(Caption, tr("dato non valido Codice"), IconError, BtnOk);
        return;
    }
    const QString des = EdtDescrizione->text().trimmed();
    if (des.isEmpty()) {
        ShowMsgDlg(Caption, tr("dato mancante Descrizione"), IconError, BtnOk);
        return;
    }
    bool ok = false;
    if (m_mode == Mode::Inserimento) {
        // The copy is made in the database from the source code, so no definition text is sent.
        // The order is source, new code, description, session.
        QStringList args { m_source, code, des, GetSessionCode() };
        ok = CallStoredFunction(catalogue::CatalogueStoredProc(), QStringLiteral("PkStampePers"), QStringLiteral("fnCFQueryDupl"), args);
    } else {
        // The update writes the definition together with the description, so the stored text is
        // fetched from m_rows and sent again; an empty text here would replace the definition.
        QString text;
        for (const Row& r : m_rows)
            if (r.code == m_oldCode)
                text = r.notSql.trimmed();
        ok = sendUpd(code, m_oldCode, des, text);
    }
    if (!ok) {
        EdtCodice->setFocus();
        return;
    }
    // The return to search mode has to come before the reload, because rowChanged refills the
    // fields in that mode alone. Locate then moves from the first row to the saved report.
    setMode(Mode::Ricerca);
    loadRows();
    if (!Locate(code))
        ShowMsgDlg(Caption, tr("CFQuery"), IconError, BtnOk);
    GridReports->setFocus();
}

// Deletion is reached from change mode only, so a report must be opened for change first. A
// refusal of the question or a failed call leaves that mode in place.
void TFormDefRep::CancellaClick()
{
    const int r = CurrentRow();
    if (m_mode != Mode::Modifica || r < 0)
        return;
    if (m_rows[size_t(r)].type == QLatin1String("RPTMODEL")) {
        ShowMsgDlg(Caption, tr("I report con Tipo: RPTMODEL possono essere solo duplicati."), IconWarning, BtnOk);
        setMode(Mode::Ricerca);
        return;
    }
    if (ShowMsgDlg(Caption, tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    QStringList args { m_rows[size_t(r)].code, GetSessionCode() };
    if (!CallStoredFunction(catalogue::CatalogueStoredProc(), QStringLiteral("PkStampePers"), QStringLiteral("fnCFQueryDel"), args))
        return;
    // Worked out before loadRows replaces m_rows. The neighbour is kept as a code and not as an
    // index, since positions shift after the reload: deleting row 3 goes to the report of row 2,
    // deleting row 0 to that of row 1.
    const bool only = m_rows.size() == 1;
    // from the top row the cursor goes down, from any other row up
    const QString next = r == 0 ? (m_rows.size() > 1 ? m_rows[1].code : QString()) : m_rows[size_t(r - 1)].code;
    setMode(Mode::Ricerca);
    loadRows();
    // With the last report gone the form goes straight to insertion. DuplicaClick accepts search
    // mode only, which is why the mode was set back above.
    if (only) {
        DuplicaClick();
        return;
    }
    Locate(next);
}

void TFormDefRep::AbbandonaClick()
{
    if (m_mode == Mode::Ricerca)
        return;
    // In search mode again, rowChanged takes the code, description and menu links from the stored
    // row, which discards the user's input. On the layout tab the stored text is parsed again to
    // drop the moved and edited elements.
    setMode(Mode::Ricerca);
    rowChanged();
    if (onLayoutTab())
        parseCurrent();
}

void TFormDefRep::VisibilitaClick()
{
    if (m_mode == Mode::Ricerca)
        return;
    QString list = m_mode == Mode::Modifica ? m_collMenu : QString();
    // The dialog empties the list on a cancel, so it works on a copy and m_collMenu is replaced on
    // result 1 alone. The choice is not saved here.
    if (CollMenuDialog()(list) == 1)
        m_collMenu = list;
}

void TFormDefRep::AggiornaClick()
{
    // The code field serves as a bookmark, because loadRows moves the cursor to the first row. If
    // the report no longer exists after the reload, the cursor stays there.
    const QString code = EdtCodice->text().trimmed();
    loadRows();
    Locate(code);
}

void TFormDefRep::StampaClick()
{
    std::vector<report::MemoryPipeline::Field> fields { { QStringLiteral("CODQUERY"), report::ValueType::Text },
        { QStringLiteral("DESQUERY"), report::ValueType::Text } };
    report::MemoryPipeline pipe(QStringLiteral("main"), fields);
    // The two values of a row must follow the order of the fields declared above. The rows come
    // from m_rows, so the printout has the reports as last loaded.
    for (const Row& r : m_rows)
        pipe.addRow({ report::Value(r.code), report::Value(r.description) });
    // Checked before the grid is hidden, since this early return would otherwise leave it
    // invisible. After the hide, the three outcomes of error, empty report and print all run on to
    // the show at the end.
    const print::OptionSource* o = catalogue::CatalogueOptions();
    if (!o)
        return;
    GridReports->hide();
    const auto res = print::PreparaStampaTabBase(*o, tr("Stampa Elenco Reports"),
        { QStringLiteral("T§CODQUERY§Codice§"), QStringLiteral("T§DESQUERY§Descrizione§") }, pipe, print::OrdineTabBase::Codice);
    if (!res.error.isEmpty())
        ShowMsgDlg(Caption, res.error, IconError, BtnOk);
    else if (res.empty)
        ShowMsgDlg(Caption, tr("Report Vuoto"), IconWarning, BtnOk);
    else
        print::StampaTabBase(res, this, true);
    GridReports->show();
}

// --- second tab ---------------------------------------------------------------------------------------

bool TFormDefRep::ShowLayoutTab()
{
    PageControl->setCurrentIndex(1);
    return onLayoutTab();
}

// Reads the list again first, so the layout starts from the text now in the database. The row is
// asked for a second time because the reload may have moved or emptied the list; without a row an
// empty text is parsed.
void TFormDefRep::parseCurrent()
{
    const int r = CurrentRow();
    AggiornaClick();
    m_layout = catalogue::ParseDefinizione(r >= 0 && CurrentRow() >= 0 ? m_rows[size_t(CurrentRow())].notSql : QString());
    drawLayout();
}

// Draws one row more than there are elements: three elements give four rows, the last blank and
// not editable. The id column is just the position counted from 0. A group always shows yes under
// the order column, whatever its flag says.
void TFormDefRep::drawGrid(QTableWidget* grid, const std::vector<TElementi>& elements, RuoloElemento role)
{
    const int current = grid->currentRow();
    grid->setRowCount(int(elements.size()) + 1);
    int id = 0;
    for (int r = 0; r <= int(elements.size()); ++r) {
        const bool has = r < int(elements.size());
        const TElementi e = has ? elements[size_t(r)] : TElementi();
        const QStringList cells = has ? QStringList { e.caption, QString::number(e.width), SiNo(e.option), catalogue::TestoFormato(e.format),
                                                      SiNo(role == RuoloElemento::Gruppo || e.order), e.expression, QString::number(id++) }
                                      : QStringList { QString(), QString(), QString(), QString(), QString(), QString(), QString() };
        for (int c = 0; c < cells.size(); ++c) {
            auto* it = new QTableWidgetItem(cells[c]);
            Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // rows without an expression, the code, the id and a group's order are not edited
            if (has && c <= ColOrdina && !(role == RuoloElemento::Gruppo && c == ColOrdina))
                f |= Qt::ItemIsEditable;
            it->setFlags(f);
            grid->setItem(r, c, it);
        }
    }
    // Keeps the cursor on the same row number, not on the same element: after a removal it stands
    // on the element that moved up, or on the blank row if the last one was removed.
    if (current >= 0 && current < grid->rowCount())
        grid->setCurrentCell(current, 0);
}

void TFormDefRep::drawLayout()
{
    m_drawing = true;
    drawGrid(GridGruppi, m_layout.groups, RuoloElemento::Gruppo);
    drawGrid(GridDettagli, m_layout.details, RuoloElemento::Dettaglio);
    drawGrid(GridDisponibili, m_layout.available, RuoloElemento::Disponibile);
    // Cleared before updateControls and only after all three grids are filled, so that later edits
    // by the user are read back again.
    m_drawing = false;
    updateControls();
}

// Copies the editable cells into m_layout, which the moves and the save work from. The expression
// is not read back, as its cell cannot be edited. The bound on the element count leaves out the
// blank last row, and a width that is not a number becomes 0.
void TFormDefRep::readGrids()
{
    auto read = [](QTableWidget* g, std::vector<TElementi>& elements, RuoloElemento role) {
        for (int r = 0; r < int(elements.size()) && r < g->rowCount(); ++r) {
            TElementi& e = elements[size_t(r)];
            auto text = [&](int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); };
            e.caption = text(ColEtichetta);
            e.width = text(ColDimensione).toInt();
            e.option = text(ColOpzione) == YesText();
            e.format = catalogue::CodiceFormato(text(ColFormato));
            // Groups are always ordered, so their cell is not consulted; for the other two grids
            // the flag comes from the text.
            e.order = role == RuoloElemento::Gruppo || text(ColOrdina) == YesText();
            e.row = r;
        }
    };
    read(GridGruppi, m_layout.groups, RuoloElemento::Gruppo);
    read(GridDettagli, m_layout.details, RuoloElemento::Dettaglio);
    read(GridDisponibili, m_layout.available, RuoloElemento::Disponibile);
}

// Sets a cell from code under the same limits as a user's edit: 0 is the groups, 1 the details,
// any other number the available columns. setText raises itemChanged, so the rule for the first
// detail and the copy into m_layout apply here too.
void TFormDefRep::SetLayoutCell(int grid, int row, int column, const QString& text)
{
    QTableWidget* g = grid == 0 ? GridGruppi : grid == 1 ? GridDettagli : GridDisponibili;
    QTableWidgetItem* it = g->item(row, column);
    if (!it || !(it->flags() & Qt::ItemIsEditable) || m_mode != Mode::Modifica || !onLayoutTab())
        return;
    it->setText(text);
}

// Moves the selected available column to the end of the groups. The limit is tested before
// anything is changed, so a refusal leaves both lists as they were.
void TFormDefRep::AggiungiGruppo()
{
    const int a = GridDisponibili->currentRow();
    if (m_mode != Mode::Modifica || a < 0 || a >= int(m_layout.available.size()))
        return;
    if (int(m_layout.groups.size()) >= catalogue::MaxGruppi) {
        ShowMsgDlg(Caption, tr("Possono essere definiti un massimo di cinque raggruppamenti."), IconWarning, BtnOk);
        return;
    }
    readGrids();
    // Copied before the erase, which destroys the element in the vector. The role and flags must
    // change with the move because they travel with the element.
    TElementi e = m_layout.available[size_t(a)];
    m_layout.available.erase(m_layout.available.begin() + a);
    e.role = RuoloElemento::Gruppo;
    e.available = false;
    e.order = true;
    m_layout.groups.push_back(e);
    drawLayout();
}

// Works like AggiungiGruppo but without a limit on the count, and the element keeps the order flag
// it had among the available columns.
void TFormDefRep::AggiungiDettaglio()
{
    const int a = GridDisponibili->currentRow();
    if (m_mode != Mode::Modifica || a < 0 || a >= int(m_layout.available.size()))
        return;
    readGrids();
    TElementi e = m_layout.available[size_t(a)];
    m_layout.available.erase(m_layout.available.begin() + a);
    e.role = RuoloElemento::Dettaglio;
    e.available = false;
    m_layout.details.push_back(e);
    drawLayout();
}

// The removed group goes to the end of the available columns and loses its order flag, so if it is
// added next as a detail it starts unordered.
void TFormDefRep::EliminaGruppo()
{
    const int g = GridGruppi->currentRow();
    if (m_mode != Mode::Modifica || g < 0 || g >= int(m_layout.groups.size()))
        return;
    readGrids();
    TElementi e = m_layout.groups[size_t(g)];
    m_layout.groups.erase(m_layout.groups.begin() + g);
    e.role = RuoloElemento::Disponibile;
    e.available = true;
    e.order = false;
    m_layout.available.push_back(e);
    drawLayout();
}

void TFormDefRep::EliminaDettaglio()
{
    const int d = GridDettagli->currentRow();
    if (m_mode != Mode::Modifica || d < 0 || d >= int(m_layout.details.size()))
        return;
    readGrids();
    TElementi e = m_layout.details[size_t(d)];
    // Erasing here and appending below keeps the element in exactly one of the three lists, so the
    // definition rebuilt from m_layout does not lose it.
    m_layout.details.erase(m_layout.details.begin() + d);
    e.role = RuoloElemento::Disponibile;
    e.available = true;
    e.order = false;
    m_layout.available.push_back(e);
    drawLayout();
}

// Swaps the current group with its neighbour, above for -1 and below for 1. With A, B, C and the
// cursor on C, -1 gives A, C, B.
void TFormDefRep::SpostaGruppo(int delta)
{
    const int g = GridGruppi->currentRow();
    const int to = g + delta;
    if (m_mode != Mode::Modifica || g < 0 || to < 0 || g >= int(m_layout.groups.size()) || to >= int(m_layout.groups.size()))
        return;
    readGrids();
    std::swap(m_layout.groups[size_t(g)], m_layout.groups[size_t(to)]);
    // The cursor moves before the redraw, which keeps the row number, so repeated clicks carry the
    // same group further.
    GridGruppi->setCurrentCell(to, 0);
    drawLayout();
}

void TFormDefRep::SpostaDettaglio(int delta)
{
    const int d = GridDettagli->currentRow();
    const int to = d + delta;
    // The target is checked against the element count and not the grid's rows: with four details,
    // moving row 3 down would aim at the blank row 4 and is refused.
    if (m_mode != Mode::Modifica || d < 0 || to < 0 || d >= int(m_layout.details.size()) || to >= int(m_layout.details.size()))
        return;
    readGrids();
    std::swap(m_layout.details[size_t(d)], m_layout.details[size_t(to)]);
    GridDettagli->setCurrentCell(to, 0);
    drawLayout();
}

bool TFormDefRep::confermaLayout()
{
    const int r = CurrentRow();
    if (r < 0)
        return false;
    readGrids();
    // A copy, not a reference: AggiornaClick refills m_rows, and the code is still needed after
    // that. The same code is sent as old and new, so the layout save changes neither code nor
    // description.
    const Row row = m_rows[size_t(r)];
    // a refused save keeps the layout and the mode, so nothing the user arranged is lost
    if (!sendUpd(row.code, row.code, row.description, catalogue::RicostruisciDefinizione(m_layout)))
        return false;
    AggiornaClick();
    Locate(row.code);
    return true;
}

// QDialog would close on Escape. Here the key abandons a running change or insertion and is then
// consumed in all modes, so it never closes the window and cannot throw away edits along with it.
void TFormDefRep::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (BtnAbbandona->isEnabled())
            AbbandonaClick();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}


void TFormDefRep::retranslateUi() { RetranslateCaptions(this); }

void TFormDefRep::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan
