/*
 * Keeps three translators for the life of the application and swaps them when the caption digit
 * changes. The first accepted switch creates and loads them, so a QCoreApplication must exist by
 * then. After that, one digit pairs the program's German with Qt's German, and the other leaves
 * Qt's Italian alone over the source texts.
 */
#include "i18n/Translations.h"
#include "values/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace corvan {

namespace {
QTranslator* g_program = nullptr;
QTranslator* g_qt = nullptr;
QTranslator* g_qtItalian = nullptr;
QChar g_digit = QLatin1Char('0');

const QString ProgramFile = QStringLiteral("corvan_de.qm");
} // namespace

QString TranslationsFolder()
{
    const QString folder = ProgramFilesFolder();
    return QFileInfo::exists(QDir(folder).filePath(ProgramFile)) ? folder : QString();
}

void SwitchCaptionLanguage(QChar digit)
{
    if (digit != QLatin1Char('0') && digit != QLatin1Char('1'))
        return;
    // The starting digit is already 0, so the test on g_qtItalian lets a first call with 0
    // through; without it Qt's Italian texts would not be installed.
    if (digit == g_digit && g_qtItalian)
        return;
    if (!g_program) {
        g_program = new QTranslator(QCoreApplication::instance());
        g_qt = new QTranslator(QCoreApplication::instance());
        g_qtItalian = new QTranslator(QCoreApplication::instance());
        const QString folder = TranslationsFolder();
        if (folder.isEmpty() || !g_program->load(ProgramFile, folder))
            qWarning("corvan: %s not found in %s", qPrintable(ProgramFile), qPrintable(ProgramFilesFolder()));
        // Qt's own texts (standard buttons, file dialogs) in the user's language; a missing file leaves
        // them in English
        const auto loadQt = [](QTranslator* t, const QString& name) {
            if (!t->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                static_cast<void>(t->load(name, ProgramFilesFolder()));
        };
        loadQt(g_qt, QStringLiteral("qtbase_de"));
        loadQt(g_qtItalian, QStringLiteral("qtbase_it"));
    }
    // Set before the translators move, because each change raises language-change events whose
    // handlers may ask CaptionLanguage.
    g_digit = digit;
    if (digit == QLatin1Char('1')) {
        QCoreApplication::removeTranslator(g_qtItalian);
        QCoreApplication::installTranslator(g_qt);
        // Qt searches the translator installed last first, so the program's texts win over Qt's.
        QCoreApplication::installTranslator(g_program);
    } else {
        QCoreApplication::removeTranslator(g_program);
        QCoreApplication::removeTranslator(g_qt);
        QCoreApplication::installTranslator(g_qtItalian);
    }
}

QChar CaptionLanguage() { return g_digit; }

} // namespace corvan
