/*
 * Edits the option rows of CFOPZIONI in one dialog: a grid, three edit fields and a mode string
 * that is RICERCA, INSERIMENTO or MODIFICA. reload fills the grid, showCurrent copies the current
 * row into the fields, and Conferma or Cancella send the fields to stored procedures and then
 * reload. Mode changes go through SetMode, which checks the rights, takes or drops the row lock
 * and has updateControls work out what is enabled. MODIFICA is entered only with the lock held,
 * and deleting starts from there. Closing runs done, which releases the lock and applies two
 * options to the running program.
 */
#include "core/admin/FrmPersonalizzazioni.h"
#include "core/controls/Captions.h"

#include "core/admin/AdminSupport.h"
#include "base/MsgDlg.h"
#include "values/MultiLang.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/main/FrmDMMain.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace corvan {

namespace {
// Rights are a string of flags read by position, counted from 0. A string too short to reach the
// position denies the right: "11" grants 0 and 1 but not 2.
bool grants(const QString& rights, int pos) { return rights.size() > pos && rights.at(pos) == QLatin1Char('1'); }

// The order must match the first five columns of the SELECT in reload, because the same number
// indexes both the query and the grid.
enum Column { ColLabel, ColValue, ColDescr, ColGroup, ColVisible };
// Sits on the ColValue item. Code that needs the value reads it here, since the cell's own text
// has passed through AdminDisplayText.
constexpr int VersionsRole = Qt::UserRole + 10; // the value's four versions, joined
constexpr int StampRole = Qt::UserRole + 11;    // the row's TMSLOCK as read

// Colours a field by its state. The colour is set for all palette groups, so it has to be worked
// out again whenever the text or the enabled state changes.
void paint(QLineEdit* e)
{
    QPalette p = e->palette();
    // Disabled is tested first, so an empty field that cannot be edited takes the window's colour
    // and not the yellow of an empty one.
    const QColor base = !e->isEnabled() ? e->palette().color(QPalette::Inactive, QPalette::Window)
        : e->text().isEmpty()             ? QColor(0xFF, 0xFF, 0xCF)
                                          : QColor(Qt::white);
    p.setColor(QPalette::Base, base);
    e->setPalette(p);
}
} // namespace

TFormPersonalizzazioni::TFormPersonalizzazioni(const QString& rights, const QString& user, QWidget* parent)
    : QDialog(parent)
    , m_rights(rights)
{
    setObjectName(QStringLiteral("FormPersonalizzazioni"));
    TrCaption(this, QT_TR_NOOP("Personalizzazioni"), tr, CaptionRole::WindowTitle);
    // Needed before reload runs below, because it decides whether the query leaves out the hidden
    // rows.
    m_superUser = CurrentAdminUser().type == QLatin1String("M");
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    const struct {
        const char* name;
        const char* caption;
        int which;
    } nav[] = { { "BtnPrimo", QT_TR_NOOP("Primo"), 0 }, { "BtnPrecedente", QT_TR_NOOP("Precedente"), 1 },
        { "BtnSuccessivo", QT_TR_NOOP("Successivo"), 2 }, { "BtnUltimo", QT_TR_NOOP("Ultimo"), 3 } };
    for (const auto& n : nav) {
        // Copied for the lambda, since the nav array is gone by the time the action fires.
        const int which = n.which;
        bar->addAction(tr(n.caption), this, [this, which] {
            // While a row is being modified the current row must stay the locked one, so
            // navigation does nothing.
            if (m_mode == QLatin1String("MODIFICA") || m_grid->rowCount() == 0)
                return;
            const int cur = m_grid->currentRow();
            const int last = m_grid->rowCount() - 1;
            // The clamps hold the row inside the grid: with 5 rows last is 4, so Successivo on row
            // 4 gives min(4, 5) = 4. With no current row cur is -1, and both Precedente and
            // Successivo land on row 0.
            const int row = which == 0 ? 0 : which == 1 ? std::max(0, cur - 1) : which == 2 ? std::min(last, cur + 1) : last;
            m_grid->setCurrentCell(row, 0);
        })->setObjectName(QLatin1String(n.name));
    }
    TrCaption(bar->addAction(QString(), this, &QDialog::reject), QT_TR_NOOP("Esci"), tr)->setObjectName(QStringLiteral("ActEsci"));
    lay->addWidget(bar);

    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName(QStringLiteral("GridOpzioni"));
    m_grid->setHorizontalHeaderLabels({ tr("Etichetta"), tr("Valore"), tr("Descrizione"), tr("Gruppo"), tr("Visibile") });
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSortingEnabled(true);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setStyleSheet(QStringLiteral("QTableWidget { selection-background-color: #FFFFCE; selection-color: blue; }"));
    lay->addWidget(m_grid, 1);
    auto* box = new QWidget(this);
    auto* f = new QFormLayout(box);
    m_label = new QLineEdit(box);
    m_label->setObjectName(QStringLiteral("EdtEtichetta"));
    m_value = new controls::TCVEdit(box);
    m_value->setObjectName(QStringLiteral("EdtValore"));
    m_value->SetMultiLangSetting(AdminLanguageOrder());
    m_descr = new QLineEdit(box);
    m_descr->setObjectName(QStringLiteral("EdtDescrizione"));
    m_descr->setMaxLength(100);
    f->addRow(tr("Etichetta"), m_label);
    f->addRow(tr("Valore Opzione"), m_value);
    f->addRow(tr("Descrizione"), m_descr);
    lay->addWidget(box);
    auto* buttons = new QHBoxLayout;
    m_trova = TrCaption(new QPushButton(this), QT_TR_NOOP("Trova"), tr);
    m_ins = TrCaption(new QPushButton(this), QT_TR_NOOP("Inserimento"), tr);
    m_ins->setObjectName(QStringLiteral("BtnInserimento"));
    m_mod = TrCaption(new QPushButton(this), QT_TR_NOOP("Modifica"), tr);
    m_mod->setObjectName(QStringLiteral("BtnModifica"));
    m_del = TrCaption(new QPushButton(this), QT_TR_NOOP("Cancella"), tr);
    m_del->setObjectName(QStringLiteral("BtnCancella"));
    m_abb = TrCaption(new QPushButton(this), QT_TR_NOOP("Abbandona"), tr);
    m_abb->setObjectName(QStringLiteral("BtnAbbandona"));
    m_ok = TrCaption(new QPushButton(this), QT_TR_NOOP("Conferma"), tr);
    m_ok->setObjectName(QStringLiteral("BtnConferma"));
    for (QPushButton* b : { m_trova, m_ins, m_mod, m_del, m_abb, m_ok })
        buttons->addWidget(b);
    lay->addLayout(buttons);
    m_status = MakeAdminStatusBar(this, user, rights);
    lay->addWidget(m_status);

    auto* menuBar = new QMenuBar(this);
    QMenu* menu = TrCaption(menuBar->addMenu(QString()), QT_TR_NOOP("&Opzioni"), tr);
    menu->setObjectName(QStringLiteral("MenuOpzioni"));
    const struct {
        const char* name;
        const char* caption;
        QPushButton* button;
    } commands[] = { { "MnuInserisci", "&Inserisci", m_ins }, { "MnuModifica", "&Modifica", m_mod }, { "MnuCancella", "&Cancella", m_del },
        { "MnuAbbandona", "&Abbandona", m_abb }, { "MnuConferma", "C&onferma", m_ok } };
    // Each menu item clicks its button, so menu and button share one path with the same checks.
    // The pairs are kept for updateControls, which copies the enabled state across.
    for (const auto& c : commands) {
        QAction* a = menu->addAction(tr(c.caption));
        a->setObjectName(QLatin1String(c.name));
        QPushButton* button = c.button;
        connect(a, &QAction::triggered, button, [button] {
            if (button->isEnabled())
                button->click();
        });
        m_menuCommands.append({ a, button });
    }
    menu->addSeparator();
    TrCaption(menu->addAction(QString()), QT_TR_NOOP("&Trova"), tr)->setObjectName(QStringLiteral("MnuTrova")); // no action, as its button
    TrCaption(menu->addAction(QString()), QT_TR_NOOP("&Esci"), tr)->setObjectName(QStringLiteral("MnuEsci"));   // no action
    lay->setMenuBar(menuBar);

    connect(m_ins, &QPushButton::clicked, this, &TFormPersonalizzazioni::Inserimento);
    connect(m_mod, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(m_del, &QPushButton::clicked, this, [this] { Cancella(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(m_abb, &QPushButton::clicked, this, &TFormPersonalizzazioni::Abbandona);
    // A double click must pass the same test as the button, so it does nothing during an insert or
    // on a row this user may not change.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (canModify())
            Modifica();
    });
    // During an insert the fields hold what is being typed, so a change of row must not overwrite
    // them. The controls are still refreshed, because canModify depends on the current row.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] {
        if (m_mode != QLatin1String("INSERIMENTO"))
            showCurrent();
        updateControls();
    });
    for (QLineEdit* e : { m_label, static_cast<QLineEdit*>(m_value) })
        connect(e, &QLineEdit::textChanged, this, [this] { paintEdits(); });
    // Comes after the connections, so selecting the first row fills the fields through
    // currentCellChanged. The updateControls call at the end covers an empty grid, where no such
    // signal arrives.
    reload();
    if (m_grid->rowCount())
        m_grid->setCurrentCell(0, 0);
    updateControls();
}

// Runs the dialog modally and reports whether any insert, update or delete succeeded, whichever
// way the window was closed.
bool TFormPersonalizzazioni::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormPersonalizzazioni form(rights, user);
    if (!caption.isEmpty())
        form.setWindowTitle(caption);
    form.exec();
    return form.written();
}

// Rebuilds the grid from the table and goes back to the option that was current, found by name
// because its row number may have changed. Without a procedure object the grid is left empty.
void TFormPersonalizzazioni::reload()
{
    const QString keep = currentOption();
    // With sorting on, a row could move as soon as its sort cell is set, and the remaining cells
    // would land in another row.
    m_grid->setSortingEnabled(false);
    m_grid->setRowCount(0);
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc)
        return;
    // The false argument keeps Qt from opening the connection here; it is expected to be open
    // already.
    QSqlQuery q(QSqlDatabase::database(proc->connectionName(), false));
    // A null FLVISIBIL counts as 1, so such a row is visible to everybody. Hidden rows are
    // filtered in the query and do not reach the grid of other users.
    q.exec(QStringLiteral("SELECT DESOPZIONE, OPZIONE, DESESTESA, FLOMOGEN, FLVISIBIL, OPZIONE__1, OPZIONE__2, OPZIONE__3, TMSLOCK FROM CFOPZIONI")
        + (m_superUser ? QString() : QStringLiteral(" WHERE COALESCE(FLVISIBIL, 1) <> 0")) + QStringLiteral(" ORDER BY DESOPZIONE"));
    // A null stays empty (PostgreSQL answers typed nulls, which would read as "0").
    auto text = [&q](int c) { return q.isNull(c) ? QString() : q.value(c).toString(); };
    while (q.next()) {
        const int r = m_grid->rowCount();
        m_grid->insertRow(r);
        const QString vis = text(ColVisible);
        // The base value comes first and the three language columns after it; optionValue and
        // showCurrent rely on that order.
        const QString versions = JoinValues({ text(1), text(5), text(6), text(7) });
        for (int c = 0; c < 5; ++c) {
            // Rows of code "2" display all their versions, the others the base value alone. The
            // joined versions are stored on the item for every row.
            auto* it = new QTableWidgetItem(c == ColValue ? AdminDisplayText(vis == QLatin1String("2") ? versions : text(c)) : text(c));
            if (c == ColValue)
                it->setData(VersionsRole, versions);
            if (c == ColLabel)
                it->setData(StampRole, text(8));
            m_grid->setItem(r, c, it);
        }
    }
    // Turning sorting on sorts the rows at once, so the colours are laid afterwards: the even and
    // odd alternation counts final positions.
    m_grid->setSortingEnabled(true);
    // Reserved options on their colour, hidden ones on theirs, the others alternating.
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QString vis = m_grid->item(r, ColVisible)->text();
        const QColor c = vis == QLatin1String("3") ? QColor(0xFF, 0x80, 0x80)
            : vis == QLatin1String("0")            ? QColor(0xC0, 0xD3, 0xCA)
            : r % 2 == 0                           ? QColor(0xC6, 0xDB, 0xE7)
                                                   : QColor(Qt::white);
        for (int col = 0; col < 5; ++col)
            m_grid->item(r, col)->setBackground(c);
    }
    if (!keep.isEmpty())
        selectOption(keep);
}

int TFormPersonalizzazioni::rowCount() const { return m_grid->rowCount(); }

QString TFormPersonalizzazioni::currentOption() const
{
    const int r = m_grid->currentRow();
    return r >= 0 && m_grid->item(r, ColLabel) ? m_grid->item(r, ColLabel)->text() : QString();
}

// Returns the base version: with versions A, B, C and D joined, section 0 is A. The result is
// empty both for an option that is not in the grid and for one with an empty value, so a caller
// that must tell them apart has to look for the row itself.
QString TFormPersonalizzazioni::optionValue(const QString& name) const
{
    for (int r = 0; r < m_grid->rowCount(); ++r)
        if (m_grid->item(r, ColLabel)->text().compare(name, Qt::CaseInsensitive) == 0)
            return m_grid->item(r, ColValue)->data(VersionsRole).toString().section(MultiLangSeparator, 0, 0);
    return {};
}

// Compares names without regard to case. Making the row current also fills the fields through
// currentCellChanged; when nothing matches, the selection stays as it was.
bool TFormPersonalizzazioni::selectOption(const QString& name)
{
    for (int r = 0; r < m_grid->rowCount(); ++r)
        if (m_grid->item(r, ColLabel)->text().compare(name, Qt::CaseInsensitive) == 0) {
            m_grid->setCurrentCell(r, 0);
            return true;
        }
    return false;
}

// Copies the current row into the fields. With no current row, or during an insert, the fields are
// left alone.
void TFormPersonalizzazioni::showCurrent()
{
    const int r = m_grid->currentRow();
    if (r < 0 || m_mode == QLatin1String("INSERIMENTO"))
        return;
    m_label->setText(m_grid->item(r, ColLabel)->text());
    const bool ml = m_grid->item(r, ColVisible)->text() == QLatin1String("2");
    // The field is switched to one or many languages before it receives the text; clearFields
    // keeps the same order.
    m_value->SetMultiLanguage(ml);
    m_value->SetText(ml ? m_grid->item(r, ColValue)->data(VersionsRole).toString()
                        : m_grid->item(r, ColValue)->data(VersionsRole).toString().section(MultiLangSeparator, 0, 0));
    m_descr->setText(m_grid->item(r, ColDescr)->text());
    paintEdits();
}

void TFormPersonalizzazioni::clearFields()
{
    m_label->clear();
    m_value->SetMultiLanguage(false);
    m_value->SetText(QString());
    m_descr->clear();
    paintEdits();
}

// Modifying starts from RICERCA with a current row and needs the right at position 2. Rows of code
// "3" also need the super user.
bool TFormPersonalizzazioni::canModify() const
{
    const int r = m_grid->currentRow();
    return grants(m_rights, 2) && m_mode == QLatin1String("RICERCA") && r >= 0
        && (m_grid->item(r, ColVisible)->text() != QLatin1String("3") || m_superUser);
}

// Deleting is reached through MODIFICA, so the row is already locked when Cancella runs.
bool TFormPersonalizzazioni::canDelete() const { return m_mode == QLatin1String("MODIFICA") && m_superUser; }

// The one place that changes m_mode. RICERCA is allowed to everybody, and a mode name other than
// the three is refused. A refusal for lack of rights keeps the present mode, while a refused lock
// falls back to RICERCA.
bool TFormPersonalizzazioni::SetMode(const QString& mode)
{
    bool ok = mode == QLatin1String("RICERCA") || (mode == QLatin1String("INSERIMENTO") && grants(m_rights, 1) && m_superUser)
        || (mode == QLatin1String("MODIFICA") && (grants(m_rights, 2) || grants(m_rights, 3)));
    // Leaving MODIFICA gives the lock back. When nothing is locked, as after a successful write,
    // releaseLock does nothing.
    if (ok && mode != QLatin1String("MODIFICA"))
        releaseLock();
    // Comparing with the present mode avoids asking for the lock again when MODIFICA is requested
    // twice.
    if (ok && mode == QLatin1String("MODIFICA") && m_mode != mode && !lockCurrent()) {
        // a refused lock leaves the form searching; the reason has been shown
        m_mode = QStringLiteral("RICERCA");
        ok = false;
    } else if (ok) {
        m_mode = mode;
    }
    updateControls();
    return ok;
}

// Asks the database to lock the current option, passing the stamp read with the row. m_locked is
// set only on success, so releaseLock gives back just what was obtained.
bool TFormPersonalizzazioni::lockCurrent()
{
    TCVStoredProc* proc = AdminStoredProc();
    const int r = m_grid->currentRow();
    if (!proc || r < 0)
        return false;
    QString label = m_grid->item(r, ColLabel)->text();
    QString stamp = m_grid->item(r, ColLabel)->data(StampRole).toString();
    // reload rebuilds the rows, so r must not be used after it; the option is looked up again by
    // its label.
    if (stamp.isEmpty()) {
        // a lock is never asked with an empty stamp: read the option again first
        reload();
        if (selectOption(label))
            stamp = m_grid->item(m_grid->currentRow(), ColLabel)->data(StampRole).toString();
        if (stamp.isEmpty()) {
            ShowMsgDlg(tr("Personalizzazioni"), tr("Impossibile bloccare il record: aggiornare i dati e riprovare"), IconWarning, BtnOk);
            return false;
        }
    }
    QStringList args { label, GetSessionCode(), stamp, QStringLiteral("?") };
    if (!CallStoredFunction(*proc, QStringLiteral("pkContPerson"), QStringLiteral("fncfOpzioniRLkDph"), args))
        return false;
    m_locked = label;
    return true;
}

void TFormPersonalizzazioni::releaseLock()
{
    TCVStoredProc* proc = AdminStoredProc();
    if (m_locked.isEmpty() || !proc)
        return;
    // The name is taken out of m_locked before the call, so a second release does nothing, even if
    // this call fails.
    QStringList args { std::exchange(m_locked, QString()), GetSessionCode() };
    CallStoredFunction(*proc, QStringLiteral("pkContPerson"), QStringLiteral("fncfOpzioniRls"), args);
}

// Derives the state of every control from the mode, the rights and the current row. It has to run
// after any of these changes.
void TFormPersonalizzazioni::updateControls()
{
    const bool search = m_mode == QLatin1String("RICERCA");
    // A disabled grid keeps the user from moving off the locked row.
    m_grid->setEnabled(m_mode != QLatin1String("MODIFICA"));
    m_value->setEnabled(!search);
    // The label is the key sent to the update, so it cannot be edited in MODIFICA.
    m_label->setEnabled(grants(m_rights, 1) && m_mode != QLatin1String("MODIFICA"));
    m_descr->setEnabled(!search);
    m_trova->setEnabled(grants(m_rights, 0) && search);
    m_ins->setEnabled(search && m_superUser);
    m_mod->setEnabled(canModify());
    m_del->setEnabled(canDelete());
    m_ok->setEnabled(!search);
    m_abb->setEnabled(!search);
    // The menu's commands follow the buttons of the same names.
    for (auto [action, button] : m_menuCommands)
        action->setEnabled(button->isEnabled());
    if (m_status && m_status->PanelCount() > 2)
        m_status->Panel(2)->setText(m_mode);
    // Comes last because the colours depend on the enabled states set above.
    paintEdits();
}

void TFormPersonalizzazioni::paintEdits()
{
    // The cast gives the list a single element type, which the braces need in order to compile.
    for (QLineEdit* e : { m_label, static_cast<QLineEdit*>(m_value), m_descr })
        paint(e);
}

void TFormPersonalizzazioni::Inserimento()
{
    if (!m_ins->isEnabled() || !SetMode(QStringLiteral("INSERIMENTO")))
        return;
    clearFields();
}

bool TFormPersonalizzazioni::Modifica()
{
    if (!canModify() || !SetMode(QStringLiteral("MODIFICA")))
        return false;
    // Fills the fields after the lock, because lockCurrent may have reloaded the row. It also puts
    // back the row's own label, which can be typed over while searching.
    showCurrent();
    return true;
}

// Drops the lock and the typed text, then shows the current row again. With no current row the
// fields stay empty.
void TFormPersonalizzazioni::Abbandona()
{
    SetMode(QStringLiteral("RICERCA"));
    clearFields();
    showCurrent();
}

// Writes the fields as an update or an insert depending on the mode. The insert takes one more
// argument than the update, added at the end.
bool TFormPersonalizzazioni::Conferma()
{
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc || m_mode == QLatin1String("RICERCA"))
        return false;
    const QString label = m_label->text().trimmed();
    QStringList args { label, m_value->GetText(), m_descr->text(), GetSessionCode() };
    bool ok = false;
    if (m_mode == QLatin1String("MODIFICA")) {
        ok = CallStoredUpd(*proc, QStringLiteral("pkContPerson"), QStringLiteral("cfOpzioni"), args);
    } else {
        args << QStringLiteral("?");
        ok = CallStoredIns(*proc, QStringLiteral("pkContPerson"), QStringLiteral("cfOpzioni"), args);
    }
    // A refused write keeps what was typed and the mode, so that it can be corrected.
    if (!ok)
        return false;
    // Cleared before SetMode, which would otherwise send a release for a lock that is gone.
    m_locked.clear(); // the update released it
    m_lastWritten = label;
    m_written = true;
    // The mode goes back first, since showCurrent ignores the grid during an insert. reload
    // returns to the earlier row, and selectOption then moves to the option just written.
    SetMode(QStringLiteral("RICERCA"));
    reload();
    selectOption(m_lastWritten);
    showCurrent();
    return true;
}

// Deletes the locked option after a confirmation. Refusing the question leaves the mode and the
// lock as they are.
bool TFormPersonalizzazioni::Cancella()
{
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc || !canDelete())
        return false;
    if (ShowMsgDlg(tr("Personalizzazioni"), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    const int row = m_grid->currentRow();
    QStringList args { m_label->text().trimmed(), GetSessionCode() };
    if (!CallStoredDel(*proc, QStringLiteral("pkContPerson"), QStringLiteral("cfOpzioni"), args))
        return false;
    m_locked.clear(); // the delete released it
    m_written = true;
    const bool wasOnly = m_grid->rowCount() == 1;
    // The neighbour's name is read before reload discards the rows: deleting row 3 goes back to
    // the option of row 2. For row 0 the name is empty, and the first remaining row is selected.
    const QString before = row > 0 ? m_grid->item(row - 1, ColLabel)->text() : QString();
    // Deleting the only row asks for INSERIMENTO, so that a new option can be typed straight away.
    SetMode(wasOnly ? QStringLiteral("INSERIMENTO") : QStringLiteral("RICERCA"));
    clearFields();
    reload();
    if (!wasOnly) {
        if (!selectOption(before) && m_grid->rowCount())
            m_grid->setCurrentCell(0, 0);
        showCurrent();
    }
    return true;
}

QString TFormPersonalizzazioni::LanguageOrderFromOption(const QString& value)
{
    const QString v = value.trimmed();
    if (v.isEmpty() || v == OneLanguageOrder)
        return {};
    // The first character is repeated at the end as the current language: "21------" becomes
    // "21------2".
    return v + v.left(1);
}

QString TFormPersonalizzazioni::SessionOrderAfterOption(const QString& value, const QString& sessionOrder)
{
    const QString fresh = LanguageOrderFromOption(value);
    const QChar current = CurrentLanguageDigit(sessionOrder);
    // Without a current language, or with one the option no longer lists, the option's own first
    // language applies.
    if (fresh.isEmpty() || current.isNull() || !fresh.left(8).contains(current))
        return fresh;
    // For the value "21------" and a session working in '1', the first eight characters contain
    // '1', so the result is "21------1". A session in '3' would get "21------2".
    return fresh.left(8) + current;
}

// Works on the rows last loaded into the grid, so an option hidden from this user changes nothing.
// The flag makes later calls do nothing, as when done follows a direct call.
void TFormPersonalizzazioni::ApplyOnClose()
{
    if (std::exchange(m_applied, true))
        return;
    const QString order = optionValue(QStringLiteral("ORDCOLLANG"));
    // The one-language order is passed on as it stands, because SessionOrderAfterOption would turn
    // it into an empty string.
    if (!order.trimmed().isEmpty() && DMMain && DMMain->Connection)
        DMMain->Connection->setMultiLangOrd(order.trimmed() == OneLanguageOrder ? OneLanguageOrder
                                                                                : SessionOrderAfterOption(order, DMMain->Connection->multiLangOrd()));
    // Presence is checked apart from the value: an existing but empty option empties
    // ModuliPresenti, while a missing one leaves it unchanged.
    bool found = false;
    for (int r = 0; r < m_grid->rowCount() && !found; ++r)
        found = m_grid->item(r, ColLabel)->text().compare(QLatin1String("MODULIPRESENTI"), Qt::CaseInsensitive) == 0;
    if (found)
        ModuliPresenti = optionValue(QStringLiteral("MODULIPRESENTI"));
}

// QDialog's accept and reject both end here, as do Esc and the window's close button, so a lock
// held in MODIFICA is given back however the dialog is closed.
void TFormPersonalizzazioni::done(int result)
{
    releaseLock();
    ApplyOnClose();
    QDialog::done(result);
}


void TFormPersonalizzazioni::retranslateUi() { RetranslateCaptions(this); }

void TFormPersonalizzazioni::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan
