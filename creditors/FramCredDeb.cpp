/*
 * Lets the user pick a subject by code or by name, then one of its payment methods. Inizializza
 * must come first: it creates the drop-down and sets the base query for the kind of subject, and
 * without it the searches do nothing. A typed code is looked up directly, while a name opens a
 * list whose hiding counts as the choice unless it was cancelled. Both ways share the drop-down's
 * one query, which each search closes and rewrites. A subject found either way fills the edits and
 * the payment list, and creditorChanged is emitted. The m_suspended flag keeps the frame's own
 * writes from starting another search.
 */
#include "creditors/FramCredDeb.h"
#include "core/controls/Captions.h"

#include "creditors/FrmDMServizi.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/table/FrmLookUp.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace corvan::creditors {

using controls::TCVEdit;

namespace {

// A disabled subject is drawn struck out in every cell of its row.
class DisabledRowDelegate : public QStyledItemDelegate {
public:
    // The dataset is only referenced and has to outlive the delegate.
    DisabledRowDelegate(TDataSet* ds, QObject* parent) : QStyledItemDelegate(parent), m_ds(ds) { }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills the option from the model, font included, so the strike-out has to
        // be added after it.
        QStyledItemDelegate::initStyleOption(option, index);
        TField* f = m_ds->findField(QStringLiteral("INDATTIVO"));
        // The model row is used directly as the dataset row, so the grid must show the records in
        // dataset order, without a sorting layer between them.
        if (f && m_ds->valueAt(index.row(), f->index()).toString() == QLatin1String("N"))
            option->font.setStrikeOut(true);
    }

private:
    TDataSet* m_ds;
};

// The fields a user may show in the drop-down, with their titles.
const std::vector<std::pair<const char*, const char*>>& Choosable()
{
    // The titles are only marked for translation and are stored in the source language.
    // ToggleField relies on this, since it compares labels with these fixed texts. The list also
    // limits which saved columns are accepted back.
    static const std::vector<std::pair<const char*, const char*>> fields = {
        {"IDCREDDEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice")},
        {"DENOMINAZIONE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione")},
        {"INDIRIZZO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Indirizzo")},
        {"RESIDENZA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Residenza")},
        {"CODFISC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice Fiscale")},
        {"PARTIVA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Partita IVA")},
        {"CODCAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.A.P.")},
        {"DTANAS", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Nascita")},
        {"TELEFONO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Telefono")},
    };
    return fields;
}

} // namespace

// The window flags keep the keyboard focus out of the drop-down. It starts without SQL, and the
// frame that owns it supplies the statement and opens the query.
TFormGridCredDeb::TFormGridCredDeb(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("FormGridCredDeb"));
    // the typing goes on in the name edit while the drop-down shows, also when it is clicked
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    CfAnagrCredDeb = new TCVOraQuery(TDMServizi::Session(), QString(), this);
    CfAnagrCredDeb->setObjectName(QStringLiteral("CfAnagrCredDeb"));
    CfAnagrCredDeb->setMultiLanguageFields({QStringLiteral("NOTE")});
    DSAnagrCredDeb = new TDataSource(CfAnagrCredDeb, this);
    DBGrid = new controls::TCVwwDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->SetDataSource(DSAnagrCredDeb);
    // the fields the user chose through "CAMPI" come back with the grid's layout
    for (const QString& field : DBGrid->SavedFields())
        if (!m_shown.contains(field)
            && std::any_of(Choosable().cbegin(), Choosable().cend(),
                [&](const auto& c) { return field == QLatin1String(c.first); }))
            m_shown << field;
    // With no usable saved layout, six of the nine choosable fields are shown.
    if (m_shown.isEmpty())
        m_shown = { QStringLiteral("IDCREDDEB"), QStringLiteral("DENOMINAZIONE"), QStringLiteral("INDIRIZZO"),
            QStringLiteral("RESIDENZA"), QStringLiteral("CODFISC"), QStringLiteral("PARTIVA") };
    applyColumns();
    // the six columns a user reads, with their titles, and the three more the "CAMPI" menu offers; the
    // look-up over the same query shows the six too
    connect(CfAnagrCredDeb, &TDataSet::afterOpen, this, [this] {
        // Everything is hidden first, so a field of the view that is not in the choosable list
        // never appears. This runs again on each opening, so the visibility follows the user's
        // latest choice.
        for (int i = 0; i < CfAnagrCredDeb->fieldCount(); ++i)
            CfAnagrCredDeb->fieldAt(i)->setVisible(false);
        for (const auto& [name, title] : Choosable())
            if (TField* f = CfAnagrCredDeb->findField(QString::fromLatin1(name))) {
                f->setDisplayLabel(QString::fromUtf8(title));
                f->setVisible(m_shown.contains(f->fieldName()));
            }
        fillCampi();
    });
    PopupGrid = new QMenu(this);
    PopupGrid->setObjectName(QStringLiteral("PopupGrid"));
    MenuCampi = PopupGrid->addMenu(QString());
    MenuCampi->setObjectName(QStringLiteral("MenuCampi"));
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { PopupGrid->popup(DBGrid->viewport()->mapToGlobal(at)); });
    retranslateUi();
    DBGrid->setItemDelegate(new DisabledRowDelegate(CfAnagrCredDeb, DBGrid));
    // The arrow keys are handled by the name edit's event filter, which moves the dataset, so the
    // grid itself never needs the focus.
    DBGrid->setFocusPolicy(Qt::NoFocus);
    lay->addWidget(DBGrid);
    // Hiding is the choice: hideEvent emits chosen, and the frame then takes the dataset's current
    // row.
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { hide(); });
}

