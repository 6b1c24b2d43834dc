/*
 * Drives the catalogue from the report tree to a preview, a print or an export file. Choosing a
 * node reads its definition into m_def and fills the parameter panel, and AggiornaComandi then
 * tells the host whether the report can run. A run expands the SQL into m_finalSql, opens it into
 * m_run, and either lays those rows out as a document or shows them in the export grid. The steps
 * must keep that order, since each one works on the member the one before has filled. Saving to a
 * file runs no query of its own: it writes what m_run holds.
 */
#include "print/catalogue/CatalogueEngine.h"
#include "core/controls/Captions.h"
#include "core/table/Sylk.h"

#include "base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Render.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateReader.h"
#include "print/PrintClass.h"
#include "print/catalogue/CatalogueContext.h"
#include "print/catalogue/PkPagStampe.h"
#include "values/Formats.h"
#include "values/PrivateFiles.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextStream>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan::catalogue {
namespace {

// Both hosts get a QAbstractButton, so the button group and ChartKind need not know which class is
// behind it. A tool button must be made checkable by hand; a radio button already is.
QAbstractButton* KindButton(CatalogueHost host, const char* name, const QString& text, QWidget* parent)
{
    QAbstractButton* b = nullptr;
    if (host == CatalogueHost::Runner) {
        auto* t = new QToolButton(parent);
        t->setCheckable(true);
        t->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b = t;
    } else {
        b = new QRadioButton(parent);
    }
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    return b;
}

// Goes by the type the value is stored in, not by its content: the string "12" is text, the
// integer 12 a number.
bool IsNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<TRecordQuery> CercaQueryLookup(const QString& code)
{
    QSqlQuery q(CatalogueDatabase());
    q.prepare(QStringLiteral("SELECT CODQUERY, DESQUERY, NOTSQL, DESREPORTFILENAME FROM CFQUERY WHERE CODQUERY = ?"));
    q.addBindValue(code);
    // A failed statement and an unknown code both end in nullopt; the caller cannot tell them
    // apart.
    if (!q.exec() || !q.next())
        return std::nullopt;
    return TRecordQuery { q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), QString(), q.value(3).toString() };
}

QStringList TipiEsclusiDalFiltro(const QString& filter)
{
    // Case and blanks around the operator do not matter: "CODTPQUERY <> 'A' AND codtpquery<>'B'"
    // gives A and B. Other conditions in the filter are passed over.
    static const QRegularExpression re(QStringLiteral("CODTPQUERY\\s*<>\\s*'([^']*)'"), QRegularExpression::CaseInsensitiveOption);
    QStringList types;
    for (auto it = re.globalMatch(filter); it.hasNext();)
        types << it.next().captured(1);
    return types;
}

