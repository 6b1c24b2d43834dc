/*
 * Runs the life of a register form: its command row, its modes, its moves through the list, its
 * row lock and its closing. The constructor keeps user and rights, buildFrame then creates the
 * buttons and connects them to the register's virtual commands, and the enabling methods may run
 * only after that because they use those buttons. m_mode drives the rest: it decides which
 * commands are on, whether a move is allowed and whether closing must ask first. The free
 * functions at the end build search filters and small rows of widgets, and connect a form to the
 * menu.
 */
#include "inventory/common/RegisterFrame.h"

#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/RightsPanel.h"
#include "inventory/common/InventorySql.h"
#include "movements/DMGestGenerale.h"
#include "platform/report/ReportPreview.h"
#include "values/MultiLang.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvan::inventory {

TRegisterForm::TRegisterForm(const char* name, const QString& caption, const QString& user, const QString& rights, QWidget* parent,
                             Window window)
    : QDialog(parent), m_caption(caption), m_user(user), m_rightsText(rights), m_rights(table::TRights::FromText(rights))
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    if (window == Window::Maximized) {
        setWindowState(Qt::WindowMaximized);
        // The general queries are put back here in the base constructor, so before a derived
        // register's own constructor body runs.
        if (movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance())
            dm->RipristinaQuery();
    }
}

