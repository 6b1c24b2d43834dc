/*
 * Keeps the list of offices belonging to one subject and lets the user add, change or delete one
 * through stored functions. SetCreditor binds the subject's key to the query and opens it; the
 * grid's current row feeds the three edits through load while nothing is being edited. Modifica
 * must obtain a lock before its mode is entered, and Conferma, Cancella or Abbandona ends that
 * lock. setMode is the one place that enables or disables edits and grid, and it announces each
 * change through ModeChanged, while Saved follows a successful write or deletion.
 */
#include "creditors/FramUfficiIPA.h"
#include "core/controls/Captions.h"

#include "creditors/FrmDMServizi.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"

#include "creditors/PlacesSupport.h"
#include "core/table/FormTable.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvan::creditors {

using controls::TCVEdit;

namespace {
// Goes as the second argument into each stored call made here: lock, release, insert, update and
// delete.
const QString kPk = QStringLiteral("PkGestServ");
const QString kTooShort = QCoreApplication::translate("corvan::creditors::FramUfficiIPA", "Attenzione: Il Codice IPA non può essere inferiore a 6 caratteri.");
}

// The query is created closed and SetCreditor opens it. setMode comes last because it touches the
// grid and the three edits, which must exist by then.
TFramUfficiIPA::TFramUfficiIPA(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FramUfficiIPA"));
    auto* lay = new QVBoxLayout(this);
    auto* subject = new QHBoxLayout();
    LblCodiceSogg = new QLabel(this);
    LblCodiceSogg->setObjectName(QStringLiteral("LblCodiceSogg"));
    LblDenominazioneSogg = new QLabel(this);
    LblDenominazioneSogg->setObjectName(QStringLiteral("LblDenominazioneSogg"));
    subject->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Codice:"), tr));
    subject->addWidget(LblCodiceSogg);
    subject->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Denominazione:"), tr));
    subject->addWidget(LblDenominazioneSogg, 1);
    lay->addLayout(subject);
    // NUMUFFIPA and TMSLOCK are not shown in the grid but are needed: Modifica sends both to take
    // the lock, and Conferma finds the written row again by NUMUFFIPA.
    m_query = new TCVOraQuery(TDMServizi::Session(),
                              QStringLiteral("SELECT IDCREDDEB, NUMUFFIPA, CODUFFIPA, NOME, SEDE, TMSLOCK FROM CIUFFICIIPA "
                                             "WHERE IDCREDDEB = :IDCREDDEB ORDER BY NUMUFFIPA"),
                              this);
    m_query->setKeyFields(QStringLiteral("IDCREDDEB;NUMUFFIPA"));
    GrdUffici = new controls::TCVwwDBGrid(this);
    GrdUffici->setObjectName(QStringLiteral("GrdUffici"));
    GrdUffici->SetDataSource(new TDataSource(m_query, this));
    GrdUffici->SetColumns({QStringLiteral("CODUFFIPA"), QStringLiteral("NOME"), QStringLiteral("SEDE")});
    lay->addWidget(GrdUffici, 1);
    auto* group = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Gestione Uffici Indici Pubblica Amministraziome"), tr);
    group->setObjectName(QStringLiteral("GrpUfficiIPA"));
    auto* form = new QFormLayout(group);
    EdtCodUffIPA = new TCVEdit(group);
    EdtCodUffIPA->setObjectName(QStringLiteral("EdtCodUffIPA"));
    EdtCodUffIPA->setMaxLength(6);
    // Up to six letters or digits, in capitals.
    EdtCodUffIPA->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,6}")), EdtCodUffIPA));
    // textEdited is emitted for typing and not for setText, so the replacement does not call this
    // again. setText moves the cursor to the end, hence the saved position: typing "b" between "A"
    // and "C" gives "ABC" with the cursor still at 2.
    connect(EdtCodUffIPA, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            const int at = EdtCodUffIPA->cursorPosition();
            EdtCodUffIPA->setText(text.toUpper());
            EdtCodUffIPA->setCursorPosition(at);
        }
    });
    EdtNomeUff = new TCVEdit(group);
    EdtNomeUff->setObjectName(QStringLiteral("EdtNomeUff"));
    EdtNomeUff->setMaxLength(255);
    EdtSedeUff = new TCVEdit(group);
    EdtSedeUff->setObjectName(QStringLiteral("EdtSedeUff"));
    EdtSedeUff->setMaxLength(255);
    for (TCVEdit* e : {EdtCodUffIPA, EdtNomeUff, EdtSedeUff})
        e->SetMandatory(true);
    form->addRow(QStringLiteral("Codice Univoco"), EdtCodUffIPA);
    form->addRow(QStringLiteral("Ufficio"), EdtNomeUff);
    form->addRow(QStringLiteral("Sede"), EdtSedeUff);
    lay->addWidget(group);
    // While an office is being typed a change of row must not overwrite the edits, so load is
    // skipped.
    connect(GrdUffici->Model(), &DataSetModel::currentRowChanged, this, [this] { if (!Editing()) load(); });
    setMode(QStringLiteral("RICERCA"));
}