// Builds the sheet in memory and writes it in one go; the result is true only after the commit has
// succeeded. The error pointer may be null when the caller does not want the reason.
bool ScriviSylk(const QString& path, const QStringList& columns, const std::vector<QVariantList>& rows,
    const std::vector<bool>& amountColumns, QString* error)
{
    PrivateSaveFile file(path);
    if (!file.open()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    table::SylkSheet sheet;
    for (int c = 0; c < columns.size(); ++c)
        sheet.text(1, c + 1, columns[c]);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            // Null and empty values leave their cell unwritten, so an empty string is not told
            // apart from a null in the file.
            if (v.isNull() || v.toString().isEmpty())
                continue;
            // Sheet rows count from 1 and the first holds the headings, so rows[0] goes to row 2.
            const int row = int(r) + 2;
            // amountColumns may be shorter than the row; a column beyond its end counts as no
            // amount.
            const bool amount = size_t(c) < amountColumns.size() && amountColumns[size_t(c)];
            if (amount && IsNumber(v)) {
                const qint64 cents = v.toLongLong();
                // Amounts arrive as whole cents: -1234 becomes -12.34 and 7 becomes 0.07. The sign
                // is written apart because -5 / 100 is 0 in whole numbers, and -5 would otherwise
                // lose its minus instead of giving -0.05.
                sheet.number(row, c + 1, QStringLiteral("%1%2.%3").arg(cents < 0 ? QStringLiteral("-") : QString()).arg(qAbs(cents) / 100)
                        .arg(qAbs(cents) % 100, 2, 10, QLatin1Char('0')));
            } else if (IsNumber(v)) {
                sheet.number(row, c + 1, v.toString());
            } else {
                sheet.text(row, c + 1, v.toString());
            }
        }
    file.device()->write(sheet.bytes());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// The widgets are children of the owner, or of pages and panels that end up under it, so Qt
// deletes them along with the owner, as it does the engine itself.
TCatalogueEngine::TCatalogueEngine(CatalogueHost host, QWidget* owner)
    : QObject(owner)
    , m_host(host)
    , m_owner(owner)
{
    DBTreeViewStampe = new QTreeWidget(owner);
    DBTreeViewStampe->setObjectName(QStringLiteral("DBTreeViewStampe"));
    DBTreeViewStampe->setHeaderHidden(true);
    CBCopertina = TrCaption(new QCheckBox(owner), QT_TR_NOOP("Stampa Copertina"), tr);
    CBCopertina->setObjectName(QStringLiteral("CBCopertina"));
    CBCopertina->setChecked(true);

    PCRisultato = new QTabWidget(owner);
    PCRisultato->setObjectName(QStringLiteral("PCRisultato"));
    TabImpostazioni = new QWidget;
    TabImpostazioni->setObjectName(QStringLiteral("TabImpostazioni"));
    TabEsportazione = new QWidget;
    TabEsportazione->setObjectName(QStringLiteral("TabEsportazione"));
    PCRisultato->addTab(TabImpostazioni, QString());
    SetTrCaption(TabImpostazioni, QT_TR_NOOP("Impostazioni"), tr, CaptionRole::TabTitle);
    PCRisultato->addTab(TabEsportazione, QString());
    SetTrCaption(TabEsportazione, QT_TR_NOOP("Dati per Esportazione"), tr, CaptionRole::TabTitle);

    auto* imp = new QVBoxLayout(TabImpostazioni);
    auto* req = new QGroupBox(host == CatalogueHost::Runner ? tr("Richiesta Parametri") : tr(" Richiesta Parametri "), TabImpostazioni);
    auto* reqLayout = new QVBoxLayout(req);
    Params = new TParamPanel(req);
    // The panel gets the address of m_def, so a new definition is always assigned into this same
    // object.
    Params->SetDefinizione(&m_def);
    Params->AggiornaComandi = [this] { AggiornaComandi(); };
    reqLayout->addWidget(Params);
    imp->addWidget(req, 1);

    Panel7 = new QWidget(TabImpostazioni);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    auto* chart = new QHBoxLayout(Panel7);
    // The group makes the five kinds exclude each other whichever button class the host uses, and
    // gives AggiornaComandi one place to ask what is checked.
    m_kinds = new QButtonGroup(this);
    m_kinds->setExclusive(true);
    BtVertBar = KindButton(host, "BtVertBar", tr("Barre Vert."), Panel7);
    BtOrizBar = KindButton(host, "BtOrizBar", tr("Barre Oriz."), Panel7);
    BtLineare = KindButton(host, "BtLineare", tr("Lineare"), Panel7);
    BtPunti = KindButton(host, "BtPunti", tr("Punti"), Panel7);
    BtTorta = KindButton(host, "BtTorta", tr("Torta"), Panel7);
    for (QAbstractButton* b : { BtVertBar, BtOrizBar, BtLineare, BtPunti, BtTorta }) {
        m_kinds->addButton(b);
        chart->addWidget(b);
    }
    BtVertBar->setChecked(true);
    Cb3D = new QCheckBox(tr("3 D"), Panel7);
    Cb3D->setObjectName(QStringLiteral("Cb3D"));
    Cb3D->setChecked(true);
    chart->addWidget(Cb3D);
    RadGroup = TrCaption(new QGroupBox(Panel7), QT_TR_NOOP(" Visualizza : "), tr);
    RadGroup->setObjectName(QStringLiteral("RadGroup"));
    auto* rg = new QHBoxLayout(RadGroup);
    RbDettagli = TrCaption(new QRadioButton(RadGroup), QT_TR_NOOP("Dettagli"), tr);
    RbDettagli->setObjectName(QStringLiteral("RbDettagli"));
    RbTotali = TrCaption(new QRadioButton(RadGroup), QT_TR_NOOP("Totali"), tr);
    RbTotali->setObjectName(QStringLiteral("RbTotali"));
    RbDettagli->setChecked(true);
    rg->addWidget(RbDettagli);
    rg->addWidget(RbTotali);
    chart->addWidget(RadGroup);
    imp->addWidget(Panel7);
    // Stays hidden until AggiornaComandi finds a chart report selected.
    Panel7->hide();

    auto* exp = new QVBoxLayout(TabEsportazione);
    BtnSaveToFile = TrCaption(new QPushButton(TabEsportazione), QT_TR_NOOP("Salva su File"), tr);
    BtnSaveToFile->setObjectName(QStringLiteral("BtnSaveToFile"));
    DBGridRigheSel = new QTableWidget(TabEsportazione);
    DBGridRigheSel->setObjectName(QStringLiteral("DBGridRigheSel"));
    DBGridRigheSel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridRigheSel->setAlternatingRowColors(true);
    exp->addWidget(BtnSaveToFile);
    exp->addWidget(DBGridRigheSel, 1);
    // what the user does to the columns of a report's rows is kept for the next time they show
    for (auto signal : { &QHeaderView::sectionMoved, &QHeaderView::sectionResized })
        connect(DBGridRigheSel->horizontalHeader(), signal, this, [this] { saveExportLayout(); });

    connect(DBTreeViewStampe, &QTreeWidget::currentItemChanged, this, [this] { DBTreeViewStampeChange(); });
    // The two radio buttons share a group box and exclude each other, so the toggled signal of
    // this one covers the change in both directions and the handler runs once per change.
    connect(RbTotali, &QRadioButton::toggled, this, [this] {
        // RadGroupClick: the definition is read again for the display chosen
        DBTreeViewStampeChange();
    });
    // buttonClicked comes only from the user's clicks; setChecked called from code does not raise
    // it.
    connect(m_kinds, &QButtonGroup::buttonClicked, this, [this] { AggiornaComandi(); });
    connect(BtnSaveToFile, &QPushButton::clicked, this, [this] { BtnSaveToFileClick(); });
}

TCatalogueEngine::~TCatalogueEngine() = default;

// Top-level items are headings and their children are the reports, so an item without a parent
// counts as no selection. Callers must be ready for null.
QTreeWidgetItem* TCatalogueEngine::selectedReport() const
{
    QTreeWidgetItem* it = DBTreeViewStampe->currentItem();
    return it && it->parent() ? it : nullptr;
}

bool TCatalogueEngine::ReportNodeSelected() const
{
    return selectedReport() != nullptr;
}

bool TCatalogueEngine::ChartSelected() const
{
    QTreeWidgetItem* it = selectedReport();
    // The type is stored on the heading, not on the report, hence the step up to the parent.
    // selectedReport has already made sure there is one.
    return it && it->parent()->data(0, RoleType).toString() == QLatin1String("GRAFICO");
}

bool TCatalogueEngine::Totali() const
{
    return RbTotali->isChecked();
}

QString TCatalogueEngine::ChartKind() const
{
    if (BtOrizBar->isChecked())
        return QStringLiteral("hbar");
    if (BtLineare->isChecked())
        return QStringLiteral("line");
    if (BtPunti->isChecked())
        return QStringLiteral("points");
    if (BtTorta->isChecked())
        return QStringLiteral("pie");
    // Vertical bars are also the answer when no button is checked.
    return QStringLiteral("bar");
}

QString TCatalogueEngine::errorCaption() const
{
    const QString t = QGuiApplication::applicationDisplayName();
    return t.isEmpty() ? AppMessageCaption : t;
}

// Reads the catalogue and groups its rows under bold headings, then selects a starting node. When
// the query fails the tree stays empty and the result is 0.
int TCatalogueEngine::CaricaElenco(const QStringList& excludedTypes, const std::function<bool(const QString&)>& accept)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_lastType.clear();
    // Clearing the tree and setting the current item would each run the change handler on a
    // half-built tree. The signals stay blocked to the end of the method, which calls the handler
    // once itself.
    const QSignalBlocker block(DBTreeViewStampe);
    DBTreeViewStampe->clear();
    QString sql = QStringLiteral("SELECT CODQUERY, DESQUERY, NOTSQL, CODTPQUERY, DESREPORTFILENAME, COLLMENU FROM CFQUERY");
    QStringList conditions;
    // One placeholder for each excluded type; the values are bound further down in the same order.
    // Two types give "CODTPQUERY <> ? AND CODTPQUERY <> ?".
    for (qsizetype i = 0; i < excludedTypes.size(); ++i)
        conditions << QStringLiteral("CODTPQUERY <> ?");
    if (accept)
        conditions << QStringLiteral("COLLMENU IS NOT NULL");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY DESREPORTFILENAME, DESQUERY");
    QSqlQuery q(CatalogueDatabase());
    q.prepare(sql);
    for (const QString& t : excludedTypes)
        q.addBindValue(t);
    // a tree hidden for a single report comes back for a list of them
    DBTreeViewStampe->setHidden(false);
    int reports = 0;
    QTreeWidgetItem* heading = nullptr;
    if (q.exec()) {
        while (q.next()) {
            // Tested before the heading is made, so a type whose rows are all refused leaves no
            // empty heading behind.
            if (accept && !accept(q.value(5).toString()))
                continue;
            const QString type = q.value(3).toString();
            // A heading starts whenever the type differs from that of the row before. The rows are
            // sorted by DESREPORTFILENAME and not by type, so the types A, B, A in a row give
            // three headings.
            if (!heading || type != m_lastType.trimmed()) {
                m_lastType = type;
                heading = new QTreeWidgetItem(DBTreeViewStampe, { q.value(4).toString() });
                heading->setData(0, RoleType, type);
                QFont f = heading->font(0);
                f.setBold(true);
                heading->setFont(0, f);
            }
            auto* node = new QTreeWidgetItem(heading, { q.value(1).toString() });
            node->setData(0, RoleCode, q.value(0));
            node->setData(0, RoleSql, q.value(2));
            node->setData(0, RoleTitle, q.value(1));
            ++reports;
        }
    }
    DBTreeViewStampe->expandAll();
    QApplication::restoreOverrideCursor();
    if (reports > 0) {
        // m_lastType is the type of the last row accepted. For RPTSINGOLO there is nothing to
        // choose: the last report is selected and the tree hidden. Otherwise the first heading
        // becomes current, which is no report, so the commands start out disabled.
        if (m_lastType != QLatin1String("RPTSINGOLO")) {
            DBTreeViewStampe->setCurrentItem(DBTreeViewStampe->topLevelItem(0));
        } else {
            QTreeWidgetItem* last = DBTreeViewStampe->topLevelItem(DBTreeViewStampe->topLevelItemCount() - 1);
            // A heading is only made together with its first report, so the last heading has at
            // least one child.
            last = last->child(last->childCount() - 1);
            DBTreeViewStampe->setCurrentItem(last);
            DBTreeViewStampe->hide();
            if (m_owner)
                m_owner->resize(m_owner->width(), 487);
        }
    }
    // Needed even when nothing was loaded: it clears the definition of the report selected before.
    DBTreeViewStampeChange();
    return reports;
}

