#include "print/catalogue/FrameStampePers.h"

#include "core/base/MsgDlg.h"
#include "print/catalogue/FrmStampe.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QSqlQuery>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan {

QStringList DividiCollMenu(const QString& collMenu)
{
    QStringList parts;
    for (const QString& p : collMenu.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        parts << p.trimmed();
    parts.sort();
    return parts;
}

TFrameFrasko::TFrameFrasko(QWidget* parent)
    : QWidget(parent)
{
    auto* root = new QHBoxLayout(this);
    m_button = new QToolButton;
    m_button->setObjectName(QStringLiteral("BtnExpColl"));
    m_button->setToolTip(QWidget::tr("Visualizza stampe personalizzate"));
    m_button->setFixedWidth(22);
    root->addWidget(m_button, 0, Qt::AlignTop);
    m_data = new QWidget;
    m_data->setObjectName(QStringLiteral("PnlDati"));
    m_data->setFixedWidth(328);
    auto* v = new QVBoxLayout(m_data);
    v->addWidget(new QLabel(QWidget::tr("STAMPE")));
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("DBTreeViewStampe"));
    m_tree->setHeaderHidden(true);
    v->addWidget(m_tree);
    root->addWidget(m_data);
    m_data->setVisible(false);
    connect(m_button, &QToolButton::clicked, this, [this] { BtnExpCollClick(); });
}

void TFrameFrasko::Inizializza(QStatusBar* statusBar)
{
    m_status = statusBar;
    QSqlQuery q(TFormStampe::database());
    m_usable = q.exec(QStringLiteral("SELECT COUNT(*) FROM CFQUERY WHERE COLLMENU IS NOT NULL"));
    if (!m_usable) {
        ShowMsgDlg(QString(), QStringLiteral("CFQuery"), IconError, BtnOk);
        m_open = false;
        m_data->setVisible(false);
        m_button->setEnabled(false);
    }
}

void TFrameFrasko::MostraPerNodo(qint64 nodeId)
{
    m_node = nodeId;
    if (m_open)
        CaricaElencoNodo();
}

void TFrameFrasko::Chiudi()
{
    m_tree->clear();
}

void TFrameFrasko::BtnExpCollClick()
{
    m_open = !m_open;
    m_data->setVisible(m_open);
    if (m_open) {
        m_button->setToolTip(QWidget::tr("Nascondi Stampe Personalizzate"));
        MostraPerNodo(m_node);
    } else {
        m_button->setToolTip(QWidget::tr("Visualizza Stampa Personalizzate"));
    }
}

void TFrameFrasko::CaricaElencoNodo()
{
    m_tree->clear();
    QSqlQuery q(TFormStampe::database());
    if (!q.exec(QStringLiteral("SELECT CODQUERY, DESQUERY, CODTPQUERY, DESREPORTFILENAME, COLLMENU FROM CFQUERY "
                               "WHERE COLLMENU IS NOT NULL ORDER BY DESREPORTFILENAME, DESQUERY")))
        return;
    const QString node = QString::number(m_node);
    QString lastType;
    QTreeWidgetItem* heading = nullptr;
    while (q.next()) {
        if (!DividiCollMenu(q.value(4).toString()).contains(node))
            continue;
        const QString type = q.value(2).toString();
        if (!heading || type != lastType.trimmed()) {
            lastType = type;
            heading = new QTreeWidgetItem(m_tree, { q.value(3).toString() });
            QFont f = heading->font(0);
            f.setBold(true);
            heading->setFont(0, f);
        }
        auto* item = new QTreeWidgetItem(heading, { q.value(1).toString() });
        item->setData(0, Qt::UserRole, q.value(0));
    }
    m_tree->expandAll();
}

QStringList TFrameFrasko::reportCodes() const
{
    QStringList codes;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        for (int j = 0; j < m_tree->topLevelItem(i)->childCount(); ++j)
            codes << m_tree->topLevelItem(i)->child(j)->data(0, Qt::UserRole).toString();
    return codes;
}

} // namespace corvan
