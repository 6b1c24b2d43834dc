/*
 * Turns a typed postcode, municipality name and province into an SQL condition with named values,
 * and finds the municipalities that meet it. The search tries the three values together and, if
 * nothing answers, only the field just left; it hands back the condition last tried with the rows.
 * NarrowMunicipalities can then put that same condition on a look-up data set, so the list offers
 * what the search matched.
 */
#include "creditors/Municipalities.h"

#include "values/MultiLang.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

#include <QSqlQuery>

namespace corvan::creditors {

// Puts the escape character before each !, % and _, so that \"A_B!\" becomes \"A!_B!!\". The
// result only makes sense in a LIKE that declares ESCAPE '!'.
QString EscapedForLike(const QString& text)
{
    QString like;
    for (QChar c : text) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            like += QLatin1Char('!');
        like += c;
    }
    return like;
}

// Blank values add no condition, so three blanks give an empty sql. Values are compared in upper
// case.
MunicipalityCondition MunicipalityWhere(const QString& postcode, const QString& name, const QString& province)
{
    const QString cap = postcode.trimmed().toUpper(), des = name.trimmed().toUpper(), prov = province.trimmed().toUpper();
    MunicipalityCondition c;
    QStringList conds;
    if (!cap.isEmpty()) {
        conds << QStringLiteral("CODCAP = :CITTACAP");
        c.params.append({ QStringLiteral("CITTACAP"), cap });
    }
    if (!des.isEmpty()) {
        // the versions are joined: the name typed may be any of them (a German screen shows, and the
        // user types, the German one)
        const QString like = EscapedForLike(des), sep(MultiLangSeparator);
        // The four tests find the name as the whole text, the first, a middle or the last version.
        // Writing / for the separator, BOZEN matches BOLZANO/BOZEN through the last one, while
        // ROMA does not match ROMANO. The equality takes the plain name, the LIKE patterns the
        // escaped one.
        conds << QStringLiteral("(UPPER(DESCITTA) = :CITTANOME OR UPPER(DESCITTA) LIKE :CITTANOME1 ESCAPE '!' "
                                "OR UPPER(DESCITTA) LIKE :CITTANOME2 ESCAPE '!' OR UPPER(DESCITTA) LIKE :CITTANOME3 ESCAPE '!')");
        c.params.append({ QStringLiteral("CITTANOME"), des });
        c.params.append({ QStringLiteral("CITTANOME1"), like + sep + QLatin1Char('%') });
        c.params.append({ QStringLiteral("CITTANOME2"), QLatin1Char('%') + sep + like + sep + QLatin1Char('%') });
        c.params.append({ QStringLiteral("CITTANOME3"), QLatin1Char('%') + sep + like });
    }
    if (!prov.isEmpty()) {
        conds << QStringLiteral("DESSIGLAPROV = :CITTAPROV");
        c.params.append({ QStringLiteral("CITTAPROV"), prov });
    }
    c.sql = conds.join(QStringLiteral(" AND "));
    return c;
}

// The other two values are passed as empty texts and so drop out; if the chosen one is blank too,
// the condition is empty.
MunicipalityCondition MunicipalityWhere(const QString& postcode, const QString& name, const QString& province, PlaceField only)
{
    return MunicipalityWhere(only == PlaceField::Postcode ? postcode : QString(), only == PlaceField::Name ? name : QString(),
        only == PlaceField::Province ? province : QString());
}

QList<QStringList> MunicipalitiesOf(const QSqlDatabase& db, const MunicipalityCondition& condition)
{
    QList<QStringList> rows;
    // Without this return the statement would end in a bare WHERE.
    if (condition.sql.isEmpty())
        return rows;
    QSqlQuery q(db);
    // Two rows are enough to tell a single match from several. A query that fails gives an empty
    // list, just like no match.
    q.prepare(QStringLiteral("SELECT IDRCITTA, CODCAP, DESCITTA, DESSIGLAPROV, INDESTERO FROM VWFRMCPCITTA WHERE ") + condition.sql +
              QStringLiteral(" LIMIT 2"));
    for (const auto& [name, value] : condition.params)
        q.bindValue(QLatin1Char(':') + name, value);
    if (q.exec())
        while (q.next())
            rows << QStringList { q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                q.value(4).toString() };
    return rows;
}

MunicipalityMatch FindMunicipalities(const QSqlDatabase& db, const QString& postcode, const QString& name, const QString& province,
                                     PlaceField left)
{
    // If postcode and name contradict each other and the name was left last, the second try
    // searches by name alone.
    MunicipalityMatch m { {}, MunicipalityWhere(postcode, name, province) };
    m.rows = MunicipalitiesOf(db, m.condition);
    if (m.rows.isEmpty()) {
        m.condition = MunicipalityWhere(postcode, name, province, left);
        m.rows = MunicipalitiesOf(db, m.condition);
    }
    return m;
}

QList<QStringList> MatchMunicipalities(const QSqlDatabase& db, const QString& postcode, const QString& name, const QString& province,
                                       PlaceField left)
{
    return FindMunicipalities(db, postcode, name, province, left).rows;
}

void NarrowMunicipalities(TCVOraDataSet* cities, const MunicipalityCondition& condition)
{
    // The filter goes in before its values, because findParam looks for the names that the
    // condition brings.
    cities->close();
    cities->setFilterSql(condition.sql);
    for (const auto& [name, value] : condition.params)
        if (TParam* p = cities->findParam(name))
            p->setValue(value);
}

} // namespace corvan::creditors
