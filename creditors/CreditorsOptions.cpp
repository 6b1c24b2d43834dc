#include "creditors/CreditorsOptions.h"

#include "creditors/FrmDMServizi.h"
#include "core/data/CVOraSession.h"

#include <QSqlQuery>

namespace corvan::creditors {

std::optional<QString> TServiziOptions::option(const QString& name, QChar language) const
{
    TCVOraSession* s = TDMServizi::Session();
    if (!s)
        return std::nullopt;
    QSqlQuery q(s->database());
    q.prepare(QStringLiteral("SELECT OPZIONE, OPZIONE__1, OPZIONE__2, OPZIONE__3 FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = UPPER(?)"));
    q.addBindValue(name);
    if (!q.exec() || !q.next())
        return std::nullopt;
    const int version = language.isDigit() ? language.digitValue() : 0;
    // the language versions lie in their own columns; a value kept joined in the first is split
    if (version >= 1 && version <= 3 && !q.value(version).toString().isEmpty())
        return q.value(version).toString();
    const QString joined = q.value(0).toString();
    const QStringList parts = joined.split(QChar(0x2021));
    // A value without the version asked for gives its first one.
    return version < parts.size() && !parts.at(version).isEmpty() ? parts.at(version) : parts.value(0);
}

std::optional<QString> BodyOption(const QString& name) { return TServiziOptions().option(name); }

} // namespace corvan::creditors
