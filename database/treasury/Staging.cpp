/*
 * Stores the lines of data files as rows that belong to one session and one kind, reads them back
 * in file order and deletes them. An imported file passes from StageCalledLines to
 * StageImportedLines, which checks all its lines and splits long ones, and then to StageLines,
 * which does the insert; composed files can enter at StageLines directly. FixedRecord builds the
 * text of a fixed-width line by appending, so its fields must be written in the order of the
 * layout. Refusals are thrown, and the staging functions open no transaction of their own.
 */
#include "database/treasury/Staging.h"
#include "database/engine/Entity.h"
#include "database/treasury/StagingCalls.h"

#include "values/PackedLines.h"
#include "values/TextHelpers.h"
#include "database/engine/CallProgress.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Accepts capitals only, so callers that take a kind from outside raise it to upper case first. An
// empty kind is refused too, which is why ReadStagedLines and ClearStaged test for it before they
// call this.
QString CheckedKind(const QString& kind)
{
    static const QRegularExpression valid(S("^[A-Z0-9]{1,2}$"));
    if (!valid.match(kind).hasMatch())
        throw Refusal(S("Tipo di tracciato non valido: '%1'").arg(kind));
    return kind;
}

// An empty text and an absent continuation both go in as NULL; ReadStagedLines turns NULL back
// into an empty string.
QVariant TextOrNull(const QString& text) { return text.isEmpty() ? NullValue() : QVariant(text); }

} // namespace

void StageLines(SqlRunner& sql, const QString& kind, qint64 codses, const QList<StagedLine>& lines)
{
    CheckedKind(kind);
    // checked before the first row goes in, so that a refused file stages nothing even outside a call
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const StagedLine& l = lines.at(i);
        // The refusal names the position in this list, not NUM. StageImportedLines has already
        // checked and split its lines, so a position within one of its blocks is never reported
        // from here.
        if (l.text.size() > StagedTextSize || l.text1.size() > StagedText1Size)
            throw Refusal(S("Riga %1 del tracciato troppo lunga: %2 caratteri (al massimo %3 e %4 di continuazione)")
                              .arg(i + 1)
                              .arg(l.text.size() + l.text1.size())
                              .arg(StagedTextSize)
                              .arg(StagedText1Size));
    }
    QVariantList values;
    values.reserve(lines.size() * 7);
    // Seven values a line, in the same order as the column names given to InsertRows; a new column
    // has to be added in both places and in the reserve above.
    for (const StagedLine& l : lines)
        values << codses << kind << l.num << l.numDett << l.codOrd << TextOrNull(l.text) << TextOrNull(l.text1);
    InsertRows(sql, S("CTTRACCIATI"), { S("CODSES"), S("INDTRAC"), S("NUM"), S("NUMDETT"), S("CODORD"), S("TRACCIATO"), S("TRACCIATO1") },
        values);
    sql.flush();
}

void StageImportedLine(SqlRunner& sql, const QString& kind, qint64 codses, qint64 number, const QString& line)
{
    StageImportedLines(sql, kind, codses, number, { line });
}

void StageImportedLines(SqlRunner& sql, const QString& kind, qint64 codses, qint64 first, const QStringList& lines,
                        const std::function<void(qsizetype staged, qsizetype total)>& progress)
{
    // With no lines the block loop never reaches StageLines, so this is the check that still
    // refuses a bad kind.
    CheckedKind(kind);
    QList<StagedLine> staged;
    staged.reserve(lines.size());
    // every line is checked before the first goes in, so that a refused file stages nothing
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const qint64 number = first + i;
        if (!IsValidTextValue(line))
            throw Refusal(QCoreApplication::translate("corvan::db::Staging", "Riga %1 del file: contiene caratteri nulli o non UTF-8.").arg(number + 1));
        // a line with a line end in it is several records of the file staged as one
        if (HasLineEnd(line))
            throw Refusal(QCoreApplication::translate("corvan::db::Staging",
                                                      "Riga %1 del file: contiene un fine riga (CR o LF), cioè più righe del file in una; ogni riga "
                                                      "va caricata da sola.")
                              .arg(number + 1));
        if (line.size() > StagedTextSize + StagedText1Size)
            throw Refusal(S("Riga %1 del tracciato troppo lunga: %2 caratteri (al massimo %3 e %4 di continuazione)")
                              .arg(number + 1)
                              .arg(line.size())
                              .arg(StagedTextSize)
                              .arg(StagedText1Size));
        StagedLine l;
        l.num = number;
        // A line of 1200 characters becomes 1000 here and 200 in the continuation; one of 1000 or
        // fewer leaves the continuation empty. StagedLine::whole joins them again.
        l.text = line.left(StagedTextSize);
        l.text1 = line.mid(StagedTextSize);
        staged.append(l);
    }
    // written in blocks, so that a long file shows how far it has come
    constexpr qsizetype block = 1000;
    // For 2500 lines the progress reports 1000, 2000 and 2500. A key clash in a later block comes
    // after earlier blocks were written, so undoing those rests with the caller's transaction.
    for (qsizetype at = 0; at < staged.size(); at += block) {
        StageLines(sql, kind, codses, staged.mid(at, block));
        if (progress)
            progress(std::min(at + block, staged.size()), staged.size());
    }
}

