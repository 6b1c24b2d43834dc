#include "creditors/FrmQuietanzanti.h"

#include "core/base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/StoredCall.h"
#include "core/table/Permissions.h"
#include "creditors/FrmDlgTipiPag.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace corvan {

namespace {
const QString kCaption = QStringLiteral("Gestione Quietanzanti");

QLineEdit* NamedEdit(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// "dd/mm/yyyy" as typed; empty when the text is not a date.
QString DateText(const QString& typed) {
    const QDate d = QDate::fromString(typed.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
} // namespace

TFormDlgQuietanza::TFormDlgQuietanza(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : QDialog(parent), m_session(session), m_proc(proc) {
    setObjectName(QStringLiteral("FormDlgQuietanza"));
    setWindowTitle(kCaption);
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    EdtCognome = NamedEdit(this, QStringLiteral("EdtCognome"));
    EdtNome = NamedEdit(this, QStringLiteral("EdtNome"));
    EdtDtaNas = NamedEdit(this, QStringLiteral("EdtDtaNas"));
    EdtDtaNas->setPlaceholderText(QStringLiteral("gg/mm/aaaa"));
    RbMaschio = new QRadioButton(tr("Maschio"), this);
    RbMaschio->setObjectName(QStringLiteral("RbMaschio"));
    RbFemmina = new QRadioButton(tr("Femmina"), this);
    RbFemmina->setObjectName(QStringLiteral("RbFemmina"));
    auto* sex = new QButtonGroup(this);
    sex->addButton(RbMaschio);
    sex->addButton(RbFemmina);
    RbItaliana = new QRadioButton(tr("Italiana"), this);
    RbItaliana->setObjectName(QStringLiteral("RbItaliana"));
    RbItaliana->setChecked(true);
    RbEstera = new QRadioButton(tr("Estera"), this);
    RbEstera->setObjectName(QStringLiteral("RbEstera"));
    auto* nat = new QButtonGroup(this);
    nat->addButton(RbItaliana);
    nat->addButton(RbEstera);
    EdtIdCittaNas = NamedEdit(this, QStringLiteral("EdtIdCittaNas"));
    EdtIdNazione = NamedEdit(this, QStringLiteral("EdtIdNazione"));
    EdtIdNazione->setEnabled(false);
    EdtCodFisc = NamedEdit(this, QStringLiteral("EdtCodFisc"));
    EdtIndirizzo = NamedEdit(this, QStringLiteral("EdtIndirizzo"));
    EdtIdCittaRes = NamedEdit(this, QStringLiteral("EdtIdCittaRes"));
    form->addRow(tr("Cognome"), EdtCognome);
    form->addRow(tr("Nome"), EdtNome);
    form->addRow(tr("Data di Nascita"), EdtDtaNas);
    auto* sexRow = new QHBoxLayout;
    sexRow->addWidget(RbMaschio);
    sexRow->addWidget(RbFemmina);
    form->addRow(QString(), sexRow);
    auto* natRow = new QHBoxLayout;
    natRow->addWidget(RbItaliana);
    natRow->addWidget(RbEstera);
    form->addRow(tr(" Nazionalità "), natRow);
    form->addRow(tr("Comune di Nascita"), EdtIdCittaNas);
    form->addRow(tr("Stato Estero"), EdtIdNazione);
    form->addRow(tr("Codice Fiscale"), EdtCodFisc);
    form->addRow(tr("Indirizzo"), EdtIndirizzo);
    form->addRow(tr("Comune"), EdtIdCittaRes);
    lay->addLayout(form);
    auto* buttons = new QHBoxLayout;
    BtnAnnulla = new QPushButton(tr("Annulla"), this);
    BtnAnnulla->setObjectName(QStringLiteral("BtnAnnulla"));
    BtnConferma = new QPushButton(tr("Conferma"), this);
    BtnConferma->setObjectName(QStringLiteral("BtnConferma"));
    BtnCancella = new QPushButton(tr("Cancella"), this);
    BtnCancella->setObjectName(QStringLiteral("BtnCancella"));
    buttons->addWidget(BtnCancella);
    buttons->addStretch();
    buttons->addWidget(BtnAnnulla);
    buttons->addWidget(BtnConferma);
    lay->addLayout(buttons);
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->AddPanel();
    StatusBar->AddPanel();
    StatusBar->AddPanel();
    lay->addWidget(StatusBar);

    // The nationality only switches which birthplace is offered; the fiscal code typed stays.
    connect(RbEstera, &QRadioButton::toggled, this, [this](bool foreign) {
        EdtIdNazione->setEnabled(foreign);
        EdtIdCittaNas->setEnabled(!foreign);
        if (foreign) EdtIdCittaNas->clear();
        else EdtIdNazione->clear();
    });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { done(2); });
    connect(BtnConferma, &QPushButton::clicked, this, &TFormDlgQuietanza::Conferma);
    connect(BtnCancella, &QPushButton::clicked, this, &TFormDlgQuietanza::Cancella);
}

int TFormDlgQuietanza::ShowForm(TCVOraSession* session, TCVStoredProc* proc, const QString& user, const QString& rights,
                                const QString& mode, const QString& creditor, const QString& numPag,
                                const QString& idQuiet, QWidget* parent) {
    TFormDlgQuietanza dlg(session, proc, parent);
    dlg.Setup(user, rights, mode, creditor, numPag, idQuiet);
    const int r = dlg.exec();
    return r == 1 ? 1 : 2;
}

void TFormDlgQuietanza::Setup(const QString& user, const QString& rights, const QString& mode, const QString& creditor,
                              const QString& numPag, const QString& idQuiet) {
    m_mode = mode;
    m_creditor = creditor;
    m_numPag = numPag;
    m_idQuiet = idQuiet;
    const table::TPermissionsText p = table::PermissionsToText(rights);
    StatusBar->Panel(0)->setText(p.text);
    StatusBar->Panel(1)->setText(QStringLiteral("UTENTE : ") + user);
    StatusBar->Panel(2)->setText(mode);
    BtnCancella->setVisible(mode == QLatin1String("MODIFICA"));
    if (mode == QLatin1String("MODIFICA")) load();
}

void TFormDlgQuietanza::load() {
    const QSqlRecord r = QueryFirstRow(m_session,
                                       QStringLiteral("SELECT COGNOME, NOME, DTANAS, SESSO, CODFISC, IDRNAZIONE, IDRCITTA, "
                                                      "IDRCITTARES, INDIRIZZO FROM VWFRMCFQUIETANZANTI "
                                                      "WHERE IDCREDDEB = ? AND NUMPAG = ? AND IDQUIET = ?"),
                                       {m_creditor.toLongLong(), m_numPag.toLongLong(), m_idQuiet.toLongLong()});
    if (r.isEmpty()) return;
    EdtCognome->setText(r.value(0).toString());
    EdtNome->setText(r.value(1).toString());
    const QDate birth = QDate::fromString(r.value(2).toString(), Qt::ISODate);
    EdtDtaNas->setText(birth.isValid() ? birth.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    RbMaschio->setChecked(r.value(3).toString() == QLatin1String("M"));
    RbFemmina->setChecked(r.value(3).toString() == QLatin1String("F"));
    const bool foreign = !r.value(5).toString().isEmpty();
    (foreign ? RbEstera : RbItaliana)->setChecked(true);
    EdtIdNazione->setText(r.value(5).toString());
    EdtIdCittaNas->setText(r.value(6).toString());
    EdtIdCittaRes->setText(r.value(7).toString());
    EdtIndirizzo->setText(r.value(8).toString());
    EdtCodFisc->setText(r.value(4).toString());
}

QStringList TFormDlgQuietanza::values() const {
    const QString sex = RbMaschio->isChecked() ? QStringLiteral("M") : RbFemmina->isChecked() ? QStringLiteral("F") : QString();
    return {EdtCognome->text().trimmed(),
            EdtNome->text().trimmed(),
            DateText(EdtDtaNas->text()),
            sex,
            EdtIdCittaNas->text().trimmed(),
            EdtIdNazione->text().trimmed(),
            EdtCodFisc->text().trimmed().toUpper(),
            RbEstera->isChecked() ? QStringLiteral("S") : QStringLiteral("N"),
            EdtIdCittaRes->text().trimmed(),
            EdtIndirizzo->text().trimmed()};
}

void TFormDlgQuietanza::Conferma() {
    if (EdtCognome->text().trimmed().isEmpty() || EdtNome->text().trimmed().isEmpty() ||
        EdtCodFisc->text().trimmed().isEmpty()) {
        ShowMsgDlg(kCaption, QStringLiteral("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return;
    }
    bool ok = false;
    if (m_mode == QLatin1String("INSERIMENTO")) {
        QStringList args {m_creditor, m_numPag};
        args << values() << GetSessionCode() << QStringLiteral("?");
        ok = CallStoredIns(*m_proc, QStringLiteral("PkGestServ"), QStringLiteral("cfQuietanzanti"), args);
    } else {
        QStringList args {m_creditor, m_numPag, m_idQuiet};
        args << values() << GetSessionCode();
        ok = CallStoredUpd(*m_proc, QStringLiteral("PkGestServ"), QStringLiteral("cfQuietanzanti"), args);
    }
    done(ok ? 1 : 2);
}

void TFormDlgQuietanza::Cancella() {
    if (m_mode != QLatin1String("MODIFICA")) return;
    if (ShowMsgDlg(kCaption, QStringLiteral("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes) return;
    QStringList args {m_creditor, m_numPag, m_idQuiet, GetSessionCode()};
    done(CallStoredDel(*m_proc, QStringLiteral("PkGestServ"), QStringLiteral("cfQuietanzanti"), args) ? 1 : 2);
}

} // namespace corvan
