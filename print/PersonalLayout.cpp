/*
 * Works out where the personal copy of a print layout belongs and opens the template editor on it.
 * EditPersonalLayout looks up the standard and the personal file, asks PersonalFolder for a target
 * when no copy exists, runs the editor and then looks on disk again. PersonalFolder reports a
 * refusal through its error argument, which must not be null there; EditPersonalLayout shows it in
 * a message.
 */
#include "print/PersonalLayout.h"

#include "base/MsgDlg.h"
#include "print/PrintClass.h"

#include <QCoreApplication>
#include <QDir>

namespace corvan::print {

QString PersonalFolder(const OptionSource& options, const LanguageMenu& menu, bool bilingual, QString* error)
{
    const QString relative = GetCartellaReportPers(options, &menu, bilingual, true);
    // an existing folder matched ignoring case, as the readers find it
    const QString found = FindProgramFile(relative);
    if (!found.isEmpty())
        return found;
    const QDir program(programFolder());
    const QString wanted = QDir::cleanPath(program.absoluteFilePath(relative));
    const QString root = QDir::cleanPath(program.absolutePath());
    // Reached only when no such folder was found. The slash after root matters: with the program
    // in /opt/app, a target under /opt/app2 would otherwise pass as inside it.
    if (QDir::isAbsolutePath(relative) || relative.contains(QStringLiteral("..")) || !wanted.startsWith(root + QLatin1Char('/'))) {
        *error = QCoreApplication::translate("PersonalLayout", "La cartella dei report personalizzati non è valida: %1").arg(relative);
        return {};
    }
    // the editor makes it when the copy is first saved
    return wanted;
}

bool EditPersonalLayout(const QString& caption, const OptionSource& options, const QString& file, QChar language,
                        QWidget* parent, const report::TemplatePreviewData& preview, bool bilingual)
{
    const LanguageMenu menu = LanguageMenu::forLanguage(language);
    const QString standard = TemplatePath(options, file, &menu, bilingual, false);
    QString personal = EsisteReportPers(options, file, &menu, bilingual) ? TemplatePath(options, file, &menu, bilingual, true) : QString();
    if (standard.isEmpty() && personal.isEmpty()) {
        ShowMsgDlg(caption, TemplateNotFoundText(options, file, &menu, bilingual, false), IconError, BtnOk);
        return false;
    }
    if (personal.isEmpty()) {
        QString error;
        const QString folder = PersonalFolder(options, menu, bilingual, &error);
        if (folder.isEmpty()) {
            ShowMsgDlg(caption, error, IconError, BtnOk);
            return false;
        }
        personal = QDir(folder).filePath(file);
    }
    // the editor writes only the personal copy, and only a text that loads
    report::EditTemplate(parent, standard, personal, preview);
    // The result is read from disk, not from the editor, so closing without saving still gives
    // true when a copy was there before.
    return EsisteReportPers(options, file, &menu, bilingual);
}

} // namespace corvan::print
