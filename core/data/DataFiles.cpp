/*
 * Moves lines between the staging table, memory and disk. An export selects the lines, may ask
 * before replacing a file, writes, and only then removes the lines from the table. Writing encodes
 * the whole text in memory before it touches the target, and reading cuts long lines and reports
 * the cuts to a caller that asked for them. File errors travel in an optional string that success
 * clears, and the export routine shows them in a dialog.
 */
#include "core/data/DataFiles.h"

#include "base/MsgDlg.h"
#include "values/PrivateFiles.h"
#include "values/TextHelpers.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace corvan::datafiles {

// The context of the routines' texts.
class DataFiles {
    Q_DECLARE_TR_FUNCTIONS(DataFiles)
};

namespace {


void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString FileError(const QString& path, const QString& reason)
{
    return DataFiles::tr("Impossibile scrivere il file %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

QStringList SelectStagedLines(TCVOraSession* session, const QString& kind, qint64 codses, QList<qint64>* codOrd)
{
    QString sql = QStringLiteral("SELECT TRACCIATO, CODORD FROM CTTRACCIATI WHERE CODSES = :CODSES");
    // The placeholder is in the text only when a kind is given, so its value is set under the same
    // test further down.
    if (!kind.isEmpty())
        sql += QStringLiteral(" AND INDTRAC = :INDTRAC");
    sql += QStringLiteral(" ORDER BY NUM, NUMDETT, CODORD");
    TCVOraQuery q(session, sql);
    q.paramByName(QStringLiteral("CODSES")).setAsInteger(codses);
    if (!kind.isEmpty())
        q.paramByName(QStringLiteral("INDTRAC")).setValue(kind);
    q.open();
    q.fetchAll();
    QStringList lines;
    if (codOrd)
        codOrd->clear();
    for (q.first(); !q.eof(); q.next()) {
        lines << q.fieldValue(QStringLiteral("TRACCIATO")).toString();
        if (codOrd)
            codOrd->append(q.fieldValue(QStringLiteral("CODORD")).toLongLong());
    }
    q.close();
    return lines;
}

bool ScriviRigheTracciato(const QString& path, const QStringList& lines, QString* error)
{
    QStringList parts;
    parts.reserve(lines.size());
    for (const QString& line : lines)
        parts << line + QStringLiteral("\r\n");
    return ScriviPartiTracciato(path, parts, error);
}

bool ScriviPartiTracciato(const QString& path, const QStringList& lines, QString* error)
{
    // Encoding is finished first, so a character refused on the very last line still returns
    // before any file has been opened.
    QByteArray bytes;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // toUcs4() joins a surrogate pair into one code point, so a character beyond U+FFFF is
        // named whole in the error.
        for (const char32_t u : line.toUcs4()) {
            const int b = Windows1252Byte(u);
            if (b < 0) {
                // Hexadecimal with at least four digits: the code 0x142 is shown as U+0142.
                const QString code = QStringLiteral("%1").arg(quint32(u), 4, 16, QLatin1Char('0')).toUpper();
                SetError(error, FileError(path, DataFiles::tr("la riga %1 contiene il carattere U+%2, che la codifica Windows-1252 non può rappresentare")
                                                    .arg(i + 1)
                                                    .arg(code)));
                return false;
            }
            bytes.append(char(b));
        }
    }
    // written beside the old file and renamed over it, so that a failure never leaves half a file
    PrivateSaveFile file(path);
    if (!file.open()) {
        SetError(error, FileError(path, file.errorString()));
        return false;
    }
    if (file.device()->write(bytes) != bytes.size()) {
        // The reason is read before cancel(), while the device is still as the failed write left
        // it.
        const QString reason = file.device()->errorString();
        file.cancel();
        SetError(error, FileError(path, reason));
        return false;
    }
    if (!file.commit()) {
        SetError(error, FileError(path, file.errorString()));
        return false;
    }
    SetError(error, QString());
    return true;
}

QStringList LeggiRigheFile(const QString& path, QString* error, QList<CutLine>* cut)
{
    if (cut)
        cut->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(error, DataFiles::tr("Impossibile leggere il file %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return {};
    }
    const QByteArray bytes = file.readAll();
    // readAll() cannot signal a failure itself, and a partial result would look like a shorter
    // file.
    if (file.error() != QFileDevice::NoError) {
        SetError(error, DataFiles::tr("Impossibile leggere il file %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return {};
    }
    const QList<QByteArray> raw = SplitLines(bytes);
    QStringList lines;
    lines.reserve(raw.size());
    // The length is taken from the raw bytes, before blanks are stripped, so trailing blanks
    // count: 3000 bytes pass and 3001 are reported. lines.size() is still the number of the line
    // about to be added.
    for (const QByteArray& r : raw) {
        // one byte is one character in the code page
        if (cut && r.size() > ImportedLineSize)
            cut->append({lines.size(), r.size()});
        lines << TrimBlanksAndControls(FromWindows1252(r.left(ImportedLineSize)));
    }
    SetError(error, QString());
    return lines;
}

QStringList LeggiRigheImport(const QString& path, QString* error)
{
    QList<CutLine> cut;
    QStringList lines = LeggiRigheFile(path, error, &cut);
    // An unreadable file also leaves the list of cuts empty, with no lines and the error already
    // set, so both outcomes return here.
    if (cut.isEmpty())
        return lines;
    SetError(error, DataFiles::tr("La riga %1 del file %2 è lunga %3 caratteri, più dei %4 che una riga importata può tenere: il file non è "
                                  "stato letto.")
                        .arg(cut.first().number + 1)
                        .arg(QDir::toNativeSeparators(path))
                        .arg(cut.first().length)
                        .arg(ImportedLineSize));
    return {};
}

bool ClearStagedKind(TCVOraSession* session, const QString& kind, qint64 codses)
{
    TCVStoredProc proc(session->connectionName(), session->userName());
    QStringList args { kind, QString::number(codses) };
    return CallStoredFunction(proc, QStringLiteral("pkTracTesor"), QStringLiteral("fnCTTracciatiDelTipo"), args);
}

bool EsportaRigheTracciato(QWidget* form, TCVOraSession* session, const QString& kind, qint64 codses, const QString& path,
    bool askOverwrite)
{
    const QString caption = form ? form->windowTitle() : QString();
    QStringList lines;
    try {
        lines = SelectStagedLines(session, kind, codses);
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(caption, DataFiles::tr("Lettura delle righe del tracciato non riuscita: %1").arg(e.message()), IconError, BtnOk);
        return false;
    }
    // Asked only after the lines have been read, so a failed query raises no question. Any answer
    // but Si leaves the file and the staged lines alone.
    if (askOverwrite && QFileInfo::exists(path) &&
        ShowMsgDlg(caption, DataFiles::tr("Il File ") + QDir::toNativeSeparators(path) + DataFiles::tr(" è esistente. Sovrascrivere? "), IconWarning, BtnSi | BtnNo) !=
            ResultYes)
        return false;
    QString error;
    if (!ScriviRigheTracciato(path, lines, &error)) {
        ShowMsgDlg(caption, error, IconError, BtnOk);
        return false;
    }
    // written, the lines go: another file of the session never meets them
    if (!kind.isEmpty())
        ClearStagedKind(session, kind, codses);
    // An empty kind exports every kind but clears none. A failed clearing does not change the
    // result, because the file is already on disk.
    return true;
}

} // namespace corvan::datafiles