// The grid goes first, while its query and data source still exist. Qt deletes children in the
// order they were added, which would destroy the query before the grid that reads it.
TFormGridCredDeb::~TFormGridCredDeb() { delete DBGrid; }

void TFormGridCredDeb::applyColumns()
{
    // The width of 10 is only a starting value for each column, and FitColumns then hands out the
    // space left over.
    DBGrid->SetColumns(m_shown, QList<int>(m_shown.size(), 10));
    FitColumns();
}

// Rebuilds the menu from the fields the open query really has. Each action keeps the field name as
// its object name, which ToggleField uses to set the ticks, and passes on the untranslated title,
// so toggling works in any language.
void TFormGridCredDeb::fillCampi()
{
    MenuCampi->clear();
    for (const auto& [name, title] : Choosable()) {
        const QString field = QString::fromLatin1(name);
        if (!CfAnagrCredDeb->findField(field))
            continue;
        QAction* a = MenuCampi->addAction(QCoreApplication::translate("corvan::ColumnTitles", title));
        a->setObjectName(field);
        a->setCheckable(true);
        a->setChecked(m_shown.contains(field));
        const QString label = QString::fromUtf8(title);
        connect(a, &QAction::triggered, this, [this, label] { ToggleField(label); });
    }
}

// Takes the untranslated title, in upper or lower case, and ignores one it does not know. A field
// already shown is removed, otherwise it is added at the end: with the six default columns,
// "Telefono" becomes the seventh.
void TFormGridCredDeb::ToggleField(const QString& label)
{
    QString field;
    for (const auto& [name, title] : Choosable())
        if (QString::fromUtf8(title).toUpper() == label.toUpper())
            field = QString::fromLatin1(name);
    if (field.isEmpty())
        return;
    if (!m_shown.removeOne(field))
        m_shown << field;
    if (TField* f = CfAnagrCredDeb->findField(field))
        f->setVisible(m_shown.contains(field));
    applyColumns();
    for (QAction* a : MenuCampi->actions())
        a->setChecked(m_shown.contains(a->objectName()));
}