// Brings panel, definition and commands in line with the current node. It also runs when the
// display switches between Dettagli and Totali, so that change too resets the panel and returns to
// the settings page.
void TCatalogueEngine::DBTreeViewStampeChange()
{
    PCRisultato->setCurrentWidget(TabImpostazioni);
    Params->Reset();
    if (ReportNodeSelected())
        LeggiDefinizioneReport();
    else
        m_def = DefinizioneReport();
    // Both are hidden before the list is filled, and stay hidden for a heading or a report without
    // parameters unless a later call shows them.
    Params->AreaEditor->hide();
    Params->LblValore->hide();
    // Must come after m_def has been replaced, since the panel works on that object.
    if (!m_def.params.empty() && ReportNodeSelected())
        Params->RiempiLista();
    if (NodeChanged)
        NodeChanged();
    // Last, because readiness depends on the selection and on the parameters just set up.
    AggiornaComandi();
}

void TCatalogueEngine::LeggiDefinizioneReport()
{
    QTreeWidgetItem* it = selectedReport();
    if (!it) {
        m_def = DefinizioneReport();
        return;
    }
    const bool chartTotals = ChartSelected() && Totali();
    // The catalogue:: prefix is needed: the member of the same name hides the free function.
    // CercaQueryLookup is handed over so that the reader can fetch other catalogue rows by code.
    m_def = catalogue::LeggiDefinizioneReport(it->data(0, RoleSql).toString(), chartTotals, CercaQueryLookup);
    BtTorta->setEnabled(m_def.pieEnabled);
    BtLineare->setEnabled(m_def.lineEnabled);
    BtPunti->setEnabled(m_def.pointsEnabled);
    // With groupings in use the choice goes back to vertical bars, a kind that is not disabled
    // here. A kind chosen for the report before is therefore not carried over.
    if (m_def.usedGroupings() > 0)
        BtVertBar->setChecked(true);
}

