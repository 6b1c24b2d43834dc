#include "print/catalogue/FrmStampe.h"

#include "core/base/MsgDlg.h"
#include "core/menu/CommandDispatcher.h"
#include "platform/report/Render.h"
#include "platform/report/ReportPreview.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan {
namespace {

std::function<QSqlDatabase()>& Provider()
{
    static std::function<QSqlDatabase()> p = [] { return QSqlDatabase::database(); };
    return p;
}

enum Roles { RoleCode = Qt::UserRole, RoleSql, RoleType, RoleTitle };

std::optional<catalogue::TRecordQuery> FindLookup(const QString& code)
{
    QSqlQuery q(TFormStampe::database());
    q.prepare(QStringLiteral("SELECT CODQUERY, DESQUERY, NOTSQL, DESREPORTFILENAME FROM CFQUERY WHERE CODQUERY = ?"));
    q.addBindValue(code);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return catalogue::TRecordQuery { q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), QString(),
        q.value(3).toString() };
}

} // namespace

void TFormStampe::setDatabaseProvider(std::function<QSqlDatabase()> provider)
{
    Provider() = std::move(provider);
}

QSqlDatabase TFormStampe::database()
{
    return Provider()();
}

void TFormStampe::ShowForm(const QString& caption, const QString& filter)
{
    TFormStampe f(caption, filter);
    f.exec();
}

TFormStampe::TFormStampe(const QString& caption, const QString& filter, QWidget* parent)
    : QDialog(parent)
    , m_filter(filter)
{
    setWindowTitle(caption);
    auto* root = new QHBoxLayout(this);
    auto* bar = new QVBoxLayout;
    bar->addWidget(new QLabel(tr("Menù Gestione")));
    m_preview = new QPushButton(tr("Anteprima"));
    m_preview->setObjectName(QStringLiteral("BtnAnteprima"));
    m_preview->setToolTip(tr("Anteprima dei dati da stampare"));
    m_print = new QPushButton(tr("Stampa"));
    m_print->setObjectName(QStringLiteral("BtnStampa"));
    m_print->setToolTip(tr("Invio della stampa"));
    m_export = new QPushButton(tr("Esporta"));
    m_export->setObjectName(QStringLiteral("BtnEsporta"));
    bar->addWidget(m_preview);
    bar->addWidget(m_print);
    bar->addWidget(m_export);
    bar->addStretch();
    root->addLayout(bar);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(tr("STAMPE")));
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("DBTreeViewStampe"));
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumHeight(280);
    right->addWidget(m_tree);
    m_cover = new QCheckBox(tr("Stampa Copertina"));
    m_cover->setChecked(true);
    right->addWidget(m_cover);
    right->addWidget(new QLabel(tr("Richiesta Parametri")));
    auto* editRow = new QHBoxLayout;
    m_valueCaption = new QLabel(tr("Valore"));
    m_valueCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value = new QLineEdit;
    m_value->setObjectName(QStringLiteral("EdtText"));
    editRow->addWidget(m_valueCaption);
    editRow->addWidget(m_value);
    right->addLayout(editRow);
    m_params = new QListWidget;
    m_params->setObjectName(QStringLiteral("LBParam"));
    right->addWidget(m_params);
    root->addLayout(right, 1);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { LeggiDefinizioneReport(); });
    connect(m_params, &QListWidget::currentRowChanged, this, [this](int row) { showCurrentParameter(row); });
    connect(m_params, &QListWidget::itemChanged, this, [this] {
        if (!m_filling)
            AggiornaComandi();
    });
    connect(m_value, &QLineEdit::textEdited, this, [this](const QString& t) { onValueEdited(t); });
    connect(m_preview, &QPushButton::clicked, this, [this] { EseguiReport(QStringLiteral("Screen")); });
    connect(m_print, &QPushButton::clicked, this, [this] { EseguiReport(QStringLiteral("Printer")); });
    CaricaElencoReport();
    AggiornaComandi();
}

void TFormStampe::CaricaElencoReport()
{
    m_tree->clear();
    QSqlQuery q(database());
    // The menu's filter leaves out single reports and filters; other filters are not pasted into SQL.
    QString sql = QStringLiteral("SELECT CODQUERY, DESQUERY, NOTSQL, CODTPQUERY, DESREPORTFILENAME FROM CFQUERY");
    if (m_filter.contains(QLatin1String("RPTSINGOLO")) || m_filter.contains(QLatin1String("FILTRO")))
        sql += QStringLiteral(" WHERE CODTPQUERY <> 'RPTSINGOLO' AND CODTPQUERY <> 'FILTRO'");
    sql += QStringLiteral(" ORDER BY DESREPORTFILENAME, DESQUERY");
    if (!q.exec(sql)) {
        ShowMsgDlg(QString(), QStringLiteral("CFQuery"), IconError, BtnOk);
        return;
    }
    QString lastType;
    QTreeWidgetItem* heading = nullptr;
    while (q.next()) {
        const QString type = q.value(3).toString();
        if (!heading || type != lastType.trimmed()) {
            lastType = type;
            heading = new QTreeWidgetItem(m_tree, { q.value(4).toString() });
            heading->setData(0, RoleType, type);
            QFont f = heading->font(0);
            f.setBold(true);
            heading->setFont(0, f);
        }
        auto* node = new QTreeWidgetItem(heading, { q.value(1).toString() });
        node->setData(0, RoleCode, q.value(0));
        node->setData(0, RoleSql, q.value(2));
        node->setData(0, RoleTitle, q.value(1));
    }
    m_tree->expandAll();
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
}