// Gives the spare width to the visible column whose field is the longest, the first one winning a
// tie. Header positions are matched to m_shown by index, so both must keep the same order.
void TFormGridCredDeb::FitColumns()
{
    const QHeaderView* header = DBGrid->horizontalHeader();
    int used = 0, widest = -1, largest = -1;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        used += header->sectionSize(c);
        const TField* f = c < m_shown.size() ? CfAnagrCredDeb->findField(m_shown.at(c)) : nullptr;
        const int size = f ? f->size() : 0;
        if (size > largest) {
            largest = size;
            widest = c;
        }
    }
    // With a viewport of 360 and columns totalling 300, 38 pixels are left and go to the widest
    // field. A second call then finds 0 left, so repeated calls do not keep widening it. Columns
    // are never narrowed here.
    const int left = DBGrid->viewport()->width() - used - 22;
    if (widest >= 0 && left > 0)
        DBGrid->setColumnWidth(widest, header->sectionSize(widest) + left);
}

void TFormGridCredDeb::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The viewport may get its real width only when the window is shown, so a fit made earlier can
    // be out of date.
    FitColumns();
}

void TFormGridCredDeb::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitColumns();
}

// Emitted for every hide, whatever caused it. The receiver tells a choice from a cancellation by
// the flag that HideGrid sets.
void TFormGridCredDeb::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit chosen();
}

TFramCredDeb::TFramCredDeb(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FramCredDeb"));
    auto* lay = new QGridLayout(this);
    LCredDeb = TrCaption(new QLabel(this), QT_TR_NOOP("CredDeb"), tr);
    LCredDeb->setObjectName(QStringLiteral("LCredDeb"));
    LCredDeb->setCursor(Qt::PointingHandCursor);
    LCredDeb->installEventFilter(this);
    EdtIdCredDeb = new TCVEdit(this);
    EdtIdCredDeb->setObjectName(QStringLiteral("EdtIdCredDeb"));
    EdtIdCredDeb->setMaxLength(9);
    EdtIdCredDeb->SetMandatory(true);
    // Admits digits only, at most nine, and also the empty text, so the code can be cleared.
    EdtIdCredDeb->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), EdtIdCredDeb));
    TrCaption(EdtIdCredDeb, QT_TR_NOOP("F2 o doppio clic: ricerca del soggetto; F4: elenco per nome"), tr, CaptionRole::ToolTip);
    EdtIdCredDeb->installEventFilter(this);
    EdtDenominazione = new TCVEdit(this);
    EdtDenominazione->setObjectName(QStringLiteral("EdtDenominazione"));
    TrCaption(EdtDenominazione, QT_TR_NOOP("Premere invio per effettuare la ricerca"), tr, CaptionRole::ToolTip);
    EdtDenominazione->installEventFilter(this);
    EdtDesPag = new QComboBox(this);
    EdtDesPag->setObjectName(QStringLiteral("EdtDesPag"));
    lay->addWidget(LCredDeb, 0, 0);
    lay->addWidget(EdtIdCredDeb, 0, 1);
    lay->addWidget(EdtDenominazione, 0, 2);
    lay->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Modalità di Pagamento"), tr), 1, 0);
    lay->addWidget(EdtDesPag, 1, 1, 1, 2);
    connect(EdtIdCredDeb, &TCVEdit::OnExit, this, [this] { EdtIdCredDebChange(); });
    // Qt emits textEdited for the user's typing and not for setText, so a name written by the
    // program does not start a search.
    connect(EdtDenominazione, &QLineEdit::textEdited, this, [this] { EdtDenominazioneChange(); });
    // Leaving the name with the list open takes the current row. With the list closed, the typed
    // name still has to be matched to a subject.
    connect(EdtDenominazione, &TCVEdit::OnExit, this, [this] {
        if (GridShown())
            HideGrid();
        else
            CheckTypedName();
    });
    // The sort order decides the preselected method, because loadPayments selects the first row.
    m_payments = new TCVOraQuery(TDMServizi::Session(),
                                 QStringLiteral("SELECT * FROM VWFRMCFANAGRCREDTIPIPAG WHERE IDCREDDEB = :IDCREDDEB "
                                                "ORDER BY FLDEFAULT DESC, NUMPAG"),
                                 this);
    m_payments->setObjectName(QStringLiteral("CFModPagamenti"));
    m_payments->setMultiLanguageFields({QStringLiteral("DESTIPOPAG"), QStringLiteral("NOTE")});
}

TFramCredDeb::~TFramCredDeb() = default;

