/*
 * Reads a stored report definition for a run, then turns the answers to its parameters into one
 * string of values. LeggiDefinizioneReport works through a copy of the text: five grouping slots,
 * the columns up to FROM, the parameter markers after WHERE and the ORDER BY list. RigheParametri
 * then gives the shown parameters their lines, which must happen before ComponiValoriParametri
 * looks up the ticks by those lines. All three treat parameters of equal type and caption as one.
 * The remaining functions test for reserved codes and cut a definition into slices.
 */
#include "print/catalogue/DefinitionReader.h"

#include <QRegularExpression>

namespace corvan::catalogue {
namespace {

bool IsTrue(const QString& s)
{
    return s.trimmed().toUpper() == QLatin1String("TRUE");
}

bool IsWholeNumber(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(s).hasMatch();
}

// The field name is the alias after the first blank, or else what follows the first dot, or else
// the whole text: "A.COD CODICE [Cod]" gives "CODICE" and "A.COD [Cod]" gives "COD". A blank right
// before the bracket starts no alias, hence the test on blank + 1.
void ReadGrouping(TGroupFieldsRec& g, const QString& item)
{
    const qsizetype bracket0 = item.indexOf(QLatin1Char('['));
    const qsizetype bracket = bracket0 < 0 ? item.size() : bracket0;
    const qsizetype blank = item.indexOf(QLatin1Char(' '));
    if (blank >= 0 && blank < bracket && bracket != blank + 1) {
        g.fieldName = item.mid(blank, bracket - blank).trimmed();
    } else {
        const qsizetype dot = item.indexOf(QLatin1Char('.'));
        g.fieldName = (dot >= 0 && dot < bracket) ? item.mid(dot + 1, bracket - dot - 1).trimmed()
                                                  : item.left(bracket).trimmed();
        if (g.fieldName.isEmpty() && dot >= 0)
            g.fieldName = item.mid(dot + 1).trimmed();
    }
    g.caption = g.fieldName;
    if (bracket0 < 0)
        return;
    const qsizetype close = item.indexOf(QLatin1Char(']'), bracket0);
    const QString attrs = item.mid(bracket0 + 1, (close < 0 ? item.size() : close) - bracket0 - 1).trimmed();
    if (attrs.isEmpty())
        return;
    const QStringList parts = attrs.split(QLatin1Char(':'));
    if (parts.size() > 0 && !parts[0].trimmed().isEmpty())
        g.caption = parts[0].trimmed();
    if (parts.size() > 1 && !parts[1].trimmed().isEmpty()) {
        bool ok = false;
        const int w = parts[1].trimmed().toInt(&ok);
        if (ok)
            g.width = w;
    }
    if (parts.size() > 2)
        g.option = IsTrue(parts[2]);
    if (parts.size() > 3 && !parts[3].trimmed().isEmpty())
        g.formatCode = parts[3].trimmed();
}

// Expects an item whose table prefix or braced expression the caller has cut off. "COD CODICE
// [Codice:0:True:E2]" gives the field CODICE, the caption Codice, width 100 because 0 counts as
// unset, option true and format E2; hidden and sort are false because their attributes are
// missing.
TGroupFieldsRec ReadColumn(const QString& item)
{
    TGroupFieldsRec c;
    const qsizetype bracket = item.indexOf(QLatin1Char('['));
    if (bracket < 0) {
        const qsizetype blank = item.indexOf(QLatin1Char(' '));
        c.fieldName = blank < 0 ? item : item.mid(blank).trimmed();
        c.caption = c.fieldName;
        c.sort = false;
        return c;
    }
    const QString before = item.left(bracket).trimmed();
    const qsizetype blank = before.indexOf(QLatin1Char(' '));
    c.fieldName = blank < 0 ? before : before.mid(blank).trimmed();
    QString attrs = item.mid(bracket + 1);
    if (attrs.endsWith(QLatin1Char(']')))
        attrs.chop(1);
    const QStringList parts = attrs.split(QLatin1Char(':'));
    c.caption = parts.value(0).trimmed().isEmpty() ? c.fieldName : parts.value(0).trimmed();
    c.width = 100;
    if (parts.size() > 1 && !parts[1].trimmed().isEmpty()) {
        bool ok = false;
        const int w = parts[1].trimmed().toInt(&ok);
        c.width = (ok && w != 0) ? w : 100;
    }
    c.option = parts.size() > 2 && IsTrue(parts[2]);
    c.formatCode = parts.size() > 3 ? parts[3].trimmed() : QString();
    // The layout writer puts its available flag in this place, so an available column is read here
    // as hidden.
    c.hidden = parts.size() > 4 && IsTrue(parts[4]);
    c.sort = parts.size() > 5 && IsTrue(parts[5]);
    return c;
}

} // namespace

int DefinizioneReport::usedGroupings() const
{
    int n = 0;
    for (const auto& g : groupings)
        n += g.fieldName.isEmpty() ? 0 : 1;
    return n;
}

DefinizioneReport LeggiDefinizioneReport(const QString& notSql, bool chartTotals, const LookupFinder& findLookup)
{
    DefinizioneReport d;
    QString w = notSql;
    w.replace(QLatin1Char('\n'), QLatin1Char(' '));
    w.replace(QLatin1Char('\r'), QLatin1Char(' '));

    // Groupings: five slots after "SELECT ", each ended by ",".
    qsizetype pos = 6;
    // pos stands on the separator before the next item. It starts at 6, the blank after "SELECT",
    // so the text has to begin with that word.
    for (int slot = 0; slot < 5; ++slot) {
        TGroupFieldsRec& g = d.groupings[size_t(slot)];
        g = TGroupFieldsRec();
        const qsizetype comma = w.indexOf(QLatin1Char(','), pos + 1);
        if (comma < 0)
            break;
        QString item = w.mid(pos + 1, comma - pos - 1).trimmed();
        pos = comma;
        if (item.isEmpty())
            continue;
        // The last filled slot decides these flags: a group in the first slot alone leaves
        // singleGrouping true, one in a later slot clears it.
        if (slot == 0) {
            d.lineEnabled = d.pointsEnabled = false;
            d.singleGrouping = true;
        } else {
            d.pieEnabled = chartTotals;
            d.lineEnabled = d.pointsEnabled = false;
            d.singleGrouping = false;
        }
        // The comma found may lie inside the braces, so the working text is cut after the closing
        // brace and the item read again: "{NVL(A,0)} TOT [Tot]" first yields "{NVL(A", then "TOT
        // [Tot]". From here on offsets count in the shortened text.
        if (item.contains(QLatin1Char('{'))) {
            const qsizetype cb = w.indexOf(QLatin1Char('}'), w.indexOf(QLatin1Char('{')));
            if (cb >= 0) {
                w = w.mid(cb + 1);
                pos = w.indexOf(QLatin1Char(','));
                if (pos < 0)
                    pos = w.size();
                item = w.left(pos).trimmed();
            }
        }
        ReadGrouping(g, item);
    }
    // With chart totals the first grouping is dropped and the others move up one slot; the
    // ordering below skips its first item to match.
    if (chartTotals) {
        for (int i = 0; i < 4; ++i)
            d.groupings[size_t(i)] = d.groupings[size_t(i + 1)];
        d.groupings[4] = TGroupFieldsRec();
    }

    // Columns, up to the first FROM.
    const qsizetype from = w.indexOf(QLatin1String("FROM"));
    const QString list = from > pos ? w.mid(pos + 1, from - pos - 1).trimmed() : QString();
    qsizetype c = 0;
    while (c < list.size()) {
        qsizetype nextComma = list.indexOf(QLatin1Char(','), c);
        if (nextComma < 0)
            nextComma = list.size();
        const qsizetype brace = list.indexOf(QLatin1Char('{'), c);
        qsizetype start;
        // A braced expression is jumped over, so its commas and dots do not split it. Otherwise
        // the text up to the first dot, the table prefix, is dropped: "A.COD CODICE" is passed on
        // as "COD CODICE".
        if (brace >= 0 && brace < nextComma) {
            const qsizetype cb = list.indexOf(QLatin1Char('}'), brace);
            start = cb < 0 ? c : cb + 1;
        } else {
            const qsizetype dot = list.indexOf(QLatin1Char('.'), c);
            start = (dot >= 0 && dot < nextComma) ? dot + 1 : c;
        }
        qsizetype end = list.indexOf(QLatin1Char(','), start);
        if (end < 0)
            end = list.size();
        const QString item = list.mid(start, end - start).trimmed();
        if (!item.isEmpty())
            d.columns.push_back(ReadColumn(item));
        c = end + 1;
    }

    // Parameter markers between WHERE and ORDER BY.
    const qsizetype order = w.indexOf(QLatin1String("ORDER BY"));
    qsizetype p = w.indexOf(QLatin1String("WHERE"));
    if (p >= 0) {
        for (;;) {
            const qsizetype open = w.indexOf(QLatin1Char('['), p + 1);
            // Brackets after ORDER BY hold captions, not parameters, so the search has to stop
            // there.
            if (open < 0 || (order >= 0 && open >= order))
                break;
            const qsizetype close = w.indexOf(QLatin1Char(']'), open + 1);
            if (close < 0)
                break;
            const QString marker = w.mid(open + 1, close - open - 1).trimmed();
            p = close;
            const QStringList parts = marker.split(QLatin1Char(':'));
            const QString type = parts.value(0).trimmed();
            // This marker adds no parameter: it notes the index of the one that comes next, before
            // whose value ComponiValoriParametri writes the metaValue. Ahead of the first
            // parameter it stores "0".
            if (type == QLatin1String("TPMETA")) {
                d.metaSlots << QString::number(d.params.size());
                continue;
            }
            TParamRecord r;
            r.type = type;
            r.shown = true;
            if (parts.size() == 1) {
                if (type == QLatin1String("ENTE")) {
                    r.value = QStringLiteral("C0");
                    r.shown = false;
                } else if (type == QLatin1String("ELAB")) {
                    r.shown = false;
                }
            } else if (type == QLatin1String("LKPN") || type == QLatin1String("LKPS")) {
                // The parts of a lookup marker are type, caption, code, value field, display field
                // and "o" for mandatory; missing ones read as empty. Without a finder, or when it
                // finds nothing, noLookup is set.
                r.caption = parts.value(1).trimmed();
                const QString code = parts.value(2).trimmed();
                r.lookup.valueField = parts.value(3).trimmed();
                r.lookup.displayField = parts.value(4).trimmed();
                r.mandatory = parts.value(5).trimmed().toLower() == QLatin1String("o");
                std::optional<TRecordQuery> found = findLookup ? findLookup(code) : std::nullopt;
                if (found)
                    r.lookup.report = *found;
                r.lookup.noLookup = !found.has_value();
            } else {
                const qsizetype first = marker.indexOf(QLatin1Char(':'));
                const qsizetype second = marker.indexOf(QLatin1Char(':'), first + 1);
                r.caption = (second < 0 ? marker.mid(first + 1) : marker.mid(first + 1, second - first - 1)).trimmed();
                // Everything after the second colon is compared with "o": "DTA:Dal:o" is
                // mandatory, "DTA:Dal" and "DTA:Dal:x" are not.
                r.mandatory = second >= 0 && marker.mid(second + 1).trimmed().toLower() == QLatin1String("o");
            }
            d.params.push_back(r);
        }
    }

    // Ordering.
    if (order >= 0) {
        const QStringList items = w.mid(order + 8).split(QLatin1Char(','));
        bool skip = chartTotals;
        for (const QString& raw : items) {
            const QString item = raw.trimmed();
            if (item.isEmpty())
                continue;
            if (skip) {
                skip = false;
                continue;
            }
            // "A.COD [Codice]" gives the field COD and the caption Codice. Both lists grow
            // together, so one index serves them both.
            const qsizetype ob = item.indexOf(QLatin1Char('['));
            const qsizetype cb = item.indexOf(QLatin1Char(']'), ob);
            const QString caption = ob >= 0 ? item.mid(ob + 1, (cb < 0 ? item.size() : cb) - ob - 1).trimmed() : QString();
            QString field = (ob >= 0 ? item.left(ob) : item).trimmed();
            const qsizetype dot = field.indexOf(QLatin1Char('.'));
            if (dot >= 0)
                field = field.mid(dot + 1).trimmed();
            d.orderCaptions << caption;
            d.orderFields << field;
        }
    }

    // Repeats of a parameter are asked once.
    for (size_t j = 0; j < d.params.size(); ++j)
        for (size_t i = 0; i < j; ++i)
            if (d.params[i].caption == d.params[j].caption && d.params[i].type == d.params[j].type) {
                d.params[j].shown = false;
                break;
            }
    return d;
}

QStringList RigheParametri(std::vector<TParamRecord>& params)
{
    QStringList lines;
    for (size_t n = 0; n < params.size(); ++n) {
        TParamRecord& p = params[n];
        if (p.shown) {
            p.line = int(lines.size());
            lines << p.caption + QStringLiteral(" = ");
        } else if (p.type != QLatin1String("ENTE")) {
            for (size_t i = 0; i < n; ++i)
                if (params[i].type == p.type && params[i].caption == p.caption) {
                    p.line = params[i].line;
                    break;
                }
        }
    }
    return lines;
}

// Writes one entry per parameter, repeats included, in list order and ended by "§"; an empty list
// gives a lone "§". It also changes params: repeats take over the answer of the first, and empty
// dates are filled in.
QString ComponiValoriParametri(std::vector<TParamRecord>& params, const QStringList& metaSlots,
    const std::vector<bool>& checkedLines, const QDate& today)
{
    for (size_t j = 0; j < params.size(); ++j)
        for (size_t i = 0; i < j; ++i)
            if (params[i].caption == params[j].caption && params[i].type == params[j].type) {
                params[j].value = params[i].value;
                params[j].metaValue = params[i].metaValue;
                params[j].matchMode = params[i].matchMode; // a repeat matches the same way
                break;
            }
    QString out;
    const QString sep = QStringLiteral("§");
    for (size_t n = 0; n < params.size(); ++n) {
        TParamRecord& p = params[n];
        // A parameter without a line, or with one beyond the ticks given, counts as chosen.
        bool checked;
        if ((p.type == QLatin1String("ENTE") || p.type == QLatin1String("ELAB")) && !p.shown && p.line < 0)
            checked = true;
        else if (p.line < 0 || p.line >= int(checkedLines.size()))
            checked = true;
        else
            checked = checkedLines[size_t(p.line)];
        // Empty dates become today's, even for a parameter left out, whose entry is still
        // "NoFilterDo".
        if (p.type.startsWith(QLatin1String("DTA")) && p.value.isEmpty())
            p.value = today.toString(QStringLiteral("dd/MM/yyyy"));
        // With the value "ROS" the entry becomes "ROS%§" in match mode 1, "%ROS%§" in mode 2 and
        // "ROS§" otherwise.
        const QString v = checked ? p.value.trimmed() : QStringLiteral("NoFilterDo");
        if (metaSlots.contains(QString::number(n)))
            out += p.metaValue.trimmed() + sep;
        // a left-out value keeps its match mode: the expansion sees "NoFilterDo" inside it all the same
        if (p.matchMode == 1)
            out += v + QStringLiteral("%") + sep;
        else if (p.matchMode == 2)
            out += QStringLiteral("%") + v + QStringLiteral("%") + sep;
        else
            out += v + sep;
    }
    return out.isEmpty() ? sep : out;
}

// Reserved are "KIV" followed by digits alone, and any three characters followed by "FLT" and
// digits, in upper or lower case: "kiv12" and "ABCFLT7" match, "KIV" does not.
bool IsReservedCode(const QString& code)
{
    const QString c = code.toUpper();
    if (c.left(3) == QLatin1String("KIV") && IsWholeNumber(c.mid(3)))
        return true;
    return c.mid(3, 3) == QLatin1String("FLT") && IsWholeNumber(c.mid(6));
}

// Gives SliceCount pieces whatever the length; those past the end of the text are "§§". The marks
// enclose each piece, so blanks at a cut stay inside them. Text over the limit is refused, not
// shortened.
std::optional<QStringList> SliceDefinition(const QString& text)
{
    if (text.size() > MaxDefinitionLength)
        return std::nullopt;
    QStringList slices;
    for (int i = 0; i < SliceCount; ++i)
        slices << QStringLiteral("§") + text.mid(i * SliceLength, SliceLength) + QStringLiteral("§");
    return slices;
}

} // namespace corvan::catalogue
