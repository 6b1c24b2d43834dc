#pragma once
// Drawing laid-out pages through QPainter, and the outputs that are pictures of the pages:
// PDF (fonts embedded), PNG and TIFF images, the printer.

#include "platform/report/Document.h"
#include <QImage>
#include <QString>
#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace corvan::report {

// Draws one page with its top left corner at the painter's origin, pxPerMm device pixels per mm.
void renderPage(QPainter& p, const Document& doc, int page, double pxPerMm);
QImage renderPageImage(const Document& doc, int page, double dpi = 150);

// parts: the runs of pages drawn side by side on the cores (0: as many as the cores and the length
// of the document allow; 1: one after the other). Texts, lines, boxes and pictures are written
// straight into the file; a document with more than that goes through the painter.
bool exportPdf(const Document& doc, const QString& path, QString* error = nullptr, int parts = 0);
// The same pages always through the painter and Qt's PDF writer.
bool exportPdfThroughPainter(const Document& doc, const QString& path, QString* error = nullptr, int parts = 0);
// PNG: one file per page; path "x.png" gives "x.png" for one page, "x-1.png", "x-2.png" ... for more.
bool exportPng(const Document& doc, const QString& path, double dpi = 150, QString* error = nullptr, QStringList* files = nullptr);
// TIFF: all pages in one file (deflate compressed, RGB).
bool exportTiff(const Document& doc, const QString& path, double dpi = 150, QString* error = nullptr);

enum class PrintOutcome { Printed, Cancelled, Failed };

// The printer dialog: true when confirmed. Tests and unattended runs install their own.
using PrintDialogHook = std::function<bool(QPrinter& printer, QWidget* parent, int pageCount)>;
void setPrintDialogHook(PrintDialogHook hook); // empty restores the standard dialog

// A printer that writes each print job to a PDF file of its own (the file name comes from nextFile),
// used where no real printer may be touched: tests and unattended runs. A job the user sent to a file
// in the dialog still goes to that file. Empty restores the real printers.
using VirtualPrinter = std::function<QString()>;
void setVirtualPrinter(VirtualPrinter nextFile);

// Shows the printer dialog (unless askDialog is false) and prints. Cancelled prints nothing: callers
// mark a document "printed" only on Printed. beforePrinting runs once the dialog is confirmed (a cover
// page goes to the same printer there, printed with printDocument(cover, parent, false, ..., &printer)).
PrintOutcome printDocument(const Document& doc, QWidget* parent = nullptr, bool askDialog = true, QString* error = nullptr,
                           QPrinter* printer = nullptr, const std::function<void(QPrinter&)>& beforePrinting = {});

} // namespace corvan::report
