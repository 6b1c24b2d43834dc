// The electronic-invoice commands of the invoice form. The server composes every document and stages
// it; the client writes the staged lines in the encoding the document declares, shows a file through
// the stylesheet of the options taken from the file's own folder (libxslt, into an HTML page the desktop
// opens), and reads received files, whose invoices the server books in one call, all or none.

#include "invoices/FrmFattureXml.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CallFeedback.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/shell/Shell.h"
#include "core/shell/XslTransform.h"
#include "core/table/DialogHelpers.h"
#include "invoices/DMIva.h"
#include "invoices/DMVwGestFatture.h"
#include "invoices/FattureXmlFile.h"
#include "invoices/FrmFatture.h"
#include "movements/BoundCondition.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementFormTools.h"
#include "values/PrivateFiles.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

namespace corvan::invoices
{

namespace
{

QString L(const char* s)
{
    return QString::fromUtf8(s);
}

TFattureXml::FileChooser& ChooserSlot()
{
    static TFattureXml::FileChooser chooser;
    return chooser;
}


// A name the server gave, or one stored: a file name, never a path (blanks are allowed).
bool PlainName(const QString& name)
{
    return SafeFileName(name);
}

QString XmlPath(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name + L(".xml"));
}

QPushButton* Command(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(L(name));
    SetTrCaptionIn(b, "corvan::invoices::TFattureXml", caption);
    return b;
}

} // namespace

void TFattureXml::SetFileChooser(FileChooser chooser)
{
    ChooserSlot() = std::move(chooser);
}

TFattureXml::TFattureXml(TFormFatture* form)
    : QObject(form)
    , m_form(form)
{
    setObjectName(L("FattureXml"));
    QGroupBox* group = form->GrpFattEl;
    auto* grid = qobject_cast<QGridLayout*>(group->layout());
    LNomeFileNot = new QLabel(group);
    LNomeFileNot->setObjectName(L("LNomeFileNot"));
    LNomeFileNot->setTextInteractionFlags(Qt::TextSelectableByMouse);
    BtnEsportaXml = Command(group, "BtnEsportaXml", QT_TR_NOOP("Esporta XML"));
    BtnRigeneraXml = Command(group, "BtnRigeneraXml", QT_TR_NOOP("Rigenera XML"));
    BtnAggiornaProt = Command(group, "BtnAggiornaProt", QT_TR_NOOP("Aggiorna dati dal Protocollo"));
    BtnVisualizzaXml = Command(group, "BtnVisualizzaXml", QT_TR_NOOP("Visualizza"));
    BtnNotificaXml = Command(group, "BtnNotificaXml", QT_TR_NOOP("Accetta"));
    BtnVisualizzaNot = Command(group, "BtnVisualizzaNot", QT_TR_NOOP("Visualizza"));
    auto* invoiceRow = new QHBoxLayout;
    for (QPushButton* b : {BtnVisualizzaXml, BtnEsportaXml, BtnRigeneraXml, BtnAggiornaProt})
        invoiceRow->addWidget(b);
    invoiceRow->addStretch();
    auto* noticeRow = new QHBoxLayout;
    noticeRow->addWidget(LNomeFileNot, 1);
    noticeRow->addWidget(BtnNotificaXml);
    noticeRow->addWidget(BtnVisualizzaNot);
    if (grid) {
        const int row = grid->rowCount();
        grid->addLayout(invoiceRow, row, 0, 1, 3);
        grid->addLayout(noticeRow, row + 1, 0, 1, 3);
    }

    // the import bar goes at the end of the tool row
    PnlImportXml = new QWidget(form);
    PnlImportXml->setObjectName(L("PnlImportXml"));
    auto* bar = new QHBoxLayout(PnlImportXml);
    bar->setContentsMargins(0, 0, 0, 0);
    auto* office = new QLabel(PnlImportXml);
    SetTrCaptionIn(office, "corvan::invoices::TFattureXml", QT_TR_NOOP("Ufficio IPA"));
    bar->addWidget(office);
    DBLkUffIPAImport = table::Combo(
        PnlImportXml, "DBLkUffIPAImport", nullptr, "CODUFFICIOIPA", { L("CODUFFICIOIPA\t15\t") });
    DBLkUffIPAImport->setMinimumWidth(120);
    bar->addWidget(DBLkUffIPAImport);
    BtnImportXml = new QToolButton(PnlImportXml);
    BtnImportXml->setObjectName(L("BtnImportXml"));
    SetTrCaptionIn(BtnImportXml, "corvan::invoices::TFattureXml", QT_TR_NOOP("Import XML"));
    bar->addWidget(BtnImportXml);
    if (auto* root = qobject_cast<QBoxLayout*>(form->layout()))
        for (int i = 0; i < root->count(); ++i)
            if (auto* row = qobject_cast<QBoxLayout*>(root->itemAt(i)->layout()); row && row->indexOf(form->btnLast) >= 0) {
                row->addWidget(PnlImportXml);
                break;
            }

    connect(BtnEsportaXml, &QAbstractButton::clicked, this, &TFattureXml::EsportaXmlClick);
    connect(BtnRigeneraXml, &QAbstractButton::clicked, this, &TFattureXml::RigeneraXmlClick);
    connect(BtnAggiornaProt, &QAbstractButton::clicked, this, &TFattureXml::AggiornaProtocolloClick);
    connect(BtnVisualizzaXml, &QAbstractButton::clicked, this, &TFattureXml::VisualizzaXmlClick);
    connect(BtnNotificaXml, &QAbstractButton::clicked, this, &TFattureXml::NotificaClick);
    connect(BtnVisualizzaNot, &QAbstractButton::clicked, this, &TFattureXml::VisualizzaNotificaClick);
    connect(BtnImportXml, &QAbstractButton::clicked, this, &TFattureXml::ImportXmlClick);
    DBLkUffIPAImport->installEventFilter(this);
}

