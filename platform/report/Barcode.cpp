/*
 * Encodes text as a barcode through zint and returns its bars and captions as plain geometry. The
 * symbology name is turned into a zint code, the text is encoded in memory, and the resulting
 * vector is copied into a BarcodeShape before the zint symbol is freed. Calls share nothing but
 * the constant name table.
 */
#include "platform/report/Barcode.h"

#include <QHash>
#include <zint.h>

namespace corvan::report {

namespace {
int symbologyCode(const QString& s)
{
    // ean13 and ean8 share a code, as zint tells them apart by the number of digits. Zero marks an
    // unknown name; the look-up ignores case.
    static const QHash<QString, int> codes = {
        {"code128", BARCODE_CODE128}, {"code39", BARCODE_CODE39}, {"ean13", BARCODE_EANX}, {"ean8", BARCODE_EANX},
        {"upca", BARCODE_UPCA}, {"itf", BARCODE_C25INTER}, {"qrcode", BARCODE_QRCODE},
        {"datamatrix", BARCODE_DATAMATRIX}, {"pdf417", BARCODE_PDF417}};
    return codes.value(s.toLower(), 0);
}
} // namespace

bool isKnownSymbology(const QString& symbology) { return symbologyCode(symbology) != 0; }

std::shared_ptr<const BarcodeShape> encodeBarcode(const QString& symbology, const QString& data, bool showText, QString* error)
{
    const int code = symbologyCode(symbology);
    if (!code) { if (error) *error = QStringLiteral("unknown symbology \"%1\"").arg(symbology); return nullptr; }
    if (data.isEmpty()) { if (error) *error = QStringLiteral("nothing to encode"); return nullptr; }
    zint_symbol* sym = ZBarcode_Create();
    if (!sym) { if (error) *error = QStringLiteral("out of memory"); return nullptr; }
    sym->symbology = code;
    sym->show_hrt = showText ? 1 : 0;
    sym->input_mode = UNICODE_MODE;
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(sym, reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()), 0);
    // Warnings lie below ZINT_ERROR and still yield a shape. The message lives inside the symbol,
    // so it is copied before the delete.
    if (rc >= ZINT_ERROR) {
        if (error) *error = QString::fromLatin1(sym->errtxt);
        ZBarcode_Delete(sym);
        return nullptr;
    }
    auto shape = std::make_shared<BarcodeShape>();
    // Without a vector the caller still gets a shape, empty and 0 by 0.
    if (sym->vector) {
        shape->width = sym->vector->width;
        shape->height = sym->vector->height;
        for (auto* r = sym->vector->rectangles; r; r = r->next)
            if (r->colour == -1 || r->colour == 7)
                shape->bars.emplace_back(r->x, r->y, r->width, r->height);
        for (auto* s = sym->vector->strings; s; s = s->next)
            shape->texts.push_back({QPointF(s->x, s->y), s->fsize,
                                    QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length)});
    }
    ZBarcode_Delete(sym);
    return shape;
}

} // namespace corvan::report