// Recomputes readiness from scratch, so it may be called at any time and as often as needed. The
// host learns the result through ApplyCommands, the caller through the return value.
bool TCatalogueEngine::AggiornaComandi()
{
    bool ready = ReportNodeSelected() && Params->ParametriCompleti() && m_kinds->checkedButton() != nullptr;
    Panel7->setVisible(ChartSelected());
    if (ApplyCommands)
        ApplyCommands(ready);
    return ready;
}

QString TCatalogueEngine::ComponiValoriParametri()
{
    return Params->ComponiValoriParametri();
}

// Expands the selected report's SQL with the parameter values into m_finalSql. On a failed
// expansion the reason is left in m_run.message for the caller to show.
bool TCatalogueEngine::PreparaQueryReport()
{
    QTreeWidgetItem* it = selectedReport();
    // Cleared before anything can fail, so that ApriQueryReport never opens the statement of an
    // earlier run.
    m_finalSql.clear();
    if (!it)
        return false;
    // "S" needs both a chart and Totali: a plain report gives "N" even while the Totali button is
    // still checked from a chart.
    const QString mode = ChartSelected() && Totali() ? QStringLiteral("S") : QStringLiteral("N");
    const EspansioneSQL e = EspandiSQL(it->data(0, RoleSql).toString(), ComponiValoriParametri(), GetSessionCode(), mode, false);
    // The rows of the previous run are dropped here, even if the new statement then turns out not
    // to be usable.
    m_run = CatalogueReportRun();
    if (e.result != 1) {
        m_run.message = e.message.trimmed().isEmpty()
            ? tr("La query del report non può essere preparata con i valori indicati.")
            : e.message.trimmed();
        return false;
    }
    m_finalSql = e.sql;
    return true;
}

// Opens m_finalSql, so PreparaQueryReport must have succeeded first. A failed query is reported
// here, which is why callers add a message only when the preparation fails.
bool TCatalogueEngine::ApriQueryReport()
{
    QTreeWidgetItem* it = selectedReport();
    if (!it || m_finalSql.isEmpty())
        return false;
    m_run = ApriQueryCatalogo(CatalogueDatabase(), m_finalSql, m_def);
    if (!m_run.ok) {
        ShowMsgDlg(errorCaption(), tr("Errore durante l'apertura della query.") + QLatin1Char('\n') + m_run.message,
            IconError, BtnOk);
        return false;
    }
    return true;
}

// Runs the whole chain for one device. An empty result gives a warning and no document, and the
// return value is then false.
bool TCatalogueEngine::EseguiReport(const QString& device)
{
    const bool runner = m_host == CatalogueHost::Runner;
    if (runner)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    m_device = device;
    // The wait frame needs the program's own status bar; with no bar, or a plain one, the cast
    // gives null and the frame is skipped.
    auto* bar = dynamic_cast<controls::TCVStatusBar*>(StatusBar);
    if (bar)
        forms::ShowWaitFrame(bar, forms::WaitPrinting);
    bool shown = false;
    try {
        // Dropped first, so that after a failed run LastDocument and LastCover do not return the
        // pages of an earlier one.
        m_document.reset();
        m_cover.reset();
        bool opened = false;
        if (PreparaQueryReport())
            opened = ApriQueryReport();
        else
            // a statement that cannot be built is said so, not shown as an empty report
            ShowMsgDlg(errorCaption(), m_run.message, IconError, BtnOk);
        if (bar)
            forms::HideWaitFrame();
        // Null now means the frame is already hidden: an exception from the layout below must not
        // hide it a second time.
        bar = nullptr;
        if (opened) {
            if (m_run.empty)
                ShowMsgDlg(runner && Caption ? Caption() : QString(), tr("Report Vuoto"), IconWarning, BtnOk);
            else {
                CreaReportRuntime();
                shown = m_document != nullptr;
            }
        }
    } catch (const std::exception& e) {
        if (bar)
            forms::HideWaitFrame();
        // Only the runner host shows the exception's text; in the frame host it ends as a plain
        // false.
        if (runner)
            ShowMsgDlg(errorCaption(), QString::fromUtf8(e.what()), IconError, BtnOk);
    }
    // Placed after the handler, so the cursor also comes back when a standard exception was
    // caught.
    if (runner)
        QApplication::restoreOverrideCursor();
    return shown;
}

