/*
 * Shows a finished document in a modal window and reports back whether it was printed or exported.
 * The page widget keeps no state of its own: it reads document, page and zoom from the window, so
 * the setters change the window's state first and then have the widget resize and repaint.
 * Successful prints and exports set two flags, which showPreview combines into its result. The
 * plug-in is held in one process-wide slot behind a mutex.
 */
#include "platform/report/ReportPreview.h"

#include "platform/report/Export.h"
#include <QComboBox>
#include <QEvent>
#include "base/SaveFileDialog.h"
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <mutex>

namespace corvan::report {

// Draws the current page as a sheet on a grey ground. It keeps a plain pointer to the preview
// window, which owns it through the scroll area and so outlives it.
class PageView : public QWidget {
public:
    PageView(const ReportPreview* owner) : m_owner(owner) {}
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        const double k = m_owner->zoomFactor();
        const Document& d = m_owner->document();
        // Page measures are mm and the zoom factor is pixels per mm: an A4 sheet at factor 4 is
        // 840 by 1188 pixels, set in by the margin of 12.
        const QRectF sheet(Margin, Margin, d.width * k, d.height * k);
        // The shadow goes down first and the paper covers it, leaving a 3 pixel edge at the right
        // and the bottom.
        p.fillRect(sheet.translated(3, 3), QColor(70, 70, 70));
        p.fillRect(sheet, Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate(sheet.topLeft());
        renderPage(p, d, m_owner->currentPage(), k);
    }
    void resizeToPage()
    {
        const double k = m_owner->zoomFactor();
        const Document& d = m_owner->document();
        setFixedSize(int(d.width * k) + 2 * Margin, int(d.height * k) + 2 * Margin);
        // The size stays the same when just the page number changes, so the repaint has to be
        // asked for.
        update();
    }
    static constexpr int Margin = 12;
private:
    const ReportPreview* m_owner;
};

namespace {
QToolButton* navButton(QWidget* parent, const QString& name, const QString& text, const QString& tip, int tag)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setProperty("tag", tag);
    b->setAutoRaise(true);
    return b;
}

std::mutex g_pluginMutex;
std::shared_ptr<PreviewPlugin> g_plugin;
} // namespace

