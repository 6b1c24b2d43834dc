/*
 * Packs text lines into a base64 block plus a list of lengths, and cuts them apart again. Lengths
 * count UTF-16 units on both sides.
 */
#include "values/PackedLines.h"

#include <QByteArray>

namespace corvan {

PackedLines PackLines(const QStringList& lines)
{
    QString text, lengths;
    for (const QString& line : lines) {
        text += line;
        // The test is on lengths because text stays empty after an empty first line: "", "ab"
        // gives "0,2".
        if (!lengths.isEmpty())
            lengths += QLatin1Char(',');
        lengths += QString::number(line.size());
    }
    const QByteArray bytes(reinterpret_cast<const char*>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
    return {QString::fromLatin1(bytes.toBase64()), lengths};
}

std::optional<QStringList> UnpackLines(const QString& text, const QString& lengths)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || (*decoded).size() % qsizetype(sizeof(QChar)) != 0)
        return std::nullopt;
    const QString all(reinterpret_cast<const QChar*>((*decoded).constData()), (*decoded).size() / qsizetype(sizeof(QChar)));
    QStringList lines;
    qsizetype at = 0;
    for (QStringView length : QStringView(lengths).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qsizetype n = length.toLongLong(&ok);
        // Comparing with the remainder avoids the overflow that at + n could meet.
        if (!ok || n < 0 || n > all.size() - at)
            return std::nullopt;
        lines.append(all.mid(at, n));
        at += n;
    }
    // Units left over mean the lengths belong to another text.
    if (at != all.size())
        return std::nullopt;
    return lines;
}

} // namespace corvan
