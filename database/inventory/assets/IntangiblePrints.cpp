// The views of the statutory modules of the intangible and financial assets, for the session that
// prints them: titles, participations and bonds (module 5), credits and debts (modules 6 and 7) and goods
// deposited by third parties (module 9), each as it stood at a reference date within a range of numbers.

#include "database/inventory/assets/InventoryAssetsInternal.h"
#include "database/inventory/assets/AssetFigures.h"

#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QDate>

namespace corvan::db::inventory {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The subject's name as the registers show it.
QString SubjectName(const char* alias)
{
    return S("RTRIM(LTRIM(COALESCE(%1.RAGSOC, '') || COALESCE(%1.COGNOME, '') || ' ' || COALESCE(%1.NOME, '')))").arg(S(alias));
}

// An ISO date column as dd/mm/yyyy text.
QString Shown(const QString& column)
{
    return S("CASE WHEN %1 IS NULL THEN NULL ELSE SUBSTR(%1, 9, 2) || '/' || SUBSTR(%1, 6, 2) || '/' || SUBSTR(%1, 1, 4) END").arg(column);
}

// What every module shares: the reference date and the range of numbers, checked by the call and
// written into the view's text as a date literal and whole numbers, never as text the user typed.
struct Range {
    QString date; // ISO
    QString where;
};

Range ReadRange(CallContext& c, const QString& alias)
{
    const std::optional<QDate> date = c.date(S("DATARIF"));
    if (!date)
        c.refuse(S("Indicare la data di riferimento."));
    Range r { date->toString(Qt::ISODate), S("%1.PROGRINVENT IS NOT NULL").arg(alias) };
    if (const std::optional<qint64> first = c.integer(S("PROGINI")))
        r.where += S(" AND %1.PROGRINVENT >= %2").arg(alias).arg(*first);
    if (const std::optional<qint64> last = c.integer(S("PROGFIN")))
        r.where += S(" AND %1.PROGRINVENT <= %2").arg(alias).arg(*last);
    return r;
}

// In the inventory at the date: come before or on it, not ceased by then.
QString StandingAt(const QString& alias, const QString& from, const QString& until, const QString& date)
{
    return S(" AND %1.%2 <= '%4' AND (%1.%3 IS NULL OR %1.%3 > '%4')").arg(alias, from, until, date);
}

std::vector<Param> RangeParams(std::initializer_list<Param> more)
{
    std::vector<Param> ps { In(S("DATARIF"), ParamType::Date), In(S("PROGINI"), ParamType::Integer), In(S("PROGFIN"), ParamType::Integer) };
    ps.insert(ps.end(), more.begin(), more.end());
    ps.push_back(SessionParam());
    ps.push_back(Out(S("NOMEVISTA")));
    return ps;
}

} // namespace

