/*
 * Reads the operations log for a period, narrows it by typed texts and shows it in a grid that can
 * be sorted, walked and exported. ApplicaRicerca checks the two dates and hands them to load,
 * which builds the query, copies the result into TLogModel and sorts it again if the header asks
 * for another order. The constructor runs a first search as its last step, since that needs the
 * fields, the model and the grid in place. The text filters depend on shared positions: box i in
 * m_texts belongs to entry i of TextFilters.
 */
#include "core/admin/FrmLOG.h"
#include "core/controls/Captions.h"
#include "core/data/CallFeedback.h"

#include "core/admin/AdminSupport.h"
#include "base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"

#include <QEvent>
#include <QAction>
#include <QColor>
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace corvan {

namespace {
// Both writes the starting dates and parses the typed ones, so the two stay in agreement.
const QString DateFmt = QStringLiteral("dd/MM/yyyy");

// One search box: its object name, its label, the CFLOG column it searches and whether typing is
// turned to capitals.
struct TextFilter {
    const char* object;
    const char* label;
    const char* column;
    bool upper;
};
// The column names are pasted into the SQL text, so they must remain constants. A new entry gets
// its box and its condition from the loops in the constructor and in load.
const TextFilter TextFilters[] = {
    { "EdtUtente", QT_TRANSLATE_NOOP("corvan::TFormLOG", "Utente"), "DESUTENTE", true },
    { "EdtTipo", QT_TRANSLATE_NOOP("corvan::TFormLOG", "Tipo operaz."), "TIPOPERAZIONE", true },
    { "EdtTabella", QT_TRANSLATE_NOOP("corvan::TFormLOG", "Tabella"), "DESTABELLA", true },
    { "EdtOperazione", QT_TRANSLATE_NOOP("corvan::TFormLOG", "Operazione"), "DESOPERAZIONE", true },
    { "EdtRicerca1", QT_TRANSLATE_NOOP("corvan::TFormLOG", "Ricerca 1"), "DESRICERCA1", false },
    { "EdtRicerca2", QT_TRANSLATE_NOOP("corvan::TFormLOG", "Ricerca 2"), "DESRICERCA2", false },
    { "EdtRicerca3", QT_TRANSLATE_NOOP("corvan::TFormLOG", "Ricerca 3"), "DESRICERCA3", false },
};

// "dd/mm/yyyy hh.mm.ss" as "yyyymmdd hh.mm.ss", which sorts as time goes.
QString dateKey(const QString& d) { return d.mid(6, 4) + d.mid(3, 2) + d.left(2) + d.mid(10); }
} // namespace

// ------------------------------------------------------------------------------ model

TLogModel::TLogModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_titles { tr("IDLog"), tr("IDUtente"), tr("Utente"), tr("Data"), tr("Tabella"), tr("Tipo operazione"), tr("Operazione"),
        tr("Ricerca 1"), tr("Ricerca 2"), tr("Ricerca 3") }
{
}

// The reset makes attached views drop their current cell and selection, so navigation starts again
// from row 0.
void TLogModel::setRows(std::vector<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// A valid parent is a cell, and cells of a table have no children, hence 0.
int TLogModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int TLogModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Columns; }

QVariant TLogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    if (role == Qt::DisplayRole)
        return m_rows[size_t(index.row())][size_t(index.column())];
    // Odd row numbers on their colour, even ones on white.
    if (role == Qt::BackgroundRole)
        return index.row() % 2 == 0 ? QColor(0xC6, 0xDB, 0xE7) : QColor(Qt::white);
    return {};
}

QVariant TLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < Columns)
        return m_titles.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Reorders m_rows itself, so a row number means a different record afterwards.
void TLogModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= Columns)
        return;
    emit layoutAboutToBeChanged();
    const size_t c = size_t(column);
    auto less = [c](const Row& a, const Row& b) {
        // IDLog and IDUtente compare as numbers, so 9 comes before 10. A null id converts to 0 and
        // sorts with the zeros.
        if (c <= 1)
            return a[c].toLongLong() < b[c].toLongLong();
        // "05/03/2024 10.20.30" becomes "20240305 10.20.30", so it follows "28/02/2024 ..."
        // although its day is smaller.
        if (c == 3)
            return dateKey(a[c].toString()) < dateKey(b[c].toString());
        return a[c].toString() < b[c].toString();
    };
    // Descending swaps the arguments rather than negating less: equal rows keep their earlier
    // order, and the comparison stays the strict one that stable_sort requires.
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_rows.begin(), m_rows.end(), less);
    else
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row& a, const Row& b) { return less(b, a); });
    emit layoutChanged();
}

// ------------------------------------------------------------------------------ form

