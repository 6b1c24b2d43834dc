/*
 * Sends payment notices as PDF attachments to the creditors picked in a list and keeps a report of
 * the outcome. The constructor lists the creditors from the notice form's selection and proposes
 * subject and text. Conferma() connects to the mail server; then, for each chosen creditor,
 * writeNotice() sets that creditor on the notice form and exports the PDF before the message goes
 * out. The notice form is borrowed, so its creditor is cleared at the end. The notices share one
 * temporary file, so each must be written and sent before the next.
 */
#include "expenditure/prints/FrmDlgMailAvvPag.h"

#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/shell/Mail.h"
#include "expenditure/prints/FrmStampaAvvisoPag.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/LanguageOrderBar.h"
#include "print/PrintClass.h"
#include "values/PrivateFiles.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan::expenditure {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// Stands between the languages inside one memo: the constructor joins with it and compose() splits
// on it, so it must not occur within a language's own text.
const QChar kLanguageSeparator(0x2021);
// When set, it receives the dialog in ShowForm() in place of the modal exec().
TFormDlgMailAvvPag::Driver g_driver;
TFormDlgMailAvvPag::FileChooser g_chooser;

// A memo of at most 255 characters.
QPlainTextEdit* Memo(QWidget* parent, const char* name)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m] {
        if (m->toPlainText().size() > 255) {
            // Signals are blocked so that setPlainText() does not call this handler again. A paste
            // that makes 300 characters keeps the first 255, and the cursor is moved because
            // setPlainText() puts it back at the start. In a bilingual installation the languages
            // and their separators share the limit.
            const QSignalBlocker block(m);
            m->setPlainText(m->toPlainText().left(255));
            m->moveCursor(QTextCursor::End);
        }
    });
    return m;
}

} // namespace

TFormDlgMailAvvPag::Driver TFormDlgMailAvvPag::SetDriver(Driver driver)
{
    // The previous driver is returned so that the caller can put it back.
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

TFormDlgMailAvvPag::FileChooser TFormDlgMailAvvPag::SetFileChooser(FileChooser chooser)
{
    FileChooser old = std::move(g_chooser);
    g_chooser = std::move(chooser);
    return old;
}

void TFormDlgMailAvvPag::ShowForm(const QString& caption, const QString& description, bool custom, TFormStampaAvvisoPag& notices)
{
    // The dialog lives only for this call, so its destructor has cleared the creditor on the
    // notice form before the caller goes on.
    TFormDlgMailAvvPag dialog(notices, description, custom, &notices);
    dialog.setWindowTitle(caption);
    if (g_driver)
        g_driver(dialog);
    else
        dialog.exec();
}

TFormDlgMailAvvPag::TFormDlgMailAvvPag(TFormStampaAvvisoPag& notices, const QString& description, bool custom, QWidget* parent)
    : QDialog(parent), m_notices(notices), m_description(description), m_custom(custom)
{
    setObjectName(L("FormDlgMailAvvPag"));
    const print::OptionSource& options = print::PrintOptions();
    m_bilingual = print::IsInstallazioneBilingue(options);
    auto* root = new QVBoxLayout(this);

    LanguageOrder = print::MakeLanguageOrderBar(this, m_bilingual);
    ToolBarLang = LanguageOrder.bar;
    root->addWidget(ToolBarLang);

    m_recipientsCaption = TrCaption(new QLabel(this), QT_TR_NOOP("Elenco destinatari abilitati per l'invio via eMail dell'avviso di pagamento"), tr);
    root->addWidget(m_recipientsCaption);
    DBTreeCred = new QTreeWidget(this);
    DBTreeCred->setObjectName(L("DBTreeCred"));
    DBTreeCred->setHeaderHidden(true);
    DBTreeCred->setSelectionMode(QAbstractItemView::MultiSelection);
    root->addWidget(DBTreeCred, 1);
    auto* selection = new QHBoxLayout;
    const auto button = [this](QPushButton*& b, const char* name, const char* caption, QBoxLayout* into) {
        b = TrCaption(new QPushButton(this), caption, tr);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default, so Enter could otherwise press one of them,
        // and Conferma starts the sends.
        b->setAutoDefault(false);
        into->addWidget(b);
    };
    button(BtnSelTutti, "BtnSelTutti", QT_TR_NOOP("Seleziona tutti"), selection);
    button(BtnAnnSel, "BtnAnnSel", QT_TR_NOOP("Annulla selezione"), selection);
    button(BtnStampaVerbali, "BtnStampaVerbali", QT_TR_NOOP("Stampa verbali"), selection);
    BtnStampaVerbali->setEnabled(false); // it has no print
    root->addLayout(selection);

    root->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Intestazione eMail "), tr));
    root->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Oggetto"), tr));
    MOggetto = Memo(this, "MOggetto");
    MOggetto->setMaximumHeight(50);
    root->addWidget(MOggetto);
    root->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Messaggio"), tr));
    MMessaggio = Memo(this, "MMessaggio");
    root->addWidget(MMessaggio);

    Plog = new QWidget(this);
    Plog->setObjectName(L("Plog"));
    auto* logLayout = new QVBoxLayout(Plog);
    MLog = new QPlainTextEdit(Plog);
    MLog->setObjectName(L("MLog"));
    MLog->setReadOnly(true);
    logLayout->addWidget(MLog);
    button(BtnSalvaRapporto, "BtnSalvaRapporto", QT_TR_NOOP("Salva rapporto di invio"), logLayout);
    Plog->hide();
    root->addWidget(Plog, 1);

    auto* commands = new QHBoxLayout;
    commands->addStretch(1);
    button(BtnConferma, "BtnConferma", QT_TR_NOOP("Conferma"), commands);
    button(BtnChiudi, "BtnChiudi", QT_TR_NOOP("Chiudi"), commands);
    root->addLayout(commands);

    connect(BtnSelTutti, &QPushButton::clicked, this, &TFormDlgMailAvvPag::SelezionaTutti);
    connect(BtnAnnSel, &QPushButton::clicked, this, &TFormDlgMailAvvPag::AnnullaSelezione);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnSalvaRapporto, &QPushButton::clicked, this, [this] { SalvaRapporto(); });

    // the creditors of the selection who take their notices by e-mail, at an address
    QVariantHash values;
    // The call returns the condition and fills values with its parameters, which are bound by name
    // before the query opens.
    const QString where = m_notices.NoticeSelection(values);
    // Grouping lists a creditor once however many rows the selection holds: three rows for one
    // IDCREDDEB give one node, with the highest name and address by MAX.
    m_recipients = new TCVOraQuery(
        m_notices.NoticeSession(), L("SELECT IDCREDDEB, MAX(CREDITORE) AS CREDITORE, MAX(EMAIL) AS EMAIL FROM VWPRNAVVISIPAGAMENTO WHERE %1 "
                   "AND FLAVVPAG = 'S' AND EMAIL IS NOT NULL GROUP BY IDCREDDEB ORDER BY IDCREDDEB")
                     .arg(where),
        this);
    for (auto v = values.constBegin(); v != values.constEnd(); ++v)
        m_recipients->paramByName(v.key()).setValue(v.value());
    m_recipients->open();
    for (m_recipients->first(); !m_recipients->eof(); m_recipients->next()) {
        const QString id = m_recipients->fieldByName(L("IDCREDDEB"))->asString();
        const QString name = m_recipients->fieldByName(L("CREDITORE"))->asString();
        const QString email = m_recipients->fieldByName(L("EMAIL"))->asString().trimmed();
        auto* node = new QTreeWidgetItem(DBTreeCred, {tr("Creditore : ") + id + L(" - ") + name + L(" - ") + email});
        // The node keeps the id, name and address as data, so Conferma() need not take the
        // translated caption apart.
        node->setData(0, Qt::UserRole, id.toLongLong());
        node->setData(0, Qt::UserRole + 1, name);
        node->setData(0, Qt::UserRole + 2, email);
    }
    m_recipients->close();

    // the default subject and text, each language of the option
    const auto fill = [&](QPlainTextEdit* memo, const char* option) {
        QStringList parts;
        // A language without a text still adds an empty part, so that positions stay fixed for
        // compose(). With "A" for '0', "B" for '1' and nothing for the others, the memo holds A
        // and B followed by two empty parts, with three separators in all. A monolingual
        // installation stops after '0'.
        for (QChar language : {QLatin1Char('0'), QLatin1Char('1'), QLatin1Char('2'), QLatin1Char('3')}) {
            parts << options.option(QString::fromLatin1(option), language).value_or(QString());
            if (!m_bilingual)
                break;
        }
        memo->setPlainText(m_bilingual ? parts.join(kLanguageSeparator) : parts.value(0));
    };
    fill(MMessaggio, "MAILAVVPAGMSGDEFAULT");
    fill(MOggetto, "MAILAVVPAGOGGDEFAULT");
    retranslateUi();
}

