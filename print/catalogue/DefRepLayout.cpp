/*
 * Converts the stored definition text to an editable layout and back, and format codes to the
 * texts of a choice list and back. ParseDefinizione cuts the select list into items: the first
 * five positions are groups, the rest are details or available columns. RicostruisciDefinizione
 * writes the same shape again, with the FROM and WHERE parts as they were kept and an ORDER BY
 * made anew from the groups and the ordered details. ReadElement and Block must agree on the order
 * of the bracketed attributes: caption, width, option, format, available, order.
 */
#include "print/catalogue/DefRepLayout.h"

#include <QCoreApplication>

namespace corvan::catalogue {
namespace {

bool IsTrue(const QString& s)
{
    return s.trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

QString Flag(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// End of the item that starts at `from`: the next comma, or the first comma after a "}" when a "{"
// opens before that comma.
qsizetype ItemEnd(const QString& text, qsizetype from, qsizetype limit)
{
    qsizetype comma = text.indexOf(QLatin1Char(','), from);
    if (comma < 0 || comma > limit)
        comma = limit;
    const qsizetype brace = text.indexOf(QLatin1Char('{'), from);
    if (brace >= 0 && brace < comma) {
        const qsizetype close = text.indexOf(QLatin1Char('}'), brace);
        if (close >= 0 && close < limit) {
            comma = text.indexOf(QLatin1Char(','), close);
            if (comma < 0 || comma > limit)
                comma = limit;
        }
    }
    return comma;
}

// Reads "expression [caption:width:option:format:available:order]". Attributes may be missing from
// the right and then keep their defaults: without brackets the expression is its own caption and
// the width is 100. A bracket that is not closed runs to the end of the item.
TElementi ReadElement(const QString& item, RuoloElemento role)
{
    TElementi e;
    e.role = role;
    const qsizetype open = item.indexOf(QLatin1Char('['));
    e.expression = (open < 0 ? item : item.left(open)).trimmed();
    e.caption = e.expression;
    e.order = role == RuoloElemento::Gruppo;
    if (open < 0)
        return e;
    qsizetype close = item.indexOf(QLatin1Char(']'), open);
    if (close < 0)
        close = item.size();
    const QStringList parts = item.mid(open + 1, close - open - 1).split(QLatin1Char(':'));
    if (!parts.value(0).trimmed().isEmpty())
        e.caption = parts.value(0).trimmed();
    if (parts.size() > 1) {
        bool ok = false;
        const int w = parts[1].trimmed().toInt(&ok);
        // Width 0 is kept for a group but becomes 100 for the other columns; text that is no
        // number leaves the default.
        if (ok)
            e.width = (w == 0 && role != RuoloElemento::Gruppo) ? 100 : w;
    }
    if (parts.size() > 2)
        e.option = IsTrue(parts[2]);
    if (parts.size() > 3)
        e.format = parts[3].trimmed();
    // Groups skip the last two attributes: they stay ordered and not available, whatever the text
    // says.
    if (role != RuoloElemento::Gruppo) {
        if (parts.size() > 4)
            e.available = IsTrue(parts[4]);
        if (parts.size() > 5)
            e.order = IsTrue(parts[5]);
    }
    return e;
}

QString WrittenExpression(const QString& expression)
{
    // commas outside braces would split the list when it is read back
    if (expression.contains(QLatin1Char(',')) && !expression.contains(QLatin1Char('{')))
        return QLatin1Char('{') + expression + QLatin1Char('}');
    return expression;
}

QString Block(const TElementi& e, bool option, bool available, bool order)
{
    return QLatin1Char(' ') + WrittenExpression(e.expression) + QStringLiteral(" [") + e.caption + QLatin1Char(':')
        + QString::number(e.width) + QLatin1Char(':') + Flag(option) + QLatin1Char(':') + e.format + QLatin1Char(':')
        + Flag(available) + QLatin1Char(':') + Flag(order) + QLatin1Char(']');
}

} // namespace

LayoutDefinizione ParseDefinizione(const QString& storedText)
{
    LayoutDefinizione l;
    QString text = storedText;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const qsizetype select = text.indexOf(QLatin1String("SELECT"));
    const qsizetype from = text.indexOf(QLatin1String("FROM"));
    const qsizetype where = text.indexOf(QLatin1String("WHERE"));
    const qsizetype order = text.indexOf(QLatin1String("ORDER BY"));
    const qsizetype end = text.size();
    if (from >= 0) {
        // The FROM part ends at WHERE, or at ORDER BY when there is no WHERE. If that keyword
        // stands before FROM, the part runs to the end of the text.
        qsizetype fromEnd = where >= 0 ? where : (order >= 0 ? order : end);
        if (fromEnd < from)
            fromEnd = end;
        l.fromPart = text.mid(from, fromEnd - from).trimmed();
    }
    if (where >= 0) {
        const qsizetype whereEnd = order > where ? order : end;
        l.wherePart = text.mid(where, whereEnd - where).trimmed();
    }
    if (select < 0)
        return l;
    const qsizetype listEnd = from >= 0 ? from : end;
    qsizetype pos = select + 7;
    // Slots are positional: an empty one uses up its place but adds no group. In "SELECT A
    // [A:50],,,,,B [B:0] FROM T" A is the one group and B, after the fifth comma, a detail of
    // width 100.
    for (int slot = 0; slot < MaxGruppi && pos <= listEnd; ++slot) {
        const qsizetype stop = ItemEnd(text, pos, listEnd);
        const QString item = text.mid(pos, stop - pos).trimmed();
        pos = stop + 1;
        if (item.isEmpty())
            continue;
        TElementi g = ReadElement(item, RuoloElemento::Gruppo);
        g.row = int(l.groups.size());
        l.groups.push_back(g);
    }
    while (pos < listEnd) {
        const qsizetype stop = ItemEnd(text, pos, listEnd);
        const QString item = text.mid(pos, stop - pos).trimmed();
        pos = stop + 1;
        if (item.isEmpty())
            continue;
        TElementi e = ReadElement(item, RuoloElemento::Dettaglio);
        if (e.available) {
            e.role = RuoloElemento::Disponibile;
            e.row = int(l.available.size());
            l.available.push_back(e);
        } else {
            e.row = int(l.details.size());
            l.details.push_back(e);
        }
    }
    return l;
}

// Text up to the first closing brace is dropped, then what follows the first blank is the alias:
// "C.COD CODICE" gives "CODICE" and "{NVL(A,0)} TOT" gives "TOT". Without an alias the remaining
// text is returned, table prefix included.
QString NomeOrdinamento(const QString& expression)
{
    QString t = expression;
    const qsizetype close = t.indexOf(QLatin1Char('}'));
    if (close >= 0)
        t = t.mid(close + 1);
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (blank >= 0 && !t.mid(blank).trimmed().isEmpty())
        return t.mid(blank).trimmed();
    return t.trimmed();
}

QString RicostruisciDefinizione(const LayoutDefinizione& l)
{
    QString s = QStringLiteral("SELECT ");
    // Five commas are written even for fewer groups, as the parser counts positions and would
    // otherwise take the first details for groups.
    for (int slot = 0; slot < MaxGruppi; ++slot) {
        if (slot < int(l.groups.size()))
            s += Block(l.groups[size_t(slot)], l.groups[size_t(slot)].option, false, true);
        s += QLatin1Char(',');
    }
    for (size_t i = 0; i < l.details.size(); ++i)
        s += Block(l.details[i], i == 0 ? false : l.details[i].option, false, l.details[i].order) + QLatin1Char(',');
    for (const TElementi& a : l.available)
        s += Block(a, a.option, true, false) + QLatin1Char(',');
    s = s.trimmed();
    if (s.endsWith(QLatin1Char(',')))
        s.chop(1);
    QString out = s + QLatin1Char(' ') + l.fromPart + QLatin1Char(' ') + l.wherePart;
    QStringList orderList;
    // Groups come first, so that the rows of one group stay together whatever the details sort by.
    for (const TElementi& g : l.groups)
        orderList << QLatin1Char(' ') + NomeOrdinamento(g.expression) + QStringLiteral(" [") + g.caption + QLatin1Char(']');
    for (const TElementi& d : l.details)
        if (d.order)
            orderList << QLatin1Char(' ') + NomeOrdinamento(d.expression) + QStringLiteral(" [") + d.caption + QLatin1Char(']');
    if (!orderList.isEmpty())
        out += QStringLiteral(" ORDER BY") + orderList.join(QLatin1Char(','));
    return out;
}

QString TestoFormato(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    if (c.isEmpty())
        return QStringLiteral("Testo o Data");
    const QChar kind = c[0];
    const QChar digit = c.size() > 1 ? c[1] : QChar();
    const int d = digit.isDigit() ? digit.digitValue() : 0;
    const QString decimals = d == 1 ? QCoreApplication::translate("corvan::catalogue::DefRepLayout", " cifra decimale)") : QCoreApplication::translate("corvan::catalogue::DefRepLayout", " cifre decimali)");
    if (kind == QLatin1Char('N') || kind == QLatin1Char('I')) {
        if (d == 0)
            return QStringLiteral("Intero");
        return QStringLiteral("Numerico (") + QString::number(d) + decimals;
    }
    if (d == 0)
        return QStringLiteral("Importo");
    return QStringLiteral("Importo (") + QString::number(d) + decimals;
}

// Looks at the opening word and the first digit only, so the translated ending plays no part:
// "Importo (2 cifre decimali)" gives "E2". Unknown text gives an empty code, as does "Testo o
// Data".
QString CodiceFormato(const QString& text)
{
    const QString t = text.trimmed();
    QString digit;
    for (QChar ch : t)
        if (ch.isDigit()) {
            digit = ch;
            break;
        }
    if (t.startsWith(QLatin1String("Importo")))
        return QStringLiteral("E") + digit;
    if (t.startsWith(QLatin1String("Intero")))
        return QStringLiteral("I");
    if (t.startsWith(QLatin1String("Numerico")))
        return QStringLiteral("N") + digit;
    return QString();
}

QStringList ScelteFormato()
{
    QStringList l { QStringLiteral("Testo o Data"), QStringLiteral("Intero") };
    // Built through TestoFormato, so that each entry equals the text shown for its code.
    for (int d = 1; d <= 5; ++d)
        l << TestoFormato(QStringLiteral("N") + QString::number(d));
    l << QStringLiteral("Importo");
    for (int d = 1; d <= 5; ++d)
        l << TestoFormato(QStringLiteral("E") + QString::number(d));
    return l;
}

} // namespace corvan::catalogue
