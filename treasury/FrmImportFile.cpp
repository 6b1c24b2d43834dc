/*
 * Runs a file import as a dialog: the chosen file is read into m_lines and shown in a list, then
 * Importa clears the kind's staged lines, stages the new ones and has book call the stored
 * function that posts them. The kind letter, checked by ShowForm, picks the title, the file
 * filter, the extra arguments and the function. m_readFrom ties the lines in memory to the name in
 * the edit. Leaving by either button ends in done, which clears the staging once.
 */
#include "treasury/FrmImportFile.h"

#include "base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/DataFiles.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "treasury/CashSupport.h"
#include "treasury/DataFileStaging.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const QString kStagingPackage = QStringLiteral("pkRilevRegolTes");

// A kind, its title and the stored function that books its staged lines.
struct ImportKind {
    char letter;
    const char* title;
    const char* package;
    const char* function;
};

// One row per kind, and the letter is the key for FindKind. The titles are marked for translation
// here and looked up later in the form's own context, so that context string must stay the same in
// both places. The package named here is where the booking function lives; the staging goes
// through kStagingPackage whatever the kind.
const ImportKind kKinds[] = {
    {'Q', QT_TRANSLATE_NOOP("corvan::treasury::TFormImportFile", "Tracciati Quietanze"), "pkRilevRegolTes", "fnImportQuiet"},
    {'P', QT_TRANSLATE_NOOP("corvan::treasury::TFormImportFile", "Tracciati Retribuzione"), "pkContabPaghe", "fnCPDisponibMandRevImp"},
    {'F', QT_TRANSLATE_NOOP("corvan::treasury::TFormImportFile", "Tracciati Freccia"), "pkFreccia", "fnCIFrecciaImport"},
    {'A', QT_TRANSLATE_NOOP("corvan::treasury::TFormImportFile", "Tracciati Conto del patrimonio"), "pkEcon", "fnCEContrPatrImport"},
};

// The match is exact and case-sensitive: "Q" finds the first row, while "q", "QP" and an empty
// text give nullptr. The size is tested first, so that at(0) is not reached on an empty text. The
// pointer goes into the static table and stays valid for the program's life.
const ImportKind* FindKind(const QString& kind)
{
    for (const ImportKind& k : kKinds)
        if (kind.size() == 1 && kind.at(0) == QLatin1Char(k.letter))
            return &k;
    return nullptr;
}

TFormImportFile::Driver g_driver;
TFormImportFile::FileChooser g_chooser;

// A free function has no tr of its own, so the translation context is named. Auto-default is off
// so that Enter in the file name edit does not press a button.
QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = TrCaptionIn(new QPushButton(parent), caption, "corvan::treasury::TFormImportFile");
    b->setObjectName(L(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFormImportFile::Driver TFormImportFile::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

TFormImportFile::FileChooser TFormImportFile::SetFileChooser(FileChooser chooser)
{
    FileChooser old = std::move(g_chooser);
    g_chooser = std::move(chooser);
    return old;
}

bool TFormImportFile::IsKnownKind(const QString& kind) { return FindKind(kind) != nullptr; }

// The form lives on the stack and is gone on return. The kind is checked before it is built, since
// the constructor itself accepts a letter without a row and would just show no title.
void TFormImportFile::ShowForm(const QString& caption, const QString& kind)
{
    if (!IsKnownKind(kind)) {
        ShowMsgDlg(caption, tr("Tipo di importazione non previsto: %1").arg(kind), IconError, BtnOk);
        return;
    }
    TFormImportFile form(kind);
    form.setWindowTitle(caption);
    // The wait frame has to go before the modal loop starts, or it would stay up while the user
    // works in the form.
    forms::HideWaitFrame();
    if (g_driver) {
        g_driver(form);
        // A driver may have closed the form itself; if not, it is closed here so that the staged
        // lines are cleared as they are after exec.
        if (!form.m_closed)
            form.done(QDialog::Rejected);
    } else {
        form.exec();
    }
}

TFormImportFile::TFormImportFile(const QString& kind, QWidget* parent) : QDialog(parent), m_kind(kind)
{
    setObjectName(L("FormImportFile"));
    // left through "Chiudi" or "Annulla" only
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* root = new QVBoxLayout(this);
    LblTitolo = new QLabel(this);
    LblTitolo->setObjectName(L("LblTitolo"));
    QFont big = LblTitolo->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    LblTitolo->setFont(big);
    if (const ImportKind* k = FindKind(kind))
        TrCaptionIn(LblTitolo, k->title, "corvan::treasury::TFormImportFile");
    root->addWidget(LblTitolo);

    auto* fileRow = new QHBoxLayout;
    LblNomeFile = TrCaption(new QLabel(this), QT_TR_NOOP("Nome File"), tr);
    LblNomeFile->setObjectName(L("LblNomeFile"));
    fileRow->addWidget(LblNomeFile);
    EdtNomeFile = new QLineEdit(this);
    EdtNomeFile->setObjectName(L("EdtNomeFile"));
    LblNomeFile->setBuddy(EdtNomeFile);
    fileRow->addWidget(EdtNomeFile, 1);
    BtnSfoglia = new QToolButton(this);
    BtnSfoglia->setObjectName(L("BtnSfoglia"));
    BtnSfoglia->setText(L("..."));
    SetTrCaption(BtnSfoglia, QT_TR_NOOP("Scegli il file"), tr, CaptionRole::ToolTip);
    fileRow->addWidget(BtnSfoglia);
    root->addLayout(fileRow);

    auto* overwriteRow = new QHBoxLayout;
    LblSovrascrivi = TrCaption(new QLabel(this), QT_TR_NOOP("Sovrascrivi dati"), tr);
    LblSovrascrivi->setObjectName(L("LblSovrascrivi"));
    overwriteRow->addWidget(LblSovrascrivi);
    RgSovrascrivi = new QWidget(this);
    RgSovrascrivi->setObjectName(L("RgSovrascrivi"));
    auto* radios = new QHBoxLayout(RgSovrascrivi);
    radios->setContentsMargins(0, 0, 0, 0);
    RbSovrascriviNo = TrCaption(new QRadioButton(RgSovrascrivi), QT_TR_NOOP("No"), tr);
    RbSovrascriviNo->setObjectName(L("RbSovrascriviNo"));
    RbSovrascriviSi = TrCaption(new QRadioButton(RgSovrascrivi), QT_TR_NOOP("Sì"), tr);
    RbSovrascriviSi->setObjectName(L("RbSovrascriviSi"));
    // The group makes the two radios exclusive and belongs to RgSovrascrivi, so it is destroyed
    // with it.
    auto* group = new QButtonGroup(RgSovrascrivi);
    group->addButton(RbSovrascriviNo);
    group->addButton(RbSovrascriviSi);
    // "No" is preset, so that overwriting has to be chosen by hand.
    RbSovrascriviNo->setChecked(true);
    radios->addWidget(RbSovrascriviNo);
    radios->addWidget(RbSovrascriviSi);
    overwriteRow->addWidget(RgSovrascrivi);
    overwriteRow->addStretch(1);
    root->addLayout(overwriteRow);
    // The overwrite choice is shown for payroll alone, the one kind for which book passes it on.
    const bool payroll = kind == QLatin1String("P");
    LblSovrascrivi->setVisible(payroll);
    RgSovrascrivi->setVisible(payroll);

    GrdRighe = new QListWidget(this);
    GrdRighe->setObjectName(L("GrdRighe"));
    QFont fixed = GrdRighe->font();
    fixed.setFamily(L("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    GrdRighe->setFont(fixed);
    root->addWidget(GrdRighe, 1);

    auto* buttons = new QHBoxLayout;
    BtnImporta = Button(this, "BtnImporta", QT_TR_NOOP("Importa"));
    BtnAnnulla = Button(this, "BtnAnnulla", QT_TR_NOOP("Annulla"));
    BtnChiudi = Button(this, "BtnChiudi", QT_TR_NOOP("Chiudi"));
    // Stays disabled until an import has succeeded; before that the way out is "Annulla".
    BtnChiudi->setEnabled(false);
    buttons->addWidget(BtnImporta);
    buttons->addStretch(1);
    buttons->addWidget(BtnAnnulla);
    buttons->addWidget(BtnChiudi);
    root->addLayout(buttons);

    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    // Panel 0 carries the line counts: readLines writes the lines read, and Importa the progress
    // of the staging.
    StatusBar->AddPanel(L("Righe"), 260);
    StatusBar->AddPanel(L("Hint"));
    root->addWidget(StatusBar);

    connect(BtnSfoglia, &QToolButton::clicked, this, [this] { Sfoglia(); });
    connect(BtnImporta, &QPushButton::clicked, this, [this] { Importa(); });
    // reject is virtual, so the click reaches the override below and its busy check.
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnChiudi, &QPushButton::clicked, this, &QDialog::accept);

    forms::ApplySessionLanguage(this);
    retranslateUi();
    resize(760, 520);
}

TFormImportFile::~TFormImportFile() = default;

// The chooser set by SetFileChooser, if there is one, stands in for the file dialog and gets the
// same filter. An empty name means the choice was cancelled, and the edit and the lines already
// read stay as they were.
void TFormImportFile::Sfoglia()
{
    const bool anyFile = m_kind == QLatin1String("P") || m_kind == QLatin1String("F");
    const QString filter = anyFile ? tr("Tutti i file (*)") : tr("File importati (*.dat);;File di testo (*.txt);;Tutti i file (*)");
    const QString name = g_chooser ? g_chooser(this, filter) : QFileDialog::getOpenFileName(this, QString(), QString(), filter);
    if (name.isEmpty())
        return;
    // The name is set before reading. If the read fails, it stays in the edit while m_readFrom is
    // empty, so the next Importa tries the file again.
    EdtNomeFile->setText(name);
    readLines(name);
}

// Makes path the current file. Everything from the previous file is dropped first, so that a
// failed read leaves no old lines that could be booked under the new name. Failure is told by the
// error text, not by the list: no lines and no error counts as a successful read of zero lines.
bool TFormImportFile::readLines(const QString& path)
{
    GrdRighe->clear();
    m_lines.clear();
    m_readFrom.clear();
    StatusBar->Panel(0)->clear();
    QString error;
    const QStringList lines = datafiles::LeggiRigheImport(path, &error);
    if (!error.isEmpty()) {
        ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
        return false;
    }
    m_lines = lines;
    m_readFrom = path;
    GrdRighe->addItems(lines);
    StatusBar->Panel(0)->setText(tr("Righe lette: %1").arg(lines.size()));
    return true;
}

// Stages the lines in memory and books them, in that order, and stops at the first step that
// fails. The form stays open afterwards, so another file can follow. After a failure the staged
// lines are left to the clearing at the next import or at closing.
bool TFormImportFile::Importa()
{
    // The trimmed name is compared with m_readFrom below: if they are equal, the lines in memory
    // are used and the file is not opened again.
    const QString name = EdtNomeFile->text().trimmed();
    if (name.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati obbligatori non inseriti o errati."), IconInfo, BtnOk);
        return false;
    }
    // a name typed after browsing is the file the user means: its lines, not those of the last one read
    if (name != m_readFrom && !readLines(name))
        return false;
    // While this is set, reject does nothing. It is reset below together with the buttons, before
    // the result is looked at, so that a failed import leaves the form usable.
    m_busy = true;
    for (QWidget* w : std::initializer_list<QWidget*>{BtnImporta, BtnAnnulla, BtnSfoglia})
        w->setEnabled(false);
    forms::ShowWaitFrame(StatusBar, forms::WaitWorking);
    // Lines left by an earlier attempt of this session and kind must go first, or they would be
    // booked along with the new ones.
    bool ok = datafiles::ClearStagedKind(TreasurySession(), m_kind, GetSessionCode().toLongLong());
    if (ok) {
        // a refused line stages none, so that no file is booked in part
        ok = staging::StageFileLines(kStagingPackage, m_kind, m_lines, [this](int done, int total) {
            // Shows the progress, for example 50 of 200 lines. repaint draws at once, where update
            // would wait for the event loop.
            StatusBar->Panel(0)->setText(tr("Righe caricate: %1 di %2").arg(done).arg(total));
            // the call holds the window's thread
            StatusBar->repaint();
        }) && book();
    }
    forms::HideWaitFrame();
    m_busy = false;
    for (QWidget* w : std::initializer_list<QWidget*>{BtnImporta, BtnAnnulla, BtnSfoglia})
        w->setEnabled(true);
    if (!ok)
        return false;
    // what the booking read and booked, so that a file booked in part never passes for booked whole
    const QString note = TreasuryProc()->lastNote();
    // The note, when there is one, goes on a second line under the closing message.
    ShowMsgDlg(windowTitle(), note.isEmpty() ? tr("Importazione terminata") : tr("Importazione terminata") + QLatin1Char('\n') + note, IconInfo, BtnOk);
    BtnChiudi->setEnabled(true);
    return true;
}

// Builds the arguments in the order of the stored function. P passes the overwrite flag and the
// session code, as in "S", code; F passes the code and a literal "?"; Q and A pass the code alone.
// The session code is the one the staging is cleared by, so both sides work on the same session's
// lines.
bool TFormImportFile::book()
{
    const ImportKind* k = FindKind(m_kind);
    if (!k)
        return false;
    QStringList args;
    if (m_kind == QLatin1String("P"))
        args << (RbSovrascriviSi->isChecked() ? L("S") : L("N"));
    args << GetSessionCode();
    if (m_kind == QLatin1String("F"))
        args << L("?");
    return CallStoredFunction(TreasuryProc(), L(k->package), L(k->function), args);
}

void TFormImportFile::reject()
{
    // not while lines are being staged: closing would clear them under the staging
    if (m_busy)
        return;
    QDialog::reject();
}

// Both accept and reject end here, which makes it the one place for the final clearing. m_closed
// keeps a second call from clearing again, and ShowForm reads it to see whether a driver has
// closed the form.
void TFormImportFile::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        datafiles::ClearStagedKind(TreasurySession(), m_kind, GetSessionCode().toLongLong());
    }
    QDialog::done(result);
}

void TFormImportFile::retranslateUi()
{
    RetranslateCaptions(this);
}

// Captions follow a language change while the form is open; the event then goes on to the base
// class.
void TFormImportFile::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Must run before the command is dispatched. The form gives no result, so the handler returns an
// empty QVariant.
void RegisterImportFileForms()
{
    // the command table passes the kind letter in the user's place
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormImportFile.ShowForm"), [](const ShowFormArgs& a) {
        TFormImportFile::ShowForm(a.caption, a.user);
        return QVariant();
    });
}

} // namespace corvan::treasury