// Only stores the session. The queries switch to it at the next Inizializza, so call this before
// it.
void TFramCredDeb::SetSession(TCVOraSession* session) { m_session = session; }

// Falls back to the services module's session when none was set or the one set is gone.
TCVOraSession* TFramCredDeb::session() const { return m_session ? m_session.data() : TDMServizi::Session(); }

// Prepares the frame for creditors (C), debtors (D) or both (T); subjects marked E belong to all
// three. Another value leaves the query without a condition and the caption as it was. It may be
// called again to change the kind, and the drop-down is then reused.
void TFramCredDeb::Inizializza(const QString& kind)
{
    if (!m_grid) {
        m_grid = new TFormGridCredDeb(this);
        connect(m_grid, &TFormGridCredDeb::chosen, this, [this] { choose(); });
    }
    m_kind = kind;
    m_chosenName.clear();
    m_refusedName.clear();
    m_baseSql = QStringLiteral("SELECT * FROM VWFRMCFANAGRCREDDEB");
    if (kind == QLatin1String("C")) {
        m_baseSql += QStringLiteral(" WHERE (( FLCREDDEB = 'C' ) OR ( FLCREDDEB = 'E' ))");
        TrCaption(LCredDeb, QT_TR_NOOP("Creditore"), tr);
    } else if (kind == QLatin1String("D")) {
        m_baseSql += QStringLiteral(" WHERE (( FLCREDDEB = 'D' ) OR ( FLCREDDEB = 'E' ))");
        TrCaption(LCredDeb, QT_TR_NOOP("Debitore"), tr);
    } else if (kind == QLatin1String("T")) {
        m_baseSql += QStringLiteral(" WHERE (( FLCREDDEB = 'C' ) OR ( FLCREDDEB = 'D' ) OR ( FLCREDDEB = 'E' ))");
        TrCaption(LCredDeb, QT_TR_NOOP("Soggetto"), tr);
    }
    if (m_grid->CfAnagrCredDeb->session() != session())
        m_grid->CfAnagrCredDeb->setSession(session());
    if (m_payments->session() != session())
        m_payments->setSession(session());
    // The SQL is set after the session and before the parameter, because PNOME exists only in this
    // statement.
    resetSql();
    m_grid->CfAnagrCredDeb->paramByName(QStringLiteral("PNOME")).setValue(QStringLiteral("%"));
    m_grid->CfAnagrCredDeb->open();
}

// The query is closed for the change and reopened only if it was open. The filter lives on the
// drop-down's query, so it has to be set after Inizializza, and again after Chiudi has deleted the
// drop-down.
void TFramCredDeb::ImpostaFiltro(const QString& condition)
{
    if (!m_grid)
        return;
    TCVOraQuery* q = m_grid->CfAnagrCredDeb;
    const bool wasOpen = q->active();
    q->close();
    q->setFilterSql(condition);
    if (wasOpen)
        q->open();
}

void TFramCredDeb::Chiudi()
{
    if (!m_grid)
        return;
    // A list still open is closed as a choice, so its current row is taken over. This has to
    // happen before the query closes, since choose() reads from it.
    if (GridShown())
        HideGrid();
    m_grid->CfAnagrCredDeb->close();
    m_payments->close();
    delete m_grid;
    // The null pointer is what makes the other methods return early until Inizializza is called
    // again. The payments query is only closed and is used again then.
    m_grid = nullptr;
}

void TFramCredDeb::NascondiPagamenti()
{
    EdtDesPag->hide();
    // The label is not kept in a member, so it is found by its place in the layout, row 1 and
    // column 0. Moving it there means changing this too.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        if (QLayoutItem* item = grid->itemAtPosition(1, 0); item && item->widget())
            item->widget()->hide();
}

bool TFramCredDeb::GridShown() const { return m_grid && m_grid->isVisible(); }

// Restores the search by name, also after a search by code has replaced the statement. The query
// is left closed: the caller sets PNOME and opens it.
void TFramCredDeb::resetSql()
{
    TCVOraQuery* q = m_grid->CfAnagrCredDeb;
    q->close();
    // The name goes in as a bound value; an identifier search binds it the same way.
    const QString joiner = m_baseSql.contains(QLatin1String(" WHERE ")) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
    q->setSql(m_baseSql + joiner + QStringLiteral("UPPER(DENOMINAZIONE) LIKE :PNOME ESCAPE '!' ORDER BY DENOMINAZIONE"));
}

