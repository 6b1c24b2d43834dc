/*
 * Builds two modal dialogs: one shows the versions of the program, the schema and the database
 * engine together with the body and the user, the other a fixed set of explanatory texts. The
 * first lays out its labels and its list of links in the constructor and only then calls fill(),
 * which reads the shared data module in whatever state the log-in has reached. A version that
 * cannot be read is shown as "non reperibile". The addresses of the links travel in the items'
 * user data, and fill() completes the one for assistance with the body and the user it found.
 */
#include "core/main/FrmInfo.h"
#include "core/controls/Captions.h"

#include "values/MultiLang.h"
#include "values/TextHelpers.h"
#include "core/main/FrmDMMain.h"

#include <QEvent>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace corvan {

namespace {
// Values of the installation: the supplier's addresses.
const QString SupportMail = QStringLiteral("assistenza@corvan.example");
const QString SupportSite = QStringLiteral("https://assistenza.corvan.example");
const QString SupplierSite = QStringLiteral("https://www.corvan.example");
const QString RemoteCode = QStringLiteral("https://assistenza.corvan.example/codice");
const QString RemoteRequest = QStringLiteral("https://assistenza.corvan.example/richiesta?servizio=corvan");

QString dotted(const QString& digits)
{
    QStringList parts;
    for (QChar c : digits.left(4))
        parts << QString(c);
    return parts.join(QLatin1Char('.'));
}

// Asks the engine itself. The statement depends on the Qt driver's name, and every driver other
// than QPSQL is asked as SQLite. A statement that fails or gives no row yields an empty text,
// which the caller turns into its "not available" wording.
QString serverVersion(TCVOraSession* s)
{
    QSqlDatabase db = s->database();
    QSqlQuery q(db);
    const bool pg = db.driverName() == QLatin1String("QPSQL");
    if (!q.exec(pg ? QStringLiteral("SHOW server_version") : QStringLiteral("SELECT sqlite_version()")) || !q.next())
        return {};
    return (pg ? QStringLiteral("PostgreSQL ") : QStringLiteral("SQLite ")) + q.value(0).toString();
}
} // namespace

TFormInfo::TFormInfo(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormInfo"));
    TrCaption(this, QT_TR_NOOP("Informazioni su @-Corvan"), tr, CaptionRole::WindowTitle);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    auto* root = new QVBoxLayout(this);
    auto* title = TrCaption(new QLabel(this), QT_TR_NOOP("@-Corvan - Servizio Finanziario"), tr);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #1f3c6e;"));
    root->addWidget(title);
    auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        root->addWidget(l);
        return l;
    };
    LVersione = label("LVersione", tr("Versione Applicativo: non disponibile"));
    LVersioneDb = label("LVersioneDb", tr("Versione DataBase  : non disponibile"));
    LVersioneOracle = label("LVersioneOracle", tr("Versione motore DB :"));
    LType = label("LType", QString());
    LEnte = label("LEnte", QString());
    LUtente = label("LUtente", QString());
    Label5 = label("Label5", QStringLiteral("E-Mail: <a href=\"mailto:%1?subject=Informazioni\">%1</a>").arg(SupportMail));
    // The helper above allows only selection with the mouse, which would leave the link dead;
    // these flags add clicking and keyboard use, and the next call hands the address to the
    // desktop.
    Label5->setTextInteractionFlags(Qt::TextBrowserInteraction);
    Label5->setOpenExternalLinks(true);
    fcTreeView1 = new QTreeWidget(this);
    fcTreeView1->setObjectName(QStringLiteral("fcTreeView1"));
    fcTreeView1->setHeaderHidden(true);
    fcTreeView1->setFixedHeight(120);
    // The order of the calls counts: fill() and AssistanceAddress() reach the request as top-level
    // item 4, with the blank spacer counted as item 2. A node put in before it would shift that
    // index.
    auto node = [&](const QString& text, const QString& url) {
        auto* i = new QTreeWidgetItem(fcTreeView1, { text });
        i->setData(0, Qt::UserRole, url);
    };
    node(QStringLiteral("Sito: ") + SupplierSite, SupplierSite);
    node(QStringLiteral("Aggiornamenti: ") + SupportSite, SupportSite);
    node(QString(), QString());
    node(tr("Assistenza On-Line: con codice a 6 cifre"), RemoteCode);
    node(tr("Assistenza On-Line: richiesta di assistenza"), RemoteRequest);
    connect(fcTreeView1, &QTreeWidget::itemActivated, this, [](QTreeWidgetItem* i) {
        const QString url = i->data(0, Qt::UserRole).toString();
        // The spacer has an empty address, so activating it does nothing.
        if (!url.isEmpty())
            QDesktopServices::openUrl(QUrl(url));
    });
    root->addWidget(fcTreeView1);
    auto* ok = TrCaption(new QPushButton(this), QT_TR_NOOP("Ok"), tr);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    root->addWidget(ok, 0, Qt::AlignRight);
    // Comes after all labels and nodes exist, because fill() writes to them without a null test;
    // the size is then fitted to the final texts.
    fill();
    adjustSize();
}

