/*
 * Prepares and runs the queries on cost centres: ZorakSql puts the schema into the text, OpenWith
 * binds the values and opens, and Column reads one column through it. An empty text from ZorakSql
 * makes OpenWith return false without a message.
 */
#include "economic/cost_centres/CentreQueries.h"

#include "base/MsgDlg.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/main/FrmDMMain.h"

namespace corvan::economic {

TCVOraSession* CdcSession() { return DMMain ? DMMain->Connection : nullptr; }
TCVStoredProc* CdcProc() { return DMMain ? &DMMain->Stored : nullptr; }

QString ZorakSql(const QString& sql)
{
    // A schema name cannot be bound as a value, so it is spelled into the text and must pass as a
    // plain identifier first.
    const QString schema = GetSchemaZorak().trimmed();
    if (schema.isEmpty() || !IsSqlIdentifier(schema))
        return QString();
    QString out = sql;
    return out.replace(QStringLiteral("SCHEMAZORAK"), schema);
}

bool OpenWith(TCVOraQuery* query, const QString& sql, const QVariantHash& values, const QString& caption)
{
    query->close();
    if (sql.isEmpty())
        return false;
    query->setSql(sql);
    // Names the text does not use are skipped, so a caller may pass more values than needed.
    for (auto it = values.begin(); it != values.end(); ++it)
        if (TParam* p = query->findParam(it.key()))
            p->setValue(it.value());
    try {
        query->open();
    } catch (const std::exception& e) {
        ShowMsgDlg(caption, QString::fromUtf8(e.what()), IconError, BtnOk);
        return false;
    }
    return true;
}

// An empty list means no rows or a failed query. The query ends closed, ready for another text.
QStringList Column(TCVOraQuery* query, const QString& sql, const QVariantHash& values, const QString& caption)
{
    QStringList out;
    if (!OpenWith(query, sql, values, caption))
        return out;
    for (query->first(); !query->eof(); query->next())
        out << query->fieldAt(0)->asString().trimmed();
    query->close();
    return out;
}

} // namespace corvan::economic
