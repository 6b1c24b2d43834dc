#pragma once
// What the look-ups and the split frames share: their queries on the body's session, with values
// bound by name, and the sibling product's tables named through the option SCHEMAZORAK.

#include <QString>
#include <QVariantHash>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TCVStoredProc;
}

namespace corvan::economic {

TCVOraSession* CdcSession();
TCVStoredProc* CdcProc();
// The word SCHEMAZORAK of the text replaced by the option's value; an empty text when the option is
// missing or is not a plain identifier, so that no query runs on it.
QString ZorakSql(const QString& sql);
// Re-opens the query on the text with the values bound (":NAME"); false when it could not open (the
// error is shown with the caption).
bool OpenWith(TCVOraQuery* query, const QString& sql, const QVariantHash& values, const QString& caption);
// The first column of every row of the text.
QStringList Column(TCVOraQuery* query, const QString& sql, const QVariantHash& values, const QString& caption);

} // namespace corvan::economic