// Finds the names beginning with the text, whatever its case. Wildcards typed by the user are
// escaped to count as plain characters: "a_b%" becomes "A!_B!%%", where only the last sign is a
// wildcard. An empty name gives "%" and lists everyone.
void TFramCredDeb::openMatches(const QString& name)
{
    QString escaped;
    for (QChar c : name.toUpper()) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    resetSql();
    TCVOraQuery* q = m_grid->CfAnagrCredDeb;
    q->paramByName(QStringLiteral("PNOME")).setValue(escaped + QLatin1Char('%'));
    q->open();
}

void TFramCredDeb::SearchByName()
{
    if (!m_grid)
        return;
    const QString name = EdtDenominazione->GetText().trimmed();
    if (name.isEmpty()) {
        // An empty name closes the list as a cancellation, so no row is taken.
        HideGrid(true);
        return;
    }
    openMatches(name);
    showGrid();
}

// Unlike SearchByName, an empty name lists all subjects here. The focus goes to the name edit
// because its event filter handles the keys that move through the list.
void TFramCredDeb::ShowPicker()
{
    if (!m_grid || !EdtDenominazione->isEnabled() || EdtDenominazione->isReadOnly())
        return;
    openMatches(EdtDenominazione->GetText().trimmed());
    showGrid();
    EdtDenominazione->setFocus(Qt::OtherFocusReason);
}

// Returns true when nothing needs checking or the name led to one subject, and false when the name
// is refused or the user still has to pick from the list.
bool TFramCredDeb::CheckTypedName()
{
    if (!m_grid || GridShown())
        return true;
    // only what the user typed: a name the host or the frame wrote is the host's own business
    const QString name = EdtDenominazione->GetText().trimmed();
    if (!EdtDenominazione->isModified() || name.isEmpty() || name.compare(m_chosenName.trimmed(), Qt::CaseInsensitive) == 0)
        return true;
    // a name refused once is not asked about again until it changes: the host's check of the code
    // refuses to save meanwhile
    if (name == m_refusedName)
        return false;
    openMatches(name);
    TCVOraQuery* q = m_grid->CfAnagrCredDeb;
    // An exact name wins over longer ones. Typing "ABC" with rows "ABC" and "ABC NORD" gives two
    // matches but one exact, which is taken. With two rows named "ABC" neither is taken and the
    // list opens.
    int matches = 0, exact = 0;
    TDataSet::Bookmark same = 0;
    for (q->first(); !q->eof(); q->next()) {
        ++matches;
        if (q->fieldByName(QStringLiteral("DENOMINAZIONE"))->asString().trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            if (++exact == 1)
                same = q->bookmark();
        }
    }
    if (matches == 0) {
        m_refusedName = name;
        // While this flag is set the edit handlers return at once, so clearing the code does not
        // start a search by code.
        m_suspended = true;
        EdtIdCredDeb->SetText(QString());
        m_suspended = false;
        setStruck(false);
        CodFisc.clear();
        PartIva.clear();
        EdtDesPag->clear();
        EdtIdCredDeb->Valid = false;
        // Listeners are told before the message appears, so they already see the emptied subject
        // while it is on screen.
        emit creditorChanged();
        const QString text = m_kind == QLatin1String("C")   ? tr("Nessun creditore ha un nome che inizia con \"%1\".")
                             : m_kind == QLatin1String("D") ? tr("Nessun debitore ha un nome che inizia con \"%1\".")
                                                            : tr("Nessun soggetto ha un nome che inizia con \"%1\".");
        QWidget* w = window();
        ShowMsgDlg(w ? w->windowTitle() : AppMessageCaption,
                   text.arg(name) + QLatin1Char('\n') + tr("F4: elenco dei nomi; F2: ricerca."),
                   IconWarning, BtnOk);
        return false;
    }
    if (matches == 1 || exact == 1) {
        // choose() reads the current row, and the counting loop has run to the end, so the query
        // must first be put back on the wanted record.
        if (exact == 1)
            q->gotoBookmark(same);
        else
            q->first();
        choose();
        return true;
    }
    // several: the user picks one of them
    q->first();
    showGrid();
    EdtDenominazione->setFocus(Qt::OtherFocusReason);
    return false;
}

