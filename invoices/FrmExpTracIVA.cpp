/*
 * Serves two tasks with one year-choosing dialog, picked by m_mode. In EXPORT mode it has the
 * database prepare the record lines for the session and writes them to a text file; in any other
 * mode it has the list for the year generated anew. ShowForm calls Open, which fills the years,
 * and Conferma then carries out the task. Accepting, rejecting and destruction all end in done,
 * which closes the queries and deletes the session's lines once.
 */
#include "invoices/FrmExpTracIVA.h"

#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataFiles.h"
#include "core/data/DataSet.h"
#include "core/data/SharedSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "base/SaveFileDialog.h"
#include "invoices/VatMiscForms.h"
#include "invoices/VatTableForms.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
const QString kPackage = QStringLiteral("pkElencoCliForn");
const QString kExport = QStringLiteral("EXPORT");
} // namespace

// Returns false both when the user declines to overwrite and when writing fails. The failure has
// already been shown by then, so callers need no message of their own. The question needs a %1,
// which receives the file name without its folder.
bool WriteLinesFile(QWidget* form, const QString& caption, const QString& path, const QStringList& lines, const QString& question)
{
    // The question is asked only if the file exists; for a new path the test stops at the first
    // half.
    if (QFileInfo::exists(path) && ShowMsgDlg(caption, question.arg(QFileInfo(path).fileName()), IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    QString error;
    if (!datafiles::ScriviRigheTracciato(path, lines, &error)) {
        ShowMsgDlg(caption, error, IconError, BtnOk);
        return false;
    }
    Q_UNUSED(form);
    return true;
}

TFormExpTracIVA::TFormExpTracIVA(const QString& mode, QWidget* parent) : QDialog(parent), m_mode(mode)
{
    setObjectName(L("FormExpTracIVA"));
    // With these flags the title bar has no close button; Escape still closes the dialog, through
    // reject and so through done.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Created without SQL, because the source of the years depends on the mode and is chosen in
    // Open.
    CTEserTrac = new TCVOraQuery(SharedSession(), QString(), this);
    CTEserTrac->setObjectName(L("CTEserTrac"));
    // CODSES keeps the lines of other sessions out, ORDER BY NUM fixes their order in the file,
    // and RTRIM drops trailing blanks.
    CTTracciati = new TCVOraQuery(SharedSession(),
        L("SELECT RTRIM(TRACCIATO) AS TRACCIATO, INDTRAC, CODORD, CODSES FROM CTTRACCIATI WHERE INDTRAC = "
          "'E' "
          "AND CODSES = :CODSES ORDER BY NUM"),
        this);
    CTTracciati->setObjectName(L("CTTracciati"));
    auto* root = new QVBoxLayout(this);
    LblTitolo = new QLabel(this);
    LblTitolo->setObjectName(L("LblTitolo"));
    root->addWidget(LblTitolo);
    auto* row = new QHBoxLayout;
    row->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Esercizio"), tr));
    DBEser = new QComboBox(this);
    DBEser->setObjectName(L("DBEser"));
    row->addWidget(DBEser, 1);
    root->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnAnnulla = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    BtnAnnulla->setObjectName(L("BtnAnnulla"));
    BtnConferma = TrCaption(new QPushButton(this), QT_TR_NOOP("Conferma"), tr);
    BtnConferma->setObjectName(L("BtnConferma"));
    buttons->addWidget(BtnAnnulla);
    buttons->addWidget(BtnConferma);
    root->addLayout(buttons);
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { reject(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    setFixedSize(sizeHint().expandedTo(QSize(420, 140)));
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormExpTracIVA::~TFormExpTracIVA()
{
    // Covers a dialog destroyed without having been closed, so that the session's lines are still
    // deleted. Inside a destructor the call resolves to this class's own done.
    if (!m_closed)
        done(QDialog::Rejected);
}

void TFormExpTracIVA::retranslateUi()
{
    setWindowTitle(tr("Spesometro"));
    LblTitolo->setText(m_mode == kExport ? tr("ESPORTAZIONE SU FILE DI TESTO DEL TRACCIATO")
                                                        : tr("GENERAZIONE DELL'ELENCO DEI DOCUMENTI"));
}

bool TFormExpTracIVA::ShowForm(const QString& mode)
{
    TFormExpTracIVA dialog(mode);
    dialog.Open();
    return RunVatForm(dialog) == QDialog::Accepted;
}

// An export offers just the years that CTELECLIFORNREC0 holds. A generation offers the years of
// CFCAPITOLIPEG from the one before the current year on: with ESERCORSO at 2024, those from 2023.
void TFormExpTracIVA::Open()
{
    if (m_mode == kExport)
        CTEserTrac->setSql(L("SELECT DISTINCT ESER FROM CTELECLIFORNREC0 ORDER BY ESER"));
    else
        CTEserTrac->setSql(L("SELECT DISTINCT ESER FROM CFCAPITOLIPEG WHERE ESER IS NOT NULL AND ESER >= "
                             "(SELECT CAST(OPZIONE AS INTEGER) - 1 FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO') ORDER BY ESER"));
    CTEserTrac->open();
    DBEser->clear();
    for (CTEserTrac->first(); !CTEserTrac->eof(); CTEserTrac->next())
        DBEser->addItem(CTEserTrac->fieldByName(L("ESER"))->asString());
    // With no years the index is -1 and the text empty, which Conferma refuses.
    DBEser->setCurrentIndex(DBEser->count() ? 0 : -1);
    forms::HideWaitFrame();
}

bool TFormExpTracIVA::GeneraElenco()
{
    QStringList args{DBEser->currentText(), GetSessionCode(), L("?")};
    return CallStoredFunction(SharedProc(), kPackage, L("fnGeneraEleCliForn"), args);
}

// The stored function must come first; CTTracciati is then closed and reopened so that it reads
// the table as the call left it, and stands on its first line for ScriviFile.
bool TFormExpTracIVA::PreparaTracciato()
{
    QStringList args{DBEser->currentText(), GetSessionCode()};
    if (!CallStoredFunction(SharedProc(), kPackage, L("fnTracEleCliForn"), args))
        return false;
    CTTracciati->close();
    CTTracciati->paramByName(L("CODSES")).setValue(GetSessionCode().toLongLong());
    CTTracciati->open();
    return true;
}

bool TFormExpTracIVA::CancellaTracciati()
{
    QStringList args{GetSessionCode()};
    return CallStoredFunction(SharedProc(), QStringLiteral("pkTracTesor"), L("fnCTTracciatiDel"), args);
}

// Reads from the current line to the end without going back to the first, so it relies on
// PreparaTracciato having just reopened the query; a second call on its own would collect nothing.
bool TFormExpTracIVA::ScriviFile(const QString& path)
{
    QStringList lines;
    for (; CTTracciati->active() && !CTTracciati->eof(); CTTracciati->next())
        lines << CTTracciati->fieldByName(L("TRACCIATO"))->asString();
    if (!WriteLinesFile(this, windowTitle(), path, lines, tr("Il File %1 è esistente. Sovrascrivere? ")))
        return false;
    ShowMsgDlg(windowTitle(), tr("Esportazione completata"), IconInfo, BtnOk);
    return true;
}

bool TFormExpTracIVA::Conferma()
{
    if (DBEser->currentText().trimmed().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati errati o incompleti"), IconWarning, BtnOk);
        return false;
    }
    if (m_mode == kExport) {
        // For 2023 the proposed name is ElencoClientiFornitori2023.ECF.
        const QString proposed = L("ElencoClientiFornitori") + DBEser->currentText() + L(".ECF");
        const QString path = forms::ChooseSaveFile(this, windowTitle(), proposed, L("*.ECF"));
        // The path is asked for first, so cancelling the choice leaves the database alone. The
        // tests stop at the first failure, and the dialog stays open for another try.
        if (path.isEmpty() || !PreparaTracciato() || !ScriviFile(path))
            return false;
        accept();
        return true;
    }
    // Generating replaces what is stored for the year, so nothing is called before an explicit
    // yes.
    if (ShowMsgDlg(windowTitle(),
                   tr("Attenzione! Si sta per generare un nuovo elenco. Tutti i dati presenti per l'annualità verranno eliminati.\n\r"
                      "Sicuri di voler continuare?"),
                   IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    if (!GeneraElenco())
        return false;
    ShowMsgDlg(windowTitle(), tr("Elenco dei Clienti/Fornitori generato con successo."), IconInfo, BtnOk);
    accept();
    return true;
}

// QDialog's accept and reject both come through here. The flag is set before the clean-up, so a
// later call, such as one from the destructor, does not repeat it. The result of the deletion is
// ignored: a failure there does not keep the dialog open.
void TFormExpTracIVA::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        CTEserTrac->close();
        CTTracciati->close();
        CancellaTracciati();
    }
    QDialog::done(result);
}

} // namespace corvan::invoices
