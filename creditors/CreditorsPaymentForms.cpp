/*
 * Connects the payment methods and history pages to the register form and opens two reference
 * tables from the menu. The session and stored-call object are kept in file-level pointers, which
 * the menu handlers read when they are called. On the form, one helper object creates both page
 * frames, listens to the register's dataset and to the payments frame, and passes the subject on
 * to the page in front. While the payments page is in front, its event filter takes over the five
 * command buttons. Mode changes end in applyStates, which recomputes what is enabled from the two
 * modes.
 */
#include "creditors/CreditorsPaymentForms.h"

#include "base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "creditors/FramPagamenti.h"
#include "creditors/FramStorico.h"
#include "creditors/FrmBanche.h"
#include "creditors/FrmDMServizi.h"
#include "creditors/FrmDebCred.h"
#include "creditors/FrmTipiPagamenti.h"

#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>

namespace corvan {

namespace {
// The guarded pointer turns null when the session is destroyed, and the menu handlers test for
// that. The pointer below is plain, so whoever sets it must keep its object alive or replace it.
QPointer<TCVOraSession> g_session;
TCVStoredProc* g_proc = nullptr;

const QString kRicerca = QStringLiteral("RICERCA");
const QString kInserimento = QStringLiteral("INSERIMENTO");
const QString kModifica = QStringLiteral("MODIFICA");
// These are tab positions in PgcRecord, with the register's own record page at 0. Moving or
// inserting a tab means changing them too.
constexpr int kPaymentsPage = 1;
constexpr int kHistoryPage = 2;

// Keeps the two pages in step with the register: the subject shown, its modes, and the command
// buttons, which act on the payment methods while their page is in front.
class RegisterPages : public QObject {
public:
    // Builds both frames and hands them to the form before any signal is connected, so no handler
    // can run with a frame pointer still unset.
    RegisterPages(creditors::TFormDebCred* form, const QString& user, const QString& rights)
        : QObject(form), m_form(form) {
        m_pay = new creditors::TFramPagamenti(creditors::TDMServizi::Session(), creditors::TDMServizi::Proc());
        m_pay->SetUser(user, rights);
        form->SetPaymentsFrame(m_pay);
        m_hist = new creditors::TFramStorico(creditors::TDMServizi::Session());
        m_hist->ResetCriteria(CurrentWorkDate().year());
        form->SetHistoryFrame(m_hist);
        for (QPushButton* b : buttons()) b->installEventFilter(this);
        connect(form->PgcRecord, &QTabWidget::currentChanged, this, &RegisterPages::pageChanged);
        // Collects a burst of dataset signals into one call of follow(). Three scrolls in a row
        // start one zero timer, and follow() then runs once from the event loop, when the dataset
        // has finished moving.
        auto later = [this] {
            if (m_pending) return;
            m_pending = true;
            QTimer::singleShot(0, this, [this] {
                m_pending = false;
                follow();
            });
        };
        connect(form->DM()->CFAnagrCredDeb, &TDataSet::afterScroll, this, later);
        connect(form->DM()->CFAnagrCredDeb, &TDataSet::afterOpen, this, later);
        connect(m_pay, &creditors::TFramPagamenti::ModeChanged, this, &RegisterPages::applyStates);
        // Saving a payment method also closes a pending insertion or change of the subject: the
        // register returns to search mode and reloads the record. The payments frame gets the mode
        // only afterwards, so it sees the final one.
        connect(m_pay, &creditors::TFramPagamenti::Saved, this, [this] {
            if (m_form->MainMode() == kInserimento || m_form->MainMode() == kModifica) {
                m_form->SetMainMode(kRicerca);
                m_form->LoadRecord();
            }
            m_pay->SetMainMode(m_form->MainMode());
            applyStates();
        });
        connect(m_pay, &creditors::TFramPagamenti::NewSubjectAbandoned, this, [this] {
            table::RefreshKeepingPosition(m_form->DM()->CFAnagrCredDeb);
            table::RefreshKeepingPosition(m_form->DM()->CFDesAnCredDeb);
            m_form->PgcRecord->setTabVisible(0, true); // a hidden page cannot become current
            m_form->PgcRecord->setCurrentIndex(0);
            m_form->SetMainMode(kInserimento);
        });
        connect(m_pay, &creditors::TFramPagamenti::WideningAbandoned, this, [this] {
            m_form->PgcRecord->setTabVisible(0, true); // a hidden page cannot become current
            m_form->PgcRecord->setCurrentIndex(0);
            m_form->SetMainMode(kModifica);
        });
    }

protected:
    // Returning true keeps the event from the button, so its own click never fires and the
    // register's handler does not run as well. On the other pages the filter returns false and the
    // buttons work as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_form->PgcRecord->currentIndex() != kPaymentsPage) return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !buttons().contains(button)) return false;
        bool activate = false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::MouseButtonRelease:
            // Because the press was swallowed, the button cannot tell a click by itself. As with a
            // normal click, releasing the left button outside its rectangle does nothing.
            activate = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                       button->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Other keys, such as Tab, pass through so that keyboard navigation goes on working.
            // For the three handled keys the press is swallowed and the release activates.
            if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) return false;
            activate = event->type() == QEvent::KeyRelease;
            break;
        }
        default:
            return false;
        }
        if (activate && button->isEnabled()) run(button);
        return true;
    }

