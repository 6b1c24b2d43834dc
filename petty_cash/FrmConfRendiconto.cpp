/*
 * Generates the orders that settle the vouchers of one statement, or removes the links between
 * such orders and the vouchers, on the spending or the revenue side. The side is fixed at
 * construction and picks the tables, the stored functions and the wording. A change of mode passes
 * from SetGenerating to SetYear to fillStatements, so the statements offered fit the side, the
 * mode and the year. The pickers for act, stamp duty and destination only store values, which
 * Conferma sends when it generates. Open has to run before the dialog is shown, since it fills the
 * years and sets the starting mode.
 */
#include "petty_cash/FrmConfRendiconto.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "movements/FrmBolloMand.h"
#include "movements/FrmDlgAtti.h"
#include "movements/StampDuty.h"
#include "petty_cash/PettyCashForms.h"
#include "petty_cash/data/DMEconomato.h"
#include "revenue/data/DMGestEntrata.h"
#include "values/Formats.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::petty_cash {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Returns the single column of a query as text, in the order of the query; no rows give an empty
// list.
QStringList Column(const QString& sql, const QVariantList& values)
{
    QStringList out;
    for (const QStringList& r : QueryRows(PettyCashSession(), sql, values, 1))
        out << r.at(0);
    return out;
}

} // namespace

