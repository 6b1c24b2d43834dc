/*
 * Shows groups and their users as a two-level tree and runs the commands that create, delete,
 * enable, disable or move them. Aggiorna reads the tables and rebuilds the tree; recompute then
 * reads the selected user and turns the result of ComputeUsersActions into enabled and visible
 * actions. The same flags stay in m_actions, where most commands test them again before acting. A
 * command that changes something ends in Aggiorna, so the tree follows the database. m_logged, the
 * session's user, is read again on refresh, show and activation, because it decides both the rows
 * shown and the actions allowed.
 */
#include "core/admin/FrmUtenti.h"
#include "core/controls/Captions.h"

#include "core/admin/FrmDlgDettUtenti.h"
#include "core/admin/FrmDlgNuovoUtente.h"
#include "base/MsgDlg.h"
#include "core/forms/GestErr.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QGridLayout>
#include <QPalette>
#include "values/Formats.h"
#include <QHeaderView>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan {

namespace {
// Set on both levels: a user's node carries the id of its group too. UserRole is set on user nodes
// alone, and code tells the levels apart by whether the node has a parent.
constexpr int GroupRole = Qt::UserRole;
constexpr int UserRole = Qt::UserRole + 1;
} // namespace

TFormUtenti::TFormUtenti(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormUtenti"));
    TrCaption(this, QT_TR_NOOP("Gestione Utenti"), tr, CaptionRole::WindowTitle);
    // Every exception of the window's handlers, and of the users-and-rights dialogs it opens, is shown
    // by this logger and goes no further.
    m_error = new forms::TError(this);
    // Registered before the first guarded call, the Aggiorna at the end of the constructor.
    SetAdminErrorLogger(m_error);
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBarUtenti"));
    // Builds an action whose handler runs the given method inside AdminGuarded, so the commands do
    // not each need their own error handling.
    auto command = [this, bar](const QString& caption, const char* name, void (TFormUtenti::*run)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, bar, run] { AdminGuarded(bar, [this, run] { (this->*run)(); }); });
        return a;
    };
    m_crea = command(tr("Crea Nuovo Utente"), "Crea", &TFormUtenti::Crea);
    m_creaGr = command(tr("C&rea Nuovo Gruppo"), "CreaGr", &TFormUtenti::CreaGr);
    m_proprieta = command(tr("&Proprietà"), "Proprieta", &TFormUtenti::Proprieta);
    m_elimina = command(tr("Elimina &Utente"), "Elimina", &TFormUtenti::Elimina);
    m_escludi = command(tr("&Escludi dal Gruppo"), "Escludi", &TFormUtenti::Escludi);
    m_abilita = command(tr("Abilita"), "Abilita", &TFormUtenti::Abilita);
    m_disabilita = command(tr("Disabilita"), "Disabilita", &TFormUtenti::Disabilita);
    // The pop-up menu carries the one delete command as two items, one for each level of the tree.
    m_popEliminaUtente = command(tr("Elimina &Utente"), "PopEliminaUtente", &TFormUtenti::Elimina);
    m_popCancellaGruppo = command(tr("Cancella Gruppo"), "PopCancellaGruppo", &TFormUtenti::Elimina);
    QAction* refresh = command(tr("Aggiorna"), "Aggiorna", &TFormUtenti::Aggiorna);
    TrCaption(refresh, QT_TR_NOOP("Aggiorna"), tr, CaptionRole::ToolTip);
    auto* esci = TrCaption(new QAction(this), QT_TR_NOOP("Esci"), tr);
    esci->setObjectName(QStringLiteral("Esci"));
    connect(esci, &QAction::triggered, this, &QDialog::reject);

    auto* menuBar = new QMenuBar(this);
    QMenu* menuUtente = TrCaption(menuBar->addMenu(QString()), QT_TR_NOOP("&Utente"), tr);
    menuUtente->setObjectName(QStringLiteral("MenuUtente"));
    // The same action objects also go into the toolbar and the pop-up menu, so one setEnabled or
    // setVisible in recompute reaches every place where they appear.
    menuUtente->addActions({ m_crea, m_creaGr, m_elimina, m_escludi, m_proprieta });
    menuUtente->addSeparator();
    menuUtente->addAction(esci);
    lay->setMenuBar(menuBar);
    bar->addActions({ esci, m_crea, m_creaGr, m_proprieta, refresh });
    lay->addWidget(bar);
    auto* status = new QGridLayout;
    m_statusGruppo = new QLabel(this);
    m_statusGruppo->setObjectName(QStringLiteral("StatusGruppo"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusUtente"));
    m_scadUtente = new QLabel(this);
    m_scadUtente->setObjectName(QStringLiteral("StatusScadUtente"));
    m_scadPwd = new QLabel(this);
    m_scadPwd->setObjectName(QStringLiteral("StatusScadPwd"));
    status->addWidget(m_statusGruppo, 0, 0);
    status->addWidget(m_status, 0, 1);
    status->addWidget(m_scadUtente, 1, 0);
    status->addWidget(m_scadPwd, 1, 1);
    lay->addLayout(status);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeUtenti"));
    m_tree->header()->hide();
    lay->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { recompute(); });
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this] { recompute(); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this] { recompute(); });
    // A double click on a group keeps its usual meaning of opening or closing the branch; on a
    // user it opens the properties.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* it) {
        if (it && it->parent())
            AdminGuarded(m_tree, [this] { Proprieta(); });
    });
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupUtenti"));
    m_popup->addActions({ m_popEliminaUtente, m_popCancellaGruppo, m_escludi, m_disabilita, m_abilita, m_proprieta });
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Brings the items up to date just before the menu appears, since the user's record may
        // have changed after it was selected.
        recompute();
        m_popup->popup(m_tree->viewport()->mapToGlobal(pos));
    });
    // The first fill is guarded as well, so an error while reading is shown and the window still
    // opens.
    AdminGuarded(this, [this] { Aggiorna(); });
}