// The offices offered are read again as the list drops down; none left clears the choice.
bool TFattureXml::eventFilter(QObject* watched, QEvent* event)
{
    const bool dropping = event->type() == QEvent::MouseButtonPress ||
        (event->type() == QEvent::KeyPress &&
         (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4 ||
          (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && (static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier))));
    if (watched == DBLkUffIPAImport && dropping && m_form->Iva()) {
        TDataSet* offices = m_form->Iva()->CIFATXMLUffici;
        movements::form::RefreshKeep(offices, tr("Importazione Fatture XML"));
        if (!movements::form::HasRows(offices))
            DBLkUffIPAImport->SetLookupValue(QString());
    }
    return QObject::eventFilter(watched, event);
}

QString TFattureXml::field(const char* name) const
{
    TDMIva* iva = m_form->Iva();
    if (!iva || m_form->Mode == TFormFatture::ModeInserimento)
        return QString();
    return table::Field(iva->CIFatture, name).trimmed();
}

bool TFattureXml::call(const char* function, QStringList& args)
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    return CallStoredFunction(g ? g->Proc() : nullptr, L("pkIVAFattAliqRit"), L(function), args);
}

void TFattureXml::ApplicaTipo()
{
    const bool purchases = m_form->Purchases();
    m_form->GrpFattEl->setVisible(true);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnNotificaXml, BtnVisualizzaNot, LNomeFileNot, PnlImportXml, m_form->EdtIdSdi})
        w->setVisible(purchases);
    // the caption of the exchange system's identifier stands left of it
    if (auto* grid = qobject_cast<QGridLayout*>(m_form->GrpFattEl->layout()))
        if (QLayoutItem* caption = grid->itemAtPosition(1, 0); caption && caption->widget())
            caption->widget()->setVisible(purchases);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnEsportaXml, BtnRigeneraXml, BtnAggiornaProt})
        w->setVisible(!purchases);
    if (TDMIva* iva = m_form->Iva(); iva && purchases) {
        movements::form::OpenSafe(iva->CIFATXMLUffici, tr("Importazione Fatture XML"));
        DBLkUffIPAImport->SetLookupTable(iva->DSFATXMLUffici);
    }
    Abilita();
}

void TFattureXml::Abilita()
{
    if (!m_form->Iva())
        return;
    const QString& m = m_form->Mode;
    const bool browse = m == TFormFatture::ModeRicerca || m == TFormFatture::ModeViste;
    const bool file = !field("NOMEFILE").isEmpty();
    const QString notice = field("NOMEFILENOT");
    LNomeFileNot->setText(notice);
    BtnNotificaXml->setText(field("DTAANN").isEmpty() ? tr("Accetta") : tr("Rifiuta"));
    BtnVisualizzaXml->setEnabled(browse && file);
    BtnRigeneraXml->setEnabled(browse && file);
    BtnAggiornaProt->setEnabled(browse && file);
    BtnEsportaXml->setEnabled(browse && !field("TIPDOCXML").isEmpty());
    BtnNotificaXml->setEnabled(browse && file && notice.isEmpty());
    BtnVisualizzaNot->setEnabled(browse && !notice.isEmpty());
    PnlImportXml->setEnabled(m == TFormFatture::ModeViste);
}

// --- export ------------------------------------------------------------------------------------------------

void TFattureXml::EsportaXmlClick()
{
    const QString question = field("NOMEFILE").isEmpty()
        ? tr("Sicuri di voler continuare?")
        : tr("Verrà creato un nuovo file XML con progressivo diverso. Sicuri di voler continuare?");
    creaNuovo(tr("Esportazione Fattura XML"), question, QString(), false);
}

void TFattureXml::creaNuovo(const QString& caption, const QString& question, const QString& folder, bool notification)
{
    if (ShowMsgDlg(caption, question, IconInfo, BtnSi | BtnNo) != ResultYes)
        return;
    // the new name and file are the server's: the invoice is shown again with them
    if (CreaFileXml(QString(), folder, notification)) {
        m_form->AggiornaDati();
        m_form->MostraFattura();
        m_form->AbilitaComandi();
    }
}

void TFattureXml::RigeneraXmlClick()
{
    if (ShowMsgDlg(tr("Esportazione Fattura XML"), tr("Verrà rigenerato il file XML. Continuare?"), IconInfo, BtnSi | BtnNo) != ResultYes)
        return;
    CreaFileXml(field("NOMEFILE"), field("DIRFILE"), false);
}

void TFattureXml::AggiornaProtocolloClick()
{
    const QString id = m_form->GetIdFattura();
    if (id.isEmpty())
        return;
    QStringList args{id, GetSessionCode(), L("?")};
    if (!call("fnProtGenUpd", args))
        return;
    m_form->AggiornaDati();
    m_form->MostraFattura();
    m_form->AbilitaComandi();
}

void TFattureXml::NotificaClick()
{
    const QString question = field("DTAANN").isEmpty()
        ? tr("Verrà creato il file XML di Notifica di ACCETTAZIONE della fattura. Sicuri di voler continuare?")
        : tr("Verrà creato il file XML di Notifica di RIFIUTO della fattura. Sicuri di voler continuare?");
    creaNuovo(tr("Esportazione Notifica XML"), question, field("DIRFILE"), true);
}

bool TFattureXml::CreaFileXml(const QString& name, const QString& storedFolder, bool notification)
{
    const QString caption = tr("Esportazione XML");
    const bool purchases = m_form->Purchases();
    bool success = true;
    QString folder = storedFolder.trimmed();
    if (folder.isEmpty()) {
        // the received files and their notifications live in the purchases' folder
        folder = m_form->Option(purchases ? L("FATACQPATHXML") : L("FATVENPATHXML"));
        if (folder.isEmpty()) {
            ShowMsgDlg(caption, tr("Path di rete non presente nelle parametrizzazioni"), IconError, BtnOk);
            success = false;
        }
    }
    folder = ResolveXmlFolder(folder);
    if (success && !QFileInfo(folder).isDir()) {
        ShowMsgDlg(caption, tr("Path di rete per le fatture non valido."), IconError, BtnOk);
        success = false;
    }
    if (success && m_form->Mode == TFormFatture::ModeRicerca)
        m_form->ImpostaModo(TFormFatture::ModeModifica);
    if (!success || m_form->Mode != TFormFatture::ModeModifica)
        return success;
    forms::ShowWaitFrame(m_form->StatusBar, forms::WaitWorking);
    const QString id = m_form->GetIdFattura();
    // the kind and the name of the file the server staged; empty when it staged nothing
    QString kind, written;
    if (purchases && notification) {
        QStringList args{id, field("IDENTIFICATIVOSDI"), folder, name, GetSessionCode(), L("?"), L("?")};
        if (call("fnEsitoXmlFattA", args)) {
            kind = L("XN");
            written = args.value(5);
        }
    } else if (purchases) {
        QStringList args{folder, name, GetSessionCode(), L("?")};
        if (PlainName(name) && call("fnExpXmlFattA", args)) {
            kind = L("XA");
            written = name;
        }
    } else {
        QStringList args{id, folder, name, GetSessionCode(), L("?"), L("?")};
        if (call("fnExpXmlFattV", args)) {
            kind = L("XV");
            written = args.value(4);
        }
    }
    success = !kind.isEmpty() && PlainName(written);
    if (success) {
        QString why;
        if (!ScriviTracciatoXml(kind, written, folder, &why)) {
            // the staged rows stay for another try; the view writes a missing file again
            ShowMsgDlg(caption, tr("Il file %1 non può essere scritto: %2").arg(XmlPath(folder, written), why), IconError, BtnOk);
            success = false;
        } else if (kind == QLatin1String("XV")) {
            QStringList clear{GetSessionCode()};
            movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
            CallStoredFunction(g ? g->Proc() : nullptr, L("pkTracTesor"), L("fnCTTracciatiDel"), clear);
        }
    }
    forms::HideWaitFrame();
    m_form->ImpostaModo(TFormFatture::ModeRicerca);
    return success;
}