// Distinguishes three states. While the list of connections is open nobody is logged in, and its
// current row gives the description and the user name for the version query; with a connected
// session the options give the texts; otherwise type, name and comment stay empty.
void TFormInfo::fill()
{
    const QString v = GetProgramVersion();
    LVersione->setText(tr("Versione Applicativo: ") + (v.isEmpty() ? tr("non reperibile") : v));
    QString schema, type, name, comment;
    try {
        if (DMMain && DMMain->CFConnessioni->active()) {
            type = DMMain->CFConnessioni->isEmpty() ? QString() : DMMain->CFConnessioni->fieldByName(QStringLiteral("DESCONNESSIONE"))->asString();
            comment = tr("Utente non connesso");
            schema = GetSchemaVersion(DMMain->CFConnessioni->isEmpty() ? QString() : DMMain->CFConnessioni->fieldByName(QStringLiteral("USERNAME"))->asString());
        } else if (DMMain && DMMain->Connection->connected()) {
            // The main window keeps CFOpzioni open and reads from it, so it is closed below only
            // when it was opened here.
            const bool wasOpen = DMMain->CFOpzioni->active();
            if (!wasOpen)
                DMMain->CFOpzioni->open();
            const QString order = DMMain->Connection->multiLangOrd();
            schema = DMMain->OptionText(QStringLiteral("VERSIONEDB"));
            // The option is the cheaper source; only without it is the version queried by user
            // name, a call that can throw.
            if (schema.isEmpty())
                schema = GetSchemaVersion(DMMain->Connection->userName());
            type = DisplayVersion(DMMain->OptionText(QStringLiteral("TIPENTE")), order);
            name = DisplayVersion(DMMain->OptionText(QStringLiteral("NOMENTE")), order);
            if (!wasOpen)
                DMMain->CFOpzioni->close();
            if (DMMain->CFUtenti->active() && !DMMain->CFUtenti->isEmpty())
                comment = DMMain->CFUtenti->fieldByName(QStringLiteral("DESUTENTE"))->asString() + QStringLiteral(" - ")
                        + DMMain->CFUtenti->fieldByName(QStringLiteral("DESESTESA"))->displayText();
        }
        LVersioneDb->setText(tr("Versione DataBase  : ") + (schema.isEmpty() ? tr("non reperibile") : dotted(schema)));
    } catch (const std::exception&) {
        // Only the version line is replaced. Whatever type and comment were set before the
        // exception are still used by the lines below.
        TrCaption(LVersioneDb, QT_TR_NOOP("Versione DataBase  : non reperibile"), tr);
    }
    QString server;
    // The common schema's session is preferred while it is connected; otherwise the body's own
    // session is asked.
    if (DMMain)
        server = serverVersion(DMMain->ConnectionTIRM->connected() ? DMMain->ConnectionTIRM : DMMain->Connection);
    // the engine the program runs on, with its version ("SQLite 3.40.1", "PostgreSQL 15.8")
    LVersioneOracle->setText(server.isEmpty() ? tr("Versione motore DB : non reperibile") : tr("Versione motore DB : %1").arg(server));
    LType->setText(InstallationSettings::read().localServer() ? tr("VERSIONE SERVER") : tr("VERSIONE CLIENT"));
    LEnte->setText((type + QLatin1Char(' ') + name).trimmed());
    LUtente->setText(comment);
    QTreeWidgetItem* request = fcTreeView1->topLevelItem(4);
    // Built from the fixed address each time, not from the item's present one, so a repeated fill
    // does not add the parameters twice.
    request->setData(0, Qt::UserRole, RemoteRequest + QStringLiteral("&name=") + type + QLatin1Char(' ') + name + QStringLiteral("&comment1=") + comment);
}

QString TFormInfo::AssistanceAddress() const { return fcTreeView1->topLevelItem(4)->data(0, Qt::UserRole).toString(); }

void TFormInfo::ShowDialog(QWidget* parent)
{
    // The box lives on the stack and exec() blocks until it is closed, so nothing has to be
    // deleted afterwards.
    TFormInfo box(parent);
    box.exec();
}

TFormDlgHint::TFormDlgHint(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDlgHint"));
    TrCaption(this, QT_TR_NOOP("Integrazioni - Dettagli"), tr, CaptionRole::WindowTitle);
    setWindowFlags(Qt::Tool);
    auto* root = new QVBoxLayout(this);
    // Each call adds one titled group below the previous one. The label wraps its text, so the
    // dialog's width, not the longest sentence, decides the layout.
    auto box = [&](const QString& title, const QString& text) {
        auto* g = new QGroupBox(title, this);
        auto* l = new QVBoxLayout(g);
        auto* t = new QLabel(text, g);
        t->setWordWrap(true);
        l->addWidget(t);
        root->addWidget(g);
    };
    box(tr("Personale"), tr("Applicativo per la gestione economico-giuridica del personale"));
    box(tr("Controllo di Gestione"), tr("Applicativo per il Controllo di Gestione"));
    box(tr("Workflow documentale"),
        tr("Applicativo per la gestione Workflow dell'ente.\nE' presente in Corvan la possibilità di integrarsi altri Workflow"));
    box(tr("MAV"),
        QStringLiteral("Servizio di pagamento promosso dall'ABI e offerto dalle Banche. Il debitore riceve un bollettino già compilato "
                       "e lo paga presso qualsiasi banca, a favore del conto di tesoreria dell'ente."));
    box(tr("Flussi con le tesorerie"),
        QStringLiteral("E' presente in Corvan la possibilità di integrare i vari flussi con la tesoreria.\nIn particolare: Distinta "
                       "Mandati/Reversali, Bilancio, Variazioni di Bilancio, ritorno del Pagato/Riscosso, Quietanze'"));
    box(tr("Retribuzioni da File"),
        tr("E' presente in Corvan la possibilità di contabilizzare gli stipendi tramite importazione del tracciato da file"));
    auto* close = TrCaption(new QPushButton(this), QT_TR_NOOP("Chiudi"), tr);
    close->setObjectName(QStringLiteral("BtnChiudi"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    root->addWidget(close, 0, Qt::AlignRight);
    setMinimumWidth(460);
}

void TFormDlgHint::ShowDialog(QWidget* parent)
{
    TFormDlgHint box(parent);
    box.exec();
}


void TFormInfo::retranslateUi() { RetranslateCaptions(this); }

void TFormInfo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan
