/*
 * Reads INI text into a list of sections, each with its key and value pairs in file order. load
 * only decodes the bytes and hands the text to parse, which replaces whatever was read before; a
 * file that cannot be opened leaves the earlier contents in place. Lookups are linear and ignore
 * case.
 */
#include "expressions/IniReader.h"

#include <QFile>
#include <QStringDecoder>

namespace corvan::expr {

bool IniReader::load(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    // Older settings files are in Windows-1252; UTF-8 is taken when the bytes are valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    parse(text);
    return true;
}

void IniReader::parse(const QString& textIn)
{
    m_sections.clear();
    QString text = textIn;
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    int current = -1;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            QString name = line.mid(1, line.size() - 2).trimmed();
            // A section name that appears again continues the first one, so its keys are appended
            // there.
            current = findSection(name);
            if (current < 0) {
                m_sections.push_back({name, {}});
                current = int(m_sections.size()) - 1;
            }
            continue;
        }
        // Keys before the first section header are dropped.
        if (current < 0) continue;
        int eq = line.indexOf(QLatin1Char('='));
        // Skips lines without an equals sign and lines with an empty key.
        if (eq <= 0) continue;
        // Blanks after the equals sign belong to the value: "Name = x" gives key "Name" and value
        // " x". Repeated keys are all kept, and value() returns the first.
        m_sections[std::size_t(current)].second.push_back({line.left(eq).trimmed(), line.mid(eq + 1)});
    }
}

int IniReader::findSection(const QString& name) const
{
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].first.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

std::vector<IniReader::Pair> IniReader::section(const QString& name) const
{
    int i = findSection(name);
    return i < 0 ? std::vector<Pair>{} : m_sections[std::size_t(i)].second;
}

QString IniReader::value(const QString& sectionName, const QString& key, const QString& def) const
{
    int i = findSection(sectionName);
    if (i < 0) return def;
    for (const Pair& p : m_sections[std::size_t(i)].second)
        if (p.first.compare(key, Qt::CaseInsensitive) == 0) return p.second;
    return def;
}

QStringList IniReader::sections() const
{
    QStringList r;
    for (const auto& s : m_sections) r << s.first;
    return r;
}

} // namespace corvan::expr
