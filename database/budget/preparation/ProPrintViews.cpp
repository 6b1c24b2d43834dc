// The rows of the plan of resources and objectives of a year, written for the calling session.
//
// Rules: the chapters of the year whose assignment has its centre number in the range (an empty end
// is no limit), summed by side, centre and budget code: title, function or programme, service or
// title, intervention or macro-aggregate; the harmonised classification unless option CODSTPDLGS118
// is "N". SUMSTANZINI is the initial appropriation, ATTUALE the appropriation with its variations,
// SUMIMPACC what the year's commitments (expenditure) or assessments (revenue) not annulled take,
// OBIETTIVO the amount proposed, TOTSUCODBIL the initial appropriation of the budget code over every
// centre of the year. Beside the previous year, STANZINI and STANZINIPREC are the appropriations with
// their variations of the year and of the year before, IMPACC and IMPACCPREC what their movements
// take; PERCENTUALE is the deviation of the row, PERCAPP of its side within the centre and PERCCDR of
// the centre, since a report has no look-ahead sums.

#include "database/budget/preparation/PreparationInternal.h"
#include "database/budget/structure/PlanChapters.h"
#include "database/engine/ColumnList.h"

#include <cmath>
#include <map>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kRows = QStringLiteral("CFPRNPRO");
const QString kPrevRows = QStringLiteral("CFSTAMPAPROPREC");

// One budget code of a centre: side, centre number, the four level codes, services on behalf of others.
using Key = std::tuple<QString, qint64, QStringList, QString>;

struct Sums {
    QString desCdr;
    QStringList des;
    qint64 initial = 0, current = 0, committed = 0, proposed = 0;
};

struct Range {
    std::optional<qint64> from, to;
};

// The chapters of a year with a centre, summed by centre and budget code.
std::map<Key, Sums> CodesOfYear(SqlRunner& sql, qint64 year, bool harmonised)
{
    std::map<Key, Sums> out;
    for (const bool revenue : {true, false}) {
        const QStringList codes = revenue ? QStringList{S("CODTIT"), S("CODCAT"), S("CODRIS")}
                                          : QStringList{S("CODTIT"), S("CODFNZ"), S("CODSER"), S("CODINT")};
        const QStringList des = revenue ? QStringList{S("DESTIT"), S("DESCAT"), S("DESRIS")}
                                        : QStringList{S("DESTIT"), S("DESFNZ"), S("DESSER"), S("DESINT")};
        QString joins;
        const QString committed = budget::CommittedAmountSql(sql, year, S("c"), joins);
        QString select = S("SELECT c.APP, a.NUMCDR, ") + MlJoinSql(S("DESCDR"), S("d")) +
            S(", COALESCE(k.SERVCONTOTERZI, 'N'), k.STANZINI, COALESCE(c.STANZINI, 0) + COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0), ") +
            committed + S(", k.PROPOSTA");
        for (int i = 0; i < 4; ++i)
            select += i < codes.size() ? S(", k.%1, k.%2").arg(codes[i], des[i]) : S(", NULL, NULL");
        select += S(" FROM (") + ChapterClassSql(year, revenue, harmonised) +
            S(") k JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = k.IDCAPITOLO JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR "
              "LEFT JOIN CFDESCENTRIRESP d ON d.NUMCDR = a.NUMCDR") +
            joins;
        for (const QVariantList& r : budget::AllRows(sql, select, {})) {
            QStringList keyCodes, texts;
            for (int i = 0; i < 4; ++i) {
                keyCodes << r.value(8 + 2 * i).toString().trimmed();
                texts << r.value(9 + 2 * i).toString();
            }
            Sums& s = out[Key{r.value(0).toString(), r.value(1).toLongLong(), keyCodes, r.value(3).toString()}];
            // the descriptions of the first chapter read
            if (s.des.isEmpty()) {
                s.desCdr = r.value(2).toString();
                s.des = texts;
            }
            s.initial += r.value(4).toLongLong();
            s.current += r.value(5).toLongLong();
            s.committed += r.value(6).toLongLong();
            s.proposed += r.value(7).toLongLong();
        }
    }
    return out;
}

bool InRange(const Range& r, qint64 centre) { return (!r.from || centre >= *r.from) && (!r.to || centre <= *r.to); }

// The year and the range of centres of a call; refuses what does not convert.
std::optional<std::pair<qint64, Range>> YearAndRange(CallContext& c)
{
    bool ok = false;
    const qint64 year = c.text(S("ESER")).trimmed().toLongLong(&ok);
    if (!ok || year < 1900 || year > 2999) {
        c.fail(S("Esercizio non valido: indicare l'anno del P.R.O. (quattro cifre)."));
        return std::nullopt;
    }
    Range range;
    const char* const ends[] = {"CDRDA", "CDRA"};
    for (int i = 0; i < 2; ++i) {
        const QString centre = c.text(S(ends[i])).trimmed();
        if (centre.isEmpty())
            continue;
        const qint64 number = centre.toLongLong(&ok);
        if (!ok) {
            c.fail(S("Centro di responsabilità non valido: %1").arg(centre));
            return std::nullopt;
        }
        (i == 0 ? range.from : range.to) = number;
    }
    return std::pair{year, range};
}

bool Harmonised(SqlRunner& sql) { return ReadOption(sql, S("CODSTPDLGS118")).toUpper() != QLatin1String("N"); }

QVariant Code(const QString& code) { return code.isEmpty() ? QVariant() : QVariant(code); }

int CurrentYear(CallContext& c)
{
    const auto args = YearAndRange(c);
    if (!args)
        return 0;
    const QString kind = c.text(S("TIPO")).trimmed().toUpper();
    if (!kind.isEmpty() && kind != QLatin1String("N"))
        return c.fail(S("Tipo di stampa non valido: '%1'.").arg(kind));
    const auto [year, range] = *args;
    SqlRunner& sql = c.sql();
    const std::map<Key, Sums> codes = CodesOfYear(sql, year, Harmonised(sql));
    std::map<std::tuple<QString, QStringList, QString>, qint64> ofCode;
    for (const auto& [key, s] : codes)
        ofCode[{std::get<0>(key), std::get<2>(key), std::get<3>(key)}] += s.initial;

    // a new print replaces the session's earlier rows
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kRows), {c.sessionCode()});
    c.registerWorkTable(kRows);
    const QString insert = S("INSERT INTO %1 (CODSES, RIGA, ESER, APP, CODCDR, MAXDESCDR, MAXCODTIT, MAXDESTIT, CODCATFNZ, DESCATFNZ, "
                             "CODSERRIS, DESSERRIS, MAXCODINT, MAXDESINT, SERVCONTOTERZI, SUMSTANZINI, ATTUALE, SUMIMPACC, OBIETTIVO, "
                             "TOTSUCODBIL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(kRows);
    qint64 row = 0;
    for (const auto& [key, s] : codes) {
        const auto& [app, centre, level, sct] = key;
        if (!InRange(range, centre))
            continue;
        QVariantList v{c.sessionCode(), ++row, year, app, centre, s.desCdr};
        for (int i = 0; i < 4; ++i)
            v << Code(level[i]) << s.des[i];
        v << sct << s.initial << s.current << s.committed << s.proposed << ofCode.at({app, level, sct});
        sql.exec(insert, v);
    }
    c.setOutput(S("NOMEVISTA"),
                c.createSessionView(S("VWPRNPRO"), S("SELECT ESER, APP, CODCDR, MAXDESCDR, MAXCODTIT, MAXDESTIT, CODCATFNZ, DESCATFNZ, CODSERRIS, "
                                                     "DESSERRIS, MAXCODINT, MAXDESINT, SERVCONTOTERZI, SUMSTANZINI, ATTUALE, SUMIMPACC, "
                                                     "OBIETTIVO, TOTSUCODBIL FROM ") +
                                                   kRows + S(" WHERE CODSES = :CODSESSIONE")));
    return 1;
}

int WithPreviousYear(CallContext& c)
{
    const auto args = YearAndRange(c);
    if (!args)
        return 0;
    const auto [year, range] = *args;
    SqlRunner& sql = c.sql();
    const bool harmonised = Harmonised(sql);
    const std::map<Key, Sums> now = CodesOfYear(sql, year, harmonised), before = CodesOfYear(sql, year - 1, harmonised);
    struct Pair {
        const Sums* now = nullptr;
        const Sums* before = nullptr;
    };
    std::map<Key, Pair> rows;
    for (const auto& [key, s] : now)
        if (InRange(range, std::get<1>(key)))
            rows[key].now = &s;
    for (const auto& [key, s] : before)
        if (InRange(range, std::get<1>(key)))
            rows[key].before = &s;
    // the totals of each side of a centre and of each centre, for the deviations of the footers
    std::map<std::pair<qint64, QString>, std::pair<qint64, qint64>> ofSide;
    std::map<qint64, std::pair<qint64, qint64>> ofCentre;
    for (const auto& [key, p] : rows) {
        const qint64 prev = p.before ? p.before->current : 0, cur = p.now ? p.now->current : 0;
        auto& side = ofSide[{std::get<1>(key), std::get<0>(key)}];
        auto& centre = ofCentre[std::get<1>(key)];
        side.first += prev;
        side.second += cur;
        centre.first += prev;
        centre.second += cur;
    }

    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kPrevRows), {c.sessionCode()});
    c.registerWorkTable(kPrevRows);
    const QString insert = S("INSERT INTO %1 (CODSES, RIGA, ESER, APP, CODCDR, MAXDESCDR, MAXCODTIT, DESTIT, CODCATFNZ, DESCATFNZ, CODSERRIS, "
                             "DESSERRIS, MAXCODINT, DESINT, SERVCONTOTERZI, STANZINIPREC, IMPACCPREC, STANZINI, IMPACC, PERCENTUALE, PERCAPP, "
                             "PERCCDR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(kPrevRows);
    qint64 row = 0;
    for (const auto& [key, p] : rows) {
        const auto& [app, centre, level, sct] = key;
        // the descriptions of the year, else of the year before
        const Sums& named = p.now ? *p.now : *p.before;
        const qint64 prev = p.before ? p.before->current : 0, cur = p.now ? p.now->current : 0;
        QVariantList v{c.sessionCode(), ++row, year, app, centre, named.desCdr};
        for (int i = 0; i < 4; ++i)
            v << Code(level[i]) << named.des[i];
        const auto& side = ofSide.at({centre, app});
        const auto& all = ofCentre.at(centre);
        v << sct << prev << (p.before ? p.before->committed : 0) << cur << (p.now ? p.now->committed : 0) << DeviationText(prev, cur)
          << DeviationText(side.first, side.second) << DeviationText(all.first, all.second);
        sql.exec(insert, v);
    }
    return 1;
}

} // namespace

QString DeviationText(qint64 previous, qint64 final)
{
    if (previous == 0)
        return S(".00");
    const double d = double(final - previous) * 100.0 / double(previous);
    if (d == 0)
        return S(".00");
    // as many significant digits as the integer part has characters, and two (one below zero) more:
    // two decimals at most
    const int digits = int(QString::number(qint64(std::trunc(d))).size()) + (d > 0 ? 2 : 1);
    return QString::number(d, 'g', digits);
}

void DeclareProPrintViews(Module& m)
{
    const QString levels = S(" MAXCODTIT:t10 %1:t4000 CODCATFNZ:t10 DESCATFNZ:t4000 CODSERRIS:t10 DESSERRIS:t4000 MAXCODINT:t10 %2:t4000 "
                             "SERVCONTOTERZI:f");
    const QString keys = S("*CODSES:i *RIGA:i ESER:i APP:t1 CODCDR:i MAXDESCDR:t4000");
    Columns(m.table(kRows), keys + levels.arg(S("MAXDESTIT"), S("MAXDESINT")) +
                                S(" SUMSTANZINI:a ATTUALE:a SUMIMPACC:a OBIETTIVO:a TOTSUCODBIL:a"));
    Columns(m.table(kPrevRows), keys + levels.arg(S("DESTIT"), S("DESINT")) +
                                    S(" STANZINIPREC:a IMPACCPREC:a STANZINI:a IMPACC:a PERCENTUALE:t30 PERCAPP:t30 PERCCDR:t30"));
    // the print reads the rows of its session only (CODSES)
    m.view(S("VWPRNCFSTAMPAPROPREC"), S("SELECT * FROM ") + kPrevRows);

    RegisterFunction(S("PKCONTSTAMPA"), S("fnVWPRNCfCapitoliPEGUEB"),
                     {In(S("ESER")), In(S("CDRDA")), In(S("CDRA")), SessionParam(S("CODSES")), In(S("TIPO")), Out(S("NOMEVISTA"))}, CurrentYear);
    RegisterFunction(S("PKCONTSTAMPA"), S("fnCFSTAMPAPROPREC"), {In(S("ESER")), In(S("CDRDA")), In(S("CDRA")), SessionParam(S("CODSES"))},
                     WithPreviousYear);
}

} // namespace corvan::db
