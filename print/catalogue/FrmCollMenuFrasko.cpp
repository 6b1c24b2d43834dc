/*
 * Lets the user choose menu folders in a tree and turns the choice into a text of ids joined by
 * semicolons, and back. The constructor first loads the folders this user may see from a view
 * named by a stored function, then selects the ids of the incoming text. Incoming ids without a
 * node in the tree are set aside and added again on confirmation, so one user's save does not drop
 * links that only another can see. ShowForm runs the whole exchange modally.
 */
#include "print/catalogue/FrmCollMenuFrasko.h"
#include "core/controls/Captions.h"

#include "base/MsgDlg.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "print/catalogue/CatalogueContext.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace corvan {

// An empty piece counts as a bad number too: "5;;7" gives 5 alone with ok false, and "5;7;" gives
// 5 and 7 with ok false. A blank text is a valid empty list.
QList<qint64> LeggiCollMenu(const QString& list, bool* ok)
{
    QList<qint64> ids;
    if (ok)
        *ok = true;
    if (list.trimmed().isEmpty())
        return ids;
    for (const QString& piece : list.split(QLatin1Char(';'))) {
        bool good = false;
        const qint64 id = piece.trimmed().toLongLong(&good);
        if (!good) {
            if (ok)
                *ok = false;
            break;
        }
        ids << id;
    }
    return ids;
}

QString ComponiCollMenu(const QList<qint64>& idsInTreeOrder)
{
    QString list;
    // Each id goes in front with its separator, so 3, 8, 12 grows to "12;8;3;" and the last
    // semicolon is then cut off.
    for (qint64 id : idsInTreeOrder)
        list = QString::number(id) + QLatin1Char(';') + list;
    if (!list.isEmpty())
        list.chop(1);
    return list;
}

int TFormCollMenuFrasko::ShowForm(QString& collMenu)
{
    TFormCollMenuFrasko dlg(collMenu);
    const int result = dlg.exec() == QDialog::Accepted ? 1 : 2;
    // The caller's text is overwritten in both cases, so a caller must look at the result before
    // keeping it.
    collMenu = result == 1 ? dlg.Answer() : QString();
    return result;
}

TFormCollMenuFrasko::TFormCollMenuFrasko(const QString& collMenu, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCollMenuFrasko"));
    TrCaption(this, QT_TR_NOOP("Impostazioni Visibilità nel Menù"), tr, CaptionRole::WindowTitle);
    auto* root = new QVBoxLayout(this);
    TreeMenu = new QTreeWidget(this);
    TreeMenu->setObjectName(QStringLiteral("TreeMenu"));
    TreeMenu->setHeaderHidden(true);
    // Each click switches one folder on or off, so the selection itself is the set of chosen
    // folders.
    TreeMenu->setSelectionMode(QAbstractItemView::MultiSelection);
    root->addWidget(TreeMenu, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnApplica = TrCaption(new QPushButton(this), QT_TR_NOOP("Applica"), tr);
    BtnApplica->setObjectName(QStringLiteral("BtnApplica"));
    BtnAnnulla = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    BtnAnnulla->setObjectName(QStringLiteral("BtnAnnulla"));
    buttons->addWidget(BtnApplica);
    buttons->addWidget(BtnAnnulla);
    root->addLayout(buttons);
    resize(360, 480);

    m_menu.SetImages({ style()->standardIcon(QStyle::SP_DirClosedIcon), style()->standardIcon(QStyle::SP_DirOpenIcon) });
    // Connected before mark runs, so the folders that mark expands also get the open icon.
    connect(TreeMenu, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* it) {
        it->setIcon(0, it->treeWidget()->style()->standardIcon(QStyle::SP_DirOpenIcon));
    });
    connect(TreeMenu, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* it) {
        it->setIcon(0, it->treeWidget()->style()->standardIcon(QStyle::SP_DirClosedIcon));
    });
    connect(BtnApplica, &QPushButton::clicked, this, [this] { ApplicaClick(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);

    m_answer.clear();
    // The tree must be filled before marking: with no nodes to find, mark would treat each id as
    // one the user cannot see.
    load();
    mark(collMenu);
}

void TFormCollMenuFrasko::load()
{
    TCVStoredProc* proc = catalogue::CatalogueStoredProc();
    // The third argument is a place holder; after the call the name of the view is read from the
    // same position.
    QStringList args { QString::number(catalogue::CatalogueUserId()), GetSessionCode(), QStringLiteral("?") };
    if (!proc || !CallStoredFunction(proc, QStringLiteral("pkContSecurity"), QStringLiteral("fnVwCFMenuNodiPer"), args)) {
        m_error = tr("Impossibile leggere i nodi del menù dell'utente.");
        return;
    }
    const QString view = args.value(2).trimmed();
    // the name of a view goes into the text: only a plain identifier is accepted
    if (!IsSqlIdentifier(view)) {
        m_error = tr("Impossibile leggere i nodi del menù dell'utente.");
        ShowMsgDlg(AppMessageCaption, m_error, IconError, BtnOk);
        return;
    }
    QSqlQuery q(catalogue::CatalogueDatabase());
    q.prepare(QStringLiteral("SELECT IDMENU, IDMENUPADRE, DESMENU, NUMICONA, PERMESSI FROM ") + view
        + QStringLiteral(" WHERE IDRUTENTE = ? ORDER BY IDMENUPADRE, IDMENU"));
    q.addBindValue(catalogue::CatalogueUserId());
    if (!q.exec()) {
        m_error = tr("Impossibile leggere i nodi del menù dell'utente.");
        ShowMsgDlg(AppMessageCaption, m_error, IconError, BtnOk);
        return;
    }
    // parents before children, whatever the order of the ids
    struct Node { qint64 id, parent; QString text; int icon; QString rights; };
    std::vector<Node> nodes;
    while (q.next())
        nodes.push_back({ q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toInt(), q.value(4).toString() });
    // Id 0 stands for the root and counts as placed. Passes repeat until one adds nothing: with 5
    // under 9 listed before 9 under 0, the first pass adds 9 and the second adds 5. A node that is
    // its own parent is added at once.
    QSet<qint64> placed { 0 };
    for (bool progress = true; progress;) {
        progress = false;
        for (const Node& n : nodes)
            if (!placed.contains(n.id) && (placed.contains(n.parent) || n.parent == n.id)) {
                m_menu.AddNode(n.id, n.parent, n.text, 0, n.rights);
                placed.insert(n.id);
                progress = true;
            }
    }
    // What is left has a parent that is not in the view, or sits in a loop of parents; these nodes
    // are still added, in query order.
    for (const Node& n : nodes)
        if (!placed.contains(n.id))
            m_menu.AddNode(n.id, n.parent, n.text, 0, n.rights);
    m_menu.FillTree(TreeMenu);
}

// Opens the branches above each selected folder so that it can be seen. Ids without a node are
// kept once each in m_unseen for ApplicaClick.
void TFormCollMenuFrasko::mark(const QString& collMenu)
{
    // a piece that is not a number stops the marking: what came before stays marked
    for (qint64 id : LeggiCollMenu(collMenu)) {
        if (QTreeWidgetItem* it = m_menu.FindNodeById(id)) {
            it->setSelected(true);
            for (QTreeWidgetItem* p = it->parent(); p; p = p->parent())
                p->setExpanded(true);
        } else if (!m_unseen.contains(id)) {
            m_unseen << id;
        }
    }
}

void TFormCollMenuFrasko::ApplicaClick()
{
    QList<qint64> ids;
    for (QTreeWidgetItemIterator it(TreeMenu); *it; ++it)
        if ((*it)->isSelected())
            if (TItemMenu* m = m_menu.FindItemByTreeNode(*it))
                ids << m->Id;
    // With folders 3 and 8 selected in tree order and 40 unseen, the answer is "8;3;40".
    m_answer = ComponiCollMenu(ids);
    // links to folders this user cannot see were set by someone who can: they are kept
    for (qint64 id : m_unseen)
        if (!ids.contains(id))
            m_answer += (m_answer.isEmpty() ? QString() : QStringLiteral(";")) + QString::number(id);
    accept();
}


void TFormCollMenuFrasko::retranslateUi() { RetranslateCaptions(this); }

void TFormCollMenuFrasko::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan
