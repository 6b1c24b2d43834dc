/*
 * Edits one reminder in a dialog and writes it through stored functions. SetMode decides the
 * course: for ModeModifica it locks the current row's reminder first and then loads it into the
 * controls, while other modes start from the controls as built. Conferma updates or inserts
 * according to that mode, and the dialog closes only if the calls succeed. The id in m_lockedId
 * marks a lock held here; done() and the destructor give it back when it is still set. ShowForm
 * runs the whole sequence, with a replaceable driver in place of the modal loop.
 */
#include "core/table/FormDlgToDo.h"
#include "core/controls/Captions.h"

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/table/FormTable.h"

#include <QEvent>
#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::table {

namespace {

const QString Package = QStringLiteral("pkContPerson");

ToDoDriver& driver()
{
    static ToDoDriver d;
    return d;
}

QString shownDate(const QString& text)
{
    // "2024-03-05" becomes "05/03/2024"; a text that is not an ISO date, the empty one included,
    // is passed on as it is.
    const QDate iso = QDate::fromString(text, Qt::ISODate);
    return iso.isValid() ? iso.toString(QStringLiteral("dd/MM/yyyy")) : text;
}

} // namespace

ToDoDriver SetToDoDriver(ToDoDriver d)
{
    // The old driver is returned so that the caller can put it back afterwards.
    ToDoDriver previous = std::move(driver());
    driver() = std::move(d);
    return previous;
}

TFormDlgToDo::TFormDlgToDo(TDataSet* toDo, TCVStoredProc* proc, QWidget* parent)
    : QDialog(parent), m_toDo(toDo), m_proc(proc)
{
    setObjectName(QStringLiteral("FormDlgToDo"));
    TrCaption(this, QT_TR_NOOP("Gestione Promemoria"), tr, CaptionRole::WindowTitle);
    setWindowFlag(Qt::Tool);
    auto* root = new QVBoxLayout(this);
    RGDestinatario = new controls::TCVRadioGroup(this);
    RGDestinatario->setObjectName(QStringLiteral("RGDestinatario"));
    TrCaption(RGDestinatario, QT_TR_NOOP(" Destinatario "), tr);
    RGDestinatario->SetColumns(3);
    RGDestinatario->SetItems({QStringLiteral("ME STESSO"), QStringLiteral("IL MIO GRUPPO"), QStringLiteral("TUTTI")});
    // Matched by position with the items above: "IL MIO GRUPPO" stands for "G". These codes are
    // what LoadReminder selects and what Conferma sends, so both lists must change together.
    RGDestinatario->Values = {QStringLiteral("P"), QStringLiteral("G"), QStringLiteral("T")};
    root->addWidget(RGDestinatario);
    ShSistema = TrCaption(new QLabel(this), QT_TR_NOOP("MESSAGGIO DI SISTEMA"), tr);
    ShSistema->setObjectName(QStringLiteral("ShSistema"));
    ShSistema->setAlignment(Qt::AlignCenter);
    ShSistema->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #FFFFFF, stop:1 #D7F2FF);"));
    ShSistema->hide();
    root->addWidget(ShSistema);
    auto* form = new QFormLayout;
    MemMessaggio = new controls::TCVMemo(this);
    MemMessaggio->setObjectName(QStringLiteral("MemMessaggio"));
    // The text may hold several languages, hence it is read and written with GetMLText and
    // SetMLText rather than as one plain text.
    MemMessaggio->SetMultiLanguage(true);
    DtpInizio = new controls::TCVDBDateTime(this);
    DtpInizio->setObjectName(QStringLiteral("DtpInizio"));
    DtpFine = new controls::TCVDBDateTime(this);
    DtpFine->setObjectName(QStringLiteral("DtpFine"));
    MemNote = new controls::TCVMemo(this);
    MemNote->setObjectName(QStringLiteral("MemNote"));
    MemNote->SetMultiLanguage(true);
    form->addRow(QStringLiteral("Messaggio"), MemMessaggio);
    form->addRow(QStringLiteral("Data Inizio"), DtpInizio);
    form->addRow(QStringLiteral("Data Fine"), DtpFine);
    form->addRow(QStringLiteral("Note"), MemNote);
    root->addLayout(form);
    ChkEseguito = TrCaption(new QCheckBox(this), QT_TR_NOOP("ESEGUITO"), tr);
    ChkEseguito->setObjectName(QStringLiteral("ChkEseguito"));
    root->addWidget(ChkEseguito);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnAnnulla = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    BtnAnnulla->setObjectName(QStringLiteral("BtnAnnulla"));
    BtnConferma = TrCaption(new QPushButton(this), QT_TR_NOOP("Conferma"), tr);
    BtnConferma->setObjectName(QStringLiteral("BtnConferma"));
    buttons->addWidget(BtnAnnulla);
    buttons->addWidget(BtnConferma);
    root->addLayout(buttons);
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->AddPanel(QString(), 120);
    StatusBar->AddPanel(QString(), 120);
    StatusBar->AddPanel(QStringLiteral("Stato"));
    root->addWidget(StatusBar);
    connect(BtnAnnulla, &QPushButton::clicked, this, &TFormDlgToDo::Annulla);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
}

