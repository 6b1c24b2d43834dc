// The balances of a year's budget by budget code, written as work rows of the calling session.
//
// Rules: the chapters of the year and side with the codes of their classification (traditional, or the
// harmonised one of their unit), kept when every code is within its level's range (an empty end is no
// limit). STANZINI is the initial appropriation; VARIAZIONI the posted variations, with the budget
// variations not yet posted nor reversed when asked; ATTUALE their sum; IMPEGNATO (ACCERTATO) what the
// chapter's commitments (assessments) of the year not annulled take; DISPATT = ATTUALE - IMPEGNATO;
// MANDEMESSI (REVEMESSE) the year's payment (collection) orders not annulled on them, those of a
// generation not yet confirmed left out; DISPMAND (DISPREV) = IMPEGNATO - MANDEMESSI. The summary sums
// the chapters of a unit and code; the detail lists the chapters and, when asked, adds for each earlier
// year of the chapter's number and article what its movements still left at the start of the year (as
// initial, current and committed amount) and what the year's orders took of it.

#include "database/budget/preparation/PreparationInternal.h"
#include "database/budget/structure/Figures.h"

#include "database/engine/ColumnList.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace corvan::db
{

namespace
{

QString S(const char* s)
{
    return QString::fromUtf8(s);
}
const QString kRows = QStringLiteral("CFSALDICODMEC");

struct Side {
    bool revenue;
    QStringList codes, des;
    QString committed, ordered, orderDisp; // the amount columns named for the side
    QString movements, orders, orderMovement, movementKey;
};

Side SideOf(bool revenue)
{
    if (revenue)
        return { true, { S("CODTIT"), S("CODCAT"), S("CODRIS") }, { S("DESTIT"), S("DESCAT"), S("DESRIS") },
            S("ACCERTATO"), S("REVEMESSE"), S("DISPREV"), S("CFACCERTAMENTI"), S("CFREVERSALI"), S("IDACC"),
            S("IDACC") };
    return { false, { S("CODTIT"), S("CODFNZ"), S("CODSER"), S("CODINT") },
        { S("DESTIT"), S("DESFNZ"), S("DESSER"), S("DESINT") }, S("IMPEGNATO"), S("MANDEMESSI"),
        S("DISPMAND"), S("CFIMPEGNI"), S("CFMANDATI"), S("IDIMP"), S("IDIMP") };
}

// The names of the levels in the messages, as the form shows them.
QStringList LevelNames(bool revenue, bool harmonised)
{
    if (harmonised)
        return revenue ? QStringList { S("Titolo"), S("Tipologia"), S("Categoria") }
                       : QStringList { S("Missione"), S("Programma"), S("Titolo"), S("Macroaggregato") };
    return revenue ? QStringList { S("Titolo"), S("Categoria"), S("Risorsa") }
                   : QStringList { S("Titolo"), S("Funzione"), S("Servizio"), S("Intervento") };
}

struct Range {
    std::optional<qint64> from, to;
    bool contains(const QString& code) const
    {
        if (!from && !to)
            return true;
        bool ok = false;
        const qint64 n = code.trimmed().toLongLong(&ok);
        return ok && (!from || n >= *from) && (!to || n <= *to);
    }
};

struct Row {
    qint64 eser = 0;
    QString ueb;
    QVariant cap, art;
    QVariant cdr, desAnag;
    QStringList codes, des;
    QVariant sct;
    qint64 initial = 0, variations = 0, committed = 0, ordered = 0;
    qint64 current() const { return initial + variations; }
};

// Sums per chapter (and per year where the query gives one) of what a query answers.
using Sums = std::map<std::pair<qint64, qint64>, qint64>;
Sums ReadSums(SqlRunner& sql, const QString& select, const QVariantList& values, bool byYear)
{
    Sums sums;
    QSqlQuery q = sql.query(select, values);
    while (q.next())
        sums[{ q.value(0).toLongLong(), byYear ? q.value(1).toLongLong() : 0 }]
            += q.value(byYear ? 2 : 1).toLongLong();
    return sums;
}
qint64 SumOf(const Sums& s, qint64 chapter, qint64 year = 0)
{
    const auto it = s.find({ chapter, year });
    return it == s.end() ? 0 : it->second;
}

int CodeBalances(CallContext& c, bool harmonised)
{
    SqlRunner& sql = c.sql();
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("L'esercizio è obbligatorio."));
    const QString app = c.text(S("APP")).trimmed().toUpper();
    if (app != S("E") && app != S("S"))
        return c.fail(S("Indicare 'E' (entrata) o 'S' (spesa)."));
    const QString kind = c.text(S("TIPO")).trimmed();
    if (kind != S("1") && kind != S("2"))
        return c.fail(S("Tipo di stampa non valido: '1' sintetica o '2' dettagliata."));
    const QString withVariations = c.text(S("VARNONAPP")).trimmed();
    if (withVariations != S("1") && withVariations != S("2"))
        return c.fail(S("Indicare '1' per considerare le variazioni non ancora approvate, '2' altrimenti."));
    const QString withResidues = c.text(S("RESIDUI")).trimmed().toUpper();
    if (withResidues != S("S") && withResidues != S("N"))
        return c.fail(S("Indicare 'S' o 'N' per i residui."));
    const bool detailed = kind == S("2");
    const bool residues = withResidues == S("S");
    if (residues && !detailed)
        return c.fail(S("I residui si considerano solo nella stampa dettagliata."));

    const Side side = SideOf(app == S("E"));
    const QStringList names = LevelNames(side.revenue, harmonised);
    static const QRegularExpression code(S("^\\d{1,4}$"));
    std::vector<Range> ranges;
    for (int level = 0; level < 4; ++level) {
        Range r;
        for (int end = 0; end < 2; ++end) {
            const QString slot = QStringLiteral("LIV%1%2").arg(level + 1).arg(end ? S("A") : S("DA"));
            const QString text = c.text(slot).trimmed();
            if (text.isEmpty())
                continue;
            if (level >= names.size())
                return c.fail(S("Le entrate non hanno il quarto livello della classificazione."));
            if (!code.match(text).hasMatch())
                return c.fail(QStringLiteral("Codice non valido per %1: '%2'.").arg(names[level], text));
            (end ? r.to : r.from) = text.toLongLong();
        }
        if (r.from && r.to && *r.from > *r.to)
            return c.fail(
                QStringLiteral("%1: il codice iniziale è maggiore di quello finale.").arg(names[level]));
        ranges.push_back(r);
    }

    // the chapters of the year with their classification
    QString select = S("SELECT b.IDCAPITOLO, c.UEB, c.CAP, c.ART, CASE WHEN d.NUMCDR IS NULL THEN NULL ELSE ")
        + MlJoinSql(S("DESCDR"), S("d")) + S(" END, CASE WHEN g.APP IS NULL THEN NULL ELSE ")
        + MlJoinSql(S("DESANAGRCAP"), S("g"))
        + S(" END, b.SERVCONTOTERZI, b.STANZINI, COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0)");
    for (int i = 0; i < side.codes.size(); ++i)
        select += S(", b.") + side.codes[i] + S(", b.") + side.des[i];
    select += S(" FROM (") + ChapterClassSql(*year, side.revenue, harmonised)
        + S(") b JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = b.IDCAPITOLO "
            "LEFT JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR LEFT JOIN CFDESCENTRIRESP d ON "
            "d.NUMCDR = a.NUMCDR "
            "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART");

    // what the movements of the chapters of the year and of earlier years took, and their orders
    const bool moved = sql.tableExists(side.movements);
    const figures::Side figureSide = side.revenue ? figures::Side::Revenue : figures::Side::Expenditure;
    const Sums committed = moved
        ? ReadSums(sql,
            S("SELECT m.IDCAPITOLO, CAST(SUM(") + figures::Committed(figureSide, S("m")) + S(") AS BIGINT) FROM ") + side.movements
                + S(" m JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = m.IDCAPITOLO WHERE m.DTAANN IS NULL "
                    "AND m.ESER = c.ESER AND c.APP = ? AND c.ESER <= ? GROUP BY m.IDCAPITOLO"),
            { app, *year }, false)
        : Sums {};
    // an order counts on its movement's chapter; one without a movement on its own
    const Sums ordered = moved && sql.tableExists(side.orders) ? ReadSums(sql,
                             S("SELECT COALESCE(m.IDCAPITOLO, o.IDCAPITOLO), o.ESER, CAST(SUM(") + figures::OrderAmount(figureSide, S("o")) + S(") AS BIGINT) FROM ")
                                 + side.orders + S(" o LEFT JOIN ") + side.movements + S(" m ON m.")
                                 + side.movementKey + S(" = o.") + side.orderMovement
                                 + S(" WHERE o.DTAANN IS NULL AND o.CODSESGEN IS NULL AND o.ESER <= ? "
                                     "GROUP BY COALESCE(m.IDCAPITOLO, o.IDCAPITOLO), o.ESER"),
                             { *year }, true)
                                                               : Sums {};
    const Sums pending = withVariations == S("1") && sql.tableExists(S("CFVARBIL"))
        ? ReadSums(sql,
            S("SELECT IDCAPITOLO, SUM(COALESCE(VARAUM, 0) - COALESCE(VARDIM, 0)) FROM CFVARBIL "
              "WHERE ESER = ? AND APP = ? AND DTADELIBERA IS NULL AND DTASTORNO IS NULL GROUP BY IDCAPITOLO"),
            { *year, app }, false)
        : Sums {};
    // the chapters of earlier years of each chapter's identity, for the residues
    std::map<qint64, std::vector<std::pair<qint64, qint64>>> earlier;
    if (residues) {
        QSqlQuery q = sql.query(S("SELECT c.IDCAPITOLO, p.IDCAPITOLO, p.ESER FROM CFCAPITOLIPEG c JOIN CFCAPITOLIPEG p ON p.ESER < c.ESER AND ")
                                    + budget::SameChapterSql(S("p"), S("c")) + S(" WHERE c.APP = ? AND c.ESER = ? ORDER BY p.ESER"),
            { app, *year });
        while (q.next())
            earlier[q.value(0).toLongLong()].push_back({ q.value(1).toLongLong(), q.value(2).toLongLong() });
    }

    std::vector<Row> rows;
    QSqlQuery q = sql.query(select);
    while (q.next()) {
        Row r;
        for (int i = 0; i < side.codes.size(); ++i) {
            r.codes << q.value(9 + 2 * i).toString();
            r.des << q.value(10 + 2 * i).toString();
        }
        bool kept = true;
        for (int i = 0; i < side.codes.size(); ++i)
            kept = kept && ranges[i].contains(r.codes[i]);
        if (!kept)
            continue;
        const qint64 chapter = q.value(0).toLongLong();
        r.eser = *year;
        r.ueb = q.value(1).toString();
        if (detailed) {
            r.cap = q.value(2);
            r.art = q.value(3);
            r.cdr = q.value(4);
            r.desAnag = q.value(5);
        }
        r.sct = q.value(6);
        r.initial = q.value(7).toLongLong();
        r.variations = q.value(8).toLongLong() + SumOf(pending, chapter);
        r.committed = SumOf(committed, chapter);
        r.ordered = SumOf(ordered, chapter, *year);
        rows.push_back(r);
        if (!residues)
            continue;
        const auto it = earlier.find(chapter);
        if (it == earlier.end())
            continue;
        for (const auto& [old, oldYear] : it->second) {
            qint64 paidBefore = 0;
            for (auto o = ordered.lower_bound({ old, 0 }); o != ordered.end() && o->first.first == old; ++o)
                if (o->first.second < *year)
                    paidBefore += o->second;
            Row res = r;
            res.eser = oldYear;
            res.initial = SumOf(committed, old) - paidBefore;
            res.variations = 0;
            res.committed = res.initial;
            res.ordered = SumOf(ordered, old, *year);
            if (res.initial != 0 || res.ordered != 0)
                rows.push_back(res);
        }
    }
    q.finish();

    if (!detailed) {
        // one row per unit and code: the first chapter's descriptions, the amounts summed
        std::map<std::pair<QString, QStringList>, Row> units;
        for (const Row& r : rows) {
            auto [it, added] = units.try_emplace({ r.ueb, r.codes }, r);
            if (added)
                continue;
            it->second.initial += r.initial;
            it->second.variations += r.variations;
            it->second.committed += r.committed;
            it->second.ordered += r.ordered;
        }
        rows.clear();
        for (auto& [key, r] : units)
            rows.push_back(r);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.eser != b.eser)
            return a.eser < b.eser;
        if (a.ueb != b.ueb)
            return a.ueb < b.ueb;
        if (a.cap.toLongLong() != b.cap.toLongLong())
            return a.cap.toLongLong() < b.cap.toLongLong();
        return a.art.toLongLong() < b.art.toLongLong();
    });

    // a new print replaces the session's earlier rows
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kRows), { c.sessionCode() });
    c.registerWorkTable(kRows);
    QStringList columns { S("CODSES"), S("ID"), S("ESER"), S("APP"), S("UEB"), S("CAP"), S("ART"), S("CDR"),
        S("DESANAGRCAP"), S("SERVCONTOTERZI"), S("FLDLGS118"), S("STANZINI"), S("VARIAZIONI"), S("ATTUALE"),
        side.committed, S("DISPATT"), side.ordered, side.orderDisp };
    for (int i = 0; i < side.codes.size(); ++i)
        columns << side.codes[i] << side.des[i];
    const QString insert
        = S("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(kRows, columns.join(S(", ")), QStringList(columns.size(), S("?")).join(S(", ")));
    qint64 id = 0;
    for (const Row& r : rows) {
        QVariantList v { c.sessionCode(), ++id, r.eser, app, r.ueb.isEmpty() ? QVariant() : QVariant(r.ueb),
            r.cap, r.art, r.cdr, r.desAnag, r.sct, harmonised ? S("S") : S("N"), r.initial, r.variations,
            r.current(), r.committed, r.current() - r.committed, r.ordered, r.committed - r.ordered };
        for (int i = 0; i < side.codes.size(); ++i)
            v << (r.codes[i].isEmpty() ? QVariant() : QVariant(r.codes[i])) << r.des[i];
        sql.exec(insert, v);
    }
    c.setOutput(S("NUMRIGHE"), QString::number(id));
    c.setOutput(S("NOMETABELLA"), kRows);
    return 1;
}

} // namespace

void DeclareCodeBalances(Module& m)
{
    Columns(m.table(kRows),
        S("*CODSES:i *ID:i ESER:i APP:t1 UEB:t20 CAP:i ART:i CDR:t4000 DESANAGRCAP:t4000 "
          "CODTIT:t10 DESTIT:t4000 CODCAT:t10 DESCAT:t4000 CODRIS:t10 DESRIS:t4000 "
          "CODFNZ:t10 DESFNZ:t4000 CODSER:t10 DESSER:t4000 CODINT:t10 DESINT:t4000 SERVCONTOTERZI:f "
          "FLDLGS118:f "
          "STANZINI:a VARIAZIONI:a ATTUALE:a ACCERTATO:a IMPEGNATO:a DISPATT:a REVEMESSE:a MANDEMESSI:a "
          "DISPREV:a DISPMAND:a"));
    for (const bool harmonised : { false, true })
        RegisterFunction(S("PKCONTSTAMPA"), harmonised ? S("fnVwPRNSaldiCodMec118") : S("fnVwPRNSaldiCodMec"),
            { In(S("ESER"), ParamType::Integer), In(S("APP")), In(S("LIV1DA")), In(S("LIV1A")),
                In(S("LIV2DA")), In(S("LIV2A")), In(S("LIV3DA")), In(S("LIV3A")), In(S("LIV4DA")),
                In(S("LIV4A")), In(S("TIPO")), In(S("VARNONAPP")), In(S("RESIDUI")),
                SessionParam(S("CODSES")), Out(S("NUMRIGHE")), Out(S("NOMETABELLA")) },
            [harmonised](CallContext& c) { return CodeBalances(c, harmonised); });
}

} // namespace corvan::db
