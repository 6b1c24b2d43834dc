#pragma once
// The client's side of the data files that travel through the staging table CTTRACCIATI: the staged
// lines of a file selected in their order, written to disk as the receiving systems read them
// (Windows-1252, CR LF after every line), the lines of a received file read for staging, and the
// clearing of one kind of the session's lines by its stored call.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace corvan {
class TCVOraSession;
}

namespace corvan::datafiles {

// Lines are cut to this many characters when a received file is read.
inline constexpr int ImportedLineSize = 3000;

// TRACCIATO of the session's lines of the kind (an empty kind: of every kind) in the order NUM,
// NUMDETT, CODORD, trailing blanks kept; `codOrd` receives each line's CODORD. A failing query throws
// EDatabaseError.
QStringList SelectStagedLines(TCVOraSession* session, const QString& kind, qint64 codses, QList<qint64>* codOrd = nullptr);

// Writes each line followed by CR LF, as it stands, in Windows-1252, replacing a file of that name.
// The whole write is refused when a line holds a character the code page lacks (the error names the
// line, counted from 1); any failure leaves an existing file as it was and gives the path and the
// reason in `error`.
bool ScriviRigheTracciato(const QString& path, const QStringList& lines, QString* error);

// Writes the parts one after the other, nothing between or after them, in Windows-1252, as
// ScriviRigheTracciato does (a character the code page lacks refuses the write naming the part, counted
// from 1).
bool ScriviPartiTracciato(const QString& path, const QStringList& parts, QString* error);

// The lines of a Windows-1252 file, each ending at CR LF, LF or CR alike (SplitLines), cut to its first
// 3000 characters and then stripped of leading and trailing blanks and control characters; line i of
// the list is line number i of the file (from 0). `cut`, when given, receives the numbers of the lines
// that were longer and lost their end, with their length. An unreadable file gives an empty list and
// the path and the reason in `error` (cleared on success).
struct CutLine {
    qsizetype number = 0; // from 0
    qsizetype length = 0; // as the file has it
};
QStringList LeggiRigheFile(const QString& path, QString* error, QList<CutLine>* cut = nullptr);

// The lines of a received file for staging (LeggiRigheFile), or none when one of them was longer than
// the 3000 characters a line keeps: then `error` names the first such line (counted from 1), so that
// no record reaches the booking cut.
QStringList LeggiRigheImport(const QString& path, QString* error);

// pkTracTesor.fnCTTracciatiDelTipo on the session's connection: removes the session's lines of the
// kind. False when the call failed (its diagnostic has been shown).
bool ClearStagedKind(TCVOraSession* session, const QString& kind, qint64 codses);

// The staged lines of the kind (SelectStagedLines) written to `path` (ScriviRigheTracciato). With
// `askOverwrite` a file that exists is replaced only when the user answers Si to "Il File <path> è
// esistente. Sovrascrivere? " (the form's caption). A failure to read or write the lines is shown with
// its reason, and the staged lines stay for another try; once written, the session's lines of the kind
// are removed (ClearStagedKind). True when the file was written.
bool EsportaRigheTracciato(QWidget* form, TCVOraSession* session, const QString& kind, qint64 codses, const QString& path,
    bool askOverwrite);

} // namespace corvan::datafiles