QStackedWidget* TRegisterForm::buildFrame(TrFunction tr, const char* pages, const RowNames& names, std::initializer_list<RegisterCommand> own,
                                          std::initializer_list<RegisterCommand> beforeMoves, const std::function<void(QStackedWidget*)>& build)
{
    auto* row = new QHBoxLayout;
    // `button` is a reference to the form's own pointer, so creating the button also fills the
    // member. `by` is the translator of the context the caption belongs to: the register's tr for
    // its own captions, TRegisterForm::tr for the common ones.
    const auto add = [&](QPushButton*& button, const char* name, const char* caption, TrFunction by) {
        button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(name));
        TrCaption(button, caption, by);
        row->addWidget(button);
    };
    // The order of the add calls is the order on screen, so the search is added at one of two
    // places. The register must fill all three entries of names.captions, which are null by
    // default.
    const auto search = [&] { add(BtnRicerche, names.search, names.captions[0], tr); };
    if (!names.searchAfterEdits)
        search();
    add(BtnInserimento, "BtnInserimento", names.captions[1], tr);
    add(BtnModifica, "BtnModifica", QT_TR_NOOP("Modifica"), &TRegisterForm::tr);
    if (names.searchAfterEdits)
        search();
    add(BtnCancella, "BtnCancella", QT_TR_NOOP("Cancella"), &TRegisterForm::tr);
    add(BtnAbbandona, names.abandon, names.captions[2], tr);
    add(BtnConferma, "BtnConferma", QT_TR_NOOP("Conferma"), &TRegisterForm::tr);
    // Commands in `own` and `beforeMoves` are only created here; their clicks are not connected
    // below, so the register does that itself.
    for (const RegisterCommand& c : own)
        add(c.button, c.name, c.caption, tr);
    row->addStretch();
    for (const RegisterCommand& c : beforeMoves)
        add(c.button, c.name, c.caption, tr);
    add(BtnFirst, "BtnFirst", QT_TR_NOOP("Primo"), &TRegisterForm::tr);
    add(BtnPrior, "BtnPrior", QT_TR_NOOP("Precedente"), &TRegisterForm::tr);
    add(BtnNext, "BtnNext", QT_TR_NOOP("Successivo"), &TRegisterForm::tr);
    add(BtnLast, "BtnLast", QT_TR_NOOP("Ultimo"), &TRegisterForm::tr);
    add(BtnEsci, names.exit, QT_TR_NOOP("Esci"), &TRegisterForm::tr);

    auto* top = new QVBoxLayout(this);
    top->addLayout(row);
    auto* stack = new QStackedWidget(this);
    stack->setObjectName(QString::fromLatin1(pages));
    top->addWidget(stack, 1);
    build(stack);
    // The status bar comes last because changeEvent takes a non-null StatusBar as the sign that
    // buttons and pages exist and can be translated.
    StatusBar = RegisterStatusBar(this, m_rightsText, m_user);
    top->addWidget(StatusBar);

    connect(BtnRicerche, &QPushButton::clicked, this, [this] { Ricerche(); });
    connect(BtnInserimento, &QPushButton::clicked, this, [this] { Inserimento(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { Cancella(); });
    // This goes through abbandonaRichiesta, not straight to Abbandona, so that a register can put
    // its question in between.
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] { abbandonaRichiesta(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnEsci, &QPushButton::clicked, this, [this] { close(); });
    connectMoves();
    return stack;
}

void TRegisterForm::abilitaComandi()
{
    // Before a mode is set m_mode is empty, both flags are false and every command is off. With
    // only the insert right in "VISTE", the search and "Inserimento" are on and the rest off.
    const bool browsing = m_mode == ModeViste || m_mode == ModeRicerca;
    const bool editing = m_mode == ModeInserimento || m_mode == ModeModifica;
    BtnRicerche->setEnabled(browsing);
    BtnInserimento->setEnabled(m_rights.insert && browsing);
    BtnModifica->setEnabled(m_rights.modify && browsing);
    BtnCancella->setEnabled(m_rights.del && m_mode == ModeModifica);
    BtnAbbandona->setEnabled(editing);
    BtnConferma->setEnabled(editing);
}

QChar TRegisterForm::SessionLanguage()
{
    TCVOraSession* session = sql::MainSession();
    return session ? CurrentLanguageDigit(session->multiLangOrd()) : QLatin1Char('0');
}

void TRegisterForm::preview(const std::shared_ptr<report::Document>& document) { report::showPreview(document, this); }

bool TRegisterForm::call(const QString& package, const QString& function, QStringList& args)
{
    TCVStoredProc* proc = sql::MainProc();
    return proc && CallStoredFunction(proc, package, function, args);
}

bool TRegisterForm::call(const char* package, const char* function, QStringList& args)
{
    return call(QString::fromLatin1(package), QString::fromLatin1(function), args);
}

bool TRegisterForm::chiudi()
{
    if (m_mode == ModeInserimento || m_mode == ModeModifica) {
        if (!chiediAbbandono())
            return false;
        // Leaving the card also ends the editing mode, so a second call during the same close does
        // not ask again. An override of lasciaScheda has to keep that effect.
        lasciaScheda();
    }
    return true;
}

void TRegisterForm::lasciaScheda()
{
    rilascia();
    m_mode = ModeViste;
}

bool TRegisterForm::bloccaRiga(const char* package, const QString& entity, const QString& id, const QString& stamp)
{
    QStringList args { id, GetSessionCode(), stamp, QStringLiteral("?") };
    // The function name is put together from the entity: "Abc" calls fnAbcRLkDph here and fnAbcRls
    // in rilascia. When the call fails, the lock fields stay as they were.
    if (!call(QString::fromLatin1(package), QStringLiteral("fn") + entity + QStringLiteral("RLkDph"), args))
        return false;
    // Package and entity are kept with the id because rilascia needs all three. There is room for
    // one lock, so release the one held before taking another.
    m_locked = id;
    m_lockPackage = QString::fromLatin1(package);
    m_lockEntity = entity;
    return true;
}

void TRegisterForm::rilascia()
{
    if (m_locked.isEmpty())
        return;
    QStringList args { m_locked, GetSessionCode() };
    call(m_lockPackage, QStringLiteral("fn") + m_lockEntity + QStringLiteral("Rls"), args);
    // Emptying the id makes a further rilascia return at once, so it can be called on every way
    // out.
    m_locked.clear();
}

void TRegisterForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && StatusBar)
        retranslateUi();
    QDialog::changeEvent(event);
}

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
    // recNo counts from 1, and 0 stands for a list that can't be used. On row 1 the two backward
    // moves are off, on row 3 they are on; the forward ones depend on mayHaveNext alone.
    const int at = open ? list->recNo() : 0;
    const bool more = open && list->mayHaveNext();
    BtnFirst->setEnabled(open && at > 1);
    BtnPrior->setEnabled(open && at > 1);
    BtnNext->setEnabled(more);
    BtnLast->setEnabled(more);
}

