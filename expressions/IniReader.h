#pragma once
// A small reader of settings files in the INI format that keeps the keys in file order (the engine's
// variable sets and libraries depend on that order, which QSettings does not keep).

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace corvan::expr {

class IniReader {
public:
    using Pair = std::pair<QString, QString>;

    bool load(const QString& fileName);
    void parse(const QString& text);

    bool hasSection(const QString& section) const { return findSection(section) >= 0; }
    // Keys and values of a section in file order.
    std::vector<Pair> section(const QString& section) const;
    // The first value of the key, or def.
    QString value(const QString& section, const QString& key, const QString& def = QString()) const;
    QStringList sections() const;

private:
    int findSection(const QString& name) const;
    std::vector<std::pair<QString, std::vector<Pair>>> m_sections;
};

} // namespace corvan::expr
