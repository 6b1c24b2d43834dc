/*
 * Speaks to PostgreSQL through libpq on the connection that Qt's driver already holds. A Link
 * queues statements with push, and run sends them as one pipeline, reads the answers in the order
 * of sending and then calls the checks waiting on them. Params turns bound values into text on the
 * way out, while Value and Record turn results back into Qt values and column descriptions,
 * sharing one table of column types. attach has to give the Link its connection before run, and a
 * statement's Answer holds nothing until run has read it.
 */
#include "database/engine/PgWire.h"

#include "database/engine/Sql.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlField>
#include <QtNumeric>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <poll.h>

namespace corvan::db::pg {

namespace {
// pg_type oids
constexpr Oid BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, RegprocOid = 24, OidOid = 26,
              XidOid = 28, CidOid = 29, Float4Oid = 700, Float8Oid = 701, AbstimeOid = 702, ReltimeOid = 703,
              DateOid = 1082, TimeOid = 1083, TimestampOid = 1114, TimestamptzOid = 1184, TimetzOid = 1266,
              BitOid = 1560, VarbitOid = 1562, NumericOid = 1700;
// A type modifier counts this many bytes of header on top of the declared size, so Record
// subtracts them: varchar(30) arrives as 34 and becomes length 30.
constexpr int VarHdrSz = 4;

// The type the Qt driver gives a column of that oid.
QMetaType typeOf(Oid oid)
{
    switch (oid) {
    case BoolOid:
        return QMetaType(QMetaType::Bool);
    case Int8Oid:
        return QMetaType(QMetaType::LongLong);
    case Int2Oid:
    case Int4Oid:
    case OidOid:
    case RegprocOid:
    case XidOid:
    case CidOid:
        return QMetaType(QMetaType::Int);
    case NumericOid:
    case Float4Oid:
    case Float8Oid:
        return QMetaType(QMetaType::Double);
    case AbstimeOid:
    case ReltimeOid:
    case DateOid:
        return QMetaType(QMetaType::QDate);
    case TimeOid:
    case TimetzOid:
        return QMetaType(QMetaType::QTime);
    case TimestampOid:
    case TimestamptzOid:
        return QMetaType(QMetaType::QDateTime);
    case ByteaOid:
        return QMetaType(QMetaType::QByteArray);
    default:
        return QMetaType(QMetaType::QString);
    }
}
} // namespace

PGconn* HandleOf(const QSqlDatabase& db)
{
    // The pointer returned still belongs to the Qt driver: callers use it but must not close it,
    // and it is good only while that connection stays open.
    if (!db.isValid() || !db.isOpen() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    // The cast below reads the variant's raw storage, so the stored type is checked by name first.
    // Both spellings are accepted, because the name depends on how the driver registered its
    // handle.
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.data());
}

QByteArray NumberedPlaceholders(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    for (int i = 0; i < sql.size();) {
        // A quoted text or comment starting at i is copied whole, so a question mark inside it
        // stays as it is: "a = ? AND b = '?'" becomes "a = $1 AND b = '?'". An unchanged index
        // means that neither starts here.
        const int skipped = SkipSqlQuoteOrComment(sql, i);
        if (skipped != i) {
            out += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        if (sql[i] == QLatin1Char('?'))
            out += QLatin1Char('$') + QString::number(++n);
        else
            out += sql[i];
        ++i;
    }
    return out.toUtf8();
}

Params::Params(const QVariantList& values)
{
    // Both vectors get their full size before the loop, so no later growth moves the texts that
    // the pointers refer to. A null value keeps the nullptr set here, while an empty text gets a
    // pointer to an empty string, which keeps the two apart on the server.
    m_texts.resize(size_t(values.size()));
    m_pointers.resize(size_t(values.size()), nullptr);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        if (IsNullValue(v))
            continue;
        QByteArray& t = m_texts[size_t(i)];
        switch (v.typeId()) {
        case QMetaType::Bool:
            t = v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
            break;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::Long:
        case QMetaType::LongLong:
            t = QByteArray::number(v.toLongLong());
            break;
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            t = QByteArray::number(v.toULongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            // These are the spellings that Value recognises on the way back. Finite numbers use
            // the shortest digits that read back as the same double.
            if (qIsNaN(d))
                t = QByteArrayLiteral("NaN");
            else if (qIsInf(d))
                t = d > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
            else
                t = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
            break;
        }
        case QMetaType::QDate:
            t = v.toDate().toString(Qt::ISODate).toLatin1();
            break;
        case QMetaType::QTime:
            t = v.toTime().toString(Qt::ISODateWithMs).toLatin1();
            break;
        case QMetaType::QDateTime:
            t = v.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
            break;
        case QMetaType::QByteArray:
            // This is the hexadecimal input form of bytea: the bytes 01 and FF go out as \x01ff.
            t = QByteArrayLiteral("\\x") + v.toByteArray().toHex();
            break;
        default:
            t = v.toString().toUtf8();
            break;
        }
        m_pointers[size_t(i)] = t.constData();
    }
}

QByteArray Bytes(const char* text)
{
    size_t n = 0;
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
    // The bytes are copied with their explicit length, as they may contain zeros, before libpq's
    // buffer is released.
    QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(n));
    PQfreemem(bytes);
    return out;
}

QVariant Value(const PGresult* r, int row, int column)
{
    const Oid oid = PQftype(r, column);
    const QMetaType type = typeOf(oid);
    if (PQgetisnull(r, row, column))
        return QVariant(type, nullptr);
    const char* v = PQgetvalue(r, row, column);
    const int len = PQgetlength(r, row, column);
    // This wraps libpq's memory without copying it, which is enough because it is only parsed
    // within this call.
    const QByteArray raw = QByteArray::fromRawData(v, len);
    switch (type.id()) {
    case QMetaType::Bool:
        return QVariant(v[0] == 't');
    case QMetaType::LongLong:
        // The variant's type depends on the sign: "-5" gives a signed LongLong and "5" an unsigned
        // one, though typeOf names LongLong for both. Code that tests the type of a bigint has to
        // accept either.
        if (v[0] == '-')
            return QVariant(raw.toLongLong());
        return QVariant(raw.toULongLong());
    case QMetaType::Int:
        return QVariant(raw.toInt());
    case QMetaType::Double: {
        bool ok = false;
        double d = raw.toDouble(&ok);
        if (!ok) {
            if (qstricmp(v, "NaN") == 0)
                d = qQNaN();
            else if (qstricmp(v, "Infinity") == 0)
                d = qInf();
            else if (qstricmp(v, "-Infinity") == 0)
                d = -qInf();
            else
                return QVariant();
        }
        return QVariant(d);
    }
    case QMetaType::QDate:
        return QVariant(QDate::fromString(QString::fromLatin1(v, len), Qt::ISODate));
    case QMetaType::QTime:
        return QVariant(QTime::fromString(QString::fromLatin1(v, len), Qt::ISODate));
    case QMetaType::QDateTime: {
        QString text = QString::fromLatin1(v, len);
        // Text that carries no zone is marked as UTC here; without the Z, Qt would read it as
        // local time.
        if (!text.endsWith(QLatin1Char('Z')))
            text += QLatin1Char('Z');
        return QVariant(QDateTime::fromString(text, Qt::ISODate));
    }
    case QMetaType::QByteArray:
        return QVariant(Bytes(v));
    default:
        // fromUtf8 takes a leading U+FEFF for a byte-order mark and drops it: a text keeps it
        if (len >= 3 && std::memcmp(v, "\xEF\xBB\xBF", 3) == 0)
            return QVariant(QString(QChar(0xFEFF)) + QString::fromUtf8(v + 3, len - 3));
        return QVariant(QString::fromUtf8(v, len));
    }
}

QSqlRecord Record(const PGresult* r)
{
    QSqlRecord rec;
    const int n = PQnfields(r);
    for (int i = 0; i < n; ++i) {
        const Oid oid = PQftype(r, i);
        QSqlField f(QString::fromUtf8(PQfname(r, i)), typeOf(oid));
        int len = PQfsize(r, i);
        int precision = PQfmod(r, i);
        switch (oid) {
        case TimestampOid:
        case TimestamptzOid:
            precision = 3;
            break;
        case NumericOid:
            // A numeric packs its total digits in the high 16 bits and its scale in the low ones,
            // plus the header. For numeric(10,2) the modifier is 655366: shifted right by 16 it
            // gives 10, and less 4 and masked it gives 2. A modifier of -1 means no declared size
            // and is left alone.
            if (precision != -1) {
                len = precision >> 16;
                precision = (precision - VarHdrSz) & 0xffff;
            }
            break;
        case BitOid:
        case VarbitOid:
            len = precision;
            precision = -1;
            break;
        default:
            if (len == -1 && precision >= VarHdrSz) {
                len = precision - VarHdrSz;
                precision = -1;
            }
        }
        f.setLength(len);
        f.setPrecision(precision);
        f.setSqlType(int(oid));
        rec.append(f);
    }
    return rec;
}

QString ErrorText(const PGresult* r, PGconn* conn)
{
    // the whole text, as the Qt driver reports it ("ERROR:  ..." and its DETAIL)
    const char* text = r ? PQresultErrorMessage(r) : nullptr;
    if (!text || !*text)
        text = PQerrorMessage(conn);
    return EngineReason(QString::fromUtf8(text));
}