// Without rows it returns and leaves the window as it was. If the list is already visible, only
// its content has changed and its place and size stay.
void TFramCredDeb::showGrid()
{
    TCVOraQuery* q = m_grid->CfAnagrCredDeb;
    if (q->isEmpty())
        return;
    if (!GridShown()) {
        // The list opens just under the name edit, in screen coordinates because it is a window of
        // its own. With an edit 22 pixels high, two rows give 2 * 22 + 19 = 63 pixels, while three
        // reach the limit of 85.
        const QPoint at = EdtDenominazione->mapToGlobal(QPoint(0, EdtDenominazione->height()));
        // at least wide enough to read code and name beside a short name edit
        m_grid->setGeometry(at.x(), at.y(), qMax(EdtDenominazione->width(), 360),
                            // The first block tells whether the rows fill the 85 pixels: no need to read them all.
                            qMin(85, q->fetchedRecordCount() * EdtDenominazione->height() + 19));
        m_grid->show();
        // While the list is open no subject is settled, so the code of the previous one is removed
        // together with its strike-out.
        m_suspended = true;
        EdtIdCredDeb->SetText(QString());
        m_suspended = false;
        setStruck(false);
    }
}

void TFramCredDeb::EdtDenominazioneChange()
{
    if (m_suspended)
        return;
    // Typing only narrows a list that is already open. Opening it takes Enter, F4, Alt+Down or a
    // double click.
    if (!GridShown())
        return;
    if (EdtDenominazione->GetText().trimmed().isEmpty()) {
        HideGrid();
        return;
    }
    SearchByName();
}

// By default the hide counts as a choice. The flag has to be set around hide(), because the hide
// event emits chosen and choose() runs before hide() returns.
void TFramCredDeb::HideGrid(bool cancel)
{
    if (!GridShown())
        return;
    m_cancelChoice = cancel;
    m_grid->hide();
    m_cancelChoice = false;
}

// Takes over the current row of the drop-down's query. It runs when the list hides, and directly
// from CheckTypedName when one subject matches.
void TFramCredDeb::choose()
{
    if (m_cancelChoice || !m_grid)
        return;
    TCVOraQuery* q = m_grid->CfAnagrCredDeb;
    // With no current row the edits keep what they hold and no signal is sent.
    if (!q->active() || q->isEmpty())
        return;
    m_suspended = true;
    setStruck(q->fieldByName(QStringLiteral("INDATTIVO"))->asString() == QLatin1String("N"));
    m_chosenName = q->fieldByName(QStringLiteral("DENOMINAZIONE"))->asString();
    m_refusedName.clear();
    EdtDenominazione->SetText(m_chosenName);
    const QString code = q->fieldByName(QStringLiteral("IDCREDDEB"))->asString();
    EdtIdCredDeb->Valid = true;
    EdtIdCredDeb->SetText(code);
    loadPayments(code);
    m_suspended = false;
    emit creditorChanged();
}

