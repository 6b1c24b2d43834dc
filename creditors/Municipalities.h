#pragma once
// How a postcode, a municipality's name and a province abbreviation typed together select the
// municipalities of VWFRMCPCITTA: one condition for the forms' matching on leaving an edit and for
// the narrowed look-up list they open when several municipalities answer. Every value is bound by
// name; the name matches any of its language versions; empty values do not filter.

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace corvan {
class TCVOraDataSet;
}

namespace corvan::creditors {

// A text for LIKE ... ESCAPE '!': its wildcards and the escape character stand for themselves.
QString EscapedForLike(const QString& text);

enum class PlaceField { Postcode, Name, Province };

struct MunicipalityCondition {
    QString sql; // empty when nothing was typed
    QList<QPair<QString, QVariant>> params;
};

MunicipalityCondition MunicipalityWhere(const QString& postcode, const QString& name, const QString& province);
// Only the value of the field just left.
MunicipalityCondition MunicipalityWhere(const QString& postcode, const QString& name, const QString& province, PlaceField only);

// At most two municipalities of the condition; each row IDRCITTA, CODCAP, DESCITTA, DESSIGLAPROV,
// INDESTERO. None for an empty condition.
QList<QStringList> MunicipalitiesOf(const QSqlDatabase& db, const MunicipalityCondition& condition);

struct MunicipalityMatch {
    QList<QStringList> rows;
    MunicipalityCondition condition; // the one that found them
};
// The three values together; when they name none, the field just left decides alone.
MunicipalityMatch FindMunicipalities(const QSqlDatabase& db, const QString& postcode, const QString& name, const QString& province,
                                     PlaceField left);
QList<QStringList> MatchMunicipalities(const QSqlDatabase& db, const QString& postcode, const QString& name, const QString& province,
                                       PlaceField left);

// Sets the condition as the data set's filter with its values (the data set is left closed).
void NarrowMunicipalities(TCVOraDataSet* cities, const MunicipalityCondition& condition);

} // namespace corvan::creditors
