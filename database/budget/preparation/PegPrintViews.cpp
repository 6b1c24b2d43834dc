// The rows of the plan print of a year, one view per side, written for the calling session.
//
// The work rows name the chosen chapters with what is committed (expenditure) or assessed (revenue)
// on them; the views read the rest from the chapters, so that each level's initial appropriation is
// the sum over its chapters in the print and a filter on the view leaves those sums whole.

#include "database/budget/preparation/PreparationInternal.h"
#include "database/budget/structure/PlanChapters.h"
#include "database/engine/ColumnList.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kRows = QStringLiteral("CFPRNPEG");

// The view of one side of the year; `available` names the appropriation left after the movements.
// A chapter without an item of the old classification whose unit has a harmonised one is printed by
// mission, programme, title and macro-aggregate (revenue: title, type, category), the others by the
// old levels; each level's appropriation is the sum over its chapters in the print.
QString SideView(bool revenue, qint64 year, const char* available)
{
    const QStringList codes = revenue ? QStringList{S("CODTIT"), S("CODCAT"), S("CODRIS")}
                                      : QStringList{S("CODTIT"), S("CODFNZ"), S("CODSER"), S("CODINT")};
    const QStringList des = revenue ? QStringList{S("DESTIT"), S("DESCAT"), S("DESRIS")}
                                    : QStringList{S("DESTIT"), S("DESFNZ"), S("DESSER"), S("DESINT")};
    const QStringList sums = revenue ? QStringList{S("STANZINITIT"), S("STANZINICAT"), S("STANZINIRIS")}
                                     : QStringList{S("STANZINITIT"), S("STANZINIFNZ"), S("STANZINISER"), S("STANZINIINT")};
    const QString harmonised = S("(COALESCE(c.CODVOCE, '') = '' AND h.CODTIT IS NOT NULL)");
    QString chapter = S("SELECT c.IDCAPITOLO AS ID, c.ESER, c.APP, c.UEB, c.CAP, c.ART, ") + MlAs(S("DESANAGRCAP"), S("g"));
    for (int i = 0; i < codes.size(); ++i)
        // the harmonised codes are numbers, the old ones text
        chapter += S(", CASE WHEN %1 THEN CAST(h.%2 AS VARCHAR(10)) ELSE o.%2 END AS %2, CASE WHEN %1 THEN h.%3 ELSE o.%3 END AS %3")
                       .arg(harmonised, codes[i], des[i]);
    chapter += S(", COALESCE(c.STANZINI, 0) AS STANZINI, a.NUMCDR AS CODCDR, ") + MlAs(S("DESCDR"), S("d")) + S(", c.CODVOCE, ") +
        MlAs(S("DESVOCE"), S("v")) +
        S(", COALESCE(t.SERVCONTOTERZI, 'N') AS SERVCONTOTERZI, "
          "COALESCE(c.STANZINI, 0) + COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0) AS ATTUALE, "
          "COALESCE(c.STANZINI, 0) + COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0) - w.IMPACC AS ") +
        S(available) + S(", COALESCE(c.FLUNATANTUM, 'N') AS FLUNATANTUM");
    const QString voci = revenue ? S("CFVOCIECENTRATE v ON v.CODTIT = c.CODTIT AND v.CODCAT = c.CODCAT AND v.CODVOCE = c.CODVOCE")
                                 : S("CFVOCIECSPESE v ON v.CODTIT = c.CODTIT AND v.CODINT = c.CODINT AND v.CODVOCE = c.CODVOCE");
    chapter += S(" FROM ") + kRows +
        S(" w JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = w.IDCAPITOLO "
          "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
          "LEFT JOIN CFTITOLI t ON t.APP = c.APP AND t.CODTIT = c.CODTIT LEFT JOIN (") +
        ChapterClassSql(year, revenue, false) + S(") o ON o.IDCAPITOLO = c.IDCAPITOLO LEFT JOIN (") + ChapterClassSql(year, revenue, true) +
        S(") h ON h.IDCAPITOLO = c.IDCAPITOLO "
          "LEFT JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR LEFT JOIN CFDESCENTRIRESP d ON d.NUMCDR = a.NUMCDR LEFT JOIN ") +
        voci + S(" WHERE w.CODSES = :CODSESSIONE AND c.APP = '%1'").arg(revenue ? S("E") : S("S"));

    QString select = S("SELECT ID, ESER, APP, UEB, CAP, ART, DESANAGRCAP");
    QStringList partition{S("ESER")};
    for (int i = 0; i < codes.size(); ++i) {
        partition << codes[i];
        select += S(", %1, %2, ").arg(codes[i], des[i]);
        select += i + 1 == codes.size() ? S("STANZINI")
                                        : S("CAST(SUM(STANZINI) OVER (PARTITION BY %1) AS BIGINT)").arg(partition.join(S(", ")));
        select += S(" AS ") + sums[i];
    }
    return select + S(", CODCDR, DESCDR, CODVOCE, DESVOCE, SERVCONTOTERZI, ATTUALE, ") + S(available) + S(", FLUNATANTUM FROM (") +
        chapter + S(") p");
}

} // namespace

void DeclarePegPrintViews(Module& m)
{
    Columns(m.table(kRows), S("*CODSES:i *IDCAPITOLO:i IMPACC:a"));

    RegisterFunction(S("PKCONTSTAMPA"), S("fnVwPRNPEG"),
                     {In(S("ESER")), In(S("APP")), In(S("CDRDA")), In(S("CDRA")), SessionParam(S("CODSES")), Out(S("NOMEVISTAS")),
                      Out(S("NOMEVISTAE"))},
                     [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         bool ok = false;
                         const QString yearText = c.text(S("ESER")).trimmed();
                         const qint64 year = yearText.toLongLong(&ok);
                         if (!ok || year < 1900 || year > 2999)
                             return c.fail(S("Esercizio non valido: indicare l'anno del P.E.G. (quattro cifre)."));
                         const QString side = c.text(S("APP")).trimmed().toUpper();
                         if (!side.isEmpty() && side != QLatin1String("E") && side != QLatin1String("S"))
                             return c.fail(S("Appartenenza non valida: 'E' entrata, 'S' spesa o nessuna per entrambe."));
                         QString where = S(" WHERE c.ESER = ?");
                         QVariantList values{year};
                         if (!side.isEmpty()) {
                             where += S(" AND c.APP = ?");
                             values << side;
                         }
                         const char* const ends[] = {"CDRDA", "CDRA"};
                         for (int i = 0; i < 2; ++i) {
                             const QString centre = c.text(S(ends[i])).trimmed();
                             if (centre.isEmpty())
                                 continue;
                             const qint64 number = centre.toLongLong(&ok);
                             if (!ok)
                                 return c.fail(S("Centro di responsabilità non valido: %1").arg(centre));
                             where += i == 0 ? S(" AND a.NUMCDR >= ?") : S(" AND a.NUMCDR <= ?");
                             values << number;
                         }
                         QString joins;
                         const QString committed = budget::CommittedAmountSql(sql, year, S("c"), joins);
                         sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kRows), {c.sessionCode()});
                         c.registerWorkTable(kRows);
                         sql.exec(S("INSERT INTO %1 (CODSES, IDCAPITOLO, IMPACC) SELECT %2, c.IDCAPITOLO, %3 FROM CFCAPITOLIPEG c "
                                    "LEFT JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR")
                                          .arg(kRows)
                                          .arg(c.sessionCode())
                                          .arg(committed) +
                                      joins + where,
                                  values);
                         c.setOutput(S("NOMEVISTAS"), c.createSessionView(S("VWPRNPEGS"), SideView(false, year, "DISPONIBIMP")));
                         c.setOutput(S("NOMEVISTAE"), c.createSessionView(S("VWPRNPEGE"), SideView(true, year, "DISPONIBACC")));
                         return 1;
                     });
}

} // namespace corvan::db
