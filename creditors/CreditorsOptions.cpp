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
    q.prepare(QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = UPPER(?)"));
    q.addBindValue(name);
    if (!q.exec() || !q.next())
        return std::nullopt;
    const QString joined = q.value(0).toString();
    const int version = language.isDigit() ? language.digitValue() : 0;
    const QStringList parts = joined.split(QChar(0x2021));
    // A value without the version asked for gives its first one.
    return version < parts.size() && !parts.at(version).isEmpty() ? parts.at(version) : parts.value(0);
}

std::optional<QString> BodyOption(const QString& name) { return TServiziOptions().option(name); }

} // namespace corvan::creditors