TFormDlgMailAvvPag::~TFormDlgMailAvvPag()
{
    // Runs however the dialog is left, so the notice form does not stay on one creditor and no PDF
    // remains in the temporary folder.
    m_notices.SetCreditor(QVariant());
    QFile::remove(AttachmentPath());
}

void TFormDlgMailAvvPag::SetGermanFirst(bool on) { LanguageOrder.SetGermanFirst(on); }

// Empty when the session has no temporary folder, which writeNotice() reports as an error. The
// name is fixed, so each notice takes the place of the one before.
QString TFormDlgMailAvvPag::AttachmentPath() const
{
    const QString folder = SessionTempFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(L("avvpag.pdf"));
}

void TFormDlgMailAvvPag::SelezionaTutti() { DBTreeCred->selectAll(); }
void TFormDlgMailAvvPag::AnnullaSelezione() { DBTreeCred->clearSelection(); }

// Puts the first two languages in the order chosen on the bar and ignores further parts. With
// separator "/", the parts A and B give "A/B", or "B/A" when FirstLanguage() is '1'. A monolingual
// text is returned as typed.
QString TFormDlgMailAvvPag::compose(const QPlainTextEdit* memo, const QString& separator) const
{
    const QString text = memo->toPlainText();
    if (!m_bilingual)
        return text;
    const QStringList parts = text.split(kLanguageSeparator);
    const QString first = parts.value(0), second = parts.value(1);
    return LanguageOrder.FirstLanguage() == QLatin1Char('1') ? second + separator + first : first + separator + second;
}

bool TFormDlgMailAvvPag::writeNotice(const QVariant& creditor, QString& error)
{
    const QString path = AttachmentPath();
    // The previous creditor's PDF goes first, so that a failure further down cannot leave it in
    // place as this creditor's notice.
    QFile::remove(path);
    if (path.isEmpty()) {
        error = tr("Cartella temporanea non disponibile");
        return false;
    }
    // Must come before the count and the report, which both work on the notice form's current
    // selection.
    m_notices.SetCreditor(creditor);
    // a creditor whose notice has no rows any more gets no message, and no box interrupts the sends
    QVariantHash values;
    // NoticeSelection() is asked again because the creditor has changed since the constructor; it
    // also fills values, which the loop below binds.
    TCVOraQuery rows(m_notices.NoticeSession(), L("SELECT COUNT(*) AS N FROM VWPRNAVVISIPAGAMENTO WHERE %1").arg(m_notices.NoticeSelection(values)));
    for (auto v = values.constBegin(); v != values.constEnd(); ++v)
        rows.paramByName(v.key()).setValue(v.value());
    rows.open();
    if (rows.fieldByName(L("N"))->asInteger() == 0) {
        error = tr("Dati non trovati");
        return false;
    }
    std::shared_ptr<report::Document> doc = m_notices.Report();
    if (!doc) {
        error = tr("Dati non trovati");
        return false;
    }
    PrivateSaveFile file(path);
    // The PDF is written to workPath(), and commit() is reached only after a successful export. An
    // export error keeps its own text; otherwise the file's error is used.
    if (!file.open() || !report::exportPdf(*doc, file.workPath(), &error) || !file.commit()) {
        if (error.isEmpty())
            error = file.errorString();
        return false;
    }
    return true;
}