// The document must not be null: its title is read at once, and it is shared for as long as the
// window lives. The controls are created before updateControls() runs, since that writes to them
// without checks.
ReportPreview::ReportPreview(std::shared_ptr<const Document> doc, QWidget* parent)
    : QDialog(parent), m_doc(std::move(doc))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(m_doc->title.isEmpty() ? tr("Anteprima di stampa") : m_doc->title);
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PreviewToolBar"));
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 2, 4, 2);
    auto* printBtn = navButton(bar, QStringLiteral("BtnPrint"), tr("Stampa"), tr("Stampa il report"), 1);
    auto* exportBtn = navButton(bar, QStringLiteral("BtnExport"), tr("Esporta"), tr("Salva il report in un file"), 2);
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("CmbZoom"));
    // The order of the entries matters: the handler below takes index 0 and 1 as the fitting zooms
    // and reads the others as a number followed by one "%". Filling an empty box already selects
    // its first entry, so the handler is connected later, when m_view exists.
    m_zoomBox->addItems({tr("Larghezza pagina"), tr("Pagina intera"), QStringLiteral("50%"), QStringLiteral("75%"),
                         QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%")});
    m_first = navButton(bar, QStringLiteral("BtnFirstPage"), QStringLiteral("|<"), tr("Prima pagina"), 5);
    m_prior = navButton(bar, QStringLiteral("BtnPriorPage"), QStringLiteral("<"), tr("Pagina precedente"), 6);
    m_pageBox = new QLineEdit(bar);
    m_pageBox->setObjectName(QStringLiteral("EdtPageNumber"));
    m_pageBox->setProperty("editMask", QStringLiteral("99999;0; "));
    // With a validator set, Return is reported for acceptable input, so an empty box or 0 does
    // nothing. Numbers beyond the last page do get through and are clamped in setCurrentPage().
    m_pageBox->setValidator(new QIntValidator(1, 99999, m_pageBox));
    m_pageBox->setFixedWidth(60);
    m_pageCount = new QLabel(bar);
    m_next = navButton(bar, QStringLiteral("BtnNextPage"), QStringLiteral(">"), tr("Pagina successiva"), 7);
    m_last = navButton(bar, QStringLiteral("BtnLastPage"), QStringLiteral(">|"), tr("Ultima pagina"), 8);
    auto* close = navButton(bar, QStringLiteral("BtnClose"), tr("Chiudi"), tr("Chiudi l'anteprima"), 9);
    for (QWidget* w : std::initializer_list<QWidget*>{printBtn, exportBtn, m_zoomBox, m_first, m_prior, m_pageBox, m_pageCount, m_next, m_last})
        h->addWidget(w);
    h->addStretch();
    h->addWidget(close);

    m_view = new PageView(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PreviewScroll"));
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The fitting zooms follow the window: it is maximised only after the zoom was first chosen.
    m_scroll->viewport()->installEventFilter(this);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(bar);
    v->addWidget(m_scroll, 1);

    connect(m_first, &QToolButton::clicked, this, &ReportPreview::firstPage);
    connect(m_prior, &QToolButton::clicked, this, &ReportPreview::priorPage);
    connect(m_next, &QToolButton::clicked, this, &ReportPreview::nextPage);
    connect(m_last, &QToolButton::clicked, this, &ReportPreview::lastPage);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    connect(printBtn, &QToolButton::clicked, this, [this] { print(); });
    connect(exportBtn, &QToolButton::clicked, this, &ReportPreview::chooseExport);
    // The box counts from 1 and the page index from 0: typing 3 goes to page index 2.
    connect(m_pageBox, &QLineEdit::returnPressed, this, [this] { setCurrentPage(m_pageBox->text().toInt() - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i == 0) setZoom(Zoom::PageWidth);
        else if (i == 1) setZoom(Zoom::WholePage);
        else setZoom(Zoom::Percent, m_zoomBox->itemText(i).chopped(1).toInt());
    });
    resize(900, 1000);
    updateControls();
}

ReportPreview::~ReportPreview() = default;

// Pixels per mm. A percentage follows the screen's logical resolution: at 96 dpi, 100% is about
// 3.78. The fitting zooms divide the viewport, less the margins, by the page size, and the lower
// limit of 0.5 keeps the factor positive in a tiny window.
double ReportPreview::zoomFactor() const
{
    const double screenMm = logicalDpiX() / 25.4;
    const QSize avail = m_scroll ? m_scroll->viewport()->size() : size();
    switch (m_zoom) {
    // The 4 spare pixels keep the page widget narrower than the viewport: 884 pixels give 856 /
    // 210 = 4.08 for A4, and a widget of about 880.
    case Zoom::PageWidth: return std::max(0.5, (avail.width() - 2.0 * PageView::Margin - 4) / m_doc->width);
    // The smaller ratio wins, so both sides fit: a viewport of 1000 by 800 gives 4.65 across and
    // 2.61 down for A4, hence 2.61.
    case Zoom::WholePage: return std::max(0.5, std::min((avail.width() - 2.0 * PageView::Margin) / m_doc->width,
                                                        (avail.height() - 2.0 * PageView::Margin) / m_doc->height));
    case Zoom::Percent: break;
    }
    return screenMm * m_percent / 100.0;
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // the type first: while the preview is destroyed its scroll area is no longer one
    if (event->type() == QEvent::Resize && m_scroll && watched == m_scroll->viewport() && m_zoom != Zoom::Percent)
        m_view->resizeToPage();
    // The resize is just observed; the event still goes on to the viewport.
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::setZoom(Zoom z, int percent)
{
    m_zoom = z;
    m_percent = percent;
    m_view->resizeToPage();
}

void ReportPreview::setCurrentPage(int page)
{
    if (m_doc->pageCount() == 0) return;
    // The previous and next slots may ask for one page too few or too many. std::clamp needs a
    // lower bound not above the upper one, which is why an empty document returns first.
    page = std::clamp(page, 0, m_doc->pageCount() - 1);
    // The text is compared too: typing 99 on the last page of 5 clamps to the same page, but the
    // box must go back to 5. In that case pageChanged is emitted although the page is the same.
    if (page == m_page && m_pageBox->text() == QString::number(page + 1)) return;
    m_page = page;
    updateControls();
    m_scroll->verticalScrollBar()->setValue(0);
    emit pageChanged(page);
}

void ReportPreview::updateControls()
{
    const int n = m_doc->pageCount();
    m_pageBox->setText(QString::number(m_page + 1));
    m_pageCount->setText(tr("di %1").arg(n));
    m_first->setEnabled(m_page > 0);
    m_prior->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < n - 1);
    m_last->setEnabled(m_page < n - 1);
    m_view->resizeToPage();
}

// The printed flag stays set once a print succeeded, even if a later one fails. An outcome other
// than Printed or Failed returns without a message.
PrintOutcome ReportPreview::print()
{
    QString err;
    PrintOutcome r = printDocument(*m_doc, this, true, &err, nullptr, beforePrint);
    if (r == PrintOutcome::Printed) m_printed = true;
    if (r == PrintOutcome::Failed) QMessageBox::warning(this, windowTitle(), err);
    return r;
}

// The suffix is compared in lower case, so "Elenco.PDF" is written as PDF. An unknown suffix
// writes nothing, returns false and fills the error text if the caller passed one.
bool ReportPreview::exportTo(const QString& path, QString* error)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    bool ok = false;
    if (suffix == QLatin1String("pdf")) ok = exportPdf(*m_doc, path, error);
    else if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) ok = exportHtml(*m_doc, path, error);
    else if (suffix == QLatin1String("rtf")) ok = exportRtf(*m_doc, path, error);
    else if (suffix == QLatin1String("xlsx")) ok = exportXlsx(*m_doc, path, error);
    else if (suffix == QLatin1String("png")) ok = exportPng(*m_doc, path, 150, error);
    else if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff")) ok = exportTiff(*m_doc, path, 150, error);
    else if (error) *error = tr("%1: formato non previsto").arg(path);
    if (ok) m_exported = true;
    return ok;
}

