/*
 * Helpers for the inventory queries. Joined and Separator write the pieces of SQL that show a text
 * in its four language columns as one, and belong in the same statement, since the first uses the
 * alias the second brings in. Make creates a query with its data source and gives typed columns to
 * names known in advance.
 */
#include "inventory/assets/InventorySql.h"

namespace corvan::inventory::sql {

// For alias b and column NOTE it joins b.NOTE, b.NOTE__1, b.NOTE__2 and b.NOTE__3 AS NOTE.
// COALESCE is needed because in SQLite one null version would make the whole text null.
QString Joined(const QString& alias, const QString& column, const QString& as)
{
    QStringList parts;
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
             "IMPTOTALECONSEGNA", "IMPTOTATTCONSEGNA" })
        q->setColumnType(L(amount), FieldType::Amount);
    for (const char* date : { "DTAPROVEN", "DTASCADGARANZ", "DTACOMPILAZ", "DTACESSAZ", "DTAFAT", "DTASCAD", "DTAANN", "DTAVERBALE",
             "DTAINIZIO", "DTAFINE", "DTAVARIAZ", "DTACONTR" })
        q->setColumnType(L(date), FieldType::Date);
    // One leading prefix is dropped, so "PIVerbali" gives "DSVerbali"; a sourceName passed in
    // wins.
    QString own = L(name);
    for (const char* prefix : { "PI", "CF", "CI", "CP", "Pi", "Cf", "Ci", "Cp" })
        if (own.startsWith(L(prefix))) {
            own = own.mid(2);
            break;
        }
    *source = new TDataSource(q, owner);
    (*source)->setObjectName(sourceName ? L(sourceName) : L("DS") + own);
    return q;
}

} // namespace corvan::inventory::sql
