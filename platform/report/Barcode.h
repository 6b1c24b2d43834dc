#pragma once
// Barcodes through libzint: the symbol as vector bars, scaled into the component's box when drawn.

#include "platform/report/Document.h"
#include <memory>

namespace corvan::report {

// Symbologies: code128, code39, ean13, ean8, upca, itf (interleaved 2 of 5), qrcode, datamatrix, pdf417.
// Null and a message in *error when the data cannot be encoded.
std::shared_ptr<const BarcodeShape> encodeBarcode(const QString& symbology, const QString& data, bool showText, QString* error);
bool isKnownSymbology(const QString& symbology);

} // namespace corvan::report