void DeclareIntangiblePrints()
{
    const QString package = S("pkInventStampe");
    RegisterFunction(package, S("fnVwPRNModulo5"), RangeParams({ In(S("IDTIPOBENE"), ParamType::Integer) }), [](CallContext& c) {
        Range r = ReadRange(c, S("t"));
        r.where += S(" AND t.CODSTATO <> 'P'") + StandingAt(S("t"), S("DTAPROVEN"), S("DTACESSAZ"), r.date);
        if (const std::optional<qint64> type = c.integer(S("IDTIPOBENE")))
            r.where += S(" AND t.IDTIPOBENE = %1").arg(*type);
        const QString select =
            S("SELECT t.IDTITPARTOBB, t.PROGRINVENT, %1 AS DESCRIZIONE, %2 AS DESTIPOBENE, %3 AS NOTE, %4 AS EMITTENTE, %5 AS DTAPROVEN, "
              "t.QTAORI, t.IMPORIUNIT, t.QTAORI * t.IMPORIUNIT AS IMPTOTALE FROM PITITPARTOBB t LEFT JOIN PITIPIBENE b ON b.IDTIPOBENE = t.IDTIPOBENE "
              "LEFT JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = t.IDCREDDEB WHERE %6")
                .arg(MlJoinSql(S("DESCRIZIONE"), S("t")), MlJoinSql(S("DESTIPOBENE"), S("b")), MlJoinSql(S("NOTE"), S("t")), SubjectName("c"),
                    Shown(S("t.DTAPROVEN")), r.where);
        c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWPRNMODULO5"), select));
        return 1;
    });
    RegisterFunction(package, S("fnVwPRNModulo67"), RangeParams({ In(S("FLDEBCRED")), In(S("IDNATBENE"), ParamType::Integer) }), [](CallContext& c) {
        Range r = ReadRange(c, S("d"));
        const QString side = c.text(S("FLDEBCRED")).trimmed().toUpper();
        if (side != QLatin1String("C") && side != QLatin1String("D"))
            return c.fail(S("Indicare crediti (C) o debiti (D)."));
        r.where += S(" AND d.CODSTATO <> 'P' AND n.FLDEBCRED = '%1'").arg(side) + StandingAt(S("d"), S("DTAPROVEN"), S("DTACESSAZ"), r.date);
        if (const std::optional<qint64> nature = c.integer(S("IDNATBENE")))
            r.where += S(" AND d.IDNATBENE = %1").arg(*nature);
        // what is left at the date: the amount less the capital of the instalments collected or paid by then
        const QString select =
            S("SELECT d.IDDEBCRED, d.PROGRINVENT, n.FLDEBCRED, %1 AS DESTIPOBENE, %2 AS DESCRIZIONE, %3 AS DesCredDeb, %4 AS MODPAGRISC, %5 AS NOTE, "
              "%6 AS DTAPROVEN, d.IMPORTO, %7 AS IMPRESIDUO FROM PIDEBCRED d JOIN PINATBENE n ON n.IDNATBENE = d.IDNATBENE "
              "LEFT JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = d.IDCREDDEB WHERE %8")
                .arg(MlJoinSql(S("DESTIPOBENE"), S("n")), MlJoinSql(S("DESCRIZIONE"), S("d")), SubjectName("c"), MlJoinSql(S("MODPAGRISC"), S("d")),
                    MlJoinSql(S("NOTE"), S("d")), Shown(S("d.DTAPROVEN")), DebtCreditResidual(S("d"), r.date), r.where);
        c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWPRNMODULO67"), select));
        return 1;
    });
    RegisterFunction(package, S("fnVwPRNModulo9"), RangeParams({ In(S("IDBMCLASSE"), ParamType::Integer) }), [](CallContext& c) {
        Range r = ReadRange(c, S("g"));
        r.where += StandingAt(S("g"), S("DTADEP"), S("DTAREST"), r.date);
        if (const std::optional<qint64> cls = c.integer(S("IDBMCLASSE")))
            r.where += S(" AND g.IDBMCLASSE = %1").arg(*cls);
        const auto report = [](const char* alias) {
            return S("CASE WHEN %1.IDVERBALE IS NULL THEN NULL ELSE 'N. ' || %1.NUMVERBALE || ' del ' || %2 END").arg(S(alias), Shown(S(alias) + S(".DTAVERBALE")));
        };
        const QString select =
            S("SELECT g.IDBENEDEPOS, g.PROGRINVENT, %1 AS DESCRIZIONE, %2 AS DEPOSITANTE, %3 AS DTACONS, %4 AS DESVERBALECONS, %5 AS DESVERBALERICONS, "
              "%6 AS NOTE, g.IMPVALDEP, g.IDBMCLASSE FROM PIBENIDEPOS g LEFT JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = g.IDCREDDEB "
              "LEFT JOIN PIVERBALI vd ON vd.IDVERBALE = g.IDVERBALEDEP LEFT JOIN PIVERBALI vr ON vr.IDVERBALE = g.IDVERBALEREST WHERE %7")
                .arg(MlJoinSql(S("DESCRIZIONE"), S("g")), SubjectName("c"), Shown(S("g.DTADEP")), report("vd"), report("vr"), MlJoinSql(S("NOTE"), S("g")),
                    r.where);
        c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWPRNMODULO9"), select));
        return 1;
    });
}

} // namespace corvan::db::inventory