int StageCalledLines(CallContext& c, const QString& kind)
{
    const std::optional<qint64> first = c.integer(S("NUMRIGA"));
    // Zero is valid, being the first line of a file; a later part of the same file must start
    // after the last NUM staged, or the table's key refuses it.
    if (!first || *first < 0)
        return c.fail(S("Numero di riga del tracciato mancante o negativo."));
    const std::optional<QStringList> lines = UnpackLines(c.text(S("TRACCIATI")), c.text(S("LUNGHEZZE")));
    if (!lines)
        return c.fail(S("Righe del tracciato non leggibili: il testo e le lunghezze delle righe non corrispondono."));
    StageImportedLines(c.sql(), kind, c.sessionCode(), *first, *lines, [](qsizetype done, qsizetype total) { ReportCallProgress(done, total); });
    return 1;
}

QList<StagedLine> ReadStagedLines(SqlRunner& sql, const QString& kind, qint64 codses)
{
    QString text = S("SELECT NUM, NUMDETT, CODORD, TRACCIATO, TRACCIATO1 FROM CTTRACCIATI WHERE CODSES = ?");
    QVariantList values { codses };
    if (!kind.isEmpty()) {
        text += S(" AND INDTRAC = ?");
        values << CheckedKind(kind);
    }
    // INDTRAC is not in the order, so when every kind is read, the lines of different kinds are
    // interleaved by NUM.
    text += S(" ORDER BY NUM, NUMDETT, CODORD");
    QList<StagedLine> out;
    QSqlQuery q = sql.query(text, values);
    while (q.next())
        out.append({ q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toString(),
            q.value(4).toString() });
    return out;
}

int ClearStaged(SqlRunner& sql, const QString& kind, qint64 codses)
{
    if (kind.isEmpty())
        return sql.exec(S("DELETE FROM CTTRACCIATI WHERE CODSES = ?"), { codses });
    return sql.exec(S("DELETE FROM CTTRACCIATI WHERE CODSES = ? AND INDTRAC = ?"), { codses, CheckedKind(kind) });
}

FixedRecord& FixedRecord::text(const QString& value, int length)
{
    // Trimmed before the cut, so that leading blanks don't use up the field. Control characters
    // are replaced one for one and the width holds: "Rossi", a line break and "Mario" in 8
    // positions give "Rossi Ma".
    QString v = value.trimmed().left(length);
    for (QChar& c : v)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    m_line += v.leftJustified(length, QLatin1Char(' '));
    return *this;
}

FixedRecord& FixedRecord::number(qint64 value, int length, const QString& field)
{
    const QString digits = QString::number(value);
    // In a field of 6, 42 is written as 000042, while 1234567 is refused.
    if (value < 0 || digits.size() > length)
        throw Refusal(S("%1: %2 di %3 non sta nelle %4 cifre del tracciato.").arg(m_where, field, digits).arg(length));
    m_line += digits.rightJustified(length, QLatin1Char('0'));
    return *this;
}

FixedRecord& FixedRecord::date(const QVariant& iso)
{
    // The first ten characters drop any time of day: 2024-03-05T10:20 gives 20240305. A null date
    // becomes an empty text, which the padding turns into 8 blanks.
    return text(iso.isNull() ? QString() : iso.toString().left(10).remove(QLatin1Char('-')), 8);
}

void DeclareStaging(Module& m)
{
    // The key keeps a session's kinds apart and refuses a line staged twice at the same place; on
    // SQLite the rows lie in that order, so a file is read in one pass.
    Columns(m.table(S("CTTRACCIATI")), S("*CODSES:i *INDTRAC:t2 *NUM:i *NUMDETT:i *CODORD:i TRACCIATO:t1000 TRACCIATO1:t4000"))
        .clustered();

    Register<sf::fnCTTracciatiDel>([](CallContext& c) {
        ClearStaged(c.sql(), QString(), c.sessionCode());
        return 1;
    }).withoutLock(S("le righe in attesa appartengono alla sola sessione che le ha preparate"));
    Register<sf::fnCTTracciatiDelTipo>([](CallContext& c) {
        // A null kind has to stop here, because ClearStaged takes an empty one to mean every kind.
        if (c.isNull(S("INDTRAC")))
            return c.fail(S("Tipo di tracciato obbligatorio"));
        ClearStaged(c.sql(), c.text(S("INDTRAC")).toUpper(), c.sessionCode());
        return 1;
    }).withoutLock(S("le righe in attesa appartengono alla sola sessione che le ha preparate"));
}

} // namespace corvan::db