TFormDlgToDo::~TFormDlgToDo()
{
    // Covers a dialog destroyed without passing through done(), which clears the id when it
    // releases.
    if (!m_lockedId.isEmpty())
        ReleaseReminder();
}

QString TFormDlgToDo::field(const QString& name) const
{
    if (!m_toDo || m_toDo->isEmpty())
        return {};
    TField* f = m_toDo->findField(name);
    return f ? f->asString() : QString();
}

int TFormDlgToDo::ShowForm(const QString& mode, TDataSet* toDo, TCVStoredProc* proc, QWidget* parent)
{
    TFormDlgToDo dlg(toDo, proc, parent);
    // A refused lock leaves no mode, and 0 tells the caller that nothing was shown. The dialog is
    // a local object, so its destructor runs on each way out.
    if (!dlg.SetMode(mode))
        return 0;
    return driver() ? driver()(dlg) : dlg.exec();
}

bool TFormDlgToDo::SetMode(const QString& mode)
{
    StatusBar->Panel(2)->setText(mode);
    if (mode != ModeModifica) {
        m_mode = mode;
        return !m_mode.isEmpty();
    }
    // The lock comes before the load: the values shown for editing belong to a reminder that is
    // already held. When it fails, the empty mode stops ShowForm.
    if (!LockReminder()) {
        m_mode.clear();
        return false;
    }
    LoadReminder();
    m_mode = mode;
    return true;
}

bool TFormDlgToDo::LockReminder()
{
    const QString id = field(QStringLiteral("IDMENULAVORO"));
    const QString stamp = field(QStringLiteral("TMSLOCK"));
    // Without a current row there is no id, and without a procedure object there is no call to
    // make.
    if (id.isEmpty() || !m_proc)
        return false;
    // The row's TMSLOCK is sent along with the id. The arguments are positional, so their order
    // must stay that of the stored function.
    QStringList args {id, GetSessionCode(), stamp, QStringLiteral("S"), QStringLiteral("?")};
    if (!CallStoredFunction(m_proc, Package, QStringLiteral("fnCFMenuLavoriRLkDph"), args))
        return false;
    // Set only after the call succeeded, so the id never stands for a lock that was refused.
    m_lockedId = id;
    return true;
}

bool TFormDlgToDo::ReleaseReminder()
{
    // Only a reminder this dialog locked.
    const QString id = m_lockedId.isEmpty() ? field(QStringLiteral("IDMENULAVORO")) : m_lockedId;
    if (id.isEmpty() || !m_proc)
        return false;
    QStringList args {id, GetSessionCode(), QStringLiteral("S")};
    const bool ok = CallStoredFunction(m_proc, Package, QStringLiteral("fnCFMenuLavoriRls"), args);
    // The id is forgotten whether or not the call succeeded, so done() and the destructor do not
    // ask again.
    if (id == m_lockedId)
        m_lockedId.clear();
    return ok;
}

