// The rows of the detail print of one commitment or one liquidation, written for the calling session:
// one row per detail with the coding of its chapter (title, function, service, intervention, economic
// item, each with its description in all languages), the object and act of the movement and of the
// detail, the creditor with his address, the centre, and the movement's figures as the form's totals
// give them repeated on each row.

#include "database/budget/structure/ChapterPosition.h"
#include "database/budget/structure/MovementSql.h"
#include "database/engine/Call.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// What differs between the two prints.
struct PrintKind {
    const char* table;       // the session's rows
    const char* view;        // the view handed to the form
    const char* key;         // header key
    const char* headers;     // header table
    const char* details;     // detail table
    const char* detailNum;   // detail number
    const char* date;        // header date
    const char* number;      // header number
    const char* totalsPackage;
    const char* totalsFunction;
    QStringList figures;     // the outputs of the totals function, stored under the same names
    ChapterTotal total;
};

const PrintKind kCommitment{"CFPRNDETTIMP", "VWPRNDETTIMP", "IDIMP", "CFIMPEGNI", "CFDETTIMPEGNI", "NUMDETTIMP", "DTAIMP", "NUMIMP",
                            "pkGestSpeseImp", "fnCfImpegniTot",
                            {S("TOTIMP"), S("TOTBEC"), S("TOTSTORNI"), S("DISPIMP"), S("TOTMANDEM"), S("TOTMANDDAEM")},
                            ChapterTotal::Commitments};
const PrintKind kLiquidation{"CFPRNDETTLIQ", "VWPRNDETTLIQ", "IDLIQ", "CFLIQUIDAZIONI", "CFDETTLIQUIDAZIONI", "NUMDETTLIQ", "DTALIQ", "NUMLIQ",
                             "pkGestSpeseLiq", "fnCfLiquidazioniTot",
                             {S("TOTLIQIMP"), S("DISPLIQ"), S("TOTMANDEM"), S("TOTMANDDAEM")},
                             ChapterTotal::Liquidations};

// The description of one level of the chapter's coding, all its language versions in one text; null
// when the chapter has no code at that level.
QVariant CodingText(SqlRunner& sql, const QString& table, const QString& column, const QStringList& keys, const QVariantList& values)
{
    for (const QVariant& v : values)
        if (v.toString().isEmpty())
            return QVariant();
    QStringList where;
    for (const QString& k : keys)
        where << k + S(" = ?");
    return sql.scalar(S("SELECT %1 FROM %2 WHERE %3").arg(MlJoinSql(column), table, where.join(S(" AND "))), values);
}

int PrintMovementDetails(CallContext& c, const PrintKind& k)
{
    using namespace movementsql;
    SqlRunner& sql = c.sql();
    const QString key = S(k.key);
    const QString idText = c.text(key);
    // the movement's totals as the form shows them; they refuse a movement that is missing
    QStringList args{idText};
    for (int i = 0; i < k.figures.size(); ++i)
        args << S("?");
    const CallResult totals = c.call(S(k.totalsPackage), S(k.totalsFunction), args);
    if (totals.result < 1)
        return c.fail(totals.errDiag);
    const qint64 id = idText.toLongLong();
    const bool liquidation = &k == &kLiquidation;
    // a liquidation's chapter is its commitment's
    const QString chapterSql = liquidation ? S("SELECT i.IDCAPITOLO FROM CFLIQUIDAZIONI h JOIN CFIMPEGNI i ON i.IDIMP = h.IDIMP WHERE h.IDLIQ = ?")
                                           : S("SELECT h.IDCAPITOLO FROM CFIMPEGNI h WHERE h.IDIMP = ?");
    const QVariant chapter = sql.scalar(chapterSql, {id});
    const std::optional<ChapterPosition> position =
        chapter.isNull() ? std::nullopt : ReadChapterPosition(sql, chapter.toLongLong(), k.total);
    if (!position)
        return c.fail(S("Il capitolo del movimento %1 non esiste.").arg(id));

    const auto code = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    const QVariantList coding{
        code(position->title),
        CodingText(sql, S("CFTITOLI"), S("DESTIT"), {S("APP"), S("CODTIT")}, {S("S"), position->title}),
        code(position->level2),
        CodingText(sql, S("CFCATEGORIE"), S("DESCAT"), {S("APP"), S("CODTIT"), S("CODCAT")}, {S("S"), position->title, position->level2}),
        code(position->level3),
        CodingText(sql, S("CFSERVIZI"), S("DESSER"), {S("APP"), S("CODTIT"), S("CODCAT"), S("CODSER")},
                   {S("S"), position->title, position->level2, position->level3}),
        code(position->intervention),
        CodingText(sql, S("CFINTERVENTI"), S("DESINT"), {S("APP"), S("CODTIT"), S("CODINT")}, {S("S"), position->title, position->intervention}),
        code(position->economicItem),
        CodingText(sql, S("CFVOCIECSPESE"), S("DESVOCE"), {S("CODTIT"), S("CODINT"), S("CODVOCE")},
                   {position->title, position->intervention, position->economicItem}),
    };
    QVariantList figures;
    for (int i = 0; i < k.figures.size(); ++i)
        figures << qint64(Amount::parse(totals.values.value(i + 1)).value_or(Amount()).cents());

    // values bound in the select list carry their type (PostgreSQL would take them for text)
    const QStringList texts(coding.size(), S("CAST(? AS VARCHAR(4000))")), amounts(figures.size(), S("CAST(? AS BIGINT)"));
    const QString object = S("CASE WHEN COALESCE(d.OGGETTO, '') = '' THEN %1 ELSE %2 END").arg(MlJoinSql(S("OGGETTO"), S("h")),
                                                                                                MlJoinSql(S("OGGETTO"), S("d")));
    const QString detailAmount = liquidation ? S("COALESCE(d.IMPINI, 0)") : CommitmentDetailAmount(S("d"));
    const QString headAmount = liquidation ? S("COALESCE(h.IMPINI, 0)") : CommitmentAmount(S("h"));
    const QString kind = liquidation ? S("LIQ") : S("IMP");
    QStringList columns{S(k.detailNum), key, S("ESER"), S(k.number), S("DATA") + kind, S("IMP") + kind, S("OGGETTOTEST")};
    QString select = S("d.%1, h.%2, h.ESER, h.%3, h.%4, %5, %6")
                         .arg(S(k.detailNum), key, S(k.number), S(k.date), headAmount, MlJoinSql(S("OGGETTO"), S("h")));
    if (liquidation) {
        columns << S("ATTOTEST") << S("IDIMP") << S("NUMIMP") << S("NUMDETTIMP") << S("NOTE");
        select += S(", ") + MlJoinSql(S("DESTIPOATTO"), S("th")) + S(", h.IDIMP, i.NUMIMP, d.NUMDETTIMP, d.NOTE");
    } else {
        columns << S("CODCIG") << S("CODCUP");
        select += S(", d.CODCIG, d.CODCUP");
    }
    columns << S("IDCAPITOLO") << S("UEB") << S("CAP") << S("ART") << S("DESANAGRCAP") << S("CODTIT") << S("LTIT") << S("CODFNZ") << S("LFNZ")
            << S("CODSER") << S("LSER") << S("CODINT") << S("LINT") << S("CODVOCE") << S("LVOCE") << S("OGGETTO") << S("IDCREDDEB")
            << S("CREDITORE") << S("CODFISC") << S("PARTIVA") << S("INDIRIZZO") << S("CODCAP") << S("DESCITTA") << S("IDATTO") << S("ATTO")
            << S("NUMATTO") << S("DTAATTO") << S("NUMCDR") << S("DESCDR") << S("CODRESP") << S("IMPDETT") << k.figures;
    select += S(", c.IDCAPITOLO, c.UEB, c.CAP, c.ART, ") + MlJoinSql(S("DESANAGRCAP"), S("g")) + S(", ") + texts.join(S(", ")) + S(", ") +
              object + S(", d.IDCREDDEB, cr.DENOMINAZIONE, cr.CODFISC, cr.PARTIVA, cr.INDIRIZZO, COALESCE(cr.CODCAP, ct.CODCAP), ") +
              MlJoinSql(S("DESCITTA"), S("ct")) + S(", a.IDATTO, ") + MlJoinSql(S("DESTIPOATTO"), S("ta")) +
              S(", a.NUMATTO, a.DTAATTO, COALESCE(d.NUMCDR, h.NUMCDR, ca.NUMCDR), ") + MlJoinSql(S("DESCDR"), S("cd")) +
              S(", COALESCE(d.CODRESP, h.CODRESP, ca.CODRESP), ") + detailAmount + S(", ") + amounts.join(S(", "));
    QString from = S(" FROM %1 d JOIN %2 h ON h.%3 = d.%3 ").arg(S(k.details), S(k.headers), key);
    if (liquidation)
        from += S("JOIN CFIMPEGNI i ON i.IDIMP = h.IDIMP LEFT JOIN CFATTI ah ON ah.IDATTO = h.IDATTO "
                  "LEFT JOIN CFTIPIATTO th ON th.IDTIPOATTO = ah.IDTIPOATTO ");
    from += S("JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = ? "
              "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
              "LEFT JOIN CFCENTRIRESPONSABILITA ca ON ca.CODCDR = c.CODCDR "
              "LEFT JOIN CFDESCENTRIRESP cd ON cd.NUMCDR = COALESCE(d.NUMCDR, h.NUMCDR, ca.NUMCDR) "
              "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB LEFT JOIN CPCITTA ct ON ct.IDRCITTA = cr.IDRCITTARES "
              "LEFT JOIN CFATTI a ON a.IDATTO = COALESCE(d.IDATTO, h.IDATTO) LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = a.IDTIPOATTO "
              "WHERE d.%1 = ?")
                .arg(key);
    QVariantList values = coding + figures;
    values << chapter << id;

    const QString table = S(k.table);
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(table), {c.sessionCode()});
    c.registerWorkTable(table);
    sql.exec(S("INSERT INTO %1 (CODSES, %2) SELECT %3, %4%5").arg(table, columns.join(S(", "))).arg(c.sessionCode()).arg(select, from),
             values);
    c.setOutput(S("NOMETABELLA"), c.createSessionView(S(k.view), S("SELECT * FROM %1 WHERE CODSES = :CODSESSIONE").arg(table)));
    return 1;
}

// The print of one purchase order: a view of the session with one row per line of the order (one
// row without line columns for an order with no lines), the order's data, its commitment and the
// supplier of its commitment detail repeated on each.
int PrintPurchaseOrder(CallContext& c)
{
    const std::optional<qint64> id = c.integer(S("IDORDINE"));
    if (!id)
        return c.fail(S("Ordine non specificato."));
    if (!c.sql().exists(S("SELECT 1 FROM CMORDINI WHERE IDORDINE = ?"), {*id}))
        return c.fail(S("L'ordine %1 non esiste.").arg(*id));
    // the key is an integer: the view may name it
    const QString select =
        S("SELECT o.IDORDINE, o.ESER, o.NUMORDINE, o.DTAORDINE, ") + MlJoinSql(S("DESORDINE"), S("o")) +
        S(" AS DESORDINE, o.IMPTOTORD, COALESCE(o.FLEVASO, 'N') AS FLEVASO, o.IDIMP, o.NUMDETTIMP, i.ESER AS ESERIMP, i.NUMIMP, "
          "CASE WHEN COALESCE(d.OGGETTO, '') = '' THEN ") + MlJoinSql(S("OGGETTO"), S("i")) + S(" ELSE ") + MlJoinSql(S("OGGETTO"), S("d")) +
        S(" END AS OGGETTO, c.CAP, c.ART, d.IDCREDDEB, cr.DENOMINAZIONE AS CREDITORE, cr.CODFISC, cr.PARTIVA, cr.INDIRIZZO, "
          "COALESCE(cr.CODCAP, ct.CODCAP) AS CODCAP, ") + MlJoinSql(S("DESCITTA"), S("ct")) +
        S(" AS DESCITTA, r.NUMDETTORD, ") + MlJoinSql(S("DESDETTORD"), S("r")) +
        S(" AS DESDETTORD, r.QTADETTORD, r.IMPUNITA, r.IMPDETTORD FROM CMORDINI o "
          "LEFT JOIN CMDETTORDINI r ON r.IDORDINE = o.IDORDINE "
          "LEFT JOIN CFIMPEGNI i ON i.IDIMP = o.IDIMP "
          "LEFT JOIN CFDETTIMPEGNI d ON d.IDIMP = o.IDIMP AND d.NUMDETTIMP = o.NUMDETTIMP "
          "LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = i.IDCAPITOLO "
          "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB LEFT JOIN CPCITTA ct ON ct.IDRCITTA = cr.IDRCITTARES "
          "WHERE o.IDORDINE = %1").arg(*id);
    c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWPRNCMORDINI"), select));
    return 1;
}

// The columns both print tables share after their own ones.
const char* const kSharedColumns =
    " IDCAPITOLO:i UEB:t20 CAP:i ART:i DESANAGRCAP:t4000 CODTIT:t1 LTIT:t4000 CODFNZ:t2 LFNZ:t4000 CODSER:t2 LSER:t4000 CODINT:t2 "
    "LINT:t4000 CODVOCE:t10 LVOCE:t4000 OGGETTO:t4000 IDCREDDEB:i CREDITORE:t346 CODFISC:t30 PARTIVA:t30 INDIRIZZO:t85 CODCAP:t10 "
    "DESCITTA:t4000 IDATTO:i ATTO:t4000 NUMATTO:i DTAATTO:d NUMCDR:i DESCDR:t4000 CODRESP:t4 IMPDETT:a ";

} // namespace

void DeclareMovementPrints(Module& m)
{
    Columns(m.table(S(kCommitment.table)), S("*CODSES:i *NUMDETTIMP:i IDIMP:i ESER:i NUMIMP:i DATAIMP:d IMPIMP:a OGGETTOTEST:t4000 "
                                             "CODCIG:t10 CODCUP:t15") +
                                               S(kSharedColumns) + S("TOTIMP:a TOTBEC:a TOTSTORNI:a DISPIMP:a TOTMANDEM:a TOTMANDDAEM:a"));
    Columns(m.table(S(kLiquidation.table)), S("*CODSES:i *NUMDETTLIQ:i IDLIQ:i ESER:i NUMLIQ:i DATALIQ:d IMPLIQ:a OGGETTOTEST:t4000 "
                                              "ATTOTEST:t4000 IDIMP:i NUMIMP:i NUMDETTIMP:i NOTE:t2000") +
                                                S(kSharedColumns) + S("TOTLIQIMP:a DISPLIQ:a TOTMANDEM:a TOTMANDDAEM:a"));
}

void RegisterMovementPrintFunctions()
{
    RegisterFunction(S("pkGestStampeSpese"), S("fnStampaDettImpegno"),
                     {In(S("IDIMP"), ParamType::Integer), SessionParam(S("CODSES")), Out(S("NOMETABELLA"))},
                     [](CallContext& c) { return PrintMovementDetails(c, kCommitment); });
    RegisterFunction(S("pkGestStampeSpese"), S("fnStampaDettLiq"),
                     {In(S("IDLIQ"), ParamType::Integer), SessionParam(S("CODSES")), Out(S("NOMETABELLA"))},
                     [](CallContext& c) { return PrintMovementDetails(c, kLiquidation); });
    RegisterFunction(S("pkStampeMagazzino"), S("fnVwPRNCMOrdini"), {In(S("IDORDINE"), ParamType::Integer), SessionParam(), Out(S("NOMEVISTA"))},
                     PrintPurchaseOrder);
}

} // namespace corvan::db
