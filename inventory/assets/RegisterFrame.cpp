/*
 * The common behaviour of the register forms: moving through a list, keeping the move buttons in
 * step with it, and closing after the register agrees. The derived form supplies the list, the
 * card and the answer to closing through virtual methods, and m_mode decides what is allowed. The
 * two free functions build the button row and the status bar.
 */
#include "inventory/assets/RegisterFrame.h"

#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/table/RightsPanel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace corvan::inventory {

TRegisterForm::TRegisterForm(const QString& caption, const QString& user, const QString& rights, QWidget* parent)
    : QDialog(parent), m_caption(caption), m_user(user), m_rightsText(rights), m_rights(table::TRights::FromText(rights))
{
}

// Call it after RegisterCommandRow has made the buttons; until then the four pointers are null and
// nothing would be connected.
void TRegisterForm::connectMoves()
{
    connect(BtnFirst, &QPushButton::clicked, this, [this] { Naviga(Passo::Primo); });
    connect(BtnPrior, &QPushButton::clicked, this, [this] { Naviga(Passo::Precedente); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { Naviga(Passo::Successivo); });
    connect(BtnLast, &QPushButton::clicked, this, [this] { Naviga(Passo::Ultimo); });
}

void TRegisterForm::abilitaNavigazione()
{
    // never while a card is entered or changed: the save would go to the row moved to, not the one locked
    const bool browsing = m_mode == ModeViste || m_mode == ModeRicerca;
    TCVOraQuery* list = navigationList();
    const bool open = browsing && list->active() && !list->isEmpty();
    // Rows count from 1: on row 1 First and Prior are off, on row 2 they are on. A closed or empty
    // list gives 0 and turns all four off.
    const int at = open ? list->recNo() : 0;
    const bool more = open && list->mayHaveNext();
    BtnFirst->setEnabled(open && at > 1);
    BtnPrior->setEnabled(open && at > 1);
    BtnNext->setEnabled(more);
    BtnLast->setEnabled(more);
}

void TRegisterForm::Naviga(Passo passo)
{
    // Checked here too because Naviga is public and can be called without the buttons.
    if (m_mode != ModeViste && m_mode != ModeRicerca)
        return;
    TCVOraQuery* list = navigationList();
    if (!list->active())
        return;
    switch (passo) {
    case Passo::Primo: list->first(); break;
    case Passo::Precedente: list->prior(); break;
    case Passo::Successivo: list->next(); break;
    case Passo::Ultimo: list->last(); break;
    }
    if (m_mode != ModeViste)
        followList();
    afterMove();
}

void TRegisterForm::closeEvent(QCloseEvent* event)
{
    if (!m_closing && !chiudi()) {
        event->ignore();
        return;
    }
    closed();
    QDialog::closeEvent(event);
}

void TRegisterForm::reject()
{
    // m_closing tells closeEvent that chiudi has already agreed, so a close event raised inside
    // QDialog::reject does not ask again.
    if (chiudi()) {
        m_closing = true;
        QDialog::reject();
        m_closing = false;
    }
}

QHBoxLayout* RegisterCommandRow(QWidget* owner, TrFunction tr, std::initializer_list<RegisterCommand> commands,
                                std::initializer_list<RegisterCommand> moves)
{
    auto* row = new QHBoxLayout;
    const auto add = [&](const RegisterCommand& c) {
        // RegisterCommand holds a reference to the register's own pointer, so this assignment
        // fills the form's member; the pointer must outlive the call.
        c.button = new QPushButton(owner);
        c.button->setObjectName(QString::fromLatin1(c.name));
        TrCaption(c.button, c.caption, tr);
        row->addWidget(c.button);
    };
    for (const RegisterCommand& c : commands)
        add(c);
    row->addStretch();
    for (const RegisterCommand& c : moves)
        add(c);
    return row;
}

controls::TCVStatusBar* RegisterStatusBar(QWidget* owner, const QString& rights, const QString& user)
{
    table::TRightsBarLayout layout;
    layout.rightsWidth = 200;
    layout.userWidth = 200;
    layout.modeWidth = 120;
    controls::TCVStatusBar* bar = table::NewRightsStatusBar(owner, layout);
    table::ShowRightsAndUser(bar, rights, user, table::UserBlanks::Two);
    return bar;
}

} // namespace corvan::inventory
