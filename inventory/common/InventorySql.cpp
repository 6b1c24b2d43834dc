/*
 * Builds the SQL texts and query objects the inventory's data modules work with. Joined and
 * Separator give pieces of a SELECT, which LookUp and Deeds put together and hand to Make, where
 * the query gets its name, key, column types and data source. A text using Joined needs Separator
 * in its FROM clause, because the joined expression reads sep.SEPARAT. The other helpers translate
 * codes, read an option and reach the general data module.
 */
#include "inventory/common/InventorySql.h"

#include "core/data/CVOraSession.h"
#include "movements/DMGestGenerale.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace corvan::inventory::sql {

QString Joined(const QString& alias, const QString& column, const QString& as)
{
    QStringList parts;
    // A NULL version becomes an empty text, since NULL would make the whole concatenation NULL.
    // The three separators stay even then, so a version is known by its position: unsuffixed
    // first, then __1, __2 and __3.
    for (const char* suffix : { "", "__1", "__2", "__3" })
        parts << QStringLiteral("COALESCE(%1.%2%3, '')").arg(alias, column, L(suffix));
    return parts.join(L(" || sep.SEPARAT || ")) + L(" AS ") + (as.isEmpty() ? column : as);
}

QString Separator() { return L(" CROSS JOIN VWSELSEPARAT sep"); }

TCVOraQuery* Make(QObject* owner, TCVOraSession* session, const char* name, const QString& text, TDataSource** source,
                  const QStringList& languages, const char* key, const char* sourceName)
{
    auto* q = new TCVOraQuery(session, text, owner);
    q->setObjectName(L(name));
    q->setKeyFields(L(key));
    q->setMultiLanguageFields(languages);
    // SQLite gives untyped values: amounts and dates by their names
    for (const char* amount : { "IMPUNITA", "IMPTOTALE", "IMPTOTATTUALE", "IMPAMMORT", "IMPATTUALE", "IMPAMMCONTAB", "TOTIMPAMMCONTR",
             "IMPAMMPIANO", "IMPVARPIANO", "IMPFATT", "IMPVARVALORE", "IMPVARAMMORT", "IMPCOSTO", "IMPORTO", "IMPUNITACONSEGNA",
             "IMPTOTALECONSEGNA", "IMPTOTATTCONSEGNA", "IMPVALASSICUR" })
        q->setColumnType(L(amount), FieldType::Amount);
    for (const char* date : { "DTAPROVEN", "DTASCADGARANZ", "DTACOMPILAZ", "DTACESSAZ", "DTAFAT", "DTASCAD", "DTAANN", "DTAVERBALE",
             "DTAINIZIO", "DTAFINE", "DTAVARIAZ", "DTACONTR", "DTAINIZIOLAV", "DTAFINELAV" })
        q->setColumnType(L(date), FieldType::Date);
    QString own = L(name);
    // Only the first matching prefix is cut: "PICPTab" gives "DSCPTab", and a name without a
    // prefix follows DS whole.
    for (const char* prefix : { "PI", "CF", "CI", "CP", "Pi", "Cf", "Ci", "Cp" })
        if (own.startsWith(L(prefix))) {
            own = own.mid(2);
            break;
        }
    *source = new TDataSource(q, owner);
    (*source)->setObjectName(sourceName ? L(sourceName) : L("DS") + own);
    return q;
}

TCVOraQuery* LookUp(QObject* owner, TCVOraSession* session, const char* name, const char* table, const char* key, const char* description,
                    TDataSource** source, const char* more)
{
    // `more` is pasted straight after the description, so a text given there must begin with its
    // own comma.
    return Make(owner, session, name,
        QStringLiteral("SELECT t.%1 AS ID, t.%1, %2%3, t.CODSES, t.TMSLOCK FROM %4 t").arg(L(key), Joined(L("t"), L(description)), L(more), L(table)) +
            Separator() + QStringLiteral(" ORDER BY t.%1").arg(L(description)),
        source, { L(description) }, key);
}

QString CodeText(const QString& code, const char* context, std::initializer_list<CodedText> texts, const QString& otherwise)
{
    // Only the incoming code is trimmed and upper-cased, so the codes in `texts` must already be
    // in capitals: " a " finds "A".
    const QString c = code.trimmed().toUpper();
    for (const CodedText& t : texts)
        if (c == QLatin1String(t.code))
            return QCoreApplication::translate(context, t.text);
    return otherwise;
}

bool OptionOn(TCVOraSession* session, const char* name)
{
    if (!session)
        return false;
    QSqlQuery q(session->database());
    // Only the column is upper-cased, so `name` must be passed in capitals. A failed query or a
    // missing row counts as off.
    q.prepare(L("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"));
    q.addBindValue(L(name));
    return q.exec() && q.next() && q.value(0).toString().trimmed().toUpper() == QLatin1String("S");
}

TCVStoredProc* MainProc()
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    return dm ? dm->Proc() : nullptr;
}

TCVOraSession* MainSession()
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    return dm ? dm->Session() : nullptr;
}

TCVOraQuery* Deeds(QObject* owner, TCVOraSession* session, const char* name, TDataSource** source)
{
    // The LEFT JOIN keeps deeds that have no type.
    return Make(owner, session, name,
        L("SELECT d.IDATTOPROPR AS ID, d.IDATTOPROPR, d.NUMATTOPROPR, d.DTAATTOPROPR, ") + Joined("d", "OGGETTO") + L(", ") + Joined("p", "DESTIPOATTOPR") +
            L(" FROM PIATTIPROPR d LEFT JOIN PITIPIATTOPR p ON p.IDTIPOATTOPR = d.IDTIPOATTOPR") + Separator(),
        source, { L("OGGETTO"), L("DESTIPOATTOPR") }, "IDATTOPROPR");
}

} // namespace corvan::inventory::sql