bool TFattureXml::ScriviTracciatoXml(const QString& kind, const QString& name, const QString& folder, QString* error)
{
    TDMIva* iva = m_form->Iva();
    const QString path = XmlPath(folder, name);
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!iva || !PlainName(name))
        return fail(tr("nome di file non valido"));
    movements::BoundCondition only;
    only.add(L("INDTRAC = :XMLKIND AND CODSES = :XMLSES"));
    only.bind(L("XMLKIND"), kind);
    only.bind(L("XMLSES"), GetSessionCode().toLongLong());
    TCVOraQuery* rows = iva->CTExportFat;
    QString text;
    try {
        rows->close();
        movements::ApplyBoundCondition(rows, only);
        rows->open();
        // composed documents are lines ended by CR LF; a received file's rows carry its own line ends
        const QString end = kind == QLatin1String("XA") ? QString() : L("\r\n");
        for (rows->first(); !rows->eof(); rows->next())
            text += rows->fieldValue(L("TRACCIATO")).toString() + rows->fieldValue(L("TRACCIATO1")).toString() + end;
        rows->close();
    } catch (const std::exception& e) {
        rows->close();
        return fail(QString::fromUtf8(e.what()));
    }
    QByteArray bytes;
    QString why;
    if (!EncodeXmlText(text, bytes, &why))
        return fail(why);
    if (QString e; !WritePrivateFile(path, bytes, &e))
        return fail(e);
    return true;
}

// --- view --------------------------------------------------------------------------------------------------

void TFattureXml::VisualizzaXmlClick()
{
    mostra(field("NOMEFILE"), field("DIRFILE"), "FATXSL", false);
}

void TFattureXml::VisualizzaNotificaClick()
{
    mostra(field("NOMEFILENOT"), field("DIRFILENOT"), "FATECXSL", true);
}

void TFattureXml::mostra(const QString& name, const QString& storedFolder, const char* xslOption, bool notification)
{
    const QString caption = tr("Visualizzazione XML");
    const QString xsl = m_form->Option(L(xslOption));
    if (xsl.isEmpty()) {
        ShowMsgDlg(caption, tr("Foglio di Stile non impostato nelle paramentrizzazioni"), IconInfo, BtnOk);
        return;
    }
    const QString folder = ResolveXmlFolder(storedFolder);
    // the stylesheet is a file of the XML's own folder, never a path elsewhere
    const QString sheet = QDir(folder).filePath(xsl);
    if (!PlainName(xsl) || !QFileInfo(sheet).isFile()) {
        ShowMsgDlg(caption, tr("Foglio di Stile non presente nel Path di rete specificato"), IconInfo, BtnOk);
        return;
    }
    if (!PlainName(name))
        return;
    const QString xml = XmlPath(folder, name);
    if (!QFileInfo(xml).isFile()) {
        const QString text = notification
            ? tr("La Notifica non è presente nel path specificato. Verrà rigenerato dai dati presenti in fattura con lo stesso nome")
            : m_form->Purchases()
            ? tr("Il file non è presente nel path specificato. Verrà rigenerato dal salvataggio fatto sul DB in fase di importazione")
            : tr("Il file non è presente nel path specificato. Verrà rigenerato dai dati presenti in fattura con lo stesso nome");
        ShowMsgDlg(caption, text, IconInfo, BtnOk);
        if (!CreaFileXml(name, storedFolder, notification) || !QFileInfo(xml).isFile())
            return;
    }
    // a folder of the user's alone: a page under a name others can guess is never written through
    if (!m_pages || !m_pages->isValid())
        m_pages = std::make_shared<QTemporaryDir>();
    if (!m_pages->isValid()) {
        ShowMsgDlg(caption, tr("Il file %1 non può essere visualizzato: %2").arg(xml, m_pages->errorString()), IconError, BtnOk);
        return;
    }
    const QString html = QDir(m_pages->path()).filePath(name + L(".html"));
    QString error;
    if (!TransformXmlFile(xml, sheet, html, &error)) {
        ShowMsgDlg(caption, tr("Il file %1 non può essere visualizzato: %2").arg(xml, error), IconError, BtnOk);
        return;
    }
    OpenInBrowser(html);
}

// --- import ------------------------------------------------------------------------------------------------

void TFattureXml::ImportXmlClick()
{
    const QString caption = tr("Importazione Fatture XML");
    if (m_form->Mode != TFormFatture::ModeViste || !m_form->Iva())
        return;
    if (m_form->Option(L("FATACQPATHXML")).isEmpty()) {
        ShowMsgDlg(caption, tr("Path di rete non presente nelle parametrizzazioni"), IconError, BtnOk);
        return;
    }
    if (m_form->Option(L("FATXSL")).isEmpty()) {
        ShowMsgDlg(caption, tr("Foglio di Stile non impostato nelle paramentrizzazioni"), IconError, BtnOk);
        return;
    }
    TCVOraQuery* index = m_form->Iva()->CIFatXml;
    const QString office = DBLkUffIPAImport->LookupValue().trimmed();
    movements::BoundCondition byOffice;
    if (!office.isEmpty()) {
        byOffice.add(L("CODUFFICIOIPA = :XMLUFF"));
        byOffice.bind(L("XMLUFF"), office);
    }
    movements::ApplyBoundCondition(index, byOffice);
    if (!movements::form::OpenSafe(index, caption))
        return;
    index->refresh();
    if (movements::form::HasRows(index)) {
        const QString question = office.isEmpty()
            ? tr("Sono presenti fatture da importare dal documenetale. Proseguire?")
            : tr("Proseguire con l'importazione delle fatture dell'ufficio ") + office + L("?");
        if (ShowMsgDlg(caption, question, IconInfo, BtnSi | BtnNo) != ResultYes)
            return;
        index->refresh();
    }
    if (movements::form::HasRows(index))
        importaDaIndice(office);
    else
        importaScelto();
}

void TFattureXml::importaDaIndice(const QString&)
{
    const QString caption = tr("Importazione Fatture XML");
    TCVOraQuery* index = m_form->Iva()->CIFatXml;
    const QString option = m_form->Option(L("FATACQPATHXML"));
    // the rows to read, taken first: each booking changes the index
    struct Row {
        QString name, folder, protocol, date;
    };
    std::vector<Row> rows;
    static const QRegularExpression iso(L("^(\\d{4})-(\\d{2})-(\\d{2})"));
    for (index->first(); !index->eof(); index->next()) {
        QString date = table::Field(index, "DTAPROTGENEXT").trimmed();
        if (const auto m = iso.match(date); m.hasMatch())
            date = m.captured(3) + L("/") + m.captured(2) + L("/") + m.captured(1);
        rows.push_back({ table::Field(index, "NOMEFILE").trimmed(), table::Field(index, "DIRFILE").trimmed(),
            table::Field(index, "NUMPROTGENEXT").trimmed(), date });
    }
    forms::ShowWaitFrame(m_form->StatusBar, forms::WaitWorking);
    for (const Row& r : rows) {
        QString folder = ResolveXmlFolder(r.folder), folderText = r.folder;
        if (r.folder.isEmpty() || !QFileInfo(folder).isDir()) {
            folder = ResolveXmlFolder(option);
            folderText = option;
            if (!QFileInfo(folder).isDir()) {
                forms::HideWaitFrame();
                ShowMsgDlg(caption, tr("Path di rete per le fatture non valido:") + option, IconError, BtnOk);
                return;
            }
        }
        const QString path = XmlPath(folder, r.name);
        if (!PlainName(r.name) || !QFileInfo(path).isFile()) {
            forms::HideWaitFrame();
            ShowMsgDlg(caption, tr("File ") + r.name + tr(" non presente nel path ") + folderText, IconError, BtnOk);
            return;
        }
        // a file refused (its message shown) ends only itself: the next ones are read all the same
        ImportaFattXml(path, r.folder.isEmpty() ? option : r.folder, r.name, r.protocol, r.date, true);
        QApplication::processEvents();
    }
    forms::HideWaitFrame();
    dopoImportazione();
}

