#include "core/admin/FrmPersonalizzazioni.h"

#include "core/admin/AdminSupport.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace corvan {

namespace {
bool grants(const QString& rights, int pos) { return rights.size() > pos && rights.at(pos) == QLatin1Char('1'); }
} // namespace

TFormPersonalizzazioni::TFormPersonalizzazioni(const QString& rights, QWidget* parent)
    : QDialog(parent)
    , m_rights(rights)
{
    setObjectName(QStringLiteral("FormPersonalizzazioni"));
    setWindowTitle(tr("Personalizzazioni"));
    m_superUser = CurrentAdminUser().type == QLatin1String("M");
    auto* lay = new QVBoxLayout(this);
    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName(QStringLiteral("GridOpzioni"));
    m_grid->setHorizontalHeaderLabels({ tr("Etichetta"), tr("Valore"), tr("Descrizione"), tr("Gruppo"), tr("Visibile") });
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    lay->addWidget(m_grid);
    auto* f = new QFormLayout;
    m_label = new QLineEdit(this);
    m_label->setObjectName(QStringLiteral("EdtEtichetta"));
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("EdtValore"));
    m_descr = new QLineEdit(this);
    m_descr->setObjectName(QStringLiteral("EdtDescrizione"));
    m_descr->setMaxLength(100);
    f->addRow(tr("Etichetta"), m_label);
    f->addRow(tr("Valore Opzione"), m_value);
    f->addRow(tr("Descrizione"), m_descr);
    lay->addLayout(f);
    m_ins = new QPushButton(tr("Inserimento"), this);
    m_mod = new QPushButton(tr("Modifica"), this);
    m_ok = new QPushButton(tr("Conferma"), this);
    auto* abb = new QPushButton(tr("Abbandona"), this);
    for (QPushButton* b : { m_ins, m_mod, m_ok, abb })
        lay->addWidget(b);
    connect(m_ins, &QPushButton::clicked, this, [this] {
        if (SetMode(QStringLiteral("INSERIMENTO"))) {
            m_label->clear();
            m_value->clear();
            m_descr->clear();
        }
    });
    connect(m_mod, &QPushButton::clicked, this, [this] {
        if (canModify())
            SetMode(QStringLiteral("MODIFICA"));
    });
    connect(m_ok, &QPushButton::clicked, this, &TFormPersonalizzazioni::Conferma);
    connect(abb, &QPushButton::clicked, this, [this] {
        SetMode(QStringLiteral("RICERCA"));
        showCurrent();
    });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] {
        if (m_mode == QLatin1String("RICERCA"))
            showCurrent();
        updateControls();
    });
    reload();
    updateControls();
}

bool TFormPersonalizzazioni::ShowForm(const QString& caption, const QString&, const QString& rights)
{
    TFormPersonalizzazioni form(rights);
    if (!caption.isEmpty())
        form.setWindowTitle(caption);
    form.exec();
    return form.written();
}

void TFormPersonalizzazioni::reload()
{
    m_grid->setRowCount(0);
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc)
        return;
    QSqlQuery q(QSqlDatabase::database(proc->connectionName(), false));
    q.exec(QStringLiteral("SELECT DESOPZIONE, OPZIONE, DESESTESA, FLOMOGEN, FLVISIBIL FROM CFOPZIONI")
        + (m_superUser ? QString() : QStringLiteral(" WHERE COALESCE(FLVISIBIL, 1) <> 0")) + QStringLiteral(" ORDER BY DESOPZIONE"));
    while (q.next()) {
        const int r = m_grid->rowCount();
        m_grid->insertRow(r);
        for (int c = 0; c < 5; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(q.value(c).toString()));
    }
}

int TFormPersonalizzazioni::rowCount() const { return m_grid->rowCount(); }

bool TFormPersonalizzazioni::selectOption(const QString& name)
{
    for (int r = 0; r < m_grid->rowCount(); ++r)
        if (m_grid->item(r, 0)->text().compare(name, Qt::CaseInsensitive) == 0) {
            m_grid->setCurrentCell(r, 0);
            return true;
        }
    return false;
}

void TFormPersonalizzazioni::showCurrent()
{
    const int r = m_grid->currentRow();
    if (r < 0)
        return;
    m_label->setText(m_grid->item(r, 0)->text());
    m_value->setText(m_grid->item(r, 1)->text());
    m_descr->setText(m_grid->item(r, 2)->text());
}

bool TFormPersonalizzazioni::canModify() const
{
    const int r = m_grid->currentRow();
    return grants(m_rights, 2) && m_mode == QLatin1String("RICERCA") && r >= 0
        && (m_grid->item(r, 4)->text() != QLatin1String("3") || m_superUser);
}

bool TFormPersonalizzazioni::SetMode(const QString& mode)
{
    const bool ok = mode == QLatin1String("RICERCA") || (mode == QLatin1String("INSERIMENTO") && grants(m_rights, 1) && m_superUser)
        || (mode == QLatin1String("MODIFICA") && (grants(m_rights, 2) || grants(m_rights, 3)));
    if (ok)
        m_mode = mode;
    updateControls();
    return ok;
}

void TFormPersonalizzazioni::updateControls()
{
    const bool search = m_mode == QLatin1String("RICERCA");
    m_grid->setEnabled(m_mode != QLatin1String("MODIFICA"));
    m_value->setEnabled(!search);
    m_label->setEnabled(grants(m_rights, 1) && m_mode != QLatin1String("MODIFICA") && !search);
    m_descr->setEnabled(!search);
    m_ins->setEnabled(search && m_superUser);
    m_mod->setEnabled(canModify());
    m_ok->setEnabled(!search);
}

bool TFormPersonalizzazioni::Conferma()
{
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc || m_mode == QLatin1String("RICERCA"))
        return false;
    const QString label = m_label->text().trimmed();
    QStringList args { label, m_value->text(), m_descr->text(), GetSessionCode() };
    bool ok = false;
    if (m_mode == QLatin1String("MODIFICA")) {
        ok = CallStoredUpd(*proc, QStringLiteral("pkContPerson"), QStringLiteral("cfOpzioni"), args);
    } else {
        args << QStringLiteral("?");
        ok = CallStoredIns(*proc, QStringLiteral("pkContPerson"), QStringLiteral("cfOpzioni"), args);
    }
    if (ok)
        m_written = true;
    SetMode(QStringLiteral("RICERCA"));
    reload();
    selectOption(label);
    showCurrent();
    return ok;
}

} // namespace corvan
