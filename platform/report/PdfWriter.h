#pragma once
// A PDF file written straight from the laid-out pages, without the painter: each text one string of
// glyphs of an embedded font subset, the pages' content drawn on several threads and put in order.
// Qt's PDF writer places every glyph with a command of its own and compresses each page's tenfold
// content, which costs a long list more than its layout; this writer draws what lists are made of.

#include "platform/report/Document.h"
#include <QByteArray>

namespace corvan::report {

// The document as a PDF file; empty when it holds what only the painter draws (charts, barcodes,
// underlined or half-transparent texts, signs its fonts lack, fonts without TrueType outlines).
// threads: how many draw the pages (0: as many as the cores and the pages allow).
QByteArray writeDirectPdf(const Document& doc, int threads = 0);

} // namespace corvan::report
