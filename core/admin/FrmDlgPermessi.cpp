/*
 * Shows the menu rights of one user or one group and sends the edits to the server. Execute builds
 * TFormDlgPermessi, lets AggiornaMenu load nodes and leaves into m_menu and opens the dialog only
 * if that worked. A click on a node or leaf sets the target that Proprieta edits in
 * TFormDlgProprieta, which turns a string of 0 and 1 into check boxes and back. Edits stay in
 * m_menu, marked as changed, until Applica sends them, nodes before leaves. m_node and m_leaf
 * point into m_menu, so they are reset whenever it is rebuilt.
 */
#include "core/admin/FrmDlgPermessi.h"
#include "core/controls/Captions.h"
#include "core/data/CallFeedback.h"

#include "core/admin/AdminSupport.h"
#include "base/MsgDlg.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

#include <QEvent>
#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan {

namespace {
// Index 0 to 6 is position 1 to 7 of the rights string. The same index ties object name, caption
// and stored right together, so an entry cannot be moved in one list alone.
const char* const BoxNames[7] = { "ChkAccesso", "ChkLettura", "ChkInserimento", "ChkModifica", "ChkCancellazione", "ChkStampa",
    "ChkTabelleCollegate" };
const char* const BoxCaptions[7] = { "Accesso", "Lettura", "Inserimento", "Modifica", "Cancellazione", "Stampa",
    "Abilitazione Inserimento\nTabelle Collegate" };

// Positions count from 1. A string too short to reach the position reads as not granted: with 101,
// position 3 is true and position 4 is false.
bool at(const QString& s, int position) { return s.size() >= position && s.at(position - 1) == QLatin1Char('1'); }

// The images of the tree: closed and open folder, and the pictures of the leaves.
QList<QIcon> menuImages()
{
    QStyle* st = QApplication::style();
    // The order is the image number: 0 and 1 must match the constants below, and 2 and 3 are the
    // leaf pictures chosen in AggiornaMenu.
    return { st->standardIcon(QStyle::SP_DirClosedIcon), st->standardIcon(QStyle::SP_DirOpenIcon),
        st->standardIcon(QStyle::SP_FileIcon), st->standardIcon(QStyle::SP_FileDialogDetailedView) };
}
constexpr int ClosedImage = 0;
constexpr int OpenImage = 1;
} // namespace

// ------------------------------------------------------------------------------ properties

TFormDlgProprieta::TFormDlgProprieta(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDlgProprieta"));
    TrCaption(this, QT_TR_NOOP("Proprietà"), tr, CaptionRole::WindowTitle);
    auto* lay = new QVBoxLayout(this);
    m_descr = new QLabel(this);
    m_descr->setObjectName(QStringLiteral("LblDescrizione"));
    m_group = new QLabel(this);
    m_group->setObjectName(QStringLiteral("LblGruppo"));
    m_user = new QLabel(this);
    m_user->setObjectName(QStringLiteral("LblUtente"));
    lay->addWidget(m_descr);
    lay->addWidget(m_group);
    lay->addWidget(m_user);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        auto* b = new QCheckBox(tr(BoxCaptions[i]), this);
        b->setObjectName(QLatin1String(BoxNames[i]));
        grid->addWidget(b, i, 0);
        m_boxes << b;
    }
    m_speciali = new QListWidget(this);
    m_speciali->setObjectName(QStringLiteral("ChkListSpeciali"));
    // Row i - 1 of the list is position 10 + i of the rights string, so the ten rows cover
    // positions 11 to 20.
    for (int i = 1; i <= 10; ++i) {
        auto* it = new QListWidgetItem(tr("Speciale %1").arg(i), m_speciali);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    grid->addWidget(m_speciali, 0, 1, 7, 1);
    lay->addLayout(grid);
    // "Accesso" carries the seven boxes with it; the special rights stay as they are.
    connect(m_boxes[0], &QCheckBox::clicked, this, [this](bool on) {
        // clicked is sent for the user's click and not for setChecked, so neither Load nor this
        // loop starts the handler again.
        for (QCheckBox* b : m_boxes)
            b->setChecked(on);
    });
    auto* buttons = new QHBoxLayout;
    auto* ok = TrCaption(new QPushButton(this), QT_TR_NOOP("Applica"), tr);
    ok->setObjectName(QStringLiteral("BtnApplica"));
    auto* cancel = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    cancel->setObjectName(QStringLiteral("BtnAnnulla"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TFormDlgProprieta::Applica);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QCheckBox* TFormDlgProprieta::Box(int position) const
{
    // Takes the position as counted in the rights string, from 1; outside 1 to 7 the answer is a
    // null pointer.
    return position >= 1 && position <= 7 ? m_boxes[position - 1] : nullptr;
}

void TFormDlgProprieta::Load(const QString& rights, const QString& description, const QString& leafCaption, const QString& group,
    const QString& user)
{
    // Kept whole because positions 8 to 10 have no control in this dialog; Rights takes them from
    // this copy.
    m_rights = rights;
    for (int i = 0; i < 7; ++i)
        m_boxes[i]->setChecked(at(rights, i + 1));
    for (int i = 0; i < 10; ++i)
        m_speciali->item(i)->setCheckState(at(rights, 11 + i) ? Qt::Checked : Qt::Unchecked);
    static const QStringList headed { QStringLiteral("Impegni"), QStringLiteral("Liquidazioni"), QStringLiteral("Mandati") };
    // Three leaves give the first special right a label of its own. For a node the leaf caption is
    // empty, so the general label is used. The right stays at position 11 in both cases.
    m_speciali->item(0)->setText(headed.contains(leafCaption) ? tr("Abilita Modifica Testata Impegno") : tr("Speciale 1"));
    m_descr->setText(description);
    m_group->setText(tr("Gruppo : ") + group);
    // An empty user name, as passed for a group, leaves this line blank.
    m_user->setText(user.isEmpty() ? QString() : tr("Utente : ") + user);
}

QString TFormDlgProprieta::Rights() const
{
    // The result has exactly 20 characters: a short string is filled up with 0 and a long one is
    // cut. From 1010000110 the last three, 1, 1 and 0, stay at positions 8 to 10, and the loops
    // below write the other positions from the controls.
    QString s = m_rights.leftJustified(20, QLatin1Char('0'), true);
    for (int i = 0; i < 7; ++i)
        s[i] = m_boxes[i]->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    for (int i = 0; i < 10; ++i)
        s[10 + i] = m_speciali->item(i)->checkState() == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// Stores nothing itself: the caller reads Rights after exec, while the dialog object still exists.
void TFormDlgProprieta::Applica() { accept(); }

// ------------------------------------------------------------------------------ the rights dialog

TFormDlgPermessi::TFormDlgPermessi(Mode mode, qint64 ownerId, QWidget* parent)
    : QDialog(parent)
    , m_mode(mode)
    , m_owner(ownerId)
{
    // Builds and connects the window and reads the names of the owner. The tree stays empty until
    // AggiornaMenu is called.
    setObjectName(QStringLiteral("FormDlgPermessi"));
    TrCaption(this, QT_TR_NOOP("Permessi"), tr, CaptionRole::WindowTitle);
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    QAction* prop = TrCaption(bar->addAction(QString(), this, [this, bar] { AdminGuarded(bar, [this] { Proprieta(); }); }), QT_TR_NOOP("Proprietà"), tr);
    prop->setObjectName(QStringLiteral("ActProprieta"));
    QAction* esci = TrCaption(bar->addAction(QString(), this, &QDialog::reject), QT_TR_NOOP("Esci"), tr);
    esci->setObjectName(QStringLiteral("ActEsci"));
    lay->addWidget(bar);
    auto* split = new QSplitter(this);
    m_tree = new QTreeWidget(split);
    m_tree->setObjectName(QStringLiteral("TreeMenu"));
    m_tree->header()->hide();
    m_list = new QTreeWidget(split);
    m_list->setObjectName(QStringLiteral("ListFoglie"));
    m_list->setHeaderLabels({ tr("Programma"), tr("Descrizione") });
    m_list->setRootIsDecorated(false);
    lay->addWidget(split, 1);
    auto* buttons = new QHBoxLayout;
    auto* applica = TrCaption(new QPushButton(this), QT_TR_NOOP("Applica"), tr);
    applica->setObjectName(QStringLiteral("BtnApplica"));
    auto* chiudi = TrCaption(new QPushButton(this), QT_TR_NOOP("Chiudi"), tr);
    chiudi->setObjectName(QStringLiteral("BtnChiudi"));
    buttons->addStretch();
    buttons->addWidget(applica);
    buttons->addWidget(chiudi);
    lay->addLayout(buttons);
    // An exception while the rights are sent is shown and closes the dialog.
    connect(applica, &QPushButton::clicked, this, [this, applica] {
        // The result of Applica is dropped by the lambda, so a refusal by the server leaves the
        // dialog open. After an exception Applica may not have reached its own
        // restoreOverrideCursor, so the wait cursor is taken off here.
        if (!AdminGuarded(applica, [this] { Applica(); })) {
            QApplication::restoreOverrideCursor();
            reject();
        }
    });
    connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);

    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) { AdminGuarded(m_tree, [this, it] { ClickNode(it); }); });
    connect(m_tree, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* it) {
        // The number in the item's data and the icon are changed together, so that both tell the
        // same state of the folder.
        it->setData(0, TreeImageRole, OpenImage);
        it->setIcon(0, menuImages().at(OpenImage));
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* it) {
        it->setData(0, TreeImageRole, ClosedImage);
        it->setIcon(0, menuImages().at(ClosedImage));
    });
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) { AdminGuarded(m_list, [this, it] { ClickLeaf(it); }); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* it) {
        AdminGuarded(m_list, [this, it] {
            // Makes this row the target first, so that Proprieta edits the leaf under the double
            // click and not an earlier choice.
            ClickLeaf(it);
            Proprieta();
        });
    });
    // The pop-up menu works on what has the focus: the list's leaf, else the tree's node.
    for (QTreeWidget* w : { m_tree, m_list }) {
        // With this policy the actions of a widget form its pop-up menu, so each of the two trees
        // gets its own action, bound to it through w.
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* a = TrCaption(new QAction(w), QT_TR_NOOP("Proprietà"), tr);
        connect(a, &QAction::triggered, this, [this, w] {
            AdminGuarded(w, [this, w] {
                // Makes the current row the target before Proprieta opens. From the tree this also
                // drops a leaf chosen earlier, so the node is what gets edited.
                if (w == m_list && m_list->currentItem())
                    ClickLeaf(m_list->currentItem());
                else if (w == m_tree && m_tree->currentItem())
                    ClickNode(m_tree->currentItem());
                Proprieta();
            });
        });
        w->addAction(a);
    }
    // Must come before the title, which uses the name read here.
    readOwner();
    setWindowTitle(m_mode == Mode::User ? tr("Permessi utente  :  ") + m_ownerName : tr("Profilo Gruppo :   ") + m_ownerName);
}