// Looks up the typed code within the kind set by Inizializza, so a code of the wrong kind is not
// found and is refused. The shared query is left on this one record until the next search by name
// rewrites it.
void TFramCredDeb::EdtIdCredDebChange()
{
    if (m_suspended || !m_grid)
        return;
    m_suspended = true;
    const QString text = EdtIdCredDeb->GetText().trimmed();
    bool ok = false;
    const qlonglong id = text.toLongLong(&ok);
    // With the list open, the row chosen there will supply the code. An empty or non-numeric text
    // clears the payment methods and sends no signal.
    if (text.isEmpty() || GridShown() || !ok) {
        EdtDesPag->clear();
        m_suspended = false;
        return;
    }
    TCVOraQuery* q = m_grid->CfAnagrCredDeb;
    q->close();
    const QString joiner = m_baseSql.contains(QLatin1String(" WHERE ")) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
    q->setSql(m_baseSql + joiner + QStringLiteral("IDCREDDEB = :PID"));
    q->paramByName(QStringLiteral("PID")).setValue(id);
    q->open();
    // The code search gives the frame a new state, so a name refused earlier may be checked again.
    m_refusedName.clear();
    if (q->isEmpty()) {
        m_chosenName.clear();
        EdtDenominazione->SetText(QString());
        setStruck(false);
        CodFisc.clear();
        PartIva.clear();
        EdtDesPag->clear();
        EdtIdCredDeb->Valid = false;
        // The flag is still set while the message shows, so a focus change it causes cannot start
        // this search a second time.
        refuseCode(id);
    } else {
        m_chosenName = q->fieldByName(QStringLiteral("DENOMINAZIONE"))->asString();
        EdtDenominazione->SetText(m_chosenName);
        setStruck(q->fieldByName(QStringLiteral("INDATTIVO"))->asString() == QLatin1String("N"));
        CodFisc = q->fieldByName(QStringLiteral("CODFISC"))->asString();
        PartIva = q->fieldByName(QStringLiteral("PARTIVA"))->asString();
        loadPayments(text);
        EdtIdCredDeb->Valid = true;
    }
    m_suspended = false;
    emit creditorChanged();
}

// Asks the register again without the condition on the kind, using a query of its own so that the
// drop-down's one is not disturbed. The answer only chooses the wording of the message.
void TFramCredDeb::refuseCode(qlonglong id)
{
    // the register's kind of the subject tells why it is not taken here
    TCVOraQuery any(m_grid->CfAnagrCredDeb->session());
    any.setSql(QStringLiteral("SELECT FLCREDDEB FROM VWFRMCFANAGRCREDDEB WHERE IDCREDDEB = :PID"));
    any.paramByName(QStringLiteral("PID")).setValue(id);
    any.open();
    const QString kind = any.isEmpty() ? QString() : any.fieldByName(QStringLiteral("FLCREDDEB"))->asString();
    const QString text = kind == QLatin1String("C")   ? tr("Il codice %1 è di un creditore, non di un debitore.")
                         : kind == QLatin1String("D") ? tr("Il codice %1 è di un debitore, non di un creditore.")
                                                      : tr("Il codice %1 non è nell'anagrafica.");
    QWidget* w = window();
    ShowMsgDlg(w ? w->windowTitle() : AppMessageCaption, text.arg(id), IconWarning, BtnOk);
}

// Fills the list with the subject's payment methods, each carrying its NUMPAG as item data for
// NumPag() to return. Old entries go first, so without a session the list stays empty and does not
// show another subject's methods.
void TFramCredDeb::loadPayments(const QString& code)
{
    EdtDesPag->clear();
    m_payments->close();
    m_payments->paramByName(QStringLiteral("IDCREDDEB")).setValue(code.toLongLong());
    if (!m_payments->session())
        return;
    m_payments->open();
    for (m_payments->first(); !m_payments->eof(); m_payments->next())
        EdtDesPag->addItem(m_payments->fieldByName(QStringLiteral("DESPAGAMENTO"))->asString(),
                           m_payments->fieldByName(QStringLiteral("NUMPAG"))->asString());
    // Selects the first method in the query's order, or nothing when the subject has none.
    EdtDesPag->setCurrentIndex(EdtDesPag->count() > 0 ? 0 : -1);
}

// Gives an empty string when no method is selected.
QString TFramCredDeb::NumPag() const { return EdtDesPag->currentData().toString(); }

void TFramCredDeb::setStruck(bool on)
{
    for (TCVEdit* e : {EdtIdCredDeb, EdtDenominazione}) {
        QFont f = e->font();
        f.setStrikeOut(on);
        e->setFont(f);
    }
}