void ReportPreview::chooseExport()
{
    const QString path = forms::AskSaveFileName(this, {tr("Esporta"), QString(),
        tr("PDF (*.pdf);;HTML (*.html);;RTF (*.rtf);;Excel (*.xlsx);;Immagini PNG (*.png);;Immagine TIFF (*.tif)")});
    // An empty path means no file was chosen, so nothing is written and no message appears.
    if (path.isEmpty()) return;
    QString err;
    if (!exportTo(path, &err))
        QMessageBox::warning(this, windowTitle(), err);
    else
        QMessageBox::information(this, windowTitle(), writtenText(path));
}

QString ReportPreview::writtenText(const QString& path)
{
    return tr("Stampa salvata nel file %1").arg(QDir::toNativeSeparators(path));
}

void registerPreviewPlugin(std::shared_ptr<PreviewPlugin> plugin)
{
    std::lock_guard lock(g_pluginMutex);
    g_plugin = std::move(plugin);
}

// Returns a shared copy, so the plug-in stays alive during its call even if it is withdrawn
// meanwhile.
std::shared_ptr<PreviewPlugin> previewPlugin()
{
    std::lock_guard lock(g_pluginMutex);
    return g_plugin;
}

// The caller's setup runs after the plug-in and can override what that changed. The window lives
// on the stack, so neither may keep a reference to it after this function returns.
bool showPreview(std::shared_ptr<const Document> doc, QWidget* parent, const std::function<void(ReportPreview&)>& setup)
{
    ReportPreview w(std::move(doc), parent);
    w.setZoom(ReportPreview::Zoom::PageWidth);
    if (auto p = previewPlugin()) p->beforePreview(w);
    if (setup) setup(w);
    w.setWindowState(w.windowState() | Qt::WindowMaximized);
    w.exec();
    return w.printed() || w.exported();
}

} // namespace corvan::report