TFormDlgPermessi::~TFormDlgPermessi() = default;

void TFormDlgPermessi::readOwner()
{
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc)
        return;
    QSqlQuery q(QSqlDatabase::database(proc->connectionName(), false));
    // Both queries have the same shape, one bound id and two columns, so the code below serves
    // either mode. The left join keeps a user whose group has no row. For a group the same column
    // is asked for twice and gives both names.
    if (m_mode == Mode::User)
        q.prepare(QStringLiteral("SELECT u.DESUTENTE, g.DESGRUTENTI FROM CFUTENTI u LEFT JOIN CFGRUTENTI g ON g.IDRGRUTENTI = "
                                 "u.IDRGRUTENTI WHERE u.IDRUTENTE = ?"));
    else
        q.prepare(QStringLiteral("SELECT DESGRUTENTI, DESGRUTENTI FROM CFGRUTENTI WHERE IDRGRUTENTI = ?"));
    q.addBindValue(m_owner);
    if (q.exec() && q.next()) {
        m_ownerName = q.value(0).toString();
        m_groupName = q.value(1).toString();
    }
}

// The result is true only when the dialog was accepted, so false covers a failed load as well as a
// cancel.
bool TFormDlgPermessi::Execute(Mode mode, qint64 ownerId, QWidget* parent)
{
    // A failure or an exception while the rights are read: the message is shown, the dialog is not.
    std::unique_ptr<TFormDlgPermessi> dlg;
    // Holds the answer of AggiornaMenu, because a load that returns false must stop the dialog
    // just like one that throws.
    bool loaded = false;
    if (!AdminGuarded(parent, [&] {
            dlg = std::make_unique<TFormDlgPermessi>(mode, ownerId, parent);
            loaded = dlg->AggiornaMenu(true);
        })
        || !loaded)
        return false;
    const bool ok = dlg->exec() == QDialog::Accepted;
    // The dialog is destroyed before the next call takes off an override cursor; if none is set,
    // that call does nothing.
    dlg.reset();
    QApplication::restoreOverrideCursor();
    return ok;
}

