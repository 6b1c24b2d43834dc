#include "core/admin/FrmDlgDettUtenti.h"

#include "core/admin/AdminSupport.h"
#include "core/base/MsgDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

namespace corvan {

namespace {
const QString DateFmt = QStringLiteral("dd/MM/yyyy");

QString shown(const QVariant& isoDate)
{
    const QDate d = QDate::fromString(isoDate.toString(), Qt::ISODate);
    return d.isValid() ? d.toString(DateFmt) : QString();
}

bool readRow(qint64 id, QSqlRecord& rec)
{
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc)
        return false;
    QSqlQuery q(QSqlDatabase::database(proc->connectionName(), false));
    q.prepare(QStringLiteral("SELECT * FROM vwfrmCFUTENTI WHERE IDRUTENTE = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return false;
    rec = q.record();
    return true;
}

QString col(const QSqlRecord& r, const char* name) { return r.value(QLatin1String(name)).toString(); }
} // namespace

bool UpdateUserGroup(qint64 userId, const QString& group)
{
    QSqlRecord r;
    if (!readRow(userId, r))
        return false;
    QStringList args { QString::number(userId), group, col(r, "DESUTENTE"), col(r, "DESESTESA"), col(r, "DESEMAIL"),
        shown(r.value(QStringLiteral("DTARINNOVOPWD"))), col(r, "PERIODSCDPWD"), col(r, "FLMODPWD"),
        shown(r.value(QStringLiteral("DTAACCESUSER"))), col(r, "TIPUTENTE"), col(r, "DOMINIO"), col(r, "FLINSAUT"),
        col(r, "USERIDEMAIL"), col(r, "PSWIDEMAIL"), GetSessionCode() };
    return CallStoredUpd(*AdminStoredProc(), QStringLiteral("pkContPerson"), QStringLiteral("CFUTENTI"), args);
}

TFormDlgDettUtenti::TFormDlgDettUtenti(qint64 userId, QWidget* parent)
    : QDialog(parent)
    , m_user(userId)
{
    setObjectName(QStringLiteral("FormDlgDettUtenti"));
    setWindowTitle(tr("Proprietà"));
    auto* f = new QFormLayout(this);
    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("EdtNome"));
    f->addRow(tr("Nome Utente"), m_nome);
    m_scadPwd = new QCheckBox(tr("Scadenza Password"), this);
    m_scadPwd->setObjectName(QStringLiteral("ChkScadPwd"));
    f->addRow(m_scadPwd);
    m_rinnovo = new QLineEdit(this);
    m_rinnovo->setObjectName(QStringLiteral("EdtRinnovo"));
    f->addRow(tr("Rinnovo"), m_rinnovo);
    m_scadenza = new QLineEdit(this);
    m_scadenza->setObjectName(QStringLiteral("EdtScadenzaPwd"));
    m_scadenza->setReadOnly(true);
    f->addRow(tr("Scadenza"), m_scadenza);
    m_mesi = new QComboBox(this);
    m_mesi->setObjectName(QStringLiteral("CmbMesi"));
    m_mesi->addItems({ QStringLiteral("3"), QStringLiteral("6") });
    f->addRow(tr("Mesi Durata"), m_mesi);
    m_richiedi = new QCheckBox(tr("Richiedi Modifica Password"), this);
    m_richiedi->setObjectName(QStringLiteral("ChkRichiediModifica"));
    f->addRow(m_richiedi);
    auto* reset = new QPushButton(tr(" Ripristina Password"), this);
    reset->setObjectName(QStringLiteral("BtnRipristina"));
    auto* save = new QPushButton(tr("Aggiorna"), this);
    save->setObjectName(QStringLiteral("BtnAggiorna"));
    auto* esci = new QPushButton(tr("Esci"), this);
    f->addRow(reset);
    f->addRow(save, esci);
    connect(reset, &QPushButton::clicked, this, [this] { RipristinaPassword(); });
    connect(save, &QPushButton::clicked, this, &TFormDlgDettUtenti::Aggiorna);
    connect(esci, &QPushButton::clicked, this, &QDialog::reject);

    connect(m_scadPwd, &QCheckBox::toggled, this, [this](bool on) {
        m_rinnovo->setEnabled(on);
        m_mesi->setEnabled(on);
        if (m_loading)
            return;
        if (on) {
            m_rinnovo->setText(AdminWorkDate().toString(DateFmt));
            m_mesi->setCurrentIndex(0);
        } else {
            m_rinnovo->clear();
        }
        updatePwdExpiry();
    });
    connect(m_rinnovo, &QLineEdit::textChanged, this, [this] {
        if (!m_loading)
            updatePwdExpiry();
    });
    connect(m_mesi, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            updatePwdExpiry();
    });
    Carica();
}

void TFormDlgDettUtenti::updatePwdExpiry()
{
    const QDate d = QDate::fromString(m_rinnovo->text(), DateFmt);
    m_scadenza->setText(d.isValid() && m_scadPwd->isChecked() ? ExpiryPreview(d, m_mesi->currentText().toInt()).toString(DateFmt)
                                                              : QString());
}

void TFormDlgDettUtenti::Carica()
{
    QSqlRecord r;
    if (!readRow(m_user, r))
        return;
    m_loading = true;
    m_nome->setText(col(r, "DESUTENTE"));
    const bool pwd = !col(r, "DTARINNOVOPWD").isEmpty();
    m_scadPwd->setChecked(pwd);
    m_rinnovo->setEnabled(pwd);
    m_mesi->setEnabled(pwd);
    m_rinnovo->setText(shown(r.value(QStringLiteral("DTARINNOVOPWD"))));
    m_scadenza->setText(shown(r.value(QStringLiteral("DTASCADPWD"))));
    m_mesi->setCurrentIndex(col(r, "PERIODSCDPWD") == QLatin1String("6") ? 1 : 0);
    m_richiedi->setChecked(col(r, "FLMODPWD") == QLatin1String("S"));
    m_loading = false;
}

void TFormDlgDettUtenti::Aggiorna()
{
    QSqlRecord r;
    if (!readRow(m_user, r))
        return;
    QStringList args { QString::number(m_user), col(r, "IDRGRUTENTI"), m_nome->text(), col(r, "DESESTESA"), col(r, "DESEMAIL"),
        m_scadPwd->isChecked() ? m_rinnovo->text() : QString(), m_scadPwd->isChecked() ? m_mesi->currentText() : QString(),
        m_richiedi->isChecked() ? QStringLiteral("S") : QStringLiteral("N"), shown(r.value(QStringLiteral("DTAACCESUSER"))),
        col(r, "TIPUTENTE"), col(r, "DOMINIO"), col(r, "FLINSAUT"), col(r, "USERIDEMAIL"), col(r, "PSWIDEMAIL"), GetSessionCode() };
    if (CallStoredUpd(*AdminStoredProc(), QStringLiteral("pkContPerson"), QStringLiteral("CFUTENTI"), args))
        accept();
}

QString TFormDlgDettUtenti::RipristinaPassword()
{
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc)
        return {};
    QString once;
    if (ShowMsgDlg(windowTitle(),
            tr("Attenzione! Questa operazione imposterà una password temporanea, che l'utente dovrà cambiare al prossimo accesso.")
                + QStringLiteral("\n\r") + tr("Sicuri di voler continuare?"),
            IconWarning, BtnSi | BtnNo)
        == ResultYes) {
        QStringList args { QString::number(m_user), QString(), GetSessionCode(), QStringLiteral("?") };
        if (CallStoredFunction(*proc, QStringLiteral("pkContPerson"), QStringLiteral("fnRipristinaPWD"), args)) {
            once = args.at(3);
            // Shown once, to who reset it; kept nowhere.
            ShowMsgDlg(windowTitle(), tr("Password temporanea: ") + once, IconInfo, BtnOk);
        }
    }
    Carica();
    return once;
}

} // namespace corvan
