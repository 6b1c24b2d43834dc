/*
 * Turns a laid-out document back into text. plainText sorts the text items of a page by position
 * and runs them through textOf, which fills in page numbers.
 */
#include "platform/report/Document.h"

#include <algorithm>

namespace corvan::report {

QString Document::textOf(const Page& p, const DrawItem& it) const
{
    if (!it.pageTokens) return it.text;
    QString t = it.text;
    // This leaves {pages} alone, since the closing brace is part of the match.
    t.replace(QLatin1String("{page}"), QString::number(p.number));
    // A scope outside scopePages, a negative one included since the cast makes it huge, prints 0.
    t.replace(QLatin1String("{pages}"), QString::number(size_t(p.scope) < scopePages.size() ? scopePages[size_t(p.scope)] : 0));
    return t;
}

QString Document::plainText() const
{
    QString out;
    for (const Page& p : pages) {
        std::vector<const DrawItem*> texts;
        for (const DrawItem& it : p.items)
            if (it.kind == DrawItem::Text) texts.push_back(&it);
        std::stable_sort(texts.begin(), texts.end(), [](const DrawItem* a, const DrawItem* b) {
            if (std::abs(a->rect.top() - b->rect.top()) > 0.5) return a->rect.top() < b->rect.top();
            return a->rect.left() < b->rect.left();
        });
        double lastTop = -1;
        for (const DrawItem* it : texts) {
            // Tops of 10.0 and 10.3 count as one line and get a space; 15.0 starts a new one.
            if (lastTop >= 0) out += std::abs(it->rect.top() - lastTop) > 0.5 ? QLatin1Char('\n') : QLatin1Char(' ');
            out += textOf(p, *it);
            lastTop = it->rect.top();
        }
        out += QLatin1Char('\f');
    }
    return out;
}

} // namespace corvan::report