void TFormStampe::LeggiDefinizioneReport()
{
    m_filling = true;
    m_params->clear();
    m_def = catalogue::DefinizioneReport();
    m_current = -1;
    QTreeWidgetItem* it = m_tree->currentItem();
    if (it && it->parent()) {
        m_def = catalogue::LeggiDefinizioneReport(it->data(0, RoleSql).toString(), false, FindLookup);
        const QStringList lines = catalogue::RigheParametri(m_def.params);
        for (const QString& l : lines) {
            auto* li = new QListWidgetItem(l, m_params);
            li->setFlags(li->flags() | Qt::ItemIsUserCheckable);
            li->setCheckState(Qt::Unchecked);
        }
        for (const auto& p : m_def.params)
            if (p.shown && p.mandatory && p.line >= 0) {
                QListWidgetItem* li = m_params->item(p.line);
                li->setCheckState(Qt::Checked);
                li->setFlags(li->flags() & ~Qt::ItemIsUserCheckable);
            }
    }
    m_filling = false;
    if (m_params->count() > 0)
        m_params->setCurrentRow(0);
    AggiornaComandi();
}

void TFormStampe::showCurrentParameter(int line)
{
    m_current = -1;
    for (int i = int(m_def.params.size()) - 1; i >= 0; --i)
        if (m_def.params[size_t(i)].shown && m_def.params[size_t(i)].line == line) {
            m_current = i;
            break;
        }
    if (m_current < 0)
        return;
    m_valueCaption->setText(m_def.params[size_t(m_current)].caption);
    m_value->setText(m_def.params[size_t(m_current)].value);
}

void TFormStampe::onValueEdited(const QString& text)
{
    if (m_current < 0)
        return;
    auto& p = m_def.params[size_t(m_current)];
    p.value = p.type == QLatin1String("TXT") ? text.toUpper() : text;
    if (QListWidgetItem* li = m_params->item(p.line)) {
        m_filling = true;
        li->setText(p.caption + QStringLiteral(" = ") + p.value);
        if (!p.mandatory)
            li->setCheckState(p.value.isEmpty() ? Qt::Unchecked : Qt::Checked);
        m_filling = false;
    }
    AggiornaComandi();
}

void TFormStampe::AggiornaComandi()
{
    QTreeWidgetItem* it = m_tree->currentItem();
    bool ready = it && it->parent();
    for (const auto& p : m_def.params) {
        if (!ready)
            break;
        if (!p.shown || p.line < 0 || p.line >= m_params->count())
            continue;
        if (m_params->item(p.line)->checkState() == Qt::Checked && p.value.isEmpty())
            ready = false;
    }
    m_preview->setEnabled(ready);
    m_print->setEnabled(ready);
    m_export->setEnabled(ready);
}

QString TFormStampe::ComponiValoriParametri()
{
    std::vector<bool> checked;
    for (int i = 0; i < m_params->count(); ++i)
        checked.push_back(m_params->item(i)->checkState() == Qt::Checked);
    return catalogue::ComponiValoriParametri(m_def.params, m_def.metaSlots, checked);
}

catalogue::CatalogueReportRun TFormStampe::EseguiReport(const QString& device)
{
    QTreeWidgetItem* it = m_tree->currentItem();
    if (!it || !it->parent())
        return {};
    catalogue::CatalogueRunOptions o;
    o.title = it->data(0, RoleTitle).toString();
    o.chart = it->parent()->data(0, RoleType).toString() == QLatin1String("GRAFICO");
    const catalogue::CatalogueReportRun run = catalogue::EseguiReportCatalogo(database(),
        it->data(0, RoleSql).toString(), m_def, ComponiValoriParametri(), o);
    if (!run.ok) {
        // A failed query is said so, not shown as an empty report.
        ShowMsgDlg(AppMessageCaption, run.message, IconError, BtnOk);
        return run;
    }
    if (run.empty || !run.document) {
        ShowMsgDlg(windowTitle(), QStringLiteral("Report Vuoto"), IconWarning, BtnOk);
        return run;
    }
    if (device == QLatin1String("Printer"))
        corvan::report::printDocument(*run.document, this);
    else
        corvan::report::showPreview(run.document, this);
    return run;
}

void RegisterCatalogueForms()
{
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormStampe.ShowForm"), [](const ShowFormArgs& a) {
        // For the filter shape the filter text comes in the user's place.
        TFormStampe::ShowForm(a.caption, a.user);
        return QVariant();
    });
}

} // namespace corvan
