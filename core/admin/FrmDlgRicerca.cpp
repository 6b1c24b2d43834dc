/*
 * Lists groups or users as flat tree rows so that the caller can read back one id and name. The
 * constructor builds the widgets and then runs a single query, so the rows are a snapshot from
 * that moment. Each row carries its id in column 0 under Qt::UserRole, which select and chosenId
 * read back. The getters look only at the current row, so whether OK or Annulla closed the dialog
 * must be taken from its result.
 */
#include "core/admin/FrmDlgRicerca.h"
#include "core/controls/Captions.h"

#include "core/admin/AdminSupport.h"

#include <QEvent>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan {

TFormDlgRicerca::TFormDlgRicerca(Mode mode, QWidget* parent, bool onlyWithoutGroup)
    : QDialog(parent)
{
    const bool groups = mode == Mode::Groups;
    setObjectName(QStringLiteral("FormDlgRicerca"));
    setWindowTitle(groups ? tr("Ricerca Gruppi") : tr("Ricerca Utenti"));
    auto* lay = new QVBoxLayout(this);
    auto* label = new QLabel(groups ? tr("Lista Gruppi") : tr("Lista Utenti"), this);
    lay->addWidget(label);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeRicerca"));
    m_tree->header()->hide();
    m_tree->setRootIsDecorated(false);
    lay->addWidget(m_tree, 1);
    auto* h = new QHBoxLayout;
    auto* ok = TrCaption(new QPushButton(this), QT_TR_NOOP("OK"), tr);
    ok->setDefault(true);
    auto* cancel = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    h->addStretch();
    h->addWidget(ok);
    h->addWidget(cancel);
    lay->addLayout(h);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    TCVStoredProc* proc = AdminStoredProc();
    // The dialog still opens without a procedure object, but its tree is empty and chosenId gives
    // -1.
    if (!proc)
        return;
    // The false makes Qt return the named connection without trying to open it.
    QSqlQuery q(QSqlDatabase::database(proc->connectionName(), false));
    if (groups)
        q.exec(QStringLiteral("SELECT IDRGRUTENTI, DESGRUTENTI, '', '' FROM CFGRUTENTI ORDER BY IDRGRUTENTI"));
    else
        q.exec(QStringLiteral("SELECT IDRUTENTE, DESUTENTE, COALESCE(TIPUTENTE, 'U'), COALESCE(INDATTIVO, 'S') FROM CFUTENTI")
            + (onlyWithoutGroup ? QStringLiteral(" WHERE IDRGRUTENTI = 0") : QString()) + QStringLiteral(" ORDER BY DESUTENTE"));
    // A failed query gives no rows here, so it looks the same as an empty table.
    while (q.next()) {
        auto* it = new QTreeWidgetItem(m_tree, { q.value(1).toString() });
        it->setData(0, Qt::UserRole, q.value(0).toLongLong());
        it->setIcon(0, UserImage(groups ? GroupImageKey() : UserImageKey(q.value(2).toString(), q.value(3).toString())));
    }
    // With the first row current, OK pressed straight away returns that row.
    if (m_tree->topLevelItemCount())
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
}

int TFormDlgRicerca::count() const { return m_tree->topLevelItemCount(); }

// An id that is not listed leaves the current row as it was.
bool TFormDlgRicerca::select(qint64 id)
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (m_tree->topLevelItem(i)->data(0, Qt::UserRole).toLongLong() == id) {
            m_tree->setCurrentItem(m_tree->topLevelItem(i));
            return true;
        }
    return false;
}

qint64 TFormDlgRicerca::chosenId() const
{
    QTreeWidgetItem* it = m_tree->currentItem();
    return it ? it->data(0, Qt::UserRole).toLongLong() : -1;
}

QString TFormDlgRicerca::chosenName() const
{
    QTreeWidgetItem* it = m_tree->currentItem();
    return it ? it->text(0) : QString();
}


void TFormDlgRicerca::retranslateUi() { RetranslateCaptions(this); }

void TFormDlgRicerca::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan
