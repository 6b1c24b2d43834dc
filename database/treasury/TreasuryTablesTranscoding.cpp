// The transcoding of the body's codes into those of other applications (CFTRASCDATI): one row per
// type of information (TIPOINF) and internal code (CODINT), with the external code the user types
// (CODEXT). The rows are the server's: fnCFTrascDatiUpdAll of pkWorkFlow adds one for every code of
// each type that has none and removes those whose code is gone, unless an external code was typed
// there; the user changes only the external code, under the row's lock.

#include "database/treasury/TranscodingCalls.h"
#include "database/treasury/TreasuryTables.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const TranscodingType kTypes[] = {
    {"TIPIPAG", "CFTIPIPAGAMENTO", "IDTIPOPAG", "DESTIPOPAG"},
    {"TIPIPAGTES", "CTMODPAG", "CODTIPPAGTES", "DESMODPAG"},
    {"TIPIRISC", "CFTIPIRISCOSSIONE", "IDTIPORISC", "DESTIPORISC"},
    {"CONTITES", "CFCONTITESORERIA", "CODCONTO", "DESCONTO"},
};

// The code of a row of the type's table as CODINT holds it.
QString CodeText(const TranscodingType& t, const QString& alias) { return S("CAST(%1.%2 AS VARCHAR(30))").arg(alias, S(t.code)); }

QString ViewSql()
{
    QString joins, descriptions;
    int i = 0;
    for (const TranscodingType& t : kTypes) {
        const QString alias = S("s%1").arg(i++);
        joins += S(" LEFT JOIN %1 %2 ON t.TIPOINF = '%3' AND %4 = t.CODINT").arg(S(t.table), alias, S(t.tipoInf), CodeText(t, alias));
        descriptions += S(" WHEN '%1' THEN ").arg(S(t.tipoInf)) + MlJoinSql(S(t.description), alias);
    }
    return S("SELECT t.TIPOINF || '-' || t.CODINT AS ID, t.TIPOINF, t.CODINT, t.CODEXT, CASE t.TIPOINF") + descriptions +
           S(" END AS DESCR, t.CODSES, t.TMSLOCK FROM CFTRASCDATI t") + joins;
}

int UpdateAll(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QString stamp = NewLockStamp();
    for (const TranscodingType& t : kTypes) {
        const QString type = S(t.tipoInf);
        sql.exec(S("INSERT INTO CFTRASCDATI (TIPOINF, CODINT, TMSLOCK) SELECT ?, %1, ? FROM %2 s WHERE s.%3 IS NOT NULL AND NOT EXISTS "
                   "(SELECT 1 FROM CFTRASCDATI x WHERE x.TIPOINF = ? AND x.CODINT = %1) ON CONFLICT DO NOTHING")
                     .arg(CodeText(t, S("s")), S(t.table), S(t.code)),
                 {type, stamp, type});
        // a code that is gone leaves its row only when an external code was typed for it
        sql.exec(S("DELETE FROM CFTRASCDATI WHERE TIPOINF = ? AND CODEXT IS NULL AND NOT EXISTS "
                   "(SELECT 1 FROM %1 s WHERE %2 = CFTRASCDATI.CODINT)")
                     .arg(S(t.table), CodeText(t, S("s"))),
                 {type});
    }
    return 1;
}

} // namespace

const TranscodingType* TranscodingTypes(int* count)
{
    if (count)
        *count = int(std::size(kTypes));
    return kTypes;
}

namespace treasury {

void DeclareTranscoding(Module& m)
{
    Columns(m.table(S("CFTRASCDATI")), S("*TIPOINF:t10 *CODINT:t30 CODEXT:t30")).lockStamp(S("CODSES"));
    m.view(S("VWFRMCFTRASCDATI"), ViewSql());
    m.entity(S(pk::PkWorkFlow.name), S("CFTrascDati"), S("CFTRASCDATI"))
        .upd({ S("CODEXT") })
        .check([](EntityWrite& w) {
            if (w.op() != EntityOp::Update)
                w.refuse(S("Le righe della decodifica dei codici sono create dal programma: si può cambiare solo il codice esterno"));
        });
    CheckDeclared<sf::fnCFTrascDatiIns, sf::fnCFTrascDatiUpd, sf::fnCFTrascDatiDel, sf::fnCFTrascDatiRLkDph,
        sf::fnCFTrascDatiRls>();
    Register<sf::fnCFTrascDatiUpdAll>(UpdateAll).withoutLock(
        S("aggiunge le righe dei codici nuovi e toglie solo quelle senza codice esterno dei codici che non "
          "esistono più"));
}

} // namespace treasury

} // namespace corvan::db