bool TFormDlgMailAvvPag::Conferma()
{
    const QList<QTreeWidgetItem*> chosen = DBTreeCred->selectedItems();
    if (chosen.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Selezionare almeno un destinatario"), IconWarning, BtnOk);
        return false;
    }
    QString from, name;
    // Connecting comes before anything is disabled, so a failed connection leaves the dialog as it
    // was, ready for another try.
    if (!ConnectMailServer(from, name))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Plog->show();
    for (QWidget* w : std::initializer_list<QWidget*>{BtnConferma, BtnChiudi, BtnSelTutti, BtnAnnSel, DBTreeCred, MOggetto, MMessaggio})
        w->setEnabled(false);
    // Paints at once instead of waiting for the event loop, to which this function does not return
    // until the last send is over.
    repaint();
    QStringList log{tr(" Avvisi di pagamento relativi a :"), m_description};
    MLog->setPlainText(log.join(QLatin1Char('\n')));
    // Subject and body are composed once and are the same for every creditor; only the attachment
    // and the address change.
    const QString subject = compose(MOggetto, L("/"));
    const QString body = compose(MMessaggio, L("\n\r"));
    for (QTreeWidgetItem* node : chosen) {
        const QString id = node->data(0, Qt::UserRole).toString(), creditor = node->data(0, Qt::UserRole + 1).toString(),
                      email = node->data(0, Qt::UserRole + 2).toString();
        // Declared inside the loop so that one creditor's error text cannot show up in the next
        // one's log line.
        QString error;
        // no message goes without its notice
        const bool sent = writeNotice(node->data(0, Qt::UserRole), error) && SendMail(error, this, QString(), QString(), email, subject, body, AttachmentPath());
        // A failure is only logged, and the loop goes on with the next creditor. Conferma()
        // therefore returns true once the sends have been tried, even if some failed; the log
        // tells which.
        log << (sent ? tr("Creditore : ") + id + L(" - ") + creditor + tr(" - Invio riuscito a ") + email
                     : tr("Creditore : ") + id + L(" - ") + creditor + tr(" - Invio non riuscito a ") + email + tr(" riscontrato errore : ") + error);
        MLog->setPlainText(log.join(QLatin1Char('\n')));
    }
    // The creditor is cleared before the dialog closes, so the notice form is back on its whole
    // selection as soon as the sends end.
    m_notices.SetCreditor(QVariant());
    QFile::remove(AttachmentPath());
    DisconnectMailServer();
    QApplication::restoreOverrideCursor();
    return true;
}

bool TFormDlgMailAvvPag::SalvaRapporto()
{
    const QString proposed = L("MailLog.Txt");
    // An empty path means that the user gave up, which returns false without a message; a failed
    // write shows one.
    const QString path = g_chooser ? g_chooser(this, proposed)
                                   : QFileDialog::getSaveFileName(this, QString(), proposed, tr("File di testo (*.txt)"));
    if (path.isEmpty())
        return false;
    QString error;
    if (!WritePrivateFile(path, MLog->toPlainText().toUtf8() + "\n", &error)) {
        ShowMsgDlg(windowTitle(), path + L("\n") + error, IconError, BtnOk);
        return false;
    }
    return true;
}

void TFormDlgMailAvvPag::retranslateUi() { RetranslateCaptions(this); }

void TFormDlgMailAvvPag::changeEvent(QEvent* event)
{
    // Captions are set again when the application's language changes while the dialog is open; the
    // memos' texts are left alone, since the user may have edited them.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::expenditure
