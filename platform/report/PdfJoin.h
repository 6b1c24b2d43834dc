#pragma once
// Joining PDF files that Qt's PDF writer made, each holding a run of the same document's pages, into
// one file with all the pages in order: what lets the pages of a long print be drawn on several cores.

#include <QByteArray>
#include <QString>
#include <vector>

namespace corvan::report {

// The parts' pages one after the other, with the first part's document information and catalogue;
// an empty array (and the reason in error) when a part is not a file of the shape Qt writes.
QByteArray joinPdfParts(const std::vector<QByteArray>& parts, QString* error = nullptr);

} // namespace corvan::report