void TFattureXml::importaScelto()
{
    const QString caption = tr("Importazione Fatture XML");
    const QString folder = ResolveXmlFolder(m_form->Option(L("FATACQPATHXML")));
    if (!QFileInfo(folder).isDir()) {
        ShowMsgDlg(caption, tr("Path di rete nelle Personalizzazioni per le fatture Acq. non valido."), IconError, BtnOk);
        return;
    }
    const QString path = ChooserSlot() ? ChooserSlot()(m_form, folder)
                                       : QFileDialog::getOpenFileName(m_form, tr("Ricerca Fattura XML"), folder,
                                                                      tr("File XML (*.xml);;All files (*.*)"));
    if (path.isEmpty())
        return;
    forms::ShowWaitFrame(m_form->StatusBar, forms::WaitWorking);
    const QString name = QFileInfo(path).fileName().chopped(std::min<qsizetype>(4, QFileInfo(path).fileName().size()));
    ImportaFattXml(path, FolderTextOf(path), name, QString(), QString(), false);
    forms::HideWaitFrame();
    dopoImportazione();
}

void TFattureXml::dopoImportazione()
{
    // the list shows the invoices not yet protocolled
    if (m_form->DBLKEser) {
        m_form->DBLKEser->SetLookupValue(L(TDMVwGestFatture::NotProtocolled));
        m_form->YearChanged();
    }
    m_form->AggiornaDati();
    m_form->AbilitaComandi();
}

bool TFattureXml::ImportaFattXml(const QString& filePath, const QString& folderText, const QString& name, const QString& protocol,
                                 const QString& protocolDate, bool fromIndex)
{
    const QString caption = tr("Importazione Fatture XML");
    QStringList check{name, folderText, GetSessionCode(), L("?")};
    // a file already imported is passed over: the check has said why
    if (!call("fnContrImportXML", check))
        return true;
    // a file above the limit is not read whole, one with a document type not parsed at all
    const XmlReading r = ReadReceivedFile(filePath, name, MaxReceivedBytes(m_form->Option(L("FATACQMAXMB"))));
    switch (r.status) {
    case XmlReading::TooLarge:
    case XmlReading::Doctype:
    case XmlReading::ParseError:
        ShowMsgDlg(caption, tr("Errore nel file ") + name + L(".xml \n\r") + r.message, IconError, BtnOk);
        return false;
    case XmlReading::WrongRoot:
        ShowMsgDlg(caption, tr("Il file selezionato non ha un formato corretto.") + L("\n") + r.message, IconNone, BtnOk);
        return false;
    case XmlReading::MissingElement:
    case XmlReading::InvalidValue:
        ShowMsgDlg(caption, (fromIndex ? tr("Errore durante la lettura del file xml: ") + name : tr("Errore durante la lettura del file xml")) +
                                L("\n") + r.message,
                   IconError, BtnOk);
        return false;
    case XmlReading::Ok:
        break;
    }
    QStringList args{folderText, name, protocol, protocolDate, QString::fromLatin1(r.text.toUtf8().toBase64()), r.plan, GetSessionCode(),
                     L("?"), L("?")};
    // the wait frame's bar counts the invoices booked while the call runs, painted at once: the call
    // holds the window's thread
    QElapsedTimer painted;
    painted.start();
    const TCallProgressScope listening([&painted, name](qint64 done, qint64 total) {
        forms::TFrameGestAttesa* frame = forms::CurrentWaitFrame();
        if (!frame || (done < total && painted.elapsed() < 100))
            return;
        QProgressBar* bar = frame->Animation();
        bar->setRange(0, int(total));
        bar->setValue(int(done));
        bar->setTextVisible(true);
        bar->setFormat(tr("%1: fattura %2 di %3").arg(name).arg(done).arg(total));
        bar->repaint();
        painted.restart();
    });
    return call("fnImportaFileXml", args);
}

} // namespace corvan::invoices