void TFormDlgToDo::LoadReminder()
{
    m_systemCode = field(QStringLiteral("CODSISTEMA"));
    ShSistema->setVisible(!m_systemCode.isEmpty());
    const bool user = !field(QStringLiteral("IDUTENTE")).isEmpty();
    const bool group = !field(QStringLiteral("IDRGRUTENTI")).isEmpty();
    // The recipient follows from which ids the row holds: neither is everybody ("T"), a user alone
    // is "P", a group alone is "G". With both, no button fits and none is selected.
    if (!user && !group)
        RGDestinatario->SetValue(QStringLiteral("T"));
    else if (user && !group)
        RGDestinatario->SetValue(QStringLiteral("P"));
    else if (!user && group)
        RGDestinatario->SetValue(QStringLiteral("G"));
    else
        RGDestinatario->SetItemIndex(-1);
    MemMessaggio->SetMLText(field(QStringLiteral("DESMENULAVORO")));
    MemNote->SetMLText(field(QStringLiteral("NOTE")));
    DtpInizio->SetText(shownDate(field(QStringLiteral("DTAINIZIO"))));
    DtpFine->SetText(shownDate(field(QStringLiteral("DTAFINE"))));
    ChkEseguito->setChecked(field(QStringLiteral("FLESEGUITO")) == QLatin1String("S"));
    // The message of a reminder with a system code cannot be edited; its dates, notes and done
    // mark still can.
    MemMessaggio->setEnabled(m_systemCode.isEmpty());
}

bool TFormDlgToDo::Conferma()
{
    if (!m_proc)
        return false;
    const QString done = ChkEseguito->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    // No recipient selected (a reminder of both a user and a group): an empty code keeps the stored one.
    const QString recipient = RGDestinatario->GetValue();
    if (m_mode == ModeModifica) {
        // The locked id has precedence over the current row's. After a failed release it is
        // already empty, and a second attempt takes the id from the row.
        QStringList args {m_lockedId.isEmpty() ? field(QStringLiteral("IDMENULAVORO")) : m_lockedId,
            MemMessaggio->GetMLText(), done, DtpInizio->GetText(), DtpFine->GetText(), recipient, MemNote->GetMLText(),
            m_systemCode, GetSessionCode()};
        if (!CallStoredFunction(m_proc, Package, QStringLiteral("fnCFMenuLavoriUpd"), args))
            return false;
        // The update releases the lock; releasing again is harmless and keeps the protocol.
        if (!ReleaseReminder())
            return false;
        // accept() ends in done(1), which finds m_lockedId empty and does not release once more.
        accept();
        return true;
    }
    // A new reminder has no stored recipient to keep, so no selection is sent as "P". The system
    // code is sent empty.
    QStringList args {MemMessaggio->GetMLText(), done, DtpInizio->GetText(), DtpFine->GetText(),
        recipient.isEmpty() ? QStringLiteral("P") : recipient, MemNote->GetMLText(), QString(), GetSessionCode(),
        QStringLiteral("?")};
    if (!CallStoredFunction(m_proc, Package, QStringLiteral("fnCFMenuLavoriIns"), args))
        return false;
    accept();
    return true;
}

void TFormDlgToDo::Annulla()
{
    // 2 stays apart from the 1 of accept() and from the 0 that ShowForm returns when no mode was
    // set.
    done(2); // the cancelled result the callers test
}

void TFormDlgToDo::done(int result)
{
    // Leaving the dialog in any way gives the lock back.
    if (!m_lockedId.isEmpty())
        ReleaseReminder();
    // Comes last, as it ends the modal loop and ShowForm then destroys the dialog.
    QDialog::done(result);
}


void TFormDlgToDo::retranslateUi() { RetranslateCaptions(this); }

void TFormDlgToDo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::table
