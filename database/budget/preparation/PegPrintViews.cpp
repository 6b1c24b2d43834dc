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

// A level of the classification below the title; the last is the chapter's own appropriation.
struct Level {
    const char* code; // column of the chapter and of the view
    const char* join; // the level's table, "@" standing for its alias
    const char* des;  // description column of the table
    const char* as;   // description in the view
    const char* sum;  // the level's appropriation in the view
};

// The view of one side; `available` names the appropriation left after the movements.
QString SideView(const char* app, const std::vector<Level>& levels, const char* available)
{
    QString select = S("SELECT c.IDCAPITOLO AS ID, c.ESER, c.APP, c.UEB, c.CAP, c.ART, ") + MlAs(S("DESANAGRCAP"), S("g")) +
        S(", c.CODTIT, ") + MlAs(S("DESTIT"), S("t")) + S(", CAST(SUM(COALESCE(c.STANZINI, 0)) OVER (PARTITION BY c.ESER, c.CODTIT) AS BIGINT) AS STANZINITIT");
    QString joins;
    QStringList partition{S("c.ESER"), S("c.CODTIT")};
    for (size_t i = 0; i < levels.size(); ++i) {
        const Level& l = levels[i];
        const QString alias = S("l%1").arg(i);
        partition << S("c.") + S(l.code);
        select += S(", c.%1, ").arg(S(l.code)) + MlJoinSql(S(l.des), alias) + S(" AS ") + S(l.as) + S(", ");
        select += i + 1 == levels.size() ? S("COALESCE(c.STANZINI, 0)")
                                         : S("CAST(SUM(COALESCE(c.STANZINI, 0)) OVER (PARTITION BY %1) AS BIGINT)").arg(partition.join(S(", ")));
        select += S(" AS ") + S(l.sum);
        joins += S(" LEFT JOIN ") + QString(S(l.join)).replace(S("@"), alias);
    }
    select += S(", a.NUMCDR AS CODCDR, ") + MlAs(S("DESCDR"), S("d")) + S(", c.CODVOCE, ") + MlAs(S("DESVOCE"), S("v")) +
        S(", COALESCE(t.SERVCONTOTERZI, 'N') AS SERVCONTOTERZI, "
          "COALESCE(c.STANZINI, 0) + COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0) AS ATTUALE, "
          "COALESCE(c.STANZINI, 0) + COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0) - w.IMPACC AS ") +
        S(available) + S(", COALESCE(c.FLUNATANTUM, 'N') AS FLUNATANTUM");
    const QString voci = S(app) == QLatin1String("S")
        ? S("CFVOCIECSPESE v ON v.CODTIT = c.CODTIT AND v.CODINT = c.CODINT AND v.CODVOCE = c.CODVOCE")
        : S("CFVOCIECENTRATE v ON v.CODTIT = c.CODTIT AND v.CODCAT = c.CODCAT AND v.CODVOCE = c.CODVOCE");
    return select + S(" FROM ") + kRows +
        S(" w JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = w.IDCAPITOLO "
          "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
          "LEFT JOIN CFTITOLI t ON t.APP = c.APP AND t.CODTIT = c.CODTIT") +
        joins +
        S(" LEFT JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR LEFT JOIN CFDESCENTRIRESP d ON d.NUMCDR = a.NUMCDR LEFT JOIN ") + voci +
        S(" WHERE w.CODSES = :CODSESSIONE AND c.APP = '%1'").arg(S(app));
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
                         c.setOutput(S("NOMEVISTAS"),
                                     c.createSessionView(S("VWPRNPEGS"),
                                                         SideView("S",
                                                                  {{"CODFNZ", "CFCATEGORIE @ ON @.APP = c.APP AND @.CODTIT = c.CODTIT AND @.CODCAT = c.CODFNZ",
                                                                    "DESCAT", "DESFNZ", "STANZINIFNZ"},
                                                                   {"CODSER",
                                                                    "CFSERVIZI @ ON @.APP = c.APP AND @.CODTIT = c.CODTIT AND @.CODCAT = c.CODFNZ AND @.CODSER = c.CODSER",
                                                                    "DESSER", "DESSER", "STANZINISER"},
                                                                   {"CODINT", "CFINTERVENTI @ ON @.APP = c.APP AND @.CODTIT = c.CODTIT AND @.CODINT = c.CODINT",
                                                                    "DESINT", "DESINT", "STANZINIINT"}},
                                                                  "DISPONIBIMP")));
                         c.setOutput(S("NOMEVISTAE"),
                                     c.createSessionView(S("VWPRNPEGE"),
                                                         SideView("E",
                                                                  {{"CODCAT", "CFCATEGORIE @ ON @.APP = c.APP AND @.CODTIT = c.CODTIT AND @.CODCAT = c.CODCAT",
                                                                    "DESCAT", "DESCAT", "STANZINICAT"},
                                                                   {"CODRIS",
                                                                    "CFRISORSE @ ON @.APP = c.APP AND @.CODTIT = c.CODTIT AND @.CODCAT = c.CODCAT AND @.CODRIS = c.CODRIS",
                                                                    "DESRISORSA", "DESRIS", "STANZINIRIS"}},
                                                                  "DISPONIBACC")));
                         return 1;
                     });
}

} // namespace corvan::db