void Link::attach(PGconn* conn)
{
    const int backend = conn ? PQbackendPID(conn) : 0;
    // The address alone does not prove it is the same session, since a new connection may be
    // allocated where the old one was, so the server process id is compared too. m_names is not
    // reset, so statement names go on counting upwards.
    if (conn == m_conn && backend == m_backend)
        return;
    m_conn = conn;
    m_backend = backend;
    m_prepared.clear();
    m_queue.clear();
    m_checks.clear();
    deferring = false;
    beginQueued = false;
    shownName.clear();
}

std::shared_ptr<Answer> Link::push(const QString& sql, const QVariantList& values, bool direct)
{
    auto answer = std::make_shared<Answer>();
    m_queue.push_back({ sql, values, direct, answer });
    return answer;
}

void Link::dropQueued()
{
    m_queue.clear();
    m_checks.clear();
    beginQueued = false;
}

bool Link::dropBeginForImplicit()
{
    // With BEGIN, INSERT, UPDATE queued, the BEGIN goes and the other two run as one implicit
    // transaction. With BEGIN, SAVEPOINT, INSERT the second direct statement makes this return
    // false. The Answer of a dropped BEGIN is never marked done.
    if (!beginQueued || m_queue.empty() || !m_queue.front().direct
        || m_queue.front().sql != QLatin1String("BEGIN"))
        return false;
    for (size_t i = 1; i < m_queue.size(); ++i)
        if (m_queue[i].direct)
            return false;
    m_queue.erase(m_queue.begin());
    beginQueued = false;
    return true;
}

void Link::whenAnswered(std::shared_ptr<Answer> answer, std::function<void()> check)
{
    if (answer->done)
        check();
    else
        m_checks.emplace_back(std::move(answer), std::move(check));
}

void Link::dropUnread()
{
    // An active status means a command still has results to read. They are read up to the closing
    // null, because libpq refuses to enter pipeline mode on a connection that is not idle.
    if (PQtransactionStatus(m_conn) != PQTRANS_ACTIVE)
        return;
    while (PGresult* r = PQgetResult(m_conn))
        PQclear(r);
}

void Link::run()
{
    if (m_queue.empty())
        return;
    std::vector<Item> items;
    // The queue is emptied before anything is sent, so a failure that throws cannot leave the same
    // statements to be sent again by the next run.
    items.swap(m_queue);
    beginQueued = false;
    dropUnread();
    if (!PQenterPipelineMode(m_conn))
        ThrowSqlError(ErrorText(nullptr, m_conn), items.front().sql);
    // what went out for each item: a prepare under a new name, and the run
    struct Sent {
        QByteArray newName;
        bool prepared = false;
        bool run = false;
    };
    std::vector<Sent> sent(items.size());
    // a text new to the server is prepared once, however many times the pipeline runs it
    QHash<QString, QByteArray> preparedHere;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.direct) {
            const QByteArray text = it.sql.toUtf8();
            sent[i].run = PQsendQueryParams(m_conn, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        } else {
            // m_prepared holds the names the server has confirmed; preparedHere holds those sent
            // in this pipeline, whose outcome is not known yet. Only a text found in neither gets
            // a new name.
            QByteArray name = m_prepared.value(it.sql);
            if (name.isEmpty())
                name = preparedHere.value(it.sql);
            if (name.isEmpty()) {
                name = QByteArrayLiteral("corvan_s") + QByteArray::number(++m_names);
                sent[i].newName = name;
                sent[i].prepared = PQsendPrepare(m_conn, name.constData(), NumberedPlaceholders(it.sql).constData(), 0, nullptr);
                if (!sent[i].prepared)
                    break;
                preparedHere.insert(it.sql, name);
            }
            const Params params(it.values);
            sent[i].run = PQsendQueryPrepared(m_conn, name.constData(), params.count(), params.values(), nullptr, nullptr, 0);
        }
        // A statement that could not be sent ends the sending. The later entries keep run false,
        // and the reading loop and the final test on the last entry both depend on that.
        if (!sent[i].run)
            break;
    }
    const bool synced = PQpipelineSync(m_conn);
    AddSqlRoundTrips(1);

    QString failure, failedSql;
    // The answers awaited, the program told about every tenth of a second after a first fifth that
    // it waits (behind another session's lock, or for a long statement), as SQLite's busy wait does.
    QElapsedTimer since;
    since.start();
    qint64 told = 0;
    // Without an observer this returns at once and PQgetResult does the blocking. The clock runs
    // over the whole pipeline and not per answer: with wakes at 100, 200 and 300 ms, the observer
    // is called at 200 and 300.
    auto await = [&] {
        const std::function<void()>& observer = BusyWaitObserver();
        if (!observer)
            return;
        while (PQisBusy(m_conn)) {
            pollfd p { PQsocket(m_conn), POLLIN, 0 };
            const int ready = ::poll(&p, 1, 100);
            // a failure is read by PQgetResult
            if ((ready < 0 && errno != EINTR) || (ready > 0 && !PQconsumeInput(m_conn)))
                return;
            if (const qint64 waited = since.elapsed(); waited >= 200 && waited - told >= 100) {
                told = waited;
                observer();
            }
        }
    };
    // one result and the end of it for each command that went out
    auto take = [&](const Item& it) {
        await();
        Result r(PQgetResult(m_conn));
        // A query the driver read row by row just before can leave libpq's single-row mode on for the
        // first command of the pipeline: its rows then come one result each and are gathered here.
        if (r && PQresultStatus(r.get()) == PGRES_SINGLE_TUPLE)
            r.reset(PQcopyResult(r.get(), PG_COPYRES_ATTRS | PG_COPYRES_TUPLES));
        // libpq closes each command's results with a null, so reading must reach it or the next
        // take would begin with this command's leftovers.
        while (PGresult* extra = PQgetResult(m_conn)) {
            const ExecStatusType est = PQresultStatus(extra);
            if (r && est == PGRES_SINGLE_TUPLE) {
                // A row index equal to the current count makes PQsetvalue append a row: with 3
                // rows held, index 3 adds the fourth, and the remaining columns then fill it. A
                // length of -1 stores a null.
                const int row = PQntuples(r.get());
                for (int f = 0; f < PQnfields(extra); ++f)
                    PQsetvalue(r.get(), row, f, PQgetisnull(extra, 0, f) ? nullptr : PQgetvalue(extra, 0, f),
                        PQgetisnull(extra, 0, f) ? -1 : PQgetlength(extra, 0, f));
            } else if (est != PGRES_TUPLES_OK && est != PGRES_COMMAND_OK && est != PGRES_PIPELINE_SYNC) {
                // the rows stopped with an error: the command's answer is that error
                r.reset(extra);
                // The result now belongs to r, so the PQclear below has to be skipped.
                continue;
            }
            PQclear(extra);
        }
        const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        // Only the first failure is kept. Commands after it come back as PGRES_PIPELINE_ABORTED,
        // which is a consequence and not the cause. A missing result counts as a fatal error.
        if (failure.isEmpty() && st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_PIPELINE_ABORTED) {
            failure = ErrorText(r.get(), m_conn);
            failedSql = it.sql;
        }
        return r;
    };
    if (synced) {
        for (size_t i = 0; i < items.size(); ++i) {
            Item& it = items[i];
            // Answers are taken in the order of sending, a new statement's prepare before its run.
            // The name is remembered only if the prepare succeeded; otherwise the next run
            // prepares the text again under another name.
            if (sent[i].prepared) {
                Result r = take(it);
                if (r && PQresultStatus(r.get()) == PGRES_COMMAND_OK)
                    m_prepared.insert(it.sql, sent[i].newName);
            }
            if (!sent[i].run)
                break;
            it.answer->result = take(it);
            it.answer->done = true;
        }
        // The sync has a result of its own, which must be consumed before libpq agrees to leave
        // pipeline mode.
        Result end(PQgetResult(m_conn)); // the sync
    }
    PQexitPipelineMode(m_conn);
    // This catches failures on the sending side, which have no server result to report them. The
    // last entry is enough to test, because sending stops at the first statement that fails to go
    // out.
    if (failure.isEmpty() && (!synced || !sent.back().run))
        failure = ErrorText(nullptr, m_conn);
    if (!failure.isEmpty()) {
        // After a failure no check runs, not even those whose answers arrived before it. If no
        // statement was singled out, the error names the first one of the pipeline.
        m_checks.clear();
        ThrowSqlError(failure, failedSql.isEmpty() ? items.front().sql : failedSql);
    }
    // the checks of the answers that came; one that throws leaves the others for later
    for (size_t i = 0; i < m_checks.size();) {
        if (!m_checks[i].first->done) {
            ++i;
            continue;
        }
        // The check is moved out and erased before the call, so it does not run twice if it throws
        // and may itself change the list. The index stays put, since the next entry has slid into
        // its place.
        auto check = std::move(m_checks[i].second);
        m_checks.erase(m_checks.begin() + std::ptrdiff_t(i));
        check();
    }
}

} // namespace corvan::db::pg
