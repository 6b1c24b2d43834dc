/*
 * Puts up the dialogs that recompile a schema's invalid objects, export a schema and import one.
 * The dispatcher entries registered near the end call a static ShowForm, which builds the dialog
 * on the stack, passes caption, user and rights to Setup and runs it modally. The forms share one
 * installed call object, g_proc: stored functions go through it, and its connection name leads to
 * the database handle that the transfers need. The dialogs check input, ask the user and show the
 * outcome, while the copying itself is left to the archive functions, which report back through a
 * progress callback.
 */
#include "core/archive/ArchiveForms.h"

#include "core/controls/Captions.h"
#include "core/archive/ArchiveTransfer.h"
#include "base/MsgDlg.h"
#include "values/TextHelpers.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "database/engine/Sql.h"

#include <QEvent>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan {

namespace {
// A plain pointer that this code does not delete: whoever installs the object must keep it alive
// while it is set here. Null means no session, and the forms test for that before they call a
// stored function.
TCVStoredProc* g_proc = nullptr;

// The false argument stops Qt from opening a closed connection on its own, so the handle may be
// closed or, without a call object, invalid. That is why the import tests isOpen() before using
// it.
QSqlDatabase sessionDb()
{
    return g_proc ? QSqlDatabase::database(g_proc->connectionName(), false) : QSqlDatabase();
}

// Keeps the progress bar moving while a transfer runs on this thread.
archive::TransferProgress progressOf(QProgressBar* bar)
{
    return [bar](int percent) {
        bar->setValue(percent);
        // Leaving out user input lets the bar repaint while clicks stay queued, so a second Esegui
        // cannot start in the middle of a transfer. The lambda holds a bare pointer, so the form
        // that owns the bar must outlive the transfer.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}
} // namespace

void SetArchiveStoredProc(TCVStoredProc* proc) { g_proc = proc; }
TCVStoredProc* ArchiveStoredProc() { return g_proc; }

// ---------------------------------------------------------------- shared frame

TArchiveForm::TArchiveForm(const QString& heading, QWidget* parent)
    : QDialog(parent)
{
    // The heading serves as window title until Setup brings a non-empty caption; the large label
    // below keeps the heading either way.
    setWindowTitle(heading);
    auto* root = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* file = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("File"), tr);
    QAction* esci = TrCaption(file->addAction(QString()), QT_TR_NOOP("Esci"), tr);
    esci->setObjectName(QStringLiteral("Esci1"));
    connect(esci, &QAction::triggered, this, &QDialog::reject);
    QMenu* help = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("?"), tr);
    QAction* guida = TrCaption(help->addAction(QString()), QT_TR_NOOP("Guida al prodotto"), tr);
    guida->setObjectName(QStringLiteral("GuidaProdotto"));
    guida->setEnabled(false); // no help file comes with the program
    QAction* info = TrCaption(help->addAction(QString()), QT_TR_NOOP("Informazioni su..."), tr);
    info->setObjectName(QStringLiteral("Informazioni"));
    connect(info, &QAction::triggered, this, [this] {
        ShowMsgDlg(windowTitle(), QApplication::applicationDisplayName() + QStringLiteral("\n") + GetProgramVersion(), IconInfo, BtnOk);
    });
    root->setMenuBar(menu);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar"));
    QAction* exitTool = tools->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), tr("Esci"));
    connect(exitTool, &QAction::triggered, this, &QDialog::reject);
    QAction* helpTool = tools->addAction(style()->standardIcon(QStyle::SP_DialogHelpButton), tr("Guida al prodotto"));
    helpTool->setEnabled(false);
    root->addWidget(tools);

    auto* title = new QLabel(heading, this);
    title->setObjectName(QStringLiteral("LblTitolo"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    title->setFont(f);
    root->addWidget(title);

    // Derived constructors run after this one, so they find m_body ready and put their own layout
    // in it. The stretch of 1 gives it the spare height of the window.
    m_body = new QWidget(this);
    root->addWidget(m_body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Left unconnected here: the derived forms bind this button to their own Esegui, whereas
    // leaving is the same for them all and ends in reject().
    BtnEsegui = TrCaption(new QPushButton(this), QT_TR_NOOP("Esegui"), tr);
    BtnEsegui->setObjectName(QStringLiteral("BtnEsegui"));
    BtnEsci = TrCaption(new QPushButton(this), QT_TR_NOOP("Esci"), tr);
    BtnEsci->setObjectName(QStringLiteral("BtnEsci"));
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(BtnEsegui);
    buttons->addWidget(BtnEsci);
    root->addLayout(buttons);

    StatusBar = table::NewRightsStatusBar(this, {.rightsWidth = 150, .userWidth = 200, .modePanel = QStringLiteral("Hint"), .rightsPanel = QStringLiteral("Permessi")});
    root->addWidget(StatusBar);
}

void TArchiveForm::Setup(const QString& caption, const QString& user, const QString& rights)
{
    if (!caption.isEmpty())
        setWindowTitle(caption);
    table::ShowRightsAndUser(StatusBar, rights, user);
}

void TArchiveForm::showEvent(QShowEvent* event)
{
    // A wait frame still showing is taken down first, so that it does not stay up beside a dialog
    // that waits for the user.
    forms::HideWaitFrame();
    QDialog::showEvent(event);
}

QString TArchiveForm::connectionName() const { return g_proc ? g_proc->connectionName() : QString(); }
// An empty answer has a meaning for callers: the export refuses to run on it.
QString TArchiveForm::schemaUser() const { return g_proc ? g_proc->bodyUser() : QString(); }

// ---------------------------------------------------------------- invalid objects

TFormCompilaSchemi::TFormCompilaSchemi(QWidget* parent)
    : TArchiveForm(tr("Compilazione Schemi ORACLE"), parent)
{
    setObjectName(QStringLiteral("FormCompilaSchemi"));
    auto* lay = new QVBoxLayout(body());
    LblSchema = new QLabel(tr("Package e viste invalidi su ") + schemaUser(), body());
    LblSchema->setObjectName(QStringLiteral("LblSchema"));
    lay->addWidget(LblSchema);
    TreeOggetti = new QTreeWidget(body());
    TreeOggetti->setObjectName(QStringLiteral("TreeOggetti"));
    TreeOggetti->setHeaderHidden(true);
    lay->addWidget(TreeOggetti);
    connect(BtnEsegui, &QPushButton::clicked, this, &TFormCompilaSchemi::Esegui);
}

void TFormCompilaSchemi::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormCompilaSchemi form;
    form.Setup(caption, user, rights);
    // The list is read before exec(), so the box for an empty list comes up ahead of the dialog.
    // Setup has to run earlier still, because that box takes its title from the window.
    form.LoadInvalidObjects();
    form.exec();
}

// Rebuilds the tree from the text that one stored function returns. A null call object or a failed
// call gives false with the tree already emptied, whereas an empty list counts as success.
bool TFormCompilaSchemi::LoadInvalidObjects(bool tellWhenEmpty)
{
    // A re-read keeps the position: the same object, else the same type.
    QString currentType, currentName;
    // The texts must be copied out before clear() deletes the items. With a type node selected
    // only currentType is filled, and the empty currentName marks that case further down.
    if (const QTreeWidgetItem* cur = TreeOggetti->currentItem()) {
        if (cur->parent()) {
            currentType = cur->parent()->text(0);
            currentName = cur->text(0);
        } else {
            currentType = cur->text(0);
        }
    }
    TreeOggetti->clear();
    if (!g_proc)
        return false;
    // The question mark holds the place of the function's output, which is read back from the same
    // entry of args after the call.
    QStringList args { QStringLiteral("?") };
    if (!CallStoredFunction(g_proc, QStringLiteral("pkContCompile"), QStringLiteral("fnOggettiInvalidi"), args))
        return false;
    QHash<QString, QTreeWidgetItem*> types;
    QTreeWidgetItem* again = nullptr;
    // Each line is a type, a tab and a name: VIEW, a tab and VWA give a node VIEW with the child
    // VWA. The name is everything after the first tab, and empty lines are skipped.
    for (const QString& line : args.value(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString type = line.section(QLatin1Char('\t'), 0, 0);
        const QString name = line.section(QLatin1Char('\t'), 1);
        // A reference into the hash, so storing the new node through it also records the node for
        // later lines of that type. It stays valid because nothing else is inserted into types
        // during the pass.
        QTreeWidgetItem*& parent = types[type];
        if (!parent)
            parent = new QTreeWidgetItem(TreeOggetti, { type });
        auto* item = new QTreeWidgetItem(parent, { name });
        // Package specifications, package bodies and views each have their picture; types have none.
        const QStyle::StandardPixmap picture = type == QLatin1String("PACKAGE") ? QStyle::SP_FileIcon
            : type == QLatin1String("PACKAGE BODY")                             ? QStyle::SP_FileDialogContentsView
                                                                                : QStyle::SP_FileDialogDetailedView;
        item->setIcon(0, style()->standardIcon(picture));
        // The first match wins. With VIEW and VWA remembered only that child fits; with VIEW
        // alone, the first child of that type leads to the type node itself.
        if (type == currentType && (name == currentName || currentName.isEmpty()) && !again)
            again = currentName.isEmpty() ? parent : item;
    }
    TreeOggetti->expandAll();
    // The remembered object may have become valid and left the list. Its type node is then taken,
    // and if the type is gone as well, value() gives null and no item is made current.
    if (!again && !currentType.isEmpty())
        again = types.value(currentType);
    if (again)
        TreeOggetti->setCurrentItem(again);
    if (types.isEmpty() && tellWhenEmpty)
        ShowMsgDlg(windowTitle(), tr("Nessun package o vista invalidi ma è possibile eseguire le ulteriori operazioni"),
            IconInfo, BtnOk);
    return true;
}

// Names come in tree order, type by type, without their type. A package whose specification and
// body are both listed therefore appears twice.
QStringList TFormCompilaSchemi::InvalidNames() const
{
    QStringList out;
    for (int i = 0; i < TreeOggetti->topLevelItemCount(); ++i)
        for (int j = 0; j < TreeOggetti->topLevelItem(i)->childCount(); ++j)
            out << TreeOggetti->topLevelItem(i)->child(j)->text(0);
    return out;
}

// Runs three stored functions under the wait frame and reads the list again even when one of them
// reported failure, so the tree shows the state reached. What that re-read returns does not enter
// into the result.
bool TFormCompilaSchemi::Esegui()
{
    if (!g_proc)
        return false;
    forms::ShowWaitFrame(StatusBar, forms::WaitWorking);
    bool ok = true;
    try {
        // Each call shows its own diagnostics; the first failure stops the sequence.
        QStringList none;
        // Each call gets a list of its own, because a call can write its output back into the list
        // it is given.
        QStringList schema { schemaUser() };
        QStringList none2;
        ok = CallStoredFunction(g_proc, QStringLiteral("pkUtilityCont"), QStringLiteral("fnRigeneraSqn"), none)
            && CallStoredFunction(g_proc, QStringLiteral("pkUtilityCont"), QStringLiteral("fnRigeneraIndici"), schema)
            && CallStoredFunction(g_proc, QStringLiteral("pkContCompile"), QStringLiteral("fnCompileSchemaAll"), none2);
        // False keeps the empty-list box from coming up while the wait frame is still showing.
        LoadInvalidObjects(false);
    } catch (...) {
        // Swallowing the exception lets control reach HideWaitFrame; otherwise the frame would
        // stay on the screen.
        ok = false;
    }
    forms::HideWaitFrame();
    return ok;
}

// ---------------------------------------------------------------- export

TFormExport::TFormExport(QWidget* parent)
    : TArchiveForm(tr("ESPORTAZIONE"), parent)
{
    setObjectName(QStringLiteral("FormExport"));
    auto* lay = new QVBoxLayout(body());
    LblFile = new QLabel(tr("Verrà generato il file ") + QFileInfo(DumpFile()).fileName(), body());
    LblFile->setObjectName(QStringLiteral("LblFile"));
    LblDirectory = new QLabel(tr("nella directory ") + QDir::toNativeSeparators(archive::TransferFolder()), body());
    LblDirectory->setObjectName(QStringLiteral("LblDirectory"));
    ProgressBar = new QProgressBar(body());
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // The transfer code delivers whole percentages already held between 0 and 100, so the bar
    // takes them as they are.
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    lay->addWidget(LblFile);
    lay->addWidget(LblDirectory);
    lay->addWidget(ProgressBar);
    lay->addStretch(1);
    connect(BtnEsegui, &QPushButton::clicked, this, &TFormExport::Esegui);
}

void TFormExport::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormExport form;
    form.Setup(caption, user, rights);
    form.exec();
}

// Built afresh on each call from the schema user and the current day, so two exports of one schema
// on the same day aim at the same file.
QString TFormExport::DumpFile() const
{
    return QDir(archive::TransferFolder()).filePath(archive::ExportFileName(schemaUser(), QDate::currentDate()));
}

// The order is question, session check, lock, dump. Any answer but yes, or a missing session, ends
// the run before a lock is asked for; a refused lock skips the dump and gives false.
bool TFormExport::Esegui()
{
    if (ShowMsgDlg(windowTitle(),
            tr("Attendere che l'esportazione venga completata prima di uscire") + QStringLiteral("\n\r")
                + tr("Sicuri di voler continuare?"),
            IconInfo, BtnSi | BtnNo)
        != ResultYes)
        return false;
    if (!g_proc || schemaUser().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Servizio Oracle o Utente non validi"), IconWarning, BtnOk);
        return false;
    }
    bool written = false;
    QStringList lock { GetSessionCode() };
    if (CallStoredFunction(g_proc, QStringLiteral("pkUtilityCont"), QStringLiteral("fnRlkDB"), lock)) {
        // The lock covers the whole run of the export.
        BtnEsegui->setEnabled(false);
        BtnEsci->setEnabled(false);
        // Taken once, so that the file written and the file named in the message stay the same
        // even if the day changes during the run.
        const QString file = DumpFile();
        const archive::TransferOutcome out = archive::ExportSchema(sessionDb(), file, progressOf(ProgressBar));
        // Both buttons come back before the outcome is looked at, so a failed export can be tried
        // again from the same dialog.
        BtnEsegui->setEnabled(true);
        BtnEsci->setEnabled(true);
        if (out.ok) {
            written = true;
            ShowMsgDlg(windowTitle(), tr("Esportazione completata nel file ") + QDir::toNativeSeparators(file), IconInfo, BtnOk);
        } else {
            ProgressBar->setValue(0);
            ShowMsgDlg(windowTitle(), tr("Impossibile eseguire l'esportazione") + QStringLiteral("\n") + out.error, IconInfo, BtnOk);
        }
    }
    QStringList release { GetSessionCode() };
    CallStoredFunction(g_proc, QStringLiteral("pkUtilityCont"), QStringLiteral("fnRlsDB"), release);
    return written;
}

// ---------------------------------------------------------------- import

TFormImport::TFormImport(QWidget* parent)
    : TArchiveForm(tr("IMPORTAZIONE"), parent)
{
    setObjectName(QStringLiteral("FormImport"));
    auto* lay = new QFormLayout(body());
    auto* fileRow = new QHBoxLayout;
    EdtFile = new QLineEdit(body());
    EdtFile->setObjectName(QStringLiteral("EdtFile"));
    BtnFile = new QPushButton(QStringLiteral("..."), body());
    BtnFile->setObjectName(QStringLiteral("BtnFile"));
    connect(BtnFile, &QPushButton::clicked, this, &TFormImport::chooseFile);
    fileRow->addWidget(EdtFile, 1);
    fileRow->addWidget(BtnFile);
    lay->addRow(tr("File d'importazione"), fileRow);
    EdtUtenteProvenienza = new QLineEdit(body());
    EdtUtenteProvenienza->setObjectName(QStringLiteral("EdtUtenteProvenienza"));
    lay->addRow(tr("Utente di provenienza"), EdtUtenteProvenienza);
    EdtUtenteGenerare = new QLineEdit(body());
    EdtUtenteGenerare->setObjectName(QStringLiteral("EdtUtenteGenerare"));
    lay->addRow(tr("Utente da generare"), EdtUtenteGenerare);
    ProgressBar = new QProgressBar(body());
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    lay->addRow(ProgressBar);
    connect(BtnEsegui, &QPushButton::clicked, this, &TFormImport::Esegui);
}

void TFormImport::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormImport form;
    form.Setup(caption, user, rights);
    form.exec();
}

void TFormImport::chooseFile()
{
    const QString f = QFileDialog::getOpenFileName(this, tr("File d'importazione"), archive::TransferFolder(),
        tr("Dump files (*.dmp *.DMP);;Any file (*)"));
    // Cancelling the file dialog gives an empty string, which must not wipe out a path typed
    // earlier.
    if (!f.isEmpty())
        EdtFile->setText(QDir::toNativeSeparators(f));
}

// The checks come before the transfer starts, in this order: empty fields, session and names, then
// the question about an existing target. Only a run that passes them all switches the buttons off
// and touches a schema.
bool TFormImport::Esegui()
{
    const QString file = EdtFile->text().trimmed();
    // Upper case makes the result independent of how the names were typed: " beta " becomes BETA.
    // With SQLite the target ends up in a file name, where case can matter.
    const QString origin = EdtUtenteProvenienza->text().trimmed().toUpper();
    const QString target = EdtUtenteGenerare->text().trimmed().toUpper();
    if (file.isEmpty() || origin.isEmpty() || target.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati mancanti "), IconWarning, BtnOk);
        return false;
    }
    // One text serves both the early refusal and a failed import; in the second case the detail
    // from the transfer follows on a new line.
    const QString cannot = tr("Non è possibile creare l'utente specificato");
    QSqlDatabase conn = sessionDb();
    // A user name is one identifier: blanks, quotes or punctuation never reach the database.
    if (!g_proc || !conn.isOpen() || !db::IsValidIdentifier(origin) || !db::IsValidIdentifier(target)) {
        ShowMsgDlg(windowTitle(), cannot, IconError, BtnOk);
        return false;
    }
    // This has to follow the identifier check: TargetSchemaExists answers false for an invalid
    // name too, and the question would then be skipped.
    if (archive::TargetSchemaExists(conn, target)
        && ShowMsgDlg(windowTitle(),
               tr("L'utente %1 esiste già: il suo schema sarà sostituito da quello del file. Continuare?").arg(target),
               IconWarning, BtnSi | BtnNo)
            != ResultYes)
        return false;
    BtnEsegui->setEnabled(false);
    BtnEsci->setEnabled(false);
    // The edit shows native separators, so the path is turned back to Qt's forward slashes. Origin
    // and target may be equal; the dump then replaces the schema of its own name.
    const archive::TransferOutcome out = archive::ImportSchema(conn, QDir::fromNativeSeparators(file), origin, target, progressOf(ProgressBar));
    BtnEsegui->setEnabled(true);
    BtnEsci->setEnabled(true);
    if (!out.ok) {
        ProgressBar->setValue(0);
        ShowMsgDlg(windowTitle(), cannot + QStringLiteral("\n") + out.error, IconError, BtnOk);
        return false;
    }
    ShowMsgDlg(windowTitle(), tr("Importazione completata"), IconInfo, BtnOk);
    return true;
}

// ---------------------------------------------------------------- registration

void RegisterArchiveForms()
{
    // The strings are lookup keys and must match what callers of the dispatcher ask for, character
    // by character. The handlers return an empty QVariant once the modal dialog has closed,
    // because the forms yield no value.
    auto& d = CommandDispatcher::instance();
    d.RegisterShowForm(QStringLiteral("TFormCompilaSchemi.ShowForm"), [](const ShowFormArgs& a) {
        TFormCompilaSchemi::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormExport.ShowForm"), [](const ShowFormArgs& a) {
        TFormExport::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormImport.ShowForm"), [](const ShowFormArgs& a) {
        TFormImport::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
}


void TArchiveForm::retranslateUi() { RetranslateCaptions(this); }

void TArchiveForm::changeEvent(QEvent* event)
{
    // Qt sends LanguageChange when a translator is installed or removed. The event still goes on
    // to QDialog, which has its own handling to do.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan
