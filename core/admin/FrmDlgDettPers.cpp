/*
 * Runs the small dialogs that add a personalisation row for one user through the stored function
 * fnCFUtentiPersIns. For the three link dialogs the base class builds the code field and look-up,
 * a derived constructor loads the rows, and Conferma calls the derived check and argument list
 * before writing. The special-rights dialog is a tick box over one row and can also delete it. A
 * dialog closes with OK after a successful confirm; a refusal leaves it open, and the caller uses
 * the result to know whether to reload.
 */
#include "core/admin/FrmDlgDettPers.h"
#include "core/controls/Captions.h"

#include "core/admin/AdminSupport.h"
#include "base/MsgDlg.h"

#include <QEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace corvan {

namespace {
// Gives an invalid database when there is no call object, so callers must expect their query to
// fail.
QSqlDatabase adminDb()
{
    TCVStoredProc* proc = AdminStoredProc();
    return proc ? QSqlDatabase::database(proc->connectionName(), false) : QSqlDatabase();
}

// Compared without case, because database systems report table names in their own case.
bool hasTable(const QString& table)
{
    QSqlDatabase db = adminDb();
    if (!db.isValid())
        return false;
    for (const QString& t : db.tables(QSql::AllTables))
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Only the cancel button is wired here. The confirm button goes back through ok, so that each
// dialog can connect it to its own Conferma.
QHBoxLayout* buttons(QDialog* d, QPushButton** ok)
{
    auto* h = new QHBoxLayout;
    *ok = new QPushButton(QObject::tr("Conferma"), d);
    (*ok)->setObjectName(QStringLiteral("BtnConferma"));
    (*ok)->setDefault(true);
    auto* cancel = new QPushButton(QObject::tr("Annulla"), d);
    cancel->setObjectName(QStringLiteral("BtnAnnulla"));
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    h->addStretch();
    h->addWidget(*ok);
    h->addWidget(cancel);
    return h;
}
} // namespace

// The ordering makes the answer stable when the user has several rows of the kind: the lowest id
// wins. A failed query also reads as empty.
QString PersonalisationRowId(qint64 userId, const QString& kind)
{
    QSqlQuery q(adminDb());
    q.prepare(QStringLiteral("SELECT IDUTENTEPERS FROM CFUTENTIPERS WHERE IDRUTENTE = ? AND TIPOPERS = ? ORDER BY IDUTENTEPERS"));
    q.addBindValue(userId);
    q.addBindValue(kind);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

// ------------------------------------------------------------------------------ link dialogs

TFormDlgDettLink::TFormDlgDettLink(qint64 userId, const QString& caption, const QString& label, int digits, QWidget* parent)
    : QDialog(parent)
    , m_user(userId)
{
    setWindowTitle(caption);
    auto* lay = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    auto* row = new QHBoxLayout;
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("EdtCodice"));
    // With digits 4 the pattern is \d{0,4}. The validator acts on typing, while the maximum length
    // also cuts text set by code.
    m_code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), m_code));
    m_code->setMaxLength(digits);
    m_lookup = new QComboBox(this);
    m_lookup->setObjectName(QStringLiteral("CmbDescrizione"));
    row->addWidget(m_code);
    row->addWidget(m_lookup, 1);
    f->addRow(label, row);
    lay->addLayout(f);
    QPushButton* ok = nullptr;
    lay->addLayout(buttons(this, &ok));
    // Conferma reaches the virtual check and insArgs from a click, so after the derived object is
    // complete.
    connect(ok, &QPushButton::clicked, this, [this, ok] { AdminGuarded(ok, [this] { Conferma(); }); });
    // Typing a code selects its description; choosing a description writes its code.
    connect(m_code, &QLineEdit::textChanged, this, [this](const QString& t) {
        // m_syncing stops the echo: each field's change signal would otherwise write back into the
        // field that caused it.
        if (m_syncing)
            return;
        m_syncing = true;
        // A code that is not in the list gives index -1: the description goes blank and the typed
        // code stays.
        m_lookup->setCurrentIndex(m_lookup->findData(t.trimmed()));
        m_syncing = false;
    });
    connect(m_lookup, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_syncing || i < 0)
            return;
        m_syncing = true;
        m_code->setText(m_lookup->itemData(i).toString());
        m_syncing = false;
    });
}