QString TFormUtenti::RefusedText() { return tr("Gestione utenti non disponibile: utente della sessione sconosciuto"); }

// Stops with a message before any window is built when the session's user is not found, because
// what the window shows and allows depends on that record. The three arguments are not used.
void TFormUtenti::ShowForm(const QString&, const QString&, const QString&)
{
    const AdminUser logged = CurrentAdminUser();
    if (!logged.found) {
        ShowMsgDlg(tr("Gestione Utenti"), RefusedText(), IconWarning, BtnOk);
        return;
    }
    TFormUtenti form;
    form.exec();
}

// Rebuilds the tree from the database and selects the same node again if it still exists.
void TFormUtenti::Aggiorna()
{
    // Ids are kept instead of the item, because clear deletes the items. -1 stands for no
    // selection, and a user id of -1 for a selected group.
    qint64 keepGroup = -1, keepUser = -1;
    if (QTreeWidgetItem* it = m_tree->currentItem()) {
        keepGroup = it->data(0, GroupRole).toLongLong();
        keepUser = it->parent() ? it->data(0, UserRole).toLongLong() : -1;
    }
    m_logged = CurrentAdminUser();
    m_tree->clear();
    if (TCVStoredProc* proc = AdminStoredProc()) {
        QSqlDatabase db = QSqlDatabase::database(proc->connectionName(), false);
        // A plain user manages nobody: the window shows its own record alone, in its group.
        const bool selfOnly = m_logged.type == QLatin1String("U");
        // Groups are read first, so that each user finds its parent item in the hash.
        QSqlQuery g(db);
        g.prepare(QStringLiteral("SELECT IDRGRUTENTI, DESGRUTENTI FROM CFGRUTENTI ")
            + (selfOnly ? QStringLiteral("WHERE IDRGRUTENTI = ? ") : QString()) + QStringLiteral("ORDER BY IDRGRUTENTI"));
        if (selfOnly)
            g.addBindValue(m_logged.group);
        g.exec();
        QHash<qint64, QTreeWidgetItem*> groups;
        while (g.next()) {
            // Creating the item with the tree as parent also adds it at the top level and gives
            // the tree its ownership.
            auto* item = new QTreeWidgetItem(m_tree, { g.value(1).toString() });
            item->setData(0, GroupRole, g.value(0).toLongLong());
            item->setData(0, UserImageRole, GroupImageKey());
            item->setIcon(0, UserImage(GroupImageKey()));
            groups.insert(g.value(0).toLongLong(), item);
        }
        QSqlQuery u(db);
        // A null type counts as 'U' and a null INDATTIVO as 'S', so incomplete records still get
        // an image.
        u.prepare(QStringLiteral("SELECT IDRUTENTE, IDRGRUTENTI, DESUTENTE, COALESCE(TIPUTENTE, 'U'), COALESCE(INDATTIVO, 'S') FROM CFUTENTI ")
            + (selfOnly ? QStringLiteral("WHERE IDRUTENTE = ? ") : QString()) + QStringLiteral("ORDER BY DESUTENTE"));
        if (selfOnly)
            u.addBindValue(m_logged.id);
        u.exec();
        while (u.next()) {
            // A user whose group was not read has no parent item and is left out of the tree.
            QTreeWidgetItem* parent = groups.value(u.value(1).toLongLong());
            if (!parent)
                continue;
            auto* item = new QTreeWidgetItem(parent, { u.value(2).toString() });
            item->setData(0, GroupRole, u.value(1).toLongLong());
            item->setData(0, UserRole, u.value(0).toLongLong());
            const QString image = UserImageKey(u.value(3).toString(), u.value(4).toString());
            item->setData(0, UserImageRole, image);
            item->setIcon(0, UserImage(image));
        }
    }
    m_tree->expandAll();
    updateStatus();
    // When the earlier node is gone, or nothing was selected, the first group becomes current.
    if (!selectNode(keepGroup, keepUser) && m_tree->topLevelItemCount())
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    // Called directly because an empty tree sends no selection signal, and the actions must follow
    // the newly read m_logged in that case too.
    recompute();
}

// The logged-in user's expiries are read again each time the window comes back to the front.
bool TFormUtenti::event(QEvent* event)
{
    // The reading is guarded here because no command surrounds it. The event still goes on to
    // QDialog.
    if (event->type() == QEvent::WindowActivate)
        AdminGuarded(this, [this] {
            m_logged = CurrentAdminUser();
            updateStatus();
        });
    return QDialog::event(event);
}

// Reads the user again at each showing; recompute follows because the allowed actions derive from
// m_logged.
void TFormUtenti::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_logged = CurrentAdminUser();
    updateStatus();
    recompute();
}

// The logged-in user's group and name, and how long the user and its password still last: dark blue,
// the password red once 15 days or fewer are left.
void TFormUtenti::updateStatus()
{
    QString group, userExpiry, pwdExpiry;
    // Stays invalid when the days are null or no record is read, and the password then keeps the
    // blue colour.
    QVariant daysLeft;
    if (TCVStoredProc* proc = AdminStoredProc()) {
        QSqlQuery q(QSqlDatabase::database(proc->connectionName(), false));
        // The left join keeps the user's row, and with it the expiries, even when its group has no
        // record.
        q.prepare(QStringLiteral("SELECT g.DESGRUTENTI, u.DTASCADUSER, u.DTASCADPWD, u.GGSCAD FROM vwfrmCFUTENTI u "
                                 "LEFT JOIN CFGRUTENTI g ON g.IDRGRUTENTI = u.IDRGRUTENTI WHERE u.IDRUTENTE = ?"));
        q.addBindValue(m_logged.id);
        if (q.exec() && q.next()) {
            group = q.value(0).toString();
            // A null date stays an empty string, which is shown below as NESSUNA.
            userExpiry = q.isNull(1) ? QString() : IsoDateToDisplay(q.value(1).toString());
            pwdExpiry = q.isNull(2) ? QString() : IsoDateToDisplay(q.value(2).toString());
            daysLeft = q.isNull(3) ? QVariant() : q.value(3);
        }
    }
    m_statusGruppo->setText(tr("Gruppo: ") + group);
    m_status->setText(tr("Utente: ") + m_logged.name);
    m_scadUtente->setText(tr("Scadenza Utente: ") + (userExpiry.isEmpty() ? tr("NESSUNA") : userExpiry));
    m_scadPwd->setText(tr("Scadenza Password: ") + (pwdExpiry.isEmpty() ? tr("NESSUNA") : pwdExpiry));
    const QColor blue(0, 64, 128);
    // 15 days left gives red and 16 gives blue. Negative counts also fall under the limit and give
    // red.
    const bool soon = daysLeft.isValid() && daysLeft.toInt() <= 15;
    for (QLabel* l : { m_scadUtente, m_scadPwd }) {
        QPalette p = l->palette();
        // Only the password label can turn red; the user's expiry stays blue however near it is.
        p.setColor(QPalette::WindowText, l == m_scadPwd && soon ? QColor(Qt::red) : blue);
        l->setPalette(p);
    }
}

// A negative user id asks for the group node itself. A user is looked for under the given group
// alone, so one that has moved to another group is not found and false is returned.
bool TFormUtenti::selectNode(qint64 group, qint64 user)
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = m_tree->topLevelItem(i);
        if (g->data(0, GroupRole).toLongLong() != group)
            continue;
        if (user < 0) {
            m_tree->setCurrentItem(g);
            return true;
        }
        for (int j = 0; j < g->childCount(); ++j)
            if (g->child(j)->data(0, UserRole).toLongLong() == user) {
                m_tree->setCurrentItem(g->child(j));
                return true;
            }
    }
    return false;
}

// Fills group even when it returns false, and callers use it then for the group level; it is -1
// with nothing selected. The user is read from the database at each call and not taken from the
// tree, so commands work on its present state.
bool TFormUtenti::selectedUser(AdminUser& out, qint64& group) const
{
    QTreeWidgetItem* it = m_tree->currentItem();
    group = it ? it->data(0, GroupRole).toLongLong() : -1;
    if (!it || !it->parent())
        return false;
    out = ReadAdminUser(it->data(0, UserRole).toLongLong());
    return out.found;
}

void TFormUtenti::recompute()
{
    AdminUser sel;
    qint64 group = -1;
    const bool onUser = selectedUser(sel, group);
    // A null pointer tells the rules that no user is selected, and the group id then says which
    // group is meant.
    m_actions = ComputeUsersActions(m_logged, onUser ? &sel : nullptr, group);
    m_crea->setEnabled(m_actions.crea);
    m_creaGr->setEnabled(m_actions.creaGr);
    m_elimina->setEnabled(m_actions.elimina);
    // One action serves both levels, so its text follows the selection.
    m_elimina->setText(onUser ? tr("Elimina &Utente") : tr("Cancella Gruppo"));
    m_popEliminaUtente->setVisible(onUser);
    m_popEliminaUtente->setEnabled(m_actions.elimina);
    // With nothing selected group is -1, and neither delete item appears in the pop-up.
    m_popCancellaGruppo->setVisible(!onUser && group >= 0);
    m_popCancellaGruppo->setEnabled(m_actions.elimina);
    m_escludi->setVisible(m_actions.escludi);
    m_abilita->setVisible(m_actions.abilita);
    // Visibility and enabling are separate flags here: the item can be shown greyed out, while
    // Escludi and Abilita are simply hidden.
    m_disabilita->setVisible(m_actions.disabilitaVisible);
    m_disabilita->setEnabled(m_actions.disabilitaEnabled);
}

// The tree is refreshed whatever the dialog's result, since that result is not looked at.
void TFormUtenti::Crea()
{
    if (!m_actions.crea)
        return;
    TFormDlgNuovoUtente dlg(this);
    dlg.exec();
    Aggiorna();
}

void TFormUtenti::CreaGr()
{
    if (!m_actions.creaGr)
        return;
    TFormNuovoGruppo dlg(this);
    // Puts the dialog into its state for a new group before it is shown; Proprieta uses the same
    // dialog for an existing one.
    dlg.Nuovo();
    dlg.exec();
    Aggiorna();
}

// Deletes the selected user or, at group level, the selected group, each after its own question.
// The tree is read again only when the stored procedure succeeded.
void TFormUtenti::Elimina()
{
    if (!m_actions.elimina || !AdminStoredProc())
        return;
    AdminUser sel;
    qint64 group = -1;
    if (selectedUser(sel, group)) {
        if (ShowMsgDlg(windowTitle(), tr("Confermi Cancellazione dell' Utente ?"), IconDel, BtnSi | BtnNo) != ResultYes)
            return;
        QStringList args { QString::number(sel.id), GetSessionCode() };
        if (CallStoredDel(*AdminStoredProc(), QStringLiteral("pkContPerson"), QStringLiteral("CFUTENTI"), args))
            Aggiorna();
        return;
    }
    if (ShowMsgDlg(windowTitle(), tr("Confermi eliminazione del Gruppo ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    QStringList args { QString::number(group), GetSessionCode() };
    if (CallStoredDel(*AdminStoredProc(), QStringLiteral("pkContPerson"), QStringLiteral("CFGRUTENTI"), args))
        Aggiorna();
}

bool TFormUtenti::userUpdate(qint64 userId, const QString& newGroup)
{
    return UpdateUserGroup(userId, newGroup);
}

void TFormUtenti::Escludi()
{
    AdminUser sel;
    qint64 group = -1;
    if (!m_actions.escludi || !selectedUser(sel, group))
        return;
    if (ShowMsgDlg(windowTitle(), tr("Confermi l'esclusione dal gruppo ?"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return;
    // Leaving a group means being moved to group "0"; the user record itself is kept.
    if (userUpdate(sel.id, QStringLiteral("0")))
        Aggiorna();
    // The keyboard goes back to the tree after the question, whether or not the update succeeded.
    m_tree->setFocus();
}

// Calls the same stored function as Disabilita, with "A" in place of "D". Enabling asks for no
// confirmation.
void TFormUtenti::Abilita()
{
    AdminUser sel;
    qint64 group = -1;
    if (!m_actions.abilita || !selectedUser(sel, group) || !AdminStoredProc())
        return;
    QStringList args { QString::number(sel.id), QStringLiteral("A"), GetSessionCode() };
    if (CallStoredFunction(*AdminStoredProc(), QStringLiteral("pkContPerson"), QStringLiteral("fnCFUtentiAbilDisab"), args))
        Aggiorna();
}

// Tests the enabled flag and not the visible one, because the item can be shown while the command
// is not allowed.
void TFormUtenti::Disabilita()
{
    AdminUser sel;
    qint64 group = -1;
    if (!m_actions.disabilitaEnabled || !selectedUser(sel, group) || !AdminStoredProc())
        return;
    if (ShowMsgDlg(windowTitle(), tr("Confermi disabilitazione dell' Utente ?"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return;
    QStringList args { QString::number(sel.id), QStringLiteral("D"), GetSessionCode() };
    if (CallStoredFunction(*AdminStoredProc(), QStringLiteral("pkContPerson"), QStringLiteral("fnCFUtentiAbilDisab"), args))
        Aggiorna();
}

// A user opens the detail dialog. A group opens its own dialog for administrators, and only with
// an id above 1: groups 0 and 1 open nothing, nor does an empty selection with its -1.
void TFormUtenti::Proprieta()
{
    AdminUser sel;
    qint64 group = -1;
    if (selectedUser(sel, group)) {
        TFormDlgDettUtenti dlg(sel.id, this);
        dlg.exec();
    } else if (IsAdministratorType(m_logged.type) && group > 1) {
        TFormNuovoGruppo dlg(this);
        dlg.Proprieta(group);
        dlg.exec();
    }
    // The tree is read again in each case, because both dialogs may have changed what it shows.
    Aggiorna();
}


void TFormUtenti::retranslateUi() { RetranslateCaptions(this); }

// Qt sends LanguageChange when a translator is installed or removed; the captions are renewed
// before the base class handles the event.
void TFormUtenti::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan
