/*
 * Assembles the selection that a query or table data set runs and fills the language columns of
 * its rows. Setters store their part and call sqlChanged(), and finalSql() builds the text anew
 * from those parts, passing through withConditions() for the filter and the master-detail links.
 * Before opening, the shared base adds the hidden X__n fields; while rows are calculated, the
 * subclass's calcLanguageFields() fills them. Shown text and versions both depend on the session's
 * order string, so they are worked out from the joined value each time and never stored in its
 * place.
 */
#include "core/data/CVOraQuery.h"

#include "base/MsgDlg.h"
#include "values/MultiLang.h"
#include "core/data/CVOraSession.h"
#include "core/data/SqlText.h"

#include <QRegularExpression>
#include <QSqlDatabase>

namespace corvan {

bool IsSqlIdentifier(const QString& name, bool allowSchema)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*$"));
    // At most one dot is accepted: "HR.EMP" passes when a schema is allowed, "A.B.C" and "1A"
    // never do.
    static const QRegularExpression dotted(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*)?$"));
    return (allowSchema ? dotted : plain).match(name).hasMatch();
}

namespace {
QStringList splitList(const QString& names)
{
    QStringList out;
    // Blank parts are dropped and the rest trimmed, so "A; ;B;" gives the two names A and B.
    for (const QString& p : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty())
            out.append(p.trimmed());
    return out;
}
} // namespace

// ---------------------------------------------------------------------------------------------

TCVOraDataSet::TCVOraDataSet(QObject* parent) : TDataSet(parent) {}

TCVOraDataSet::~TCVOraDataSet()
{
    // The session pointer is a QPointer, so it is already null here when the session was destroyed
    // first.
    if (m_session)
        m_session->detach(this);
}

void TCVOraDataSet::setSession(TCVOraSession* session)
{
    if (session == m_session)
        return;
    if (m_session)
        m_session->detach(this);
    m_session = session;
    if (session) {
        session->attach(this);
        // A new session re-arms the one-time message of languageDisplayText().
        m_warnedNoSession = false;
    }
}

void TCVOraDataSet::setLanguageFields(const QStringList& names)
{
    // Checked before anything is changed, so a refused call leaves both the fields and the name
    // list as they were.
    if (active())
        throw EDatabaseError(QStringLiteral("%1: impostare i campi in lingua a data set chiuso").arg(objectName()));
    clearFields();
    m_multiLanguageFields = names;
}

void TCVOraDataSet::setFilterSql(const QString& condition)
{
    if (condition == m_filterSql)
        return;
    // The condition is stored and announced before reopening, because open() has to build its text
    // with the new filter.
    m_filterSql = condition;
    sqlChanged();
    if (active()) {
        close();
        open();
    }
}

QSqlDatabase TCVOraDataSet::database() const
{
    if (!m_session)
        return QSqlDatabase();
    // Connects on first need. A refused connection becomes an invalid QSqlDatabase here instead of
    // an exception, so callers must check the handle.
    if (!m_session->connected()) {
        try {
            m_session->setConnected(true);
        } catch (const EDatabaseError&) {
            return QSqlDatabase();
        }
    }
    return m_session->database();
}

QString TCVOraDataSet::withConditions(const QString& sql, bool detailConditions) const
{
    QStringList conds;
    if (!m_filterSql.trimmed().isEmpty())
        conds.append(m_filterSql.trimmed());
    const QStringList masters = splitList(masterFields());
    const QStringList details = splitList(detailFields());
    // Names pair up by position. When the two lists differ in length, no link condition is added
    // at all.
    if (detailConditions && !masters.isEmpty() && masters.size() == details.size()) {
        for (int i = 0; i < masters.size(); ++i) {
            // Both names are spelled into the SQL, so they are checked first. The detail side may
            // be qualified, but the master side becomes a parameter name and must be plain: "D.ID"
            // with "ID" gives "D.ID = :ID".
            if (!IsSqlIdentifier(details[i], true) || !IsSqlIdentifier(masters[i]))
                throw EDatabaseError(QStringLiteral("%1: campo di collegamento non valido: %2 / %3").arg(objectName(), details[i], masters[i]));
            conds.append(details[i] + QStringLiteral(" = :") + masters[i]);
        }
    }
    if (conds.isEmpty())
        return sql;
    // The parentheses keep an OR inside one condition from swallowing the next: "A = 1 OR B = 2"
    // and "ID = :ID" become "(A = 1 OR B = 2) AND (ID = :ID)".
    QString cond = conds.size() == 1 ? conds.first() : QStringLiteral("(") + conds.join(QStringLiteral(") AND (")) + QLatin1Char(')');
    return AddWhereCondition(sql, cond);
}

QString TCVOraDataSet::versionOf(QChar digit, const QString& value) const
{
    if (!m_session)
        return QString();
    return LanguageVersion(digit, value, m_session->multiLangOrd());
}

QString TCVOraDataSet::languageDisplayText(const QString& value) const
{
    // Values without joined versions return before the session is looked at, so plain text still
    // shows after the session is taken away.
    if (value.isEmpty() || !IsJoinedValue(value))
        return value;
    if (!m_session) {
        // Once per loss of the session: a grid asks for every visible cell.
        if (!m_warnedNoSession) {
            m_warnedNoSession = true;
            ShowMsgDlg(AppMessageCaption, tr("Query : ") + objectName() + tr(" non ha connessione"), IconNone, BtnOk);
        }
        return QString();
    }
    return DisplayVersion(value, m_session->multiLangOrd());
}

void TCVOraDataSet::doBeforeOpen()
{
    if (!m_session)
        return;
    // A body of one language shows the first version too: the joined value never reaches the screen.
    const bool languages = !m_session->multiLangOrd().isEmpty();
    for (const QString& name : std::as_const(m_multiLanguageFields)) {
        TField* f = findField(name);
        // A listed name without a field is tolerated with one language, but is an error with
        // several, since its version columns need the source field's size.
        if (!f && !languages)
            continue;
        if (!f)
            throw EDatabaseError(QStringLiteral("%1: campo '%2' non trovato").arg(objectName(), name));
        // The handler reads the session's order at the moment of drawing, so a language change
        // needs a redraw and no new handler.
        f->setOnGetText([this](const TField& field) { return languageDisplayText(field.asString()); });
        if (!languages)
            continue;
        const int size = LanguageColumnSize(f->size());
        for (int n = 0; n < 4; ++n) {
            const QString col = LanguageColumnName(f->fieldName(), n);
            // A field that already bears the name is kept, whether calculated or read from the
            // database.
            if (findField(col))
                continue;
            TField* c = addFieldInternal(col, FieldType::Text, FieldKind::Calculated, size, false);
            c->setVisible(false);
        }
    }
}

void TCVOraDataSet::doOnCalcFields()
{
    for (const QString& name : std::as_const(m_multiLanguageFields))
        calcLanguageFields(name);
}

void TCVOraDataSet::setLanguageColumn(const QString& name, int digit, const QString& joined)
{
    TField* f = findField(LanguageColumnName(name, digit));
    // Only calculated fields are written, which protects a real database column called X__n. The
    // digit becomes a character, so 2 asks versionOf() for '2'.
    if (f && f->isCalculated())
        f->setValue(versionOf(QChar(u'0' + digit), joined));
}

// ---------------------------------------------------------------------------------------------

TCVOraQuery::TCVOraQuery(QObject* parent) : TCVOraDataSet(parent) {}

TCVOraQuery::TCVOraQuery(TCVOraSession* session, const QString& sql, QObject* parent) : TCVOraDataSet(parent)
{
    setSession(session);
    setSql(sql);
}

TCVOraQuery::~TCVOraQuery() = default;

void TCVOraQuery::setSql(const QString& sql)
{
    // Unlike setFilterSql(), this closes and stays closed. setOrderBy() and addWhereCondition()
    // come through here and behave the same.
    if (active())
        close();
    m_sql = sql;
    sqlChanged();
}

QString TCVOraQuery::orderBy() const { return SqlOrderBy(m_sql); }

void TCVOraQuery::setOrderBy(const QString& columns) { setSql(ReplaceOrderBy(m_sql, columns)); }

void TCVOraQuery::addWhereCondition(const QString& condition) { setSql(AddWhereCondition(m_sql, condition)); }

QString TCVOraQuery::finalSql() const
{
    if (m_sql.trimmed().isEmpty())
        return QString();
    return withConditions(m_sql);
}

QString TCVOraQuery::everyMasterSql() const
{
    // Uses the same pairing test as withConditions(), so an empty result means there is no usable
    // link to leave out.
    const QStringList masters = splitList(masterFields());
    if (m_sql.trimmed().isEmpty() || masters.isEmpty() || masters.size() != splitList(detailFields()).size())
        return QString();
    // The server-side filter still applies; only the conditions on the master's fields are
    // omitted.
    return withConditions(m_sql, false);
}

void TCVOraQuery::calcLanguageFields(const QString& name)
{
    const TField* src = findField(name);
    // Without the source field the X__n columns are left untouched, whereas the table variant goes
    // on with an empty text.
    if (!src)
        return;
    const QString joined = src->asString();
    for (int n = 0; n < 4; ++n)
        setLanguageColumn(name, n, joined);
}

// ---------------------------------------------------------------------------------------------

TCVOraTable::TCVOraTable(QObject* parent) : TCVOraDataSet(parent) {}

TCVOraTable::TCVOraTable(TCVOraSession* session, const QString& tableName, QObject* parent) : TCVOraDataSet(parent)
{
    setSession(session);
    setTableName(tableName);
}

TCVOraTable::~TCVOraTable() = default;

void TCVOraTable::setTableName(const QString& name)
{
    const QString t = name.trimmed();
    // An empty name is allowed and clears the table, after which finalSql() is empty. The check
    // precedes close(), so a refused name leaves an open data set running.
    if (!t.isEmpty() && !IsSqlIdentifier(t, true))
        throw EDatabaseError(QStringLiteral("Nome di tabella non valido: %1").arg(name));
    if (active())
        close();
    m_tableName = t;
    sqlChanged();
}

void TCVOraTable::setOrderFields(const QString& fields)
{
    for (const QString& part : splitList(fields)) {
        QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Each part is a column with an optional direction: "NAME desc" passes, "NAME DESC X" and
        // "NAME UP" are refused. All parts are checked before the new order is stored, because
        // finalSql() copies them into the text as they stand.
        const bool ok = !words.isEmpty() && words.size() <= 2 && IsSqlIdentifier(words[0], true)
                     && (words.size() == 1 || words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0
                         || words[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0);
        if (!ok)
            throw EDatabaseError(QStringLiteral("Campo di ordinamento non valido: %1").arg(part));
    }
    if (fields == m_orderFields)
        return;
    m_orderFields = fields;
    // Rows already read keep their old order, so an open data set is read again.
    if (active()) {
        close();
        open();
    }
}

QString TCVOraTable::finalSql() const
{
    if (m_tableName.isEmpty())
        return QString();
    // The order is appended after the conditions, since ORDER BY must follow WHERE. Order fields
    // "A;B DESC" end the text with " ORDER BY A, B DESC".
    QString sql = withConditions(QStringLiteral("SELECT * FROM ") + m_tableName);
    const QStringList order = splitList(m_orderFields);
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return sql;
}

void TCVOraTable::calcLanguageFields(const QString& name)
{
    // X__0 stands for the whole set: without it none of the four columns is filled.
    if (!findField(LanguageColumnName(name, 0)))
        return;
    const TField* src = findField(name);
    const QString joined = src ? src->asString() : QString();
    for (int n = 0; n < 4; ++n)
        setLanguageColumn(name, n, joined); // a database column of that name keeps what it read
}

} // namespace corvan