TFormLOG::TFormLOG(const QString& user, const QString& rights, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormLOG"));
    TrCaption(this, QT_TR_NOOP("Consultazione LOG"), tr, CaptionRole::WindowTitle);
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    const struct {
        const char* name;
        const char* caption;
        int row; // -1 first, -2 prior, -3 next, -4 last
    } nav[] = { { "BtnPrimo", QT_TR_NOOP("Primo"), -1 }, { "BtnPrecedente", QT_TR_NOOP("Precedente"), -2 },
        { "BtnSuccessivo", QT_TR_NOOP("Successivo"), -3 }, { "BtnUltimo", QT_TR_NOOP("Ultimo"), -4 } };
    for (const auto& n : nav) {
        // Copied for the lambda, which runs long after the loop variable is gone.
        const int which = n.row;
        QAction* a = bar->addAction(tr(n.caption), this, [this, which] {
            // Without a current cell the start is row 0, so Successivo goes to row 1. Precedente
            // on row 0 asks for -1, which moveTo brings back to 0.
            const int cur = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
            moveTo(which == -1 ? 0 : which == -2 ? cur - 1 : which == -3 ? cur + 1 : m_model->rowCount() - 1);
        });
        a->setObjectName(QLatin1String(n.name));
    }
    bar->addSeparator();
    TrCaption(bar->addAction(QString(), this, &QDialog::reject), QT_TR_NOOP("Abbandona"), tr)->setObjectName(QStringLiteral("ActAbbandona"));
    TrCaption(bar->addAction(QString(), this, &QDialog::reject), QT_TR_NOOP("Esci"), tr)->setObjectName(QStringLiteral("ActEsci"));
    lay->addWidget(bar);

    auto* f = new QFormLayout;
    const QDate work = AdminWorkDate();
    // The period starts on 1 January of the work date's year and ends on the computer's current
    // day.
    m_dal = new QLineEdit(QDate(work.year(), 1, 1).toString(DateFmt), this);
    m_dal->setObjectName(QStringLiteral("EdtDal"));
    m_al = new QLineEdit(QDate::currentDate().toString(DateFmt), this);
    m_al->setObjectName(QStringLiteral("EdtAl"));
    f->addRow(tr("Dal"), m_dal);
    f->addRow(tr("Al"), m_al);
    for (const TextFilter& t : TextFilters) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(t.object));
        if (t.upper)
            connect(e, &QLineEdit::textEdited, e, [e](const QString& s) {
                // setText moves the cursor to the end, so its place is saved and put back;
                // otherwise typing in the middle of a word would jump. setText does not emit
                // textEdited, so the handler does not call itself.
                const int pos = e->cursorPosition();
                e->setText(s.toUpper());
                e->setCursorPosition(pos);
            });
        f->addRow(tr(t.label), e);
        m_texts << e;
    }
    auto* apply = TrCaption(new QPushButton(this), QT_TR_NOOP("Applica Ricerca"), tr);
    apply->setObjectName(QStringLiteral("BtnApplica"));
    connect(apply, &QPushButton::clicked, this, &TFormLOG::ApplicaRicerca);
    f->addRow(apply);
    lay->addLayout(f);

    m_model = new TLogModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("GridLog"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setStyleSheet(QStringLiteral("QTableView { selection-background-color: #FFFFCE; selection-color: blue; }"));
    // Set before sorting is enabled, because enabling sorts at once by the indicator. Ascending on
    // column 0 is also the order the query delivers, which lets load skip its own sort.
    m_grid->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    m_grid->setSortingEnabled(true);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    // The actions added to the grid below become its right-click menu.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    struct Exp {
        const char* name;
        const char* caption;
        table::GridExportKind kind;
    };
    for (const Exp e : { Exp { "ActHtml", QT_TR_NOOP("Html"), table::GridExportKind::Html }, Exp { "ActExcel", QT_TR_NOOP("Excel"), table::GridExportKind::Slk },
             Exp { "ActTesto", QT_TR_NOOP("Testo"), table::GridExportKind::Text } }) {
        auto* a = new QAction(tr(e.caption), m_grid);
        a->setObjectName(QLatin1String(e.name));
        const auto kind = e.kind;
        connect(a, &QAction::triggered, this, [this, kind] { Esporta(kind); });
        m_grid->addAction(a);
    }
    lay->addWidget(m_grid, 1);
    lay->addWidget(MakeAdminStatusBar(this, user, rights));
    // Fills the grid before the dialog is first shown.
    ApplicaRicerca();
}

void TFormLOG::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormLOG form(user, rights);
    if (!caption.isEmpty())
        form.setWindowTitle(caption);
    form.exec();
}

// Accepts rows outside the grid and stops at the nearest end, keeping the current column.
void TFormLOG::moveTo(int row)
{
    // Must come before the clamp, whose upper bound would be -1 with no rows.
    if (m_model->rowCount() == 0)
        return;
    row = std::clamp(row, 0, m_model->rowCount() - 1);
    const int col = m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : 0;
    m_grid->setCurrentIndex(m_model->index(row, col));
}

// True means that the period was valid and load was called; load reports a failed query itself.
// Dal and Al may be the same day.
bool TFormLOG::ApplicaRicerca()
{
    const QDate from = QDate::fromString(m_dal->text().trimmed(), DateFmt);
    const QDate to = QDate::fromString(m_al->text().trimmed(), DateFmt);
    if (!from.isValid() || !to.isValid() || to < from) {
        ShowMsgDlg(tr("Consultazione LOG"), tr("Periodo di ricerca non valido!. "), IconWarning, BtnOk);
        return false;
    }
    load(from, to);
    return true;
}

void TFormLOG::load(const QDate& from, const QDate& to)
{
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc)
        return;
    // The typed texts are bound values, never part of the SQL text.
    QString sql = QStringLiteral("SELECT IDRLOG, IDRUTENTE, DESUTENTE, DTALOG, DESTABELLA, TIPOPERAZIONE, DESOPERAZIONE, DESRICERCA1, "
                                 "DESRICERCA2, DESRICERCA3 FROM CFLOG WHERE SUBSTR(DTALOG, 7, 4) || SUBSTR(DTALOG, 4, 2) || "
                                 "SUBSTR(DTALOG, 1, 2) BETWEEN ? AND ?");
    // The SQL turns the stored "05/03/2024 10.20.30" into "20240305", the same form as these two
    // bounds. The time is cut off, so both end days are included in full.
    QVariantList values { from.toString(QStringLiteral("yyyyMMdd")), to.toString(QStringLiteral("yyyyMMdd")) };
    // Case-sensitive containment, the same on both engines (SQLite's LIKE ignores case).
    QSqlDatabase db = QSqlDatabase::database(proc->connectionName(), false);
    // INSTR and STRPOS take the text and the searched part in the same order, so only the function
    // name differs.
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    for (int i = 0; i < m_texts.size(); ++i) {
        const QString t = m_texts[i]->text().trimmed();
        // An empty box adds no condition; the filled ones are joined with AND.
        if (t.isEmpty())
            continue;
        sql += (sqlite ? QStringLiteral(" AND INSTR(%1, ?) > 0") : QStringLiteral(" AND STRPOS(%1, ?) > 0"))
                   .arg(QLatin1String(TextFilters[i].column));
        // Appended in step with the condition's placeholder, since binding goes by position.
        values << t;
    }
    sql += QStringLiteral(" ORDER BY IDRLOG");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QSqlQuery q(db);
    // Rows are read once from first to last, so the driver need not keep earlier ones. It has to
    // be set before the query runs.
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        // Restored before the message, so that the wait cursor does not stay over it. The grid
        // keeps its previous rows.
        QApplication::restoreOverrideCursor();
        ShowMsgDlg(windowTitle(), FailureReason(q.lastError()), IconError, BtnOk);
        return;
    }
    std::vector<TLogModel::Row> rows;
    while (q.next()) {
        TLogModel::Row r;
        // The two ids are stored as numbers for sort, with a null left as an empty cell instead of
        // 0. The date stays text, as dateKey cuts it by position.
        for (int c = 0; c < TLogModel::Columns; ++c)
            r[size_t(c)] = c <= 1 ? (q.isNull(c) ? QVariant() : QVariant(q.value(c).toLongLong())) : QVariant(q.value(c).toString());
        rows.push_back(std::move(r));
    }
    m_model->setRows(std::move(rows));
    // The order the user chose stays.
    const QHeaderView* h = m_grid->horizontalHeader();
    // Rows arrive by ascending IDRLOG, so only another indicator needs work: with Data descending,
    // this calls sort(3, descending).
    if (h->sortIndicatorSection() != 0 || h->sortIndicatorOrder() != Qt::AscendingOrder)
        m_model->sort(h->sortIndicatorSection(), h->sortIndicatorOrder());
    QApplication::restoreOverrideCursor();
}

int TFormLOG::rowCount() const { return m_model->rowCount(); }

// Exports from the grid rather than from the query, after refusing an empty list with a message.
QString TFormLOG::Esporta(table::GridExportKind kind)
{
    if (m_model->rowCount() == 0) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    return table::ExportGridNamed(m_grid, kind);
}


void TFormLOG::retranslateUi() { RetranslateCaptions(this); }

void TFormLOG::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed, so an open dialog can change
    // language.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan
