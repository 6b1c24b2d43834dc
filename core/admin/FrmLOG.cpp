#include "core/admin/FrmLOG.h"

#include "core/admin/AdminSupport.h"
#include "core/base/MsgDlg.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace corvan {

namespace {
const QString DateFmt = QStringLiteral("dd/MM/yyyy");

struct TextFilter {
    const char* object;
    const char* label;
    const char* column;
    bool upper;
};
const TextFilter TextFilters[] = {
    { "EdtUtente", "Utente", "DESUTENTE", true },
    { "EdtTipo", "Tipo operaz.", "TIPOPERAZIONE", true },
    { "EdtTabella", "Tabella", "DESTABELLA", true },
    { "EdtOperazione", "Operazione", "DESOPERAZIONE", true },
    { "EdtRicerca1", "Ricerca 1", "DESRICERCA1", false },
    { "EdtRicerca2", "Ricerca 2", "DESRICERCA2", false },
    { "EdtRicerca3", "Ricerca 3", "DESRICERCA3", false },
};
} // namespace

TFormLOG::TFormLOG(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormLOG"));
    setWindowTitle(tr("Consultazione LOG"));
    auto* lay = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    m_dal = new QLineEdit(AdminWorkDate().addDays(1 - AdminWorkDate().dayOfYear()).toString(DateFmt), this);
    m_dal->setObjectName(QStringLiteral("EdtDal"));
    m_al = new QLineEdit(QDate::currentDate().toString(DateFmt), this);
    m_al->setObjectName(QStringLiteral("EdtAl"));
    f->addRow(tr("Dal"), m_dal);
    f->addRow(tr("Al"), m_al);
    for (const TextFilter& t : TextFilters) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(t.object));
        if (t.upper)
            connect(e, &QLineEdit::textEdited, e, [e](const QString& s) { e->setText(s.toUpper()); });
        f->addRow(tr(t.label), e);
        m_texts << e;
    }
    auto* apply = new QPushButton(tr("Applica Ricerca"), this);
    apply->setObjectName(QStringLiteral("BtnApplica"));
    connect(apply, &QPushButton::clicked, this, &TFormLOG::ApplicaRicerca);
    f->addRow(apply);
    lay->addLayout(f);
    m_model = new QStandardItemModel(this);
    m_model->setHorizontalHeaderLabels({ tr("IDLog"), tr("IDUtente"), tr("Utente"), tr("Data"), tr("Tabella"), tr("Tipo operazione"),
        tr("Operazione"), tr("Ricerca 1"), tr("Ricerca 2"), tr("Ricerca 3") });
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("GridLog"));
    m_grid->setModel(m_model);
    m_grid->setSortingEnabled(true);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    struct Exp {
        const char* caption;
        table::GridExportKind kind;
    };
    for (const Exp e : { Exp { "Html", table::GridExportKind::Html }, Exp { "Excel", table::GridExportKind::Slk },
             Exp { "Testo", table::GridExportKind::Text } }) {
        auto* a = new QAction(tr(e.caption), m_grid);
        const auto kind = e.kind;
        connect(a, &QAction::triggered, this, [this, kind] { Esporta(kind); });
        m_grid->addAction(a);
    }
    lay->addWidget(m_grid);
    ApplicaRicerca();
}

void TFormLOG::ShowForm(const QString& caption, const QString&, const QString&)
{
    TFormLOG form;
    if (!caption.isEmpty())
        form.setWindowTitle(caption);
    form.exec();
}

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
    QVariantList values { from.toString(QStringLiteral("yyyyMMdd")), to.toString(QStringLiteral("yyyyMMdd")) };
    // Case-sensitive containment, the same on both engines (SQLite's LIKE ignores case).
    QSqlDatabase db = QSqlDatabase::database(proc->connectionName(), false);
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    for (int i = 0; i < m_texts.size(); ++i) {
        const QString t = m_texts[i]->text().trimmed();
        if (t.isEmpty())
            continue;
        sql += (sqlite ? QStringLiteral(" AND INSTR(%1, ?) > 0") : QStringLiteral(" AND STRPOS(%1, ?) > 0"))
                   .arg(QLatin1String(TextFilters[i].column));
        values << t;
    }
    sql += QStringLiteral(" ORDER BY IDRLOG");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        ShowMsgDlg(windowTitle(), q.lastError().text(), IconError, BtnOk);
        return;
    }
    m_model->removeRows(0, m_model->rowCount());
    m_grid->setSortingEnabled(false);
    while (q.next()) {
        QList<QStandardItem*> row;
        for (int c = 0; c < 10; ++c) {
            auto* item = new QStandardItem;
            item->setData(q.value(c), Qt::DisplayRole);
            item->setEditable(false);
            row << item;
        }
        m_model->appendRow(row);
    }
    m_grid->setSortingEnabled(true);
}

int TFormLOG::rowCount() const { return m_model->rowCount(); }

QString TFormLOG::Esporta(table::GridExportKind kind)
{
    if (m_model->rowCount() == 0) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    return table::ExportGridNamed(m_grid, kind);
}

} // namespace corvan
