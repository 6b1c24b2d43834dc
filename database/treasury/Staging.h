#pragma once
// The staging table of the data files, CTTRACCIATI: every line of a file that the body exchanges with
// its treasurer or with public authorities is one row, under the session code of the user who staged
// it and a kind (INDTRAC). A file is the session's rows of one kind in the order NUM, NUMDETT, CODORD.
// Exports: a stored function composes the lines and stages them with StageLines; the client writes
// them out. Imports: the client reads a file and stages each line through its package's
// fnCTTracciatiIns, which calls StageImportedLine, or the whole file through its fnCTTracciatiInsRighe,
// which calls StageImportedLines; another function books them.
// Declared with the treasury's module; pkTracTesor.fnCTTracciatiDel and fnCTTracciatiDelTipo clear
// them (the client never deletes rows itself).

#include "database/engine/Sql.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <functional>

namespace corvan::db {

class CallContext;
class Module;

// TRACCIATO holds one line of an exported file; TRACCIATO1 the rest of a longer line.
inline constexpr int StagedTextSize = 1000;
inline constexpr int StagedText1Size = 4000;

struct StagedLine {
    qint64 num = 0;
    qint64 numDett = 0;
    qint64 codOrd = 0;
    QString text;
    QString text1;

    // The whole line: TRACCIATO followed by its continuation.
    QString whole() const { return text + text1; }
};

// Stages the lines under the kind and session, in one prepared statement (inside the caller's
// transaction). A kind that is not one or two letters or digits, or a text longer than its column,
// throws Refusal naming the line (counted from 1), so that a file never loses a line or part of one
// without a word; the table's key refuses a line staged twice at the same NUM, NUMDETT, CODORD.
void StageLines(SqlRunner& sql, const QString& kind, qint64 codses, const QList<StagedLine>& lines);

// One imported line, numbered as the file reads it (NUM = number, from 0): its first 1000 characters
// in TRACCIATO, the rest in TRACCIATO1. A text holding a line end (CR or LF) is several lines of the
// file: Refusal naming the line (counted from 1).
void StageImportedLine(SqlRunner& sql, const QString& kind, qint64 codses, qint64 number, const QString& line);

// A received file's lines, numbered from `first`, staged set-wise with every check StageImportedLine
// makes of one line, inside the caller's transaction: a refused line (Refusal naming it, counted from
// 1) stages none of them. `progress`, when set, hears how many are staged of how many as it goes.
void StageImportedLines(SqlRunner& sql, const QString& kind, qint64 codses, qint64 first, const QStringList& lines,
                        const std::function<void(qsizetype staged, qsizetype total)>& progress = {});

// The body of a package's fnCTTracciatiInsRighe: the call's TRACCIATI and LUNGHEZZE (PackLines)
// staged under `kind` from line NUMRIGA on, for the call's session, its progress reported to the caller.
int StageCalledLines(CallContext& c, const QString& kind);

// The session's lines of the kind (an empty kind: of every kind) in file order.
QList<StagedLine> ReadStagedLines(SqlRunner& sql, const QString& kind, qint64 codses);

// Removes the session's lines of the kind (an empty kind: of every kind); returns how many.
int ClearStaged(SqlRunner& sql, const QString& kind, qint64 codses);

// One fixed-width record of a data file, written field by field from its first position. `where` names
// the record in a refusal ("Capitolo E 100/1").
class FixedRecord {
public:
    explicit FixedRecord(QString where) : m_where(std::move(where)) { }

    // Trimmed, left-aligned, blank-padded and cut to the field; a control character (a line break of a
    // memo) becomes a blank, so that a record stays one line.
    FixedRecord& text(const QString& value, int length);
    // A whole number, zero-padded; one that is negative or does not fit refuses the file (Refusal naming
    // the record and the field) rather than reach the receiver cut.
    FixedRecord& number(qint64 value, int length, const QString& field);
    // An ISO date as YYYYMMDD; blanks when there is none.
    FixedRecord& date(const QVariant& iso);
    QString line() const { return m_line; }

private:
    QString m_where;
    QString m_line;
};

// Declares CTTRACCIATI in the module and registers pkTracTesor.fnCTTracciatiDel(CODSES) and
// pkTracTesor.fnCTTracciatiDelTipo(INDTRAC, CODSES).
void DeclareStaging(Module& m);

} // namespace corvan::db