void TRegisterForm::Naviga(Passo passo)
{
    // The same rule as in abilitaNavigazione, repeated because Naviga is public and can be called
    // without its button.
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
    // Only "RICERCA" gets here after the check above. The card is loaded before afterMove, so an
    // override of that already sees the new row.
    if (m_mode != ModeViste)
        followList();
    afterMove();
}

void TRegisterForm::closeEvent(QCloseEvent* event)
{
    // m_closing is set while reject is finishing, when the question has already been answered. A
    // refusal ignores the event and the form stays open.
    if (!m_closing && !chiudi()) {
        event->ignore();
        return;
    }
    closed();
    // QDialog::closeEvent calls reject on a visible dialog, which runs chiudi once more; by then
    // the mode is no longer an editing one, so the user is asked once.
    QDialog::closeEvent(event);
}

void TRegisterForm::reject()
{
    if (chiudi()) {
        m_closing = true;
        QDialog::reject();
        m_closing = false;
    }
}

void SearchFilter::add(const QString& condition, const char* name, const QVariant& value)
{
    where << condition;
    // A name added twice keeps only its last value, so each condition needs a parameter name of
    // its own.
    values.insert(QString::fromLatin1(name), value);
}

void SearchFilter::apply(TCVOraQuery* list) const
{
    list->close();
    // Conditions are joined without brackets, so one containing OR must bring its own. The filter
    // is set before the values because its text names the parameters they are bound to.
    list->setFilterSql(where.join(QStringLiteral(" AND ")));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        list->paramByName(it.key()).setValue(it.value());
    list->open();
}

QHBoxLayout* StateFilterRow(QWidget* parent, QButtonGroup* group, std::initializer_list<std::pair<const char*, const char*>> states,
                            TrFunction tr)
{
    auto* row = new QHBoxLayout;
    int id = 0;
    for (const auto& [value, caption] : states) {
        auto* r = new QRadioButton(parent);
        r->setObjectName(QStringLiteral("RGStatoFlt%1").arg(id));
        TrCaption(r, caption, tr);
        r->setProperty("value", QString::fromLatin1(value));
        // Button ids count from 0 in the order of `states`, matching the number in the object
        // name; three states give RGStatoFlt0 to RGStatoFlt2.
        group->addButton(r, id++);
        row->addWidget(r);
    }
    // `states` must have at least one entry, and the group must be new, or button 0 would be
    // missing or another one.
    group->button(0)->setChecked(true);
    return row;
}

QHBoxLayout* SearchButtonsRow(QWidget* parent, const RegisterCommand& all, const RegisterCommand& apply, TrFunction tr)
{
    auto* row = new QHBoxLayout;
    for (const RegisterCommand* c : { &all, &apply }) {
        // RegisterCommand holds a reference to the pointer, so this assignment reaches the form's
        // member even through a const command.
        c->button = new QPushButton(parent);
        c->button->setObjectName(QString::fromLatin1(c->name));
        TrCaption(c->button, c->caption, tr);
    }
    all.button->setCheckable(true);
    row->addWidget(all.button);
    row->addStretch();
    row->addWidget(apply.button);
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

void RegisterMenuForm(const char* name, void (*show)(const QString& caption, const QString& user, const QString& rights))
{
    // `show` is a plain function pointer copied into the handler, so nothing has to outlive this
    // call. The dispatcher gets an empty QVariant because the form gives no result.
    CommandDispatcher::instance().RegisterShowForm(QString::fromLatin1(name), [show](const ShowFormArgs& a) {
        show(a.caption, a.user, a.rights);
        return QVariant();
    });
}

} // namespace corvan::inventory