TFormConfRendiconto::TFormConfRendiconto(bool revenue, QWidget* parent) : QDialog(parent), m_revenue(revenue)
{
    setObjectName(revenue ? L("FormRevEconomato") : L("FormConfRendiconto"));
    auto* root = new QVBoxLayout(this);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(L("ToolBar"));
    // Each entry holds the address of a member, so the loop stores the new button straight into
    // it.
    for (auto [b, name, text] : { std::tuple { &BtnEsciTool, "BtnEsciTool", QT_TR_NOOP("Esci") },
             { &BtnAiuto, "BtnAiuto", QT_TR_NOOP("Aiuto") } }) {
        *b = TrCaption(new QToolButton(ToolBar), text, tr);
        (*b)->setObjectName(L(name));
        ToolBar->addWidget(*b);
    }
    BtnAiuto->setEnabled(false); // no help file comes with the program
    ToolBar->addSeparator();
    FrmFramLang1 = new forms::TFrmFramLang(ToolBar);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    ToolBar->addWidget(FrmFramLang1);
    root->addWidget(ToolBar);
    RGRendiconto = new controls::TCVRadioGroup(this);
    RGRendiconto->setObjectName(L("RGRendiconto"));
    // The two empty labels only create the buttons; retranslateUi writes their text by side.
    // Values pairs with them by position, G for generation and C for removal.
    RGRendiconto->SetItems({ QString(), QString() });
    RGRendiconto->Values = { L("G"), L("C") };
    RGRendiconto->SetValue(L("G"));
    root->addWidget(RGRendiconto);
    auto* g = new QGridLayout;
    root->addLayout(g);
    const auto caption = [&](QWidget* w, const char* text, int row) {
        auto* l = TrCaption(new QLabel(this), text, tr);
        l->setBuddy(w);
        g->addWidget(l, row, 0);
        g->addWidget(w, row, 1, 1, 2);
    };
    CBEser = new QComboBox(this);
    CBEser->setObjectName(L("CBEser"));
    caption(CBEser, QT_TR_NOOP("Esercizio"), 0);
    EdtNumRend = new QComboBox(this);
    EdtNumRend->setObjectName(L("EdtNumRend"));
    caption(EdtNumRend, QT_TR_NOOP("Rendiconto"), 1);
    EdtDataGen = new controls::TCVEdit(this);
    EdtDataGen->setObjectName(L("EdtDataGen"));
    // The mask has the shape of dd/MM/yyyy, the format in which the date is written by
    // SetGenerating and parsed by Conferma and MissingFields.
    EdtDataGen->SetEditMask(L("99/99/9999"));
    caption(EdtDataGen, QT_TR_NOOP("Data"), 2);
    LblAtto = LookUpLink(this, "LblAtto", QT_TR_NOOP("Atto"), tr);
    g->addWidget(LblAtto, 3, 0);
    EdtDesAtto = new QLabel(this);
    EdtDesAtto->setObjectName(L("EdtDesAtto"));
    EdtDesAtto->setWordWrap(true);
    EdtDesAtto->setFrameShape(QFrame::StyledPanel);
    g->addWidget(EdtDesAtto, 3, 1, 1, 2);
    // Hidden holder of the act's id: Conferma sends this text, while the label above only shows
    // the description.
    EdtIdAtto = new controls::TCVEdit(this);
    EdtIdAtto->setObjectName(L("EdtIdAtto"));
    EdtIdAtto->hide();
    EdtOggetto = new controls::TCVEdit(this);
    EdtOggetto->setObjectName(L("EdtOggetto"));
    EdtOggetto->SetMultiLanguage(true);
    caption(EdtOggetto, QT_TR_NOOP("Oggetto"), 4);
    LblBolloLnk = LookUpLink(this, "LblBolloLnk", QT_TR_NOOP("Bollo"), tr);
    g->addWidget(LblBolloLnk, 5, 0);
    LblBollo = new QLabel(this);
    LblBollo->setObjectName(L("LblBollo"));
    g->addWidget(LblBollo, 5, 1, 1, 2);
    // the destination of use of the collection orders, chosen in its dialog; the id is what is sent
    EdtIdDest = new controls::TCVEdit(this);
    EdtIdDest->setObjectName(L("EdtIdDest"));
    EdtIdDest->hide();
    LblDestLnk = LookUpLink(this, "LblDestLnk", QT_TR_NOOP("Destinazione"), tr);
    LblDest = new QLabel(this);
    LblDest->setObjectName(L("LblDest"));
    g->addWidget(LblDestLnk, 6, 0);
    g->addWidget(LblDest, 6, 1, 1, 2);
    LblDestLnk->setVisible(revenue);
    LblDest->setVisible(revenue);
    connect(LblDestLnk, &QPushButton::clicked, this, [this] { ScegliDestinazione(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (auto [b, name, text] : { std::tuple { &BtnConferma, "BtnConferma", QT_TR_NOOP("Conferma") }, { &BtnEsci, "BtnEsci", QT_TR_NOOP("Esci") } }) {
        *b = TrCaption(new QPushButton(this), text, tr);
        (*b)->setObjectName(L(name));
        buttons->addWidget(*b);
    }
    root->addLayout(buttons);
    root->addStretch(1);
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    StatusBar->AddPanel(L("Hint"));
    root->addWidget(StatusBar);
    connect(BtnEsciTool, &QToolButton::clicked, this, [this] { close(); });
    // Connected after the widgets are built: the value set on the group earlier in this
    // constructor must not reach SetGenerating while the year and statement combos do not exist
    // yet.
    connect(RGRendiconto, &controls::TCVRadioGroup::OnChange, this, [this] { SetGenerating(Generating()); });
    // The activated signal comes only from a choice of the user, so filling the combo in Open does
    // not start a query for the statements.
    connect(CBEser, &QComboBox::activated, this, [this] { SetYear(CBEser->currentText()); });
    connect(LblAtto, &QPushButton::clicked, this, [this] { ScegliAtto(); });
    connect(LblBolloLnk, &QPushButton::clicked, this, [this] { ScegliBollo(); });
    // Whatever changes the hidden id, the description follows through SetAct.
    connect(EdtIdAtto, &controls::TCVEdit::textChanged, this, [this] { SetAct(EdtIdAtto->GetText()); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnEsci, &QPushButton::clicked, this, [this] { reject(); });
    resize(640, 360);
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

void TFormConfRendiconto::ShowForm(const QString&, const QString&)
{
    TDMEconomato dm(PettyCashSession());
    TFormConfRendiconto form(false);
    form.Open();
    RunForm(form);
}

void TFormConfRendiconto::ShowFormRev(const QString&, const QString&)
{
    TDMEconomato dm(PettyCashSession());
    // the collection orders' destinations are those of the revenue's data module
    revenue::TDMGestEntrata entrate(PettyCashSession());
    // The module is declared before the form, so the destinations stay available for as long as
    // the dialog runs.
    if (entrate.CfDestinazCap)
        entrate.CfDestinazCap->open();
    TFormConfRendiconto form(true);
    form.Open();
    RunForm(form);
}

// Every stored function that Conferma calls, the lock and its release included, is looked up in
// this package.
QString TFormConfRendiconto::package() const { return m_revenue ? L("pkEconomatoEntrate") : L("pkEconomatoSpese"); }
// Anything but C counts as generation, a group with no choice included.
bool TFormConfRendiconto::Generating() const { return RGRendiconto->GetValue() != QLatin1String("C"); }

// The years must be in the combo before SetGenerating runs, because it hands the current text on
// to SetYear, which fills the statements.
void TFormConfRendiconto::Open()
{
    const QStringList years = Column(L("SELECT DISTINCT ESER FROM VWFRMESERPEG ORDER BY ESER DESC"), {});
    CBEser->clear();
    CBEser->addItems(years);
    // The year in course is chosen even when the view does not hold it. With 2024 and 2023 read
    // and 2025 in course, 2025 is appended after 2023 and selected.
    const QString year = YearInCourse();
    if (CBEser->findText(year) < 0)
        CBEser->addItem(year);
    CBEser->setCurrentIndex(CBEser->findText(year));
    forms::HideWaitFrame();
    SetGenerating(true);
}

void TFormConfRendiconto::SetGenerating(bool on)
{
    {
        // The group's OnChange leads back to this method, so its signals are blocked while the
        // value is set; the blocker ends with the inner braces.
        const QSignalBlocker quiet(RGRendiconto);
        RGRendiconto->SetValue(on ? L("G") : L("C"));
    }
    // Switching to generation starts again from the work date, the default stamp duty and no
    // destination. The act and the object keep what they held.
    if (on) {
        EdtDataGen->SetText(CurrentWorkDate().toString(L("dd/MM/yyyy")));
        defaultStamp();
        EdtIdDest->SetText(QString());
        LblDest->clear();
    }
    for (QWidget* w : std::initializer_list<QWidget*> { EdtDataGen, LblAtto, EdtDesAtto, EdtOggetto, LblBolloLnk, LblBollo, EdtIdDest, LblDestLnk, LblDest })
        w->setEnabled(on);
    // The condition on the statements depends on the mode, so the list is read again even though
    // the year is the same.
    SetYear(CBEser->currentText());
}

// A year that the combo lacks is added and then selected. An empty year selects nothing, and
// fillStatements then binds 0, the number an empty text converts to.
void TFormConfRendiconto::SetYear(const QString& year)
{
    {
        const QSignalBlocker quiet(CBEser);
        if (!year.trimmed().isEmpty() && CBEser->findText(year.trimmed()) < 0)
            CBEser->addItem(year.trimmed());
        CBEser->setCurrentIndex(CBEser->findText(year.trimmed()));
    }
    fillStatements();
}

void TFormConfRendiconto::fillStatements()
{
    // generation: statements with a line on a movement that no order settles (a cash advance has
    // no movement and never gets one); removal: with a line an order settles
    const QString head = m_revenue ? L("ECBECENTRATA") : L("ECBECSPESA");
    const QString lines = m_revenue ? L("VWFRMECDETTBECENTRATA") : L("VWFRMECDETTBECSPESA");
    const QString key = m_revenue ? L("IDBECENTRATA") : L("IDBECSPESA");
    const QString condition = Generating() ? (m_revenue ? L("d.DTAREV IS NULL AND d.IDACC IS NOT NULL") : L("d.DTAMAND IS NULL AND d.IDIMP IS NOT NULL")) : (m_revenue ? L("d.IDREV IS NOT NULL") : L("d.IDMAND IS NOT NULL"));
    // For removal on the revenue side this joins ECBECENTRATA to VWFRMECDETTBECENTRATA on
    // IDBECENTRATA and keeps lines with IDREV set. DISTINCT is needed because one statement can
    // match through many lines. The inserted parts are fixed names and conditions from above; the
    // year is bound.
    const QStringList statements = Column(L("SELECT DISTINCT t.NUMREND FROM %1 t JOIN %2 d ON d.%3 = t.%3 WHERE t.NUMREND IS NOT NULL AND %4 "
                                            "AND t.ESER = :ESER ORDER BY t.NUMREND")
                                              .arg(head, lines, key, condition),
        { CBEser->currentText().trimmed().toLongLong() });
    EdtNumRend->clear();
    EdtNumRend->addItems(statements);
    // The lowest number is preselected. An empty list leaves no choice, which MissingFields
    // reports before a generation.
    EdtNumRend->setCurrentIndex(statements.isEmpty() ? -1 : 0);
}

// When no default is found, m_stamp keeps the value it had, and its caption is shown all the same.
void TFormConfRendiconto::defaultStamp()
{
    bool found = false;
    const QString stamp = movements::DefaultStampDuty(PettyCashSession(), L("S"), &found);
    if (found)
        m_stamp = stamp;
    showStamp();
}

// Also called by retranslateUi, so the caption is asked for again when the language changes.
void TFormConfRendiconto::showStamp()
{
    QString caption;
    if (movements::StampDutyCaption(m_stamp, movements::StampCaption::ModeLabel, caption))
        LblBollo->setText(caption);
}

bool TFormConfRendiconto::ScegliBollo()
{
    // The dialog works on a copy, so leaving it without confirming keeps the stamp duty already
    // chosen.
    QString stamp = m_stamp, charge;
    if (movements::TFormBolloMand::ShowFormBollo(false, stamp, charge) != 1)
        return false;
    m_stamp = stamp;
    showStamp();
    return true;
}

namespace {
// One slot for the whole program, shared by all instances of the form and created on first use.
TFormConfRendiconto::DestinationDialog& DestinationSlot()
{
    static TFormConfRendiconto::DestinationDialog dialog;
    return dialog;
}
}

// Hands back the previous dialog, so that a caller can put it back when done.
TFormConfRendiconto::DestinationDialog TFormConfRendiconto::SetDestinationDialog(DestinationDialog dialog)
{
    DestinationDialog old = std::move(DestinationSlot());
    DestinationSlot() = std::move(dialog);
    return old;
}

bool TFormConfRendiconto::ScegliDestinazione()
{
    // the revenue registers its destination dialog by name; a test hands in its own
    CommandDispatcher& d = CommandDispatcher::instance();
    // On the spending side, or with no dialog to call, this leaves before the current destination
    // is cleared.
    if (!m_revenue || !(DestinationSlot() || d.IsDialogRegistered(L("ChooseOrdersDestination"))))
        return false;
    // The earlier choice is dropped before the dialog opens, so after a cancelled dialog no
    // destination is sent.
    EdtIdDest->SetText(QString());
    LblDest->clear();
    QString id, amount, description;
    // A dialog set in the slot takes precedence over the registered one.
    if (DestinationSlot()) {
        if (DestinationSlot()(id, amount, description) != 1)
            return false;
    } else {
        QVariantList io;
        if (d.CallDialog(L("ChooseOrdersDestination"), io) != 1)
            return false;
        // The answer is read by position: id, amount, description. A shorter list yields empty
        // texts, as value() returns an invalid variant past the end.
        id = io.value(0).toString();
        amount = io.value(1).toString();
        description = io.value(2).toString();
    }
    EdtIdDest->SetText(id);
    // the destined amount is shown only
    QStringList shown;
    // An amount that does not parse is shown as it came: "abc" with the description "Scuole" and
    // an id gives "€ abc - Scuole". Without an id the description is left out, and an empty amount
    // adds no part.
    if (!amount.trimmed().isEmpty()) {
        const std::optional<Amount> value = Amount::parse(amount);
        shown << L("€ ") + (value ? FormatAmount(*value) : amount.trimmed());
    }
    if (!id.isEmpty() && !description.isEmpty())
        shown << description;
    LblDest->setText(shown.join(L(" - ")));
    return true;
}

bool TFormConfRendiconto::ScegliAtto()
{
    qint64 id = 0;
    if (movements::TFormDlgAtti::ShowForm(id) != 1)
        return false;
    // Setting the hidden edit is enough: its change signal runs SetAct, which reads the
    // description.
    EdtIdAtto->SetText(QString::number(id));
    return true;
}

void TFormConfRendiconto::SetAct(const QString& id)
{
    // Reached both with a new id and from the edit's own change signal. If the edit holds 5 and 12
    // arrives, 12 is written and this call ends; the signal enters again with equal values, and
    // only that second pass runs the query.
    if (EdtIdAtto->GetText() != id) {
        EdtIdAtto->SetText(id);
        return;
    }
    // An empty id skips the query and clears the description, and so does an id the view does not
    // hold.
    const QStringList act = id.trimmed().isEmpty() ? QStringList()
                                                   : Column(L("SELECT DESESTESA FROM VWFRMCFATTI WHERE IDATTO = :IDATTO"), { id.trimmed().toLongLong() });
    EdtDesAtto->setText(act.isEmpty() ? QString() : act.first());
}

// Returns true only when the server has done the removal or the generation; a refusal by the user,
// a missing field or a failed call gives false.
bool TFormConfRendiconto::Conferma()
{
    const QString year = CBEser->currentText().trimmed(), statement = EdtNumRend->currentText().trimmed();
    const QString question = tr("Sicuri di voler continuare? ");
    if (!Generating()) {
        // the links go only after asking
        if (ShowMsgDlg(windowTitle(), question, IconInfo, BtnSi | BtnNo) != ResultYes)
            return false;
        QStringList args { year, statement, GetSessionCode(), L("?") };
        if (!CallStoredFunction(PettyCashProc(), package(), m_revenue ? L("fnECBECReversaliDel") : L("fnECBEcMandatiDel"), args))
            return false;
        ShowMsgDlg(windowTitle(), tr("Cancellazione completata correttamente."), IconWarning, BtnOk);
        // The links are gone, so the statements that can still be removed are read again.
        fillStatements();
        return true;
    }
    const QString act = EdtIdAtto->GetText().trimmed();
    const QDate date = QDate::fromString(EdtDataGen->GetText().trimmed(), L("dd/MM/yyyy"));
    // Checked before the question, so the user is not asked to confirm incomplete data. An
    // unreadable date stops here too, which is why `date` can be formatted below without another
    // test.
    if (const QStringList missing = MissingFields(); !missing.isEmpty()) {
        ShowMsgDlg(
            windowTitle(), tr("Dati mancanti o errati: %1").arg(missing.join(L(", "))), IconWarning, BtnOk);
        return false;
    }
    if (ShowMsgDlg(windowTitle(), question, IconInfo, BtnSi | BtnNo) != ResultYes)
        return false;
    forms::ShowWaitFrame(StatusBar, forms::WaitWorking);
    // Its destructor hides the wait frame on every way out from here on, including the early
    // return when the lock is refused.
    struct Hide {
        ~Hide() { forms::HideWaitFrame(); }
    } hide;
    // The order matters: lock, note the existing orders, generate, release. The names are built
    // from `what`, giving fnECGeneraMandRLkDph on the spending side and fnECGeneraRevRLkDph on the
    // revenue side. A refused lock returns at once, with nothing to release.
    QStringList lock { year, statement, GetSessionCode() };
    const QString what = m_revenue ? L("Rev") : L("Mand");
    if (!CallStoredFunction(PettyCashProc(), package(), L("fnECGenera%1RLkDph").arg(what), lock))
        return false;
    // Arguments go by position, and the session code comes last. Spending sends seven values;
    // revenue sends nine, with an empty one and the destination's id placed before the session
    // code.
    QStringList args { year, statement, date.toString(L("dd/MM/yyyy")), EdtOggetto->GetText(), act, m_stamp };
    if (m_revenue)
        args << QString() << EdtIdDest->GetText().trimmed();
    args << GetSessionCode();
    // Has to be read before the generation, as it is the only way to tell the new orders from
    // those the statement already had.
    const std::map<qint64, QString> before = ordersOf(year, statement);
    const bool generated = CallStoredFunction(PettyCashProc(), package(), L("fnECGenera%1").arg(what), args);
    // The release runs whether or not the generation succeeded, so the outcome is kept in
    // `generated` and tested only afterwards.
    QStringList release { GetSessionCode() };
    CallStoredFunction(PettyCashProc(), package(), L("fnECGenera%1Rls").arg(what), release);
    // Hidden now rather than at the end of the method, so that the wait frame is not up behind the
    // closing message.
    forms::HideWaitFrame();
    if (!generated)
        return false;
    // the clerk is told which orders were made
    QStringList made;
    // With order 10 there before and 10, 11 and 12 there now, numbered 4, 5 and 6, `made` holds 5
    // and 6 and the message ends with "Mandati n. 5, 6.". A single new order uses the singular,
    // and none adds nothing to the sentence.
    for (const auto& [id, number] : ordersOf(year, statement))
        if (!before.count(id))
            made << number;
    QString text = m_revenue ? tr("Generazione Completata correttamente.") : tr("Generazione completata correttamente.");
    if (made.size() == 1)
        text += L(" ") + (m_revenue ? tr("Reversale n. %1.") : tr("Mandato n. %1.")).arg(made.front());
    else if (!made.isEmpty())
        text += L(" ") + (m_revenue ? tr("Reversali n. %1.") : tr("Mandati n. %1.")).arg(made.join(L(", ")));
    ShowMsgDlg(windowTitle(), text, IconWarning, BtnOk);
    // Read again so that a statement with nothing left to settle drops out of the list.
    fillStatements();
    return true;
}

// Gives the captions of the fields that stop a generation, in the order of the form. The mask lets
// 31/02/2024 be typed, but it is no valid date and is reported. Object, stamp duty and destination
// are not checked and may be empty.
QStringList TFormConfRendiconto::MissingFields() const
{
    QStringList missing;
    if (EdtNumRend->currentText().trimmed().isEmpty())
        missing << tr("Rendiconto");
    if (!QDate::fromString(EdtDataGen->GetText().trimmed(), L("dd/MM/yyyy")).isValid())
        missing << tr("Data");
    if (EdtIdAtto->GetText().trimmed().isEmpty())
        missing << tr("Atto");
    return missing;
}

// Maps the id of each order linked to the statement's vouchers to its number. Conferma compares by
// id, and the map sorts by id, so new orders are listed in that order.
std::map<qint64, QString> TFormConfRendiconto::ordersOf(const QString& year, const QString& statement) const
{
    std::map<qint64, QString> orders;
    const QString sql = m_revenue ? L("SELECT DISTINCT d.IDREV, d.NUMREV FROM VWFRMECDETTBECENTRATA d JOIN ECBECENTRATA t ON t.IDBECENTRATA = d.IDBECENTRATA "
                                      "WHERE t.ESER = :ESER AND t.NUMREND = :N AND d.IDREV IS NOT NULL ORDER BY d.NUMREV")
                                  : L("SELECT DISTINCT d.IDMAND, d.NUMMAND FROM VWFRMECDETTBECSPESA d JOIN ECBECSPESA t ON t.IDBECSPESA = d.IDBECSPESA "
                                      "WHERE t.ESER = :ESER AND t.NUMREND = :N AND d.IDMAND IS NOT NULL ORDER BY d.NUMMAND");
    for (const QStringList& r : QueryRows(PettyCashSession(), sql, { year.toLongLong(), statement.toLongLong() }, 2))
        orders.emplace(r.at(0).toLongLong(), r.at(1));
    return orders;
}

void TFormConfRendiconto::retranslateUi()
{
    // These texts depend on the side as well as the language, so they are set here by hand. Both
    // buttons must already exist, which the constructor ensures by creating the items first.
    RGRendiconto->ItemButton(0)->setText(m_revenue ? tr("Generazione delle Reversali per gli accertamenti dei Buoni del Rendiconto")
                                                   : tr("Generazione dei Mandati per gli impegni dei Buoni del Rendiconto"));
    RGRendiconto->ItemButton(1)->setText(m_revenue ? tr("Cancellazione collegamento Reversali/Buoni del Rendiconto")
                                                   : tr("Cancellazione collegamento Mandati/Buoni del Rendiconto"));
    setWindowTitle(m_revenue ? tr("Reversali dei Rendiconti Economali") : tr("Mandati dei Rendiconti Economali"));
    showStamp();
}

void TFormConfRendiconto::changeEvent(QEvent* event)
{
    // The side's texts are renewed first, and the base class still receives every event.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::petty_cash
