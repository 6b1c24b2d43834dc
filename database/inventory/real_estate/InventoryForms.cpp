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
#include "database/inventory/assets/AssetFigures.h"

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
    QString since; // not ceased by then (ISO; the date when empty)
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
    const QString since = f.since.isEmpty() ? f.date : f.since;
    QString w = S("a.PROGRINVENT IS NOT NULL AND a.CODSTATO <> 'P' AND (a.DTAPROVEN IS NULL OR a.DTAPROVEN <= '%1') AND ").arg(f.date);
    // a movable asset ceases by quantities: it stands while some of it is not disposed of by the date
    if (k.code == Movable)
        w += S("COALESCE(a.QUANTITA, 1) > COALESCE((SELECT SUM(z.QUANTITA) FROM PIBENIMOBCESSAZ z WHERE z.IDBENEMOBILE = a.IDBENEMOBILE "
               "AND z.DTACESSAZ <= '%1'), 0)")
                 .arg(since);
    else
        w += S("(a.DTACESSAZ IS NULL OR a.DTACESSAZ > '%1')").arg(since);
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

// The value of `a` at the date, as every inventory print works it out.
using Value = inventory::AssetValue;

Value ValueAt(const Asset& k, const QString& date, int closedYear, const QString& tag)
{
    return inventory::AssetValueAt(k.key, k.purchase, date, closedYear, tag);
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
    const Value value = ValueAt(k, f.date, f.closedYear, S("va"));
    return S("SELECT %1 AS TIPOBENE, a.%2 AS IDBENE, a.PROGRINVENT, %3, %4, %5, COALESCE(a.%6, 0) AS IMPORIGINARIO, "
             "%7 AS IMPATTUALE%8 FROM %9 a LEFT JOIN PITITOLIPROPR tp ON tp.IDTITOLOPROPR = a.IDTITOLOPROPR%10 WHERE %11")
        .arg(k.code)
        .arg(k.key, Versions(S("a"), k.name, S("DENOMINAZ")), Versions(S("tp"), S("DESTITOLOPROPR")), Versions(S("a"), S("NOTE")),
            k.purchase, value.expr, more, k.table)
        .arg(joins + value.joins, where);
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

std::vector<Param> Params(std::initializer_list<Param> middle, const std::vector<const char*>& outs)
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
    // form 1 alone has the view of the concessions
    std::vector<const char*> outs { "VISTBENI", "VISTCATA", "VISTCDC" };
    if (form == 1)
        outs.push_back("VISTCONC");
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

void DeclareInventorySummaries();

void DeclareInventoryForms()
{
    DeclareInventorySummaries();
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

// --- the prints of every kind of asset: the summary of a year, the variations, the maintenance and
// the depreciation plans. An asset is told apart across kinds by IDBENE, its kind code and key.

namespace {

// The kinds a print covers, in the order of its five flags.
std::vector<const Asset*> ChosenKinds(CallContext& c)
{
    std::vector<const Asset*> kinds;
    for (const auto& [flag, code] : { std::pair { "FLFABBR", Building }, { "FLTERR", Land }, { "FLOPERE", Work }, { "FLRETE", Road },
             { "FLMOBILI", Movable } })
        if (Flag(c, flag) == QLatin1String("S"))
            kinds.push_back(&AssetOf(code));
    if (kinds.empty())
        c.refuse(S("Dati obbligatori non inseriti o errati"));
    return kinds;
}

std::vector<Param> KindParams(std::initializer_list<Param> first)
{
    std::vector<Param> ps(first);
    for (const char* flag : { "FLFABBR", "FLTERR", "FLOPERE", "FLRETE", "FLMOBILI" })
        ps.push_back(In(S(flag)));
    ps.push_back(SessionParam());
    ps.push_back(Out(S("NOMEVISTA")));
    return ps;
}

// The kind's name in Italian and German, the group of the summary.
QString KindName(const Asset& k)
{
    switch (k.code) {
    case Building: return S("'Fabbricati' || '\u2021' || 'Gebäude'");
    case Land: return S("'Terreni' || '\u2021' || 'Grundstücke'");
    case Road: return S("'Rete viaria' || '\u2021' || 'Straßennetz'");
    case Work: return S("'Opere pubbliche' || '\u2021' || 'Öffentliche Bauten'");
    case Movable: break;
    }
    return S("'Beni mobili' || '\u2021' || 'Bewegliche Güter'");
}

// What every print shows of its asset `a`: the key across kinds, number, name, category (of a
// movable asset its class's category, of real estate its kind), original amount; and the joins.
QString AssetColumns(const Asset& k)
{
    return S("'%1-' || a.%2 AS IDBENE, a.PROGRINVENT, %3 AS DENOMINAZ, %4 AS CATEGORIA, COALESCE(a.%5, 0) AS IMPORIGINARIO")
        .arg(k.code)
        .arg(k.key, MlJoinSql(k.name, S("a")), k.code == Movable ? MlJoinSql(S("DESBMCATEGORIA"), S("cg")) : KindName(k), k.purchase);
}

QString AssetJoins(const Asset& k)
{
    QString j = S(" LEFT JOIN PITIPIBENE tb ON tb.IDTIPOBENE = a.IDTIPOBENE");
    if (k.code == Movable)
        j += S(" LEFT JOIN PIBMCLASSI cl ON cl.IDBMCLASSE = a.IDBMCLASSE LEFT JOIN PIBMCATEGORIE cg ON cg.IDBMCATEGORIA = cl.IDBMCATEGORIA");
    return j;
}

// Numbered assets that are no draft, within the range of numbers.
QString Numbered(CallContext& c)
{
    QString w = S("a.PROGRINVENT IS NOT NULL AND a.CODSTATO <> 'P'");
    if (const std::optional<qint64> first = c.integer(S("PROGINI")))
        w += S(" AND a.PROGRINVENT >= %1").arg(*first);
    if (const std::optional<qint64> last = c.integer(S("PROGFIN")))
        w += S(" AND a.PROGRINVENT <= %1").arg(*last);
    return w;
}

// `column` within the dates of `from` and `to` (either may be missing).
QString Between(CallContext& c, const QString& column, const char* from, const char* to)
{
    QString w;
    if (const std::optional<QDate> d = c.date(S(from)))
        w += S(" AND %1 >= '%2'").arg(column, d->toString(Qt::ISODate));
    if (const std::optional<QDate> d = c.date(S(to)))
        w += S(" AND %1 <= '%2'").arg(column, d->toString(Qt::ISODate));
    return w;
}

// The value an asset has now: every variation, every booked instalment.
Value ValueNow(const Asset& k) { return ValueAt(k, S("9999-12-31"), 9999, S("vn")); }

int ViewOf(CallContext& c, const char* base, const QStringList& rows)
{
    c.setOutput(S("NOMEVISTA"), c.createSessionView(S(base), rows.join(S(" UNION ALL "))));
    return 1;
}

void DeclareMaintenance(const char* function, bool extraordinary)
{
    RegisterFunction(S("pkInventStampe"), S(function),
        KindParams({ In(S("IDTIPOMANUT"), ParamType::Integer), In(S("IDCREDDEB"), ParamType::Integer), In(S("INIZIODA"), ParamType::Date),
            In(S("INIZIOA"), ParamType::Date), In(S("FINEDA"), ParamType::Date), In(S("FINEA"), ParamType::Date), In(S("PROGINI"), ParamType::Integer),
            In(S("PROGFIN"), ParamType::Integer) }),
        [extraordinary](CallContext& c) {
            const std::vector<const Asset*> kinds = ChosenKinds(c);
            // an extraordinary job is one row; an ordinary one is a plan with a row per job done
            const QString job = extraordinary ? S("m") : S("d");
            QString where = Between(c, job + S(".DTAINIZIOLAV"), "INIZIODA", "INIZIOA") + Between(c, job + S(".DTAFINELAV"), "FINEDA", "FINEA");
            if (const std::optional<qint64> type = c.integer(S("IDTIPOMANUT")))
                where += S(" AND m.IDTIPOMANUT = %1").arg(*type);
            if (const std::optional<qint64> who = c.integer(S("IDCREDDEB")))
                where += S(" AND %1.IDCREDDEB = %2").arg(job).arg(*who);
            QStringList rows;
            for (const Asset* k : kinds)
                rows << S("SELECT %1, %2 AS IMPATTUALE, m.%3, %4 AS DESTIPOMANUT, %5.IDCREDDEB, "
                          "RTRIM(LTRIM(COALESCE(s.RAGSOC, '') || COALESCE(s.COGNOME, '') || ' ' || COALESCE(s.NOME, ''))) AS DESCREDDEB, "
                          "%6 AS DESATTO, %5.DTAINIZIOLAV, %5.DTAFINELAV, %5.IMPCOSTO, %7 AS NOTE FROM %8 m%9 JOIN %10 a ON a.%11 = m.%11%12 "
                          "LEFT JOIN PITIPIMANUT tm ON tm.IDTIPOMANUT = m.IDTIPOMANUT LEFT JOIN CFANAGRCREDDEB s ON s.IDCREDDEB = %5.IDCREDDEB "
                          "WHERE %13%14")
                            .arg(AssetColumns(*k), ValueNow(*k).expr, extraordinary ? S("IDMANUTSTR") : S("IDMANUTORD"),
                                MlJoinSql(S("DESTIPOMANUT"), S("tm")), job, MlJoinSql(S("DESATTO"), job), MlJoinSql(S("NOTE"), S("m")),
                                extraordinary ? S("PIMANUTSTR") : S("PIMANUTORD"),
                                extraordinary ? QString() : S(" JOIN PIDETTMANUTORD d ON d.IDMANUTORD = m.IDMANUTORD"))
                            .arg(k->table, k->key, AssetJoins(*k) + ValueNow(*k).joins, Numbered(c), where);
            return ViewOf(c, extraordinary ? "VWPRNMANUTSTR" : "VWPRNMANUTORD", rows);
        });
}

} // namespace

void DeclareInventorySummaries()
{
    // the summary of a year: each asset that stood in the inventory during it, with its value at
    // 1 January and 31 December and the depreciation of the year (booked or not)
    RegisterFunction(S("pkInventStampe"), S("fnVwPRNQuadrGenImporti"),
        KindParams({ In(S("ESERCIZIO"), ParamType::Integer), In(S("IDTIPOBENE"), ParamType::Integer), In(S("PROGINI"), ParamType::Integer),
            In(S("PROGFIN"), ParamType::Integer) }),
        [](CallContext& c) {
            const std::optional<qint64> year = c.integer(S("ESERCIZIO"));
            if (!year || *year < 1900 || *year > 9998)
                return c.fail(S("Dati obbligatori non inseriti o errati"));
            const std::vector<const Asset*> kinds = ChosenKinds(c);
            const int y = int(*year);
            Filters f;
            f.date = S("%1-12-31").arg(y);
            f.since = S("%1-12-31").arg(y - 1);
            f.first = c.integer(S("PROGINI"));
            f.last = c.integer(S("PROGFIN"));
            const std::optional<qint64> type = c.integer(S("IDTIPOBENE"));
            QStringList rows;
            for (const Asset* k : kinds) {
                QString where = Standing(*k, f);
                if (type)
                    where += S(" AND a.IDTIPOBENE = %1").arg(*type);
                const Value from = ValueAt(*k, f.since, y - 1, S("v0")), to = ValueAt(*k, f.date, y, S("v1"));
                const QString ofYear = S(" LEFT JOIN (SELECT %1, SUM(IMPAMMORT) AS S FROM PIPIANIAMMORT WHERE %1 IS NOT NULL AND ANNOAMMORT = %2 "
                                         "GROUP BY %1) ye ON ye.%1 = a.%1")
                                           .arg(k->key)
                                           .arg(y);
                rows << S("SELECT %1 AS ESERCIZIO, %2 AS CODGRUPPO, %3 AS DESGRUPPO, a.IDTIPOBENE, %4 AS DESTIPOBENE, %5, "
                          "COALESCE(a.%6, 0) AS IMPCAPITALEATT, %7 AS IMP0101, %8 AS IMP3112, CAST(COALESCE(ye.S, 0) AS BIGINT) AS IMPAMMORTESER "
                          "FROM %9 a%10 WHERE %11")
                            .arg(y)
                            .arg(k->code)
                            .arg(KindName(*k), MlJoinSql(S("DESTIPOBENE"), S("tb")), AssetColumns(*k),
                                k->code == Movable ? S("IMPTOTATTUALE") : S("IMPCAPITALEATT"), from.expr, to.expr, k->table,
                                AssetJoins(*k) + from.joins + to.joins + ofYear, where);
            }
            return ViewOf(c, "VWPRNQUADRGEN", rows);
        });

    RegisterFunction(S("pkInventStampe"), S("fnVwPRNVariazioni"),
        KindParams({ In(S("IDTIPOVARIAZ"), ParamType::Integer), In(S("DATAINI"), ParamType::Date), In(S("DATAFIN"), ParamType::Date),
            In(S("PROGINI"), ParamType::Integer), In(S("PROGFIN"), ParamType::Integer) }),
        [](CallContext& c) {
            const std::vector<const Asset*> kinds = ChosenKinds(c);
            QString where = Between(c, S("v.DTAVARIAZ"), "DATAINI", "DATAFIN");
            if (const std::optional<qint64> type = c.integer(S("IDTIPOVARIAZ")))
                where += S(" AND v.IDTIPOVARIAZ = %1").arg(*type);
            QStringList rows;
            for (const Asset* k : kinds)
                rows << S("SELECT %1, v.IDVARIAZBENE, v.DTAVARIAZ, v.IDTIPOVARIAZ, %2 AS DESTIPOVARIAZ, v.IMPVARVALORE, v.IMPVARAMMORT, "
                          "v.ANNOINIAMMORT, v.FLTIPOVARIAZ FROM PIVARIAZBENI v JOIN %3 a ON a.%4 = v.%4%5 "
                          "LEFT JOIN PITIPIVARIAZ tv ON tv.IDTIPOVARIAZ = v.IDTIPOVARIAZ WHERE %6%7")
                            .arg(AssetColumns(*k), MlJoinSql(S("DESTIPOVARIAZ"), S("tv")), k->table, k->key, AssetJoins(*k), Numbered(c), where);
            return ViewOf(c, "VWPRNVARIAZIONI", rows);
        });

    DeclareMaintenance("fnVwPRNManutOrd", false);
    DeclareMaintenance("fnVwPRNManutStr", true);

    // the plans year by year: "1" the booked instalments, "2" those not booked, "3" both; the fund is
    // what the plan has depreciated up to that year, also as a share of the amount to depreciate
    RegisterFunction(S("pkInventStampe"), S("fnVwPRNPianiAmmort"),
        KindParams({ In(S("ANNOINI"), ParamType::Integer), In(S("ANNOFIN"), ParamType::Integer), In(S("PROGINI"), ParamType::Integer),
            In(S("PROGFIN"), ParamType::Integer), In(S("TIPOPIANO")) }),
        [](CallContext& c) {
            const QString kind = c.text(S("TIPOPIANO")).trimmed();
            QString where;
            if (kind == QLatin1String("1"))
                where = S(" AND p.FLCONTABIL = 'S'");
            else if (kind == QLatin1String("2"))
                where = S(" AND COALESCE(p.FLCONTABIL, 'N') <> 'S'");
            else if (kind != QLatin1String("3"))
                return c.fail(S("Dati obbligatori non inseriti o errati"));
            const std::vector<const Asset*> kinds = ChosenKinds(c);
            if (const std::optional<qint64> first = c.integer(S("ANNOINI")))
                where += S(" AND p.ANNOAMMORT >= %1").arg(*first);
            if (const std::optional<qint64> last = c.integer(S("ANNOFIN")))
                where += S(" AND p.ANNOAMMORT <= %1").arg(*last);
            QStringList rows;
            for (const Asset* k : kinds) {
                const QString total = S("(COALESCE(a.IMPAMMPIANO, 0) + COALESCE(a.IMPVARPIANO, 0))");
                const QString fund = S("(SELECT SUM(q.IMPAMMORT) FROM PIPIANIAMMORT q WHERE q.%1 = p.%1 AND q.ANNOAMMORT <= p.ANNOAMMORT)").arg(k->key);
                rows << S("SELECT %1, %2 AS IMPATTUALE, ac.PERCAMMCOEFF, CASE WHEN %3 = 0 THEN NULL ELSE ROUND(%4 * 100.0 / %3, 2) END AS PERCAMMFONDO, "
                          "a.ANNOINIZIOAMM, a.PERCPRIMOANNO, CASE WHEN a.FLTIPOPIANO = 'V' THEN 'S' ELSE 'N' END AS FLGRADUALITA, "
                          "COALESCE(a.IMPAMMPIANO, 0) AS IMPAMMINI, COALESCE(a.IMPVARPIANO, 0) AS IMPAMMVAR, %3 AS IMPAMMTOT, p.ANNOAMMORT, "
                          "p.IMPAMMORT, CAST(%4 AS BIGINT) AS IMPAMMFONDO, COALESCE(p.FLCONTABIL, 'N') AS FLCONTABIL, "
                          "CAST(NULL AS VARCHAR(255)) AS DESCAPAUTOFINE, CAST(NULL AS VARCHAR(255)) AS DESCAPAUTOFINS, "
                          "CAST(NULL AS VARCHAR(255)) AS DESCAPAMMS FROM PIPIANIAMMORT p JOIN %5 a ON a.%6 = p.%6%7 "
                          "LEFT JOIN PIAMMCOEFF ac ON ac.IDAMMCOEFF = a.IDAMMCOEFF WHERE %8%9")
                            .arg(AssetColumns(*k), ValueNow(*k).expr, total, fund, k->table, k->key, AssetJoins(*k) + ValueNow(*k).joins,
                                Numbered(c), where);
            }
            return ViewOf(c, "VWPRNPIANIAMM", rows);
        });
}

} // namespace corvan::db::realestate