// Fills the cover template with title, body name, coat of arms, parameters and sort order. Returns
// null when the template is not found or cannot be loaded. Each component is looked up by name and
// skipped if absent, so a template may leave some of them out.
std::shared_ptr<report::Document> TCatalogueEngine::PreparaCopertina()
{
    QString path = print::FindProgramFile(QStringLiteral("Report/Copertina.rtm"));
    if (path.isEmpty())
        return nullptr;
    auto t = report::loadTemplate(path);
    if (!t)
        return nullptr;
    report::ReportDefinition& cd = *t.report;
    const print::OptionSource* o = CatalogueOptions();
    QTreeWidgetItem* it = selectedReport();
    if (auto* c = cd.component(QStringLiteral("ppLFirstPageTitolo")))
        c->text = it ? it->data(0, RoleTitle).toString() : QString();
    if (auto* c = cd.component(QStringLiteral("ppLFirstPageEnte")))
        c->text = CatalogueBodyName();
    if (auto* c = cd.component(QStringLiteral("ppImgStemma")); c && o)
        print::CaricaStemma(*o, *c);
    if (auto* c = cd.component(QStringLiteral("ppMemoParam")))
        c->text = Params->RigheLista().join(QLatin1Char('\n'));
    if (auto* c = cd.component(QStringLiteral("ppMemoOrdFields"))) {
        QStringList captions;
        for (const QString& s : m_def.orderCaptions)
            captions << s.trimmed();
        c->text = captions.isEmpty() ? QStringLiteral("Nessuno") : captions.join(QLatin1Char('\n'));
    }
    // The cover's texts are set directly on its components, so the runner gets a pipeline without
    // rows. It is a local object and must live until run has returned.
    report::MemoryPipeline none(cd.pipeline, {});
    report::ReportRunner r(t.report);
    r.setPipeline(&none);
    const report::RunResult res = r.run();
    return res.document;
}

void TCatalogueEngine::printCover(QPrinter& printer)
{
    // the cover goes first to the same printer, never into a file chosen in the dialog
    if (m_device != QLatin1String("Printer") || !CBCopertina->isChecked() || !printer.outputFileName().isEmpty())
        return;
    // Built only at the moment of printing, so it shows the parameter list as it stands then.
    m_cover = PreparaCopertina();
    if (m_cover)
        report::printDocument(*m_cover, m_owner, false, nullptr, &printer);
}

// Lays out the rows already held in m_run and sends the document to the device chosen in
// EseguiReport. It opens no query itself.
void TCatalogueEngine::CreaReportRuntime()
{
    QTreeWidgetItem* it = selectedReport();
    if (!it)
        return;
    CatalogueRunOptions o;
    o.title = it->data(0, RoleTitle).toString();
    o.bodyName = CatalogueBodyName();
    o.chart = ChartSelected();
    o.chartTotals = Totali();
    o.chartKind = ChartKind();
    o.threeD = Cb3D->isChecked();
    if (const print::OptionSource* opt = CatalogueOptions()) {
        // CaricaStemma fills a report component, so a temporary one takes the coat of arms and
        // only its image is passed on.
        report::Component arms;
        print::CaricaStemma(*opt, arms);
        o.coatOfArms = arms.image;
    }
    // The layout result is kept apart from m_run, which must hold on to its rows for LastRun and
    // for saving to a file.
    const CatalogueReportRun laid = LayoutCatalogueRows(m_run, m_def, o);
    if (!laid.ok || !laid.document) {
        ShowMsgDlg(errorCaption(), laid.message, IconError, BtnOk);
        return;
    }
    m_document = laid.document;
    if (m_device == QLatin1String("Printer")) {
        QString error;
        const auto outcome = report::printDocument(*m_document, m_owner, true, &error, nullptr, [this](QPrinter& p) { printCover(p); });
        // Only a failure is reported; any other outcome ends without a message.
        if (outcome == report::PrintOutcome::Failed)
            ShowMsgDlg(errorCaption(), error, IconError, BtnOk);
    } else {
        // The callbacks capture this, so the engine must still exist when the user prints from the
        // preview.
        report::showPreview(m_document, m_owner, [this](report::ReportPreview& preview) {
            preview.beforePrint = [this](QPrinter& p) {
                // printing from the preview prints the cover too
                m_device = QStringLiteral("Printer");
                printCover(p);
            };
        });
    }
}

// The layout of the export grid is kept per report: each report has columns of its own.
QString TCatalogueEngine::exportLayoutKey() const
{
    QTreeWidgetItem* report = selectedReport();
    if (!report)
        return {};
    QString code = report->data(0, RoleCode).toString();
    // Other characters become underscores: "A/1" gives "A_1". An unchanged slash would read as a
    // further level of the key.
    code.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    return controls::GridSettingsKey(DBGridRigheSel) + QLatin1Char('/') + code;
}

void TCatalogueEngine::saveExportLayout()
{
    // Header signals also come from code that fills or empties the grid, and saving then would
    // overwrite the user's layout. The key is the one stored by fillGrid, not a fresh one: the
    // tree may have moved to another report while the grid still shows the earlier rows.
    if (!m_fillingGrid && !m_exportLayoutKey.isEmpty() && DBGridRigheSel->columnCount() > 0)
        controls::SaveColumnLayout(DBGridRigheSel->horizontalHeader(), DBGridRigheSel->model(), m_exportLayoutKey);
}

void TCatalogueEngine::fillGrid()
{
    m_fillingGrid = true;
    // The guard clears the flag on every way out, an exception included; if it stayed set, no
    // layout would be saved again.
    auto filled = qScopeGuard([this] { m_fillingGrid = false; });
    DBGridRigheSel->clear();
    DBGridRigheSel->setColumnCount(int(m_run.rows.columns.size()));
    DBGridRigheSel->setHorizontalHeaderLabels(m_run.rows.columns);
    DBGridRigheSel->setRowCount(int(m_run.rows.rows.size()));
    std::vector<bool> amount(size_t(m_run.rows.columns.size()), false);
    for (const TGroupFieldsRec& c : m_def.columns) {
        // The names are turned to upper case to match the run's columns. A definition field that
        // the query did not return gives -1 and is ignored.
        const qsizetype i = m_run.rows.columns.indexOf(c.fieldName.toUpper());
        if (i >= 0 && c.formatCode.startsWith(QLatin1Char('E')))
            amount[size_t(i)] = true;
    }
    for (int r = 0; r < int(m_run.rows.rows.size()); ++r)
        for (int c = 0; c < int(m_run.rows.columns.size()); ++c) {
            // value(c) gives an invalid variant when a row is shorter than the headings, which
            // shows as an empty cell. Amounts are whole cents and are formatted as such: 123456
            // stands for 1234.56.
            const QVariant v = m_run.rows.rows[size_t(r)].value(c);
            const QString text = amount[size_t(c)] && IsNumber(v) ? FormatAmount(Amount::fromCents(v.toLongLong())) : v.toString();
            DBGridRigheSel->setItem(r, c, new QTableWidgetItem(text));
        }
    m_exportLayoutKey = exportLayoutKey();
    // Restoring moves and resizes sections, which raises the same signals as the user's hand.
    // m_fillingGrid is still set here, so nothing is saved back.
    if (!m_exportLayoutKey.isEmpty())
        controls::RestoreColumnLayout(DBGridRigheSel->horizontalHeader(), DBGridRigheSel->model(), m_exportLayoutKey);
}

// Runs the query for the export grid instead of a document. The grid is emptied first, so after a
// failure no rows of an earlier run remain on show.
void TCatalogueEngine::BtnEsportaClick()
{
    m_device = QStringLiteral("Screen");
    // Set already while the columns are being removed, so that this is not saved as a change of
    // layout.
    m_fillingGrid = true;
    auto emptied = qScopeGuard([this] { m_fillingGrid = false; });
    DBGridRigheSel->clear();
    DBGridRigheSel->setRowCount(0);
    DBGridRigheSel->setColumnCount(0);
    bool opened = false;
    try {
        if (PreparaQueryReport())
            opened = ApriQueryReport();
        else
            ShowMsgDlg(errorCaption(), m_run.message, IconError, BtnOk);
    } catch (const std::exception&) {
        opened = false;
    }
    if (!opened)
        return;
    if (m_run.empty) {
        ShowMsgDlg(m_host == CatalogueHost::Runner && Caption ? Caption() : QString(), tr("Report Vuoto"), IconWarning, BtnOk);
    } else {
        PCRisultato->setCurrentWidget(TabEsportazione);
    }
    // Also done for an empty result: the grid then shows the column headings without rows, while
    // the settings page stays in front.
    fillGrid();
}

// Writes all rows of m_run, not the grid's texts. Columns the user has moved therefore keep the
// query's order in the file, and amounts are written as numbers.
void TCatalogueEngine::BtnSaveToFileClick()
{
    const bool runner = m_host == CatalogueHost::Runner;
    const QString caption = Caption ? Caption() : QString();
    const QString path = CatalogueSaveFileName(m_owner, tr("Salva Righe selezionate su File"), QStringLiteral(" Xls File (*.xls)"));
    if (path.isEmpty())
        return;
    // Only the runner host asks before overwriting. Any answer other than yes leaves the file
    // untouched.
    if (runner && QFileInfo::exists(path)
        && ShowMsgDlg(caption, tr("Il File ") + QFileInfo(path).fileName() + tr(" è esistente. Sovrascrivere? "),
               IconWarning, BtnSi | BtnNo)
            != ResultYes)
        return;
    // The same rule as in fillGrid, a format code starting with E. Change both together, or grid
    // and file will disagree on which columns are amounts.
    std::vector<bool> amount(size_t(m_run.rows.columns.size()), false);
    for (const TGroupFieldsRec& c : m_def.columns) {
        const qsizetype i = m_run.rows.columns.indexOf(c.fieldName.toUpper());
        if (i >= 0 && c.formatCode.startsWith(QLatin1Char('E')))
            amount[size_t(i)] = true;
    }
    QString error;
    if (!ScriviSylk(path, m_run.rows.columns, m_run.rows.rows, amount, &error)) {
        // Both values go into one arg call, so a "%2" inside the path is not taken for the place
        // of the error text.
        ShowMsgDlg(errorCaption(), tr("Impossibile scrivere il file %1 (%2)").arg(path, error), IconError, BtnOk);
        return;
    }
    if (runner) {
        ShowMsgDlg(caption, tr("Esportazione completata"), IconInfo, BtnOk);
        table::OpenDocument(path);
    }
}

} // namespace corvan::catalogue