// Opens the look-up window over the drop-down's query. The list is closed as a cancellation first,
// otherwise hiding it would write its current row into the edits.
void TFramCredDeb::LCredDebClick()
{
    if (!m_grid)
        return;
    HideGrid(true);
    resetSql();
    TCVOraQuery* q = m_grid->CfAnagrCredDeb;
    // The look-up starts from all subjects of the kind, whatever name is typed.
    q->paramByName(QStringLiteral("PNOME")).setValue(QStringLiteral("%"));
    table::TPar params;
    // The first argument is the same text as the code edit's object name, so the two have to be
    // changed together.
    params.AddParam(QStringLiteral("EdtIdCredDeb"), QStringLiteral("IDCREDDEB"), EdtIdCredDeb->GetText().trimmed(),
                    QStringLiteral("OUT"));
    // The chosen identifier lands in this frame's edit, then loads its subject.
    if (table::ShowLookUp(this, params, m_grid->DSAnagrCredDeb, window() ? window()->windowTitle() : QString(),
                          table::LastLookUpUser()))
        EdtIdCredDebChange();
}

// Handles the mouse and keys of the caption and the two edits. Returning true keeps an event from
// the widget, and whatever is not handled goes on to the base class.
bool TFramCredDeb::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LCredDeb && event->type() == QEvent::MouseButtonRelease) {
        LCredDebClick();
        return true;
    }
    // F2 and a double click on the code open the look-up, F4 (Alt+Down) and a double click on the
    // name the drop-down, as on the other look-up fields and combos
    if ((watched == EdtIdCredDeb || watched == EdtDenominazione) && m_grid) {
        auto* edit = static_cast<TCVEdit*>(watched);
        // A disabled or read-only edit opens neither the look-up nor the drop-down.
        const bool usable = edit->isEnabled() && !edit->isReadOnly();
        bool lookUp = false, picker = false;
        if (event->type() == QEvent::MouseButtonDblClick) {
            lookUp = watched == EdtIdCredDeb;
            picker = watched == EdtDenominazione;
        } else if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            lookUp = k->key() == Qt::Key_F2;
            picker = k->key() == Qt::Key_F4 || (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier));
        }
        if (usable && lookUp) {
            LCredDebClick();
            return true;
        }
        if (usable && picker) {
            // The same key closes an open list, and the current row is then taken.
            if (GridShown())
                HideGrid();
            else
                ShowPicker();
            return true;
        }
    }
    if (watched == EdtDenominazione && event->type() == QEvent::KeyPress && m_grid) {
        auto* k = static_cast<QKeyEvent*>(event);
        TCVOraQuery* q = m_grid->CfAnagrCredDeb;
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The first Enter opens the list and the second takes the current row.
            if (GridShown())
                HideGrid();
            else
                SearchByName();
            return true;
        case Qt::Key_Down:
            // Moves the dataset, not the grid, since the grid has no focus. The key is swallowed
            // only while the list is open.
            if (GridShown() && !q->eof())
                q->next();
            return GridShown();
        case Qt::Key_Up:
            // Stops at the first record.
            if (GridShown() && q->recNo() > 1)
                q->prior();
            return GridShown();
        case Qt::Key_Escape:
        case Qt::Key_Backspace:
            if (GridShown()) {
                // Cancels the choice and clears the code, as no subject is settled any more.
                // Escape ends here, while Backspace goes on to the edit and deletes its character.
                HideGrid(true);
                EdtIdCredDeb->SetText(QString());
                setStruck(false);
                if (k->key() == Qt::Key_Escape)
                    return true;
            } else if (k->key() == Qt::Key_Backspace && !EdtIdCredDeb->GetText().isEmpty()) {
                // Shortening the name of a chosen subject breaks its tie to the code, so the code
                // is cleared before the character is deleted.
                EdtIdCredDeb->SetText(QString());
                setStruck(false);
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}


void TFormGridCredDeb::retranslateUi()
{
    RetranslateCaptions(this);
    MenuCampi->setTitle(tr("CAMPI"));
    // The menu is built from the query's fields, so with the query closed this waits for
    // afterOpen, which fills it in the current language.
    if (CfAnagrCredDeb->active())
        fillCampi();
}

void TFormGridCredDeb::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed, so the captions change while
    // the window exists.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

} // namespace corvan::creditors