// Runs in the derived constructors. When the table is missing the list stays empty, but a code can
// still be typed.
void TFormDlgDettLink::fill(const QString& table, const QString& sql)
{
    // A combo box selects its first row as soon as one is added to an empty list; the flag keeps
    // that from writing a code nobody chose, and the index is set back to -1 at the end.
    m_syncing = true;
    m_lookup->clear();
    if (hasTable(table)) {
        QSqlQuery q(adminDb());
        // The code is stored as text because the look-up searches for it with the typed text.
        if (q.exec(sql))
            while (q.next())
                m_lookup->addItem(AdminDisplayText(q.value(1).toString()), q.value(0).toString());
    }
    m_lookup->setCurrentIndex(-1);
    m_syncing = false;
}

QString TFormDlgDettLink::Codice() const { return m_code->text().trimmed(); }
void TFormDlgDettLink::SetCodice(const QString& code) { m_code->setText(code); }

// False means nothing was confirmed and the dialog stays open: no call object, a failed check or a
// refused call.
bool TFormDlgDettLink::Conferma()
{
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc || !check())
        return false;
    QStringList args = insArgs();
    if (!CallStoredFunction(*proc, QStringLiteral("pkContPerson"), QStringLiteral("fnCFUtentiPersIns"), args))
        return false;
    accept();
    return true;
}

TFormDlgDettRespUt::TFormDlgDettRespUt(qint64 userId, bool web, QWidget* parent)
    : TFormDlgDettLink(userId, tr("Collegamento Responsabili"), tr("Responsabile"), 4, parent)
    , m_web(web)
{
    setObjectName(QStringLiteral("FormDlgDettRespUt"));
    // Grouping yields one row for each CODRESP, even where the table holds the code several times
    // with different descriptions.
    fill(QStringLiteral("CFRESPONSABILI"),
        QStringLiteral("SELECT CODRESP, MIN(DESRESP) FROM CFRESPONSABILI GROUP BY CODRESP ORDER BY MIN(DESRESP)"));
}

int TFormDlgDettRespUt::ShowForm(qint64 userId, bool web, QWidget* parent)
{
    TFormDlgDettRespUt dlg(userId, web, parent);
    return dlg.exec();
}

// Stops an empty code before any call is made.
bool TFormDlgDettRespUt::check()
{
    if (!Codice().isEmpty())
        return true;
    ShowMsgDlg(tr("Collegamento Responsabili"), tr("Scegliere responsabile"), IconInfo, BtnOk);
    return false;
}

// The position decides the meaning, and the sibling dialogs fill the same seven places: user,
// desk, officer, consignee, query text, kind, session code. The kind separates the two officer
// lists of the properties dialog, which reads 'FILTRORESP' rows for one and rows with a null kind
// for the other.
QStringList TFormDlgDettRespUt::insArgs() const
{
    return { QString::number(m_user), QString(), Codice(), QString(), QString(), m_web ? QString() : QStringLiteral("FILTRORESP"),
        GetSessionCode() };
}

TFormDlgDettCassaUt::TFormDlgDettCassaUt(qint64 userId, QWidget* parent)
    : TFormDlgDettLink(userId, tr("Collegamento Casse"), tr("Cassa"), 9, parent)
{
    setObjectName(QStringLiteral("FormDlgDettCassaUt"));
    fill(QStringLiteral("ECCASSE"), QStringLiteral("SELECT IDCASSA, DESCASSA FROM ECCASSE ORDER BY IDCASSA"));
}

int TFormDlgDettCassaUt::ShowForm(qint64 userId, QWidget* parent)
{
    TFormDlgDettCassaUt dlg(userId, parent);
    return dlg.exec();
}

