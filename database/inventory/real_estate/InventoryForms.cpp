// The statutory registers of the inventory at a reference date, for the session that prints them:
// the real estate by register (demanial, unavailable and available property), the roads and squares,
// and the movable assets, each with the views of its cadastral lines, cost centres and concessions.
//
// An asset stands in a register at the date when it has a number, is not a draft, came in on or
// before the date and had not ceased by then. Its value at the date is its purchase or construction
// amount, plus the variations dated on or before it, less the booked depreciation of the years closed
// by it (a year closes on 31 December). The available register holds what passed to the available
// property by the date; the rest is unavailable when it has a special use, demanial otherwise.

#include "database/inventory/real_estate/RealEstateKinds.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QDate>
#include <QRegularExpression>

namespace corvan::db::realestate
{

namespace
{

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

// The kind codes the views carry, so that a detail follows its own asset when kinds share numbers.
enum KindCode { Building = 1, Land = 2, Road = 4, Work = 5, Movable = 0 };

struct Asset {
    KindCode code;
    QString table, key, purchase, name;
    bool registerDate; // has the date of passage to the available property
};

const Asset& AssetOf(KindCode code)
{
    static const Asset kinds[] = {
        { Building, S("PIFABBRICATI"), S("IDFABBRICATO"), S("IMPACQUCOSTR"), S("DENOMINAZ"), true },
        { Land, S("PITERRENI"), S("IDTERRENO"), S("IMPACQUISTO"), S("DENOMINAZ"), true },
        { Road, S("PIRETEVIARIA"), S("IDRETEVIARIA"), S("IMPACQUCOSTR"), S("DESRETEVIARIA"), false },
        { Work, S("PIOPEREPUBBL"), S("IDOPERAPUBBL"), S("IMPACQUCOSTR"), S("DENOMINAZ"), false },
        { Movable, S("PIBENIMOBILI"), S("IDBENEMOBILE"), S("IMPTOTALE"), S("DESBENEMOBILE"), false },
    };
    for (const Asset& a : kinds)
        if (a.code == code)
            return a;
    return kinds[0];
}

// What every register reads from the call: the date, the numbers, the cost centres, the title.
struct Filters {
    QString date; // ISO
    int closedYear; // the last year whose depreciation counts
    std::optional<qint64> first, last, title;
    QString centreFrom, centreTo;
};

// A cost-centre code goes into the view's text: digits only, as the form's edits take them.
QString CentreCode(CallContext& c, const char* name)
{
    const QString v = c.text(S(name)).trimmed();
    static const QRegularExpression digits(S("^[0-9]{1,9}$"));
    if (!v.isEmpty() && !digits.match(v).hasMatch())
        c.refuse(S("Il centro di costo deve essere di sole cifre."));
    return v;
}

Filters ReadFilters(CallContext& c, bool withTitle)
{
    const std::optional<QDate> date = c.date(S("DATARIF"));
    if (!date)
        c.refuse(S("Dati obbligatori non inseriti o errati"));
    Filters f;
    f.date = date->toString(Qt::ISODate);
    f.closedYear = date->month() == 12 && date->day() == 31 ? date->year() : date->year() - 1;
    f.first = c.integer(S("PROGINI"));
    f.last = c.integer(S("PROGFIN"));
    f.centreFrom = CentreCode(c, "CDCINI");
    f.centreTo = CentreCode(c, "CDCFIN");
    if (withTitle)
        f.title = c.integer(S("IDTITOLOPROPR"));
    return f;
}

// `alias`.`column` from `date`, until (not on) `until`; a missing start counts as always.
QString Within(
    const QString& alias, const QString& date, const char* from = "DTAINIZIO", const char* until = "DTAFINE")
{
    return S("(%1.%2 IS NULL OR %1.%2 <= '%4') AND (%1.%3 IS NULL OR %1.%3 > '%4')")
        .arg(alias, S(from), S(until), date);
}

// The conditions on the asset `a` that every register shares.
QString Standing(const Asset& k, const Filters& f)
{
    QString w = S("a.PROGRINVENT IS NOT NULL AND a.CODSTATO <> 'P' AND ");
    // a movable asset ceases by quantities: it stands while some of it is not disposed of by the date
    if (k.code == Movable)
        w += S("(a.DTAPROVEN IS NULL OR a.DTAPROVEN <= '%1') AND COALESCE(a.QUANTITA, 1) > COALESCE((SELECT "
               "SUM(z.QUANTITA) FROM PIBENIMOBCESSAZ z WHERE z.IDBENEMOBILE = a.IDBENEMOBILE "
               "AND z.DTACESSAZ <= '%1'), 0)")
                 .arg(f.date);
    else
        w += Within(S("a"), f.date, "DTAPROVEN", "DTACESSAZ");
    if (f.first)
        w += S(" AND a.PROGRINVENT >= %1").arg(*f.first);
    if (f.last)
        w += S(" AND a.PROGRINVENT <= %1").arg(*f.last);
    if (f.title)
        w += S(" AND a.IDTITOLOPROPR = %1").arg(*f.title);
    if (!f.centreFrom.isEmpty() || !f.centreTo.isEmpty()) {
        QString centre = S("k.CODCDC IS NOT NULL");
        if (!f.centreFrom.isEmpty())
            centre += S(" AND k.CODCDC >= '%1'").arg(f.centreFrom);
        if (!f.centreTo.isEmpty())
            centre += S(" AND k.CODCDC <= '%1'").arg(f.centreTo);
        w += S(" AND EXISTS (SELECT 1 FROM PICONSEGNATARI k WHERE k.%1 = a.%1 AND %2 AND %3)")
                 .arg(k.key, centre, Within(S("k"), f.date));
    }
    return w;
}

// The value of `a` at the date.
QString ValueAt(const Asset& k, const QString& date, int closedYear)
{
    // whole cents in both engines (a sum of BIGINT is NUMERIC on PostgreSQL)
    return S("CAST(COALESCE(a.%1, 0) + COALESCE((SELECT SUM(v.IMPVARVALORE) FROM PIVARIAZBENI v WHERE v.%2 = a.%2 "
             "AND v.DTAVARIAZ <= '%3'), 0) - COALESCE((SELECT SUM(p.IMPAMMORT) FROM PIPIANIAMMORT p WHERE p.%2 = a.%2 "
             "AND p.FLCONTABIL = 'S' AND p.ANNOAMMORT <= %4), 0) AS BIGINT)")
        .arg(k.purchase, k.key, date)
        .arg(closedYear);
}

// The register of real estate `form` (1 demanial, 2 unavailable, 3 available) among the kinds.
QString InRegister(const Asset& k, int form, const Filters& f)
{
    const QString passed = k.registerDate
        ? S("(a.DTAPASSPATRIM IS NOT NULL AND a.DTAPASSPATRIM <= '%1')").arg(f.date)
        : S("1 = 0");
    const QString special = S("COALESCE(TRIM(a.USOSPECIALE), '') <> ''");
    if (form == 3)
        return passed;
    return S("NOT %1 AND %2%3").arg(passed, form == 2 ? QString() : S("NOT "), special);
}

// A language column joined as the lists read it, and its Italian and German versions apart for the
// prints of both languages.
QString Versions(const QString& alias, const QString& column, const QString& as = QString())
{
    const QString name = as.isEmpty() ? column : as;
    return S("%1 AS %2, %3.%4 AS %2__0, %3.%4__1 AS %2__1").arg(MlJoinSql(column, alias), name, alias, column);
}

// The rows of the asset view of one kind, with the columns every register prints.
QString AssetRows(const Asset& k, const QString& where, const Filters& f, const QString& more = QString(),
    const QString& joins = QString())
{
    return S("SELECT %1 AS TIPOBENE, a.%2 AS IDBENE, a.PROGRINVENT, %3, %4, %5, COALESCE(a.%6, 0) AS IMPORIGINARIO, "
             "%7 AS IMPATTUALE%8 FROM %9 a LEFT JOIN PITITOLIPROPR tp ON tp.IDTITOLOPROPR = a.IDTITOLOPROPR%10 WHERE %11")
        .arg(k.code)
        .arg(k.key, Versions(S("a"), k.name, S("DENOMINAZ")), Versions(S("tp"), S("DESTITOLOPROPR")), Versions(S("a"), S("NOTE")),
            k.purchase, ValueAt(k, f.date, f.closedYear), more, k.table)
        .arg(joins, where);
}

// The cadastral lines of the assets of one kind, urban and land, in force at the date.
QString CadastreRows(const Asset& k, const QString& where, const Filters& f)
{
    QStringList rows;
    for (const Kind& r : Kinds()) {
        if (QString::fromUtf8(r.table) != k.table)
            continue;
        for (const auto& [links, record, table, label] :
            { std::tuple { r.urbanLinks, "IDCATASTOURBANO", "PICATASTOURBANO", "C.U." },
                { r.landLinks, "IDCATASTOTERRENI", "PICATASTOTERRENI", "C.T." } })
            rows << S("SELECT %1 AS TIPOBENE, a.PROGRINVENT, '%2 Fg. ' || COALESCE(c.FOGLIO, '') || ' Part. "
                      "' || COALESCE(c.PARTICELLA, '') || "
                      "CASE WHEN c.SUBPARTICELLA IS NULL THEN '' ELSE ' Sub. ' || c.SUBPARTICELLA END AS "
                      "DATICATASTO FROM %3 l "
                      "JOIN %4 c ON c.%5 = l.%5 JOIN %6 a ON a.%7 = l.%7 WHERE %8 AND %9")
                        .arg(k.code)
                        .arg(S(label), S(links), S(table), S(record), k.table, k.key, where,
                            Within(S("l"), f.date));
    }
    return rows.join(S(" UNION ALL "));
}

// The cost centres of the custodians of the assets of one kind at the date.
QString CentreRows(const Asset& k, const QString& where, const Filters& f)
{
    return S(
        "SELECT %1 AS TIPOBENE, a.PROGRINVENT, k.CODCDC, %2 FROM PICONSEGNATARI k JOIN %3 a ON "
        "a.%4 = k.%4 "
        "LEFT JOIN CFCENTRIDICOSTORICAVO cc ON cc.CODCDC = k.CODCDC WHERE k.CODCDC IS NOT NULL AND %5 AND %6")
        .arg(k.code)
        .arg(Versions(S("cc"), S("DESCDC")), k.table, k.key, where, Within(S("k"), f.date));
}

// The concessions of the assets of one kind in force at the date: the concessionaire, the contract
// and its period.
QString ConcessionRows(const Asset& k, const QString& where, const Filters& f)
{
    const auto shown = [](const char* column) {
        return S("SUBSTR(n.%1, 9, 2) || '/' || SUBSTR(n.%1, 6, 2) || '/' || SUBSTR(n.%1, 1, 4)")
            .arg(S(column));
    };
    return S("SELECT %1 AS TIPOBENE, a.PROGRINVENT, RTRIM(LTRIM(COALESCE(s.RAGSOC, '') || "
             "COALESCE(s.COGNOME, '') || ' ' || COALESCE(s.NOME, ''))) || "
             "CASE WHEN n.NUMCONTRATTO IS NULL THEN '' ELSE ' - contr. n. ' || n.NUMCONTRATTO END || "
             "CASE WHEN n.DTAINIZIO IS NULL THEN '' ELSE ' dal ' || %2 END || CASE WHEN n.DTAFINE IS NULL "
             "THEN '' ELSE ' al ' || %3 END "
             "AS CONCESSIONE FROM PICONCESSIONI n JOIN %4 a ON a.%5 = n.%5 LEFT JOIN CFANAGRCREDDEB s ON "
             "s.IDCREDDEB = n.IDCREDDEB "
             "WHERE %6 AND %7")
        .arg(k.code)
        .arg(shown("DTAINIZIO"), shown("DTAFINE"), k.table, k.key, where, Within(S("n"), f.date));
}

// A measure of a road among its technical characteristics, named by the characteristic's
// description, with its unit.
QString Measure(const char* word, const char* as)
{
    const QString m = S("(SELECT MIN(m.QTAMISURA || CASE WHEN t.DESUNITAMISURA IS NULL THEN '' ELSE ' ' || t.DESUNITAMISURA END) "
                        "FROM PIVIECARATTTECN m JOIN PICARATTTECN t ON t.IDCARATTTECN = m.IDCARATTTECN "
                        "WHERE m.IDRETEVIARIA = a.IDRETEVIARIA AND UPPER(t.DESCARATTTECN) LIKE '%1%')")
                          .arg(S(word));
    // a measure reads the same in every language
    return S(", %1 AS %2, %1 AS %2__0, %1 AS %2__1").arg(m, S(as));
}

QString Flag(CallContext& c, const char* name)
{
    return c.text(S(name)).trimmed().toUpper();
}

// Each output slot names the session's view of its rows: "VISTBENI" of form "1" is VWPRNMOD1BENI.
void Views(CallContext& c, const char* form, std::initializer_list<std::pair<const char*, QStringList>> views)
{
    for (const auto& [out, rows] : views)
        c.setOutput(S(out),
            c.createSessionView(S("VWPRNMOD%1%2").arg(S(form), S(out).mid(4)), rows.join(S(" UNION ALL "))));
}

std::vector<Param> Params(std::initializer_list<Param> middle, std::initializer_list<const char*> outs)
{
    std::vector<Param> ps { In(S("DATARIF"), ParamType::Date), In(S("PROGINI"), ParamType::Integer),
        In(S("PROGFIN"), ParamType::Integer) };
    ps.insert(ps.end(), middle.begin(), middle.end());
    ps.push_back(SessionParam());
    for (const char* o : outs)
        ps.push_back(Out(S(o)));
    return ps;
}

void DeclareRealEstateRegister(int form)
{
    std::initializer_list<const char*> outs = form == 1
        ? std::initializer_list<const char*> { "VISTBENI", "VISTCATA", "VISTCDC", "VISTCONC" }
        : std::initializer_list<const char*> { "VISTBENI", "VISTCATA", "VISTCDC" };
    RegisterFunction(S("pkInventStampe"), S("fnVwPRNModulo%1").arg(form),
        Params({ In(S("CDCINI")), In(S("CDCFIN")), In(S("IDTITOLOPROPR"), ParamType::Integer),
                   In(S("FLFABBR")), In(S("FLTERR")), In(S("FLOPERE")) },
            outs),
        [form](CallContext& c) {
            const Filters f = ReadFilters(c, true);
            QStringList assets, cadastre, centres, concessions;
            for (const auto& [flag, code] :
                { std::pair { "FLFABBR", Building }, { "FLTERR", Land }, { "FLOPERE", Work } }) {
                if (Flag(c, flag) != QLatin1String("S"))
                    continue;
                const Asset& k = AssetOf(code);
                const QString where = Standing(k, f) + S(" AND ") + InRegister(k, form, f);
                assets << AssetRows(k, where, f);
                cadastre << CadastreRows(k, where, f);
                centres << CentreRows(k, where, f);
                concessions << ConcessionRows(k, where, f);
            }
            if (assets.isEmpty())
                return c.fail(S("Dati obbligatori non inseriti o errati"));
            Views(c, QByteArray::number(form).constData(),
                { { "VISTBENI", assets }, { "VISTCATA", cadastre }, { "VISTCDC", centres } });
            if (form == 1)
                Views(c, "1", { { "VISTCONC", concessions } });
            return 1;
        });
}

} // namespace

void DeclareConcessions(Module& m)
{
    // the concessions of an asset's use to third parties, active or passive, free or for a fee
    Columns(m.table(S("PICONCESSIONI")),
        S("*IDCONCESSIONE:i IDFABBRICATO:i IDTERRENO:i IDOPERAPUBBL:i IDRETEVIARIA:i FLATTIVAPASS:t1 "
          "SCOPO:t1 TIPO:t1 DTAINIZIO:d DTAFINE:d "
          "NUMCONTRATTO:t20 DTACONTRATTO:d IDATTO:i DESATTO:m255 IDCREDDEB:i IDFUNZIONARIO:i NOTE:m1000 "
          "REDDITO:a"))
        .lockStamp(S("CODSES"))
        .index({ S("IDFABBRICATO") })
        .index({ S("IDTERRENO") })
        .index({ S("IDOPERAPUBBL") })
        .index({ S("IDRETEVIARIA") });
}

void DeclareInventoryForms()
{
    for (int form = 1; form <= 3; ++form)
        DeclareRealEstateRegister(form);

    RegisterFunction(S("pkInventStampe"), S("fnVwPRNModulo1A"),
        Params({ In(S("REGINI"), ParamType::Integer), In(S("REGFIN"), ParamType::Integer), In(S("CDCINI")),
                   In(S("CDCFIN")) },
            { "VISTBENI", "VISTCATA", "VISTCDC" }),
        [](CallContext& c) {
            const Filters f = ReadFilters(c, false);
            const Asset& k = AssetOf(Road);
            QString where = Standing(k, f);
            if (const std::optional<qint64> first = c.integer(S("REGINI")))
                where += S(" AND a.PROGRREGISTROVIE >= %1").arg(*first);
            if (const std::optional<qint64> last = c.integer(S("REGFIN")))
                where += S(" AND a.PROGRREGISTROVIE <= %1").arg(*last);
            const QString more
                = S(", a.PROGRREGISTROVIE") + Measure("LUNGHEZZA", "DESLUNGHEZZA") + Measure("LARGHEZZA", "DESLARGHEZZA")
                + Measure("SUPERFICIE", "DESSUPERFICIE");
            Views(c, "1A",
                { { "VISTBENI", { AssetRows(k, where, f, more) } },
                    { "VISTCATA", { CadastreRows(k, where, f) } },
                    { "VISTCDC", { CentreRows(k, where, f) } } });
            return 1;
        });

    RegisterFunction(S("pkInventStampe"), S("fnVwPRNModulo4"),
        Params({ In(S("CDCINI")), In(S("CDCFIN")), In(S("IDTITOLOPROPR"), ParamType::Integer),
                   In(S("IDEDIFICIO"), ParamType::Integer), In(S("NUMLOCALE"), ParamType::Integer) },
            { "VISTBENI", "VISTCDC" }),
        [](CallContext& c) {
            const Filters f = ReadFilters(c, true);
            const Asset& k = AssetOf(Movable);
            QString where = Standing(k, f);
            // where the asset stood at the date
            const std::optional<qint64> building = c.integer(S("IDEDIFICIO")),
                                        room = c.integer(S("NUMLOCALE"));
            if (building) {
                QString place = S("z.IDEDIFICIO = %1").arg(*building);
                if (room)
                    place += S(" AND z.NUMLOCALE = %1").arg(*room);
                where += S(" AND EXISTS (SELECT 1 FROM PIBENIMOBLOCALIZZ bl JOIN PILOCALIZZAZ z ON "
                           "z.IDLOCALIZZAZ = bl.IDLOCALIZZAZ "
                           "WHERE bl.IDBENEMOBILE = a.IDBENEMOBILE AND %1 AND %2)")
                             .arg(place, Within(S("bl"), f.date));
            }
            Views(c, "4",
                { { "VISTBENI", { AssetRows(k, where, f) } }, { "VISTCDC", { CentreRows(k, where, f) } } });
            return 1;
        });
}

} // namespace corvan::db::realestate