private:
    QList<QPushButton*> buttons() const {
        return {m_form->BtnInserimento, m_form->BtnModifica, m_form->BtnCancella, m_form->BtnAbbandona, m_form->BtnConferma};
    }

    void run(QPushButton* b) {
        if (b == m_form->BtnInserimento) m_pay->Inserimento();
        else if (b == m_form->BtnModifica) m_pay->Modifica();
        else if (b == m_form->BtnCancella) m_pay->Cancella();
        else if (b == m_form->BtnAbbandona) m_pay->Abbandona();
        else if (b == m_form->BtnConferma) m_pay->Conferma();
        applyStates();
    }

    // Gives an empty string when the dataset is closed or empty or lacks the field, so callers can
    // read that as no subject.
    QString field(const char* name) const {
        TCVOraQuery* q = m_form->DM()->CFAnagrCredDeb;
        if (!q->active() || q->isEmpty()) return {};
        TField* f = q->findField(QLatin1String(name));
        return f ? f->asString() : QString();
    }

    // The callers run from Qt signals and timers, through which an exception must not escape, so a
    // database error ends here as a message.
    void showSubject(int page) {
        try {
            showSubjectOn(page);
        } catch (const EDatabaseError& e) {
            ShowMsgDlg(m_form->windowTitle(), e.message(), IconError, BtnOk);
        }
    }

    void showSubjectOn(int page) {
        const QString code = m_form->CurrentCode();
        const QString kind = field("FLCREDDEB");
        const QString name = field("DENOMINAZIONE");
        if (page == kPaymentsPage) {
            m_pay->SetSubject(code, kind, name, m_form->MainMode());
        } else if (page == kHistoryPage) {
            // The criteria go back to the work year only for a different subject. Leaving the page
            // and returning to the same one keeps what the user had set.
            if (code != m_histCode) m_hist->ResetCriteria(CurrentWorkDate().year());
            m_histCode = code;
            m_hist->Enter(m_form->MainMode() == kInserimento ? QString() : code, kind, name);
        }
    }

    void pageChanged(int page) {
        // The signal carries only the new index, so the previous page is remembered to know when
        // the history is being left.
        if (m_lastPage == kHistoryPage && page != kHistoryPage) m_hist->Leave();
        m_lastPage = page;
        showSubject(page);
        // A new creditor, or a debtor widened into both kinds, gets its first payment method now.
        if (page == kPaymentsPage && (m_form->MainMode() == kInserimento || m_form->MainMode() == kModifica)) m_pay->Inserimento();
        applyStates();
    }

    // A subject just saved that still needs its first payment method: a new creditor (or subject of
    // both kinds), or a debtor widened into both kinds (the update released the register's lock).
    bool needsFirstMethod() const {
        const QString mode = m_form->MainMode();
        const QString code = field("IDCREDDEB");
        if (code.isEmpty() || field("FLCREDDEB") == QLatin1String("D")) return false;
        // During an insertion the dataset may still stand on another record, and only the one just
        // created counts.
        if (mode == kInserimento && code != m_form->NewCode()) return false;
        // A lock still held means the change has not been saved yet.
        if (mode == kModifica && m_form->LockHeld()) return false;
        if (mode != kInserimento && mode != kModifica) return false;
        QSqlQuery q(m_form->DM()->CFAnagrCredDeb->session()->database());
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ?"));
        q.addBindValue(code.toLongLong());
        // A failed query counts as no method needed, so an error does not force the user onto the
        // payments page.
        return q.exec() && q.next() && q.value(0).toInt() == 0;
    }

    // Runs after the dataset has moved. It either leads a newly saved subject to its first payment
    // method or brings the page in front up to date with the current record.
    void follow() {
        const int page = m_form->PgcRecord->currentIndex();
        if (page != kPaymentsPage && needsFirstMethod()) {
            // The register hides the pages it is not editing: the payments page is shown alone.
            m_form->PgcRecord->setTabVisible(kPaymentsPage, true);
            // This fires pageChanged, which shows the subject and starts the insertion of the
            // method, as the register is still in an editing mode.
            m_form->PgcRecord->setCurrentIndex(kPaymentsPage);
            m_form->SetMainMode(m_form->MainMode());
            applyStates();
            return;
        }
        // Reloads only when both sides are in search mode and the codes differ, so a scroll ending
        // on the same subject costs nothing and an edit in progress is not replaced.
        if (page == kPaymentsPage && m_pay->Mode() == kRicerca && m_form->MainMode() == kRicerca &&
            m_pay->Code() != m_form->CurrentCode())
            showSubject(page);
        else if (page == kHistoryPage && m_form->MainMode() == kRicerca && m_hist->Code() != m_form->CurrentCode())
            showSubject(page);
    }

    // The order matters: the register first sets its own command states, then the lines below
    // override them for the payments page. With a method in insertion, tabs 0 and 2 and the exit
    // button are disabled.
    void applyStates() {
        QTabWidget* pages = m_form->PgcRecord;
        const bool editing = m_pay->Mode() != kRicerca;
        for (int i = 0; i < pages->count(); ++i) pages->setTabEnabled(i, !editing || i == kPaymentsPage);
        // the way out and the navigation come back as soon as no payment method is being edited
        if (!editing) m_form->RefreshCommands();
        m_form->BtnEsci->setEnabled(!editing);
        if (pages->currentIndex() != kPaymentsPage) return;
        // the mode panel shows the mode of the page being worked on
        if (controls::TCVStatusPanel* panel = m_form->StatusBar->Panel(2)) panel->setText(editing ? m_pay->Mode() : m_form->MainMode());
        // While the subject itself is being inserted or changed, its payment method is started by
        // pageChanged and not by these two buttons.
        const bool mainEditing = m_form->MainMode() == kInserimento || m_form->MainMode() == kModifica;
        m_form->BtnInserimento->setEnabled(m_pay->CanInsert() && !mainEditing);
        m_form->BtnModifica->setEnabled(m_pay->CanModify() && !mainEditing);
        m_form->BtnCancella->setEnabled(m_pay->CanDelete());
        m_form->BtnAbbandona->setEnabled(editing || mainEditing);
        m_form->BtnConferma->setEnabled(m_pay->CanConfirm());
        for (QPushButton* b : {m_form->BtnVisualizza, m_form->BtnPrimo, m_form->BtnPrecedente, m_form->BtnSuccessivo,
                               m_form->BtnUltimo})
            if (editing) b->setEnabled(false);
    }

    creditors::TFormDebCred* m_form;
    creditors::TFramPagamenti* m_pay;
    creditors::TFramStorico* m_hist;
    QString m_histCode;
    int m_lastPage = 0;
    // True while a zero timer is waiting to call follow().
    bool m_pending = false;
};

} // namespace

// Ownership stays with the caller. The handlers read both pointers at the moment of opening, so
// registration may come before this call.
void SetCreditorsPaymentContext(TCVOraSession* session, TCVStoredProc* proc) {
    g_session = session;
    g_proc = proc;
}

void RegisterCreditorsPaymentForms() {
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormBanche.ShowForm"), [](const ShowFormArgs& a) {
        // Without a session and a stored-call object the command does nothing and still returns an
        // empty result.
        if (g_session && g_proc) TFormBanche::ShowForm(g_session, g_proc, a.caption, a.user, a.rights);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormTipiPagamento.ShowForm"), [](const ShowFormArgs& a) {
        if (g_session && g_proc) creditors::TFormTipiPagamento::ShowForm(g_session, g_proc, a.caption, a.user, a.rights);
        return QVariant();
    });
}

QObject* InstallRegisterPages(creditors::TFormDebCred* form, const QString& user, const QString& rights)
{
    // The helper is a child of the form, so it lives no longer than the form even if nobody
    // deletes it earlier.
    return form ? new RegisterPages(form, user, rights) : nullptr;
}

} // namespace corvan