QStringList TFormDlgDettCassaUt::insArgs() const
{
    return { QString::number(m_user), Codice(), QString(), QString(), QString(), QString(), GetSessionCode() };
}

TFormDlgDettConsUt::TFormDlgDettConsUt(qint64 userId, QWidget* parent)
    : TFormDlgDettLink(userId, tr("Collegamento Consegnatari"), tr("Consegnatario"), 9, parent)
{
    setObjectName(QStringLiteral("FormDlgDettConsUt"));
    // Joining text with a null gives null in standard SQL, hence the COALESCE calls. A company
    // with RAGSOC "ALFA" and no personal names becomes "ALFA " and RTRIM takes off the blank.
    // ORDER BY 2 sorts by this joined name.
    fill(QStringLiteral("CFANAGRCREDDEB"),
        QStringLiteral("SELECT IDCREDDEB, RTRIM(COALESCE(RAGSOC, '') || COALESCE(COGNOME, '') || ' ' || COALESCE(NOME, '')) AS DENOMINAZIONE "
                       "FROM CFANAGRCREDDEB WHERE FLCONSEGNAT = 'S' ORDER BY 2"));
}

int TFormDlgDettConsUt::ShowForm(qint64 userId, QWidget* parent)
{
    TFormDlgDettConsUt dlg(userId, parent);
    return dlg.exec();
}

QStringList TFormDlgDettConsUt::insArgs() const
{
    return { QString::number(m_user), QString(), QString(), Codice(), QString(), QString(), GetSessionCode() };
}

// ------------------------------------------------------------------------------ special rights

TFormDlgDettPermessiSpec::TFormDlgDettPermessiSpec(qint64 userId, QWidget* parent)
    : QDialog(parent)
    , m_user(userId)
{
    setObjectName(QStringLiteral("FormDlgDettPermessiSpec"));
    TrCaption(this, QT_TR_NOOP("Permessi speciali"), tr, CaptionRole::WindowTitle);
    auto* lay = new QVBoxLayout(this);
    m_check = TrCaption(new QCheckBox(this), QT_TR_NOOP("Possibilità di personalizzare i report"), tr);
    m_check->setObjectName(QStringLiteral("ChkStampePers"));
    lay->addWidget(m_check);
    QPushButton* ok = nullptr;
    lay->addLayout(buttons(this, &ok));
    connect(ok, &QPushButton::clicked, this, [this, ok] { AdminGuarded(ok, [this] { Conferma(); }); });
    // The row id is read once on opening; it sets the tick and is what Conferma deletes when the
    // tick is taken off.
    m_rowId = PersonalisationRowId(userId, QStringLiteral("STPPERS"));
    m_check->setChecked(!m_rowId.isEmpty());
}

int TFormDlgDettPermessiSpec::ShowForm(qint64 userId, QWidget* parent)
{
    TFormDlgDettPermessiSpec dlg(userId, parent);
    return dlg.exec();
}

bool TFormDlgDettPermessiSpec::Conferma()
{
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc)
        return false;
    // Stays true when the box is unticked and there was no row: nothing is written and the dialog
    // closes with OK.
    bool ok = true;
    if (m_check->isChecked()) {
        QStringList args { QString::number(m_user), QString(), QString(), QString(), QString(), QStringLiteral("STPPERS"), GetSessionCode() };
        ok = CallStoredFunction(*proc, QStringLiteral("pkContPerson"), QStringLiteral("fnCFUtentiPersIns"), args);
    } else if (!m_rowId.isEmpty()) {
        QStringList args { m_rowId, GetSessionCode() };
        ok = CallStoredFunction(*proc, QStringLiteral("pkContPerson"), QStringLiteral("fnCFUtentiPersDel"), args);
    }
    if (ok)
        accept();
    return ok;
}


void TFormDlgDettLink::retranslateUi() { RetranslateCaptions(this); }

void TFormDlgDettLink::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan
