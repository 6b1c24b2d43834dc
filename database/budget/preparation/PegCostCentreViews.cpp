// The plan of a year by cost centre, written for the calling session: one row per chapter and cost
// centre of its split (CFPEGPERCDC).
//
// IMPSTA is the centre's initial share, ATTUALE the share with its variations, ACCIMP what the year's
// commitment (expenditure) or assessment (revenue) details charged to the centre hold, headers not
// annulled, DISPONIBILITA what is left of ATTUALE, REVMAND what the orders' details charged to the
// centre hold and DISPREVMAND what of ACCIMP is still to be ordered. With the previous year,
// ATTUALEPREC is the share with variations of the same chapter (side, chapter, article) and centre in
// the year before. CODCDR is the chapter's centre number, CODRESPCAP its manager, CODRESP the cost
// centre's manager.
//
// The rows with the previous year are read through a fixed view, VWPRNCFSTPPEGCDCPREC; they carry the
// session code, so a print reads it for its session only.

#include "database/budget/preparation/PreparationInternal.h"
#include "database/budget/structure/MovementSql.h"
#include "database/engine/ColumnList.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kRows = QStringLiteral("CFPRNPEGCDC");
const QString kRowsPrec = QStringLiteral("CFSTPPEGCDCPREC");
const QString kViewPrec = QStringLiteral("VWPRNCFSTPPEGCDCPREC");
const char* const kCodes = "ESER APP UEB CAP ART DESANAGRCAP CODCDC DESCDC CODCDR DESCDR CODRESP DESRESP CODRESPCAP";

// What the details of `detail` charged to the row's centre hold on the chapter, headers of the SQL
// `year` not annulled; "0" when the schema of the run has no such movements.
QString ChargedSql(SqlRunner& sql, const char* header, const char* detail, const char* key, const QString& year)
{
    if (!sql.tableExists(S(header)) || !sql.tableExists(S(detail)))
        return S("0");
    // a movement's detail counts with its variations, an order's net of its reductions
    const QString table = S(detail);
    const QString amount = table == QLatin1String("CFDETTIMPEGNI")        ? movementsql::CommitmentDetailAmount(S("d"))
                           : table == QLatin1String("CFDETTACCERTAMENTI") ? movementsql::AssessmentDetailAmount(S("d"))
                           : figures::OrderDetailAmount(table == QLatin1String("CFDETTREVERSALI") ? figures::Side::Revenue : figures::Side::Expenditure,
                                                        S("d"));
    return S("COALESCE((SELECT SUM(%5) FROM %1 h JOIN %2 d ON d.%3 = h.%3 WHERE h.IDCAPITOLO = c.IDCAPITOLO "
             "AND h.ESER = %4 AND h.DTAANN IS NULL AND d.CODCDC = p.CODCDC), 0)")
        .arg(S(header), S(detail), S(key), year, amount);
}

const char* const kShare = "COALESCE(%1.IMPSTA, 0) + COALESCE(%1.IMPVARAUM, 0) - COALESCE(%1.IMPVARDIM, 0)";

// The condition on the chapter `c` and its split `p` that the print's slots choose, and its values.
struct Choice {
    QString where;
    QVariantList values;
};

std::optional<Choice> ReadChoice(CallContext& c)
{
    const QString yearText = c.text(S("ESER")).trimmed();
    bool ok = false;
    const qint64 year = yearText.toLongLong(&ok);
    if (!ok || year < 1900 || year > 2999) {
        c.fail(S("Esercizio non valido: indicare l'anno del P.E.G. (quattro cifre)."));
        return std::nullopt;
    }
    const QString side = c.text(S("APP")).trimmed().toUpper();
    if (!side.isEmpty() && side != QLatin1String("E") && side != QLatin1String("S")) {
        c.fail(S("Appartenenza non valida: 'E' entrata, 'S' spesa o nessuna per entrambe."));
        return std::nullopt;
    }
    Choice ch;
    ch.where = S(" WHERE c.ESER = ?");
    ch.values << year;
    if (!side.isEmpty()) {
        ch.where += S(" AND c.APP = ?");
        ch.values << side;
    }
    const char* const ends[] = {"CDCDA", "CDCA"};
    for (int i = 0; i < 2; ++i) {
        const QString code = c.text(S(ends[i])).trimmed();
        if (code.isEmpty())
            continue;
        // the codes are kept with their leading zeros
        ch.where += i == 0 ? S(" AND p.CODCDC >= ?") : S(" AND p.CODCDC <= ?");
        ch.values << code.rightJustified(4, QLatin1Char('0'));
    }
    return ch;
}

QString RowsSql(const QString& amounts, const QString& where)
{
    return S("SELECT c.ESER, c.APP, c.UEB, c.CAP, c.ART, ") + MlAs(S("DESANAGRCAP"), S("g")) + S(", p.CODCDC, ") + MlAs(S("DESCDC"), S("x")) +
        S(", a.NUMCDR AS CODCDR, ") + MlAs(S("DESCDR"), S("d")) +
        S(", x.CODRESP, r.DESRESP, a.CODRESP AS CODRESPCAP, ") + amounts +
        S(" FROM CFPEGPERCDC p JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = p.IDCAPITOLO "
          "LEFT JOIN CFCENTRIDICOSTORICAVO x ON x.CODCDC = p.CODCDC LEFT JOIN CFRESPONSABILI r ON r.CODRESP = x.CODRESP "
          "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
          "LEFT JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR LEFT JOIN CFDESCENTRIRESP d ON d.NUMCDR = a.NUMCDR") +
        where;
}

// Replaces the session's rows of `table` with those of `select` (its columns in `columns` order, ID
// numbering them in the print's order).
void WriteRows(CallContext& c, const QString& table, const QStringList& columns, const QString& select, const QVariantList& values)
{
    SqlRunner& sql = c.sql();
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(table), {c.sessionCode()});
    c.registerWorkTable(table);
    sql.exec(S("INSERT INTO %1 (CODSES, ID, %2) SELECT ?, ROW_NUMBER() OVER (ORDER BY q.ESER, q.CODCDC, q.APP, q.UEB, q.CAP, q.ART), q.* "
               "FROM (%3) q")
                 .arg(table, columns.join(S(", ")), select),
             QVariantList{c.sessionCode()} + values);
}

} // namespace

void DeclarePegCostCentreViews(Module& m)
{
    const QString codes = S("ESER:i APP:t1 UEB:t20 CAP:i ART:i DESANAGRCAP:t4000 CODCDC:t4 DESCDC:t4000 CODCDR:i DESCDR:t4000 CODRESP:t4 "
                            "DESRESP:t255 CODRESPCAP:t4 ");
    Columns(m.table(kRows), S("*CODSES:i *ID:i ") + codes + S("IMPSTA:a ATTUALE:a DISPONIBILITA:a ACCIMP:a REVMAND:a DISPREVMAND:a"));
    Columns(m.table(kRowsPrec), S("*CODSES:i *ID:i ") + codes + S("ATTUALEPREC:a ATTUALE:a IMPSTA:a"));
    const QStringList codeColumns = S(kCodes).split(QLatin1Char(' '));
    m.view(kViewPrec, S("SELECT CODSES, ID, ") + codeColumns.join(S(", ")) + S(", ATTUALEPREC, ATTUALE, IMPSTA FROM ") + kRowsPrec);

    // the sixth slot is passed "N" by the print; it changes nothing here
    RegisterFunction(S("PKCONTSTAMPA"), S("fnVwPRNPEGPerCDC"),
                     {In(S("ESER")), In(S("CDCDA")), In(S("CDCA")), In(S("APP")), SessionParam(S("CODSES")), In(S("OPZIONE")),
                      Out(S("NOMEVISTA"))},
                     [codeColumns](CallContext& c) {
                         const std::optional<Choice> ch = ReadChoice(c);
                         if (!ch)
                             return 0;
                         SqlRunner& sql = c.sql();
                         const QString year = S("c.ESER");
                         const QString charged = S("CASE WHEN c.APP = 'S' THEN %1 ELSE %2 END")
                                                     .arg(ChargedSql(sql, "CFIMPEGNI", "CFDETTIMPEGNI", "IDIMP", year),
                                                          ChargedSql(sql, "CFACCERTAMENTI", "CFDETTACCERTAMENTI", "IDACC", year));
                         const QString ordered = S("CASE WHEN c.APP = 'S' THEN %1 ELSE %2 END")
                                                     .arg(ChargedSql(sql, "CFMANDATI", "CFDETTMANDATI", "IDMAND", year),
                                                          ChargedSql(sql, "CFREVERSALI", "CFDETTREVERSALI", "IDREV", year));
                         const QString share = S(kShare).arg(S("p"));
                         const QString amounts = S("COALESCE(p.IMPSTA, 0) AS IMPSTA, %1 AS ATTUALE, %1 - %2 AS DISPONIBILITA, %2 AS ACCIMP, "
                                                   "%3 AS REVMAND, %2 - %3 AS DISPREVMAND")
                                                     .arg(share, charged, ordered);
                         const QStringList columns =
                             codeColumns + QStringList{S("IMPSTA"), S("ATTUALE"), S("DISPONIBILITA"), S("ACCIMP"), S("REVMAND"), S("DISPREVMAND")};
                         WriteRows(c, kRows, columns, RowsSql(amounts, ch->where), ch->values);
                         c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWPRNPEGPERCDC"), S("SELECT ID, ") + columns.join(S(", ")) + S(" FROM ") +
                                                                                                   kRows + S(" WHERE CODSES = :CODSESSIONE")));
                         return 1;
                     });

    RegisterFunction(S("PKCONTSTAMPA"), S("fnCFStpPEGCDCPrec"),
                     {In(S("ESER")), In(S("CDCDA")), In(S("CDCA")), In(S("APP")), SessionParam(S("CODSES"))},
                     [codeColumns](CallContext& c) {
                         const std::optional<Choice> ch = ReadChoice(c);
                         if (!ch)
                             return 0;
                         const QString previous = S("COALESCE((SELECT SUM(") + S(kShare).arg(S("pp")) +
                             S(") FROM CFPEGPERCDC pp JOIN CFCAPITOLIPEG cp ON cp.IDCAPITOLO = pp.IDCAPITOLO "
                               "WHERE cp.ESER = c.ESER - 1 AND cp.APP = c.APP AND cp.CAP = c.CAP AND cp.ART = c.ART AND pp.CODCDC = p.CODCDC), 0)");
                         const QString amounts =
                             previous + S(" AS ATTUALEPREC, ") + S(kShare).arg(S("p")) + S(" AS ATTUALE, COALESCE(p.IMPSTA, 0) AS IMPSTA");
                         const QStringList columns = codeColumns + QStringList{S("ATTUALEPREC"), S("ATTUALE"), S("IMPSTA")};
                         WriteRows(c, kRowsPrec, columns, RowsSql(amounts, ch->where), ch->values);
                         return 1;
                     });
}

} // namespace corvan::db