// The grid keeps its layout on destruction: it goes before its data set.
TFramUfficiIPA::~TFramUfficiIPA() { delete GrdUffici; }

// Gives an empty string for a closed or empty data set, which is how load blanks the edits when
// there is no office.
QString TFramUfficiIPA::current(const QString& column) const
{
    if (!m_query->active() || m_query->isEmpty())
        return {};
    return m_query->fieldByName(column)->asString();
}

void TFramUfficiIPA::SetCreditor(const QString& code, const QString& name)
{
    // Must come before m_code changes, because releaseLock sends m_code as the subject of the
    // locked office.
    releaseLock();
    LblCodiceSogg->setText(code);
    LblDenominazioneSogg->setText(name);
    if (code == m_code && !code.isEmpty() && m_query->active()) {
        table::RefreshKeepingPosition(m_query);
    } else {
        m_code = code;
        m_query->close();
        // The shared session may differ from the one seen by the constructor. It is exchanged
        // while the query is closed, just after close().
        if (m_query->session() != TDMServizi::Session())
            m_query->setSession(TDMServizi::Session());
        // An empty code binds -1 as the key, so the query still has a value to run with.
        m_query->paramByName(QStringLiteral("IDCREDDEB")).setValue(code.isEmpty() ? QVariant(qlonglong(-1)) : QVariant(code.toLongLong()));
        // Without a session the query stays closed; OfficeCount then gives 0 and load empties the
        // edits.
        if (m_query->session()) {
            m_query->open();
            SetLabels(m_query, {{QStringLiteral("CODUFFIPA"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice Univoco")},
                                {QStringLiteral("NOME"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Ufficio")},
                                {QStringLiteral("SEDE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Sede")}});
        }
    }
    setMode(QStringLiteral("RICERCA"));
    load();
}

void TFramUfficiIPA::SetSearchMode()
{
    if (Editing())
        Abbandona();
    else
        setMode(QStringLiteral("RICERCA"));
}

// True also when there was nothing to release or no procedure object. After a refused call
// m_lockedNum is kept, so a later call tries the same office again.
bool TFramUfficiIPA::releaseLock()
{
    if (m_lockedNum.isEmpty() || !TDMServizi::Proc())
        return true;
    QStringList args{m_code, m_lockedNum, GetSessionCode()};
    if (!CallStoredFunction(TDMServizi::Proc(), kPk, QStringLiteral("fnCIUfficiIPARls"), args))
        return false;
    m_lockedNum.clear();
    return true;
}

int TFramUfficiIPA::OfficeCount() const { return m_query->active() ? m_query->recordCount() : 0; }

void TFramUfficiIPA::load()
{
    EdtCodUffIPA->SetText(current(QStringLiteral("CODUFFIPA")));
    EdtNomeUff->SetText(current(QStringLiteral("NOME")));
    EdtSedeUff->SetText(current(QStringLiteral("SEDE")));
}

// The grid is disabled during editing so that its current row remains the office being edited. The
// signal goes out last, when the widgets already match the new mode.
void TFramUfficiIPA::setMode(const QString& mode)
{
    m_mode = mode;
    const bool on = m_mode == QLatin1String("INSERIMENTO") || (m_mode == QLatin1String("MODIFICA") && OfficeCount() > 0);
    for (TCVEdit* e : {EdtCodUffIPA, EdtNomeUff, EdtSedeUff})
        e->setEnabled(on);
    GrdUffici->setEnabled(!Editing());
    emit ModeChanged(m_mode);
}

// Takes no lock, since no row exists yet. Without a subject there is nothing to attach an office
// to, and the mode stays as it was.
void TFramUfficiIPA::Inserimento()
{
    if (m_code.isEmpty())
        return;
    setMode(QStringLiteral("INSERIMENTO"));
    for (TCVEdit* e : {EdtCodUffIPA, EdtNomeUff, EdtSedeUff})
        e->SetText(QString());
}

// Sends the row's number and its TMSLOCK as last read; if the function refuses, the mode does not
// change and the edits stay disabled. The edits need no reload, as they already show the current
// row.
bool TFramUfficiIPA::Modifica()
{
    if (OfficeCount() == 0 || !TDMServizi::Proc())
        return false;
    QStringList args{m_code, current(QStringLiteral("NUMUFFIPA")), GetSessionCode(), current(QStringLiteral("TMSLOCK")),
                     QStringLiteral("?")};
    if (!CallStoredFunction(TDMServizi::Proc(), kPk, QStringLiteral("fnCIUfficiIPARLkDph"), args))
        return false;
    m_lockedNum = current(QStringLiteral("NUMUFFIPA"));
    setMode(QStringLiteral("MODIFICA"));
    return true;
}

bool TFramUfficiIPA::Conferma()
{
    if (!Editing() || !TDMServizi::Proc())
        return false;
    // The check's message carries the register's caption.
    setWindowTitle(window()->windowTitle());
    if (!table::CheckMandatoryEdits(this))
        return false;
    const QString code = EdtCodUffIPA->GetText().trimmed().toUpper();
    // With six as the maximum length, exactly six characters pass: "abc12" gives 5 and is refused,
    // "abc123" is written as "ABC123".
    if (!code.isEmpty() && code.size() < 6) {
        ShowMsgDlg(window()->windowTitle(), kTooShort, IconWarning, BtnOk);
        return false;
    }
    const QString name = EdtNomeUff->GetText().trimmed();
    const QString seat = EdtSedeUff->GetText().trimmed();
    QString num;
    // A refused write keeps what was typed and the mode.
    if (m_mode == QLatin1String("INSERIMENTO")) {
        QStringList args{m_code, code, name, seat, GetSessionCode(), QStringLiteral("?")};
        if (!CallStoredIns(*TDMServizi::Proc(), kPk, QStringLiteral("CIUfficiIPA"), args))
            return false;
        // The "?" put last in the list is an output place: after the call it holds the number of
        // the new office, used below to find its row.
        num = args.last();
    } else {
        num = m_lockedNum.isEmpty() ? current(QStringLiteral("NUMUFFIPA")) : m_lockedNum;
        QStringList args{m_code, num, code, name, seat, GetSessionCode()};
        if (!CallStoredUpd(*TDMServizi::Proc(), kPk, QStringLiteral("CIUfficiIPA"), args))
            return false;
        // The lock ended with the update, so the number is forgotten and a later releaseLock does
        // nothing.
        m_lockedNum.clear();
    }
    // The row can be located once the data set has been read again. The mode is still an editing
    // one here, so row changes do not reload the edits; the explicit load below does it.
    table::RefreshKeepingPosition(m_query);
    m_query->locate(QStringLiteral("NUMUFFIPA"), num.toLongLong());
    setMode(QStringLiteral("RICERCA"));
    load();
    emit Saved();
    return true;
}

// From "INSERIMENTO" no number is locked and the release returns at once. The page goes back to
// "RICERCA" whatever the release answers.
void TFramUfficiIPA::Abbandona()
{
    releaseLock();
    table::RefreshKeepingPosition(m_query);
    setMode(QStringLiteral("RICERCA"));
    load();
}

// Works from "MODIFICA", which Modifica enters with the lock held and a procedure object present.
// A declined question or a refused call leaves mode and lock as they were.
bool TFramUfficiIPA::Cancella()
{
    if (m_mode != QLatin1String("MODIFICA") || OfficeCount() == 0)
        return false;
    if (ShowMsgDlg(window()->windowTitle(), tr("Confermi la cancellazione ?"), IconDel, BtnAnnulla | BtnOk) != ResultOk)
        return false;
    const QString num = m_lockedNum.isEmpty() ? current(QStringLiteral("NUMUFFIPA")) : m_lockedNum;
    QStringList args{m_code, num, GetSessionCode()};
    if (!CallStoredDel(*TDMServizi::Proc(), kPk, QStringLiteral("CIUfficiIPA"), args))
        return false;
    m_lockedNum.clear();
    table::RefreshKeepingPosition(m_query);
    load();
    // The page's own commands wait until the register sets the search mode again.
    setMode(QStringLiteral("CANCELLA"));
    emit Saved();
    return true;
}


void TFramUfficiIPA::retranslateUi() { RetranslateCaptions(this); }

void TFramUfficiIPA::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

} // namespace corvan::creditors
