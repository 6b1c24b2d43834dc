#pragma once
// Texts bound for formats that take plain ASCII only (the electronic invoice's numbers and codes).

#include <QString>

namespace corvan {

// True when the text has 1 to `length` characters, every one printable ASCII (U+0020 to U+007E).
inline bool IsPrintableAscii(const QString& text, int length)
{
    if (text.isEmpty() || text.size() > length)
        return false;
    for (const QChar ch : text)
        if (ch.unicode() < 0x20 || ch.unicode() > 0x7E)
            return false;
    return true;
}

} // namespace corvan