// Asks the server for the name of the node view, checks that name, then reads nodes and leaves.
// With buildTree false it stops after the check, and m_menu is left empty.
bool TFormDlgPermessi::AggiornaMenu(bool buildTree, QString* viewName)
{
    m_list->clear();
    // Both pointers lead into the old m_menu, which is replaced just below, so they have to be
    // cleared along with it.
    m_node = nullptr;
    m_leaf = nullptr;
    m_leafTarget = false;
    m_menu = std::make_unique<TDBMenu>();
    m_menu->SetImages(menuImages());
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc)
        return false;
    const bool user = m_mode == Mode::User;
    // Index 2 is the slot through which the function hands back the name of the view.
    QStringList args { QString::number(m_owner), GetSessionCode(), QStringLiteral("?") };
    if (!CallStoredFunction(*proc, QStringLiteral("pkContSecurity"), user ? QStringLiteral("fnVwCFMenuNodiPer") : QStringLiteral("fnVwCFMenuNodiProf"),
            args))
        return false;
    const QString view = args.at(2);
    if (viewName)
        *viewName = view;
    // The name comes from the server, but it is spelled into the text: only a plain identifier.
    if (!IsSqlIdentifier(view)) {
        ShowMsgDlg(windowTitle(), tr("Vista dei permessi non valida: %1").arg(view), IconError, BtnOk);
        return false;
    }
    if (!buildTree)
        return true;
    // The mode picks the owner column and the leaf view from fixed names. Names cannot be bound as
    // parameters, so they are put into the text, while the owner id is bound.
    const QString owner = user ? QStringLiteral("IDRUTENTE") : QStringLiteral("IDRGRUTENTI");
    const QString leaves = user ? QStringLiteral("VWCFMENUFOGLIEPER") : QStringLiteral("VWCFMENUFOGLIEPROF");
    QSqlDatabase db = QSqlDatabase::database(proc->connectionName(), false);
    QSqlQuery n(db);
    // The rows are read once from first to last, so the result need not be kept for moving back.
    n.setForwardOnly(true);
    n.prepare(QStringLiteral("SELECT IDMENU, IDMENUPADRE, DESMENU, NUMICONA, PERMESSI FROM %1 WHERE %2 = ? ORDER BY IDMENU").arg(view, owner));
    n.addBindValue(m_owner);
    if (!n.exec()) {
        ShowMsgDlg(windowTitle(), FailureReason(n.lastError()), IconError, BtnOk);
        return false;
    }
    // The nodes have to be in m_menu before the leaves are read, because a leaf finds its parent
    // there by id.
    while (n.next())
        m_menu->AddNode(n.value(0).toLongLong(), n.value(1).toLongLong(), AdminDisplayText(n.value(2).toString()), ClosedImage,
            n.value(4).toString());
    QSqlQuery l(db);
    l.setForwardOnly(true);
    l.prepare(QStringLiteral("SELECT IDMENUFOGLIA, IDMENUPADRE, CAPTION, DESMENUFOGLIA, FILEESEGUIBILE, PERMESSI, MSKSPECIALE, NUMICONA "
                             "FROM %1 WHERE %2 = ? ORDER BY IDMENUFOGLIA, IDMENUPADRE")
                  .arg(leaves, owner));
    l.addBindValue(m_owner);
    if (!l.exec()) {
        ShowMsgDlg(windowTitle(), FailureReason(l.lastError()), IconError, BtnOk);
        return false;
    }
    while (l.next()) {
        TItemMenu* node = m_menu->FindItemById(l.value(1).toLongLong());
        // A leaf whose parent is not among the nodes read above has no place in the tree and is
        // left out.
        if (!node)
            continue;
        // NUMICONA 3 gives picture 3 and other values give 2: a 7 becomes 2, and so does a null,
        // which reads as 0. The folder pictures 0 and 1 are therefore not given to leaves.
        node->AddLeaf(l.value(0).toLongLong(), l.value(7).toInt() == 3 ? 3 : 2, l.value(6).toString(), l.value(5).toString(),
            AdminDisplayText(l.value(3).toString()), l.value(4).toString(), AdminDisplayText(l.value(2).toString()));
    }
    // The tree is filled from m_menu, so this comes after both queries.
    m_menu->FillTree(m_tree);
    return true;
}

bool TFormDlgPermessi::Modifica(const QString& function, const QString& itemId, const QString& rights)
{
    // Sends one single change. False means that there is no procedure object or that the call
    // failed, and Applica stops at that point.
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc)
        return false;
    // The session code goes too: the server checks that this session may change these rights.
    QStringList args { QString::number(m_owner), MenuIdForCall(itemId), rights, GetSessionCode() };
    return CallStoredFunction(*proc, QStringLiteral("pkContSecurity"), function, args);
}

bool TFormDlgPermessi::Applica(const QVector<Change>& changes)
{
    const bool user = m_mode == Mode::User;
    // Pass 0 sends the nodes and pass 1 the leaves, whatever their order in the list. The first
    // refusal ends both loops, so the changes after it are not sent.
    for (int pass = 0; pass < 2; ++pass)
        for (const Change& c : changes) {
            // For a leaf the condition holds in pass 0 and skips it; for a node it holds in pass
            // 1.
            if (c.leaf != (pass == 1))
                continue;
            const QString fn = user ? (c.leaf ? QStringLiteral("fnCFPermessiUpdRwTree") : QStringLiteral("fnCFPermessiUpdFwTree"))
                                    : (c.leaf ? QStringLiteral("fnCFProfiliUpdRwTree") : QStringLiteral("fnCFProfiliUpdFwTree"));
            if (!Modifica(fn, c.itemId, c.rights))
                return false;
        }
    return true;
}

bool TFormDlgPermessi::Applica()
{
    if (!m_menu)
        return false;
    // Takes copies of id and rights of the marked items, nodes first. Items without the mark are
    // not sent, even if ClickNode has rewritten their rights.
    QVector<Change> changes;
    for (int i = 0; i < m_menu->Count(); ++i) {
        TItemMenu* node = m_menu->Items(i);
        if (node->Changed)
            changes.append({ QString::number(node->Id), node->Rights, false });
    }
    for (int i = 0; i < m_menu->Count(); ++i) {
        TItemMenu* node = m_menu->Items(i);
        for (int j = 0; j < node->LeafCount(); ++j)
            if (node->Leaf(j)->Changed)
                changes.append({ QString::number(node->Leaf(j)->Id), node->Leaf(j)->Rights, true });
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = Applica(changes);
    QApplication::restoreOverrideCursor();
    // A refusal keeps every mark, so that "Applica" can be pressed again.
    if (!ok)
        return false;
    // Asks for the view again without reading it, and the answer is not used because the dialog
    // closes next. Afterwards m_menu is empty and the marks are gone with it.
    AggiornaMenu(false);
    accept();
    return true;
}

QString TFormDlgPermessi::NormaliseNodeRights(const QString& rights)
{
    // A node is either open or shut. An empty string or a leading 0 gives twenty zeros; otherwise
    // the first character is kept and nineteen ones follow, so 1010 becomes twenty ones.
    if (rights.isEmpty() || rights.at(0) == QLatin1Char('0'))
        return QString(20, QLatin1Char('0'));
    return rights.left(1) + QString(19, QLatin1Char('1'));
}

void TFormDlgPermessi::ClickNode(QTreeWidgetItem* treeNode)
{
    if (!m_menu || !treeNode)
        return;
    TItemMenu* node = m_menu->FindItemByTreeNode(treeNode);
    if (!node)
        return;
    m_list->clear();
    m_menu->FillListView(treeNode, m_list);
    // From here on Proprieta edits this node, until a leaf of it is clicked. A leaf chosen under
    // another node must not survive the change, so both leaf members are reset.
    m_node = node;
    m_leaf = nullptr;
    m_leafTarget = false;
    node->Rights = NormaliseNodeRights(node->Rights); // not a change of its own
    treeNode->setData(0, TreeSelectedImageRole, OpenImage);
    // Needed when the call does not come from a click, as in SelectNode. The test avoids selecting
    // an item that is already current.
    if (m_tree->currentItem() != treeNode)
        m_tree->setCurrentItem(treeNode);
}

void TFormDlgPermessi::ClickLeaf(QTreeWidgetItem* listItem)
{
    if (!m_node || !listItem)
        return;
    // The leaf is found by the caption in column 0 among the leaves of m_node, so a node must have
    // been clicked before.
    if (TItemLeaf* leaf = m_node->FindLeafByCaption(listItem->text(0))) {
        m_leaf = leaf;
        m_leafTarget = true;
    }
}

bool TFormDlgPermessi::SelectNode(qint64 menuId)
{
    // Without a menu, or with an id it does not hold, nothing changes and the answer is false.
    // Otherwise the effect is that of a click on the node.
    QTreeWidgetItem* it = m_menu ? m_menu->FindNodeById(menuId) : nullptr;
    if (!it)
        return false;
    ClickNode(it);
    return true;
}

bool TFormDlgPermessi::SelectLeaf(const QString& caption)
{
    // Searches the rows now in the list, so the node that holds the leaf has to be selected first.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->text(0) == caption) {
            m_list->setCurrentItem(m_list->topLevelItem(i));
            ClickLeaf(m_list->topLevelItem(i));
            return m_leafTarget;
        }
    return false;
}

bool TFormDlgPermessi::Proprieta()
{
    if (!m_node)
        return false; // nothing clicked yet
    TFormDlgProprieta dlg(this);
    // The leaf is the target only if one was clicked after the node; otherwise the node itself is
    // edited. The choice is kept in a local, so loading and storing refer to the same item.
    const bool leaf = m_leafTarget && m_leaf;
    dlg.Load(leaf ? m_leaf->Rights : m_node->Rights, leaf ? m_leaf->Caption : m_node->Text, leaf ? m_leaf->Caption : QString(),
        m_groupName, m_mode == Mode::User ? m_ownerName : QString());
    // Cancelling leaves both the rights and the mark as they were.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    if (leaf) {
        // The edit stays in m_menu for now. The mark is set even if no box was altered, and it is
        // what Applica looks for when it collects the changes.
        m_leaf->Rights = dlg.Rights();
        m_leaf->Changed = true;
    } else {
        m_node->Rights = dlg.Rights();
        m_node->Changed = true;
    }
    return true;
}


void TFormDlgProprieta::retranslateUi() { RetranslateCaptions(this); }

void TFormDlgProprieta::changeEvent(QEvent* event)
{
    // The captions are set again while the dialog is open, and the event still goes on to QDialog.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan
