/*
 * Supplies the edits, path building and folder browsing that the file forms share, and the dialog
 * frame they derive from. A form calls the builders in its constructor, Setup then stores caption,
 * user and rights, and the first showEvent calls the form's own FormShow. The folder chooser is
 * one global, so a replacement holds for the forms until the old one is put back.
 */
#include "treasury/FrmTracciatiCommon.h"

#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/controls/CVStatusBar.h"
#include "core/table/RightsPanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QRegularExpressionValidator>

namespace corvan::treasury::tracciati {

namespace {
FolderChooser g_folderChooser;
}

controls::TCVEdit* NewYearEdit(QWidget* parent, const char* name)
{
    auto* e = new controls::TCVEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // Zero digits is a valid entry too, so the edit can be emptied and callers must expect a blank
    // or short year.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), e));
    e->setMaxLength(4);
    e->setMaximumWidth(80);
    e->SetMandatory(true);
    return e;
}

controls::TCVEdit* NewPathEdit(QWidget* parent, const char* name)
{
    auto* e = new controls::TCVEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumWidth(260);
    return e;
}

controls::TCVStatusBar* NewRightsStatusBar(QWidget* parent)
{
    return table::NewRightsStatusBar(parent, {.rightsWidth = 200, .userWidth = 0, .modePanel = QString()});
}

QString FilePath(const QString& folder, const QString& fileName)
{
    const QString f = folder.trimmed();
    // Folder a/b and name x.txt give a/b/x.txt. QDir returns an absolute file name unchanged, so
    // the folder then has no effect.
    return QDir(f.isEmpty() ? QDir::currentPath() : f).filePath(fileName.trimmed());
}

FolderChooser SetFolderChooser(FolderChooser chooser)
{
    FolderChooser old = std::move(g_folderChooser);
    g_folderChooser = std::move(chooser);
    return old;
}

void ChooseFolder(QWidget* parent, controls::TCVEdit* edit)
{
    const QString current = edit->GetText().trimmed();
    const QString folder = g_folderChooser
        ? g_folderChooser(parent, current)
        : QFileDialog::getExistingDirectory(parent, QCoreApplication::translate("corvan::treasury::tracciati", "Seleziona la cartella"), current);
    // An empty answer means the browser was cancelled, and the edit keeps its folder.
    if (!folder.isEmpty())
        edit->SetText(QDir::toNativeSeparators(folder));
}

TFormTracciatiBase::TFormTracciatiBase(QWidget* parent) : QDialog(parent) { }

void TFormTracciatiBase::Setup(const QString& caption, const QString& user, const QString& rights)
{
    m_caption = caption;
    m_user = user;
    m_rights = rights;
    retranslateUi();
}

void TFormTracciatiBase::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(m_caption);
    if (m_statusBar)
        table::ShowRightsAndUser(m_statusBar, m_rights, m_user);
}

void TFormTracciatiBase::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TFormTracciatiBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow has to set m_shown itself, or the defaults would replace the user's input at the
    // next show.
    if (!m_shown)
        FormShow();
}

} // namespace corvan::treasury::tracciati
