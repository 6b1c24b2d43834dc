#pragma once
// The preview window of every print: page navigation, zoom, print and export. It tells its caller
// whether the report was really printed or exported (a document is marked "printed" only then).
//
// The navigation controls keep the tags the program's preview plug-ins look for: first page 5,
// prior page 6, next page 7, last page 8; the page-number box has the edit mask "99999;0; ".

#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QPrinter;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace corvan::report {

class PageView;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    enum class Zoom { PageWidth, WholePage, Percent };

    explicit ReportPreview(std::shared_ptr<const Document> doc, QWidget* parent = nullptr);
    ~ReportPreview() override;

    // What every print written to a file says when done: where the file went.
    static QString writtenText(const QString& path);

    const Document& document() const { return *m_doc; }
    int currentPage() const { return m_page; }
    void setCurrentPage(int page);     // 0-based
    void setZoom(Zoom z, int percent = 100);
    double zoomFactor() const;         // screen pixels per mm

    // Printed from the window, or written to a file.
    bool printed() const { return m_printed; }
    bool exported() const { return m_exported; }

    // Called when the print dialog of the preview was confirmed, before printing (the caller may
    // print a cover page first, as the list prints do).
    std::function<void(QPrinter&)> beforePrint;

public slots:
    void firstPage() { setCurrentPage(0); }
    void priorPage() { setCurrentPage(m_page - 1); }
    void nextPage() { setCurrentPage(m_page + 1); }
    void lastPage() { setCurrentPage(m_doc->pageCount() - 1); }
    PrintOutcome print();
    // Writes the report; the format follows the file's suffix (pdf, html, rtf, xlsx, png, tif).
    bool exportTo(const QString& path, QString* error = nullptr);

signals:
    void pageChanged(int page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateControls();
    void chooseExport();

    std::shared_ptr<const Document> m_doc;
    int m_page = 0;
    Zoom m_zoom = Zoom::PageWidth;
    int m_percent = 100;
    bool m_printed = false, m_exported = false;
    PageView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QToolButton *m_first = nullptr, *m_prior = nullptr, *m_next = nullptr, *m_last = nullptr;
    QLineEdit* m_pageBox = nullptr;
    QLabel* m_pageCount = nullptr;
    QComboBox* m_zoomBox = nullptr;
};

// Hook of the program's preview plug-in: runs before every preview window shows.
class PreviewPlugin {
public:
    virtual ~PreviewPlugin() = default;
    virtual void beforePreview(ReportPreview& preview) = 0;
};
void registerPreviewPlugin(std::shared_ptr<PreviewPlugin> plugin); // null withdraws it
std::shared_ptr<PreviewPlugin> previewPlugin();

// Shows the preview modally (maximised, zoomed to the page width) after the plug-in had its say.
// Returns true when the user printed or exported from it.
bool showPreview(std::shared_ptr<const Document> doc, QWidget* parent = nullptr,
                 const std::function<void(ReportPreview&)>& setup = {});

} // namespace corvan::report
